// Runs of the pipes with a flash at their points, in every flashing phase
// set each type offers, started from the steady state by the integrator's
// own start: propane and n-butane entering partly vapour (a third of it by
// Raoult's split at 10 bar); where the phase set has free water or a
// second liquid, n-hexane and n-heptane with water, a third vapour beside
// both liquids at 3 bar, and water beside n-hexane, the two liquids alone
// at 25 C (not through PIPE_INT, whose elements full of liquid hold their
// volume alone: the README says so).  Each run
// takes a +10 % step of the flow it is given, or of the outlet's pressure
// where the pressures drive the flow, and settles at the steady state of
// the stepped value solved apart, from the same defaults; the two-point
// pipes with and without the plug-flow delay, given their flow or driven,
// the distributed pipes at 3 and 5 points, at the loose, middle and tight
// tolerances a user sets.  PIPE_CDP has no steady state (its delay's
// clock runs from 0): its run starts from the given values, and settles
// at the state a run started apart at the stepped flow starts from.  Beside them, PIPE_INT2 under "Liquid-Only"
// driven by its pressures (its README's pressure-driven list): water, and
// n-hexane and propane held liquid, their outlet's pressure stepped by a
// tenth of the drop either way; the flow goes over to the one Darcy and
// Weisbach's law with Churchill's factor gives at the new drop and never
// passes it on the way.  A given value of each type changed during a run
// to one it cannot be is refused by path before any step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_messages.h"
#include "tests/models/pipes/near_bubble_rows.h"
#include "tests/models/pipes/plug_flow_run.h"
#include "tests/models/water_alone_rows.h"
#include "tests/support/changed_value.h"
#include "tests/support/run_given_sweep.h"
#include "tests/support/ramped_bad_value.h"

