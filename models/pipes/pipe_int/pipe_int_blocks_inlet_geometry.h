// The distributed pipe block's blocks 1 to 50: the inlet sub-model's ties
// and the geometry.
// One run of equationsBody (pipe_int_equations.h).
#pragma once
#include <string>

#include "boundary/dsl.h"
#include "boundary/setup_choice.h"
#include "models/common/common_components.h"
#include "models/common/component_vector.h"
#include "models/common/given_relations.h"
#include "models/pipes/pipe_int/pipe_int.h"
#include "platform/base/property_procedures.h"
#include "procedures/flow.h"
#include "procedures/utilities.h"

// Joins the inlet's property sub-model to the variables of point 0 and sets the pipe's size and
// grid. Each phase choice has its own sub-model and its own run of statement numbers within 1 to
// 44. A tie only equates two variables, so conditions and resulting properties are linked in the
// same way. The element volume DV set here is what the holdup relations of block 59 measure each
// element's fill against, and block 71 ties the later points to their own sub-models.
template <class M>
void ZQ_PIPE_INT::inletSubModelAndGeometryBlocks(M& m, const Layout& l) {
  using namespace vandor::dsl;
  const Phases phases = l.phases;
  vandor::column::SubModelLinks links(m, phases);

  // The inlet sub-model's ties to point 0, IN_F and the inlet compositions.
  using Vap = ZQ_PROPS_VAPOR;
  const Phases vo = Phases::Vapour;
  links.tie(1, PVAPI, vo, &Vap::T, T_(0));
  links.tie(2, PVAPI, vo, &Vap::P, IN_F.P);
  links.tieEach(3, PVAPI, vo, &Vap::Y, IN_F.Z, IN_F.ComponentList);
  links.tie(4, PVAPI, vo, &Vap::HV, H_(0));
  links.tie(5, PVAPI, vo, &Vap::RHOV, RHOV_(0));
  links.tie(6, PVAPI, vo, &Vap::MWV, MWV_(0));
  using Liq = ZQ_PROPS_LIQUID;
  const Phases lo = Phases::Liquid;
  // For a liquid, block 53 equates P_(0) and T_(0) with the feed's, so the feed's values are also
  // point 0's. It takes H_(0) from IN_F.H too, and no enthalpy is tied here.
  links.tie(7, PLIQI, lo, &Liq::T, IN_F.T);
  links.tie(8, PLIQI, lo, &Liq::P, IN_F.P);
  links.tieEach(9, PLIQI, lo, &Liq::X, IN_F.Z, IN_F.ComponentList);
  links.tie(10, PLIQI, lo, &Liq::RHOL, RHOL_(0));
  links.tie(11, PLIQI, lo, &Liq::MWL, MWL_(0));
  using F2 = ZQ_PROPS_FLASH2;
  const Phases vl = Phases::VapourLiquid;
  links.tie(12, PFLASH2I, vl, &F2::T, T_(0));
  links.tie(13, PFLASH2I, vl, &F2::P, IN_F.P);
  // The flash works with Z_IN over the block's own component list, not with IN_F.Z over the feed's
  // list as the single phases do; block 52 links the two.
  links.tieEach(14, PFLASH2I, vl, &F2::Z, Z_IN, ComponentList);
  links.tieEach(15, PFLASH2I, vl, &F2::X, X_IN, ComponentList);
  links.tieEach(16, PFLASH2I, vl, &F2::Y, Y_IN, ComponentList);
  links.tie(17, PFLASH2I, vl, &F2::LF, LF_(0));
  links.tie(18, PFLASH2I, vl, &F2::VF, VF_(0));
  links.tie(19, PFLASH2I, vl, &F2::H, H_(0));
  links.tie(20, PFLASH2I, vl, &F2::HL, HL_(0));
  links.tie(21, PFLASH2I, vl, &F2::HV, HV_(0));
  links.tie(22, PFLASH2I, vl, &F2::RHOL, RHOL_(0));
  links.tie(23, PFLASH2I, vl, &F2::RHOV, RHOV_(0));
  links.tie(24, PFLASH2I, vl, &F2::MWL, MWL_(0));
  links.tie(25, PFLASH2I, vl, &F2::MWV, MWV_(0));
  using F3 = ZQ_PROPS_FLASH3;
  const Phases vll = Phases::VapourLiquidLiquid;
  links.tie(26, PFLASH3I, vll, &F3::T, T_(0));
  links.tie(27, PFLASH3I, vll, &F3::P, P_(0));
  links.tieEach(28, PFLASH3I, vll, &F3::Z, Z_IN, ComponentList);
  // The two liquids stay separate here. X_IN, LF_(0) and RHOL_(0), which blocks 76 to 78 read for
  // this choice as well, are not set by these ties.
  links.tieEach(29, PFLASH3I, vll, &F3::X1, X1_IN, ComponentList);
  links.tieEach(30, PFLASH3I, vll, &F3::X2, X2_IN, ComponentList);
  links.tieEach(31, PFLASH3I, vll, &F3::Y, Y_IN, ComponentList);
  links.tie(32, PFLASH3I, vll, &F3::LF1, LF1_(0));
  links.tie(33, PFLASH3I, vll, &F3::LF2, LF2_(0));
  links.tie(34, PFLASH3I, vll, &F3::VF, VF_(0));
  links.tie(35, PFLASH3I, vll, &F3::H, H_(0));
  links.tie(36, PFLASH3I, vll, &F3::HL1, HL1_(0));
  links.tie(37, PFLASH3I, vll, &F3::HL2, HL2_(0));
  links.tie(38, PFLASH3I, vll, &F3::HV, HV_(0));
  links.tie(39, PFLASH3I, vll, &F3::RHOL1, RHOL1_(0));
  links.tie(40, PFLASH3I, vll, &F3::RHOL2, RHOL2_(0));
  links.tie(41, PFLASH3I, vll, &F3::RHOV, RHOV_(0));
  links.tie(42, PFLASH3I, vll, &F3::MWL1, MWL1_(0));
  links.tie(43, PFLASH3I, vll, &F3::MWL2, MWL2_(0));
  links.tie(44, PFLASH3I, vll, &F3::MWV, MWV_(0));

  // Geometry: NPTS - 1 holdup elements share the volume, NPTS steps the
  // length.
  ZQ_REALPARAMETER& pi = *PI;
  m.block(45, [&] { m.eq(45, AREA_PIPE == 0.25 * ((pi * DIAM) * DIAM)); });
  m.block(46, [&] { m.eq(46, V_PIPE == AREA_PIPE * L); });
  // NPTS must be at least 2, or the divisor is 0. With NPTS = 5 each of elements 1 to 4 holds a
  // quarter of V_PIPE, and point 5 has no holdup of its own.
  m.block(47, [&] { m.eq(47, DV == V_PIPE / (-1 + NPTS)); });
  m.block(48, [&] { m.eq(48, DX == L / NPTS); });
  m.block(49, [&] { m.eq(49, single(L_PROF(0))); });
  m.block(50, [&] {
    // With L = 100 and NPTS = 5, DX is 20 and the points stand at 20, 40, 60, 80 and 100, so the
    // last one falls on the pipe's end.
    for (int i : each(NPOINTS)) m.eq(50, L_PROF(i) == DX * index(i));
  });
}
