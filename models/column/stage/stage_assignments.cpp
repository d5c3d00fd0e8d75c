// The column stage's assignments, instantiated for the frame's assigner.
#include "models/column/stage/stage_assignments.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "models/column/stage/stage_statements.h"
#include "models/common/entering_starts.h"
#include "models/common/saturated_start.h"
#include "platform/base/three_phase_start.h"
#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_guesses.h"

template void ZQ_STAGE::globalDefaults(vandor::Assigner&);
template void ZQ_STAGE::internalSets(vandor::Assigner&);
template void ZQ_STAGE::assignments(vandor::Assigner&);

namespace {
// Halvings of the reacting stage's extent search: a start to a
// millionth of the extent that uses up the first reactant.
constexpr int kReactedBisections = 20;
// The split's wide vapour fraction, 1 - ln sum z/K above the dew point,
// stands past its clip 1 by more than this where the mix's dew pressure
// at its T passes the stage's P by more than a billionth of it, as
// vandor::kBelowBubble reads the clip at 0 below the bubble point.  A feed given at its dew point (the flash of the enthalpy
// to 1e-9 K) stands within rounding of 1: some 1e-12 for methanol and
// water at 0.1 bar.
constexpr double kAboveDew = 1e-9;

// The stage's own flash `f` at the composition `z` (its components'
// shares in the stage's order), then its own walk.
template <class Flash>
void FlashAt(vandor::Starter& s, Flash& f, const std::vector<double>& z) {
  std::size_t k = 0;
  for (const char* i : vandor::dsl::each(f.ComponentList))
    if (k < z.size()) s.set(f.Z(i), z[k++]);
  s.sub(f);
}

// `x` at the value it holds, where nothing has started it: kept for the
// solve rather than left to the walk's order from the rough state.
void KeepAsItStands(vandor::Starter& s, ZQ_VarParam& x) {
  if (!s.known(x)) s.set(x, x.Value());
}

}  // namespace

void ZQ_STAGE::starts(vandor::Starter& s) {
  s.only("the list gives the pressure, each feed's flash, the stage's own flash from what enters with the duty, "
         "then the orifice and the hydraulics from that state; what it leaves is the solve's, not started by the "
         "walk's order from that first state");
  using vandor::dsl::each;
  const bool vapourLiquid = VapourLiquid() && ApparentComponents();
  if (!vapourLiquid && !TwoLiquids() && !FreeWater()) return;
  // A drum of two liquids or free water whose answer is of another state
  // than the one given now starts as from its defaults, from the split of
  // what enters at the state given (HeldStart), its answer's state set
  // aside for the walk.  Kept, the answer's outflows, holdups and phases
  // stood beside the new duty or temperature: water at a thousandth in
  // n-hexane, taken from a hundredth boiled to 99 % vapour on the packing
  // by its QR, started at the old split (99 kmol/h over the weir where the
  // answer passes 1, the water-rich incipient liquid 2 of the old liquid)
  // with T alone moved, and 50 iterations ended unconverged; its sump
  // from a tenth by T ended after 41 where no step reduced the residuals.
  // A solve from the defaults at either state takes at most 2.  So is an
  // answer that no longer meets the stage's own equations at the values
  // given (a feed's water, flow or enthalpy, or the pressure, given anew
  // with the duty or T held), and with it the flashes of the feeds, solved
  // at the old feed and pressure: kept, such re-solves took 3 to 11
  // iterations where the defaults take 0 or 1.
  zek::SolvesAside answer;
  if (HeldDrum() && !vandor::dsl::is(EFFTYPE, "Murphree")) {
    const bool given = !s.meetsGiven();
    if (given || AnswerOfAnotherState()) SetAnswerAside(answer, given);
  }
  // What is given here the walk's own order also finds, given ahead of
  // it: the contents' and the hydraulics' starts below read it (the
  // stage's pressure, the feeds' flashes, the orifice's vapour).  A follow() ahead of those starts gives the same
  // values but starts the stage's own state first, before what it reads:
  // trays with Fair's flooding and reflux drums then settle more slowly,
  // and a stage heated by a medium meets its log-mean difference only
  // loosely.  Without the pressure given first, drums fed above the
  // entering mixture's dew point settle slowly or not at all.
  s.give(P, VAPOUT.P);  // the vapour outlet's, ahead of a liquid outlet's or an inlet's drop already known
  // A feed's flash: its pressure, composition and enthalpy (or the
  // temperature given for it) in through its ties, its own start, the
  // split back through the same ties (a flash with two liquids mixes its
  // liquid in the walk after the stage's own start), and from the split
  // the liquid's and the vapour's flows, which the contents' start reads,
  // and the enthalpy a feed given by its flash temperature enters with,
  // which the walk of what enters reads (here and in a recycle whose
  // largest feed it is).
  for (const char* j : each(ONS)) {
    ZQ_ModelType& flash = TwoLiquids()  ? static_cast<ZQ_ModelType&>(PFLASH3ON(1, j))
                          : FreeWater() ? static_cast<ZQ_ModelType&>(PFLASH2WON(1, j))
                                        : static_cast<ZQ_ModelType&>(PFLASH2ON(1, j));
    s.tied(flash);
  }
  // After the feeds' flashes: a feed given by its flash temperature enters
  // with the enthalpy its flash gives it there.
  NoteBoilingRange(s);
  // The stage's own flash (PFLASH2): its overall composition is its own
  // result (the holdup's), which no statement gives before the solve.
  // Where the stage's temperature and pressure are known, the contents of
  // what enters (the feeds, and the liquid and vapour inlets whose flows
  // are known) stand in for it: the flash then starts in the phases the
  // stage holds at its state, all vapour above the entering mixture's dew
  // point (from the flash's type defaults, half liquid, the solve settles
  // there slowly or not at all).  Where T is free (and with two liquids or
  // free water at any T), the flash at the mix of what enters with the
  // duty gives it (HeldStart).  So it does where T is only a start (a
  // user's guess, neither fixed nor the walk's) and the duty is
  // known: the duty gives the state more firmly, as a flash's enthalpy
  // does over such a T (the guess only the search's first point).  At a
  // thousandth of a kmol/h with T guessed, trays, packings and vessels do
  // not solve from the contents at the guess: their outflows stand at the
  // types' 10 kmol/h, and the contents ignore the plain feeds on FON.
  // A tray of panels with no feed named: the rating reads the inlet
  // vapour's viscosity at the inlet's pressure, which follows from the
  // rating's own drop, a loop the walk's order does not enter.  A drum of
  // two liquids or free water shoots its holdups on the panels' volumes,
  // which read the rating's backups (HeldLiquidsStart): the viscosity as
  // it stands starts the rating in that walk.  Left to the solve (the
  // panels' levels shot as there), water beside toluene on two panels
  // under two liquids kept the types' 10 kmol of each component and ended
  // after 25 iterations where no step reduced the residuals, beside
  // n-hexane took 15; each now takes 3, as with the feed named.  A
  // vapour-liquid stage reads those volumes only after its hydraulics'
  // start, and keeps its walk: with the rating started here, its steady
  // solve from the defaults took as many iterations, and a tray of two
  // panels drained in a run from it up to 3 more or 2 fewer over the run.
  if (Panels() && !FeedsOn() && HeldDrum()) KeepAsItStands(s, VISCVHYT);
  const bool guessed = vapourLiquid && ferrant_detail::Firmness(s, T) == 0 && (s.known(Q) || s.known(QR)) &&
                       !vandor::dsl::is(EFFTYPE, "Murphree");
  if (vapourLiquid && s.known(T) && !guessed)
    ContentsStart(s);
  else
    HeldStart(s, guessed);
  OrificeStart(s);
  HydraulicsStart(s);
}

