// The basic reactor vessel's plug-flow section: its configurations
// through the shared conformance check, the counts, trees and entries the
// host sees, the branches of its three conditions at their edges, and
// runs solved by hand (steady state, an enthalpy step, a flow step in
// hours and in minutes).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "models/reactors/reactor_base/reactor_base.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_equations.h"
#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"

namespace {

using model_sheet::Built;
using model_sheet::Case;
using model_sheet::Clock;
using model_sheet::Join;
using model_sheet::NamesAndCounts;
using model_sheet::Values;
using Options = std::vector<std::pair<std::string, KRValue>>;

std::string Feed(const std::string& member) { return "IN_F.CONNECTION(\"f1\")." + member; }
Values FeedState(double f, double h = -0.2) {
  return {{Feed("F"), f}, {Feed("Z(\"A\")"), 0.3}, {Feed("Z(\"B\")"), 0.7},
          {Feed("H"), h}, {Feed("P"), 3.0},      {Feed("FRAC"), 0.9}};
}

// A plug flow away from every switch: SOLMODE 1, FVOL0 above EPS, TAU
// above the elapsed time; the mixed-phase densities and fractions apart.
const Values kPlug = Join(
    {FeedState(10.0),
     {{"FIN", 10.0}, {"ZIN(\"A\")", 0.3}, {"ZIN(\"B\")", 0.7}, {"HIN", -0.2}, {"PIN", 3.0},
      {"SOLMODE", 1.0}, {"V", 1.8}, {"DIAM", 0.5}, {"L", 10.0}, {"VCUM", 2.5}, {"VCUM_OLD", 0.7},
      {"FVOL", 0.9}, {"FVOL0", 0.8}, {"TAU", 1.7}, {"TIN", 40.0}, {"TDELAY", 38.0},
      {"ZDELAY(\"A\")", 0.25}, {"ZDELAY(\"B\")", 0.72}, {"HDELAY", -0.21}, {"F_OUT", 9.7},
      {"H_OUT", -0.15}, {"Q", 0.5}, {"QR", 0.6}, {"T", 50.0}, {"P", 2.0}, {"AV_OUT", 0.9},
      {"RHOIN", 9.0}, {"RHOLIN", 11.0}, {"RHOL1IN", 10.5}, {"RHOL2IN", 50.0}, {"RHOVIN", 0.09},
      {"LFIN", 0.8}, {"LF1IN", 0.55}, {"LF2IN", 0.3}, {"VFIN", 0.15}, {"P_DROP", 0.9},
      {"P_DROPR", 1.1}, {"OUT_HS.Q", -0.4}, {"UA", 2.0}, {"TMED_IN", 90.0}, {"TMED_OUT", 70.0},
      {"TNORM", 51.0}, {"LMTD", 25.0}, {"HEATCP", 4000.0}, {"FL_MED", 500.0}}});

Options Pfr(const char* phases = "Liquid-Only", const char* heat = "Constant duty") {
  return {{"RTYPE", KRValue("PFR")}, {"VALIDPHASES", KRValue(phases)}, {"HEATOPT", KRValue(heat)}};
}

conformance::Config Config(Options options, Values values = kPlug, double time = 0.0, int mode = 1) {
  return {.type = "REACTORBASE", .options = std::move(options), .stubs = {{"IN_F", "f1"}},
          .values = std::move(values), .time = time, .solutionMode = mode, .baseLast = "IN_F"};
}

}  // namespace

// --- conformance: every configuration that changes the plug flow's equations ----------------
VR_CONFORMANCE(REACTORBASE_pfr, (Config(Pfr())));
VR_CONFORMANCE(REACTORBASE_pfr_integrating, (Config(Pfr(), Join({kPlug, {{"SOLMODE", 2.0}}}), 0.0, 2)));
// V near EPS keeps V / EPS at the size of TAU, so that the differences
// are not lost to rounding, and a step small beside EPS keeps the
// curvature of V / EPS out of them.
static conformance::Config NoStartFlow() {
  conformance::Config c = Config(Pfr(), Join({kPlug, {{"FVOL0", 1e-6}, {"V", 2e-5}}}));
  c.relativeStep = 1e-9;
  return c;
}
VR_CONFORMANCE(REACTORBASE_pfr_no_start_flow, (NoStartFlow()));
VR_CONFORMANCE(REACTORBASE_pfr_past_tau, (Config(Pfr(), kPlug, 2.5)));
VR_CONFORMANCE(REACTORBASE_pfr_vapour, (Config(Pfr("Vapor-Only"))));
VR_CONFORMANCE(REACTORBASE_pfr_free_water, (Config(Pfr("Liquid-FreeWater"))));
VR_CONFORMANCE(REACTORBASE_pfr_vapour_liquid, (Config(Pfr("Vapor-Liquid"))));
VR_CONFORMANCE(REACTORBASE_pfr_two_liquids, (Config(Pfr("Vapor-Liquid-Liquid"))));
VR_CONFORMANCE(REACTORBASE_pfr_lmtd, (Config(Pfr("Liquid-Only", "LMTD"))));

