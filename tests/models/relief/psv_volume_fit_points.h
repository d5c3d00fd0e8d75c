// Points of the specific-volume fit off its kinks, shared by its own
// tests and those of the methods that hold it.
#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "tests/models/relief/psv_base_grid.h"
#include "tests/models/relief/relief_test_support.h"

namespace psv_volume_fit_test {

using Values = relief_test::Inputs;
using relief_test::With;

// A point off every kink: P below P_T0 (block 86 takes P), POUT against
// P1 = 5 picks the branch of block 88, the rises above their floors, DERIV
// positive and RESID away from 0.
inline Values FitPoint(double pOut) {
  Values v = {{"P", 5.0},         {"POUT", pOut},     {"P_T0", 5.5},     {"MW", 80.0},
              {"VFACTOR", 0.1},   {"LFACTOR", 0.05},  {"L1FACTOR", 0.03}, {"L2FACTOR", 0.02},
              {"SIM_ALPHA", 0.9}, {"SIM_BETA", 1.1},  {"SIM_ALPHA_X", 0.8}, {"SIM_BETA_X", 1.2},
              {"V_A", 0.05},      {"DV1", 1.0},       {"DV2", 3.0},      {"DERIV", 0.5},
              {"RESID", 0.2},     {"FIN", 2.0},       {"S_INO", -0.1}};
  for (int k = 1; k <= 3; ++k) {
    const std::string s = std::to_string(k);
    const double p = 6.0 - k;  // 5, 4, 3
    v = With(v, {{"P" + s, p},          {"T" + s, 100.0 - 5 * k}, {"V_E" + s, 2.0 + k},
                 {"LFE" + s, 0.6},      {"LF1E" + s, 0.25},       {"LF2E" + s, 0.35},
                 {"VFE" + s, 0.4},      {"RHOVE" + s, 0.2},       {"RHOLE" + s, 10.0},
                 {"RHOL1E" + s, 9.0},   {"RHOL2E" + s, 11.0},     {"BETAE" + s, 0.4},
                 {"FP" + s, 2.1},       {"S_INP" + s, -0.12}});
  }
  return v;
}
// Each point's three-phase flash off its own clipping kinks.
inline Values ThreePhase(Values v) {
  for (const char* k : {"1", "2", "3"}) {
    const std::string f = std::string("ENTR_3P") + k + "(1).";
    v = With(v, {{f + "VF", 0.3}, {f + "VFW", 0.3}, {f + "LF2", 0.3}, {f + "LFW", 0.3}});
  }
  return v;
}

// The vapour phase factor of a pure superheated vapour at t (°C) and p
// (bar) as the package's flash gives it: 1 - P_T0 / p with P_T0 the
// vapour pressure at t, what a holder's inlet hands the fit.
inline double SuperheatedVapourFactor(const char* component, double t, double p) {
  return 1.0 - ferrant::VapourPressure(*ferrant::FindComponent(component), t) / p;
}

// An equimolar benzene-toluene inlet at p (bar) as the package's flash
// gives it: `vf` vapour (0: a liquid a hair above its bubble point), or a
// liquid `subcooling` K below its bubble point.  Its temperature, its
// vapour pressure P_T0 (the bubble pressure at that temperature, by
// bisection; p for a flashing inlet) and the vapour phase factor the flash
// hands a holder, 1 - P_T0 / p (the liquid factor is 0).
struct MixtureInlet {
  double t, pT0, vFactor;
  std::vector<double> z;
};
inline MixtureInlet MixtureInletAt(double p, double vf, double subcooling = 0.0) {
  static const relief_test::PackageInlet mixture({"BENZENE", "TOLUENE"});
  MixtureInlet in{0.0, p, 0.0, {0.5, 0.5}};
  in.t = mixture.temperatureAt(in.z, p, std::max(vf, 1e-12));
  if (!(subcooling > 0.0)) return in;
  in.t -= subcooling;
  double lo = 1e-3, hi = p;
  for (int it = 0; it < 200; ++it) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (mixture.state(in.z, in.t, mid).vf > 0.0 ? lo : hi) = mid;
  }
  in.pT0 = 0.5 * (lo + hi);
  in.vFactor = 1.0 - in.pT0 / p;
  return in;
}

// The fit through the package's own isentrope, apart from any model: the
// inlet's entropy at p carried to the three points of FitPoints by
// bisection in the temperature, their homogeneous molar volumes, and the
// curve through them, SIM_BETA where the third point's residual falls
// through 0 (by bisection), SIM_ALPHA from the second point.
struct IsentropeFit {
  relief_test::FitPressures points;
  double v[3];
  double alpha, beta;
};
inline IsentropeFit FitOfIsentrope(const MixtureInlet& in, double p, double pOut) {
  static const relief_test::PackageInlet mixture({"BENZENE", "TOLUENE"});
  IsentropeFit out;
  out.points = relief_test::FitPoints(p, in.pT0, pOut);
  const double s = mixture.entropy(in.z, in.t, p);
  const double pk[3] = {out.points.p1, out.points.p2, out.points.p3};
  for (int k = 0; k < 3; ++k) {
    double lo = in.t - 150.0, hi = in.t + 1.0;
    for (int it = 0; it < 200; ++it) {
      const double mid = 0.5 * (lo + hi);
      if (mid == lo || mid == hi) break;
      (mixture.entropy(in.z, mid, pk[k]) < s ? lo : hi) = mid;
    }
    const relief_test::PackageInlet::State st = mixture.state(in.z, 0.5 * (lo + hi), pk[k]);
    out.v[k] = st.vf / st.rhov + (1.0 - st.vf) / st.rhol;
  }
  const double r2 = pk[0] / pk[1], r3 = pk[0] / pk[2];
  const double c = (out.v[1] - out.v[0]) / (out.v[2] - out.v[0]);
  auto resid = [&](double b) { return (std::pow(r2, b) - 1.0) - c * (std::pow(r3, b) - 1.0); };
  double lo = 1e-3, hi = 10.0;  // resid > 0 below the root, < 0 above it
  for (int it = 0; it < 200; ++it) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (resid(mid) > 0.0 ? lo : hi) = mid;
  }
  out.beta = 0.5 * (lo + hi);
  out.alpha = (out.v[1] - out.v[0]) / (out.v[0] * (std::pow(r2, out.beta) - 1.0));
  return out;
}