void ZQ_STAGE::OrificeStart(vandor::Starter& s) {
  const int type = STAGETYPE.v(), panels = NHYPASS.v();
  if ((type != 0 && type != 1) || (panels != 0 && panels != 7)) return;
  // The vapour through a simple tray's orifice: the drop the pressures
  // give, less the liquid's head as it stands, held at 0 or above, then
  // the square law's flow.  From its type's 10 kmol/h the flow of a drop
  // of 0.01 bar (0.02 kmol/h at the default coefficient) only halves at
  // each Newton step, and the rest of the stage waits for it.
  s.give(P_DIFF);
  s.guess(P_DIFFV);  // the drop less the head as it stands, before the head's own start
  // The drop held at 0 or above (a procedure), then the square law's
  // inlet flow, which the vapour from below reads (not a follow(): that
  // slows a column run's initialisation).
  s.call(P_DIFFVP);
  s.give(FV_INP);
}

// The weeping, none while the vapour keeps above its weep point, breaks
// the loop of the level through the weir on a simple tray: the level
// follows from the outflow rather than from the orifice's head at the
// type's level.
void ZQ_STAGE::WeepStart(vandor::Starter& s) {
  if (STAGETYPE.v() == 0 && NHYPASS.v() < 5) s.guess(FL_WEEP, COF_WEEP_RATE);
}

void ZQ_STAGE::HydraulicsStart(vandor::Starter& s) {
  if (!Panels() && !FloodingTrays() && !FloodingPacking()) return;
  // What the rating or the correlation reads, the vapour's side and the
  // liquid's (the stage's own state, which no statement gives before the
  // solve): where the starts above have not given it, its current values
  // stand (the defaults at a first solve), and the equations' order runs
  // from there, the hydraulic vapour's balances and property model with it,
  // through the liquid's viscosity and surface tension to the rating or
  // the correlation.  Walked from the rough state instead, Eckert's flood
  // line takes the liquid's viscosity through its bound of 0 at Newton's
  // first step, where the flood flux's VISCL^-0.2 holds every later step
  // against the flux's own bound, and trays of panels settle slowly or
  // not at all.
  for (ZQ_VarParam* x : std::initializer_list<ZQ_VarParam*>{&T, &RHOL, &MWL, &LIQOUT.F, &FV_HYT, &RHOVHYT, &MWVHYT})
    KeepAsItStands(s, *x);
  for (const char* i : vandor::dsl::each(ComponentList)) {
    KeepAsItStands(s, X(i));
    KeepAsItStands(s, Y(i));
  }
  s.follow();
}

