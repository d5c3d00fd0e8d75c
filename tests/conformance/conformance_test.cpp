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

// Global links out of name order: ZETA declared ahead of ALPHA and BETA.
class ZQ_TAHEAD : public ZQ_Frame<ZQ_TAHEAD, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TAHEAD(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TAHEAD\t2006.5"; }
  ZQ_Global<ZQ_REALPARAMETER> ZETA, ALPHA, BETA;
  ZQ_NOTYPE X;
  template <class R>
  void members(R& r) {
    r(ZETA, "ZETA", nullptr);
    r(ALPHA, "ALPHA", nullptr);
    r(BETA, "BETA", nullptr);
    r(X, "X", nullptr);
  }
  template <class A>
  void globalDefaults(A& a) {
    a(1, *ZETA, 1.0);
    a(2, *ALPHA, 2.0);
    a(3, *BETA, 3.0);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TAHEAD::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("x", X == X * X); });
}
VR_DEFINE_EQUATIONS(ZQ_TAHEAD)
VR_MODEL_EXPORTS(TAHEAD)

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

// Global links declared ahead of the name order are accepted only where
// the case names them, in their order.
TEST(ConformanceCheck, GlobalsDeclaredAhead) {
  struct Case {
    std::vector<std::string> ahead;
    std::string problem;  // empty when the model conforms
  };
  const Case cases[] = {
      {{}, "M (TAHEAD): global link ALPHA out of lower-case name order"},
      {{"ZETA"}, ""},
      {{"ALPHA"}, "M (TAHEAD): global link ZETA where ALPHA is declared ahead"},
      {{"ZETA", "OMEGA"}, "M (TAHEAD): global link ALPHA where OMEGA is declared ahead"},
  };
  for (const Case& c : cases) {
    auto problems = conformance::Verify(
        {.type = "TAHEAD", .factory = TAHEADFactory, .values = {{"X", 0.5}}, .globalsAhead = c.ahead});
    if (c.problem.empty()) {
      EXPECT_TRUE(problems.empty()) << problems.front();
    } else {
      EXPECT_EQ(problems, std::vector<std::string>{c.problem});
    }
  }
}

}  // namespace
