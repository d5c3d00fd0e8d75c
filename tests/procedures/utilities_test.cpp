// Declarations of the numeric and control utilities: what each declares,
// how each binds, and the worked buffer layouts of the division and the
// matrix product.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/ferrant.h"
#include "procedures/utilities.h"
#include "tests/support/procedure_declarations.h"

namespace {

using vandor_test::Declared;

// Takes no parameters, so its instantiations share one function-pointer type and can sit in the
// Declarations table. The checks inside are EXPECT_, not ASSERT_: a fatal gtest assertion needs a
// void function, and this one must return the declaration.
template <class P>
Declared declared() {
  P p(false, P::kMode);
  // None of this group works on a component list or has its own pre-call:
  // both stay the host's.
  EXPECT_EQ(p.ComponentListName(), nullptr) << p.ProcedureName();
  EXPECT_EQ(p.Precall(true), 0) << p.ProcedureName();
  EXPECT_EQ(p.Mode(), P::kMode) << p.ProcedureName();
  // Its entry point resolves in the procedure library it names.
  EXPECT_EQ(p.EnsureCompatibleDLLLoaded(P::Compatibility()), 0) << p.LastError();
  return vandor_test::DeclaredOf(p);
}

// Puts a blank before each copy except the first: times("R0v", 3) gives "R0v R0v R0v". There is no
// trailing blank, so a caller joining two runs adds its own, and n of 0 gives an empty string.
std::string times(const std::string& arg, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += (k ? " " : "") + arg;
  return s;
}

// Negative because 0 is a real value in this column: the PMINRAMP and PMINRAMPA rows expect it.
constexpr int kNoCallSite = -1;

// The rows can be cross-checked against their signature text. The first two numbers count the
// input and the out: tokens, and the third is the sum of the digits in all tokens: PMULT2D's "R2v
// R1v out:R1" gives 2 inputs, 1 output and 2 + 1 + 1 = 4. The first flag is true exactly in the
// rows whose fourth number is 1.
TEST(UtilityProcedures, Declarations) {
  struct Case {
    Declared (*get)();
    Declared expected;
  } cases[] = {
      {declared<ZQProc_PCONV>,
       {"KR55IF_SPPCONV", "Vandor", 14, 11, 0, 2, kNoCallSite, false, false,
        times("R0v", 14) + " " + times("out:R0", 11)}},
      {declared<ZQProc_PDISTL_FACT>,
       {"KR55IF_sprecv", "Vandor", 2, 1, 2, 1, kNoCallSite, true, false, "R1v I0f out:R1"}},
      {declared<ZQProc_PDISTL_FEED>,
       {"KR55IF_spdisf", "Vandor", 6, 2, 7, 2, kNoCallSite, false, false,
        "R1v R1v R0v R1v R1v R1v out:R1 out:R1"}},
      {declared<ZQProc_PDISTL_QUAL>,
       {"KR55IF_spqual", "Vandor", 5, 1, 0, 1, kNoCallSite, true, false,
        "R0v R0v R0v R0v R0v out:R0"}},
      {declared<ZQProc_PDIVIDE>,
       {"KR55IF_spdivi", "Ferrant", 2, 1, 0, 1, 20, true, false, "R0v R0v out:R0"}},
      {declared<ZQProc_PEFFP>,
       {"KR55IF_speffp", "Vandor", 3, 1, 0, 1, kNoCallSite, true, false, "R0v R0v R0v out:R0"}},
      {declared<ZQProc_PLIMIT_ABS>,
       {"KR55IF_splim_abs", "Vandor", 3, 1, 0, 1, kNoCallSite, true, false, "R0v R0f R0f out:R0"}},
      {declared<ZQProc_PMIN>,
       {"KR55IF_sppmin", "Vandor", 2, 1, 1, 1, kNoCallSite, true, false, "R1v I0v out:R0"}},
      {declared<ZQProc_PMINRAMP>,
       {"KR55IF_spminrmp", "Ferrant", 3, 1, 0, 1, 0, true, false, "R0v R0v R0v out:R0"}},
      {declared<ZQProc_PMINRAMPA>,
       {"KR55IF_spminarm", "Ferrant", 4, 1, 0, 1, 0, true, false, "R0v R0v R0v R0v out:R0"}},
      {declared<ZQProc_PMULT2D>,
       {"KR55IF_spmatr", "Vandor", 2, 1, 4, 1, kNoCallSite, true, false, "R2v R1v out:R1"}},
      {declared<ZQProc_PPROD>,
       {"KR55IF_spprod", "Vandor", 2, 1, 4, 2, kNoCallSite, false, false, "R1v R2v out:R1"}},
      {declared<ZQProc_PPROD1>,
       {"KR55IF_spprd1", "Vandor", 2, 1, 2, 2, kNoCallSite, false, false, "R1v R1v out:R0"}},
      {declared<ZQProc_PPSPEC>,
       {"KR55IF_sppspc", "Vandor", 4, 1, 0, 1, kNoCallSite, true, false, "R0v R0v R0v R0v out:R0"}},
      {declared<ZQProc_PQSPEC>,
       {"KR55IF_spqspc", "Ferrant", 5, 1, 0, 1, 5, true, true, "R0v R0v R0v R0v R0v out:R0"}},
      {declared<ZQProc_PRAMP>,
       {"KR55IF_spramp", "Vandor", 5, 1, 0, 1, kNoCallSite, true, false,
        "R0v R0f R0f R0f R0f out:R0"}},
      {declared<ZQProc_PRFAC>,
       {"KR55IF_sprfac", "Vandor", 2, 1, 2, 2, kNoCallSite, false, false, "R1v R1v out:R0"}},
      {declared<ZQProc_PSQRT>,
       {"KR55IF_spsqrt", "Vandor", 1, 1, 0, 1, kNoCallSite, true, false, "R0v out:R0"}},
  };
  for (const auto& c : cases) vandor_test::ExpectDeclared(c.get(), c.expected);
}

// The counts of a lasting object bound twice: integers to integer
// parameters (no solver variables), reals to real variables, vectors of 2,
// matrices of 2 x 3.
using Bound = vandor_test::BoundCounts;

// The lambda only tells rank 1 from the rest. The expected counts take one word per scalar, so its
// {2, 3} matters for matrices alone.
template <class P>
Bound bindTwice() {
  // Every argument's elements, made once so that both passes bind the same.
  auto store = vandor_test::ArgumentStore::For<P>(
      [](int k) { return P::Dimensions(k) == 1 ? std::vector<int>{2} : std::vector<int>{2, 3}; });
  // Declared after the store, so it is destroyed first and the bound elements outlive the object.
  // The false makes it a lasting object; the counting objects further down pass true.
  P p(false, P::kMode);
  store.BindTwice(p);
  return vandor_test::CountsOf(p);
}

// Three columns follow from the others and must move together when a declaration changes. Words
// are input plus output elements, the first output word equals the input elements because outputs
// come last, and the non-zeros are outputs times (solver inputs + 1). PDISTL_FACT: a vector of 2
// and an integer make 3 inputs, 2 outputs make 5 words, and 2 * (2 + 1) = 6 non-zeros, the integer
// not counting.
TEST(UtilityProcedures, BindEveryDeclaration) {
  struct Case {
    const char* name;
    Bound (*bind)();
    int words, firstOutputWord, inputElements, outputElements, nonZeros;
    // Agrees row by row with the first flag of the Declarations table.
    bool derivativesCreated;
  } cases[] = {
      {"PCONV", bindTwice<ZQProc_PCONV>, 25, 14, 14, 11, 11 * 15, false},
      {"PDISTL_FACT", bindTwice<ZQProc_PDISTL_FACT>, 5, 3, 3, 2, 2 * 3, true},
      {"PDISTL_FEED", bindTwice<ZQProc_PDISTL_FEED>, 15, 11, 11, 4, 4 * 12, false},
      {"PDISTL_QUAL", bindTwice<ZQProc_PDISTL_QUAL>, 6, 5, 5, 1, 6, true},
      {"PDIVIDE", bindTwice<ZQProc_PDIVIDE>, 3, 2, 2, 1, 3, true},
      {"PEFFP", bindTwice<ZQProc_PEFFP>, 4, 3, 3, 1, 4, true},
      {"PLIMIT_ABS", bindTwice<ZQProc_PLIMIT_ABS>, 4, 3, 3, 1, 4, true},
      {"PMIN", bindTwice<ZQProc_PMIN>, 4, 3, 3, 1, 3, true},  // the integer is no solver input
      {"PMINRAMP", bindTwice<ZQProc_PMINRAMP>, 4, 3, 3, 1, 4, true},
      {"PMINRAMPA", bindTwice<ZQProc_PMINRAMPA>, 5, 4, 4, 1, 5, true},
      {"PMULT2D", bindTwice<ZQProc_PMULT2D>, 10, 8, 8, 2, 2 * 9, true},
      {"PPROD", bindTwice<ZQProc_PPROD>, 10, 8, 8, 2, 2 * 9, false},
      {"PPROD1", bindTwice<ZQProc_PPROD1>, 5, 4, 4, 1, 5, false},
      {"PPSPEC", bindTwice<ZQProc_PPSPEC>, 5, 4, 4, 1, 5, true},
      {"PQSPEC", bindTwice<ZQProc_PQSPEC>, 6, 5, 5, 1, 6, true},
      {"PRAMP", bindTwice<ZQProc_PRAMP>, 6, 5, 5, 1, 6, true},
      {"PRFAC", bindTwice<ZQProc_PRFAC>, 5, 4, 4, 1, 5, false},
      {"PSQRT", bindTwice<ZQProc_PSQRT>, 2, 1, 1, 1, 2, true},
  };
  for (const auto& c : cases) {
    // Set before the bind call, so that failures raised while binding also carry the procedure's
    // name.
    SCOPED_TRACE(c.name);
    const Bound b = c.bind();
    vandor_test::ExpectElementCounts(b, c.words, c.inputElements, c.outputElements, c.nonZeros,
                                     c.derivativesCreated);
    EXPECT_EQ(b.firstOutputWord, c.firstOutputWord);
  }
}

TEST(UtilityProcedures, DivideLayoutAndNonZeros) {
  ZQ_NOTYPE lf1, lf, beta;
  ZQProc_PDIVIDE p(false, ZQProc_PDIVIDE::kMode);
  vandor_test::BindScalars(p, lf1, lf, beta);
  // Fatal, because the offsets and sizes below mean nothing for a binding that was refused.
  ASSERT_EQ(p.BindingProblem(), "");
  EXPECT_EQ((std::vector<int>{p.GetOffset(0), p.GetOffset(1), p.GetOffset(2)}),
            (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(p.Words(), 3);
  EXPECT_EQ(p.m_firstOutputWord, 2);
  EXPECT_EQ(p.m_buffer.size(), 3u);
  // Compares addresses: the object refers to the caller's own variable, not to a copy.
  EXPECT_EQ(p.OutputVar(0), &beta);

  // The counting object of a statement: one equation; its non-zeros are the
  // output and the inputs that are solver variables.
  ZQ_REALPARAMETER fixedFraction;
  struct Case {
    const char* what;
    ZQ_VarParam* in1;
    ZQ_VarParam* in2;
    // One equation times (solver inputs + 1): two variables give 1 * (2 + 1) = 3. With a parameter
    // as numerator one solver input is left, so 1 * (1 + 1) = 2.
    int nonZeros;
  } cases[] = {
      {"two variables", &lf1, &lf, 3},
      {"a parameter", &fixedFraction, &lf, 2},
  };
  for (const auto& c : cases) {
    // A new object for each case, since arguments are bound one after another by position: the two
    // inputs first, the output last.
    ZQProc_PDIVIDE counting(true, ZQProc_PDIVIDE::kMode);
    counting.Argument(*c.in1);
    counting.Argument(*c.in2);
    counting.Argument(beta);
    ASSERT_TRUE(counting.CheckBinding()) << c.what << ": " << counting.BindingProblem();
    EXPECT_EQ(counting.EquationCount(), 1) << c.what;
    EXPECT_EQ(counting.m_nOutputElements * (counting.m_nSolverInputs + 1), c.nonZeros) << c.what;
  }
}

// The sizes conform here, 3 columns against a vector of 3, whereas the table above binds a vector
// of 2 to the same 2 x 3 matrix because it checks counts alone.
TEST(UtilityProcedures, MatrixProductLayout) {
  // A 2 x 3 matrix (first index fastest), a vector of 3, an output vector of 2.
  ZQ_NOTYPE m[6], v[3], out[2];
  ZQProc_PMULT2D p(false, 0);
  // The lambda captures by reference, so both passes bind the same elements in the same order.
  vandor_test::BindTwice(p, [&] {
    vandor_test::ArrayArgument(p, {2, 3}, m);
    vandor_test::ArrayArgument(p, {3}, v);
    vandor_test::ArrayArgument(p, {2}, out);
  });
  ASSERT_EQ(p.BindingProblem(), "");
  // Arguments lie back to back: the matrix fills words 0 to 5, the vector 6 to 8 and the output 9
  // and 10, which makes 11 words.
  EXPECT_EQ((std::vector<int>{p.GetOffset(0), p.GetOffset(1), p.GetOffset(2)}),
            (std::vector<int>{0, 6, 9}));
  EXPECT_EQ(p.Words(), 11);
  EXPECT_EQ(p.m_firstOutputWord, 9);
  // Dimension sizes form one flat list across the arguments: 2, 3 for the matrix, 3 for the
  // vector, 2 for the output. The output's first entry is therefore number 3, after the 2 + 1 of
  // the inputs.
  EXPECT_EQ((std::vector<int>{p.DimensionSize(0), p.DimensionSize(1), p.DimensionSize(2),
                              p.DimensionSize(3)}),
            (std::vector<int>{2, 3, 3, 2}));
  EXPECT_EQ(p.FirstOutputDimension(), 3);
  EXPECT_EQ(p.EquationCount(), 2);
  // All 6 matrix elements and 3 vector elements are solver variables, so both equations count 9
  // inputs and their own output, 20 in all.
  EXPECT_EQ(p.NonZeroCount(), 2 * (9 + 1));
  EXPECT_EQ(p.OutputVar(1), &out[1]);
}

}  // namespace
