// The relief flow methods alone under "Vapor-Liquid-Liquid" given an inlet
// of vapour beside one liquid, as the relief block hands a two-phase inlet
// over: the water-rich liquid with a trace of n-hexane, n-heptane or
// toluene boiling off, a hydrocarbon liquid (n-hexane, n-heptane,
// toluene, propane to n-pentane, methane to n-hexane) with a trace of
// water, and free water condensed from a vapour of light hydrocarbons, of
// n-hexane or of n-heptane, at 1 atm to 40 bar into an exit a third of
// the inlet's pressure (critical) and a few into 0.8 of it
// (sub-critical).  The inlet is the test's own three-phase flash
// (relief_trace::TraceLiquid: NRTL activities, the package's vapour
// pressures, enthalpies, entropies and volumes; one liquid, checked
// stable against a second), the absent liquid handed over as a copy of
// the present one (BETA 1 for the hydrocarbon liquid, 0 for the
// water-rich one) and the phase factors 0 (P_SAT = P).  Each row solves
// from the method's defaults within 30 Newton iterations to the flux of
// the method's published relations evaluated by hand on that flash:
// Leung's two-phase omega and the omega method's saturated flux
// (Schmidt-Westphal), the saturated liquid's omega and the low-subcooling
// critical ratio (Leung-Grolmes), Henry and Fauske's frozen flow with its
// throat on the test's isentrope, the omega method of the two volumes on
// that isentrope (DIERS), the largest homogeneous flux of the volume
// curve through three points of it (Simpson, and Diener's critical
// flow); the volume fit's points against the same isentrope.  The
// Leung-Grolmes method reads the liquid alone, at its saturation pressure
// P, whatever vapour stands beside it: its flux is the saturated liquid's
// (ten times the homogeneous one for the inlets mostly vapour).  The relief
// block given the same inlets by T, P and feed flashes them to the test's
// phases and relieves each through the two-phase methods at the hands'
// fluxes.  Under
// "Vapor-Liquid-FreeWater", which no relief method offers, each is
// refused by a message that names the option and its value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "tests/models/input_list.h"
#include "tests/models/relief/psv_base_grid.h"
#include "tests/models/relief/relief_test_support.h"
#include "tests/models/relief/trace_liquid.h"
#include "tests/support/holder_fluids.h"

