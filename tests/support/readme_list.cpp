// The READMEs' lists of what a user gives, parsed (readme_list.h).
#include "tests/support/readme_list.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace readme_list {

// Turns Markdown tables into checkable lists of paths and compares them with the paths a test
// fixes. ReadRows loads the README of each folder under models and hands its text to FindRows once
// per key, which walks the lines and keeps the matching rows as entries of alternatives.
// Differences then expands those entries into concrete paths, by component and by port connection,
// and reports mismatches both ways. Entries stay as written until Differences expands them,
// because the components and connections are known only there. Nothing is shared between calls,
// and most mismatches come back as message text, not as failures.
const char* SourceDir() { return VANDOR_SOURCE_DIR; }

namespace {

// Strips spaces and tabs only. A blank string is answered first, since both searches would find
// nothing in it.
std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// A table line's cells, split at the bars outside backticks (a bar in a
// code span is written \| in a table).
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  // Starts past the leading bar, which FindRows has checked is there. A cell is stored when its
  // closing bar is met, so `| a | b |` gives "a" and "b", and text after the last bar is dropped.
  for (size_t i = 1; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') {
      cell += '|';
      ++i;
    } else if (line[i] == '|') {
      cells.push_back(Trim(cell));
      cell.clear();
    } else {
      cell += line[i];
    }
  }
  return cells;
}

// The cast matters: isalnum is undefined for a negative char, which a byte of UTF-8 text can be.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether `heading` names `type` as a word of its own.
bool Names(const std::string& heading, const std::string& type) {
  // Tries each occurrence, since an early one may sit inside a longer word: STAGE is not found in
  // "STAGEZOR", but is in "STAGEZOR and STAGE". The underscore counts as part of a word.
  for (size_t at = heading.find(type); at != std::string::npos; at = heading.find(type, at + 1)) {
    const size_t end = at + type.size();
    if ((at == 0 || !IsWordChar(heading[at - 1])) && (end == heading.size() || !IsWordChar(heading[end])))
      return true;
  }
  return false;
}

// The backticked entries of a cell, each split into its alternatives.
std::vector<std::vector<std::string>> Entries(const std::string& cell) {
  std::vector<std::vector<std::string>> entries;
  // Backticks are taken in pairs; one left unclosed ends the scan. `QR or T` in one pair is one
  // entry with two alternatives, while QR and T in a pair each are two entries, both required.
  for (size_t b = cell.find('`'); b != std::string::npos; b = cell.find('`', b + 1)) {
    const size_t e = cell.find('`', b + 1);
    if (e == std::string::npos) break;
    const std::string span = cell.substr(b + 1, e - b - 1);
    std::vector<std::string> alternatives;
    size_t from = 0;
    // The 4 is the length of " or ", spaces included, so an "or" within a name does not split it.
    for (size_t at; (at = span.find(" or ", from)) != std::string::npos; from = at + 4)
      alternatives.push_back(Trim(span.substr(from, at - from)));
    alternatives.push_back(Trim(span.substr(from)));
    entries.push_back(alternatives);
    b = e;
  }
  return entries;
}

enum class Column { Other, Given, FixedByDefault };
// The match is case-sensitive and anchored at the start of the header. A column that is neither
// kind is Other, and its cells are ignored.
Column KindOf(const std::string& header) {
  if (header.rfind("fixed by", 0) == 0) return Column::FixedByDefault;
  if (header.rfind("what", 0) == 0 && (header.find("give") != std::string::npos ||
                                       header.find("supplies") != std::string::npos))
    return Column::Given;
  return Column::Other;
}

