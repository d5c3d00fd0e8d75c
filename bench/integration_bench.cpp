// Cost and accuracy of dynamic runs, the host's integrator beside the
// reference library's (SUNDIALS) on the same equations written in plain C
// (tests/support/plain_problems.c), at the same tolerances:
//  - the published 32-stage binary column (tests/support/published_column.h:
//    relative volatility 1.6, reflux ratio 3, 2 mol/min of half light
//    component fed on stage 17, distillate 1 mol/min, holdups 0.5, 0.25
//    and 0.1 mol, constant molar overflow, from 0.3 on every stage,
//    120 min), built from 32 STAGE models, one model minute a host hour,
//    against CVODE;
//  - a chain of tanks (tests/support/tank_chain.h), each draining into the
//    next through an outlet F = K sqrt(H), the first one fed at a fixed
//    rate, from given levels, against CVODE on the ODE of the levels and
//    IDA on the DAE of levels and outflows;
//  - tanks side by side, each filled past its top at a rate of its own
//    (tests/support/spill_tank.h), so that each root switches one holder's
//    spill: what the search for a switch's crossing at consistent values
//    costs the run (zek_ida.h, ConsistentCrossing), as its share of the
//    run's own time, on the switched holders' part of the system and on
//    the whole system, run by run in turn.
// Both run at relTol 1e-4, 1e-6 and 1e-8 (the argument `tol`: relTol
// 1e-<tol>, absTol a hundredth of it), the chain at 1,000 tanks; the chain
// also runs with 100 and 10,000 tanks at 1e-6, for the growth of the cost
// with its length.
//
// More on it: README.md in this folder, section "integration_bench.cpp".
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/chain_sheet.h"
#include "bench/reference_runs.h"
#include "platform/base/ferrant.h"
#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_messages.h"
#include "bench/errors_only.h"
#include "tests/support/plain_problems.h"
#include "tests/support/published_column.h"
#include "tests/support/spill_tank.h"
#include "tests/support/tank_chain.h"

