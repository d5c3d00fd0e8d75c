// Blocks 155 to 159 of the exchanger side: the decanted phases (155), the
// connection variables from the side's entering and leaving state (156,
// with the run-time condition "ZQ_If7" on the sign of the flow), the
// material balance (157), the outlet flows (158) and the energy balance
// (159, with "ZQ_If15" on the size of the flow).
#include "models/common/feed_enthalpy.h"
#include "models/common/free_water_feed.h"
#include "models/common/given_relations.h"
#include "models/exchangers/decant_statements.h"
#include "models/exchangers/side/excharside_family.h"

template <class M>
void ZQ_EXCHARSIDE::streamBlocks(M& m) {
  using namespace vandor::dsl;
  using vandor::column::CommonComponents;
  ZQ_REALPARAMETER& eps = *EPS;
  const bool decant = DECANT.v();

  // --- 155: the decanted liquid's phases from the free-water sub-model ---
  m.block(155, [&] {
    if (!decant) return;
    if (is(VALIDPHASES, "Liquid-FreeWater")) {
      ZQ_PROPS_LWE& w = PLIQW(1);
      for (const char* c : CommonComponents(m, ComponentList, w.ComponentList)) m.eq(155, X1(c) == w.X1(c));
      for (const char* c : CommonComponents(m, ComponentList, w.ComponentList)) m.eq(156, X2(c) == w.X2(c));
      m.eq(157, HL1 == w.HL1);
      m.eq(158, HL2 == w.HL2);
    } else if (is(VALIDPHASES, "Vapor-Liquid-FreeWater")) {
      ZQ_PROPS_FLASH2W& w = PFLASH2W(1);
      for (const char* c : CommonComponents(m, ComponentList, w.ComponentList)) m.eq(159, Y(c) == w.Y(c));
      for (const char* c : CommonComponents(m, ComponentList, w.ComponentList)) m.eq(160, X1(c) == w.X1(c));
      for (const char* c : CommonComponents(m, ComponentList, w.ComponentList)) m.eq(161, X2(c) == w.X2(c));
      m.eq(162, HV == w.HV);
      m.eq(163, HL1 == w.HL1);
      m.eq(164, HL2 == w.HL2);
    }
  });

  // --- 156: the connections.  The entering end takes the entering state
  // in both directions of its own; the leaving end the leaving state in
  // the direction of flow, its state against the flow left to what is
  // connected there ---
  m.block(156, [&] {
    // A feed of water alone given under free water, at the end it enters
    // by as the flow runs (a zone of a stream takes its feed from the
    // stream, which names it).
    auto waterAlone = [&](auto& flashes) {
      vandor::column::RefuseWaterAloneFedEitherWay(m, flashes, flashes, ComponentList, ReverseFlow(), IN_F_F, IN_F_Z,
                                                   "IN_F_Z", OUT_P_ZREV, "OUT_P_ZREV");
    };
    if (is(VALIDPHASES, "Vapor-Liquid-FreeWater") && is(MAINMODEL, "Exchar"))
      waterAlone(PFLASH2W);
    else if (is(VALIDPHASES, "Liquid-FreeWater") && is(MAINMODEL, "Exchar"))
      waterAlone(PLIQW);
    if (ReverseFlow()) {
      // F >= 0 (zero counts as forward; a NaN flow takes the reverse ties).
      m.cond(
          7, F >= 0,
          [&] {
            m.eq(165, IN_F_P == P_IN);
            for (const char* c : each(ComponentList)) m.eq(166, IN_F_Z(c) == Z_IN(c));
            m.eq(167, IN_F_H == H_IN);
            m.eq(168, IN_F_T == TIN);
            m.eq(169, OUT_P_P == P);
            m.eq(170, OUT_P_T == T);
            for (const char* c : each(ComponentList)) m.eq(171, OUT_P_Z(c) == Z(c));
            m.eq(172, OUT_P_H == H);
            m.eq(173, IN_F_TREV == TIN);
            m.eq(174, IN_F_HREV == H_IN);
            for (const char* c : each(ComponentList)) m.eq(175, IN_F_ZREV(c) == Z_IN(c));
          },
          [&] {
            m.eq(176, OUT_P_P == P_IN);
            for (const char* c : each(ComponentList)) m.eq(177, OUT_P_ZREV(c) == Z_IN(c));
            m.eq(178, OUT_P_HREV == H_IN);
            m.eq(179, OUT_P_TREV == TIN);
            m.eq(180, IN_F_P == P);
            m.eq(181, IN_F_TREV == T);
            for (const char* c : each(ComponentList)) m.eq(182, IN_F_ZREV(c) == Z(c));
            m.eq(183, IN_F_HREV == H);
            m.eq(184, OUT_P_T == TIN);
            m.eq(185, OUT_P_H == H_IN);
            for (const char* c : each(ComponentList)) m.eq(186, OUT_P_Z(c) == Z_IN(c));
          });
      return;
    }
    m.eq(187, IN_F_P == P_IN);
    for (const char* c : each(ComponentList)) m.eq(188, IN_F_Z(c) == Z_IN(c));
    m.eq(189, IN_F_H == H_IN);
    m.eq(190, IN_F_T == TIN);
    m.eq(191, OUT_P_P == P);
    m.eq(192, OUT_P_T == T);
    if (decant) {
      vandor::exchangers::UndecantedOutlet(m, *this, 193);
      m.eq(197, OUT_WD_P == P);
      m.eq(198, OUT_WD_T == T);
      for (const char* c : each(ComponentList)) m.eq(199, OUT_WD_Z(c) == X2(c));
      m.eq(200, OUT_WD_H == HL2);
    } else {
      for (const char* c : each(ComponentList)) m.eq(201, OUT_P_Z(c) == Z(c));
      m.eq(202, OUT_P_H == H);
    }
  });

  // --- 157: material balance; with true components the flash sees the
  // true flow F_T, generating GEN per mole of it ---
  const bool trueComponents = is(TRUECOMPS, "Yes");
  m.block(157, [&] {
    if (trueComponents) {
      m.eq(203, IN_F_F == F_T * (1.0 - sum(ComponentList, [&](const char* c) { return term(GEN(c)); })));
      for (const char* c : each(ComponentList)) m.eq(204, IN_F_F * Z_IN(c) == F_T * (Z(c) - GEN(c)));
      m.eq(205, F == F_T);
    } else {
      m.eq(206, IN_F_F == F);
      for (const char* c : each(ComponentList)) m.eq(207, Z_IN(c) == Z(c));
    }
  });

  // --- 158: outlet flows; the decant takes liquid 2's share ---
  m.block(158, [&] {
    if (decant) {
      m.eq(208, F == OUT_P_F + OUT_WD_F);
      m.eq(209, OUT_WD_F == F * LF2);
    } else {
      m.eq(210, F == OUT_P_F);
    }
  });

  // --- 159: energy balance.  A side of a two-stream exchanger without
  // flow takes the other side's outlet temperature; a zone of a
  // multistream exchanger divides by at least EPS ---
  // A feed enthalpy below any state of the feed's composition (under true
  // components the chemistry's heats of solution take the liquid's lower,
  // and it is left to the solve).
  if (!trueComponents) vandor::given::RefuseEnthalpyBelowAnyState(m, ComponentList, IN_F_F, IN_F_H, IN_F_Z, "the feed IN_F");
  m.block(159, [&] {
    if (trueComponents) {
      m.eq(211, (Q - H_IN * IN_F_F) + H * abs(F));
    } else if (is(MAINMODEL, "Exchar")) {
      m.cond(
          15, abs(F) > eps, [&] { m.eq(212, (Q / abs(F) - H_IN) + H); },
          [&] { m.eq(213, OTHERSIDEOUTT == T); });
      // Given a flow within EPS of none, the side's outlet stands at the
      // other side's outlet temperature and takes up no duty: a duty
      // given then has no steady state, and neither has a given T (the
      // branch then holds two given values and leaves Q to nothing).
      vandor::given::RefuseDutyWhereNoFlow(m, Q, abs(IN_F_F) <= eps, IN_F_F,
                                           "a flow IN_F_F = {} kmol/h within EPS of none",
                                           "give Q 0, or a flow above EPS");
      m.refuseGiven(
          abs(IN_F_F) <= eps && vandor::given::AlsoGiven(T) && vandor::given::AlsoGiven(OTHERSIDEOUTT),
          [&] {
            return m.model.PathName() + ": the outlet temperature T = {} C is given with a flow IN_F_F = {} "
                   "kmol/h within EPS of none: with no flow the outlet stands at the other side's OTHERSIDEOUTT "
                   "= {} C and no balance reads the duty Q; give Q (0 with no flow) in place of T, or a flow above "
                   "EPS";
          },
          T, IN_F_F, OTHERSIDEOUTT);
    } else if (is(MAINMODEL, "MExchar")) {
      m.eq(214, Q / max(abs(F), eps) + (H - H_IN));
    }
  });
}
VR_EXCHARSIDE_FAMILY(streamBlocks)
