// A run whose matrix needs other pivots than those its first analysis
// chose.  X' = -K drains X from 1 through 0, and two readings Z1, Z2 are
// held to Z1 = X, Z2 = 2 - X through a pair of rows whose weights move
// apart: A on the diagonal, 1 while X > 0 and 0 from X = 0 on (a weight
// switched off, clipped as max(0, min(1, 1e300 X))), and S = max(H - X, 0)
// across it, growing from X = H down:
//
//   A (Z1 - X) + S (Z2 - 2 + X) = 0,   A (Z2 - 2 + X) - S (Z1 - X) = 0,
//
// a matrix [[A, S], [-S, A]] in Z1, Z2 that is regular while A or S is
// not 0 (its determinant A^2 + S^2).  The run's first matrices (X above
// H) have S = 0 exactly, so the pivots fall on the A entries whatever the
// order; once X is below 0, A is exactly 0 there, and a refactorisation
// on those pivots fails at every step, however short: only a matrix
// pivoted afresh (on the S entries) carries the run on.  Refactorised on
// the first pivots alone, every run here stopped at X = 0 on steps of
// round-off.  A weight fading to 0 (max(X, 0)) is no such case: its pivot
// is tiny before it is 0, and KLU's own check of the pivots' ratio
// factorises afresh there.  The readings have their closed form whatever
// the weights.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/zek/zek_integrator.h"
#include "tests/support/model_tests.h"
#include "tests/support/run_options.h"

class ZQ_PIVOTSWAP : public ZQ_Frame<ZQ_PIVOTSWAP, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_PIVOTSWAP(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PIVOTSWAP\t2006.5"; }
  ZQ_REALVARIABLE X, Z1, Z2, K, H;
  template <class R>
  void members(R& r) {
    r(X, "X", nullptr);
    r(Z1, "Z1", nullptr);
    r(Z2, "Z2", nullptr);
    r(K, "K", nullptr);
    r(H, "H", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, X.SPEC(), ZQ_Initial);
    a(2, X, 1.0);
    a(3, K.SPEC(), ZQ_Fixed);
    a(4, K, 1.0);
    a(5, H.SPEC(), ZQ_Fixed);
    a(6, H, 0.5);
  }
  VR_EQUATIONS;
};

template <class Sys>
void ZQ_PIVOTSWAP::equationsBody(Sys& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("drain", X.DERIVATIVE() == -K); });
  m.block(2, [&] {
    auto a = [&] { return max(0.0, min(1.0, 1e300 * X)); };
    auto s = [&] { return max(H - X, 0.0); };
    m.eq("first", a() * (Z1 - X) + s() * (Z2 - 2.0 + X) == 0.0);
    m.eq("second", a() * (Z2 - 2.0 + X) - s() * (Z1 - X) == 0.0);
  });
}
VR_DEFINE_EQUATIONS(ZQ_PIVOTSWAP)
VR_MODEL_EXPORTS(PIVOTSWAP)

namespace {

// Drained at rates a decade apart each way, at the tolerances a user
// sets, to X = -1 and on: X = 1 - K t, Z1 = X, Z2 = 2 - X by hand.
TEST(IntegratorPivots, ARunWhosePivotGoesToZeroGoesOnOnAMatrixPivotedAfresh) {
  for (double k : {1.0, 10.0, 0.1}) {
    SCOPED_TRACE(k);
    for (double relTol : {1e-4, 1e-6, 1e-8, 1e-10}) {
      SCOPED_TRACE(relTol);
      zek::Flowsheet fs;
      auto* m = vandor_test::AddModel<ZQ_PIVOTSWAP>(fs, "PIVOTSWAP", PIVOTSWAPFactory, "M");
      ASSERT_NE(m, nullptr);
      ASSERT_TRUE(fs.SetValue("M.K", KRValue(k))) << fs.Error();
      zek::Integrator run(fs, run_options::RunAt(relTol));
      for (double t : {0.25 / k, 0.75 / k, 2.0 / k, 5.0 / k}) {
        SCOPED_TRACE(t);
        if (!run.IntegrateTo(t)) {
          ADD_FAILURE() << run.Report().Summary();
          break;
        }
        const double x = 1.0 - k * t;
        EXPECT_NEAR(m->X.v(), x, 10.0 * relTol * (1.0 + std::abs(x)));
        EXPECT_NEAR(m->Z1.v(), m->X.v(), 10.0 * relTol * (1.0 + std::abs(x)));
        EXPECT_NEAR(m->Z2.v(), 2.0 - m->X.v(), 10.0 * relTol * (1.0 + std::abs(x)));
      }
    }
  }
}

}  // namespace