namespace {

using input_list::Options;
using input_list::Row;
using input_list::Values;
using near_bubble::At;
using near_bubble::Component;
using near_bubble::Fluid;
using near_bubble::Type;
using near_bubble::TypeRow;

// A fluid as it enters: its state, its enthalpy and its flow.
struct Feed {
  const char* tag;
  Fluid fluid;
  double t, p, flow, h;
};

// Propane and n-butane half and half at 10 bar, at the temperature where
// Raoult's split holds a third of the moles as vapour.
Feed LightHydrocarbons() {
  const Fluid f{{"PROPANE", "N-BUTANE"}, {0.5, 0.5}};
  double lo = near_bubble::BubblePoint(f, 10.0), hi = lo + 60.0;
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (near_bubble::RaoultSplit(f, mid, 10.0).beta > 1.0 / 3 ? hi : lo) = mid;
  }
  const double t = 0.5 * (lo + hi);
  return {"propane_butane", f, t, 10.0, 100.0, near_bubble::EnthalpyAt(f, t, 10.0)};
}
// n-Hexane, n-heptane and water 35/35/30 at 3 bar, a third of the moles
// vapour: the water a liquid of its own beside the hydrocarbons' (the two
// taken as immiscible), its activity 1, so the vapour holds Psat_W / P of
// water; the hydrocarbons split by Raoult's law between the vapour and
// their liquid.  Per mole of feed, V vapour, W = z_W - V y_W water and
// L = 1 - z_W - V (1 - y_W) hydrocarbon liquid, x_i = z_i / (L + V K_i),
// the liquid's summing to 1 as the vapour's hydrocarbons sum to 1 - y_W.
// (The package's activities dissolve a few thousandths of water in the
// hydrocarbons' liquid, which moves the enthalpy a little off the
// temperature given with it.)  Propane and butane with water would not
// do: the package has no activity parameters for those pairs and mixes
// them as an ideal solution, with no water liquid of its own.
struct ThreePhaseSplit {
  double v, l, w;
  std::vector<double> x, y;  // over the fluid's names, water last
};
ThreePhaseSplit WetSplit(const Fluid& f, double t, double p) {
  const std::size_t n = f.z.size(), water = n - 1;
  const double yw = f.psat(water, t) / p, zw = f.z[water];
  auto split = [&](double v) {
    ThreePhaseSplit s{v, 1 - zw - v * (1 - yw), zw - v * yw, std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
    s.y[water] = yw;
    for (std::size_t i = 0; i < water; ++i) {
      s.x[i] = f.z[i] / (s.l + v * f.psat(i, t) / p);
      s.y[i] = f.psat(i, t) / p * s.x[i];
    }
    return s;
  };
  // The liquid's fractions less the vapour's hydrocarbons' over 1 - y_W,
  // rising with V (its slope a sum of squares), naught at the split.
  auto excess = [&](double v) {
    const ThreePhaseSplit s = split(v);
    double d = 0.0;
    for (std::size_t i = 0; i < water; ++i) d += s.x[i] - s.y[i] / (1 - yw);
    return d;
  };
  double lo = 0.0, hi = (1 - zw) / (1 - yw);
  for (int k = 0; k < 200; ++k) (excess(0.5 * (lo + hi)) > 0.0 ? hi : lo) = 0.5 * (lo + hi);
  return split(0.5 * (lo + hi));
}
// A third of the moles vapour beside both liquids at `p` bar, by that
// split: where the fluid has one hydrocarbon beside water, its liquid is
// pure and the three phases stand at one temperature, the two liquids'
// vapour pressures adding to P (the heteroazeotrope), the vapour's water
// Psat_W / P and the liquids what the vapour leaves.
Feed WetFeed(const char* tag, const Fluid& f, double p, double flow) {
  ThreePhaseSplit s;
  double lo = 0.0, hi = f.z.size() == 2 ? 200.0 : 130.0;
  if (f.z.size() == 2) {
    for (int k = 0; k < 200; ++k) {
      const double mid = 0.5 * (lo + hi);
      if (mid == lo || mid == hi) break;
      (f.psat(0, mid) + f.psat(1, mid) > p ? hi : lo) = mid;
    }
    const double t = 0.5 * (lo + hi), yw = f.psat(1, t) / p, v = 1.0 / 3;
    s = {v, f.z[0] - v * (1 - yw), f.z[1] - v * yw, {1.0, 0.0}, {1 - yw, yw}};
  } else {
    for (int k = 0; k < 200; ++k) {
      const double mid = 0.5 * (lo + hi);
      if (mid == lo || mid == hi) break;
      (WetSplit(f, mid, p).v > 1.0 / 3 ? hi : lo) = mid;
    }
    s = WetSplit(f, 0.5 * (lo + hi), p);
  }
  const double t = 0.5 * (lo + hi);
  const ferrant::PropertyPackage package = f.package(), water({ferrant::FindComponent("WATER")});
  const double one[1] = {1.0};
  std::vector<double> x = s.x;
  x.back() = 0.0;
  const double h = s.v * package.VapourEnthalpy(t, s.y).v + s.l * package.LiquidEnthalpy(t, x).v +
                   s.w * water.LiquidEnthalpy(t, one).v;
  return {tag, f, t, p, flow, h};
}
Feed WetHydrocarbons() {
  return WetFeed("wet_hexane_heptane", Fluid{{"N-HEXANE", "N-HEPTANE", "WATER"}, {0.35, 0.35, 0.3}}, 3.0, 50.0);
}
// Water and n-hexane 30/70 at 25 C and 5 bar: the two liquids side by
// side (the package's liquid enthalpy of each pure liquid, in their
// shares).
Feed WaterHexane() {
  const Fluid f{{"WATER", "N-HEXANE"}, {0.3, 0.7}};
  double h = 0.0;
  for (std::size_t i = 0; i < f.names.size(); ++i) {
    const ferrant::PropertyPackage pure({ferrant::FindComponent(f.names[i])});
    const double one[1] = {1.0};
    h += f.z[i] * pure.LiquidEnthalpy(25.0, one).v;
  }
  return {"water_hexane", f, 25.0, 5.0, 200.0, h};
}

// One run: the row a user gives, the value it steps (its flow, or where
// the pressures drive the flow the outlet's pressure) and what is
// compared with the stepped steady state.
struct FlashRun {
  Row row;
  std::string stepped;                // the path of the value stepped
  std::vector<std::string> compared;  // below the model
  double to = 0.0;                    // the stepped value; 0: 1.1 times the given one
  // Where the pressures drive a liquid: its flow before the step and
  // Darcy and Weisbach's at the stepped drop, by hand.
  double before = 0.0, hand = 0.0;
  // A pipe with no steady state (PIPE_CDP, whose delay's clock runs from
  // 0): the run and the stepped state each started from the given values.
  bool given = false;
};
void PrintTo(const FlashRun& r, std::ostream* os) { *os << r.row.name; }

constexpr double kLength = 100.0, kDiam = 0.1;

// The pipe of type `t` under `phases`, fed `feed` by its flow, adiabatic
// and level; `npts` points for the distributed pipes, the plug-flow delay
// for the two-point ones by `delayed`.  `driven`: PIPE_CDP2 and PIPE_CDP3
// driven by the outlet's pressure instead, 0.85 of the inlet's (so that a
// step of +10 % keeps it below), the flow following.  (PIPE_INT2 holds its
// elements' pressures through its holdups: such a step of its outlet
// stands above the last element's and drives that section backwards at
// once, which a pipe that cannot reverse refuses.)
FlashRun Make(const TypeRow& t, const char* phases, const Feed& feed, int npts = 5, bool delayed = false,
              bool driven = false) {
  Row r{.name = std::string(t.tag) + "_" + phases + "_" + feed.tag, .type = t.model};
  for (char& c : r.name)
    if (c == '-') c = '_';
  for (const char* n : feed.fluid.names) r.components += std::string(n) + "\"";
  Values v;
  std::vector<std::string> compared;
  switch (t.type) {
    case Type::Int:
      r.name += "_" + std::to_string(npts) + "_points";
      r.options = {{"NPTS", KRValue(npts)}, {"VALIDPHASES", KRValue(phases)}};
      // The run's list: the outlet's pressure in place of the inlet's.
      v = {{"L", kLength}, {"DIAM", kDiam}, {"RUFF", 4.5e-5}, {"ANGLE", 0.0}, {"EFF", 1.0}, {"CERO_VEL", 122.0},
           {"IN_F.FRAC", 1.0}, {"P_DROPIN", 0.0}, {"IN_F.F", feed.flow}, {"OUT_P.P", feed.p - 0.2},
           {"IN_F.H", feed.h}};
      compared = {"IN_F.P", "P_(0)", "T_(" + std::to_string(npts) + ")", "OUT_P.F"};
      break;
    case Type::Int2:
      r.name += "_" + std::to_string(npts) + "_points";
      r.options = pipe_test::HolderOptions({{"VALIDPHASES", KRValue(phases)}, {"NPTS", KRValue(npts)}});
      v = {{"L", kLength}, {"DIAM", kDiam}, {"ANGLE", 0.0}, {"RUFF", 4.5e-5}, {"EFF", 1.0}, {"CERO_VEL", 122.0},
           {"IN_F_AV", 1.0}, {"DIAM_OUT", kDiam}, {"IN_F_F", feed.flow}, {"IN_F_P", feed.p},
           {"OUT_P_P", feed.p - 0.2}, {"IN_F_H", feed.h}};
      compared = {"DPIN", "P_(1)", "T_(" + std::to_string(npts) + ")", "OUT_P_F"};
      break;
    case Type::Cdp:
      r.options = {{"VALIDPHASES", KRValue(phases)}};
      v = {{"L", kLength}, {"L_EQV", kLength}, {"DIAM", kDiam}, {"RUFF", 4.5e-5}, {"ANGLE", 0.0}, {"EFF", 1.0},
           {"CERO_VEL", 122.0}, {"IN_F.FRAC", 1.0}, {"IN_F.FRAC_R", 0.0}, {"IN_F.F", feed.flow}, {"IN_F.T", feed.t},
           {"IN_F.P", feed.p}, {"IN_F.H", feed.h}};
      compared = {"OUT_P.P", "OUT_P.T", "OUT_P.F", "VEL"};
      break;
    default:
      if (delayed) {
        r.name += "_plug_flow";
        r.options.push_back({"PFREFFECT", KRValue("Yes")});
      }
      if (driven) r.options.push_back({"PDRIVEN", KRValue(true)});
      r.options.push_back({"VALIDPHASES", KRValue(phases)});
      v = {{"DIAM", kDiam}, {"L", kLength}, {"L_EQV", kLength}, {"RUFF", 4.5e-5}, {"EFF", 1.0}, {"ANGLE", 0.0},
           {"CERO_VEL", 122.0}, {At(t, "IN_F", "T"), feed.t}, {At(t, "IN_F", "AV"), 1.0},
           {At(t, "IN_F", "SLIP"), 1.0}, {At(t, "IN_F", "P"), feed.p}, {At(t, "IN_F", "H"), feed.h}};
      v.push_back(driven ? std::pair<std::string, double>{At(t, "OUT_P", "P"), 0.85 * feed.p}
                         : std::pair<std::string, double>{At(t, "IN_F", "F"), feed.flow});
      if (t.type == Type::Cdp3) v.push_back({"VOIDAGE", 1.0});
      compared = {At(t, "OUT_P", "P"), At(t, "OUT_P", "T"), At(t, "OUT_P", "F"), "VEL"};
      if (delayed) compared.push_back("TAU");
      break;
  }
  for (std::size_t i = 0; i < feed.fluid.names.size(); ++i)
    v.push_back({Component(t, "IN_F", "Z", feed.fluid.names[i]), feed.fluid.z[i]});
  if (driven) r.name += "_driven";
  r.fixes = v;
  const char* port = driven ? "OUT_P" : "IN_F";
  const std::string stepped = t.type == Type::Int ? "IN_F.F" : At(t, port, driven ? "P" : "F");
  if (driven) compared.push_back(At(t, "IN_F", "F"));
  FlashRun run{r, stepped, compared};
  run.given = t.type == Type::Cdp;
  return run;
}

// A liquid driven through PIPE_INT2 under "Liquid-Only" from `inlet` to
// `outlet` bar (the README's pressure-driven list, DPIN at the
// assignments' 0), its outlet's pressure stepped by `step` times the drop
// (the flow follows): at 5 bar water at 20 C, n-hexane at 25 C, and at 20
// bar propane at 25 C, above its vapour pressure (some 9.5 bar).  A step
// other than a tenth of the drop is named by its size in tenths.
struct Liquid {
  const char* tag;
  const char* name;
  double t, inlet, outlet;
};
FlashRun MakeDrivenLiquid(const Liquid& q, double step) {
  const TypeRow& t = *std::find_if(std::begin(near_bubble::kTypes), std::end(near_bubble::kTypes),
                                   [](const TypeRow& k) { return k.type == Type::Int2Driven; });
  const long tenths = std::lround(10 * std::fabs(step));
  Row r{.name = std::string(t.tag) + "_Liquid_Only_" + q.tag + (step > 0 ? "_outlet_up" : "_outlet_down") +
                (tenths == 1 ? "" : "_by_" + std::to_string(tenths) + "_tenths"),
        .type = t.model,
        .components = std::string(q.name) + "\"",
        .options = pipe_test::HolderOptions(
            {{"VALIDPHASES", KRValue("Liquid-Only")}, {"PDRIVEN", KRValue(true)}, {"NPTS", KRValue(5)}})};
  r.fixes = {{"L", kLength},      {"DIAM", kDiam},     {"ANGLE", 0.0},       {"RUFF", 4.5e-5},
             {"EFF", 1.0},        {"CERO_VEL", 122.0}, {"IN_F_AV", 1.0},     {"DIAM_OUT", kDiam},
             {"IN_F_P", q.inlet}, {"DPIN", 0.0},       {"OUT_P_P", q.outlet}, {"T_(0)", q.t},
             {"IN_F_Z(" + std::string(q.name) + ")", 1.0}};
  const pipe_test::StraightPipe pipe{kLength, kDiam, 4.5e-5};
  const double drop = q.inlet - q.outlet, to = q.outlet + step * drop;
  FlashRun run{r, "OUT_P_P", {"IN_F_F", "OUT_P_F", "P_(1)", "P_(4)", "T_(5)"}, to};
  run.before = pipe_test::DrivenFlow(q.name, false, q.t, q.inlet, drop, pipe);
  run.hand = pipe_test::DrivenFlow(q.name, false, q.t, q.inlet, q.inlet - to, pipe);
  return run;
}

const TypeRow& TypeOf(Type type) {
  return *std::find_if(std::begin(near_bubble::kTypes), std::end(near_bubble::kTypes),
                       [&](const TypeRow& t) { return t.type == type; });
}

std::vector<FlashRun> Runs() {
  const Feed light = LightHydrocarbons(), wet = WetHydrocarbons(), water = WaterHexane();
  std::vector<FlashRun> runs;
  // The two-point pipes, with and without the delay: "Vapor-Liquid" on the
  // hydrocarbons; "Vapor-Liquid-FreeWater" and "Vapor-Liquid-Liquid" on
  // the wet hydrocarbons and on water beside hexane.
  for (Type type : {Type::Cdp2, Type::Cdp3})
    for (bool delayed : {false, true}) {
      const TypeRow& t = TypeOf(type);
      runs.push_back(Make(t, "Vapor-Liquid", light, 0, delayed));
      for (const char* phases : {"Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid"}) {
        runs.push_back(Make(t, phases, wet, 0, delayed));
        runs.push_back(Make(t, phases, water, 0, delayed));
      }
      // Driven by the pressures, the walk shoots the flow on the drop.
      runs.push_back(Make(t, "Vapor-Liquid", light, 0, delayed, true));
      for (const char* phases : {"Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid"})
        runs.push_back(Make(t, phases, wet, 0, delayed, true));
    }
  // PIPE_CDP, from its given values, under its flashing phase sets (its
  // free-water texts, as PIPE_INT's below, have no property sub-model).
  runs.push_back(Make(TypeOf(Type::Cdp), "Vapor-Liquid", light));
  runs.push_back(Make(TypeOf(Type::Cdp), "Vapor-Liquid-Liquid", wet));
  runs.push_back(Make(TypeOf(Type::Cdp), "Vapor-Liquid-Liquid", water));
  // PIPE_INT flashes under "Vapor-Liquid" and "Vapor-Liquid-Liquid" (its
  // free-water texts have no property sub-model, so no run), PIPE_INT2
  // under all three and the two liquids under "Liquid-FreeWater" too; an
  // element full of liquid (one or two) takes the flow relation, tying its
  // overfill to the ratio of its flows (PIPE_INT2 with the steady momentum
  // forms, as here).
  for (int npts : {3, 5}) {
    runs.push_back(Make(TypeOf(Type::Int), "Vapor-Liquid", light, npts));
    runs.push_back(Make(TypeOf(Type::Int), "Vapor-Liquid-Liquid", wet, npts));
    runs.push_back(Make(TypeOf(Type::Int2), "Vapor-Liquid", light, npts));
    runs.push_back(Make(TypeOf(Type::Int2), "Vapor-Liquid-FreeWater", wet, npts));
    runs.push_back(Make(TypeOf(Type::Int2), "Vapor-Liquid-Liquid", wet, npts));
    runs.push_back(Make(TypeOf(Type::Int2), "Vapor-Liquid-Liquid", water, npts));
    runs.push_back(Make(TypeOf(Type::Int2), "Vapor-Liquid-FreeWater", water, npts));
    runs.push_back(Make(TypeOf(Type::Int2), "Liquid-FreeWater", water, npts));
  }
  // Each liquid stepped by a tenth of the drop either way; water and
  // n-hexane also by far more, where the flow's change is no longer near
  // linear in the step: up by 0.8 of the drop (a fifth of the drop left,
  // the flow near half its own), down by 3 and 8 times it (to 3 and 0.5
  // bar at the outlet, the drop four and nine times its own, the flow
  // near twice and three times).
  for (const Liquid& q : {Liquid{"water", "WATER", 20.0, 5.0, 4.5}, Liquid{"n_hexane", "N-HEXANE", 25.0, 5.0, 4.5},
                          Liquid{"propane", "PROPANE", 25.0, 20.0, 19.5}})
    for (const double step : {0.1, -0.1, 0.8, -3.0, -8.0})
      if (std::fabs(step) < 0.2 || std::string(q.name) != "PROPANE") runs.push_back(MakeDrivenLiquid(q, step));
  return runs;
}

// Each run's list, its given values set to what they cannot be, refused
// by path before the run starts.
class FlashRunLists : public ::testing::TestWithParam<FlashRun> {};
TEST_P(FlashRunLists, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam().row,
                                                       GetParam().given ? zek::Phase::Initial : zek::Phase::Steady);
}
INSTANTIATE_TEST_SUITE_P(Pipes, FlashRunLists, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<FlashRun>& i) { return i.param.row.name; });