void ZQ_STAGE::ContentsStart(vandor::Starter& s) {
  using vandor::dsl::each;
  auto& f = PFLASH2(1);
  if (!s.known(T) || !s.known(P)) return;
  for (const char* i : each(f.ComponentList))
    if (s.known(f.Z(i))) return;
  // Holdups given (a run's initial ones) are the contents themselves: the
  // flash starts at their composition, at the stage's T and P, and the
  // phases' holdups share the stage's volume (M given, the five
  // statements of the split are linear in ML, shot on the volumes' sum
  // as M is below), the rest in the equations' order.  Left at the types'
  // defaults (the flash at 25 C half vapour, a tray's level at 1 m and a
  // weeping ratio of 1e5 on a tray no vapour enters), a column's stages
  // take Newton's first step to levels below 0, each later step cut to
  // nothing at one more level's bound, until the levels lie below their
  // weirs, where the weirs' flows have no slope.  Where the phases'
  // compositions are given as well, they stand for the contents, and the
  // flash follows from its ties to them in the equations' order.
  bool given = true, phases = true;
  for (const char* i : each(ComponentList)) {
    given = given && s.known(MC(i));
    phases = phases && s.known(X(i)) && s.known(Y(i));
  }
  // The walk's order, and `holdup` shot on the volumes' sum with the
  // phases' holdups and volumes at each trial in that order.
  auto filled = [&](ZQ_VarParam& holdup) {
    s.follow();
    s.shoot(119, holdup, [&] { s.follow(); });  // why: the volumes' sum; other equations read each of V, VL, VV first
  };
  if (given && !phases) {
    // Their composition, each one's share of their sum (M's statement).
    double held = 0.0;
    for (const char* i : each(ComponentList)) held += MC(i).v();
    if (!(held > 0.0)) return;
    std::vector<double> z;
    for (const char* i : each(ComponentList)) z.push_back(MC(i).v() / held);
    FlashAt(s, f, z);
    filled(ML);
    return;
  }
  for (const char* i : each(ComponentList))
    if (s.known(MC(i))) return;
  std::vector<double> in;
  double total = 0.0;
  // A stream's flow `flow` of composition `z`, where both are known.
  auto enter = [&](ZQ_VarParam& flow, auto z) {
    if (!s.known(flow) || !(flow.Value() > 0.0)) return;
    std::size_t k = 0;
    for (const char* i : each(f.ComponentList))
      if (!s.known(z(i))) return;
    for (const char* i : each(f.ComponentList)) {
      if (in.size() <= k) in.push_back(0.0);
      in[k++] += flow.Value() * z(i).Value();
    }
    total += flow.Value();
  };
  // A feed named in ONS by its flash's split; any other on FON as it is.
  for (const char* j : each(FON.ConnectionNames())) {
    bool named = false;
    for (const char* k : each(ONS)) named = named || std::strcmp(k, j) == 0;
    if (named) {
      enter(FL_ON(j), [&](const char* i) -> ZQ_VarParam& { return X_ON(i, j); });
      enter(FV_ON(j), [&](const char* i) -> ZQ_VarParam& { return Y_ON(i, j); });
    } else {
      auto& feed = FON.CONNECTION(j);
      enter(feed.F, [&](const char* i) -> ZQ_VarParam& { return feed.Z(i); });
    }
  }
  enter(LIQIN.F, [&](const char* i) -> ZQ_VarParam& { return LIQIN.Z(i); });
  enter(VAPIN.F, [&](const char* i) -> ZQ_VarParam& { return VAPIN.Z(i); });
  if (!(total > 0.0)) return;
  for (double& e : in) e /= total;
  // Tried first, and kept only where what enters is of one phase at the
  // stage's state (its wide vapour fraction at or below 0, at or above 1).
  // Between, the holdup's split is not the entering mixture's (the
  // liquid's holdup follows the liquid's outflow), and the stage's holdups
  // from that split put a tray's level below its weir, where the weir's
  // flow has no slope, just below the dew point.
  zek::BeginStartTrial();
  FlashAt(s, f, in);
  const double wide = f.VFW.v();
  const bool onePhase = s.known(f.VFW) && (wide <= 0.0 || wide >= 1.0);
  zek::EndStartTrial();
  if (!onePhase) return;
  FlashAt(s, f, in);
  // All vapour, the vapour fills the stage: the holdup that fills its
  // volume at the flash's fractions and the phases' densities.  The walk
  // gives the volume and the densities; M, the phases' holdups and
  // volumes are a block of five statements (linear in M) that it cannot
  // take one at a time, so M is shot on the volumes' sum, each trial's
  // holdups and volumes in the walk's order.  A liquid's holdup is the
  // hydraulics' (the level given, the weir's or the packing's flow),
  // which the equations' own order then finds with the rest.
  if (wide >= 1.0) filled(M);
  s.follow();
}

void ZQ_STAGE::Enters(vandor::Starter& s, vandor::Entering& in) {
  using vandor::dsl::each;
  for (const char* j : each(FON.ConnectionNames())) {
    auto& feed = FON.CONNECTION(j);
    // A named feed given by its flash temperature: the flash's enthalpy.
    bool named = false;
    for (const char* k : each(ONS)) named = named || std::strcmp(k, j) == 0;
    if (s.known(feed.H) || !named)
      in.stream(s, ComponentList, feed.F, feed.Z, feed.H);
    else
      in.stream(s, ComponentList, feed.F, feed.Z, H_ONC(j));
  }
  in.connections(s, ComponentList, FAB);
  in.stream(s, ComponentList, LIQIN.F, LIQIN.Z, LIQIN.H);
  in.stream(s, ComponentList, VAPIN.F, VAPIN.Z, VAPIN.H);
  // The duty the stage takes, where the solve's Q still stands for it;
  // where the duty is given (QR fixed) and a solve's Q is not it, the given
  // one: a QR given anew since the solve is the duty the answer is to
  // take, and what enters is split at it (a Q the temperature window
  // limited at the last answer differs too, and the split at QR is then
  // the start that the window limits again).  With the old answer's Q,
  // water at a thousandth in benzene taken from a hundredth boiled to 99 %
  // vapour by its QR started at the old state, its water-rich incipient
  // liquid 2 held, and 50 iterations ended unconverged.
  if (zek::SolvedOnly(Q) && zek::GivenBySpec(QR) && Q.v() != QR.v())
    in.duty(s, QR);
  else
    in.duty(s, Q, QR);
}

bool ZQ_STAGE::AnswerOfAnotherState() const {
  if (zek::GivenBySpec(QR) && zek::SolvedOnly(Q) && Q.v() != QR.v()) return true;
  return zek::GivenBySpec(T) && zek::SolvedOnly(LIQOUT.T) && LIQOUT.T.v() != T.v();
}

