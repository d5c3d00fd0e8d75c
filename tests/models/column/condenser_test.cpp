// The column condenser: the heat-transfer option types, its structure and
// assignments, its equations in every configuration that changes them, the
// trees the host receives, and solved cases against hand values from the
// property package.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "models/column/condenser.h"
#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/platform/property_test_support.h"

extern "C" {
// C linkage keeps these names as written, so they resolve to the symbols the condenser itself
// exports. The structure test below pins their values: 5, 22, and a 0 behind the pointer the
// function returns.
extern int _CompatibilityCONDENSER;
extern int _JacDataCONDENSER;
int* CONDENSERPropertyInfo();
}

namespace {

using model_sheet::Options;
using model_sheet::Values;

// `values` below the member `prefix`, with one component renamed.
Values Under(const std::string& prefix, const Values& values, const std::string& from = "",
             const std::string& to = "") {
  // The loop takes every pair by value, so `path` can be edited here while the caller's list stays
  // as it was. The rename touches the path alone: with "BENZENE" and "TOLUENE", Z("BENZENE") under
  // PFLASH2W(1). becomes PFLASH2W(1).Z("TOLUENE").
  Values out;
  for (auto [path, v] : values) {
    // An empty `from` has to be skipped, because find("") matches at 0 each time and the loop
    // would not end. For the same reason `to` must not contain `from`, since the search starts
    // again at the beginning after each replacement.
    if (!from.empty())
      for (size_t at; (at = path.find(from)) != std::string::npos;) path.replace(at, from.size(), to);
    out.push_back({prefix + path, v});
  }
  return out;
}
// Puts the parts one after the other and keeps repeated paths. The order therefore matters to
// whoever applies the list in sequence: configuration C5 gives FL_MED 0.5 after the 1000 that
// Point already holds.
Values Join(std::initializer_list<Values> parts) {
  Values out;
  for (const Values& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A one-solution chemistry structure named `name`.
void AddChemistry(zek::Flowsheet& fs, const char* name) {
  // Callers add the structure while `built` is still false, because the model looks its chemistry
  // up by name during the build. The name carries the "Chemistry." prefix, while the CHEMISTRY
  // option gives "C1" alone.
  auto* chemistry = vandor::NewObject<ZQ_CHEMISTRY>();
  chemistry->AddRef();
  // When the flowsheet does not take the structure the call returns null and the solution set is
  // left alone. Otherwise the set holds the single element 1.
  if (fs.AdoptStructure(chemistry, name) != nullptr)
    chemistry->SOLUTIONS.SetByUser(ZQ_IntSetValue(1, 1));
}

// A condenser's own point: inlet, outlet, duty and medium away from every
// tie, and power-law bases away from zero.
Values Point(const char* a, const char* b) {
  // The component names become index texts, so "VAPIN.Z" + za reads VAPIN.Z("BENZENE"). The names
  // must be those of the configuration's component list, or the paths lead to no variable.
  const std::string za = std::string("(\"") + a + "\")", zb = std::string("(\"") + b + "\")";
  // This is a place to evaluate equations at, not a solution. The fractions do add up (0.4 + 0.6
  // at the inlet, LF1 0.4 + LF2 0.3 = LF 0.7, and VF 0.3 beside it), but the flows do not balance:
  // 100 in with a net GEN of -0.01 against 99 out.
  return {{"VAPIN.F", 100.0},   {"VAPIN.T", 80.0},    {"VAPIN.P", 1.2},     {"VAPIN.H", 30.0},
          {"VAPIN.Z" + za, 0.4}, {"VAPIN.Z" + zb, 0.6}, {"LIQOUT.F", 99.0},  {"LIQOUT.Z" + za, 0.45},
          {"LIQOUT.Z" + zb, 0.55}, {"LIQOUT.H", -2.0},  {"LIQOUT.V", 0.09},  {"LIQOUT.T", 77.0},
          {"LIQOUT.FRAC", 0.9}, {"GEN" + za, 0.01},    {"GEN" + zb, -0.02}, {"T", 78.0},
          {"P", 1.1},           {"Q", -900.0},        {"QR", -1000.0},     {"TMED", 25.0},
          {"TMED_IN", 20.0},    {"TMED_OUT", 35.0},   {"LMTD", 48.0},      {"UA", 150.0},
          {"UA_REF", 120.0},    {"F_REF", 80.0},      {"FM_REF", 6000.0},  {"MW", 70.0},
          {"UEXP", 0.8},        {"HTC_PROC", 1.5},    {"HTC_MED", 2.5},    {"HTC_PROC_REF", 1.2},
          {"HTC_MED_REF", 2.0}, {"F_PROC_REF", 90.0}, {"FM_PROC_REF", 6500.0},
          {"FM_MED_REF", 900.0}, {"UEXP_PROC", 0.6},  {"UEXP_MED", 0.7},   {"FL_MED", 1000.0},
          {"HEATCP", 4.2},      {"A_EXCH", 30.0},     {"LAMBDA_HEAT", 2.2}, {"MASS_MED", 10.0},
          {"RHO", 5.0},         {"RHOL", 9.0},        {"RHOL1", 8.0},      {"RHOL2", 50.0},
          {"RHOV", 0.04},       {"LF", 0.7},          {"LF1", 0.4},        {"LF2", 0.3},
          {"VF", 0.3},          {"MWV", 75.0},        {"MWL", 72.0},       {"MWL1", 78.0},
          {"MWL2", 18.0},       {"BETA", 0.55}};
}
// Objects at namespace scope in one file are initialised from top to bottom, so this list has to
// stand above anything that copies it at start-up. It suits configurations whose flash is PFLASH2,
// as the flash values go under that member.
const Values kBT = Join({Point("BENZENE", "TOLUENE"),
                         Under("PFLASH2(1).", property_test::TwoPhaseState(0.4, 0.4))});

// Stub connections: feeds on FON, heat streams on IN_HS, OUT_HS joined.
std::function<void(zek::Flowsheet&, ZQ_ModelType&, bool)> Stubs(int feeds, int heatIn,
                                                                  bool outletJoined) {
  // The counts are captured by value because the returned function runs long after this call has
  // ended. Its last argument, the built flag, is ignored, so a caller that needs work done before
  // the build alone has to test the flag itself, as C2 does.
  return [=](zek::Flowsheet& fs, ZQ_ModelType& model, bool) {
    auto& c = static_cast<ZQ_CONDENSER&>(model);
    // A stub feed has no other end to take its component list from.
    for (int k = 1; k <= feeds; ++k)
      if (auto* port = dynamic_cast<ZQ_MATERIALPORT*>(
              c.FON.CreateConnectionPort(("f" + std::to_string(k)).c_str(), 0)))
        port->ComponentList.UseList(&fs.ComponentList("Default"));
    // The names h1, h2 and so on must match those HeatState writes, as f1, f2 must match
    // FeedState. Heat streams carry no components, so they need no list.
    for (int k = 1; k <= heatIn; ++k)
      c.IN_HS.CreateConnectionPort(("h" + std::to_string(k)).c_str(), 0);
    // Joining the outlet changes who decides the duty. In the assignments test two heat streams
    // alone leave QR free, while the same two with OUT_HS joined leave it fixed.
    if (outletJoined) c.OUT_HS.SetConnected(true);
  };
}
// Values for the feeds that Stubs creates under the same names. Flow and enthalpy differ by feed:
// f1 gets F 10 and H 6, f2 gets F 20 and H 7, so taking one for the other shows in a sum. With no
// feeds the list is empty.
Values FeedState(int feeds, const char* a, const char* b) {
  Values v;
  for (int k = 1; k <= feeds; ++k) {
    const std::string f = "FON.CONNECTION(\"f" + std::to_string(k) + "\").";
    v.insert(v.end(), {{f + "F", 10.0 * k},
                       {f + "H", 5.0 + k},
                       {f + "Z(\"" + a + "\")", 0.3},
                       {f + "Z(\"" + b + "\")", 0.7}});
  }
  return v;
}
// The duties of the stub heat streams, 300 for h1 and 600 for h2. The count must not exceed the
// `heatIn` given to Stubs, or a path names a connection that was not created.
Values HeatState(int streams) {
  Values v;
  for (int k = 1; k <= streams; ++k)
    v.push_back({"IN_HS.CONNECTION(\"h" + std::to_string(k) + "\").Q", 300.0 * k});
  return v;
}

}  // namespace

// --- conformance: every configuration that changes the equations -----------------------------
VR_CONFORMANCE(CONDENSER_C1_two_phase_duty,
               {.type = "CONDENSER", .components = "BENZENE\"TOLUENE\"", .values = kBT});
// The chemistry with true components moves the flash from PFLASH2 to PEFLASH2, so the flash values
// have to be given under that member. The two feeds and the process power law add their own terms,
// for 32 equations and 108 non-zeros in the table further down.
VR_CONFORMANCE(
    CONDENSER_C2_electrolyte_feeds_power_law_process,
    {.type = "CONDENSER",
     .components = "BENZENE\"TOLUENE\"",
     .listOptions = {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue("C1")}},
     .options = {{"HEATOPT", KRValue("Constant temperature")},
                 {"HTCOPT", KRValue("Power-Law Process")}},
     .values = Join({Point("BENZENE", "TOLUENE"), FeedState(2, "BENZENE", "TOLUENE"),
                     Under("PEFLASH2(1).", property_test::TwoPhaseState(0.4, 0.4))}),
     .prepare = [](zek::Flowsheet& fs, ZQ_ModelType& m, bool built) {
       // The chemistry is wanted once, before the build, while the stubs are applied for either
       // value of the flag.
       if (!built) AddChemistry(fs, "Chemistry.C1");
       Stubs(2, 0, false)(fs, m, built);
     }});
// The same electrolyte flash as C2 without feeds or heat-transfer options. That changes which
// equations exist: ZQ_Eqn63 is there and ZQ_Eqn66 is not, the reverse of C2.
VR_CONFORMANCE(
    CONDENSER_C3_electrolyte_duty,
    {.type = "CONDENSER",
     .components = "BENZENE\"TOLUENE\"",
     .listOptions = {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue("C1")}},
     .values = Join({Point("BENZENE", "TOLUENE"),
                     Under("PEFLASH2(1).", property_test::TwoPhaseState(0.4, 0.4))}),
     .prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
       if (!built) AddChemistry(fs, "Chemistry.C1");
     }});
