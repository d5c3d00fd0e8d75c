// The thermosyphon reboiler on its README list at a constant duty,
// boiling a liquid of every kind the holders' table holds, solves from its
// defaults within 30 Newton iterations (its T free: the flash starts at
// what enters with the duty), its moles closing, against the package's
// heat balance and, with two phases leaving, Raoult's law.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/holder_fluids.h"

namespace {

using holder_fluids::Fluid;
using holder_fluids::Of;
using input_list::Row;
using input_list::Values;

// The reboiler taking `flow` of the fluid at its pressure and the molar
// enthalpy `h` on PUMPIN, heated by `q` (GJ/h), in `phases`.  Its volume
// (1 m3 at 100 kmol/h, half of it liquid, where the duty's ramp is flat)
// grows with the flow.
Row ReboilerRow(std::string name, const Fluid& f, double flow, double h, double q,
                const char* phases = "Vapor-Liquid") {
  Values fixes = holder_fluids::Stream("PUMPIN.", f, flow, h);
  const double s = flow / 100.0;
  fixes.insert(fixes.end(), {{"PUMPIN.P", f.p}, {"P_DROPR", 0.0}, {"QR", q}, {"V", s}, {"VL", 0.5 * s}});
  Row r{.name = std::move(name),
        .type = "THERMOSYPHON",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue(phases)}},
        .fixes = fixes};
  // Vapour and liquid leave in Raoult's law where both do; their
  // enthalpies by the package's at T, that of what enters with the duty.
  r.answer = [f, flow, h, q](zek::Flowsheet& fs) {
    const double vf = holder_fluids::At(fs, "VF");
    if (vf > 1e-9 && vf < 1.0 - 1e-9) holder_fluids::ExpectRaoult(fs, f, "LIQOUT.Z", "VAPOUT.Z", "T", "P");
    holder_fluids::ExpectHeatBalance(fs, f, flow * h, q, "T",
                                     {{"LIQOUT.F", "LIQOUT.Z", false}, {"VAPOUT.F", "VAPOUT.Z", true}});
  };
  return r;
}

std::string Rate(double flow) { return flow < 1.0 ? "_1em3_kmol_h" : flow > 1e3 ? "_1e5_kmol_h" : ""; }

std::vector<Row> Rows() {
  std::vector<Row> rows;
  // Each fluid from its bubble point (a pure one's saturated liquid) to
  // its two-phase share; a pure one at its boiling point, its share of
  // the feed leaving as vapour.
  for (const Fluid& f : holder_fluids::Fluids()) {
    const double h = holder_fluids::TwoPhase(f, f.p, 0.0).h, out = holder_fluids::TwoPhase(f, f.p, f.share).h;
    Row r = ReboilerRow("boiled_" + f.name, f, 100.0, h, 100.0 * (out - h));
    if (f.pure())
      r.answer = [answer = r.answer, f](zek::Flowsheet& fs) {
        answer(fs);
        EXPECT_NEAR(holder_fluids::At(fs, "VAPOUT.F"), 100.0 * f.share, 1e-6);
        EXPECT_NEAR(holder_fluids::Psat(f.names[0], holder_fluids::At(fs, "T")), f.p, 1e-7 * f.p);
      };
    rows.push_back(r);
  }
  // Fed 0.5 K below its bubble point and heated to 0.5 K above it: the
  // outlets at that T.
  for (const char* name : {"c3_c4_c5_20bar", "methanol_water_0_15bar", "c1_to_c6_30bar"}) {
    const Fluid f = holder_fluids::FluidNamed(name);
    const double bubble = holder_fluids::Bubble(f, f.p);
    const double h = f.package().LiquidEnthalpy(bubble - 0.5, f.z).v;
    const double out = holder_fluids::EnthalpyAt(f, bubble + 0.5, f.p);
    Row r = ReboilerRow(std::string("near_bubble_") + name, f, 100.0, h, 100.0 * (out - h));
    r.answer = [answer = r.answer, bubble](zek::Flowsheet& fs) {
      answer(fs);
      EXPECT_NEAR(holder_fluids::At(fs, "T"), bubble + 0.5, 1e-6);
    };
    rows.push_back(r);
  }
  // A thousandth and a hundred thousand kmol/h, the duty and the volume
  // with them.
  for (double flow : {1e-3, 1e5})
    for (const char* name : {"c3_c4_c5_20bar", "water_1atm", "ammonia_30bar"}) {
      const Fluid f = holder_fluids::FluidNamed(name);
      const double h = holder_fluids::TwoPhase(f, f.p, 0.0).h, out = holder_fluids::TwoPhase(f, f.p, f.share).h;
      rows.push_back(ReboilerRow(std::string("boiled_") + name + Rate(flow), f, flow, h, flow * (out - h)));
    }
  // Water and toluene at 1 atm from 60 C, with free water or two liquids,
  // heated past their heteroazeotrope: the outlets carry the inlet's
  // enthalpy and the duty; with free water left, the vapour's water at its
  // own vapour pressure.
  const Fluid wt{"water_toluene_1atm", {"WATER", "TOLUENE"}, {0.5, 0.5}, 1.01325, 0.4};
  const double cold = wt.package().LiquidEnthalpy(60.0, wt.z).v;
  for (const char* phases : {"Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid"}) {
    const bool free = std::string(phases) == "Vapor-Liquid-FreeWater";
    Row r = ReboilerRow(free ? "free_water_toluene_boiled" : "two_liquids_water_toluene_boiled", wt, 100.0, cold, 1.0,
                        phases);
    r.answer = holder_fluids::WaterTolueneBoiled(100.0 * cold + 1.0, free);
    rows.push_back(r);
  }
  return rows;
}

class ThermosyphonFluids : public ::testing::TestWithParam<Row> {};
TEST_P(ThermosyphonFluids, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(ThermosyphonFluids, SolveFromTheDefaults) { holder_fluids::ExpectSolvesFromItsDefaults(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Duties, ThermosyphonFluids, ::testing::ValuesIn(Rows()), input_list::NameOf);

}  // namespace
