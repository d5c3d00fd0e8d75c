// The basic reactor vessel: every configuration that changes its
// equations through the shared conformance check, the names and counts
// of each, its members and assignments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "boundary/dsl.h"
#include "boundary/frame.h"
#include "models/reactors/reactor_base/reactor_base.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"

extern "C" {
extern int _CompatibilityREACTORBASE;
extern int _JacDataREACTORBASE;
int* REACTORBASEPropertyInfo();
}

namespace {

using model_sheet::Built;
using model_sheet::Case;
using model_sheet::Join;
using model_sheet::NamesAndCounts;
using model_sheet::Values;
using Stubs = std::vector<std::pair<std::string, std::string>>;
using Options = std::vector<std::pair<std::string, KRValue>>;
using Prepare = std::function<void(zek::Flowsheet&, ZQ_ModelType&, bool)>;

std::string Feed(const char* j, const std::string& member) {
  return std::string("IN_F.CONNECTION(\"") + j + "\")." + member;
}
Values FeedState(const char* j, double f, double za, double frac, double p = 3.0) {
  return {{Feed(j, "F"), f}, {Feed(j, "Z(\"A\")"), za}, {Feed(j, "Z(\"B\")"), 1.0 - za},
          {Feed(j, "H"), -0.2}, {Feed(j, "P"), p}, {Feed(j, "FRAC"), frac}};
}

// A vessel away from every switch, tie and window edge: T inside the
// duty window, P inside the pressure window, VL between the heel and V,
// QHT apart from QL, FL_MED above EPS.
const Values kVessel = {
    {"FIN", 10.0}, {"ZIN(\"A\")", 0.3}, {"ZIN(\"B\")", 0.7}, {"HIN", -0.2}, {"PIN", 3.0},
    {"ZTANK(\"A\")", 0.35}, {"ZTANK(\"B\")", 0.62}, {"MC(\"A\")", 4.1}, {"MC(\"B\")", 6.3},
    {"M", 10.7}, {"ML", 8.2}, {"ML1", 5.1}, {"ML2", 2.9}, {"MV", 1.3}, {"E", -2.1},
    {"T", 50.0}, {"P", 2.0}, {"FOUT", 9.5}, {"F_OUT", 9.7}, {"H_OUT", -0.15},
    {"AV_OUT", 0.9}, {"AV(\"Liquid\")", 0.8}, {"AV(\"Vapor\")", 0.6},
    {"FL_OUT", 7.0}, {"FV_OUT", 2.4}, {"FML_OUT", 150.0}, {"FL_OUTR", 7.5}, {"FML_OUTR", 160.0},
    {"FV_OUTR", 2.6}, {"FL_OVERFLOW", 0.3}, {"FV_OVERFLOW", 0.2}, {"VF_OUT", 0.3},
    {"Q", 0.5}, {"QR", 0.6}, {"QHT", 0.7}, {"QL", 0.4}, {"V", 1.8}, {"V_TANK", 1.7},
    {"VV", 0.9}, {"VL", 0.8}, {"VL1", 0.5}, {"VL2", 0.35}, {"T_MED", 80.0}, {"UA", 2.0},
    {"TMED_IN", 90.0}, {"TMED_OUT", 70.0}, {"TNORM", 51.0}, {"LMTD", 25.0}, {"HEATCP", 4000.0},
    {"FL_MED", 500.0}, {"MASS_MED", 300.0}, {"LAMBDA_HEAT", 2000.0},
    {"RHOL", 12.0}, {"RHOL1", 11.0}, {"RHOL2", 50.0}, {"RHOV", 0.08},
    {"HL", -0.25}, {"HV", -0.1}, {"MWL", 21.0}, {"LF", 0.7}, {"LF1", 0.45}, {"LF2", 0.25}, {"VF", 0.2},
    {"DIAM", 1.0}, {"L", 2.0}, {"LEVEL", 0.9}, {"LEVEL2", 0.3}, {"P_DROP", 0.9}, {"P_DROPR", 1.1},
    {"OUT_HS.Q", -0.4}};
const Values kOneFeed = Join({kVessel, FeedState("f1", 10.0, 0.3, 0.9)});

const Stubs kOne = {{"IN_F", "f1"}};
const Stubs kHeatStreams = {{"IN_F", "f1"}, {"IN_HS", "h1"}, {"IN_HS", "h2"}};
const Values kStreams = {{"IN_HS.CONNECTION(\"h1\").Q", 0.3}, {"IN_HS.CONNECTION(\"h2\").Q", 0.25}};

Options Cstr(const char* phases, const char* heat = "Constant duty") {
  return {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue(phases)}, {"HEATOPT", KRValue(heat)}};
}

// Set once the build has made them, then built again, as a user does.
Prepare After(std::function<void(zek::Flowsheet&)> change) {
  return [change](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
    if (!built) return;
    change(fs);
    const zek::BuildResult r = fs.Build();
    EXPECT_TRUE(r.ok) << r.error;
  };
}
const Prepare kPressureDriven = After([](zek::Flowsheet& fs) {
  EXPECT_TRUE(fs.SetValue("GLOBALPDRIVEN", KRValue(true))) << fs.Error();
});

conformance::Config Config(Options options, Stubs stubs = kOne, Values values = kOneFeed, Prepare prepare = {}) {
  return {.type = "REACTORBASE", .options = std::move(options), .stubs = std::move(stubs),
          .values = std::move(values), .prepare = std::move(prepare), .baseLast = "IN_F"};
}

}  // namespace

