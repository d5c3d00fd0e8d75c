// Sums, products, extremes and unions over index sets, written once as
// generic templates.  Each takes the set value to walk and a body called
// with the iterator at the current element; nesting bodies gives sums over
// several sets, an inner set may depend on an outer index.
//
//   double s = Sigma<ZQ_IntegerSetIter>(REACTIONS.v(),
//       [&](const ZQ_IntegerSetIter& i) { return QH(i.v()).v() * RATEP(i.v()).v(); });
#pragma once
#include "boundary/helpers.h"
#include "platform/zek/zek_types.h"

namespace vandor {

constexpr double kSetMinStart = 1.7976931348623157e308;
constexpr double kSetMaxStart = -1.7976931348623157e308;

// Sum of the body over the set; 0.0 over an empty set.
template <class Iter, class Body>
double Sigma(const KRValue& set, Body&& body) {
  double sum = 0.0;
  Iter it(set);
  while (it.Next()) sum += body(static_cast<const Iter&>(it));
  return sum;
}

// Product of the body over the set, leaving out the element at position
// `skip` (counted from 0); -1 multiplies all.  1.0 over an empty set.
template <class Iter, class Body>
double Prod(const KRValue& set, int skip, Body&& body) {
  double prod = 1.0;
  Iter it(set);
  while (it.Next())
    if (it.Position() != skip) prod *= body(static_cast<const Iter&>(it));
  return prod;
}

namespace detail {
template <bool IsMin, class Iter, class Body>
double extreme(const KRValue& set, int selector, double extremeValue, Body&& body) {
  const double start = IsMin ? kSetMinStart : kSetMaxStart;
  Iter it(set);
  if (selector == -1) {
    // Folded with the two-argument min/max: on a tie the value held stays.
    double acc = start;
    while (it.Next()) {
      double x = body(static_cast<const Iter&>(it));
      acc = IsMin ? vandor::min(acc, x) : vandor::max(acc, x);
    }
    return acc;
  }
  // The derivative of the extreme with respect to one element: 1.0 when
  // that element is (one of) the extreme, else 0.0.
  while (it.Next())
    if (it.Position() == selector)
      return body(static_cast<const Iter&>(it)) == extremeValue ? 1.0 : 0.0;
  return start;
}
}  // namespace detail

// With selector -1 the minimum over the set (1.7976931348623157e308 over an
// empty set); with a position, 1.0 if that element equals `extremeValue`.
template <class Iter, class Body>
double Min(const KRValue& set, int selector, double extremeValue, Body&& body) {
  return detail::extreme<true, Iter>(set, selector, extremeValue, body);
}

template <class Iter, class Body>
double Max(const KRValue& set, int selector, double extremeValue, Body&& body) {
  return detail::extreme<false, Iter>(set, selector, extremeValue, body);
}

// Union of the body's set values over the range, in the range's order; the
// empty set over an empty range.  Returned by value: every use has its own
// result, so two unions in one statement never share storage.
template <class Iter, class Body>
ZQ_SetValue UnionFn(const KRValue& range, Body&& body) {
  ZQ_SetValue result(static_cast<unsigned short>(KR_ARRAY));
  Iter it(range);
  bool first = true;
  while (it.Next()) {
    if (first) {
      result = body(static_cast<const Iter&>(it));
      first = false;
    } else {
      result += body(static_cast<const Iter&>(it));
    }
  }
  return result;
}

}  // namespace vandor
