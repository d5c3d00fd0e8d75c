// Cost of a dynamic run: a chain of 1,000 tanks, each draining into the
// next through an outlet F = K sqrt(H), the first one fed at a fixed rate,
// integrated by the variable-step BDF from given levels.  Each step solves
// 3,000 unknowns (levels, outflows and the levels' derivatives).  The time
// is the CPU time of the stepping alone; the initialisation solve and the
// assembly are left out, and so are their counts in the per-step figures.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/ferrant.h"
#include "platform/zek/zek_integrator.h"

namespace {

constexpr int kTanks = 1000;
constexpr double kSpan = 20.0;

// Levels from 0.5 to 1.5 along the chain, so that every tank moves from
// the start.
double InitialLevel(int i) { return 1.0 + 0.5 * std::sin(0.37 * i); }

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
      a(6, H(i.v()), InitialLevel(i.v()));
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
      tanks->H(i).SetValue(InitialLevel(i));
      tanks->H(i).DERIVATIVE().SetValue(0.0);
      tanks->F(i).SetValue(1.0);
    }
  }
};

// CPU time of this thread: the figures hold on a loaded machine.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The final levels of a run from the start, and the report.
std::vector<double> FinalLevels(Chain& chain, const zek::IntegrationOptions& options,
                                zek::IntegrationReport& report) {
  chain.Reset();
  zek::Integrator run(chain.fs, options);
  std::vector<double> levels;
  if (run.Start() && run.IntegrateTo(kSpan))
    for (int i = 1; i <= kTanks; ++i) levels.push_back(chain.tanks->H(i).v());
  report = run.Report();
  return levels;
}

// How far the final levels at the default tolerances lie from a run at
// 100 times tighter ones, in units of the requested tolerance: the largest
// over the tanks and the root mean square (the error test's norm), both at
// most 1 when the run's accuracy holds.
struct Distance {
  double largest = HUGE_VAL, rms = HUGE_VAL;
};
Distance ErrorOverTolerance(Chain& chain) {
  zek::IntegrationOptions loose, tight;
  tight.relTol = loose.relTol / 100.0;
  tight.absTol = loose.absTol / 100.0;
  zek::IntegrationReport report;
  const std::vector<double> got = FinalLevels(chain, loose, report);
  const std::vector<double> ref = FinalLevels(chain, tight, report);
  Distance d;
  if (got.size() != ref.size() || got.empty()) return d;
  double largest = 0.0, sum = 0.0;
  for (size_t k = 0; k < got.size(); ++k) {
    const double e = std::fabs(got[k] - ref[k]) / (loose.absTol + loose.relTol * std::fabs(ref[k]));
    largest = std::max(largest, e);
    sum += e * e;
  }
  d.largest = largest;
  d.rms = std::sqrt(sum / static_cast<double>(got.size()));
  return d;
}

void BM_TankChainBdf(benchmark::State& state) {
  static Chain chain;
  if (!chain.error.empty()) {
    state.SkipWithError(chain.error.c_str());
    return;
  }
  zek::IntegrationReport start, end;
  for (auto _ : state) {
    chain.Reset();
    zek::Integrator run(chain.fs);
    if (!run.Start()) {
      state.SkipWithError(run.Report().message.c_str());
      return;
    }
    start = run.Report();
    const double t0 = ThreadSeconds();
    const bool ok = run.IntegrateTo(kSpan);
    const double t1 = ThreadSeconds();
    if (!ok || !run.Report().ok) {
      state.SkipWithError(run.Report().Summary().c_str());
      return;
    }
    state.SetIterationTime(t1 - t0);
    end = run.Report();
  }
  // Every run is the same: the figures of the last one stand for all.
  const double steps = end.steps;
  auto perStep = [&](int total, int before) { return (total - before) / steps; };
  state.counters["states"] = end.states;
  state.counters["steps"] = steps;
  state.counters["steps/s"] = benchmark::Counter(steps * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
  state.counters["rejected"] = end.rejected;
  state.counters["newton/step"] = perStep(end.newtonIterations, start.newtonIterations);
  state.counters["jac/step"] = perStep(end.jacobianCalls, start.jacobianCalls);
  state.counters["fact/step"] = perStep(end.factorisations, start.factorisations);
  state.counters["refact/step"] = perStep(end.refactorisations, start.refactorisations);
  const Distance d = ErrorOverTolerance(chain);
  state.counters["error/tol"] = d.largest;
  state.counters["error/tol rms"] = d.rms;
}
BENCHMARK(BM_TankChainBdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