// Three phases select PFLASH3, so the flash state goes under PFLASH3(1). One feed, two heat
// streams and the joined outlet are stubbed together, which puts the sums over connections and the
// tube-side film equations under check in one configuration.
VR_CONFORMANCE(CONDENSER_C4_three_phase_lmtd_film_tube_side,
               {.type = "CONDENSER",
                .components = "WATER\"BENZENE\"",
                .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")},
                            {"HEATOPT", KRValue("LMTD")},
                            {"HTCOPT", KRValue("Film Coefficient")},
                            {"HTCBASIS", KRValue("Mole")},
                            {"CALCTYPE", KRValue("Process on tube-side")}},
                .values = Join({Point("WATER", "BENZENE"), FeedState(1, "WATER", "BENZENE"),
                                HeatState(2),
                                Under("PFLASH3(1).",
                                      property_test::ThreePhaseState(0.3, 0.3, 0.3, 0.3))}),
                .prepare = Stubs(1, 2, true)});
// CALCTYPE and HTCBASIS are left at their defaults, shell side and mass, which brings
// HTC_film_UA_HS and HTC_film_htcp_mass in place of C4's HTC_film_UA_HT and HTC_film_htcp_mole.
// The free-water flash state is written for benzene and renamed to this configuration's toluene.
// FL_MED at 0.5 lies below the raised EPS of 1.
VR_CONFORMANCE(
    CONDENSER_C5_free_water_lmtd_low_medium_film_shell_side,
    {.type = "CONDENSER",
     .components = "WATER\"TOLUENE\"",
     .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")},
                 {"HEATOPT", KRValue("LMTD")},
                 {"HTCOPT", KRValue("Film Coefficient")}},
     .values = Join({Point("WATER", "TOLUENE"),
                     Under("PFLASH2W(1).",
                           Join({{{"T", 69.0}, {"P", 1.0}, {"Z(\"WATER\")", 0.5},
                                  {"Z(\"BENZENE\")", 0.5}},
                                 property_test::FreeWaterLiquids(), property_test::FreeWaterVapour(),
                                 property_test::FreeWaterVapourRatios(),
                                 property_test::FreeWaterActivities(),
                                 property_test::FreeWaterFractions(0.3, 0.3, 0.3, 0.3)}),
                           "BENZENE", "TOLUENE"),
                     // EPS raised so the difference step stays below it.
                     {{"EPS", 1.0}, {"FL_MED", 0.5}, {"FM_MED_REF", 0.5}}})});
// The evaporating duty is the larger of QHT and QL, which has a kink where the two are equal. This
// configuration and the next swap -800 and -2000 between them, so derivatives are checked on both
// sides and far from the tie.
VR_CONFORMANCE(CONDENSER_C6_evaporating_evaporation_limits,
               {.type = "CONDENSER",
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"HEATOPT", KRValue("Evaporating")},
                            {"HTCOPT", KRValue("Power-Law Process")},
                            {"HTCBASIS", KRValue("Mole")}},
                .values = Join({kBT, {{"QHT", -800.0}, {"QL", -2000.0}}})});
VR_CONFORMANCE(CONDENSER_C6_evaporating_transfer_limits,
               {.type = "CONDENSER",
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"HEATOPT", KRValue("Evaporating")},
                            {"HTCOPT", KRValue("Power-Law Process")},
                            {"HTCBASIS", KRValue("Mole")}},
                .values = Join({kBT, {{"QHT", -2000.0}, {"QL", -800.0}}})});
// A heat stream comes in and OUT_HS is not joined. QR is then free, since the incoming stream
// decides it, and ZQ_Eqn86 appears, which has OUT_HS.Q as its one variable.
VR_CONFORMANCE(CONDENSER_C7_heat_in_without_outlet,
               {.type = "CONDENSER",
                .components = "BENZENE\"TOLUENE\"",
                .values = Join({kBT, HeatState(1)}),
                .prepare = Stubs(0, 1, false)});
// The medium's power law takes effect together with "LMTD". Under "Constant temperature" the same
// HTCOPT leaves UA fixed, as a row of the assignments test shows, so both options are needed to
// get HTC_PLH_UA_mass here.
VR_CONFORMANCE(CONDENSER_C8_lmtd_power_law_medium,
               {.type = "CONDENSER",
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"HEATOPT", KRValue("LMTD")}, {"HTCOPT", KRValue("Power-Law Medium")}},
                .values = kBT});

