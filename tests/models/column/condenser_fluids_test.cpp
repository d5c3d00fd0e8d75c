// The column condenser on its README list at a constant duty, taking a
// vapour of every kind the holders' table holds, solves from its defaults
// within 30 Newton iterations (its T free: the flash starts at what
// enters with the duty), its moles closing, against the package's heat
// balance on the phases its outlet carries and, with two phases there,
// Raoult's law.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/holder_fluids.h"
#include "tests/support/feed_enthalpy_rows.h"
#include "tests/support/trace_flash.h"

namespace {

using holder_fluids::Fluid;
using input_list::Row;
using input_list::Values;

// The condenser's EPS, beside the flows in its heat balance.
constexpr double kEps = 1e-5;
const std::string kFeed = "FON.CONNECTION(\"f1\").";

// The condenser taking `flow` of the fluid at its pressure and the molar
// enthalpy `h` on VAPIN, heated by `q` (GJ/h, below 0 condensing).
Row CondenserRow(std::string name, const Fluid& f, double flow, double h, double q) {
  Values fixes = holder_fluids::Stream("VAPIN.", f, flow, h);
  fixes.insert(fixes.end(), {{"VAPIN.P", f.p}, {"P_DIFF", 0.0}, {"QR", q}});
  Row r{.name = std::move(name), .type = "CONDENSER", .components = f.list(), .fixes = fixes};
  // The phases of the outlet in Raoult's law where both are there; its
  // enthalpy by the package's at T, in their shares, that of what enters
  // with the duty (the balance has EPS beside the flows).
  r.answer = [f, flow, h, q](zek::Flowsheet& fs) {
    const double vf = holder_fluids::At(fs, "VF");
    if (vf > 1e-9 && vf < 1.0 - 1e-9) holder_fluids::ExpectRaoult(fs, f, "X", "Y", "T", "P");
    holder_fluids::ExpectHeatBalance(fs, f, (flow + kEps) * h, q, "T",
                                     {{"LIQOUT.F", "X", false, "LF"}, {"LIQOUT.F", "Y", true, "VF"}}, kEps);
  };
  return r;
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  // Each fluid from its dew point (a pure one's saturated vapour) to a
  // fifth vapour.
  for (const Fluid& f : holder_fluids::Fluids()) {
    const double h = holder_fluids::TwoPhase(f, f.p, 1.0).h, out = holder_fluids::TwoPhase(f, f.p, 0.2).h;
    rows.push_back(CondenserRow("partial_" + f.name, f, 100.0, h, 100.0 * (out - h)));
  }
  // Condensed whole and cooled 5 K below the bubble point: T where the
  // liquid's enthalpy takes what enters with the duty.
  for (const char* name : {"c3_c4_c5_20bar", "methanol_water_0_15bar", "water_1atm"}) {
    const Fluid f = holder_fluids::FluidNamed(name);
    const ferrant::PropertyPackage pkg = f.package();
    const double h = holder_fluids::TwoPhase(f, f.p, 1.0).h;
    const double t = holder_fluids::TwoPhase(f, f.p, 0.0).t - 5.0;
    // The balance takes the duty per mole at EPS beside the flow.
    const double q = (100.0 + kEps) * (pkg.LiquidEnthalpy(t, f.z).v - h);
    Row r = CondenserRow(std::string("subcooled_") + name, f, 100.0, h, q);
    r.answer = [answer = r.answer, t](zek::Flowsheet& fs) {
      answer(fs);
      EXPECT_NEAR(holder_fluids::At(fs, "T"), t, 1e-6);
      EXPECT_NEAR(holder_fluids::At(fs, "VF"), 0.0, 1e-12);
    };
    rows.push_back(r);
  }
  // Taken 0.5 K above its bubble point, no duty: the outlet at that T.
  for (const char* name : {"c3_c4_c5_20bar", "methanol_water_0_15bar"}) {
    const Fluid f = holder_fluids::FluidNamed(name);
    const double t = holder_fluids::Bubble(f, f.p) + 0.5;
    Row r = CondenserRow(std::string("near_bubble_") + name, f, 100.0, holder_fluids::EnthalpyAt(f, t, f.p), 0.0);
    r.answer = [answer = r.answer, t](zek::Flowsheet& fs) {
      answer(fs);
      EXPECT_NEAR(holder_fluids::At(fs, "T"), t, 1e-6);
    };
    rows.push_back(r);
  }
  // A thousandth and a hundred thousand kmol/h, the duty with them.
  for (double flow : {1e-3, 1e5})
    for (const char* name : {"c3_c4_c5_20bar", "water_1atm", "ammonia_30bar"}) {
      const Fluid f = holder_fluids::FluidNamed(name);
      const double h = holder_fluids::TwoPhase(f, f.p, 1.0).h, out = holder_fluids::TwoPhase(f, f.p, 0.2).h;
      rows.push_back(CondenserRow(std::string("partial_") + name + (flow < 1.0 ? "_1em3_kmol_h" : "_1e5_kmol_h"), f,
                                  flow, h, flow * (out - h)));
    }
  // A liquid fed on FON beside the vapour (light hydrocarbons, 40 of
  // liquid at its bubble point to 100 of vapour at its dew point), cooled
  // to a fifth vapour of the whole.
  const Fluid light = holder_fluids::FluidNamed("c3_c4_c5_20bar");
  const double vapour = holder_fluids::TwoPhase(light, light.p, 1.0).h;
  const double liquid = holder_fluids::TwoPhase(light, light.p, 0.0).h;
  const double out = holder_fluids::TwoPhase(light, light.p, 0.2).h;
  const double q = 140.0 * out - 100.0 * vapour - 40.0 * liquid;
  Row fed = CondenserRow("partial_with_a_liquid_feed_c3_c4_c5_20bar", light, 100.0, vapour, q);
  fed.stubs = {{"FON", "f1"}};
  const Values feed = holder_fluids::Stream(kFeed, light, 40.0, liquid);
  fed.fixes.insert(fed.fixes.end(), feed.begin(), feed.end());
  fed.answer = [light, vapour, liquid, q](zek::Flowsheet& fs) {
    holder_fluids::ExpectRaoult(fs, light, "X", "Y", "T", "P");
    holder_fluids::ExpectHeatBalance(fs, light, (100.0 + kEps) * vapour + 40.0 * liquid, q, "T",
                                     {{"LIQOUT.F", "X", false, "LF"}, {"LIQOUT.F", "Y", true, "VF"}}, kEps);
    EXPECT_NEAR(holder_fluids::At(fs, "VF"), 0.2, 1e-7);
  };
  rows.push_back(fed);
  // Water and toluene at 1 atm, a vapour at 130 C condensed whole to 60 C
  // with free water or two liquids: the liquids at the T where the mix's
  // liquid enthalpy takes what enters with the duty, the water apart.
  const Fluid wt{"water_toluene_1atm", {"WATER", "TOLUENE"}, {0.5, 0.5}, 1.01325, 0.0};
  const double hot = wt.package().VapourEnthalpy(130.0, wt.z).v;
  const double cooled = (100.0 + kEps) * (wt.package().LiquidEnthalpy(60.0, wt.z).v - hot);
  for (const char* phases : {"Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid"}) {
    Row r = CondenserRow(std::string(phases[13] == 'F' ? "free_water_" : "two_liquids_") + "condensed_" + wt.name, wt,
                         100.0, hot, cooled);
    r.options = {{"VALIDPHASES", KRValue(phases)}};
    r.answer = [](zek::Flowsheet& fs) {
      EXPECT_NEAR(holder_fluids::At(fs, "T"), 60.0, 1e-6);
      EXPECT_NEAR(holder_fluids::At(fs, "VF"), 0.0, 1e-9);
      EXPECT_GT(holder_fluids::At(fs, holder_fluids::Of("X2", "WATER")), 0.99);
      EXPECT_LT(holder_fluids::At(fs, holder_fluids::Of("X1", "WATER")), 0.01);
    };
    rows.push_back(r);
  }
  // Water with a trace of toluene (1e-4) condensed whole to 60 C under
  // "Vapor-Liquid-Liquid": one water-rich liquid, liquid 2 alone.
  const Fluid trace{"water_trace_toluene_1atm", {"WATER", "TOLUENE"}, {0.9999, 1e-4}, 1.01325, 0.0};
  const double hotTrace = trace.package().VapourEnthalpy(130.0, trace.z).v;
  const double cooledTrace = (100.0 + kEps) * (trace.package().LiquidEnthalpy(60.0, trace.z).v - hotTrace);
  Row alone = CondenserRow("two_liquids_condensed_" + trace.name, trace, 100.0, hotTrace, cooledTrace);
  alone.options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}};
  alone.answer = [](zek::Flowsheet& fs) {
    EXPECT_NEAR(holder_fluids::At(fs, "T"), 60.0, 1e-6);
    EXPECT_NEAR(holder_fluids::At(fs, "VF"), 0.0, 1e-9);
    EXPECT_NEAR(holder_fluids::At(fs, "PFLASH3(1).LF2"), 1.0, 1e-9);
  };
  rows.push_back(alone);
  return rows;
}

