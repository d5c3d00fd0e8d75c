// The reactor vessel's members, assignments, generated sums and maxima,
// and exports.  The equations are vessel_equations.h.
#include "models/reactors/vessel/vessel.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "boundary/dsl.h"
#include "models/common/boiling_range.h"
#include "models/common/electrolyte_chemistry.h"
#include "models/common/entering_starts.h"
#include "models/common/common_components.h"
#include "models/common/generated_sums.h"
#include "models/common/vessel_members.h"
#include "models/reactors/medium_start.h"
#include "models/reactors/vessel/vessel_ties.h"
#include "platform/zek/zek_messages.h"

namespace rv = vandor::reactor_vessel;

template <class R>
void ZQ_REACTORBASE2::members(R& r) {
  r(DEL_PL, "DEL_PL", nullptr);
  r(DEL_PU, "DEL_PU", nullptr);
  r(DELTA_T, "DELTA_T", nullptr);
  r(F_MAX, "F_MAX", "Flow rate upper limit (kmol/hr)");
  r(GLOBALTIMESCALER, "GLOBALTIMESCALER", "Seconds per model time unit");
  r(KTC, "KTC", "TrueComps tuning parameter for fictitious controller");
  r(P_MAX, "P_MAX", "Pressure upper limit (bar)");
  r(P_MIN, "P_MIN", "Pressure lower limit (bar)");
  r(PI, "PI", nullptr);
  r(STRAVAIL, "STRAVAIL", nullptr);
  r(T_MAX, "T_MAX", "Temperature upper limit (C)");
  r(T_MIN, "T_MIN", "Temperature lower limit (C)");
  r(TOL_MCP, "TOL_MCP", "TrueComps tolerance to prevent singularity when Mcp = 0");
  r(UCF13, "UCF13", nullptr);
  r(UCF18, "UCF18", nullptr);
  r(UCF6, "UCF6", nullptr);
  r(V_HEEL, "V_HEEL", nullptr);
  r(TIMESCALER, "TIMESCALER", nullptr);
  r(BLOCKVERSION, "BLOCKVERSION", nullptr);
  vandor::reactor::RegisterOptions(r, *this);
  r(PFLAG, "PFLAG", "Pressure setting");
  vandor::reactor::RegisterCompositions(r, *this);
  vandor::reactor::RegisterOutlet(r, *this);
  r(ZOUT, "ZOUT", nullptr);
  vandor::reactor::RegisterContents(r, *this);
  r(RHO, "RHO", "Outlet molar density");
  r(TBUB, "TBUB", "Bubble point of the liquid contents");
  vandor::reactor::RegisterProperties(r, *this);
  r.port(OUT_P, "OUT_P", "Product (Required)", ZQ_DirOutput);
  r.port(OUT_WD, "OUT_WD", "Water Decant For Free-Water Only", ZQ_DirOutput);
  vandor::reactor::RegisterHeatAndControlPorts(r, *this);
  r(NS, "NS", nullptr);
  r(CHEMID, "CHEMID", nullptr);
  r(F_T, "F_T", "True total mole flow");
  r(GEN, "GEN", "Electrolyte chemistry component generation rate");
  r(GLOBALCHEM, "GLOBALCHEM", nullptr);
  r(MCP, "MCP", "Component molar holdup");
  r(SIMAPP, "SIMAPP", "Simulation approach");
  r(SSIMAPP, "SSIMAPP", nullptr);
  r(TRUECOMPS, "TRUECOMPS", "Flash uses True Components");
  r(CHEMISTRYNAME, "CHEMISTRYNAME", "Name of the Global Structure of Electrolyte Chemistry Information");
  r(ZQ_PVAPI_SET1, "ZQ_PVAPI_SET1", nullptr);
  r(PVAPI, "PVAPI", nullptr);
  r(ZQ_PLIQI_SET1, "ZQ_PLIQI_SET1", nullptr);
  r(PLIQI, "PLIQI", nullptr);
  r(ZQ_PELIQI_SET1, "ZQ_PELIQI_SET1", nullptr);
  r(PELIQI, "PELIQI", nullptr);
  r(ZQ_PLIQWI_SET1, "ZQ_PLIQWI_SET1", nullptr);
  r(PLIQWI, "PLIQWI", nullptr);
  r(ZQ_PFLASH2I_SET1, "ZQ_PFLASH2I_SET1", nullptr);
  r(PFLASH2I, "PFLASH2I", nullptr);
  r(ZQ_PEFLASH2I_SET1, "ZQ_PEFLASH2I_SET1", nullptr);
  r(PEFLASH2I, "PEFLASH2I", nullptr);
  r(ZQ_PFLASH3I_SET1, "ZQ_PFLASH3I_SET1", nullptr);
  r(PFLASH3I, "PFLASH3I", nullptr);
  r(ZQ_PFLASH2WI_SET1, "ZQ_PFLASH2WI_SET1", nullptr);
  r(PFLASH2WI, "PFLASH2WI", nullptr);
  r(ZQ_PVAP_SET1, "ZQ_PVAP_SET1", nullptr);
  r(PVAP, "PVAP", nullptr);
  r(ZQ_PLIQ_SET1, "ZQ_PLIQ_SET1", nullptr);
  r(PLIQ, "PLIQ", nullptr);
  r(ZQ_PELIQ_SET1, "ZQ_PELIQ_SET1", nullptr);
  r(PELIQ, "PELIQ", nullptr);
  r(ZQ_PLIQW_SET1, "ZQ_PLIQW_SET1", nullptr);
  r(PLIQW, "PLIQW", nullptr);
  r(ZQ_PFLASH2_SET1, "ZQ_PFLASH2_SET1", nullptr);
  r(PFLASH2, "PFLASH2", nullptr);
  r(ZQ_PEFLASH2_SET1, "ZQ_PEFLASH2_SET1", nullptr);
  r(PEFLASH2, "PEFLASH2", nullptr);
  r(ZQ_PFLASH3_SET1, "ZQ_PFLASH3_SET1", nullptr);
  r(PFLASH3, "PFLASH3", nullptr);
  r(ZQ_PFLASH2W_SET1, "ZQ_PFLASH2W_SET1", nullptr);
  r(PFLASH2W, "PFLASH2W", nullptr);
}
template void ZQ_REACTORBASE2::members(vandor::Registrar&);

