// The exchanger side: its structure and assignments, its equations in every
// configuration that changes them, the calls the host receives, values at
// known points and standalone solves checked by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "models/exchangers/side/excharside.h"
#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_evaluate.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/models/exchangers/support/sub_model_points.h"
#include "tests/support/model_sheet.h"
#include "tests/support/raoult_split.h"
#include "tests/models/exchangers/side/side_points.h"
#include "tests/platform/property_test_support.h"

extern "C" {
extern int _CompatibilityEXCHARSIDE;
extern int _JacDataEXCHARSIDE;
int* EXCHARSIDEPropertyInfo();
ZQ_ModelType* EXCHARSIDEFactory();
}

namespace {

using model_sheet::Case;
using model_sheet::Join;
using model_sheet::Options;
using model_sheet::Tree;
using model_sheet::Under;
using model_sheet::Values;
using property_test::Of;
struct Built : model_sheet::Built<ZQ_EXCHARSIDE> {
  explicit Built(const conformance::Config& c) : model_sheet::Built<ZQ_EXCHARSIDE>(c, "EXCHARSIDE") {}
};

const char* const kBT = "BENZENE\"TOLUENE\"";
const char* const kWB = "WATER\"BENZENE\"";

using exchanger_test::Flash2w;
using exchanger_test::kVL;
using exchanger_test::Lwe;
using exchanger_test::Point;
using exchanger_test::Single;
using exchanger_test::VL;
using exchanger_test::WB;

const Options kReverse = {{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}};
const Options kMExchar = {{"MAINMODEL", KRValue("MExchar")}};

}  // namespace

// --- conformance: every configuration that changes the equations -----------------------------
// S1-1: the defaults, the flow above and below EPS ("ZQ_If15" both ways;
// EPS raised below it so the difference step stays on its side).
VR_CONFORMANCE(EXCHARSIDE_S1_1_flow_above_eps, {.type = "EXCHARSIDE", .components = kBT, .values = VL(100.0)});
VR_CONFORMANCE(EXCHARSIDE_S1_1_flow_below_eps,
               {.type = "EXCHARSIDE", .components = kBT, .values = Join({VL(-0.4), {{"EPS", 1.0}}})});
// The pressure floor's ramp: P inside the band of a raised P_MIN.
VR_CONFORMANCE(EXCHARSIDE_S1_1_pressure_in_floor_band,
               {.type = "EXCHARSIDE", .components = kBT, .values = Join({VL(100.0), {{"P_MIN", 2.0}}})});
// S1-2: a zone of a multistream exchanger; max(|F|, EPS) on either side.
VR_CONFORMANCE(EXCHARSIDE_S1_2_mexchar_flow_above_eps,
               {.type = "EXCHARSIDE", .components = kBT, .options = kMExchar, .values = VL(-100.0)});
VR_CONFORMANCE(EXCHARSIDE_S1_2_mexchar_flow_below_eps,
               {.type = "EXCHARSIDE", .components = kBT, .options = kMExchar,
                .values = Join({VL(0.3), {{"EPS", 1.0}}})});
// S1-3: reverse flow, both branches of "ZQ_If7".
VR_CONFORMANCE(EXCHARSIDE_S1_3_reverse_flow_forward,
               {.type = "EXCHARSIDE", .components = kBT, .options = kReverse, .values = VL(50.0)});
VR_CONFORMANCE(EXCHARSIDE_S1_3_reverse_flow_backward,
               {.type = "EXCHARSIDE", .components = kBT, .options = kReverse, .values = VL(-50.0)});
// S1-4: reverse flow in the flowsheet, the side driven by flow.
VR_CONFORMANCE(EXCHARSIDE_S1_4_reverse_flowsheet_flow_driven,
               {.type = "EXCHARSIDE",
                .components = kBT,
                .options = {{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(false)}},
                .values = VL(50.0)});
// S1-5: the other phase sets.
VR_CONFORMANCE(EXCHARSIDE_S1_5_vapour,
               {.type = "EXCHARSIDE",
                .components = kBT,
                .options = {{"VALIDPHASES", KRValue("Vapor-Only")}},
                .values = Join({Point(100.0, "BENZENE", "TOLUENE"), Under("PVAP(1).", Single("Y"))})});
VR_CONFORMANCE(EXCHARSIDE_S1_5_liquid,
               {.type = "EXCHARSIDE",
                .components = kBT,
                .options = {{"VALIDPHASES", KRValue("Liquid-Only")}},
                .values = Join({Point(100.0, "BENZENE", "TOLUENE"), Under("PLIQ(1).", Single("X"))})});
VR_CONFORMANCE(EXCHARSIDE_S1_5_liquid_free_water,
               {.type = "EXCHARSIDE",
                .components = kWB,
                .options = {{"VALIDPHASES", KRValue("Liquid-FreeWater")}},
                .values = WB(100.0, Under("PLIQW(1).", Lwe()))});
VR_CONFORMANCE(EXCHARSIDE_S1_5_three_phase,
               {.type = "EXCHARSIDE",
                .components = kWB,
                .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
                .values = WB(100.0, Under("PFLASH3(1).",
                                          property_test::ThreePhaseState(0.3, 0.3, 0.3, 0.3)))});
VR_CONFORMANCE(EXCHARSIDE_S1_5_vapour_free_water,
               {.type = "EXCHARSIDE",
                .components = kWB,
                .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}},
                .values = WB(100.0, Under("PFLASH2W(1).", Flash2w()))});
// S1-6: an element whose list lacks toluene; a side without components.
VR_CONFORMANCE(EXCHARSIDE_S1_6_element_list_short,
               {.type = "EXCHARSIDE",
                .components = kBT,
                .options = {{"PFLASH2(1).ComponentList", KRValue("Short")}},
                .values = Join({Point(100.0, "BENZENE", "TOLUENE"),
                                Under("PFLASH2(1).", {{"T", 95.0}, {"P", 1.0}, {"VFW", 0.4}, {"VF", 0.4},
                                                      {"LF", 0.6}, {Of("Z", "BENZENE"), 1.0},
                                                      {Of("X", "BENZENE"), 1.0}, {Of("Y", "BENZENE"), 1.0},
                                                      {Of("K", "BENZENE"), 1.2}})}),
                .prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
                  if (!built) fs.ComponentList("Short").SetComponents("BENZENE\"");
                }});
// S1-7: the phase option in lower case selects what it names.
VR_CONFORMANCE(EXCHARSIDE_S1_7_phases_lower_case,
               {.type = "EXCHARSIDE",
                .components = kBT,
                .options = {{"VALIDPHASES", KRValue("vapor-liquid")}},
                .values = VL(100.0)});

// Beyond the road above: the decant of free water, the calculated pressure
// drop (older and newer correlations, limited or ramped), true components
// and the polymer links.
VR_CONFORMANCE(EXCHARSIDE_S3_1_liquid_free_water,
               {.type = "EXCHARSIDE",
                .components = kWB,
                .options = {{"VALIDPHASES", KRValue("Liquid-FreeWater")}, {"DECANT", KRValue(true)}},
                .values = WB(100.0, Under("PLIQW(1).", Lwe()))});
VR_CONFORMANCE(EXCHARSIDE_S3_1_vapour_free_water,
               {.type = "EXCHARSIDE",
                .components = kWB,
                .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}, {"DECANT", KRValue(true)}},
                .values = WB(100.0, Under("PFLASH2W(1).", Flash2w()))});
VR_CONFORMANCE(EXCHARSIDE_S3_2_vapour_liquid,
               {.type = "EXCHARSIDE",
                .components = kBT,
                .options = {{"DECANT", KRValue(true)}},
                .values = VL(100.0)});
// The calculated pressure drop: the older correlations (version 13) and
// the newer ones (20 and above), the relation of PDROP to PDROPC, and the
// inlet flash whose properties they read.
namespace {
Options Calculated(const char* phases, const char* version, Options more = {}) {
  more.insert(more.begin(), {{"VALIDPHASES", KRValue(phases)},
                             {"PRESOPT", KRValue("Calculated")},
                             {"BLOCKVERSION", KRValue(version)}});
  return more;
}
const Options kFlashedFeed = {{"FEEDFLASH", KRValue("Yes")}};
Values Vapour(double flow) {
  return Join({Point(flow, "BENZENE", "TOLUENE"), Under("PVAP(1).", Single("Y")),
               Under("PVAP_IN(1).", Single("Y"))});
}
Values Liquid(double flow) {
  return Join({Point(flow, "BENZENE", "TOLUENE"), Under("PLIQ(1).", Single("X")),
               Under("PLIQ_IN(1).", Single("X"))});
}
Values TwoPhase(double flow) {
  return Join({VL(flow), Under("PFLASH2_IN(1).", property_test::TwoPhaseState(0.3, 0.3))});
}
Values ThreePhase(double flow) {
  return WB(flow, Join({Under("PFLASH3(1).", property_test::ThreePhaseState(0.3, 0.3, 0.3, 0.3)),
                        Under("PFLASH3_IN(1).", property_test::ThreePhaseState(0.35, 0.35, 0.3, 0.3))}));
}
}  // namespace
// S2-1: version 13, flow driven (PMINRAMP), K4, K5, K6 over the inlet
// flash; the flow forward and backward, P inside the ramp's band.
VR_CONFORMANCE(EXCHARSIDE_S2_1_vapour,
               {.type = "EXCHARSIDE", .components = kBT, .options = Calculated("Vapor-Only", "13.2"),
                .values = Vapour(100.0)});
VR_CONFORMANCE(EXCHARSIDE_S2_1_vapour_backward,
               {.type = "EXCHARSIDE", .components = kBT, .options = Calculated("Vapor-Only", "13.2"),
                .values = Vapour(-100.0)});
VR_CONFORMANCE(EXCHARSIDE_S2_1_liquid,
               {.type = "EXCHARSIDE", .components = kBT, .options = Calculated("Liquid-Only", "13.2"),
                .values = Liquid(100.0)});
VR_CONFORMANCE(EXCHARSIDE_S2_1_two_phase,
               {.type = "EXCHARSIDE", .components = kBT, .options = Calculated("Vapor-Liquid", "13.2"),
                .values = TwoPhase(100.0)});
VR_CONFORMANCE(EXCHARSIDE_S2_1_two_phase_in_floor_band,
               {.type = "EXCHARSIDE", .components = kBT, .options = Calculated("Vapor-Liquid", "13.2"),
                .values = Join({TwoPhase(-100.0), {{"P_MIN", 2.0}}})});
// S2-2: version 20 with a flashed feed: K1 on F, K2 and K3 on IN_F_F.
VR_CONFORMANCE(EXCHARSIDE_S2_2_vapour,
               {.type = "EXCHARSIDE", .components = kBT,
                .options = Calculated("Vapor-Only", "20", kFlashedFeed), .values = Vapour(100.0)});
VR_CONFORMANCE(EXCHARSIDE_S2_2_vapour_backward,
               {.type = "EXCHARSIDE", .components = kBT,
                .options = Calculated("Vapor-Only", "20", kFlashedFeed), .values = Vapour(-100.0)});
VR_CONFORMANCE(EXCHARSIDE_S2_2_liquid,
               {.type = "EXCHARSIDE", .components = kBT,
                .options = Calculated("Liquid-Only", "20", kFlashedFeed), .values = Liquid(100.0)});
VR_CONFORMANCE(EXCHARSIDE_S2_2_liquid_backward,
               {.type = "EXCHARSIDE", .components = kBT,
                .options = Calculated("Liquid-Only", "20", kFlashedFeed), .values = Liquid(-100.0)});
VR_CONFORMANCE(EXCHARSIDE_S2_2_two_phase,
               {.type = "EXCHARSIDE", .components = kBT,
                .options = Calculated("Vapor-Liquid", "20", kFlashedFeed), .values = TwoPhase(100.0)});
VR_CONFORMANCE(EXCHARSIDE_S2_2_two_phase_backward,
               {.type = "EXCHARSIDE", .components = kBT,
                .options = Calculated("Vapor-Liquid", "20", kFlashedFeed), .values = TwoPhase(-100.0)});
// S2-3: version 20, the feed not flashed: no inlet ties, the molar weight
// procedure and K0.
VR_CONFORMANCE(EXCHARSIDE_S2_3_unflashed_feed,
               {.type = "EXCHARSIDE", .components = kBT,
                .options = Calculated("Vapor-Liquid", "20", {{"FEEDFLASH", KRValue("No")}}),
                .values = VL(100.0)});
