// Given values that no answer meets together, as several families write
// them: a pressure drop at or past the pressure it is taken from, a duty
// against the temperatures that drive it, a duty with no flow to take it
// up.  Each is refused before any
// solve where the solve is given every value it reads (m.refuseGiven),
// naming the model, the values and what to give instead; where the solve
// finds one of them, nothing is said.  (A level above its vessel's top is
// vessel_statements.h's.)  Include only where a model's equations are
// defined.
#pragma once
#include <string>
#include <utility>

#include "boundary/dsl.h"

namespace vandor::given {

// A given drop `drop` at or above the pressure `inlet` it is taken from
// (a variable or an expression of the given ones, `inletText` its name in
// the message): the outlet would stand at no pressure or below.  (The
// models' PMINRAMP fades such a drop near P_MIN and answers with another
// drop than the one given.)
template <class M, class Drop, class Inlet>
void RefuseDropPastInlet(M& m, Drop& drop, const Inlet& inlet, const std::string& inletText) {
  using namespace vandor::dsl;
  m.refuseGiven(
      drop >= inlet,
      [&] {
        return m.model.PathName() + ": the pressure drop " + drop.Name() +
               " = {} bar is not below the pressure it is taken from, " + inletText +
               " = {} bar: the outlet would stand at {} bar; give " + drop.Name() +
               " below {} bar or a higher inlet pressure";
      },
      drop, inlet, inlet - drop, inlet);
}

// The same for a drop taken from the mixed feed's PIN of a holder built on
// an inlet mixer (IN_F, PIN): PIN where it is given (a pressure-driven
// mixer), the lowest feed pressure where the feeds' are (PIN is that
// lowest one unless the mixer is pressure driven, and every feed's
// pressure is PIN if it is).
template <class M, class Holder, class Drop>
void RefuseDropPastFeeds(M& m, Holder& x, Drop& drop) {
  using namespace vandor::dsl;
  RefuseDropPastInlet(m, drop, x.PIN, "the inlet pressure PIN");
  RefuseDropPastInlet(
      m, drop, setmin(x.IN_F.ConnectionNames(), [&](const char* j) { return term(x.IN_F.CONNECTION(j).P); }),
      "the lowest feed pressure");
}

// A given duty `duty` into the process (positive: heat enters it) that
// runs against the temperatures driving it, `medium` against the
// process's `process`: heating needs a medium hotter than the process,
// cooling a colder one.
template <class M, class Duty, class Medium, class Process>
void RefuseDutyAgainstTemperatures(M& m, Duty& duty, Medium& medium, Process& process) {
  using namespace vandor::dsl;
  m.refuseGiven(
      (duty > 0.0 && medium <= process) || (duty < 0.0 && medium >= process),
      [&] {
        return m.model.PathName() + ": the duty " + duty.Name() + " = {} GJ/h runs against the temperatures: heat "
               "flows from the hotter side, and the medium's " + medium.Name() + " = {} C against the process's " +
               process.Name() + " = {} C sends it the other way; give a duty of the other sign, or a " +
               medium.Name() + " on the other side of " + process.Name();
      },
      duty, medium, process);
}

// A given duty `duty` where `noFlow`, a comparison of the given flow
// `flow`, says nothing flows: a holder without holdup takes up a duty
// only in what flows through it, so with nothing flowing no steady state
// holds one but 0.  `flowSays` names the flow in the message, its "{}"
// the flow's value; `instead` says what a user gives in its place.
template <class M, class Duty, class NoFlow, class Flow>
void RefuseDutyWhereNoFlow(M& m, Duty& duty, const NoFlow& noFlow, const Flow& flow, const std::string& flowSays,
                           const std::string& instead) {
  using namespace vandor::dsl;
  m.refuseGiven(
      (duty > 0.0 || duty < 0.0) && noFlow,
      [&] {
        return m.model.PathName() + ": the duty " + duty.Name() + " = {} GJ/h is given with " + flowSays +
               ": with nothing flowing through to take it up no steady state holds a duty but 0; " + instead;
      },
      duty, flow);
}

// The same with the flow `flow` (a variable or an expression of the given
// ones, `flowText` its name in the message) at or below 0.
template <class M, class Duty, class Flow>
void RefuseDutyWithoutFlow(M& m, Duty& duty, const Flow& flow, const std::string& flowText,
                           const std::string& instead) {
  using namespace vandor::dsl;
  RefuseDutyWhereNoFlow(m, duty, flow <= 0.0, flow, "no flow, " + flowText + " = {} kmol/h", instead);
}

// A condition that holds at every value of `x`: joined to a refused
// condition it has the refusal weighed only where `x` is given too (a
// NaN is refused as a given value of its own).
template <class X>
auto AlsoGiven(const X& x) {
  using namespace vandor::dsl;
  return x > 0.0 || x <= 0.0;
}

// Given values that must agree and do not: `a` and `b` (a variable or an
// expression of the given ones) apart by more than 1e-9 of the larger: a
// vessel's given copy of what its feeds bring (the stream its component
// balances take in, its energy balance weighing the feeds' own) against
// that sum.  A sum of feeds rounds at some 1e-16, a value carried over to
// ten digits at 1e-10.  `says()` the message, its "{}"s the values of
// `shown`.
template <class M, class A, class B, class Says, class... Shown>
void RefuseApart(M& m, const A& a, const B& b, Says&& says, const Shown&... shown) {
  using namespace vandor::dsl;
  m.refuseGiven(abs(a - b) > 1e-9 * (abs(a) + abs(b)), std::forward<Says>(says), shown...);
}

// The same for a holder whose duty is given as QR or as Q (QR = Q):
// against its medium's `medium` and the process's `process`.
template <class M, class Holder, class Medium, class Process>
void RefuseDutiesAgainstMedium(M& m, Holder& x, Medium& medium, Process& process) {
  RefuseDutyAgainstTemperatures(m, x.QR, medium, process);
  RefuseDutyAgainstTemperatures(m, x.Q, medium, process);
}

}  // namespace vandor::given
