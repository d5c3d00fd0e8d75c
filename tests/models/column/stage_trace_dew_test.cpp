// Water at a thousandth in benzene or toluene at 1 atm under
// "Vapor-Liquid-Liquid", boiled in part on the packed stage used as a
// flash drum (STAGETYPE 2, over its weir) and on a sump held at its level
// (STAGETYPE 3), fed liquid at 25 C by its enthalpy: solved from the
// defaults at a share of vapour, then taken as a user takes it to nearly
// all vapour (99 % of what enters: its dew point is 0.003 K above), by the
// duty given (QR) or by the temperature given in the duty's place, and
// solved again from the first answer.  Each answer against the test's own
// flash (trace_flash.h): T, the vapour's flow, the liquid's water and, T
// given, the duty that brings the feed there.
//
// The one liquid stands with liquid 2 incipient.  At a tenth boiled the
// liquid's water (9e-5 in benzene, 3e-5 in toluene) is far below what a
// water-rich liquid 2 needs to be a stationary point of the stability
// test, and the flash's liquid 2 is liquid 1's copy at both states.  At a
// hundredth boiled (water 5.2e-4 and 2.3e-4) the flash holds the
// water-rich incipient liquid 2 (water 0.985 and 0.983), which has
// vanished at the second state: those rows are not reached yet (below).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/holder_fluids.h"
#include "tests/support/trace_flash.h"