void ZQ_REACTORBASE2::dims() {
  for (auto* a : {&ZTANK, &X, &X1, &X2, &Y, &YIN, &XIN, &X1IN, &X2IN, &ZDELAY}) (**a).SetDim(*ComponentList);
  (*AV).SetDim(**STRAVAIL);
  for (auto* a : {&Z_OUT, &ZOUT}) (**a).SetDim(*ComponentList);
  (*MC).SetDim(*ComponentList);
  for (auto* a : {&GEN, &MCP}) (**a).SetDim(*ComponentList);
  (*PVAPI).SetDim(ZQ_PVAPI_SET1);
  (*PLIQI).SetDim(ZQ_PLIQI_SET1);
  (*PELIQI).SetDim(ZQ_PELIQI_SET1);
  (*PLIQWI).SetDim(ZQ_PLIQWI_SET1);
  (*PFLASH2I).SetDim(ZQ_PFLASH2I_SET1);
  (*PEFLASH2I).SetDim(ZQ_PEFLASH2I_SET1);
  (*PFLASH3I).SetDim(ZQ_PFLASH3I_SET1);
  (*PFLASH2WI).SetDim(ZQ_PFLASH2WI_SET1);
  (*PVAP).SetDim(ZQ_PVAP_SET1);
  (*PLIQ).SetDim(ZQ_PLIQ_SET1);
  (*PELIQ).SetDim(ZQ_PELIQ_SET1);
  (*PLIQW).SetDim(ZQ_PLIQW_SET1);
  (*PFLASH2).SetDim(ZQ_PFLASH2_SET1);
  (*PEFLASH2).SetDim(ZQ_PEFLASH2_SET1);
  (*PFLASH3).SetDim(ZQ_PFLASH3_SET1);
  (*PFLASH2W).SetDim(ZQ_PFLASH2W_SET1);
}

bool ZQ_REACTORBASE2::Present(const rv::Selection& s) {
  using vandor::dsl::is;
  if (!is(VALIDPHASES, s.phases)) return false;
  if (s.trueComps != nullptr && !is(TRUECOMPS, s.trueComps)) return false;
  if (!s.inlet) return true;
  return is(RTYPE, "PFR") && NS.v() > 1;
}

template <class A>
void ZQ_REACTORBASE2::globalDefaults(A& a) {
  a(1, *DEL_PL, 0.0001);
  a(2, *DEL_PU, 5.0);
  a(3, *DELTA_T, 5.0);
  a(4, *F_MAX, 1000000.0);
  a(5, *GLOBALTIMESCALER, 3600.0);
  a(6, *KTC, 100.0);
  a(7, *P_MAX, 500.0);
  a(8, *P_MIN, 1e-05);
  a(9, *PI, 3.141593);  // the flowsheet's pi, as rounded there
  a(10, *STRAVAIL, ZQ_StrSetValue("Liquid\"Vapor\""));
  a(11, *T_MAX, 1995.0);
  a(12, *T_MIN, -214.0);
  a(13, *TOL_MCP, 1e-10);
  a(14, *UCF13, 0.0001);
  a(15, *UCF18, 1000000.0);
  a(16, *UCF6, 0.0036);
  a(17, *V_HEEL, -0.001);
}

// Sized before the other assignments and again after them, so the sizes
// follow the NS and TRUECOMPS this same call assigns.
template <class A>
void ZQ_REACTORBASE2::internalSets(A& a) {
  a.presence(18, ZQ_PVAPI_SET1, Present(rv::kVapourIn));
  a.presence(19, ZQ_PLIQI_SET1, Present(rv::kLiquidIn));
  a.presence(20, ZQ_PELIQI_SET1, Present(rv::kElectrolyteLiquidIn));
  a.presence(21, ZQ_PLIQWI_SET1, Present(rv::kFreeWaterIn));
  a.presence(22, ZQ_PFLASH2I_SET1, Present(rv::kTwoPhaseIn));
  a.presence(23, ZQ_PEFLASH2I_SET1, Present(rv::kElectrolyteTwoPhaseIn));
  a.presence(24, ZQ_PFLASH3I_SET1, Present(rv::kThreePhaseIn));
  a.presence(25, ZQ_PFLASH2WI_SET1, Present(rv::kVapourFreeWaterIn));
  a.presence(26, ZQ_PVAP_SET1, Present(rv::kVapour));
  a.presence(27, ZQ_PLIQ_SET1, Present(rv::kLiquid));
  a.presence(28, ZQ_PELIQ_SET1, Present(rv::kElectrolyteLiquid));
  a.presence(29, ZQ_PLIQW_SET1, Present(rv::kFreeWater));
  a.presence(30, ZQ_PFLASH2_SET1, Present(rv::kTwoPhase));
  a.presence(31, ZQ_PEFLASH2_SET1, Present(rv::kElectrolyteTwoPhase));
  a.presence(32, ZQ_PFLASH3_SET1, Present(rv::kThreePhase));
  a.presence(33, ZQ_PFLASH2W_SET1, Present(rv::kVapourFreeWater));
}

