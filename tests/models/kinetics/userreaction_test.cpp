// User-routine kinetics (USERREACTION): conformance in every configuration
// that shapes its equations, equation and non-zero counts, defaults and
// specifications, names, trees and call identifiers, the arguments each
// routine receives, solved cases through a registered routine, and bad
// input.
#include "models/kinetics/userreaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/models/kinetics/user_kinetics_test_support.h"

// Turns rows of a configuration table into USERREACTION models and checks their equations,
// derivatives and solved values. MakeConfig converts a row into options, values and a prepare
// hook; the table is registered with the conformance harness at static initialisation, and tests
// also instantiate it through Built. The solve tests use their own fixture and a small registered
// routine instead. In both, sizes such as NR are set first, a build then creates the indexed
// elements, and after that their values and options can be given. Registered routines and the
// LastInputs record are shared between tests, so a test that reads the record clears it first.
extern "C" int* USERREACTIONPropertyInfo();
extern "C" int _CompatibilityUSERREACTION;
extern "C" int _JacDataUSERREACTION;

namespace {

using user_kinetics_test::LastInputs;
using user_kinetics_test::RegisterAll;

// The cast is unchecked, so the caller must pass a model that was created as USERREACTION.
ZQ_USERREACTION& Of(ZQ_ModelType& m) { return static_cast<ZQ_USERREACTION&>(m); }

// Lets MODTYPE take a value outside the three units.
void AllowModelType(ZQ_USERREACTION& u, const char* value) {
  // Each name in the list ends with a quote character, so for NONE the list becomes
  // COLVANE"MIXREX"TUBREX"NONE". The three usual names stay in it.
  ZQ_Value valid(ZQ_StrSetValue((std::string("COLVANE\"MIXREX\"TUBREX\"") + value + "\"").c_str()), 0,
                 ZQ_UserLevel, 0);
  // The wider list has to be in place before the value is set, because a value outside the list is
  // refused.
  u.MODTYPE.VALID().Assign(&valid);
  u.MODTYPE.SetByUser(KRValue(value));
}

// One configuration: the options that shape the equations, and the counts
// they give with two components, two reactions and one element in each
// value vector.
struct Row {
  // Becomes the suffix of the registered case, as in USERREACTION_MIXREX_kbase1, and labels
  // failures in the count test.
  const char* name;
  const char* modtype;  // "NONE": a value outside the three
  int liquidBasis, vapourBasis;
  const char* exported;
  // An empty string leaves KBASE out of the component list's options altogether, which is a
  // different case from giving it the value 2.
  const char* kbase;
  const char* userhor2;  // USERHOR(2)
  const char* rphase1;   // RPHASE(1)
  // With fewer than two reactions, userhor2 and rphase1 have no effect and none of the
  // per-reaction values are given.
  int reactions;
  // Read by the count test alone; rows written inside other tests put 0, 0 here. For COLVANE_l1_v1
  // the sum is 2 rate, 2 holdup and 13 block 2 equations = 17, with 44 + 4 + 4 + 33 = 85
  // non-zeros.
  int equations, nonZeros;
};

// Block 1 (2 components, 2 reactions, 4 value elements): the stirred tank's
// routine has 20 inputs that are variables (42 non-zeros), the tubular's and
// the stage's 21 (44).  Holdup equations: 4, 4, 3 non-zeros by basis.
// Block 2: KBASE 1 gives 13 equations, 33 non-zeros (one fewer of each with
// a user's heat of reaction), KBASE other than 1 5 and 15, the exported
// model 1 and 1.
const Row kRows[] = {
    {"MIXREX_kbase1", "MIXREX", 1, 1, "No", "1", "No", "V", 2, 15, 75},
    {"MIXREX_kbase1_liquid", "MIXREX", 1, 1, "No", "1", "No", "L", 2, 15, 75},
    {"MIXREX_kbase1_userhor", "MIXREX", 1, 1, "No", "1", "Yes", "V", 2, 14, 74},
    {"MIXREX_kbase2", "MIXREX", 1, 1, "No", "2", "No", "V", 2, 7, 57},
    {"MIXREX_kbase_none", "MIXREX", 1, 1, "No", "", "Yes", "V", 2, 7, 57},
    {"MIXREX_exported", "MIXREX", 1, 1, "Yes", "1", "No", "V", 2, 3, 43},
    {"MIXREX_exported_kbase2", "MIXREX", 1, 1, "Yes", "2", "No", "V", 2, 3, 43},
    {"MIXREX_no_reactions", "MIXREX", 1, 1, "No", "1", "No", "V", 0, 7, 39},
    {"TUBREX_kbase1", "TUBREX", 1, 1, "No", "1", "No", "V", 2, 15, 77},
    {"TUBREX_exported", "TUBREX", 1, 1, "Yes", "1", "No", "V", 2, 3, 45},
    {"COLVANE_l1_v1", "COLVANE", 1, 1, "No", "1", "No", "V", 2, 17, 85},
    {"COLVANE_l1_v2", "COLVANE", 1, 2, "No", "1", "No", "V", 2, 17, 85},
    {"COLVANE_l1_v3", "COLVANE", 1, 3, "No", "1", "No", "V", 2, 17, 84},
    {"COLVANE_l2_v1", "COLVANE", 2, 1, "No", "1", "No", "V", 2, 17, 85},
    {"COLVANE_l2_v2", "COLVANE", 2, 2, "No", "1", "No", "V", 2, 17, 85},
    {"COLVANE_l2_v3", "COLVANE", 2, 3, "No", "1", "No", "V", 2, 17, 84},
    {"COLVANE_l3_v1", "COLVANE", 3, 1, "No", "1", "No", "V", 2, 17, 84},
    {"COLVANE_l3_v2", "COLVANE", 3, 2, "No", "1", "No", "V", 2, 17, 84},
    {"COLVANE_l3_v3", "COLVANE", 3, 3, "No", "1", "No", "V", 2, 17, 83},
    {"COLVANE_exported_kbase2", "COLVANE", 2, 3, "Yes", "2", "No", "V", 2, 5, 52},
    {"no_routine", "NONE", 1, 1, "No", "1", "No", "V", 2, 13, 33},
    {"no_routine_exported", "NONE", 1, 1, "Yes", "1", "No", "V", 2, 1, 1},
};

// Translates a row in three parts: options that shape the model before it is built, values at
// which the equations are evaluated, and a hook for settings that cannot be made as plain options.
// The row's expected counts are not carried over, so a caller that wants them must keep the row.
conformance::Config MakeConfig(const Row& row) {
  conformance::Config c;
  c.type = "USERREACTION";
  c.components = "C1\"C2\"";
  if (row.kbase[0] != '\0') c.listOptions = {{"KBASE", KRValue(row.kbase)}};
  // Every value vector gets one element, so a dropped or duplicated vector changes the non-zero
  // count. A caller may append another entry for the same option to replace one of these, as the
  // negative-size test does with NBREL.
  c.options = {{"NR", KRValue(row.reactions)},
               {"NBINT", KRValue(1)},
               {"NBREL", KRValue(1)},
               {"NINT", KRValue(1)},
               {"NREL", KRValue(1)},
               {"RXID", KRValue("RX-BILINEAR")},
               {"NRTY", KRValue(2)},
               {"ISEXPORTEDSSMODEL", KRValue(row.exported)},
               {"DISTI_IHLBAS", KRValue(row.liquidBasis)},
               {"DISTI_IHVBAS", KRValue(row.vapourBasis)}};
  // NONE cannot be passed as an ordinary option because the valid list would refuse it; the
  // prepare hook widens the list and sets it instead.
  if (std::string(row.modtype) != "NONE") c.options.push_back({"MODTYPE", KRValue(row.modtype)});
  // An evaluation point, not a solution: residuals are generally non-zero here. On the volume
  // basis the liquid holdup row gives 0.4 - 5 / 12 * 0.9 = 0.025. RATE, HL, HV and QTOT are
  // therefore given like the inputs.
  c.values = {{"T", 80.0},        {"P", 2.0},          {"F", 10.0},           {"V", 3.0},
              {"VL", 1.0},        {"VV", 2.0},         {"BETA", 0.4},         {"LF", 0.6},
              {"VF", 0.4},        {"V_REAC_FR", 0.8},  {"Z(\"C1\")", 0.3},    {"Z(\"C2\")", 0.7},
              {"DBLKINT(1)", 3.0}, {"DBLKREAL(1)", 0.5}, {"DRINT(1)", 2.0},    {"DRREAL(1)", 0.25},
              {"L", 5.0},         {"DIAM", 0.05},      {"NTUBE", 100.0},      {"ML", 5.0},
              {"MV", 0.4},        {"MWL", 40.0},       {"MWV", 28.0},         {"RHOL", 12.0},
              {"RHOV", 0.08},     {"DISTR_HLDLIQ", 0.4}, {"DISTR_HLDVAP", 5.0}, {"DISTR_TIMLIQ", 0.1},
              {"DISTR_TIMVAP", 0.01}, {"LIQHOLDRAT", 0.9}, {"VAPHOLDRAT", 1.1}, {"RATE(\"C1\")", 0.2},
              {"RATE(\"C2\")", -0.3}, {"HL(\"C1\")", -0.09}, {"HL(\"C2\")", -0.1},
              {"HV(\"C1\")", -0.075}, {"HV(\"C2\")", -0.084}, {"QTOT", 0.3}};
  // These paths are indexed by reactions 1 and 2, which do not exist when NR is 0.
  if (row.reactions >= 2)
    for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
             {"COEF(\"C1\",1)", -1.0}, {"COEF(\"C2\",1)", 1.0}, {"COEF(\"C1\",2)", -2.0},
             {"COEF(\"C2\",2)", 1.5}, {"RATEU(1)", 0.7}, {"RATEU(2)", -0.2}, {"QH(1)", 0.02},
             {"QH(2)", -0.03}, {"QHR(1)", 0.05}, {"QHR(2)", -0.04}, {"QPROP(1)", 0.01},
             {"QPROP(2)", 0.06}})
      c.values.push_back({path, value});
  // The closure outlives this call, so it captures its own strings rather than a reference to the
  // row, which may be a local of the calling test.
  const std::string modtype = row.modtype, userhor2 = row.userhor2, rphase1 = row.rphase1;
  // Called on both sides of the build, with built telling which. What shapes the model must be
  // done in the first call, and what addresses elements by reaction in the second.
  c.prepare = [modtype, userhor2, rphase1](zek::Flowsheet&, ZQ_ModelType& m, bool built) {
    ZQ_USERREACTION& u = Of(m);
    RegisterAll();
    // Before the build the per-reaction arrays have no elements yet, so this pass stops after
    // MODTYPE.
    if (!built) {
      if (modtype == "NONE") AllowModelType(u, "NONE");
      return;
    }
    // Tests the size of the built set rather than the row, so the configuration without reactions
    // never touches USERHOR(2) or RPHASE(1).
    if (u.REACTIONS.v().SetSize() >= 2) {
      // USERHOR(1) is left at its default of No, so with Yes here one model holds both kinds of
      // reaction: the first takes its heat from the enthalpies, the second from the user.
      u.USERHOR(2).SetByUser(KRValue(userhor2.c_str()));
      u.RPHASE(1).SetByUser(KRValue(rphase1.c_str()));
      // Reaction 2 stays in the liquid, so a row with V for reaction 1 exercises the vapour and
      // the liquid enthalpy sums in the same model.
      u.RPHASE(2).SetByUser(KRValue("L"));
    }
  };
  return c;
}

