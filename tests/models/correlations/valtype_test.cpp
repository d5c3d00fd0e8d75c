// The valve characteristic: its equations in every configuration, the
// trees and names the host receives, the entries of each built-in curve,
// and CV/CVMAX solved at several openings against the closed curves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "boundary/exports.h"
#include "boundary/options_proxy.h"
#include "models/correlations/valtype.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"

extern "C" {
// C linkage keeps these names unmangled. IdentityOptionTypeAndDefaults reads all three and expects
// 5, 22 and a pointer to 0.
extern int _CompatibilityVALTYPE;
extern int _JacDataVALTYPE;
int* VALTYPEPropertyInfo();
}

namespace {

using model_sheet::Options;
using model_sheet::Values;

// A three-point table: CV 24, FL 0.89 and XT 0.66 at POS 30, between the
// points (where the interpolation is smooth), and bounds that hold nothing
// there.
const Values kTable = {
    {"POSX(1)", 0.0},    {"POSX(2)", 50.0},   {"POSX(3)", 100.0},  {"CVAL(1)", 0.0},
    {"CVAL(2)", 40.0},   {"CVAL(3)", 120.0},  {"FLVAL(1)", 0.95},  {"FLVAL(2)", 0.85},
    {"FLVAL(3)", 0.7},   {"XTVAL(1)", 0.75},  {"XTVAL(2)", 0.6},   {"XTVAL(3)", 0.45},
    {"CVLOW", 0.0},      {"CVUP", 1000.0},    {"FLLOW", 0.1},      {"FLUP", 1.0},
    {"XTLOW", 0.05},     {"XTUP", 0.95},      {"CVMAX", 200.0},    {"POS", 30.0},
    {"CV", 50.0},        {"FL", 0.8},         {"XT", 0.7}};

// Both lists come by value, so the shared base (kTablePoints in the cases below) stays unchanged.
// The base's entries keep their place ahead of the added ones, and a name given in both lists
// appears twice.
Options with(Options base, Options more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}
// The count has to match the subscripts (1) to (3) in kTable: the tables have no elements beyond
// NPTS, so a smaller count would leave some of those values without a member to go to.
const Options kTablePoints = {{"NPTS", KRValue(3)}};

}  // namespace

