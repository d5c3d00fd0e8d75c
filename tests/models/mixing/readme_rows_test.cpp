// The README rows the list tests read (tests/support/readme_list.h): a
// small README of two sections, each case a list of paths given against
// rows of it, with the messages the comparison must give (by their
// starts) or none.  The real READMEs are read as well: a key that names
// no row of a type is reported.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/readme_list.h"

namespace {

const char* const kReadme = R"(# Tees

| type | file | builds on |
|---|---|---|
| TEE | `tee.h` | |

## TEE and OTHER

| driving | what a user gives | fixed by default, values to check |
|---|---|---|
| every driving | the feed `IN_F.F`, `IN_F.Z(*)` and `IN_F.H or T`; no equation reads IN_F.T | `DIAM` (0.1 m) |
| flow-driven | `SF("leg")` | `SF("leg")` (0.5) |
| pressure-driven | `OUT_LEG.P or OUT_LEG.F`, one of them | |
| holder | the feeds' `IN_M.F` and `IN_M.P` | |
| escaped | `A \| B` | |
| feeds | `FON.F` and `FON.H or T_ONC(FON)` | `P_RATON(FON)` (1), `AREA(#)` |
| feeds named | `X` | |
| zones | `ZONE(#).Q or ZONE(#).T` and `RATIO(#)` | |
| duty | `QR or T` | `QR` (0) |
| reactions | `Z(*,#)` and `V(#)` | `COEF(*,#)` |

| configuration | what the equations leave out |
|---|---|
| every driving, left | `NC` |

```
# a code block's line is no heading
| every driving again | `X` | |
```

## TEELIKE

| driving | what a user gives |
|---|---|
| every driving | `Q` |
)";

