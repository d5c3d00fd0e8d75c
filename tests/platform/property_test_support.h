// What the tests of the property sub-models share: a flowsheet with the
// calls a test makes on one model's members (fix, free, read, solve), a
// sub-model alone on its own component list, the conformance points of
// the two- and three-phase flashes in each configuration of phases (with
// the tables that register one case per configuration), and the polymer
// switch check every kind with the polymer group passes.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"

namespace property_test {

using Names = std::vector<std::string>;
using Values = std::vector<std::pair<std::string, double>>;

// The members of a model in registration order, the order holders rely on.
inline Names MemberNames(ZQ_Container& c) {
  Names out;
  for (ZQ_Type* p : c.Properties()) out.push_back(p->Name());
  return out;
}

// The polymer group, last among the members of every kind that has it.
inline const Names kPolymerMembers = {"POLYMER_FLAG", "POLYMER_SET", "ZMOM", "SFLOW", "SMOM"};

// A component list as the flowsheet takes it: each name closed by a quote.
inline std::string ListOf(const std::vector<const char*>& names) {
  std::string list;
  for (const char* n : names) list += std::string(n) + "\"";
  return list;
}

// The table's data of each named component.
inline std::vector<const ferrant::ComponentData*> Components(
    const std::vector<const char*>& names) {
  std::vector<const ferrant::ComponentData*> out;
  for (const char* n : names) out.push_back(ferrant::FindComponent(n));
  return out;
}

// The root of f, increasing or decreasing, between lo and hi, by bisection
// (the tests' values by hand).
inline double Root(const std::function<double(double)>& f, double lo, double hi) {
  const bool rising = f(hi) > f(lo);
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    ((f(mid) < 0.0) == rising ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// A component's vapour pressure (bar) at T (°C), from the table.
inline double Psat(const char* c, double t) {
  return ferrant::VapourPressure(*ferrant::FindComponent(c), t);
}

// A component's saturation temperature (°C) at p (bar): its vapour
// pressure equal to p, between -150 and 300 C.
inline double Tsat(const char* c, double p) {
  return Root([&](double t) { return Psat(c, t) - p; }, -150.0, 300.0);
}

// Whether the stability test of a binary liquid z at T has no stationary
// point but z itself, by the package's NRTL activities: the trial liquid
// w whose ln(w γ(w)) - ln(z γ(z)) is the same for both components, sought
// by the sign of their difference over a logarithmic grid of w's second
// component from 1e-9 to 1 - 1e-9 (each root a crossing; the trivial one
// the crossing within a part in a thousand of z).
inline bool OnlyTrivialStationaryPoint(const ferrant::PropertyPackage& nrtl, double t, const std::vector<double>& z) {
  const std::vector<ferrant::Deriv> gz = nrtl.ActivityCoefficients(t, z);
  auto difference = [&](double w2) {
    const std::vector<double> w = {1.0 - w2, w2};
    const std::vector<ferrant::Deriv> g = nrtl.ActivityCoefficients(t, w);
    return std::log(w[1] * g[1].v / (z[1] * gz[1].v)) - std::log(w[0] * g[0].v / (z[0] * gz[0].v));
  };
  constexpr int kPoints = 4000;
  const double lo = std::log(1e-9), hi = std::log(1.0 - 1e-9);
  double before = std::exp(lo), dBefore = difference(before);
  for (int k = 1; k <= kPoints; ++k) {
    const double w2 = std::exp(lo + (hi - lo) * k / kPoints), d = difference(w2);
    if ((d > 0.0) != (dBefore > 0.0) && !(before <= z[1] * 1.001 && w2 >= z[1] * 0.999)) return false;
    before = w2;
    dBefore = d;
  }
  return true;
}

// An element of a member over the component list: Of("X", "WATER") is
// X("WATER").
inline std::string Of(const std::string& member, const char* c) {
  return member + "(\"" + c + "\")";
}

// A flowsheet and the calls a test makes on members by path below
// `prefix` ("S." for a sub-model named S, "" for whole paths).
class Sheet {
 public:
  explicit Sheet(std::string prefix) : prefix_(std::move(prefix)) {}

  // Adds a model of `type` named `name` on the list L of `components`.
  void Add(const char* type, const std::string& name, const std::string& components) {
    ASSERT_NE(fs.AddModel(type, name), nullptr) << fs.Error();
    ASSERT_TRUE(fs.SetComponents("L", components)) << fs.Error();
    ASSERT_TRUE(fs.UseList(name, "L")) << fs.Error();
  }
  void Build() {
    const zek::BuildResult built = fs.Build();
    ASSERT_TRUE(built.ok) << built.error;
  }
  void Fix(const std::string& member, double value) {
    ASSERT_TRUE(fs.SetSpec(prefix_ + member, ZQ_Fixed)) << fs.Error();
    ASSERT_TRUE(fs.SetValue(prefix_ + member, KRValue(value))) << fs.Error();
  }
  void Free(const std::string& member, double start) {
    ASSERT_NO_FATAL_FAILURE(Free(member));
    ASSERT_TRUE(fs.SetValue(prefix_ + member, KRValue(start))) << fs.Error();
  }
  // Frees a member from the value it holds.
  void Free(const std::string& member) {
    ASSERT_TRUE(fs.SetSpec(prefix_ + member, ZQ_Free)) << fs.Error();
  }
  // Fixes a member at `value` (`fix`) or frees it; nothing for no member.
  void Change(const std::string& member, bool fix, double value) {
    if (member.empty()) return;
    if (fix) {
      ASSERT_NO_FATAL_FAILURE(Fix(member, value));
    } else {
      ASSERT_NO_FATAL_FAILURE(Free(member));
    }
  }
  // Sets a member's value without touching its spec (options, sets, starts).
  template <class V>
  void Set(const std::string& member, const V& value) {
    ASSERT_TRUE(fs.SetValue(prefix_ + member, value)) << member << ": " << fs.Error();
  }
  double Get(const std::string& member) {
    auto* v = dynamic_cast<ZQ_VarParam*>(fs.Find(prefix_ + member));
    EXPECT_NE(v, nullptr) << member << ": " << fs.Error();
    return v ? v->Value() : std::nan("");
  }
  ZQ_SpecType Spec(const std::string& member) {
    auto* v = dynamic_cast<ZQ_Variable*>(fs.Find(prefix_ + member));
    EXPECT_NE(v, nullptr) << member << ": " << fs.Error();
    return v ? v->Spec() : ZQ_Initial;
  }
  // Solves; the system must converge and be square.
  zek::SolveResult Solve(const zek::NewtonOptions& options = {}) {
    zek::SolveResult r = zek::SolveSteadyState(fs, options);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.equations, r.unknowns);
    return r;
  }
  zek::Flowsheet fs;

 private:
  std::string prefix_;
};

// One sub-model S alone in a flowsheet, built on its own list of the named
// components; its state is T, P and the composition member `composition`.
class Alone : public Sheet {
 public:
  Alone(const char* type, const std::vector<const char*>& names, const char* composition = "Z")
      : Sheet("S."), names_(names), composition_(composition) {
    Add(type, "S", ListOf(names));
    Build();
  }
  // An element by the table's name of the component (the list may name it
  // otherwise, N2 for NITROGEN).
  static std::string Of(const char* member, const char* c) {
    return property_test::Of(member, ferrant::FindComponent(c)->name);
  }
  void State(double tC, double pBar, const std::vector<double>& z) {
    Fix("T", tC);
    Fix("P", pBar);
    for (size_t i = 0; i < names_.size(); ++i) Fix(Of(composition_, names_[i]), z[i]);
  }

 private:
  std::vector<const char*> names_;
  const char* composition_;
};

// The polymer inputs of a sub-model whose state is given: fixed without
// polymer, so a holder without polymer leaves none free; free once the
// switch is on, for the holder's ties.  Neither way do they change the
// equations, nor the result `result` (where named).
inline void ExpectPolymerInputsFollowTheSwitch(Sheet& s, const char* result) {
  ASSERT_NO_FATAL_FAILURE(s.Set("POLYMER_SET", ZQ_StrSetValue("STY\"BUT\"")));
  const zek::SolveResult plain = s.Solve();
  ASSERT_TRUE(plain.ok);
  const char* inputs[] = {"ZMOM", "SMOM", "SFLOW(\"STY\")", "SFLOW(\"BUT\")"};
  for (const char* m : inputs) EXPECT_EQ(s.Spec(m), ZQ_Fixed) << m;
  const double before = result ? s.Get(result) : 0.0;
  ASSERT_NO_FATAL_FAILURE(s.Set("POLYMER_FLAG", KRValue("Yes")));
  const zek::SolveResult polymer = s.Solve();
  ASSERT_TRUE(polymer.ok);
  EXPECT_EQ(polymer.equations, plain.equations);
  for (const char* m : inputs) EXPECT_EQ(s.Spec(m), ZQ_Free) << m;
  if (result) {
    EXPECT_DOUBLE_EQ(s.Get(result), before);
  }
}

// --- conformance points of the flashes --------------------------------------------------

// Appends `more` to `v`, each path below `prefix`.
inline void Append(Values& v, const Values& more, const std::string& prefix = "") {
  for (const auto& [path, value] : more) v.emplace_back(prefix + path, value);
}

// Benzene-toluene at 95 °C and 1 bar for the two-phase flash: T, P, Z and a
// point for every other unknown, the wide and clipped vapour fractions
// given per configuration.
inline Values TwoPhaseState(double vfw, double vf) {
  return {{"T", 95.0},
          {"P", 1.0},
          {"Z(\"BENZENE\")", 0.5},
          {"Z(\"TOLUENE\")", 0.5},
          {"X(\"BENZENE\")", 0.4},
          {"X(\"TOLUENE\")", 0.6},
          {"Y(\"BENZENE\")", 0.6},
          {"Y(\"TOLUENE\")", 0.4},
          {"K(\"BENZENE\")", 1.5},
          {"K(\"TOLUENE\")", 0.7},
          {"VFW", vfw},
          {"VF", vf},
          {"LF", 1.0 - vf}};
}

// The Murphree inputs of a benzene-toluene flash.
inline Values MurphreeInputs() {
  return {{"EFF", 0.7}, {"YIN(\"BENZENE\")", 0.7}, {"YIN(\"TOLUENE\")", 0.3}};
}

// Water-benzene's two liquids, where the liquid-liquid split and the
// three-phase flash are checked: liquid 1 benzene-rich, liquid 2
// water-rich, ...
inline Values WaterBenzeneLiquids() {
  return {{"X1(\"WATER\")", 0.01},
          {"X1(\"BENZENE\")", 0.99},
          {"X2(\"WATER\")", 0.99},
          {"X2(\"BENZENE\")", 0.01}};
}
// ... their distribution ratios and activity coefficients, ...
inline Values WaterBenzeneActivities() {
  return {{"KLL(\"WATER\")", 80.0},      {"KLL(\"BENZENE\")", 0.02},
          {"GAMMA1(\"WATER\")", 90.0},   {"GAMMA1(\"BENZENE\")", 1.1},
          {"GAMMA2(\"WATER\")", 1.05},   {"GAMMA2(\"BENZENE\")", 900.0}};
}
// ... and the vapour's equilibrium ratios against liquid 1 (with and
// without its activities).
inline Values WaterBenzeneVapourRatios() {
  return {{"K(\"WATER\")", 25.0},
          {"K(\"BENZENE\")", 0.7},
          {"KID(\"WATER\")", 0.3},
          {"KID(\"BENZENE\")", 0.7}};
}

// Water-benzene at 69 °C and 1 bar for the three-phase flash, the wide and
// clipped fractions given per configuration.
inline Values ThreePhaseState(double vfw, double vf, double lfw, double lf2) {
  Values v = {{"T", 69.0}, {"P", 1.0}, {"Z(\"WATER\")", 0.5}, {"Z(\"BENZENE\")", 0.5}};
  Append(v, WaterBenzeneLiquids());
  Append(v, {{"Y(\"WATER\")", 0.3}, {"Y(\"BENZENE\")", 0.7}});
  Append(v, WaterBenzeneVapourRatios());
  Append(v, WaterBenzeneActivities());
  Append(v, {{"VFW", vfw}, {"VF", vf}, {"LFW", lfw}, {"LF2", lf2}, {"LF1", 1.0 - vf - lf2}});
  return v;
}

// Water-benzene with free water, where the free-water kinds are checked:
// the hydrocarbon liquid 1 holding a little water, the free water 2 nearly
// pure, ...
inline Values FreeWaterLiquids() {
  return {{"X1(\"WATER\")", 0.01},
          {"X1(\"BENZENE\")", 0.99},
          {"X2(\"WATER\")", 0.98},
          {"X2(\"BENZENE\")", 0.02}};
}
// ... the vapour, ...
inline Values FreeWaterVapour() { return {{"Y(\"WATER\")", 0.3}, {"Y(\"BENZENE\")", 0.7}}; }
// ... its equilibrium ratios against liquid 1 (with and without the
// liquid's activities) ...
inline Values FreeWaterVapourRatios() {
  return {{"K(\"WATER\")", 25.0},
          {"K(\"BENZENE\")", 0.7},
          {"KID(\"WATER\")", 0.3},
          {"KID(\"BENZENE\")", 0.7}};
}
// ... and liquid 1's activity coefficients.
inline Values FreeWaterActivities() {
  return {{"GAMMA1(\"WATER\")", 90.0}, {"GAMMA1(\"BENZENE\")", 1.1}};
}

// The fractions of the free-water flash: the wide vapour and water
// fractions, the clipped ones, and liquid 1 the rest.
inline Values FreeWaterFractions(double vfw, double vf, double lfw, double lf2) {
  return {{"VFW", vfw}, {"VF", vf}, {"LFW", lfw}, {"LF2", lf2}, {"LF1", 1.0 - vf - lf2}};
}

// The Murphree inputs of a water-benzene flash.
inline Values WaterBenzeneMurphreeInputs() {
  return {{"EFF", 0.7}, {"YIN(\"WATER\")", 0.2}, {"YIN(\"BENZENE\")", 0.8}};
}

// The configurations of phases that change a flash's equations (which
// branch of each clip is taken), named as the cases are.
struct TwoPhaseRegion {
  const char* name;
  double vfw, vf;
};
inline constexpr TwoPhaseRegion kTwoPhaseRegions[] = {
    {"two_phase", 0.4, 0.4}, {"subcooled", -0.3, 0.0}, {"superheated", 1.4, 1.0}};

struct ThreePhaseRegion {
  const char* name;
  double vfw, vf, lfw, lf2;
};
inline constexpr ThreePhaseRegion kThreePhaseRegions[] = {
    {"three_phases", 0.3, 0.3, 0.3, 0.3},    {"two_liquids", -0.2, 0.0, 0.4, 0.4},
    {"vapour_liquid1", 0.4, 0.4, -0.2, 0.0}, {"vapour_liquid2", 0.4, 0.4, 0.9, 0.6},
    {"liquid1_alone", -0.2, 0.0, -0.3, 0.0}, {"liquid2_alone", -0.2, 0.0, 1.3, 1.0},
    {"vapour_alone", 1.3, 1.0, -0.3, 0.0}};

// ... and those of the free-water flash.
struct FreeWaterRegion {
  const char* name;
  double vfw, vf, lfw, lf2;
};
inline constexpr FreeWaterRegion kFreeWaterRegions[] = {
    {"three_phases", 0.3, 0.3, 0.3, 0.3},   {"no_vapour", -0.2, 0.0, 0.4, 0.4},
    {"no_water", 0.4, 0.4, -0.2, 0.0},      {"liquid1_alone", -0.2, 0.0, -0.3, 0.0},
    {"vapour_water", 0.9, 0.6, 0.4, 0.4},   {"vapour_alone", 1.3, 1.0, -0.3, 0.0}};

// Registers one conformance case per row, named `prefix` + the row's name,
// the case made from the row by `make`.  Returns true, for a static's
// initialiser.
template <class Row, std::size_t N, class Make>
bool RegisterCases(const std::string& prefix, const Row (&rows)[N], Make make) {
  for (const Row& row : rows) conformance::Registration((prefix + row.name).c_str(), make(row));
  return true;
}

// The cases of a vapour-liquid flash kind `type` on benzene-toluene: one
// per region, then Murphree efficiency (the vapour between the entering
// vapour and equilibrium) and the polymer switch (which frees the polymer
// inputs and changes no equation) inside the two-phase region.  `state`
// gives the kind's point at the wide and clipped vapour fractions.
inline bool RegisterVapourLiquidCases(const std::string& type,
                                      Values (*state)(double vfw, double vf)) {
  const std::string components = "BENZENE\"TOLUENE\"";
  RegisterCases(type + "_", kTwoPhaseRegions, [&](const TwoPhaseRegion& r) {
    return conformance::Config{
        .type = type, .components = components, .values = state(r.vfw, r.vf)};
  });
  Values murphree = state(0.4, 0.4);
  Append(murphree, MurphreeInputs());
  conformance::Registration((type + "_murphree").c_str(),
                            {.type = type,
                             .components = components,
                             .options = {{"EFFTYPE", KRValue("Murphree")}},
                             .values = murphree});
  conformance::Registration((type + "_polymer").c_str(),
                            {.type = type,
                             .components = components,
                             .options = {{"POLYMER_FLAG", KRValue("Yes")}},
                             .values = state(0.4, 0.4)});
  return true;
}

}  // namespace property_test
