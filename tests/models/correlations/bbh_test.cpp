// The Beggs-Brill holdup model: conformance on both sides of its condition
// and for both signs of the inclination, the names and trees the host
// receives, entries at the rule's edges, and holdup and flow pattern solved
// at known states against the correlation computed step by step.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "boundary/exports.h"
#include "boundary/options_proxy.h"
#include "models/correlations/bbh.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"

extern "C" {
// Declared by hand with C linkage: the linker matches these by plain name and does not compare
// types, so each type here has to agree with its definition.
extern int _CompatibilityBBH;
extern int _JacDataBBH;
int* BBHPropertyInfo();
}

namespace {

using model_sheet::Values;

// A point away from every kink (abs, max, min), with the steps between
// their limits.
Values Point(double lamda) {
  // The values are not a solution: VMIX 10 and DIAM 0.33 would give a Froude number near 9.4,
  // while NFR is 20, so residuals are non-zero here. The blend behind HL is 0.3 * 0.5 + 0.7 * 0.6
  // = 0.57, well under its cap of 1.
  return {{"LAMDA", lamda},      {"DIAMSI", 0.1},     {"VELSI", 3.0},       {"RHOLSI", 800.0},
          {"SIGMASI", 0.02},     {"HL", 0.5},         {"DIAM", 0.33},       {"VMIX", 10.0},
          {"DENL", 50.0},        {"SIG", 0.044},      {"VSL", 5.0},         {"NFR", 20.0},
          {"NLV", 8.0},          {"LINE1", 2.3},      {"LINE2", -1.3},      {"LINE3", 0.01},
          {"LINE4", 1.4},        {"AX", 0.6},         {"PSI", 1.1},         {"HL1", 0.4},
          {"HL2", 0.5},          {"HL3", 0.6},        {"HL4", 0.45},        {"NFR_LINE1_AV", 0.3},
          {"NFR_LINE2_AV", 0.8}, {"NFR_LINE3_AV", 0.6}, {"NFR_BORDER_AV", 0.4}, {"LAMDA_AV", 0.7},
          {"HLA", 0.5},          {"HLB", 0.6},        {"NFR_BW", 15.0},     {"LAMDA_BW", 0.5}};
}

}  // namespace

// LAMDA picks the branch of the 0.4 condition and the sign of THETA picks the inclination block,
// so the cases between them reach both sides of each choice. A THETA of exactly 0 takes the block
// that uphill uses.
#define BBH_CASE(NAME, LAMDA, THETA)                                                       \
  VR_CONFORMANCE(BBH_##NAME, {.type = "BBH",                                               \
                              .options = {{"THETA", KRValue(THETA)}},                      \
                              .values = Point(LAMDA)})
BBH_CASE(above_04_uphill, 0.6, 0.1);
BBH_CASE(above_04_downhill, 0.6, -0.1);
BBH_CASE(below_04_uphill, 0.2, 0.1);
BBH_CASE(below_04_downhill, 0.2, -0.1);
BBH_CASE(below_04_horizontal, 0.05, 0.0);
#undef BBH_CASE