// The flag exists for its initialiser, which runs before main and so registers the cases before
// the test runner lists them. The Registration object is a temporary, gone at the end of the
// statement.
const bool kRegistered = [] {
  for (const Row& row : kRows) conformance::Registration(("USERREACTION_" + std::string(row.name)).c_str(), MakeConfig(row));
  return true;
}();

// A flowsheet with the model of one configuration, built.
using Built = user_kinetics_test::Built<ZQ_USERREACTION>;

// Compares the counts from two sources, the preparation result and the model's own counters, so a
// disagreement between them shows up too. A model that fails to prepare ends the loop, whereas a
// wrong count lets the later rows still run.
TEST(UserReaction, EquationsAndNonZerosPerConfiguration) {
  for (const Row& row : kRows) {
    Built b(MakeConfig(row));
    ASSERT_TRUE(b.prepare()) << row.name << ": " << b.error;
    EXPECT_EQ(b.prep.equations, row.equations) << row.name;
    EXPECT_EQ(b.prep.nonZeros, row.nonZeros) << row.name;
    EXPECT_EQ(b.model->m_eqnCount, row.equations) << row.name;
    EXPECT_EQ(b.model->m_nzCount, row.nonZeros) << row.name;
  }
}

// Names in registration order, one per row.
std::vector<std::string> Names(ZQ_USERREACTION& u) {
  std::vector<std::string> out;
  for (const auto& e : u.EquationRecord().equations) out.push_back(e.name);
  return out;
}

