// Declarations of the user-routine kinetics and tray-hydraulics group: their
// catalogue rows and argument lists, and a binding of each as its callers
// bind it.
#include "procedures/kinetics.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/ferrant.h"
#include "tests/support/procedure_declarations.h"

namespace {

using vandor_test::kTakesList;
using vandor_test::MakeProcedure;

// The argument list in short: per argument its type (I integer, R real,
// S string) and shape (s scalar, v vector, m matrix), "!" after a fixed
// input; a run of equal arguments as token*count; outputs after "->".
template <class D>
std::string Signature() {
  std::string out;
  std::string run;
  int count = 0;
  auto flush = [&] {
    if (count == 0) return;
    if (!out.empty()) out += ' ';
    out += run + (count > 1 ? "*" + std::to_string(count) : "");
    count = 0;
  };
  for (int k = 0; k < D::TotalArgs(); ++k) {
    std::string token;
    token += D::Type(k) == 2 ? 'I' : D::Type(k) == 4 ? 'R' : D::Type(k) == 5 ? 'S' : '?';
    token += D::Dimensions(k) == 0 ? 's' : D::Dimensions(k) == 1 ? 'v' : D::Dimensions(k) == 2 ? 'm' : '?';
    if (k < D::InputArgs() && !D::IsVariableInput(k)) token += '!';
    if (k == D::InputArgs()) {
      flush();
      out += " ->";
    }
    if (count > 0 && token != run) flush();
    run = token;
    ++count;
  }
  flush();
  return out;
}

using Row = vandor_test::DeclaredWithOverrides;

template <class D>
Row Observe() {
  using Host = ZQ_ProcedureType;
  constexpr bool ownList =
      !std::is_same_v<decltype(&D::ComponentListName), ZQ_COMPONENTLISTNAME* (Host::*)() const>;
  constexpr bool ownPrecall = !std::is_same_v<decltype(&D::Precall), int (Host::*)(bool)>;
  ZQ_COMPONENTLISTNAME list;
  auto p = MakeProcedure<D>(false, D::kMode, &list);
  // The list pointer is kept as given, a null one too; without a list of
  // its own the declaration answers the host's null.
  EXPECT_EQ(p->ComponentListName(), ownList ? &list : nullptr) << p->ProcedureName();
  EXPECT_EQ(MakeProcedure<D>(true, D::kMode, nullptr)->ComponentListName(), nullptr)
      << p->ProcedureName();
  EXPECT_EQ(ownList, kTakesList<D>) << p->ProcedureName();
  EXPECT_EQ(p->Mode(), D::kMode) << p->ProcedureName();
  EXPECT_FALSE(p->SetupObject()) << p->ProcedureName();
  // Its entry point resolves in the procedure library it names.
  EXPECT_EQ(p->EnsureCompatibleDLLLoaded(D::Compatibility()), 0) << p->LastError();
  return Row{vandor_test::DeclaredOf(*p, Signature<D>()), ownList, ownPrecall};
}

TEST(KineticsProcedures, DeclarationsFollowTheCatalogue) {
  struct Case {
    const char* name;
    Row (*observe)();
    Row expected;
  } cases[] = {
      {"PCVNKUSER", &Observe<ZQProc_PCVNKUSER>,
       {{"KR55IF_spcvnkuser", "Vandor", 27, 1, 8, 1, 50, false, false,
         "Is Ss Rs*3 Rv Rs Rm Rv*2 Is*3 Rv*2 Is*3 Rs*3 Is*2 Rs*4 -> Rv"}, true, false}},
      {"PRKUSR", &Observe<ZQProc_PRKUSR>,
       {{"KR55IF_sprkusr", "Vandor", 24, 1, 8, 1, 50, false, false,
         "Ss Rs*4 Rv Rs Rm Rv*2 Is*3 Rv*2 Is*3 Rs*5 Is -> Rv"}, true, false}},
      {"PTXUSR", &Observe<ZQProc_PTXUSR>,
       {{"KR55IF_sptxusr", "Vandor", 26, 1, 8, 2, 50, false, false,
         "Ss Is Rs*5 Rv Rs Rm Rv*2 Is*3 Rv*2 Is*3 Rs*5 Is -> Rv"}, true, false}},
      {"PQDKUSR", &Observe<ZQProc_PQDKUSR>,
       {{"KR55IF_spqdkusr", "Vandor", 21, 1, 9, 1, 10, false, false,
         "Ss Is Rs*4 Rv*2 Rm Is Rs*2 Is Rs*2 Rv*4 Is*2 -> Rv"}, true, false}},
      {"PQDKUS3", &Observe<ZQProc_PQDKUS3>,
       {{"KR55IF_SPQDKUS3", "Vandor", 24, 1, 10, 1, 10, false, false,
         "Ss Is Rs*6 Rv*3 Rm Is Rs*2 Is Rs*2 Rv*4 Is*2 -> Rv"}, true, false}},
      {"PTXQFLUX_USER", &Observe<ZQProc_PTXQFLUX_USER>,
       {{"KR55IF_sptxqflux_user", "Vandor", 38, 1, 5, 2, 50, false, false,
         "Ss Is Rs*5 Rv Rs*7 Rv Rs*7 Rv Rs*10 Rv*2 Is*2 -> Rs"}, true, false}},
      {"PTXDPDZ_USER", &Observe<ZQProc_PTXDPDZ_USER>,
       {{"KR55IF_sptxdpdz_user", "Vandor", 43, 2, 5, 2, -1, false, false,
         "Ss Is*2 Rs*8 Rv Rs*7 Rv Rs*7 Rv Rs*11 Rv*2 Is*2 -> Rs*2"}, true, false}},
      {"PTXHLD_USER", &Observe<ZQProc_PTXHLD_USER>,
       {{"KR55IF_sptxhld_user", "Vandor", 25, 1, 3, 2, -1, false, false,
         "Ss Rs*7 Rv Rs*12 Rv*2 Is*2 -> Rs"}, true, false}},
      {"PHYDRA", &Observe<ZQProc_PHYDRA>,
       {{"KR55IF_sphydr", "Vandor", 15, 10, 0, 1, 10, false, false,
         "Ss Is*3 Rs*11 -> Rs*10"}, false, false}},
      {"PHYDRAP", &Observe<ZQProc_PHYDRAP>,
       {{"KR55IF_sphydrp", "Vandor", 16, 10, 0, 1, 10, false, false,
         "Ss Is*4 Rs*11 -> Rs*10"}, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vandor_test::ExpectDeclared(c.observe(), c.expected);
  }
}

using Bound = vandor_test::BoundCounts;

// Binds every argument by reference as the callers do (reals to variables,
// integers and texts to parameters; the text optionally as a constant):
// input vectors of `n` elements, output vectors of `m`, matrices 2 x 3.
// Two passes, each closed with LastArgument.
template <class D>
Bound BindTwice(int n, int m, bool textConstant) {
  auto store = vandor_test::ArgumentStore::For<D>([&](int k) {
    return D::Dimensions(k) == 1 ? std::vector<int>{k < D::InputArgs() ? n : m}
                                 : std::vector<int>{2, 3};
  });
  ZQ_COMPONENTLISTNAME list;
  auto p = MakeProcedure<D>(false, D::kMode, &list);
  store.BindTwice(*p, textConstant ? "R-1" : nullptr);
  return vandor_test::CountsOf(*p);
}

TEST(KineticsProcedures, BindAsTheCallersDo) {
  // Words: 5 per text, 1 per integer and real scalar, 1 per real element.
  // Non-zeros: per output element itself and every real input element;
  // the integer and text parameters are no solver variables.
  struct Case {
    const char* name;
    Bound (*bind)(int, int, bool);
    int n, m;
    bool textConstant;
    int words, inputElements, outputElements, nonZeros;
  } cases[] = {
      {"PCVNKUSER", &BindTwice<ZQProc_PCVNKUSER>, 2, 2, true, 43, 36, 2, 56},
      // Empty input vectors take no words and no elements.
      {"PRKUSR", &BindTwice<ZQProc_PRKUSR>, 0, 3, false, 31, 24, 3, 51},
      // An empty output vector: no equation at all.
      {"PTXUSR", &BindTwice<ZQProc_PTXUSR>, 2, 0, false, 40, 36, 0, 0},
      {"PQDKUSR", &BindTwice<ZQProc_PQDKUSR>, 2, 2, true, 38, 31, 2, 54},
      {"PQDKUS3", &BindTwice<ZQProc_PQDKUS3>, 3, 2, false, 49, 43, 2, 76},
      {"PTXQFLUX_USER", &BindTwice<ZQProc_PTXQFLUX_USER>, 2, 0, false, 48, 43, 1, 40},
      {"PTXDPDZ_USER", &BindTwice<ZQProc_PTXDPDZ_USER>, 2, 0, true, 54, 47, 2, 88},
      {"PTXHLD_USER", &BindTwice<ZQProc_PTXHLD_USER>, 2, 0, false, 33, 28, 1, 26},
      {"PHYDRA", &BindTwice<ZQProc_PHYDRA>, 0, 0, true, 29, 14, 10, 120},
      {"PHYDRAP", &BindTwice<ZQProc_PHYDRAP>, 0, 0, false, 30, 16, 10, 120},
  };
  for (const auto& c : cases) {
    const Bound b = c.bind(c.n, c.m, c.textConstant);
    SCOPED_TRACE(c.name);
    // No derivative storage: the host's default.
    vandor_test::ExpectElementCounts(b, c.words, c.inputElements, c.outputElements, c.nonZeros,
                                     false);
  }
}

}  // namespace