// Against a medium at a constant temperature (HEATOPT "Constant
// temperature": TMED and UA given, the duty the condensate's T gives
// through UA): each fluid's saturated vapour, the medium 20 K below its
// bubble point with the UA that takes 1.5 times the heat of condensing it
// whole there, at 1e-3, 100 and 1e5 kmol/h.  It condenses whole and
// somewhat subcooled: the package's heat balance at T with the duty, and
// that duty the medium's at T.
std::vector<Row> MediumRows() {
  std::vector<Row> rows;
  for (const char* name : {"c3_c4_c5_20bar", "methanol_water_0_15bar", "ammonia_30bar", "water_1atm"})
    for (double flow : {1e-3, 100.0, 1e5}) {
      const Fluid f = holder_fluids::FluidNamed(name);
      const holder_fluids::State dew = holder_fluids::TwoPhase(f, f.p, 1.0), bubble = holder_fluids::TwoPhase(f, f.p, 0.0);
      const double medium = bubble.t - 20.0, ua = 1.5 * flow * (dew.h - bubble.h) / (0.0036 * 20.0);
      Values fixes = holder_fluids::Stream("VAPIN.", f, flow, dew.h);
      fixes.insert(fixes.end(), {{"VAPIN.P", f.p}, {"P_DIFF", 0.0}, {"TMED", medium}, {"UA", ua}});
      char tag[32];
      std::snprintf(tag, sizeof tag, "%g", flow);
      std::string label = std::string("medium_") + name + "_" + tag + "_kmol_h";
      for (char& c : label)
        if (c == '.' || c == '-' || c == '+') c = '_';
      Row r{.name = label, .type = "CONDENSER", .components = f.list(),
            .options = {{"HEATOPT", KRValue("Constant temperature")}}, .fixes = fixes};
      r.answer = [f, flow, dew, bubble, medium, ua](zek::Flowsheet& fs) {
        const double t = holder_fluids::At(fs, "T"), q = holder_fluids::At(fs, "Q");
        EXPECT_NEAR(holder_fluids::At(fs, "VF"), 0.0, 1e-9);
        EXPECT_GT(t, medium);
        EXPECT_LT(t, bubble.t + 1e-6);
        EXPECT_NEAR(q, ua * 0.0036 * (medium - t), 1e-9 * std::fabs(q));
        holder_fluids::ExpectHeatBalance(fs, f, (flow + kEps) * dew.h, q, "T",
                                         {{"LIQOUT.F", "X", false, "LF"}, {"LIQOUT.F", "Y", true, "VF"}}, kEps);
      };
      rows.push_back(r);
    }
  return rows;
}

