// A holder whose vapour stands beside its liquid at a given P, its liquid
// held below the room it has (at a level, or over a weir), has a steady
// state only from the duty that brings all that enters it to its bubble
// point at P: below it the contents stay liquid below that point, where no
// vapour stands at P in the room above the liquid, and Newton's method
// finds no answer.  Where the duty and all that enters are given, that
// duty is a closed form: what enters leaves whole as liquid at its bubble
// point at P, so QR = F HL(bubble, z) less the enthalpy the streams bring.
// The bubble point is the holder's flash's: with two liquids or free
// water, the liquids apart.  Start-walk code only: the note is said after
// a failed solve's message (Starter::noAnswer).
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "models/common/entering_starts.h"
#include "platform/zek/zek_messages.h"

namespace vandor {

// A stream that enters given by its user: its flow, and where it flows
// its composition over `list` and its enthalpy.
template <class List, class F, class Z, class H>
bool GivenStream(List& list, F& f, Z&& z, H& h) {
  if (!GivenValue(f)) return false;
  if (!(f.v() > 0.0)) return true;
  bool all = GivenValue(h);
  for (const char* c : dsl::each(list)) all = all && GivenValue(z(c));
  return all;
}

// The duty that brings a holder's contents to their bubble point: the
// least duty `least` (GJ/h) and the bubble point `bubble` (°C), NaN where
// the package has none.
struct BubblePointDuty {
  double least = NAN, bubble = NAN;
  // The heat that boils off the first kmol of vapour at the bubble point
  // (GJ/kmol).
  double latent = NAN;
  // The vapour (kmol/h) the heat balance asks of the holder at its bubble
  // point given `qr`, to first order in it: below 0 short of the least
  // duty, which is the state that cannot be.  NaN where the heat is not
  // known.
  double vapour(double qr) const { return latent > 0.0 ? (qr - least) / latent : NAN; }
  // Whether `qr` falls short of it, the bubble point inside the duty's
  // window (T_MIN to T_MAX), where the duty is the one given.
  bool below(double qr, double tMin, double tMax) const {
    return std::isfinite(least) && std::isfinite(bubble) && bubble > tMin && bubble < tMax && qr < least;
  }
};

// That duty for `flow` kmol/h of `z` entering holder `x` with `enthalpy`
// GJ/h at `p` bar: by x's flash with two liquids (PFLASH3) or free water
// (PFLASH2W) under those phase sets, by the package's one liquid where
// `vapourLiquid`; none otherwise.
template <class Holder>
BubblePointDuty DutyToBubblePoint(Holder& x, const std::vector<double>& z, double flow, double enthalpy, double p,
                                  bool vapourLiquid) {
  BubblePointDuty d;
  double hl = NAN;
  if (dsl::is(x.VALIDPHASES, "Vapor-Liquid-Liquid"))
    hl = LiquidAtBubblePoint(x.ComponentList, x.PFLASH3(1), z, p, d.bubble, &d.latent);
  else if (dsl::is(x.VALIDPHASES, "Vapor-Liquid-FreeWater"))
    hl = LiquidAtBubblePoint(x.ComponentList, x.PFLASH2W(1), z, p, d.bubble, &d.latent);
  else if (vapourLiquid)
    hl = LiquidAtBubblePoint(x.ComponentList, z, p, d.bubble, &d.latent);
  d.least = flow * hl - enthalpy;
  return d;
}

// What a failed solve says of the holder at `path` (a `kind`, "tank" or
// "stage") given the duty `qr` short of `d`: `entering` names what enters
// ("all that feeds it, FOUT = 10 kmol/h"), `room` what leaves the room
// above the liquid ("its LEVEL = 1 m leaves"), `instead` what else may be
// given beside a larger duty (", or ..."; empty for nothing).
inline std::string BelowBubblePointNote(const std::string& path, const char* kind, double qr, const BubblePointDuty& d,
                                        const std::string& entering, double p, const std::string& room,
                                        const std::string& instead) {
  const double v = d.vapour(qr);
  const std::string vapour = std::isfinite(v) ? " (the heat balance there asks for " + zek::ShownNumber(v) +
                                                    " kmol/h of vapour, below 0)"
                                              : std::string();
  return path + ": the " + kind + "'s contents stay below their bubble point: its duty QR = " + zek::ShownNumber(qr) +
         " GJ/h falls short of the " + zek::ShownNumber(d.least) + " GJ/h that bring " + entering +
         ", to its bubble point of " + zek::ShownNumber(d.bubble) + " C at P = " + zek::ShownNumber(p) +
         " bar, and below it no vapour stands at P in the room above the liquid " + room + vapour +
         ".  Give a duty above " + zek::ShownNumber(d.least) + " GJ/h" + instead;
}

}  // namespace vandor
