// The cooler's 66 blocks, after the mixer's four, in statement order.
// Included only by mcompr_cooler.cpp.
//
//  1-57  the ties of the selected property sub-model (statements 10-66):
//        1-6 vapour, 7-12 electrolyte vapour, 13-25 two-phase flash,
//        26-39 electrolyte two-phase flash, 40-57 three-phase flash;
//  58    balances and outlet streams, single outlet or knock-out;
//  59    the molar enthalpy rise (a quotient guarded at no flow);
//  60    the outlet pressure;
//  61    the pressure drop, fixed (a min-ramp) or calculated;
//  62    the combined liquid of two liquid phases;
//  63    the duty;
//  64-65 the heat ports;
//  66    densities and molar volumes.
// Every choice is a test of options, port flags and connection sets made
// afresh by each operation; none is a run-time conditional.  Statement
// number 116 is not used.
#pragma once
#include "boundary/dsl.h"
#include "models/common/common_components.h"
#include "models/common/given_relations.h"
#include "models/common/limited_duty.h"
#include "models/common/two_liquid_mixing.h"
#include "models/machines/mcompr_cooler/mcompr_cooler.h"
#include "procedures/utilities.h"

template <class M>
void ZQ_MCOMPRCOOLER::equationsBody(M& m) {
  using namespace vandor::dsl;
  using vandor::column::CommonComponents;
  const Kind kind = SelectedKind();
  const bool knockOut = OUT_LK.LINKED.v();
  const bool trueComponents = is(TRUECOMPS, "Yes");
  ZQ_REALPARAMETER& eps = *EPS;
  auto& components = ComponentList;

  // --- blocks 1-57: block k ties one member of the selected sub-model,
  // statement k + 9 ---
  vandor::column::SubModelLinks<M, Kind> links{m, kind, 9};
  using V = ZQ_PROPS_VAPOR;
  links.tie(1, PVAP, Kind::Vapour, &V::T, T);
  links.tie(2, PVAP, Kind::Vapour, &V::P, P);
  links.tieEach(3, PVAP, Kind::Vapour, &V::Y, ZIN, components);
  links.tie(4, PVAP, Kind::Vapour, &V::HV, OUT_P.H);
  links.tie(5, PVAP, Kind::Vapour, &V::RHOV, RHOV);
  links.tie(6, PVAP, Kind::Vapour, &V::MWV, MWV);

  // The electrolyte flash holds its vapour here: its vapour composition
  // is the feed's.
  using E = ZQ_PROPS_EFLASH;
  links.tie(7, PEVAP, Kind::ElectrolyteVapour, &E::T, T);
  links.tie(8, PEVAP, Kind::ElectrolyteVapour, &E::P, P);
  links.tieEach(9, PEVAP, Kind::ElectrolyteVapour, &E::Y, ZIN, components);
  links.tie(10, PEVAP, Kind::ElectrolyteVapour, &E::HV, OUT_P.H);
  links.tie(11, PEVAP, Kind::ElectrolyteVapour, &E::RHOV, RHOV);
  links.tie(12, PEVAP, Kind::ElectrolyteVapour, &E::MWV, MWV);

  // The two flashes of two phases share the order of their ties; the
  // electrolyte one splits the outlet's composition and adds the
  // generation.
  auto twoPhase = [&](int k, auto& array, Kind which, auto& overall, auto& overallList) {
    using F = std::remove_reference_t<decltype(array(1))>;
    links.tie(k, array, which, &F::T, T);
    links.tie(k + 1, array, which, &F::P, P);
    links.tieEach(k + 2, array, which, &F::Z, overall, overallList);
    links.tie(k + 3, array, which, &F::LF, LF);
    links.tie(k + 4, array, which, &F::VF, VF);
    links.tieEach(k + 5, array, which, &F::X, X, components);
    links.tieEach(k + 6, array, which, &F::Y, Y, components);
    links.tie(k + 7, array, which, &F::HV, HV);
    links.tie(k + 8, array, which, &F::HL, HL);
    links.tie(k + 9, array, which, &F::RHOV, RHOV);
    links.tie(k + 10, array, which, &F::RHOL, RHOL);
    links.tie(k + 11, array, which, &F::MWV, MWV);
    links.tie(k + 12, array, which, &F::MWL, MWL);
  };
  twoPhase(13, PFLASH2, Kind::TwoPhase, ZIN, components);
  twoPhase(26, PEFLASH2, Kind::ElectrolyteTwoPhase, OUT_P.Z, OUT_P.ComponentList);
  links.tieEach(39, PEFLASH2, Kind::ElectrolyteTwoPhase, &E::GEN, GEN, components);

  // The three-phase flash ties both liquids and none of the combined
  // liquid's values (block 62 mixes them).
  using F3 = ZQ_PROPS_FLASH3;
  const Kind three = Kind::ThreePhase;
  links.tie(40, PFLASH3, three, &F3::T, T);
  links.tie(41, PFLASH3, three, &F3::P, P);
  links.tieEach(42, PFLASH3, three, &F3::Z, ZIN, components);
  links.tie(43, PFLASH3, three, &F3::LF1, LF1);
  links.tie(44, PFLASH3, three, &F3::LF2, LF2);
  links.tie(45, PFLASH3, three, &F3::VF, VF);
  links.tieEach(46, PFLASH3, three, &F3::Y, Y, components);
  links.tieEach(47, PFLASH3, three, &F3::X1, X1, components);
  links.tieEach(48, PFLASH3, three, &F3::X2, X2, components);
  links.tie(49, PFLASH3, three, &F3::HV, HV);
  links.tie(50, PFLASH3, three, &F3::HL1, HL1);
  links.tie(51, PFLASH3, three, &F3::HL2, HL2);
  links.tie(52, PFLASH3, three, &F3::RHOV, RHOV);
  links.tie(53, PFLASH3, three, &F3::RHOL1, RHOL1);
  links.tie(54, PFLASH3, three, &F3::RHOL2, RHOL2);
  links.tie(55, PFLASH3, three, &F3::MWL1, MWL1);
  links.tie(56, PFLASH3, three, &F3::MWL2, MWL2);
  links.tie(57, PFLASH3, three, &F3::MWV, MWV);

  // The largest FRAC of the feeds; every feed at the maximum gets the
  // full derivative.
  auto feedFraction = [&] {
    return setmax(IN_F.ConnectionNames(), [&](const char* j) { return term(IN_F.CONNECTION(j).FRAC); });
  };
  auto generation = [&] { return sum(components, [&](const char* c) { return term(GEN(c)); }); };
  // A phase fraction's share of the outlet FRAC, kept from falling below
  // FRAC_MIN.
  auto shareOfFraction = [&](int number, int id, ZQ_VarParam& phase, ZQ_VarParam& outlet) {
    m.template call<ZQProc_PMINRAMP>(number, id, 0, 0, nullptr, [&](ZQProc_PMINRAMP& p) {
      p.Argument(AVIN);
      p.Argument(phase);
      p.Argument(FRAC_MIN);
      p.Argument(outlet);
    });
  };
  const bool calculated = is(PRESOPT, "Calculated");

  // --- block 58: balances and outlet streams ---
  m.block(58, [&] {
    if (!knockOut) {
      if (trueComponents)
        m.eq(67, FIN * HIN - OUT_P.F * OUT_P.H + Q);
      else
        m.eq(68, HIN - OUT_P.H + HDIFF);
      if (trueComponents) {
        m.eq(69, FIN == OUT_P.F * (1.0 - generation()));
        for (const char* c : CommonComponents(m, components, OUT_P.ComponentList))
          m.eq(70, FIN * ZIN(c) == OUT_P.F * (OUT_P.Z(c) - GEN(c)));
      } else {
        m.eq(71, OUT_P.F == FIN);
        for (const char* c : CommonComponents(m, OUT_P.ComponentList, components)) m.eq(72, OUT_P.Z(c) == ZIN(c));
      }
      m.eq(73, OUT_P.FRAC == feedFraction());
      m.eq(74, OUT_P.T == T);
      m.eq(75, OUT_P.P == P);
      if (calculated) m.eq(76, OUT_P.F == F * OUT_P.FRAC);
      static const ZQ_SetValue mixed = ZQ_StrSetValue("Vapor-Liquid\"Vapor-Liquid-Liquid\"");
      if (vandor::NameInSet(VALIDPHASES.v(), mixed)) m.eq(77, OUT_P.H == VF * HV + LF * HL);
      return;
    }
    if (trueComponents)
      m.eq(78, FIN * HIN - OUT_P.F * OUT_P.H - OUT_LK.F * OUT_LK.H + Q);
    else
      m.eq(79, HIN - VF * OUT_P.H - LF * OUT_LK.H + HDIFF);
    m.eq(80, AVIN == feedFraction());
    shareOfFraction(81, 330190200, VF, OUT_P.FRAC);
    shareOfFraction(82, 330190888, LF, OUT_LK.FRAC);
    if (trueComponents) {
      m.eq(83, FIN == (OUT_P.F + OUT_LK.F) * (1.0 - generation()));
      for (const char* c : CommonComponents(m, components, OUT_P.ComponentList, OUT_LK.ComponentList))
        m.eq(84, FIN * ZIN(c) + ((OUT_P.F + OUT_LK.F) * GEN(c) -
                                 (OUT_P.F * OUT_P.Z(c) + OUT_LK.F * OUT_LK.Z(c))));
    } else {
      m.eq(85, OUT_P.F == FIN * VF);
      m.eq(86, OUT_LK.F == FIN * LF);
    }
    for (const char* c : CommonComponents(m, OUT_P.ComponentList, components)) m.eq(87, OUT_P.Z(c) == Y(c));
    m.eq(88, OUT_P.T == T);
    m.eq(89, OUT_P.P == P);
    m.eq(90, OUT_P.H == HV);
    for (const char* c : CommonComponents(m, OUT_LK.ComponentList, components)) m.eq(91, OUT_LK.Z(c) == X(c));
    m.eq(92, OUT_LK.T == T);
    m.eq(93, OUT_LK.P + (LK_PDROP - P));
    m.eq(94, OUT_LK.H == HL);
    if (calculated) {
      m.eq(95, OUT_P.F == F * VF * OUT_P.FRAC);
      m.eq(96, OUT_LK.F == F * LF * OUT_LK.FRAC);
    }
  });

  // --- block 59: HDIFF = Q / FIN over the feed's flow held at EPS or
  // above, the shortfall below EPS taking the rise HDIFF itself: from EPS
  // up the plain quotient (value and slopes), below it Q = FIN HDIFF, so
  // that with the feeds cut Q is 0 and HDIFF the rise to T that the
  // balance above gives.  A quotient that gave 0 at no flow would leave Q
  // undetermined there and HDIFF at odds with that balance. ---
  m.block(59, [&] {
    if (!is(TRUECOMPS, "No")) return;
    m.eq(97, HDIFF == (Q + (max(FIN, eps) - FIN) * HDIFF) / max(FIN, eps));
  });

  // --- block 60: the outlet pressure ---
  m.block(60, [&] { m.eq(98, OUT_P.P + (PDROP - PIN)); });

  // --- block 61: the pressure drop ---
  m.block(61, [&] {
    if (is(PRESOPT, "Fixed")) {
      vandor::given::RefuseDropPastFeeds(m, *this, PDROPR);
      m.template call<ZQProc_PMINRAMP>(99, 330199752, 0, 0, nullptr, [&](ZQProc_PMINRAMP& p) {
        p.Argument(PDROPR);
        p.Argument(P);
        p.Argument(*P_MIN);
        p.Argument(PDROP);
      });
    } else if (calculated) {
      if (is(VALIDPHASES, "Vapor-Only")) {
        m.eq(100, PDROP == (C0 * RHOV) * ((MWV * FVOL_OUT) * (FVOL_OUT + eps)));
        m.eq(101, FVOL_OUT * RHOV == F);
      } else if (is(VALIDPHASES, "Liquid-Only")) {
        m.eq(102, PDROP == (C0 * RHOL) * ((MWL * FVOL_OUT) * (FVOL_OUT + eps)));
        m.eq(103, FVOL_OUT * RHOL == F);
      } else {
        m.eq(104, PDROP == C0 * ((RHOL * MWL) * (FVOLL_OUT * (FVOLL_OUT + eps)) +
                                 (RHOV * MWV) * (FVOLV_OUT * (FVOLV_OUT + eps))));
        m.eq(105, FVOLL_OUT * RHOL == LF * F);
        m.eq(106, FVOLV_OUT * RHOV == VF * F);
      }
    }
  });

  // --- block 62: two liquid phases, liquid 1's share BETA = LF1 / LF
  // (0 without liquid) ---
  m.block(62, [&] {
    if (kind != Kind::ThreePhase) return;
    namespace two = vandor::two_liquid;
    two::Density(m, 107, RHOL, RHOL1, RHOL2, BETA, 1.0);
    two::Value(m, 108, MWL, MWL1, MWL2, BETA, 1.0);
    two::Value(m, 109, HL, HL1, HL2, BETA, 1.0);
    m.eq(110, LF == LF1 + LF2);
    two::Composition(m, 111, components, X, X1, X2, BETA, 1.0);
    m.template call<ZQProc_PDIVIDE>(112, 330209880, 0, 20, nullptr, [&](ZQProc_PDIVIDE& p) {
      p.Argument(LF1);
      p.Argument(LF);
      p.Argument(BETA);
    });
  });

  // --- block 63: the duty ---
  m.block(63, [&] {
    // The feeds cut, only the duty 0 has a steady state (block 59): a
    // duty given then is refused, QR or Q, whichever is given.
    auto feedFlows = [&] {
      return sum(IN_F.ConnectionNames(), [&](const char* j) { return term(IN_F.CONNECTION(j).F); });
    };
    for (ZQ_ENTHFLOW* duty : {&QR, &Q})
      vandor::given::RefuseDutyWithoutFlow(m, *duty, feedFlows(), "the feeds' flow on IN_F",
                                           "give the outlet temperature T instead of the duty, or a flow");
    vandor::column::LimitedDuty(m, 113, 330210728, 5, *this);
  });

  // --- blocks 64-65: what the heat streams bring, less QR, leaves through
  // OUT_HS; without it connected, the streams give QR ---
  m.block(64, [&] {
    m.eq(114, OUT_HS.Q + (QR - sum(IN_HS.ConnectionNames(),
                                   [&](const char* c) { return term(IN_HS.CONNECTION(c).Q); })));
  });
  m.block(65, [&] {
    if (vandor::SizeOfSet(IN_HS.ConnectionNames().v()) > 0 && !OUT_HS.LINKED.v())
      m.eq(115, single(OUT_HS.Q));
  });

  // --- block 66: densities and molar volumes ---
  m.block(66, [&] {
    if (is(VALIDPHASES, "Vapor-Only")) {
      m.eq(117, RHO == RHOV);
      m.eq(118, 1.0 == OUT_P.V * RHO);
    } else if (is(VALIDPHASES, "Vapor-Liquid")) {
      if (knockOut) {
        m.eq(119, 1.0 == OUT_P.V * RHOV);
        m.eq(120, 1.0 == OUT_LK.V * RHOL);
      } else {
        m.eq(121, 1.0 == RHO * (VF / RHOV + LF / RHOL));
        m.eq(122, 1.0 == OUT_P.V * RHO);
      }
    } else if (is(VALIDPHASES, "Vapor-Liquid-Liquid")) {
      if (knockOut) {
        m.eq(123, 1.0 == OUT_P.V * RHOV);
        m.eq(124, 1.0 == OUT_LK.V * RHOL);
      } else {
        m.eq(125, 1.0 == RHO * ((VF / RHOV + LF1 / RHOL1) + LF2 / RHOL2));
        m.eq(126, 1.0 == OUT_P.V * RHO);
      }
    }
  });
}