class FlashRuns : public ::testing::TestWithParam<std::tuple<FlashRun, double>> {};

// Started steady, stepped +10 % at the run's first instant, the run
// settles by 2 hours (some hundred residence times of a few hundredths of
// an hour each, the delay's own clock long past its span) at the stepped
// steady state, to ten times the run's tolerance.
TEST_P(FlashRuns, SettleAfterAStepAtTheSteadyStateSolvedApart) {
  const auto& [fr, relTol] = GetParam();
  Row stepped = fr.row;
  double value = 0.0;
  for (auto& [path, given] : stepped.fixes)
    if (path == fr.stepped) value = given = fr.to > 0.0 ? fr.to : 1.1 * given;
  ASSERT_GT(value, 0.0);
  input_list::Sheet after(stepped), s(fr.row);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(after, stepped));
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, fr.row));
  zek::IntegrationOptions o = fr.given ? pipe_test::RunAt(relTol) : pipe_test::SteadyRunAt(relTol);
  if (fr.given) {
    zek::Integrator apart(after.fs, o);
    ASSERT_TRUE(apart.Start()) << apart.Report().message;
  } else {
    const zek::SolveResult steady = zek::SolveSteadyState(after.fs);
    ASSERT_TRUE(steady.ok) << steady.message;
  }

  zek::Integrator run(s.fs, o);
  const bool driven = fr.hand > 0.0;
  if (driven) {
    ASSERT_TRUE(run.Record("M.IN_F_F")) << run.Report().message;
  }
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(s.fs.SetValue("M." + fr.stepped, KRValue(value)));
  ASSERT_TRUE(run.IntegrateTo(2.0)) << run.Report().Summary();
  const double bound = 10.0 * relTol;
  for (const std::string& path : fr.compared) {
    const double settled = input_list::ValueAt(after.fs, path);
    ASSERT_FALSE(std::isnan(settled)) << path;
    EXPECT_NEAR(input_list::ValueAt(s.fs, path), settled, bound * std::max(1.0, std::fabs(settled))) << path;
  }
  if (!driven) return;
  // Both steady states are Darcy and Weisbach's flows, and on the way the
  // inlet's flow stays between them, within the run's tolerance.
  EXPECT_NEAR(input_list::ValueAt(s.fs, "IN_F_F"), fr.hand, bound * fr.hand);
  EXPECT_NEAR(input_list::ValueAt(after.fs, "IN_F_F"), fr.hand, 1e-9 * fr.hand);
  EXPECT_NEAR(run.Series(0).front(), fr.before, 1e-9 * fr.before);
  const double low = std::min(fr.before, fr.hand), high = std::max(fr.before, fr.hand);
  for (size_t k = 0; k < run.Times().size(); ++k) {
    EXPECT_GE(run.Series(0)[k], low * (1 - bound)) << "at t " << run.Times()[k];
    EXPECT_LE(run.Series(0)[k], high * (1 + bound)) << "at t " << run.Times()[k];
  }
}

