// The relief valve block over an ordinary grid of feeds, each point set up
// as a user sets it up and solved from the block's defaults, and the
// closed forms its solved fluxes are held against.
//
// The grid: three fluids (a polar mixture, a wide-boiling hydrocarbon
// mixture, a pure component) × inlet states from 20 K subcooled through
// the bubble point, vapour fractions 0.01 to 0.99 and the dew point to
// 20 K superheated × inlet pressures 1.5 to 15 bar × discharge ratios 0.1
// to 0.9 × every flow method of the block, each method over the inlet
// states it is meant for.  A point's user gives the feed (flow,
// composition, pressure, availability and its temperature, or its vapour
// fraction where a pure component's temperature is its saturation one),
// the discharge pressure, the area ratio where the method reads it and,
// for Diener, the valve area and Kv; nothing else.
//
// The inlet states and every closed form come from the ideal property
// package alone (bubble and dew points from its vapour pressures,
// isentropes by bisection on its entropies), never from a model.  The
// bench (bench/relief_grid.cpp) and the grid's test share this header, so
// it holds no GoogleTest.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "boundary/exports.h"
#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_interfaces.h"
#include "platform/zek/zek_messages.h"
#include "tests/support/chemistry.h"

namespace psv_grid {

// --- the grid ---------------------------------------------------------------------------------

struct Fluid {
  const char* name;
  const char* list;  // the component list as the flowsheet takes it
  std::vector<const char*> components;
  std::vector<double> z;
};
inline const std::vector<Fluid>& Fluids() {
  static const std::vector<Fluid> fluids = {
      {"water-ethanol", "WATER\"ETHANOL\"", {"WATER", "ETHANOL"}, {0.5, 0.5}},
      {"propane-pentane-heptane", "PROPANE\"N-PENTANE\"N-HEPTANE\"",
       {"PROPANE", "N-PENTANE", "N-HEPTANE"}, {0.4, 0.3, 0.3}},
      {"water", "WATER\"", {"WATER"}, {1.0}},
  };
  return fluids;
}

enum class Kind { Subcooled, Bubble, Fraction, Dew, Superheated };
struct InletKind {
  Kind kind;
  double vf = 0.0;  // Fraction only
};
inline std::string Label(const InletKind& k) {
  char buf[32];
  switch (k.kind) {
    case Kind::Subcooled: return "subcooled 20 K";
    case Kind::Bubble: return "saturated liquid";
    case Kind::Dew: return "saturated vapour";
    case Kind::Superheated: return "superheated 20 K";
    case Kind::Fraction: std::snprintf(buf, sizeof buf, "vapour fraction %g", k.vf); return buf;
  }
  return "";
}
inline constexpr double kLeastFraction = 0.01;
inline const std::vector<InletKind>& InletKinds() {
  static const std::vector<InletKind> kinds = {
      {Kind::Subcooled},          {Kind::Bubble},           {Kind::Fraction, kLeastFraction},
      {Kind::Fraction, 0.05},     {Kind::Fraction, 0.25},   {Kind::Fraction, 0.5},
      {Kind::Fraction, 0.75},     {Kind::Fraction, 0.99},   {Kind::Dew},
      {Kind::Superheated}};
  return kinds;
}
inline constexpr double kPressures[] = {1.5, 3.0, 7.0, 15.0};  // bar
inline constexpr double kRatios[] = {0.1, 0.3, 0.6, 0.9};      // discharge / inlet pressure
inline constexpr double kSubcooling = 20.0, kSuperheat = 20.0;  // K
inline constexpr double kFeedFlow = 100.0;                       // kmol/h
inline constexpr double kAreaRatio = 0.3;
// The Diener method's valve: 10 cm² and a Kv of 40 m³/h, a form
// resistance A0² / (C_DIENER Kv²) of about 1.6 at the block's C_DIENER.
inline constexpr double kValveArea = 1e-3, kValveKv = 40.0;

// The block's flow methods, as FLOW_CALC spells them, each over the inlets
// its law is for: the liquid laws over the subcooled and saturated liquid
// and the least vapour fraction, the vapour law over the saturated and
// superheated vapour, the two-phase laws over every inlet.
struct Method {
  const char* name;
  std::vector<Kind> kinds;      // empty: every inlet
  bool leastFraction = true;    // with kinds given: the least vapour fraction too
  bool readsAreaRatio = false;
};
inline const std::vector<Method>& Methods() {
  static const std::vector<Method> methods = {
      {"Incompressible Fluid", {Kind::Subcooled, Kind::Bubble}, true, true},
      {"Compressible Fluid", {Kind::Dew, Kind::Superheated}, false, true},
      {"Leung-Grolmes", {Kind::Subcooled, Kind::Bubble}, true, false},
      {"Schmidt-Westphal", {}, true, false},
      {"Henry-Fauske Frozen", {}, true, false},
      {"Ideal HEM (DIERS)", {}, true, false},
      {"Ideal HEM (Simpson)", {}, true, false},
      {"Diener", {}, true, true},
  };
  return methods;
}
inline bool Covers(const Method& m, const InletKind& k) {
  if (m.kinds.empty()) return true;
  if (k.kind == Kind::Fraction) return m.leastFraction && k.vf == kLeastFraction;
  return std::find(m.kinds.begin(), m.kinds.end(), k.kind) != m.kinds.end();
}

struct Point {
  const Fluid* fluid;
  const Method* method;
  InletKind inlet;
  double p, ratio;
  bool pure() const { return fluid->components.size() == 1; }
  std::string label() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, ", %g bar, discharge ratio %g", p, ratio);
    return std::string(method->name) + ", " + fluid->name + ", " + Label(inlet) + buf;
  }
};
// Every point of one method.
inline std::vector<Point> Points(const Method& method) {
  std::vector<Point> out;
  for (const Fluid& f : Fluids())
    for (const InletKind& k : InletKinds()) {
      if (!Covers(method, k)) continue;
      for (double p : kPressures)
        for (double r : kRatios) out.push_back({&f, &method, k, p, r});
    }
  return out;
}

