// Builds the argument list of one routine call by hand, as the procedure
// template would pack it, and calls the routine.
//
//   RoutineCall c;
//   c.Real(6.0).Real(3.0);          // inputs, in declaration order
//   c.Outputs({0});                 // one scalar output (or {2} for a vector of 2)
//   c.Run(KR55IF_spdivi, 4);        // call type 4: values and derivatives
//   c.Out(0), c.D(0, 1), c.Failed()
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/zek/zek_container.h"
#include "platform/zek/zek_procedure.h"

using RoutineFn = void (*)(double*, int*, double*, int*, int*, int*, int*, int*, double*, int*,
                           double*, int*, int*, int*);

// Declares a routine of the procedure libraries, which the tests link.
#define DECLARE_ROUTINE(NAME)                                                               \
  extern "C" void NAME(double*, int*, double*, int*, int*, int*, int*, int*, double*, int*, \
                       double*, int*, int*, int*);

class RoutineCall {
 public:
  RoutineCall& Real(double x) {
    begin(1, 1);
    m_words.back() = bits(x);
    ++m_values;
    return *this;
  }
  RoutineCall& Integer(int i) {
    begin(1, 1);
    std::memcpy(&m_words.back(), &i, 4);
    ++m_values;
    return *this;
  }
  RoutineCall& Text(const std::string& t) {
    begin(5, 1);
    char field[40];
    std::memset(field, ' ', 40);
    std::memcpy(field, t.data(), t.size() < 40 ? t.size() : 40);
    std::memcpy(&m_words[m_words.size() - 5], field, 40);
    ++m_values;
    return *this;
  }
  // A real array with its dimension sizes (first index fastest in values).
  RoutineCall& RealArray(const std::vector<double>& values, const std::vector<int>& sizes) {
    for (int s : sizes) m_dims.push_back(s);
    begin(static_cast<int>(values.size()), 0);
    for (size_t k = 0; k < values.size(); ++k) m_words[m_words.size() - values.size() + k] = bits(values[k]);
    m_values += static_cast<int>(values.size());
    return *this;
  }
  RoutineCall& IntegerArray(const std::vector<int>& values, const std::vector<int>& sizes) {
    for (int s : sizes) m_dims.push_back(s);
    const size_t words = (values.size() * 4 + 7) / 8;
    m_inOffsets.push_back(static_cast<int>(m_words.size()) + zek::kLanguageBaseIndex);
    m_words.resize(m_words.size() + words, 0);
    std::memcpy(&m_words[m_words.size() - words], values.data(), values.size() * 4);
    m_values += static_cast<int>(values.size());
    return *this;
  }
  // The outputs: one entry per output argument, its element count; sizes of
  // array outputs go to the dimension table.
  RoutineCall& Outputs(const std::vector<int>& counts, const std::vector<int>& outputSizes = {}) {
    m_firstOutputDim = static_cast<int>(m_dims.size());
    for (int s : outputSizes) m_dims.push_back(s);
    for (int n : counts) {
      const int elements = n == 0 ? 1 : n;
      m_outOffsets.push_back(static_cast<int>(m_words.size()) + zek::kLanguageBaseIndex);
      m_words.resize(m_words.size() + static_cast<size_t>(elements), 0);
      m_outputs += elements;
    }
    return *this;
  }

  void Run(RoutineFn routine, int callType) {
    m_derivatives.assign(static_cast<size_t>(m_outputs) * m_values, 0.0);
    m_dims.push_back(0);  // never empty
    m_ifail = 1;
    int hostInt = 0, hostCopy = 0, nOut = m_outputs, nIn = m_values, type = callType;
    double* data = m_words.empty() ? nullptr : reinterpret_cast<double*>(m_words.data());
    routine(data, m_dims.data(), data, m_dims.data() + m_firstOutputDim, m_inOffsets.data(),
            m_outOffsets.data(), &m_ifail, &hostInt, nullptr, &hostCopy, m_derivatives.data(),
            &nOut, &nIn, &type);
    m_dims.pop_back();
  }

  bool Failed() const { return m_ifail != 0; }
  double Out(int k) const {
    double x;
    std::memcpy(&x, &m_words[m_outOffsets[0] - zek::kLanguageBaseIndex + k], 8);
    return x;
  }
  // d output k / d input value v.
  double D(int k, int v) const { return m_derivatives[static_cast<size_t>(k) * m_values + v]; }
  double InReal(int word) const {
    double x;
    std::memcpy(&x, &m_words[word], 8);
    return x;
  }
  int InputValues() const { return m_values; }
  // Changes the real input at word `word` (for finite differences).
  void SetWord(int word, double x) { m_words[word] = bits(x); }
  int InputWord(int argument) const { return m_inOffsets[argument] - zek::kLanguageBaseIndex; }

