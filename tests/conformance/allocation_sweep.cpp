// The failed-allocation sweep, run for every model type in the registry
// (on its richest configuration: the one that allocates most): the k-th
// allocation of the host allocator fails, for k = 1, 2, ..., through
// create, build, SetUpEquations, JacPattern, Residuals, Jacobian and
// release, until a run meets no failure.  Each run must end with a null
// object or a negative status and a message (or, where the failure was
// absorbed, with the results of a clean run), never a crash, and leave
// the allocator's accounting where it was.
//
// Model types that meet a fault not yet mended are left out by name, with
// the fault (NotYetSwept below); every other type is swept.
#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "boundary/krprint.h"
#include "boundary/lookup.h"
#include "platform/zek/zek_alloc.h"
#include "platform/zek/zek_equations.h"
#include "tests/conformance/conformance.h"
#include "tests/support/message_log.h"

namespace conformance {

namespace {

struct Outcome {
  std::string failure;  // why the run stopped early; empty when it completed
  std::vector<double> residuals, jacobian;
};

// One run through every stage, stopping at the first that fails.
Outcome Exercise(const Config& config, long long failAfter, vandor_test::MessageLog& log) {
  Outcome out;
  zek::Flowsheet fs;
  SetUpFlowsheet(fs, config);
  zek::failAllocationAfter(failAfter);
  std::vector<std::string> problems;
  if (CreateAndBuild(fs, config, problems) == nullptr || !problems.empty()) {
    out.failure = problems.front();
    return out;
  }
  for (ZQ_Container* c : fs.Containers()) {
    auto* m = dynamic_cast<ZQ_ModelType*>(c);
    if (m == nullptr) continue;
    zek::PreparedObject prep;
    std::string error;
    if (!zek::PrepareObject(*m, prep, error)) {
      out.failure = "equations of " + m->PathName() + ": " + error;
      return out;
    }
    std::vector<double> res(static_cast<size_t>(prep.equations)), jac(static_cast<size_t>(prep.nonZeros));
    const int r = m->Residuals(res.data(), 0, 0);
    const int j = r < 0 ? r : m->Jacobian(jac.data(), 0, 0);
    if (r < 0 || j < 0) {
      out.failure = (r < 0 ? "Residuals of " : "Jacobian of ") + m->PathName() + " returned " +
                    std::to_string(r < 0 ? r : j) + ": " + (log.texts.empty() ? "" : log.texts.back());
      return out;
    }
    out.residuals.insert(out.residuals.end(), res.begin(), res.end());
    out.jacobian.insert(out.jacobian.end(), jac.begin(), jac.end());
  }
  return out;
}

bool SameResults(const Outcome& a, const Outcome& b) {
  auto same = [](const std::vector<double>& x, const std::vector<double>& y) {
    if (x.size() != y.size()) return false;
    for (size_t k = 0; k < x.size(); ++k)
      if (!(x[k] == y[k] || (x[k] != x[k] && y[k] != y[k]))) return false;
    return true;
  };
  return same(a.residuals, b.residuals) && same(a.jacobian, b.jacobian);
}

// A run (with the allocation after `failAfter` successes failing, or none
// for -1) and what it did to the allocator.
struct SweepRun {
  Outcome outcome;
  long long allocations = 0;
  long long leaked = 0;   // blocks made and not given back
  long long foreign = 0;  // blocks of another allocator given to MyFree
  bool injected = false;
};

SweepRun RunOnce(const Config& config, long long failAfter) {
  vandor_test::InstalledMessageLog log;
  zek::SetTime(config.time);
  zek::SetSolutionMode(config.solutionMode);
  const zek::AllocStats before = zek::allocStats();
  SweepRun run;
  run.outcome = Exercise(config, failAfter, log);  // the flowsheet is released inside
  // A miss left by a build that failed is not the next run's to report.
  vandor::TakeLookupError();
  zek::failAllocationAfter(-1);
  const zek::AllocStats after = zek::allocStats();
  zek::SetTime(0.0);
  zek::SetSolutionMode(1);
  run.allocations = after.allocations - before.allocations;
  run.leaked = zek::liveMadeSince(before);
  run.foreign = after.foreign - before.foreign;
  run.injected = after.failures > before.failures;
  return run;
}

// The types the sweep leaves out for now, each with the fault it meets
// (none at present).
const std::map<std::string, std::string>& NotYetSwept() {
  static const std::map<std::string, std::string> types = {};
  return types;
}

class AllocationSweep : public ::testing::TestWithParam<Config> {};

TEST_P(AllocationSweep, EveryFailedAllocationIsReportedAndReleased) {
  if (auto it = NotYetSwept().find(GetParam().type); it != NotYetSwept().end())
    GTEST_SKIP() << GetParam().type << " not swept yet: " << it->second;
  const auto started = std::chrono::steady_clock::now();
  const Config* richest = nullptr;
  long long most = -1;
  for (const Config& c : Registry()) {
    if (c.type != GetParam().type) continue;
    RunOnce(c, -1);  // first use makes the statics every later run finds
    const SweepRun clean = RunOnce(c, -1);
    if (clean.allocations > most) most = clean.allocations, richest = &c;
  }
  const Config& config = *richest;
  {
    // The message formatter keeps its buffer from one message to the next;
    // grown once here, a failure's message does not look like a lost block.
    vandor_test::InstalledMessageLog quiet;
    KrPrint(0, "%s", std::string(1 << 14, 'x').c_str());
  }
  RunOnce(config, -1);  // caches another configuration left behind are replaced
  const SweepRun reference = RunOnce(config, -1);
  ASSERT_TRUE(reference.outcome.failure.empty()) << reference.outcome.failure;
  ASSERT_EQ(reference.leaked, 0) << config.name << " leaks without any failure";
  // Texts and lists the host returns end their life in the library's code
  // and go to MyFree, which hands them back to the host's heap: counted,
  // not a fault.  Blocks freed twice are the sanitizer run's to find.
  RecordProperty("host blocks let go", static_cast<int>(reference.foreign));
  long long k = 0;
  for (;; ++k) {
    const SweepRun run = RunOnce(config, k);
    const std::string where = config.name + ", allocation " + std::to_string(k + 1) + " failing";
    EXPECT_EQ(run.leaked, 0) << where << ": blocks not given back";
    if (!run.injected) {
      EXPECT_TRUE(run.outcome.failure.empty()) << where << ": " << run.outcome.failure;
      break;
    }
    if (run.outcome.failure.empty())
      EXPECT_TRUE(SameResults(run.outcome, reference.outcome))
          << where << ": the run went on as if nothing failed, with other results";
    else
      EXPECT_FALSE(run.outcome.failure.ends_with(": ")) << where << ": stopped without a message: " << run.outcome.failure;
    if (::testing::Test::HasFailure()) break;  // one fault at a time
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  RecordProperty("runs", static_cast<int>(k + 1));
  std::printf("allocation sweep %s: %lld runs, %.2f s\n", config.name.c_str(), k + 1, seconds);
}

// Programs that register no case have no type to sweep.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(AllocationSweep);
INSTANTIATE_TEST_SUITE_P(conformance, AllocationSweep, ::testing::ValuesIn(FirstOfEachType()),
                         [](const ::testing::TestParamInfo<Config>& info) { return info.param.type; });

}  // namespace

}  // namespace conformance
