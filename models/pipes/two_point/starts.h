// The starts of the two-point pipes with reverse flow (the start walk,
// boundary/starts.h), from their own statements, each named by its
// unknowns.
// Two loops of the equations hold the walk up: the outlet enthalpy needs
// the duty, and a duty kept within the temperature limits (or a wall's)
// needs the outlet temperature; the outlet pressure needs the drop, and
// the outlet point's drop needs the outlet state.  The walk breaks them
// where a pipe without duty and drop would be: the outlet's enthalpy and
// temperature at the entering ones (an outlet flash then starts from both,
// the electrolyte flash too, which does not invert an enthalpy), the
// outlet pressure at the inlet's.  With true components the outlet flow
// starts at the inlet's, which the balance of enthalpy flows needs for
// the outlet's enthalpy.  The rest follows in the equations' own order,
// the property sub-models and the pressure-drop points with it.
// Driven by its pressures, the pipe's flow is the one whose two end drops
// make up the pressure difference: the walk shoots the flow on the
// statement of the mean drop, each trial walking the pipe at that flow.
// Where the flow may reverse, the end states, the velocities and the
// drops take their form from the flow's sign, so the search starts on the
// side the pressures give (a flow already known, such as a flow the user
// gives negative, is kept and its side taken).
#pragma once
#include <cmath>

#include "boundary/starts.h"
#include "models/pipes/two_point/phase_case.h"

namespace vandor::pipes::two_point {

// Whether the outlet's property sub-model is a flash that takes its state
// from an enthalpy (the vapour-liquid and three-phase flashes).
inline bool FlashedByEnthalpy(const TwoPointLayout& l) {
  return l.phases == PhaseCase::VapourLiquid || l.phases == PhaseCase::VapourLiquidLiquid;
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
  auto walk = [&] {
    s.give(p.T_IN);
    s.give(p.H_IN);
    if (l.delay) s.give(p.HDELAY);
    if (generation) s.guess(outletFlow, flow);  // the balance of the flows, at no generation
    // The energy balance: the one that reads the entering enthalpy with
    // the outlet's.
    if (l.delay)
      s.guess(p.H_OUT, p.HDELAY);
    else
      s.guess(p.H_OUT, p.H_IN);
    // The pressure balance, which reads the ports' pressures and P_DROPR.
    if (!flash) {
      if (Starter::known(p.T_IN)) s.set(p.T_OUT, p.T_IN.v());
      s.guess(outletPressure, p.P_DROPR);
    } else {
      s.shoot(outletPressure, p.P_DROPR, Starter::known(inletPressure) ? inletPressure.v() : NAN,
              [&] { s.follow(); });
    }
    s.follow();
  };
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
}

}  // namespace vandor::pipes::two_point
