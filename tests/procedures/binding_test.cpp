// Binding, the argument buffer, counting and registration of procedure
// declarations, on declarations of the shapes the library uses.
#include <gtest/gtest.h>

#include "platform/base/ferrant.h"
#include "platform/system/ostrel.h"
#include "procedures/procedures.h"  // all declarations together, so they never clash
#include "tests/support/procedure_declarations.h"

namespace {

using vandor_test::ArrayArgument;
using vandor_test::BindScalars;
using vandor_test::BindTwice;


// Three real scalars, as the division routine.
class ZQProc_TDIV final : public ZQ_FerrantProcedure<ZQProc_TDIV, 2, 1, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0};
  static constexpr bool kIsVariableInput[] = {false, false};
  static constexpr bool kReturnsDerivatives = true;
  using ZQ_FerrantProcedure::ZQ_FerrantProcedure;
  const char* ProcedureName() const override { return "KR55IF_tdiv"; }
};

// A real matrix and a real vector in, a real vector out, as the matrix
// product routine.
class ZQProc_TMAT final : public ZQ_VandorProcedure<ZQProc_TMAT, 2, 1, 4, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4};
  static constexpr unsigned char kDimensions[] = {2, 1, 1};
  static constexpr bool kIsVariableInput[] = {false, false};
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_tmat"; }
};

// Three real scalars, two text scalars in, one real out, as the vessel
// level routine; and two integer vectors, an integer and a text vector.
class ZQProc_TLEV final : public ZQ_VandorListProcedure<ZQProc_TLEV, 5, 1, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 5, 5, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {false, false, false, false, false};
  using ZQ_VandorListProcedure::ZQ_VandorListProcedure;
  const char* ProcedureName() const override { return "KR55IF_tlev"; }
};

class ZQProc_TINTS final : public ZQ_VandorProcedure<ZQProc_TINTS, 3, 2, 4, 2> {
 public:
  static constexpr unsigned char kType[] = {2, 2, 5, 4, 4};
  static constexpr unsigned char kDimensions[] = {1, 1, 1, 0, 1};
  static constexpr bool kIsVariableInput[] = {false, true, false};
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_tints"; }
};

TEST(ProcedureBinding, WorkedBufferLayouts) {
  ZQ_NOTYPE a, b, c;
  ZQProc_TDIV div(false, 20);
  BindScalars(div, a, b, c);
  EXPECT_EQ(div.BindingProblem(), "");
  EXPECT_EQ(div.GetOffset(0), 0);
  EXPECT_EQ(div.GetOffset(1), 1);
  EXPECT_EQ(div.GetOffset(2), 2);
  EXPECT_EQ(*div.GetOffsets(2), 2 + zek::kLanguageBaseIndex);
  EXPECT_EQ(div.Words(), 3);
  EXPECT_EQ(div.m_firstOutputWord, 2);
  EXPECT_EQ(div.m_buffer.size(), 3u);
  EXPECT_TRUE(div.DerivativesCreated());
  EXPECT_EQ(div.Mode(), 20);

  // A 2 x 3 matrix, a vector of 3, an output vector of 2.
  ZQ_NOTYPE m[6], v[3], out[2];
  ZQProc_TMAT mat(false, 0);
  BindTwice(mat, [&] {
    ArrayArgument(mat, {2, 3}, m);
    ArrayArgument(mat, {3}, v);
    ArrayArgument(mat, {2}, out);
  });
  EXPECT_EQ(mat.BindingProblem(), "");
  EXPECT_EQ(mat.GetOffset(0), 0);
  EXPECT_EQ(mat.GetOffset(1), 6);
  EXPECT_EQ(mat.GetOffset(2), 9);
  EXPECT_EQ(mat.Words(), 11);
  EXPECT_EQ((std::vector<int>{mat.DimensionSize(0), mat.DimensionSize(1), mat.DimensionSize(2),
                              mat.DimensionSize(3)}),
            (std::vector<int>{2, 3, 3, 2}));
  EXPECT_EQ(mat.FirstOutputDimension(), 3);
  EXPECT_FALSE(mat.DerivativesCreated());  // no analytic derivatives: the host's default

  // Three reals, two texts, a real: 1 + 1 + 1 + 5 + 5 + 1 words.
  ZQ_COMPONENTLISTNAME list;
  ZQ_NOTYPE r1, r2, r3, lev;
  ZQProc_TLEV level(false, 0, &list);
  BindTwice(level, [&] {
    level.Argument(r1);
    level.Argument(r2);
    level.Argument(r3);
    level.Argument("Vertical");
    level.Argument(static_cast<const char*>(nullptr));  // a null text binds as empty
    level.Argument(lev);
  });
  EXPECT_EQ(level.BindingProblem(), "");
  std::vector<int> offsets;
  for (int k = 0; k < 6; ++k) offsets.push_back(level.GetOffset(k));
  EXPECT_EQ(offsets, (std::vector<int>{0, 1, 2, 3, 8, 13}));
  EXPECT_EQ(level.Words(), 14);
  EXPECT_STREQ(level.GetStringArg(3), "Vertical");
  EXPECT_STREQ(level.GetStringArg(4), "");
  EXPECT_EQ(level.ComponentListName(), &list);
  EXPECT_EQ(level.m_nInputValues, 5);
  EXPECT_EQ(level.m_nInputElements, 3);
}

