// The reactor vessel's duty by heat option and its heat streams: the
// conformance check on both sides of each kink, the entries at the ties,
// a bad flow scheme, the duties a solved tank reaches, the dynamic
// medium's relaxation and the heat-stream balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "models/reactors/vessel/vessel.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_messages.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/models/reactors/vessel/vessel_test_support.h"
#include "tests/support/message_log.h"

using namespace vessel_test;

namespace {
Options Lmtd(const char* scheme, const char* written = "LMTD") {
  return {{"HEATOPT", KRValue(written)}, {"LMTDSPEC", KRValue(scheme)}};
}
const Values kQlAboveQht = {{"QL", 0.9}};
const Values kOneHeatStream = {{"IN_HS.CONNECTION(\"h1\").Q", 0.3}};
// The medium's flow 2e-6 below EPS (1e-5): the finite differences' step
// kept inside the kink's side.
conformance::Config NoMediumFlow(const char* scheme) {
  conformance::Config c = Tank("Liquid-Only", 1, Lmtd(scheme), {}, {{"FL_MED", 2e-6}});
  c.relativeStep = 1e-9;
  return c;
}
}  // namespace

// "LMTD": the medium's flow above EPS (the tank's values) and below it,
// both flow schemes, the option in small letters.
VR_CONFORMANCE(REACTORBASE2_cstr_lmtd_cocurrent, (Tank("Liquid-Only", 1, Lmtd("Cocurrent"))));
VR_CONFORMANCE(REACTORBASE2_cstr_lmtd_no_medium_flow, (NoMediumFlow("Countercurrent")));
VR_CONFORMANCE(REACTORBASE2_cstr_lmtd_cocurrent_no_medium_flow, (NoMediumFlow("Cocurrent")));
VR_CONFORMANCE(REACTORBASE2_cstr_lmtd_small_letters, (Tank("Liquid-Only", 1, Lmtd("Countercurrent", "lmtd"))));
// "Condensing" and "Evaporating": QHT above QL (the tank's values) and
// below it.
VR_CONFORMANCE(REACTORBASE2_cstr_condensing_medium_limits,
               (Tank("Liquid-Only", 1, Heat("Condensing"), {}, kQlAboveQht)));
VR_CONFORMANCE(REACTORBASE2_cstr_evaporating_medium_limits,
               (Tank("Liquid-Only", 1, Heat("Evaporating"), {}, kQlAboveQht)));
// "Constant duty": one heat stream in, alone or with the outgoing port
// connected; no stream in with the outgoing port connected.
VR_CONFORMANCE(REACTORBASE2_cstr_one_heat_stream,
               (Tank("Liquid-Only", 1, {}, Stubs{{"IN_HS", "h1"}}, kOneHeatStream)));
VR_CONFORMANCE(REACTORBASE2_cstr_one_heat_stream_out_linked,
               (Tank("Liquid-Only", 1, {}, Stubs{{"IN_HS", "h1"}, {"OUT_HS", ""}}, kOneHeatStream)));
VR_CONFORMANCE(REACTORBASE2_cstr_out_linked_only, (Tank("Liquid-Only", 1, {}, Stubs{{"OUT_HS", ""}})));

namespace {
std::vector<std::string> Has(Vessel2& b, std::initializer_list<const char*> names) {
  const std::vector<std::string> all = b.names();
  std::vector<std::string> out;
  for (const char* n : names)
    if (std::find(all.begin(), all.end(), n) != all.end()) out.push_back(n);
  return out;
}
}  // namespace

