// The fixed-temperature coolants: every configuration in the conformance
// registry, the equations each coolant form gives, the trees as the host
// receives them, the residuals and Jacobian against the formulas worked by
// hand, a solve of the cell duties, and the refusal of fewer than one cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/reactors/coolant/tcool.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/support/message_log.h"

namespace {

using model_sheet::Built;
using model_sheet::Case;
using model_sheet::Tree;

// The third spelling repeats the first in lower case, so the registry also covers a form matched
// without regard to case; "Co-Cool" is a form that yields no equations.
const char* const kForms[] = {"TCool-Spec", "TCool-Prof", "tcool-spec", "Co-Cool"};

std::string At(const char* member, int i) { return std::string(member) + "(" + std::to_string(i) + ")"; }

// A point away from zero in every quantity, each node different.
conformance::Config Tcool1(const char* ctype, int npts) {
  conformance::Config c{.type = "TUBREX_TCOOL1",
                        .options = {{"NPTS", KRValue(npts)}, {"CTYPE", KRValue(ctype)}},
                        .values = {{"U", 35.0}, {"T_COOL", 20.0}}};
  // The range includes both ends, so npts = 3 gives four nodes and npts = 0 still gives one, while
  // a negative npts adds no node values.
  for (int i = 0; i <= npts; ++i) {
    c.values.push_back({At("T_PROCESS", i), 150.0 + 7.0 * i});
    c.values.push_back({At("Q_FLUX", i), 4000.0 - 300.0 * i});
    // T_COOL_ with the trailing underscore is the coolant temperature per node, distinct from the
    // single T_COOL above. The two differ at every node (30, 33, ... against 20), so an equation
    // that reads the wrong one shows up in the residual.
    c.values.push_back({At("T_COOL_", i), 30.0 + 3.0 * i});
  }
  return c;
}

conformance::Config Tcool(int npts) {
  // DX is deliberately unequal to L / NPTS: with three cells the first residual is 1.7 - 6 / 3 =
  // -0.3, not zero.
  conformance::Config c{.type = "TUBREX_TCOOL",
                        .options = {{"NPTS", KRValue(npts)}},
                        .values = {{"U", 250.0},
                                   {"T_COOL", 60.0},
                                   {"T_CELL0", 210.0},
                                   {"DIAM", 0.04},
                                   {"NTUBE", 800.0},
                                   {"L", 6.0},
                                   {"DX", 1.7}}};
  // Cells count from 1 because the temperature ahead of cell 1 is the separate T_CELL0. For npts
  // of 0 or less nothing is added, which the refusal test relies on.
  for (int i = 1; i <= npts; ++i) {
    c.values.push_back({At("T_CELL", i), 200.0 - 11.0 * i});
    c.values.push_back({At("Q", i), 1500.0 + 100.0 * i});
  }
  return c;
}

// Turns hyphens into underscores but keeps the letter case, so "TCool-Spec" and "tcool-spec"
// remain two different names: TUBREX_TCOOL1_TCool_Spec_3 and TUBREX_TCOOL1_tcool_spec_3.
std::string Tcool1Name(const char* ctype, int npts) {
  std::string name = std::string("TUBREX_TCOOL1_") + ctype + "_" + std::to_string(npts);
  for (char& ch : name)
    if (ch == '-') ch = '_';
  return name;
}

// The initialiser runs for its side effect during static initialisation, before main starts the
// tests. It registers ten configurations: four forms at two sizes, and two sizes of TUBREX_TCOOL.
const bool kRegistered = [] {
  for (const char* ctype : kForms)
    for (int npts : {0, 3}) conformance::Registration(Tcool1Name(ctype, npts).c_str(), Tcool1(ctype, npts));
  for (int npts : {1, 3})
    conformance::Registration(("TUBREX_TCOOL_" + std::to_string(npts)).c_str(), Tcool(npts));
  return true;
}();

// --- TUBREX_TCOOL1 -------------------------------------------------------------------------

TEST(TubrexTcool1, AssignsTheNodeRangeAndFixesTheCoolantTemperature) {
  Built<ZQ_TUBREX_TCOOL1> b(Tcool1("TCool-Spec", 3), "TUBREX_TCOOL1");
  ASSERT_TRUE(b.result.ok) << b.result.error;
  EXPECT_EQ(b.model->NRANGE.v(), ZQ_IntSetValue(0, 3));
  EXPECT_EQ(b.spec("T_COOL"), ZQ_Fixed);
  // U stays free although the configuration gives it a value: setting a value does not fix a
  // variable.
  EXPECT_EQ(b.spec("U"), ZQ_Free);
  EXPECT_EQ(b.spec("T_COOL_(2)"), ZQ_Free);
  EXPECT_STREQ(b.model->ZQ_DefaultDESCRIPTION(), "Model TUBREX_TCOOL1\t2006.5");
}

// Which equations each coolant form gives, in one group, node by node.
TEST(TubrexTcool1, CoolantFormChoosesTheEquation) {
  struct Row {
    const char* ctype;  // null: left at the option's default
    int npts;
    const char* name;  // null: no equations
    // For a form that is recognised this is npts + 1, one per node from 0; npts = -2 leaves no
    // nodes and so no equations.
    int equations;
  } rows[] = {
      {"TCool-Spec", 3, "ZQ_Eqn1", 4}, {"tcool-SPEC", 0, "ZQ_Eqn1", 1},
      {"TCool-Prof", 3, "ZQ_Eqn2", 4}, {"TCOOL-PROF", 0, "ZQ_Eqn2", 1},
      {"Co-Cool", 3, nullptr, 0},      {nullptr, 3, nullptr, 0},
      {"TCool-Spec", -2, nullptr, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.ctype ? row.ctype : "default") + " " + std::to_string(row.npts));
    conformance::Config c = Tcool1(row.ctype ? row.ctype : "", row.npts);
    // Drops CTYPE, which must therefore stay the last option Tcool1 lists; otherwise NPTS would be
    // removed instead.
    if (!row.ctype) c.options.pop_back();
    Built<ZQ_TUBREX_TCOOL1> b(c, "TUBREX_TCOOL1");
    ASSERT_TRUE(b.result.ok) << b.result.error;
    if (!row.ctype) {
      // The default text selects neither equation, which is why its row in the table expects none.
      EXPECT_STREQ(b.model->CTYPE.v(), "T-Spec");
    }
    const std::vector<std::string> names = b.names();
    // Builds as many copies of the name as there are equations. The fallback to "" is needed
    // because a std::string cannot be made from a null pointer, even for zero copies.
    EXPECT_EQ(names, std::vector<std::string>(row.equations, row.name ? row.name : ""));
    // Four entries per row: Q_FLUX, U, T_PROCESS and the coolant, so four nodes give 16.
    EXPECT_EQ(b.prepared.nonZeros, 4 * row.equations);
    EXPECT_EQ(b.model->EquationRecord().HasGroup(b.model->m_firstGroup + 1), row.equations > 0);
    EXPECT_EQ(b.spec("T_COOL"), ZQ_Fixed);
    // Nothing to write: the start index comes back unchanged.
    if (row.equations == 0) {
      double values[1] = {-99.0};
      // The last argument is the index at which writing starts and the result is the next free
      // one; 7 in and 7 out means no rows were counted.
      EXPECT_EQ(b.model->Residuals(values, 0, 7), 7);
      EXPECT_EQ(b.model->Jacobian(values, 0, 7), 7);
      EXPECT_EQ(values[0], -99.0);
    }
  }
}