INSTANTIATE_TEST_SUITE_P(Pipes, FlashRuns, ::testing::Combine(::testing::ValuesIn(Runs()), ::testing::Values(1e-4, 1e-6, 1e-8)),
                         [](const ::testing::TestParamInfo<std::tuple<FlashRun, double>>& i) {
                           const double relTol = std::get<1>(i.param);
                           return std::get<0>(i.param).row.name + "_relTol_1em" +
                                  std::to_string(static_cast<int>(std::lround(-std::log10(relTol))));
                         });

// The two-point pipes driven by their pressures under
// "Vapor-Liquid-FreeWater", with and without the plug-flow delay, each
// solved at steady state from the type's defaults within 30 iterations:
// n-hexane and n-heptane with water at 3 bar, benzene with water at 3 bar
// (at the heteroazeotrope, the hydrocarbon's liquid pure) and propane
// with n-pentane and water at 10 bar, each entering a third vapour beside
// both liquids, at outlet pressures from 0.75 to 0.95 of the inlet's.
// The outlet is checked on the package's own functions, not on the
// flash's equations: its enthalpy the entering one (level, adiabatic),
// the phases' enthalpies weighted by their fractions adding to it; the
// feed's balance over the three phases; the vapour's hydrocarbons by the
// package's ratios and NRTL activities of liquid 1, and, where free water
// stands, the vapour's water at its vapour pressure over P.  With and
// without the delay the steady states are one.
struct DrivenFreeWater {
  Type type;
  Feed feed;
  double share;  // the outlet's pressure over the inlet's
};
void PrintTo(const DrivenFreeWater& d, std::ostream* os) { *os << TypeOf(d.type).tag << " " << d.feed.tag; }
std::vector<DrivenFreeWater> DrivenFreeWaterCases() {
  const Feed feeds[] = {
      WetHydrocarbons(),
      WetFeed("benzene_water", Fluid{{"BENZENE", "WATER"}, {0.7, 0.3}}, 3.0, 50.0),
      WetFeed("propane_pentane_water", Fluid{{"PROPANE", "N-PENTANE", "WATER"}, {0.35, 0.35, 0.3}}, 10.0, 50.0)};
  std::vector<DrivenFreeWater> cases;
  for (Type type : {Type::Cdp2, Type::Cdp3})
    for (const Feed& f : feeds)
      for (double share : {0.75, 0.85, 0.95}) cases.push_back({type, f, share});
  return cases;
}
class DrivenFreeWaterPipes : public ::testing::TestWithParam<DrivenFreeWater> {};
TEST_P(DrivenFreeWaterPipes, SolveFromTheirDefaultsToTheOutletFlash) {
  const DrivenFreeWater& d = GetParam();
  const TypeRow& t = TypeOf(d.type);
  const Fluid& f = d.feed.fluid;
  const std::size_t n = f.names.size(), water = n - 1;
  std::vector<const ferrant::ComponentData*> data;
  for (const char* c : f.names) data.push_back(ferrant::FindComponent(c));
  const ferrant::PropertyPackage ideal(data), nrtl(data, ferrant::LiquidModel::kNrtl),
      pure({ferrant::FindComponent("WATER")});
  const double one[1] = {1.0};
  double flows[2] = {0.0, 0.0};
  for (bool delayed : {false, true}) {
    FlashRun fr = Make(t, "Vapor-Liquid-FreeWater", d.feed, 0, delayed, true);
    for (auto& [path, given] : fr.row.fixes)
      if (path == fr.stepped) given = d.share * d.feed.p;
    SCOPED_TRACE(fr.row.name + " at " + std::to_string(d.share * d.feed.p) + " bar");
    input_list::Sheet s(fr.row);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, fr.row));
    const zek::SolveResult r = zek::SolveSteadyState(s.fs);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_LE(r.newton.iterations, 30);
    flows[delayed] = input_list::ValueAt(s.fs, At(t, "IN_F", "F"));
    EXPECT_GT(flows[delayed], 0.0);

    auto at = [&](const std::string& member) { return input_list::ValueAt(s.fs, "PFLASH2WO(1)." + member); };
    auto of = [&](const char* member, std::size_t i) {
      return at(std::string(member) + "(\"" + f.names[i] + "\")");
    };
    const double tOut = at("T"), p = at("P"), vf = at("VF"), lf1 = at("LF1"), lf2 = at("LF2");
    EXPECT_NEAR(p, d.share * d.feed.p, 1e-12 * p);
    EXPECT_NEAR(vf + lf1 + lf2, 1.0, 1e-9);
    EXPECT_GT(vf, 0.0);
    EXPECT_GT(lf1, 0.0);
    std::vector<double> x1(n), y(n);
    for (std::size_t i = 0; i < n; ++i) {
      x1[i] = of("X1", i);
      y[i] = of("Y", i);
      const double x2 = i == water ? 1.0 : 0.0;
      EXPECT_NEAR(vf * y[i] + lf1 * x1[i] + lf2 * x2, f.z[i], 1e-8) << f.names[i];
    }
    const std::vector<ferrant::Deriv> kid = ideal.KValues(tOut, p, x1), gamma = nrtl.ActivityCoefficients(tOut, x1);
    for (std::size_t i = 0; i < water; ++i)
      EXPECT_NEAR(y[i], kid[i].v * gamma[i].v * x1[i], 1e-7) << f.names[i];
    if (lf2 > 1e-6) {
      EXPECT_NEAR(y[water], f.psat(water, tOut) / p, 1e-7);
    }
    const double h = vf * ideal.VapourEnthalpy(tOut, y).v + lf1 * ideal.LiquidEnthalpy(tOut, x1).v +
                     lf2 * pure.LiquidEnthalpy(tOut, one).v;
    EXPECT_NEAR(h, d.feed.h, 1e-7 * std::fabs(d.feed.h));
    EXPECT_NEAR(input_list::ValueAt(s.fs, At(t, "OUT_P", "H")), d.feed.h, 1e-9 * std::fabs(d.feed.h));
  }
  EXPECT_NEAR(flows[1], flows[0], 1e-8 * flows[0]);
}
INSTANTIATE_TEST_SUITE_P(Pipes, DrivenFreeWaterPipes, ::testing::ValuesIn(DrivenFreeWaterCases()),
                         [](const ::testing::TestParamInfo<DrivenFreeWater>& i) {
                           return std::string(TypeOf(i.param.type).tag) + "_" + i.param.feed.tag + "_outlet_" +
                                  std::to_string(static_cast<int>(std::lround(100 * i.param.share))) + "_percent";
                         });

