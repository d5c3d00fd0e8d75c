// The electrolyte flash: the conformance check in each structure (the
// clipped split inside and beyond both boundaries, liquid held, vapour
// held, Murphree, a chemistry with its solutions); solves against the
// two-phase flash at the same state; the mixture pair equal to the input
// pair and no generation; the flash square whichever pair is tied; the
// temperature back from an entropy; and a holder written in the DSL that
// ties the pairs, the generation and the enthalpy array as the holders do.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/electrolyte_models.h"
#include "platform/base/ferrant.h"
#include "platform/base/property_models.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/factory_made.h"

extern "C" ZQ_ModelType* PROPS_EFLASHFactory();

namespace {

const char* const kNames[] = {"BENZENE", "TOLUENE"};

using property_test::Of;
using property_test::Psat;

// A chemistry structure named `name` with `solutions` numbered solutions;
// null when it cannot be made.
ZQ_CHEMISTRY* AddChemistry(zek::Flowsheet& fs, const char* name, int solutions) {
  auto* chemistry = vandor::NewObject<ZQ_CHEMISTRY>();
  if (chemistry == nullptr) return nullptr;
  chemistry->AddRef();
  if (fs.AdoptStructure(chemistry, name) == nullptr) return nullptr;
  chemistry->SOLUTIONS.SetByUser(ZQ_IntSetValue(1, solutions));
  return chemistry;
}

// A state for the check: T, P, both pairs and a point for every other
// unknown.
std::vector<std::pair<std::string, double>> State(double vfw, double vf) {
  std::vector<std::pair<std::string, double>> v = {
      {"T", 95.0}, {"P", 1.0}, {"VFW", vfw}, {"VF", vf}, {"LF", 1 - vf}, {"H", 20.0}, {"HA", 20.0}};
  const double x[] = {0.4, 0.6}, y[] = {0.6, 0.4}, k[] = {1.5, 0.7};
  for (int i = 0; i < 2; ++i) {
    v.insert(v.end(), {{Of("ZA", kNames[i]), 0.5},
                       {Of("Z", kNames[i]), 0.5},
                       {Of("X", kNames[i]), x[i]},
                       {Of("Y", kNames[i]), y[i]},
                       {Of("K", kNames[i]), k[i]},
                       {Of("GEN", kNames[i]), 0.01}});
  }
  return v;
}

}  // namespace

VR_CONFORMANCE(PROPS_EFLASH_two_phase, {.type = "PROPS_EFLASH",
                                        .components = "BENZENE\"TOLUENE\"",
                                        .values = State(0.4, 0.4)});
VR_CONFORMANCE(PROPS_EFLASH_subcooled, {.type = "PROPS_EFLASH",
                                        .components = "BENZENE\"TOLUENE\"",
                                        .values = State(-0.3, 0.0)});
VR_CONFORMANCE(PROPS_EFLASH_superheated, {.type = "PROPS_EFLASH",
                                          .components = "BENZENE\"TOLUENE\"",
                                          .values = State(1.4, 1.0)});
// The liquid held at a state that would flash, the vapour held at one that
// would condense.
VR_CONFORMANCE(PROPS_EFLASH_liquid_only, {.type = "PROPS_EFLASH",
                                          .components = "BENZENE\"TOLUENE\"",
                                          .options = {{"VALIDPHASES", KRValue("Liquid-Only")}},
                                          .values = State(0.3, 0.0)});
VR_CONFORMANCE(PROPS_EFLASH_vapour_only, {.type = "PROPS_EFLASH",
                                          .components = "BENZENE\"TOLUENE\"",
                                          .options = {{"VALIDPHASES", KRValue("Vapor-Only")}},
                                          .values = State(0.7, 1.0)});
VR_CONFORMANCE(
    PROPS_EFLASH_murphree,
    {.type = "PROPS_EFLASH",
     .components = "BENZENE\"TOLUENE\"",
     .options = {{"EFFTYPE", KRValue("Murphree")}},
     .values = [] {
       auto v = State(0.4, 0.4);
       v.insert(v.end(), {{"EFF", 0.7}, {"YIN(\"BENZENE\")", 0.7}, {"YIN(\"TOLUENE\")", 0.3}});
       return v;
     }()});