void ZQ_STAGE::SetAnswerAside(zek::SolvesAside& aside, bool feeds) {
  using vandor::dsl::each;
  auto own = [&](ZQ_Container& c) {
    for (ZQ_REALVARIABLE* v : zek::RealVariables(c)) aside.add(*v);
  };
  // A container and all it holds.
  auto whole = [&](auto& self, ZQ_Container& c) -> void {
    own(c);
    std::vector<ZQ_Container*> held;
    zek::SubContainers(c, held);
    for (ZQ_Container* h : held) self(self, *h);
  };
  own(*this);
  // The flash of the kind the phases ask for (internalSets).
  if (VapourLiquid() && ApparentComponents()) whole(whole, PFLASH2(1));
  if (VapourLiquid() && TrueComponents()) whole(whole, PEFLASH2(1));
  if (TwoLiquids()) whole(whole, PFLASH3(1));
  if (FreeWater()) whole(whole, PFLASH2W(1));
  if (feeds)
    for (const char* j : each(ONS)) {
      if (TwoLiquids()) whole(whole, PFLASH3ON(1, j));
      if (FreeWater()) whole(whole, PFLASH2WON(1, j));
    }
  for (ZQ_Container* out :
       std::initializer_list<ZQ_Container*>{&LIQOUT, &OUT_HS, &LIQDRAW, &VAPDRAW, &LIQ1DRAW, &LIQ2DRAW, &RELIEF})
    whole(whole, *out);
  // The vapour's ports carry the stream that runs against them too: the
  // outlet's reverse state enters from above, the inlet's is the stage's
  // own vapour running back down.
  auto reverse = [](ZQ_MATERIALPORTREV& port, ZQ_REALVARIABLE* v) {
    if (v == &port.T_REV || v == &port.H_REV || v == &port.FRAC_REV) return true;
    for (const char* c : each(port.ComponentList))
      if (v == &port.Z_REV(c)) return true;
    return false;
  };
  for (ZQ_REALVARIABLE* v : zek::RealVariables(VAPOUT))
    if (!reverse(VAPOUT, v)) aside.add(*v);
  for (ZQ_REALVARIABLE* v : zek::RealVariables(VAPIN))
    if (reverse(VAPIN, v) && v != &VAPIN.FRAC_REV) aside.add(*v);
}

void ZQ_STAGE::HeldStart(vandor::Starter& s, bool guessed) {
  using vandor::dsl::each;
  // The stage's own flash (PFLASH2, PFLASH3 or PFLASH2W, on the stage's
  // T, compositions and fractions): split by the package at the mix of
  // what enters (a steady stage's outflows) and its enthalpy with the
  // specified duty, with two liquids both apart as the package finds
  // them; the liquid and the vapour leave in their shares of the split,
  // and the holdups, levels and the rest follow from the balances and
  // the hydraulics.  From the types' 25 C, half vapour, adiabatic trays
  // of light hydrocarbons at 20 bar and of methanol and water at 1 atm,
  // and a packed drum of hydrogen, methane and hexane at 40 bar, run T
  // off to absolute zero or past 340 C.  Holdups given (a run's initial
  // ones) are the contents themselves, and a Murphree flash mixes the
  // vapour that enters into its own: both keep the walk's order.
  bool open = !vandor::dsl::is(EFFTYPE, "Murphree");
  for (const char* i : each(ComponentList)) open = open && !s.known(MC(i));
  if (VapourLiquid())
    for (const char* i : each(PFLASH2(1).ComponentList)) open = open && !s.known(PFLASH2(1).Z(i));
  if (!open && VapourLiquid()) return;
  // The vapour from below through a simple tray's orifice, at the head as
  // it stands: a mix without it would hand the balances an inlet at no
  // flow.
  if (VapourLiquid()) OrificeStart(s);
  // The vapour from below: the orifice's flow on a simple tray; none
  // below a packing or a sump but through a feed.
  s.give(VAPIN.F);
  vandor::Entering in;
  Enters(s, in);
  if (open && VapourLiquid()) Reacted(s, in, open, guessed);
  if (open && VapourLiquid() && SaturatedStart(s, in)) return;
  // The split of what enters gives the stage's T, its phases and the
  // shares in which they leave; what it holds of each is the hydraulics'
  // (a tray's or a packing's liquid up to its weir, a vessel's to its
  // level, the vapour in the rest), not those shares.  The flash's
  // contents start at those holdups: a walk on trial from the split of
  // the mix finds them, and the walk proper starts the flash at their
  // composition and the trial's T (its split then the trial's phases, its
  // fraction the holdups').  Started at the mix itself, a packing fed
  // vapour at its dew point sits all vapour at the clip of its fraction
  // while its weir holds a liquid, and Newton's first step empties it
  // below the weir, whose flow is flat there.
  if (open && VapourLiquid()) {
    zek::BeginStartTrial();
    const bool split = HeldSplit(s, in, open, guessed);
    const bool phases = split && s.known(T) && s.known(VF);
    const bool held = phases && s.known(M) && s.known(MV) && M.v() > 0.0;
    bool contents = held;
    for (const char* i : each(ComponentList)) contents = contents && s.known(MC(i));
    const double t = T.v(), share = VF.v(), vapour = held ? MV.v() / M.v() : NAN;
    // The holdups' composition, each component's share of their sum (the
    // trial's M is the phases' holdups, whose split need not sum the
    // components' to it exactly).
    std::vector<double> z;
    double sum = 0.0;
    if (contents)
      for (const char* i : each(ComponentList)) {
        z.push_back(MC(i).v());
        sum += z.back();
      }
    if (!(sum > 0.0)) contents = false;
    for (double& e : z) e /= sum;
    const double wide = PFLASH2(1).VFW.Value();
    zek::EndStartTrial();
    // A split with no liquid (its wide vapour fraction past its clip 1
    // by more than kAboveDew, the mix above its dew point): the stage
    // stands dry, holding vapour alone at the mix of what enters,
    // and M is what its volume holds of that vapour.  The trial's
    // holdups are no state of it: they hold the liquid that its weir
    // or packing would hold at the dew's composition, many times the
    // vapour, and a flash at their mix (beside n-hexane or benzene,
    // a few kelvin above the dew point) splits with liquid that the
    // answer does not hold, where Newton's method found no step that
    // reduced the residuals.  A vessel whose LEVEL is left to the
    // solve, its draw given, has no trial's holdups at all.  At its dew
    // point (within kAboveDew) the weir's liquid at the dew's
    // composition stands beside the vapour, and the trial's holdups are
    // the state.  So only where the liquid that enters from above is
    // given (a drum's, not a column stage's whose liquid from above is
    // but a start of the walk's, which the column's answer may hold on
    // the stage: a column of propane and butane so started ran its
    // stages' T to absolute zero).
    const bool dry = phases && std::isfinite(t) && share >= 1.0 && wide > 1.0 + kAboveDew &&
                     ferrant_detail::Firmness(s, LIQIN.F) == 2;
    if (dry || (contents && std::isfinite(t) && std::isfinite(share) && std::isfinite(vapour))) {
      auto& flash = PFLASH2(1);
      // The trial's T, over a user's guess where the duty gives the state
      // more firmly (`guessed`); elsewhere T is the trial's already.
      s.replace(T, t);
      // One component boils at one T whatever its share of vapour: the
      // holdups tell the share.
      s.set(VF, dry ? 1.0 : vapour);
      FlashAt(s, flash, dry ? in.composition() : z);
      Leave(s, in, share);
      // Over a weir the walk's order gives M from the weir's liquid; a
      // vessel whose LEVEL is the solve's holds no level to read, and M
      // is shot on its volume, V = VL + VV.
      if (dry && !held) s.shoot(119, M, [&] { s.follow(); });
      WeepStart(s);
      s.follow();
      return;
    }
  }
  HeldSplit(s, in, open, guessed);
}