template <class A>
void ZQ_REACTORBASE2::assignments(A& a) {
  DIAM.RequireAboveLower(), L.RequireAboveLower(), V.RequireAboveLower(), V_TANK.RequireAboveLower();
  using vandor::dsl::each;
  using vandor::dsl::is;
  using vandor::dsl::range;
  a(34, TIMESCALER, static_cast<double>((*GLOBALTIMESCALER).v()));
  a(35, BLOCKVERSION, "13.2");
  a(36, MJ_TO_GJ, 0.001);
  a(37, VSTYPE, "Vertical");
  a(38, HTYPE, "Elliptical");
  a(39, HEATOPT, "Constant duty");
  a(40, LMTDSPEC, "Countercurrent");
  a(41, PFLAG, false);  // a logical parameter takes its value directly
  a(42, UOM, 1);
  a(43, DEL_VL.VALUE(), -0.001);
  a(44, DEL_VU.VALUE(), -0.001);
  vandor::reactor::EvenCompositions(a, *this, 45);
  for (const char* s : each(*STRAVAIL)) a(55, AV(s), 1.0);
  auto even = [&] { return 1.0 / vandor::SizeOfSet((*ComponentList).Components.v()); };
  for (const char* c : each(ComponentList)) a(56, Z_OUT(c), even());
  for (const char* c : each(ComponentList)) a(57, ZOUT(c), even());
  a(58, AV_OUT, 1.0);
  a(59, FL_OVERFLOW, 0.0);
  a(60, FV_OVERFLOW, 0.0);
  a(61, E.SPEC(), ZQ_Initial);
  for (const char* c : each(ComponentList)) a(62, MC(c).SPEC(), ZQ_Initial);
  a(63, QHT.LOWER(), -10000000000.0);
  a(64, QHT.UPPER(), 10000000000.0);
  vandor::reactor::FixedMedium(a, *this, 65);
  a(72, VCUM.SPEC(), ZQ_Initial);
  vandor::reactor::PressureSpecifications(a, *this, 73);
  a(77, NS, vandor::SizeOfSet(IN_F.ConnectionNames().v()));
  for (const char* c : each(ComponentList)) a(78, GEN(c), 0.0);

  // The electrolyte chemistry: the list names it and asks for true
  // components; the true basis frees the component and energy holdups and
  // makes a stirred tank's temperature the state.
  auto& list = *ComponentList;
  a(79, GLOBALCHEM, list.OPTIONS("CHEMISTRY").v());
  for (const char* c : each(ComponentList)) a(80, MCP(c).SPEC(), ZQ_Initial);
  a(81, SIMAPP, list.OPTIONS("TRUE-COMP").v());
  a(82, TRUECOMPS, "No");
  for (const char* g : each(GLOBALCHEM)) a(83, CHEMID, ZQ_Concat("Chemistry.", g));
  a(84, CHEMISTRYNAME, CHEMID.v());
  for (const char* s : each(SIMAPP)) a(85, SSIMAPP, s);
  if (vandor::column::TrueComponentsAsked(*this, [&] {
        return vandor::NameInSet(VALIDPHASES.v(), ZQ_StrSetValue("Liquid-Only\"Vapor-Liquid\"")) != 0;
      })) {
    a(86, TRUECOMPS, "Yes");
    for (const char* c : each(ComponentList)) a(87, MC(c).SPEC(), ZQ_Free);
    a(88, E.SPEC(), ZQ_Free);
    if (is(RTYPE, "CSTR")) a(89, T.SPEC(), ZQ_Initial);
  } else {
    a(90, TRUECOMPS, "No");
    a(91, T.SPEC(), ZQ_Free);
    a(92, E.SPEC(), ZQ_Initial);
  }

  // The electrolyte sub-models: the vessel's phases and chemistry, and on
  // the inlet ones the true-component flag.  An element the same call
  // selects does not exist yet: its statements wait for the next round.
  auto over = [&](const rv::Selection& s) { return each(range(1, Present(s) ? 1 : 0)); };
  for (int i : over(rv::kElectrolyteLiquidIn)) {
    a(93, PELIQI(i).VALIDPHASES, VALIDPHASES.v());
    a(94, PELIQI(i).CHEMID, CHEMISTRYNAME.v());
    a(95, PELIQI(i).TRUEFLAG, "Yes");
  }
  for (int i : over(rv::kElectrolyteTwoPhaseIn)) {
    a(96, PEFLASH2I(i).VALIDPHASES, VALIDPHASES.v());
    a(97, PEFLASH2I(i).CHEMID, CHEMISTRYNAME.v());
    a(98, PEFLASH2I(i).TRUEFLAG, "Yes");
  }
  for (int i : over(rv::kElectrolyteLiquid)) {
    a(99, PELIQ(i).VALIDPHASES, VALIDPHASES.v());
    a(100, PELIQ(i).CHEMID, CHEMISTRYNAME.v());
  }
  for (int i : over(rv::kElectrolyteTwoPhase)) {
    a(101, PEFLASH2(i).VALIDPHASES, VALIDPHASES.v());
    a(102, PEFLASH2(i).CHEMID, CHEMISTRYNAME.v());
  }

  vandor::reactor::HeatSpecifications(a, *this, 103);
  // The vessel has no reverse flow: the product, the water and the
  // contents' outflow FOUT only leave, given or solved.
  F_OUT.RequireNotNegative(true), OUT_P.F.RequireNotNegative(true), OUT_WD.F.RequireNotNegative(true);
  FOUT.RequireNotNegative(true);
}
template void ZQ_REACTORBASE2::globalDefaults(vandor::Assigner&);
template void ZQ_REACTORBASE2::internalSets(vandor::Assigner&);
template void ZQ_REACTORBASE2::assignments(vandor::Assigner&);

namespace {
template <class Array>
double ComponentSum(ZQ_REACTORBASE2& r, Array& array) {
  return vandor::reactor::SetSum(r.ComponentList, [&](const char* c) { return array(c).v(); });
}
}  // namespace

double ZQ_REACTORBASE2::Sigma332517008() { return ComponentSum(*this, Z_OUT); }
double ZQ_REACTORBASE2::Sigma332520104() { return ComponentSum(*this, Z_OUT); }
double ZQ_REACTORBASE2::Sigma332521856() { return ComponentSum(*this, Z_OUT); }
double ZQ_REACTORBASE2::Sigma332523784() { return ComponentSum(*this, Z_OUT); }
double ZQ_REACTORBASE2::Sigma332527600() { return ComponentSum(*this, MC); }
double ZQ_REACTORBASE2::Sigma332530008() { return ComponentSum(*this, MC); }
double ZQ_REACTORBASE2::Sigma332532592() { return ComponentSum(*this, MC); }
double ZQ_REACTORBASE2::Sigma332556152() { return ComponentSum(*this, GEN); }

double ZQ_REACTORBASE2::Max332555496(int n, double v) {
  return vandor::reactor::SetMaximum(IN_F.ConnectionNames(), n, v,
                                     [&](const char* c) { return IN_F.CONNECTION(c).FRAC.v(); });
}

double ZQ_REACTORBASE2::Max332563848(int n, double v) {
  return vandor::reactor::SetMaximum(*STRAVAIL, n, v, [&](const char* s) { return AV(s).v(); });
}

