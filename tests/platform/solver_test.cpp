// The host's sparse nonlinear solver: the compressed-column pattern, the KLU
// layer, and Newton's method on manufactured answers, bounds, singular,
// non-finite and malformed problems, and its counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/zek/zek_solver.h"

namespace {

using zek::LinearStatus;
using zek::NewtonOptions;
using zek::NewtonReport;
using zek::SolveStatus;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A system assembled from callbacks, recording what the solver asked of it.
struct Problem : zek::NonlinearSystem {
  int n = 0;
  std::vector<int> rows, cols;
  std::function<bool(const double*, double*)> residuals;
  std::function<bool(const double*, double*)> jacobian;
  std::function<bool(int jacobianCalls)> structureChanged;
  std::vector<std::string> eqNames, unkNames;  // empty: the defaults
  std::vector<double> scales, lower, upper;    // empty: the defaults
  std::vector<std::string> holders;            // the liquid holders of the unknowns; empty: none

  int jacobianCalls = 0;
  int pointsOutOfBounds = 0;                   // evaluations at a point outside the bounds
  std::vector<std::vector<double>> evaluated;  // every point given to Residuals

  int Size() const override { return n; }
  void Pattern(std::vector<int>& r, std::vector<int>& c) override {
    r = rows;
    c = cols;
  }
  bool Residuals(const double* x, double* f) override {
    CheckBounds(x);
    evaluated.emplace_back(x, x + n);
    return residuals(x, f);
  }
  bool Jacobian(const double* x, double* values) override {
    CheckBounds(x);
    ++jacobianCalls;
    return jacobian(x, values);
  }
  std::string UnknownName(int j) const override {
    return unkNames.empty() ? NonlinearSystem::UnknownName(j) : unkNames[j];
  }
  std::string EquationName(int i) const override {
    return eqNames.empty() ? NonlinearSystem::EquationName(i) : eqNames[i];
  }
  double Scale(int j) const override { return scales.empty() ? 1.0 : scales[j]; }
  std::string LiquidHolder(int j) const override { return holders.empty() ? std::string() : holders[j]; }
  double Lower(int j) const override { return lower.empty() ? -HUGE_VAL : lower[j]; }
  double Upper(int j) const override { return upper.empty() ? HUGE_VAL : upper[j]; }
  bool StructureChanged() override {
    return structureChanged ? structureChanged(jacobianCalls) : false;
  }