// Q_FLUX(i) - U (T_PROCESS(i) - coolant) with its plain derivatives, the
// coolant T_COOL or T_COOL_(i); the tree as the host receives it.
TEST(TubrexTcool1, FluxAgainstTheCoolantTemperatureByHand) {
  for (const char* ctype : {"TCool-Spec", "TCool-Prof"}) {
    SCOPED_TRACE(ctype);
    const bool profile = std::string(ctype) == "TCool-Prof";
    Built<ZQ_TUBREX_TCOOL1> b(Tcool1(ctype, 2), "TUBREX_TCOOL1");
    ASSERT_EQ(b.names().size(), 3u);
    std::vector<double> res(3, -99.0), jac(12, -99.0);
    EXPECT_EQ(b.model->Residuals(res.data(), 0, 0), 3);
    EXPECT_EQ(b.model->Jacobian(jac.data(), 0, 0), 12);
    const double u = 35.0;
    for (int i = 0; i <= 2; ++i) {
      const double tp = 150.0 + 7.0 * i, q = 4000.0 - 300.0 * i;
      const double tc = profile ? 30.0 + 3.0 * i : 20.0;
      // At node 0 the single coolant temperature gives 4000 - 35 (150 - 20) = -550, and the
      // profile gives 4000 - 35 (150 - 30) = -200.
      EXPECT_DOUBLE_EQ(res[i], q - u * (tp - tc)) << i;
      // Entries follow the order of the variables in the tree. The comparison is exact, which
      // holds because the inputs are whole numbers; at node 0 with T_COOL the row is 1, -130, -35,
      // 35.
      const std::vector<double> expected = {1.0, -(tp - tc), -u, u};
      EXPECT_EQ(std::vector<double>(jac.begin() + 4 * i, jac.begin() + 4 * i + 4), expected) << i;
      const std::string coolant = profile ? At("T_COOL_", i) : "T_COOL";
      // In prefix order 20 is the subtraction and 21 the product, so the string reads as the
      // residual checked above.
      EXPECT_EQ(Tree(b.model->EquationRecord().equations[i]),
                "20 " + At("Q_FLUX", i) + " 21 U 20 " + At("T_PROCESS", i) + " " + coolant);
    }
  }
}

