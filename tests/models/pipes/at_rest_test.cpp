// Pipes at rest and through zero flow, from the near-bubble test's cases
// and rows (near_bubble_rows.h).
//  - Every pipe type solved steady at rest, as a user gives it: the flow
//    given 0, or, driven by its pressures, the outlet's pressure given at
//    the inlet's.  The pipe then holds what enters: no flow, no drop, the
//    entering temperature at the outlet.
//  - The pipes that carry a reverse flow, driven by their ends' pressures
//    in a run whose outlet pressure the integrator's schedule ramps from
//    below the inlet's to above it: at every output time the flow is the
//    one Darcy and Weisbach's law with Churchill's factor gives the
//    liquid at the pressures' difference, through zero flow and back; one
//    ramped to the inlet's pressure alone comes to rest there, with or
//    without reverse flow.  A pipe driven without reverse flow past zero
//    stops where the flow would turn, naming the direction.  Driven both
//    ways past zero, the flow moves with the pressures at every step past
//    the turn, not at the output times alone.
//  - PIPE_INT's feed cut to 0 by the schedule runs to rest: no flow at any
//    point and the inlet at the outlet's pressure.  Its given flow ramped
//    to 0 follows Darcy and Weisbach to rest; ramped past 0 it is refused
//    where the ramp begins (the pipe carries no reverse flow).
//  - A given flow cut to 0 and restored, at once or by ramps (PIPE_CDP2,
//    PIPE_CDP3, PIPE_INT2, PIPE_INT): the outlet follows Darcy and
//    Weisbach's drop at the flow of each time, through rest.
// PIPE_CDP has no rest (its residence time divides by the flow): its flow
// given at 0 is refused by name; PIPE_INT, and PIPE_INT2 in reverse-flow mode, are left out
// of the table: their balances take bare flows, and a steady state at rest
// is refused by name (holdups_at_rest_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "tests/models/pipes/near_bubble_rows.h"
#include "tests/models/pipes/plug_flow_run.h"
#include "tests/models/pipes/through_zero_rows.h"
#include "tests/models/regimes.h"

