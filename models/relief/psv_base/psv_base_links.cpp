// Relief valve block, blocks 1 to 192: the property models tied to the
// block's three states and to the purge, one tie per row ("sub-model
// member = block variable", the holders' statement of
// models/column/common_components.h).  A row names its block (= statement),
// the array, the condition the assignments size the array by (the element
// 1 loop runs while it holds), the element's member and the block's
// variable; a component row runs over the element's list met with the
// block's.
#include "models/relief/psv_base/psv_base_family.h"

template <class M>
void ZQ_PSV_BASE::propertyLinks(M& m, const Structure& s) {
  using Vap = ZQ_PROPS_VAP_ENTR;
  using Liq = ZQ_PROPS_LIQ_ENTR;
  using F2 = ZQ_PROPS_FLASH2_ENTR;
  using F3 = ZQ_PROPS_FLASH3_ENTR;
  vandor::column::SubModelLinks t{m, true};
  auto& list = ComponentList;

  // --- static inlet state (INLETSTAGPRESSURE "No") ---
  const bool vapIn = s.vapour && s.staticInlet;
  t.tie(1, PVAPIN, vapIn, &Vap::T, T);
  t.tie(2, PVAPIN, vapIn, &Vap::P, P);
  t.tieEach(3, PVAPIN, vapIn, &Vap::Z, Z, list);
  t.tie(4, PVAPIN, vapIn, &Vap::H, H);
  t.tie(5, PVAPIN, vapIn, &Vap::S, S_IN);
  const bool liqIn = s.liquid && s.staticInlet && s.apparent;
  t.tie(6, PLIQIN, liqIn, &Liq::T, T);
  t.tie(7, PLIQIN, liqIn, &Liq::P, P);
  t.tieEach(8, PLIQIN, liqIn, &Liq::Z, Z, list);
  t.tie(9, PLIQIN, liqIn, &Liq::H, H);
  t.tie(10, PLIQIN, liqIn, &Liq::RHO, RHOS);
  t.tie(11, PLIQIN, liqIn, &Liq::S, S_IN);
  // The electrolyte flash takes the inlet as its input pair (ZA, HA).
  using E = ZQ_PROPS_EFLASH;
  const bool eliqIn = s.liquid && s.staticInlet && s.trueComps;
  t.tie(12, PELIQIN, eliqIn, &E::T, T);
  t.tie(13, PELIQIN, eliqIn, &E::P, P);
  t.tieEach(14, PELIQIN, eliqIn, &E::ZA, Z, list);
  t.tie(15, PELIQIN, eliqIn, &E::HA, H);
  t.tie(16, PELIQIN, eliqIn, &E::RHOL, RHOS);
  t.tie(17, PELIQIN, eliqIn, &E::S, S_IN);
  const bool flash2In = s.vapourLiquid && s.staticInlet && s.apparent;
  t.tie(18, PFLASH2IN, flash2In, &F2::T, T);
  t.tie(19, PFLASH2IN, flash2In, &F2::P, P);
  t.tieEach(20, PFLASH2IN, flash2In, &F2::Z, Z, list);
  t.tie(21, PFLASH2IN, flash2In, &F2::H, H);
  t.tie(22, PFLASH2IN, flash2In, &F2::VF, VFS);
  t.tie(23, PFLASH2IN, flash2In, &F2::LF, LFS);
  t.tie(24, PFLASH2IN, flash2In, &F2::RHOV, RHOVS);
  t.tie(25, PFLASH2IN, flash2In, &F2::RHOL, RHOLS);
  t.tie(26, PFLASH2IN, flash2In, &F2::S, S_IN);
  const bool eflash2In = s.vapourLiquid && s.staticInlet && s.trueComps;
  t.tie(27, PEFLASH2IN, eflash2In, &E::T, T);
  t.tie(28, PEFLASH2IN, eflash2In, &E::P, P);
  t.tieEach(29, PEFLASH2IN, eflash2In, &E::ZA, Z, list);
  t.tie(30, PEFLASH2IN, eflash2In, &E::HA, H);
  t.tie(31, PEFLASH2IN, eflash2In, &E::VF, VFS);
  t.tie(32, PEFLASH2IN, eflash2In, &E::LF, LFS);
  t.tie(33, PEFLASH2IN, eflash2In, &E::RHOV, RHOVS);
  t.tie(34, PEFLASH2IN, eflash2In, &E::RHOL, RHOLS);
  t.tie(35, PEFLASH2IN, eflash2In, &E::S, S_IN);
  const bool flash3In = s.threePhase && s.staticInlet;
  t.tie(36, PFLASH3IN, flash3In, &F3::T, T);
  t.tie(37, PFLASH3IN, flash3In, &F3::P, P);
  t.tieEach(38, PFLASH3IN, flash3In, &F3::Z, Z, list);
  t.tie(39, PFLASH3IN, flash3In, &F3::H, H);
  t.tie(40, PFLASH3IN, flash3In, &F3::VF, VFS);
  t.tie(41, PFLASH3IN, flash3In, &F3::LF1, LF1S);
  t.tie(42, PFLASH3IN, flash3In, &F3::LF2, LF2S);
  t.tie(43, PFLASH3IN, flash3In, &F3::RHOV, RHOVS);
  t.tie(44, PFLASH3IN, flash3In, &F3::RHOL1, RHOL1S);
  t.tie(45, PFLASH3IN, flash3In, &F3::RHOL2, RHOL2S);
  t.tie(46, PFLASH3IN, flash3In, &F3::S, S_IN);

  // --- stagnation state ---
  t.tie(47, PVAP, s.vapour, &Vap::T, T0);
  t.tie(48, PVAP, s.vapour, &Vap::P, P0);
  t.tieEach(49, PVAP, s.vapour, &Vap::Z, Z, list);
  t.tie(50, PVAP, s.vapour, &Vap::H, H0);
  t.tie(51, PVAP, s.vapour, &Vap::RHO, RHO);
  t.tie(52, PVAP, s.vapour, &Vap::MW, MW);
  t.tie(53, PVAP, s.vapour, &Vap::S, S_IN);
  const bool liq = s.liquid && s.apparent;
  t.tie(54, PLIQ, liq, &Liq::T, T0);
  t.tie(55, PLIQ, liq, &Liq::P, P0);
  t.tieEach(56, PLIQ, liq, &Liq::Z, Z, list);
  t.tie(57, PLIQ, liq, &Liq::H, H0);
  t.tie(58, PLIQ, liq, &Liq::RHO, RHO);
  t.tie(59, PLIQ, liq, &Liq::MW, MW);
  t.tie(60, PLIQ, liq, &Liq::S, S_IN);
  // Its input pair at the stagnation state is the feed's composition.
  const bool eliq = s.liquid && s.trueComps;
  auto& feed = IN_F.Z;
  auto& feedList = IN_F.ComponentList;
  t.tie(61, PELIQ, eliq, &E::T, T0);
  t.tie(62, PELIQ, eliq, &E::P, P0);
  t.tieEach(63, PELIQ, eliq, &E::ZA, feed, feedList);
  t.tie(64, PELIQ, eliq, &E::HA, H0);
  t.tie(65, PELIQ, eliq, &E::RHOL, RHO);
  t.tie(66, PELIQ, eliq, &E::MWL, MW);
  t.tie(67, PELIQ, eliq, &E::SL, S_IN);
  const bool flash2 = s.vapourLiquid && s.apparent;
  t.tie(68, PFLASH2, flash2, &F2::T, T0);
  t.tie(69, PFLASH2, flash2, &F2::P, P0);
  t.tieEach(70, PFLASH2, flash2, &F2::Z, Z, list);
  t.tieEach(71, PFLASH2, flash2, &F2::X, X, list);
  t.tieEach(72, PFLASH2, flash2, &F2::Y, Y, list);
  t.tie(73, PFLASH2, flash2, &F2::VF, VF);
  t.tie(74, PFLASH2, flash2, &F2::LF, LF);
  t.tie(75, PFLASH2, flash2, &F2::H, H0);
  t.tie(76, PFLASH2, flash2, &F2::RHOV, RHOV);
  t.tie(77, PFLASH2, flash2, &F2::RHOL, RHOL);
  t.tie(78, PFLASH2, flash2, &F2::MWV, MWV);
  t.tie(79, PFLASH2, flash2, &F2::MWL, MWL);
  t.tie(80, PFLASH2, flash2, &F2::HV, HV);
  t.tie(81, PFLASH2, flash2, &F2::HL, HL);
  t.tie(82, PFLASH2, flash2, &F2::S, S_IN);
  t.tie(83, PFLASH2, flash2, &F2::SL, SL_IN);
  t.tie(84, PFLASH2, flash2, &F2::SV, SV_IN);
  t.tie(85, PFLASH2, flash2, &F2::VFACTOR, VFACTOR);
  t.tie(86, PFLASH2, flash2, &F2::LFACTOR, LFACTOR);
  const bool eflash2 = s.vapourLiquid && s.trueComps;
  t.tie(87, PEFLASH2, eflash2, &E::T, T0);
  t.tie(88, PEFLASH2, eflash2, &E::P, P0);
  t.tieEach(89, PEFLASH2, eflash2, &E::ZA, feed, feedList);
  t.tieEach(90, PEFLASH2, eflash2, &E::X, X, list);
  t.tieEach(91, PEFLASH2, eflash2, &E::Y, Y, list);
  t.tie(92, PEFLASH2, eflash2, &E::VF, VF);
  t.tie(93, PEFLASH2, eflash2, &E::LF, LF);
  t.tie(94, PEFLASH2, eflash2, &E::HA, H0);
  t.tie(95, PEFLASH2, eflash2, &E::RHOV, RHOV);
  t.tie(96, PEFLASH2, eflash2, &E::RHOL, RHOL);
  t.tie(97, PEFLASH2, eflash2, &E::MWV, MWV);
  t.tie(98, PEFLASH2, eflash2, &E::MWL, MWL);
  t.tie(99, PEFLASH2, eflash2, &E::HV, HV);
  t.tie(100, PEFLASH2, eflash2, &E::HL, HL);
  t.tie(101, PEFLASH2, eflash2, &E::S, S_IN);
  t.tie(102, PEFLASH2, eflash2, &E::SL, SL_IN);
  t.tie(103, PEFLASH2, eflash2, &E::SV, SV_IN);
  t.tie(104, PEFLASH2, eflash2, &E::VFACTOR, VFACTOR);
  t.tie(105, PEFLASH2, eflash2, &E::LFACTOR, LFACTOR);
  const bool flash3 = s.threePhase;
  t.tie(106, PFLASH3, flash3, &F3::T, T0);
  t.tie(107, PFLASH3, flash3, &F3::P, P0);
  t.tieEach(108, PFLASH3, flash3, &F3::Z, Z, list);
  t.tieEach(109, PFLASH3, flash3, &F3::X1, X1, list);
  t.tieEach(110, PFLASH3, flash3, &F3::X2, X2, list);
  t.tieEach(111, PFLASH3, flash3, &F3::Y, Y, list);
  t.tie(112, PFLASH3, flash3, &F3::VF, VF);
  t.tie(113, PFLASH3, flash3, &F3::LF1, LF1);
  t.tie(114, PFLASH3, flash3, &F3::LF2, LF2);
  t.tie(115, PFLASH3, flash3, &F3::H, H0);
  t.tie(116, PFLASH3, flash3, &F3::RHOV, RHOV);
  t.tie(117, PFLASH3, flash3, &F3::RHOL1, RHOL1);
  t.tie(118, PFLASH3, flash3, &F3::RHOL2, RHOL2);
  t.tie(119, PFLASH3, flash3, &F3::MWV, MWV);
  t.tie(120, PFLASH3, flash3, &F3::MWL1, MWL1);
  t.tie(121, PFLASH3, flash3, &F3::MWL2, MWL2);
  t.tie(122, PFLASH3, flash3, &F3::HV, HV);
  t.tie(123, PFLASH3, flash3, &F3::HL1, HL1);
  t.tie(124, PFLASH3, flash3, &F3::HL2, HL2);
  t.tie(125, PFLASH3, flash3, &F3::S, S_IN);
  t.tie(126, PFLASH3, flash3, &F3::SL1, SL1_IN);
  t.tie(127, PFLASH3, flash3, &F3::SL2, SL2_IN);
  t.tie(128, PFLASH3, flash3, &F3::SV, SV_IN);
  t.tie(129, PFLASH3, flash3, &F3::VFACTOR, VFACTOR);
  t.tie(130, PFLASH3, flash3, &F3::L1FACTOR, L1FACTOR);
  t.tie(131, PFLASH3, flash3, &F3::L2FACTOR, L2FACTOR);

  // --- outlet state ---
  t.tie(132, PVAPO, s.vapour, &Vap::T, T_OUT);
  t.tie(133, PVAPO, s.vapour, &Vap::P, P_OUT);
  t.tieEach(134, PVAPO, s.vapour, &Vap::Z, Z_OUT, list);
  t.tie(135, PVAPO, s.vapour, &Vap::S, S_OUT);
  t.tie(136, PVAPO, s.vapour, &Vap::H, H_OUT);
  t.tie(137, PVAPO, s.vapour, &Vap::RHO, RHO_O);
  t.tie(138, PLIQO, liq, &Liq::T, T_OUT);
  t.tie(139, PLIQO, liq, &Liq::P, P_OUT);
  t.tieEach(140, PLIQO, liq, &Liq::Z, Z_OUT, list);
  t.tie(141, PLIQO, liq, &Liq::S, S_OUT);
  t.tie(142, PLIQO, liq, &Liq::H, H_OUT);
  t.tie(143, PLIQO, liq, &Liq::RHO, RHO_O);
  // The outlet's electrolyte flash gives its mixture pair and generation.
  t.tie(144, PELIQO, eliq, &E::T, T_OUT);
  t.tie(145, PELIQO, eliq, &E::P, P_OUT);
  t.tieEach(146, PELIQO, eliq, &E::X, Z_OUT, list);
  t.tie(147, PELIQO, eliq, &E::SL, S_OUT);
  t.tie(148, PELIQO, eliq, &E::HL, H_OUT);
  t.tie(149, PELIQO, eliq, &E::RHOL, RHO_O);
  t.tieEach(150, PELIQO, eliq, &E::GEN, GEN, list);
  t.tie(151, PFLASH2O, flash2, &F2::T, T_OUT);
  t.tie(152, PFLASH2O, flash2, &F2::P, P_OUT);
  t.tieEach(153, PFLASH2O, flash2, &F2::Z, Z_OUT, list);
  t.tie(154, PFLASH2O, flash2, &F2::S, S_OUT);
  t.tie(155, PFLASH2O, flash2, &F2::H, H_OUT);
  t.tie(156, PFLASH2O, flash2, &F2::VF, VFO);
  t.tie(157, PFLASH2O, flash2, &F2::LF, LFO);
  t.tie(158, PFLASH2O, flash2, &F2::RHOV, RHOVO);
  t.tie(159, PFLASH2O, flash2, &F2::RHOL, RHOLO);
  t.tie(160, PFLASH2O, flash2, &F2::MWV, MWVO);
  t.tie(161, PFLASH2O, flash2, &F2::MWL, MWLO);
  t.tie(162, PEFLASH2O, eflash2, &E::T, T_OUT);
  t.tie(163, PEFLASH2O, eflash2, &E::P, P_OUT);
  t.tieEach(164, PEFLASH2O, eflash2, &E::Z, Z_OUT, list);
  t.tie(165, PEFLASH2O, eflash2, &E::S, S_OUT);
  t.tie(166, PEFLASH2O, eflash2, &E::H, H_OUT);
  t.tie(167, PEFLASH2O, eflash2, &E::VF, VFO);
  t.tie(168, PEFLASH2O, eflash2, &E::LF, LFO);
  t.tie(169, PEFLASH2O, eflash2, &E::RHOV, RHOVO);
  t.tie(170, PEFLASH2O, eflash2, &E::RHOL, RHOLO);
  t.tie(171, PEFLASH2O, eflash2, &E::MWV, MWVO);
  t.tie(172, PEFLASH2O, eflash2, &E::MWL, MWLO);
  t.tieEach(173, PEFLASH2O, eflash2, &E::GEN, GEN, list);
  t.tie(174, PFLASH3O, flash3, &F3::T, T_OUT);
  t.tie(175, PFLASH3O, flash3, &F3::P, P_OUT);
  t.tieEach(176, PFLASH3O, flash3, &F3::Z, Z_OUT, list);
  t.tie(177, PFLASH3O, flash3, &F3::S, S_OUT);
  t.tie(178, PFLASH3O, flash3, &F3::H, H_OUT);
  t.tie(179, PFLASH3O, flash3, &F3::VF, VFO);
  t.tie(180, PFLASH3O, flash3, &F3::LF1, LF1O);
  t.tie(181, PFLASH3O, flash3, &F3::LF2, LF2O);
  t.tie(182, PFLASH3O, flash3, &F3::RHOV, RHOVO);
  t.tie(183, PFLASH3O, flash3, &F3::RHOL1, RHOL1O);
  t.tie(184, PFLASH3O, flash3, &F3::RHOL2, RHOL2O);
  t.tie(185, PFLASH3O, flash3, &F3::MWV, MWVO);
  t.tie(186, PFLASH3O, flash3, &F3::MWL1, MWL1O);
  t.tie(187, PFLASH3O, flash3, &F3::MWL2, MWL2O);

  // --- purge ---
  t.tie(188, PPURGE, s.purge, &Vap::T, T_PURGE);
  t.tie(189, PPURGE, s.purge, &Vap::P, P_PURGE);
  t.tieEach(190, PPURGE, s.purge, &Vap::Z, Z_PURGE, list);
  t.tie(191, PPURGE, s.purge, &Vap::S, S_PURGE);
  t.tie(192, PPURGE, s.purge, &Vap::H, H_PURGE);
}
VR_PSV_BASE_FAMILY(propertyLinks)
