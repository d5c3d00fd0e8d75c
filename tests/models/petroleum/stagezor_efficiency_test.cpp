// The petroleum-column stage with free water (the two liquids, their
// levels, the water draw) and with a thermal efficiency (the equilibrium
// flash's state, the bypass flows, the outlet states): the conformance
// check in each configuration that changes the equations, and the values
// these statements fix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "models/petroleum/stagezor/stagezor.h"
#include "procedures/properties.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/models/petroleum/stagezor_test_support.h"
#include "tests/platform/property_test_support.h"

namespace {

using property_test::Append;
using property_test::Of;
using stagezor_test::Options;
using stagezor_test::Stubs;
using stagezor_test::Values;

const char* const kWHT = "WATER\"N-HEPTANE\"TOLUENE\"";

// The stage's point without the values of its plain flash, which exists
// only with one liquid and no thermal efficiency.
Values WithoutPlainFlash(const Values& from) {
  Values v;
  for (const auto& [path, value] : from)
    if (path.rfind("PFLASH2(1).", 0) != 0) v.emplace_back(path, value);
  return v;
}

// Water, n-heptane and toluene on the stage: the benzene-toluene point
// with n-heptane for benzene and a little water in each composition, and
// the two liquids: liquid 1 the hydrocarbons, liquid 2 nearly pure water.
Values FreeWaterStagePoint() {
  Values v = WithoutPlainFlash(model_sheet::Under("", stagezor_test::Point(), "BENZENE", "N-HEPTANE"));
  for (const char* member : {"X", "Y", "IN_LIQ.Z", "IN_VAP.Z", "OUT_VAP.Z", "OUT_LIQ.Z"})
    v.emplace_back(Of(member, "WATER"), 0.05);
  v.emplace_back(Of("MC", "WATER"), 2.0);
  const char* names[] = {"WATER", "N-HEPTANE", "TOLUENE"};
  const double x1[] = {0.01, 0.45, 0.54}, x2[] = {0.98, 0.01, 0.01};
  for (int k = 0; k < 3; ++k) Append(v, {{Of("X1", names[k]), x1[k]}, {Of("X2", names[k]), x2[k]}});
  Append(v, {{"LF1", 0.45},   {"LF2", 0.15},   {"BETA", 0.75},  {"HL1", 0.012}, {"HL2", 0.004},
             {"RHOL1", 7.0},  {"RHOL2", 53.0}, {"RHOML1", 690.0}, {"RHOML2", 960.0}, {"MWL1", 98.0},
             {"MWL2", 18.2},  {"ML1", 13.5},   {"ML2", 4.5},    {"VL1", 1.9},   {"VL2", 0.1},
             {"LEVELL1", 0.25}, {"LEVELL2", 0.05}});
  return v;
}

// A draw's port at a point of its own over `names`.
Values PortPoint(const std::string& port, const std::vector<const char*>& names) {
  Values v = {{port + "P", 1.0}, {port + "T", 95.0}, {port + "H", 0.01},
              {port + "V", 0.1}, {port + "FRAC", 0.9}, {port + "F", 5.0}};
  for (const char* c : names) v.emplace_back(Of(port + "Z", c), 1.0 / static_cast<double>(names.size()));
  return v;
}

conformance::Config FreeWaterStage(int stage, bool waterDraw) {
  conformance::Config c;
  c.type = "STAGEZOR";
  c.components = kWHT;
  c.options = {{"STAGENUMBER", KRValue(stage)}, {"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}};
  c.stubs = {{"LIQDRAW", "d1"}};
  c.values = FreeWaterStagePoint();
  const std::vector<const char*> names = {"WATER", "N-HEPTANE", "TOLUENE"};
  Append(c.values, PortPoint("LIQDRAW.CONNECTION(\"d1\").", names));
  Append(c.values, {{"FL_OVER(\"d1\")", 0.2}});
  if (waterDraw) {
    c.stubs.push_back({"OUT_WD", ""});
    Append(c.values, PortPoint("OUT_WD.", names));
    Append(c.values, {{"WD_OVER", 0.1}});
  }
  return c;
}

// The equilibrium state beside the stage's own under a thermal
// efficiency (benzene-toluene), with the bypass flows and the outlet
// states.
Values EquilibriumPoint() {
  Values v = {{"T_EQ", 95.5},     {"TV_OUT", 96.0},    {"TL_OUT", 94.5},   {"HV_EQ", 0.051},
              {"HL_EQ", 0.011},   {"LF_EQ", 0.55},     {"VF_EQ", 0.45},    {"MWV_EQ", 84.5},
              {"RHOV_EQ", 0.034}, {"RHOML_EQ", 785.0}, {"RHOL_EQ", 9.1},   {"MWL_EQ", 87.5},
              {"FV_OUT_EQ", 50.0}, {"FL_OUT_EQ", 70.0}, {"FV_BYPASS", 10.0}, {"FL_BYPASS", 8.0},
              {"EFF_THERMAL_VAP", 0.8}, {"EFF_THERMAL_LIQ", 0.7}};
  const char* names[] = {"BENZENE", "TOLUENE"};
  const double y[] = {0.62, 0.38}, x[] = {0.42, 0.58};
  for (int k = 0; k < 2; ++k) Append(v, {{Of("Y_EQ", names[k]), y[k]}, {Of("X_EQ", names[k]), x[k]}});
  return v;
}

// D-2 and D-3: a thermal efficiency `type` with the feeds f1 (split), f2
// (vapour) and, for "Liquid", f3 (a feed taken whole as liquid), a liquid
// and a vapour draw; `above` adds the stream from above a1.
conformance::Config Efficiency(const char* type, bool above) {
  using namespace stagezor_test;
  Values v = EquilibriumPoint();
  const bool liquid = std::string(type) == "Liquid";
  Stubs stubs = {{"FON", "f1"}, {"FON", "f2"}, {"LIQDRAW", "d1"}, {"VAPDRAW", "v1"}};
  if (liquid) stubs.push_back({"FON", "f3"});
  for (int k = 0; k < (liquid ? 3 : 2); ++k)
    for (const auto& [path, value] : StreamPoint(false, "f" + std::to_string(k + 1), "BENZENE", "TOLUENE", k))
      if (k == 0 || path.rfind("FON.", 0) == 0) v.emplace_back(path, value);
  Append(v, TwoPhaseFlash(false, "f1"));
  for (const char* port : {"LIQDRAW.CONNECTION(\"d1\").", "VAPDRAW.CONNECTION(\"v1\")."})
    Append(v, PortPoint(port, {"BENZENE", "TOLUENE"}));
  Append(v, {{"FL_OVER(\"d1\")", 0.2}, {"FV_OVER(\"v1\")", 0.3}});
  if (above) {
    stubs.push_back({"FAB", "a1"});
    Append(v, StreamPoint(true, "a1", "BENZENE", "TOLUENE", 0));
    Append(v, TwoPhaseFlash(true, "a1"));
  }
  conformance::Config c = Stage({{"STAGENUMBER", KRValue(2)},
                                 {"THERMALEFFTYPE", KRValue(type)},
                                 {"ONS", ZQ_StrSetValue("f1\"")},
                                 {"ONSVAP", ZQ_StrSetValue("f2\"")}},
                                stubs, v);
  c.values = WithoutPlainFlash(c.values);
  return c;
}

}  // namespace

VR_CONFORMANCE(STAGEZOR_D1_free_water, {FreeWaterStage(2, false)});
VR_CONFORMANCE(STAGEZOR_D1_free_water_drawn, {FreeWaterStage(2, true)});
VR_CONFORMANCE(STAGEZOR_D1_free_water_drawn_last_stage, {FreeWaterStage(3, true)});
VR_CONFORMANCE(STAGEZOR_D2_vapour_efficiency, {Efficiency("Vapor", false)});
VR_CONFORMANCE(STAGEZOR_D2_vapour_efficiency_from_above, {Efficiency("Vapor", true)});
VR_CONFORMANCE(STAGEZOR_D3_liquid_efficiency, {Efficiency("Liquid", false)});
VR_CONFORMANCE(STAGEZOR_D5_both_efficiencies, {Efficiency("Vapor-Liquid", false)});

namespace {
// Murphree efficiency on packing without flooding: the flash in use takes
// its entering vapour from the hydraulic vapour, whose state is modelled.
conformance::Config Murphree(conformance::Config c) {
  c.options.push_back({"EFFTYPE", KRValue("Murphree")});
  c.options.push_back({"NHYPASS", KRValue(7)});
  Append(c.values, {{"FV_HYT", 60.0}, {"TV_HYT", 96.0}, {"PV_HYT", 1.0}, {"HV_HYT", 0.055}, {"RHOVHYT", 0.04},
                    {"MWVHYT", 84.0}, {"FL_HYT", 79.5}, {"PVAPHYT(1).T", 96.0}, {"PVAPHYT(1).P", 1.0}});
  return c;
}
}  // namespace

VR_CONFORMANCE(STAGEZOR_E5_murphree_free_water, {Murphree(FreeWaterStage(2, false))});
VR_CONFORMANCE(STAGEZOR_E5_murphree_vapour_efficiency, {Murphree(Efficiency("Vapor", false))});

namespace {
using Names = std::vector<std::string>;
struct B : model_sheet::Built<ZQ_STAGEZOR> {
  explicit B(const conformance::Config& c) : model_sheet::Built<ZQ_STAGEZOR>(c, "STAGEZOR") { names(); }
};
}  // namespace

// What each configuration sends, in order, with its counts (water,
// n-heptane and toluene for free water; benzene-toluene otherwise).
TEST(StagezorEfficiency, StatementsPerConfiguration) {
  struct Row {
    const char* config;
    std::string statements;
    int equations, nonZeros;
  };
  // The free-water stage's liquids (blocks 24 and 25), then the balances
  // up to the inlet's reverse state (blocks 26 to 46).
  const std::string liquids = "30 31 32 33 34 35 50 51 51 51 52 53 54 55 56 57 58 59 60 61 62 63 64 65 ";
  const std::string balances3 = "66 67 67 67 68 77 78 112 113 114 114 114 115 116 117 117 117 118 119 120 140 ";
  const std::string tray = "157 159 164 165 166 167 168 199 200 201 202 204 246 247 248[1] 255 256[1] 257 281[1] 298 ";
  const std::string liquid1 = "141 142 142 142 143 144 156 156 156 ";
  const std::string waterDraw = "311[1] 311[2] 312 312 312 313 314 315 316 382 383";
  // Thermal efficiency on benzene-toluene: the equilibrium flash (blocks
  // 1 to 10 and 24), the holdups; the draws, the feeds f1 and f2.
  const std::string equilibrium = "1 2 3 3 4 4 5 6 7 8 9 10 36 37 38 45 46 47 48 49 66 67 67 68 ";
  const std::string hydraulics = "156 156 157 159 164 165 166 167 168 198 202 204 246 247 248[1] 255 256[1] 257 278 281[1] 298 299 300[1] 300[2] ";
  const std::string feeds = "357 358 359 360 361 362 363 363 364 365 364 365 366 367 368 369 370 382 383";
  const std::string vapourOutlet = "131 131 132 133 134 135 136 137 139 145 146 146 147 148 149 151 ";
  const std::string vapourDraw = "308 308 309 310 317[1] 317[2] ";
  const std::string vapourSide = "73 74 79 80 81 81 82 83 84 85 86 87 87 ";
  const std::vector<Row> rows = {
      {"STAGEZOR_D1_free_water",
       liquids + balances3 + "145 146 146 146 147 148 156 156 156 " + tray + "299 301[1] 301[2] 302 308 308 308 309 310 382 383",
       85, 284},
      {"STAGEZOR_D1_free_water_drawn",
       liquids + balances3 + liquid1 + tray + "299 301[1] 301[2] 302 305 305 305 306 307 " + waterDraw, 94, 308},
      {"STAGEZOR_D1_free_water_drawn_last_stage",
       liquids + balances3 + liquid1 + "157 164 165 166 167 168 249 251[1] 252[1] 253 281[1] 298 " +
           "299 301[1] 301[2] 302 305 305 305 306 307 " + waterDraw,
       86, 271},
      {"STAGEZOR_D2_vapour_efficiency",
       equilibrium + vapourSide + "110 113 114 114 115 116 117 117 118 119 120 " + vapourOutlet + hydraulics +
           "304 " + vapourDraw + "320 321 321 322 323 324 " + feeds,
       120, 364},
      {"STAGEZOR_D2_vapour_efficiency_from_above",
       equilibrium + vapourSide + "94 95 96 96 97 98 99 100 107 107 108 109 117 117 118 119 120 " + vapourOutlet +
           hydraulics + "304 " + vapourDraw + "320 321 321 322 323 324 " +
           "332 333 334 335 336 337 338 338 339 340 339 340 341 342 343 344 345 " + feeds,
       143, 436},
      {"STAGEZOR_D3_liquid_efficiency",
       equilibrium + "75 76 88 89 89 90 91 92 93 111 113 114 114 115 116 117 117 118 119 120 " +
           "121 122 123 123 124 125 126 127 128 129 130 130 138 145 146 146 147 148 150 151 " + hydraulics + "303 " +
           vapourDraw + "319 321 321 322 323 324 " + feeds,
       120, 372},
      {"STAGEZOR_D5_both_efficiencies",
       equilibrium + "112 113 114 114 115 116 117 117 118 119 120 140 145 146 146 147 148 150 151 " + hydraulics +
           vapourDraw + "321 321 322 323 324 " + feeds,
       97, 284},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.config);
    B b(model_sheet::Case(r.config));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    EXPECT_EQ(b.numbers(), model_sheet::Split(r.statements));
    EXPECT_EQ(b.prepared.equations, r.equations);
    EXPECT_EQ(b.prepared.nonZeros, r.nonZeros);
  }
  // The efficiency's text in another letter case sends the same.
  conformance::Config lower = model_sheet::Case("STAGEZOR_D2_vapour_efficiency");
  for (auto& [name, value] : lower.options)
    if (name == "THERMALEFFTYPE") value = KRValue("VAPOR");
  EXPECT_EQ(B(lower).numbers(), B(model_sheet::Case("STAGEZOR_D2_vapour_efficiency")).numbers());
}

// Murphree efficiency: the entering vapour of the flash in use (by
// VALIDPHASES and THERMALEFFTYPE) is the hydraulic vapour, one statement
// per component of the flash's list, and no other flash is tied.
TEST(StagezorEfficiency, MurphreeTiesTheFlashInUse) {
  struct Row {
    const char* config;
    std::string statement, flash;
    std::vector<std::string> components;
  };
  const std::vector<std::string> wht = {"WATER", "N-HEPTANE", "TOLUENE"}, bt = {"BENZENE", "TOLUENE"};
  for (const Row& r : {Row{"STAGEZOR_E5_murphree_free_water", "ZQ_Eqn25", "PFLASH2W(1)", wht},
                       Row{"STAGEZOR_E5_murphree_vapour_efficiency", "ZQ_Eqn24", "PFLASH2EQ(1)", bt}}) {
    SCOPED_TRACE(r.config);
    B b(model_sheet::Case(r.config));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    const Names names = b.names();
    for (const char* other : {"ZQ_Eqn23", "ZQ_Eqn24", "ZQ_Eqn25", "ZQ_Eqn26"})
      EXPECT_EQ(std::count(names.begin(), names.end(), other), other == r.statement ? static_cast<long>(r.components.size()) : 0L)
          << other;
    std::vector<double> jac(static_cast<size_t>(b.prepared.nonZeros));
    ASSERT_EQ(b.model->Jacobian(jac.data(), 0, 0), b.prepared.nonZeros);
    size_t k = 0;
    for (const auto& e : b.model->EquationRecord().equations) {
      if (e.name != r.statement) continue;
      ASSERT_EQ(e.nonZeroCount, 2);
      const auto& nz = b.model->EquationRecord().nonZeros;
      const std::string c = "(\"" + r.components[k++] + "\")";
      EXPECT_EQ(nz[static_cast<size_t>(e.firstNonZero)].var->PathName(), "M." + r.flash + ".YIN" + c);
      EXPECT_EQ(nz[static_cast<size_t>(e.firstNonZero + 1)].var->PathName(), "M.Y_HYT" + c);
      EXPECT_EQ(jac[static_cast<size_t>(e.firstNonZero)], 1.0);
      EXPECT_EQ(jac[static_cast<size_t>(e.firstNonZero + 1)], -1.0);
    }
  }
}

// The share of liquid 1 (ZQ_Eqn50) against the hand's BETA - 1 + (LF2 -
// w clip(LF2)) / (1e-10 + LF1 + LF2), clip(LF2) liquid 2 within the
// absent phase's tolerance 1e-15 and w = min(1, max(0, 2 - LF1 / 1e-15))
// liquid 1's absence, and its slopes in LF1 and LF2 (their entries
// summed) against the hand's derivatives: with neither liquid (BETA - 1,
// flat in both), run dry with both liquids some 1e-20 off 0 (BETA 1
// exactly, of either sign of LF2), liquid 2 past the tolerance on a dry
// stage, liquid 1 half absent, and liquid 1 standing beside liquid 2 at
// 1e-20 below 0 or standing itself (the quotient alone).  The mixed
// composition keeps its five non-zeros (BETA twice).
TEST(StagezorEfficiency, ShareOfLiquidOne) {
  struct Row {
    double lf1, lf2, beta;
  };
  constexpr double none = 1e-15;
  const Row rows[] = {{0.0, 0.0, 0.75},        {0.0, -1.8e-20, 1.0}, {3e-20, 4e-20, 1.0},  {1e-20, -3e-15, 1.0},
                      {0.0, 1e-6, 0.99},       {1.5e-15, -5e-16, 1.0}, {0.5, -1.8e-20, 1.0}, {0.45, 0.15, 0.75}};
  for (const Row& r : rows) {
    char at[64];
    std::snprintf(at, sizeof at, "LF1 %g, LF2 %g", r.lf1, r.lf2);
    SCOPED_TRACE(at);
    conformance::Config c = FreeWaterStage(2, false);
    Append(c.values, {{"LF1", r.lf1}, {"LF2", r.lf2}, {"BETA", r.beta}});
    B b(c);
    ASSERT_TRUE(b.result.ok) << b.result.error;
    const double w = std::clamp(2.0 - r.lf1 / none, 0.0, 1.0);
    const bool within = std::fabs(r.lf2) < none, between = r.lf1 > none && r.lf1 < 2.0 * none;
    const double clip = std::clamp(r.lf2, -none, none), read = r.lf2 - w * clip, den = 1e-10 + r.lf1 + r.lf2;
    const double residual = r.beta - 1.0 + read / den;
    EXPECT_NEAR(b.residual("ZQ_Eqn50"), residual, 1e-12 * std::max(1.0, std::fabs(residual)));
    std::map<std::string, double> slope;
    for (const auto& [path, value] : stagezor_test::TermEntries(b, "ZQ_Eqn50")) slope[path] += value;
    EXPECT_EQ(slope.size(), 3u);
    EXPECT_EQ(slope["BETA"], 1.0);
    const double dLf1 = (between ? clip / none : 0.0) / den - read / (den * den);
    const double dLf2 = (within ? 1.0 - w : 1.0) / den - read / (den * den);
    EXPECT_NEAR(slope["LF1"], dLf1, 1e-9 / den);
    EXPECT_NEAR(slope["LF2"], dLf2, 1e-9 / den);
  }
  conformance::Config c = FreeWaterStage(2, false);
  Append(c.values, {{"LF1", 0.0}, {"LF2", 0.0}, {"BETA", 0.75}});
  B b(c);
  ASSERT_TRUE(b.result.ok) << b.result.error;
  EXPECT_EQ(b.entries("ZQ_Eqn51").size(), 5u);
}

// The phase fractions under a vapour efficiency: the vapour's relation
// (149), its entries and residual.
TEST(StagezorEfficiency, PhaseFractionEntries) {
  {
    B b(model_sheet::Case("STAGEZOR_D2_vapour_efficiency"));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    const double vf = b.get("VF"), eff = b.get("EFF_THERMAL_VAP"), vfEq = b.get("VF_EQ");
    const std::vector<std::pair<std::string, double>> want = {{"EFF_THERMAL_VAP", vf},
                                                              {"VF", eff},
                                                              {"VF_EQ", -(1.0 - (1.0 - eff) * vf)},
                                                              {"EFF_THERMAL_VAP", -vfEq * vf},
                                                              {"VF", vfEq * (1.0 - eff)}};
    const auto got = stagezor_test::TermEntries(b, "ZQ_Eqn149");
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
      EXPECT_EQ(got[k].first, want[k].first) << k;
      EXPECT_DOUBLE_EQ(got[k].second, want[k].second) << k;
    }
    EXPECT_DOUBLE_EQ(b.residual("ZQ_Eqn149"), eff * vf - vfEq * (1.0 - (1.0 - eff) * vf));
  }
}