  void CheckBounds(const double* x) {
    for (int j = 0; j < n; ++j)
      if (x[j] < Lower(j) || x[j] > Upper(j)) ++pointsOutOfBounds;
  }
};

struct Triplet {
  int row, col;
  double value;
};

// F(x) = A x - b with A given as triplets (duplicates summed by the solver,
// and by this residual since it sums every triplet).
Problem Linear(int n, std::vector<Triplet> a, std::vector<double> b) {
  Problem p;
  p.n = n;
  for (const Triplet& t : a) {
    p.rows.push_back(t.row);
    p.cols.push_back(t.col);
  }
  p.residuals = [a, b](const double* x, double* f) {
    for (size_t i = 0; i < b.size(); ++i) f[i] = -b[i];
    for (const Triplet& t : a) f[t.row] += t.value * x[t.col];
    return true;
  };
  p.jacobian = [a](const double*, double* v) {
    for (size_t t = 0; t < a.size(); ++t) v[t] = a[t].value;
    return true;
  };
  return p;
}

// One unknown: F(x) = g(x), with its derivative.
Problem Scalar(std::function<double(double)> g, std::function<double(double)> dg) {
  Problem p;
  p.n = 1;
  p.rows = {0};
  p.cols = {0};
  p.residuals = [g](const double* x, double* f) { return f[0] = g(x[0]), true; };
  p.jacobian = [dg](const double* x, double* v) { return v[0] = dg(x[0]), true; };
  return p;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// ---------------------------------------------------------------------------
// Statuses and the pattern

TEST(SolverStatus, NamesTextsAndKindsComeFromOneList) {
  const SolveStatus all[] = {SolveStatus::Converged,        SolveStatus::NotConverged,
                             SolveStatus::Singular,         SolveStatus::NonFinite,
                             SolveStatus::EvaluationFailed, SolveStatus::BadProblem};
  const char* names[] = {"Converged", "NotConverged",     "Singular",
                         "NonFinite", "EvaluationFailed", "BadProblem"};
  for (int k = 0; k < 6; ++k) {
    EXPECT_STREQ(zek::StatusName(all[k]), names[k]);
    EXPECT_GT(std::string(zek::StatusText(all[k])).size(), 5u) << names[k];
  }
  EXPECT_EQ(zek::KindOf(SolveStatus::Converged), zek::StatusKind::Success);
  EXPECT_EQ(zek::KindOf(SolveStatus::Singular), zek::StatusKind::Recoverable);
  EXPECT_EQ(zek::KindOf(SolveStatus::NotConverged), zek::StatusKind::Recoverable);
  EXPECT_EQ(zek::KindOf(SolveStatus::BadProblem), zek::StatusKind::Fatal);
  EXPECT_STREQ(zek::StatusName(LinearStatus::NumericallySingular), "NumericallySingular");
}

TEST(SolverPattern, DuplicatesShareASlotAndScatterSums) {
  // Triplets out of order, (1,0) three times, (2,2) twice.
  std::vector<int> rows = {2, 1, 0, 1, 2, 1, 0};
  std::vector<int> cols = {2, 0, 1, 0, 2, 0, 0};
  zek::CscPattern p;
  ASSERT_EQ(p.Build(3, rows, cols), "");
  EXPECT_EQ(p.colStart, (std::vector<int>{0, 2, 3, 4}));
  EXPECT_EQ(p.rowIndex, (std::vector<int>{0, 1, 0, 2}));
  EXPECT_EQ(p.slot, (std::vector<int>{3, 1, 2, 1, 3, 1, 0}));
  std::vector<double> triplets = {1, 2, 4, 8, 16, 32, 64}, values(p.Entries(), kNaN);
  p.Scatter(triplets.data(), values.data());
  EXPECT_EQ(values, (std::vector<double>{64, 2 + 8 + 32, 4, 1 + 16}));
}

TEST(SolverPattern, IndicesOutOfRangeAreRejected) {
  zek::CscPattern p;
  EXPECT_TRUE(Contains(p.Build(2, {0, 2}, {0, 1}), "entry 1 is (2, 1)"));
  EXPECT_TRUE(Contains(p.Build(2, {0, 1}, {-1, 1}), "entry 0 is (0, -1)"));
  EXPECT_NE(p.Build(2, {0, 1}, {0}), "");
}

// ---------------------------------------------------------------------------
// The KLU layer

struct Csc {
  int n;
  std::vector<int> colStart, rowIndex;
  std::vector<double> values;
  // y = A x
  std::vector<double> Times(const std::vector<double>& x) const {
    std::vector<double> y(n, 0.0);
    for (int j = 0; j < n; ++j)
      for (int p = colStart[j]; p < colStart[j + 1]; ++p) y[rowIndex[p]] += values[p] * x[j];
    return y;
  }
};

// 2x2 full: [[a, b], [c, d]] by columns.
Csc Full2(double a, double b, double c, double d) {
  return {2, {0, 2, 4}, {0, 1, 0, 1}, {a, c, b, d}};
}

void ExpectSolves(zek::LinearSolver& klu, const Csc& m, const std::vector<double>& x) {
  std::vector<double> b = m.Times(x);
  ASSERT_EQ(klu.Solve(b.data()), LinearStatus::Ok) << klu.Message();
  for (int j = 0; j < m.n; ++j) EXPECT_NEAR(b[j], x[j], 1e-12 * (1 + std::abs(x[j]))) << j;
}

TEST(KluSolver, SolvesAndReusesThePivotOrder) {
  // A 3x3 block (x0..x2) fed by a 2x2 one (x3, x4) through x4 in row 0.
  Csc m{
      5, {0, 2, 4, 6, 8, 11}, {0, 1, 1, 2, 0, 2, 3, 4, 0, 3, 4}, {4, 1, 5, 2, 1, 6, 3, 1, 2, 1, 7}};
  zek::KluSolver klu;
  EXPECT_EQ(klu.Solve(m.values.data()), LinearStatus::NotReady);
  ASSERT_EQ(klu.Analyze(m.n, m.colStart.data(), m.rowIndex.data()), LinearStatus::Ok);
  ASSERT_EQ(klu.Factor(m.values.data()), LinearStatus::Ok) << klu.Message();
  ExpectSolves(klu, m, {1, -2, 3, 1e-3, 5e3});
  for (double& v : m.values) v *= 1.5;
  m.values[0] = 3;
  ASSERT_EQ(klu.Refactor(m.values.data()), LinearStatus::Ok) << klu.Message();
  ExpectSolves(klu, m, {0.5, 2, -1, 7, 1});
  EXPECT_EQ(klu.Counters().analyses, 1);
  EXPECT_EQ(klu.Counters().factorisations, 1);
  EXPECT_EQ(klu.Counters().refactorisations, 1);
}

TEST(KluSolver, PoorPivotsOnRefactorFallBackToAFullFactorisation) {
  zek::KluSolver klu;
  Csc m = Full2(1, 0.5, 0.5, 1);  // diagonal pivots
  ASSERT_EQ(klu.Analyze(2, m.colStart.data(), m.rowIndex.data()), LinearStatus::Ok);
  ASSERT_EQ(klu.Factor(m.values.data()), LinearStatus::Ok);
  // The old order would pivot on 1e-20; fresh pivoting takes the other row.
  Csc m2 = Full2(1e-20, 1, 1, 1);
  ASSERT_EQ(klu.Refactor(m2.values.data()), LinearStatus::Ok) << klu.Message();
  EXPECT_EQ(klu.Counters().refactorisations, 1);
  EXPECT_EQ(klu.Counters().factorisations, 2);
  EXPECT_GT(klu.Rcond(), 1e-3);
  ExpectSolves(klu, m2, {3, -4});
}

TEST(KluSolver, SingularMatricesSayWhatTakesPart) {
  zek::KluSolver klu;
  Csc m = Full2(1, 2, 2, 4);  // row 1 = 2 * row 0
  ASSERT_EQ(klu.Analyze(2, m.colStart.data(), m.rowIndex.data()), LinearStatus::Ok);
  EXPECT_EQ(klu.Factor(m.values.data()), LinearStatus::NumericallySingular);
  EXPECT_EQ(klu.Solve(m.values.data()), LinearStatus::NotReady);
  zek::Singularity s = klu.Diagnose();
  EXPECT_FALSE(s.structural);
  EXPECT_EQ(s.rows, (std::vector<int>{0, 1}));
  EXPECT_EQ(s.cols, (std::vector<int>{0, 1}));

  // A pivot ratio below the limit leaves factors to try a direction with
  // (rows 1, 1 and 1, 1 + 1e-15: a pivot ratio near 1e-15), until the
  // singularity is named, which gives them back.
  Csc near = Full2(1, 1, 1, 1 + 1e-15);
  ASSERT_EQ(klu.Analyze(2, near.colStart.data(), near.rowIndex.data()), LinearStatus::Ok);
  EXPECT_EQ(klu.Factor(near.values.data()), LinearStatus::NumericallySingular);
  std::vector<double> b = {1, 1};
  EXPECT_EQ(klu.SolveBelowLimit(b.data()), LinearStatus::Ok);
  s = klu.Diagnose();
  EXPECT_EQ(s.cols, (std::vector<int>{0, 1}));
  EXPECT_EQ(klu.SolveBelowLimit(b.data()), LinearStatus::NotReady);
  EXPECT_EQ(klu.Status(), LinearStatus::NumericallySingular);

  // Column 1 has entries only in row 0, which column 0 also needs.
  Csc structural{2, {0, 1, 2}, {0, 0}, {1, 1}};
  EXPECT_EQ(klu.Analyze(2, structural.colStart.data(), structural.rowIndex.data()),
            LinearStatus::StructurallySingular);
  EXPECT_EQ(klu.Factor(structural.values.data()), LinearStatus::StructurallySingular);
  s = klu.Diagnose();
  EXPECT_TRUE(s.structural);
  EXPECT_EQ(s.underCols, (std::vector<int>{0, 1}));
  EXPECT_EQ(s.underRows, (std::vector<int>{0}));
}

// A pivot ratio below the limit is judged once more with each column's
// pivot weighed by the column's weight, and the better ratio stands.
// Rows 1, 1e-20 and 1, 3e-20: the second column's pivot is 2e-20 of the
// first's; weighed by 1e20 (an unknown of that size at a scale of 1)
// the ratio is 0.5.  Weights that leave it lower leave the matrix's own
// ratio standing, and so do none.
TEST(KluSolver, APivotRatioBelowTheLimitIsJudgedAgainWithTheColumnsWeighed) {
  zek::KluSolver klu;
  Csc m = Full2(1, 1e-20, 1, 3e-20);
  ASSERT_EQ(klu.Analyze(2, m.colStart.data(), m.rowIndex.data()), LinearStatus::Ok);
  EXPECT_EQ(klu.Factor(m.values.data()), LinearStatus::NumericallySingular);
  EXPECT_NEAR(klu.Rcond(), 2e-20, 1e-24);
  struct Case {
    std::vector<double> weights;
    LinearStatus status;
    double rcond;
  };
  for (const Case& c : {Case{{1.0, 1e20}, LinearStatus::Ok, 0.5},
                        Case{{1e20, 1.0}, LinearStatus::NumericallySingular, 2e-20},
                        Case{{}, LinearStatus::NumericallySingular, 2e-20}}) {
    SCOPED_TRACE(testing::Message() << c.weights.size() << " weights");
    klu.WeighColumns(c.weights.empty() ? nullptr : c.weights.data());
    EXPECT_EQ(klu.Factor(m.values.data()), c.status) << klu.Message();
    EXPECT_NEAR(klu.Rcond(), c.rcond, 1e-4 * c.rcond);
    if (c.status == LinearStatus::Ok) ExpectSolves(klu, m, {1.0, 1e20});
  }
}

// ---------------------------------------------------------------------------
// Newton on manufactured answers

// Four coupled equations in u = x / s with exp, squares and products, the
// unknowns' sizes s running from 1e-8 to 1e8 and row weights w spreading
// the raw residuals and derivatives over 24 decades:
//   A0 = exp(u0) + u1 u2
//   A1 = u1^2 + u0 - u3
//   A2 = u2 + u3^3 / 3 + u0 u1      (dA2/du0 given as two halves)
//   A3 = u3 + u0 u2 / 2
// and F(x) = w (A(x) - A(x*)).
Problem Manufactured(const std::vector<double>& uStar, double scaleHint) {
  static const double s[4] = {1e-8, 1.0, 1e4, 1e8};
  static const double w[4] = {1e-12, 1e12, 1.0, 1e6};
  auto a = [](const double* u, double* out) {
    out[0] = std::exp(u[0]) + u[1] * u[2];
    out[1] = u[1] * u[1] + u[0] - u[3];
    out[2] = u[2] + u[3] * u[3] * u[3] / 3 + u[0] * u[1];
    out[3] = u[3] + 0.5 * u[0] * u[2];
  };
  std::vector<double> target(4);
  a(uStar.data(), target.data());
  Problem p;
  p.n = 4;
  p.rows = {0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3};
  p.cols = {0, 1, 2, 0, 1, 3, 2, 3, 0, 1, 0, 3, 0, 2};
  p.residuals = [a, target](const double* x, double* f) {
    double u[4], v[4];
    for (int j = 0; j < 4; ++j) u[j] = x[j] / s[j];
    a(u, v);
    for (int i = 0; i < 4; ++i) f[i] = w[i] * (v[i] - target[i]);
    return true;
  };
  p.jacobian = [](const double* x, double* v) {
    double u[4];
    for (int j = 0; j < 4; ++j) u[j] = x[j] / s[j];
    const double dA[14] = {std::exp(u[0]), u[2],     u[1], 1,        2 * u[1], -1,       1,
                           u[3] * u[3],    u[1] / 2, u[0], u[1] / 2, 1,        u[2] / 2, u[0] / 2};
    const int row[14] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3};
    const int col[14] = {0, 1, 2, 0, 1, 3, 2, 3, 0, 1, 0, 3, 0, 2};
    for (int t = 0; t < 14; ++t) v[t] = w[row[t]] * dA[t] / s[col[t]];
    return true;
  };
  p.eqNames = {"mix.energy", "mix.mass", "mix.equilibrium", "mix.pressure"};
  p.unkNames = {"mix.tiny", "mix.unit", "mix.big", "mix.huge"};
  for (double sj : s) p.scales.push_back(sj * scaleHint);
  return p;
}

struct ManufacturedCase {
  const char* name;
  std::vector<double> uStar, uStart;
  double scaleHint;  // scales handed to the solver, relative to the true sizes
};
void PrintTo(const ManufacturedCase& c, std::ostream* os) { *os << c.name; }

class NewtonManufactured : public ::testing::TestWithParam<ManufacturedCase> {};

TEST_P(NewtonManufactured, FindsTheAnswer) {
  const ManufacturedCase& c = GetParam();
  static const double s[4] = {1e-8, 1.0, 1e4, 1e8};
  Problem p = Manufactured(c.uStar, c.scaleHint);
  std::vector<double> x(4);
  for (int j = 0; j < 4; ++j) x[j] = c.uStart[j] * s[j];
  NewtonReport r = zek::SolveNewton(p, x);
  ASSERT_EQ(r.status, SolveStatus::Converged) << r.message;
  for (int j = 0; j < 4; ++j) EXPECT_NEAR(x[j] / s[j], c.uStar[j], 1e-8) << p.UnknownName(j);
  EXPECT_LE(r.residualNorm, 1e-10);
  EXPECT_EQ(r.analyses, 1);
  EXPECT_EQ(r.factorisations, 1);
  // One matrix per iterate, the answer's among them: its own confirms
  // the step the previous point's found within tolerance.
  EXPECT_EQ(r.factorisations + r.refactorisations, r.iterations + 1);
  EXPECT_EQ(r.jacobianCalls, p.jacobianCalls);
  EXPECT_GE(r.residualCalls, r.iterations + 1);
}

const ManufacturedCase kManufactured[] = {
    {"near", {0.5, 1.2, -0.7, 0.9}, {0.6, 1.1, -0.6, 1.0}, 1.0},
    {"far", {0.5, 1.2, -0.7, 0.9}, {2.0, 3.0, 1.0, 2.0}, 1.0},
    {"other_answer", {-1.0, 2.0, 0.3, -0.5}, {-0.5, 1.5, 0.5, 0.0}, 1.0},
    {"scales_ten_times_too_big", {0.5, 1.2, -0.7, 0.9}, {0.6, 1.1, -0.6, 1.0}, 10.0},
    {"scales_ten_times_too_small", {0.5, 1.2, -0.7, 0.9}, {0.6, 1.1, -0.6, 1.0}, 0.1},
};
INSTANTIATE_TEST_SUITE_P(Cases, NewtonManufactured, ::testing::ValuesIn(kManufactured),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NewtonSolver, LongChainWithARecycle) {
  // F_i = x_i^3 / 3 + x_i - x_{i-1} / 2 - c_i, and x_150 feeding back into
  // F_50: one coupled block among many single ones.
  const int n = 300;
  std::vector<double> xs(n);
  for (int i = 0; i < n; ++i) xs[i] = std::sin(0.1 * i) * 2;
  auto g = [n](const double* x, double* f) {
    for (int i = 0; i < n; ++i) {
      f[i] = x[i] * x[i] * x[i] / 3 + x[i];
      if (i > 0) f[i] -= x[i - 1] / 2;
      if (i == 50) f[i] -= 0.3 * x[150];
    }
  };
  std::vector<double> c(n);
  g(xs.data(), c.data());
  Problem p;
  p.n = n;
  for (int i = 0; i < n; ++i) {
    p.rows.push_back(i), p.cols.push_back(i);
    if (i > 0) p.rows.push_back(i), p.cols.push_back(i - 1);
    if (i == 50) p.rows.push_back(i), p.cols.push_back(150);
  }
  p.residuals = [g, c, n](const double* x, double* f) {
    g(x, f);
    for (int i = 0; i < n; ++i) f[i] -= c[i];
    return true;
  };
  p.jacobian = [n](const double* x, double* v) {
    int t = 0;
    for (int i = 0; i < n; ++i) {
      v[t++] = x[i] * x[i] + 1;
      if (i > 0) v[t++] = -0.5;
      if (i == 50) v[t++] = -0.3;
    }
    return true;
  };
  std::vector<double> x(n, 0.0);
  NewtonReport r = zek::SolveNewton(p, x);
  ASSERT_EQ(r.status, SolveStatus::Converged) << r.message;
  for (int i = 0; i < n; ++i) ASSERT_NEAR(x[i], xs[i], 1e-9) << i;
}

TEST(NewtonSolver, LinearSystemWithDuplicateTripletsTakesOneStep) {
  // A = [[2, 0, 1], [0, 3, 0], [1, 0, 4]] with a00 = 1.5 + 0.5 and
  // a22 = 1 + 2 + 1.
  std::vector<Triplet> a = {{0, 0, 1.5}, {2, 2, 1},   {1, 1, 3}, {0, 2, 1},
                            {2, 0, 1},   {0, 0, 0.5}, {2, 2, 2}, {2, 2, 1}};
  const std::vector<double> xs = {1, -2, 3};
  Problem p = Linear(3, a, {2 * 1 + 3, 3 * -2, 1 + 4 * 3});
  std::vector<double> x = {0, 0, 0};
  NewtonReport r = zek::SolveNewton(p, x);
  ASSERT_EQ(r.status, SolveStatus::Converged) << r.message;
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(x[j], xs[j], 1e-13);
  EXPECT_EQ(r.iterations, 1);
  EXPECT_EQ(r.residualCalls, 2);
  EXPECT_EQ(r.jacobianCalls, 2);  // the start's and the answer's, which confirms the step
}

// A tank's outflow F, given by its own row at a trickle t, and one
// component's balance F (z - zin) = 0, from the default outflow of 10 and
// a fraction of 0.5.  Newton's first step takes F to the trickle with z
// where it was: the balance is left at t (0.5 - zin), within the
// residual tolerance of its row as the start's matrix weighs it (by the
// outflow of 10), and the step that matrix gives at the new point moves
// z by t/10 of that gap.  The new point's own matrix weighs z by the
// trickle: its step moves z to zin, and the solve goes on to it.  At a
// throughput that the row does see (1e-3) the residuals keep the solve
// going anyway.
TEST(NewtonSolver, ATrickleLeftByTheStepIsJudgedOnTheAnswersOwnMatrix) {
  constexpr double zin = 0.4;
  for (double t : {1e-12, 1e-9, 1e-6, 1e-3}) {
    SCOPED_TRACE(t);
    Problem p;
    p.n = 2;  // F, z
    p.rows = {0, 1, 1};
    p.cols = {0, 0, 1};
    p.residuals = [t](const double* x, double* f) {
      f[0] = x[0] - t;
      f[1] = x[0] * (x[1] - zin);
      return true;
    };
    p.jacobian = [](const double* x, double* v) {
      v[0] = 1.0;
      v[1] = x[1] - zin;
      v[2] = x[0];
      return true;
    };
    p.unkNames = {"tank.F", "tank.z"};
    p.scales = {10.0, 1.0};
    std::vector<double> x = {10.0, 0.5};
    NewtonReport r = zek::SolveNewton(p, x);
    ASSERT_EQ(r.status, SolveStatus::Converged) << r.message;
    EXPECT_NEAR(x[0], t, 1e-12 * t);
    EXPECT_NEAR(x[1], zin, 1e-8);
  }
}

TEST(NewtonSolver, StartingAtTheAnswerCostsOneEvaluation) {
  Problem p = Linear(2, {{0, 0, 1}, {1, 1, 2}}, {1, 2});
  std::vector<double> x = {1, 1};
  NewtonReport r = zek::SolveNewton(p, x);
  ASSERT_EQ(r.status, SolveStatus::Converged) << r.message;
  EXPECT_EQ(r.iterations, 0);
  EXPECT_EQ(r.residualCalls, 1);
  EXPECT_EQ(r.factorisations, 0);
}

TEST(NewtonSolver, NoUnknownsIsConverged) {
  Problem p;
  std::vector<double> x;
  NewtonReport r = zek::SolveNewton(p, x);
  EXPECT_EQ(r.status, SolveStatus::Converged) << r.message;
  EXPECT_EQ(r.residualCalls, 0);
}

TEST(NewtonSolver, RefactorsOnLaterIterations) {
  Problem p = Manufactured({0.5, 1.2, -0.7, 0.9}, 1.0);
  std::vector<double> x = {2e-8, 3.0, 1e4, 2e8};
  NewtonReport r = zek::SolveNewton(p, x);
  ASSERT_EQ(r.status, SolveStatus::Converged) << r.message;
  ASSERT_GE(r.iterations, 4);
  EXPECT_EQ(r.analyses, 1);
  EXPECT_EQ(r.factorisations, 1);
  EXPECT_EQ(r.refactorisations, r.iterations);  // each later iterate's, the answer's among them
}

TEST(NewtonSolver, StructureChangeStartsAFreshAnalysis) {
  Problem p = Manufactured({0.5, 1.2, -0.7, 0.9}, 1.0);
  std::vector<int> asked;
  p.structureChanged = [&asked](int jacobianCalls) {
    asked.push_back(jacobianCalls);
    return jacobianCalls == 3;  // a branch flipped at the third iterate
  };
  std::vector<double> x = {2e-8, 3.0, 1e4, 2e8};
  NewtonReport r = zek::SolveNewton(p, x);
  ASSERT_EQ(r.status, SolveStatus::Converged) << r.message;
  ASSERT_GE(r.iterations, 4);
  EXPECT_EQ(r.analyses, 2);
  EXPECT_EQ(r.factorisations, 2);
  EXPECT_EQ(r.factorisations + r.refactorisations, r.iterations + 1);
  ASSERT_EQ(static_cast<int>(asked.size()), r.jacobianCalls);  // once per Jacobian
  for (size_t k = 0; k < asked.size(); ++k) EXPECT_EQ(asked[k], static_cast<int>(k) + 1);
}

TEST(NewtonSolver, IterationLimitListsTheLargestResiduals) {
  Problem p = Manufactured({0.5, 1.2, -0.7, 0.9}, 1.0);
  std::vector<double> x = {2e-8, 3.0, 1e4, 2e8};
  zek::NewtonOptions o;
  o.maxIterations = 1;
  NewtonReport r = zek::SolveNewton(p, x, o);
  EXPECT_EQ(r.status, SolveStatus::NotConverged);
  EXPECT_EQ(r.iterations, 1);
  EXPECT_TRUE(Contains(r.message, "no convergence in 1 iteration")) << r.message;
  ASSERT_FALSE(r.equations.empty());
  EXPECT_TRUE(Contains(r.message, p.EquationName(r.equations[0]))) << r.message;
  EXPECT_GT(r.residualNorm, 1e-10);
  // What a user can do: raise the limit, or start nearer the answer the
  // unknowns that moved furthest from their starts.
  EXPECT_TRUE(Contains(r.message, "NewtonOptions::maxIterations")) << r.message;
  EXPECT_TRUE(Contains(r.message, "furthest from their starts")) << r.message;
  int furthest = 0;
  const std::vector<double> start = {2e-8, 3.0, 1e4, 2e8};
  for (int j = 1; j < 4; ++j)
    if (std::abs(x[j] - start[j]) / std::max(std::abs(start[j]), 1.0) >
        std::abs(x[furthest] - start[furthest]) / std::max(std::abs(start[furthest]), 1.0))
      furthest = j;
  EXPECT_TRUE(Contains(r.message, p.UnknownName(furthest) + " (from ")) << r.message;
}

// Where the failure's cause is in the report, the hints to raise the
// iteration limit or to start nearer the answer give way to it.
struct HintCase {
  const char* name;
  std::function<Problem()> make;
  std::vector<double> start;
  std::function<void(zek::NewtonOptions&)> options;
  std::vector<std::string> said;  // in the message
  bool hints;                     // the limit and a nearer start suggested
};
void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

class NewtonHints : public ::testing::TestWithParam<HintCase> {};

TEST_P(NewtonHints, OnlyWhereTheyApply) {
  const HintCase& c = GetParam();
  Problem p = c.make();
  std::vector<double> x = c.start;
  zek::NewtonOptions o;
  if (c.options) c.options(o);
  const NewtonReport r = zek::SolveNewton(p, x, o);
  ASSERT_EQ(r.status, SolveStatus::NotConverged) << r.message;
  for (const std::string& part : c.said) EXPECT_TRUE(Contains(r.message, part)) << part << "\n" << r.message;
  EXPECT_EQ(Contains(r.message, "NewtonOptions::maxIterations, may be raised"), c.hints) << r.message;
  EXPECT_EQ(Contains(r.message, "a start nearer the answer may help"), c.hints) << r.message;
}

// x^2 = 4 from 1000, two iterations allowed: far from the answer.
Problem FarSquare() { return Scalar([](double x) { return x * x - 4; }, [](double x) { return 2 * x; }); }
// x + y = 2 and x + y - 2 + 1e-11 (x - 1)^3 = 0, from (2, 0): the
// second row parts from the first by 1e-11 of its size, so both stand
// within the residual tolerance all along, while each step takes off only
// a third of x - 1 (the triple root) and stays long past the step
// tolerance: after 6 steps x - 1 is (2/3)^6, some 0.09.
Problem NearlyDependent() {
  Problem p;
  p.n = 2;
  p.rows = {0, 0, 1, 1};
  p.cols = {0, 1, 0, 1};
  constexpr double e = 1e-11;
  p.residuals = [](const double* x, double* f) {
    f[0] = x[0] + x[1] - 2;
    f[1] = x[0] + x[1] - 2 + e * (x[0] - 1) * (x[0] - 1) * (x[0] - 1);
    return true;
  };
  p.jacobian = [](const double* x, double* v) {
    v[0] = v[1] = v[3] = 1;
    v[2] = 1 + 3 * e * (x[0] - 1) * (x[0] - 1);
    return true;
  };
  p.unkNames = {"M.X", "M.Y"};
  return p;
}
// A holder's level wanted at -1 (x0 = -1, x1 = x0 + 2), the level at
// least 0: the holder runs dry; its holdup of one component so: it runs
// out of that component.
Problem DryHolder(const char* content = "S2.LEVEL") {
  Problem p = Linear(2, {{0, 0, 1}, {1, 1, 1}, {1, 0, -1}}, {-1, 2});
  p.unkNames = {content, "S2.SPARE"};
  p.holders = {"S2", ""};
  p.lower = {0, -HUGE_VAL};
  p.upper = {HUGE_VAL, HUGE_VAL};
  return p;
}

const HintCase kHints[] = {
    {"far_from_the_answer", FarSquare, {1000}, [](zek::NewtonOptions& o) { o.maxIterations = 2; },
     {"no convergence in 2 iterations", "furthest from their starts"}, true},
    {"residuals_within_tolerance_step_not", NearlyDependent, {2, 0},
     [](zek::NewtonOptions& o) { o.maxIterations = 6; },
     {"no convergence in 6 iterations, the scaled residuals already within their tolerance",
      "but not the step there: it moves M.", "of its size, past the step tolerance 1e-08"},
     false},
    {"tear_did_not_settle", FarSquare, {1000},
     [](zek::NewtonOptions& o) {
       o.maxIterations = 2;
       o.startCaveat = "the recycle torn at X2 -> X1 did not settle in 50 rounds (change 0.02)";
     },
     {"no convergence in 2 iterations; the start is the start walk's, where the recycle torn at X2 -> X1 did not "
      "settle in 50 rounds (change 0.02)",
      "furthest from their starts: "},
     false},
    {"holder_ran_dry", [] { return DryHolder(); }, {2, 0}, nullptr,
     {"; ran dry: S2 (S2.LEVEL held at its lower bound 0)"}, false},
    {"holder_ran_out_of_a_component", [] { return DryHolder("S2.MC(\"WATER\")"); }, {2, 0}, nullptr,
     {"; ran out of a component: S2 of WATER (S2.MC(\"WATER\") held at its lower bound 0)"}, false},
};
INSTANTIATE_TEST_SUITE_P(Failures, NewtonHints, ::testing::ValuesIn(kHints),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Bounds

struct BoundsCase {
  const char* name;
  std::function<Problem()> make;
  std::vector<double> start;
  SolveStatus status;
  std::vector<double> answer;  // leading entries of the returned x
  std::vector<int> held;       // unknowns named as held at a bound
};
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }

class NewtonBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(NewtonBounds, StepsStayInside) {
  const BoundsCase& c = GetParam();
  Problem p = c.make();
  std::vector<double> x = c.start;
  NewtonReport r = zek::SolveNewton(p, x);
  ASSERT_EQ(r.status, c.status) << r.message;
  EXPECT_EQ(p.pointsOutOfBounds, 0);
  for (size_t j = 0; j < c.answer.size(); ++j) EXPECT_NEAR(x[j], c.answer[j], 1e-10) << j;
  EXPECT_EQ(r.unknowns, c.held);
  for (int j : c.held) EXPECT_TRUE(Contains(r.message, p.UnknownName(j) + " (lower bound"));
}

Problem LogAboveZero() {  // log(1 + x) = 0: the full first step from 3 lands at -2.5
  Problem p = Scalar([](double x) { return std::log1p(x); }, [](double x) { return 1 / (1 + x); });
  p.lower = {0};
  p.upper = {10};
  return p;
}
Problem CubeInBox() {  // x^3 = 8 inside [1, 3]
  Problem p = Scalar([](double x) { return x * x * x - 8; }, [](double x) { return 3 * x * x; });
  p.lower = {1};
  p.upper = {3};
  return p;
}
Problem RootBelowTheBox() {  // x = -1 wanted, x >= 0 allowed; y = x + 2 follows
  Problem p = Linear(2, {{0, 0, 1}, {1, 1, 1}, {1, 0, -1}}, {-1, 2});
  p.unkNames = {"drum.level", "drum.spare"};
  p.lower = {0, -HUGE_VAL};
  p.upper = {HUGE_VAL, HUGE_VAL};
  return p;
}

const BoundsCase kBounds[] = {
    {"answer_on_the_lower_bound", LogAboveZero, {3}, SolveStatus::Converged, {0}, {}},
    {"start_above_the_upper_bound", CubeInBox, {10}, SolveStatus::Converged, {2}, {}},
    {"start_below_the_lower_bound", CubeInBox, {-5}, SolveStatus::Converged, {2}, {}},
    {"answer_outside_the_box", RootBelowTheBox, {2, 0}, SolveStatus::NotConverged, {0}, {0}},
};
// Many unknowns held at once, as on a plant whose only answer has one
// product below 0 while the liquid heads of its trays rest at theirs: the
// message lists first those the step would take furthest beyond their
// bounds, so the one that has no answer inside is named however many
// others are held.  Ten unknowns want -1e-3, the last one -40, all at
// least 0.
TEST(NewtonSolver, HeldUnknownsAreListedFurthestPushedFirst) {
  const int n = 11;
  std::vector<Triplet> a;
  std::vector<double> b(n, -1e-3);
  b[n - 1] = -40.0;
  for (int j = 0; j < n; ++j) a.push_back({j, j, 1.0});
  Problem p = Linear(n, a, b);
  for (int j = 0; j < n; ++j) p.unkNames.push_back(j + 1 < n ? "tray" + std::to_string(j) + ".PHEAD" : "sump.OUT_B.F");
  p.lower.assign(n, 0.0);
  p.upper.assign(n, HUGE_VAL);
  std::vector<double> x(n, 1.0);
  NewtonReport r = zek::SolveNewton(p, x);
  ASSERT_EQ(r.status, SolveStatus::NotConverged) << r.message;
  const size_t held = r.message.find("held at a bound: ");
  ASSERT_NE(held, std::string::npos) << r.message;
  EXPECT_EQ(r.message.find("sump.OUT_B.F (lower bound 0)"), held + 17) << r.message;
  EXPECT_TRUE(Contains(r.message, "(11 in all)")) << r.message;
}

TEST(NewtonSolver, StepIsShortenedAsAWholeAtABound) {
  // log(1 + x0) = 0 with x0 >= 0 and x1 = 1, from (3, 0): the Newton step
  // (-4 log 4, 1) crosses x0 = 0 at the fraction 3 / (4 log 4); x1 moves
  // by that fraction too instead of taking its whole step.
  Problem p;
  p.n = 2;
  p.rows = {0, 1};
  p.cols = {0, 1};
  p.residuals = [](const double* x, double* f) {
    f[0] = std::log1p(x[0]);
    f[1] = x[1] - 1;
    return true;
  };
  p.jacobian = [](const double* x, double* v) {
    v[0] = 1 / (1 + x[0]);
    v[1] = 1;
    return true;
  };
  p.lower = {0, -HUGE_VAL};
  p.upper = {10, HUGE_VAL};
  std::vector<double> x = {3, 0};
  NewtonReport r = zek::SolveNewton(p, x);
  ASSERT_EQ(r.status, SolveStatus::Converged) << r.message;
  ASSERT_GE(p.evaluated.size(), 2u);
  EXPECT_EQ(p.evaluated[1][0], 0.0);  // exactly on the bound
  EXPECT_NEAR(p.evaluated[1][1], 3 / (4 * std::log(4.0)), 1e-12);
  EXPECT_NEAR(x[1], 1.0, 1e-12);
}

TEST(NewtonSolver, AnUnknownAgainstItsBoundDoesNotHoldUpTheOthers) {
  // a >= 0 starts on its bound, b at 0; b = 3 and a = (b - 2)^2.  From the
  // start the Newton step for a points out of the box (-8): a is held while
  // b takes its whole step, and a follows.
  Problem p;
  p.n = 2;
  p.rows = {0, 1, 1};
  p.cols = {1, 0, 1};
  p.residuals = [](const double* x, double* f) {
    f[0] = x[1] - 3;
    f[1] = x[0] - (x[1] - 2) * (x[1] - 2);
    return true;
  };
  p.jacobian = [](const double* x, double* v) {
    v[0] = 1, v[1] = 1, v[2] = -2 * (x[1] - 2);
    return true;
  };
  p.lower = {0, -HUGE_VAL};
  p.upper = {HUGE_VAL, HUGE_VAL};
  std::vector<double> x = {0, 0};
  NewtonReport r = zek::SolveNewton(p, x);
  ASSERT_EQ(r.status, SolveStatus::Converged) << r.message;
  EXPECT_NEAR(x[0], 1.0, 1e-12);
  EXPECT_NEAR(x[1], 3.0, 1e-12);
  ASSERT_GE(p.evaluated.size(), 2u);
  EXPECT_EQ(p.evaluated[1], (std::vector<double>{0, 3}));  // held, and b's whole step
  EXPECT_EQ(p.pointsOutOfBounds, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, NewtonBounds, ::testing::ValuesIn(kBounds),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Singular systems

struct SingularCase {
  const char* name;
  int n;
  std::vector<Triplet> a;
  std::vector<int> equations, unknowns;  // named in the message
  const char* phrase;                    // a part of the message
};
void PrintTo(const SingularCase& c, std::ostream* os) { *os << c.name; }

class NewtonSingular : public ::testing::TestWithParam<SingularCase> {};

TEST_P(NewtonSingular, NamesWhatTakesPart) {
  const SingularCase& c = GetParam();
  Problem p = Linear(c.n, c.a, std::vector<double>(c.n, 1.0));
  for (int k = 0; k < c.n; ++k) {
    p.eqNames.push_back("unit.eq" + std::to_string(k));
    p.unkNames.push_back("unit.var" + std::to_string(k));
  }
  std::vector<double> x(c.n, 0.5);
  NewtonReport r = zek::SolveNewton(p, x);
  ASSERT_EQ(r.status, SolveStatus::Singular) << r.message;
  EXPECT_TRUE(Contains(r.message, c.phrase)) << r.message;
  EXPECT_EQ(r.equations, c.equations) << r.message;
  EXPECT_EQ(r.unknowns, c.unknowns) << r.message;
  for (int i = 0; i < c.n; ++i) {
    bool named = std::find(c.equations.begin(), c.equations.end(), i) != c.equations.end();
    EXPECT_EQ(Contains(r.message, p.eqNames[i]), named) << p.eqNames[i] << ": " << r.message;
    named = std::find(c.unknowns.begin(), c.unknowns.end(), i) != c.unknowns.end();
    EXPECT_EQ(Contains(r.message, p.unkNames[i]), named) << p.unkNames[i] << ": " << r.message;
  }
}

const SingularCase kSingular[] = {
    {"two_identical_rows",
     3,
     {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}, {2, 2, 1}},
     {0, 1},
     {0, 1},
     "dependent equations: unit.eq0, unit.eq1"},
    // The dependency lies in a block below another one: eq0 needs var0 to
    // follow the undetermined direction of var1 and var2.
    {"dependent_rows_under_another_block",
     4,
     {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 2, 1}, {2, 1, 2}, {2, 2, 2}, {3, 3, 1}},
     {1, 2},
     {0, 1, 2},
     "undetermined unknowns: unit.var0, unit.var1, unit.var2"},
    // The same with a coupled 2x2 block above: var0 and var1 both move.
    {"dependent_rows_under_a_coupled_block",
     5,
     {{0, 0, 1},
      {0, 1, 2},
      {0, 2, 1},
      {1, 0, 3},
      {1, 1, 1},
      {2, 2, 1},
      {2, 3, 1},
      {3, 2, 2},
      {3, 3, 2},
      {4, 4, 1}},
     {2, 3},
     {0, 1, 2, 3},
     "undetermined unknowns: unit.var0, unit.var1, unit.var2, unit.var3"},
    {"zero_derivative", 1, {{0, 0, 0.0}}, {0}, {0}, "dependent equations: unit.eq0"},
    {"empty_column", 2, {{0, 0, 1}, {1, 0, 2}}, {}, {1}, "unknowns in no equation: unit.var1"},
    {"empty_row", 2, {{0, 0, 1}, {0, 1, 2}}, {1}, {}, "equations with no unknowns: unit.eq1"},
    {"more_equations_than_unknowns_in_a_part",
     3,
     {{0, 0, 1}, {0, 1, 1}, {0, 2, 1}, {1, 0, 1}, {2, 0, 1}},
     {0, 1, 2},
     {0, 1, 2},
     "equations unit.eq1, unit.eq2 involve only unknowns unit.var0"},
};
INSTANTIATE_TEST_SUITE_P(Cases, NewtonSingular, ::testing::ValuesIn(kSingular),
                         [](const auto& info) { return std::string(info.param.name); });

// An unknown that only a branch not in force reads (its one entry is 0 at
// these values) and the two equations left dependent by it: met at the
// start, which already solves the rest, or after steps towards it, the
// report names the same equations and unknowns.
struct UnreadCase {
  const char* name;
  std::vector<double> start;
  const char* where;  // where the singularity is met
};
void PrintTo(const UnreadCase& c, std::ostream* os) { *os << c.name; }

class NewtonUnread : public ::testing::TestWithParam<UnreadCase> {};

TEST_P(NewtonUnread, IsReportedAlikeWhereverItIsMet) {
  const UnreadCase& c = GetParam();
  // var0 = 1 twice over (eq1 = 2 eq0), var1 read by eq1 with a 0
  // coefficient, var2 = 3.
  Problem p = Linear(3, {{0, 0, 1}, {1, 0, 2}, {1, 1, 0}, {2, 2, 1}}, {1, 2, 3});
  p.eqNames = {"unit.eq0", "unit.eq1", "unit.eq2"};
  p.unkNames = {"unit.var0", "unit.var1", "unit.var2"};
  std::vector<double> x = c.start;
  const NewtonReport r = zek::SolveNewton(p, x);
  ASSERT_EQ(r.status, SolveStatus::Singular) << r.message;
  EXPECT_TRUE(Contains(r.message, c.where)) << r.message;
  EXPECT_TRUE(Contains(r.message, "dependent equations: unit.eq0, unit.eq1;")) << r.message;
  EXPECT_TRUE(Contains(r.message, "undetermined unknowns: unit.var1;")) << r.message;
  EXPECT_TRUE(Contains(r.message, "no equation in force reads unit.var1 at these values")) << r.message;
  EXPECT_FALSE(Contains(r.message, "unit.eq2")) << r.message;
  EXPECT_EQ(r.equations, (std::vector<int>{0, 1})) << r.message;
  EXPECT_EQ(r.unknowns, (std::vector<int>{1})) << r.message;
}

const UnreadCase kUnread[] = {
    {"at_a_start_that_solves_the_rest", {1, 0.5, 3}, "at the starting point"},
    {"after_steps_to_it", {0, 0.5, 0}, "after iteration"},
};
INSTANTIATE_TEST_SUITE_P(Cases, NewtonUnread, ::testing::ValuesIn(kUnread),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Residuals and Jacobians that cannot be used

struct BadValueCase {
  const char* name;
  std::function<void(Problem&)> spoil;
  SolveStatus status;
  const char* phrase;
  int residualCalls, jacobianCalls;
};
void PrintTo(const BadValueCase& c, std::ostream* os) { *os << c.name; }

class NewtonBadValues : public ::testing::TestWithParam<BadValueCase> {};

TEST_P(NewtonBadValues, ReportedByNameWithoutIterating) {
  const BadValueCase& c = GetParam();
  Problem p = Linear(2, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}}, {1, 2});
  p.eqNames = {"valve.flow", "valve.dp"};
  p.unkNames = {"valve.F", "valve.P"};
  c.spoil(p);
  std::vector<double> x = {0, 0};
  NewtonReport r = zek::SolveNewton(p, x);
  EXPECT_EQ(r.status, c.status) << r.message;
  EXPECT_TRUE(Contains(r.message, c.phrase)) << r.message;
  EXPECT_EQ(r.iterations, 0);
  EXPECT_EQ(r.residualCalls, c.residualCalls);
  EXPECT_EQ(r.jacobianCalls, c.jacobianCalls);
  EXPECT_EQ(r.factorisations, 0);
  if (c.status == SolveStatus::NonFinite) {
    EXPECT_TRUE(Contains(r.message, "moving valve.F, valve.P within their bounds did not help"))
        << r.message;
  }
  EXPECT_EQ(x, (std::vector<double>{0, 0}));  // the start given, not a moved one
}

