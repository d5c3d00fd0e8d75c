// The relief family from its defaults on the fluids of each regime it is
// meant for: the relief block with every flow method over gases (hydrogen
// rich at 40 and 100 bar, light hydrocarbon vapour at 20 and 40 bar and
// with a hundredth of water at 20, steam, ammonia, carbon dioxide),
// flashing and two-phase inlets (light hydrocarbon liquids at 20 and 40
// bar, methanol and water, liquid ammonia, water at its boiling point, a
// liquid 0.5 K below its bubble point) and subcooled liquids, at 1e-3 to
// 1e5 kmol/h with the valve scaled to the flow; each flow method and the
// volume fit alone, given what a holder ties as the package gives it, on
// the same fluids; the fire load over vessels of a few litres to a large
// tank.  Each row: the README's list given and nothing else, solved by
// the host's Newton within 30 iterations, its moles closing, and values
// by hand: the ideal-gas nozzle's critical (choked) mass flux, the incompressible
// orifice law, the omega method on the package's isentrope, the inlet's
// vapour share by Raoult's law on the package's vapour pressures (a pure
// fluid's boiling point), the outlet on the package's isenthalp, the
// throats and the fit's points on its isentrope, the fire load's closed
// form.  A relief asked to pass a flow against the pressures is refused
// by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "tests/models/regimes.h"
#include "tests/models/relief/psv_base_grid.h"
#include "tests/models/relief/relief_test_support.h"
#include "tests/models/relief/trace_liquid.h"
#include "tests/support/holder_fluids.h"

