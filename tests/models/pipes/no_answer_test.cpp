// Pipes asked for more gas than they can pass, as a user asks it, in every
// pipe type: each is refused naming the pipe, the point or the choke and
// the flow the pipe passes there, or (where the pipe's own law holds the
// end at its choke) solved with the end at the sound speed and above the
// outlet's pressure; the same pipe at a flow it can pass solves.  A run of
// the gas pipe whose feed is raised past the choke stops there, naming it.
// A two-point pipe driven by its pressures without reverse flow, its
// outlet given above its inlet less its head (level, climbing or
// falling), is named as one whose flow would run backwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "tests/models/pipes/pipe_int2_holder.h"
#include "tests/models/pipes/pipe_points.h"
#include "tests/models/pipes/plug_flow_run.h"
#include "tests/models/regimes.h"

namespace {

using input_list::Options;
using input_list::Row;
using input_list::Values;
using pipe_test::Join;
using pipe_test::VapourEnthalpy;
using pipe_test::Z;
using regimes::Regime;

const Values kWall = {{"RUFF", 4.5e-5}, {"ANGLE", 0.0}, {"EFF", 1.0}, {"CERO_VEL", 122.0}};

// Where a pure gas's pipe solves, its flow is the isothermal ideal gas's
// the end pressures drive (pipe_points.h), within 1 %: what five points,
// or the two ends' mean friction, make of the integral where the pressure
// falls little.
std::function<void(zek::Flowsheet&)> IsothermalFlow(const char* component, double f, double t, double p, double l,
                                                    std::string outlet) {
  return [=](zek::Flowsheet& fs) {
    const double drop = p - input_list::ValueAt(fs, outlet);
    EXPECT_NEAR(pipe_test::DrivenFlow(component, true, t, p, drop, {l, 0.1, 4.5e-5}), f, 0.01 * f);
  };
}

// --- PIPE_INT: a pure gas, `f` kmol/h at `t` C and `p` bar, through `l` m
// of a 0.1 m pipe in five points.
Row IntGas(const std::string& name, const char* component, double f, double t, double p, double l) {
  return {.name = name,
          .type = "PIPE_INT",
          .components = std::string(component) + "\"",
          .options = {{"NPTS", KRValue(5)}, {"VALIDPHASES", KRValue("Vapor-Only")}},
          .fixes = Join({{"IN_F.F", f}, {"IN_F.P", p}, {Z("IN_F.", component), 1.0}, {"IN_F.FRAC", 1.0},
                         {"IN_F.H", VapourEnthalpy(component, t)}, {"P_DROPIN", 0.0}, {"L", l}, {"DIAM", 0.1}},
                        kWall),
          .answer = IsothermalFlow(component, f, t, p, l, "OUT_P.P")};
}

// --- PIPE_INT2 in its stand-in holder, driven from 5 bar to `outlet`.
Row Int2Driven(const std::string& name, const char* component, double outlet) {
  return {.name = name,
          .type = "PIPE_INT2",
          .components = std::string(component) + "\"",
          .options = pipe_test::HolderOptions({{"PDRIVEN", KRValue(true)}}),
          .fixes = Join({{"L", 100.0}, {"DIAM", 0.1}, {"DIAM_OUT", 0.1}, {"IN_F_P", 5.0}, {"IN_F_AV", 1.0},
                         {"DPIN", 0.0}, {"OUT_P_P", outlet}, {Z("IN_F_", component), 1.0}, {"T_(0)", 30.0}},
                        kWall),
          // The velocity at the outlet point is at most the sound speed
          // there; where the pressures ask more, the point stays at the
          // choke above the outlet's pressure.
          .answer = [outlet](zek::Flowsheet& fs) {
            const double fraction =
                input_list::ValueAt(fs, "VEL_(5)") / input_list::ValueAt(fs, "SONIC_VEL_OUT");
            EXPECT_LE(fraction, 1.0);
            if (fraction > 0.99) {
              EXPECT_GT(input_list::ValueAt(fs, "P_(5)"), outlet);
            }
          }};
}

// --- The two-point pipes: a pure gas at `t` C and `p` bar through `l` m of
// a level 0.1 m pipe.  PIPE_CDP2 names its stream members "IN_F_F",
// PIPE_CDP3 its holder's ports "IN_F.F".
Row TwoPointGas(const std::string& name, const char* type, const char* component, double f, double t, double p,
                double l) {
  const bool ports = std::string(type) == "PIPE_CDP3";
  const std::string in = ports ? "IN_F." : "IN_F_";
  Values v = Join({{in + "F", f}, {in + "P", p}, {in + "T", t}, {in + "H", VapourEnthalpy(component, t)},
                   {Z(in, component), 1.0}, {in + "AV", 1.0}, {in + "SLIP", 1.0}, {"DIAM", 0.1}, {"L", l},
                   {"L_EQV", l}},
                  kWall);
  if (ports) v.push_back({"VOIDAGE", 1.0});
  return {.name = name,
          .type = type,
          .components = std::string(component) + "\"",
          .options = {{"VALIDPHASES", KRValue("Vapor-Only")}},
          .fixes = v,
          .answer = IsothermalFlow(component, f, t, p, l, ports ? "OUT_P.P" : "OUT_P_P")};
}
// The same pipes driven by their pressures without reverse flow, from
// `p` bar at the inlet to `outlet` at the outlet, a pure gas or liquid at
// `t` C through 300 m of 0.1 m at `angle` rad, under "Liquid-Only" or
// "Vapor-Only", or the phase option `phases` where named (a liquid that
// may flash).
Row TwoPointDriven(const std::string& name, const char* type, const char* component, bool liquid, double t,
                   double p, double outlet, double angle, const char* phases = nullptr) {
  const bool ports = std::string(type) == "PIPE_CDP3";
  const std::string in = ports ? "IN_F." : "IN_F_";
  const double one[1] = {1.0};
  const ferrant::PropertyPackage package({ferrant::FindComponent(component)});
  const double h = liquid ? package.LiquidEnthalpy(t, one).v : package.VapourEnthalpy(t, one).v;
  Values v = Join({{in + "P", p}, {ports ? "OUT_P.P" : "OUT_P_P", outlet}, {in + "T", t}, {in + "H", h},
                   {Z(in, component), 1.0}, {in + "AV", 1.0}, {in + "SLIP", 1.0}, {"DIAM", 0.1}, {"L", 300.0},
                   {"L_EQV", 300.0}, {"RUFF", 4.5e-5}, {"ANGLE", angle}, {"EFF", 1.0}, {"CERO_VEL", 122.0}},
                  {});
  if (ports) v.push_back({"VOIDAGE", 1.0});
  return {.name = name,
          .type = type,
          .components = std::string(component) + "\"",
          .options = {{"VALIDPHASES", KRValue(phases != nullptr ? phases : liquid ? "Liquid-Only" : "Vapor-Only")},
                      {"PDRIVEN", KRValue(true)}},
          .fixes = v};
}
// PIPE_CDP, started as a run (its clock has no steady state).
Row CdpGas(const std::string& name, const char* component, double f, double t, double p, double l) {
  return {.name = name,
          .type = "PIPE_CDP",
          .components = std::string(component) + "\"",
          .options = {{"VALIDPHASES", KRValue("Vapor-Only")}},
          .fixes = Join({{"IN_F.F", f}, {"IN_F.P", p}, {"IN_F.T", t}, {"IN_F.H", VapourEnthalpy(component, t)},
                         {Z("IN_F.", component), 1.0}, {"IN_F.FRAC", 1.0}, {"IN_F.FRAC_R", 0.0}, {"L", l},
                         {"L_EQV", l}, {"DIAM", 0.1}},
                        kWall),
          .answer = IsothermalFlow(component, f, t, p, l, "OUT_P.P")};
}

const std::vector<std::string> kIsothermal = {"M: past the isothermal choke",
                                              "give a smaller flow, a larger DIAM, a shorter L or a higher inlet pressure"};
const std::vector<std::string> kLaw = {"M: past the two-point law's largest flux",
                                       "give it as several two-point pipes in series", "or as a PIPE_INT"};
const std::vector<std::string> kBackwards = {"M: its flow would run backwards",
                                             "driven by its pressures without reverse flow",
                                             "let the flow reverse (GLOBALRFLOW with PDRIVEN) or give"};
const std::vector<std::string> kEnd = {"M: choked at the outlet", "the most any gas carries at that end's pressure",
                                       "give a smaller flow, a larger DIAM or a higher outlet pressure"};

// The flow (kmol/h) of carbon dioxide at 30 C that the isothermal ideal
// gas's integral drops from 50 to 10 bar through 100 m of a level 0.1 m
// pipe (pipe_points.h).
const double kCo2EightyPercentFlow = pipe_test::DrivenFlow("CARBON-DIOXIDE", true, 30.0, 50.0, 40.0, {100.0, 0.1, 4.5e-5});

const std::vector<Regime> kRegimes = {
    // 350 kmol/h of nitrogen at 5 bar has no subsonic outlet after 300 m,
    // cold or warm; a tenth of it has.  Far past the isothermal choke of
    // the given inlet, the start names it in place of what the failed
    // solve's iterate would say (choke_test.cpp).
    {IntGas("int_n2_choked", "N2", 350.0, 30.0, 5.0, 300.0), kIsothermal},
    {IntGas("int_n2_cold_choked", "N2", 400.0, -140.15, 5.0, 300.0), kIsothermal},
    {IntGas("int_n2_subsonic", "N2", 35.0, 30.0, 5.0, 300.0), {}},
    {IntGas("int_methane_choked", "METHANE", 600.0, 20.0, 5.0, 300.0), kIsothermal},
    {IntGas("int_hydrogen_choked", "HYDROGEN", 1500.0, 20.0, 5.0, 300.0), kIsothermal},
    {IntGas("int_hydrogen_subsonic", "HYDROGEN", 100.0, 20.0, 5.0, 300.0), {}},
    // Driven by its pressures, the distributed pipe's outlet point stays
    // at its choke.
    {Int2Driven("int2_n2_driven_to_vacuum", "N2", 0.05), {}},
    {Int2Driven("int2_co2_driven_to_vacuum", "CARBON-DIOXIDE", 0.05), {}},
    {Int2Driven("int2_n2_driven_subsonic", "N2", 4.5), {}},
    // The two-point pipes: past their law's largest flux (choke_test.cpp).
    {TwoPointGas("cdp2_n2_choked", "PIPE_CDP2", "N2", 600.0, 30.0, 5.0, 300.0), kLaw},
    {TwoPointGas("cdp2_n2_subsonic", "PIPE_CDP2", "N2", 60.0, 30.0, 5.0, 300.0), {}},
    {TwoPointGas("cdp3_ammonia_choked", "PIPE_CDP3", "AMMONIA", 500.0, 100.0, 10.0, 500.0), kLaw},
    {TwoPointGas("cdp3_ammonia_subsonic", "PIPE_CDP3", "AMMONIA", 50.0, 100.0, 10.0, 500.0), {}},
    // PIPE_CDP: through 5 m the law has an answer at 1500 kmol/h, its
    // outlet faster than sound; through 300 m the flow is past the law's
    // largest flux, weighed at the given state.
    {CdpGas("cdp_n2_choked", "N2", 1500.0, 30.0, 5.0, 5.0), kEnd, true},
    {CdpGas("cdp_n2_past_the_law", "N2", 1500.0, 30.0, 5.0, 300.0), kLaw, true},
    {CdpGas("cdp_n2_subsonic", "N2", 60.0, 30.0, 5.0, 300.0), {}, true},
    // Carbon dioxide at 50 bar given the flow the isothermal integral drops
    // by 80 % through 100 m: past the two-point law's largest flux
    // (Co2EightyPercentDrop, below); a fifth of that flow passes.
    {CdpGas("cdp_co2_50_bar_80_percent_drop", "CARBON-DIOXIDE", kCo2EightyPercentFlow, 30.0, 50.0, 100.0), kLaw,
     true},
    {CdpGas("cdp_co2_50_bar_subsonic", "CARBON-DIOXIDE", 0.2 * kCo2EightyPercentFlow, 30.0, 50.0, 100.0), {}, true},
    // Driven by their pressures without reverse flow, the outlet given
    // above the inlet: level or climbing, no forward flow meets them.
    {TwoPointDriven("cdp2_n2_5_bar_backwards", "PIPE_CDP2", "N2", false, 30.0, 5.0, 5.5, 0.0), kBackwards},
    {TwoPointDriven("cdp3_n2_50_bar_backwards", "PIPE_CDP3", "N2", false, 30.0, 50.0, 51.0, 0.0), kBackwards},
    {TwoPointDriven("cdp3_methane_5_bar_climbing_backwards", "PIPE_CDP3", "METHANE", false, 20.0, 5.0, 5.2, 0.3),
     kBackwards},
    {TwoPointDriven("cdp2_water_5_bar_backwards", "PIPE_CDP2", "WATER", true, 20.0, 5.0, 6.0, 0.0), kBackwards},
    {TwoPointDriven("cdp3_water_20_bar_climbing_backwards", "PIPE_CDP3", "WATER", true, 20.0, 20.0, 20.5, 0.3),
     kBackwards},
    {TwoPointDriven("cdp3_hexane_3_bar_backwards", "PIPE_CDP3", "N-HEXANE", true, 25.0, 3.0, 3.5, 0.0), kBackwards},
    {TwoPointDriven("cdp2_hexane_20_bar_climbing_backwards", "PIPE_CDP2", "N-HEXANE", true, 25.0, 20.0, 21.0, 0.3),
     kBackwards},
    // The same pipes with the outlet below the inlet solve; so does a
    // falling one whose head lifts the outlet above the inlet.
    {TwoPointDriven("cdp2_n2_5_bar_forward", "PIPE_CDP2", "N2", false, 30.0, 5.0, 4.5, 0.0), {}},
    {TwoPointDriven("cdp3_water_20_bar_forward", "PIPE_CDP3", "WATER", true, 20.0, 20.0, 19.5, 0.0), {}},
    {TwoPointDriven("cdp2_water_5_bar_falling_forward", "PIPE_CDP2", "WATER", true, 20.0, 5.0, 6.0, -0.3), {}},
};

class PipeRegimes : public ::testing::TestWithParam<Regime> {};
TEST_P(PipeRegimes, SolvedOrRefusedNamingTheChoke) { regimes::ExpectSolvedOrRefused(GetParam()); }
TEST_P(PipeRegimes, GivenValuesThatCannotBeAreRefusedByPath) {
  regimes::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Pipes, PipeRegimes, ::testing::ValuesIn(kRegimes), regimes::NameOf);

// The 80 % drop's flow by hand against the two-point law's largest flux by
// hand: at p / rho = c at both ends the law passes at most 2 (sqrt 2 - 1)
// p1 sqrt(D / (f L c)), f Churchill's at that flux (the model's Reynolds
// number, 999.89 G D / mu), some 3 % below the integral's flow.  The
// refusal is weighed at the pipe's given state (its start's trial, the
// outlet at the inlet's pressure), not at the failed start's last
// iterate: the flux it names is the closed form's at the factor of the
// flux given, to the message's six figures.
TEST(Co2EightyPercentDrop, IsPastTheTwoPointLawsLargestFlux) {
  const double one[1] = {1.0};
  const ferrant::PropertyPackage co2({ferrant::FindComponent("CARBON-DIOXIDE")});
  const double rho = co2.VapourMassDensity(30.0, 50.0, one).v, mu = co2.VapourViscosity(30.0, one).v;
  const double mw = co2.MolarWeight(one).v, c = 50e5 / rho, area = 3.141593 / 4 * 0.01;
  double most = 1000.0;  // kg/m2/s
  for (int k = 0; k < 100; ++k) {
    const double f = pipe_test::ChurchillFriction(999.89 * most * 0.1 / mu, 4.5e-5 / 0.1);
    most = 2.0 * (std::sqrt(2.0) - 1.0) * 50e5 / std::sqrt(f * 100.0 / 0.1 * c);
  }
  const double flux = kCo2EightyPercentFlow * mw / 3600.0 / area;
  EXPECT_GT(flux, 1.02 * most);
  const Row r = CdpGas("co2", "CARBON-DIOXIDE", kCo2EightyPercentFlow, 30.0, 50.0, 100.0);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  zek::Integrator run(s.fs);
  ASSERT_FALSE(run.Start());
  const std::string& m = run.Report().message;
  const std::string before = "kmol/h) passes ";
  const std::size_t at = m.find(before);
  ASSERT_NE(at, std::string::npos) << m;
  const double f = pipe_test::ChurchillFriction(999.89 * flux * 0.1 / mu, 4.5e-5 / 0.1);
  const double named = 2.0 * (std::sqrt(2.0) - 1.0) * 50e5 / std::sqrt(f * 100.0 / 0.1 * c);
  EXPECT_NEAR(std::strtod(m.c_str() + at + before.size(), nullptr), named, 1e-5 * named) << m;
  EXPECT_NEAR(named, most, 0.05 * most);
}

// Driven by its pressures without reverse flow, a two-point pipe climbing
// or falling 300 m at `angle` rad: its drop at rest is its head alone,
// rho g L sin(angle) from the package's densities at the ends (a liquid's
// at the inlet's temperature whatever its pressure, a gas's at each end's
// pressure, the head the mean of the ends').  Given an outlet above the
// inlet less that head (a climbing pipe's between the inlet and the inlet
// less its head, a falling one's above the inlet and the head it gains)
// no forward flow meets the pressures: the failed solve names it with
// both pressures, the head and the outlet pressure to give below.  Below
// it the pipe solves, its flow Darcy and Weisbach's (a gas's the
// isothermal integral's) at the pressures' difference less the head.
struct Sloped {
  const char* type;
  const char* component;
  bool liquid;
  double t, p, angle, outlet;
  bool backwards;
  // A liquid under a phase option that flashes ("Vapor-Liquid"), given
  // above its bubble point at the inlet; null: "Liquid-Only" or
  // "Vapor-Only".  `boils`: its outlet below the bubble point.
  const char* phases = nullptr;
  bool boils = false;
};
std::string SlopedName(const ::testing::TestParamInfo<Sloped>& info) {
  const Sloped& k = info.param;
  std::string name = std::string(k.type) + "_" + k.component +
                     (k.boils ? "_boiling" : k.phases != nullptr ? "_flashing" : "") +
                     (k.angle > 0 ? "_climbing_" : "_falling_") + (k.backwards ? "backwards" : "forward");
  for (char& ch : name)
    if (ch == '-') ch = '_';
  return name;
}
class SlopedDriven : public ::testing::TestWithParam<Sloped> {};

TEST_P(SlopedDriven, BackwardsPastItsHeadIsNamedElseItSolves) {
  const Sloped& k = GetParam();
  const bool ports = std::string(k.type) == "PIPE_CDP3";
  const Row r =
      TwoPointDriven(SlopedName({k, 0}), k.type, k.component, k.liquid, k.t, k.p, k.outlet, k.angle, k.phases);
  const double one[1] = {1.0};
  const ferrant::PropertyPackage package({ferrant::FindComponent(k.component)});
  // A flashing liquid enters above its vapour pressure (the package's, a
  // pure component's K times P) and, unless it boils, leaves above it too,
  // the head its liquid's column.  One that boils leaves as the package's
  // pure liquid boiling at the outlet's pressure, at its saturation
  // temperature (K = 1) with the inlet's enthalpy, its vapour fraction
  // beta that of the enthalpies there, and at rest the fluid its head
  // weighs there is that mixture, no slip between the phases: 1 / rho =
  // (1 - beta) / rho_L + beta / rho_V.
  const double vapourPressure = package.KValues(k.t, 1.0, one)[0].v;
  if (k.phases != nullptr) {
    ASSERT_GT(k.p, vapourPressure + 0.1) << vapourPressure;
    ASSERT_EQ(k.boils, k.outlet < vapourPressure) << vapourPressure;
    if (!k.boils) {
      ASSERT_GT(k.outlet, vapourPressure + 0.1) << vapourPressure;
    }
  }
  const double hIn = package.LiquidEnthalpy(k.t, one).v;
  auto saturation = [&](double p) {
    double lo = -200.0, hi = k.t;
    for (int i = 0; i < 200; ++i) {
      const double mid = 0.5 * (lo + hi);
      if (mid == lo || mid == hi) break;
      (package.KValues(mid, p, one)[0].v < 1.0 ? lo : hi) = mid;
    }
    return lo;
  };
  auto boiled = [&](double p) {
    const double ts = saturation(p), hl = package.LiquidEnthalpy(ts, one).v;
    return (hIn - hl) / (package.VapourEnthalpy(ts, one).v - hl);
  };
  auto rho = [&](double p) {
    if (!k.liquid) return package.VapourMassDensity(k.t, p, one).v;
    if (!(k.boils && p < vapourPressure)) return package.LiquidMassDensity(k.t, one).v;
    const double ts = saturation(p), beta = boiled(p);
    return 1.0 / ((1.0 - beta) / package.LiquidMassDensity(ts, one).v +
                  beta / package.VapourMassDensity(ts, p, one).v);
  };
  const double head = 0.5 * (rho(k.p) + rho(k.outlet)) * 9.80665 * 300.0 * std::sin(k.angle) / 1e5;  // bar
  // The rows stand clear of the pressure where the flow comes to rest.
  ASSERT_GT(std::fabs(k.outlet - (k.p - head)), 0.02) << head;
  ASSERT_EQ(k.backwards, k.outlet > k.p - head) << head;
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  if (!k.backwards) {
    ASSERT_TRUE(solved.ok) << solved.message;
    const double f = input_list::ValueAt(s.fs, ports ? "IN_F.F" : "IN_F_F");
    // Boiling on its way, the pipe leaves at the boiling liquid's state;
    // the flow is the two-phase law's, which no closed form gives, below
    // the liquid's at the whole difference of the pressures.
    if (k.boils) {
      EXPECT_NEAR(input_list::ValueAt(s.fs, "T_OUT"), saturation(k.outlet), 1e-4);
      EXPECT_NEAR(input_list::ValueAt(s.fs, "VF_OUT"), boiled(k.outlet), 1e-4 * boiled(k.outlet));
      EXPECT_GT(f, 0.0);
      EXPECT_LT(f, pipe_test::DrivenFlow(k.component, false, k.t, k.p, k.p - k.outlet, {300.0, 0.1, 4.5e-5}));
      return;
    }
    const double expected =
        pipe_test::DrivenFlow(k.component, !k.liquid, k.t, k.p, k.p - k.outlet - head, {300.0, 0.1, 4.5e-5});
    EXPECT_NEAR(f, expected, 0.02 * expected);
    return;
  }
  ASSERT_FALSE(solved.ok);
  const std::string& m = solved.message;
  for (const std::string& part : kBackwards) EXPECT_NE(m.find(part), std::string::npos) << part << "\n" << m;
  const std::string outlet = ports ? "M.OUT_P.P" : "M.OUT_P_P", inlet = ports ? "M.IN_F.P" : "M.IN_F_P";
  auto shown = [&](const std::string& before) {
    const std::size_t at = m.find(before);
    return at == std::string::npos ? std::nan("") : std::strtod(m.c_str() + at + before.size(), nullptr);
  };
  EXPECT_NEAR(shown("outlet's " + outlet + " = "), k.outlet, 1e-9) << m;
  EXPECT_NEAR(shown("inlet's " + inlet + " = "), k.p, 1e-9) << m;
  EXPECT_NEAR(shown("less its head M.DP_ELV = "), head, 1e-3 * std::fabs(head)) << m;
  EXPECT_NEAR(shown("or give " + outlet + " below "), k.p - head, 1e-3 * std::fabs(head)) << m;
  // Named once, by the start: nothing else in the message is about it.
  EXPECT_EQ(m.find("its flow would run backwards"), m.rfind("its flow would run backwards")) << m;
}

// The heads: water and n-hexane 0.01 rad over 300 m (0.29 and 0.19 bar),
// nitrogen at 50 bar and methane at 20 bar 0.3 rad (0.48 and 0.11 bar),
// hydrogen at 50 bar 1.2 rad (0.11 bar), carbon dioxide at 20 bar 0.3 rad
// (0.30 bar); under "Vapor-Liquid", propane at 20 C and 9 bar (its vapour
// pressure 8.38 bar) and liquid carbon dioxide at 10 C and 46 bar (45.1
// bar) 0.02 rad (0.29 and 0.51 bar).
const std::vector<Sloped> kSloped = {
    {"PIPE_CDP2", "WATER", true, 20.0, 5.0, 0.01, 4.85, true},
    {"PIPE_CDP2", "WATER", true, 20.0, 5.0, 0.01, 4.6, false},
    {"PIPE_CDP2", "WATER", true, 20.0, 5.0, -0.01, 5.4, true},
    {"PIPE_CDP2", "WATER", true, 20.0, 5.0, -0.01, 5.2, false},
    {"PIPE_CDP3", "N-HEXANE", true, 25.0, 3.0, 0.01, 2.9, true},
    {"PIPE_CDP3", "N-HEXANE", true, 25.0, 3.0, 0.01, 2.7, false},
    {"PIPE_CDP3", "N-HEXANE", true, 25.0, 3.0, -0.01, 3.25, true},
    {"PIPE_CDP3", "N-HEXANE", true, 25.0, 3.0, -0.01, 3.1, false},
    {"PIPE_CDP3", "N2", false, 30.0, 50.0, 0.3, 49.8, true},
    {"PIPE_CDP3", "N2", false, 30.0, 50.0, 0.3, 49.2, false},
    {"PIPE_CDP3", "N2", false, 30.0, 50.0, -0.3, 50.7, true},
    {"PIPE_CDP3", "N2", false, 30.0, 50.0, -0.3, 50.3, false},
    {"PIPE_CDP2", "METHANE", false, 20.0, 20.0, 0.3, 19.95, true},
    {"PIPE_CDP2", "METHANE", false, 20.0, 20.0, 0.3, 19.8, false},
    {"PIPE_CDP2", "METHANE", false, 20.0, 20.0, -0.3, 20.2, true},
    {"PIPE_CDP2", "METHANE", false, 20.0, 20.0, -0.3, 20.05, false},
    {"PIPE_CDP2", "HYDROGEN", false, 30.0, 50.0, 1.2, 49.95, true},
    {"PIPE_CDP2", "HYDROGEN", false, 30.0, 50.0, 1.2, 49.8, false},
    {"PIPE_CDP2", "HYDROGEN", false, 30.0, 50.0, -1.2, 50.15, true},
    {"PIPE_CDP2", "HYDROGEN", false, 30.0, 50.0, -1.2, 50.05, false},
    {"PIPE_CDP3", "CARBON-DIOXIDE", false, 30.0, 20.0, 0.3, 19.8, true},
    {"PIPE_CDP3", "CARBON-DIOXIDE", false, 30.0, 20.0, 0.3, 19.5, false},
    {"PIPE_CDP3", "CARBON-DIOXIDE", false, 30.0, 20.0, -0.3, 20.4, true},
    {"PIPE_CDP3", "CARBON-DIOXIDE", false, 30.0, 20.0, -0.3, 20.15, false},
    {"PIPE_CDP2", "PROPANE", true, 20.0, 9.0, 0.02, 8.8, true, "Vapor-Liquid"},
    {"PIPE_CDP2", "PROPANE", true, 20.0, 9.0, 0.02, 8.5, false, "Vapor-Liquid"},
    {"PIPE_CDP2", "PROPANE", true, 20.0, 9.0, -0.02, 9.4, true, "Vapor-Liquid"},
    {"PIPE_CDP2", "PROPANE", true, 20.0, 9.0, -0.02, 9.15, false, "Vapor-Liquid"},
    {"PIPE_CDP3", "CARBON-DIOXIDE", true, 10.0, 46.0, 0.02, 45.7, true, "Vapor-Liquid"},
    {"PIPE_CDP3", "CARBON-DIOXIDE", true, 10.0, 46.0, 0.02, 45.3, false, "Vapor-Liquid"},
    {"PIPE_CDP3", "CARBON-DIOXIDE", true, 10.0, 46.0, -0.02, 46.7, true, "Vapor-Liquid"},
    {"PIPE_CDP3", "CARBON-DIOXIDE", true, 10.0, 46.0, -0.02, 46.3, false, "Vapor-Liquid"},
    {"PIPE_CDP3", "PROPANE", true, 20.0, 9.0, 0.02, 8.8, true, "Vapor-Liquid"},
    {"PIPE_CDP3", "PROPANE", true, 20.0, 9.0, 0.02, 8.5, false, "Vapor-Liquid"},
    {"PIPE_CDP2", "CARBON-DIOXIDE", true, 10.0, 46.0, 0.02, 45.7, true, "Vapor-Liquid"},
    {"PIPE_CDP2", "CARBON-DIOXIDE", true, 10.0, 46.0, 0.02, 45.3, false, "Vapor-Liquid"},
    {"PIPE_CDP2", "PROPANE", true, 20.0, 8.5, 0.02, 8.3, true, "Vapor-Liquid", true},
    {"PIPE_CDP2", "PROPANE", true, 20.0, 9.0, 0.02, 8.2, false, "Vapor-Liquid", true},
    {"PIPE_CDP3", "CARBON-DIOXIDE", true, 10.0, 45.3, 0.02, 45.0, true, "Vapor-Liquid", true},
    {"PIPE_CDP3", "CARBON-DIOXIDE", true, 10.0, 46.0, 0.02, 44.5, false, "Vapor-Liquid", true},
};
INSTANTIATE_TEST_SUITE_P(Pipes, SlopedDriven, ::testing::ValuesIn(kSloped), SlopedName);

// --- Runs in time of the subsonic nitrogen pipe above (35 kmol/h at 30 C
// and 5 bar, 300 m), started at its steady state.
class PipeIntRun : public ::testing::TestWithParam<double> {};

// The run's list (pipe_int.h): the outlet's pressure held where the steady
// state leaves it, in place of the inlet's.  The feed raised in steps of
// 5 kmol/h to 55 kmol/h, each held 0.05 h, the inlet's pressure settles
// where the isothermal gas's flow by hand is the feed's, within 1 % (the
// pressure falls by 0.06 to 0.14 bar; the five points are some 0.2 % off
// the integral).  Raised on, doubled step by step, the run goes on up to
// 440 kmol/h and stops after the step to 880 kmol/h, where the flux that
// leaves the pipe passes the isothermal choke of the inlet's state,
// naming it: the points' march alone would go on to 1760 kmol/h.
TEST_P(PipeIntRun, AFeedRaisedInStepsSettlesAtTheDrivenFlowUntilItChokes) {
  const double relTol = GetParam();
  const Row r = IntGas("int_n2_run", "N2", 35.0, 30.0, 5.0, 300.0);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult steady = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(steady.ok) << steady.message;
  const double outlet = input_list::ValueAt(s.fs, "OUT_P.P");
  ASSERT_TRUE(s.spec("IN_F.P", ZQ_Free) && s.spec("OUT_P.P", ZQ_Fixed)) << s.error;
  zek::IntegrationOptions o = pipe_test::SteadyRunAt(relTol);
  zek::Integrator run(s.fs, o);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  double t = 0.0;
  for (const double f : {40.0, 45.0, 50.0, 55.0}) {
    SCOPED_TRACE(f);
    ASSERT_TRUE(s.fs.SetValue("M.IN_F.F", KRValue(f)));
    ASSERT_TRUE(run.IntegrateTo(t += 0.05)) << run.Report().Summary();
    const double inlet = input_list::ValueAt(s.fs, "IN_F.P");
    EXPECT_NEAR(pipe_test::DrivenFlow("N2", true, 30.0, inlet, inlet - outlet, {300.0, 0.1, 4.5e-5}), f, 0.01 * f);
    // Settled: the outflow is the feed, within the run's tolerance.
    EXPECT_NEAR(input_list::ValueAt(s.fs, "OUT_P.F"), f, std::max(1e-6, 10.0 * relTol) * f);
  }
  for (const double f : {110.0, 220.0, 440.0})
    ASSERT_TRUE(s.fs.SetValue("M.IN_F.F", KRValue(f)) && run.IntegrateTo(t += 0.05)) << f << ": "
                                                                                       << run.Report().Summary();
  ASSERT_TRUE(s.fs.SetValue("M.IN_F.F", KRValue(880.0)));
  EXPECT_FALSE(run.IntegrateTo(t + 0.05));
  EXPECT_GT(run.Report().time, t);
  EXPECT_LT(run.Report().time, t + 0.05);
  // Stopped on the way up from the 440 kmol/h it settled at, where the
  // flux leaving the pipe passed the choke.
  EXPECT_GT(input_list::ValueAt(s.fs, "OUT_P.F"), 440.0);
  EXPECT_LT(input_list::ValueAt(s.fs, "OUT_P.F"), 880.0);
  for (const std::string& part : kIsothermal)
    EXPECT_NE(run.Report().message.find(part), std::string::npos) << part << "\n" << run.Report().message;
}

// Given the inlet's pressure as well as its flow (the steady list), the
// inlet holds each holdup's pressure through the friction of the sections
// before it, a structure of index 5 at five points: the run goes on while
// the feed stays, and a step of 10 % (which moves the first holdup's
// pressure by 5e-4 of it at once) stops it, naming the index, the step and
// the holdups it holds.
TEST_P(PipeIntRun, GivenItsInletsPressureAStepOfTheFeedStopsNamingTheIndex) {
  const double relTol = GetParam();
  const Row r = IntGas("int_n2_inlet_run", "N2", 35.0, 30.0, 5.0, 300.0);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  zek::IntegrationOptions o = pipe_test::SteadyRunAt(relTol);
  zek::Integrator run(s.fs, o);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(0.01)) << run.Report().Summary();
  ASSERT_TRUE(s.fs.SetValue("M.IN_F.F", KRValue(38.5)));
  EXPECT_FALSE(run.IntegrateTo(0.02));
  EXPECT_LT(run.Report().time, 0.0101);
  const std::string& m = run.Report().message;
  for (const char* part : {"the equations are of index 5", "the states M.MC_(1,\"N2\")",
                           "follow M.IN_F.F, changed since the last output time"})
    EXPECT_NE(m.find(part), std::string::npos) << part << "\n" << m;
}

INSTANTIATE_TEST_SUITE_P(Tolerances, PipeIntRun, ::testing::ValuesIn(pipe_test::kRunTolerances),
                         pipe_test::RelTolName);

}  // namespace