// A stage of one component fed nothing (every stream that enters given at
// 0, no reactions), its P known and its T free, starts at saturation
// (vandor::SaturatedStart).  With no mix to split, the flash waited at its
// type's 25 C: propane at 5 bar, vapour there, overfilled a flash drum
// (and a tray) on Newton's way and ended singular, and n-hexane's reflux
// drum ran its vapour outlet's flow away to some 1e4 kmol/h.  A simple
// tray passes its liquid on below over the weir and through its weep,
// both at 0 or above: with its outflow at 0 the weep is 0 too, and the
// weep's statement gives the level (none where the vapour below stays
// under its onset: a tray fed nothing weeps dry, VF 1, its vapour at its
// dew point); without that the walk reached not the level (the outflow's
// statement holds the crest's flow and the weep, neither known) nor so
// the holdups.  False where the stage is not such a one, nothing started.
bool ZQ_STAGE::SaturatedStart(vandor::Starter& s, const vandor::Entering& in) {
  if (in.any() || !in.complete || !s.known(P) || s.known(T) || s.known(VF) || s.known(M) || NR.v() != 0) return false;
  const bool weeps = STAGETYPE.v() == 0 && NHYPASS.v() < 5;
  auto& flash = PFLASH2(1);
  return vandor::SaturatedStart(
      s, ComponentList, T, P, VF, 116,
      [&] {
        LeaveAt(s, 0.0, 0.0);
        if (weeps) vandor::SetWhereUnknown(s, FL_WEEP, 0.0);  // a part of the outflow at 0, never below
      },
      [&] { FlashAt(s, flash, {1.0}); });
}

void ZQ_STAGE::Reacted(vandor::Starter& s, vandor::Entering& in, bool open, bool guessed) {
  using vandor::dsl::each;
  if (!PowerLawKinetics() || !in.any() || !in.complete || !std::isfinite(in.molarEnthalpy())) return;
  // The stage's rates by its kinetics at the split of `at` (its own walk
  // on trial, the outflows not given: with them the balances would give
  // the rates first), or none where the split or a rate is not found.
  auto ratesAt = [&](const vandor::Entering& at, std::vector<double>& r) {
    zek::BeginStartTrial();
    vandor::Entering trial = at;
    bool found = HeldSplit(s, trial, open, guessed, false);
    auto& pow = POW(1);
    pow.ratesWalked = true;
    s.sub(pow);
    pow.ratesWalked = false;
    r.clear();
    for (const char* i : each(ComponentList)) {
      double rate = 0.0;
      for (const char* c : each(pow.ComponentList))
        if (std::strcmp(c, i) == 0) {
          found = found && s.known(pow.RATE(c));
          rate = pow.RATE(c).v();
        }
      found = found && std::isfinite(rate);
      r.push_back(rate);
    }
    zek::EndStartTrial();
    return found && r.size() == at.flows.size();
  };
  // The rates at what enters set the direction; along it, the extent
  // lambda moves the component flows by lambda r0 (the enthalpy flow
  // stays: the package's enthalpies hold the heats of formation, so the
  // split of the reacted mix with the duty is the stage's heat balance
  // with the reaction's heat).  The stage's state lies where the rates at
  // the split of the moved mix, projected on r0, give lambda back: from
  // the rates at what enters (lambda 0, above), to the extent that uses
  // up the first reactant (where its rate has died out), bisected.  From
  // the split of what enters alone, an adiabatic vessel whose exothermic
  // reaction boils it starts subcooled, below the boiling point its
  // equations hold it at, and Newton's steps run its T to absolute zero.
  std::vector<double> r0, r;
  if (!ratesAt(in, r0)) return;
  double norm = 0.0, most = INFINITY, net = 0.0;
  for (std::size_t i = 0; i < r0.size(); ++i) {
    norm += r0[i] * r0[i];
    net += r0[i];
    if (r0[i] < 0.0) most = std::min(most, in.flows[i] / -r0[i]);
  }
  if (!(norm > 0.0) || !std::isfinite(most)) return;
  if (net < 0.0) most = std::min(most, in.total / -net);
  auto moved = [&](double lambda) {
    vandor::Entering at = in;
    for (std::size_t i = 0; i < r0.size(); ++i) at.flows[i] = std::max(0.0, at.flows[i] + lambda * r0[i]);
    at.total += lambda * net;
    return at;
  };
  // g(lambda) = r(lambda).r0 / |r0|^2 - lambda, positive at 0.
  double lo = 0.0, hi = most;
  for (int k = 0; k < kReactedBisections; ++k) {
    const double mid = 0.5 * (lo + hi);
    double g = -1.0;  // a split not found counts as past the state
    if (ratesAt(moved(mid), r)) {
      double dot = 0.0;
      for (std::size_t i = 0; i < r0.size(); ++i) dot += r[i] * r0[i];
      g = dot / norm - mid;
    }
    (g > 0.0 ? lo : hi) = mid;
  }
  in = moved(0.5 * (lo + hi));
}

