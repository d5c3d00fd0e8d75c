// The bad-input sweep, run for every configuration in the registry (each
// one's options and values reach other equations and given values):
//  - each option member of the model set to a text outside its valid list
//    is refused with a message naming the model's member and the value;
//    the option keeps its value, and the model builds again and evaluates
//    as before;
//  - each real quantity the model's equations use, set to NaN, +infinity,
//    -infinity, 0 and 1e30 in turn, residuals and Jacobian evaluated as
//    the host evaluates: no crash; a residual that is not finite is
//    reported by model and equation name, a Jacobian entry that is not
//    finite by model, equation and the quantity it is taken by, each with
//    a negative status; any other negative status comes with a message;
//    setting the value back restores the clean residuals and Jacobian.
//    Guards the equations define for such values are the model's own; the
//    sweep asks only for no crash, a clear report, and recovery.  (0 and
//    1e30 are where entries go undefined under finite residuals: a square
//    root's slope at 0, a quotient whose denominator overflows.)
//  - each given value the rows read, set to what it cannot be, is refused
//    before any solve by its path (below; the list rows' own sweep in
//    tests/models/input_list.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/base/variable_types.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_equations.h"
#include "platform/zek/zek_evaluate.h"
#include "platform/zek/zek_messages.h"
#include "tests/conformance/conformance.h"
#include "tests/support/impossible_values.h"
#include "tests/support/message_log.h"

