// The ties of a two-point pipe's ends to their property sub-models, shared
// by the twins: each end's sub-model works at that end's state and hands
// its phase properties back; compositions run over the components the
// sub-model and the pipe share.  `links` is the holder's SubModelLinks over
// its own selection, `which` the selection that makes the pair exist, and
// `first` the number of the first statement (each statement in the block
// of its number).
#pragma once
#include <type_traits>

#include "models/common/common_components.h"
#include "platform/base/ferrant.h"
#include "platform/base/free_water_models.h"
#include "platform/base/property_models.h"
#include "platform/base/three_phase_models.h"

namespace vandor::pipes::two_point {

// A vapour inlet: state, density and the inlet's molar weight.
template <class Links, class Array, class Which, class Pipe>
void VapourInlet(Links& links, int first, Array& in, Which which, Pipe& p) {
  using F = ZQ_PROPS_VAPOR;
  // A vapour alone has one phase, so its composition Y is the pipe's mixture composition Z_IN. The
  // five ties take the numbers first to first + 4, the composition one number however many
  // components it runs over: with first = 10 they are 10 to 14, and the next block can begin at
  // 15.
  links.tie(first, in, which, &F::T, p.T_IN);
  links.tie(first + 1, in, which, &F::P, p.P_IN);
  links.tieEach(first + 2, in, which, &F::Y, p.Z_IN, p.ComponentList);
  links.tie(first + 3, in, which, &F::RHOV, p.RHOV_IN);
  // The inlet's molar weight goes to the plain MWV; the outlet block ties no molar weight.
  links.tie(first + 4, in, which, &F::MWV, p.MWV);
}

// A vapour outlet: state, enthalpy and density.
template <class Links, class Array, class Which, class Pipe>
void VapourOutlet(Links& links, int first, Array& out, Which which, Pipe& p) {
  using F = ZQ_PROPS_VAPOR;
  links.tie(first, out, which, &F::T, p.T_OUT);
  links.tie(first + 1, out, which, &F::P, p.P_OUT);
  links.tieEach(first + 2, out, which, &F::Y, p.Z_OUT, p.ComponentList);
  // With vapour alone the phase enthalpy HV is the whole stream's, so it is tied to H_OUT and not
  // to HV_OUT. The inlet block has no enthalpy tie, as H_IN is given or comes from the port.
  links.tie(first + 3, out, which, &F::HV, p.H_OUT);
  links.tie(first + 4, out, which, &F::RHOV, p.RHOV_OUT);
}

// A liquid inlet and outlet, alike.
template <class Links, class Array, class Which, class Pipe>
void LiquidInlet(Links& links, int first, Array& in, Which which, Pipe& p) {
  using F = ZQ_PROPS_LIQUID;
  // The same five places as the vapour inlet, with X, RHOL and MWL where that has Y, RHOV and MWV.
  links.tie(first, in, which, &F::T, p.T_IN);
  links.tie(first + 1, in, which, &F::P, p.P_IN);
  links.tieEach(first + 2, in, which, &F::X, p.Z_IN, p.ComponentList);
  links.tie(first + 3, in, which, &F::RHOL, p.RHOL_IN);
  links.tie(first + 4, in, which, &F::MWL, p.MWL);
}
// Takes five numbers like the inlet, but the fourth is the enthalpy and the fifth the density,
// where the inlet has the density and then the molar weight. An offset therefore does not mean the
// same property at both ends.
template <class Links, class Array, class Which, class Pipe>
void LiquidOutlet(Links& links, int first, Array& out, Which which, Pipe& p) {
  using F = ZQ_PROPS_LIQUID;
  links.tie(first, out, which, &F::T, p.T_OUT);
  links.tie(first + 1, out, which, &F::P, p.P_OUT);
  links.tieEach(first + 2, out, which, &F::X, p.Z_OUT, p.ComponentList);
  // One liquid phase makes HL the whole stream's enthalpy, hence H_OUT; HL_OUT is tied by the
  // two-phase outlet.
  links.tie(first + 3, out, which, &F::HL, p.H_OUT);
  links.tie(first + 4, out, which, &F::RHOL, p.RHOL_OUT);
}

// Liquid ends with free water, inlet then outlet (27 statements).
template <class Links, class Array, class Which, class Pipe>
void FreeWaterLiquidEnds(Links& links, int first, Array& in, Array& out, Which which, Pipe& p) {
  using F = ZQ_PROPS_LWE;
  // The inlet takes n to n + 12 and the outlet n + 13 to n + 26, without gaps. With first = 100
  // the inlet runs from 100 to 112, the outlet from 113 to 126, and a block that follows starts at
  // 127. A tie added in the middle shifts the numbers after it, the following block's included.
  const int n = first;
  links.tie(n, in, which, &F::T, p.T_IN);
  links.tie(n + 1, in, which, &F::P, p.P_IN);
  links.tieEach(n + 2, in, which, &F::Z, p.Z_IN, p.ComponentList);
  links.tieEach(n + 3, in, which, &F::X1, p.X1_IN, p.ComponentList);
  links.tieEach(n + 4, in, which, &F::X2, p.X2_IN, p.ComponentList);
  links.tie(n + 5, in, which, &F::LF1, p.LF1_IN);
  links.tie(n + 6, in, which, &F::LF2, p.LF2_IN);
  links.tie(n + 7, in, which, &F::HL1, p.HL1_IN);
  links.tie(n + 8, in, which, &F::HL2, p.HL2_IN);
  links.tie(n + 9, in, which, &F::RHOL1, p.RHOL1_IN);
  links.tie(n + 10, in, which, &F::RHOL2, p.RHOL2_IN);
  // The inlet's molar weights go to names without an end suffix, the outlet's further down to the
  // _OUT names.
  links.tie(n + 11, in, which, &F::MWL1, p.MWL1);
  links.tie(n + 12, in, which, &F::MWL2, p.MWL2);
  links.tie(n + 13, out, which, &F::T, p.T_OUT);
  links.tie(n + 14, out, which, &F::P, p.P_OUT);
  links.tieEach(n + 15, out, which, &F::Z, p.Z_OUT, p.ComponentList);
  links.tieEach(n + 16, out, which, &F::X1, p.X1_OUT, p.ComponentList);
  links.tieEach(n + 17, out, which, &F::X2, p.X2_OUT, p.ComponentList);
  links.tie(n + 18, out, which, &F::LF1, p.LF1_OUT);
  links.tie(n + 19, out, which, &F::LF2, p.LF2_OUT);
  // The outlet ties one quantity more than the inlet, the mixture enthalpy H. From here on an
  // outlet number is its inlet counterpart plus 14 instead of 13: HL1 is n + 7 at the inlet and n
  // + 21 at the outlet.
  links.tie(n + 20, out, which, &F::H, p.H_OUT);
  links.tie(n + 21, out, which, &F::HL1, p.HL1_OUT);
  links.tie(n + 22, out, which, &F::HL2, p.HL2_OUT);
  links.tie(n + 23, out, which, &F::RHOL1, p.RHOL1_OUT);
  links.tie(n + 24, out, which, &F::RHOL2, p.RHOL2_OUT);
  links.tie(n + 25, out, which, &F::MWL1, p.MWL1_OUT);
  links.tie(n + 26, out, which, &F::MWL2, p.MWL2_OUT);
}

// A two-phase inlet (13 statements) of flash kind F, over its mixture
// composition `z` (the electrolyte flash's input pair).
template <class F, class Links, class Array, class Which, class Pipe, class Z>
void TwoPhaseInlet(Links& links, int first, Array& in, Which which, Pipe& p, Z z) {
  // F appears in no parameter, so the caller has to name it; the other template arguments are
  // deduced from the call.
  const int n = first;
  links.tie(n, in, which, &F::T, p.T_IN);
  links.tie(n + 1, in, which, &F::P, p.P_IN);
  // The mixture composition comes in as z because a flash kind may hold it in something other than
  // one member Z; X and Y below are read from F directly.
  links.tieEach(n + 2, in, which, z, p.Z_IN, p.ComponentList);
  links.tieEach(n + 3, in, which, &F::X, p.X_IN, p.ComponentList);
  links.tieEach(n + 4, in, which, &F::Y, p.Y_IN, p.ComponentList);
  links.tie(n + 5, in, which, &F::LF, p.LF_IN);
  links.tie(n + 6, in, which, &F::VF, p.VF_IN);
  links.tie(n + 7, in, which, &F::HL, p.HL_IN);
  links.tie(n + 8, in, which, &F::HV, p.HV_IN);
  links.tie(n + 9, in, which, &F::RHOL, p.RHOL_IN);
  links.tie(n + 10, in, which, &F::RHOV, p.RHOV_IN);
  links.tie(n + 11, in, which, &F::MWL, p.MWL);
  links.tie(n + 12, in, which, &F::MWV, p.MWV);
}

// A two-phase outlet (14 statements) of flash kind F.
template <class F, class Links, class Array, class Which, class Pipe>
void TwoPhaseOutlet(Links& links, int first, Array& out, Which which, Pipe& p) {
  const int n = first;
  links.tie(n, out, which, &F::T, p.T_OUT);
  links.tie(n + 1, out, which, &F::P, p.P_OUT);
  // Unlike the inlet, the outlet takes F's own Z, so a flash kind used here needs that member even
  // where its inlet is given another z.
  links.tieEach(n + 2, out, which, &F::Z, p.Z_OUT, p.ComponentList);
  links.tieEach(n + 3, out, which, &F::X, p.X_OUT, p.ComponentList);
  links.tieEach(n + 4, out, which, &F::Y, p.Y_OUT, p.ComponentList);
  links.tie(n + 5, out, which, &F::LF, p.LF_OUT);
  links.tie(n + 6, out, which, &F::VF, p.VF_OUT);
  // Where the flash takes its state from an enthalpy, this tie joins it to the H_OUT of the energy
  // balance. It stands before HL, so from there on the outlet's offsets are one above the inlet's:
  // HL is n + 7 there and n + 8 here.
  links.tie(n + 7, out, which, &F::H, p.H_OUT);
  links.tie(n + 8, out, which, &F::HL, p.HL_OUT);
  links.tie(n + 9, out, which, &F::HV, p.HV_OUT);
  links.tie(n + 10, out, which, &F::RHOL, p.RHOL_OUT);
  links.tie(n + 11, out, which, &F::RHOV, p.RHOV_OUT);
  links.tie(n + 12, out, which, &F::MWL, p.MWL_OUT);
  links.tie(n + 13, out, which, &F::MWV, p.MWV_OUT);
}

// Two-phase ends with free water and three-phase ends: the same 37 ties,
// one flash kind F each.
template <class F, class Links, class Array, class Which, class Pipe>
void TwoLiquidEnds(Links& links, int first, Array& in, Array& out, Which cases, Pipe& p) {
  // The inlet has 18 ties, first to first + 17, and the outlet 19, first + 18 to first + 36. With
  // first = 50 the outlet begins at 68 and the last tie is 86. Both ends hang on the one selection
  // `cases`.
  links.tie(first + 0, in, cases, &F::T, p.T_IN);
  links.tie(first + 1, in, cases, &F::P, p.P_IN);
  links.tieEach(first + 2, in, cases, &F::Z, p.Z_IN, p.ComponentList);
  links.tieEach(first + 3, in, cases, &F::X1, p.X1_IN, p.ComponentList);
  links.tieEach(first + 4, in, cases, &F::X2, p.X2_IN, p.ComponentList);
  links.tieEach(first + 5, in, cases, &F::Y, p.Y_IN, p.ComponentList);
  links.tie(first + 6, in, cases, &F::LF1, p.LF1_IN);
  links.tie(first + 7, in, cases, &F::LF2, p.LF2_IN);
  links.tie(first + 8, in, cases, &F::VF, p.VF_IN);
  links.tie(first + 9, in, cases, &F::HL1, p.HL1_IN);
  links.tie(first + 10, in, cases, &F::HL2, p.HL2_IN);
  links.tie(first + 11, in, cases, &F::HV, p.HV_IN);
  links.tie(first + 12, in, cases, &F::RHOL1, p.RHOL1_IN);
  links.tie(first + 13, in, cases, &F::RHOL2, p.RHOL2_IN);
  links.tie(first + 14, in, cases, &F::RHOV, p.RHOV_IN);
  // The vapour's molar weight comes before the liquids' here, the reverse of the two-phase blocks;
  // the outlet keeps this order at first + 34 to first + 36.
  links.tie(first + 15, in, cases, &F::MWV, p.MWV);
  links.tie(first + 16, in, cases, &F::MWL1, p.MWL1);
  links.tie(first + 17, in, cases, &F::MWL2, p.MWL2);
  links.tie(first + 18, out, cases, &F::T, p.T_OUT);
  links.tie(first + 19, out, cases, &F::P, p.P_OUT);
  links.tieEach(first + 20, out, cases, &F::Z, p.Z_OUT, p.ComponentList);
  links.tieEach(first + 21, out, cases, &F::X1, p.X1_OUT, p.ComponentList);
  links.tieEach(first + 22, out, cases, &F::X2, p.X2_OUT, p.ComponentList);
  links.tieEach(first + 23, out, cases, &F::Y, p.Y_OUT, p.ComponentList);
  links.tie(first + 24, out, cases, &F::LF1, p.LF1_OUT);
  links.tie(first + 25, out, cases, &F::LF2, p.LF2_OUT);
  links.tie(first + 26, out, cases, &F::VF, p.VF_OUT);
  // The mixture enthalpy is tied at the outlet alone. Up to VF an outlet number is the inlet's
  // plus 18, after this line plus 19: HV is first + 11 at the inlet and first + 30 here.
  links.tie(first + 27, out, cases, &F::H, p.H_OUT);
  links.tie(first + 28, out, cases, &F::HL1, p.HL1_OUT);
  links.tie(first + 29, out, cases, &F::HL2, p.HL2_OUT);
  links.tie(first + 30, out, cases, &F::HV, p.HV_OUT);
  links.tie(first + 31, out, cases, &F::RHOL1, p.RHOL1_OUT);
  links.tie(first + 32, out, cases, &F::RHOL2, p.RHOL2_OUT);
  links.tie(first + 33, out, cases, &F::RHOV, p.RHOV_OUT);
  links.tie(first + 34, out, cases, &F::MWV, p.MWV_OUT);
  links.tie(first + 35, out, cases, &F::MWL1, p.MWL1_OUT);
  links.tie(first + 36, out, cases, &F::MWL2, p.MWL2_OUT);
}

}  // namespace vandor::pipes::two_point
