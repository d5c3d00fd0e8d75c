// The vessel routines of the Ferrant stand-in: PVTVOL, PLEVVES and
// PWETAREAVES.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/routines/routine_call.h"

DECLARE_ROUTINE(KR55IF_spvtvol)
DECLARE_ROUTINE(KR55IF_splevv)
DECLARE_ROUTINE(KR55IF_spwav)

namespace {

const double kPi = std::acos(-1.0);
const double kSeg = kPi / 3.0 - std::sqrt(3.0) / 4.0;  // segment below depth 0.5 of a unit circle
constexpr double kEllipticalFactor = 0.69008649;      // both 2:1 heads, times pi D^2

RoutineCall Total(double ht, double d, const std::string& head) {
  RoutineCall c;
  c.Real(ht).Real(d).Text(head).Outputs({0});
  return c;
}
// Level or wetted-area call: (level, HT, D, orientation, head).
RoutineCall AtLevel(double level, double ht, double d, const std::string& orientation,
                    const std::string& head) {
  RoutineCall c;
  c.Real(level).Real(ht).Real(d).Text(orientation).Text(head).Outputs({0});
  return c;
}

double Value(RoutineCall c, RoutineFn fn) {
  c.Run(fn, 0);
  EXPECT_FALSE(c.Failed());
  return c.Out(0);
}
double Slope(RoutineCall c, RoutineFn fn) {
  c.Run(fn, 4);
  return c.D(0, 0);
}

const char* const kHeads[] = {"Flat", "Elliptical", "Hemispherical"};
const char* const kOrientations[] = {"Vertical", "Horizontal"};

// The full level: HT plus both head depths upright, the diameter lying.
double FullLevel(const std::string& orientation, const std::string& head, double ht, double d) {
  if (orientation == "Horizontal") return d;
  return ht + (head == "Flat" ? 0.0 : head == "Elliptical" ? d / 2.0 : d);
}

TEST(FerrantVessel, TotalVolumeValues) {
  struct Case {
    double ht, d;
    const char* head;
    double v;
  } cases[] = {
      {5.0, 2.0, "Flat", 5.0 * kPi},
      {5.0, 2.0, "Elliptical", 5.0 * kPi + 2.0 * kPi / 3.0},
      {5.0, 2.0, "Hemispherical", 5.0 * kPi + 4.0 * kPi / 3.0},
      {5.0, 2.0, "eLLIPTICAL", 5.0 * kPi + 2.0 * kPi / 3.0},  // texts compare without case
      {3.0, 4.0, "Hemispherical", 12.0 * kPi + 32.0 * kPi / 3.0},
      {-1.0, 2.0, "Hemispherical", 4.0 * kPi / 3.0},          // no negative cylinder
      {5.0, 0.0, "Elliptical", 0.0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Value(Total(c.ht, c.d, c.head), KR55IF_spvtvol), c.v, 1e-12) << c.head << " " << c.ht;
}

TEST(FerrantVessel, TotalVolumeSlopes) {
  for (const char* head : kHeads) ExpectSlopesMatch(Total(4.0, 1.5, head), KR55IF_spvtvol, {0, 1}, 1, head);
}

TEST(FerrantVessel, UnknownHeadTypeFails) {
  RoutineCall calls[] = {Total(5.0, 2.0, "Conical"), AtLevel(1.0, 5.0, 2.0, "Vertical", "Conical"),
                         AtLevel(1.0, 5.0, 2.0, "Vertical", "")};
  calls[0].Run(KR55IF_spvtvol, 0);
  calls[1].Run(KR55IF_splevv, 0);
  calls[2].Run(KR55IF_spwav, 0);
  for (const auto& c : calls) EXPECT_TRUE(c.Failed());
}

TEST(FerrantVessel, LevelVolumeValues) {
  // The end zones add 0.05 Smax y (1 - y/b)^3 to the geometry (Smax the
  // widest cross-section, b the head depth or the radius lying), and the
  // volume goes on linearly with the end slope 0.05 Smax outside.
  const double mUpright = 0.05 * kPi;                       // D = 2
  const double mFlatLying = 0.05 * 10.0;                    // D = 2, L = 5: 2 r L
  const double mHemiLying = 0.05 * (10.0 + kPi);            // plus 3/4 of the heads / r
  const double hemiCap = kPi * 0.25 * 2.5 / 3.0 + mUpright * 0.5 * 0.125;  // upright, y = 0.5
  const double flatLying = 5.0 * kSeg + mFlatLying * 0.5 * 0.125;          // lying, y = 0.5
  struct Case {
    double level;
    const char *orientation, *head;
    double v;
  } cases[] = {
      {2.0, "Vertical", "Flat", 2.0 * kPi},
      {-1.0, "Vertical", "Flat", -kPi},
      {6.0, "Vertical", "Flat", 6.0 * kPi},
      {0.5, "Vertical", "Hemispherical", hemiCap},
      {1.0, "Vertical", "Hemispherical", 2.0 * kPi / 3.0},
      {3.0, "Vertical", "Hemispherical", 8.0 * kPi / 3.0},
      {6.5, "Vertical", "Hemispherical", 19.0 * kPi / 3.0 - hemiCap},
      {7.0, "Vertical", "Hemispherical", 19.0 * kPi / 3.0},
      {8.0, "Vertical", "Hemispherical", 19.0 * kPi / 3.0 + mUpright},
      {-1.0, "Vertical", "Hemispherical", -mUpright},
      {0.25, "Vertical", "Elliptical", kPi / 3.0 * 0.3125 + mUpright * 0.25 * 0.125},
      {0.5, "Vertical", "Elliptical", kPi / 3.0},
      {6.0, "Vertical", "Elliptical", 17.0 * kPi / 3.0},
      {0.5, "Horizontal", "Flat", flatLying},
      {1.0, "Horizontal", "Flat", 2.5 * kPi},
      {1.5, "Horizontal", "Flat", 5.0 * kPi - flatLying},
      {2.0, "Horizontal", "Flat", 5.0 * kPi},
      {3.0, "Horizontal", "Flat", 5.0 * kPi + mFlatLying},
      {-0.2, "Horizontal", "Flat", -0.2 * mFlatLying},
      {0.5, "Horizontal", "Hemispherical", 5.0 * kSeg + 4.0 * kPi / 3.0 * 0.15625 + mHemiLying * 0.0625},
      {1.0, "Horizontal", "Hemispherical", (5.0 * kPi + 4.0 * kPi / 3.0) / 2.0},
      {2.0, "Horizontal", "Elliptical", 17.0 * kPi / 3.0},
      {1.0, "horizontal", "flat", 2.5 * kPi},                 // texts compare without case
      {1.0, "Sideways", "Flat", kPi},                         // anything else stands upright
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Value(AtLevel(c.level, 5.0, 2.0, c.orientation, c.head), KR55IF_splevv), c.v, 1e-12)
        << c.orientation << " " << c.head << " " << c.level;
}

TEST(FerrantVessel, LevelVolumeAtTheFullLevelIsTheTotalVolume) {
  for (const char* orientation : kOrientations)
    for (const char* head : kHeads)
      for (double d : {0.8, 2.0, 3.5}) {
        const double ht = 4.0, full = FullLevel(orientation, head, ht, d);
        EXPECT_NEAR(Value(AtLevel(full, ht, d, orientation, head), KR55IF_splevv),
                    Value(Total(ht, d, head), KR55IF_spvtvol), 1e-12 * d * d * d)
            << orientation << " " << head << " " << d;
      }
}

TEST(FerrantVessel, LevelVolumeIsInvertibleEverywhere) {
  // The level is solved from the holdup: the slope stays positive at an empty
  // dished head, at the full level and beyond both, and the volume rises.
  for (const char* orientation : kOrientations)
    for (const char* head : kHeads) {
      const double full = FullLevel(orientation, head, 3.0, 2.0);
      std::vector<double> levels = {0.0, full};
      for (int i = -40; i <= 140; ++i) levels.push_back(full * i / 100.0 + 1e-3);
      std::sort(levels.begin(), levels.end());
      double previous = -1e300;
      for (double h : levels) {
        const RoutineCall c = AtLevel(h, 3.0, 2.0, orientation, head);
        EXPECT_GT(Slope(c, KR55IF_splevv), 1e-3) << orientation << " " << head << " " << h;
        const double v = Value(c, KR55IF_splevv);
        EXPECT_GT(v, previous) << orientation << " " << head << " " << h;
        previous = v;
      }
      EXPECT_EQ(Value(AtLevel(0.0, 3.0, 2.0, orientation, head), KR55IF_splevv), 0.0);
    }
}

// Value and slope in the level agree on both sides of every branch boundary.
void ExpectSmoothAcross(RoutineFn fn, const std::string& orientation, const std::string& head,
                        const std::vector<double>& boundaries, bool slopesToo) {
  for (double b : boundaries) {
    // Without the slopes, a value may start as a square root (the wetted
    // angle of a lying shell): a closer look, a wider margin.
    const double e = slopesToo ? 1e-9 : 1e-14;
    const RoutineCall below = AtLevel(b - e, 3.0, 2.0, orientation, head);
    const RoutineCall above = AtLevel(b + e, 3.0, 2.0, orientation, head);
    EXPECT_NEAR(Value(below, fn), Value(above, fn), slopesToo ? 1e-7 : 1e-5)
        << orientation << " " << head << " " << b;
    if (slopesToo) {
      const double s1 = Slope(below, fn), s2 = Slope(above, fn);
      EXPECT_NEAR(s1, s2, 1e-2 * std::max(std::fabs(s1), 1.0)) << orientation << " " << head << " " << b;
    }
  }
}

TEST(FerrantVessel, LevelVolumeIsSmoothAcrossItsBranches) {
  ExpectSmoothAcross(KR55IF_splevv, "Vertical", "Flat", {0.0, 3.0}, true);
  ExpectSmoothAcross(KR55IF_splevv, "Vertical", "Elliptical", {0.0, 0.5, 3.5, 4.0}, true);
  ExpectSmoothAcross(KR55IF_splevv, "Vertical", "Hemispherical", {0.0, 1.0, 4.0, 5.0}, true);
  for (const char* head : kHeads) ExpectSmoothAcross(KR55IF_splevv, "Horizontal", head, {0.0, 1.0, 2.0}, true);
}

// Inside the vessel the volume also keeps its curvature where the end zone
// meets the cylinder (a dished head's tangent line, half a lying shell), as
// the geometry does: a level that passes there mid-run crosses no kink.
// The curvature on each side, from the slopes at two points on that side.
TEST(FerrantVessel, LevelVolumeKeepsItsCurvatureWhereTheEndZonesEnd) {
  struct Case {
    const char *orientation, *head;
    std::vector<double> joints;
  } cases[] = {
      {"Vertical", "Elliptical", {0.5, 3.5}},
      {"Vertical", "Hemispherical", {1.0, 4.0}},
      {"Horizontal", "Flat", {1.0}},
      {"Horizontal", "Elliptical", {1.0}},
      {"Horizontal", "Hemispherical", {1.0}},
  };
  const double e = 1e-4;
  auto slope = [](const Case& c, double y) {
    return Slope(AtLevel(y, 3.0, 2.0, c.orientation, c.head), KR55IF_splevv);
  };
  for (const Case& c : cases)
    for (double b : c.joints) {
      const double below = (slope(c, b - e) - slope(c, b - 2.0 * e)) / e;
      const double above = (slope(c, b + 2.0 * e) - slope(c, b + e)) / e;
      // The geometry's own curvature changes by less than 1e-2 over the
      // 4e-4 between the points; a floor term whose curvature does not
      // vanish at the joint jumps by 0.3-0.6 upright and 1.2-1.8 lying.
      EXPECT_NEAR(below, above, 2e-2) << c.orientation << " " << c.head << " " << b;
    }
}

TEST(FerrantVessel, LevelVolumeSlopes) {
  // Interior points of every branch: below empty, the lower end zone, the
  // cylinder, the upper end zone, above full.
  struct Case {
    const char *orientation, *head;
    std::vector<double> levels;
  } cases[] = {
      {"Vertical", "Flat", {-0.5, 2.0, 4.0}},
      {"Vertical", "Elliptical", {-0.3, 0.2, 2.0, 3.8, 4.5}},
      {"Vertical", "Hemispherical", {-0.3, 0.3, 2.5, 4.6, 5.5}},
      {"Horizontal", "Flat", {-0.3, 0.2, 0.9, 1.3, 1.95, 2.4}},
      {"Horizontal", "Elliptical", {-0.3, 0.4, 1.6, 2.4}},
      {"Horizontal", "Hemispherical", {-0.3, 0.05, 0.7, 1.8, 2.4}},
  };
  for (const auto& c : cases)
    for (double h : c.levels)
      ExpectSlopesMatch(AtLevel(h, 3.0, 2.0, c.orientation, c.head), KR55IF_splevv, {0, 1, 2}, 1,
                        std::string("PLEVVES ") + c.orientation + " " + c.head + " " + std::to_string(h));
}

TEST(FerrantVessel, WettedAreaValues) {
  // Vessel D = 2, L = 5.  One elliptical head is 0.3450432495 pi D^2; its
  // share below half its depth (0.59652384) is the oblate spheroid's zone,
  // integrated numerically.
  const double ellHead = 0.3450432495 * kPi * 4.0;
  const double lyingShell = 10.0 * kPi / 3.0;  // r theta L at y = 0.5, theta = 2 pi / 3
  struct Case {
    double level;
    const char *orientation, *head;
    double area;
  } cases[] = {
      {2.0, "Vertical", "Flat", kPi + 4.0 * kPi},
      {-1.0, "Vertical", "Flat", kPi},         // the bottom disc, level clamped
      {5.0, "Vertical", "Flat", 11.0 * kPi},
      {9.0, "Vertical", "Flat", 11.0 * kPi},
      {0.5, "Vertical", "Hemispherical", kPi},  // a cap's area is 2 pi r y
      {3.0, "Vertical", "Hemispherical", 6.0 * kPi},
      {6.5, "Vertical", "Hemispherical", 13.0 * kPi},
      {7.0, "Vertical", "Hemispherical", 14.0 * kPi},
      {8.0, "Vertical", "Hemispherical", 14.0 * kPi},
      {-1.0, "Vertical", "Hemispherical", 0.0},
      {0.25, "Vertical", "Elliptical", ellHead * 0.59652384},
      {0.5, "Vertical", "Elliptical", ellHead},
      {3.0, "Vertical", "Elliptical", ellHead + 5.0 * kPi},
      {6.0, "Vertical", "Elliptical", 2.0 * ellHead + 10.0 * kPi},
      {1.0, "Horizontal", "Flat", 5.0 * kPi + kPi},
      {0.5, "Horizontal", "Flat", lyingShell + 2.0 * kSeg},
      {2.0, "Horizontal", "Flat", 12.0 * kPi},
      {2.5, "Horizontal", "Flat", 12.0 * kPi},
      {-0.1, "Horizontal", "Flat", 0.0},
      {0.5, "Horizontal", "Hemispherical", lyingShell + kPi},
      {0.5, "Horizontal", "Elliptical",
       lyingShell + 2.0 * ellHead * 0.5 * (kSeg / kPi + 0.25)},
      {2.0, "Horizontal", "Elliptical", 10.0 * kPi + 2.0 * ellHead},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Value(AtLevel(c.level, 5.0, 2.0, c.orientation, c.head), KR55IF_spwav), c.area,
                1e-8 * std::max(1.0, c.area))
        << c.orientation << " " << c.head << " " << c.level;
}

TEST(FerrantVessel, WettedAreaUsesTheModelsHeadAreas) {
  // Upright above the lower head: that head is the fire model's deduction
  // factor times pi D^2 (0.3450432495 elliptical, 0.5 hemispherical).
  // Full: the shell and both heads as the stage's vessel areas give them
  // (its elliptical factor has eight digits).
  const double d = 1.6, len = 4.0;
  struct Case {
    const char* head;
    double bothHeads, lowerHead, depth;
  } cases[] = {{"Flat", 0.5, 0.25, 0.0},
               {"Elliptical", kEllipticalFactor, 0.3450432495, d / 4.0},
               {"Hemispherical", 1.0, 0.5, d / 2.0}};
  for (const auto& c : cases) {
    const double whole = kPi * d * len + c.bothHeads * kPi * d * d;
    EXPECT_NEAR(Value(AtLevel(d, len, d, "Horizontal", c.head), KR55IF_spwav), whole, 1e-8 * whole)
        << c.head;
    if (c.depth > 0.0) {
      EXPECT_NEAR(Value(AtLevel(len + 2.0 * c.depth, len, d, "Vertical", c.head), KR55IF_spwav), whole,
                  1e-8 * whole)
          << c.head;
    }
    const double above = 1.5;
    EXPECT_NEAR(Value(AtLevel(c.depth + above, len, d, "Vertical", c.head), KR55IF_spwav) -
                    kPi * d * above,
                c.lowerHead * kPi * d * d, 1e-9)
        << c.head;
  }
}

TEST(FerrantVessel, WettedAreaIsContinuousAcrossItsBranches) {
  // Upright dished heads join the shell with equal slopes as well.
  ExpectSmoothAcross(KR55IF_spwav, "Vertical", "Elliptical", {0.5, 3.5}, true);
  ExpectSmoothAcross(KR55IF_spwav, "Vertical", "Hemispherical", {1.0, 4.0}, true);
  ExpectSmoothAcross(KR55IF_spwav, "Vertical", "Elliptical", {0.0, 4.0}, false);
  ExpectSmoothAcross(KR55IF_spwav, "Vertical", "Hemispherical", {0.0, 5.0}, false);
  ExpectSmoothAcross(KR55IF_spwav, "Vertical", "Flat", {0.0, 3.0}, false);
  for (const char* head : kHeads) ExpectSmoothAcross(KR55IF_spwav, "Horizontal", head, {0.0, 2.0}, false);
}

TEST(FerrantVessel, WettedAreaSlopes) {
  struct Case {
    const char *orientation, *head;
    std::vector<double> levels;
  } cases[] = {
      {"Vertical", "Flat", {-0.5, 1.5, 4.0}},
      {"Vertical", "Elliptical", {0.1, 0.35, 2.0, 3.7, 3.95, 4.5}},
      {"Vertical", "Hemispherical", {0.4, 2.5, 4.6, 5.5}},
      {"Horizontal", "Flat", {-0.3, 0.2, 1.3, 1.9, 2.4}},
      {"Horizontal", "Elliptical", {0.4, 1.0, 1.6}},
      {"Horizontal", "Hemispherical", {0.05, 0.7, 1.8}},
  };
  for (const auto& c : cases)
    for (double h : c.levels)
      ExpectSlopesMatch(AtLevel(h, 3.0, 2.0, c.orientation, c.head), KR55IF_spwav, {0, 1, 2}, 1,
                        std::string("PWETAREAVES ") + c.orientation + " " + c.head + " " + std::to_string(h));
}

}  // namespace
