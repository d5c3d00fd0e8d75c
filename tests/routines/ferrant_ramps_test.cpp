// The ramp routines of the Ferrant stand-in: PMINRAMP, PQSPEC, PMINRAMPA,
// PCHAIRX and PL12CHAIRX.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/routines/routine_call.h"

DECLARE_ROUTINE(KR55IF_spminrmp)
DECLARE_ROUTINE(KR55IF_spqspc)
DECLARE_ROUTINE(KR55IF_spminarm)
DECLARE_ROUTINE(KR55IF_spchrx)
DECLARE_ROUTINE(KR55IF_spl12x)

namespace {

// The models' defaults of the limits these routines receive.
constexpr double kFMax = 1e6, kVHeel = -0.001, kDelV = -0.005;
constexpr double kPMin = 1e-5, kPMax = 500.0, kDelPL = 1e-4, kDelPU = 5.0;
constexpr double kTMin = -214.0, kTMax = 1995.0, kDeltaT = 5.0, kFracMin = 1e-4;

// Smooth step 3t^2 - 2t^3, for expected values.
double S(double t) { return t * t * (3.0 - 2.0 * t); }

RoutineCall MinRamp(double x, double y, double ymin) {
  RoutineCall c;
  c.Real(x).Real(y).Real(ymin).Outputs({0});
  return c;
}
RoutineCall DutyLimit(double qr, double t, double tmin, double tmax, double band) {
  RoutineCall c;
  c.Real(qr).Real(t).Real(tmin).Real(tmax).Real(band).Outputs({0});
  return c;
}
RoutineCall MinRampA(double q, double vl, double delta, double v) {
  RoutineCall c;
  c.Real(q).Real(vl).Real(delta).Real(v).Outputs({0});
  return c;
}
RoutineCall Chair(double draw, double x, double fmax, double lo, double hi, double dl, double du,
                  int kind) {
  RoutineCall c;
  c.Real(draw).Real(x).Real(fmax).Real(lo).Real(hi).Real(dl).Real(du).Integer(kind).Outputs({0, 0});
  return c;
}
RoutineCall Chair12(double draw, double own, double other, double fmax, double v, double dl,
                    double du) {
  RoutineCall c;
  c.Real(draw).Real(own).Real(other).Real(fmax).Real(v).Real(dl).Real(du).Outputs({0, 0});
  return c;
}

std::vector<double> Values(RoutineCall c, RoutineFn fn, int outputs) {
  c.Run(fn, 0);
  EXPECT_FALSE(c.Failed());
  std::vector<double> out;
  for (int k = 0; k < outputs; ++k) out.push_back(c.Out(k));
  return out;
}

TEST(FerrantRamps, MinRampValues) {
  const double floor = 1e-3;
  struct Case {
    double x, y, ymin, out;
  } cases[] = {
      {2.0, 5.0, 1.0, 2.0},                                       // above the limit
      {2.0, 1.0, 1.0, 2.0},                                       // at the limit
      {2.0, 0.5, 1.0, 2.0 * (floor + (1.0 - floor) * 0.5)},       // mid ramp
      {-3.0, 0.25, 1.0, -3.0 * (floor + (1.0 - floor) * S(0.25))},
      {2.0, -1.0, 1.0, 2.0 * floor},                              // below zero: the floor
      {2.0, 0.5, 0.0, 2.0},                                       // no limit
      {4.0, 1.0, kPMin, 4.0},                                     // a drop at 1 bar
      {0.7, 0.3, kFracMin, 0.7},                                  // an availability
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Values(MinRamp(c.x, c.y, c.ymin), KR55IF_spminrmp, 1)[0], c.out, 1e-14)
        << c.x << " " << c.y << " " << c.ymin;
}

TEST(FerrantRamps, MinRampStaysInvertibleInItsFirstInput) {
  // A specified drop is solved for the requested one: the output must keep a
  // positive slope in input 1 for every pressure, zero and negative included.
  for (double y = -2.0; y <= 3.0; y += 0.125) {
    RoutineCall c = MinRamp(1.5, y, 1.0);
    c.Run(KR55IF_spminrmp, 4);
    EXPECT_GE(c.D(0, 0), 1e-3) << y;
    const double lower = Values(MinRamp(1.0, y, 1.0), KR55IF_spminrmp, 1)[0];
    const double higher = Values(MinRamp(2.0, y, 1.0), KR55IF_spminrmp, 1)[0];
    EXPECT_GT(higher, lower) << y;
  }
}

TEST(FerrantRamps, MinRampSlopes) {
  const RoutineCall calls[] = {MinRamp(2.0, 0.3, 1.0), MinRamp(-2.0, 0.8, 0.5),
                               MinRamp(2.0, 3.0, 1.0), MinRamp(2.0, -1.0, 1.0),
                               MinRamp(2.0, 0.3, -1.0)};
  for (const auto& c : calls) ExpectSlopesMatch(c, KR55IF_spminrmp, {0, 1, 2}, 1, "PMINRAMP");
}

TEST(FerrantRamps, DutyLimitValues) {
  struct Case {
    double qr, t, band, out;
  } cases[] = {
      {100.0, 50.0, kDeltaT, 100.0},             // normal temperature, defaults
      {-100.0, 50.0, kDeltaT, -100.0},
      {100.0, kTMax - 2.5, kDeltaT, 50.0},       // heating near T_MAX
      {100.0, kTMax - 3.75, kDeltaT, 100.0 * S(0.75)},
      {100.0, kTMax + 1.0, kDeltaT, 0.0},
      {-100.0, kTMin + 2.5, kDeltaT, -50.0},     // cooling near T_MIN
      {-100.0, kTMin - 1.0, kDeltaT, 0.0},
      {-100.0, kTMax - 2.5, kDeltaT, -100.0},    // each direction meets only its own limit
      {100.0, kTMin - 1.0, kDeltaT, 100.0},
      {100.0, kTMax, 0.0, 100.0},                // no band: a step
      {100.0, kTMax + 0.1, 0.0, 0.0},
      {-100.0, kTMin - 0.1, 0.0, 0.0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Values(DutyLimit(c.qr, c.t, kTMin, kTMax, c.band), KR55IF_spqspc, 1)[0], c.out, 1e-11)
        << c.qr << " " << c.t << " " << c.band;
}

TEST(FerrantRamps, DutyLimitSlopes) {
  const RoutineCall calls[] = {DutyLimit(100.0, kTMax - 1.0, kTMin, kTMax, kDeltaT),
                               DutyLimit(-80.0, kTMin + 4.0, kTMin, kTMax, kDeltaT),
                               DutyLimit(100.0, 50.0, kTMin, kTMax, kDeltaT),
                               DutyLimit(-80.0, 50.0, kTMin, kTMax, kDeltaT)};
  for (const auto& c : calls) ExpectSlopesMatch(c, KR55IF_spqspc, {0, 1, 2, 3, 4}, 1, "PQSPEC");
}

TEST(FerrantRamps, MinRampAValues) {
  // Defaults: band 0.005 V outside the window, so full duty down to empty.
  const double w = 0.005 * 10.0;
  struct Case {
    double vl, delta, v, out;
  } cases[] = {
      {5.0, kDelV, 10.0, 50.0},
      {0.0, kDelV, 10.0, 50.0},            // empty vessel, default band
      {-w / 2.0, kDelV, 10.0, 25.0},
      {-w, kDelV, 10.0, 0.0},
      {0.0, 0.1, 10.0, 0.0},               // band inside: no duty when empty
      {0.25, 0.1, 10.0, 50.0 * S(0.25)},
      {1.0, 0.1, 10.0, 50.0},
      {0.0, 0.1, 0.0, 0.0},                // no vessel volume: a step, no 0/0
      {0.0, kDelV, 0.0, 50.0},
  };
  for (const auto& c : cases) {
    RoutineCall call = MinRampA(50.0, c.vl, c.delta, c.v);
    call.Run(KR55IF_spminarm, 4);
    EXPECT_NEAR(call.Out(0), c.out, 1e-11) << c.vl << " " << c.delta << " " << c.v;
    for (int v = 0; v < 4; ++v) EXPECT_TRUE(std::isfinite(call.D(0, v)));
  }
}

TEST(FerrantRamps, MinRampASlopes) {
  const RoutineCall calls[] = {MinRampA(50.0, -0.02, kDelV, 10.0), MinRampA(50.0, 0.3, 0.1, 10.0),
                               MinRampA(-20.0, 0.6, 0.1, 8.0), MinRampA(50.0, 5.0, kDelV, 10.0)};
  for (const auto& c : calls) ExpectSlopesMatch(c, KR55IF_spminarm, {0, 1, 2, 3}, 1, "PMINRAMPA");
}

TEST(FerrantRamps, ChairValues) {
  const double range = 10.0 - kVHeel, w = 0.005 * range;  // liquid defaults
  struct Case {
    double draw, x, lo, hi, dl, du;
    int kind;
    double frac, over;
  } cases[] = {
      // Liquid draws with the defaults: a normal and an empty vessel draw
      // fully and do not overflow; the bands lie outside [V_HEEL, V].
      {1.0, 5.0, kVHeel, 10.0, kDelV, kDelV, 1, 1.0, 0.0},
      {1.0, 0.0, kVHeel, 10.0, kDelV, kDelV, 1, 1.0, 0.0},
      {1.0, 10.0, kVHeel, 10.0, kDelV, kDelV, 1, 1.0, 0.0},
      {1.0, 10.0 + w / 2.0, kVHeel, 10.0, kDelV, kDelV, 1, 1.0, kFMax / 2.0},
      {1.0, 10.0 + w, kVHeel, 10.0, kDelV, kDelV, 1, 1.0, kFMax},
      {1.0, kVHeel - w / 4.0, kVHeel, 10.0, kDelV, kDelV, 1, S(0.75), 0.0},
      {1.0, kVHeel - w, kVHeel, 10.0, kDelV, kDelV, 1, 0.0, 0.0},
      // Bands inside the window, fractions of the range 10.
      {1.0, 0.5, 0.0, 10.0, 0.1, 0.2, 1, 0.5, 0.0},
      {1.0, 8.5, 0.0, 10.0, 0.1, 0.2, 1, 1.0, kFMax * S(0.25)},
      {1.0, 10.0, 0.0, 10.0, 0.1, 0.2, 1, 1.0, kFMax},
      {3.0, 0.25, 0.0, 10.0, 0.1, 0.2, 1, 3.0 * S(0.25), 0.0},  // the requested draw scales output 1
      // Vapour draws with the defaults: absolute margins in bar.
      {1.0, 1.0, kPMin, kPMax, kDelPL, kDelPU, 0, 1.0, 0.0},
      {1.0, kPMin + kDelPL / 2.0, kPMin, kPMax, kDelPL, kDelPU, 0, 0.5, 0.0},
      {1.0, 0.0, kPMin, kPMax, kDelPL, kDelPU, 0, 0.0, 0.0},
      {1.0, kPMax - 2.5, kPMin, kPMax, kDelPL, kDelPU, 0, 1.0, kFMax / 2.0},
      {1.0, kPMax + 2.5, kPMin, kPMax, kDelPL, -kDelPU, 0, 1.0, kFMax / 2.0},  // band above
      // A vessel with no volume and no heel: steps, no 0/0.
      {1.0, 0.0, 0.0, 0.0, kDelV, kDelV, 1, 1.0, 0.0},
      {1.0, 0.0, 0.0, 0.0, 0.1, 0.1, 1, 0.0, kFMax},
  };
  for (const auto& c : cases) {
    RoutineCall call = Chair(c.draw, c.x, kFMax, c.lo, c.hi, c.dl, c.du, c.kind);
    call.Run(KR55IF_spchrx, 4);
    ASSERT_FALSE(call.Failed());
    EXPECT_NEAR(call.Out(0), c.frac, 1e-12) << c.x << " kind " << c.kind;
    EXPECT_NEAR(call.Out(1), c.over, 1e-6) << c.x << " kind " << c.kind;
    for (int k = 0; k < 2; ++k)
      for (int v = 0; v < 8; ++v) EXPECT_TRUE(std::isfinite(call.D(k, v)));
  }
}

TEST(FerrantRamps, ChairRefusesAnUnknownKind) {
  RoutineCall call = Chair(1.0, 5.0, kFMax, kVHeel, 10.0, kDelV, kDelV, 2);
  call.Run(KR55IF_spchrx, 0);
  EXPECT_TRUE(call.Failed());
}

TEST(FerrantRamps, ChairSlopes) {
  const double w = 0.005 * (10.0 - kVHeel);
  const RoutineCall calls[] = {
      Chair(1.0, 10.0 + 0.3 * w, kFMax, kVHeel, 10.0, kDelV, kDelV, 1),  // overflow band
      Chair(1.0, kVHeel - 0.6 * w, kFMax, kVHeel, 10.0, kDelV, kDelV, 1),  // availability band
      Chair(2.0, 0.4, kFMax, 0.1, 10.0, 0.1, 0.2, 1),                       // inside bands
      Chair(2.0, 8.7, kFMax, 0.1, 10.0, 0.1, 0.2, 1),
      Chair(1.0, 5.0, kFMax, kVHeel, 10.0, kDelV, kDelV, 1),               // plateau
      Chair(1.0, kPMin + 0.3 * kDelPL, kFMax, kPMin, kPMax, kDelPL, kDelPU, 0),
      Chair(1.0, kPMax - 1.0, kFMax, kPMin, kPMax, kDelPL, kDelPU, 0),
      Chair(1.0, kPMin - 0.4 * kDelPL, kFMax, kPMin, kPMax, -kDelPL, -kDelPU, 0),
  };
  for (const auto& c : calls) ExpectSlopesMatch(c, KR55IF_spchrx, {0, 1, 2, 3, 4, 5, 6}, 2, "PCHAIRX");
}

TEST(FerrantRamps, TwoLiquidChairValues) {
  const double w = 0.005 * 10.0;
  struct Case {
    double draw, own, other, v, dl, du, frac, over;
  } cases[] = {
      {1.0, 3.0, 2.0, 10.0, kDelV, kDelV, 1.0, 0.0},          // normal level, defaults
      {1.0, 0.0, 0.0, 10.0, kDelV, kDelV, 1.0, 0.0},          // empty vessel
      {1.0, 0.0, 0.0, 0.0, kDelV, kDelV, 1.0, 0.0},           // no volume at all
      {1.0, 6.0, 4.0 + w / 2.0, 10.0, kDelV, kDelV, 1.0, 6.0 / (10.0 + w / 2.0) * kFMax / 2.0},
      {1.0, -w / 2.0, 5.0, 10.0, kDelV, kDelV, 0.5, 0.0},
      {40.0, 0.5, 2.0, 10.0, 0.1, 0.2, 20.0, 0.0},            // a draw flow, band inside
      {1.0, 6.0, 3.0, 10.0, 0.1, 0.2, 1.0, 2.0 / 3.0 * kFMax / 2.0},
      {1.0, 0.0, 9.0, 10.0, 0.1, 0.2, 0.0, 0.0},              // no own phase: no share
  };
  for (const auto& c : cases) {
    RoutineCall call = Chair12(c.draw, c.own, c.other, kFMax, c.v, c.dl, c.du);
    call.Run(KR55IF_spl12x, 4);
    ASSERT_FALSE(call.Failed());
    EXPECT_NEAR(call.Out(0), c.frac, 1e-12) << c.own << " " << c.other;
    EXPECT_NEAR(call.Out(1), c.over, 1e-6) << c.own << " " << c.other;
    for (int k = 0; k < 2; ++k)
      for (int v = 0; v < 7; ++v) EXPECT_TRUE(std::isfinite(call.D(k, v)));
  }
}

TEST(FerrantRamps, TwoLiquidOverflowsAddUpToTheVessels) {
  // The stage sums the two phases' overflows; with the phases swapped the
  // two calls share F_MAX times the overflow fraction of the total liquid.
  const double w = 0.005 * 10.0;
  for (double total : {10.0 + 0.2 * w, 10.0 + 0.7 * w, 10.0 + 2.0 * w}) {
    const double l1 = 0.3 * total, l2 = total - l1;
    const double o1 = Values(Chair12(1.0, l1, l2, kFMax, 10.0, kDelV, kDelV), KR55IF_spl12x, 2)[1];
    const double o2 = Values(Chair12(1.0, l2, l1, kFMax, 10.0, kDelV, kDelV), KR55IF_spl12x, 2)[1];
    const double t = std::min((total - 10.0) / w, 1.0);
    EXPECT_NEAR(o1 + o2, kFMax * S(t), 1e-6) << total;
    EXPECT_NEAR(o1 / (o1 + o2), 0.3, 1e-12) << total;
  }
}

TEST(FerrantRamps, TwoLiquidChairSlopes) {
  const double w = 0.005 * 10.0;
  const RoutineCall calls[] = {
      Chair12(1.0, 6.0, 4.0 + 0.4 * w, kFMax, 10.0, kDelV, kDelV),
      Chair12(1.0, -0.3 * w, 5.0, kFMax, 10.0, kDelV, kDelV),
      Chair12(25.0, 0.4, 3.0, kFMax, 10.0, 0.1, 0.2),
      Chair12(1.0, 2.0, 6.5, kFMax, 10.0, 0.1, 0.2),
      Chair12(1.0, 3.0, 2.0, kFMax, 10.0, kDelV, kDelV),
  };
  for (const auto& c : calls) ExpectSlopesMatch(c, KR55IF_spl12x, {0, 1, 2, 3, 4, 5, 6}, 2, "PL12CHAIRX");
}

}  // namespace
