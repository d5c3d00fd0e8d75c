// What the pump-curve tests share: an invented curve for every table,
// the working values of a conformance point, and the preparation that
// sets flowsheet globals after the first build and builds again.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "models/machines/pump_curve/pump_curve.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"

namespace pump_test {

using Values = std::vector<std::pair<std::string, double>>;
using Options = std::vector<std::pair<std::string, KRValue>>;

// --- the pump -------------------------------------------------------------------------------

// Three points per curve: flows 0, 50, 100 m³/h (and the same shape in
// the other flow quantities); heads 60, 50, 30; efficiencies 0.30, 0.70,
// 0.60.  Curve i is shifted by 10 % per curve above the first.
inline Values Tables(int curves, int points, int effPoints) {
  struct Column {
    const char* table;
    double at[3];
  };
  static const Column performance[] = {
      {"VOLFLOWTAB", {0, 50, 100}},       {"MASSFLOWTAB", {0, 1000, 2000}},
      {"VOLFLOWNTAB", {0, 0.02, 0.04}},   {"FLOWCOEFTAB", {0, 0.005, 0.01}},
      {"HEADTAB", {60, 50, 30}},          {"HEADCOEFTAB", {0.9, 0.8, 0.5}},
      {"POWERTAB", {10, 14, 16}},         {"PRESTAB", {5, 4.5, 3}},
      {"PRESRATIOTAB", {3, 2.6, 2}},      {"PRESDIFFTAB", {4, 3.5, 2}}};
  static const Column efficiency[] = {
      {"VOLFLOWTABE", {0, 50, 100}},     {"MASSFLOWTABE", {0, 1000, 2000}},
      {"VOLFLOWNTABE", {0, 0.02, 0.04}}, {"FLOWCOEFTABE", {0, 0.005, 0.01}},
      {"EFFTAB", {0.3, 0.7, 0.6}}};
  Values out;
  auto fill = [&](const Column& c, int n) {
    for (int i = 1; i <= curves; ++i)
      for (int j = 1; j <= n; ++j) {
        // Points beyond the third continue the last segment.
        const int k = j <= 3 ? j - 1 : 2;
        double v = c.at[k] + (j > 3 ? (j - 3) * (c.at[2] - c.at[1]) : 0.0);
        // Flows stay; values grow with the curve number.
        const bool flow = std::string(c.table).find("FLOW") != std::string::npos;
        if (!flow) v *= 1.0 + 0.1 * (i - 1);
        out.emplace_back(std::string(c.table) + "(" + std::to_string(i) + "," +
                             std::to_string(j) + ")",
                         v);
      }
  };
  for (const Column& c : performance) fill(c, points);
  for (const Column& c : efficiency) fill(c, effPoints);
  return out;
}

// A point away from table points, curve speeds and limits.
inline Values WorkingPoint() {
  return {{"FV_INU", 62.0},       {"FM_INU", 1300.0},      {"FV_NU", 0.013},
          {"FLOWCOEFU", 0.0037},  {"HEADU", 45.0},         {"HEADCOEFU", 0.7},
          {"BPOWERU", 13.0},      {"PU", 4.0},             {"PRATIOU", 2.5},
          {"PDIFFU", 3.0},        {"EFFU", 0.62},          {"FV_IN", 60.0},
          {"FM_IN", 1250.0},      {"FV_N", 0.012},         {"FLOWCOEF", 0.004},
          {"HEAD", 44.0},         {"HEADREF", 46.0},       {"HEADCOEF", 0.72},
          {"HEADCOEFREF", 0.71},  {"BPOWER", 12.0},        {"BPOWERREF", 12.5},
          {"P", 4.2},             {"PRATIO", 2.4},         {"PDIFF", 3.1},
          {"EFF", 0.6},           {"EFFREF", 0.61},        {"FV_INREF", 61.0},
          {"FM_INREF", 1260.0},   {"ACTSHAFTSPEED", 3300}, {"REFSHAFTSPEED", 3600},
          {"TIPSPEED", 50.0},     {"TIPSPEEDREF", 52.0},   {"IMPDIAM", 0.3},
          {"NS_BEP", 5500},       {"DISTHROATAREA", 0.07}, {"DISTHROATDIAM", 0.3},
          {"F_IN", 70.0},         {"MW_IN", 18.0}};
}

// Globals set after the first build (they exist from then on), a second
// build, then the values.
struct Globals {
  bool pdriven = false;
  const char* version = nullptr;
};

// `after` runs before the second build (user settings of elements the
// first build made), `last` at the very end (what no build may undo).
using After = std::function<void(zek::Flowsheet&)>;
using Last = std::function<void(ZQ_ModelType&)>;
inline std::function<void(zek::Flowsheet&, ZQ_ModelType&, bool)> Prepare(Globals g, Values values,
                                                                        After after = nullptr,
                                                                        Last last = nullptr) {
  return [g, values, after, last](zek::Flowsheet& fs, ZQ_ModelType& model, bool built) {
    if (!built) return;
    if (g.pdriven) { EXPECT_TRUE(fs.SetValue("GLOBALPDRIVEN", KRValue(true))) << fs.Error(); }
    if (g.version) { EXPECT_TRUE(fs.SetValue("VNVERSION", KRValue(g.version))) << fs.Error(); }
    if (after) after(fs);
    if (g.pdriven || g.version || after) {
      zek::BuildResult r = fs.Build();
      EXPECT_TRUE(r.ok) << r.error;
    }
    for (const auto& [path, value] : values) {
      auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("M." + path));
      if (q == nullptr) continue;  // members of other configurations' sizes
      q->SetValue(value);
    }
    if (last) last(model);
  };
}

// The model's global links, in its own order.
inline const std::vector<std::string> kGlobals = {"VNVERSION", "GLOBALPDRIVEN", "PI", "UCF1"};

// A conformance case of the pump with 3-point tables (unless the options
// say otherwise) and the working point.
struct Shape {
  int curves = 1, points = 3, effPoints = 3;
};
inline conformance::Config Pump(Options options, Globals g = {}, Values extra = {},
                                Shape shape = {}, After after = nullptr, Last last = nullptr) {
  const int curves = shape.curves, points = shape.points, effPoints = shape.effPoints;
  Options o = {{"NPOINT", KRValue(points)}, {"NPOINTE", KRValue(effPoints)},
               {"NCURVE", KRValue(curves)}, {"INTERPOLATIONMETH", KRValue("Linear")}};
  for (auto& x : options) o.push_back(x);
  Values v = Tables(curves, points, effPoints);
  for (auto& x : WorkingPoint()) v.push_back(x);
  for (auto& x : extra) v.push_back(x);
  conformance::Config c;
  c.type = "PUMPPERFCURVE";
  c.options = o;
  c.prepare = Prepare(g, v, after, last);
  c.globalsAhead = kGlobals;
  return c;
}

}  // namespace pump_test
