// The column pumparound: its destination option type, structure and
// assignments, its equations in every configuration that changes them,
// the trees the host receives, and solved cases against hand values from
// the property package.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "models/column/pumparound.h"
#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/platform/property_test_support.h"

extern "C" {
// These symbols have C linkage, so they are declared here by hand. The structure test pins their
// values to 5 and 22, and expects the pointer returned by PUMPAROUNDPropertyInfo to refer to 0.
extern int _CompatibilityPUMPAROUND;
extern int _JacDataPUMPAROUND;
int* PUMPAROUNDPropertyInfo();
}

namespace {

using model_sheet::Options;
using model_sheet::Values;
using property_test::Of;

// Concatenates the lists in argument order. A path that occurs in two parts is kept twice, not
// merged, so the parts passed here should name different variables.
Values Join(std::initializer_list<Values> parts) {
  Values out;
  for (const Values& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// Puts the prefix in front of each path as it stands, with no separator added, so the prefix has
// to carry its own dot: "PFLASH2(1)." and "T" give "PFLASH2(1).T".
Values Under(const std::string& prefix, const Values& values) {
  Values out;
  for (const auto& [path, v] : values) out.push_back({prefix + path, v});
  return out;
}

// A pumparound's own point for components a and b: every variable away
// from its ties, BETA's liquids apart and LF1 inside (0, LF).
Values Point(const char* a, const char* b) {
  // Deliberately uneven values: FT is 98 against an inlet flow of 100, and Q is -900 against a QR
  // of -1000, so a statement that confuses the two gives a different residual.
  // GoldenResidualsAndDerivatives repeats several of these numbers as literals (98, 0.55, 9, 8,
  // 50, -1000, 300, -700), so a change here must be made there too.
  Values v = {{"PUMPIN.F", 100.0}, {"PUMPIN.T", 80.0},   {"PUMPIN.P", 1.2},    {"PUMPIN.H", 30.0},
              {"LIQOUT.F", 60.0},  {"LIQOUT.H", -2.0},   {"LIQOUT.V", 0.09},   {"LIQOUT.T", 77.0},
              {"LIQOUT.P", 1.1},   {"LIQOUT.FRAC", 0.9}, {"VAPOUT.F", 40.0},   {"VAPOUT.H", 25.0},
              {"VAPOUT.V", 20.0},  {"VAPOUT.T", 78.0},   {"VAPOUT.P", 1.05},   {"VAPOUT.FRAC", 0.8},
              {"FT", 98.0},        {"T", 79.0},          {"P", 1.15},          {"Q", -900.0},
              {"QR", -1000.0},     {"P_DROP", 0.1},      {"P_DROPR", 0.12},    {"H_DIFF", -9.0},
              {"LF", 0.6},         {"LF1", 0.35},        {"LF2", 0.25},        {"VF", 0.4},
              {"BETA", 0.55},      {"HL", -2.5},         {"HL1", -3.0},        {"HL2", -1.0},
              {"HV", 25.5},        {"RHOL", 9.0},        {"RHOL1", 8.0},       {"RHOL2", 50.0},
              {"RHOV", 0.04},      {"IN_HS.Q", 300.0},   {"OUT_HS.Q", -700.0}};
  // Row k belongs to members[k] below, so the two arrays must keep the same order and length, and
  // the loop bound of 9 must follow them. The fourth row is GEN, the one row that does not sum to
  // 1: 0.01 - 0.02 = -0.01. The other rows are compositions.
  const double z[][2] = {{0.4, 0.6},   {0.45, 0.55}, {0.35, 0.65}, {0.01, -0.02}, {0.42, 0.58},
                         {0.47, 0.53}, {0.3, 0.7},   {0.6, 0.4},   {0.38, 0.62}};
  const char* members[] = {"PUMPIN.Z", "LIQOUT.Z", "VAPOUT.Z", "GEN", "ZT", "X", "X1", "X2", "Y"};
  // Appends two entries for each member, first for component a and then for b, giving 18 entries
  // after the scalar ones.
  for (int k = 0; k < 9; ++k) {
    v.push_back({Of(members[k], a), z[k][0]});
    v.push_back({Of(members[k], b), z[k][1]});
  }
  return v;
}
// Shared points for the two component pairs used most below. The component names must match the
// .components of a case that uses the point, because they become part of the variable paths.
const Values kBT = Point("BENZENE", "TOLUENE");
const Values kWB = Point("WATER", "BENZENE");

// These are options of the component list, not of the model, which is why the cases pass them
// through .listOptions. The option holds "C1", while the structure it refers to is added under the
// name "Chemistry.C1"; the hand-down test expects the full name in CHEMID.
const Options kChemistry = {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue("C1")}};

// A one-solution chemistry structure named `name`.
void AddChemistry(zek::Flowsheet& fs, const char* name) {
  // The new object gets a reference before it is handed to the flowsheet. SOLUTIONS is filled only
  // when AdoptStructure returns non-null, and then with the range 1 to 1, a single solution.
  auto* chemistry = vandor::NewObject<ZQ_CHEMISTRY>();
  chemistry->AddRef();
  if (fs.AdoptStructure(chemistry, name) != nullptr)
    chemistry->SOLUTIONS.SetByUser(ZQ_IntSetValue(1, 1));
}
// Adds the chemistry only when called with built false, so that it exists by the time the model is
// built and is not added a second time afterwards. The model argument is unused and is there to
// fit the .prepare signature.
void WithChemistry(zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
  if (!built) AddChemistry(fs, "Chemistry.C1");
}

// State for the free-water flash, already prefixed for PFLASH2W(1), with an equal feed of water
// and benzene. It is joined to kWB, which has the same two components, in the
// vapour-liquid-free-water case.
const Values kFreeWater = Under(
    "PFLASH2W(1).", Join({{{"T", 69.0}, {"P", 1.0}, {"Z(\"WATER\")", 0.5}, {"Z(\"BENZENE\")", 0.5}},
                          property_test::FreeWaterLiquids(), property_test::FreeWaterVapour(),
                          property_test::FreeWaterVapourRatios(),
                          property_test::FreeWaterActivities(),
                          property_test::FreeWaterFractions(0.3, 0.3, 0.3, 0.3)}));

}  // namespace

// --- conformance: every configuration that changes the equations -----------------------------
VR_CONFORMANCE(PUMPAROUND_vapour_only, {.type = "PUMPAROUND",
                                        .components = "BENZENE\"TOLUENE\"",
                                        .options = {{"VALIDPHASES", KRValue("Vapor-Only")}},
                                        .values = kBT});
// The case names are also keys: the tests below fetch a configuration again with
// Case("PUMPAROUND_liquid_only") and the like, so renaming a case here means renaming it in their
// tables. The single-phase cases set the pumparound's own variables and give no sub-model state.
VR_CONFORMANCE(PUMPAROUND_liquid_only, {.type = "PUMPAROUND",
                                        .components = "BENZENE\"TOLUENE\"",
                                        .options = {{"VALIDPHASES", KRValue("Liquid-Only")}},
                                        .values = kBT});
// Both halves are needed for the true-component variant: the list options ask for it and name the
// chemistry, and .prepare supplies the structure of that name.
VR_CONFORMANCE(PUMPAROUND_liquid_only_true_components,
               {.type = "PUMPAROUND",
                .components = "BENZENE\"TOLUENE\"",
                .listOptions = kChemistry,
                .options = {{"VALIDPHASES", KRValue("Liquid-Only")}},
                .values = kBT,
                .prepare = WithChemistry});
// WATER comes first in the component list and in the point. The expected tree of ZQ_Eqn109 below
// is written for that first component.
VR_CONFORMANCE(PUMPAROUND_liquid_free_water,
               {.type = "PUMPAROUND",
                .components = "WATER\"N-HEXANE\"",
                .options = {{"VALIDPHASES", KRValue("Liquid-FreeWater")}},
                .values = Point("WATER", "N-HEXANE")});
// No VALIDPHASES is given, so this case runs on the default, which is the two-phase flash PFLASH2.
// The flash's variables are set as well as the pumparound's own.
VR_CONFORMANCE(PUMPAROUND_vapour_liquid,
               {.type = "PUMPAROUND",
                .components = "BENZENE\"TOLUENE\"",
                .values = Join({kBT, Under("PFLASH2(1).", property_test::TwoPhaseState(0.4, 0.4))})});
// Takes the same two-phase state as the plain case, but under PEFLASH2(1), the sub-model that
// stands in for PFLASH2 when true components are on.
VR_CONFORMANCE(PUMPAROUND_vapour_liquid_true_components,
               {.type = "PUMPAROUND",
                .components = "BENZENE\"TOLUENE\"",
                .listOptions = kChemistry,
                .values = Join({kBT, Under("PEFLASH2(1).", property_test::TwoPhaseState(0.4, 0.4))}),
                .prepare = WithChemistry});
// The second liquid gives the model the split variables LF1, LF2 and BETA to work with; the flash
// state goes under PFLASH3(1).
VR_CONFORMANCE(PUMPAROUND_vapour_liquid_liquid,
               {.type = "PUMPAROUND",
                .components = "WATER\"BENZENE\"",
                .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
                .values = Join({kWB, Under("PFLASH3(1).",
                                           property_test::ThreePhaseState(0.3, 0.3, 0.3, 0.3))})});
// Has the same totals as the three-phase case, 45 equations and 112 non-zeros, but through
// PFLASH2W and the statements from ZQ_Eqn66 on in place of those from ZQ_Eqn51.
VR_CONFORMANCE(PUMPAROUND_vapour_liquid_free_water,
               {.type = "PUMPAROUND",
                .components = "WATER\"BENZENE\"",
                .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}},
                .values = Join({kWB, kFreeWater})});