namespace {

using holder_fluids::Fluid;
using holder_fluids::Of;
using input_list::Options;
using input_list::Row;
using input_list::Values;
using input_list::ValueAt;

constexpr double kR = 0.0831446261815324;  // bar m3/(kmol K)

// --- the fluids ---------------------------------------------------------------------------

Fluid Gas(const std::string& name, std::vector<const char*> names, std::vector<double> z, double p) {
  return {name, std::move(names), std::move(z), p, 1.0};
}
const Fluid kHydrogenHexane = Gas("hydrogen_methane_hexane_40bar", {"HYDROGEN", "METHANE", "N-HEXANE"},
                                  {0.75, 0.2, 0.05}, 40.0);
const Fluid kHydrogenPropane = Gas("hydrogen_methane_propane_100bar", {"HYDROGEN", "METHANE", "PROPANE"},
                                   {0.8, 0.15, 0.05}, 100.0);
const Fluid kLightVapour20 = Gas("c1_to_c4_20bar", {"METHANE", "ETHANE", "PROPANE", "N-BUTANE"},
                                 {0.5, 0.3, 0.15, 0.05}, 20.0);
const Fluid kLightVapour40 = Gas("c1_to_c4_40bar", {"METHANE", "ETHANE", "PROPANE", "N-BUTANE"},
                                 {0.5, 0.3, 0.15, 0.05}, 40.0);
// The light vapour with a hundredth of water.
const Fluid kLightVapourWater20 = Gas("c1_to_c4_water_20bar", {"METHANE", "ETHANE", "PROPANE", "N-BUTANE", "WATER"},
                                      {0.495, 0.297, 0.1485, 0.0495, 0.01}, 20.0);
const Fluid kSteam = Gas("steam_10bar", {"WATER"}, {1.0}, 10.0);
const Fluid kAmmoniaGas = Gas("ammonia_20bar", {"AMMONIA"}, {1.0}, 20.0);
const Fluid kCarbonDioxide = Gas("co2_30bar", {"CARBON-DIOXIDE"}, {1.0}, 30.0);

const Fluid kC3C5 = {"c3_c4_c5_20bar", {"PROPANE", "N-BUTANE", "N-PENTANE"}, {0.3, 0.4, 0.3}, 20.0, 0.0};
const Fluid kC1C6 = {"c1_to_c6_40bar",
                     {"METHANE", "ETHANE", "PROPANE", "N-BUTANE", "N-PENTANE", "N-HEXANE"},
                     {0.03, 0.07, 0.25, 0.25, 0.25, 0.15},
                     40.0,
                     0.0};
const Fluid kMethanolWater = {"methanol_water_3bar", {"METHANOL", "WATER"}, {0.5, 0.5}, 3.0, 0.0};
const Fluid kMethanolWaterVacuum = {"methanol_water_0_3bar", {"METHANOL", "WATER"}, {0.5, 0.5}, 0.3, 0.0};
const Fluid kAmmonia = {"ammonia_20bar", {"AMMONIA"}, {1.0}, 20.0, 0.0};
const Fluid kWater = {"water_10bar", {"WATER"}, {1.0}, 10.0, 0.0};

double BoilingPoint(const Fluid& f, double p) { return holder_fluids::Bubble(f, p); }
// The fluid as the relief grid's package takes it (its bubble and dew
// points, isentropes and isenthalps).
psv_grid::Fluid GridFluid(const Fluid& f) { return {f.name.c_str(), nullptr, f.names, f.z}; }
double MolarWeight(const Fluid& f) { return f.package().MolarWeight(f.z).v; }

// --- the inlet and the valve ----------------------------------------------------------------

// What the user gives of the inlet's state: its temperature, or a pure
// fluid's vapour fraction at its boiling point.
struct Inlet {
  double t = 0.0;
  double vf = -1.0;  // given where not negative (a pure fluid)
  bool byFraction() const { return vf >= 0.0; }
};
// A gas `superheat` K above its dew point at the fluid's pressure.
Inlet Superheated(const Fluid& f, double superheat) { return {holder_fluids::Dew(f, f.p) + superheat}; }
// A liquid `below` K below its bubble point.
Inlet Subcooled(const Fluid& f, double below) { return {BoilingPoint(f, f.p) - below}; }
// A mixture at the temperature where Raoult's split is `share` vapour; a
// pure fluid at its boiling point by its vapour fraction.
Inlet Flashing(const Fluid& f, double share) {
  if (f.pure()) return {BoilingPoint(f, f.p), share};
  if (share == 0.0) return {BoilingPoint(f, f.p)};
  return {holder_fluids::TwoPhase(f, f.p, share).t};
}

using relief_trace::ScaledTo;
using relief_trace::Valve;

constexpr double kAreaRatio = 0.3;

// The method's name as FLOW_CALC spells it, and what it reads.
struct Method {
  const char* name;
  const char* tag;
  bool areaRatio;
};
constexpr Method kCompressible{"Compressible Fluid", "compressible", true};
constexpr Method kIncompressible{"Incompressible Fluid", "incompressible", true};
constexpr Method kDiers{"Ideal HEM (DIERS)", "hem_diers", false};
constexpr Method kSimpson{"Ideal HEM (Simpson)", "hem_simpson", false};
constexpr Method kFrozen{"Henry-Fauske Frozen", "henry_fauske", false};
constexpr Method kSchmidt{"Schmidt-Westphal", "schmidt_westphal", false};
constexpr Method kDiener{"Diener", "diener", true};
constexpr Method kLeung{"Leung-Grolmes", "leung_grolmes", false};

// --- the hand values ------------------------------------------------------------------------

// The ideal gas's isentropic exponent at T by the package's heat
// capacities.
double Exponent(const Fluid& f, double t) {
  const ferrant::PropertyPackage pkg = f.package();
  return pkg.VapourCp(t, f.z).v / pkg.VapourCv(t, f.z).v;
}
// The ideal-gas nozzle from p0 (bar) and t (C) into the exit ratio
// etaA, kg/(m2 s): choked below the critical ratio (2 / (k + 1))^(k / (k -
// 1)), G = sqrt(k p0 rho0 (2 / (k + 1))^((k + 1) / (k - 1))), else
// sqrt(2 k / (k - 1) p0 rho0 (eta^(2/k) - eta^((k+1)/k))); the approach
// factor 1 / (1 - beta2) with it, rho0 = p0 MW / (R T).
struct Nozzle {
  double flux;
  bool critical;
};
Nozzle IdealGasNozzle(const Fluid& f, double t, double p0, double etaA, double beta) {
  const double k = Exponent(f, t), rho = p0 * MolarWeight(f) / (kR * (t + 273.15)), pa = p0 * 1e5;
  const double etaC = std::pow(2.0 / (k + 1.0), k / (k - 1.0));
  const double approach = 1.0 - beta * beta;
  if (etaA <= etaC)
    return {std::sqrt(k * pa * rho * std::pow(2.0 / (k + 1.0), (k + 1.0) / (k - 1.0)) / approach), true};
  return {std::sqrt(2.0 * k / (k - 1.0) * pa * rho * (std::pow(etaA, 2.0 / k) - std::pow(etaA, (k + 1.0) / k)) /
                    approach),
          false};
}
// The incompressible orifice, G = sqrt(2 rho dP / (1 - beta2)), the liquid's
// mass density the package's at T.
double Orifice(const Fluid& f, double t, double drop, double beta) {
  const double rho = f.package().LiquidMassDensity(t, f.z).v;
  return std::sqrt(2.0 * rho * drop * 1e5 / (1.0 - beta * beta));
}

using relief_trace::DienerLiquid;

// The flashing and two-phase inlets: a tenth of light hydrocarbons at 20
// bar vapour, a bubbling liquid of six at 40 bar, methanol and water at 3
// and at 0.3 bar a fifth vapour, ammonia and water boiling, a liquid 0.5 K
// below its bubble point; and liquids 20 K below theirs.
struct InletCase {
  std::string name;
  Fluid fluid;
  Inlet inlet;
};
std::vector<InletCase> FlashingInlets() {
  return {{"c3_c4_c5_20bar_tenth_vapour", kC3C5, Flashing(kC3C5, 0.1)},
          {"c1_to_c6_40bar_bubble", kC1C6, Flashing(kC1C6, 0.0)},
          {"methanol_water_3bar_fifth_vapour", kMethanolWater, Flashing(kMethanolWater, 0.2)},
          {"methanol_water_0_3bar_fifth_vapour", kMethanolWaterVacuum, Flashing(kMethanolWaterVacuum, 0.2)},
          {"ammonia_20bar_boiling", kAmmonia, Flashing(kAmmonia, 0.0)},
          {"water_10bar_boiling", kWater, Flashing(kWater, 0.0)},
          {"c3_c4_c5_20bar_half_kelvin_below_bubble", kC3C5, Subcooled(kC3C5, 0.5)}};
}
std::vector<InletCase> SubcooledInlets() {
  std::vector<InletCase> out;
  for (const Fluid& f : {kC3C5, kC1C6, kMethanolWater, kAmmonia, kWater})
    out.push_back({f.name + "_subcooled", f, Subcooled(f, 20.0)});
  return out;
}

// The inlet as the package gives it, with what a holder's inlet flash
// hands a method: the phases (a subcooled liquid's vapour the one that
// would first form, at its bubble pressure), their enthalpies and
// entropies, and the vapour pressure P_T0 with its phase factor 1 - P_T0 /
// P (P_T0 the bubble pressure of a liquid, P in the two phases).
struct TiedInlet {
  psv_grid::State st;
  double pT0, hv, hl, sv, sl;
  double vFactor() const { return 1.0 - pT0 / st.p; }
  // The vapour's share of the volume.
  double e0() const { return st.vf / st.rhov / (st.vf / st.rhov + (1.0 - st.vf) / st.rhol); }
};
TiedInlet InletOf(const Fluid& f, const Inlet& in) {
  const psv_grid::Package grid(GridFluid(f));
  const ferrant::PropertyPackage pkg = f.package();
  TiedInlet out;
  out.st = in.byFraction() ? grid.phases(BoilingPoint(f, f.p), f.p, in.vf) : grid.at(in.t, f.p);
  const double t = out.st.t;
  out.pT0 = out.st.vf > 0.0 ? f.p : grid.bubbleP(t);
  if (out.st.vf == 0.0) {
    for (std::size_t i = 0; i < f.z.size(); ++i) out.st.y[i] = f.z[i] * holder_fluids::Psat(f.names[i], t) / out.pT0;
    out.st.mwv = pkg.MolarWeight(out.st.y).v;
    out.st.rhov = pkg.VapourMolarDensity(t, out.pT0, out.st.y).v;
  }
  out.hv = pkg.VapourEnthalpy(t, out.st.y).v;
  out.hl = pkg.LiquidEnthalpy(t, out.st.x).v;
  out.sv = pkg.VapourEntropy(t, f.p, out.st.y).v;
  out.sl = pkg.LiquidEntropy(t, out.st.x).v;
  return out;
}
void Compositions(Values& v, const Fluid& f, const TiedInlet& in, std::initializer_list<const char*> which) {
  for (const char* member : which)
    for (std::size_t i = 0; i < f.names.size(); ++i) {
      const std::string m = member;
      v.push_back({Of(m, f.names[i]), m == "X" ? in.st.x[i] : m == "Y" ? in.st.y[i] : f.z[i]});
    }
}

// The volume fit through the package's own isentrope: the inlet's
// entropy at the fit's three points, their homogeneous molar volumes, and
// the curve through them (relief_test::CurveThrough); whether all three
// points are vapour alone.
struct IsentropeFit {
  relief_test::FitPressures at;
  double v[3], alpha, beta;
  bool vapour = true;
};
IsentropeFit FitOnTheIsentrope(const Fluid& f, const TiedInlet& in, double pOut) {
  const psv_grid::Package grid(GridFluid(f));
  IsentropeFit fit;
  fit.at = relief_test::FitPoints(f.p, in.pT0, pOut);
  const double pk[3] = {fit.at.p1, fit.at.p2, fit.at.p3};
  for (int k = 0; k < 3; ++k) {
    const psv_grid::State st = grid.isentrope(in.st.s, pk[k]);
    fit.v[k] = st.vf / st.rhov + (1.0 - st.vf) / st.rhol;
    fit.vapour = fit.vapour && st.vf == 1.0;
  }
  const relief_test::FittedCurve curve = relief_test::CurveThrough(fit.at, fit.v);
  fit.alpha = curve.alpha, fit.beta = curve.beta;
  return fit;
}

// --- the relief block's rows ------------------------------------------------------------------

struct Relief {
  Fluid fluid;
  Inlet inlet;
  double pOut;
  double flow = 100.0;
  const char* phases = nullptr;  // VALIDPHASES, the block's default where none
  // A static inlet pressure (INLETSTAGPRESSURE "No"), with the discharge
  // coefficient a one-phase inlet reads.
  bool staticInlet = false;
  double cd = 0.0;
  // The flow the valve is sized for, where it is not `flow` (a valve of
  // 100 kmol/h with its feed cut).
  double sizedFor = 0.0;
};

// The README's list of the block: the feed (flow, composition, pressure,
// availability, its T or a pure fluid's VF), the product pressure, the
// area ratio where the method reads it, the Diener valve's area and Kv;
// the valve's diameters scaled to the flow.
Row BlockRow(const std::string& name, const Method& m, const Relief& r) {
  const Valve v = ScaledTo(r.sizedFor > 0.0 ? r.sizedFor : r.flow);
  Values fixes = {{"IN_F.F", r.flow}, {"IN_F.P", r.fluid.p}, {"IN_F.AV", 1.0}, {"OUT_P.P", r.pOut}};
  for (std::size_t i = 0; i < r.fluid.names.size(); ++i)
    fixes.push_back({Of("IN_F.Z", r.fluid.names[i]), r.fluid.z[i]});
  fixes.push_back(r.inlet.byFraction() ? std::pair<std::string, double>{"VF", r.inlet.vf}
                                       : std::pair<std::string, double>{"T", r.inlet.t});
  if (m.areaRatio) fixes.push_back({"AREA_RATIO", kAreaRatio});
  if (std::string(m.name) == kDiener.name) fixes.insert(fixes.end(), {{"A0", v.a0}, {"KV_DIENER", v.kv}});
  fixes.insert(fixes.end(), {{"D0", v.d}, {"DI", v.d}, {"D_O", v.d}});
  Row row{.name = std::string(m.tag) + "_" + name, .type = "PSV_BASE", .components = r.fluid.list(),
          .options = {{"FLOW_CALC", KRValue(m.name)}}, .fixes = fixes};
  if (r.phases) row.options.push_back({"VALIDPHASES", KRValue(r.phases)});
  if (r.staticInlet) row.options.push_back({"INLETSTAGPRESSURE", KRValue("No")});
  if (r.cd > 0.0) row.fixes.push_back({"CD", r.cd});
  return row;
}

// The inlet as the package gives it: a pure fluid given its vapour
// fraction at its boiling point, a mixture its vapour share by Raoult.
void ExpectInlet(zek::Flowsheet& fs, const Relief& r) {
  if (r.inlet.byFraction()) {
    EXPECT_NEAR(ValueAt(fs, "T"), BoilingPoint(r.fluid, r.fluid.p), 1e-6) << "the boiling point";
  } else if (r.phases != nullptr) {
    // One phase given: no split to check.
  } else if (r.fluid.pure()) {
    EXPECT_NEAR(ValueAt(fs, "VF"), r.inlet.t > BoilingPoint(r.fluid, r.fluid.p) ? 1.0 : 0.0, 1e-9);
  } else {
    EXPECT_NEAR(ValueAt(fs, "VF"), holder_fluids::RaoultShare(r.fluid, r.inlet.t, r.fluid.p), 1e-7)
        << "the inlet's vapour share";
  }
  EXPECT_NEAR(ValueAt(fs, "P_DROPABS"), r.fluid.p - r.pOut, 1e-9);
  // What enters leaves at the same enthalpy: the outlet at the package's
  // isenthalpic state at the product's pressure (a liquid kept liquid at
  // its temperature).
  const psv_grid::Package pkg(GridFluid(r.fluid));
  const psv_grid::State in =
      r.inlet.byFraction() ? pkg.phases(r.inlet.t, r.fluid.p, r.inlet.vf) : pkg.at(r.inlet.t, r.fluid.p);
  const bool liquidOnly = r.phases != nullptr && std::string(r.phases) == "Liquid-Only";
  EXPECT_NEAR(ValueAt(fs, "T_OUT"), liquidOnly ? in.t : pkg.isenthalp(in.h, r.pOut).t, 1e-6)
      << "the outlet's isenthalp";
  EXPECT_NEAR(ValueAt(fs, "FM"), r.flow * MolarWeight(r.fluid), 1e-9 * r.flow * MolarWeight(r.fluid) + 1e-15);
  // The flux is the pressures' and the inlet's, a cut feed's too.
  EXPECT_GT(ValueAt(fs, "FLUXABS"), 0.0);
}

Row GasRelief(const std::string& name, const Relief& r) {
  Row row = BlockRow(name, kCompressible, r);
  row.answer = [r](zek::Flowsheet& fs) {
    ExpectInlet(fs, r);
    const Nozzle n = IdealGasNozzle(r.fluid, r.inlet.t, r.fluid.p, r.pOut / r.fluid.p, kAreaRatio);
    EXPECT_NEAR(ValueAt(fs, "FLUXABS"), n.flux, 1e-6 * n.flux) << "the ideal gas's nozzle";
    EXPECT_EQ(ValueAt(fs, "FVAP(1).CRITICAL_FLOW"), n.critical ? 1.0 : 0.0);
  };
  return row;
}
Row LiquidRelief(const std::string& name, const Method& m, const Relief& r, double beta) {
  Row row = BlockRow(name, m, r);
  row.answer = [r, beta](zek::Flowsheet& fs) {
    ExpectInlet(fs, r);
    const double g = Orifice(r.fluid, r.inlet.t, r.fluid.p - r.pOut, beta);
    EXPECT_NEAR(ValueAt(fs, "FLUXABS"), g, 1e-6 * g) << "the incompressible orifice";
    // From a static inlet the stagnation pressure stands above the static
    // one by the velocity head of the inlet pipe's flux CD G (the pipe's
    // diameter the throat's).
    if (!r.staticInlet) return;
    const double rho = r.fluid.package().LiquidMassDensity(r.inlet.t, r.fluid.z).v;
    const double head = 0.5 * r.cd * g * r.cd * g / rho * 1e-5;
    EXPECT_NEAR(ValueAt(fs, "P0"), r.fluid.p + head, 1e-6 * head) << "the velocity head";
  };
  return row;
}
Row FlashingRelief(const std::string& name, const Method& m, const Relief& r) {
  Row row = BlockRow(name, m, r);
  const bool diers = std::string(m.name) == kDiers.name, simpson = std::string(m.name) == kSimpson.name;
  const bool diener = std::string(m.name) == kDiener.name;
  row.answer = [r, diers, simpson, diener](zek::Flowsheet& fs) {
    ExpectInlet(fs, r);
    if (diener) {
      EXPECT_EQ(ValueAt(fs, "FDIENER(1).CRITICAL_FLOW"), 1.0);
    }
    if (simpson || diener) {
      // The largest homogeneous flux of the curve through the package's
      // isentrope, by a far finer quadrature than the method's (Diener's
      // critical flux is the homogeneous one).
      const TiedInlet in = InletOf(r.fluid, r.inlet);
      const IsentropeFit fit = FitOnTheIsentrope(r.fluid, in, r.pOut);
      const relief_test::HemThroat best = relief_test::HemMaximum(r.fluid.p, fit.at.p1, fit.v[0] / in.st.mw,
                                                                  fit.alpha, fit.beta, r.pOut);
      EXPECT_NEAR(ValueAt(fs, "FLUXABS"), best.flux, 1e-5 * best.flux) << "the homogeneous flux of the fit";
    }
    if (!diers) return;
    // The omega method of the volumes at the inlet and at 0.7 of its
    // pressure on the package's isentrope; the block holds EPS = 1e-5
    // beside 1 - ETA_A in its denominator.
    const psv_grid::Package pkg(GridFluid(r.fluid));
    const psv_grid::State in = r.inlet.byFraction() ? pkg.phases(r.inlet.t, r.fluid.p, r.inlet.vf)
                                                    : pkg.at(r.inlet.t, r.fluid.p);
    const double eta = r.pOut / r.fluid.p, g = psv_grid::DiersFlux(pkg, in, eta);
    EXPECT_NEAR(ValueAt(fs, "FLUXABS"), g, (1e-6 + 1e-5 / (1.0 - eta)) * g) << "the omega method";
  };
  return row;
}

// A gas through the Diener method: its critical flux is the homogeneous
// one of the fit on the gas's isentrope, as for a flashing inlet.  Where
// that isentrope stays vapour down to the fit's last point the law is the
// ideal gas's nozzle without an approach factor (the method reads none),
// to within what three points and the inlet's exponent miss of the
// expansion's changing heat capacity, 0.5 %; a gas that condenses on its
// way down (steam, ammonia, the hexane beside hydrogen) is held to the fit
// alone.
Row DienerGasRelief(const std::string& name, const Relief& r) {
  Row row = FlashingRelief(name, kDiener, r);
  row.answer = [r, fit = row.answer](zek::Flowsheet& fs) {
    fit(fs);
    EXPECT_EQ(ValueAt(fs, "VF"), 1.0) << "the inlet all vapour";
    if (!FitOnTheIsentrope(r.fluid, InletOf(r.fluid, r.inlet), r.pOut).vapour) return;
    const Nozzle n = IdealGasNozzle(r.fluid, r.inlet.t, r.fluid.p, r.pOut / r.fluid.p, 0.0);
    EXPECT_TRUE(n.critical);
    EXPECT_NEAR(ValueAt(fs, "FLUXABS"), n.flux, 5e-3 * n.flux) << "the ideal gas's nozzle";
  };
  return row;
}

std::string FlowTag(double flow) { return flow < 1.0 ? "_1em3_kmol_h" : flow > 1e3 ? "_1e5_kmol_h" : ""; }

std::vector<Row> BlockRows() {
  std::vector<Row> rows;
  // Gases into the atmosphere (choked) and one into 30 bar (not).
  const std::vector<std::pair<Fluid, double>> gases = {
      {kHydrogenHexane, 1.0}, {kHydrogenPropane, 10.0}, {kLightVapour20, 1.0}, {kLightVapour40, 30.0},
      {kSteam, 1.0},          {kAmmoniaGas, 1.0},       {kCarbonDioxide, 1.0}};
  for (const auto& [f, pOut] : gases) {
    const char* phases = f.pure() ? "Vapor-Only" : nullptr;
    rows.push_back(GasRelief(f.name, {f, Superheated(f, 20.0), pOut, 100.0, phases}));
  }
  // The choked ones through the Diener method, its vapour-only limit,
  // under either phase option it takes.
  for (const auto& [f, pOut] : gases)
    for (const char* phases : {"Vapor-Liquid", "Vapor-Liquid-Liquid"})
      if (pOut == 1.0) {
        const std::string tag = std::string(phases) == "Vapor-Liquid" ? "_vapour" : "_vapour_two_liquids";
        rows.push_back(DienerGasRelief(f.name + tag, {f, Superheated(f, 20.0), pOut, 100.0, phases}));
      }
  // The light hydrocarbon vapour into the atmosphere under
  // "Vapor-Liquid-Liquid": through "Diener" nearer its dew point and far
  // above it, at 20 and at 40 bar, where the block's flashes hold no
  // liquid or one hydrocarbon liquid (both incipient liquids alike, so
  // that the vapour-liquid isentrope is the three-phase one); through each
  // two-phase method with a hundredth of water as well, where the
  // vapour-liquid isentrope, one ideal liquid of all five, stays vapour
  // down to the fit's last point: the three-phase one then does too, a
  // mixed ideal liquid's dew lying above that of water or of the
  // hydrocarbons alone.
  const auto vll = [&](const Method& m, const Fluid& f, double superheat, const std::string& name) {
    const Inlet in = Superheated(f, superheat);
    const Relief r = {f, in, 1.0, 100.0, "Vapor-Liquid-Liquid"};
    Row row = std::string(m.name) == kDiener.name ? DienerGasRelief(name, r) : FlashingRelief(name, m, r);
    if (f.names.back() != std::string("WATER")) return row;
    row.answer = [f, in, hand = row.answer](zek::Flowsheet& fs) {
      ASSERT_TRUE(FitOnTheIsentrope(f, InletOf(f, in), 1.0).vapour) << "the hand values hold for a vapour isentrope";
      hand(fs);
    };
    return row;
  };
  for (const Fluid& f : {kLightVapour20, kLightVapour40, kLightVapourWater20})
    for (double superheat : {5.0, 20.0, 80.0}) {
      const bool listed = f.name == kLightVapour20.name && superheat == 20.0;
      const bool water = f.name == kLightVapourWater20.name;
      if (listed || (water && superheat == 5.0)) continue;
      rows.push_back(vll(kDiener, f, superheat,
                         f.name + "_vapour_two_liquids_" + std::to_string(int(superheat)) + "K_superheat"));
    }
  for (const Method& m : {kDiers, kSimpson, kFrozen, kSchmidt})
    for (const Fluid& f : {kLightVapour20, kLightVapourWater20})
      rows.push_back(vll(m, f, 20.0, f.name + "_vapour_two_liquids"));
  for (double flow : {1e-3, 1e5})
    for (const Fluid& f : {kHydrogenHexane, kSteam})
      rows.push_back(GasRelief(f.name + FlowTag(flow), {f, Superheated(f, 20.0), 1.0, flow}));
  // From a static inlet pressure: the stagnation state above it.
  for (double flow : {1e-3, 100.0, 1e5})
    rows.push_back(FlashingRelief(std::string(kHydrogenHexane.name) + "_static_inlet" + FlowTag(flow), kCompressible,
                                  {kHydrogenHexane, Superheated(kHydrogenHexane, 20.0), 1.0, flow, nullptr, true}));

  // Flashing and two-phase inlets through the two-phase methods, into
  // three tenths of the inlet's pressure.
  const std::vector<InletCase> flashing = FlashingInlets();
  for (const Method& m : {kDiers, kSimpson, kFrozen, kSchmidt, kDiener})
    for (const InletCase& c : flashing) rows.push_back(FlashingRelief(c.name, m, {c.fluid, c.inlet, 0.3 * c.fluid.p}));
  for (const InletCase& c : flashing)
    if (c.inlet.byFraction() ? c.inlet.vf == 0.0 : c.inlet.t <= BoilingPoint(c.fluid, c.fluid.p))
      rows.push_back(FlashingRelief(c.name, kLeung, {c.fluid, c.inlet, 0.3 * c.fluid.p}));
  for (double flow : {1e-3, 1e5})
    for (const Method& m : {kDiers, kSimpson, kFrozen, kSchmidt, kDiener})
      rows.push_back(
          FlashingRelief(std::string(kC3C5.name) + "_tenth_vapour" + FlowTag(flow), m,
                         {kC3C5, Flashing(kC3C5, 0.1), 6.0, flow}));

  // Subcooled liquids: the incompressible law (the approach factor of
  // the area ratio), and frozen flow, which neither flashes nor chokes.
  const std::vector<std::pair<Fluid, double>> liquids = {
      {kC3C5, 1.0}, {kC1C6, 5.0}, {kMethanolWater, 1.0}, {kAmmonia, 5.0}, {kWater, 1.0}};
  for (const auto& [f, pOut] : liquids) {
    rows.push_back(LiquidRelief(f.name + "_subcooled", kIncompressible, {f, Subcooled(f, 20.0), pOut}, kAreaRatio));
    rows.push_back(LiquidRelief(f.name + "_subcooled_liquid_only", kIncompressible,
                                {f, Subcooled(f, 20.0), pOut, 100.0, "Liquid-Only"}, kAreaRatio));
    rows.push_back(LiquidRelief(f.name + "_subcooled", kFrozen, {f, Subcooled(f, 20.0), pOut}, 0.0));
    rows.push_back(FlashingRelief(f.name + "_subcooled", kLeung, {f, Subcooled(f, 20.0), pOut}));
  }
  // Water with a trace of toluene (1e-4, below its solubility in water)
  // under "Vapor-Liquid-Liquid": one water-rich liquid, liquid 2 alone.
  const Fluid waterTrace = {"water_trace_toluene_3bar", {"WATER", "TOLUENE"}, {0.9999, 1e-4}, 3.0, 0.0};
  {
    // The split: no vapour and no toluene-rich liquid at the inlet or at
    // the outlet; the water-rich liquid (the second, in the liquid-liquid
    // order) holds it all.
    Row trace = LiquidRelief(waterTrace.name + "_two_liquids", kIncompressible,
                             {waterTrace, {40.0}, 1.0, 100.0, "Vapor-Liquid-Liquid"}, kAreaRatio);
    trace.answer = [flux = trace.answer](zek::Flowsheet& fs) {
      flux(fs);
      for (const char* at : {"", "O"}) {
        const std::string tag = at;
        EXPECT_NEAR(ValueAt(fs, "LF2" + tag), 1.0, 1e-9) << "LF2" << tag;
        EXPECT_NEAR(ValueAt(fs, "LF1" + tag), 0.0, 1e-9) << "LF1" << tag;
      }
      EXPECT_NEAR(ValueAt(fs, "VF"), 0.0, 1e-9);
    };
    rows.push_back(trace);
  }
  for (double flow : {1e-3, 100.0, 1e5})
    rows.push_back(LiquidRelief(std::string(kWater.name) + "_subcooled_static_inlet" + FlowTag(flow), kIncompressible,
                                {kWater, Subcooled(kWater, 20.0), 1.0, flow, "Liquid-Only", true, 0.6}, kAreaRatio));
  for (double flow : {1e-3, 1e5}) {
    rows.push_back(LiquidRelief(std::string(kWater.name) + "_subcooled" + FlowTag(flow), kIncompressible,
                                {kWater, Subcooled(kWater, 20.0), 1.0, flow}, kAreaRatio));
    rows.push_back(FlashingRelief(std::string(kC3C5.name) + "_subcooled" + FlowTag(flow), kLeung,
                                  {kC3C5, Subcooled(kC3C5, 20.0), 1.0, flow}));
  }
  return rows;
}

// --- a liquid with a trace under either phase set ------------------------------------------

using relief_trace::TraceCase;
using relief_trace::TraceLiquid;
using relief_trace::TraceOmega;

// The trace's rows: every method the block offers under "Vapor-Liquid"
// and "Vapor-Liquid-Liquid", toluene at 1e-6, 1e-4 and 2e-4 in water, at
// 3 bar and 25, 40, 60 and 80 C (and 1e-4 and 2e-4 at 95 C), where the
// liquid mostly boils below the product's 1 bar and nothing flashes (under
// two liquids 2e-4 boils at 1.13 bar at 95 C), at 100 C, where it boils
// just above it (1.014 bar under "Vapor-Liquid", 1.015, 1.17 and 1.32 bar
// under two liquids), and at 5 bar and 140 C, where the water boils
// at 3.6 bar (its trace of toluene, thousands of times more active in
// water than Raoult's law has it, lifts the bubble pressure under two
// liquids to 3.86 bar at 1e-4 and 4.11 at 2e-4); and toluene 2e-4 given
// by difference under two liquids at 25, 40 and 50 C, where it lies past
// its solubility and the fit's first point stands at the two liquids' own
// three-phase pressure.  Each solves from the
// defaults to its method's flux: the incompressible orifice law (the
// approach factor of the area ratio); the compressible nozzle of the
// liquid's density and the vapour's exponent at the inlet; frozen flow,
// which neither flashes nor chokes; the DIERS omega method of the volumes
// at the inlet and at 0.7 of its pressure on the test's own isentrope; a
// liquid that does not flash before the exit through the Simpson HEM,
// Schmidt-Westphal and Leung-Grolmes at sqrt(2 rho dP); a liquid that
// flashes through the Simpson HEM and Diener at the largest homogeneous
// flux of the fit's curve through the test's own isentrope at the fit's
// three points: choked at its bubble pressure P_b, sqrt(2 rho (P - P_b)),
// where the volume rises steeply enough there, below it where the trace
// flashes off slowly (water 1e-3 in n-hexane at 110 C, below); choked at
// P_b too, subcooled below the omega method's transition 2 omega / (1 + 2
// omega), through Schmidt-Westphal and Leung-Grolmes; above it (two
// liquids, toluene 2e-4 at 140 C) flashing before the throat, at the
// omega method's critical flux of the inlet's omega, the critical ratio
// the root of the Schmidt-Westphal method's critical function or
// Leung-Grolmes's closed form, or where that ratio lies below the exit's
// (two liquids, toluene 2e-4 at 95 and 100 C) the sub-critical omega flux
// to the exit.  The
// Diener method, whose liquid passes its valve's form resistance, gives
// the liquid's law through it where nothing flashes (DienerLiquid); where
// the outlet lies above 2/3 of the bubble pressure (100 C) its flow is
// sub-critical, the liquid unflashed at the throat recovering to the
// flashed outlet (the hand below); it is
// held to the same method under "Vapor-Liquid" there (the inlet and the
// product one water-rich liquid of the same density under either set).
// Under two liquids with toluene 1e-4 at 60 to 100 C the trace flashing
// off just below the bubble pressure makes the volume along the isentrope
// rise ever more steeply, and no curve of an exponent up to 10 meets the
// Simpson and Diener methods' three points: up to 95 C the liquid reaches
// the product unflashed, no flux reads the fit, and the fit holds its
// exponent at 10; at 100 C the expansion flashes below 1.17 bar (and
// with 2e-4 below 1.32 bar), and the fit refuses it, naming the points.
// Toluene given by difference as well, 1 - 0.9998 (a few doubles short of
// 2e-4): the two liquids' own three-phase pressure, the fit's first point,
// lies a few doubles off that of 2e-4.
// The mirror: toluene and n-hexane with water 1e-4 and 1e-3, at 3 bar and
// 25, 60 and 80 C and at 5 bar and 110 C, under either set.  Water,
// hundreds to thousands of times more active in the hydrocarbon than
// Raoult's law has it (the inverse of its activity coefficient at
// infinite dilution, about its solubility, 1.6e-3 in toluene and 4.7e-4
// in n-hexane at 25 C, 1.0e-3 in n-hexane at 80 C), lifts the bubble
// pressure under two liquids: toluene boils below the 1 bar product up to
// 80 C and at 1.03 and 1.34 bar at 110 C, n-hexane at 1.47 and 1.87 bar
// at 80 C and at 3.25 and 4.13 bar at 110 C (under "Vapor-Liquid" 1.42
// and 3.15).  Water 1e-3 lies past its solubility in n-hexane at 25 and
// 60 C (a water-rich liquid 2 of 5.2e-4 and 1.8e-4 forms beside it), so
// under two liquids that share starts at 80 C.  With water 1e-4 in
// toluene at 110 C under two liquids the expansion flashes below 1.027
// bar and the fit refuses it, naming the points, as at 100 C above.
std::string TraceName(const Method& m, const TraceCase& c) {
  std::string pair = c.inWater() ? "water_toluene" : std::string(c.carrier) + "_water";
  std::transform(pair.begin(), pair.end(), pair.begin(),
                 [](char ch) { return ch == '-' ? '_' : static_cast<char>(std::tolower(ch)); });
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s_%s_%s_%.0fC_%.0fbar_%s%s", m.tag, pair.c_str(),
                c.share == 1e-6   ? "1em6"
                : c.share == 1e-4 ? "1em4"
                : c.share == 1e-3 ? "1em3"
                                  : "2em4",
                c.t, c.p, c.twoLiquids ? "two_liquids" : "vapour_liquid", c.byDifference ? "_by_difference" : "");
  return buf;
}
Row TraceRow(const Method& m, const TraceCase& c) {
  const Fluid f = {"trace", {c.carrier, c.traced()}, {1.0 - c.trace(), c.trace()}, c.p, 0.0};
  return BlockRow(TraceName(m, c).substr(std::string(m.tag).size() + 1), m,
                  {f, {c.t}, 1.0, 100.0, c.twoLiquids ? "Vapor-Liquid-Liquid" : "Vapor-Liquid"});
}
std::vector<TraceCase> TraceCases() {
  std::vector<TraceCase> cases;
  for (bool two : {false, true})
    for (double toluene : {1e-6, 1e-4, 2e-4})
      for (const auto& [t, p] : {std::pair{25.0, 3.0}, std::pair{40.0, 3.0}, std::pair{60.0, 3.0}, std::pair{80.0, 3.0},
                                 std::pair{140.0, 5.0}})
        cases.push_back({toluene, t, p, two});
  // Near the product's boiling point: toluene 1e-4 and 2e-4 at 95 C, and
  // every trace at 100 C, where the liquid boils just above the product's
  // 1 bar, under either set.
  for (bool two : {false, true}) {
    for (double toluene : {1e-4, 2e-4}) cases.push_back({toluene, 95.0, 3.0, two});
    for (double toluene : {1e-6, 1e-4, 2e-4}) cases.push_back({toluene, 100.0, 3.0, two});
  }
  for (double t : {25.0, 40.0, 50.0}) cases.push_back({2e-4, t, 3.0, true, true});
  // The mirror: toluene and n-hexane with a trace of water.
  for (const char* carrier : {"TOLUENE", "N-HEXANE"})
    for (bool two : {false, true})
      for (double water : {1e-4, 1e-3})
        for (const auto& [t, p] :
             {std::pair{25.0, 3.0}, std::pair{60.0, 3.0}, std::pair{80.0, 3.0}, std::pair{110.0, 5.0}})
          if (!(two && std::string(carrier) == "N-HEXANE" && water == 1e-3 && t < 80.0))
            cases.push_back({water, t, p, two, false, carrier});
  return cases;
}
std::vector<Row> TraceRows() {
  std::vector<Row> rows;
  for (const TraceCase& c : TraceCases())
        for (const Method& m : {kIncompressible, kCompressible, kDiers, kSimpson, kFrozen, kSchmidt, kDiener, kLeung}) {
          Row row = TraceRow(m, c);
          const std::string method = m.name;
          row.answer = [c, method, m](zek::Flowsheet& fs) {
            const TraceLiquid w = c.liquid();
            const double pOut = 1.0, pb = w.bubble(c.t);
            EXPECT_NEAR(ValueAt(fs, "VF"), 0.0, 1e-9) << "the inlet subcooled";
            // Toluene at 2e-4 lies above its solubility at 25 to 50 C: a
            // toluene-rich liquid beside the water there; the two liquids'
            // volumes add as the one liquid's would (the package's liquid
            // volume is the components' in proportion).
            if (c.twoLiquids && !(c.inWater() && c.share == 2e-4 && c.t <= 50.0)) {
              // The water-rich liquid is liquid 2.
              EXPECT_NEAR(ValueAt(fs, c.inWater() ? "LF1" : "LF2"), 0.0, 1e-9) << "no second liquid";
            }
            const relief_trace::Hand hand = relief_trace::TraceHand(method, c, pOut, kAreaRatio);
            const double g = ValueAt(fs, "FLUXABS");
            EXPECT_NEAR(g, hand.flux, hand.rel * hand.flux) << hand.what;
            if (method != kDiener.name) return;
            if (pb <= pOut) {
              // Held to the same method under "Vapor-Liquid".
              TraceCase vl = c;
              vl.twoLiquids = false;
              if (!c.twoLiquids) return;  // the twin itself
              input_list::Sheet twin(TraceRow(m, vl));
              input_list::Give(twin, TraceRow(m, vl));
              const zek::SolveResult r = zek::SolveSteadyState(twin.fs);
              ASSERT_TRUE(r.ok) << r.message;
              const double same = ValueAt(twin.fs, "FLUXABS");
              EXPECT_NEAR(g, same, 1e-6 * same) << "the same method under Vapor-Liquid";
            } else if (pOut >= 2.0 / 3.0 * pb) {
              EXPECT_GT(ValueAt(fs, "FDIENER(1).PA"), pb) << "the liquid unflashed at the throat";
            }
          };
          rows.push_back(row);
        }
  return rows;
}
// The rows the fit refuses (above).
bool TraceRefusedByTheFit(const Row& r) {
  return (r.name.find("water_toluene_1em4_100C_3bar_two_liquids") != std::string::npos ||
          r.name.find("water_toluene_2em4_100C_3bar_two_liquids") != std::string::npos ||
          r.name.find("toluene_water_1em4_110C_5bar_two_liquids") != std::string::npos) &&
         (r.name.rfind(kSimpson.tag, 0) == 0 || r.name.rfind(kDiener.tag, 0) == 0);
}