TEST(ProcedureBinding, IntegerRoundingConstantsAndEmptyArrays) {
  struct Case {
    int n;        // integer vector size
    int words;    // its words
  } cases[] = {{3, 2}, {4, 2}, {5, 3}, {0, 0}, {1, 1}};
  for (const auto& c : cases) {
    std::vector<ZQ_INTEGERPARAMETER> ints(static_cast<size_t>(c.n));
    ZQ_INTEGERPARAMETER flag;
    ZQ_REALPARAMETER fixedInput;
    std::vector<ZQ_NOTYPE> outs(2);
    ZQ_NOTYPE scalarOut;
    ZQProc_TINTS p(false, 0);
    for (int pass = 0; pass < 2; ++pass) {
      p.Argument();
      p.SetDimensionSize(c.n);
      for (auto& e : ints) p.Element(e);
      p.Argument();
      p.SetDimensionSize(1);
      p.Element(flag);
      p.Argument();
      p.SetDimensionSize(2);
      ZQ_STRINGPARAMETER t1, t2;
      p.Element(t1);
      p.Element(t2);
      p.Argument(scalarOut);
      p.Argument();
      p.SetDimensionSize(2);
      for (auto& e : outs) p.Element(e);
      p.LastArgument();
    }
    ASSERT_EQ(p.BindingProblem(), "") << c.n;
    EXPECT_EQ(p.GetOffset(1), c.words) << c.n;
    EXPECT_EQ(p.GetOffset(2), c.words + 1) << c.n;  // a one-integer vector: 1 word
    EXPECT_EQ(p.GetOffset(3), c.words + 1 + 10) << c.n;  // two text fields: 10 words
    EXPECT_EQ(p.Words(), c.words + 1 + 10 + 1 + 2) << c.n;
    // Parameters are packed but are no solver variables.
    EXPECT_EQ(p.m_nSolverInputs, 0) << c.n;
    EXPECT_EQ(p.NonZeroCount(), 3) << c.n;  // three output elements, outputs only
  }
}

TEST(ProcedureBinding, BadBindingsAreRefused) {
  ZQ_NOTYPE a, b, c, d;
  struct Case {
    const char* what;
    std::function<void(ZQProc_TDIV&)> bind;
    const char* problem;  // the start of the refusal
  } cases[] = {
      {"an argument too many", [&](ZQProc_TDIV& p) { p.Argument(a), p.Argument(b), p.Argument(c), p.Argument(d); },
       "an argument more than the procedure's 3"},
      {"an argument too few", [&](ZQProc_TDIV& p) { p.Argument(a), p.Argument(b); },
       "2 arguments bound, the procedure has 3"},
      {"a constant output", [&](ZQProc_TDIV& p) { p.Argument(a), p.Argument(b), p.Argument(2.0); },
       "output 1 bound to a constant"},
      {"a dimension size for a scalar",
       [&](ZQProc_TDIV& p) { p.Argument(a), p.SetDimensionSize(2), p.Argument(b), p.Argument(c); },
       "a dimension size more than argument 1 has"},
      {"a second element for a scalar",
       [&](ZQProc_TDIV& p) { p.Argument(a), p.Element(b), p.Argument(b), p.Argument(c); },
       "an element more than argument 1 has"},
  };
  for (const auto& k : cases) {
    ZQProc_TDIV p(true, 20);
    k.bind(p);
    p.CheckBinding();
    EXPECT_EQ(p.BindingProblem().rfind(k.problem, 0), 0u) << k.what << ": " << p.BindingProblem();
  }
  // Arrays: sizes and element counts must agree.
  ZQ_NOTYPE m[6], v[3], out[2];
  ZQProc_TMAT short1(true, 0);
  short1.Argument();
  short1.SetDimensionSize(2);  // one dimension size missing
  short1.Element(m[0]);
  EXPECT_FALSE(short1.BindingProblem().empty());
  ZQProc_TMAT few(true, 0);
  few.Argument();
  few.SetDimensionSize(2);
  few.SetDimensionSize(3);
  for (int e = 0; e < 5; ++e) few.Element(m[e]);  // one element missing
  few.Argument();
  EXPECT_EQ(few.BindingProblem(), "argument 1 has 6 element(s), 5 bound");
  (void)v;
  (void)out;
}

}  // namespace