// Only the incoming heat port is connected. This is the configuration in which QR is freed and
// ZQ_Eqn149, which holds OUT_HS.Q at zero, takes the place of ZQ_Eqn150, which holds IN_HS.Q at
// zero.
VR_CONFORMANCE(PUMPAROUND_heat_in_without_outlet,
               {.type = "PUMPAROUND",
                .components = "BENZENE\"TOLUENE\"",
                .stubs = {{"IN_HS", ""}},
                .values = Join({kBT, Under("PFLASH2(1).", property_test::TwoPhaseState(0.4, 0.4))})});
// With both ports connected neither heat is held at zero and QR is fixed again, which leaves one
// equation and one non-zero fewer than in the case above.
VR_CONFORMANCE(PUMPAROUND_both_heat_ports,
               {.type = "PUMPAROUND",
                .components = "BENZENE\"TOLUENE\"",
                .stubs = {{"IN_HS", ""}, {"OUT_HS", ""}},
                .values = Join({kBT, Under("PFLASH2(1).", property_test::TwoPhaseState(0.4, 0.4))})});

namespace {

using model_sheet::Case;
using model_sheet::Tree;
// Binds the shared helper to this model class and its type name, so a test gets a typed model
// pointer and needs to give the configuration only.
struct Built : model_sheet::Built<ZQ_PUMPAROUND> {
  explicit Built(const conformance::Config& c) : model_sheet::Built<ZQ_PUMPAROUND>(c, "PUMPAROUND") {}
};

// --- the destination option type and the structure ---------------------------------------------
TEST(PumparoundStructure, IdentityMembersPortsAndDestinationOption) {
  // Two instances are made so that the pointer comparisons below can show that the default objects
  // are shared between them rather than created for each one.
  ZQ_DESTPARAMETER dest, dest2;
  // The loop reads the set by index, so the test fixes the order of the three texts as well as
  // their presence.
  const KRValue& valid = dest.ZQ_DefaultVALID()->value();
  ASSERT_EQ(valid.SetSize(), 3);
  const char* texts[] = {"CONDENSER", "DECANTER", "STAGE"};
  for (int k = 0; k < 3; ++k) EXPECT_STREQ(valid.String(k), texts[k]);
  EXPECT_STREQ(dest.ZQ_DefaultVALUE()->value().Text().c_str(), "STAGE");
  EXPECT_EQ(dest.ZQ_DefaultVALID(), dest2.ZQ_DefaultVALID());
  EXPECT_EQ(dest.ZQ_DefaultVALUE(), dest2.ZQ_DefaultVALUE());

  Built b(Case("PUMPAROUND_vapour_liquid"));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  ZQ_PUMPAROUND& m = *b.model;
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model PUMPAROUND\t2006.5");
  // The comparison ignores case but needs the whole description, tab and number included: the
  // lower-case text matches, while the bare type name is refused.
  EXPECT_TRUE(m.ContainerDerivesFrom("model pumparound\t2006.5"));
  EXPECT_FALSE(m.ContainerDerivesFrom("PUMPAROUND"));
  EXPECT_EQ(_CompatibilityPUMPAROUND, 5);
  EXPECT_EQ(_JacDataPUMPAROUND, 22);
  EXPECT_EQ(*PUMPAROUNDPropertyInfo(), 0);

  // Properties() is expected to list members in declaration order, so inserting, removing or
  // moving a member of the model breaks this test and the table below must follow.
  std::vector<std::string> names;
  for (ZQ_Type* p : m.Properties()) names.push_back(p->Name());
  // The base's ComponentList first, then the 68 members.
  ASSERT_EQ(names.size(), 69u);
  const std::vector<std::string> head = {"DELTA_T", "P_MAX", "P_MIN", "T_MAX", "T_MIN",
                                         "SOURCESTAGE", "SOURCEPHASE", "DESTVAP", "DESTVAPTYPE",
                                         "DESTLIQ", "DESTLIQTYPE", "VALIDPHASES", "LIQIDMETHOD",
                                         "KEYCOMPS", "PUMPIN", "LIQOUT", "VAPOUT", "IN_HS",
                                         "OUT_HS", "P_DROPR", "P_DROP", "QR", "Q", "LF", "LF1",
                                         "LF2", "VF", "BETA", "X", "X1", "X2", "Y", "HL", "HL1",
                                         "HL2", "HV", "RHOL", "RHOL1", "RHOL2", "RHOV", "T", "P",
                                         "H_DIFF", "TRUECOMPS", "GEN", "FT", "ZT", "CHEMID",
                                         "GLOBALCHEM", "SIMAPP", "SSIMAPP", "CHEMISTRYNAME",
                                         "ZQ_PVAP_SET1", "PVAP", "ZQ_PLIQ_SET1", "PLIQ",
                                         "ZQ_PELIQ_SET1", "PELIQ", "ZQ_PLIQW_SET1", "PLIQW",
                                         "ZQ_PFLASH2_SET1", "PFLASH2", "ZQ_PEFLASH2_SET1",
                                         "PEFLASH2", "ZQ_PFLASH3_SET1", "PFLASH3",
                                         "ZQ_PFLASH2W_SET1", "PFLASH2W"};
  // The offset of 1 steps over ComponentList. The size assertion above keeps this in range: 1 + 68
  // names is exactly 69.
  EXPECT_TRUE(std::equal(head.begin(), head.end(), names.begin() + 1));
  // The casts give the braced list a single element type. The three material ports share code 0,
  // while the two heat ports checked next have code 2.
  for (ZQ_PortType* p : {static_cast<ZQ_PortType*>(&m.PUMPIN), static_cast<ZQ_PortType*>(&m.LIQOUT),
                         static_cast<ZQ_PortType*>(&m.VAPOUT)})
    EXPECT_EQ(p->HostPortTypeCode(), 0);
  EXPECT_EQ(m.IN_HS.HostPortTypeCode(), 2);
  EXPECT_EQ(m.OUT_HS.HostPortTypeCode(), 2);
  EXPECT_EQ(m.PUMPIN.Direction(), ZQ_DirInput);
  EXPECT_EQ(m.VAPOUT.Direction(), ZQ_DirOutput);

  // Fresh: the two-phase flash only, the holder's defaults, the limits.
  EXPECT_EQ(m.ZQ_PFLASH2_SET1.v().SetSize(), 1);
  // The size of each set gives the number of sub-models of that kind. With the default phases
  // PFLASH2 has one member and the other seven kinds have none.
  for (ZQ_INTEGERSET* empty : {&m.ZQ_PVAP_SET1, &m.ZQ_PLIQ_SET1, &m.ZQ_PELIQ_SET1, &m.ZQ_PLIQW_SET1,
                               &m.ZQ_PEFLASH2_SET1, &m.ZQ_PFLASH3_SET1, &m.ZQ_PFLASH2W_SET1})
    EXPECT_EQ(empty->v().SetSize(), 0);
  EXPECT_EQ(b.spec("QR"), ZQ_Fixed);
  EXPECT_EQ(b.spec("P_DROPR"), ZQ_Fixed);
  EXPECT_EQ(m.SOURCESTAGE.v(), 1);
  EXPECT_STREQ(m.SOURCEPHASE.v(), "V");
  EXPECT_STREQ(m.DESTVAPTYPE.v(), "STAGE");
  EXPECT_STREQ(m.LIQIDMETHOD.v(), "Density");
  EXPECT_DOUBLE_EQ((*m.P_MIN).v(), 0.00001);
  EXPECT_DOUBLE_EQ((*m.T_MAX).v(), 1995.0);
}

// --- assignments ----------------------------------------------------------------------------------
// The electrolyte and three-phase sub-models receive the options the
// pumparound holds once the build has made them; heat streams in with
// none out free QR.
TEST(PumparoundAssignments, HandDownAndHeatPortCase) {
  {
    // With liquid only and true components, PELIQ replaces PLIQ instead of joining it. The values
    // read from PELIQ(1) show that the phase option and the chemistry name were handed down.
    Built b(Case("PUMPAROUND_liquid_only_true_components"));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    EXPECT_STREQ(b.model->TRUECOMPS.v(), "Yes");
    EXPECT_EQ(b.model->ZQ_PELIQ_SET1.v().SetSize(), 1);
    EXPECT_EQ(b.model->ZQ_PLIQ_SET1.v().SetSize(), 0);
    EXPECT_STREQ(b.model->PELIQ(1).VALIDPHASES.v(), "Liquid-Only");
    EXPECT_EQ(std::string(b.model->PELIQ(1).CHEMID.v()), "Chemistry.C1");
  }
  {
    // The configuration is a copy, so adding options here leaves the registered case as it was.
    // True components are requested through the list, yet TRUECOMPS stays "No" because the
    // three-phase configuration does not take that variant.
    conformance::Config c = Case("PUMPAROUND_vapour_liquid_liquid");
    c.listOptions = kChemistry;
    c.prepare = WithChemistry;
    c.options.push_back({"LIQIDMETHOD", KRValue("Key-Components")});
    c.options.push_back({"KEYCOMPS", ZQ_StrSetValue("BENZENE\"")});
    Built b(c);
    ASSERT_TRUE(b.result.ok) << b.result.error;
    EXPECT_STREQ(b.model->TRUECOMPS.v(), "No");
    // Neither option is set on the flash itself. Key-Components and the set holding BENZENE can
    // only have come from the pumparound's own members.
    EXPECT_STREQ(b.model->PFLASH3(1).LIQIDMETHOD.v(), "Key-Components");
    EXPECT_EQ(b.model->PFLASH3(1).KEYCOMPS.v().Text(), ZQ_StrSetValue("BENZENE\"").Text());
  }
  // QR is fixed when no heat port is connected, free with IN_HS alone, and fixed again with both.
  // In the middle case the incoming heat decides the duty, so a fixed QR would leave the model
  // over-specified.
  struct Row {
    const char* config;
    ZQ_SpecType qr;
  };
  for (const Row& r : {Row{"PUMPAROUND_vapour_liquid", ZQ_Fixed},
                       Row{"PUMPAROUND_heat_in_without_outlet", ZQ_Free},
                       Row{"PUMPAROUND_both_heat_ports", ZQ_Fixed}}) {
    Built b(Case(r.config));
    EXPECT_EQ(b.spec("QR"), r.qr) << r.config;
  }
}

// --- equations ------------------------------------------------------------------------------------
// Per configuration, with two components on every list: the statements
// that stand and those that do not, and the model's equations and
// non-zeros (the procedure statements' three non-zeros each included).
TEST(PumparoundEquations, NamesAndCountsPerConfiguration) {
  // One row per configuration. Totals alone cannot tell some configurations apart: vapour-only and
  // liquid-only both give 29 equations and 62 non-zeros, so the name lists show which family of
  // statements produced them.
  struct Row {
    const char* config;
    std::vector<std::string> present, absent;
    int equations, nonZeros;
  };
  const Row rows[] = {
      {"PUMPAROUND_vapour_only", {"ZQ_Eqn1", "ZQ_Eqn5", "ZQ_Eqn81", "ZQ_Eqn84", "ZQ_Eqn93", "ZQ_Eqn150"},
       {"ZQ_Eqn6", "ZQ_Eqn82", "ZQ_Eqn94", "ZQ_Eqn149"}, 29, 62},
      {"PUMPAROUND_liquid_only", {"ZQ_Eqn6", "ZQ_Eqn10", "ZQ_Eqn95", "ZQ_Eqn96", "ZQ_Eqn105"},
       {"ZQ_Eqn11", "ZQ_Eqn97", "ZQ_Eqn98"}, 29, 62},
      {"PUMPAROUND_liquid_only_true_components",
       {"ZQ_Eqn11", "ZQ_Eqn16", "ZQ_Eqn82", "ZQ_Eqn83", "ZQ_Eqn97", "ZQ_Eqn98"},
       {"ZQ_Eqn6", "ZQ_Eqn81", "ZQ_Eqn95"}, 32, 76},
      {"PUMPAROUND_liquid_free_water",
       {"ZQ_Eqn17", "ZQ_Eqn27", "ZQ_Eqn106", "ZQ_Eqn108[1]", "ZQ_Eqn111", "ZQ_Eqn117"},
       {"ZQ_Eqn28", "ZQ_Eqn130", "ZQ_Eqn133[1]"}, 39, 98},
      {"PUMPAROUND_vapour_liquid", {"ZQ_Eqn28", "ZQ_Eqn38", "ZQ_Eqn119", "ZQ_Eqn129"},
       {"ZQ_Eqn39", "ZQ_Eqn120", "ZQ_Eqn121"}, 37, 82},
      {"PUMPAROUND_vapour_liquid_true_components",
       {"ZQ_Eqn39", "ZQ_Eqn50", "ZQ_Eqn120", "ZQ_Eqn121", "ZQ_Eqn129"}, {"ZQ_Eqn28", "ZQ_Eqn119"},
       42, 100},
      {"PUMPAROUND_vapour_liquid_liquid",
       {"ZQ_Eqn51", "ZQ_Eqn65", "ZQ_Eqn130", "ZQ_Eqn133[1]", "ZQ_Eqn142"},
       {"ZQ_Eqn66", "ZQ_Eqn108[1]"}, 45, 112},
      {"PUMPAROUND_vapour_liquid_free_water", {"ZQ_Eqn66", "ZQ_Eqn80", "ZQ_Eqn136"}, {"ZQ_Eqn51"},
       45, 112},
      {"PUMPAROUND_heat_in_without_outlet",
       {"ZQ_Eqn148", "ZQ_Eqn149", "ZQ_Eqn151[1]", "ZQ_Eqn152[1]", "ZQ_Eqn153[1]"}, {"ZQ_Eqn150"},
       37, 82},
      {"PUMPAROUND_both_heat_ports", {"ZQ_Eqn148"}, {"ZQ_Eqn149", "ZQ_Eqn150"}, 36, 81},
  };
  // Each row gets a freshly built model, so no state carries over from one configuration to the
  // next, and the trace names the row when a check fails.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.config);
    Built b(Case(r.config));
    model_sheet::ExpectEquations(b, r.present, r.absent, r.equations, r.nonZeros);
  }
}

