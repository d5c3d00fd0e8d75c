// What the petroleum-column condenser's tests share: a benzene-toluene
// point of every quantity its equations read, away from the kinks (the
// fractions inside their clips, the temperature inside the duty window,
// flows positive), and the conformance case of one configuration.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "models/column/condenserzor/condenserzor.h"
#include "tests/conformance/conformance.h"

namespace condenserzor_test {

using Options = std::vector<std::pair<std::string, KRValue>>;
using Stubs = std::vector<std::pair<std::string, std::string>>;
using Values = std::vector<std::pair<std::string, double>>;

// A string list in which a double quote ends each name, the last one included, so it holds two
// components in this order. Point() hands out its compositions by that order.
inline const char* const kBT = "BENZENE\"TOLUENE\"";

inline void Set(ZQ_VarParam& x, double v) { x.SetValue(v); }

// A vapour-liquid flash (the holder's or a feed's) at the point.
template <class Flash>
void FlashPoint(Flash& f, double vfw) {
  // Set by hand rather than solved from Z and K, so the flash equations need not balance at this
  // point.
  Set(f.VFW, vfw);
  for (const char* c : vandor::dsl::each(f.ComponentList)) {
    const bool light = std::string(c) == "BENZENE";
    // Gives 0.52 and 0.48, which sum to 1. The light component is picked by name here, so the
    // order of the list does not matter.
    Set(f.Z(c), 0.5 + (light ? 0.02 : -0.02));
    // One K above 1 and one below keep the mixture two-phase: the sum of Z*K is 1.116 and the sum
    // of Z/K about 1.03, both above 1.
    Set(f.K(c), light ? 1.5 : 0.7);
  }
}

// Every quantity of the condenser, its ports, feeds and sub-models.
inline void Point(ZQ_CONDENSERZOR& d) {
  // A point for evaluating equations, not a solution of them: related entries agree only roughly.
  // OUT_VAP.F times MWV is 40 * 84 = 3360, for example, while FMV_OUT is 3400. Pointers let one
  // loop write straight into the model's own quantities.
  const std::vector<std::pair<ZQ_VarParam*, double>> scalars = {
      {&d.T, 95.0},          {&d.P, 1.0},           {&d.VF, 0.4},         {&d.LF, 0.6},
      {&d.HV, 0.05},         {&d.HL, 0.01},         {&d.RHOV, 0.033},     {&d.RHOL, 9.0},
      {&d.MW, 86.0},         {&d.MWV, 84.0},        {&d.MWL, 88.0},       {&d.Q, -0.3},
      {&d.QR, -0.3},         {&d.QHT, -0.4},        {&d.QL, -0.5},        {&d.P_DIFF, 0.2},
      {&d.P_DIFFV, 0.21},    {&d.P_DIFFVP, 0.19},   {&d.RHOVIN, 0.04},    {&d.C0, 1e-6},
      {&d.TMED, 30.0},       {&d.UA, 2.0},          {&d.TMED_IN, 25.0},   {&d.TMED_OUT, 35.0},
      {&d.LMTD, 50.0},       {&d.HEATCP, 4.2},      {&d.FL_MED, 1000.0},  {&d.LAMBDA_HEAT, 2000.0},
      {&d.A_EXCH, 10.0},     {&d.HTC_PROC, 500.0},  {&d.HTC_MED, 800.0},  {&d.UA_REF, 2.2},
      {&d.HTC_PROC_REF, 450.0}, {&d.HTC_MED_REF, 700.0}, {&d.F_REF, 80.0}, {&d.F_PROC_REF, 90.0},
      {&d.FM_REF, 9000.0},   {&d.FM_PROC_REF, 8000.0}, {&d.FM_MED_REF, 900.0}, {&d.UEXP, 0.8},
      {&d.UEXP_PROC, 0.7},   {&d.UEXP_MED, 0.6},    {&d.FMV_OUT, 3400.0}, {&d.FML_OUT, 5300.0},
      {&d.FV_HYT, 102.0},    {&d.IN_VAP.F, 100.0},  {&d.IN_VAP.T, 100.0}, {&d.IN_VAP.P, 1.2},
      {&d.IN_VAP.H, 0.04},   {&d.OUT_VAP.F, 40.0},  {&d.OUT_VAP.H, 0.05}, {&d.OUT_VAP.V, 30.0},
      {&d.OUT_VAP.FRAC, 0.9}, {&d.OUT_VAP.P, 1.0},  {&d.OUT_VAP.T, 95.0}, {&d.OUT_LIQ.F, 60.0},
      {&d.OUT_LIQ.H, 0.01},  {&d.OUT_LIQ.V, 0.11},  {&d.OUT_LIQ.FRAC, 0.8}, {&d.OUT_LIQ.P, 1.0},
      {&d.OUT_LIQ.T, 95.0},  {&d.OUT_HS.Q, 0.3}};
  for (auto [q, v] : scalars) Set(*q, v);
  // The first component takes 0.4 and the second, through the flip at the end of the loop, 0.6.
  // The offsets below keep each value between 0 and 1 but not each sum at 1: Y is 0.6 and 0.8,
  // which makes 1.4. A third component would get 0.4 again.
  double x = 0.4;
  for (const char* c : vandor::dsl::each(d.ComponentList)) {
    Set(d.X(c), x);
    Set(d.Y(c), x + 0.2);
    Set(d.Z(c), x + 0.1);
    Set(d.Y_HYT(c), x + 0.15);
    Set(d.IN_VAP.Z(c), x + 0.1);
    Set(d.OUT_VAP.Z(c), x + 0.21);
    Set(d.OUT_LIQ.Z(c), x - 0.01);
    // Covers the members of ONS alone, whereas the FON loop below reaches each connection, whether
    // or not it is in that set.
    for (const char* f : vandor::dsl::each(d.ONS)) {
      Set(d.X_ON(c, f), x - 0.05);
      Set(d.Y_ON(c, f), x + 0.25);
    }
    for (const char* f : vandor::dsl::each(d.FON.ConnectionNames())) Set(d.FON.CONNECTION(f).Z(c), x + 0.05);
    x = 1.0 - x;
  }
  // Each connection gets its own flow and enthalpy: the first 10 and 0.03, the second 15 and
  // 0.035. H is worked out before flow is raised.
  double flow = 10.0;
  for (const char* f : vandor::dsl::each(d.FON.ConnectionNames())) {
    Set(d.FON.CONNECTION(f).F, flow);
    Set(d.FON.CONNECTION(f).H, 0.02 + flow * 1e-3);
    flow += 5.0;
  }
  for (const char* f : vandor::dsl::each(d.ONS)) {
    const std::vector<std::pair<ZQ_VarParam*, double>> feed = {
        {&d.FL_ON(f), 6.0},   {&d.FV_ON(f), 4.0},    {&d.LFON(f), 0.6},   {&d.VFON(f), 0.4},
        {&d.H_ONC(f), 0.03},  {&d.T_ONC(f), 90.0},   {&d.P_ONC(f), 1.05}, {&d.P_RATON(f), 1.02},
        {&d.HL_ON(f), 0.01},  {&d.HV_ON(f), 0.045}};
    for (auto [q, v] : feed) Set(*q, v);
  }
  // Steps the heat streams apart as well: 0.1, then 0.25.
  double heat = 0.1;
  for (const char* h : vandor::dsl::each(d.IN_HS.ConnectionNames())) {
    Set(d.IN_HS.CONNECTION(h).Q, heat);
    heat += 0.15;
  }
  // The set may be empty, depending on the configuration, so member 1 is touched only when there
  // is one.
  if (vandor::SizeOfSet(d.ZQ_PFLASH2_SET1.v()) > 0) {
    FlashPoint(d.PFLASH2(1), 0.4);
    Set(d.PFLASH2(1).RHOL, 9.2);
    Set(d.PFLASH2(1).MWL, 87.0);
    for (const char* c : vandor::dsl::each(d.ComponentList))
      Set(d.PFLASH2(1).YIN(c), std::string(c) == "BENZENE" ? 0.62 : 0.38);
    Set(d.PFLASH2(1).EFF, 0.7);
  }
  // The same guard for the feeds' flashes. Their 0.35 differs from the 0.4 given to VFON, so the
  // two stay distinct.
  if (vandor::SizeOfSet(d.ZQ_PFLASH2ON_SET1.v()) > 0)
    for (const char* f : vandor::dsl::each(d.ONS)) FlashPoint(d.PFLASH2ON(1, f), 0.35);
}

// The conformance case of one configuration: the condenser on
// benzene-toluene with its options and open connection ends, at the point,
// then `values` set by path.
inline conformance::Config Case(const Options& options, const Stubs& stubs = {},
                                const Values& values = {}) {
  conformance::Config c;
  c.type = "CONDENSERZOR";
  c.components = kBT;
  c.options = options;
  c.stubs = stubs;
  // The lambda runs after Case() has returned, so it holds its own copy of values.
  c.prepare = [values](zek::Flowsheet& fs, ZQ_ModelType& model, bool built) {
    if (!built) return;
    // The cast is unchecked and relies on c.type above naming this class. Point() comes first so
    // that the caller's values override it.
    Point(static_cast<ZQ_CONDENSERZOR&>(model));
    for (const auto& [path, value] : values) {
      auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("M." + path));
      // A path that is missing or is not a ZQ_VarParam fails the test and leaves the lambda, so
      // later values are not set.
      ASSERT_NE(q, nullptr) << path;
      q->SetValue(value);
    }
  };
  return c;
}

inline const Stubs kTwoFeeds = {{"FON", "f1"}, {"FON", "f2"}};
// The names must match the ends opened in kTwoFeeds. With only f1 in ONS, Point() gives f1 the
// per-feed quantities and f2 just its connection's Z, F and H.
inline const Options kFeedSets = {{"ONS", ZQ_StrSetValue("f1\"")}, {"ONSVAP", ZQ_StrSetValue("f2\"")}};

}  // namespace condenserzor_test
