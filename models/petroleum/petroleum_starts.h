// Start steps the petroleum holders share: an unknown, or a whole stream,
// starting at values the walk already holds (an outlet at its inlet's
// temperature, a stage's vapour inlet at its pressure or at a vapour
// rising from below).  Each writes only what has no start yet (a start
// given stands).  Start-walk code only (no equation reads it).
#pragma once
#include <cmath>

#include "boundary/dsl.h"
#include "boundary/starts.h"

namespace vandor::column {

// `x` at `value`, where the value is one (not NaN).
inline void StartAt(Starter& s, ZQ_VarParam& x, double value) {
  if (!std::isnan(value)) s.set(x, value);
}

// `x` at the start of `from`, where `from` has one.
inline void StartAtStartOf(Starter& s, ZQ_VarParam& x, const ZQ_VarParam& from) {
  if (s.known(from)) StartAt(s, x, from.Value());
}

// A stream's flow, molar enthalpy and composition over `list` at `f`,
// `h` and `z(c)` (each where not NaN).
template <class List, class Port, class Z>
void StreamStartsAt(Starter& s, List& list, Port& port, double f, double h, Z&& z) {
  StartAt(s, port.F, f);
  StartAt(s, port.H, h);
  for (const char* c : dsl::each(list)) StartAt(s, port.Z(c), z(c));
}

}  // namespace vandor::column
