// The reactor vessel's 164 property ties (groups 1 to 164, "ZQ_Eqn10" to
// "ZQ_Eqn173"), written as one table: a row per block with the sub-model
// it selects, the array, the sub-model's member and the vessel's variable,
// and whether the tie is one equation or one per component.  Include only
// where the vessel's equations are defined.
#pragma once
#include <type_traits>

#include "boundary/dsl.h"
#include "models/common/common_components.h"
#include "models/reactors/vessel/vessel.h"

namespace vandor::reactor_vessel {

// What selects each array: models/reactors/README.md.
inline constexpr Selection kVapourIn{"Vapor-Only", nullptr, true};
inline constexpr Selection kLiquidIn{"Liquid-Only", "No", true};
inline constexpr Selection kElectrolyteLiquidIn{"Liquid-Only", "Yes", true};
inline constexpr Selection kFreeWaterIn{"Liquid-FreeWater", nullptr, true};
inline constexpr Selection kTwoPhaseIn{"Vapor-Liquid", "No", true};
inline constexpr Selection kElectrolyteTwoPhaseIn{"Vapor-Liquid", "Yes", true};
inline constexpr Selection kThreePhaseIn{"Vapor-Liquid-Liquid", nullptr, true};
inline constexpr Selection kVapourFreeWaterIn{"Vapor-Liquid-FreeWater", nullptr, true};
inline constexpr Selection kVapour{"Vapor-Only", nullptr, false};
inline constexpr Selection kLiquid{"Liquid-Only", "No", false};
inline constexpr Selection kElectrolyteLiquid{"Liquid-Only", "Yes", false};
inline constexpr Selection kFreeWater{"Liquid-FreeWater", nullptr, false};
inline constexpr Selection kTwoPhase{"Vapor-Liquid", "No", false};
inline constexpr Selection kElectrolyteTwoPhase{"Vapor-Liquid", "Yes", false};
inline constexpr Selection kThreePhase{"Vapor-Liquid-Liquid", nullptr, false};
inline constexpr Selection kVapourFreeWater{"Vapor-Liquid-FreeWater", nullptr, false};

// Whether a row ties one value or one per component.
struct ScalarTie {};
struct ComponentTie {};
inline constexpr ScalarTie scalar{};
inline constexpr ComponentTie perComponent{};

// Block k of the ties: while the selection holds, element 1 of `array`
// has its member `of` equal to the vessel's `to` (statement k + 9), once
// or for each component of the element's list also in the vessel's.  The
// test is made afresh in every block; the presence set is not read.
// Every tie is one real variable minus another, so the equation itself is
// written once, whatever the row.
template <class M>
struct TieTable {
  M& m;
  ZQ_REACTORBASE2& vessel;

  template <class Array, class Of, class To, class Kind>
  void operator()(int k, const Selection& s, Array& array, Of of, To& to, Kind) {
    m.block(k, [&] {
      for (int i : dsl::each(dsl::range(1, vessel.Present(s) ? 1 : 0))) {
        auto& element = array(i);
        if constexpr (std::is_same_v<Kind, ComponentTie>)
          components(k, element.ComponentList, element.*of, to);
        else
          one(k, element.*of, to);
      }
    });
  }

  template <class Of, class To>
  void components(int k, ZQ_COMPONENTLISTNAME& list, Of& of, To& to) {
    for (const char* c : column::CommonComponents(m, list, vessel.ComponentList)) one(k, of(c), to(c));
  }

