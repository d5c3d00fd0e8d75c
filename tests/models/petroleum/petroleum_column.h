// The published 32-stage binary column (relative volatility 1.6, reflux
// ratio 3, 2 mol/min of half light component fed on stage 17, distillate
// 1 mol/min, holdups 0.5, 0.25 and 0.1 mol, constant molar overflow, from
// x = 0.3 on every stage) built from the petroleum column's models as a
// user builds it: a STAGEZOR drum as stage 1, STAGEZOR trays 2 to 31, a
// REBOILERZOR as stage 32, and a CONDENSERZOR as the total condenser
// between the top tray and the drum (or the drum itself condensing the
// top tray's vapour).  One model hour stands for the published minute, a
// kmol for its mol.  The published column's own equations integrated by
// fixed-step RK4 (Published) are what its runs are compared with.
//
// More on it: README.md in this folder, section "petroleum_column.h".
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "tests/platform/property_test_support.h"

namespace petroleum_column {

using property_test::Of;
using Values = std::vector<std::pair<std::string, double>>;

inline constexpr int kStages = 32, kFeedStage = 17;
inline constexpr double kAlpha = 1.6, kReflux = 3.0, kFeed = 2.0, kXFeed = 0.5, kDistillate = 1.0;
inline constexpr double kHoldDrum = 0.5, kHoldTray = 0.25, kHoldReboiler = 0.1, kStart = 0.3;
inline constexpr double kAbove = kReflux * kDistillate, kBelow = kAbove + kFeed, kVapour = kAbove + kDistillate;
inline constexpr double kBottoms = kFeed - kDistillate;
inline constexpr double kVapourSpace = 5e-7, kTrayArea = 0.02;
// The condenser's orifice passes the overhead vapour with a drop of 0.04 bar.
inline constexpr double kCondenserC0 = 1e-4, kCondenserRhoIn = 0.04;
inline const std::vector<const char*> kNames = {"METHANOL", "ETHANOL"};
inline const std::vector<double> kOutputs = {1.0, 5.0, 20.0, 60.0, 120.0};

inline double Hold(int i) { return i == 1 ? kHoldDrum : i == kStages ? kHoldReboiler : kHoldTray; }
inline std::string Name(int i) { return i == 1 ? "D" : i == kStages ? "R" : "T" + std::to_string(i); }
inline double Equilibrium(double x) { return kAlpha * x / (1.0 + (kAlpha - 1.0) * x); }
inline std::vector<double> Two(double x) { return {x, 1.0 - x}; }

// --- the published column's own equations -----------------------------------------

// dx/dt of every stage: the drum (stage 1) takes the top tray's vapour
// condensed and sends out reflux and distillate at its own x, the
// reboiler (stage 32) the bottoms and the boil-up.
inline std::vector<double> Rates(const std::vector<double>& x) {
  std::vector<double> y(kStages), d(kStages);
  for (int i = 0; i < kStages; ++i) y[i] = Equilibrium(x[i]);
  d[0] = kVapour * (y[1] - x[0]) / kHoldDrum;
  for (int i = 1; i < kStages - 1; ++i) {
    const int stage = i + 1;
    const double in = stage <= kFeedStage ? kAbove : kBelow, out = stage < kFeedStage ? kAbove : kBelow;
    const double feed = stage == kFeedStage ? kFeed * kXFeed : 0.0;
    d[i] = (in * x[i - 1] + feed - out * x[i] - kVapour * (y[i] - y[i + 1])) / kHoldTray;
  }
  d[kStages - 1] = (kBelow * x[kStages - 2] - kBottoms * x[kStages - 1] - kVapour * y[kStages - 1]) / kHoldReboiler;
  return d;
}

// The profiles at `times` from x = `start` on every stage by RK4 in steps of 1e-3 min (the fastest rate
// is about 110 per minute: its error is far below 1e-10).
// Compiled optimised, in petroleum_column.cpp (the test programs are not).
std::vector<std::vector<double>> Published(const std::vector<double>& times, double start = kStart);

// The profiles at the runs' output times (kOutputs), worked out once.
inline const std::vector<std::vector<double>>& PublishedAtOutputs() {
  static const std::vector<std::vector<double>> profiles = Published(kOutputs);
  return profiles;
}

// --- the column of petroleum models ---------------------------------------------------

inline double AlphaTemperature() {
  const auto& light = *ferrant::FindComponent(kNames[0]);
  const auto& heavy = *ferrant::FindComponent(kNames[1]);
  return property_test::Root(
      [&](double t) { return ferrant::VapourPressure(light, t) / ferrant::VapourPressure(heavy, t) - kAlpha; }, 0.0,
      200.0);
}

// How a stage's holdup is held (models/petroleum/README.md).
enum class Holdup { VapourSpace, Liquid };
struct Form {
  // The condensate of a CONDENSERZOR enters the drum as its feed "c" and
  // no vapour reaches the drum from below; without, the drum takes the
  // top tray's vapour and condenses it itself.
  bool condenser = true;
  Holdup holdup = Holdup::VapourSpace;
  // Each stage's vapour space: fixed (VapourSpace) or at the start (Liquid).
  double vapourSpace = kVapourSpace;
  // The light component's fraction on every stage at the start; `flat`:
  // the holdups there and no other start than the types' defaults (no
  // stage's pressure, compositions, flows or properties guessed).
  double start = kStart;
  bool flat = false;
};

class Column : public property_test::Sheet {
 public:
  Column() : Sheet("") {}
  const ferrant::PropertyPackage pkg{property_test::Components(kNames)};
  const double t = AlphaTemperature();

