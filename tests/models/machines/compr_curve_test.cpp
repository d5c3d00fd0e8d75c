// The compressor curve model: its eight option types and class, the
// values of its assignments, its equations per configuration, and small
// cases solved alone against a hand computation on an invented table.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/models/machines/compr_curve_support.h"
#include "tests/models/machines/machine_test_support.h"

namespace {

using model_sheet::Case;
using compr_test::Values;
using Built = model_sheet::Built<ZQ_COMPRPERFCURVE>;
// Fixes the model's type name, so that a test gives just a configuration and can then reach the
// built model, its values by path and its equations by name.
struct B : Built {
  explicit B(const conformance::Config& c) : Built(c, "COMPRPERFCURVE") {}
};
KRValue T(const char* s) { return KRValue(s); }

using machine_test::ValidTexts;

TEST(ComprCurveOptionTypes, ValidTextsAndDefaults) {
  using L = std::vector<std::string>;
  // The expected lists are in alphabetical order without regard to case, so the default cannot be
  // read off as the first entry: for ZQ_PINUNITS it is "bar", the second. The defaults are checked
  // separately below.
  EXPECT_EQ(ValidTexts<ZQ_CORRECTEDFLOWOPTION>(), (L{"Based on P and V", "Based on T and P"}));
  EXPECT_EQ(ValidTexts<ZQ_CURVEDIMENSIONOPTION>(), (L{"Quasi", "Quasi with gas constant"}));
  EXPECT_EQ(ValidTexts<ZQ_DEFPRATIO>(), (L{"Pin/Pout", "Pout/Pin"}));
  EXPECT_EQ(ValidTexts<ZQ_GASCONSTUNITS>(),
            (L{"Btu/lbmol-R", "cal/mol-K", "J/kmol-K", "kcal/kmol-K"}));
  EXPECT_EQ(ValidTexts<ZQ_HEADCALCTYPE>(), (L{"Actual", "Isentropic", "None", "Polytropic"}));
  EXPECT_EQ(ValidTexts<ZQ_OFFDESIGNOPTION>(), (L{"Corrected Flow", "Dimensionless", "None"}));
  EXPECT_EQ(ValidTexts<ZQ_PINUNITS>(), (L{"atm", "bar", "in-water", "kPa", "N/m2", "psi"}));
  EXPECT_EQ(ValidTexts<ZQ_TINUNITS>(), (L{"C", "F", "K", "R"}));
  EXPECT_STREQ(ZQ_CORRECTEDFLOWOPTION().v(), "Based on T and P");
  EXPECT_STREQ(ZQ_CURVEDIMENSIONOPTION().v(), "Quasi");
  EXPECT_STREQ(ZQ_DEFPRATIO().v(), "Pout/Pin");
  EXPECT_STREQ(ZQ_GASCONSTUNITS().v(), "cal/mol-K");
  EXPECT_STREQ(ZQ_HEADCALCTYPE().v(), "Polytropic");
  EXPECT_STREQ(ZQ_OFFDESIGNOPTION().v(), "None");
  EXPECT_STREQ(ZQ_PINUNITS().v(), "bar");
  EXPECT_STREQ(ZQ_TINUNITS().v(), "C");
  ZQ_TINUNITS a, b;
  EXPECT_EQ(a.ZQ_DefaultVALID(), b.ZQ_DefaultVALID());
  EXPECT_EQ(a.ZQ_DefaultVALUE(), b.ZQ_DefaultVALUE());
}

TEST(ComprCurveClass, RegistrationIdentityAndCopy) {
  ZQ_COMPRPERFCURVE m(true);
  const auto props = m.Properties();
  // The positions are pinned as well as the names. A property registered in the middle moves those
  // after it, and the checks that follow catch this at several places along the list; a set such
  // as ZQ_SURGEP_SET1 stands ahead of the array SURGEP.
  ASSERT_EQ(props.size(), 145u);  // the base's component list, then 144
  EXPECT_EQ(props[1]->Name(), "VNVERSION");
  EXPECT_EQ(props[4]->Name(), "PRATIO");
  EXPECT_EQ(props[46]->Name(), "ZQ_VOLFLOWTAB_SET1");
  EXPECT_EQ(props[48]->Name(), "VOLFLOWTAB");
  EXPECT_EQ(props[100]->Name(), "ZQ_SURGEP_SET1");
  EXPECT_EQ(props[101]->Name(), "SURGEP");
  EXPECT_EQ(props[110]->Name(), "ZQ_COEFSURGE_SET1");
  EXPECT_EQ(props[144]->Name(), "EFFMAX");
  // Descriptions are compared letter for letter with the registered text. A property registered
  // without one reports null, not an empty string, so a caller has to test for null before
  // printing it.
  EXPECT_STREQ(m.FindProperty("CURVEDIM")->Description(), "Dimensinoless curve types");
  EXPECT_STREQ(m.FindProperty("CORRECTEDFACTORSPEED")->Description(),
               "Corrected Speed conversion factor");
  EXPECT_EQ(m.FindProperty("FV_IN")->Description(), nullptr);
  EXPECT_STREQ(ZQ_COMPRPERFCURVE::ZQ_ContainerId(), "Model COMPRPERFCURVE\t2006.5");
  // The identity is matched without regard to case, here in lower case with the same tab before
  // the version.
  EXPECT_TRUE(m.ContainerDerivesFrom("model comprperfcurve\t2006.5"));
  ZQ_COMPRPERFCURVE other(true);
  // Nonzero numbers are put in first, so that the assignment has to carry the equation bookkeeping
  // along with the properties; a copy that skipped these fields would leave m with its own.
  other.m_firstGroup = 3;
  other.m_eqnCount = 10;
  other.m_nzCount = 136;
  m = other;
  EXPECT_EQ(m.m_firstGroup, 3);
  EXPECT_EQ(m.m_eqnCount, 10);
  EXPECT_EQ(m.m_nzCount, 136);
}

// Unlike Compressor, this gives no tables and no working point, so what a test reads afterwards
// comes from the model's own defaults and assignments.
conformance::Config Plain(const char* version = nullptr, compr_test::Options o = {}) {
  conformance::Config c;
  c.type = "COMPRPERFCURVE";
  c.options = o;
  c.prepare = pump_test::Prepare({false, version}, {});
  return c;
}

// What the assignments leave with nothing given, and their version and
// format cases.
TEST(ComprCurveAssignments, Defaults) {
  B b(Plain());
  ASSERT_TRUE(b.result.ok) << b.result.error;
  ZQ_COMPRPERFCURVE& m = *b.model;
  // These are the values after the build, not those of a bare option type: HEADCALC ends as
  // "Actual", while a new ZQ_HEADCALCTYPE holds "Polytropic". PINUNIT keeps the capital of "Bar",
  // so the comparison is sensitive to case.
  EXPECT_STREQ(m.EFFVAR.v(), "Isentropic");
  EXPECT_STREQ(m.HEADCALC.v(), "Actual");
  EXPECT_STREQ(m.PINUNIT.v(), "Bar");
  EXPECT_STREQ(m.GASCONSTUNIT.v(), "CAL/MOL-K");
  EXPECT_EQ(m.LATESTVERSION.v(), 11.0);
  EXPECT_EQ(m.NPT.v(), 5);
  EXPECT_EQ(m.NPTE.v(), 5);
  EXPECT_EQ(m.NCOEFS.v(), 4);
  // PI is rounded to six decimals, and the hand computation of the tip speed in FlowCoefficient
  // depends on this value: with more digits of π its last figures would differ by more than the
  // tolerance there.
  EXPECT_EQ((*m.PI).v(), 3.141593);
  EXPECT_EQ(m.ZQ_COEFSURGE_SET1.v().SetSize(), 3);
  EXPECT_EQ(m.ZQ_HEADTAB_SET2.v().SetSize(), 5);
  EXPECT_EQ(b.spec("CSPEED(1)"), ZQ_Fixed);
  EXPECT_EQ(b.spec("IMPDIAM"), ZQ_Fixed);
  EXPECT_EQ(b.spec("ACTSHAFTSPEED"), ZQ_Free);
  // With no efficiency flows given, the efficiency table takes over the flows of the performance
  // table. The solved cases rely on this, since kTable lists no VOLFLOWTABE.
  for (int j = 1; j <= 5; ++j)
    EXPECT_EQ(b.get("VOLFLOWTABE(1," + std::to_string(j) + ")"),
              b.get("VOLFLOWTAB(1," + std::to_string(j) + ")"));
  EXPECT_EQ(b.spec("SURGEP(1)"), ZQ_Fixed);
}

TEST(ComprCurveAssignments, VersionAndFormats) {
  {
    B b(Plain("12.1"));
    EXPECT_EQ(b.model->LATESTVERSION.v(), 12.0);
  }
  {
    // This format computes the surge flow from the speed through "ZQ_Eqn8" and "ZQ_Eqn9", so
    // SURGEP(1) and SURGEE(1) must be free; fixing them would leave those two equations without an
    // unknown. The stonewall flow has no such equation and stays an input.
    B b(Plain(nullptr, {{"CURVEFORMAT", T("Extended Polynomials")}}));
    EXPECT_EQ(b.model->NCP.v(), 1);
    EXPECT_EQ(b.model->NCOEFS.v(), 8);
    EXPECT_EQ(b.spec("SURGEP(1)"), ZQ_Free);
    EXPECT_EQ(b.spec("SURGEE(1)"), ZQ_Free);
    EXPECT_EQ(b.spec("SWALLP(1)"), ZQ_Fixed);
  }
  {
    // With polynomials the coefficient sets follow the number of curves, 3 here, while the table
    // dimension NCT falls back to 1 because no table is read.
    B b(Plain(nullptr, {{"CURVEFORMAT", T("Polynomials")}, {"NCURVE", KRValue(3)}}));
    EXPECT_EQ(b.model->NCP.v(), 3);
    EXPECT_EQ(b.model->ZQ_SWALLE_SET1.v().SetSize(), 3);
    EXPECT_EQ(b.model->NCT.v(), 1);
  }
  {
    B b(Plain(nullptr, {{"EFFVAR", T("None")}}));
    EXPECT_EQ(b.model->NPTE.v(), 1);
  }
}

// --- equations --------------------------------------------------------------------------------

TEST(ComprCurveEquations, NamesAndCounts) {
  // Each row gives a configuration, its equation names in order, then the number of equations and
  // of non-zeros. A statement that returns three results shows up as three names with [1] to [3].
  // Without an efficiency the defaults lose "ZQ_Eqn25" three times, "ZQ_Eqn26[1]" and "ZQ_Eqn82":
  // 10 − 5 = 5 equations.
  machine_test::ExpectNames<ZQ_COMPRPERFCURVE>("COMPRPERFCURVE", {
      {"COMPRPERFCURVE_defaults",
       {"ZQ_Eqn10[1]", "ZQ_Eqn10[2]", "ZQ_Eqn10[3]", "ZQ_Eqn25[1]", "ZQ_Eqn25[2]", "ZQ_Eqn25[3]",
        "ZQ_Eqn26[1]", "ZQ_Eqn68", "ZQ_Eqn72", "ZQ_Eqn82"},
       10, 136},
      {"COMPRPERFCURVE_mass_polytropic_no_fan",
       {"ZQ_Eqn1", "ZQ_Eqn34[1]", "ZQ_Eqn34[2]", "ZQ_Eqn34[3]", "ZQ_Eqn42[1]", "ZQ_Eqn42[2]",
        "ZQ_Eqn42[3]", "ZQ_Eqn43[1]"},
       8, 125},
      {"COMPRPERFCURVE_per_speed_isentropic_fan",
       {"ZQ_Eqn2", "ZQ_Eqn4", "ZQ_Eqn7", "ZQ_Eqn48[1]", "ZQ_Eqn48[2]", "ZQ_Eqn48[3]",
        "ZQ_Eqn50[1]", "ZQ_Eqn50[2]", "ZQ_Eqn50[3]", "ZQ_Eqn51[1]", "ZQ_Eqn73", "ZQ_Eqn76",
        "ZQ_Eqn77", "ZQ_Eqn81"},
       14, 149},
      {"COMPRPERFCURVE_flow_coefficient_no_fan",
       {"ZQ_Eqn3", "ZQ_Eqn4", "ZQ_Eqn5", "ZQ_Eqn59[1]", "ZQ_Eqn59[2]", "ZQ_Eqn59[3]",
        "ZQ_Eqn62[1]", "ZQ_Eqn62[2]", "ZQ_Eqn62[3]", "ZQ_Eqn63[1]"},
       10, 133},
      {"COMPRPERFCURVE_extended_polynomials",
       {"ZQ_Eqn8", "ZQ_Eqn9", "ZQ_Eqn10[1]", "ZQ_Eqn10[2]", "ZQ_Eqn10[3]", "ZQ_Eqn25[1]",
        "ZQ_Eqn25[2]", "ZQ_Eqn25[3]", "ZQ_Eqn26[1]", "ZQ_Eqn68", "ZQ_Eqn72", "ZQ_Eqn82"},
       12, 121},
      {"COMPRPERFCURVE_forced_fan_ratio", {"ZQ_Eqn19[1]", "ZQ_Eqn19[2]", "ZQ_Eqn19[3]"}, 3, 60},
      {"COMPRPERFCURVE_no_efficiency",
       {"ZQ_Eqn10[1]", "ZQ_Eqn10[2]", "ZQ_Eqn10[3]", "ZQ_Eqn68", "ZQ_Eqn72"}, 5, 69},
  });
}

// Group 5 with the defaults: 4 + 5 + 5 non-zeros; the trees of "ZQ_Eqn3"
// and a fan law; one identifier for a statement's three equations.
TEST(ComprCurveEquations, TreesAndIdentifiers) {
  B b(Case("COMPRPERFCURVE_defaults"));
  b.names();
  int groupFive = 0;
  const auto* e68 = b.equation("ZQ_Eqn68");
  ASSERT_NE(e68, nullptr);
  for (const auto& nz : b.model->EquationRecord().nonZeros)
    for (const char* name : {"ZQ_Eqn68", "ZQ_Eqn72", "ZQ_Eqn82"})
      if (nz.equation == b.equation(name)->index) ++groupFive;
  EXPECT_EQ(groupFive, 14);
  // The tree is written operator first and relates products instead of quotients: FV_IN ×
  // REFSHAFTSPEED = FV_INREF × ACTSHAFTSPEED. The numbers of FanLaws satisfy it, 1100 × 3600 =
  // 1320 × 3000. The head's law below does divide, by REFSHAFTSPEED.
  EXPECT_EQ(model_sheet::Tree(*e68), "20 21 FV_IN REFSHAFTSPEED 21 FV_INREF ACTSHAFTSPEED");
  EXPECT_EQ(model_sheet::Tree(*b.equation("ZQ_Eqn72")),
            "20 ACTHEAD 21 ACTHEADREF 24 22 ACTSHAFTSPEED REFSHAFTSPEED FANEH");
  for (const char* suffix : {"[1]", "[2]", "[3]"})
    EXPECT_EQ(b.equation(std::string("ZQ_Eqn10") + suffix)->eqnId, 329066168);
  EXPECT_EQ(b.equation("ZQ_Eqn25[1]")->eqnId, b.equation("ZQ_Eqn25[3]")->eqnId);
  EXPECT_LT(b.equation("ZQ_Eqn25[1]")->eqnId, b.equation("ZQ_Eqn26[1]")->eqnId);
  B c(Case("COMPRPERFCURVE_flow_coefficient_no_fan"));
  c.names();
  // This is the flow coefficient's definition with the speed in rpm: FV_IN = FLOWCOEF × 60 ×
  // ACTSHAFTSPEED × IMPDIAM³. With the numbers of the solved case, 0.05 × 60 × 3000 × 0.125 =
  // 1125.
  EXPECT_EQ(model_sheet::Tree(*c.equation("ZQ_Eqn3")),
            "20 FV_IN 21 21 FLOWCOEF 21 i60 ACTSHAFTSPEED 24 IMPDIAM i3");
}

// The binding order, first index fastest: NCT 2 by NPT 3 for the head
// table, NCP 2 by NCOEFS 4 for the coefficients, and a statement's three
// equations with the same row of inputs.
TEST(ComprCurveEquations, BindingOrders) {
  // Collects, in record order, the index part of the table's non-zeros in one equation. The dot
  // and the bracket around the name keep a longer name that contains it from matching. The text is
  // cut at the first bracket of the path, so the path must have none ahead of the table's own.
  auto terms = [](B& b, const std::string& equation, const std::string& table) {
    std::vector<std::string> out;
    const int row = b.equation(equation)->index;
    for (const auto& nz : b.model->EquationRecord().nonZeros) {
      const std::string path = nz.var->PathName();
      if (nz.equation == row && path.find("." + table + "(") != std::string::npos)
        out.push_back(path.substr(path.find('(')));
    }
    return out;
  };
  B tabular(Case("COMPRPERFCURVE_two_curves"));
  tabular.names();
  EXPECT_EQ(terms(tabular, "ZQ_Eqn10[1]", "HEADTAB"),
            (std::vector<std::string>{"(1,1)", "(2,1)", "(1,2)", "(2,2)", "(1,3)", "(2,3)"}));
  EXPECT_EQ(terms(tabular, "ZQ_Eqn10[3]", "HEADTAB"), terms(tabular, "ZQ_Eqn10[1]", "HEADTAB"));
  B poly(Case("COMPRPERFCURVE_polynomials"));
  poly.names();
  EXPECT_EQ(terms(poly, "ZQ_Eqn10[2]", "COEFP"),
            (std::vector<std::string>{"(1,1)", "(2,1)", "(1,2)", "(2,2)", "(1,3)", "(2,3)",
                                      "(1,4)", "(2,4)"}));
}

// Groups 1 to 3 together: "ZQ_Eqn1", "ZQ_Eqn4", "ZQ_Eqn7", "ZQ_Eqn8" and
// "ZQ_Eqn9" with 3 + 4 + 3 + 7 + 2 non-zeros; at N = 0 "ZQ_Eqn8" keeps
// only the entries of SURGEP(1), COEFSURGE(1) and the first N.
TEST(ComprCurveEquations, PlainGroupsAndTheSurgeAtZeroSpeed) {
  B b(Case("COMPRPERFCURVE_mass_head_coefficient_extended"));
  const std::vector<std::string> names = b.names();
  // The slice relies on the order of the names: the plain equations come before those of the curve
  // statements. If fewer than five names came back, the range would run past the end.
  const std::vector<std::string> plain(names.begin(), names.begin() + 5);
  EXPECT_EQ(plain, (std::vector<std::string>{"ZQ_Eqn1", "ZQ_Eqn4", "ZQ_Eqn7", "ZQ_Eqn8", "ZQ_Eqn9"}));
  const auto& record = b.model->EquationRecord();
  int nonZeros = 0;
  for (const auto& nz : record.nonZeros)
    for (const std::string& n : plain) nonZeros += nz.equation == b.equation(n)->index;
  EXPECT_EQ(nonZeros, 19);
  b.set("ACTSHAFTSPEED", 0.0);
  b.set("COEFSURGE(1)", 100.0);
  b.set("COEFSURGE(2)", 0.2);
  b.set("COEFSURGE(3)", 1e-5);
  b.set("SURGEP(1)", 790.0);
  std::vector<double> res(b.prepared.equations), jac(b.prepared.nonZeros);
  ASSERT_GE(b.model->Residuals(res.data(), 0, 0), 0);
  ASSERT_GE(b.model->Jacobian(jac.data(), 0, 0), 0);
  const int row = b.equation("ZQ_Eqn8")->index;
  // At zero speed the terms 0.2 N and 1e-5 N² vanish, which leaves SURGEP(1) less the constant
  // COEFSURGE(1), 690.
  EXPECT_DOUBLE_EQ(res[row], 790.0 - 100.0);
  std::vector<double> entries;
  // Adding 0.0 turns a negative zero into a plain one. The comparison holds either way; a failure
  // just prints without stray signs.
  for (size_t k = 0; k < record.nonZeros.size(); ++k)
    if (record.nonZeros[k].equation == row) entries.push_back(jac[k] + 0.0);
  // The seven entries are one for SURGEP(1), three for the coefficients and one for each place
  // where the speed occurs. The fourth is −COEFSURGE(2) = −0.2, from the speed in the linear term;
  // the other zeros are products with N = 0. Zero entries keep their places, so the pattern does
  // not depend on the speed.
  EXPECT_EQ(entries, (std::vector<double>{1.0, -1.0, 0.0, -0.2, 0.0, 0.0, 0.0}));
}

// The fan law's two messages, once per equation and evaluation.
TEST(ComprCurveEquations, PowerRuleMessages) {
  B b(Case("COMPRPERFCURVE_defaults"));
  b.names();
  vandor_test::InstalledMessageLog log;
  auto count = [&](const char* text) { return machine_test::Count(log, text); };
  std::vector<double> jac(b.prepared.nonZeros);
  // A zero speed makes the ratio in the head's fan law 0, and the exponent −2 would then divide by
  // zero. The log is cleared after the values are set, so the count covers this one Jacobian
  // evaluation.
  b.set("ACTSHAFTSPEED", 0.0);
  b.set("FANEH", -2.0);
  log.clear();
  b.model->Jacobian(jac.data(), 0, 0);
  EXPECT_EQ(count(vandor::dsl::kPowerZeroMessage), 1);  // the head; the efficiency's power is 0
  // The ratio is now −3000 / 3600, a negative base. Both the head's and the efficiency's fan law
  // report it, hence two messages, even though the head's exponent 2 is a whole number.
  b.set("ACTSHAFTSPEED", -3000.0);
  b.set("FANEH", 2.0);
  log.clear();
  b.model->Jacobian(jac.data(), 0, 0);
  EXPECT_EQ(count(vandor::dsl::kPowerNegativeMessage), 2);
}

// --- solved alone --------------------------------------------------------------------------------

class ComprSolve : public machine_test::Solve<ZQ_COMPRPERFCURVE> {
 protected:
  // Hides the base's build to supply the type name. The order in a test is build, then solve, then
  // get; the last argument holds the inputs given for the case, such as flow and speed.
  void build(compr_test::Options options, const Values& tables, const flood_test::Inputs& fixed) {
    Solve::build("COMPRPERFCURVE", options, tables, fixed);
  }
};

// Flows 800 to 1600, heads 60 to 42, isentropic efficiencies; the
// efficiency flows come from the old-version copy.
const Values kTable = {{"VOLFLOWTAB(1,1)", 800},  {"VOLFLOWTAB(1,2)", 1000}, {"VOLFLOWTAB(1,3)", 1200},
                       {"VOLFLOWTAB(1,4)", 1400}, {"VOLFLOWTAB(1,5)", 1600}, {"HEADTAB(1,1)", 60},
                       {"HEADTAB(1,2)", 58},      {"HEADTAB(1,3)", 55},      {"HEADTAB(1,4)", 50},
                       {"HEADTAB(1,5)", 42},      {"IEFFTAB(1,1)", 0.70},    {"IEFFTAB(1,2)", 0.76},
                       {"IEFFTAB(1,3)", 0.78},    {"IEFFTAB(1,4)", 0.76},    {"IEFFTAB(1,5)", 0.70}};

TEST_F(ComprSolve, AsAssigned) {
  build({}, kTable, {{"FV_IN", 1320.0}, {"ACTSHAFTSPEED", 3600}});
  solve();
  // The speed equals the reference speed, so the fan laws change nothing. The flow 1320 lies 0.6
  // of the way from 1200 to 1400: head 55 − 0.6 × 5 = 52 and efficiency 0.78 − 0.6 × 0.02 = 0.768.
  // The margins are percentages of the limits: (1320 − 800) / 800 = 65 % above surge and (1600 −
  // 1320) / 1600 = 17.5 % below stonewall.
  EXPECT_NEAR(get("ACTHEAD"), 52.0, 1e-9);
  EXPECT_NEAR(get("IEFF"), 0.768, 1e-12);
  EXPECT_NEAR(get("ABVSRG"), 65.0, 1e-9);
  EXPECT_NEAR(get("BLWSWL"), 17.5, 1e-9);
  EXPECT_NEAR(get("ABVSRGE"), 65.0, 1e-9);
  EXPECT_NEAR(get("BLWSWLE"), 17.5, 1e-9);
}

// Below surge the head is read at the surge flow, unless the switch
// extrapolates; the margin uses the flow itself.
TEST_F(ComprSolve, BelowSurge) {
  build({}, kTable, {{"FV_IN", 700.0}, {"ACTSHAFTSPEED", 3600}});
  solve();
  EXPECT_NEAR(get("ACTHEAD"), 60.0, 1e-9);
  EXPECT_NEAR(get("ABVSRG"), -12.5, 1e-9);
  // The option is changed on a flowsheet already solved, so it has to be built again before the
  // second solve. The first segment then extends downwards: its slope is (58 − 60) / 200 = −0.01
  // per m³/h, which adds 1 over the missing 100 and gives 61.
  ASSERT_TRUE(fs.SetValue("M.EXTRAPOLATESS", T("Yes")));
  ASSERT_TRUE(fs.Build().ok);
  solve();
  EXPECT_NEAR(get("ACTHEAD"), 61.0, 1e-9);
}

TEST_F(ComprSolve, Polynomial) {
  // No flow table is given here, so the surge and stonewall flows are stated outright. The
  // coefficients run from the constant term upwards: 70 − 0.01 × 1320 = 56.8.
  build({{"CURVEFORMAT", T("Polynomials")}},
        {{"COEFP(1,1)", 70}, {"COEFP(1,2)", -0.01}, {"COEFP(1,3)", 0}, {"COEFP(1,4)", 0},
         {"SURGEP(1)", 800}, {"SWALLP(1)", 1600}, {"COEFE(1,1)", 0.7}, {"COEFE(1,2)", 0},
         {"COEFE(1,3)", 0}, {"COEFE(1,4)", 0}, {"SURGEE(1)", 800}, {"SWALLE(1)", 1600}},
        {{"FV_IN", 1320.0}, {"ACTSHAFTSPEED", 3600}});
  solve();
  EXPECT_NEAR(get("ACTHEAD"), 56.8, 1e-9);
}

TEST_F(ComprSolve, ExtendedPolynomialSurge) {
  build({{"CURVEFORMAT", T("Extended Polynomials")}, {"EXTRAPOLATEFANL", T("No")}},
        {{"COEFSURGE(1)", 100}, {"COEFSURGE(2)", 0.2}, {"COEFSURGE(3)", 1e-5},
         {"COEFP(1,1)", 70}, {"COEFP(1,2)", -0.01}, {"SWALLP(1)", 1600}, {"COEFE(1,1)", 0.7},
         {"SWALLE(1)", 1600}},
        {{"FV_IN", 1320.0}, {"ACTSHAFTSPEED", 3000}});
  solve();
  // The surge flow is quadratic in the operating speed: 100 + 0.2 × 3000 + 1e-5 × 3000² = 100 +
  // 600 + 90 = 790. The efficiency curve's surge flow follows the same value.
  EXPECT_NEAR(get("SURGEP(1)"), 790.0, 1e-9);
  EXPECT_NEAR(get("SURGEE(1)"), 790.0, 1e-9);
}

TEST_F(ComprSolve, FlowCoefficient) {
  build({{"FLOWVAR", T("Flow-Coeff")}, {"PERFVAR", T("Head-Coef")}, {"EXTRAPOLATEFANL", T("No")},
         {"NPOINT", KRValue(4)}, {"NPOINTE", KRValue(4)}},
        {{"FLOWCOEFTAB(1,1)", 0.02}, {"FLOWCOEFTAB(1,2)", 0.04}, {"FLOWCOEFTAB(1,3)", 0.06},
         {"FLOWCOEFTAB(1,4)", 0.08}, {"HEADCOEFTAB(1,1)", 1.0}, {"HEADCOEFTAB(1,2)", 0.95},
         {"HEADCOEFTAB(1,3)", 0.85}, {"HEADCOEFTAB(1,4)", 0.70}, {"IEFFTAB(1,1)", 0.7},
         {"IEFFTAB(1,2)", 0.75}, {"IEFFTAB(1,3)", 0.75}, {"IEFFTAB(1,4)", 0.7}},
        {{"FV_IN", 1125.0}, {"ACTSHAFTSPEED", 3000}, {"IMPDIAM", 0.5}});
  solve();
  // The flow coefficient is 1125 / (60 × 3000 × 0.5³) = 0.05, midway between two points, so the
  // head coefficient is the mean of 0.95 and 0.85. The tip speed is 3.141593 × 0.5 × 3000 / 60 =
  // 78.539825 m/s, and the head is 0.90 × 78.539825² / 1000 = 5.551654 kJ/kg.
  EXPECT_NEAR(get("FLOWCOEF"), 0.05, 1e-12);
  EXPECT_NEAR(get("HEADCOEF"), 0.90, 1e-12);
  EXPECT_NEAR(get("TIPSPEED"), 78.539825, 1e-6);
  EXPECT_NEAR(get("ACTHEAD"), 5.551654, 1e-6);
}

// Read at 3600 rpm, carried to 3000 rpm: flow ∝ N, head ∝ N², isentropic
// efficiency ∝ N.
TEST_F(ComprSolve, FanLaws) {
  build({}, kTable, {{"FV_IN", 1100.0}, {"ACTSHAFTSPEED", 3000}});
  solve();
  const double r = 3000.0 / 3600.0;
  // The flow is carried to the reference speed before the curve is read: 1100 × 3600 / 3000 =
  // 1320, the same point as in AsAssigned. The results are then carried back with r = 5/6, giving
  // a head of about 36.11 and an efficiency of 0.64.
  EXPECT_NEAR(get("FV_INREF"), 1320.0, 1e-9);
  EXPECT_NEAR(get("ACTHEADREF"), 52.0, 1e-9);
  EXPECT_NEAR(get("ACTHEAD"), r * r * 52.0, 1e-9);
  EXPECT_NEAR(get("IEFF"), r * 0.768, 1e-12);
}

// A zero reference speed: the fan laws divide by it, and it is refused
// before any Newton step by its path.
TEST_F(ComprSolve, ZeroReferenceSpeedIsRefusedByPath) {
  build({}, kTable, {{"FV_IN", 1320.0}, {"ACTSHAFTSPEED", 3600}, {"REFSHAFTSPEED", 0.0}});
  expectRefused("REFSHAFTSPEED = 0");
}

// A zero operating speed where the curves read the flow over the speed
// (the reference flow of the fan laws, by default; the flow coefficient)
// is refused before any Newton step, naming what reads it; curves read
// at the speed take it.
struct ZeroSpeedRow {
  const char* config;
  compr_test::Options options;
  Values tables;
  flood_test::Inputs fixed;
  // Chooses the branch of the test: a text must occur in the refusal's message, and null means
  // that the case has to solve.
  const char* refusedFor;  // null: solves
};
// Lets the test framework print a failing row by its name instead of its raw bytes.
void PrintTo(const ZeroSpeedRow& r, std::ostream* os) { *os << r.config; }
const Values kCoefficientTable = {
    {"FLOWCOEFTAB(1,1)", 0.02}, {"FLOWCOEFTAB(1,2)", 0.04}, {"FLOWCOEFTAB(1,3)", 0.06}, {"FLOWCOEFTAB(1,4)", 0.08},
    {"HEADCOEFTAB(1,1)", 1.0},  {"HEADCOEFTAB(1,2)", 0.95}, {"HEADCOEFTAB(1,3)", 0.85}, {"HEADCOEFTAB(1,4)", 0.70},
    {"IEFFTAB(1,1)", 0.7},      {"IEFFTAB(1,2)", 0.75},     {"IEFFTAB(1,3)", 0.75},     {"IEFFTAB(1,4)", 0.7}};
class ComprAtZeroSpeed : public ComprSolve, public ::testing::WithParamInterface<ZeroSpeedRow> {};
TEST_P(ComprAtZeroSpeed, RefusedWhereTheCurvesReadTheFlowOverIt) {
  const ZeroSpeedRow& row = GetParam();
  build(row.options, row.tables, row.fixed);
  // The solver is called directly so that the test can examine a failed result, its message and
  // its iteration count.
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  // This return also guards the loop below, which passes refusedFor to a string search and so
  // needs it to be non-null.
  if (row.refusedFor == nullptr) {
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_NEAR(get("ACTHEAD"), 52.0, 1e-9);  // the one curve, whatever the speed
    EXPECT_NEAR(get("IEFF"), 0.768, 1e-12);
    return;
  }
  EXPECT_FALSE(r.ok);
  // Zero iterations show that the refusal came from a check ahead of Newton's method and not from
  // a failed iteration.
  EXPECT_EQ(r.newton.iterations, 0) << r.message;
  for (const char* said : {"M: the curves are read at ", row.refusedFor, "ACTSHAFTSPEED = 0 rpm", "give a speed above 0",
                           "EXTRAPOLATEFANL \"No\""})
    EXPECT_NE(r.message.find(said), std::string::npos) << said << " in: " << r.message;
}
// The last argument names the cases by their config text, so those texts must be unique and made
// of letters, digits and underscores, as the framework demands of test names.
INSTANTIATE_TEST_SUITE_P(
    Configurations, ComprAtZeroSpeed,
    ::testing::Values(
        ZeroSpeedRow{"fan_laws", {}, kTable, {{"FV_IN", 1320.0}, {"ACTSHAFTSPEED", 0.0}},
                     "FV_INREF = FV_IN REFSHAFTSPEED / ACTSHAFTSPEED by the fan laws"},
        ZeroSpeedRow{"flow_coefficient",
                     {{"FLOWVAR", T("Flow-Coeff")}, {"PERFVAR", T("Head-Coef")}, {"EXTRAPOLATEFANL", T("No")},
                      {"NPOINT", KRValue(4)}, {"NPOINTE", KRValue(4)}},
                     kCoefficientTable, {{"FV_IN", 1125.0}, {"ACTSHAFTSPEED", 0.0}, {"IMPDIAM", 0.5}},
                     "the flow coefficient FLOWCOEF"},
        ZeroSpeedRow{"read_at_the_speed", {{"EXTRAPOLATEFANL", T("No")}}, kTable,
                     {{"FV_IN", 1320.0}, {"ACTSHAFTSPEED", 0.0}}, nullptr}),
    [](const ::testing::TestParamInfo<ZeroSpeedRow>& i) { return std::string(i.param.config); });

// Two curves left without distinct speeds: refused, the statement named.
TEST_F(ComprSolve, CurvesSharingASpeedAreRefused) {
  vandor_test::InstalledMessageLog log;
  Values both = kTable;
  // Curve 2 becomes a copy of curve 1: HEADTAB(1,3) = 55 is repeated as HEADTAB(2,3) = 55. Each
  // path in kTable contains "(1,"; one without it would make replace throw. No curve speeds are
  // given, so the two curves have nothing to tell them apart when the model interpolates between
  // speeds.
  for (const auto& [path, value] : kTable) {
    std::string second = path;
    second.replace(second.find("(1,"), 3, "(2,");
    both.emplace_back(second, value);
  }
  build({{"NCURVE", KRValue(2)}}, both, {{"FV_IN", 1320.0}, {"ACTSHAFTSPEED", 3600}});
  expectRefusedAt("ZQ_Eqn10");
}

}  // namespace