void ZQ_STAGE::Leave(vandor::Starter& s, const vandor::Entering& in, double share) {
  if (in.any() && std::isfinite(share)) LeaveAt(s, (1.0 - share) * in.total, share * in.total);
}

void ZQ_STAGE::LeaveAt(vandor::Starter& s, double liquid, double vapour) {
  using vandor::dsl::each;
  // A tray or packing passes its liquid on below; a vessel holds it, and
  // it leaves by its one draw.
  const int type = STAGETYPE.v();
  if (type == 0 || type == 2)
    vandor::SetWhereUnknown(s, LIQOUT.F, liquid);
  else if (DECONE.v() != 1 && vandor::SizeOfSet(LIQDRAW.ConnectionNames().v()) == 1)
    for (const char* d : each(LIQDRAW.ConnectionNames())) vandor::SetWhereUnknown(s, LIQDRAW.CONNECTION(d).F, liquid);
  vandor::SetWhereUnknown(s, FV_OUT, vapour);
}

bool ZQ_STAGE::HeldDecanter() const {
  if (DECONE.v() != 1 || Subcooling() || (!TwoLiquids() && !FreeWater())) return false;
  if (vandor::SizeOfSet(LIQ1DRAWS.v()) != 0 || vandor::SizeOfSet(LIQ2DRAWS.v()) != 0) return false;
  // Over a weir the distillate is the one draw; a vessel passes nothing
  // on below, and the rest of its liquid leaves by one more draw.
  const bool vessel = !Weir();
  if (vandor::SizeOfSet(LIQDRAWS.v()) != (vessel ? 2 : 1)) return false;
  bool distillate = false;
  for (const char* j : vandor::dsl::each(LIQDRAWS))
    if (KRValue::CompareCI(j, "distl") == 0) distillate = true;
  return distillate;
}

bool ZQ_STAGE::HeldDrum() const {
  if ((!TwoLiquids() && !FreeWater()) || DECONE.v() == 1 || Subcooling() || NR.v() != 0) return false;
  if (vandor::SizeOfSet(LIQ1DRAWS.v()) != 0 || vandor::SizeOfSet(LIQ2DRAWS.v()) != 0 ||
      vandor::SizeOfSet(VAPDRAWS.v()) != 0)
    return false;
  return vandor::SizeOfSet(LIQDRAWS.v()) == (Weir() ? 0 : 1);
}

bool ZQ_STAGE::Weir() const {
  const int type = STAGETYPE.v();
  return type == 0 || type == 2;
}

