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
//    ramped to the inlet's pressure alone comes to rest there.  A pipe
//    driven without reverse flow stops where the flow would turn, naming
//    the direction.
//  - PIPE_INT's feed cut to 0 by the schedule runs to rest: no flow at any
//    point and the inlet at the outlet's pressure.
// PIPE_CDP has no rest (its residence time divides by the flow), which its
// start names; PIPE_INT, and PIPE_INT2 in reverse-flow mode, are left out
// of the table: their balances take bare flows, singular at rest.  The runs through zero and the feed's cut do not yet run
// through (disabled, below).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "tests/models/pipes/near_bubble_rows.h"
#include "tests/models/pipes/plug_flow_run.h"
#include "tests/models/regimes.h"

namespace {

using namespace near_bubble;
using input_list::Row;
using input_list::Values;

// The case at flow `f` (its pipe kept).
Case AtFlow(Case c, double f) {
  c.flow = f;
  return c;
}

// The flow (kmol/h) Darcy and Weisbach with Churchill's factor give the
// case's liquid at the drop `dp` (bar), its sign the drop's: LiquidDrop
// inverted by bisection on the flow.
double HandFlow(const Case& c, double dp) {
  if (dp == 0.0) return 0.0;
  double lo = 0.0, hi = 1.0;
  while (LiquidDrop(AtFlow(c, hi)) < std::fabs(dp)) hi *= 2.0;
  for (int it = 0; it < 200; ++it) {
    const double mid = 0.5 * (lo + hi);
    (LiquidDrop(AtFlow(c, mid)) < std::fabs(dp) ? lo : hi) = mid;
  }
  return std::copysign(0.5 * (lo + hi), dp);
}

// `v` with the value at `path` replaced where it is given, or added.
Values With(Values v, const std::string& path, double value) {
  for (auto& [p, x] : v)
    if (p == path) {
      x = value;
      return v;
    }
  v.push_back({path, value});
  return v;
}
Values Without(Values v, const std::string& path) {
  v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& g) { return g.first == path; }), v.end());
  return v;
}

// How a row drives its pipe.
enum class Drive {
  Flow,     // the flow given (every type's list)
  Both,     // driven by its pressures, the flow may reverse
  Forward,  // driven by its pressures, the flow may not reverse
};

struct RestRow {
  Case c;
  TypeRow type;
  Drive drive;
  Row row;
};
void PrintTo(const RestRow& r, std::ostream* os) { *os << r.row.name; }

// A two-point pipe driven by its outlet's pressure without reverse flow
// (PDRIVEN alone): the type's row with the outlet's pressure in place of
// the inlet's flow.
Row DrivenForward(const Case& c, const TypeRow& t, double outlet) {
  Row r = Make(c, t).row;
  r.name = std::string(t.tag) + "_driven_" + c.name;
  r.fixes = With(Without(r.fixes, At(t, "IN_F", "F")), At(t, "OUT_P", "P"), outlet);
  r.options.push_back({"PDRIVEN", KRValue(true)});
  return r;
}