// --- conformance: every configuration that changes the equations -----------------------------
VR_CONFORMANCE(REACTORBASE_instantaneous, (Config({})));
VR_CONFORMANCE(REACTORBASE_heat_streams, (Config({}, kHeatStreams, Join({kOneFeed, kStreams}))));
VR_CONFORMANCE(REACTORBASE_heat_streams_out_linked,
               (Config({}, {{"IN_F", "f1"}, {"IN_HS", "h1"}, {"IN_HS", "h2"}, {"OUT_HS", ""}},
                      Join({kOneFeed, kStreams}))));
VR_CONFORMANCE(REACTORBASE_cstr_vapour, (Config(Cstr("Vapor-Only"))));
VR_CONFORMANCE(REACTORBASE_cstr_liquid, (Config(Cstr("Liquid-Only"))));
VR_CONFORMANCE(REACTORBASE_cstr_free_water, (Config(Cstr("Liquid-FreeWater"))));
VR_CONFORMANCE(REACTORBASE_cstr_vapour_liquid, (Config(Cstr("Vapor-Liquid"))));
VR_CONFORMANCE(REACTORBASE_cstr_two_liquids, (Config(Cstr("Vapor-Liquid-Liquid"))));
VR_CONFORMANCE(REACTORBASE_cstr_vapour_free_water, (Config(Cstr("Vapor-Liquid-FreeWater"))));
VR_CONFORMANCE(REACTORBASE_cstr_pressure_driven,
               (Config(Cstr("Vapor-Liquid"), kOne, kOneFeed, kPressureDriven)));
VR_CONFORMANCE(REACTORBASE_cstr_pressure_driven_drop_free,
               (Config(Cstr("Vapor-Liquid"), kOne, kOneFeed, After([](zek::Flowsheet& fs) {
                        EXPECT_TRUE(fs.SetValue("GLOBALPDRIVEN", KRValue(true))) << fs.Error();
                        EXPECT_TRUE(fs.SetSpec("M.P_DROPR", ZQ_Free)) << fs.Error();
                      }))));
VR_CONFORMANCE(REACTORBASE_cstr_liquid_drop_fixed,
               (Config(Cstr("Liquid-Only"), kOne, kOneFeed, After([](zek::Flowsheet& fs) {
                        EXPECT_TRUE(fs.SetSpec("M.P_DROPR", ZQ_Fixed)) << fs.Error();
                      }))));
VR_CONFORMANCE(REACTORBASE_constant_temperature, (Config(Cstr("Liquid-Only", "Constant temperature"))));
VR_CONFORMANCE(REACTORBASE_lmtd, (Config(Cstr("Liquid-Only", "LMTD"))));
VR_CONFORMANCE(REACTORBASE_condensing, (Config(Cstr("Liquid-Only", "Condensing"))));
VR_CONFORMANCE(REACTORBASE_evaporating, (Config(Cstr("Liquid-Only", "Evaporating"))));
VR_CONFORMANCE(REACTORBASE_dynamic_medium, (Config(Cstr("Liquid-Only", "Dynamic"))));
VR_CONFORMANCE(REACTORBASE_three_feeds,
               (Config({}, {{"IN_F", "f1"}, {"IN_F", "f2"}, {"IN_F", "f3"}},
                      Join({kVessel, FeedState("f1", 3.0, 0.2, 0.3, 3.2), FeedState("f2", 4.0, 0.5, 0.7, 3.0),
                            FeedState("f3", 3.0, 0.1, 0.5, 3.4)}))));

namespace {
struct Vessel : Built<ZQ_REACTORBASE> {
  explicit Vessel(const conformance::Config& c) : Built<ZQ_REACTORBASE>(c, "REACTORBASE") {}
};
// Statement names; a procedure call's equations carry their output's
// position ("ZQ_Eqn78[1]").
const std::set<int> kCalls = {58, 60, 62, 63, 78, 84, 95, 97, 98, 99};
std::vector<std::string> Eqns(std::initializer_list<int> numbers) {
  std::vector<std::string> out;
  for (int n : numbers) out.push_back("ZQ_Eqn" + std::to_string(n) + (kCalls.count(n) ? "[1]" : ""));
  return out;
}
}  // namespace

