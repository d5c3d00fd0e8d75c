// The generated sums and maxima both reactor vessels offer: a sum over a
// set, and a maximum that answers, with a selector, which elements attain
// a given value (the Jacobian's spread of a maximum's derivative).
#pragma once
#include <cfloat>

#include "boundary/dsl.h"
#include "boundary/helpers.h"

namespace vandor::reactor {

// The sum of `value` over `set`, from 0.0.
template <class Set, class Value>
double SetSum(Set& set, Value value) {
  double s = 0.0;
  for (const char* e : dsl::each(set)) s += value(e);
  return s;
}

// The running maximum of `value` over `set` from the most negative double
// (n < 0), or the indicator of element n at v: 1 when it equals v exactly,
// so every tied element answers 1.  Past the last element, and over an
// empty set, the most negative double.
template <class Set, class Value>
double SetMaximum(Set& set, int n, double v, Value value) {
  double running = -DBL_MAX;
  int position = 0;
  for (const char* e : dsl::each(set)) {
    const double x = value(e);
    if (n < 0)
      running = vandor::max(running, x);
    else if (position++ == n)
      return x == v ? 1.0 : 0.0;
  }
  return n < 0 ? running : -DBL_MAX;
}

}  // namespace vandor::reactor
