// What a large flowsheet costs the host beyond the integrator itself, as
// ratios within one run of this program:
//  - the chain of tanks (tests/support/tank_chain.h) at 1,000, 10,000,
//    30,000 and 100,000 tanks: the host's cost per step over plain IDA's
//    on the same DAE in plain C (tests/support/plain_problems.c), the two
//    run in turn, each the fastest of its repeats; and the heap a tank
//    takes, the flowsheet built and its run started (the integrator's
//    own vectors and matrix included), and of it what the build alone
//    takes (the model's objects and its equations' records);
//  - the published column's stages (tests/support/published_column.h)
//    copied side by side, from 3,000 to 24,000 unknowns: the heap per
//    unknown of the started run, and the cost per step per unknown over
//    that of the smallest (1 for a linear growth);
//  - a steady solve's peak against a started run (`--memory` alone): the
//    tank chain of 33,000 tanks and 32 copies of the published column
//    (some 100,000 unknowns each; the column's steady state with each
//    stage's holdup given), the peak resident memory of the
//    process during SolveSteadyState over its resident memory with a
//    dynamic run of the same flowsheet started (Integrator::Start), each
//    measured from a trimmed heap with the peak reset before it
//    (/proc/self/clear_refs), and what the solve adds at its peak per
//    unknown; besides, the column's steady solve as the run gives it,
//    which fails on a singular Jacobian (the path that names one);
//  - how the host's costs grow on four shapes from about 10^4 to 10^6
//    unknowns (`--shapes` alone; bench/README.md): the tank chain, a
//    STAGE column in series, copies of the published column side by
//    side and copies of the reactor loop (tests/support/reactor_loop.h),
//    each size's build and cold start as growth per doubling over
//    linear, and a short run's cost per step per unknown over that of
//    the smallest size, its steps, Newton iterations, Jacobians and
//    failed steps beside.
// Times are this thread's CPU time, so that the ratios hold on a loaded
// machine; the heap is glibc's count of bytes in use, large blocks mapped
// apart included (mallinfo2).  The
// steps and Newton iterations of every run are printed beside them: a
// change of the host must leave them as they are.  Exit status 1 where a
// run fails.
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/chain_sheet.h"
#include "bench/errors_only.h"
#include "bench/reference_runs.h"
#include "platform/base/ferrant.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_messages.h"
#include "tests/support/plain_problems.h"
#include "tests/support/published_column.h"
#include "tests/support/reactor_loop.h"
#include "tests/support/tank_chain.h"

