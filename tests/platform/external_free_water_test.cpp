// The free-water flash of a holder's equilibrium state (ZQ_PROPS_FLASH2W_EXT)
// inside a small holder written like the petroleum-column stage: the holder
// owns T, P, Y, X1, X2, the fractions, the phase enthalpies, the vapour's
// density and molar weight and EFFTYPE, mixes its two liquids by their
// hydrocarbon share BETA and writes only its balances and ties; the flash
// supplies the equilibrium through references.  Conformance inside the
// holder (each state of phases, Murphree) and alone; a list without water
// refused; the references resolved to the holder's members; solves against
// the plain ZQ_PROPS_FLASH2W at the same state in each state of phases, at
// the heteroazeotrope, from the duty, and under Murphree efficiency; the
// equation count and the rows the host receives.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/external_free_water_models.h"
#include "platform/base/ferrant.h"
#include "platform/base/free_water_models.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/platform/external_test_support.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/factory_made.h"

extern "C" ZQ_ModelType* PROPS_FLASH2W_EXTFactory();

// A steady stage with free water: a feed F of composition ZF and enthalpy
// HF, the duty Q, a liquid FL (both liquids) and a vapour FV leaving at the
// stage's equilibrium.  Its own equations: the flash's Z is the feed, the
// outlet flows split the feed by the fractions, the energy balance, the
// liquids' properties taken from the flash, the liquids mixed by BETA as the
// petroleum-column stage mixes them and, under Murphree efficiency, the
// entering vapour Y_HYT handed to the flash.
class ZQ_TEXTSTAGEW : public ZQ_Frame<ZQ_TEXTSTAGEW, ZQ_GENERICMODEL>,
                      public property_test::StageFeedGroup,
                      public property_test::StageVapourGroup,
                      public property_test::TwoLiquidPropertiesGroup {
 public:
  explicit ZQ_TEXTSTAGEW(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TEXTSTAGEW\t2006.5"; }

  // The feed, the vapour and the liquids' properties are the groups'.
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X, X1, X2;
  ZQ_LIQFRACTION LF, LF1, LF2;
  ZQ_VAPFRACTION VF;
  ZQ_FRACTION BETA;
  ZQ_ENTH_MOL_LIQ HL;
  ZQ_FLOW_MOL_LIQ FL;
  ZQ_FLOW_MOL_VAP FV;
  ZQ_INTEGERSET ZQ_PFLASH2W_SET1;
  vandor_test::FactoryMadeElements<ZQ_ARRAY_I<ZQ_PROPS_FLASH2W_EXT, ZQ_PROPS_FLASH2W_EXT>,
                                   PROPS_FLASH2W_EXTFactory>
      PFLASH2W;

  template <class R>
  void members(R& r) {
    feedMembers(r);
    r(X, "X", "Liquid mole fractions");
    r(X1, "X1", "Liquid 1 mole fractions");
    r(X2, "X2", "Liquid 2 mole fractions");
    vapourMembers(r);
    r(LF, "LF", "Liquid fraction");
    r(LF1, "LF1", "Liquid 1 fraction");
    r(LF2, "LF2", "Liquid 2 fraction");
    r(VF, "VF", "Vapour fraction");
    r(BETA, "BETA", "Liquid 1 share of the liquid");
    r(HL, "HL", "Liquid molar enthalpy");
    propertyMembers(r);
    r(FL, "FL", "Liquid flow");
    r(FV, "FV", "Vapour flow");
    r(ZQ_PFLASH2W_SET1, "ZQ_PFLASH2W_SET1", nullptr);
    r(PFLASH2W, "PFLASH2W", nullptr);
  }
  void dims() {
    for (auto* a : {&ZF, &X, &X1, &X2, &Y, &Y_HYT}) a->SetDim(*ComponentList);
    PFLASH2W.SetDim(ZQ_PFLASH2W_SET1);
  }
  template <class A>
  void internalSets(A& a) {
    a.set(1, ZQ_PFLASH2W_SET1, ZQ_IntSetValue(1, 1));
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TEXTSTAGEW::equationsBody(M& m) {
  using namespace vandor::dsl;
  using namespace property_test;
  m.block(1, [&] { FeedTie(m, 1, *this, PFLASH2W(1)); });
  m.block(2, [&] { OutletFlows(m, 2, *this); });
  m.block(3, [&] { EnergyBalance(m, 4, *this); });
  m.block(4, [&] {
    m.eq(5, PFLASH2W(1).RHOML1 == RHOML1);
    m.eq(6, PFLASH2W(1).RHOML2 == RHOML2);
    m.eq(7, PFLASH2W(1).RHOL1 == RHOL1);
    m.eq(8, PFLASH2W(1).RHOL2 == RHOL2);
    m.eq(9, PFLASH2W(1).MWL1 == MWL1);
    m.eq(10, PFLASH2W(1).MWL2 == MWL2);
  });
  m.block(5, [&] {
    m.eq(11, BETA == 1.0 - LF2 / (1.0e-10 + LF1 + LF2));
    for (const char* c : each(ComponentList)) m.eq(12, X(c) == BETA * X1(c) + (1.0 - BETA) * X2(c));
    m.eq(13, HL == BETA * HL1 + (1.0 - BETA) * HL2);
    m.eq(14, LF == LF1 + LF2);
  });
  m.block(6, [&] { EnteringVapourTie(m, 15, *this, PFLASH2W(1)); });
}
VR_DEFINE_EQUATIONS(ZQ_TEXTSTAGEW)
VR_MODEL_EXPORTS(TEXTSTAGEW)

namespace {

using namespace property_test;

// A water-benzene point of the stage for the check, the wide and clipped
// fractions given per state of phases (away from the clips' corners).
Values StageW(double vfw, double vf, double lfw, double lf2) {
  Values v = {{"T", 60.0}, {"P", 1.0}, {"F", 100.0}, {Of("ZF", "WATER"), 0.5}, {Of("ZF", "BENZENE"), 0.5}};
  Append(v, FreeWaterLiquids());
  Append(v, FreeWaterVapour());
  Append(v, {{"VF", vf},
             {"LF2", lf2},
             {"LF1", 1.0 - vf - lf2},
             {"LF", 1.0 - vf},
             {"PFLASH2W(1).VFW", vfw},
             {"PFLASH2W(1).LFW", lfw}});
  Append(v, FreeWaterVapourRatios(), "PFLASH2W(1).");
  Append(v, FreeWaterActivities(), "PFLASH2W(1).");
  return v;
}

// The stage in the states of phases the stage's ties change.
constexpr FreeWaterRegion kStageRegions[] = {{"three_phases", 0.3, 0.3, 0.3, 0.3},
                                             {"no_free_water", 0.4, 0.4, -0.2, 0.0},
                                             {"no_vapour", -0.2, 0.0, 0.4, 0.4},
                                             // Liquid 1 gone beside vapour and free
                                             // water: the vapour's clip takes it.
                                             {"vapour_water", 0.9, 0.6, 0.4, 0.4}};

const bool kRegistered =
    RegisterCases("PROPS_FLASH2W_EXT_stage_", kStageRegions, [](const FreeWaterRegion& r) {
      return conformance::Config{.type = "TEXTSTAGEW",
                                 .factory = TEXTSTAGEWFactory,
                                 .components = "WATER\"BENZENE\"",
                                 .values = StageW(r.vfw, r.vf, r.lfw, r.lf2)};
    });

}  // namespace

VR_CONFORMANCE(PROPS_FLASH2W_EXT_stage_murphree, {.type = "TEXTSTAGEW",
                                                  .factory = TEXTSTAGEWFactory,
                                                  .components = "WATER\"BENZENE\"",
                                                  .options = {{"EFFTYPE", KRValue("Murphree")}},
                                                  .values = [] {
                                                    Values v = StageW(0.3, 0.3, 0.3, 0.3);
                                                    AppendHolderMurphree(
                                                        v, WaterBenzeneMurphreeInputs(),
                                                        "PFLASH2W(1).");
                                                    return v;
                                                  }()});
// Alone: the references reach members the flowsheet makes for them.
VR_CONFORMANCE(PROPS_FLASH2W_EXT_alone, {.type = "PROPS_FLASH2W_EXT",
                                         .components = "WATER\"BENZENE\"",
                                         .values = [] {
                                           Values v = {{"T", 60.0}, {"P", 1.0}};
                                           for (const Values& part :
                                                {FreeWaterLiquids(), FreeWaterVapour(),
                                                 FreeWaterVapourRatios(), FreeWaterActivities()})
                                             Append(v, part);
                                           Append(v, {{"VF", 0.3},
                                                      {"LF2", 0.3},
                                                      {"LF1", 0.4},
                                                      {"VFW", 0.3},
                                                      {"LFW", 0.3}});
                                           return v;
                                         }()});

namespace {

TEST(ExternalFreeWaterMembers, WaterIdThenReferencesThenTheFlashsOwn) {
  ZQ_PROPS_FLASH2W_EXT flash;
  EXPECT_EQ(
      MemberNames(flash),
      (Names{"ComponentList", "WATERID", "T",      "P",      "Y",    "VF",   "HV",  "RHOV", "MWV",
             "EFFTYPE",       "X1",      "X2",     "LF1",    "LF2",  "HL1",  "HL2", "Z",    "VFW",
             "RHOL1",         "RHOL2",   "RHOML1", "RHOML2", "MWL1", "MWL2", "LFW", "K",    "KID",
             "GAMMA1",        "YIN",     "EFF"}));
}

// The stage S and, beside it in the same flowsheet, the plain free-water
// flash REF at the stage's state, for comparison.
class StageW : public StageBesidePlain {
 protected:
  void Build(const char* components, const char* efftype = nullptr) {
    ASSERT_NO_FATAL_FAILURE(AddBoth("TEXTSTAGEW", TEXTSTAGEWFactory, "PROPS_FLASH2W", components));
    if (efftype) {
      for (const char* m : {"S.EFFTYPE", "REF.EFFTYPE"})
        ASSERT_NO_FATAL_FAILURE(Set(m, KRValue(efftype)));
    }
    names.clear();
    for (std::string rest = components; !rest.empty();) {
      const std::size_t q = rest.find('"');
      names.push_back(rest.substr(0, q));
      rest = q == std::string::npos ? "" : rest.substr(q + 1);
    }
  }
  // Builds at T (both starts are made at the state's temperature), then
  // gives the stage's feed and the plain flash's Z, T and P of both.
  void State(double t, double p, const Feed& z) {
    for (const char* m : {"S.T", "REF.T"}) ASSERT_TRUE(fs.SetValue(m, KRValue(t)));
    ASSERT_NO_FATAL_FAILURE(Sheet::Build());
    StageBesidePlain::State(t, p, z);
  }
  // Everything the stage takes from its flash equals the plain flash's.
  void ExpectSameAsPlain(double tolerance) {
    ExpectTwoLiquidsAsPlain(names, tolerance);
    ExpectSame("PFLASH2W(1).VFW", "VFW", tolerance);
    ExpectSame("PFLASH2W(1).LFW", "LFW", tolerance);
  }
  // The flash's Z is the feed and the overall composition of the split; the
  // stage's mixed liquid is the hydrocarbon share's mix of the two.
  void ExpectStageClosed() {
    const double lf1 = Get("S.LF1"), lf2 = Get("S.LF2"), vf = Get("S.VF");
    EXPECT_NEAR(lf1 + lf2 + vf, 1.0, 1e-12);
    for (const std::string& c : names) {
      const char* n = c.c_str();
      EXPECT_NEAR(Get(Of("S.PFLASH2W(1).Z", n)), Get(Of("S.ZF", n)), 1e-12) << c;
      EXPECT_NEAR(lf1 * Get(Of("S.X1", n)) + lf2 * Get(Of("S.X2", n)) + vf * Get(Of("S.Y", n)),
                  Get(Of("S.ZF", n)), 1e-10)
          << c;
    }
    EXPECT_NEAR(Get("S.LF"), lf1 + lf2, 1e-12);
    // The duty closes the energy balance on the phases (HF = 0).
    EXPECT_NEAR(Get("S.Q"), 100.0 * (lf1 * Get("S.HL1") + lf2 * Get("S.HL2") + vf * Get("S.HV")),
                1e-9 * (1.0 + std::fabs(Get("S.Q"))));
  }
  // Plain flash 6 nc + 17, the flash 6 nc + 16, the stage 2 nc + 12 (and
  // nc ties of the entering vapour under Murphree).
  int Expected(bool murphree = false) const {
    const int nc = static_cast<int>(names.size());
    return (6 * nc + 17) + (6 * nc + 16) + (2 * nc + 12) + (murphree ? nc : 0);
  }
  std::vector<std::string> names;
};

// The references are the holder's members themselves; Z, the liquids'
// densities and molar weights are the flash's own; the entering vapour
// takes no part without Murphree efficiency.
TEST_F(StageW, ReferencesAreTheHoldersMembers) {
  ASSERT_NO_FATAL_FAILURE(Build("WATER\"BENZENE\""));
  ASSERT_NO_FATAL_FAILURE(State(25.0, 1.0, {{"WATER", 0.5}, {"BENZENE", 0.5}}));
  auto& stage = *dynamic_cast<ZQ_TEXTSTAGEW*>(fs.Model("S"));
  ZQ_PROPS_FLASH2W_EXT& flash = stage.PFLASH2W(1);
  ExpectVapourReferences(flash, stage);
  ExpectTwoLiquidReferences(flash, stage);
  EXPECT_NE(static_cast<void*>(&flash.RHOL1), static_cast<void*>(&stage.RHOL1));
  EXPECT_EQ(flash.Z.ElementCount(), 2);
  ExpectEnteringVapourUnused(*this, "S.PFLASH2W(1)", {"WATER", "BENZENE"});
  // The flash starts the stage's liquids as the plain flash starts its own:
  // the hydrocarbon liquid with water at its solubility, pure free water,
  // and the free water's fraction with the wide bounds.
  EXPECT_NEAR(Get("S.X1(\"WATER\")"), Get("REF.X1(\"WATER\")"), 1e-15);
  EXPECT_LT(Get("S.X1(\"WATER\")"), 0.01);
  EXPECT_EQ(Get("S.X2(\"WATER\")"), 1.0);
  EXPECT_EQ(Get("S.LF2"), 0.1);
  EXPECT_EQ(stage.LF2.m_lower, -10.0);
  EXPECT_EQ(stage.LF2.m_upper, 10.0);
}

// Feeds in each state of phases at 1 bar: the stage's split is the plain
// free-water flash's: hydrocarbon liquid and free water, hydrocarbon liquid
// alone, free water beside a vapour, vapour alone.
struct RegionCase {
  double t, water;
  bool vapour, l1, l2;
  double from = 0.0;  // the water of a feed solved first, if any
};

class RegionsW : public StageW, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(RegionsW, SplitAsThePlainFlash) {
  const RegionCase c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Build("WATER\"BENZENE\""));
  ASSERT_NO_FATAL_FAILURE(State(c.t, 1.0, {{"WATER", c.water}, {"BENZENE", 1.0 - c.water}}));
  if (c.from > 0.0) {
    // Reached from another feed: see the case's comment.
    auto feed = [&](double water) { FixFeed({{"WATER", water}, {"BENZENE", 1.0 - water}}); };
    feed(c.from);
    Solve();
    feed(c.water);
  }
  const zek::SolveResult r = Solve();
  EXPECT_EQ(r.equations, Expected());
  EXPECT_EQ(Get("S.VF") > 1e-9, c.vapour);
  EXPECT_EQ(Get("S.LF1") > 1e-9, c.l1);
  EXPECT_EQ(Get("S.LF2") > 1e-9, c.l2);
  ExpectSameAsPlain(1e-8);
  ExpectStageClosed();
  if (c.l2) {
    EXPECT_NEAR(Get("S.X2(\"WATER\")"), 1.0, 1e-12);
  }
}

INSTANTIATE_TEST_SUITE_P(StageW, RegionsW,
                         ::testing::Values(RegionCase{25.0, 0.5, false, true, true},
                                           RegionCase{25.0, 0.001, false, true, false},
                                           RegionCase{85.0, 0.9, true, false, true},
                                           // The vapour alone, reached from free water
                                           // beside it: the stage's mix of its liquids by
                                           // BETA = LF1 / (LF1 + LF2) is degenerate where
                                           // all liquid goes, and the built start's Newton
                                           // path runs onto the stage's bounds of BETA, X
                                           // and FL (the plain flash alone reaches it).
                                           RegionCase{85.0, 0.3, true, false, false, 0.9}));

// The heteroazeotrope: the stage's vapour fraction given, T free; the
// three phases as the plain flash finds them.
TEST_F(StageW, ThreePhasesAsThePlainFlash) {
  ASSERT_NO_FATAL_FAILURE(Build("WATER\"BENZENE\""));
  ASSERT_NO_FATAL_FAILURE(State(69.0, 1.0, {{"WATER", 0.5}, {"BENZENE", 0.5}}));
  ASSERT_NO_FATAL_FAILURE(VapourFractionGiven("PFLASH2W(1)", 69.0, 0.3));
  Solve();
  const double t = Get("S.T");
  EXPECT_NEAR(t, Get("REF.T"), 1e-8);
  EXPECT_GT(Get("S.LF1"), 0.0);
  EXPECT_GT(Get("S.LF2"), 0.0);
  // The vapour beside free water carries water at its vapour pressure.
  EXPECT_NEAR(Get("S.Y(\"WATER\")"), Psat("WATER", t), 1e-9);
  ExpectSameAsPlain(1e-7);
  ExpectStageClosed();
}

// The duty of a state given in place of T brings T back: free water
// beside a vapour, the hydrocarbon liquid gone.
TEST_F(StageW, TemperatureFromTheDuty) {
  ASSERT_NO_FATAL_FAILURE(Build("WATER\"BENZENE\""));
  ASSERT_NO_FATAL_FAILURE(State(85.0, 1.0, {{"WATER", 0.9}, {"BENZENE", 0.1}}));
  Solve();
  const double q = Get("S.Q");
  Free("S.T", 88.0);
  Fix("S.Q", q);
  Solve();
  EXPECT_NEAR(Get("S.T"), 85.0, 1e-6);
  const double yw = Psat("WATER", 85.0);
  EXPECT_NEAR(Get("S.VF"), 0.1 / (1.0 - yw), 1e-8);
  // All the stage's liquid is the free water.
  EXPECT_NEAR(Get("S.BETA"), 0.0, 1e-8);
  EXPECT_NEAR(Get("S.HL"), Get("S.HL2"), 1e-8 * (1.0 + std::fabs(Get("S.HL2"))));
  ExpectSameAsPlain(1e-6);
}

// Murphree efficiency read from the stage's EFFTYPE: the entering vapour
// is freed for the stage's tie, and with EFF below 1 the vapour lies between
// the entering vapour and equilibrium with liquid 1, Y_w = (1 − EFF) YIN_w +
// EFF Psat_w / P with free water present; the plain flash under the same
// efficiency agrees.
TEST_F(StageW, MurphreeEfficiencyBelowOne) {
  ASSERT_NO_FATAL_FAILURE(Build("WATER\"BENZENE\"", "Murphree"));
  ASSERT_NO_FATAL_FAILURE(State(69.0, 1.0, {{"WATER", 0.5}, {"BENZENE", 0.5}}));
  ExpectEnteringVapourFreed(*this, "S.PFLASH2W(1)", {"WATER", "BENZENE"});
  const double eff = 0.5;
  EnteringVapour("PFLASH2W(1)", eff, {{"WATER", 0.2}, {"BENZENE", 0.8}});
  ASSERT_NO_FATAL_FAILURE(VapourFractionGiven("PFLASH2W(1)", 69.0, 0.3));
  const zek::SolveResult r = Solve();
  EXPECT_EQ(r.equations, Expected(true));
  const double t = Get("S.T");
  EXPECT_NEAR(Get("S.Y(\"WATER\")"), (1.0 - eff) * 0.2 + eff * Psat("WATER", t), 1e-9);
  EXPECT_GT(Get("S.LF2"), 0.0);
  ExpectSameAsPlain(1e-7);
  ExpectStageClosed();
}

// A list without water: the flash refuses it at set-up, naming itself
// (its holder has no option that asks for free water).
TEST_F(StageW, WithoutWaterInTheListIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Build("BENZENE\"TOLUENE\""));
  ASSERT_NO_FATAL_FAILURE(State(95.0, 1.0, {{"BENZENE", 0.5}, {"TOLUENE", 0.5}}));
  auto& stage = *dynamic_cast<ZQ_TEXTSTAGEW*>(fs.Model("S"));
  zek::PreparedObject prepared;
  std::string error;
  EXPECT_FALSE(zek::PrepareObject(stage.PFLASH2W(1), prepared, error));
  EXPECT_EQ(error, "S.PFLASH2W(1): SetUpEquations failed (-1): S.PFLASH2W(1): free water needs the water "
                   "component \"Water\" in the component list");
}

// What the host receives from the flash: its own equation names in block
// order (no mixture enthalpy), 6 nc + 16 rows, and rows whose non-zeros
// are the holder's members (the vapour's equilibrium of a component on
// the holder's Y, VF and X1; the water's relation on the holder's X2,
// LF2, X1).  The water's relation and the vapour's clip each hold both
// branches of the condition "liquid 1 stands" (6 nc + 18 equations), the
// same non-zeros on either.
TEST_F(StageW, EquationsTheHostReceivesStandOnTheHoldersMembers) {
  ASSERT_NO_FATAL_FAILURE(Build("WATER\"BENZENE\""));
  ASSERT_NO_FATAL_FAILURE(State(25.0, 1.0, {{"WATER", 0.5}, {"BENZENE", 0.5}}));
  Solve();
  auto& stage = *dynamic_cast<ZQ_TEXTSTAGEW*>(fs.Model("S"));
  ZQ_PROPS_FLASH2W_EXT& flash = stage.PFLASH2W(1);
  const ZQ_EquationRecord& record = flash.EquationRecord();
  const Names names = EquationNames(record);
  EXPECT_EQ(names.size(), 6u * 2 + 18);
  ASSERT_GE(names.size(), 15u);
  EXPECT_EQ(Names(names.begin(), names.begin() + 15),
            (Names{"balance", "balance", "equilibrium", "equilibrium", "free water", "free water",
                   "free water", "vapour summation", "water summation", "fractions", "clipped water",
                   "clipped vapour", "clipped vapour", "nonideal", "nonideal"}));
  auto row = [&](int equation) { return RowOf(record, equation); };
  EXPECT_EQ(row(2), (std::vector<ZQ_VarParam*>{&stage.Y("WATER"), &stage.VF, &flash.VFW,
                                               &flash.K("WATER"), &stage.X1("WATER")}));
  // X2(w) exp(LFW − LF2 + p) = γ1(w) X1(w), p = VFW + max(0, min(LFW, 1)) − 1
  // past liquid 1's end (0 p below it).
  const std::vector<ZQ_VarParam*> water = {&stage.X2("WATER"), &flash.LFW, &stage.LF2,           &flash.VFW,
                                           &flash.LFW,         &flash.GAMMA1("WATER"), &stage.X1("WATER")};
  std::vector<ZQ_VarParam*> both = water;
  both.insert(both.end(), water.begin(), water.end());
  EXPECT_EQ(row(4), both);
  EXPECT_EQ(row(8), (std::vector<ZQ_VarParam*>{&stage.LF1, &stage.LF2, &stage.VF}));
}

}  // namespace
