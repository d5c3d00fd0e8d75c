// The distributed pipe sub-model started in stages and the polymer
// attributes of a solved pipe.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "models/pipes/pipe_int2/pipe_int2.h"
#include "platform/zek/zek_assembly.h"
#include "tests/support/flood_test_support.h"
#include "tests/models/pipes/pipe_int2_holder.h"

namespace {

using Pipe = pipe_test::Holder;
using pipe_test::Options;

// Water entering at 2000 kmol/h, 5 bar and 60 C, cooled through a wall of
// its own by surroundings at 20 C (inlet) to 30 C (outlet); the outlet at 4 bar.
Options Cooled(const char* stage) {
  return {{"VALIDPHASES", KRValue("Liquid-Only")}, {"HTOPT", KRValue("Thermal")},
          {"HTSPEC", KRValue("Yes")},              {"EQHEATCAP", KRValue("Yes")},
          {"INITIALIZE", KRValue(stage)}};
}
pipe_test::Inputs CooledInputs() {
  pipe_test::Inputs v = pipe_test::HolderGeometry();
  v.insert(v.end(), {{"TAMB_OUT", 30.0}, {"IN_F_F", 2000.0}, {"IN_F_P", 5.0}, {"IN_F_Z(WATER)", 1.0},
                     {"T_(0)", 60.0}, {"OUT_P_P", 4.0}, {"DIAM_OUT", 0.1}, {"IN_F_AV", 1.0}});
  return v;
}

void Build(Pipe& p) {
  const zek::BuildResult b = p.fs.Build();
  ASSERT_TRUE(b.ok) << b.error;
}
// The next stage as the holder sets it; the flowsheet is not yet rebuilt.
void SetStage(Pipe& p, const char* stage) {
  ASSERT_TRUE(p.fs.SetValue("M.INITIALIZE", KRValue(stage))) << p.fs.Error();
  ASSERT_NO_FATAL_FAILURE(pipe_test::StageSpecifications(p.fs, stage, 4.0));
}
void Solve(Pipe& p) {
  const zek::SolveResult r = zek::SolveSteadyState(p.fs);
  ASSERT_TRUE(r.ok) << r.message;
}

// The state a stage hands to the next: every point's flow, pressure,
// temperature, enthalpy and wall temperature, every element's holdups.
std::vector<double> State(ZQ_PIPE_INT2& m) {
  std::vector<double> v;
  for (int i = 0; i <= 5; ++i)
    for (double x : {m.F_(i).v(), m.P_(i).v(), m.T_(i).v(), m.H_(i).v(), m.TWALL_(i).v()}) v.push_back(x);
  for (int i = 1; i <= 4; ++i)
    for (double x : {m.MC_(i, "WATER").v(), m.E_(i).v(), m.MOM_(i).v()}) v.push_back(x);
  return v;
}

}  // namespace