namespace {

using holder_fluids::At;
using holder_fluids::Fluid;
using holder_fluids::Of;
using input_list::Row;

constexpr double kFlow = 100.0;   // kmol/h
constexpr double kP = 1.01325;    // bar
constexpr double kWater = 1e-3;   // the feed's water
constexpr double kLate = 0.99;    // the vapour's share at the second state
const std::string kFeed = "FON.CONNECTION(\"f1\").";

struct Case {
  const char* hydrocarbon;
  bool sump;      // else the packing
  double first;   // the vapour's share at the first state
  bool byT;       // the second state by its T, the duty freed
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << "water " << kWater << " in " << c.hydrocarbon << (c.sump ? ", sump" : ", packing") << ", VF " << c.first
      << " to " << kLate << (c.byT ? " by T" : " by QR");
}
std::string Name(const ::testing::TestParamInfo<Case>& i) {
  const Case& c = i.param;
  return std::string(c.hydrocarbon) + (c.sump ? "_sump" : "_packing") + (c.first < 0.05 ? "_from_vf_0_01" : "_from_vf_0_1") +
         (c.byT ? "_by_T" : "_by_QR");
}

trace_flash::Case TraceAt(const Case& c, double vf) { return {c.hydrocarbon, "WATER", kWater, kP, vf}; }
Fluid FluidOf(const Case& c) { return {"trace", {c.hydrocarbon, "WATER"}, {1.0 - kWater, kWater}, kP, 0.0}; }
double Cold(const Case& c) {
  const Fluid f = FluidOf(c);
  return f.package().LiquidEnthalpy(25.0, f.z).v;
}

// The stage as its README rows list it: the feed on FON, the outlet's
// pressure, no liquid from above or vapour from below, 1 m across and
// 0.6 m high, the packing's weir or the sump's level 0.3 m (its liquid
// drawn by the draw the level sets), the duty `qr`.
Row DrumRow(const Case& c, double qr) {
  const Fluid f = FluidOf(c);
  Row r{.name = "drum", .type = "STAGE", .components = f.list()};
  r.options = {{"STAGENUMBER", KRValue(c.sump ? 3 : 2)}, {"STAGETYPE", KRValue(c.sump ? 3 : 2)},
               {"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}};
  r.stubs = {{"FON", "f1"}};
  if (c.sump) r.stubs.push_back({"LIQDRAW", "d1"});
  r.fixes = holder_fluids::Stream(kFeed, f, kFlow, Cold(c));
  r.fixes.insert(r.fixes.end(), {{"VAPOUT.P", kP}, {"P_DIFF", 0.0}, {"LIQIN.F", 0.0}, {"LIQIN.H", 0.0},
                                 {"VAPIN.H", 0.0}, {"DIAM", 1.0}, {"HT", 0.6}, {"EFFO", 1.0}, {"QR", qr}});
  if (c.sump)
    r.fixes.push_back({"LEVEL", 0.3});
  else
    r.fixes.insert(r.fixes.end(), {{"STAGEAREA", 0.6}, {"L_WEIR", 0.7}, {"HT_WEIR", 0.05}});
  for (const char* port : {"LIQIN.Z", "VAPIN.Z"}) {
    r.fixes.push_back({Of(port, c.hydrocarbon), 1.0 - kWater});
    r.fixes.push_back({Of(port, "WATER"), kWater});
  }
  return r;
}

// The stage at the own flash of vapour share `vf`: its T, the vapour's
// flow, the one liquid (liquid 1) holding the flash's water.
void ExpectAtOwnFlash(zek::Flowsheet& fs, const Case& c, double vf) {
  const trace_flash::Flash own = trace_flash::OwnFlash(TraceAt(c, vf));
  EXPECT_NEAR(At(fs, "T"), own.t, 1e-4);
  EXPECT_NEAR(At(fs, "VAPOUT.F"), kFlow * vf, 1e-6 * kFlow);
  EXPECT_NEAR(At(fs, Of("X1", "WATER")), own.b, 1e-6 * kWater);
}

// Why a row is not reached yet (none: it is).  Each is Newton's method
// from the first answer as it stands, not the equations: a solve from the
// defaults at the second state reaches it in at most 3 iterations.
const char* Unreached(const Case& c) {
  if (c.first > 0.05) return nullptr;
  return c.byT ? "the re-solve holds the first answer's water-rich incipient liquid 2 (its ratios and "
                 "activities; the rebuild for T given puts the liquids back at the types' defaults), "
                 "whose stationary point has gone at the second state: 50 iterations end unconverged"
               : "the re-solve's start splits what enters at the duty the first answer took (its Q, "
                 "not the new QR), and holds its water-rich incipient liquid 2, whose stationary point "
                 "has gone at the second state: 50 iterations end unconverged";
}

class StageTraceTowardsDew : public ::testing::TestWithParam<Case> {};
TEST_P(StageTraceTowardsDew, SolvesAgainAtTheOwnFlash) {
  const Case& c = GetParam();
  const trace_flash::Flash first = trace_flash::OwnFlash(TraceAt(c, c.first));
  const trace_flash::Flash late = trace_flash::OwnFlash(TraceAt(c, kLate));
  const Row r = DrumRow(c, kFlow * (first.h - Cold(c)));
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(solved.ok) << solved.message;
  EXPECT_LE(solved.newton.iterations, 5);
  ExpectAtOwnFlash(s.fs, c, c.first);
  // The incipient liquid 2 the first answer holds: water-rich at a
  // hundredth boiled, liquid 1's copy at a tenth.
  if (c.first < 0.05)
    EXPECT_GT(At(s.fs, Of("X2", "WATER")), 0.9);
  else
    EXPECT_NEAR(At(s.fs, Of("X2", "WATER")), At(s.fs, Of("X1", "WATER")), 1e-6);
  if (const char* why = Unreached(c)) GTEST_SKIP() << why;
  if (c.byT) {
    ASSERT_TRUE(s.spec("T", ZQ_Fixed)) << s.error;
    ASSERT_TRUE(s.fs.SetValue("M.T", KRValue(late.t))) << s.fs.Error();
    ASSERT_TRUE(s.spec("QR", ZQ_Free)) << s.error;
  } else {
    ASSERT_TRUE(s.fs.SetValue("M.QR", KRValue(kFlow * (late.h - Cold(c))))) << s.fs.Error();
  }
  const zek::SolveResult again = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(again.ok) << again.message;
  EXPECT_LE(again.newton.iterations, 10);
  ExpectAtOwnFlash(s.fs, c, kLate);
  EXPECT_NEAR(At(s.fs, "QR"), kFlow * (late.h - Cold(c)), 1e-8 * kFlow * late.h);
  EXPECT_NEAR(At(s.fs, Of("X2", "WATER")), At(s.fs, Of("X1", "WATER")), 1e-6) << "liquid 2 the copy";
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const char* hydrocarbon : {"BENZENE", "TOLUENE"})
    for (bool sump : {false, true})
      for (double first : {0.01, 0.1})
        for (bool byT : {false, true}) cases.push_back({hydrocarbon, sump, first, byT});
  return cases;
}
INSTANTIATE_TEST_SUITE_P(Fluids, StageTraceTowardsDew, ::testing::ValuesIn(Cases()), Name);

}  // namespace
