// Water at a thousandth in benzene, toluene or n-hexane at 1 atm under
// "Vapor-Liquid-Liquid", boiled in part on the packed stage used as a
// flash drum (STAGETYPE 2, over its weir) and on a sump held at its level
// (STAGETYPE 3), fed liquid at 25 C by its enthalpy: solved from the
// defaults at a share of vapour, then taken as a user takes it to nearly
// all vapour (99 % of what enters: its dew point is 0.003 K above), by the
// duty given (QR) or by the temperature given in the duty's place, and
// solved again from the first answer: in no more iterations than a solve
// from the defaults at the second state takes (the answer of the first
// set aside, the stage starts from the split of what enters), and with
// no Newton step where the state given is the answer's own.  Each answer
// against the test's own flash (trace_flash.h): T, the vapour's flow, the
// liquid's water and, T given, the duty that brings the feed there.
//
// The one liquid stands with liquid 2 incipient.  At a tenth boiled the
// liquid's water (9e-5 in benzene, 3e-5 in toluene) is far below what a
// water-rich liquid 2 needs to be a stationary point of the stability
// test, and the flash's liquid 2 is liquid 1's copy at both states.  At a
// hundredth boiled (water 5.2e-4 and 2.3e-4) the flash holds the
// water-rich incipient liquid 2 (water 0.985 and 0.983), which has
// vanished at the second state.  Beside n-hexane the water-rich
// stationary point stands at every state here (the liquid's water 2.5e-4
// and 3e-5 at the first, 3e-6 at the second), its sum below 1 (no second
// liquid): the flash's incipient liquid 2 is either it or liquid 1's copy,
// each against the test's own stability test (WaterRich).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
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
  std::string name = std::string(c.hydrocarbon) + (c.sump ? "_sump" : "_packing") +
                     (c.first < 0.05 ? "_from_vf_0_01" : "_from_vf_0_1") + (c.byT ? "_by_T" : "_by_QR");
  for (char& ch : name)
    if (ch == '-') ch = '_';
  return name;
}

// The feed and the pressure a state is given by: the feed's water, its
// flow (kmol/h) and the outlet's pressure (bar).
struct Feed {
  double water, flow, p;
};
constexpr Feed kFirst{kWater, kFlow, kP};

trace_flash::Case TraceAt(const char* hydrocarbon, const Feed& at, double vf) {
  return {hydrocarbon, "WATER", at.water, at.p, vf};
}
trace_flash::Case TraceAt(const Case& c, double vf) { return TraceAt(c.hydrocarbon, kFirst, vf); }
Fluid FluidOf(const char* hydrocarbon, const Feed& at) {
  return {"trace", {hydrocarbon, "WATER"}, {1.0 - at.water, at.water}, at.p, 0.0};
}
double Cold(const char* hydrocarbon, const Feed& at) {
  const Fluid f = FluidOf(hydrocarbon, at);
  return f.package().LiquidEnthalpy(25.0, f.z).v;
}
double Cold(const Case& c) { return Cold(c.hydrocarbon, kFirst); }

