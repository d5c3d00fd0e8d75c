/*
 * Reports failed routine calls and forwards others to registered user callbacks. A forwarded call
 * finds its callback by the selecting text, flattens the inputs into one list of reals, and copies
 * results back only when the callback returns 0. Failures add an error diagnostic and set the
 * call's fail flag.
 */
#include "platform/routines/routine_support.h"

#include <cstddef>
#include <string>
#include <vector>

#include "platform/zek/zek_record.h"

namespace routines {
void Refuse(Args& a, const char* routine, const std::string& why) {
  zek::addDiagnostic(std::string(routine) + ": " + why, zek::MessageLevel::Error);
  a.Fail();
}

void NotProvided(const char* routine, int* ifail) {
  zek::addDiagnostic(std::string("routine ") + routine + " is not provided by this procedure library",
                     zek::MessageLevel::Error);
  // 2 here, where a refused call gets 1; a null flag is skipped.
  if (ifail) *ifail = 2;
}

void CallUserRoutine(Args& a, const UserRoutineInputs& in, const char* routine) {
  const int nOut = a.OutputCount();
  // Zeroed before the first return, so a missing callback or a refusal leaves zeros.
  for (int k = 0; k < nOut; ++k) a.Out(k) = 0.0;
  // The selector's elements: one for a scalar text; an array's may be none,
  // and then there is no text to read.
  int selectorElements = 1, entry = 0;
  // Earlier arguments' sizes are stepped over: with dims {1, 0, 2} and selector 2, entry 0 is
  // passed and entries 1 and 2 are multiplied.
  for (int i = 0; i <= in.selector; ++i)
    for (int d = 0; d < in.dims[i]; ++d) {
      const int size = a.Dim(entry++);
      if (i == in.selector) selectorElements *= size;
    }
  const std::string name = selectorElements > 0 ? a.Text(in.selector) : std::string();
  const zek::UserRoutine callback = name.empty() ? nullptr : zek::FindUserRoutine(name);
  if (!callback) {
    a.Succeed();
    return;
  }

  std::vector<double> values;
  entry = 0;
  for (int i = 0; i < in.count; ++i) {
    int elements = 1;
    for (int d = 0; d < in.dims[i]; ++d) elements *= a.Dim(entry++);
    for (int e = 0; e < elements; ++e) {
      switch (in.types[i]) {
        case 4: values.push_back(a.Real(i, e)); break;
        case 2: values.push_back(static_cast<double>(a.Integer(i, e))); break;
        // The placeholder keeps later values at their input-value positions.
        default: values.push_back(0.0); break;
      }
    }
  }
  if (static_cast<int>(values.size()) != a.InputValueCount())
    return Refuse(a, routine,
                  "the arguments do not match the declaration (" + std::to_string(values.size()) +
                      " input values, the call has " + std::to_string(a.InputValueCount()) + ")");

  // A separate buffer, so outputs written by a callback that then fails never reach the call.
  std::vector<double> outputs(static_cast<size_t>(nOut), 0.0);
  const int status = callback(name.c_str(), values.data(), static_cast<int>(values.size()),
                              outputs.data(), nOut);
  if (status != 0)
    return Refuse(a, routine,
                  "the user routine \"" + name + "\" failed (status " + std::to_string(status) + ")");
  for (int k = 0; k < nOut; ++k) a.Out(k) = outputs[static_cast<size_t>(k)];
  a.Succeed();
}

}  // namespace routines
