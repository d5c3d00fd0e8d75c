// The pump curve model: its equations per configuration, the values its
// assignments give, the bindings of its curve statements, and small cases
// solved alone against a hand computation on an invented table.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "tests/models/machines/machine_test_support.h"

namespace {

using model_sheet::Case;
using pump_test::Values;

KRValue T(const char* s) { return KRValue(s); }

// --- equations per configuration -----------------------------------------------------------

using Built = model_sheet::Built<ZQ_PUMPPERFCURVE>;
struct B : Built {
  explicit B(const conformance::Config& c) : Built(c, "PUMPPERFCURVE") {}
};

TEST(PumpCurveEquations, NamesPerConfiguration) {
  // Names in order, then the model's equations and non-zeros (every bound
  // table element is a non-zero of its statement; the assembly drops the
  // fixed ones).
  machine_test::ExpectNames<ZQ_PUMPPERFCURVE>("PUMPPERFCURVE", {
      {"PUMPPERFCURVE_defaults_flow",
       {"ZQ_Eqn13[1]", "ZQ_Eqn16[1]", "ZQ_Eqn17", "ZQ_Eqn45[1]", "ZQ_Eqn46[1]"}, 5, 62},
      {"PUMPPERFCURVE_defaults_pressure",
       {"ZQ_Eqn13[1]", "ZQ_Eqn14[1]", "ZQ_Eqn15", "ZQ_Eqn45[1]", "ZQ_Eqn46[1]"}, 5, 62},
      {"PUMPPERFCURVE_vol_power_flow",
       {"ZQ_Eqn23[1]", "ZQ_Eqn26[1]", "ZQ_Eqn27", "ZQ_Eqn45[1]", "ZQ_Eqn46[1]"}, 5, 34},
      {"PUMPPERFCURVE_vol_head_affinity_flow",
       {"ZQ_Eqn8[1]", "ZQ_Eqn11[1]", "ZQ_Eqn12", "ZQ_Eqn43[1]", "ZQ_Eqn44[1]", "ZQ_Eqn114",
        "ZQ_Eqn116", "ZQ_Eqn121"}, 8, 48},
      {"PUMPPERFCURVE_mass_power_affinity_pressure",
       {"ZQ_Eqn1", "ZQ_Eqn57[1]", "ZQ_Eqn58[1]", "ZQ_Eqn59", "ZQ_Eqn82[1]", "ZQ_Eqn83[1]",
        "ZQ_Eqn115", "ZQ_Eqn120", "ZQ_Eqn121"}, 9, 51},
      {"PUMPPERFCURVE_per_speed_affinity_flow",
       {"ZQ_Eqn2", "ZQ_Eqn6", "ZQ_Eqn7", "ZQ_Eqn86[1]", "ZQ_Eqn89[1]", "ZQ_Eqn90", "ZQ_Eqn96[1]",
        "ZQ_Eqn97[1]", "ZQ_Eqn117", "ZQ_Eqn118", "ZQ_Eqn119", "ZQ_Eqn121"}, 12, 61},
      {"PUMPPERFCURVE_flow_coefficient_pressure",
       {"ZQ_Eqn3", "ZQ_Eqn4", "ZQ_Eqn5", "ZQ_Eqn6", "ZQ_Eqn7", "ZQ_Eqn105[1]", "ZQ_Eqn106[1]",
        "ZQ_Eqn107", "ZQ_Eqn112[1]", "ZQ_Eqn113[1]"}, 10, 53},
      {"PUMPPERFCURVE_polytropic_flow", {"ZQ_Eqn13[1]", "ZQ_Eqn16[1]", "ZQ_Eqn17"}, 3, 18},
      {"PUMPPERFCURVE_no_performance_flow", {"ZQ_Eqn45[1]", "ZQ_Eqn46[1]"}, 2, 16},
      {"PUMPPERFCURVE_forced_affinity_head_flow", {}, 0, 0},
      {"PUMPPERFCURVE_forced_affinity_pressure_pressure",
       {"ZQ_Eqn28[1]", "ZQ_Eqn29[1]", "ZQ_Eqn30"}, 3, 18},
  });
}

// A request for one group: the curve block writes its own entries, an
// empty block none; both return the base's result plus the equation count.
TEST(PumpCurveEquations, GroupAlone) {
  B b(Case("PUMPPERFCURVE_defaults_flow"));
  b.names();
  ZQ_PUMPPERFCURVE& m = *b.model;
  std::vector<double> all(5, NAN), curve(5, NAN), empty(5, NAN);
  ASSERT_EQ(m.Residuals(all.data(), 0, 0), 5);
  EXPECT_EQ(m.Residuals(curve.data(), m.m_firstGroup + 3, 0), 5);
  EXPECT_EQ(m.Residuals(empty.data(), m.m_firstGroup + 2, 0), 5);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(curve[k], all[k]);
    EXPECT_TRUE(std::isnan(empty[k]));
  }
}