// --- conformance: every characteristic, both version branches, every data pair -----------------
#define VALTYPE_CASE(NAME, OPTIONS) \
  VR_CONFORMANCE(VALTYPE_##NAME, {.type = "VALTYPE", .options = OPTIONS, .values = kTable})
// No CHAR_EQN and no BLOCKVERSION here, so the defaults LINEAR and "13.2" apply. In the cases that
// follow, the parentheses of with(...) shield the commas of the option list; a bare brace list
// would be split into several macro arguments.
VALTYPE_CASE(linear_default, kTablePoints);
VALTYPE_CASE(parabolic, with(kTablePoints, {{"CHAR_EQN", KRValue("PARABOLIC")}}));
VALTYPE_CASE(hyperbolic, with(kTablePoints, {{"CHAR_EQN", KRValue("HYPERBOLIC")}}));
VALTYPE_CASE(square_root, with(kTablePoints, {{"CHAR_EQN", KRValue("SQUARE-ROOT")}}));
VALTYPE_CASE(quick_opening, with(kTablePoints, {{"CHAR_EQN", KRValue("QUICK-OPENING")}}));
VALTYPE_CASE(equal_percentage, with(kTablePoints, {{"CHAR_EQN", KRValue("EQUAL-PERCENTAGE")}}));
// NONE registers no equation at all, so this case runs the model with an empty system.
VALTYPE_CASE(none, with(kTablePoints, {{"CHAR_EQN", KRValue("NONE")}}));
// With the default version "13.2" a user table yields CV, FL and XT together, whatever FL_DAT and
// XT_DAT say; both are left at "No" here.
VALTYPE_CASE(user_table_before_20, with(kTablePoints, {{"CHAR_EQN", KRValue("USRTAB")}}));
// Just under the version boundary, and with the option text in lower case: it has to take the same
// branch as the case above.
VALTYPE_CASE(user_table_19_9,
             with(kTablePoints, {{"CHAR_EQN", KRValue("usrtab")}, {"BLOCKVERSION", KRValue("19.9")}}));
// From version 20 on, each factor needs its own data flag. With neither set, the table gives CV
// alone and FL and XT stay fixed.
VALTYPE_CASE(version_20_no_data_user_table,
             with(kTablePoints, {{"CHAR_EQN", KRValue("USRTAB")}, {"BLOCKVERSION", KRValue("20")}}));
// A version above 20, not just equal to it. The characteristic stays LINEAR, so the XT table
// equation stands beside the built-in CV curve.
VALTYPE_CASE(version_20_xt_data,
             with(kTablePoints, {{"BLOCKVERSION", KRValue("21.0")}, {"XT_DAT", KRValue("Yes")}}));
VALTYPE_CASE(version_20_fl_data,
             with(kTablePoints, {{"BLOCKVERSION", KRValue("20")}, {"FL_DAT", KRValue("Yes")}}));
// A combination that kConfigurations lacks: its "version 20, both" row keeps the linear curve,
// while here CV comes from the table as well.
VALTYPE_CASE(version_20_both_data,
             with(kTablePoints, {{"BLOCKVERSION", KRValue("20")},
                                 {"FL_DAT", KRValue("Yes")},
                                 {"XT_DAT", KRValue("Yes")},
                                 {"CHAR_EQN", KRValue("USRTAB")}}));
#undef VALTYPE_CASE

namespace {

// A top-level valve: its FL and XT are members the flowsheet makes for it.
struct Valve : model_sheet::Standalone<ZQ_VALTYPE> {
  // The name "V" is part of what the tests rely on: var() puts "V." in front of its path, and the
  // expected host logs and path names spell it out.
  explicit Valve(const Options& options, const Values& values = {})
      : Standalone("VALTYPE", "V", options, values) {}
  // Used for FL and XT, which the tests reach through the flowsheet and not as members of the
  // model class. The path must name an existing real variable, because the result of the cast is
  // dereferenced directly.
  ZQ_REALVARIABLE& var(const std::string& path) {
    return *dynamic_cast<ZQ_REALVARIABLE*>(fs.Find("V." + path));
  }
  // Reads the record of the latest set-up, in registration order, so it is meant to be called
  // after prepare(). A second prepare() replaces what it returns, which
  // AnOptionChangedAfterSetUpKeepsTheRegisteredEquations uses.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& e : model->EquationRecord().equations) out.push_back(e.name);
    return out;
  }
  // The record holds absolute group numbers. Subtracting the model's first group leaves 1 for the
  // FL and XT equations and 2 for the CV equation, wherever the model's groups start.
  std::vector<int> groups() {
    std::vector<int> out;
    for (const auto& e : model->EquationRecord().equations)
      out.push_back(e.group - model->m_firstGroup);
    return out;
  }
};

TEST(ValtypeStructure, IdentityOptionTypeAndDefaults) {
  Valve v({});
  ASSERT_TRUE(v.built.ok) << v.built.error;
  ZQ_VALTYPE& m = *v.model;
  // The identity is the name, a tab and the version. The derivation check below ignores case but
  // wants the whole text: without the version part it fails.
  EXPECT_STREQ(ZQ_VALTYPE::ZQ_ContainerId(), "Model VALTYPE\t2006.5");
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model VALTYPE\t2006.5");
  EXPECT_TRUE(m.ContainerDerivesFrom("model valtype\t2006.5"));
  EXPECT_FALSE(m.ContainerDerivesFrom("Model VALTYPE"));
  EXPECT_EQ(_CompatibilityVALTYPE, 5);
  EXPECT_EQ(_JacDataVALTYPE, 22);
  EXPECT_EQ(*VALTYPEPropertyInfo(), 0);

  // The option type: eight values, each ended by a double quote; "LINEAR".
  EXPECT_EQ(std::string(m.CHAR_EQN.ZQ_DefaultVALID()->value().Text()).empty(), false);
  EXPECT_STREQ(ZQ_VALVECHAR::kValid,
               "EQUAL-PERCENTAGE\"HYPERBOLIC\"LINEAR\"NONE\"PARABOLIC\"QUICK-OPENING\""
               "SQUARE-ROOT\"USRTAB\"");
  EXPECT_STREQ(m.CHAR_EQN.v(), "LINEAR");
  // This default lies below 20, so a valve with no options set takes the earlier-version branch.
  EXPECT_STREQ(m.BLOCKVERSION.v(), "13.2");
  EXPECT_STREQ(m.FL_DAT.v(), "No");
  EXPECT_STREQ(m.XT_DAT.v(), "No");
  // No points by default, so NPOINTS is an empty set and the four tables have no elements until
  // NPTS is given.
  EXPECT_EQ(m.NPTS.v(), 0);
  EXPECT_EQ(m.NPOINTS.v().SetSize(), 0);
  EXPECT_EQ(m.CVMAX.m_spec, ZQ_Fixed);
  for (ZQ_REALVARIABLE* x :
       std::vector<ZQ_REALVARIABLE*>{&m.CVLOW, &m.CVUP, &m.FLLOW, &m.FLUP, &m.XTLOW, &m.XTUP})
    EXPECT_EQ(x->m_spec, ZQ_Fixed) << x->Name();
  // With CV and POS both free and a single curve equation, a lone valve has one unknown too many.
  // The solve tests therefore fix POS first.
  EXPECT_EQ(m.CV.m_spec, ZQ_Free);
  EXPECT_EQ(m.POS.m_spec, ZQ_Free);
  // Earlier-version branch, not a user table: the holder's factors fixed.
  EXPECT_EQ(v.var("FL").m_spec, ZQ_Fixed);
  EXPECT_EQ(v.var("XT").m_spec, ZQ_Fixed);

  // Members in declaration order, with their descriptions.
  std::vector<std::string> names;
  // Properties() also returns ComponentList, which is left out so that the comparison covers the
  // remaining members in their exact order.
  for (ZQ_Type* p : m.Properties())
    if (p->Name() != "ComponentList") names.push_back(p->Name());
  EXPECT_EQ(names, (std::vector<std::string>{
                       "FL", "XT", "BLOCKVERSION", "CHAR_EQN", "NPTS", "NPOINTS", "CVOPT",
                       "XTOPT", "FLOPT", "CVMAX", "CV", "POS", "POSX", "CVAL", "FLVAL", "XTVAL",
                       "CVLOW", "CVUP", "FLLOW", "FLUP", "XTLOW", "XTUP", "FL_DAT", "XT_DAT"}));
}

TEST(ValtypeStructure, TablesFollowTheirPointCountAndAreFixed) {
  // No values are passed, so the fixed specifications checked below come from the model itself and
  // not from an assignment.
  Valve v(kTablePoints);
  ASSERT_TRUE(v.built.ok) << v.built.error;
  ZQ_VALTYPE& m = *v.model;
  ASSERT_EQ(m.NPOINTS.v().SetSize(), 3);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(m.POSX(i).m_spec, ZQ_Fixed);
    EXPECT_EQ(m.CVAL(i).m_spec, ZQ_Fixed);
    EXPECT_EQ(m.FLVAL(i).m_spec, ZQ_Fixed);
    EXPECT_EQ(m.XTVAL(i).m_spec, ZQ_Fixed);
  }
  // One past the last point: the lookup answers null and does not create an element.
  EXPECT_EQ(m.POSX.Element(4), nullptr);
}