// A chemistry with two solutions and the electrolyte options set: one
// enthalpy equation per solution, the options change no equation.
VR_CONFORMANCE(PROPS_EFLASH_chemistry,
               {.type = "PROPS_EFLASH",
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"TRUEFLAG", KRValue("Yes")},
                            {"ELECOPT2", KRValue("Yes")},
                            {"ELECOPT3", KRValue("Yes")}},
                .values =
                    [] {
                      auto v = State(0.4, 0.4);
                      v.insert(v.end(), {{"HSOL(1)", 21.0}, {"HSOL(2)", 19.0}});
                      return v;
                    }(),
                .prepare =
                    [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
                      if (built) return;
                      AddChemistry(fs, "Chemistry.GC1", 2);
                      fs.SetValue("M.CHEMID", KRValue("Chemistry.GC1"));
                    }});

namespace {

TEST(ElectrolyteMembers, InTheOrderHoldersRelyOn) {
  ZQ_PROPS_EFLASH flash;
  std::vector<std::string> names;
  for (ZQ_Type* p : flash.Properties()) names.push_back(p->Name());
  const std::vector<std::string> expected = {"ComponentList",
                                             "CHEMID",
                                             "VALIDPHASES",
                                             "TRUEFLAG",
                                             "ELECOPT2",
                                             "ELECOPT3",
                                             "ZA",
                                             "HA",
                                             "LF",
                                             "X",
                                             "HL",
                                             "SL",
                                             "RHOL",
                                             "MWL",
                                             "VF",
                                             "Y",
                                             "HV",
                                             "SV",
                                             "RHOV",
                                             "MWV",
                                             "Z",
                                             "H",
                                             "S",
                                             "VFACTOR",
                                             "LFACTOR",
                                             "GEN",
                                             "T",
                                             "P",
                                             "HSOL",
                                             "VFW",
                                             "RHOML",
                                             "K",
                                             "EFFTYPE",
                                             "YIN",
                                             "EFF"};
  EXPECT_EQ(names, expected);
}

// The electrolyte flash E and the two-phase flash F side by side, over one
// benzene-toluene list, both at P = 1 bar and the equimolar feed given as
// E's input pair and F's Z.
class Electrolyte : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(fs.AddModel("PROPS_EFLASH", "E"), nullptr) << fs.Error();
    ASSERT_NE(fs.AddModel("PROPS_FLASH2", "F"), nullptr) << fs.Error();
    ASSERT_TRUE(fs.SetComponents("L", "BENZENE\"TOLUENE\"")) << fs.Error();
    ASSERT_TRUE(fs.UseList("E", "L")) << fs.Error();
    ASSERT_TRUE(fs.UseList("F", "L")) << fs.Error();
    Rebuild();
    for (const char* m : {"E.P", "F.P"}) Fix(m, 1.0);
    for (const char* c : kNames) {
      Fix(Of("E.ZA", c), 0.5);
      Fix(Of("F.Z", c), 0.5);
    }
  }
  void Rebuild() {
    const zek::BuildResult built = fs.Build();
    ASSERT_TRUE(built.ok) << built.error;
  }
  void Fix(const std::string& path, double value) {
    ASSERT_TRUE(fs.SetSpec(path, ZQ_Fixed)) << fs.Error();
    ASSERT_TRUE(fs.SetValue(path, KRValue(value))) << fs.Error();
  }
  void Free(const std::string& path, double start) {
    ASSERT_TRUE(fs.SetSpec(path, ZQ_Free)) << fs.Error();
    ASSERT_TRUE(fs.SetValue(path, KRValue(start))) << fs.Error();
  }
  void Free(const std::string& path) { ASSERT_TRUE(fs.SetSpec(path, ZQ_Free)) << fs.Error(); }
  double Get(const std::string& path) {
    auto* v = dynamic_cast<ZQ_VarParam*>(fs.Find(path));
    EXPECT_NE(v, nullptr) << path;
    return v ? v->Value() : std::nan("");
  }
  void Solve() {
    zek::SolveResult r = zek::SolveSteadyState(fs);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.equations, r.unknowns);
  }
  void SetPhases(const char* phases) {
    ASSERT_TRUE(fs.SetValue("E.VALIDPHASES", KRValue(phases))) << fs.Error();
    Rebuild();
  }
  // Without reactions the mixture pair is the input pair and nothing is
  // generated.
  void ExpectNoReaction() {
    for (const char* c : kNames) {
      EXPECT_NEAR(Get(Of("E.Z", c)), Get(Of("E.ZA", c)), 1e-12) << c;
      EXPECT_NEAR(Get(Of("E.GEN", c)), 0.0, 1e-14) << c;
    }
    EXPECT_NEAR(Get("E.H"), Get("E.HA"), 1e-12);
  }
  // Every result the two flashes share.
  void ExpectSameAsTwoPhaseFlash() {
    const char* scalars[] = {"VF",  "LF",  "VFW",   "H", "HL", "HV", "RHOL",    "RHOV",
                             "MWL", "MWV", "RHOML", "S", "SL", "SV", "VFACTOR", "LFACTOR"};
    for (const char* m : scalars) {
      const double f = Get(std::string("F.") + m);
      EXPECT_NEAR(Get(std::string("E.") + m), f, 1e-9 * (1.0 + std::abs(f))) << m;
    }
    for (const char* m : {"X", "Y", "K"})
      for (const char* c : kNames)
        EXPECT_NEAR(Get(Of(std::string("E.") + m, c)), Get(Of(std::string("F.") + m, c)), 1e-10)
            << m << " " << c;
  }
  zek::Flowsheet fs;
};

