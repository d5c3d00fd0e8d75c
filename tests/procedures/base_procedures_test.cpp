// Declarations of the base library's property-independent procedures:
// what each declares, how the models bind each, and evaluation through the
// procedure objects (limit, log mean with its flow-direction text, mixture
// molar weight on a component list).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/ferrant.h"
#include "platform/base/option_types.h"
#include "platform/base/property_procedures.h"
#include "tests/support/procedure_declarations.h"

namespace {

using vandor_test::Declared;
using vandor_test::kTakesList;

template <class P>
Declared declared() {
  ZQ_COMPONENTLISTNAME list;
  const auto p = vandor_test::MakeProcedure<P>(false, P::kMode, &list);
  // A list given to the constructor is the one the calls open.
  EXPECT_EQ(p->ComponentListName(), kTakesList<P> ? &list : nullptr) << p->ProcedureName();
  EXPECT_EQ(p->Mode(), P::kMode) << p->ProcedureName();
  EXPECT_EQ(p->EnsureCompatibleDLLLoaded(P::Compatibility()), 0) << p->LastError();
  return vandor_test::DeclaredOf(*p);
}

TEST(BaseProcedures, Declarations) {
  struct Case {
    Declared (*get)();
    Declared expected;
  } cases[] = {
      {declared<ZQProc_PLIMIT>,
       {"KR55IF_splimit", "Ferrant", 3, 1, 0, 1, 0, true, false, "R0v R0f R0f out:R0"}},
      {declared<ZQProc_PLMTD>,
       {"KR55IF_splmtd", "Ferrant", 5, 1, 0, 1, 20, true, false, "R0v R0v R0v R0v S0f out:R0"}},
      {declared<ZQProc_PCOPY1>,
       {"KR55IF_spcopy1", "Ferrant", 1, 1, 0, 1, 0, true, false, "R0v out:R0"}},
      {declared<ZQProc_PPHASEFAC>,
       {"KR55IF_spphasefac", "Ferrant", 2, 1, 0, 1, 20, true, false, "R0v R0v out:R0"}},
      {declared<ZQProc_PMOLWEIGHT>,
       {"KR55IF_spmolweight", "Ferrant", 1, 1, 1, 2, 0, true, false, "R1v out:R0"}},
      {declared<ZQProc_PSOLMODE>,
       {"KR55IF_spsolmode", "Ferrant", 0, 1, 0, 2, 0, true, true, "out:R0"}},
      {declared<ZQProc_PMOLWEIGHTS>,
       {"KR55IF_spmolweights", "Ferrant", 0, 1, 1, 2, 0, true, false, "out:R1"}},
  };
  for (const auto& c : cases) vandor_test::ExpectDeclared(c.get(), c.expected);
}

// The argument lists as the models bind them, twice, each pass closed by
// LastArgument: variables by reference, limits as real parameters, the
// flow direction as an option parameter or a constant text, the
// composition as a vector shorter than or as long as the list.
TEST(BaseProcedures, BindingsOfTheCallers) {
  using vandor_test::BindScalars;
  using vandor_test::BindTwice;
  using vandor_test::BoundCounts;
  using vandor_test::CountsOf;
  ZQ_NOTYPE v[6], out;
  ZQ_REALPARAMETER lower, upper;
  ZQ_LMTDFLOWDIRTYPE direction;
  ZQ_COMPONENTLISTNAME list;
  (*list).SetComponents("WATER\"NITROGEN\"METHANE\"");

  auto limit = [&] {
    ZQProc_PLIMIT p(false, 0);
    BindScalars(p, v[0], lower, upper, out);
    return CountsOf(p);
  };
  auto lmtd = [&](bool option) {
    ZQProc_PLMTD p(false, 20);
    BindTwice(p, [&] {
      for (int k = 0; k < 4; ++k) p.Argument(v[k]);
      if (option)
        p.Argument(direction);
      else
        p.Argument("Cocurrent");
      p.Argument(out);
    });
    return CountsOf(p);
  };
  auto copy = [&] {
    ZQProc_PCOPY1 p(false, 0);
    BindScalars(p, v[0], out);
    return CountsOf(p);
  };
  auto phase = [&] {
    ZQProc_PPHASEFAC p(false, 20);
    BindScalars(p, v[0], v[1], out);
    return CountsOf(p);
  };
  auto molweight = [&](int n) {
    ZQProc_PMOLWEIGHT p(false, 0, &list);
    BindTwice(p, [&] {
      vandor_test::ArrayArgument(p, {n}, v);
      p.Argument(out);
    });
    return CountsOf(p);
  };

  struct Case {
    const char* what;
    BoundCounts got;
    int words, firstOutputWord, inputElements, inputValues, nonZeros;
  } cases[] = {
      // Parameters are no solver variables: the limits carry no non-zeros.
      {"limit", limit(), 4, 3, 3, 3, 2},
      // A text takes five words; by reference it is an input element, as a
      // constant only an input value; neither is a non-zero.
      {"log mean, option parameter", lmtd(true), 10, 9, 5, 5, 5},
      {"log mean, constant text", lmtd(false), 10, 9, 4, 5, 5},
      {"copy", copy(), 2, 1, 1, 1, 2},
      {"phase factor", phase(), 3, 2, 2, 2, 3},
      {"molar weight over the whole list", molweight(3), 4, 3, 3, 3, 4},
      {"molar weight over a port's shorter list", molweight(2), 3, 2, 2, 2, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vandor_test::ExpectCounts(c.got, c.words, c.firstOutputWord, c.inputElements, c.inputValues,
                              c.nonZeros);
  }
}

// The limit through its object: residual output minus the held value and
// the Jacobian row (1, then minus the slope for the value, the only solver
// input).
TEST(BaseProcedures, LimitEvaluatedThroughItsObject) {
  struct Case {
    double x, held, slope;
  } cases[] = {{0.5, 0.5, 1.0}, {-1.0, 0.0, 0.0}, {4.0, 2.0, 0.0}, {0.0, 0.0, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    ZQ_NOTYPE x, out;
    ZQ_REALPARAMETER lower, upper;
    lower.SetValue(0.0);
    upper.SetValue(2.0);
    x.SetValue(c.x);
    out.SetValue(10.0);
    ZQProc_PLIMIT p(false, 0);
    vandor_test::BindScalars(p, x, lower, upper, out);
    double res[1], jac[2];
    int n = 0;
    ASSERT_GE(p.Residuals(res, n), 0) << p.LastError();
    EXPECT_DOUBLE_EQ(res[0], 10.0 - c.held);
    n = 0;
    ASSERT_GE(p.Jacobian(jac, n), 0) << p.LastError();
    EXPECT_EQ(n, 2);
    EXPECT_DOUBLE_EQ(jac[0], 1.0);
    EXPECT_DOUBLE_EQ(jac[1], -c.slope);
  }
}

// The log mean with its direction as the option parameter (default
// "Countercurrent") and as constant texts; an unknown text fails the call.
TEST(BaseProcedures, LogMeanEvaluatedThroughItsObject) {
  ZQ_NOTYPE t[4], out;
  const double temps[4] = {100.0, 20.0, 80.0, 50.0};  // process in, medium in, process out, medium out
  for (int k = 0; k < 4; ++k) t[k].SetValue(temps[k]);
  out.SetValue(0.0);
  struct Case {
    const char* what;
    const char* text;  // null: the option parameter at its default
    bool fails;
    double value;
  } cases[] = {
      {"option default", nullptr, false, 10.0 / std::log(50.0 / 60.0)},
      {"countercurrent text", "Countercurrent", false, 10.0 / std::log(50.0 / 60.0)},
      {"cocurrent text", "Cocurrent", false, -50.0 / std::log(80.0 / 30.0)},
      {"unknown text", "Sideways", true, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZQ_LMTDFLOWDIRTYPE direction;
    direction.InitializeSystemAttributes();
    ZQProc_PLMTD p(false, 20);
    vandor_test::BindTwice(p, [&] {
      for (auto& x : t) p.Argument(x);
      if (c.text)
        p.Argument(c.text);
      else
        p.Argument(direction);
      p.Argument(out);
    });
    double res[1];
    int n = 0;
    const int r = p.Residuals(res, n);
    if (c.fails) {
      EXPECT_LT(r, 0);
      continue;
    }
    ASSERT_GE(r, 0) << p.LastError();
    EXPECT_NEAR(res[0], -c.value, 1e-12 * std::fabs(c.value));
  }
}

// The mixture molar weight opens its list around the call: a composition
// over the first two of three components, then a vanished phase.
TEST(BaseProcedures, MolarWeightEvaluatedOnItsList) {
  ZQ_COMPONENTLISTNAME list;
  (*list).SetComponents("WATER\"NITROGEN\"METHANE\"");
  ZQ_NOTYPE x[2], mw;
  x[0].SetValue(0.25);
  x[1].SetValue(0.75);
  mw.SetValue(0.0);
  ZQProc_PMOLWEIGHT p(false, 0, &list);
  vandor_test::BindTwice(p, [&] {
    vandor_test::ArrayArgument(p, {2}, x);
    p.Argument(mw);
  });
  double res[1], jac[3];
  int n = 0;
  ASSERT_GE(p.Residuals(res, n), 0) << p.LastError();
  EXPECT_NEAR(res[0], -(0.25 * 18.015 + 0.75 * 28.014), 1e-12);
  n = 0;
  ASSERT_GE(p.Jacobian(jac, n), 0) << p.LastError();
  EXPECT_DOUBLE_EQ(jac[1], -18.015);
  EXPECT_DOUBLE_EQ(jac[2], -28.014);
  EXPECT_EQ(list.OpenPropertiesCalls(), 0);  // the bracket closes after the call

  x[0].SetValue(0.0);
  x[1].SetValue(0.0);
  n = 0;
  ASSERT_GE(p.Residuals(res, n), 0) << p.LastError();
  EXPECT_NEAR(res[0], -0.5 * (18.015 + 28.014), 1e-12);
}


// The two procedures without inputs: bound with their output alone, called
// on every evaluation (no input can show a change), each equation's only
// entry its output's.
TEST(BaseProcedures, SolutionModeAndComponentMolarWeights) {
  ZQ_NOTYPE mode;
  ZQProc_PSOLMODE solmode(false, 0);
  vandor_test::BindTwice(solmode, [&] { solmode.Argument(mode); });
  ASSERT_EQ(solmode.BindingProblem(), "");
  EXPECT_EQ(solmode.NonZeroCount(), 1);
  double res[3], jac[3];
  for (int m : {1, 2, 1}) {
    zek::SetSolutionMode(m);
    int n = 0;
    ASSERT_GE(solmode.Residuals(res, n), 0) << solmode.LastError();
    EXPECT_EQ(n, 1);
    EXPECT_EQ(res[0], mode.Value() - m);
  }
  int n = 0;
  ASSERT_GE(solmode.Jacobian(jac, n), 0) << solmode.LastError();
  EXPECT_EQ(n, 1);
  EXPECT_EQ(jac[0], 1.0);
  zek::SetSolutionMode(1);

  ZQ_COMPONENTLISTNAME list;
  (*list).SetComponents("WATER\"NITROGEN\"METHANE\"");
  ZQ_NOTYPE mws[3];
  for (auto& e : mws) e.SetValue(0.0);
  ZQProc_PMOLWEIGHTS weights(false, 0, &list);
  vandor_test::BindTwice(weights, [&] { vandor_test::ArrayArgument(weights, {3}, mws); });
  ASSERT_EQ(weights.BindingProblem(), "");
  n = 0;
  ASSERT_GE(weights.Residuals(res, n), 0) << weights.LastError();
  EXPECT_EQ(n, 3);
  EXPECT_NEAR(res[0], -18.015, 1e-12);
  EXPECT_NEAR(res[1], -28.014, 1e-12);
  EXPECT_NEAR(res[2], -16.043, 1e-12);
}

}  // namespace