// --- the equations each configuration registers ---------------------------------------------

struct Configuration {
  // Also becomes part of the test's name, so two rows must still differ once each character that
  // is not a letter or digit has turned into an underscore.
  const char* name;
  Options options;
  // Table equations carry the suffix "[1]", the built-in curves do not. The order counts, since
  // the test compares the whole vector.
  std::vector<std::string> equations;  // names, in order
  std::vector<int> groups;             // relative to the first group
  // Free where a registered equation computes the factor, fixed where the holder supplies it. With
  // XT data alone, for example, FL is fixed and XT is free.
  ZQ_SpecType fl, xt;                  // the holder's factors
  // The sum over the rows: 10 for each table equation, 3 or 4 for a built-in curve. Two factor
  // tables with the linear curve give 10 + 10 + 3 = 23. A curve takes 4 when POS stands both in
  // its numerator and under its root, as each place has its own entry.
  int nonZeros;
};

// A procedure equation's row: its output, then POSX(1..3), the call's
// three table values, POS and the two bounds (the integers are no solver
// variables): 10 entries.
const std::vector<Configuration> kConfigurations = {
    {"default", {}, {"ZQ_Eqn7"}, {2}, ZQ_Fixed, ZQ_Fixed, 3},
    {"parabolic", {{"CHAR_EQN", KRValue("parabolic")}}, {"ZQ_Eqn8"}, {2}, ZQ_Fixed, ZQ_Fixed, 3},
    {"hyperbolic", {{"CHAR_EQN", KRValue("HYPERBOLIC")}}, {"ZQ_Eqn9"}, {2}, ZQ_Fixed, ZQ_Fixed, 4},
    {"square root", {{"CHAR_EQN", KRValue("SQUARE-ROOT")}}, {"ZQ_Eqn10"}, {2}, ZQ_Fixed, ZQ_Fixed, 3},
    {"quick opening", {{"CHAR_EQN", KRValue("QUICK-OPENING")}}, {"ZQ_Eqn11"}, {2}, ZQ_Fixed,
     ZQ_Fixed, 4},
    {"equal percentage", {{"CHAR_EQN", KRValue("EQUAL-PERCENTAGE")}}, {"ZQ_Eqn12"}, {2},
     ZQ_Fixed, ZQ_Fixed, 4},
    {"none", {{"CHAR_EQN", KRValue("NONE")}}, {}, {}, ZQ_Fixed, ZQ_Fixed, 0},
    {"user table", {{"CHAR_EQN", KRValue("usrtab")}},
     {"ZQ_Eqn5[1]", "ZQ_Eqn6[1]", "ZQ_Eqn13[1]"}, {1, 1, 2}, ZQ_Free, ZQ_Free, 30},
    {"version 19.9", {{"CHAR_EQN", KRValue("USRTAB")}, {"BLOCKVERSION", KRValue("19.9")}},
     {"ZQ_Eqn5[1]", "ZQ_Eqn6[1]", "ZQ_Eqn13[1]"}, {1, 1, 2}, ZQ_Free, ZQ_Free, 30},
    {"version text without digits",
     {{"CHAR_EQN", KRValue("USRTAB")}, {"BLOCKVERSION", KRValue("V20")}},
     {"ZQ_Eqn5[1]", "ZQ_Eqn6[1]", "ZQ_Eqn13[1]"}, {1, 1, 2}, ZQ_Free, ZQ_Free, 30},
    {"version 20, no data", {{"CHAR_EQN", KRValue("USRTAB")}, {"BLOCKVERSION", KRValue("20")}},
     {"ZQ_Eqn13[1]"}, {2}, ZQ_Fixed, ZQ_Fixed, 10},
    {"version 21.0, XT data", {{"BLOCKVERSION", KRValue("21.0")}, {"XT_DAT", KRValue("yes")}},
     {"ZQ_Eqn1[1]", "ZQ_Eqn7"}, {1, 2}, ZQ_Fixed, ZQ_Free, 13},
    {"version 20, FL data", {{"BLOCKVERSION", KRValue("20")}, {"FL_DAT", KRValue("Yes")}},
     {"ZQ_Eqn2[1]", "ZQ_Eqn7"}, {1, 2}, ZQ_Free, ZQ_Fixed, 13},
    {"version 20, both",
     {{"BLOCKVERSION", KRValue("20")}, {"FL_DAT", KRValue("Yes")}, {"XT_DAT", KRValue("Yes")}},
     {"ZQ_Eqn3[1]", "ZQ_Eqn4[1]", "ZQ_Eqn7"}, {1, 1, 2}, ZQ_Free, ZQ_Free, 23},
};

