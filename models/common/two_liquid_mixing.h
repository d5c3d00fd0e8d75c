// The combined liquid of two liquid phases, written once for every holder
// of a two-liquid flash (the furnace, the column stage, the
// petroleum-column stage and its free-water feed flashes, the pumparound).
//
// BETA is liquid 1's share of the liquid; the combined composition,
// enthalpy and molar weight are BETA-weighted mixtures of the two liquids,
// the combined molar volume the BETA-weighted mixture of their volumes.
// Each function states one statement under the number the caller gives,
// so a holder may put other statements between them; the caller passes
// its own members, and for the composition the component set its
// statement runs over (the column stage's is narrower than its list).
// The trees are the holders' own: the 1 of (1 - BETA) an integer literal
// unless the holder passes a real, the other constants reals.
#pragma once
#include "boundary/dsl.h"
#include "platform/base/flash_equations.h"

namespace vandor::two_liquid {

// BETA a1 + (1 - BETA) a2.  A holder whose tree carries the 1 of
// (1 - BETA) as a real passes 1.0 as `one`, here and below.
template <class B, class A1, class A2, class One = int>
auto Mixture(const B& beta, const A1& a1, const A2& a2, One one = 1) {
  using namespace vandor::dsl;
  return beta * a1 + (one - beta) * a2;
}

// BETA + (-1.0 + LF2 / (1e-10 + (LF1 + LF2))): BETA = 1 - LF2 / (LF1 + LF2);
// the 1e-10 keeps the quotient defined without liquid (BETA = 1 then).
template <class M, class B, class F1, class F2>
void Share(M& m, int number, B& beta, F1& lf1, F2& lf2) {
  using namespace vandor::dsl;
  m.eq(number, beta + (-1.0 + lf2 / (1e-10 + (lf1 + lf2))));
}

// Share's row with liquid 2 read past the flashes' tolerance of an
// absent phase, for a holder whose liquids may both be absent at its
// answer (a column stage run dry, its feeds all vapour):
//   BETA + (-1.0 + max(0, LF2 - 1e-15) / (1e-10 + (LF1 + LF2))).
// A flash reports an absent phase's fraction within kAbsentPhaseTolerance
// (1e-15) of 0: its clip's departure (some 1e-20, of either sign) and the
// round-off of a fraction taken as 1 less the others (a few 1e-16).
// Without liquid Share's quotient over the 1e-10 alone turns liquid 2's
// into some 1e-10 in BETA, past its bound 1 where LF2 lies below 0, with
// a slope in LF2 1e10 times BETA's own: the row then leaves BETA's entry
// at 1e-10 of its scale, and the matrix at the dry answer is singular to
// the host's pivot test.  Read past the tolerance, an absent liquid 2 is
// none: without liquid BETA is 1 exactly, its row regular.  Beside a
// liquid that stands the quotient is Share's, but for liquid 2's 1e-15;
// where liquid 1 stands alone BETA is 1 exactly as well.
template <class M, class B, class F1, class F2>
void ShareOfStanding(M& m, int number, B& beta, F1& lf1, F2& lf2) {
  using namespace vandor::dsl;
  constexpr double none = ferrant_detail::kAbsentPhaseTolerance;
  m.eq(number, beta + (-1.0 + max(0.0, lf2 - none) / (1e-10 + (lf1 + lf2))));
}

// Share's row for a holder that may stand dry with its liquids read by a
// flash (the petroleum-column stage and reboiler, and their feeds flashed
// on the stage): where liquid 1 is absent too, liquid 2 within the
// flashes' tolerance of an absent phase (1e-15) is none,
//   BETA + (-1.0 + (LF2 - w clip(LF2)) / (1e-10 + (LF1 + LF2))),
// clip(LF2) = min(1e-15, max(-1e-15, LF2)) and w = min(1, max(0, 2 - LF1
// / 1e-15)) the weight of liquid 1's absence: 1 with LF1 within the
// tolerance, 0 past twice it, linear between, so that the row stays
// continuous.  Run dry, both liquids stand some 1e-20 off 0 (a tray fed a
// vapour of water beside toluene past its dew point: LF2 -1.8e-20), which
// Share's quotient over the 1e-10 alone made BETA 1 + 1.8e-10, past its
// bound 1: the mixed liquid's rows held 5e-11, and the solve crept to its
// tolerance by some 4 in a hundred a step (22 iterations; 21 with its
// feed named in ONS, whose flash stands as dry).  Read so, BETA is 1
// exactly and its row regular (3 iterations each).  Where liquid 1 stands
// the row is Share's, values and entries alike, and past the tolerance
// liquid 2's slope is Share's.  Read past the tolerance wherever liquid 1
// stands too (ShareOfStanding), the tray of water beside n-pentane at 30
// bar, whose first step takes both liquids some 7e-10 off 0 in opposite
// directions, found no direction that reduced its residuals; read as none
// within the tolerance below 0 wherever liquid 1 stands, the reboiler of
// trace water in n-hexane at 20 bar (LF2 -7.7e-20 beside LF1 0.75) took 3
// iterations where it takes 2.
template <class M, class B, class F1, class F2>
void ShareWhereDry(M& m, int number, B& beta, F1& lf1, F2& lf2) {
  using namespace vandor::dsl;
  constexpr double none = ferrant_detail::kAbsentPhaseTolerance;
  m.eq(number, beta + (-1.0 + (lf2 - min(1.0, max(0.0, 2.0 - lf1 / none)) * min(none, max(-none, lf2))) /
                                  (1e-10 + (lf1 + lf2))));
}

// X(c) = BETA X1(c) + (1 - BETA) X2(c) for each c of `components`: any
// set each() walks (a list, a set member, a computed set).
template <class M, class Set, class X, class X1, class X2, class B, class One = int>
void Composition(M& m, int number, Set&& components, X& x, X1& x1, X2& x2, B& beta, One one = 1) {
  using namespace vandor::dsl;
  for (const char* c : each(components)) m.eq(number, x(c) == Mixture(beta, x1(c), x2(c), one));
}

// mixed = BETA liquid1 + (1 - BETA) liquid2: enthalpy, molar weight.
template <class M, class V, class V1, class V2, class B, class One = int>
void Value(M& m, int number, V& mixed, V1& liquid1, V2& liquid2, B& beta, One one = 1) {
  using namespace vandor::dsl;
  m.eq(number, mixed == Mixture(beta, liquid1, liquid2, one));
}

// 1.0 = RHOL (BETA / RHOL1 + (1 - BETA) / RHOL2): molar volumes add.
template <class M, class R, class R1, class R2, class B, class One = int>
void Density(M& m, int number, R& rhol, R1& rhol1, R2& rhol2, B& beta, One one = 1) {
  using namespace vandor::dsl;
  m.eq(number, 1.0 == rhol * (beta / rhol1 + (one - beta) / rhol2));
}

}  // namespace vandor::two_liquid