// At a given temperature, in each region, with and without Murphree
// efficiency: the electrolyte flash is the two-phase flash.
TEST_F(Electrolyte, SolvesAsTheTwoPhaseFlash) {
  struct Case {
    double t;
    bool murphree;
  } cases[] = {{50.0, false}, {95.0, false}, {150.0, false}, {95.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.t) + (c.murphree ? " Murphree" : ""));
    if (c.murphree) {
      for (const char* m : {"E", "F"})
        ASSERT_TRUE(fs.SetValue(std::string(m) + ".EFFTYPE", KRValue("Murphree")));
      Rebuild();
      for (const char* m : {"E.", "F."}) {
        Fix(std::string(m) + "EFF", 0.6);
        Fix(Of(std::string(m) + "YIN", "BENZENE"), 0.7);
        Fix(Of(std::string(m) + "YIN", "TOLUENE"), 0.3);
      }
    }
    Fix("E.T", c.t);
    Fix("F.T", c.t);
    Solve();
    // Subcooled and superheated from the default start: the absent phase
    // leaves the system solvable.
    if (c.t == 50.0) {
      EXPECT_NEAR(Get("E.VF"), 0.0, ferrant_detail::kAbsentPhaseTolerance);
    }
    if (c.t == 150.0) {
      EXPECT_EQ(Get("E.VF"), 1.0);
    }
    ExpectSameAsTwoPhaseFlash();
    ExpectNoReaction();
  }
}

