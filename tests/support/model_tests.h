// Helpers for tests of models written in the equation language: a model
// added to a flowsheet, an object prepared as the host prepares it, and a
// central difference of a residual in one variable.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "framework/framework.h"
#include "platform/zek/zek_assembly.h"

namespace vandor_test {

// Registers `factory` for `type` and adds a top-level model of it named
// `name`; null where the flowsheet refuses it.
template <class M>
M* AddModel(zek::Flowsheet& fs, const char* type, zek::ModelFactory factory, const char* name) {
  fs.RegisterFactory(type, factory);
  return static_cast<M*>(fs.AddModel(type, name));
}

// Sets up and prepares `model` as the host does; a failure carries the
// host's error.
inline testing::AssertionResult Prepare(ZQ_ModelType& model, zek::PreparedObject& prepared) {
  std::string error;
  if (zek::PrepareObject(model, prepared, error)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << error;
}

// (f(v + h) - f(v - h)) / 2h, with v put back afterwards.
template <class F>
double CentralDifference(ZQ_VarParam& v, double h, F&& f) {
  const double x = v.Value();
  v.SetValue(x + h);
  const double up = f();
  v.SetValue(x - h);
  const double down = f();
  v.SetValue(x);
  return (up - down) / (2 * h);
}

}  // namespace vandor_test