  void Make(bool condenser) { Make(Form{condenser}); }
  void Make(const Form& form) {
    form_ = form;
    const bool condenser = form.condenser;
    const std::string list = property_test::ListOf(kNames);
    if (condenser) {
      ASSERT_NO_FATAL_FAILURE(Add("CONDENSERZOR", "C", list));
    }
    for (int i = 1; i < kStages; ++i) ASSERT_NO_FATAL_FAILURE(Add("STAGEZOR", Name(i), list));
    ASSERT_NO_FATAL_FAILURE(Add("REBOILERZOR", "R", list));
    if (condenser) {
      ASSERT_TRUE(fs.Connect("T2.OUT_VAP", "C.IN_VAP")) << fs.Error();
      ASSERT_TRUE(fs.Connect("C.OUT_LIQ", "D.FON", "c")) << fs.Error();
      ASSERT_TRUE(fs.ConnectStub("D.IN_VAP")) << fs.Error();
    } else {
      ASSERT_TRUE(fs.Connect("T2.OUT_VAP", "D.IN_VAP")) << fs.Error();
    }
    for (const char* port : {"D.IN_LIQ", "D.OUT_VAP", "R.OUT_B"}) ASSERT_TRUE(fs.ConnectStub(port)) << fs.Error();
    ASSERT_TRUE(fs.ConnectStub("D.LIQDRAW", "d")) << fs.Error();
    ASSERT_TRUE(fs.ConnectStub(Name(kFeedStage) + ".FON", "f1")) << fs.Error();
    for (int i = 1; i < kStages; ++i) {
      ASSERT_TRUE(fs.Connect(Name(i) + ".OUT_LIQ", Name(i + 1) + ".IN_LIQ")) << fs.Error();
      if (i > 1) {
        ASSERT_TRUE(fs.Connect(Name(i + 1) + ".OUT_VAP", Name(i) + ".IN_VAP")) << fs.Error();
      }
      ASSERT_NO_FATAL_FAILURE(Set(Name(i) + ".STAGENUMBER", KRValue(i)));
      ASSERT_NO_FATAL_FAILURE(Set(Name(i) + ".NSTAGE", KRValue(kStages)));
    }
    ASSERT_NO_FATAL_FAILURE(Set("R.NSTAGE", KRValue(kStages)));
    ASSERT_NO_FATAL_FAILURE(Build());

    const std::string feed = Name(kFeedStage) + ".FON.CONNECTION(\"f1\").";
    ASSERT_NO_FATAL_FAILURE(Fix(feed + "F", kFeed));
    ASSERT_NO_FATAL_FAILURE(Fix(feed + "H", pkg.LiquidEnthalpy(t, Two(kXFeed)).v));
    for (size_t c = 0; c < 2; ++c) ASSERT_NO_FATAL_FAILURE(Fix(Of(feed + "Z", kNames[c]), Two(kXFeed)[c]));
    ASSERT_NO_FATAL_FAILURE(Fix("D.LIQDRAW.CONNECTION(\"d\").F", kDistillate));
    for (int i = 1; i <= kStages; ++i) ASSERT_NO_FATAL_FAILURE(Specify(i, condenser));
    if (condenser) {
      ASSERT_NO_FATAL_FAILURE(Free("C.QR"));
      ASSERT_NO_FATAL_FAILURE(Fix("C.RHOVIN", kCondenserRhoIn));
      ASSERT_NO_FATAL_FAILURE(Fix("C.C0", kCondenserC0));
      // The open vapour inlet of the drum lies below the drum's pressure:
      // its orifice passes nothing.
      ASSERT_NO_FATAL_FAILURE(Fix("D.IN_VAP.P", 0.01));
      ASSERT_NO_FATAL_FAILURE(Fix("D.IN_VAP.T", t));
      ASSERT_NO_FATAL_FAILURE(Fix("D.IN_VAP.H", pkg.VapourEnthalpy(t, Two(0.5)).v));
      for (size_t c = 0; c < 2; ++c) ASSERT_NO_FATAL_FAILURE(Fix(Of("D.IN_VAP.Z", kNames[c]), 0.5));
    }
    if (form.flat) {
      ASSERT_NO_FATAL_FAILURE(Holdups());
    } else {
      ASSERT_NO_FATAL_FAILURE(Guess(condenser));
    }
  }