// Which of rows 276 to 291 each option writes; the heat streams decide
// row 277 and QR's specification.
TEST(ReactorVesselHeat, RowsAndSpecificationsPerOption) {
  const std::initializer_list<const char*> rows = {
      "ZQ_Eqn276[1]", "ZQ_Eqn277", "ZQ_Eqn278", "ZQ_Eqn279", "ZQ_Eqn280", "ZQ_Eqn281", "ZQ_Eqn282[1]",
      "ZQ_Eqn283", "ZQ_Eqn284", "ZQ_Eqn285", "ZQ_Eqn286", "ZQ_Eqn287", "ZQ_Eqn288", "ZQ_Eqn289",
      "ZQ_Eqn290", "ZQ_Eqn291"};
  // qr: QR's specification under "Constant duty", -1 where unchecked.
  struct Row {
    const char* config;
    std::vector<std::string> rows;
    int qr;
  };
  for (const Row& r : std::vector<Row>{
           {"REACTORBASE2_cstr_liquid", {"ZQ_Eqn276[1]", "ZQ_Eqn291"}, ZQ_Fixed},
           {"REACTORBASE2_cstr_one_heat_stream", {"ZQ_Eqn276[1]", "ZQ_Eqn277", "ZQ_Eqn291"}, ZQ_Free},
           {"REACTORBASE2_cstr_one_heat_stream_out_linked", {"ZQ_Eqn276[1]", "ZQ_Eqn291"}, ZQ_Fixed},
           {"REACTORBASE2_cstr_out_linked_only", {"ZQ_Eqn276[1]", "ZQ_Eqn291"}, ZQ_Fixed},
           {"REACTORBASE2_cstr_constant_temperature", {"ZQ_Eqn278", "ZQ_Eqn291"}, -1},
           {"REACTORBASE2_cstr_lmtd_small_letters",
            {"ZQ_Eqn279", "ZQ_Eqn280", "ZQ_Eqn281", "ZQ_Eqn282[1]", "ZQ_Eqn291"}, -1},
           {"REACTORBASE2_cstr_condensing", {"ZQ_Eqn283", "ZQ_Eqn284", "ZQ_Eqn285", "ZQ_Eqn291"}, -1},
           {"REACTORBASE2_cstr_evaporating", {"ZQ_Eqn286", "ZQ_Eqn287", "ZQ_Eqn288", "ZQ_Eqn291"}, -1},
           {"REACTORBASE2_cstr_dynamic_medium", {"ZQ_Eqn289", "ZQ_Eqn290", "ZQ_Eqn291"}, -1}}) {
    SCOPED_TRACE(r.config);
    Vessel2 b(Case(r.config));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    EXPECT_EQ(Has(b, rows), r.rows);
    if (r.qr >= 0) {
      EXPECT_EQ(b.spec("QR"), r.qr);
    }
    if (r.rows[0] == "ZQ_Eqn289") {
      EXPECT_EQ(b.spec("TMED_OUT"), ZQ_Initial);
    }
  }
}

// At a tie the DSL's max and min seed every tied argument: QHT = QL in
// rows 285 and 288 gives -1 to both, FL_MED = EPS in row 280 gives both
// the factor HEATCP (TMED_OUT - TMED_IN) / UCF18.
TEST(ReactorVesselHeat, TiesSeedBothArguments) {
  for (const auto& [config, row] : {std::pair{"REACTORBASE2_cstr_condensing", "ZQ_Eqn285"},
                                    std::pair{"REACTORBASE2_cstr_evaporating", "ZQ_Eqn288"}}) {
    SCOPED_TRACE(config);
    Vessel2 b(Case(config));
    b.set("QL", 0.7);  // QHT
    b.names();
    EXPECT_EQ(b.entries(row), (std::vector<double>{1.0, -1.0, -1.0}));
  }
  Vessel2 b(Case("REACTORBASE2_cstr_lmtd"));
  b.set("FL_MED", b.get("EPS"));
  b.names();
  const double g = 4000.0 * (70.0 - 100.0) / 1e6;
  const std::vector<double> row = b.entries("ZQ_Eqn280");
  EXPECT_EQ(std::count_if(row.begin(), row.end(), [&](double x) { return std::fabs(x - g) < 1e-15; }), 2)
      << ::testing::PrintToString(row);
}