// Wraps the residuals so that equation 1 gets `value`.
std::function<void(Problem&)> ResidualOneIs(double value) {
  return [value](Problem& p) {
    auto inner = p.residuals;
    p.residuals = [inner, value](const double* x, double* f) {
      inner(x, f);
      f[1] = value;
      return true;
    };
  };
}

// Values that are not finite at the start are tried again from three
// starts moved a little (the moves cannot help here): four evaluations.
const BadValueCase kBadValues[] = {
    {"nan_residual", ResidualOneIs(kNaN), SolveStatus::NonFinite, "valve.dp = nan", 4, 0},
    {"huge_residual", ResidualOneIs(1e31), SolveStatus::NonFinite, "valve.dp = 1e+31", 4, 0},
    {"infinite_jacobian_entry",
     [](Problem& p) {
       p.jacobian = [](const double*, double* v) {
         v[0] = 1, v[1] = HUGE_VAL, v[2] = 1;
         return true;
       };
     },
     SolveStatus::NonFinite, "d valve.dp / d valve.F = inf", 4, 4},
    {"jacobian_entry_not_written",
     [](Problem& p) {
       p.jacobian = [](const double*, double* v) {
         v[0] = 1, v[2] = 1;
         return true;
       };
     },
     SolveStatus::NonFinite, "d valve.dp / d valve.F = nan", 4, 4},
    {"residuals_refused",
     [](Problem& p) { p.residuals = [](const double*, double*) { return false; }; },
     SolveStatus::EvaluationFailed, "at the starting point, the residuals could not be evaluated",
     1, 0},
    {"residuals_threw",
     [](Problem& p) {
       p.residuals = [](const double*, double*) -> bool { throw std::runtime_error("no steam"); };
     },
     SolveStatus::EvaluationFailed, "Residuals threw: no steam", 1, 0},
    {"jacobian_refused",
     [](Problem& p) { p.jacobian = [](const double*, double*) { return false; }; },
     SolveStatus::EvaluationFailed, "the Jacobian could not be evaluated", 1, 1},
};
INSTANTIATE_TEST_SUITE_P(Cases, NewtonBadValues, ::testing::ValuesIn(kBadValues),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NewtonSolver, StepsIntoUndefinedResidualsAreShortened) {
  // log(x) = 1 from x = 10: the full step lands at -3, where log is NaN.
  Problem p = Scalar([](double x) { return std::log(x) - 1; }, [](double x) { return 1 / x; });
  std::vector<double> x = {10};
  NewtonReport r = zek::SolveNewton(p, x);
  ASSERT_EQ(r.status, SolveStatus::Converged) << r.message;
  EXPECT_NEAR(x[0], std::exp(1.0), 1e-12);
  EXPECT_GT(r.residualCalls, r.iterations + 1);  // some trials were rejected
}