double ZQ_REACTORBASE2::Sigma332587936() {
  return vandor::reactor::SetSum(IN_HS.ConnectionNames(),
                                 [&](const char* c) { return IN_HS.CONNECTION(c).Q.v(); });
}

// Every start follows from the feeds in the equations' own order: the
// mixed feed, the product and its enthalpy, then the contents' property
// sub-model at that state, which puts contents of one phase in that phase
// (argon far above its critical point all vapour, a subcooled liquid all
// liquid).  Without it the sub-model begins at its type's defaults, half
// vapour at 25 C, from which the solve is slow or fails.
//
// The instantaneous type's temperature closes a loop first: the duty
// (limited near T_MIN and T_MAX) reads T, the product's enthalpy follows
// from the duty, and T from that enthalpy.  T is shot on the energy
// balance, each trial following the equations at that T (the duty's call,
// the contents' sub-model through its ties, their enthalpy back to
// H_OUT).  A plug flow's T closes the same loop on its energy balance,
// after its pressure, which the ramp's drop reads: P is shot on the
// pressure statement, each trial following the equations (the ramp) at
// that P.
//
// Contents with two liquids or free water (with a vapour or without), of
// every type, start their flash from the package's split at the mix of
// what enters with the duty (both liquids apart), before the equations'
// order: at steady state the product of each type is that mix; a stirred
// tank's phase outflows then leave in that split, as a two-phase tank's
// do.  Its contents at the given LEVEL and P, the duty known, hold that
// split's phases in the shares its level and vapour room hold: the flash
// starts at that held state (HeldLiquidsStart).  Otherwise (its duty
// following T, or a pressure driven tank) the flash starts at the mix of
// what enters and the holdup M is shot on the liquid's holdup at the
// given LEVEL (but where liquid 1 is liquid 2's incipient copy).  A stirred
// vessel with two phases (on either basis) starts its flash so too (a
// pressure driven one after its P, shot on the drop's ramp), and its
// specified phase outflows in that split, or a pressure driven one's
// outflow and its vapour share; one of a single phase its product from
// what enters (SingleContentsStart).  A stirred tank with two liquids or
// free water whose duty follows its T (heated by a medium) has no such
// mix before T: T is shot first on its tie to the flash, each trial
// giving the duty at T (DutyAtTemperature) and the flash at the mix with
// it.  Without the pressure driven tank's
// P its flash waits at the types' defaults, from which it settles only
// slowly, on the apparent and the true basis alike.
void ZQ_REACTORBASE2::starts(vandor::Starter& s) {
  using vandor::dsl::is;
  auto enters = [&](vandor::Entering& in) {
    in.connections(s, ComponentList, IN_F);
    in.duty(s, Q, QR);
  };
  // A stirred tank whose duty follows its T (heated by a medium) has no
  // mix to start its flash at before T: T is shot on its tie to the
  // flash, each trial giving the duty at T by the heat option and
  // starting the flash at the mix of what enters with that duty.
  auto withDuty = [&](auto& flash, auto&& held) {
    if (is(RTYPE, "CSTR") && !is(HEATOPT, "Constant duty") && !s.known(T) && !s.known(Q)) {
      s.follow();  // the feeds, the pressure, the medium's data
      vandor::Entering in;
      in.connections(s, ComponentList, IN_F);
      if (in.any() && in.complete && !s.known(T)) {
        s.shoot(T, flash.T, [&] {  // why: the duty reads T, and the flash's T the mix with the duty
          DutyAtTemperature(s);
          vandor::StartFlashAtWhatEnters(s, flash, enters);
        });
        // Where no trial's flash took a state (a mix its split has no
        // answer for: water alone beside free water), what the flash
        // would refuse of it stays within the trials: its composition,
        // which needs no duty, starts at the mix all the same, so that the
        // flash's own walk weighs it and a failed solve says so.
        if (!s.known(T)) vandor::SetEachWhereUnknown(s, flash.ComponentList, flash.Z, in.composition());
      }
    }
    vandor::StartFlashAtWhatEnters(s, flash, enters);
    held();
    s.follow();
  };
  if (is(RTYPE, "CSTR") && (is(VALIDPHASES, "Vapor-Liquid-Liquid") || is(VALIDPHASES, "Vapor-Liquid-FreeWater")))
    NoteBoilingRange(s);
  // At steady state the phases leave in the split of what enters, the
  // flash's at their mix: the specified phase outflows, or (where this
  // walk split the mix) a pressure driven tank's whole outflow with its
  // vapour share VF_OUT.  Contents with two liquids or free water leave
  // so too: without it the outflows and the product begin at their types'
  // defaults, far from a feed that boils only a little.
  auto leaves = [&](auto& flash, vandor::Entering& in) {
    auto& split = flash.VF;
    if (!PDRIVEN.v() && s.known(split)) {
      in.leaves(s, split.v(), FV_OUTR);
      in.leaves(s, 1.0 - split.v(), FL_OUTR);
    }
    if (PDRIVEN.v() && zek::StartedInWalk(split)) {
      if (!s.known(VF_OUT)) s.set(VF_OUT, split.v());
      in.leaves(s, 1.0, F_OUT);
    }
  };
  // Whether the package splits what enters with the duty at P into a
  // vapour beside liquid 2 alone, liquid 1 its incipient copy (the liquids
  // not apart): each within the millionth by which the flash takes a phase
  // for none and two liquids for one.
  auto heldAsCopy = [&](auto& flash) {
    vandor::Entering in;
    enters(in);
    const ferrant_detail::LiquidsSplit at = vandor::SplitOfWhatEnters(ComponentList, flash, in, P.v());
    double apart = 0.0;
    for (std::size_t i = 0; i < at.x1.size() && i < at.x2.size(); ++i) apart += std::fabs(at.x1[i] - at.x2[i]);
    return at.ok && 1.0 - at.vf - at.lf2 <= 1e-6 && apart <= 1e-6;
  };
  auto threePhase = [&](auto& flash) {
    // The holdup M is shot on the liquid's holdup (ML = RHOL VL) at the
    // given LEVEL's volume, each trial following the equations at that M
    // (the phase holdups in the flash's fractions, the liquid's density
    // from its liquids'); without it the walk gives M from the vapour's
    // holdup over the flash's share of vapour, which is the share of what
    // leaves, not of what the tank holds, and M begins far below it (a
    // thousandth of it at 0.2 bar, where Newton's steps clip the vapour's
    // share and ask the activities at 0 K).  So too at three phases: from
    // the level's holdup their steady states solve in fewer iterations
    // (the both-liquids rows' 101 in all to 67) and the runs across the
    // end of three phases settle at each tolerance of their table, ramped
    // at 2e-4 to 3e-10 and stepped at 1e-4 to 1e-10 (README.md).  Liquid
    // 1 the copy of liquid 2 keeps the walk's M: the answer holds that
    // copy in shares the equations leave open, and Newton started at the
    // level's holdup drifts along them onto the split and stalls there
    // short of the tolerance (water 0.95 beside benzene at 1 atm and
    // 3 bar, 0.99 at 1 atm).  Without P the split is not known, and the
    // walk's M stays.
    withDuty(flash, [&] {
      if (!is(RTYPE, "CSTR") || s.known(M) || !s.known(LEVEL)) return;
      if (is(VALIDPHASES, "Vapor-Liquid-Liquid") && (!s.known(P) || heldAsCopy(flash))) return;
      s.shoot(224, M, [&] { s.follow(); });  // why: M reaches ML = RHOL VL only through the phase holdups
    });
    if (!is(RTYPE, "CSTR")) return;
    vandor::Entering in;
    enters(in);
    leaves(flash, in);
  };
  // A steady stirred tank at its given LEVEL and P with its duty known
  // starts at the state it holds (HeldLiquidsStart); the others as above.
  if (is(VALIDPHASES, "Vapor-Liquid-Liquid")) {
    if (!HeldLiquidsStart(s, PFLASH3(1))) threePhase(PFLASH3(1));
  } else if (is(VALIDPHASES, "Vapor-Liquid-FreeWater")) {
    if (!HeldLiquidsStart(s, PFLASH2W(1))) threePhase(PFLASH2W(1));
  } else if (is(VALIDPHASES, "Liquid-FreeWater"))
    withDuty(PLIQW(1), [] {});
  vandor::reactor::MediumLeavesAsItEnters(s, *this);
  // The two-phase tank's flash, on the apparent or the true basis.  A
  // pressure driven tank's P is the inlet's less the drop, which the ramp
  // gives at that P: where the flash starts at the mix of what enters (the
  // duty known), P is shot on its statement, each trial following the
  // equations at that P (the ramp, and the flash, which waited for it,
  // through its ties).
  auto pressure = [&] {  // the drop reaches P only through the ramp's call
    s.shoot(P, P_DROP, [&] { s.follow(); });
  };
  auto twoPhase = [&](auto& flash) {
    vandor::StartFlashFromWhatEnters(s, flash, enters);
    vandor::Entering in;
    enters(in);
    if (PDRIVEN.v() && !s.known(P) && in.any() && std::isfinite(in.molarEnthalpy())) pressure();
    leaves(flash, in);
  };
  if (is(RTYPE, "CSTR") && Present(rv::kTwoPhase)) {
    NoteBoilingRange(s);
    SaturatedContentsStart(s);
    twoPhase(PFLASH2(1));
  }
  if (is(RTYPE, "CSTR") && Present(rv::kElectrolyteTwoPhase)) twoPhase(PEFLASH2(1));
  // On the true basis the liquid's electrolyte flash, walked, guesses its
  // composition and enthalpy from its own defaults, which the ties would
  // hand to the product: where the duty is known it starts at the mix of
  // what enters with the duty, as the two-phase tank's does, and the
  // product follows; otherwise the product starts first (below).
  if (is(RTYPE, "CSTR") && Present(rv::kElectrolyteLiquid)) {
    vandor::Entering in;
    enters(in);
    if (in.any() && std::isfinite(in.molarEnthalpy())) vandor::StartFlashFromWhatEnters(s, PELIQ(1), enters);
  }
  if (is(RTYPE, "CSTR") && (is(VALIDPHASES, "Vapor-Only") || is(VALIDPHASES, "Liquid-Only"))) SingleContentsStart(s);
  // The balance reaches T only through the duty's call and the contents'
  // sub-models through their ties, at a trial T.
  if (is(RTYPE, "Instantaneous") && !s.known(T)) {
    s.follow();
    s.shoot(269, T, [&] { s.follow(); });  // why: each unknown it reads is read before it (Q with T against a medium)
  }
  // A plug flow's pressure is the feeds' less the drop the ramp keeps
  // above P_MIN at that pressure; its T, which closes the energy balance
  // through the contents and the duty, the walk's order gives after it.
  if (is(RTYPE, "PFR") && !s.known(T)) {
    s.follow();
    pressure();
  }
  s.follow();
}

