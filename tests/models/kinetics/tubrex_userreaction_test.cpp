// Tubular-reactor user kinetics (TUBREX_USERREACTION): conformance, the
// conversion of rates per length into rates per volume by hand and in a
// solve, the cooling-type codes, the routine's arguments, the value
// vectors, and bad input.
#include "models/kinetics/tubrex_userreaction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/models/kinetics/user_kinetics_test_support.h"

extern "C" int* TUBREX_USERREACTIONPropertyInfo();
extern "C" int _CompatibilityTUBREX_USERREACTION;
extern "C" int _JacDataTUBREX_USERREACTION;

namespace {

using user_kinetics_test::LastInputs;
using user_kinetics_test::RegisterAll;

ZQ_TUBREX_USERREACTION& Of(ZQ_ModelType& m) { return static_cast<ZQ_TUBREX_USERREACTION&>(m); }

constexpr double kPi = 3.141593;  // the model's PI, not the full constant

conformance::Config MakeConfig(const char* ctype, int reactions, int vectorSize) {
  conformance::Config c;
  c.type = "TUBREX_USERREACTION";
  c.options = {{"NR", KRValue(reactions)},     {"NBINT", KRValue(vectorSize)},
               {"NBREL", KRValue(vectorSize)}, {"NINT", KRValue(vectorSize)},
               {"NREL", KRValue(vectorSize)},  {"RXID", KRValue("RX-BILINEAR")},
               {"NRTY", KRValue(1)},           {"CTYPE", KRValue(ctype)}};
  c.values = {{"T", 150.0},          {"P", 20.0},         {"F", 40.0},          {"VL", 0.2},
              {"VV", 0.6},           {"BETA", 0.7},       {"LF", 0.3},          {"VF", 0.7},
              {"Z(\"A\")", 0.25},    {"Z(\"B\")", 0.75},  {"L", 6.0},           {"DIAM", 0.04},
              {"NTUBE", 250.0},      {"RATE(\"A\")", 3.0}, {"RATE(\"B\")", -2.0},
              {"RATE_L(\"A\")", 0.5}, {"RATE_L(\"B\")", -0.7}};
  if (reactions > 0) c.values.insert(c.values.end(), {{"COEF(\"A\",1)", -1.0}, {"COEF(\"B\",1)", 1.0}});
  if (vectorSize > 0)
    c.values.insert(c.values.end(), {{"DBLKINT(1)", 4.0}, {"DBLKREAL(1)", 0.3}, {"DRINT(1)", 1.0},
                                     {"DRREAL(1)", 0.6}});
  c.prepare = [](zek::Flowsheet&, ZQ_ModelType&, bool) { RegisterAll(); };
  return c;
}

// Every cooling type reaches the routine as a different code, which the
// test routine weighs into its rates.
const bool kRegistered = [] {
  const std::pair<const char*, conformance::Config> rows[] = {
      {"tspec", MakeConfig("T-Spec", 2, 1)},
      {"adiabatic", MakeConfig("Adiabatic", 2, 1)},
      {"cocool", MakeConfig("Co-Cool", 2, 1)},
      {"countercool", MakeConfig("counter-cool", 2, 1)},
      {"tcoolspec", MakeConfig("TCool-Spec", 2, 1)},
      {"tcoolprof", MakeConfig("TCool-Prof", 2, 1)},
      {"no_reactions_no_values", MakeConfig("T-Spec", 0, 0)},
  };
  for (const auto& [name, config] : rows)
    conformance::Registration((std::string("TUBREX_USERREACTION_") + name).c_str(), config);
  return true;
}();

using Built = user_kinetics_test::Built<ZQ_TUBREX_USERREACTION>;

// Fixes what the routine is handed and the tube's geometry, on the
// one-component list "A".
void FixRoutineState(zek::Flowsheet& fs) {
  for (const char* p :
       {"T", "P", "F", "Z(\"A\")", "BETA", "VF", "LF", "VV", "VL", "L", "DIAM", "NTUBE"})
    ASSERT_TRUE(fs.SetSpec(std::string("M.") + p, ZQ_Fixed)) << p;
}

// With NC components: NC procedure equations, each with the output and
// one entry per variable input (11 + NC + NC NR + the value elements),
// then NC conversions of six entries each.
TEST(TubrexUserReaction, EquationsAndNonZeros) {
  struct Case {
    int reactions, vectorSize;
    const char* components;
    int equations, nonZeros;
  } cases[] = {
      {2, 1, "A\"B\"", 4, 2 * (1 + 11 + 2 + 4 + 4) + 2 * 6},
      {0, 0, "A\"B\"", 4, 2 * (1 + 11 + 2) + 2 * 6},
      {1, 2, "A\"", 2, 1 + 11 + 1 + 1 + 8 + 6},
      {3, 0, "A\"B\"C\"", 6, 3 * (1 + 11 + 3 + 9) + 3 * 6},
  };
  for (const auto& c : cases) {
    Built b(MakeConfig("T-Spec", c.reactions, c.vectorSize), c.components);
    ASSERT_TRUE(b.prepare()) << b.error;
    EXPECT_EQ(b.prep.equations, c.equations) << c.components << c.reactions;
    EXPECT_EQ(b.prep.nonZeros, c.nonZeros) << c.components << c.reactions;
    // Names: the call's equations per output element, then the conversions.
    const auto& eqs = b.model->EquationRecord().equations;
    const int nc = c.equations / 2;
    for (int k = 0; k < nc; ++k) {
      EXPECT_EQ(eqs[k].name, "ZQ_Eqn1[1_" + std::to_string(k + 1) + "]");
      EXPECT_EQ(eqs[k].group, b.model->m_firstGroup + 1);
      EXPECT_EQ(eqs[nc + k].name, "ZQ_Eqn2");
      EXPECT_EQ(eqs[nc + k].group, b.model->m_firstGroup + 2);
    }
    ASSERT_EQ(b.model->EquationRecord().procCalls.size(), 1u);
    EXPECT_EQ(b.model->EquationRecord().procCalls[0].eqnId, 328914480);
  }
}

// One component, RATE_L 2, DIAM 0.1, NTUBE 10: RATE - 4*2 / (10*0.01*PI).
TEST(TubrexUserReaction, ConversionOfRatesPerLengthByHand) {
  Built b(MakeConfig("T-Spec", 1, 0), "A\"");
  ZQ_TUBREX_USERREACTION& t = *b.model;
  EXPECT_DOUBLE_EQ((*t.PI).v(), kPi);
  t.RATE_L("A").SetValue(2.0);
  t.DIAM.SetValue(0.1);
  t.NTUBE.SetValue(10.0);
  t.RATE("A").SetValue(1.0);
  ASSERT_TRUE(b.prepare()) << b.error;
  ASSERT_EQ(b.prep.equations, 2);
  const int procEntries = b.prep.nonZeros - 6;

  std::vector<double> res(2, -99.0), jac(static_cast<size_t>(b.prep.nonZeros), -99.0);
  ASSERT_EQ(t.Residuals(res.data(), 0, 0), 2);
  EXPECT_NEAR(res[1], 1.0 - 25.464788, 1e-6);
  EXPECT_DOUBLE_EQ(res[1], 1.0 - 4.0 * 2.0 / ((kPi * 0.1) * (0.1 * 10.0)));

  // Only the conversion's group: its entries at their places, nothing else.
  std::vector<double> alone(jac.size(), -99.0);
  ASSERT_EQ(t.Jacobian(alone.data(), t.m_firstGroup + 2, 0), b.prep.nonZeros);
  for (int k = 0; k < procEntries; ++k) EXPECT_EQ(alone[k], -99.0) << k;
  const double q = kPi * 0.1 * 0.1 * 10.0, r = 2.0, d = 0.1, n = 10.0;
  const std::vector<double> expected = {1.0,
                                        -4.0 / q,
                                        4.0 * r * n * d * d / (q * q),
                                        4.0 * r * kPi * n * d / (q * q),
                                        4.0 * r * kPi * d * n / (q * q),
                                        4.0 * r * kPi * d * d / (q * q)};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(alone[procEntries + k], expected[k], 1e-9 * std::fabs(expected[k])) << k;
  std::vector<double> residualAlone(2, -99.0);
  ASSERT_EQ(t.Residuals(residualAlone.data(), t.m_firstGroup + 2, 0), 2);
  EXPECT_EQ(residualAlone[0], -99.0);
  EXPECT_EQ(residualAlone[1], res[1]);

  // The tree: RATE - (4.0 RATE_L) / ((PI DIAM) (DIAM NTUBE)).
  const auto& eq = t.EquationRecord().equations[1];
  std::vector<std::string> tree;
  for (const auto& node : eq.tree) {
    if (node.kind == ZQ_TreeNode::Op) tree.push_back(std::to_string(node.op));
    else if (node.kind == ZQ_TreeNode::Real) tree.push_back("4.0");
    else if (node.kind == ZQ_TreeNode::Term) tree.push_back(node.var->Name());
    else tree.push_back("?");
  }
  EXPECT_EQ(tree, (std::vector<std::string>{"20", "RATE(\"A\")", "22", "21", "4.0", "RATE_L(\"A\")", "21",
                                            "21", "PI", "DIAM", "21", "DIAM", "NTUBE"}));
}

// The routine returns rates per length: RATE_L(c) = F Z(c) DBLKREAL(1).
int PerLength(const char*, const double* in, int n, double* out, int nOut) {
  // 1 component, 1 reaction, NBREL 1: Z at 7, F at 8, DBLKREAL at 10.
  if (n != 23 || nOut != 1) return 1;
  out[0] = in[8] * in[7] * in[10];
  return 0;
}

TEST(TubrexUserReaction, SolvedRatesPerVolume) {
  zek::RegisterUserRoutine("RX-LENGTH", &PerLength);
  zek::Flowsheet fs;
  fs.ComponentList("Default").SetComponents("A\"");
  ZQ_TUBREX_USERREACTION& t = Of(*fs.AddModel("TUBREX_USERREACTION", "M"));
  ASSERT_TRUE(fs.SetValue("M.NR", KRValue(1)));
  ASSERT_TRUE(fs.SetValue("M.NBREL", KRValue(1)));
  ASSERT_TRUE(fs.SetValue("M.RXID", KRValue("RX-LENGTH")));
  ASSERT_TRUE(fs.Build().ok);
  ASSERT_NO_FATAL_FAILURE(FixRoutineState(fs));
  ASSERT_TRUE(fs.SetValue("M.F", KRValue(30.0)));
  ASSERT_TRUE(fs.SetValue("M.Z(\"A\")", KRValue(0.4)));
  ASSERT_TRUE(fs.SetValue("M.DBLKREAL(1)", KRValue(0.5)));
  ASSERT_TRUE(fs.SetValue("M.DIAM", KRValue(0.05)));
  ASSERT_TRUE(fs.SetValue("M.NTUBE", KRValue(200.0)));
  zek::SolveResult r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.equations, 2);
  // 30 * 0.4 * 0.5 = 6 per unit length over 200 tubes of 0.05 m.
  EXPECT_NEAR(t.RATE_L("A").v(), 6.0, 1e-12);
  EXPECT_NEAR(t.RATE("A").v(), 4.0 * 6.0 / (kPi * 0.05 * 0.05 * 200.0), 1e-9);
}

