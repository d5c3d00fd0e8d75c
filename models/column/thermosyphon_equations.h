// The equations of ZQ_THERMOSYPHON, in statement order.  Included only by
// thermosyphon.cpp, which instantiates their walk.
//
// 75 blocks: 1-63 tie the selected flash to the reboiler (1-13 two-phase,
// 14-27 electrolyte, 28-45 three-phase, 46-63 free-water), 64 the mole
// balance, 65 the outlet streams and the mixing of two liquids, 66-70
// pressure drop, temperatures and pressures, 71 the duty by HEATOPT with
// the heat ports' balance, 72 an unconnected heat port, 73 the enthalpy
// change per mole of feed, 74 the actual pressure drop, 75 the
// heat-transfer coefficient.  Every choice is a test of options and
// connections, made afresh by each operation; none is a run-time
// conditional.
#pragma once
#include "boundary/dsl.h"
#include "models/common/given_relations.h"
#include "models/common/feed_enthalpy.h"
#include "models/common/common_components.h"
#include "models/common/free_water_feed.h"
#include "models/common/common_components.h"
#include "models/common/heat_transfer_coefficient.h"
#include "models/column/thermosyphon.h"
#include "models/common/two_liquid_mixing.h"
#include "platform/base/property_procedures.h"
#include "procedures/utilities.h"

