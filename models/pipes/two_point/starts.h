// The starts of the two-point pipes with reverse flow (the start walk,
// boundary/starts.h), from their own statements, each named by its
// unknowns.  The walk breaks the loops of the duty and of the drop where
// a pipe without either would be (the outlet at the entering state and
// the inlet's pressure) and, driven by the pressures, shoots the flow on
// the mean drop, from the side the pressures give.  How the loops run
// and why the walk breaks them there: models/pipes/README.md, the
// two-point pipes' shared blocks.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "boundary/dsl.h"
#include "boundary/starts.h"
#include "models/pipes/choke.h"
#include "models/pipes/two_point/phase_case.h"
#include "platform/zek/zek_guesses.h"
#include "platform/zek/zek_messages.h"

namespace vandor::pipes::two_point {

// Whether the outlet's property sub-model is a flash that takes its state
// from an enthalpy (the vapour-liquid, three-phase and free-water
// flashes).
inline bool FlashedByEnthalpy(const TwoPointLayout& l) {
  return l.phases == PhaseCase::VapourLiquid || l.phases == PhaseCase::VapourLiquidLiquid ||
         l.phases == PhaseCase::VapourLiquidFreeWater;
}

// Whether no outlet pressure meets the pressure balance OUT + DROP - IN
// = 0 at the given flow, weighed on the balance's residual, the drop less
// the pressure left for it, at outlet pressures from the inlet's down to a
// fortieth of it and at `least` below those (the lowest the pipe lets its
// outlet stand at; not where NaN), each a trial of `steps` that leaves the
// starts as they were: the lowest first, then the rest where the drop
// passes the whole inlet's pressure there.  Where it exceeds the inlet's
// pressure at every one, the drop with the outlet at the inlet's pressure
// and the lowest point; NaN otherwise.  A liquid's drop hardly moves with
// its outlet's pressure (its density reads none, its viscosity little),
// so that where it exceeds the inlet's pressure no outlet pressure above
// 0 is left for it.  A drop that passes only what is left at the points
// weighed, not the inlet's pressure, may still meet the balance below the
// lowest of them (ammonia from 5 bar at 1e4 kmol/h through 100 m of a
// 0.1 m pipe drops 4.94 bar and solves, its outlet below a fortieth of
// the inlet's pressure), and is no refusal.
struct DropPastTheInlet {
  double drop = NAN, lowest = NAN;
  bool past() const { return std::isfinite(drop); }
};
// Flowing back (`back`, the flow given below 0), the same of the inlet's
// pressure, the end it leaves by, from the outlet's, the end it enters
// by: the balance's residual OUT + DROP - IN falls as the inlet's pressure
// rises, and its drop (P_DROPR below 0) takes the inlet below the outlet.
template <class Pressure, class Steps>
DropPastTheInlet WeighDropPastTheInlet(Starter& s, Pressure& leaving, const ZQ_VarParam& drop, double entering,
                                       double least, bool back, Steps&& steps) {
  if (!std::isfinite(entering) || !(entering > 0.0)) return {};
  constexpr int kPoints = 40;
  std::vector<double> at;
  for (int k = 0; k < kPoints; ++k) at.push_back(entering * (1.0 - static_cast<double>(k) / kPoints));
  if (least > 0.0 && least < at.back()) at.push_back(least);
  const double lowest = at.back();
  // The residual, signed to rise with the leaving end's pressure, less
  // that pressure: the drop less the entering end's pressure.
  const double slope = back ? -1.0 : 1.0;
  const std::vector<double> low = s.along(leaving, drop, {lowest}, steps);
  if (low.size() != 1 || !(slope * low[0] - lowest > 0.0)) return {};
  at.pop_back();
  const std::vector<double> r = s.along(leaving, drop, at, steps);
  if (r.size() != at.size()) return {};
  for (std::size_t k = 0; k < r.size(); ++k)
    if (!(slope * r[k] - at[k] > 0.0)) return {};
  return {slope * r.front(), lowest};
}
template <class Pressure, class Steps>
DropPastTheInlet WeighDropPastTheInlet(Starter& s, Pressure& outletPressure, const ZQ_VarParam& drop, double inlet,
                                       double least, Steps&& steps) {
  return WeighDropPastTheInlet(s, outletPressure, drop, inlet, least, false, steps);
}
// What a weigh of the pressure balance reads from outside what its trials
// solve: the flow, the pressure of the end it enters by and the state that
// enters (the pipe's entering T_IN, H_IN and Z_IN, each given or tied to
// its port).  Each trial solves the rest (the leaving end's state, the
// ends' properties, friction factors and drops) from these at its leaving
// end's pressure, so that
// where they are given or settled at the start no solve moves what the
// weigh found, and the solve is refused before Newton's first step
// (Starter::noAnswer with its operands).  A duty from the surroundings
// ("Thermal") reads the outlet's temperature, which the trials take at
// the duty's start: the duty is an operand too, settled only where
// nothing it reads waits for the outlet (else the note is said after the
// failed solve, as before).
template <class Pipe, class Flow, class Pressure>
std::vector<const ZQ_VarParam*> EnteringOperands(Pipe& p, const TwoPointLayout& l, const Flow& flow,
                                                 const Pressure& enteringPressure) {
  std::vector<const ZQ_VarParam*> from = {&flow, &enteringPressure, &p.T_IN, &p.H_IN};
  for (const char* i : dsl::each(p.ComponentList)) from.push_back(&p.Z_IN(i));
  if (l.heat.thermal) from.push_back(&p.Q);
  return from;
}

// What a pipe says of it: its path, the flow, how its drop is made, the
// pressure it enters at (`enteringPressure`, the inlet's); flowing back
// (`back`), of its inlet, the end it leaves by, and its outlet's pressure,
// the one it enters at.
template <class Pipe, class Pressure>
std::string NoOutletPressureLeft(const Pipe& p, double flow, const char* how, const DropPastTheInlet& w,
                                 const Pressure& enteringPressure, bool back = false) {
  const char* leaving = back ? "inlet" : "outlet";
  const char* entering = back ? "outlet" : "inlet";
  return p.PathName() + ": no " + leaving + " pressure is left at the given flow of " + zek::ShownNumber(flow) +
         " kmol/h" + (back ? " (flowing back, from its outlet to its inlet)" : "") +
         ": its drop P_DROP (its friction, its head and its acceleration" + how + ") is " +
         zek::ShownNumber(w.drop) + " bar with the " + leaving + " at the " + entering +
         "'s pressure, more than the pressure it enters at, " + enteringPressure.PathName() + " = " +
         zek::ShownNumber(enteringPressure.v()) + " bar, and exceeds the pressure left for it at every " + leaving +
         " pressure down to " + zek::ShownNumber(w.lowest) + " bar; give a smaller flow, a larger DIAM or a higher " +
         entering + " pressure";
}

// A liquid that boils on its way loses density faster than it loses
// pressure, so past some flow no outlet pressure meets the pressure
// balance: the flux the law passes at its peak is known only along the
// outlet's flash as its pressure falls, not at one iterate.  Where the
// shot on the outlet pressure found no root, the balance is weighed at
// outlet pressures from the inlet's down to a fortieth of it; where the
// drop exceeds what is left of the pressure at every one of them, the
// pipe says so after the failed solve's message (a note, never in place
// of an answer).
template <class Pipe, class Flow, class Pressure, class Steps>
void NoteNoOutletPressure(Starter& s, Pipe& p, const Flow& flow, Pressure& outletPressure, double inlet,
                          Steps&& steps) {
  constexpr int kPoints = 39;
  std::vector<double> at;
  for (int k = 1; k <= kPoints; ++k) at.push_back(inlet * (1.0 - static_cast<double>(k) / (kPoints + 1)));
  const std::vector<double> r = s.along(outletPressure, p.P_DROPR, at, steps);
  // Weighed from the inlet down, to the first outlet pressure the trials
  // give no value at (the flash or the ends' properties failing there).
  std::size_t valued = 0;
  double least = HUGE_VAL, where = NAN;
  for (; valued < r.size() && std::isfinite(r[valued]); ++valued) {
    if (r[valued] <= 0.0) {
      s.noAnswer("");
      return;
    }
    if (r[valued] < least) {
      least = r[valued];
      where = at[valued];
    }
  }
  if (valued < r.size() / 2) {
    s.noAnswer("");
    return;
  }
  s.noAnswer(p.PathName() + ": no outlet pressure meets the two-point law at the given flow of " +
             zek::ShownNumber(std::fabs(static_cast<double>(flow.v()))) + " kmol/h: at every outlet pressure from " +
             zek::ShownNumber(at.front()) + " down to " + zek::ShownNumber(at[valued - 1]) +
             " bar the drop of the ends' mean friction exceeds the pressure left for it (by " +
             zek::ShownNumber(least) + " bar at the least, at " + zek::ShownNumber(where) +
             " bar), as a liquid that boils on its way loses density faster than it loses pressure; give a "
             "smaller flow, a larger DIAM or a higher inlet pressure, or split L and L_EQV over several "
             "two-point pipes in series, or give the pipe as a PIPE_INT");
}

// Driven by its pressures without reverse flow, the pipe's drop, its
// friction and its head (the elevation part DP_ELV, below 0 in a falling
// pipe), is no less than its head while its flow runs forward: given its
// outlet's pressure above its inlet's less that head (a level pipe's
// outlet above its inlet, a climbing one's above the inlet less the
// column it lifts, a falling one's above the inlet and the column it
// gains), no forward flow meets the pressures (the flow would run
// backwards) and a steady solve has no answer.  The pipe says so after the
// failed solve's message (a note, never in place of an answer), the head
// its walk's at the given ends at rest; a run that ramps the outlet past that
// pressure follows the pipe to rest and stops where the flow would turn.
template <class Pipe, class Flow, class Pressure, class Walk>
void NoteBackwards(Starter& s, Pipe& p, Flow& flow, const Pressure& inletPressure, const Pressure& outletPressure,
                   Walk&& walk) {
  if (!Starter::known(inletPressure) || !Starter::known(outletPressure)) return;
  const double in = inletPressure.v(), out = outletPressure.v();
  // The head at rest, where the drop is the head alone: the pipe walked
  // at no flow, in a trial the walk's own starts come back from.
  zek::BeginStartTrial();
  zek::SetStart(flow, 0.0);
  walk();
  const bool level = std::sin(static_cast<double>((*p.ANGLE).v())) == 0.0;
  const double head = Starter::known(p.DP_ELV) ? static_cast<double>(p.DP_ELV.v()) : level ? 0.0 : NAN;
  zek::EndStartTrial();
  const double most = in - head;
  if (!(out > most)) return;
  const std::string outlet = outletPressure.PathName();
  s.noAnswer(p.PathName() + ": its flow would run backwards: driven by its pressures without reverse flow, its "
             "outlet's " + outlet + " = " + zek::ShownNumber(out) + " bar stands above " + zek::ShownNumber(most) +
             " bar, its inlet's " + inletPressure.PathName() + " = " + zek::ShownNumber(in) + " bar less its head " +
             p.DP_ELV.PathName() + " = " + zek::ShownNumber(head) +
             " bar (the column of its fluid it climbs, below 0 where it falls), and its drop (its friction and its "
             "head) is not below its head while its flow runs forward; let the flow reverse (GLOBALRFLOW with "
             "PDRIVEN) or give " + outlet + " below " + zek::ShownNumber(most) + " bar");
}

// Given its flow, a gas past the two-point law's largest flux has no
// outlet pressure, and a solve fails far from any state: its last iterate
// has moved the friction factors with its steps, and what it would say of
// the law weighs that iterate.  So the pipe is weighed at its given state:
// a trial walks it with its outlet at the inlet's pressure (the law's
// figures read the outlet's pressure only through its gas's P / rho and
// its viscosity, neither of which an ideal gas's pressure moves), and what
// its refusals say of that state (RefusePastTwoPointLaw, the friction
// factors those of its points at the flow given) is the pipe's note, in
// place of what they say of the iterate.  The trial reads the flow, the
// inlet's pressure and the state that enters (EnteringOperands): where
// those are given or settled at the start the solve is refused by it
// before Newton's first step (it took one iteration, and PIPE_CDP's
// start as a run 50, before the refusal was named), else after the
// failed solve.  Empty where the pipe refuses nothing there; only where
// the phase option has vapour (`gas`).  PIPE_CDP weighs its own refusal
// so too.
template <class Flow, class Pressure, class Walk>
std::string PastTheLaw(Starter& s, bool gas, const Flow& flow, const Pressure& inletPressure,
                       Pressure& outletPressure, Walk&& walk) {
  if (!gas) return std::string();
  if (!Starter::known(flow) || !Starter::known(inletPressure) || Starter::known(outletPressure))
    return std::string();
  zek::BeginStartTrial();
  zek::SetStart(outletPressure, static_cast<double>(inletPressure.v()));
  walk();
  std::string why = s.refusal();
  zek::EndStartTrial();
  return why;
}

// What a free-water pipe refuses of the state that enters it as its flow
// runs back (`back`) or forward: its own refusals as it records them
// (two_point::RefuseWaterAloneFed's, a feed of water alone entering that
// way), weighed at the start's values as a failed solve's note says them,
// within a trial that gives the flow that sign where the walk has not
// started it.  Empty elsewhere (or where the start does not know the
// entering state).
template <class Flow>
std::string RefusedEntering(Starter& s, const TwoPointLayout& l, Flow& flow, bool back) {
  if (l.phases != PhaseCase::VapourLiquidFreeWater && l.phases != PhaseCase::LiquidFreeWater) return std::string();
  if (Starter::known(flow)) return s.refusal();
  zek::BeginStartTrial();
  zek::SetStart(flow, back ? -1.0 : 1.0);
  std::string why = s.refusal();
  zek::EndStartTrial();
  return why;
}

// `flash`: the outlet's sub-model is a flash that takes its state from the
// outlet pressure and enthalpy (FlashedByEnthalpy, and no electrolyte
// flash in its place).  There the outlet temperature is the flash's of the
// outlet enthalpy, not the entering one, and the outlet pressure is shot on
// the pressure balance, each trial flashing the outlet there and taking the
// ends' drops, so that a liquid that boils on its way starts in two phases
// at the outlet, at the temperature its flashing leaves it.  `generation`:
// the outlet flow differs from the inlet's by the generation of true
// components.
template <class Pipe, class Flow, class OutletFlow, class Pressure>
void Starts(Starter& s, Pipe& p, const TwoPointLayout& l, bool generation, Flow& flow, OutletFlow& outletFlow,
            Pressure& inletPressure, Pressure& outletPressure, bool flash) {
  // Given its flow, the ends' pressures follow from the one given and the
  // drop: a user's start of the other is a guess the walk replaces (as a
  // shot over a guess does), weighed and shot as an unknown.  Kept, it
  // hid a liquid's drop past the pressure it enters at (the weigh read
  // the drop the guess left), and a liquid that boils on its way,
  // guessed below its bubble pressure, solved on the law's lower root,
  // where the outlet's flashing takes more drop than its pressure falls.
  zek::GuessesAside guesses;
  if (Starter::known(flow) && !zek::UserStartOnly(flow)) {
    guesses.add(inletPressure);
    guesses.add(outletPressure);
  }
  // An entering value and, with the plug-flow delay, its delayed one.  A
  // delay reads its history, at a run's start and in a steady solve the
  // operand's present value whatever the span: the delayed values are the
  // entering ones on their own statements, ahead of TAU, which waits for
  // the outlet's density and so, with a flash there, for the outlet
  // composition the delay gives.
  auto entering = [&](ZQ_VarParam& in, ZQ_VarParam& delayed) {
    s.give(in);
    if (l.delay) s.guess(delayed, in);
  };
  // A liquid's drop past its inlet's pressure, where the walk weighed it,
  // and what its trials read from outside what they solve (EnteringOperands).
  std::string noOutlet;
  std::vector<const ZQ_VarParam*> weighedFrom;
  bool weighed = false;
  auto walk = [&] {
    s.give(p.T_IN);
    entering(p.H_IN, p.HDELAY);
    if (l.delay)
      for (const char* i : dsl::each(p.ComponentList)) entering(p.Z_IN(i), p.ZDELAY(i));
    if (generation) s.guess(outletFlow, flow);  // the balance of the flows, at no generation
    // The energy balance: the one that reads the entering enthalpy with
    // the outlet's (its delayed value with the delay).
    s.guess(p.H_OUT, l.delay ? static_cast<ZQ_VarParam&>(p.HDELAY) : p.H_IN);
    // The pressure balance, which reads the ports' pressures and P_DROPR.
    if (!flash) {
      if (Starter::known(p.T_IN)) s.set(p.T_OUT, p.T_IN.v());
      // A liquid's drop that leaves no pressure at the outlet, weighed
      // before the outlet's start takes what the drop leaves; a later walk
      // of the pipe in the same start, the outlet started, leaves the note
      // as the first said it.
      // Flowing back at a given flow (driven, the flow given below 0 with
      // the outlet's pressure, the end it enters by), the same of the
      // inlet's pressure, the end it leaves by, weighed once.
      const bool forward = !l.driven && Starter::known(inletPressure) && !Starter::known(outletPressure);
      const bool leavingByInlet = l.driven && l.reverse && Starter::known(flow) && flow.v() < 0.0 &&
                                  Starter::known(outletPressure) && !Starter::known(inletPressure);
      const bool back = leavingByInlet && !weighed;
      if (l.phases == PhaseCase::Liquid && Starter::known(flow) && (forward || back)) {
        Pressure& leaving = back ? inletPressure : outletPressure;
        const Pressure& enteringPressure = back ? outletPressure : inletPressure;
        const DropPastTheInlet w = WeighDropPastTheInlet(s, leaving, p.P_DROPR,
                                                         static_cast<double>(enteringPressure.v()), NAN, back,
                                                         [&] { s.follow(); });
        weighed = true;
        noOutlet = w.past() ? NoOutletPressureLeft(p, back ? static_cast<double>(flow.v())
                                                           : std::fabs(static_cast<double>(flow.v())),
                                                   ", by the liquid's density, which its pressure hardly moves", w,
                                                   enteringPressure, back)
                            : std::string();
        weighedFrom = EnteringOperands(p, l, flow, enteringPressure);
      }
      // The pressure balance gives the end the fluid leaves by: flowing
      // back at a given flow, the inlet.
      s.guess(leavingByInlet ? inletPressure : outletPressure, p.P_DROPR);
    } else {
      const double inlet = Starter::known(inletPressure) ? static_cast<double>(inletPressure.v()) : NAN;
      const Starter::Outcome shot = s.shoot(outletPressure, p.P_DROPR, inlet, [&] { s.follow(); });
      if (shot == Starter::Outcome::NoAnswer && std::isfinite(inlet))
        NoteNoOutletPressure(s, p, flow, outletPressure, inlet, [&] { s.follow(); });
      else
        s.noAnswer("");
    }
    s.follow();
  };
  const bool gas = l.phases == PhaseCase::Vapour || l.phases == PhaseCase::VapourLiquid ||
                   l.phases == PhaseCase::VapourLiquidLiquid || l.phases == PhaseCase::VapourLiquidFreeWater;
  // Driven and flowing back at a given flow from the outlet's pressure,
  // the end it enters by, the same with the ends' roles turned: the trial
  // takes the inlet, the end it leaves by, at the outlet's pressure, where
  // the law's closed form is the same either way (both ends at one
  // pressure and state).  A pipe that climbs forward falls flowing back,
  // its head taking from the drop, so only a level one is weighed.
  // Forwards at a given flow it is weighed as without reverse flow.  Both
  // are weighed before the walk starts the end the gas leaves by, which
  // the trial takes at the entering end's pressure.
  const bool atGivenFlow = l.driven && l.reverse && Starter::known(flow);
  const bool backAtGivenFlow =
      atGivenFlow && flow.v() < 0.0 && std::sin(static_cast<double>((*p.ANGLE).v())) == 0.0;
  const bool forwardAtGivenFlow = atGivenFlow && flow.v() > 0.0;
  std::string past = !l.driven || forwardAtGivenFlow
                         ? PastTheLaw(s, gas, flow, inletPressure, outletPressure, walk)
                     : backAtGivenFlow ? PastTheLaw(s, gas, flow, outletPressure, inletPressure, walk)
                                       : std::string();
  // In reverse-flow mode the trial's other refusals are left to the
  // walk's own (RefusedEntering, below).
  if ((backAtGivenFlow || forwardAtGivenFlow) && !PastTheTwoPointLaw(past, p.PathName())) past.clear();
  if (backAtGivenFlow && !past.empty())
    past += " (flowing back, from its outlet to its inlet: the end it enters by, whose pressure the figures above "
            "take as the inlet's, is its outlet at " + outletPressure.PathName() + " = " +
            zek::ShownNumber(outletPressure.v()) + " bar, so the higher pressure to give is the outlet's)";
  if (l.driven) {
    s.give(p.P_DROPR);
    const double from = l.reverse && Starter::known(p.P_DROPR) ? std::copysign(std::fabs(flow.v()), p.P_DROPR.v())
                                                               : static_cast<double>(flow.v());
    // A flow whose entering end's drop alone takes more than the pressure
    // it enters at cannot pass (the points' limit on their drops holds
    // the ends' mean flat out there, and the search finds no slope): the
    // search begins instead at the first tenth of the start, down to a
    // millionth, that passes (a capillary driven by a few hundredths of a
    // bar passes a thousandth of a kmol/h, against the type's start of 10).
    auto passes = [&](double trial) {
      zek::BeginStartTrial();
      zek::SetStart(flow, trial);
      walk();
      const Pressure& entering = trial < 0.0 ? outletPressure : inletPressure;
      const auto& drop = trial < 0.0 ? p.PDROP2 : p.PDROP1;
      const bool passed =
          Starter::known(drop) && Starter::known(entering) && std::fabs(drop.v()) < entering.v();
      zek::EndStartTrial();
      return passed;
    };
    double begin = from;
    for (int k = 0; k < 6 && !Starter::known(flow) && !passes(begin); ++k) begin /= 10;
    s.shoot(flow, p.P_DROP, begin, walk);  // on the mean of the ends' drops
  }
  walk();
  if (l.driven && !l.reverse) NoteBackwards(s, p, flow, inletPressure, outletPressure, walk);
  // Where the flow may run either way, which state enters is the flow's
  // sign, one the solve finds: a given state of water alone entering
  // under free water leaves the search above without a flow (each trial's
  // split has no answer), and Newton's method then ends where its start
  // left the flow, perhaps the other way.  So the start says what enters
  // the way the flow runs where it knows it, or the way the pressures
  // drive it (P_DROPR's sign) where it does not.
  if (l.driven && l.reverse && (Starter::known(flow) || Starter::known(p.P_DROPR))) {
    const bool back = Starter::known(flow) ? flow.v() < 0.0 : p.P_DROPR.v() < 0.0;
    if (const std::string alone = RefusedEntering(s, l, flow, back); !alone.empty()) s.noAnswer(alone);
  }
  // The walk with a flash says or takes back its own note; without one
  // the pipe's note is this alone.
  // Only the law's refusal rests on the trial's operands alone; another
  // the trial finds (what enters under free water) is said after the
  // failed solve, as before.
  if (!past.empty() && PastTheTwoPointLaw(past, p.PathName()))
    s.noAnswer(past, EnteringOperands(p, l, flow, backAtGivenFlow ? outletPressure : inletPressure));
  else if (!past.empty())
    s.noAnswer(past);
  else if (!l.driven && !flash && (l.phases != PhaseCase::Liquid || weighed))
    s.noAnswer(noOutlet, weighedFrom);
  else if (l.driven && weighed && !noOutlet.empty())
    s.noAnswer(noOutlet, weighedFrom);
}

}  // namespace vandor::pipes::two_point