class ValtypeConfiguration : public ::testing::TestWithParam<Configuration> {};

TEST_P(ValtypeConfiguration, RegistersItsEquationsAndSpecifications) {
  const Configuration& c = GetParam();
  // Each row gets NPTS = 3 and the full kTable, even where its equations read no table, so the
  // rows differ only in their own options.
  Valve v(with(kTablePoints, c.options), kTable);
  ASSERT_TRUE(v.ok && v.built.ok) << v.built.error;
  ASSERT_TRUE(v.prepare()) << v.error;
  EXPECT_EQ(v.names(), c.equations);
  EXPECT_EQ(v.groups(), c.groups);
  EXPECT_EQ(v.prepared.equations, static_cast<int>(c.equations.size()));
  EXPECT_EQ(v.prepared.nonZeros, c.nonZeros);
  EXPECT_EQ(v.var("FL").m_spec, c.fl);
  EXPECT_EQ(v.var("XT").m_spec, c.xt);
  // Every equation is written.
  std::vector<double> res(c.equations.size() + 1, -99.0);
  // The buffer has one slot more than there are equations, and that slot must still hold -99 at
  // the end. For "none" it is the only slot, so nothing may be written at all.
  EXPECT_EQ(v.model->Residuals(res.data(), 0, 0), static_cast<int>(c.equations.size()));
  for (size_t k = 0; k < c.equations.size(); ++k) EXPECT_TRUE(std::isfinite(res[k])) << k;
  EXPECT_EQ(res.back(), -99.0);
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, hence the
// generator: "version 21.0, XT data" becomes "version_21_0__XT_data".
INSTANTIATE_TEST_SUITE_P(Valtype, ValtypeConfiguration, ::testing::ValuesIn(kConfigurations),
                         [](const ::testing::TestParamInfo<Configuration>& info) {
                           std::string s;
                           // The cast matters because std::isalnum is undefined for a negative
                           // char value.
                           for (const char* p = info.param.name; *p; ++p)
                             s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return s;
                         });

// --- what the host receives ------------------------------------------------------------------

TEST(ValtypeHost, DefaultLinearEquation) {
  Valve v({}, {{"CV", 50.0}, {"CVMAX", 200.0}, {"POS", 30.0}});
  ASSERT_TRUE(v.built.ok) << v.built.error;
  // The tree arrives in prefix order, an operator ahead of its operands: 100 with CV, then CVMAX
  // with POS. That is the residual 100 CV - CVMAX POS, here 5000 - 6000 = -1000.
  EXPECT_EQ(v.patternLog(),
            (std::vector<std::string>{"ResetExpressions()", "AddEquation(\"ZQ_Eqn7\", 0",
                                      "AddOp(20, 0)", "AddOp(21, 0)", "AddTerm(int 100, 0)",
                                      "AddTerm(V.CV, 0)", "AddOp(21, 0)", "AddTerm(V.CVMAX, 0)",
                                      "AddTerm(V.POS, 0)"}));
  EXPECT_EQ(v.model->m_nzCount, 3);
  EXPECT_EQ(v.model->m_eqnCount, 1);
  std::vector<double> jac(4, -99.0);
  EXPECT_EQ(v.model->Jacobian(jac.data(), 0, 0), 3);
  // Entries in the order CV, CVMAX, POS: the constant 100, then -POS = -30 and -CVMAX = -200. The
  // three inputs differ, so a swapped pair would show. The last -99 proves that no fourth entry
  // was written.
  EXPECT_EQ(jac, (std::vector<double>{100.0, -30.0, -200.0, -99.0}));
}

TEST(ValtypeHost, RadicalCharacteristicTrees) {
  // Real literals go to the host as the doubles written.
  auto real = [](double x) { return "AddTerm(" + KRValue(x).Text() + ", 0)"; };
  struct Case {
    const char* characteristic;
    // Compared without the first two log lines, the reset and the equation's opening, which the
    // loop below cuts off.
    std::vector<std::string> tokens;  // after AddEquation
  };
  const std::vector<Case> cases = {
      {"HYPERBOLIC",
       {"AddOp(20, 0)", "AddOp(21, 0)", "AddTerm(int 100, 0)", "AddTerm(V.CV, 0)", "AddOp(22, 0)",
        "AddOp(21, 0)", "AddTerm(V.CVMAX, 0)", "AddOp(21, 0)", real(0.1),
        "AddTerm(V.POS, 0)", "AddOp(35, 0)", "AddOp(20, 0)", real(1.0), "AddOp(21, 0)",
        real(9.9e-05), "AddOp(40, 0)", "AddTerm(V.POS, 0)"}},
      {"EQUAL-PERCENTAGE",
       {"AddOp(20, 0)", "AddOp(21, 0)", "AddTerm(int 100, 0)", "AddTerm(V.CV, 0)", "AddOp(22, 0)",
        "AddOp(21, 0)", "AddTerm(V.CVMAX, 0)", "AddOp(21, 0)", real(0.01),
        "AddOp(40, 0)", "AddTerm(V.POS, 0)", "AddOp(35, 0)", "AddOp(20, 0)", real(2.0),
        "AddOp(21, 0)", real(1e-08), "AddOp(24, 0)", "AddTerm(V.POS, 0)",
        "AddTerm(int 4, 0)"}},
      {"SQUARE-ROOT",
       {"AddOp(20, 0)", "AddOp(21, 0)", "AddTerm(int 100, 0)", "AddTerm(V.CV, 0)", "AddOp(21, 0)",
        real(10.0), "AddOp(21, 0)", "AddTerm(V.CVMAX, 0)", "AddOp(35, 0)",
        "AddTerm(V.POS, 0)"}},
  };
  for (const Case& c : cases) {
    Valve v({{"CHAR_EQN", KRValue(c.characteristic)}});
    ASSERT_TRUE(v.built.ok) << v.built.error;
    std::vector<std::string> log = v.patternLog();
    // Must hold before the next line: begin() + 2 on a shorter log would point past its end.
    ASSERT_GE(log.size(), 2u);
    std::vector<std::string> tokens(log.begin() + 2, log.end());
    EXPECT_EQ(tokens, c.tokens) << c.characteristic;
  }
}

TEST(ValtypeHost, UserTableHandsThreeProcedureObjects) {
  Valve v(with(kTablePoints, {{"CHAR_EQN", KRValue("USRTAB")}}), kTable);
  ASSERT_TRUE(v.built.ok) << v.built.error;
  std::vector<std::string> log = v.patternLog();
  std::vector<std::string> calls;
  // Keeps only lines that start with one of three call names (rfind at position 0 is a prefix
  // test). The argument tokens in between drop out, leaving three lines per equation.
  for (const auto& l : log)
    if (l.rfind("AddEquation(", 0) == 0 || l.rfind("AddProcCall(", 0) == 0 ||
        l.rfind("AddProcExpression(", 0) == 0)
      calls.push_back(l);
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "AddEquation(\"ZQ_Eqn5[1]\", 0", "AddProcExpression(1, 0, \"ZQ_Eqn5\")",
                       "AddProcCall(object", "AddEquation(\"ZQ_Eqn6[1]\", 1",
                       "AddProcExpression(1, 1, \"ZQ_Eqn6\")", "AddProcCall(object",
                       "AddEquation(\"ZQ_Eqn13[1]\", 2", "AddProcExpression(1, 2, \"ZQ_Eqn13\")",
                       "AddProcCall(object"}));
  const auto& rec = v.model->EquationRecord();
  // A stop and not just a failure, because the loop below indexes three equations.
  ASSERT_EQ(rec.equations.size(), 3u);
  const int ids[] = {332664512, 332665496, 332672488};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(rec.equations[k].eqnId, ids[k]) << k;
    EXPECT_EQ(rec.equations[k].flag, 0) << k;
  }
  // Output first, then the solver inputs in binding order.
  std::vector<std::string> row;
  // The first ten non-zeros are the whole row of ZQ_Eqn5: the output, three positions, three table
  // values, POS and two bounds. The point count is an integer and has no entry.
  for (int k = 0; k < 10; ++k) row.push_back(rec.nonZeros[k].var->PathName());
  EXPECT_EQ(row, (std::vector<std::string>{"V.FL", "V.POSX(1)", "V.POSX(2)", "V.POSX(3)",
                                           "V.FLVAL(1)", "V.FLVAL(2)", "V.FLVAL(3)", "V.POS",
                                           "V.FLLOW", "V.FLUP"}));
  // The table's values at POS 30.
  std::vector<double> res(3);
  // Each residual is the output's current value less the table's value at POS 30, which lies 30/50
  // = 0.6 of the way from the first point to the second. FL gives 0.95 - 0.6 * 0.10 = 0.89, XT
  // gives 0.75 - 0.6 * 0.15 = 0.66 and CV gives 0.6 * 40 = 24.
  ASSERT_EQ(v.model->Residuals(res.data(), 0, 0), 3);
  EXPECT_NEAR(res[0], 0.8 - 0.89, 1e-12);
  EXPECT_NEAR(res[1], 0.7 - 0.66, 1e-12);
  EXPECT_NEAR(res[2], 50.0 - 24.0, 1e-12);
}

