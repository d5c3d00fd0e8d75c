// Pieces every flash sub-model writes alike: the bindings of the property
// procedures, the clipped phase fraction, the phase-property calls, the
// statements of a split built on one liquid (the balance with the vapour
// put in, the vapour's equilibrium under Murphree efficiency or not, the
// summations, the mixture enthalpy), the starts (Murphree inputs, Raoult's
// ratios, the vapour on a starting liquid 1), the member groups (the
// vapour-liquid flash's, the Murphree inputs, two liquids' properties with
// the vapour's among them, the ratios on liquid 1 and liquid 2's
// distribution), and the whole vapour-liquid flash over a model with the
// two-phase members.
//
// A flash kind with the two-phase members (VapourLiquidGroup) writes
// `VapourLiquid(m, *this)` and adds its own blocks after block 14.
//
// Every piece reads a model's members through Held, so a kind whose state
// lives in its holder (the _EXT kinds, reaching the holder's members
// through references) writes the same equations as a kind that owns it.
#pragma once
#include <algorithm>
#include <type_traits>
#include <cmath>
#include <cstddef>
#include <vector>

#include "boundary/dsl.h"
#include "boundary/starts.h"
#include "framework/framework.h"
#include "platform/base/activity_procedures.h"
#include "platform/base/option_types.h"
#include "platform/base/phase_property_procedures.h"
#include "platform/base/property_procedures.h"
#include "platform/base/variable_types.h"

