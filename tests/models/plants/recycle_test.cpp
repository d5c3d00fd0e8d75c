// Recycles as a user builds them from the models' headers, solved from
// their defaults: the start walk tears each loop, goes round it from the
// tear's values until they settle, and Newton's method runs from there.
// Each test records the tears' rounds and the Newton iterations after
// them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/models/plants/plant_sheet.h"

namespace {

using plant_test::Of;
using plant_test::Values;

const std::vector<const char*> kNames = {"BENZENE", "TOLUENE"};

// A tee mixer whose product goes to a tee splitter, the splitter's leg
// back into the mixer: benzene and toluene 30/70, 100 kmol/h of liquid at
// 25 C and 3 bar, 60 % of what the splitter takes sent round again.  The
// leg carries its flow, composition and enthalpy back by signals; the
// user gives the pressure it enters the mixer at, above the feed's, and
// its availability, below the feed's.  Joined port to port a loop of the
// tees alone has no answer in either: the mixer takes the lower of its
// feeds' pressures, and the leg's only falls round the loop; its product
// takes the larger of their availabilities, which round the loop is its
// own (every value of it an answer).
constexpr double kFeed = 100.0, kFeedT = 25.0, kFeedP = 3.0, kLegP = 4.0, kLeg = 0.6;
const std::vector<double> kZ = {0.3, 0.7};

struct Loop : plant_test::Plant {
  Loop() : Plant(kNames) {}
  double hFeed = 0.0;

  void Make() {
    hFeed = pkg.LiquidEnthalpy(kFeedT, kZ).v;
    ASSERT_NO_FATAL_FAILURE(Model("TEEMIXER", "X1"));
    ASSERT_NO_FATAL_FAILURE(Model("TEESPLITTER", "T1"));
    for (const char* tee : {"X1", "T1"})
      ASSERT_NO_FATAL_FAILURE(Set(std::string(tee) + ".VALIDPHASES", KRValue("Liquid-Only")));
    ASSERT_NO_FATAL_FAILURE(Stub("X1.IN_F"));
    ASSERT_NO_FATAL_FAILURE(Join("X1.OUT_P", "T1.IN_F"));
    ASSERT_NO_FATAL_FAILURE(Stub("T1.OUT_LEG"));
    ASSERT_NO_FATAL_FAILURE(Stub("X1.IN_LEG"));
    ASSERT_NO_FATAL_FAILURE(Stub("T1.OUT_P"));
    ASSERT_NO_FATAL_FAILURE(Build());
    for (const char* m : {"F", "H"})
      ASSERT_NO_FATAL_FAILURE(Signal(std::string("T1.OUT_LEG.") + m, std::string("X1.IN_LEG.") + m));
    for (const char* c : kNames) ASSERT_NO_FATAL_FAILURE(Signal(Of("T1.OUT_LEG.Z", c), Of("X1.IN_LEG.Z", c)));
    ASSERT_NO_FATAL_FAILURE(Build());
    // The mixer's fresh feed, by its header's list (F, Z, H, P and AV);
    // the splitter's share to the leg.
    Values given = {{"X1.IN_F.F", kFeed}, {"X1.IN_F.H", hFeed}, {"X1.IN_F.P", kFeedP},
                    {"X1.IN_F.AV", 1.0},  {"X1.IN_LEG.P", kLegP}, {"X1.IN_LEG.AV", 0.0},
                    {"T1.SF(\"leg\")", kLeg}};
    for (size_t i = 0; i < kNames.size(); ++i) given.push_back({Of("X1.IN_F.Z", kNames[i]), kZ[i]});
    ASSERT_NO_FATAL_FAILURE(FixAll(given));
  }
};

TEST(TwoModelLoop, SolvesFromItsDefaults) {
  Loop s;
  ASSERT_NO_FATAL_FAILURE(s.Make());
  const zek::SolveResult r = s.Solve();
  ASSERT_TRUE(r.ok) << r.message;
  // One loop, torn where the splitter's leg enters the mixer (the model
  // added first), gone round until its values settled.
  ASSERT_EQ(r.tears.size(), 1u);
  EXPECT_EQ(r.tears[0].streams, std::vector<std::string>{"T1 -> X1"});
  EXPECT_TRUE(r.tears[0].settled);
  EXPECT_FALSE(r.tears[0].takenBack);
  EXPECT_GT(r.tears[0].rounds, 1);
  RecordProperty("tear_rounds", r.tears[0].rounds);
  RecordProperty("iterations", r.newton.iterations);
  EXPECT_LE(r.newton.iterations, 50);
  // By hand: what leaves is what enters, so the splitter takes F / (1 - s)
  // and sends s of it round; nothing reacts and no heat enters, so every
  // stream has the feed's composition and enthalpy.
  const double total = kFeed / (1 - kLeg);
  EXPECT_NEAR(s.Get("T1.IN_F.F"), total, 1e-8 * total);
  EXPECT_NEAR(s.Get("X1.IN_LEG.F"), kLeg * total, 1e-8 * total);
  EXPECT_NEAR(s.Get("T1.OUT_P.F"), kFeed, 1e-8 * kFeed);
  for (const char* port : {"T1.OUT_P", "X1.IN_LEG", "X1.OUT_P"}) {
    SCOPED_TRACE(port);
    EXPECT_NEAR(s.Get(std::string(port) + ".H"), s.hFeed, 1e-9);
    for (size_t i = 0; i < kNames.size(); ++i) EXPECT_NEAR(s.Get(Of(std::string(port) + ".Z", kNames[i])), kZ[i], 1e-9);
  }
  EXPECT_NEAR(s.Get("T1.T"), kFeedT, 1e-6);
  EXPECT_NEAR(s.Get("X1.P"), kFeedP, 1e-9);
}

}  // namespace