// The liquid outlet's enthalpy under a liquid efficiency: the efficiency's
// entry is the enthalpy of what bypasses the equilibrium, IN_LIQ.H
// IN_LIQ.F without feeds; with the split feed f1 and the liquid feed f3
// their enthalpies added (summed in another order: a tolerance).
TEST(StagezorEfficiency, LiquidBypassEnthalpyEntry) {
  {
    B d3(model_sheet::Case("STAGEZOR_D3_liquid_efficiency"));
    ASSERT_TRUE(d3.result.ok) << d3.result.error;
    const std::string f3 = "FON.CONNECTION(\"f3\").";
    const double s = d3.get("FL_ON(\"f1\")") * d3.get("HL_ON(\"f1\")") + d3.get(f3 + "F") * d3.get(f3 + "H") +
                     d3.get("IN_LIQ.F") * d3.get("IN_LIQ.H");
    int seen = 0;
    for (const auto& [path, value] : stagezor_test::TermEntries(d3, "ZQ_Eqn129"))
      if (path == "EFF_THERMAL_LIQ") {
        ++seen;
        EXPECT_NEAR(value, s, 1e-14 * std::abs(s));
      }
    EXPECT_EQ(seen, 1);
  }
  conformance::Config c = stagezor_test::Stage(
      {{"STAGENUMBER", KRValue(2)}, {"THERMALEFFTYPE", KRValue("Liquid")}}, {}, EquilibriumPoint());
  c.values = WithoutPlainFlash(c.values);
  B b(c);
  ASSERT_TRUE(b.result.ok) << b.result.error;
  const auto got = stagezor_test::TermEntries(b, "ZQ_Eqn129");
  int seen = 0;
  for (const auto& [path, value] : got)
    if (path == "EFF_THERMAL_LIQ") {
      ++seen;
      EXPECT_DOUBLE_EQ(value, b.get("IN_LIQ.H") * b.get("IN_LIQ.F"));
    }
  EXPECT_EQ(seen, 1);
}

