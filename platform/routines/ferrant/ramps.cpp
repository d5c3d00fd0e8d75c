// Ramps of a quantity against its limits: a pressure drop or an
// availability against a floor (PMINRAMP), a duty against the temperature
// limits (PQSPEC), and the window bands of outlets and duties held by a
// liquid volume or a pressure (PCHAIRX, PL12CHAIRX, PMINRAMPA).
//
// Every ramp is a smooth step, 3t^2 - 2t^3 over its band: unlike a clamp
// its slope has no jump at the band ends, so Newton does not chatter there.
#include <cmath>
#include <string>

#include "platform/routines/routine_support.h"

namespace {

struct Step {
  double value, slope;  // s(t), ds/dt
};

Step Smooth(double t) {
  if (t <= 0.0) return {0.0, 0.0};
  if (t >= 1.0) return {1.0, 0.0};
  return {t * t * (3.0 - 2.0 * t), 6.0 * t * (1.0 - t)};
}

// The lowest factor PMINRAMP applies: the output stays a strictly
// increasing function of the first input, so a model that fixes the output
// (a specified drop) can still solve for the input below the floor.
constexpr double kMinRampFloor = 1e-3;

// One edge of a window [low, high] in the quantity x: the lower edge gives
// the availability (0 below the band, 1 above), the upper edge the
// overflow fraction (0 below the band, 1 above).  The band is |delta|
// times `scale` wide (scale is the window's range for volumes, 1 for
// pressures, whose margins are absolute); delta >= 0 puts it inside the
// window, delta < 0 outside.
struct Edge {
  double value;
  double dx, dlimit, ddelta, dscale;
};

Edge WindowEdge(double x, double limit, double delta, double scale, bool lower) {
  const bool inside = delta >= 0.0;
  // The band starts at limit + c * width.
  const double c = lower ? (inside ? 0.0 : -1.0) : (inside ? -1.0 : 0.0);
  const double width = std::fabs(delta) * (scale > 0.0 ? scale : 0.0);
  if (!(width > 0.0)) {
    // No band: a step at the limit, taking at the limit the value the band
    // would have there.
    const double atLimit = c < 0.0 ? 1.0 : 0.0;
    return {x > limit ? 1.0 : (x < limit ? 0.0 : atLimit), 0.0, 0.0, 0.0, 0.0};
  }
  const double t = (x - limit - c * width) / width;
  const Step s = Smooth(t);
  const double dwidth = -s.slope * (t + c) / width;
  const double sign = delta >= 0.0 ? 1.0 : -1.0;
  return {s.value, s.slope / width, -s.slope / width, dwidth * sign * scale,
          dwidth * std::fabs(delta)};
}

}  // namespace

// PMINRAMP: output = input 1 * f(input 2 / input 3), f rising smoothly
// from a small floor at input 2 <= 0 to 1 at input 2 >= input 3: the drop
// fades as the pressure falls to zero below P_MIN, the availability as the
// phase fraction falls below FRAC_MIN.  A limit <= 0 does not limit.
VR_ROUTINE(KR55IF_spminrmp) {
  routines::Args a = VR_ROUTINE_ARGS;
  const double x = a.Real(0), y = a.Real(1), ymin = a.Real(2);
  if (!(ymin > 0.0)) {
    a.Out(0) = x;
    if (a.WantsDerivatives()) a.Derivative(0, 0, 1.0);
  } else {
    const double t = y / ymin;
    const Step s = Smooth(t);
    const double f = kMinRampFloor + (1.0 - kMinRampFloor) * s.value;
    const double df = (1.0 - kMinRampFloor) * s.slope;
    a.Out(0) = x * f;
    if (a.WantsDerivatives()) {
      a.Derivative(0, 0, f);
      a.Derivative(0, 1, x * df / ymin);
      a.Derivative(0, 2, -x * df * t / ymin);
    }
  }
  a.Succeed();
}

// PQSPEC: the duty after the temperature limits.  Heating (QR >= 0) fades
// out over the last DELTA_T below T_MAX, cooling over the first DELTA_T
// above T_MIN; each direction is limited only by the limit it drives
// towards.  DELTA_T <= 0 gives a step at the limit.
VR_ROUTINE(KR55IF_spqspc) {
  routines::Args a = VR_ROUTINE_ARGS;
  const double qr = a.Real(0), temp = a.Real(1), tmin = a.Real(2), tmax = a.Real(3),
               band = a.Real(4);
  const bool heating = qr >= 0.0;
  double f = 0.0, dT = 0.0, dLimit = 0.0, dBand = 0.0;  // factor and its partials
  if (!(band > 0.0)) {
    f = heating ? (temp <= tmax ? 1.0 : 0.0) : (temp >= tmin ? 1.0 : 0.0);
  } else {
    const double t = heating ? (tmax - temp) / band : (temp - tmin) / band;
    const Step s = Smooth(t);
    f = s.value;
    dT = (heating ? -s.slope : s.slope) / band;
    dLimit = -dT;
    dBand = -s.slope * t / band;
  }
  a.Out(0) = qr * f;
  if (a.WantsDerivatives()) {
    a.Derivative(0, 0, f);
    a.Derivative(0, 1, qr * dT);
    a.Derivative(0, heating ? 3 : 2, qr * dLimit);
    a.Derivative(0, 4, qr * dBand);
  }
  a.Succeed();
}

