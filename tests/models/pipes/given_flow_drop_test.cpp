// Each pipe that takes a given flow, asked as a user asks it (from the
// type's defaults, the feed and the geometry given) for water, liquid
// propane and nitrogen through the tests' pipe of 100 m and 0.1 m from
// the inlet's pressure, forwards, and flowing back where the pipe lets its
// flow reverse (GLOBALRFLOW with PDRIVEN, the flow given below 0 with the
// pressure of the end it leaves by).  Each row either solves, its ends'
// pressures standing apart by Darcy and Weisbach's drop at the pipe's own
// friction factor (Churchill's at the package's density and viscosity,
// computed here; a gas's flow the isothermal integral's at the pressures
// it solved to), or is refused by name: a liquid whose drop at the given
// flow exceeds the pressure it enters at (its outlet would stand at or
// below 0) is refused by its start before Newton's first step, naming the
// pipe, the flow, that drop, the inlet's pressure and what to give
// instead (PIPE_INT and PIPE_INT2 the section that finds no pressure left,
// PIPE_INT2 flowing back after its failed solve); a gas past what the
// pipe's law passes (the two-point law's largest flux, the isothermal
// choke of the entering state) is refused by its start alike, naming that
// flux, weighed at the given entering state.  Near the choke PIPE_INT2's
// drop lies between the isothermal integral's and the one at the entering
// density all along.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_messages.h"
#include "tests/models/input_list.h"
#include "tests/models/pipes/pipe_int2_holder.h"
#include "tests/models/pipes/pipe_points.h"

