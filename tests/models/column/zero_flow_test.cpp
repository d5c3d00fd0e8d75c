// The condenser and the pumparound, which hold nothing, with what enters
// them stopped (0 and 1e-9 kmol/h) and no duty, over water, light
// hydrocarbons, methanol with water, ammonia and benzene with toluene.
// Each row solves from the type's defaults and its moles close.  The
// condenser's balances hold EPS (1e-5 kmol/h) beside VAPIN's flow and the
// condensate's: with VAPIN cut its outlet is VAPIN's state, and with a
// liquid feed on FON beside it the mix weighs VAPIN at its flow and EPS;
// the pumparound's outlets carry its draw's state, stopped or not.  A
// stopped stream is given a composition and enthalpy of its own (where
// the fluid has two components) so that a weight it should not have shows
// in the answer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/holder_fluids.h"

namespace {

using holder_fluids::At;
using holder_fluids::Fluid;
using holder_fluids::Of;
using input_list::Row;
using input_list::Values;

constexpr double kEps = 1e-5;  // the condenser's EPS
const std::string kFeed = "FON.CONNECTION(\"f1\").";
constexpr std::pair<double, const char*> kStopped[] = {{0.0, "0"}, {1e-9, "1em9"}};

std::vector<Fluid> ZeroFlowFluids() {
  return {holder_fluids::FluidNamed("water_1atm"), holder_fluids::FluidNamed("c3_c4_c5_20bar"),
          holder_fluids::FluidNamed("methanol_water_1atm"), holder_fluids::FluidNamed("ammonia_30bar"),
          {"benzene_toluene_1atm", {"BENZENE", "TOLUENE"}, {0.5, 0.5}, 1.01325, 0.4}};
}
// The fluid weighted towards its heavier components.
Fluid Shifted(Fluid f) {
  double sum = 0.0;
  for (size_t i = 0; i < f.z.size(); ++i) sum += f.z[i] *= double(i + 1);
  for (double& z : f.z) z /= sum;
  return f;
}

// The flash at the top of M holds the molar enthalpy h: its phases at the
// package's enthalpies at its T, in Raoult's law where both are present.
void ExpectFlashHolds(zek::Flowsheet& fs, const Fluid& f, double h) {
  const ferrant::PropertyPackage pkg = f.package();
  const double t = At(fs, "T"), vf = At(fs, "VF");
  std::vector<double> x, y;
  for (const char* c : f.names) {
    x.push_back(At(fs, Of("X", c)));
    y.push_back(At(fs, Of("Y", c)));
  }
  EXPECT_NEAR((1.0 - vf) * pkg.LiquidEnthalpy(t, x).v + vf * pkg.VapourEnthalpy(t, y).v, h, 1e-8 * std::fabs(h))
      << "T = " << t << " C, VF = " << vf;
  if (vf > 1e-9 && vf < 1.0 - 1e-9) holder_fluids::ExpectRaoult(fs, f, "X", "Y", "T", "P");
}

// ============================================================================
// CONDENSER at no duty: VAPIN (a vapour at its dew point) alone and cut,
// or beside a liquid feed (the shifted composition at its bubble point)
// with either or both cut.
// ============================================================================

struct Stream {
  Fluid fluid;
  double f, h;
};

Row Condenser(const std::string& name, const Fluid& f, const Stream& vapour, const Stream* feed) {
  Values fixes = holder_fluids::Stream("VAPIN.", vapour.fluid, vapour.f, vapour.h);
  fixes.insert(fixes.end(), {{"VAPIN.P", f.p}, {"P_DIFF", 0.0}, {"QR", 0.0}});
  Row r{.name = name, .type = "CONDENSER", .components = f.list(), .fixes = fixes};
  std::vector<Stream> in = {vapour};
  if (feed) {
    // The balances weigh VAPIN at its flow and EPS: EPS of VAPIN's
    // composition stands in the condensate in place of as much of the
    // mix, so its moles close to EPS times the gap between the two, which
    // the answer checks against that law instead.
    r.balanced = false;
    r.stubs = {{"FON", "f1"}};
    const Values given = holder_fluids::Stream(kFeed, feed->fluid, feed->f, feed->h);
    r.fixes.insert(r.fixes.end(), given.begin(), given.end());
    in.push_back(*feed);
  }
  r.answer = [f, in](zek::Flowsheet& fs) {
    // VAPIN weighs at its flow and EPS, a feed at its flow.
    double flow = 0.0, weight = 0.0, h = 0.0;
    std::vector<double> z(f.names.size(), 0.0);
    for (size_t k = 0; k < in.size(); ++k) {
      const double w = in[k].f + (k == 0 ? kEps : 0.0);
      flow += in[k].f;
      weight += w;
      h += w * in[k].h;
      for (size_t i = 0; i < z.size(); ++i) z[i] += w * in[k].fluid.z[i];
    }
    EXPECT_NEAR(At(fs, "LIQOUT.F"), flow, 1e-12 * flow + 1e-18);
    for (size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(At(fs, Of("LIQOUT.Z", f.names[i])), z[i] / weight, 1e-9);
    EXPECT_NEAR(At(fs, "LIQOUT.H"), h / weight, 1e-9 * std::fabs(h / weight));
    EXPECT_NEAR(At(fs, "P"), f.p, 1e-12);
    ExpectFlashHolds(fs, f, h / weight);
  };
  return r;
}

std::vector<Row> CondenserRows() {
  std::vector<Row> rows;
  for (const Fluid& f : ZeroFlowFluids()) {
    const Fluid other = Shifted(f);
    for (auto [flow, suffix] : kStopped) {
      const Stream cut{f, flow, holder_fluids::TwoPhase(f, f.p, 1.0).h};
      const Stream vapour{f, 100.0, cut.h};
      const Stream liquid{other, 40.0, holder_fluids::TwoPhase(other, f.p, 0.0).h};
      const Stream cutLiquid{other, flow, liquid.h};
      rows.push_back(Condenser(std::string("vapin_at_") + suffix + "_" + f.name, f, cut, nullptr));
      rows.push_back(Condenser(std::string("vapin_at_") + suffix + "_beside_a_feed_" + f.name, f, cut, &liquid));
      rows.push_back(Condenser(std::string("feed_at_") + suffix + "_" + f.name, f, vapour, &cutLiquid));
      rows.push_back(Condenser(std::string("both_at_") + suffix + "_" + f.name, f, cut, &cutLiquid));
    }
  }
  return rows;
}

// ============================================================================
// PUMPAROUND at no duty: its draw (two-phase, its share of vapour) cut.
// ============================================================================

Row Pumparound(const std::string& name, const char* phases, const Fluid& f, double flow, double h) {
  Values fixes = holder_fluids::Stream("PUMPIN.", f, flow, h);
  fixes.insert(fixes.end(), {{"PUMPIN.P", f.p}, {"QR", 0.0}});
  const bool vapourLiquid = std::string(phases) == "Vapor-Liquid";
  return Row{.name = name,
             .type = "PUMPAROUND",
             .components = f.list(),
             .options = {{"VALIDPHASES", KRValue(phases)}},
             .stubs = {{"PUMPIN", ""}, {"VAPOUT", ""}, {"LIQOUT", ""}},
             .fixes = fixes,
             .answer = [f, flow, h, vapourLiquid](zek::Flowsheet& fs) {
               EXPECT_NEAR(At(fs, "LIQOUT.F") + At(fs, "VAPOUT.F"), flow, 1e-12 * flow + 1e-18);
               EXPECT_NEAR(At(fs, "H_DIFF"), 0.0, 1e-12);
               EXPECT_NEAR(At(fs, "P"), f.p, 1e-12);
               const ferrant::PropertyPackage pkg = f.package();
               const double t = At(fs, "T");
               if (vapourLiquid) {
                 // The phases at the draw's enthalpy, in Raoult's law.
                 const double vf = At(fs, "VF");
                 std::vector<double> x, y;
                 for (const char* c : f.names) {
                   x.push_back(At(fs, Of("LIQOUT.Z", c)));
                   y.push_back(At(fs, Of("VAPOUT.Z", c)));
                 }
                 EXPECT_NEAR((1.0 - vf) * pkg.LiquidEnthalpy(t, x).v + vf * pkg.VapourEnthalpy(t, y).v, h,
                             1e-8 * std::fabs(h));
                 if (vf > 1e-9 && vf < 1.0 - 1e-9)
                   holder_fluids::ExpectRaoult(fs, f, "LIQOUT.Z", "VAPOUT.Z", "T", "P");
                 EXPECT_NEAR(At(fs, "LIQOUT.F"), (1.0 - vf) * flow, 1e-12 * flow + 1e-18);
               } else {
                 // The liquid at the draw's enthalpy and composition.
                 EXPECT_NEAR(pkg.LiquidEnthalpy(t, f.z).v, h, 1e-8 * std::fabs(h));
                 for (size_t i = 0; i < f.names.size(); ++i)
                   EXPECT_NEAR(At(fs, Of("LIQOUT.Z", f.names[i])), f.z[i], 1e-12);
               }
             }};
}

std::vector<Row> PumparoundRows() {
  std::vector<Row> rows;
  for (const Fluid& f : ZeroFlowFluids())
    for (auto [flow, suffix] : kStopped) {
      rows.push_back(Pumparound(std::string("vapour_liquid_at_") + suffix + "_" + f.name, "Vapor-Liquid", f, flow,
                                holder_fluids::TwoPhase(f, f.p, f.share).h));
      // A liquid 5 K below its bubble point through "Liquid-Only".
      const double t = holder_fluids::TwoPhase(f, f.p, 0.0).t - 5.0;
      rows.push_back(Pumparound(std::string("liquid_only_at_") + suffix + "_" + f.name, "Liquid-Only", f, flow,
                                f.package().LiquidEnthalpy(t, f.z).v));
    }
  return rows;
}

// A duty given with the draw cut has no steady state (it would go
// nowhere: H_DIFF is 0 without a draw) and is refused before any solve,
// naming the duty and the draw, under either sign.
TEST(PumparoundDrawCut, DutyGivenIsRefusedByName) {
  for (const Fluid& f : ZeroFlowFluids())
    for (double q : {1.0, -1.0}) {
      SCOPED_TRACE(f.name);
      Row r = Pumparound("duty", "Vapor-Liquid", f, 0.0, holder_fluids::TwoPhase(f, f.p, f.share).h);
      for (auto& [path, v] : r.fixes)
        if (path == "QR") v = q;
      input_list::Sheet s(r);
      ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
      const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
      EXPECT_FALSE(solved.ok);
      for (const char* part : {"M: the duty QR = ", "the draw's PUMPIN.F = 0", "give a draw, or QR 0"})
        EXPECT_NE(solved.message.find(part), std::string::npos) << part << " in: " << solved.message;
    }
}

class CondenserZeroFlow : public ::testing::TestWithParam<Row> {};
TEST_P(CondenserZeroFlow, SolvesFromItsDefaults) { holder_fluids::ExpectSolvesFromItsDefaults(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Stopped, CondenserZeroFlow, ::testing::ValuesIn(CondenserRows()), input_list::NameOf);

class PumparoundZeroFlow : public ::testing::TestWithParam<Row> {};
TEST_P(PumparoundZeroFlow, SolvesFromItsDefaults) { holder_fluids::ExpectSolvesFromItsDefaults(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Stopped, PumparoundZeroFlow, ::testing::ValuesIn(PumparoundRows()), input_list::NameOf);

}  // namespace