namespace ferrant_detail {

// Raoult's K of a component at T (°C) and P (bar), as a starting value
// (1 where the component or the state gives none).
double StartingK(const char* component, double tC, double pBar);

// A member the model owns, or the holder's member it reaches through a
// reference: equations and bindings read both alike.
template <class T>
T& Held(T& own) {
  return own;
}
template <class T>
T& Held(ZQ_External<T>& reference) {
  return *reference;
}

// Binds one vector over the whole list.
template <class Proc, class Comp>
void BindVector(Proc& p, ZQ_COMPONENTLISTNAME& list, Comp& vector) {
  auto& v = Held(vector);
  std::vector<ZQ_VarParam*> elements;
  for (const char* c : vandor::dsl::each(list)) elements.push_back(&v(c));
  p.Argument();
  p.SetDimensionSize(static_cast<int>(elements.size()));
  for (ZQ_VarParam* e : elements) p.Element(*e);
}

// Binds one output: a vector over the whole list or a scalar.
template <class Proc, class Out>
void BindOutput(Proc& p, ZQ_COMPONENTLISTNAME& list, Out& out) {
  if constexpr (requires { Held(out)("A"); })
    BindVector(p, list, out);
  else
    p.Argument(Held(out));
}

// Binds T, P and a composition over the whole list, then the outputs.
template <class Proc, class Tv, class Pv, class Comp, class... Out>
void BindState(Proc& p, Tv& t, Pv& pr, ZQ_COMPONENTLISTNAME& list, Comp& x, Out&... out) {
  p.Argument(Held(t));
  p.Argument(Held(pr));
  BindVector(p, list, x);
  (BindOutput(p, list, out), ...);
}

// The slope a reported phase fraction keeps beyond each boundary of its
// clip (see ClippedFraction).
inline constexpr double kBeyondSlope = 1e-20;
// How far a reported fraction may stand from 0 or 1 where its phase is
// absent: the slope's departure (below 746 kBeyondSlope, see
// ClippedFraction) and the round-off of the fractions' sum near 1 (a
// fraction taken as 1 minus the others carries a few units of 1e-16).
inline constexpr double kAbsentPhaseTolerance = 1e-15;

// A reported phase fraction from its unbounded wide fraction: the clip
// c = max(0, min(wide, upper)) plus a small slope beyond each boundary,
//   fraction - c = kBeyondSlope (wide - c).
// Inside the range the fraction is the wide one.  Where the phase is absent
// the wide fraction leaves the range and the fraction stays within
// kBeyondSlope |wide - c| of its bound, so the system stays square and
// smooth as the phase vanishes.  The slope is what lets a fraction fixed at
// a bound (a holder's VF = 0, a bubble or dew point asked for) pin the
// state: only the boundary itself, wide = bound, meets it; with a flat
// clip every state beyond would.
//
// How far beyond: wherever the phase is absent, the wide fraction's
// distance past the bound is the logarithm of the saturation ratio its
// exp(fraction - wide) factor carries, less than 746 in magnitude for any
// ratio a double represents; so a reported fraction departs from 0 or 1 by
// less than 7.5e-18, below the round-off of a fraction near 1.  Where the
// fraction is fixed, Newton's method scales its row by its largest entry,
// the slope, so a slope this small still moves the wide fraction by the
// whole distance to the bound.  Where a holder's equation fixes it instead
// (VF = 0 written as an equation), VF stays an unknown and the slope is a
// pivot of the matrix, 1e-20 of the others: below the pivot ratio Newton's
// method accepts as regular, yet the factors give the exact direction (the
// slope takes the wide fraction to the bound in one step), and the host
// takes that step before any regularised one (see the holder of the
// saturation tests).  Written as
// a difference from the clip, so that the departure is never lost to the
// round-off of 1 + kBeyondSlope d.
template <class M, class F, class W, class U>
void ClippedFraction(M& m, int block, const char* name, F& fraction, W& wide, U upper) {
  using namespace vandor::dsl;
  m.block(block, [&] {
    const auto clip = max(0.0, min(wide, upper));
    m.eq(name, fraction - clip == kBeyondSlope * (wide - clip));
  });
}

// The top of ClippedFractionUnder's branch from the top: max(0, upper).
// A top that is a number (the liquid-liquid split's 1) is no expression.
template <class U>
auto ClipTop(U upper) {
  using namespace vandor::dsl;
  if constexpr (std::is_arithmetic_v<U>)
    return std::max(0.0, static_cast<double>(upper));
  else
    return max(0.0, upper);
}
// The branch from the top with the tie's slopes (ClippedFractionToAnEnd).
template <class M, class F, class W, class U>
void ClippedAtTheTopTied(M& m, const char* name, F& fraction, W& wide, U upper) {
  using namespace vandor::dsl;
  const auto tie = min(wide, upper) - wide - min(0.0, upper - wide);
  const auto clip = ClipTop(upper) + tie;
  m.eq(name, fraction - clip == kBeyondSlope * (wide - clip));
}
// ClippedFractionToAnEnd (below) under its whole condition `below`.
template <class M, class F, class W, class U, class C>
void ClippedFractionUnder(M& m, int block, const char* name, const char* end, F& fraction, W& wide, U upper,
                          const C& below) {
  using namespace vandor::dsl;
  m.block(block, [&] {
    m.cond(
        end, below,
        [&] {
          const auto clip = max(0.0, wide) + 0.0 * upper;
          m.eq(name, fraction - clip == kBeyondSlope * (wide - clip));
        },
        [&] { ClippedAtTheTopTied(m, name, fraction, wide, upper); });
  });
}
// The same whose branch from the top holds on below the top too where
// `apart` fails (the branch below the top holds where wide < upper and
// `apart`).  There that branch is a law with no end at the top for the
// tie to bridge: the fraction is
// the top itself, max(0, upper), on either side of it and on it, with no
// slope of wide (weighed by 0, read as on the other branches), so that
// the phase whose share is what the others leave is exactly absent.  The
// tie's slopes hold under the condition `tied` (apart) alone, where the
// branch from the top ends at it.
// Below the top the bottom has a hold of its own, under the condition
// `stands` (`present`): where `present` fails (the phase itself absent as
// a copy of the other) the fraction is the bottom itself, 0, on either
// side of it and on it, with no slope of wide (weighed by 0, as at the
// top), so that no share of the one liquid goes to it past the bottom and
// the share is exactly 0 wherever wide stands.  Held at the law below the
// bottom instead (kBeyondSlope wide, the clip's own row there), a wide
// fraction converged within rounding of the bottom left the share at its
// rounding times 1e-20 (1e-33 at LFW = -1e-13), a step of its value
// that Newton's test reads as unfound: a relief block's outlet flash of C1
// to C6 with water 1e-3 at a tenth vapour, started on that bottom, was
// refused so.  Held at 0 the share is found where its own row holds it
// (Newton::AskedMet), also at the noise the linear solve leaves it at
// from the rows its pivot was eliminated with.
template <class M, class F, class W, class U, class A, class P>
void ClippedFractionUnder(M& m, int block, const char* name, const char* end, const char* tied, F& fraction,
                          W& wide, U upper, const A& apart, const char* stands, const P& present) {
  using namespace vandor::dsl;
  const auto below = wide < upper && apart;
  m.block(block, [&] {
    m.cond(
        end, below,
        [&] {
          m.cond(
              stands, present,
              [&] {
                const auto clip = max(0.0, wide) + 0.0 * upper;
                m.eq(name, fraction - clip == kBeyondSlope * (wide - clip));
              },
              [&] { m.eq(name, fraction - 0.0 * upper == 0.0 * wide); });
        },
        [&] {
          m.cond(
              tied, apart, [&] { ClippedAtTheTopTied(m, name, fraction, wide, upper); },
              [&] { m.eq(name, fraction - ClipTop(upper) == 0.0 * wide); });
        });
  });
}
// ClippedFraction whose top is a run-time condition `end`: below its top
// (wide < upper, and `below` holding) the fraction is max(0, wide), from
// it on max(0, upper), each with the slope beyond.  The top is where
// another phase ends, the one whose share is what the others leave
// (liquid 1 beside liquid 2 and the vapour, or beside free water and the
// vapour, where the vapour's top is what the water leaves): a run's
// integrator finds
// that end as a root of the condition, holds the branch up to it and
// starts again there on the other, where the clip would kink the states'
// slopes with nothing to stop at (held as the clip, the branch below the
// top kinks there all the same, and IDA's steps shrank onto it).  `below`
// says where the branch from the top holds on below it too (the other
// phase absent as a copy of this one: ClippedLiquid2).  A steady solve
// takes the branch each iterate's values give, so its values and slopes
// are the clip's, on the top itself too: there the clip's min is a tie,
// which gives both operands their slopes (either may be in force a step
// away), and the branch from the top carries wide's through a term that
// is 0 everywhere and has a slope at the tie alone,
//   min(wide, upper) - wide - min(0, upper - wide)
// (exactly 0 in floating point on either side, smooth past the top where
// the branch is held beyond the root).
// Where `below` fails the branch from the top holds on both sides of the
// top, a law with no end there for the tie to bridge, and is the top
// itself with none of wide's slope (a second condition, "apart", reading
// `below` alone; the overload above).  With the tie's slopes a state on
// liquid 2's bound with liquid 1 its copy (the answer where the trace is
// far below its solubility, LFW - LF2 = -ln S = 0) gave LF2 the slope of
// LFW there, and the matrix was singular along the shares of the one
// liquid between the two, which the iterates of holders that move VF (a
// splitter and its leg, a pumparound) met on the bound.  With the clip's
// slope beyond (kBeyondSlope of wide) liquid 1's share, what liquid 2 and
// the vapour leave, stood at -kBeyondSlope (LFW - upper), LFW's rounding
// a step of an unknown held at 0 (a tank's share of liquid 1), which
// Newton's test reads as unfound; at the top itself it is exactly 0.  The
// branch below the top reads the top's unknowns weighed by 0, as the clip
// does there, so that the row reads the same unknowns on either branch.
template <class M, class F, class W, class U, class C, class P>
void ClippedFractionToAnEnd(M& m, int block, const char* name, const char* end, F& fraction, W& wide, U upper,
                            const C& below, const char* stands, const P& present) {
  using namespace vandor::dsl;
  ClippedFractionUnder(m, block, name, end, "apart", fraction, wide, upper, below, stands, present);
}
// The same where the branch below the top holds wherever wide < upper
// (the vapour beside free water: ZQ_PROPS_FLASH2W).
template <class M, class F, class W, class U>
void ClippedFractionToAnEnd(M& m, int block, const char* name, const char* end, F& fraction, W& wide, U upper) {
  using namespace vandor::dsl;
  ClippedFractionUnder(m, block, name, end, fraction, wide, upper, wide < upper);
}

// One property procedure of a phase at the model's T and P: the phase's
// composition in, the outputs (scalars or vectors over the list) out.
template <class Proc, class M, class Model, class Comp, class... Out>
void PhaseCall(M& m, Model& f, int block, const char* name, Comp& x, Out&... out) {
  m.block(block, [&] {
    m.template call<Proc>(name, block, 0, 0, &f.ComponentList, [&](Proc& p) {
      BindState(p, f.T, f.P, f.ComponentList, x, out...);
    });
  });
}

// PhaseCall of one procedure, under the name of what it gives: the
// liquid's and the vapour's properties, the equilibrium ratios at a liquid,
// a liquid's activity coefficients, the phases' entropies.
template <class Proc>
struct PhaseCallOf {
  template <class M, class Model, class Comp, class... Out>
  void operator()(M& m, Model& f, int block, const char* name, Comp& x, Out&... out) const {
    PhaseCall<Proc>(m, f, block, name, x, out...);
  }
};
inline constexpr PhaseCallOf<ZQProc_PLIQPROPS> LiquidCall{};
inline constexpr PhaseCallOf<ZQProc_PVAPPROPS> VapourCall{};
inline constexpr PhaseCallOf<ZQProc_PKVALUES> KValuesCall{};
inline constexpr PhaseCallOf<ZQProc_PACTIVITY> ActivityCall{};
inline constexpr PhaseCallOf<ZQProc_PLIQENTR> LiquidEntropyCall{};
inline constexpr PhaseCallOf<ZQProc_PVAPENTR> VapourEntropyCall{};

// Whether a model applies the Murphree efficiency to its vapour: its
// EFFTYPE (its own or its holder's) says "Murphree".  A model without an
// EFFTYPE member never does.
template <class F>
bool Murphree(F& f) {
  if constexpr (requires { f.EFFTYPE; })
    return vandor::dsl::is(Held(f.EFFTYPE), "Murphree");
  else
    return false;
}

// The Murphree inputs, sequence numbers first to first + 2: the efficiency
// is a given of the sub-model (1 unless the holder sets it); the entering
// vapour is free for the holder's tie under Murphree efficiency, fixed
// otherwise.
template <class A, class F>
void MurphreeAssignments(A& a, F& f, ZQ_COMPONENTLISTNAME& list, int first) {
  a(first, f.EFF, 1.0);
  a(first + 1, f.EFF.SPEC(), ZQ_Fixed);
  const ZQ_SpecType entering = Murphree(f) ? ZQ_Free : ZQ_Fixed;
  for (const char* c : vandor::dsl::each(list)) a(first + 2, f.YIN(c).SPEC(), entering);
}

// Equilibrium ratios start at Raoult's values for the starting state (the
// model's own or its holder's), sequence number 5: with equal ratios the
// split would be undetermined at the start.
template <class A, class F>
void RaoultRatios(A& a, F& f, ZQ_COMPONENTLISTNAME& list) {
  const double t = Held(f.T).v(), p = Held(f.P).v();
  for (const char* c : vandor::dsl::each(list)) a(5, f.K(c), StartingK(c, t, p));
}

// The vapour's ratios on liquid 1 from the ideal (Raoult) ratios and
// liquid 1's activities, block `block`: K(i) = KID(i) γ1(i), "nonideal".
template <class M, class F>
void NonidealRatios(M& m, F& f, int block) {
  using namespace vandor::dsl;
  m.block(block, [&] {
    for (const char* c : each(f.ComponentList)) m.eq("nonideal", f.K(c) == f.KID(c) * f.GAMMA1(c));
  });
}

// The two liquids' properties, blocks first and first + 1 ("liquid1",
// "liquid2"): each liquid's enthalpy, molar density, molar weight and mass
// density at its composition.
template <class M, class F>
void TwoLiquidCalls(M& m, F& f, int first) {
  LiquidCall(m, f, first, "liquid1", f.X1, f.HL1, f.RHOL1, f.MWL1, f.RHOML1);
  LiquidCall(m, f, first + 1, "liquid2", f.X2, f.HL2, f.RHOL2, f.MWL2, f.RHOML2);
}

// The vapour's start on a starting liquid 1 (mole fractions x1, activity
// coefficients γ1): at each component the ideal (Raoult) ratio at the
// starting state, the ratio K = KID γ1, and the liquid's bubble sum
// s = Σ K x1.  Where s is finite and positive the vapour in equilibrium
// with the liquid is K x1 / s.
struct VapourOnLiquid1Start {
  std::vector<double> ideal, k;
  double bubble = 0.0;
  bool hasVapour() const { return std::isfinite(bubble) && bubble > 0.0; }
};

// Assigns that start, over a model with KID, K and Y (its own or its
// holder's): KID at sequence number `ratios`, K at `ratios` + 1 and, where
// the bubble sum gives one, the vapour at `vapour`.
template <class A, class F>
VapourOnLiquid1Start VapourOnLiquid1Assignments(A& a, F& f, const std::vector<double>& x1,
                                                const std::vector<double>& gamma1, int ratios,
                                                int vapour) {
  VapourOnLiquid1Start start;
  const double t = Held(f.T).v(), p = Held(f.P).v();
  std::size_t i = 0;
  for (const char* c : vandor::dsl::each(f.ComponentList)) {
    start.ideal.push_back(StartingK(c, t, p));
    start.k.push_back(start.ideal.back() * gamma1[i]);
    start.bubble += start.k.back() * x1[i];
    a(ratios, f.KID(c), start.ideal.back());
    a(ratios + 1, f.K(c), start.k.back());
    ++i;
  }
  if (!start.hasVapour()) return start;
  i = 0;
  for (const char* c : vandor::dsl::each(f.ComponentList)) {
    a(vapour, Held(f.Y)(c), start.k[i] * x1[i] / start.bubble);
    ++i;
  }
  return start;
}

// The assignments of the vapour-liquid flash (sequence numbers 4 to 8),
// over a model with the VapourLiquidGroup's members.
template <class A, class F>
void VapourLiquidAssignments(A& a, F& f, ZQ_COMPONENTLISTNAME& list) {
  a(4, f.VFW, 0.5);
  MurphreeAssignments(a, f, list, 6);
  RaoultRatios(a, f, list);
}

// The Murphree inputs of a flash that owns them (see ZQ_PROPS_FLASH2):
// the efficiency type, the entering vapour and the efficiency, registered
// together with murphreeInputMembers and assigned at sequence numbers 6
// to 8.
struct MurphreeGroup {
  ZQ_EFFICTYPE EFFTYPE;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> YIN;
  ZQ_FRACTION EFF;

