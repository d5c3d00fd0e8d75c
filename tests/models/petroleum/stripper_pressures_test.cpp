// The side stripper from its defaults (the README's list) at the
// pressures of light-ends and naphtha strippers, 1 to 30 bar, and on the
// holders' fluids: three stages stripped by a saturated vapour of the
// feed's own fluid on IN_STEAM, and two over a kettle reboiler at a duty
// that boils about 0.4 of the feed (butane and hexane at 1 to 30 bar and
// every holder's fluid), the feed a liquid at its bubble point.
// Each solves within 30 Newton iterations, its moles closing, the top
// stage's phases on Raoult's law of the package's vapour pressures (for a
// pure fluid, its boiling point at the stage's pressure).  With them the
// petroleum reboiler on pure water at 10 and 40 bar, at the package's
// boiling point there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/holder_fluids.h"

namespace {

using holder_fluids::Fluid;
using input_list::Row;
using input_list::Values;

Row StripperRow(const Fluid& f, bool kettle) {
  const int n = kettle ? 2 : 3;
  const std::string f1 = "IN_SF.CONNECTION(\"F1\").";
  const holder_fluids::State bubble = holder_fluids::TwoPhase(f, f.p, 0.0);
  Values fixes = holder_fluids::Stream(f1, f, 100.0, bubble.h);
  fixes.insert(fixes.end(),
               {{f1 + "T", bubble.t}, {f1 + "P", f.p}, {f1 + "V", 0.1}, {f1 + "FRAC", 1.0}, {"STAGE(1).P", f.p}});
  for (int k = 1; k < n; ++k) fixes.push_back({"STAGE(" + std::to_string(k) + ").C0", 1e-6});
  Row r{.name = std::string("STRIPPER_") + (kettle ? "kettle_" : "stripping_vapour_") + f.name,
        .type = "STRIPPER",
        .components = f.list(),
        .options = {{"NSTAGE", KRValue(n)}, {"REBOILERTYPE", KRValue(kettle ? "Kettle" : "None")}},
        .stubs = {{"IN_SF", "F1"}, {"OUT_OVERHEAD", ""}, {"OUT_B", ""}}};
  if (kettle) {
    fixes.insert(fixes.end(), {{"QREBR", 100.0 * (holder_fluids::TwoPhase(f, f.p, 0.4).h - bubble.h)},
                               {"REBOILER(1).LEVEL", 0.5}});
  } else {
    const double ps = f.p + 0.05;
    const holder_fluids::State dew = holder_fluids::TwoPhase(f, ps, 1.0);
    for (auto& v : holder_fluids::Stream("IN_STEAM.", f, 20.0, dew.h)) fixes.push_back(v);
    fixes.insert(fixes.end(), {{"IN_STEAM.T", dew.t}, {"IN_STEAM.P", ps}, {"IN_STEAM.V", 30.0}, {"IN_STEAM.FRAC", 1.0},
                               {"STAGE(3).LEVEL", 0.5}});
    r.stubs.push_back({"IN_STEAM", ""});
  }
  r.fixes = fixes;
  r.answer = [f](zek::Flowsheet& fs) {
    EXPECT_GT(holder_fluids::At(fs, "OUT_OVERHEAD.F"), 0.0);
    EXPECT_GT(holder_fluids::At(fs, "OUT_B.F"), 0.0);
    holder_fluids::ExpectRaoult(fs, f, "STAGE(1).X", "STAGE(1).Y", "STAGE(1).T", "STAGE(1).P");
  };
  return r;
}

// Pure water boiled to 0.4 vapour at `p` bar.
Row WaterReboilerRow(double p) {
  const Fluid w{"water_" + std::to_string(static_cast<int>(p)) + "bar", {"WATER"}, {1.0}, p, 0.4};
  const double h = holder_fluids::TwoPhase(w, p, 0.0).h, q = 100.0 * (holder_fluids::TwoPhase(w, p, 0.4).h - h);
  Values fixes = holder_fluids::Stream("IN_LIQ.", w, 100.0, h);
  fixes.insert(fixes.end(), {{"P", p}, {"QR", q}, {"DIAM", 1.0}, {"HT", 2.0}, {"V", 3.14159265358979 / 2.0}, {"LEVEL", 0.5}});
  Row r{.name = "REBOILERZOR_" + w.name, .type = "REBOILERZOR", .components = w.list(), .fixes = fixes};
  r.answer = [p](zek::Flowsheet& fs) {
    const double boiling = holder_fluids::Root([p](double t) { return holder_fluids::Psat("WATER", t) - p; });
    EXPECT_NEAR(holder_fluids::At(fs, "T"), boiling, 1e-6);
    EXPECT_NEAR(holder_fluids::At(fs, "OUT_VAP.F"), 40.0, 1e-6);
  };
  return r;
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (double p : {1.0, 3.0, 10.0, 30.0}) {
    const Fluid f{"c4_c6_" + std::to_string(static_cast<int>(p)) + "bar", {"N-BUTANE", "N-HEXANE"}, {0.5, 0.5}, p, 0.4};
    rows.push_back(StripperRow(f, false));
  }
  for (const char* name : {"c3_c4_c5_20bar", "c1_to_c6_30bar", "methanol_water_0_15bar", "methanol_water_1atm",
                           "hydrogen_methane_hexane_40bar", "ammonia_30bar", "water_1atm"})
    rows.push_back(StripperRow(holder_fluids::FluidNamed(name), false));
  for (double p : {1.0, 3.0, 10.0, 30.0})
    rows.push_back(StripperRow({"c4_c6_" + std::to_string(static_cast<int>(p)) + "bar", {"N-BUTANE", "N-HEXANE"}, {0.5, 0.5}, p, 0.4}, true));
  for (const Fluid& f : holder_fluids::Fluids()) rows.push_back(StripperRow(f, true));
  for (double p : {10.0, 40.0}) rows.push_back(WaterReboilerRow(p));
  return rows;
}

class StripperPressures : public ::testing::TestWithParam<Row> {};
TEST_P(StripperPressures, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(StripperPressures, SolveFromTheDefaults) { holder_fluids::ExpectSolvesFromItsDefaults(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Holders, StripperPressures, ::testing::ValuesIn(Rows()), input_list::NameOf);

}  // namespace
