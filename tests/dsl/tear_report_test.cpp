// The start walk's report of a recycle: two small models feed one another
// by signals, X1.OUT into X2.IN and X2.OUT back into X1.IN, torn where X2
// feeds X1, and how the rounds end tells which case it is.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/ferrant.h"
#include "platform/zek/zek_assembly.h"
#include "tests/support/model_tests.h"

// OPEN "No":   "out"  OUT = GAIN IN + SHIFT
// OPEN "Yes":  "out"  OUT = IN + K
//              "k"    WEIGHT K = 1, WEIGHT 0: the row gives K no start,
//              so the walk gives OUT nothing.
class ZQ_TLOOPSTEP : public ZQ_Frame<ZQ_TLOOPSTEP, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TLOOPSTEP(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TLOOPSTEP\t2006.5"; }
  ZQ_REALVARIABLE IN, OUT, K;
  ZQ_REALPARAMETER GAIN, SHIFT, WEIGHT;
  ZQ_YESNO OPEN;
  template <class R>
  void members(R& r) {
    r(IN, "IN", nullptr);
    r(OUT, "OUT", nullptr);
    r(K, "K", nullptr);
    r(GAIN, "GAIN", nullptr);
    r(SHIFT, "SHIFT", nullptr);
    r(WEIGHT, "WEIGHT", nullptr);
    r(OPEN, "OPEN", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, GAIN, 1.0);
    a(2, SHIFT, 0.0);
    a(3, OPEN, "No");
    a(4, WEIGHT, 0.0);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TLOOPSTEP::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    if (is(OPEN, "Yes")) {
      m.eq("out", OUT == IN + K);
      m.eq("k", WEIGHT * K == 1.0);
    } else {
      m.eq("out", OUT == GAIN * IN + SHIFT);
      m.eq("k", K == 0.0);
    }
  });
}
VR_DEFINE_EQUATIONS(ZQ_TLOOPSTEP)
VR_MODEL_EXPORTS(TLOOPSTEP)

namespace {

struct LoopCase {
  const char* name;
  // GAIN and SHIFT of X1 and X2, whether X2 is open, and X1.IN's start
  // where the user gives one (NaN: none).
  double gain1, shift1, gain2, shift2;
  bool open;
  double userStart;
  zek::TearOutcome outcome;
  const char* said;  // in the report's text
};

class TearReport : public ::testing::TestWithParam<LoopCase> {};

TEST_P(TearReport, TellsHowTheRoundsEnded) {
  const LoopCase& c = GetParam();
  zek::Flowsheet fs;
  for (const char* name : {"X1", "X2"})
    ASSERT_NE(vandor_test::AddModel<ZQ_TLOOPSTEP>(fs, "TLOOPSTEP", TLOOPSTEPFactory, name), nullptr);
  ASSERT_TRUE(fs.SetValue("X1.GAIN", KRValue(c.gain1)) && fs.SetValue("X1.SHIFT", KRValue(c.shift1)) &&
              fs.SetValue("X2.GAIN", KRValue(c.gain2)) && fs.SetValue("X2.SHIFT", KRValue(c.shift2)) &&
              fs.SetValue("X2.OPEN", KRValue(c.open ? "Yes" : "No")))
      << fs.Error();
  ASSERT_TRUE(fs.ConnectSignal("X1.OUT", "X2.IN") && fs.ConnectSignal("X2.OUT", "X1.IN")) << fs.Error();
  fs.Tear("X2", "X1");
  if (!std::isnan(c.userStart)) {
    ASSERT_TRUE(fs.SetValue("X1.IN", KRValue(c.userStart))) << fs.Error();
  }
  const zek::BuildResult b = fs.Build();
  ASSERT_TRUE(b.ok) << b.error;
  zek::Assembly a(fs);
  ASSERT_TRUE(a.Assemble()) << a.Error();
  const std::vector<zek::TearReport> reports = zek::RunStartWalk(fs);
  ASSERT_EQ(reports.size(), 1u);
  const zek::TearReport& r = reports[0];
  EXPECT_EQ(r.streams, std::vector<std::string>{"X2 -> X1"});
  EXPECT_EQ(r.outcome, c.outcome);
  EXPECT_EQ(r.settled(), c.outcome == zek::TearOutcome::Settled);
  const std::string text = zek::TearText(r);
  EXPECT_NE(text.find(c.said), std::string::npos) << text;
  // Only a loop that settled or had its values known starts a solve as
  // the plant's state.
  const bool unsettled = c.outcome == zek::TearOutcome::NotSettled || c.outcome == zek::TearOutcome::NothingCameRound;
  EXPECT_EQ(zek::UnsettledTears(reports), unsettled ? text : std::string());
  switch (c.outcome) {
    case zek::TearOutcome::Settled: {
      // X1.IN = x at x = g2 (g1 x + s1) + s2.
      const double x = (c.gain2 * c.shift1 + c.shift2) / (1.0 - c.gain1 * c.gain2);
      EXPECT_NEAR(static_cast<ZQ_TLOOPSTEP*>(fs.Model("X1"))->IN.v(), x, 1e-6 * x);
      EXPECT_GT(r.rounds, 1);
      EXPECT_LE(r.change, 1e-6);
      break;
    }
    case zek::TearOutcome::NotSettled:
      // Each round adds SHIFT to the value: no round leaves it.
      EXPECT_EQ(r.rounds, 50);
      EXPECT_GT(r.change, 1e-6);
      break;
    case zek::TearOutcome::NothingCameRound:
      EXPECT_EQ(r.change, 0.0);
      break;
    case zek::TearOutcome::Known:
      EXPECT_EQ(r.rounds, 0);
      break;
  }
}

const LoopCase kLoops[] = {
    {"settles", 0.5, 1.0, 0.5, 1.0, false, NAN, zek::TearOutcome::Settled, " settled in "},
    {"runs_out_of_rounds", 1.0, 1.0, 1.0, 0.0, false, NAN, zek::TearOutcome::NotSettled,
     " did not settle in 50 rounds"},
    {"nothing_comes_round", 0.5, 1.0, 1.0, 0.0, true, NAN, zek::TearOutcome::NothingCameRound,
     " had nothing come round it"},
    {"known_at_the_tear", 0.5, 1.0, 0.5, 1.0, false, 2.0, zek::TearOutcome::Known, "known: no rounds"},
};
INSTANTIATE_TEST_SUITE_P(Loops, TearReport, ::testing::ValuesIn(kLoops),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
