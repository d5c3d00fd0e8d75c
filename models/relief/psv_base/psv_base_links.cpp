// Relief valve block, blocks 1 to 192: the property models tied to the
// block's three states and to the purge, one tie per row ("sub-model
// member = block variable", the holders' statement of
// models/common/common_components.h).  A row names its block (= statement),
// the array, the condition the assignments size the array by (the element
// 1 loop runs while it holds), the element's member and the block's
// variable; a component row runs over the element's list met with the
// block's.
#include <type_traits>

#include "models/relief/psv_base/psv_base_family.h"

// Called first by equationsBody, this fills blocks 1 to 192. Each tie carries its own condition,
// so the choice of phases, components and inlet pressure switches whole groups of rows. The shared
// row shapes number their rows upward from n: twoPhaseInlet has nine, so the call at 18 fills 18
// to 26 and the next starts at 27. A row added to a shape would run into the numbers that follow
// it.
template <class M>
void ZQ_PSV_BASE::propertyLinks(M& m, const Structure& s) {
  using Vap = ZQ_PROPS_VAP_ENTR;
  using Liq = ZQ_PROPS_LIQ_ENTR;
  using F2 = ZQ_PROPS_FLASH2_ENTR;
  using F3 = ZQ_PROPS_FLASH3_ENTR;
  vandor::column::SubModelLinks t{m, true};
  auto& list = ComponentList;

  // Row shapes several flash kinds share; `kind` names the kind (a
  // std::type_identity), the electrolyte flash reading its input pair
  // through `z` and `h`.
  auto twoPhaseInlet = [&](auto kind, int n, auto& array, bool on, auto z, auto h) {
    using K = typename decltype(kind)::type;
    t.tie(n, array, on, &K::T, T);
    t.tie(n + 1, array, on, &K::P, P);
    t.tieEach(n + 2, array, on, z, Z, list);
    t.tie(n + 3, array, on, h, H);
    t.tie(n + 4, array, on, &K::VF, VFS);
    t.tie(n + 5, array, on, &K::LF, LFS);
    // No mixture density is tied here. Without the Simpson stagnation model, block 204 forms RHOS
    // from these phase values: VFS = LFS = 0.5, RHOVS = 1 and RHOLS = 10 give RHOS = 1 / (0.5 +
    // 0.05), about 1.82.
    t.tie(n + 6, array, on, &K::RHOV, RHOVS);
    t.tie(n + 7, array, on, &K::RHOL, RHOLS);
    // The static and the stagnation flash are tied to the same S_IN, while T, P and H have
    // separate variables for the two states. The step between them is therefore isentropic.
    t.tie(n + 8, array, on, &K::S, S_IN);
  };
  auto singlePhaseStagnation = [&](auto kind, int n, auto& array, bool on) {
    using K = typename decltype(kind)::type;
    t.tie(n, array, on, &K::T, T0);
    t.tie(n + 1, array, on, &K::P, P0);
    t.tieEach(n + 2, array, on, &K::Z, Z, list);
    t.tie(n + 3, array, on, &K::H, H0);
    t.tie(n + 4, array, on, &K::RHO, RHO);
    t.tie(n + 5, array, on, &K::MW, MW);
    t.tie(n + 6, array, on, &K::S, S_IN);
  };
  // The feed pair is passed in because the two flashes differ: the ordinary one takes Z from the
  // block's Z, the electrolyte one takes ZA from the feed port over the port's own list. The phase
  // rows X and Y stay on the block's list for both. Unlike the single-phase shape, this one has no
  // row for RHO or MW.
  auto twoPhaseStagnation = [&](auto kind, int n, auto& array, bool on, auto z, auto& zOf,
                                auto& zList, auto h) {
    using K = typename decltype(kind)::type;
    t.tie(n, array, on, &K::T, T0);
    t.tie(n + 1, array, on, &K::P, P0);
    t.tieEach(n + 2, array, on, z, zOf, zList);
    t.tieEach(n + 3, array, on, &K::X, X, list);
    t.tieEach(n + 4, array, on, &K::Y, Y, list);
    t.tie(n + 5, array, on, &K::VF, VF);
    t.tie(n + 6, array, on, &K::LF, LF);
    t.tie(n + 7, array, on, h, H0);
    t.tie(n + 8, array, on, &K::RHOV, RHOV);
    t.tie(n + 9, array, on, &K::RHOL, RHOL);
    t.tie(n + 10, array, on, &K::MWV, MWV);
    t.tie(n + 11, array, on, &K::MWL, MWL);
    t.tie(n + 12, array, on, &K::HV, HV);
    t.tie(n + 13, array, on, &K::HL, HL);
    t.tie(n + 14, array, on, &K::S, S_IN);
    // The phase entropies are tied apart from the total because the frozen-flow method starts from
    // them, as SL0 and SV0.
    t.tie(n + 15, array, on, &K::SL, SL_IN);
    t.tie(n + 16, array, on, &K::SV, SV_IN);
    // The Simpson, Diener, Schmidt-Westphal and Leung-Grolmes links in block 207 read these
    // factors, as does the Simpson stagnation model in block 204.
    t.tie(n + 17, array, on, &K::VFACTOR, VFACTOR);
    t.tie(n + 18, array, on, &K::LFACTOR, LFACTOR);
  };
  auto singlePhaseOutlet = [&](auto kind, int n, auto& array, bool on) {
    using K = typename decltype(kind)::type;
    t.tie(n, array, on, &K::T, T_OUT);
    t.tie(n + 1, array, on, &K::P, P_OUT);
    t.tieEach(n + 2, array, on, &K::Z, Z_OUT, list);
    t.tie(n + 3, array, on, &K::S, S_OUT);
    t.tie(n + 4, array, on, &K::H, H_OUT);
    t.tie(n + 5, array, on, &K::RHO, RHO_O);
  };
  // Both flashes are read through Z and H at the outlet, so no input pair is passed as in the
  // inlet and stagnation shapes.
  auto twoPhaseOutlet = [&](auto kind, int n, auto& array, bool on) {
    using K = typename decltype(kind)::type;
    t.tie(n, array, on, &K::T, T_OUT);
    t.tie(n + 1, array, on, &K::P, P_OUT);
    t.tieEach(n + 2, array, on, &K::Z, Z_OUT, list);
    t.tie(n + 3, array, on, &K::S, S_OUT);
    t.tie(n + 4, array, on, &K::H, H_OUT);
    t.tie(n + 5, array, on, &K::VF, VFO);
    t.tie(n + 6, array, on, &K::LF, LFO);
    t.tie(n + 7, array, on, &K::RHOV, RHOVO);
    t.tie(n + 8, array, on, &K::RHOL, RHOLO);
    t.tie(n + 9, array, on, &K::MWV, MWVO);
    t.tie(n + 10, array, on, &K::MWL, MWLO);
  };
  // These empty tags carry only a type. The lambdas take them by value, which drops the const, so
  // decltype(kind)::type names the model: f2 gives K = ZQ_PROPS_FLASH2_ENTR.
  constexpr std::type_identity<Vap> vap;
  constexpr std::type_identity<Liq> liquid;
  constexpr std::type_identity<F2> f2;

  // --- static inlet state (INLETSTAGPRESSURE "No") ---
  const bool vapIn = s.vapour && s.staticInlet;
  // The vapour inlet needs no static density: the vapour branch of block 204 finds P0 from K, the
  // flux and the stagnation density RHO.
  t.tie(1, PVAPIN, vapIn, &Vap::T, T);
  t.tie(2, PVAPIN, vapIn, &Vap::P, P);
  t.tieEach(3, PVAPIN, vapIn, &Vap::Z, Z, list);
  t.tie(4, PVAPIN, vapIn, &Vap::H, H);
  t.tie(5, PVAPIN, vapIn, &Vap::S, S_IN);
  // polymerLinks ties the moments of PLIQIN(1) under this same condition, and those of
  // PFLASH2IN(1) and PFLASH3IN(1) under theirs. A change to one of them has to be made there too,
  // or moments would be tied to an element that has no property rows.
  const bool liqIn = s.liquid && s.staticInlet && s.apparent;
  t.tie(6, PLIQIN, liqIn, &Liq::T, T);
  t.tie(7, PLIQIN, liqIn, &Liq::P, P);
  t.tieEach(8, PLIQIN, liqIn, &Liq::Z, Z, list);
  t.tie(9, PLIQIN, liqIn, &Liq::H, H);
  // Block 204 averages RHOS with the stagnation density RHO for the kinetic pressure. Both are
  // molar, so MW turns the mean into a mass density: MW = 18 and both at 55 give 0.5 * 18 * 110 =
  // 990.
  t.tie(10, PLIQIN, liqIn, &Liq::RHO, RHOS);
  t.tie(11, PLIQIN, liqIn, &Liq::S, S_IN);
  // The electrolyte flash takes the inlet as its input pair (ZA, HA).
  using E = ZQ_PROPS_EFLASH;
  constexpr std::type_identity<E> electrolyte;
  const bool eliqIn = s.liquid && s.staticInlet && s.trueComps;
  t.tie(12, PELIQIN, eliqIn, &E::T, T);
  t.tie(13, PELIQIN, eliqIn, &E::P, P);
  t.tieEach(14, PELIQIN, eliqIn, &E::ZA, Z, list);
  t.tie(15, PELIQIN, eliqIn, &E::HA, H);
  t.tie(16, PELIQIN, eliqIn, &E::RHOL, RHOS);
  t.tie(17, PELIQIN, eliqIn, &E::S, S_IN);
  const bool flash2In = s.vapourLiquid && s.staticInlet && s.apparent;
  twoPhaseInlet(f2, 18, PFLASH2IN, flash2In, &F2::Z, &F2::H);
  const bool eflash2In = s.vapourLiquid && s.staticInlet && s.trueComps;
  twoPhaseInlet(electrolyte, 27, PEFLASH2IN, eflash2In, &E::ZA, &E::HA);
  // Three phases have one flash model here, so neither apparent nor trueComps enters the
  // condition, unlike the pairs above.
  const bool flash3In = s.threePhase && s.staticInlet;
  t.tie(36, PFLASH3IN, flash3In, &F3::T, T);
  t.tie(37, PFLASH3IN, flash3In, &F3::P, P);
  t.tieEach(38, PFLASH3IN, flash3In, &F3::Z, Z, list);
  t.tie(39, PFLASH3IN, flash3In, &F3::H, H);
  t.tie(40, PFLASH3IN, flash3In, &F3::VF, VFS);
  // Each liquid keeps its own fraction and density, since block 204 adds LF1S / RHOL1S and LF2S /
  // RHOL2S to the vapour's term when it forms RHOS.
  t.tie(41, PFLASH3IN, flash3In, &F3::LF1, LF1S);
  t.tie(42, PFLASH3IN, flash3In, &F3::LF2, LF2S);
  t.tie(43, PFLASH3IN, flash3In, &F3::RHOV, RHOVS);
  t.tie(44, PFLASH3IN, flash3In, &F3::RHOL1, RHOL1S);
  t.tie(45, PFLASH3IN, flash3In, &F3::RHOL2, RHOL2S);
  t.tie(46, PFLASH3IN, flash3In, &F3::S, S_IN);

  // --- stagnation state ---
  singlePhaseStagnation(vap, 47, PVAP, s.vapour);
  const bool liq = s.liquid && s.apparent;
  singlePhaseStagnation(liquid, 54, PLIQ, liq);
  // Its input pair at the stagnation state is the feed's composition.
  const bool eliq = s.liquid && s.trueComps;
  auto& feed = IN_F.Z;
  auto& feedList = IN_F.ComponentList;
  t.tie(61, PELIQ, eliq, &E::T, T0);
  t.tie(62, PELIQ, eliq, &E::P, P0);
  t.tieEach(63, PELIQ, eliq, &E::ZA, feed, feedList);
  t.tie(64, PELIQ, eliq, &E::HA, H0);
  // With a single liquid phase the flash's liquid members stand for the whole stream, so RHOL, MWL
  // and SL supply RHO, MW and S_IN.
  t.tie(65, PELIQ, eliq, &E::RHOL, RHO);
  t.tie(66, PELIQ, eliq, &E::MWL, MW);
  t.tie(67, PELIQ, eliq, &E::SL, S_IN);
  const bool flash2 = s.vapourLiquid && s.apparent;
  twoPhaseStagnation(f2, 68, PFLASH2, flash2, &F2::Z, Z, list, &F2::H);
  const bool eflash2 = s.vapourLiquid && s.trueComps;
  twoPhaseStagnation(electrolyte, 87, PEFLASH2, eflash2, &E::ZA, feed, feedList, &E::HA);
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
  singlePhaseOutlet(vap, 132, PVAPO, s.vapour);
  // The outlet reuses the stagnation conditions without staticInlet: its models are tied whether
  // or not the inlet pressure is the stagnation pressure.
  singlePhaseOutlet(liquid, 138, PLIQO, liq);
  // The outlet's electrolyte flash gives its mixture pair and generation.
  t.tie(144, PELIQO, eliq, &E::T, T_OUT);
  t.tie(145, PELIQO, eliq, &E::P, P_OUT);
  // The outlet composition is the flash's liquid X, not its input ZA, so it includes what the
  // reactions in GEN have changed.
  t.tieEach(146, PELIQO, eliq, &E::X, Z_OUT, list);
  t.tie(147, PELIQO, eliq, &E::SL, S_OUT);
  t.tie(148, PELIQO, eliq, &E::HL, H_OUT);
  t.tie(149, PELIQO, eliq, &E::RHOL, RHO_O);
  t.tieEach(150, PELIQO, eliq, &E::GEN, GEN, list);
  twoPhaseOutlet(f2, 151, PFLASH2O, flash2);
  twoPhaseOutlet(electrolyte, 162, PEFLASH2O, eflash2);
  t.tieEach(173, PEFLASH2O, eflash2, &E::GEN, GEN, list);
  t.tie(174, PFLASH3O, flash3, &F3::T, T_OUT);
  t.tie(175, PFLASH3O, flash3, &F3::P, P_OUT);
  t.tieEach(176, PFLASH3O, flash3, &F3::Z, Z_OUT, list);
  t.tie(177, PFLASH3O, flash3, &F3::S, S_OUT);
  t.tie(178, PFLASH3O, flash3, &F3::H, H_OUT);
  t.tie(179, PFLASH3O, flash3, &F3::VF, VFO);
  // The flash gives the two liquids separately. Under the Diener method block 207 adds them, so
  // LF1O = 0.2 and LF2O = 0.3 make LFO = 0.5, and it mixes MWL1O and MWL2O into MWLO.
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
// The template's body is in this unit, so equationsBody in another unit links only against this
// explicit instantiation for vandor::eq::Walk.
VR_PSV_BASE_FAMILY(propertyLinks)
