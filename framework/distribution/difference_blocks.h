// The equation blocks of a one-dimensional distribution, written once over
// a small view so that the library's distribution and the system library's
// own distribution share them.  Include only where a class's equations are
// defined (it brings the equation language).
//
// A view gives the distribution's quantities and its domain's layout:
//   value(i), ddx(i), d2dx2(i), idx(i), direction(i)  // quantities at node i
//   int hoxdu();          // highest derivative order whose equations are written
//   bool integrals();     // "idx" asked for
//   bool smoothing();     // the domain's USESMOOTHING is "Yes" (case ignored)
//   int sections();       // the domain's section count
//   Section& section(k);  // k = 1 .. sections(), with the members of
//                         // ZQ_SECTIONDATAMODEL
//   int polyPoints();     // the domain's NUMPOLYPOINTS
//
// Every block runs three passes over the sections in order: first
// derivatives (hoxdu > 0), second derivatives with the section joins
// (hoxdu > 1), integrals ("idx").  A section k covers the nodes
// f .. f + n (f its first node, n its interval count) and its step h is a
// term of every equation that uses it.  The node f of a section after the
// first is the last node of the section before, which gives it its DDX
// equation; with second derivatives the section itself gives DDX(f) a
// second, one-sided equation, so the slopes from both sides agree at a
// join, where no D2DX2 equation is written.
//
// Conditional rows (BFD1, BFD2 without smoothing) take their first branch
// where DIRECTION(i) >= 0 and their second otherwise; a DIRECTION that is
// not a number takes the second.
#pragma once
#include <string>

#include "boundary/dsl.h"
#include "framework/distribution/node_placement.h"

