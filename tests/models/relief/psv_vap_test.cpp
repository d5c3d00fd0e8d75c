// The compressible relief flow method: conformance on both sides of its
// regime condition and of the exponent's floor, the calls the host
// receives for block 6, the values at its edge cases, and the model solved
// alone against the ideal-gas nozzle.
#include <gtest/gtest.h>

#include <cmath>

#include "models/relief/psv_vap.h"
#include "tests/conformance/conformance.h"
#include "tests/models/relief/relief_test_support.h"
#include "tests/support/message_log.h"

namespace {

const char* const kGas = "METHANE\"ETHANE\"";
using Values = std::vector<std::pair<std::string, double>>;
Values VapPoint(double etaA, double cv) {
  return {{"T", 80.0},        {"P", 6.0},       {"CP_V", 40.0},    {"CV_V", cv},
          {"K", 1.3},         {"ETA", 0.5},     {"ETA_CRIT", 0.55}, {"ETA_A", etaA},
          {"CRITICAL_FLOW", 0.4}, {"P_CRIT", 3.2}, {"PSI_SQ", 0.2},  {"FLUX", 2500.0},
          {"MW", 23.0},       {"RHO", 0.2},     {"AREA_RATIO", 0.2}};
}

}  // namespace

// R1-2: critical and sub-critical, the heat-capacity ratio above and below
// the exponent's floor 1.00001.
#define PSV_VAP_CASE(NAME, ETA_A, CV)                                                   \
  VR_CONFORMANCE(PSV_VAP_##NAME,                                                         \
                 {.type = "PSV_VAP", .components = kGas, .values = VapPoint(ETA_A, CV)})
PSV_VAP_CASE(critical, 0.3, 30.0);
PSV_VAP_CASE(subcritical, 0.8, 30.0);
PSV_VAP_CASE(critical_ratio_floor, 0.3, 40.5);
PSV_VAP_CASE(subcritical_ratio_floor, 0.8, 40.5);