// The order follows the model's loops, not the statement numbers. In the first case reaction 1
// gives 13 and 15 before reaction 2 gives 14, and then 16 follows once for each reaction. Routine
// rows carry an output index in brackets, while plain rows repeat the bare name, as ZQ_Eqn10 does.
TEST(UserReaction, EquationNamesFollowTheStatementNumbers) {
  struct Case {
    Row row;
    std::vector<std::string> names;
  } cases[] = {
      // The first reaction in the vapour with the enthalpies' heat of
      // reaction, the second in the liquid with the user's.
      {{"mixed", "MIXREX", 1, 1, "No", "1", "Yes", "V", 2, 0, 0},
       {"ZQ_Eqn1[1_1]", "ZQ_Eqn1[1_2]", "ZQ_Eqn10", "ZQ_Eqn10", "ZQ_Eqn11[1_1]", "ZQ_Eqn11[1_2]",
        "ZQ_Eqn12[1_1]", "ZQ_Eqn12[1_2]", "ZQ_Eqn13", "ZQ_Eqn15", "ZQ_Eqn14", "ZQ_Eqn16", "ZQ_Eqn16",
        "ZQ_Eqn18"}},
      {{"stage", "COLVANE", 2, 1, "Yes", "1", "No", "V", 2, 0, 0},
       {"ZQ_Eqn3[1_1]", "ZQ_Eqn3[1_2]", "ZQ_Eqn5", "ZQ_Eqn7", "ZQ_Eqn19"}},
      {{"stage", "COLVANE", 3, 3, "No", "2", "No", "V", 2, 0, 0},
       {"ZQ_Eqn3[1_1]", "ZQ_Eqn3[1_2]", "ZQ_Eqn6", "ZQ_Eqn9", "ZQ_Eqn10", "ZQ_Eqn10", "ZQ_Eqn17",
        "ZQ_Eqn17", "ZQ_Eqn18"}},
      {{"tube", "TUBREX", 3, 2, "Yes", "1", "No", "V", 2, 0, 0},
       {"ZQ_Eqn2[1_1]", "ZQ_Eqn2[1_2]", "ZQ_Eqn19"}},
  };
  for (const auto& c : cases) {
    Built b(MakeConfig(c.row));
    ASSERT_TRUE(b.prepare()) << b.error;
    EXPECT_EQ(Names(*b.model), c.names) << c.row.modtype;
    // Statements 1 to 9 form block 1, the first group after the host's
    // last; 10 to 19 block 2, the next.
    for (const auto& e : b.model->EquationRecord().equations) {
      // Skips the six characters of "ZQ_Eqn"; atoi then stops at the bracket, so ZQ_Eqn11[1_2]
      // gives 11.
      const int statement = std::atoi(e.name.c_str() + 6);
      EXPECT_EQ(e.group, b.model->m_firstGroup + (statement <= 9 ? 1 : 2)) << e.name;
    }
  }
}

// A call is recorded once however many rows it fills: ZQ_Eqn1 has two output rows but one entry.
// With KBASE 2 the calls of statements 11 and 12 disappear and the user routine's remains. The
// comparison covers order as well as names and identifiers.
TEST(UserReaction, ProcedureCallsCarryTheirIdentifiers) {
  struct Case {
    const char* modtype;
    const char* kbase;
    std::vector<std::pair<std::string, int>> calls;
  } cases[] = {
      {"MIXREX", "1", {{"ZQ_Eqn1", 328853744}, {"ZQ_Eqn11", 328865504}, {"ZQ_Eqn12", 328866112}}},
      {"TUBREX", "2", {{"ZQ_Eqn2", 328856464}}},
      {"COLVANE", "1", {{"ZQ_Eqn3", 328859488}, {"ZQ_Eqn11", 328865504}, {"ZQ_Eqn12", 328866112}}},
  };
  for (const auto& c : cases) {
    Row row{"ids", c.modtype, 1, 1, "No", c.kbase, "No", "V", 2, 0, 0};
    Built b(MakeConfig(row));
    ASSERT_TRUE(b.prepare()) << b.error;
    std::vector<std::pair<std::string, int>> got;
    // The name is cut at its index bracket; without a bracket, find returns npos and substr keeps
    // the whole name.
    for (const auto& p : b.model->EquationRecord().procCalls)
      got.emplace_back(p.name.substr(0, p.name.find('[')), p.eqnId);
    EXPECT_EQ(got, c.calls) << c.modtype;
  }
}

// The tree of a row in a readable form: operator codes as numbers, terms
// by their paths below the model, literals as written.
std::string Tree(ZQ_USERREACTION& u, const std::string& name, int occurrence = 0) {
  for (const auto& e : u.EquationRecord().equations) {
    // The counter is touched on a name match alone, thanks to the short circuit. With occurrence 1
    // the first match sees 1 > 0 and is skipped, leaving 0; the second sees 0 > 0 and is printed.
    if (e.name != name || occurrence-- > 0) continue;
    std::string out;
    for (const auto& n : e.tree) {
      if (!out.empty()) out += ' ';
      switch (n.kind) {
        case ZQ_TreeNode::Op: out += std::to_string(n.op); break;
        case ZQ_TreeNode::Term: {
          std::string path = n.var->PathName();
          // Removes the model's own prefix "M."; a variable that lives elsewhere keeps its full
          // path, so the two remain distinguishable.
          out += path.rfind("M.", 0) == 0 ? path.substr(2) : path;
          break;
        }
        case ZQ_TreeNode::Real: out += std::to_string(n.real); break;
        // The "int " prefix keeps an integer literal from reading like an operator code, which is
        // printed as a bare number.
        case ZQ_TreeNode::Int: out += "int " + std::to_string(n.integer); break;
        default: out += "?"; break;
      }
    }
    return out;
  }
  // A missing row comes back as text instead of stopping the test, so the failed comparison names
  // the equation that was not found.
  return "no " + name;
}