  template <class R>
  void murphreeInputMembers(R& r) {
    r(EFFTYPE, "EFFTYPE", "Efficiency type");
    r(YIN, "YIN", "Entering vapour mole fractions");
    r(EFF, "EFF", "Murphree vapour efficiency");
  }
  void murphreeDims(ZQ_COMPONENTLISTNAME& list) { (*YIN).SetDim(*list); }
  template <class A>
  void murphreeAssignments(A& a, ZQ_COMPONENTLISTNAME& list) {
    MurphreeAssignments(a, *this, list, 6);
  }
};

struct VapourLiquidGroup;

// The vapour-liquid flash's start from its property package at the plain
// values of its inputs (the start walk, boundary/starts.h): at the given
// T (or, with T not known, at the package's temperature of the given H, or
// else S, at P and Z), the phases as the package splits Z there, in the
// flash's wide form: below the bubble point VFW = ln sum K z, X = Z and Y
// the incipient vapour K z / sum K z; above the dew point VFW = 1 -
// ln sum z/K, Y = Z and X = (z/K) / sum z/K; between them VFW the
// Rachford-Rice fraction and its phases; then K and the phases' enthalpies,
// densities, molar weights and entropies as its procedures give them.
// Nothing under Murphree efficiency (the vapour depends on the holder's
// entering one), nor where a component is unknown to the package or Z or
// P gives no state.  With the vapour fraction fixed and one of T and P
// free, that one from the package's state at the fraction, the phases over
// a solve's (true: SplitStart, flash_start.h).
bool VapourLiquidStart(vandor::Starter& s, VapourLiquidGroup& f, ZQ_COMPONENTLISTNAME& list);

// The members of the vapour-liquid flash, in the order the holders' ties
// rely on (see ZQ_PROPS_FLASH2 for their meaning).  A kind registers them
// with vapourLiquidMembers, between its own leading and trailing members.
struct VapourLiquidGroup : MurphreeGroup {
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z, X, Y;
  ZQ_FRACTION LF, VF;
  ZQ_ENTH_MOL H;
  ZQ_ENTH_MOL_LIQ HL;
  ZQ_ENTH_MOL_VAP HV;
  ZQ_DENS_MOL_LIQ RHOL;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_MOLWEIGHT MWL, MWV;
  ZQ_NOTYPE VFW;
  ZQ_DENS_MASS_LIQ RHOML;
  ZQ_ARRAY_S<ZQ_POS_LARGE, ZQ_POS_LARGE> K;
  ZQ_ENTR_MOL S;
  ZQ_ENTR_MOL_LIQ SL;
  ZQ_ENTR_MOL_VAP SV;
  ZQ_PHASEFACTOR VFACTOR, LFACTOR;

