// What the user-kinetics tests share: the user routines they register
// (the reaction identifier the model passes selects one of them), a
// flowsheet built from a conformance case, and the checks both models
// answer alike.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/zek/zek.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"

namespace user_kinetics_test {

// The inputs of the last call of any routine below, as the routine got them.
inline std::vector<double>& LastInputs() {
  static std::vector<double> inputs;
  return inputs;
}

// Its outputs of that call.
inline std::vector<double>& LastOutputs() {
  static std::vector<double> outputs;
  return outputs;
}

// Multilinear in its inputs, so forward differences are exact up to
// rounding: output k = (k + 1) 1e-3 x1 x3 + sum_i 0.01 (i mod 7 + 1) x_i.
inline int Bilinear(const char*, const double* in, int n, double* out, int nOut) {
  LastInputs().assign(in, in + n);
  double s = 0.0;
  for (int i = 0; i < n; ++i) s += 0.01 * (i % 7 + 1) * in[i];
  for (int k = 0; k < nOut; ++k) out[k] = (k + 1) * 1e-3 * (n > 3 ? in[1] * in[3] : 0.0) + s;
  LastOutputs().assign(out, out + nOut);
  return 0;
}

// Refuses every call.
inline int Refusing(const char*, const double* in, int n, double*, int) {
  LastInputs().assign(in, in + n);
  return 7;
}

inline void RegisterAll() {
  zek::RegisterUserRoutine("RX-BILINEAR", &Bilinear);
  zek::RegisterUserRoutine("RX-REFUSING", &Refusing);
}

// A flowsheet with the model "M" of a conformance case, built as the
// conformance check builds it, on `components` (by default the case's).
template <class Model>
struct Built {
  explicit Built(const conformance::Config& c) : Built(c, c.components) {}
  Built(const conformance::Config& c, const std::string& components) {
    fs.ComponentList("Default").SetComponents(components.c_str());
    for (const auto& [name, value] : c.listOptions)
      fs.ComponentList("Default").OPTIONS.Set(name.c_str(), value);
    model = static_cast<Model*>(fs.AddModel(c.type, "M"));
    for (const auto& [path, value] : c.options)
      EXPECT_TRUE(fs.SetValue("M." + path, value)) << fs.Error();
    if (c.prepare) c.prepare(fs, *model, false);
    zek::BuildResult b = fs.Build();
    EXPECT_TRUE(b.ok) << b.error;
    for (const auto& [path, value] : c.values)
      if (auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("M." + path))) q->SetValue(value);
    if (c.prepare) c.prepare(fs, *model, true);
  }
  // Set-up and pattern of the model alone.
  bool prepare() { return zek::PrepareObject(*model, prep, error); }
  zek::Flowsheet fs;
  Model* model = nullptr;
  zek::PreparedObject prep;
  std::string error;
};

// The case with the refusing routine in place of its own: evaluating the
// residuals and the Jacobian fails.
template <class Model>
void ExpectRefusedRoutineFails(conformance::Config c) {
  for (auto& [path, value] : c.options)
    if (path == "RXID") value = KRValue("RX-REFUSING");
  Built<Model> b(c);
  ASSERT_TRUE(b.prepare()) << b.error;
  std::vector<double> res(static_cast<size_t>(b.prep.equations) + 1, 0.0);
  EXPECT_LT(b.model->Residuals(res.data(), 0, 0), 0);
  std::vector<double> jac(static_cast<size_t>(b.prep.nonZeros) + 1, 0.0);
  EXPECT_LT(b.model->Jacobian(jac.data(), 0, 0), 0);
}

// The calls a model's assignments send, at level 3 in context 0.
inline std::vector<std::string> AssignmentCalls(ZQ_ModelType& model) {
  zek::Recorder::instance().start();
  model.ExecuteAssignments(3, 0);
  zek::Recorder::instance().stop();
  return zek::Recorder::instance().log();
}

}  // namespace user_kinetics_test