namespace {

// Registration: one equation per output element, suffixes [k] and [k_l],
// non-zeros of the output and the solver-variable inputs; a call without
// output elements hands null to the host and goes away.
TEST(ProcedureRegistration, NamesNonZerosAndEmptyCalls) {
  ZQ_GENERICMODEL model(true);
  model.SetIdentity(nullptr, "M");
  std::vector<int> rows(64), cols(64);
  int* r = rows.data();
  int* c = cols.data();
  model.JacPattern(r, c, nullptr);  // starts the record

  ZQ_INTEGERPARAMETER ints[2];
  ZQ_INTEGERPARAMETER flag;
  ZQ_STRINGPARAMETER t1, t2;
  ZQ_NOTYPE scalarOut, outs[2];
  auto* p = new ZQProc_TINTS(false, 0);
  for (int pass = 0; pass < 2; ++pass) {
    p->Argument();
    p->SetDimensionSize(2);
    for (auto& e : ints) p->Element(e);
    p->Argument();
    p->SetDimensionSize(1);
    p->Element(flag);
    p->Argument();
    p->SetDimensionSize(2);
    p->Element(t1);
    p->Element(t2);
    p->Argument(scalarOut);
    p->Argument();
    p->SetDimensionSize(2);
    for (auto& e : outs) p->Element(e);
    p->LastArgument();
  }
  int count = 0;
  p->CreateEquationsAndSetGroup(5, 77, r, c, count, &model, "ZQ_Eqn4", 1);
  ZQ_EquationRecord& rec = model.EquationRecord();
  ASSERT_EQ(count, 3);
  std::vector<std::string> names;
  for (const auto& e : rec.equations) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"ZQ_Eqn4[1]", "ZQ_Eqn4[2_1]", "ZQ_Eqn4[2_2]"}));
  EXPECT_EQ(rec.equations[1].flag, 1);
  EXPECT_EQ(rec.equations[2].eqnId, 77);
  EXPECT_EQ(r - rows.data(), 3);  // parameters are no solver variables: outputs only
  ASSERT_EQ(rec.procCalls.size(), 1u);
  EXPECT_EQ(rec.procCalls[0].object, p);
  EXPECT_EQ(rec.procCalls[0].equationCount, 3);

  // A vector output over an empty set: no equation, null to the host.
  ZQ_NOTYPE m[6], v[3];
  auto* empty = new ZQProc_TMAT(false, 0);
  const long long freesBefore = zek::allocStats().frees;
  BindTwice(*empty, [&] {
    ArrayArgument(*empty, {2, 3}, m);
    ArrayArgument(*empty, {3}, v);
    empty->Argument();
    empty->SetDimensionSize(0);
  });
  zek::Recorder::instance().start();
  empty->CreateEquationsAndSetGroup(6, 78, r, c, count, &model, "ZQ_Eqn5", 0);
  zek::Recorder::instance().stop();
  EXPECT_EQ(count, 3);
  EXPECT_EQ(rec.procCalls.size(), 1u);
  EXPECT_GT(zek::allocStats().frees, freesBefore);  // the object went back
  const auto& log = zek::Recorder::instance().log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().rfind("AddProcCall(null", 0), 0u) << log.back();
}

}  // namespace