// --- entries of the built-in curves ---------------------------------------------------------

TEST(ValtypeJacobian, EntriesFollowTheClosedDerivatives) {
  const double cv = 50.0, cvmax = 200.0, pos = 30.0;
  // The curve is subtracted from 100 CV, so each chain of derivatives through it starts from -1.
  const double t0 = -1.0;
  // Derivative of -(n / d) by d, which is +n / d^2; n = 2 and d = 2 give 0.5. The entries for a
  // POS under the root are built on it.
  auto w = [&](double n, double d) { return -(n / (d * d)) * -1.0; };
  struct Case {
    const char* characteristic;
    double residual;
    // In registration order: CV, CVMAX, POS in the numerator and, for three of the curves, POS
    // under the root. The full derivative by POS of those three is the sum of the last two
    // entries.
    std::vector<double> entries;
  };
  // Denominator and numerator in terms of POS in percent, so the coefficients are those of the x =
  // POS/100 form rescaled: 0.99 x^2 is 0.000099 POS^2. At POS 30 nh is 600 and dh is the root of
  // 0.9109, which makes the residual about 5000 - 629 = 4371.
  const double dh = std::sqrt(1 - pos * pos * 0.000099), nh = (pos * 0.1) * cvmax;
  const double dq = std::sqrt(pos * pos * 0.0099 + 1), nq = (pos * 10) * cvmax;
  const double de = std::sqrt(2 - std::pow(pos, 4) * 1e-8), ne = (pos * pos * 0.01) * cvmax;
  const double th = (1 / dh) * t0, tq = (1 / dq) * t0, te = (1 / de) * t0;
  // Derivative of the subtracted quotient by POS^4, passed through the root and the factor -1e-8.
  // The last entry of the curve multiplies it by 4 POS^3, written as POS^4 / POS * 4, a form that
  // needs a POS other than zero.
  const double ze = 1e-8 * (-1 * ((1 / (de * 2)) * w(ne, de)));
  const std::vector<Case> cases = {
      {"LINEAR", cv * 100 - pos * cvmax, {100, pos * -1, cvmax * -1}},
      {"PARABOLIC",
       cv * 100 - pos * pos * cvmax * 0.01,
       {100, pos * pos * (0.01 * -1), (pos * 2) * (cvmax * (0.01 * -1))}},
      {"HYPERBOLIC",
       cv * 100 - nh / dh,
       {100, (pos * 0.1) * th, 0.1 * (cvmax * th),
        (pos * 2) * (0.000099 * (-1 * ((1 / (dh * 2)) * w(nh, dh))))}},
      {"SQUARE-ROOT",
       cv * 100 - std::sqrt(pos) * cvmax * 10,
       {100, std::sqrt(pos) * (10 * -1), (1 / (std::sqrt(pos) * 2)) * (cvmax * (10 * -1))}},
      {"QUICK-OPENING",
       cv * 100 - nq / dq,
       {100, (pos * 10) * tq, 10 * (cvmax * tq), (pos * 2) * (0.0099 * ((1 / (dq * 2)) * w(nq, dq)))}},
      {"EQUAL-PERCENTAGE",
       cv * 100 - ne / de,
       {100, (pos * pos * 0.01) * te, (pos * 2) * (0.01 * (cvmax * te)),
        (std::pow(pos, 4) / pos) * 4 * ze}},
  };
  for (const Case& c : cases) {
    Valve v({{"CHAR_EQN", KRValue(c.characteristic)}}, {{"CV", cv}, {"CVMAX", cvmax}, {"POS", pos}});
    ASSERT_TRUE(v.prepare()) << v.error;
    double res[2] = {-99.0, -99.0};
    ASSERT_EQ(v.model->Residuals(res, 0, 0), 1);
    // The tolerance scales with the residual itself, so the inputs must not make it zero. At 50,
    // 200 and 30 none of the six vanishes; the linear one is -1000, for instance.
    EXPECT_NEAR(res[0], c.residual, 1e-11 * std::fabs(c.residual)) << c.characteristic;
    std::vector<double> jac(c.entries.size() + 1, -99.0);
    ASSERT_EQ(v.model->Jacobian(jac.data(), 0, 0), static_cast<int>(c.entries.size()));
    for (size_t k = 0; k < c.entries.size(); ++k)
      EXPECT_NEAR(jac[k], c.entries[k], 1e-12 * std::max(1.0, std::fabs(c.entries[k])))
          << c.characteristic << " entry " << k;
    EXPECT_EQ(jac.back(), -99.0) << c.characteristic;
  }
}