// A steady stirred tank with two liquids or free water beside its vapour,
// at a given LEVEL and P and with its duty known (not pressure driven,
// nothing of its holdups or its state started already): its phases leave
// in the package's split of what enters with the duty, and at steady
// state the tank holds those same phases (T, X1, X2, Y), its liquids in
// the shares in which they leave (the liquid outflow is the liquid held),
// in the amounts its LEVEL and its vapour room hold at their densities.
// So the contents' flash starts at that held state: its Z and H the mix
// of the split's phases with the vapour's held share VF (HeldShares), from
// which its own start gives the split's T and phases again and the held
// fractions; VF is shot in a trial on the vapour's holdup (MV = VF M),
// each trial following the equations, within a shot of M on the liquid's
// holdup (ML = RHOL VL), both linear in their unknowns; then the flash at
// that VF, and the second level LEVEL2 shot on the second liquid's
// holdup (ML2 = RHOL2 VL2), each trial giving its volume by the level's
// call, so that the walk does not give VL2 from that holdup and leave
// LEVEL2 at its type's default.
//
// From the flash at the mix of what enters (its Z, H and fractions the
// outflows', not the contents') and M from the LEVEL alone, Newton's
// method moved the holdups' composition and shares and LEVEL2 over
// several iterations, and where one liquid is absent beside another
// whose incipient copy it is at the answer (a hydrocarbon with a trace of
// water boiled dry of it, whose stability test has no stationary point
// but the trivial one: toluene with water at 3e-3 boiled to 0.4 at 1 atm,
// its liquid's water 2e-5), liquid 2's wide fraction LFW, which reaches
// its bound 0 at that answer, crossed it by rounding while the rest still
// moved, onto the split where every share of the one liquid between the
// two is an answer and the matrix is singular.  From the held state only
// LFW moves: of the organic-rich rows under two liquids (toluene,
// benzene, n-hexane, n-heptane and n-pentane with water at 1e-4 to 3e-3,
// methanol with water, boiled to 0.2 to 0.8 at 1 atm and 3 bar) 20 of 102
// failed so and the rest took 6 to 10 iterations; now each takes 0 to 3,
// under free water too (vessel_organic_rich_test.cpp).
// False where the tank is not such a one or the shot finds no share of
// vapour within (0, 1) (a duty below the bubble point: the split of what
// enters has no vapour), nothing started: the flash then starts at the
// mix of what enters (threePhase).
template <class Flash>
bool ZQ_REACTORBASE2::HeldLiquidsStart(vandor::Starter& s, Flash& flash) {
  using vandor::dsl::each;
  using vandor::dsl::is;
  if (!is(RTYPE, "CSTR") || PDRIVEN.v() || s.known(M) || s.known(VF) || !s.known(LEVEL) || !s.known(P)) return false;
  vandor::Entering in;
  in.connections(s, ComponentList, IN_F);
  in.duty(s, Q, QR);
  if (!in.any() || !in.complete || !std::isfinite(in.molarEnthalpy())) return false;
  if (s.known(H_OUT) || s.known(T)) return false;
  for (const char* c : each(ComponentList))
    if (s.known(Z_OUT(c)) || s.known(MC(c))) return false;
  double t = NAN;
  const ferrant_detail::LiquidsSplit flows = vandor::SplitOfWhatEnters(ComponentList, flash, in, P.v(), &t);
  if (!flows.ok || !(flows.vf > 0.0) || !(flows.vf < 1.0) || !std::isfinite(t)) return false;
  const std::optional<ferrant::PropertyPackage> ideal = vandor::PackageOver(ComponentList, in.flows.size());
  if (!ideal) return false;
  auto held = [&] {
    const ferrant_detail::LiquidsSplit at = vandor::HeldShares(flows, VF.v());
    s.ties(flash);
    vandor::SetEachWhereUnknown(s, ComponentList, flash.Z, vandor::SplitComposition(at));
    vandor::SetWhereUnknown(s, flash.H, ferrant_detail::SplitEnthalpy(*ideal, t, at));
    s.sub(flash);
    s.ties(flash);
  };
  zek::BeginStartTrial();
  s.shoot(224, M, [&] {  // why: M reaches ML = RHOL VL only through the held share and the phase holdups
    s.shoot(232, VF, flows.vf, [&] {  // why: VF reaches MV = VF M only through the flash at the held mix
      held();
      s.follow();
    });
    s.follow();
  });
  const double vapour = s.known(VF) ? VF.v() : NAN;
  zek::EndStartTrial();
  if (!(vapour > 0.0 && vapour < 1.0)) return false;
  in.leaves(s, flows.vf, FV_OUTR);
  in.leaves(s, 1.0 - flows.vf, FL_OUTR);
  s.set(VF, vapour);
  held();
  s.shoot(227, LEVEL2, [&] {  // why: LEVEL2 reaches the holdup only through the level's call
    s.call(rv::kPLEVVES[1].statement);
    s.follow();
  });
  s.follow();
  return true;
}
template bool ZQ_REACTORBASE2::HeldLiquidsStart(vandor::Starter&, ZQ_PROPS_FLASH3&);
template bool ZQ_REACTORBASE2::HeldLiquidsStart(vandor::Starter&, ZQ_PROPS_FLASH2W&);