TEST(NewtonSolver, DampingTamesAnOvershootingStep) {
  // atan(x) = 0 from x = 3: plain Newton steps to -9.5, then further out
  // each time; halving the steps brings it in.
  Problem p =
      Scalar([](double x) { return std::atan(x); }, [](double x) { return 1 / (1 + x * x); });
  std::vector<double> x = {3};
  NewtonReport r = zek::SolveNewton(p, x);
  ASSERT_EQ(r.status, SolveStatus::Converged) << r.message;
  EXPECT_NEAR(x[0], 0.0, 1e-12);
  ASSERT_GE(p.evaluated.size(), 3u);
  for (size_t k = 1; k < p.evaluated.size(); ++k) EXPECT_LT(std::abs(p.evaluated[k][0]), 10.0);
}

TEST(NewtonSolver, NoUsableStepIsReportedByName) {
  // sqrt(x - 5.5) + 1 has no root and is undefined below 5.5: from just
  // above 5.5 every Newton trial lands in the undefined part; a regularised
  // step reaches the edge, where the slope is infinite.
  Problem p = Scalar([](double x) { return std::sqrt(x - 5.5) + 1; },
                     [](double x) { return 0.5 / std::sqrt(x - 5.5); });
  p.eqNames = {"pump.head"};
  p.unkNames = {"pump.speed"};
  std::vector<double> x = {5.5001};
  NewtonReport r = zek::SolveNewton(p, x);
  EXPECT_EQ(r.status, SolveStatus::NonFinite) << r.message;
  EXPECT_TRUE(Contains(r.message, "d pump.head / d pump.speed = inf")) << r.message;
  EXPECT_GE(x[0], 5.5);  // the last usable point
  EXPECT_LE(x[0], 5.5001);
}

