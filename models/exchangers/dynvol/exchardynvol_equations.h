// The equations of ZQ_EXCHARDYNVOL, in block order.  Included only by
// exchardynvol_equations_walks.cpp, which instantiates its walk.
//
// 91 blocks: 1-73 the ties of the selected property sub-model, 74 the
// decanted phases' compositions, 75-77 the holdup and its balances,
// 78-79 the outlet fractions, 80 the phase holdups, volumes and internal
// energy, 81-88 the holdup split, the outlet flows and states, 89-91 the
// polymer and catalyst attributes.
#pragma once
#include "boundary/dsl.h"
#include "models/common/component_vector.h"
#include "models/common/feed_enthalpy.h"
#include "models/common/free_water_feed.h"
#include "models/common/vapour_space.h"
#include "models/common/tee_attributes.h"
#include "models/exchangers/decant_statements.h"
#include "models/exchangers/dynvol/exchardynvol.h"
#include "models/exchangers/side/excharside_family.h"
#include "procedures/procedures.h"

#include <tuple>

// Blocks 1 to 74: the ties of the selected property sub-model and the
// decanted phases' compositions.
template <class Mode>
void ZQ_EXCHARDYNVOL::subModelBlocks(Mode& m) {
  using namespace vandor::dsl;
  using vandor::column::CommonComponents;
  using vandor::exchangers::tie;
  using vandor::exchangers::TieBlocks;
  const bool decant = DECANT.v();

  // --- blocks 1-73: one tie a block, sub-model member first ---
  {
    using V = ZQ_PROPS_VAPOR;
    using L = ZQ_PROPS_LIQUID;
    using E = ZQ_PROPS_EFLASH;
    using W = ZQ_PROPS_LWE;
    using F2 = ZQ_PROPS_FLASH2;
    vandor::column::SubModelLinks<Mode, Phases> links{m, SelectedPhases()};
    TieBlocks(links, 1, PVAP, Phases::Vapour, ComponentList, tie(&V::T, T), tie(&V::P, P),
              tie(&V::Y, Z), tie(&V::HV, H), tie(&V::RHOV, RHOV));
    TieBlocks(links, 6, PLIQ, Phases::Liquid, ComponentList, tie(&L::T, T), tie(&L::P, P),
              tie(&L::X, Z), tie(&L::HL, H), tie(&L::RHOL, RHOL));
    // A liquid-only electrolyte volume holds the flash's liquid pair.
    TieBlocks(links, 11, PELIQ, Phases::ElectrolyteLiquid, ComponentList, tie(&E::T, T),
              tie(&E::P, P), tie(&E::X, Z), tie(&E::HL, H), tie(&E::RHOL, RHOL), tie(&E::GEN, GEN));
    TieBlocks(links, 17, PLIQW, Phases::LiquidFreeWater, ComponentList, tie(&W::T, T),
              tie(&W::P, P), tie(&W::Z, Z), tie(&W::H, H), tie(&W::LF1, LF1), tie(&W::LF2, LF2),
              tie(&W::HL1, HL1), tie(&W::HL2, HL2), tie(&W::RHOL1, RHOL1), tie(&W::RHOL2, RHOL2));
    TieBlocks(links, 27, PFLASH2, Phases::TwoPhase, ComponentList, tie(&F2::T, T), tie(&F2::P, P),
              tie(&F2::Z, Z), tie(&F2::H, H), tie(&F2::VF, VF), tie(&F2::LF, LF), tie(&F2::HV, HV),
              tie(&F2::HL, HL), tie(&F2::RHOV, RHOV), tie(&F2::RHOL, RHOL));
    // A vapour-liquid electrolyte volume holds the flash's second mixture
    // pair.
    TieBlocks(links, 37, PEFLASH2, Phases::Electrolyte, ComponentList, tie(&E::T, T),
              tie(&E::P, P), tie(&E::Z, Z), tie(&E::H, H), tie(&E::VF, VF), tie(&E::LF, LF),
              tie(&E::HV, HV), tie(&E::HL, HL), tie(&E::RHOV, RHOV), tie(&E::RHOL, RHOL),
              tie(&E::GEN, GEN));
    auto threePhase = [&](int first, auto& array, Phases which) {
      using S = std::remove_reference_t<decltype(array(1))>;
      TieBlocks(links, first, array, which, ComponentList, tie(&S::T, T), tie(&S::P, P),
                tie(&S::Z, Z), tie(&S::H, H), tie(&S::VF, VF), tie(&S::LF1, LF1),
                tie(&S::LF2, LF2), tie(&S::HV, HV), tie(&S::HL1, HL1), tie(&S::HL2, HL2),
                tie(&S::RHOV, RHOV), tie(&S::RHOL1, RHOL1), tie(&S::RHOL2, RHOL2));
    };
    threePhase(48, PFLASH2W, Phases::FreeWater);
    threePhase(61, PFLASH3, Phases::ThreePhase);
  }

  // --- block 74: the decanted phases take the free-water flash's
  // compositions; the volume's own variable first, its list copied ---
  m.block(74, [&] {
    if (!decant) return;
    auto from = [&](int n, auto& own, auto& sub, auto& of) {
      for (const char* c : CommonComponents(m, ComponentList, sub.ComponentList)) m.eq(n, own(c) == of(c));
    };
    if (is(VALIDPHASES, "Liquid-FreeWater")) {
      auto& sub = PLIQW(1);
      from(74, X1, sub, sub.X1);
      from(75, X2, sub, sub.X2);
    } else if (is(VALIDPHASES, "Vapor-Liquid-FreeWater")) {
      auto& sub = PFLASH2W(1);
      from(76, Y, sub, sub.Y);
      from(77, X1, sub, sub.X1);
      from(78, X2, sub, sub.X2);
    }
  });
}

