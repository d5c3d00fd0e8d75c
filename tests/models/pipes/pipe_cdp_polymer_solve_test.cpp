// The polymer attributes through PIPE_CDP2 solved at top level: water
// carrying a trace of polyethylene of two segment types.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/models/pipes/pipe_cdp2_top.h"

namespace {

struct PolymerPipe : pipe_test::TopPipeCdp2 {
  PolymerPipe() : TopPipeCdp2("WATER", false, {{"POLYMERPROP", KRValue("Yes")}}, "PE") {}
};

}  // namespace

TEST(PipeCdpPolymerSolve, AttributesPassThroughAndReachTheElements) {
  PolymerPipe p;
  p.Geometry(0.1, 100.0);
  p.Fix({{"IN_F_ZMOMC", 0.03}, {"IN_F_SMOMC", 0.8}, {"IN_F_SFLOWC(ETH-SEG)", 0.3},
         {"IN_F_SFLOWC(BUT-SEG)", 0.2}, {"IN_F_Z(\"PE\")", 0.0}});
  p.Feed(2000.0, 25.0, 5.0);
  ASSERT_TRUE(p.Solve());
  EXPECT_NEAR(p.Get("ZMOMC_OUT"), 0.03, 1e-12);
  EXPECT_NEAR(p.Get("ZMOMC_IN"), 0.03, 1e-12);
  EXPECT_NEAR(p.Get("SMOMC_OUT"), 0.8, 1e-12);
  EXPECT_NEAR(p.Get("SFLOWC_OUT(ETH-SEG)"), 0.3, 1e-12);
  EXPECT_NEAR(p.Get("OUT_P_SFLOWC(BUT-SEG)"), 0.2, 1e-12);
  EXPECT_NEAR(p.Get("X_P_(PE)"), 1.0, 1e-12);
  EXPECT_NEAR(p.Get("X_P_(WATER)"), 0.0, 1e-12);
  EXPECT_NEAR(p.Get("X_NP_IN(PE)"), 0.0, 1e-12);
  EXPECT_NEAR(p.Get("X_NP_IN(WATER)"), p.Get("Z_IN(WATER)"), 1e-12);
  EXPECT_NEAR(p.Get("PLIQI(1).ZMOM"), 0.03, 1e-12);
  EXPECT_NEAR(p.Get("PLIQO(1).SMOM"), 0.8, 1e-12);
  EXPECT_NEAR(p.Get("PLIQO(1).SFLOW(BUT-SEG)"), 0.2, 1e-12);
  EXPECT_NEAR(p.Get("WPIN"), 0.0, 1e-12);
  EXPECT_NEAR(p.Get("SIGMA1_IN"), p.Get("SIGMA_NP_IN"), 1e-12);
  // No polymer in the feed: the liquid viscosity is water's (0.890 cP at
  // 25 C); the polymer's surface tension follows the parachor rule from the
  // solved polymer density, mean parachor 181.8.
  EXPECT_NEAR(p.Get("VISL_IN"), 0.890, 1e-3);
  EXPECT_NEAR(p.Get("VISL"), p.Get("VISL_IN"), 1e-9);
  EXPECT_GT(p.Get("RHOPOL_IN"), 0.0);
  const double x = 0.001 * 181.8 * p.Get("RHOPOL_IN") * p.Get("MWC(PE)") * 0.03;
  EXPECT_NEAR(p.Get("SIGMA_P_IN"), 0.001 * std::pow(x, 4), 1e-12);
}