namespace {

constexpr double kSpan = 20.0;  // of the tank chain
// Every run's absolute tolerance is this share of its relative one.
constexpr double kAbsPerRel = 0.01;
// A run is measured against one of the same integrator at tolerances this
// many times tighter.
constexpr double kTighter = 1000.0;
// The tolerances of the sweeps, as `tol` of relTol 1e-<tol>, and the one
// the chain's lengths run at.
constexpr int kSweep[] = {4, 6, 8};
constexpr int kDefaultTol = 6;
// The chain's lengths: the sweep's, and the shorter and longer ones.
constexpr int kTanks = 1000, kFewTanks = 100, kManyTanks = 10000;
// The plain integrators' runs that a host run's error is placed between,
// relTol 1e-<rung> from the loosest to the tightest.
constexpr int kLoosestRung = 2, kTightestRung = 10;

struct Tolerances {
  double rel = 0.0, abs = 0.0;
};
Tolerances TolerancesOf(int tol) {
  const double rel = std::pow(10.0, -tol);
  return {rel, kAbsPerRel * rel};
}
Tolerances Tighter(const Tolerances& t) { return {t.rel / kTighter, t.abs / kTighter}; }

const bool kQuiet = [] {
  static ErrorsOnly sink;
  zek::SetMessageSink(&sink);
  return true;
}();

// CPU time of this thread: the figures hold on a loaded machine.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// How far `got` lies from `ref`, each entry in units of kAbsPerRel + |ref|:
// over a run's relTol, its error in units of the run's own tolerance
// (absTol + relTol |ref|); as it stands, comparable between tolerances.
struct Distance {
  double largest = HUGE_VAL, rms = HUGE_VAL;
  bool Known() const { return std::isfinite(largest); }
};
Distance WeightedError(const std::vector<double>& got, const std::vector<double>& ref) {
  Distance d;
  if (got.size() != ref.size() || got.empty()) return d;
  double largest = 0.0, sum = 0.0;
  for (size_t k = 0; k < got.size(); ++k) {
    const double e = std::fabs(got[k] - ref[k]) / (kAbsPerRel + std::fabs(ref[k]));
    largest = std::max(largest, e);
    sum += e * e;
  }
  d.largest = largest;
  d.rms = std::sqrt(sum / static_cast<double>(got.size()));
  return d;
}

// The figures every run reports, under the same names for each
// integrator, so that the table compares them column by column.
struct Figures {
  double steps = 0, errorTestFailures = 0, newtonIterations = 0, newtonFailures = 0, jacobians = 0;
  double seconds = 0;  // of the stepping
};

void Put(benchmark::State& state, const Figures& f, const Distance& d, const Tolerances& tol) {
  state.counters["steps"] = f.steps;
  state.counters["errfails"] = f.errorTestFailures;
  state.counters["newton"] = f.newtonIterations;
  state.counters["newtonfails"] = f.newtonFailures;
  state.counters["jacs"] = f.jacobians;
  state.counters["errfails/step"] = f.errorTestFailures / f.steps;
  state.counters["newton/step"] = f.newtonIterations / f.steps;
  state.counters["jacs/step"] = f.jacobians / f.steps;
  state.counters["s/step"] = f.seconds / f.steps;
  if (!d.Known()) return;  // the tighter run failed, and said why
  state.counters["error/tol"] = d.largest / tol.rel;
  state.counters["error/tol rms"] = d.rms / tol.rel;
  state.counters["error"] = d.largest;
}

// The host's figures of IntegrateTo: the report at its end less the one
// the initialisation left.
Figures HostFigures(const zek::IntegrationReport& start, const zek::IntegrationReport& end) {
  Figures f;
  f.steps = end.steps - start.steps;
  f.errorTestFailures = (end.rejected - end.newtonFailures) - (start.rejected - start.newtonFailures);
  f.newtonIterations = end.newtonIterations - start.newtonIterations;
  f.newtonFailures = end.newtonFailures - start.newtonFailures;
  f.jacobians = end.jacobianCalls - start.jacobianCalls;
  return f;
}

Figures ReferenceFigures(const reference::Report& r) {
  Figures f;
  f.steps = static_cast<double>(r.steps);
  f.errorTestFailures = static_cast<double>(r.errorTestFailures);
  f.newtonIterations = static_cast<double>(r.newtonIterations);
  f.newtonFailures = static_cast<double>(r.newtonFailures);
  f.jacobians = static_cast<double>(r.jacobians);
  f.seconds = r.seconds;
  return f;
}

zek::IntegrationOptions HostOptions(const Tolerances& tol) {
  zek::IntegrationOptions o;
  o.relTol = tol.rel;
  o.absTol = tol.abs;
  return o;
}

// One run of the host's integrator on a problem P from its start to
// `span`: P holds the flowsheet (fs, or its failure in error), puts the
// start back (Reset) and reads the final state (Final).
template <class P>
struct HostRun {
  zek::IntegrationReport start, end;
  std::vector<double> final;
  double startSeconds = 0.0, seconds = 0.0;
  std::string error;
  HostRun(P& problem, double span, const Tolerances& tol, bool crossingOnWholeSystem = false) {
    problem.Reset();
    zek::IntegrationOptions options = HostOptions(tol);
    options.crossingOnWholeSystem = crossingOnWholeSystem;
    zek::Integrator run(problem.fs, options);
    const double t0 = ThreadSeconds();
    const bool started = run.Start();
    startSeconds = ThreadSeconds() - t0;
    if (!started) {
      error = run.Report().message;
      return;
    }
    start = run.Report();
    const double t1 = ThreadSeconds();
    const bool ok = run.IntegrateTo(span);
    seconds = ThreadSeconds() - t1;
    end = run.Report();
    if (!ok || !end.ok) {
      error = end.Summary();
      return;
    }
    final = problem.Final();
  }
};

// What a host benchmark hands on to the comparisons.
struct HostResult {
  bool ok = false;
  std::vector<double> final;
  double steps = 0.0, error = HUGE_VAL, perStep = 0.0, build = 0.0, start = 0.0;
};

// Builds the problem by `make` and runs the host's integrator on it for the
// benchmark's iterations, then once more 1,000 times tighter.  The counts
// of the last run stand for all (every run is the same); the set-up is the
// build and the fastest Start.
template <class P, class Make>
HostResult BenchHost(benchmark::State& state, Make make, double span, const Tolerances& tol) {
  HostResult out;
  const double t0 = ThreadSeconds();
  const std::unique_ptr<P> problem = make();
  const double build = ThreadSeconds() - t0;
  if (!problem->error.empty()) {
    state.SkipWithError(problem->error.c_str());
    return out;
  }
  std::unique_ptr<HostRun<P>> last;
  double fastest = HUGE_VAL, fastestStart = HUGE_VAL;
  for (auto _ : state) {
    last = std::make_unique<HostRun<P>>(*problem, span, tol);
    if (!last->error.empty()) {
      state.SkipWithError(last->error.c_str());
      return out;
    }
    state.SetIterationTime(last->seconds);
    fastest = std::min(fastest, last->seconds);
    fastestStart = std::min(fastestStart, last->startSeconds);
  }
  const HostRun<P> tight(*problem, span, Tighter(tol));
  if (!tight.error.empty()) std::fprintf(stderr, "the host's tighter run failed: %s\n", tight.error.c_str());
  Figures f = HostFigures(last->start, last->end);
  f.seconds = fastest;
  const Distance d = WeightedError(last->final, tight.final);
  Put(state, f, d, tol);
  state.counters["states"] = last->end.states;
  state.counters["build s"] = build;
  state.counters["start s"] = fastestStart;
  state.counters["setup s"] = build + fastestStart;
  out.ok = true;
  out.final = last->final;
  out.steps = f.steps;
  out.error = d.largest;
  out.perStep = f.seconds / f.steps;
  out.build = build;
  out.start = fastestStart;
  return out;
}

using PlainRun = std::function<reference::Report(double relTol, double absTol)>;

// The plain run at `tol` for the benchmark's iterations and once more
// 1,000 times tighter; its final state (empty when it failed, the
// benchmark then carrying the error) and cost per step.
struct ReferenceResult {
  std::vector<double> final;
  double perStep = 0.0;
};
ReferenceResult BenchReference(benchmark::State& state, const PlainRun& run, const Tolerances& tol) {
  reference::Report last;
  double fastest = HUGE_VAL;
  for (auto _ : state) {
    last = run(tol.rel, tol.abs);
    if (!last.ok) {
      state.SkipWithError(last.message.c_str());
      return {};
    }
    state.SetIterationTime(last.seconds);
    fastest = std::min(fastest, last.seconds);
  }
  const reference::Report tight = run(tol.rel / kTighter, tol.abs / kTighter);
  if (!tight.ok) std::fprintf(stderr, "the plain tighter run failed: %s\n", tight.message.c_str());
  Figures f = ReferenceFigures(last);
  f.seconds = fastest;
  Put(state, f, WeightedError(last.final, tight.final), tol);
  return {last.final, fastest / f.steps};
}

// A plain integrator's runs on one problem at relTol 1e-<rung>, each with
// its tighter run, made when first asked for and kept for the process.
class Ladder {
 public:
  struct Rung {
    double steps = NAN, error = NAN;
  };
  explicit Ladder(PlainRun run) : run_(std::move(run)) {}
  const Rung& At(int rung) {
    auto found = rungs_.find(rung);
    if (found != rungs_.end()) return found->second;
    const Tolerances tol = TolerancesOf(rung);
    const reference::Report r = run_(tol.rel, tol.abs);
    const reference::Report tight = run_(tol.rel / kTighter, tol.abs / kTighter);
    Rung made;
    if (r.ok && tight.ok) made = {static_cast<double>(r.steps), WeightedError(r.final, tight.final).largest};
    return rungs_.emplace(rung, made).first->second;
  }
  // The steps at final error `error`, interpolated in log steps over log
  // error between the first two neighbouring rungs, loosest first, whose
  // errors enclose it; NaN where none do.
  double StepsAt(double error) {
    if (!(error > 0.0) || !std::isfinite(error)) return NAN;
    for (int rung = kLoosestRung; rung < kTightestRung; ++rung) {
      const Rung a = At(rung), b = At(rung + 1);
      if (!(a.error > 0.0) || !(b.error > 0.0)) continue;
      if ((a.error - error) * (b.error - error) > 0.0) continue;
      if (a.error == b.error) return a.steps;
      const double s = std::log(error / a.error) / std::log(b.error / a.error);
      return std::exp(std::log(a.steps) + s * (std::log(b.steps) - std::log(a.steps)));
    }
    return NAN;
  }