// The decanter's liquids do not stand in the shares in which they enter:
// each leaves by its own given mass flow, the rest passes on below as the
// mixed liquid, and that mixed liquid is what the stage holds (its share
// of liquid 1 BETA is both the holdup's and the reflux's).  From the
// flows' shares the holdups hold the two liquids as they enter, and the
// reflux's composition misses the balances; from the types' 10 kmol of
// each component a packing of 1 m by 0.6 m holds several times its
// volume of liquid, and Newton does not find the way back.
//
// So the split of what enters with the duty gives T and the phases alone
// (HeldStartOf with its flows handed back, the flash's Z and fractions
// left to the holdups): the vapour leaves in its share of that split, each
// liquid of the distillate at its mass flow by its statements, and the
// reflux is the rest of the liquid (over the weir, or by a vessel's other
// draw).  The walk's order then gives, from the balances, the reflux's
// composition and so BETA (a vessel's shot, below), and from the weir
// (or the packing's holdup) or the vessel's level the liquid's volume
// VL.  The holdups' shares are the flash's wide fractions: its vapour
// fraction shot on the stage's volume (V = M (LF1/RHOL1 + LF2/RHOL2 +
// VF/RHOV)), each trial its liquid 2 fraction shot on BETA's share (the
// fractions from the flash's own statements in the walk's order), and M
// on the liquids' volumes (VL = VL1 + VL2); the component holdups and the
// flash's Z follow from them.  A vessel's types' 10 kmol of each
// component hold more than its level's volume as well, and Newton's
// method ends unconverged.
//
// A drum of two liquids or free water without a decanter (`decanter`
// false: its liquid over the weir, or by a vessel's one draw, as the
// mixed liquid) starts so too, its liquid leaving in the split's share:
// from the flows' shares as the holdups', and the types' 10 kmol of each
// component, a packing or a vessel fed mostly water beside benzene and
// boiling some of it ended singular on liquid 1 as the water-rich
// liquid's copy, or went slowly, and a tray or a packing fed 1e5 kmol/h
// beside free water, whose weir holds thousands of kmol, ran dry: what
// the stage holds is what its weir or its level holds at its geometry,
// whatever it is fed.
template <class Flash>
bool ZQ_STAGE::HeldLiquidsStart(vandor::Starter& s, Flash& flash, const vandor::Entering& in, bool decanter) {
  if (!in.any() || !in.complete) return false;
  ferrant_detail::LiquidsSplit flows;
  const std::vector<double> z = in.composition();
  double vapour = NAN;
  if (std::isfinite(in.molarEnthalpy()) || s.known(T)) {
    if (ferrant_detail::HeldStartOf(s, flash, z, in.molarEnthalpy(), &flows)) vapour = flows.vf;
  } else {
    // The duty free and the vapour's flow given: the mix at its bubble
    // point gives T and the phases (beside one hydrocarbon water boils at
    // the heteroazeotrope whatever the share of vapour), and the vapour
    // leaves as given.
    s.give(FV_OUT);
    if (s.known(FV_OUT) && ferrant_detail::HeldBubbleStartOf(s, flash, z, false, &flows))
      vapour = FV_OUT.v() / in.total;
  }
  if (!std::isfinite(vapour)) return false;
  // One liquid absent from the split of a drum: liquid 1 where LFW is
  // past its bound 1 - VF, liquid 2 where LFW is below 0.  The liquid is
  // the other alone, BETA 0 or 1, where the absent one may be its copy
  // (liquid 1 the package's copy of a water-rich liquid far below the
  // hydrocarbon's solubility), so that the balances' mixed liquid gives
  // no share.  The holdups' liquid 2 fraction then stands past its bound
  // by the split's own margin, on the side where that liquid is absent:
  // at liquid 1's bound, which moves with the holdups' VF, by the same
  // distance; at 0, where it stands.
  // Beside free water liquid 1 is absent where the vapour's wide fraction
  // stands past its bound 1 - LF2 instead (the free water's fraction is
  // clipped at 1 alone), and that is the margin the holdups keep.
  constexpr bool freeWater = requires { flash.WATERID; };
  const double past = freeWater ? flows.vfw - (1.0 - flows.lfw) : flows.lfw - (1.0 - flows.vf);
  // A drum fed above its dew point stands dry: the split holds no liquid
  // (its clipped vapour fraction 1), and neither liquid is the other's
  // copy: both clipped liquid fractions stand at 0, where the share of
  // liquid 1 in the mixed liquid is 1 by its statement (the liquid 2
  // fraction over the two, nothing over its guard).
  const bool dry = !decanter && flows.vf >= 1.0;
  const bool first = !decanter && !dry && std::isfinite(past) && past > 0.0;
  const bool second = !decanter && !dry && std::isfinite(flows.lfw) && flows.lfw < 0.0;
  if (first || second || dry) vandor::SetWhereUnknown(s, BETA, first ? 0.0 : 1.0);
  // Dry, all that enters leaves as vapour and nothing over the weir or by
  // the draw, given before the walk's order reaches the balance: from the
  // vapour's flow alone the balance gave the liquid's outflow as the
  // rounding of what enters less what leaves (some 1e-12 kmol/h), and
  // that flow's terms in the component balances made the start's matrix
  // singular to the host's test (beside n-hexane or benzene under two
  // liquids), where a regularised step took it on.
  if (dry) Leave(s, in, vapour);
  in.leaves(s, vapour, FV_OUT);
  s.follow();
  if (decanter) {
    if (!s.known(FL1DIST_DRW) || !s.known(FL2DIST_DRW)) return true;
    // Below V the distillate's chairs pass nothing over (their routine's
    // availability is 1 while the liquid stands): the balances read the
    // overflow, and the chairs read the liquids' volumes, which are what
    // the holdups' shots below find.
    for (ZQ_VarParam* over : {&FL1DIST_OVER, &FL2DIST_OVER}) s.set(*over, 0.0);
    const double reflux = 1.0 - vapour - (FL1DIST_DRW.v() + FL2DIST_DRW.v()) / in.total;
    if (reflux > 0.0) {
      if (Weir()) {
        in.leaves(s, reflux, LIQOUT.F);
      } else {
        // A vessel's reflux is its other draw, its chair drawing below V.
        for (const char* j : vandor::dsl::each(LIQDRAWS))
          if (KRValue::CompareCI(j, "distl") != 0) in.leaves(s, reflux, LIQDRAW.CONNECTION(j).F);
      }
    }
  } else {
    Leave(s, in, vapour);
  }
  // A simple tray's liquid leaves over its weir and weeps through its
  // holes: the level at which the two pass the split's liquid (its
  // outflow's statement, the crest's and the weeping's flows following
  // from the level) starts both.  The weeping guessed at the type's level
  // instead, a tray no vapour rises through weeps many times the liquid
  // that leaves it, and one fed mostly water beside benzene and boiled
  // past the heteroazeotrope ended singular on liquid 1 as the water-rich
  // liquid's copy.
  if (!decanter && STAGETYPE.v() == 0 && NHYPASS.v() == 0 && s.known(LIQOUT.F))
    s.shoot(186, LEVEL, [&] { s.follow(); });
  WeepStart(s);
  s.follow();
  // A tray of two to four panels passes that liquid over its panels'
  // weirs, their levels in the ratios of their levels at time 0: each
  // panel's level and crest reads another panel's, a loop the walk's
  // order does not enter.  The first panel's level shot on the panels'
  // total (QL_OUT, from the outflow) gives the rest, and the panels'
  // volumes then the liquid's VL that the holdups' shots below read.
  // Left out, the holdups kept the types' 10 kmol of each component
  // (VL 1 m3 in a stage of 0.47): water beside toluene or n-hexane fed
  // as liquid below vapour rising at the heteroazeotrope took 8 Newton
  // steps on two to four panels beside free water, 15 to 19 under two
  // liquids, and on two panels beside toluene ended unconverged after 50,
  // liquid 1 lost; each now takes 3 (one panel, its level given by its
  // weir alone, 1).
  if (!decanter && STAGETYPE.v() == 0 && NHYPASS.v() >= 2 && NHYPASS.v() <= 4 && s.known(QL_OUT))
    s.shoot(197, LEVELPM(1), [&] { s.follow(); });
  s.follow();
  // A vessel's liquid leaves by its draw and by its liquid outlet (at no
  // flow), both at the mixed liquid's composition: each component's
  // balance reads the two and gives neither.  BETA is shot on the first
  // component's balance (the statement of its flow form), the reflux's
  // composition following from it.
  if (!Weir() && !s.known(BETA))
    for (const char* j : vandor::dsl::each(LIQDRAWS)) {
      if (KRValue::CompareCI(j, "distl") == 0) continue;
      const int balance = !(*REVERSEFLOW).v() ? 2 : StreamsFromAbove() ? 7 : 12;
      for (const char* c : vandor::dsl::each(ComponentList)) {
        s.shoot(balance, BETA, LIQDRAW.CONNECTION(j).Z(c), BETA.v(), [&] { s.follow(); });
        break;
      }
    }
  // Dry, nothing passes the weir or the draw, and the stage holds vapour
  // alone, as the one-liquid stage's flash gives it (VF 1, no liquid
  // holdup).  The flash's wide fractions are the split's own, past their
  // bounds by its margins, and M is shot on the stage's volume, all of it
  // vapour; no liquids' volume reads M there.
  if (dry) {
    s.set(flash.VFW, flows.vfw);
    s.set(flash.LFW, flows.lfw);
    // The clipped fractions the split's own too: the walk's order gives
    // them from the distribution and the equilibrium at the split's
    // compositions (liquid 2's a few 1e-12 by a safeguarded Newton
    // method, the vapour's an ulp below 1), off the clips' values.
    vandor::SetWhereUnknown(s, VF, flows.vf);
    vandor::SetWhereUnknown(s, LF2, flows.lf2);
    s.follow();
    s.shoot(139, M, [&] { s.follow(); });
    s.follow();
    return true;
  }
  if (!s.known(BETA) || !s.known(VL)) return true;
  // The holdups' fractions: the share that tells the liquid's part of
  // the holdup (the vapour's wide fraction; beside free water with liquid
  // 1 absent, the free water's, the vapour's standing past its bound by
  // the split's margin) and, at each trial of it, the rest.
  ZQ_VarParam& share = freeWater && first ? flash.LFW : flash.VFW;
  const double from = freeWater && first ? flows.lfw : 0.0;
  auto rest = [&](bool within = false) {
    if (second) {
      s.set(flash.LFW, flows.lfw);
    } else if (first && freeWater) {
      // Before the walk's order: the water's activity in liquid 1 reads
      // VFW past its bound, and from the flat side of that bound it gives
      // VFW at the bound, the activity 1.
      s.set(flash.VFW, 1.0 - flash.LFW.v() + past);
    } else if (first) {
      s.follow();
      if (s.known(VF)) s.set(flash.LFW, 1.0 - VF.v() + past);
    } else if (within) {
      // From the middle of liquid 2's range at the trial's vapour (below
      // its clip, where BETA's share is linear in it).  Beside free water
      // the vapour's clip reads the free water's fraction, and the walk's
      // order would give that fraction from the rest first: the trial's
      // wide vapour fraction stands for it.
      if (!freeWater) s.follow();
      if (freeWater || s.known(VF))
        s.shoot(120, flash.LFW, 0.5 * (1.0 - (freeWater ? flash.VFW.Value() : VF.v())), [&] { s.follow(); });
    } else {
      s.shoot(120, flash.LFW, [&] { s.follow(); });
    }
  };
  // The share shot on the stage's volume, M at each trial on the liquids'.
  auto byShare = [&] {
    s.shoot(139, share, from, [&] {
      rest();
      s.shoot(138, M, [&] { s.follow(); });
      s.follow();
    });
  };
  // M shot on the stage's volume, the share at each trial on the liquids'
  // volume: the volume is then linear in M, its vapour's holdup M less
  // the liquids'.
  auto byHoldup = [&] {
    s.shoot(139, M, [&] {
      s.shoot(138, share, from, [&] {
        rest(true);
        s.follow();
      });
      s.follow();
    });
  };
  // The first, tried: where the vapour holds nearly all of the holdup (a
  // tray's liquid, at a thousandth of a kmol/h, a film that its holes weep
  // away) the volume reads the share only within a thousandth of its end,
  // flat below it, and that search ends without M or past the share's
  // range.  There the second, whose M as it stands (the type's 10 kmol)
  // holds more than so small a stage's liquid.
  zek::BeginStartTrial();
  byShare();
  const bool found = s.known(M) && share.Value() >= 0.0 && share.Value() <= 1.0;
  zek::EndStartTrial();
  if (found)
    byShare();
  else
    byHoldup();
  return true;
}