namespace {

// --- the option types ---------------------------------------------------------------------------
TEST(CondenserOptionTypes, ValidListsDefaultsAndSharedStatics) {
  // The table holds raw pointers to the options declared after it, so these must outlive the loop.
  // The texts in `valid` stand in the order the set returns them, which is alphabetical; a new
  // text has to be put in its place and not at the end.
  struct Case {
    ZQ_STRINGPARAMETER* option;
    const ZQ_STRINGPARAMETER* other;  // a second instance of the same type
    std::vector<const char*> valid;
    const char* deflt;
  };
  ZQ_HEATOPTTYPE2 heat, heat2;
  ZQ_HTCTYPE htc, htc2;
  ZQ_FLOWTYPE flow, flow2;
  ZQ_HXTYPE hx, hx2;
  ZQ_VALIDDECPHASETYPE dec, dec2;
  const Case cases[] = {
      {&heat, &heat2, {"Constant duty", "Constant temperature", "Evaporating", "LMTD"}, "Constant duty"},
      {&htc, &htc2, {"Film Coefficient", "Fixed", "Power-Law Medium", "Power-Law Process"}, "Fixed"},
      {&flow, &flow2, {"Mass", "Mole"}, "Mass"},
      {&hx, &hx2, {"Process on shell-side", "Process on tube-side"}, "Process on shell-side"},
      {&dec, &dec2, {"Liquid-FreeWater", "Liquid-Liquid"}, "Liquid-Liquid"}};
  std::vector<const ZQ_Value*> statics;
  for (const Case& c : cases) {
    const KRValue& valid = c.option->ZQ_DefaultVALID()->value();
    // This must be fatal: the loop below reads String(k) for each expected text and would run past
    // a shorter set.
    ASSERT_EQ(valid.SetSize(), static_cast<int>(c.valid.size()));
    for (size_t k = 0; k < c.valid.size(); ++k) EXPECT_STREQ(valid.String(k), c.valid[k]);
    EXPECT_STREQ(c.option->ZQ_DefaultVALUE()->value().Text().c_str(), c.deflt);
    // Built once per type, shared by its instances.
    EXPECT_EQ(c.option->ZQ_DefaultVALID(), c.other->ZQ_DefaultVALID());
    EXPECT_EQ(c.option->ZQ_DefaultVALUE(), c.other->ZQ_DefaultVALUE());
    statics.push_back(c.option->ZQ_DefaultVALID());
    statics.push_back(c.option->ZQ_DefaultVALUE());
  }
  // Five types with two values apiece give ten pointers and 45 pairs. Any equal pair would mean
  // that two types, or a type's list and its default, share one object.
  for (size_t a = 0; a < statics.size(); ++a)
    for (size_t b = a + 1; b < statics.size(); ++b) EXPECT_NE(statics[a], statics[b]);
}

// --- one condenser built as a conformance case builds it ----------------------------------------
struct Built : model_sheet::Built<ZQ_CONDENSER> {
  // Supplies the type name to the shared helper. The model is called M in the flowsheet, so paths
  // given to the flowsheet itself start with "M.", while the helper's get, set and spec take them
  // without it.
  explicit Built(const conformance::Config& c) : model_sheet::Built<ZQ_CONDENSER>(c, "CONDENSER") {}
};
using model_sheet::Case;

// --- structure ------------------------------------------------------------------------------------
TEST(CondenserStructure, IdentityMembersPortsAndFreshDefaults) {
  // The text is the name given to VR_CONFORMANCE above. Renaming a configuration means changing it
  // here and in the equation tables too.
  Built b(Case("CONDENSER_C1_two_phase_duty"));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  ZQ_CONDENSER& m = *b.model;
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model CONDENSER\t2006.5");
  // Asked for in lower case on purpose: the type name has to match whatever its letter case, while
  // the description above is compared exactly.
  EXPECT_TRUE(m.ContainerDerivesFrom("model condenser\t2006.5"));
  EXPECT_EQ(_CompatibilityCONDENSER, 5);
  EXPECT_EQ(_JacDataCONDENSER, 22);
  EXPECT_EQ(*CONDENSERPropertyInfo(), 0);

  std::vector<std::string> names;
  for (ZQ_Type* p : m.Properties()) names.push_back(p->Name());
  // The base's ComponentList first, then the 92 members.
  ASSERT_EQ(names.size(), 93u);
  const std::vector<std::string> head = {"DELTA_T", "EPS", "GLOBALTIMESCALER", "T_MAX", "T_MIN",
                                         "UCF15", "UCF18", "UCF6", "TIMESCALER", "MJ_TO_GJ"};
  // This form of std::equal reads as many names as `head` holds without looking at the length of
  // the other range. The fatal count of 93 before it guarantees they are there. The offset of 1
  // skips ComponentList.
  EXPECT_TRUE(std::equal(head.begin(), head.end(), names.begin() + 1));
  const std::vector<std::string> tail = {"ZQ_PFLASH2_SET1", "PFLASH2",  "ZQ_PEFLASH2_SET1",
                                         "PEFLASH2",        "ZQ_PFLASH3_SET1", "PFLASH3",
                                         "ZQ_PFLASH2W_SET1", "PFLASH2W"};
  // The 8 is the length of `tail` and has to change with it. Members between the head and the tail
  // are covered by the count alone, so swapping two of them would go unnoticed here.
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), names.end() - 8));
  EXPECT_EQ(m.VAPIN.HostPortTypeCode(), 0);
  EXPECT_EQ(m.LIQOUT.HostPortTypeCode(), 0);
  EXPECT_EQ(m.FON.HostPortTypeCode(), 0);
  EXPECT_EQ(m.IN_HS.HostPortTypeCode(), 2);
  EXPECT_EQ(m.OUT_HS.HostPortTypeCode(), 2);
  EXPECT_EQ(m.VAPIN.Direction(), ZQ_DirInput);
  EXPECT_EQ(m.OUT_HS.Direction(), ZQ_DirOutput);

  // Fresh: two-phase flash only, QR fixed at 0, UA fixed, the options'
  // defaults.
  EXPECT_EQ(m.ZQ_PFLASH2_SET1.v().Text(), ZQ_IntSetValue(1, 1).Text());
  // An empty set means that flash array has no element, so paths such as PFLASH3(1).T exist in
  // configurations that select that flash and not in this one.
  for (ZQ_INTEGERSET* empty : {&m.ZQ_PEFLASH2_SET1, &m.ZQ_PFLASH3_SET1, &m.ZQ_PFLASH2W_SET1})
    EXPECT_EQ(empty->v().SetSize(), 0);
  EXPECT_EQ(b.spec("QR"), ZQ_Fixed);
  EXPECT_EQ(b.spec("UA"), ZQ_Fixed);
  EXPECT_STREQ(m.HTCOPT.v(), "Fixed");
  EXPECT_STREQ(m.HTCBASIS.v(), "Mass");
  EXPECT_STREQ(m.CALCTYPE.v(), "Process on shell-side");
  EXPECT_STREQ(m.LMTDFLOWDIR.v(), "Countercurrent");
  EXPECT_STREQ(m.TRUECOMPS.v(), "No");
  // UCF6 is reached through a dereference, as it refers to a global, while MJ_TO_GJ is the model's
  // own member. The solved tests use this 0.0036 to turn UA times a temperature difference into a
  // duty.
  EXPECT_DOUBLE_EQ((*m.UCF6).v(), 0.0036);
  EXPECT_DOUBLE_EQ(m.MJ_TO_GJ.v(), 0.001);
  EXPECT_DOUBLE_EQ(m.TIMESCALER.v(), 3600.0);
  EXPECT_DOUBLE_EQ(b.get("KW"), 45.0);
}

// --- assignments ----------------------------------------------------------------------------------
TEST(CondenserAssignments, ChemistryPhasesDutyAndCoefficientBranches) {
  struct Row {
    const char* name;
    const char* components;
    Options listOptions, options;
    int connectHeat;      // heat streams on IN_HS
    bool outletJoined;    // OUT_HS connected
    const char* flashSet; // the one set that holds 1, or "" for none
    const char* trueComps;
    ZQ_SpecType qr, ua;
    const char* chemId;
  };
  const Options chem = {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue("C1")}};
  const Row rows[] = {
      {"no chemistry", "A\"B\"", {}, {}, 0, false, "ZQ_PFLASH2_SET1", "No", ZQ_Fixed, ZQ_Fixed, ""},
      {"chemistry", "A\"B\"", chem, {}, 0, false, "ZQ_PEFLASH2_SET1", "Yes", ZQ_Fixed, ZQ_Fixed,
       "Chemistry.C1"},
      {"<none>", "A\"B\"", {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue("<none>")}}, {}, 0,
       false, "ZQ_PFLASH2_SET1", "No", ZQ_Fixed, ZQ_Fixed, "Chemistry.<none>"},
      {"chemistry, three phases", "A\"B\"", chem,
       {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}}, 0, false, "ZQ_PFLASH3_SET1", "No",
       ZQ_Fixed, ZQ_Fixed, "Chemistry.C1"},
      {"free water in lower case", "A\"B\"", {}, {{"VALIDPHASES", KRValue("vapor-liquid-freewater")}},
       0, false, "ZQ_PFLASH2W_SET1", "No", ZQ_Fixed, ZQ_Fixed, ""},
      {"liquid only: no flash", "A\"B\"", {}, {{"VALIDPHASES", KRValue("Liquid-Only")}}, 0, false,
       "", "No", ZQ_Fixed, ZQ_Fixed, ""},
      {"duty from heat streams", "A\"B\"", {}, {}, 2, false, "ZQ_PFLASH2_SET1", "No", ZQ_Free,
       ZQ_Fixed, ""},
      {"duty with OUT_HS joined", "A\"B\"", {}, {}, 2, true, "ZQ_PFLASH2_SET1", "No", ZQ_Fixed,
       ZQ_Fixed, ""},
      {"constant temperature", "A\"B\"", {}, {{"HEATOPT", KRValue("Constant temperature")}}, 0, false,
       "ZQ_PFLASH2_SET1", "No", ZQ_Free, ZQ_Fixed, ""},
      {"power law process, any duty", "A\"B\"", {}, {{"HTCOPT", KRValue("Power-Law Process")}}, 0,
       false, "ZQ_PFLASH2_SET1", "No", ZQ_Fixed, ZQ_Free, ""},
      {"power law medium needs LMTD", "A\"B\"", {},
       {{"HTCOPT", KRValue("Power-Law Medium")}, {"HEATOPT", KRValue("Constant temperature")}}, 0,
       false, "ZQ_PFLASH2_SET1", "No", ZQ_Free, ZQ_Fixed, ""},
      {"film with LMTD", "A\"B\"", {},
       {{"HTCOPT", KRValue("film coefficient")}, {"HEATOPT", KRValue("LMTD")}}, 0, false,
       "ZQ_PFLASH2_SET1", "No", ZQ_Free, ZQ_Free, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    conformance::Config c{.components = r.components, .listOptions = r.listOptions,
                          .options = r.options};
    // Capturing the row by reference is sound because the configuration lives and dies within one
    // turn of the loop.
    c.prepare = [&r](zek::Flowsheet& fs, ZQ_ModelType& m, bool built) {
      // The structure is added for every row, even those that name no chemistry. An empty CHEMID
      // in such a row therefore comes from the options and not from a missing structure.
      if (!built) AddChemistry(fs, "Chemistry.C1");
      Stubs(0, r.connectHeat, r.outletJoined)(fs, m, built);
    };
    Built b(c);
    ZQ_CONDENSER& m = *b.model;
    // At most one of the four sets may hold an element. Checking them all, and not just the
    // expected one, catches a flash that stays active beside the chosen one; an empty flashSet
    // asks for none at all.
    for (ZQ_INTEGERSET* set :
         {&m.ZQ_PFLASH2_SET1, &m.ZQ_PEFLASH2_SET1, &m.ZQ_PFLASH3_SET1, &m.ZQ_PFLASH2W_SET1})
      EXPECT_EQ(set->v().SetSize(), std::string(set->Name()) == r.flashSet ? 1 : 0) << set->Name();
    EXPECT_STREQ(m.TRUECOMPS.v(), r.trueComps);
    EXPECT_STREQ(m.CHEMID.v(), r.chemId);
    EXPECT_EQ(b.spec("QR"), r.qr);
    EXPECT_EQ(b.spec("UA"), r.ua);
    // PEFLASH2(1) exists when its set holds 1, so its members can be read in those rows alone.
    if (std::string(r.flashSet) == "ZQ_PEFLASH2_SET1") {
      // The electrolyte flash takes the phases and the chemistry by name.
      EXPECT_STREQ(m.PEFLASH2(1).VALIDPHASES.v(), "Vapor-Liquid");
      EXPECT_STREQ(m.PEFLASH2(1).CHEMID.v(), "Chemistry.C1");
    }
  }
}