// "ZQ_Eqn4" registers DISTHROATDIAM once per occurrence.
TEST(PumpCurveEquations, ThroatAreaTree) {
  B b(Case("PUMPPERFCURVE_flow_coefficient_flow"));
  b.names();
  const auto* e = b.equation("ZQ_Eqn4");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(model_sheet::Tree(*e),
            "20 DISTHROATAREA 21 r0.25 21 21 PI DISTHROATDIAM DISTHROATDIAM");
  const auto* e5 = b.equation("ZQ_Eqn5");
  ASSERT_NE(e5, nullptr);
  EXPECT_EQ(model_sheet::Tree(*e5), "20 21 i5500 DISTHROATDIAM 21 IMPDIAM NS_BEP");
}

// The power rule's two messages, once per equation and evaluation: a zero
// speed ratio with a negative head exponent (the efficiency's power is 0:
// no message), and a negative ratio (both "ZQ_Eqn116" and "ZQ_Eqn121").
TEST(PumpCurveEquations, PowerRuleMessages) {
  B b(Case("PUMPPERFCURVE_vol_head_affinity_flow"));
  b.names();
  vandor_test::InstalledMessageLog log;
  auto count = [&](const char* text) { return machine_test::Count(log, text); };
  std::vector<double> jac(b.prepared.nonZeros);
  b.set("ACTSHAFTSPEED", 0.0);
  b.set("AFFEH", -1.0);
  log.clear();
  b.model->Jacobian(jac.data(), 0, 0);
  EXPECT_EQ(count(vandor::dsl::kPowerZeroMessage), 1);
  EXPECT_EQ(count(vandor::dsl::kPowerNegativeMessage), 0);
  b.set("ACTSHAFTSPEED", -3000.0);
  b.set("AFFEH", 2.0);
  log.clear();
  b.model->Jacobian(jac.data(), 0, 0);
  EXPECT_EQ(count(vandor::dsl::kPowerZeroMessage), 0);
  EXPECT_EQ(count(vandor::dsl::kPowerNegativeMessage), 2);
}