VR_CONFORMANCE(EXCHARSIDE_S2_3_unflashed_feed_backward,
               {.type = "EXCHARSIDE", .components = kBT,
                .options = Calculated("Vapor-Liquid", "20", {{"FEEDFLASH", KRValue("No")}}),
                .values = VL(-100.0)});
// S2-4: driven by pressure: PDROP limited to DPMIN..DPMAX (inside and
// below the band), or PDROPC itself with reverse flow (the inlet flashed
// through the reverse-flow clause of a newer version).
VR_CONFORMANCE(EXCHARSIDE_S2_4_limited,
               {.type = "EXCHARSIDE", .components = kBT,
                .options = Calculated("Vapor-Liquid", "13.2", {{"PDRIVEN", KRValue(true)}}),
                .values = TwoPhase(100.0)});
VR_CONFORMANCE(EXCHARSIDE_S2_4_limited_below_band,
               {.type = "EXCHARSIDE", .components = kBT,
                .options = Calculated("Vapor-Liquid", "13.2", {{"PDRIVEN", KRValue(true)}}),
                .values = Join({TwoPhase(100.0), {{"PDROP", -0.5}}})});
VR_CONFORMANCE(EXCHARSIDE_S2_4_limited_above_band,
               {.type = "EXCHARSIDE", .components = kBT,
                .options = Calculated("Vapor-Liquid", "13.2", {{"PDRIVEN", KRValue(true)}}),
                .values = Join({TwoPhase(100.0), {{"DPMAX", 0.1}}})});
VR_CONFORMANCE(EXCHARSIDE_S2_4_reverse,
               {.type = "EXCHARSIDE", .components = kBT,
                .options = Calculated("Liquid-Only", "21.5",
                                      {{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}}),
                .values = Liquid(100.0)});
// S2-5: two liquids at the inlet: their whole liquid (244-246, 255-258).
VR_CONFORMANCE(EXCHARSIDE_S2_5_liquid_free_water,
               {.type = "EXCHARSIDE", .components = kWB,
                .options = Calculated("Liquid-FreeWater", "13.2", kFlashedFeed),
                .values = WB(100.0, Join({Under("PLIQW(1).", Lwe()), Under("PLIQW_IN(1).", Lwe())}))});
VR_CONFORMANCE(EXCHARSIDE_S2_5_vapour_free_water,
               {.type = "EXCHARSIDE", .components = kWB,
                .options = Calculated("Vapor-Liquid-FreeWater", "13.2"),
                .values = WB(100.0, Join({Under("PFLASH2W(1).", Flash2w()),
                                          Under("PFLASH2W_IN(1).", Flash2w())}))});
VR_CONFORMANCE(EXCHARSIDE_S2_5_three_phase,
               {.type = "EXCHARSIDE", .components = kWB,
                .options = Calculated("Vapor-Liquid-Liquid", "13.2"), .values = ThreePhase(100.0)});
// S3-3: true components through a chemistry, liquid or vapour-liquid,
// the drop fixed or calculated (the inlet's electrolyte flash).
namespace {
conformance::Config TrueComponents(const char* phases, const char* presopt) {
  const bool liquid = std::string(phases) == "Liquid-Only";
  const std::string out = liquid ? "PELIQ" : "PEFLASH2";
  const Values state = property_test::TwoPhaseState(liquid ? 0.3 : 0.4, liquid ? 0.0 : 0.4);
  Values values = Join({Point(100.0, "BENZENE", "TOLUENE"), Under(out + "(1).", state)});
  if (std::string(presopt) == "Calculated") values = Join({values, Under(out + "_IN(1).", state)});
  return {.type = "EXCHARSIDE",
          .components = kBT,
          .listOptions = {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue("C1")}},
          .options = {{"VALIDPHASES", KRValue(phases)}, {"PRESOPT", KRValue(presopt)}},
          .values = values,
          .prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
            if (!built) model_sheet::AddChemistry(fs, "Chemistry.C1");
          }};
}
}  // namespace
static conformance::Registration vr_s3_3_liquid_fixed("EXCHARSIDE_S3_3_liquid_fixed", TrueComponents("Liquid-Only", "Fixed"));
static conformance::Registration vr_s3_3_liquid_calculated("EXCHARSIDE_S3_3_liquid_calculated", TrueComponents("Liquid-Only", "Calculated"));
static conformance::Registration vr_s3_3_vapour_liquid_fixed("EXCHARSIDE_S3_3_vapour_liquid_fixed", TrueComponents("Vapor-Liquid", "Fixed"));
static conformance::Registration vr_s3_3_vapour_liquid_calculated("EXCHARSIDE_S3_3_vapour_liquid_calculated", TrueComponents("Vapor-Liquid", "Calculated"));

// S3-4: the polymer links of every phase set, the drop fixed, or
// calculated with the single-phase sets' inlet condition true (a flashed
// feed) and false; segments {A, B}, the outlet element's own set {B, C}.
namespace {
struct PolymerPhases {
  const char* name;
  const char* phases;
  const char* components;
  const char* outlet;
  const char* inlet;
  Values (*state)();
};
const PolymerPhases kPolymerPhases[] = {
    {"vapour", "Vapor-Only", kBT, "PVAP", "PVAP_IN", [] { return Single("Y"); }},
    {"liquid", "Liquid-Only", kBT, "PLIQ", "PLIQ_IN", [] { return Single("X"); }},
    {"liquid_free_water", "Liquid-FreeWater", kWB, "PLIQW", "PLIQW_IN", Lwe},
    {"vapour_liquid", "Vapor-Liquid", kBT, "PFLASH2", "PFLASH2_IN",
     [] { return property_test::TwoPhaseState(0.4, 0.4); }},
    {"vapour_free_water", "Vapor-Liquid-FreeWater", kWB, "PFLASH2W", "PFLASH2W_IN", Flash2w},
    {"three_phase", "Vapor-Liquid-Liquid", kWB, "PFLASH3", "PFLASH3_IN",
     [] { return property_test::ThreePhaseState(0.3, 0.3, 0.3, 0.3); }},
};
const Values kPolymerValues = {{"ZMOMC", 2.0}, {"SMOMC", 3.0}, {"SFLOWC(\"A\")", 0.4}, {"SFLOWC(\"B\")", 0.6}};
conformance::Config Polymer(const PolymerPhases& p, const char* presopt, const char* feedFlash) {
  const char* a = p.components == kBT ? "BENZENE" : "WATER";
  const char* b = p.components == kBT ? "TOLUENE" : "BENZENE";
  Values values = Join({Point(100.0, a, b), Under(std::string(p.outlet) + "(1).", p.state()), kPolymerValues});
  if (std::string(presopt) == "Calculated")
    values = Join({values, Under(std::string(p.inlet) + "(1).", p.state())});
  const std::string outlet = std::string("M.") + p.outlet + "(1).";
  return {.type = "EXCHARSIDE",
          .components = p.components,
          .listOptions = {{"SEGMENTS", KRValue(ZQ_StrSetValue("A\"B\""))}},
          .options = {{"VALIDPHASES", KRValue(p.phases)},
                      {"POLYMERPROP", KRValue(true)},
                      {"PRESOPT", KRValue(presopt)},
                      {"FEEDFLASH", KRValue(feedFlash)}},
          .values = values,
          .prepare = [outlet, values](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
            if (!built) return;
            EXPECT_TRUE(fs.SetValue(outlet + "POLYMER_SET", KRValue(ZQ_StrSetValue("B\"C\"")))) << fs.Error();
            EXPECT_TRUE(fs.Build().ok);
            for (const auto& [path, v] : values)
              if (auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("M." + path))) q->SetValue(v);
          }};
}
const bool kPolymerCases = [] {
  for (const PolymerPhases& p : kPolymerPhases) {
    const std::string n = std::string("EXCHARSIDE_S3_4_") + p.name;
    conformance::Registration((n + "_fixed").c_str(), Polymer(p, "Fixed", "No"));
    conformance::Registration((n + "_calculated_flashed").c_str(), Polymer(p, "Calculated", "Yes"));
    conformance::Registration((n + "_calculated_unflashed").c_str(), Polymer(p, "Calculated", "No"));
  }
  return true;
}();
}  // namespace

// S3-5: polymer links named for elements that do not exist: under true
// components (the electrolyte flash stands in), and for the inlet flash a
// newer version does not make.
namespace {
conformance::Config PolymerWithTrueComponents() {
  conformance::Config c = TrueComponents("Vapor-Liquid", "Calculated");
  c.listOptions.push_back({"SEGMENTS", KRValue(ZQ_StrSetValue("A\"B\""))});
  c.options.push_back({"POLYMERPROP", KRValue(true)});
  c.values = Join({c.values, kPolymerValues});
  return c;
}
conformance::Config PolymerUnflashedFeed() {
  conformance::Config c = Polymer(kPolymerPhases[3], "Calculated", "No");
  c.options.push_back({"BLOCKVERSION", KRValue("20")});
  c.values = Join({VL(100.0), kPolymerValues});
  c.prepare = nullptr;
  return c;
}
}  // namespace
static conformance::Registration vr_s3_5_true_components("EXCHARSIDE_S3_5_true_components",
                                                         PolymerWithTrueComponents());
static conformance::Registration vr_s3_5_unflashed_feed("EXCHARSIDE_S3_5_unflashed_feed",
                                                        PolymerUnflashedFeed());

namespace {

// A built case with what the host received: the calls of its set-up and
// pattern, its residuals at the values set.
struct Side : exchanger_test::Recorded<Built> {
  using Recorded::Recorded;
  // The Jacobian entries of the equation `name`, evaluated now, in the
  // order of its terms.
  std::vector<double> entries(const std::string& name) {
    std::vector<double> jac(static_cast<size_t>(prepared.nonZeros), NAN);
    EXPECT_EQ(model->Jacobian(jac.data(), 0, 0), prepared.nonZeros);
    const auto* e = equation(name);
    EXPECT_NE(e, nullptr) << name;
    if (e == nullptr) return {};
    return {jac.begin() + e->firstNonZero, jac.begin() + e->firstNonZero + e->nonZeroCount};
  }
  // The non-zeros the set-up registered, one AddNonZero call each.
  int addNonZeros() const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [](const std::string& l) {
      return l.rfind("AddNonZero(", 0) == 0;
    }));
  }
  int count(const std::string& name) {
    int n = 0;
    for (const auto& e : model->EquationRecord().equations) n += e.name == name;
    return n;
  }
  // The pattern's calls from the first equation named `from` up to, not
  // including, the first equation named `to` after it (or the end).
  std::vector<std::string> span(const std::string& from, const std::string& to) {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& l : log) {
      if (l.rfind("AddEquation(\"" + from + "\"", 0) == 0) in = true;
      if (in && l.rfind("AddEquation(\"" + to + "\"", 0) == 0) break;
      if (in) out.push_back(l);
    }
    return out;
  }
};

conformance::Config With(const std::string& name, const Options& options, const Values& values) {
  conformance::Config c = Case(name);
  c.options.insert(c.options.end(), options.begin(), options.end());
  c.values.insert(c.values.end(), values.begin(), values.end());
  return c;
}

}  // namespace

// --- structure -------------------------------------------------------------------------------
TEST(ExcharSideStructure, ExportsIdentityAndOptionType) {
  EXPECT_EQ(_CompatibilityEXCHARSIDE, 5);
  EXPECT_EQ(_JacDataEXCHARSIDE, 22);
  EXPECT_EQ(EXCHARSIDEPropertyInfo(), EXCHARSIDEPropertyInfo());
  EXPECT_EQ(*EXCHARSIDEPropertyInfo(), 0);
  ZQ_ModelType* m = EXCHARSIDEFactory();
  ASSERT_NE(m, nullptr);
  auto* side = dynamic_cast<ZQ_EXCHARSIDE*>(m);
  ASSERT_NE(side, nullptr);
  EXPECT_STREQ(side->ZQ_DefaultDESCRIPTION(), "Model EXCHARSIDE\t2006.5");
  EXPECT_TRUE(side->ContainerDerivesFrom("model excharside\t2006.5"));
  EXPECT_FALSE(side->ContainerDerivesFrom("Model EXCHARSIDE"));
  // The option type: its list in order and its default, built once.
  ZQ_MAINMODELTYPE option;
  EXPECT_EQ(option.ZQ_DefaultVALID(), ZQ_MAINMODELTYPE().ZQ_DefaultVALID());
  EXPECT_EQ(option.ZQ_DefaultVALID()->value(), KRValue(ZQ_StrSetValue("Exchar\"MExchar\"")));
  EXPECT_STREQ(option.v(), "Exchar");
  m->Release();
}