 private:
  static uint64_t bits(double x) {
    uint64_t b;
    std::memcpy(&b, &x, 8);
    return b;
  }
  void begin(int words, int) {
    m_inOffsets.push_back(static_cast<int>(m_words.size()) + zek::kLanguageBaseIndex);
    m_words.resize(m_words.size() + static_cast<size_t>(words), 0);
  }

  std::vector<uint64_t> m_words;
  std::vector<int> m_dims, m_inOffsets, m_outOffsets;
  std::vector<double> m_derivatives;
  int m_values = 0, m_outputs = 0, m_firstOutputDim = 0, m_ifail = 1;
};

// Opens the host's properties bracket on these names (closes it for an
// empty list), as a procedure with a component list does around its call.
inline void OpenComponents(const std::vector<std::string>& names) {
  static ZQ_COMPONENTLISTNAME list;
  while (list.OpenPropertiesCalls() > 0) list.EndPropertiesCall();
  if (names.empty()) return;
  std::string text;
  for (const auto& n : names) text += n + "\"";
  (*list).SetComponents(text.c_str());
  list.BeginPropertiesCall();
}

// --- checks of smoothness shared by the routine tests ---

// The forward step of the finite-difference Jacobian.
inline double Step(double x) { return std::fabs(x) > 1.0 ? std::fabs(x) * 1e-6 : 1e-6; }

// At x the forward slope over the template's step is finite and agrees with
// the backward one: no jump, kink or noise at that scale beyond the
// rounding of the values.
inline void ExpectSmoothAt(const std::function<double(double)>& f, double x) {
  const double e = Step(x), y = f(x);
  const double forward = (f(x + e) - y) / e, backward = (y - f(x - e)) / e;
  ASSERT_TRUE(std::isfinite(forward)) << "at " << x;
  EXPECT_NEAR(forward, backward, 1e-3 * std::fabs(forward) + 1e-13 * std::fabs(y) / e)
      << "at " << x;
}

// Over a run of points the forward slope at each point agrees with the
// secant through its neighbours: a jump in the value or in the slope (a
// kink) shows as a mismatch, a smooth curvature does not.
inline void ExpectSlopeContinuous(const std::function<double(double)>& f, double from, double to,
                           int points) {
  const double dx = (to - from) / points;
  std::vector<double> slopes, secants;
  double largest = 0.0;
  for (int i = 1; i < points; ++i) {
    const double x = from + dx * i, e = Step(x);
    slopes.push_back((f(x + e) - f(x)) / e);
    secants.push_back((f(x + dx) - f(x - dx)) / (2.0 * dx));
    largest = std::max(largest, std::fabs(secants.back()));
  }
  for (size_t i = 0; i < slopes.size(); ++i) {
    ASSERT_TRUE(std::isfinite(slopes[i])) << "at " << from + dx * (i + 1);
    EXPECT_NEAR(slopes[i], secants[i], 0.02 * std::fabs(secants[i]) + 2e-3 * largest)
        << "at " << from + dx * (i + 1);
  }
}

// Central differences (f(x + h) - f(x - h)) / 2h of the first `outputs`
// outputs by the real input value in word `word`, from value calls.
inline std::vector<double> CentralDifferences(const RoutineCall& call, RoutineFn fn, int word,
                                              double h, int outputs) {
  const double x = call.InReal(word);
  RoutineCall up = call, down = call;
  up.SetWord(word, x + h);
  down.SetWord(word, x - h);
  up.Run(fn, 0);
  down.Run(fn, 0);
  std::vector<double> fd;
  for (int k = 0; k < outputs; ++k) fd.push_back((up.Out(k) - down.Out(k)) / (2.0 * h));
  return fd;
}

// The type-4 derivatives of the first `outputs` outputs against central
// differences of the routine's own values, for every real input listed
// (scalars: value index = argument).
inline void ExpectSlopesMatch(const RoutineCall& call, RoutineFn fn,
                              const std::vector<int>& realInputs, int outputs,
                              const std::string& where) {
  RoutineCall analytic = call;
  analytic.Run(fn, 4);
  ASSERT_FALSE(analytic.Failed()) << where;
  for (int i : realInputs) {
    const int word = call.InputWord(i);
    const double h = 1e-7 * std::max(std::fabs(call.InReal(word)), 1e-3);
    const std::vector<double> fd = CentralDifferences(call, fn, word, h, outputs);
    for (int k = 0; k < outputs; ++k) {
      const double d = analytic.D(k, i);
      const double tol = 1e-6 * std::max(std::fabs(fd[k]), std::fabs(d)) +
                         1e-14 * std::max(1.0, std::fabs(analytic.Out(k))) / h;
      EXPECT_NEAR(d, fd[k], tol) << where << ": output " << k << ", input " << i;
    }
  }
}

// The first `count` input words of a call, bit for bit.
inline std::vector<uint64_t> Words(const RoutineCall& c, int count) {
  std::vector<uint64_t> bits(count);
  for (int w = 0; w < count; ++w) {
    const double x = c.InReal(w);
    std::memcpy(&bits[w], &x, 8);
  }
  return bits;
}
