// What every stand-in routine of the procedure libraries shares: the
// argument list it is called with, bounded readers of the argument
// buffer, and how a call is refused.
//
// Further notes: README.md in this folder, section "routine_support.h".
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/zek/zek_procedure.h"

#define VR_ROUTINE(NAME)                                                                     \
  extern "C" __attribute__((visibility("default"))) void NAME(                               \
      double* buffer, int* dims, double* buffer2, int* outDims, int* inOffsets,              \
      int* outOffsets, int* ifail, int* hostInt, double* hostData, int* hostIntCopy,         \
      double* derivatives, int* nOutputs, int* nInputValues, int* callType)

#define VR_ROUTINE_ARGS                                                                      \
  routines::Args(buffer, dims, outDims, inOffsets, outOffsets, ifail, derivatives, nOutputs, \
                 nInputValues, callType)

// A routine whose whole work is one call of a shared implementation,
// FN(a, ...), on the call's arguments a.
#define VR_ROUTINE_CALLING(NAME, FN, ...) \
  VR_ROUTINE(NAME) {                      \
    routines::Args a = VR_ROUTINE_ARGS;   \
    FN(a, __VA_ARGS__);                   \
  }

namespace routines {

// The arguments of one call, read through bounded accessors.
class Args {
 public:
  Args(double* buffer, int* dims, int* outDims, int* inOffsets, int* outOffsets, int* ifail,
       double* derivatives, int* nOutputs, int* nInputValues, int* callType)
      : m_buffer(buffer),
        m_dims(dims),
        m_outDims(outDims),
        m_in(inOffsets),
        m_out(outOffsets),
        m_ifail(ifail),
        m_deriv(derivatives),
        m_nOut(nOutputs ? *nOutputs : 0),
        m_nIn(nInputValues ? *nInputValues : 0),
        m_type(callType ? *callType : 0) {}

  int CallType() const { return m_type; }
  bool WantsDerivatives() const { return m_type == 4; }
  int OutputCount() const { return m_nOut; }
  int InputValueCount() const { return m_nIn; }

  // First word of input argument i / output argument j.
  int InWord(int i) const { return m_in[i] - zek::kLanguageBaseIndex; }
  int OutWord(int j) const { return m_out[j] - zek::kLanguageBaseIndex; }

  double Real(int i, int element = 0) const { return m_buffer[InWord(i) + element]; }
  int Integer(int i, int element = 0) const {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const char*>(m_buffer + InWord(i)) + 4 * element, 4);
    return v;
  }
  // A text field read through one bounded helper: at most 40 characters, up
  // to the first NUL, trailing blanks dropped.
  std::string Text(int i, int element = 0) const {
    const char* field = reinterpret_cast<const char*>(m_buffer + InWord(i)) + 40 * element;
    size_t n = 0;
    while (n < 40 && field[n] != '\0') ++n;
    while (n > 0 && field[n - 1] == ' ') --n;
    return std::string(field, n);
  }
  // Writes input i's real element back (only for inputs the declaration
  // lets the routine change).
  void SetReal(int i, int element, double x) { m_buffer[InWord(i) + element] = x; }

  // Dimension sizes: entry k of the table (inputs first, in argument order).
  int Dim(int entry) const { return m_dims[entry]; }
  int OutDim(int entry) const { return m_outDims[entry]; }

  // Output element k (counted over all outputs).
  double& Out(int k) { return m_buffer[OutWord(0) + k]; }
  // d output k / d input value v.
  void Derivative(int k, int v, double d) {
    if (m_deriv && k >= 0 && k < m_nOut && v >= 0 && v < m_nIn) m_deriv[k * m_nIn + v] = d;
  }

  void Succeed() { *m_ifail = 0; }
  void Fail() { *m_ifail = 1; }

 private:
  double* m_buffer;
  int* m_dims;
  int* m_outDims;
  int* m_in;
  int* m_out;
  int* m_ifail;
  double* m_deriv;
  int m_nOut, m_nIn, m_type;
};

// Fails the call with a message that names the routine.
void Refuse(Args& a, const char* routine, const std::string& why);

// For routines declared but not provided: report and fail.
void NotProvided(const char* routine, int* ifail);

// User routines.  The input part of a declaration: type codes (2 integer,
// 4 real, 5 text), dimension counts, and the position of the text that
// selects the callback (for a text array, its first element).
struct UserRoutineInputs {
  const unsigned char* types;
  const unsigned char* dims;
  int count;
  int selector;
};

// Hands the call to the callback registered under the selecting text
// (zek::RegisterUserRoutine): every input value as a real, in input-value
// order (texts as 0), one value back per output element.  Without a
// callback for the text, or without any text (an empty text array), every
// output is 0; a callback's non-zero status refuses the call.
void CallUserRoutine(Args& a, const UserRoutineInputs& in, const char* routine);

}  // namespace routines
