// Compression path integration: the twelve equation blocks, in statement
// order.  Included only by compr_integration.cpp.
//
//  1-4   suction ties of point 1 (pressure, temperature, density, enthalpy);
//  5     suction phase ties (two-phase or two-liquid cases);
//  6     per point: pressure step, compressibility, the interior ties of
//        the selected property sub-model with the mixture relations, and
//        the interval equations (exponent, head by the method, head by the
//        efficiency);
//  7-10  discharge ties of point NINTERVALS + 1;
//  11    discharge phase ties;
//  12    POLYHEAD as the sum of the interval heads.
// Every choice is a test of options, VALIDPHASES and point numbers made
// afresh by each operation; none is a run-time conditional.
#pragma once
#include <string>
#include <tuple>

#include "boundary/dsl.h"
#include "boundary/helpers.h"
#include "models/machines/compr_integration/compr_integration.h"

namespace vandor::compr_integration {

// The property sub-model VALIDPHASES selects, in the order it is tested.
enum class Phases { Vapour, TwoPhase, FreeWater, TwoLiquid, None };

inline Phases Selected(const ZQ_STRINGPARAMETER& validPhases) {
  using vandor::dsl::is;
  if (is(validPhases, "Vapor-Only")) return Phases::Vapour;
  if (is(validPhases, "Vapor-Liquid")) return Phases::TwoPhase;
  if (is(validPhases, "Vapor-Liquid-FreeWater")) return Phases::FreeWater;
  if (is(validPhases, "Vapor-Liquid-Liquid")) return Phases::TwoLiquid;
  return Phases::None;
}

// The end ties: which phase arrays a point shares with the holder's ends.
inline bool TwoLiquidEnds(const ZQ_STRINGPARAMETER& validPhases) {
  static const ZQ_SetValue twoLiquid = ZQ_StrSetValue("Vapor-Liquid-FreeWater\"Vapor-Liquid-Liquid\"");
  return vandor::NameInSet(validPhases.v(), twoLiquid) != 0;
}

}  // namespace vandor::compr_integration