// Blocks 75 to 79: the holdup, its balances and the outlet fractions.
template <class Mode, class Forms>
void ZQ_EXCHARDYNVOL::balanceBlocks(Mode& m, const Forms& forms) {
  using namespace vandor::dsl;
  const auto& [perHour] = forms;
  ZQ_REALPARAMETER& ktc = *KTC;
  ZQ_REALPARAMETER& tolMcp = *TOL_MCP;
  const bool reverse = ReverseFlow();
  const bool decant = DECANT.v();

  // --- blocks 75-77: the holdup and its balances ---
  m.block(75, [&] { m.eq(79, M == sum(ComponentList, [&](const char* c) { return term(MC(c)); })); });
  m.block(76, [&] {
    const bool trueHoldups = TrueHoldups();
    // Under true components MCP balances, with the fictitious controller's
    // source, and MC follows through the generation rate (TOL_MCP keeps it
    // defined while MCP is 0).
    auto apparent = [&](int n, const char* c) {
      m.eq(n, MC(c) == MCP(c) * (1.0 + GEN(c)) + tolMcp * GEN(c));
    };
    for (const char* c : each(ComponentList)) {
      if (reverse) {
        auto in = max(0, IN_F_F) * IN_F_Z(c) + min(0, IN_F_F) * IN_F_ZREV(c);
        if (trueHoldups) {
          m.eq(80, perHour(MCP(c)) == ((in - max(0, OUT_P_F) * OUT_P_Z(c)) - min(0, OUT_P_F) * OUT_P_ZREV(c)) +
                                          ktc * M * GEN(c));
          apparent(81, c);
        } else {
          m.eq(82, perHour(MC(c)) + (min(0, OUT_P_F) * OUT_P_ZREV(c) + (max(0, OUT_P_F) * OUT_P_Z(c) - in)));
        }
      } else if (decant) {
        if (trueHoldups) {
          m.eq(83, perHour(MCP(c)) == ((IN_F_F * IN_F_Z(c) - OUT_P_F * OUT_P_Z(c)) - OUT_WD_F * OUT_WD_Z(c)) +
                                          ktc * M * GEN(c));
          apparent(84, c);
        } else {
          m.eq(85, perHour(MC(c)) + (OUT_WD_F * OUT_WD_Z(c) + (OUT_P_F * OUT_P_Z(c) - IN_F_F * IN_F_Z(c))));
        }
      } else if (trueHoldups) {
        m.eq(86, perHour(MCP(c)) == (IN_F_F * IN_F_Z(c) - OUT_P_F * OUT_P_Z(c)) + ktc * M * GEN(c));
        apparent(87, c);
      } else {
        m.eq(88, perHour(MC(c)) + (OUT_P_F * OUT_P_Z(c) - IN_F_F * IN_F_Z(c)));
      }
    }
  });
  // Fed water alone under free water, in a steady state.  Where the flow
  // may run back, the product's reverse state enters by the outlet while
  // the flow runs back: a steady volume's outlet flow has its inlet flow's
  // sign (what enters by one end leaves by the other), so IN_F_F's sign
  // tells which of the two enters.
  if (!TrueHoldups()) {
    auto rates = sum(ComponentList, [&](const char* c) { return abs(MC(c).DERIVATIVE()); });
    const vandor::column::OneFeed feed{IN_F_F, IN_F_Z};
    const vandor::column::BackFeed back{IN_F_F, OUT_P_ZREV};
    auto refuse = [&](auto& flash) {
      if (reverse)
        vandor::column::RefuseSteadyFedWaterAlone(m, flash, ComponentList, rates,
                                                  "IN_F, OUT_P_ZREV entering as the flow runs back", feed, back);
      else
        vandor::column::RefuseSteadyFedWaterAlone(m, flash, ComponentList, rates, "IN_F", feed);
    };
    if (is(VALIDPHASES, "Liquid-FreeWater"))
      refuse(PLIQW(1));
    else if (is(VALIDPHASES, "Vapor-Liquid-FreeWater"))
      refuse(PFLASH2W(1));
  }
  // A feed enthalpy below any state of the feed's composition (under true
  // components the chemistry's heats of solution take the liquid's lower,
  // and it is left to the solve).
  if (!TrueHoldups()) vandor::given::RefuseEnthalpyBelowAnyState(m, ComponentList, IN_F_F, IN_F_H, IN_F_Z, "the feed IN_F");
  m.block(77, [&] {
    if (reverse)
      m.eq(89, perHour(E) + (min(0, OUT_P_F) * OUT_P_HREV +
                             (max(0, OUT_P_F) * OUT_P_H - (max(0, IN_F_F) * IN_F_H + min(0, IN_F_F) * IN_F_HREV))));
    else if (decant)
      m.eq(90, perHour(E) + (OUT_WD_F * OUT_WD_H + (OUT_P_F * OUT_P_H - IN_F_F * IN_F_H)));
    else
      m.eq(91, perHour(E) + (OUT_P_F * OUT_P_H - IN_F_F * IN_F_H));
  });

  // --- blocks 78-79: outlet fractions ---
  m.block(78, [&] { vandor::exchangers::OutletFractions(m, *this, 92, {329551336, 329552728, 329553480}); });
  m.block(79, [&] {
    if (reverse) m.eq(97, IN_F_AVREV == OUT_P_AVREV);
  });
}