// Square whichever pair is tied: the state solved from the input pair and
// the temperature comes back, from a start 20 K off, from the input pair
// and its enthalpy, the mixture pair, the mixture composition and the
// temperature, and, in a held phase, that phase's pair.
TEST_F(Electrolyte, SquareWhicheverPairIsTied) {
  struct Case {
    const char* phases;
    double t;
    const char* heldPair[2];  // composition, enthalpy; null where none
  } cases[] = {{"Vapor-Liquid", 95.0, {nullptr, nullptr}},
               {"Liquid-Only", 95.0, {"X", "HL"}},
               {"Vapor-Only", 95.0, {"Y", "HV"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phases);
    SetPhases(c.phases);
    Fix("E.T", c.t);
    Fix("F.T", c.t);
    Solve();
    const double vf = Get("E.VF");
    std::vector<std::pair<std::string, double>> state;
    for (const char* m : {"ZA", "Z", "X", "Y"})
      for (const char* n : kNames)
        state.push_back({Of(std::string("E.") + m, n), Get(Of(std::string("E.") + m, n))});
    for (const char* m : {"E.HA", "E.H", "E.HL", "E.HV"}) state.push_back({m, Get(m)});
    auto value = [&](const std::string& path) {
      for (const auto& [p, v] : state)
        if (p == path) return v;
      ADD_FAILURE() << path;
      return 0.0;
    };
    std::vector<std::vector<std::string>> ties = {{"ZA", "E.HA"}, {"Z", "E.H"}, {"Z", "E.T"}};
    if (c.heldPair[0]) ties.push_back({c.heldPair[0], std::string("E.") + c.heldPair[1]});
    for (const auto& tie : ties) {
      SCOPED_TRACE(tie[0] + " and " + tie[1]);
      for (const char* n : kNames) Free(Of("E.ZA", n));
      Free("E.T", c.t - 20.0);
      for (const char* n : kNames) Fix(Of("E." + tie[0], n), value(Of("E." + tie[0], n)));
      Fix(tie[1], tie[1] == "E.T" ? c.t : value(tie[1]));
      Solve();
      EXPECT_NEAR(Get("E.T"), c.t, 1e-6);
      EXPECT_NEAR(Get("E.VF"), vf, 1e-7);
      for (const char* n : kNames) EXPECT_NEAR(Get(Of("E.ZA", n)), 0.5, 1e-9) << n;
      ExpectNoReaction();
      for (const char* n : kNames) Free(Of("E." + tie[0], n));
      Free(tie[1]);
      for (const char* n : kNames) Fix(Of("E.ZA", n), 0.5);
    }
    Free("E.T");
  }
}

// The liquid held at a state where the two-phase flash splits: all liquid
// of the feed's composition, the vapour the incipient one, and the phase
// factors give the liquid's bubble pressure; likewise the vapour held,
// with the dew pressure.  Where the phase is the stable one, the held
// structure is the two-phase flash.
TEST_F(Electrolyte, HeldPhases) {
  struct Case {
    const char* phases;
    double t;
    bool stable;  // the held phase is the only one at this state
  } cases[] = {{"Liquid-Only", 95.0, false},
               {"Vapor-Only", 95.0, false},
               {"Liquid-Only", 50.0, true},
               {"Vapor-Only", 150.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.phases) + " " + std::to_string(c.t));
    SetPhases(c.phases);
    Fix("E.T", c.t);
    Fix("F.T", c.t);
    Solve();
    const bool liquid = std::string(c.phases) == "Liquid-Only";
    EXPECT_EQ(Get("E.VF"), liquid ? 0.0 : 1.0);
    EXPECT_EQ(Get("E.LF"), liquid ? 1.0 : 0.0);
    for (const char* n : kNames) EXPECT_NEAR(Get(Of(liquid ? "E.X" : "E.Y", n)), 0.5, 1e-12);
    EXPECT_NEAR(Get("E.H"), Get(liquid ? "E.HL" : "E.HV"), 1e-12);
    EXPECT_NEAR(Get("E.S"), Get(liquid ? "E.SL" : "E.SV"), 1e-12);
    const double saturation = liquid
                                  ? 0.5 * Psat("BENZENE", c.t) + 0.5 * Psat("TOLUENE", c.t)
                                  : 1.0 / (0.5 / Psat("BENZENE", c.t) + 0.5 / Psat("TOLUENE", c.t));
    EXPECT_NEAR(1.0 * (1.0 - Get("E.VFACTOR")) / (1.0 - Get("E.LFACTOR")), saturation,
                1e-9 * saturation);
    if (c.stable) {
      ExpectSameAsTwoPhaseFlash();
    } else {
      const double vf = Get("F.VF");
      EXPECT_GT(vf, 0.05);
      EXPECT_LT(vf, 0.95);
    }
    ExpectNoReaction();
  }
}

// A pressure-entropy flash: the entropy of a solved state given instead of
// the temperature brings the temperature and the split back from a start
// 15 K off, in each region and with the liquid held.
TEST_F(Electrolyte, TemperatureFromEntropy) {
  struct Case {
    const char* phases;
    double t;
  } cases[] = {{"Vapor-Liquid", 50.0},
               {"Vapor-Liquid", 95.0},
               {"Vapor-Liquid", 150.0},
               {"Liquid-Only", 95.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.phases) + " " + std::to_string(c.t));
    SetPhases(c.phases);
    Fix("E.T", c.t);
    Fix("F.T", c.t);
    Solve();
    const double s = Get("E.S"), vf = Get("E.VF");
    EXPECT_NEAR(s, Get("E.LF") * Get("E.SL") + Get("E.VF") * Get("E.SV"), 1e-9);
    Free("E.T", c.t < 100.0 ? c.t - 15.0 : c.t + 15.0);
    Fix("E.S", s);
    Solve();
    EXPECT_NEAR(Get("E.T"), c.t, 1e-6);
    EXPECT_NEAR(Get("E.VF"), vf, 1e-7);
    ExpectNoReaction();
    Free("E.S");
  }
}

