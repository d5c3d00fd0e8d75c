// User routines registered by the user-kinetics tests: the reaction
// identifier the model passes selects one of them.
#pragma once
#include <vector>

#include "platform/zek/zek.h"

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

}  // namespace user_kinetics_test