// The staged start: "Stage1" (every inner point at the inlet's pressure
// and enthalpy), "Stage2" (the enthalpy rising by the duty per mole, the
// pressures from the momentum balances), "Stage3" and "No" (the holdups'
// balances), each solved from the one before after the option changed and
// the flowsheet rebuilt.  The last equals the pipe solved directly.
TEST(PipeInt2Staged, EachStageStartsFromTheLastAndEndsAtTheDirectSolve) {
  Pipe direct(Cooled("No"), "WATER\"");
  ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(direct.fs, CooledInputs()));
  ASSERT_NO_FATAL_FAILURE(Build(direct));
  ASSERT_NO_FATAL_FAILURE(Solve(direct));
  ZQ_PIPE_INT2& d = direct.m();
  ASSERT_LT(d.T_(5).v(), 59.0);

  Pipe staged(Cooled("Stage1"), "WATER\"");
  ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(staged.fs, CooledInputs()));
  ZQ_PIPE_INT2& m = staged.m();
  const double eps = 1e-5;
  for (const char* stage : {"Stage1", "Stage2", "Stage3", "No"}) {
    SCOPED_TRACE(stage);
    ASSERT_NO_FATAL_FAILURE(SetStage(staged, stage));
    // The rebuild keeps what the stage before solved, the wall temperature
    // included (the pipe's own start value for it, the fluid's temperature,
    // reaches only a wall temperature the rebuild creates).
    const std::vector<double> solved = State(m);
    ASSERT_NO_FATAL_FAILURE(Build(staged));
    const std::string s = stage;
    if (s != "Stage1") {
      EXPECT_EQ(State(m), solved);
    }
    // ... and takes the holdups' specifications from the stage: computed
    // in the first two, states (held at rest here) in the others.
    const ZQ_SpecType holdups = s == "Stage1" || s == "Stage2" ? ZQ_Free : ZQ_RateInitial;
    for (int i = 1; i <= 4; ++i) {
      EXPECT_EQ(m.MC_(i, "WATER").Spec(), holdups) << i;
      EXPECT_EQ(m.E_(i).Spec(), holdups) << i;
    }
    ASSERT_NO_FATAL_FAILURE(Solve(staged));
    for (int i = 1; i <= 4; ++i) {
      if (s == "Stage1") {
        EXPECT_DOUBLE_EQ(m.P_(i).v(), m.IN_F_P.v()) << i;
        EXPECT_DOUBLE_EQ(m.H_(i).v(), m.IN_F_H.v()) << i;
      } else if (s == "Stage2") {
        EXPECT_NEAR(m.H_(i).v() - m.H_(i - 1).v(), m.Q_(i).v() / (m.F_(i).v() + eps),
                    1e-9 * std::fabs(m.H_(i).v()))
            << i;
      }
    }
    if (s == "Stage1") {
      EXPECT_DOUBLE_EQ(m.OUT_P_P.v(), m.IN_F_P.v());
    }
  }
  for (int i = 0; i <= 5; ++i) {
    EXPECT_NEAR(m.F_(i).v(), d.F_(i).v(), 1e-8 * d.F_(i).v()) << i;
    EXPECT_NEAR(m.P_(i).v(), d.P_(i).v(), 1e-8 * d.P_(i).v()) << i;
    EXPECT_NEAR(m.T_(i).v(), d.T_(i).v(), 1e-8 * d.T_(i).v()) << i;
    EXPECT_NEAR(m.H_(i).v(), d.H_(i).v(), 1e-8 * std::fabs(d.H_(i).v())) << i;
    EXPECT_NEAR(m.TWALL_(i).v(), d.TWALL_(i).v(), 1e-8 * d.TWALL_(i).v()) << i;
  }
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(m.MC_(i, "WATER").v(), d.MC_(i, "WATER").v(), 1e-8 * d.MC_(i, "WATER").v()) << i;
    EXPECT_NEAR(m.E_(i).v(), d.E_(i).v(), 1e-8 * std::fabs(d.E_(i).v())) << i;
  }
  EXPECT_NEAR(m.DPIN.v(), d.DPIN.v(), 1e-10);
}

namespace {
// Benzene carrying 2 % polyethylene (per repeat unit) of two segment
// types, 1000 kmol/h at 5 bar and 60 C into the fixture's pipe, out at
// 4 bar; the polymer enters with constant attributes.
struct PolymerPipe : Pipe {
  explicit PolymerPipe(const char* stage = "No")
      : Pipe({{"VALIDPHASES", KRValue("Liquid-Only")}, {"POLYMERPROP", KRValue("Yes")},
              {"INITIALIZE", KRValue(stage)}},
             "BENZENE\"PE\"") {
    auto& list = fs.ComponentList("Default").OPTIONS;
    list.Set("POLYMER", KRValue(ZQ_StrSetValue("PE\"")));
    list.Set("SEGMENTS", KRValue(ZQ_StrSetValue("ETH-SEG\"BUT-SEG\"")));
    EXPECT_NO_FATAL_FAILURE(Build(*this));
    pipe_test::Inputs v = pipe_test::HolderGeometry();
    v.insert(v.end(), {{"IN_F_F", 1000.0}, {"IN_F_P", 5.0}, {"IN_F_Z(BENZENE)", 0.98}, {"IN_F_Z(PE)", 0.02},
                       {"T_(0)", 60.0}, {"OUT_P_P", 4.0}, {"DIAM_OUT", 0.1}, {"IN_F_AV", 1.0},
                       {"IN_F_ZMOMC", kZmom}, {"IN_F_SMOMC", kSmom}, {"IN_F_SFLOWC(ETH-SEG)", kEth},
                       {"IN_F_SFLOWC(BUT-SEG)", kBut}});
    EXPECT_NO_FATAL_FAILURE(flood_test::FixInputs(fs, v));
    EXPECT_NO_FATAL_FAILURE(Build(*this));
  }
  static constexpr double kZmom = 0.002, kSmom = 0.9, kEth = 0.03, kBut = 0.01;
};
}  // namespace

