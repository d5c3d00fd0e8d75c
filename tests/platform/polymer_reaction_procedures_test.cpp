// The base library's polymer reaction procedures: what each declares, how
// a plug-flow selector binds them (empty arrays beside full ones), and
// evaluation through the procedure object: zero rates without a callback,
// a registered callback's rates, finite-difference derivatives, a changed
// reaction text taken as a changed input, a failing callback.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "platform/base/ferrant.h"
#include "platform/base/polymer_reaction_procedures.h"
#include "tests/support/procedure_declarations.h"

namespace {

template <class P>
vandor_test::Declared declared() {
  ZQ_COMPONENTLISTNAME list;
  P p(false, P::kMode, &list);
  EXPECT_EQ(p.ComponentListName(), &list);
  EXPECT_EQ(p.EnsureCompatibleDLLLoaded(P::Compatibility()), 0) << p.LastError();
  return vandor_test::DeclaredOf(p);
}

TEST(PolymerReactionProcedures, Declarations) {
  vandor_test::ExpectDeclared(
      declared<ZQProc_PREACTIONP_MOL>(),
      {"KR55IF_sppolrxp", "Ferrant", 6, 3, 9, 2, 0, false, false,
       "R0v R0v R1v R1v R2v S1f out:R1 out:R1 out:R2"});
  vandor_test::ExpectDeclared(
      declared<ZQProc_PREACTIONPZN_MOL>(),
      {"KR55IF_sppolrxzn", "Ferrant", 8, 5, 19, 2, 0, false, false,
       "R0v R0v R1v R2v R3v R1v R2v S1f out:R1 out:R2 out:R3 out:R1 out:R2"});
  vandor_test::ExpectDeclared(
      declared<ZQProc_PREACTIONPIO_MOL>(),
      {"KR55IF_sppolrxio", "Ferrant", 7, 4, 17, 2, 0, false, false,
       "R0v R0v R1v R2v R3v R2v S1f out:R1 out:R2 out:R3 out:R2"});
}

// One call's arguments: a variable per real element, a text parameter per
// reaction; bound in declaration order, twice.
struct Arguments {
  std::deque<ZQ_NOTYPE> reals;
  std::deque<ZQ_STRINGPARAMETER> texts;
  std::vector<std::vector<int>> sizes;  // per argument; empty for a scalar
  std::vector<std::vector<ZQ_VarParam*>> elements;

