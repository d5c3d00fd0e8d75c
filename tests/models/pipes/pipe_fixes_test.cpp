// What the distributed pipes' headers list as the user's fixes: exactly
// those values on the pipe alone (PIPE_INT2 in the tests' stand-in holder,
// pipe_int2_holder.h) make a square system that solves at steady state,
// with every value read and needed (input_list.h).  Under
// "Liquid-Only" PIPE_INT reads both the feed's T and its H.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/property_package.h"
#include "tests/models/pipes/pipe_int2_holder.h"
#include "tests/models/pipes/plug_flow_run.h"
#include "platform/zek/zek_integrator.h"
#include "tests/models/input_list.h"

namespace {

using input_list::Options;
using input_list::Row;
using input_list::Values;

Values Join(Values v, const Values& more) {
  v.insert(v.end(), more.begin(), more.end());
  return v;
}
double LiquidEnthalpy(std::initializer_list<const char*> names, const std::vector<double>& z, double t) {
  std::vector<const ferrant::ComponentData*> data;
  for (const char* n : names) data.push_back(ferrant::FindComponent(n));
  return ferrant::PropertyPackage(data).LiquidEnthalpy(t, z).v;
}

// --- PIPE_INT: 100 m of a 0.1 m pipe in five points ---
const Values kGeometry = {{"L", 100.0},  {"DIAM", 0.1}, {"RUFF", 4.5e-5},
                          {"ANGLE", 0.0}, {"EFF", 1.0},  {"CERO_VEL", 122.0}};
Options Points(const char* phases) { return {{"NPTS", KRValue(5)}, {"VALIDPHASES", KRValue(phases)}}; }

// Water at 25 °C and 5 bar, by its temperature and its enthalpy both.
Values Water() {
  return Join({{"IN_F.F", 2000.0}, {"IN_F.P", 5.0}, {"IN_F.Z(\"WATER\")", 1.0}, {"IN_F.FRAC", 1.0},
               {"IN_F.T", 25.0}, {"IN_F.H", LiquidEnthalpy({"WATER"}, {1.0}, 25.0)}},
              kGeometry);
}
// Propane and n-butane as a gas at 25 °C and 1 bar through 10 m of a 0.5 m
// pipe; IN_F's pressure P_DROPIN above the inlet point's.
Values Gas() {
  const std::vector<const ferrant::ComponentData*> data = {ferrant::FindComponent("PROPANE"),
                                                           ferrant::FindComponent("N-BUTANE")};
  const double z[2] = {0.8, 0.2};
  return {{"IN_F.F", 30.0},  {"IN_F.P", 1.0},    {"IN_F.Z(\"PROPANE\")", z[0]}, {"IN_F.Z(\"N-BUTANE\")", z[1]},
          {"IN_F.FRAC", 1.0}, {"IN_F.H", ferrant::PropertyPackage(data).VapourEnthalpy(25.0, z).v},
          {"P_DROPIN", 0.0}, {"L", 10.0},        {"DIAM", 0.5},                 {"RUFF", 4.5e-5},
          {"ANGLE", 0.0},    {"EFF", 1.0},       {"CERO_VEL", 122.0}};
}
// Benzene and toluene liquid at 25 °C and 5 bar under "Vapor-Liquid".
const std::vector<double> kBT = {0.5, 0.5};
Values Benzene() {
  return Join({{"IN_F.F", 200.0}, {"IN_F.P", 5.0}, {"IN_F.Z(\"BENZENE\")", kBT[0]}, {"IN_F.Z(\"TOLUENE\")", kBT[1]},
               {"IN_F.FRAC", 1.0}, {"IN_F.H", LiquidEnthalpy({"BENZENE", "TOLUENE"}, kBT, 25.0)}, {"P_DROPIN", 0.0}},
              kGeometry);
}
// Every point and element at the feed's liquid state, the flashes on
// their liquid side.
Values BenzeneStarts() {
  const double t = 25.0, p = 5.0, rho = 10.0, mw = 85.0, area = 0.785398 * 0.01, dv = area * 100.0 / 4, flow = 200.0;
  const double h = LiquidEnthalpy({"BENZENE", "TOLUENE"}, kBT, t), vel = flow / (3600 * area * rho);
  auto liquidFlash = [&](const std::string& f) {
    return Values{{f + ".VFW", -0.3}, {f + ".VF", 0.0}, {f + ".LF", 1.0}, {f + ".T", t}};
  };
  Values v = liquidFlash("PFLASH2I(1)");
  for (int i = 0; i <= 5; ++i) {
    const std::string k = "(" + std::to_string(i) + ")";
    for (const auto& [m, x] : Values{{"T_", t},     {"P_", p},     {"H_", h},         {"RHO_", rho},
                                     {"RHOL_", rho}, {"MW_", mw},   {"MWL_", mw},      {"VEL_", vel},
                                     {"REYNO_", 1e5}, {"FTP_", 0.02}, {"VF_", 0.0},   {"LF_", 1.0}})
      v.push_back({m + k, x});
    if (i == 0) continue;
    v = Join(v, liquidFlash("PFLASH2_" + k));
    v = Join(v, {{"F_" + k, flow}, {"M_" + k, rho * dv}, {"V_" + k, dv}, {"E_" + k, rho * dv * h},
                 {"RHOM_" + k, rho * mw}});
  }
  return v;
}

// Water and toluene 30/70 at 25 °C and 5 bar under "Vapor-Liquid-Liquid":
// the two liquids side by side (they hardly mix at 25 °C).
Values WaterToluene() {
  const double h = 0.3 * LiquidEnthalpy({"WATER"}, {1.0}, 25.0) + 0.7 * LiquidEnthalpy({"TOLUENE"}, {1.0}, 25.0);
  return Join({{"IN_F.F", 200.0}, {"IN_F.P", 5.0}, {"IN_F.Z(\"WATER\")", 0.3}, {"IN_F.Z(\"TOLUENE\")", 0.7},
               {"IN_F.FRAC", 1.0}, {"IN_F.H", h}, {"P_DROPIN", 0.0}},
              kGeometry);
}

// A plain guess of the points and elements at the feed's liquid state
// (the friction's and holdups' scale); the three-phase flashes' starts are
// their package's.
Values WaterTolueneStarts() {
  const double t = 25.0, p = 5.0, rho = 12.0, mw = 70.0, area = 0.785398 * 0.01, dv = area * 100.0 / 4, flow = 200.0;
  const double h = 0.3 * LiquidEnthalpy({"WATER"}, {1.0}, t) + 0.7 * LiquidEnthalpy({"TOLUENE"}, {1.0}, t);
  const double vel = flow / (3600 * area * rho);
  Values v;
  for (int i = 0; i <= 5; ++i) {
    const std::string k = "(" + std::to_string(i) + ")";
    for (const auto& [m, x] : Values{{"T_", t},       {"P_", p},    {"H_", h},     {"RHO_", rho},
                                     {"MW_", mw},     {"VEL_", vel}, {"REYNO_", 1e5}, {"FTP_", 0.02}})
      v.push_back({m + k, x});
    if (i == 0) continue;
    v = Join(v, {{"F_" + k, flow}, {"M_" + k, rho * dv}, {"V_" + k, dv}, {"E_" + k, rho * dv * h},
                 {"RHOM_" + k, rho * mw}});
  }
  return v;
}

// --- PIPE_INT2 alone: the holder lends the pipe's geometry ---
Options Holder(bool pressureDriven = false) {
  return pipe_test::HolderOptions({{"VALIDPHASES", KRValue("Liquid-Only")}, {"PDRIVEN", KRValue(pressureDriven)}});
}
// Water at 2000 kmol/h, 5 bar and 25 °C (by the inlet point's T_(0) or by
// IN_F_H) left at 4 bar, or (pressure-driven) with no drop at the inlet.
Values WaterThroughInt2(bool byEnthalpy, bool pressureDriven = false) {
  Values v = {{"L", 100.0},  {"DIAM", 0.1}, {"ANGLE", 0.0},   {"RUFF", 4.5e-5}, {"EFF", 1.0},
              {"CERO_VEL", 122.0}, {"IN_F_F", 2000.0}, {"IN_F_P", 5.0}, {"IN_F_Z(WATER)", 1.0},
              {"IN_F_AV", 1.0}, {"DIAM_OUT", 0.1}};
  v.push_back(pressureDriven ? std::pair<std::string, double>{"DPIN", 0.0} : std::pair<std::string, double>{"OUT_P_P", 4.0});
  v.push_back(byEnthalpy ? std::pair<std::string, double>{"IN_F_H", LiquidEnthalpy({"WATER"}, {1.0}, 25.0)}
                         : std::pair<std::string, double>{"T_(0)", 25.0});
  return v;
}

const std::vector<Row> kRows = {
    {.name = "pipe_int_liquid", .type = "PIPE_INT", .components = "WATER\"", .options = Points("Liquid-Only"),
     .fixes = Water()},
    {.name = "pipe_int_vapour",
     .type = "PIPE_INT",
     .components = "PROPANE\"N-BUTANE\"",
     .options = Points("Vapor-Only"),
     .fixes = Gas()},
    {.name = "pipe_int_vapour_liquid",
     .type = "PIPE_INT",
     .components = "BENZENE\"TOLUENE\"",
     .options = Points("Vapor-Liquid"),
     .fixes = Benzene(),
     .starts = BenzeneStarts()},
    // The three-phase flashes start from their package (both liquids
    // apart), the rest from a plain guess.
    {.name = "pipe_int_two_liquids",
     .type = "PIPE_INT",
     .components = "WATER\"TOLUENE\"",
     .options = Points("Vapor-Liquid-Liquid"),
     .fixes = WaterToluene(),
     .starts = WaterTolueneStarts(),
     // The last element's liquids: the water-rich one nearly pure water,
     // the toluene-rich one with the water's solubility (a few
     // thousandths), no vapour at 25 °C and some 5 bar.
     .answer = [](zek::Flowsheet& fs) {
       auto get = [&](const std::string& path) { return dynamic_cast<ZQ_VarParam*>(fs.Find("M." + path))->Value(); };
       EXPECT_NEAR(get("PFLASH3_(5).X2(\"WATER\")"), 1.0, 2e-3);
       EXPECT_LT(get("PFLASH3_(5).X1(\"WATER\")"), 0.01);
       EXPECT_NEAR(get("PFLASH3_(5).VF"), 0.0, 1e-9);
       EXPECT_NEAR(get("PFLASH3_(5).LF2"), 0.3, 3e-3);
       EXPECT_NEAR(get("T_(5)"), 25.0, 0.1);
     }},
    {.name = "pipe_int2_by_temperature", .type = "PIPE_INT2", .components = "WATER\"", .options = Holder(),
     .fixes = WaterThroughInt2(false)},
    {.name = "pipe_int2_by_enthalpy", .type = "PIPE_INT2", .components = "WATER\"", .options = Holder(),
     .fixes = WaterThroughInt2(true)},
    {.name = "pipe_int2_pressure_driven", .type = "PIPE_INT2", .components = "WATER\"", .options = Holder(true),
     .fixes = WaterThroughInt2(false, true)},
};

class PipeFixes : public ::testing::TestWithParam<Row> {};

TEST_P(PipeFixes, AreWhatThePipeNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

// A run's steady start from the same list and the same defaults reaches
// the steady state the steady solve reaches.
TEST_P(PipeFixes, ARunStartsSteadyFromTheList) {
  input_list::ExpectSteadyStartReachesTheSolve(GetParam(), {"M.P_(0)", "M.T_(0)"});
}

// A gas pipe run in time from its inlet flow and its outlet pressure
// (nitrogen, 39 kmol/h, 40 C, 7.4 bar at the outlet), started steady,
// takes a +10 % step of the flow at the run's first instant and settles at
// the steady state of the new flow, solved apart; at relTol 1e-6 and 1e-9.
// (Given the inlet's pressure as well as its flow the pipe's states are
// held by its inlet: a structure of higher index, which such a step
// cannot start from.)
TEST(GasPipeRun, AFlowStepAtTheStartSettlesAtTheNewSteadyState) {
  const std::vector<const ferrant::ComponentData*> data = {ferrant::FindComponent("N2")};
  const double z[1] = {1.0};
  auto row = [&](double flow) {
    return Row{.name = "gas", .type = "PIPE_INT", .components = "N2\"", .options = Points("Vapor-Only"),
               .fixes = {{"IN_F.F", flow}, {"OUT_P.P", 7.4}, {"IN_F.Z(\"N2\")", 1.0}, {"IN_F.FRAC", 1.0},
                         {"IN_F.H", ferrant::PropertyPackage(data).VapourEnthalpy(40.0, z).v}, {"P_DROPIN", 0.0},
                         {"L", 100.0}, {"DIAM", 0.1}, {"RUFF", 4.5e-5}, {"ANGLE", 0.0}, {"EFF", 1.0},
                         {"CERO_VEL", 122.0}}};
  };
  auto given = [](input_list::Sheet& s, const Row& r) {
    for (const auto& [path, value] : r.fixes) {
      ASSERT_TRUE(s.spec(path, ZQ_Fixed)) << path << ": " << s.error;
      ASSERT_TRUE(s.fs.SetValue("M." + path, KRValue(value))) << path;
    }
  };
  input_list::Sheet after(row(39.0 * 1.1));
  ASSERT_NO_FATAL_FAILURE(given(after, row(39.0 * 1.1)));
  const zek::SolveResult steady = zek::SolveSteadyState(after.fs);
  ASSERT_TRUE(steady.ok) << steady.message;
  auto value = [](zek::Flowsheet& fs, const char* path) { return dynamic_cast<ZQ_VarParam*>(fs.Find(path))->Value(); };
  for (const double relTol : {1e-6, 1e-9}) {
    SCOPED_TRACE(relTol);
    input_list::Sheet run(row(39.0));
    ASSERT_NO_FATAL_FAILURE(given(run, row(39.0)));
    zek::IntegrationOptions o = pipe_test::RunAt(relTol);
    o.start = zek::IntegrationOptions::Start::Steady;
    zek::Integrator integrator(run.fs, o);
    ASSERT_TRUE(integrator.Start()) << integrator.Report().message;
    const double before = value(run.fs, "M.P_(0)");
    ASSERT_TRUE(run.fs.SetValue("M.IN_F.F", KRValue(39.0 * 1.1)));
    ASSERT_TRUE(integrator.IntegrateTo(1.0)) << integrator.Report().Summary();
    const double settled = value(after.fs, "M.P_(0)");
    EXPECT_GT(settled, before);
    EXPECT_NEAR(value(run.fs, "M.P_(0)"), settled, 1e-6 * settled);
    EXPECT_NEAR(value(run.fs, "M.OUT_P.F"), 39.0 * 1.1, 1e-6 * 39.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Pipes, PipeFixes, ::testing::ValuesIn(kRows), input_list::NameOf);

}  // namespace