 private:
  PlainRun run_;
  std::map<int, Rung> rungs_;
};

// The ladder of `key` ("cvode column", "ida 1000 tanks"), made by `run` when
// first asked for.
Ladder& LadderOf(const std::string& key, const PlainRun& run) {
  static std::map<std::string, std::unique_ptr<Ladder>> ladders;
  std::unique_ptr<Ladder>& l = ladders[key];
  if (!l) l = std::make_unique<Ladder>(run);
  return *l;
}

// The host's steps over the plain integrator `name`'s at the same
// tolerance and at the same final error.
void PutBeside(benchmark::State& state, const HostResult& host, const std::string& name, Ladder& plain, int tol) {
  const double same = plain.At(tol).steps;
  if (same > 0.0) state.counters["steps/" + name] = host.steps / same;
  const double atError = plain.StepsAt(host.error);
  if (atError > 0.0) state.counters["steps/" + name + " same error"] = host.steps / atError;
}

// Figures of a chain run that grow with its length (cost per step; the
// host's set-up and its two parts), by the run's kind and length, and
// their growth over the run of `kind` ten times shorter, in units of a
// linear growth: "<figure> growth/linear".
using Sizes = std::vector<std::pair<std::string, double>>;
void PutGrowth(benchmark::State& state, const std::string& kind, int tanks, const Sizes& figures) {
  static std::map<std::pair<std::string, int>, Sizes> runs;
  runs[{kind, tanks}] = figures;
  const auto shorter = runs.find({kind, tanks / 10});
  if (tanks % 10 != 0 || shorter == runs.end()) return;
  for (size_t k = 0; k < figures.size() && k < shorter->second.size(); ++k)
    state.counters[figures[k].first + " growth/linear"] = figures[k].second / shorter->second[k].second / 10.0;
}

// Arguments: the sweep's tolerances; the chain's lengths at the default
// one and, with 1,000 tanks, the sweep.  The longest chain is registered
// apart, for a single iteration.
void SweepTolerances(benchmark::internal::Benchmark* b) {
  for (int tol : kSweep) b->Arg(tol);
}
void SweepShortChains(benchmark::internal::Benchmark* b) {
  b->Args({kFewTanks, kDefaultTol});
  for (int tol : kSweep) b->Args({kTanks, tol});
}
void LongChain(benchmark::internal::Benchmark* b) { b->Args({kManyTanks, kDefaultTol}); }

// --- the column --------------------------------------------------------------------

// The column's flowsheet is the published column's (published_column.h).
using published_column::Column;
using published_column::kColumnSpan;
using published_column::kColumnStart;

// The plain column by CVODE.
reference::Report PlainColumnRun(double relTol, double absTol) {
  static const PlainColumn c = PlainColumnPublished();
  reference::Band shape{kColumnStages, 1, 1};
  return reference::Cvode(
      shape, [](const double* x, double* dxdt) { PlainColumnRates(&c, x, dxdt); },
      [](const double* x, PlainBandPut put, void* band) { PlainColumnJacobian(&c, x, put, band); },
      std::vector<double>(kColumnStages, kColumnStart), kColumnSpan, relTol, absTol);
}

void BM_ColumnStagesHost(benchmark::State& state) {
  const int tol = static_cast<int>(state.range(0));
  const HostResult host =
      BenchHost<Column>(state, [] { return std::make_unique<Column>(); }, kColumnSpan, TolerancesOf(tol));
  if (!host.ok) return;
  PutBeside(state, host, "cvode", LadderOf("cvode column", PlainColumnRun), tol);
  // The stages' profile at 120 min against the plain equations' (far
  // tighter): the flowsheet is the published column.
  const std::vector<double> plain = PlainColumnRun(1e-12, 1e-14).final;
  const std::vector<double>& x = host.final;
  double largest = 0.0;
  for (size_t i = 0; i < x.size(); ++i) largest = std::max(largest, std::fabs(x[i] - plain[i]));
  state.counters["max|x-xplain|"] = largest;
  state.counters["x top"] = x.front();
  state.counters["x bottom"] = x.back();
}
BENCHMARK(BM_ColumnStagesHost)
    ->ArgName("tol")
    ->Apply(SweepTolerances)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_ColumnPlainCvode(benchmark::State& state) {
  const Tolerances tol = TolerancesOf(static_cast<int>(state.range(0)));
  const std::vector<double> x = BenchReference(state, PlainColumnRun, tol).final;
  if (x.empty()) return;
  state.counters["x top"] = x.front();
  state.counters["x bottom"] = x.back();
}
BENCHMARK(BM_ColumnPlainCvode)
    ->ArgName("tol")
    ->Apply(SweepTolerances)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// --- the tank chain ----------------------------------------------------------------


PlainTanks PlainChain(int tanks) { return PlainTanks{tanks, 1.0, 2.0}; }

std::vector<double> PlainTankStart(int tanks) {
  std::vector<double> h;
  for (int i = 1; i <= tanks; ++i) h.push_back(PlainTanksStartLevel(i));
  return h;
}

PlainRun PlainTanksCvode(int tanks) {
  return [tanks](double relTol, double absTol) {
    const PlainTanks p = PlainChain(tanks);
    return reference::Cvode(
        reference::Band{tanks, 1, 0}, [p](const double* h, double* dhdt) { PlainTanksRates(&p, h, dhdt); },
        [p](const double* h, PlainBandPut put, void* band) { PlainTanksJacobian(&p, h, put, band); },
        PlainTankStart(tanks), kSpan, relTol, absTol);
  };
}

// IDA on the DAE; only the levels enter the distance, as for the others.
PlainRun PlainTanksIda(int tanks) {
  return [tanks](double relTol, double absTol) {
    const PlainTanks p = PlainChain(tanks);
    std::vector<double> y, yp;
    double in = p.fin;
    for (double h : PlainTankStart(tanks)) {
      const double out = p.k * std::sqrt(h);
      const double rise = in - out;
      y.insert(y.end(), {h, out});
      yp.insert(yp.end(), {rise, 0.5 * p.k / std::sqrt(h) * rise});
      in = out;
    }
    reference::Report r = reference::Ida(
        reference::Band{2 * tanks, 1, 1},
        [p](const double* y, const double* yp, double* res) { PlainTanksResiduals(&p, y, yp, res); },
        [p](const double* y, double cj, PlainBandPut put, void* band) { PlainTanksDaeJacobian(&p, y, cj, put, band); },
        y, yp, kSpan, relTol, absTol);
    std::vector<double> levels;
    for (size_t k = 0; k < r.final.size(); k += 2) levels.push_back(r.final[k]);
    r.final = levels;
    return r;
  };
}

std::string Kind(const char* integrator, int tol) { return std::string(integrator) + " 1e-" + std::to_string(tol); }
std::string Tanks(int tanks) { return " " + std::to_string(tanks) + " tanks"; }

void BM_TankChainHost(benchmark::State& state) {
  const int tanks = static_cast<int>(state.range(0)), tol = static_cast<int>(state.range(1));
  const HostResult host =
      BenchHost<Chain>(state, [tanks] { return std::make_unique<Chain>(tanks); }, kSpan, TolerancesOf(tol));
  if (!host.ok) return;
  PutBeside(state, host, "cvode", LadderOf("cvode" + Tanks(tanks), PlainTanksCvode(tanks)), tol);
  PutBeside(state, host, "ida", LadderOf("ida" + Tanks(tanks), PlainTanksIda(tanks)), tol);
  const double setup = host.build + host.start;
  PutGrowth(state, Kind("host", tol), tanks,
            {{"s/step", host.perStep}, {"setup", setup}, {"build", host.build}, {"start", host.start}});
}
BENCHMARK(BM_TankChainHost)
    ->ArgNames({"tanks", "tol"})
    ->Apply(SweepShortChains)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_TankChainHost)
    ->ArgNames({"tanks", "tol"})
    ->Apply(LongChain)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A plain integrator (`make` of the chain's length) on the chain.
void BenchPlainChain(benchmark::State& state, const char* integrator, PlainRun (*make)(int)) {
  const int tanks = static_cast<int>(state.range(0)), tol = static_cast<int>(state.range(1));
  const ReferenceResult r = BenchReference(state, make(tanks), TolerancesOf(tol));
  if (!r.final.empty()) PutGrowth(state, Kind(integrator, tol), tanks, {{"s/step", r.perStep}});
}

void BM_TankChainPlainCvode(benchmark::State& state) { BenchPlainChain(state, "cvode", PlainTanksCvode); }
BENCHMARK(BM_TankChainPlainCvode)
    ->ArgNames({"tanks", "tol"})
    ->Apply(SweepShortChains)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_TankChainPlainCvode)
    ->ArgNames({"tanks", "tol"})
    ->Apply(LongChain)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_TankChainPlainIda(benchmark::State& state) { BenchPlainChain(state, "ida", PlainTanksIda); }
