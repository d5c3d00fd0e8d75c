// An unknown past one of its bounds fails a run's evaluation as a
// recoverable error (IDA cuts the step), but only by more than the error
// test can tell apart: the test weighs the root mean square of the n
// unknowns' weighted errors, so that one unknown sqrt(n) of its
// tolerance beyond its bound is as near as all of them one tolerance off.
// A fraction whose answer stands a few tolerances beyond its bound of 0
// (a flash at its dew point, its liquid fraction on the clip's slope) runs
// in a system of a hundred unknowns; one far beyond, or a few beyond in
// a system of two, is refused all the same.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/variable_types.h"
#include "platform/zek/zek_integrator.h"
#include "tests/support/model_tests.h"

// X decays from its given start, dX/dt = -X.
class ZQ_TDECAY : public ZQ_Frame<ZQ_TDECAY, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TDECAY(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TDECAY\t2006.5"; }
  ZQ_REALVARIABLE X;
  template <class R>
  void members(R& r) {
    r(X, "X", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, X.SPEC(), ZQ_Initial);
    a(2, X, 1.0);
  }
  VR_EQUATIONS;
};
template <class M>
void ZQ_TDECAY::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("decay", X.DERIVATIVE() + X); });
}
VR_DEFINE_EQUATIONS(ZQ_TDECAY)
VR_MODEL_EXPORTS(TDECAY)

// A decaying X and a fraction FRAC = BEYOND X, BEYOND given: below 0 the
// fraction's answer stands beyond its bound.
class ZQ_TBEYOND : public ZQ_Frame<ZQ_TBEYOND, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TBEYOND(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TBEYOND\t2006.5"; }
  ZQ_REALVARIABLE X, BEYOND;
  ZQ_FRACTION FRAC;
  template <class R>
  void members(R& r) {
    r(X, "X", nullptr);
    r(BEYOND, "BEYOND", nullptr);
    r(FRAC, "FRAC", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, X.SPEC(), ZQ_Initial);
    a(2, X, 1.0);
    a(3, BEYOND.SPEC(), ZQ_Fixed);
  }
  VR_EQUATIONS;
};
template <class M>
void ZQ_TBEYOND::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("decay", X.DERIVATIVE() + X); });
  m.block(2, [&] { m.eq("fraction", FRAC == BEYOND * X); });
}
VR_DEFINE_EQUATIONS(ZQ_TBEYOND)
VR_MODEL_EXPORTS(TBEYOND)

// A fraction that falls through its bound of 0 at t = 1: X rises at 1,
// FRAC == 1 - X.
class ZQ_TLEAVES : public ZQ_Frame<ZQ_TLEAVES, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TLEAVES(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TLEAVES\t2006.5"; }
  ZQ_REALVARIABLE X;
  ZQ_FRACTION FRAC;
  template <class R>
  void members(R& r) {
    r(X, "X", nullptr);
    r(FRAC, "FRAC", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, X.SPEC(), ZQ_Initial);
    a(2, X, 0.0);
  }
  VR_EQUATIONS;
};
template <class M>
void ZQ_TLEAVES::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("rise", X.DERIVATIVE() - 1.0); });
  m.block(2, [&] { m.eq("fraction", FRAC == 1.0 - X); });
}
VR_DEFINE_EQUATIONS(ZQ_TLEAVES)
VR_MODEL_EXPORTS(TLEAVES)

namespace {

// The run stops where the fraction would leave its bounds, and says so:
// IDA's own words name no unknown, the run's message names the fraction,
// its value and its bounds, at every tolerance a user sets.
TEST(IntegratorBounds, ARunStoppedAtABoundNamesTheUnknown) {
  for (const double relTol : {1e-4, 1e-6, 1e-8, 1e-10}) {
    SCOPED_TRACE(relTol);
    zek::Flowsheet fs;
    ASSERT_NE(vandor_test::AddModel<ZQ_TLEAVES>(fs, "TLEAVES", TLEAVESFactory, "L"), nullptr);
    zek::IntegrationOptions o;
    o.relTol = relTol;
    o.absTol = relTol / 100;
    zek::Integrator run(fs, o);
    EXPECT_FALSE(run.IntegrateTo(2.0));
    const std::string& m = run.Report().message;
    EXPECT_NE(m.find("the last evaluation refused: L.FRAC = -"), std::string::npos) << m;
    EXPECT_NE(m.find("left its bounds [0, 1]"), std::string::npos) << m;
    EXPECT_NEAR(run.Report().time, 1.0, 1e-3) << m;
  }
}

struct BeyondCase {
  const char* name;
  int decays;            // models beside the fraction's: the system's size
  double tolerances;     // how far the answer stands beyond 0, in the fraction's absolute tolerance
  bool runs;
};
void PrintTo(const BeyondCase& c, std::ostream* os) { *os << c.name; }

class IntegratorBounds : public ::testing::TestWithParam<BeyondCase> {};

TEST_P(IntegratorBounds, AnAnswerBeyondABoundRunsWhereTheErrorTestCannotTellItApart) {
  const BeyondCase& c = GetParam();
  constexpr double kRelTol = 1e-9, kAbsTol = kRelTol / 100;
  zek::Flowsheet fs;
  auto* b = vandor_test::AddModel<ZQ_TBEYOND>(fs, "TBEYOND", TBEYONDFactory, "B");
  ASSERT_NE(b, nullptr);
  for (int k = 0; k < c.decays; ++k)
    ASSERT_NE((vandor_test::AddModel<ZQ_TDECAY>(fs, "TDECAY", TDECAYFactory, ("D" + std::to_string(k)).c_str())),
              nullptr);
  // The fraction's scale is 1, its start 0.5: its tolerance is kAbsTol.
  ASSERT_TRUE(fs.SetValue("B.BEYOND", KRValue(-c.tolerances * kAbsTol))) << fs.Error();
  zek::IntegrationOptions o;
  o.relTol = kRelTol;
  o.absTol = kAbsTol;
  zek::Integrator run(fs, o);
  // Far beyond, already the start's Newton method holds the fraction at
  // its bound and does not converge.
  const bool ran = run.Start() && run.IntegrateTo(1.0);
  EXPECT_EQ(ran, c.runs) << run.Report().Summary();
  if (c.runs) {
    EXPECT_NEAR(b->X.v(), std::exp(-1.0), 1e-7);
    EXPECT_NEAR(b->FRAC.v(), -c.tolerances * kAbsTol * std::exp(-1.0), 1e-3 * std::fabs(c.tolerances) * kAbsTol);
  }
}

// sqrt(2) and sqrt(101) tolerances of slack.
INSTANTIATE_TEST_SUITE_P(Cases, IntegratorBounds,
                         ::testing::Values(BeyondCase{"inside_the_bound", 0, -0.5, true},
                                           BeyondCase{"a_tolerance_beyond_of_two", 0, 1.0, true},
                                           BeyondCase{"three_beyond_of_two", 0, 3.0, false},
                                           BeyondCase{"three_beyond_of_a_hundred", 99, 3.0, true},
                                           BeyondCase{"thirty_beyond_of_a_hundred", 99, 30.0, false}),
                         [](const ::testing::TestParamInfo<BeyondCase>& i) { return std::string(i.param.name); });

}  // namespace