namespace {

using input_list::Row;
using input_list::Values;
using input_list::ValueAt;
using relief_trace::TraceLiquid;

std::string Of(const std::string& m, const char* c) { return m + "(\"" + c + "\")"; }

// --- the inlets -----------------------------------------------------------------------------

// Which liquid stands beside the vapour.
enum class Liquid { WaterRich, Hydrocarbon };

struct Case {
  std::string tag;
  std::vector<const char*> names;
  std::vector<double> z;
  double p, vf;  // bar, the vapour's share of the moles
  Liquid liquid;
  double eta = 1.0 / 3.0;  // the exit's share of the inlet's pressure
  TraceLiquid flash() const { return {names, z, true}; }
  double exit() const { return eta * p; }
  std::size_t water() const {
    std::size_t i = 0;
    while (std::string(names[i]) != "WATER") ++i;
    return i;
  }
};

std::vector<Case> Cases() {
  const std::vector<const char*> light = {"METHANE", "ETHANE", "PROPANE", "N-BUTANE", "WATER"};
  const std::vector<double> lightZ = {0.4, 0.24, 0.12, 0.04, 0.2};
  return {
      // The water-rich liquid, a hydrocarbon trace boiled off into the vapour.
      {"n_hexane_1em3_in_water_1atm_vf_0_3", {"WATER", "N-HEXANE"}, {0.999, 1e-3}, 1.01325, 0.3, Liquid::WaterRich},
      {"n_heptane_1em3_in_water_5bar_vf_0_3", {"WATER", "N-HEPTANE"}, {0.999, 1e-3}, 5.0, 0.3, Liquid::WaterRich},
      {"toluene_1em3_in_water_10bar_vf_0_1", {"WATER", "TOLUENE"}, {0.999, 1e-3}, 10.0, 0.1, Liquid::WaterRich},
      // A hydrocarbon liquid, a water trace boiled off into the vapour.
      {"water_1em3_in_n_hexane_1atm_vf_0_3", {"N-HEXANE", "WATER"}, {0.999, 1e-3}, 1.01325, 0.3, Liquid::Hydrocarbon},
      {"water_1em3_in_n_heptane_5bar_vf_0_3", {"N-HEPTANE", "WATER"}, {0.999, 1e-3}, 5.0, 0.3, Liquid::Hydrocarbon},
      {"water_1em3_in_toluene_3bar_vf_0_5", {"TOLUENE", "WATER"}, {0.999, 1e-3}, 3.0, 0.5, Liquid::Hydrocarbon},
      {"water_1em3_in_c3_c4_c5_20bar_vf_0_2",
       {"PROPANE", "N-BUTANE", "N-PENTANE", "WATER"},
       {0.2997, 0.3996, 0.2997, 1e-3},
       20.0,
       0.2,
       Liquid::Hydrocarbon},
      {"water_1em3_in_c1_to_c6_40bar_vf_0_1",
       {"METHANE", "ETHANE", "PROPANE", "N-BUTANE", "N-PENTANE", "N-HEXANE", "WATER"},
       {0.02997, 0.06993, 0.24975, 0.24975, 0.24975, 0.14985, 1e-3},
       40.0,
       0.1,
       Liquid::Hydrocarbon},
      // Free water beside a vapour of the hydrocarbons.
      {"c1_to_c4_water_0_2_20bar_vf_0_85", light, lightZ, 20.0, 0.85, Liquid::WaterRich},
      {"c1_to_c4_water_0_2_40bar_vf_0_85", light, lightZ, 40.0, 0.85, Liquid::WaterRich},
      {"n_hexane_0_3_water_0_7_3bar_vf_0_5", {"WATER", "N-HEXANE"}, {0.7, 0.3}, 3.0, 0.5, Liquid::WaterRich},
      {"n_heptane_0_2_water_0_8_1atm_vf_0_4", {"WATER", "N-HEPTANE"}, {0.8, 0.2}, 1.01325, 0.4, Liquid::WaterRich},
      // Into an exit at 0.8 of the inlet's pressure: sub-critical flow.
      {"water_1em3_in_toluene_3bar_vf_0_5_into_2_4bar", {"TOLUENE", "WATER"}, {0.999, 1e-3}, 3.0, 0.5,
       Liquid::Hydrocarbon, 0.8},
      {"n_hexane_1em3_in_water_5bar_vf_0_3_into_4bar", {"WATER", "N-HEXANE"}, {0.999, 1e-3}, 5.0, 0.3,
       Liquid::WaterRich, 0.8},
      {"c1_to_c4_water_0_2_20bar_vf_0_85_into_16bar", light, lightZ, 20.0, 0.85, Liquid::WaterRich, 0.8},
  };
}

// The inlet as a holder hands it over: the flash's phases and what the
// package gives of them at the inlet's T and P.
struct Inlet {
  TraceLiquid::State st;
  double mw, mwl, mwv, rhol, rhov, hl, hv, sl, sv, cp;
  double x0() const { return st.vf * mwv / mw; }
  double vl() const { return 1.0 / (rhol * mwl); }
  double vv() const { return 1.0 / (rhov * mwv); }
  // The vapour's share of the volume.
  double e0() const { return x0() * vv() / (x0() * vv() + (1.0 - x0()) * vl()); }
};
Inlet InletOf(const Case& c) {
  const TraceLiquid w = c.flash();
  const ferrant::PropertyPackage& pkg = w.package();
  Inlet in;
  in.st = w.withVapour(c.vf, c.p);
  const double t = in.st.t;
  in.mw = pkg.MolarWeight(c.z).v;
  in.mwl = pkg.MolarWeight(in.st.x).v;
  in.mwv = pkg.MolarWeight(in.st.y).v;
  in.rhol = pkg.LiquidMolarDensity(t, in.st.x).v;
  in.rhov = pkg.VapourMolarDensity(t, c.p, in.st.y).v;
  in.hl = pkg.LiquidEnthalpy(t, in.st.x).v;
  in.hv = pkg.VapourEnthalpy(t, in.st.y).v;
  in.sl = w.liquidEntropy(t, in.st.x);
  in.sv = pkg.VapourEntropy(t, c.p, in.st.y).v;
  in.cp = 1e3 * pkg.LiquidCp(t, in.st.x).v / in.mwl;  // J/(kg K)
  return in;
}

// The flash's premise at the inlet and along its isentrope down to the
// exit: vapour beside one liquid, no second liquid formed.
TEST(ReliefVapourBesideOneLiquid, TheTestsOwnFlashHoldsVapourBesideOneLiquid) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.tag);
    const TraceLiquid w = c.flash();
    const Inlet in = InletOf(c);
    EXPECT_NEAR(in.st.vf, c.vf, 1e-9);
    EXPECT_TRUE(w.oneLiquid(in.st)) << "a second liquid at the inlet";
    const double water = in.st.x[c.water()];
    EXPECT_EQ(water > 0.5, c.liquid == Liquid::WaterRich) << "the liquid's water " << water;
    for (double p : {0.7 * c.p, 0.5 * c.p, c.exit()}) {
      const TraceLiquid::State s = w.isentrope(in.st.s, p);
      EXPECT_GT(s.vf, 0.0) << p;
      EXPECT_LT(s.vf, 1.0) << p;
      EXPECT_TRUE(w.oneLiquid(s)) << "a second liquid on the isentrope at " << p << " bar";
    }
  }
}