namespace {

// A top-level holdup model: its two step widths are parameters the
// flowsheet makes for it.
struct Holdup : model_sheet::Standalone<ZQ_BBH> {
  // The name "B" becomes the prefix of the model's paths, as in "B.HL1". With no values given, the
  // variables keep the model's defaults.
  explicit Holdup(double theta, const Values& values = {})
      : Standalone("BBH", "B", {{"THETA", KRValue(theta)}}, values) {}
  // Needs a successful prepare() first, because prepared.nonZeros sizes the buffer. The vector
  // returned is one longer than the entries, and its last element is the -99 filler.
  std::vector<double> jacobian() {
    std::vector<double> jac(static_cast<size_t>(prepared.nonZeros) + 1, -99.0);
    EXPECT_EQ(model->Jacobian(jac.data(), 0, 0), prepared.nonZeros);
    return jac;
  }
  // The entries of equation `name`, in registered order.
  std::vector<double> entries(const std::string& name) {
    // The Jacobian is evaluated afresh on each call, so a value set between two calls shows up in
    // the second. A name that is not registered gives an empty vector, so a caller that indexes
    // the result must spell the name exactly.
    std::vector<double> jac = jacobian();
    for (const auto& e : model->EquationRecord().equations)
      if (e.name == name)
        return std::vector<double>(jac.begin() + e.firstNonZero,
                                   jac.begin() + e.firstNonZero + e.nonZeroCount);
    return {};
  }
};

TEST(BbhStructure, IdentityMembersAndAssignments) {
  Holdup h(0.0);
  ASSERT_TRUE(h.ok && h.built.ok) << h.built.error;
  ZQ_BBH& m = *h.model;
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model BBH\t2006.5");
  // The comparison ignores case but needs the version after the tab: the bare model name on the
  // next line does not match.
  EXPECT_TRUE(m.ContainerDerivesFrom("model bbh\t2006.5"));
  EXPECT_FALSE(m.ContainerDerivesFrom("Model BBH"));
  EXPECT_EQ(_CompatibilityBBH, 5);
  EXPECT_EQ(_JacDataBBH, 22);
  EXPECT_EQ(*BBHPropertyInfo(), 0);

  std::vector<std::string> names;
  // ComponentList is left out, so the count of 50 and the positions below refer to the model's own
  // variables and parameters in the order they are listed.
  for (ZQ_Type* p : m.Properties())
    if (p->Name() != "ComponentList") names.push_back(p->Name());
  ASSERT_EQ(names.size(), 50u);
  EXPECT_EQ(names.front(), "LAMDA_BW");
  EXPECT_EQ(names[10], "LAMDA");
  EXPECT_EQ(names[36], "PI");
  EXPECT_EQ(names.back(), "HLB");

  EXPECT_EQ(m.ZLCONV.v(), 0.3048);
  EXPECT_EQ(m.RCONV.v(), 0.062428);
  EXPECT_EQ(m.VCONV.v(), 1488.2);
  EXPECT_EQ(m.SCONV.v(), 2.204634);
  EXPECT_EQ(m.PCONST_GSUBC.v(), 32.174);
  EXPECT_EQ(m.EPS.v(), 0.00001);
  // The model carries ten digits of pi, so this exact comparison fails if the constant is replaced
  // by the full double value.
  EXPECT_EQ(m.PI.v(), 3.141592653);
  EXPECT_EQ(m.VMIX.m_lower, 0.00001);
  EXPECT_EQ(m.VSL.m_lower, 1e-10);
  EXPECT_EQ(m.NFR.m_lower, 1e-12);
  EXPECT_EQ(m.LINE1.m_lower, 0.9);
  EXPECT_EQ(m.LINE1.m_upper, 3.0);
  EXPECT_EQ(m.LINE2.m_lower, -3.5);
  EXPECT_EQ(m.LINE4.m_upper, 35.0);
  EXPECT_EQ(m.HL1.m_lower, -1000.0);
  EXPECT_EQ(m.NFR_MIN_AV.m_upper, 100.0);
  EXPECT_EQ(m.HLB.m_upper, 1000.0);
  // No specification is assigned: every input is the holder's to fix.
  EXPECT_EQ(m.LAMDA.m_spec, ZQ_Free);
  EXPECT_EQ(m.HL.m_spec, ZQ_Free);
}

TEST(BbhStructure, InclinationTermFollowsTheta) {
  EXPECT_EQ(Holdup(0.0).model->SINPHI.v(), 0.0);
  // 50 degrees: 1.8 θ = π/2.
  EXPECT_EQ(Holdup(3.141592653589793 / 3.6).model->SINPHI.v(), 1.0 - 0.3333333333333333);
  // With s = sin(1.8 θ) the term is s - s³/3. For θ = 0.3, s is about 0.5141 and the term about
  // 0.4688. It is odd in θ, so the downhill value must be the exact negative.
  const double up = Holdup(0.3).model->SINPHI.v(), down = Holdup(-0.3).model->SINPHI.v();
  EXPECT_GT(up, 0.0);
  EXPECT_EQ(down, -up);
  const double s = std::sin(0.3 * 1.8);
  EXPECT_DOUBLE_EQ(up, s - s * s * s / 3.0);
}

TEST(BbhStructure, CountsFollowTheSignOfTheta) {
  struct Case {
    // The variants share 21 rows. Downhill adds four, one for PSI and three for holdups, giving
    // 25; otherwise three holdup rows that carry their own factors make 24. The names differ as
    // well: ZQ_Eqn23 to 26 against ZQ_Eqn27 to 29.
    double theta;
    int rows, nonZeros;
    const char* last;
  };
  for (const Case& c : {Case{-0.2, 25, 116, "ZQ_Eqn26"}, Case{0.0, 24, 117, "ZQ_Eqn29"},
                        Case{0.2, 24, 117, "ZQ_Eqn29"}}) {
    Holdup h(c.theta, Point(0.2));
    ASSERT_TRUE(h.prepare()) << h.error;
    EXPECT_EQ(h.prepared.setupEquations, c.rows) << c.theta;
    EXPECT_EQ(h.prepared.equations, c.rows) << c.theta;
    EXPECT_EQ(h.prepared.nonZeros, c.nonZeros) << c.theta;
    EXPECT_EQ(h.model->m_nzCount, c.nonZeros);
    const auto& eqs = h.model->EquationRecord().equations;
    std::vector<std::string> names;
    for (const auto& e : eqs) names.push_back(e.name);
    // ZQ_Eqn1 to ZQ_Eqn22, both branches of block 14 included, then block
    // 22's set; every block in its own group, both branches in one.
    ASSERT_EQ(names.size(), static_cast<size_t>(c.rows + 1));
    // The two branches of the condition are separate records that fill one row, hence one more
    // name than rows: 22 + 4 = 26 names for 25 rows, or 22 + 3 = 25 for 24.
    for (int k = 0; k < 22; ++k) EXPECT_EQ(names[k], "ZQ_Eqn" + std::to_string(k + 1));
    EXPECT_EQ(names.back(), c.last);
    EXPECT_EQ(eqs[13].group, eqs[14].group);
    // Group offsets start at 1. ZQ_Eqn13 has 13 and ZQ_Eqn16 has 15, which leaves 14 for the pair
    // ZQ_Eqn14 and ZQ_Eqn15, so from there on the offset is one less than the equation's number.
    EXPECT_EQ(eqs[12].group - h.model->m_firstGroup, 13);
    EXPECT_EQ(eqs[15].group - h.model->m_firstGroup, 15);
    EXPECT_EQ(eqs.back().group - h.model->m_firstGroup, 22);
  }
}

TEST(BbhStructure, CopyTakesMembersAndCounts) {
  Holdup h(-0.2, Point(0.2));
  ASSERT_TRUE(h.prepare()) << h.error;
  ZQ_BBH copy(true);
  // The copy is not prepared itself, so its group, row and entry counts can only come from the
  // assignment, as can the THETA that makes Downhill() true.
  copy = *h.model;
  EXPECT_EQ(copy.m_firstGroup, h.model->m_firstGroup);
  EXPECT_EQ(copy.m_eqnCount, 25);
  EXPECT_EQ(copy.m_nzCount, 116);
  EXPECT_EQ(copy.LAMDA.v(), 0.2);
  EXPECT_EQ(copy.SINPHI.v(), h.model->SINPHI.v());
  EXPECT_EQ(copy.Downhill(), true);
}

// --- what the host receives ------------------------------------------------------------------

using model_sheet::section;

// Gives only the start of the logged line; the lambda `at` in the test below adds the row number
// and the closing bracket.
std::string real(double x) { return "AddTerm(" + KRValue(x).Text() + ", "; }

TEST(BbhHost, NamesConditionAndTrees) {
  Holdup h(-0.1, Point(0.2));
  std::vector<std::string> log = h.patternLog();
  auto at = [](std::string s, int e) { return s + std::to_string(e) + ")"; };

  // Trees arrive operator first, then the operands from left to right. This one reads AX -
  // |10^LINE3 - NFR| / (|10^LINE3 - 10^LINE2| + EPS). Rows count from 0, so ZQ_Eqn12 is on row 11.
  EXPECT_EQ(section(log, "ZQ_Eqn12"),
            (std::vector<std::string>{
                "AddEquation(\"ZQ_Eqn12\", 11", "AddOp(20, 11)", "AddTerm(B.AX, 11)",
                "AddOp(22, 11)", "AddOp(39, 11)", "AddOp(20, 11)", "AddOp(24, 11)",
                "AddTerm(int 10, 11)", "AddTerm(B.LINE3, 11)", "AddTerm(B.NFR, 11)",
                "AddOp(19, 11)", "AddOp(39, 11)", "AddOp(20, 11)", "AddOp(24, 11)",
                "AddTerm(int 10, 11)", "AddTerm(B.LINE3, 11)", "AddOp(24, 11)",
                "AddTerm(int 10, 11)", "AddTerm(B.LINE2, 11)", "AddTerm(B.EPS, 11)"}));

  // Block 14: both branches on one row, the condition sent after the first.
  std::vector<std::string> step = {
      "AddOp(20, 13)", "AddTerm(B.NFR_BORDER_AV, 13)", "AddOp(21, 13)", at(real(0.5), 13),
      "AddOp(19, 13)", "AddTerm(int 1, 13)", "AddOp(34, 13)", "AddOp(22, 13)", "AddOp(20, 13)",
      "AddTerm(B.NFR, 13)", "AddOp(24, 13)", "AddTerm(int 10, 13)"};
  std::vector<std::string> first = {"AddEquation(\"ZQ_Eqn14\", 13"};
  // Both branches begin with the same terms and differ in the border line, LINE4 here and LINE1 in
  // the second. Only the first carries the test LAMDA > 0.4, so the second is what holds when that
  // test fails.
  first.insert(first.end(), step.begin(), step.end());
  first.insert(first.end(), {"AddTerm(B.LINE4, 13)", "AddTerm(B.NFR_BW, 13)", "AddConditional()",
                             "AddCondExpress(13, \"ZQ_If1\", 1)", "AddOp(9, 13)",
                             "AddTerm(B.LAMDA, 13)", at(real(0.4), 13), "EndCondExpress(13)"});
  std::vector<std::string> second = {"AddEquation(\"ZQ_Eqn15\", 13"};
  second.insert(second.end(), step.begin(), step.end());
  second.insert(second.end(), {"AddTerm(B.LINE1, 13)", "AddTerm(B.NFR_BW, 13)", "AddConditional()"});
  EXPECT_EQ(section(log, "ZQ_Eqn14"), first);
  EXPECT_EQ(section(log, "ZQ_Eqn15"), second);

  // This is row 17, not 18: the shared row of the pair before it puts the row two below the
  // equation's number. The step's centre of 0.01 is sent as an added -0.01 rather than as a
  // subtraction.
  EXPECT_EQ(section(log, "ZQ_Eqn19"),
            (std::vector<std::string>{
                "AddEquation(\"ZQ_Eqn19\", 17", "AddOp(20, 17)", "AddTerm(B.LAMDA_AV, 17)",
                "AddOp(21, 17)", at(real(0.5), 17), "AddOp(19, 17)", "AddTerm(int 1, 17)",
                "AddOp(34, 17)", "AddOp(22, 17)", "AddOp(19, 17)", at(real(-0.01), 17),
                "AddTerm(B.LAMDA, 17)", "AddTerm(B.LAMDA_BW, 17)"}));

  // Reads HL - min(1, (1 - LAMDA_AV) HLA + LAMDA_AV HLB); the cap keeps the holdup from exceeding
  // a full pipe.
  EXPECT_EQ(section(log, "ZQ_Eqn22"),
            (std::vector<std::string>{
                "AddEquation(\"ZQ_Eqn22\", 20", "AddOp(20, 20)", "AddTerm(B.HL, 20)",
                "AddOp(99, 20)", "AddTerm(int 1, 20)", "AddOp(19, 20)", "AddOp(21, 20)",
                "AddOp(20, 20)", "AddTerm(int 1, 20)", "AddTerm(B.LAMDA_AV, 20)",
                "AddTerm(B.HLA, 20)", "AddOp(21, 20)", "AddTerm(B.LAMDA_AV, 20)",
                "AddTerm(B.HLB, 20)"}));

  // Downhill: PSI from the logarithms, ln 4.7 as a logarithm of a constant.
  EXPECT_EQ(section(log, "ZQ_Eqn23"),
            (std::vector<std::string>{
                "AddEquation(\"ZQ_Eqn23\", 21", "AddOp(20, 21)", "AddTerm(B.PSI, 21)",
                "AddOp(19, 21)", at(real(1.0), 21), "AddOp(21, 21)", "AddOp(21, 21)",
                "AddTerm(B.SINPHI, 21)", "AddOp(20, 21)", at(real(1.0), 21), "AddTerm(B.LAMDA, 21)",
                "AddOp(20, 21)", "AddOp(20, 21)", "AddOp(19, 21)", "AddOp(37, 21)", at(real(4.7), 21),
                "AddOp(21, 21)", at(real(0.1244), 21), "AddOp(37, 21)", "AddTerm(B.NLV, 21)",
                "AddOp(21, 21)", at(real(0.3692), 21), "AddOp(37, 21)", "AddOp(19, 21)",
                at(real(1e-10), 21), "AddTerm(B.LAMDA, 21)", "AddOp(21, 21)", at(real(0.5056), 21),
                "AddOp(37, 21)", "AddTerm(B.NFR, 21)"}));
  // Reads HL1 - 0.98 PSI LAMDA (LAMDA + EPS)^-0.5154 / NFR^0.0868. LAMDA stands outside the power
  // as well as inside it, so the holdup goes to 0 with LAMDA while the power's base stays above 0.
  EXPECT_EQ(section(log, "ZQ_Eqn24"),
            (std::vector<std::string>{
                "AddEquation(\"ZQ_Eqn24\", 22", "AddOp(20, 22)", "AddTerm(B.HL1, 22)",
                "AddOp(22, 22)", "AddOp(21, 22)", at(real(0.98), 22), "AddOp(21, 22)",
                "AddOp(21, 22)", "AddTerm(B.PSI, 22)", "AddTerm(B.LAMDA, 22)", "AddOp(24, 22)",
                "AddOp(19, 22)", "AddTerm(B.LAMDA, 22)", "AddTerm(B.EPS, 22)", at(real(-0.5154), 22),
                "AddOp(24, 22)", "AddTerm(B.NFR, 22)", at(real(0.0868), 22)}));
  EXPECT_EQ(h.model->m_nzCount, 116);
}

TEST(BbhHost, UphillHoldupsCarryTheirFactors) {
  Holdup h(0.1, Point(0.2));
  ASSERT_TRUE(h.prepare()) << h.error;
  const auto& rec = h.model->EquationRecord();
  const auto& e = rec.equations.back();
  ASSERT_EQ(e.name, "ZQ_Eqn29");
  std::vector<std::string> row;
  // A variable has one entry for each place where it occurs, not one in total: LAMDA appears four
  // times and NFR twice among the ten. The full derivative by LAMDA is the sum of its four
  // entries.
  for (int k = 0; k < e.nonZeroCount; ++k)
    row.push_back(rec.nonZeros[e.firstNonZero + k].var->PathName());
  EXPECT_EQ(row, (std::vector<std::string>{"B.HL1", "B.SINPHI", "B.LAMDA", "B.NLV", "B.LAMDA",
                                           "B.NFR", "B.LAMDA", "B.LAMDA", "B.EPS", "B.NFR"}));
}

// --- entries at the rules' edges -----------------------------------------------------------

class BbhEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    DLLInitializationData record{1, &sink, nullptr, nullptr};
    ASSERT_EQ(VRInitialize(&record), 1);
  }
  // The log belongs to the fixture and is destroyed with it, so the registration made in SetUp has
  // to be undone before the next test runs.
  void TearDown() override { vandor::resetInitialisationState(); }
  model_sheet::MessageLog sink;
};