// --- TUBREX_TCOOL --------------------------------------------------------------------------

TEST(TubrexTcool, AssignsItsConstantsCellsAndSpecifications) {
  Built<ZQ_TUBREX_TCOOL> b(Tcool(3), "TUBREX_TCOOL");
  ASSERT_TRUE(b.result.ok) << b.result.error;
  // The model's own six-decimal figure, not the full-precision constant; the duties worked by hand
  // below have to use the same digits.
  EXPECT_DOUBLE_EQ(b.get("PI"), 3.141593);
  EXPECT_DOUBLE_EQ(b.get("UCF6"), 0.0036);
  EXPECT_EQ(b.model->NPOINTS.v(), ZQ_IntSetValue(1, 3));
  EXPECT_EQ(b.spec("U"), ZQ_Fixed);
  EXPECT_EQ(b.spec("T_COOL"), ZQ_Fixed);
  EXPECT_EQ(b.spec("T_CELL0"), ZQ_Free);
  EXPECT_STREQ(b.model->ZQ_DefaultDESCRIPTION(), "Model TUBREX_TCOOL\t2006.5");
}

// Names, groups and the trees in prefix order: the products of a cell
// equation grouped from the left, NPTS a term of the first.
TEST(TubrexTcool, TreesAsTheHostReceivesThem) {
  for (int npts : {1, 3}) {
    SCOPED_TRACE(npts);
    Built<ZQ_TUBREX_TCOOL> b(Tcool(npts), "TUBREX_TCOOL");
    std::vector<std::string> expected = {"ZQ_Eqn1", "ZQ_Eqn2"};
    // Cell 1 has its own equation because it reads T_CELL0; later cells share "ZQ_Eqn3". With npts
    // = 1 the size is already 2 and nothing is added.
    expected.resize(npts + 1, "ZQ_Eqn3");
    EXPECT_EQ(b.names(), expected);
    // Three entries for DX, L and NPTS, then ten per cell: the duty, six factors including UCF6
    // and PI, two cell temperatures and T_COOL. The literal 0.5 has no entry. Three cells give 33.
    EXPECT_EQ(b.prepared.nonZeros, 3 + 10 * npts);
    const auto& eqs = b.model->EquationRecord().equations;
    // Groups run 1, 2, 3, 3, ...: every cell after the first falls into the third group, which is
    // absent when there is only one cell.
    for (size_t k = 0; k < eqs.size(); ++k)
      EXPECT_EQ(eqs[k].group, b.model->m_firstGroup + std::min<int>(k + 1, 3)) << k;
    EXPECT_EQ(b.model->EquationRecord().HasGroup(b.model->m_firstGroup + 3), npts > 1);
    EXPECT_EQ(Tree(eqs[0]), "20 DX 22 L NPTS");
    EXPECT_EQ(Tree(eqs[1]),
              "20 Q(1) 21 21 UCF6 U 21 21 NTUBE PI 21 21 DIAM DX 20 21 r0.5 19 T_CELL(1) T_CELL0 T_COOL");
    if (npts == 3) {
      EXPECT_EQ(Tree(eqs[2]),
                "20 Q(2) 21 21 UCF6 U 21 21 NTUBE PI 21 21 DIAM DX 20 21 r0.5 19 T_CELL(2) T_CELL(1) T_COOL");
    }
  }
}