// A stirred tank whose vapour stands beside its liquid, held at a level
// above 0 and a given P, has a steady state only between two duties.
// Below the one that brings all that feeds it to its bubble point at P its
// contents stay liquid below that point, where no vapour stands at P in
// the room above the liquid.  A two-phase tank given a duty past the one
// that boils all that enters away has none either: its liquid outflow
// would be below 0, the liquid the level holds still in it.  Where the
// duty is given ("Constant duty", no heat streams in), and so are P, the
// level and the stream that feeds the contents (FOUT, ZOUT), both duties
// are closed forms: the contents' stream leaves whole as liquid at its
// bubble point at P, or whole as vapour at its dew point, so QR = FOUT
// HL(bubble, ZOUT), or FOUT HV(dew, ZOUT), less what the feeds bring (the
// energy balance's FIN HIN), each point inside the duty's window (T_MIN
// to T_MAX).  The bubble point is the contents' flash's: with two
// liquids or free water, the liquids apart.  Said after a failed solve's
// message.
void ZQ_REACTORBASE2::NoteBoilingRange(vandor::Starter& s) {
  using vandor::dsl::each;
  using vandor::dsl::is;
  const auto given = vandor::GivenValue;
  vandor::Entering in;
  in.connections(s, ComponentList, IN_F);
  bool closed = is(HEATOPT, "Constant duty") && !vandor::reactor::HeatStreamsIn(*this) && given(QR) && given(P) &&
                given(LEVEL) && LEVEL.v() > 0.0 && given(FOUT) && FOUT.v() > 0.0 && in.complete && in.any();
  std::vector<double> z;
  for (const char* c : each(ComponentList)) {
    closed = closed && given(ZOUT(c));
    z.push_back(ZOUT(c).v());
  }
  const double tMin = (*T_MIN).v(), tMax = (*T_MAX).v();
  const bool twoPhase = Present(rv::kTwoPhase);
  const vandor::BubblePointDuty least =
      closed ? vandor::DutyToBubblePoint(*this, z, FOUT.v(), in.enthalpy, P.v(), twoPhase) : vandor::BubblePointDuty{};
  double dew = NAN;
  const double hv = closed && twoPhase ? vandor::VapourAtDewPoint(ComponentList, z, P.v(), dew) : NAN;
  const double dry = FOUT.v() * hv - in.enthalpy;
  const bool below = least.below(QR.v(), tMin, tMax);
  const bool past = std::isfinite(dry) && std::isfinite(dew) && dew > tMin && dew < tMax && QR.v() > dry;
  const std::string liquid = is(VALIDPHASES, "Vapor-Liquid") ? "\"Liquid-Only\"" : "\"Liquid-FreeWater\"";
  s.noAnswer(below  ? vandor::BelowBubblePointNote(PathName(), "tank", QR.v(), least,
                                                   "all that feeds it, FOUT = " + zek::ShownNumber(FOUT.v()) + " kmol/h",
                                                   P.v(), "its LEVEL = " + zek::ShownNumber(LEVEL.v()) + " m leaves",
                                                   ", or VALIDPHASES " + liquid + " for contents that hold no vapour")
             : past ? PathName() + ": the tank boils its feed away: its duty QR = " + zek::ShownNumber(QR.v()) +
                          " GJ/h passes the " + zek::ShownNumber(dry) + " GJ/h that boil all that feeds it, FOUT = " +
                          zek::ShownNumber(FOUT.v()) + " kmol/h, to vapour at its dew point of " +
                          zek::ShownNumber(dew) + " C at P = " + zek::ShownNumber(P.v()) +
                          " bar; the liquid outflow FL_OUT would be below 0 with the liquid its LEVEL = " +
                          zek::ShownNumber(LEVEL.v()) + " m holds still in it.  Give a duty below " +
                          zek::ShownNumber(dry) + " GJ/h, or more feed"
                    : std::string());
}

