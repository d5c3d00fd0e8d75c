// The start of a dynamic run (Integrator::Start: the assembly and the
// initialisation solve from the values the build gave) on the published
// 32-stage column (tests/support/published_column.h) made longer and
// wider: copies of it side by side, and one column of as many stages in
// series, at 32, 64, 128 and 256 stages in all (and 512, 1,024 with
// `--long`; or at the stage counts given on the command line, with
// `--series` or `--copies` for one layout alone).  Each line gives the
// start's time, its Newton iterations and evaluations (a start that
// Newton's method finds from the given values takes a few of each; one
// that solves the start block by block takes hundreds per stage) and,
// from the second size on, the growth over linear of the time per
// doubling: the time over the time at half the size, over 2 (1 for a
// linear growth).  Times are CPU times, the fastest of five repeats (two
// past 256 stages), the least disturbed by the machine's other work.
// The flowsheet's construction and build are left out.  Exit status 1
// where a start fails.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_messages.h"
#include "bench/errors_only.h"
#include "tests/support/published_column.h"

namespace {

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

struct Start {
  bool ok = false;
  std::string message;
  double seconds = 0.0;
  int unknowns = 0, iterations = 0, residuals = 0, jacobians = 0;
};

// The start of a run of `copies` columns of `stages` stages each, the
// fastest of `repeats`, each on a flowsheet built afresh.
Start TimeStart(int stages, int copies, int repeats) {
  Start best;
  for (int r = 0; r < repeats; ++r) {
    published_column::Column column(stages, copies);
    if (!column.error.empty()) {
      best.message = column.error;
      return best;
    }
    zek::Integrator run(column.fs);
    const double t0 = CpuSeconds();
    const bool ok = run.Start();
    const double seconds = CpuSeconds() - t0;
    const zek::IntegrationReport& rep = run.Report();
    if (!ok) {
      best.ok = false;
      best.message = rep.message;
      return best;
    }
    if (r == 0 || seconds < best.seconds) {
      best.ok = true;
      best.seconds = seconds;
      best.unknowns = rep.unknowns;
      best.iterations = rep.newtonIterations;
      best.residuals = rep.residualCalls;
      best.jacobians = rep.jacobianCalls;
    }
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  static ErrorsOnly sink;
  zek::SetMessageSink(&sink);
  bool longer = false, seriesOnly = false, copiesOnly = false;
  std::vector<int> given;
  for (int k = 1; k < argc; ++k) {
    longer = longer || std::strcmp(argv[k], "--long") == 0;
    seriesOnly = seriesOnly || std::strcmp(argv[k], "--series") == 0;
    copiesOnly = copiesOnly || std::strcmp(argv[k], "--copies") == 0;
    if (std::atoi(argv[k]) > 0) given.push_back(std::atoi(argv[k]));
  }
  std::vector<int> sizes = {32, 64, 128, 256};
  if (longer) sizes.insert(sizes.end(), {512, 1024});
  if (!given.empty()) sizes = given;
  bool failed = false;
  std::printf("%-8s %7s %9s %10s %6s %10s %10s %12s\n", "layout", "stages", "unknowns", "start s",
              "iter", "residuals", "jacobians", "growth/lin");
  for (const bool series : {false, true}) {
    if ((series && copiesOnly) || (!series && seriesOnly)) continue;
    double last = 0.0;
    for (const int n : sizes) {
      const int stages = series ? n : kColumnStages, copies = series ? 1 : n / kColumnStages;
      const Start s = TimeStart(stages, copies, n <= 256 ? 5 : 2);
      const char* layout = series ? "series" : "copies";
      if (!s.ok) {
        std::printf("%-8s %7d  start failed: %s\n", layout, n, s.message.c_str());
        failed = true;
        last = 0.0;
        continue;
      }
      std::printf("%-8s %7d %9d %10.3f %6d %10d %10d", layout, n, s.unknowns, s.seconds, s.iterations,
                  s.residuals, s.jacobians);
      if (last > 0.0)
        std::printf(" %12.2f\n", s.seconds / last / 2.0);
      else
        std::printf(" %12s\n", "-");
      std::fflush(stdout);
      last = s.seconds;
    }
  }
  return failed ? 1 : 0;
}