// --- the hands ------------------------------------------------------------------------------

// The volume curve through the fit's three points on the test's isentrope
// (the first the inlet's, P_SAT = P) and its largest homogeneous flux
// down to the exit.
struct Fit {
  relief_test::FitPressures at;
  double v[3];  // m3/kg
  relief_test::FittedCurve curve;
  double flux;
};
Fit FitOf(const Case& c, const Inlet& in) {
  const TraceLiquid w = c.flash();
  Fit f;
  f.at = relief_test::FitPoints(c.p, c.p, c.exit());
  const double pk[3] = {f.at.p1, f.at.p2, f.at.p3};
  for (int k = 0; k < 3; ++k) f.v[k] = w.isentrope(in.st.s, pk[k]).massVolume;
  f.curve = relief_test::CurveThrough(f.at, f.v);
  f.flux = relief_test::HemMaximum(c.p, f.at.p1, f.v[0], f.curve.alpha, f.curve.beta, c.exit()).flux;
  return f;
}

struct Hand {
  double flux, rel;
  const char* what;
};

// Henry and Fauske's frozen flow in the method's own form: the vapour
// expands as an ideal gas of the inlet's exponent K = cp / cv, the liquid
// unflashed, while the throat's quality XA and liquid volume are the
// test's isentrope's at the throat; the polytropic exponent N of XA and
// the liquid's heat capacity, the flow function PSI = 1 / N - CP_V MWV (1
// / N - 1 / K) / DS0 of the entropy difference DS0 = MWV SV0 - MWL SL0;
// the critical ratio the root of
//   eta^((K - 1) / K) (1 / (2 PSI EA^2) + K / (K - 1)) = (1 - E0) / (E0 + EPS) (1 - eta) + K / (K - 1),
// EA the throat's vapour volume fraction of the inlet's quality; the
// critical flux GC^2 = PA / (X0 (V_VA / N - (V_VA - V_LA) (1 / N - PSI)))
// and the sub-critical one down to the exit
//   G2^2 = 2 P / V2^2 ((1 - X0) V_L0 (1 - eta) + X0 V_V0 K / (K - 1) (1 - eta^((K - 1) / K))),
// V2 = (1 - X0) V_L0 + X0 V_V0 eta^(-1 / K); critical while the exit
// ratio lies at or below the critical one.
Hand FrozenFlow(const Case& c, const Inlet& in) {
  const TraceLiquid w = c.flash();
  const ferrant::PropertyPackage& pkg = w.package();
  const double t = in.st.t, p = c.p;
  const double cpv = pkg.VapourCp(t, in.st.y).v, k = cpv / pkg.VapourCv(t, in.st.y).v;
  const double cpl = pkg.LiquidCp(t, in.st.x).v / in.mwl;
  const double x0 = in.x0(), e0 = in.e0(), eps = 1e-5, ke = k / (k - 1.0);
  const double ds0 = in.mwv * in.sv - in.mwl * in.sl;
  struct Throat {
    double n, psi, vva, vla;
  };
  auto throat = [&](double eta) {
    const TraceLiquid::State a = w.isentrope(in.st.s, eta * p);
    const double xa = a.vf * pkg.MolarWeight(a.y).v / in.mw;
    const double liquid = (1.0 - xa) * cpl / (cpv * in.mwv);
    Throat th;
    th.n = (liquid + xa) / (liquid + xa / k);
    th.psi = 1.0 / th.n - cpv * in.mwv * (1.0 / th.n - 1.0 / k) * (eps + ds0) / (eps + ds0 * ds0);
    th.vva = 1.0 / (pkg.VapourMolarDensity(a.t, eta * p, a.y).v * pkg.MolarWeight(a.y).v);
    th.vla = 1.0 / (pkg.LiquidMolarDensity(a.t, a.x).v * pkg.MolarWeight(a.x).v);
    return th;
  };
  auto critical = [&](double eta) {
    const Throat th = throat(eta);
    const double va = in.vv() * std::pow(eta, -1.0 / k), ea = x0 * va / (x0 * va + (1.0 - x0) * th.vla);
    return std::pow(eta, 1.0 / ke) * (1.0 / std::max(2.0 * th.psi * ea * ea, 1e-7) + ke) -
           ((1.0 - e0) / (e0 + eps) * (1.0 - eta) + ke);
  };
  // The relation's two sides cross once, the left rising through the
  // right.
  double lo = 1e-4, hi = 1.0 - 1e-12;
  for (int i = 0; i < 60; ++i) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (critical(mid) < 0.0 ? lo : hi) = mid;
  }
  const double etaCrit = 0.5 * (lo + hi), etaA = c.exit() / c.p;
  if (etaA <= etaCrit) {
    const Throat th = throat(etaCrit);
    const double gc2 = 1e5 * etaCrit * p / (x0 * (th.vva / th.n - (th.vva - th.vla) * (1.0 / th.n - th.psi)));
    return {std::sqrt(gc2), 1e-6, "the frozen flow's critical flux"};
  }
  const double v2 = (1.0 - x0) * in.vl() + x0 * in.vv() * std::pow(etaA, -1.0 / k);
  const double g2 = 1e5 * 2.0 * p / (v2 * v2) *
                    ((1.0 - x0) * in.vl() * (1.0 - etaA) + x0 * in.vv() * ke * (1.0 - std::pow(etaA, 1.0 / ke)));
  return {std::sqrt(g2), 1e-6, "the frozen flow's sub-critical flux"};
}
Hand HandOf(const std::string& type, const Case& c, const Inlet& in) {
  const double p = c.p * 1e5, eta = c.exit() / c.p, tK = in.st.t + 273.15;
  const double dh = 1e9 * (in.hv / in.mwv - in.hl / in.mwl);
  if (type == "PSV_SW") {
    const double omega = relief_test::TwoPhaseOmega(in.x0(), in.vl(), in.vv(), in.cp, tK, p, dh);
    const double v0 = in.x0() * in.vv() + (1.0 - in.x0()) * in.vl();
    return {psv_grid::OmegaFlux(omega, p, v0, eta), 1e-6, "Leung's two-phase omega, saturated"};
  }
  if (type == "PSV_SUBCOOLED") {
    // The liquid at its saturation pressure: the low-subcooling region.
    const double omega = relief_test::SubcooledOmega(in.cp, tK, p, in.vl(), in.vv(), dh);
    const double etaC = relief_test::LowSubcoolingCriticalRatio(omega, 1.0), rho = 1.0 / in.vl();
    if (eta <= etaC) return {etaC * std::sqrt(p * rho / omega), 1e-6, "the saturated liquid's critical flux"};
    return {relief_test::SubcooledOmegaFlux(omega, 1.0, eta, p, rho), 1e-6, "the saturated liquid's flux"};
  }
  if (type == "PSV_HFF") return FrozenFlow(c, in);
  if (type == "PSV_HEMD") {
    const double v7 = c.flash().isentrope(in.st.s, 0.7 * c.p).massVolume;
    const double omega = std::max(1e-5, psv_grid::TwoPointOmega(in.st.massVolume, v7, 0.7));
    // EPS = 1e-5 beside 1 - ETA_A in the flux's denominator.
    return {psv_grid::OmegaFlux(omega, p, in.st.massVolume, eta), 1e-6 + 1e-5 / (1.0 - eta),
            "the omega method on the test's isentrope"};
  }
  // The Simpson HEM, and Diener's critical flow (the exit below 2/3 of the
  // inlet, which flashes from its own pressure on).  The fit's points
  // reach down to the exit where it lies above half the inlet's pressure,
  // and the largest flux is then the exit's own (sub-critical).
  return {FitOf(c, in).flux, 1e-6, "the fitted volume's largest flux down to the exit"};
}