  void one(int k, ZQ_REALVARIABLE& of, ZQ_REALVARIABLE& to) {
    using namespace vandor::dsl;
    m.eq(k + 9, of == to);
  }
};

template <class M>
void PropertyTies(M& m, ZQ_REACTORBASE2& r) {
  using VAP = ZQ_PROPS_VAPOR;
  using LIQ = ZQ_PROPS_LIQUID;
  using EFL = ZQ_PROPS_EFLASH;
  using LWE = ZQ_PROPS_LWE;
  using FL2 = ZQ_PROPS_FLASH2;
  using FL3 = ZQ_PROPS_FLASH3;
  using F2W = ZQ_PROPS_FLASH2W;
  TieTable<M> t{m, r};
  // --- the mixed inlet of a plug-flow section with several feeds ---
  t(1, kVapourIn, r.PVAPI, &VAP::HV, r.HIN, scalar);
  t(2, kVapourIn, r.PVAPI, &VAP::P, r.PIN, scalar);
  t(3, kVapourIn, r.PVAPI, &VAP::Y, r.ZIN, perComponent);
  t(4, kVapourIn, r.PVAPI, &VAP::T, r.TIN, scalar);
  t(5, kVapourIn, r.PVAPI, &VAP::RHOV, r.RHOIN, scalar);
  t(6, kLiquidIn, r.PLIQI, &LIQ::HL, r.HIN, scalar);
  t(7, kLiquidIn, r.PLIQI, &LIQ::P, r.PIN, scalar);
  t(8, kLiquidIn, r.PLIQI, &LIQ::X, r.ZIN, perComponent);
  t(9, kLiquidIn, r.PLIQI, &LIQ::T, r.TIN, scalar);
  t(10, kLiquidIn, r.PLIQI, &LIQ::RHOL, r.RHOIN, scalar);
  t(11, kElectrolyteLiquidIn, r.PELIQI, &EFL::HA, r.HIN, scalar);
  t(12, kElectrolyteLiquidIn, r.PELIQI, &EFL::P, r.PIN, scalar);
  t(13, kElectrolyteLiquidIn, r.PELIQI, &EFL::ZA, r.ZIN, perComponent);
  t(14, kElectrolyteLiquidIn, r.PELIQI, &EFL::T, r.TIN, scalar);
  t(15, kElectrolyteLiquidIn, r.PELIQI, &EFL::RHOL, r.RHOIN, scalar);
  t(16, kFreeWaterIn, r.PLIQWI, &LWE::H, r.HIN, scalar);
  t(17, kFreeWaterIn, r.PLIQWI, &LWE::P, r.PIN, scalar);
  t(18, kFreeWaterIn, r.PLIQWI, &LWE::Z, r.ZIN, perComponent);
  t(19, kFreeWaterIn, r.PLIQWI, &LWE::T, r.TIN, scalar);
  t(20, kFreeWaterIn, r.PLIQWI, &LWE::X1, r.X1IN, perComponent);
  t(21, kFreeWaterIn, r.PLIQWI, &LWE::X2, r.X2IN, perComponent);
  t(22, kFreeWaterIn, r.PLIQWI, &LWE::LF1, r.LF1IN, scalar);
  t(23, kFreeWaterIn, r.PLIQWI, &LWE::LF2, r.LF2IN, scalar);
  t(24, kFreeWaterIn, r.PLIQWI, &LWE::RHOL1, r.RHOL1IN, scalar);
  t(25, kFreeWaterIn, r.PLIQWI, &LWE::RHOL2, r.RHOL2IN, scalar);
  t(26, kTwoPhaseIn, r.PFLASH2I, &FL2::H, r.HIN, scalar);
  t(27, kTwoPhaseIn, r.PFLASH2I, &FL2::P, r.PIN, scalar);
  t(28, kTwoPhaseIn, r.PFLASH2I, &FL2::Z, r.ZIN, perComponent);
  t(29, kTwoPhaseIn, r.PFLASH2I, &FL2::T, r.TIN, scalar);
  t(30, kTwoPhaseIn, r.PFLASH2I, &FL2::X, r.XIN, perComponent);
  t(31, kTwoPhaseIn, r.PFLASH2I, &FL2::Y, r.YIN, perComponent);
  t(32, kTwoPhaseIn, r.PFLASH2I, &FL2::VF, r.VFIN, scalar);
  t(33, kTwoPhaseIn, r.PFLASH2I, &FL2::LF, r.LFIN, scalar);
  t(34, kTwoPhaseIn, r.PFLASH2I, &FL2::RHOV, r.RHOVIN, scalar);
  t(35, kTwoPhaseIn, r.PFLASH2I, &FL2::RHOL, r.RHOLIN, scalar);
  t(36, kElectrolyteTwoPhaseIn, r.PEFLASH2I, &EFL::HA, r.HIN, scalar);
  t(37, kElectrolyteTwoPhaseIn, r.PEFLASH2I, &EFL::P, r.PIN, scalar);
  t(38, kElectrolyteTwoPhaseIn, r.PEFLASH2I, &EFL::ZA, r.ZIN, perComponent);
  t(39, kElectrolyteTwoPhaseIn, r.PEFLASH2I, &EFL::T, r.TIN, scalar);
  t(40, kElectrolyteTwoPhaseIn, r.PEFLASH2I, &EFL::X, r.XIN, perComponent);
  t(41, kElectrolyteTwoPhaseIn, r.PEFLASH2I, &EFL::Y, r.YIN, perComponent);
  t(42, kElectrolyteTwoPhaseIn, r.PEFLASH2I, &EFL::VF, r.VFIN, scalar);
  t(43, kElectrolyteTwoPhaseIn, r.PEFLASH2I, &EFL::LF, r.LFIN, scalar);
  t(44, kElectrolyteTwoPhaseIn, r.PEFLASH2I, &EFL::RHOV, r.RHOVIN, scalar);
  t(45, kElectrolyteTwoPhaseIn, r.PEFLASH2I, &EFL::RHOL, r.RHOLIN, scalar);
  t(46, kThreePhaseIn, r.PFLASH3I, &FL3::H, r.HIN, scalar);
  t(47, kThreePhaseIn, r.PFLASH3I, &FL3::P, r.PIN, scalar);
  t(48, kThreePhaseIn, r.PFLASH3I, &FL3::Z, r.ZIN, perComponent);
  t(49, kThreePhaseIn, r.PFLASH3I, &FL3::T, r.TIN, scalar);
  t(50, kThreePhaseIn, r.PFLASH3I, &FL3::X1, r.X1IN, perComponent);
  t(51, kThreePhaseIn, r.PFLASH3I, &FL3::X2, r.X2IN, perComponent);
  t(52, kThreePhaseIn, r.PFLASH3I, &FL3::Y, r.YIN, perComponent);
  t(53, kThreePhaseIn, r.PFLASH3I, &FL3::VF, r.VFIN, scalar);
  t(54, kThreePhaseIn, r.PFLASH3I, &FL3::LF1, r.LF1IN, scalar);
  t(55, kThreePhaseIn, r.PFLASH3I, &FL3::LF2, r.LF2IN, scalar);
  t(56, kThreePhaseIn, r.PFLASH3I, &FL3::RHOV, r.RHOVIN, scalar);
  t(57, kThreePhaseIn, r.PFLASH3I, &FL3::RHOL1, r.RHOL1IN, scalar);
  t(58, kThreePhaseIn, r.PFLASH3I, &FL3::RHOL2, r.RHOL2IN, scalar);
  t(59, kVapourFreeWaterIn, r.PFLASH2WI, &F2W::H, r.HIN, scalar);
  t(60, kVapourFreeWaterIn, r.PFLASH2WI, &F2W::P, r.PIN, scalar);
  t(61, kVapourFreeWaterIn, r.PFLASH2WI, &F2W::Z, r.ZIN, perComponent);
  t(62, kVapourFreeWaterIn, r.PFLASH2WI, &F2W::T, r.TIN, scalar);
  t(63, kVapourFreeWaterIn, r.PFLASH2WI, &F2W::X1, r.X1IN, perComponent);
  t(64, kVapourFreeWaterIn, r.PFLASH2WI, &F2W::X2, r.X2IN, perComponent);
  t(65, kVapourFreeWaterIn, r.PFLASH2WI, &F2W::Y, r.YIN, perComponent);
  t(66, kVapourFreeWaterIn, r.PFLASH2WI, &F2W::VF, r.VFIN, scalar);
  t(67, kVapourFreeWaterIn, r.PFLASH2WI, &F2W::LF1, r.LF1IN, scalar);
  t(68, kVapourFreeWaterIn, r.PFLASH2WI, &F2W::LF2, r.LF2IN, scalar);
  t(69, kVapourFreeWaterIn, r.PFLASH2WI, &F2W::RHOV, r.RHOVIN, scalar);
  t(70, kVapourFreeWaterIn, r.PFLASH2WI, &F2W::RHOL1, r.RHOL1IN, scalar);
  t(71, kVapourFreeWaterIn, r.PFLASH2WI, &F2W::RHOL2, r.RHOL2IN, scalar);
  // --- the contents ---
  t(72, kVapour, r.PVAP, &VAP::T, r.T, scalar);
  t(73, kVapour, r.PVAP, &VAP::P, r.P, scalar);
  t(74, kVapour, r.PVAP, &VAP::Y, r.Z_OUT, perComponent);
  t(75, kVapour, r.PVAP, &VAP::HV, r.HV, scalar);
  t(76, kVapour, r.PVAP, &VAP::RHOV, r.RHOV, scalar);
  t(77, kLiquid, r.PLIQ, &LIQ::T, r.T, scalar);
  t(78, kLiquid, r.PLIQ, &LIQ::P, r.P, scalar);
  t(79, kLiquid, r.PLIQ, &LIQ::X, r.Z_OUT, perComponent);
  t(80, kLiquid, r.PLIQ, &LIQ::HL, r.HL, scalar);
  t(81, kLiquid, r.PLIQ, &LIQ::RHOL, r.RHOL, scalar);
  t(82, kElectrolyteLiquid, r.PELIQ, &EFL::T, r.T, scalar);
  t(83, kElectrolyteLiquid, r.PELIQ, &EFL::P, r.P, scalar);
  t(84, kElectrolyteLiquid, r.PELIQ, &EFL::X, r.Z_OUT, perComponent);
  t(85, kElectrolyteLiquid, r.PELIQ, &EFL::HL, r.HL, scalar);
  t(86, kElectrolyteLiquid, r.PELIQ, &EFL::RHOL, r.RHOL, scalar);
  t(87, kElectrolyteLiquid, r.PELIQ, &EFL::GEN, r.GEN, perComponent);
  t(88, kFreeWater, r.PLIQW, &LWE::T, r.T, scalar);
  t(89, kFreeWater, r.PLIQW, &LWE::P, r.P, scalar);
  t(90, kFreeWater, r.PLIQW, &LWE::Z, r.Z_OUT, perComponent);
  t(91, kFreeWater, r.PLIQW, &LWE::X1, r.X1, perComponent);
  t(92, kFreeWater, r.PLIQW, &LWE::X2, r.X2, perComponent);
  t(93, kFreeWater, r.PLIQW, &LWE::LF1, r.LF1, scalar);
  t(94, kFreeWater, r.PLIQW, &LWE::LF2, r.LF2, scalar);
  t(95, kFreeWater, r.PLIQW, &LWE::HL1, r.HL1, scalar);
  t(96, kFreeWater, r.PLIQW, &LWE::HL2, r.HL2, scalar);
  t(97, kFreeWater, r.PLIQW, &LWE::H, r.H_OUT, scalar);
  t(98, kFreeWater, r.PLIQW, &LWE::RHOL1, r.RHOL1, scalar);
  t(99, kFreeWater, r.PLIQW, &LWE::RHOL2, r.RHOL2, scalar);
  t(100, kFreeWater, r.PLIQW, &LWE::MWL1, r.MWL1, scalar);
  t(101, kFreeWater, r.PLIQW, &LWE::MWL2, r.MWL2, scalar);
  t(102, kTwoPhase, r.PFLASH2, &FL2::T, r.T, scalar);
  t(103, kTwoPhase, r.PFLASH2, &FL2::P, r.P, scalar);
  t(104, kTwoPhase, r.PFLASH2, &FL2::Z, r.Z_OUT, perComponent);
  t(105, kTwoPhase, r.PFLASH2, &FL2::X, r.X, perComponent);
  t(106, kTwoPhase, r.PFLASH2, &FL2::Y, r.Y, perComponent);
  t(107, kTwoPhase, r.PFLASH2, &FL2::VF, r.VF, scalar);
  t(108, kTwoPhase, r.PFLASH2, &FL2::LF, r.LF, scalar);
  t(109, kTwoPhase, r.PFLASH2, &FL2::HL, r.HL, scalar);
  t(110, kTwoPhase, r.PFLASH2, &FL2::HV, r.HV, scalar);
  t(111, kTwoPhase, r.PFLASH2, &FL2::H, r.H_OUT, scalar);
  t(112, kTwoPhase, r.PFLASH2, &FL2::RHOV, r.RHOV, scalar);
  t(113, kTwoPhase, r.PFLASH2, &FL2::RHOL, r.RHOL, scalar);
  t(114, kTwoPhase, r.PFLASH2, &FL2::MWL, r.MWL, scalar);
  t(115, kElectrolyteTwoPhase, r.PEFLASH2, &EFL::T, r.T, scalar);
  t(116, kElectrolyteTwoPhase, r.PEFLASH2, &EFL::P, r.P, scalar);
  t(117, kElectrolyteTwoPhase, r.PEFLASH2, &EFL::Z, r.Z_OUT, perComponent);
  t(118, kElectrolyteTwoPhase, r.PEFLASH2, &EFL::X, r.X, perComponent);
  t(119, kElectrolyteTwoPhase, r.PEFLASH2, &EFL::Y, r.Y, perComponent);
  t(120, kElectrolyteTwoPhase, r.PEFLASH2, &EFL::VF, r.VF, scalar);
  t(121, kElectrolyteTwoPhase, r.PEFLASH2, &EFL::LF, r.LF, scalar);
  t(122, kElectrolyteTwoPhase, r.PEFLASH2, &EFL::HL, r.HL, scalar);
  t(123, kElectrolyteTwoPhase, r.PEFLASH2, &EFL::HV, r.HV, scalar);
  t(124, kElectrolyteTwoPhase, r.PEFLASH2, &EFL::H, r.H_OUT, scalar);
  t(125, kElectrolyteTwoPhase, r.PEFLASH2, &EFL::RHOV, r.RHOV, scalar);
  t(126, kElectrolyteTwoPhase, r.PEFLASH2, &EFL::RHOL, r.RHOL, scalar);
  t(127, kElectrolyteTwoPhase, r.PEFLASH2, &EFL::MWL, r.MWL, scalar);
  t(128, kElectrolyteTwoPhase, r.PEFLASH2, &EFL::GEN, r.GEN, perComponent);
  t(129, kThreePhase, r.PFLASH3, &FL3::T, r.T, scalar);
  t(130, kThreePhase, r.PFLASH3, &FL3::P, r.P, scalar);
  t(131, kThreePhase, r.PFLASH3, &FL3::Z, r.Z_OUT, perComponent);
  t(132, kThreePhase, r.PFLASH3, &FL3::X1, r.X1, perComponent);
  t(133, kThreePhase, r.PFLASH3, &FL3::X2, r.X2, perComponent);
  t(134, kThreePhase, r.PFLASH3, &FL3::Y, r.Y, perComponent);
  t(135, kThreePhase, r.PFLASH3, &FL3::VF, r.VF, scalar);
  t(136, kThreePhase, r.PFLASH3, &FL3::LF1, r.LF1, scalar);
  t(137, kThreePhase, r.PFLASH3, &FL3::LF2, r.LF2, scalar);
  t(138, kThreePhase, r.PFLASH3, &FL3::HL1, r.HL1, scalar);
  t(139, kThreePhase, r.PFLASH3, &FL3::HL2, r.HL2, scalar);
  t(140, kThreePhase, r.PFLASH3, &FL3::HV, r.HV, scalar);
  t(141, kThreePhase, r.PFLASH3, &FL3::H, r.H_OUT, scalar);
  t(142, kThreePhase, r.PFLASH3, &FL3::RHOV, r.RHOV, scalar);
  t(143, kThreePhase, r.PFLASH3, &FL3::RHOL1, r.RHOL1, scalar);
  t(144, kThreePhase, r.PFLASH3, &FL3::RHOL2, r.RHOL2, scalar);
  t(145, kThreePhase, r.PFLASH3, &FL3::MWL1, r.MWL1, scalar);
  t(146, kThreePhase, r.PFLASH3, &FL3::MWL2, r.MWL2, scalar);
  t(147, kVapourFreeWater, r.PFLASH2W, &F2W::T, r.T, scalar);
  t(148, kVapourFreeWater, r.PFLASH2W, &F2W::P, r.P, scalar);
  t(149, kVapourFreeWater, r.PFLASH2W, &F2W::Z, r.Z_OUT, perComponent);
  t(150, kVapourFreeWater, r.PFLASH2W, &F2W::X1, r.X1, perComponent);
  t(151, kVapourFreeWater, r.PFLASH2W, &F2W::X2, r.X2, perComponent);
  t(152, kVapourFreeWater, r.PFLASH2W, &F2W::Y, r.Y, perComponent);
  t(153, kVapourFreeWater, r.PFLASH2W, &F2W::VF, r.VF, scalar);
  t(154, kVapourFreeWater, r.PFLASH2W, &F2W::LF1, r.LF1, scalar);
  t(155, kVapourFreeWater, r.PFLASH2W, &F2W::LF2, r.LF2, scalar);
  t(156, kVapourFreeWater, r.PFLASH2W, &F2W::HL1, r.HL1, scalar);
  t(157, kVapourFreeWater, r.PFLASH2W, &F2W::HL2, r.HL2, scalar);
  t(158, kVapourFreeWater, r.PFLASH2W, &F2W::HV, r.HV, scalar);
  t(159, kVapourFreeWater, r.PFLASH2W, &F2W::H, r.H_OUT, scalar);
  t(160, kVapourFreeWater, r.PFLASH2W, &F2W::RHOV, r.RHOV, scalar);
  t(161, kVapourFreeWater, r.PFLASH2W, &F2W::RHOL1, r.RHOL1, scalar);
  t(162, kVapourFreeWater, r.PFLASH2W, &F2W::RHOL2, r.RHOL2, scalar);
  t(163, kVapourFreeWater, r.PFLASH2W, &F2W::MWL1, r.MWL1, scalar);
  t(164, kVapourFreeWater, r.PFLASH2W, &F2W::MWL2, r.MWL2, scalar);
}

}  // namespace vandor::reactor_vessel