// The trees are residuals in prefix order. ZQ_Eqn4 reads as DISTR_HLDLIQ - (ML / RHOL) *
// LIQHOLDRAT, the same expression the next test works out by hand, so 20, 21 and 22 are minus,
// times and divide.
TEST(UserReaction, TreesArePlainPrefixForms) {
  Row mixed{"trees", "COLVANE", 1, 2, "No", "1", "Yes", "V", 2, 0, 0};
  Built b(MakeConfig(mixed));
  ASSERT_TRUE(b.prepare()) << b.error;
  ZQ_USERREACTION& u = *b.model;
  EXPECT_EQ(Tree(u, "ZQ_Eqn4"), "20 DISTR_HLDLIQ 21 22 ML RHOL LIQHOLDRAT");
  EXPECT_EQ(Tree(u, "ZQ_Eqn8"), "20 DISTR_HLDVAP 21 21 MV MWV VAPHOLDRAT");
  // Occurrence 1 is the row of reaction 2. RATEU is tied to the plain sum of the component rates,
  // with no coefficients in it.
  EXPECT_EQ(Tree(u, "ZQ_Eqn10", 1), "20 RATEU(2) 44 RATE(\"C1\") RATE(\"C2\") 0");
  // Reaction 1 is set to V and so uses HV; the row for reaction 2 below uses HL. Each enthalpy is
  // weighted by the signed coefficient of its own reaction.
  EXPECT_EQ(Tree(u, "ZQ_Eqn13"),
            "20 QPROP(1) 44 21 HV(\"C1\") COEF(\"C1\",1) 21 HV(\"C2\") COEF(\"C2\",1) 0");
  EXPECT_EQ(Tree(u, "ZQ_Eqn14"),
            "20 QPROP(2) 44 21 HL(\"C1\") COEF(\"C1\",2) 21 HL(\"C2\") COEF(\"C2\",2) 0");
  // A lone variable is its own residual, so this row holds QH(1) at zero. Reaction 2 has a user's
  // heat and gets no such row.
  EXPECT_EQ(Tree(u, "ZQ_Eqn15"), "1 QH(1)");
  EXPECT_EQ(Tree(u, "ZQ_Eqn16", 1), "20 QHR(2) 19 QPROP(2) QH(2)");
  EXPECT_EQ(Tree(u, "ZQ_Eqn18"), "20 QTOT 44 21 QH(1) RATEU(1) 21 QH(2) RATEU(2) 0");

  // Basis 3 takes the molar holdup without a molar weight or density, so its row has one variable
  // fewer than the other bases. The exported model replaces the whole heat block by a single row
  // that holds QTOT at zero.
  Row other{"trees", "COLVANE", 3, 1, "Yes", "2", "No", "V", 2, 0, 0};
  Built c(MakeConfig(other));
  ASSERT_TRUE(c.prepare()) << c.error;
  EXPECT_EQ(Tree(*c.model, "ZQ_Eqn6"), "20 DISTR_HLDLIQ 21 ML LIQHOLDRAT");
  EXPECT_EQ(Tree(*c.model, "ZQ_Eqn19"), "1 QTOT");
}

// The stage's liquid holdup on the volume basis at a known point:
// DISTR_HLDLIQ - (ML / RHOL) LIQHOLDRAT with 0.4, 5, 12, 0.9.
TEST(UserReaction, HoldupOnTheVolumeBasisByHand) {
  Row row{"hand", "COLVANE", 1, 1, "No", "1", "No", "V", 2, 0, 0};
  Built b(MakeConfig(row));
  ASSERT_TRUE(b.prepare()) << b.error;
  const auto& eqs = b.model->EquationRecord().equations;
  // The row is looked up by name because its position depends on which rows the configuration puts
  // before it.
  auto it = std::find_if(eqs.begin(), eqs.end(), [](const auto& e) { return e.name == "ZQ_Eqn4"; });
  ASSERT_NE(it, eqs.end());
  std::vector<double> res(static_cast<size_t>(b.prep.equations)),
      jac(static_cast<size_t>(b.prep.nonZeros));
  ASSERT_EQ(b.model->Residuals(res.data(), 0, 0), b.prep.equations);
  ASSERT_EQ(b.model->Jacobian(jac.data(), 0, 0), b.prep.nonZeros);
  // The row's index is its place in the residual vector: 0.4 - 0.375 = 0.025.
  EXPECT_NEAR(res[static_cast<size_t>(it->index)], 0.4 - 5.0 / 12.0 * 0.9, 1e-15);
  ASSERT_EQ(it->nonZeroCount, 4);
  // Non-zeros of all rows share one array; a row's entries begin at firstNonZero and follow the
  // order in which its variables appear in the tree.
  const double* entries = jac.data() + it->firstNonZero;
  EXPECT_DOUBLE_EQ(entries[0], 1.0);
  // The derivatives by ML, RHOL and LIQHOLDRAT are -0.075, 0.03125 and about -0.41667. The
  // density's is positive because it divides a term that is itself subtracted.
  EXPECT_DOUBLE_EQ(entries[1], -0.9 / 12.0);
  EXPECT_DOUBLE_EQ(entries[2], 0.9 * 5.0 / (12.0 * 12.0));
  EXPECT_DOUBLE_EQ(entries[3], -5.0 / 12.0);
}