  template <class R>
  void vapourLiquidMembers(R& r) {
    r(T, "T", "Temperature");
    r(P, "P", "Pressure");
    r(Z, "Z", "Overall mole fractions");
    r(X, "X", "Liquid mole fractions");
    r(Y, "Y", "Vapour mole fractions");
    r(LF, "LF", "Liquid fraction");
    r(VF, "VF", "Vapour fraction");
    r(H, "H", "Molar enthalpy");
    r(HL, "HL", "Liquid molar enthalpy");
    r(HV, "HV", "Vapour molar enthalpy");
    r(RHOL, "RHOL", "Liquid molar density");
    r(RHOV, "RHOV", "Vapour molar density");
    r(MWL, "MWL", "Liquid molar weight");
    r(MWV, "MWV", "Vapour molar weight");
    r(VFW, "VFW", "Wide vapour fraction");
    r(RHOML, "RHOML", "Liquid mass density");
    r(K, "K", "Equilibrium ratios");
    r(S, "S", "Molar entropy");
    r(SL, "SL", "Liquid molar entropy");
    r(SV, "SV", "Vapour molar entropy");
    r(VFACTOR, "VFACTOR", "Vapour phase factor");
    r(LFACTOR, "LFACTOR", "Liquid phase factor");
    murphreeInputMembers(r);
  }
  void vapourLiquidDims(ZQ_COMPONENTLISTNAME& list) {
    for (auto* a : {&Z, &X, &Y}) (**a).SetDim(*list);
    (*K).SetDim(*list);
    murphreeDims(list);
  }
  template <class A>
  void vapourLiquidAssignments(A& a, ZQ_COMPONENTLISTNAME& list) {
    VapourLiquidAssignments(a, *this, list);
  }
  // The package's split, then what the flash's own statements give from
  // it, in their order (blocks 4 to 6, 10, 13 and 14).
  void vapourLiquidStarts(vandor::Starter& s, ZQ_COMPONENTLISTNAME& list);
};

// What a kind calls its liquid 2 in the descriptions of its properties.
struct SecondLiquid {
  const char* enthalpy;
  const char* density;
  const char* weight;
  const char* massDensity;
  const char* wide;
};
inline constexpr SecondLiquid kLiquid2{"Liquid 2 molar enthalpy", "Liquid 2 molar density",
                                       "Liquid 2 molar weight", "Liquid 2 mass density",
                                       "Wide liquid 2 fraction"};
inline constexpr SecondLiquid kFreeWater{"Free water molar enthalpy", "Free water molar density",
                                         "Free water molar weight", "Free water mass density",
                                         "Wide free water fraction"};

// The vapour's properties of a kind with two liquids besides, registered
// among the liquids' by TwoLiquidPropertiesGroup.
struct VapourBesideLiquidsGroup {
  ZQ_ENTH_MOL_VAP HV;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_MOLWEIGHT MWV;
  ZQ_NOTYPE VFW;
};

// Liquid 2 distributed from liquid 1 (the three-phase flashes): the
// distribution ratios KLL and liquid 2's activity coefficients, registered
// among the vapour's ratios by Liquid1RatiosGroup.
struct DistributionGroup {
  ZQ_ARRAY_S<ZQ_POS_LARGE, ZQ_POS_LARGE> KLL, GAMMA2;
};

// The vapour's equilibrium ratios on liquid 1, the ideal (Raoult) ratios
// and liquid 1's activity coefficients (K = KID γ1), registered K, KID,
// GAMMA1, with a DistributionGroup's KLL before GAMMA1 and its GAMMA2
// after it.
struct Liquid1RatiosGroup {
  ZQ_ARRAY_S<ZQ_POS_LARGE, ZQ_POS_LARGE> K, KID, GAMMA1;