TEST_F(BbhEntries, ConversionsAndGroups) {
  Holdup h(0.1, Point(0.2));
  ASSERT_TRUE(h.prepare()) << h.error;
  const double zl = 0.3048, g = 32.174;
  // The conversion factor is a variable to the Jacobian too. For DIAM - DIAMSI / ZLCONV the third
  // entry is DIAMSI / ZLCONV², here 0.1 / 0.3048².
  EXPECT_EQ(h.entries("ZQ_Eqn1"), (std::vector<double>{1.0, -1.0 / zl, 0.1 / (zl * zl)}));
  // A still mixture: abs takes the slope +1 at 0.
  h.set("VELSI", 0.0);
  std::vector<double> e2 = h.entries("ZQ_Eqn2");
  EXPECT_DOUBLE_EQ(e2[1], -1.0 / zl);
  EXPECT_DOUBLE_EQ(e2[2], 0.00001 / (zl * zl));
  h.set("VELSI", -3.0);
  EXPECT_DOUBLE_EQ(h.entries("ZQ_Eqn2")[1], 1.0 / zl);
  // The surface tension at its floor: the variable's side of the maximum.
  h.set("SIGMASI", 0.00001);
  std::vector<double> e4 = h.entries("ZQ_Eqn4");
  EXPECT_EQ(e4[1], -2.204634);
  EXPECT_EQ(e4[2], -0.00001);
  h.set("SIGMASI", 0.000001);
  // Below the floor the maximum returns the constant, so SIGMASI no longer affects SIG and its
  // entry is 0.
  EXPECT_EQ(h.entries("ZQ_Eqn4")[1], 0.0);
  // Equation 6: 1; -2 VMIX/(g DIAM); q DIAM; q g.
  const double q = 100.0 / ((g * 0.33) * (g * 0.33));
  std::vector<double> e6 = h.entries("ZQ_Eqn6");
  EXPECT_DOUBLE_EQ(e6[1], -2 * 10.0 / (g * 0.33));
  EXPECT_DOUBLE_EQ(e6[2], q * 0.33);
  EXPECT_DOUBLE_EQ(e6[3], q * g);
  // Equation 12 with 10^LINE3 on NFR: f = -1/D.
  h.set("LINE3", 1.0);
  h.set("NFR", 10.0);
  // LINE3 = 1 makes 10^LINE3 equal to NFR = 10, so the numerator's absolute value sits exactly on
  // its kink and takes the slope +1. D is 10 - 0.0501 + 0.00001, about 9.95, which makes the
  // expected entry about 0.1005.
  const double d = std::fabs(10.0 - std::pow(10.0, -1.3)) + 0.00001;
  EXPECT_DOUBLE_EQ(h.entries("ZQ_Eqn12")[2], 1.0 / d);  // -f for NFR
  // A blend of exactly 1: the minimum passes the derivative to the blend.
  h.set("LAMDA_AV", 1.0);
  h.set("HLB", 1.0);
  // The blend is 0 * 0.5 + 1 * 1 = 1, a tie with the cap. LAMDA_AV has two entries, the second and
  // the fourth, one for each place where it occurs in the blend.
  std::vector<double> e22 = h.entries("ZQ_Eqn22");
  // 1; -m HLA; m (1 - LAMDA_AV); m HLB; m LAMDA_AV with m = -1.
  EXPECT_EQ(e22, (std::vector<double>{1.0, 0.5, 0.0, -1.0, -1.0}));
  EXPECT_TRUE(sink.texts.empty());
}