namespace {

constexpr double kSpan = 20.0;  // of the tank chain
constexpr double kRelTol = 1e-6, kAbsTol = 1e-8;
// The column's runs are shorter than its published span: the same steps
// at every width, a few hundred of them.
constexpr double kColumnSpan = 10.0;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The heap's blocks in use, those it maps apart (large ones) included.
double HeapBytes() {
  malloc_trim(0);
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

// The process's resident memory now and at its peak since the last
// ResetPeak, in bytes (/proc/self/status: VmRSS, VmHWM).
struct Resident {
  double now = 0.0, peak = 0.0;
};

Resident ReadResident() {
  Resident r;
  FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return r;
  char line[256];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    double kb = 0.0;
    if (std::sscanf(line, "VmRSS: %lf", &kb) == 1) r.now = 1024.0 * kb;
    if (std::sscanf(line, "VmHWM: %lf", &kb) == 1) r.peak = 1024.0 * kb;
  }
  std::fclose(f);
  return r;
}

// Gives the heap's free pages back and starts the peak afresh from the
// resident memory as it stands.
void ResetPeak() {
  malloc_trim(0);
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

zek::IntegrationOptions Options() {
  zek::IntegrationOptions o;
  o.relTol = kRelTol;
  o.absTol = kAbsTol;
  return o;
}


struct Run {
  bool ok = false;
  std::string message;
  double seconds = 0.0;
  int steps = 0, newton = 0, unknowns = 0;
};

// One host run of `fs` from its start (put back by `reset`) to `span`.
template <class Reset>
Run HostRun(zek::Flowsheet& fs, Reset reset, double span) {
  Run r;
  reset();
  zek::Integrator run(fs, Options());
  if (!run.Start()) {
    r.message = run.Report().message;
    return r;
  }
  const zek::IntegrationReport start = run.Report();
  const double t0 = ThreadSeconds();
  const bool ok = run.IntegrateTo(span);
  r.seconds = ThreadSeconds() - t0;
  const zek::IntegrationReport& end = run.Report();
  if (!ok || !end.ok) {
    r.message = end.Summary();
    return r;
  }
  r.ok = true;
  r.steps = end.steps - start.steps;
  r.newton = end.newtonIterations - start.newtonIterations;
  r.unknowns = end.unknowns;
  return r;
}

Run PlainIdaRun(int tanks) {
  const PlainTanks p{tanks, 1.0, 2.0};
  std::vector<double> y, yp;
  double in = p.fin;
  for (int i = 1; i <= tanks; ++i) {
    const double h = PlainTanksStartLevel(i), out = p.k * std::sqrt(h), rise = in - out;
    y.insert(y.end(), {h, out});
    yp.insert(yp.end(), {rise, 0.5 * p.k / std::sqrt(h) * rise});
    in = out;
  }
  const reference::Report rep = reference::Ida(
      reference::Band{2 * tanks, 1, 1},
      [p](const double* y, const double* yp, double* res) { PlainTanksResiduals(&p, y, yp, res); },
      [p](const double* y, double cj, PlainBandPut put, void* band) { PlainTanksDaeJacobian(&p, y, cj, put, band); },
      y, yp, kSpan, kRelTol, kAbsTol);
  Run r;
  r.ok = rep.ok;
  r.message = rep.message;
  r.seconds = rep.seconds;
  r.steps = static_cast<int>(rep.steps);
  r.newton = static_cast<int>(rep.newtonIterations);
  return r;
}

bool TankChains() {
  std::printf("tank chain (relTol %g): host against plain IDA, runs in turn\n", kRelTol);
  std::printf("%8s %7s %7s %7s %7s %12s %12s %9s %10s %10s\n", "tanks", "steps", "newton", "ida st", "ida nw",
              "host s/step", "ida s/step", "host/ida", "B/tank", "built");
  bool ok = true;
  for (const int n : {1000, 10000, 30000, 100000}) {
    const double before = HeapBytes();
    auto chain = std::make_unique<Chain>(n);
    if (!chain->error.empty()) {
      std::printf("%8d  build failed: %s\n", n, chain->error.c_str());
      ok = false;
      continue;
    }
    const double built = (HeapBytes() - before) / n;
    double perTank = 0.0;
    {
      chain->Reset();
      zek::Integrator started(chain->fs, Options());
      if (started.Start()) perTank = (HeapBytes() - before) / n;
    }
    const int repeats = n >= 100000 ? 2 : n >= 30000 ? 3 : 5;
    Run host, plain;
    double hostBest = HUGE_VAL, plainBest = HUGE_VAL;
    for (int k = 0; k < repeats; ++k) {
      host = HostRun(chain->fs, [&] { chain->Reset(); }, kSpan);
      plain = PlainIdaRun(n);
      if (!host.ok || !plain.ok) break;
      hostBest = std::min(hostBest, host.seconds / host.steps);
      plainBest = std::min(plainBest, plain.seconds / plain.steps);
    }
    if (!host.ok || !plain.ok) {
      std::printf("%8d  run failed: %s\n", n, (!host.ok ? host.message : plain.message).c_str());
      ok = false;
      continue;
    }
    std::printf("%8d %7d %7d %7d %7d %12.3e %12.3e %9.3f %10.0f %10.0f\n", n, host.steps, host.newton, plain.steps,
                plain.newton, hostBest, plainBest, hostBest / plainBest, perTank, built);
    std::fflush(stdout);
  }
  return ok;
}

bool Columns() {
  std::printf("\ncolumn stages side by side (%d a column, relTol %g, %g min)\n", kColumnStages, kRelTol,
              kColumnSpan);
  std::printf("%8s %9s %7s %7s %14s %12s %10s %10s\n", "stages", "unknowns", "steps", "newton", "s/step/unknown",
              "growth/lin", "B/unknown", "built");
  bool ok = true;
  double first = 0.0;
  for (const int copies : {1, 2, 4, 8}) {
    const double before = HeapBytes();
    auto column = std::make_unique<published_column::Column>(kColumnStages, copies);
    if (!column->error.empty()) {
      std::printf("%8d  build failed: %s\n", copies * kColumnStages, column->error.c_str());
      ok = false;
      continue;
    }
    const double builtBytes = HeapBytes() - before;
    double perUnknown = 0.0, built = 0.0;
    {
      column->Reset();
      zek::Integrator started(column->fs, Options());
      if (started.Start()) {
        perUnknown = (HeapBytes() - before) / started.Report().unknowns;
        built = builtBytes / started.Report().unknowns;
      }
    }
    Run best;
    double bestCost = HUGE_VAL;
    for (int k = 0; k < (copies >= 8 ? 2 : 3); ++k) {
      const Run r = HostRun(column->fs, [&] { column->Reset(); }, kColumnSpan);
      if (!r.ok) {
        best = r;
        break;
      }
      const double cost = r.seconds / r.steps / r.unknowns;
      if (cost < bestCost) bestCost = cost, best = r;
    }
    if (!best.ok) {
      std::printf("%8d  run failed: %s\n", copies * kColumnStages, best.message.c_str());
      ok = false;
      continue;
    }
    if (first == 0.0) first = bestCost;
    std::printf("%8d %9d %7d %7d %14.3e %12.3f %10.0f %10.0f\n", copies * kColumnStages, best.unknowns, best.steps,
                best.newton, bestCost, bestCost / first, perUnknown, built);
    std::fflush(stdout);
  }
  return ok;
}

// One flowsheet's steady solve against its started run, both from the
// start `reset` puts back; `steady` gives what the steady state asks for
// beyond the run's given values, after the run.  False where the solve
// does not end as `converges` says it does.
template <class Reset, class Steady>
bool SteadyPeak(const char* name, zek::Flowsheet& fs, Reset reset, Steady steady, bool converges = true) {
  double started = 0.0;
  int unknowns = 0;
  {
    reset();
    ResetPeak();
    zek::Integrator run(fs, Options());
    if (!run.Start()) {
      std::printf("%-8s  start failed: %s\n", name, run.Report().message.c_str());
      return false;
    }
    started = ReadResident().now;
    unknowns = run.Report().unknowns;
  }
  reset();
  if (!steady()) {
    std::printf("%-8s  steady specification refused: %s\n", name, fs.Error().c_str());
    return false;
  }
  ResetPeak();
  const double before = ReadResident().now;
  const zek::SolveResult solved = zek::SolveSteadyState(fs);
  const Resident after = ReadResident();
  if (solved.ok != converges) {
    std::printf("%-8s  steady solve %s: %.300s\n", name, solved.ok ? "converged" : "failed", solved.message.c_str());
    return false;
  }
  std::printf("%-8s %9d %6d %6d %12.1f %12.1f %12.3f %12.0f\n", name, unknowns, solved.newton.iterations,
              solved.newton.factorisations + solved.newton.refactorisations, started / 1048576.0,
              after.peak / 1048576.0, after.peak / started, (after.peak - before) / solved.unknowns);
  std::fflush(stdout);
  return true;
}

constexpr int kSteadyTanks = 33000, kSteadyCopies = 32;

bool SteadyMemory() {
  std::printf("\nsteady solve's peak resident memory against the started run's resident memory\n");
  std::printf("%-8s %9s %6s %6s %12s %12s %12s %12s\n", "plant", "unknowns", "newton", "lu", "started MiB",
              "steady MiB", "steady/start", "B/unknown");
  bool ok = true;
  {
    auto chain = std::make_unique<Chain>(kSteadyTanks);
    if (!chain->error.empty()) {
      std::printf("tanks  build failed: %s\n", chain->error.c_str());
      ok = false;
    } else {
      ok = SteadyPeak("tanks", chain->fs, [&] { chain->Reset(); }, [] { return true; }) && ok;
    }
  }
  {
    auto column = std::make_unique<published_column::Column>(kColumnStages, kSteadyCopies);
    if (!column->error.empty()) {
      std::printf("column  build failed: %s\n", column->error.c_str());
      ok = false;
    } else {
      // The run's stages hold what their balances give them; a steady
      // state leaves the holdups to the user: each stage's given at its
      // start, its liquid outflow then found.
      auto holdups = [&] {
        for (int c = 1; c <= kSteadyCopies; ++c)
          for (int i = 1; i <= kColumnStages; ++i) {
            const std::string stage = published_column::Stage(i, c);
            if (!column->fs.SetSpec(stage + ".M", ZQ_Fixed) || !column->fs.SetSpec(stage + ".LIQOUT.F", ZQ_Free))
              return false;
          }
        return true;
      };
      // As the run gives it, the steady state leaves each stage's holdup
      // undetermined: the solve meets a singular Jacobian, names what
      // takes part and tries regularised steps, and fails.
      ok = SteadyPeak("singular", column->fs, [&] { column->Reset(); }, [] { return true; }, false) && ok;
      ok = SteadyPeak("column", column->fs, [&] { column->Reset(); }, holdups) && ok;
    }
  }
  return ok;
}

// The --shapes table: four shapes of flowsheet grown from about 10^4 to
// 10^6 unknowns.  A shape's sheet gives its flowsheet, the build's
// refusal (or empty), puts the run's start back (Reset) and makes what
// the run changes at its first instant (Stepped).
struct ShapeSheet {
  virtual ~ShapeSheet() = default;
  virtual zek::Flowsheet& Sheet() = 0;
  virtual void Reset() {}
  virtual bool Stepped() { return true; }
  std::string error;
};

struct ChainSheet : ShapeSheet {
  Chain chain;
  explicit ChainSheet(int tanks) : chain(tanks) { error = chain.error; }
  zek::Flowsheet& Sheet() override { return chain.fs; }
  void Reset() override { chain.Reset(); }
};

struct ColumnSheet : ShapeSheet {
  published_column::Column column;
  ColumnSheet(int stages, int copies) : column(stages, copies) { error = column.error; }
  zek::Flowsheet& Sheet() override { return column.fs; }
  void Reset() override { column.Reset(); }
};

// Copies of the reactor loop (tests/support/reactor_loop.h) started at
// their steady state, each fresh feed stepped up by a tenth.
struct LoopSheet : ShapeSheet {
  zek::Flowsheet fs;
  int copies = 1;
  explicit LoopSheet(int n) : copies(n) {
    error = fs.SetComponents("L", reactor_loop::List()) ? reactor_loop::Make(fs, copies) : fs.Error();
  }
  zek::Flowsheet& Sheet() override { return fs; }
  void Reset() override { feed(reactor_loop::kFreshFlow); }
  bool Stepped() override { return feed(1.1 * reactor_loop::kFreshFlow); }
  bool feed(double flow) {
    bool ok = true;
    for (int c = copies > 1 ? 1 : 0; c <= (copies > 1 ? copies : 0); ++c)
      ok = fs.SetValue(reactor_loop::Name("X1", c) + ".IN_F.F", KRValue(flow)) && ok;
    return ok;
  }
};

struct Shape {
  const char* name;
  int probe;  // units of a sheet made and run first, whose unknowns per unit give the sizes
  zek::IntegrationOptions options;
  double span;  // of the short run
  std::function<std::unique_ptr<ShapeSheet>(int units)> make;
};

std::vector<Shape> Shapes() {
  zek::IntegrationOptions steady = Options();
  steady.start = zek::IntegrationOptions::Start::Steady;
  return {
      {"tanks", 1000, Options(), 0.5, [](int n) { return std::make_unique<ChainSheet>(n); }},
      {"series", kColumnStages, Options(), 0.2,
       [](int n) { return std::make_unique<ColumnSheet>(n, 1); }},
      {"copies", 1, Options(), 0.2,
       [](int n) { return std::make_unique<ColumnSheet>(kColumnStages, n); }},
      {"recycle", 1, steady, 0.02, [](int n) { return std::make_unique<LoopSheet>(n); }},
  };
}

// One size of a shape: the fastest build, cold start and cost per step
// per unknown of its repeats, the counts of the last.
struct ShapeRun {
  bool ok = false;
  std::string message;
  int units = 0, unknowns = 0, startIterations = 0;
  double build = HUGE_VAL, start = HUGE_VAL, perStep = HUGE_VAL, peak = 0.0;
  zek::IntegrationReport counts;  // of the short run, after its start
};

ShapeRun RunShape(const Shape& shape, int units, int repeats) {
  ShapeRun out;
  out.units = units;
  ResetPeak();
  for (int k = 0; k < repeats; ++k) {
    double t0 = ThreadSeconds();
    std::unique_ptr<ShapeSheet> sheet = shape.make(units);
    const double build = ThreadSeconds() - t0;
    if (!sheet->error.empty()) {
      out.message = "build failed: " + sheet->error;
      return out;
    }
    sheet->Reset();
    zek::Integrator run(sheet->Sheet(), shape.options);
    t0 = ThreadSeconds();
    const bool started = run.Start();
    const double start = ThreadSeconds() - t0;
    if (!started) {
      out.message = "start failed: " + run.Report().message;
      return out;
    }
    const zek::IntegrationReport first = run.Report();
    if (!sheet->Stepped()) {
      out.message = "step refused: " + sheet->Sheet().Error();
      return out;
    }
    t0 = ThreadSeconds();
    const bool ran = run.IntegrateTo(shape.span);
    const double seconds = ThreadSeconds() - t0;
    const zek::IntegrationReport& end = run.Report();
    if (!ran || !end.ok) {
      out.message = "run failed: " + end.Summary();
      return out;
    }
    out.ok = true;
    out.unknowns = end.unknowns;
    out.startIterations = first.newtonIterations;
    out.counts = end;
    out.counts.steps -= first.steps;
    out.counts.newtonIterations -= first.newtonIterations;
    out.counts.jacobianCalls -= first.jacobianCalls;
    out.counts.rejected -= first.rejected;
    out.build = std::min(out.build, build);
    out.start = std::min(out.start, start);
    out.perStep = std::min(out.perStep, seconds / out.counts.steps / out.unknowns);
  }
  out.peak = ReadResident().peak;
  return out;
}

// The time's growth per doubling of the size over linear, from size n0
// (time t0) to n1 (t1): 1 for a linear growth.
double PerDoubling(double t0, double n0, double t1, double n1) {
  return std::pow(t1 / t0 / (n1 / n0), 1.0 / std::log2(n1 / n0));
}

bool ShapesTable(const std::vector<std::string>& only, double smallest, double largest) {
  std::printf("four shapes from 10^4 to %.0e unknowns (relTol %g): build and cold start, growth per doubling "
              "over linear; a short run's cost per step per unknown over the smallest's\n",
              largest, kRelTol);
  std::printf("%-8s %8s %9s %9s %7s %9s %7s %5s %6s %7s %6s %6s %13s %7s %8s\n", "shape", "units", "unknowns",
              "build s", "growth", "start s", "growth", "iter", "steps", "newton", "jac", "failed",
              "s/step/unknown", "/first", "peak MiB");
  bool ok = true;
  for (const Shape& shape : Shapes()) {
    if (!only.empty() && std::find(only.begin(), only.end(), shape.name) == only.end()) continue;
    // The unknowns per unit, at the probe's size.
    const ShapeRun probe = RunShape(shape, shape.probe, 1);
    if (!probe.ok) {
      std::printf("%-8s %8d  %s\n", shape.name, shape.probe, probe.message.c_str());
      ok = false;
      continue;
    }
    const double perUnit = static_cast<double>(probe.unknowns) / shape.probe;
    std::vector<ShapeRun> rows;
    for (const double target : {1e4, 3e4, 1e5, 3e5, 1e6}) {
      if (target > largest * 1.01) break;
      if (target < smallest * 0.99) continue;
      const int units = std::max(1, static_cast<int>(std::lround(target / perUnit)));
      const int repeats = target <= 3e4 ? 5 : target <= 1e5 ? 3 : 2;
      const ShapeRun r = RunShape(shape, units, repeats);
      if (!r.ok) {
        std::printf("%-8s %8d  %s\n", shape.name, units, r.message.c_str());
        ok = false;
        break;
      }
      std::printf("%-8s %8d %9d %9.3f", shape.name, r.units, r.unknowns, r.build);
      if (rows.empty())
        std::printf(" %7s %9.3f %7s", "-", r.start, "-");
      else
        std::printf(" %7.3f %9.3f %7.3f", PerDoubling(rows.back().build, rows.back().unknowns, r.build, r.unknowns),
                    r.start, PerDoubling(rows.back().start, rows.back().unknowns, r.start, r.unknowns));
      const double first = rows.empty() ? r.perStep : rows.front().perStep;
      std::printf(" %5d %6d %7d %6d %6d %13.3e %7.3f %8.0f\n", r.startIterations, r.counts.steps,
                  r.counts.newtonIterations, r.counts.jacobianCalls, r.counts.rejected, r.perStep, r.perStep / first,
                  r.peak / 1048576.0);
      std::fflush(stdout);
      rows.push_back(r);
    }
    if (rows.size() >= 2) {
      const ShapeRun &a = rows.front(), &b = rows.back();
      std::printf("%-8s %8s %9s %9s %7.3f %9s %7.3f %5s %6s %7s %6s %6s %13s %7.3f   (%d to %d unknowns)\n",
                  shape.name, "range", "", "", PerDoubling(a.build, a.unknowns, b.build, b.unknowns), "",
                  PerDoubling(a.start, a.unknowns, b.start, b.unknowns), "", "", "", "", "", "",
                  b.perStep / a.perStep, a.unknowns, b.unknowns);
      std::fflush(stdout);
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  static ErrorsOnly sink;
  zek::SetMessageSink(&sink);
  bool tanks = true, columns = true, memory = true, shapes = false;
  std::vector<std::string> only;
  double smallest = 1e4, largest = 1e6;
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--tanks") == 0) columns = memory = false;
    if (std::strcmp(argv[k], "--columns") == 0) tanks = memory = false;
    if (std::strcmp(argv[k], "--memory") == 0) tanks = columns = false;
    if (std::strcmp(argv[k], "--shapes") == 0) shapes = true;
    if (std::strncmp(argv[k], "--from=", 7) == 0) smallest = std::atof(argv[k] + 7);
    if (std::strncmp(argv[k], "--upto=", 7) == 0) largest = std::atof(argv[k] + 7);
    if (argv[k][0] != '-') only.push_back(argv[k]);
  }
  if (shapes) return ShapesTable(only, smallest, largest) ? 0 : 1;
  bool ok = true;
  if (tanks) ok = TankChains() && ok;
  if (columns) ok = Columns() && ok;
  if (memory) ok = SteadyMemory() && ok;
  return ok ? 0 : 1;
}
