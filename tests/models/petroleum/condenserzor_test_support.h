// What the petroleum-column condenser's tests share: a benzene-toluene
// point of every quantity its equations read, away from the kinks (the
// fractions inside their clips, the temperature inside the duty window,
// flows positive), and the conformance case of one configuration.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "models/petroleum/condenserzor/condenserzor.h"
#include "tests/conformance/conformance.h"
#include "tests/platform/property_test_support.h"

namespace condenserzor_test {

using Options = std::vector<std::pair<std::string, KRValue>>;
using Stubs = std::vector<std::pair<std::string, std::string>>;
using Values = std::vector<std::pair<std::string, double>>;

// Each name in a component list ends with a double quote, the last one too, so this string holds
// two names, BENZENE and TOLUENE.
inline const char* const kBT = "BENZENE\"TOLUENE\"";
// The free-water states below address components by the names WATER and BENZENE, so a
// configuration with a free-water flash has to pass this list to Case: under the default kBT a
// path such as Z("WATER") has no component to stand for.
inline const char* const kWB = "WATER\"BENZENE\"";
using Composition = ZQ_CONDENSERZOR::Composition;

inline void Set(ZQ_VarParam& x, double v) { x.SetValue(v); }

// A vapour-liquid flash (the holder's or a feed's) at the point.
template <class Flash>
void FlashPoint(Flash& f, double vfw) {
  Set(f.VFW, vfw);
  // Whatever is not BENZENE counts as heavy. With two components Z is 0.52 and 0.48, which still
  // sums to 1, and K lies on either side of 1 (1.5 and 0.7). Beside water, benzene stays the light
  // one.
  for (const char* c : vandor::dsl::each(f.ComponentList)) {
    const bool light = std::string(c) == "BENZENE";
    Set(f.Z(c), 0.5 + (light ? 0.02 : -0.02));
    Set(f.K(c), light ? 1.5 : 0.7);
  }
}

// Every quantity of the condenser, its ports, feeds and sub-models.
inline void Point(ZQ_CONDENSERZOR& d) {
  // A point to evaluate equations at, not a solved state. Related quantities get close but
  // different values (P_DIFF 0.2, P_DIFFV 0.21, P_DIFFVP 0.19), so that reading one in place of
  // another changes the result.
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
  // x alternates between 0.4 and 0.6 from one component to the next. The offsets below keep every
  // fraction between 0.35 (X_ON) and 0.85 (Y_ON), clear of 0 and 1. For two components X sums to
  // 1, but Y is 0.6 and 0.8 and does not.
  double x = 0.4;
  for (const char* c : vandor::dsl::each(d.ComponentList)) {
    Set(d.X(c), x);
    Set(d.Y(c), x + 0.2);
    Set(d.Z(c), x + 0.1);
    Set(d.Y_HYT(c), x + 0.15);
    Set(d.IN_VAP.Z(c), x + 0.1);
    Set(d.OUT_VAP.Z(c), x + 0.21);
    Set(d.OUT_LIQ.Z(c), x - 0.01);
    for (const char* f : vandor::dsl::each(d.ONS)) {
      Set(d.X_ON(c, f), x - 0.05);
      Set(d.Y_ON(c, f), x + 0.25);
    }
    for (const char* f : vandor::dsl::each(d.FON.ConnectionNames())) Set(d.FON.CONNECTION(f).Z(c), x + 0.05);
    x = 1.0 - x;
  }
  // Each feed gets its own flow and enthalpy: the first 10 and 0.02 + 10 * 1e-3 = 0.03, the second
  // 15 and 0.035. Equal feeds would hide a sum that took one of them twice.
  double flow = 10.0;
  for (const char* f : vandor::dsl::each(d.FON.ConnectionNames())) {
    Set(d.FON.CONNECTION(f).F, flow);
    Set(d.FON.CONNECTION(f).H, 0.02 + flow * 1e-3);
    flow += 5.0;
  }
  // The numbers of one feed agree among themselves: 6 liquid and 4 vapour make 10, the first
  // connection's flow, and give the shares 0.6 and 0.4. Every feed named in ONS gets the same
  // ones, and an empty ONS sets nothing.
  for (const char* f : vandor::dsl::each(d.ONS)) {
    const std::vector<std::pair<ZQ_VarParam*, double>> feed = {
        {&d.FL_ON(f), 6.0},   {&d.FV_ON(f), 4.0},    {&d.LFON(f), 0.6},   {&d.VFON(f), 0.4},
        {&d.H_ONC(f), 0.03},  {&d.T_ONC(f), 90.0},   {&d.P_ONC(f), 1.05}, {&d.P_RATON(f), 1.02},
        {&d.HL_ON(f), 0.01},  {&d.HV_ON(f), 0.045}};
    for (auto [q, v] : feed) Set(*q, v);
  }
  double heat = 0.1;
  for (const char* h : vandor::dsl::each(d.IN_HS.ConnectionNames())) {
    Set(d.IN_HS.CONNECTION(h).Q, heat);
    heat += 0.15;
  }
  // The set is empty where the options give no such flash, so its size is checked before element 1
  // is touched.
  if (vandor::SizeOfSet(d.ZQ_PFLASH2_SET1.v()) > 0) {
    FlashPoint(d.PFLASH2(1), 0.4);
    Set(d.PFLASH2(1).RHOL, 9.2);
    Set(d.PFLASH2(1).MWL, 87.0);
    for (const char* c : vandor::dsl::each(d.ComponentList))
      Set(d.PFLASH2(1).YIN(c), std::string(c) == "BENZENE" ? 0.62 : 0.38);
    Set(d.PFLASH2(1).EFF, 0.7);
  }
  if (vandor::SizeOfSet(d.ZQ_PFLASH2ON_SET1.v()) > 0)
    for (const char* f : vandor::dsl::each(d.ONS)) FlashPoint(d.PFLASH2ON(1, f), 0.35);
}

// `values` set by path below `prefix`.
inline void SetUnder(zek::Flowsheet& fs, const std::string& prefix, const Values& values) {
  for (const auto& [path, value] : values) {
    // The cast gives null for an object of another type as well as for a null result of Find, so
    // either one fails with the full path in the message.
    auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find(prefix + path));
    // A failed ASSERT returns from this function only: the remaining values of this list stay
    // unset, while the caller goes on to its next step.
    ASSERT_NE(q, nullptr) << prefix + path;
    q->SetValue(value);
  }
}