// An isentropic expansion of the superheated vapour from 1 to 0.8 bar: the
// temperature found at the lower pressure is the one where the package's
// vapour entropy of the feed equals the entropy at the start.
TEST_F(Electrolyte, IsentropicExpansion) {
  Fix("E.T", 150.0);
  Fix("F.T", 150.0);
  Solve();
  const double s = Get("E.S");
  Free("E.T", 140.0);
  Fix("E.S", s);
  Fix("E.P", 0.8);
  Solve();
  const double t = Get("E.T");
  EXPECT_LT(t, 150.0);
  EXPECT_EQ(Get("E.VF"), 1.0);
  const ferrant::PropertyPackage package(
      {ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  const std::vector<double> z = {0.5, 0.5};
  EXPECT_NEAR(package.VapourEntropy(t, 0.8, z).v, s, 1e-9);
  ExpectNoReaction();
}

// The equations the host receives: block 5 by the structure, then the
// pair equalities, the generation and one enthalpy per solution.
TEST_F(Electrolyte, EquationNamesByStructure) {
  ASSERT_NE(AddChemistry(fs, "Chemistry.GC1", 1), nullptr) << fs.Error();
  ASSERT_TRUE(fs.SetValue("E.CHEMID", KRValue("Chemistry.GC1"))) << fs.Error();
  struct Case {
    const char* phases;
    const char* block5;
  } cases[] = {
      {"Vapor-Liquid", "clipped"}, {"Liquid-Only", "liquid only"}, {"Vapor-Only", "vapour only"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phases);
    SetPhases(c.phases);
    zek::PreparedObject prepared;
    std::string error;
    zek::Recorder::instance().start();
    const bool ok = zek::PrepareObject(*fs.Model("E"), prepared, error);
    zek::Recorder::instance().stop();
    ASSERT_TRUE(ok) << error;
    std::vector<std::string> names;
    for (const std::string& line : zek::Recorder::instance().calls("AddEquation")) {
      const size_t open = line.find('"');
      names.push_back(line.substr(open + 1, line.find('"', open + 1) - open - 1));
    }
    const std::vector<std::string> expected = {"balance",
                                               "balance",
                                               "equilibrium",
                                               "equilibrium",
                                               "summation",
                                               "fractions",
                                               c.block5,
                                               "enthalpy",
                                               "kvalues[1_1]",
                                               "kvalues[1_2]",
                                               "liquid[1]",
                                               "liquid[2]",
                                               "liquid[3]",
                                               "liquid[4]",
                                               "vapour[1]",
                                               "vapour[2]",
                                               "vapour[3]",
                                               "entropy",
                                               "liquid entropy[1]",
                                               "vapour entropy[1]",
                                               "vapour factor",
                                               "liquid factor",
                                               "true composition",
                                               "true composition",
                                               "true enthalpy",
                                               "generation",
                                               "generation",
                                               "solution enthalpy"};
    EXPECT_EQ(names, expected);
    // 5 nc + 17 equations and one per solution, nc = 2.
    EXPECT_EQ(prepared.equations, 28);
    // The clipped fraction has VF and VFW three times (the clip, and the
    // slope beyond it from the clip), a held fraction VF alone.
    EXPECT_EQ(prepared.nonZeros, std::string(c.block5) == "clipped" ? 113 : 110);
  }
}

}  // namespace

// A holder in the DSL that ties the flash as the holders do: the mixture
// pair, the vapour fraction and the generation with the two phases; the
// liquid pair's composition, every element of the enthalpy array, the
// vapour fraction and the generation with the liquid held.  It names the
// chemistry and passes its valid phases on.  Its own T, P, Z (or H) are
// given; H (or T), VF and its generation GEN come from the flash.
class ZQ_TEHOLDER : public ZQ_Frame<ZQ_TEHOLDER, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TEHOLDER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TEHOLDER\t2006.5"; }
  ZQ_VALIDPHASETYPE VALIDPHASES;
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z;
  ZQ_ENTH_MOL H;
  ZQ_FRACTION VF;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> GEN;
  ZQ_INTEGERSET ZQ_PEFLASH2_SET1, ZQ_PELIQ_SET1;
  vandor_test::FactoryMadeElements<ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH>,
                                   PROPS_EFLASHFactory>
      PEFLASH2, PELIQ;
  template <class R>
  void members(R& r) {
    r(VALIDPHASES, "VALIDPHASES", nullptr);
    r(CHEMISTRYNAME, "CHEMISTRYNAME", nullptr);
    r(T, "T", nullptr);
    r(P, "P", nullptr);
    r(Z, "Z", nullptr);
    r(H, "H", nullptr);
    r(VF, "VF", nullptr);
    r(GEN, "GEN", nullptr);
    r(ZQ_PEFLASH2_SET1, "ZQ_PEFLASH2_SET1", nullptr);
    r(PEFLASH2, "PEFLASH2", nullptr);
    r(ZQ_PELIQ_SET1, "ZQ_PELIQ_SET1", nullptr);
    r(PELIQ, "PELIQ", nullptr);
  }
  void dims() {
    (*Z).SetDim(*ComponentList);
    (*GEN).SetDim(*ComponentList);
    (*PEFLASH2).SetDim(ZQ_PEFLASH2_SET1);
    (*PELIQ).SetDim(ZQ_PELIQ_SET1);
  }
  template <class A>
  void internalSets(A& a) {
    const bool liquid = vandor::dsl::is(VALIDPHASES, "Liquid-Only");
    a.set(1, ZQ_PEFLASH2_SET1, ZQ_IntSetValue(1, liquid ? 0 : 1));
    a.set(2, ZQ_PELIQ_SET1, ZQ_IntSetValue(1, liquid ? 1 : 0));
  }
  template <class A>
  void assignments(A& a) {
    using vandor::dsl::each;
    for (int i : each(ZQ_PEFLASH2_SET1)) {
      a(3, PEFLASH2(i).VALIDPHASES, VALIDPHASES.v());
      a(4, PEFLASH2(i).CHEMID, CHEMISTRYNAME.v());
    }
    for (int i : each(ZQ_PELIQ_SET1)) {
      a(5, PELIQ(i).VALIDPHASES, VALIDPHASES.v());
      a(6, PELIQ(i).CHEMID, CHEMISTRYNAME.v());
      a(7, PELIQ(i).TRUEFLAG, "Yes");
    }
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TEHOLDER::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    for (int i : each(ZQ_PEFLASH2_SET1)) {
      m.eq(1, PEFLASH2(i).T == T);
      m.eq(2, PEFLASH2(i).P == P);
      for (const char* c : each(ComponentList)) m.eq(3, PEFLASH2(i).Z(c) == Z(c));
      m.eq(4, PEFLASH2(i).H == H);
      m.eq(5, PEFLASH2(i).VF == VF);
      for (const char* c : each(ComponentList)) m.eq(6, PEFLASH2(i).GEN(c) == GEN(c));
    }
  });
  m.block(2, [&] {
    for (int i : each(ZQ_PELIQ_SET1)) {
      m.eq(7, PELIQ(i).T == T);
      m.eq(8, PELIQ(i).P == P);
      for (const char* c : each(ComponentList)) m.eq(9, PELIQ(i).X(c) == Z(c));
      for (int k : each((*PELIQ(i).CHEMID).SOLUTIONS)) m.eq(10, PELIQ(i).HSOL(k) == H);
      m.eq(11, PELIQ(i).VF == VF);
      for (const char* c : each(ComponentList)) m.eq(12, PELIQ(i).GEN(c) == GEN(c));
    }
  });
}
VR_DEFINE_EQUATIONS(ZQ_TEHOLDER)
VR_MODEL_EXPORTS(TEHOLDER)

