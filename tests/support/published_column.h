// The published 32-stage binary column (relative volatility 1.6, reflux
// ratio 3, 2 mol/min of half light component fed on stage 17, distillate
// 1 mol/min, holdups 0.5, 0.25 and 0.1 mol, constant molar overflow, from
// 0.3 on every stage) as a flowsheet of 32 STAGE models, one model minute
// a host hour.  Its equations in plain C are PlainColumnPublished and
// PlainColumnRates (plain_problems.h): a run of the flowsheet and one of
// the plain equations must reach the same profile.
#pragma once
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_flowsheet.h"
#include "tests/support/plain_problems.h"

namespace published_column {

inline constexpr double kColumnSpan = 120.0;
inline constexpr double kColumnStart = 0.3;
// Methanol and ethanol, each stage held at the temperature where their
// vapour pressures stand in the ratio 1.6: the pressure is each stage's
// bubble pressure, and y = 1.6 x / (1 + 0.6 x) exactly.
inline const char* const kLight = "METHANOL";
inline const char* const kHeavy = "ETHANOL";

// The plain column from x = `start` on every stage to the end of the span
// by RK4 steps of `step` minutes.  The ODE is mildly stiff: by the
// Jacobian's rows its eigenvalues lie above -125 per minute (the 0.1 mol
// reboiler's row), so that h λ > -0.63 at 0.005 min, well inside the
// method's stability interval (-2.78).
inline std::vector<double> Rk4Profile(double step, double start = kColumnStart) {
  const PlainColumn c = PlainColumnPublished();
  const int n = kColumnStages;
  const int steps = static_cast<int>(std::lround(kColumnSpan / step));
  std::vector<double> x(n, start), k1(n), k2(n), k3(n), k4(n), at(n);
  auto along = [&](const std::vector<double>& k, double share) {
    for (int i = 0; i < n; ++i) at[i] = x[i] + share * step * k[i];
    return at.data();
  };
  for (int s = 0; s < steps; ++s) {
    PlainColumnRates(&c, x.data(), k1.data());
    PlainColumnRates(&c, along(k1, 0.5), k2.data());
    PlainColumnRates(&c, along(k2, 0.5), k3.data());
    PlainColumnRates(&c, along(k3, 1.0), k4.data());
    for (int i = 0; i < n; ++i) x[i] += step / 6.0 * (k1[i] + 2.0 * k2[i] + 2.0 * k3[i] + k4[i]);
  }
  return x;
}

inline double ColumnTemperature(double alpha) {
  const ferrant::ComponentData& light = *ferrant::FindComponent(kLight);
  const ferrant::ComponentData& heavy = *ferrant::FindComponent(kHeavy);
  double lo = 0.0, hi = 200.0;  // the ratio falls as T rises
  for (int k = 0; k < 100; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (ferrant::VapourPressure(light, mid) / ferrant::VapourPressure(heavy, mid) > alpha ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// Stage i's name, from the condenser S01 down to the reboiler S32; in
// the copy `copy` of several side by side, C<copy> before it (C2S01).
inline std::string Stage(int i, int copy = 0) {
  char name[24];
  if (copy > 0)
    std::snprintf(name, sizeof name, "C%dS%02d", copy, i);
  else
    std::snprintf(name, sizeof name, "S%02d", i);
  return name;
}

inline std::string Of(const std::string& member, const char* c) { return member + "(\"" + c + "\")"; }

// The column of 32 STAGE models on the list L of the two components,
// stage i on STAGENUMBER i + 1 of 34 so that every one is a middle tray:
// the condenser S01 (no vapour out, its distillate a liquid draw), the
// trays, the reboiler S32 (no vapour in, the bottoms its liquid out).
// Every stage's liquid and vapour flows are fixed at the column's
// constant molar overflow, its temperature at the one of relative
// volatility 1.6; its pressure, the weir length its outflow asks for, and
// its duty follow.  The vapour holds a little of each stage's content
// (its volume is twice the liquid's at the start), the rest of the
// holdup is the given liquid.  A failure of the construction is left in
// `error`.
//
// Longer and wider flowsheets of the same column, for the growth of a
// run's cost: `stages` in series (the feed as far down as on 32, stage
// 17 of 32), and `copies` of that column side by side, each on its own
// (stage names C1S01, C2S01, ... where there are several).
//
// A flat start (Flat): the holdups at x = `start` on every stage, and no
// start but the types' defaults for the rest (no stage's pressure,
// compositions, holdup or vapour flow guessed).
struct Flat {
  double start = 0.5;
};
struct Column {
  zek::Flowsheet fs;
  std::string error;
  PlainColumn plain = PlainColumnPublished();
  double temperature = ColumnTemperature(plain.alpha);
  // The vapour held at the start for each unit of liquid held.
  double vapourShare = 0.0;
  int stages = kColumnStages;
  int copies = 1;
  // The light component's fraction on every stage at the start, and
  // whether the stages' states are guessed there.
  double start = kColumnStart;
  bool guessed = true;

  explicit Column(int stages = kColumnStages, int copies = 1) : stages(stages), copies(copies) { Make(); }
  explicit Column(Flat flat) : start(flat.start), guessed(false) { Make(); }
  // Puts the start back: x = `start` (0.3) on every stage, the vapour in
  // equilibrium with it.  A run that follows another starts from the same
  // given values; the rest starts where the last run ended (the
  // initialisation solves it).
  void Reset() {
    if (!error.empty()) return;
    for (int c = first(); c <= last(); ++c)
      for (int i = 1; i <= stages; ++i) {
        const double liquid = holdup(i), vapour = liquid * vapourShare;
        const double y = PlainColumnVapour(&plain, start);
        set(Of(Stage(i, c) + ".MC", kLight), liquid * start + vapour * y);
        set(Of(Stage(i, c) + ".MC", kHeavy), liquid * (1.0 - start) + vapour * (1.0 - y));
      }
  }
  // The light component's liquid fraction X on every stage, from the top
  // (of the first copy).
  std::vector<double> Final() {
    std::vector<double> x;
    for (int i = 1; i <= stages; ++i) x.push_back(get(Of(Stage(i, first()) + ".X", kLight)));
    return x;
  }

 private:
  void Make();
  void MakeCopy(int copy);
  // The copies' numbers in the stage names: none for a single column.
  int first() const { return copies > 1 ? 1 : 0; }
  int last() const { return copies > 1 ? copies : 0; }
  int feedStage() const { return plain.feedStage * stages / kColumnStages; }
  double holdup(int i) const {
    return i == 1 ? plain.holdCondenser : i == stages ? plain.holdReboiler : plain.holdTray;
  }
  void check(bool ok) {
    if (!ok && error.empty()) error = fs.Error();
  }
  void set(const std::string& path, double v) { check(fs.SetValue(path, KRValue(v))); }
  void spec(const std::string& path, ZQ_SpecType s) { check(fs.SetSpec(path, s)); }
  void fix(const std::string& path, double v) {
    spec(path, ZQ_Fixed);
    set(path, v);
  }
  double get(const std::string& path) {
    auto* v = dynamic_cast<ZQ_VarParam*>(fs.Find(path));
    return v ? v->Value() : std::nan("");
  }
};

inline void Column::Make() {
  const std::string list = std::string(kLight) + "\"" + kHeavy + "\"";
  check(fs.SetComponents("L", list));
  for (int c = first(); c <= last() && error.empty(); ++c)
    for (int i = 1; i <= stages && error.empty(); ++i) {
      const std::string s = Stage(i, c);
      check(fs.AddModel("STAGE", s) != nullptr);
      check(fs.UseList(s, "L"));
      set(s + ".STAGENUMBER", i + 1);
      set(s + ".NSTAGE", stages + 2);
      if (i > 1) {
        check(fs.Connect(Stage(i - 1, c) + ".LIQOUT", s + ".LIQIN"));
        check(fs.Connect(s + ".VAPOUT", Stage(i - 1, c) + ".VAPIN"));
      }
    }
  for (int c = first(); c <= last() && error.empty(); ++c) {
    check(fs.ConnectStub(Stage(feedStage(), c) + ".FON", "f1"));
    check(fs.ConnectStub(Stage(1, c) + ".LIQDRAW", "d"));
  }
  if (!error.empty()) return;
  const zek::BuildResult b = fs.Build();
  if (!b.ok) {
    error = b.error;
    return;
  }
  for (int c = first(); c <= last() && error.empty(); ++c) MakeCopy(c);
  Reset();
}

inline void Column::MakeCopy(int copy) {
  const ferrant::PropertyPackage pkg({ferrant::FindComponent(kLight), ferrant::FindComponent(kHeavy)});
  auto liquid = [&](double x) { return std::vector<double>{x, 1.0 - x}; };
  const double x0 = start, y0 = PlainColumnVapour(&plain, x0);
  const auto k0 = pkg.KValues(temperature, 1.0, liquid(x0));
  const double p0 = k0[0].v * x0 + k0[1].v * (1.0 - x0);  // the bubble pressure at the start
  const double rhoL = pkg.LiquidMolarDensity(temperature, liquid(x0)).v;
  const double hL = pkg.LiquidEnthalpy(temperature, liquid(x0)).v;
  const double hV = pkg.VapourEnthalpy(temperature, liquid(y0)).v;
  // Each stage's volume twice its liquid's at the start: as much vapour
  // space as liquid, at the start's bubble pressure.
  vapourShare = pkg.VapourMolarDensity(temperature, p0, liquid(y0)).v / rhoL;

  // Constant molar overflow: the reflux above the feed, reflux and feed
  // below it, the boil-up throughout, the distillate drawn off the
  // condenser.
  const double reflux = plain.reflux * plain.distillate, vapour = reflux + plain.distillate;
  const double below = reflux + plain.feed;
  const std::string feed = Stage(feedStage(), copy) + ".FON.CONNECTION(\"f1\").";
  fix(feed + "F", plain.feed);
  fix(feed + "H", pkg.LiquidEnthalpy(temperature - 20.0, liquid(plain.xFeed)).v);
  fix(Of(feed + "Z", kLight), plain.xFeed);
  fix(Of(feed + "Z", kHeavy), 1.0 - plain.xFeed);
  fix(Stage(1, copy) + ".LIQDRAW.CONNECTION(\"d\").F", plain.distillate);
  const std::string top = Stage(1, copy) + ".", bottom = Stage(stages, copy) + ".";
  fix(top + "LIQIN.F", 0.0);
  fix(top + "LIQIN.H", hL);
  fix(bottom + "VAPIN.F", 0.0);
  fix(bottom + "VAPIN.H", hV);
  fix(bottom + "P_DIFF", 0.0);
  for (const char* c : {kLight, kHeavy}) {
    fix(Of(top + "LIQIN.Z", c), 0.5);
    fix(Of(bottom + "VAPIN.Z", c), 0.5);
  }
  for (int i = 1; i <= stages; ++i) {
    const std::string s = Stage(i, copy) + ".";
    const double l = i == 1                ? reflux
                     : i == stages         ? plain.feed - plain.distillate
                     : i < feedStage()     ? reflux
                                           : below;
    fix(s + "LIQOUT.F", l);
    fix(s + "VAPOUT.F", i == 1 ? 0.0 : vapour);
    // The temperature given, the internal energy follows the holdups:
    // its rate at the start is not given but held at 0, and the duty
    // closes the energy balance.
    fix(s + "T", temperature);
    spec(s + "P", ZQ_Free);
    spec(s + "QR", ZQ_Free);
    spec(s + "E", ZQ_RateInitial);
    spec(s + "L_WEIR", ZQ_Free);
    fix(s + "V", 2.0 * holdup(i) / rhoL);
    for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
             {"STAGEAREA", 0.02}, {"COF_WEEP_RATE", 0.0}, {"RHOVIN", 0.05}, {"MWVIN", 40.0}, {"FV_INP", vapour}})
      fix(s + path, value);
    // The stages' pressures fall down the column (their liquids grow
    // heavier), less still the liquid's head: no drop drives the tray's
    // orifice, whose coefficient follows (0) from the vapour given
    // through it.
    spec(s + "C0", ZQ_Free);
    fix(s + "C1", 1.0);
    if (!guessed) continue;
    set(s + "P", p0);
    set(Of(s + "X", kHeavy), 1.0 - x0);
    set(Of(s + "Y", kLight), y0);
    set(Of(s + "Y", kHeavy), 1.0 - y0);
    set(s + "M", holdup(i) * (1.0 + vapourShare));
    set(s + "FV_OUT", i == 1 ? 0.0 : vapour);
  }
}

}  // namespace published_column