// A given value changed between two output times of each pipe type's run
// (the hydrocarbons under "Vapor-Liquid", from the steady state; PIPE_CDP,
// which has none, from its given values), or by the schedule, one row per
// bad kind, is refused by its path before any step: a negative or an
// undefined feed, a pressure of 0 bar at the end the run's list gives, no
// diameter, no length, and where the list gives it the inlet's
// temperature at 0 K.  PIPE_INT and PIPE_INT2 take their feed by its
// enthalpy: their lists give no inlet temperature, and PIPE_INT2's row at
// the cold end is the feed's enthalpy under the least of any state of
// propane and butane 50/50 (-0.159 GJ/kmol, their liquid's near 0 K).  The temperature they
// read is the surroundings' under "Thermal" with HTSPEC "Yes" (U, TAMB_IN
// and TAMB_OUT given, at the feed's temperature): that run's rows put
// each end's at 0 K.
// PIPE_INT2 driven by its pressures takes its inlet drop DPIN given: the
// water's run of the driven liquids, DPIN turned below 0, a loss on the way
// in of a flow that runs forward only.
struct PipeChange {
  Type type;
  changed_value::Change change;
  bool thermal = false;  // run under "Thermal", HTSPEC "Yes"
  bool driven = false;   // PIPE_INT2's driven water (MakeDrivenLiquid)
};
void PrintTo(const PipeChange& c, std::ostream* os) {
  *os << TypeOf(c.type).tag << " " << c.change.name << (c.thermal ? " thermal" : "") << (c.driven ? " driven" : "");
}
class PipeRunChange : public ::testing::TestWithParam<PipeChange> {
 protected:
  // The row's pipe run from its steady state (PIPE_CDP from its given
  // values) to its first output time, 0.01 h.
  void Run() {
    const PipeChange& c = GetParam();
    const Feed feed = LightHydrocarbons();
    FlashRun fr = c.driven ? MakeDrivenLiquid(Liquid{"water", "WATER", 20.0, 5.0, 4.5}, 0.1)
                           : Make(TypeOf(c.type), "Vapor-Liquid", feed, 3);
    if (c.thermal) {
      for (const auto& [name, value] : Options{{"HTOPT", KRValue("Thermal")}, {"HTSPEC", KRValue("Yes")}}) {
        bool replaced = false;
        for (auto& [n, v] : fr.row.options)
          if (n == name) v = value, replaced = true;
        if (!replaced) fr.row.options.emplace_back(name, value);
      }
      for (const char* path : {"TAMB_IN", "TAMB_OUT"}) fr.row.fixes.push_back({path, feed.t});
      fr.row.fixes.push_back({"U", 10.0});
    }
    sheet = std::make_unique<input_list::Sheet>(fr.row);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(*sheet, fr.row));
    options = fr.given ? pipe_test::RunAt(1e-6) : pipe_test::SteadyRunAt(1e-6);
    run = std::make_unique<zek::Integrator>(sheet->fs, options);
    ASSERT_TRUE(run->Start()) << run->Report().message;
    ASSERT_TRUE(run->IntegrateTo(0.01)) << run->Report().Summary();
  }
  std::unique_ptr<input_list::Sheet> sheet;
  zek::IntegrationOptions options;
  std::unique_ptr<zek::Integrator> run;
};
TEST_P(PipeRunChange, IsCheckedByPathBeforeAnyStep) {
  const changed_value::Change& c = GetParam().change;
  ASSERT_NO_FATAL_FAILURE(Run());
  ASSERT_NO_FATAL_FAILURE(
      changed_value::ExpectRefusedBeforeAnyStep(sheet->fs, *run, options, "M." + c.path, c.value, 0.02, c.unread));
}
// The same kinds as the end of a ramp of the schedule: refused where the
// ramp begins.
TEST_P(PipeRunChange, RampedToIsRefusedWhereTheRampBegins) {
  const changed_value::Change& c = GetParam().change;
  ASSERT_NO_FATAL_FAILURE(Run());
  ASSERT_NO_FATAL_FAILURE(
      ramped_bad_value::ExpectRefusedWhereTheRampBegins(sheet->fs, *run, "M." + c.path, c.value, 0.03, c.unread));
}
std::vector<PipeChange> PipeChanges() {
  std::vector<PipeChange> v;
  for (const Type type : {Type::Cdp, Type::Cdp2, Type::Cdp3, Type::Int, Type::Int2}) {
    const TypeRow& t = TypeOf(type);
    const bool dotted = type == Type::Int || type == Type::Cdp;
    const std::string flow = dotted ? "IN_F.F" : At(t, "IN_F", "F");
    const std::string pressure = type == Type::Int ? "OUT_P.P" : type == Type::Cdp ? "IN_F.P" : At(t, "IN_F", "P");
    v.push_back({type, {"negative_feed", flow, -100.0}});
    v.push_back({type, {"undefined_feed", flow, NAN}});
    v.push_back({type, {"no_pressure", pressure, 0.0}});
    v.push_back({type, {"no_diameter", "DIAM", 0.0}});
    v.push_back({type, {"no_length", "L", 0.0}});
    if (type == Type::Cdp) v.push_back({type, {"feed_at_0_K", "IN_F.T", -273.15}});
    if (type == Type::Cdp2 || type == Type::Cdp3) v.push_back({type, {"feed_at_0_K", At(t, "IN_F", "T"), -273.15}});
    if (type == Type::Int2) v.push_back({type, {"enthalpy_below_any_state", At(t, "IN_F", "H"), -0.2}});
    if (type == Type::Int || type == Type::Int2) {
      v.push_back({type, {"surroundings_in_at_0_K", "TAMB_IN", -273.15}, true});
      v.push_back({type, {"surroundings_out_at_0_K", "TAMB_OUT", -273.15}, true});
    }
  }
  v.push_back({Type::Int2, {"inlet_drop_below_0", "DPIN", -1.0}, false, true});
  v.push_back({Type::Int2, {"inlet_drop_at_minus_100", "DPIN", -100.0}, false, true});
  return v;
}
INSTANTIATE_TEST_SUITE_P(Kinds, PipeRunChange, ::testing::ValuesIn(PipeChanges()),
                         [](const ::testing::TestParamInfo<PipeChange>& i) {
                           std::string name = std::string(TypeOf(i.param.type).tag) + "_" + i.param.change.name +
                                              (i.param.thermal ? "_thermal" : "") + (i.param.driven ? "_driven" : "");
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });


