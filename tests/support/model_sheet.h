// What the model tests of every family share whatever the model: a sink
// that collects the messages the models write, and a flowsheet holding one
// model on its own with the calls it sends for its pattern.
#pragma once
#include "platform/base/ports.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/zek/zek.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/support/chemistry.h"
#include "tests/support/message_log.h"

namespace model_sheet {

using MessageLog = vandor_test::MessageLog;

using Options = std::vector<std::pair<std::string, KRValue>>;
using Values = std::vector<std::pair<std::string, double>>;

// One model of `type`, named `name`, alone in a flowsheet: its options
// set, built, then its values set.  `ok` turns false when an option or a
// value cannot be set.
template <class Model>
struct Standalone {
  Standalone(const char* type, const std::string& name, const Options& options,
             const Values& values)
      : prefix(name + ".") {
    model = static_cast<Model*>(fs.AddModel(type, name));
    ok = model != nullptr;
    for (const auto& [path, value] : options) ok = fs.SetValue(prefix + path, value) && ok;
    built = fs.Build();
    for (const auto& [path, value] : values) set(path, value);
  }
  void set(const std::string& path, double value) {
    auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find(prefix + path));
    if (q == nullptr) {
      ok = false;
      return;
    }
    q->SetValue(value);
  }
  // Set-up and pattern of the model alone.
  bool prepare() { return zek::PrepareObject(*model, prepared, error); }
  // The calls of the pattern, from ResetExpressions on, as the recording
  // host logs them while the model is prepared.  Group numbers are the
  // host's running ones: an equation or procedure call keeps its name and
  // index only.
  std::vector<std::string> patternLog() {
    zek::Recorder::instance().start();
    EXPECT_TRUE(prepare()) << error;
    zek::Recorder::instance().stop();
    std::vector<std::string> out;
    bool inPattern = false;
    for (std::string l : zek::Recorder::instance().log()) {
      if (l == "ResetExpressions()") inPattern = true;
      if (!inPattern) continue;
      if (l.rfind("AddEquation(", 0) == 0 || l.rfind("AddProcCall(", 0) == 0)
        l = l.substr(0, l.rfind(','));
      out.push_back(l);
    }
    return out;
  }

  std::string prefix;
  zek::Flowsheet fs;
  Model* model = nullptr;
  zek::BuildResult built;
  zek::PreparedObject prepared;
  std::string error;
  bool ok = true;
};

// `values` joined in order.
inline Values Join(std::initializer_list<Values> parts) {
  Values out;
  for (const Values& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// `values` below the member `prefix`, with one component renamed.
inline Values Under(const std::string& prefix, const Values& values, const std::string& from = "",
                    const std::string& to = "") {
  Values out;
  for (auto [path, v] : values) {
    if (!from.empty())
      for (size_t at; (at = path.find(from)) != std::string::npos;) path.replace(at, from.size(), to);
    out.push_back({prefix + path, v});
  }
  return out;
}

// The registered conformance case `name`.
inline const conformance::Config& Case(const std::string& name) {
  for (const auto& c : conformance::Registry())
    if (c.name == name) return c;
  static conformance::Config none;
  ADD_FAILURE() << "no case " << name;
  return none;
}

// One model of `type`, named M, built as a conformance case builds it:
// list, options, stubs, preparation, build, values.
template <class Model>
struct Built {
  Built(const conformance::Config& c, const char* type) {
    fs.ComponentList("Default").SetComponents(c.components.c_str());
    for (const auto& [name, value] : c.listOptions)
      fs.ComponentList("Default").OPTIONS.Set(name.c_str(), value);
    model = static_cast<Model*>(fs.AddModel(type, "M"));
    for (const auto& [path, value] : c.options) EXPECT_TRUE(fs.SetValue("M." + path, value));
    for (const auto& [port, name] : c.stubs) EXPECT_TRUE(fs.ConnectStub("M." + port, name));
    if (c.prepare) c.prepare(fs, *model, false);
    result = fs.Build();
    for (const auto& [path, value] : c.values) set(path, value);
    if (c.prepare) c.prepare(fs, *model, true);
  }
  void set(const std::string& path, double value) {
    auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("M." + path));
    ASSERT_NE(q, nullptr) << path;
    q->SetValue(value);
  }
  double get(const std::string& path) {
    auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("M." + path));
    EXPECT_NE(q, nullptr) << path;
    return q ? q->Value() : NAN;
  }
  ZQ_SpecType spec(const std::string& path) {
    auto* v = dynamic_cast<ZQ_Variable*>(fs.Find("M." + path));
    EXPECT_NE(v, nullptr) << path;
    return v ? static_cast<ZQ_SpecType>(v->Spec()) : ZQ_Free;
  }
  // The names of the equations the host received, in order.
  std::vector<std::string> names() {
    EXPECT_TRUE(zek::PrepareObject(*model, prepared, error)) << error;
    std::vector<std::string> out;
    for (const auto& e : model->EquationRecord().equations) out.push_back(e.name);
    return out;
  }
  const ZQ_EquationRecord::Equation* equation(const std::string& name) {
    for (const auto& e : model->EquationRecord().equations)
      if (e.name == name) return &e;
    return nullptr;
  }
  // The Jacobian entries of equation `name` in a full evaluation (after
  // names()), its residual, its tree as sent (Tree below).
  std::vector<double> entries(const std::string& name) {
    const auto* e = equation(name);
    EXPECT_NE(e, nullptr) << name;
    if (e == nullptr) return {};
    std::vector<double> jac(static_cast<size_t>(prepared.nonZeros), -99.0);
    EXPECT_EQ(model->Jacobian(jac.data(), 0, 0), prepared.nonZeros);
    return {jac.begin() + e->firstNonZero, jac.begin() + e->firstNonZero + e->nonZeroCount};
  }
  double residual(const std::string& name) {
    const auto* e = equation(name);
    EXPECT_NE(e, nullptr) << name;
    std::vector<double> res(static_cast<size_t>(prepared.equations), -99.0);
    EXPECT_EQ(model->Residuals(res.data(), 0, 0), prepared.equations);
    return e ? res[static_cast<size_t>(e->index)] : NAN;
  }
  std::string tree(const std::string& name);
  // The statements' numbers in the order sent ("248[1]" for a procedure's).
  std::vector<std::string> numbers() {
    std::vector<std::string> out;
    for (const auto& e : model->EquationRecord().equations) out.push_back(e.name.substr(6));
    return out;
  }
  zek::Flowsheet fs;
  Model* model = nullptr;
  zek::BuildResult result;
  zek::PreparedObject prepared;
  std::string error;
};