// The trees the efficiency statements send: the bypass with the real 1.0,
// the balances and fractions with the integer 1 of (1 - efficiency); the
// liquid bypass over the feeds from above (none: the empty sum) and the
// feeds in neither ONS nor ONSVAP (f3).
TEST(StagezorEfficiency, Trees) {
  B v(model_sheet::Case("STAGEZOR_D2_vapour_efficiency"));
  ASSERT_TRUE(v.result.ok) << v.result.error;
  EXPECT_EQ(v.tree("ZQ_Eqn73"),
            "20 FV_BYPASS 21 20 r1 EFF_THERMAL_VAP 19 19 IN_VAP.F 44 FV_ON(\"f1\") 0 44 FON.CONNECTION(\"f2\").F 0");
  EXPECT_EQ(v.tree("ZQ_Eqn86"),
            "20 21 FV_OUT HV 19 21 FV_OUT_EQ HV_EQ 21 20 i1 EFF_THERMAL_VAP 19 19 44 21 FV_ON(\"f1\") HV_ON(\"f1\") 0 "
            "44 21 FON.CONNECTION(\"f2\").F FON.CONNECTION(\"f2\").H 0 21 IN_VAP.F IN_VAP.H");
  EXPECT_EQ(v.tree("ZQ_Eqn149"), "20 21 EFF_THERMAL_VAP VF 21 VF_EQ 20 r1 21 20 i1 EFF_THERMAL_VAP VF");
  B l(model_sheet::Case("STAGEZOR_D3_liquid_efficiency"));
  ASSERT_TRUE(l.result.ok) << l.result.error;
  EXPECT_EQ(l.tree("ZQ_Eqn75"), "20 FL_BYPASS 21 20 r1 EFF_THERMAL_LIQ 19 19 IN_LIQ.F 44 FL_ON(\"f1\") 0 19 44 0 44 "
                                "FON.CONNECTION(\"f3\").F 0");
}
// The free-water stage's procedure statements on the last stage with the
// water draw: the two vessel levels, one object each under its own
// identifier; the liquid draw's chair on liquid 1 (VL1 before VL2) and
// the water draw's on the free water (VL2 before VL1), each registering
// its output, then the volumes and V (the limits are parameters).
TEST(StagezorEfficiency, FreeWaterProcedureStatements) {
  B b(model_sheet::Case("STAGEZOR_D1_free_water_drawn_last_stage"));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  struct Row {
    const char* name;
    int id, mode;
    Names terms;
  };
  const std::vector<Row> rows = {
      {"ZQ_Eqn251[1]", 338366376, 0, {"VL1", "LEVELL1", "HT", "DIAM"}},
      {"ZQ_Eqn252[1]", 338367232, 0, {"VL2", "LEVELL2", "HT", "DIAM"}},
      {"ZQ_Eqn301[1]", 338411456, 5, {"LIQDRAW.CONNECTION(\"d1\").FRAC", "VL1", "VL2", "V"}},
      {"ZQ_Eqn301[2]", 338411456, 5, {"FL_OVER(\"d1\")", "VL1", "VL2", "V"}},
      {"ZQ_Eqn311[1]", 338416344, 5, {"OUT_WD.FRAC", "VL2", "VL1", "V"}},
      {"ZQ_Eqn311[2]", 338416344, 5, {"WD_OVER", "VL2", "VL1", "V"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto* e = b.equation(r.name);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->procedure);
    EXPECT_EQ(e->eqnId, r.id);
    ASSERT_NE(e->procedureObject, nullptr);
    EXPECT_EQ(e->procedureObject->Mode(), r.mode);
    Names terms;
    for (const auto& [path, value] : stagezor_test::TermEntries(b, r.name)) terms.push_back(path);
    EXPECT_EQ(terms, r.terms);
  }
  EXPECT_NE(b.equation("ZQ_Eqn251[1]")->procedureObject, b.equation("ZQ_Eqn252[1]")->procedureObject);
  auto* water = dynamic_cast<ZQProc_PL12CHAIRX*>(b.equation("ZQ_Eqn311[1]")->procedureObject);
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->GetRealArg(0), 1.0);
}
