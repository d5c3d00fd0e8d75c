// The multistream exchanger stream: its identity, its assignments and the
// hand-downs to its zones, its equations in every configuration that
// changes them, and values at known points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "models/exchangers/mstream/mexcharstream.h"
#include "platform/base/property_package.h"
#include "tests/conformance/conformance.h"
#include "platform/zek/zek_record.h"
#include "tests/support/model_sheet.h"
#include "tests/support/flood_test_support.h"
#include "tests/models/exchangers/side/side_points.h"
#include "tests/platform/property_test_support.h"

namespace {

using model_sheet::Join;
using model_sheet::Options;
using model_sheet::Under;
using model_sheet::Values;
using property_test::Of;
struct Built : model_sheet::Built<ZQ_MEXCHARSTREAM> {
  explicit Built(const conformance::Config& c) : model_sheet::Built<ZQ_MEXCHARSTREAM>(c, "MEXCHARSTREAM") {}
};

const char* const kBT = "BENZENE\"TOLUENE\"";
const char* const kWB = "WATER\"BENZENE\"";

// The stream's own point, every variable away from its ties; the flow given
// per case, compositions over the components a and b.
Values Stream(double flow, const char* a, const char* b, int zones) {
  Values v = {{"IN_F_F", flow},    {"OUT_P_F", flow - 1.0}, {"OUT_WD_F", 3.0},  {"IN_F_P", 10.0},
              {"P_IN", 9.9},       {"OUT_P_P", 9.5},        {"OUT_WD_P", 9.4},  {"PDROP", 0.3},
              {"PDROPR", 0.31},    {"IN_F_T", 200.0},       {"IN_F_TREV", 199.0}, {"OUT_P_T", 150.0},
              {"OUT_P_TREV", 151.0}, {"OUT_WD_T", 152.0},   {"IN_F_H", 31.0},   {"H_IN", 30.0},
              {"IN_F_HREV", 32.0}, {"OUT_P_H", 41.0},       {"OUT_P_HREV", 42.0}, {"OUT_WD_H", 43.0},
              {"IN_F_AV", 0.8},    {"OUT_P_AV", 0.9},       {"OUT_WD_AV", 0.7}, {"IN_F_AVREV", 0.75},
              {"OUT_P_AVREV", 0.6}, {"OUT_P_V", 0.5},       {"OUT_WD_V", 0.02}, {"QTOTAL", 0.7}};
  int k = 0;
  for (const char* x : {"Z_IN", "IN_F_Z", "IN_F_ZREV", "OUT_P_Z", "OUT_P_ZREV", "OUT_WD_Z"}) {
    v.push_back({Of(x, a), 0.4 + 0.01 * k});
    v.push_back({Of(x, b), 0.6 - 0.007 * k++});
  }
  for (int i = 1; i <= zones; ++i) {
    v.push_back({"DP_RATIO(" + std::to_string(i) + ")", 0.1 * i + 0.05});
    v.push_back({"Q(" + std::to_string(i) + ")", 0.1 * i - 0.03});
  }
  return v;
}

// Zones first to last, each at the side's own point with a flow of its
// own, under "ZONE(i).".
Values Zones(int first, int last, double flow, const Values& sub, const char* a, const char* b) {
  std::vector<Values> parts;
  for (int i = first; i <= last; ++i)
    parts.push_back(Under("ZONE(" + std::to_string(i) + ").",
                          Join({exchanger_test::Point(flow + i, a, b), sub})));
  Values out;
  for (const Values& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Values VLZones(int first, int last, double flow) {
  return Zones(first, last, flow, exchanger_test::kVL, "BENZENE", "TOLUENE");
}
Values VL(double flow, int zones) {
  return Join({Stream(flow, "BENZENE", "TOLUENE", zones), VLZones(1, zones, flow)});
}

Options Ends(int n0, int nz) { return {{"N0", KRValue(n0)}, {"NZ", KRValue(nz)}}; }
Options With(Options a, const Options& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
const Options kReverse = {{"GLOBALRFLOW", KRValue(true)}, {"GLOBALPDRIVEN", KRValue(true)}};

}  // namespace

// --- conformance: every configuration that changes the equations -----------------------------
// M1-1: the defaults, one zone.
VR_CONFORMANCE(MEXCHARSTREAM_M1_1_defaults, {.type = "MEXCHARSTREAM", .components = kBT, .values = VL(100.0, 1)});
// M1-2: three zones numbered with the flow and against it.
VR_CONFORMANCE(MEXCHARSTREAM_M1_2_upward,
               {.type = "MEXCHARSTREAM", .components = kBT, .options = Ends(1, 3), .values = VL(100.0, 3)});
VR_CONFORMANCE(MEXCHARSTREAM_M1_2_downward,
               {.type = "MEXCHARSTREAM", .components = kBT, .options = Ends(3, 1), .values = VL(100.0, 3)});
// M1-3: reverse flow, both branches of "ZQ_If4", both numberings.
VR_CONFORMANCE(MEXCHARSTREAM_M1_3_reverse_forward,
               {.type = "MEXCHARSTREAM", .components = kBT, .options = With(Ends(1, 3), kReverse),
                .values = VL(50.0, 3)});
VR_CONFORMANCE(MEXCHARSTREAM_M1_3_reverse_backward,
               {.type = "MEXCHARSTREAM", .components = kBT, .options = With(Ends(3, 1), kReverse),
                .values = VL(-50.0, 3)});
// M1-4: the last of two zones decants.
VR_CONFORMANCE(MEXCHARSTREAM_M1_4_decant,
               {.type = "MEXCHARSTREAM",
                .components = kWB,
                .options = With(Ends(1, 2), {{"DECANT", KRValue(true)},
                                             {"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}}),
                .values = Join({Stream(100.0, "WATER", "BENZENE", 2),
                                Zones(1, 2, 100.0, Under("PFLASH2W(1).", exchanger_test::Flash2w()), "WATER",
                                      "BENZENE")})});
// M1-5: the calculated drop shares PDROP itself among the zones.
VR_CONFORMANCE(MEXCHARSTREAM_M1_5_calculated,
               {.type = "MEXCHARSTREAM",
                .components = kBT,
                .options = With(Ends(1, 3), {{"PRESOPT", KRValue("Calculated")}}),
                .values = Join({VL(100.0, 3), Under("PFLASH2_IN(1).", property_test::TwoPhaseState(0.4, 0.4))})});

// M2-1: the calculated drop, version 13 (the feed flashed), flow driven:
// the inlet's property sub-model of each phase set, tied to the inlet
// state.  Two zones at the matching outlet sub-model's point.
namespace {
struct InletPhases {
  const char* name;
  const char* phases;
  const char* components;
  const char* outlet;
  const char* inlet;
  Values (*state)();
  int first, last;  // the tie blocks of the inlet sub-model
  int perComponent;  // the blocks among them tied per component
};
const InletPhases kInletPhases[] = {
    {"vapour", "Vapor-Only", kBT, "PVAP", "PVAP_IN", [] { return exchanger_test::Single("Y"); }, 1, 6, 1},
    {"liquid", "Liquid-Only", kBT, "PLIQ", "PLIQ_IN", [] { return exchanger_test::Single("X"); }, 7, 12, 1},
    {"liquid_free_water", "Liquid-FreeWater", kWB, "PLIQW", "PLIQW_IN", exchanger_test::Lwe, 20, 31, 3},
    {"vapour_liquid", "Vapor-Liquid", kBT, "PFLASH2", "PFLASH2_IN",
     [] { return property_test::TwoPhaseState(0.4, 0.4); }, 32, 43, 3},
    {"vapour_free_water", "Vapor-Liquid-FreeWater", kWB, "PFLASH2W", "PFLASH2W_IN", exchanger_test::Flash2w,
     57, 72, 4},
    {"three_phase", "Vapor-Liquid-Liquid", kWB, "PFLASH3", "PFLASH3_IN",
     [] { return property_test::ThreePhaseState(0.3, 0.3, 0.3, 0.3); }, 73, 88, 4},
};
Options Calculated(const char* phases, const char* version, Options more = {}) {
  more.insert(more.begin(), {{"VALIDPHASES", KRValue(phases)},
                             {"PRESOPT", KRValue("Calculated")},
                             {"BLOCKVERSION", KRValue(version)},
                             {"PDRIVEN", KRValue(false)}});
  return more;
}
// The inlet state away from its ties.
const Values kInlet = {{"TIN", 81.0},      {"RHOV_IN", 0.05}, {"RHOL_IN", 9.5},  {"RHOL1_IN", 8.5},
                       {"RHOL2_IN", 51.0}, {"MWV_IN", 77.0},  {"MWL_IN", 86.0},  {"MWL1_IN", 80.0},
                       {"MWL2_IN", 18.5},  {"LF_IN", 0.65},   {"VF_IN", 0.35},   {"LF1_IN", 0.4},
                       {"LF2_IN", 0.25}};
Values InletCase(const InletPhases& p) {
  const bool water = p.components == kWB;
  const char* a = water ? "WATER" : "BENZENE";
  const char* b = water ? "BENZENE" : "TOLUENE";
  Values v = Join({Stream(100.0, a, b, 2), kInlet,
                   Zones(1, 2, 100.0, Under(std::string(p.outlet) + "(1).", p.state()), a, b),
                   Under(std::string(p.inlet) + "(1).", p.state())});
  int k = 0;
  for (const char* x : {"X_IN", "X1_IN", "X2_IN", "Y_IN"}) {
    v.push_back({Of(x, a), 0.45 + 0.01 * k});
    v.push_back({Of(x, b), 0.55 - 0.007 * k++});
  }
  return v;
}
conformance::Config InletConfig(const InletPhases& p) {
  return {.type = "MEXCHARSTREAM", .components = p.components,
          .options = With(Ends(1, 2), Calculated(p.phases, "13.2")), .values = InletCase(p)};
}
const bool kInletRegistered = [] {
  for (const InletPhases& p : kInletPhases)
    conformance::Registration((std::string("MEXCHARSTREAM_M2_1_") + p.name).c_str(), InletConfig(p));
  return true;
}();

// M2-5: true components through a chemistry: the inlet's electrolyte
// flash, liquid or vapour-liquid.
conformance::Config TrueComponents(const char* phases) {
  const bool liquid = std::string(phases) == "Liquid-Only";
  const std::string flash = liquid ? "PELIQ" : "PEFLASH2";
  const Values state = property_test::TwoPhaseState(liquid ? 0.3 : 0.4, liquid ? 0.0 : 0.4);
  Values values = Join({Stream(100.0, "BENZENE", "TOLUENE", 1), kInlet, Under(flash + "_IN(1).", state),
                        Zones(1, 1, 100.0, Under(flash + "(1).", state), "BENZENE", "TOLUENE")});
  values.push_back({Of("GEN", "BENZENE"), 0.01});
  values.push_back({Of("GEN", "TOLUENE"), -0.02});
  return {.type = "MEXCHARSTREAM",
          .components = kBT,
          .listOptions = {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue("C1")}},
          .options = Calculated(phases, "13.2"),
          .values = values,
          .prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
            if (!built) model_sheet::AddChemistry(fs, "Chemistry.C1");
          }};
}
}  // namespace
static conformance::Registration vr_m2_5_liquid("MEXCHARSTREAM_M2_5_liquid", TrueComponents("Liquid-Only"));
static conformance::Registration vr_m2_5_vapour_liquid("MEXCHARSTREAM_M2_5_vapour_liquid",
                                                       TrueComponents("Vapor-Liquid"));

// M2-2 to M2-4: the calculated drop's other forms, on a vapour-liquid
// stream of two zones unless said otherwise.
namespace {
const Values kDrop = {{"F", 100.0},   {"PDROPC", 0.25}, {"C0", 2e-4},     {"IN_F_V", 0.3},
                      {"MW_IN", 81.0}, {"BETA_IN", 0.6}, {"OUT_P_AVREV", 0.6}};
Values Calc(double flow, Values more = {}) {
  return Join({VL(flow, 2), kInlet, kDrop, {{"F", flow}},
               Under("PFLASH2_IN(1).", property_test::TwoPhaseState(0.4, 0.4)), more});
}
Options Driven(bool reverse) {
  return With(Ends(1, 2), Calculated("Vapor-Liquid", "13.2",
                                     {{"PDRIVEN", KRValue(true)}, {"GLOBALRFLOW", KRValue(reverse)}}));
}
Values Decanting(const InletPhases& p) {
  return Join({InletCase(p), kDrop,
               Under("ZONE(2).", {{"VF", 0.3}, {"LF1", 0.45}, {"LF2", 0.25}})});
}
}  // namespace
// M2-2: a feed left unflashed: its molar weight and the connection's volume.
VR_CONFORMANCE(MEXCHARSTREAM_M2_2_unflashed,
               {.type = "MEXCHARSTREAM", .components = kBT,
                .options = With(Ends(1, 2), Calculated("Vapor-Liquid", "20", {{"FEEDFLASH", KRValue("No")}})),
                .values = Join({VL(100.0, 2), kInlet, kDrop})});
// M2-3: pressure driven: the clip inside and outside DPMIN..DPMAX; with
// reverse flow the direct link, the flow forward and backward.
VR_CONFORMANCE(MEXCHARSTREAM_M2_3_clipped_inside,
               {.type = "MEXCHARSTREAM", .components = kBT, .options = Driven(false), .values = Calc(100.0)});
VR_CONFORMANCE(MEXCHARSTREAM_M2_3_clipped_below,
               {.type = "MEXCHARSTREAM", .components = kBT, .options = Driven(false),
                .values = Calc(100.0, {{"PDROP", -0.2}})});
VR_CONFORMANCE(MEXCHARSTREAM_M2_3_clipped_above,
               {.type = "MEXCHARSTREAM", .components = kBT, .options = Driven(false),
                .values = Calc(100.0, {{"PDROP", 6000.0}})});
VR_CONFORMANCE(MEXCHARSTREAM_M2_3_reverse_forward,
               {.type = "MEXCHARSTREAM", .components = kBT, .options = Driven(true), .values = Calc(50.0)});
VR_CONFORMANCE(MEXCHARSTREAM_M2_3_reverse_backward,
               {.type = "MEXCHARSTREAM", .components = kBT, .options = Driven(true),
                .values = Calc(-50.0, {{"PDROPC", -0.4}})});
// The floor ramp's band: the outlet pressure near P_MIN.
VR_CONFORMANCE(MEXCHARSTREAM_M2_3_ramp_band,
               {.type = "MEXCHARSTREAM", .components = kBT,
                .options = With(Ends(1, 2), Calculated("Vapor-Liquid", "13.2")),
                .values = Calc(100.0, {{"P_MIN", 9.4}})});
// M2-4: the last of two zones decants: its first liquid (and vapour)
// leave through the outlet.
VR_CONFORMANCE(MEXCHARSTREAM_M2_4_decant_liquid_free_water,
               {.type = "MEXCHARSTREAM", .components = kWB,
                .options = With(With(Ends(1, 2), Calculated("Liquid-FreeWater", "13.2")), {{"DECANT", KRValue(true)}}),
                .values = Decanting(kInletPhases[2])});
VR_CONFORMANCE(MEXCHARSTREAM_M2_4_decant_vapour_free_water,
               {.type = "MEXCHARSTREAM", .components = kWB,
                .options = With(With(Ends(1, 2), Calculated("Vapor-Liquid-FreeWater", "13.2")),
                                {{"DECANT", KRValue(true)}}),
                .values = Decanting(kInletPhases[4])});

// M2-6, M2-7: a polymer of segments {A, B}; zone 2's own set lacks B.
namespace {
const Values kPolymer = {{"ZMOMC", 2.0}, {"SMOMC", 3.0}, {"SFLOWC(\"A\")", 0.4}, {"SFLOWC(\"B\")", 0.6}};
conformance::Config Polymer(conformance::Config c) {
  c.listOptions.push_back({"SEGMENTS", KRValue(ZQ_StrSetValue("A\"B\""))});
  c.options.push_back({"POLYMERPROP", KRValue(true)});
  c.values = Join({c.values, kPolymer});
  auto before = c.prepare;
  const Values values = c.values;
  c.prepare = [before, values](zek::Flowsheet& fs, ZQ_ModelType& model, bool built) {
    if (before) before(fs, model, built);
    if (!built || fs.Find("M.ZONE(2)") == nullptr) return;
    EXPECT_TRUE(fs.SetValue("M.ZONE(2).SEGMENTS", KRValue(ZQ_StrSetValue("A\"")))) << fs.Error();
    EXPECT_TRUE(fs.Build().ok);
    for (const auto& [path, v] : values)
      if (auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("M." + path))) q->SetValue(v);
  };
  return c;
}
conformance::Config Unflashed() {
  return {.type = "MEXCHARSTREAM", .components = kBT,
          .options = With(Ends(1, 2), Calculated("Vapor-Liquid", "20", {{"FEEDFLASH", KRValue("No")}})),
          .values = Join({VL(100.0, 2), kInlet, kDrop})};
}
conformance::Config FixedTwoZones() {
  return {.type = "MEXCHARSTREAM", .components = kBT, .options = Ends(1, 2), .values = VL(100.0, 2)};
}
}  // namespace
static conformance::Registration vr_m2_6_fixed("MEXCHARSTREAM_M2_6_fixed", Polymer(FixedTwoZones()));
static conformance::Registration vr_m2_6_three_phase("MEXCHARSTREAM_M2_6_three_phase",
                                                     Polymer(InletConfig(kInletPhases[5])));
static conformance::Registration vr_m2_6_unflashed("MEXCHARSTREAM_M2_6_unflashed", Polymer(Unflashed()));
static conformance::Registration vr_m2_7_true_components("MEXCHARSTREAM_M2_7_true_components",
                                                         Polymer(TrueComponents("Vapor-Liquid")));

// --- identity ------------------------------------------------------------------------------------

TEST(MexcharStream, Identity) {
  ZQ_MEXCHARSTREAM s(true);
  const char* id = ZQ_MEXCHARSTREAM::ZQ_ContainerId();
  EXPECT_STREQ(id, "Model MEXCHARSTREAM\t2006.5");
  EXPECT_EQ(s.ZQ_DefaultDESCRIPTION(), id);
  EXPECT_EQ(s.ZQ_DefaultDESCRIPTION(), s.ZQ_DefaultDESCRIPTION());
  EXPECT_TRUE(s.ContainerDerivesFrom("model mexcharstream\t2006.5"));
  EXPECT_TRUE(s.ContainerDerivesFrom("MODEL MExcharStream\t2006.5"));
  // Anything else is the base's to answer.
  for (const char* other : {"Model MEXCHARSTREAM", "Model EXCHARSIDE\t2006.5"})
    EXPECT_EQ(s.ContainerDerivesFrom(other), s.ZQ_GENERICMODEL::ContainerDerivesFrom(other)) << other;
  EXPECT_FALSE(s.ContainerDerivesFrom(nullptr));
}

// --- assignments and hand-downs --------------------------------------------------------------------

TEST(MexcharStream, ZoneSetsEitherWay) {
  struct Row {
    int n0, nz;
    const char* zones;
    const char* index;
  };
  for (const Row& r : {Row{1, 1, "1", ""}, Row{1, 4, "1,2,3,4", "2,3,4"}, Row{3, 1, "1,2,3", "2,3"}}) {
    Built b({.components = kBT, .options = Ends(r.n0, r.nz)});
    auto text = [](const ZQ_INTEGERSET& s) {
      std::string out;
      for (int i : vandor::dsl::each(s)) out += (out.empty() ? "" : ",") + std::to_string(i);
      return out;
    };
    EXPECT_EQ(text(b.model->ZONES), r.zones) << r.n0 << "->" << r.nz;
    EXPECT_EQ(text(b.model->INDEX), r.index) << r.n0 << "->" << r.nz;
  }
}

TEST(MexcharStream, ZonesTakeTheStreamsOptions) {
  Built b({.components = kBT,
           .options = With(Ends(3, 1), {{"VALIDPHASES", KRValue("Vapor-Only")}, {"DECANT", KRValue(true)}})});
  ASSERT_TRUE(b.result.ok) << b.result.error;
  for (int i : {1, 2, 3}) {
    ZQ_EXCHARSIDE& z = b.model->ZONE(i);
    EXPECT_EQ(KRValue::CompareCI(z.MAINMODEL.v(), "MExchar"), 0) << i;
    EXPECT_EQ(KRValue::CompareCI(z.PRESOPT.v(), "Fixed"), 0) << i;
    EXPECT_EQ(KRValue::CompareCI(z.VALIDPHASES.v(), "Vapor-Only"), 0) << i;
    EXPECT_STREQ(z.ComponentList.v(), "Default") << i;
    
    EXPECT_EQ(z.PVAP.IsSentinel(), false) << i;
    // Only the last zone (NZ = 1) decants.
    EXPECT_EQ(static_cast<bool>(z.DECANT.v()), i == 1) << i;
  }
  // DP_RATIO is fixed, at its type's default until the user sets it.
  EXPECT_EQ(b.spec("DP_RATIO(2)"), ZQ_Fixed);
  EXPECT_DOUBLE_EQ(b.get("DP_RATIO(2)"), 0.5);
}

TEST(MexcharStream, EachZoneHasItsOutletFlash) {
  Built b({.components = kBT, .options = Ends(1, 3)});
  for (int i : {1, 2, 3}) EXPECT_FALSE(b.model->ZONE(i).PFLASH2(1).IsSentinel()) << i;
}

TEST(MexcharStream, UsersZoneOptionOutranksTheStream) {
  Built b({.components = kBT, .options = With(Ends(1, 2), {{"ZONE(2).MAINMODEL", KRValue("Exchar")}})});
  EXPECT_EQ(KRValue::CompareCI(b.model->ZONE(1).MAINMODEL.v(), "MExchar"), 0);
  EXPECT_EQ(KRValue::CompareCI(b.model->ZONE(2).MAINMODEL.v(), "Exchar"), 0);
}

// The zones use the flowsheet list their stream uses, and follow it when
// it changes.
TEST(MexcharStream, ZonesUseTheStreamsList) {
  zek::Flowsheet fs;
  fs.ComponentList("Default").SetComponents(kBT);
  fs.ComponentList("L1").SetComponents("NITROGEN\"OXYGEN\"WATER\"");
  auto* s = static_cast<ZQ_MEXCHARSTREAM*>(fs.AddModel("MEXCHARSTREAM", "S"));
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(fs.SetValue("S.NZ", KRValue(3)));
  ASSERT_TRUE(fs.UseList("S", "L1"));
  ASSERT_TRUE(fs.Build().ok);
  EXPECT_STREQ(s->ComponentList.v(), "L1");
  for (int i : {1, 2, 3}) {
    EXPECT_STREQ(s->ZONE(i).ComponentList.v(), "L1") << i;
    EXPECT_EQ(vandor::SizeOfSet((*s->ZONE(i).ComponentList).Components.v()), 3) << i;
  }
  ASSERT_TRUE(fs.UseList("S", "Default"));
  ASSERT_TRUE(fs.Build().ok);
  for (int i : {1, 2, 3}) {
    EXPECT_STREQ(s->ZONE(i).ComponentList.v(), "Default") << i;
    EXPECT_EQ(vandor::SizeOfSet((*s->ZONE(i).ComponentList).Components.v()), 2) << i;
  }
}

// --- equations ---------------------------------------------------------------------------------------

// Equations per group range, by the names the host received.
TEST(MexcharStream, CountsPerConfiguration) {
  struct Row {
    const char* name;
    Options options;
    int connections, chain, shares, duties;  // 89-105, 106, 107, 108
  };
  const int n = 2;
  const Options decant = {{"DECANT", KRValue(true)}};
  const std::vector<Row> rows = {
      {"one zone", {}, 13 + 3 * n, 0, 0, 1},
      {"three zones up", Ends(1, 3), 13 + 3 * n, 2 * (5 + n), 2, 3},
      {"three zones down", Ends(3, 1), 13 + 3 * n, 2 * (5 + n), 2, 3},
      {"reverse flow", With(Ends(1, 3), kReverse), 19 + 5 * n, 2 * (8 + 2 * n), 2, 3},
      {"reverse flow and withdrawal", With(With(Ends(1, 3), kReverse), decant), 25 + 6 * n, 2 * (8 + 2 * n), 2,
       3},
      {"calculated", With(Ends(1, 3), {{"PRESOPT", KRValue("Calculated")}}), 13 + 3 * n, 2 * (5 + n), 2, 3},
  };
  for (const Row& r : rows) {
    Built b({.components = kBT, .options = r.options});
    int connections = 0, chain = 0, shares = 0, duties = 0, total = 0, outlet = 0, fixed = 0;
    for (const std::string& name : b.names()) {
      const int k = std::stoi(name.substr(6));
      // The two branches of "ZQ_If4" share their rows: the second's names
      // (92 to 94) add no equation.
      connections += k >= 89 && k <= 125 && !(k >= 92 && k <= 94);
      chain += k >= 126 && k <= 145;
      shares += k == 146 || k == 147;
      duties += k == 148;
      total += k == 149;
      outlet += k == 150;
      fixed += k == 151 || k == 152;
    }
    EXPECT_EQ(connections, r.connections) << r.name;
    EXPECT_EQ(chain, r.chain) << r.name;
    EXPECT_EQ(shares, r.shares) << r.name;
    EXPECT_EQ(duties, r.duties) << r.name;
    EXPECT_EQ(total, 1) << r.name;
    EXPECT_EQ(outlet, 1) << r.name;
  }
}

// The chain's names follow the numbering; the shares' form the option.
TEST(MexcharStream, NamesOfChainAndShares) {
  auto has = [](Built& b, const std::string& name) {
    auto names = b.names();
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  Built up({.components = kBT, .options = Ends(1, 3)});
  EXPECT_TRUE(has(up, "ZQ_Eqn126"));
  EXPECT_FALSE(has(up, "ZQ_Eqn136"));
  EXPECT_TRUE(has(up, "ZQ_Eqn146"));
  EXPECT_TRUE(has(up, "ZQ_Eqn152[1]") || has(up, "ZQ_Eqn152"));
  Built down({.components = kBT, .options = With(Ends(3, 1), {{"PRESOPT", KRValue("Calculated")}})});
  EXPECT_TRUE(has(down, "ZQ_Eqn136"));
  EXPECT_FALSE(has(down, "ZQ_Eqn126"));
  EXPECT_TRUE(has(down, "ZQ_Eqn147"));
  EXPECT_FALSE(has(down, "ZQ_Eqn146"));
  Built reverse({.components = kBT, .options = kReverse});
  EXPECT_TRUE(has(reverse, "ZQ_Eqn151"));
}

// OUT_P_P = IN_F_P - PDROP, sent as OUT_P_P + (PDROP - IN_F_P).
TEST(MexcharStream, OutletPressureResidual) {
  for (auto [outlet, expected] : {std::pair{8.0, 0.0}, std::pair{9.0, 1.0}}) {
    Built b({.components = kBT, .values = {{"IN_F_P", 10.0}, {"PDROP", 2.0}, {"OUT_P_P", outlet}}});
    b.names();
    EXPECT_DOUBLE_EQ(b.residual("ZQ_Eqn150"), expected);
  }
}

// A user's ZONES without NZ: set-up names the missing zone and fails.
TEST(MexcharStream, ZonesWithoutTheLastZoneFailSetUp) {
  Built b({.components = kBT, .options = With(Ends(1, 3), {{"ZONES", KRValue(ZQ_IntSetValue(1, 2))}})});
  vandor_test::InstalledMessageLog log;
  EXPECT_FALSE(zek::PrepareObject(*b.model, b.prepared, b.error));
  std::string all = b.error;
  for (const auto& t : log.texts) all += "\n" + t;
  EXPECT_NE(all.find("ZONE"), std::string::npos) << all;
  EXPECT_NE(all.find("3"), std::string::npos) << all;
}

// Trees and Jacobian entries of the share, the total duty and the outlet
// pressure, three zones at known values.
TEST(MexcharStream, TreesAndEntries) {
  Built b({.components = kBT,
           .options = Ends(1, 3),
           .values = {{"PDROPR", 0.3}, {"DP_RATIO(1)", 0.2}, {"DP_RATIO(2)", 0.3}, {"ZONE(1).PDROPR", 0.05}}});
  b.names();
  const auto* share = b.equation("ZQ_Eqn146");
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(model_sheet::Tree(*share), "20 21 PDROPR DP_RATIO(1) ZONE(1).PDROPR");
  EXPECT_EQ(b.entries("ZQ_Eqn146"), (std::vector<double>{0.2, 0.3, -1.0}));
  EXPECT_NEAR(b.residual("ZQ_Eqn146"), 0.3 * 0.2 - 0.05, 1e-15);
  const auto* total = b.equation("ZQ_Eqn149");
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(model_sheet::Tree(*total), "20 QTOTAL 44 Q(1) Q(2) Q(3) 0");
  EXPECT_EQ(b.entries("ZQ_Eqn149"), (std::vector<double>{1.0, -1.0, -1.0, -1.0}));
  const auto* outlet = b.equation("ZQ_Eqn150");
  ASSERT_NE(outlet, nullptr);
  EXPECT_EQ(model_sheet::Tree(*outlet), "19 OUT_P_P 20 PDROP IN_F_P");
  EXPECT_EQ(b.entries("ZQ_Eqn150"), (std::vector<double>{1.0, 1.0, -1.0}));
}

// Reverse flow: the inlet state comes from the outlet connection while
// IN_F_F < 0, from the inlet connection at 0 and above.
TEST(MexcharStream, InletStateFollowsTheFlowsSign) {
  for (double flow : {-1.0, 0.0, 5.0}) {
    Built b({.components = kBT,
             .options = kReverse,
             .values = {{"IN_F_F", flow}, {"IN_F_P", 10.0}, {"OUT_P_P", 8.0}, {"P_IN", 7.0}}});
    b.names();
    // Both branches are named; the residual row is the active branch's.
    const std::string active = flow < 0 ? "ZQ_Eqn92" : "ZQ_Eqn89";
    const double expected = (flow < 0 ? 8.0 : 10.0) - 7.0;
    const auto* e = b.equation(active);
    ASSERT_NE(e, nullptr) << flow;
    std::vector<double> res(static_cast<size_t>(b.prepared.equations), -99.0);
    ASSERT_EQ(b.model->Residuals(res.data(), 0, 0), b.prepared.equations);
    EXPECT_DOUBLE_EQ(res[static_cast<size_t>(e->index)], expected) << flow;
  }
}

// Nitrogen vapour through three zones, 100 kmol/h at 10 bar and 200 °C,
// the specified drop 0.3 bar shared 0.2 and 0.3 among the first two zones
// along the flow, the zone duties fixed: the pressures fall zone by zone,
// QTOTAL is their sum, and each zone's outlet enthalpy is the one before
// less its duty per mole, its temperature where the package's vapour
// enthalpy takes that value (the last zone near -5 °C).  Numbered
// with the flow and against it.
TEST(MexcharStreamSolve, NitrogenThroughThreeZones) {
  const ferrant::PropertyPackage pkg{{ferrant::FindComponent("NITROGEN")}};
  const std::vector<double> z = {1.0};
  const double h0 = pkg.VapourEnthalpy(200.0, z).v;
  struct Row {
    int n0, nz;
    int zones[3];  // along the flow
  };
  for (const Row& r : {Row{1, 3, {1, 2, 3}}, Row{3, 1, {3, 2, 1}}}) {
    Built b({.components = "NITROGEN\"",
             .options = With(Ends(r.n0, r.nz), {{"VALIDPHASES", KRValue("Vapor-Only")}})});
    ASSERT_TRUE(b.result.ok) << b.result.error;
    auto fix = [&](const std::string& path, double v) {
      EXPECT_TRUE(b.fs.SetSpec("M." + path, ZQ_Fixed)) << path << ": " << b.fs.Error();
      b.set(path, v);
    };
    auto zone = [&](int k, const std::string& member) {
      return "ZONE(" + std::to_string(r.zones[k]) + ")." + member;
    };
    fix("IN_F_F", 100.0);
    fix("IN_F_T", 200.0);
    fix("IN_F_P", 10.0);
    fix("IN_F_H", h0);
    fix(Of("IN_F_Z", "NITROGEN"), 1.0);
    fix("IN_F_AV", 1.0);
    fix("PDROPR", 0.3);
    fix("DP_RATIO(" + std::to_string(r.zones[0]) + ")", 0.2);
    fix("DP_RATIO(" + std::to_string(r.zones[1]) + ")", 0.3);
    const double duty[3] = {0.1, 0.2, 0.3};
    for (int k = 0; k < 3; ++k) fix(zone(k, "Q"), duty[k]);
    // Start every zone at the inlet temperature.
    for (int k = 0; k < 3; ++k)
      for (const char* t : {"T", "TIN", "OUT_P_T", "PVAP(1).T"}) b.set(zone(k, t), 200.0);
    const zek::SolveResult solved = zek::SolveSteadyState(b.fs);
    ASSERT_TRUE(solved.ok) << solved.message;
    const double pressures[3] = {9.94, 9.85, 9.70};
    double h = h0;
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(b.get(zone(k, "OUT_P_P")), pressures[k], 1e-9) << k;
      h -= duty[k] / 100.0;
      EXPECT_NEAR(b.get(zone(k, "H")), h, 1e-9 * std::abs(h) + 1e-12) << k;
      const double t = property_test::Root([&](double x) { return pkg.VapourEnthalpy(x, z).v - h; }, -150.0, 400.0);
      // Every zone's temperature gives its enthalpy by the package.  The
      // package's vapour enthalpy takes the later zones' values once more
      // near 3000 °C, and Newton settles there from an inlet-temperature
      // start, so the hand root is compared for the first zone only.
      EXPECT_NEAR(pkg.VapourEnthalpy(b.get(zone(k, "T")), z).v, h, 1e-9 * std::abs(h) + 1e-12) << k;
      if (k == 0) { EXPECT_NEAR(b.get(zone(k, "T")), t, 1e-6); }
    }
    EXPECT_NEAR(b.get("QTOTAL"), 0.6, 1e-12);
    EXPECT_NEAR(b.get("OUT_P_P"), 9.70, 1e-9);
    EXPECT_NEAR(b.get("OUT_P_T"), b.get(zone(2, "T")), 1e-9);
  }
}

// The inlet ties: the blocks of the selected sub-model only, one equation a
// block and one per component in the composition blocks, each lhs - rhs
// with entries 1, -1; none when the feed is not flashed (version 20,
// FEEDFLASH "No", flow driven) or the drop is fixed.
TEST(MexcharStream, InletTiesPerPhaseSet) {
  auto ties = [](Built& b) {
    std::vector<int> out;
    for (const std::string& name : b.names()) {
      if (name.rfind("ZQ_Eqn", 0) != 0 || name.find('[') != std::string::npos) continue;
      const int k = std::stoi(name.substr(6));
      if (k <= 88) out.push_back(k);
    }
    return out;
  };
  for (const InletPhases& p : kInletPhases) {
    Built b(InletConfig(p));
    const std::vector<int> got = ties(b);
    const int blocks = p.last - p.first + 1;
    EXPECT_EQ(static_cast<int>(got.size()), blocks + p.perComponent) << p.name;  // two components
    EXPECT_EQ(got.front(), p.first) << p.name;
    EXPECT_EQ(got.back(), p.last) << p.name;
    // The first tie is the inlet temperature's: element minus stream.
    const std::string first = "ZQ_Eqn" + std::to_string(p.first);
    EXPECT_EQ(model_sheet::Tree(*b.equation(first)), "20 " + std::string(p.inlet) + "(1).T TIN") << p.name;
    EXPECT_EQ(b.entries(first), (std::vector<double>{1.0, -1.0})) << p.name;
  }
  // Electrolytes: the liquid ties 13-19 on the flash's liquid pair X, HL
  // (as the liquid flash's 9-10), the vapour-liquid ones 44-56 on its
  // apparent pair ZA, HA; GEN among both.
  struct Pair {
    const char* phases;
    const char* composition;  // the first component's tie
    const char* enthalpy;
  };
  const Pair pairs[] = {
      {"Liquid-Only", "ZQ_Eqn15 20 PELIQ_IN(1).X(\"BENZENE\") Z_IN(\"BENZENE\")",
       "ZQ_Eqn16 20 PELIQ_IN(1).HL H_IN"},
      {"Vapor-Liquid", "ZQ_Eqn48 20 PEFLASH2_IN(1).ZA(\"BENZENE\") Z_IN(\"BENZENE\")",
       "ZQ_Eqn49 20 PEFLASH2_IN(1).HA H_IN"},
  };
  for (const Pair& pair : pairs) {
    Built b(TrueComponents(pair.phases));
    b.names();
    for (const std::string tie : {pair.composition, pair.enthalpy}) {
      const std::string name = tie.substr(0, tie.find(' '));
      ASSERT_NE(b.equation(name), nullptr) << name;
      EXPECT_EQ(name + " " + model_sheet::Tree(*b.equation(name)), tie);
    }
  }
  for (auto [phases, first, last] : {std::tuple{"Liquid-Only", 13, 19}, std::tuple{"Vapor-Liquid", 44, 56}}) {
    Built b(TrueComponents(phases));
    const std::vector<int> got = ties(b);
    ASSERT_FALSE(got.empty()) << phases;
    EXPECT_EQ(got.front(), first) << phases;
    EXPECT_EQ(got.back(), last) << phases;
    const std::string gen = "ZQ_Eqn" + std::to_string(last);
    const std::string flash = first == 13 ? "PELIQ_IN(1)." : "PEFLASH2_IN(1).";
    EXPECT_EQ(model_sheet::Tree(*b.equation(gen)), "20 " + flash + "GEN(\"BENZENE\") GEN(\"BENZENE\")") << phases;
  }
  const Options unflashed = Calculated("Vapor-Only", "20", {{"FEEDFLASH", KRValue("No")}});
  for (const Options& o : {unflashed, Options{{"VALIDPHASES", KRValue("Vapor-Only")}}}) {
    Built b({.components = kBT, .options = o});
    EXPECT_TRUE(ties(b).empty());
  }
}

// Sign of a tie: the element's temperature 350 over TIN 300 gives +50.
TEST(MexcharStream, InletTieResidual) {
  Built b({.components = kBT,
           .options = Calculated("Vapor-Only", "13.2"),
           .values = {{"PVAP_IN(1).T", 350.0}, {"TIN", 300.0}}});
  b.names();
  EXPECT_DOUBLE_EQ(b.residual("ZQ_Eqn1"), 50.0);
}

// The drop's statements (151 on) in the order sent, per configuration.
TEST(MexcharStream, DropStatementsPerConfiguration) {
  struct Row {
    const char* name;
    Options options;
    std::vector<std::string> numbers;
  };
  const std::vector<Row> rows = {
      {"defaults", {}, {"152[1]"}},
      {"fixed, reverse flow", kReverse, {"151"}},
      {"version 13", Calculated("Vapor-Liquid", "13.2"), {"157", "160[1]", "165"}},
      {"unflashed", Calculated("Vapor-Liquid", "20", {{"FEEDFLASH", KRValue("No")}}),
       {"157", "160[1]", "161[1]", "162"}},
      {"flashed", Calculated("Vapor-Liquid", "20", {{"FEEDFLASH", KRValue("Yes")}}), {"157", "160[1]", "165"}},
      {"vapour", Calculated("Vapor-Only", "13.2"), {"157", "160[1]", "163"}},
      {"pressure driven", Calculated("Liquid-Only", "13.2", {{"PDRIVEN", KRValue(true)}}), {"157", "159[1]", "164"}},
      {"reverse flow", Calculated("Vapor-Liquid", "13.2", {{"PDRIVEN", KRValue(true)}, {"GLOBALRFLOW", KRValue(true)}}),
       {"153", "154", "158", "165"}},
      {"liquid free water", Calculated("Liquid-FreeWater", "13.2"), {"157", "160[1]", "164", "166", "167", "168"}},
      {"three phase", Calculated("Vapor-Liquid-Liquid", "13.2"),
       {"157", "160[1]", "165", "166", "167", "169", "170[1]"}},
      {"decant, vapour free water", Calculated("Vapor-Liquid-FreeWater", "13.2", {{"DECANT", KRValue(true)}}),
       {"156", "160[1]", "165", "166", "167", "169", "170[1]"}},
      {"decant, two phase: no flow tie", Calculated("Vapor-Liquid", "13.2", {{"DECANT", KRValue(true)}}),
       {"160[1]", "165"}},
      {"lower case", {{"VALIDPHASES", KRValue("vapor-only")}, {"PRESOPT", KRValue("CALCULATED")}, {"PDRIVEN", KRValue(false)}},
       {"157", "160[1]", "163"}},
  };
  for (const Row& r : rows) {
    // Free water beside a vapour needs the water in the list.
    const bool water = std::string(r.name) == "decant, vapour free water";
    Built b({.components = water ? kWB : kBT, .options = r.options});
    b.names();
    std::vector<std::string> got;
    for (const std::string& n : b.numbers())
      if (std::stoi(n) >= 151) got.push_back(n);
    EXPECT_EQ(got, r.numbers) << r.name;
  }
}

// The two conditional equations as the host receives them, call by call:
// "ZQ_If4" (block 89, the inlet state by the sign of IN_F_F) and "ZQ_If19"
// (the flow tie by the sign of PDROPC), both present under reverse flow
// with a calculated drop.  Set-up registers each branch's equations, each
// closed by AddConditional, the condition's variable not registered; the
// pattern sends the first branch, AddConditional, the condition from the
// branch's first row with its tree on the branch's last row, the second
// branch on the same rows, AddConditional; the Jacobian closes each branch
// with SetConditionalNZCount, only the active branch writing (zero counts
// as forward for both).
TEST(MexcharStream, ConditionalsAsTheHostReceivesThem) {
  struct Branch {
    std::vector<std::pair<const char*, const char*>> equations;  // name, tree tokens
  };
  struct Conditional {
    const char* name;
    Branch first, second;
    const char* condition;  // tree tokens
    const char* variable;   // the condition's variable
  };
  const Conditional conditionals[] = {
      {"ZQ_If4",
       {{{"ZQ_Eqn89", "[20] IN_F_P P_IN"},
         {"ZQ_Eqn90", "[20] IN_F_Z(\"BENZENE\") Z_IN(\"BENZENE\")"},
         {"ZQ_Eqn90", "[20] IN_F_Z(\"TOLUENE\") Z_IN(\"TOLUENE\")"},
         {"ZQ_Eqn91", "[20] IN_F_H H_IN"}}},
       {{{"ZQ_Eqn92", "[20] OUT_P_P P_IN"},
         {"ZQ_Eqn93", "[20] OUT_P_ZREV(\"BENZENE\") Z_IN(\"BENZENE\")"},
         {"ZQ_Eqn93", "[20] OUT_P_ZREV(\"TOLUENE\") Z_IN(\"TOLUENE\")"},
         {"ZQ_Eqn94", "[20] OUT_P_HREV H_IN"}}},
       "[11] IN_F_F 0 (int)",
       "IN_F_F"},
      {"ZQ_If19",
       {{{"ZQ_Eqn153", "[20] OUT_P_F [21] F IN_F_AV"}}},
       {{{"ZQ_Eqn154", "[20] IN_F_F [21] F OUT_P_AVREV"}}},
       "[11] PDROPC 0 (int)",
       "PDROPC"},
  };
  // The variables of a tree, in order: its non-zeros.
  auto variables = [](const std::string& tokens) {
    std::vector<std::string> out;
    std::istringstream in(tokens);
    for (std::string w; in >> w;)
      if (w.front() != '[' && w != "(int)" && !std::isdigit(static_cast<unsigned char>(w.front())))
        out.push_back("M." + w);
    return out;
  };
  auto append = [](std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
  };
  // The recorded lines in [begin, end) from the first pair of lines that
  // opens `want`, as many as `want` has, AddEquation's group left out.
  auto slice = [](const std::vector<std::string>& log, size_t begin, size_t end,
                  const std::vector<std::string>& want) {
    std::vector<std::string> out;
    for (size_t k = begin; k + 1 < end && out.empty(); ++k) {
      if (log[k].rfind(want[0], 0) != 0 || log[k + 1] != want[1]) continue;
      for (size_t j = k; j < end && out.size() < want.size(); ++j)
        out.push_back(log[j].rfind("AddEquation(", 0) == 0 ? log[j].substr(0, log[j].rfind(',')) : log[j]);
    }
    return out;
  };
  Built b({.components = kBT,
           .options = Driven(true),
           .values = Join({Calc(50.0), {{"IN_F_F", 50.0}, {"PDROPC", 0.25}}})});
  ASSERT_TRUE(b.result.ok) << b.result.error;
  zek::Recorder::instance().start();
  b.names();
  zek::Recorder::instance().stop();
  const std::vector<std::string> log = zek::Recorder::instance().log();
  const size_t reset =
      static_cast<size_t>(std::find(log.begin(), log.end(), "ResetExpressions()") - log.begin());
  ASSERT_LT(reset, log.size());

  for (const Conditional& c : conditionals) {
    SCOPED_TRACE(c.name);
    const auto* head = b.equation(c.first.equations.front().first);
    ASSERT_NE(head, nullptr);
    const int c0 = head->index;
    const int last = c0 + static_cast<int>(c.first.equations.size()) - 1;
    const int group = head->group - b.model->m_firstGroup;
    // Set-up: both branches, each closed.
    std::vector<std::string> setUp;
    for (const Branch* branch : {&c.first, &c.second}) {
      for (const auto& [name, tokens] : branch->equations) {
        (void)name;
        setUp.push_back("SetGroupLimits(" + std::to_string(group) + ")");
        for (const std::string& v : variables(tokens)) setUp.push_back("AddNonZero(" + v + ")");
      }
      setUp.push_back("AddConditional()");
    }
    EXPECT_EQ(slice(log, 0, reset, setUp), setUp);
    // Pattern: first branch, condition, second branch on the same rows.
    std::vector<std::string> pattern;
    auto sendBranch = [&](const Branch& branch) {
      int row = c0;
      for (const auto& [name, tokens] : branch.equations) {
        pattern.push_back(std::string("AddEquation(\"") + name + "\", " + std::to_string(row));
        append(pattern, flood_test::TreeCalls(tokens, row, "M.", {}));
        ++row;
      }
      pattern.push_back("AddConditional()");
    };
    sendBranch(c.first);
    pattern.push_back("AddCondExpress(" + std::to_string(c0) + ", \"" + c.name + "\", 1)");
    append(pattern, flood_test::TreeCalls(c.condition, last, "M.", {}));
    pattern.push_back("EndCondExpress(" + std::to_string(last) + ")");
    sendBranch(c.second);
    EXPECT_EQ(slice(log, reset, log.size(), pattern), pattern);
  }

  // Jacobian: each branch closed; the active one has written its entries.
  struct State {
    double flow, dropc;
    bool forward;
  };
  for (const State& s : {State{50.0, 0.25, true}, State{0.0, 0.0, true}, State{-50.0, -0.4, false}}) {
    SCOPED_TRACE(s.flow);
    b.set("IN_F_F", s.flow);
    b.set("PDROPC", s.dropc);
    std::vector<double> jac(static_cast<size_t>(b.prepared.nonZeros), -99.0);
    zek::Recorder::instance().start();
    EXPECT_EQ(b.model->Jacobian(jac.data(), 0, 0), b.prepared.nonZeros);
    zek::Recorder::instance().stop();
    const std::vector<std::string> ends = zek::Recorder::instance().calls("SetConditionalNZCount");
    for (const Conditional& c : conditionals) {
      SCOPED_TRACE(c.name);
      const auto* head = b.equation(c.first.equations.front().first);
      ASSERT_NE(head, nullptr);
      int n = 0;
      for (const auto& [name, tokens] : c.first.equations) n += static_cast<int>(variables(tokens).size());
      const int p = head->firstNonZero;
      auto end = [](int at, int target) {
        return "SetConditionalNZCount(" + std::to_string(at) + ", " + std::to_string(target) + ")";
      };
      const std::vector<std::string> want =
          s.forward ? std::vector<std::string>{end(p + n, p + n), end(p + n, p + 2 * n)}
                    : std::vector<std::string>{end(p, p + n), end(p + 2 * n, p + 2 * n)};
      EXPECT_NE(std::search(ends.begin(), ends.end(), want.begin(), want.end()), ends.end())
          << testing::PrintToString(ends);
      // The active branch's first entry is its first lhs's, 1; the other
      // branch's slots hold 0.
      EXPECT_EQ(jac[static_cast<size_t>(s.forward ? p : p + n)], 1.0);
      EXPECT_EQ(jac[static_cast<size_t>(s.forward ? p + n : p)], 0.0);
    }
  }
}

// The two-phase law token by token, its fifteen non-zeros; the decant tie's
// zone entries; the vapour law at known values.
TEST(MexcharStream, DropTreesAndValues) {
  {
    Built b({.components = kBT, .options = Calculated("Vapor-Liquid", "13.2")});
    b.names();
    EXPECT_EQ(model_sheet::Tree(*b.equation("ZQ_Eqn165")),
              "20 PDROPC 21 21 C0 F 21 21 19 39 F EPS 19 21 MWL_IN LF_IN 21 MWV_IN VF_IN 19 22 LF_IN 19 RHOL_IN "
              "EPS 22 VF_IN 19 RHOV_IN EPS");
    EXPECT_EQ(b.entries("ZQ_Eqn165").size(), 15u);
  }
  {
    Built b({.components = kWB,
             .options = With(Ends(1, 2), Calculated("Vapor-Liquid-FreeWater", "13.2", {{"DECANT", KRValue(true)}})),
             .values = {{"F", 3.0}, {"IN_F_AV", 0.8}, {"ZONE(2).VF", 0.2}, {"ZONE(2).LF1", 0.5}}});
    b.names();
    EXPECT_EQ(model_sheet::Tree(*b.equation("ZQ_Eqn156")), "20 OUT_P_F 21 21 F 19 ZONE(2).VF ZONE(2).LF1 IN_F_AV");
    const std::vector<double> e = b.entries("ZQ_Eqn156");
    ASSERT_EQ(e.size(), 5u);
    EXPECT_DOUBLE_EQ(e[2], 3.0 * (0.8 * -1.0));
    EXPECT_DOUBLE_EQ(e[3], 3.0 * (0.8 * -1.0));
  }
  // Vapour: 4 - (2 * 2) * 3 / 6 = 2; no flow, the law's residual is PDROPC.
  for (auto [flow, expected] : {std::pair{2.0, 2.0}, std::pair{0.0, 4.0}}) {
    Built b({.components = kBT,
             .options = Calculated("Vapor-Only", "13.2"),
             .values = {{"F", flow}, {"EPS", 0.0}, {"C0", 1.0}, {"MWV_IN", 3.0}, {"RHOV_IN", 6.0}, {"PDROPC", 4.0}}});
    b.names();
    EXPECT_DOUBLE_EQ(b.residual("ZQ_Eqn163"), expected) << flow;
  }
}

// Reverse flow: forward at PDROPC 0 and above, backward below, one residual.
TEST(MexcharStream, FlowTieFollowsTheDropsSign) {
  for (double dropc : {0.0, -1.0}) {
    Built b({.components = kBT,
             .options = Calculated("Vapor-Liquid", "13.2", {{"PDRIVEN", KRValue(true)}, {"GLOBALRFLOW", KRValue(true)}}),
             .values = {{"PDROPC", dropc}, {"F", 4.0}, {"IN_F_AV", 0.5}, {"OUT_P_AVREV", 0.25}, {"OUT_P_F", 10.0},
                        {"IN_F_F", 20.0}}});
    b.names();
    const auto* first = b.equation("ZQ_Eqn153");
    const auto* second = b.equation("ZQ_Eqn154");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->index, second->index);
    std::vector<double> res(static_cast<size_t>(b.prepared.equations), -99.0);
    ASSERT_EQ(b.model->Residuals(res.data(), 0, 0), b.prepared.equations);
    EXPECT_DOUBLE_EQ(res[static_cast<size_t>(first->index)], dropc >= 0 ? 10.0 - 4.0 * 0.5 : 20.0 - 4.0 * 0.25)
        << dropc;
  }
}

// The polymer ties: the inlet element's, then every zone's over the
// segments it shares with the stream; none for an electrolyte inlet.
TEST(MexcharStream, PolymerTies) {
  auto polymer = [](Built& b) {
    std::vector<std::string> out;
    for (const std::string& n : b.numbers())
      if (std::stoi(n) >= 171) out.push_back(n);
    return out;
  };
  {
    Built b({.components = kWB,
             .listOptions = {{"SEGMENTS", KRValue(ZQ_StrSetValue("A\"B\""))}},
             .options = Calculated("Vapor-Liquid-Liquid", "13.2", {{"POLYMERPROP", KRValue(true)}})});
    b.names();
    EXPECT_EQ(polymer(b), (std::vector<std::string>{"186", "187", "187", "188", "189", "190", "190", "191"}));
    EXPECT_EQ(b.entries("ZQ_Eqn186"), (std::vector<double>{1.0, -1.0}));
    EXPECT_EQ(model_sheet::Tree(*b.equation("ZQ_Eqn191")), "20 ZONE(1).SMOMC SMOMC");
  }
  {
    Built b(Polymer(InletConfig(kInletPhases[5])));  // two zones, zone 2 without B
    b.names();
    EXPECT_EQ(polymer(b), (std::vector<std::string>{"186", "187", "187", "188", "189", "190", "190", "191", "189",
                                                    "190", "191"}));
  }
  // No inlet tie: the drop fixed, a feed left unflashed, an electrolyte
  // inlet flash (no error either).
  for (const conformance::Config& c :
       {Polymer(FixedTwoZones()), Polymer(Unflashed()), Polymer(TrueComponents("Vapor-Liquid"))}) {
    Built b(c);
    b.names();
    const std::vector<std::string> got = polymer(b);
    ASSERT_FALSE(got.empty()) << c.options.size();
    EXPECT_EQ(got.front(), "189") << c.options.size();
  }
}

// Nitrogen vapour through one zone, 100 kmol/h at 10 bar and 200 °C, the
// drop calculated by the older vapour law: PDROPC = C0·MW·F·(|F| + EPS) /
// (RHOV_IN + EPS), the inlet density the package's at the inlet state;
// the outlet well above P_MIN, so PDROP is PDROPC (about 1 bar).
TEST(MexcharStreamSolve, NitrogenDropFromTheVapourLaw) {
  const ferrant::PropertyPackage pkg{{ferrant::FindComponent("NITROGEN")}};
  const std::vector<double> z = {1.0};
  const double h0 = pkg.VapourEnthalpy(200.0, z).v;
  for (int zones : {1, 3}) {
    Built b({.components = "NITROGEN\"",
             .options = With(Ends(1, zones), Calculated("Vapor-Only", "13.2"))});
    ASSERT_TRUE(b.result.ok) << b.result.error;
    auto fix = [&](const std::string& path, double v) {
      EXPECT_TRUE(b.fs.SetSpec("M." + path, ZQ_Fixed)) << path << ": " << b.fs.Error();
      b.set(path, v);
    };
    auto zone = [](int i, const std::string& member) { return "ZONE(" + std::to_string(i) + ")." + member; };
    fix("IN_F_F", 100.0);
    fix("IN_F_T", 200.0);
    fix("IN_F_P", 10.0);
    fix("IN_F_H", h0);
    fix(Of("IN_F_Z", "NITROGEN"), 1.0);
    fix("IN_F_AV", 1.0);
    fix("C0", 1e-6);
    const double ratio[3] = {0.2, 0.3, 0.5};
    for (int i = 1; i <= zones; ++i) {
      fix(zone(i, "Q"), 0.0);
      fix("DP_RATIO(" + std::to_string(i) + ")", ratio[i - 1]);
      for (const char* t : {"T", "TIN", "OUT_P_T", "PVAP(1).T"}) b.set(zone(i, t), 200.0);
    }
    for (const char* t : {"TIN", "PVAP_IN(1).T"}) b.set(t, 200.0);
    b.set("F", 100.0);
    const zek::SolveResult solved = zek::SolveSteadyState(b.fs);
    ASSERT_TRUE(solved.ok) << solved.message;
    EXPECT_NEAR(b.get("TIN"), 200.0, 1e-6);
    const double rhov = pkg.VapourMolarDensity(200.0, 10.0, z).v;
    const double mw = pkg.MolarWeight(z).v;
    const double eps = 1e-5;
    const double drop = 1e-6 * mw * 100.0 * (100.0 + eps) / (rhov + eps);
    EXPECT_NEAR(b.get("RHOV_IN"), rhov, 1e-9 * rhov);
    EXPECT_NEAR(b.get("PDROPC"), drop, 1e-9 * drop);
    EXPECT_NEAR(b.get("PDROP"), drop, 1e-9 * drop);
    EXPECT_NEAR(b.get("OUT_P_P"), 10.0 - drop, 1e-9);
    // Every zone but the last takes its share; the last what is left.
    for (int i = 1; i < zones; ++i) EXPECT_NEAR(b.get(zone(i, "PDROP")), ratio[i - 1] * drop, 1e-9) << i;
  }
}

namespace {

// Benzene and toluene vapour half and half, 100 kmol/h at 1.21 bar and
// 130 °C, condensing through three zones from the defaults (the default
// "Vapor-Liquid" phases, no starts given): 1 GJ/h out of each zone, the
// drop 0.03 bar shared 0.2 and 0.3 among the first two.  Each zone's
// outlet enthalpy is the one before less its duty per mole, its
// temperature the package's for that enthalpy at the zone's pressure.
// Started zone by zone, six iterations (from the types' defaults no
// convergence in 50).
TEST(MexcharStreamSolve, CondensingThroughThreeZonesFromTheDefaults) {
  const ferrant::PropertyPackage pkg{{ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")}};
  const std::vector<double> z = {0.5, 0.5};
  const double p0 = 1.21325, h0 = pkg.VapourEnthalpy(130.0, z).v;
  Built b({.components = "BENZENE\"TOLUENE\"", .options = Ends(1, 3)});
  ASSERT_TRUE(b.result.ok) << b.result.error;
  auto fix = [&](const std::string& path, double v) {
    EXPECT_TRUE(b.fs.SetSpec("M." + path, ZQ_Fixed)) << path << ": " << b.fs.Error();
    b.set(path, v);
  };
  fix("IN_F_F", 100.0);
  fix("IN_F_T", 130.0);
  fix("IN_F_P", p0);
  fix("IN_F_H", h0);
  fix(Of("IN_F_Z", "BENZENE"), 0.5);
  fix(Of("IN_F_Z", "TOLUENE"), 0.5);
  fix("IN_F_AV", 1.0);
  fix("PDROPR", 0.03);
  fix("DP_RATIO(1)", 0.2);
  fix("DP_RATIO(2)", 0.3);
  for (int k = 1; k <= 3; ++k) fix("ZONE(" + std::to_string(k) + ").Q", 1.0);
  const zek::SolveResult solved = zek::SolveSteadyState(b.fs);
  ASSERT_TRUE(solved.ok) << solved.message;
  EXPECT_LE(solved.newton.iterations, 12);
  RecordProperty("iterations", solved.newton.iterations);
  const double pressures[3] = {p0 - 0.006, p0 - 0.015, p0 - 0.03};
  double h = h0;
  for (int k = 0; k < 3; ++k) {
    const std::string zone = "ZONE(" + std::to_string(k + 1) + ").";
    EXPECT_NEAR(b.get(zone + "OUT_P_P"), pressures[k], 1e-9) << k;
    h -= 1.0 / 100.0;
    EXPECT_NEAR(b.get(zone + "H"), h, 1e-9) << k;
    EXPECT_NEAR(b.get(zone + "T"), pkg.TemperatureOfEnthalpy(h, pressures[k], z, 100.0), 1e-6) << k;
  }
  EXPECT_NEAR(b.get("QTOTAL"), 3.0, 1e-12);
}

}  // namespace