// PMINRAMPA: the duty QRT ramped by the liquid volume VL against the
// window [0, V], band DEL_VL (a fraction of V): with DEL_VL >= 0 the duty
// builds up over the first DEL_VL * V of holdup; with the models' negative
// default it is full down to an empty vessel.
VR_ROUTINE(KR55IF_spminarm) {
  routines::Args a = VR_ROUTINE_ARGS;
  const double q = a.Real(0), vl = a.Real(1), delta = a.Real(2), v = a.Real(3);
  const double scaleSlope = v > 0.0 ? 1.0 : 0.0;
  const Edge e = WindowEdge(vl, 0.0, delta, v, true);
  a.Out(0) = q * e.value;
  if (a.WantsDerivatives()) {
    a.Derivative(0, 0, e.value);
    a.Derivative(0, 1, q * e.dx);
    a.Derivative(0, 2, q * e.ddelta);
    a.Derivative(0, 3, q * e.dscale * scaleSlope);
  }
  a.Succeed();
}

// PCHAIRX: inputs (requested draw, x, F_MAX, low, high, lower delta, upper
// delta, kind).  Kind 1: x is a liquid volume in the window [V_HEEL, V],
// bands a fraction of its range; kind 0: x is a pressure in [P_MIN,
// P_MAX], bands absolute margins in bar.  Output 1 is the requested draw times
// the availability, output 2 F_MAX times the overflow fraction.
VR_ROUTINE(KR55IF_spchrx) {
  routines::Args a = VR_ROUTINE_ARGS;
  const double draw = a.Real(0), x = a.Real(1), fmax = a.Real(2), low = a.Real(3),
               high = a.Real(4), deltaL = a.Real(5), deltaU = a.Real(6);
  const int kind = a.Integer(7);
  if (kind != 0 && kind != 1) {
    routines::Refuse(a, "routine KR55IF_spchrx",
                     "kind " + std::to_string(kind) +
                         " is neither 1 (liquid volume) nor 0 (pressure)");
    return;
  }
  // The band scale and its slopes with respect to the two limits.
  double scale = 1.0, dScaleLow = 0.0, dScaleHigh = 0.0;
  if (kind == 1) {
    scale = high - low;
    if (scale > 0.0) {
      dScaleLow = -1.0;
      dScaleHigh = 1.0;
    } else {
      scale = 0.0;
    }
  }
  const Edge lo = WindowEdge(x, low, deltaL, scale, true);
  const Edge hi = WindowEdge(x, high, deltaU, scale, false);
  a.Out(0) = draw * lo.value;
  a.Out(1) = fmax * hi.value;
  if (a.WantsDerivatives()) {
    a.Derivative(0, 0, lo.value);
    a.Derivative(0, 1, draw * lo.dx);
    a.Derivative(0, 3, draw * (lo.dlimit + lo.dscale * dScaleLow));
    a.Derivative(0, 4, draw * lo.dscale * dScaleHigh);
    a.Derivative(0, 5, draw * lo.ddelta);
    a.Derivative(1, 1, fmax * hi.dx);
    a.Derivative(1, 2, hi.value);
    a.Derivative(1, 3, fmax * hi.dscale * dScaleLow);
    a.Derivative(1, 4, fmax * (hi.dlimit + hi.dscale * dScaleHigh));
    a.Derivative(1, 6, fmax * hi.ddelta);
  }
  a.Succeed();
}

// PL12CHAIRX: inputs (requested draw, own volume VLk, other volume VLj, F_MAX,
// V, own lower delta, upper delta).  The availability follows VLk in the
// window [0, V]; the overflow follows the total liquid VLk + VLj against V,
// and this phase takes its volume share of it, so the two phases' calls add
// up to the vessel's overflow.
VR_ROUTINE(KR55IF_spl12x) {
  routines::Args a = VR_ROUTINE_ARGS;
  const double draw = a.Real(0), own = a.Real(1), other = a.Real(2), fmax = a.Real(3),
               v = a.Real(4), deltaL = a.Real(5), deltaU = a.Real(6);
  const double scaleSlope = v > 0.0 ? 1.0 : 0.0;
  const Edge lo = WindowEdge(own, 0.0, deltaL, v, true);
  const Edge hi = WindowEdge(own + other, v, deltaU, v, false);
  // Volume share of this phase; an empty vessel splits evenly rather than
  // dividing 0 by 0.
  const double p = own > 0.0 ? own : 0.0, q = other > 0.0 ? other : 0.0;
  double share = 0.5, dShareOwn = 0.0, dShareOther = 0.0;
  if (p + q > 0.0) {
    const double sum2 = (p + q) * (p + q);
    share = p / (p + q);
    dShareOwn = own > 0.0 ? q / sum2 : 0.0;
    dShareOther = other > 0.0 ? -p / sum2 : 0.0;
  }
  a.Out(0) = draw * lo.value;
  a.Out(1) = share * fmax * hi.value;
  if (a.WantsDerivatives()) {
    a.Derivative(0, 0, lo.value);
    a.Derivative(0, 1, draw * lo.dx);
    a.Derivative(0, 4, draw * lo.dscale * scaleSlope);
    a.Derivative(0, 5, draw * lo.ddelta);
    a.Derivative(1, 1, fmax * (dShareOwn * hi.value + share * hi.dx));
    a.Derivative(1, 2, fmax * (dShareOther * hi.value + share * hi.dx));
    a.Derivative(1, 3, share * hi.value);
    a.Derivative(1, 4, share * fmax * (hi.dlimit + hi.dscale * scaleSlope));
    a.Derivative(1, 6, share * fmax * hi.ddelta);
  }
  a.Succeed();
}