// The trees are in prefix order, each operator before its operands. The one for ZQ_Eqn111 reads 1
// - RHOL * (BETA / RHOL1 + (1 - BETA) / RHOL2), and ZQ_Eqn82 reads PUMPIN.F - FT * (1 - sum of
// GEN). The comparison is on text, so a rearranged but algebraically equal equation fails.
TEST(PumparoundEquations, TreesTheHostReceives) {
  struct Row {
    const char* config;
    const char* equation;
    const char* tree;
  };
  const Row rows[] = {
      {"PUMPAROUND_liquid_only_true_components", "ZQ_Eqn82",
       "20 PUMPIN.F 21 FT 20 r1 44 GEN(\"BENZENE\") GEN(\"TOLUENE\") 0"},
      {"PUMPAROUND_liquid_only_true_components", "ZQ_Eqn98",
       "20 21 PUMPIN.F PUMPIN.Z(\"BENZENE\") 21 FT 20 LIQOUT.Z(\"BENZENE\") GEN(\"BENZENE\")"},
      {"PUMPAROUND_liquid_free_water", "ZQ_Eqn109",
       "20 LIQOUT.Z(\"WATER\") 19 21 BETA X1(\"WATER\") 21 20 i1 BETA X2(\"WATER\")"},
      {"PUMPAROUND_liquid_free_water", "ZQ_Eqn111",
       "20 r1 21 RHOL 19 22 BETA RHOL1 22 20 r1 BETA RHOL2"},
      {"PUMPAROUND_vapour_liquid", "ZQ_Eqn129",
       "19 20 20 PUMPIN.H 21 LF LIQOUT.H 21 VF VAPOUT.H H_DIFF"},
      {"PUMPAROUND_vapour_liquid", "ZQ_Eqn143", "19 VAPOUT.P 20 P_DROP PUMPIN.P"},
      {"PUMPAROUND_vapour_liquid", "ZQ_Eqn148", "19 OUT_HS.Q 20 QR IN_HS.Q"},
      {"PUMPAROUND_vapour_liquid", "ZQ_Eqn150", "1 IN_HS.Q"},
      {"PUMPAROUND_heat_in_without_outlet", "ZQ_Eqn149", "1 OUT_HS.Q"},
      {"PUMPAROUND_vapour_only", "ZQ_Eqn84", "19 r-1 VAPOUT.FRAC"},
      {"PUMPAROUND_vapour_only", "ZQ_Eqn88", "20 r1 21 VAPOUT.V RHOV"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.config) + " " + r.equation);
    Built b(Case(r.config));
    b.names();
    // A statement that does not stand in the configuration is not found, and the assertion ends
    // the test before the pointer is used.
    const auto* e = b.equation(r.equation);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Tree(*e), r.tree);
  }
}

