// A tray for the column stages' solved cases: the flooding data the stage
// holds, a tray of two panels (their geometry, and what the solved panels
// must show).
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/flood_test_support.h"
#include "tests/platform/property_test_support.h"

namespace model_sheet {

// The tray's flooding data as the stage `s` holds them, with the members
// of the vapour's molar weight, density and flow and of the liquid's flow
// the flooding sees.
inline flood_test::TrayData HeldTray(property_test::Sheet& s, const std::string& mwv, const std::string& rhov,
                                     const std::string& fv, const std::string& fl) {
  return {.HT = s.Get("HT"),
          .L_WEIR = s.Get("L_WEIR"),
          .SURFL = s.Get("SURFL"),
          .HOLE_DIA = s.Get("HOLE_DIA"),
          .HOLE_AREA = s.Get("HOLE_AREA"),
          .ACTIVE_AREA = s.Get("STAGEAREA"),
          .MWV_IN = s.Get(mwv),
          .FV_IN = s.Get(fv),
          .MWL = s.Get("MWL"),
          .FL = s.Get(fl),
          .RHOV_IN = s.Get(rhov),
          .RHOL = s.Get("RHOL"),
          .SYS_FOAM_FAC = s.Get("SYS_FOAM_FAC")};
}

// Half the active area each, downcomers of 0.1 m2, weirs of 0.7 and 0.5 m
// standing at 0.05 m, the levels at time 0 0.06 and 0.066 m (and, with
// `start`, the levels' starts there).
inline void TwoPanels(property_test::Sheet& s, bool start = true) {
  for (int k : {1, 2}) {
    const std::string i = "(" + std::to_string(k) + ")";
    ASSERT_NO_FATAL_FAILURE(s.Fix("LEVELPM0" + i, k == 1 ? 0.06 : 0.066));
    ASSERT_NO_FATAL_FAILURE(s.Fix("A_ACTFRACM" + i, 0.5));
    ASSERT_NO_FATAL_FAILURE(s.Fix("DCE_AREAM" + i, 0.1));
    ASSERT_NO_FATAL_FAILURE(s.Fix("L_WEIRM" + i, k == 1 ? 0.7 : 0.5));
    ASSERT_NO_FATAL_FAILURE(s.Fix("HT_WEIRM" + i, 0.05));
    if (start) {
      ASSERT_NO_FATAL_FAILURE(s.Set("LEVELPM" + i, KRValue(k == 1 ? 0.06 : 0.066)));
    }
  }
}

// The solved panels: their levels keep the ratio of their levels at time 0
// (LEVELPM0), each panel's crest over its own weir carries its flow, and
// the two flows make the tray's QL_OUT.  Returns that total.
inline double ExpectPanelWeirs(property_test::Sheet& s) {
  EXPECT_NEAR(s.Get("LEVELPM(2)") / s.Get("LEVELPM(1)"), 1.1, 1e-12);
  double total = 0.0;
  for (int k : {1, 2}) {
    const std::string i = "(" + std::to_string(k) + ")";
    const double crest = (s.Get("LEVELPM" + i) - 0.05) * s.Get("UCF2");
    EXPECT_GT(crest, 0.0) << k;
    const double q = s.Get("UEC7") * s.Get("L_WEIRM" + i) * std::pow(crest, 1.5);
    EXPECT_NEAR(s.Get("QL_OUTM" + i), q, 1e-10 * q) << k;
    total += q;
  }
  EXPECT_NEAR(s.Get("QL_OUT"), total, 1e-10 * total);
  return total;
}

}  // namespace model_sheet