namespace {
struct Vessel : Built<ZQ_REACTORBASE> {
  explicit Vessel(const conformance::Config& c) : Built<ZQ_REACTORBASE>(c, "REACTORBASE") {}
};
// A real literal as the tree prints it.
std::string Real(double x) { return "r" + KRValue(x).Text(); }
std::vector<std::string> Eqns(std::initializer_list<const char*> names) { return {names.begin(), names.end()}; }
}  // namespace

// Names, equations and non-zeros, the mixer's 5 and 10 included.  The
// plug flow's group 1 holds 9 + n equations (each conditional once, the
// PSOLMODE call one); "LMTD" gives n + 18 and 4n + 67 + a + h registered
// non-zeros besides the calls' (PSOLMODE 1, PLMTD 5, PMINRAMP 3).
TEST(ReactorBasePlugFlow, NamesAndCountsPerConfiguration) {
  const std::vector<NamesAndCounts> rows = {
      {"REACTORBASE_pfr",
       Eqns({"ZQ_Eqn37", "ZQ_Eqn38[1]", "ZQ_Eqn39", "ZQ_Eqn40", "ZQ_Eqn41", "ZQ_Eqn42", "ZQ_Eqn43", "ZQ_Eqn44",
             "ZQ_Eqn45", "ZQ_Eqn46", "ZQ_Eqn47", "ZQ_Eqn48", "ZQ_Eqn50", "ZQ_Eqn57", "ZQ_Eqn72", "ZQ_Eqn78[1]",
             "ZQ_Eqn93", "ZQ_Eqn94", "ZQ_Eqn95[1]"}),
       Eqns({"ZQ_Eqn49", "ZQ_Eqn51", "ZQ_Eqn71", "ZQ_Eqn96", "ZQ_Eqn97[1]"}), 22, 80},
      {"REACTORBASE_pfr_vapour", Eqns({"ZQ_Eqn49"}), Eqns({"ZQ_Eqn50"}), 22, 80},
      {"REACTORBASE_pfr_free_water", Eqns({"ZQ_Eqn51", "ZQ_Eqn52"}), Eqns({"ZQ_Eqn50", "ZQ_Eqn53"}), 23, 85},
      {"REACTORBASE_pfr_vapour_liquid", Eqns({"ZQ_Eqn53", "ZQ_Eqn54"}), Eqns({"ZQ_Eqn52", "ZQ_Eqn55"}), 23, 85},
      {"REACTORBASE_pfr_two_liquids", Eqns({"ZQ_Eqn55", "ZQ_Eqn56"}), Eqns({"ZQ_Eqn54"}), 23, 87},
      {"REACTORBASE_pfr_lmtd", Eqns({"ZQ_Eqn81", "ZQ_Eqn82", "ZQ_Eqn83", "ZQ_Eqn84[1]"}), Eqns({"ZQ_Eqn78[1]"}),
       25, 95},
  };
  for (const auto& r : rows) model_sheet::ExpectNamesAndCounts<Vessel>(r);

  // The two conditional equations: 5 and 3 + 6 + 3 non-zeros.
  Vessel b(Case("REACTORBASE_pfr"));
  b.names();
  int mode = 0, residence = 0;
  for (const auto& e : b.model->EquationRecord().equations) {
    if (e.name == "ZQ_Eqn39" || e.name == "ZQ_Eqn40") mode += e.nonZeroCount;
    if (e.name == "ZQ_Eqn43" || e.name == "ZQ_Eqn44" || e.name == "ZQ_Eqn45") residence += e.nonZeroCount;
  }
  EXPECT_EQ(mode, 6);
  EXPECT_EQ(residence, 12);
  EXPECT_EQ(b.equation("ZQ_Eqn43")->index, b.equation("ZQ_Eqn45")->index);
}

