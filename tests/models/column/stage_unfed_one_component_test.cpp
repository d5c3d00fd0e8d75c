// A stage of one component fed nothing, at a steady state (the weighing
// of models/common/no_throughput.h): its one balance holds the component
// at any holdup, and the stage's given pressure stands it at saturation.
// Where its holdup is fixed too, that state is determined and is not
// refused: the solve answers with T at the package's vapour pressure
// equal to the given P, over a tray (with no vapour through it it weeps
// dry and holds its vapour at its dew point), the reflux drum and the
// sump at their given LEVEL, and four fluids.  Where nothing fixes the
// holdup it is refused before any Newton step by name, saying what to
// give: a simple weir passes no crest at any level up to its top, so a
// flash drum over its weir and a tray that weeps not hold any level
// there, and a vessel whose LEVEL is left open with its draw given at 0
// any level at all (the solve used to stop at once wherever its start
// put the level)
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
// all; the vessels at their LEVEL, or with it left open and their draw
// given at 0.  `open`: what the refusal says is left open and what to
// give, or empty where it solves.
struct Kind {
  const char* name;
  int number, type;
  bool draw;
  const char* open;
};
constexpr const char* kOverWeir = "its liquid balances at any level from the floor to its weir's top HT_WEIR";
const Kind kKinds[] = {
    {"flash_drum", 2, 2, false, kOverWeir},
    {"tray", 2, 0, false, ""},
    {"tray_without_weep", 2, 0, false, kOverWeir},
    {"reflux_drum", 1, 1, true, ""},
    {"sump", 3, 3, true, ""},
    {"reflux_drum_level_open", 1, 1, true, "with its draws at 0 its liquid balances at any level"},
    {"sump_level_open", 3, 3, true, "with its draws at 0 its liquid balances at any level"},
};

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
  const bool levelOpen = kind.ends_with("_level_open");
  const Values level = levelOpen ? Values{{"LIQDRAW.CONNECTION(\"d1\").F", 0.0}} : Values{{"LEVEL", 0.3}};
  if (kind.starts_with("reflux_drum")) add(orifice), add({{"VAPIN.F", 0.0}}), add(level);
  if (kind.starts_with("sump")) add({{"P_DIFF", 0.0}}), add(level);
  Row r{.name = kind + "_" + f.name,
        .type = "STAGE",
        .components = std::string(f.name) + "\"",
        .options = {{"STAGENUMBER", KRValue(k.number)}, {"STAGETYPE", KRValue(k.type)}},
        .stubs = {{"FON", "f1"}},
        .fixes = std::move(fixes)};
  if (k.draw) r.stubs.push_back({"LIQDRAW", "d1"});
  return r;
}

TEST(UnfedStageOfOneComponent, StandsAtSaturationOrIsRefusedForItsLevel) {
  for (const Kind& k : kKinds)
    for (const Pure& f : kFluids) {
      const Row r = StageOf(k, f);
      SCOPED_TRACE(r.name);
      if (*k.open != '\0') {
        input_list::ExpectRefusedBeforeNewton(
            r, {"given values that cannot be together:",
                "\n  M: no flow passes through it (LIQIN.F = 0, ",
                "it holds one component at saturation and nothing leaves it: ", k.open,
                "so its steady contents (level and holdup) are not determined by the given values; give "});
        continue;
      }
      input_list::Sheet s(r);
      ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
      const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
      EXPECT_EQ(solved.message.find("given values that cannot be together"), std::string::npos) << solved.message;
      ASSERT_TRUE(solved.ok) << solved.message;
      EXPECT_LE(solved.newton.iterations, 5);
      EXPECT_NEAR(input_list::ValueAt(s.fs, "T"), Saturation(f), 1e-6);
      EXPECT_NEAR(input_list::ValueAt(s.fs, "P"), f.p, 1e-12);
      // The tray passes on below what it weeps, and with no vapour from
      // below it weeps all it holds: dry, its vapour at its dew point.
      if (std::string(k.name) == "tray") {
        EXPECT_EQ(input_list::ValueAt(s.fs, "VF"), 1.0);
        EXPECT_NEAR(input_list::ValueAt(s.fs, "ML"), 0.0, 1e-12);
      }
    }
}

}  // namespace