// A flag set by a run-time condition (c = 0 while u < 0.9, else 1, and
// u = 1), its condition not told, after fifty links whose start is a hair
// off.
Problem FlagAndLinks(int links) {
  const int n = 2 + links;
  Problem p;
  p.n = n;
  p.rows = {0, 0, 1};
  p.cols = {0, 1, 1};  // u's row names c, so c's block is solved first
  for (int k = 2; k < n; ++k) p.rows.push_back(k), p.cols.push_back(k);
  p.scales.assign(n, 1.0);
  p.scales[0] = 10.0;
  p.residuals = [n](const double* x, double* f) {
    f[0] = x[0] - 1.0;
    f[1] = x[1] - (x[0] >= 0.9 ? 1.0 : 0.0);
    for (int k = 2; k < n; ++k) f[k] = x[k] - k;
    return true;
  };
  p.jacobian = [n](const double*, double* v) {
    v[0] = 1.0, v[1] = 0.0, v[2] = 1.0;
    for (int k = 2; k < n; ++k) v[k + 1] = 1.0;
    return true;
  };
  return p;
}
std::vector<double> FlagAndLinksStart(int links) {
  std::vector<double> x(2 + links);
  x[0] = 0.5, x[1] = 0.0;
  for (int k = 2; k < 2 + links; ++k) x[k] = k + 1e-3;
  return x;
}