// Block 80: phase holdups, volumes, internal energy, phase outflows and the
// outlet's molar volume.
template <class Mode>
void ZQ_EXCHARDYNVOL::holdupBlocks(Mode& m) {
  using namespace vandor::dsl;
  ZQ_REALPARAMETER& ucf13 = *UCF13;
  ZQ_REALPARAMETER& ucf18 = *UCF18;
  const bool decant = DECANT.v();

  // --- block 80: phase holdups, volumes, internal energy, phase outflows
  // and the outlet's molar volume ---
  // E = S - UCF13·P·V, plus the equipment's heat content unless EQHEATCAP
  // is "No".
  const bool bare = is(EQHEATCAP, "No");
  auto energy = [&](int without, int with, const auto& s) {
    if (bare)
      m.eq(without, E + (ucf13 * P * V - s));
    else
      m.eq(with, E == (s - ucf13 * P * V) + EQUIPMASS * EQUIPCP * T / ucf18);
  };
  auto trueHoldup = [&] { return sum(ComponentList, [&](const char* c) { return term(MCP(c)); }); };
  m.block(80, [&] {
    if (is(VALIDPHASES, "Vapor-Only")) {
      m.eq(98, M == V * RHOV);
      energy(99, 100, M * H);
      m.eq(101, 1.0 == OUT_P_V * RHOV);
    } else if (is(VALIDPHASES, "Liquid-Only")) {
      m.eq(102, M == V * RHOL);
      if (is(TRUECOMPS, "Yes"))
        energy(103, 105, trueHoldup() * H);
      else
        energy(104, 106, M * H);
      m.eq(107, 1.0 == OUT_P_V * RHOL);
    } else if (is(VALIDPHASES, "Liquid-FreeWater")) {
      m.eq(108, ML1 == VL1 * RHOL1);
      m.eq(109, ML2 == VL2 * RHOL2);
      m.eq(110, V == VL1 + VL2);
      m.eq(111, ML1 == M * LF1);
      m.eq(112, ML2 == M * LF2);
      energy(113, 114, ML1 * HL1 + ML2 * HL2);
      if (decant) {
        m.eq(115, FL1_OUT == LF1 * F_OUTR);
        m.eq(116, FL2_OUT == LF2 * F_OUTR);
        m.eq(119, 1.0 == OUT_WD_V * RHOL2);
        m.eq(120, 1.0 == OUT_P_V * RHOL1);
      } else {
        m.eq(117, FL1_OUT * M == OUT_P_F * ML1);
        m.eq(118, FL2_OUT * M == OUT_P_F * ML2);
        m.eq(121, OUT_P_V == LF1 / RHOL1 + LF2 / RHOL2);
      }
    } else if (is(VALIDPHASES, "Vapor-Liquid")) {
      m.eq(122, ML == VL * RHOL);
      m.eq(123, MV == VV * RHOV);
      m.eq(124, V == VL + VV);
      m.eq(125, M == MV + ML);
      m.eq(126, ML == M * LF);
      if (is(TRUECOMPS, "Yes"))
        energy(127, 129, trueHoldup() * H);
      else
        energy(128, 130, ML * HL + MV * HV);
      m.eq(131, FL_OUT * M == OUT_P_F * ML);
      m.eq(132, FV_OUT * M == OUT_P_F * MV);
      m.eq(133, OUT_P_V == VF / RHOV + LF / RHOL);
    } else if (is(VALIDPHASES, "Vapor-Liquid-Liquid") || is(VALIDPHASES, "Vapor-Liquid-FreeWater")) {
      m.eq(134, ML1 == VL1 * RHOL1);
      m.eq(135, ML2 == VL2 * RHOL2);
      m.eq(136, MV == VV * RHOV);
      m.eq(137, V == VL1 + VL2 + VV);
      m.eq(138, M == MV + ML1 + ML2);
      m.eq(139, ML1 == M * LF1);
      m.eq(140, ML2 == M * LF2);
      energy(141, 142, ML1 * HL1 + ML2 * HL2 + MV * HV);
      if (decant) {
        m.eq(143, FV_OUT == VF * F_OUTR);
        m.eq(144, FL1_OUT == LF1 * F_OUTR);
        m.eq(145, FL2_OUT == LF2 * F_OUTR);
        m.eq(149, 1.0 == OUT_WD_V * RHOL2);
        m.eq(150, OUT_P_V * (VF + LF1) == VF / RHOV + LF1 / RHOL1);
      } else {
        m.eq(146, FL1_OUT * M == OUT_P_F * ML1);
        m.eq(147, FL2_OUT * M == OUT_P_F * ML2);
        m.eq(148, FV_OUT * M == OUT_P_F * MV);
        m.eq(151, OUT_P_V == VF / RHOV + LF1 / RHOL1 + LF2 / RHOL2);
      }
    }
    // The volume holds what it holds: where its liquid fills V below its
    // bubble point no vapour leaves it.  Its outflow takes the holdup's
    // own split, so a full volume lets none go; the refusal stands for
    // every holder of a vapour space alike.
    auto instead = [] { return std::string("give a larger VOL"); };
    auto refuse = [&](auto& flash, const std::string& name, const auto& vl, const auto& liquid) {
      vandor::column::RefuseVapourFromFull(m, *this, "the volume", name, vl, V, flash.VFW, FV_OUT, liquid, instead);
    };
    if (is(VALIDPHASES, "Vapor-Liquid")) {
      if (is(TRUECOMPS, "Yes"))
        refuse(PEFLASH2(1), "VL", node(VL), FL_OUT);
      else
        refuse(PFLASH2(1), "VL", node(VL), FL_OUT);
    } else if (is(VALIDPHASES, "Vapor-Liquid-Liquid")) {
      refuse(PFLASH3(1), "VL1 + VL2", VL1 + VL2, FL1_OUT + FL2_OUT);
    } else if (is(VALIDPHASES, "Vapor-Liquid-FreeWater")) {
      refuse(PFLASH2W(1), "VL1 + VL2", VL1 + VL2, FL1_OUT + FL2_OUT);
    }
  });
}

