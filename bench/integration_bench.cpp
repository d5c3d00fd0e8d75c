// Cost and accuracy of dynamic runs, the host's integrator beside the
// reference library's (SUNDIALS) on the same equations written in plain C
// (tests/support/plain_problems.c), at the same tolerances:
//  - the published 32-stage binary column (tests/support/published_column.h:
//    relative volatility 1.6, reflux ratio 3, 2 mol/min of half light
//    component fed on stage 17, distillate 1 mol/min, holdups 0.5, 0.25
//    and 0.1 mol, constant molar overflow, from 0.3 on every stage,
//    120 min), built from 32 STAGE models, one model minute a host hour,
//    against CVODE;
//  - a chain of 1,000 tanks, each draining into the next through an
//    outlet F = K sqrt(H), the first one fed at a fixed rate, from given
//    levels, against CVODE on the ODE of the levels and IDA on the DAE of
//    levels and outflows.
// Each run reports its steps, error-test failures, Newton iterations,
// Jacobian evaluations and the distance of its final state to a run of
// the same integrator at tolerances 100 times tighter, in units of the
// requested tolerance (largest and root mean square, both at most 1 when
// the run's accuracy holds).  The time is the CPU time of the stepping
// alone: the host's initialisation solve and assembly are left out, and
// so are their counts.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/reference_runs.h"
#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/ferrant.h"
#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_messages.h"
#include "tests/support/plain_problems.h"
#include "tests/support/published_column.h"

namespace {

constexpr int kTanks = 1000;
constexpr double kSpan = 20.0;
constexpr double kRelTol = 1e-6, kAbsTol = 1e-8;
// A run is measured against one at tolerances this many times tighter.
constexpr double kTighter = 100.0;

}  // namespace

class ZQ_TTANKS : public ZQ_Frame<ZQ_TTANKS, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TTANKS(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TTANKS\t2006.5"; }
  ZQ_INTEGERSET STAGES;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> H, F;
  ZQ_REALVARIABLE FIN, K;
  template <class R>
  void members(R& r) {
    r(STAGES, "STAGES", nullptr);
    r(H, "H", nullptr);
    r(F, "F", nullptr);
    r(FIN, "FIN", nullptr);
    r(K, "K", nullptr);
  }
  void dims() {
    H.SetDim(STAGES);
    F.SetDim(STAGES);
  }
  template <class As>
  void assignments(As& a) {
    a(1, K.SPEC(), ZQ_Fixed);
    a(2, K, 1.0);
    a(3, FIN.SPEC(), ZQ_Fixed);
    a(4, FIN, 2.0);
    for (ZQ_IntegerSetIter i(STAGES); i.Next();) {
      a(5, H(i.v()).SPEC(), ZQ_Initial);
      a(6, H(i.v()), PlainTanksStartLevel(i.v()));
      a(7, F(i.v()), 1.0);
    }
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TTANKS::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    for (int i : each(STAGES)) {
      if (i == 1)
        m.eq("holdup", H(i).DERIVATIVE() == FIN - F(i));
      else
        m.eq("holdup", H(i).DERIVATIVE() == F(i - 1) - F(i));
    }
  });
  m.block(2, [&] {
    for (int i : each(STAGES)) m.eq("outlet", F(i) == K * sqrt(H(i)));
  });
}
VR_DEFINE_EQUATIONS(ZQ_TTANKS)
VR_MODEL_EXPORTS(TTANKS)

namespace {

// The host's notes on the column (a structure name on its dummy instance
// in every stage, the members of options the stages do not use) would
// bury the table: only errors reach standard error.
class ErrorsOnly final : public ZEKMessageSink {
 public:
  int WriteLine(const char* line) override {
    lines_ += std::string(line) + "\n";
    return 0;
  }
  int EndMessage(int status) override {
    if (status < 0) std::fputs(lines_.c_str(), stderr);
    lines_.clear();
    return 0;
  }

