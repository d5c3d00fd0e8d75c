// What a liquid near its bubble point costs a pipe's steady solve (its
// start's march along the points, then Newton) against the same pipe
// carrying a liquid that stays liquid: hexane and heptane (half and half)
// entering a level, adiabatic pipe of 0.1 m at 3 bar and 300 kmol/h, 0.5 K
// below its bubble point through a pipe long enough for the liquid's drop
// to be half as much again as it stands above its bubble pressure (it
// boils part way), and 20 K below through 100 m (liquid all the way),
// from the pipe type's defaults, each pipe type on both: the near-bubble
// test's first case (tests/models/pipes/near_bubble_test.cpp) against a
// plain one.  A run's start stands in for
// PIPE_CDP's, which has no steady state.  The figures are each solve's CPU
// time (the fastest of the benchmark's iterations, the least disturbed by
// the machine's other work), its Newton iterations, and the near-bubble
// solve's time over the plain one's in the same process: what the boiling
// march costs beyond the pipe's own solve, whatever the machine's speed.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_integrator.h"

namespace {

using Options = std::vector<std::pair<std::string, KRValue>>;
using Values = std::vector<std::pair<std::string, double>>;

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

const std::vector<const char*> kNames = {"N-HEXANE", "N-HEPTANE"};
const std::vector<double> kZ = {0.5, 0.5};
constexpr double kP = 3.0, kFlow = 300.0, kLength = 100.0, kDiam = 0.1;

ferrant::PropertyPackage Package() {
  std::vector<const ferrant::ComponentData*> data;
  for (const char* n : kNames) data.push_back(ferrant::FindComponent(n));
  return ferrant::PropertyPackage(data);
}

// The bubble point at P (°C): sum z Psat(T) = P, by bisection.
double BubblePoint(double p) {
  double lo = -150.0, hi = 400.0;
  for (int it = 0; it < 200; ++it) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    double s = 0.0;
    for (std::size_t i = 0; i < kNames.size(); ++i) s += kZ[i] * ferrant::VapourPressure(*ferrant::FindComponent(kNames[i]), mid);
    (s > p ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
}

// The liquid's drop (bar) entering at tIn through a pipe of `length`:
// Darcy and Weisbach with Churchill's factor, Re = 999.89 rho v D / mu (mu
// in cP), the flowsheet's PI.
double LiquidDrop(double tIn, double length) {
  const ferrant::PropertyPackage package = Package();
  const double rho = package.LiquidMassDensity(tIn, kZ).v, mu = package.LiquidViscosity(tIn, kZ).v;
  const double v = kFlow * package.MolarWeight(kZ).v / 3600 / rho / (3.141593 / 4 * kDiam * kDiam);
  const double re = 999.89 * rho * v * kDiam / mu, relRough = 4.5e-5 / kDiam;
  const double a = std::pow(2.457 * std::log(1.0 / (std::pow(7.0 / re, 0.9) + 0.27 * relRough)), 16);
  const double b = std::pow(37530.0 / re, 16);
  const double f = 8.0 * std::pow(std::pow(8.0 / re, 12) + std::pow(a + b, -1.5), 1.0 / 12.0);
  return f * length / kDiam * rho * v * v / 2 / 1e5;
}

// The near-bubble pipe's length: the liquid's drop half as much again as
// the liquid stands above its bubble pressure at tIn, so that it boils part
// way along (a two-point pipe's outlet pressure has no root where the
// boiling liquid's drop outgrows what the flow has to give).
double BoilingLength(double tIn) {
  double bubble = 0.0;
  for (std::size_t i = 0; i < kNames.size(); ++i)
    bubble += kZ[i] * ferrant::VapourPressure(*ferrant::FindComponent(kNames[i]), tIn);
  return kLength * 1.5 * (kP - bubble) / LiquidDrop(tIn, kLength);
}

enum class Type { Int, Int2, Cdp, Cdp2, Cdp3 };
struct TypeRow {
  Type type;
  const char* model;
  bool ports;  // IN_F.F, else IN_F_F
  bool run;    // no steady state: a run's start
};
std::string At(const TypeRow& t, const std::string& member) { return std::string("IN_F") + (t.ports ? "." : "_") + member; }

// What each type is given, as tests/models/pipes/near_bubble_test.cpp
// gives it (PIPE_INT2 given its flow, in the tests' stand-in holder).
void Configure(const TypeRow& t, double tIn, double length, Options& options, Values& v) {
  switch (t.type) {
    case Type::Int:
      options = {{"NPTS", KRValue(5)}, {"VALIDPHASES", KRValue("Vapor-Liquid")}};
      v = {{"L", length}, {"DIAM", kDiam}, {"RUFF", 4.5e-5}, {"ANGLE", 0.0}, {"EFF", 1.0}, {"CERO_VEL", 122.0},
           {"IN_F.FRAC", 1.0}, {"P_DROPIN", 0.0}, {"IN_F.F", kFlow}};
      break;
    case Type::Int2:
      options = {{"INITIALIZE", KRValue("No")},   {"FLOWREVBASIS", KRValue("Local-Flow")},
                 {"MOMCALC", KRValue("Homogeneous")}, {"MOMTYPE", KRValue("Steady")},
                 {"NPTS", KRValue(5)},            {"FITCALC", KRValue("No")},
                 {"EQHEATCAP", KRValue("No")},    {"HTOPT", KRValue("Adiabatic")},
                 {"HTSPEC", KRValue("No")},       {"HFLUX", KRValue("No")},
                 {"PDRIVEN", KRValue(true)},      {"VALIDPHASES", KRValue("Vapor-Liquid")}};
      v = {{"L", length}, {"DIAM", kDiam}, {"ANGLE", 0.0}, {"RUFF", 4.5e-5}, {"EFF", 1.0}, {"CERO_VEL", 122.0},
           {"IN_F_AV", 1.0}, {"DIAM_OUT", kDiam}, {"DPIN", 0.0}, {"IN_F_F", kFlow}};
      break;
    case Type::Cdp:
      options = {{"VALIDPHASES", KRValue("Vapor-Liquid")}};
      v = {{"L", length}, {"L_EQV", length}, {"DIAM", kDiam}, {"RUFF", 4.5e-5}, {"ANGLE", 0.0}, {"EFF", 1.0},
           {"CERO_VEL", 122.0}, {"IN_F.FRAC", 1.0}, {"IN_F.FRAC_R", 0.0}, {"IN_F.F", kFlow}, {"IN_F.T", tIn}};
      break;
    case Type::Cdp2:
    case Type::Cdp3:
      options = {{"VALIDPHASES", KRValue("Vapor-Liquid")}};
      v = {{"DIAM", kDiam}, {"L", length}, {"L_EQV", length}, {"RUFF", 4.5e-5}, {"EFF", 1.0}, {"ANGLE", 0.0},
           {"CERO_VEL", 122.0}, {At(t, "T"), tIn}, {At(t, "AV"), 1.0}, {At(t, "SLIP"), 1.0}, {At(t, "F"), kFlow}};
      if (t.type == Type::Cdp3) v.push_back({"VOIDAGE", 1.0});
      break;
  }
}

struct Outcome {
  bool ok = false;
  int iterations = 0;
  double seconds = 0.0;
  double cooled = 0.0;  // K, entering less leaving: above 0 where it boiled
  std::string message;
};

// One solve of the pipe entering `below` K under its bubble point; only
// the solve (or the run's start) is timed, not the flowsheet's making.
Outcome SolveOnce(const TypeRow& t, bool boiling) {
  Outcome o;
  const double tIn = BubblePoint(kP) - (boiling ? 0.5 : 20.0);
  Options options;
  Values v;
  Configure(t, tIn, boiling ? BoilingLength(tIn) : kLength, options, v);
  v.push_back({At(t, "P"), kP});
  v.push_back({At(t, "H"), Package().LiquidEnthalpy(tIn, kZ).v});
  for (std::size_t i = 0; i < kNames.size(); ++i)
    v.push_back({At(t, "Z") + (t.ports ? "(\"" + std::string(kNames[i]) + "\")" : "(" + std::string(kNames[i]) + ")"), kZ[i]});
  zek::Flowsheet fs;
  bool ok = fs.SetComponents("L", "N-HEXANE\"N-HEPTANE\"") && fs.AddModel(t.model, "M") != nullptr && fs.UseList("M", "L");
  for (const auto& [path, value] : options) ok = ok && fs.SetValue("M." + path, value);
  for (const auto& [path, value] : v)
    ok = ok && fs.SetSpec("M." + path, ZQ_Fixed) && fs.SetValue("M." + path, KRValue(value));
  if (!ok) {
    o.message = fs.Error();
    return o;
  }
  const double begun = threadSeconds();
  if (t.run) {
    zek::Integrator run(fs);
    o.ok = run.Start();
    o.message = run.Report().message;
    o.iterations = run.Report().newtonIterations;
  } else {
    const zek::SolveResult solved = zek::SolveSteadyState(fs);
    o.ok = solved.ok;
    o.message = solved.message;
    o.iterations = solved.newton.iterations;
  }
  o.seconds = threadSeconds() - begun;
  if (auto* out = dynamic_cast<ZQ_REALVARIABLE*>(fs.Find(std::string("M.OUT_P") + (t.ports ? "." : "_") + "T")))
    o.cooled = tIn - out->Value();
  return o;
}

void BM_NearBubblePipe(benchmark::State& state, TypeRow t) {
  double nearBubble = std::numeric_limits<double>::infinity(), plain = nearBubble;
  // Solved once first, so that no figure holds what a first use makes (the
  // property package's and the model type's statics).
  Outcome near = SolveOnce(t, true), liquid = SolveOnce(t, false);
  for (auto _ : state) {
    near = SolveOnce(t, true);
    liquid = SolveOnce(t, false);
    if (!near.ok || !liquid.ok) {
      state.SkipWithError((std::string(t.model) + (near.ok ? " liquid: " + liquid.message : " near bubble: " + near.message)).c_str());
      return;
    }
    nearBubble = std::min(nearBubble, near.seconds);
    plain = std::min(plain, liquid.seconds);
  }
  state.counters["near bubble s"] = nearBubble;
  state.counters["liquid s"] = plain;
  state.counters["near bubble/liquid"] = nearBubble / plain;
  state.counters["near bubble newton"] = near.iterations;
  state.counters["liquid newton"] = liquid.iterations;
  state.counters["near bubble cooled K"] = near.cooled;
}

BENCHMARK_CAPTURE(BM_NearBubblePipe, PIPE_INT, TypeRow{Type::Int, "PIPE_INT", true, false})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NearBubblePipe, PIPE_INT2, TypeRow{Type::Int2, "PIPE_INT2", false, false})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NearBubblePipe, PIPE_CDP, TypeRow{Type::Cdp, "PIPE_CDP", true, true})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NearBubblePipe, PIPE_CDP2, TypeRow{Type::Cdp2, "PIPE_CDP2", false, false})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NearBubblePipe, PIPE_CDP3, TypeRow{Type::Cdp3, "PIPE_CDP3", true, false})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
