// The cooler's product on a shorter list than its own: the components the
// two lists share are formed when the equations are set up, once per
// build, so that evaluations allocate nothing; a build after the list
// changed forms them anew.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/zek/zek_alloc.h"
#include "tests/models/machines/mcompr_cooler/cooler_cases.h"
#include "tests/support/counted_new.h"
#include "tests/support/model_tests.h"

namespace {

using namespace cooler_test;

int Rows(ZQ_ModelType& model, const std::string& name) {
  int n = 0;
  for (const auto& e : model.EquationRecord().equations) n += e.name == name;
  return n;
}

TEST(McomprCoolerEvaluation, ShortProductListIsFormedOncePerBuild) {
  // Without and with the knock-out: the product's composition rows.
  const struct {
    const Stubs* stubs;
    const char* rows;
  } cases[] = {{&kFeed, "ZQ_Eqn72"}, {&kKnockOut, "ZQ_Eqn87"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    const conformance::Config config = ShortProductList(*c.stubs);
    zek::Flowsheet fs;
    conformance::SetUpFlowsheet(fs, config);
    std::vector<std::string> problems;
    ZQ_ModelType* model = conformance::CreateAndBuild(fs, config, problems);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(problems.empty()) << problems.front();
    for (const char* list : {"BENZENE\"", "BENZENE\"TOLUENE\""}) {
      SCOPED_TRACE(list);
      if (std::string(list) != "BENZENE\"") {
        fs.ComponentList("Short").SetComponents(list);
        const zek::BuildResult r = fs.Build();
        ASSERT_TRUE(r.ok) << r.error;
      }
      zek::PreparedObject prep;
      ASSERT_TRUE(vandor_test::Prepare(*model, prep));
      EXPECT_EQ(Rows(*model, c.rows), std::string(list) == "BENZENE\"" ? 1 : 2);
      std::vector<double> res(prep.equations, NAN), jac(prep.nonZeros, NAN);
      auto evaluate = [&] {
        EXPECT_EQ(model->Residuals(res.data(), 0, 0), prep.equations);
        EXPECT_EQ(model->Jacobian(jac.data(), 0, 0), prep.nonZeros);
      };
      evaluate();
      const long long news = vandor_test::CountedNews(), host = zek::allocStats().allocations;
      evaluate();
      EXPECT_EQ(vandor_test::CountedNews(), news);
      EXPECT_EQ(zek::allocStats().allocations, host);
    }
  }
}

}  // namespace
