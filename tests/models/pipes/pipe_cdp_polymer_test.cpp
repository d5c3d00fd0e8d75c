// The polymer attribute block of the two-point pipes PIPE_CDP2 and
// PIPE_CDP3: conformance over the options that change its equations, the
// statements as the host receives them, and the refusal of polymer
// attributes with true components.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "models/pipes/pipe_cdp2/pipe_cdp2.h"
#include "models/pipes/pipe_cdp3/pipe_cdp3.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/support/kinetics_test_support.h"
#include "tests/models/pipes/pipe_cdp_polymer.h"

namespace {

using namespace polymer_test;

// The elements' segment set {BUT-SEG, PRO-SEG}: the ties run over BUT-SEG.
conformance::Config OwnSegments(const char* type) {
  conformance::Config c = Polymer(type, "Liquid-Only");
  c.prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
    if (!built) return;
    for (const char* e : {"M.PLIQI(1).POLYMER_SET", "M.PLIQO(1).POLYMER_SET"})
      EXPECT_TRUE(fs.SetValue(e, KRValue(ZQ_StrSetValue("BUT-SEG\"PRO-SEG\"")))) << fs.Error();
  };
  return c;
}

}  // namespace

// D-1 .. D-5 for PIPE_CDP2, D-6 .. D-10 for PIPE_CDP3; and the two
// non-square inputs built as they come: "Vapor-Only" (the liquid family,
// no element ties) and two polymers (rows per polymer).
#define POLYMER_CASES(TYPE)                                                                       \
  VR_CONFORMANCE(TYPE##_polymer_liquid_only, (Polymer(#TYPE, "Liquid-Only")));                   \
  VR_CONFORMANCE(TYPE##_polymer_vapor_liquid, (Polymer(#TYPE, "Vapor-Liquid")));                 \
  VR_CONFORMANCE(TYPE##_polymer_liquid_freewater,                                                 \
                 (Polymer(#TYPE, "Liquid-FreeWater", {}, "PE\"", kWetPolymerList)));              \
  VR_CONFORMANCE(TYPE##_polymer_vapor_liquid_freewater,                                           \
                 (Polymer(#TYPE, "Vapor-Liquid-FreeWater", {}, "PE\"", kWetPolymerList)));        \
  VR_CONFORMANCE(TYPE##_polymer_vapor_liquid_liquid,                                              \
                 (Polymer(#TYPE, "Vapor-Liquid-Liquid", {}, "PE\"", kWetPolymerList)));           \
  VR_CONFORMANCE(TYPE##_polymer_delayed,                                                          \
                 (Polymer(#TYPE, "Liquid-Only", {{"PFREFFECT", KRValue("Yes")}})));               \
  VR_CONFORMANCE(TYPE##_polymer_reverse_driven,                                                   \
                 (Polymer(#TYPE, "Liquid-Only",                                                   \
                          {{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}})));        \
  VR_CONFORMANCE(TYPE##_polymer_none_listed, (Polymer(#TYPE, "Liquid-Only", {}, "")));            \
  VR_CONFORMANCE(TYPE##_polymer_elements_own_segments, (OwnSegments(#TYPE)));                  \
  VR_CONFORMANCE(TYPE##_polymer_vapor_only, (Polymer(#TYPE, "Vapor-Only")));                     \
  VR_CONFORMANCE(TYPE##_polymer_two_polymers,                                                     \
                 (Polymer(#TYPE, "Liquid-Only", {}, "PE\"CAT\"", "BENZENE\"PE\"CAT\"")))
POLYMER_CASES(PIPE_CDP2);
POLYMER_CASES(PIPE_CDP3);
#undef POLYMER_CASES

// The block's equations per option, counted by name, for both pipes (the
// PIPE_CDP3 names are PIPE_CDP2's plus 44).  Two components besides the
// polymer, two segments.
TEST(PipeCdpPolymer, StatementsPerOption) {
  struct Case {
    const char* what;
    const char* phases;
    Options more;
    const char* polymer;
    std::vector<std::pair<int, int>> counts;  // PIPE_CDP2 statement, count
  };
  const std::vector<Case> cases = {
      {"pass-through, mixture family, liquid ties", "Liquid-Only", {}, "PE\"",
       {{357, 3}, {358, 1}, {359, 2}, {363, 1}, {364, 0}, {367, 0}, {370, 1}, {371, 2},
        {372, 1}, {373, 2}, {374, 1}, {375, 1}, {379, 2}, {380, 1}, {381, 1}, {390, 1},
        {391, 0}, {407, 1}, {408, 2}, {412, 1}, {413, 0}}},
      {"liquid family, flash ties", "vapor-liquid", {}, "PE\"",
       {{375, 0}, {391, 1}, {395, 2}, {406, 1}, {407, 0}, {419, 1}, {420, 2}, {424, 1}}},
      {"vapour only: liquid family, no ties", "Vapor-Only", {}, "PE\"",
       {{391, 1}, {406, 1}, {407, 0}, {419, 0}, {431, 0}}},
      {"delayed", "Liquid-Only", {{"PFREFFECT", KRValue("Yes")}}, "PE\"",
       {{364, 1}, {365, 2}, {366, 1}, {367, 1}, {368, 2}, {369, 1}, {370, 0}, {372, 0}}},
      {"reverse and driven: no stream ties", "Liquid-Only",
       {{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}}, "PE\"",
       {{358, 0}, {359, 0}, {363, 0}, {370, 1}}},
      {"no polymer listed", "Liquid-Only", {}, "",
       {{373, 3}, {374, 0}, {380, 0}, {381, 0}, {382, 0}, {383, 1}, {379, 3}}},
      {"switch off", "Liquid-Only", {{"POLYMERPROP", KRValue("No")}}, "PE\"",
       {{357, 0}, {373, 0}, {407, 0}}},
  };
  for (const Case& c : cases) {
    for (int shift : {0, 44}) {
      const char* type = shift ? "PIPE_CDP3" : "PIPE_CDP2";
      SCOPED_TRACE(std::string(c.what) + " " + type);
      conformance::Config config = Polymer(type, c.phases, c.more, c.polymer);
      std::vector<std::string> names;
      if (shift) {
        Pipe<ZQ_PIPE_CDP3> p(config);
        names = BlockNames(p.names(), 357 + shift);
      } else {
        Pipe<ZQ_PIPE_CDP2> p(config);
        names = BlockNames(p.names(), 357);
      }
      for (const auto& [n, count] : c.counts)
        EXPECT_EQ(Count(names, "ZQ_Eqn" + std::to_string(n + shift)), count) << n + shift;
    }
  }
}

// The polymer switch reaches the selected elements in lower case with the
// pipe's segments; the other elements get nothing.
TEST(PipeCdpPolymer, SwitchAndSegmentsHandedToTheSelectedElements) {
  Pipe<ZQ_PIPE_CDP2> two(Polymer("PIPE_CDP2", "Vapor-Liquid"));
  Pipe<ZQ_PIPE_CDP3> three(Polymer("PIPE_CDP3", "Vapor-Liquid"));
  auto check = [](auto& m) {
    for (auto* e : {&m.PFLASH2I(1), &m.PFLASH2O(1)}) {
      EXPECT_STREQ(e->POLYMER_FLAG.v(), "yes");
      const KRValue& set = e->POLYMER_SET.v();
      ASSERT_EQ(set.SetSize(), 2);
      EXPECT_STREQ(set.String(0), "ETH-SEG");
      EXPECT_STREQ(set.String(1), "BUT-SEG");
    }
    EXPECT_EQ((*m.ZQ_PLIQI_SET1).v().SetSize(), 0);
  };
  check(*two.model);
  check(*three.model);
}

// The polymer block cannot work on the electrolyte flashes: PIPE_CDP3
// refuses the pair and names both options.
TEST(PipeCdpPolymer, TrueComponentsRefused) {
  conformance::Config c = Polymer("PIPE_CDP3", "Liquid-Only");
  c.listOptions.insert(c.listOptions.end(),
                       {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue("C1")}});
  c.prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
    if (!built) model_sheet::AddChemistry(fs, "Chemistry.C1");
  };
  Pipe<ZQ_PIPE_CDP3> p(c);
  EXPECT_STREQ(p.model->TRUECOMPS.v(), "Yes");
  zek::PreparedObject prepared;
  std::string error;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(zek::PrepareObject(*p.model, prepared, error));
  const std::string printed =
      testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_NE(error.find("SetUpEquations failed (-1)"), std::string::npos) << error;
  EXPECT_NE(printed.find("M: POLYMERPROP \"Yes\" cannot be used with TRUECOMPS \"Yes\""),
            std::string::npos)
      << printed;
}

// Equations and non-zeros of the whole pipe per option (PIPE_CDP3 has one
// non-zero more than PIPE_CDP2 throughout, outside this block).  With the
// block the plain viscosity and surface-tension statements (4) give way.
// Where the flow may reverse each end's friction reads its point's
// unlimited drop besides the held one (4 entries).
TEST(PipeCdpPolymer, EquationsAndNonZerosPerOption) {
  struct Case {
    const char* phases;
    Options more;
    int equations, nonZeros;  // PIPE_CDP2
  };
  const std::vector<Case> cases = {
      {"Liquid-Only", {}, 145, 382},
      {"Vapor-Liquid", {}, 170, 464},
      {"Liquid-Only", {{"PFREFFECT", KRValue("Yes")}}, 159, 444},
      {"Liquid-Only", {{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}}, 143, 441},
      {"Liquid-Only", {{"POLYMERPROP", KRValue("No")}}, 105, 260},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phases + std::to_string(c.more.size()));
    Pipe<ZQ_PIPE_CDP2> two(Polymer("PIPE_CDP2", c.phases, c.more));
    Pipe<ZQ_PIPE_CDP3> three(Polymer("PIPE_CDP3", c.phases, c.more));
    two.names();
    three.names();
    EXPECT_EQ(two.prepared.equations, c.equations);
    EXPECT_EQ(two.prepared.nonZeros, c.nonZeros);
    EXPECT_EQ(three.prepared.equations, c.equations);
    EXPECT_EQ(three.prepared.nonZeros, c.nonZeros + 1);
  }
}

// Values at a known point (two segments of parachor 181.8, so the mean
// parachor is 181.8), and the trees as sent.
TEST(PipeCdpPolymer, ValuesAndTrees) {
  Pipe<ZQ_PIPE_CDP2> p(Polymer("PIPE_CDP2", "Liquid-Only", {{"PFREFFECT", KRValue("Yes")}}));
  p.names();
  const double mwc = p.get("MWC(PE)"), mw = p.get("MW"), z = p.get("Z_IN(PE)");
  const double x = 0.001 * 181.8 * 0.02 * mwc * 0.03;
  struct Case {
    const char* equation;
    double residual;
  };
  for (const Case& c : std::vector<Case>{
           {"ZQ_Eqn381", 0.03 - 0.001 * std::pow(x, 4)},
           {"ZQ_Eqn382", 0.3 - z * mwc / mw},
           {"ZQ_Eqn383", p.get("SIGMA1_IN") - (0.3 * 0.03 + 0.7 * 0.02)},
           // The delayed attribute reads as the inlet's in the residual.
           {"ZQ_Eqn367", p.get("ZMOMDELAY") - 0.03},
       }) {
    SCOPED_TRACE(c.equation);
    EXPECT_NEAR(p.residual(c.equation), c.residual, 1e-12 * (1 + std::fabs(c.residual)));
  }
  using model_sheet::Tree;
  EXPECT_EQ(Tree(*p.equation("ZQ_Eqn381")),
            "20 SIGMA_P_IN 21 r0.001 24 21 r0.001 21 21 22 44 21 PS(\"ETH-SEG\") SFLOWC_IN(\"ETH-SEG\") 21 "
            "PS(\"BUT-SEG\") SFLOWC_IN(\"BUT-SEG\") 0 44 SFLOWC_IN(\"ETH-SEG\") SFLOWC_IN(\"BUT-SEG\") 0 "
            "RHOPOL_IN 21 MWC(\"PE\") ZMOMC_IN i4");
  EXPECT_EQ(Tree(*p.equation("ZQ_Eqn383")), "20 SIGMA1_IN 19 21 WPIN SIGMA_P_IN 21 20 i1 WPIN SIGMA_NP_IN");
  EXPECT_EQ(Tree(*p.equation("ZQ_Eqn367")), "20 ZMOMDELAY 57 ZMOMC_IN 21 TAU 22 i3600 TIMESCALER");
  EXPECT_EQ(Tree(*p.equation("ZQ_Eqn374")), "19 r-1 X_P_(\"PE\")");
  // A zero base in the fourth power: every entry below it is 0.
  p.set("ZMOMC_IN", 0.0);
  const std::vector<double> entries = p.entries("ZQ_Eqn381");
  ASSERT_EQ(entries.size(), 10u);
  EXPECT_EQ(entries[0], 1.0);
  for (size_t k = 1; k < entries.size(); ++k) EXPECT_EQ(entries[k], 0.0) << k;
}

// Elements with segments of their own: the ties run over the segments both
// know, the scalar ties stay.
TEST(PipeCdpPolymer, ElementSegmentsNarrowTheTies) {
  Pipe<ZQ_PIPE_CDP2> two(OwnSegments("PIPE_CDP2"));
  Pipe<ZQ_PIPE_CDP3> three(OwnSegments("PIPE_CDP3"));
  const std::vector<std::string> a = BlockNames(two.names(), 357), b = BlockNames(three.names(), 401);
  for (const auto& [names, shift] : {std::pair{&a, 0}, std::pair{&b, 44}})
    for (int n = 407; n <= 412; ++n)
      EXPECT_EQ(Count(*names, "ZQ_Eqn" + std::to_string(n + shift)), 1) << n + shift;
  EXPECT_EQ(two.equation("ZQ_Eqn408")->nonZeroCount, 2);
  EXPECT_EQ(model_sheet::Tree(*two.equation("ZQ_Eqn408")),
            "20 PLIQI(1).SFLOW(\"BUT-SEG\") SFLOWC_IN(\"BUT-SEG\")");
}