// The fit's three points on the isentrope of a two-phase inlet `in` (P1
// its pressure) into pOut, as the package of any of the grid's fluids
// gives it (psv_grid::Package, bisection on its entropies), apart from any
// model: their homogeneous molar volumes and vapour fractions, the share
// DV1 / DV2 of the rise to P3 the volume has made at P2, the share
// ((P1 / P2)^b - 1) / ((P1 / P3)^b - 1) the curve makes at the fit's least
// exponent b = 1e-5, and the exponent at which the curve's share is the
// points' (it falls with b, from ln(P1 / P2) / ln(P1 / P3) at b = 0: one
// root, by bisection over [-20, 10]).  Below 1e-5 the fit has no answer.
struct IsentropeShares {
  relief_test::FitPressures points;
  double v[3], vf[3];
  double share, leastShare, exponent;
};
inline IsentropeShares SharesOfIsentrope(const psv_grid::Package& pkg, const psv_grid::State& in,
                                         double pOut) {
  IsentropeShares out;
  out.points = relief_test::FitPoints(in.p, in.p, pOut);
  const double pk[3] = {out.points.p1, out.points.p2, out.points.p3};
  for (int k = 0; k < 3; ++k) {
    const psv_grid::State st = pkg.isentrope(in.s, pk[k]);
    out.v[k] = st.vf / st.rhov + (1.0 - st.vf) / st.rhol;
    out.vf[k] = st.vf;
  }
  out.share = (out.v[1] - out.v[0]) / (out.v[2] - out.v[0]);
  const double x = std::log(pk[0] / pk[1]), y = std::log(pk[0] / pk[2]);
  auto curve = [&](double b) { return b == 0.0 ? x / y : std::expm1(b * x) / std::expm1(b * y); };
  out.leastShare = curve(1e-5);
  double lo = -20.0, hi = 10.0;
  for (int it = 0; it < 200; ++it) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (curve(mid) > out.share ? lo : hi) = mid;
  }
  out.exponent = 0.5 * (lo + hi);
  return out;
}

// A three-phase flash alone over `components`, `fixed` fixed and started
// at `starts`: what the relief block's inlet or outlet flash gives.
struct Flash3Alone {
  zek::Flowsheet fs;
  zek::SolveResult result;
  Flash3Alone(const char* components, const Values& fixed, const Values& starts) {
    fs.ComponentList("Default").SetComponents(components);
    if (fs.AddModel("PROPS_FLASH3_ENTR", "M") == nullptr || !fs.Build().ok) return;
    relief_test::FixInputs(fs, fixed);
    for (const auto& [name, value] : starts) fs.SetValue("M." + name, KRValue(value));
    result = zek::SolveSteadyState(fs);
  }
  double operator()(const char* name) { return relief_test::ValueOf(fs, name); }
  // The two liquids as the relief block combines them: their fraction,
  // molar weight and density.
  double lf() { return (*this)("LF1") + (*this)("LF2"); }
  double beta() { return (*this)("LF1") / lf(); }
  double mwl() { return beta() * (*this)("MWL1") + (1 - beta()) * (*this)("MWL2"); }
  double rhol() {
    return relief_test::MixedLiquidDensity(beta(), (*this)("RHOL1"), (*this)("RHOL2"));
  }
};

// The water-benzene-toluene inlet of three phases at 100 C and 2.2 bar (a
// third vapour, a water-rich and an organic liquid, as the three-phase
// flash alone gives them) into eta P: what a method with the fit ties.
inline const char* const kWaterAromatics = "WATER\"BENZENE\"TOLUENE\"";
struct ThreePhaseInlet {
  static constexpr double t = 100.0, p = 2.2;
  const Values z = {{"Z(\"WATER\")", 0.5}, {"Z(\"BENZENE\")", 0.25}, {"Z(\"TOLUENE\")", 0.25}};
  const Values split = {{"VF", 0.3}, {"LF1", 0.3}, {"LF2", 0.4}};
  Flash3Alone in{kWaterAromatics, With(z, {{"T", t}, {"P", p}}), split};
  // The state the package gives at pa on the inlet's isentrope (started at
  // `from`, what the method gives there).
  Flash3Alone throatAt(double pa, const Values& from) {
    return Flash3Alone(kWaterAromatics, With(z, {{"S", in("S")}, {"P", pa}}), from);
  }
  // The inlet's isenthalpic flash at eta P.
  Flash3Alone outletAt(double eta) {
    return Flash3Alone(kWaterAromatics, With(z, {{"H", in("H")}, {"P", eta * p}}),
                       With(split, {{"T", t}}));
  }
  Values inputs(double eta) {
    return With(z, {{"P", p}, {"POUT", eta * p}, {"S_IN", in("S")},
                    {"MW", in("VF") * in("MWV") + in.lf() * in.mwl()},
                    {"VFACTOR", in("VFACTOR")}, {"LFACTOR", 0.0},
                    {"L1FACTOR", in("L1FACTOR")}, {"L2FACTOR", in("L2FACTOR")},
                    {"INTEGRATION_POINTS", 40.0}});
  }
};

}  // namespace psv_volume_fit_test