class ReliefWaterTrace : public ::testing::TestWithParam<Row> {};
TEST_P(ReliefWaterTrace, SolvesFromTheDefaultsToTheMethodsFluxOrIsRefusedByName) {
  if (!TraceRefusedByTheFit(GetParam())) return holder_fluids::ExpectSolvesFromItsDefaults(GetParam());
  input_list::Sheet s(GetParam());
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, GetParam()));
  ASSERT_TRUE(s.square()) << s.error;
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  EXPECT_FALSE(solved.ok);
  for (const char* said : {".FIT_SPECVOL: the specific volume along the inlet's isentrope",
                           "only a SIM_BETA above its upper bound 10 meets the three points",
                           "FLOW_CALC \"Ideal HEM (DIERS)\""})
    EXPECT_NE(solved.message.find(said), std::string::npos) << said << " in: " << solved.message;
  // The fit's points rest on rows the start meets (the inlet's flash and
  // the point flashes): refused before Newton's first step.  So too water
  // 1e-4 in toluene, whose inlet flash starts on its answer, liquid 2 the
  // copy of liquid 1 on its bound (ThreePhaseSplitOf).
  EXPECT_EQ(solved.newton.iterations, 0) << solved.message;
  EXPECT_NE(solved.message.find(zek::kRefusedAtStart), std::string::npos) << solved.message;
}
INSTANTIATE_TEST_SUITE_P(Block, ReliefWaterTrace, ::testing::ValuesIn(TraceRows()), input_list::NameOf);