namespace conformance {

namespace {

// The residuals of every model of the flowsheet, one after the other;
// `problem` names the first that cannot be evaluated.
std::vector<double> Residuals(zek::Flowsheet& fs, std::string& problem) {
  std::vector<double> all;
  for (ZQ_Container* c : fs.Containers()) {
    auto* m = dynamic_cast<ZQ_ModelType*>(c);
    if (m == nullptr) continue;
    zek::PreparedObject prep;
    if (!zek::PrepareObject(*m, prep, problem)) return all;
    std::vector<double> res(static_cast<size_t>(prep.equations));
    if (m->Residuals(res.data(), 0, 0) < 0) {
      problem = "Residuals of " + m->PathName() + " failed";
      return all;
    }
    all.insert(all.end(), res.begin(), res.end());
  }
  return all;
}

bool Same(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (!(a[k] == b[k] || (std::isnan(a[k]) && std::isnan(b[k])))) return false;
  return true;
}

// The case built in a flowsheet of its own, with the messages collected.
class BadInputSweep : public ::testing::TestWithParam<Config> {
 protected:
  void SetUp() override {
    // The host's reports join the library's messages in the log.
    hostSink = zek::MessageSink();
    zek::SetMessageSink(&log);
    zek::SetTime(GetParam().time);
    zek::SetSolutionMode(GetParam().solutionMode);
    SetUpFlowsheet(fs, GetParam());
    std::vector<std::string> problems;
    model = CreateAndBuild(fs, GetParam(), problems);
    ASSERT_TRUE(model != nullptr && problems.empty()) << problems.front();
  }
  void TearDown() override {
    zek::SetMessageSink(hostSink);
    zek::SetTime(0.0);
    zek::SetSolutionMode(1);
  }
  vandor_test::InstalledMessageLog log;
  zek::Flowsheet fs;
  ZQ_ModelType* model = nullptr;
  ZEKMessageSink* hostSink = nullptr;
};

TEST_P(BadInputSweep, OptionOutsideItsListIsRefusedAndTheModelStaysAsItWas) {
  const Config& config = GetParam();
  std::string problem;
  const std::vector<double> reference = Residuals(fs, problem);
  ASSERT_TRUE(problem.empty()) << problem;
  const char* const bad = "NOT-AN-OPTION";
  for (ZQ_Type* p : model->Properties()) {
    auto* option = dynamic_cast<ZQ_STRINGPARAMETER*>(p);
    if (option == nullptr || option->Valid().SetSize() == 0) continue;
    const std::string path = "M." + p->Name(), before = option->v();
    EXPECT_FALSE(fs.SetValue(path, KRValue(bad))) << path << " took " << bad;
    EXPECT_NE(fs.Error().find(path), std::string::npos) << fs.Error();
    EXPECT_NE(fs.Error().find(bad), std::string::npos) << fs.Error();
    EXPECT_EQ(before, option->v()) << path;
    zek::BuildResult built = fs.Build();
    ASSERT_TRUE(built.ok) << path << ": " << built.error;
    for (const auto& [where, value] : config.values)
      if (auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("M." + where))) q->SetValue(value);
    if (config.prepare) config.prepare(fs, *model, true);
    EXPECT_TRUE(Same(Residuals(fs, problem), reference)) << path << ": other residuals " << problem;
  }
}

TEST_P(BadInputSweep, BadInputsAreReportedByEquationAndRecovered) {
  const double kBad[] = {std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(), 0.0, 1e30};
  auto notFinite = [](const std::vector<double>& v) {
    return std::find_if(v.begin(), v.end(), [](double x) { return !std::isfinite(x); });
  };
  // Where the model failed on its own its message stands; otherwise the
  // host's report (the last one of its kind) names the first entry that is
  // not finite.
  auto lastReport = [](const char* kind) -> std::string {
    const auto& reports = zek::diagnostics();
    for (auto r = reports.rbegin(); r != reports.rend(); ++r)
      if (r->find(kind) != std::string::npos) return *r;
    return {};
  };
  for (ZQ_Container* c : fs.Containers()) {
    auto* m = dynamic_cast<ZQ_ModelType*>(c);
    if (m == nullptr) continue;
    zek::PreparedObject prep;
    std::string error;
    ASSERT_TRUE(zek::PrepareObject(*m, prep, error)) << error;
    std::vector<double> clean(static_cast<size_t>(prep.equations)), res(clean.size());
    std::vector<double> cleanJac(static_cast<size_t>(prep.nonZeros)), jac(cleanJac.size());
    ASSERT_GE(m->Residuals(clean.data(), 0, 0), 0);
    ASSERT_GE(m->Jacobian(cleanJac.data(), 0, 0), 0);
    std::set<ZQ_VarParam*> inputs;
    for (const auto& n : m->EquationRecord().nonZeros)
      if (dynamic_cast<ZQ_REALVARIABLE*>(n.var) || dynamic_cast<ZQ_REALPARAMETER*>(n.var))
        inputs.insert(n.var);
    for (ZQ_VarParam* v : inputs) {
      const double x0 = v->Value();
      for (double bad : kBad) {
        log.clear();
        zek::clearDiagnostics();
        v->SetValue(bad);
        const std::string where = v->PathName() + " = " + std::to_string(bad);
        std::fill(res.begin(), res.end(), 0.0);  // nothing left from the last value
        const int status = zek::EvaluateResiduals(*m, prep.equations, res.data());
        if (status < 0) {
          EXPECT_FALSE(log.texts.empty()) << where << ": failed without a message";
        }
        const auto badRow = notFinite(res);
        if (badRow != res.end()) {
          EXPECT_LT(status, 0) << where << ": a residual not finite, status " << status;
          const std::string report = lastReport("residual(s) not finite");
          const std::string named = zek::DescribeEquation(*m, static_cast<int>(badRow - res.begin()));
          if (!report.empty()) {
            EXPECT_NE(report.find(named), std::string::npos) << where << ": no report naming " << named;
          }
        }
        log.clear();
        std::fill(jac.begin(), jac.end(), 0.0);
        const int jacStatus = zek::EvaluateJacobian(*m, prep.nonZeros, jac.data());
        if (jacStatus < 0) {
          EXPECT_FALSE(log.texts.empty()) << where << ": Jacobian failed without a message";
        }
        const auto badEntry = notFinite(jac);
        if (badEntry == jac.end()) continue;
        EXPECT_LT(jacStatus, 0) << where << ": a Jacobian entry not finite, status " << jacStatus;
        const std::string report = lastReport("Jacobian entr");
        const std::string named = zek::DescribeEntry(*m, static_cast<int>(badEntry - jac.begin()));
        if (!report.empty()) {
          EXPECT_NE(report.find(named), std::string::npos) << where << ": no report naming " << named;
        }
      }
      zek::clearDiagnostics();
      v->SetValue(x0);
      ASSERT_GE(m->Residuals(res.data(), 0, 0), 0) << v->PathName() << " set back";
      EXPECT_TRUE(Same(res, clean)) << v->PathName() << " set back: other residuals";
      ASSERT_GE(m->Jacobian(jac.data(), 0, 0), 0) << v->PathName() << " set back";
      EXPECT_TRUE(Same(jac, cleanJac)) << v->PathName() << " set back: other Jacobian";
    }
  }
}

using impossible::ByKind;

// Configurations that give a value outside what it can be on purpose, to
// reach an evaluation branch the conformance check covers (a medium flow
// below EPS): the paths, which the assembly refuses at the configuration's
// own values and the sweep leaves as they are.
const std::map<std::string, std::set<std::string>>& OutsideOnPurpose() {
  static const std::map<std::string, std::set<std::string>> paths = {
      {"CONDENSERZOR_C1_3_lmtd_medium_below_eps", {"M.FL_MED"}},
      {"STAGEZOR_lmtd_heat_outlet_low_medium_flow", {"M.FL_MED"}},
  };
  return paths;
}

// Every given value the rows read (the holder's stand-ins among them) and
// every one no row reads whose kind sets its range (the check weighs those
// too: an area the configuration leaves out),
// set to what it cannot physically be (not a number; below its floor
// where that is 0 or more; 0 where it is only ever above 0; at the limit
// it stays below; half past the upper bound of a fraction (1.5); what its
// kind cannot be; a flow that cannot reverse below 0, a size, a reference
// flow or speed or a coefficient only ever above 0 at or below 0, as the
// list rows' sweep sets them, impossible::AsFlowOrSize), is refused by
// the assembly before any solve, by its path; so is a time scale at 0,
// -1 and -100; set back, the assembly passes that check again.
TEST_P(BadInputSweep, GivenValuesOutsideTheirRangeAreRefusedByPath) {
  auto refusal = [&](std::string& error) {
    zek::Assembly a(fs);
    const bool ok = a.Assemble();
    error = a.Error();
    return !ok && error.find("given values outside what they can be") != std::string::npos;
  };
  // The refusal of the values a configuration gives outside on purpose
  // names those, and only those.
  std::set<std::string> onPurpose;
  if (auto it = OutsideOnPurpose().find(GetParam().name); it != OutsideOnPurpose().end()) onPurpose = it->second;
  auto refusedOnlyOnPurpose = [&](const std::string& error) {
    size_t named = 0;
    for (size_t at = error.find("\n  "); at != std::string::npos; at = error.find("\n  ", at + 1), ++named) {
      const std::string line = error.substr(at + 3, error.find(" = ", at) - at - 3);
      if (!onPurpose.count(line)) return false;
    }
    return named == onPurpose.size();
  };
  std::string error;
  if (onPurpose.empty()) {
    ASSERT_FALSE(refusal(error)) << "refused at the configuration's own values: " << error;
  } else {
    ASSERT_TRUE(refusal(error) && refusedOnlyOnPurpose(error)) << "at the configuration's own values: " << error;
  }
  // The model's own given values and the holder's stand-ins it reads.
  std::vector<ZQ_REALVARIABLE*> given;
  {
    zek::Assembly a(fs);
    a.Assemble();
    for (ZQ_VarParam* read : a.ReadValues())
      if (auto* v = dynamic_cast<ZQ_REALVARIABLE*>(read);
          v != nullptr && v->Spec() == ZQ_Fixed && !onPurpose.count(v->PathName()))
        given.push_back(v);
    for (ZQ_REALVARIABLE* v : a.UnreadChecked())
      if (!onPurpose.count(v->PathName())) given.push_back(v);
  }
  const bool reverses = impossible::CarriesReverseFlow(fs, "M");
  for (ZQ_REALVARIABLE* v : given) {
    const double x0 = v->v();
    std::vector<double> bad = {NAN, std::numeric_limits<double>::infinity()};
    if (v->GivenFloor() >= 0.0) bad.push_back(v->GivenFloor() - 1.0);
    if (v->AboveLower()) bad.push_back(v->GivenFloor());
    if (std::isfinite(v->Below())) bad.push_back(v->Below());
    if (v->ZQ_UpperIsLimit()) bad.push_back(v->m_upper + 0.5);
    for (double b : ByKind(*v)) bad.push_back(b);
    for (double b : impossible::AsFlowOrSize(*v, reverses)) bad.push_back(b);
    for (double b : bad) {
      v->SetValue(b);
      EXPECT_TRUE(refusal(error)) << v->PathName() << " = " << b << " was not refused";
      EXPECT_NE(error.find("\n  " + v->PathName() + " = "), std::string::npos)
          << v->PathName() << " = " << b << ": " << error;
    }
    v->SetValue(x0);
  }
  // The time scales the check weighs, read by the rows or not (a model's
  // own, the flowsheet's global the models' own start from), at 0 and
  // below: refused by their paths, as a variable only above 0 is.
  std::vector<ZQ_REALPARAMETER*> scales;
  {
    zek::Assembly a(fs);
    a.Assemble();
    for (ZQ_VarParam* read : a.ReadValues())
      if (auto* p = dynamic_cast<ZQ_REALPARAMETER*>(read); p != nullptr && p->ZQ_OnlyPositive()) scales.push_back(p);
    for (ZQ_REALPARAMETER* p : a.UnreadCheckedParameters()) scales.push_back(p);
  }
  for (ZQ_REALPARAMETER* p : scales) {
    const double x0 = p->v();
    for (double b : {0.0, -1.0, -100.0}) {
      p->SetValue(b);
      EXPECT_TRUE(refusal(error)) << p->PathName() << " = " << b << " was not refused";
      EXPECT_NE(error.find("\n  " + p->PathName() + " = "), std::string::npos)
          << p->PathName() << " = " << b << ": " << error;
    }
    p->SetValue(x0);
  }
  // The sizes, temperatures and coefficients the configuration leaves to
  // the solve, given in its place as a user may give them.
  std::vector<ZQ_REALVARIABLE*> free;
  {
    zek::Assembly a(fs);
    a.Assemble();
    for (ZQ_VarParam* unknown : a.Unknowns())
      if (auto* v = dynamic_cast<ZQ_REALVARIABLE*>(unknown); v != nullptr && !ByKind(*v).empty())
        free.push_back(v);
  }
  for (ZQ_REALVARIABLE* v : free) {
    const double x0 = v->v();
    const ZQ_SpecType spec = v->m_spec;
    v->m_spec = ZQ_Fixed;
    for (double b : ByKind(*v)) {
      v->SetValue(b);
      EXPECT_TRUE(refusal(error)) << v->PathName() << " = " << b << " was not refused (free)";
      EXPECT_NE(error.find("\n  " + v->PathName() + " = "), std::string::npos)
          << v->PathName() << " = " << b << ": " << error;
    }
    v->m_spec = spec;
    v->SetValue(x0);
  }
  if (onPurpose.empty()) {
    EXPECT_FALSE(refusal(error)) << "refused once every value was set back: " << error;
  } else {
    EXPECT_TRUE(refusal(error) && refusedOnlyOnPurpose(error)) << "once every value was set back: " << error;
  }
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BadInputSweep);
INSTANTIATE_TEST_SUITE_P(conformance, BadInputSweep, ::testing::ValuesIn(Registry()),
                         [](const ::testing::TestParamInfo<Config>& info) { return info.param.name; });

}  // namespace

}  // namespace conformance