// The duty at the tank's T as it stands, by the heat option's statements
// (from 276) in the walk's order: a medium's at one temperature, the
// steam's or the evaporating medium's limited by its flow; the log
// mean's, whose medium's outlet is shot on the duty through the wall
// (from halfway between T and the medium's inlet: an end at or past T
// has no log mean); or the jacket's ("Dynamic"), whose outlet temperature
// closes its steady balance with the duty through the wall, shot on that
// balance.  Each trial of a shot follows the equations at its outlet
// temperature (the log mean's call, the medium's balance, the duty).
void ZQ_REACTORBASE2::DutyAtTemperature(vandor::Starter& s) {
  using vandor::dsl::is;
  const bool lmtd = is(HEATOPT, "LMTD"), jacket = is(HEATOPT, "Dynamic");
  if (lmtd && (!s.known(TMED_IN) || s.known(TMED_OUT))) return;
  if (lmtd || jacket)
    s.shoot(lmtd ? 279 : 290, TMED_OUT, lmtd ? 0.5 * (TMED_IN.v() + T.v()) : TMED_OUT.v(),
            [&] { s.follow(); });  // why: the outlet reaches the log mean or the jacket's balance also through the duty
  else if (is(HEATOPT, "Constant temperature") || is(HEATOPT, "Condensing") || is(HEATOPT, "Evaporating"))
    s.follow();
}

// A steady stirred tank of one phase (a vapour's balances are apparent
// whatever TRUECOMPS says; a liquid's on the true basis hold the true
// holdups, the generation feeding back): what leaves is what enters.  The
// component balances and the closure of the product's composition are
// one block (Z_OUT and F_OUT), shot on the closure with each trial's
// composition from the balances in the walk's order; the energy balance
// then reads the contents' enthalpy at T, shot on it, each trial following
// the equations at T (the duty's call, the contents' sub-model).  Without it the walk stops at the block,
// and the contents and everything downstream of the product begin at
// their types' defaults (25 C, 10 kmol/h).  Holdups given (a run's
// initial ones) are the contents themselves: the walk's order serves.
void ZQ_REACTORBASE2::SingleContentsStart(vandor::Starter& s) {
  using vandor::dsl::each;
  using vandor::dsl::is;
  const bool vapour = is(VALIDPHASES, "Vapor-Only");
  const bool trueLiquid = !vapour && is(TRUECOMPS, "YES");
  for (const char* c : each(ComponentList))
    if (s.known(MC(c)) || s.known(Z_OUT(c)) || (trueLiquid && s.known(MCP(c)))) return;
  const int closure = vapour ? 191 : trueLiquid ? 195 : 198;
  auto product = [&] {
    const double from = s.known(FOUT) ? FOUT.v() : F_OUT.v();
    s.shoot(closure, F_OUT, from, [&] {  // why: the closure reaches F_OUT only through each trial's composition
      if (!trueLiquid) return s.follow();
      for (const char* c : each(ComponentList))
        s.guess(Z_OUT(c), MCP(c).DERIVATIVE());  // the balance's; its generation's feedback reads a holdup not yet known
    });
  };
  // The electrolyte flash, walked, guesses its composition from its own
  // defaults, which the walk would hand to the product through the tie:
  // on the true basis the product comes first, the generation's feedback
  // at its start (the holdup it scales not yet known).
  if (trueLiquid) product();
  s.follow();
  if (!trueLiquid) product();
  if (s.known(T)) return;
  // The balance (the equation that reads the energy's rate) reaches T
  // only through the duty's call and the contents.
  s.shoot(T, E.DERIVATIVE(), [&] { s.follow(); });
}

// Heated by a medium ("Constant temperature", "LMTD"), a steady stirred
// tank of one component in two phases fed nothing (as
// SaturatedContentsStart's) passes no heat, so the medium holds it at its own
// temperature (T_MED, or TMED_IN, where the log mean closes on the medium
// leaving as it enters), while two phases at the given P stand at its
// boiling point: apart, no steady state holds both (T would be held twice,
// and the duty UA (T_MED - T) that saturation leaves could leave only by
// an outflow below 0).  The refusal names the tank, the medium's
// temperature and the boiling point; empty where they meet within 1e-9 of
// the absolute temperature (the package's boiling point carried to ten
// digits), or where the package has none.
std::string ZQ_REACTORBASE2::MediumOffSaturation(double p, const ZQ_TEMPERATURE& medium) {
  const std::vector<double> one{1.0};
  double boiling = NAN;
  vandor::LiquidAtBubblePoint(ComponentList, one, p, boiling);
  if (!std::isfinite(boiling) || std::fabs(boiling - medium.v()) <= 1e-9 * (std::fabs(boiling) + 273.15)) return {};
  return PathName() + ": no flow passes through it (FOUT = 0 given) and it holds one component in two phases, " +
         "VALIDPHASES \"" + VALIDPHASES.v() + "\": at the given P = " + zek::ShownNumber(p) +
         " bar they stand at its boiling point of " + zek::ShownNumber(boiling) +
         " C, while in a steady state no heat passes and the medium holds them at its " + medium.Name() + " = " +
         zek::ShownNumber(medium.v()) + " C: no steady state holds both (with P free nothing fixes it); give " +
         medium.Name() + " = " + zek::ShownNumber(boiling) +
         " C, one phase, a flow into it, or run it from a state";
}

