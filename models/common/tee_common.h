// What the two tees (splitter and mixer) share: the flowsheet-wide
// defaults, the choice of property sub-models by VALIDPHASES, the ties of
// those sub-models to the tee (mixture and leg), the mixture and leg
// properties per phase set, the leg's velocity-head chain and the
// reverse-flow mixing weights.  Each tee passes its own statement numbers,
// names and the quantities that differ (the mixture pressure, the leg
// port), so the shared pieces write each statement once.
#pragma once
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "boundary/dsl.h"
#include "models/common/common_components.h"
#include "models/common/start_steps.h"
#include "platform/base/ports.h"
#include "platform/base/property_models.h"
#include "platform/base/three_phase_models.h"

namespace vandor::tee {

// The property sub-models VALIDPHASES selects; any other value selects
// none.
enum class Phases { None, Vapour, Liquid, VapourLiquid, ThreePhase };

inline Phases PhasesOf(const ZQ_STRINGPARAMETER& validPhases) {
  using dsl::is;
  if (is(validPhases, "Vapor-Only")) return Phases::Vapour;
  if (is(validPhases, "Liquid-Only")) return Phases::Liquid;
  if (is(validPhases, "Vapor-Liquid")) return Phases::VapourLiquid;
  if (is(validPhases, "Vapor-Liquid-Liquid")) return Phases::ThreePhase;
  return Phases::None;
}

// Statements 1-39: the flowsheet-wide values, through the links.
template <class A, class Tee>
void GlobalDefaults(A& a, Tee& t) {
  a(1, *t.ATTSET, ZQ_StrSetValue("FRAGFLOW\"HTHFLOW\"LCB\"LSMOM\"SCB\"SMOM\"TMOM\"ZMOM\""));
  a(2, *t.CATATTSET, ZQ_StrSetValue("CDSFLOW\"CPSFLOW\""));
  a(3, *t.CATSITEATTSET, ZQ_StrSetValue("CIONFLOW\"CISFLOW\"CVSFLOW\"P0FLOW\"PT0FLOW\""));
  a(4, *t.DEL_PL, 0.0001);
  a(5, *t.DEL_PU, 5.0);
  a(6, *t.DEL_VL, -0.005);
  a(7, *t.DEL_VU, -0.005);
  a(8, *t.DELTA_T, 5.0);
  a(9, *t.DISTRIBUTION, "Off");
  a(10, *t.DPMAX, 5000.0);
  a(11, *t.DPMIN, 0.0);
  a(12, *t.EPS, 1e-05);
  a(13, *t.F_MAX, 1e6);
  a(14, *t.GLOBALPDRIVEN, false);
  a(15, *t.GLOBALRFLOW, false);
  a(16, *t.NPTSMWD, 100);
  a(17, *t.ONE, 1.0);
  a(18, *t.P_MAX, 500.0);
  a(19, *t.P_MIN, 1e-05);
  // The flowsheet's pi, as rounded there.
  a(20, *t.PI, 3.141593);
  a(21, *t.SEGATTSET,
    ZQ_StrSetValue("CIS-FLOW\"LEFLOW\"LSFLOW\"SFLOW\"TDBFLOW\"TRANSFLO\"XFLOW\""));
  a(22, *t.SFLOW_SCALE, 0.001);
  a(23, *t.SITEATTSET,
    ZQ_StrSetValue("ASSMOM\"ASTMOM\"DSSMOM\"DSTMOM\"LSSMOM\"LSTMOM\"SATFLOW\"SLCB\"SSCB\"SSMOM\""
                   "STMOM\"SZMOM\""));
  a(24, *t.SITESEGATTSET,
    ZQ_StrSetValue("ASEFLOW\"ASSFLOW\"DSEFLOW\"DSSFLOW\"LSEFLOW\"LSSFLOW\"SSFLOW\""));
  a(25, *t.SMOM_SCALE, 1.0);
  a(26, *t.STRAVAIL, ZQ_StrSetValue("Liquid\"Vapor\""));
  a(27, *t.T_MAX, 1995.0);
  a(28, *t.T_MIN, -214.0);
  a(29, *t.TAMB, 10.0);
  a(30, (*t.TAMB).SPEC(), ZQ_Fixed);
  a(31, *t.UCF1, 3600.0);
  a(32, *t.UCF13, 0.0001);
  a(33, *t.UCF18, 1e6);
  a(34, *t.UCF6, 0.0036);
  a(35, *t.UCF8, 1e-05);
  a(36, *t.UEC1, 9.80665);
  a(37, *t.UPPER, 100000);
  a(38, *t.ZERO, 0.0);
  a(39, *t.ZMOM_SCALE, 0.001);
}

// The presence sets of the eight property sub-model arrays, statements
// first to first + 7: the mixture's four, then the leg's.
template <class A, class Tee>
void PhaseSets(A& a, Tee& t, int first) {
  const Phases p = PhasesOf(t.VALIDPHASES);
  a.presence(first, t.ZQ_PVAP_SET1, p == Phases::Vapour);
  a.presence(first + 1, t.ZQ_PLIQ_SET1, p == Phases::Liquid);
  a.presence(first + 2, t.ZQ_PFLASH2_SET1, p == Phases::VapourLiquid);
  a.presence(first + 3, t.ZQ_PFLASH3_SET1, p == Phases::ThreePhase);
  a.presence(first + 4, t.ZQ_PVAPLEG_SET1, p == Phases::Vapour);
  a.presence(first + 5, t.ZQ_PLIQLEG_SET1, p == Phases::Liquid);
  a.presence(first + 6, t.ZQ_PFLASH2LEG_SET1, p == Phases::VapourLiquid);
  a.presence(first + 7, t.ZQ_PFLASH3LEG_SET1, p == Phases::ThreePhase);
}

// Blocks 1-45: the mixture's sub-model at the tee's state; its pressure is
// `pressure` (the splitter's straight product, the mixer's own P).
template <class M, class Tee, class Pressure>
void MixtureTies(M& m, Tee& t, Pressure& pressure) {
  column::SubModelLinks<M, Phases> links{m, PhasesOf(t.VALIDPHASES)};
  auto& comps = t.ComponentList;
  using V = ZQ_PROPS_VAPOR;
  links.tie(1, t.PVAP, Phases::Vapour, &V::HV, t.H);
  links.tie(2, t.PVAP, Phases::Vapour, &V::P, pressure);
  links.tieEach(3, t.PVAP, Phases::Vapour, &V::Y, t.Z, comps);
  links.tie(4, t.PVAP, Phases::Vapour, &V::T, t.T);
  links.tie(5, t.PVAP, Phases::Vapour, &V::RHOV, t.RHOV);
  links.tie(6, t.PVAP, Phases::Vapour, &V::MWV, t.MWV);
  using L = ZQ_PROPS_LIQUID;
  links.tie(7, t.PLIQ, Phases::Liquid, &L::HL, t.H);
  links.tie(8, t.PLIQ, Phases::Liquid, &L::P, pressure);
  links.tieEach(9, t.PLIQ, Phases::Liquid, &L::X, t.Z, comps);
  links.tie(10, t.PLIQ, Phases::Liquid, &L::T, t.T);
  links.tie(11, t.PLIQ, Phases::Liquid, &L::RHOL, t.RHOL);
  links.tie(12, t.PLIQ, Phases::Liquid, &L::MWL, t.MWL);
  using F2 = ZQ_PROPS_FLASH2;
  const Phases vl = Phases::VapourLiquid;
  links.tie(13, t.PFLASH2, vl, &F2::H, t.H);
  links.tie(14, t.PFLASH2, vl, &F2::P, pressure);
  links.tieEach(15, t.PFLASH2, vl, &F2::Z, t.Z, comps);
  links.tieEach(16, t.PFLASH2, vl, &F2::X, t.X, comps);
  links.tieEach(17, t.PFLASH2, vl, &F2::Y, t.Y, comps);
  links.tie(18, t.PFLASH2, vl, &F2::LF, t.LF);
  links.tie(19, t.PFLASH2, vl, &F2::VF, t.VF);
  links.tie(20, t.PFLASH2, vl, &F2::T, t.T);
  links.tie(21, t.PFLASH2, vl, &F2::HL, t.HL);
  links.tie(22, t.PFLASH2, vl, &F2::RHOL, t.RHOL);
  links.tie(23, t.PFLASH2, vl, &F2::MWL, t.MWL);
  links.tie(24, t.PFLASH2, vl, &F2::HV, t.HV);
  links.tie(25, t.PFLASH2, vl, &F2::RHOV, t.RHOV);
  links.tie(26, t.PFLASH2, vl, &F2::MWV, t.MWV);
  using F3 = ZQ_PROPS_FLASH3;
  const Phases vll = Phases::ThreePhase;
  links.tie(27, t.PFLASH3, vll, &F3::H, t.H);
  links.tie(28, t.PFLASH3, vll, &F3::P, pressure);
  links.tieEach(29, t.PFLASH3, vll, &F3::Z, t.Z, comps);
  links.tieEach(30, t.PFLASH3, vll, &F3::X1, t.X1, comps);
  links.tieEach(31, t.PFLASH3, vll, &F3::X2, t.X2, comps);
  links.tieEach(32, t.PFLASH3, vll, &F3::Y, t.Y, comps);
  links.tie(33, t.PFLASH3, vll, &F3::LF1, t.LF1);
  links.tie(34, t.PFLASH3, vll, &F3::LF2, t.LF2);
  links.tie(35, t.PFLASH3, vll, &F3::VF, t.VF);
  links.tie(36, t.PFLASH3, vll, &F3::T, t.T);
  links.tie(37, t.PFLASH3, vll, &F3::HL1, t.HL1);
  links.tie(38, t.PFLASH3, vll, &F3::HL2, t.HL2);
  links.tie(39, t.PFLASH3, vll, &F3::RHOL1, t.RHOL1);
  links.tie(40, t.PFLASH3, vll, &F3::RHOL2, t.RHOL2);
  links.tie(41, t.PFLASH3, vll, &F3::MWL1, t.MWL1);
  links.tie(42, t.PFLASH3, vll, &F3::MWL2, t.MWL2);
  links.tie(43, t.PFLASH3, vll, &F3::HV, t.HV);
  links.tie(44, t.PFLASH3, vll, &F3::RHOV, t.RHOV);
  links.tie(45, t.PFLASH3, vll, &F3::MWV, t.MWV);
}

// Blocks 46-76: the leg's sub-model at the leg port's pressure, from the
// leg's enthalpy and composition (no temperature tie: the sub-model solves
// its temperature from HLEG).
template <class M, class Tee, class Pressure>
void LegTies(M& m, Tee& t, Pressure& pressure) {
  column::SubModelLinks<M, Phases> links{m, PhasesOf(t.VALIDPHASES)};
  auto& comps = t.ComponentList;
  using V = ZQ_PROPS_VAPOR;
  links.tie(46, t.PVAPLEG, Phases::Vapour, &V::HV, t.HLEG);
  links.tie(47, t.PVAPLEG, Phases::Vapour, &V::P, pressure);
  links.tieEach(48, t.PVAPLEG, Phases::Vapour, &V::Y, t.ZLEG, comps);
  links.tie(49, t.PVAPLEG, Phases::Vapour, &V::RHOV, t.RHOV_LEG);
  links.tie(50, t.PVAPLEG, Phases::Vapour, &V::MWV, t.MWV_LEG);
  using L = ZQ_PROPS_LIQUID;
  links.tie(51, t.PLIQLEG, Phases::Liquid, &L::HL, t.HLEG);
  links.tie(52, t.PLIQLEG, Phases::Liquid, &L::P, pressure);
  links.tieEach(53, t.PLIQLEG, Phases::Liquid, &L::X, t.ZLEG, comps);
  links.tie(54, t.PLIQLEG, Phases::Liquid, &L::RHOL, t.RHOL_LEG);
  links.tie(55, t.PLIQLEG, Phases::Liquid, &L::MWL, t.MWL_LEG);
  using F2 = ZQ_PROPS_FLASH2;
  const Phases vl = Phases::VapourLiquid;
  links.tie(56, t.PFLASH2LEG, vl, &F2::H, t.HLEG);
  links.tie(57, t.PFLASH2LEG, vl, &F2::P, pressure);
  links.tieEach(58, t.PFLASH2LEG, vl, &F2::Z, t.ZLEG, comps);
  links.tie(59, t.PFLASH2LEG, vl, &F2::LF, t.LF_LEG);
  links.tie(60, t.PFLASH2LEG, vl, &F2::VF, t.VF_LEG);
  links.tie(61, t.PFLASH2LEG, vl, &F2::RHOL, t.RHOL_LEG);
  links.tie(62, t.PFLASH2LEG, vl, &F2::RHOV, t.RHOV_LEG);
  links.tie(63, t.PFLASH2LEG, vl, &F2::MWL, t.MWL_LEG);
  links.tie(64, t.PFLASH2LEG, vl, &F2::MWV, t.MWV_LEG);
  using F3 = ZQ_PROPS_FLASH3;
  const Phases vll = Phases::ThreePhase;
  links.tie(65, t.PFLASH3LEG, vll, &F3::H, t.HLEG);
  links.tie(66, t.PFLASH3LEG, vll, &F3::P, pressure);
  links.tieEach(67, t.PFLASH3LEG, vll, &F3::Z, t.ZLEG, comps);
  links.tie(68, t.PFLASH3LEG, vll, &F3::LF1, t.LF1_LEG);
  links.tie(69, t.PFLASH3LEG, vll, &F3::LF2, t.LF2_LEG);
  links.tie(70, t.PFLASH3LEG, vll, &F3::VF, t.VF_LEG);
  links.tie(71, t.PFLASH3LEG, vll, &F3::RHOL1, t.RHOL1_LEG);
  links.tie(72, t.PFLASH3LEG, vll, &F3::RHOL2, t.RHOL2_LEG);
  links.tie(73, t.PFLASH3LEG, vll, &F3::RHOV, t.RHOV_LEG);
  links.tie(74, t.PFLASH3LEG, vll, &F3::MWL1, t.MWL1_LEG);
  links.tie(75, t.PFLASH3LEG, vll, &F3::MWL2, t.MWL2_LEG);
  links.tie(76, t.PFLASH3LEG, vll, &F3::MWV, t.MWV_LEG);
}

// The starts of the leg's flash (the start walk, boundary/starts.h): its
// pressure, composition and enthalpy in through its ties (no tie gives
// its T), its own starts, its fractions and phase properties out through
// the same ties, and the leg's density and molar weight from them; one
// phase's properties through their ties alike.
template <class Tee>
void LegStarts(Starter& s, Tee& t) {
  const Phases phases = PhasesOf(t.VALIDPHASES);
  if (phases == Phases::Vapour) {
    TiedEach(s, t.PVAPLEG, t.ZQ_PVAPLEG_SET1);
  } else if (phases == Phases::Liquid) {
    TiedEach(s, t.PLIQLEG, t.ZQ_PLIQLEG_SET1);
  } else if (phases == Phases::VapourLiquid) {
    s.tied(t.PFLASH2LEG(1));
  } else if (phases == Phases::ThreePhase) {
    s.tied(t.PFLASH3LEG(1));
  }
}

// The names of one block of mixture properties, in the order of the
// statements: vapour 2, liquid 3, vapour-liquid 3, three-phase 4.
using PropertyNames = std::array<const char*, 12>;

// Molar weight, molar density and liquid mass densities of one state (the
// mixture's or the leg's), in block k, by the phases VALIDPHASES holds.
// The densities are divided without a guard.
template <class M, class S>
void StateProperties(M& m, int k, Phases phases, const PropertyNames& n, const S& s) {
  using namespace vandor::dsl;
  m.block(k, [&] {
    switch (phases) {
      case Phases::Vapour:
        m.eq(n[0], s.MW == s.MWV);
        m.eq(n[1], s.RHO == s.RHOV);
        break;
      case Phases::Liquid:
        m.eq(n[2], s.MW == s.MWL);
        m.eq(n[3], s.RHO == s.RHOL);
        m.eq(n[4], s.RHOML == s.RHOL * s.MWL);
        break;
      case Phases::VapourLiquid:
        m.eq(n[5], 1.0 == s.RHO * (s.LF / s.RHOL + s.VF / s.RHOV));
        m.eq(n[6], s.MW == s.LF * s.MWL + s.VF * s.MWV);
        m.eq(n[7], s.RHOML == s.RHOL * s.MWL);
        break;
      case Phases::ThreePhase:
        m.eq(n[8], 1.0 == s.RHO * ((s.LF1 / s.RHOL1 + s.LF2 / s.RHOL2) + s.VF / s.RHOV));
        m.eq(n[9], s.MW == (s.LF1 * s.MWL1 + s.LF2 * s.MWL2) + s.VF * s.MWV);
        m.eq(n[10], s.RHOML1 == s.RHOL1 * s.MWL1);
        m.eq(n[11], s.RHOML2 == s.RHOL2 * s.MWL2);
        break;
      case Phases::None:
        break;
    }
  });
}

// The quantities of one state under the names StateProperties reads.
template <class Q>
struct State {
  Q &MW, &MWV, &MWL, &MWL1, &MWL2, &RHO, &RHOV, &RHOL, &RHOL1, &RHOL2, &RHOML, &RHOML1, &RHOML2,
      &LF, &LF1, &LF2, &VF;
};
template <class Tee>
auto MixtureQuantities(Tee& t) {
  return State<ZQ_REALVARIABLE>{t.MW,    t.MWV,    t.MWL,    t.MWL1,   t.MWL2, t.RHO,
                                t.RHOV,  t.RHOL,   t.RHOL1,  t.RHOL2,  t.RHOML, t.RHOML1,
                                t.RHOML2, t.LF,    t.LF1,    t.LF2,    t.VF};
}
template <class Tee>
auto LegQuantities(Tee& t) {
  return State<ZQ_REALVARIABLE>{t.MW_LEG,    t.MWV_LEG,    t.MWL_LEG,   t.MWL1_LEG, t.MWL2_LEG,
                                t.RHO_LEG,   t.RHOV_LEG,   t.RHOL_LEG,  t.RHOL1_LEG,
                                t.RHOL2_LEG, t.RHOML_LEG,  t.RHOML1_LEG, t.RHOML2_LEG,
                                t.LF_LEG,    t.LF1_LEG,    t.LF2_LEG,   t.VF_LEG};
}

// The leg's flow area, velocity and velocity-head loss, blocks k to k + 2:
// "Area", "Vel_eq" on the leg port's flow, "Pdrop_corr".  The loss has
// the sign of VEL; EPS keeps its slope off zero at VEL = 0.
template <class M, class Tee, class Flow>
void VelocityHeads(M& m, Tee& t, int k, Flow& legFlow) {
  using namespace vandor::dsl;
  ZQ_REALPARAMETER &pi = *t.PI, &ucf1 = *t.UCF1, &ucf8 = *t.UCF8, &eps = *t.EPS;
  m.block(k, [&] { m.eq("Area", t.A == 0.25 * (pi * sqr(t.DIAM))); });
  m.block(k + 1, [&] { m.eq("Vel_eq", legFlow == (t.VEL * t.A) * (t.RHO_LEG * ucf1)); });
  m.block(k + 2, [&] {
    m.eq("Pdrop_corr", 2 * t.P_DROPC == (t.RHO_LEG * t.MW_LEG) *
                                            ((t.KH * t.VEL) * ((abs(t.VEL) + eps) * ucf8)));
  });
}

// A statement's name: its number ("ZQ_Eqn<n>") or a text of its own.
struct Name {
  int number;
  const char* text = nullptr;
};
template <class M, class E>
void Eq(M& m, Name n, const E& e) {
  if (n.text)
    m.eq(n.text, e);
  else
    m.eq(n.number, e);
}
// The names of the leg-state statements: forward, reverse (the two
// branches of the run-time test) and the forward-only form, three each.
using LegStateNames = std::array<Name, 9>;

// Block k: the velocity heads in use and the leg stream's state, from what
// flows through the leg port.  With reverse flow a run-time conditional
// (`condition`, on the sign of the port's flow, zero counting as forward)
// takes the port's forward or reverse state; otherwise the forward state.
template <class M, class Tee>
void LegState(M& m, Tee& t, int k, bool reverseFlow, int condition, ZQ_MATERIALPORTRPREV& port,
              const LegStateNames& n) {
  using namespace vandor::dsl;
  auto comps = [&] { return column::CommonComponents(m, t.ComponentList, port.ComponentList); };
  auto forward = [&](int first) {
    Eq(m, n[first], t.KH == t.KHEAD);
    for (const char* c : comps()) Eq(m, n[first + 1], t.ZLEG(c) == port.Z(c));
    Eq(m, n[first + 2], t.HLEG == port.H);
  };
  m.block(k, [&] {
    if (reverseFlow) {
      m.cond(condition, port.F >= 0, [&] { forward(0); },
             [&] {
               Eq(m, n[3], t.KH == t.KHEADREV);
               for (const char* c : comps()) Eq(m, n[4], t.ZLEG(c) == port.ZREV(c));
               Eq(m, n[5], t.HLEG == port.HREV);
             });
    } else {
      forward(6);
    }
  });
}

// The mean standard liquid volume of the mixture, normalised by its
// composition sum.
template <class Tee>
auto MeanStandardVolume(Tee& t) {
  using namespace vandor::dsl;
  return sum(t.ComponentList, [&](const char* c) { return t.Z(c) * t.VLSTDC(c); }) /
         sum(t.ComponentList, [&](const char* c) { return term(t.Z(c)); });
}

// The reverse-flow weights: a stream entering in its design direction
// floored at e = EPS/NS, max(e, F); one leaving in it, entering only when
// its flow is negative, as min(-e, F) (at most -e).  The quotient is its
// own subtree at every place it stands.
template <class Tee>
auto InWeight(Tee& t, ZQ_REALVARIABLE& flow) {
  using namespace vandor::dsl;
  return max(*t.EPS / t.NS, flow);
}
template <class Tee>
auto BackWeight(Tee& t, ZQ_REALVARIABLE& flow) {
  using namespace vandor::dsl;
  return min(-(*t.EPS / t.NS), flow);
}

// --- assignments both tees make ---

// Statement seq: the component volumes fixed; seq + 1 to seq + 6: even
// start fractions of X, X1, X2, Y, Z, Z_IN, the count taken afresh for
// every element.
template <class Asg, class Tee>
void CompositionStarts(Asg& a, Tee& t, int seq) {
  using dsl::each;
  for (const char* c : each(t.ComponentList)) a(seq, t.VLSTDC(c).SPEC(), ZQ_Fixed);
  auto even = [&] { return 1.0 / SizeOfSet((*t.ComponentList).Components.v()); };
  int k = seq + 1;
  for (auto* x : {&t.X, &t.X1, &t.X2, &t.Y, &t.Z, &t.Z_IN}) {
    for (const char* c : each(t.ComponentList)) a(k, (*x)(c), even());
    ++k;
  }
}

// Statements seq to seq + 5: the leg's diameter and its velocity heads,
// forward and reverse, fixed with their values.
template <class Asg, class Tee>
void LegDefaults(Asg& a, Tee& t, int seq, double forward, double reverse) {
  // The leg is only ever above 0 across.
  t.DIAM.RequireAboveLower(), t.A.RequireAboveLower();
  a(seq, t.DIAM.SPEC(), ZQ_Fixed);
  a(seq + 1, t.DIAM, 0.1);
  a(seq + 2, t.KHEAD.SPEC(), ZQ_Fixed);
  a(seq + 3, t.KHEAD, forward);
  a(seq + 4, t.KHEADREV.SPEC(), ZQ_Fixed);
  a(seq + 5, t.KHEADREV, reverse);
}

// Without reverse flow a connected feed's reverse state is its
// neighbour's: fixed where the connection matches it.  Statements for
// TREV, HREV, AVREV and each ZREV(c).
template <class Asg, class Tee>
void FixMatchedReverseState(Asg& a, Tee& t, ZQ_MATERIALPORTRPREV& port, int seqT, int seqH,
                            int seqAV, int seqZ) {
  if (port.TREV.ISMATCHED().v()) a(seqT, port.TREV.SPEC(), ZQ_Fixed);
  if (port.HREV.ISMATCHED().v()) a(seqH, port.HREV.SPEC(), ZQ_Fixed);
  if (port.AVREV.ISMATCHED().v()) a(seqAV, port.AVREV.SPEC(), ZQ_Fixed);
  for (const char* c : dsl::each(t.ComponentList))
    if (port.ZREV(c).ISMATCHED().v()) a(seqZ, port.ZREV(c).SPEC(), ZQ_Fixed);
}

// --- the polymer and catalyst description ---

// The set of the distinct distribution points RARRAY(1..n): a fresh value
// per call.
template <class Tee>
ZQ_SetValue DistributionPointUnion(Tee& t, int n) {
  return UnionFn<ZQ_IntegerSetIter>(ZQ_IntSetValue(1, n), [&](const ZQ_IntegerSetIter& j) {
    const int point = t.RARRAY(j.v()).v();
    return ZQ_IntSetValue(point, point);
  });
}

// Statements seq to seq + 22 (a tee: 90-112): the description the
// component list gives, cut to the flowsheet's attribute names; the scales
// of the selected moments; n distribution points, evenly spaced in log10
// up to UPPER, and the set of the distinct ones.  Any holder with the
// members of PolymerDescriptionMembers and the scale links.
template <class Asg, class Tee>
void PolymerDescription(Asg& a, Tee& t, int n, int seq = 90) {
  const ZQ_ComponentListOptionArray& options = (*t.ComponentList).OPTIONS;
  a(seq, t.POLYMER, options("POLYMER").v());
  a(seq + 1, t.CATALYST, options("CATALYST").v());
  a(seq + 2, t.SEGMENTS, options("SEGMENTS").v());
  a(seq + 3, t.NSITES, OptionValueAsInteger(options("SITES").v()));
  a(seq + 4, t.SITES, ZQ_IntSetValue(1, t.NSITES.v()));
  a(seq + 5, t.POLYATTSEL, options("POLY-ATT").v());
  a(seq + 6, t.CATATTSEL, options("CATA-ATT").v());
  using dsl::Intersect;
  a(seq + 7, t.ATTS, Intersect(t.POLYATTSEL, *t.ATTSET));
  a(seq + 8, t.SEGATTS, Intersect(t.POLYATTSEL, *t.SEGATTSET));
  a(seq + 9, t.SITEATTS, Intersect(t.POLYATTSEL, *t.SITEATTSET));
  a(seq + 10, t.SITESEGATTS, Intersect(t.POLYATTSEL, *t.SITESEGATTSET));
  a(seq + 11, t.CATATTS, Intersect(t.CATATTSEL, *t.CATATTSET));
  a(seq + 12, t.CATSITEATTS, Intersect(t.CATATTSEL, *t.CATSITEATTSET));
  a(seq + 13, t.POLSCALESET,
    Intersect(ZQ_StrSetValue("SFLOW\"SMOM\"SSFLOW\"SSMOM\"SZMOM\"ZMOM\""), t.POLYATTSEL));
  auto scale = [&](int k, const char* att, ZQ_REALPARAMETER& value) {
    if (NameInSet(att, t.POLSCALESET.v())) a(k, t.POLSCALES(att), value.v());
  };
  scale(seq + 14, "ZMOM", *t.ZMOM_SCALE);
  scale(seq + 15, "SFLOW", *t.SFLOW_SCALE);
  scale(seq + 16, "SMOM", *t.SMOM_SCALE);
  scale(seq + 17, "SZMOM", *t.ZMOM_SCALE);
  scale(seq + 18, "SSFLOW", *t.SFLOW_SCALE);
  scale(seq + 19, "SSMOM", *t.SMOM_SCALE);

  a(seq + 20, t.RSET, ZQ_SetValue(static_cast<unsigned short>(KR_ARRAY)));
  for (int j : dsl::each(dsl::range(1, n))) {
    const double exponent = std::log10(static_cast<double>((*t.UPPER).v())) *
                            static_cast<double>(j) / static_cast<double>((*t.NPTSMWD).v());
    a(seq + 21, t.RARRAY(j), truncate(std::pow(10.0, exponent)));
  }
  a(seq + 22, t.RSET, DistributionPointUnion(t, n));
}

// A feed's polymer sets, statements seq to seq + 6.
template <class Asg, class Tee>
void FeedPolymerSets(Asg& a, Tee& t, ZQ_MATERIALPORTRPREV& port, int seq) {
  a(seq, port.SEGMENTS, t.SEGMENTS.v());
  a(seq + 1, port.RSET, t.RSET.v());
  a(seq + 2, port.SITES, t.SITES.v());
  a(seq + 3, port.ATTS, t.ATTS.v());
  a(seq + 4, port.SEGATTS, t.SEGATTS.v());
  a(seq + 5, port.SITEATTS, t.SITEATTS.v());
  a(seq + 6, port.SITESEGATTS, t.SITESEGATTS.v());
}
// A feed's catalyst sets, seq to seq + 2.
template <class Asg, class Tee>
void FeedCatalystSets(Asg& a, Tee& t, ZQ_MATERIALPORTRPREV& port, int seq) {
  a(seq, port.SITES, t.SITES.v());
  a(seq + 1, port.CATATTS, t.CATATTS.v());
  a(seq + 2, port.CATSITEATTS, t.CATSITEATTS.v());
}
// A product's catalyst sets without polymer, seq to seq + 2.
template <class Asg, class Tee>
void ProductCatalystSets(Asg& a, Tee& t, ZQ_MATERIALPORTRPREV& port, int seq) {
  a(seq, port.CATATTS, t.CATATTS.v());
  a(seq + 1, port.SITES, t.SITES.v());
  a(seq + 2, port.CATSITEATTS, t.CATSITEATTS.v());
}
// A product's whole description with polymer, seq to seq + 8.
template <class Asg, class Tee>
void ProductSets(Asg& a, Tee& t, ZQ_MATERIALPORTRPREV& port, int seq) {
  FeedPolymerSets(a, t, port, seq);
  a(seq + 7, port.CATATTS, t.CATATTS.v());
  a(seq + 8, port.CATSITEATTS, t.CATSITEATTS.v());
}
// Element 1 of the mixture's sub-model carries the polymer (the leg's
// sub-models do not): statements seq, seq + 1 for a vapour, then two each
// for the two-phase, three-phase and liquid sub-models.  The element may
// not exist yet in the call that selects it: the statements then wait for
// the next build round.
template <class Asg, class Tee>
void MixturePolymerSwitch(Asg& a, Tee& t, int seq) {
  auto polymer = [&](auto& array, int k) {
    for (int i : dsl::each(dsl::range(1, 1))) {
      a(k, array(i).POLYMER_FLAG, "yes");
      a(k + 1, array(i).POLYMER_SET, t.SEGMENTS.v());
    }
  };
  switch (PhasesOf(t.VALIDPHASES)) {
    case Phases::Vapour: polymer(t.PVAP, seq); break;
    case Phases::VapourLiquid: polymer(t.PFLASH2, seq + 2); break;
    case Phases::ThreePhase: polymer(t.PFLASH3, seq + 4); break;
    case Phases::Liquid: polymer(t.PLIQ, seq + 6); break;
    case Phases::None: break;
  }
}

}  // namespace vandor::tee