// Every procedure statement of every configuration carries its own
// identifier, and its one equation the suffix "[1]".
TEST(PumpCurveEquations, StatementIdentifiers) {
  const std::map<std::string, int> ids = {
      {"ZQ_Eqn8", 331094648},  {"ZQ_Eqn9", 331095472},  {"ZQ_Eqn11", 331096536},
      {"ZQ_Eqn13", 331098496}, {"ZQ_Eqn14", 331099312}, {"ZQ_Eqn16", 331100384},
      {"ZQ_Eqn18", 331102560}, {"ZQ_Eqn19", 331103392}, {"ZQ_Eqn21", 331104504},
      {"ZQ_Eqn23", 331106456}, {"ZQ_Eqn24", 331107272}, {"ZQ_Eqn26", 331108392},
      {"ZQ_Eqn28", 331110392}, {"ZQ_Eqn29", 331111208}, {"ZQ_Eqn31", 331112320},
      {"ZQ_Eqn33", 331114256}, {"ZQ_Eqn34", 331115072}, {"ZQ_Eqn36", 331116184},
      {"ZQ_Eqn38", 331118120}, {"ZQ_Eqn39", 331118936}, {"ZQ_Eqn41", 331120048},
      {"ZQ_Eqn43", 331122176}, {"ZQ_Eqn44", 331122840}, {"ZQ_Eqn45", 331124480},
      {"ZQ_Eqn46", 331125144}, {"ZQ_Eqn47", 331127184}, {"ZQ_Eqn48", 331128016},
      {"ZQ_Eqn50", 331129080}, {"ZQ_Eqn52", 331131040}, {"ZQ_Eqn53", 331131856},
      {"ZQ_Eqn55", 331132936}, {"ZQ_Eqn57", 331135112}, {"ZQ_Eqn58", 331135944},
      {"ZQ_Eqn60", 331137048}, {"ZQ_Eqn62", 331139000}, {"ZQ_Eqn63", 331139816},
      {"ZQ_Eqn65", 331140928}, {"ZQ_Eqn67", 331142936}, {"ZQ_Eqn68", 331143752},
      {"ZQ_Eqn70", 331144864}, {"ZQ_Eqn72", 331146792}, {"ZQ_Eqn73", 331147608},
      {"ZQ_Eqn75", 331148720}, {"ZQ_Eqn77", 331150648}, {"ZQ_Eqn78", 331151464},
      {"ZQ_Eqn80", 331152576}, {"ZQ_Eqn82", 331154704}, {"ZQ_Eqn83", 331155368},
      {"ZQ_Eqn84", 331157008}, {"ZQ_Eqn85", 331157672}, {"ZQ_Eqn86", 331159704},
      {"ZQ_Eqn87", 331160536}, {"ZQ_Eqn89", 331161664}, {"ZQ_Eqn91", 331163600},
      {"ZQ_Eqn92", 331164432}, {"ZQ_Eqn94", 331165560}, {"ZQ_Eqn96", 331167672},
      {"ZQ_Eqn97", 331168336}, {"ZQ_Eqn98", 331169976}, {"ZQ_Eqn99", 331170640},
      {"ZQ_Eqn100", 331172680}, {"ZQ_Eqn101", 331173552}, {"ZQ_Eqn103", 331174672},
      {"ZQ_Eqn105", 331176632}, {"ZQ_Eqn106", 331177504}, {"ZQ_Eqn108", 331178624},
      {"ZQ_Eqn110", 331180760}, {"ZQ_Eqn111", 331181424}, {"ZQ_Eqn112", 331183072},
      {"ZQ_Eqn113", 331183736}};
  std::set<std::string> seen;
  for (const auto& c : conformance::Registry()) {
    if (c.type != "PUMPPERFCURVE") continue;
    SCOPED_TRACE(c.name);
    B b(c);
    b.names();
    for (const auto& e : b.model->EquationRecord().equations) {
      const size_t bracket = e.name.find('[');
      if (bracket == std::string::npos) continue;  // a plain equation
      EXPECT_EQ(e.name.substr(bracket), "[1]");
      const std::string statement = e.name.substr(0, bracket);
      ASSERT_TRUE(ids.count(statement)) << statement;
      EXPECT_EQ(e.eqnId, ids.at(statement)) << statement;
      EXPECT_EQ(e.flag, 0);
      seen.insert(statement);
    }
  }
  // The configurations reach every statement of the model.
  EXPECT_EQ(seen.size(), ids.size());
}

// --- the curve statements' bindings -------------------------------------------------------------

// The elements a statement binds, first index fastest: NCT 3 by NPT 4 for
// the performance curve, NCT 3 by NPTE 2 for the efficiency curve.  With
// the table elements free, their non-zeros show the binding order.
TEST(PumpCurveBindings, MatricesRunFirstIndexFastest) {
  conformance::Config c = Case("PUMPPERFCURVE_three_curves_flow");
  auto inner = c.prepare;
  c.prepare = [inner](zek::Flowsheet& fs, ZQ_ModelType& m, bool built) {
    inner(fs, m, built);
    if (!built) return;
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 4; ++j)
        fs.SetSpec("M.HEADTAB(" + std::to_string(i) + "," + std::to_string(j) + ")", ZQ_Free);
      for (int j = 1; j <= 2; ++j)
        fs.SetSpec("M.EFFTAB(" + std::to_string(i) + "," + std::to_string(j) + ")", ZQ_Free);
    }
  };
  B b(c);
  ASSERT_TRUE(b.result.ok) << b.result.error;
  b.names();
  auto terms = [&](const std::string& equation, const std::string& table) {
    const auto* e = b.equation(equation);
    std::vector<std::string> out;
    if (e == nullptr) return out;
    for (const auto& nz : b.model->EquationRecord().nonZeros) {
      if (nz.equation != e->index) continue;
      const std::string path = nz.var->PathName();
      if (path.find("." + table + "(") != std::string::npos) out.push_back(path.substr(path.find('(')));
    }
    return out;
  };
  EXPECT_EQ(terms("ZQ_Eqn13[1]", "HEADTAB"),
            (std::vector<std::string>{"(1,1)", "(2,1)", "(3,1)", "(1,2)", "(2,2)", "(3,2)",
                                      "(1,3)", "(2,3)", "(3,3)", "(1,4)", "(2,4)", "(3,4)"}));
  EXPECT_EQ(terms("ZQ_Eqn45[1]", "EFFTAB"),
            (std::vector<std::string>{"(1,1)", "(2,1)", "(3,1)", "(1,2)", "(2,2)", "(3,2)"}));
}