namespace {
void HolderChemistry(zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
  if (built) return;
  if (AddChemistry(fs, "Chemistry.GC1", 1) == nullptr)
    return conformance::ReportProblem("no chemistry Chemistry.GC1: " +
                                      (fs.Error().empty() ? "out of memory" : fs.Error()));
  if (!fs.SetValue("M.CHEMISTRYNAME", KRValue("Chemistry.GC1"))) conformance::ReportProblem(fs.Error());
}
}  // namespace

VR_CONFORMANCE(
    TEHOLDER_two_phase,
    {.type = "TEHOLDER",
     .factory = TEHOLDERFactory,
     .components = "BENZENE\"TOLUENE\"",
     .values = {{"T", 95.0}, {"P", 1.0}, {"Z(\"BENZENE\")", 0.5}, {"Z(\"TOLUENE\")", 0.5}},
     .prepare = HolderChemistry});
VR_CONFORMANCE(
    TEHOLDER_liquid_only,
    {.type = "TEHOLDER",
     .factory = TEHOLDERFactory,
     .components = "BENZENE\"TOLUENE\"",
     .options = {{"VALIDPHASES", KRValue("Liquid-Only")}},
     .values = {{"T", 60.0}, {"P", 1.0}, {"Z(\"BENZENE\")", 0.5}, {"Z(\"TOLUENE\")", 0.5}},
     .prepare = HolderChemistry});

