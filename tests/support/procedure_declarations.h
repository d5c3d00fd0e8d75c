// Helpers for tests of procedure declarations: making an object with or
// without a component list, binding argument lists twice as a lasting
// object is bound, and reading a declaration into one comparable record.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/ferrant.h"

namespace vandor_test {

// Whether D is made with the caller's component list.
template <class D>
constexpr bool kTakesList = std::is_constructible_v<D, bool, int, ZQ_COMPONENTLISTNAME*>;

// An object of D, given `list` where D takes one.
template <class D>
std::unique_ptr<D> MakeProcedure(bool setup, int mode, ZQ_COMPONENTLISTNAME* list) {
  if constexpr (kTakesList<D>)
    return std::make_unique<D>(setup, mode, list);
  else
    return std::make_unique<D>(setup, mode);
}

// Two binding passes, as the host makes them: `arguments` binds one
// pass's arguments, LastArgument closes it.
template <class P, class F>
void BindTwice(P& p, F&& arguments) {
  for (int pass = 0; pass < 2; ++pass) {
    arguments();
    p.LastArgument();
  }
}

// Two binding passes of scalar arguments (variables, parameters or
// constants), each bound as it is given.
template <class P, class... A>
void BindScalars(P& p, A&&... arguments) {
  BindTwice(p, [&] { (p.Argument(arguments), ...); });
}

// One array argument of the given dimension sizes, its elements in order
// (first index fastest).
template <class P, class E>
void ArrayArgument(P& p, std::initializer_list<int> sizes, E* elements) {
  p.Argument();
  int count = 1;
  for (int s : sizes) {
    p.SetDimensionSize(s);
    count *= s;
  }
  for (int k = 0; k < count; ++k) p.Element(elements[k]);
}

// A parameter or variable for every element of an argument list, made once
// so that both passes bind the same: integers and texts to parameters,
// reals to variables.
class ArgumentStore {
 public:
  // An argument of `type` (2 integer, 5 text, else real) with the given
  // dimension sizes; none for a scalar.
  void Add(int type, std::vector<int> sizes) {
    Argument a{type, std::move(sizes), {}};
    int count = 1;
    for (int s : a.sizes) count *= s;
    for (int e = 0; e < count; ++e) {
      if (type == 2)
        a.elements.push_back(&m_integers.emplace_back());
      else if (type == 5)
        a.elements.push_back(&m_texts.emplace_back());
      else
        a.elements.push_back(&m_reals.emplace_back());
    }
    m_arguments.push_back(std::move(a));
  }
  // Every argument of D, sized by `sizes(k)`.
  template <class D>
  static ArgumentStore For(const std::function<std::vector<int>(int)>& sizes) {
    ArgumentStore store;
    for (int k = 0; k < D::TotalArgs(); ++k)
      store.Add(D::Type(k), D::Dimensions(k) == 0 ? std::vector<int>{} : sizes(k));
    return store;
  }
  // Binds every argument by reference in two passes; with `textConstant`
  // scalar texts are bound as that constant instead.
  template <class P>
  void BindTwice(P& p, const char* textConstant = nullptr) {
    vandor_test::BindTwice(p, [&] {
      for (const Argument& a : m_arguments) {
        if (a.sizes.empty()) {
          if (a.type == 5 && textConstant)
            p.Argument(textConstant);
          else
            p.Argument(*a.elements[0]);
          continue;
        }
        p.Argument();
        for (int s : a.sizes) p.SetDimensionSize(s);
        for (ZQ_VarParam* e : a.elements) p.Element(*e);
      }
    });
  }

