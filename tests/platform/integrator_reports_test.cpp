// A value its model only reports (ZQ_REALVARIABLE::ReportOnly) has no
// weight in a run's error test: a quantity with a sharp peak where the
// state passes through zero, as a friction factor 64/Re has at rest, asks
// the steps there to follow the peak when weighed, and leaves them to the
// state when reported.  The mark holds only where no other equation reads
// the value: read by one, it is weighed as any other.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/zek/zek_integrator.h"
#include "tests/support/model_tests.h"

// S falls at 1 from 1, through 0 at t = 1; R = 1 / (S^2 + 1e-6), which
// peaks at 1e6 there.  MARK reports R; READ has Y = R read it besides.
class ZQ_TPEAK : public ZQ_Frame<ZQ_TPEAK, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TPEAK(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TPEAK\t2006.5"; }
  ZQ_REALVARIABLE S, R, Y;
  ZQ_INTEGERPARAMETER MARK, READ;
  template <class R_>
  void members(R_& r) {
    r(S, "S", nullptr);
    r(R, "R", nullptr);
    r(Y, "Y", nullptr);
    r(MARK, "MARK", nullptr);
    r(READ, "READ", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, S.SPEC(), ZQ_Initial);
    a(2, S, 1.0);
    a(3, R, 1.0);
    if (MARK.v() != 0) R.ReportOnly();
  }
  VR_EQUATIONS;
};
template <class M>
void ZQ_TPEAK::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("fall", S.DERIVATIVE() + 1.0); });
  m.block(2, [&] { m.eq("peak", R * (S * S + 1e-6) == 1.0); });
  m.block(3, [&] {
    if (READ.v() != 0)
      m.eq("read", Y == R);
    else
      m.eq("apart", Y == 1.0);
  });
}
VR_DEFINE_EQUATIONS(ZQ_TPEAK)
VR_MODEL_EXPORTS(TPEAK)

namespace {

struct PeakRun {
  int steps = 0;
  double atPeak = 0.0, atEnd = 0.0;
};

// The run to t = 2 at relTol 1e-6, with R marked and read as given.
PeakRun PeakRunOf(bool mark, bool read) {
  zek::Flowsheet fs;
  auto* p = vandor_test::AddModel<ZQ_TPEAK>(fs, "TPEAK", TPEAKFactory, "P");
  EXPECT_NE(p, nullptr);
  PeakRun r;
  if (p == nullptr) return r;
  EXPECT_TRUE(fs.SetValue("P.MARK", KRValue(mark ? 1 : 0))) << fs.Error();
  EXPECT_TRUE(fs.SetValue("P.READ", KRValue(read ? 1 : 0))) << fs.Error();
  zek::IntegrationOptions o;
  o.relTol = 1e-6;
  o.absTol = 1e-8;
  zek::Integrator run(fs, o);
  EXPECT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
  r.atPeak = p->R.v();
  EXPECT_TRUE(run.IntegrateTo(2.0)) << run.Report().Summary();
  r.atEnd = p->R.v();
  r.steps = run.Report().steps;
  return r;
}

TEST(IntegratorReports, AReportedPeakLeavesTheStepsToTheState) {
  const PeakRun weighed = PeakRunOf(false, false), reported = PeakRunOf(true, false);
  // Reported, R still follows S at every point: the peak's value at t = 1
  // and 1 / (1 + 1e-6) at the end.
  EXPECT_NEAR(reported.atPeak, 1e6, 1e-6 * 1e6);
  EXPECT_NEAR(reported.atEnd, 1.0 / (1.0 + 1e-6), 1e-9);
  EXPECT_NEAR(weighed.atPeak, 1e6, 1e-6 * 1e6);
  // The weighed peak asks for the steps (some 1,200); reported, the
  // falling state alone does (some 25).
  EXPECT_LT(10 * reported.steps, weighed.steps) << reported.steps << " against " << weighed.steps;
  // Read by another equation the mark is not taken: the run is the one
  // with R unmarked, step for step.
  EXPECT_EQ(PeakRunOf(true, true).steps, PeakRunOf(false, true).steps);
}

}  // namespace
