// Refusals of given values (m.refuseGiven): a relation of the values a
// solve is given that no answer can meet is named before any Newton step,
// as a value outside its range is; a relation that reads a value the solve
// finds says nothing; one under a run-time conditional is weighed in the
// branch given values choose, and not at all where the branch waits for
// the solve; evaluations never read it.
#include <gtest/gtest.h>

#include <string>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_initialisation.h"
#include "tests/support/model_tests.h"

// A tank of cross-section AREA and height HT holding V below LEVEL, its
// outflow FOUT from the inflow FIN and the change of the level.  Above
// the middle of its height the tank narrows to the cross-section NECK,
// which a neck wider than the tank cannot do.
class ZQ_TGIVEN : public ZQ_Frame<ZQ_TGIVEN, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TGIVEN(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TGIVEN\t2006.5"; }
  ZQ_REALVARIABLE LEVEL, HT, AREA, V, FIN, FOUT, NECK;
  template <class R>
  void members(R& r) {
    r(LEVEL, "LEVEL", nullptr);
    r(HT, "HT", nullptr);
    r(AREA, "AREA", nullptr);
    r(V, "V", nullptr);
    r(FIN, "FIN", nullptr);
    r(FOUT, "FOUT", nullptr);
    r(NECK, "NECK", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    int seq = 0;
    auto give = [&](ZQ_REALVARIABLE& v, double x) {
      a(++seq, v.SPEC(), ZQ_Fixed);
      a(++seq, v, x);
    };
    give(HT, 2.0), give(AREA, 1.5), give(FIN, 10.0), give(NECK, 0.5), give(LEVEL, 0.5);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TGIVEN::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    m.refuseGiven(
        LEVEL > HT, [&] { return PathName() + ": LEVEL = {} m is above the top, HT = {} m: give a lower LEVEL"; },
        LEVEL, HT);
    m.cond(
        "neck", LEVEL > 0.5 * HT,
        [&] {
          m.refuseGiven(
              NECK > AREA, [&] { return PathName() + ": the neck NECK = {} is wider than the tank, AREA = {}"; },
              NECK, AREA);
          m.eq("necked", V == AREA * (0.5 * HT) + NECK * (LEVEL - 0.5 * HT));
        },
        [&] { m.eq("straight", V == AREA * LEVEL); });
    m.eq("balance", LEVEL.DERIVATIVE() * AREA == FIN - FOUT);
  });
}
VR_DEFINE_EQUATIONS(ZQ_TGIVEN)
VR_MODEL_EXPORTS(TGIVEN)

namespace {

class GivenRelations : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(vandor_test::AddModel<ZQ_TGIVEN>(fs, "TGIVEN", TGIVENFactory, "M"), nullptr); }
  ZQ_TGIVEN& model() { return *static_cast<ZQ_TGIVEN*>(fs.Model("M")); }
  void give(const char* path, double x) {
    ASSERT_TRUE(fs.SetSpec(std::string("M.") + path, ZQ_Fixed)) << fs.Error();
    ASSERT_TRUE(fs.SetValue(std::string("M.") + path, KRValue(x))) << fs.Error();
  }
  zek::Flowsheet fs;
};

TEST_F(GivenRelations, AreRefusedBeforeAnyNewtonStepWithTheirValues) {
  zek::SolveResult fine = zek::SolveSteadyState(fs);
  ASSERT_TRUE(fine.ok) << fine.message;
  EXPECT_DOUBLE_EQ(model().V.v(), 0.75);

  give("LEVEL", 3.0);
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.newton.iterations, 0);
  EXPECT_EQ(r.message, "given values that cannot be together:\n  M: LEVEL = 3 m is above the top, HT = 2 m: give a lower LEVEL");
  // Every assembly refuses them, whatever solve follows.
  zek::Assembly a(fs);
  EXPECT_FALSE(a.Assemble());
  EXPECT_EQ(a.Error(), r.message);

  // Evaluations do not read it: the residuals at the refused values are
  // the equations' own.
  zek::PreparedObject prep;
  ASSERT_TRUE(vandor_test::Prepare(model(), prep));
  std::vector<double> res(static_cast<size_t>(prep.equations), -1.0);
  ASSERT_GE(model().Residuals(res.data(), 0, 0), 0);
  EXPECT_DOUBLE_EQ(res[0], model().V.v() - (1.5 * 1.0 + 0.5 * 2.0));
}

TEST_F(GivenRelations, SayNothingWhereTheSolveFindsAValueTheyRead) {
  // The level found from a given volume: above the top or not, it is an
  // answer's matter.
  ASSERT_TRUE(fs.SetSpec("M.LEVEL", ZQ_Free));
  give("V", 4.5);
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  // 1.5 m3 below the middle, the other 3 m3 in the neck of 0.5 m2.
  EXPECT_NEAR(model().LEVEL.v(), 1.0 + 3.0 / 0.5, 1e-12);
}

TEST_F(GivenRelations, UnderAConditionalAreWeighedInTheBranchGivenValuesChoose) {
  give("NECK", 2.0);  // wider than the tank
  // Below the middle the neck is not read.
  const zek::SolveResult low = zek::SolveSteadyState(fs);
  ASSERT_TRUE(low.ok) << low.message;
  give("LEVEL", 1.5);
  const zek::SolveResult high = zek::SolveSteadyState(fs);
  EXPECT_FALSE(high.ok);
  EXPECT_EQ(high.newton.iterations, 0);
  EXPECT_EQ(high.message, "given values that cannot be together:\n  M: the neck NECK = 2 is wider than the tank, AREA = 1.5");
  // Both refusals at once, in the record's order.
  give("LEVEL", 3.0);
  const zek::SolveResult both = zek::SolveSteadyState(fs);
  EXPECT_EQ(both.message,
            "given values that cannot be together:\n  M: LEVEL = 3 m is above the top, HT = 2 m: give a lower LEVEL"
            "\n  M: the neck NECK = 2 is wider than the tank, AREA = 1.5");
  // A level the solve finds decides the branch only then: nothing is
  // refused before it, and the answer is the necked tank's.
  ASSERT_TRUE(fs.SetSpec("M.LEVEL", ZQ_Free));
  give("V", 1.5 + 2.0 * 0.5);
  const zek::SolveResult found = zek::SolveSteadyState(fs);
  ASSERT_TRUE(found.ok) << found.message;
  EXPECT_NEAR(model().LEVEL.v(), 1.5, 1e-12);
}

TEST_F(GivenRelations, ReadTheValuesARunStartsFrom) {
  // A level held at the start of a run (specification 2) is given there,
  // and found by a steady solve.
  ASSERT_TRUE(fs.SetSpec("M.LEVEL", ZQ_Initial));
  ASSERT_TRUE(fs.SetValue("M.LEVEL", KRValue(3.0)));
  give("V", 1.0);
  const zek::SolveResult steady = zek::SolveSteadyState(fs);
  ASSERT_TRUE(steady.ok) << steady.message;
  ASSERT_TRUE(fs.SetSpec("M.V", ZQ_Free));
  ASSERT_TRUE(fs.SetValue("M.LEVEL", KRValue(3.0)));
  const zek::InitialisationResult start = zek::SolveInitialisation(fs, false, {});
  EXPECT_FALSE(start.ok);
  EXPECT_EQ(start.newton.iterations, 0);
  EXPECT_NE(start.message.find("M: LEVEL = 3 m is above the top, HT = 2 m"), std::string::npos) << start.message;
}

}  // namespace