ZQ_TEMPERATURE* ZQ_REACTORBASE2::MediumTemperature() {
  using vandor::dsl::is;
  if (is(HEATOPT, "Constant temperature")) return &T_MED;
  if (is(HEATOPT, "LMTD")) return &TMED_IN;
  return nullptr;
}

// Refused before any Newton step where every value it reads is given: a
// steady stirred tank of one component in two phases, nothing fed (FOUT
// given 0, its holdup's derivative held at 0), P given and T not, under a
// medium given with UA above 0.  A medium's temperature the walk finds
// (another model's) is weighed at the start instead, and said after the
// failed solve.
bool ZQ_REACTORBASE2::RefusesMediumOffSaturation(std::string& why, const ZQ_GivenTest& given) {
  using vandor::dsl::each;
  using vandor::dsl::is;
  ZQ_TEMPERATURE* const held = MediumTemperature();
  if (!held || !is(RTYPE, "CSTR") || !Present(rv::kTwoPhase) || PDRIVEN.v()) return false;
  ZQ_TEMPERATURE& medium = *held;
  if (!given.Given(medium) || !given.Given(P) || given.Given(T) || !given.Given(UA) || !(UA.v() > 0.0)) return false;
  if (!given.Given(FOUT) || FOUT.v() != 0.0) return false;
  int count = 0;
  const char* first = nullptr;
  for (const char* c : each(ComponentList)) first = count++ == 0 ? c : first;
  if (count != 1) return false;
  auto& rate = MC(first).DERIVATIVE();
  if (!given.Given(rate) || rate.v() != 0.0) return false;
  const std::string refused = MediumOffSaturation(P.v(), medium);
  if (refused.empty()) return false;
  why += "\n  " + refused;
  return true;
}

// A steady stirred tank of one component with two phases, fed nothing (every
// inflow given at 0, its LEVEL given, not pressure driven): what it holds
// stands at saturation, T at the package's boiling point at the given P
// or P at the package's vapour pressure at the given T, and nothing leaves
// it.  Nothing entering, the walk has no mix to start the flash at: the
// flash waits at its type's defaults (25 C, half vapour, 10 kmol/h out),
// and from there Newton's method drives the outflows onto their bound of
// 0 and the fractions onto theirs of 1 together, the liquid's outflow
// held at 0 while the vapour's still flows, and no step lowers the
// residuals (n-hexane, methanol and propane stopped some 1e-7 short;
// water reached its answer in 30 iterations).  So the contents start as
// they are held: the saturation state, the outflows at 0, the vapour's
// share VF shot on the vapour's holdup (MV = RHOV VV), each trial starting
// the flash at that share (a pure component at its boiling point takes
// the share it is given), within a shot of M on the liquid's holdup
// (ML = RHOL VL).  Nothing where T and P are both known or neither is,
// where the package knows the component not, or where the shot finds no
// share within (0, 1).
void ZQ_REACTORBASE2::SaturatedContentsStart(vandor::Starter& s) {
  using vandor::dsl::each;
  if (!vandor::dsl::is(RTYPE, "CSTR") || PDRIVEN.v() || !s.known(LEVEL) || s.known(M) || s.known(VF)) return;
  if (s.known(T) == s.known(P)) return;
  if (vandor::SizeOfSet((*ComponentList).Components.v()) != 1) return;
  vandor::Entering in;
  in.connections(s, ComponentList, IN_F);
  if (in.any() || !in.complete) return;
  const std::vector<double> one{1.0};
  // A medium that passes no heat (UA 0) holds nothing off saturation.
  if (ZQ_TEMPERATURE* const medium = MediumTemperature();
      medium && s.known(*medium) && s.known(P) && !(s.known(UA) && !(UA.v() > 0.0)))
    s.noAnswer(MediumOffSaturation(P.v(), *medium));
  const bool pressureKnown = s.known(P);
  double saturation = NAN;  // the unknown one of T and P
  if (pressureKnown) {
    vandor::LiquidAtBubblePoint(ComponentList, one, P.v(), saturation);
  } else {
    // The pressure whose ratio K(T, P) is 1, by P K at P: Raoult's ratio
    // gives it in one step, the package's others in a few.
    const std::optional<ferrant::PropertyPackage> package = vandor::PackageOver(ComponentList, 1);
    if (!package) return;
    double p = 1.0;
    for (int i = 0; i < 50; ++i) {
      const double k = package->KValues(T.v(), p, one)[0].v;
      if (!(k > 0.0) || !std::isfinite(k)) return;
      p *= k;
      if (std::fabs(std::log(k)) <= 1e-12) break;
    }
    saturation = p;
  }
  if (!std::isfinite(saturation)) return;
  auto& flash = PFLASH2(1);
  auto saturated = [&] {
    s.set(pressureKnown ? static_cast<ZQ_VarParam&>(T) : static_cast<ZQ_VarParam&>(P), saturation);
    vandor::SetWhereUnknown(s, FL_OUTR, 0.0);
    vandor::SetWhereUnknown(s, FV_OUTR, 0.0);
  };
  auto held = [&] {
    s.ties(flash);
    vandor::SetEachWhereUnknown(s, ComponentList, flash.Z, one);
    s.sub(flash);
    s.ties(flash);
  };
  zek::BeginStartTrial();
  saturated();
  s.shoot(219, M, [&] {  // why: M reaches ML = RHOL VL only through the phase holdups
    s.shoot(220, VF, 0.5, [&] {  // why: VF reaches MV = RHOV VV only through the holdups and the flash at that share
      held();
      s.follow();
    });
    s.follow();
  });
  const double vapour = s.known(VF) ? VF.v() : NAN;
  zek::EndStartTrial();
  if (!(vapour > 0.0 && vapour < 1.0)) return;
  saturated();
  s.set(VF, vapour);
  held();
  s.follow();
}

VR_MODEL_EXPORTS(REACTORBASE2)