// Newton stops on the flag's edge, and the start solved block by block
// (the flag first, the links one step each, u = 1) is left one step from
// the answer.  The blocks' steps leave that step to Newton.
TEST(NewtonSolver, TheStepsOfTheStartSolvedBlockByBlockLeaveNewtonItsOwn) {
  const int links = 50;
  Problem p = FlagAndLinks(links);
  std::vector<double> x = FlagAndLinksStart(links);
  const NewtonReport r = zek::SolveNewton(p, x);
  ASSERT_EQ(r.status, SolveStatus::Converged) << r.message;
  EXPECT_DOUBLE_EQ(x[0], 1.0);
  EXPECT_DOUBLE_EQ(x[1], 1.0);
}

// The blocks taken first: the flag's block, then each link in one step,
// and Newton has one step left, for u.
TEST(NewtonSolver, BlocksFirstSolvesTheStartBlockByBlockBeforeNewton) {
  const int links = 50;
  Problem p = FlagAndLinks(links);
  NewtonOptions blocks;
  blocks.blocksFirst = true;
  std::vector<double> x = FlagAndLinksStart(links);
  const NewtonReport r = zek::SolveNewton(p, x, blocks);
  ASSERT_EQ(r.status, SolveStatus::Converged) << r.message;
  EXPECT_LE(r.iterations, links + 2);  // a step for the flag and each link, one of Newton's for u
  EXPECT_DOUBLE_EQ(x[1], 1.0);
  for (int k = 2; k < 2 + links; ++k) EXPECT_DOUBLE_EQ(x[k], k);
}

// A system that evaluates its parts as a model host does: the rows asked
// for alone, at its own point (the rest of f and of the values left as
// they were), counting the rows asked for.
struct PartsProblem : Problem {
  std::vector<double> point;
  long rowsAsked = 0;
  void HoldPoint(const double* x) override { point.assign(x, x + n); }
  void MoveUnknowns(const int* c, const double* values, int count) override {
    for (int k = 0; k < count; ++k) point[c[k]] = values[k];
  }
  bool PartResiduals(const int* r, int count, double* f) override {
    std::vector<double> all(n);
    if (!Residuals(point.data(), all.data())) return false;
    for (int k = 0; k < count; ++k) f[r[k]] = all[r[k]];
    rowsAsked += count;
    return true;
  }
  bool PartJacobian(const int* r, int count, double* values) override {
    std::vector<double> all(rows.size());
    if (!Jacobian(point.data(), all.data())) return false;
    std::vector<char> asked(n, 0);
    for (int k = 0; k < count; ++k) asked[r[k]] = 1;
    for (size_t t = 0; t < rows.size(); ++t)
      if (asked[rows[t]]) values[t] = all[t];
    return true;
  }
};

// The blocks of the links ask for a few rows each, and a system that
// evaluates those rows alone gets the answer, the steps and the
// evaluations of one evaluated whole (the defaults) at every block.
TEST(NewtonSolver, TheBlocksEvaluateTheRowsTheirUnknownsReachAlone) {
  const int links = 50;
  NewtonOptions blocks;
  blocks.blocksFirst = true;
  Problem whole = FlagAndLinks(links);
  PartsProblem parts;
  static_cast<Problem&>(parts) = FlagAndLinks(links);
  std::vector<double> wholeX = FlagAndLinksStart(links), partsX = wholeX;
  const NewtonReport w = zek::SolveNewton(whole, wholeX, blocks);
  const NewtonReport p = zek::SolveNewton(parts, partsX, blocks);
  ASSERT_EQ(w.status, SolveStatus::Converged) << w.message;
  ASSERT_EQ(p.status, SolveStatus::Converged) << p.message;
  EXPECT_EQ(partsX, wholeX);
  EXPECT_EQ(p.iterations, w.iterations);
  EXPECT_EQ(p.residualCalls, w.residualCalls);
  EXPECT_EQ(p.jacobianCalls, w.jacobianCalls);
  // Each of the 51 blocks asks for its row at each of its evaluations (a
  // handful); every row at every evaluation would be 52 times as many.
  EXPECT_GT(parts.rowsAsked, 0);
  EXPECT_LE(parts.rowsAsked, 10 * (links + 2));
}

// ---------------------------------------------------------------------------
// Starts where Newton's method has no step, and convergence on steps

// x y = 2 and x - 2 y = -1, to be solved from (0, 0), where the first row
// has no slope: the Jacobian is singular there but not at the answers.
Problem SingularAtTheOrigin() {
  Problem p;
  p.n = 2;
  p.rows = {0, 0, 1, 1};
  p.cols = {0, 1, 0, 1};
  p.residuals = [](const double* x, double* f) {
    f[0] = x[0] * x[1] - 2;
    f[1] = x[0] - 2 * x[1] + 1;
    return true;
  };
  p.jacobian = [](const double* x, double* v) {
    v[0] = x[1], v[1] = x[0], v[2] = 1, v[3] = -2;
    return true;
  };
  return p;
}

TEST(NewtonSolver, ASingularStartIsLeftByARegularisedStep) {
  Problem p = SingularAtTheOrigin();
  std::vector<double> x = {0, 0};
  NewtonReport r = zek::SolveNewton(p, x);
  ASSERT_EQ(r.status, SolveStatus::Converged) << r.message;
  EXPECT_NEAR(x[0] * x[1], 2.0, 1e-10);
  EXPECT_NEAR(x[0] - 2 * x[1], -1.0, 1e-10);
}

// The same with the blocks first: the one block cannot be solved on its
// own at the origin, so the solve goes back to the start as given and
// Newton solves it as it would without.
TEST(NewtonSolver, BlocksFirstFallsBackToTheStartWhereABlockFails) {
  Problem p = SingularAtTheOrigin();
  std::vector<double> plainX = {0, 0}, blocksX = {0, 0};
  const NewtonReport plain = zek::SolveNewton(p, plainX);
  NewtonOptions blocks;
  blocks.blocksFirst = true;
  const NewtonReport first = zek::SolveNewton(p, blocksX, blocks);
  ASSERT_EQ(plain.status, SolveStatus::Converged) << plain.message;
  ASSERT_EQ(first.status, SolveStatus::Converged) << first.message;
  EXPECT_NEAR(blocksX[0] * blocksX[1], 2.0, 1e-10);
  EXPECT_NEAR(blocksX[0] - 2 * blocksX[1], -1.0, 1e-10);
  EXPECT_GE(first.iterations, plain.iterations);
}

TEST(NewtonSolver, AStartThatCannotBeEvaluatedIsMovedInsideTheBounds) {
  // log x = 1 with x >= 0 from x = 0, where the residual is -inf.
  Problem p = Scalar([](double x) { return std::log(x) - 1; }, [](double x) { return 1 / x; });
  p.lower = {0};
  p.upper = {10};
  std::vector<double> x = {0};
  NewtonReport r = zek::SolveNewton(p, x);
  ASSERT_EQ(r.status, SolveStatus::Converged) << r.message;
  EXPECT_NEAR(x[0], std::exp(1.0), 1e-12);
  EXPECT_GT(p.evaluated.at(1)[0], 0.0);  // moved up, into the box
}