// A water-benzene free-water flash away from its clips' corners.
inline Values FreeWaterFlashState() {
  using namespace property_test;
  Values v = {{"T", 60.0}, {"P", 1.0}, {Of("Z", "WATER"), 0.5}, {Of("Z", "BENZENE"), 0.5}};
  for (const Values& part : {FreeWaterLiquids(), FreeWaterVapour(), FreeWaterVapourRatios(),
                             FreeWaterActivities(), FreeWaterFractions(0.3, 0.3, 0.3, 0.3)})
    Append(v, part);
  return v;
}

// The quantities of the equilibrium, subcooled and free-water options and
// their sub-models, where the options give them.
inline void OtherOptionsPoint(ZQ_CONDENSERZOR& d, zek::Flowsheet& fs) {
  using namespace property_test;
  // These are members of the condenser itself, so they are set under every option; only the
  // sub-models further down need a check. Some fit what Point has set: LF1 + LF2 = 0.6 is its LF,
  // and TL_SUB lies DELTA_T_SUB = 5 below its T of 95.
  const std::vector<std::pair<ZQ_VarParam*, double>> scalars = {
      {&d.T_EQ, 94.0},      {&d.TV_OUT, 97.0},    {&d.TL_SUB, 90.0},    {&d.DELTA_T_SUB, 5.0},
      {&d.VF_EQ, 0.35},     {&d.LF_EQ, 0.65},     {&d.LF1, 0.35},       {&d.LF2, 0.25},
      {&d.LF1_EQ, 0.4},     {&d.LF2_EQ, 0.2},     {&d.LF1_SUB, 0.55},   {&d.LF2_SUB, 0.45},
      {&d.BETA, 0.58},      {&d.BETA_SUB, 0.52},  {&d.HV_EQ, 0.051},    {&d.HL_EQ, 0.011},
      {&d.HL1, 0.02},       {&d.HL2, -0.2},       {&d.HL1_EQ, 0.021},   {&d.HL2_EQ, -0.21},
      {&d.HL_SUB, 0.008},   {&d.HL1_SUB, 0.018},  {&d.HL2_SUB, -0.22},  {&d.MWV_EQ, 83.0},
      {&d.MWL_EQ, 87.5},    {&d.MWL1, 78.0},      {&d.MWL2, 18.5},      {&d.MWL1_EQ, 77.5},
      {&d.MWL2_EQ, 18.4},   {&d.MWL_SUB, 88.5},   {&d.MWL1_SUB, 78.2},  {&d.MWL2_SUB, 18.3},
      {&d.RHOV_EQ, 0.034},  {&d.RHOL_EQ, 9.1},    {&d.RHOL1, 11.0},     {&d.RHOL2, 54.0},
      {&d.RHOL1_EQ, 11.1},  {&d.RHOL2_EQ, 53.5},  {&d.RHOL_SUB, 9.3},   {&d.RHOL1_SUB, 11.2},
      {&d.RHOL2_SUB, 54.5}, {&d.FV_IN, 104.0},    {&d.FL_IN, 21.0},     {&d.FV_OUT_EQ, 30.0},
      {&d.EFF_THERMAL_VAP, 0.75}};
  for (auto [q, v] : scalars) Set(*q, v);
  double x = 0.4;
  for (const char* c : vandor::dsl::each(d.ComponentList)) {
    for (Composition* a : {&d.X_EQ, &d.X1, &d.X1_EQ, &d.X1_SUB}) Set((*a)(c), x - 0.02);
    // The second liquid takes the complement, so a component lean in one liquid is rich in the
    // other: at x = 0.4, X1 gets 0.38 and X2 gets 0.63.
    for (Composition* a : {&d.X2, &d.X2_EQ, &d.X2_SUB}) Set((*a)(c), 1.0 - x + 0.03);
    Set(d.Y_EQ(c), x + 0.18);
    Set(d.Z_EQ(c), x + 0.08);
    Set(d.X_SUB(c), x - 0.03);
    x = 1.0 - x;
  }
  for (const char* f : vandor::dsl::each(d.ONS)) {
    Set(d.BETAON(f), 0.55);
    // Replaces the 0.35 and 0.55 that Point gave X_ON, which holds only while Point runs first.
    for (const char* c : vandor::dsl::each(d.ComponentList)) Set(d.X_ON(c, f), 0.45);
  }
  const bool water = vandor::SizeOfSet(d.ZQ_PFLASH2W_SET1.v()) + vandor::SizeOfSet(d.ZQ_PFLASH2WEQ_SET1.v()) > 0;
  if (water) {
    // The holder's liquids and vapour, which the free-water flash holds.
    SetUnder(fs, "M.", FreeWaterLiquids());
    SetUnder(fs, "M.", FreeWaterVapour());
  }
  if (vandor::SizeOfSet(d.ZQ_PFLASH2EQ_SET1.v()) > 0) {
    SetUnder(fs, "M.PFLASH2EQ(1).", TwoPhaseState(0.4, 0.4));
    SetUnder(fs, "M.PFLASH2EQ(1).", MurphreeInputs());
  }
  if (vandor::SizeOfSet(d.ZQ_PFLASH2W_SET1.v()) > 0) {
    SetUnder(fs, "M.PFLASH2W(1).", {{"VFW", 0.3}, {"LFW", 0.3}, {"RHOL1", 11.5}, {"RHOL2", 53.0},
                                    {"MWL1", 77.0}, {"MWL2", 18.2}, {Of("Z", "WATER"), 0.42},
                                    {Of("Z", "BENZENE"), 0.59}, {"EFF", 0.7},
                                    {Of("YIN", "WATER"), 0.2}, {Of("YIN", "BENZENE"), 0.8}});
    SetUnder(fs, "M.PFLASH2W(1).", FreeWaterVapourRatios());
    SetUnder(fs, "M.PFLASH2W(1).", FreeWaterActivities());
  }
  if (vandor::SizeOfSet(d.ZQ_PFLASH2WEQ_SET1.v()) > 0) {
    SetUnder(fs, "M.PFLASH2WEQ(1).", FreeWaterFlashState());
    SetUnder(fs, "M.PFLASH2WEQ(1).", WaterBenzeneMurphreeInputs());
  }
  // The index holds the feed's name in quotes, so feed f1 gives the path M.PFLASH2WON(1,"f1").
  if (vandor::SizeOfSet(d.ZQ_PFLASH2WON_SET1.v()) > 0)
    for (const char* f : vandor::dsl::each(d.ONS))
      SetUnder(fs, "M.PFLASH2WON(1,\"" + std::string(f) + "\").", FreeWaterFlashState());
  if (vandor::SizeOfSet(d.ZQ_PVAPOUT_SET1.v()) > 0) SetUnder(fs, "M.PVAPOUT(1).", {{"T", 120.0}, {"P", 1.0}});
  if (vandor::SizeOfSet(d.ZQ_PLIQSUB_SET1.v()) > 0) SetUnder(fs, "M.PLIQSUB(1).", {{"T", 60.0}, {"P", 2.0}});
  if (vandor::SizeOfSet(d.ZQ_PLWSUB_SET1.v()) > 0) {
    SetUnder(fs, "M.PLWSUB(1).", {{"T", 25.0}, {"P", 1.0}, {"LFW", 0.4}, {"LF2", 0.4}, {"LF1", 0.6}});
    SetUnder(fs, "M.PLWSUB(1).", FreeWaterLiquids());
    SetUnder(fs, "M.PLWSUB(1).", FreeWaterActivities());
  }
}