  template <class P>
  static Arguments For(const std::vector<std::vector<int>>& sizes) {
    Arguments a;
    a.sizes = sizes;
    for (int k = 0; k < P::TotalArgs(); ++k) {
      int count = 1;
      for (int s : sizes[static_cast<size_t>(k)]) count *= s;
      auto& list = a.elements.emplace_back();
      for (int e = 0; e < count; ++e) {
        if (P::Type(k) == 5)
          list.push_back(&a.texts.emplace_back());
        else
          list.push_back(&a.reals.emplace_back());
      }
    }
    return a;
  }
  template <class P>
  void Bind(P& p) {
    vandor_test::BindTwice(p, [&] {
      for (size_t k = 0; k < sizes.size(); ++k) {
        if (sizes[k].empty()) {
          p.Argument(*elements[k][0]);
          continue;
        }
        p.Argument();
        for (int s : sizes[k]) p.SetDimensionSize(s);
        for (ZQ_VarParam* e : elements[k]) p.Element(*e);
      }
    });
  }
  void Text(int k, const char* text) {
    ZQ_Value v(text, 0, 0, 0);
    texts[static_cast<size_t>(k)].Assign(&v);
  }
};

// The shapes of the selector's rows: two components, two attributes, two
// segments by three segment attributes, two reactions; with sites, two
// sites by one attribute each kind and one catalyst attribute.
TEST(PolymerReactionProcedures, BindingsOfTheSelector) {
  struct Case {
    const char* what;
    vandor_test::BoundCounts got;
    int words, inputElements, outputElements, nonZeros;
  };
  auto noSites = [](int segments) {
    Arguments a = Arguments::For<ZQProc_PREACTIONP_MOL>(
        {{}, {}, {2}, {2}, {segments, 3}, {2}, {2}, {2}, {segments, 3}});
    ZQ_COMPONENTLISTNAME list;
    ZQProc_PREACTIONP_MOL p(false, 0, &list);
    a.Bind(p);
    return vandor_test::CountsOf(p);
  };
  auto catalyst = [] {
    Arguments a = Arguments::For<ZQProc_PREACTIONPZN_MOL>(
        {{}, {}, {2}, {2, 1}, {2, 2, 1}, {1}, {2, 1}, {2}, {2}, {2, 1}, {2, 2, 1}, {1}, {2, 1}});
    ZQ_COMPONENTLISTNAME list;
    ZQProc_PREACTIONPZN_MOL p(false, 0, &list);
    a.Bind(p);
    return vandor_test::CountsOf(p);
  };
  auto sites = [] {
    // No catalyst-site attributes: an empty array on either side.
    Arguments a = Arguments::For<ZQProc_PREACTIONPIO_MOL>(
        {{}, {}, {2}, {1, 1}, {2, 1, 1}, {1, 0}, {2}, {2}, {1, 1}, {2, 1, 1}, {1, 0}});
    ZQ_COMPONENTLISTNAME list;
    ZQProc_PREACTIONPIO_MOL p(false, 0, &list);
    a.Bind(p);
    return vandor_test::CountsOf(p);
  };
  // Two texts: two 40-character fields, 10 words.
  const Case cases[] = {
      {"no sites", noSites(2), 2 + 2 + 2 + 6 + 10 + 10, 14, 10, 10 * 13},
      {"no sites, no segments", noSites(0), 2 + 2 + 2 + 10 + 4, 8, 4, 4 * 7},
      {"sites and catalyst", catalyst(), 2 + 2 + 2 + 4 + 1 + 2 + 10 + 11, 15, 11, 11 * 14},
      {"sites only", sites(), 2 + 2 + 1 + 2 + 10 + 5, 9, 5, 5 * 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vandor_test::ExpectElementCounts(c.got, c.words, c.inputElements, c.outputElements,
                                     c.nonZeros, false);
  }
}

// Rates of a made-up kinetics over every input value v: output k is
// (k + 1)·Σ_j (j + 1)·v_j², so each derivative is 2(k + 1)(j + 1)·v_j.
int Quadratic(const char*, const double* in, int nIn, double* out, int nOut) {
  double sum = 0.0;
  for (int j = 0; j < nIn; ++j) sum += (j + 1) * in[j] * in[j];
  for (int k = 0; k < nOut; ++k) out[k] = (k + 1) * sum;
  return 0;
}
int Refusing(const char*, const double*, int, double*, int) { return 3; }

class PolymerReactionCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    (*list).SetComponents("WATER\"NITROGEN\"");
    // T, P, Z(2), POLSCALAR(1), POLSEG(1 x 1), REACTIONS(1); RI(2), RSCALAR(1), RSEG(1 x 1).
    args = Arguments::For<ZQProc_PREACTIONP_MOL>({{}, {}, {2}, {1}, {1, 1}, {1}, {2}, {1}, {1, 1}});
    for (size_t k = 0; k < args.reals.size(); ++k) args.reals[k].SetValue(0.1 * (k + 1));
    args.Text(0, "POLY-RX");
  }
  void TearDown() override { zek::ClearUserRoutines(); }
  // The inputs' values in input-value order (the text as 0).
  std::vector<double> inputs() {
    std::vector<double> v;
    for (int k = 0; k < 5; ++k)
      for (ZQ_VarParam* e : args.elements[static_cast<size_t>(k)]) v.push_back(e->Value());
    v.push_back(0.0);
    return v;
  }
  double rate(int k) {
    double sum = 0.0;
    const std::vector<double> in = inputs();
    for (size_t j = 0; j < in.size(); ++j) sum += (j + 1) * in[j] * in[j];
    return (k + 1) * sum;
  }
  ZQ_COMPONENTLISTNAME list;
  Arguments args;
};

