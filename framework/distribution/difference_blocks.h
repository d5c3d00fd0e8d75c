// The equation blocks of a one-dimensional distribution, written once over
// a small view so that the library's distribution and the system library's
// own distribution share them.  Include only where a class's equations are
// defined (it brings the equation language).
//
// More on it: README.md in this folder, section "difference_blocks.h".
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
// one first-derivative equation; the intervals of one integral element
// (0: the integrals go per interval), whose elements must cover the
// section with the domain's points per element one less; for the
// collocation methods the points per element their weights are made for
// (-1: any), which the elements must then have always.
struct SectionNeeds {
  int leastIntervals;
  int integralWidth;
  int polyPoints;
};

inline SectionNeeds NeedsOf(Method m) {
  switch (m) {
    case Method::BFD2: return {4, 2, -1};
    case Method::FFD2: case Method::CFD2: return {2, 2, -1};
    case Method::BFD1: case Method::FFD1: return {1, 0, -1};
    // The upwind rows at F+2 and F+n-2 are distinct nodes only from five
    // intervals on, which sections of whole elements make eight.
    case Method::CFD4: return {4, 4, -1};
    case Method::UBFD4: return {8, 4, -1};
    case Method::OCFE2: return {2, 0, 1};
    case Method::OCFE3: return {3, 0, 2};
    case Method::OCFE4: return {4, 0, 3};
    default: return {0, 0, -1};
  }
}

// A section the method's blocks cannot take: its number (0 for none) and
// whether its points per element, rather than its intervals, are at fault.
struct Unfit {
  int section;
  bool points;
};