  std::vector<double> Profile() {
    std::vector<double> x;
    for (int i = 1; i <= kStages; ++i) x.push_back(Get(Of(Name(i) + ".X", kNames[0])));
    return x;
  }
  // The light component held over the column.
  double LightHeld() {
    double sum = 0.0;
    for (int i = 1; i <= kStages; ++i) sum += Get(Of(Name(i) + ".MC", kNames[0]));
    return sum;
  }

 private:
  // Stage i at the temperature of relative volatility 1.6, its pressure
  // and duty free, its flows the constant molar overflow, its vapour
  // space or its liquid holdup fixed; the internal energy follows the
  // holdups, its rate held at 0 only at the start.
  void Specify(int i, bool condenser) {
    const std::string s = Name(i) + ".";
    ASSERT_NO_FATAL_FAILURE(Fix(s + "T", t));
    ASSERT_NO_FATAL_FAILURE(Free(s + "P"));
    ASSERT_NO_FATAL_FAILURE(Free(s + "QR"));
    ASSERT_TRUE(fs.SetSpec(s + "E", ZQ_RateInitial)) << fs.Error();
    ASSERT_NO_FATAL_FAILURE(Free(s + "V"));
    if (form_.holdup == Holdup::VapourSpace) {
      ASSERT_NO_FATAL_FAILURE(Fix(s + "VV", form_.vapourSpace));
    } else {
      ASSERT_NO_FATAL_FAILURE(Fix(s + "ML", Hold(i)));
      ASSERT_NO_FATAL_FAILURE(Free(s + "VV"));
    }
    if (i == kStages) {
      ASSERT_NO_FATAL_FAILURE(Fix(s + "OUT_B.F", kBottoms));
      ASSERT_NO_FATAL_FAILURE(Fix(s + "OUT_VAP.F", kVapour));
      ASSERT_NO_FATAL_FAILURE(Free(s + "LEVEL"));
      ASSERT_NO_FATAL_FAILURE(Fix(s + "DIAM", 0.2));
      ASSERT_NO_FATAL_FAILURE(Fix(s + "HT", 1.0));
      return;
    }
    ASSERT_NO_FATAL_FAILURE(Fix(s + "OUT_LIQ.F", i < kFeedStage ? kAbove : kBelow));
    if (i > 1) {
      ASSERT_NO_FATAL_FAILURE(Fix(s + "OUT_VAP.F", kVapour));
    }
    for (const auto& [path, value] :
         Values{{"RHOVIN", 0.04}, {"COF_WEEP_RATE", 0.0}, {"STAGEAREA", kTrayArea}, {"DIAM", 0.16}, {"HT", 0.6}})
      ASSERT_NO_FATAL_FAILURE(Fix(s + path, value));
    ASSERT_NO_FATAL_FAILURE(Free(s + "L_WEIR"));
    // The drum fed by the condenser receives no vapour: its orifice keeps
    // its own coefficient.
    if (i > 1 || !condenser) {
      ASSERT_NO_FATAL_FAILURE(Free(s + "C0"));
    }
  }