TEST_F(PolymerReactionCalls, RatesOfTheRegisteredCallbackAndTheirDifferences) {
  zek::RegisterUserRoutine("poly-rx", Quadratic);  // the registry ignores case
  ZQProc_PREACTIONP_MOL p(false, 0, &list);
  args.Bind(p);
  ASSERT_EQ(p.BindingProblem(), "");
  double res[4], jac[4 * 7];
  int n = 0;
  ASSERT_GE(p.Residuals(res, n), 0) << p.LastError();
  ASSERT_EQ(n, 4);
  for (int k = 0; k < 4; ++k) {
    const double out = args.elements[static_cast<size_t>(6 + (k < 2 ? 0 : k - 1))]
                                    [static_cast<size_t>(k < 2 ? k : 0)]->Value();
    EXPECT_NEAR(res[k], out - rate(k), 1e-12) << k;
  }
  // Each row: 1 for the output, then minus the rate's slope by each of the
  // six real inputs (the text carries no entry).
  n = 0;
  ASSERT_GE(p.Jacobian(jac, n), 0) << p.LastError();
  ASSERT_EQ(n, 4 * 7);
  const std::vector<double> in = inputs();
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(jac[k * 7], 1.0);
    for (int j = 0; j < 6; ++j)
      EXPECT_NEAR(jac[k * 7 + 1 + j], -2.0 * (k + 1) * (j + 1) * in[static_cast<size_t>(j)], 1e-4)
          << k << ", " << j;
  }
}

TEST_F(PolymerReactionCalls, ZeroRatesWithoutACallbackAndANewTextIsANewInput) {
  ZQProc_PREACTIONP_MOL p(false, 0, &list);
  args.Bind(p);
  double res[4];
  int n = 0;
  ASSERT_GE(p.Residuals(res, n), 0) << p.LastError();
  EXPECT_EQ(res[0], args.reals[6].Value());  // RI(1) minus a zero rate
  // Registered now, under another text: the text changes, so the routine
  // runs again although no number did.
  zek::RegisterUserRoutine("POLY-RX-2", Quadratic);
  args.Text(0, "POLY-RX-2");
  n = 0;
  ASSERT_GE(p.Residuals(res, n), 0) << p.LastError();
  EXPECT_NEAR(res[0], args.reals[6].Value() - rate(0), 1e-12);
}

TEST_F(PolymerReactionCalls, NoReactionGivesZeroRates) {
  zek::RegisterUserRoutine("POLY-RX", Quadratic);
  Arguments none = Arguments::For<ZQProc_PREACTIONP_MOL>({{}, {}, {2}, {1}, {1, 1}, {0}, {2}, {1}, {1, 1}});
  for (auto& r : none.reals) r.SetValue(0.5);
  ZQProc_PREACTIONP_MOL p(false, 0, &list);
  none.Bind(p);
  double res[4];
  int n = 0;
  ASSERT_GE(p.Residuals(res, n), 0) << p.LastError();
  for (int k = 0; k < 4; ++k) EXPECT_EQ(res[k], 0.5) << k;
}

TEST_F(PolymerReactionCalls, AFailingCallbackFailsTheCall) {
  zek::RegisterUserRoutine("POLY-RX", Refusing);
  ZQProc_PREACTIONP_MOL p(false, 0, &list);
  args.Bind(p);
  double res[4];
  int n = 0;
  EXPECT_LT(p.Residuals(res, n), 0);
  EXPECT_EQ(n, 4);  // moved past the call's equations
}

}  // namespace