namespace {

using namespace near_bubble;
using namespace through_zero;
using input_list::Row;
using input_list::Values;

struct RestRow {
  Case c;
  TypeRow type;
  Drive drive;
  Row row;
};
void PrintTo(const RestRow& r, std::ostream* os) { *os << r.row.name; }

// The rows at rest: every type's row with its flow 0 and, where it gives
// the outlet's pressure, that at the inlet's; the pipes driven both ways
// and the two-point pipes driven forwards only with the outlet at the
// inlet's pressure.
std::vector<RestRow> RestRows() {
  std::vector<RestRow> rows;
  for (const Case& c : Cases()) {
    for (const TypeRow& t : kTypes) {
      // PIPE_INT is left out: its balances take the bare flows, and at
      // rest it is refused by name (holdups_at_rest_test.cpp).
      if (t.type == Type::Int) continue;
      Row r = Make(c, t).row;
      const bool outlet = std::any_of(r.fixes.begin(), r.fixes.end(),
                                      [&](const auto& g) { return g.first == At(t, "OUT_P", "P"); });
      const bool flow = std::any_of(r.fixes.begin(), r.fixes.end(),
                                    [&](const auto& g) { return g.first == At(t, "IN_F", "F"); });
      if (flow) r.fixes = With(r.fixes, At(t, "IN_F", "F"), 0.0);
      if (outlet) r.fixes = With(r.fixes, At(t, "OUT_P", "P"), c.p);
      rows.push_back({c, t, flow ? Drive::Flow : Drive::Forward, r});
      // PIPE_INT2 in reverse-flow mode is left out: its upwind pairs take
      // the bare flows, and at rest it is refused by name
      // (holdups_at_rest_test.cpp).
      const bool reverses = t.type == Type::Cdp2 || t.type == Type::Cdp3;
      if (reverses) {
        Row b = MakeReverse(c, t, false).row;
        b.name = std::string(t.type == Type::Int2Driven ? "pipe_int2" : t.tag) + "_both_ways_" + c.name;
        b.fixes = With(b.fixes, At(t, "OUT_P", "P"), c.p);
        rows.push_back({c, t, Drive::Both, b});
      }
      if (t.type == Type::Cdp2 || t.type == Type::Cdp3) rows.push_back({c, t, Drive::Forward, DrivenForward(c, t, c.p)});
    }
  }
  return rows;
}

class AtRest : public ::testing::TestWithParam<RestRow> {};

// PIPE_CDP's residence time TAU - MTIME is V/FVOL (its README): at rest
// there is none, and its flow given at 0 is refused by name.
const char* const kCdpAtRest = "M: at rest, IN_F.F = 0 kmol/h: the transport delay's residence time";

TEST_P(AtRest, GivenValuesThatCannotBeAreRefusedByPath) {
  const bool cdp = GetParam().type.type == Type::Cdp;
  input_list::ExpectImpossibleGivenValuesRefusedByPath(
      GetParam().row, GetParam().type.run ? zek::Phase::Initial : zek::Phase::Steady, cdp ? kCdpAtRest : "");
}

// At rest the pipe holds what enters: no flow at either end, the outlet at
// the inlet's pressure (a level pipe) and its entering temperature (no
// friction heats it, no drop cools it).
TEST_P(AtRest, SolvesSteadyWithNoFlowAndNoDrop) {
  const RestRow& rr = GetParam();
  const Row& r = rr.row;
  const TypeRow& t = rr.type;
  const Case& c = rr.c;
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  std::string message;
  const bool ok = regimes::SolvedOrStarted(s, t.run, message);
  if (t.type == Type::Cdp) {
    EXPECT_FALSE(ok);
    EXPECT_NE(message.find(kCdpAtRest), std::string::npos) << message;
    EXPECT_NE(message.find("use PIPE_CDP2"), std::string::npos) << message;
    return;
  }
  ASSERT_TRUE(ok) << message;
  auto get = [&](const std::string& path) { return input_list::ValueAt(s.fs, path); };
  EXPECT_NEAR(get(At(t, "IN_F", "F")), 0.0, 1e-9 * c.flow);
  EXPECT_NEAR(get(At(t, "OUT_P", "F")), 0.0, 1e-9 * c.flow);
  EXPECT_NEAR(get(At(t, "OUT_P", "P")), c.p, 1e-9 * c.p);
  EXPECT_NEAR(get(At(t, "OUT_P", "T")), c.t(), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Pipes, AtRest, ::testing::ValuesIn(RestRows()),
                         [](const ::testing::TestParamInfo<RestRow>& i) { return i.param.row.name; });

// --- through zero flow ---
// The friction factors (FTP, FTP_IN and the points' FTP) are 64/Re in the
// laminar range, which near rest no step holds to relTol (Re is the
// pressures' difference over its round-off); they are reports, left out
// of the run's error test.  The magnitudes the points take (VEL_ABS and
// the Reynolds numbers) stand at 0 where the flow turns, and the step past
// it is taken on the branches just ahead along the slopes.
// The liquid that stays liquid (hexane and heptane 5 K below their bubble
// point at 3 bar, 300 kmol/h through 100 m of a 0.1 m pipe).
Case Liquid() {
  for (const Case& c : Cases())
    if (c.name == "hexane_heptane_five_kelvin") return c;
  return {};
}

// Where the outlet's pressure is ramped: as far above the inlet's as it
// starts below it (through zero flow), or to the inlet's alone (to rest).
enum class Ramp { PastZero, ToRest };
// How the ramp is given: to the integrator's schedule, or as a user with
// no schedule gives it, a staircase of values set between output times.
enum class Given { Scheduled, Stairs };

// PIPE_INT2 driven both ways takes its upwind pairs' forms from its
// options: besides the near-bubble row's (one liquid beside a vapour, the
// mixture's steady momentum, the local flows' test), the liquid set and
// the end flows' test, and each of those losing heat to the surroundings
// ("Thermal", HTSPEC).  Each phase at its own flow (MOMCALC "Separated")
// is not among them: from this row its steady start does not converge.
struct Forms {
  const char* name;
  input_list::Options options;
  bool thermal = false;  // losing heat to the surroundings (below)
};
input_list::Options Thermal(input_list::Options more) {
  more.insert(more.begin(), {{"HTOPT", KRValue("Thermal")}, {"HTSPEC", KRValue("Yes")}});
  return more;
}
const Forms kForms[] = {
    {"", {}},
    {"_liquid_only", {{"VALIDPHASES", KRValue("Liquid-Only")}}},
    {"_end_flows", {{"FLOWREVBASIS", KRValue("InletOutlet-Flow")}}},
    {"_thermal", Thermal({}), true},
    {"_thermal_liquid_only", Thermal({{"VALIDPHASES", KRValue("Liquid-Only")}}), true},
    {"_thermal_end_flows", Thermal({{"FLOWREVBASIS", KRValue("InletOutlet-Flow")}}), true},
    {"_thermal_liquid_only_end_flows",
     Thermal({{"VALIDPHASES", KRValue("Liquid-Only")}, {"FLOWREVBASIS", KRValue("InletOutlet-Flow")}}), true},
};

// The thermal forms' surroundings, as a user gives them (HTSPEC "Yes"):
// still air at 20 C along the whole pipe and a bare wall's U of 10 W/m2 K.
// The liquid enters at either end some 96 K above it.
constexpr double kAmbient = 20.0, kWallU = 10.0;

// Each point's temperature of the liquid losing heat to the surroundings
// at the steady flow `f` (kmol/h) through the case's pipe of `n` elements:
// from the end it enters at, at the entering temperature, each element's
// point takes the heat its own wall passes, f (H(T_before) - H(T)) =
// U pi D DX (T - T_amb) (W as MJ/h), T by bisection on the package's
// liquid enthalpy.  At rest every point the liquid does not enter at
// stands at the surroundings' temperature.
std::vector<double> HandTemperatures(const Case& c, double f, int n) {
  const ferrant::PropertyPackage package = c.fluid.package();
  auto h = [&](double t) { return package.LiquidEnthalpy(t, c.fluid.z).v; };
  const double wall = 0.0036 * kWallU * 3.141592653589793 * c.pipe.diam * c.pipe.length / n;
  std::vector<double> t(static_cast<size_t>(n + 1), c.t());
  const bool back = f < 0.0;
  for (int k = 1; k <= n; ++k) {
    const size_t i = static_cast<size_t>(back ? n - k : k), before = back ? i + 1 : i - 1;
    double lo = kAmbient, hi = t[before];
    for (int it = 0; it < 200; ++it) {
      const double mid = 0.5 * (lo + hi);
      if (mid == lo || mid == hi) break;
      (std::fabs(f) * (h(t[before]) - h(mid)) > wall * (mid - kAmbient) ? lo : hi) = mid;
    }
    t[i] = 0.5 * (lo + hi);
  }
  return t;
}

// A pipe type driven by its pressures, at a tolerance.
struct Through {
  Type type;
  Drive drive;
  double relTol;
  Ramp ramp;
  const Forms* forms = &kForms[0];
  Given given = Given::Scheduled;
};
std::string Name(const ::testing::TestParamInfo<Through>& i) {
  std::string tag;
  for (const TypeRow& t : kTypes)
    if (t.type == i.param.type) tag = t.type == Type::Int2Driven ? "pipe_int2" : t.tag;
  return tag + (i.param.drive == Drive::Both ? "_both_ways" : "_forward_only") + i.param.forms->name +
         (i.param.ramp == Ramp::PastZero ? "_past_zero" : "_to_rest") +
         (i.param.given == Given::Stairs ? "_in_stairs" : "") + "_relTol_1em" +
         std::to_string(static_cast<int>(std::lround(-std::log10(i.param.relTol))));
}
const TypeRow& TypeOf(Type type) {
  for (const TypeRow& t : kTypes)
    if (t.type == type) return t;
  return kTypes[0];
}

// The row driven from the outlet pressure `outlet`.
Row Driven(const Case& c, const TypeRow& t, Drive drive, double outlet, const Forms& forms) {
  if (drive == Drive::Both) {
    Row r = MakeReverse(c, t, false).row;
    r.fixes = With(r.fixes, At(t, "OUT_P", "P"), outlet);
    for (const auto& [name, value] : forms.options)
      for (auto& [n, v] : r.options)
        if (n == name) v = value;
    if (forms.thermal)
      for (const auto& [path, value] : Values{{"U", kWallU}, {"TAMB_IN", kAmbient}, {"TAMB_OUT", kAmbient}})
        r.fixes = With(r.fixes, path, value);
    return r;
  }
  if (t.type == Type::Int2Driven) {
    Row r = Make(c, t).row;
    r.fixes = With(r.fixes, At(t, "OUT_P", "P"), outlet);
    return r;
  }
  return DrivenForward(c, t, outlet);
}

class ThroughZero : public ::testing::TestWithParam<Through> {};

// From the steady state at the case's flow the outlet's pressure is ramped
// over an hour from the case's drop below the inlet's to as much above it
// (or over half an hour to the inlet's).  Where the flow may reverse it
// follows Darcy and Weisbach at every output time, through zero to the
// case's flow reversed, within the run's own tolerance on it; a ramp of
// the outlet to the inlet's pressure alone leaves the pipe at rest.  Where
// it may not, no step takes the flow below 0, and past zero the run stops
// where the pressures meet, naming the direction.  Given in stairs, the
// outlet's pressure is set at each output time to the ramp's value at the
// next, one of them the inlet's; each stair restarts the run, and by the
// next output time the pipe stands at Darcy and Weisbach's flow of that
// stair.
// `everyStep`: besides, past the turn the flow moves with the pressures at
// every point the run took (below).
void RunThroughZero(const Through& p, bool everyStep) {
  const Case c = Liquid();
  const TypeRow& t = TypeOf(p.type);
  const double drop = LiquidDrop(c);
  const double to = p.ramp == Ramp::PastZero ? c.p + drop : c.p;
  const Row r = Driven(c, t, p.drive, c.p - drop, *p.forms);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  zek::IntegrationOptions o = pipe_test::SteadyRunAt(p.relTol);
  zek::Integrator run(s.fs, o);
  ASSERT_TRUE(run.Record("M." + At(t, "IN_F", "F"))) << run.Report().message;
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const std::string outlet = "M." + At(t, "OUT_P", "P");
  const double span = to == c.p ? 0.5 : 1.0;
  const bool stairs = p.given == Given::Stairs;
  if (!stairs) {
    ASSERT_TRUE(run.Ramp(outlet, 0.0, span, to)) << run.Report().message;
  }
  auto get = [&](const std::string& path) { return input_list::ValueAt(s.fs, path); };
  // Losing heat, the liquid is colder than it entered: denser and more
  // viscous, and slowed as it shrinks, which gives back G^2 (1/rho_hot -
  // 1/rho_cold) of pressure at most (G the mass flux).  Its flow at the
  // ramped drop lies between Darcy and Weisbach's at the entering
  // temperature and at the surroundings' with that much more drop.
  // At the steady flows (before the ramp, and held after it, past zero or
  // at rest) each point stands at the hand's temperature and both ends
  // carry one flow.
  Case cold = c;
  cold.below = BubblePoint(c.fluid, c.p) - kAmbient;
  const double within = p.relTol * c.flow;
  auto temperatures = [&](double f, double time) {
    const std::vector<double> hand = HandTemperatures(c, f, 5);
    for (int i = 0; i <= 5; ++i)
      EXPECT_NEAR(get("T_(" + std::to_string(i) + ")"), hand[static_cast<size_t>(i)], 1e-5)
          << "point " << i << " at " << time;
    EXPECT_NEAR(get(At(t, "OUT_P", "F")), get(At(t, "IN_F", "F")), 1e-5 * c.flow) << time;
  };
  // The drop the schedule's ramp gives at `time`.
  auto rampedDrop = [&](double time) {
    return c.p - (c.p - drop + (to - c.p + drop) * std::min(time / span, 1.0));
  };
  // The flow `f` at the drop `dp`: Darcy and Weisbach's, or, losing heat,
  // between theirs at the entering and at the surroundings' temperature.
  auto law = [&](double f, double dp, double time) {
    const double slack = 1e-5 * c.flow + p.relTol * std::fabs(f);
    if (!p.forms->thermal) {
      EXPECT_NEAR(f, HandFlow(c, dp), slack) << time;
      return;
    }
    const ferrant::PropertyPackage package = c.fluid.package();
    const double area = 3.141593 / 4 * c.pipe.diam * c.pipe.diam;
    const double flux = f * package.MolarWeight(c.fluid.z).v / 3600 / area;
    const double slowed = flux * flux / 1e5 *
                          (1 / package.LiquidMassDensity(c.t(), c.fluid.z).v -
                           1 / package.LiquidMassDensity(kAmbient, c.fluid.z).v);
    const double hot = HandFlow(c, dp), chilled = HandFlow(cold, dp + std::copysign(slowed, dp));
    EXPECT_GE(f, std::min(hot, chilled) - slack) << time;
    EXPECT_LE(f, std::max(hot, chilled) + slack) << time;
  };
  if (p.forms->thermal) temperatures(get(At(t, "IN_F", "F")), 0.0);
  for (int k = 1; k <= 12; ++k) {
    const double time = 0.1 * k;
    if (stairs) {
      // The ramp's value at `time`, the inlet's exactly where it meets it.
      const double share = std::min(time / span, 1.0), past = p.ramp == Ramp::PastZero ? drop : 0.0;
      ASSERT_TRUE(s.fs.SetValue(outlet, KRValue(c.p + (past * share - drop * (1.0 - share))))) << s.fs.Error();
    }
    const bool ok = run.IntegrateTo(time);
    if (StoppedAtTheTurn(ok, run, time, p.drive == Drive::Forward && to > c.p)) break;
    ASSERT_TRUE(ok) << run.Report().Summary();
    const double dp = c.p - get(At(t, "OUT_P", "P"));
    EXPECT_NEAR(dp, rampedDrop(time), 1e-9);
    const double f = get(At(t, "IN_F", "F"));
    law(f, dp, time);
    if (!p.forms->thermal) {
      EXPECT_NEAR(get(At(t, "OUT_P", "F")), f, 1e-5 * c.flow) << time;
      continue;
    }
    for (int i = 0; i <= 5; ++i) {
      const double ti = get("T_(" + std::to_string(i) + ")");
      EXPECT_GE(ti, kAmbient - 1e-5) << "point " << i << " at " << time;
      EXPECT_LE(ti, c.t() + 1e-5) << "point " << i << " at " << time;
    }
    if (p.ramp == Ramp::PastZero && time > 1.05) temperatures(f, time);
    if (p.ramp == Ramp::ToRest && time > 0.55) temperatures(0.0, time);
  }
  // Past the turn the flow moves with the pressures at every point the run
  // took, not at the output times alone: a run that stood at rest while
  // the pressures parted and jumped onto the reversed flow between two
  // output times met the law at both.  At each point the ramp gives the
  // drop, and the flow stands, with the drop's sign, at no less than half
  // of the law's flow at the surroundings' temperature (the least of the
  // steady flows above), wherever that passes the run's slack.  The output
  // times' bounds do not hold at every step: losing heat, the elements
  // fill as they cool while the flow falls, the inlet's flow passing the
  // hot law's (73.54 kmol/h against 73.52 at 0.47 h, relTol 1e-4), and near
  // rest the leaving end flow stands some 0.74 of the entering one.  The
  // law's drop grows with the flow: the flow is no less than half of the
  // law's where the law's drop at twice the flow passes the drop.
  if (everyStep) {
    const Case& least = p.forms->thermal ? cold : c;
    for (size_t k = 0; k < run.Times().size(); ++k) {
      const double time = run.Times()[k], dp = rampedDrop(time), f = run.Series(0)[k];
      if (time <= 0.5 || LiquidDrop(AtFlow(least, 1e-5 * c.flow)) >= std::fabs(dp)) continue;
      EXPECT_GT(f * dp, 0.0) << "flow " << f << " at " << time << ", the drop " << dp << " bar";
      EXPECT_GE(LiquidDrop(AtFlow(least, 2 * std::fabs(f))), std::fabs(dp))
          << "flow " << f << " at " << time << ", the drop " << dp << " bar";
    }
  }
  // Without reverse flow no accepted step has the flow below 0, within
  // the run's tolerance on a flow of the case's size; come to rest, the
  // pipe stays there to the end.
  if (p.drive == Drive::Forward) {
    for (size_t k = 0; k < run.Times().size(); ++k) {
      EXPECT_GE(run.Series(0)[k], -within) << "at " << run.Times()[k];
    }
  }
  if (p.ramp == Ramp::ToRest) {
    EXPECT_NEAR(get(At(t, "IN_F", "F")), 0.0, within);
    EXPECT_NEAR(get(At(t, "OUT_P", "F")), 0.0, within);
  }
}

TEST_P(ThroughZero, FollowsDarcyThroughZeroFlow) { RunThroughZero(GetParam(), false); }

std::vector<Through> ThroughRows() {
  std::vector<Through> rows;
  for (const Ramp ramp : {Ramp::PastZero, Ramp::ToRest})
    for (const double relTol : {1e-4, 1e-6, 1e-8})
      for (const Type type : {Type::Int2Driven, Type::Cdp2, Type::Cdp3})
        for (const Drive drive : {Drive::Both, Drive::Forward}) {
          if (type != Type::Int2Driven || drive != Drive::Both) {
            rows.push_back({type, drive, relTol, ramp});
            continue;
          }
          for (const Forms& forms : kForms) rows.push_back({type, drive, relTol, ramp, &forms});
        }
  for (const Ramp ramp : {Ramp::PastZero, Ramp::ToRest})
    for (const double relTol : {1e-4, 1e-6, 1e-8})
      for (const Type type : {Type::Int2Driven, Type::Cdp2, Type::Cdp3})
        for (const Drive drive : {Drive::Both, Drive::Forward})
          rows.push_back({type, drive, relTol, ramp, &kForms[0], Given::Stairs});
  return rows;
}
// The thermal rows beside a vapour under the end flows' test past zero,
// which stopped where the pressures meet until the restart at the switch
// onto the reverse forms started the end points from what now enters them
// (the end of this note).  At the
// turn each end point changes what it stands for: the end the liquid
// entered at goes to the surroundings' temperature, the other takes the
// liquid entering there, 96 K hotter, and each passes from one to the
// other over a few EPS of its own flow past the turn (the pipe's README).
// Near rest the flows along the pipe are not within some EPS of each
// other (ThroughZeroSteps, below: the first element fills as it cools, its
// outflow some 0.74 of its inflow down to rest), so the pairs do not turn
// together, and on the branches in between the flows have no answer but
// rest: the restart at the switch (the larger end flow at -EPS) finds
// every flow at rest (some 4e-10 kmol/h), and the run stands there while
// the pressures part, across the last section, which no momentum balance
// holds on those branches.  There each end point's flow stands within
// 2 EPS of the turn, where its passing form is still the forward one: the
// inlet's flow follows its section's momentum, which the first element's
// point takes in its reverse form too, so that the inlet section is held
// twice (at F_(0) and at F_(1), some 0.74 apart) and the outlet's by
// neither.  IDA's first step from there (1.56e-6, 4.7e-8 and 5.4e-10 h
// at relTol 1e-4, 1e-6 and 1e-8) ends on the forward forms, the flow by
// then past the band (the larger end flow at -0.21 kmol/h at 1e-4 with
// the liquid alone, beside a vapour -6.7e-3 at 1e-6 and -7.7e-5 at 1e-8,
// EPS 1e-5), and the next switch turns every form from the
// forward one to the reverse one as written at once.  At the same
// pressures the reverse forms' larger end flow is some 0.87 of the
// forward forms' (the liquid alone at 1e-4, -0.187 against -0.215 kmol/h,
// the inlet's then the larger): a pipe turned at -EPS as one piece stands
// at some -0.87 EPS, back on the forward side.  Beside a vapour the
// liquid-full elements hold their vapour's holdups and volumes at 0, the
// least of their range (the flashes' vapour fractions some -3.4e-20), and
// once the flow is past where the end points pass over (-0.29 kmol/h at
// relTol 1e-4) the restart onto the reverse forms, which moves the outlet
// point's duty (QR_(5) by 25 MJ/h) and temperature at once, finds no
// consistent point ("at the limit of their range"), at every tolerance;
// with the liquid alone it finds the reversed flow.  Measured ways out
// that did not hold: every pair that shapes the flows (the end flows, the
// flow relations, the elements' balances, momentum and drops) turned at
// the switch as one piece, or passed over the band on one share of the
// larger end flow, so that the switches at -EPS and -5 EPS move nothing.
// Either way the reverse forms turn the first element's ratio round, the
// larger end flow becoming the other end's at some 0.74 of the flow the
// switch saw: turned as one piece it stands back above -EPS, and at
// relTol 1e-8 the pairs switched back and forth without progress; passing
// over, IDA's first step from the switch (its algebraic slopes 0, its
// predictor the point itself) crosses the whole band (4 EPS in some 3e-10
// h, on the laminar law's slope) on the matrix of the forward forms, and
// its Newton iteration converged at no step down to h = 3.8e-10 h, the
// liquid set's rows too.  With the algebraic unknowns started on their
// slopes at every switch the liquid set's rows passed, beside a vapour
// the runs still stopped there (the pairs switching back and forth at
// 1e-4, the vapour's holdups at their limit at 1e-8), and the local flows'
// thermal rows no longer passed at relTol 1e-6 and 1e-8.
// What stops that restart is not the vapour's range.  The vapour fractions'
// -3.4e-20 is the flashes' own slope past their clip (1e-20 of the wide
// fraction, some -3.36 in the liquid at 20 C, flash_equations.h), within
// what the bound allows, and the liquid-full elements' vapour volumes (VV_
// some -6e-193) carry it on; IDA's search at the switch refused no
// evaluation at any bound and ended unconverged (IDA_CONV_FAIL), so a
// vapour-free element's holdup held at an exact 0 would leave it as it is:
// the stop's list names them only as standing at their limit.  The switch
// that fails is the one from the forward forms to the reverse ones as
// written (the passing forms' test, the larger end flow at -5 EPS, already
// left behind), at 0.500001568673, 0.500000046914 and 0.500000000538 h at
// relTol 1e-4, 1e-6 and 1e-8, F_(0) then at -0.294, -9.1e-3 and -1.05e-4
// kmol/h: from the first switch at -EPS the run stood at rest on the
// passing forms, and the step's end read the forward ones again, the flow
// by then past the band (above).  That restart moves both end points at
// once, T_(0) from the entering 116.3 C to the first element's 20 C and
// T_(5) from 20 C to the entering liquid, QR_(5) by -25 MJ/h, each end
// point's flash with them, at every tolerance alike.  IDA's first
// correction, the flash linearised over 96 K, takes the inlet point's K
// values below 0 (heptane's from 0.555 to -0.85, hexane's from 1.22 to
// -1.52), and IDA cuts the step at that sign to 0.39 of itself, where no
// line search lowers the residuals.  Sought without the signs, the full
// correction takes T_(5) to 130.35 C, 14 K past the entering temperature
// and over the bubble point, and a later iterate LAMBDA(0) to -58.4,
// refused at its bound.  The block-by-block start has the whole pipe as one
// block of 312 unknowns, whose Newton iteration diverges (its weighted
// corrections 2.0e6, 1.4e5, 3.8e11 at relTol 1e-4, the first two 100
// and 1e4 times as much at 1e-6 and 1e-8), and the walk with the states held leaves the end
// points where they stood (on the same branches, so the host sets it
// aside).  Tried (not kept): that block's iteration damped by the natural
// monotonicity test (a share of the correction kept where the next
// simplified correction is no more than 1 - share / 2 of it), which fell to
// 4.2e3 at its first step and then rose to 4.7e5 on shares cut below 1e-7;
// the restart tried again from the walk's point on the branches held, the
// point before.  With the liquid alone the end points take the liquid's
// enthalpy alone, and the same restart finds the reversed flow: the K
// values of the end points' flashes are what a jump of 96 K at one restart
// does not pass from the point before it, whichever forms bring it.
// Measured apart, the cause is the restart's start, not the forms: the
// walk with the holdups held gave the end points nothing (the march finds
// no pressure to start from with the holdups known, and only the outlet
// point's enthalpy followed, its flash and temperature left at 20 C), and
// its point, on the branches held, was set aside.  Now the pipe's start
// walks each end point the march leaves from what enters it (its flows,
// pressure and composition where the run had them, its enthalpy from its
// form in force, shot on its duty at the inlet, each trial flashing it:
// T_(0) 20.0004 C and T_(5) 116.299 C at relTol 1e-4), and at a switch the
// host makes the restart from the walked point on the branches held
// (platform/zek/README.md): it finds the reversed flow (F_(0) -0.187
// kmol/h, F_(5) -0.255) at every tolerance.  Either alone leaves the rows
// stopping there: the walked end points set aside, or the restart from
// the walk's point with its end points as they stood.
INSTANTIATE_TEST_SUITE_P(Pipes, ThroughZero, ::testing::ValuesIn(ThroughRows()), Name);

// The pipes driven both ways past zero by the schedule's ramp, their flow
// at every point of the run past the turn (RunThroughZero).
class ThroughZeroSteps : public ::testing::TestWithParam<Through> {};
TEST_P(ThroughZeroSteps, MoveWithThePressuresPastTheTurn) { RunThroughZero(GetParam(), true); }
// The rows that stand at rest past the turn (disabled, below): PIPE_INT2
// losing heat at relTol 1e-4 and 1e-6 beside a vapour, under either test.
// Under the end flows' test they stopped at the switch onto the reverse
// forms (ThroughZero, above), which the restart now passes; before it the
// run stands a step at rest from the first switch at -EPS, as under the
// local flows' test (the flow 1.6e-13 kmol/h at 0.5000015626 h at relTol
// 1e-4 at a drop of 4.4e-7 bar, 1.5e-16 kmol/h at 0.5000000469 h at 1e-6
// at 1.3e-8 bar), and at 1e-8 it moves with the pressures.  The liquid
// alone, under either test, stood there as well until it turned as one
// piece (below), and the measures that follow are of those rows too.  Each stands a step at rest, its flow a round-off about 0 (-8.8e-25
// kmol/h at 0.50000004685 h beside a vapour at relTol 1e-6, -1.1e-10 at
// 0.50000156 h with the liquid alone at 1e-4), while its ends' pressures
// stand apart (1.3e-8 and 4.4e-7 bar), and at the step's end the restart
// onto the reverse forms jumps to the reversed flow.  The step at rest
// begins at the switch of the first element's pairs (the tests on F_(0)
// at -EPS, EPS 1e-5 kmol/h), at 0.500000000051 h at relTol 1e-4 and 1e-6
// alike: the restart on the new branches lands back above -EPS (F_(0) at
// -2.6e-6 kmol/h with the liquid alone at 1e-4, at rest beside a vapour
// and at 1e-6), beyond the tests' round-off (1.4e-13), and the host keeps
// the branches just switched.  IDA's first step from there keeps every
// flow at rest (to 0.50000156 h at 1e-4, 0.5000000368 h at 1e-6); at its
// end the tests on F_(0) read forward and turn back, and the forward
// forms' point there lies past the turn (F_(0) at -0.29 kmol/h at 1e-4,
// -0.0072 at 1e-6): the further elements' pairs turn in that restart, and
// the first element's, turned once more 6e-9 h on (3.5e-11 h at 1e-6),
// land at -0.187 (-0.0043) on the reverse forms and hold.  Tried (not
// kept): a switch found by a step whose restart lands back across the
// condition that switched it held off, the run going on from the crossing
// on the branches before until the condition is found again.  Held off at
// 0.500000000051 h, the forward forms ran to 0.50000000007 h, where the
// switch landed at rest again; past 0.50000156 h (relTol 1e-4, the liquid
// alone) each step's end read the tests on F_(0) forward on the reverse
// forms while the forward forms' point lay reversed (F_(0) at -0.29 to
// -1.6 kmol/h), held off each time (some 500 times) until the restart's
// Newton iteration failed at 0.50077 h.  Of these rows the liquid alone
// under the end flows' test at relTol 1e-4 then passed, and the other
// five stopped at the turn: beside a vapour at the limit of the vapours'
// range, the restart moving the outlet point's duty QR_(5) by 25 MJ/h at
// 1e-4; the liquid alone at 1e-6 with no step of 3.6e-11 h converging,
// SIGMA1_(5) taken below its range.  And 12 rows that pass stopped:
// ThroughZero's thermal rows past zero but the liquid alone under the end
// flows' test at relTol 1e-4 (eight), these steps' rows at relTol 1e-8
// (three), ammonia gas through PIPE_INT2 to rest at 1e-8.  At the turn
// neither branch's point lies on its own side while the elements' pairs
// stand apart (below), so holding one side off meets the other.  Beside
// a vapour at relTol 1e-6 that step went by the check above once,
// standing at -7.1e-37 kmol/h with the friction coefficient the factor
// over the speed: the hand's Churchill factor overflowed at so small a
// flow, and the drop with it (pipe_points.h).  Near rest the flows along
// the pipe are not within some EPS of each other: the first element,
// cooled from the entering 116 C to some 21 C as the flow falls, is short
// of its volume (1000 (V_ - DV_) / DV_ some -0.26), and its flow relation
// holds F_(1) some 0.74 of F_(0) down to rest (3.99 and 3.22 kmol/h at
// 0.4999 h, 9.7e-8 and 7.2e-8 at 0.5 h).  The pairs then do not turn
// together: under the local flows' test each at its own flow, under the
// end flows' test the end points' flows over their own flows past the
// switch of the elements' pairs.  A point's flow stands for the face
// after it in the forward forms and for the face before it in the reverse
// ones, so on the branches where the first element's pairs have turned
// (on F_(0) at -EPS) and the next element's have not (F_(1), some 0.74 of
// it, above), one section between two points is held by two momentum
// balances at flows 0.74 apart and another by none, and the first
// element's reverse flow relation F_(1) = F_(2) (1 + 1000 (V_ - DV_) /
// DV_) and the second's forward one F_(2) = F_(1) (...) meet at rest
// alone: the restart there finds every flow at rest, and IDA's first step
// from it keeps the flow at rest (below the run's tolerance on a flow of
// the case's size, so its error test passes it) while the pressures part
// across the section no balance holds.  Turned at one switch as one piece
// (the end flows and the flow relations with the elements' pairs, or
// every pair passing over on the larger end flow), the reverse forms turn
// the first element's ratio round, and the larger end flow after the
// switch is the other end's, some 0.74 of the -EPS it switched at: back
// on the forward side.  Tried: each pair kept forward while any flow from
// the one it tests to the last element's inflow stands at -EPS or above,
// so that no element turns before the one after it: every pair then
// turned at one switch, and from every thermal row under the local flows'
// test, at relTol 1e-4 as well, IDA's Newton iteration converged at no
// step from the switch down to 3.8e-10 h (with the friction coefficient
// the element's resistance and the restart's first step retried, as
// now).  Neither order of the turns, face by face or at once, gives the
// flows along a pipe that cools near rest a branch to pass on: the bare
// flow relation ties them by a ratio that each form turns round (not
// kept).
// Tried as well: the relation as a product that does not vanish at rest,
// F_(i) - F_(i - 1) = 1000 (V_ - DV_) / DV_ sqrt(F_(i - 1)^2 + Fs^2) and
// its reverse form alike, the liquid set's pairs and the elements a
// vapour's liquid fills, so that at rest an element still holds its volume
// as the plain form does.  Whatever the scale, that lets a cooling element
// draw liquid in at both faces at rest, a sink no pair of forms holds:
// where the forward and the reverse forms meet one face is held twice and
// another not at all.  With Fs = EPS no disabled row ran through and 27
// that pass stopped: to rest, the pairs switching back and forth at
// 0.5011 h (0.5009 h, the restart's Newton iteration failing, at relTol
// 1e-6), past zero, no step of 3.8e-10 h passing Newton's test at 0.5 h,
// and the liquid given in stairs at the limit of the vapour's range; with
// Fs 1e6 EPS (10 kmol/h) 52 stopped, the liquids' rows without heat among
// them (not kept).  A relation regular through zero needs flows that keep
// their faces through the turn, each face carrying the state of the point
// upwind of it (the upwind pairs written on fixed faces), not a change of
// the relation alone.
// The liquid alone turns as one piece now (pipe_int2_equations.h), by
// three changes that hold only together:
//  - under the local flows' test each pair stays forward while any flow
//    from the one it tests to the last element's inflow stands at -EPS or
//    above, so that no element turns before the ones after it (under the
//    end flows' test every element's pairs turn on the larger end flow);
//  - the full element's fill correction fades out near rest, 1000 (V_ -
//    DV_) / DV_ weighed by a smooth step from 0 within 2 EPS of the flow
//    entering to 1 from 3 EPS, so that near rest the flows along the pipe
//    are one flow: a switch at -EPS renames the faces without moving a
//    flow, where with the ratio of 0.74 the reverse forms turned it round
//    and the larger end flow stood back above -EPS;
//  - the end points take their reverse forms at that switch (the entering
//    state at the outlet, the first element's at the inlet), their
//    temperatures moved by the restart, without the passage over a few
//    EPS of their own flows (under the end flows' test neither the
//    passage's nor the passing forms).
// The fade alone left the pairs turning one element at a time (the flows
// equal only to their Newton error), and on the branches between, the first element's reverse relation F_(1) = F_(2)
// and the second's forward one F_(2) = F_(1) being one equation, the
// step's matrix was singular at the first restart past the turn: every
// thermal row here stopped at 0.5000000001 to 0.5000000002 h (dependent
// ZQ_Eqn46 and 45 with the liquid alone, 62 and 61 beside a vapour,
// Outlet_flow_turn under the end flows' test).  With the one-piece test
// as well but the end points' passage kept, the restart found its point
// and no matrix was singular, but IDA's first step failed Newton's test
// at every size it tried, 1e-4 h down to 3.8e-10 h (the liquid alone at
// relTol 1e-4): the flow moves with the pressures at some 1.4e5 kmol/h
// per hour, and the first correction took F_(0) 5.3e-5 kmol/h (5 EPS)
// past the switch even at 3.8e-10 h, across the inlet point's passage,
// over which the point goes from the entering stream's state (116 C) to
// the first element's (near the surroundings') within one EPS of its
// flow; the second correction moved T_(0) by -3.0e9 K and Q_(0) by 6.7e8
// MJ/h.  Started on first steps of 1e-11 to 1e-13 h in place of IDA's
// (run once), the run went some 1e-10 h on and then failed the error test
// on QR_(5) or Q_(0) (300 to 5.3e5 of their tolerances) down to steps of
// 1.3e-16 h: the passage is crossed faster than a step follows.
// Beside a vapour the three together stopped every thermal row under the
// local flows' test past zero, the ThroughZero rows that pass too: the
// restart at the switch, which moves the end points' temperatures and
// flashes at once (at relTol 1e-4 at 0.5000000001 h), found no
// consistent point, the liquid-full elements' vapour holdups and the
// flashes' vapour fractions at the least of their range (some -3.4e-20),
// as under the end flows' test above; so those rows keep the pairs that
// turn on their own flows, and stand a step at rest.  Under the end
// flows' test, where the elements' pairs turn at one switch already, the
// fade with the end points' passing forms kept left the inlet section
// held twice at one flow while the end points pass over, the step's
// matrix singular (the liquid alone at 0.5000000002 h at relTol 1e-4,
// 0.5000000001 h at 1e-6, Outlet_flow_turn), where with the ratio it
// stood at rest; with the end points turning at the elements' switch too
// it runs through.
// Written so in part (not kept): the face after point k carrying F_(k)
// signed along the pipe whichever way it runs, and the state of the point
// upwind of it by its own flow's test, in the elements' component and
// energy balances; each face's momentum balance, drop and acceleration
// the forward ones; a full liquid element's flow relation F_(i) - F_(i-1)
// = 1000 (V_ - DV_) / DV_ (max(F_(i-1), 0) + max(-F_(i), 0)), what leaves
// less what enters the fill's excess of what enters (forwards F_(i) =
// F_(i-1) (...), back F_(i-1) = F_(i) (...), the two faces passing 0
// together; a test at -EPS on ratios that turn round would switch back and
// forth); the end points' pairs kept, on the end faces' flows, the outlet
// stream the last face's.  With the upwind state written without a
// condition, F_(k) Z_(k+1) + max(F_(k), 0) (Z_(k) - Z_(k+1)), the start
// walk follows no balance that reads its element's both neighbours, the
// steady starts of the other reverse-flow rows found no answer in Newton's
// 50 iterations, and 127 rows that pass stopped.  With each face's side
// chosen by a condition (two nested per balance) the forward starts went,
// and 55 rows that pass stopped: the steady solves started with the flow
// reversed (StartedBack, DrivenBothWays and PipeFixes backwards), whose
// march backwards reads the momentum of a face whose point downstream it
// has not reached, and left points at -273.15 C; the gases both ways past
// zero; the liquid losing heat at the turn (0.5000000002 h, the end
// points' duties Q_(0) or QR_(5) outside their error test, or no step of
// 3.8e-10 h converging).  Of the rows below only
// the liquid alone under the end flows' test at relTol 1e-4 ran through.
// The end points' passing forms, made for flows whose faces change with
// their sign, would need writing anew on the fixed faces, and the march
// backwards a shot of each point's pressure on its face's momentum.
// Beside a vapour under the local flows' test, with each element's pairs
// turning on its own flow, these rows stood at rest from the first
// element's switch (0.500000000051 h) to the step's end, 0.500001562551 h
// at relTol 1e-4 (the flow -1.3e-21 kmol/h at a drop of 4.4e-7 bar) and
// 0.50000004685 h at 1e-6 (-8.8e-25 kmol/h at 1.3e-8 bar); where the
// first element's pairs turned once more, the further elements' turned
// at that step's end, and the block-by-block start found the point.
// "Vapor-Liquid" now turns as one piece as the liquid set does (the
// one-piece test, the fade of the full elements' flow relation, the end
// points turned at the switch), under either test: both end points come
// round at one restart, which the restart passes since it starts the end
// points from what enters them (ThroughZero, above).  Every thermal row
// beside a vapour runs through, these four too.  The runs through zero
// take other step histories: of the pipes' program 24 runs took more
// Newton iterations (836 in all; past zero under the local flows' test at
// relTol 1e-6 1627 against 1554, to rest at 1e-8 1786 against 1685 under
// either test, the fade where the flow comes to rest taking 89 steps
// more) and 17 fewer (885 in all; the thermal rows past zero at 1e-8 3145
// against 3295 and 3230), no steady solve more.  Without the fade the
// pairs switched back and forth at 0.5000000001 h at relTol 1e-8 (ZQ_If6
// and ZQ_If15); with it on the reverse forms alone the rows ran through
// but to rest under the end flows' test at 1e-4 took 404 against 384.
std::vector<Through> StepRows() {
  std::vector<Through> rows;
  for (const Through& r : ThroughRows())
    if (r.drive == Drive::Both && r.ramp == Ramp::PastZero && r.given == Given::Scheduled) rows.push_back(r);
  return rows;
}
INSTANTIATE_TEST_SUITE_P(Pipes, ThroughZeroSteps, ::testing::ValuesIn(StepRows()), Name);

// Started steady with its flow reversed, as a user starts it (the outlet's
// pressure above the inlet's by the case's drop), the pipe losing heat
// stands at the hand's temperatures of the reversed flow: the liquid
// enters at the outlet at its entering temperature, and each element's
// point takes the heat its own wall passes.  Its level pipe passes the
// flow it passes forwards at that drop (started forwards, an independent
// solve), reversed.
class StartedBack : public ::testing::TestWithParam<const Forms*> {};
TEST_P(StartedBack, StandsAtTheHandsTemperatures) {
  const Forms& forms = *GetParam();
  const Case c = Liquid();
  const TypeRow& t = TypeOf(Type::Int2Driven);
  const double drop = LiquidDrop(c);
  auto started = [&](double outlet, std::vector<double>& temperatures) {
    const Row r = Driven(c, t, Drive::Both, outlet, forms);
    input_list::Sheet s(r);
    input_list::Give(s, r);
    const zek::SolveResult steady = zek::SolveSteadyState(s.fs);
    EXPECT_TRUE(steady.ok) << steady.message;
    for (int i = 0; i <= 5; ++i) temperatures.push_back(input_list::ValueAt(s.fs, "T_(" + std::to_string(i) + ")"));
    EXPECT_NEAR(input_list::ValueAt(s.fs, At(t, "OUT_P", "F")), input_list::ValueAt(s.fs, At(t, "IN_F", "F")),
                1e-6 * c.flow);
    return input_list::ValueAt(s.fs, At(t, "IN_F", "F"));
  };
  std::vector<double> back, ahead;
  const double f = started(c.p + drop, back);
  ASSERT_LT(f, 0.0);
  EXPECT_NEAR(f, -started(c.p - drop, ahead), 1e-6 * c.flow);
  const std::vector<double> hand = HandTemperatures(c, f, 5);
  for (int i = 0; i <= 5; ++i) EXPECT_NEAR(back[static_cast<size_t>(i)], hand[static_cast<size_t>(i)], 1e-5) << "point " << i;
}
std::vector<const Forms*> ThermalForms() {
  std::vector<const Forms*> forms;
  for (const Forms& f : kForms)
    if (f.thermal) forms.push_back(&f);
  return forms;
}
INSTANTIATE_TEST_SUITE_P(Pipes, StartedBack, ::testing::ValuesIn(ThermalForms()),
                         [](const ::testing::TestParamInfo<const Forms*>& i) {
                           return std::string("pipe_int2") + i.param->name;
                         });

// --- PIPE_INT's feed cut ---
// The liquid fills every element, which takes the flow relation (its
// flash's wide vapour fraction below 0): cut at t = 0.05 h from 300 kmol/h,
// or at the start from 3,000 kmol/h through a pipe of the same velocity,
// the liquid, which does not give with pressure, stops all along the pipe
// with the feed, and the pipe comes to rest at the outlet's pressure.
struct Cut {
  double flow;    // kmol/h before the cut
  double at;      // h, the cut's time
  double relTol;
};
class FeedCut : public ::testing::TestWithParam<Cut> {};

// The run's list (pipe_int.h): the outlet's pressure held where the steady
// state leaves it, in place of the inlet's.  The feed cut to 0 by the
// schedule, the pipe comes to rest: no flow at any point, none below 0 on
// the way, and the inlet at the outlet's pressure (a level pipe).
TEST_P(FeedCut, RunsToRest) {
  const Cut& p = GetParam();
  Case c = Liquid();
  c.flow = p.flow;
  c.pipe.diam *= std::sqrt(p.flow / 300.0);  // at the case's velocity
  const Row r = Make(c, TypeOf(Type::Int)).row;
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult steady = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(steady.ok) << steady.message;
  const double outlet = input_list::ValueAt(s.fs, "OUT_P.P");
  ASSERT_TRUE(s.spec("IN_F.P", ZQ_Free) && s.spec("OUT_P.P", ZQ_Fixed)) << s.error;
  zek::IntegrationOptions o = pipe_test::SteadyRunAt(p.relTol);
  zek::Integrator run(s.fs, o);
  for (int i = 1; i <= 5; ++i) ASSERT_TRUE(run.Record("M.F_(" + std::to_string(i) + ")")) << run.Report().message;
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.Schedule("M.IN_F.F", p.at, 0.0)) << run.Report().message;
  for (const double time : {p.at + 0.01, p.at + 0.1, p.at + 0.5})
    ASSERT_TRUE(run.IntegrateTo(time)) << run.Report().Summary();
  for (int i = 1; i <= 5; ++i) {
    for (size_t k = 0; k < run.Times().size(); ++k)
      EXPECT_GE(run.Series(i - 1)[k], -1e-6 * p.flow) << i << " at " << run.Times()[k];
    EXPECT_NEAR(input_list::ValueAt(s.fs, "F_(" + std::to_string(i) + ")"), 0.0, 1e-6 * p.flow) << i;
  }
  EXPECT_NEAR(input_list::ValueAt(s.fs, "OUT_P.F"), 0.0, 1e-6 * p.flow);
  EXPECT_NEAR(input_list::ValueAt(s.fs, "IN_F.P"), outlet, 1e-6 * c.p);
}

std::vector<Cut> CutRows() {
  std::vector<Cut> rows;
  for (const double relTol : {1e-4, 1e-6, 1e-8})
    for (const Cut& c : {Cut{300.0, 0.05, relTol}, Cut{3000.0, 0.0, relTol}}) rows.push_back(c);
  return rows;
}
std::string CutName(const ::testing::TestParamInfo<Cut>& i) {
  return std::to_string(static_cast<int>(i.param.flow)) + "_kmol_h_at_" + (i.param.at > 0 ? "t" : "0") + "_relTol_1em" +
         std::to_string(static_cast<int>(std::lround(-std::log10(i.param.relTol))));
}
INSTANTIATE_TEST_SUITE_P(Pipes, FeedCut, ::testing::ValuesIn(CutRows()), CutName);

// --- PIPE_INT's given flow ramped to zero and past it ---
// PIPE_INT carries no reverse flow (its ports hold no reverse state), and
// its given flow is at least 0.  Ramped over half an hour from the case's
// 300 kmol/h to 0 (the run's list), it follows the liquid's Darcy and
// Weisbach drop down to rest (to the run's tolerance, as the cuts'
// distributed rows below) and stays there, no flow below 0 by more than
// the run's tolerance on a flow of the case's size;
// a ramp past zero, to the flow reversed, is refused where it begins,
// naming the flow and its range.
class IntThroughZero : public ::testing::TestWithParam<double> {
 protected:
  // The run's list from the steady state at the case's flow.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
    const zek::SolveResult steady = zek::SolveSteadyState(s.fs);
    ASSERT_TRUE(steady.ok) << steady.message;
    ASSERT_TRUE(s.spec("IN_F.P", ZQ_Free) && s.spec("OUT_P.P", ZQ_Fixed)) << s.error;
  }
  double get(const std::string& path) { return input_list::ValueAt(s.fs, path); }
  const Case c = Liquid();
  const Row r = Make(c, TypeOf(Type::Int)).row;
  input_list::Sheet s{r};
};
TEST_P(IntThroughZero, RampedToZeroFollowsDarcyToRest) {
  const double relTol = GetParam();
  zek::Integrator run(s.fs, pipe_test::SteadyRunAt(relTol));
  for (int i = 1; i <= 5; ++i) ASSERT_TRUE(run.Record("M.F_(" + std::to_string(i) + ")")) << run.Report().message;
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.Ramp("M.IN_F.F", 0.0, 0.5, 0.0)) << run.Report().message;
  for (int k = 1; k <= 10; ++k) {
    const double time = 0.1 * k;
    ASSERT_TRUE(run.IntegrateTo(time)) << run.Report().Summary();
    const double f = get("IN_F.F");
    EXPECT_NEAR(f, c.flow * std::max(0.0, 1 - 2 * time), 1e-9 * c.flow) << time;
    EXPECT_NEAR(get("IN_F.P") - get("OUT_P.P"), f > 0.0 ? LiquidDrop(AtFlow(c, f)) : 0.0,
                (1e-6 + relTol) * LiquidDrop(c))
        << time;
    EXPECT_NEAR(get("OUT_P.F"), f, 2 * relTol * c.flow) << time;
  }
  for (int i = 1; i <= 5; ++i) {
    for (size_t k = 0; k < run.Times().size(); ++k)
      EXPECT_GE(run.Series(i - 1)[k], -relTol * c.flow) << i << " at " << run.Times()[k];
    EXPECT_NEAR(get("F_(" + std::to_string(i) + ")"), 0.0, relTol * c.flow) << i;
  }
}
TEST_P(IntThroughZero, RampedPastZeroIsRefusedWhereItBegins) {
  zek::Integrator run(s.fs, pipe_test::SteadyRunAt(GetParam()));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.Ramp("M.IN_F.F", 0.0, 1.0, -c.flow)) << run.Report().message;
  ASSERT_FALSE(run.IntegrateTo(0.1));
  EXPECT_EQ(run.Report().time, 0.0);
  EXPECT_NE(run.Report().message.find("M.IN_F.F = -300: must be at least 0"), std::string::npos)
      << run.Report().message;
}
INSTANTIATE_TEST_SUITE_P(Pipes, IntThroughZero, ::testing::Values(1e-4, 1e-6, 1e-8), pipe_test::RelTolName);