// Names, equations and non-zeros of every configuration, the mixer's
// included (one feed: 5 equations, 10 non-zeros); two components.  The
// vessel's own: "Instantaneous" without heat streams 6 and 17 (PQSPEC's
// 3 among them); each heat stream adds one non-zero to 93, and row 79
// one more equation; a "Vapor-Liquid" stirred tank 2n + 24 equations.
TEST(ReactorBase, NamesAndCountsPerConfiguration) {
  const std::vector<NamesAndCounts> rows = {
      {"REACTORBASE_instantaneous", Eqns({57, 71, 78, 93, 94, 96}), Eqns({10, 79, 95, 97}), 11, 27},
      {"REACTORBASE_heat_streams", Eqns({57, 71, 78, 79, 93, 94, 96}), Eqns({95}), 12, 30},
      {"REACTORBASE_heat_streams_out_linked", Eqns({57, 71, 78, 93}), Eqns({79}), 11, 29},
      {"REACTORBASE_cstr_vapour", Eqns({10, 11, 15, 16, 58, 59, 73, 76, 97}), Eqns({57, 98}), 21, 71},
      {"REACTORBASE_cstr_liquid", Eqns({10, 12, 15, 17, 60, 61, 74, 77, 97, 98}), Eqns({57, 99}), 22, 74},
      {"REACTORBASE_cstr_free_water", Eqns({13, 18, 19, 20, 21, 22, 60, 61, 74, 77, 98}), Eqns({99}), 26, 86},
      {"REACTORBASE_cstr_vapour_liquid", Eqns({14, 23, 27, 62, 63, 64, 66, 67, 68, 69, 70, 75, 76, 96}),
       Eqns({65, 95, 99}), 33, 113},
      {"REACTORBASE_cstr_two_liquids", Eqns({14, 28, 36, 62, 63, 64, 75, 76, 98, 99}), Eqns({23}), 38, 129},
      {"REACTORBASE_cstr_vapour_free_water", Eqns({14, 28, 36, 99}), Eqns({13}), 38, 129},
      {"REACTORBASE_cstr_pressure_driven", Eqns({65, 70, 95}), Eqns({66, 67, 68, 69, 96}), 30, 110},
      {"REACTORBASE_cstr_pressure_driven_drop_free", Eqns({65, 96}), Eqns({95}), 30, 109},
      {"REACTORBASE_cstr_liquid_drop_fixed", Eqns({95}), Eqns({96}), 22, 75},
      {"REACTORBASE_constant_temperature", Eqns({80}), Eqns({78, 81}), 22, 76},
      {"REACTORBASE_lmtd", Eqns({81, 82, 83, 84}), Eqns({78, 80}), 25, 89},
      {"REACTORBASE_condensing", Eqns({85, 86, 87}), Eqns({88}), 24, 83},
      {"REACTORBASE_evaporating", Eqns({88, 89, 90}), Eqns({85}), 24, 83},
      {"REACTORBASE_dynamic_medium", Eqns({91, 92}), Eqns({78}), 23, 87},
      {"REACTORBASE_three_feeds", Eqns({57}), {}, 11, 66},
  };
  for (const auto& r : rows) model_sheet::ExpectNamesAndCounts<Vessel>(r);
}

// The specifications the assignments give, by reactor type, phases,
// pressure drive and heat option.  Unlisted variables stay free.
TEST(ReactorBase, SpecificationsByOption) {
  struct Row {
    const char* config;
    ZQ_SpecType p, dropr, qr, tmedOut;
  };
  const std::vector<Row> rows = {
      {"REACTORBASE_instantaneous", ZQ_Fixed, ZQ_Free, ZQ_Fixed, ZQ_Free},
      {"REACTORBASE_heat_streams", ZQ_Fixed, ZQ_Free, ZQ_Free, ZQ_Free},
      {"REACTORBASE_heat_streams_out_linked", ZQ_Fixed, ZQ_Free, ZQ_Fixed, ZQ_Free},
      {"REACTORBASE_cstr_vapour_liquid", ZQ_Free, ZQ_Free, ZQ_Fixed, ZQ_Free},
      {"REACTORBASE_cstr_pressure_driven", ZQ_Free, ZQ_Fixed, ZQ_Fixed, ZQ_Free},
      {"REACTORBASE_cstr_free_water", ZQ_Fixed, ZQ_Free, ZQ_Fixed, ZQ_Free},
      {"REACTORBASE_lmtd", ZQ_Fixed, ZQ_Free, ZQ_Free, ZQ_Free},
      {"REACTORBASE_dynamic_medium", ZQ_Fixed, ZQ_Free, ZQ_Free, ZQ_Initial},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.config);
    Vessel b(Case(r.config));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    EXPECT_EQ(b.spec("P"), r.p);
    EXPECT_EQ(b.spec("P_DROPR"), r.dropr);
    EXPECT_EQ(b.spec("QR"), r.qr);
    EXPECT_EQ(b.spec("TMED_OUT"), r.tmedOut);
    EXPECT_EQ(b.spec("UA"), ZQ_Fixed);
    EXPECT_EQ(b.spec("MC(\"A\")"), ZQ_Free);
    EXPECT_EQ(b.spec("E"), ZQ_Free);
  }
  // A reactor type in other letter case takes the same branch: "pfr"
  // fixes the specified drop, not the pressure, whatever the drive.
  Vessel pfr(Config({{"RTYPE", KRValue("pfr")}}));
  ASSERT_TRUE(pfr.result.ok) << pfr.result.error;
  EXPECT_EQ(pfr.spec("P_DROPR"), ZQ_Fixed);
  EXPECT_EQ(pfr.spec("P"), ZQ_Free);
}

// The defaults: an even composition, AV over STRAVAIL's members, and AV
// following a later change of STRAVAIL.
TEST(ReactorBase, DefaultsAndTheAvailabilitySet) {
  Vessel b(Config({}, kOne, {}));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  ZQ_REACTORBASE& m = *b.model;
  for (auto* a : {&m.ZTANK, &m.X, &m.ZDELAY, &m.Z_OUT}) EXPECT_DOUBLE_EQ((*a)("B").v(), 0.5);
  EXPECT_DOUBLE_EQ((*m.PI).v(), 3.141593);
  EXPECT_DOUBLE_EQ(m.TIMESCALER.v(), 3600.0);
  auto has = [&](const char* s) { return (*m.AV).Find(s) != nullptr; };
  EXPECT_TRUE(has("Liquid") && has("Vapor") && !has("Solid"));
  EXPECT_DOUBLE_EQ(m.AV("VAPOR").v(), 1.0);  // looked up without regard to case

  ASSERT_TRUE(b.fs.SetValue("STRAVAIL", ZQ_StrSetValue("Liquid\"Solid\"Vapor\""))) << b.fs.Error();
  const zek::BuildResult r = b.fs.Build();
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(has("Liquid") && has("Vapor") && has("Solid"));
}