TEST(UserReaction, DefaultsAndSpecifications) {
  zek::Flowsheet fs;
  fs.ComponentList("Default").SetComponents("C1\"C2\"");
  fs.ComponentList("Default").OPTIONS.Set("KBASE", KRValue("1"));
  ZQ_USERREACTION& u = Of(*fs.AddModel("USERREACTION", "M"));
  ASSERT_TRUE(fs.SetValue("M.NR", KRValue(2)));
  ASSERT_TRUE(fs.SetValue("M.NBREL", KRValue(2)));
  ASSERT_TRUE(fs.SetValue("M.NINT", KRValue(1)));
  ASSERT_TRUE(fs.SetValue("M.NREL", KRValue(3)));
  // The defaults are read after the build, which sizes the sets from NR, NBREL, NINT and NREL and
  // gives their elements specifications.
  ASSERT_TRUE(fs.Build().ok);

  EXPECT_DOUBLE_EQ((*u.P_STD).v(), 1.01325);
  EXPECT_DOUBLE_EQ((*u.T_STD).v(), 15.55561);
  EXPECT_DOUBLE_EQ((*u.UCF1).v(), 3600.0);
  EXPECT_EQ(u.UOM.v(), 1);
  EXPECT_EQ(u.REACTIONS.v().Text(), "1\"2\"");
  EXPECT_EQ(u.STAGENUMBER.v(), 1);
  EXPECT_EQ(u.KBASE.v(), 1);
  EXPECT_STREQ(u.MODTYPE.v(), "MIXREX");
  EXPECT_EQ(u.DISTI_IHLBAS.v(), 1);
  EXPECT_EQ(u.DISTI_IHVBAS.v(), 1);
  EXPECT_STREQ(u.ISEXPORTEDSSMODEL.v(), "No");
  EXPECT_DOUBLE_EQ(u.V_REAC_FR.v(), 1.0);
  for (auto* x : {&u.VAPHOLDRAT, &u.LIQHOLDRAT}) {
    EXPECT_DOUBLE_EQ(x->v(), 1.0);
    EXPECT_EQ(x->Spec(), ZQ_Fixed);
  }
  EXPECT_EQ(u.DISTR_TIMLIQ.Spec(), ZQ_Fixed);
  EXPECT_EQ(u.DISTR_TIMVAP.Spec(), ZQ_Fixed);
  EXPECT_EQ(u.DISTR_HLDLIQ.Spec(), ZQ_Free);
  // The value vectors follow their sizes; every element is given.
  EXPECT_EQ(u.ZQ_DBLKREAL_SET1.v().Text(), "1\"2\"");
  // NBINT was not given, so its set is empty, unlike the three others.
  EXPECT_EQ(u.ZQ_DBLKINT_SET1.v().SetSize(), 0);
  EXPECT_EQ(u.ZQ_DRINT_SET1.v().Text(), "1\"");
  EXPECT_EQ(u.ZQ_DRREAL_SET1.v().Text(), "1\"2\"3\"");
  for (int i : {1, 2}) EXPECT_EQ(u.DBLKREAL(i).Spec(), ZQ_Fixed);
  EXPECT_EQ(u.DRINT(1).Spec(), ZQ_Fixed);
  for (int i : {1, 2, 3}) EXPECT_EQ(u.DRREAL(i).Spec(), ZQ_Fixed);
  for (const char* c : {"C1", "C2"})
    for (int r : {1, 2}) {
      EXPECT_EQ(u.COEF(c, r).Spec(), ZQ_Fixed);
      EXPECT_EQ(u.COEF(c, r).v(), 0.0);
    }

  // The specifications of the heats of reaction by option.
  struct Case {
    const char* exported;
    const char* kbase;
    const char* userhor;
    ZQ_SpecType qhr, qh;
  } cases[] = {
      {"No", "1", "No", ZQ_Free, ZQ_Free},   {"No", "1", "Yes", ZQ_Fixed, ZQ_Free},
      {"No", "2", "No", ZQ_Fixed, ZQ_Free},  {"No", "2", "Yes", ZQ_Fixed, ZQ_Free},
      {"Yes", "1", "No", ZQ_Fixed, ZQ_Free}, {"Yes", "2", "Yes", ZQ_Fixed, ZQ_Free},
  };
  for (const auto& c : cases) {
    zek::Flowsheet f;
    f.ComponentList("Default").SetComponents("C1\"");
    f.ComponentList("Default").OPTIONS.Set("KBASE", KRValue(c.kbase));
    ZQ_USERREACTION& m = Of(*f.AddModel("USERREACTION", "M"));
    ASSERT_TRUE(f.SetValue("M.NR", KRValue(1)));
    ASSERT_TRUE(f.SetValue("M.ISEXPORTEDSSMODEL", KRValue(c.exported)));
    ASSERT_TRUE(f.Build().ok);
    // USERHOR(1) does not exist until the first build has created reaction 1, so it cannot be set
    // together with the other options.
    ASSERT_TRUE(f.SetValue("M.USERHOR(1)", KRValue(c.userhor)));
    // The second build applies the specification that goes with the new USERHOR value.
    ASSERT_TRUE(f.Build().ok);
    EXPECT_EQ(m.QHR(1).Spec(), c.qhr) << c.exported << c.kbase << c.userhor;
    EXPECT_EQ(m.QH(1).Spec(), c.qh) << c.exported << c.kbase << c.userhor;
    EXPECT_DOUBLE_EQ(m.QHR(1).v(), 0.0);
  }
}

TEST(UserReaction, IdentityAndExports) {
  ZQ_USERREACTION u;
  EXPECT_STREQ(u.ZQ_DefaultDESCRIPTION(), "Model USERREACTION\t2006.5");
  // The match ignores case, while the version after the tab is part of the text compared.
  EXPECT_TRUE(u.ContainerDerivesFrom("model userreaction\t2006.5"));
  EXPECT_FALSE(u.ContainerDerivesFrom("Model TUBREX_USERREACTION\t2006.5"));
  EXPECT_EQ(*USERREACTIONPropertyInfo(), 0);
  EXPECT_EQ(_CompatibilityUSERREACTION, 5);
  EXPECT_EQ(_JacDataUSERREACTION, 22);
  // Global links first, by name; the internal sets right before their arrays.
  std::vector<std::string> names;
  for (ZQ_Type* p : u.Properties()) names.push_back(p->Name());
  // A name that is not found gives names.size(). For HV, the last check would then compare size +
  // 1 with size and fail.
  auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  EXPECT_LT(at("P_STD"), at("T_STD"));
  EXPECT_LT(at("T_STD"), at("UCF1"));
  EXPECT_LT(at("UCF1"), at("ML"));
  EXPECT_EQ(at("ZQ_DBLKREAL_SET1") + 1, at("DBLKREAL"));
  EXPECT_EQ(at("ZQ_DRREAL_SET1") + 1, at("DRREAL"));
  // HV must be the last property; one added after it makes this fail.
  EXPECT_EQ(at("HV") + 1, static_cast<long>(names.size()));
}