TEST(NewtonSolver, ATinyRateIsFoundNotLeftAtItsStart) {
  // r = k c with k = 1e-31 and c = 1: from r = 0 the residual is 1e-31,
  // within any tolerance, but r is not found until it is 1e-31.
  const double k = 1e-31;
  Problem p = Linear(2, {{0, 0, 1}, {0, 1, -k}, {1, 1, 1}}, {0, 1});
  std::vector<double> x = {0, 1};
  NewtonReport r = zek::SolveNewton(p, x);
  ASSERT_EQ(r.status, SolveStatus::Converged) << r.message;
  EXPECT_DOUBLE_EQ(x[0], k);
  EXPECT_EQ(r.iterations, 1);
}

// A fit's root row in miniature: c |r| = 0 asks r to be 0 (a branch not
// in force reads w there, an entry of 0 in the row's pattern).  From just
// below 0 the step to 0 carries r across it by rounding, and the step is
// judged first on the start's factors, whose slope of the row is the
// other side's: the row's value c |r| is still r's own term alone, and r
// at that noise its 0 found, as the line c r = 0 finds it.  Beside it
// z = e / w, a trace the first step leaves met to the tolerance, which
// the answer's own matrix asks to move by more than its value: were the
// kink refused on the start's factors, the test on the answer's matrix
// alone would hold z, and the kink would take one iteration more than the
// line.
TEST(NewtonSolver, AnUnknownAskedToBeZeroByAKinkIsFoundAcrossIt) {
  struct Case {
    double c, scale, r0;
  };
  const Case cases[] = {{1.3, 7.0, -3e-20}, {1.3, 7.0, -4e-18}, {1.3, 7.0, -1e-12},
                        {0.7, 7.0, -6e-28}, {0.7, 7.0, -1e-12}, {1.0, 1.0, -1e-30}};
  const double e = 1e-11;
  for (const Case& k : cases) {
    int iterations[2] = {-1, -1};
    for (const bool kink : {false, true}) {
      SCOPED_TRACE(testing::Message() << "c " << k.c << ", scale " << k.scale << ", r0 " << k.r0
                                      << (kink ? ", c |r|" : ", c r"));
      Problem p;
      p.n = 3;  // r, w, z
      p.rows = {0, 0, 1, 2, 2};
      p.cols = {0, 1, 1, 1, 2};
      p.unkNames = {"RESID", "W", "Z"};
      p.scales = {k.scale, 1.0, 1.0};
      const double c = k.c;
      p.residuals = [c, kink, e](const double* x, double* f) {
        f[0] = c * (kink ? std::abs(x[0]) : x[0]);
        f[1] = x[1] - 1.0;
        f[2] = x[1] * x[2] - e;
        return true;
      };
      p.jacobian = [c, kink](const double* x, double* v) {
        v[0] = c * (kink && x[0] < 0.0 ? -1.0 : 1.0);
        v[1] = 0.0;
        v[2] = 1.0;
        v[3] = x[2];
        v[4] = x[1];
        return true;
      };
      std::vector<double> x = {k.r0, 4.0, 0.0};
      NewtonReport r = zek::SolveNewton(p, x);
      ASSERT_EQ(r.status, SolveStatus::Converged) << r.message;
      EXPECT_LE(std::abs(x[0]), 1e-15 * std::abs(k.r0));
      EXPECT_EQ(x[1], 1.0);
      EXPECT_NEAR(x[2], e, 1e-10);  // met to the residual tolerance
      iterations[kink] = r.iterations;
    }
    EXPECT_EQ(iterations[1], iterations[0]) << "c " << k.c << ", scale " << k.scale << ", r0 " << k.r0;
  }
}

// A share held at 0 by a row that reads it alone at these values (a
// liquid's fraction held where it is the other's incipient copy, with the
// clip's other unknowns weighed by 0), beside a row that reads it with
// another unknown still converging: 0.7 h + exp(w) = a, h + 0 w = 0.  The
// factors take h's pivot from the first row and leave h and its step at
// the noise of that row's elimination, at some a (the last four below) a
// step longer than h while that row is still off by more than rounding.  The
// row that holds h alone gives its step exactly: h is found, and the
// solve takes the iterations of the same system whose hold reads h alone
// in its pattern too (solved as a block of its own, exactly); judged on
// the other rows, each of those four took one more.
TEST(NewtonSolver, AnUnknownHeldAtZeroByItsOwnRowIsFoundAtTheNoiseOfTheOthers) {
  for (const double a : {2.0, 3.7, 8.0, 18.1, 28.2, 36.6}) {
    int iterations[2] = {-1, -1};
    for (const bool weighed : {false, true}) {
      SCOPED_TRACE(testing::Message() << "a " << a << (weighed ? ", the hold reading w by 0" : ", h alone"));
      Problem p;
      p.n = 2;  // h, w
      p.rows = {0, 0, 1};
      p.cols = {0, 1, 0};
      if (weighed) {
        p.rows.push_back(1);
        p.cols.push_back(1);
      }
      p.scales = {0.3, 1.0};
      p.residuals = [a](const double* x, double* f) {
        f[0] = 0.7 * x[0] + std::exp(x[1]) - a;
        f[1] = x[0];
        return true;
      };
      p.jacobian = [weighed](const double* x, double* v) {
        v[0] = 0.7;
        v[1] = std::exp(x[1]);
        v[2] = 1.0;
        if (weighed) v[3] = 0.0;
        return true;
      };
      std::vector<double> x = {0.0, 0.0};
      NewtonReport r = zek::SolveNewton(p, x);
      ASSERT_EQ(r.status, SolveStatus::Converged) << r.message;
      EXPECT_LE(std::abs(x[0]), 1e-15);  // at the noise of 0
      EXPECT_NEAR(x[1], std::log(a), 1e-10);
      iterations[weighed] = r.iterations;
    }
    EXPECT_EQ(iterations[1], iterations[0]) << "a " << a;
  }
}

TEST(NewtonSolver, ATinyRateAgainstItsBoundIsConvergedThere) {
  // v = -1e-20 w with w = 1 and v >= 0: the answer lies beyond v's bound by
  // 1e-20 (a clipped phase fraction's slope beyond the phase boundary).
  // From v = 0 the step pushes v outward; held there, nothing is left to
  // take, so the solve is converged on the bound, not stuck.
  Problem p = Linear(2, {{0, 0, 1}, {0, 1, 1e-20}, {1, 1, 1}}, {0, 1});
  p.lower = {0, -HUGE_VAL};
  p.upper = {HUGE_VAL, HUGE_VAL};
  std::vector<double> x = {0, 1};
  NewtonReport r = zek::SolveNewton(p, x);
  ASSERT_EQ(r.status, SolveStatus::Converged) << r.message;
  EXPECT_EQ(x[0], 0.0);
  EXPECT_EQ(x[1], 1.0);
}

// A total condenser's bubble point in miniature: the reported fraction v
// is held at 0 (v = 0), the flash clips its wide fraction w,
//   v - c = s (w - c),  c = max(0, min(w, 1)),
// and w = t^2 - 1 ties it to the temperature t.  From a subcooled start
// (w < 0) the clip is flat and the pivot of w is the slope s, below the
// pivot limit; yet Newton's direction moves w to the corner at once, and
// t to the bubble point 1 as Newton's method does, whatever the slope:
// a flash's 1e-20 (below it in the scaled unknowns, or at it), or one
// merely below the limit.
TEST(NewtonSolver, AClippedFractionHeldAtItsBoundIsReachedFromBeyondIt) {
  struct Case {
    double slope, scale;  // s, and the scale of w
  };
  for (const Case c : {Case{1e-20, 0.1}, Case{1e-20, 1.0}, Case{1e-16, 1.0}}) {
    SCOPED_TRACE(testing::Message() << "slope " << c.slope << ", scale of w " << c.scale);
    Problem p;
    p.n = 3;  // v, w, t
    p.rows = {0, 1, 1, 2, 2};
    p.cols = {0, 0, 1, 1, 2};
    p.eqNames = {"holder.VF", "flash.clipped", "flash.summation"};
    p.unkNames = {"VF", "VFW", "T"};
    p.scales = {1.0, c.scale, 1.0};
    const double s = c.slope;
    p.residuals = [s](const double* x, double* f) {
      const double clip = std::max(0.0, std::min(x[1], 1.0));
      f[0] = x[0];
      f[1] = x[0] - clip - s * (x[1] - clip);
      f[2] = x[1] - (x[2] * x[2] - 1);
      return true;
    };
    p.jacobian = [s](const double* x, double* v) {
      // A tie of the clip takes the slope of its inside, as the equation
      // language's max and min do.
      const double dc = x[1] >= 0.0 && x[1] <= 1.0 ? 1.0 : 0.0;
      v[0] = 1;
      v[1] = 1;
      v[2] = -dc - s * (1 - dc);
      v[3] = 1;
      v[4] = -2 * x[2];
      return true;
    };
    std::vector<double> x = {0, -0.2, 0.5};
    NewtonReport r = zek::SolveNewton(p, x);
    EXPECT_EQ(r.status, SolveStatus::Converged) << r.message;
    EXPECT_EQ(x[0], 0.0);
    EXPECT_NEAR(x[1], 0.0, 1e-15);
    EXPECT_NEAR(x[2], 1.0, 1e-12);
    EXPECT_LE(r.iterations, 6);
  }
}

