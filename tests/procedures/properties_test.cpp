// The phase, vessel and property routine declarations: what each one
// declares, and that each binds as its argument list says.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/ferrant.h"
#include "procedures/properties.h"
#include "tests/support/procedure_declarations.h"

namespace {

using vandor_test::kTakesList;

template <class D>
std::unique_ptr<D> Make(bool setup, ZQ_COMPONENTLISTNAME* list) {
  return vandor_test::MakeProcedure<D>(setup, D::kMode, list);
}

// Arguments as "<kind><shape><variable>": kind I integer, R real, T text;
// shape 0 scalar, 1 vector, 2 matrix; inputs end in v (variable) or f
// (fixed); outputs follow "->".
template <class D>
std::string Signature() {
  std::string s;
  for (int k = 0; k < D::TotalArgs(); ++k) {
    if (k == D::InputArgs()) s += "-> ";
    const int type = D::Type(k);
    s += type == 2 ? 'I' : type == 4 ? 'R' : type == 5 ? 'T' : '?';
    s += static_cast<char>('0' + D::Dimensions(k));
    if (k < D::InputArgs()) s += D::IsVariableInput(k) ? 'v' : 'f';
    s += ' ';
  }
  s.pop_back();
  return s;
}

using Declared = vandor_test::DeclaredWithOverrides;

template <class D>
Declared Read() {
  auto p = Make<D>(false, nullptr);
  // A list of the declaration's own, not the host's answer.
  constexpr bool ownList = !std::is_same_v<decltype(&D::ComponentListName),
                                           ZQ_COMPONENTLISTNAME* (ZQ_ProcedureType::*)() const>;
  constexpr bool ownPrecall = std::is_same_v<decltype(&D::Precall), int (D::*)(bool)>;
  static_assert(ownList == kTakesList<D>, "a list constructor goes with its own ComponentListName");
  static_assert(!(kTakesList<D> && std::is_constructible_v<D, bool, int>),
                "a component-list declaration has no constructor without the list");
  EXPECT_EQ(p->Mode(), D::kMode) << p->ProcedureName();
  // Its entry point resolves in the procedure library it names.
  EXPECT_EQ(p->EnsureCompatibleDLLLoaded(D::Compatibility()), 0) << p->LastError();
  return {vandor_test::DeclaredOf(*p, Signature<D>()), ownList, ownPrecall};
}

// The list pointer goes through unchanged, null included; declarations
// without a list answer the host's null.
template <class D>
void CheckList() {
  ZQ_COMPONENTLISTNAME list;
  auto withList = Make<D>(true, &list);
  auto withNull = Make<D>(true, nullptr);
  EXPECT_EQ(withList->ComponentListName(), kTakesList<D> ? &list : nullptr) << withList->ProcedureName();
  EXPECT_EQ(withNull->ComponentListName(), nullptr) << withNull->ProcedureName();
}

TEST(PropertyProcedures, Declarations) {
  constexpr int kNone = -1;  // no call site in this library
  struct Row {
    Declared (*read)();
    void (*checkList)();
    Declared want;
  } rows[] = {
      {Read<ZQProc_PCHAIRX>, CheckList<ZQProc_PCHAIRX>,
       {{"KR55IF_spchrx", "Ferrant", 8, 2, 0, 1, 5, true, true,
         "R0f R0v R0v R0v R0f R0v R0v I0f -> R0 R0"}, false, false}},
      {Read<ZQProc_PL12CHAIRX>, CheckList<ZQProc_PL12CHAIRX>,
       {{"KR55IF_spl12x", "Ferrant", 7, 2, 0, 1, 5, true, true,
         "R0f R0v R0v R0v R0v R0v R0v -> R0 R0"}, false, false}},
      {Read<ZQProc_PLEVVES>, CheckList<ZQProc_PLEVVES>,
       {{"KR55IF_splevv", "Ferrant", 5, 1, 0, 1, 0, true, false,
         "R0v R0v R0v T0v T0v -> R0"}, false, false}},
      {Read<ZQProc_PVTVOL>, CheckList<ZQProc_PVTVOL>,
       {{"KR55IF_spvtvol", "Ferrant", 3, 1, 0, 1, 0, true, false,
         "R0v R0v T0v -> R0"}, true, false}},
      {Read<ZQProc_PWETAREAVES>, CheckList<ZQProc_PWETAREAVES>,
       {{"KR55IF_spwav", "Ferrant", 5, 1, 0, 1, 0, true, false,
         "R0v R0v R0v T0v T0v -> R0"}, false, false}},
      {Read<ZQProc_PENTH_MOLAR>, CheckList<ZQProc_PENTH_MOLAR>,
       {{"KR55IF_spenth_molar", "Vandor", 3, 1, 1, 1, 0, false, false,
         "R0f R0f I0f -> R1"}, true, false}},
      {Read<ZQProc_PCRIT_PRESS>, CheckList<ZQProc_PCRIT_PRESS>,
       {{"KR55IF_GPICRP", "Vandor", 2, 1, 1, 1, kNone, false, false, "R1v I0v -> R0"}, true, false}},
      {Read<ZQProc_PCRIT_TEMP>, CheckList<ZQProc_PCRIT_TEMP>,
       {{"KR55IF_GPICRT", "Vandor", 2, 1, 1, 1, kNone, false, false, "R1v I0v -> R0"}, true, false}},
      {Read<ZQProc_PFKCALC>, CheckList<ZQProc_PFKCALC>,
       {{"KR55IF_SPFKCAL", "Vandor", 4, 1, 1, 1, kNone, false, false,
         "R0v R0v R1v I0v -> R0"}, true, false}},
      {Read<ZQProc_PEQUIMOR>, CheckList<ZQProc_PEQUIMOR>,
       {{"KR55IF_equimor", "Vandor", 10, 4, 6, 1, kNone, false, false,
         "T0v I0v R0v R0v R0v R1v R0v R0v R0v T0v -> R1 R2 R1 R1"}, true, false}},
      {Read<ZQProc_PVISCCORR>, CheckList<ZQProc_PVISCCORR>,
       {{"KR55IF_spvisccorr", "Vandor", 1, 1, 0, 1, 0, false, false, "R0f -> R0"}, false, false}},
      {Read<ZQProc_PUSRVAL>, CheckList<ZQProc_PUSRVAL>,
       {{"KR55IF_spvalve", "Vandor", 7, 1, 2, 2, 0, false, false,
         "I0v R1v R1v R0v R0v R0v I0v -> R0"}, false, false}},
  };
  for (const auto& row : rows) {
    vandor_test::ExpectDeclared(row.read(), row.want);
    row.checkList();
  }
}

using Bound = vandor_test::BoundCounts;

// Binds every argument by reference, as a pattern object is bound: reals
// to variables, integers and texts to parameters; vectors of n1 elements,
// matrices of n1 x n2.  Two passes, each closed by LastArgument.
template <class D>
Bound BindAll(int n1, int n2) {
  auto store = vandor_test::ArgumentStore::For<D>([&](int k) {
    return D::Dimensions(k) == 1 ? std::vector<int>{n1} : std::vector<int>{n1, n2};
  });
  ZQ_COMPONENTLISTNAME list;
  auto p = Make<D>(false, &list);
  store.BindTwice(*p);
  return vandor_test::CountsOf(*p);
}

TEST(PropertyProcedures, BindEveryArgumentList) {
  struct Row {
    const char* name;
    Bound (*bind)(int, int);
    int n1, n2;
    int words, outputs, nonZeros;  // non-zeros: per output its own and every real input element
  } rows[] = {
      {"PCHAIRX", BindAll<ZQProc_PCHAIRX>, 2, 3, 10, 2, 2 * (7 + 1)},
      {"PL12CHAIRX", BindAll<ZQProc_PL12CHAIRX>, 2, 3, 9, 2, 2 * (7 + 1)},
      {"PLEVVES", BindAll<ZQProc_PLEVVES>, 2, 3, 14, 1, 3 + 1},
      {"PVTVOL", BindAll<ZQProc_PVTVOL>, 2, 3, 8, 1, 2 + 1},
      {"PWETAREAVES", BindAll<ZQProc_PWETAREAVES>, 2, 3, 14, 1, 3 + 1},
      {"PENTH_MOLAR", BindAll<ZQProc_PENTH_MOLAR>, 2, 3, 5, 2, 2 * (2 + 1)},
      // A list without components: an output of no elements, no equation.
      {"PENTH_MOLAR empty list", BindAll<ZQProc_PENTH_MOLAR>, 0, 3, 3, 0, 0},
      {"PCRIT_PRESS", BindAll<ZQProc_PCRIT_PRESS>, 2, 3, 4, 1, 2 + 1},
      {"PCRIT_TEMP", BindAll<ZQProc_PCRIT_TEMP>, 2, 3, 4, 1, 2 + 1},
      {"PFKCALC", BindAll<ZQProc_PFKCALC>, 2, 3, 6, 1, 4 + 1},
      // Texts 5 + 5, integer 1, real scalars 6, real vector 2; outputs
      // 2 + 2 x 3 + 2 + 2.
      {"PEQUIMOR", BindAll<ZQProc_PEQUIMOR>, 2, 3, 19 + 12, 12, 12 * (8 + 1)},
      {"PVISCCORR", BindAll<ZQProc_PVISCCORR>, 2, 3, 2, 1, 1 + 1},
      {"PUSRVAL", BindAll<ZQProc_PUSRVAL>, 2, 3, 10, 1, 7 + 1},
  };
  for (const auto& row : rows) {
    const Bound got = row.bind(row.n1, row.n2);
    EXPECT_EQ(got.problem, "") << row.name;
    EXPECT_EQ(got.words, row.words) << row.name;
    EXPECT_EQ(got.outputElements, row.outputs) << row.name;
    EXPECT_EQ(got.nonZeros, row.nonZeros) << row.name;
  }
  // Only the analytic-derivative routines get derivative storage.
  EXPECT_TRUE(BindAll<ZQProc_PLEVVES>(2, 3).derivativesCreated);
  EXPECT_FALSE(BindAll<ZQProc_PENTH_MOLAR>(2, 3).derivativesCreated);
}

// Three real scalars, two text scalars, a real output: each text takes five
// words, however it is bound.
TEST(PropertyProcedures, VesselLevelBufferLayout) {
  for (bool textsByReference : {true, false}) {
    ZQ_NOTYPE level, height, diameter, volume;
    ZQ_STRINGPARAMETER orientation, headType;
    ZQProc_PLEVVES p(false, ZQProc_PLEVVES::kMode);
    vandor_test::BindTwice(p, [&] {
      p.Argument(level);
      p.Argument(height);
      p.Argument(diameter);
      if (textsByReference) {
        p.Argument(orientation);
        p.Argument(headType);
      } else {
        p.Argument("Vertical");
        p.Argument("Elliptical");
      }
      p.Argument(volume);
    });
    ASSERT_EQ(p.BindingProblem(), "") << textsByReference;
    std::vector<int> offsets;
    for (int k = 0; k < ZQProc_PLEVVES::TotalArgs(); ++k) offsets.push_back(p.GetOffset(k));
    EXPECT_EQ(offsets, (std::vector<int>{0, 1, 2, 3, 8, 13})) << textsByReference;
    EXPECT_EQ(p.Words(), 14) << textsByReference;
    EXPECT_EQ(p.m_buffer.size(), 14u) << textsByReference;
    EXPECT_EQ(p.m_firstOutputWord, 13) << textsByReference;
    EXPECT_EQ(p.OutputVar(0), &volume) << textsByReference;
  }
}

// The outlet routine as the stages bind it: a constant 1.0 first, the
// form as an integer constant last; the constants take their words but
// no non-zeros.
TEST(PropertyProcedures, OutletLimitAsTheStagesBindIt) {
  for (int form : {1, 0}) {  // liquid, vapour
    ZQ_NOTYPE in[6], fraction, overflow;
    ZQProc_PCHAIRX p(false, ZQProc_PCHAIRX::kMode);
    vandor_test::BindTwice(p, [&] {
      p.Argument(1.0);
      for (auto& x : in) p.Argument(x);
      p.Argument(form);
      p.Argument(fraction);
      p.Argument(overflow);
    });
    ASSERT_EQ(p.BindingProblem(), "") << form;
    EXPECT_EQ(p.Words(), 10) << form;
    EXPECT_EQ(p.GetOffset(7), 7) << form;
    EXPECT_EQ(p.GetRealArg(0), 1.0) << form;
    EXPECT_EQ(p.GetIntegerArg(7), form) << form;
    EXPECT_FALSE(p.ByReference(0)) << form;
    EXPECT_FALSE(p.ByReference(7)) << form;
    EXPECT_EQ(p.m_nInputValues, 8) << form;
    EXPECT_EQ(p.m_nInputElements, 6) << form;
    EXPECT_EQ(p.NonZeroCount(), 2 * (6 + 1)) << form;
  }
}

}  // namespace