BENCHMARK(BM_TankChainPlainIda)
    ->ArgNames({"tanks", "tol"})
    ->Apply(SweepShortChains)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_TankChainPlainIda)
    ->ArgNames({"tanks", "tol"})
    ->Apply(LongChain)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// --- tanks that spill, side by side ------------------------------------------------

// `n` holders, each its own model object, filled from level 1 towards a
// level of its own above its top at 2, FIN from 2.2 to 4: each crosses its
// top once, between t = 1.24 and 5.9, at a time of its own.
struct SpillTanks {
  zek::Flowsheet fs;
  std::vector<ZQ_SPILLTANK*> tanks;
  std::string error;
  explicit SpillTanks(int n) {
    fs.RegisterFactory("SPILLTANK", SPILLTANKFactory);
    for (int i = 1; i <= n; ++i) {
      const std::string name = "T" + std::to_string(i);
      auto* t = static_cast<ZQ_SPILLTANK*>(fs.AddModel("SPILLTANK", name));
      if (t == nullptr || !fs.SetValue(name + ".FIN", KRValue(2.2 + 1.8 * i / n))) {
        error = fs.Error();
        return;
      }
      tanks.push_back(t);
    }
    zek::BuildResult b = fs.Build();
    if (!b.ok) error = b.error;
  }
  void Reset() {
    for (ZQ_SPILLTANK* t : tanks) {
      t->M.SetValue(1.0);
      t->M.DERIVATIVE().SetValue(0.0);
      t->LV.SetValue(1.0);
      t->F.SetValue(1.0);
      t->FO.SetValue(0.0);
      t->FOUT.SetValue(1.0);
    }
  }
  std::vector<double> Final() const {
    std::vector<double> levels;
    for (const ZQ_SPILLTANK* t : tanks) levels.push_back(t->LV.v());
    return levels;
  }
};
constexpr double kSpillSpan = 8.0;

