// A feed through a tee splitter into a packed column stage used as a flash
// drum, solved from the defaults as a user first solves it: benzene and
// toluene half and half at 1 atm, 100 kmol/h into the tee at the drum's
// temperature, 30 % to the leg, the rest to the drum, which holds its
// temperature (the duty free) at 1 atm.  The start walk (the tee's, the
// drum's feed flash and its own flash, the connection between them
// carrying the tee's starts) lets Newton's method solve it in a few
// iterations at every drum temperature from the bubble point to 20 K past
// the feed's dew point.  The drum's liquid and vapour are those of
// Raoult's law at its temperature, past the dew
// point the feed's vapour and the liquid that would begin to condense
// from it, and their flows close the balance.
//
// Not in the table: at the dew point itself no liquid leaves, the level
// then stands at or below the weir, where the weir's flow and its slope
// are zero, and no equation fixes it (the steady state is not unique, and
// Newton's method takes 29 iterations on a singular Jacobian).  Past it
// the packing holds no liquid (its holdup is the liquid's flow's), so
// the vapour fills the stage and the state is unique again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/zek/zek_assembly.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/raoult_split.h"

namespace {

using property_test::Of;
using property_test::Psat;
using Values = std::vector<std::pair<std::string, double>>;

const std::vector<const char*> kNames = {"BENZENE", "TOLUENE"};
const std::vector<double> kZ = {0.5, 0.5};
constexpr double kP = 1.01325;
constexpr int kMaxIterations = 12;

struct Drum : property_test::Sheet {
  Drum() : Sheet("") {}
  void Make(double t) {
    ASSERT_NO_FATAL_FAILURE(Add("TEESPLITTER", "T1", property_test::ListOf(kNames)));
    ASSERT_NE(fs.AddModel("STAGE", "S1"), nullptr) << fs.Error();
    ASSERT_TRUE(fs.UseList("S1", "L")) << fs.Error();
    ASSERT_NO_FATAL_FAILURE(Set("S1.STAGENUMBER", KRValue(2)));
    ASSERT_NO_FATAL_FAILURE(Set("S1.STAGETYPE", KRValue(2)));
    ASSERT_NO_FATAL_FAILURE(Set("S1.ONS", ZQ_StrSetValue("f1\"")));
    ASSERT_TRUE(fs.Connect("T1.OUT_P", "S1.FON", "f1")) << fs.Error();
    ASSERT_NO_FATAL_FAILURE(Build());
    for (const auto& [path, value] :
         Values{{"T1.IN_F.F", 100.0}, {Of("T1.IN_F.Z", kNames[0]), 0.5}, {Of("T1.IN_F.Z", kNames[1]), 0.5},
                {"T1.IN_F.P", kP}, {"T1.IN_F.AV", 0.0}, {"T1.T", t}, {"T1.SF(\"leg\")", 0.3},
                {"S1.T", t}, {"S1.VAPOUT.P", kP}, {"S1.P_DIFF", 0.0}, {"S1.LIQIN.F", 0.0}, {"S1.LIQIN.H", 0.0},
                {Of("S1.LIQIN.Z", kNames[0]), 0.5}, {Of("S1.LIQIN.Z", kNames[1]), 0.5}, {"S1.VAPIN.H", 0.0},
                {Of("S1.VAPIN.Z", kNames[0]), 0.5}, {Of("S1.VAPIN.Z", kNames[1]), 0.5}, {"S1.DIAM", 1.0},
                {"S1.HT", 0.6}, {"S1.STAGEAREA", 0.6}, {"S1.L_WEIR", 0.7}, {"S1.HT_WEIR", 0.05}, {"S1.EFFO", 1.0}})
      ASSERT_NO_FATAL_FAILURE(Fix(path, value));
    ASSERT_NO_FATAL_FAILURE(Free("S1.QR"));
  }
};

class TeeIntoDrum : public ::testing::TestWithParam<double> {};

// Raoult's law for the binary at T and P and the flows out closing the
// drum's balance: between the feed's bubble and dew points the liquid
// x = (P - Psat2) / (P - Psat1) and its vapour; above the dew point the
// vapour is the feed, all of it leaves as vapour, and the liquid is the
// one that would begin to condense, x_i = (z_i / K_i) / sum(z / K) with
// K_i = Psat_i / P.
void ExpectRaoult(Drum& d, double t) {
  const double p1 = Psat(kNames[0], t), p2 = Psat(kNames[1], t);
  if (t <= model_sheet::DewPoint(kNames, kZ, kP)) {
    const double x = std::clamp((kP - p2) / (p1 - p2), 0.0, 1.0);
    EXPECT_NEAR(d.Get(Of("S1.X", kNames[0])), x, 1e-8);
    EXPECT_NEAR(d.Get(Of("S1.Y", kNames[0])), x * p1 / kP, 1e-8);
  } else {
    const double dew = kZ[0] * kP / p1 + kZ[1] * kP / p2;
    EXPECT_NEAR(d.Get(Of("S1.X", kNames[0])), kZ[0] * kP / p1 / dew, 1e-8);
    EXPECT_NEAR(d.Get(Of("S1.Y", kNames[0])), kZ[0], 1e-8);
    EXPECT_NEAR(d.Get("S1.LIQOUT.F"), 0.0, 1e-8);
  }
  EXPECT_NEAR(d.Get("S1.LIQOUT.F") + d.Get("S1.VAPOUT.F"), 70.0, 1e-8);
}

TEST_P(TeeIntoDrum, SolvesFromTheDefaults) {
  const double t = GetParam();
  Drum d;
  ASSERT_NO_FATAL_FAILURE(d.Make(t));
  const zek::SolveResult r = zek::SolveSteadyState(d.fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_LE(r.newton.iterations, kMaxIterations);
  RecordProperty("iterations", r.newton.iterations);
  ExpectRaoult(d, t);
}

// The host's other way from defaults, the start solved block by block
// before Newton's method: the same answer (its iterations recorded beside
// the plain solve's, not bounded).
TEST_P(TeeIntoDrum, SolvesWithTheBlocksFirst) {
  const double t = GetParam();
  Drum d;
  ASSERT_NO_FATAL_FAILURE(d.Make(t));
  zek::NewtonOptions blocks;
  blocks.blocksFirst = true;
  const zek::SolveResult r = zek::SolveSteadyState(d.fs, blocks);
  ASSERT_TRUE(r.ok) << r.message;
  RecordProperty("iterations", r.newton.iterations);
  ExpectRaoult(d, t);
}

// The bubble point, every 0.5 K above it, the last tenths of a kelvin
// below the dew point, where the liquid's flow tends to 0, and from just
// past the dew point to 20 K past it.
std::vector<double> Temperatures() {
  const double bubble = model_sheet::BubblePoint(kNames, kZ, kP), dew = model_sheet::DewPoint(kNames, kZ, kP);
  std::vector<double> t = {bubble};
  for (double x = bubble + 0.5; x < dew - 0.3; x += 0.5) t.push_back(x);
  for (double below : {0.25, 0.1, 0.02}) t.push_back(dew - below);
  for (double above : {0.13, 0.5, 1.0, 3.13, 5.0, 10.0, 20.0}) t.push_back(dew + above);
  return t;
}

INSTANTIATE_TEST_SUITE_P(DrumRange, TeeIntoDrum, ::testing::ValuesIn(Temperatures()),
                         [](const ::testing::TestParamInfo<double>& info) {
                           return "at_" + std::to_string(static_cast<int>(std::lround(info.param * 100))) + "cC";
                         });

}  // namespace
