// A stage of one component fed nothing, at a steady state (the weighing
// of models/common/no_throughput.h): its one balance holds the component
// at any holdup, and the stage's given pressure, with the liquid its weir
// or LEVEL keeps and the vapour above it, stands it at saturation.  That
// state is determined and is not refused: the solve answers with T at the
// package's vapour pressure equal to the given P (a tray with no vapour
// through it weeps dry and holds its vapour at its dew point), over the
// packed stage as a flash drum, a tray, the reflux drum and the sump, and
// four fluids
// (tests/models/reactors/unfed_one_component_test.cpp weighs the tank,
// whose phases and given values may leave it open).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "tests/models/column/stage_list.h"
#include "tests/models/input_list.h"
#include "tests/platform/property_test_support.h"

namespace {

using input_list::Row;
using input_list::Values;

struct Pure {
  const char* name;
  double p;  // bar
};
const Pure kFluids[] = {{"WATER", 1.01325}, {"N-HEXANE", 1.01325}, {"METHANOL", 1.01325}, {"PROPANE", 5.0}};

double Saturation(const Pure& f) { return property_test::Tsat(f.name, f.p); }

// A stage kind, as the stage's list rows give it (stage_fixes_test.cpp);
// the tray weeps at the type's coefficient or, COF_WEEP_RATE 0, not at
// all (its liquid then stands up to its weir).
struct Kind {
  const char* name;
  int number, type;
  bool draw;
};
const Kind kKinds[] = {{"flash_drum", 2, 2, false}, {"tray", 2, 0, false},    {"tray_without_weep", 2, 0, false},
                       {"reflux_drum", 1, 1, true}, {"sump", 3, 3, true}};

Row StageOf(const Kind& k, const Pure& f) {
  const ferrant::PropertyPackage pkg({ferrant::FindComponent(f.name)});
  const double one[1] = {1.0};
  const std::string feed = "FON.CONNECTION(\"f1\").";
  const std::string z = std::string("\"") + f.name + "\")";
  Values fixes = {{"VAPOUT.P", f.p}, {"LIQIN.F", 0.0}, {"LIQIN.H", 0.0}, {"LIQIN.Z(" + z, 1.0},
                  {"VAPIN.H", 0.0},  {"VAPIN.Z(" + z, 1.0}, {"DIAM", 1.0}, {"HT", 0.6}, {"QR", 0.0}, {"EFFO", 1.0},
                  {feed + "F", 0.0}, {feed + "Z(" + z, 1.0}, {feed + "H", pkg.LiquidEnthalpy(Saturation(f) - 10.0, one).v}};
  const Values weir = stage_list::kWeir, orifice = {{"VAPIN.P", f.p + 0.01}, {"RHOVIN", 0.03}};
  auto add = [&](const Values& v) { fixes.insert(fixes.end(), v.begin(), v.end()); };
  const std::string kind = k.name;
  if (kind == "flash_drum") add(weir), add({{"P_DIFF", 0.0}});
  if (kind == "tray" || kind == "tray_without_weep") add(weir), add(orifice), add({{"VAPIN.F", 0.0}});
  if (kind == "tray_without_weep") add({{"COF_WEEP_RATE", 0.0}});
  if (kind == "reflux_drum") add(orifice), add({{"VAPIN.F", 0.0}, {"LEVEL", 0.3}});
  if (kind == "sump") add({{"P_DIFF", 0.0}, {"LEVEL", 0.3}});
  Row r{.name = kind + "_" + f.name,
        .type = "STAGE",
        .components = std::string(f.name) + "\"",
        .options = {{"STAGENUMBER", KRValue(k.number)}, {"STAGETYPE", KRValue(k.type)}},
        .stubs = {{"FON", "f1"}},
        .fixes = std::move(fixes)};
  if (k.draw) r.stubs.push_back({"LIQDRAW", "d1"});
  return r;
}

TEST(UnfedStageOfOneComponent, StandsAtSaturation) {
  for (const Kind& k : kKinds)
    for (const Pure& f : kFluids) {
      const Row r = StageOf(k, f);
      SCOPED_TRACE(r.name);
      input_list::Sheet s(r);
      ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
      const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
      EXPECT_EQ(solved.message.find("given values that cannot be together"), std::string::npos) << solved.message;
      ASSERT_TRUE(solved.ok) << solved.message;
      EXPECT_NEAR(input_list::ValueAt(s.fs, "T"), Saturation(f), 1e-6);
      EXPECT_NEAR(input_list::ValueAt(s.fs, "P"), f.p, 1e-12);
      // The tray passes on below what it weeps, and with no vapour from
      // below it weeps all it holds: dry, its vapour at its dew point.
      if (std::string(k.name) == "tray") {
        EXPECT_EQ(input_list::ValueAt(s.fs, "VF"), 1.0);
        EXPECT_NEAR(input_list::ValueAt(s.fs, "ML"), 0.0, 1e-12);
      }
      if (std::string(k.name) == "tray_without_weep") {
        EXPECT_GT(input_list::ValueAt(s.fs, "ML"), 0.0);
        EXPECT_LT(input_list::ValueAt(s.fs, "VF"), 1.0);
      }
    }
}

}  // namespace