// Trees as sent: the integer 4 of the cylinder, the span TAU 3600 /
// TIMESCALER, the time node as the span of the start's flow, the elapsed
// hours of row 44 and the delayed enthalpy of the energy balance.
TEST(ReactorBasePlugFlow, Trees) {
  Vessel b(Case("REACTORBASE_pfr"));
  b.names();
  const std::string span = "21 TAU 22 i3600 TIMESCALER", hour = Real(0.0002777777777777778);
  EXPECT_EQ(b.tree("ZQ_Eqn37"), "20 21 i4 V 21 21 PI DIAM 21 DIAM L");
  EXPECT_EQ(b.tree("ZQ_Eqn39"), "19 der(M.VCUM) VCUM");
  EXPECT_EQ(b.tree("ZQ_Eqn40"), "20 21 der(M.VCUM) 22 i3600 TIMESCALER 98 FVOL EPS");
  EXPECT_EQ(b.tree("ZQ_Eqn41"), "20 VCUM_OLD 57 VCUM " + span);
  EXPECT_EQ(b.tree("ZQ_Eqn42"), "20 FVOL0 57 FVOL 55");
  EXPECT_EQ(b.tree("ZQ_Eqn43"), "19 V 20 VCUM_OLD VCUM");
  EXPECT_EQ(b.tree("ZQ_Eqn44"),
            "20 V 19 20 VCUM VCUM_OLD 21 FVOL0 20 TAU 21 55 21 " + hour + " TIMESCALER");
  EXPECT_EQ(b.tree("ZQ_Eqn45"), "20 TAU 22 V EPS");
  EXPECT_EQ(b.tree("ZQ_Eqn46"), "20 TDELAY 57 TIN " + span);
  EXPECT_EQ(b.tree("ZQ_Eqn47"), "20 ZDELAY(\"A\") 57 ZIN(\"A\") " + span);
  EXPECT_EQ(b.tree("ZQ_Eqn72"), "20 21 H_OUT 98 F_OUT " + Real(1e-05) + " 19 19 21 FIN HDELAY Q 21 20 98 F_OUT " + Real(1e-05) + " F_OUT HDELAY");
  Vessel three(Case("REACTORBASE_pfr_two_liquids"));
  three.names();
  EXPECT_EQ(three.tree("ZQ_Eqn55"), "20 " + Real(1.0) + " 21 RHOIN 19 19 22 LF1IN RHOL1IN 22 LF2IN RHOL2IN 22 VFIN RHOVIN");
}

// The conditions as the pattern sends them: "ZQ_If22" at level 1 after
// row 39, "ZQ_If23" at level 1 after row 43, "ZQ_If24" nested at level
// 2 after row 44, their trees in prefix order; a closing AddConditional
// after every branch and one more for the outer else.
TEST(ReactorBasePlugFlow, ConditionsAsSent) {
  Vessel b(Case("REACTORBASE_pfr"));
  zek::Recorder::instance().start();
  b.names();
  zek::Recorder::instance().stop();
  std::string calls;
  bool inPattern = false;
  for (const std::string& l : zek::Recorder::instance().log()) {
    if (l == "ResetExpressions()") inPattern = true;
    if (!inPattern) continue;
    if (l.rfind("AddEquation(\"ZQ_Eqn", 0) == 0)
      calls += "E" + l.substr(19, l.find('"', 19) - 19) + " ";
    else if (l == "AddConditional()")
      calls += "C ";
    else if (l.rfind("AddCondExpress(", 0) == 0)
      calls += l.substr(l.find('"') + 1, l.rfind('"') - l.find('"') - 1) + "/" + l.substr(l.rfind(' ') + 1, 1) + " ";
  }
  EXPECT_NE(calls.find("E38[1] E39 C ZQ_If22/1 E40 C E41 E42 E43 C ZQ_If23/1 E44 C ZQ_If24/2 E45 C C E46 "),
            std::string::npos)
      << calls;
  std::vector<std::string> trees;
  for (const auto& c : b.model->EquationRecord().conditions) {
    ZQ_EquationRecord::Equation e;
    e.tree = c.tree;
    trees.push_back(c.name + ": " + model_sheet::Tree(e));
  }
  EXPECT_EQ(trees, (std::vector<std::string>{
                       "ZQ_If22: 10 39 19 " + Real(-1.0) + " SOLMODE " + Real(1e-05),
                       "ZQ_If23: 9 21 55 21 " + Real(0.0002777777777777778) + " TIMESCALER TAU",
                       "ZQ_If24: 9 FVOL0 EPS"}));
}