TEST_F(BbhEntries, ZeroBaseOfAPowerWritesItsMessage) {
  // LAMDA + EPS = 0: each of the three holdup powers of λ meets a zero
  // base with a non-zero seed.
  for (double theta : {-0.1, 0.1}) {
    // Both inclinations share one log, so it is emptied first; otherwise the second pass would
    // count the first pass's three messages as well.
    sink.texts.clear();
    sink.statuses.clear();
    Holdup h(theta, Point(0.2));
    h.set("LAMDA", -0.00001);
    ASSERT_TRUE(h.prepare()) << h.error;
    std::vector<double> jac = h.jacobian();
    EXPECT_EQ(sink.texts,
              std::vector<std::string>(
                  3, "Calculating analytic derivative: left of 'raise to power of' must not be zero"))
        << theta;
    EXPECT_EQ(sink.statuses, std::vector<int>(3, 0));
    // The X entries (both places) are 0 there.
    const auto& eqs = h.model->EquationRecord().equations;
    const auto& last = eqs.back();
    // The last three entries of the equation belong to LAMDA, EPS and NFR, and the first two of
    // them form the base of the power. Uphill there are ten entries, so x is the eighth and x + 1
    // the ninth.
    const int x = last.firstNonZero + last.nonZeroCount - 3;
    EXPECT_EQ(jac[x], 0.0) << theta;
    EXPECT_EQ(jac[x + 1], 0.0) << theta;
  }
  // NFR = 0: the power NFR^c is 0, so no message and Y = 0.
  sink.texts.clear();
  Holdup h(0.1, Point(0.2));
  h.set("NFR", 0.0);
  ASSERT_TRUE(h.prepare()) << h.error;
  std::vector<double> e27 = h.entries("ZQ_Eqn27");
  EXPECT_EQ(e27.back(), 0.0);
  EXPECT_TRUE(sink.texts.empty());
}