// --- the rows -------------------------------------------------------------------------------

const char* const kTypes[] = {"PSV_SUBCOOLED", "PSV_SW", "PSV_HFF", "PSV_HEMD", "PSV_HEMS", "PSV_SPECVOLC",
                              "PSV_DIENER"};

// The method's list, as the block ties it under two liquids.
Row MethodRow(const std::string& type, const Case& c, const char* phases = "Vapor-Liquid-Liquid") {
  const Inlet in = InletOf(c);
  const TraceLiquid w = c.flash();
  const double beta = c.liquid == Liquid::Hydrocarbon ? 1.0 : 0.0;
  Values v = {{"P", c.p}};
  auto give = [&](const char* member, const std::vector<double>& x) {
    for (std::size_t i = 0; i < x.size(); ++i) v.push_back({Of(member, c.names[i]), x[i]});
  };
  auto liquids = [&] {
    give("X1", in.st.x);
    give("X2", in.st.x);
    v.push_back({"BETA", beta});
  };
  const Values factors = {{"VFACTOR", 0.0}, {"L1FACTOR", 0.0}, {"L2FACTOR", 0.0}};
  auto phasesGiven = [&] {
    if (type != "PSV_HEMD") v.push_back({"T", in.st.t});
    v.insert(v.end(), {{"MWL", in.mwl}, {"RHOL", in.rhol}, {"MWV", in.mwv}, {"RHOV", in.rhov}});
  };
  if (type == "PSV_SUBCOOLED" || type == "PSV_SW") {
    phasesGiven();
    v.insert(v.end(), {{"HL", in.hl}, {"HV", in.hv}});
    v.insert(v.end(), factors.begin(), factors.end());
    liquids();
    if (type == "PSV_SUBCOOLED") {
      v.push_back({"ETA", c.exit() / c.p});
    } else {
      v.insert(v.end(), {{"E0", in.e0()}, {"ETA_A", c.exit() / c.p}});
      give("Y", in.st.y);
    }
  } else if (type == "PSV_SPECVOLC" || type == "PSV_HEMS" || type == "PSV_DIENER") {
    v.insert(v.end(), {{"POUT", c.exit()}, {"S_IN", in.st.s}, {"MW", in.mw}});
    v.insert(v.end(), factors.begin(), factors.end());
    give("Z", c.z);
    if (type == "PSV_HEMS") v.push_back({"INTEGRATION_POINTS", 40.0});
    if (type == "PSV_DIENER") {
      // The exit's flash on the inlet's isenthalp (read where the flow
      // is sub-critical).
      const TraceLiquid::State out = w.isenthalp(in.st.h, c.exit());
      const ferrant::PropertyPackage& pkg = w.package();
      v.insert(v.end(), {{"VFO", out.vf},
                         {"RHOVO", pkg.VapourMolarDensity(out.t, c.exit(), out.y).v},
                         {"RHOLO", pkg.LiquidMolarDensity(out.t, out.x).v},
                         {"MWVO", pkg.MolarWeight(out.y).v},
                         {"MWLO", pkg.MolarWeight(out.x).v},
                         {"A0", 1e-3},
                         {"C_DIENER", 3.858e-10},
                         {"KV", 40.0},
                         {"INTEGRATION_POINTS", 40.0}});
    }
  } else {  // PSV_HFF, PSV_HEMD
    phasesGiven();
    v.insert(v.end(), {{"S_IN", in.st.s}, {"VF", in.st.vf}, {"ETA_A", c.exit() / c.p}});
    give("Z", c.z);
    if (type == "PSV_HEMD") {
      v.insert(v.end(), {{"LF", 1.0 - in.st.vf}, {"HEM_ETA", 0.7}});
    } else {
      v.insert(v.end(), {{"SV0", in.sv}, {"SL10", in.sl}, {"SL20", in.sl}, {"MW", in.mw}});
      give("Y", in.st.y);
      liquids();
    }
  }
  std::string components;
  for (const char* n : c.names) components += std::string(n) + "\"";
  std::string name = type;
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  Row row{.name = name + "_" + c.tag,
          .type = nullptr,
          .components = components,
          .options = {{"VALIDPHASES", KRValue(phases)}},
          .fixes = v,
          .balanced = false};
  for (const char* t : kTypes)
    if (type == t) row.type = t;
  row = input_list::WithinIterations(row);
  row.answer = [type, c, in](zek::Flowsheet& fs) {
    if (type == "PSV_SPECVOLC") {
      const Fit f = FitOf(c, in);
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(ValueAt(fs, "V_E" + std::to_string(k + 1)), f.v[k] * in.mw, 1e-7 * f.v[k] * in.mw)
            << "the isentrope's volume at point " << k + 1;
      EXPECT_NEAR(ValueAt(fs, "SIM_BETA"), f.curve.beta, 1e-4) << "the curve through the three points";
      return;
    }
    if (type == "PSV_HFF") {
      // The frozen flow's throat lies on the test's isentrope.
      const TraceLiquid::State throat = c.flash().isentrope(in.st.s, ValueAt(fs, "PA"));
      EXPECT_NEAR(ValueAt(fs, "TA"), throat.t, 1e-5) << "the isentrope at the throat's " << ValueAt(fs, "PA");
      EXPECT_NEAR(ValueAt(fs, "VFA"), throat.vf, 1e-6) << "the throat's vapour";
    }
    const Hand hand = HandOf(type, c, in);
    EXPECT_NEAR(ValueAt(fs, "FLUX"), hand.flux, hand.rel * hand.flux) << hand.what;
  };
  return row;
}