namespace {

class PsvVapTest : public relief_test::MethodAlone<ZQ_PSV_VAP> {
 protected:
  void SetUp() override {
    fs.ComponentList("Default").SetComponents(kGas);
    ASSERT_NE(fs.AddModel("PSV_VAP", "M"), nullptr) << fs.Error();
  }
  void build() { ASSERT_TRUE(fs.Build().ok); }
};

TEST_F(PsvVapTest, ProcedureStatementsAndNames) {
  build();
  prepare();
  const auto& rec = model().EquationRecord();
  ASSERT_EQ(rec.procCalls.size(), 2u);
  EXPECT_EQ(rec.procCalls[0].name, "VapHeatCapConP[1]");  // with the output element
  EXPECT_EQ(rec.procCalls[0].eqnId, 331739360);
  EXPECT_EQ(rec.procCalls[1].name, "VapHeatCapConV[1]");
  EXPECT_EQ(rec.procCalls[1].eqnId, 331740024);
  EXPECT_EQ(rec.procCalls[1].group, rec.procCalls[0].group + 1);
  EXPECT_GE(relief_test::Row(model(), "ZQ_Eqn3"), 0);
  EXPECT_EQ(prepared.equations, 9);
}

// Block 6 as the host receives it: branch 1, the condition "ZQ_If1" over
// ETA_A <= ETA_CRIT sent after it, the count rewound, branch 2.
TEST_F(PsvVapTest, TheRegimeConditionalAsTheHostReceivesIt) {
  build();
  zek::Recorder::instance().start();
  prepare();
  zek::Recorder::instance().stop();
  const std::vector<std::string> got =
      relief_test::RecordedBetween(zek::Recorder::instance().log(), "AddEquation(\"Pressurefactor\"",
                                   "AddEquation(\"FlowFunction\"");
  const int c0 = relief_test::Row(model(), "Pressurefactor");
  auto tree = [&](const char* tokens, int row) {
    return flood_test::TreeCalls(tokens, row, "M.", {});
  };
  using relief_test::EquationCall;
  std::vector<std::string> want;
  auto add = [&](std::vector<std::string> more) { want.insert(want.end(), more.begin(), more.end()); };
  add({EquationCall("Pressurefactor", c0)});
  add(tree("[20] ETA ETA_CRIT", c0));
  add({EquationCall("CriticalFlag", c0 + 1)});
  add(tree("[19] -1.0 CRITICAL_FLOW", c0 + 1));
  add({"AddConditional()", "AddCondExpress(" + std::to_string(c0) + ", \"ZQ_If1\", 1)"});
  add(tree("[12] ETA_A ETA_CRIT", c0 + 1));
  add({"EndCondExpress(" + std::to_string(c0 + 1) + ")"});
  add({EquationCall("Pressurefactor", c0)});
  add(tree("[20] ETA ETA_A", c0));
  add({EquationCall("CriticalFlag", c0 + 1)});
  add(tree("[1] CRITICAL_FLOW", c0 + 1));
  add({"AddConditional()"});
  EXPECT_EQ(got, want);
}

// The edge cases of the equations (values as their derivative rules give
// them): the regime tie, the exponent's floor and its tie, FLUX = -EPS,
// ETA = 0 in the flow function.
TEST_F(PsvVapTest, EdgeCases) {
  build();
  prepare();
  vandor_test::InstalledMessageLog messages;
  const int k3 = relief_test::Row(model(), "ZQ_Eqn3");
  const int k6 = relief_test::Row(model(), "Pressurefactor");
  const int k7 = relief_test::Row(model(), "FlowFunction");
  const int k8 = relief_test::Row(model(), "MassFlux");
  // The regime tie is critical.
  load(VapPoint(0.55, 30.0));
  std::vector<double> r = residuals();
  EXPECT_DOUBLE_EQ(r[k6], 0.5 - 0.55);
  EXPECT_DOUBLE_EQ(r[k6 + 1], 0.4 - 1.0);
  // The floor: below it no entry on CP_V, CV_V; at the tie the ratio's.
  struct Floor {
    double cp, cv, k, dcp, dcv;
  } floors[] = {{1.0, 1.0, 1.00001, 0.0, 0.0}, {1.00001, 1.0, 1.00001, -1.0, 1.00001}};
  for (const Floor& f : floors) {
    load({{"CP_V", f.cp}, {"CV_V", f.cv}, {"K", 1.2}});
    EXPECT_DOUBLE_EQ(residuals()[k3], 1.2 - f.k);
    const std::vector<double> e = relief_test::RowEntries(model(), jacobian(), k3);
    EXPECT_EQ(e, (std::vector<double>{1.0, f.dcp, f.dcv}));
  }
  // FLUX = -EPS: abs is 0 and its sign +1.
  load({{"FLUX", -1e-5}, {"AREA_RATIO", 0.2}, {"MW", 23.0}});
  {
    const std::vector<double> e = relief_test::RowEntries(model(), jacobian(), k8);
    const double same = -1e-5 * (1 - 0.04) * 1e-5 / 46.0;
    EXPECT_EQ(e[0], 0.0);
    EXPECT_DOUBLE_EQ(e[1], same);
    EXPECT_DOUBLE_EQ(e[2], same);
  }
  // ETA = 0: both powers 0, their entries 0, no message.
  load({{"ETA", 0.0}, {"K", 1.3}});
  {
    EXPECT_DOUBLE_EQ(residuals()[k7], 0.2);
    const std::vector<double> e = relief_test::RowEntries(model(), jacobian(), k7);
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(std::vector<double>(e.begin() + 1, e.end()), std::vector<double>(7, 0.0));
  }
  EXPECT_TRUE(messages.texts.empty());
  // Unguarded divisors: CV_V = 0 leaves K undefined (max of 1.00001 and
  // NaN is NaN), MW = 0 the flux; the residuals say so.
  load({{"CP_V", 0.0}, {"CV_V", 0.0}, {"MW", 0.0}, {"FLUX", 100.0}});
  r = residuals();
  EXPECT_TRUE(std::isnan(r[k3]));
  EXPECT_FALSE(std::isfinite(r[k8]));
}

// An empty component list: both calls bind a vector of size 0 and no mole
// fraction is assigned.
TEST(PsvVapAlone, AnEmptyComponentListBindsEmptyVectors) {
  zek::Flowsheet fs;
  fs.ComponentList("Default").SetComponents("");
  zek::Recorder::instance().start();
  auto* m = static_cast<ZQ_PSV_VAP*>(fs.AddModel("PSV_VAP", "M"));
  ASSERT_NE(m, nullptr) << fs.Error();
  ASSERT_TRUE(fs.Build().ok);
  zek::Recorder::instance().stop();
  for (const std::string& line : zek::Recorder::instance().calls("Assign"))
    EXPECT_EQ(line.find("M.Y("), std::string::npos) << line;
  zek::PreparedObject prep;
  std::string error;
  ASSERT_TRUE(zek::PrepareObject(*m, prep, error)) << error;
  EXPECT_EQ(prep.equations, 9);
  for (const auto& call : m->EquationRecord().procCalls) EXPECT_EQ(call.nonZeroCount, 3);
}

// Alone, with the inlet state fixed: the ideal-gas critical ratio of the
// solved k, and the critical flux or the nozzle flux at ETA_A; the two
// agree at the switch.
TEST_F(PsvVapTest, SolvedAloneGivesTheIdealGasNozzle) {
  build();
  const double t = 80.0, p = 6.0, rho = p * 1e5 / (8314.462618 * (t + 273.15)), mw = 23.0;
  relief_test::Inputs inputs = {{"T", t},        {"P", p},
                                {"Y(\"METHANE\")", 0.5}, {"Y(\"ETHANE\")", 0.5},
                                {"RHO", rho},    {"MW", mw},
                                {"AREA_RATIO", 0.0}};
  double etaCrit = 0.0;
  for (double etaA : {0.2, 0.9, -1.0}) {
    SCOPED_TRACE(etaA);
    relief_test::Inputs all = inputs;
    all.push_back({"ETA_A", etaA < 0 ? etaCrit : etaA});
    ASSERT_NO_FATAL_FAILURE(relief_test::FixInputs(fs, all));
    zek::SolveResult r = zek::SolveSteadyState(fs);
    ASSERT_TRUE(r.ok) << r.message;
    const double k = model().CP_V.v() / model().CV_V.v();
    ASSERT_GT(k, 1.00001);
    EXPECT_NEAR(model().ETA_CRIT.v(), relief_test::CriticalPressureRatio(k), 1e-12);
    etaCrit = model().ETA_CRIT.v();
    const double critical = relief_test::CriticalMassFlux(k, p * 1e5, rho * mw);
    const double want = etaA == 0.9 ? relief_test::NozzleMassFlux(k, p * 1e5, rho * mw, 0.9)
                                    : critical;
    if (etaA >= 0) { EXPECT_NEAR(model().CRITICAL_FLOW.v(), etaA == 0.9 ? 0.0 : 1.0, 1e-12); }
    EXPECT_NEAR(model().FLUX.v(), want, 1e-5 + 1e-10 * want);
    if (etaA < 0) {
      EXPECT_NEAR(relief_test::NozzleMassFlux(k, p * 1e5, rho * mw, etaCrit), critical,
                  1e-10 * critical);
    }
  }
}

}  // namespace