namespace vandor::distribution {

// The double nearest to 1/12: the factor of the three-node integrals.
inline constexpr double kTwelfth = 0.08333333333333333;

// --- section checks ---------------------------------------------------------------------------

// What a method's stencils need of a section: the fewest intervals for
// which every node a stencil reads lies in the section and every node gets
// one first-derivative equation, and whether the integrals are taken per
// pair of intervals.
struct SectionNeeds {
  int leastIntervals;
  bool pairedIntegrals;
};

inline SectionNeeds NeedsOf(Method m) {
  switch (m) {
    case Method::BFD2: return {4, true};
    case Method::FFD2: case Method::CFD2: return {2, true};
    case Method::BFD1: case Method::FFD1: return {1, false};
    default: return {0, false};
  }
}

// The first section (1 .. count) whose layout the method's blocks cannot
// take, or 0.  Paired integrals need elements of exactly two intervals
// that cover the section.
template <class View>
int UnfitSection(View& d, Method m) {
  const SectionNeeds needs = NeedsOf(m);
  for (int k = 1; k <= d.sections(); ++k) {
    auto& s = d.section(k);
    const int n = s.NUMINTERVALS.v();
    if (n < needs.leastIntervals) return k;
    if (needs.pairedIntegrals && d.integrals() &&
        (d.polyPoints() != 1 || s.NUMELEMENTS.v() * 2 != n))
      return k;
  }
  return 0;
}

// --- stencils shared by several methods ---------------------------------------------------------
// Each returns the residual expression; the trees differ between methods
// only where these do not serve.
namespace stencil {
using namespace vandor::dsl;

// h·DDX(i) = VALUE(i+1) − VALUE(i)
template <class V, class H>
auto Forward1(V& d, int i, H& h) { return d.ddx(i) * h + (d.value(i) - d.value(i + 1)); }
// h·DDX(i) = VALUE(i) − VALUE(i−1)
template <class V, class H>
auto Backward1(V& d, int i, H& h) { return d.ddx(i) * h + (d.value(i - 1) - d.value(i)); }
// 2h·DDX(i) = −3·VALUE(i) + 4·VALUE(i+1) − VALUE(i+2)
template <class V, class H>
auto Forward2(V& d, int i, H& h) {
  return 2 * (d.ddx(i) * h) + (d.value(i + 2) - (-3 * d.value(i) + 4 * d.value(i + 1)));
}
// 2h·DDX(i) = VALUE(i−2) − 4·VALUE(i−1) + 3·VALUE(i)
template <class V, class H>
auto Backward2(V& d, int i, H& h) {
  return 2 * (d.ddx(i) * h) - ((d.value(i - 2) - 4 * d.value(i - 1)) + 3 * d.value(i));
}
// 2h·DDX(i) = VALUE(i+1) − VALUE(i−1)
template <class V, class H>
auto Central2(V& d, int i, H& h) { return 2 * (d.ddx(i) * h) + (d.value(i - 1) - d.value(i + 1)); }
// h²·D2DX2(i) = VALUE(i−1) − 2·VALUE(i) + VALUE(i+1)
template <class V, class H>
auto Second(V& d, int i, H& h) {
  return d.d2dx2(i) * sqr(h) - ((d.value(i - 1) - 2 * d.value(i)) + d.value(i + 1));
}
// IDX(i+1) = h·(VALUE(i) + VALUE(i+1))/2
template <class V, class H>
auto Trapezium(V& d, int i, H& h) {
  return d.idx(i + 1) - h * (0.5 * d.value(i) + 0.5 * d.value(i + 1));
}
// The parabola through VALUE(j), VALUE(j+1), VALUE(j+2) integrated over
// its first and its second interval, the integral divided by h/12.
template <class V, class H>
auto PairFirst(V& d, int j, H& h) {
  return d.idx(j + 1) / (kTwelfth * h) + (d.value(j + 2) - (5 * d.value(j) + 8 * d.value(j + 1)));
}
template <class V, class H>
auto PairSecond(V& d, int j, H& h) {
  return d.idx(j + 2) / (kTwelfth * h) - ((8 * d.value(j + 1) - d.value(j)) + 5 * d.value(j + 2));
}

// The three-point pieces of BFD2's switched and blended rows, each the
// stencil's residual with the sign the rows use.
template <class V, class H>
auto BackwardRow(V& d, int i, H& h) {  // the backward stencil less 2h·DDX
  return ((d.value(i - 2) - 2 * (d.ddx(i) * h)) - 4 * d.value(i - 1)) + 3 * d.value(i);
}
template <class V, class H>
auto ForwardRow(V& d, int i, H& h) {
  return (4 * d.value(i + 1) - (2 * (d.ddx(i) * h) + d.value(i + 2))) - 3 * d.value(i);
}
template <class V, class H>
auto ForwardBranch(V& d, int i, H& h) {
  return 3 * d.value(i) + ((2 * (d.ddx(i) * h) + d.value(i + 2)) - 4 * d.value(i + 1));
}
}  // namespace stencil

// --- blocks -----------------------------------------------------------------------------------------

// Calls body(k, f, n, h) for each section k in order: its first node, its
// interval count and its step.
template <class V, class Body>
void ForSections(V& d, Body&& body) {
  for (int k = 1; k <= d.sections(); ++k) {
    auto& s = d.section(k);
    body(k, s.FIRSTNODE.v(), s.NUMINTERVALS.v(), s.ELEMENTLENGTH);
  }
}

// Block 1: IDX(0) = 0.
template <class M, class V>
void IntegralStart(M& m, V& d) {
  using namespace vandor::dsl;
  if (d.integrals()) m.eq(1, single(d.idx(0)));
}

// The second-derivative pass shared by the difference methods: the three-
// point second difference at each inner node (equation `second`), then
// for sections after the first the one-sided DDX at the join (`join`).
template <class M, class V, class Join>
void SecondPass(M& m, V& d, int second, int join, Join&& joinRow) {
  if (d.hoxdu() <= 1) return;
  ForSections(d, [&](int k, int f, int n, auto& h) {
    for (int i = f + 1; i <= f + n - 1; ++i) m.eq(second, stencil::Second(d, i, h));
    if (k >= 2) m.eq(join, joinRow(f, h));
  });
}

// The integral pass per interval (trapezium) or per pair of intervals.
template <class M, class V>
void TrapeziumPass(M& m, V& d, int eqn) {
  if (!d.integrals()) return;
  ForSections(d, [&](int, int f, int n, auto& h) {
    for (int i = f; i <= f + n - 1; ++i) m.eq(eqn, stencil::Trapezium(d, i, h));
  });
}
template <class M, class V>
void PairPass(M& m, V& d, int first, int second) {
  if (!d.integrals()) return;
  const int stride = d.polyPoints() + 1;
  for (int k = 1; k <= d.sections(); ++k) {
    auto& s = d.section(k);
    for (int e = 1; e <= s.NUMELEMENTS.v(); ++e) {
      const int j = s.FIRSTNODE.v() + (e - 1) * stride;
      m.eq(first, stencil::PairFirst(d, j, s.ELEMENTLENGTH));
      m.eq(second, stencil::PairSecond(d, j, s.ELEMENTLENGTH));
    }
  }
}

// A first-derivative row that looks backward where DIRECTION(i) >= 0 and
// forward otherwise: blended (`blend`, weights DIRECTION and 1 − DIRECTION)
// with smoothing, else the conditional `cond` of rows `back` and `fore`.
template <class M, class V, class Back, class Fore, class Blend>
void UpwindRow(M& m, V& d, int i, int blend, int cond, int back, int fore, Back&& backRow,
               Fore&& foreRow, Blend&& blendRow) {
  using namespace vandor::dsl;
  if (d.smoothing()) {
    m.eq(blend, blendRow());
  } else {
    m.cond(cond, d.direction(i) >= 0, [&] { m.eq(back, backRow()); },
           [&] { m.eq(fore, foreRow()); });
  }
}

// "BFD1": two-point backward differences, forward at the domain's start.
template <class M, class V>
void Bfd1(M& m, V& d) {
  using namespace vandor::dsl;
  using namespace stencil;
  if (d.hoxdu() > 0) {
    ForSections(d, [&](int k, int f, int n, auto& h) {
      if (k == 1) m.eq(2, Forward1(d, f, h));
      for (int i = f + 1; i <= f + n - 1; ++i) {
        auto& D = d.direction(i);
        UpwindRow(
            m, d, i, 3, 7, 4, 5,
            [&] { return d.value(i - 1) + (d.ddx(i) * h - d.value(i)); },
            [&] { return d.value(i) + (d.ddx(i) * h - d.value(i + 1)); },
            [&] {
              return -(D * ((d.value(i) - d.ddx(i) * h) - d.value(i - 1)) +
                       (1 - D) * ((d.value(i + 1) - d.ddx(i) * h) - d.value(i)));
            });
      }
      m.eq(6, Backward1(d, f + n, h));
    });
  }
  SecondPass(m, d, 7, 8, [&](int f, auto& h) { return Forward1(d, f, h); });
  TrapeziumPass(m, d, 9);
}

// "BFD2": three-point backward differences; central next to the section's
// start where the backward form would leave the section, forward at the
// domain's start.
template <class M, class V>
void Bfd2(M& m, V& d) {
  using namespace vandor::dsl;
  using namespace stencil;
  if (d.hoxdu() > 0) {
    ForSections(d, [&](int k, int f, int n, auto& h) {
      if (k == 1)
        m.eq(10, 2 * (d.ddx(f) * h) + (3 * d.value(f) + (d.value(f + 2) - 4 * d.value(f + 1))));
      {
        const int i = f + 1;
        auto& D = d.direction(i);
        UpwindRow(
            m, d, i, 11, 15, 12, 13,
            [&] { return (2 * (d.ddx(i) * h) + d.value(i - 1)) - d.value(i + 1); },
            [&] { return ForwardBranch(d, i, h); },
            [&] {
              return -(D * (d.value(i + 1) - (2 * (d.ddx(i) * h) + d.value(i - 1))) +
                       (1 - D) * ForwardRow(d, i, h));
            });
      }
      for (int i = f + 2; i <= f + n - 2; ++i) {
        auto& D = d.direction(i);
        UpwindRow(
            m, d, i, 14, 17, 15, 16, [&] { return -BackwardRow(d, i, h); },
            [&] { return ForwardBranch(d, i, h); },
            [&] { return -(D * BackwardRow(d, i, h) + (1 - D) * ForwardRow(d, i, h)); });
      }
      {
        const int i = f + n - 1;
        auto& D = d.direction(i);
        UpwindRow(
            m, d, i, 17, 19, 18, 19, [&] { return -BackwardRow(d, i, h); },
            [&] { return (2 * (d.ddx(i) * h) - d.value(i + 1)) + d.value(i - 1); },
            [&] {
              return -(D * BackwardRow(d, i, h) +
                       (1 - D) * (-d.value(i - 1) - (2 * (d.ddx(i) * h) - d.value(i + 1))));
            });
      }
      m.eq(20, Backward2(d, f + n, h));
    });
  }
  SecondPass(m, d, 21, 22, [&](int f, auto& h) { return Forward2(d, f, h); });
  PairPass(m, d, 23, 24);
}

// "FFD1": two-point forward differences, backward at each section's end.
template <class M, class V>
void Ffd1(M& m, V& d) {
  using namespace stencil;
  if (d.hoxdu() > 0) {
    ForSections(d, [&](int k, int f, int n, auto& h) {
      if (k == 1) m.eq(25, Forward1(d, f, h));
      for (int i = f + 1; i <= f + n - 1; ++i) m.eq(26, Forward1(d, i, h));
      m.eq(27, Backward1(d, f + n, h));
    });
  }
  SecondPass(m, d, 28, 29, [&](int f, auto& h) { return Forward1(d, f, h); });
  TrapeziumPass(m, d, 30);
}

// "FFD2": three-point forward differences, central at the last-but-one
// node and backward at each section's end.
template <class M, class V>
void Ffd2(M& m, V& d) {
  using namespace stencil;
  if (d.hoxdu() > 0) {
    ForSections(d, [&](int k, int f, int n, auto& h) {
      if (k == 1) m.eq(31, Forward2(d, f, h));
      for (int i = f + 1; i <= f + n - 2; ++i) m.eq(32, Forward2(d, i, h));
      m.eq(33, Central2(d, f + n - 1, h));
      m.eq(34, Backward2(d, f + n, h));
    });
  }
  SecondPass(m, d, 35, 36, [&](int f, auto& h) { return Forward2(d, f, h); });
  PairPass(m, d, 37, 38);
}

// "CFD2": central differences inside each section, three-point one-sided
// at its ends.
template <class M, class V>
void Cfd2(M& m, V& d) {
  using namespace stencil;
  if (d.hoxdu() > 0) {
    ForSections(d, [&](int k, int f, int n, auto& h) {
      if (k == 1) m.eq(39, Forward2(d, f, h));
      for (int i = f + 1; i <= f + n - 1; ++i) m.eq(40, Central2(d, i, h));
      m.eq(41, Backward2(d, f + n, h));
    });
  }
  SecondPass(m, d, 42, 43, [&](int f, auto& h) { return Forward2(d, f, h); });
  PairPass(m, d, 44, 45);
}

}  // namespace vandor::distribution