// A flow scheme other than the two stops the evaluation with the
// routine's message naming it; set back, the vessel evaluates again.
TEST(ReactorVesselHeat, UnknownFlowSchemeStopsTheEvaluation) {
  Vessel2 b(Case("REACTORBASE2_cstr_lmtd"));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  b.names();
  std::vector<double> res(b.prepared.equations), jac(b.prepared.nonZeros);
  {
    vandor_test::InstalledMessageLog log;
    zek::clearDiagnostics();
    ASSERT_TRUE(b.fs.SetValue("M.LMTDSPEC", KRValue("Parallel"))) << b.fs.Error();
    EXPECT_LT(b.model->Residuals(res.data(), 0, 0), 0);
    EXPECT_LT(b.model->Jacobian(jac.data(), 0, 0), 0);
    EXPECT_NE(log.Said().find("ZQ_Eqn282"), std::string::npos) << log.Said();
    std::string host;
    for (const std::string& t : zek::diagnostics()) host += t + "\n";
    EXPECT_NE(host.find("\"Parallel\""), std::string::npos) << host;
  }
  ASSERT_TRUE(b.fs.SetValue("M.LMTDSPEC", KRValue("Cocurrent"))) << b.fs.Error();
  EXPECT_EQ(b.model->Residuals(res.data(), 0, 0), b.prepared.equations);
  EXPECT_EQ(b.model->Jacobian(jac.data(), 0, 0), b.prepared.nonZeros);
}

// The heat streams' balance: streams of 3 and 4 in, 1 out.
TEST(ReactorVesselHeat, HeatStreamBalance) {
  Vessel2 b(Case("REACTORBASE2_cstr_heat_streams_out_linked"));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  b.names();
  b.set("IN_HS.CONNECTION(\"h1\").Q", 3.0);
  b.set("IN_HS.CONNECTION(\"h2\").Q", 4.0);
  b.set("OUT_HS.Q", 1.0);
  b.set("Q", 2.5);
  EXPECT_DOUBLE_EQ(b.residual("ZQ_Eqn291"), 1.0 + (2.5 - 7.0));
  EXPECT_EQ(b.entries("ZQ_Eqn291"), (std::vector<double>{1.0, 1.0, -1.0, -1.0}));
}

namespace {
// A water tank fed 10 kmol/h at 40 C, LEVEL fixed, T fixed at 50 C and
// the feed's enthalpy free: the energy balance closes on the feed.  The
// medium: UA 2, T_MED 80, TMED_IN 90, HEATCP 4000, LAMBDA_HEAT 2000,
// MASS_MED 300.
struct HeatedTank : SolvedTank {
  static constexpr double kT = 50.0, kUa = 2.0 * 0.0036, kCp = 4000.0;
  HeatedTank(Options heat, double flMed, Stubs stubs = {})
      : SolvedTank("WATER\"", {"WATER"}, "Liquid-Only", {{10.0, 40.0, 3.0, {1.0}}}, std::move(heat),
                   std::move(stubs)) {
    fix({{"LEVEL", 1.0}, {"T", kT}});
    EXPECT_TRUE(fs.SetSpec("M." + Feed("f1", "H"), ZQ_Free)) << fs.Error();
    guess({{"P", 2.0}, {"RHOL", 55.0}, {"M", 60.0}, {"MC(\"WATER\")", 60.0}, {"VL", 1.1},
           {"PLIQ(1).RHOL", 55.0}, {"PLIQ(1).T", kT}, {"UA", 2.0}, {"T_MED", 80.0}, {"TMED_IN", 90.0},
           {"HEATCP", kCp}, {"FL_MED", flMed}, {"LAMBDA_HEAT", 2000.0}, {"MASS_MED", 300.0},
           {"TMED_OUT", 70.0}, {"LMTD", 30.0}, {"TNORM", kT}, {"QHT", 0.2}, {"QL", 0.2}});
  }
};
}  // namespace

