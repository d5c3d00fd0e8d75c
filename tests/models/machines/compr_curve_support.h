// What the compressor-curve tests share: an invented five-point curve
// for every table, a working point away from table points, surge,
// stonewall and curve speeds, and the conformance case built from them.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "models/machines/compr_curve/compr_curve.h"
#include "tests/conformance/conformance.h"
#include "tests/models/machines/pump_curve_support.h"

namespace compr_test {

using pump_test::Options;
using pump_test::Values;

// Flows 800 to 1600 m³/h (the same shape in the other flow quantities);
// heads 60, 58, 55, 50, 42 kJ/kg; efficiencies 0.70, 0.76, 0.78, 0.76,
// 0.70.  Curve i's values grow by 10 % per curve.
inline Values Tables(int curves, int points, int effPoints) {
  // One table's name with its five values along a curve. The flag flow marks the abscissa columns:
  // those stay the same for all curves, so curves differ in height and not in flow range.
  struct Column {
    const char* table;
    double at[5];
    bool flow;
  };
  static const Column performance[] = {
      {"VOLFLOWTAB", {800, 1000, 1200, 1400, 1600}, true},
      {"MASSFLOWTAB", {8000, 10000, 12000, 14000, 16000}, true},
      {"VOLFLOWNTAB", {0.2, 0.25, 0.3, 0.35, 0.4}, true},
      {"FLOWCOEFTAB", {0.02, 0.04, 0.06, 0.08, 0.1}, true},
      {"HEADTAB", {60, 58, 55, 50, 42}, false},
      {"HEADCOEFTAB", {1.0, 0.95, 0.85, 0.7, 0.5}, false},
      {"POWERTAB", {300, 340, 370, 390, 400}, false},
      {"PRESTAB", {9, 8.8, 8.4, 7.8, 7}, false},
      {"PRESRATIOTAB", {3, 2.9, 2.75, 2.5, 2.1}, false},
      {"PRESDIFFTAB", {6, 5.8, 5.4, 4.8, 4}, false}};
  static const Column efficiency[] = {
      {"VOLFLOWTABE", {800, 1000, 1200, 1400, 1600}, true},
      {"MASSFLOWTABE", {8000, 10000, 12000, 14000, 16000}, true},
      {"VOLFLOWNTABE", {0.2, 0.25, 0.3, 0.35, 0.4}, true},
      {"FLOWCOEFTABE", {0.02, 0.04, 0.06, 0.08, 0.1}, true},
      {"PEFFTAB", {0.72, 0.78, 0.8, 0.78, 0.72}, false},
      {"IEFFTAB", {0.70, 0.76, 0.78, 0.76, 0.70}, false}};
  Values out;
  auto fill = [&](const Column& c, int n) {
    // The growth is linear, not compounded: point 3 of HEADTAB is 55 on curve 1, 60.5 on curve 2
    // and 66 on curve 3, while VOLFLOWTAB(i,3) stays at 1200. A column holds five values, so a
    // request for more points stops at the fifth instead of reading past the array.
    for (int i = 1; i <= curves; ++i)
      for (int j = 1; j <= n && j <= 5; ++j)
        out.emplace_back(std::string(c.table) + "(" + std::to_string(i) + "," +
                             std::to_string(j) + ")",
                         c.at[j - 1] * (c.flow ? 1.0 : 1.0 + 0.1 * (i - 1)));
  };
  for (const Column& c : performance) fill(c, points);
  for (const Column& c : efficiency) fill(c, effPoints);
  return out;
}

// Between the third and fourth points of every table.
inline Values WorkingPoint() {
  // The values are near one another but do not solve the equations: FV_IN 1320 at 3300 rpm would
  // need FV_INREF 1320 × 3600 / 3300 = 1440 by the fan law, and 1310 is given. Residuals here are
  // therefore not all zero. SURGEP(1) and SWALLP(1) are the first and last flows of the
  // volume-flow table.
  return {{"FV_IN", 1320.0},      {"FV_INREF", 1310.0},   {"FM_IN", 13100.0},
          {"FM_INREF", 13150.0},  {"FV_N", 0.33},         {"FLOWCOEF", 0.07},
          {"F_IN", 700.0},        {"MW_IN", 18.5},        {"ACTSHAFTSPEED", 3300},
          {"REFSHAFTSPEED", 3600}, {"IMPDIAM", 0.5},       {"TIPSPEED", 80.0},
          {"TIPSPEEDREF", 85.0},  {"ACTHEAD", 52.0},      {"ACTHEADREF", 53.0},
          {"ISENHEAD", 51.0},     {"ISENHEADREF", 52.5},  {"POLYHEAD", 50.5},
          {"POLYHEADREF", 51.5},  {"HEADCOEF", 0.8},      {"HEADCOEFREF", 0.78},
          {"BPOWER", 380.0},      {"BPOWERREF", 385.0},   {"P", 8.0},
          {"PRATIO", 2.6},        {"PDIFF", 5.0},         {"PEFF", 0.77},
          {"PEFFREF", 0.775},     {"IEFF", 0.765},        {"IEFFREF", 0.767},
          {"EFFU", 0.766},        {"ABVSRG", 60.0},       {"BLWSWL", 20.0},
          {"ABVSRGE", 61.0},      {"BLWSWLE", 19.0},      {"SURGEP(1)", 800.0},
          {"SWALLP(1)", 1600.0},  {"SURGEE(1)", 800.0},   {"SWALLE(1)", 1600.0},
          {"COEFSURGE(1)", 100.0}, {"COEFSURGE(2)", 0.2}, {"COEFSURGE(3)", 1e-5}};
}

inline const std::vector<std::string> kGlobals = {"VNVERSION", "PI"};

// The table sizes of one case. Compressor uses them both for the count options and for filling the
// tables, so the two agree; a size changed through options alone would leave the tables filled for
// the old one.
struct Shape {
  int curves = 1, points = 5, effPoints = 5;
};
inline conformance::Config Compressor(Options options, Values extra = {}, Shape shape = {},
                                      const char* version = nullptr,
                                      pump_test::Last last = nullptr) {
  // The base options come first and the caller's follow. The values are joined in the same manner:
  // tables, then working point, then extra. A name given twice thus stands twice in the list, the
  // caller's entry last.
  Options o = {{"NPOINT", KRValue(shape.points)}, {"NPOINTE", KRValue(shape.effPoints)},
               {"NCURVE", KRValue(shape.curves)}, {"INTERPOLATIONMETH", KRValue("Linear")}};
  for (auto& x : options) o.push_back(x);
  Values v = Tables(shape.curves, shape.points, shape.effPoints);
  for (auto& x : WorkingPoint()) v.push_back(x);
  for (auto& x : extra) v.push_back(x);
  conformance::Config c;
  c.type = "COMPRPERFCURVE";
  c.options = o;
  c.globalsAhead = kGlobals;
  c.prepare = pump_test::Prepare({false, version}, v, nullptr, last);
  return c;
}

}  // namespace compr_test