// What each routine receives, in binding order, with two components, two
// reactions and one element in each value vector.
TEST(UserReaction, EachRoutineReceivesItsArgumentList) {
  for (const char* modtype : {"MIXREX", "TUBREX", "COLVANE"}) {
    // Bases 2 and 3 differ from each other and from the default of 1, so swapped or ignored bases
    // are visible in the argument list.
    Row row{"args", modtype, 2, 3, "No", "1", "No", "V", 2, 0, 0};
    Built b(MakeConfig(row));
    ZQ_USERREACTION& u = *b.model;
    ASSERT_TRUE(b.fs.SetValue("M.STAGENUMBER", KRValue(7)));
    // The work arguments get distinct numbers, 11 to 15, so two that trade places cannot go
    // unnoticed.
    u.NCTYPE.SetValue(3);
    u.INTWORK.SetValue(11);
    u.RELWORK.SetValue(12);
    u.USERV.SetValue(13);
    u.INTWRK.SetValue(14);
    u.RELWRK.SetValue(15);
    ASSERT_TRUE(b.prepare()) << b.error;
    std::vector<double> res(static_cast<size_t>(b.prep.equations));
    // The record may still hold the inputs of an earlier evaluation, so it is emptied just before
    // the one under test.
    LastInputs().clear();
    ASSERT_GE(u.Residuals(res.data(), 0, 0), 0);

    const std::vector<double> z = {0.3, 0.7}, coef = {-1.0, 1.0, -2.0, 1.5};
    std::vector<double> want;
    auto add = [&](std::initializer_list<double> xs) { want.insert(want.end(), xs); };
    auto vec = [&](const std::vector<double>& xs) { want.insert(want.end(), xs.begin(), xs.end()); };
    const std::string m = modtype;
    if (m == "MIXREX") {
      // RXID is text and takes its place in the numeric list as 0.0, so it still counts when the
      // later positions are worked out.
      add({0.0, 3.0, 0.8, 80.0, 2.0});  // RXID, V, V_REAC_FR, T, P
    } else if (m == "TUBREX") {
      add({0.0, 3.0, 100.0, 5.0, 0.05, 80.0, 2.0});  // RXID, NCTYPE, NTUBE, L, DIAM, T, P
    } else {
      add({7.0, 0.0, 3.0, 80.0, 2.0});  // STAGENUMBER, RXID, V, T, P
    }
    vec(z);
    add({10.0});  // F
    vec(coef);    // reaction by reaction, components fastest
    // In order: DBLKINT(1) 3, DBLKREAL(1) 0.5, INTWORK, RELWORK and USERV 11 to 13, DRINT(1) 2,
    // DRREAL(1) 0.25, INTWRK and RELWRK 14 and 15, NRTY 2.
    add({3.0, 0.5, 11.0, 12.0, 13.0, 2.0, 0.25, 14.0, 15.0, 2.0});  // ... NRTY
    add({0.4, 0.4, 0.6});                                          // BETA, VF, LF
    if (m == "COLVANE")
      add({2.0, 3.0, 0.4, 5.0, 0.1, 0.01});  // bases, holdups, residence times
    else
      add({2.0, 1.0, 1.0});  // VV, VL, UOM
    EXPECT_EQ(LastInputs(), want) << modtype;
  }
}

// Rate: RATE(c) = COEF(c,1) k V V_REAC_FR Z(C1), k = DBLKREAL(1), from the
// stirred tank's routine.
int FirstOrder(const char*, const double* in, int n, double* out, int nOut) {
  // The count is 5 leading arguments, 2 Z, F, 2 COEF, DBLKREAL(1), 3 work values, 2 more work
  // values, NRTY, 3 fractions and VV, VL, UOM = 23. Any other shape would shift the indices below,
  // so it is reported as a failure by a non-zero return.
  if (n != 23 || nOut != 2) return 1;  // 2 components, 1 reaction, NBREL 1
  // With in[0] for RXID and in[3], in[4] for T and P, Z starts at 5, F is 7, COEF is 8 and 9, and
  // DBLKREAL(1) is 10. A change to NBINT or NR would move these positions.
  const double v = in[1], frac = in[2], z1 = in[5], k = in[10];
  for (int c = 0; c < 2; ++c) out[c] = in[8 + c] * k * v * frac * z1;
  return 0;
}

// Sets up a stirred tank with one first-order reaction, whose rate is 3 * 2 * 0.5 * 0.4 = 1.2. The
// tests then change options on this same flowsheet and solve again. The model belongs to fs, and u
// merely points at it.
class UserReactionSolve : public ::testing::Test {
 protected:
  void SetUp() override {
    zek::RegisterUserRoutine("RX-FIRST", &FirstOrder);
    fs.ComponentList("Default").SetComponents("C1\"C2\"");
    fs.ComponentList("Default").OPTIONS.Set("KBASE", KRValue("1"));
    u = &Of(*fs.AddModel("USERREACTION", "M"));
    ASSERT_TRUE(fs.SetValue("M.NR", KRValue(1)));
    ASSERT_TRUE(fs.SetValue("M.NBREL", KRValue(1)));
    ASSERT_TRUE(fs.SetValue("M.RXID", KRValue("RX-FIRST")));
    // Building here creates Z, COEF and DBLKREAL elements, which the specifications and values
    // below address by index.
    ASSERT_TRUE(fs.Build().ok);
    // The state the routine is handed is given.
    for (const char* p : {"T", "P", "F", "V", "V_REAC_FR", "BETA", "VF", "LF", "VV", "VL",
                          "Z(\"C1\")", "Z(\"C2\")"})
      ASSERT_TRUE(fs.SetSpec(std::string("M.") + p, ZQ_Fixed)) << p;
    set("V", 2.0);
    set("V_REAC_FR", 0.5);
    set("Z(\"C1\")", 0.4);
    set("Z(\"C2\")", 0.6);
    set("COEF(\"C1\",1)", -1.0);
    set("COEF(\"C2\",1)", 2.0);
    set("DBLKREAL(1)", 3.0);
  }
  void set(const std::string& path, double x) {
    // A failed assertion in a helper leaves the helper alone; the calling test carries on with the
    // value unset.
    ASSERT_TRUE(fs.SetValue("M." + path, KRValue(x))) << fs.Error();
  }
  // Liquid enthalpy of a component at the standard state, GJ/kmol.
  static double Hl(const char* name) {
    // The pointer is used unchecked, so the name must be a component the property library knows.
    const ferrant::ComponentData* c = ferrant::FindComponent(name);
    return ferrant::IdealGasEnthalpy(*c, 15.55561) - ferrant::HeatOfVaporisation(*c, 15.55561);
  }
  zek::Flowsheet fs;
  ZQ_USERREACTION* u = nullptr;
};