// 153 members after the base's, in declaration order but each presence set
// just before its array.
TEST(ExcharSideStructure, MembersInRegistrationOrder) {
  ZQ_EXCHARSIDE side;
  ZQ_GENERICMODEL base;
  const auto names = property_test::MemberNames(side);
  const size_t own = names.size() - property_test::MemberNames(base).size();
  EXPECT_EQ(own, 153u);
  auto at = [&](const std::string& n) {
    return static_cast<size_t>(std::find(names.begin(), names.end(), n) - names.begin());
  };
  EXPECT_EQ(at("DPMAX"), names.size() - own);
  EXPECT_EQ(at("SMOMC"), names.size() - 1);
  for (const char* array : {"PVAP_IN", "PLIQ_IN", "PELIQ_IN", "PLIQW_IN", "PFLASH2_IN", "PEFLASH2_IN",
                            "PFLASH2W_IN", "PFLASH3_IN", "PVAP", "PLIQ", "PELIQ", "PLIQW", "PFLASH2",
                            "PEFLASH2", "PFLASH2W", "PFLASH3"})
    EXPECT_EQ(at(std::string("ZQ_") + array + "_SET1") + 1, at(array)) << array;
  EXPECT_EQ(at("FEEDFLASH"), at("P_MIN") + 1);
  EXPECT_EQ(at("OTHERSIDEOUTT") + 1, at("CHEMID"));
}

// --- assignments ---------------------------------------------------------------------------
// The presence sets and defaults as the options leave them, one row a case.
TEST(ExcharSideAssignments, PresenceSetsAndDefaults) {
  struct Row {
    const char* what;
    const char* components;
    Options options;
    std::vector<std::string> present;  // the presence sets {1}; all others empty
  };
  const Row rows[] = {
      {"defaults", kBT, {}, {"ZQ_PFLASH2_SET1"}},
      {"vapour, calculated, version 13.2",
       kBT,
       {{"VALIDPHASES", KRValue("Vapor-Only")}, {"PRESOPT", KRValue("Calculated")}},
       {"ZQ_PVAP_IN_SET1", "ZQ_PVAP_SET1"}},
      {"version 20, no reverse flow, feed not flashed",
       kBT,
       {{"VALIDPHASES", KRValue("Vapor-Only")}, {"PRESOPT", KRValue("Calculated")},
        {"BLOCKVERSION", KRValue("20")}, {"FEEDFLASH", KRValue("No")}},
       {"ZQ_PVAP_SET1"}},
      {"version 20, feed flashed",
       kBT,
       {{"VALIDPHASES", KRValue("Vapor-Only")}, {"PRESOPT", KRValue("Calculated")},
        {"BLOCKVERSION", KRValue("20")}, {"FEEDFLASH", KRValue("Yes")}},
       {"ZQ_PVAP_IN_SET1", "ZQ_PVAP_SET1"}},
      {"version 20, reverse flow",
       kBT,
       {{"VALIDPHASES", KRValue("Vapor-Only")}, {"PRESOPT", KRValue("Calculated")},
        {"BLOCKVERSION", KRValue("20")}, {"FEEDFLASH", KRValue("No")}, {"GLOBALRFLOW", KRValue(true)},
        {"PDRIVEN", KRValue(true)}},
       {"ZQ_PVAP_IN_SET1", "ZQ_PVAP_SET1"}},
      {"lower-case phases", kBT, {{"VALIDPHASES", KRValue("vapor-liquid")}}, {"ZQ_PFLASH2_SET1"}},
      {"three phases", kWB, {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}}, {"ZQ_PFLASH3_SET1"}},
  };
  const char* sets[] = {"PVAP_IN", "PLIQ_IN", "PELIQ_IN", "PLIQW_IN", "PFLASH2_IN", "PEFLASH2_IN",
                        "PFLASH2W_IN", "PFLASH3_IN", "PVAP", "PLIQ", "PELIQ", "PLIQW", "PFLASH2",
                        "PEFLASH2", "PFLASH2W", "PFLASH3"};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Built b({.components = r.components, .options = r.options});
    ASSERT_TRUE(b.result.ok) << b.result.error;
    for (const char* a : sets) {
      const std::string set = std::string("ZQ_") + a + "_SET1";
      auto* s = dynamic_cast<ZQ_INTEGERSET*>(b.fs.Find("M." + set));
      ASSERT_NE(s, nullptr) << set;
      const bool present = std::count(r.present.begin(), r.present.end(), set) > 0;
      EXPECT_EQ(s->v().SetSize(), present ? 1 : 0) << set;
      EXPECT_EQ(b.fs.Find("M." + std::string(a) + "(1)") != nullptr, present) << a;
    }
  }
}

// The side's own defaults: even compositions over the list, C0 fixed, the
// flow bounded below by 0 unless it may reverse; a second build changes
// nothing.
TEST(ExcharSideAssignments, DefaultsFlowBoundAndSecondBuild) {
  Built b({.components = "BENZENE\"TOLUENE\"WATER\"METHANOL\""});
  ASSERT_TRUE(b.result.ok) << b.result.error;
  for (const char* x : {"X_IN", "X1_IN", "X2_IN", "Y_IN", "Z_IN", "X", "X1", "X2", "Y", "Z", "IN_F_Z",
                        "IN_F_ZREV", "OUT_P_Z", "OUT_P_ZREV", "OUT_WD_Z"})
    for (const char* c : {"BENZENE", "TOLUENE", "WATER", "METHANOL"}) {
      EXPECT_DOUBLE_EQ(b.get(Of(x, c)), 0.25) << x << c;
      EXPECT_EQ(b.get(Of("GEN", c)), 0.0);
    }
  EXPECT_EQ(b.spec("C0"), ZQ_Fixed);
  EXPECT_EQ(b.get("C0"), 1e-10);
  EXPECT_STREQ(b.model->BLOCKVERSION.v(), "13.2");
  EXPECT_STREQ(b.model->MAINMODEL.v(), "Exchar");
  EXPECT_STREQ(b.model->PRESOPT.v(), "Fixed");
  EXPECT_STREQ(b.model->TRUECOMPS.v(), "No");
  EXPECT_EQ(b.get("FRAC_MIN"), 1e-4);
  EXPECT_EQ(b.get("EPS"), 1e-5);
  EXPECT_EQ(b.get("DPMAX"), 5000.0);
  EXPECT_EQ(b.model->F.LOWER().v(), 0.0);
  for (const char* path : {"IN_F_AV", "IN_F_AVREV", "OUT_P_AV", "OUT_P_AVREV", "OUT_WD_AV"})
    EXPECT_EQ(b.get(path), 1.0) << path;

  // A second build with nothing changed changes nothing.
  std::vector<double> before;
  for (ZQ_Type* p : b.model->Properties())
    if (auto* q = dynamic_cast<ZQ_VarParam*>(p)) before.push_back(q->Value());
  ASSERT_TRUE(b.fs.Build().ok);
  std::vector<double> after;
  for (ZQ_Type* p : b.model->Properties())
    if (auto* q = dynamic_cast<ZQ_VarParam*>(p)) after.push_back(q->Value());
  EXPECT_EQ(before, after);

  struct Row {
    bool reverse, driven;
    bool bounded;
  };
  for (const Row& r : {Row{false, false, true}, Row{true, false, true}, Row{false, true, true},
                       Row{true, true, false}}) {
    Built f({.components = kBT,
             .options = {{"GLOBALRFLOW", KRValue(r.reverse)}, {"PDRIVEN", KRValue(r.driven)}}});
    ASSERT_TRUE(f.result.ok) << f.result.error;
    // The flowsheet-wide GLOBALRFLOW is made by the first build, which
    // sees it only from its second round on: the rebuild's rounds all do.
    ASSERT_TRUE(f.fs.Build().ok);
    EXPECT_EQ(f.model->F.LOWER().v() == 0.0, r.bounded) << r.reverse << r.driven;
  }
}

// --- equations -------------------------------------------------------------------------------
// Equations and AddNonZero calls per configuration; the defaults with two
// components register 32 equations, 73 non-zeros of their own (both
// alternatives of "ZQ_If15" included) and the pressure floor's call.
TEST(ExcharSideEquations, CountsPerConfiguration) {
  struct Row {
    const char* config;
    int equations, nonZeros;
  };
  const Row rows[] = {
      {"EXCHARSIDE_S1_1_flow_above_eps", 32, 73},
      {"EXCHARSIDE_S1_2_mexchar_flow_above_eps", 32, 72},
      {"EXCHARSIDE_S1_3_reverse_flow_forward", 37, 113},
      {"EXCHARSIDE_S1_4_reverse_flowsheet_flow_driven", 32, 73},
      {"EXCHARSIDE_S1_5_vapour", 28, 59},
      {"EXCHARSIDE_S1_5_liquid", 28, 59},
      {"EXCHARSIDE_S1_5_liquid_free_water", 35, 79},
      {"EXCHARSIDE_S1_5_three_phase", 39, 94},
      {"EXCHARSIDE_S1_5_vapour_free_water", 39, 94},
      {"EXCHARSIDE_S1_6_element_list_short", 31, 71},
  };
  for (const Row& r : rows) {
    Side s(Case(r.config));
    EXPECT_EQ(s.prepared.equations, r.equations) << r.config;
    EXPECT_EQ(s.addNonZeros(), r.nonZeros) << r.config;
  }
  // The pressure floor is the one procedure call of the defaults.
  Side d(Case("EXCHARSIDE_S1_1_flow_above_eps"));
  EXPECT_EQ(d.count("ZQ_Eqn222[1]"), 1);
  EXPECT_EQ(d.count("ZQ_Eqn212"), 1);
  EXPECT_EQ(d.count("ZQ_Eqn213"), 1);
}

// A copy made after set-up and pattern carries the three counters.
TEST(ExcharSideStructure, CopyCarriesTheCounters) {
  Side s(Case("EXCHARSIDE_S1_1_flow_above_eps"));
  ZQ_EXCHARSIDE copy(true);
  copy = *s.model;
  EXPECT_EQ(copy.m_firstGroup, s.model->m_firstGroup);
  EXPECT_EQ(copy.m_eqnCount, 32);
  EXPECT_EQ(copy.m_nzCount, s.model->m_nzCount);
  EXPECT_GT(copy.m_nzCount, 73);  // the pressure floor's entries too
}

// --- the calls the host receives ------------------------------------------------------------
namespace {
// The index and group of an AddEquation line: ("ZQ_Eqn165", 12, 156).
std::pair<std::string, std::string> IndexAndGroup(const std::string& line) {
  const size_t a = line.find(", ") + 2, b = line.rfind(", ");
  return {line.substr(a, b - a), line.substr(b + 2, line.size() - b - 3)};
}
std::vector<std::string> EquationNames(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  for (const auto& l : calls)
    if (l.rfind("AddEquation(\"", 0) == 0) out.push_back(l.substr(13, l.find('"', 13) - 13));
  return out;
}
}  // namespace

// "ZQ_If7": the forward branch, its end, the condition F >= 0 on the
// integer 0, the reverse branch on the same rows, its end.
TEST(ExcharSideCalls, ReverseFlowConditional) {
  Side s(Case("EXCHARSIDE_S1_3_reverse_flow_forward"));
  const std::vector<std::string> calls = s.span("ZQ_Eqn165", "ZQ_Eqn206");
  ASSERT_FALSE(calls.empty());
  const auto [first, group] = IndexAndGroup(calls[0]);
  const std::string last = std::to_string(std::stoi(first) + 13);  // 8 + 3n rows, n = 2
  EXPECT_EQ(EquationNames(calls),
            (std::vector<std::string>{
                "ZQ_Eqn165", "ZQ_Eqn166", "ZQ_Eqn166", "ZQ_Eqn167", "ZQ_Eqn168", "ZQ_Eqn169", "ZQ_Eqn170",
                "ZQ_Eqn171", "ZQ_Eqn171", "ZQ_Eqn172", "ZQ_Eqn173", "ZQ_Eqn174", "ZQ_Eqn175", "ZQ_Eqn175",
                "ZQ_Eqn176", "ZQ_Eqn177", "ZQ_Eqn177", "ZQ_Eqn178", "ZQ_Eqn179", "ZQ_Eqn180", "ZQ_Eqn181",
                "ZQ_Eqn182", "ZQ_Eqn182", "ZQ_Eqn183", "ZQ_Eqn184", "ZQ_Eqn185", "ZQ_Eqn186", "ZQ_Eqn186"}));
  const std::vector<std::string> head(calls.begin(), calls.begin() + 4);
  EXPECT_EQ(head, (std::vector<std::string>{"AddEquation(\"ZQ_Eqn165\", " + first + ", " + group + ")",
                                            "AddOp(20, " + first + ")", "AddTerm(M.IN_F_P, " + first + ")",
                                            "AddTerm(M.P_IN, " + first + ")"}));
  const auto end = std::find(calls.begin(), calls.end(), "AddConditional()");
  ASSERT_GE(calls.end() - end, 7);
  EXPECT_EQ(std::vector<std::string>(end, end + 7),
            (std::vector<std::string>{"AddConditional()", "AddCondExpress(" + first + ", \"ZQ_If7\", 1)",
                                      "AddOp(11, " + last + ")", "AddTerm(M.F, " + last + ")",
                                      "AddTerm(int 0, " + last + ")", "EndCondExpress(" + last + ")",
                                      "AddEquation(\"ZQ_Eqn176\", " + first + ", " + group + ")"}));
  EXPECT_EQ(calls.back(), "AddConditional()");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "AddConditional()"), 2);
}