TEST(TubrexUserReaction, CoolingTypeCodes) {
  struct Case {
    const char* ctype;
    int code;
  } cases[] = {{"T-Spec", 1},       {"Adiabatic", 2},   {"Co-Cool", 3},
               {"Counter-Cool", 4}, {"counter-cool", 4}, {"TCool-Spec", 8}};
  for (const auto& c : cases) {
    Built b(MakeConfig(c.ctype, 1, 0));
    EXPECT_EQ(b.model->NCTYPE.v(), c.code) << c.ctype;
  }
  // Outside the five no statement gives a code: a rebuild forgets the one
  // an earlier type gave, as a fresh build of "TCool-Prof" has none.
  Built b(MakeConfig("Co-Cool", 1, 0));
  ASSERT_TRUE(b.fs.SetValue("M.CTYPE", KRValue("TCool-Prof")));
  ASSERT_TRUE(b.fs.Build().ok);
  EXPECT_EQ(b.model->NCTYPE.v(), 0);
  EXPECT_EQ(Built(MakeConfig("TCool-Prof", 1, 0)).model->NCTYPE.v(), 0);
  // And reaches the routine as it stands.
  ASSERT_TRUE(b.prepare()) << b.error;
  std::vector<double> res(static_cast<size_t>(b.prep.equations));
  ASSERT_GE(b.model->Residuals(res.data(), 0, 0), 0);
  ASSERT_GT(LastInputs().size(), 1u);
  EXPECT_EQ(LastInputs()[1], 0.0);
}