template <class M>
void ZQ_COMPRINTEGRATION::equationsBody(M& m) {
  using namespace vandor::dsl;
  using vandor::compr_integration::Phases;
  const int n = NINTERVALS.v();
  if (n < 1) {
    m.fail(-1, PathName() + ": NINTERVALS is " + std::to_string(n) + ", at least 1 interval is needed");
    return;
  }
  const int last = n + 1;
  ZQ_REALPARAMETER &eps = *EPS, &ucf3 = *UCF3, &ucf12 = *UCF12, &ucf15 = *UCF15, &ucf18 = *UCF18,
                   &uec4 = *UEC4;
  const ZQ_STRINGPARAMETER& phases = *VALIDPHASES;
  const Phases selected = vandor::compr_integration::Selected(phases);
  const bool twoPhaseEnds = is(phases, "Vapor-Liquid");
  const bool twoLiquidEnds = !twoPhaseEnds && vandor::compr_integration::TwoLiquidEnds(phases);

  m.block(1, [&] { m.eq(1, PRES(1) == *P_IN); });
  m.block(2, [&] { m.eq(2, TEMP(1) == *T_IN); });
  m.block(3, [&] { m.eq(3, RHO(1) == *RHO_IN); });
  m.block(4, [&] { m.eq(4, H(1) == *H_IN); });

  // Blocks 5 and 11: point p's phase values equal the end's (the members
  // come in the order of `ends`); the two-liquid rows are numbered from
  // first + 10.
  auto endTies = [&](int p, int first, auto ends) {
    auto& [rhol, rhol1, rhol2, rhov, hl, hl1, hl2, hv, mwl, mwl1, mwl2, mwv, vf, lf, lf1, lf2, x, x1,
           x2, y] = ends;
    int k = twoPhaseEnds ? first : first + 10;
    auto tie = [&](auto& point, auto& end) { m.eq(k++, point(p) == end); };
    auto tieEach = [&](auto& point, auto& end) {
      for (const char* c : each(ComponentList)) m.eq(k, point(p, c) == end(c));
      ++k;
    };
    if (twoPhaseEnds) {
      tie(RHOL, rhol), tie(RHOV, rhov), tie(HL, hl), tie(HV, hv), tie(MWL, mwl), tie(MWV, mwv);
      tie(VF, vf), tie(LF, lf), tieEach(X, x), tieEach(Y, y);
    } else if (twoLiquidEnds) {
      tie(RHOL1, rhol1), tie(RHOL2, rhol2), tie(RHOV, rhov), tie(HL1, hl1), tie(HL2, hl2);
      tie(HV, hv), tie(MWL1, mwl1), tie(MWL2, mwl2), tie(MWV, mwv), tie(VF, vf), tie(LF1, lf1);
      tie(LF2, lf2), tieEach(X1, x1), tieEach(X2, x2), tieEach(Y, y);
    }
  };
  m.block(5, [&] {
    endTies(1, 5,
            std::tie(RHOL_IN, RHOL1_IN, RHOL2_IN, RHOV_IN, HL_IN, HL1_IN, HL2_IN, HV_IN, MWL_IN,
                     MWL1_IN, MWL2_IN, MWV_IN, VF_IN, LF_IN, LF1_IN, LF2_IN, X_IN, X1_IN, X2_IN, Y_IN));
  });

  // Interior ties, sub-model member = model variable, numbered from `k` in
  // the order given; a composition tie runs over the model's components.
  int k = 0;
  auto tie = [&](auto& member, auto& variable) { m.eq(k++, member == variable); };
  auto tieEach = [&](auto& member, auto&& variable) {
    for (const char* c : each(ComponentList)) m.eq(k, member(c) == variable(c));
    ++k;
  };
  auto z = [&](const char* c) -> auto& { return (*Z)(c); };
  // The two-liquid kinds share one row table, from statement `first`.
  auto twoLiquid = [&](int i, auto& sub, int first) {
    k = first;
    tie(sub.T, TEMP(i)), tie(sub.P, PRES(i)), tie(sub.VF, VF(i)), tie(sub.LF1, LF1(i));
    tie(sub.LF2, LF2(i)), tie(sub.HL1, HL1(i)), tie(sub.HL2, HL2(i)), tie(sub.HV, HV(i));
    tie(sub.RHOL1, RHOL1(i)), tie(sub.RHOL2, RHOL2(i)), tie(sub.RHOV, RHOV(i));
    tie(sub.MWL1, MWL1(i)), tie(sub.MWL2, MWL2(i)), tie(sub.MWV, MWV(i));
    tieEach(sub.X1, [&](const char* c) -> auto& { return X1(i, c); });
    tieEach(sub.X2, [&](const char* c) -> auto& { return X2(i, c); });
    tieEach(sub.Y, [&](const char* c) -> auto& { return Y(i, c); });
    tieEach(sub.Z, z);
    // The molar volume mixing rule with the denominators multiplied out.
    m.eq(k++, RHOV(i) * RHOL1(i) * RHOL2(i) ==
                  RHO(i) * (RHOL1(i) * RHOL2(i) * VF(i) + RHOV(i) * RHOL2(i) * LF1(i) +
                            RHOV(i) * RHOL1(i) * LF2(i)));
    m.eq(k++, H(i) == VF(i) * HV(i) + LF1(i) * HL1(i) + LF2(i) * HL2(i));
  };
  auto interior = [&](int i) {
    switch (selected) {
      case Phases::Vapour: {
        auto& sub = PVAP(1, i);
        k = 34;
        tie(sub.HV, H(i)), tie(sub.T, TEMP(i)), tie(sub.P, PRES(i)), tie(sub.RHOV, RHO(i));
        tieEach(sub.Y, z);
        break;
      }
      case Phases::TwoPhase: {
        auto& sub = PFLASH2(1, i);
        k = 39;
        tie(sub.T, TEMP(i)), tie(sub.P, PRES(i)), tie(sub.VF, VF(i)), tie(sub.LF, LF(i));
        tie(sub.HL, HL(i)), tie(sub.HV, HV(i)), tie(sub.RHOL, RHOL(i)), tie(sub.RHOV, RHOV(i));
        tie(sub.MWL, MWL(i)), tie(sub.MWV, MWV(i));
        tieEach(sub.X, [&](const char* c) -> auto& { return X(i, c); });
        tieEach(sub.Y, [&](const char* c) -> auto& { return Y(i, c); });
        tieEach(sub.Z, z);
        // The liquid share is 1 - VF here and LF below; the flash keeps
        // LF = 1 - VF.
        m.eq(52, RHOV(i) * RHOL(i) == RHO(i) * (RHOL(i) * VF(i) + RHOV(i) * (1 - VF(i))));
        m.eq(53, H(i) == VF(i) * HV(i) + LF(i) * HL(i));
        break;
      }
      case Phases::FreeWater:
        twoLiquid(i, PFLASH2W(1, i), 54);
        break;
      case Phases::TwoLiquid:
        twoLiquid(i, PFLASH3(1, i), 74);
        break;
      case Phases::None:
        break;
    }
  };

  m.block(6, [&] {
    for (int i : each(NPOINTS)) {
      if (is(INTEGRATIONSTEP, "Equal DelP")) {
        if (i > 1) m.eq(30, PRES(i) == PRES(i - 1) + DELP);
      } else if (is(INTEGRATIONSTEP, "Equal PRatio")) {
        if (i > 1 && i < last)
          m.eq(31, PRES(i) == PRES(i - 1) * PRATIOSTEP);
        else if (i == last)
          m.eq(32, PRES(i) == PRES(i - 1) * PRATIOLASTSTEP);
      }
      m.eq(33, (ZC(i) * RHO(i)) * ((uec4 * ucf15) * (TEMP(i) + ucf12)) == PRES(i) * ucf3);
      if (i > 1 && i < last) interior(i);
      if (i < last) {
        m.eq(94, N(i) == ln(PRES(i + 1) / PRES(i) + eps) / ln(RHO(i + 1) / RHO(i) + eps));
        m.eq(95, NR(i) * N(i) == -1.0 + N(i));
        if (is(INTEGRATIONMETHOD, "N Method")) {
          // The interval's polytropic head, Z R T / MW (r^NR - 1) / NR.
          // Written HEAD NR = Z R T / MW (r^NR - 1), it also holds at
          // NR = 0 whatever the head, and an isothermal interval (N = 1,
          // no enthalpy rise, no head) is then a root of the path: a
          // solve reached it with a head 60 % low.  Here the quotient is
          // r^min(NR, 0) (r^a - 1) / a with a = |NR|, the same for either
          // sign of NR, and a kept at least kIsothermal: near NR = 0 the
          // head tends to its isothermal Z R T / MW ln r, as it should,
          // to a relative kIsothermal ln(r) / 2.
          constexpr double kIsothermal = 1e-6;
          auto a = max(abs(NR(i)), kIsothermal);
          auto r = PRES(i + 1) / PRES(i);
          m.eq(96, HEAD(i) * a == ((uec4 / *MW) * (ZC(i) * (TEMP(i) + ucf12))) *
                                      (pow(r, min(NR(i), 0.0)) * (-1.0 + pow(r, a))));
        } else
          m.eq(97, HEAD(i) == (0.5 * uec4 / *MW) *
                                  (ZC(i) * (TEMP(i) + ucf12) + ZC(i + 1) * (TEMP(i + 1) + ucf12)) *
                                  ln(PRES(i + 1) / PRES(i) + eps));
        m.eq(98, HEAD(i) == *PEFF * (H(i + 1) - H(i)) * ucf18 / *MW);
      }
    }
  });

  m.block(7, [&] { m.eq(99, PRES(last) == *P_OUT); });
  m.block(8, [&] { m.eq(100, TEMP(last) == *T_OUT); });
  m.block(9, [&] { m.eq(101, RHO(last) == *RHO_OUT); });
  m.block(10, [&] { m.eq(102, H(last) == *H_OUT); });
  m.block(11, [&] {
    endTies(last, 103,
            std::tie(RHOL_OUT, RHOL1_OUT, RHOL2_OUT, RHOV_OUT, HL_OUT, HL1_OUT, HL2_OUT, HV_OUT,
                     MWL_OUT, MWL1_OUT, MWL2_OUT, MWV_OUT, VF_OUT, LF_OUT, LF1_OUT, LF2_OUT, X_OUT,
                     X1_OUT, X2_OUT, Y_OUT));
  });
  // The range is built from NINTERVALS at each call, not taken from NINTVL.
  m.block(12, [&] {
    m.eq(128, *POLYHEAD == sum(range(1, n), [&](int i) -> auto& { return HEAD(i); }));
    refusals(m);
  });
}

