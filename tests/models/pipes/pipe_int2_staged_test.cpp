// The distributed pipe sub-model started in stages and the polymer
// attributes of a solved pipe.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "models/pipes/pipe_int2/pipe_int2.h"
#include "platform/zek/zek_assembly.h"
#include "tests/models/column/flood_test_support.h"
#include "tests/models/pipes/pipe_int2_holder.h"

namespace {

using Pipe = pipe_test::Holder;
using pipe_test::Options;

// Water entering at 2000 kmol/h, 5 bar and 60 C, cooled through the wall by
// surroundings at 20 C (inlet) to 30 C (outlet); the outlet at 4 bar.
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
    ASSERT_TRUE(staged.fs.SetValue("M.INITIALIZE", KRValue(stage))) << staged.fs.Error();
    ASSERT_NO_FATAL_FAILURE(pipe_test::StageSpecifications(staged.fs, stage, 4.0));
    // The rebuild keeps what the stage before solved, the wall temperature
    // included (the pipe's own start value for it, the fluid's temperature,
    // reaches only a wall temperature the rebuild creates).
    const std::vector<double> solved = State(m);
    ASSERT_NO_FATAL_FAILURE(Build(staged));
    const std::string s = stage;
    if (s != "Stage1") {
      EXPECT_EQ(State(m), solved);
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