TEST(TubrexUserReaction, TheRoutineReceivesItsArgumentList) {
  Built b(MakeConfig("Adiabatic", 2, 1));
  ZQ_TUBREX_USERREACTION& t = *b.model;
  t.INTWORK.SetValue(21);
  t.RELWORK.SetValue(22);
  t.USERV.SetValue(23);
  t.INTWRK.SetValue(24);
  t.RELWRK.SetValue(25);
  ASSERT_TRUE(b.prepare()) << b.error;
  std::vector<double> res(static_cast<size_t>(b.prep.equations));
  LastInputs().clear();
  ASSERT_GE(t.Residuals(res.data(), 0, 0), 0);
  const std::vector<double> want = {
      0.0, 2.0, 250.0, 6.0, 0.04, 150.0, 20.0,  // RXID, NCTYPE, NTUBE, L, DIAM, T, P
      0.25, 0.75, 40.0,                          // Z, F
      -1.0, 1.0, 0.0, 0.0,                       // COEF, reaction by reaction
      4.0, 0.3, 21.0, 22.0, 23.0, 1.0, 0.6,      // DBLKINT ... DRREAL
      24.0, 25.0, 1.0,                           // INTWRK, RELWRK, NRTY
      0.7, 0.7, 0.3, 0.6, 0.2, 1.0};             // BETA, VF, LF, VV, VL, UOM
  EXPECT_EQ(LastInputs(), want);
  // The routine's values are the rates per length.
  EXPECT_DOUBLE_EQ(res[0], t.RATE_L("A").v() - user_kinetics_test::LastOutputs()[0]);
}

