// Relief valve block, block 207 for the six two-phase flow methods: each
// method's element 1 takes the block's inlet phases, stagnation state,
// outlet state and flux magnitude, one tie per row ("sub-model member =
// block variable"); Diener with two liquids also forms the outlet liquid
// totals it sees.  With true components (TRUECOMPS "Yes") the DIERS,
// frozen-flow, Simpson and Diener methods take the feed per true mole.
#include "models/common/two_liquid_mixing.h"
#include "models/relief/psv_base/psv_base_family.h"
#include "procedures/utilities.h"

template <class M>
void ZQ_PSV_BASE::twoPhaseMethodLinks(M& m, const Structure& s) {
  using namespace vandor::dsl;
  using vandor::relief::Present;
  using vandor::relief::TiesOf;

  switch (s.method) {
    case Method::SchmidtWestphal: {
      using W = ZQ_PSV_SW;
      // One vapour phase standing for both of the method's phases makes
      // its vapour and liquid volumes equal and its heat of evaporation 0:
      // the compressibility factor is (0/0)^2, and a solver that leaves
      // such a start lands on OMIGA = 0 and a flux without meaning.  The
      // pair is refused before anything is tied.
      if (s.vapour) {
        if (m.kind == vandor::eq::Kind::SetUp)
          m.fail(-1, PathName() +
                         ": the flow method \"Schmidt-Westphal\" (option \"FLOW_CALC\") is not "
                         "offered with the valid phases \"Vapor-Only\" (option \"VALIDPHASES\"); "
                         "for a vapour use \"Compressible Fluid\"");
        break;
      }
      auto t = TiesOf(m, FSW, *this);
      t.comps(345, &W::Y, Y);
      t(346, &W::VF, VF);
      t(347, &W::VFACTOR, VFACTOR);
      t(348, &W::HV, HV);
      t(349, &W::HL, HL);
      t(350, &W::MWV, MWV);
      t(351, &W::MWL, MWL);
      t(352, &W::RHOV, RHOV);
      t(353, &W::RHOL, RHOL);
      if (s.vapourLiquid) {
        t(354, &W::LFACTOR, LFACTOR);
        t.comps(355, &W::X, X);
        t(356, &W::LF, LF);
      } else if (s.threePhase) {
        t(357, &W::L1FACTOR, L1FACTOR);
        t(358, &W::L2FACTOR, L2FACTOR);
        t.comps(359, &W::X1, X1);
        t.comps(360, &W::X2, X2);
        t(361, &W::LF1, LF1);
        t(362, &W::LF2, LF2);
        t(363, &W::LF, LF);
        t(364, &W::BETA, BETA);
      }
      t(365, &W::T, T0);
      t(366, &W::P, P0);
      t(367, &W::ETA_A, ETA_A);
      t(368, &W::E0, E0);
      t(369, &W::CRITICAL_FLOW, CRITICAL_FLOW);
      t(370, &W::FLUX, FLUXABS);
      break;
    }
    case Method::DiersHem: {
      using D = ZQ_PSV_HEMD;
      auto t = TiesOf(m, FHEMD, *this);
      if (s.trueComps) {
        t.trueFeed(371, FTVC, GENVC, false);
      } else {
        t(375, &D::S_IN, S_IN);
        t.comps(376, &D::Z, Z);
      }
      t.comps(377, &D::Y, Y);
      t(378, &D::VF, VF);
      if (s.vapourLiquid) {
        t.comps(379, &D::X, X);
        t(380, &D::LF, LF);
      } else if (s.threePhase) {
        t.comps(381, &D::X1, X1);
        t.comps(382, &D::X2, X2);
        t(383, &D::LF1, LF1);
        t(384, &D::LF2, LF2);
        t(385, &D::BETA, BETA);
      }
      t(386, &D::MWV, MWV);
      t(387, &D::MWL, MWL);
      t(388, &D::MW, MW);
      t(389, &D::RHOV, RHOV);
      t(390, &D::RHOL, RHOL);
      t(391, &D::T, T0);
      t(392, &D::P, P0);
      t(393, &D::ETA_A, ETA_A);
      t(394, &D::HEM_ETA, HEM_ETA);
      t(395, &D::CRITICAL_FLOW, CRITICAL_FLOW);
      t(396, &D::FLUX, FLUXABS);
      // The method's mass-fraction form reads the total liquid fraction
      // with two liquids as well; without this tie it stands in no equation.
      if (s.threePhase) t.named("ZQ_FHEMD_LF", &D::LF, LF);
      break;
    }
    case Method::Frozen: {
      using F = ZQ_PSV_HFF;
      auto t = TiesOf(m, FHFF, *this);
      if (s.trueComps) {
        t.trueFeed(397, FTVC, GENVC, false);
      } else {
        t.comps(401, &F::Z, Z);
        t(402, &F::S_IN, S_IN);
      }
      t.comps(403, &F::Y, Y);
      t(404, &F::VF, VF);
      t(405, &F::SV0, SV_IN);
      if (s.vapourLiquid) {
        t.comps(406, &F::X, X);
        t(407, &F::LF, LF);
        t(408, &F::SL0, SL_IN);
      } else if (s.threePhase) {
        t.comps(409, &F::X1, X1);
        t.comps(410, &F::X2, X2);
        t(411, &F::LF1, LF1);
        t(412, &F::LF2, LF2);
        t(413, &F::LF, LF);
        t(414, &F::BETA, BETA);
        t(415, &F::SL10, SL1_IN);
        t(416, &F::SL20, SL2_IN);
      }
      t(417, &F::MWV, MWV);
      t(418, &F::MWL, MWL);
      t(419, &F::MW, MW);
      t(420, &F::RHOV, RHOV);
      t(421, &F::RHOL, RHOL);
      t(422, &F::T, T0);
      t(423, &F::P, P0);
      t(424, &F::ETA_A, ETA_A);
      t(425, &F::CRITICAL_FLOW, CRITICAL_FLOW);
      t(426, &F::FLUX, FLUXABS);
      break;
    }
    case Method::SimpsonHem: {
      using S = ZQ_PSV_HEMS;
      auto t = TiesOf(m, FHEMS, *this);
      if (s.trueComps) {
        t.trueFeed(427, FTVC, GENVC, true);
        t.apparentFeed(431);
      } else {
        t.comps(434, &S::Z, Z);
        t(435, &S::S_IN, S_IN);
      }
      t(436, &S::VFACTOR, VFACTOR);
      if (s.vapourLiquid) {
        t(437, &S::LFACTOR, LFACTOR);
      } else if (s.threePhase) {
        t(438, &S::L1FACTOR, L1FACTOR);
        t(439, &S::L2FACTOR, L2FACTOR);
      }
      t(440, &S::MW, MW);
      t(441, &S::P, P0);
      t(442, &S::POUT, P_OUT);
      t(443, &S::INTEGRATION_POINTS, INTEGRATION_POINTS);
      t(444, &S::FLUX, FLUXABS);
      break;
    }
    case Method::Diener: {
      using D = ZQ_PSV_DIENER;
      using vandor::two_liquid::Mixture;
      auto t = TiesOf(m, FDIENER, *this);
      if (s.trueComps) {
        t.trueFeed(445, FTVC, GENVC, false);
        t.apparentFeed(449);
      } else {
        t.comps(452, &D::Z, Z);
        t(453, &D::S_IN, S_IN);
      }
      t(454, &D::VFACTOR, VFACTOR);
      t(455, &D::VFO, VFO);
      if (s.vapourLiquid) {
        t(456, &D::LFACTOR, LFACTOR);
        t(457, &D::LFO, LFO);
        t(458, &D::RHOLO, RHOLO);
      } else if (s.threePhase) {
        // The outlet liquid the method sees: liquid 1 and 2 together, their
        // molar volumes added in the share BETAO of liquid 1.
        t(459, &D::L1FACTOR, L1FACTOR);
        t(460, &D::L2FACTOR, L2FACTOR);
        m.eq(461, LFO == LF1O + LF2O);
        t(462, &D::LFO, LFO);
        m.template call<ZQProc_PDIVIDE>(463, kOutletLiquidShareCall, 0, 20, nullptr,
                                        [&](ZQProc_PDIVIDE& p) {
                                          p.Argument(LF1O);
                                          p.Argument(LFO);
                                          p.Argument(BETAO);
                                        });
        for (int k : each(Present(true)))
          m.eq(464, 1.0 - FDIENER(k).RHOLO * (BETAO / RHOL1O + (1 - BETAO) / RHOL2O));
        m.eq(465, MWLO == Mixture(BETAO, MWL1O, MWL2O));
      }
      t(466, &D::MWVO, MWVO);
      t(467, &D::MWLO, MWLO);
      t(468, &D::MW, MW);
      t(469, &D::P, P0);
      t(470, &D::A0, A0);
      t(471, &D::AREA_RATIO, AREA_RATIO);
      t(472, &D::POUT, P_OUT);
      t(473, &D::RHOVO, RHOVO);
      t(474, &D::C_DIENER, C_DIENER);
      t(475, &D::KV, KV_DIENER);
      t(476, &D::INTEGRATION_POINTS, INTEGRATION_POINTS);
      t(477, &D::FLUX, FLUXABS);
      break;
    }
    case Method::LeungGrolmes: {
      using G = ZQ_PSV_SUBCOOLED;
      auto t = TiesOf(m, FSC, *this);
      t(478, &G::T, T0);
      t(479, &G::P, P0);
      t(480, &G::VFACTOR, VFACTOR);
      t(481, &G::MWL, MWL);
      t(482, &G::RHOL, RHOL);
      t(483, &G::MWV, MWV);
      t(484, &G::RHOV, RHOV);
      t(485, &G::HL, HL);
      t(486, &G::HV, HV);
      t(487, &G::FLUX, FLUXABS);
      t(488, &G::P_OUT, P_OUT);
      t(489, &G::ETA, ETA_A);
      t(490, &G::CRITICAL_FLOW, CRITICAL_FLOW);
      if (s.vapourLiquid) {
        t.comps(491, &G::X, X);
        t(492, &G::LFACTOR, LFACTOR);
      } else if (s.threePhase) {
        t.comps(493, &G::X1, X1);
        t.comps(494, &G::X2, X2);
        t(495, &G::BETA, BETA);
        t(496, &G::L1FACTOR, L1FACTOR);
        t(497, &G::L2FACTOR, L2FACTOR);
      }
      break;
    }
    default:
      break;
  }
}
VR_PSV_BASE_FAMILY(twoPhaseMethodLinks)
