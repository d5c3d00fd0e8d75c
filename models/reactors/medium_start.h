// The start of a reactor's heating or cooling medium, shared by the
// reactor vessels.
#pragma once
#include "boundary/dsl.h"
#include "boundary/starts.h"

namespace vandor::reactor {

// Under "LMTD" the log mean from the types' 25 C at both of the medium's
// ends has a zero or reversed end: the medium starts leaving as it
// enters.
template <class Reactor>
void MediumLeavesAsItEnters(vandor::Starter& s, Reactor& r) {
  if (vandor::dsl::is(r.HEATOPT, "LMTD") && !s.known(r.TMED_OUT) && s.known(r.TMED_IN))
    s.set(r.TMED_OUT, r.TMED_IN.v());
}

}  // namespace vandor::reactor