// "ZQ_If15": the molar balance, its end, |F| > EPS with EPS a term, the
// other side's temperature on the same row, its end.
TEST(ExcharSideCalls, ZeroFlowConditional) {
  Side s(Case("EXCHARSIDE_S1_1_flow_above_eps"));
  const std::vector<std::string> calls = s.span("ZQ_Eqn212", "ZQ_Eqn219");
  ASSERT_FALSE(calls.empty());
  const auto [e, group] = IndexAndGroup(calls[0]);
  auto op = [&](int code) { return "AddOp(" + std::to_string(code) + ", " + e + ")"; };
  auto t = [&](const std::string& what) { return "AddTerm(" + what + ", " + e + ")"; };
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "AddEquation(\"ZQ_Eqn212\", " + e + ", " + group + ")", op(19), op(20), op(22),
                       t("M.Q"), op(39), t("M.F"), t("M.H_IN"), t("M.H"), "AddConditional()",
                       "AddCondExpress(" + e + ", \"ZQ_If15\", 1)", op(9), op(39), t("M.F"), t("EPS"),
                       "EndCondExpress(" + e + ")", "AddEquation(\"ZQ_Eqn213\", " + e + ", " + group + ")",
                       op(20), t("M.OTHERSIDEOUTT"), t("M.T"), "AddConditional()"}));
}

// The pressure relation and the multistream energy balance as sent.
TEST(ExcharSideCalls, PressureRelationAndMultistreamBalance) {
  Side s(Case("EXCHARSIDE_S1_2_mexchar_flow_above_eps"));
  const auto* p = s.equation("ZQ_Eqn221");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Tree(*p), "19 OUT_P_P 20 PDROP IN_F_P");
  const auto* q = s.equation("ZQ_Eqn214");
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(Tree(*q), "19 22 Q 98 39 F EPS 20 H H_IN");
  const std::vector<std::string> calls = model_sheet::section(s.log, "ZQ_Eqn221");
  ASSERT_EQ(calls.size(), 6u);
  const std::string e = IndexAndGroup(calls[0]).first;
  EXPECT_EQ(calls[5], "AddTerm(M.IN_F_P, " + e + ")");
  EXPECT_EQ(model_sheet::section(s.log, "ZQ_Eqn214")[7], "AddTerm(EPS, " + std::to_string(q->index) + ")");
}

// --- values at known points -------------------------------------------------------------------
TEST(ExcharSideValues, EnergyBalanceAndConnectionBranches) {
  struct Row {
    const char* what;
    const char* config;
    Values at;
    const char* equation;
    double expected;
  };
  const double nan = std::nan("");
  const Row rows[] = {
      {"two-stream, reversed flow", "EXCHARSIDE_S1_1_flow_above_eps",
       {{"F", -2.0}, {"Q", 10.0}, {"H_IN", 3.0}, {"H", 1.0}}, "ZQ_Eqn212", 3.0},
      {"two-stream, |F| = EPS takes the other side's temperature", "EXCHARSIDE_S1_1_flow_above_eps",
       {{"F", 1e-5}, {"OTHERSIDEOUTT", 60.0}, {"T", 95.0}}, "ZQ_Eqn213", -35.0},
      {"multistream, no flow", "EXCHARSIDE_S1_2_mexchar_flow_above_eps",
       {{"F", 0.0}, {"Q", 10.0}, {"H_IN", 3.0}, {"H", 1.0}}, "ZQ_Eqn214", 10.0 / 1e-5 + (1.0 - 3.0)},
      {"reversible, F = 0 forward", "EXCHARSIDE_S1_3_reverse_flow_forward",
       {{"F", 0.0}, {"IN_F_P", 1.5}, {"OUT_P_P", 1.25}, {"P_IN", 1.2}}, "ZQ_Eqn165", 0.3},
      {"reversible, NaN flow reverse", "EXCHARSIDE_S1_3_reverse_flow_forward",
       {{"F", nan}, {"IN_F_P", 1.5}, {"OUT_P_P", 1.25}, {"P_IN", 1.2}}, "ZQ_Eqn176", 0.05},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Side s(Case(r.config));
    for (const auto& [path, v] : r.at) s.set(path, v);
    EXPECT_NEAR(s.residual(r.equation), r.expected, 1e-9 * std::abs(r.expected));
  }
}

// --- solved on its own --------------------------------------------------------------------------
namespace {

const double kP = 1.01325;  // bar

// Benzene-toluene by hand: the liquid enthalpy at a temperature, and the
// split at 95 °C and kP from the package's K-values by Rachford-Rice.
struct Hand {
  std::vector<const ferrant::ComponentData*> data = {ferrant::FindComponent("BENZENE"),
                                                     ferrant::FindComponent("TOLUENE")};
  ferrant::PropertyPackage pkg{data};
  std::vector<double> z = {0.5, 0.5};
  double liquidH(double t) const { return pkg.LiquidEnthalpy(t, z).v; }
  struct Split {
    double vf, h, mw;
    std::vector<double> x, y;
  };
  Split split(double t, double p) const {
    std::vector<double> k;
    for (const auto& d : pkg.KValues(t, p, z)) k.push_back(d.v);
    auto g = [&](double b) {
      double s = 0.0;
      for (size_t i = 0; i < z.size(); ++i) s += z[i] * (k[i] - 1) / (1 + b * (k[i] - 1));
      return s;
    };
    Split out;
    out.vf = property_test::Root(g, 0.0, 1.0);
    for (size_t i = 0; i < z.size(); ++i) {
      out.x.push_back(z[i] / (1 + out.vf * (k[i] - 1)));
      out.y.push_back(k[i] * out.x.back());
    }
    out.h = out.vf * pkg.VapourEnthalpy(t, out.y).v + (1 - out.vf) * pkg.LiquidEnthalpy(t, out.x).v;
    out.mw = out.vf * pkg.MolarWeight(out.y).v + (1 - out.vf) * pkg.MolarWeight(out.x).v;
    return out;
  }
};

// A side alone with the values it is given fixed; the assembly finds it
// square or names what is wrong.
struct Solved : Built {
  Solved(const conformance::Config& c, const Values& fixed) : Built(c) {
    EXPECT_TRUE(result.ok) << result.error;
    for (const auto& [path, v] : fixed) {
      EXPECT_TRUE(fs.SetSpec("M." + path, ZQ_Fixed)) << fs.Error();
      set(path, v);
    }
  }
  zek::SolveResult solve() { return zek::SolveSteadyState(fs); }
};

// What a standalone side needs fixed besides its outlet temperature or
// duty: the inlet connection's stream, the specified change, the AV
// fraction.
Values Feed(const Hand& h, double flow) {
  return {{"IN_F_F", flow},      {Of("IN_F_Z", "BENZENE"), 0.5}, {Of("IN_F_Z", "TOLUENE"), 0.5},
          {"IN_F_P", kP + 0.2},  {"IN_F_T", 80.0},               {"IN_F_H", h.liquidH(80.0)},
          {"PDROPR", 0.2},       {"IN_F_AV", 1.0}};
}

}  // namespace

// Heated from 80 °C to 95 °C at 100 kmol/h: the pressure falls by PDROPR,
// the outlet splits as Rachford-Rice says, and the duty closes the balance.
TEST(ExcharSideSolve, HeatedIntoTheTwoPhaseRegion) {
  const Hand h;
  Solved s({.components = kBT},
           Join({Feed(h, 100.0), {{"T", 95.0}, {"OTHERSIDEOUTT", 110.0}}}));
  const zek::SolveResult r = s.solve();
  ASSERT_TRUE(r.ok) << r.message;
  const Hand::Split out = h.split(95.0, kP);
  ASSERT_GT(out.vf, 0.05);
  ASSERT_LT(out.vf, 0.95);
  EXPECT_NEAR(s.get("P"), kP, 1e-9);
  EXPECT_NEAR(s.get("OUT_P_P"), kP, 1e-9);
  EXPECT_NEAR(s.get("PDROP"), 0.2, 1e-9);
  EXPECT_NEAR(s.get("VF"), out.vf, 1e-7);
  EXPECT_NEAR(s.get("PFLASH2(1).Y(\"BENZENE\")"), out.y[0], 1e-7);
  EXPECT_NEAR(s.get("H"), out.h, 1e-6 * std::abs(out.h) + 1e-6);
  EXPECT_NEAR(s.get("Q"), 100.0 * (h.liquidH(80.0) - out.h), 1e-6 * std::abs(s.get("Q")));
  EXPECT_LT(s.get("Q"), 0.0);  // heat enters the stream
  EXPECT_NEAR(s.get("MW"), out.mw, 1e-7);
  EXPECT_NEAR(s.get("MW"), s.get("VF") * s.get("MWV") + s.get("LF") * s.get("MWL"), 1e-9);
  // The outlet connection carries the leaving state.
  EXPECT_NEAR(s.get("OUT_P_F"), 100.0, 1e-9);
  EXPECT_NEAR(s.get("OUT_P_T"), 95.0, 1e-9);
  EXPECT_NEAR(s.get("OUT_P_H"), s.get("H"), 1e-9);
  EXPECT_NEAR(s.get(Of("OUT_P_Z", "TOLUENE")), 0.5, 1e-12);
  EXPECT_NEAR(s.get("OUT_P_V") * s.get("RHO"), 1.0, 1e-12);
  EXPECT_NEAR(s.get("OUT_P_AV"), 1.0, 1e-12);
}

// Without flow a two-stream side takes the other side's temperature; a
// zone of a multistream exchanger keeps the inlet enthalpy at zero duty.
TEST(ExcharSideSolve, ZeroFlow) {
  const Hand h;
  Solved two({.components = kBT}, Join({Feed(h, 0.0), {{"Q", 0.0}, {"OTHERSIDEOUTT", 60.0}}}));
  zek::SolveResult r = two.solve();
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_NEAR(two.get("T"), 60.0, 1e-9);
  Solved multi({.components = kBT, .options = kMExchar}, Join({Feed(h, 0.0), {{"Q", 0.0}}}));
  r = multi.solve();
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_NEAR(multi.get("H"), h.liquidH(80.0), 1e-7 * std::abs(h.liquidH(80.0)));
  EXPECT_NEAR(multi.get("T"), 80.0, 1e-5);
}

// Reverse flow: the material enters at the outlet connection, which gives
// the side its entering state and pressure; the leaving state goes out at
// the inlet connection, PDROPR higher (the fall is counted from the inlet
// connection to the outlet one).
TEST(ExcharSideSolve, ReverseFlow) {
  const Hand h;
  Solved s({.components = kBT, .options = kReverse},
           {{"IN_F_F", -50.0},
            {"OUT_P_P", kP},
            {"OUT_P_TREV", 80.0},
            {"OUT_P_HREV", h.liquidH(80.0)},
            {Of("OUT_P_ZREV", "BENZENE"), 0.5},
            {Of("OUT_P_ZREV", "TOLUENE"), 0.5},
            // the inlet connection's forward state comes from upstream
            {"IN_F_T", 70.0},
            {"IN_F_H", h.liquidH(70.0)},
            {Of("IN_F_Z", "BENZENE"), 0.5},
            {Of("IN_F_Z", "TOLUENE"), 0.5},
            {"PDROPR", 0.2},
            {"T", 95.0},
            {"OTHERSIDEOUTT", 110.0},
            {"IN_F_AV", 1.0},
            {"IN_F_AVREV", 1.0}});
  s.set("F", -50.0);
  const zek::SolveResult r = s.solve();
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_NEAR(s.get("F"), -50.0, 1e-9);
  EXPECT_NEAR(s.get("P_IN"), kP, 1e-9);
  EXPECT_NEAR(s.get("TIN"), 80.0, 1e-9);
  EXPECT_NEAR(s.get("H_IN"), h.liquidH(80.0), 1e-9);
  EXPECT_NEAR(s.get("P"), kP + 0.2, 1e-9);
  EXPECT_NEAR(s.get("IN_F_P"), kP + 0.2, 1e-9);
  EXPECT_NEAR(s.get("IN_F_TREV"), 95.0, 1e-9);
  EXPECT_NEAR(s.get("IN_F_HREV"), s.get("H"), 1e-9);
  EXPECT_NEAR(s.get(Of("IN_F_ZREV", "BENZENE")), 0.5, 1e-12);
  EXPECT_NEAR(s.get("OUT_P_T"), 80.0, 1e-9);
  EXPECT_NEAR(s.get("OUT_P_AVREV"), 1.0, 1e-12);
  EXPECT_NEAR(s.get("Q"), 50.0 * (h.liquidH(80.0) - s.get("H")), 1e-6 * std::abs(s.get("Q")));
}

