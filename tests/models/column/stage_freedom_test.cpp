// The degrees of freedom of a drum (the stage alone, its list given as the
// column README lists it), asked before the solve and leading a solve's
// message where the drum is not square: the outlet's pressure or the
// feed's flow forgotten leaves the drum one value short, and the value
// forgotten is among those the report offers; the vapour's flow
// given as well is one value too many, and the report offers it
// to be freed.  Over two fluids: benzene/toluene and methanol/water.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/zek/zek_assembly.h"
#include "tests/models/column/stage_sheet.h"

namespace {

using model_sheet::StageFeed;

// The drum of the README's first flowsheet: a packed stage 2 of 3 fed f1,
// flashed at T_ONC and the drum's pressure, nothing from above, with what
// its list has a user give.
void Drum(property_test::Sheet& s, const std::vector<const char*>& names, double tC) {
  using property_test::Of;
  ASSERT_NO_FATAL_FAILURE(s.Add("STAGE", "M", property_test::ListOf(names)));
  ASSERT_TRUE(s.fs.ConnectStub("M.FON", "f1")) << s.fs.Error();
  ASSERT_NO_FATAL_FAILURE(s.Set("STAGENUMBER", KRValue(2)));
  ASSERT_NO_FATAL_FAILURE(s.Set("STAGETYPE", KRValue(2)));
  ASSERT_NO_FATAL_FAILURE(s.Set("ONS", ZQ_StrSetValue("f1\"")));
  ASSERT_NO_FATAL_FAILURE(s.Build());
  ASSERT_NO_FATAL_FAILURE(s.Fix(StageFeed("F"), 100.0));
  ASSERT_NO_FATAL_FAILURE(s.Fix("T_ONC(\"f1\")", tC));
  for (const char* c : names) {
    ASSERT_NO_FATAL_FAILURE(s.Fix(Of(StageFeed("Z"), c), 1.0 / names.size()));
    for (const std::string port : {"LIQIN", "VAPIN"})
      ASSERT_NO_FATAL_FAILURE(s.Fix(Of(port + ".Z", c), 1.0 / names.size()));
  }
  for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
           {"VAPOUT.P", 1.01325}, {"P_DIFF", 0.0}, {"LIQIN.F", 0.0}, {"LIQIN.H", 0.0}, {"VAPIN.H", 0.0}})
    ASSERT_NO_FATAL_FAILURE(s.Fix(path, value));
}
struct Mistake {
  const char* what;
  std::string member;  // freed where `fix` is false, else fixed at `value`
  bool fix;
  double value;
  int degrees;
};

// Where `name` stands among the candidates (their count where it is not there).
size_t Place(const zek::ModelFreedom& m, const std::string& name) {
  return static_cast<size_t>(std::find(m.candidates.begin(), m.candidates.end(), name) - m.candidates.begin());
}

TEST(StageFreedom, DrumShortOrOverGivenNamesTheValue) {
  const Mistake mistakes[] = {
      {"as listed", "", false, 0.0, 0},
      {"the outlet's pressure forgotten", "VAPOUT.P", false, 0.0, 1},
      {"the feed's flow forgotten", StageFeed("F"), false, 0.0, 1},
      {"the vapour's flow given as well", "VAPOUT.F", true, 50.0, -1},
  };
  const struct {
    std::vector<const char*> names;
    double tC;
  } fluids[] = {{{"BENZENE", "TOLUENE"}, 95.0}, {{"METHANOL", "WATER"}, 85.0}};
  for (const auto& fluid : fluids) {
    for (const Mistake& m : mistakes) {
      SCOPED_TRACE(std::string(fluid.names[0]) + ": " + m.what);
      property_test::Sheet s("M.");
      ASSERT_NO_FATAL_FAILURE(Drum(s, fluid.names, fluid.tC));
      ASSERT_NO_FATAL_FAILURE(s.Change(m.member, m.fix, m.value));
      const zek::FreedomReport r = zek::DegreesOfFreedom(s.fs);
      ASSERT_TRUE(r.ok) << r.error;
      EXPECT_EQ(r.Degrees(), m.degrees) << r.Text();
      ASSERT_EQ(r.models.size(), 1u) << r.Text();
      const zek::ModelFreedom& drum = r.models[0];
      EXPECT_EQ(drum.model, "M");
      EXPECT_EQ(drum.Degrees(), m.degrees);
      if (m.degrees == 0) {
        EXPECT_TRUE(drum.candidates.empty()) << r.Text();
        continue;
      }
      // The value forgotten or given too many is among those offered, in
      // the report's line and at the head of the solve's message.
      EXPECT_LT(Place(drum, m.member), drum.candidates.size()) << r.Text();
      const std::string text = r.Text();
      EXPECT_EQ(text.rfind("degrees of freedom " + std::to_string(m.degrees) + ": M " + std::to_string(m.degrees) + " (", 0),
                0u)
          << text;
      EXPECT_NE(text.find(m.degrees > 0 ? ": give one of " : ": free one of "), std::string::npos) << text;
      const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
      EXPECT_FALSE(solved.ok);
      const std::string first = solved.message.substr(0, solved.message.find('\n'));
      EXPECT_EQ(first.rfind("the system is not square: ", 0), 0u) << solved.message;
      EXPECT_NE(first.find(text), std::string::npos) << solved.message;
    }
  }
}

}  // namespace