// --- created, assigned and solved ---------------------------------------------------------------

// The correlation step by step.
struct Expected {
  // l1 to l4 are base-10 logarithms, as LINE1 to LINE4 are. s1 to s3 are the Froude steps at the
  // first three lines, border is the step at the line the 0.4 rule selects, and slam is the step
  // in LAMDA. psi stays 0 unless the pipe runs downhill.
  double diam, vmix, denl, sig, vsl, nfr, nlv, l1, l2, l3, l4, ax;
  double hl1, hl2, hl3, hl4, s1, s2, s3, border, slam, hla, hlb, hl, psi;
};
Expected Correlation(double lamda, double diamsi, double velsi, double rholsi, double sigmasi,
                     double theta, double nfrBw, double lamdaBw) {
  // No iteration is needed: each quantity depends only on the inputs and on quantities computed
  // above it, so the statements must stay in this order.
  Expected r{};
  const double eps = 0.00001, g = 32.174;
  r.diam = diamsi / 0.3048;
  // The added 0.00001 keeps the velocity above 0 for a still mixture, so the Froude number is
  // positive and its logarithm below stays finite.
  r.vmix = (std::fabs(velsi) + 0.00001) / 0.3048;
  r.denl = rholsi * 0.062428;
  r.sig = std::max(0.00001, sigmasi) * 2.204634;
  r.vsl = r.vmix * (lamda + eps);
  r.nfr = r.vmix * r.vmix / (g * r.diam);
  r.nlv = r.vsl * std::pow(r.denl / (g * r.sig), 0.25);
  const double l = lamda + eps;
  // For λ = 0.2, 316 * 0.2^0.302 is about 194.4, which gives a logarithm of about 2.289. The small
  // eps keeps the powers with negative exponents finite at λ = 0.
  r.l1 = std::log10(316.0 * std::pow(l, 0.302));
  r.l2 = std::log10(0.0009252 * std::pow(l, -2.4684));
  r.l3 = std::log10(0.1 * std::pow(l, -1.4516));
  r.l4 = std::log10(0.5 * std::pow(l, -6.738));
  const double L1 = std::pow(10.0, r.l1), L2 = std::pow(10.0, r.l2), L3 = std::pow(10.0, r.l3),
               L4 = std::pow(10.0, r.l4);
  // The weight of the segregated holdup in the transition zone: about 1 at L2, falling to 0 at L3.
  // With λ = 0.2 and a Froude number of 0.255 it is (1.034 - 0.255) / (1.034 - 0.049), about 0.79.
  r.ax = std::fabs(L3 - r.nfr) / (std::fabs(L3 - L2) + eps);
  // A smooth switch: 0.5 at x0, about 0.88 one width above it, and practically 0 or 1 many widths
  // away. The width must not be 0.
  auto step = [](double x, double x0, double w) { return 0.5 * (1.0 + std::tanh((x - x0) / w)); };
  r.s1 = step(r.nfr, L1, nfrBw);
  r.s2 = step(r.nfr, L2, nfrBw);
  r.s3 = step(r.nfr, L3, nfrBw);
  // The test is strict, so exactly 0.4 uses L1. The choice can decide the pattern: at λ = 0.6 a
  // Froude number near 100 is above L4 (15.6) but below L1 (271), so it counts as distributed only
  // because L4 is the border.
  r.border = step(r.nfr, lamda > 0.4 ? L4 : L1, nfrBw);
  r.slam = step(lamda, 0.01, lamdaBw);
  const double s = std::sin(1.8 * theta), sinphi = s - s * s * s / 3.0;
  // Horizontal holdups a λ^(1+e) / NFR^c, then the inclination factor.
  auto horizontal = [&](double a, double e, double c) {
    // The exponent e is one less than the exponent on λ, because one factor λ is kept outside
    // without eps: λ^0.4846 becomes λ * (λ + eps)^-0.5154. At λ = 0 the result is therefore
    // exactly 0.
    return a * lamda * std::pow(l, e) / std::pow(r.nfr, c);
  };
  // The correction vanishes for a horizontal pipe and for λ = 1. At θ = 0 both factors in the
  // second branch below are therefore 1, and that branch also serves the horizontal case.
  const double tilt = sinphi * (1.0 - lamda);
  if (theta < 0.0) {
    r.psi = 1.0 + tilt * (std::log(4.7) + 0.1244 * std::log(r.nlv) -
                          0.3692 * std::log(lamda + 1e-10) - 0.5056 * std::log(r.nfr));
    r.hl1 = r.psi * horizontal(0.98, -0.5154, 0.0868);
    r.hl3 = r.psi * horizontal(1.065, -0.4176, 0.0609);
    r.hl2 = r.psi * horizontal(0.845, -0.4649, 0.0173);
  } else {
    // Uphill, the segregated and intermittent holdups each have their own factor and the
    // distributed one has none, while downhill one psi multiplies all three. The logarithms add
    // 1e-10 to λ instead of eps, so the two offsets must not be merged.
    const double k1 = 1.0 + tilt * (std::log(0.011) + 3.539 * std::log(r.nlv) -
                                    3.768 * std::log(lamda + 1e-10) - 1.614 * std::log(r.nfr));
    const double k2 = 1.0 + tilt * (std::log(2.96) - 0.4473 * std::log(r.nlv) +
                                    0.305 * std::log(lamda + 1e-10) + 0.0978 * std::log(r.nfr));
    r.hl1 = k1 * horizontal(0.98, -0.5154, 0.0868);
    r.hl2 = k2 * horizontal(0.845, -0.4649, 0.0173);
    r.hl3 = horizontal(1.065, -0.4176, 0.0609);
  }
  r.hl4 = r.ax * r.hl1 + (1.0 - r.ax) * r.hl2;
  r.hla = (1.0 - r.s1) * r.hl1 + r.s1 * r.hl3;
  // The four weights add up to 1 whatever the steps are, because the inner terms cancel. Between
  // L2 and L3 the steps are s2 = 1, s3 = 0 and border = 0, which leaves the transition holdup hl4
  // alone.
  r.hlb = (1.0 - r.s2) * r.hl1 + (r.s2 - r.s3) * r.hl4 + (r.s3 - r.border) * r.hl2 +
          r.border * r.hl3;
  r.hl = std::min(1.0, (1.0 - r.slam) * r.hla + r.slam * r.hlb);
  return r;
}