// The two-point pipes under free water fed water alone, with and without
// the plug-flow delay, by their flow or driven by their pressures (the
// walk then shoots the flow on the drop, each trial walking the flashes,
// whose notes a trial keeps to itself): water at 25 C and 5 bar in place
// of the water and n-hexane.  Given, the pipe names its feed before any
// Newton step; from a tee upstream (its feed given, twice the pipe's
// flow, or twice the flow the feed would have where the pressures drive
// it), the composition entering is one the solve finds, and the refusal
// is said after the failed solve as what the start found no answer to
// meet.  Either way with the phase sets the pipes offer that hold water
// alone.
struct PipeAlone {
  Type type;
  bool delayed, driven;
  const char* phases;
};
void PrintTo(const PipeAlone& c, std::ostream* os) {
  *os << TypeOf(c.type).tag << " " << c.phases << (c.delayed ? " delayed" : "") << (c.driven ? " driven" : "");
}
std::vector<PipeAlone> PipeAloneCases() {
  std::vector<PipeAlone> v;
  for (Type type : {Type::Cdp2, Type::Cdp3})
    for (bool delayed : {false, true})
      for (bool driven : {false, true})
        for (const char* phases : {"Vapor-Liquid-FreeWater", "Liquid-FreeWater"}) v.push_back({type, delayed, driven, phases});
  return v;
}
Row WaterAloneRow(const PipeAlone& c) {
  const TypeRow& t = TypeOf(c.type);
  Row r = water_alone::Alone(Make(t, c.phases, WaterHexane(), 0, c.delayed, c.driven).row);
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("WATER"), ferrant::FindComponent("N-HEXANE")});
  const double z[2] = {1.0, 0.0};
  for (auto& [path, value] : r.fixes)
    if (path == At(t, "IN_F", "H")) value = pkg.LiquidEnthalpy(25.0, z).v;
  return r;
}
std::string Advice(const char* phases) {
  return std::string(phases) == "Liquid-FreeWater"
             ? "the phases \"Liquid-Only\" (which holds water alone)"
             : "the phases \"Vapor-Liquid\" or \"Vapor-Liquid-Liquid\" (either holds water alone)";
}