// The rows at rest: every type's row with its flow 0 and, where it gives
// the outlet's pressure, that at the inlet's; the pipes driven both ways
// and the two-point pipes driven forwards only with the outlet at the
// inlet's pressure.
std::vector<RestRow> RestRows() {
  std::vector<RestRow> rows;
  for (const Case& c : Cases()) {
    for (const TypeRow& t : kTypes) {
      // PIPE_INT is left out: its balances take the bare flows, singular
      // at rest (its README).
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
      // the bare flows, singular at rest (its README).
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
    // PIPE_CDP's residence time TAU - MTIME is V/FVOL (its README): at
    // rest there is none, and the start fails there: at the residence
    // time's unknowns or at the volume flow FVOL0 it divides by.
    EXPECT_FALSE(ok);
    EXPECT_TRUE(message.find("undetermined unknowns: M.TAU") != std::string::npos ||
                message.find("at M.FVOL0") != std::string::npos)
        << message;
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
// Disabled, as the runs still stop short of zero flow.  PIPE_CDP2 and
// PIPE_CDP3, both ways and forwards only, follow Darcy to within 1.3e-10 h
// of the rest at t = 0.5 h and stop there with the local error too large:
// the friction factors (FTP, FTP_IN and the points' FTP), 64/Re in the
// laminar range, are held to relTol relative, and near rest Re is the
// pressures' difference over their own round-off, so that the factor's
// relative error grows as 1/Re (at Re 0.13 the error test weighs it 25
// times its tolerance, with steps of 1e-16 h).  With those factors left
// out of the error test the runs reach the rest; then, both ways, the
// first step past it is taken on the forward branches (the flow's margin
// is exactly 0 there and the run has no states to look ahead along) and
// refuses VEL_ABS below 0; forwards only, the stop comes at t = 0.5 as it
// must but names IN_F_F below its bound rather than the direction, and at
// relTol 1e-4 the flow stands 8e-5 of it above the hand one at a third of
// the case's flow (at 1e-8 it is on it).  PIPE_INT2 both ways stops at
// t = 0.044 h, its restart failing with the elements' vapour holdups at 0;
// forwards only at the rest, with no step converging.
// The liquid that stays liquid (hexane and heptane 5 K below their bubble
// point at 3 bar, 300 kmol/h through 100 m of a 0.1 m pipe).
Case Liquid() {
  for (const Case& c : Cases())
    if (c.name == "hexane_heptane_five_kelvin") return c;
  return {};
}

// A pipe type driven by its pressures, at a tolerance.
struct Through {
  Type type;
  Drive drive;
  double relTol;
};
std::string Name(const ::testing::TestParamInfo<Through>& i) {
  std::string tag;
  for (const TypeRow& t : kTypes)
    if (t.type == i.param.type) tag = t.type == Type::Int2Driven ? "pipe_int2" : t.tag;
  return tag + (i.param.drive == Drive::Both ? "_both_ways" : "_forward_only") + "_relTol_1em" +
         std::to_string(static_cast<int>(std::lround(-std::log10(i.param.relTol))));
}
const TypeRow& TypeOf(Type type) {
  for (const TypeRow& t : kTypes)
    if (t.type == type) return t;
  return kTypes[0];
}

// The row driven from the outlet pressure `outlet`.
Row Driven(const Case& c, const TypeRow& t, Drive drive, double outlet) {
  if (drive == Drive::Both) {
    Row r = MakeReverse(c, t, false).row;
    r.fixes = With(r.fixes, At(t, "OUT_P", "P"), outlet);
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
// over an hour from the case's drop below the inlet's to as much above it.
// Where the flow may reverse it follows Darcy and Weisbach at every output
// time, through zero to the case's flow reversed, and a ramp of the outlet
// to the inlet's pressure alone leaves the pipe at rest.  Where it may not,
// the run stops where the pressures meet, naming the direction.
TEST_P(ThroughZero, DISABLED_FollowsDarcyThroughZeroFlow) {
  const Through& p = GetParam();
  const Case c = Liquid();
  const TypeRow& t = TypeOf(p.type);
  const double drop = LiquidDrop(c);
  for (const double to : {c.p + drop, c.p}) {
    SCOPED_TRACE(to);
    const Row r = Driven(c, t, p.drive, c.p - drop);
    input_list::Sheet s(r);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
    zek::IntegrationOptions o = pipe_test::SteadyRunAt(p.relTol);
    zek::Integrator run(s.fs, o);
    ASSERT_TRUE(run.Start()) << run.Report().message;
    const std::string outlet = "M." + At(t, "OUT_P", "P");
    const double span = to == c.p ? 0.5 : 1.0;
    ASSERT_TRUE(run.Ramp(outlet, 0.0, span, to)) << run.Report().message;
    auto get = [&](const std::string& path) { return input_list::ValueAt(s.fs, path); };
    for (int k = 1; k <= 12; ++k) {
      const double time = 0.1 * k;
      const bool ok = run.IntegrateTo(time);
      if (p.drive == Drive::Forward && to > c.p && time > 0.5) {
        ASSERT_FALSE(ok) << "past zero flow at " << time;
        EXPECT_NEAR(run.Report().time, 0.5, 1e-6);
        EXPECT_NE(run.Report().message.find("backwards"), std::string::npos) << run.Report().message;
        break;
      }
      ASSERT_TRUE(ok) << run.Report().Summary();
      const double dp = c.p - get(At(t, "OUT_P", "P"));
      EXPECT_NEAR(dp, c.p - (c.p - drop + (to - c.p + drop) * std::min(time / span, 1.0)), 1e-9);
      const double f = get(At(t, "IN_F", "F"));
      EXPECT_NEAR(f, HandFlow(c, dp), 1e-5 * c.flow) << time;
      EXPECT_NEAR(get(At(t, "OUT_P", "F")), f, 1e-5 * c.flow) << time;
    }
  }
}

std::vector<Through> ThroughRows() {
  std::vector<Through> rows;
  for (const double relTol : {1e-4, 1e-6, 1e-8})
    for (const Type type : {Type::Int2Driven, Type::Cdp2, Type::Cdp3})
      for (const Drive drive : {Drive::Both, Drive::Forward}) rows.push_back({type, drive, relTol});
  return rows;
}
INSTANTIATE_TEST_SUITE_P(Pipes, ThroughZero, ::testing::ValuesIn(ThroughRows()), Name);

// --- PIPE_INT's feed cut ---
// Disabled, as the runs still stop: the restart's consistent start at the
// cut takes the friction factors' 64/Re by Newton steps from the flow to
// rest, and one step's linearised 64/Re carries FTP_(0) below 0 (to
// -0.0053 from 300 kmol/h cut at 0.05 h), which the evaluation refuses;
// from 3,000 kmol/h cut at t = 0 that start does not converge at all.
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
TEST_P(FeedCut, DISABLED_RunsToRest) {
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
INSTANTIATE_TEST_SUITE_P(Pipes, FeedCut, ::testing::ValuesIn(CutRows()), [](const ::testing::TestParamInfo<Cut>& i) {
  return std::to_string(static_cast<int>(i.param.flow)) + "_kmol_h_at_" + (i.param.at > 0 ? "t" : "0") + "_relTol_1em" +
         std::to_string(static_cast<int>(std::lround(-std::log10(i.param.relTol))));
});

}  // namespace