// The entries of row 44 and of the delays (outside integration the span
// carries 0.0), at F-1's values and a time before TAU.
TEST(ReactorBasePlugFlow, EntriesOfTheResidenceTimeAndTheDelays) {
  Clock clock(0.5, 1);
  Vessel b(Case("REACTORBASE_pfr"));
  b.names();
  const double t = 0.5, c = 0.0002777777777777778, ts = 3600.0, fvol0 = 0.8, tau = 1.7;
  const std::vector<double> row44 = b.entries("ZQ_Eqn44");
  const std::vector<double> want = {1.0, -1.0, 1.0, -(tau - t * (c * ts)), -fvol0, c * t * fvol0};
  ASSERT_EQ(row44.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(row44[k], want[k], 1e-12) << k;
  for (const char* row : {"ZQ_Eqn41", "ZQ_Eqn46", "ZQ_Eqn47", "ZQ_Eqn48"})
    EXPECT_EQ(b.entries(row), (std::vector<double>{1.0, -1.0, 0.0, 0.0})) << row;
  EXPECT_EQ(b.entries("ZQ_Eqn42"), (std::vector<double>{1.0, -1.0}));
}

// The three conditions at their edges: a mode off by 1e-05 integrates,
// an elapsed time of exactly TAU is not past it, a start flow of exactly
// EPS counts as none.  The branch taken writes its entries (the first is
// 1.0 in each), the others' places hold 0.
TEST(ReactorBasePlugFlow, BranchesAtTheirEdges) {
  const double c = 0.0002777777777777778;
  const std::vector<model_sheet::BranchCase> rows = {
      {"mode 1", 0.0, {}, "ZQ_Eqn39", {"ZQ_Eqn40"}},
      {"mode 1 + 1e-05", 0.0, {{"SOLMODE", 1.0 + 1e-05}}, "ZQ_Eqn40", {"ZQ_Eqn39"}},
      {"mode 2", 0.0, {{"SOLMODE", 2.0}}, "ZQ_Eqn40", {"ZQ_Eqn39"}},
      {"elapsed past TAU", 2.0, {{"TAU", 2.0 * (c * 3600.0) - 1e-9}}, "ZQ_Eqn43", {"ZQ_Eqn44", "ZQ_Eqn45"}},
      {"elapsed exactly TAU", 2.0, {{"TAU", 2.0 * (c * 3600.0)}}, "ZQ_Eqn44", {"ZQ_Eqn43", "ZQ_Eqn45"}},
      {"start flow at EPS", 0.0, {{"FVOL0", 1e-05}}, "ZQ_Eqn45", {"ZQ_Eqn43", "ZQ_Eqn44"}},
      {"start flow above EPS", 0.0, {{"FVOL0", 1e-05 * (1.0 + 1e-15)}}, "ZQ_Eqn44", {"ZQ_Eqn43", "ZQ_Eqn45"}},
  };
  model_sheet::ExpectBranches<Vessel>(Case("REACTORBASE_pfr"), rows);
  // Away from the edges each branch's residual is its row's (F-1's
  // values: VCUM 2.5, VCUM_OLD 0.7, FVOL 0.9, FVOL0 0.8, TAU 1.7, V 1.8).
  Vessel b(Case("REACTORBASE_pfr"));
  b.names();
  EXPECT_DOUBLE_EQ(b.residual("ZQ_Eqn39"), 2.5);
  EXPECT_DOUBLE_EQ(b.residual("ZQ_Eqn44"), 1.8 - ((2.5 - 0.7) + 0.8 * 1.7));
  b.set("SOLMODE", 2.0);
  EXPECT_DOUBLE_EQ(b.residual("ZQ_Eqn40"), -0.9);
  b.set("FVOL0", 1e-6);
  EXPECT_DOUBLE_EQ(b.residual("ZQ_Eqn45"), 1.7 - 1.8 / 1e-05);
}

// --- solved by hand ------------------------------------------------------------------------
namespace {
constexpr double kRho = 20.0;  // RHOLIN, kmol/m3: the feed is 0.5 m3/h
// "Liquid-Only", DIAM 0.5 m, L 10 m; the feed (10 kmol/h), RHOLIN, TIN,
// T and F_OUT = FIN fixed; QR 0.5 GJ/h as assigned; guesses apart from
// the answer for the rest.
struct PlugFlow : Vessel {
  explicit PlugFlow(double timescaler = 3600.0, double rho = kRho) : Vessel(Config(Pfr(), {})), rho(rho) {
    EXPECT_TRUE(result.ok) << result.error;
    if (timescaler != 3600.0) {
      EXPECT_TRUE(fs.SetValue("GLOBALTIMESCALER", KRValue(timescaler))) << fs.Error();
      const zek::BuildResult r = fs.Build();
      EXPECT_TRUE(r.ok) << r.error;
    }
    for (const auto& [path, v] : Join({FeedState(10.0), {{"DIAM", 0.5}, {"L", 10.0}, {"RHOLIN", rho},
                                                        {"TIN", 40.0}, {"T", 50.0}, {"F_OUT", 10.0}}})) {
      EXPECT_TRUE(fs.SetSpec("M." + path, ZQ_Fixed)) << fs.Error();
      set(path, v);
    }
    for (const auto& [path, v] : Values{{"QR", 0.5}, {"P_DROPR", 0.2}, {"V", 1.0}, {"TAU", 1.0},
                                        {"FVOL", 0.5}, {"FVOL0", 0.5}, {"SOLMODE", 1.0}})
      set(path, v);
  }
  double v() const { return 3.141593 * 0.25 * 10.0 / 4.0; }
  double fvol() const { return 10.0 / rho; }
  const double rho;
  // Sets the feed flow and the outflow along.
  void flow(double f) {
    EXPECT_TRUE(fs.SetValue("M." + Feed("F"), KRValue(f))) << fs.Error();
    EXPECT_TRUE(fs.SetValue("M.F_OUT", KRValue(f))) << fs.Error();
  }
};
}  // namespace

TEST(ReactorBasePlugFlowSolved, SteadyState) {
  PlugFlow s;
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(r.ok) << r.message;
  const double fvol = 10.0 / kRho;
  EXPECT_NEAR(s.get("V"), s.v(), 1e-12);
  EXPECT_NEAR(s.get("FVOL"), fvol, 1e-12);
  EXPECT_NEAR(s.get("TAU"), s.v() / fvol, 1e-9);
  EXPECT_NEAR(s.get("VCUM"), 0.0, 1e-12);
  EXPECT_NEAR(s.get("VCUM_OLD"), 0.0, 1e-12);
  EXPECT_NEAR(s.get("SOLMODE"), 1.0, 0.0);
  EXPECT_NEAR(s.get("TDELAY"), 40.0, 1e-12);
  EXPECT_NEAR(s.get("ZDELAY(\"A\")"), 0.3, 1e-12);
  EXPECT_NEAR(s.get("HDELAY"), -0.2, 1e-12);
  EXPECT_NEAR(s.get("H_OUT"), (10.0 * -0.2 + 0.5) / 10.0, 1e-12);
  EXPECT_NEAR(s.get("P"), 2.8, 1e-9);
}

// The plug flow's runs over the tolerances a user sets (absTol relTol /
// 100), each check's bound scaled to the run's where the integration's
// error enters it.
class ReactorBasePlugFlowRun : public ::testing::TestWithParam<double> {
 protected:
  static zek::IntegrationOptions RunOptions(double maxStep) {
    zek::IntegrationOptions o;
    o.start = zek::IntegrationOptions::Start::Steady;
    o.maxStep = maxStep;
    o.relTol = GetParam();
    o.absTol = GetParam() / 100;
    return o;
  }
};

// From a steady start (model time in hours) a step in the feed enthalpy
// at t1 > TAU reaches H_OUT at t1 + TAU, within one step; SOLMODE is 1
// at the start and 2 from the first step; the mode's switch just after
// the start is reported.  At 1 m3/h the first step's Newton iteration,
// were it to start from the initialisation's SOLMODE, would find ZQ_Eqn40's
// residual (FVOL) larger than PSOLMODE's (1) where "ZQ_If22" flips.
// H_OUT is the delayed feed enthalpy plus QR / F, and the delay of a
// constant history is that constant: exact, to 1e-9, at every tolerance.
// Only where the step arrives does the run's accuracy enter: the delay
// is taken at t - TAU with TAU held to the run's tolerance, so a point
// within 10 relTol TAU of t1 + TAU may take some of either value and is
// left out of both plateaus (at relTol 1e-4 4e-3 h, a tenth of a step:
// a step arriving a step early or late still fails).
TEST_P(ReactorBasePlugFlowRun, EnthalpyStepArrivesAfterTheResidenceTime) {
  for (double rho : {kRho, 10.0}) {
    SCOPED_TRACE(rho);
    PlugFlow s(3600.0, rho);
    const zek::IntegrationOptions o = RunOptions(0.05);
    zek::Integrator run(s.fs, o);
    ASSERT_TRUE(run.Record("M.H_OUT"));
    ASSERT_TRUE(run.Record("M.SOLMODE"));
    ASSERT_TRUE(run.Start()) << run.Report().message;
    const double tau = s.v() / s.fvol(), t1 = 5.0, arrival = 10.0 * o.relTol * tau;
    ASSERT_GT(t1, tau);
    ASSERT_TRUE(run.IntegrateTo(t1)) << run.Report().Summary();
    EXPECT_GE(run.Report().switches, 1) << run.Report().Summary();
    ASSERT_TRUE(s.fs.SetValue("M." + Feed("H"), KRValue(-0.1))) << s.fs.Error();
    ASSERT_TRUE(run.IntegrateTo(t1 + tau + 1.0)) << run.Report().Summary();
    const double before = (10.0 * -0.2 + 0.5) / 10.0, after = (10.0 * -0.1 + 0.5) / 10.0;
    const std::vector<double>& times = run.Times();
    EXPECT_EQ(run.Series(1).front(), 1.0);
    for (size_t k = 0; k < times.size(); ++k) {
      const double t = times[k];
      if (k > 0) {
        EXPECT_EQ(run.Series(1)[k], 2.0) << t;
      }
      if (t <= t1 + tau - arrival) {
        EXPECT_NEAR(run.Series(0)[k], before, 1e-9) << t;
      } else if (t >= t1 + tau + o.maxStep + arrival) {
        EXPECT_NEAR(run.Series(0)[k], after, 1e-9) << t;
      }
    }
    EXPECT_NEAR(run.Series(0).back(), after, 1e-9);
  }
}


// A step in the feed flow from F1 to F2 at t1: TAU follows
// (V - (q2 - q1)(t - t1)) / q1 until t - t1 reaches V / q2, then V / q2;
// the same physical times and TAU in hours whether model time runs in
// hours (TIMESCALER 3600) or in minutes (60).  TAU is linear in time on
// either side of its switch, which BDF follows exactly: what the run's
// tolerance leaves is the steps' Newton iterations and where the switch
// is located, which moves TAU after it by half the time's error.  Within
// 10 relTol TAU, or 1e-6 h where that is tighter: at relTol 1e-4 4e-3 h
// against a fall of 0.5 h per hour, which a slope taken over q2 instead
// of q1 (1/3 h per hour) misses by twice that a step after t1, and a
// TAU left in model time units by far.
TEST_P(ReactorBasePlugFlowRun, FlowStepChangesTheResidenceTime) {
  for (double scaler : {3600.0, 60.0}) {
    SCOPED_TRACE(scaler);
    PlugFlow s(scaler);
    ASSERT_DOUBLE_EQ(s.get("TIMESCALER"), scaler);
    const double unit = 3600.0 / scaler;  // model time units per hour
    const zek::IntegrationOptions o = RunOptions(0.05 * unit);
    zek::Integrator run(s.fs, o);
    ASSERT_TRUE(run.Record("M.TAU"));
    ASSERT_TRUE(run.Start()) << run.Report().message;
    const double q1 = 10.0 / kRho, q2 = 15.0 / kRho, t1 = 5.0, v = s.v();
    const double bound = std::max(1e-6, 10.0 * o.relTol * v / q1);
    ASSERT_TRUE(run.IntegrateTo(t1 * unit)) << run.Report().Summary();  // past TAU = V / q1
    EXPECT_NEAR(run.Series(0).back(), v / q1, bound);
    s.flow(15.0);
    ASSERT_TRUE(run.IntegrateTo((t1 + v / q2 + 1.0) * unit)) << run.Report().Summary();
    int checked = 0;
    for (size_t k = 0; k < run.Times().size(); ++k) {
      const double t = run.Times()[k] / unit;  // hours
      if (t <= t1) continue;
      const double expected = t - t1 < v / q2 ? (v - (q2 - q1) * (t - t1)) / q1 : v / q2;
      EXPECT_NEAR(run.Series(0)[k], expected, bound) << t;
      ++checked;
    }
    EXPECT_GT(checked, 20);
  }
}

INSTANTIATE_TEST_SUITE_P(Tolerances, ReactorBasePlugFlowRun, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(i.param))));
                         });