// The coefficients: NCP 2 by the four of the set text, first index fastest.
TEST(PumpCurveBindings, CoefficientsRunCurveFastest) {
  B b(Case("PUMPPERFCURVE_polynomials_flow"));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  b.names();
  const auto* e = b.equation("ZQ_Eqn45[1]");
  ASSERT_NE(e, nullptr);
  std::vector<std::string> got;
  for (const auto& nz : b.model->EquationRecord().nonZeros) {
    const std::string path = nz.var->PathName();
    if (nz.equation == e->index && path.find(".COEFE(") != std::string::npos)
      got.push_back(path.substr(path.find('(')));
  }
  EXPECT_EQ(got, (std::vector<std::string>{"(1,1)", "(2,1)", "(1,2)", "(2,2)", "(1,3)", "(2,3)",
                                           "(1,4)", "(2,4)"}));
}

// --- solved alone ------------------------------------------------------------------------------

class PumpSolve : public machine_test::Solve<ZQ_PUMPPERFCURVE> {
 protected:
  // Three points per curve; pressure-driven when asked, from the second
  // build on.
  void build(pump_test::Options options, bool pdriven, const Values& tables,
             const flood_test::Inputs& fixed, int curves = 1) {
    options.push_back({"NCURVE", KRValue(curves)});
    options.push_back({"NPOINT", KRValue(3)});
    options.push_back({"NPOINTE", KRValue(3)});
    Solve::build("PUMPPERFCURVE", options, tables, fixed, [&] {
      if (pdriven) { ASSERT_TRUE(fs.SetValue("GLOBALPDRIVEN", KRValue(true))); }
    });
  }
};

Values Table(const char* flows, std::initializer_list<double> f, const char* values,
             std::initializer_list<double> v, const char* effFlows = nullptr, int curve = 1,
             double effScale = 1.0) {
  Values out;
  int j = 1;
  for (double x : f) {
    out.push_back({std::string(flows) + "(" + std::to_string(curve) + "," + std::to_string(j) + ")", x});
    if (effFlows)
      out.push_back({std::string(effFlows) + "(" + std::to_string(curve) + "," + std::to_string(j) + ")", x});
    ++j;
  }
  j = 1;
  for (double x : v)
    out.push_back({std::string(values) + "(" + std::to_string(curve) + "," + std::to_string(j++) + ")", x});
  const double eff[] = {0.30, 0.70, 0.60};
  if (effFlows)
    for (int k = 1; k <= 3; ++k)
      out.push_back({"EFFTAB(" + std::to_string(curve) + "," + std::to_string(k) + ")",
                     eff[k - 1] * effScale});
  return out;
}

