// Node placement of a one-dimensional domain, written once over a small
// domain view so that the library's domain models and the system library's
// own domain share it.
//
// More on it: README.md in this folder, section "node_placement.h".
#pragma once
#include <cmath>
#include <string>

#include "boundary/helpers.h"
#include "boundary/krprint.h"
#include "boundary/set_ops.h"
#include "platform/zek/krvalue.h"

namespace vandor::distribution {

enum class Method { None, BFD1, FFD1, BFD2, FFD2, CFD2, CFD4, UBFD4, OCFE2, OCFE3, OCFE4 };

inline Method MethodOf(const char* text) {
  static constexpr struct {
    const char* name;
    Method method;
  } kMethods[] = {{"BFD1", Method::BFD1},   {"FFD1", Method::FFD1},   {"BFD2", Method::BFD2},
                  {"FFD2", Method::FFD2},   {"CFD2", Method::CFD2},   {"CFD4", Method::CFD4},
                  {"UBFD4", Method::UBFD4}, {"OCFE2", Method::OCFE2}, {"OCFE3", Method::OCFE3},
                  {"OCFE4", Method::OCFE4}};
  for (const auto& m : kMethods)
    if (text != nullptr && KRValue::CompareCI(text, m.name) == 0) return m.method;
  return Method::None;
}

// The five difference methods whose interior points are evenly spaced: one
// element is one node interval for their step.
inline bool EvenlySpaced(Method m) {
  return m == Method::FFD2 || m == Method::CFD2 || m == Method::BFD2 || m == Method::CFD4 ||
         m == Method::UBFD4;
}

inline bool PositiveFinite(double x) { return x > 0.0 && std::isfinite(x); }

// Sizes of the three internal index sets, from the values in force: the
// sections, the nodes 0 .. ENDNODE and the interior points of an element.
// `sections` false drops the sections (a placement stopped before them).
template <class View, class A>
void SizeDomainSets(View& d, A& a, bool sections, ZQ_Set& sectionSet, ZQ_Set& valueSet,
                    ZQ_Set& pointSet) {
  a.set(1, sectionSet, ZQ_IntSetValue(1, sections ? d.sections().v() : 0));
  a.set(2, valueSet, ZQ_IntSetValue(0, d.endNode().v()));
  a.set(3, pointSet, ZQ_IntSetValue(1, d.polyPoints().v()));
}

namespace detail {

// Returns whether the sections stay: `inSection` for a value found in one.
template <class View, class A>
bool Refuse(View& d, A& a, const char* member, double value, bool inSection = false) {
  const std::string name = d.name();
  KrPrint(-1, "%s: %s is %g; the domain is not laid out\n", name.c_str(), member, &value);
  a(42, d.interior(), ZQ_IntSetValue(1, 0));
  a(44, d.endNode(), 0);
  a(45, d.value(0), 0.0);
  return inSection;
}

// Sum of the interval counts of the sections 1 .. last (those that exist).
template <class View>
double IntervalsUpTo(View& d, int last) {
  return vandor::Sigma<ZQ_IntegerSetIter>(ZQ_IntSetValue(1, last), [&](const ZQ_IntegerSetIter& j) {
    auto* s = d.section(j.v());
    return s != nullptr ? s->NUMINTERVALS.v() : 0;
  });
}

// Union of the interior points of the elements of a section with first
// node f: b + 1 .. b + npp for b = f + (e - 1)(npp + 1).
inline ZQ_SetValue ElementPoints(int f, int elements, int npp) {
  return vandor::UnionFn<ZQ_IntegerSetIter>(ZQ_IntSetValue(1, elements), [&](const ZQ_IntegerSetIter& e) {
    const int b = f + (e.v() - 1) * (npp + 1);
    return ZQ_SetValue(ZQ_IntSetValue(b + 1, b + npp));
  });
}

// Union of the interior sets of the sections 1 .. count (those that exist).
template <class View>
ZQ_SetValue SectionInteriors(View& d, int count) {
  return vandor::UnionFn<ZQ_IntegerSetIter>(ZQ_IntSetValue(1, count), [&](const ZQ_IntegerSetIter& i) {
    auto* s = d.section(i.v());
    return s != nullptr ? ZQ_SetValue(s->INTERIOR.v()) : ZQ_SetValue(ZQ_IntSetValue(1, 0));
  });
}

}  // namespace detail

// The placement (statements 4 to 49).  Returns whether the sections stay:
// true when the domain is laid out or a value found in a section stopped
// it, false when a value stopped it before the sections.
template <class View, class A>
bool PlaceNodes(View& d, A& a) {
  a(4, d.length(), 1.0);
  a(5, d.smoothing(), "Yes");
  const int sections = d.sections().v();
  if (sections < 1) return detail::Refuse(d, a, "NUMSECTIONS", sections);
  a(6, d.spacing(), d.length().v() * 0.125 / sections);

  const Method m = MethodOf(d.method().v());
  switch (m) {
    case Method::BFD1: case Method::BFD2: case Method::FFD1:
    case Method::FFD2: case Method::CFD2: case Method::OCFE2:
      a(7, d.minNodes(), 2);
      break;
    case Method::OCFE3: a(8, d.minNodes(), 3); break;
    case Method::CFD4: case Method::UBFD4: case Method::OCFE4:
      a(9, d.minNodes(), 4);
      break;
    default: break;
  }
  switch (m) {
    case Method::OCFE2:
      a(10, d.polyPoints(), 1);
      a(11, d.polyPoint(1), 0.5);
      break;
    case Method::BFD2: case Method::FFD2: case Method::CFD2:
      a(12, d.polyPoints(), 1);
      a(13, d.polyPoint(1), 0.5);
      break;
    case Method::OCFE3:
      a(14, d.polyPoints(), 2);
      a(15, d.polyPoint(1), 0.21132);
      a(16, d.polyPoint(2), 0.78868);
      break;
    case Method::OCFE4:
      a(17, d.polyPoints(), 3);
      a(18, d.polyPoint(1), 0.1127);
      a(19, d.polyPoint(2), 0.5);
      a(20, d.polyPoint(3), 0.8873);
      break;
    case Method::CFD4: case Method::UBFD4:
      a(21, d.polyPoints(), 3);
      a(22, d.polyPoint(1), 0.25);
      a(23, d.polyPoint(2), 0.5);
      a(24, d.polyPoint(3), 0.75);
      break;
    default: break;
  }
  a(25, d.highestOrder(), 1);
  auto* first = d.section(1);
  if (first != nullptr) a(26, *first->START, 0.0);

  const double length = d.length().v();
  if (!PositiveFinite(length)) return detail::Refuse(d, a, "LENGTH", length);
  if (!PositiveFinite(d.spacing().v())) return detail::Refuse(d, a, "SPACINGPREFERENCE", d.spacing().v());
  const int npp = d.polyPoints().v();
  if (npp < 0) return detail::Refuse(d, a, "NUMPOLYPOINTS", npp);
  const bool even = EvenlySpaced(m);
  const bool collocation = npp != 0 && !even;
  const double s1 = first != nullptr ? (*first->START).v() : 0.0;

  for (int i = 1; i <= sections; ++i) {
    auto* sec = d.section(i);
    if (sec == nullptr) continue;  // made at the end of this call; laid out next round
    auto& start = *sec->START;
    if (i > 1) a(27, start, length * (i - 1) / sections + s1);
    a(28, *sec->SPACINGPREFERENCE, d.spacing().v());
    const double si = start.v();
    if (i == sections) {
      a(29, sec->LENGTH, (length + s1) - si);
    } else if (auto* next = d.section(i + 1)) {
      a(30, sec->LENGTH, (*next->START).v() - si);
    }
    const double preference = (*sec->SPACINGPREFERENCE).v();
    if (!PositiveFinite(preference)) return detail::Refuse(d, a, "SPACINGPREFERENCE", preference, true);
    const double raw = sec->LENGTH.v() / preference;
    if (!std::isfinite(raw)) return detail::Refuse(d, a, "LENGTH", sec->LENGTH.v(), true);
    // A least count of 0 or less lets the raw count stand; a section left
    // without an interval is refused below.
    const int count = vandor::round(raw);
    const int minimum = d.minNodes().v();
    if (count < minimum)
      a(31, sec->NUMINTERVALS, minimum);
    else
      a(32, sec->NUMINTERVALS, vandor::truncate(static_cast<double>(count + npp) / (npp + 1)) * (npp + 1));
    if (i > 1)
      a(33, sec->FIRSTNODE, vandor::truncate(detail::IntervalsUpTo(d, i - 1)));
    else
      a(34, sec->FIRSTNODE, 0);
    const int n = sec->NUMINTERVALS.v();
    if (n < 1) return detail::Refuse(d, a, "NUMINTERVALS", n, true);
    a(35, *sec->NODESPACING, sec->LENGTH.v() / n);
    a(36, sec->NUMELEMENTS, vandor::truncate(static_cast<double>(n) / (npp + 1)));
    const double spacing = (*sec->NODESPACING).v();
    if (collocation)
      a(38, sec->ELEMENTLENGTH, spacing * (npp + 1));
    else
      a(37, sec->ELEMENTLENGTH, spacing);
    const int f = sec->FIRSTNODE.v();
    if (d.highestOrder().v() < 2) {
      a(41, sec->INTERIOR, ZQ_IntSetValue(f + 1, f + n - 1));
    } else if (collocation) {
      a(40, sec->INTERIOR, detail::ElementPoints(f, sec->NUMELEMENTS.v(), npp));
    } else {
      a(39, sec->INTERIOR, ZQ_IntSetValue(f + 1, f + n - 1));
    }
  }

  a(42, d.interior(), detail::SectionInteriors(d, sections));
  if (d.highestOrder().v() < 2)
    a(43, d.interior(), ZQ_IntSetValue(1, vandor::truncate(detail::IntervalsUpTo(d, sections)) - 1));
  a(44, d.endNode(), vandor::truncate(detail::IntervalsUpTo(d, sections)));
  a(45, d.value(0), s1);

  for (int i = 1; i <= sections; ++i) {
    auto* sec = d.section(i);
    if (sec == nullptr) continue;
    const int f = sec->FIRSTNODE.v();
    const double h = sec->ELEMENTLENGTH.v();
    const double si = (*sec->START).v();
    for (int e = 1; e <= sec->NUMELEMENTS.v(); ++e) {
      const int b = f + (e - 1) * (npp + 1);
      for (int p = 1; p <= npp; ++p) {
        const double point = d.polyPoint(p).v();
        if (even)
          a(46, d.value(b + p), (npp + 1) * (h * ((point + e) - 1)) + si);
        else
          a(48, d.value(b + p), h * ((point + e) - 1) + si);
      }
      if (even)
        a(47, d.value(b + npp + 1), (npp + 1) * (h * e) + si);
      else
        a(49, d.value(b + npp + 1), h * e + si);
    }
  }
  return true;
}

}  // namespace vandor::distribution
