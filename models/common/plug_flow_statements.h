// The plug-flow section's statements that both reactor vessels write
// alike.  The section is a pure transport delay: V is the volume that
// entered during the last TAU hours, and the feed's temperature,
// composition and enthalpy reach the outlet TAU later.
//
// Units: TAU is in hours; time() and the delays' spans are in model time
// units; TIMESCALER (seconds per model time unit) converts, a span being
// TAU * 3600 / TIMESCALER and the elapsed time in hours
// time() * TIMESCALER / 3600.
//
// Include only where a vessel's equations are defined.
#pragma once
#include "boundary/dsl.h"
#include "models/common/tank_statements.h"
#include "platform/base/property_procedures.h"

namespace vandor::reactor {

// A span of TAU hours in model time units.
template <class Vessel>
auto HoursSpan(Vessel& x) {
  using namespace vandor::dsl;
  return x.TAU * (3600 / x.TIMESCALER);
}

// The elapsed model time in hours.
template <class Vessel>
auto ElapsedHours(Vessel& x) {
  using namespace vandor::dsl;
  return time() * (0.0002777777777777778 * x.TIMESCALER);
}

// Statements first to first + 8: the cylinder's volume, the solution
// mode (call site `solmode`), the cumulated volume (held at 0 by a steady
// solve or the initialisation, integrating FVOL in a run), the volume one
// residence time back, the flow at the start and the residence time.
// The cumulated volume grows by EPS per hour or more: a feed cut to 0
// still spans a volume, so that when it reaches the outlet TAU falls
// steeply but continuously (by the cut's length, at the rate FVOL / EPS)
// rather than leaving the residence time undetermined.
//
// The residence time: once the elapsed time passes TAU, V is the volume
// that entered in the last TAU hours; before it, that volume topped up by
// the flow at the start (FVOL0, the flow delayed by the whole elapsed
// time) over the remaining time; with no flow at the start, V / EPS.
// `conditions` numbers the three run-time conditions: the solution mode,
// the elapsed time past TAU, and the flow at the start, nested in the
// second one's else branch.
template <class Mode, class Vessel>
void PlugFlowResidence(Mode& m, Vessel& x, int first, int solmode, const int (&conditions)[3]) {
  using namespace vandor::dsl;
  auto& eps = *x.EPS;
  m.eq(first, 4 * x.V - (*x.PI * x.DIAM) * (x.DIAM * x.L));
  m.template call<ZQProc_PSOLMODE>(first + 1, solmode, 0, 0, nullptr,
                                   [&](ZQProc_PSOLMODE& p) { p.Argument(x.SOLMODE); });
  m.cond(
      conditions[0], abs(-1.0 + x.SOLMODE) < 1e-05, [&] { m.eq(first + 2, x.VCUM.DERIVATIVE() + x.VCUM); },
      [&] { m.eq(first + 3, PerHour(x, x.VCUM) - max(x.FVOL, eps)); });
  m.eq(first + 4, x.VCUM_OLD - delay(x.VCUM, HoursSpan(x)));
  m.eq(first + 5, x.FVOL0 - delay(x.FVOL, time()));
  m.cond(
      conditions[1], ElapsedHours(x) > x.TAU, [&] { m.eq(first + 6, x.V + (x.VCUM_OLD - x.VCUM)); },
      [&] {
        m.cond(
            conditions[2], x.FVOL0 > eps,
            [&] {
              m.eq(first + 7,
                   x.V - ((x.VCUM - x.VCUM_OLD) + x.FVOL0 * (x.TAU - ElapsedHours(x))));
            },
            [&] { m.eq(first + 8, x.TAU - x.V / eps); });
      });
}

// The feed's composition and enthalpy one residence time back, as
// statements `first` and `first` + 1.
template <class Mode, class Vessel>
void PlugFlowDelays(Mode& m, Vessel& x, int first) {
  using namespace vandor::dsl;
  for (const char* c : each(x.ComponentList)) m.eq(first, x.ZDELAY(c) - delay(x.ZIN(c), HoursSpan(x)));
  m.eq(first + 1, x.HDELAY - delay(x.HIN, HoursSpan(x)));
}

// Statements first to first + 11 of the basic vessel: the residence time,
// then the delayed temperature, composition and enthalpy.
template <class Mode, class Vessel>
void PlugFlowTransport(Mode& m, Vessel& x, int first, int solmode, const int (&conditions)[3]) {
  using namespace vandor::dsl;
  PlugFlowResidence(m, x, first, solmode, conditions);
  m.eq(first + 9, x.TDELAY - delay(x.TIN, HoursSpan(x)));
  PlugFlowDelays(m, x, first + 10);
}

// The density of a mixed-phase feed from its phases' shares and densities,
// 1 = RHOIN (sum of share / density), as statement rows[0] for
// "Liquid-FreeWater", rows[1] for "Vapor-Liquid" and rows[2] for the
// three-phase options; the statement written, or 0 for another phase
// option.
template <class Mode, class Vessel>
int PlugFlowMixedDensity(Mode& m, Vessel& x, const int (&rows)[3]) {
  using namespace vandor::dsl;
  auto liquids = [&] { return x.LF1IN / x.RHOL1IN + x.LF2IN / x.RHOL2IN; };
  if (is(x.VALIDPHASES, "Liquid-FreeWater")) {
    m.eq(rows[0], 1.0 - x.RHOIN * liquids());
    return rows[0];
  }
  if (is(x.VALIDPHASES, "Vapor-Liquid")) {
    m.eq(rows[1], 1.0 - x.RHOIN * (x.LFIN / x.RHOLIN + x.VFIN / x.RHOVIN));
    return rows[1];
  }
  if (is(x.VALIDPHASES, "Vapor-Liquid-Liquid") || is(x.VALIDPHASES, "Vapor-Liquid-FreeWater")) {
    m.eq(rows[2], 1.0 - x.RHOIN * (liquids() + x.VFIN / x.RHOVIN));
    return rows[2];
  }
  return 0;
}

// Statements first to first + 7: the feed's volumetric flow FVOL from its
// density, and for mixed phases the density from the phases', by
// VALIDPHASES (none for another value).
template <class Mode, class Vessel>
void PlugFlowInletDensity(Mode& m, Vessel& x, int first) {
  using namespace vandor::dsl;
  if (is(x.VALIDPHASES, "Vapor-Only")) {
    m.eq(first, x.FIN - x.FVOL * x.RHOVIN);
  } else if (is(x.VALIDPHASES, "Liquid-Only")) {
    m.eq(first + 1, x.FIN - x.FVOL * x.RHOLIN);
  } else if (const int mixed = PlugFlowMixedDensity(m, x, {first + 2, first + 4, first + 6})) {
    m.eq(mixed + 1, x.FIN - x.FVOL * x.RHOIN);
  }
}

// kmol/h: the outflow below which the plug flow's product enthalpy leans
// to the delayed feed's.
inline constexpr double kPlugHeldFlow = 1e-05;

// Statement `number`: the plug flow's energy balance on the delayed feed
// enthalpy.  The product's enthalpy is weighed by the outflow held at
// kPlugHeldFlow or above, the shortfall below it taken at the delayed
// feed's enthalpy: the balance itself at every outflow from kPlugHeldFlow
// up, and with the feed and the outflow cut to 0 the product at the
// delayed feed's state (plus the duty over the held flow), tied either
// way.  Below that flow the balance no longer holds, and the section
// holds no heat of its own: a given duty QR on a given outflow `given`
// (the vessel's FOUT, the basic vessel's F_OUT) below it is refused by
// name, its product's enthalpy being the held flow's artefact (0.05 GJ/h
// over 1e-5 kmol/h: 5000 GJ/kmol, T far past any the package holds).
template <class Mode, class Vessel, class Given>
void PlugFlowEnergy(Mode& m, Vessel& x, int number, Given& given) {
  using namespace vandor::dsl;
  auto held = [&] { return max(x.F_OUT, kPlugHeldFlow); };
  m.eq(number, x.H_OUT * held() == (x.FIN * x.HDELAY + x.Q) + (held() - x.F_OUT) * x.HDELAY);
  m.refuseGiven(
      abs(x.QR) > 0.0 && given < kPlugHeldFlow,
      [&] {
        return m.model.PathName() + ": the plug flow's duty QR = {} GJ/h falls on its given outflow " +
               given.Name() +
               " = {} kmol/h, below the 1e-05 kmol/h its energy balance holds: the tube holds no heat of its "
               "own, and its product would leave at HDELAY + QR / 1e-05 = {} GJ/kmol; give QR 0 while the "
               "flow is cut (cut the duty with the flow), or an outflow of at least 1e-05 kmol/h";
      },
      x.QR, given, x.HDELAY + x.QR / kPlugHeldFlow);
}

}  // namespace vandor::reactor