TEST(TubrexUserReaction, DefaultsAndTheValueVectorsFollowTheirSizes) {
  Built b(MakeConfig("T-Spec", 2, 2));
  ZQ_TUBREX_USERREACTION& t = *b.model;
  EXPECT_DOUBLE_EQ((*t.UCF1).v(), 3600.0);
  EXPECT_EQ(t.UOM.v(), 1);
  EXPECT_EQ(t.REACTIONS.v().Text(), "1\"2\"");
  for (const char* c : {"A", "B"}) {
    for (int r : {1, 2}) EXPECT_EQ(t.COEF(c, r).Spec(), ZQ_Fixed);
    EXPECT_EQ(t.COEF(c, 2).v(), 0.0);  // the first reaction's were given
  }
  ASSERT_TRUE(b.fs.SetValue("M.NBREL", KRValue(3)));
  ASSERT_TRUE(b.fs.SetValue("M.NINT", KRValue(0)));
  ASSERT_TRUE(b.fs.Build().ok);
  EXPECT_EQ(t.ZQ_DBLKREAL_SET1.v().Text(), "1\"2\"3\"");
  EXPECT_EQ(t.ZQ_DRINT_SET1.v().SetSize(), 0);
  // Every value is given: data for the routine that no equation determines.
  for (int i : {1, 2, 3}) EXPECT_EQ(t.DBLKREAL(i).Spec(), ZQ_Fixed) << i;
  for (int i : {1, 2}) {
    EXPECT_EQ(t.DBLKINT(i).Spec(), ZQ_Fixed) << i;
    EXPECT_EQ(t.DRREAL(i).Spec(), ZQ_Fixed) << i;
  }
  ASSERT_TRUE(b.prepare()) << b.error;
  EXPECT_EQ(b.prep.nonZeros, 2 * (1 + 11 + 2 + 4 + 3 + 2 + 0 + 2) + 2 * 6);
}

TEST(TubrexUserReaction, IdentityAndExports) {
  ZQ_TUBREX_USERREACTION t;
  EXPECT_STREQ(t.ZQ_DefaultDESCRIPTION(), "Model TUBREX_USERREACTION\t2006.5");
  EXPECT_TRUE(t.ContainerDerivesFrom("MODEL TUBREX_USERREACTION\t2006.5"));
  EXPECT_FALSE(t.ContainerDerivesFrom("Model USERREACTION\t2006.5"));
  EXPECT_EQ(*TUBREX_USERREACTIONPropertyInfo(), 0);
  EXPECT_EQ(_CompatibilityTUBREX_USERREACTION, 5);
  EXPECT_EQ(_JacDataTUBREX_USERREACTION, 22);
}

