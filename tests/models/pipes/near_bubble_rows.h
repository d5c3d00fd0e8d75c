// The near-bubble pipe tests' fixtures: the fluids and their hand flash
// (Raoult's law on the package's vapour pressures), the cases (a fluid, its
// entering state, its flow and the pipe sized to it), the drop of Darcy and
// Weisbach with Churchill's factor of a liquid that stays liquid, and each
// pipe type's row of what a user gives, forwards and driven both ways.
// Shared by near_bubble_test.cpp and at_rest_test.cpp.
#pragma once
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_integrator.h"
#include "tests/models/input_list.h"
#include "tests/models/pipes/pipe_int2_holder.h"
#include "tests/models/pipes/pipe_points.h"

namespace near_bubble {

using input_list::Row;
using input_list::Values;

// --- the fluids by hand ---
struct Fluid {
  std::vector<const char*> names;
  std::vector<double> z;
  ferrant::PropertyPackage package() const {
    std::vector<const ferrant::ComponentData*> data;
    for (const char* n : names) data.push_back(ferrant::FindComponent(n));
    return ferrant::PropertyPackage(data);
  }
  double psat(std::size_t i, double t) const { return ferrant::VapourPressure(*ferrant::FindComponent(names[i]), t); }
};

// Raoult's split of the fluid at T and P: the vapour's molar share (0 at
// and below the bubble point, 1 at and above the dew point), each phase's
// composition.
struct HandSplit {
  double beta;
  std::vector<double> x, y;
};
inline HandSplit RaoultSplit(const Fluid& f, double t, double p) {
  const std::size_t n = f.z.size();
  std::vector<double> k(n);
  double bubble = 0.0, dew = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    k[i] = f.psat(i, t) / p;
    bubble += f.z[i] * k[i];
    dew += f.z[i] / k[i];
  }
  HandSplit s{0.0, f.z, f.z};
  if (bubble <= 1.0 || dew <= 1.0) {
    s.beta = bubble <= 1.0 ? 0.0 : 1.0;
    for (std::size_t i = 0; i < n; ++i) (bubble <= 1.0 ? s.y[i] : s.x[i]) = bubble <= 1.0 ? k[i] * f.z[i] / bubble : f.z[i] / k[i] / dew;
    return s;
  }
  // Rachford and Rice: sum z (K - 1) / (1 + beta (K - 1)) falls with beta.
  auto rr = [&](double b) {
    double r = 0.0;
    for (std::size_t i = 0; i < n; ++i) r += f.z[i] * (k[i] - 1) / (1 + b * (k[i] - 1));
    return r;
  };
  double lo = 0.0, hi = 1.0;
  for (int it = 0; it < 200; ++it) (rr(0.5 * (lo + hi)) > 0.0 ? lo : hi) = 0.5 * (lo + hi);
  s.beta = 0.5 * (lo + hi);
  for (std::size_t i = 0; i < n; ++i) {
    s.x[i] = f.z[i] / (1 + s.beta * (k[i] - 1));
    s.y[i] = k[i] * s.x[i];
  }
  return s;
}
inline double EnthalpyAt(const Fluid& f, double t, double p) {
  const ferrant::PropertyPackage package = f.package();
  const HandSplit s = RaoultSplit(f, t, p);
  return (1 - s.beta) * package.LiquidEnthalpy(t, s.x).v + s.beta * package.VapourEnthalpy(t, s.y).v;
}
// The bubble point at P (°C): sum z Psat(T) = P.
// The components are found by name once, not at each of its 200 halvings.
inline double BubblePoint(const Fluid& f, double p) {
  std::vector<const ferrant::ComponentData*> data;
  for (const char* n : f.names) data.push_back(ferrant::FindComponent(n));
  double lo = -150.0, hi = 400.0;
  for (int it = 0; it < 200; ++it) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    double s = 0.0;
    for (std::size_t i = 0; i < f.z.size(); ++i) s += f.z[i] * ferrant::VapourPressure(*data[i], mid);
    (s > p ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
}
// The temperature at which the fluid at P holds the enthalpy h, by
// bisection (the enthalpy rises with T; a pure fluid's jumps at its
// boiling point, where the bisection ends).
inline double HandFlashTemperature(const Fluid& f, double h, double p) {
  double lo = -150.0, hi = 400.0;
  for (int it = 0; it < 200; ++it) (EnthalpyAt(f, 0.5 * (lo + hi), p) > h ? hi : lo) = 0.5 * (lo + hi);
  return 0.5 * (lo + hi);
}

// --- the rows ---
struct Pipe {
  double length, diam;
};
struct Case {
  std::string name;
  Fluid fluid;
  double p;      // bar, entering
  double below;  // K below the bubble point, entering
  double flow;   // kmol/h
  Pipe pipe;
  // The liquid's drop over the pipe as a multiple of how far the entering
  // pressure stands above the bubble pressure at the entering
  // temperature: the pipe's length so chosen (boiling part way); 0, the
  // pipe as given and liquid all the way (the drop Darcy and Weisbach's).
  double boil = 1.5;
  bool liquid() const { return boil == 0.0; }
  double t() const { return BubblePoint(fluid, p) - below; }
  double h() const { return fluid.package().LiquidEnthalpy(t(), fluid.z).v; }
  // The entering pressure less the bubble pressure at the entering
  // temperature.
  double margin() const {
    double bubble = 0.0;
    for (std::size_t i = 0; i < fluid.z.size(); ++i) bubble += fluid.z[i] * fluid.psat(i, t());
    return p - bubble;
  }
};

// The drop (bar) of the liquid at the entering state through the pipe at
// the flow: Darcy and Weisbach with Churchill's factor, Re = 999.89 rho v
// D / mu (mu in cP), the flowsheet's PI.
inline double LiquidDrop(const Case& c) {
  const ferrant::PropertyPackage package = c.fluid.package();
  const double rho = package.LiquidMassDensity(c.t(), c.fluid.z).v;
  const double mu = package.LiquidViscosity(c.t(), c.fluid.z).v;
  const double mw = package.MolarWeight(c.fluid.z).v;
  const double area = 3.141593 / 4 * c.pipe.diam * c.pipe.diam;
  const double v = c.flow * mw / 3600 / rho / area;
  const double f = pipe_test::ChurchillFriction(999.89 * rho * v * c.pipe.diam / mu, 4.5e-5 / c.pipe.diam);
  return f * c.pipe.length / c.pipe.diam * rho * v * v / 2 / 1e5;
}

// The case with its pipe's length set by `boil`.
inline Case Sized(Case c) {
  if (!c.liquid()) c.pipe.length *= c.boil * c.margin() / LiquidDrop(c);
  return c;
}

// How each pipe type names what the rows give and read.
enum class Type { Int, Int2, Int2Driven, Int2OutletGiven, Int2DrivenOutletGiven, Cdp, Cdp2, Cdp3 };
struct TypeRow {
  Type type;
  const char* tag;
  const char* model;
  bool ports;  // IN_F.F, else IN_F_F
  bool run;    // no steady state: a run's start
};
inline constexpr TypeRow kTypes[] = {{Type::Int, "pipe_int", "PIPE_INT", true, false},
                              {Type::Int2, "pipe_int2", "PIPE_INT2", false, false},
                              {Type::Int2Driven, "pipe_int2_driven", "PIPE_INT2", false, false},
                              {Type::Int2OutletGiven, "pipe_int2_outlet_given", "PIPE_INT2", false, false},
                              {Type::Int2DrivenOutletGiven, "pipe_int2_driven_outlet_given", "PIPE_INT2", false, false},
                              {Type::Cdp, "pipe_cdp", "PIPE_CDP", true, true},
                              {Type::Cdp2, "pipe_cdp2", "PIPE_CDP2", false, false},
                              {Type::Cdp3, "pipe_cdp3", "PIPE_CDP3", true, false}};
inline std::string At(const TypeRow& t, const char* port, const std::string& member) {
  return std::string(port) + (t.ports ? "." : "_") + member;
}
inline std::string Component(const TypeRow& t, const char* port, const char* member, const char* c) {
  // The stand-in holder's arrays are indexed without quotes.
  const bool int2 = t.type == Type::Int2 || t.type == Type::Int2Driven || t.type == Type::Int2OutletGiven ||
                    t.type == Type::Int2DrivenOutletGiven;
  return At(t, port, member) + (int2 ? "(" + std::string(c) + ")" : "(\"" + std::string(c) + "\")");
}

struct NearBubbleRow {
  Case c;
  TypeRow type;
  Row row;
};
inline void PrintTo(const NearBubbleRow& r, std::ostream* os) { *os << r.row.name; }

// The row's pipe solved as its type is used: a run's start for the types
// run from a state, a steady solve for the rest.
struct Solved {
  bool ok;
  std::string message;
  int iterations;
};
inline Solved SolveAsUsed(const TypeRow& t, zek::Flowsheet& fs) {
  if (t.run) {
    zek::Integrator run(fs);
    const bool ok = run.Start();
    return {ok, run.Report().message, run.Report().newtonIterations};
  }
  const zek::SolveResult solved = zek::SolveSteadyState(fs);
  return {solved.ok, solved.message, solved.newton.iterations};
}

// The outlet pressure the driven PIPE_INT2 is given: the entering one less
// the liquid's drop at the case's flow (the flow itself where it stays
// liquid, a little less where it boils).
inline double DrivenOutlet(const Case& c) { return c.p - LiquidDrop(c); }

inline NearBubbleRow Make(const Case& c, const TypeRow& t) {
  Row r{.name = std::string(t.tag) + "_" + c.name, .type = t.model};
  for (const char* n : c.fluid.names) r.components += std::string(n) + "\"";
  Values v;
  const Pipe& g = c.pipe;
  switch (t.type) {
    case Type::Int:
      r.options = {{"NPTS", KRValue(5)}, {"VALIDPHASES", KRValue("Vapor-Liquid")}};
      v = {{"L", g.length}, {"DIAM", g.diam}, {"RUFF", 4.5e-5}, {"ANGLE", 0.0}, {"EFF", 1.0}, {"CERO_VEL", 122.0},
           {"IN_F.FRAC", 1.0}, {"P_DROPIN", 0.0}, {"IN_F.F", c.flow}};
      break;
    case Type::Int2:
    case Type::Int2Driven:
    case Type::Int2OutletGiven:
    case Type::Int2DrivenOutletGiven: {
      // Pressure driven: the inlet drop DPIN held at 0 and either the flow
      // or the outlet pressure given, or both given and DPIN freed; not
      // pressure driven, both given and DPIN follows.
      const bool driven = t.type == Type::Int2Driven, freed = t.type == Type::Int2DrivenOutletGiven;
      const bool outlet = driven || freed || t.type == Type::Int2OutletGiven;
      r.options = pipe_test::HolderOptions({{"VALIDPHASES", KRValue("Vapor-Liquid")},
                                            {"PDRIVEN", KRValue(t.type != Type::Int2OutletGiven)},
                                            {"NPTS", KRValue(5)}});
      v = {{"L", g.length}, {"DIAM", g.diam}, {"ANGLE", 0.0}, {"RUFF", 4.5e-5}, {"EFF", 1.0}, {"CERO_VEL", 122.0},
           {"IN_F_AV", 1.0}, {"DIAM_OUT", g.diam}};
      if (t.type == Type::Int2 || driven) v.push_back({"DPIN", 0.0});
      if (freed) r.frees = {"DPIN"};
      if (outlet) v.push_back({"OUT_P_P", DrivenOutlet(c)});
      if (!driven) v.push_back({"IN_F_F", c.flow});
      break;
    }
    case Type::Cdp:
      r.options = {{"VALIDPHASES", KRValue("Vapor-Liquid")}};
      v = {{"L", g.length}, {"L_EQV", g.length}, {"DIAM", g.diam}, {"RUFF", 4.5e-5}, {"ANGLE", 0.0}, {"EFF", 1.0},
           {"CERO_VEL", 122.0}, {"IN_F.FRAC", 1.0}, {"IN_F.FRAC_R", 0.0}, {"IN_F.F", c.flow}, {"IN_F.T", c.t()}};
      break;
    case Type::Cdp2:
    case Type::Cdp3:
      r.options = {{"VALIDPHASES", KRValue("Vapor-Liquid")}};
      v = {{"DIAM", g.diam}, {"L", g.length}, {"L_EQV", g.length}, {"RUFF", 4.5e-5}, {"EFF", 1.0}, {"ANGLE", 0.0},
           {"CERO_VEL", 122.0}, {At(t, "IN_F", "T"), c.t()}, {At(t, "IN_F", "AV"), 1.0},
           {At(t, "IN_F", "SLIP"), 1.0}, {At(t, "IN_F", "F"), c.flow}};
      if (t.type == Type::Cdp3) v.push_back({"VOIDAGE", 1.0});
      break;
  }
  v.push_back({At(t, "IN_F", "P"), c.p});
  v.push_back({At(t, "IN_F", "H"), c.h()});
  for (std::size_t i = 0; i < c.fluid.names.size(); ++i)
    v.push_back({Component(t, "IN_F", "Z", c.fluid.names[i]), c.fluid.z[i]});
  r.fixes = v;
  return {c, t, r};
}

// The cases, each pipe sized.
inline std::vector<Case> Cases() {
  const Fluid alkanes{{"N-HEXANE", "N-HEPTANE"}, {0.5, 0.5}};
  const Fluid light{{"METHANE", "ETHANE", "PROPANE", "N-BUTANE", "N-PENTANE"}, {0.02, 0.08, 0.3, 0.35, 0.25}};
  const Fluid methanolWater{{"METHANOL", "WATER"}, {0.5, 0.5}};
  const Fluid ammonia{{"AMMONIA"}, {1.0}};
  const Fluid water{{"WATER"}, {1.0}};
  // Hydrogen dissolved in a condensable, as a high-pressure separator's
  // liquid leaves it: with methane in hexane at 40 bar (its bubble point
  // near 74 C), in toluene at 100 bar (near 207 C).
  const Fluid hydrogenHexane{{"HYDROGEN", "METHANE", "N-HEXANE"}, {0.02, 0.03, 0.95}};
  const Fluid hydrogenToluene{{"HYDROGEN", "TOLUENE"}, {0.09, 0.91}};
  // 300 kmol/h through a 0.1 m pipe, 100 m long where the liquid stays
  // liquid, else as long as makes the liquid's drop half as much again as
  // it stands above its bubble pressure; 1e5 kmol/h through a pipe of the
  // same velocity, and 1e-3 kmol/h through a capillary it flows along at
  // a Reynolds number of 500, well clear of the friction factor's steep
  // turn between laminar and turbulent flow (at the same velocity it would
  // stand at 2500, where its boiling outlet's drop jumps and the
  // two-point pipes' outlet pressure has no root to find).  Methanol and water at 0.2 bar
  // enter 0.1 K below their bubble point: a two-point pipe, one element
  // long, has no answer 0.5 K below, its outlet's vapour, some five
  // thousand times the liquid's volume, taking more drop than the flow
  // has to give.
  const Pipe pipe{100.0, 0.1};
  auto scaled = [&](double flow) { return Pipe{pipe.length, pipe.diam * std::sqrt(flow / 300.0)}; };
  auto laminar = [&](const Fluid& f, double flow, double reynolds) {
    const ferrant::PropertyPackage package = f.package();
    const double t = BubblePoint(f, 3.0), mass = flow * package.MolarWeight(f.z).v / 3600;
    return Pipe{pipe.length, 4 * 999.89 * mass / (3.141593 * package.LiquidViscosity(t, f.z).v * reynolds)};
  };
  const std::vector<Case> cases = {
      {"hexane_heptane_half_kelvin", alkanes, 3.0, 0.5, 300.0, pipe},
      {"hexane_heptane_five_kelvin", alkanes, 3.0, 5.0, 300.0, pipe, 0.0},
      {"light_hydrocarbon", light, 30.0, 0.5, 300.0, pipe},
      {"methanol_water", methanolWater, 0.2, 0.1, 300.0, pipe},
      {"ammonia", ammonia, 10.0, 0.5, 300.0, pipe},
      {"water", water, 2.0, 0.5, 300.0, pipe},
      {"hydrogen_methane_hexane", hydrogenHexane, 40.0, 0.5, 300.0, pipe},
      {"hydrogen_toluene", hydrogenToluene, 100.0, 0.5, 300.0, pipe},
      {"small_flow", alkanes, 3.0, 0.5, 1e-3, laminar(alkanes, 1e-3, 500.0)},
      {"large_flow", alkanes, 3.0, 0.5, 1e5, scaled(1e5)},
  };
  std::vector<Case> sized;
  for (const Case& c : cases) sized.push_back(Sized(c));
  return sized;
}

// The rows: each case on each pipe type.
inline std::vector<NearBubbleRow> Rows() {
  std::vector<NearBubbleRow> rows;
  for (const TypeRow& t : kTypes)
    for (const Case& c : Cases()) rows.push_back(Make(c, t));
  return rows;
}

// --- driven both ways where the flow may reverse ---
// The pipes that carry a reverse flow (GLOBALRFLOW and PDRIVEN), driven
// by the outlet pressure alone: below the inlet's by the liquid's drop at
// the case's flow, the flow enters at the inlet (boiling on the way where
// the case does); above it by as much, the same liquid entering at the
// outlet at the same temperature, and flowing back it stays liquid (the
// inlet's pressure stands above its bubble pressure), so its flow is the
// case's, reversed: the Darcy and Weisbach drop of an incompressible
// liquid in a level pipe is the same either way.
struct ReverseRow {
  Case c;
  TypeRow type;
  bool back;
  Row row;
};
inline void PrintTo(const ReverseRow& r, std::ostream* os) { *os << r.row.name; }

inline ReverseRow MakeReverse(const Case& c, const TypeRow& t, bool back) {
  const bool int2 = t.type == Type::Int2Driven;
  Row r = Make(c, t).row;
  r.name = std::string(int2 ? "pipe_int2" : t.tag) + (back ? "_backward_" : "_forward_") + c.name;
  const double outlet = back ? c.p + LiquidDrop(c) : c.p - LiquidDrop(c);
  Values v;
  for (const auto& given : r.fixes)
    if (given.first != At(t, "IN_F", "F") && given.first != At(t, "OUT_P", "P")) v.push_back(given);
  v.push_back({At(t, "OUT_P", "P"), outlet});
  // What enters at the outlet against the forward direction.
  v.push_back({At(t, "OUT_P", "HREV"), c.h()});
  for (std::size_t i = 0; i < c.fluid.names.size(); ++i)
    v.push_back({Component(t, "OUT_P", "ZREV", c.fluid.names[i]), c.fluid.z[i]});
  if (int2) {
    v.push_back({"IN_F_AVREV", 1.0});
  } else {
    v.push_back({At(t, "OUT_P", "TREV"), c.t()});
    v.push_back({At(t, "OUT_P", "AVREV"), 1.0});
  }
  r.fixes = v;
  if (int2)
    r.options = pipe_test::HolderOptions({{"VALIDPHASES", KRValue("Vapor-Liquid")},
                                          {"PDRIVEN", KRValue(true)},
                                          {"GLOBALRFLOW", KRValue(true)},
                                          {"NPTS", KRValue(5)}});
  else
    r.options.insert(r.options.end(), {{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}});
  return {c, t, back, r};
}

inline std::vector<ReverseRow> ReverseRows() {
  std::vector<ReverseRow> rows;
  for (const TypeRow& t : kTypes)
    if (t.type == Type::Int2Driven || t.type == Type::Cdp2 || t.type == Type::Cdp3)
      for (const Case& c : Cases())
        for (bool back : {false, true}) rows.push_back(MakeReverse(c, t, back));
  return rows;
}

}  // namespace near_bubble
