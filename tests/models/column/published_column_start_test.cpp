// The start of a run of the published column (tests/support/published_column.h)
// from the values its build gives, on its own, lengthened in series and
// copied side by side: Newton's method finds it from the stages' walk,
// without solving the start block by block; and the parts of the
// system a block's solve evaluates are the whole evaluation's rows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "models/column/stage/stage.h"
#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_integrator.h"
#include "tests/support/published_column.h"

namespace {

struct StartLayout {
  const char* name;
  int stages, copies;
};
void PrintTo(const StartLayout& c, std::ostream* os) { *os << c.name; }

class PublishedColumnStart : public ::testing::TestWithParam<StartLayout> {};

// The holdups were made from x = 0.3 on every stage with the vapour in
// equilibrium with it, in a volume twice the liquid's at the bubble
// pressure of x = 0.3: the start is x = 0.3 and that pressure on every
// stage (the pressure from the package's K-values, as the build found
// it).  A start solved block by block evaluates the stages some 200 times
// each; Newton's method from the walk's starts a few times in all.
TEST_P(PublishedColumnStart, NewtonFindsItFromTheBuildsValues) {
  const StartLayout& c = GetParam();
  published_column::Column column(c.stages, c.copies);
  ASSERT_TRUE(column.error.empty()) << column.error;
  zek::Integrator run(column.fs);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const zek::IntegrationReport& r = run.Report();
  EXPECT_LE(r.newtonIterations, 4) << r.Summary();
  EXPECT_LE(r.residualCalls, 10) << r.Summary();

  const ferrant::PropertyPackage pkg(
      {ferrant::FindComponent(published_column::kLight), ferrant::FindComponent(published_column::kHeavy)});
  const double x0 = published_column::kColumnStart;
  const std::vector<double> liquid = {x0, 1.0 - x0};
  const auto k = pkg.KValues(column.temperature, 1.0, liquid);
  const double bubble = k[0].v * x0 + k[1].v * (1.0 - x0);
  const int first = c.copies > 1 ? 1 : 0, last = c.copies > 1 ? c.copies : 0;
  for (int copy = first; copy <= last; ++copy)
    for (int i = 1; i <= c.stages; ++i) {
      const std::string s = published_column::Stage(i, copy);
      auto* x = dynamic_cast<ZQ_VarParam*>(column.fs.Find(published_column::Of(s + ".X", published_column::kLight)));
      auto* p = dynamic_cast<ZQ_VarParam*>(column.fs.Find(s + ".P"));
      ASSERT_NE(x, nullptr) << s;
      ASSERT_NE(p, nullptr) << s;
      EXPECT_NEAR(x->Value(), x0, 1e-9) << s;
      EXPECT_NEAR(p->Value(), bubble, 1e-7 * bubble) << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PublishedColumnStart,
                         ::testing::Values(StartLayout{"alone", kColumnStages, 1},
                                           StartLayout{"twice_as_long", 2 * kColumnStages, 1},
                                           StartLayout{"three_side_by_side", kColumnStages, 3}),
                         [](const ::testing::TestParamInfo<StartLayout>& info) { return std::string(info.param.name); });

// The rows of the stages listed and of the connections among them, as a
// block's solve asks for them, at a point where some of their unknowns
// moved: the same residuals and Jacobian entries as the whole system's
// there, and the rows of the stages not listed left as they were.
TEST(PublishedColumnParts, ARowsPartIsTheWholeEvaluationsRows) {
  published_column::Column column;
  ASSERT_TRUE(column.error.empty()) << column.error;
  zek::Assembly system(column.fs, zek::Phase::Initial);
  ASSERT_TRUE(system.Assemble()) << system.Error();
  const int n = system.Size();
  std::vector<int> rows, cols;
  system.Pattern(rows, cols);
  // The stages S10 and S11 and the connections that name either.
  auto listed = [](const std::string& name) {
    return name.rfind("S10:", 0) == 0 || name.rfind("S11:", 0) == 0 ||
           (name.rfind("connection ", 0) == 0 &&
            (name.find("S10.") != std::string::npos || name.find("S11.") != std::string::npos));
  };
  std::vector<int> part;
  std::vector<char> inPart(n, 0);
  for (int i = 0; i < n; ++i)
    if (listed(system.EquationName(i))) part.push_back(i), inPart[i] = 1;
  ASSERT_GT(part.size(), 20u);
  // Every unknown the part's rows read moves by a thousandth.
  std::vector<int> moved;
  std::vector<char> isMoved(n, 0);
  for (size_t t = 0; t < rows.size(); ++t)
    if (inPart[rows[t]] && !isMoved[cols[t]]) isMoved[cols[t]] = 1, moved.push_back(cols[t]);
  std::vector<double> x = system.Values(), at = x, values;
  for (int j : moved) {
    at[j] = x[j] * 1.001 + 1e-3 * system.Scale(j);
    values.push_back(at[j]);
  }
  std::vector<double> whole(n), wholeJ(rows.size());
  ASSERT_TRUE(system.Residuals(at.data(), whole.data()));
  ASSERT_TRUE(system.Jacobian(at.data(), wholeJ.data()));

  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> f(n, nan), v(rows.size(), nan);
  system.HoldPoint(x.data());
  system.MoveUnknowns(moved.data(), values.data(), static_cast<int>(moved.size()));
  ASSERT_TRUE(system.PartResiduals(part.data(), static_cast<int>(part.size()), f.data()));
  ASSERT_TRUE(system.PartJacobian(part.data(), static_cast<int>(part.size()), v.data()));
  for (int i : part) EXPECT_EQ(f[i], whole[i]) << system.EquationName(i);
  for (size_t t = 0; t < rows.size(); ++t) {
    if (inPart[rows[t]]) {
      EXPECT_EQ(v[t], wholeJ[t]) << system.EquationName(rows[t]) << " / " << system.UnknownName(cols[t]);
    }
  }
  for (int i = 0; i < n; ++i) {
    if (system.EquationName(i).rfind("S20:", 0) == 0) {
      EXPECT_TRUE(std::isnan(f[i])) << system.EquationName(i);
    }
  }
}

// The stages of copies side by side differ only in their values and
// connections: each stage runs a record that another runs too, on its own
// operands.
TEST(PublishedColumnRecords, CopiesSideBySideShareTheirStagesRecords) {
  published_column::Column column(kColumnStages, 2);
  ASSERT_TRUE(column.error.empty()) << column.error;
  zek::Integrator run(column.fs);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  for (int copy = 1; copy <= 2; ++copy)
    for (int i = 1; i <= kColumnStages; ++i) {
      const std::string s = published_column::Stage(i, copy);
      auto* stage = dynamic_cast<ZQ_STAGE*>(column.fs.Find(s));
      ASSERT_NE(stage, nullptr) << s;
      EXPECT_TRUE(stage->m_program.shared()) << s;
    }
}

}  // namespace