// Each option's duty by hand, each side of the condensing and evaporating
// limits in force; the duty heats the contents from the feed.
TEST(ReactorVesselHeat, DutiesAtSteadyState) {
  const double ua = HeatedTank::kUa, cp = HeatedTank::kCp, t = HeatedTank::kT;
  struct Row {
    const char* name;
    Options heat;
    double flMed, tMed;
    std::function<double(HeatedTank&)> q;
  };
  auto lmtdOut = [&](double fl) { return t + (90.0 - t) * std::exp(-ua * 1e6 / (fl * cp)); };
  const std::vector<Row> rows = {
      {"constant temperature", Heat("Constant temperature"), 500.0, 80.0, [&](HeatedTank&) { return ua * (80.0 - t); }},
      {"LMTD countercurrent", Lmtd("Countercurrent"), 5.0, 80.0,
       [&](HeatedTank&) { return 5.0 * cp * (90.0 - lmtdOut(5.0)) / 1e6; }},
      {"LMTD cocurrent", Lmtd("Cocurrent"), 5.0, 80.0, [&](HeatedTank&) { return 5.0 * cp * (90.0 - lmtdOut(5.0)) / 1e6; }},
      {"condensing, area limits", Heat("Condensing"), 500.0, 80.0, [&](HeatedTank&) { return ua * (80.0 - t); }},
      {"condensing, medium limits", Heat("Condensing"), 0.05, 80.0, [&](HeatedTank&) { return 0.05 * 2000.0 * 0.001; }},
      {"evaporating, area limits", Heat("Evaporating"), 500.0, 20.0, [&](HeatedTank&) { return ua * (20.0 - t); }},
      {"evaporating, medium limits", Heat("Evaporating"), 0.05, 20.0,
       [&](HeatedTank&) { return -0.05 * 2000.0 * 0.001; }},
      {"dynamic", Heat("Dynamic"), 500.0, 80.0,
       [&](HeatedTank&) { return ua * ((500.0 * cp * 90.0 + 1e6 * ua * t) / (500.0 * cp + 1e6 * ua) - t); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    HeatedTank s(r.heat, r.flMed);
    ASSERT_TRUE(s.result.ok) << s.result.error;
    s.set("T_MED", r.tMed);
    const zek::SolveResult res = zek::SolveSteadyState(s.fs);
    ASSERT_TRUE(res.ok) << res.message;
    EXPECT_NEAR(s.get("Q"), r.q(s), 1e-9);
    EXPECT_NEAR(s.get("OUT_HS.Q"), -s.get("Q"), 1e-12);
    EXPECT_NEAR(10.0 * (s.get("H_OUT") - s.get(Feed("f1", "H"))), s.get("Q"), 1e-9);
    if (std::string(r.name).starts_with("LMTD")) {
      EXPECT_NEAR(s.get("TMED_OUT"), lmtdOut(5.0), 1e-9);
    }
  }
}

// "Constant duty" with two streams in: unconnected, the outgoing port
// carries nothing and the streams give the duty; connected, QR gives the
// duty and the outgoing port the difference.
TEST(ReactorVesselHeat, HeatStreamsGiveTheDutyUnlessTheOutgoingPortIsConnected) {
  for (const bool outLinked : {false, true}) {
    SCOPED_TRACE(outLinked);
    Stubs stubs = kHeatIn;
    if (outLinked) stubs.push_back({"OUT_HS", ""});
    HeatedTank s({}, 500.0, stubs);
    ASSERT_TRUE(s.result.ok) << s.result.error;
    s.fix({{"IN_HS.CONNECTION(\"h1\").Q", 0.3}, {"IN_HS.CONNECTION(\"h2\").Q", 0.25}});
    if (outLinked) s.set("QR", 0.1);  // fixed by the assignments
    EXPECT_EQ(s.spec("QR"), outLinked ? ZQ_Fixed : ZQ_Free);
    const zek::SolveResult res = zek::SolveSteadyState(s.fs);
    ASSERT_TRUE(res.ok) << res.message;
    EXPECT_NEAR(s.get("Q"), outLinked ? 0.1 : 0.55, 1e-9);
    EXPECT_NEAR(s.get("OUT_HS.Q"), outLinked ? 0.45 : 0.0, 1e-12);
  }
}

// The vessel's heated runs over the tolerances a user sets (absTol relTol /
// 100), each check's bound scaled to the run's.
class ReactorVesselHeatRun : public ::testing::TestWithParam<double> {
 protected:
  static zek::IntegrationOptions RunOptions() {
    zek::IntegrationOptions o;
    o.relTol = GetParam();
    o.absTol = GetParam() / 100;
    return o;
  }
};

// "Dynamic" on a tank of large holdup (DIAM 10 m, L 20 m, T moves by
// less than 0.05 K): from the steady state at TMED_IN 90, after a step to
// 60, TMED_OUT relaxes at the rate (FL_MED HEATCP + 1e6 UA UCF6) /
// (MASS_MED HEATCP) per hour towards its steady value at the tank's T.
// The closed form holds T at its start; the medium passes the tank's
// drift on at most by the share of the tank in its steady value,
// 1e6 UA UCF6 / (FL_MED HEATCP + 1e6 UA UCF6), of the largest drift so
// far.  Beside that the run within 20 relTol of the medium's 90 K (a few
// relTol of its size add up over the decay): at relTol 1e-4 0.18 K, which
// a medium's mass or flow 10 % off (1 K by the end) still fails; from
// relTol 1e-6 on (2e-3 K) so does the tank's share (some 0.06 K).
TEST_P(ReactorVesselHeatRun, DynamicMediumRelaxesAfterAStep) {
  HeatedTank s(Heat("Dynamic"), 500.0);
  ASSERT_TRUE(s.result.ok) << s.result.error;
  const double ua = HeatedTank::kUa, cp = HeatedTank::kCp, fl = 500.0, mass = 300.0;
  s.set("DIAM", 10.0);
  s.set("L", 20.0);
  s.set("LEVEL", 10.0);
  s.guess({{"M", 4e4}, {"MC(\"WATER\")", 4e4}, {"VL", 720.0}, {"V", 1800.0}, {"V_TANK", 1800.0}});
  // 100 kmol/h, so that the feed the balance closes on is a liquid (at
  // 15.4 C): at 10 kmol/h the duty of 0.287 GJ/h takes it 0.029 GJ/kmol
  // below the water at 50 C, under any state of water (-0.3130 against
  // its liquid's -0.3079 near 0 K), which the run refuses.
  s.fix({{Feed("f1", "F"), 100.0}, {"FOUT", 100.0}});
  const zek::SolveResult start = zek::SolveSteadyState(s.fs);  // the feed's enthalpy at T 50
  ASSERT_TRUE(start.ok) << start.message;
  ASSERT_TRUE(s.fs.SetSpec("M.T", ZQ_Free)) << s.fs.Error();
  ASSERT_TRUE(s.fs.SetSpec("M.LEVEL", ZQ_Free)) << s.fs.Error();
  s.fix({{"F_OUT", 100.0}});  // as much leaves as comes
  ASSERT_TRUE(s.fs.SetSpec("M." + Feed("f1", "H"), ZQ_Fixed)) << s.fs.Error();
  const double t0 = HeatedTank::kT;
  auto steady = [&](double in) { return (fl * cp * in + 1e6 * ua * t0) / (fl * cp + 1e6 * ua); };
  EXPECT_NEAR(s.get("TMED_OUT"), steady(90.0), 1e-9);
  s.set("TMED_IN", 60.0);
  zek::Integrator run(s.fs, RunOptions());
  ASSERT_TRUE(run.Record("M.TMED_OUT"));
  ASSERT_TRUE(run.Record("M.T"));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(0.5)) << run.Report().Summary();
  const double rate = (fl * cp + 1e6 * ua) / (mass * cp), share = 1e6 * ua / (fl * cp + 1e6 * ua);
  ASSERT_GT(run.Times().size(), 5u);
  double drift = 0.0;
  for (size_t k = 0; k < run.Times().size(); ++k) {
    const double t = run.Times()[k];
    EXPECT_NEAR(run.Series(1)[k], t0, 0.05) << t;
    drift = std::max(drift, std::fabs(run.Series(1)[k] - t0));
    EXPECT_NEAR(run.Series(0)[k], steady(60.0) + (steady(90.0) - steady(60.0)) * std::exp(-rate * t),
                share * drift + 20.0 * GetParam() * 90.0)
        << t;
  }
}

INSTANTIATE_TEST_SUITE_P(Tolerances, ReactorVesselHeatRun, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(i.param))));
                         });