// --- the fluid as the property package gives it ----------------------------------------------

// A state of the fluid: temperature (°C), molar vapour fraction, phase
// compositions, molar weights (kg/kmol), molar densities (kmol/m³), the
// molar entropy (kJ/(kmol K)) and the molar enthalpy (the package's unit).
struct State {
  double t = 0.0, p = 0.0, vf = 0.0;
  std::vector<double> x, y;
  double mw = 0.0, mwv = 0.0, mwl = 0.0, rhov = 0.0, rhol = 0.0, s = 0.0, h = 0.0;
  // The homogeneous mixture's mass volume, m³/kg.
  double massVolume() const { return (vf / rhov + (1.0 - vf) / rhol) / mw; }
  double massDensity() const { return 1.0 / massVolume(); }
};

class Package {
 public:
  explicit Package(const Fluid& f) : m_pkg(Find(f.components)), m_z(f.z) {}
  const ferrant::PropertyPackage& package() const { return m_pkg; }
  bool pure() const { return m_z.size() == 1; }

  // Σ z_i K_i − 1 (bubble) and 1 − Σ z_i / K_i (dew) at t and p, each
  // rising with t; ideal liquid: K_i = Psat_i(t) / p.
  double bubbleExcess(double t, double p) const {
    const std::vector<ferrant::Deriv> k = m_pkg.KValues(t, p, m_z);
    double sum = 0.0;
    for (std::size_t i = 0; i < m_z.size(); ++i) sum += m_z[i] * k[i].v;
    return sum - 1.0;
  }
  double dewExcess(double t, double p) const {
    const std::vector<ferrant::Deriv> k = m_pkg.KValues(t, p, m_z);
    double sum = 0.0;
    for (std::size_t i = 0; i < m_z.size(); ++i) sum += m_z[i] / k[i].v;
    return 1.0 - sum;
  }
  double bubbleT(double p) const {
    return Bisect([&](double t) { return bubbleExcess(t, p); }, -150.0, 500.0);
  }
  double dewT(double p) const {
    return Bisect([&](double t) { return dewExcess(t, p); }, -150.0, 500.0);
  }
  // The pressure at which the liquid at t boils, Σ z_i Psat_i(t).
  double bubbleP(double t) const { return (bubbleExcess(t, 1.0) + 1.0) * 1.0; }