struct State {
  const char* name;
  double lamda, diamsi, velsi, rholsi, sigmasi, theta, nfrBw, lamdaBw;
  // Must read "segregated", "intermittent" or "distributed" to select HL1, HL2 or HL3; the test
  // compares HL with HL4 for any other text.
  const char* pattern;  // the holdup HL takes
};

class BbhSolve : public ::testing::TestWithParam<State> {};

TEST_P(BbhSolve, HoldupAndPatternMatchTheCorrelation) {
  const State& st = GetParam();
  Holdup h(st.theta);
  ASSERT_TRUE(h.ok && h.built.ok) << h.built.error;
  for (const char* input : {"LAMDA", "DIAMSI", "VELSI", "RHOLSI", "SIGMASI"})
    ASSERT_TRUE(h.fs.SetSpec(std::string("B.") + input, ZQ_Fixed));
  for (const auto& [path, value] :
       Values{{"LAMDA", st.lamda}, {"DIAMSI", st.diamsi}, {"VELSI", st.velsi},
              {"RHOLSI", st.rholsi}, {"SIGMASI", st.sigmasi}, {"NFR_BW", st.nfrBw},
              {"LAMDA_BW", st.lamdaBw}})
    h.set(path, value);
  const Expected x = Correlation(st.lamda, st.diamsi, st.velsi, st.rholsi, st.sigmasi, st.theta,
                                 st.nfrBw, st.lamdaBw);
  // A holder's earlier state as the start: 10% off the answer, every step
  // undecided.
  for (const auto& [path, value] :
       Values{{"DIAM", x.diam}, {"VMIX", x.vmix}, {"DENL", x.denl}, {"SIG", x.sig},
              {"VSL", x.vsl}, {"NFR", x.nfr}, {"NLV", x.nlv}, {"LINE1", x.l1}, {"LINE2", x.l2},
              {"LINE3", x.l3}, {"LINE4", x.l4}, {"AX", x.ax}, {"HL1", x.hl1}, {"HL2", x.hl2},
              {"HL3", x.hl3}, {"HL4", x.hl4}, {"HLA", x.hla}, {"HLB", x.hlb}, {"HL", x.hl},
              {"PSI", x.psi}})
    h.set(path, value * 1.1);
  for (const char* step : {"NFR_LINE1_AV", "NFR_LINE2_AV", "NFR_LINE3_AV", "NFR_BORDER_AV", "LAMDA_AV"})
    h.set(step, 0.5);
  ASSERT_TRUE(h.ok);
  zek::SolveResult r = zek::SolveSteadyState(h.fs);
  ASSERT_TRUE(r.ok) << r.message;
  // PSI is an unknown, with its own row, only downhill. Equal counts of unknowns and equations
  // show that the five fixed inputs and the two step widths leave nothing else open.
  EXPECT_EQ(r.equations, st.theta < 0.0 ? 25 : 24);
  EXPECT_EQ(r.unknowns, r.equations);
  ZQ_BBH& m = *h.model;
  // The tolerance is absolute up to a magnitude of 1 and relative above it: 1e-8 for a value of
  // 0.05, but 2e-6 for a value of 200.
  auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-8 * std::max(1.0, std::fabs(b)); };
  const std::vector<std::pair<const char*, std::pair<double, double>>> checks = {
      {"DIAM", {m.DIAM.v(), x.diam}},   {"VMIX", {m.VMIX.v(), x.vmix}},
      {"DENL", {m.DENL.v(), x.denl}},   {"SIG", {m.SIG.v(), x.sig}},
      {"VSL", {m.VSL.v(), x.vsl}},      {"NFR", {m.NFR.v(), x.nfr}},
      {"NLV", {m.NLV.v(), x.nlv}},      {"LINE1", {m.LINE1.v(), x.l1}},
      {"LINE2", {m.LINE2.v(), x.l2}},   {"LINE3", {m.LINE3.v(), x.l3}},
      {"LINE4", {m.LINE4.v(), x.l4}},   {"AX", {m.AX.v(), x.ax}},
      {"HL1", {m.HL1.v(), x.hl1}},      {"HL2", {m.HL2.v(), x.hl2}},
      {"HL3", {m.HL3.v(), x.hl3}},      {"HL4", {m.HL4.v(), x.hl4}},
      {"NFR_LINE1_AV", {m.NFR_LINE1_AV.v(), x.s1}},
      {"NFR_LINE2_AV", {m.NFR_LINE2_AV.v(), x.s2}},
      {"NFR_LINE3_AV", {m.NFR_LINE3_AV.v(), x.s3}},
      {"NFR_BORDER_AV", {m.NFR_BORDER_AV.v(), x.border}},
      {"LAMDA_AV", {m.LAMDA_AV.v(), x.slam}},
      {"HLA", {m.HLA.v(), x.hla}},      {"HLB", {m.HLB.v(), x.hlb}},
      {"HL", {m.HL.v(), x.hl}}};
  for (const auto& [name, pair] : checks)
    EXPECT_TRUE(near(pair.first, pair.second))
        << st.name << " " << name << ": " << pair.first << " against " << pair.second;
  // Otherwise no equation determines PSI and the reference leaves it at 0, so there is nothing to
  // compare.
  if (st.theta < 0.0) {
    EXPECT_TRUE(near(m.PSI.v(), x.psi)) << m.PSI.v() << " " << x.psi;
  }

  // The flow pattern: the steps are settled and HL is that pattern's holdup.
  const std::string pattern = st.pattern;
  const double expected = pattern == "segregated"     ? m.HL1.v()
                          : pattern == "intermittent" ? m.HL2.v()
                          : pattern == "distributed"  ? m.HL3.v()
                                                      : m.HL4.v();
  EXPECT_NEAR(m.HL.v(), std::min(1.0, expected), 1e-6) << st.name;
}

