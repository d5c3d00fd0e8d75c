// What the machine-curve tests share whatever the model: an option
// type's valid texts, a table of configurations with their equation
// names and counts, counting the power rule's messages, and the fixture
// that builds one model alone, gives it tables and solves it.
#pragma once
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "boundary/dsl.h"
#include "tests/support/flood_test_support.h"
#include "tests/models/machines/pump_curve_support.h"
#include "tests/support/message_log.h"

namespace machine_test {

template <class Option>
std::vector<std::string> ValidTexts() {
  Option option;
  const KRValue& v = option.ZQ_DefaultVALID()->value();
  std::vector<std::string> out;
  for (int k = 0; k < v.SetSize(); ++k) out.push_back(v.String(k));
  return out;
}

// One registered configuration: the names the host receives, in order,
// and the model's equations and non-zeros.
struct NamesRow {
  const char* config;
  std::vector<std::string> names;
  int equations, nonZeros;
};
template <class Model>
void ExpectNames(const char* type, const std::vector<NamesRow>& rows) {
  for (const NamesRow& r : rows) {
    SCOPED_TRACE(r.config);
    model_sheet::Built<Model> b(model_sheet::Case(r.config), type);
    ASSERT_TRUE(b.result.ok) << b.result.error;
    EXPECT_EQ(b.names(), r.names);
    EXPECT_EQ(b.prepared.equations, r.equations);
    EXPECT_EQ(b.prepared.nonZeros, r.nonZeros);
  }
}

inline int Count(const vandor_test::MessageLog& log, const char* text) {
  int n = 0;
  for (const std::string& t : log.texts) n += t == text;
  return n;
}

// One model "M" alone: options before the first build, after it the
// user's tables (and whatever `between` sets), a second build, then the
// holder's fixed values.
template <class Model>
class Solve : public flood_test::ModelAlone<Model> {
 protected:
  void build(const char* type, pump_test::Options options, const pump_test::Values& tables,
             const flood_test::Inputs& fixed, std::function<void()> between = nullptr) {
    zek::Flowsheet& fs = this->fs;
    ASSERT_NE(fs.AddModel(type, "M"), nullptr) << fs.Error();
    options.push_back({"INTERPOLATIONMETH", KRValue("Linear")});
    for (const auto& [path, value] : options)
      ASSERT_TRUE(fs.SetValue("M." + path, value)) << fs.Error();
    ASSERT_TRUE(fs.Build().ok);
    if (between) between();
    for (const auto& [path, value] : tables)
      ASSERT_TRUE(fs.SetValue("M." + path, KRValue(value))) << path << ": " << fs.Error();
    zek::BuildResult r = fs.Build();
    ASSERT_TRUE(r.ok) << r.error;
    flood_test::FixInputs(fs, fixed);
  }
  void solve() {
    zek::SolveResult r = zek::SolveSteadyState(this->fs);
    ASSERT_TRUE(r.ok) << r.message;
  }
  double get(const std::string& path) {
    auto* q = dynamic_cast<ZQ_VarParam*>(this->fs.Find("M." + path));
    EXPECT_NE(q, nullptr) << path;
    return q ? q->Value() : NAN;
  }
  // The residuals fail and the solve names `statement`.
  void expectRefusedAt(const std::string& statement) {
    this->prepare();
    std::vector<double> res(this->prepared.equations);
    EXPECT_LT(this->model().Residuals(res.data(), 0, 0), 0);
    zek::SolveResult r = zek::SolveSteadyState(this->fs);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find(statement), std::string::npos) << r.message;
  }
};

}  // namespace machine_test
