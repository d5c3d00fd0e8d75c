// Tray rating of a column stage (sphydr; sphydrp for the petroleum column,
// which has the column number second): the pressure difference across the
// tray (bar), the liquid volume on it (m³), and per panel A to D the
// flooding factor (fraction of flood) and the downcomer backup (m).
//
// Inputs used: the diameter D (m), the liquid and vapour molar flows
// (kmol/h), molar densities (kmol/m³) and molar weights, and the liquid
// surface tension (N/m).  The pressure, the viscosities, the block name,
// stage, section and option integers select nothing.  The number of
// passes is not an argument, so every panel gets the values of the whole
// tray.
//
// Further notes: README.md in this folder, section "hydraulics.cpp".
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/routines/routine_support.h"

namespace {

constexpr double kGravity = 9.80665;          // m/s²
constexpr double kDowncomerFraction = 0.12;   // of the tower area, each side
constexpr double kWeirLengthRatio = 0.77;     // weir length / diameter for that segment
constexpr double kHoleFraction = 0.10;        // of the active area
constexpr double kWeirHeight = 0.05;          // m
constexpr double kClearanceBelowWeir = 0.01;  // m
constexpr double kOrifice = 0.75;
constexpr double kLinearVelocity = 0.5;       // m/s, the dry drop's linear part
constexpr double kFloodCoefficient = 0.1;     // m/s at a surface tension of 0.02 N/m

struct TrayResult {
  double pDiff, volume, flood, backup;
};

TrayResult Rate(double d, double fl, double fv, double rhoL, double rhoV, double mwL, double mwV,
                double sigma) {
  const double at = std::numbers::pi * d * d / 4.0;
  const double ad = kDowncomerFraction * at, an = at - ad, aa = at - 2.0 * ad;
  const double ah = kHoleFraction * aa, lw = kWeirLengthRatio * d;
  const double am = std::min(lw * (kWeirHeight - kClearanceBelowWeir), ad);

  const double molL = std::max(rhoL, 1e-6), molV = std::max(rhoV, 1e-9);
  const double massL = std::max(molL * mwL, 1e-3), massV = std::max(molV * mwV, 1e-9);
  const double qv = fv / (3600.0 * molV), ql = std::max(fl, 0.0) / (3600.0 * molL);

  const double how = 0.75 * std::cbrt((ql / lw) * (ql / lw));
  const double hcl = kWeirHeight + how;
  const double uh = qv / ah;
  const double dpDry = massV * uh * (std::fabs(uh) + kLinearVelocity) / (2.0 * kOrifice * kOrifice);
  const double dp = dpDry + massL * kGravity * hcl;
  const double hdc = 0.166 * (ql / am) * (ql / am);
  const double hb = hcl + std::max(dp, 0.0) / (massL * kGravity) + hdc;

  const double lift = std::max(massL - massV, 1e-3 * massL);
  const double uf = kFloodCoefficient * std::pow(std::max(sigma, 1e-4) / 0.02, 0.2) *
                    std::sqrt(lift / massV);
  return {dp * 1e-5, aa * hcl + ad * hb, std::fabs(qv) / an / uf, hb};
}

// `first` is the position of the diameter; the ten outputs follow the
// declaration: P_DIFF, VL_HYD, FLOOD_FACA..D, HT_BACKUPA..D.
void RateTray(routines::Args& a, int first, const char* routine) {
  const double d = a.Real(first);
  if (!(d > 0.0)) {
    routines::Refuse(a, routine,
                     "the column diameter must be positive (it is " + std::to_string(d) + " m)");
    return;
  }
  const TrayResult r = Rate(d, a.Real(first + 2), a.Real(first + 3), a.Real(first + 4),
                            a.Real(first + 5), a.Real(first + 6), a.Real(first + 7),
                            a.Real(first + 10));
  a.Out(0) = r.pDiff;
  a.Out(1) = r.volume;
  for (int panel = 0; panel < 4; ++panel) {
    a.Out(2 + panel) = r.flood;
    a.Out(6 + panel) = r.backup;
  }
  a.Succeed();
}

}  // namespace

VR_ROUTINE_CALLING(KR55IF_sphydr, RateTray, 4, "sphydr")

VR_ROUTINE_CALLING(KR55IF_sphydrp, RateTray, 5, "sphydrp")