// The tree as sent: operator codes, literals by kind (r real, i integer)
// and terms by their path below the model M, der(path) for a time
// derivative.
inline std::string Tree(const ZQ_EquationRecord::Equation& e) {
  std::string out;
  for (const ZQ_TreeNode& n : e.tree) {
    if (!out.empty()) out += ' ';
    switch (n.kind) {
      case ZQ_TreeNode::Op: out += std::to_string(n.op); break;
      case ZQ_TreeNode::Real: out += "r" + KRValue(n.real).Text(); break;
      case ZQ_TreeNode::Int: out += "i" + std::to_string(n.integer); break;
      case ZQ_TreeNode::Term: {
        // A time derivative is named after its variable.
        const auto* d = dynamic_cast<const ZQ_Derivative*>(n.var);
        std::string path = d ? "der(" + d->Of().PathName() + ")" : n.var->PathName();
        out += path.rfind("M.", 0) == 0 ? path.substr(2) : path;
        break;
      }
      default: out += "?"; break;
    }
  }
  return out;
}

template <class Model>
std::string Built<Model>::tree(const std::string& name) {
  const auto* e = equation(name);
  EXPECT_NE(e, nullptr) << name;
  return e ? Tree(*e) : "";
}

// Words separated by blanks.
inline std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < s.size()) {
    size_t end = s.find(' ', at);
    if (end == std::string::npos) end = s.size();
    if (end > at) out.push_back(s.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

// A built case's equations: the names present and absent, and the
// model's own equation and non-zero counts.
template <class Model>
void ExpectEquations(Built<Model>& b, const std::vector<std::string>& present,
                     const std::vector<std::string>& absent, int equations, int nonZeros) {
  ASSERT_TRUE(b.result.ok) << b.result.error;
  const std::vector<std::string> names = b.names();
  auto has = [&](const std::string& n) {
    return std::find(names.begin(), names.end(), n) != names.end();
  };
  for (const auto& n : present) EXPECT_TRUE(has(n)) << n;
  for (const auto& n : absent) EXPECT_FALSE(has(n)) << n;
  EXPECT_EQ(b.prepared.equations, equations);
  EXPECT_EQ(b.prepared.nonZeros, nonZeros);
}

// One configuration's equations: names the host must and must not have
// received, and the counts of equations and non-zeros.
struct NamesAndCounts {
  const char* config;
  std::vector<std::string> present, absent;
  int equations, nonZeros;
};
template <class B>
void ExpectNamesAndCounts(const NamesAndCounts& r) {
  SCOPED_TRACE(r.config);
  B b(Case(r.config));
  ExpectEquations(b, r.present, r.absent, r.equations, r.nonZeros);
}

// The calls of a pattern log from AddEquation(name...) up to the next
// AddEquation.
inline std::vector<std::string> section(const std::vector<std::string>& log, const std::string& name) {
  std::vector<std::string> out;
  bool in = false;
  for (const auto& l : log) {
    if (l.rfind("AddEquation(", 0) == 0) {
      if (in) break;
      in = l.rfind("AddEquation(\"" + name + "\"", 0) == 0;
    }
    if (in) out.push_back(l);
  }
  return out;
}

// The model time and solution mode a case sets, put back on leaving.
struct Clock {
  Clock(double t, int mode) {
    zek::SetTime(t);
    zek::SetSolutionMode(mode);
  }
  ~Clock() {
    zek::SetTime(0.0);
    zek::SetSolutionMode(1);
  }
};

// A run-time condition's case: at the model time and values given, the
// branch `taken` writes its entries (the first 1.0) and the `others'`
// places hold 0.
struct BranchCase {
  const char* what;
  double time;
  Values values;
  const char* taken;
  std::vector<const char*> others;
};
template <class B>
void ExpectBranches(const conformance::Config& config, const std::vector<BranchCase>& cases) {
  for (const BranchCase& r : cases) {
    SCOPED_TRACE(r.what);
    Clock clock(r.time, 1);
    B b(config);
    b.names();
    for (const auto& [path, v] : r.values) b.set(path, v);
    EXPECT_EQ(b.entries(r.taken).front(), 1.0);
    for (const char* other : r.others)
      for (double x : b.entries(other)) EXPECT_EQ(x, 0.0) << other;
  }
}

// The procedure statements of a built model's pattern, in the order sent.
template <class Model>
std::vector<const ZQ_EquationRecord::Equation*> ProcedureCalls(Model& model) {
  std::vector<const ZQ_EquationRecord::Equation*> calls;
  for (const auto& e : model.EquationRecord().equations)
    if (e.procedure) calls.push_back(&e);
  return calls;
}

}  // namespace model_sheet