// The stage as its README rows list it: the feed on FON, the outlet's
// pressure, no liquid from above or vapour from below, 1 m across and
// 0.6 m high, the packing's weir or the sump's level 0.3 m (its liquid
// drawn by the draw the level sets), the duty `qr`.
Row DrumRow(const char* hydrocarbon, bool sump, const Feed& at, double qr) {
  const Fluid f = FluidOf(hydrocarbon, at);
  Row r{.name = "drum", .type = "STAGE", .components = f.list()};
  r.options = {{"STAGENUMBER", KRValue(sump ? 3 : 2)}, {"STAGETYPE", KRValue(sump ? 3 : 2)},
               {"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}};
  r.stubs = {{"FON", "f1"}};
  if (sump) r.stubs.push_back({"LIQDRAW", "d1"});
  r.fixes = holder_fluids::Stream(kFeed, f, at.flow, Cold(hydrocarbon, at));
  r.fixes.insert(r.fixes.end(), {{"VAPOUT.P", at.p}, {"P_DIFF", 0.0}, {"LIQIN.F", 0.0}, {"LIQIN.H", 0.0},
                                 {"VAPIN.H", 0.0}, {"DIAM", 1.0}, {"HT", 0.6}, {"EFFO", 1.0}, {"QR", qr}});
  if (sump)
    r.fixes.push_back({"LEVEL", 0.3});
  else
    r.fixes.insert(r.fixes.end(), {{"STAGEAREA", 0.6}, {"L_WEIR", 0.7}, {"HT_WEIR", 0.05}});
  for (const char* port : {"LIQIN.Z", "VAPIN.Z"}) {
    r.fixes.push_back({Of(port, hydrocarbon), 1.0 - at.water});
    r.fixes.push_back({Of(port, "WATER"), at.water});
  }
  return r;
}
Row DrumRow(const Case& c, double qr) { return DrumRow(c.hydrocarbon, c.sump, kFirst, qr); }

// The stage at the own flash of vapour share `vf`: its T, the vapour's
// flow, the one liquid (liquid 1) holding the flash's water.
void ExpectAtOwnFlash(zek::Flowsheet& fs, const Case& c, double vf) {
  const trace_flash::Flash own = trace_flash::OwnFlash(TraceAt(c, vf));
  EXPECT_NEAR(At(fs, "T"), own.t, 1e-4);
  EXPECT_NEAR(At(fs, "VAPOUT.F"), kFlow * vf, 1e-6 * kFlow);
  EXPECT_NEAR(At(fs, Of("X1", "WATER")), own.b, 1e-6 * kWater);
}

bool Hexane(const Case& c) { return std::strcmp(c.hydrocarbon, "N-HEXANE") == 0; }

// The water-rich stationary point of the stability test of the liquid x1
// at t (°C): the trial w ∝ x1 γ(x1) / γ(w) by successive substitution from
// water alone, its water and the sum S = Σ x1 γ(x1) / γ(w) it settles on
// (above 1: a second liquid forms).  NaN where the trial falls back onto
// x1 itself (no water-rich point).
struct Stationary {
  double water, sum;
};
Stationary WaterRich(const Case& c, double t, double x1Water) {
  const trace_flash::Trial trial = trace_flash::StabilityTrial(c.hydrocarbon, "WATER", t, {1.0 - x1Water, x1Water});
  if (std::abs(trial.w[1] - x1Water) < 1e-6) return {NAN, NAN};
  return {trial.w[1], trial.sum};
}

// The stage's incipient liquid 2: absent (LF2 0), and liquid 1's copy or,
// where `waterRich`, the water-rich stationary point of the test's own
// stability test at the answer's T and liquid 1, whose sum stands below 1.
void ExpectIncipient(zek::Flowsheet& fs, const Case& c, bool waterRich) {
  EXPECT_NEAR(At(fs, "LF2"), 0.0, 1e-12);
  const double x1 = At(fs, Of("X1", "WATER")), x2 = At(fs, Of("X2", "WATER"));
  if (!waterRich) {
    EXPECT_NEAR(x2, x1, 1e-6) << "liquid 2 the copy";
    return;
  }
  const Stationary own = WaterRich(c, At(fs, "T"), x1);
  EXPECT_NEAR(x2, own.water, 1e-6) << "liquid 2 the water-rich stationary point";
  EXPECT_LT(own.sum, 1.0);
}

// The stage solved from the defaults at the second state: given its
// duty, or given its T with the duty freed at the type's 0.
zek::SolveResult FromDefaults(const Case& c, const trace_flash::Flash& late) {
  const Row r = DrumRow(c, c.byT ? 0.0 : kFlow * (late.h - Cold(c)));
  input_list::Sheet s(r);
  input_list::Give(s, r);
  if (c.byT) {
    s.spec("T", ZQ_Fixed);
    s.fs.SetValue("M.T", KRValue(late.t));
    s.spec("QR", ZQ_Free);
  }
  return zek::SolveSteadyState(s.fs);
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
  // hundredth boiled and beside n-hexane, liquid 1's copy at a tenth.
  const bool waterRich = c.first < 0.05 || Hexane(c);
  if (waterRich) {
    EXPECT_GT(At(s.fs, Of("X2", "WATER")), 0.9);
  }
  ExpectIncipient(s.fs, c, waterRich);
  if (c.byT) {
    ASSERT_TRUE(s.spec("T", ZQ_Fixed)) << s.error;
    ASSERT_TRUE(s.fs.SetValue("M.T", KRValue(late.t))) << s.fs.Error();
    ASSERT_TRUE(s.spec("QR", ZQ_Free)) << s.error;
  } else {
    ASSERT_TRUE(s.fs.SetValue("M.QR", KRValue(kFlow * (late.h - Cold(c))))) << s.fs.Error();
  }
  const zek::SolveResult again = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(again.ok) << again.message;
  // Within the 30 iterations a row of the phase sets' tables is held to,
  // and no more than a solve from the defaults at the second state
  // takes: the answer of the first state set aside, the stage starts
  // from the split of what enters at the second (kept, its outflows,
  // holdups and water-rich incipient liquid 2 took 5 to 19 iterations,
  // and n-hexane's packing from a hundredth by QR and its sump from a
  // tenth by T did not converge).
  EXPECT_LE(again.newton.iterations, 30);
  const zek::SolveResult fresh = FromDefaults(c, late);
  ASSERT_TRUE(fresh.ok) << fresh.message;
  EXPECT_LE(again.newton.iterations, fresh.newton.iterations);
  ExpectAtOwnFlash(s.fs, c, kLate);
  EXPECT_NEAR(At(s.fs, "QR"), kFlow * (late.h - Cold(c)), 1e-8 * kFlow * std::abs(late.h));
  // Beside benzene and toluene the water-rich point has gone; beside
  // n-hexane the flash may hold it still.
  const bool copy = std::abs(At(s.fs, Of("X2", "WATER")) - At(s.fs, Of("X1", "WATER"))) < 1e-6;
  ExpectIncipient(s.fs, c, Hexane(c) && !copy);
}

// The answer at the state given stands: solved again as it stands, and
// again with T given at its own value and the duty freed, the stage
// starts at it (the split of what enters, not of the holdups it holds)
// and takes no Newton step.
TEST_P(StageTraceTowardsDew, AnswerAtTheStateGivenStands) {
  const Case& c = GetParam();
  const trace_flash::Flash first = trace_flash::OwnFlash(TraceAt(c, c.first));
  const Row r = DrumRow(c, kFlow * (first.h - Cold(c)));
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  ASSERT_TRUE(zek::SolveSteadyState(s.fs).ok);
  const zek::SolveResult same = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(same.ok) << same.message;
  EXPECT_EQ(same.newton.iterations, 0);
  ExpectAtOwnFlash(s.fs, c, c.first);
  ASSERT_TRUE(s.spec("T", ZQ_Fixed)) << s.error;
  ASSERT_TRUE(s.fs.SetValue("M.T", KRValue(At(s.fs, "T")))) << s.fs.Error();
  ASSERT_TRUE(s.spec("QR", ZQ_Free)) << s.error;
  const zek::SolveResult byT = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(byT.ok) << byT.message;
  EXPECT_EQ(byT.newton.iterations, 0);
  ExpectAtOwnFlash(s.fs, c, c.first);
  EXPECT_NEAR(At(s.fs, "QR"), kFlow * (first.h - Cold(c)), 1e-8 * kFlow * std::abs(first.h));
}

// The same drum solved from the defaults at a first state, then given a
// second as a user gives it, the duty (QR) or T held at what it was: the
// feed's water from a thousandth to a hundredth or back, the pressure
// from 1 atm to 2 bar or back, the feed's flow doubled or halved at the
// duty, or by a hundred either way at T.  Solved again from the first
// answer, in no more iterations than a solve from the defaults at the
// second state takes, both at the test's own flash; then again as it
// stands, in none.  Kept as the start (the answer of the first state
// met none of the stage's equations that read the values given anew),
// the answer took 3 to 11 iterations where the defaults take 0 or 1 (the
// packing at T 6 after a flow moved by a hundred, for 1).
// At T a hundredth of water or the other pressure takes the feed out of
// the two phases (all vapour, or all liquid), and at a tenth boiled a
// hundredth of water in n-pentane is more than its one liquid holds
// (the test's own stability test): those are not in the table.
struct Move {
  const char* hydrocarbon;
  bool sump;
  bool byT;   // T given at both states (the duty free), else the duty
  double vf;  // the vapour's share at the first state
  Feed from, to;
  const char* what;
};
void PrintTo(const Move& m, std::ostream* os) {
  *os << m.hydrocarbon << (m.sump ? ", sump" : ", packing") << ", " << m.what << (m.byT ? " at T" : " at QR");
}
std::string MoveName(const ::testing::TestParamInfo<Move>& i) {
  const Move& m = i.param;
  std::string name =
      std::string(m.hydrocarbon) + (m.sump ? "_sump_" : "_packing_") + m.what + (m.byT ? "_at_T" : "_at_QR");
  for (char& ch : name)
    if (ch == '-') ch = '_';
  return name;
}

// The vapour's share at the second state by the test's own flash: where
// the duty is held, the share whose enthalpy takes the second feed from
// its 25 C to what the first took at that duty; where T is held, the
// share whose own flash stands at the first state's T (each rising with
// the share, bisected).
double ShareAtTheSecond(const Move& m) {
  const trace_flash::Flash first = trace_flash::OwnFlash(TraceAt(m.hydrocarbon, m.from, m.vf));
  const double duty = m.from.flow * (first.h - Cold(m.hydrocarbon, m.from));
  auto rises = [&](double vf) {
    const trace_flash::Flash at = trace_flash::OwnFlash(TraceAt(m.hydrocarbon, m.to, vf));
    return m.byT ? at.t - first.t : m.to.flow * (at.h - Cold(m.hydrocarbon, m.to)) - duty;
  };
  double lo = 0.0, hi = 1.0;
  for (int k = 0; k < 60; ++k) (rises(0.5 * (lo + hi)) < 0.0 ? lo : hi) = 0.5 * (lo + hi);
  return 0.5 * (lo + hi);
}

// The stage at the own flash of vapour share `vf` of the state `at`: its
// T, the vapour's flow, liquid 1's water and the duty that brings the
// feed there.
void ExpectAtOwnFlashOf(zek::Flowsheet& fs, const char* hydrocarbon, const Feed& at, double vf) {
  const trace_flash::Flash own = trace_flash::OwnFlash(TraceAt(hydrocarbon, at, vf));
  EXPECT_NEAR(At(fs, "T"), own.t, 1e-4);
  EXPECT_NEAR(At(fs, "VAPOUT.F"), at.flow * vf, 1e-6 * at.flow);
  EXPECT_NEAR(At(fs, Of("X1", "WATER")), own.b, 1e-6 * at.water);
  EXPECT_NEAR(At(fs, "QR"), at.flow * (own.h - Cold(hydrocarbon, at)), 1e-8 * at.flow * std::abs(own.h));
}

// The drum of the move at the state `at` in its sheet: the row's values
// (the duty `qr` where it is given), and where T is given, T at `t` and
// the duty freed.
void GiveState(input_list::Sheet& s, const Move& m, const Feed& at, double qr, double t) {
  for (const auto& [path, value] : DrumRow(m.hydrocarbon, m.sump, at, qr).fixes) {
    if (m.byT && path == "QR") continue;
    ASSERT_TRUE(s.spec(path, ZQ_Fixed)) << path << ": " << s.error;
    ASSERT_TRUE(s.fs.SetValue("M." + path, KRValue(value))) << path << ": " << s.fs.Error();
  }
  if (!m.byT) return;
  ASSERT_TRUE(s.spec("T", ZQ_Fixed)) << s.error;
  ASSERT_TRUE(s.fs.SetValue("M.T", KRValue(t))) << s.fs.Error();
  ASSERT_TRUE(s.spec("QR", ZQ_Free)) << s.error;
}

class StageTraceMoved : public ::testing::TestWithParam<Move> {};
TEST_P(StageTraceMoved, SolvesAgainAtTheOwnFlash) {
  const Move& m = GetParam();
  const trace_flash::Flash first = trace_flash::OwnFlash(TraceAt(m.hydrocarbon, m.from, m.vf));
  const double duty = m.from.flow * (first.h - Cold(m.hydrocarbon, m.from));
  const double late = ShareAtTheSecond(m);
  const trace_flash::Flash own = trace_flash::OwnFlash(TraceAt(m.hydrocarbon, m.to, late));
  // The second state within the flash's reach: both phases, one liquid.
  ASSERT_GT(late, 1e-3);
  ASSERT_LT(late, 1.0 - 1e-3);
  ASSERT_TRUE(trace_flash::OneLiquid(TraceAt(m.hydrocarbon, m.to, late), own.t, {1.0 - own.b, own.b}));

  const Row r = DrumRow(m.hydrocarbon, m.sump, m.from, m.byT ? 0.0 : duty);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  ASSERT_NO_FATAL_FAILURE(GiveState(s, m, m.from, duty, first.t));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(solved.ok) << solved.message;
  EXPECT_LE(solved.newton.iterations, 5);
  ExpectAtOwnFlashOf(s.fs, m.hydrocarbon, m.from, m.vf);
  ASSERT_TRUE(trace_flash::OneLiquid(TraceAt(m.hydrocarbon, m.from, m.vf), first.t, {1.0 - first.b, first.b}));

  ASSERT_NO_FATAL_FAILURE(GiveState(s, m, m.to, duty, first.t));
  const zek::SolveResult again = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(again.ok) << again.message;
  EXPECT_LE(again.newton.iterations, 30);
  ExpectAtOwnFlashOf(s.fs, m.hydrocarbon, m.to, late);
  const zek::SolveResult stands = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(stands.ok) << stands.message;
  EXPECT_EQ(stands.newton.iterations, 0);

  const Row fromDefaults = DrumRow(m.hydrocarbon, m.sump, m.to, m.byT ? 0.0 : duty);
  input_list::Sheet d(fromDefaults);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(d, fromDefaults));
  ASSERT_NO_FATAL_FAILURE(GiveState(d, m, m.to, duty, first.t));
  const zek::SolveResult fresh = zek::SolveSteadyState(d.fs);
  ASSERT_TRUE(fresh.ok) << fresh.message;
  ExpectAtOwnFlashOf(d.fs, m.hydrocarbon, m.to, late);
  // The walk's own scalar steps set out from the answer's values, not the
  // types' defaults, and land elsewhere within their step tolerance: a
  // packing whose defaults solve in none may take one Newton step.
  EXPECT_LE(again.newton.iterations, std::max(fresh.newton.iterations, 1));
}

std::vector<Move> Moves() {
  constexpr Feed wet{1e-2, kFlow, kP}, higher{kWater, kFlow, 2.0}, twice{kWater, 2.0 * kFlow, kP},
      half{kWater, 0.5 * kFlow, kP}, more{kWater, 100.0 * kFlow, kP}, less{kWater, 0.01 * kFlow, kP};
  struct Step {
    bool byT;
    double vf;
    Feed from, to;
    const char* what;
  };
  const Step steps[] = {
      {false, 0.1, kFirst, wet, "water_up_from_vf_0_1"},
      {false, 0.5, kFirst, wet, "water_up_from_vf_0_5"},
      {false, 0.1, wet, kFirst, "water_down_from_vf_0_1"},
      {false, 0.5, wet, kFirst, "water_down_from_vf_0_5"},
      {false, 0.5, kFirst, higher, "p_up_from_vf_0_5"},
      {false, 0.1, higher, kFirst, "p_down_from_vf_0_1"},
      {false, 0.5, higher, kFirst, "p_down_from_vf_0_5"},
      {false, 0.5, kFirst, twice, "flow_doubled_from_vf_0_5"},
      {false, 0.1, kFirst, half, "flow_halved_from_vf_0_1"},
      {true, 0.1, kFirst, more, "flow_by_100_from_vf_0_1"},
      {true, 0.5, kFirst, more, "flow_by_100_from_vf_0_5"},
      {true, 0.1, kFirst, less, "flow_by_0_01_from_vf_0_1"},
      {true, 0.5, kFirst, less, "flow_by_0_01_from_vf_0_5"},
      {true, 0.5, wet, kFirst, "water_down_from_vf_0_5"},
  };
  std::vector<Move> moves;
  for (const char* hydrocarbon : {"BENZENE", "TOLUENE", "N-HEXANE", "N-PENTANE"})
    for (bool sump : {false, true})
      for (const Step& k : steps) {
        const bool wet = k.from.water > kWater || k.to.water > kWater;
        const bool beyondOneLiquid = std::strcmp(hydrocarbon, "N-PENTANE") == 0 && wet && k.vf < 0.3;
        if (!beyondOneLiquid) moves.push_back({hydrocarbon, sump, k.byT, k.vf, k.from, k.to, k.what});
      }
  return moves;
}
INSTANTIATE_TEST_SUITE_P(Fluids, StageTraceMoved, ::testing::ValuesIn(Moves()), MoveName);

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const char* hydrocarbon : {"BENZENE", "TOLUENE", "N-HEXANE"})
    for (bool sump : {false, true})
      for (double first : {0.01, 0.1})
        for (bool byT : {false, true}) cases.push_back({hydrocarbon, sump, first, byT});
  return cases;
}
INSTANTIATE_TEST_SUITE_P(Fluids, StageTraceTowardsDew, ::testing::ValuesIn(Cases()), Name);

}  // namespace