namespace {

using input_list::Row;
using input_list::Values;

constexpr double kLength = 100.0, kDiam = 0.1, kRough = 4.5e-5, kPi = 3.141593;  // the flowsheet's PI

struct Fluid {
  const char* name;
  bool gas;
  double t, p;  // C and bar, entering
  ferrant::PropertyPackage package() const { return ferrant::PropertyPackage({ferrant::FindComponent(name)}); }
  double h() const {
    const double one[1] = {1.0};
    return gas ? package().VapourEnthalpy(t, one).v : package().LiquidEnthalpy(t, one).v;
  }
};
const Fluid kWater{"WATER", false, 25.0, 5.0};
const Fluid kPropane{"PROPANE", false, 20.0, 20.0};  // its vapour pressure 8.4 bar
const Fluid kNitrogen{"N2", true, 30.0, 5.0};

// Darcy and Weisbach's drop (bar) of the liquid at its entering state
// through `length` of the pipe at `flow`: Churchill's factor at Re =
// 999.89 rho v D / mu (mu in cP, the models' constant).
double DarcyDrop(const Fluid& f, double flow, double length = kLength) {
  const double one[1] = {1.0};
  const ferrant::PropertyPackage pkg = f.package();
  const double rho = pkg.LiquidMassDensity(f.t, one).v, mu = pkg.LiquidViscosity(f.t, one).v;
  const double v = flow * pkg.MolarWeight(one).v / 3600.0 / rho / (kPi / 4 * kDiam * kDiam);
  const double friction = pipe_test::ChurchillFriction(999.89 * rho * v * kDiam / mu, kRough / kDiam);
  return friction * length / kDiam * rho * v * v / 2 / 1e5;
}

// The gas's drop (bar) at `flow` through the pipe from `pIn`: the
// isothermal integral's (pipe_test::DrivenFlow, its flow rising with the
// drop up to the choke, found by halving), and the one at the entering
// density all along, Darcy and Weisbach's with Churchill's factor at the
// flux.
double IntegralDrop(const Fluid& f, double flow, double pIn) {
  double low = 0.0, high = pIn;
  for (int k = 0; k < 60; ++k) {
    const double mid = 0.5 * (low + high);
    const double passed = pipe_test::DrivenFlow(f.name, true, f.t, pIn, mid, {kLength, kDiam, kRough});
    (passed < flow ? low : high) = mid;
  }
  return 0.5 * (low + high);
}
double EnteringDensityDrop(const Fluid& f, double flow, double pIn) {
  const double one[1] = {1.0};
  const ferrant::PropertyPackage pkg = f.package();
  const double rho = pkg.VapourMassDensity(f.t, pIn, one).v, mu = pkg.VapourViscosity(f.t, one).v;
  const double flux = flow * pkg.MolarWeight(one).v / 3600.0 / (kPi / 4 * kDiam * kDiam);
  const double friction = pipe_test::ChurchillFriction(999.89 * flux * kDiam / mu, kRough / kDiam);
  return friction * kLength / kDiam * flux * flux / (2 * rho) / 1e5;
}

// The isothermal choke flow (kmol/h) of the gas entering at `pIn`, the
// friction factor the flux of `flow` takes: the root u of u - ln u = f L /
// D + 1, the flux sqrt(rho p / u) (the entering isothermal Mach number
// 1 / sqrt(u)).
double ChokeFlow(const Fluid& f, double flow, double pIn) {
  const double one[1] = {1.0};
  const ferrant::PropertyPackage pkg = f.package();
  const double rho = pkg.VapourMassDensity(f.t, pIn, one).v, mu = pkg.VapourViscosity(f.t, one).v;
  const double mw = pkg.MolarWeight(one).v, area = kPi / 4 * kDiam * kDiam;
  const double flux = flow * mw / 3600.0 / area;
  const double a = pipe_test::ChurchillFriction(999.89 * flux * kDiam / mu, kRough / kDiam) * kLength / kDiam;
  double u = 1.0 + a + std::sqrt(2.0 * a);
  for (int k = 0; k < 50; ++k) u -= u * ((u - std::log(u)) - (a + 1.0)) / (u - 1.0);
  return std::sqrt(rho * pIn * 1e5 / u) * area * 3600.0 / mw;
}

enum class Type { Cdp, Cdp2, Cdp3, Int, Int2 };
const char* Tag(Type t) {
  switch (t) {
    case Type::Cdp: return "pipe_cdp";
    case Type::Cdp2: return "pipe_cdp2";
    case Type::Cdp3: return "pipe_cdp3";
    case Type::Int: return "pipe_int";
    case Type::Int2: return "pipe_int2";
  }
  return "";
}
bool Ports(Type t) { return t == Type::Cdp || t == Type::Cdp3 || t == Type::Int; }
std::string At(Type t, const char* port, const char* member) {
  return std::string(port) + (Ports(t) ? "." : "_") + member;
}

struct Given {
  Type type;
  const Fluid* fluid;
  double flow;  // kmol/h, its magnitude
  bool back;    // given below 0, flowing from OUT_P to IN_F
  // Flowing back, the pressure given is the outlet's, the end it enters
  // by, rather than the inlet's, the end it leaves by.
  bool entering;
  // Refused: every part said; empty: it solves.
  std::vector<std::string> said;
  // A gas near its choke, whose solved drop lags the isothermal integral's
  // (below).
  bool nearChoke = false;
  // The end it leaves by started at a user's guess of half the entering
  // end's pressure, which answers none of what the start weighs.
  bool guessed = false;
};
std::string NameOf(const ::testing::TestParamInfo<Given>& info) {
  const Given& g = info.param;
  std::string name = std::string(Tag(g.type)) + "_" + g.fluid->name + "_" +
                     std::to_string(static_cast<long>(g.flow)) +
                     (g.back ? g.entering ? "_back_from_the_outlet" : "_back_to_the_inlet" : "") +
                     (g.guessed ? "_leaving_pressure_guessed" : "");
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
}
void PrintTo(const Given& g, std::ostream* os) { *os << NameOf({g, 0}); }

// What a user gives the pipe of `g`: the geometry, the feed at its flow
// and the inlet's pressure (flowing back, the inlet's, the end it leaves
// by, or the outlet's, the end it enters by), and what enters at the
// outlet where the flow may reverse.
Row RowOf(const Given& g) {
  const Fluid& f = *g.fluid;
  const Type t = g.type;
  const char* phases = f.gas ? "Vapor-Only" : "Liquid-Only";
  const std::string quoted = "(\"" + std::string(f.name) + "\")", bare = "(" + std::string(f.name) + ")";
  const std::string& index = t == Type::Int2 ? bare : quoted;
  Row r{.name = NameOf({g, 0}), .components = std::string(f.name) + "\""};
  Values v = {{"L", kLength}, {"DIAM", kDiam}, {"RUFF", kRough}, {"ANGLE", 0.0}, {"EFF", 1.0}, {"CERO_VEL", 122.0}};
  switch (t) {
    case Type::Cdp:
      r.type = "PIPE_CDP";
      r.options = {{"VALIDPHASES", KRValue(phases)}};
      v.insert(v.end(), {{"L_EQV", kLength}, {"IN_F.FRAC", 1.0}, {"IN_F.FRAC_R", 0.0}, {"IN_F.T", f.t}});
      break;
    case Type::Cdp2:
    case Type::Cdp3:
      r.type = t == Type::Cdp2 ? "PIPE_CDP2" : "PIPE_CDP3";
      r.options = {{"VALIDPHASES", KRValue(phases)}};
      v.insert(v.end(), {{"L_EQV", kLength}, {At(t, "IN_F", "T"), f.t}, {At(t, "IN_F", "AV"), 1.0},
                         {At(t, "IN_F", "SLIP"), 1.0}});
      if (t == Type::Cdp3) v.push_back({"VOIDAGE", 1.0});
      if (g.back) r.options.insert(r.options.end(), {{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}});
      break;
    case Type::Int:
      // A liquid's inlet point takes IN_F's temperature; a vapour's the
      // inlet drop P_DROPIN.
      r.type = "PIPE_INT";
      r.options = {{"NPTS", KRValue(5)}, {"VALIDPHASES", KRValue(phases)}};
      v.insert(v.end(), {{"IN_F.FRAC", 1.0}});
      v.push_back(f.gas ? std::pair<std::string, double>{"P_DROPIN", 0.0}
                        : std::pair<std::string, double>{"IN_F.T", f.t});
      break;
    case Type::Int2:
      r.type = "PIPE_INT2";
      r.options = pipe_test::HolderOptions({{"VALIDPHASES", KRValue(phases)}, {"PDRIVEN", KRValue(true)},
                                            {"NPTS", KRValue(5)}, {"GLOBALRFLOW", KRValue(g.back)}});
      v.insert(v.end(), {{"IN_F_AV", 1.0}, {"DIAM_OUT", kDiam}, {"DPIN", 0.0}});
      break;
  }
  v.push_back({At(t, "IN_F", "F"), g.back ? -g.flow : g.flow});
  v.push_back({At(t, g.back && g.entering ? "OUT_P" : "IN_F", "P"), f.p});
  v.push_back({At(t, "IN_F", "H"), f.h()});
  v.push_back({At(t, "IN_F", "Z") + index, 1.0});
  if (g.back) {
    v.push_back({At(t, "OUT_P", "HREV"), f.h()});
    v.push_back({At(t, "OUT_P", "ZREV") + index, 1.0});
    if (t == Type::Int2) {
      v.push_back({"IN_F_AVREV", 1.0});
    } else {
      v.push_back({At(t, "OUT_P", "TREV"), f.t});
      v.push_back({At(t, "OUT_P", "AVREV"), 1.0});
    }
  }
  r.fixes = v;
  if (g.guessed) r.starts = {{At(t, g.back ? "IN_F" : "OUT_P", "P"), 0.5 * f.p}};
  return r;
}

// The number shown after `before` in `m` (NaN where it is not there).
double Shown(const std::string& m, const std::string& before, std::size_t from = 0) {
  const std::size_t at = m.find(before, from);
  return at == std::string::npos ? std::nan("") : std::strtod(m.c_str() + at + before.size(), nullptr);
}

// A gas past what the pipe's law passes: said by the start, weighed at
// the given entering state, no Newton step taken.
const std::vector<std::string> kLaw = {"M: past the two-point law's largest flux",
                                       "give it as several two-point pipes in series", "or as a PIPE_INT",
                                       "no Newton step was taken"};
const std::vector<std::string> kIsothermal = {"M: past the isothermal choke",
                                              "give a smaller flow, a larger DIAM, a shorter L or a higher inlet pressure",
                                              "no Newton step was taken"};
const std::vector<std::string> kIsothermalBack = {
    "M: past the isothermal choke: its outlet mass flux ", "flowing back, from its outlet to its inlet",
    "give a smaller flow, a larger DIAM, a shorter L or a higher outlet pressure", "no Newton step was taken"};
// A liquid's drop past the inlet's pressure: said by the start, no Newton
// step taken.
const std::vector<std::string> kNoOutlet = {"M: no outlet pressure is left at the given flow of ",
                                            "give a smaller flow, a larger DIAM or a higher inlet pressure",
                                            "no Newton step was taken"};
const std::vector<std::string> kNoSection = {"M: no pressure is left past point ",
                                             "give a smaller flow, a larger DIAM or a higher inlet pressure",
                                             "no Newton step was taken"};
// PIPE_INT2 flowing back from the outlet's pressure: said after the
// failed solve (its start leaves the outlet point's temperature to the
// solve, so that the refusal's operands are not settled at the start).
const std::vector<std::string> kNoSectionBack = {"M: no pressure is left past point ",
                                                 "(flowing back, from its outlet to its inlet)",
                                                 "give a smaller flow, a larger DIAM or a higher outlet pressure"};
// Flowing back from the outlet's pressure: no pressure left at the inlet.
const std::vector<std::string> kNoInlet = {"M: no inlet pressure is left at the given flow of ",
                                           "(flowing back, from its outlet to its inlet)",
                                           "give a smaller flow, a larger DIAM or a higher outlet pressure",
                                           "no Newton step was taken"};

class GivenFlowDrop : public ::testing::TestWithParam<Given> {};

TEST_P(GivenFlowDrop, SolvesByDarcyOrIsRefusedNamingTheState) {
  const Given& g = GetParam();
  const Fluid& f = *g.fluid;
  const Row r = RowOf(g);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  bool ok = false;
  std::string m;
  if (g.type == Type::Cdp) {
    // Its clock has no steady state: started as a run.
    zek::Integrator run(s.fs);
    ok = run.Start();
    m = run.Report().message;
  } else {
    const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
    ok = solved.ok;
    m = solved.message;
    // Refused by the start: no Newton iteration taken.
    if (!g.said.empty() && g.said.back() == "no Newton step was taken") {
      EXPECT_EQ(solved.newton.iterations, 0) << m;
    }
  }
  // The rows stand clear of the border: a liquid's drop by hand is below
  // three quarters of the inlet's pressure or above one and a half times it.
  // Past it a liquid is refused, but flowing back from the pressure of the
  // end it leaves by.
  if (!f.gas) {
    const double hand = DarcyDrop(f, g.flow);
    ASSERT_TRUE(hand < 0.75 * f.p || hand > 1.5 * f.p) << hand;
    ASSERT_EQ(g.said.empty(), hand < f.p || (g.back && !g.entering)) << hand;
  }
  if (g.said.empty()) {
    ASSERT_TRUE(ok) << m;
    const double in = input_list::ValueAt(s.fs, At(g.type, "IN_F", "P"));
    const double out = input_list::ValueAt(s.fs, At(g.type, "OUT_P", "P"));
    // The entering end's pressure less the leaving end's.
    const double drop = g.back ? out - in : in - out;
    if (f.gas && g.nearChoke) {
      // Each section's friction is taken at its upwind point's density,
      // the highest along it: the drop falls short of the integral's, the
      // more the nearer the choke, and passes the one at the entering
      // density all along.
      const double entering = g.back ? out : in;
      EXPECT_LT(drop, IntegralDrop(f, g.flow, entering));
      EXPECT_GT(drop, EnteringDensityDrop(f, g.flow, entering));
    } else if (f.gas) {
      const double entering = g.back ? out : in;
      EXPECT_NEAR(pipe_test::DrivenFlow(f.name, true, f.t, entering, drop, {kLength, kDiam, kRough}), g.flow,
                  0.01 * g.flow);
    } else {
      const double hand = DarcyDrop(f, g.flow);
      EXPECT_NEAR(drop, hand, 0.01 * hand);
    }
    return;
  }
  ASSERT_FALSE(ok);
  for (const std::string& part : g.said) EXPECT_NE(m.find(part), std::string::npos) << part << "\n" << m;
  if (f.gas && (g.type == Type::Int || g.type == Type::Int2)) {
    // The choke flow it names: the isothermal gas's of the entering state
    // at the given flux's friction factor.
    const double named = ChokeFlow(f, g.flow, f.p);
    EXPECT_NEAR(Shown(m, "kg/m2/s (", m.find(") passes ")), named, 1e-5 * named) << m;
    EXPECT_GT(g.flow, named);
  }
  if (f.gas) return;
  const double hand = DarcyDrop(f, g.flow);
  if (g.type == Type::Int || g.type == Type::Int2) {
    // The march stands at the first point its section cannot reach: the
    // section's drop, a fifth of the pipe's, past what the sections
    // before it left of the entering end's pressure (flowing back, from
    // point 5).
    const double section = DarcyDrop(f, g.flow, kLength / 5);
    const int passed = static_cast<int>(std::floor(f.p / section)), before = g.back ? 5 - passed : passed;
    EXPECT_NE(m.find("no pressure is left past point " + std::to_string(before) + " at the given flow of " +
                     zek::ShownNumber(g.back ? -g.flow : g.flow) + " kmol/h"),
              std::string::npos)
        << m;
    EXPECT_NEAR(Shown(m, ") is "), section, 0.01 * section) << m;
    EXPECT_NEAR(Shown(m, "more than the "), f.p - passed * section, 0.01 * f.p) << m;
    return;
  }
  EXPECT_NE(m.find("the given flow of " + zek::ShownNumber(g.back ? -g.flow : g.flow) + " kmol/h"),
            std::string::npos)
      << m;
  EXPECT_NEAR(Shown(m, ") is "), hand, 0.01 * hand) << m;
  EXPECT_NEAR(Shown(m, "more than the pressure it enters at, M." + At(g.type, g.back ? "OUT_P" : "IN_F", "P") + " = "),
              f.p, 1e-9)
      << m;
  // Named once.
  EXPECT_EQ(m.find("pressure is left at"), m.rfind("pressure is left at")) << m;
}

// Water at 1e4 kmol/h drops 3.5 bar of its 5, at 2e4 13.7; liquid
// propane at 2000 kmol/h 1.6 bar of its 20, at 1e4 some 40; nitrogen at
// 60 kmol/h passes, at 600 it is past the two-point law's largest flux
// (343 kmol/h) and the isothermal choke (371 kmol/h).  Flowing back from
// the pressure of the end it leaves by, the pipe has an answer at every
// flow (the end it enters by stands above it by the drop, PIPE_INT2's
// outlet pressure shot from the inlet's where the type's start is below
// the drop); from the pressure of the end it enters by, the same as
// forwards.
std::vector<Given> Rows() {
  std::vector<Given> rows;
  auto each = [&](Type t, bool back, const std::vector<std::string>& liquid, const std::vector<std::string>& gas) {
    rows.push_back({t, &kWater, 1e4, back, true, {}});
    rows.push_back({t, &kWater, 2e4, back, true, liquid});
    rows.push_back({t, &kPropane, 2000.0, back, true, {}});
    rows.push_back({t, &kPropane, 1e4, back, true, liquid});
    rows.push_back({t, &kNitrogen, 60.0, back, true, {}});
    rows.push_back({t, &kNitrogen, 600.0, back, true, gas});
  };
  for (Type t : {Type::Cdp, Type::Cdp2, Type::Cdp3}) each(t, false, kNoOutlet, kLaw);
  each(Type::Int, false, kNoSection, kIsothermal);
  // PIPE_INT2 pressure driven, its flow given and DPIN at 0, both ways;
  // nitrogen near its isothermal choke (about 370 kmol/h at the flux's
  // friction factor) solves up to 365 kmol/h, and from 370 on is refused
  // by its start.
  for (bool back : {false, true}) {
    const std::vector<std::string>& liquid = back ? kNoSectionBack : kNoSection;
    rows.push_back({Type::Int2, &kWater, 1e4, back, true, {}});
    rows.push_back({Type::Int2, &kWater, 2e4, back, true, liquid});
    rows.push_back({Type::Int2, &kPropane, 2000.0, back, true, {}});
    rows.push_back({Type::Int2, &kPropane, 1e4, back, true, liquid});
    rows.push_back({Type::Int2, &kNitrogen, 60.0, back, true, {}});
    const std::vector<std::string>& gas = back ? kIsothermalBack : kIsothermal;
    for (double flow : {200.0, 300.0, 340.0, 365.0})
      rows.push_back({Type::Int2, &kNitrogen, flow, back, true, {}, true});
    for (double flow : {370.0, 380.0, 600.0}) rows.push_back({Type::Int2, &kNitrogen, flow, back, true, gas});
  }
  // Flowing back from the inlet's pressure, the end it leaves by: every
  // flow has an answer, the liquids' drops past the inlet's pressure too.
  rows.push_back({Type::Int2, &kWater, 1e4, true, false, {}});
  rows.push_back({Type::Int2, &kWater, 2e4, true, false, {}});
  rows.push_back({Type::Int2, &kPropane, 2000.0, true, false, {}});
  rows.push_back({Type::Int2, &kPropane, 1e4, true, false, {}});
  rows.push_back({Type::Int2, &kNitrogen, 60.0, true, false, {}});
  for (Type t : {Type::Cdp2, Type::Cdp3}) {
    each(t, true, kNoInlet, kLaw);
    rows.push_back({t, &kWater, 1e4, true, false, {}});
    rows.push_back({t, &kPropane, 2000.0, true, false, {}});
    rows.push_back({t, &kNitrogen, 60.0, true, false, {}});
  }
  // Each fluid again with the pressure of the end it leaves by guessed by
  // the user (half the entering end's): the same answers and refusals,
  // the refusals before Newton's first step as without the guess.
  for (Type t : {Type::Cdp, Type::Cdp2, Type::Cdp3, Type::Int, Type::Int2})
    for (bool back : {false, true}) {
      if (back && (t == Type::Cdp || t == Type::Int)) continue;
      const bool marched = t == Type::Int || t == Type::Int2;
      const std::vector<std::string>& past =
          marched ? (back ? kNoSectionBack : kNoSection) : (back ? kNoInlet : kNoOutlet);
      const std::vector<std::string>& choked = marched ? (back ? kIsothermalBack : kIsothermal) : kLaw;
      for (const Fluid* f : {&kWater, &kPropane, &kNitrogen}) {
        const double low = f == &kWater ? 1e4 : f == &kPropane ? 2000.0 : 60.0;
        const double high = f == &kWater ? 2e4 : f == &kPropane ? 1e4 : 600.0;
        rows.push_back({t, f, low, back, true, {}, false, true});
        rows.push_back({t, f, high, back, true, f->gas ? choked : past, false, true});
      }
    }
  return rows;
}
INSTANTIATE_TEST_SUITE_P(Pipes, GivenFlowDrop, ::testing::ValuesIn(Rows()), NameOf);

}  // namespace