// The first section (1 .. count) whose layout the method's blocks cannot
// take.
template <class View>
Unfit UnfitSection(View& d, Method m) {
  const SectionNeeds needs = NeedsOf(m);
  for (int k = 1; k <= d.sections(); ++k) {
    auto& s = d.section(k);
    const int n = s.NUMINTERVALS.v();
    if (needs.polyPoints >= 0 && d.polyPoints() != needs.polyPoints) return {k, true};
    if (n < needs.leastIntervals) return {k, false};
    const int width = needs.polyPoints >= 0 ? needs.polyPoints + 1
                      : d.integrals()       ? needs.integralWidth
                                            : 0;
    if (width > 0 && (d.polyPoints() != width - 1 || s.NUMELEMENTS.v() * width != n))
      return {k, d.polyPoints() != width - 1};
  }
  return {0, false};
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

// --- fourth-order differences -------------------------------------------------------------------
// Five-node rows multiplied through: 24h for a first derivative, 12h² for
// a second, the integrals over one interval of the quartic through an
// element's five nodes taken as 1/720 of h times integer weights.

// The double nearest to 1/720.
inline constexpr double kSevenTwentieth = 0.001388888888888889;

namespace stencil4 {
using namespace vandor::dsl;

template <class V, class H>
auto Slope(V& d, int i, H& h) { return 24 * (d.ddx(i) * h); }
template <class V, class H>
auto Curve(V& d, int i, H& h) { return 12 * (d.d2dx2(i) * sqr(h)); }

// One-sided over the nodes i .. i+4.
template <class V, class H>
auto Forward(V& d, int i, H& h) {
  auto v = [&](int p) -> auto& { return d.value(i + p); };
  return Slope(d, i, h) + (6 * v(4) - (((-50 * v(0) + 96 * v(1)) - 72 * v(2)) + 32 * v(3)));
}
// Biased forward over i−1 .. i+3.
template <class V, class H>
auto ForwardBiased(V& d, int i, H& h) {
  auto v = [&](int p) -> auto& { return d.value(i + p); };
  return Slope(d, i, h) - ((((-6 * v(-1) - 20 * v(0)) + 36 * v(1)) - 12 * v(2)) + 2 * v(3));
}
// Central over i−2 .. i+2 (VALUE(i) has no weight).
template <class V, class H>
auto Central(V& d, int i, H& h) {
  auto v = [&](int p) -> auto& { return d.value(i + p); };
  return Slope(d, i, h) + (2 * v(2) - ((2 * v(-2) - 16 * v(-1)) + 16 * v(1)));
}
// One-sided over i−4 .. i.
template <class V, class H>
auto Backward(V& d, int i, H& h) {
  auto v = [&](int p) -> auto& { return d.value(i + p); };
  return Slope(d, i, h) - ((((6 * v(-4) - 32 * v(-3)) + 72 * v(-2)) - 96 * v(-1)) + 50 * v(0));
}
// Second derivatives: biased forward, central, biased backward.
template <class V, class H>
auto SecondForward(V& d, int i, H& h) {
  auto v = [&](int p) -> auto& { return d.value(i + p); };
  return Curve(d, i, h) + (v(3) - (((11 * v(-1) - 20 * v(0)) + 6 * v(1)) + 4 * v(2)));
}
template <class V, class H>
auto SecondCentral(V& d, int i, H& h) {
  auto v = [&](int p) -> auto& { return d.value(i + p); };
  return Curve(d, i, h) + (v(2) - (((16 * v(-1) - v(-2)) - 30 * v(0)) + 16 * v(1)));
}
template <class V, class H>
auto SecondBackward(V& d, int i, H& h) {
  auto v = [&](int p) -> auto& { return d.value(i + p); };
  return Curve(d, i, h) - ((((4 * v(-2) - v(-3)) + 6 * v(-1)) - 20 * v(0)) + 11 * v(1));
}

// The residuals of the upwind rows with the sign the blended rows use:
// the stencil sum less 24h·DDX.
template <class V, class H>
auto BiasedBack(V& d, int i, H& h) {  // over i−3 .. i+1
  auto v = [&](int p) -> auto& { return d.value(i + p); };
  return (((12 * v(-2) - (Slope(d, i, h) + 2 * v(-3))) - 36 * v(-1)) + 20 * v(0)) + 6 * v(1);
}
template <class V, class H>
auto Centred(V& d, int i, H& h) {
  auto v = [&](int p) -> auto& { return d.value(i + p); };
  return (((2 * v(-2) - Slope(d, i, h)) - 16 * v(-1)) + 16 * v(1)) - 2 * v(2);
}
template <class V, class H>
auto BiasedFore(V& d, int i, H& h) {  // over i−1 .. i+3
  auto v = [&](int p) -> auto& { return d.value(i + p); };
  return ((((2 * v(3) - Slope(d, i, h)) - 12 * v(2)) + 36 * v(1)) - 20 * v(0)) - 6 * v(-1);
}
// The switched rows' own forms of the central and forward-biased rows.
template <class V, class H>
auto CentralBranch(V& d, int i, H& h) {
  auto v = [&](int p) -> auto& { return d.value(i + p); };
  return 2 * v(2) - (((2 * v(-2) - Slope(d, i, h)) - 16 * v(-1)) + 16 * v(1));
}
template <class V, class H>
auto ForeBranch(V& d, int i, H& h) {
  auto v = [&](int p) -> auto& { return d.value(i + p); };
  return 6 * v(-1) + (20 * v(0) - (((2 * v(3) - Slope(d, i, h)) - 12 * v(2)) + 36 * v(1)));
}
}  // namespace stencil4

// The second-derivative pass of both fourth-order methods: biased forward
// at F+1, central from F+2 (to F+n−2 under "CFD4", at F+2 alone under
// "UBFD4": `lastCentral`), biased backward to F+n−1; then the join row.
template <class M, class V, class Last>
void SecondPass4(M& m, V& d, const int (&eqn)[4], Last&& lastCentral) {
  using namespace stencil4;
  if (d.hoxdu() <= 1) return;
  ForSections(d, [&](int k, int f, int n, auto& h) {
    m.eq(eqn[0], SecondForward(d, f + 1, h));
    const int last = lastCentral(f, n);
    for (int i = f + 2; i <= last; ++i) m.eq(eqn[1], SecondCentral(d, i, h));
    for (int i = last + 1; i <= f + n - 1; ++i) m.eq(eqn[2], SecondBackward(d, i, h));
    if (k >= 2) m.eq(eqn[3], Forward(d, f, h));
  });
}

// The integrals over each element of four intervals: equations first ..
// first + 3.
template <class M, class V>
void QuarticPass(M& m, V& d, int first) {
  using namespace vandor::dsl;
  if (!d.integrals()) return;
  constexpr double w = kSevenTwentieth;
  const int stride = d.polyPoints() + 1;
  for (int k = 1; k <= d.sections(); ++k) {
    auto& s = d.section(k);
    auto& h = s.ELEMENTLENGTH;
    for (int e = 1; e <= s.NUMELEMENTS.v(); ++e) {
      const int j = s.FIRSTNODE.v() + (e - 1) * stride;
      auto v = [&](int p) -> auto& { return d.value(j + p); };
      m.eq(first, d.idx(j + 1) -
                      w * (h * ((((251 * v(0) + 646 * v(1)) - 264 * v(2)) + 106 * v(3)) - 19 * v(4))));
      m.eq(first + 1, d.idx(j + 2) -
                          w * (h * ((((-19 * v(0) + 346 * v(1)) + 456 * v(2)) - 74 * v(3)) + 11 * v(4))));
      m.eq(first + 2, d.idx(j + 3) -
                          w * (h * ((((11 * v(0) - 74 * v(1)) + 456 * v(2)) + 346 * v(3)) - 19 * v(4))));
      m.eq(first + 3, d.idx(j + 4) -
                          w * (h * ((((-19 * v(0) + 106 * v(1)) - 264 * v(2)) + 646 * v(3)) + 251 * v(4))));
    }
  }
}

// "CFD4": central five-node rows inside each section, biased and one-
// sided ones at its two ends.
template <class M, class V>
void Cfd4(M& m, V& d) {
  using namespace stencil4;
  if (d.hoxdu() > 0) {
    ForSections(d, [&](int k, int f, int n, auto& h) {
      if (k == 1) m.eq(46, Forward(d, f, h));
      m.eq(47, ForwardBiased(d, f + 1, h));
      for (int i = f + 2; i <= f + n - 2; ++i) m.eq(48, Central(d, i, h));
      {
        const int i = f + n - 1;
        auto v = [&](int p) -> auto& { return d.value(i + p); };
        m.eq(49, Slope(d, i, h) - ((((-2 * v(-3) + 12 * v(-2)) - 36 * v(-1)) + 20 * v(0)) + 6 * v(1)));
      }
      m.eq(50, Backward(d, f + n, h));
    });
  }
  SecondPass4(m, d, {51, 52, 53, 54}, [](int f, int n) { return f + n - 2; });
  QuarticPass(m, d, 55);
}

// "UBFD4": from F+2 to F+n−2 the first-derivative row leans upwind by
// DIRECTION (switched by its sign, or blended with it as weight), taking
// the central row where the upwind one would leave the section; the
// second-derivative rows lean backward from F+3 on.
template <class M, class V>
void Ubfd4(M& m, V& d) {
  using namespace vandor::dsl;
  using namespace stencil4;
  if (d.hoxdu() > 0) {
    ForSections(d, [&](int k, int f, int n, auto& h) {
      if (k == 1) m.eq(59, Forward(d, f, h));
      m.eq(60, ForwardBiased(d, f + 1, h));
      {
        const int i = f + 2;
        auto& D = d.direction(i);
        UpwindRow(
            m, d, i, 61, 51, 62, 63, [&] { return CentralBranch(d, i, h); },
            [&] { return ForeBranch(d, i, h); },
            [&] { return -(D * Centred(d, i, h) + (1 - D) * BiasedFore(d, i, h)); });
      }
      for (int i = f + 3; i <= f + n - 3; ++i) {
        auto& D = d.direction(i);
        UpwindRow(
            m, d, i, 64, 53, 65, 66, [&] { return -BiasedBack(d, i, h); },
            [&] { return ForeBranch(d, i, h); },
            [&] { return -(D * BiasedBack(d, i, h) + (1.0 - D) * BiasedFore(d, i, h)); });
      }
      {
        const int i = f + n - 2;
        auto& D = d.direction(i);
        UpwindRow(
            m, d, i, 67, 55, 68, 69, [&] { return -BiasedBack(d, i, h); },
            [&] { return CentralBranch(d, i, h); },
            [&] { return -(D * BiasedBack(d, i, h) + (1 - D) * Centred(d, i, h)); });
      }
      {
        const int i = f + n - 1;
        auto v = [&](int p) -> auto& { return d.value(i + p); };
        m.eq(70, Slope(d, i, h) + (2 * v(-3) - (((6 * v(1) + 20 * v(0)) - 36 * v(-1)) + 12 * v(-2))));
      }
      m.eq(71, Backward(d, f + n, h));
    });
  }
  SecondPass4(m, d, {72, 73, 74, 75}, [](int f, int) { return f + 2; });
  QuarticPass(m, d, 76);
}

}  // namespace vandor::distribution