namespace {

// The packed drum's liquid over its weir into a sump held at its level
// (S1.LIQOUT to S2.LIQIN), each a drum of "Vapor-Liquid-Liquid" with its
// own vapour outlet and duty: water at a thousandth in the hydrocarbon
// fed to the packing at 25 C, a tenth of it boiled there, a tenth of the
// liquid in the sump.  Then one duty given anew, the sump's own to 99 %
// of its inlet as vapour or the packing's to a half (the sump's inlet
// then moves with the duty held), solved again from the first answer:
// each stage at the test's own flash of what enters it, and the chain
// against the same solved from the defaults at the second state.
struct Chain {
  const char* hydrocarbon;
  bool packingMoved;  // else the sump's duty
};
void PrintTo(const Chain& c, std::ostream* os) {
  *os << c.hydrocarbon << (c.packingMoved ? ", the packing's duty" : ", the sump's duty");
}
std::string ChainName(const ::testing::TestParamInfo<Chain>& i) {
  std::string name = std::string(i.param.hydrocarbon) + (i.param.packingMoved ? "_packing_duty" : "_sump_duty");
  for (char& ch : name)
    if (ch == '-') ch = '_';
  return name;
}

// The two stages' states by the test's own flash: the packing's of the
// feed at `top`, the sump's of the packing's liquid (at its T, its water
// the flash's) at `bottom`, and the duties that bring each there.
struct ChainState {
  trace_flash::Flash packing, sump;
  double liquid;    // kmol/h over the weir
  double qPacking, qSump;
};
ChainState ChainAt(const char* hydrocarbon, double top, double bottom) {
  ChainState c;
  c.packing = trace_flash::OwnFlash(TraceAt(hydrocarbon, kFirst, top));
  c.liquid = kFlow * (1.0 - top);
  const Fluid f = FluidOf(hydrocarbon, kFirst);
  const std::vector<double> x = {1.0 - c.packing.b, c.packing.b};
  const double hIn = f.package().LiquidEnthalpy(c.packing.t, x).v;
  c.sump = trace_flash::OwnFlash({hydrocarbon, "WATER", c.packing.b, kP, bottom});
  c.qPacking = kFlow * (c.packing.h - Cold(hydrocarbon, kFirst));
  c.qSump = c.liquid * (c.sump.h - hIn);
  return c;
}

// The chain built and given: each drum's row below its name, the sump
// without a feed, its liquid from above the packing's.
void GiveChain(zek::Flowsheet& fs, const char* hydrocarbon, const ChainState& at) {
  const Row top = DrumRow(hydrocarbon, false, kFirst, at.qPacking);
  const Row bottom = DrumRow(hydrocarbon, true, kFirst, at.qSump);
  ASSERT_TRUE(fs.SetComponents(input_list::kList, top.components)) << fs.Error();
  for (const auto& [name, r] : {std::pair<std::string, const Row*>{"S1", &top}, {"S2", &bottom}}) {
    ASSERT_NE(fs.AddModel("STAGE", name), nullptr) << fs.Error();
    ASSERT_TRUE(fs.UseList(name, input_list::kList)) << fs.Error();
    for (const auto& [path, value] : r->options) ASSERT_TRUE(fs.SetValue(name + "." + path, value)) << fs.Error();
  }
  ASSERT_TRUE(fs.ConnectStub("S1.FON", "f1")) << fs.Error();
  ASSERT_TRUE(fs.ConnectStub("S2.LIQDRAW", "d1")) << fs.Error();
  ASSERT_TRUE(fs.Connect("S1.LIQOUT", "S2.LIQIN")) << fs.Error();
  for (const auto& [name, r] : {std::pair<std::string, const Row*>{"S1", &top}, {"S2", &bottom}})
    for (const auto& [path, value] : r->fixes) {
      if (name == "S2" && (path.rfind(kFeed, 0) == 0 || path.rfind("LIQIN.", 0) == 0)) continue;
      ASSERT_TRUE(fs.SetSpec(name + "." + path, ZQ_Fixed)) << path << ": " << fs.Error();
      ASSERT_TRUE(fs.SetValue(name + "." + path, KRValue(value))) << path << ": " << fs.Error();
    }
}

double ChainValue(zek::Flowsheet& fs, const std::string& path) {
  auto* v = dynamic_cast<ZQ_REALVARIABLE*>(fs.Find(path));
  EXPECT_NE(v, nullptr) << path;
  return v != nullptr ? v->Value() : NAN;
}
void ExpectChainAt(zek::Flowsheet& fs, const ChainState& at, double top, double bottom) {
  EXPECT_NEAR(ChainValue(fs, "S1.T"), at.packing.t, 1e-4);
  EXPECT_NEAR(ChainValue(fs, "S1.VAPOUT.F"), kFlow * top, 1e-6 * kFlow);
  EXPECT_NEAR(ChainValue(fs, "S1.X1(\"WATER\")"), at.packing.b, 1e-6 * kWater);
  EXPECT_NEAR(ChainValue(fs, "S2.T"), at.sump.t, 1e-4);
  EXPECT_NEAR(ChainValue(fs, "S2.VAPOUT.F"), at.liquid * bottom, 1e-6 * kFlow);
  EXPECT_NEAR(ChainValue(fs, "S2.X1(\"WATER\")"), at.sump.b, 1e-6 * kWater);
}

class StageTraceChain : public ::testing::TestWithParam<Chain> {};
TEST_P(StageTraceChain, SolvesAgainAfterADutyGivenAnew) {
  const Chain& c = GetParam();
  const ChainState first = ChainAt(c.hydrocarbon, 0.1, 0.1);
  const double top = c.packingMoved ? 0.5 : 0.1, bottom = c.packingMoved ? 0.1 : kLate;
  zek::Flowsheet fs;
  ASSERT_NO_FATAL_FAILURE(GiveChain(fs, c.hydrocarbon, first));
  const zek::SolveResult solved = zek::SolveSteadyState(fs);
  ASSERT_TRUE(solved.ok) << solved.message;
  ExpectChainAt(fs, first, 0.1, 0.1);
  // The second state: where the packing's duty moves, the sump's held
  // (its share of vapour then the one its duty gives the new inlet).
  ChainState late = ChainAt(c.hydrocarbon, top, bottom);
  double share = bottom;
  if (c.packingMoved) {
    double lo = 0.0, hi = 1.0;
    for (int k = 0; k < 60; ++k) {
      share = 0.5 * (lo + hi);
      (ChainAt(c.hydrocarbon, top, share).qSump < first.qSump ? lo : hi) = share;
    }
    late = ChainAt(c.hydrocarbon, top, share);
  }
  ASSERT_TRUE(fs.SetValue(c.packingMoved ? "S1.QR" : "S2.QR", KRValue(c.packingMoved ? late.qPacking : late.qSump)))
      << fs.Error();
  const zek::SolveResult again = zek::SolveSteadyState(fs);
  zek::Flowsheet fresh;
  ASSERT_NO_FATAL_FAILURE(GiveChain(fresh, c.hydrocarbon, late));
  const zek::SolveResult defaults = zek::SolveSteadyState(fresh);
  ASSERT_TRUE(defaults.ok) << defaults.message;
  ExpectChainAt(fresh, late, top, share);
  ASSERT_TRUE(again.ok) << again.message;
  ExpectChainAt(fs, late, top, share);
  // The sump's own duty given anew sets its answer aside (0 iterations,
  // 1 from the defaults).  The packing's moves the sump's inlet, which is
  // the packing's outlet joined to it: the walk carries the packing's new
  // start of that outlet over the old solve's value, the sump's answer no
  // longer meets its equations at its given duty and is set aside too, so
  // the chain takes no more than the defaults (kept, it took 4).
  EXPECT_LE(again.newton.iterations, std::max(defaults.newton.iterations, 1)) << defaults.newton.iterations;
}
INSTANTIATE_TEST_SUITE_P(Fluids, StageTraceChain,
                         ::testing::Values(Chain{"BENZENE", false}, Chain{"BENZENE", true}, Chain{"TOLUENE", false},
                                           Chain{"TOLUENE", true}, Chain{"N-HEXANE", false},
                                           Chain{"N-HEXANE", true}),
                         ChainName);

}  // namespace
