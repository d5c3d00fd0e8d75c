// What the two-point pipes' README rows list as the user's fixes, per
// configuration that changes the list (phases, heat, flow driving and
// reversal, the plug-flow delay, the packed bed): exactly those values on
// the pipe alone make a square system that solves from the defaults, with
// every value read and needed (input_list.h); a run's steady start
// from the same list reaches the steady solve's answer.  PIPE_CDP has no
// steady state (its clock runs at rest): its list is checked through the
// start of a run from given values.  Then the flows a pressure difference
// drives, both ways, against Darcy and Churchill computed here, and the
// true-component basis against the apparent one, each from the defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "platform/zek/zek_integrator.h"
#include "tests/models/pipes/pipe_points.h"
#include "tests/models/input_list.h"
#include "tests/support/chemistry.h"

namespace {

using input_list::Options;
using input_list::Row;
using input_list::Values;
using pipe_test::Join;

constexpr double kPi = 3.141593;  // the flowsheet's PI
constexpr double kDiam = 0.1, kLength = 100.0, kRough = 4.5e-5;

ferrant::PropertyPackage Package(std::initializer_list<const char*> names) {
  std::vector<const ferrant::ComponentData*> data;
  for (const char* n : names) data.push_back(ferrant::FindComponent(n));
  return ferrant::PropertyPackage(data);
}
const std::vector<double> kPure = {1.0};
double WaterEnthalpy(double t) { return Package({"WATER"}).LiquidEnthalpy(t, kPure).v; }

// The two pipes name the same stream values apart: PIPE_CDP2 by its own
// members ("IN_F_F"), PIPE_CDP3 by its holder's ports ("IN_F.F").
struct Pipe {
  const char* type;
  bool ports;
  std::string at(const char* port, const std::string& member) const {
    return std::string(port) + (ports ? "." : "_") + member;
  }
};
const Pipe kCdp2{"PIPE_CDP2", false}, kCdp3{"PIPE_CDP3", true};

// The holder's geometry: 100 m of a level 0.1 m pipe (PIPE_CDP3's void
// volume from its VOIDAGE as well).
Values Geometry(const Pipe& p) {
  Values v = {{"DIAM", kDiam}, {"L", kLength}, {"L_EQV", kLength}, {"RUFF", kRough},
              {"EFF", 1.0},    {"ANGLE", 0.0}, {"CERO_VEL", 122.0}};
  if (p.ports) v.push_back({"VOIDAGE", 1.0});
  return v;
}
// The entering stream at 25 C and 5 bar, its enthalpy consistent with its
// temperature; the flow given unless the pressures drive it.
Values Inlet(const Pipe& p, const char* component, double h, bool flowGiven, double flow = 2000.0) {
  Values v = {{p.at("IN_F", "P"), 5.0},     {p.at("IN_F", "T"), 25.0}, {p.at("IN_F", "H"), h},
              {p.at("IN_F", std::string("Z(\"") + component + "\")"), 1.0},
              {p.at("IN_F", "AV"), 1.0}, {p.at("IN_F", "SLIP"), 1.0}};
  if (flowGiven) v.push_back({p.at("IN_F", "F"), flow});
  return v;
}
// What enters at the outlet against the forward direction.
Values Reverse(const Pipe& p, double h) {
  return {{p.at("OUT_P", "TREV"), 25.0}, {p.at("OUT_P", "HREV"), h},
          {p.at("OUT_P", "ZREV(\"WATER\")"), 1.0}, {p.at("OUT_P", "AVREV"), 1.0}};
}
Values Water(const Pipe& p) { return Join(Geometry(p), Inlet(p, "WATER", WaterEnthalpy(25.0), true)); }
// Driven by the outlet pressure; with reversal allowed the outlet's
// reverse state besides.
Values Driven(const Pipe& p, double outlet, bool reverse) {
  Values v = Join(Join(Geometry(p), Inlet(p, "WATER", WaterEnthalpy(25.0), false)), {{p.at("OUT_P", "P"), outlet}});
  return reverse ? Join(v, Reverse(p, WaterEnthalpy(25.0))) : v;
}

Options Liquid(Options more = {}) {
  more.insert(more.begin(), {"VALIDPHASES", KRValue("Liquid-Only")});
  return more;
}
const char* HeatOption(const Pipe& p) { return p.ports ? "HEATOPT" : "HTOPT"; }

std::vector<Row> Rows(const Pipe& p) {
  const std::string n = p.ports ? "pipe_cdp3_" : "pipe_cdp2_";
  const Options reverse = {{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}};
  const double gasH = Package({"N2"}).VapourEnthalpy(25.0, kPure).v;
  std::vector<Row> rows = {
      {.name = n + "liquid", .type = p.type, .components = "WATER\"", .options = Liquid(), .fixes = Water(p)},
      {.name = n + "vapour",
       .type = p.type,
       .components = "N2\"",
       .options = {{"VALIDPHASES", KRValue("Vapor-Only")}},
       .fixes = Join(Geometry(p), Inlet(p, "N2", gasH, true, 100.0))},
      // Through the wall to the surroundings: the wall's coefficient and
      // the ambient temperatures at both ends.
      {.name = n + "thermal",
       .type = p.type,
       .components = "WATER\"",
       .options = Liquid({{HeatOption(p), KRValue("Thermal")}, {"HTSPEC", KRValue("Yes")}}),
       .fixes = Join(Water(p), {{"U", 1.0},
                                {p.ports ? "T_AMB_IN" : "TAMB_IN", 60.0},
                                {p.ports ? "T_AMB_OUT" : "TAMB_OUT", 60.0}})},
      // A heat flux along the pipe.
      {.name = n + "heat_flux",
       .type = p.type,
       .components = "WATER\"",
       .options = Liquid({{HeatOption(p), KRValue("Thermal")}, {p.ports ? "QFLUXSPEC" : "HFLUX", KRValue("Yes")}}),
       .fixes = Join(Water(p), {{p.ports ? "Q_FLUX_L" : "QAD", 10.0}})},
      {.name = n + "plug_flow",
       .type = p.type,
       .components = "WATER\"",
       .options = Liquid({{"PFREFFECT", KRValue("Yes")}}),
       .fixes = Water(p)},
      {.name = n + "pressure_driven",
       .type = p.type,
       .components = "WATER\"",
       .options = Liquid({{"PDRIVEN", KRValue(true)}}),
       .fixes = Driven(p, 4.5, false)},
      {.name = n + "reversible_forward",
       .type = p.type,
       .components = "WATER\"",
       .options = Liquid(reverse),
       .fixes = Driven(p, 4.5, true)},
      {.name = n + "reversible_backward",
       .type = p.type,
       .components = "WATER\"",
       .options = Liquid(reverse),
       .fixes = Driven(p, 5.5, true)},
      // The flow given, against the forward direction: the outlet's
      // reverse state enters.
      {.name = n + "reversible_flow_given_backward",
       .type = p.type,
       .components = "WATER\"",
       .options = Liquid(reverse),
       .fixes = Join(Join(Geometry(p), Inlet(p, "WATER", WaterEnthalpy(25.0), true, -2000.0)),
                     Reverse(p, WaterEnthalpy(25.0)))},
  };
  // A packed bed, which the points use from block version 20 on; the
  // points copy the particles' size and shape when the pipe is built, as
  // they copy the options.
  if (p.ports)
    rows.push_back({.name = n + "packed",
                    .type = p.type,
                    .components = "WATER\"",
                    .options = Liquid({{"PCALC(1).BLOCKVERSION", KRValue("20")},
                                       {"PCALC(2).BLOCKVERSION", KRValue("20")},
                                       {"DIA_PART", KRValue(0.005)},
                                       {"SPHERICITY", KRValue(0.8)}}),
                    .fixes = Join(Geometry(p), Inlet(p, "WATER", WaterEnthalpy(25.0), true, 30.0))});
  return rows;
}
// The README rows of a two-point pipe of these options, beside "every
// configuration".
std::vector<std::string> Listed(const Options& options) {
  std::vector<std::string> rows = {"every configuration"};
  auto yes = [&](const char* name) {
    return std::any_of(options.begin(), options.end(), [&](const auto& o) {
      return o.first == name && (o.second == KRValue("Yes") || o.second == KRValue(true));
    });
  };
  if (yes("HTSPEC")) rows.push_back(R"("Thermal", HTSPEC "Yes")");
  if (yes("HFLUX")) rows.push_back(R"("Thermal", HFLUX "Yes")");
  if (yes("QFLUXSPEC")) rows.push_back(R"("Thermal", QFLUXSPEC "Yes")");
  if (yes("GLOBALRFLOW")) rows.push_back("flow may reverse");
  return rows;
}
std::vector<Row> AllRows() {
  std::vector<Row> rows = Rows(kCdp2);
  for (Row& r : Rows(kCdp3)) rows.push_back(std::move(r));
  for (Row& r : rows) r.listed = Listed(r.options);
  return rows;
}

class TwoPointFixes : public ::testing::TestWithParam<Row> {};
TEST_P(TwoPointFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(TwoPointFixes, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }

TEST_P(TwoPointFixes, AreWhatThePipeNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

// A run's steady start from the same list and defaults reaches the steady
// state the steady solve reaches.
TEST_P(TwoPointFixes, ARunStartsSteadyFromTheList) {
  input_list::ExpectSteadyStartReachesTheSolve(GetParam(), {"M.P_OUT", "M.T_OUT", "M.P_IN", "M.VEL"});
}

INSTANTIATE_TEST_SUITE_P(Pipes, TwoPointFixes, ::testing::ValuesIn(AllRows()), input_list::NameOf);

// --- PIPE_CDP: no steady state, so the list of a run from given values ---
// The same checks on the start of a run: square with the list and the
// clock and cumulative volume held at their starts, every value read and
// needed, and the start solved from the defaults.
void ExpectRunListIsWhatTheModelNeeds(const Row& r) {
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  auto square = [&] {
    if (!s.build()) return false;
    zek::Assembly a(s.fs, zek::Phase::Initial);
    const bool done = a.Assemble();
    s.error = a.Error();
    return done;
  };
  ASSERT_TRUE(square()) << s.error;
  const std::vector<std::string>& unread = s.fs.ReportedPaths(zek::kUnreadFixedVariables);
  for (const auto& given : r.fixes)
    EXPECT_EQ(std::count(unread.begin(), unread.end(), "M." + given.first), 0)
        << given.first << " is given but no equation reads it";
  zek::Integrator run(s.fs);
  EXPECT_TRUE(run.Start()) << run.Report().message;
  for (const auto& given : r.fixes) {
    const std::string& path = given.first;
    ASSERT_TRUE(s.spec(path, ZQ_Free)) << path << ": " << s.error;
    EXPECT_FALSE(square()) << path << " is given but the start is square without it";
    ASSERT_TRUE(s.spec(path, ZQ_Fixed)) << path << ": " << s.error;
  }
}

// The inlet port's state, its two further members carried to the outlet,
// and the geometry (the points' length is L_EQV).
Values CdpFeed(const char* component, double h, double flow) {
  return {{"IN_F.F", flow}, {"IN_F.P", 5.0}, {"IN_F.T", 25.0}, {"IN_F.H", h},
          {std::string("IN_F.Z(\"") + component + "\")", 1.0}, {"IN_F.FRAC", 1.0}, {"IN_F.FRAC_R", 0.0},
          {"L", kLength}, {"L_EQV", kLength}, {"DIAM", kDiam}, {"RUFF", kRough}, {"ANGLE", 0.0},
          {"EFF", 1.0}, {"CERO_VEL", 122.0}};
}
std::vector<Row> CdpRows() {
  std::vector<Row> rows = {
    {.name = "pipe_cdp_liquid", .type = "PIPE_CDP", .components = "WATER\"", .options = Liquid(),
     .fixes = CdpFeed("WATER", WaterEnthalpy(25.0), 2000.0)},
    {.name = "pipe_cdp_vapour", .type = "PIPE_CDP", .components = "N2\"",
     .options = {{"VALIDPHASES", KRValue("Vapor-Only")}},
     .fixes = CdpFeed("N2", Package({"N2"}).VapourEnthalpy(25.0, kPure).v, 100.0)},
    {.name = "pipe_cdp_thermal", .type = "PIPE_CDP", .components = "WATER\"",
     .options = Liquid({{"HTOPT", KRValue("Thermal")}, {"HTSPEC", KRValue("Yes")}}),
     .fixes = Join(CdpFeed("WATER", WaterEnthalpy(25.0), 2000.0), {{"U", 1.0}, {"TAMB_IN", 60.0}, {"TAMB_OUT", 60.0}})},
    {.name = "pipe_cdp_heat_flux", .type = "PIPE_CDP", .components = "WATER\"",
     .options = Liquid({{"HTOPT", KRValue("Thermal")}, {"HFLUX", KRValue("Yes")}}),
     .fixes = Join(CdpFeed("WATER", WaterEnthalpy(25.0), 2000.0), {{"QAD", 10.0}})},
  };
  for (Row& r : rows) r.listed = Listed(r.options);
  return rows;
}
const std::vector<Row> kCdpRows = CdpRows();

class PipeCdpFixes : public ::testing::TestWithParam<Row> {};
TEST_P(PipeCdpFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam(), zek::Phase::Initial);
}
TEST_P(PipeCdpFixes, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }
TEST_P(PipeCdpFixes, AreWhatARunStartNeeds) { ExpectRunListIsWhatTheModelNeeds(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Pipes, PipeCdpFixes, ::testing::ValuesIn(kCdpRows), input_list::NameOf);

}  // namespace

namespace {

// --- Flows the pressures drive, both ways, from the defaults ---
// Water at 25 C through 100 m of a level 0.1 m pipe, the outlet 0.5 bar
// below the inlet or above it: the flow is Darcy and Weisbach's with
// Churchill's friction factor, 0.5e5 Pa = f(Re) L/D rho v^2 / 2, from the
// package's density and viscosity (Re = 999.89 rho v D / mu for mu in cP,
// the models' Reynolds factor), its sign the pressure difference's.
double DarcyChurchillFlow(double drop) {
  return pipe_test::DrivenFlow("WATER", false, 25.0, 5.0, drop, {kLength, kDiam, kRough});
}

struct DrivenCase {
  Pipe pipe;
  double outlet;  // bar, against 5 at the inlet
};
void PrintTo(const DrivenCase& c, std::ostream* os) { *os << c.pipe.type << " to " << c.outlet << " bar"; }

class DrivenFlow : public ::testing::TestWithParam<DrivenCase> {};

TEST_P(DrivenFlow, FollowsDarcyAndChurchillFromTheDefaults) {
  const DrivenCase& c = GetParam();
  const Row r{.name = "driven", .type = c.pipe.type, .components = "WATER\"",
              .options = Liquid({{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}}),
              .fixes = Driven(c.pipe, c.outlet, true)};
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);  // Newton's defaults: 50 iterations at most
  ASSERT_TRUE(solved.ok) << solved.message;
  auto get = [&](const std::string& path) { return dynamic_cast<ZQ_VarParam*>(s.fs.Find("M." + path))->Value(); };
  const double expected = DarcyChurchillFlow(5.0 - c.outlet);
  EXPECT_GT(std::fabs(expected), 1000.0);
  EXPECT_NEAR(get(c.pipe.at("IN_F", "F")), expected, 1e-8 * std::fabs(expected));
  EXPECT_NEAR(get(c.pipe.at("OUT_P", "F")), expected, 1e-8 * std::fabs(expected));
  // The entering end is the upstream port's.
  EXPECT_NEAR(get("P_IN"), std::max(5.0, c.outlet), 1e-12);
  EXPECT_NEAR(get("P_DROP"), 5.0 - c.outlet, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Pipes, DrivenFlow,
                         ::testing::Values(DrivenCase{kCdp2, 4.5}, DrivenCase{kCdp2, 5.5}, DrivenCase{kCdp3, 4.5},
                                           DrivenCase{kCdp3, 5.5}),
                         [](const ::testing::TestParamInfo<DrivenCase>& i) {
                           return std::string(i.param.pipe.ports ? "pipe_cdp3" : "pipe_cdp2") +
                                  (i.param.outlet < 5.0 ? "_forward" : "_backward");
                         });

}  // namespace

namespace {

// --- The true-component basis from the defaults ---
// Without reactions the electrolyte flashes give what the plain ones give,
// so the pipe on true components solves to the apparent basis's answer,
// from the same defaults and within Newton's default iterations.  (The
// outlet flow started at its type's 10 kmol/h against 2000 entering: the
// balance of enthalpy flows took the outlet enthalpy two hundred times too
// far at the first step, to the outlet at -97 C, and the solve crawled
// back over a hundred iterations.)
struct BasisCase {
  const char* name;
  Options options;
  Values fixes;
};
void PrintTo(const BasisCase& c, std::ostream* os) { *os << c.name; }

class TrueComponents : public ::testing::TestWithParam<BasisCase> {};

TEST_P(TrueComponents, SolveToTheApparentAnswer) {
  const BasisCase& c = GetParam();
  std::vector<double> apparent;
  for (const bool chemistry : {false, true}) {
    SCOPED_TRACE(chemistry ? "true components" : "apparent");
    const Row r{.name = c.name, .type = "PIPE_CDP3", .components = "WATER\"", .options = c.options, .fixes = c.fixes};
    input_list::Sheet s(r);
    ASSERT_TRUE(s.ok) << s.error;
    if (chemistry) {
      s.fs.ComponentList("L").OPTIONS.Set("TRUE-COMP", KRValue("Yes"));
      s.fs.ComponentList("L").OPTIONS.Set("CHEMISTRY", KRValue("C1"));
      model_sheet::AddChemistry(s.fs, "Chemistry.C1");
    }
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
    const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
    ASSERT_TRUE(solved.ok) << solved.message;
    ASSERT_STREQ(static_cast<const char*>(dynamic_cast<ZQ_STRINGPARAMETER*>(s.fs.Find("M.TRUECOMPS"))->v()),
                 chemistry ? "Yes" : "No");
    std::vector<double> got;
    for (const char* path : {"M.IN_F.F", "M.OUT_P.F", "M.OUT_P.P", "M.OUT_P.T", "M.OUT_P.H", "M.Q", "M.P_DROP"})
      got.push_back(dynamic_cast<ZQ_VarParam*>(s.fs.Find(path))->Value());
    if (!chemistry) {
      apparent = got;
      continue;
    }
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], apparent[i], 1e-9 * std::max(1.0, std::fabs(apparent[i]))) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pipes, TrueComponents,
    ::testing::Values(
        BasisCase{"flow_given", Liquid(), Water(kCdp3)},
        BasisCase{"through_the_wall",
                  Liquid({{"HEATOPT", KRValue("Thermal")}, {"HTSPEC", KRValue("Yes")}}),
                  Join(Water(kCdp3), {{"U", 1.0}, {"T_AMB_IN", 60.0}, {"T_AMB_OUT", 60.0}})},
        BasisCase{"driven_backward", Liquid({{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}}),
                  Driven(kCdp3, 5.5, true)}),
    [](const ::testing::TestParamInfo<BasisCase>& i) { return std::string(i.param.name); });

}  // namespace