class CondenserMedium : public ::testing::TestWithParam<Row> {};
TEST_P(CondenserMedium, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}
TEST_P(CondenserMedium, SolveFromTheDefaults) { holder_fluids::ExpectSolvesFromItsDefaults(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Media, CondenserMedium, ::testing::ValuesIn(MediumRows()), input_list::NameOf);

class CondenserFluids : public ::testing::TestWithParam<Row> {};
TEST_P(CondenserFluids, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(CondenserFluids, SolveFromTheDefaults) { holder_fluids::ExpectSolvesFromItsDefaults(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Duties, CondenserFluids, ::testing::ValuesIn(Rows()), input_list::NameOf);

// The row's sheet given its list, square, and solved from the defaults
// within 30 iterations.
void SolveFromTheList(input_list::Sheet& s, const Row& r) {
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  ASSERT_TRUE(s.square()) << s.error;
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(solved.ok) << solved.message;
  EXPECT_LE(solved.newton.iterations, 30);
}

// Water and n-hexane half and half at 1 atm, a vapour at 130 C cooled to
// 70 C: above the heteroazeotrope (near 62 C) and below the water's dew
// point (near 81 C), where a water-rich liquid stands beside the vapour
// alone.  Both phase sets solve it: "Vapor-Liquid-FreeWater" its water
// beside the vapour at the water's own vapour pressure, and
// "Vapor-Liquid-Liquid" (where the vapour meets liquid 2 when liquid 1 is
// absent; it once converged to 56 C, 14 K below the heat balance, and
// was then refused) its water-rich liquid with the few parts per million
// of hexane NRTL dissolves, the heat balance holding at 70 C.
TEST(CondenserTwoLiquids, VapourBesideTheWaterAloneSolvesUnderThreePhasesAndWithFreeWater) {
  const Fluid wh{"water_hexane_1atm", {"WATER", "N-HEXANE"}, {0.5, 0.5}, 1.01325, 0.0};
  const ferrant::PropertyPackage pkg = wh.package();
  const double hot = pkg.VapourEnthalpy(130.0, wh.z).v;
  // At 70 C the hexane all in the vapour, the water in it at its own
  // vapour pressure, the rest of the water liquid (the hexane in the
  // water is a few parts per million).
  const double yWater = holder_fluids::Psat("WATER", 70.0) / wh.p;
  const double vapour = 50.0 / (1.0 - yWater), liquid = 100.0 - vapour;
  const std::vector<double> y = {yWater, 1.0 - yWater}, water = {1.0, 0.0};
  const double out = vapour * pkg.VapourEnthalpy(70.0, y).v + liquid * pkg.LiquidEnthalpy(70.0, water).v;
  const double q = (100.0 + kEps) * (out / 100.0 - hot);
  for (const char* phases : {"Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater"}) {
    SCOPED_TRACE(phases);
    Row r = CondenserRow("water_hexane", wh, 100.0, hot, q);
    r.options = {{"VALIDPHASES", KRValue(phases)}};
    input_list::Sheet s(r);
    ASSERT_NO_FATAL_FAILURE(SolveFromTheList(s, r));
    EXPECT_NEAR(holder_fluids::At(s.fs, "T"), 70.0, 0.05);
  }
}

// A water-rich vapour cooled near the water's dew point under
// "Vapor-Liquid-Liquid": the vapour beside the water-rich liquid alone,
// whose hydrocarbon is so far below its solubility (a sixth to a
// twentieth) that liquid 1, absent, is that liquid's copy.  The test's
// own flash at the outlet's T: the liquid's hydrocarbon b at which its
// bubble pressure (γ x Psat summed, the package's NRTL) is P, the vapour
// γ x Psat / P, the vapour fraction from the hydrocarbon's balance; the
// duty takes a vapour at 130 C there.  The condenser comes to that T
// with that split and liquid 1 absent, its duty given or taken by a
// medium.
struct NearDewCase {
  const char* hydrocarbon;
  double water, p, t;  // feed water fraction, bar, outlet °C
};

class CondenserNearTheWatersDewPoint : public ::testing::TestWithParam<NearDewCase> {};

TEST_P(CondenserNearTheWatersDewPoint, VapourBesideTheWaterRichLiquidAlone) {
  const NearDewCase c = GetParam();
  const Fluid f{"near_dew", {"WATER", c.hydrocarbon}, {c.water, 1.0 - c.water}, c.p, 0.0};
  const ferrant::PropertyPackage pkg(
      {ferrant::FindComponent("WATER"), ferrant::FindComponent(c.hydrocarbon)}, ferrant::LiquidModel::kNrtl);
  auto bubble = [&](double b) {
    const std::vector<double> x = {1.0 - b, b};
    const std::vector<ferrant::Deriv> g = pkg.ActivityCoefficients(c.t, x);
    return g[0].v * x[0] * holder_fluids::Psat("WATER", c.t) + g[1].v * b * holder_fluids::Psat(c.hydrocarbon, c.t) -
           c.p;
  };
  double lo = 1e-12, hi = 1e-2;
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (bubble(mid) < 0.0 ? lo : hi) = mid;
  }
  const double b = 0.5 * (lo + hi);
  const std::vector<double> x = {1.0 - b, b};
  const std::vector<ferrant::Deriv> g = pkg.ActivityCoefficients(c.t, x);
  const std::vector<double> y = {g[0].v * x[0] * holder_fluids::Psat("WATER", c.t) / c.p,
                                 g[1].v * b * holder_fluids::Psat(c.hydrocarbon, c.t) / c.p};
  const double vf = (f.z[1] - b) / (y[1] - b);
  ASSERT_GT(vf, 0.0);
  ASSERT_LT(vf, 1.0);
  const double hot = pkg.VapourEnthalpy(130.0, f.z).v;
  const double out = vf * pkg.VapourEnthalpy(c.t, y).v + (1.0 - vf) * pkg.LiquidEnthalpy(c.t, x).v;
  // The duty given, and a medium 20 K below taking it through the UA
  // that gives it there (HEATOPT "Constant temperature").
  const double q = (100.0 + kEps) * (out - hot), medium = c.t - 20.0;
  for (bool byMedium : {false, true}) {
    SCOPED_TRACE(byMedium ? "by a medium" : "the duty given");
    Row r = CondenserRow("near_dew", f, 100.0, hot, q);
    r.options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}};
    if (byMedium) {
      r.fixes.pop_back();  // QR
      r.fixes.insert(r.fixes.end(), {{"TMED", medium}, {"UA", q / (0.0036 * (medium - c.t))}});
      r.options.push_back({"HEATOPT", KRValue("Constant temperature")});
    }
    input_list::Sheet s(r);
    ASSERT_NO_FATAL_FAILURE(SolveFromTheList(s, r));
    EXPECT_NEAR(holder_fluids::At(s.fs, "T"), c.t, 1e-6);
    EXPECT_NEAR(holder_fluids::At(s.fs, "VF"), vf, 1e-7);
    EXPECT_NEAR(holder_fluids::At(s.fs, "LF1"), 0.0, 1e-12);
    EXPECT_NEAR(holder_fluids::At(s.fs, holder_fluids::Of("X2", c.hydrocarbon)), b, 1e-6 * b);
    EXPECT_NEAR(holder_fluids::At(s.fs, holder_fluids::Of("X1", c.hydrocarbon)), b, 1e-6 * b);
  }
}