  template <class R>
  void liquid1RatioMembers(R& r, DistributionGroup* distribution = nullptr) {
    r(K, "K", "Vapour-liquid 1 equilibrium ratios");
    r(KID, "KID", "Ideal (Raoult) equilibrium ratios");
    if (distribution != nullptr) r(distribution->KLL, "KLL", "Liquid-liquid distribution ratios");
    r(GAMMA1, "GAMMA1", "Liquid 1 activity coefficients");
    if (distribution != nullptr) r(distribution->GAMMA2, "GAMMA2", "Liquid 2 activity coefficients");
  }
  void liquid1RatioDims(ZQ_COMPONENTLISTNAME& list, DistributionGroup* distribution = nullptr) {
    for (auto* a : {&K, &KID, &GAMMA1}) a->SetDim(*list);
    if (distribution != nullptr)
      for (auto* a : {&distribution->KLL, &distribution->GAMMA2}) a->SetDim(*list);
  }
};

// The mixture's enthalpy, the two liquids' properties and liquid 2's wide
// fraction, in the order the holders' ties rely on: H, then each property
// of liquid 1 and of liquid 2, each followed by the vapour's where the kind
// has one (VapourBesideLiquidsGroup), then the wide fractions.  Used by the
// liquid-liquid split, the free-water kinds and the three-phase flashes.
struct TwoLiquidPropertiesGroup {
  ZQ_ENTH_MOL H;
  ZQ_ENTH_MOL_LIQ HL1, HL2;
  ZQ_DENS_MOL_LIQ RHOL1, RHOL2;
  ZQ_MOLWEIGHT MWL1, MWL2;
  ZQ_DENS_MASS_LIQ RHOML1, RHOML2;
  ZQ_NOTYPE LFW;