template <class M>
void ZQ_THERMOSYPHON::equationsBody(M& m) {
  using namespace vandor::dsl;
  using vandor::column::CommonComponents;
  ZQ_REALPARAMETER &eps = *EPS, &ucf6 = *UCF6, &ucf18 = *UCF18;
  vandor::column::SubModelLinks<M, Flash> links{m, SelectedFlash()};
  // A feed of water alone (given, with no other feed) is no state of the
  // free-water split.
  if (SelectedFlash() == Flash::FreeWater)
    vandor::column::RefuseWaterAloneFed(m, PFLASH2W, PUMPIN.ComponentList, PUMPIN.Z, "PUMPIN.Z");
  // A draw given by an enthalpy below any state of its composition
  // (under true components the chemistry's heats of solution take the
  // liquid's lower, and it is left to the solve).  Weighed closed too: the
  // outlet takes the draw's enthalpy at no flow as well.
  if (is(TRUECOMPS, "No"))
    vandor::given::RefuseEnthalpyBelowAnyState(m, PUMPIN.ComponentList, PUMPIN.F, PUMPIN.H, PUMPIN.Z,
                                               "the draw PUMPIN", true);
  auto tie = [&](auto&&... a) { links.tie(a...); };
  auto tieEach = [&](auto&&... a) { links.tieEach(a...); };

  // --- blocks 1-13: two-phase flash ---
  using F2 = ZQ_PROPS_FLASH2;
  tie(1, PFLASH2, Flash::TwoPhase, &F2::T, T);
  tie(2, PFLASH2, Flash::TwoPhase, &F2::P, P);
  tieEach(3, PFLASH2, Flash::TwoPhase, &F2::Y, Y, ComponentList);
  tieEach(4, PFLASH2, Flash::TwoPhase, &F2::X, X, ComponentList);
  tieEach(5, PFLASH2, Flash::TwoPhase, &F2::Z, PUMPIN.Z, PUMPIN.ComponentList);
  tie(6, PFLASH2, Flash::TwoPhase, &F2::HL, HL);
  tie(7, PFLASH2, Flash::TwoPhase, &F2::HV, HV);
  tie(8, PFLASH2, Flash::TwoPhase, &F2::LF, LF);
  tie(9, PFLASH2, Flash::TwoPhase, &F2::VF, VF);
  tie(10, PFLASH2, Flash::TwoPhase, &F2::MWV, MWV);
  tie(11, PFLASH2, Flash::TwoPhase, &F2::MWL, MWL);
  tie(12, PFLASH2, Flash::TwoPhase, &F2::RHOV, RHOV);
  tie(13, PFLASH2, Flash::TwoPhase, &F2::RHOL, RHOL);

  // --- blocks 14-27: electrolyte flash; its mixture Z is the reboiler's
  // true-component ZT ---
  using E = ZQ_PROPS_EFLASH;
  tie(14, PEFLASH2, Flash::Electrolyte, &E::T, T);
  tie(15, PEFLASH2, Flash::Electrolyte, &E::P, P);
  tieEach(16, PEFLASH2, Flash::Electrolyte, &E::Y, Y, ComponentList);
  tieEach(17, PEFLASH2, Flash::Electrolyte, &E::X, X, ComponentList);
  tieEach(18, PEFLASH2, Flash::Electrolyte, &E::Z, ZT, ComponentList);
  tie(19, PEFLASH2, Flash::Electrolyte, &E::HL, HL);
  tie(20, PEFLASH2, Flash::Electrolyte, &E::HV, HV);
  tie(21, PEFLASH2, Flash::Electrolyte, &E::LF, LF);
  tie(22, PEFLASH2, Flash::Electrolyte, &E::VF, VF);
  tie(23, PEFLASH2, Flash::Electrolyte, &E::MWV, MWV);
  tie(24, PEFLASH2, Flash::Electrolyte, &E::MWL, MWL);
  tie(25, PEFLASH2, Flash::Electrolyte, &E::RHOV, RHOV);
  tie(26, PEFLASH2, Flash::Electrolyte, &E::RHOL, RHOL);
  tieEach(27, PEFLASH2, Flash::Electrolyte, &E::GEN, GEN, ComponentList);

  // --- blocks 28-45: three-phase flash; 46-63: free-water flash ---
  // The same eighteen links for both.
  auto threePhaseLinks = [&](auto& array, Flash f, int k) {
    using F = std::remove_reference_t<decltype(array(1))>;
    tie(k, array, f, &F::T, T);
    tie(k + 1, array, f, &F::P, P);
    tieEach(k + 2, array, f, &F::Y, Y, ComponentList);
    tieEach(k + 3, array, f, &F::X1, X1, ComponentList);
    tieEach(k + 4, array, f, &F::X2, X2, ComponentList);
    tieEach(k + 5, array, f, &F::Z, PUMPIN.Z, PUMPIN.ComponentList);
    tie(k + 6, array, f, &F::HL1, HL1);
    tie(k + 7, array, f, &F::HL2, HL2);
    tie(k + 8, array, f, &F::HV, HV);
    tie(k + 9, array, f, &F::LF1, LF1);
    tie(k + 10, array, f, &F::LF2, LF2);
    tie(k + 11, array, f, &F::VF, VF);
    tie(k + 12, array, f, &F::MWV, MWV);
    tie(k + 13, array, f, &F::MWL1, MWL1);
    tie(k + 14, array, f, &F::MWL2, MWL2);
    tie(k + 15, array, f, &F::RHOV, RHOV);
    tie(k + 16, array, f, &F::RHOL1, RHOL1);
    tie(k + 17, array, f, &F::RHOL2, RHOL2);
  };
  threePhaseLinks(PFLASH3, Flash::ThreePhase, 28);
  threePhaseLinks(PFLASH2W, Flash::FreeWater, 46);

  // --- block 64: mole balance; with true components FT is the flow the
  // flash sees, GEN per mole of it ---
  const bool apparent = is(TRUECOMPS, "No");
  m.block(64, [&] {
    if (apparent) {
      m.eq(64, PUMPIN.F == VAPOUT.F + LIQOUT.F);
    } else {
      m.eq(65, PUMPIN.F ==
                   FT * (1.0 - sum(ComponentList, [&](const char* c) { return term(GEN(c)); })));
      m.eq(66, FT == VAPOUT.F + LIQOUT.F);
    }
  });

  // --- block 65: outlet streams; two liquids leave as one, mixed by
  // BETA ---
  // The enthalpy balance closes with H_DIFF, the duty per mole of feed.
  auto energy = [&](int n) { m.eq(n, ((PUMPIN.H - LF * LIQOUT.H) - VF * VAPOUT.H) + H_DIFF); };
  auto vapour = [&](int n) {
    m.eq(n, -1.0 + VAPOUT.FRAC);
    for (const char* c : CommonComponents(m, VAPOUT.ComponentList, ComponentList))
      m.eq(n + 1, VAPOUT.Z(c) == Y(c));
    m.eq(n + 2, VAPOUT.H == HV);
    m.eq(n + 3, 1.0 == VAPOUT.V * RHOV);
  };
  m.block(65, [&] {
    if (is(VALIDPHASES, "Vapor-Liquid")) {
      m.eq(67, -1.0 + LIQOUT.FRAC);
      if (apparent) {
        m.eq(68, LIQOUT.F == LF * PUMPIN.F);
      } else {
        m.eq(69, LIQOUT.F == LF * FT);
        for (const char* c : CommonComponents(m, PUMPIN.ComponentList, ComponentList))
          m.eq(70, PUMPIN.F * PUMPIN.Z(c) == FT * (ZT(c) - GEN(c)));
      }
      for (const char* c : CommonComponents(m, LIQOUT.ComponentList, ComponentList))
        m.eq(71, LIQOUT.Z(c) == X(c));
      m.eq(72, LIQOUT.H == HL);
      m.eq(73, 1.0 == LIQOUT.V * RHOL);
      vapour(74);
      energy(78);
      m.eq(79, MW == VF * MWV + LF * MWL);
    } else if (is(VALIDPHASES, "Vapor-Liquid-Liquid") || is(VALIDPHASES, "Vapor-Liquid-FreeWater")) {
      m.eq(80, LF == LF1 + LF2);
      m.eq(81, -1.0 + LIQOUT.FRAC);
      m.eq(82, LIQOUT.F == LF * PUMPIN.F);
      // Liquid 1's share of the liquid.
      m.template call<ZQProc_PDIVIDE>(83, 330945288, 0, 20, nullptr, [&](ZQProc_PDIVIDE& p) {
        p.Argument(LF1);
        p.Argument(LF);
        p.Argument(BETA);
      });
      for (const char* c : CommonComponents(m, LIQOUT.ComponentList, ComponentList))
        m.eq(84, LIQOUT.Z(c) == vandor::two_liquid::Mixture(BETA, X1(c), X2(c)));
      vandor::two_liquid::Value(m, 85, LIQOUT.H, HL1, HL2, BETA);
      m.eq(86, 1.0 == LIQOUT.V * RHOL);
      vapour(87);
      energy(91);
      m.eq(92, MWL == BETA * MWL1 + (1.0 - BETA) * MWL2);
      m.eq(93, 1.0 == RHOL * (BETA / RHOL1 + (1.0 - BETA) / RHOL2));
      m.eq(94, MW == VF * MWV + LF * MWL);
    }
  });

  // --- blocks 66-70: pressure drop; the heater and the liquid at the
  // vapour outlet's state ---
  m.block(66, [&] { m.eq(95, VAPOUT.P + (P_DROP - PUMPIN.P)); });
  m.block(67, [&] { m.eq(96, T == VAPOUT.T); });
  m.block(68, [&] { m.eq(97, P == VAPOUT.P); });
  m.block(69, [&] { m.eq(98, LIQOUT.T == VAPOUT.T); });
  m.block(70, [&] { m.eq(99, LIQOUT.P == VAPOUT.P); });

  // --- block 71: the duty by HEATOPT, each branch ending with the heat
  // ports' balance OUT_HS.Q = IN_HS.Q - duty ---
  auto ports = [&](int n, auto& duty) { m.eq(n, OUT_HS.Q + (duty - IN_HS.Q)); };
  m.block(71, [&] {
    if (is(HEATOPT, "Constant duty")) {
      // QR, limited near the temperature limits, then ramped down as the
      // liquid volume runs out.
      m.template call<ZQProc_PQSPEC>(100, 330954832, 0, 5, nullptr, [&](ZQProc_PQSPEC& p) {
        p.Argument(QR);
        p.Argument(T);
        p.Argument(*T_MIN);
        p.Argument(*T_MAX);
        p.Argument(*DELTA_T);
        p.Argument(QRT);
      });
      m.template call<ZQProc_PMINRAMPA>(101, 330955568, 0, 0, nullptr, [&](ZQProc_PMINRAMPA& p) {
        p.Argument(QRT);
        p.Argument(VL);
        p.Argument(*DEL_VL);
        p.Argument(V);
        p.Argument(Q);
      });
      // The ports pass on the specified duty, not the limited one.
      ports(102, QR);
    } else if (is(HEATOPT, "Constant temperature")) {
      vandor::given::RefuseDutiesAgainstMedium(m, *this, TMED, T);
      m.eq(103, QR == Q);
      m.eq(104, Q == UA * ucf6 * (TMED - T));
      ports(105, Q);
    } else if (is(HEATOPT, "LMTD")) {
      m.eq(106, QR == Q);
      m.eq(107, Q == UA * ucf6 * LMTD);
      // The medium's sensible heat fixes its outlet temperature.
      m.eq(108, Q == max(FL_MED, eps) * HEATCP * (TMED_IN - TMED_OUT) / ucf18);
      m.template call<ZQProc_PLMTD>(109, 330960744, 0, 20, nullptr, [&](ZQProc_PLMTD& p) {
        p.Argument(PUMPIN.T);
        p.Argument(TMED_IN);
        p.Argument(T);
        p.Argument(TMED_OUT);
        p.Argument(LMTDFLOWDIR);
        p.Argument(LMTD);
      });
      ports(110, Q);
    } else if (is(HEATOPT, "Condensing")) {
      // The medium condenses: the duty is the smaller of what the area
      // passes and what the medium's flow gives up.
      vandor::given::RefuseDutiesAgainstMedium(m, *this, TMED, T);
      m.eq(111, QR == Q);
      m.eq(112, QHT == UA * ucf6 * (TMED - T));
      m.eq(113, QL == FL_MED * LAMBDA_HEAT * MJ_TO_GJ);
      m.eq(114, Q == min(QHT, QL));
      ports(115, Q);
    } else if (is(HEATOPT, "Dynamic")) {
      // The medium's own holdup: its outlet temperature is a state.
      m.eq(116, QR == Q);
      m.eq(117, Q == UA * ucf6 * (TMED_OUT - T));
      m.eq(118, MASS_MED * HEATCP * (TMED_OUT.DERIVATIVE() * (3600 / TIMESCALER)) / ucf18 +
                    (Q - FL_MED * HEATCP * (TMED_IN - TMED_OUT) / ucf18));
      ports(119, Q);
    }
  });

  // --- block 72: an unconnected heat port carries nothing ---
  m.block(72, [&] {
    const bool in = IN_HS.LINKED.v(), out = OUT_HS.LINKED.v();
    if (in && vandor::logical_not(out))
      m.eq(120, single(OUT_HS.Q));
    else if (!in)
      m.eq(121, single(IN_HS.Q));
  });

  // --- block 73: the duty per mole of feed.  A given duty (QR, or Q
  // under "Evaporating", which has no duty equation) is divided by the
  // draw (0 without one); a duty given with the draw cut has no steady
  // state and is refused by name.  A medium's duty is the draw times the
  // enthalpy change instead: with the draw cut that holds the duty at 0,
  // the process side standing at the medium's temperature (nothing
  // carries heat away from it), and H_DIFF is the change a mole drawn
  // there would take up.  The quotient would leave the outlets at the
  // draw's enthalpy and the duty at the medium's, which no balance
  // holds. ---
  const bool givenDuty = is(HEATOPT, "Constant duty") || is(HEATOPT, "Evaporating");
  m.block(73, [&] {
    if (givenDuty) {
      m.template call<ZQProc_PDIVIDE>(122, 330968952, 0, 20, nullptr, [&](ZQProc_PDIVIDE& p) {
        p.Argument(Q);
        p.Argument(PUMPIN.F);
        p.Argument(H_DIFF);
      });
      if (is(HEATOPT, "Constant duty"))
        vandor::given::RefuseDutyWithoutFlow(
            m, QR, PUMPIN.F, "the draw's PUMPIN.F",
            "give a flow, or a heat option that takes the duty from the medium (\"Constant temperature\")");
    } else {
      m.eq(124, Q == PUMPIN.F * H_DIFF);
      // Two media reach no such state with the draw cut.  The log mean
      // is 0 only where the process side meets the medium's inlet
      // temperature, with an unbounded slope there; a coefficient taken
      // from the draw is 0, and no heat passing leaves the state to no
      // value given.
      if (is(HEATOPT, "LMTD"))
        m.refuseGiven(
            PUMPIN.F <= 0.0,
            [&] {
              return m.model.PathName() + ": the draw is cut, PUMPIN.F = {} kmol/h, under \"LMTD\": with nothing "
                     "drawn the medium gives up no heat and leaves at its TMED_IN = {} C, and the process side "
                     "would stand at that temperature, where the log-mean difference is 0 with an unbounded slope "
                     "that Newton's method does not reach; give a draw, or \"Constant temperature\" with TMED at "
                     "TMED_IN";
            },
            PUMPIN.F, TMED_IN);
      if (is(HTCOPT, "Power-Law Process"))
        m.refuseGiven(
            PUMPIN.F <= 0.0,
            [&] {
              return m.model.PathName() + ": the draw is cut, PUMPIN.F = {} kmol/h, and HTCOPT \"Power-Law "
                     "Process\" takes UA from the draw: UA is 0, no heat passes, and with nothing drawn the "
                     "heater's temperature is not determined by the given values; give a draw, or HTCOPT "
                     "\"Fixed\" (the process side then stands at the medium's temperature)";
            },
            PUMPIN.F);
      // A UA given at 0 passes no heat either (0 is taken while the draw
      // carries the feed's state to the outlets): with the draw cut as well
      // nothing fixes the heater's state.
      if (!is(HEATOPT, "LMTD"))
        m.refuseGiven(
            PUMPIN.F <= 0.0 && UA <= 0.0,
            [&] {
              return m.model.PathName() + ": the draw is cut, PUMPIN.F = {} kmol/h, and UA = {}: no heat passes, "
                     "and with nothing drawn the heater's temperature is not determined by the given values; "
                     "give a draw, or UA above 0 (the process side then stands at the medium's temperature)";
            },
            PUMPIN.F, UA);
    }
  });

  // --- block 74: the actual pressure drop, kept from taking the pressure
  // below P_MIN ---
  m.block(74, [&] {
    vandor::given::RefuseDropPastInlet(m, P_DROPR, PUMPIN.P, "the draw's PUMPIN.P");
    m.template call<ZQProc_PMINRAMP>(123, 330969584, 0, 0, nullptr, [&](ZQProc_PMINRAMP& p) {
      p.Argument(P_DROPR);
      p.Argument(P);
      p.Argument(*P_MIN);
      p.Argument(P_DROP);
    });
  });

  // --- block 75: the overall coefficient UA, the process in the tubes ---
  m.block(75, [&] { vandor::column::OverallCoefficient(m, *this, PUMPIN.F, true); });
}