// Benzene at 1 bar and 92 C and at 5 bar and 146 C, toluene at a
// hundredth at 97 C, n-hexane at 96 C.
INSTANTIATE_TEST_SUITE_P(Fluids, CondenserNearTheWatersDewPoint,
                         ::testing::Values(NearDewCase{"BENZENE", 0.9, 1.0, 92.0}, NearDewCase{"BENZENE", 0.9, 5.0, 146.0},
                                           NearDewCase{"TOLUENE", 0.99, 1.0, 97.0},
                                           NearDewCase{"N-HEXANE", 0.9, 1.0, 96.0}),
                         [](const ::testing::TestParamInfo<NearDewCase>& info) {
                           std::string name = std::string(info.param.hydrocarbon) + "_" +
                                              std::to_string(static_cast<int>(info.param.p)) + "bar_" +
                                              std::to_string(static_cast<int>(info.param.t)) + "C";
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

// A trace boiled in part out of one liquid (trace_flash.h): a vapour at
// 130 C cooled by the duty that leaves the test's own flash's state, the
// condenser at that T with that split from its defaults, the other liquid
// absent.
class CondenserTraceInOneLiquid : public ::testing::TestWithParam<trace_flash::Case> {};
TEST_P(CondenserTraceInOneLiquid, SolvesAtTheOwnFlash) {
  const trace_flash::Case& c = GetParam();
  const trace_flash::Flash own = trace_flash::OwnFlash(c);
  const Fluid f{"trace", {c.major, c.trace}, {1.0 - c.z, c.z}, c.p, 0.0};
  const ferrant::PropertyPackage ideal = f.package();
  const double hot = ideal.VapourEnthalpy(130.0, f.z).v;
  Values fixes = holder_fluids::Stream("VAPIN.", f, 100.0, hot);
  fixes.insert(fixes.end(), {{"VAPIN.P", c.p}, {"P_DIFF", 0.0}, {"QR", (100.0 + kEps) * (own.h - hot)}});
  Row r{.name = "trace", .type = "CONDENSER", .components = f.list(), .fixes = fixes};
  r.options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}};
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(SolveFromTheList(s, r));
  EXPECT_NEAR(holder_fluids::At(s.fs, "T"), own.t, 1e-4);
  EXPECT_NEAR(holder_fluids::At(s.fs, "VF"), c.vf, 1e-6);
  // The one liquid alone, as liquid 2 or liquid 1.
  const double lf1 = holder_fluids::At(s.fs, "LF1"), lf2 = holder_fluids::At(s.fs, "LF2");
  EXPECT_NEAR(std::max(lf1, lf2), 1.0 - c.vf, 1e-6);
  EXPECT_NEAR(std::min(lf1, lf2), 0.0, 1e-6);
  EXPECT_NEAR(holder_fluids::At(s.fs, holder_fluids::Of(lf2 > lf1 ? "X2" : "X1", c.trace)), own.b, 1e-6 * c.z + 1e-9);
}
INSTANTIATE_TEST_SUITE_P(Fluids, CondenserTraceInOneLiquid, ::testing::ValuesIn(trace_flash::Cases()),
                         [](const ::testing::TestParamInfo<trace_flash::Case>& i) { return trace_flash::Name(i.param); });

