// The electrolyte flash of a holder's equilibrium state (ZQ_PROPS_EFLASH_EXT)
// inside a small holder written like the column stage, which holds the
// two-phase flash ZQ_PROPS_FLASH2_EXT without true components and the
// electrolyte one with them, maps the flash's GEN to its RATEELEC and takes
// its internal energy from the flash's H.  Conformance inside the holder
// (split, vanished phases, Murphree, liquid held) and alone; the references
// resolved to the holder's members; solves against the two-phase kind at
// the same state, with the generation 0 on the holder's member; the
// equations and non-zeros the host receives.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/external_electrolyte_models.h"
#include "platform/base/external_flash_models.h"
#include "platform/base/ferrant.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/platform/external_test_support.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/factory_made.h"

extern "C" {
ZQ_ModelType* PROPS_EFLASH_EXTFactory();
ZQ_ModelType* PROPS_FLASH2_EXTFactory();
}

// A steady stage: a feed F of composition ZF and enthalpy HF, the duty Q, a
// liquid FL and a vapour FV leaving at the stage's equilibrium.  Like the
// column stage it holds PFLASH2 without true components and PEFLASH2 with
// them, passes its VALIDPHASES and chemistry name on to the electrolyte
// flash, maps that flash's GEN to its own RATEELEC, and takes the
// enthalpy of its contents from the flash's H with true components.  Its
// own equations: the flash's Z tied to the feed, the outlet flows,
// the energy balance, the liquid's properties taken from the flash and,
// under Murphree efficiency, the entering vapour Y_HYT handed to it.
class ZQ_TEXTTCSTAGE : public ZQ_Frame<ZQ_TEXTTCSTAGE, ZQ_GENERICMODEL>,
                       public property_test::OneLiquidStageGroup {
 public:
  explicit ZQ_TEXTTCSTAGE(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TEXTTCSTAGE\t2006.5"; }

  // The feed, the phases and the outlet flows are the group's.
  ZQ_YESNO TRUECOMPS;
  ZQ_VALIDPHASETYPE VALIDPHASES;
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> RATEELEC;
  ZQ_INTEGERSET ZQ_PFLASH2_SET1, ZQ_PEFLASH2_SET1;
  vandor_test::FactoryMadeElements<ZQ_ARRAY_I<ZQ_PROPS_FLASH2_EXT, ZQ_PROPS_FLASH2_EXT>,
                                   PROPS_FLASH2_EXTFactory>
      PFLASH2;
  vandor_test::FactoryMadeElements<ZQ_ARRAY_I<ZQ_PROPS_EFLASH_EXT, ZQ_PROPS_EFLASH_EXT>,
                                   PROPS_EFLASH_EXTFactory>
      PEFLASH2;

  template <class R>
  void members(R& r) {
    r(TRUECOMPS, "TRUECOMPS", nullptr);
    r(VALIDPHASES, "VALIDPHASES", nullptr);
    r(CHEMISTRYNAME, "CHEMISTRYNAME", nullptr);
    stageMembers(r);
    r(RATEELEC, "RATEELEC", "Electrolyte chemistry component generation rate");
    r(ZQ_PFLASH2_SET1, "ZQ_PFLASH2_SET1", nullptr);
    r(PFLASH2, "PFLASH2", nullptr);
    r(ZQ_PEFLASH2_SET1, "ZQ_PEFLASH2_SET1", nullptr);
    // The flash's GEN is this stage's RATEELEC.
    r(PEFLASH2, "PEFLASH2", nullptr)->ExternalsMap("GEN\0RATEELEC\0");
  }
  void dims() {
    stageDims(*ComponentList);
    RATEELEC.SetDim(*ComponentList);
    PFLASH2.SetDim(ZQ_PFLASH2_SET1);
    PEFLASH2.SetDim(ZQ_PEFLASH2_SET1);
  }
  bool TrueComponents() { return !vandor::dsl::is(TRUECOMPS, "No"); }
  template <class A>
  void internalSets(A& a) {
    a.set(1, ZQ_PFLASH2_SET1, ZQ_IntSetValue(1, TrueComponents() ? 0 : 1));
    a.set(2, ZQ_PEFLASH2_SET1, ZQ_IntSetValue(1, TrueComponents() ? 1 : 0));
  }
  template <class A>
  void assignments(A& a) {
    for (int i : vandor::dsl::each(ZQ_PEFLASH2_SET1)) {
      a(3, PEFLASH2(i).VALIDPHASES, VALIDPHASES.v());
      a(4, PEFLASH2(i).CHEMID, CHEMISTRYNAME.v());
    }
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TEXTTCSTAGE::equationsBody(M& m) {
  using namespace vandor::dsl;
  using namespace property_test;
  const bool tc = TrueComponents();
  // The component balance reaches the split through the flash's Z, as the
  // condenser's mixed feed does.
  m.block(1, [&] {
    if (tc)
      FeedTie(m, 1, *this, PEFLASH2(1));
    else
      FeedTie(m, 1, *this, PFLASH2(1));
  });
  m.block(2, [&] { OutletFlows(m, 2, *this); });
  m.block(3, [&] {
    if (tc)
      m.eq(4, F * HF + Q == F * PEFLASH2(1).H);
    else
      EnergyBalance(m, 5, *this);
  });
  auto liquid = [&](auto& flash) {
    m.eq(6, flash.RHOML == RHOML);
    m.eq(7, flash.RHOL == RHOL);
    m.eq(8, flash.MWL == MWL);
  };
  m.block(4, [&] {
    if (tc)
      liquid(PEFLASH2(1));
    else
      liquid(PFLASH2(1));
  });
  m.block(5, [&] {
    if (tc)
      EnteringVapourTie(m, 9, *this, PEFLASH2(1));
    else
      EnteringVapourTie(m, 9, *this, PFLASH2(1));
  });
}
VR_DEFINE_EQUATIONS(ZQ_TEXTTCSTAGE)
VR_MODEL_EXPORTS(TEXTTCSTAGE)

namespace {

using namespace property_test;

const std::vector<const char*> kBT = {"BENZENE", "TOLUENE"};

// A point of the stage with true components: the feed, the state, the
// flash's own unknowns, the wide and clipped fractions given, and a
// generation away from 0.
Values StageTC(double vfw, double vf) {
  Values v = TwoPhaseStageState("PEFLASH2(1).", vfw, vf);
  Append(v, {{"HF", 10.0},
             {"Q", 50.0},
             {"PEFLASH2(1).H", 20.0},
             {Of("RATEELEC", "BENZENE"), 0.02},
             {Of("RATEELEC", "TOLUENE"), -0.01},
             {Of("PEFLASH2(1).Z", "BENZENE"), 0.5},
             {Of("PEFLASH2(1).Z", "TOLUENE"), 0.5}});
  return v;
}
Values MurphreeTC() {
  Values v = StageTC(0.4, 0.4);
  AppendHolderMurphree(v, MurphreeInputs(), "PEFLASH2(1).");
  return v;
}
// The flash alone: its references reach members the flowsheet makes for
// it, which the check perturbs like its own.
Values AloneState(double vfw, double vf) {
  Values v = TwoPhaseAloneState(vfw, vf);
  Append(v, {{"GEN(\"BENZENE\")", 0.02}, {"GEN(\"TOLUENE\")", -0.01}});
  return v;
}

const std::vector<std::pair<std::string, KRValue>> kTrueComps = {{"TRUECOMPS", KRValue("Yes")}};

const bool kRegistered =
    RegisterCases("PROPS_EFLASH_EXT_stage_", kTwoPhaseRegions, [](const TwoPhaseRegion& r) {
      return conformance::Config{.type = "TEXTTCSTAGE",
                                 .factory = TEXTTCSTAGEFactory,
                                 .components = "BENZENE\"TOLUENE\"",
                                 .options = kTrueComps,
                                 .values = StageTC(r.vfw, r.vf)};
    });

}  // namespace

VR_CONFORMANCE(PROPS_EFLASH_EXT_stage_murphree,
               {.type = "TEXTTCSTAGE",
                .factory = TEXTTCSTAGEFactory,
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"TRUECOMPS", KRValue("Yes")}, {"EFFTYPE", KRValue("Murphree")}},
                .values = MurphreeTC()});
// The liquid held at a state that would flash.
VR_CONFORMANCE(PROPS_EFLASH_EXT_stage_liquid_only,
               {.type = "TEXTTCSTAGE",
                .factory = TEXTTCSTAGEFactory,
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"TRUECOMPS", KRValue("Yes")}, {"VALIDPHASES", KRValue("Liquid-Only")}},
                .values = StageTC(0.3, 0.0)});
