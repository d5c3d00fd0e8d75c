// The flashes of a holder's equilibrium state (ZQ_PROPS_FLASH2_EXT,
// ZQ_PROPS_FLASH3_EXT) inside small holders written like the column stage:
// the holder owns T, P, the phase compositions and fractions, the phase
// enthalpies, the vapour's density and molar weight and EFFTYPE, and writes
// only its balances and ties; the flash supplies the equilibrium through
// references.  Conformance inside the holder and alone, the references
// resolved to the holder's members, solves against the plain flashes at
// the same state (split, bubble point, duty given, vanished phases, the
// three-phase regions), and Murphree efficiency below 1.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/external_flash_models.h"
#include "platform/base/ferrant.h"
#include "platform/base/property_package.h"
#include "platform/base/three_phase_models.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/platform/external_test_support.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/factory_made.h"

extern "C" {
ZQ_ModelType* PROPS_FLASH2_EXTFactory();
ZQ_ModelType* PROPS_FLASH3_EXTFactory();
}

// A steady flash stage: a feed F of composition ZF and enthalpy HF, the
// duty Q, a liquid FL and a vapour FV leaving at the stage's equilibrium.
// Its own equations are the balances and ties a stage writes: the flash's
// Z is the feed (the component balance), the outlet flows split the feed by
// the fractions, the energy balance, the liquid's properties taken from
// the flash and, under Murphree efficiency, the entering vapour Y_HYT
// handed to it.
class ZQ_TEXTSTAGE : public ZQ_Frame<ZQ_TEXTSTAGE, ZQ_GENERICMODEL>,
                     public property_test::OneLiquidStageGroup {
 public:
  explicit ZQ_TEXTSTAGE(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TEXTSTAGE\t2006.5"; }

  // The feed, the phases and the outlet flows are the group's.
  ZQ_INTEGERSET ZQ_PFLASH2_SET1;
  vandor_test::FactoryMadeElements<ZQ_ARRAY_I<ZQ_PROPS_FLASH2_EXT, ZQ_PROPS_FLASH2_EXT>,
                                   PROPS_FLASH2_EXTFactory>
      PFLASH2;

  template <class R>
  void members(R& r) {
    stageMembers(r);
    r(ZQ_PFLASH2_SET1, "ZQ_PFLASH2_SET1", nullptr);
    r(PFLASH2, "PFLASH2", nullptr);
  }
  void dims() {
    stageDims(*ComponentList);
    PFLASH2.SetDim(ZQ_PFLASH2_SET1);
  }
  template <class A>
  void internalSets(A& a) {
    a.set(1, ZQ_PFLASH2_SET1, ZQ_IntSetValue(1, 1));
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TEXTSTAGE::equationsBody(M& m) {
  using namespace vandor::dsl;
  using namespace property_test;
  m.block(1, [&] { FeedTie(m, 1, *this, PFLASH2(1)); });
  m.block(2, [&] { OutletFlows(m, 2, *this); });
  m.block(3, [&] { EnergyBalance(m, 4, *this); });
  m.block(4, [&] {
    m.eq(5, PFLASH2(1).RHOL == RHOL);
    m.eq(6, PFLASH2(1).RHOML == RHOML);
    m.eq(7, PFLASH2(1).MWL == MWL);
  });
  m.block(5, [&] { EnteringVapourTie(m, 8, *this, PFLASH2(1)); });
}
VR_DEFINE_EQUATIONS(ZQ_TEXTSTAGE)
VR_MODEL_EXPORTS(TEXTSTAGE)

// The same stage with two liquids, as the column stage holds its
// three-phase flash.
class ZQ_TEXTSTAGE3 : public ZQ_Frame<ZQ_TEXTSTAGE3, ZQ_GENERICMODEL>,
                      public property_test::StageFeedGroup,
                      public property_test::StageVapourGroup,
                      public property_test::TwoLiquidPropertiesGroup {
 public:
  explicit ZQ_TEXTSTAGE3(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TEXTSTAGE3\t2006.5"; }

  // The feed, the vapour and the phases' properties are the groups'.
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X1, X2;
  ZQ_LIQFRACTION LF1, LF2;
  ZQ_VAPFRACTION VF;
  ZQ_FLOW_MOL_LIQ FL1, FL2;
  ZQ_FLOW_MOL_VAP FV;
  ZQ_INTEGERSET ZQ_PFLASH3_SET1;
  vandor_test::FactoryMadeElements<ZQ_ARRAY_I<ZQ_PROPS_FLASH3_EXT, ZQ_PROPS_FLASH3_EXT>,
                                   PROPS_FLASH3_EXTFactory>
      PFLASH3;

  template <class R>
  void members(R& r) {
    feedMembers(r);
    r(X1, "X1", "Liquid 1 mole fractions");
    r(X2, "X2", "Liquid 2 mole fractions");
    vapourMembers(r);
    r(LF1, "LF1", "Liquid 1 fraction");
    r(LF2, "LF2", "Liquid 2 fraction");
    r(VF, "VF", "Vapour fraction");
    propertyMembers(r);
    r(FL1, "FL1", "Liquid 1 flow");
    r(FL2, "FL2", "Liquid 2 flow");
    r(FV, "FV", "Vapour flow");
    r(ZQ_PFLASH3_SET1, "ZQ_PFLASH3_SET1", nullptr);
    r(PFLASH3, "PFLASH3", nullptr);
  }
  void dims() {
    for (auto* a : {&ZF, &X1, &X2, &Y, &Y_HYT}) a->SetDim(*ComponentList);
    PFLASH3.SetDim(ZQ_PFLASH3_SET1);
  }
  template <class A>
  void internalSets(A& a) {
    a.set(1, ZQ_PFLASH3_SET1, ZQ_IntSetValue(1, 1));
  }
  void starts(vandor::Starter& s) { s.unwalked("the walk's order would start what the tests solve from the flash's own start"); }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TEXTSTAGE3::equationsBody(M& m) {
  using namespace vandor::dsl;
  using namespace property_test;
  m.block(1, [&] { FeedTie(m, 1, *this, PFLASH3(1)); });
  m.block(2, [&] {
    m.eq(2, FL1 == LF1 * F);
    m.eq(3, FL2 == LF2 * F);
    m.eq(4, FV == VF * F);
  });
  m.block(3, [&] { m.eq(5, F * HF + Q == FL1 * HL1 + FL2 * HL2 + FV * HV); });
  m.block(4, [&] {
    m.eq(6, PFLASH3(1).RHOL1 == RHOL1);
    m.eq(7, PFLASH3(1).RHOL2 == RHOL2);
    m.eq(8, PFLASH3(1).RHOML1 == RHOML1);
    m.eq(9, PFLASH3(1).RHOML2 == RHOML2);
    m.eq(10, PFLASH3(1).MWL1 == MWL1);
    m.eq(11, PFLASH3(1).MWL2 == MWL2);
  });
  m.block(5, [&] { EnteringVapourTie(m, 12, *this, PFLASH3(1)); });
}
VR_DEFINE_EQUATIONS(ZQ_TEXTSTAGE3)
VR_MODEL_EXPORTS(TEXTSTAGE3)

namespace {

using namespace property_test;

// A point of the two-phase stage for the check: the feed, the state and a
// point for the flash's own unknowns, the wide and clipped fractions given.
Values Stage2(double vfw, double vf) { return TwoPhaseStageState("PFLASH2(1).", vfw, vf); }
Values Murphree2() {
  Values v = Stage2(0.4, 0.4);
  AppendHolderMurphree(v, MurphreeInputs(), "PFLASH2(1).");
  return v;
}

Values Stage3(double vfw, double vf, double lfw, double lf2) {
  Values v = {{"T", 69.0},
              {"P", 1.0},
              {"F", 100.0},
              {"ZF(\"WATER\")", 0.5},
              {"ZF(\"BENZENE\")", 0.5}};
  Append(v, WaterBenzeneLiquids());
  Append(v, {{"Y(\"WATER\")", 0.3},
             {"Y(\"BENZENE\")", 0.7},
             {"VF", vf},
             {"LF2", lf2},
             {"LF1", 1.0 - vf - lf2},
             {"PFLASH3(1).VFW", vfw},
             {"PFLASH3(1).LFW", lfw}});
  Append(v, WaterBenzeneVapourRatios(), "PFLASH3(1).");
  Append(v, WaterBenzeneActivities(), "PFLASH3(1).");
  return v;
}

const bool kRegistered =
    RegisterCases("PROPS_FLASH2_EXT_stage_", kTwoPhaseRegions, [](const auto& r) {
      return conformance::Config{.type = "TEXTSTAGE",
                                 .factory = TEXTSTAGEFactory,
                                 .components = "BENZENE\"TOLUENE\"",
                                 .values = Stage2(r.vfw, r.vf)};
    });

// The three-phase stage in three configurations: all three phases, the
// liquids without vapour, the vapour alone.
const bool kRegistered3 = [] {
  for (const ThreePhaseRegion& r : kThreePhaseRegions) {
    const std::string name = r.name;
    if (name != "three_phases" && name != "two_liquids" && name != "vapour_alone") continue;
    conformance::Registration(("PROPS_FLASH3_EXT_stage_" + name).c_str(),
                              {.type = "TEXTSTAGE3",
                               .factory = TEXTSTAGE3Factory,
                               .components = "WATER\"BENZENE\"",
                               .values = Stage3(r.vfw, r.vf, r.lfw, r.lf2)});
  }
  return true;
}();

}  // namespace

VR_CONFORMANCE(PROPS_FLASH2_EXT_stage_murphree,
               {.type = "TEXTSTAGE",
                .factory = TEXTSTAGEFactory,
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"EFFTYPE", KRValue("Murphree")}},
                .values = Murphree2()});
VR_CONFORMANCE(PROPS_FLASH2_EXT_alone, {.type = "PROPS_FLASH2_EXT",
                                        .components = "BENZENE\"TOLUENE\"",
                                        .values = TwoPhaseAloneState(0.4, 0.4)});
// Alone, EFFTYPE is a member the flowsheet makes at the first build.
VR_CONFORMANCE(PROPS_FLASH2_EXT_alone_murphree,
               {.type = "PROPS_FLASH2_EXT",
                .components = "BENZENE\"TOLUENE\"",
                .values =
                    [] {
                      Values v = TwoPhaseAloneState(0.4, 0.4);
                      Append(v, MurphreeInputs());
                      return v;
                    }(),
                .prepare =
                    [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
                      if (built) return;
                      ASSERT_TRUE(fs.Build().ok);
                      ASSERT_TRUE(fs.SetValue("M.EFFTYPE", KRValue("Murphree"))) << fs.Error();
                    }});
VR_CONFORMANCE(PROPS_FLASH3_EXT_stage_murphree,
               {.type = "TEXTSTAGE3",
                .factory = TEXTSTAGE3Factory,
                .components = "WATER\"BENZENE\"",
                .options = {{"EFFTYPE", KRValue("Murphree")}},
                .values = [] {
                  Values v = Stage3(0.3, 0.3, 0.3, 0.3);
                  AppendHolderMurphree(v, WaterBenzeneMurphreeInputs(), "PFLASH3(1).");
                  return v;
                }()});

namespace {

TEST(ExternalFlashMembers, ReferencesFirstThenTheFlashsOwn) {
  ZQ_PROPS_FLASH2_EXT two;
  ZQ_PROPS_FLASH3_EXT three;
  EXPECT_EQ(MemberNames(two),
            (Names{"ComponentList", "T", "P", "Y", "VF", "HV", "RHOV", "MWV", "EFFTYPE", "X",
                   "LF", "HL", "Z", "VFW", "RHOL", "RHOML", "MWL", "K", "YIN", "EFF"}));
  EXPECT_EQ(MemberNames(three),
            (Names{"ComponentList", "T", "P", "Y", "VF", "HV", "RHOV", "MWV", "EFFTYPE",
                   "X1", "X2", "LF1", "LF2", "HL1", "HL2", "Z", "VFW", "RHOL1", "RHOL2",
                   "RHOML1", "RHOML2", "MWL1", "MWL2", "LFW", "K", "KID", "KLL", "GAMMA1",
                   "GAMMA2", "YIN", "EFF"}));
}

// A stage and, beside it in the same flowsheet, the plain flash REF at the
// stage's state, for comparison.
class Stage : public StageBesidePlain {
 protected:
  void Build(const char* stage, zek::ModelFactory factory, const char* plain,
             const char* components) {
    ASSERT_NO_FATAL_FAILURE(AddBoth(stage, factory, plain, components));
    Rebuild();
  }
  void Rebuild() { Sheet::Build(); }
};

const std::vector<const char*> kBT = {"BENZENE", "TOLUENE"};

class Stage2 : public Stage {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(
        Build("TEXTSTAGE", TEXTSTAGEFactory, "PROPS_FLASH2", "BENZENE\"TOLUENE\""));
  }
  // Everything the stage takes from its flash equals the plain flash's.
  void ExpectSameAsPlain(double tolerance) {
    for (const char* m : {"LF", "VF", "HL", "HV", "RHOV", "MWV", "RHOL", "RHOML", "MWL"})
      ExpectSame(m, m, tolerance);
    for (const char* c : kBT) {
      ExpectSame(Of("X", c), Of("X", c), tolerance);
      ExpectSame(Of("Y", c), Of("Y", c), tolerance);
    }
    ExpectSame("PFLASH2(1).VFW", "VFW", tolerance);
  }
};

// The references are the holder's members themselves; the flash's Z, RHOL,
// RHOML and MWL are its own.
TEST_F(Stage2, ReferencesAreTheHoldersMembers) {
  auto& stage = *dynamic_cast<ZQ_TEXTSTAGE*>(fs.Model("S"));
  ZQ_PROPS_FLASH2_EXT& flash = stage.PFLASH2(1);
  ExpectVapourReferences(flash, stage);
  ExpectLiquidReferences(flash, stage);
  EXPECT_NE(static_cast<void*>(&flash.RHOL), static_cast<void*>(&stage.RHOL));
  EXPECT_EQ(flash.Z.ElementCount(), 2);
  // Without Murphree efficiency the entering vapour takes no part.
  ExpectEnteringVapourUnused(*this, "S.PFLASH2(1)", kBT);
}

// At given T and P the stage's split and phase properties are the plain
// flash's; the flash adds its 3 nc + 10 equations and the stage's own nc + 6
// close the system.  Then the duty of that state given instead of T brings
// T back.
TEST_F(Stage2, SplitAsThePlainFlashAndTemperatureFromTheDuty) {
  State(95.0, 1.0, {{"BENZENE", 0.5}, {"TOLUENE", 0.5}});
  zek::SolveResult r = Solve();
  // Plain flash: 3 nc + 16; the flash: 3 nc + 10; the stage: nc + 6.
  EXPECT_EQ(r.equations, (3 * 2 + 16) + (3 * 2 + 10) + (2 + 6));
  ExpectSameAsPlain(1e-9);
  ASSERT_GT(Get("S.VF"), 0.05);
  ASSERT_LT(Get("S.VF"), 0.95);
  // The flash's Z is the overall composition of the split.
  for (const char* c : kBT)
    EXPECT_NEAR(Get(Of("S.PFLASH2(1).Z", c)),
                Get("S.LF") * Get(Of("S.X", c)) + Get("S.VF") * Get(Of("S.Y", c)), 1e-12);
  // The stage's energy balance: Q = FL HL + FV HV - F HF, here with HF = 0.
  const double q = Get("S.Q");
  EXPECT_NEAR(q, 100.0 * (Get("REF.LF") * Get("REF.HL") + Get("REF.VF") * Get("REF.HV")),
              1e-9 * std::fabs(q));

  Free("S.T", 60.0);
  Fix("S.Q", q);
  Solve();
  EXPECT_NEAR(Get("S.T"), 95.0, 1e-6);
  ExpectSameAsPlain(1e-6);
}

// What the host receives from the flash: its own equation names, and rows
// whose non-zeros are the holder's members (the equilibrium row of a
// component on the holder's Y, X and VF).
TEST_F(Stage2, EquationsTheHostReceivesStandOnTheHoldersMembers) {
  State(95.0, 1.0, {{"BENZENE", 0.5}, {"TOLUENE", 0.5}});
  Solve();
  auto& stage = *dynamic_cast<ZQ_TEXTSTAGE*>(fs.Model("S"));
  const ZQ_EquationRecord& record = stage.PFLASH2(1).EquationRecord();
  const Names names = EquationNames(record);
  ASSERT_GE(names.size(), 7u);
  EXPECT_EQ(Names(names.begin(), names.begin() + 7),
            (Names{"balance", "balance", "equilibrium", "equilibrium", "summation", "fractions",
                   "clipped"}));
  // The equilibrium of benzene.
  const std::vector<ZQ_VarParam*> expected = {
      &stage.Y("BENZENE"), &stage.VF, &stage.PFLASH2(1).VFW, &stage.PFLASH2(1).K("BENZENE"),
      &stage.X("BENZENE")};
  EXPECT_EQ(RowOf(record, 2), expected);
}

// The saturated liquid: the flash's wide fraction given 0 and T free gives
// the bubble temperature, as the plain flash's, and Raoult's by hand.
TEST_F(Stage2, BubblePointAsThePlainFlash) {
  State(95.0, 1.0, {{"BENZENE", 0.5}, {"TOLUENE", 0.5}});
  for (const char* m : {"S.T", "REF.T"}) Free(m, 90.0);
  for (const char* m : {"S.PFLASH2(1).VFW", "REF.VFW"}) Fix(m, 0.0);
  Solve();
  const double t = Get("S.T");
  EXPECT_NEAR(t, Get("REF.T"), 1e-9);
  EXPECT_NEAR(0.5 * Psat("BENZENE", t) + 0.5 * Psat("TOLUENE", t), 1.0, 1e-9);
  EXPECT_EQ(Get("S.VF"), 0.0);
  EXPECT_EQ(Get("S.FV"), 0.0);
  ExpectSameAsPlain(1e-8);
}

// Beyond either boundary the stage stays solvable: the phase present has
// the feed's composition, the other is incipient, as in the plain flash.
TEST_F(Stage2, VanishedPhaseAsThePlainFlash) {
  struct Case {
    double t;
    bool liquid;
  } cases[] = {{50.0, true}, {150.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    State(c.t, 1.0, {{"BENZENE", 0.3}, {"TOLUENE", 0.7}});
    Solve();
    EXPECT_EQ(Get("S.VF"), c.liquid ? 0.0 : 1.0);
    if (c.liquid)
      EXPECT_LT(Get("S.PFLASH2(1).VFW"), 0.0);
    else
      EXPECT_GT(Get("S.PFLASH2(1).VFW"), 1.0);
    EXPECT_NEAR(Get(Of(c.liquid ? "S.X" : "S.Y", "BENZENE")), 0.3, 1e-10);
    ExpectSameAsPlain(1e-8);
  }
}

// Murphree efficiency read from the stage's EFFTYPE: the entering vapour is
// freed for the stage's tie, and with EFF below 1 the vapour lies between
// the entering vapour and equilibrium, Y = (1 - EFF) YIN + EFF K X; both
// phases summing to one put the liquid at its bubble point at T,
// x_B = (1 - K_T) / (K_B - K_T), and the balance gives VF = (z - x) / (y - x).
// The plain flash under the same efficiency agrees.
TEST_F(Stage2, MurphreeEfficiencyBelowOne) {
  ASSERT_TRUE(fs.SetValue("S.EFFTYPE", KRValue("Murphree")));
  ASSERT_TRUE(fs.SetValue("REF.EFFTYPE", KRValue("Murphree")));
  Rebuild();
  ExpectEnteringVapourFreed(*this, "S.PFLASH2(1)", kBT);
  State(95.0, 1.0, {{"BENZENE", 0.5}, {"TOLUENE", 0.5}});
  const double yin[] = {0.7, 0.3};
  const double eff = 0.6;
  EnteringVapour("PFLASH2(1)", eff, {{"BENZENE", yin[0]}, {"TOLUENE", yin[1]}});
  zek::SolveResult r = Solve();
  // The stage adds its nc ties of the entering vapour.
  EXPECT_EQ(r.equations, (3 * 2 + 16) + (3 * 2 + 10) + (2 + 6) + 2);
  const double kb = Psat("BENZENE", 95.0), kt = Psat("TOLUENE", 95.0);
  const double xb = (1.0 - kt) / (kb - kt);
  const double yb = (1.0 - eff) * yin[0] + eff * kb * xb;
  EXPECT_NEAR(Get("S.X(\"BENZENE\")"), xb, 1e-8);
  EXPECT_NEAR(Get("S.Y(\"BENZENE\")"), yb, 1e-8);
  EXPECT_NEAR(Get("S.Y(\"TOLUENE\")"), (1.0 - eff) * yin[1] + eff * kt * (1.0 - xb), 1e-8);
  const double vf = (0.5 - xb) / (yb - xb);
  ASSERT_GT(vf, 0.05);
  ASSERT_LT(vf, 0.95);
  EXPECT_NEAR(Get("S.VF"), vf, 1e-8);
  ExpectSameAsPlain(1e-8);
}

// A holder whose vapour fraction is of another type than the stages':
// the reference finds no target of its type, and the build says which.
class ZQ_TEXTWRONG : public ZQ_Frame<ZQ_TEXTWRONG, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TEXTWRONG(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TEXTWRONG\t2006.5"; }
  ZQ_EFFICTYPE EFFTYPE;
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X, Y;
  ZQ_LIQFRACTION LF;
  ZQ_FRACTION VF;
  ZQ_ENTH_MOL_LIQ HL;
  ZQ_ENTH_MOL_VAP HV;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_MOLWEIGHT MWV;
  vandor_test::FactoryMade<ZQ_PROPS_FLASH2_EXT> m_flash{PROPS_FLASH2_EXTFactory};
  ZQ_PROPS_FLASH2_EXT& FLASH = *m_flash;
  template <class R>
  void members(R& r) {
    r(EFFTYPE, "EFFTYPE", nullptr);
    r(T, "T", nullptr);
    r(P, "P", nullptr);
    r(X, "X", nullptr);
    r(Y, "Y", nullptr);
    r(LF, "LF", nullptr);
    r(VF, "VF", nullptr);
    r(HL, "HL", nullptr);
    r(HV, "HV", nullptr);
    r(RHOV, "RHOV", nullptr);
    r(MWV, "MWV", nullptr);
    r(FLASH, "FLASH", nullptr);
  }
};

TEST(ExternalFlashHolder, MemberOfAnotherTypeIsNamed) {
  zek::Flowsheet fs;
  auto* holder = new ZQ_TEXTWRONG(true);
  holder->AddRef();
  ASSERT_TRUE(fs.AdoptModel(holder, "W"));
  const zek::BuildResult r = fs.Build();
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("external reference \"VF\" has no target"), std::string::npos)
      << r.error;
  EXPECT_EQ(r.error.find("\"LF\""), std::string::npos) << r.error;
}

class Stage3 : public Stage {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(
        Build("TEXTSTAGE3", TEXTSTAGE3Factory, "PROPS_FLASH3", "WATER\"BENZENE\""));
  }
  void ExpectSameAsPlain(double tolerance) {
    ExpectTwoLiquidsAsPlain({"WATER", "BENZENE"}, tolerance);
  }
};

TEST_F(Stage3, ReferencesAreTheHoldersMembers) {
  auto& stage = *dynamic_cast<ZQ_TEXTSTAGE3*>(fs.Model("S"));
  ZQ_PROPS_FLASH3_EXT& flash = stage.PFLASH3(1);
  ExpectVapourReferences(flash, stage);
  ExpectTwoLiquidReferences(flash, stage);
  // The flash starts the stage's liquids apart, liquid 2 the water-rich.
  EXPECT_GT(Get("S.X2(\"WATER\")"), 0.9);
  EXPECT_LT(Get("S.X1(\"WATER\")"), 0.1);
}

// Feeds in each region of phases at 1 bar: the stage's split is the plain
// three-phase flash's.
struct RegionCase {
  double t, water;
  bool vapour, l1, l2;
};

class Regions3 : public Stage3, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(Regions3, SplitAsThePlainFlash) {
  const RegionCase c = GetParam();
  State(c.t, 1.0, {{"WATER", c.water}, {"BENZENE", 1.0 - c.water}});
  zek::SolveResult r = Solve();
  // Plain flash: 8 nc + 20; the flash: 8 nc + 16; the stage: nc + 10.
  EXPECT_EQ(r.equations, (8 * 2 + 20) + (8 * 2 + 16) + (2 + 10));
  EXPECT_EQ(Get("S.VF") > 1e-9, c.vapour);
  EXPECT_EQ(Get("S.LF1") > 1e-9, c.l1);
  EXPECT_EQ(Get("S.LF2") > 1e-9, c.l2);
  ExpectSameAsPlain(1e-8);
  for (const char* comp : {"WATER", "BENZENE"})
    EXPECT_NEAR(Get(Of("S.PFLASH3(1).Z", comp)), Get(Of("S.ZF", comp)), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Stage3, Regions3,
                         ::testing::Values(RegionCase{25.0, 0.5, false, true, true},
                                           RegionCase{25.0, 0.001, false, true, false},
                                           RegionCase{75.0, 0.05, true, true, false},
                                           RegionCase{120.0, 0.5, true, false, false}));

// The heteroazeotrope: the stage's vapour fraction given, T free; the
// three phases as the plain flash finds them.
TEST_F(Stage3, ThreePhasesAsThePlainFlash) {
  State(69.0, 1.0, {{"WATER", 0.5}, {"BENZENE", 0.5}});
  ASSERT_NO_FATAL_FAILURE(VapourFractionGiven("PFLASH3(1)", 69.0, 0.3));
  Solve();
  EXPECT_NEAR(Get("S.T"), Get("REF.T"), 1e-8);
  EXPECT_GT(Get("S.LF1"), 0.0);
  EXPECT_GT(Get("S.LF2"), 0.0);
  ExpectSameAsPlain(1e-7);
}

// Murphree efficiency below 1 with vapour and liquid 1: the vapour lies
// between the entering vapour and equilibrium with liquid 1 by the package
// (its ratios with the NRTL liquid are γ Psat / P),
// and the phases close the balance.
TEST_F(Stage3, MurphreeEfficiencyBelowOne) {
  ASSERT_TRUE(fs.SetValue("S.EFFTYPE", KRValue("Murphree")));
  Rebuild();
  const double t = 75.0, eff = 0.6;
  State(t, 1.0, {{"WATER", 0.05}, {"BENZENE", 0.95}});
  const double yin[] = {0.1, 0.9};
  const char* names[] = {"WATER", "BENZENE"};
  for (int i = 0; i < 2; ++i) Fix(Of("S.Y_HYT", names[i]), yin[i]);
  Fix("S.PFLASH3(1).EFF", eff);
  Solve();
  const double vf = Get("S.VF");
  ASSERT_GT(vf, 0.01);
  ASSERT_LT(vf, 0.99);
  EXPECT_NEAR(Get("S.LF2"), 0.0, 1e-12);
  std::vector<double> x1;
  for (const char* c : names) x1.push_back(Get(Of("S.X1", c)));
  const ferrant::PropertyPackage package(Components({"WATER", "BENZENE"}),
                                         ferrant::LiquidModel::kNrtl);
  const std::vector<ferrant::Deriv> k = package.KValues(t, 1.0, x1);
  double sumY = 0.0;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(names[i]);
    const double y = Get(Of("S.Y", names[i]));
    EXPECT_NEAR(y, (1.0 - eff) * yin[i] + eff * k[i].v * x1[i], 1e-8);
    EXPECT_NEAR(Get("S.LF1") * x1[i] + vf * y, Get(Of("S.ZF", names[i])), 1e-9);
    sumY += y;
  }
  EXPECT_NEAR(sumY, 1.0, 1e-9);
  EXPECT_NEAR(x1[0] + x1[1], 1.0, 1e-9);
}

}  // namespace
