// The multistage compressor cooler under every configuration that changes
// its equations.
#include <gtest/gtest.h>

#include "tests/models/machines/mcompr_cooler/cooler_cases.h"

namespace {

using namespace cooler_test;

KRValue T(const char* s) { return KRValue(s); }

const Options kVapour = {{"VALIDPHASES", T("Vapor-Only")}};
const Options kThree = {{"VALIDPHASES", T("Vapor-Liquid-Liquid")}};
const Stubs kTwoFeeds = {{"IN_F", "f1"}, {"IN_F", "f2"}};

// Two feeds of distinct FRAC, flowing; or both below EPS, raised to 1 for
// the case so that no difference step on FIN crosses the mixer's switch.
const Values kTwoFeedsFlowing = Join({BT(Flash2("PFLASH2")),
                                      FeedState("f2", "BENZENE", "TOLUENE", 40.0, 0.7, 0.6),
                                      {{Feed("f2", "P"), 5.4}}});
const Values kTwoFeedsIdle =
    Join({BT(Flash2("PFLASH2")), FeedState("f1", "BENZENE", "TOLUENE", 0.2, 0.3, 0.85),
          FeedState("f2", "BENZENE", "TOLUENE", 0.1, 0.8, 0.6),
          {{"FIN", 0.3}, {Feed("f2", "P"), 5.4}}});
void RaisedEps(zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
  if (!built) return;
  EXPECT_TRUE(fs.SetValue("EPS", KRValue(1.0))) << fs.Error();
  const zek::BuildResult r = fs.Build();
  EXPECT_TRUE(r.ok) << r.error;
}

// Heat streams on IN_HS, and OUT_HS connected or not.
Values HeatIn(int n) {
  Values v;
  for (int k = 1; k <= n; ++k) v.push_back({"IN_HS.CONNECTION(\"h" + std::to_string(k) + "\").Q", -0.3 * k});
  return v;
}

}  // namespace

// K-1: the defaults.
VR_CONFORMANCE(MCOMPRCOOLER_K1_defaults, {Cooler(kBT, {}, kFeed, BT(Flash2("PFLASH2")))});
// K-2: two feeds, both sides of the mixer's conditions.
VR_CONFORMANCE(MCOMPRCOOLER_K2_two_feeds_flowing, {Cooler(kBT, {}, kTwoFeeds, kTwoFeedsFlowing)});
VR_CONFORMANCE(MCOMPRCOOLER_K2_two_feeds_idle, {Cooler(kBT, {}, kTwoFeeds, kTwoFeedsIdle, RaisedEps)});
// K-3: the knock-out, flow- and pressure-driven.
VR_CONFORMANCE(MCOMPRCOOLER_K3_knock_out, {Cooler(kBT, {}, kKnockOut, BT(Flash2("PFLASH2")))});
VR_CONFORMANCE(MCOMPRCOOLER_K3_knock_out_pressure_driven, {Cooler(kBT, {}, kKnockOut, BT(Flash2("PFLASH2")), PressureDriven())});
// K-4: vapour only.
VR_CONFORMANCE(MCOMPRCOOLER_K4_vapour, {Cooler(kBT, kVapour, kFeed, BT(Vapour()))});
// K-5: three phases, with and without the knock-out.
VR_CONFORMANCE(MCOMPRCOOLER_K5_three_phase, {Cooler(kWB, kThree, kFeed, WB(Flash3()))});
VR_CONFORMANCE(MCOMPRCOOLER_K5_three_phase_knock_out, {Cooler(kWB, kThree, kKnockOut, WB(Flash3()))});
// K-6: the calculated pressure drop, pressure-driven.
VR_CONFORMANCE(MCOMPRCOOLER_K6_calculated_vapour, {Cooler(kBT, {{"VALIDPHASES", T("Vapor-Only")}, {"PRESOPT", T("Calculated")}}, kFeed,
                      BT(Vapour()), PressureDriven())});
VR_CONFORMANCE(MCOMPRCOOLER_K6_calculated_two_phase, {Cooler(kBT, {{"PRESOPT", T("Calculated")}}, kFeed, BT(Flash2("PFLASH2")), PressureDriven())});
VR_CONFORMANCE(MCOMPRCOOLER_K6_calculated_knock_out, {Cooler(kBT, {{"PRESOPT", T("Calculated")}}, kKnockOut, BT(Flash2("PFLASH2")), PressureDriven())});
// K-7: true components.
VR_CONFORMANCE(MCOMPRCOOLER_K7_true_two_phase, {WithTrueComponents(Cooler(kBT, {}, kFeed, BT(Flash2("PEFLASH2"))))});
VR_CONFORMANCE(MCOMPRCOOLER_K7_true_vapour, {WithTrueComponents(Cooler(kBT, kVapour, kFeed, BT(Flash2("PEVAP"))))});
VR_CONFORMANCE(MCOMPRCOOLER_K7_true_three_phase, {WithTrueComponents(Cooler(kWB, kThree, kFeed, WB(Flash3())))});
VR_CONFORMANCE(MCOMPRCOOLER_K7_true_knock_out, {WithTrueComponents(Cooler(kBT, {}, kKnockOut, BT(Flash2("PEFLASH2"))))});
// K-8: heat streams.
VR_CONFORMANCE(MCOMPRCOOLER_K8_heat_in, {Cooler(kBT, {}, {{"IN_F", "f1"}, {"IN_HS", "h1"}}, Join({BT(Flash2("PFLASH2")), HeatIn(1)}))});
VR_CONFORMANCE(MCOMPRCOOLER_K8_heat_through, {Cooler(kBT, {}, {{"IN_F", "f1"}, {"IN_HS", "h1"}, {"IN_HS", "h2"}, {"OUT_HS", ""}},
                      Join({BT(Flash2("PFLASH2")), HeatIn(2)}))});
// K-9: the product on a shorter list, named by path, with and without the
// knock-out.
VR_CONFORMANCE(MCOMPRCOOLER_K9_short_product_list, {ShortProductList(kFeed)});
VR_CONFORMANCE(MCOMPRCOOLER_K9_short_product_list_knock_out, {ShortProductList(kKnockOut)});
// K-10: liquid only (calculated drop), and a knock-out under vapour only.
VR_CONFORMANCE(MCOMPRCOOLER_K10_liquid_calculated, {Cooler(kBT, {{"VALIDPHASES", T("Liquid-Only")}, {"PRESOPT", T("Calculated")}}, kFeed,
                      BT({}), PressureDriven())});
VR_CONFORMANCE(MCOMPRCOOLER_K10_vapour_knock_out, {Cooler(kBT, kVapour, kKnockOut, BT(Vapour()))});