// DX = L / NPTS and the duty of cell 1, with the Jacobian of the first
// equation (1, -1/NPTS, L/NPTS^2) and of the cell equation.
TEST(TubrexTcool, CellLengthAndDutyByHand) {
  Built<ZQ_TUBREX_TCOOL> b(Tcool(3), "TUBREX_TCOOL");
  ASSERT_EQ(b.names().size(), 4u);
  std::vector<double> res(4, -99.0), jac(33, -99.0);
  EXPECT_EQ(b.model->Residuals(res.data(), 0, 0), 4);
  EXPECT_EQ(b.model->Jacobian(jac.data(), 0, 0), 33);
  // These repeat the values set in Tcool and must change with them.
  const double l = 6.0, n = 3.0, dx = 1.7, u = 250.0, ntube = 800.0, diam = 0.04;
  EXPECT_DOUBLE_EQ(res[0], dx - l / n);
  EXPECT_DOUBLE_EQ(jac[0], 1.0);
  EXPECT_DOUBLE_EQ(jac[1], -1.0 / n);
  EXPECT_DOUBLE_EQ(jac[2], l / (n * n));
  // T_CELL(1) is 200 - 11 = 189 and T_CELL0 is 210, so the mean lies 199.5 - 60 = 139.5 above the
  // coolant.
  const double a = 0.5 * (189.0 + 210.0) - 60.0;
  const double g = 0.0036 * u * ntube * 3.141593 * diam * dx;
  EXPECT_DOUBLE_EQ(res[1], 1600.0 - g * a);
  // The derivative by each factor is the whole product divided by that factor. Each cell
  // temperature carries half the weight, and T_COOL has the opposite sign.
  const std::vector<double> expected = {1.0,        -g * a / 0.0036, -g * a / u, -g * a / ntube,
                                        -g * a / 3.141593, -g * a / diam, -g * a / dx, -0.5 * g,
                                        -0.5 * g, g};
  // Index 3 skips the entries of the length equation. The tolerance scales with the duty, about
  // 21457, since dividing a factor out rounds differently from never multiplying it in.
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(jac[3 + k], expected[k], 1e-12 * g * a) << k;
}