TEST(CondenserAssignments, EvenFractionsAndPowerLawReferences) {
  struct Row {
    Options options;
    const char* reference;  // the reference flow set, or null
    double expected;
  };
  // VAPIN.F 40 and MW 50 as the user's, before the build.
  const Row rows[] = {
      {{{"HTCOPT", KRValue("Power-Law Process")}, {"HTCBASIS", KRValue("Mole")}}, "F_REF", 40.0},
      {{{"HTCOPT", KRValue("Power-Law Process")}}, "FM_REF", 2000.0},
      {{{"HTCOPT", KRValue("Power-Law Medium")}, {"HEATOPT", KRValue("LMTD")}}, "FM_REF", 700.0},
      {{{"HTCOPT", KRValue("Film Coefficient")}, {"HEATOPT", KRValue("LMTD")}}, "FM_PROC_REF", 2000.0},
      {{{"HTCOPT", KRValue("Film Coefficient")}, {"HEATOPT", KRValue("LMTD")},
        {"HTCBASIS", KRValue("Mole")}}, "F_PROC_REF", 40.0},
  };
  for (const Row& r : rows) {
    Options options = r.options;
    // These go in as options, before the build, because the assignments take the reference flows
    // from the values they find then. On a mole basis the reference is VAPIN.F, 40; on a mass
    // basis it is 40 x 50 = 2000; for the medium's power law it is FL_MED, 700.
    options.insert(options.end(), {{"VAPIN.F", KRValue(40.0)}, {"MW", KRValue(50.0)},
                                   {"FL_MED", KRValue(700.0)}, {"UA", KRValue(120.0)}});
    Built b({.components = "A\"B\"C\"", .options = options});
    ASSERT_TRUE(b.result.ok) << b.result.error;
    EXPECT_DOUBLE_EQ(b.get(r.reference), r.expected) << r.reference;
    // The reference UA is taken from the current UA in each of these rows, including the film
    // ones. The three components start the phase compositions at 1/3 apiece.
    EXPECT_DOUBLE_EQ(b.get("UA_REF"), 120.0);
    for (const char* array : {"X", "X1", "X2", "Y"})
      EXPECT_DOUBLE_EQ(b.get(std::string(array) + "(\"B\")"), 1.0 / 3.0) << array;
  }
}

// --- equations per configuration ----------------------------------------------------------------
TEST(CondenserEquations, NamesAndCountsPerConfiguration) {
  struct Row {
    const char* config;
    std::vector<std::string> present, absent;
    // The name lists hold the equations that tell configurations apart. The two totals catch the
    // rest: an equation gained or lost that neither list mentions, or a variable that enters or
    // leaves one.
    int equations, nonZeros;
  };
  const Row rows[] = {
      {"CONDENSER_C1_two_phase_duty",
       {"ZQ_Eqn1", "ZQ_Eqn12", "ZQ_Eqn58", "ZQ_Eqn59", "ZQ_Eqn61", "ZQ_Eqn62", "ZQ_Eqn71[1]",
        "ZQ_Eqn72", "ZQ_Eqn88", "ZQ_Eqn95"},
       {"ZQ_Eqn13", "ZQ_Eqn60", "ZQ_Eqn63", "ZQ_Eqn86", "HTC_PLH_UA_mass"}, 28, 66},
      {"CONDENSER_C2_electrolyte_feeds_power_law_process",
       {"ZQ_Eqn13", "ZQ_Eqn25", "ZQ_Eqn60", "ZQ_Eqn66", "ZQ_Eqn67", "ZQ_Eqn73", "ZQ_Eqn74",
        "ZQ_Eqn75", "HTC_PLH_UA_mass"},
       {"ZQ_Eqn1", "ZQ_Eqn59", "ZQ_Eqn63", "ZQ_Eqn65"}, 32, 108},
      {"CONDENSER_C3_electrolyte_duty", {"ZQ_Eqn60", "ZQ_Eqn63", "ZQ_Eqn64", "ZQ_Eqn71[1]"},
       {"ZQ_Eqn61", "ZQ_Eqn66"}, 30, 80},
      {"CONDENSER_C4_three_phase_lmtd_film_tube_side",
       {"ZQ_Eqn26", "ZQ_Eqn41", "ZQ_Eqn65", "ZQ_Eqn67", "ZQ_Eqn76", "ZQ_Eqn78", "ZQ_Eqn79[1]",
        "ZQ_Eqn80", "ZQ_Eqn90", "ZQ_Eqn92[1]", "ZQ_Eqn94", "HTC_film_htcp_mole",
        "HTC_film_htcm_mass", "HTC_film_UA_HT"},
       {"ZQ_Eqn1", "ZQ_Eqn42", "ZQ_Eqn86", "HTC_film_UA_HS"}, 42, 147},
      {"CONDENSER_C5_free_water_lmtd_low_medium_film_shell_side",
       {"ZQ_Eqn42", "ZQ_Eqn57", "ZQ_Eqn61", "HTC_film_htcp_mass", "HTC_film_UA_HS"},
       {"ZQ_Eqn26", "ZQ_Eqn1"}, 42, 129},
      {"CONDENSER_C6_evaporating_evaporation_limits",
       {"ZQ_Eqn81", "ZQ_Eqn84", "ZQ_Eqn85", "HTC_PLH_UA_mole"}, {"ZQ_Eqn72"}, 32, 82},
      {"CONDENSER_C7_heat_in_without_outlet", {"ZQ_Eqn72", "ZQ_Eqn86"}, {"ZQ_Eqn87"}, 29, 68},
      {"CONDENSER_C8_lmtd_power_law_medium", {"ZQ_Eqn79[1]", "HTC_PLH_UA_mass"}, {"ZQ_Eqn92[1]"}, 32, 86},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.config);
    Built b(Case(r.config));
    model_sheet::ExpectEquations(b, r.present, r.absent, r.equations, r.nonZeros);
  }
}

using model_sheet::Tree;

TEST(CondenserEquations, TreesTheHostReceives) {
  struct Row {
    const char* config;
    const char* equation;
    // Procedure calls such as ZQ_Eqn71[1] have null here; the test after the next one looks at
    // their objects instead.
    const char* tree;  // null: only that it exists
  };
  const Row rows[] = {
      {"CONDENSER_C1_two_phase_duty", "ZQ_Eqn58", "19 r-1 LIQOUT.FRAC"},
      {"CONDENSER_C1_two_phase_duty", "ZQ_Eqn59", "20 LIQOUT.F 19 VAPIN.F 44 0"},
      {"CONDENSER_C1_two_phase_duty", "ZQ_Eqn71[1]", nullptr},
      {"CONDENSER_C3_electrolyte_duty", "ZQ_Eqn60",
       "20 19 VAPIN.F 44 0 21 LIQOUT.F 20 r1 44 GEN(\"BENZENE\") GEN(\"TOLUENE\") 0"},
      {"CONDENSER_C4_three_phase_lmtd_film_tube_side", "ZQ_Eqn78",
       "20 Q 22 21 21 98 FL_MED EPS HEATCP 20 TMED_IN TMED_OUT UCF18"},
      {"CONDENSER_C4_three_phase_lmtd_film_tube_side", "HTC_film_UA_HT",
       "20 22 A_EXCH 19 UA EPS 19 19 22 i1 19 HTC_MED EPS 22 22 D_O D_I 19 HTC_PROC EPS 22 21 21 "
       "UCF15 D_O 37 22 D_O D_I 21 i2 KW"},
      {"CONDENSER_C4_three_phase_lmtd_film_tube_side", "ZQ_Eqn92[1]", nullptr},
      {"CONDENSER_C7_heat_in_without_outlet", "ZQ_Eqn72",
       "19 OUT_HS.Q 20 QR 44 IN_HS.CONNECTION(\"h1\").Q 0"},
      {"CONDENSER_C7_heat_in_without_outlet", "ZQ_Eqn86", "1 OUT_HS.Q"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.config) + " " + r.equation);
    Built b(Case(r.config));
    // The result is not used. The call is made for the order: each lookup of an equation in these
    // tests comes after names(), and one added here should keep to that.
    b.names();
    const auto* e = b.equation(r.equation);
    ASSERT_NE(e, nullptr);
    if (r.tree) {
      EXPECT_EQ(Tree(*e), r.tree);
    }
  }
  // C2's feeds enter the total balance's sum.
  Built c2(Case("CONDENSER_C2_electrolyte_feeds_power_law_process"));
  // Compare with C3's ZQ_Eqn60 in the table, where nothing stands between 44 and the 0 that
  // follows it. Here the flows of f1 and f2 stand there, in the order the connections were made.
  c2.names();
  ASSERT_NE(c2.equation("ZQ_Eqn60"), nullptr);
  EXPECT_EQ(Tree(*c2.equation("ZQ_Eqn60")),
            "20 19 VAPIN.F 44 FON.CONNECTION(\"f1\").F FON.CONNECTION(\"f2\").F 0 21 LIQOUT.F 20 "
            "r1 44 GEN(\"BENZENE\") GEN(\"TOLUENE\") 0");
}