namespace {

// The holder with a one-solution chemistry: the flash finds the chemistry
// the holder names, sizes its enthalpy array by it, and holder and flash
// form a square system whose generation is 0; given the holder's enthalpy
// instead of its temperature, the temperature comes back.
TEST(ElectrolyteHolder, TiesThePairsGenerationAndEnthalpyArray) {
  struct Case {
    const char* phases;
    double t;
    double vf;  // expected: the held liquid's 0, or between 0 and 1
  } cases[] = {{"Vapor-Liquid", 95.0, -1.0}, {"Liquid-Only", 60.0, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phases);
    zek::Flowsheet fs;
    fs.RegisterFactory("TEHOLDER", TEHOLDERFactory);
    ASSERT_NE(AddChemistry(fs, "Chemistry.GC1", 1), nullptr) << fs.Error();
    ASSERT_NE(fs.AddModel("TEHOLDER", "H1"), nullptr) << fs.Error();
    ASSERT_TRUE(fs.SetComponents("L", "BENZENE\"TOLUENE\"")) << fs.Error();
    ASSERT_TRUE(fs.UseList("H1", "L")) << fs.Error();
    ASSERT_TRUE(fs.SetValue("H1.VALIDPHASES", KRValue(c.phases)));
    ASSERT_TRUE(fs.SetValue("H1.CHEMISTRYNAME", KRValue("Chemistry.GC1")));
    const zek::BuildResult built = fs.Build();
    ASSERT_TRUE(built.ok) << built.error;
    const bool liquid = std::string(c.phases) == "Liquid-Only";
    const std::string flash = liquid ? "H1.PELIQ(1)" : "H1.PEFLASH2(1)";
    auto& holder = *static_cast<ZQ_TEHOLDER*>(fs.Model("H1"));
    ZQ_PROPS_EFLASH& e = liquid ? holder.PELIQ(1) : holder.PEFLASH2(1);
    EXPECT_TRUE(e.CHEMID.IsResolved());
    EXPECT_STREQ(e.VALIDPHASES.v(), c.phases);
    // One enthalpy per solution of the chemistry.
    EXPECT_NE(fs.Find(flash + ".HSOL(1)"), nullptr);
    EXPECT_EQ(fs.Find(flash + ".HSOL(2)"), nullptr);
    auto fix = [&](const std::string& path, double v) {
      ASSERT_TRUE(fs.SetSpec(path, ZQ_Fixed)) << fs.Error();
      ASSERT_TRUE(fs.SetValue(path, KRValue(v))) << fs.Error();
    };
    auto get = [&](const std::string& path) {
      return dynamic_cast<ZQ_VarParam*>(fs.Find(path))->Value();
    };
    fix("H1.T", c.t);
    fix("H1.P", 1.0);
    for (const char* n : kNames) fix(Of("H1.Z", n), 0.5);
    zek::SolveResult r = zek::SolveSteadyState(fs);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.equations, r.unknowns);
    for (const char* n : kNames) {
      EXPECT_NEAR(get(Of("H1.GEN", n)), 0.0, 1e-14) << n;
      EXPECT_NEAR(get(Of(flash + ".ZA", n)), 0.5, 1e-12) << n;
    }
    EXPECT_NEAR(get("H1.H"), get(flash + ".HA"), 1e-12);
    if (liquid) {
      EXPECT_EQ(get("H1.VF"), 0.0);
      EXPECT_NEAR(get(flash + ".HSOL(1)"), get(flash + ".HL"), 1e-12);
    } else {
      EXPECT_GT(get("H1.VF"), 0.05);
      EXPECT_LT(get("H1.VF"), 0.95);
    }
    const double h = get("H1.H"), vf = get("H1.VF");
    ASSERT_TRUE(fs.SetSpec("H1.T", ZQ_Free));
    ASSERT_TRUE(fs.SetValue("H1.T", KRValue(c.t - 20.0)));
    fix("H1.H", h);
    r = zek::SolveSteadyState(fs);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.equations, r.unknowns);
    EXPECT_NEAR(get("H1.T"), c.t, 1e-6);
    EXPECT_NEAR(get("H1.VF"), vf, 1e-7);
  }
}

}  // namespace