// Each iteration runs the tanks twice, the search for each crossing made
// on the switched holders' part of the system, then on the whole system
// (the run option crossingOnWholeSystem): the search's share of each run's time
// (the fastest of the iterations, each run's own ratio), its points per
// root, and whether the two runs counted the same steps, iterations,
// Jacobians and failures.
void BM_SpillTanksHost(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Tolerances tol = TolerancesOf(kDefaultTol);
  SpillTanks problem(n);
  if (!problem.error.empty()) {
    state.SkipWithError(problem.error.c_str());
    return;
  }
  double share[2] = {HUGE_VAL, HUGE_VAL}, seconds[2] = {HUGE_VAL, HUGE_VAL};
  zek::IntegrationReport started[2], report[2];
  std::vector<double> final[2];
  for (auto _ : state) {
    double both = 0.0;
    for (int whole = 0; whole < 2; ++whole) {
      const HostRun<SpillTanks> run(problem, kSpillSpan, tol, whole != 0);
      if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
      }
      started[whole] = run.start;
      report[whole] = run.end;
      final[whole] = run.final;
      seconds[whole] = std::min(seconds[whole], run.seconds);
      share[whole] = std::min(share[whole], run.end.crossingSeconds / run.seconds);
      both += run.seconds;
    }
    state.SetIterationTime(both);
  }
  const Figures f = HostFigures(started[0], report[0]);
  Put(state, f, Distance{}, tol);
  const zek::IntegrationReport& a = report[0];
  const zek::IntegrationReport& b = report[1];
  state.counters["switches"] = a.switches;
  state.counters["points/root"] = static_cast<double>(a.crossingPoints) / std::max(a.switches, 1);
  state.counters["whole points"] = a.crossingWholePoints;
  state.counters["share"] = share[0];
  state.counters["share whole"] = share[1];
  state.counters["s"] = seconds[0];
  state.counters["s whole"] = seconds[1];
  state.counters["same counts"] = a.steps == b.steps && a.newtonIterations == b.newtonIterations &&
                                  a.jacobianCalls == b.jacobianCalls && a.rejected == b.rejected &&
                                  a.switches == b.switches;
  state.counters["points/root whole"] = static_cast<double>(b.crossingPoints) / std::max(b.switches, 1);
  state.counters["final apart"] = WeightedError(final[0], final[1]).largest;
}
BENCHMARK(BM_SpillTanksHost)
    ->ArgName("tanks")
    ->Arg(100)
    ->Arg(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