// Diameter 0.1 m, water-like liquid.  Boundaries at λ = 0.2: L2 0.049,
// L3 1.03, L1 194; at λ = 0.6: L3 0.21, L4 15.6, L1 271.
const State kStates[] = {
    {"intermittent_uphill", 0.2, 0.1, 4.43, 998.0, 0.072, 0.05, 1.0, 0.005, "intermittent"},
    {"intermittent_downhill", 0.2, 0.1, -4.43, 998.0, 0.072, -0.05, 1.0, 0.005, "intermittent"},
    {"transition_horizontal", 0.2, 0.1, 0.5, 998.0, 0.072, 0.0, 0.01, 0.005, "transition"},
    {"distributed_downhill", 0.6, 0.1, 9.9, 850.0, 0.03, -0.1, 1.0, 0.005, "distributed"},
    {"segregated_low_fraction", 0.2, 0.2, 0.15, 998.0, 0.072, 0.1, 0.002, 0.005, "segregated"},
};
// The state's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Bbh, BbhSolve, ::testing::ValuesIn(kStates),
                         [](const ::testing::TestParamInfo<State>& info) { return info.param.name; });

// --- the condition, the sign after set-up, bad input -------------------------------------------

TEST(BbhCondition, ExactlyPointFourTakesTheLineOneBorder) {
  Holdup h(0.1, Point(0.4));
  ASSERT_TRUE(h.prepare()) << h.error;
  std::vector<double> res(25, -99.0);
  ASSERT_EQ(h.model->Residuals(res.data(), 0, 0), 24);
  // NFR_BORDER_AV 0.4 against the step at 10^LINE1 (2.3).
  EXPECT_DOUBLE_EQ(res[13], 0.4 - 0.5 * (1 + std::tanh((20.0 - std::pow(10.0, 2.3)) / 15.0)));
  // The next double above 0.4 is enough to change branch. The border moves from 10^2.3, about
  // 199.5, to 10^1.4, about 25.1, and the residual falls from about 0.4 to about 0.064.
  h.set("LAMDA", std::nextafter(0.4, 1.0));
  ASSERT_EQ(h.model->Residuals(res.data(), 0, 0), 24);
  EXPECT_DOUBLE_EQ(res[13], 0.4 - 0.5 * (1 + std::tanh((20.0 - std::pow(10.0, 1.4)) / 15.0)));
  // The two borders nearly agree there.
  const Expected x = Correlation(0.4, 0.1, 3.0, 800.0, 0.02, 0.1, 15.0, 0.5);
  EXPECT_NEAR(std::pow(10.0, x.l1), 239.61, 0.01);
  EXPECT_NEAR(std::pow(10.0, x.l4), 240.00, 0.01);
}