// Solves the same flowsheet three times: heat taken from liquid enthalpies, then a user's heat,
// then the vapour enthalpies. Each stage keeps the options of the one before, so their order
// matters.
TEST_F(UserReactionSolve, RatesAndHeatOfReactionFromTheRoutineAndTheEnthalpies) {
  zek::SolveResult r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  // k V V_REAC_FR Z(C1) = 3 * 2 * 0.5 * 0.4 = 1.2
  EXPECT_NEAR(u->RATE("C1").v(), -1.2, 1e-12);
  EXPECT_NEAR(u->RATE("C2").v(), 2.4, 1e-12);
  EXPECT_NEAR(u->RATEU(1).v(), 1.2, 1e-12);
  // COEF is signed, so the sum is products minus reactants: -1 for C1 and +2 for C2. RPHASE is
  // still at its default here, and the expected value uses liquid enthalpies.
  const double qprop = -Hl("C1") + 2.0 * Hl("C2");
  EXPECT_NEAR(u->QPROP(1).v(), qprop, 1e-12);
  EXPECT_NEAR(u->QHR(1).v(), qprop, 1e-12);
  // Without a user's heat there is no correction, so QH is zero and the duty, QH times RATEU, is
  // zero with it.
  EXPECT_NEAR(u->QH(1).v(), 0.0, 1e-15);
  EXPECT_NEAR(u->QTOT.v(), 0.0, 1e-15);

  // A user's heat of reaction: the correction to it carries the duty.
  ASSERT_TRUE(fs.SetValue("M.USERHOR(1)", KRValue("Yes")));
  ASSERT_TRUE(fs.SetValue("M.QHR(1)", KRValue(-0.05)));
  r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(u->QHR(1).Spec(), ZQ_Fixed);
  // The enthalpies already account for qprop, so QH is the part of the user's heat beyond it.
  // Multiplied by the rate of 1.2 it gives the duty.
  EXPECT_NEAR(u->QH(1).v(), -0.05 - qprop, 1e-12);
  EXPECT_NEAR(u->QTOT.v(), (-0.05 - qprop) * 1.2, 1e-12);

  // The vapour enthalpies for a vapour-phase reaction.
  ASSERT_TRUE(fs.SetValue("M.RPHASE(1)", KRValue("V")));
  r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  const ferrant::ComponentData* c1 = ferrant::FindComponent("C1");
  const ferrant::ComponentData* c2 = ferrant::FindComponent("C2");
  // The user's heat is still -0.05 here; the change of phase moves qprop alone, and QH and the
  // duty follow it.
  const double qv = -ferrant::IdealGasEnthalpy(*c1, 15.55561) + 2.0 * ferrant::IdealGasEnthalpy(*c2, 15.55561);
  EXPECT_NEAR(u->QPROP(1).v(), qv, 1e-12);
  EXPECT_NEAR(u->QTOT.v(), (-0.05 - qv) * 1.2, 1e-12);
}

TEST_F(UserReactionSolve, WithoutEnthalpiesTheWholeHeatOfReactionIsTheDuty) {
  // KBASE belongs to the component list, so the model takes it over at the build that follows.
  fs.ComponentList("Default").OPTIONS.Set("KBASE", KRValue("2"));
  ASSERT_TRUE(fs.Build().ok);
  set("QHR(1)", -0.08);
  zek::SolveResult r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(u->KBASE.v(), 2);
  // No enthalpy part is subtracted with KBASE 2, so QH equals QHR and the duty is -0.08 * 1.2 =
  // -0.096.
  EXPECT_NEAR(u->QH(1).v(), -0.08, 1e-14);
  EXPECT_NEAR(u->QTOT.v(), -0.08 * 1.2, 1e-13);
}

TEST_F(UserReactionSolve, AStageRelatesItsHoldupsToTheRoutinesBases) {
  ASSERT_TRUE(fs.SetValue("M.MODTYPE", KRValue("COLVANE")));
  ASSERT_TRUE(fs.SetValue("M.DISTI_IHLBAS", KRValue(2)));
  ASSERT_TRUE(fs.SetValue("M.DISTI_IHVBAS", KRValue(1)));
  ASSERT_TRUE(fs.SetValue("M.RXID", KRValue("RX-NONE")));  // no routine: no reaction
  // The stage's holdup rows need these four as given inputs; MWL serves the liquid mass basis and
  // RHOV the vapour volume basis.
  for (const char* p : {"ML", "MV", "MWL", "RHOV"}) ASSERT_TRUE(fs.SetSpec(std::string("M.") + p, ZQ_Fixed));
  set("ML", 4.0);
  set("MWL", 50.0);
  set("MV", 0.3);
  set("RHOV", 0.06);
  set("LIQHOLDRAT", 0.5);
  zek::SolveResult r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  // 4 * 50 * 0.5 = 100. The vapour ratio is not set and stays at 1, so the vapour holdup is simply
  // 0.3 / 0.06 = 5.
  EXPECT_NEAR(u->DISTR_HLDLIQ.v(), 4.0 * 50.0 * 0.5, 1e-10);  // a mass
  EXPECT_NEAR(u->DISTR_HLDVAP.v(), 0.3 / 0.06, 1e-10);        // a volume
  EXPECT_EQ(u->RATE("C1").v(), 0.0);
}

// A zero molar density, which the volume basis divides by, is refused
// before the solve by its path (a holder's value standing in).
TEST_F(UserReactionSolve, AZeroDensityOnTheVolumeBasisIsReported) {
  ASSERT_TRUE(fs.SetValue("M.MODTYPE", KRValue("COLVANE")));
  ASSERT_TRUE(fs.SetValue("M.RXID", KRValue("RX-NONE")));
  for (const char* p : {"ML", "MV", "RHOL", "RHOV"}) ASSERT_TRUE(fs.SetSpec(std::string("M.") + p, ZQ_Fixed));
  set("RHOL", 0.0);
  zek::SolveResult r = zek::SolveSteadyState(fs);
  EXPECT_FALSE(r.ok);
  // Zero iterations show that the failure came from the check ahead of Newton's method and not
  // from a division during it.
  EXPECT_EQ(r.newton.iterations, 0);
  EXPECT_NE(r.message.find("M.RHOL = 0: must be above 0"), std::string::npos) << r.message;
}

TEST(UserReactionBadInput, ARefusingRoutineFailsTheEvaluation) {
  Row row{"refused", "MIXREX", 1, 1, "No", "1", "No", "V", 2, 0, 0};
  user_kinetics_test::ExpectRefusedRoutineFails<ZQ_USERREACTION>(MakeConfig(row));
}

TEST(UserReactionBadInput, OptionsOutsideTheirValidValuesAreRefused) {
  zek::Flowsheet fs;
  fs.AddModel("USERREACTION", "M");
  EXPECT_FALSE(fs.SetValue("M.MODTYPE", KRValue("PLUGREX")));
  // The bases run from 1 to 3, so 4 and 0 test just past each end.
  EXPECT_FALSE(fs.SetValue("M.DISTI_IHLBAS", KRValue(4)));
  EXPECT_FALSE(fs.SetValue("M.DISTI_IHVBAS", KRValue(0)));
  EXPECT_FALSE(fs.SetValue("M.NRTY", KRValue(5)));
  // An accepted value on the same model shows that the refusals above are due to the values and
  // not to a path that cannot be set.
  EXPECT_TRUE(fs.SetValue("M.NRTY", KRValue(3)));
}