  // One phase of composition z (vf 0 or 1), or the two phases at a pure
  // component's saturation temperature t with vapour fraction vf.
  State phases(double t, double p, double vf) const { return Fill(t, p, vf, m_z, m_z); }
  // The equilibrium state at t and p (a mixture between its bubble and
  // dew points splits by Rachford-Rice; a pure component is one phase).
  State at(double t, double p) const { return at(t, p, bubbleT(p), dewT(p)); }
  // The state of vapour fraction vf at p.
  State withFraction(double p, double vf) const {
    const double tb = bubbleT(p), td = dewT(p);
    if (pure()) return phases(tb, p, vf);
    const double t = Bisect([&](double t) { return at(t, p, tb, td).vf - vf; }, tb, td);
    return at(t, p, tb, td);
  }
  // The state of molar entropy s, or molar enthalpy h, at p.
  State isentrope(double s, double p) const { return withLevel(&State::s, s, p); }
  State isenthalp(double h, double p) const { return withLevel(&State::h, h, p); }
  // The vapour's heat-capacity ratio at t.
  double heatCapacityRatio(double t, const std::vector<double>& y) const {
    return m_pkg.VapourCp(t, y).v / m_pkg.VapourCv(t, y).v;
  }

 private:
  static std::vector<const ferrant::ComponentData*> Find(const std::vector<const char*>& names) {
    std::vector<const ferrant::ComponentData*> out;
    for (const char* n : names) out.push_back(ferrant::FindComponent(n));
    return out;
  }
  // The state at p where `of` (the entropy or the enthalpy, each rising
  // with t) is `level`.
  State withLevel(double State::*of, double level, double p) const {
    const double tb = bubbleT(p), td = dewT(p);
    const State liquid = phases(tb, p, 0.0), vapour = phases(td, p, 1.0);
    auto single = [&](double vf) {
      return [&, vf](double t) { return phases(t, p, vf).*of - level; };
    };
    if (level <= liquid.*of) return phases(Bisect(single(0.0), tb - 400.0, tb), p, 0.0);
    if (level >= vapour.*of) return phases(Bisect(single(1.0), td, td + 400.0), p, 1.0);
    if (pure()) return phases(tb, p, (level - liquid.*of) / (vapour.*of - liquid.*of));
    return at(Bisect([&](double t) { return at(t, p, tb, td).*of - level; }, tb, td), p, tb, td);
  }
  // The same at p's bubble point tb and dew point td, worked out once for
  // a search over t at that p rather than at each of its trials.
  State at(double t, double p, double tb, double td) const {
    if (t <= tb) return phases(t, p, 0.0);
    if (t >= td) return phases(t, p, 1.0);
    const ferrant::Split split = m_pkg.RachfordRice(t, p, m_z);
    return Fill(t, p, split.beta, split.x, split.y);
  }
  // The root of a function rising through 0 in [lo, hi].
  template <class F>
  static double Bisect(const F& f, double lo, double hi) {
    for (int k = 0; k < 100; ++k) {
      const double mid = 0.5 * (lo + hi);
      if (mid == lo || mid == hi) break;
      (f(mid) < 0.0 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
  }
  State Fill(double t, double p, double vf, const std::vector<double>& x,
             const std::vector<double>& y) const {
    State s;
    s.t = t, s.p = p, s.vf = vf, s.x = x, s.y = y;
    s.mw = m_pkg.MolarWeight(m_z).v;
    s.mwv = m_pkg.MolarWeight(y).v;
    s.mwl = m_pkg.MolarWeight(x).v;
    s.rhov = m_pkg.VapourMolarDensity(t, p, y).v;
    s.rhol = m_pkg.LiquidMolarDensity(t, x).v;
    s.s = vf * m_pkg.VapourEntropy(t, p, y).v + (1.0 - vf) * m_pkg.LiquidEntropy(t, x).v;
    s.h = vf * m_pkg.VapourEnthalpy(t, y).v + (1.0 - vf) * m_pkg.LiquidEnthalpy(t, x).v;
    return s;
  }

  ferrant::PropertyPackage m_pkg;
  std::vector<double> m_z;
};

// The inlet of a point, and what its user fixes for it: the temperature,
// or (a pure component at saturation) the vapour fraction.
struct Inlet {
  State state;
  bool byFraction = false;
};
inline Inlet InletOf(const Package& pkg, const Point& pt) {
  const double p = pt.p;
  switch (pt.inlet.kind) {
    case Kind::Subcooled: return {pkg.phases(pkg.bubbleT(p) - kSubcooling, p, 0.0), false};
    case Kind::Bubble: return {pkg.phases(pkg.bubbleT(p), p, 0.0), pkg.pure()};
    case Kind::Fraction: return {pkg.withFraction(p, pt.inlet.vf), pkg.pure()};
    case Kind::Dew: return {pkg.phases(pkg.dewT(p), p, 1.0), pkg.pure()};
    case Kind::Superheated: return {pkg.phases(pkg.dewT(p) + kSuperheat, p, 1.0), false};
  }
  return {};
}

// --- the point as a user sets it up and solves it ---------------------------------------------

// While it lives, the host's and the models' messages go nowhere: a grid's
// failed points say a great deal, and the solve's own message is kept.
class Quiet : public ZEKMessageSink {
 public:
  Quiet() { install(this); }
  ~Quiet() override { install(nullptr); }
  int WriteLine(const char*) override { return 0; }
  int EndMessage(int) override { return 0; }

 private:
  static void install(ZEKMessageSink* sink) {
    zek::SetMessageSink(sink);
    DLLInitializationData record{1, sink, nullptr, nullptr};
    VRInitialize(&record);
  }
};

// The sheet of one point: "" or what could not be set.  With
// `trueComponents` the block's flashes work in true components, under a
// chemistry of its own.
inline std::string SetUp(zek::Flowsheet& fs, const Point& pt, const Inlet& in, bool trueComponents = false) {
  if (!fs.SetComponents("Default", pt.fluid->list)) return fs.Error();
  if (fs.AddModel("PSV_BASE", "H") == nullptr) return fs.Error();
  if (!fs.SetValue("H.FLOW_CALC", KRValue(pt.method->name))) return fs.Error();
  if (trueComponents) {
    model_sheet::AddChemistry(fs, "Chemistry.GRID");
    if (!fs.SetValue("H.CHEMISTRYNAME", KRValue("Chemistry.GRID")) ||
        !fs.SetValue("H.TRUECOMPS", KRValue("Yes")))
      return fs.Error();
  }
  std::vector<std::pair<std::string, double>> fixed = {
      {"IN_F.F", kFeedFlow}, {"IN_F.P", pt.p}, {"IN_F.AV", 1.0}, {"OUT_P.P", pt.ratio * pt.p}};
  for (std::size_t i = 0; i < pt.fluid->components.size(); ++i)
    fixed.push_back({std::string("IN_F.Z(\"") + pt.fluid->components[i] + "\")", pt.fluid->z[i]});
  fixed.push_back(in.byFraction ? std::pair<std::string, double>{"VF", in.state.vf}
                                : std::pair<std::string, double>{"T", in.state.t});
  if (pt.method->readsAreaRatio) fixed.push_back({"AREA_RATIO", kAreaRatio});
  if (std::string(pt.method->name) == "Diener") {
    fixed.push_back({"A0", kValveArea});
    fixed.push_back({"KV_DIENER", kValveKv});
  }
  for (const auto& [path, value] : fixed)
    if (!fs.SetSpec("H." + path, ZQ_Fixed) || !fs.SetValue("H." + path, KRValue(value)))
      return path + ": " + fs.Error();
  return "";
}

// The point solved, quietly; the host's kept reports are cleared after it.
inline zek::SolveResult Solve(zek::Flowsheet& fs, const Point& pt, const Inlet& in,
                              const zek::NewtonOptions& options = {}, bool trueComponents = false) {
  const Quiet quiet;
  zek::SolveResult r;
  r.message = SetUp(fs, pt, in, trueComponents);
  if (r.message.empty()) r = zek::SolveSteadyState(fs, options);
  zek::clearDiagnostics();
  return r;
}

inline double Value(zek::Flowsheet& fs, const std::string& path) {
  auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("H." + path));
  return q ? q->Value() : std::nan("");
}

// What a failed solve's message names: the solver's status and the owner
// of the first equation it names ("H: Molar_density [row 57]" the block's,
// "H.PFLASH2O(1): entropy [row 17]" the outlet flash's), as the path below
// the block, the block's own with the equation's name; "set-up" where the
// point could not be set up or assembled.  A point whose message goes on
// to say that a model refuses it (its start found no state to meet, or
// the solve's state cannot be) is classed by that model, "refused by
// FHEMS(1).FIT_SPECVOL": a state the model does not represent, not a
// start the solve failed from.
inline std::string FailureClass(const zek::SolveResult& r) {
  if (r.equations == 0)  // never assembled
    return "set-up: " + r.message.substr(0, r.message.find_first_of(";:\n"));
  const std::string status = zek::StatusName(r.newton.status);
  const std::string& m = r.message;
  for (const char* said : {"no steady state to meet:\n  H", "cannot be:\n  H"}) {
    const std::size_t at = m.find(said);
    if (at == std::string::npos) continue;
    const std::size_t owner = at + std::string(said).size() - 1, end = m.find(':', owner);
    if (end == std::string::npos) continue;
    const std::string path = m.substr(owner, end - owner);
    return "refused by " + (path == "H" ? std::string("the block") : path.substr(2));
  }
  for (std::size_t at = m.find('H'); at != std::string::npos; at = m.find('H', at + 1)) {
    if (at > 0 && m[at - 1] != ' ' && m[at - 1] != '(') continue;
    std::size_t end = at + 1;
    while (end < m.size() && m[end] != ':' && m[end] != ' ' && m[end] != ',' && m[end] != ';') ++end;
    if (end + 1 >= m.size() || m[end] != ':' || m[end + 1] != ' ') continue;
    const std::string owner = m.substr(at, end - at);
    if (owner == "H") {  // the block's own equation, by its name
      const std::size_t name = end + 2, stop = m.find(" [", name);
      return status + " in the block: " + m.substr(name, stop == std::string::npos ? 0 : stop - name);
    }
    if (owner.rfind("H.", 0) == 0) return status + " in " + owner.substr(2);
  }
  return status;
}

// --- closed forms, SI units (Pa, kg/m³, kg/(m² s)) -------------------------------------------

// The critical ratio of the saturated omega method, the root in (0, 1) of
// η² + (ω² − 2ω)(1 − η)² + 2ω² ln η + 2ω²(1 − η) = 0.
inline double OmegaCriticalRatio(double w) {
  double lo = 1e-12, hi = 1.0 - 1e-12;
  for (int k = 0; k < 200; ++k) {
    const double e = 0.5 * (lo + hi);
    if (e == lo || e == hi) break;
    const double f = e * e + (w * w - 2 * w) * (1 - e) * (1 - e) + 2 * w * w * std::log(e) +
                     2 * w * w * (1 - e);
    (f < 0.0 ? lo : hi) = e;
  }
  return 0.5 * (lo + hi);
}
// The saturated omega method's flux from p0 (Pa) and v0 (m³/kg) into the
// exit ratio ηa: critical, η_c sqrt(p0 / (v0 ω)), when ηa ≤ η_c; else
//   sqrt(−2 (ω ln ηa + (ω − 1)(1 − ηa)) p0 / v0) / (ω (1 / ηa − 1) + 1).
inline double OmegaFlux(double w, double p0, double v0, double etaA) {
  const double etaC = OmegaCriticalRatio(w);
  if (etaA <= etaC) return etaC * std::sqrt(p0 / (v0 * w));
  return std::sqrt(-2 * (w * std::log(etaA) + (w - 1) * (1 - etaA)) * p0 / v0) /
         (w * (1 / etaA - 1) + 1);
}
// The two-point ω from the volumes at p0 and at η p0.
inline double TwoPointOmega(double v0, double vEta, double eta) {
  return (vEta / v0 - 1) * eta / (1 - eta);
}

// Incompressible: G = sqrt(2 ρ Δp / (1 − β²)).
inline double IncompressibleFlux(const State& in, double pOut, double beta) {
  return std::sqrt(2 * in.massDensity() * (in.p - pOut) * 1e5 / (1 - beta * beta));
}
// The ideal-gas nozzle with the approach factor, at the throat ratio
// max(ηa, (2 / (k + 1))^(k / (k − 1))):
//   G = sqrt(2 k / (k − 1) p0 ρ0 (η^(2/k) − η^((k+1)/k)) / (1 − β²)).
inline double NozzleFlux(const Package& pkg, const State& in, double etaA, double beta) {
  const double k = pkg.heatCapacityRatio(in.t, in.y);
  const double eta = std::max(etaA, std::pow(2 / (k + 1), k / (k - 1)));
  const double rho = in.mwv * in.rhov;
  return std::sqrt(2 * k / (k - 1) * in.p * 1e5 * rho *
                   (std::pow(eta, 2 / k) - std::pow(eta, (k + 1) / k)) / (1 - beta * beta));
}
// The DIERS omega method: ω from the volumes at the inlet and at 0.7 of
// its pressure on its isentrope (the block's HEM_ETA), at least 1e-5.
inline double DiersFlux(const Package& pkg, const State& in, double etaA) {
  const double eta = 0.7;
  const State ref = pkg.isentrope(in.s, eta * in.p);
  const double w = std::max(1e-5, TwoPointOmega(in.massVolume(), ref.massVolume(), eta));
  return OmegaFlux(w, in.p * 1e5, in.massVolume(), etaA);
}
// The API 520 omega method.  Saturated and two-phase inlets: ω = 9 (v9 /
// v0 − 1), v9 at 0.9 p0 on the isentrope.  Subcooled liquid: ω_s = 9
// (ρ_l0 / ρ9 − 1), ρ9 at 0.9 of the saturation pressure p_s at the
// inlet's temperature; the transition ratio η_st = 2 ω_s / (1 + 2 ω_s)
// tells low subcooling (η_s = p_s / p0 ≥ η_st: flashing before the
// throat, critical ratio η_c = η_s 2ω_s/(2ω_s − 1) (1 − sqrt(1 − (2ω_s −
// 1)/(2ω_s η_s)))) from high (the liquid chokes at p_s); the liquid's
// incompressible flux down to p_s (or the exit) where no flashing occurs.
inline double Api520OmegaFlux(const Package& pkg, const State& in, double etaA) {
  const double p0 = in.p * 1e5;
  if (in.vf > 0.0 || pkg.bubbleP(in.t) >= in.p * (1 - 1e-9)) {
    const State ref = pkg.isentrope(in.s, 0.9 * in.p);
    const double w = 9 * (ref.massVolume() / in.massVolume() - 1);
    return OmegaFlux(w, p0, in.massVolume(), etaA);
  }
  const double ps = pkg.bubbleP(in.t), etaS = ps / in.p;
  const State ref = pkg.isentrope(in.s, 0.9 * ps);
  const double rhoL = in.massDensity(), w = 9 * (rhoL * ref.massVolume() - 1);
  const double etaSt = 2 * w / (1 + 2 * w);
  auto liquid = [&](double eta) { return std::sqrt(2 * rhoL * p0 * (1 - eta)); };
  auto flashing = [&](double eta) {
    const double bracket = 2 * (1 - etaS) + 2 * (w * etaS * std::log(etaS / eta) - (w - 1) * (etaS - eta));
    return std::sqrt(bracket * p0 * rhoL) / (w * (etaS / eta - 1) + 1);
  };
  if (etaA >= etaS) return liquid(etaA);
  if (etaS < etaSt) return liquid(etaS);
  const double r = 2 * w / (2 * w - 1);
  const double etaC = std::abs(r) > 1e12 ? 0.5 : etaS * r * (1 - std::sqrt(1 - 1 / (r * etaS)));
  return flashing(std::max(etaA, etaC));
}

}  // namespace psv_grid
