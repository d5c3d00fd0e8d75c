// A feed cut and restored during a run: to 0 or to a trickle of 1e-9
// kmol/h, at once or by ramps, at relTol 1e-4, 1e-6 and 1e-8, as the
// rows of a parameterised test and their names.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace feed_cuts {

struct FeedCut {
  double cut;  // kmol/h
  bool ramp;   // cut and restored by ramps, else at once
  double relTol;
};

inline void PrintTo(const FeedCut& c, std::ostream* os) {
  *os << "feed cut to " << c.cut << (c.ramp ? " by ramps" : " at once") << ", relTol " << c.relTol;
}

inline std::vector<FeedCut> FeedCuts() {
  std::vector<FeedCut> v;
  for (double relTol : {1e-4, 1e-6, 1e-8})
    for (double cut : {0.0, 1e-9})
      for (bool ramp : {false, true}) v.push_back({cut, ramp, relTol});
  return v;
}

inline std::string Name(const ::testing::TestParamInfo<FeedCut>& i) {
  return std::string(i.param.cut == 0.0 ? "to_0" : "to_1em9") + (i.param.ramp ? "_ramped" : "_stepped") +
         "_relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(i.param.relTol))));
}

}  // namespace feed_cuts