// What the path cannot be.  Every interval's head is positive where the
// pressure rises and the enthalpy rises by the head over PEFF, at most 1:
// a discharge at or below the suction's pressure, or one whose enthalpy
// does not rise, has no efficiency; one whose enthalpy rises less than
// the head asks for an efficiency above 1 (a discharge cooler than a
// reversible compression reaches), and Newton's method holds PEFF at 1
// and fails.  The ends' exponent ln(P_OUT / P_IN) / ln(RHO_OUT / RHO_IN)
// is the path's N (statement 94) over the whole path.
template <class M>
void ZQ_COMPRINTEGRATION::refusals(M& m) {
  using namespace vandor::dsl;
  ZQ_REALPARAMETER &ucf18 = *UCF18;
  auto ends = [&] {
    return "from P_IN = {} bar and T_IN = {} C to P_OUT = {} bar and T_OUT = {} C";
  };
  m.refuseGiven(
      *P_OUT <= *P_IN,
      [&] {
        return PathName() + ": the compression path " + ends() +
               " does not raise the pressure: its head is not positive; give a P_OUT above P_IN";
      },
      *P_IN, *T_IN, *P_OUT, *T_OUT);
  m.refuseGiven(
      *H_OUT <= *H_IN && *P_OUT > *P_IN,
      [&] {
        return PathName() + ": the compression path " + ends() +
               " does not raise the enthalpy (H_OUT = {} against H_IN = {} GJ/kmol), which rises by the head over "
               "PEFF: give the H_OUT (with T_OUT and RHO_OUT) of a hotter discharge";
      },
      *P_IN, *T_IN, *P_OUT, *T_OUT, *H_OUT, *H_IN);
  // Past rounding: a reversible compression's ends solve at PEFF = 1.
  constexpr double kAboveOne = 1.0 + 1e-6;
  auto rise = (*H_OUT - *H_IN) * ucf18 / *MW;
  m.refuseAnswer(
      *PEFF >= 1.0 && *POLYHEAD > kAboveOne * rise,
      [&] {
        return PathName() + ": the compression path " + ends() +
               " asks for an efficiency PEFF of {}, above 1: its head POLYHEAD = {} exceeds the enthalpy rise "
               "(H_OUT - H_IN) / MW = {}; the ends' polytropic exponent ln(P_OUT / P_IN) / ln(RHO_OUT / RHO_IN) "
               "= {} is below a reversible compression's: give a hotter discharge (T_OUT with its H_OUT and "
               "RHO_OUT) or a lower P_OUT";
      },
      *P_IN, *T_IN, *P_OUT, *T_OUT, *POLYHEAD / rise, *POLYHEAD, rise, ln(*P_OUT / *P_IN) / ln(*RHO_OUT / *RHO_IN));
}