// The generated maxima's indicators: every tied element answers 1;
// past the last element, and with no element, the most negative double.
TEST(ReactorBase, MaximaAndSums) {
  Vessel b(Case("REACTORBASE_three_feeds"));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  ZQ_REACTORBASE& m = *b.model;
  b.set(Feed("f3", "FRAC"), 0.7);
  EXPECT_DOUBLE_EQ(m.Max332301112(-1, 0.0), 0.7);
  EXPECT_EQ(m.Max332301112(0, 0.7), 0.0);
  EXPECT_EQ(m.Max332301112(1, 0.7), 1.0);
  EXPECT_EQ(m.Max332301112(2, 0.7), 1.0);
  EXPECT_EQ(m.Max332301112(3, 0.7), -DBL_MAX);
  EXPECT_EQ(m.Sigma332331232(), 0.0);
  EXPECT_DOUBLE_EQ(m.Sigma332270576(), 0.35 + 0.62);
  b.set("AV(\"Liquid\")", 0.4);
  b.set("AV(\"Vapor\")", 0.4);
  EXPECT_DOUBLE_EQ(m.Max332307136(-1, 0.0), 0.4);
  EXPECT_EQ(m.Max332307136(1, 0.4), 1.0);
}

// --- solved by hand --------------------------------------------------------------------------
// Instantaneous reactor: one feed of 10 kmol/h at -0.2 GJ/kmol and 3 bar,
// QR 0.5 GJ/h, T 50 C, F_OUT 10, P 2 bar.
TEST(ReactorBaseSolved, InstantaneousReactor) {
  Vessel b(Config({}, kOne, {}));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  for (const auto& [path, v] : FeedState("f1", 10.0, 0.3, 0.85)) {
    ASSERT_TRUE(b.fs.SetSpec("M." + path, ZQ_Fixed)) << b.fs.Error();
    b.set(path, v);
  }
  for (const auto& [path, v] : Values{{"T", 50.0}, {"F_OUT", 10.0}}) {
    ASSERT_TRUE(b.fs.SetSpec("M." + path, ZQ_Fixed)) << b.fs.Error();
    b.set(path, v);
  }
  b.set("QR", 0.5);
  b.set("P", 2.0);
  const zek::SolveResult r = zek::SolveSteadyState(b.fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_NEAR(b.get("H_OUT"), -0.15, 1e-9);
  EXPECT_NEAR(b.get("P_DROP"), 1.0, 1e-9);
  EXPECT_NEAR(b.get("P_DROPR"), 1.0, 1e-9);
  EXPECT_NEAR(b.get("OUT_HS.Q"), -0.5, 1e-9);
  EXPECT_NEAR(b.get("AV_OUT"), 0.85, 1e-12);
}

// IN_F is required: a vessel without a feed is refused before any solve,
// naming the vessel and the port.
TEST(ReactorBaseSolved, NoFeedIsRefusedByTheAssembly) {
  zek::Flowsheet fs;
  fs.ComponentList("Default").SetComponents("A\"B\"");
  ASSERT_NE(fs.AddModel("REACTORBASE", "R1"), nullptr);
  ASSERT_TRUE(fs.Build().ok);
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("R1"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("IN_F"), std::string::npos) << r.message;
}

// A two-phase stirred tank whose STRAVAIL lacks "Vapor": the set-up fails,
// naming AV and the element.
TEST(ReactorBase, MissingAvailabilityElementFailsTheSetUp) {
  Vessel b(Config(Cstr("Vapor-Liquid"), kOne, {}));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  ASSERT_TRUE(b.fs.SetValue("STRAVAIL", ZQ_StrSetValue("Liquid\"Solid\""))) << b.fs.Error();
  ASSERT_TRUE(b.fs.Build().ok);
  zek::PreparedObject prepared;
  std::string error;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(zek::PrepareObject(*b.model, prepared, error));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("no element M.AV(\"VAPOR\")"), std::string::npos) << out;
}

namespace {
// A "Liquid-Only" stirred tank, vertical with elliptical heads, DIAM 1 m,
// L 2 m, its degrees of freedom fixed: the feed (10 kmol/h), RHOL, HL,
// T, F_OUT = FIN and LEVEL; guesses near the answer for the rest.
struct LiquidTank : Vessel {
  explicit LiquidTank(double level, const char* heat = "Constant duty")
      : Vessel(Config(Cstr("Liquid-Only", heat), kOne, {})) {
    EXPECT_TRUE(result.ok) << result.error;
    Values fixed = Join({FeedState("f1", 10.0, 0.3, 0.85),
                         {{"L", 2.0}, {"DIAM", 1.0}, {"RHOL", 12.0}, {"HL", -0.25}, {"T", 50.0},
                          {"F_OUT", 10.0}, {"LEVEL", level}}});
    for (const auto& [path, v] : fixed) {
      EXPECT_TRUE(fs.SetSpec("M." + path, ZQ_Fixed)) << fs.Error();
      set(path, v);
    }
    for (const auto& [path, v] : Values{{"V", 1.8}, {"VL", 0.8}, {"M", 10.0}, {"MC(\"A\")", 3.0},
                                        {"MC(\"B\")", 7.0}, {"ZTANK(\"A\")", 0.3}, {"ZTANK(\"B\")", 0.7},
                                        {"FOUT", 10.0}, {"AV_OUT", 1.0}})
      set(path, v);
  }
};
constexpr double kPi = 3.14159265358979323846;
}  // namespace