// --- bad input -------------------------------------------------------------------------------------
// The variable a two-stream side needs in the branch not taken has a zero
// column: the solver's singular report names it, also where the walk's
// starts already solve every equation (a point that solves the equations
// says nothing of an unknown none of them reads).
TEST(ExcharSideBadInput, VariableOnlyInTheBranchNotTaken) {
  const Hand h;
  struct Row {
    const char* what;
    Values fixed;
    const char* named;
  };
  const Row rows[] = {
      {"flowing, the other side's temperature free",
       Join({Feed(h, 100.0), {{"T", 95.0}, {"Q", -1000.0}}}), "M.OTHERSIDEOUTT"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Solved s({.components = kBT}, r.fixed);
    zek::Assembly a(s.fs);
    ASSERT_TRUE(a.Assemble()) << a.Error();
    EXPECT_EQ(a.Equations(), a.Size());
    // From the model's own starts and from the types' defaults alike: a
    // start that already solves the rest is no answer for the unknown no
    // equation in force reads.
    for (const bool starts : {true, false}) {
      zek::UseModelStarts(starts);
      const zek::SolveResult result = s.solve();
      zek::UseModelStarts(true);
      EXPECT_FALSE(result.ok) << (starts ? "from the model's starts" : "from the defaults");
      EXPECT_NE(result.message.find(r.named), std::string::npos) << result.message;
    }
  }
}

// A two-stream side with a flow within EPS of none, cut (0) or at 1e-9
// kmol/h, beside 100 kmol/h: its outlet stands at the other side's
// OTHERSIDEOUTT and takes up no duty, so Q given 0 solves there; a given
// T, or a duty other than 0, has no steady state and is refused before
// any Newton step, naming the values and what to give instead.  At 100
// kmol/h the duty closes the balance.
TEST(ExcharSideBadInput, NoFlowTakesTheOtherSidesTemperature) {
  const Hand h;
  for (const double flow : {0.0, 1e-9, 100.0}) {
    SCOPED_TRACE(flow);
    Solved duty({.components = kBT}, Join({Feed(h, flow), {{"Q", 0.0}, {"OTHERSIDEOUTT", 110.0}}}));
    const zek::SolveResult solved = duty.solve();
    ASSERT_TRUE(solved.ok) << solved.message;
    EXPECT_NEAR(duty.get("T"), flow > 1e-5 ? 80.0 : 110.0, 1e-6);
    if (flow < 1e-5) {
      const std::string f = flow > 0.0 ? "1e-09" : "0";
      Solved t({.components = kBT}, Join({Feed(h, flow), {{"T", 95.0}, {"OTHERSIDEOUTT", 110.0}}}));
      const zek::SolveResult refused = t.solve();
      EXPECT_FALSE(refused.ok);
      EXPECT_EQ(refused.newton.iterations, 0);
      for (const std::string& part : {"M: the outlet temperature T = 95 C is given with a flow IN_F_F = " + f +
                                          " kmol/h within EPS of none",
                                      std::string("OTHERSIDEOUTT = 110 C"), std::string("give Q (0 with no flow) in place of T")})
        EXPECT_NE(refused.message.find(part), std::string::npos) << part << "\n" << refused.message;
      Solved q({.components = kBT}, Join({Feed(h, flow), {{"Q", -0.2}, {"OTHERSIDEOUTT", 110.0}}}));
      const zek::SolveResult cut = q.solve();
      EXPECT_FALSE(cut.ok);
      EXPECT_EQ(cut.newton.iterations, 0);
      EXPECT_NE(cut.message.find("M: the duty Q = -0.2 GJ/h is given with a flow IN_F_F = " + f), std::string::npos)
          << cut.message;
    }
  }
}

// A phase option forced past its list after the build: the blocks that
// test it write nothing (no ties, no mixture properties), the others stay.
TEST(ExcharSideBadInput, PhaseOptionOutsideItsList) {
  Built b({.components = kBT});
  ASSERT_TRUE(b.result.ok) << b.result.error;
  EXPECT_FALSE(b.fs.SetValue("M.VALIDPHASES", KRValue("Solid")));
  b.model->VALIDPHASES.m_value = "Solid";
  const std::vector<std::string> names = b.names();
  EXPECT_EQ(b.prepared.equations, 32 - 11 - 2);
  for (const char* gone : {"ZQ_Eqn108", "ZQ_Eqn110", "ZQ_Eqn247", "ZQ_Eqn248"})
    EXPECT_EQ(std::count(names.begin(), names.end(), gone), 0) << gone;
}

// A zero phase density: the residual that divides by it is not finite,
// and the host names the equation; nothing crashes.
TEST(ExcharSideBadInput, ZeroVapourDensity) {
  Side s(Case("EXCHARSIDE_S1_1_flow_above_eps"));
  s.set("RHOV", 0.0);
  std::vector<double> r(static_cast<size_t>(s.prepared.equations));
  testing::internal::CaptureStderr();
  EXPECT_LT(zek::EvaluateResiduals(*s.model, s.prepared.equations, r.data()), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("M: ZQ_Eqn248"), std::string::npos) << said;
}

// The configurations beyond the road send the equations their options
// select, and not those of the road.
TEST(ExcharSideEquations, NamesBeyondTheRoad) {
  struct Row {
    const char* config;
    std::vector<std::string> present, absent;
  };
  const Row rows[] = {
      {"EXCHARSIDE_S3_1_liquid_free_water",
       {"ZQ_Eqn155", "ZQ_Eqn158", "ZQ_Eqn193", "ZQ_Eqn199", "ZQ_Eqn209", "ZQ_Eqn215[1]", "ZQ_Eqn218[1]",
        "ZQ_Eqn260"},
       {"ZQ_Eqn201", "ZQ_Eqn210", "ZQ_Eqn219", "ZQ_Eqn262"}},
      {"EXCHARSIDE_S3_1_vapour_free_water",
       {"ZQ_Eqn159", "ZQ_Eqn164", "ZQ_Eqn195", "ZQ_Eqn196", "ZQ_Eqn216", "ZQ_Eqn217[1]", "ZQ_Eqn261"},
       {"ZQ_Eqn155", "ZQ_Eqn193", "ZQ_Eqn215[1]"}},
      {"EXCHARSIDE_S3_2_vapour_liquid",
       {"ZQ_Eqn197", "ZQ_Eqn200", "ZQ_Eqn208", "ZQ_Eqn218[1]", "ZQ_Eqn259"},
       {"ZQ_Eqn155", "ZQ_Eqn193", "ZQ_Eqn195", "ZQ_Eqn201", "ZQ_Eqn219", "ZQ_Eqn260", "ZQ_Eqn262"}},
      {"EXCHARSIDE_S2_1_vapour",
       {"ZQ_Eqn1", "ZQ_Eqn2", "ZQ_Eqn5", "ZQ_Eqn226[1]", "ZQ_Eqn232"},
       {"ZQ_Eqn222[1]", "ZQ_Eqn229"}},
      {"EXCHARSIDE_S2_4_limited",
       {"ZQ_Eqn27", "ZQ_Eqn37", "ZQ_Eqn225[1]", "ZQ_Eqn234"},
       {"ZQ_Eqn224", "ZQ_Eqn226[1]"}},
      {"EXCHARSIDE_S2_3_unflashed_feed",
       {"ZQ_Eqn226[1]", "ZQ_Eqn227[1]", "ZQ_Eqn228"},
       {"ZQ_Eqn27", "ZQ_Eqn231"}},
      {"EXCHARSIDE_S2_4_reverse",
       {"ZQ_Eqn6", "ZQ_Eqn10", "ZQ_Eqn165", "ZQ_Eqn220", "ZQ_Eqn224", "ZQ_Eqn230"},
       {"ZQ_Eqn187", "ZQ_Eqn227[1]"}},
      {"EXCHARSIDE_S2_5_three_phase",
       {"ZQ_Eqn64", "ZQ_Eqn78", "ZQ_Eqn234", "ZQ_Eqn255", "ZQ_Eqn258[1]"},
       {"ZQ_Eqn49"}},
      {"EXCHARSIDE_S3_3_vapour_liquid_fixed",
       {"ZQ_Eqn118", "ZQ_Eqn128", "ZQ_Eqn203", "ZQ_Eqn204", "ZQ_Eqn205", "ZQ_Eqn211"},
       {"ZQ_Eqn108", "ZQ_Eqn206", "ZQ_Eqn212"}},
      {"EXCHARSIDE_S3_4_vapour_liquid_fixed", {"ZQ_Eqn281", "ZQ_Eqn282", "ZQ_Eqn283"}, {"ZQ_Eqn284"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.config);
    Side s(Case(r.config));
    for (const auto& n : r.present) EXPECT_GT(s.count(n), 0) << n;
    for (const auto& n : r.absent) EXPECT_EQ(s.count(n), 0) << n;
  }
  // The element's set {B, C} shares B alone with the side's {A, B}.
  EXPECT_EQ(Side(Case("EXCHARSIDE_S3_4_vapour_liquid_fixed")).count("ZQ_Eqn282"), 1);
}

// Polymer links reach only sub-models that exist: none under true
// components (the electrolyte flash stands in), the outlet alone where the
// inlet of a newer version is not flashed.
TEST(ExcharSideEquations, PolymerLinksOnlyToSubModelsThatExist) {
  struct Row {
    const char* what;
    Options options;
    Options listOptions;
    int outlet, inlet;
  };
  const Row rows[] = {
      {"calculated, flashed", {{"PRESOPT", KRValue("Calculated")}}, {}, 4, 4},
      {"calculated, newer, unflashed",
       {{"PRESOPT", KRValue("Calculated")}, {"BLOCKVERSION", KRValue("20")}, {"FEEDFLASH", KRValue("No")}},
       {},
       4,
       0},
      {"true components", {}, {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue("C1")}}, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    conformance::Config c = With("EXCHARSIDE_S3_4_vapour_liquid_fixed", r.options, {});
    c.listOptions.insert(c.listOptions.end(), r.listOptions.begin(), r.listOptions.end());
    c.values = Point(100.0, "BENZENE", "TOLUENE");  // the names alone are looked at
    c.prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
      if (!built) model_sheet::AddChemistry(fs, "Chemistry.C1");
    };
    Side s(c);
    EXPECT_EQ(s.count("ZQ_Eqn281") + s.count("ZQ_Eqn282") + s.count("ZQ_Eqn283"), r.outlet);
    EXPECT_EQ(s.count("ZQ_Eqn284") + s.count("ZQ_Eqn285") + s.count("ZQ_Eqn286"), r.inlet);
  }
}

// A side without components: the connections keep their six scalar ties
// and the material balance its total alone.  (The flash cannot evaluate
// an empty composition, so this is a count of what is sent.)
TEST(ExcharSideEquations, EmptyComponentList) {
  Built b({.type = "EXCHARSIDE", .components = ""});
  ASSERT_TRUE(b.result.ok) << b.result.error;
  const std::vector<std::string> names = b.names();
  auto count = [&](const char* n) { return std::count(names.begin(), names.end(), n); };
  int connections = 0;
  for (int k = 187; k <= 202; ++k) connections += count(("ZQ_Eqn" + std::to_string(k)).c_str());
  EXPECT_EQ(connections, 6);
  EXPECT_EQ(count("ZQ_Eqn188") + count("ZQ_Eqn201") + count("ZQ_Eqn207") + count("ZQ_Eqn110"), 0);
  EXPECT_EQ(count("ZQ_Eqn206"), 1);
}

// --- the calculated pressure drop ----------------------------------------------------------------
// Equations and AddNonZero calls of the calculated configurations, and
// the equations block 163 sends in each.
TEST(ExcharSidePressureDrop, CountsAndBlockPerConfiguration) {
  struct Row {
    const char* config;
    int equations, nonZeros;
    std::vector<std::string> block163;
  };
  const Row rows[] = {
      {"EXCHARSIDE_S2_1_vapour", 35, 80, {"ZQ_Eqn226[1]", "ZQ_Eqn232"}},
      {"EXCHARSIDE_S2_1_liquid", 35, 78, {"ZQ_Eqn226[1]", "ZQ_Eqn233"}},
      {"EXCHARSIDE_S2_1_two_phase", 47, 117, {"ZQ_Eqn226[1]", "ZQ_Eqn234"}},
      {"EXCHARSIDE_S2_2_vapour", 35, 79, {"ZQ_Eqn226[1]", "ZQ_Eqn229"}},
      {"EXCHARSIDE_S2_2_liquid", 35, 79, {"ZQ_Eqn226[1]", "ZQ_Eqn230"}},
      {"EXCHARSIDE_S2_2_two_phase", 47, 116, {"ZQ_Eqn226[1]", "ZQ_Eqn231"}},
      {"EXCHARSIDE_S2_3_unflashed_feed", 34, 80, {"ZQ_Eqn226[1]", "ZQ_Eqn227[1]", "ZQ_Eqn228"}},
      {"EXCHARSIDE_S2_4_limited", 47, 117, {"ZQ_Eqn225[1]", "ZQ_Eqn234"}},
      {"EXCHARSIDE_S2_4_reverse", 40, 119, {"ZQ_Eqn224", "ZQ_Eqn230"}},
      {"EXCHARSIDE_S2_5_liquid_free_water", 53, 126, {"ZQ_Eqn226[1]", "ZQ_Eqn233"}},
      {"EXCHARSIDE_S2_5_vapour_free_water", 63, 161, {"ZQ_Eqn226[1]", "ZQ_Eqn234"}},
      {"EXCHARSIDE_S2_5_three_phase", 63, 161, {"ZQ_Eqn226[1]", "ZQ_Eqn234"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.config);
    Side s(Case(r.config));
    EXPECT_EQ(s.prepared.equations, r.equations);
    EXPECT_EQ(s.addNonZeros(), r.nonZeros);
    std::vector<std::string> block;
    for (const auto& e : s.model->EquationRecord().equations)
      if (e.group == s.model->m_firstGroup + 163) block.push_back(e.name);
    EXPECT_EQ(block, r.block163);
  }
}

// The correlations as sent: EPS a term at every occurrence, 0.5 and 1.0
// real literals, P_IN over P in the older vapour density.
TEST(ExcharSidePressureDrop, CorrelationTrees) {
  struct Row {
    const char* config;
    const char* equation;
    const char* tree;
  };
  const Row rows[] = {
      {"EXCHARSIDE_S2_3_unflashed_feed", "ZQ_Eqn228",
       "20 PDROPC 21 21 C0 MW_IN 21 21 IN_F_F 19 39 IN_F_F EPS IN_F_V"},
      {"EXCHARSIDE_S2_2_vapour", "ZQ_Eqn229",
       "20 PDROPC 22 21 21 C0 MWV_IN 21 F 19 39 F EPS 19 RHOV_IN EPS"},
      {"EXCHARSIDE_S2_2_liquid", "ZQ_Eqn230",
       "20 PDROPC 22 21 21 C0 MWL_IN 21 IN_F_F 19 39 IN_F_F EPS 19 RHOL_IN EPS"},
      {"EXCHARSIDE_S2_2_two_phase", "ZQ_Eqn231",
       "20 PDROPC 21 21 C0 IN_F_F 21 21 19 39 IN_F_F EPS 19 21 MWL_IN LF_IN 21 MWV_IN VF_IN "
       "19 22 LF_IN 19 RHOL_IN EPS 22 VF_IN 19 RHOV_IN EPS"},
      {"EXCHARSIDE_S2_1_vapour", "ZQ_Eqn232",
       "20 22 PDROPC 19 39 F EPS 22 21 21 C0 MWV_IN F 21 r0.5 21 RHOV_IN 19 r1 22 P_IN P"},
      {"EXCHARSIDE_S2_1_liquid", "ZQ_Eqn233",
       "20 22 21 PDROPC RHOL_IN 19 39 F EPS 21 21 C0 MWL_IN F"},
      {"EXCHARSIDE_S2_1_two_phase", "ZQ_Eqn234",
       "20 22 PDROPC 19 39 F EPS 21 C0 19 22 21 21 MWL_IN LF_IN 21 F LF_IN RHOL_IN "
       "22 21 21 MWV_IN VF_IN 21 F VF_IN 21 r0.5 21 RHOV_IN 19 r1 22 P_IN P"},
      {"EXCHARSIDE_S2_4_reverse", "ZQ_Eqn224",
       "20 PDROP PDROPC"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.equation);
    Side s(Case(r.config));
    const auto* e = s.equation(r.equation);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Tree(*e), r.tree);
  }
}

// One Jacobian entry per occurrence: K1's F and EPS twice each, K3's EPS
// three times; K0 at IN_F_F = 0 writes 0.0 through the absolute value and
// -C0·MW_IN·EPS·IN_F_V for the plain IN_F_F.
TEST(ExcharSidePressureDrop, EntriesPerOccurrence) {
  const double c0 = 2e-4, eps = 1e-5;
  {
    SCOPED_TRACE("ZQ_Eqn229, F < 0");
    Side s(Case("EXCHARSIDE_S2_2_vapour"));
    const double f = -100.0, mw = 77.0, rho = 0.05, a = c0 * mw, d = rho + eps, q = f * (std::abs(f) + eps);
    s.set("F", f);
    const std::vector<double> e = s.entries("ZQ_Eqn229");
    const std::vector<double> want = {1.0,           -mw * q / d,  -c0 * q / d,    -a * (std::abs(f) + eps) / d,
                                      a * f / d,     -a * f / d,   a * q / (d * d), a * q / (d * d)};
    ASSERT_EQ(e.size(), want.size());
    for (size_t k = 0; k < e.size(); ++k) EXPECT_NEAR(e[k], want[k], 1e-9 * std::abs(want[k])) << k;
  }
  {
    SCOPED_TRACE("ZQ_Eqn231");
    Side s(Case("EXCHARSIDE_S2_2_two_phase"));
    const double f = 101.0, lf = 0.65, vf = 0.35, mwl = 86.0, mwv = 77.0, rl = 9.5, rv = 0.05;
    const double g = c0 * f, mw = mwl * lf + mwv * vf, v = lf / (rl + eps) + vf / (rv + eps);
    const std::vector<double> e = s.entries("ZQ_Eqn231");
    ASSERT_EQ(e.size(), 15u);
    // EPS: beside |IN_F_F|, beside RHOL_IN, beside RHOV_IN.
    EXPECT_NEAR(e[4], -g * mw * v, 1e-9 * g * mw * v);
    const double l = g * (f + eps) * mw;
    EXPECT_NEAR(e[11], l * lf / ((rl + eps) * (rl + eps)), 1e-9 * l);
    EXPECT_NEAR(e[14], l * vf / ((rv + eps) * (rv + eps)), 1e-9 * l);
  }
  {
    SCOPED_TRACE("ZQ_Eqn228 at IN_F_F = 0");
    Side s(Case("EXCHARSIDE_S2_3_unflashed_feed"));
    const double mw = 81.0, v = 0.3;
    s.set("IN_F_F", 0.0);
    const std::vector<double> e = s.entries("ZQ_Eqn228");
    ASSERT_EQ(e.size(), 7u);
    EXPECT_DOUBLE_EQ(e[3], -c0 * mw * eps * v);
    EXPECT_EQ(e[4], 0.0);
    EXPECT_EQ(e[5], 0.0);  // EPS times a zero flow
    EXPECT_EQ(s.residual("ZQ_Eqn228"), 0.18);  // PDROPC alone
  }
}

// --- the calculated pressure drop, solved on its own ----------------------------------------------
namespace {
// A feed at the inlet connection in its own state: flow, composition,
// pressure, temperature, enthalpy, AV fraction.
Values Inlet(double flow, const std::vector<std::pair<const char*, double>>& z, double p, double t, double h) {
  Values v = {{"IN_F_F", flow}, {"IN_F_P", p}, {"IN_F_T", t}, {"IN_F_H", h}, {"IN_F_AV", 1.0}};
  for (const auto& [c, x] : z) v.push_back({Of("IN_F_Z", c), x});
  return v;
}
}  // namespace

// Nitrogen from 10 bar to 9 bar at 25 °C, 100 kmol/h, by the older vapour
// correlation: C0 = ΔP·0.5·ρ_in·(1 + P_in/P)/(MWV_IN·F·(|F| + EPS)), the
// inlet density the package's at 10 bar.
TEST(ExcharSidePressureDropSolve, OlderVapourCoefficient) {
  const ferrant::PropertyPackage pkg{{ferrant::FindComponent("NITROGEN")}};
  const std::vector<double> z = {1.0};
  const double h = pkg.VapourEnthalpy(25.0, z).v;
  Solved s({.components = "NITROGEN\"", .options = Calculated("Vapor-Only", "13.2")},
           Join({Inlet(100.0, {{"NITROGEN", 1.0}}, 10.0, 25.0, h),
                 {{"OUT_P_P", 9.0}, {"T", 25.0}, {"OTHERSIDEOUTT", 60.0}}}));
  ASSERT_TRUE(s.fs.SetSpec("M.C0", ZQ_Free)) << s.fs.Error();
  const zek::SolveResult r = s.solve();
  ASSERT_TRUE(r.ok) << r.message;
  const double rho = pkg.VapourMolarDensity(25.0, 10.0, z).v, mw = pkg.MolarWeight(z).v;
  EXPECT_NEAR(s.get("RHOV_IN"), rho, 1e-9 * rho);
  EXPECT_NEAR(s.get("PVAP_IN(1).T"), 25.0, 1e-7);
  EXPECT_NEAR(s.get("PDROP"), 1.0, 1e-9);
  const double c0 = 1.0 * 0.5 * rho * (1.0 + 10.0 / 9.0) / (mw * 100.0 * (100.0 + 1e-5));
  EXPECT_NEAR(s.get("C0"), c0, 1e-9 * c0);
}

// A benzene-toluene liquid driven by 0.2 bar through the newer liquid
// correlation (version 20, the feed flashed, the drop limited to
// DPMIN..DPMAX): IN_F_F·(|IN_F_F| + EPS) = ΔP·(RHOL_IN + EPS)/(C0·MWL_IN).
TEST(ExcharSidePressureDropSolve, NewerLiquidFlow) {
  const Hand h;
  const double c0 = 2e-4, dp = 0.2, eps = 1e-5;
  Solved s({.components = kBT,
            .options = Calculated("Liquid-Only", "20",
                                  {{"FEEDFLASH", KRValue("Yes")}, {"PDRIVEN", KRValue(true)}})},
           Join({Inlet(10.0, {{"BENZENE", 0.5}, {"TOLUENE", 0.5}}, kP + dp, 80.0, h.liquidH(80.0)),
                 {{"OUT_P_P", kP}, {"T", 80.0}, {"OTHERSIDEOUTT", 110.0}, {"C0", c0}}}));
  ASSERT_TRUE(s.fs.SetSpec("M.IN_F_F", ZQ_Free)) << s.fs.Error();
  s.set("F", 10.0);
  const zek::SolveResult r = s.solve();
  ASSERT_TRUE(r.ok) << r.message;
  const double rho = h.pkg.LiquidMolarDensity(80.0, h.z).v, mw = h.pkg.MolarWeight(h.z).v;
  EXPECT_NEAR(s.get("RHOL_IN"), rho, 1e-9 * rho);
  EXPECT_NEAR(s.get("PDROPC"), dp, 1e-9);
  const double q = dp * (rho + eps) / (c0 * mw), flow = (-eps + std::sqrt(eps * eps + 4.0 * q)) / 2.0;
  EXPECT_NEAR(s.get("IN_F_F"), flow, 1e-9 * flow);
  EXPECT_NEAR(s.get("F"), flow, 1e-9 * flow);
}

// An unflashed feed (version 20): MW_IN = Σ z·MW from the component
// table, ΔP = C0·MW_IN·IN_F_F·(|IN_F_F| + EPS)·IN_F_V with IN_F_V given.
TEST(ExcharSidePressureDropSolve, UnflashedFeed) {
  const Hand h;
  const double c0 = 2e-6, v = 0.1, f = 100.0, eps = 1e-5;
  Solved s({.components = kBT, .options = Calculated("Vapor-Liquid", "20", {{"FEEDFLASH", KRValue("No")}})},
           Join({Inlet(f, {{"BENZENE", 0.5}, {"TOLUENE", 0.5}}, kP + 0.2, 80.0, h.liquidH(80.0)),
                 {{"T", 95.0}, {"OTHERSIDEOUTT", 110.0}, {"C0", c0}, {"IN_F_V", v}}}));
  const zek::SolveResult r = s.solve();
  ASSERT_TRUE(r.ok) << r.message;
  const double mw = 0.5 * ferrant::FindComponent("BENZENE")->mw + 0.5 * ferrant::FindComponent("TOLUENE")->mw;
  EXPECT_NEAR(s.get("MW_IN"), mw, 1e-9 * mw);
  const double dp = c0 * mw * f * (f + eps) * v;
  EXPECT_NEAR(s.get("PDROP"), dp, 1e-9);
  EXPECT_NEAR(s.get("OUT_P_P"), kP + 0.2 - dp, 1e-9);
}

// Water and benzene, two liquids at the inlet of a flashed feed: the
// whole liquid's density from the two by volume, BETA_IN = LF1_IN, and
// each liquid's density the package's at the inlet temperature.
TEST(ExcharSidePressureDropSolve, TwoInletLiquids) {
  const std::vector<const ferrant::ComponentData*> data = {ferrant::FindComponent("WATER"),
                                                           ferrant::FindComponent("BENZENE")};
  const ferrant::PropertyPackage pkg{data};
  Solved s({.components = kWB, .options = Calculated("Liquid-FreeWater", "13.2", kFlashedFeed)},
           {{"IN_F_F", 100.0},
            {Of("IN_F_Z", "WATER"), 0.5},
            {Of("IN_F_Z", "BENZENE"), 0.5},
            {"IN_F_P", 1.2},
            {"IN_F_T", 25.0},
            {"IN_F_AV", 1.0},
            {"OUT_P_P", 1.0},
            {"T", 25.0},
            {"OTHERSIDEOUTT", 60.0},
            {"Q", 0.0}});  // the inlet enthalpy the outlet's at 25 °C
  ASSERT_TRUE(s.fs.SetSpec("M.C0", ZQ_Free)) << s.fs.Error();
  // Start from the split of the sub-models' own point.
  const Values start = {{"LF1_IN", 0.6},   {"LF2_IN", 0.4}, {"BETA_IN", 0.6}, {"LF1", 0.6},
                        {"LF2", 0.4},      {"BETA", 0.6},   {Of("X1_IN", "WATER"), 0.01},
                        {Of("X1_IN", "BENZENE"), 0.99},     {Of("X2_IN", "WATER"), 0.98},
                        {Of("X2_IN", "BENZENE"), 0.02}};
  for (const auto& [path, value] : Join({Under("PLIQW(1).", Lwe()), Under("PLIQW_IN(1).", Lwe()), start}))
    s.set(path, value);
  const zek::SolveResult r = s.solve();
  ASSERT_TRUE(r.ok) << r.message;
  const double t = s.get("PLIQW_IN(1).T");
  EXPECT_NEAR(t, 25.0, 1e-6);
  const std::vector<double> x1 = {s.get(Of("X1_IN", "WATER")), s.get(Of("X1_IN", "BENZENE"))};
  const std::vector<double> x2 = {s.get(Of("X2_IN", "WATER")), s.get(Of("X2_IN", "BENZENE"))};
  const double rho1 = pkg.LiquidMolarDensity(t, x1).v, rho2 = pkg.LiquidMolarDensity(t, x2).v;
  const double beta = s.get("LF1_IN");
  EXPECT_GT(beta, 0.0);
  EXPECT_LT(beta, 1.0);
  EXPECT_NEAR(s.get("BETA_IN"), beta, 1e-12);
  EXPECT_NEAR(s.get("RHOL1_IN"), rho1, 1e-9 * rho1);
  EXPECT_NEAR(s.get("RHOL2_IN"), rho2, 1e-9 * rho2);
  const double rho = 1.0 / (beta / rho1 + (1.0 - beta) / rho2);
  EXPECT_NEAR(s.get("RHOL_IN"), rho, 1e-9 * rho);
}

// --- the calculated pressure drop, bad input -------------------------------------------------------
// Two families are built as written and left non-square; the assembly
// names what is left over.  A free-water liquid of version 13 without a
// flashed feed: the inlet flash exists, but the whole inlet liquid that
// K5 reads is defined by nothing.  Two liquids of version 20 without a
// flashed feed: no inlet flash, yet the inlet's whole-liquid equations
// stand over ten inlet-liquid variables.
TEST(ExcharSidePressureDropBadInput, NonSquareFamilies) {
  struct Row {
    const char* what;
    conformance::Config config;
    int equations, nonZeros;
    std::vector<std::string> left;  // all of them named, or
    std::vector<std::string> among;  // six of these
  };
  const Row rows[] = {
      {"Liquid-FreeWater, 13.2, not flashed",
       {.components = kWB, .options = Calculated("Liquid-FreeWater", "13.2", {{"FEEDFLASH", KRValue("No")}})},
       50, 114, {"M.MWL_IN", "M.RHOL_IN"}, {}},
      {"Vapor-Liquid-Liquid, 20, not flashed",
       {.components = kWB, .options = Calculated("Vapor-Liquid-Liquid", "20", {{"FEEDFLASH", KRValue("No")}})},
       45, 114, {}, {"M.RHOL_IN", "M.BETA_IN", "M.RHOL1_IN", "M.RHOL2_IN", "M.MWL_IN", "M.MWL1_IN",
                  "M.MWL2_IN", "M.LF_IN", "M.LF1_IN", "M.LF2_IN"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Side counted(r.config);
    EXPECT_EQ(counted.prepared.equations, r.equations);
    EXPECT_EQ(counted.addNonZeros(), r.nonZeros);

    // The feed's enthalpy its liquids' at 25 C.
    const ferrant::PropertyPackage pkg({ferrant::FindComponent("WATER"), ferrant::FindComponent("BENZENE")});
    const double hIn = pkg.LiquidEnthalpy(25.0, std::vector<double>{0.5, 0.5}).v;
    Solved s(r.config, {{"IN_F_F", 100.0}, {"IN_F_P", 1.2}, {"IN_F_T", 25.0}, {"IN_F_H", hIn},
                        {"IN_F_AV", 1.0}, {Of("IN_F_Z", "WATER"), 0.5}, {Of("IN_F_Z", "BENZENE"), 0.5},
                        {"IN_F_V", 0.02}, {"T", 25.0}, {"OTHERSIDEOUTT", 60.0}});
    zek::Assembly a(s.fs);
    EXPECT_FALSE(a.Assemble());
    const std::string said = a.Error();
    const size_t at = said.find("variables without an equation:");
    ASSERT_NE(at, std::string::npos) << said;
    // The list ends where the next part of the message (the blocks) begins.
    const std::string list = said.substr(at, said.find("; ", at) - at);
    std::vector<std::string> named;
    for (size_t p = list.find("\n  "); p != std::string::npos; p = list.find("\n  ", p + 1)) {
      const size_t e = list.find('\n', p + 3);
      named.push_back(list.substr(p + 3, e == std::string::npos ? e : e - p - 3));
    }
    std::sort(named.begin(), named.end());
    if (!r.left.empty()) {
      EXPECT_EQ(named, r.left) << said;
    } else {
      EXPECT_EQ(named.size(), 6u) << said;
      for (const auto& n : named)
        EXPECT_NE(std::find(r.among.begin(), r.among.end(), n), r.among.end()) << n;
    }
  }
}

// The older forms divide by the inlet densities unguarded: at zero the
// residual is not finite and the host names the equation.
TEST(ExcharSidePressureDropBadInput, ZeroInletDensity) {
  struct Row {
    const char* config;
    const char* zero;
    const char* named;
  };
  const Row rows[] = {
      {"EXCHARSIDE_S2_1_vapour", "RHOV_IN", "M: ZQ_Eqn232"},
      {"EXCHARSIDE_S2_1_two_phase", "RHOL_IN", "M: ZQ_Eqn234"},
      {"EXCHARSIDE_S2_1_two_phase", "RHOV_IN", "M: ZQ_Eqn234"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.config) + " " + r.zero);
    Side s(Case(r.config));
    s.set(r.zero, 0.0);
    std::vector<double> res(static_cast<size_t>(s.prepared.equations));
    testing::internal::CaptureStderr();
    EXPECT_LT(zek::EvaluateResiduals(*s.model, s.prepared.equations, res.data()), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(r.named), std::string::npos) << said;
  }
}

// --- decant, true components and polymer links: values the equations fix ------------------------
// "ZQ_Eqn195" writes seven entries, VF and LF1 twice each; "ZQ_Eqn211"
// at F = 0 writes 1, -IN_F_F, -H_IN, 0.0 and +H.
TEST(ExcharSideStreams, EntriesAtKnownPoints) {
  {
    SCOPED_TRACE("ZQ_Eqn195");
    Side s(Case("EXCHARSIDE_S3_1_vapour_free_water"));
    const double z = 0.3, vf = 0.2, lf1 = 0.5, y = 0.7, x1 = 0.1;
    for (const auto& [path, v] : Values{{Of("OUT_P_Z", "WATER"), z}, {"VF", vf}, {"LF1", lf1},
                                        {Of("Y", "WATER"), y}, {Of("X1", "WATER"), x1}})
      s.set(path, v);
    const auto* e = s.equation("ZQ_Eqn195");  // the first component's: WATER
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Tree(*e), "20 21 OUT_P_Z(\"WATER\") 19 VF LF1 19 21 VF Y(\"WATER\") 21 LF1 X1(\"WATER\")");
    EXPECT_DOUBLE_EQ(s.residual("ZQ_Eqn195"), z * (vf + lf1) - (vf * y + lf1 * x1));
    EXPECT_EQ(s.entries("ZQ_Eqn195"), (std::vector<double>{vf + lf1, z, z, -y, -vf, -x1, -lf1}));
  }
  {
    SCOPED_TRACE("ZQ_Eqn211 at F = 0");
    Side s(Case("EXCHARSIDE_S3_3_vapour_liquid_fixed"));
    const double fin = 40.0, hin = 30.0, h = 25.0;
    for (const auto& [path, v] : Values{{"F", 0.0}, {"IN_F_F", fin}, {"H_IN", hin}, {"H", h}, {"Q", 7.0}})
      s.set(path, v);
    const auto* e = s.equation("ZQ_Eqn211");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Tree(*e), "19 20 Q 21 H_IN IN_F_F 21 H 39 F");
    EXPECT_EQ(s.residual("ZQ_Eqn211"), 7.0 - hin * fin);
    EXPECT_EQ(s.entries("ZQ_Eqn211"), (std::vector<double>{1.0, -fin, -hin, 0.0, h}));
  }
}

