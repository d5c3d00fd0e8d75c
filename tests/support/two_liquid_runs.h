// Runs of the holders with two liquids or free water, as a user makes one:
// the steady state of a README list started by the integrator's own start
// (Start::Steady) at relTol 1e-6, a feed's flow stepped up 10 % at once
// (or a given value stepped or ramped to the run's own),
// the run taken on over some hundreds of the holder's time constants, and
// its end set beside the steady state of the stepped value solved apart on a
// fresh sheet from the same defaults.  Every unknown of that steady state
// is compared, within ten times the run's tolerances; the hand answer of
// the larger feed holds at both, and the solve apart balances each
// component over the ports.
//
// The fluids are water beside one hydrocarbon, 30 and 70 in a hundred,
// with the hand values the vapour pressures and pure liquids give (the
// liquids taken as immiscible: the few thousandths of water the package's
// activities dissolve in the hydrocarbon move its share by as much).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "tests/models/input_list.h"
#include "tests/support/run_options.h"
#include "tests/support/water_toluene.h"

namespace two_liquid_runs {

using input_list::Row;
using input_list::Values;

inline constexpr double kWater = 0.3, kAtm = 1.01325;

using water_toluene::Of;
using water_toluene::Psat;

// Water and the hydrocarbon `other`, water first.
struct Fluid {
  const char* other;  // TOLUENE, BENZENE, N-HEXANE
  const char* tag;
  std::string list() const { return std::string("WATER\"") + other + "\""; }
  double z(int i) const { return i == 0 ? kWater : 1.0 - kWater; }
  const char* name(int i) const { return i == 0 ? "WATER" : other; }
  static double Pure(const char* c, double tC, bool vapour) { return water_toluene::PureEnthalpy(c, tC, vapour); }
  // The two pure liquids side by side at T, per mole of the mix.
  double liquid(double tC) const {
    return kWater * Pure("WATER", tC, false) + (1.0 - kWater) * Pure(other, tC, false);
  }
  // The mix as vapour at T (an ideal gas: its enthalpies add).
  double vapour(double tC) const {
    return kWater * Pure("WATER", tC, true) + (1.0 - kWater) * Pure(other, tC, true);
  }
  double heteroazeotrope(double p) const { return water_toluene::Heteroazeotrope(p, other); }
  // The mix as vapour at T and P: the package's molar density, kmol/m3.
  double vapourDensity(double tC, double p) const {
    const ferrant::PropertyPackage pkg({ferrant::FindComponent("WATER"), ferrant::FindComponent(other)});
    const double y[2] = {z(0), z(1)};
    return pkg.VapourMolarDensity(tC, p, y).v;
  }
  // What boiling a mole of the heteroazeotrope's vapour takes from the two
  // liquids at P: the water at Psat_W / P, the hydrocarbon the rest.
  double boiling(double p) const {
    const double t = heteroazeotrope(p), yw = Psat("WATER", t) / p;
    return yw * (Pure("WATER", t, true) - Pure("WATER", t, false)) +
           (1.0 - yw) * (Pure(other, t, true) - Pure(other, t, false));
  }
};
// The moles boiled at the heteroazeotrope at P when `flow` enters as
// liquid of enthalpy `h` and `q` GJ/h are added: what is left once the
// liquids are at that temperature, over what a mole of its vapour takes.
inline double Boiled(const Fluid& f, double p, double flow, double h, double q) {
  return (q - flow * (f.liquid(f.heteroazeotrope(p)) - h)) / f.boiling(p);
}
// The duty that boils `vapour` of 100 kmol/h entering at `h`.
inline double DutyBoiling(const Fluid& f, double p, double h, double vapour) {
  return 100.0 * (f.liquid(f.heteroazeotrope(p)) - h) + vapour * f.boiling(p);
}

inline const Fluid kToluene{"TOLUENE", "water_toluene"}, kBenzene{"BENZENE", "water_benzene"},
    kHexane{"N-HEXANE", "water_hexane"};
inline const Fluid kFluids[] = {kToluene, kBenzene, kHexane};

// A port's flow, composition and enthalpy: `flow` of the mix by `h`.
inline Values Stream(const std::string& port, const Fluid& f, double flow, double h) {
  return {{port + ".F", flow}, {Of(port + ".Z", "WATER"), f.z(0)}, {Of(port + ".Z", f.other), f.z(1)}, {port + ".H", h}};
}

inline double Get(zek::Flowsheet& fs, const std::string& path) {
  auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("M." + path));
  EXPECT_NE(q, nullptr) << path;
  return q == nullptr ? std::nan("") : q->Value();
}

// Three phases at P: T at the heteroazeotrope, the vapour's water at its
// own vapour pressure, one liquid (X1 or X2, whichever) nearly pure water
// and the other nearly pure hydrocarbon.
inline void ExpectThreePhases(zek::Flowsheet& fs, const Fluid& f, double p) {
  const double t = Get(fs, "T");
  EXPECT_NEAR(t, f.heteroazeotrope(p), 0.5) << "at " << p << " bar";
  EXPECT_NEAR(Get(fs, Of("Y", "WATER")), Psat("WATER", t) / p, 5e-3) << "at " << t << " C";
  const double w1 = Get(fs, Of("X1", "WATER")), w2 = Get(fs, Of("X2", "WATER"));
  EXPECT_NEAR(std::max(w1, w2), 1.0, 2e-3) << "a liquid of water";
  EXPECT_LT(std::min(w1, w2), 0.01) << "a liquid of the hydrocarbon";
  EXPECT_GT(Get(fs, "VF"), 1e-3);
  EXPECT_GT(Get(fs, "LF2"), 1e-3);
}