// A user's first solve over a table of vapour inlets, each in a sheet of
// its own from the types' starts: 1.5 to 60 bar, a light and a heavier
// gas, critical and sub-critical exits.
TEST(PsvVapFromItsStarts, SolvesAcrossTheInletTable) {
  for (const char* gas : {"METHANE\"", "PROPANE\""})
    for (double p : {1.5, 6.0, 20.0, 60.0})
      for (double etaA : {0.05, 0.3, 0.7, 0.95}) {
        SCOPED_TRACE(testing::Message() << gas << " " << p << " bar, ETA_A " << etaA);
        const double t = 80.0, mw = std::string(gas) == "METHANE\"" ? 16.04 : 44.1;
        const double rho = p * 1e5 / (8314.462618 * (t + 273.15));
        const std::string y = std::string("Y(\"") + gas + ")";
        std::unique_ptr<zek::Flowsheet> sheet;
        const zek::SolveResult r = relief_test::SolveFromTypeStarts(
            sheet, "PSV_VAP", gas, {},
            {{"T", t}, {"P", p}, {y, 1.0}, {"RHO", rho}, {"MW", mw}, {"AREA_RATIO", 0.0},
             {"ETA_A", etaA}});
        EXPECT_TRUE(r.ok) << r.message;
        if (!r.ok) continue;
        auto value = [&](const char* name) { return relief_test::ValueOf(*sheet, name); };
        const double k = value("CP_V") / value("CV_V");
        const double etaCrit = relief_test::CriticalPressureRatio(k);
        EXPECT_NEAR(value("ETA_CRIT"), etaCrit, 1e-12);
        const double want = relief_test::NozzleMassFlux(k, p * 1e5, rho * mw, std::max(etaA, etaCrit));
        EXPECT_NEAR(value("FLUX"), want, 1e-5 + 1e-9 * want);
        EXPECT_EQ(value("CRITICAL_FLOW"), etaA <= etaCrit ? 1.0 : 0.0);
      }
}
