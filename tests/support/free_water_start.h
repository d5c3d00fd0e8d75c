// A start near the free-water split of water, n-heptane and toluene at
// about 82 C and 1 atm, for the solved cases of holders with the free-water
// flash PFLASH2W(1): liquid 1 with water at its solubility (its activity
// coefficient about 200), liquid 2 pure water, the vapour near the
// three-phase point, the stage's liquid the mix with liquid 1's share
// `beta`.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/property_test_support.h"

namespace model_sheet {

inline void StartFreeWaterSplit(property_test::Sheet& s, double beta) {
  const char* const names[] = {"WATER", "N-HEPTANE", "TOLUENE"};
  const double x1[] = {0.005, 0.46, 0.535}, x2[] = {1.0, 0.0, 0.0}, y[] = {0.55, 0.27, 0.18},
               gamma1[] = {200.0, 1.0, 1.0}, kid[] = {0.55, 0.59, 0.34};
  for (size_t i = 0; i < 3; ++i)
    for (const auto& [member, value] : std::vector<std::pair<const char*, double>>{
             {"X", beta * x1[i] + (1 - beta) * x2[i]}, {"X1", x1[i]}, {"X2", x2[i]}, {"Y", y[i]},
             {"PFLASH2W(1).GAMMA1", gamma1[i]}, {"PFLASH2W(1).KID", kid[i]}, {"PFLASH2W(1).K", kid[i] * gamma1[i]}})
      ASSERT_NO_FATAL_FAILURE(s.Set(property_test::Of(member, names[i]), KRValue(value)));
}

}  // namespace model_sheet