// Residual and Jacobian entries, in registered order, of the statements
// whose values the model fixes, at the case's point.
TEST(PumparoundEquations, GoldenResidualsAndDerivatives) {
  struct Row {
    const char* config;
    const char* equation;
    double residual;
    std::vector<double> jacobian;
  };
  // The point's values (Point()): GEN sums to -0.01.
  const double beta = 0.55, rhol = 9.0, r1 = 8.0, r2 = 50.0, ft = 98.0, s = 0.01 - 0.02;
  // Molar volume of the mixed liquid: 0.55 / 8 + 0.45 / 50 = 0.06875 + 0.009 = 0.07775. The
  // residual of ZQ_Eqn111 is then 1 - 9 * 0.07775 = 0.30025. For ZQ_Eqn82, s = -0.01 gives 100 -
  // 98 * 1.01 = 1.02.
  const double mix = beta / r1 + (1.0 - beta) / r2;
  // Derivatives are listed per occurrence, not per variable. BETA stands twice in ZQ_Eqn111 and so
  // has two separate entries, -9 / 8 = -1.125 from the first liquid and 9 / 50 = 0.18 from the
  // second. In ZQ_Eqn82 each GEN enters through a double minus, hence +FT for both components.
  const Row rows[] = {
      {"PUMPAROUND_liquid_only_true_components", "ZQ_Eqn82", 100.0 - ft * (1.0 - s),
       {1.0, -(1.0 - s), ft, ft}},
      {"PUMPAROUND_liquid_free_water", "ZQ_Eqn111", 1.0 - rhol * mix,
       {-mix, -rhol / r1, rhol * beta / (r1 * r1), rhol / r2, rhol * (1.0 - beta) / (r2 * r2)}},
      {"PUMPAROUND_vapour_liquid", "ZQ_Eqn148", -700.0 + (-1000.0 - 300.0), {1.0, 1.0, -1.0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.equation);
    Built b(Case(r.config));
    b.names();
    const auto* e = b.equation(r.equation);
    ASSERT_NE(e, nullptr);
    // The arrays have one element more than the count, so an index equal to the count is still
    // inside. The fill of -99 differs from every expected value, so an entry the model did not
    // write fails the comparison.
    std::vector<double> res(static_cast<size_t>(b.prepared.equations) + 1, -99.0);
    std::vector<double> jac(static_cast<size_t>(b.prepared.nonZeros) + 1, -99.0);
    b.model->Residuals(res.data(), 0, 0);
    b.model->Jacobian(jac.data(), 0, 0);
    EXPECT_NEAR(res[static_cast<size_t>(e->index)], r.residual, 1e-12);
    // This has to be an assertion: the loop after it reads as many entries as the row lists,
    // starting at the equation's first non-zero.
    ASSERT_EQ(e->nonZeroCount, static_cast<int>(r.jacobian.size()));
    for (size_t k = 0; k < r.jacobian.size(); ++k)
      EXPECT_NEAR(jac[static_cast<size_t>(e->firstNonZero) + k], r.jacobian[k], 1e-12) << k;
  }
}

// --- solved cases ---------------------------------------------------------------------------------
ferrant::PropertyPackage Package(std::initializer_list<const char*> names) {
  // Builds the package for the hand calculations. The order of the names sets the order of the
  // composition array passed to the enthalpy functions, so {"BENZENE", "TOLUENE"} goes with {0.4,
  // 0.6}.
  std::vector<const ferrant::ComponentData*> data;
  for (const char* n : names) data.push_back(ferrant::FindComponent(n));
  return ferrant::PropertyPackage(data);
}

// A pumparound M alone in a flowsheet, its inlet given.
struct Solved : property_test::Sheet {
  // The "M." passed to Sheet is put before member names, so tests write "T" for M.T. Options are
  // set before Build because VALIDPHASES decides which equations and sub-models are made. A test
  // that later connects a port or adds a chemistry has to call Build again.
  Solved(const std::string& components, const Options& options) : Sheet("M.") {
    Add("PUMPAROUND", "M", components);
    for (const auto& [path, value] : options) Set(path, value);
    Build();
  }
  // Fixes flow, pressure, enthalpy and composition. PUMPIN.T is left alone: the inlet's thermal
  // state is given by its enthalpy.
  void Inlet(double f, double p, double h, const std::vector<std::pair<const char*, double>>& z) {
    Fix("PUMPIN.F", f);
    Fix("PUMPIN.P", p);
    Fix("PUMPIN.H", h);
    for (auto [c, x] : z) Fix(Of("PUMPIN.Z", c), x);
  }
};

// Benzene liquid cooled from 80 °C to a given temperature through a
// pressure drop; then heated near T_MAX, where the process receives less
// than the heat ports carry.
TEST(PumparoundSolved, LiquidOnlyCoolerAndHeatingNearTMax) {
  const auto pkg = Package({"BENZENE"});
  const double one[] = {1.0};
  const double f = 100.0, pIn = 1.5, drop = 0.2, tIn = 80.0, tOut = 55.0;
  const double hIn = pkg.LiquidEnthalpy(tIn, one).v;
  // The duty is flow times the enthalpy change from 80 to 55, so it is negative for cooling. The
  // second block uses its negation as a heating duty, which is why the sign is asserted first.
  const double qr = f * (pkg.LiquidEnthalpy(tOut, one).v - hIn);
  ASSERT_LT(qr, 0.0);
  {
    Solved s("BENZENE\"", {{"VALIDPHASES", KRValue("Liquid-Only")}});
    s.Inlet(f, pIn, hIn, {{"BENZENE", 1.0}});
    s.Fix("QR", qr);
    s.Fix("P_DROPR", drop);
    // The start lies between inlet and outlet temperature, away from the answer, so the solver has
    // to move T to reach 55.
    s.Set("T", KRValue(70.0));
    ASSERT_TRUE(s.Solve().ok);
    EXPECT_NEAR(s.Get("T"), tOut, 1e-6);
    EXPECT_NEAR(s.Get("LIQOUT.T"), tOut, 1e-6);
    EXPECT_NEAR(s.Get("VAPOUT.F"), 0.0, 1e-12);
    EXPECT_NEAR(s.Get("LIQOUT.F"), f, 1e-10);
    for (const char* p : {"LIQOUT.P", "VAPOUT.P", "P"}) EXPECT_NEAR(s.Get(p), pIn - drop, 1e-12) << p;
    // With no heat stream connected, IN_HS.Q is held at zero and the balance OUT_HS.Q + QR -
    // IN_HS.Q = 0 leaves -QR at the outgoing port.
    EXPECT_NEAR(s.Get("OUT_HS.Q"), -qr, 1e-9);
    EXPECT_NEAR(s.Get("IN_HS.Q"), 0.0, 1e-15);
  }
  {
    // Heating towards T_MAX: the duty fades over DELTA_T below it.
    const double tMax = 90.0, band = 5.0, heat = -qr;
    Solved s("BENZENE\"", {{"VALIDPHASES", KRValue("Liquid-Only")}});
    s.Inlet(f, pIn, hIn, {{"BENZENE", 1.0}});
    s.Fix("QR", heat);
    // Set on the flowsheet by bare name, not through s.Set, which would put "M." in front. The
    // model reads these limits through a reference, as the dereferenced T_MAX in the structure
    // test shows.
    ASSERT_TRUE(s.fs.SetValue("T_MAX", KRValue(tMax))) << s.fs.Error();
    ASSERT_TRUE(s.fs.SetValue("DELTA_T", KRValue(band))) << s.fs.Error();
    s.Set("T", KRValue(87.0));
    ASSERT_TRUE(s.Solve().ok);
    // x is the distance below T_MAX in units of the band: 1 at 85, 0 at 90. The duty follows the
    // smooth step x * x * (3 - 2x); at the starting temperature of 87, x = 0.6 and the factor is
    // 0.36 * 1.8 = 0.648. Checking first that T is above 85 makes sure the fading is really
    // active.
    const double t = s.Get("T"), x = (tMax - t) / band;
    EXPECT_GT(t, tMax - band);
    EXPECT_NEAR(s.Get("Q"), heat * x * x * (3.0 - 2.0 * x), 1e-9);
    EXPECT_LT(s.Get("Q"), heat);
    // The port carries QR in full, while Q, the part that reaches the process, is the smaller
    // faded value.
    EXPECT_NEAR(s.Get("OUT_HS.Q"), -heat, 1e-12);
  }
}

// The true-component variant with no generation (the package's
// chemistries have no reactions) gives the plain cooler's outlet.
TEST(PumparoundSolved, TrueComponentsWithoutGenerationEqualThePlainCooler) {
  const auto pkg = Package({"BENZENE", "TOLUENE"});
  const double z[] = {0.4, 0.6};
  const double f = 100.0, hIn = pkg.LiquidEnthalpy(80.0, z).v;
  const double qr = f * (pkg.LiquidEnthalpy(50.0, z).v - hIn);
  std::vector<double> outlet;
  // The plain cooler runs first, so outlet[0] is the reference and outlet[1] the true-component
  // result. A failed assertion inside the loop ends the test before either is indexed.
  for (bool trueComponents : {false, true}) {
    SCOPED_TRACE(trueComponents);
    Solved s("BENZENE\"TOLUENE\"", {{"VALIDPHASES", KRValue("Liquid-Only")}});
    if (trueComponents) {
      // The constructor has already built the plain variant, so the list options and the chemistry
      // take effect only with the second Build below. The zero GEN checked after it is the
      // precondition for comparing the two variants.
      for (const auto& [name, value] : kChemistry) s.fs.ComponentList("L").OPTIONS.Set(name.c_str(), value);
      AddChemistry(s.fs, "Chemistry.C1");
      ASSERT_NO_FATAL_FAILURE(s.Build());
      ASSERT_EQ(s.Get("PELIQ(1).GEN(\"BENZENE\")"), 0.0);
    }
    EXPECT_STREQ(static_cast<ZQ_PUMPAROUND*>(s.fs.Find("M"))->TRUECOMPS.v(), trueComponents ? "Yes" : "No");
    s.Inlet(f, 1.5, hIn, {{"BENZENE", 0.4}, {"TOLUENE", 0.6}});
    s.Fix("QR", qr);
    s.Set("T", KRValue(55.0));
    // Starting values for the electrolyte sub-model and the true flow. With no generation, the
    // true composition equals the inlet's and FT equals the inlet flow, so these starts are
    // already close to the solution.
    if (trueComponents)
      for (auto [member, value] : {std::pair<const char*, double>{"PELIQ(1).T", 55.0},
                                   {"FT", f},
                                   {"LIQOUT.F", f},
                                   {"PELIQ(1).X(\"BENZENE\")", 0.4},
                                   {"PELIQ(1).X(\"TOLUENE\")", 0.6},
                                   {"PELIQ(1).Z(\"BENZENE\")", 0.4},
                                   {"PELIQ(1).Z(\"TOLUENE\")", 0.6}})
        s.Set(member, KRValue(value));
    ASSERT_TRUE(s.Solve().ok);
    outlet.push_back(s.Get("T"));
    EXPECT_NEAR(s.Get("LIQOUT.F"), f, 1e-10);
    EXPECT_NEAR(s.Get(Of("LIQOUT.Z", "BENZENE")), 0.4, 1e-12);
  }
  EXPECT_NEAR(outlet[0], 50.0, 1e-6);
  EXPECT_NEAR(outlet[1], outlet[0], 1e-6);
}

// Benzene vapour at 1 bar heated from 120 to 150 °C.
TEST(PumparoundSolved, VapourOnlyHeater) {
  const auto pkg = Package({"BENZENE"});
  const double one[] = {1.0};
  const double f = 50.0, hIn = pkg.VapourEnthalpy(120.0, one).v;
  const double qr = f * (pkg.VapourEnthalpy(150.0, one).v - hIn);
  Solved s("BENZENE\"", {{"VALIDPHASES", KRValue("Vapor-Only")}});
  s.Inlet(f, 1.0, hIn, {{"BENZENE", 1.0}});
  s.Fix("QR", qr);
  s.Set("T", KRValue(140.0));
  ASSERT_TRUE(s.Solve().ok);
  EXPECT_NEAR(s.Get("T"), 150.0, 1e-8);
  EXPECT_NEAR(s.Get("LIQOUT.F"), 0.0, 1e-12);
  EXPECT_NEAR(s.Get("VAPOUT.F"), f, 1e-10);
  // The enthalpy balance per mole: with nothing leaving as liquid, the whole duty goes to the
  // vapour and raises its enthalpy by qr / f.
  EXPECT_NEAR(s.Get("VAPOUT.H"), hIn + qr / f, 1e-12);
}

// Saturated benzene liquid given half its latent heat: half vapour at the
// saturation temperature of the outlet pressure.
TEST(PumparoundSolved, VapourLiquidPureComponentHalfEvaporated) {
  const auto pkg = Package({"BENZENE"});
  const double one[] = {1.0};
  const double p = 1.01325, f = 80.0;
  // Finds the temperature at which the vapour pressure equals p, searching between 0 and 200
  // degrees, an interval that contains benzene's boiling point.
  const double tSat = property_test::Root(
      [&](double t) { return property_test::Psat("BENZENE", t) - p; }, 0.0, 200.0);
  const double hL = pkg.LiquidEnthalpy(tSat, one).v, lambda = pkg.VapourEnthalpy(tSat, one).v - hL;
  Solved s("BENZENE\"", {});
  s.Inlet(f, p, hL, {{"BENZENE", 1.0}});
  // For a pure component the temperature stays at tSat while it boils, so the duty alone sets the
  // split: 0.5 * f * lambda over f * lambda gives VF = 0.5.
  s.Fix("QR", 0.5 * f * lambda);
  // Temperatures start one degree off saturation and the fractions start at one half, in the flash
  // as well as in the pumparound, so that both begin in the two-phase region.
  for (const char* m : {"T", "PFLASH2(1).T"}) s.Set(m, KRValue(tSat + 1.0));
  for (const char* m : {"VF", "PFLASH2(1).VF", "PFLASH2(1).VFW", "LF", "PFLASH2(1).LF"})
    s.Set(m, KRValue(0.5));
  ASSERT_TRUE(s.Solve().ok);
  EXPECT_NEAR(s.Get("VF"), 0.5, 1e-9);
  EXPECT_NEAR(s.Get("T"), tSat, 1e-7);
  EXPECT_NEAR(s.Get("VAPOUT.F"), 0.5 * f, 1e-7);
  EXPECT_NEAR(s.Get("LIQOUT.F"), 0.5 * f, 1e-7);
}

// Water and n-hexane with LF fixed at 1: both liquids leave mixed through
// LIQOUT, BETA = LF1, the free water nearly pure.  The temperature is
// given and the duty follows.
TEST(PumparoundSolved, LiquidFreeWaterLeavesMixed) {
  Solved s("WATER\"N-HEXANE\"", {{"VALIDPHASES", KRValue("Liquid-FreeWater")}});
  s.Inlet(100.0, 1.5, 0.0, {{"WATER", 0.3}, {"N-HEXANE", 0.7}});
  // Inlet() has just fixed PUMPIN.H. Freeing it and fixing T keeps the number of unknowns the
  // same, and with QR at 0 the balance gives the inlet enthalpy that belongs to 30 degrees.
  s.Free("PUMPIN.H", 0.0);
  s.Fix("QR", 0.0);
  s.Fix("T", 30.0);
  // LF is free under this phase option, so it needs a value from outside; without it the assembly
  // refuses the case, as the bad-input test shows.
  s.Fix("LF", 1.0);
  ASSERT_TRUE(s.Solve().ok);
  EXPECT_NEAR(s.Get("LIQOUT.F"), 100.0, 1e-10);
  EXPECT_NEAR(s.Get("VAPOUT.F"), 0.0, 1e-12);
  EXPECT_NEAR(s.Get("BETA"), s.Get("LF1"), 1e-12);
  EXPECT_NEAR(s.Get("LF1") + s.Get("LF2"), 1.0, 1e-9);
  for (const char* c : {"WATER", "N-HEXANE"}) {
    const double beta = s.Get("BETA");
    // Recomputes the mixing rule of ZQ_Eqn109 from the solved values. Since no vapour leaves, the
    // mixed outlet must also have the inlet's composition, which the next check compares.
    EXPECT_NEAR(s.Get(Of("LIQOUT.Z", c)), beta * s.Get(Of("X1", c)) + (1 - beta) * s.Get(Of("X2", c)),
                1e-12)
        << c;
    EXPECT_NEAR(s.Get(Of("LIQOUT.Z", c)), s.Get(Of("PUMPIN.Z", c)), 1e-9) << c;
  }
  EXPECT_GT(s.Get(Of("X2", "WATER")), 0.999);
}

// Heat streams into IN_HS with OUT_HS open: QR is free and takes the heat.
TEST(PumparoundSolved, IncomingHeatSetsTheDuty) {
  const auto pkg = Package({"BENZENE"});
  const double one[] = {1.0};
  const double f = 100.0, hIn = pkg.LiquidEnthalpy(80.0, one).v;
  const double heat = f * (pkg.LiquidEnthalpy(60.0, one).v - hIn);
  Solved s("BENZENE\"", {{"VALIDPHASES", KRValue("Liquid-Only")}});
  // Connecting the port changes which statements stand and whether QR is fixed, so it is followed
  // by another Build and a check that QR is free before any value is given.
  ASSERT_TRUE(s.fs.ConnectStub("M.IN_HS")) << s.fs.Error();
  ASSERT_NO_FATAL_FAILURE(s.Build());
  EXPECT_EQ(s.Spec("QR"), ZQ_Free);
  s.Inlet(f, 1.5, hIn, {{"BENZENE", 1.0}});
  // The incoming heat is negative here, since it is computed for cooling from 80 to 60. OUT_HS.Q
  // is held at zero, so QR must equal IN_HS.Q, sign included.
  s.Fix("IN_HS.Q", heat);
  s.Set("T", KRValue(70.0));
  ASSERT_TRUE(s.Solve().ok);
  EXPECT_NEAR(s.Get("QR"), heat, 1e-9);
  EXPECT_NEAR(s.Get("OUT_HS.Q"), 0.0, 1e-12);
  EXPECT_NEAR(s.Get("T"), 60.0, 1e-6);
}

// The condenser's heat stream (OUT_HS) feeds the pumparound's IN_HS, whose
// own OUT_HS stays open: the pumparound's QR takes the condenser's heat.
TEST(PumparoundSolved, HeatFromTheCondenserSetsTheDuty) {
  const auto pkg = Package({"BENZENE"});
  const double one[] = {1.0};
  const double p = 1.01325, fc = 50.0, f = 1000.0;
  const double tSat = property_test::Root(
      [&](double t) { return property_test::Psat("BENZENE", t) - p; }, 0.0, 200.0);
  const double tc = tSat - 10.0, hV = pkg.VapourEnthalpy(tSat, one).v;
  // The condenser takes saturated vapour to liquid 10 degrees below saturation, so qc is negative.
  // Its outgoing port carries -qc, a positive heat that warms the pumparound's liquid.
  const double qc = fc * (pkg.LiquidEnthalpy(tc, one).v - hV);
  const double hIn = pkg.LiquidEnthalpy(80.0, one).v;
  // With two models in the sheet no common prefix fits, so the prefix is empty and the paths below
  // name C or M in full.
  property_test::Sheet s("");
  ASSERT_NO_FATAL_FAILURE(s.Add("CONDENSER", "C", "BENZENE\""));
  ASSERT_NO_FATAL_FAILURE(s.Add("PUMPAROUND", "M", "BENZENE\""));
  ASSERT_NO_FATAL_FAILURE(s.Set("M.VALIDPHASES", KRValue("Liquid-Only")));
  ASSERT_TRUE(s.fs.Connect("C.OUT_HS", "M.IN_HS")) << s.fs.Error();
  ASSERT_NO_FATAL_FAILURE(s.Build());
  EXPECT_EQ(s.Spec("M.QR"), ZQ_Free);
  EXPECT_EQ(s.Spec("C.QR"), ZQ_Fixed);
  // M.QR is absent from this list because the connection freed it. Fixing it as well would
  // over-specify the pumparound.
  for (auto [member, value] : {std::pair<const char*, double>{"C.VAPIN.F", fc},
                               {"C.VAPIN.P", p},
                               {"C.VAPIN.H", hV},
                               {"C.VAPIN.Z(\"BENZENE\")", 1.0},
                               {"C.P_DIFF", 0.0},
                               {"C.QR", qc},
                               {"M.PUMPIN.F", f},
                               {"M.PUMPIN.P", 1.5},
                               {"M.PUMPIN.H", hIn},
                               {"M.PUMPIN.Z(\"BENZENE\")", 1.0}})
    ASSERT_NO_FATAL_FAILURE(s.Fix(member, value));
  // Starts near the answer: the condensate subcooled, the pumparound warmer.
  const double rhoL = 9.5;
  // The condenser's flash starts all liquid, with VF at 0 and LF at 1, while VFW starts below
  // zero. The vapour density start is the ideal-gas value p / (R * T) with T in kelvin, and
  // LIQOUT.V is the reciprocal of the liquid density start.
  for (auto [member, value] : {std::pair<const char*, double>{"C.T", tc},
                               {"C.PFLASH2(1).T", tc},
                               {"C.LIQOUT.T", tc},
                               {"C.VF", 0.0},
                               {"C.PFLASH2(1).VF", 0.0},
                               {"C.PFLASH2(1).VFW", -0.3},
                               {"C.LF", 1.0},
                               {"C.PFLASH2(1).LF", 1.0},
                               {"C.RHOV", p / (0.0831446 * (tc + 273.15))},
                               {"C.RHOL", rhoL},
                               {"C.RHO", rhoL},
                               {"C.LIQOUT.V", 1.0 / rhoL},
                               {"M.T", 90.0}})
    ASSERT_NO_FATAL_FAILURE(s.Set(member, KRValue(value)));
  ASSERT_TRUE(s.Solve().ok);
  // The tolerance scales with the size of the duty, so the check is a relative one.
  EXPECT_NEAR(s.Get("C.OUT_HS.Q"), -qc, 1e-9 * std::fabs(qc));
  EXPECT_NEAR(s.Get("M.QR"), -qc, 1e-9 * std::fabs(qc));
  EXPECT_NEAR(s.Get("M.OUT_HS.Q"), 0.0, 1e-12);
  // The heat is spread over the pumparound's own flow of 1000, not the condenser's 50, so its
  // enthalpy rises by -qc / 1000.
  EXPECT_NEAR(s.Get("M.LIQOUT.H"), hIn - qc / f, 1e-9);
}

// --- bad input ------------------------------------------------------------------------------------
TEST(PumparoundBadInput, RefusedOptionAndFreeLiquidFraction) {
  zek::Flowsheet fs;
  ASSERT_NE(fs.AddModel("PUMPAROUND", "M"), nullptr);
  // An option text outside the accepted values is refused when it is set, before anything is built
  // or solved.
  EXPECT_FALSE(fs.SetValue("M.VALIDPHASES", KRValue("Liquid-Liquid")));
  // LF free under "Liquid-FreeWater": the assembly names it.
  Solved s("WATER\"N-HEXANE\"", {{"VALIDPHASES", KRValue("Liquid-FreeWater")}});
  s.Inlet(100.0, 1.5, 0.0, {{"WATER", 0.3}, {"N-HEXANE", 0.7}});
  // Calls the solver directly to keep its result, because the test needs the message text and not
  // just the failure.
  zek::SolveResult r = zek::SolveSteadyState(s.fs);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("M.LF"), std::string::npos) << r.message;
}