TEST(BbhCondition, BoundaryLinesAtTheEndsOfTheFraction) {
  Holdup h(0.0, Point(0.0));
  ASSERT_TRUE(h.fs.SetSpec("B.LAMDA", ZQ_Fixed));
  for (const char* input : {"DIAMSI", "VELSI", "RHOLSI", "SIGMASI"})
    ASSERT_TRUE(h.fs.SetSpec(std::string("B.") + input, ZQ_Fixed));
  struct Lines {
    double lamda, l1, l2, l3, l4;
  };
  // At λ = 0 only eps is left in the base, so each line is the logarithm of its coefficient minus
  // 5 times its exponent: LINE1 = 2.4997 - 5 * 0.302 = 0.9897, just inside its lower bound of 0.9.
  // LINE4 reaches 33.39 against an upper bound of 35.
  for (const Lines& c : {Lines{0.0, 0.989687083, 9.308236, 6.258, 33.388970},
                         Lines{1.0, 2.499688, -3.033775, -1.000006, -0.301059}}) {
    h.set("LAMDA", c.lamda);
    zek::SolveResult r = zek::SolveSteadyState(h.fs);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_NEAR(h.model->LINE1.v(), c.l1, 1e-6);
    EXPECT_NEAR(h.model->LINE2.v(), c.l2, 1e-6);
    EXPECT_NEAR(h.model->LINE3.v(), c.l3, 1e-6);
    EXPECT_NEAR(h.model->LINE4.v(), c.l4, 1e-6);
    if (c.lamda == 0.0) {
      // Each pattern's holdup has a plain factor LAMDA, so HL is 0 here however the steps blend
      // them.
      EXPECT_NEAR(h.model->HL.v(), 0.0, 1e-12);
    }
  }
}

TEST(BbhBadInput, ThetaChangingSignAfterSetUpKeepsTheRegisteredBlock) {
  Holdup h(0.1, Point(0.2));
  ASSERT_TRUE(h.prepare()) << h.error;
  ASSERT_EQ(h.prepared.equations, 24);
  // Downhill would write four rows and 116 entries into 24 rows and 117.
  h.model->THETA.SetValue(-0.1);
  // Both buffers are longer than the registered 24 rows and 117 entries, so a write past the end
  // would land on a -99 and be seen, not corrupt other memory.
  std::vector<double> res(26, -99.0), jac(119, -99.0);
  EXPECT_EQ(h.model->Residuals(res.data(), 0, 0), 24);
  EXPECT_EQ(res[24], -99.0);
  EXPECT_EQ(h.model->Jacobian(jac.data(), 0, 0), 117);
  EXPECT_EQ(jac[117], -99.0);
  // Preparing again registers the equations for the new sign, which is how a changed THETA takes
  // effect: 25 rows in place of 24.
  ASSERT_TRUE(h.prepare()) << h.error;
  EXPECT_EQ(h.prepared.equations, 25);
}

TEST(BbhBadInput, ZeroDiameterIsRefusedByName) {
  Holdup h(0.1);
  for (const char* input : {"LAMDA", "DIAMSI", "VELSI", "RHOLSI", "SIGMASI"})
    ASSERT_TRUE(h.fs.SetSpec(std::string("B.") + input, ZQ_Fixed));
  // The holder hands over a zero diameter: the Froude number divides by it.
  h.set("DIAMSI", 0.0);
  h.set("DIAM", 0.0);
  h.set("NFR_BW", 1.0);
  h.set("LAMDA_BW", 0.005);
  zek::SolveResult r = zek::SolveSteadyState(h.fs);
  EXPECT_FALSE(r.ok);
  // No iteration has run, so the zero is refused before the solver takes a step, and the message
  // names the fixed input DIAMSI rather than DIAM, which is computed from it.
  EXPECT_EQ(r.newton.iterations, 0);
  EXPECT_NE(r.message.find("B.DIAMSI = 0: must be above 0"), std::string::npos) << r.message;
}

TEST(BbhBadInput, ZeroStepWidthIsReportedNotACrash) {
  Holdup h(0.1, Point(0.2));
  h.set("LAMDA_BW", 0.0);
  h.set("NFR_BW", 0.0);
  ASSERT_TRUE(h.prepare()) << h.error;
  std::vector<double> res(25);
  // A zero width sends the step's argument to plus or minus infinity, where tanh is still 1 or -1,
  // so evaluating the residuals can complete; it is the slopes that have no value.
  EXPECT_EQ(h.model->Residuals(res.data(), 0, 0), 24);
  std::vector<double> jac = h.jacobian();
  for (const char* input : {"LAMDA", "DIAMSI", "VELSI", "RHOLSI", "SIGMASI"})
    ASSERT_TRUE(h.fs.SetSpec(std::string("B.") + input, ZQ_Fixed));
  zek::SolveResult r = zek::SolveSteadyState(h.fs);
  EXPECT_FALSE(r.ok);
  // The steps' slopes are 0/0 there: named by equation and variable, the
  // border's by the branch in force (LAMDA at most 0.4).
  EXPECT_NE(r.message.find("Jacobian entries not finite: d B: ZQ_Eqn15 [row 13] at B.NFR_BORDER_AV (the "
                           "branch of ZQ_If1 in force; on another branch ZQ_Eqn14)"),
            std::string::npos)
      << r.message;
}

}  // namespace
