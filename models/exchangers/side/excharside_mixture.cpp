// Blocks 164 to 166 of the exchanger side: the mixture properties of the
// outlet and, for two liquids, of the whole liquid at the outlet and the
// inlet (164), the molar volumes of the outlets (165) and the polymer
// attributes of the outlet and inlet sub-models (166).
#include "models/exchangers/side/excharside_family.h"
#include "models/common/polymer_ties.h"
#include "procedures/utilities.h"

template <class M>
void ZQ_EXCHARSIDE::mixtureBlocks(M& m) {
  using namespace vandor::dsl;
  const bool calculated = is(PRESOPT, "Calculated");
  const bool rf = ReverseFlow();

  // The whole liquid of two, BETA being liquid 1's share.
  auto twoLiquids = [&](int n, auto& rhol, auto& beta, auto& rhol1, auto& rhol2, auto& mwl, auto& mwl1,
                        auto& mwl2) {
    m.eq(n, 1.0 == rhol * (beta / rhol1 + (1.0 - beta) / rhol2));
    m.eq(n + 1, mwl == beta * mwl1 + (1.0 - beta) * mwl2);
  };
  auto split = [&](int n, int id, auto& lf1, auto& lf, auto& beta) {
    m.template call<ZQProc_PDIVIDE>(n, id, 0, 20, nullptr, [&](ZQProc_PDIVIDE& p) {
      p.Argument(lf1);
      p.Argument(lf);
      p.Argument(beta);
    });
  };
  // --- 164: mixture properties by the valid phases ---
  m.block(164, [&] {
    if (is(VALIDPHASES, "Vapor-Only")) {
      m.eq(235, MW == MWV);
      m.eq(236, RHO == RHOV);
    } else if (is(VALIDPHASES, "Liquid-Only")) {
      m.eq(237, MW == MWL);
      m.eq(238, RHO == RHOL);
    } else if (is(VALIDPHASES, "Liquid-FreeWater")) {
      m.eq(239, 1.0 == RHOL * (BETA / RHOL1 + (1.0 - BETA) / RHOL2));
      m.eq(240, RHO == RHOL);
      m.eq(241, MWL == BETA * MWL1 + (1.0 - BETA) * MWL2);
      m.eq(242, BETA == LF1);
      m.eq(243, MW == MWL);
      // The inlet's whole liquid for the correlation, while the feed is
      // flashed (the block version takes no part here).
      if (calculated && (rf || is(*FEEDFLASH, "Yes"))) {
        twoLiquids(244, RHOL_IN, BETA_IN, RHOL1_IN, RHOL2_IN, MWL_IN, MWL1_IN, MWL2_IN);
        m.eq(246, BETA_IN == LF1_IN);
      }
    } else if (is(VALIDPHASES, "Vapor-Liquid")) {
      m.eq(247, MW == VF * MWV + LF * MWL);
      m.eq(248, 1.0 == RHO * (LF / RHOL + VF / RHOV));
    } else if (is(VALIDPHASES, "Vapor-Liquid-Liquid") || is(VALIDPHASES, "Vapor-Liquid-FreeWater")) {
      m.eq(249, 1.0 == RHO * ((VF / RHOV + LF1 / RHOL1) + LF2 / RHOL2));
      twoLiquids(250, RHOL, BETA, RHOL1, RHOL2, MWL, MWL1, MWL2);
      m.eq(252, LF == LF1 + LF2);
      // A zone without liquid has BETA = 0 (the divide gives 0 for a zero
      // divisor).
      split(253, 329908552, LF1, LF, BETA);
      m.eq(254, MW == VF * MWV + LF * MWL);
      if (calculated) {
        twoLiquids(255, RHOL_IN, BETA_IN, RHOL1_IN, RHOL2_IN, MWL_IN, MWL1_IN, MWL2_IN);
        m.eq(257, LF_IN == LF1_IN + LF2_IN);
        split(258, 329911800, LF1_IN, LF_IN, BETA_IN);
      }
    }
  });

  // --- 165: molar volumes of the outlets ---
  m.block(165, [&] {
    if (DECANT.v()) {
      m.eq(259, 1.0 == OUT_WD_V * RHOL2);
      if (is(VALIDPHASES, "Liquid-FreeWater"))
        m.eq(260, 1.0 == OUT_P_V * RHOL1);
      else if (is(VALIDPHASES, "Vapor-Liquid-FreeWater"))
        m.eq(261, OUT_P_V * (VF + LF1) == VF / RHOV + LF1 / RHOL1);
    } else {
      m.eq(262, 1.0 == OUT_P_V * RHO);
    }
  });

  // --- 166: polymer attributes to the sub-models of the valid phases ---
  m.block(166, [&] {
    if (!POLYMERPROP.v()) return;
    auto links = [&](int n, auto& sub) {
      using S = std::remove_reference_t<decltype(sub)>;
      vandor::relief::PolymerTies<vandor::exchangers::PolymerRoles<S>>(m, n, sub, *this);
    };
    // The single-phase sets flash their inlet with reverse flow or a
    // flashed feed; the others whenever the drop is calculated.  Only a
    // sub-model that exists is linked: under true components the
    // electrolyte flash stands in for PLIQ and PFLASH2, and an inlet
    // sub-model of a newer block version may not be flashed at all.
    const bool flashedFeed = calculated && (rf || is(*FEEDFLASH, "Yes"));
    const Phases out = OutletPhases(), in = InletPhases();
    auto pair = [&](int n, auto& outlet, auto& inlet, Phases kind, bool withInlet) {
      if (out == kind) links(n, outlet(1));
      if (withInlet && in == kind) links(n + 3, inlet(1));
    };
    if (is(VALIDPHASES, "Vapor-Only"))
      pair(263, PVAP, PVAP_IN, Phases::Vapour, flashedFeed);
    else if (is(VALIDPHASES, "Liquid-Only"))
      pair(269, PLIQ, PLIQ_IN, Phases::Liquid, flashedFeed);
    else if (is(VALIDPHASES, "Liquid-FreeWater"))
      pair(275, PLIQW, PLIQW_IN, Phases::LiquidFreeWater, flashedFeed);
    else if (is(VALIDPHASES, "Vapor-Liquid"))
      pair(281, PFLASH2, PFLASH2_IN, Phases::TwoPhase, calculated);
    else if (is(VALIDPHASES, "Vapor-Liquid-FreeWater"))
      pair(287, PFLASH2W, PFLASH2W_IN, Phases::FreeWater, calculated);
    else if (is(VALIDPHASES, "Vapor-Liquid-Liquid"))
      pair(293, PFLASH3, PFLASH3_IN, Phases::ThreePhase, calculated);
  });
}
VR_EXCHARSIDE_FAMILY(mixtureBlocks)