Values Join(std::initializer_list<Values> parts) {
  Values out;
  for (const Values& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const Values kHeadTable =
    Table("VOLFLOWTAB", {0, 50, 100}, "HEADTAB", {60, 50, 30}, "VOLFLOWTABE");

TEST_F(PumpSolve, FlowDrivenReadsHeadAndEfficiency) {
  build({}, false, kHeadTable, {{"FV_IN", 75.0}, {"ACTSHAFTSPEED", 3600}});
  solve();
  EXPECT_NEAR(get("HEAD"), 40.0, 1e-9);
  EXPECT_NEAR(get("EFF"), 0.65, 1e-12);
}

TEST_F(PumpSolve, PressureDrivenReadsFlowAndLimitsIt) {
  build({}, true, kHeadTable, {{"HEAD", 55.0}, {"ACTSHAFTSPEED", 3600}});
  solve();
  EXPECT_NEAR(get("FV_IN"), 25.0, 1e-9);
  // Above the shut-off head: the curve's line goes on to a negative flow,
  // the limit holds the flow at FVMIN.
  ASSERT_TRUE(fs.SetValue("M.HEAD", KRValue(65.0)));
  solve();
  EXPECT_NEAR(get("FV_INU"), -25.0, 1e-9);
  EXPECT_NEAR(get("FV_IN"), 1e-5, 1e-15);
}

TEST_F(PumpSolve, MassFlowCurve) {
  build({{"FLOWVAR", T("Mass-Flow")}}, false,
        Table("MASSFLOWTAB", {0, 1000, 2000}, "HEADTAB", {60, 50, 30}, "MASSFLOWTABE"),
        {{"F_IN", 100.0}, {"MW_IN", 18.0}, {"ACTSHAFTSPEED", 3600}});
  solve();
  EXPECT_NEAR(get("FM_IN"), 1800.0, 1e-9);
  EXPECT_NEAR(get("HEAD"), 34.0, 1e-9);
}

TEST_F(PumpSolve, HeadCoefficientOverFlowPerSpeed) {
  build({{"FLOWVAR", T("Vol-Flow/N")}, {"PERFVAR", T("Head-Coef")}}, false,
        Table("VOLFLOWNTAB", {0, 0.02, 0.04}, "HEADCOEFTAB", {0.9, 0.8, 0.5}, "VOLFLOWNTABE"),
        {{"FV_IN", 54.0}, {"ACTSHAFTSPEED", 3600}, {"IMPDIAM", 0.3}});
  solve();
  EXPECT_NEAR(get("FV_N"), 0.015, 1e-12);
  EXPECT_NEAR(get("HEADCOEF"), 0.825, 1e-12);
  EXPECT_NEAR(get("TIPSPEED"), 56.548674, 1e-6);
  EXPECT_NEAR(get("HEAD"), 2.638146, 1e-6);
}

TEST_F(PumpSolve, HeadCoefficientOverFlowCoefficient) {
  build({{"FLOWVAR", T("Flow-Coeff")}, {"PERFVAR", T("Head-Coef")}}, false,
        Table("FLOWCOEFTAB", {0, 0.005, 0.01}, "HEADCOEFTAB", {0.9, 0.8, 0.5}, "FLOWCOEFTABE"),
        {{"FV_IN", 100.0}, {"ACTSHAFTSPEED", 3600}, {"IMPDIAM", 0.3}});
  solve();
  EXPECT_NEAR(get("DISTHROATDIAM"), 0.3, 1e-12);
  EXPECT_NEAR(get("DISTHROATAREA"), 0.070685843, 1e-9);
  EXPECT_NEAR(get("FLOWCOEF"), 0.00694933, 1e-8);
  EXPECT_NEAR(get("HEADCOEF"), 0.683040, 1e-6);
  EXPECT_NEAR(get("HEAD"), 2.184194, 1e-6);
}

TEST_F(PumpSolve, Polynomial) {
  build({{"CURVEFORMAT", T("Polynomials")}}, false,
        {{"COEFP(1,1)", 60}, {"COEFP(1,2)", 0}, {"COEFP(1,3)", -0.003}, {"COEFP(1,4)", 0},
         {"COEFE(1,1)", 0.5}, {"COEFE(1,2)", 0}, {"COEFE(1,3)", 0}, {"COEFE(1,4)", 0}},
        {{"FV_IN", 75.0}, {"ACTSHAFTSPEED", 3600}});
  solve();
  EXPECT_NEAR(get("HEAD"), 43.125, 1e-9);
  EXPECT_NEAR(get("EFF"), 0.5, 1e-12);
}

TEST_F(PumpSolve, TwoCurvesReadBetweenTheirSpeeds) {
  build({}, false,
        Join({kHeadTable,
              Table("VOLFLOWTAB", {0, 50, 100}, "HEADTAB", {66, 55, 33}, "VOLFLOWTABE", 2, 1.1),
              {{"CSPEED(1)", 3000}, {"CSPEED(2)", 3600}}}),
        {{"FV_IN", 75.0}, {"ACTSHAFTSPEED", 3300}}, 2);
  solve();
  EXPECT_NEAR(get("HEAD"), 0.5 * (40.0 + 44.0), 1e-9);
  EXPECT_NEAR(get("EFF"), 0.5 * (0.65 + 0.715), 1e-12);
}

// Read at 3600 rpm, carried to 3000 rpm: flow ∝ N, head ∝ N², power ∝ N³,
// efficiency ∝ N.
TEST_F(PumpSolve, AffinityLaws) {
  build({{"EXTRAPOLATEAFFL", T("Yes")}}, false, kHeadTable,
        {{"FV_IN", 75.0}, {"ACTSHAFTSPEED", 3000}});
  solve();
  const double r = 3000.0 / 3600.0;
  EXPECT_NEAR(get("FV_INREF"), 90.0, 1e-9);
  EXPECT_NEAR(get("HEADREF"), 34.0, 1e-9);
  EXPECT_NEAR(get("HEAD"), r * r * 34.0, 1e-9);
  EXPECT_NEAR(get("EFFREF"), 0.62, 1e-12);
  EXPECT_NEAR(get("EFF"), r * 0.62, 1e-12);
}

TEST_F(PumpSolve, AffinityLawOfPower) {
  build({{"EXTRAPOLATEAFFL", T("Yes")}, {"PERFVAR", T("Power")}}, false,
        Table("VOLFLOWTAB", {0, 50, 100}, "POWERTAB", {10, 14, 16}, "VOLFLOWTABE"),
        {{"FV_IN", 75.0}, {"ACTSHAFTSPEED", 3000}});
  solve();
  const double r = 3000.0 / 3600.0;
  EXPECT_NEAR(get("BPOWERREF"), 15.6, 1e-9);
  EXPECT_NEAR(get("BPOWER"), r * r * r * 15.6, 1e-9);
}

// A zero operating speed where the curves read the flow over the speed
// (the reference flow of the affinity laws, the flow per speed, the flow
// coefficient by the tip speed) is refused before any Newton step, naming
// what reads it; curves read at the speed take it.
struct ZeroSpeedRow {
  const char* config;
  pump_test::Options options;
  Values tables;
  const char* refusedFor;  // null: solves
};
void PrintTo(const ZeroSpeedRow& r, std::ostream* os) { *os << r.config; }
class PumpAtZeroSpeed : public PumpSolve, public ::testing::WithParamInterface<ZeroSpeedRow> {};
TEST_P(PumpAtZeroSpeed, RefusedWhereTheCurvesReadTheFlowOverIt) {
  const ZeroSpeedRow& row = GetParam();
  build(row.options, false, row.tables, {{"FV_IN", 75.0}, {"ACTSHAFTSPEED", 0.0}, {"IMPDIAM", 0.3}});
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  if (row.refusedFor == nullptr) {
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_NEAR(get("HEAD"), 40.0, 1e-9);  // the one curve, whatever the speed
    return;
  }
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.newton.iterations, 0) << r.message;
  for (const char* said : {"M: the curves are read at ", row.refusedFor, "ACTSHAFTSPEED = 0 rpm", "give a speed above 0"})
    EXPECT_NE(r.message.find(said), std::string::npos) << said << " in: " << r.message;
}
INSTANTIATE_TEST_SUITE_P(
    Configurations, PumpAtZeroSpeed,
    ::testing::Values(
        ZeroSpeedRow{"affinity_laws", {{"EXTRAPOLATEAFFL", T("Yes")}}, kHeadTable,
                     "FV_INREF = FV_IN REFSHAFTSPEED / ACTSHAFTSPEED"},
        ZeroSpeedRow{"flow_per_speed",
                     {{"FLOWVAR", T("Vol-Flow/N")}, {"PERFVAR", T("Head-Coef")}},
                     Table("VOLFLOWNTAB", {0, 0.02, 0.04}, "HEADCOEFTAB", {0.9, 0.8, 0.5}, "VOLFLOWNTABE"),
                     "FV_N = FV_IN / ACTSHAFTSPEED"},
        ZeroSpeedRow{"flow_coefficient",
                     {{"FLOWVAR", T("Flow-Coeff")}, {"PERFVAR", T("Head-Coef")}},
                     Table("FLOWCOEFTAB", {0, 0.005, 0.01}, "HEADCOEFTAB", {0.9, 0.8, 0.5}, "FLOWCOEFTABE"),
                     "the flow coefficient FLOWCOEF"},
        ZeroSpeedRow{"read_at_the_speed", {}, kHeadTable, nullptr}),
    [](const ::testing::TestParamInfo<ZeroSpeedRow>& i) { return std::string(i.param.config); });

// Two curves left at the default speed: the routine refuses, Residuals
// returns its negative status, and the solve names the statement.
TEST_F(PumpSolve, CurvesSharingASpeedAreRefused) {
  vandor_test::InstalledMessageLog log;
  build({}, false,
        Join({kHeadTable,
              Table("VOLFLOWTAB", {0, 50, 100}, "HEADTAB", {66, 55, 33}, "VOLFLOWTABE", 2)}),
        {{"FV_IN", 75.0}, {"ACTSHAFTSPEED", 3300}}, 2);
  expectRefusedAt("ZQ_Eqn13");
}

}  // namespace