struct Case {
  const char* name;
  std::vector<std::string> keys;
  std::vector<std::string> given;
  std::vector<std::string> messages;  // the start of each, in order
  std::vector<std::pair<std::string, std::string>> stubs = {};
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> kComponents = {"A", "B"};
const std::vector<std::string> kFeed = {"IN_F.F", "IN_F.Z(\"A\")", "IN_F.Z(\"B\")", "IN_F.H"};
std::vector<std::string> FeedAnd(std::vector<std::string> more) {
  std::vector<std::string> v = kFeed;
  v.insert(v.end(), more.begin(), more.end());
  return v;
}

const std::vector<Case> kCases = {
    {"as_listed", {"every driving", "flow-driven"}, FeedAnd({"SF(\"leg\")"}), {}},
    {"fixed_by_default_given_too", {"every driving", "flow-driven"}, FeedAnd({"SF(\"leg\")", "DIAM"}), {}},
    {"listed_path_left_out", {"every driving", "flow-driven"}, kFeed, {"SF(\"leg\") is not given"}},
    {"path_not_listed", {"every driving", "flow-driven"}, FeedAnd({"SF(\"leg\")", "T0"}), {"T0 is given, but not"}},
    {"a_component_left_out",
     {"every driving", "flow-driven"},
     {"IN_F.F", "IN_F.Z(\"A\")", "IN_F.H", "SF(\"leg\")"},
     {"IN_F.Z(\"B\") is not given"}},
    {"the_other_alternative", {"every driving", "flow-driven"},
     {"IN_F.F", "IN_F.Z(\"A\")", "IN_F.Z(\"B\")", "T", "SF(\"leg\")"}, {}},
    {"both_alternatives", {"every driving", "flow-driven"}, FeedAnd({"T", "SF(\"leg\")"}), {"IN_F.H and T are all given"}},
    {"no_alternative", {"every driving", "pressure-driven"}, kFeed, {"OUT_LEG.P or OUT_LEG.F is not given"}},
    {"one_alternative", {"every driving", "pressure-driven"}, FeedAnd({"OUT_LEG.F"}), {}},
    {"each_connection",
     {"holder"},
     {"IN_M.CONNECTION(\"f1\").F", "IN_M.CONNECTION(\"f1\").P", "IN_M.CONNECTION(\"f2\").F", "IN_M.CONNECTION(\"f2\").P"},
     {},
     {{"IN_M", "f1"}, {"IN_M", "f2"}}},
    {"a_connection_left_out",
     {"holder"},
     {"IN_M.CONNECTION(\"f1\").F", "IN_M.CONNECTION(\"f1\").P", "IN_M.CONNECTION(\"f2\").F"},
     {"IN_M.CONNECTION(\"f2\").P is not given"},
     {{"IN_M", "f1"}, {"IN_M", "f2"}}},
    {"an_open_port_as_itself", {"holder"}, {"IN_M.F", "IN_M.P"}, {}, {{"IN_M", ""}}},
    {"a_bar_escaped_in_a_code_span", {"escaped"}, {"A | B"}, {}},
    // An index naming a multiport: each connection; (#): any element.
    {"each_connection_as_index",
     {"feeds"},
     {"FON.CONNECTION(\"f1\").F", "FON.CONNECTION(\"f2\").F", "T_ONC(\"f1\")", "T_ONC(\"f2\")", "P_RATON(\"f2\")",
      "AREA(1)", "AREA(2)"},
     {},
     {{"FON", "f1"}, {"FON", "f2"}}},
    {"an_index_connection_left_out",
     {"feeds"},
     {"FON.CONNECTION(\"f1\").F", "FON.CONNECTION(\"f2\").F", "T_ONC(\"f1\")"},
     {"FON.H or T_ONC(FON) is not given"},
     {{"FON", "f1"}, {"FON", "f2"}}},
    {"an_element_of_another_array",
     {"feeds"},
     {"FON.CONNECTION(\"f1\").F", "FON.CONNECTION(\"f1\").H", "AREAS(1)"},
     {"AREAS(1) is given, but not"},
     {{"FON", "f1"}}},
    // Elements to be given: at least one of each, of either alternative.
    {"elements_given", {"zones"}, {"ZONE(1).Q", "ZONE(2).T", "RATIO(1)"}, {}},
    {"no_element_given", {"zones"}, {"ZONE(1).Q"}, {"no element of RATIO(#) is given"}},
    // An alternative fixed by default stands where the other is not given.
    {"the_default_alternative", {"duty"}, {}, {}},
    {"the_other_one", {"duty"}, {"T"}, {}},
    {"both_the_default_and_the_other", {"duty"}, {"T", "QR"}, {"QR and T are all given"}},
    // A component index beside an element index: each component's
    // elements, at least one of each.
    {"each_components_elements", {"reactions"}, {"Z(\"A\",1)", "Z(\"B\",1)", "V(1)", "COEF(\"A\",1)"}, {}},
    {"a_components_elements_left_out", {"reactions"}, {"Z(\"A\",1)", "Z(\"A\",2)", "V(1)"},
     {"no element of Z(*,#) is given"}},
    {"an_index_too_many", {"reactions"}, {"Z(\"A\",1)", "Z(\"B\",1)", "V(1,2)"},
     {"no element of V(#) is given", "V(1,2) is given, but not"}},
    {"no_element_of_either", {"zones"}, {"RATIO(1)", "ZONE(1).H"},
     {"ZONE(#).Q or ZONE(#).T is not given", "ZONE(1).H is given, but not"}},
};

class ReadmeRows : public ::testing::TestWithParam<Case> {};

TEST_P(ReadmeRows, GiveTheirMessages) {
  const Case& c = GetParam();
  std::vector<readme_list::ListedRow> rows;
  for (const std::string& key : c.keys) {
    const std::vector<readme_list::ListedRow> found = readme_list::FindRows(kReadme, "README.md", "TEE", key);
    ASSERT_EQ(found.size(), 1u) << key;
    rows.push_back(found.front());
  }
  const std::vector<std::string> messages = readme_list::Differences(rows, c.given, kComponents, c.stubs);
  ASSERT_EQ(messages.size(), c.messages.size()) << (messages.empty() ? "" : messages.front());
  for (size_t k = 0; k < messages.size(); ++k) {
    EXPECT_EQ(messages[k].rfind(c.messages[k], 0), 0u) << messages[k];
    // The message names the README row it holds the list to.
    EXPECT_NE(messages[k].find("README.md, TEE and OTHER, row \""), std::string::npos) << messages[k];
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadmeRows, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Which rows a key finds: only in a section whose heading names the type
// as a word, only in a table with a given column, never in a code block.
TEST(ReadmeRowsFound, OnlyUnderTheirTypeInAGivenTable) {
  struct Found {
    const char* type;
    const char* key;
    size_t rows;
  };
  for (const Found& f : std::vector<Found>{{"TEE", "every driving", 1},
                                           {"OTHER", "every driving", 1},
                                           {"TEELIKE", "every driving", 1},
                                           {"TEE", "every driving, left", 0},
                                           {"TEE", "every driving again", 0},
                                           {"TE", "every driving", 0},
                                           {"TEE", "TEE", 0},
                                           // A whole first cell names its row alone.
                                           {"TEE", "feeds", 1},
                                           {"TEE", "feed", 2}})
    EXPECT_EQ(readme_list::FindRows(kReadme, "README.md", f.type, f.key).size(), f.rows) << f.type << ", " << f.key;
  const std::vector<readme_list::ListedRow> tee = readme_list::FindRows(kReadme, "README.md", "TEE", "every driving");
  ASSERT_EQ(tee.size(), 1u);
  EXPECT_EQ(tee[0].where, "README.md, TEE and OTHER, row \"every driving\"");
  ASSERT_EQ(tee[0].given.size(), 3u);
  EXPECT_EQ(tee[0].given[2], (std::vector<std::string>{"IN_F.H", "T"}));
  EXPECT_EQ(tee[0].fixedByDefault, (std::vector<std::vector<std::string>>{{"DIAM"}}));
}

// The folders' READMEs as they stand: a row of a type found, a key or a
// type that names none reported.
TEST(ReadmeRowsFound, InTheFoldersReadmes) {
  std::vector<std::string> problems;
  EXPECT_EQ(readme_list::ReadRows("TEESPLITTER", {"every driving"}, problems).size(), 1u);
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_TRUE(readme_list::ReadRows("TEESPLITTER", {"no such driving"}, problems).empty());
  EXPECT_TRUE(readme_list::ReadRows("NOSUCHTYPE", {"every driving"}, problems).empty());
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].rfind("0 README rows of TEESPLITTER begin with \"no such driving\"", 0), 0u) << problems[0];
}

}  // namespace