// The Diener method at a constant area ratio (CONSTANTSIGMA "Yes", the
// ratio 0.3, no form resistance) recovers pressure from its throat to the
// outlet: the throat of the trace's liquid (toluene 1e-4 under two liquids
// at 60, 90 and 95 C into 1 bar) stands below the bubble pressure though
// the product lies above it, and the throat's flux integrates a volume
// that no curve of an exponent up to 10 meets.  Refused by name at the
// converged answer, the fit held at its bound.
TEST(ReliefWaterTraceThroat, BelowTheBubblePressureIsRefusedByName) {
  for (double t : {60.0, 90.0, 95.0}) {
    SCOPED_TRACE(t);
    Row row = TraceRow(kDiener, {1e-4, t, 3.0, true});
    row.options.push_back({"CONSTANTSIGMA", KRValue("Yes")});
    input_list::Sheet s(row);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, row));
    ASSERT_TRUE(s.square()) << s.error;
    const zek::SolveResult r = zek::SolveSteadyState(s.fs);
    EXPECT_FALSE(r.ok);
    EXPECT_LT(ValueAt(s.fs, "FDIENER(1).PA"), ValueAt(s.fs, "FDIENER(1).PSAT"));
    for (const char* said : {"the solve converged to a state that cannot be", "M.FDIENER(1): the throat at PA = ",
                             "lies below the flashing pressure PSAT = ", "(FIT_SPECVOL's SIM_BETA held at 10)",
                             "FLOW_CALC \"Ideal HEM (DIERS)\""})
      EXPECT_NE(r.message.find(said), std::string::npos) << said << " in: " << r.message;
  }
}