bool ZQ_STAGE::HeldSplit(vandor::Starter& s, vandor::Entering& in, bool open, bool guessed, bool leave) {
  using vandor::dsl::each;
  bool started = false, decanter = false;
  if (leave && open && HeldDecanter())
    decanter = TwoLiquids() ? HeldLiquidsStart(s, PFLASH3(1), in) : HeldLiquidsStart(s, PFLASH2W(1), in);
  else if (leave && open && HeldDrum())
    decanter = TwoLiquids() ? HeldLiquidsStart(s, PFLASH3(1), in, false) : HeldLiquidsStart(s, PFLASH2W(1), in, false);
  if (decanter)
    started = true;
  else if (TwoLiquids())
    started = vandor::StartAtWhatEnters(s, PFLASH3(1), T, P, in);
  else if (FreeWater())
    started = vandor::StartAtWhatEnters(s, PFLASH2W(1), T, P, in);
  else if (open)
    started = vandor::StartAtWhatEnters(s, PFLASH2(1), T, P, in, guessed);
  if (leave && started && !decanter && s.known(VF)) Leave(s, in, VF.v());
  // With two liquids the component holdups keep the values they hold as
  // their starts (the liquids' levels and flows follow from them): in the
  // walk's own order they would come from the balances at the rough
  // flows, where the liquids' holdups run to 0 and a two-liquid drum does
  // not solve.
  if (!VapourLiquid())
    for (const char* i : each(ComponentList)) KeepAsItStands(s, MC(i));
  if (started) WeepStart(s);
  // A vapour-liquid stage whose own flash had nothing to split (what
  // enters not known yet: a column's stage before the walk has reached
  // its neighbours) does not walk its equations' order: walked at its
  // types' state, the order would start its outflows, holdups and level
  // from that state, and those starts, once known, would be what the
  // neighbours read and what no later walk of the stage replaces.  Left
  // unknown, they wait for the walk that knows what enters (the
  // flowsheet's next, or a recycle's round).  Two liquids keep the walk's
  // order, started or not.
  if (started || !VapourLiquid()) s.follow();
  return started;
}