struct Param {
  const char* type;
  Case c;
};
void PrintTo(const Param& p, std::ostream* os) { *os << p.type << " " << p.c.tag; }
std::vector<Param> Params() {
  std::vector<Param> out;
  // Diener's flow below its critical throat recovers through the valve's
  // form resistance along the slip integration, which has no closed form
  // for a two-phase inlet: the method's rows stay with the critical exits.
  for (const Case& c : Cases())
    for (const char* t : kTypes)
      if (std::string(t) != "PSV_DIENER" || c.eta < 2.0 / 3.0) out.push_back({t, c});
  return out;
}
std::string NameOf(const ::testing::TestParamInfo<Param>& info) {
  return MethodRow(info.param.type, info.param.c).name;
}

class ReliefMethodsAloneVapourBesideOneLiquid : public ::testing::TestWithParam<Param> {};
TEST_P(ReliefMethodsAloneVapourBesideOneLiquid, SolveFromTheDefaultsToTheMethodsFlux) {
  input_list::ExpectListIsWhatTheModelNeeds(MethodRow(GetParam().type, GetParam().c));
}
INSTANTIATE_TEST_SUITE_P(Methods, ReliefMethodsAloneVapourBesideOneLiquid, ::testing::ValuesIn(Params()), NameOf);

// --- the block ----------------------------------------------------------------------------