// Every procedure call of a configuration, in the order the host receives
// them, with the mode it is handed: the limited duty in mode 5, the
// log-mean difference and the liquid split in mode 20.
TEST(CondenserEquations, ProcedureCallsAndTheirModes) {
  // What identifies a call: its name, its number, the mode its object reports and the variable it
  // writes. The order within `calls` counts, as the comparison goes by position.
  struct Call {
    std::string name;
    int id, mode;
    const char* output;
  };
  struct Row {
    const char* config;
    std::vector<Call> calls;
  };
  const Row rows[] = {
      {"CONDENSER_C1_two_phase_duty", {{"ZQ_Eqn71[1]", 330318880, 5, "Q"}}},
      {"CONDENSER_C4_three_phase_lmtd_film_tube_side",
       {{"ZQ_Eqn79[1]", 330324264, 20, "LMTD"}, {"ZQ_Eqn92[1]", 330332024, 20, "BETA"}}},
      {"CONDENSER_C8_lmtd_power_law_medium", {{"ZQ_Eqn79[1]", 330324264, 20, "LMTD"}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.config);
    Built b(Case(r.config));
    b.names();
    const auto calls = model_sheet::ProcedureCalls(*b.model);
    // Fatal, because the loop indexes the expected calls by the position of the actual ones.
    ASSERT_EQ(calls.size(), r.calls.size());
    for (size_t k = 0; k < calls.size(); ++k) {
      const auto& e = *calls[k];
      const Call& c = r.calls[k];
      SCOPED_TRACE(c.name);
      EXPECT_EQ(e.name, c.name);
      EXPECT_EQ(e.eqnId, c.id);
      ASSERT_NE(e.procedureObject, nullptr);
      EXPECT_EQ(e.procedureObject->Mode(), c.mode);
      // Compares addresses and not values: the call has to write into the very variable found
      // under that path in the flowsheet.
      EXPECT_EQ(e.procedureObject->OutputVar(0),
                dynamic_cast<ZQ_VarParam*>(b.fs.Find(std::string("M.") + c.output)));
    }
  }
}

// --- solved cases ---------------------------------------------------------------------------------

// The property package of the named components, for hand values.
ferrant::PropertyPackage Package(std::initializer_list<const char*> names) {
  // The order of the names is the order of every composition vector used with the package, so z[0]
  // belongs to the first name.
  std::vector<const ferrant::ComponentData*> data;
  for (const char* n : names) data.push_back(ferrant::FindComponent(n));
  return ferrant::PropertyPackage(data);
}
// The temperature at which Σ z K(T) = 1 (bubble) or Σ z / K(T) = 1 (dew),
// by bisection on the package's K-values (the ideal liquid's do not depend
// on the composition).
double Saturation(const ferrant::PropertyPackage& pkg, const std::vector<double>& z, double p,
                  bool bubble) {
  // K-values rise with temperature, so the bubble sum rises and the dew sum falls. Turning the
  // sign for the dew point makes the excess grow with temperature in both cases, and one bisection
  // rule serves both.
  auto excess = [&](double t) {
    const auto k = pkg.KValues(t, p, z);
    double s = 0.0;
    for (size_t i = 0; i < z.size(); ++i) s += bubble ? z[i] * k[i].v : z[i] / k[i].v;
    return bubble ? s - 1.0 : 1.0 - s;
  };
  // The bracket is in degrees Celsius and is not checked. A saturation temperature outside 0 to
  // 300 would come back as one of its ends.
  double lo = 0.0, hi = 300.0;
  for (int it = 0; it < 200; ++it) {
    const double mid = 0.5 * (lo + hi);
    // Once the two ends are neighbouring doubles their midpoint rounds to one of them and nothing
    // can improve. That ends the loop long before 200 halvings.
    if (mid == lo || mid == hi) break;
    (excess(mid) > 0.0 ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
}

// Inlet gives this pressure to VAPIN and start() uses it for the vapour's density, so a case at
// another pressure cannot use either as it stands.
const double kP = 1.01325;  // bar

// A condenser on its own with its inlet given: the state of VAPIN, the
// pressure drop and whatever else the case fixes.
struct Solved : Built {
  Solved(const conformance::Config& c, const Values& fixed) : Built(c) {
    // EXPECT and not ASSERT, because gtest's fatal checks return from the function and cannot be
    // used in a constructor. The given values follow the build, so assignments made during the
    // build do not see them; what those must see belongs in the options.
    EXPECT_TRUE(result.ok) << result.error;
    for (const auto& [path, v] : fixed) fix(path, v);
  }
  void fix(const std::string& path, double v) {
    // Giving the value alone would leave a variable such as QR free wherever an option has freed
    // it. Making it Fixed first takes it out of the unknowns.
    EXPECT_TRUE(fs.SetSpec("M." + path, ZQ_Fixed)) << fs.Error();
    set(path, v);
  }
  // A start near the answer: temperature, vapour fraction, and the
  // densities and outlet volume that follow from them.
  void start(double t, double vf) {
    // The ideal gas law with R in bar m3/(kmol K). At 98 C this gives 1.01325 / (0.0831446 x
    // 371.15), about 0.0328 kmol/m3.
    const double rhoV = kP / (0.0831446 * (t + 273.15));
    const double rhoL = 9.5;
    // Molar volumes add up and densities do not, so the mix is averaged in volume and then
    // inverted. At vf = 0.5 and 98 C that is 1 / (15.2 + 0.05), about 0.065. Weighting the
    // densities themselves would give some 4.8, far from the outlet's volume.
    const double rho = 1.0 / (vf / rhoV + (1.0 - vf) / rhoL);
    // The model, its flash and the outlet stream keep separate copies of the temperature, and
    // likewise of the fractions below, so a start has to set them together. It writes to PFLASH2
    // and therefore suits two-phase cases.
    for (const char* p : {"T", "PFLASH2(1).T", "LIQOUT.T"}) set(p, t);
    for (const char* p : {"VF", "PFLASH2(1).VF", "PFLASH2(1).VFW"}) set(p, vf);
    for (const char* p : {"LF", "PFLASH2(1).LF"}) set(p, 1.0 - vf);
    set("RHOV", rhoV);
    set("RHOL", rhoL);
    set("RHO", rho);
    set("LIQOUT.V", 1.0 / rho);
  }
  // The failed expectation records the solver's message, and the returned flag lets the test stop
  // with ASSERT_TRUE before it reads values that are no solution.
  bool solve() {
    zek::SolveResult r = zek::SolveSteadyState(fs);
    EXPECT_TRUE(r.ok) << r.message;
    return r.ok;
  }
};


// The enthalpy, not the temperature, defines the inlet's state here; cases whose equations use
// VAPIN.T add it themselves. With P_DIFF at 0 the outlet has the inlet's pressure.
Values Inlet(const std::vector<std::pair<const char*, double>>& z, double f, double h) {
  Values v = {{"VAPIN.F", f}, {"VAPIN.P", kP}, {"VAPIN.H", h}, {"P_DIFF", 0.0}};
  for (auto [c, x] : z) v.push_back({std::string("VAPIN.Z(\"") + c + "\")", x});
  return v;
}

TEST(CondenserSolved, TotalCondenserAtAGivenDuty) {
  const auto pkg = Package({"BENZENE", "TOLUENE"});
  const std::vector<double> z = {0.5, 0.5};
  const double tBubble = Saturation(pkg, z, kP, true), tDew = Saturation(pkg, z, kP, false);
  // In at the dew point and out at the bubble point, so the duty is just the heat of condensing
  // the whole flow. The outlet then lies on the edge of the two-phase region, with VF at 0.
  const double hIn = pkg.VapourEnthalpy(tDew, z).v, hOut = pkg.LiquidEnthalpy(tBubble, z).v;
  const double eps = 1e-5, f = 100.0;
  // The energy balance divides by VAPIN.F + EPS.
  const double qr = (f + eps) * (hOut - hIn);
  Solved s({.components = "BENZENE\"TOLUENE\""},
           Join({Inlet({{"BENZENE", 0.5}, {"TOLUENE", 0.5}}, f, hIn), {{"QR", qr}}}));
  // Begins 2 K on the liquid side with no vapour, so the solver has to come back up to the bubble
  // point by itself.
  s.start(tBubble - 2.0, 0.0);
  ASSERT_TRUE(s.solve());
  EXPECT_NEAR(s.get("T"), tBubble, 1e-6);
  EXPECT_NEAR(s.get("VF"), 0.0, 1e-8);
  EXPECT_NEAR(s.get("LIQOUT.F"), f, 1e-9);
  EXPECT_NEAR(s.get("LIQOUT.Z(\"BENZENE\")"), 0.5, 1e-12);
  // The balance in the model's own form, with EPS beside the flow. Written with the plain flow it
  // would be off by one part in ten million, well outside this tolerance. The heat port carries
  // the same duty with the opposite sign.
  EXPECT_NEAR(s.get("LIQOUT.H") - s.get("VAPIN.H"), s.get("Q") / (f + eps), 1e-12);
  EXPECT_NEAR(s.get("Q"), qr, 1e-9 * std::fabs(qr));
  EXPECT_NEAR(s.get("OUT_HS.Q"), -qr, 1e-9 * std::fabs(qr));
  EXPECT_NEAR(s.get("LIQOUT.P"), kP, 1e-12);
  EXPECT_NEAR(s.get("P"), kP, 1e-12);
}

// Saturated benzene-toluene vapour, 100 kmol/h, its hand values.
struct SaturatedVapour {
  // Members are initialised in the order they are declared, and each of the last two uses those
  // before it: tDew needs pkg and z, hIn needs all three. The order must stay.
  ferrant::PropertyPackage pkg = Package({"BENZENE", "TOLUENE"});
  std::vector<double> z = {0.5, 0.5};
  double tDew = Saturation(pkg, z, kP, false);
  double hIn = pkg.VapourEnthalpy(tDew, z).v;
  // Gives both the temperature and the enthalpy of the same state. The log-mean cases measure
  // their hot end from VAPIN.T, so it has to agree with the enthalpy.
  Values inlet(double f = 100.0) const {
    return Join({Inlet({{"BENZENE", 0.5}, {"TOLUENE", 0.5}}, f, hIn), {{"VAPIN.T", tDew}}});
  }
};

// While the duty fades near T_MAX the process receives Q, the heat ports
// carry QR: heat is then not conserved between them.
TEST(CondenserSolved, HeatingNearTMaxReceivesLessThanThePortsCarry) {
  SaturatedVapour v;
  const double qr = 0.2, tMax = v.tDew + 6.0, band = 5.0;
  Solved s({.components = "BENZENE\"TOLUENE\""}, Join({v.inlet(), {{"QR", qr}}}));
  // T_MAX and DELTA_T are globals of the flowsheet, so they are set by their bare names, without
  // "M.".
  ASSERT_TRUE(s.fs.SetValue("T_MAX", KRValue(tMax))) << s.fs.Error();
  ASSERT_TRUE(s.fs.SetValue("DELTA_T", KRValue(band))) << s.fs.Error();
  s.start(v.tDew + 3.0, 1.0);
  ASSERT_TRUE(s.solve());
  // x runs from 1 where the fade begins, at tMax - band, down to 0 at tMax, and the duty follows
  // x^2 (3 - 2x). At the starting guess, 3 K above the dew point, x = 0.6 and the process would
  // get 0.648 of QR, about 0.13 out of 0.2.
  const double t = s.get("T"), x = (tMax - t) / band;
  // Confirms that the answer lies inside the fading band. Below it the duty is the full QR and the
  // polynomial would no longer apply.
  EXPECT_GT(t, tMax - band);
  // Within Newton's tolerance on the limited duty's residual.
  EXPECT_NEAR(s.get("Q"), qr * x * x * (3.0 - 2.0 * x), 1e-9);
  EXPECT_LT(s.get("Q"), qr);
  EXPECT_NEAR(s.get("OUT_HS.Q"), -qr, 1e-12);
}

TEST(CondenserSolved, PowerLawWithTheUsersReferences) {
  SaturatedVapour v;
  // References set by the user outrank those the assignments take from
  // the current values.
  Solved s({.components = "BENZENE\"TOLUENE\"",
            .options = {{"HTCOPT", KRValue("Power-Law Process")},
                        {"HTCBASIS", KRValue("Mole")},
                        {"F_REF", KRValue(100.0)},
                        {"UA_REF", KRValue(150.0)},
                        {"UEXP", KRValue(0.8)}}},
           v.inlet(200.0));
  // No duty is given, so QR keeps its 0 and the vapour leaves as it came: the dew point and a
  // vapour fraction of 1 are the natural start.
  s.start(v.tDew, 1.0);
  ASSERT_TRUE(s.solve());
  EXPECT_DOUBLE_EQ(s.get("UA_REF"), 150.0);
  // The flow is twice its reference, so UA = 150 x 2^0.8, about 261. Had the assignments replaced
  // the user's references, the 100 and 150 behind this number would be gone.
  EXPECT_NEAR(s.get("UA"), 150.0 * std::pow(2.0, 0.8), 1e-9);
}

// Partial condensation against a cooling medium by the log-mean
// difference, UA from the film coefficients and the tube wall.
TEST(CondenserSolved, LmtdWithFilmCoefficients) {
  SaturatedVapour v;
  const double tIn = 20.0, flow = 20000.0, cp = 4.2, area = 10.0;
  Solved s({.components = "BENZENE\"TOLUENE\"",
            .options = {{"HEATOPT", KRValue("LMTD")},
                        {"HTCOPT", KRValue("Film Coefficient")},
                        {"HTCBASIS", KRValue("Mole")},
                        {"CALCTYPE", KRValue("Process on tube-side")}}},
           Join({v.inlet(),
                 {{"TMED_IN", tIn}, {"FL_MED", flow}, {"HEATCP", cp}, {"A_EXCH", area},
                  {"HTC_PROC_REF", 1.0}, {"HTC_MED_REF", 2.0}, {"F_PROC_REF", 100.0},
                  {"FM_MED_REF", flow}}}));
  s.start(v.tDew - 1.0, 0.9);
  s.set("TMED_OUT", tIn + 5.0);
  // The difference is medium minus process and so is negative while the medium cools. The start
  // needs that sign too: with the medium at 20 to 25 C and the process near 97 C the true value is
  // somewhere about -75.
  s.set("LMTD", -60.0);
  s.set("UA", 5.0);
  ASSERT_TRUE(s.solve());
  const double t = s.get("T"), tOut = s.get("TMED_OUT"), q = s.get("Q");
  // The model's EPS and its default tube: outer and inner diameter and wall conductivity. The test
  // sets none of them, so a changed default has to be changed here as well.
  const double eps = 1e-5, dO = 0.022225, dI = 0.018823, kw = 45.0;
  // Film laws at their reference flows: the coefficients are the
  // references.
  EXPECT_NEAR(s.get("HTC_PROC"), 1.0, 1e-9);
  EXPECT_NEAR(s.get("HTC_MED"), 2.0, 1e-9);
  // Resistances in series on the outer surface: the medium's film outside, the process film inside
  // scaled by dO/dI, and the wall. That is 0.500 + 1.181 + 0.041 = 1.722, so the area of 10 gives
  // a UA of about 5.8, near the start of 5.
  const double resistances =
      1.0 / (2.0 + eps) + (dO / dI) / (1.0 + eps) + 1000.0 * dO * std::log(dO / dI) / (2.0 * kw);
  EXPECT_NEAR(area / (s.get("UA") + eps), resistances, 1e-9 * resistances);
  // The medium's sensible heat, and the transfer law with the log mean of
  // medium minus process, counter-current.
  EXPECT_LT(q, 0.0);
  EXPECT_NEAR(q, flow * cp * (tIn - tOut) / 1e6, 1e-9);
  // Counter-current: the leaving medium meets the entering vapour at its dew point, the entering
  // medium meets the outlet at T. Both differences are negative, so their ratio is positive and
  // its logarithm exists.
  const double hot = tOut - v.tDew, cold = tIn - t;
  EXPECT_NEAR(s.get("LMTD"), (hot - cold) / std::log(hot / cold), 1e-6);
  EXPECT_NEAR(q, s.get("UA") * 0.0036 * s.get("LMTD"), 1e-9);
  EXPECT_GT(s.get("VF"), 0.0);
  EXPECT_LT(s.get("VF"), 1.0);
}

TEST(CondenserSolved, EvaporatingMediumTakesTheSmallerDuty) {
  SaturatedVapour v;
  struct Row {
    double flow;        // medium flow, kg/h
    bool limitedByFlow; // QL holds
  } rows[] = {{50.0, true}, {5000.0, false}};
  // With 50 kg/h evaporation can take 50 x 2.2 x 0.001 = 0.11, less than the roughly 0.27 that UA
  // transfers at some 75 K, so QL decides. With 5000 kg/h it could take 11 and the transfer
  // decides.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.flow);
    const double lambda = 2.2;
    Solved s({.components = "BENZENE\"TOLUENE\"",
              .options = {{"HEATOPT", KRValue("Evaporating")}}},
             Join({v.inlet(), {{"TMED", 20.0}, {"UA", 1.0}, {"FL_MED", r.flow},
                               {"LAMBDA_HEAT", lambda}}}));
    s.start(v.tDew - 1.0, 0.9);
    ASSERT_TRUE(s.solve());
    const double ql = -r.flow * lambda * 0.001, qht = 1.0 * 0.0036 * (20.0 - s.get("T"));
    EXPECT_NEAR(s.get("QL"), ql, 1e-12);
    EXPECT_NEAR(s.get("QHT"), qht, 1e-12);
    // Both limits are negative when cooling, so the smaller duty is the larger number.
    EXPECT_NEAR(s.get("Q"), std::max(qht, ql), 1e-12);
    // Checks that the row really reaches the branch it is meant for; without this both rows could
    // pass on the same limit.
    EXPECT_EQ(qht < ql, r.limitedByFlow);
    EXPECT_DOUBLE_EQ(s.get("QR"), s.get("Q"));
  }
}

TEST(CondenserSolved, TwoFeedsMixWithTheVapour) {
  SaturatedVapour v;
  // Stubs names the connections f1 and f2, and the paths built in the loop below rely on those
  // names.
  conformance::Config c{.components = "BENZENE\"TOLUENE\"", .prepare = Stubs(2, 0, false)};
  const double qr = -2.0, f1 = 10.0, f2 = 20.0, h1 = v.hIn - 0.01, h2 = v.hIn + 0.01;
  Values fixed = Join({v.inlet(), {{"QR", qr}}});
  for (auto [name, f, zb, h] : {std::tuple{"f1", f1, 0.3, h1}, std::tuple{"f2", f2, 0.7, h2}}) {
    const std::string p = std::string("FON.CONNECTION(\"") + name + "\").";
    fixed.insert(fixed.end(), {{p + "F", f}, {p + "H", h}, {p + "Z(\"BENZENE\")", zb},
                               {p + "Z(\"TOLUENE\")", 1.0 - zb}});
  }
  Solved s(c, fixed);
  const double eps = 1e-5, fv = 100.0, out = fv + f1 + f2;
  s.start(v.tDew - 3.0, 0.5);
  s.set("LIQOUT.F", out);
  ASSERT_TRUE(s.solve());
  EXPECT_NEAR(s.get("LIQOUT.F"), out, 1e-10);
  // EPS goes with the vapour's flow and with the outlet's, not with the feeds. Leaving it aside,
  // the benzene is (50 + 3 + 14) / 130, about 0.515. The enthalpy below is weighted in the same
  // way, with the duty added.
  EXPECT_NEAR(s.get("LIQOUT.Z(\"BENZENE\")"),
              ((fv + eps) * 0.5 + f1 * 0.3 + f2 * 0.7) / (out + eps), 1e-12);
  // Far from the temperature limits the duty is QR.
  EXPECT_NEAR(s.get("LIQOUT.H"), ((fv + eps) * v.hIn + f1 * h1 + f2 * h2 + qr) / (out + eps),
              1e-12);
  EXPECT_GT(s.get("VF"), 0.0);
  EXPECT_LT(s.get("VF"), 1.0);
}

// A feed whose list lacks one of the condenser's components: set-up fails
// with a message naming the port and the component, and nothing crashes.
TEST(CondenserBadInput, FeedWithoutAComponentOfTheModel) {
  conformance::Config c{.components = "BENZENE\"TOLUENE\""};
  c.prepare = [](zek::Flowsheet& fs, ZQ_ModelType& model, bool built) {
    // The list and the port are made once, before the build. A second pass would ask for the same
    // connection again.
    if (built) return;
    fs.ComponentList("Short").SetComponents("BENZENE\"");
    auto& m = static_cast<ZQ_CONDENSER&>(model);
    // Named, so the host keeps it rather than handing the port its holder's list.
    if (auto* port = dynamic_cast<ZQ_MATERIALPORT*>(m.FON.CreateConnectionPort("f1", 0))) {
      ZQ_Value shortList("Short", 0, 1, 1);
      port->ComponentList.Assign(&shortList);
    }
  };
  Built b(c);
  ASSERT_TRUE(b.result.ok) << b.result.error;
  // Installed after the build, so it collects what setting up the equations says and nothing
  // earlier.
  vandor_test::InstalledMessageLog log;
  EXPECT_LT(b.model->SetUpEquations(), 0);
  std::string said;
  // The texts are joined because the test asks that the path appears somewhere, not in which
  // message.
  for (const std::string& t : log.texts) said += t + "\n";
  EXPECT_NE(said.find("FON.CONNECTION(\"f1\").Z(\"TOLUENE\")"), std::string::npos) << said;
}

// Benzene-toluene vapour at 100 C partly condensed by cooling water under
// "LMTD", from the defaults: the walk shoots the water's outlet
// temperature on the duty's heat-transfer statement.  By hand: the outlet
// temperature t2 whose duty FL_MED HEATCP (t1 - t2) leaves the process at
// the package's equilibrium temperature T of VAPIN.H + Q / (F + EPS) and
// equals UA times the countercurrent log-mean difference of
// (t2 - 100, t1 - T); the walk's start is that answer.
TEST(CondenserSolved, TheWalkMeetsTheMediumsDutyUnderLmtd) {
  const auto pkg = Package({"BENZENE", "TOLUENE"});
  const std::vector<double> z = {0.5, 0.5};
  const double tV = 100.0, f = 100.0, eps = 1e-5, ua = 8.0, t1 = 20.0, flow = 20000.0, cp = 4.2;
  const double hIn = pkg.VapourEnthalpy(tV, z).v;
  Solved s({.components = "BENZENE\"TOLUENE\"", .options = {{"HEATOPT", KRValue("LMTD")}}},
           Join({Inlet({{"BENZENE", 0.5}, {"TOLUENE", 0.5}}, f, hIn),
                 {{"VAPIN.T", tV}, {"UA", ua}, {"TMED_IN", t1}, {"FL_MED", flow}, {"HEATCP", cp}}}));
  // The medium gains 20000 x 4.2 / 1e6 = 0.084 per kelvin, so an outlet at 30 C means a duty of
  // -0.84.
  auto duty = [&](double t2) { return flow * cp * (t1 - t2) / 1e6; };
  // Takes the duty out of the vapour's enthalpy and finds the temperature whose equilibrium
  // enthalpy is what remains. The search covers 0 to 150 C, and the answer has to lie there.
  auto process = [&](double t2) {
    const double h = hIn + duty(t2) / (f + eps);
    return property_test::Root([&](double t) { return pkg.EquilibriumEnthalpy(t, kP, z) - h; }, 0.0, 150.0);
  };
  // A root search within a root search: each trial outlet temperature needs the process
  // temperature first. The bracket starts just above t1, because at t1 the duty is 0, the process
  // stays at 100 C, both differences are -80 and the log mean becomes 0 / 0.
  const double t2 = property_test::Root(
      [&](double t2) {
        const double a = t2 - tV, b = t1 - process(t2);
        return duty(t2) - ua * 0.0036 * (a - b) / std::log(a / b);
      },
      t1 + 1e-6, 60.0);
  const double q = duty(t2), t = process(t2);
  ASSERT_LT(q, 0.0);
  // Walks through the solver's first steps by hand, in this order, so that the start can be looked
  // at before Newton improves on it. No start() is called, which leaves the defaults for the walk
  // to work from.
  zek::Assembly a(s.fs);
  ASSERT_TRUE(a.Assemble()) << a.Error();
  ASSERT_TRUE(a.Precall()) << a.Error();
  zek::RunStartWalk(s.fs);
  EXPECT_NEAR(s.get("TMED_OUT"), t2, 1e-6);
  EXPECT_NEAR(s.get("T"), t, 1e-6);
  EXPECT_NEAR(s.get("Q"), q, 1e-8);
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(r.ok) << r.message;
  // Puts the iteration count into the test report without setting a limit on it.
  RecordProperty("iterations", r.newton.iterations);
  EXPECT_NEAR(s.get("TMED_OUT"), t2, 1e-6);
  EXPECT_NEAR(s.get("T"), t, 1e-6);
  EXPECT_NEAR(s.get("LIQOUT.F"), f, 1e-9);
  EXPECT_GT(s.get("VF"), 0.0);
  EXPECT_LT(s.get("VF"), 1.0);
}

// Pure saturated benzene partly condensed by a medium: the process side
// stays at the saturation temperature.
TEST(CondenserSolved, PureBenzeneAgainstAMedium) {
  const auto pkg = Package({"BENZENE"});
  const std::vector<double> pure = {1.0};
  // For a pure component bubble and dew point coincide, so either choice gives the saturation
  // temperature.
  const double ts = Saturation(pkg, pure, kP, true), f = 100.0, ua = 8.0, eps = 1e-5;
  const double hv = pkg.VapourEnthalpy(ts, pure).v, hl = pkg.LiquidEnthalpy(ts, pure).v;
  const Values inlet = Join({Inlet({{"BENZENE", 1.0}}, f, hv), {{"VAPIN.T", ts}, {"UA", ua}}});
  // The liquid fraction a duty q gives (the energy balance divides by
  // F + EPS).
  auto liquid = [&](double q) { return -q / ((f + eps) * (hv - hl)); };
  // One component: the flash is flat in its vapour fraction away from the
  // answer, so the start lies near it, the flash's own state included.
  auto startNear = [&](Solved& s, double q) {
    const double lf = liquid(q);
    s.start(ts, 1.0 - lf);
    // The outlet's enthalpy and the flash's own copy are set alike, from the same duty as the
    // liquid fraction, so the start satisfies the energy balance.
    for (const char* p : {"LIQOUT.H", "PFLASH2(1).H"}) s.set(p, hv + q / (f + eps));
    s.set("Q", q);
    s.set("PFLASH2(1).HV", hv);
    s.set("PFLASH2(1).HL", hl);
    // For one component at saturation both phases have the same composition, so K is 1.
    s.set("PFLASH2(1).K(\"BENZENE\")", 1.0);
    s.set("PFLASH2(1).S",
          pkg.VapourEntropy(ts, kP, pure).v * (1.0 - lf) + pkg.LiquidEntropy(ts, pure).v * lf);
  };
  {
    SCOPED_TRACE("Constant temperature");
    Solved s({.components = "BENZENE\"", .options = {{"HEATOPT", KRValue("Constant temperature")}}},
             Join({inlet, {{"TMED", 30.0}}}));
    // The process stays at saturation, so the duty is known beforehand: 8 x 0.0036 x (30 - 80),
    // about -1.44.
    const double q = ua * 0.0036 * (30.0 - ts);
    startNear(s, q);
    ASSERT_TRUE(s.solve());
    EXPECT_NEAR(s.get("T"), ts, 1e-6);
    EXPECT_NEAR(s.get("Q"), q, 1e-9);
    EXPECT_NEAR(s.get("LF"), liquid(q), 1e-9);
  }
  {
    SCOPED_TRACE("LMTD");
    const double tIn = 20.0, flow = 20000.0, cp = 4.2;
    Solved s({.components = "BENZENE\"", .options = {{"HEATOPT", KRValue("LMTD")}}},
             Join({inlet, {{"TMED_IN", tIn}, {"FL_MED", flow}, {"HEATCP", cp}}}));
    // The process side is isothermal: the medium approaches T_sat
    // exponentially along the exchanger.
    const double tOut = ts - (ts - tIn) * std::exp(-3600.0 * ua / (flow * cp));
    // With these numbers the exponent is -3600 x 8 / 84000 = -0.343. The medium leaves near 37 C,
    // which makes the duty about -1.47.
    const double q = flow * cp * (tIn - tOut) / 1e6;
    startNear(s, q);
    s.set("TMED_OUT", tOut);
    s.set("LMTD", ((tOut - ts) - (tIn - ts)) / std::log((tOut - ts) / (tIn - ts)));
    ASSERT_TRUE(s.solve());
    EXPECT_NEAR(s.get("T"), ts, 1e-6);
    EXPECT_NEAR(s.get("TMED_OUT"), tOut, 1e-6);
    EXPECT_NEAR(s.get("Q"), q, 1e-8);
    EXPECT_LT(s.get("Q"), 0.0);
    EXPECT_NEAR(s.get("LF"), liquid(q), 1e-8);
  }
}

// "Liquid-Only" is a valid phase option without a flash: the assembly
// refuses the system and names what lacks an equation.
TEST(CondenserBadInput, LiquidOnlyLeavesTheOutletStateWithoutEquations) {
  Built b({.components = "BENZENE\"TOLUENE\"", .options = {{"VALIDPHASES", KRValue("Liquid-Only")}}});
  ASSERT_TRUE(b.result.ok) << b.result.error;
  // The build succeeds; it is the assembly that finds unknowns without equations, since no flash
  // is chosen for this phase option. The "M." in its text shows that it names members of this
  // model.
  zek::Assembly a(b.fs);
  EXPECT_FALSE(a.Assemble());
  EXPECT_NE(a.Error().find("M."), std::string::npos) << a.Error();
}

// The power laws' derivative rule at a zero or negative flow ratio, with
// its two messages.
TEST(CondenserEquations, PowerLawAtAZeroOrNegativeBase) {
  // The base is flow / F_REF with F_REF at 100, so a flow of 0 gives 0 and -10 gives -0.1.
  // `exponentEntry` is the derivative expected with respect to UEXP, where the logarithm of the
  // base has no finite value.
  struct Row {
    double flow, exponent;
    const char* message;  // null: none
    double exponentEntry;
  };
  const double largest = 1.7976931348623157e308;
  // At a zero base the exponent's sign decides: above 0 the entry is 0, at 0 it is the largest
  // double without a word, below 0 the same number with a message. A negative base reports its own
  // message and leaves 0 there, while the flow's derivative is still worked out.
  const Row rows[] = {
      {0.0, 0.8, nullptr, 0.0},  // p = 0: all entries 0, silent
      {0.0, 0.0, nullptr, largest},
      {0.0, -0.5, "Calculating analytic derivative: left of 'raise to power of' must not be zero",
       largest},
      {-10.0, 2.0, "Calculating analytic derivative: left of 'raise to power of' must not be negative",
       0.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.flow) + " ^ " + std::to_string(r.exponent));
    Built b({.components = "BENZENE\"TOLUENE\"",
             .options = {{"HTCOPT", KRValue("Power-Law Process")}, {"HTCBASIS", KRValue("Mole")}}});
    // Set after the build, so the assignments cannot derive the references from this flow.
    b.set("VAPIN.F", r.flow);
    b.set("UEXP", r.exponent);
    b.set("UA_REF", 150.0);
    b.set("F_REF", 100.0);
    b.names();
    const auto* e = b.equation("HTC_PLH_UA_mole");
    ASSERT_NE(e, nullptr);
    // Filled with -99, a value none of the checks expects, so an entry that the Jacobian leaves
    // unwritten is noticed.
    std::vector<double> jac(b.prepared.nonZeros, -99.0);
    // names() has already prepared the model, so what is logged from here on comes from the
    // Jacobian.
    vandor_test::InstalledMessageLog log;
    ASSERT_GE(b.model->Jacobian(jac.data(), 0, 0), 0);
    // UA, UA_REF, VAPIN.F, F_REF, UEXP: the last three from the rule.
    const double* entries = jac.data() + e->firstNonZero;
    EXPECT_EQ(entries[0], 1.0);
    // At zero flow both the flow's and its reference's entries must be 0, whatever the exponent.
    // For the flow of -10 and exponent 2 the flow's entry is 300 x 10 / 10000 = 0.3.
    if (r.flow == 0.0) {
      EXPECT_EQ(entries[2], 0.0);
      EXPECT_EQ(entries[3], 0.0);
    } else {
      // d/dF of -UA_REF (F/F_REF)^2.
      EXPECT_NEAR(entries[2], -150.0 * 2.0 * r.flow / (100.0 * 100.0), 1e-12);
    }
    EXPECT_EQ(entries[4], r.exponentEntry);
    if (r.message) {
      // Exactly one message, and fatal so that texts[0] is there to be read.
      ASSERT_EQ(log.texts.size(), 1u);
      EXPECT_EQ(log.texts[0], r.message);
    } else {
      EXPECT_TRUE(log.texts.empty());
    }
  }
}

// Links and balances over two lists run over the components both hold: an
// inlet whose list lacks toluene gives one "ZQ_Eqn61", not two.
TEST(CondenserEquations, ComponentsMissingFromOneListGetNoLink) {
  conformance::Config c{.components = "BENZENE\"TOLUENE\"",
                        .options = {{"VAPIN.ComponentList", KRValue("Short")}}};
  // The list has to exist before the build, because the inlet's ComponentList option refers to it
  // by name.
  c.prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
    if (!built) fs.ComponentList("Short").SetComponents("BENZENE\"");
  };
  Built b(c);
  ASSERT_TRUE(b.result.ok) << b.result.error;
  const std::vector<std::string> names = b.names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "ZQ_Eqn61"), 1);
  // The contrast shows that the condenser still has both components: an equation over its own list
  // appears twice, while the link to the inlet appears once.
  EXPECT_EQ(std::count(names.begin(), names.end(), "ZQ_Eqn5"), 2);
  const auto* e = b.equation("ZQ_Eqn61");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(Tree(*e), "20 LIQOUT.Z(\"BENZENE\") VAPIN.Z(\"BENZENE\")");
}