class PipeWaterAlone : public ::testing::TestWithParam<PipeAlone> {};
TEST_P(PipeWaterAlone, GivenIsRefusedByNameBeforeAnyNewtonStep) {
  const Row r = WaterAloneRow(GetParam());
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  EXPECT_FALSE(solved.ok);
  EXPECT_EQ(solved.newton.iterations, 0) << solved.message;
  water_alone::ExpectNamedRefusal(solved.message, GetParam().phases, Advice(GetParam().phases));
}
TEST_P(PipeWaterAlone, FoundThroughATeeIsRefusedByName) {
  const PipeAlone& c = GetParam();
  const TypeRow& t = TypeOf(c.type);
  water_alone::TeeSheet tee = water_alone::ThroughTee(WaterAloneRow(c), t.ports ? "IN_F." : "IN_F_", "", std::nan(""),
                                                      c.driven ? WaterHexane().flow : std::nan(""));
  ASSERT_TRUE(tee.ok);
  ASSERT_TRUE(tee.sheet->square()) << tee.sheet->error;
  const zek::SolveResult solved = zek::SolveSteadyState(tee.sheet->fs);
  EXPECT_FALSE(solved.ok);
  water_alone::ExpectNamedRefusal(solved.message, c.phases, Advice(c.phases));
}
INSTANTIATE_TEST_SUITE_P(TwoPoint, PipeWaterAlone, ::testing::ValuesIn(PipeAloneCases()),
                         [](const ::testing::TestParamInfo<PipeAlone>& i) {
                           std::string name = std::string(TypeOf(i.param.type).tag) + "_" + i.param.phases +
                                              (i.param.delayed ? "_plug_flow" : "") + (i.param.driven ? "_driven" : "");
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace

namespace {

// PIPE_CDP from its given values under each of its flashing phase sets,
// its feed cut to 0 at 0.25 h, by the schedule or between two calls: the
// liquid that fills the pipe has no residence time at no flow, and the run
// stops at the cut, before any step: the changed value is refused by
// name, the block's clock cannot stand at rest, with what to use instead.
struct CdpCut {
  const char* phases;
  bool water;  // the water and hexane feed, else the light hydrocarbons
  bool scheduled;
  double relTol;
};
void PrintTo(const CdpCut& c, std::ostream* os) {
  *os << c.phases << (c.scheduled ? " by the schedule" : " between two calls") << ", relTol " << c.relTol;
}
class PipeCdpFeedCut : public ::testing::TestWithParam<CdpCut> {};
TEST_P(PipeCdpFeedCut, StopsNamingTheCutFeed) {
  const CdpCut& c = GetParam();
  const bool light = std::string(c.phases) == "Vapor-Liquid";
  const Feed feed = light ? LightHydrocarbons() : c.water ? WaterHexane() : WetHydrocarbons();
  const FlashRun fr = Make(TypeOf(Type::Cdp), c.phases, feed);
  input_list::Sheet s(fr.row);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, fr.row));
  zek::Integrator run(s.fs, pipe_test::RunAt(c.relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  if (c.scheduled) {
    ASSERT_TRUE(run.Schedule("M.IN_F.F", 0.25, 0.0)) << run.Report().message;
  } else {
    ASSERT_TRUE(run.IntegrateTo(0.25)) << run.Report().Summary();
    ASSERT_TRUE(s.fs.SetValue("M.IN_F.F", KRValue(0.0))) << s.fs.Error();
  }
  EXPECT_FALSE(run.IntegrateTo(0.5));
  const std::string& m = run.Report().message;
  RecordProperty("stop", m);
  EXPECT_DOUBLE_EQ(run.Time(), 0.25) << m;
  const size_t named = m.find("given values changed since the last output time");
  EXPECT_NE(named, std::string::npos) << m;
  EXPECT_NE(m.find("(M.IN_F.F) cannot be", named), std::string::npos) << m;
  EXPECT_NE(m.find("M: at rest, IN_F.F = 0 kmol/h", named), std::string::npos) << m;
  EXPECT_NE(m.find("use PIPE_CDP2", named), std::string::npos) << m;
}
std::vector<CdpCut> CdpCuts() {
  std::vector<CdpCut> v;
  for (const CdpCut& row : {CdpCut{"Vapor-Liquid", false}, CdpCut{"Vapor-Liquid-Liquid", false},
                            CdpCut{"Vapor-Liquid-Liquid", true}})
    for (const bool scheduled : {true, false})
      for (const double relTol : {1e-4, 1e-6, 1e-8}) v.push_back({row.phases, row.water, scheduled, relTol});
  return v;
}
INSTANTIATE_TEST_SUITE_P(Cuts, PipeCdpFeedCut, ::testing::ValuesIn(CdpCuts()),
                         [](const ::testing::TestParamInfo<CdpCut>& i) {
                           std::string name = std::string(i.param.phases) + (i.param.water ? "_water" : "") +
                                              (i.param.scheduled ? "_scheduled" : "_between_calls") + "_relTol_1em" +
                                              std::to_string(static_cast<int>(std::lround(-std::log10(i.param.relTol))));
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace

namespace {

// PIPE_CDP under "Vapor-Liquid" on the light hydrocarbons, ramped down to
// a trickle of 1e-9 kmol/h (0.25 to 0.35 h) and back to its 100 kmol/h
// (0.5 to 0.6 h): the runs reach the end at each tolerance, back at the
// drop and the residence time TAU - MTIME they left, the flows tied to the
// given one never taken for a flow driven backwards on the way, in 102 to
// 338 steps (with the clock held to the error test the runs stopped
// short, at relTol 1e-8 after 4.6e5 steps).
TEST(PipeCdpRampedTrickle, RunsToItsEndBackAtTheDropItLeft) {
  for (const double relTol : {1e-4, 1e-6, 1e-8}) {
    SCOPED_TRACE("relTol " + std::to_string(relTol));
    const FlashRun fr = Make(TypeOf(Type::Cdp), "Vapor-Liquid", LightHydrocarbons());
    input_list::Sheet s(fr.row);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, fr.row));
    zek::Integrator run(s.fs, pipe_test::RunAt(relTol));
    ASSERT_TRUE(run.Start()) << run.Report().message;
    ASSERT_TRUE(run.IntegrateTo(0.2)) << run.Report().Summary();
    const double drop = input_list::ValueAt(s.fs, "P_DROP");
    const double residence = input_list::ValueAt(s.fs, "TAU") - input_list::ValueAt(s.fs, "MTIME");
    ASSERT_TRUE(run.Ramp("M.IN_F.F", 0.25, 0.35, 1e-9));
    ASSERT_TRUE(run.Ramp("M.IN_F.F", 0.5, 0.6, 100.0));
    for (int k = 3; k <= 10; ++k) ASSERT_TRUE(run.IntegrateTo(0.1 * k)) << run.Report().Summary();
    EXPECT_NEAR(input_list::ValueAt(s.fs, "P_DROP"), drop, 1e-6 * drop);
    EXPECT_NEAR(input_list::ValueAt(s.fs, "TAU") - input_list::ValueAt(s.fs, "MTIME"), residence, 1e-6 * residence);
    EXPECT_LT(run.Report().steps, 1000) << run.Report().Summary();
  }
}


// Every given value each pipe type's run under Vapor-Liquid weighs, changed
// between two calls to each kind it cannot be, is refused by path before any
// step, as a start refuses it (run_given_sweep.h).
TEST(PipeGivenSweep, EveryValueChangedDuringTheRunIsRefusedByPath) {
  for (const Type type : {Type::Cdp, Type::Cdp2, Type::Cdp3, Type::Int, Type::Int2}) {
    SCOPED_TRACE(TypeOf(type).tag);
    FlashRun fr = Make(TypeOf(type), "Vapor-Liquid", LightHydrocarbons(), 3);
    input_list::Sheet sheet(fr.row);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(sheet, fr.row));
    const zek::IntegrationOptions o = fr.given ? pipe_test::RunAt(1e-6) : pipe_test::SteadyRunAt(1e-6);
    run_given_sweep::ExpectEveryGivenValueRefusedBetweenCalls(sheet.fs,
        run_given_sweep::RunTo(sheet.fs, o, 0.01), 0.02);
  }
}

}  // namespace