// Where Newton's direction from factors below the pivot limit is noise,
// the regularised step follows.  With d = x - y,
//   x + y = 2,  x + y - 2 + e d + d^2 = c,
// the Jacobian at d = 0 is singular but for e = 1e-16 (every pivot
// non-zero); the inconsistent right side asks d to move by c / e, where
// the d^2 term raises the residuals; within bounds the step leaves them
// and is not tried there.  The answer has x + y = 2 and e d + d^2 = c.
TEST(NewtonSolver, ANewtonDirectionBelowThePivotLimitThatIsNoiseGivesWayToARegularisedStep) {
  const double e = 1e-16, c = 0.01;
  struct Case {
    double lower, upper, start;
  };
  for (const Case b : {Case{-HUGE_VAL, HUGE_VAL, 0.0}, Case{0.0, 10.0, 0.5}}) {
    SCOPED_TRACE(testing::Message() << "bounds [" << b.lower << ", " << b.upper << "]");
    Problem p;
    p.n = 2;
    p.rows = {0, 0, 1, 1};
    p.cols = {0, 1, 0, 1};
    p.lower = {b.lower, b.lower};
    p.upper = {b.upper, b.upper};
    p.residuals = [=](const double* x, double* f) {
      const double d = x[0] - x[1];
      f[0] = x[0] + x[1] - 2;
      f[1] = x[0] + x[1] - 2 + e * d + d * d - c;
      return true;
    };
    p.jacobian = [=](const double* x, double* v) {
      const double d = x[0] - x[1];
      v[0] = 1, v[1] = 1;
      v[2] = 1 + e + 2 * d, v[3] = 1 - e - 2 * d;
      return true;
    };
    std::vector<double> x = {b.start, b.start};
    NewtonReport r = zek::SolveNewton(p, x);
    EXPECT_EQ(r.status, SolveStatus::Converged) << r.message;
    const double d = (-e + std::sqrt(e * e + 4 * c)) / 2;
    EXPECT_NEAR(x[0] + x[1], 2.0, 1e-12);
    EXPECT_NEAR(std::abs(x[0] - x[1]), d, 1e-10);
    EXPECT_EQ(p.pointsOutOfBounds, 0);
  }
}

// A stage fed its bubble point in miniature: the other liquid's fraction
// x >= 0 is asked by its row to lie e below 0, within the residual
// tolerance (x + e = 0), and y = 1 + k x ties another unknown to it with
// a large slope k.  On x's bound the equations are met to e, and with x
// held there y = 1 meets its own row exactly: that is the answer.  The
// whole solve's step takes x to -e and y by -k e with it (1e-7 to 1e-5 of
// its size, past the step tolerance), a step y cannot take alone (no
// fraction of it lowers the residuals): the step is judged with x pinned.
TEST(NewtonSolver, TheStepOfTheOthersIsJudgedWithTheHeldUnknownsPinned) {
  for (const double e : {1e-11, 5e-11})
    for (const double k : {1e4, 1e6}) {
      SCOPED_TRACE(testing::Message() << "e " << e << ", k " << k);
      Problem p = Linear(2, {{0, 0, 1}, {1, 1, 1}, {1, 0, -k}}, {-e, 1});
      p.unkNames = {"LF1", "GAMMA"};
      p.lower = {0.0, -HUGE_VAL};
      p.upper = {HUGE_VAL, HUGE_VAL};
      std::vector<double> x = {0.0, 1.0};
      NewtonReport r = zek::SolveNewton(p, x);
      ASSERT_EQ(r.status, SolveStatus::Converged) << r.message;
      EXPECT_EQ(r.iterations, 0);
      EXPECT_EQ(x[0], 0.0);
      EXPECT_EQ(x[1], 1.0);
    }
}

TEST(NewtonSolver, AFreeClippedFractionOnItsBoundAtABubblePointToRoundingIsTheAnswer) {
  // A flash on its bubble point in miniature, its fraction v in [0, 1] not
  // held: v - c = 1e-20 (w - c) with c = max(0, min(w, 1)), the wide
  // fraction w = 1e-9 (t^2 - 2) + 1e-25 and 1 - 2 / t^2 = 0.  No double
  // solves the last row: at either neighbour of sqrt 2 its residual is
  // 2.2e-16, which no step lowers, and w lies within 1e-24 of the bound,
  // on one side or the other, with v on its bound 0.  That is the answer
  // to rounding, though the step asks v or w to move by more than its
  // value: the clip's row is met to the noise of its unknowns at their
  // scales, which their first-order sizes (0 for v on its bound, w or
  // 1e-20 w beside it) do not show.  Refused, no step could better it.
  Problem p;
  p.n = 3;  // v, w, t
  p.rows = {0, 0, 1, 1, 2};
  p.cols = {0, 1, 1, 2, 2};
  p.unkNames = {"VF", "VFW", "T"};
  p.lower = {0.0, -HUGE_VAL, -HUGE_VAL};
  p.upper = {1.0, HUGE_VAL, HUGE_VAL};
  p.residuals = [](const double* x, double* f) {
    const double c = std::max(0.0, std::min(x[1], 1.0));
    f[0] = x[0] - c - 1e-20 * (x[1] - c);
    f[1] = x[1] - 1e-9 * (x[2] * x[2] - 2) - 1e-25;
    f[2] = 1 - 2 / (x[2] * x[2]);
    return true;
  };
  p.jacobian = [](const double* x, double* v) {
    const double dc = x[1] >= 0.0 && x[1] <= 1.0 ? 1.0 : 0.0;
    v[0] = 1;
    v[1] = -dc - 1e-20 * (1 - dc);
    v[2] = 1;
    v[3] = -2e-9 * x[2];
    v[4] = 4 / (x[2] * x[2] * x[2]);
    return true;
  };
  for (double t : {std::nextafter(std::sqrt(2.0), 0.0), std::sqrt(2.0)}) {
    SCOPED_TRACE(testing::Message() << "t " << t);
    std::vector<double> x = {0.0, 1e-9 * (t * t - 2) + 1e-25, t};
    const std::vector<double> start = x;
    NewtonReport r = zek::SolveNewton(p, x);
    ASSERT_EQ(r.status, SolveStatus::Converged) << r.message;
    EXPECT_EQ(r.iterations, 0);
    EXPECT_EQ(x, start);
  }
}

// A trace's activity coefficient in miniature: g = exp(A (1 - x)) of its
// fraction x (A = 35), and x g = c, the trace's activity, both unknowns
// positive at a scale of 1, g near 1.6e15 at the answer x = 1e-3.  The
// rows read g by its relative change: against each row's largest term its
// entries are 1 / (A g) and x / g, and the matrix's pivot ratio is near
// 2e-17 at every iterate, below the limit of 1e-14; with g's column at
// its size at the start, 1e15, it is near 0.02.  From x = 1e-2 the solve
// converges in a few iterations; judged on the matrix's own ratio alone
// it was refused as singular after 10.
TEST(NewtonSolver, APositiveUnknownFarPastItsScaleIsJudgedAtItsStartingSizeInThePivotRatio) {
  constexpr double a = 35.0, xStar = 1e-3;
  const double c = xStar * std::exp(a * (1 - xStar));
  Problem p;
  p.n = 2;  // x, g
  p.rows = {0, 0, 1, 1};
  p.cols = {0, 1, 0, 1};
  p.unkNames = {"X2", "GAMMA2"};
  p.lower = {0.0, 0.0};
  p.upper = {1.0, HUGE_VAL};
  p.residuals = [=](const double* x, double* f) {
    f[0] = x[1] - std::exp(a * (1 - x[0]));
    f[1] = x[0] * x[1] - c;
    return true;
  };
  p.jacobian = [=](const double* x, double* v) {
    v[0] = a * std::exp(a * (1 - x[0]));
    v[1] = 1;
    v[2] = x[1];
    v[3] = x[0];
    return true;
  };
  std::vector<double> x = {1e-2, 1e15};
  NewtonReport r = zek::SolveNewton(p, x);
  ASSERT_EQ(r.status, SolveStatus::Converged) << r.message;
  EXPECT_NEAR(x[0], xStar, 1e-12);
  EXPECT_NEAR(x[1], std::exp(a * (1 - xStar)), 1e-9 * x[1]);
  EXPECT_LE(r.iterations, 10);
}

// ---------------------------------------------------------------------------
// Malformed problems

struct BadProblemCase {
  const char* name;
  std::function<void(Problem&, std::vector<double>&)> spoil;
  const char* phrase;
};
void PrintTo(const BadProblemCase& c, std::ostream* os) { *os << c.name; }

class NewtonBadProblem : public ::testing::TestWithParam<BadProblemCase> {};

TEST_P(NewtonBadProblem, IsRefusedBeforeAnyEvaluation) {
  const BadProblemCase& c = GetParam();
  Problem p = Linear(2, {{0, 0, 1}, {1, 1, 1}}, {1, 2});
  p.unkNames = {"heater.T", "heater.Q"};
  std::vector<double> x = {0, 0};
  c.spoil(p, x);
  NewtonReport r = zek::SolveNewton(p, x);
  EXPECT_EQ(r.status, SolveStatus::BadProblem) << r.message;
  EXPECT_TRUE(Contains(r.message, c.phrase)) << r.message;
  EXPECT_EQ(r.residualCalls, 0);
}

const BadProblemCase kBadProblems[] = {
    {"row_out_of_range", [](Problem& p, auto&) { p.rows[1] = 2; }, "entry 1 is (2, 1)"},
    {"negative_column", [](Problem& p, auto&) { p.cols[0] = -1; }, "entry 0 is (0, -1)"},
    {"pattern_lengths_differ", [](Problem& p, auto&) { p.cols.pop_back(); }, "row indices but"},
    {"start_of_the_wrong_size", [](Problem&, auto& x) { x.push_back(0); },
     "3 start values for 2 unknowns"},
    {"zero_scale",
     [](Problem& p, auto&) {
       p.scales = {1, 0};
     },
     "scale of heater.Q is 0"},
    {"bounds_crossed",
     [](Problem& p, auto&) {
       p.lower = {5, 0};
       p.upper = {4, 1};
     },
     "bounds of heater.T are [5, 4]"},
    {"nan_start", [](Problem&, auto& x) { x[1] = kNaN; }, "start value of heater.Q is nan"},
};
INSTANTIATE_TEST_SUITE_P(Cases, NewtonBadProblem, ::testing::ValuesIn(kBadProblems),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