TEST(ReactorBaseSolved, LiquidStirredTankAtSteadyState) {
  LiquidTank s(1.0);
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(r.ok) << r.message;
  const double d = 1.0, l = 2.0;
  EXPECT_NEAR(s.get("V"), kPi / 4 * d * d * l + 2 * kPi * d * d * d / 24, 1e-9);
  // The level stands in the shell: the lower 2:1 head (D/4 high) is full.
  const double vl = kPi * d * d * d / 24 + kPi / 4 * d * d * (1.0 - d / 4);
  EXPECT_NEAR(s.get("VL"), vl, 1e-9);
  EXPECT_NEAR(s.get("M"), 12.0 * vl, 1e-9);
  EXPECT_NEAR(s.get("ZTANK(\"A\")"), 0.3, 1e-9);
  EXPECT_NEAR(s.get("ZTANK(\"B\")"), 0.7, 1e-9);
  EXPECT_NEAR(s.get("FOUT"), 10.0, 1e-9);
  EXPECT_NEAR(s.get("AV_OUT"), 1.0, 1e-9);
  EXPECT_NEAR(s.get("FL_OVERFLOW"), 0.0, 1e-9);
}

// The stirred tank's runs over the tolerances a user sets (absTol relTol /
// 100), each check's bound scaled to the run's.
class ReactorBaseRun : public ::testing::TestWithParam<double> {
 protected:
  static zek::IntegrationOptions RunOptions() {
    zek::IntegrationOptions o;
    o.relTol = GetParam();
    o.absTol = GetParam() / 100;
    return o;
  }
};

// The same tank from given holdups: FOUT and F_OUT at FIN, the contents
// at z_old = (0.6, 0.4) and the feed at z_new = (0.3, 0.7).  With the
// holdup constant the contents relax as z_new + (z_old - z_new)
// exp(-t FIN / M), t in hours (TIMESCALER 3600).  Over 1.2 time constants
// of a decay the steps' local errors add up to a few relTol of the
// fraction (0.6 at most): the run within 20 relTol of it, at relTol 1e-4
// 1.2e-3, which a residence time 10 % off (1e-2 at t 1 h) still fails.
// The holdup stays exactly (FIN - FOUT, the balances' sum, is 0 on every
// step): 1e-6 at every tolerance.
TEST_P(ReactorBaseRun, LiquidStirredTankRelaxesToTheFeed) {
  const double relTol = GetParam();
  LiquidTank s(1.0);
  const double d = 1.0;
  const double m0 = 12.0 * (kPi * d * d * d / 24 + kPi / 4 * d * d * (1.0 - d / 4));
  ASSERT_TRUE(s.fs.SetSpec("M.LEVEL", ZQ_Free)) << s.fs.Error();
  ASSERT_TRUE(s.fs.SetSpec("M.FOUT", ZQ_Fixed)) << s.fs.Error();
  s.set("FOUT", 10.0);
  for (const auto& [path, v] : Values{{"MC(\"A\")", 0.6 * m0}, {"MC(\"B\")", 0.4 * m0}, {"E", -0.2 * m0}}) {
    ASSERT_TRUE(s.fs.SetSpec("M." + path, ZQ_Initial)) << s.fs.Error();
    s.set(path, v);
  }
  zek::Integrator run(s.fs, RunOptions());
  ASSERT_TRUE(run.Record("M.ZTANK(\"A\")"));
  ASSERT_TRUE(run.Record("M.M"));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
  ASSERT_GT(run.Times().size(), 5u);
  for (size_t k = 0; k < run.Times().size(); ++k) {
    const double t = run.Times()[k];
    EXPECT_NEAR(run.Series(0)[k], 0.3 + 0.3 * std::exp(-t * 10.0 / m0), 20.0 * relTol * 0.6) << t;
    EXPECT_NEAR(run.Series(1)[k], m0, 1e-6) << t;
  }
}