  Form form_;
  // The flat start: each stage's holdup of each component, its published
  // liquid at x = `start` with the vapour space's vapour in equilibrium
  // with it at the liquid's bubble pressure.
  void Holdups() {
    const double x0 = form_.start, y0 = Equilibrium(x0);
    const auto k0 = pkg.KValues(t, 1.0, Two(x0));
    const double p0 = k0[0].v * x0 + k0[1].v * (1.0 - x0);
    const double mv = form_.vapourSpace * pkg.VapourMolarDensity(t, p0, Two(y0)).v;
    for (int i = 1; i <= kStages; ++i)
      for (size_t c = 0; c < 2; ++c)
        ASSERT_NO_FATAL_FAILURE(Guess(Of(Name(i) + ".MC", kNames[c]), Hold(i) * Two(x0)[c] + mv * Two(y0)[c]));
  }
  // Sets `path` where the flowsheet has it, unless it is fixed.
  void Guess(const std::string& path, double value) {
    auto* v = dynamic_cast<ZQ_Variable*>(fs.Find(path));
    if (v != nullptr && v->Spec() != ZQ_Fixed) {
      ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(value)));
    }
  }
  // A plain start: every stage at x = 0.3 and its bubble pressure, its
  // liquid the published holdup with the vapour space's vapour beside it,
  // its ports at its own state; the condenser's liquid at its bubble
  // point below the top tray's pressure.
  void Guess(bool condenser) {
    const double x0 = form_.start, y0 = Equilibrium(x0);
    const auto k0 = pkg.KValues(t, 1.0, Two(x0));
    const double p0 = k0[0].v * x0 + k0[1].v * (1.0 - x0);
    const double rhoL = pkg.LiquidMolarDensity(t, Two(x0)).v, rhoV = pkg.VapourMolarDensity(t, p0, Two(y0)).v;
    const double hL = pkg.LiquidEnthalpy(t, Two(x0)).v, hV = pkg.VapourEnthalpy(t, Two(y0)).v;
    const double space = form_.vapourSpace, mv = space * rhoV;
    for (int i = 1; i <= kStages; ++i) {
      const std::string s = Name(i) + ".";
      const double vl = Hold(i) / rhoL, vf = mv / (Hold(i) + mv);
      const double l = i == 1 ? kAbove + kDistillate : i == kStages ? kBottoms : i < kFeedStage ? kAbove : kBelow;
      for (const auto& [path, value] :
           Values{{"P", p0}, {Of("X", kNames[0]), x0}, {Of("X", kNames[1]), 1 - x0}, {Of("Y", kNames[0]), y0},
                  {Of("Y", kNames[1]), 1 - y0}, {"RHOL", rhoL}, {"RHOV", rhoV}, {"HL", hL}, {"HV", hV},
                  {"ML", Hold(i)}, {"MV", mv}, {"M", Hold(i) + mv}, {"VL", vl}, {"V", vl + space}, {"VV", space},
                  {"LEVEL", i == kStages ? 0.2 : vl / kTrayArea}, {"FL_OUT", l}, {"FV_OUT", i == 1 ? 0.0 : kVapour},
                  {"QL_OUT", l / rhoL}, {"LF", 1.0 - vf}, {"VF", vf}, {"PFLASH2(1).VFW", vf}, {"P_DIFFV", -0.04},
                  {"P_DIFFVP", 0.0}, {"C0", 0.0}, {Of("MC", kNames[0]), Hold(i) * x0 + mv * y0},
                  {Of("MC", kNames[1]), Hold(i) * (1 - x0) + mv * (1 - y0)}})
        ASSERT_NO_FATAL_FAILURE(Guess(s + path, value));
      for (const char* port : {"IN_LIQ", "OUT_LIQ", "IN_VAP", "OUT_VAP", "OUT_B"}) {
        const bool vapour = std::string(port).find("VAP") != std::string::npos;
        const double z = vapour ? y0 : x0;
        for (const auto& [path, value] : Values{{"P", p0}, {"T", t}, {"H", vapour ? hV : hL},
                                                {Of("Z", kNames[0]), z}, {Of("Z", kNames[1]), 1 - z}})
          ASSERT_NO_FATAL_FAILURE(Guess(s + port + "." + path, value));
      }
    }
    if (!condenser) return;
    const double drop = kCondenserC0 * kVapour * (kVapour + 1e-5) / kCondenserRhoIn, pc = p0 - drop;
    const double tc = property_test::Root(
        [&](double tt) {
          const auto k = pkg.KValues(tt, pc, Two(y0));
          return k[0].v * y0 + k[1].v * (1 - y0) - 1.0;
        },
        t - 30.0, t + 30.0);
    const double hc = pkg.LiquidEnthalpy(tc, Two(y0)).v;
    for (const auto& [path, value] :
         Values{{"C.P", pc}, {"C.P_DIFF", drop}, {"C.P_DIFFV", drop}, {"C.P_DIFFVP", drop}, {"C.T", tc},
                {"C.HL", hc}, {"C.Q", kVapour * (hc - hV)}, {"D.IN_VAP.F", 0.0}, {"D.P_DIFF", 0.01 - p0},
                {"D.P_DIFFV", 0.01 - p0}, {"D.P_DIFFVP", 0.0}})
      ASSERT_NO_FATAL_FAILURE(Guess(path, value));
    for (const std::string q : {"C.IN_VAP.", "C.OUT_LIQ.", "D.FON.CONNECTION(\"c\")."}) {
      const bool in = q == "C.IN_VAP.";
      for (const auto& [path, value] :
           Values{{"F", kVapour}, {"P", in ? p0 : pc}, {"T", in ? t : tc}, {"H", in ? hV : hc},
                  {Of("Z", kNames[0]), y0}, {Of("Z", kNames[1]), 1 - y0}})
        ASSERT_NO_FATAL_FAILURE(Guess(q + path, value));
    }
    for (const char* m : {"C.X", "C.Z", "C.PFLASH2(1).Z"})
      for (size_t c = 0; c < 2; ++c) ASSERT_NO_FATAL_FAILURE(Guess(Of(m, kNames[c]), Two(y0)[c]));
  }
};

}  // namespace petroleum_column
