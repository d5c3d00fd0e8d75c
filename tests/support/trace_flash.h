// A trace boiled in part out of a liquid of another component under
// "Vapor-Liquid-Liquid": vapour beside that one liquid, the other liquid
// absent (a hydrocarbon at 1e-2 to 1e-4 in water, the water-rich liquid
// alone; water at 1e-3 in toluene, the toluene-rich liquid alone).  The
// test's own flash, on the package's functions: at T the liquid's trace b
// where its bubble pressure (NRTL activities, vapour pressures) is P, the
// vapour in equilibrium with it, the vapour's share from the trace's
// balance, bisected on T for the share given (VF 0: the bubble point);
// the feed's enthalpy is the phases' there.  At its bubble point a feed
// above the trace's solubility forms two liquids: VF 0 is in the table
// where the test's own stability test of the feed's liquid at its bubble
// point finds it one (OneLiquid).
// The functions are compiled optimised (trace_flash.cpp): their
// bisections and substitutions run the package's activities over and
// over for each row.
#pragma once
#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/property_package.h"

namespace trace_flash {

struct Case {
  const char* major;  // the liquid's own component
  const char* trace;
  double z;   // the trace's mole fraction in the feed
  double p;   // bar
  double vf;  // the vapour's share
  // The holder's list, the major component first.
  std::string list() const { return std::string(major) + "\"" + trace + "\""; }
};
inline void PrintTo(const Case& c, std::ostream* os) {
  *os << c.trace << " " << c.z << " in " << c.major << " " << c.p << " bar VF " << c.vf;
}

struct Flash {
  double t, b, h;  // °C, the liquid's trace, the feed's molar enthalpy
};
Flash OwnFlash(const Case& c);

// The stability test's trial of the binary liquid x (the major component
// first, the trace second) at t (°C) under NRTL: from the trace alone,
// w ∝ x γ(x) / γ(w) by successive substitution; the point w it settles
// on and the sum S = Σ x γ(x) / γ(w) there (above 1: a second liquid
// forms).
struct Trial {
  std::vector<double> w;
  double sum;
};
Trial StabilityTrial(const char* major, const char* trace, double t, const std::vector<double>& x);
// Whether the liquid x is one at t: the trial settles at or below 1.
bool OneLiquid(const Case& c, double t, const std::vector<double>& x);

// The table: hydrocarbons in water from a hundredth to a ten-thousandth,
// water at a thousandth in toluene, at 1 atm and 5 bar, from the bubble
// point to seven tenths vapour.
std::vector<Case> Cases();
inline std::string Name(const Case& c) {
  std::string name = std::string(c.trace) + "_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(c.z)))) +
                     "_in_" + c.major + (c.p < 2.0 ? "_1atm_vf_" : "_5bar_vf_") +
                     std::to_string(static_cast<int>(std::lround(10 * c.vf)));
  for (char& ch : name)
    if (ch == '-') ch = '_';
  return name;
}

}  // namespace trace_flash