// The heat options at steady state, the medium fixed (UA 2, T_MED 80,
// TMED_IN 90, HEATCP 4000, LAMBDA_HEAT 2000) against T 50: each duty as
// its form gives it.
TEST(ReactorBaseSolved, HeatOptionsAtSteadyState) {
  const double ua = 2.0 * 0.0036, cp = 4000.0;
  struct Row {
    const char* heat;
    double flMed;
    std::function<double(LiquidTank&)> expected;
  };
  const std::vector<Row> rows = {
      {"Constant temperature", 500.0, [&](LiquidTank&) { return ua * (80.0 - 50.0); }},
      {"LMTD", 500.0,
       [&](LiquidTank& s) { return 500.0 * cp * (90.0 - s.get("TMED_OUT")) / 1e6; }},
      // Condensing: the area limits (QHT), then the medium's flow (QL).
      {"Condensing", 500.0, [&](LiquidTank&) { return ua * (80.0 - 50.0); }},
      {"Condensing", 0.05, [&](LiquidTank&) { return 0.05 * 2000.0 * 0.001; }},
      {"Dynamic", 500.0,
       [&](LiquidTank&) {
         const double out = (500.0 * cp * 90.0 + 1e6 * ua * 50.0) / (500.0 * cp + 1e6 * ua);
         return ua * (out - 50.0);
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.heat) + " " + std::to_string(r.flMed));
    LiquidTank s(1.0, r.heat);
    for (const auto& [path, v] : Values{{"UA", 2.0}, {"T_MED", 80.0}, {"TMED_IN", 90.0}, {"HEATCP", cp},
                                        {"FL_MED", r.flMed}, {"LAMBDA_HEAT", 2000.0}, {"MASS_MED", 300.0},
                                        {"TMED_OUT", 70.0}, {"LMTD", 30.0}, {"TNORM", 50.0},
                                        {"QHT", 0.2}, {"QL", 0.2}})
      s.set(path, v);
    const zek::SolveResult res = zek::SolveSteadyState(s.fs);
    ASSERT_TRUE(res.ok) << res.message;
    EXPECT_NEAR(s.get("Q"), r.expected(s), 1e-9);
    EXPECT_NEAR(s.get("OUT_HS.Q"), -s.get("Q"), 1e-12);
    if (std::string(r.heat) == "LMTD") {
      EXPECT_NEAR(s.get("Q"), ua * s.get("LMTD"), 1e-9);
      const double hot = 90.0 - 50.0, cold = s.get("TMED_OUT") - 50.0;
      EXPECT_NEAR(s.get("LMTD"), (hot - cold) / std::log(hot / cold), 1e-6);
    }
  }
}

namespace {
// The Jacobian entries of one equation, in the order of its pattern.
std::vector<double> RowEntries(Vessel& b, const std::string& name) {
  b.names();
  std::vector<double> jac(b.prepared.nonZeros, NAN);
  EXPECT_EQ(b.model->Jacobian(jac.data(), 0, 0), b.prepared.nonZeros);
  const auto* e = b.equation(name);
  EXPECT_NE(e, nullptr) << name;
  std::vector<double> out;
  for (size_t k = 0; e && k < jac.size(); ++k)
    if (b.prepared.rows[k] == e->index) out.push_back(jac[k]);
  return out;
}
}  // namespace

// At a tie every tied argument gets the seed: two feeds at the largest
// FRAC (row 57), FL_MED at EPS (row 82), QHT equal to QL (rows 87, 90).
TEST(ReactorBase, TiesSeedEveryTiedArgument) {
  Vessel feeds(Case("REACTORBASE_three_feeds"));
  feeds.set(Feed("f1", "FRAC"), 0.7);
  feeds.set(Feed("f2", "FRAC"), 0.7);
  EXPECT_EQ(RowEntries(feeds, "ZQ_Eqn57"), (std::vector<double>{1.0, -1.0, -1.0, 0.0}));

  Vessel lmtd(Case("REACTORBASE_lmtd"));
  lmtd.set("FL_MED", 1e-5);  // EPS
  const double g = 4000.0 * (70.0 - 90.0) / 1e6;
  std::vector<double> row82 = RowEntries(lmtd, "ZQ_Eqn82");
  EXPECT_EQ(std::count_if(row82.begin(), row82.end(), [&](double x) { return std::fabs(x - g) < 1e-15; }), 2)
      << ::testing::PrintToString(row82);

  for (const char* heat : {"condensing", "evaporating"}) {
    Vessel b(Case(std::string("REACTORBASE_") + heat));
    b.set("QL", 0.7);  // QHT
    EXPECT_EQ(RowEntries(b, heat[0] == 'c' ? "ZQ_Eqn87" : "ZQ_Eqn90"), (std::vector<double>{1.0, -1.0, -1.0}))
        << heat;
  }
}

// The entries of rows 11 and 65 in their order, one per occurrence of a
// term (the tank values of every case: ZTANK(A) 0.35, FV_OVERFLOW 0.2,
// FOUT 9.5, ZIN(A) 0.3, FIN 10; AV Vapor 0.6, Liquid 0.8, VF_OUT 0.3).
TEST(ReactorBase, EntriesOfTheComponentBalanceAndTheDrivenVapourOutlet) {
  auto expectNear = [](const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size()) << ::testing::PrintToString(got);
    for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-12) << k;
  };
  Vessel vapour(Case("REACTORBASE_cstr_vapour"));
  // k_t, TIMESCALER (d(MC) is 0 here), then each product's two factors.
  expectNear(RowEntries(vapour, "ZQ_Eqn11"), {1.0, 0.0, 0.35, 0.2, 0.35, 9.5, -0.3, -10.0});

  Vessel driven(Case("REACTORBASE_cstr_pressure_driven"));
  const double av = 0.6, al = 0.8, vf = 0.3, f = 9.5;
  expectNear(RowEntries(driven, "ZQ_Eqn65"),
             {1.0, -((vf * av) * al + av * ((2.0 - av) - al)), -f * av * al, -f * vf * al, -f * vf * av,
              -f * ((2.0 - av) - al), f * av, f * av});
}