TEST(ValtypeJacobian, ClosedPositionAndOutOfDomainOpenings) {
  model_sheet::MessageLog sink;
  DLLInitializationData record{1, &sink, nullptr, nullptr};
  ASSERT_EQ(VRInitialize(&record), 1);
  const double inf = std::numeric_limits<double>::infinity();
  // Uses EXPECT because a fatal ASSERT returns without a value and does not compile in a lambda
  // that returns a vector.
  auto entries = [](Valve& v, int n) {
    std::vector<double> jac(static_cast<size_t>(n), -99.0);
    EXPECT_EQ(v.model->Jacobian(jac.data(), 0, 0), n);
    return jac;
  };
  {
    // Closed: the power rule meets a zero base with a zero power, silently.
    Valve v({{"CHAR_EQN", KRValue("EQUAL-PERCENTAGE")}}, {{"CVMAX", 200.0}, {"POS", 0.0}});
    ASSERT_TRUE(v.prepare()) << v.error;
    // The last entry is the delicate one: the closed form POS^4 / POS would be 0/0 here, yet a
    // plain 0 is expected. The comparison also accepts a negative zero.
    EXPECT_EQ(entries(v, 4), (std::vector<double>{100.0, 0.0, 0.0, 0.0}));
    EXPECT_TRUE(sink.texts.empty());
  }
  {
    Valve v({{"CHAR_EQN", KRValue("SQUARE-ROOT")}}, {{"CVMAX", 200.0}, {"POS", 0.0}});
    ASSERT_TRUE(v.prepare()) << v.error;
    std::vector<double> jac = entries(v, 3);
    EXPECT_EQ(jac[1], 0.0);
    // The root's slope 1 / (2 sqrt(0)) is infinite and is multiplied by 200 * -10, hence the
    // negative sign. The infinity is passed on as it is, neither clipped nor reported.
    EXPECT_EQ(jac[2], -inf);
    // A negative opening has no square root: written as computed.
    v.model->POS.SetValue(-4.0);
    double res = 0.0;
    // The call still returns the count 1: a result that is not a number is no failure of the call,
    // unlike the table routine's negative return in AnEmptyTableIsRefusedByTheRoutineNotACrash.
    EXPECT_EQ(v.model->Residuals(&res, 0, 0), 1);
    EXPECT_TRUE(std::isnan(res));
  }
  {
    // Past the curve's radicand (POS above about 100.5): not a number.
    Valve v({{"CHAR_EQN", KRValue("HYPERBOLIC")}}, {{"CVMAX", 200.0}, {"POS", 110.0}});
    ASSERT_TRUE(v.prepare()) << v.error;
    // At POS 110 the radicand is 1 - 0.000099 * 12100 = -0.1979, so the root has no real value.
    double res = 0.0;
    EXPECT_EQ(v.model->Residuals(&res, 0, 0), 1);
    EXPECT_TRUE(std::isnan(res));
    EXPECT_EQ(entries(v, 4).size(), 4u);
  }
  // Covers all three valves: neither the zero base nor the impossible roots may send the host a
  // message.
  EXPECT_TRUE(sink.texts.empty());
  // The sink is a local object whose address went into the initialisation record, so that state is
  // reset before the sink goes out of scope.
  vandor::resetInitialisationState();
}

