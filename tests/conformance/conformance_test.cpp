// The conformance check itself: it must catch a model whose analytic
// Jacobian is wrong, and name the equation and quantity.
#include <gtest/gtest.h>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/ferrant.h"
#include "tests/conformance/conformance.h"

class ZQ_TWRONG : public ZQ_Frame<ZQ_TWRONG, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TWRONG(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TWRONG\t2006.5"; }
  ZQ_NOTYPE X, Y;
  bool breakJacobian = false;
  template <class R>
  void members(R& r) {
    r(X, "X", nullptr);
    r(Y, "Y", nullptr);
  }
  VR_EQUATIONS;
  // A deliberately wrong entry, as a hand-written rule might give.
  int Jacobian(double* jac, int group, int start) override {
    int end = ZQ_Frame::Jacobian(jac, group, start);
    if (breakJacobian && end > start + 1) jac[start + 1] *= 1.5;
    return end;
  }
};

template <class M>
void ZQ_TWRONG::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("product", X == Y * exp(Y)); });
}
VR_DEFINE_EQUATIONS(ZQ_TWRONG)
VR_MODEL_EXPORTS(TWRONG)

namespace {

TEST(ConformanceCheck, PassesACorrectModel) {
  auto problems = conformance::Verify({.type = "TWRONG", .factory = TWRONGFactory,
                                       .values = {{"X", 1.0}, {"Y", 0.3}}});
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(ConformanceCheck, NamesAWrongJacobianEntry) {
  auto problems = conformance::Verify(
      {.type = "TWRONG",
       .factory = TWRONGFactory,
       .values = {{"X", 1.0}, {"Y", 0.3}},
       .prepare = [](zek::Flowsheet&, ZQ_ModelType& m, bool) {
         static_cast<ZQ_TWRONG&>(m).breakJacobian = true;
       }});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("d product (row 0) / d M.Y: analytic"), std::string::npos)
      << problems[0];
}

}  // namespace