// "Dynamic" medium: from its steady outlet at TMED_IN 90, a step to 60
// with T held relaxes TMED_OUT with the time constant
// MASS_MED HEATCP / (FL_MED HEATCP + 1e6 UA 0.0036) hours.  The run
// within 20 relTol of the medium's 90 K (a few relTol of its size add up
// over the decay): at relTol 1e-4 0.18 K, which a medium's mass or flow
// 10 % off (1 K at one time constant) still fails; from relTol 1e-6 on
// (2e-3 K) so does the tank's share in the outlet's steady value (some
// 0.06 K without the UA term).
TEST_P(ReactorBaseRun, DynamicMediumRelaxesAfterAStep) {
  LiquidTank s(1.0, "Dynamic");
  const double ua = 2.0 * 0.0036, cp = 4000.0, fl = 500.0, mass = 300.0;
  auto steady = [&](double in) { return (fl * cp * in + 1e6 * ua * 50.0) / (fl * cp + 1e6 * ua); };
  const double d = 1.0;
  const double m0 = 12.0 * (kPi * d * d * d / 24 + kPi / 4 * d * d * (1.0 - d / 4));
  ASSERT_TRUE(s.fs.SetSpec("M.LEVEL", ZQ_Free)) << s.fs.Error();
  ASSERT_TRUE(s.fs.SetSpec("M.FOUT", ZQ_Fixed)) << s.fs.Error();
  s.set("FOUT", 10.0);
  for (const auto& [path, v] : Values{{"MC(\"A\")", 0.3 * m0}, {"MC(\"B\")", 0.7 * m0}, {"E", -0.2 * m0}}) {
    ASSERT_TRUE(s.fs.SetSpec("M." + path, ZQ_Initial)) << s.fs.Error();
    s.set(path, v);
  }
  for (const auto& [path, v] : Values{{"UA", 2.0}, {"HEATCP", cp}, {"FL_MED", fl}, {"MASS_MED", mass},
                                      {"TMED_IN", 60.0}, {"TMED_OUT", steady(90.0)}})
    s.set(path, v);
  zek::Integrator run(s.fs, RunOptions());
  ASSERT_TRUE(run.Record("M.TMED_OUT"));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(2.0)) << run.Report().Summary();
  const double tau = mass * cp / (fl * cp + 1e6 * ua);
  ASSERT_GT(run.Times().size(), 5u);
  for (size_t k = 0; k < run.Times().size(); ++k) {
    const double t = run.Times()[k];
    EXPECT_NEAR(run.Series(0)[k], steady(60.0) + (steady(90.0) - steady(60.0)) * std::exp(-t / tau),
                20.0 * GetParam() * 90.0)
        << t;
  }
}

INSTANTIATE_TEST_SUITE_P(Tolerances, ReactorBaseRun, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(i.param))));
                         });

// Members: the mixer's nine, then the vessel's 127 with its fifteen
// global links first; heat ports of host type 2, control ports not
// exported; identity and exports.
TEST(ReactorBase, MembersIdentityAndExports) {
  EXPECT_EQ(_CompatibilityREACTORBASE, 5);
  EXPECT_EQ(_JacDataREACTORBASE, 22);
  EXPECT_EQ(*REACTORBASEPropertyInfo(), 0);
  Vessel b(Case("REACTORBASE_instantaneous"));
  ZQ_REACTORBASE& m = *b.model;
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model REACTORBASE\t2006.5");
  EXPECT_TRUE(m.ContainerDerivesFrom("model reactorbase\t2006.5"));
  EXPECT_TRUE(m.ContainerDerivesFrom("Model INLETMIXERFWD\t2006.5"));
  std::vector<ZQ_Type*> props;
  for (ZQ_Type* p : m.Properties()) props.push_back(p);
  auto at = [&](const std::string& name) {
    for (size_t k = 0; k < props.size(); ++k)
      if (props[k]->Name() == name) return static_cast<int>(k);
    return -1;
  };
  const int in = at("IN_F");
  ASSERT_GE(in, 0);
  EXPECT_EQ(static_cast<int>(props.size()) - in - 1, 127);
  EXPECT_EQ(props[in + 1]->Name(), "DEL_PL");
  EXPECT_EQ(props[in + 15]->Name(), "V_HEEL");
  EXPECT_EQ(props[in + 16]->Name(), "TIMESCALER");
  EXPECT_EQ(props[in + 92]->Name(), "H");
  EXPECT_EQ(props.back()->Name(), "OUTPUTSIGNAL2");
  for (const char* port : {"IN_HS", "OUT_HS"}) EXPECT_EQ(props[at(port)]->HostPortTypeCode(), 2) << port;
  for (const char* port : {"INPUTSIGNAL2", "OUTPUTSIGNAL2"}) EXPECT_FALSE(props[at(port)]->IsToBeExported()) << port;
  EXPECT_TRUE(props[at("IN_HS")]->IsToBeExported());
}