// --- bad input ----------------------------------------------------------------------------------

TEST(ValtypeBadInput, CharacteristicOutsideTheListRegistersNothing) {
  Valve v({});
  // The host refuses a text outside the valid list; the default stays.
  EXPECT_FALSE(v.fs.SetValue("V.CHAR_EQN", KRValue("CUBIC")));
  EXPECT_STREQ(v.model->CHAR_EQN.v(), "LINEAR");
  // Should one arrive all the same, it selects no characteristic.
  v.model->CHAR_EQN.m_value = "CUBIC";
  // An unknown characteristic does not fail the set-up; the model simply ends up with no
  // equations, as with NONE.
  ASSERT_TRUE(v.prepare()) << v.error;
  EXPECT_EQ(v.prepared.equations, 0);
  EXPECT_EQ(v.prepared.nonZeros, 0);
  double res = -99.0;
  EXPECT_EQ(v.model->Residuals(&res, 0, 0), 0);
  EXPECT_EQ(res, -99.0);
}

TEST(ValtypeBadInput, AnEmptyTableIsRefusedByTheRoutineNotACrash) {
  // NPTS left at 0: the calls bind vectors of size 0, and the routine
  // refuses a table without points; the failure comes back negative.
  Valve v({{"CHAR_EQN", KRValue("USRTAB")}}, {{"CV", 1.0}});
  ASSERT_TRUE(v.built.ok) << v.built.error;
  ASSERT_TRUE(v.prepare()) << v.error;
  EXPECT_EQ(v.prepared.equations, 3);
  // Three calls with four entries each. Compared with the 30 of a three-point table, each row
  // loses its six table entries.
  EXPECT_EQ(v.prepared.nonZeros, 12);  // output, POS and the two bounds per call
  std::vector<double> res(3, -99.0);
  // A negative return is what tells a failed call from a count; a normal call would answer 3.
  EXPECT_LT(v.model->Residuals(res.data(), 0, 0), 0);
  zek::SolveResult r = zek::SolveSteadyState(v.fs);
  EXPECT_FALSE(r.ok);
}

TEST(ValtypeBadInput, AnOptionChangedAfterSetUpKeepsTheRegisteredEquations) {
  Valve v({}, {{"CV", 50.0}, {"CVMAX", 200.0}, {"POS", 30.0}});
  ASSERT_TRUE(v.prepare()) << v.error;
  // Hyperbolic would write four entries into a row registered with three.
  v.model->CHAR_EQN.m_value = "HYPERBOLIC";
  // Four slots for a row of three, so that an extra hyperbolic entry would overwrite the last -99
  // and be seen.
  std::vector<double> jac(4, -99.0);
  EXPECT_EQ(v.model->Jacobian(jac.data(), 0, 0), 3);
  EXPECT_EQ(jac, (std::vector<double>{100.0, -30.0, -200.0, -99.0}));
  double res[2] = {-99.0, -99.0};
  EXPECT_EQ(v.model->Residuals(res, 0, 0), 1);
  // Compared exactly: all the numbers are whole and the linear form gives -1000 without rounding.
  // The hyperbolic residual would be about 4371.
  EXPECT_EQ(res[0], 50.0 * 100 - 30.0 * 200.0);
  EXPECT_EQ(res[1], -99.0);
  // The next set-up takes the new option.
  ASSERT_TRUE(v.prepare()) << v.error;
  // Only a new set-up looks at the option again; the linear equation is replaced, not joined, by
  // the hyperbolic one.
  EXPECT_EQ(v.names(), std::vector<std::string>{"ZQ_Eqn9"});
}

// --- created, assigned and solved ---------------------------------------------------------------