// --- a given flow cut and restored ---
// PIPE_CDP2, PIPE_CDP3, PIPE_INT2 and PIPE_INT given their flow (their
// lists; PIPE_INT's run's list, the outlet's pressure held in place of the
// inlet's), the liquid from the case's 300 kmol/h: cut to 0 (or to a 1e-9
// trickle) at kCutAt and restored at kRestoreAt, at once or by ramps over
// kCutRamp.  A liquid that stays liquid holds what fills the pipe (the
// two-point pipes without the plug-flow delay hold nothing; the
// distributed pipes' liquid-full elements hold their volume, the liquid's
// energy its temperature's), so at every output time the inlet stands
// above the outlet by Darcy and Weisbach's drop at the flow of that time,
// at rest at the outlet's pressure, and the outlet's flow is the inlet's.
// The distributed pipes' inner flows follow their elements' fill, which
// the run holds to its tolerance: their outlet's flow within twice relTol
// of the case's flow (the local tolerance, and as much again for what the
// steps carry on from a ramp's end), their drop, the inner flows', within
// relTol of the case's beside the law's 1e-6.  At once, the cut and the
// restore are scheduled, or set between output times as a user with no
// schedule sets them.
struct FlowCut {
  Type type;
  double cut;
  bool ramp;
  double relTol;
  bool betweenCalls = false;
};
class FlowCutRestored : public ::testing::TestWithParam<FlowCut> {};
constexpr double kCutAt = 0.25, kRestoreAt = 0.75, kCutRamp = 0.1;  // h
TEST_P(FlowCutRestored, TheOutletFollowsDarcyThroughRestAndBack) {
  const FlowCut& p = GetParam();
  const Case c = Liquid();
  const TypeRow& t = TypeOf(p.type);
  const Row r = Make(c, t).row;
  const bool distributed = p.type == Type::Int || p.type == Type::Int2;
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  if (p.type == Type::Int) {
    // PIPE_INT's run's list: the outlet's pressure held where the steady
    // state leaves it, in place of the inlet's.
    const zek::SolveResult steady = zek::SolveSteadyState(s.fs);
    ASSERT_TRUE(steady.ok) << steady.message;
    ASSERT_TRUE(s.spec("IN_F.P", ZQ_Free) && s.spec("OUT_P.P", ZQ_Fixed)) << s.error;
  }
  zek::Integrator run(s.fs, pipe_test::SteadyRunAt(p.relTol));
  const std::string flow = "M." + At(t, "IN_F", "F");
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const double span = p.ramp ? kCutRamp : 0.0;
  if (p.ramp) {
    ASSERT_TRUE(run.Ramp(flow, kCutAt, kCutAt + span, p.cut)) << run.Report().message;
    ASSERT_TRUE(run.Ramp(flow, kRestoreAt, kRestoreAt + span, c.flow)) << run.Report().message;
  } else if (!p.betweenCalls) {
    ASSERT_TRUE(run.Schedule(flow, kCutAt, p.cut)) << run.Report().message;
    ASSERT_TRUE(run.Schedule(flow, kRestoreAt, c.flow)) << run.Report().message;
  }
  auto get = [&](const std::string& path) { return input_list::ValueAt(s.fs, path); };
  for (int k = 1; k <= 24; ++k) {
    const double time = 0.05 * k;
    // Between calls: set at the output time the cut or the restore falls on.
    const double last = 0.05 * (k - 1);
    const bool cutNow = std::fabs(last - kCutAt) < 1e-9, restoreNow = std::fabs(last - kRestoreAt) < 1e-9;
    if (p.betweenCalls && (cutNow || restoreNow)) {
      ASSERT_TRUE(s.fs.SetValue(flow, KRValue(cutNow ? p.cut : c.flow))) << s.fs.Error();
    }
    ASSERT_TRUE(run.IntegrateTo(time)) << run.Report().Summary();
    const double f = get(At(t, "IN_F", "F"));
    // Cut at once, the given flow is the cut's between the two times.
    if (!p.ramp && std::fabs(time - kCutAt) > 1e-9 && std::fabs(time - kRestoreAt) > 1e-9) {
      EXPECT_EQ(f, time > kCutAt && time < kRestoreAt ? p.cut : c.flow) << time;
    }
    const double hand = f > 0.0 ? LiquidDrop(AtFlow(c, f)) : 0.0;
    EXPECT_NEAR(get(At(t, "IN_F", "P")) - get(At(t, "OUT_P", "P")), hand,
                (1e-6 + (distributed ? p.relTol : 0.0)) * LiquidDrop(c))
        << time;
    EXPECT_NEAR(get(At(t, "OUT_P", "F")), f, (distributed ? 2 * p.relTol : 1e-9) * c.flow) << time;
  }
}
std::vector<FlowCut> FlowCuts() {
  std::vector<FlowCut> rows;
  for (const Type type : {Type::Cdp2, Type::Cdp3, Type::Int2, Type::Int})
    for (const double relTol : {1e-4, 1e-6, 1e-8})
      for (const double cut : {0.0, 1e-9})
        for (const bool ramp : {false, true}) {
          rows.push_back({type, cut, ramp, relTol});
          if (!ramp) rows.push_back({type, cut, ramp, relTol, true});
        }
  return rows;
}
// PIPE_INT2 restored by the ramp from the 1e-9 trickle at relTol 1e-4
// strayed past the check with the friction coefficient the law's drop
// over the rounded speed |v| + EPS: from 0.80 h the elements' flows swung
// about the inlet's from step to step, growing some twofold a step, and at
// the ramp's end (0.85 h) its outlet's flow and its drop stood some 5e-4
// of the case's off (the check takes 2e-4 and 1e-4).  The Newton
// iteration ran on matrices formed at 74 and 206 kmol/h while the fill's
// flow relation relaxes at a rate that goes with the flow (some 1e5 / h at
// 150 kmol/h, far above the step's c_j of 390 / h).  With the coefficient
// the element's resistance to its velocity (the drop DP_CONST_ VEL_,
// pipe_int2_blocks_momentum.h) the restore runs through with the others.
std::string FlowCutName(const ::testing::TestParamInfo<FlowCut>& i) {
  return std::string(TypeOf(i.param.type).tag) + (i.param.cut == 0.0 ? "_to_0" : "_to_1em9") +
         (i.param.ramp ? "_ramped" : i.param.betweenCalls ? "_stepped_between_calls" : "_stepped") + "_relTol_1em" +
         std::to_string(static_cast<int>(std::lround(-std::log10(i.param.relTol))));
}
INSTANTIATE_TEST_SUITE_P(Pipes, FlowCutRestored, ::testing::ValuesIn(FlowCuts()), FlowCutName);

}  // namespace
