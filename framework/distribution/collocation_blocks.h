// The collocation blocks of a one-dimensional distribution ("OCFE2",
// "OCFE3", "OCFE4"), over the view that difference_blocks.h describes
// (with hoxd(), the distribution's own highest derivative order, besides).
//
// Inside each element of P collocation points the distribution follows
// the polynomial through the element's start node, its points and its end
// node; every weight is a derivative or an interval integral of that
// polynomial per element length h, written to five places and used as
// written (so the integrals differ from exact quadrature in the fifth
// digit).  Every number is a real constant.  Per section: the first
// derivatives (the domain's first node from its first element), then per
// element the continuity row at its start node (a second DDX equation
// there, from the element that begins at it, when the distribution's own
// order is 2) and the second derivatives at its points, then the interval
// integrals.  Include only where a class's equations are defined.
#pragma once

#include "boundary/dsl.h"

namespace vandor::distribution {

// Runs the three passes of a collocation method with P points per
// element.  `start(b, h)` is the start-node row of an element starting at
// b, `inner(b, h)` writes the derivative rows at b+1 .. b+P+1, `second`
// the rows at the points and `integral` the interval integrals.
template <class M, class V, class Start, class Inner, class Second, class Integral>
void Collocation(M& m, V& d, int P, int startEq, int joinEq, Start&& start, Inner&& inner,
                 Second&& second, Integral&& integral) {
  for (int k = 1; k <= d.sections(); ++k) {
    auto& s = d.section(k);
    auto& h = s.ELEMENTLENGTH;
    const int f = s.FIRSTNODE.v(), elements = s.NUMELEMENTS.v();
    auto each = [&](auto&& body) {
      for (int e = 1; e <= elements; ++e) body(f + (e - 1) * (P + 1));
    };
    if (d.hoxdu() > 0) {
      if (k == 1) m.eq(startEq, start(f, h));
      each([&](int b) { inner(b, h); });
    }
    if (d.hoxdu() > 1)
      each([&](int b) {
        if (b != 0 && d.hoxd() == 2) m.eq(joinEq, start(b, h));
        second(b, h);
      });
    if (d.integrals()) each([&](int b) { integral(b, h); });
  }
}

// "OCFE2": one point per element, at its middle.
template <class M, class V>
void Ocfe2(M& m, V& d) {
  using namespace vandor::dsl;
  auto start = [&](int b, auto& h) {
    auto v = [&](int p) -> auto& { return d.value(b + p); };
    return d.ddx(b) * h + (v(2) - (-3.0 * v(0) + 4.0 * v(1)));
  };
  Collocation(
      m, d, 1, 80, 83, start,
      [&](int b, auto& h) {
        auto v = [&](int p) -> auto& { return d.value(b + p); };
        m.eq(81, d.ddx(b + 1) * h + (v(0) - v(2)));
        m.eq(82, d.ddx(b + 2) * h - ((v(0) - 4.0 * v(1)) + 3.0 * v(2)));
      },
      [&](int b, auto& h) {
        auto v = [&](int p) -> auto& { return d.value(b + p); };
        m.eq(84, d.d2dx2(b + 1) * sqr(h) - ((4.0 * v(0) - 8.0 * v(1)) + 4.0 * v(2)));
      },
      [&](int b, auto& h) {
        auto v = [&](int p) -> auto& { return d.value(b + p); };
        m.eq(85, d.idx(b + 1) - h * ((0.20833 * v(0) + 0.33333 * v(1)) - 0.04166 * v(2)));
        m.eq(86, d.idx(b + 2) - h * ((-0.04166 * v(0) + 0.33333 * v(1)) + 0.20833 * v(2)));
      });
}

// "OCFE3": two points per element, at 1/2 ∓ √3/6.
template <class M, class V>
void Ocfe3(M& m, V& d) {
  using namespace vandor::dsl;
  auto start = [&](int b, auto& h) {
    auto v = [&](int p) -> auto& { return d.value(b + p); };
    return d.ddx(b) * h - (((-7.0 * v(0) + 8.19615 * v(1)) - 2.19615 * v(2)) + v(3));
  };
  Collocation(
      m, d, 2, 87, 91, start,
      [&](int b, auto& h) {
        auto v = [&](int p) -> auto& { return d.value(b + p); };
        m.eq(88, d.ddx(b + 1) * h +
                     (0.73205 * v(3) - ((-2.73205 * v(0) + 1.73205 * v(1)) + 1.73205 * v(2))));
        m.eq(89, d.ddx(b + 2) * h -
                     (((0.73205 * v(0) - 1.73205 * v(1)) - 1.73205 * v(2)) + 2.73205 * v(3)));
        m.eq(90, d.ddx(b + 3) * h - (((2.19615 * v(1) - v(0)) - 8.19615 * v(2)) + 7.0 * v(3)));
      },
      [&](int b, auto& h) {
        auto v = [&](int p) -> auto& { return d.value(b + p); };
        m.eq(92, d.d2dx2(b + 1) * sqr(h) +
                     (4.3923 * v(3) - ((16.3923 * v(0) - 24.0 * v(1)) + 12.0 * v(2))));
        m.eq(93, d.d2dx2(b + 2) * sqr(h) -
                     (((-4.3923 * v(0) + 12.0 * v(1)) - 24.0 * v(2)) + 16.3923 * v(3)));
      },
      [&](int b, auto& h) {
        auto v = [&](int p) -> auto& { return d.value(b + p); };
        m.eq(94, d.idx(b + 1) -
                     h * (((0.08978 * v(0) + 0.12972 * v(1)) - 0.01462 * v(2)) + 0.00645 * v(3)));
        m.eq(95, d.idx(b + 2) -
                     h * (((-0.09623 * v(0) + 0.3849 * v(1)) + 0.3849 * v(2)) - 0.09623 * v(3)));
        m.eq(96, d.idx(b + 3) -
                     h * (((0.00645 * v(0) - 0.01462 * v(1)) + 0.12972 * v(2)) + 0.08978 * v(3)));
      });
}

// "OCFE4": three points per element, at 1/2 − √15/10, 1/2, 1/2 + √15/10.
template <class M, class V>
void Ocfe4(M& m, V& d) {
  using namespace vandor::dsl;
  auto start = [&](int b, auto& h) {
    auto v = [&](int p) -> auto& { return d.value(b + p); };
    return d.ddx(b) * h +
           (v(4) - (((-13.0 * v(0) + 14.78831 * v(1)) - 2.66667 * v(2)) + 1.87836 * v(3)));
  };
  Collocation(
      m, d, 3, 97, 102, start,
      [&](int b, auto& h) {
        auto v = [&](int p) -> auto& { return d.value(b + p); };
        m.eq(98, d.ddx(b + 1) * h - ((((-5.32379 * v(0) + 3.87298 * v(1)) + 2.06559 * v(2)) -
                                      1.29099 * v(3)) +
                                     0.67621 * v(4)));
        m.eq(99, d.ddx(b + 2) * h + (1.5 * v(4) - ((1.5 * v(0) - 3.22749 * v(1)) + 3.22749 * v(3))));
        m.eq(100, d.ddx(b + 3) * h - ((((-0.67621 * v(0) + 1.29099 * v(1)) - 2.06559 * v(2)) -
                                       3.87298 * v(3)) +
                                      5.32379 * v(4)));
        m.eq(101, d.ddx(b + 4) * h -
                      ((((v(0) - 1.87836 * v(1)) + 2.66667 * v(2)) - 14.78831 * v(3)) + 13.0 * v(4)));
      },
      [&](int b, auto& h) {
        auto v = [&](int p) -> auto& { return d.value(b + p); };
        m.eq(103, d.d2dx2(b + 1) * sqr(h) - ((((53.2379 * v(0) - 73.33333 * v(1)) + 26.66666 * v(2)) -
                                              13.33333 * v(3)) +
                                             6.7621 * v(4)));
        m.eq(104, d.d2dx2(b + 2) * sqr(h) + (6.0 * v(4) - (((-6.0 * v(0) + 16.66667 * v(1)) -
                                                             21.33334 * v(2)) +
                                                            16.66667 * v(3))));
        m.eq(105, d.d2dx2(b + 3) * sqr(h) - ((((6.7621 * v(0) - 13.33333 * v(1)) + 26.66666 * v(2)) -
                                              73.33333 * v(3)) +
                                             53.2379 * v(4)));
      },
      [&](int b, auto& h) {
        auto v = [&](int p) -> auto& { return d.value(b + p); };
        m.eq(106, d.idx(b + 1) - h * ((((0.04824 * v(0) + 0.06788 * v(1)) - 0.00499 * v(2)) +
                                       0.00333 * v(3)) -
                                      0.00176 * v(4)));
        m.eq(107, d.idx(b + 2) - h * ((((-0.07949 * v(0) + 0.27272 * v(1)) + 0.22722 * v(2)) -
                                       0.06616 * v(3)) +
                                      0.03301 * v(4)));
        m.eq(108, d.idx(b + 3) - h * ((((0.03301 * v(0) - 0.06616 * v(1)) + 0.22722 * v(2)) +
                                       0.27272 * v(3)) -
                                      0.07949 * v(4)));
        m.eq(109, d.idx(b + 4) - h * ((((-0.00176 * v(0) + 0.00333 * v(1)) - 0.00499 * v(2)) +
                                       0.06788 * v(3)) +
                                      0.04824 * v(4)));
      });
}

}  // namespace vandor::distribution
