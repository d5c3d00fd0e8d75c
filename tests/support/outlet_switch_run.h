// A run of a closed column stage under reverse flow with a two-phase
// stream from above a1 and the outlet's flow fixed, through the switch of
// the outlet's branches at the vapour from above: what to record and what
// each step must show, for the column stages that write the outlet's
// chains.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/zek/zek_integrator.h"

namespace model_sheet {

// The stream from above (flow, enthalpy, composition), the outlet's flow
// and the duty.
struct OutletSwitchRun {
  double fa, ha, outlet, duty;
  std::vector<double> za;
};

// The members to record, below the stage's prefix, in the order the check
// reads them; `out` is the outlet vapour port.
inline std::vector<std::string> OutletSwitchPaths(const std::string& out, const std::vector<const char*>& names) {
  std::vector<std::string> paths = {"E", "FV_OUT", "FV_AB(\"a1\")", out + ".H", "HV_AB(\"a1\")"};
  for (const char* c : names) paths.push_back(std::string("MC(\"") + c + "\")");
  for (const char* c : names) paths.push_back(out + ".Z(\"" + c + "\")");
  for (const char* c : names) paths.push_back(std::string("Y_AB(\"") + c + "\",\"a1\")");
  return paths;
}

// Over the recorded steps: the outlet flow is the stage's vapour and the
// vapour from above together; within the vapour from above the port
// carries that vapour alone, the stage taking back what the port does not
// pass on; over each backward-Euler step the stage and its port together
// gain what the stream brings less what the port takes (to what the step's
// Newton test leaves, a few times the run's tolerance on the holdup; a
// wrong branch misses by some 1e-3).  Both sides are visited and a step
// ends just past the switch.
inline void ExpectOutletSwitchRun(const zek::Integrator& run, const OutletSwitchRun& c,
                                  const std::vector<const char*>& names, double relTol) {
  const size_t n = names.size();
  const int mc = 5, z = mc + static_cast<int>(n), yab = z + static_cast<int>(n);
  const std::vector<double>& t = run.Times();
  auto at = [&](int k, size_t step) { return run.Series(k)[step]; };
  auto newton = [&](int k, size_t step) { return 10.0 * relTol * std::max(std::abs(at(k, step)), 1.0); };
  int within = 0, beyond = 0;
  double closest = HUGE_VAL;
  for (size_t s = 1; s < t.size(); ++s) {
    SCOPED_TRACE("t " + std::to_string(t[s]));
    const double dt = t[s] - t[s - 1], fv = at(1, s), fvAb = at(2, s);
    closest = std::min(closest, std::abs(fv));
    EXPECT_NEAR(c.outlet, fv + fvAb, 1e-9);
    if (fv < 0) {
      ++within;
      EXPECT_NEAR(at(3, s), at(4, s), 1e-9);
      for (size_t i = 0; i < n; ++i) EXPECT_NEAR(at(z + i, s), at(yab + i, s), 1e-9) << names[i];
    } else {
      ++beyond;
    }
    for (size_t i = 0; i < n; ++i)
      EXPECT_NEAR(at(mc + i, s) - at(mc + i, s - 1), dt * (c.fa * c.za[i] - c.outlet * at(z + i, s)),
                  newton(mc + static_cast<int>(i), s))
          << names[i];
    EXPECT_NEAR(at(0, s) - at(0, s - 1), dt * (c.duty + c.fa * c.ha - c.outlet * at(3, s)), newton(0, s));
  }
  EXPECT_GT(within, 5);
  EXPECT_GT(beyond, 5);
  EXPECT_LT(closest, 1e-5);
}

}  // namespace model_sheet