// Other liquids with a trace that flashes off just below the bubble
// pressure, relieved into a product above it through the Simpson and
// Diener methods: n-butane with hydrogen 1e-4 at 20 C from 10 into 3 bar
// (bubbling at 2.17 bar), water with a fifth of methanol and methane 1e-4
// at 60 C from 5 into 2 bar (0.39 bar), and with n-butane 1e-4 in place
// of the methane under two liquids into 1.5 bar (0.42 bar).  No curve of
// an exponent up to 10 meets the fit's points 0.05 and 0.1 bar below the
// bubble pressure; the liquid reaches the product unflashed, so the fit
// holds its exponent at 10 and the flux is the liquid's: the orifice's
// sqrt(2 rho dP) through the Simpson HEM, through the valve's form
// resistance by Diener.
struct UnflashedCase {
  Fluid fluid;
  double t, pOut;
  const char* phases;
};
std::vector<Row> UnflashedRows() {
  const std::vector<UnflashedCase> cases = {
      {{"n_butane_hydrogen_1em4_10bar", {"N-BUTANE", "HYDROGEN"}, {1.0 - 1e-4, 1e-4}, 10.0, 0.0}, 20.0, 3.0,
       "Vapor-Liquid"},
      {{"water_methanol_methane_1em4_5bar", {"WATER", "METHANOL", "METHANE"}, {0.8 - 1e-4, 0.2, 1e-4}, 5.0, 0.0},
       60.0, 2.0, "Vapor-Liquid"},
      {{"water_methanol_n_butane_1em4_5bar", {"WATER", "METHANOL", "N-BUTANE"}, {0.8 - 1e-4, 0.2, 1e-4}, 5.0, 0.0},
       60.0, 1.5, "Vapor-Liquid-Liquid"}};
  std::vector<Row> rows;
  for (const UnflashedCase& c : cases)
    for (const Method& m : {kSimpson, kDiener}) {
      Row row = BlockRow(c.fluid.name + "_into_" + std::to_string(static_cast<int>(10 * c.pOut)) + "_tenths_bar", m,
                         {c.fluid, {c.t}, c.pOut, 100.0, c.phases});
      const bool diener = std::string(m.name) == kDiener.name;
      row.answer = [c, diener](zek::Flowsheet& fs) {
        EXPECT_NEAR(ValueAt(fs, "VF"), 0.0, 1e-9) << "the inlet subcooled";
        const std::string fit = diener ? "FDIENER(1).FIT_SPECVOL." : "FHEMS(1).FIT_SPECVOL.";
        EXPECT_LT(ValueAt(fs, fit + "P1"), c.pOut) << "the bubble pressure below the product's";
        EXPECT_EQ(ValueAt(fs, fit + "SIM_BETA"), 10.0) << "the exponent held at its bound";
        const double orifice = Orifice(c.fluid, c.t, c.fluid.p - c.pOut, 0.0), g = ValueAt(fs, "FLUXABS");
        if (diener) {
          EXPECT_NEAR(g, DienerLiquid(orifice), 1e-5 * g) << "the liquid through the valve's form resistance";
        } else {
          EXPECT_NEAR(g, orifice, 1e-6 * g) << "the liquid unflashed down to the exit";
        }
      };
      rows.push_back(row);
    }
  return rows;
}
class ReliefUnflashedTrace : public ::testing::TestWithParam<Row> {};
TEST_P(ReliefUnflashedTrace, SolvesFromTheDefaultsToTheLiquidsFlux) {
  holder_fluids::ExpectSolvesFromItsDefaults(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Block, ReliefUnflashedTrace, ::testing::ValuesIn(UnflashedRows()), input_list::NameOf);

// The feed cut, 0 and 1e-9 kmol/h, through a valve sized for 100: no
// statement ties the flow to the flux, so each method gives the flux of
// its pressures and inlet as with the feed flowing (the hand values of
// the rows above), the product carries the feed's state (its isenthalp)
// and the mass flow is 0 or 1e-9 of the feed's molar weight.  The
// viscosity correction KV falls towards 0 with the Reynolds number and
// enters no equation.  Gases choked into the atmosphere, subcooled
// liquids and flashing inlets through every method that takes them.
std::vector<Row> ZeroFlowRows() {
  std::vector<Row> rows;
  for (auto [flow, tag] : {std::pair{0.0, "_feed_at_0"}, std::pair{1e-9, "_feed_at_1em9"}}) {
    auto cut = [flow](Relief r) {
      r.flow = flow;
      r.sizedFor = 100.0;
      return r;
    };
    for (const Fluid& f : {kSteam, kAmmoniaGas, kLightVapour20, kHydrogenHexane})
      rows.push_back(GasRelief(f.name + tag, cut({f, Superheated(f, 20.0), 1.0, 100.0, f.pure() ? "Vapor-Only" : nullptr})));
    rows.push_back(DienerGasRelief(kLightVapour20.name + "_vapour" + tag,
                                   cut({kLightVapour20, Superheated(kLightVapour20, 20.0), 1.0, 100.0, "Vapor-Liquid"})));
    rows.push_back(FlashingRelief(std::string(kHydrogenHexane.name) + "_static_inlet" + tag, kCompressible,
                                  cut({kHydrogenHexane, Superheated(kHydrogenHexane, 20.0), 1.0, 100.0, nullptr, true})));
    for (const Fluid& f : {kC3C5, kMethanolWater, kWater}) {
      rows.push_back(LiquidRelief(f.name + "_subcooled" + tag, kIncompressible, cut({f, Subcooled(f, 20.0), 1.0}),
                                  kAreaRatio));
      rows.push_back(LiquidRelief(f.name + "_subcooled" + tag, kFrozen, cut({f, Subcooled(f, 20.0), 1.0}), 0.0));
      rows.push_back(FlashingRelief(f.name + "_subcooled" + tag, kLeung, cut({f, Subcooled(f, 20.0), 1.0})));
    }
    rows.push_back(LiquidRelief(std::string(kWater.name) + "_subcooled_static_inlet" + tag, kIncompressible,
                                cut({kWater, Subcooled(kWater, 20.0), 1.0, 100.0, "Liquid-Only", true, 0.6}),
                                kAreaRatio));
    for (const InletCase& c : FlashingInlets()) {
      if (c.name != "c3_c4_c5_20bar_tenth_vapour" && c.name != "methanol_water_3bar_fifth_vapour" &&
          c.name != "ammonia_20bar_boiling")
        continue;
      for (const Method& m : {kDiers, kSimpson, kFrozen, kSchmidt, kDiener})
        rows.push_back(FlashingRelief(c.name + tag, m, cut({c.fluid, c.inlet, 0.3 * c.fluid.p})));
      if (c.inlet.byFraction() && c.inlet.vf == 0.0)
        rows.push_back(FlashingRelief(c.name + tag, kLeung, cut({c.fluid, c.inlet, 0.3 * c.fluid.p})));
    }
  }
  return rows;
}

class ReliefFluids : public ::testing::TestWithParam<Row> {};
TEST_P(ReliefFluids, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(ReliefFluids, SolveFromTheDefaults) {
  holder_fluids::ExpectSolvesFromItsDefaults(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Block, ReliefFluids, ::testing::ValuesIn(BlockRows()), input_list::NameOf);
INSTANTIATE_TEST_SUITE_P(ZeroFlow, ReliefFluids, ::testing::ValuesIn(ZeroFlowRows()), input_list::NameOf);

// --- the compressible and incompressible methods alone ----------------------------------------

// The compressible method given what its holder ties: the gas's T, P and
// composition, its molar density as an ideal gas and molar weight, the
// area ratio and the exit ratio.
Row VapourMethod(const Fluid& f, double t, double etaA) {
  Values fixes = {{"T", t},
                  {"P", f.p},
                  {"RHO", f.p / (kR * (t + 273.15))},
                  {"MW", MolarWeight(f)},
                  {"AREA_RATIO", kAreaRatio},
                  {"ETA_A", etaA}};
  for (std::size_t i = 0; i < f.names.size(); ++i) fixes.push_back({Of("Y", f.names[i]), f.z[i]});
  Row row{.name = "psv_vap_" + f.name, .type = "PSV_VAP", .components = f.list(), .fixes = fixes};
  row.answer = [f, t, etaA](zek::Flowsheet& fs) {
    const Nozzle n = IdealGasNozzle(f, t, f.p, etaA, kAreaRatio);
    EXPECT_NEAR(ValueAt(fs, "FLUX"), n.flux, 1e-6 * n.flux) << "the ideal gas's nozzle";
    EXPECT_EQ(ValueAt(fs, "CRITICAL_FLOW"), n.critical ? 1.0 : 0.0);
  };
  return row;
}
// The incompressible method given the drop, the liquid's molar density
// and weight and the area ratio.
Row LiquidMethod(const Fluid& f, double t, double drop) {
  const ferrant::PropertyPackage pkg = f.package();
  Row row{.name = "psv_simple_" + f.name,
          .type = "PSV_SIMPLE",
          .components = f.list(),
          .fixes = {{"P_DROP", drop},
                    {"RHO", pkg.LiquidMolarDensity(t, f.z).v},
                    {"MW", MolarWeight(f)},
                    {"AREA_RATIO", kAreaRatio}}};
  row.answer = [f, t, drop](zek::Flowsheet& fs) {
    const double g = Orifice(f, t, drop, kAreaRatio);
    // EPS = 1e-5 beside the flux in its square: 1e-5 / (2 G) of it.
    EXPECT_NEAR(ValueAt(fs, "FLUX"), g, 1e-6 * g) << "the incompressible orifice";
  };
  return row;
}

std::vector<Row> MethodRows() {
  std::vector<Row> rows;
  for (const Fluid& f : {kHydrogenHexane, kHydrogenPropane, kLightVapour20, kLightVapour40, kSteam, kAmmoniaGas,
                         kCarbonDioxide})
    for (double etaA : {0.1, 0.8}) {
      Row r = VapourMethod(f, Superheated(f, 20.0).t, etaA);
      r.name += etaA < 0.5 ? "_choked" : "_subcritical";
      rows.push_back(r);
    }
  for (const Fluid& f : {kC3C5, kC1C6, kMethanolWater, kAmmonia, kWater})
    for (double drop : {1e-3, 0.5 * f.p}) {
      Row r = LiquidMethod(f, Subcooled(f, 20.0).t, drop);
      r.name += drop < 0.01 ? "_1_mbar" : "_half_its_pressure";
      rows.push_back(r);
    }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Methods, ReliefFluids, ::testing::ValuesIn(MethodRows()), input_list::NameOf);

// --- the fire load over vessels of every size --------------------------------------------------

constexpr double kPi = std::numbers::pi;

// API 521's open pool fire, 34,500 A^0.82 BTU/h with A in ft2, in GJ/h
// of A in m2.
double Api521(double area) { return 34500.0 * std::pow(area / (0.3048 * 0.3048), 0.82) * 1055.05585262e-9; }

struct Vessel {
  std::string name;
  bool vertical;
  double d, length, level, elevation;
  // The wetted area by hand: a flat-bottomed vertical vessel's disc and
  // wall up to the fire's reach (7.62 m above the flame); a horizontal
  // one with hemispherical heads below half full, the shell's arc r theta
  // L and the heads' spherical zone 2 pi r y.
  double wetted() const {
    if (vertical) return kPi * d * d / 4 + kPi * d * std::min(level, 7.62 - elevation);
    const double r = d / 2, theta = 2 * std::acos((r - level) / r);
    return r * theta * length + 2 * kPi * r * level;
  }
};

Row FireRow(const Vessel& v) {
  Row row{.name = "firecalcs_" + v.name,
          .type = "FIRECALCS",
          .components = "WATER\"",
          .options = {{"FIRESTANDARD", KRValue("API-521")},
                      {"ORIENTATION", KRValue(v.vertical ? "Vertical" : "Horizontal")},
                      {"H_TYPE", KRValue(v.vertical ? "Flat" : "Hemispherical")}},
          .fixes = {{"LEVEL", v.level}, {"ELEVATION", v.elevation}, {"D_TANK", v.d}, {"L_TANK", v.length}}};
  row.answer = [v](zek::Flowsheet& fs) {
    const double a = v.wetted();
    EXPECT_NEAR(ValueAt(fs, "AFIRE"), a, 1e-7 * a);
    EXPECT_NEAR(ValueAt(fs, "HEATLOAD"), Api521(a), 1e-7 * Api521(a)) << "API 521's closed form";
  };
  return row;
}

// From a vessel of a few litres (what a thousandth of a kmol/h holds for
// minutes) to a tank of 20 m whose liquid stands above the fire's reach.
const std::vector<Vessel> kVessels = {
    {"vertical_0_1m", true, 0.1, 0.3, 0.15, 1.0},      {"vertical_2m", true, 2.0, 6.0, 3.0, 1.0},
    {"vertical_20m_above_the_fire", true, 20.0, 30.0, 20.0, 0.0}, {"horizontal_0_1m", false, 0.1, 0.3, 0.03, 1.0},
    {"horizontal_5m", false, 5.0, 20.0, 2.0, 1.0},
};
std::vector<Row> FireRows() {
  std::vector<Row> rows;
  for (const Vessel& v : kVessels) rows.push_back(FireRow(v));
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Fire, ReliefFluids, ::testing::ValuesIn(FireRows()), input_list::NameOf);

// --- the two-phase methods and the volume fit alone ---------------------------------------------

const Options kVapourLiquid = {{"VALIDPHASES", KRValue("Vapor-Liquid")}};

// The fit given what its holders tie, and its three points against the
// package's own isentrope: each point's homogeneous molar volume at the
// inlet's entropy, and the curve's exponent where the third point's
// residual falls through 0 (bisection).
Row FitRow(const InletCase& c, double eta) {
  const TiedInlet in = InletOf(c.fluid, c.inlet);
  const double p = c.fluid.p;
  Values v = {{"P", p}, {"POUT", eta * p}, {"S_IN", in.st.s}, {"MW", in.st.mw}, {"VFACTOR", in.vFactor()},
              {"LFACTOR", 0.0}};
  Compositions(v, c.fluid, in, {"Z"});
  Row row{.name = "psv_specvolc_" + c.name, .type = "PSV_SPECVOLC", .components = c.fluid.list(),
          .options = kVapourLiquid, .fixes = v};
  row.answer = [c, in, p, eta](zek::Flowsheet& fs) {
    const IsentropeFit fit = FitOnTheIsentrope(c.fluid, in, eta * p);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(ValueAt(fs, "V_E" + std::to_string(k + 1)), fit.v[k], 1e-7 * fit.v[k]) << "the isentrope";
    EXPECT_NEAR(ValueAt(fs, "SIM_BETA"), fit.beta, 1e-5 * 10.0) << "the curve through the three points";
  };
  return row;
}

// The throat's flash at the inlet's entropy: its temperature where the
// package's isentrope reaches the throat's pressure.
void ExpectThroatOnTheIsentrope(zek::Flowsheet& fs, const Fluid& f, const TiedInlet& in) {
  const psv_grid::State throat = psv_grid::Package(GridFluid(f)).isentrope(in.st.s, ValueAt(fs, "PA"));
  EXPECT_NEAR(ValueAt(fs, "TA"), throat.t, 1e-6) << "the isentrope at the throat's " << ValueAt(fs, "PA") << " bar";
}

// Frozen flow given the inlet's phases; a subcooled liquid neither
// flashes nor chokes, its flux the orifice's without approach factor.
Row FrozenRow(const InletCase& c, double eta) {
  const TiedInlet in = InletOf(c.fluid, c.inlet);
  Values v = {{"T", in.st.t},    {"P", c.fluid.p},   {"VF", in.st.vf},     {"LF", 1.0 - in.st.vf},
              {"S_IN", in.st.s}, {"SV0", in.sv},     {"SL0", in.sl},       {"MWV", in.st.mwv},
              {"MWL", in.st.mwl}, {"MW", in.st.mw},  {"RHOV", in.st.rhov}, {"RHOL", in.st.rhol},
              {"ETA_A", eta}};
  Compositions(v, c.fluid, in, {"Z", "X", "Y"});
  Row row{.name = "psv_hff_" + c.name, .type = "PSV_HFF", .components = c.fluid.list(), .options = kVapourLiquid,
          .fixes = v};
  row.answer = [c, in, eta](zek::Flowsheet& fs) {
    const double flux = ValueAt(fs, "FLUX");
    EXPECT_GT(flux, 0.0);
    ExpectThroatOnTheIsentrope(fs, c.fluid, in);
    if (in.st.vf > 0.0 || c.inlet.t > BoilingPoint(c.fluid, c.fluid.p) - 1.0) return;
    const double g = Orifice(c.fluid, in.st.t, (1.0 - eta) * c.fluid.p, 0.0);
    EXPECT_NEAR(flux, g, 1e-6 * g) << "the incompressible orifice";
    EXPECT_EQ(ValueAt(fs, "CRITICAL_FLOW"), 0.0);
  };
  return row;
}

// Schmidt and Westphal's omega method given the inlet's phases; a
// subcooled liquid's liquid regime chokes at its vapour pressure, the
// orifice's flux down to P_T0.
Row SchmidtRow(const InletCase& c, double eta) {
  const TiedInlet in = InletOf(c.fluid, c.inlet);
  Values v = {{"T", in.st.t},       {"P", c.fluid.p},     {"MWL", in.st.mwl}, {"RHOL", in.st.rhol},
              {"MWV", in.st.mwv},   {"RHOV", in.st.rhov}, {"HL", in.hl},      {"HV", in.hv},
              {"VFACTOR", in.vFactor()}, {"LFACTOR", 0.0}, {"E0", in.e0()},   {"ETA_A", eta}};
  Compositions(v, c.fluid, in, {"X", "Y"});
  Row row{.name = "psv_sw_" + c.name, .type = "PSV_SW", .components = c.fluid.list(), .options = kVapourLiquid,
          .fixes = v};
  row.answer = [c, in, eta](zek::Flowsheet& fs) {
    const double flux = ValueAt(fs, "FLUX");
    EXPECT_GT(flux, 0.0);
    // Leung's omega with the liquid's term, of the package's liquid heat
    // capacity at the inlet.
    const psv_grid::State& st = in.st;
    const double x0 = st.vf * st.mwv / st.mw, vl = 1.0 / (st.rhol * st.mwl), vv = 1.0 / (st.rhov * st.mwv);
    const double cp = 1e3 * c.fluid.package().LiquidCp(st.t, st.x).v / st.mwl;
    const double omega = relief_test::TwoPhaseOmega(x0, vl, vv, cp, st.t + 273.15, 1e5 * in.pT0,
                                                    1e9 * (in.hv / st.mwv - in.hl / st.mwl));
    EXPECT_NEAR(ValueAt(fs, "OMIGA"), omega, 1e-6 * omega) << "Leung's omega";
    if (in.pT0 == c.fluid.p) {
      // Saturated: the omega method's flux, choked at its critical ratio.
      const double v0 = x0 * vv + (1.0 - x0) * vl, g = psv_grid::OmegaFlux(omega, 1e5 * c.fluid.p, v0, eta);
      EXPECT_NEAR(flux, g, 1e-6 * g) << "the omega method";
    }
    if (ValueAt(fs, "ETA_S") >= ValueAt(fs, "ETA_SMIN") || eta * c.fluid.p > in.pT0) return;
    const double g = Orifice(c.fluid, in.st.t, c.fluid.p - in.pT0, 0.0);
    EXPECT_NEAR(flux, g, 1e-6 * g) << "the orifice's flux down to the vapour pressure";
  };
  return row;
}

// Leung and Grolmes's omega method given the liquid and the vapour that
// would first form from it; high subcooling chokes at the vapour
// pressure, the orifice's flux down to P_T0.
Row LeungRow(const InletCase& c, double eta) {
  const TiedInlet in = InletOf(c.fluid, c.inlet);
  Values v = {{"T", in.st.t},     {"P", c.fluid.p},     {"MWL", in.st.mwl}, {"RHOL", in.st.rhol},
              {"MWV", in.st.mwv}, {"RHOV", in.st.rhov}, {"HL", in.hl},      {"HV", in.hv},
              {"VFACTOR", in.vFactor()}, {"LFACTOR", 0.0}, {"ETA", eta}};
  Compositions(v, c.fluid, in, {"X"});
  Row row{.name = "psv_subcooled_" + c.name, .type = "PSV_SUBCOOLED", .components = c.fluid.list(),
          .options = kVapourLiquid, .fixes = v};
  row.answer = [c, in, eta](zek::Flowsheet& fs) {
    const double flux = ValueAt(fs, "FLUX"), omega = ValueAt(fs, "OMEGA");
    EXPECT_GT(flux, 0.0);
    const double etaSat = in.pT0 / c.fluid.p;
    if (etaSat >= relief_test::MinimumSubcooling(omega) || eta > etaSat) return;
    const double g = Orifice(c.fluid, in.st.t, c.fluid.p - in.pT0, 0.0);
    EXPECT_NEAR(flux, g, 1e-6 * g) << "the orifice's flux down to the vapour pressure";
  };
  return row;
}

// Diener's slip method given the inlet and the outlet's isenthalpic flash
// at the exit, with a valve of 10 cm2 and Kv 40 m3/h.
Row DienerRow(const InletCase& c, double eta) {
  const TiedInlet in = InletOf(c.fluid, c.inlet);
  const psv_grid::Package grid(GridFluid(c.fluid));
  const psv_grid::State out = grid.isenthalp(in.st.vf * in.hv + (1.0 - in.st.vf) * in.hl, eta * c.fluid.p);
  Values v = {{"P", c.fluid.p}, {"POUT", eta * c.fluid.p}, {"S_IN", in.st.s}, {"MW", in.st.mw},
              {"VFACTOR", in.vFactor()}, {"LFACTOR", 0.0}, {"VFO", out.vf}, {"LFO", 1.0 - out.vf},
              {"RHOVO", out.rhov}, {"RHOLO", out.rhol}, {"MWVO", out.mwv}, {"MWLO", out.mwl},
              {"A0", 1e-3}, {"AREA_RATIO", kAreaRatio}, {"C_DIENER", 3.858e-10}, {"KV", 40.0},
              {"INTEGRATION_POINTS", 40.0}};
  Compositions(v, c.fluid, in, {"Z"});
  Row row{.name = "psv_diener_" + c.name, .type = "PSV_DIENER", .components = c.fluid.list(),
          .options = kVapourLiquid, .fixes = v};
  row.answer = [c, in](zek::Flowsheet& fs) {
    EXPECT_GT(ValueAt(fs, "FLUX"), 0.0);
    ExpectThroatOnTheIsentrope(fs, c.fluid, in);
  };
  return row;
}

std::vector<Row> TwoPhaseMethodRows() {
  std::vector<Row> rows;
  for (const InletCase& c : FlashingInlets()) {
    rows.push_back(FitRow(c, 0.3));
    rows.push_back(FrozenRow(c, 0.3));
    rows.push_back(SchmidtRow(c, 0.3));
    rows.push_back(DienerRow(c, 0.3));
  }
  for (const InletCase& c : SubcooledInlets()) {
    rows.push_back(FitRow(c, 0.3));
    rows.push_back(FrozenRow(c, 0.3));
    rows.push_back(SchmidtRow(c, 0.3));
    rows.push_back(LeungRow(c, 0.3));
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(TwoPhaseMethods, ReliefFluids, ::testing::ValuesIn(TwoPhaseMethodRows()),
                         input_list::NameOf);

// --- reliefs that cannot pass their flow ----------------------------------------------------------

// A flow given forward through the valve into a product at or above the
// feed's pressure: the block names both pressures and the flow, whether
// the flow is given by moles or by mass.  Where the flow may run back (a
// pressure-driven block under reverse flow) a flow given back into a feed
// at or above the product's pressure is refused alike, and a flow given
// the way the pressures drive it passes, its flux the orifice's with the
// flow's sign.
class ReliefRefused : public ::testing::TestWithParam<regimes::Regime> {};

TEST_P(ReliefRefused, ByName) { regimes::ExpectSolvedOrRefused(GetParam()); }

regimes::Regime Refused(Row row, bool byMass) {
  const double flow = row.fixes.front().second, mass = flow * 18.015268;
  if (byMass)
    for (auto& [path, value] : row.fixes)
      if (path == "IN_F.F") path = "FM", value = mass;
  row.name += byMass ? "_by_mass" : "";
  char given[64];
  std::snprintf(given, sizeof given, byMass ? "yet FM = %g kg/h is to pass" : "yet IN_F.F = %g kmol/h is to pass",
                byMass ? mass : flow);
  return {row, {"M: the product pressure OUT_P.P", given, "no flux relieves it"}};
}

// Water at 30 C between 10 bar at the feed and `product` bar at the
// product, `flow` kmol/h (by mass with `byMass`), through a
// pressure-driven block: what each direction reads (the feed's state by
// its enthalpy, the product's reverse state, the availability offered
// back).
regimes::Regime Driven(const std::string& name, double flow, double product, bool byMass,
                       std::vector<std::string> said) {
  const Fluid& f = kWater;
  const double h = f.package().LiquidEnthalpy(30.0, f.z).v, mw = MolarWeight(f);
  Row row{.name = "driven_" + name + (byMass ? "_by_mass" : ""),
          .type = "PSV_BASE",
          .components = f.list(),
          .options = {{"FLOW_CALC", KRValue("Incompressible Fluid")},
                      {"VALIDPHASES", KRValue("Liquid-Only")},
                      {"GLOBALRFLOW", KRValue(true)},
                      {"GLOBALPDRIVEN", KRValue(true)}},
          .fixes = {{byMass ? "FM" : "IN_F.F", byMass ? flow * mw : flow},
                    {"IN_F.P", f.p},
                    {"OUT_P.P", product},
                    {"IN_F.H", h},
                    {"OUT_P.HREV", h},
                    {"IN_F.AV", 1.0},
                    {"OUT_P.AVREV", 1.0},
                    {Of("IN_F.Z", "WATER"), 1.0},
                    {Of("OUT_P.ZREV", "WATER"), 1.0},
                    {"AREA_RATIO", kAreaRatio}}};
  row.answer = [f, product](zek::Flowsheet& fs) {
    const double g = Orifice(f, 30.0, std::fabs(f.p - product), kAreaRatio);
    EXPECT_NEAR(ValueAt(fs, "FLUX"), std::copysign(g, f.p - product), 1e-6 * g) << "the incompressible orifice";
  };
  return {row, std::move(said)};
}

std::vector<regimes::Regime> RefusedRows() {
  std::vector<regimes::Regime> rows;
  for (bool byMass : {false, true}) {
    rows.push_back(
        Refused(GasRelief("steam_into_its_own_pressure", {kSteam, Superheated(kSteam, 20.0), 10.0}), byMass));
    rows.push_back(Refused(LiquidRelief("water_into_more_than_its_pressure", kIncompressible,
                                        {kWater, Subcooled(kWater, 20.0), 12.0}, kAreaRatio),
                           byMass));
    rows.push_back(Refused(FlashingRelief("c3_c4_c5_into_more_than_its_pressure", kDiers,
                                          {kC3C5, Flashing(kC3C5, 0.1), 25.0}),
                           byMass));
    const char* given = byMass ? "yet FM = " : "yet IN_F.F = ";
    rows.push_back(Driven("forward_against_the_pressures", 100.0, 12.0, byMass,
                          {"M: the product pressure OUT_P.P = 12 bar is not below the feed's IN_F.P = 10 bar", given,
                           "no flux relieves it", "a flow that comes back"}));
    rows.push_back(Driven("back_against_the_pressures", -100.0, 8.0, byMass,
                          {"M: the feed's pressure IN_F.P = 10 bar is not below the product's OUT_P.P = 8 bar", given,
                           "is to come back: no flux relieves it"}));
    rows.push_back(Driven("forward", 100.0, 8.0, byMass, {}));
    rows.push_back(Driven("back", -100.0, 12.0, byMass, {}));
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Block, ReliefRefused, ::testing::ValuesIn(RefusedRows()), regimes::NameOf);


}  // namespace