 private:
  std::string lines_;
};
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

// How far `got` lies from `ref`, in units of the default tolerance.
struct Distance {
  double largest = HUGE_VAL, rms = HUGE_VAL;
};
Distance ErrorOverTolerance(const std::vector<double>& got, const std::vector<double>& ref) {
  Distance d;
  if (got.size() != ref.size() || got.empty()) return d;
  double largest = 0.0, sum = 0.0;
  for (size_t k = 0; k < got.size(); ++k) {
    const double e = std::fabs(got[k] - ref[k]) / (kAbsTol + kRelTol * std::fabs(ref[k]));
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
};

void Put(benchmark::State& state, const Figures& f, const Distance& d) {
  state.counters["steps"] = f.steps;
  state.counters["errfails"] = f.errorTestFailures;
  state.counters["newton"] = f.newtonIterations;
  state.counters["newtonfails"] = f.newtonFailures;
  state.counters["jacs"] = f.jacobians;
  state.counters["errfails/step"] = f.errorTestFailures / f.steps;
  state.counters["jacs/step"] = f.jacobians / f.steps;
  state.counters["error/tol"] = d.largest;
  state.counters["error/tol rms"] = d.rms;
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
  return f;
}

// The host's options at the tolerances divided by `factor`.
zek::IntegrationOptions HostOptions(double factor) {
  zek::IntegrationOptions o;
  o.relTol = kRelTol / factor;
  o.absTol = kAbsTol / factor;
  return o;
}

// One run of the host's integrator on a problem P from its start to
// `span`: P holds the flowsheet (fs, or its failure in error), puts the
// start back (Reset) and reads the final state (Final).
template <class P>
struct HostRun {
  zek::IntegrationReport start, end;
  std::vector<double> final;
  double seconds = 0.0;
  std::string error;
  HostRun(P& problem, double span, const zek::IntegrationOptions& options) {
    problem.Reset();
    zek::Integrator run(problem.fs, options);
    if (!run.Start()) {
      error = run.Report().message;
      return;
    }
    start = run.Report();
    const double t0 = ThreadSeconds();
    const bool ok = run.IntegrateTo(span);
    seconds = ThreadSeconds() - t0;
    end = run.Report();
    if (!ok || !end.ok) {
      error = end.Summary();
      return;
    }
    final = problem.Final();
  }
};

// Runs the host's integrator on `problem` for the benchmark's iterations
// and once more 100 times tighter; the figures of the last run stand for
// all (every run is the same).  The final state of the default run, or
// empty when a run failed (the benchmark then carries the error).
template <class P>
std::vector<double> BenchHost(benchmark::State& state, P& problem, double span) {
  if (!problem.error.empty()) {
    state.SkipWithError(problem.error.c_str());
    return {};
  }
  std::unique_ptr<HostRun<P>> last;
  for (auto _ : state) {
    last = std::make_unique<HostRun<P>>(problem, span, HostOptions(1.0));
    if (!last->error.empty()) {
      state.SkipWithError(last->error.c_str());
      return {};
    }
    state.SetIterationTime(last->seconds);
  }
  const HostRun<P> tight(problem, span, HostOptions(kTighter));
  Put(state, HostFigures(last->start, last->end), ErrorOverTolerance(last->final, tight.final));
  state.counters["states"] = last->end.states;
  return last->final;
}

// The reference run `run(relTol, absTol)` for the benchmark's iterations
// and once more 100 times tighter.
template <class Run>
std::vector<double> BenchReference(benchmark::State& state, Run run) {
  reference::Report last;
  for (auto _ : state) {
    last = run(kRelTol, kAbsTol);
    if (!last.ok) {
      state.SkipWithError(last.message.c_str());
      return {};
    }
    state.SetIterationTime(last.seconds);
  }
  const reference::Report tight = run(kRelTol / kTighter, kAbsTol / kTighter);
  Put(state, ReferenceFigures(last), ErrorOverTolerance(last.final, tight.final));
  return last.final;
}

// The host's steps over CVODE's on the same problem (the host's counters
// already put).
void PutStepRatio(benchmark::State& state, const reference::Report& cvode) {
  if (cvode.ok) state.counters["steps/cvode"] = state.counters["steps"].value / static_cast<double>(cvode.steps);
}

// --- the column --------------------------------------------------------------------

// The column's flowsheet is the published column's (published_column.h).
using published_column::Column;
using published_column::kColumnSpan;
using published_column::kColumnStart;

// The plain column by CVODE.
reference::Report PlainColumnRun(double relTol, double absTol);

void BM_ColumnStagesHost(benchmark::State& state) {
  std::unique_ptr<Column> column = std::make_unique<Column>();
  const std::vector<double> x = BenchHost(state, *column, kColumnSpan);
  if (x.empty()) return;
  PutStepRatio(state, PlainColumnRun(kRelTol, kAbsTol));
  // The stages' profile at 120 min against the plain equations' (far
  // tighter): the flowsheet is the published column.
  const std::vector<double> plain = PlainColumnRun(1e-12, 1e-14).final;
  double largest = 0.0;
  for (size_t i = 0; i < x.size(); ++i) largest = std::max(largest, std::fabs(x[i] - plain[i]));
  state.counters["max|x-xplain|"] = largest;
  state.counters["x top"] = x.front();
  state.counters["x bottom"] = x.back();
}
BENCHMARK(BM_ColumnStagesHost)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

reference::Report PlainColumnRun(double relTol, double absTol) {
  static const PlainColumn c = PlainColumnPublished();
  reference::Band shape{kColumnStages, 1, 1};
  return reference::Cvode(
      shape, [](const double* x, double* dxdt) { PlainColumnRates(&c, x, dxdt); },
      [](const double* x, PlainBandPut put, void* band) { PlainColumnJacobian(&c, x, put, band); },
      std::vector<double>(kColumnStages, kColumnStart), kColumnSpan, relTol, absTol);
}

void BM_ColumnPlainCvode(benchmark::State& state) {
  const std::vector<double> x = BenchReference(state, PlainColumnRun);
  if (x.empty()) return;
  state.counters["x top"] = x.front();
  state.counters["x bottom"] = x.back();
}
BENCHMARK(BM_ColumnPlainCvode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// --- the tank chain ----------------------------------------------------------------

struct Chain {
  zek::Flowsheet fs;
  ZQ_TTANKS* tanks = nullptr;
  std::string error;
  Chain() {
    fs.RegisterFactory("TTANKS", TTANKSFactory);
    tanks = static_cast<ZQ_TTANKS*>(fs.AddModel("TTANKS", "C"));
    if (tanks == nullptr || !fs.SetValue("C.STAGES", ZQ_IntSetValue(1, kTanks))) {
      error = fs.Error();
      return;
    }
    zek::BuildResult b = fs.Build();
    if (!b.ok) error = b.error;
  }
  // A build assigns values only once: a run that follows another puts the
  // levels back itself.
  void Reset() {
    for (int i = 1; i <= kTanks; ++i) {
      tanks->H(i).SetValue(PlainTanksStartLevel(i));
      tanks->H(i).DERIVATIVE().SetValue(0.0);
      tanks->F(i).SetValue(1.0);
    }
  }
  std::vector<double> Final() const {
    std::vector<double> levels;
    for (int i = 1; i <= kTanks; ++i) levels.push_back(tanks->H(i).v());
    return levels;
  }
};

const PlainTanks kPlainTanks{kTanks, 1.0, 2.0};

std::vector<double> PlainTankStart() {
  std::vector<double> h;
  for (int i = 1; i <= kTanks; ++i) h.push_back(PlainTanksStartLevel(i));
  return h;
}

reference::Report PlainTanksCvodeRun(double relTol, double absTol) {
  return reference::Cvode(
      reference::Band{kTanks, 1, 0}, [](const double* h, double* dhdt) { PlainTanksRates(&kPlainTanks, h, dhdt); },
      [](const double* h, PlainBandPut put, void* band) { PlainTanksJacobian(&kPlainTanks, h, put, band); },
      PlainTankStart(), kSpan, relTol, absTol);
}

void BM_TankChainHost(benchmark::State& state) {
  static Chain chain;
  if (!BenchHost(state, chain, kSpan).empty()) PutStepRatio(state, PlainTanksCvodeRun(kRelTol, kAbsTol));
}
BENCHMARK(BM_TankChainHost)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TankChainPlainCvode(benchmark::State& state) { BenchReference(state, PlainTanksCvodeRun); }
BENCHMARK(BM_TankChainPlainCvode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// IDA on the DAE; only the levels enter the distance, as for the others.
void BM_TankChainPlainIda(benchmark::State& state) {
  BenchReference(state, [](double relTol, double absTol) {
    std::vector<double> y, yp;
    double in = kPlainTanks.fin;
    for (double h : PlainTankStart()) {
      const double out = kPlainTanks.k * std::sqrt(h);
      const double rise = in - out;
      y.insert(y.end(), {h, out});
      yp.insert(yp.end(), {rise, 0.5 * kPlainTanks.k / std::sqrt(h) * rise});
      in = out;
    }
    reference::Report r = reference::Ida(
        reference::Band{2 * kTanks, 1, 1},
        [](const double* y, const double* yp, double* res) { PlainTanksResiduals(&kPlainTanks, y, yp, res); },
        [](const double* y, double cj, PlainBandPut put, void* band) {
          PlainTanksDaeJacobian(&kPlainTanks, y, cj, put, band);
        },
        y, yp, kSpan, relTol, absTol);
    std::vector<double> levels;
    for (size_t k = 0; k < r.final.size(); k += 2) levels.push_back(r.final[k]);
    r.final = levels;
    return r;
  });
}
BENCHMARK(BM_TankChainPlainIda)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