// One run: the list at a feed's flow, the path of that flow, the flow
// before the step, how long the run goes on (hours) and what the run
// gives the specification "initial" beside the model's own; the value
// after the step where it is not 10 % up (a duty stepped across a
// boundary of the phases: the list at either value).
struct Run {
  std::string name;
  std::function<Row(double)> row;
  std::string flow;
  double before, end;
  std::vector<std::string> initial;
  double after = 0.0;  // 0: 1.1 times `before`
  // Members that hold the host's solution mode (1 solving, 2
  // integrating), which the run's end and the solve apart differ in.
  std::vector<std::string> modes;
  // Where above 0, the value is ramped there over [0, ramp] h in place
  // of the step at once.
  double ramp = 0.0;
  // A step at once that the run may stop at: its stop names the value
  // stepped and the ramp that takes it there.
  bool mayStop = false;
  // Members recorded at every accepted step, and a check of their series
  // (in that order) once the run has settled.
  std::vector<std::string> recorded;
  std::function<void(const zek::Integrator&)> along;
};
inline void PrintTo(const Run& r, std::ostream* os) { *os << r.name; }
inline std::string NameOf(const ::testing::TestParamInfo<Run>& i) { return i.param.name; }


inline void ExpectSettlesAtTheSteadyStateSolvedApart(const Run& r, double relTol = 1e-6) {
  const double after = r.after != 0.0 ? r.after : 1.1 * r.before;
  const Row before = r.row(r.before), stepped = r.row(after);
  input_list::Sheet run(before), apart(stepped);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(run, before));
  ASSERT_NO_FATAL_FAILURE(input_list::Give(apart, stepped));
  const zek::SolveResult steady = zek::SolveSteadyState(apart.fs);
  ASSERT_TRUE(steady.ok) << steady.message;
  if (stepped.balanced) input_list::ExpectComponentsBalance(apart.fs, stepped);
  if (stepped.answer) {
    SCOPED_TRACE("the steady state solved apart");
    stepped.answer(apart.fs);
  }

  ASSERT_TRUE(run.build()) << run.error;
  for (const std::string& path : r.initial) ASSERT_TRUE(run.spec(path, ZQ_Initial)) << run.error;
  const zek::IntegrationOptions o = run_options::SteadyRunAt(relTol);
  zek::Integrator integrator(run.fs, o);
  for (const std::string& path : r.recorded)
    ASSERT_TRUE(integrator.Record("M." + path)) << integrator.Report().message;
  if (r.ramp > 0.0) {
    ASSERT_TRUE(integrator.Ramp("M." + r.flow, 0.0, r.ramp, after)) << integrator.Report().message;
  }
  ASSERT_TRUE(integrator.Start()) << integrator.Report().message;
  if (r.ramp <= 0.0) {
    ASSERT_TRUE(run.fs.SetValue("M." + r.flow, KRValue(after))) << run.fs.Error();
  }
  const bool settled = integrator.IntegrateTo(r.end);
  if (!settled && r.mayStop) {
    const std::string said = integrator.Report().Summary();
    EXPECT_NE(said.find("M." + r.flow), std::string::npos) << said;
    EXPECT_NE(said.find("by a ramp"), std::string::npos) << said;
    // What it names as standing at the limit of its range is at it (or
    // past it), not a flow of some tens of kmol/h whose extrapolated slope
    // points that way.
    const std::regex atLimit(R"(= (-?[0-9.e+-]+) \((least|most) (-?[0-9.e+-]+)\))");
    for (std::sregex_iterator m(said.begin(), said.end(), atLimit), end; m != end; ++m) {
      const double value = std::stod((*m)[1]), limit = std::stod((*m)[3]);
      const double inside = (*m)[2] == "least" ? value - limit : limit - value;
      EXPECT_LT(inside, 1e-6 * std::max(1.0, std::fabs(limit))) << (*m)[0] << " in: " << said;
    }
    return;
  }
  ASSERT_TRUE(settled) << integrator.Report().Summary();
  if (r.along) {
    SCOPED_TRACE("along the run");
    r.along(integrator);
  }

  zek::Assembly unknowns(apart.fs);
  ASSERT_TRUE(unknowns.Assemble()) << unknowns.Error();
  ASSERT_FALSE(unknowns.Unknowns().empty());
  for (ZQ_VarParam* v : unknowns.Unknowns()) {
    const std::string path = v->PathName();
    if (std::count(r.modes.begin(), r.modes.end(), path) > 0) continue;
    auto* at = dynamic_cast<ZQ_VarParam*>(run.fs.Find(path));
    ASSERT_NE(at, nullptr) << path;
    const double want = v->Value();
    EXPECT_NEAR(at->Value(), want, 10.0 * (o.relTol * std::fabs(want) + o.absTol)) << path;
  }
  if (stepped.answer) {
    SCOPED_TRACE("the run's end");
    stepped.answer(run.fs);
  }
}

}  // namespace two_liquid_runs