// T_CELL0 = T_CELL(1) = T_COOL: no duty in cell 1, whatever U.
TEST(TubrexTcool, NoDutyAtTheCoolantTemperature) {
  for (double u : {0.5, 250.0, 4e4}) {
    SCOPED_TRACE(u);
    conformance::Config c = Tcool(1);
    for (auto& [path, value] : c.values) {
      // T_COOL is already 60 in Tcool, so the driving difference is 0.5 (60 + 60) - 60, exactly
      // zero, and the residual can be compared without a tolerance.
      if (path == "T_CELL0" || path == "T_CELL(1)") value = 60.0;
      if (path == "U") value = u;
      if (path == "Q(1)") value = 0.0;
    }
    Built<ZQ_TUBREX_TCOOL> b(c, "TUBREX_TCOOL");
    ASSERT_EQ(b.names().size(), 2u);
    double res[2] = {-99.0, -99.0};
    EXPECT_EQ(b.model->Residuals(res, 0, 0), 2);
    EXPECT_EQ(res[1], 0.0);
  }
}

// Solved for the cell length and the duties of three cells.
TEST(TubrexTcool, SolvesTheCellDuties) {
  zek::Flowsheet fs;
  ASSERT_NE(fs.AddModel("TUBREX_TCOOL", "M"), nullptr);
  const double t[] = {210.0, 190.0, 175.0, 166.0};
  ASSERT_TRUE(fs.SetValue("M.NPTS", KRValue(3)));
  // Fixing these leaves DX and Q(1) to Q(3) as the unknowns, four for the four equations.
  const std::vector<std::pair<std::string, double>> fixed = {
      {"T_CELL0", t[0]}, {"T_CELL(1)", t[1]}, {"T_CELL(2)", t[2]}, {"T_CELL(3)", t[3]},
      {"DIAM", 0.04},    {"NTUBE", 800.0},    {"L", 6.0},           {"U", 250.0},
      {"T_COOL", 60.0}};
  for (const auto& [path, value] : fixed) {
    ASSERT_TRUE(fs.SetValue("M." + path, KRValue(value))) << path;
    ASSERT_TRUE(fs.SetSpec("M." + path, ZQ_Fixed)) << path;
  }
  ASSERT_TRUE(fs.Build().ok);
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.equations, 4);
  // The path must name an existing variable: the result of Find is dereferenced unchecked, and the
  // reference cast throws for another type.
  auto value = [&](const std::string& path) { return dynamic_cast<ZQ_VarParam&>(*fs.Find("M." + path)).Value(); };
  const double dx = 2.0;
  EXPECT_NEAR(value("DX"), dx, 1e-12);
  for (int i = 1; i <= 3; ++i) {
    // Cell 1 has a mean of 200, so its duty is 180.9557568 x 140, about 25333.8.
    const double duty = 0.0036 * 250.0 * 800.0 * 3.141593 * 0.04 * dx * (0.5 * (t[i] + t[i - 1]) - 60.0);
    EXPECT_NEAR(value(At("Q", i)), duty, 1e-9 * duty) << i;
  }
}

// Fewer than one cell: set-up refuses, naming the model and NPTS, and
// registers nothing.
TEST(TubrexTcool, FewerThanOneCellIsRefused) {
  for (int npts : {0, -1}) {
    SCOPED_TRACE(npts);
    Built<ZQ_TUBREX_TCOOL> b(Tcool(npts), "TUBREX_TCOOL");
    // The build itself accepts the value; the refusal comes from SetUpEquations.
    ASSERT_TRUE(b.result.ok) << b.result.error;
    vandor_test::InstalledMessageLog log;
    // Clears what was set up before, so that the emptiness checked below speaks for this call
    // alone.
    b.model->EquationRecord().ClearSetup();
    EXPECT_LT(b.model->SetUpEquations(), 0);
    EXPECT_TRUE(b.model->EquationRecord().setupEquations.empty());
    ASSERT_FALSE(log.texts.empty());
    EXPECT_NE(log.texts.back().find("M: NPTS is " + std::to_string(npts)), std::string::npos)
        << log.texts.back();
  }
}

}  // namespace