// The inlet and a feed on FON given by their enthalpies
// (feed_enthalpy_rows.h): a liquid at -20 C passed without a duty, alone
// on VAPIN or 40 kmol/h of it on FON beside 100 on VAPIN, leaves at its
// temperature.
std::vector<feed_enthalpy::Case> FeedEnthalpyCases() {
  std::vector<feed_enthalpy::Case> cases = feed_enthalpy::ClosedWeighed(feed_enthalpy::Cases(
      "condenser_vapin", [](const Fluid& f, double h) { return CondenserRow("cold_" + f.name, f, 100.0, h, 0.0); },
      "VAPIN.", "the inlet VAPIN", "T"));
  const std::vector<feed_enthalpy::Case> fed = feed_enthalpy::Cases(
      "condenser_fon",
      [](const Fluid& f, double h) {
        Row r = CondenserRow("cold_fed_" + f.name, f, 100.0, h, 0.0);
        r.stubs = {{"FON", "f1"}};
        const Values feed = holder_fluids::Stream(kFeed, f, 40.0, h);
        r.fixes.insert(r.fixes.end(), feed.begin(), feed.end());
        r.answer = {};
        return r;
      },
      kFeed, "the FON connection \"f1\"", "T");
  cases.insert(cases.end(), fed.begin(), fed.end());
  return cases;
}
class CondenserFeedEnthalpy : public ::testing::TestWithParam<feed_enthalpy::Case> {};
TEST_P(CondenserFeedEnthalpy, BelowAnyStateIsRefusedBeforeNewton) { feed_enthalpy::ExpectCase(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Fluids, CondenserFeedEnthalpy, ::testing::ValuesIn(FeedEnthalpyCases()),
                         feed_enthalpy::NameOf);

}  // namespace