// The true-component balance: "ZQ_Eqn203" sums GEN one term a component
// (IN_F_F: 1, F_T: -1 over an empty list); three components give five
// equations in block 157 with 5, 5, 5, 5 and 2 non-zeros.
TEST(ExcharSideStreams, TrueComponentBalance) {
  auto trueComponents = [](const char* components) {
    conformance::Config c = TrueComponents("Vapor-Liquid", "Fixed");
    c.components = components;
    c.values = {};
    return c;
  };
  {
    SCOPED_TRACE("three components");
    Side s(trueComponents("BENZENE\"TOLUENE\"WATER\""));
    std::vector<int> nonZeros;
    for (const auto& e : s.model->EquationRecord().equations)
      if (e.group == s.model->m_firstGroup + 157) nonZeros.push_back(e.nonZeroCount);
    EXPECT_EQ(nonZeros, (std::vector<int>{5, 5, 5, 5, 2}));
    const auto* e = s.equation("ZQ_Eqn203");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Tree(*e), "20 IN_F_F 21 F_T 20 r1 44 GEN(\"BENZENE\") GEN(\"TOLUENE\") GEN(\"WATER\") 0");
  }
  {
    SCOPED_TRACE("no components");
    Side s(trueComponents(""));
    EXPECT_EQ(s.entries("ZQ_Eqn203"), (std::vector<double>{1.0, -1.0}));
  }
}