// Whether the character at `at` is an index of its own, `X(*)`, `X(*,#)`.
bool IsIndex(const std::string& path, size_t at) {
  // The test for at > 0 must come first, as it guards the look at the character before.
  return at > 0 && (path[at - 1] == '(' || path[at - 1] == ',') && at + 1 < path.size() &&
         (path[at + 1] == ')' || path[at + 1] == ',');
}
// Where `mark` stands as an index of its own, or npos.
size_t IndexAt(const std::string& path, char mark) {
  for (size_t at = path.find(mark); at != std::string::npos; at = path.find(mark, at + 1))
    if (IsIndex(path, at)) return at;
  return std::string::npos;
}

// A path as written, for each component (`(*)`) and each connection of
// its port.
std::vector<std::string> Expand(const std::string& path, const std::vector<std::string>& components,
                                const std::vector<std::pair<std::string, std::string>>& stubs) {
  std::vector<std::string> paths = {path};
  // Each pass replaces one star: Z(*) with components A and B becomes Z("A") and Z("B").
  for (size_t star; (star = IndexAt(paths.front(), '*')) != std::string::npos;) {
    std::vector<std::string> next;
    for (const std::string& p : paths)
      for (const std::string& c : components) next.push_back(p.substr(0, star) + "\"" + c + "\"" + p.substr(star + 1));
    paths = next;
  }
  // An index named by a multiport: each of its connections.
  for (const auto& [port, name] : stubs) {
    const std::string index = "(" + port + ")";
    if (name.empty() || paths.front().find(index) == std::string::npos) continue;
    std::vector<std::string> next;
    for (const std::string& p : paths) {
      // Searched anew in each path, because component names of different lengths shift the index.
      const size_t at = p.find(index);
      for (const auto& [other, connection] : stubs)
        if (other == port) next.push_back(p.substr(0, at) + "(\"" + connection + "\")" + p.substr(at + index.size()));
    }
    paths = next;
  }
  const size_t dot = path.find('.');
  // A path without a dot is not on a port, and one that already names its connection needs no
  // expansion; 11 is the length of "CONNECTION(".
  if (dot == std::string::npos || path.compare(dot + 1, 11, "CONNECTION(") == 0) return paths;
  const std::string port = path.substr(0, dot);
  std::vector<std::string> connections;
  for (const auto& [p, name] : stubs)
    if (p == port && !name.empty()) connections.push_back(name);
  if (connections.empty()) return paths;
  std::vector<std::string> each;
  for (const std::string& p : paths)
    for (const std::string& name : connections)
      each.push_back(port + ".CONNECTION(\"" + name + "\")" + p.substr(dot));
  return each;
}

// Whether `path` is an element of the array `pattern` names with #, an
// index standing for any value (`DCE_AREAM(#)`, `Z("WATER",#)`).
bool AnyElement(const std::string& pattern, const std::string& path) {
  if (IndexAt(pattern, '#') == std::string::npos) return false;
  size_t i = 0, j = 0;
  while (i < pattern.size()) {
    if (pattern[i] == '#' && IsIndex(pattern, i)) {
      // The # consumes the path up to the next comma or bracket, and at least one character. It
      // stands for one index only: X(#) matches X(3), but not X(1,2), where the pattern's bracket
      // meets a comma.
      const size_t end = path.find_first_of(",)", j);
      if (end == std::string::npos || end == j) return false;
      j = end;
      ++i;
    } else {
      if (j >= path.size() || path[j] != pattern[i]) return false;
      ++i, ++j;
    }
  }
  // The path must be used up too, so that a longer path with the same beginning does not match.
  return j == path.size();
}

std::string Joined(const std::vector<std::string>& v, const char* between) {
  std::string s;
  for (const std::string& x : v) s += (s.empty() ? "" : between) + x;
  return s;
}

}  // namespace

