// The lists of what a user gives, read from the model folders' READMEs.
// A README row's cells under a column that says what a user (or the
// holder) gives or supplies list the values a user must give; those under
// "fixed by default" (or by the assignments) the values fixed already
// whose value a user may set.  Each path is in backticks (other names
// stay plain text); an index `*` stands for each component (`X(*)`,
// `X(*,#)`); a path on a port with several connections for each
// connection's; an index that names a multiport, `T_ONC(FON)`, for each
// of its connections; an index `#` for any value, at least one element
// where it is to be given (`X(#)`).  `A or B` in one pair of backticks
// gives one of them; of `A or B` with A fixed by default, A's default
// stands where B is not given.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace readme_list {

// The project's source folder, where the READMEs are read at test time.
const char* SourceDir();

// One README row that a list names: where it is, and what it lists.
struct ListedRow {
  std::string where;  // "models/mixing/README.md, TEESPLITTER, row \"...\""
  std::string cell;   // the row's first cell
  // Each entry its alternatives, each alternative a path as written.
  std::vector<std::vector<std::string>> given, fixedByDefault;
};

// The rows of `text` (one README) under a heading naming `type`, in a
// table with a given column, whose first cell is `key` or, where none is,
// begins with it.
std::vector<ListedRow> FindRows(const std::string& text, const std::string& file, const std::string& type,
                                const std::string& key);

// What a list's paths `fixes` (below the model) differ in from `rows`: a
// listed path not given, a path given that no row lists, two
// alternatives given; each message naming its path and README row.
// `components` the component names, `stubs` the ports' connections.
std::vector<std::string> Differences(const std::vector<ListedRow>& rows, const std::vector<std::string>& fixes,
                                     const std::vector<std::string>& components,
                                     const std::vector<std::pair<std::string, std::string>>& stubs);

// The README rows of `type` whose first cells are `keys`, or begin with
// them, read from every models/<folder>/README.md; a message for a key
// that names no row, or more than one, is added to `problems`.
std::vector<ListedRow> ReadRows(const std::string& type, const std::vector<std::string>& keys,
                                std::vector<std::string>& problems);

}  // namespace readme_list