// --- decant, true components and polymer links, solved on their own ------------------------------
// Water and toluene cooled to 70 °C with the free water decanted: the
// decant takes liquid 2's share, the components close over both outlets,
// the decant's volume is liquid 2's, and the outlet keeps the AV fraction
// while the fraction it carries is above FRAC_MIN.  Each liquid against
// its hand value: the toluene liquid holds the water's solubility x
// (γ_w(x) x = 1 by the package's liquid model, by bisection), the free
// water is pure, LF2 = (z_w - x) / (1 - x) by the lever rule (no vapour at
// 70 °C and 1.2 bar, below the heteroazeotrope); the decant carries pure
// water's enthalpy and volume, the outlet liquid 1's composition.
TEST(ExcharSideStreamsSolve, DecantedFreeWater) {
  const char* const kWT = "WATER\"TOLUENE\"";
  // The feed at 120 C, its enthalpy the ideal package's there (the given
  // outlet T leaves it to the duty alone).
  const ferrant::PropertyPackage ideal({ferrant::FindComponent("WATER"), ferrant::FindComponent("TOLUENE")});
  const double hIn = ideal.EquilibriumEnthalpy(120.0, kP + 0.2, std::vector<double>{0.4, 0.6});
  Solved s({.components = kWT,
            .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}, {"DECANT", KRValue(true)}}},
           {{"IN_F_F", 100.0},
            {Of("IN_F_Z", "WATER"), 0.4},
            {Of("IN_F_Z", "TOLUENE"), 0.6},
            {"IN_F_P", kP + 0.2},
            {"IN_F_T", 120.0},
            {"IN_F_H", hIn},
            {"PDROPR", 0.2},
            {"IN_F_AV", 0.8},
            {"T", 70.0},
            {"OTHERSIDEOUTT", 20.0}});
  const Values start = {{"LF1", 0.6}, {"LF2", 0.4}, {"VF", 0.0}, {"VL1F", 0.6},
                        {"PFLASH2W(1).LF1", 0.6}, {"PFLASH2W(1).LF2", 0.4}, {"PFLASH2W(1).LFW", 0.4},
                        {"PFLASH2W(1).VF", 0.0}, {"PFLASH2W(1).VFW", -0.2}};
  for (const auto& [path, v] : start) s.set(path, v);
  const zek::SolveResult r = s.solve();
  ASSERT_TRUE(r.ok) << r.message;
  const double f = s.get("F"), out = s.get("OUT_P_F"), wd = s.get("OUT_WD_F");
  EXPECT_NEAR(f, 100.0, 1e-9);
  EXPECT_NEAR(f, out + wd, 1e-9);
  EXPECT_NEAR(wd, f * s.get("LF2"), 1e-9);
  EXPECT_GT(s.get("LF2"), 0.1);
  for (const char* c : {"WATER", "TOLUENE"})
    EXPECT_NEAR(f * s.get(Of("Z", c)), out * s.get(Of("OUT_P_Z", c)) + wd * s.get(Of("OUT_WD_Z", c)), 1e-10)
        << c;
  EXPECT_NEAR(s.get("OUT_WD_V"), 1.0 / s.get("RHOL2"), 1e-12);
  EXPECT_NEAR(s.get("OUT_WD_T"), 70.0, 1e-12);
  EXPECT_NEAR(s.get("OUT_WD_H"), s.get("HL2"), 1e-12);
  ASSERT_GE(s.get("VL1F"), 1e-4);
  EXPECT_NEAR(s.get("OUT_P_AV"), 0.8, 1e-12);

  // Each liquid by hand.
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("WATER"), ferrant::FindComponent("TOLUENE")},
                                     ferrant::LiquidModel::kNrtl);
  auto activity = [&](double xw) {
    const std::vector<double> x = {xw, 1.0 - xw};
    return pkg.ActivityCoefficients(70.0, x)[0].v * xw;
  };
  double lo = 1e-8, hi = 0.05;
  for (int i = 0; i < 200; ++i) (activity(0.5 * (lo + hi)) < 1.0 ? lo : hi) = 0.5 * (lo + hi);
  const double x = 0.5 * (lo + hi);
  ASSERT_GT(x, 1e-4);  // some water dissolves: the two liquids differ in both components
  ASSERT_LT(x, 0.05);
  const double lf2 = (0.4 - x) / (1.0 - x);
  const std::vector<double> water = {1.0, 0.0}, organic = {x, 1.0 - x};
  EXPECT_NEAR(s.get("VF"), 0.0, 1e-10);
  EXPECT_NEAR(s.get("LF2"), lf2, 1e-8);
  EXPECT_NEAR(s.get("LF1"), 1.0 - lf2, 1e-8);
  EXPECT_NEAR(wd, 100.0 * lf2, 1e-6);
  EXPECT_NEAR(out, 100.0 * (1.0 - lf2), 1e-6);
  // The decant: pure water.
  EXPECT_NEAR(s.get(Of("OUT_WD_Z", "WATER")), 1.0, 1e-10);
  EXPECT_NEAR(s.get(Of("OUT_WD_Z", "TOLUENE")), 0.0, 1e-10);
  const double hWater = pkg.LiquidEnthalpy(70.0, water).v;
  EXPECT_NEAR(s.get("OUT_WD_H"), hWater, 1e-9 * std::abs(hWater));
  const double vWater = 1.0 / pkg.LiquidMolarDensity(70.0, water).v;
  EXPECT_NEAR(s.get("OUT_WD_V"), vWater, 1e-9 * vWater);
  // The outlet: the toluene liquid.
  EXPECT_NEAR(s.get(Of("OUT_P_Z", "WATER")), x, 1e-8);
  EXPECT_NEAR(s.get(Of("OUT_P_Z", "TOLUENE")), 1.0 - x, 1e-8);
  const double hOrganic = pkg.LiquidEnthalpy(70.0, organic).v;
  EXPECT_NEAR(s.get("HL1"), hOrganic, 1e-6 * std::abs(hOrganic));
}