// The conformance case of one configuration: the condenser on
// benzene-toluene with its options and open connection ends, at the point,
// then `values` set by path.
inline conformance::Config Case(const Options& options, const Stubs& stubs = {},
                                const Values& values = {}, const char* components = kBT) {
  conformance::Config c;
  c.type = "CONDENSERZOR";
  c.components = components;
  c.options = options;
  c.stubs = stubs;
  // `values` is captured by copy because the function outlives this call; a reference would dangle
  // by the time it runs.
  c.prepare = [values](zek::Flowsheet& fs, ZQ_ModelType& model, bool built) {
    // The points read the sub-models' sets and look up paths inside them, so nothing is set until
    // the model is built.
    if (!built) return;
    // The cast is unchecked and relies on the type named above.
    auto& d = static_cast<ZQ_CONDENSERZOR&>(model);
    Point(d);
    OtherOptionsPoint(d, fs);
    // Last, so that a case can override either point: {"T", 40.0} replaces the 95 set by Point.
    // Paths are given without the leading "M.".
    SetUnder(fs, "M.", values);
  };
  return c;
}

// Goes with kFeedSets, which names the same two connections. The port repeats, once for each
// connection it opens.
inline const Stubs kTwoFeeds = {{"FON", "f1"}, {"FON", "f2"}};
// Only f1 is in ONS, so the loops over ONS above set the quantities of f1 alone, while f2 gets its
// flow, enthalpy and composition from the loops over the connections.
inline const Options kFeedSets = {{"ONS", ZQ_StrSetValue("f1\"")}, {"ONSVAP", ZQ_StrSetValue("f2\"")}};

}  // namespace condenserzor_test