// No inlet flow: PDIVIDE gives H_DIFF = 0, so the outlet keeps the inlet's
// enthalpy (a duty other than 0 given then is refused:
// zero_flow_test.cpp).  A start at zero liquid density cannot be
// evaluated at the mixed-density statement; the solver moves the start and
// reaches the physical density.
TEST(PumparoundBadInput, NoInletFlowAndZeroLiquidDensity) {
  const auto pkg = Package({"BENZENE"});
  const double one[] = {1.0};
  {
    Solved s("BENZENE\"", {{"VALIDPHASES", KRValue("Liquid-Only")}});
    s.Inlet(0.0, 1.5, pkg.LiquidEnthalpy(80.0, one).v, {{"BENZENE", 1.0}});
    s.Fix("QR", 0.0);
    s.Set("T", KRValue(70.0));
    ASSERT_TRUE(s.Solve().ok);
    // Exact comparison is intended: with zero flow and zero duty, H_DIFF and the outlet flow
    // should be exactly 0, not merely small.
    EXPECT_EQ(s.Get("H_DIFF"), 0.0);
    EXPECT_NEAR(s.Get("T"), 80.0, 1e-6);
    EXPECT_EQ(s.Get("LIQOUT.F"), 0.0);
  }
  {
    Solved s("WATER\"N-HEXANE\"", {{"VALIDPHASES", KRValue("Liquid-FreeWater")}});
    s.Inlet(100.0, 1.5, 0.0, {{"WATER", 0.3}, {"N-HEXANE", 0.7}});
    s.Free("PUMPIN.H", 0.0);
    s.Fix("T", 30.0);
    s.Fix("LF", 1.0);
    // RHOL1 is a divisor in ZQ_Eqn111 through BETA / RHOL1, which is why a zero start cannot be
    // evaluated there.
    s.Set("RHOL1", KRValue(0.0));
    zek::SolveResult r = zek::SolveSteadyState(s.fs);
    ASSERT_TRUE(r.ok) << r.message;
    // The solve succeeding is not enough; the densities must also have moved well away from the
    // zero start to values a liquid can have.
    EXPECT_GT(s.Get("RHOL1"), 1.0);
    EXPECT_GT(s.Get("RHOL"), 1.0);
  }
}

}  // namespace