  template <class R>
  void twoLiquidPropertyMembers(R& r, const SecondLiquid& two,
                                VapourBesideLiquidsGroup* vapour = nullptr) {
    r(H, "H", "Molar enthalpy");
    r(HL1, "HL1", "Liquid 1 molar enthalpy");
    r(HL2, "HL2", two.enthalpy);
    if (vapour != nullptr) r(vapour->HV, "HV", "Vapour molar enthalpy");
    r(RHOL1, "RHOL1", "Liquid 1 molar density");
    r(RHOL2, "RHOL2", two.density);
    if (vapour != nullptr) r(vapour->RHOV, "RHOV", "Vapour molar density");
    r(MWL1, "MWL1", "Liquid 1 molar weight");
    r(MWL2, "MWL2", two.weight);
    if (vapour != nullptr) r(vapour->MWV, "MWV", "Vapour molar weight");
    r(RHOML1, "RHOML1", "Liquid 1 mass density");
    r(RHOML2, "RHOML2", two.massDensity);
    if (vapour != nullptr) r(vapour->VFW, "VFW", "Wide vapour fraction");
    r(LFW, "LFW", two.wide);
  }
};

// Block `block`, one equation per component: under Murphree efficiency
// (a model with EFF whose EFFTYPE says "Murphree") the form murphree(f, c)
// writes, else the form plain(c).  The Murphree form is handed the model,
// so it is never built for a model without the Murphree inputs.
template <class M, class F, class MurphreeForm, class PlainForm>
void VapourBlock(M& m, F& f, int block, MurphreeForm murphreeForm, PlainForm plainForm) {
  [[maybe_unused]] const bool murphree = Murphree(f);
  m.block(block, [&] {
    for (const char* c : vandor::dsl::each(f.ComponentList)) {
      if constexpr (requires { f.EFF; }) {
        if (murphree) {
          murphreeForm(f, c);
          continue;
        }
      }
      plainForm(c);
    }
  });
}

// The vapour's factor exp(VF - VFW + shift()): shift() is the logarithm
// of the ratio of the activities of the liquid the vapour stands beside to
// those of X (ThreePhaseSplit); NoShift where that liquid is X itself,
// whose factor is exp(VF - VFW) alone.
struct NoShift {};
template <class D, class Shift>
auto ShiftedExponent(const D& difference, Shift shift) {
  if constexpr (std::is_same_v<Shift, NoShift>)
    return difference;
  else
    return difference + shift();
}

// The balance on Z over the liquid X the vapour is built on, block
// `block`, with the vapour put in:
//   X(i) (L(i) + VF exp(VF - VFW) K(i)) + R(i) = Z(i),
// or under Murphree efficiency
//   X(i) (L(i) + VF EFF exp(VF - VFW) K(i)) + VF (1 - EFF) YIN(i) + R(i) = Z(i),
// with L(i) = share(i) the fractions of the liquids built on X (X's own
// first) and R(i) what the phases not built on X add, one rest(i) each
// (none given, nothing), the factor shifted by `shift` (ShiftedExponent).
// X never meets Y in the Jacobian's columns of the fractions, so equal
// starting compositions are no singular point.
template <class M, class F, class Liquid, class Shift, class Share, class... Rest>
void BalanceWithShiftedVapour(M& m, F& f, int block, Liquid& X, Shift shift, Share share, Rest... rest) {
  using namespace vandor::dsl;
  auto& Z = Held(f.Z);
  auto& VF = Held(f.VF);
  VapourBlock(
      m, f, block,
      [&](auto& g, const char* c) {
        m.eq("balance", ((X(c) * (share(c) + VF * g.EFF * exp(ShiftedExponent(VF - g.VFW, shift)) * g.K(c)) +
                          VF * (1.0 - g.EFF) * g.YIN(c)) +
                         ... + rest(c)) == Z(c));
      },
      [&](const char* c) {
        m.eq("balance",
             ((X(c) * (share(c) + VF * exp(ShiftedExponent(VF - f.VFW, shift)) * f.K(c))) + ... + rest(c)) ==
                 Z(c));
      });
}
template <class M, class F, class Liquid, class Share, class... Rest>
void BalanceWithVapour(M& m, F& f, int block, Liquid& X, Share share, Rest... rest) {
  BalanceWithShiftedVapour(m, f, block, X, NoShift{}, share, rest...);
}

// The vapour in equilibrium with the liquid X, block `block`:
//   Y(i) = exp(VF - VFW) K(i) X(i),
// or under Murphree efficiency
//   Y(i) = (1 - EFF) YIN(i) + EFF exp(VF - VFW) K(i) X(i),
// the factor shifted by `shift` (ShiftedExponent).
template <class M, class F, class Liquid, class Shift>
void VapourFromShiftedLiquid(M& m, F& f, int block, Liquid& X, Shift shift) {
  using namespace vandor::dsl;
  auto& Y = Held(f.Y);
  auto& VF = Held(f.VF);
  VapourBlock(
      m, f, block,
      [&](auto& g, const char* c) {
        m.eq("equilibrium",
             Y(c) == (1.0 - g.EFF) * g.YIN(c) + g.EFF * exp(ShiftedExponent(VF - g.VFW, shift)) * g.K(c) * X(c));
      },
      [&](const char* c) { m.eq("equilibrium", Y(c) == exp(ShiftedExponent(VF - f.VFW, shift)) * f.K(c) * X(c)); });
}
template <class M, class F, class Liquid>
void VapourFromLiquid(M& m, F& f, int block, Liquid& X) {
  VapourFromShiftedLiquid(m, f, block, X, NoShift{});
}

// Σ A = Σ B over the list: two compositions summed alike.
template <class A, class B>
auto EqualSums(ZQ_COMPONENTLISTNAME& list, A& a, B& b) {
  using namespace vandor::dsl;
  return sum(list, [pa = &a](const char* c) { return term((*pa)(c)); }) ==
         sum(list, [pb = &b](const char* c) { return term((*pb)(c)); });
}

// The phases a vapour-liquid flash may report.  With both, the split is the
// clipped one; with one phase held, its fraction is 1 whatever the state
// and the other phase is the incipient one (the exp(VF - VFW) factor then
// carries the saturation ratio, so VFW and the phase factors keep their
// meaning: bubble pressure P exp(VFW) of a held liquid, dew pressure
// P exp(VFW - 1) of a held vapour).
enum class HeldPhases { kBoth, kLiquidOnly, kVapourOnly };

// The phases a VALIDPHASES option holds ("Liquid-Only", "Vapor-Only", else
// both).
inline HeldPhases HeldPhasesOf(ZQ_VALIDPHASETYPE& validPhases) {
  if (vandor::dsl::is(validPhases, "Liquid-Only")) return HeldPhases::kLiquidOnly;
  if (vandor::dsl::is(validPhases, "Vapor-Only")) return HeldPhases::kVapourOnly;
  return HeldPhases::kBoth;
}

// The vapour-liquid split, blocks 1 to 5: the balance on Z, the phase
// equilibrium (with Murphree efficiency where EFFTYPE asks for it), the
// summation, the fractions and the clipped vapour fraction (or the held
// phase's).  Over a model with the members of that name, its own or its
// holder's (the equations are explained at ZQ_PROPS_FLASH2).
template <class M, class F>
void VapourLiquidSplit(M& m, F& f, HeldPhases held = HeldPhases::kBoth) {
  using namespace vandor::dsl;
  auto& X = Held(f.X);
  auto& Y = Held(f.Y);
  auto& LF = Held(f.LF);
  auto& VF = Held(f.VF);
  BalanceWithVapour(m, f, 1, X, [&](const char*) -> auto& { return LF; });
  VapourFromLiquid(m, f, 2, X);
  m.block(3, [&] { m.eq("summation", EqualSums(f.ComponentList, X, Y)); });
  m.block(4, [&] { m.eq("fractions", LF + VF == 1.0); });
  if (held == HeldPhases::kLiquidOnly)
    m.block(5, [&] { m.eq("liquid only", single(VF)); });
  else if (held == HeldPhases::kVapourOnly)
    m.block(5, [&] { m.eq("vapour only", VF == 1.0); });
  else
    ClippedFraction(m, 5, "clipped", VF, f.VFW, 1.0);
}

// The mixture's molar enthalpy from the phases', block 6, over a model
// with H and the phase members of those names, its own or its holder's.
template <class M, class F>
void MixtureEnthalpy(M& m, F& f) {
  using namespace vandor::dsl;
  m.block(6, [&] {
    m.eq("enthalpy", f.H == Held(f.LF) * Held(f.HL) + Held(f.VF) * Held(f.HV));
  });
}

// The mixture's molar enthalpy from two liquids' and, where the model has
// a vapour, the vapour's, block `block`:
//   H = LF1 HL1 + LF2 HL2 (+ VF HV).
template <class M, class F>
void TwoLiquidEnthalpy(M& m, F& f, int block) {
  using namespace vandor::dsl;
  m.block(block, [&] {
    const auto liquids = f.LF1 * f.HL1 + f.LF2 * f.HL2;
    if constexpr (requires { f.HV; })
      m.eq("enthalpy", f.H == liquids + f.VF * f.HV);
    else
      m.eq("enthalpy", f.H == liquids);
  });
}

// The phases' properties, blocks 7 to 9: the equilibrium ratios at the
// liquid, the liquid's and the vapour's enthalpy, molar density and molar
// weight (and the liquid's mass density).
template <class M, class F>
void VapourLiquidPhases(M& m, F& f) {
  KValuesCall(m, f, 7, "kvalues", f.X, f.K);
  LiquidCall(m, f, 8, "liquid", f.X, f.HL, f.RHOL, f.MWL, f.RHOML);
  VapourCall(m, f, 9, "vapour", f.Y, f.HV, f.RHOV, f.MWV);
}

// The vapour-liquid flash, blocks 1 to 14, over a model with the
// VapourLiquidGroup's members (the equations are explained at
// ZQ_PROPS_FLASH2); block 5 follows the held phases.
template <class M, class F>
void VapourLiquid(M& m, F& f, HeldPhases held = HeldPhases::kBoth) {
  using namespace vandor::dsl;
  VapourLiquidSplit(m, f, held);
  MixtureEnthalpy(m, f);
  VapourLiquidPhases(m, f);
  m.block(10, [&] { m.eq("entropy", f.S == f.LF * f.SL + f.VF * f.SV); });
  LiquidEntropyCall(m, f, 11, "liquid entropy", f.X, f.SL);
  VapourEntropyCall(m, f, 12, "vapour entropy", f.Y, f.SV);
  m.block(13, [&] { m.eq("vapour factor", f.VFACTOR == 1.0 - exp(f.VFW - f.VF)); });
  m.block(14, [&] { m.eq("liquid factor", f.LFACTOR == 0.0); });
}

}  // namespace ferrant_detail