std::vector<ListedRow> FindRows(const std::string& text, const std::string& file, const std::string& type,
                                const std::string& key) {
  std::vector<ListedRow> found;
  std::istringstream in(text);
  std::string line, heading;
  bool inSection = false;
  std::vector<Column> columns;  // of the table being read; empty between tables
  bool header = false;
  bool code = false;  // inside a fenced block
  while (std::getline(in, line)) {
    // Checked before headings, so that a # comment in a code block is not read as a heading.
    if (line.rfind("```", 0) == 0) code = !code;
    if (code) continue;
    if (line.rfind("#", 0) == 0) {
      heading = Trim(line.substr(line.find_first_not_of('#')));
      // Each heading decides anew, whatever its level: a subheading that does not name the type
      // ends the section.
      inSection = Names(heading, type);
      columns.clear();
      continue;
    }
    if (line.rfind("|", 0) != 0) {
      columns.clear();
      header = false;
      continue;
    }
    if (!inSection) continue;
    const std::vector<std::string> cells = Cells(line);
    // The first line of a table gives the kinds of its columns, by position; later lines are read
    // against them.
    if (columns.empty() && !header) {
      header = true;
      for (const std::string& c : cells) columns.push_back(KindOf(c));
      continue;
    }
    // Skips the rule of dashes under the header, and also a row whose first cell is blank.
    if (!cells.empty() && cells[0].find_first_not_of("-: ") == std::string::npos) continue;
    if (cells.empty() || cells[0].rfind(key, 0) != 0) continue;
    if (std::none_of(columns.begin(), columns.end(), [](Column c) { return c == Column::Given; })) continue;
    ListedRow row{file + ", " + heading + ", row \"" + cells[0] + "\"", cells[0], {}, {}};
    // Starts at 1 because the first cell is the key. Both bounds are needed, as a row may have
    // more or fewer cells than its header.
    for (size_t k = 1; k < cells.size() && k < columns.size(); ++k) {
      auto entries = Entries(cells[k]);
      auto& into = columns[k] == Column::Given ? row.given : row.fixedByDefault;
      if (columns[k] != Column::Other) into.insert(into.end(), entries.begin(), entries.end());
    }
    found.push_back(row);
  }
  // A key that is a row's whole first cell names that row alone.
  std::vector<ListedRow> exact;
  for (const ListedRow& r : found)
    if (r.cell == key) exact.push_back(r);
  return exact.empty() ? found : exact;
}