// A text outside an option type's list is refused by the host, naming the
// model and the member; letter case alone is no fault.
TEST(CondenserBadInput, OptionOutsideItsList) {
  Built b({.components = "BENZENE\"TOLUENE\""});
  ASSERT_TRUE(b.result.ok) << b.result.error;
  for (const char* option : {"HEATOPT", "HTCOPT", "HTCBASIS", "CALCTYPE"}) {
    SCOPED_TRACE(option);
    // "Condensing" stands in none of the four lists, so one text serves them all. The refusal is
    // immediate, when the value is set, and not left to the build or the solve.
    EXPECT_FALSE(b.fs.SetValue(std::string("M.") + option, KRValue("Condensing")));
    EXPECT_NE(b.fs.Error().find(std::string("M.") + option), std::string::npos) << b.fs.Error();
  }
  EXPECT_TRUE(b.fs.SetValue("M.HEATOPT", KRValue("lmtd"))) << b.fs.Error();
}

// A zero unit factor or wall conductivity makes a residual non-finite: the
// host names the model and the equation, and nothing is passed on as a
// value.  A tube of no size is refused before the solve, by its path.
TEST(CondenserBadInput, NonFiniteResidualsAreNamed) {
  SaturatedVapour v;
  struct Row {
    const char* global;  // a global set to 0, or null
    const char* member;  // a member set to 0, or null
    const char* said;    // the equation named, or the refusal
  } rows[] = {{"UCF18", nullptr, "M: ZQ_Eqn78"}, {nullptr, "D_I", "M.D_I = 0: must be above 0"},
              {nullptr, "KW", "M: HTC_film_UA_HT"}};
  // A row zeroes one thing, either a global or a member. The first and last rows get as far as
  // evaluating residuals; the D_I row ends earlier, with a text that gives the path and the value
  // instead of an equation.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.said);
    Solved s({.components = "BENZENE\"TOLUENE\"",
              .options = {{"HEATOPT", KRValue("LMTD")},
                          {"HTCOPT", KRValue("Film Coefficient")},
                          {"CALCTYPE", KRValue("Process on tube-side")}}},
             v.inlet());
    if (r.global) {
      // The global goes by its bare name through the flowsheet, while set() below adds the model's
      // prefix.
      ASSERT_TRUE(s.fs.SetValue(r.global, KRValue(0.0))) << s.fs.Error();
    }
    if (r.member) s.set(r.member, 0.0);
    s.start(v.tDew - 1.0, 0.9);
    // Calls the solver directly, because solve() expects success and would fail the test on the
    // very outcome wanted here.
    zek::SolveResult result = zek::SolveSteadyState(s.fs);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find(r.said), std::string::npos) << result.message;
  }
}

}  // namespace