 private:
  struct Argument {
    int type;
    std::vector<int> sizes;
    std::vector<ZQ_VarParam*> elements;
  };
  std::deque<ZQ_NOTYPE> m_reals;
  std::deque<ZQ_INTEGERPARAMETER> m_integers;
  std::deque<ZQ_STRINGPARAMETER> m_texts;
  std::vector<Argument> m_arguments;
};

// The argument list in short: "<type><shape><v|f>" per input (type I
// integer, R real, S string; shape 0 scalar, 1 vector, 2 matrix; v
// variable, f fixed) and "out:<type><shape>" per output.
template <class P>
std::string ArgumentCodes() {
  std::string args;
  for (int k = 0; k < P::TotalArgs(); ++k) {
    if (!args.empty()) args += ' ';
    if (k >= P::InputArgs()) args += "out:";
    args += P::Type(k) == 2 ? 'I' : P::Type(k) == 4 ? 'R' : P::Type(k) == 5 ? 'S' : '?';
    args += std::to_string(P::Dimensions(k));
    if (k < P::InputArgs()) args += P::IsVariableInput(k) ? 'v' : 'f';
  }
  return args;
}

// What a declaration answers, in one comparable record.
struct Declared {
  std::string entry, library;
  int nIn, nOut, dimEntries, compat, mode;
  bool derivatives, alwaysCall;
  std::string args;  // as ArgumentCodes, or a test's own short form
};

// The record of `p`, its arguments as ArgumentCodes or as given.
template <class P>
Declared DeclaredOf(const P& p, std::string args = ArgumentCodes<P>()) {
  return {p.ProcedureName(),     p.DLLName(),         P::InputArgs(), P::OutputArgs(),
          P::DimensionEntries(), P::Compatibility(), P::kMode,       P::ReturnsDerivatives(),
          P::AlwaysCall(),       std::move(args)};
}

inline void ExpectDeclared(const Declared& got, const Declared& e) {
  SCOPED_TRACE(e.entry);
  EXPECT_EQ(got.entry, e.entry);
  EXPECT_EQ(got.library, e.library);
  EXPECT_EQ(got.nIn, e.nIn);
  EXPECT_EQ(got.nOut, e.nOut);
  EXPECT_EQ(got.dimEntries, e.dimEntries);
  EXPECT_EQ(got.compat, e.compat);
  EXPECT_EQ(got.mode, e.mode);
  EXPECT_EQ(got.derivatives, e.derivatives);
  EXPECT_EQ(got.alwaysCall, e.alwaysCall);
  EXPECT_EQ(got.args, e.args);
}

// The record with what the declaration overrides of the host: a component
// list of its own, a pre-call of its own.
struct DeclaredWithOverrides {
  Declared declared;
  bool componentList, precall;
};

inline void ExpectDeclared(const DeclaredWithOverrides& got, const DeclaredWithOverrides& want) {
  ExpectDeclared(got.declared, want.declared);
  SCOPED_TRACE(want.declared.entry);
  EXPECT_EQ(got.componentList, want.componentList);
  EXPECT_EQ(got.precall, want.precall);
}

// The counts of an object after binding, and checks that it bound without
// a problem to the counts expected.
struct BoundCounts {
  std::string problem;
  int words, firstOutputWord, inputElements, inputValues, outputElements, nonZeros;
  bool derivativesCreated;
};

template <class P>
BoundCounts CountsOf(const P& p) {
  return {p.BindingProblem(), p.Words(),          p.m_firstOutputWord,  p.m_nInputElements,
          p.m_nInputValues,   p.m_nOutputElements, p.NonZeroCount(), p.DerivativesCreated()};
}

// Bound without a problem to `words` buffer words and `nonZeros` entries,
// `inputElements` of the inputs bound by reference.
inline void ExpectBound(const BoundCounts& got, int words, int inputElements, int nonZeros) {
  EXPECT_EQ(got.problem, "");
  EXPECT_EQ(got.words, words);
  EXPECT_EQ(got.inputElements, inputElements);
  EXPECT_EQ(got.nonZeros, nonZeros);
}

// And where the inputs' words and values go.
inline void ExpectCounts(const BoundCounts& got, int words, int firstOutputWord,
                         int inputElements, int inputValues, int nonZeros) {
  ExpectBound(got, words, inputElements, nonZeros);
  EXPECT_EQ(got.firstOutputWord, firstOutputWord);
  EXPECT_EQ(got.inputValues, inputValues);
}

// And how many elements come out, and what storage the first pass made.
inline void ExpectElementCounts(const BoundCounts& got, int words, int inputElements,
                                int outputElements, int nonZeros, bool derivativesCreated) {
  ExpectBound(got, words, inputElements, nonZeros);
  EXPECT_EQ(got.outputElements, outputElements);
  EXPECT_EQ(got.derivativesCreated, derivativesCreated);
}

}  // namespace vandor_test