// The relief block of 100 kmol/h given the inlet's T, P and feed and the
// exit's pressure under "Vapor-Liquid-Liquid": its inlet flash is the
// test's (T, the vapour's share, the one liquid's water), and each
// two-phase method's flux the hand of the method alone above, the block's
// stagnation pressure the inlet's.
struct BlockMethod {
  const char* name;  // FLOW_CALC
  const char* tag;
  const char* type;  // the method alone
};
const BlockMethod kBlockMethods[] = {{"Ideal HEM (DIERS)", "hem_diers", "PSV_HEMD"},
                                     {"Ideal HEM (Simpson)", "hem_simpson", "PSV_HEMS"},
                                     {"Henry-Fauske Frozen", "henry_fauske", "PSV_HFF"},
                                     {"Schmidt-Westphal", "schmidt_westphal", "PSV_SW"},
                                     {"Diener", "diener", "PSV_DIENER"},
                                     {"Leung-Grolmes", "leung_grolmes", "PSV_SUBCOOLED"}};
Row BlockRow(const BlockMethod& m, const Case& c) {
  const Inlet in = InletOf(c);
  Values fixes = {{"IN_F.F", 100.0}, {"IN_F.P", c.p}, {"IN_F.AV", 1.0}, {"OUT_P.P", c.exit()}, {"T", in.st.t}};
  for (std::size_t i = 0; i < c.z.size(); ++i) fixes.push_back({Of("IN_F.Z", c.names[i]), c.z[i]});
  if (std::string(m.type) == "PSV_DIENER")
    fixes.insert(fixes.end(), {{"AREA_RATIO", 0.3}, {"A0", 1e-3}, {"KV_DIENER", 40.0}});
  fixes.insert(fixes.end(), {{"D0", 0.125}, {"DI", 0.125}, {"D_O", 0.125}});
  std::string components;
  for (const char* n : c.names) components += std::string(n) + "\"";
  Row row{.name = std::string("block_") + m.tag + "_" + c.tag,
          .type = "PSV_BASE",
          .components = components,
          .options = {{"FLOW_CALC", KRValue(m.name)}, {"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
          .fixes = fixes};
  const std::string type = m.type;
  row.answer = [type, c, in](zek::Flowsheet& fs) {
    EXPECT_NEAR(ValueAt(fs, "VF"), in.st.vf, 1e-6) << "the inlet's vapour";
    // The one liquid the block's flash holds: liquid 2 where it is the
    // water-rich one, else liquid 1.
    const bool wet = c.liquid == Liquid::WaterRich;
    EXPECT_NEAR(ValueAt(fs, wet ? "LF2" : "LF1"), 1.0 - in.st.vf, 1e-6) << "the one liquid's share";
    EXPECT_NEAR(ValueAt(fs, Of(wet ? "X2" : "X1", "WATER")), in.st.x[c.water()], 1e-6) << "its water";
    const Hand hand = HandOf(type, c, in);
    EXPECT_NEAR(ValueAt(fs, "FLUXABS"), hand.flux, hand.rel * hand.flux) << hand.what;
  };
  return row;
}
std::vector<Row> BlockRows() {
  std::vector<Row> rows;
  for (const Case& c : Cases())
    for (const BlockMethod& m : kBlockMethods)
      if (std::string(m.type) != "PSV_DIENER" || c.eta < 2.0 / 3.0) rows.push_back(BlockRow(m, c));
  return rows;
}
class ReliefVapourBesideOneLiquidBlock : public ::testing::TestWithParam<Row> {};
TEST_P(ReliefVapourBesideOneLiquidBlock, SolvesFromTheDefaultsToTheMethodsFlux) {
  holder_fluids::ExpectSolvesFromItsDefaults(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Block, ReliefVapourBesideOneLiquidBlock, ::testing::ValuesIn(BlockRows()),
                         input_list::NameOf);

// --- free water ------------------------------------------------------------------------------

// No relief method, nor the block, offers "Vapor-Liquid-FreeWater": the
// option is refused where it is set, naming the option, the value and the
// values it takes, whichever liquid stands beside the vapour.
TEST(ReliefMethodsAloneUnderFreeWater, TheValidPhasesAreRefusedByName) {
  for (const Case& c : Cases()) {
    for (const char* t : {"PSV_BASE", "PSV_SUBCOOLED", "PSV_SW", "PSV_HFF", "PSV_HEMD", "PSV_HEMS", "PSV_SPECVOLC",
                          "PSV_DIENER"}) {
      SCOPED_TRACE(std::string(t) + " " + c.tag);
      Row r = MethodRow(std::string(t) == "PSV_BASE" ? "PSV_HFF" : t, c, "Vapor-Liquid-FreeWater");
      r.type = t;
      const input_list::Sheet s(r);
      EXPECT_FALSE(s.ok);
      for (const char* said : {"\"M.VALIDPHASES\" cannot take the value Vapor-Liquid-FreeWater",
                               "(valid: Liquid-Only, Vapor-Liquid, Vapor-Liquid-Liquid, Vapor-Only)"})
        EXPECT_NE(s.error.find(said), std::string::npos) << said << " in: " << s.error;
    }
  }
}

}  // namespace