std::vector<std::string> Differences(const std::vector<ListedRow>& rows, const std::vector<std::string>& fixes,
                                     const std::vector<std::string>& components,
                                     const std::vector<std::pair<std::string, std::string>>& stubs) {
  std::vector<std::string> problems;
  const std::set<std::string> given(fixes.begin(), fixes.end());
  std::set<std::string> listed;
  auto present = [&](const std::vector<std::string>& paths) {
    // True only when the whole expansion is given: with Z(*) over A and B, giving Z("A") alone
    // does not count.
    return std::all_of(paths.begin(), paths.end(), [&](const std::string& p) { return given.count(p) > 0; });
  };
  for (const ListedRow& row : rows) {
    for (const auto& entry : row.fixedByDefault)
      for (const std::string& alternative : entry)
        for (const std::string& p : Expand(alternative, components, stubs)) listed.insert(p);
    for (const auto& entry : row.given) {
      // Each alternative's paths are listed, given in whole or in part;
      // one alternative is given in whole (of an array's elements, X(#),
      // at least one, and such alternatives may be mixed).
      std::vector<std::string> taken;
      bool elements = false;
      for (const std::string& alternative : entry) {
        if (IndexAt(alternative, '#') != std::string::npos) {
          // Each component's elements, at least one of each.
          elements = true;
          const std::vector<std::string> patterns = Expand(alternative, components, stubs);
          if (std::all_of(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
                return std::any_of(fixes.begin(), fixes.end(),
                                   [&](const std::string& p) { return AnyElement(pattern, p); });
              }))
            taken.push_back(alternative);
          continue;
        }
        const std::vector<std::string> paths = Expand(alternative, components, stubs);
        if (present(paths)) taken.push_back(alternative);
        // Listed even when the alternative is not taken, so a half-given one is reported for its
        // missing paths and not also for the given ones as unlisted.
        listed.insert(paths.begin(), paths.end());
      }
      // Of two alternatives, one the model fixes by default stands for
      // the other's absence (`QR or T`, QR fixed at 0).
      auto byDefault = [&](const std::string& alternative) {
        for (const ListedRow& r : rows)
          for (const auto& e : r.fixedByDefault)
            if (e.size() == 1 && e[0] == alternative) return true;
        return false;
      };
      // Defaults are consulted only when nothing was given; otherwise giving T in `QR or T` would
      // count QR as well and report two.
      if (taken.empty() && entry.size() > 1)
        for (const std::string& alternative : entry)
          if (byDefault(alternative)) taken.push_back(alternative);
      if (taken.size() > 1 && !elements) {
        problems.push_back(Joined(taken, " and ") + " are all given, where " + row.where + " lists one of them");
      } else if (taken.empty() && entry.size() > 1) {
        problems.push_back(Joined(entry, " or ") + " is not given, which " + row.where + " lists");
      } else if (taken.empty() && elements) {
        problems.push_back("no element of " + entry.front() + " is given, which " + row.where + " lists");
      } else if (taken.empty()) {
        // With a single alternative, each missing path gets its own message.
        for (const std::string& p : Expand(entry.front(), components, stubs))
          if (given.count(p) == 0) problems.push_back(p + " is not given, which " + row.where + " lists");
      }
    }
  }
  std::vector<std::string> where;
  for (const ListedRow& row : rows) where.push_back(row.where);
  auto anyElement = [&](const std::string& p) {
    for (const ListedRow& row : rows)
      for (const auto* column : {&row.given, &row.fixedByDefault})
        for (const auto& entry : *column)
          for (const std::string& alternative : entry)
            for (const std::string& pattern : Expand(alternative, components, stubs))
              if (AnyElement(pattern, p)) return true;
    return false;
  };
  // The reverse check. Array elements need the pattern match, since `listed` holds no concrete
  // element for a #.
  for (const std::string& p : fixes)
    if (listed.count(p) == 0 && !anyElement(p))
      problems.push_back(p + " is given, but not listed by " + Joined(where, " or by "));
  return problems;
}

std::vector<ListedRow> ReadRows(const std::string& type, const std::vector<std::string>& keys,
                                std::vector<std::string>& problems) {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, std::string>> readmes;  // file as shown, text
  const fs::path models = fs::path(SourceDir()) / "models";
  std::vector<fs::path> folders;
  for (const fs::directory_entry& e : fs::directory_iterator(models))
    if (e.is_directory() && fs::exists(e.path() / "README.md")) folders.push_back(e.path());
  // Directory iteration has no specified order; sorting keeps the messages the same from run to
  // run.
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders) {
    std::ifstream in(folder / "README.md");
    std::stringstream text;
    text << in.rdbuf();
    readmes.push_back({"models/" + folder.filename().string() + "/README.md", text.str()});
  }
  if (readmes.empty()) problems.push_back("no README under " + models.string());
  std::vector<ListedRow> rows;
  for (const std::string& key : keys) {
    std::vector<ListedRow> found;
    for (const auto& [file, text] : readmes) {
      std::vector<ListedRow> in = FindRows(text, file, type, key);
      found.insert(found.end(), in.begin(), in.end());
    }
    // A key must name one row across all the READMEs together. FindRows prefers an exact cell
    // within one README only, so an exact match in one and a longer cell in another count as two.
    // A failed key adds no row, so the result can be shorter than `keys`; callers should look at
    // `problems` too.
    if (found.size() != 1) {
      std::string message = std::to_string(found.size()) + " README rows of " + type + " begin with \"" + key + "\"";
      for (const ListedRow& r : found) message += "\n  " + r.where;
      problems.push_back(message);
    } else {
      rows.push_back(found.front());
    }
  }
  return rows;
}

}  // namespace readme_list