// Blocks 81 to 91: the component holdups and the pressure, the outflows,
// the outlet states and the polymer and catalyst attributes.
template <class Mode, class Forms>
void ZQ_EXCHARDYNVOL::outletAndAttributeBlocks(Mode& m, const Forms& forms) {
  using namespace vandor::dsl;
  const auto& [perHour] = forms;
  const bool reverse = ReverseFlow();
  const bool decant = DECANT.v();

  // --- blocks 81-82: the component holdups and the pressure ---
  m.block(81, [&] {
    for (const char* c : each(ComponentList)) m.eq(152, MC(c) == M * Z(c));
  });
  m.block(82, [&] { m.eq(153, P == IN_F_P); });

  // --- block 83: the outflow follows the filling of the volume; under
  // reverse flow the branch follows the inlet flow's sign ---
  m.block(83, [&] {
    if (reverse)
      m.cond(37, IN_F_F >= 0,
             [&] { m.eq(154, OUT_P_F == IN_F_F + max(IN_F_F, 1) * V_GAIN * (V - VOL) / VOL); },
             [&] { m.eq(155, IN_F_F == OUT_P_F + min(IN_F_F, -1) * V_GAIN * (V - VOL) / VOL); });
    else
      m.eq(156, F_OUTR == max(IN_F_F + max(IN_F_F, 1) * V_GAIN * (max(V, 0) - VOL) / VOL, 0));
  });

  // --- block 84: the outflows within the flowsheet's flow limits ---
  ZQ_REALPARAMETER &fMin = *F_MIN, &fMax = *F_MAX;
  auto limit = [&](int n, int id, auto& flow, auto& out) {
    m.template call<ZQProc_PLIMIT>(n, id, 0, 0, nullptr, [&](ZQProc_PLIMIT& p) {
      p.Argument(flow);
      p.Argument(fMin);
      p.Argument(fMax);
      p.Argument(out);
    });
  };
  m.block(84, [&] {
    if (reverse) {
      m.eq(157, OUT_P_F == F_OUTR);
    } else if (decant) {
      if (is(VALIDPHASES, "Liquid-FreeWater")) {
        limit(158, 329600696, FL1_OUT, OUT_P_F);
        limit(159, 329601400, FL2_OUT, OUT_WD_F);
      } else if (is(VALIDPHASES, "Vapor-Liquid-FreeWater")) {
        m.eq(160, FVL1_OUT == FV_OUT + FL1_OUT);
        limit(161, 329602776, FVL1_OUT, OUT_P_F);
        limit(162, 329603424, FL2_OUT, OUT_WD_F);
      }
    } else {
      limit(163, 329604248, F_OUTR, OUT_P_F);
    }
  });

  // --- blocks 85-88: the outlet states and the reverse-flow inlet state ---
  m.block(85, [&] { m.eq(164, OUT_P_T == T); });
  m.block(86, [&] { m.eq(165, OUT_P_P == P); });
  m.block(87, [&] {
    if (!decant) {
      for (const char* c : each(ComponentList)) m.eq(174, OUT_P_Z(c) == Z(c));
      m.eq(175, OUT_P_H == H);
      return;
    }
    // The second-liquid outlet carries liquid 2 at the volume's state.
    vandor::exchangers::UndecantedOutlet(m, *this, 166);
    m.eq(170, OUT_WD_T == T);
    m.eq(171, OUT_WD_P == P);
    for (const char* c : each(ComponentList)) m.eq(172, OUT_WD_Z(c) == X2(c));
    m.eq(173, OUT_WD_H == HL2);
  });
  m.block(88, [&] {
    if (!reverse) return;
    m.eq(176, IN_F_TREV == T);
    for (const char* c : each(ComponentList)) m.eq(177, IN_F_ZREV(c) == Z(c));
    m.eq(178, IN_F_HREV == H);
  });

  // --- blocks 89-91: polymer and catalyst attributes ---
  // One polymer and one catalyst component are meant: each attribute
  // holdup gets a balance and a link per component of its set.
  const bool polymer = POLYMERPROP.v();
  m.block(89, [&] {
    if (polymer || CATALYSTPROP.v())
      m.template call<ZQProc_PMOLWEIGHTS>(179, 329658024, 0, 0, &ComponentList, [&](ZQProc_PMOLWEIGHTS& p) {
        vandor::ComponentVector(p, ComponentList, MWS);
      });
  });
  // An attribute holdup: what the outlet takes of the component's mass
  // times its attribute against what the inlet brings (statement n), and
  // the holdup as the component's mass times the outlet's attribute
  // (n + 1), each per component of `components`.
  auto attribute = [&](int n, auto& holdup, auto& out, auto& in, ZQ_STRINGSET& components) {
    for (const char* k : each(components))
      m.eq(n, perHour(holdup) + (OUT_P_F * OUT_P_Z(k) * (MWS(k) * out) - IN_F_F * IN_F_Z(k) * (MWS(k) * in)));
    for (const char* k : each(components)) m.eq(n + 1, holdup == out * MC(k) * MWS(k));
  };
  m.block(90, [&] {
    if (!CATALYSTPROP.v()) return;
    for (int i : each(SITES))
      for (const char* a : each(CATSITEATTS))
        attribute(180, MCATSITE(i, a), OUT_P_CATSITE(i, a), IN_F_CATSITE(i, a), CATALYST);
    for (const char* a : each(CATATTS))
      attribute(182, MCATSCALAR(a), OUT_P_CATSCALAR(a), IN_F_CATSCALAR(a), CATALYST);
  });
  m.block(91, [&] {
    if (!polymer) return;
    // The moments of the sub-model the phases select, while it exists.
    using vandor::tee::MomentTie;
    const Phases selected = SelectedPhases();
    if (is(VALIDPHASES, "Vapor-Liquid")) {
      if (selected == Phases::TwoPhase) MomentTie(m, 184, PFLASH2(1), *this);
    } else if (is(VALIDPHASES, "Vapor-Liquid-FreeWater")) {
      MomentTie(m, 187, PFLASH2W(1), *this);
    } else if (is(VALIDPHASES, "Vapor-Liquid-Liquid")) {
      MomentTie(m, 190, PFLASH3(1), *this);
    } else if (is(VALIDPHASES, "Vapor-Only")) {
      MomentTie(m, 193, PVAP(1), *this);
    } else if (is(VALIDPHASES, "Liquid-Only")) {
      if (selected == Phases::Liquid) MomentTie(m, 196, PLIQ(1), *this);
    } else if (is(VALIDPHASES, "Liquid-FreeWater")) {
      MomentTie(m, 199, PLIQW(1), *this);
    }
    // The distribution moves with the polymer's holdup, per hour like the
    // holdups it belongs to.
    if (is(*DISTRIBUTION, "On"))
      for (int r : each(RSET))
        for (const char* p : each(POLYMER))
          m.eq(202, 1000 * (3600 / TIMESCALER) * (OUT_P_W(r).DERIVATIVE() * MC(p) + OUT_P_W(r) * MC(p).DERIVATIVE()) ==
                        1000 * (IN_F_F * IN_F_Z(p) * IN_F_W(r) - OUT_P_F * OUT_P_Z(p) * OUT_P_W(r)));
    if (SITES.v().SetSize() == 0) {
      for (const char* a : each(ATTS)) attribute(203, MSCALAR(a), OUT_P_POLSCALAR(a), IN_F_POLSCALAR(a), POLYMER);
      for (const char* a : each(SEGATTS))
        for (const char* g : each(SEGMENTS))
          attribute(205, MSEG(g, a), OUT_P_POLSEG(g, a), IN_F_POLSEG(g, a), POLYMER);
    } else {
      for (int i : each(SITES)) {
        for (const char* a : each(SITEATTS))
          attribute(211, MSITE(i, a), OUT_P_POLSITE(i, a), IN_F_POLSITE(i, a), POLYMER);
        for (const char* a : each(SITESEGATTS))
          for (const char* g : each(SEGMENTS))
            attribute(213, MSITESEG(g, i, a), OUT_P_POLSITESEG(g, i, a), IN_F_POLSITESEG(g, i, a), POLYMER);
      }
    }
    // The outlet's scaled attributes from the moments.
    const int scaled = SITES.v().SetSize() == 0 ? 207 : 215;
    vandor::tee::ScaledMoments(m, *this,
                               {SEGMENTS, SITES, ATTS, SEGATTS, SITEATTS, SITESEGATTS, CATATTS, CATSITEATTS,
                                OUT_P_POLSCALAR, OUT_P_POLSEG, OUT_P_POLSITE, OUT_P_POLSITESEG, OUT_P_CATSCALAR,
                                OUT_P_CATSITE, RSET, OUT_P_W},
                               scaled);
  });
}

// (The mode is not called M here: the total holdup is.)
template <class Mode>
void ZQ_EXCHARDYNVOL::equationsBody(Mode& m) {
  using namespace vandor::dsl;
  // Accumulation per hour of a holdup whose derivative is per model time
  // unit.
  auto perHour = [&](auto& holdup) { return holdup.DERIVATIVE() * (3600 / TIMESCALER); };
  const auto forms = std::tie(perHour);
  subModelBlocks(m);
  balanceBlocks(m, forms);
  holdupBlocks(m);
  outletAndAttributeBlocks(m, forms);
}