// The same holder without true components, on the two-phase kind.
VR_CONFORMANCE(PROPS_EFLASH_EXT_stage_without_true_components,
               {.type = "TEXTTCSTAGE",
                .factory = TEXTTCSTAGEFactory,
                .components = "BENZENE\"TOLUENE\"",
                .values = [] {
                  Values v = StageTC(0.4, 0.4);
                  for (auto& [path, value] : v)
                    if (path.rfind("PEFLASH2", 0) == 0) path.erase(1, 1);  // PFLASH2
                  std::erase_if(v, [](const auto& p) { return p.first == "PFLASH2(1).H"; });
                  return v;
                }()});
VR_CONFORMANCE(PROPS_EFLASH_EXT_alone, {.type = "PROPS_EFLASH_EXT",
                                        .components = "BENZENE\"TOLUENE\"",
                                        .values = AloneState(0.4, 0.4)});

namespace {

TEST(ExternalElectrolyteMembers, OptionsThenReferencesThenTheFlashsOwn) {
  ZQ_PROPS_EFLASH_EXT flash;
  EXPECT_EQ(MemberNames(flash),
            (Names{"ComponentList", "CHEMID", "VALIDPHASES", "T", "P", "Y", "VF", "HV", "RHOV",
                   "MWV", "EFFTYPE", "X", "LF", "HL", "GEN", "Z", "H", "VFW", "RHOL", "RHOML",
                   "MWL", "K", "YIN", "EFF"}));
  // Typed as the column stage reads them.
  static_assert(std::is_same_v<decltype(flash.RHOL), ZQ_DENS_MOL>);
  static_assert(std::is_same_v<decltype(flash.H), ZQ_ENTH_MOL>);
  static_assert(std::is_same_v<decltype(flash.RHOML), ZQ_DENS_MASS_LIQ>);
  static_assert(std::is_same_v<decltype(flash.MWL), ZQ_MOLWEIGHT>);
  EXPECT_STREQ(flash.VALIDPHASES.v(), "Vapor-Liquid");
}

// Two stages over one benzene-toluene list: S without true components (its
// flash the two-phase kind) and E with them (the electrolyte kind), at the
// same state; E names a one-solution chemistry, as the column stage does.
class TrueComponents : public ::testing::Test, public Sheet {
 protected:
  TrueComponents() : Sheet("") {}
  void SetUp() override {
    fs.RegisterFactory("TEXTTCSTAGE", TEXTTCSTAGEFactory);
    auto* chemistry = vandor::NewObject<ZQ_CHEMISTRY>();
    chemistry->AddRef();
    ASSERT_NE(fs.AdoptStructure(chemistry, "Chemistry.GC1"), nullptr) << fs.Error();
    chemistry->SOLUTIONS.SetByUser(ZQ_IntSetValue(1, 1));
    for (const char* s : {"S", "E"}) ASSERT_NE(fs.AddModel("TEXTTCSTAGE", s), nullptr);
    ASSERT_TRUE(fs.SetComponents("L", "BENZENE\"TOLUENE\"")) << fs.Error();
    for (const char* s : {"S", "E"}) ASSERT_TRUE(fs.UseList(s, "L")) << fs.Error();
    ASSERT_TRUE(fs.SetValue("E.TRUECOMPS", KRValue("Yes")));
    for (const char* s : {"S.", "E."})
      ASSERT_TRUE(fs.SetValue(std::string(s) + "CHEMISTRYNAME", KRValue("Chemistry.GC1")));
    Rebuild();
  }
  void Rebuild() { Build(); }
  ZQ_TEXTTCSTAGE& Stage(const char* name) { return *static_cast<ZQ_TEXTTCSTAGE*>(fs.Model(name)); }
  // The feed and the state of both stages; the generation starts away
  // from 0.
  void State(double t, double p, const double (&z)[2]) {
    for (const char* s : {"S.", "E."}) {
      const std::string st(s);
      Fix(st + "T", t);
      Fix(st + "P", p);
      Fix(st + "F", 100.0);
      Fix(st + "HF", 0.0);
      for (int i = 0; i < 2; ++i) Fix(Of(st + "ZF", kBT[i]), z[i]);
    }
    for (const char* c : kBT) ASSERT_TRUE(fs.SetValue(Of("E.RATEELEC", c), KRValue(0.3)));
  }
  // E's results are S's; E's flash generates nothing, on E's RATEELEC,
  // and its H is the mixture's.
  void ExpectSameResults(double tolerance) {
    auto same = [&](const std::string& e, const std::string& s) {
      const double v = Get("S." + s);
      EXPECT_NEAR(Get("E." + e), v, tolerance * (1.0 + std::fabs(v))) << e;
    };
    for (const char* m :
         {"Q", "LF", "VF", "HL", "HV", "RHOV", "MWV", "RHOL", "RHOML", "MWL", "FL", "FV"})
      same(m, m);
    same("PEFLASH2(1).VFW", "PFLASH2(1).VFW");
    for (const char* c : kBT) {
      same(Of("X", c), Of("X", c));
      same(Of("Y", c), Of("Y", c));
      same(Of("PEFLASH2(1).Z", c), Of("PFLASH2(1).Z", c));
      same(Of("PEFLASH2(1).K", c), Of("PFLASH2(1).K", c));
      EXPECT_EQ(Get(Of("E.RATEELEC", c)), 0.0) << c;
      // The flash's Z is the overall composition of the split: the feed.
      EXPECT_NEAR(Get(Of("E.PEFLASH2(1).Z", c)), Get(Of("E.ZF", c)), 1e-12) << c;
    }
    EXPECT_NEAR(Get("E.PEFLASH2(1).H"), Get("E.LF") * Get("E.HL") + Get("E.VF") * Get("E.HV"),
                1e-12 * (1.0 + std::fabs(Get("E.PEFLASH2(1).H"))));
  }
};

// The references are the holder's members, GEN the one its map names; the
// mixture pair and the liquid's properties are the flash's own; the stage
// passes its phases and chemistry on.
TEST_F(TrueComponents, ReferencesAreTheHoldersMembers) {
  ZQ_TEXTTCSTAGE& stage = Stage("E");
  ASSERT_EQ(stage.PFLASH2.ElementCount(), 0);
  ASSERT_EQ(stage.PEFLASH2.ElementCount(), 1);
  EXPECT_EQ(Stage("S").PEFLASH2.ElementCount(), 0);
  ZQ_PROPS_EFLASH_EXT& flash = stage.PEFLASH2(1);
  EXPECT_EQ(&*flash.GEN, &stage.RATEELEC);
  ExpectVapourReferences(flash, stage);
  ExpectLiquidReferences(flash, stage);
  EXPECT_NE(static_cast<void*>(&flash.RHOL), static_cast<void*>(&stage.RHOL));
  EXPECT_EQ(flash.Z.ElementCount(), 2);
  EXPECT_TRUE(flash.CHEMID.IsResolved());
  EXPECT_STREQ(flash.CHEMID.v(), "Chemistry.GC1");
  EXPECT_STREQ(flash.VALIDPHASES.v(), "Vapor-Liquid");
  ExpectEnteringVapourUnused(*this, "E.PEFLASH2(1)", kBT);
}

// At given T and P, inside the two-phase region and beyond each boundary:
// the same split and phase properties as the two-phase kind, the
// generation 0 on the holder's RATEELEC, and the counts of the contract.
// Then the duty of that state given instead of T brings T back through the
// flash's H.
struct RegionCase {
  double t;
  double vf;  // expected: 0, 1, or -1 for between
};

class TrueComponentRegions : public TrueComponents,
                             public ::testing::WithParamInterface<RegionCase> {};

TEST_P(TrueComponentRegions, SameAsTheTwoPhaseKind) {
  const RegionCase c = GetParam();
  State(c.t, 1.0, {0.5, 0.5});
  zek::SolveResult r = Solve();
  // Two-phase kind 3 nc + 10 and its stage nc + 6; electrolyte kind
  // 4 nc + 11 and its stage nc + 6.
  EXPECT_EQ(r.equations, (3 * 2 + 10) + (2 + 6) + (4 * 2 + 11) + (2 + 6));
  if (c.vf < 0.0) {
    EXPECT_GT(Get("E.VF"), 0.05);
    EXPECT_LT(Get("E.VF"), 0.95);
  } else {
    EXPECT_EQ(Get("E.VF"), c.vf);
    const double vfw = Get("E.PEFLASH2(1).VFW");
    EXPECT_TRUE(c.vf == 0.0 ? vfw < 0.0 : vfw > 1.0) << vfw;
  }
  ExpectSameResults(1e-9);
  const double q = Get("E.Q");
  Free("E.T", c.t < 100.0 ? c.t - 15.0 : c.t + 15.0);
  Fix("E.Q", q);
  Solve();
  EXPECT_NEAR(Get("E.T"), c.t, 1e-6);
  ExpectSameResults(1e-6);
}

INSTANTIATE_TEST_SUITE_P(TrueComponents, TrueComponentRegions,
                         ::testing::Values(RegionCase{95.0, -1.0}, RegionCase{50.0, 0.0},
                                           RegionCase{150.0, 1.0}));

// The saturated liquid: the wide fraction given 0 and T free gives the
// bubble temperature by Raoult's law, as the two-phase kind.
TEST_F(TrueComponents, BubblePoint) {
  State(95.0, 1.0, {0.5, 0.5});
  for (const char* s : {"S.", "E."}) Free(std::string(s) + "T", 90.0);
  Fix("S.PFLASH2(1).VFW", 0.0);
  Fix("E.PEFLASH2(1).VFW", 0.0);
  Solve();
  const double t = Get("E.T");
  EXPECT_NEAR(t, Get("S.T"), 1e-9);
  EXPECT_NEAR(0.5 * Psat("BENZENE", t) + 0.5 * Psat("TOLUENE", t), 1.0, 1e-9);
  EXPECT_EQ(Get("E.VF"), 0.0);
  ExpectSameResults(1e-8);
}

// Murphree efficiency read from the stage's EFFTYPE: the entering vapour is
// freed for the stage's tie, and with EFF below 1 the vapour lies between
// the entering vapour and equilibrium, Y = (1 - EFF) YIN + EFF K X; both
// phases summing to one put the liquid at x_B = (1 - K_T) / (K_B - K_T).
TEST_F(TrueComponents, MurphreeEfficiencyBelowOne) {
  for (const char* s : {"S.", "E."})
    ASSERT_TRUE(fs.SetValue(std::string(s) + "EFFTYPE", KRValue("Murphree")));
  Rebuild();
  ExpectEnteringVapourFreed(*this, "E.PEFLASH2(1)", kBT);
  State(95.0, 1.0, {0.5, 0.5});
  const double yin[] = {0.7, 0.3}, eff = 0.6;
  for (const char* s : {"S.", "E."})
    for (int i = 0; i < 2; ++i) Fix(Of(std::string(s) + "Y_HYT", kBT[i]), yin[i]);
  Fix("S.PFLASH2(1).EFF", eff);
  Fix("E.PEFLASH2(1).EFF", eff);
  zek::SolveResult r = Solve();
  EXPECT_EQ(r.equations, (3 * 2 + 10) + (2 + 6 + 2) + (4 * 2 + 11) + (2 + 6 + 2));
  const double kb = Psat("BENZENE", 95.0), kt = Psat("TOLUENE", 95.0);
  const double xb = (1.0 - kt) / (kb - kt);
  EXPECT_NEAR(Get("E.X(\"BENZENE\")"), xb, 1e-8);
  EXPECT_NEAR(Get("E.Y(\"BENZENE\")"), (1.0 - eff) * yin[0] + eff * kb * xb, 1e-8);
  ASSERT_GT(Get("E.VF"), 0.05);
  ASSERT_LT(Get("E.VF"), 0.95);
  ExpectSameResults(1e-8);
}

// The liquid held where the stage would flash: all liquid of the feed's
// composition, the vapour the incipient one, exp(VFW) the bubble pressure
// ratio; the generation still 0.
TEST_F(TrueComponents, LiquidHeld) {
  ASSERT_TRUE(fs.SetValue("E.VALIDPHASES", KRValue("Liquid-Only")));
  Rebuild();
  EXPECT_STREQ(Stage("E").PEFLASH2(1).VALIDPHASES.v(), "Liquid-Only");
  State(95.0, 1.0, {0.5, 0.5});
  // The stage starts its held liquid as such: from the split's start the
  // first step takes VF to 0 and throws the wide fraction far out.
  ASSERT_TRUE(fs.SetValue("E.VF", KRValue(0.0)));
  ASSERT_TRUE(fs.SetValue("E.LF", KRValue(1.0)));
  Solve();
  EXPECT_EQ(Get("E.VF"), 0.0);
  EXPECT_EQ(Get("E.FV"), 0.0);
  const double bubble = 0.5 * Psat("BENZENE", 95.0) + 0.5 * Psat("TOLUENE", 95.0);
  EXPECT_NEAR(std::exp(Get("E.PEFLASH2(1).VFW")), bubble, 1e-9 * bubble);
  for (const char* c : kBT) {
    EXPECT_NEAR(Get(Of("E.X", c)), 0.5, 1e-12) << c;
    EXPECT_EQ(Get(Of("E.RATEELEC", c)), 0.0) << c;
  }
  EXPECT_NEAR(Get("E.PEFLASH2(1).H"), Get("E.HL"), 1e-12 * (1.0 + std::fabs(Get("E.HL"))));
  // Where the two-phase kind splits.
  EXPECT_GT(Get("S.VF"), 0.05);
}

// The rows the host receives from the flash inside the stage: the
// generation rows stand on the stage's RATEELEC, the enthalpy row on the
// flash's H and the stage's phase members.
TEST_F(TrueComponents, RowsStandOnTheHoldersMembers) {
  State(95.0, 1.0, {0.5, 0.5});
  Solve();
  ZQ_TEXTTCSTAGE& stage = Stage("E");
  ZQ_PROPS_EFLASH_EXT& flash = stage.PEFLASH2(1);
  const ZQ_EquationRecord& record = flash.EquationRecord();
  const Names names = EquationNames(record);
  ASSERT_EQ(names.size(), 19u);
  auto rowOf = [&](int row) { return RowOf(record, row); };
  EXPECT_EQ(names[7], "enthalpy");
  EXPECT_EQ(rowOf(7),
            (std::vector<ZQ_VarParam*>{&flash.H, &stage.LF, &stage.HL, &stage.VF, &stage.HV}));
  EXPECT_EQ(names[17], "generation");
  EXPECT_EQ(rowOf(17), std::vector<ZQ_VarParam*>{&stage.RATEELEC("BENZENE")});
  EXPECT_EQ(rowOf(18), std::vector<ZQ_VarParam*>{&stage.RATEELEC("TOLUENE")});
}

// The equations and non-zeros the host receives from each kind alone, with
// and without Murphree efficiency: the electrolyte kind is the two-phase
// kind with the mixture enthalpy (five non-zeros) and one generation per
// component (one each) added; nc^2 + 25 nc + 30 non-zeros, 7 nc more
// under Murphree efficiency.
TEST(ExternalElectrolyteCounts, EquationsAndNonZeros) {
  struct Counts {
    int equations, nonZeros;
    std::vector<std::string> names;
  };
  auto count = [](const char* type, bool murphree, const char* phases = nullptr) {
    zek::Flowsheet fs;
    Counts out{};
    EXPECT_NE(fs.AddModel(type, "M"), nullptr) << fs.Error();
    EXPECT_TRUE(fs.SetComponents("L", "BENZENE\"TOLUENE\"")) << fs.Error();
    EXPECT_TRUE(fs.UseList("M", "L")) << fs.Error();
    if (phases) {
      EXPECT_TRUE(fs.SetValue("M.VALIDPHASES", KRValue(phases))) << fs.Error();
    }
    EXPECT_TRUE(fs.Build().ok);
    if (murphree) {
      EXPECT_TRUE(fs.SetValue("M.EFFTYPE", KRValue("Murphree"))) << fs.Error();
      EXPECT_TRUE(fs.Build().ok);
    }
    zek::PreparedObject prepared;
    std::string error;
    zek::Recorder::instance().start();
    const bool ok = zek::PrepareObject(*fs.Model("M"), prepared, error);
    zek::Recorder::instance().stop();
    EXPECT_TRUE(ok) << error;
    for (const std::string& line : zek::Recorder::instance().calls("AddEquation")) {
      const size_t open = line.find('"');
      out.names.push_back(line.substr(open + 1, line.find('"', open + 1) - open - 1));
    }
    out.equations = prepared.equations;
    out.nonZeros = prepared.nonZeros;
    return out;
  };
  const std::vector<std::string> split = {"balance",   "balance",   "equilibrium", "equilibrium",
                                          "summation", "fractions", "clipped"};
  const std::vector<std::string> phases = {"kvalues[1_1]", "kvalues[1_2]", "liquid[1]",
                                           "liquid[2]",    "liquid[3]",    "liquid[4]",
                                           "vapour[1]",    "vapour[2]",    "vapour[3]"};
  for (bool murphree : {false, true}) {
    SCOPED_TRACE(murphree ? "Murphree" : "vaporization");
    const Counts two = count("PROPS_FLASH2_EXT", murphree);
    const Counts electrolyte = count("PROPS_EFLASH_EXT", murphree);
    std::vector<std::string> expected = split;
    expected.push_back("enthalpy");
    expected.insert(expected.end(), phases.begin(), phases.end());
    expected.insert(expected.end(), {"generation", "generation"});
    EXPECT_EQ(electrolyte.names, expected);
    // 4 nc + 11 against 3 nc + 10, nc = 2.
    EXPECT_EQ(two.equations, 16);
    EXPECT_EQ(electrolyte.equations, 19);
    EXPECT_EQ(electrolyte.nonZeros, two.nonZeros + 5 + 2);
    EXPECT_EQ(electrolyte.nonZeros, murphree ? 100 : 86);
  }
  // The liquid held: the clipped fraction's row loses its three VFW terms.
  const Counts held = count("PROPS_EFLASH_EXT", false, "Liquid-Only");
  EXPECT_EQ(held.names[6], "liquid only");
  EXPECT_EQ(held.equations, 19);
  EXPECT_EQ(held.nonZeros, 83);
}

}  // namespace
