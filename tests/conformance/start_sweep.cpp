// The start sweep, run for every model type in the registry (on its first
// configuration): built with the case's options and holders, the case's
// values given only to what the user fixes (parameters and fixed
// variables), so that every unknown starts where its type and the model's
// assignments put it.  There the model and each of its sub-models
// evaluate finitely as the host evaluates them: every residual and every
// Jacobian entry finite, no negative status.  A solve starts there; an
// entry that is undefined at the start stops it before its first step.
// The inputs a holder ties are the sub-model's own variables: alone they
// start where its assignments put them, and must be finite there too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/zek/zek_equations.h"
#include "platform/zek/zek_evaluate.h"
#include "platform/zek/zek_messages.h"
#include "tests/conformance/conformance.h"

namespace conformance {

namespace {

class StartSweep : public ::testing::TestWithParam<Config> {
 protected:
  void SetUp() override {
    zek::SetTime(GetParam().time);
    zek::SetSolutionMode(GetParam().solutionMode);
  }
  void TearDown() override {
    zek::SetTime(0.0);
    zek::SetSolutionMode(1);
  }
};

std::string Reports() {
  std::string out;
  for (const std::string& r : zek::diagnostics()) out += "\n" + r;
  return out;
}

TEST_P(StartSweep, ResidualsAndJacobianAreFiniteAtTheStart) {
  Config config = GetParam();
  config.values.clear();
  zek::Flowsheet fs;
  SetUpFlowsheet(fs, config);
  std::vector<std::string> problems;
  ASSERT_TRUE(CreateAndBuild(fs, config, problems) != nullptr && problems.empty())
      << problems.front();
  for (const auto& [path, value] : GetParam().values) {
    auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("M." + path));
    auto* v = dynamic_cast<ZQ_Variable*>(q);
    if (q != nullptr && (v == nullptr || v->Spec() != ZQ_Free)) q->SetValue(value);
  }
  auto finite = [](const std::vector<double>& v) {
    return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
  };
  for (ZQ_Container* c : fs.Containers()) {
    auto* m = dynamic_cast<ZQ_ModelType*>(c);
    if (m == nullptr) continue;
    zek::PreparedObject prep;
    std::string error;
    ASSERT_TRUE(zek::PrepareObject(*m, prep, error)) << error;
    std::vector<double> res(static_cast<size_t>(prep.equations));
    std::vector<double> jac(static_cast<size_t>(prep.nonZeros));
    zek::clearDiagnostics();
    const int resStatus = zek::EvaluateResiduals(*m, prep.equations, res.data());
    const std::string resReports = Reports();
    zek::clearDiagnostics();
    const int jacStatus = zek::EvaluateJacobian(*m, prep.nonZeros, jac.data());
    const std::string jacReports = Reports();
    EXPECT_GE(resStatus, 0) << resReports;
    EXPECT_TRUE(finite(res)) << m->PathName() << ": residuals not finite";
    EXPECT_GE(jacStatus, 0) << jacReports;
    EXPECT_TRUE(finite(jac)) << m->PathName() << ": Jacobian entries not finite";
  }
  zek::clearDiagnostics();
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StartSweep);
INSTANTIATE_TEST_SUITE_P(conformance, StartSweep, ::testing::ValuesIn(FirstOfEachType()),
                         [](const ::testing::TestParamInfo<Config>& info) { return info.param.type; });

}  // namespace

}  // namespace conformance
