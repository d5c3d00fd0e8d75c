// A conditional's row stands for one equation per branch: the host's
// reports name the one in force at the current values, the other after it.
#include <gtest/gtest.h>

#include <string>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/zek/zek_assembly.h"
#include "tests/support/model_tests.h"

// X follows S up or down by the sign of S.
class ZQ_TBRANCHNAMES : public ZQ_Frame<ZQ_TBRANCHNAMES, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TBRANCHNAMES(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TBRANCHNAMES\t2006.5"; }
  ZQ_REALVARIABLE S, X;
  template <class R>
  void members(R& r) {
    r(S, "S", nullptr);
    r(X, "X", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, S.SPEC(), ZQ_Fixed);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TBRANCHNAMES::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    m.cond(1, S >= 0, [&] { m.eq("up", X - S); }, [&] { m.eq("down", S + X); });
  });
}
VR_DEFINE_EQUATIONS(ZQ_TBRANCHNAMES)
VR_MODEL_EXPORTS(TBRANCHNAMES)

namespace {

TEST(BranchNames, TheRowIsNamedByTheBranchInForce) {
  struct Case {
    double s;
    const char* name;
  } cases[] = {{1.0, "M: up [row 0] at M.X (the branch of ZQ_If1 in force; on another branch down)"},
               {-1.0, "M: down [row 0] at M.S (the branch of ZQ_If1 in force; on another branch up)"}};
  for (const Case& c : cases) {
    zek::Flowsheet fs;
    ASSERT_NE(vandor_test::AddModel<ZQ_TBRANCHNAMES>(fs, "TBRANCHNAMES", TBRANCHNAMESFactory, "M"), nullptr);
    ASSERT_TRUE(fs.Build().ok) << fs.Error();
    ASSERT_TRUE(fs.SetValue("M.S", KRValue(c.s))) << fs.Error();
    zek::Assembly a(fs);
    ASSERT_TRUE(a.Assemble()) << a.Error();
    EXPECT_EQ(a.EquationName(0), c.name);
  }
}

}  // namespace