// One group alone writes only its rows, at their places, and returns the
// index after all the vessel's entries; the vessel's groups follow the
// mixer's four.
TEST(ReactorBase, GroupAloneWritesItsRowsOnly) {
  Vessel b(Case("REACTORBASE_cstr_liquid"));
  b.names();
  const int n = b.prepared.equations;
  std::vector<double> full(n, NAN), one(n, NAN);
  ASSERT_EQ(b.model->Residuals(full.data(), 0, 0), n);
  const int row = b.equation("ZQ_Eqn94")->index;
  EXPECT_EQ(b.model->Residuals(one.data(), b.model->m_firstGroup + 6, 0), n);
  for (int k = 0; k < n; ++k) {
    if (k == row)
      EXPECT_DOUBLE_EQ(one[k], full[k]);
    else
      EXPECT_TRUE(std::isnan(one[k])) << k;
  }
  EXPECT_DOUBLE_EQ(full[row], 2.0 + (0.9 - 3.0));  // P + (P_DROP - PIN)
}

// Trees as sent: the sums and maxima as set operators (44, 46), the
// constant before the sum of row 10, the products of row 65.
TEST(ReactorBase, TreesOfTheSetOperatorsAndTheDrivenOutlet) {
  using model_sheet::Tree;
  Vessel streams(Case("REACTORBASE_heat_streams"));
  streams.names();
  EXPECT_EQ(Tree(*streams.equation("ZQ_Eqn57")), "20 AV_OUT 46 " + Feed("f1", "FRAC") + " 0");
  EXPECT_EQ(Tree(*streams.equation("ZQ_Eqn93")),
            "19 OUT_HS.Q 20 Q 44 IN_HS.CONNECTION(\"h1\").Q IN_HS.CONNECTION(\"h2\").Q 0");
  EXPECT_EQ(Tree(*streams.equation("ZQ_Eqn79")), "1 OUT_HS.Q");
  Vessel driven(Case("REACTORBASE_cstr_pressure_driven"));
  driven.names();
  EXPECT_EQ(Tree(*driven.equation("ZQ_Eqn10")), "19 r-1 44 ZTANK(\"A\") ZTANK(\"B\") 0");
  EXPECT_EQ(Tree(*driven.equation("ZQ_Eqn64")), "20 AV_OUT 46 AV(\"Liquid\") AV(\"Vapor\") 0");
  EXPECT_EQ(Tree(*driven.equation("ZQ_Eqn65")),
            "20 FV_OUT 21 FOUT 19 21 21 VF_OUT AV(\"Vapor\") AV(\"Liquid\") 21 AV(\"Vapor\") 20 20 r2 "
            "AV(\"Vapor\") AV(\"Liquid\")");
}

// A user fixing, then freeing, P_DROPR switches group 7 at the next
// solve: the PMINRAMP call while it is fixed, the tie otherwise.
TEST(ReactorBaseSolved, SpecifiedDropSwitchesAtTheNextSolve) {
  Vessel b(Config({}, kOne, {}));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  for (const auto& [path, v] : Join({FeedState("f1", 10.0, 0.3, 0.85), {{"T", 50.0}, {"F_OUT", 10.0}}})) {
    ASSERT_TRUE(b.fs.SetSpec("M." + path, ZQ_Fixed)) << b.fs.Error();
    b.set(path, v);
  }
  ASSERT_TRUE(b.fs.SetSpec("M.P", ZQ_Free)) << b.fs.Error();
  ASSERT_TRUE(b.fs.SetSpec("M.P_DROPR", ZQ_Fixed)) << b.fs.Error();
  b.set("P_DROPR", 0.8);
  zek::SolveResult r = zek::SolveSteadyState(b.fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_NEAR(b.get("P"), 2.2, 1e-9);
  EXPECT_NE(b.equation("ZQ_Eqn95[1]"), nullptr);

  ASSERT_TRUE(b.fs.SetSpec("M.P_DROPR", ZQ_Free)) << b.fs.Error();
  ASSERT_TRUE(b.fs.SetSpec("M.P", ZQ_Fixed)) << b.fs.Error();
  b.set("P", 2.5);
  r = zek::SolveSteadyState(b.fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_NEAR(b.get("P_DROPR"), 0.5, 1e-9);
  EXPECT_NE(b.equation("ZQ_Eqn96"), nullptr);
  EXPECT_EQ(b.equation("ZQ_Eqn95[1]"), nullptr);
}

// --- the reactor type --------------------------------------------------------------------------
TEST(ReactorType, DefaultValidListSharedAndCaseBlind) {
  ZQ_REACTORTYPE a, b;
  EXPECT_EQ(a.ZQ_DefaultVALUE()->value().Text(), "Instantaneous");
  EXPECT_EQ(a.ZQ_DefaultVALID(), b.ZQ_DefaultVALID());
  EXPECT_EQ(a.ZQ_DefaultVALUE(), b.ZQ_DefaultVALUE());
  const KRValue& valid = a.ZQ_DefaultVALID()->value();
  ASSERT_EQ(valid.SetSize(), 3);
  EXPECT_STREQ(valid.String(0), "CSTR");
  EXPECT_STREQ(valid.String(1), "Instantaneous");
  EXPECT_STREQ(valid.String(2), "PFR");
  EXPECT_TRUE(vandor::dsl::is(a, "Instantaneous"));
  ZQ_Value pfr(KRValue("pfr"), 0, ZQ_UserLevel, 0);
  a.Assign(&pfr);
  EXPECT_TRUE(vandor::dsl::is(a, "PFR"));
  ZQ_Value other(KRValue("Batch"), 0, ZQ_UserLevel, 0);
  EXPECT_LT(b.Assign(&other), 0);
}