// Constant inlet attributes: at steady state every point carries the
// inlet's, the holdups are the attribute per unit polymer mass times the
// element's polymer mass (plus 0.001), and the polymer's surface tension
// follows the parachor rule from the solved density.  Started in stages,
// the pipe reaches the same holdups.
TEST(PipeInt2Staged, PolymerAttributesOfASolvedPipe) {
  PolymerPipe p;
  ASSERT_NO_FATAL_FAILURE(Solve(p));
  ZQ_PIPE_INT2& m = p.m();
  const double mwc = m.MWC("PE").v();
  EXPECT_NEAR(mwc, 28.054, 1e-12);
  const double tight = 1e-12;
  for (int i = 0; i <= 5; ++i) {
    EXPECT_NEAR(m.ZMOMC_(i).v(), PolymerPipe::kZmom, tight) << i;
    EXPECT_NEAR(m.SMOMC_(i).v(), PolymerPipe::kSmom, tight) << i;
    EXPECT_NEAR(m.SFLOWC_(i, "ETH-SEG").v(), PolymerPipe::kEth, tight) << i;
    EXPECT_NEAR(m.SFLOWC_(i, "BUT-SEG").v(), PolymerPipe::kBut, tight) << i;
  }
  for (int i = 1; i <= 4; ++i) {
    const double mass = 0.001 + m.MC_(i, "PE").v() * mwc;
    ASSERT_GT(m.MC_(i, "PE").v(), 0.01) << i;
    EXPECT_NEAR(m.MZMOM_(i).v(), m.ZMOMC_(i).v() * mass, tight) << i;
    EXPECT_NEAR(m.MSMOM_(i).v(), m.SMOMC_(i).v() * mass, tight) << i;
    EXPECT_NEAR(m.MSEG_(i, "BUT-SEG").v(), m.SFLOWC_(i, "BUT-SEG").v() * mass, tight) << i;
  }
  // Point 2: both segment types have the parachor 181.8.
  const double eth = m.SFLOWC_(2, "ETH-SEG").v(), but = m.SFLOWC_(2, "BUT-SEG").v();
  const double parachor = (181.8 * eth + 181.8 * but) / (eth + but);
  ASSERT_GT(m.RHOPOL_(2).v(), 0.0);
  const double x = 0.001 * parachor * m.RHOPOL_(2).v() * mwc * m.ZMOMC_(2).v();
  EXPECT_NEAR(m.SIGMA_P_(2).v(), 0.001 * std::pow(x, 4), 1e-12 * m.SIGMA_P_(2).v());

  PolymerPipe staged("Stage1");
  for (const char* stage : {"Stage1", "Stage2", "Stage3", "No"}) {
    SCOPED_TRACE(stage);
    ASSERT_NO_FATAL_FAILURE(SetStage(staged, stage));
    ASSERT_NO_FATAL_FAILURE(Build(staged));
    ASSERT_NO_FATAL_FAILURE(Solve(staged));
  }
  ZQ_PIPE_INT2& s = staged.m();
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(s.MZMOM_(i).v(), m.MZMOM_(i).v(), 1e-8 * m.MZMOM_(i).v()) << i;
    EXPECT_NEAR(s.MSEG_(i, "ETH-SEG").v(), m.MSEG_(i, "ETH-SEG").v(), 1e-8 * m.MSEG_(i, "ETH-SEG").v()) << i;
    EXPECT_NEAR(s.P_(i).v(), m.P_(i).v(), 1e-8 * m.P_(i).v()) << i;
  }
}