TEST(UserReactionBadInput, NegativeVectorSizesBindEmptyVectors) {
  Row row{"negative", "TUBREX", 1, 1, "No", "1", "No", "V", 2, 0, 0};
  conformance::Config c = MakeConfig(row);
  // Comes after the entry with NBREL 1 and takes its place. A negative size is treated like zero,
  // so the set ends up empty.
  c.options.push_back({"NBREL", KRValue(-2)});
  c.options.push_back({"NINT", KRValue(0)});
  Built b(c);
  EXPECT_EQ(b.model->ZQ_DBLKREAL_SET1.v().SetSize(), 0);
  ASSERT_TRUE(b.prepare()) << b.error;
  // DBLKREAL(1) and DRINT(1) drop out of both rate rows of the tubular case, leaving 77 - 4 = 73.
  EXPECT_EQ(b.prep.nonZeros, 77 - 2 * 2);  // two value elements fewer per equation
  std::vector<double> res(static_cast<size_t>(b.prep.equations));
  EXPECT_EQ(b.model->Residuals(res.data(), 0, 0), b.prep.equations);
}

TEST(UserReactionBadInput, AnUnlinkedHolderMemberFailsTheSetUp) {
  // Standing alone outside a flowsheet, a stage's holdups have no target.
  ZQ_USERREACTION u;
  (*u.ComponentList).SetComponents("C1\"");
  u.SetDims();
  // A stage is chosen because its rows refer to the holdups; zero from SetByUser means the value
  // was accepted.
  ASSERT_EQ(u.MODTYPE.SetByUser(KRValue("COLVANE")), 0);
  // A negative result signals the failure, where a successful set-up must not be negative.
  EXPECT_LT(u.SetUpEquations(), 0);
}

// The assignments in order, with their sequence numbers (the last number
// of each line): global defaults, the internal sets' first pass, the
// model's own, and the internal sets' second pass.
TEST(UserReaction, AssignmentsInSequence) {
  zek::Flowsheet fs;
  fs.ComponentList("Default").SetComponents("C1\"");
  fs.ComponentList("Default").OPTIONS.Set("KBASE", KRValue("1"));
  ZQ_USERREACTION& u = Of(*fs.AddModel("USERREACTION", "M"));
  ASSERT_TRUE(fs.SetValue("M.NR", KRValue(1)));
  ASSERT_TRUE(fs.SetValue("M.NBREL", KRValue(1)));
  ASSERT_TRUE(fs.SetValue("M.NREL", KRValue(1)));
  ASSERT_TRUE(fs.Build().ok);
  // Numbers 13 and 14 are absent because NBINT and NINT are unset and their vectors have no
  // elements to specify. QHR(1) is specified twice, spec 4 at 27 and spec 1 at 29; the later one
  // stands, which is why it ends up free with KBASE 1. The internal sets keep sequence numbers 4
  // to 7 in both passes and differ in the final 0 or 1.
  const std::vector<std::string> expected = {
      R"(Assign(P_STD, 1.01325, 0, 3, 1))",
      R"(Assign(T_STD, 15.55561, 0, 3, 2))",
      R"(Assign(UCF1, 3600, 0, 3, 3))",
      R"(InitialiseInternalIndexSet(M.ZQ_DBLKREAL_SET1, 1", 0, 3, 4, 0))",
      R"(InitialiseInternalIndexSet(M.ZQ_DBLKINT_SET1, , 0, 3, 5, 0))",
      R"(InitialiseInternalIndexSet(M.ZQ_DRINT_SET1, , 0, 3, 6, 0))",
      R"(InitialiseInternalIndexSet(M.ZQ_DRREAL_SET1, 1", 0, 3, 7, 0))",
      R"(Assign(M.UOM, 1, 0, 3, 8))",
      R"(Assign(M.REACTIONS, 1", 0, 3, 9))",
      R"(Assign(M.USERHOR(1), "No", 0, 3, 10))",
      R"(Assign(M.STAGENUMBER, 1, 0, 3, 11))",
      R"(Assign(M.DBLKREAL(1).SPEC, spec 4, 0, 3, 12))",
      R"(Assign(M.DRREAL(1).SPEC, spec 4, 0, 3, 15))",
      R"(Assign(M.COEF("C1",1).SPEC, spec 4, 0, 3, 16))",
      R"(Assign(M.COEF("C1",1), 0, 0, 3, 17))",
      R"(Assign(M.V_REAC_FR, 1, 0, 3, 18))",
      R"(Assign(M.DISTR_TIMLIQ.SPEC, spec 4, 0, 3, 19))",
      R"(Assign(M.DISTR_TIMVAP.SPEC, spec 4, 0, 3, 20))",
      R"(Assign(M.VAPHOLDRAT.SPEC, spec 4, 0, 3, 21))",
      R"(Assign(M.VAPHOLDRAT, 1, 0, 3, 22))",
      R"(Assign(M.LIQHOLDRAT.SPEC, spec 4, 0, 3, 23))",
      R"(Assign(M.LIQHOLDRAT, 1, 0, 3, 24))",
      R"(Assign(M.ISEXPORTEDSSMODEL, "No", 0, 3, 25))",
      R"(Assign(M.KBASE, 1, 0, 3, 26))",
      R"(Assign(M.QHR(1).SPEC, spec 4, 0, 3, 27))",
      R"(Assign(M.QHR(1), 0, 0, 3, 28))",
      R"(Assign(M.QHR(1).SPEC, spec 1, 0, 3, 29))",
      R"(Assign(M.QH(1).SPEC, spec 1, 0, 3, 31))",
      R"(InitialiseInternalIndexSet(M.ZQ_DBLKREAL_SET1, 1", 0, 3, 4, 1))",
      R"(InitialiseInternalIndexSet(M.ZQ_DBLKINT_SET1, , 0, 3, 5, 1))",
      R"(InitialiseInternalIndexSet(M.ZQ_DRINT_SET1, , 0, 3, 6, 1))",
      R"(InitialiseInternalIndexSet(M.ZQ_DRREAL_SET1, 1", 0, 3, 7, 1))",
  };
  // The whole list is compared, so an extra, missing or reordered assignment fails even when the
  // final values would be the same.
  EXPECT_EQ(user_kinetics_test::AssignmentCalls(u), expected);
}

}  // namespace
