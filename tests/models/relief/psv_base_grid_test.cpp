// The relief valve block over the grid of psv_base_grid.h, one case per
// flow method, with apparent and with true components (the stand-in's
// chemistry generates nothing, so both give one answer): each point set up
// as a user sets it up and solved from the block's defaults, each solved point held against the package's inlet
// and, where the method's law has one, its closed form.  At least 98 % of
// each method's points solve; how many is recorded too (RecordProperty
// "solved" and "points", and a line on the output with the failures by
// class).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "tests/models/relief/psv_base_grid.h"
#include "tests/models/relief/psv_volume_fit_points.h"

namespace {

using psv_grid::Kind;

struct GridCase {
  const psv_grid::Method* method;
  bool trueComponents;
};
class PsvBaseGrid : public ::testing::TestWithParam<GridCase> {};

// The closed form of a solved point and how near the block must come to
// it, or none where the method's law has none.
struct Expected {
  double flux = 0.0, lo = 0.0, hi = 0.0;  // the bounds as ratios of the block's flux to it
  bool any = false;
};
Expected ClosedForm(const psv_grid::Package& pkg, const psv_grid::Point& pt, const psv_grid::State& in) {
  const std::string m = pt.method->name;
  const double pOut = pt.ratio * pt.p;
  auto within = [](double g, double rel) { return Expected{g, 1 - rel, 1 + rel, true}; };
  if (m == "Incompressible Fluid") return within(psv_grid::IncompressibleFlux(in, pOut, psv_grid::kAreaRatio), 1e-6);
  if (m == "Compressible Fluid") return within(psv_grid::NozzleFlux(pkg, in, pt.ratio, psv_grid::kAreaRatio), 1e-6);
  // The block holds EPS = 1e-5 beside 1 - ETA_A in the omega flux's
  // denominator: at most EPS / (1 - ETA_A) of the flux.
  if (m == "Ideal HEM (DIERS)") return within(psv_grid::DiersFlux(pkg, in, pt.ratio), 1e-6 + 1e-5 / (1 - pt.ratio));
  // A superheated vapour is in the Schmidt-Westphal method's vapour
  // regime: the ideal-gas nozzle, no approach factor.
  if (m == "Schmidt-Westphal" && pt.inlet.kind == Kind::Superheated)
    return within(psv_grid::NozzleFlux(pkg, in, pt.ratio, 0.0), 1e-6);
  // Frozen flow of a liquid neither flashes nor chokes: sqrt(2 rho dP).
  if (m == "Henry-Fauske Frozen" && pt.inlet.kind == Kind::Subcooled)
    return within(psv_grid::IncompressibleFlux(in, pOut, 0.0), 1e-6);
  // The homogeneous flux of the fitted volume curve against the omega
  // method's, whose volume is linear in 1 / p through its two points: the
  // API 520 method is meant for liquids and two-phase inlets up to the
  // saturated vapour.  Over the grid's solved points the ratio lies
  // between 0.989 and 1.019; the band leaves a percent beyond either end
  // for the points the starts do not reach yet.
  if (m == "Ideal HEM (Simpson)" && pt.inlet.kind != Kind::Superheated)
    return {psv_grid::Api520OmegaFlux(pkg, in, pt.ratio), 0.98, 1.03, true};
  return {};
}

TEST_P(PsvBaseGrid, SolvedPointsFollowTheirClosedForms) {
  const psv_grid::Method& method = *GetParam().method;
  std::map<const psv_grid::Fluid*, psv_grid::Package> packages;
  for (const psv_grid::Fluid& f : psv_grid::Fluids()) packages.emplace(&f, psv_grid::Package(f));
  int solved = 0, total = 0;
  double lowest = HUGE_VAL, highest = 0.0;  // the block's flux over the closed form
  std::map<std::string, int> failures;
  for (const psv_grid::Point& pt : psv_grid::Points(method)) {
    ++total;
    const psv_grid::Package& pkg = packages.at(pt.fluid);
    const psv_grid::Inlet in = psv_grid::InletOf(pkg, pt);
    zek::Flowsheet fs;
    const zek::SolveResult r = psv_grid::Solve(fs, pt, in, {}, GetParam().trueComponents);
    if (!r.ok) {
      ++failures[psv_grid::FailureClass(r)];
      continue;
    }
    ++solved;
    SCOPED_TRACE(pt.label());
    auto get = [&](const char* path) { return psv_grid::Value(fs, path); };
    // The inlet the package gives: its temperature where the vapour
    // fraction was given, else its vapour fraction.
    if (in.byFraction)
      EXPECT_NEAR(get("T"), in.state.t, 1e-6);
    else
      EXPECT_NEAR(get("VF"), in.state.vf, 1e-6);
    EXPECT_NEAR(get("P_DROPABS"), pt.p * (1 - pt.ratio), 1e-9);
    const Expected e = ClosedForm(pkg, pt, in.state);
    if (!e.any) continue;
    const double g = get("FLUXABS"), ratio = g / e.flux;
    lowest = std::min(lowest, ratio), highest = std::max(highest, ratio);
    EXPECT_GE(ratio, e.lo) << "flux " << g << " against " << e.flux;
    EXPECT_LE(ratio, e.hi) << "flux " << g << " against " << e.flux;
  }
  RecordProperty("solved", solved);
  RecordProperty("points", total);
  EXPECT_GE(solved, 0.98 * total);
  std::printf("%s%s: %d of %d points solve", method.name, GetParam().trueComponents ? " (true components)" : "", solved, total);
  if (highest > 0.0) std::printf("; flux over its closed form %.6f to %.6f", lowest, highest);
  std::printf("\n");
  for (const auto& [what, n] : failures) std::printf("  %4d  %s\n", n, what.c_str());
}

// The outlet flash starts from the enthalpy the balances give it, which
// holds the outlet's state more firmly than a start of T the user gave it:
// its split is the package's at that enthalpy and the outlet's pressure,
// T keeps the user's start, and the solve moves T alone.  A two-phase
// water-ethanol inlet let down from 7 to 0.7 bar, with the outlet's T
// started far above (all vapour there) and far below (all liquid).
TEST(PsvBaseOutletStart, TheBalancesEnthalpyHoldsOverAUsersStartOfT) {
  const psv_grid::Fluid& fluid = psv_grid::Fluids().front();
  const psv_grid::Package pkg(fluid);
  const psv_grid::Method* incompressible = nullptr;
  for (const psv_grid::Method& m : psv_grid::Methods())
    if (std::string(m.name) == "Incompressible Fluid") incompressible = &m;
  ASSERT_NE(incompressible, nullptr);
  const psv_grid::Point pt{&fluid, incompressible, {Kind::Fraction, 0.25}, 7.0, 0.1};
  const psv_grid::Inlet in = psv_grid::InletOf(pkg, pt);
  const psv_grid::State out = pkg.isenthalp(in.state.h, 0.7);
  ASSERT_GT(out.vf, 0.05);
  ASSERT_LT(out.vf, 0.95);
  for (double tStart : {250.0, 0.0}) {
    SCOPED_TRACE(tStart);
    zek::Flowsheet fs;
    ASSERT_EQ(psv_grid::SetUp(fs, pt, in), "");
    ASSERT_TRUE(fs.SetValue("H.PFLASH2O(1).T", KRValue(tStart))) << fs.Error();
    auto get = [&](const char* path) { return psv_grid::Value(fs, path); };
    {
      const psv_grid::Quiet quiet;
      ASSERT_TRUE(fs.Build().ok);
      zek::Assembly a(fs);
      ASSERT_TRUE(a.Assemble()) << a.Error();
      zek::RunStartWalk(fs);
    }
    EXPECT_EQ(get("PFLASH2O(1).T"), tStart);
    EXPECT_NEAR(get("PFLASH2O(1).VF"), out.vf, 1e-6);
    EXPECT_NEAR(get("PFLASH2O(1).X(\"WATER\")"), out.x[0], 1e-6);
    EXPECT_NEAR(get("PFLASH2O(1).RHOV"), out.rhov, 1e-6 * out.rhov);
    const psv_grid::Quiet quiet;
    const zek::SolveResult r = zek::SolveSteadyState(fs);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_LE(r.newton.iterations, 12);  // T alone off its answer, by 100 to 250 K
    RecordProperty("iterations", r.newton.iterations);
    EXPECT_NEAR(get("T_OUT"), out.t, 1e-6);
    EXPECT_NEAR(get("PFLASH2O(1).VF"), out.vf, 1e-7);
  }
}

// The grid's one point the fit has no answer for: propane, n-pentane and
// n-heptane 99 % vapour at 15 bar into 13.5 bar, whose volume along the
// package's isentrope has made more of its rise to P3 by P2 than the
// fit's curve can at its least exponent (the exponent that meets the
// points, by the test's bisection, is below 0).  Both methods that hold
// the fit fail it with the fit's refusal after Newton's message, the
// share as the test computes it and what to give instead; the method it
// names instead solves the same point to its closed form.  Before the fit
// refused the point, both ended in Newton's message alone.
TEST(PsvBaseGridFit, ThePointTheFitHasNoAnswerForIsRefusedByName) {
  const psv_grid::Fluid& fluid = psv_grid::Fluids()[1];
  ASSERT_STREQ(fluid.name, "propane-pentane-heptane");
  const psv_grid::Package pkg(fluid);
  auto method = [](const char* name) {
    for (const psv_grid::Method& m : psv_grid::Methods())
      if (std::string(m.name) == name) return &m;
    return static_cast<const psv_grid::Method*>(nullptr);
  };
  auto point = [&](const char* name) {
    return psv_grid::Point{&fluid, method(name), {Kind::Fraction, 0.99}, 15.0, 0.9};
  };
  const psv_grid::Inlet in = psv_grid::InletOf(pkg, point("Diener"));
  const psv_volume_fit_test::IsentropeShares want =
      psv_volume_fit_test::SharesOfIsentrope(pkg, in.state, 13.5);
  EXPECT_GT(want.share, want.leastShare);
  EXPECT_LT(want.exponent, 0.0);
  char share[64];
  std::snprintf(share, sizeof share, "DV1 / DV2 = %.6g of its rise to P3 by P2 = 14.25 bar", want.share);
  for (const char* name : {"Ideal HEM (Simpson)", "Diener"})
    for (bool trueComponents : {false, true}) {
      SCOPED_TRACE(testing::Message() << name << (trueComponents ? ", true components" : ""));
      const std::string fit =
          std::string(name) == "Diener" ? "H.FDIENER(1).FIT_SPECVOL" : "H.FHEMS(1).FIT_SPECVOL";
      zek::Flowsheet fs;
      const zek::SolveResult r = psv_grid::Solve(fs, point(name), in, {}, trueComponents);
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(psv_grid::FailureClass(r), "refused by " + fit.substr(2));
      for (const std::string& said :
           {"the start found no steady state to meet:\n  " + fit +
                ": the specific volume along the inlet's isentrope",
            std::string("vapour fraction VFE1 = 0.99 at P1 = 15 bar, VFE3 = 1 at P3 = 13.5 bar"),
            std::string(share),
            std::string("only a SIM_BETA below its lower bound 1e-05 meets the three points"),
            std::string("such as the relief block's FLOW_CALC \"Ideal HEM (DIERS)\"")})
        EXPECT_NE(r.message.find(said), std::string::npos) << said << "\nin: " << r.message;
    }
  zek::Flowsheet fs;
  const psv_grid::Point diers = point("Ideal HEM (DIERS)");
  const zek::SolveResult r = psv_grid::Solve(fs, diers, in);
  ASSERT_TRUE(r.ok) << r.message;
  const Expected e = ClosedForm(pkg, diers, in.state);
  ASSERT_TRUE(e.any);
  EXPECT_GE(psv_grid::Value(fs, "FLUXABS") / e.flux, e.lo);
  EXPECT_LE(psv_grid::Value(fs, "FLUXABS") / e.flux, e.hi);
}

std::vector<GridCase> AllMethods(bool trueComponents) {
  std::vector<GridCase> out;
  for (const psv_grid::Method& m : psv_grid::Methods()) out.push_back({&m, trueComponents});
  return out;
}
std::string NameOf(const ::testing::TestParamInfo<GridCase>& info) {
  std::string name;
  for (const char* c = info.param.method->name; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}
INSTANTIATE_TEST_SUITE_P(Methods, PsvBaseGrid, ::testing::ValuesIn(AllMethods(false)), NameOf);
INSTANTIATE_TEST_SUITE_P(TrueComponents, PsvBaseGrid, ::testing::ValuesIn(AllMethods(true)), NameOf);

}  // namespace