// CV/CVMAX of each built-in curve at x = POS/100.
struct Curve {
  const char* name;
  // Takes the opening as a fraction and returns CV/CVMAX, a form written independently of the
  // percent-based coefficients in the model's equations.
  std::function<double(double)> ratio;
};
// NONE and USRTAB are absent because they have no closed curve. Each ratio is exactly 1 at x = 1,
// for example 0.1 / sqrt(1 - 0.99) and 10 / sqrt(1 + 99), which the fully open check relies on.
const std::vector<Curve> kCurves = {
    {"LINEAR", [](double x) { return x; }},
    {"PARABOLIC", [](double x) { return x * x; }},
    {"HYPERBOLIC", [](double x) { return 0.1 * x / std::sqrt(1 - 0.99 * x * x); }},
    {"SQUARE-ROOT", [](double x) { return std::sqrt(x); }},
    {"QUICK-OPENING", [](double x) { return 10 * x / std::sqrt(1 + 99 * x * x); }},
    {"EQUAL-PERCENTAGE", [](double x) { return x * x / std::sqrt(2 - x * x * x * x); }},
};

TEST(ValtypeSolve, EachCurveAtSeveralOpenings) {
  for (const Curve& c : kCurves) {
    Valve v({{"CHAR_EQN", KRValue(c.name)}}, {{"CVMAX", 250.0}});
    ASSERT_TRUE(v.built.ok) << v.built.error;
    // POS is free by default. Fixing it leaves CV as the single unknown for the single equation.
    ASSERT_TRUE(v.fs.SetSpec("V.POS", ZQ_Fixed));
    // The opening 100 has to stay last: the check after the loop reads the CV left by the final
    // solve.
    for (double pos : {5.0, 30.0, 50.0, 80.0, 100.0}) {
      ASSERT_TRUE(v.fs.SetValue("V.POS", KRValue(pos)));
      zek::SolveResult r = zek::SolveSteadyState(v.fs);
      ASSERT_TRUE(r.ok) << c.name << " at " << pos << ": " << r.message;
      EXPECT_EQ(r.equations, 1);
      EXPECT_NEAR(v.model->CV.v() / 250.0, c.ratio(pos / 100.0), 1e-12)
          << c.name << " at " << pos;
    }
    // Fully open, every curve gives CVMAX.
    EXPECT_NEAR(v.model->CV.v(), 250.0, 1e-10) << c.name;
  }
}

TEST(ValtypeSolve, UserTableGivesCoefficientAndFactors) {
  Valve v(with(kTablePoints, {{"CHAR_EQN", KRValue("USRTAB")}}), kTable);
  ASSERT_TRUE(v.built.ok) << v.built.error;
  // With POS fixed, the unknowns are CV, FL and XT, one for each of the three table equations.
  ASSERT_TRUE(v.fs.SetSpec("V.POS", ZQ_Fixed));
  // Between points the table is linear; beyond its last point it holds.
  struct Point {
    double pos, cv, fl, xt;
  };
  // POS 75 is halfway between the last two points, so CV is (40 + 120) / 2 = 80, FL 0.775 and XT
  // 0.525. POS 120 lies past the table and must repeat the values of POS 100.
  for (const Point& p : {Point{30.0, 24.0, 0.89, 0.66}, Point{75.0, 80.0, 0.775, 0.525},
                         Point{100.0, 120.0, 0.7, 0.45}, Point{120.0, 120.0, 0.7, 0.45}}) {
    ASSERT_TRUE(v.fs.SetValue("V.POS", KRValue(p.pos)));
    zek::SolveResult r = zek::SolveSteadyState(v.fs);
    ASSERT_TRUE(r.ok) << p.pos << ": " << r.message;
    EXPECT_EQ(r.equations, 3);
    EXPECT_NEAR(v.model->CV.v(), p.cv, 1e-10) << p.pos;
    EXPECT_NEAR(v.var("FL").v(), p.fl, 1e-12) << p.pos;
    EXPECT_NEAR(v.var("XT").v(), p.xt, 1e-12) << p.pos;
  }
}

TEST(ValtypeSolve, VersionTwentyComputesOnlyTheFactorWithData) {
  // XT from its table, FL stays the holder's; CV on the linear curve.
  Valve v(with(kTablePoints, {{"BLOCKVERSION", KRValue("20")}, {"XT_DAT", KRValue("Yes")}}),
          kTable);
  ASSERT_TRUE(v.built.ok) << v.built.error;
  // Changes only the specification; POS keeps the 30 it received from kTable.
  ASSERT_TRUE(v.fs.SetSpec("V.POS", ZQ_Fixed));
  zek::SolveResult r = zek::SolveSteadyState(v.fs);
  ASSERT_TRUE(r.ok) << r.message;
  // One equation for XT and one for CV. FL has none and stays fixed.
  EXPECT_EQ(r.equations, 2);
  EXPECT_NEAR(v.var("XT").v(), 0.66, 1e-12);
  // Compared exactly, since no equation may touch it: 0.8 is the value from kTable, where the FL
  // table would have given 0.89.
  EXPECT_EQ(v.var("FL").v(), 0.8);
  // The linear curve at 30 percent of 200 gives 60; the CV table would have given 24, so this also
  // shows that the table is not used for CV.
  EXPECT_NEAR(v.model->CV.v(), 0.3 * 200.0, 1e-10);
}

}  // namespace