// The two-phase fixture solved with true components through a chemistry
// of one solution and no reactions: the same outlet, F_T = F, GEN = 0.
TEST(ExcharSideStreamsSolve, TrueComponentsLeaveTheOutletAsItWas) {
  const Hand h;
  const Values fixed = Join({Feed(h, 100.0), {{"T", 95.0}, {"OTHERSIDEOUTT", 110.0}}});
  Solved plain({.components = kBT}, fixed);
  ASSERT_TRUE(plain.solve().ok);
  Solved s({.components = kBT,
            .listOptions = {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue("C1")}},
            .prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
              if (!built) model_sheet::AddChemistry(fs, "Chemistry.C1");
            }},
           fixed);
  const zek::SolveResult r = s.solve();
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_NEAR(s.get("F_T"), s.get("F"), 1e-10);
  for (const char* c : {"BENZENE", "TOLUENE"}) {
    EXPECT_NEAR(s.get(Of("GEN", c)), 0.0, 1e-10) << c;
    EXPECT_NEAR(s.get(Of("OUT_P_Z", c)), plain.get(Of("OUT_P_Z", c)), 1e-10) << c;
  }
  for (const char* v : {"OUT_P_F", "OUT_P_P", "OUT_P_T", "VF", "MW"}) EXPECT_NEAR(s.get(v), plain.get(v), 1e-10) << v;
  EXPECT_NEAR(s.get("OUT_P_H"), plain.get("OUT_P_H"), 1e-10 * std::abs(plain.get("OUT_P_H")));
  EXPECT_NEAR(s.get("Q"), plain.get("Q"), 1e-10 * std::abs(plain.get("Q")));
}

// The polymer attributes pass to the outlet flash: its ZMOM, SFLOW of the
// common segment B and SMOM equal the side's, 2 + s equations.
TEST(ExcharSideStreamsSolve, PolymerTies) {
  const Hand h;
  conformance::Config c = Case("EXCHARSIDE_S3_4_vapour_liquid_fixed");
  c.values = {};
  Solved s(c, Join({Feed(h, 100.0),
                    {{"T", 95.0}, {"OTHERSIDEOUTT", 110.0}, {"ZMOMC", 2.5}, {"SMOMC", 0.7},
                     {"SFLOWC(\"A\")", 0.3}, {"SFLOWC(\"B\")", 0.9}}}));
  const zek::SolveResult r = s.solve();
  ASSERT_TRUE(r.ok) << r.message;
  const std::vector<std::string> names = s.names();
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const std::string& n) { return n == "ZQ_Eqn281" || n == "ZQ_Eqn282" || n == "ZQ_Eqn283"; }),
            3);
  EXPECT_NEAR(s.get("PFLASH2(1).ZMOM"), 2.5, 1e-12);
  EXPECT_NEAR(s.get("PFLASH2(1).SFLOW(\"B\")"), 0.9, 1e-12);
  EXPECT_NEAR(s.get("PFLASH2(1).SMOM"), 0.7, 1e-12);
}

// DECANT with a phase set without free water is built as written: the
// decant's phases are tied by nothing, and the assembly names them.
TEST(ExcharSideStreamsBadInput, DecantWithoutFreeWater) {
  Side counted(Case("EXCHARSIDE_S3_2_vapour_liquid"));
  // The defaults' 32: the outlet's composition and enthalpy ties (3) give
  // way to the decant outlet's (5), the outlet flow (1) to the split (2).
  EXPECT_EQ(counted.prepared.equations, 32 - 3 + 5 - 1 + 2);
  const Hand h;
  Solved s({.components = kBT, .options = {{"DECANT", KRValue(true)}}},
           Join({Feed(h, 100.0), {{"T", 95.0}, {"OTHERSIDEOUTT", 110.0}}}));
  zek::Assembly a(s.fs);
  EXPECT_FALSE(a.Assemble());
  const std::string said = a.Error();
  EXPECT_NE(said.find("variables without an equation:"), std::string::npos) << said;
  for (const char* n : {"M.LF2", "M.RHOL2", "M.HL2"}) EXPECT_NE(said.find(n), std::string::npos) << n << "\n" << said;
}
// An outlet pressure of 0 in the older vapour form: P_IN/P is infinite, the
// vapour term vanishes and the residual stays finite (PDROPC/(|F| + EPS)),
// but the entries of RHOV_IN, P_IN and P are not finite, which the solver
// reports by name.
TEST(ExcharSidePressureDropBadInput, ZeroOutletPressure) {
  Side s(Case("EXCHARSIDE_S2_1_vapour"));
  s.set("P", 0.0);
  EXPECT_DOUBLE_EQ(s.residual("ZQ_Eqn232"), 0.18 / (100.0 + 1e-5));
  const std::vector<double> e = s.entries("ZQ_Eqn232");
  ASSERT_EQ(e.size(), 9u);
  for (size_t k = 0; k < 6; ++k) EXPECT_TRUE(std::isfinite(e[k])) << k;
  for (size_t k = 6; k < 9; ++k) EXPECT_FALSE(std::isfinite(e[k])) << k;
}

// Equations and AddNonZero calls of the decant, true-component and
// polymer configurations (the free-water liquid with decant: the
// defaults' 35 and 79 with six phase ties, five decant connections, the
// split flow, two ramps and two volumes).
TEST(ExcharSideStreams, CountsPerConfiguration) {
  struct Row {
    const char* config;
    int equations, nonZeros;
  };
  const Row rows[] = {
      {"EXCHARSIDE_S3_1_liquid_free_water", 49, 105},
      {"EXCHARSIDE_S3_1_vapour_free_water", 57, 149},
      {"EXCHARSIDE_S3_2_vapour_liquid", 35, 79},
      {"EXCHARSIDE_S3_3_liquid_fixed", 31, 72},
      {"EXCHARSIDE_S3_3_liquid_calculated", 38, 91},
      {"EXCHARSIDE_S3_3_vapour_liquid_fixed", 35, 86},
      {"EXCHARSIDE_S3_3_vapour_liquid_calculated", 50, 130},
      {"EXCHARSIDE_S3_4_vapour_fixed", 31, 65},
      {"EXCHARSIDE_S3_4_vapour_calculated_flashed", 42, 94},
      {"EXCHARSIDE_S3_4_vapour_calculated_unflashed", 38, 86},
      {"EXCHARSIDE_S3_4_liquid_free_water_calculated_flashed", 60, 140},
      {"EXCHARSIDE_S3_4_liquid_free_water_calculated_unflashed", 53, 120},
      {"EXCHARSIDE_S3_4_vapour_liquid_calculated_unflashed", 54, 131},
      {"EXCHARSIDE_S3_4_three_phase_fixed", 42, 100},
      {"EXCHARSIDE_S3_4_three_phase_calculated_flashed", 70, 175},
      {"EXCHARSIDE_S3_5_true_components", 50, 130},
      {"EXCHARSIDE_S3_5_unflashed_feed", 38, 88},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.config);
    Side s(Case(r.config));
    EXPECT_EQ(s.prepared.equations, r.equations);
    EXPECT_EQ(s.addNonZeros(), r.nonZeros);
  }
}