// A zero diameter, which the equations divide by, is refused before the
// solve by its path rather than met as values that are not finite.
TEST(TubrexUserReactionBadInput, AZeroDiameterIsReportedByTheSolve) {
  zek::Flowsheet fs;
  fs.ComponentList("Default").SetComponents("A\"");
  fs.AddModel("TUBREX_USERREACTION", "M");
  ASSERT_TRUE(fs.Build().ok);
  ASSERT_NO_FATAL_FAILURE(FixRoutineState(fs));
  ASSERT_TRUE(fs.SetValue("M.DIAM", KRValue(0.0)));
  zek::SolveResult r = zek::SolveSteadyState(fs);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.newton.iterations, 0);
  EXPECT_NE(r.message.find("M.DIAM = 0: must be above 0"), std::string::npos) << r.message;
}

TEST(TubrexUserReactionBadInput, ARefusingRoutineFailsTheEvaluation) {
  user_kinetics_test::ExpectRefusedRoutineFails<ZQ_TUBREX_USERREACTION>(
      MakeConfig("T-Spec", 1, 0));
}

// The assignments in order with their sequence numbers; the block values
// are given (specification 4) like the reactions' (see the model's header).
TEST(TubrexUserReaction, AssignmentsInSequence) {
  zek::Flowsheet fs;
  fs.ComponentList("Default").SetComponents("A\"");
  ZQ_TUBREX_USERREACTION& t = Of(*fs.AddModel("TUBREX_USERREACTION", "M"));
  ASSERT_TRUE(fs.SetValue("M.NR", KRValue(1)));
  ASSERT_TRUE(fs.SetValue("M.NBINT", KRValue(1)));
  ASSERT_TRUE(fs.SetValue("M.NINT", KRValue(1)));
  ASSERT_TRUE(fs.SetValue("M.CTYPE", KRValue("Counter-Cool")));
  ASSERT_TRUE(fs.Build().ok);
  const std::vector<std::string> expected = {
      R"(Assign(PI, 3.1415929999999999, 0, 3, 1))",
      R"(Assign(UCF1, 3600, 0, 3, 2))",
      R"(InitialiseInternalIndexSet(M.ZQ_DBLKREAL_SET1, , 0, 3, 3, 0))",
      R"(InitialiseInternalIndexSet(M.ZQ_DBLKINT_SET1, 1", 0, 3, 4, 0))",
      R"(InitialiseInternalIndexSet(M.ZQ_DRINT_SET1, 1", 0, 3, 5, 0))",
      R"(InitialiseInternalIndexSet(M.ZQ_DRREAL_SET1, , 0, 3, 6, 0))",
      R"(Assign(M.UOM, 1, 0, 3, 7))",
      R"(Assign(M.REACTIONS, 1", 0, 3, 8))",
      R"(Assign(M.DBLKINT(1).SPEC, spec 4, 0, 3, 10))",
      R"(Assign(M.DRINT(1).SPEC, spec 4, 0, 3, 11))",
      R"(Assign(M.COEF("A",1).SPEC, spec 4, 0, 3, 13))",
      R"(Assign(M.COEF("A",1), 0, 0, 3, 14))",
      R"(Assign(M.NCTYPE, 4, 0, 3, 18))",
      R"(InitialiseInternalIndexSet(M.ZQ_DBLKREAL_SET1, , 0, 3, 3, 1))",
      R"(InitialiseInternalIndexSet(M.ZQ_DBLKINT_SET1, 1", 0, 3, 4, 1))",
      R"(InitialiseInternalIndexSet(M.ZQ_DRINT_SET1, 1", 0, 3, 5, 1))",
      R"(InitialiseInternalIndexSet(M.ZQ_DRREAL_SET1, , 0, 3, 6, 1))",
  };
  EXPECT_EQ(user_kinetics_test::AssignmentCalls(t), expected);
}

// A tube solved with block values given: the system stays square.
TEST(TubrexUserReaction, BlockValuesLeaveTheSystemSquare) {
  zek::Flowsheet fs;
  fs.ComponentList("Default").SetComponents("A\"");
  fs.AddModel("TUBREX_USERREACTION", "M");
  ASSERT_TRUE(fs.SetValue("M.NBINT", KRValue(2)));
  ASSERT_TRUE(fs.SetValue("M.NBREL", KRValue(2)));
  ASSERT_TRUE(fs.Build().ok);
  ASSERT_NO_FATAL_FAILURE(FixRoutineState(fs));
  zek::SolveResult r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.unknowns, 2);
}

}  // namespace
