// Declarations of the pipe-flow, relief-integration and performance-curve
// procedures: what each declares, and that each binds as its argument list
// reads.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/ferrant.h"
#include "procedures/flow.h"
#include "tests/support/procedure_declarations.h"

namespace {

// An argument list as words, inputs first: direction (v variable input,
// f fixed input, o output), type (I integer, R real, T text), number of
// dimensions; "*n" repeats a word n times.
std::vector<std::string> Expand(const char* list) {
  std::vector<std::string> words;
  std::istringstream in(list);
  std::string word;
  while (in >> word) {
    const auto star = word.find('*');
    const int times = star == std::string::npos ? 1 : std::stoi(word.substr(star + 1));
    for (int k = 0; k < times; ++k) words.push_back(word.substr(0, star));
  }
  return words;
}

std::string Join(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

using vandor_test::kTakesList;

// Runs f on a lasting (pattern) object of D with the given list, where D
// takes one.
template <class D, class F>
void WithObject(ZQ_COMPONENTLISTNAME* list, F f) {
  f(*vandor_test::MakeProcedure<D>(false, D::kMode, list));
}

struct Observed {
  std::string entry, library;
  int nIn, nOut, nDim, compat, mode;
  std::string flags;  // the flags in the catalogue's order, as words
  std::string args;   // the declaration's tables in the words of Expand
  bool listKept;      // ComponentListName gives back exactly what was given
  bool precallKept;   // Precall is the pre-call where declared, the host's otherwise
};

template <class D>
Observed Observe() {
  Observed o;
  o.nIn = D::InputArgs();
  o.nOut = D::OutputArgs();
  o.nDim = D::DimensionEntries();
  o.compat = D::Compatibility();
  o.mode = D::kMode;

  constexpr bool ownList =
      std::is_same_v<decltype(&D::ComponentListName), ZQ_COMPONENTLISTNAME* (D::*)() const>;
  constexpr bool ownPrecall = std::is_same_v<decltype(&D::Precall), int (D::*)(bool)>;
  if (D::ReturnsDerivatives()) o.flags += "derivatives ";
  if (D::AlwaysCall()) o.flags += "always-call ";
  if (kTakesList<D> || ownList) o.flags += "component-list ";
  if (ownPrecall) o.flags += "pre-call ";
  if (!o.flags.empty()) o.flags.pop_back();

  std::vector<std::string> words;
  for (int k = 0; k < D::TotalArgs(); ++k) {
    const char dir = k >= D::InputArgs() ? 'o' : D::IsVariableInput(k) ? 'v' : 'f';
    const int type = D::Type(k);
    const char kind = type == 2 ? 'I' : type == 4 ? 'R' : type == 5 ? 'T' : '?';
    words.push_back(std::string{dir, kind} + std::to_string(D::Dimensions(k)));
  }
  o.args = Join(words);

  ZQ_COMPONENTLISTNAME list;
  o.listKept = true;
  for (ZQ_COMPONENTLISTNAME* given : {&list, static_cast<ZQ_COMPONENTLISTNAME*>(nullptr)}) {
    WithObject<D>(given, [&](D& p) {
      o.entry = p.ProcedureName();
      // Its entry point resolves in the procedure library it names.
      EXPECT_EQ(p.EnsureCompatibleDLLLoaded(D::Compatibility()), 0) << p.LastError();
      o.library = p.DLLName();
      // A declaration without a list has the host's answer: none.
      if (p.ComponentListName() != (kTakesList<D> ? given : nullptr)) o.listKept = false;
      // The pre-call's status passes through unchanged; an object never
      // bound is not called and fails.  The host's answers 0.
      if (given) o.precallKept = ownPrecall ? p.Precall(true) < 0 : p.Precall(true) == 0;
    });
  }
  return o;
}

using Bound = vandor_test::BoundCounts;

// Binds D twice as a pattern object does, driven by the argument list:
// reals to variables, integers and texts to parameters, vectors of 2 and
// 2 x 3 matrices.
template <class D>
Bound Bind(const char* args) {
  vandor_test::ArgumentStore store;
  for (const auto& w : Expand(args)) {
    const int dims = w[2] - '0';
    std::vector<int> sizes;
    if (dims >= 1) sizes.push_back(2);
    if (dims == 2) sizes.push_back(3);
    store.Add(w[1] == 'I' ? 2 : w[1] == 'T' ? 5 : 4, sizes);
  }
  ZQ_COMPONENTLISTNAME list;
  Bound b{};
  WithObject<D>(&list, [&](D& p) {
    store.BindTwice(p);
    b = vandor_test::CountsOf(p);
  });
  return b;
}

struct Case {
  const char* name;
  Observed (*observe)();
  Bound (*bind)(const char*);
  const char* entry;
  int nIn, nOut, nDim, compat, mode;  // mode -1: no call site in the library
  const char* flags;
  const char* args;
  // Binding with vectors of 2 and 2 x 3 matrices: buffer words, input and
  // output elements, non-zeros (per output element: itself and every real
  // input element, the only solver variables bound).
  int words, inputElements, outputElements, nonZeros;
};

#define DECL(D) #D, &Observe<D>, &Bind<D>

const Case kCases[] = {
    {DECL(ZQProc_PPIPCBR), "KR55IF_SPPCBR", 2, 1, 0, 2, 0, "", "vR0 vR0 oR0", 3, 2, 1, 3},
    {DECL(ZQProc_PPIPINT), "KR55IF_SPPINT", 15, 3, 0, 2, 0, "", "vR0*13 vT0*2 oR0*3",
     13 + 10 + 3, 15, 3, 3 * 14},
    {DECL(ZQProc_PPIPINT3), "KR55IF_SPPINT3", 18, 3, 0, 2, 0, "", "vR0*16 vT0*2 oR0*3",
     16 + 10 + 3, 18, 3, 3 * 17},
    {DECL(ZQProc_PPIPMOM), "KR55IF_SPPMOM", 17, 2, 0, 2, 0, "pre-call", "vR0*15 vT0*2 oR0*2",
     15 + 10 + 2, 17, 2, 2 * 16},
    {DECL(ZQProc_PPSONIC), "KR55IF_SPPSON", 5, 1, 1, 1, 10, "component-list",
     "vR0 vR0 vR1 vR0 vI0 oR0", 7, 6, 1, 6},
    {DECL(ZQProc_PPSONICH), "KR55IF_SPPSONH", 5, 1, 1, 1, 10, "component-list",
     "vR0 vR0 vR1 vR0 vI0 oR0", 7, 6, 1, 6},
    {DECL(ZQProc_PPSONICHP), "KR55IF_SPPSONHP", 8, 1, 2, 1, 10, "component-list",
     "vR0 vR0 vR1 vR0 vI0 vR0 vR1 vR0 oR0", 11, 10, 1, 10},
    {DECL(ZQProc_PDPCONST), "KR55IF_SPDPCONST", 19, 1, 0, 2, -1, "", "vR0*17 vT0*2 oR0",
     17 + 10 + 1, 19, 1, 18},
    {DECL(ZQProc_PDPDZFR), "KR55IF_SPDPDZFR", 19, 1, 0, 2, -1, "", "vR0*17 vT0*2 oR0",
     17 + 10 + 1, 19, 1, 18},
    {DECL(ZQProc_PHLD), "KR55IF_SPHLD", 13, 1, 0, 2, -1, "", "vR0*12 vT0 oR0", 12 + 5 + 1, 13,
     1, 13},
    {DECL(ZQProc_PDIENER_INTEGRATION), "KR55IF_pdienerint", 11, 3, 0, 1, 0, "",
     "vR0*4 fR0*7 oR0*3", 14, 11, 3, 3 * 12},
    {DECL(ZQProc_PSIMPSON_INTEGRATION), "KR55IF_psimpint", 7, 3, 0, 1, 0, "",
     "vR0*4 fR0*3 oR0*3", 10, 7, 3, 3 * 8},
    // Texts 5 words each, an integer vector of 2 one word, a matrix 6.
    {DECL(ZQProc_PPCURVE), "KR55IF_sppcurve", 14, 3, 10, 1, 500, "derivatives pre-call",
     "vT0 vI0 vI0 vI1 vT0 vR0 vR1 vR2 vR2 vR2 vR1 vR1 vR0 vT0 oR0*3",
     5 + 1 + 1 + 1 + 5 + 1 + 2 + 18 + 2 + 2 + 1 + 5 + 3, 33, 3, 3 * 27},
    {DECL(ZQProc_PPUMPCURVE), "KR55IF_sppumpcurve", 11, 1, 8, 1, 500, "derivatives pre-call",
     "vT0 vI0 vI0 vI1 vR0 vR1 vR2 vR2 vR2 vR0 vT0 oR0",
     5 + 1 + 1 + 1 + 1 + 2 + 18 + 1 + 5 + 1, 28, 1, 23},
};

#undef DECL

TEST(FlowProcedures, Declarations) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Observed o = c.observe();
    EXPECT_EQ(o.entry, c.entry);
    EXPECT_EQ(o.library, "Vandor");
    EXPECT_EQ(o.nIn, c.nIn);
    EXPECT_EQ(o.nOut, c.nOut);
    EXPECT_EQ(o.nDim, c.nDim);
    EXPECT_EQ(o.compat, c.compat);
    EXPECT_EQ(o.mode, c.mode);
    EXPECT_EQ(o.flags, c.flags);
    EXPECT_EQ(o.args, Join(Expand(c.args)));
    EXPECT_TRUE(o.listKept);
    EXPECT_TRUE(o.precallKept);
  }
}

TEST(FlowProcedures, BindTwiceAsTheArgumentListsRead) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Bound b = c.bind(c.args);
    // Derivative storage comes with the first pass for analytic routines only.
    const bool analytic = std::string(c.flags).find("derivatives") != std::string::npos;
    vandor_test::ExpectElementCounts(b, c.words, c.inputElements, c.outputElements, c.nonZeros,
                                     analytic);
  }
}

}  // namespace
