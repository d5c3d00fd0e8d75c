// The numbered-gel free-radical mechanism and its wrapper inside a test
// holder: conformance over the configurations of FRMECH's table and the
// numbered gel factors, registration, the gel factor picked by number,
// trees worked by hand, equality with FRMECH on the same chemistry, and
// the textbook kinetics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "models/polymers/frmech2/frmech2.h"
#include "models/polymers/frmech2/renumbered.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_messages.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/models/polymers/fixtures/fr_cases.h"
#include "tests/models/polymers/fixtures/fr_chain_lengths.h"
#include "tests/support/message_log.h"
#include "tests/support/model_tests.h"

VR_MODEL_EXPORTS(TFRHOLDER2)

extern "C" {
extern int _CompatibilityFRMECH2, _CompatibilityFREERADICAL2;
extern int _JacDataFRMECH2, _JacDataFREERADICAL2;
int* FRMECH2PropertyInfo();
ZQ_ModelType* FRMECH2Factory();
ZQ_ModelType* FREERADICAL2Factory();
}

using namespace vandor::fr;
using namespace vandor::fr::test;

namespace {

using Built2 = BuiltOf<ZQ_TFRHOLDER2>;

conformance::Config Holder2(const Scheme& s, const char* attributes = kAllAttributes) {
  return HolderConfig<ZQ_TFRHOLDER2>(s, attributes);
}

// Two numbered correlations, on: number 1 by correlation 1, number 2 by
// correlation 2 (or the user's own); propagation of the first monomer with
// itself on number 1, every combination on number 2, the decomposition's
// efficiency on number 1.
Scheme Numbered(Scheme s, const char* second = "Correlation 2", const char* effects = "Yes") {
  s.before.insert(s.before.end(), {{"NGEL", KRValue(2)}, {"GELEFFECTS", KRValue(effects)}});
  s.after.insert(s.after.end(), {{"GELCORRELATION(1)", KRValue("Correlation 1")},
                                 {"GELCORRELATION(2)", KRValue(second)},
                                 {"GEL_CP(\"CP\",\"ETHANE\",\"ETHANE\")", KRValue(1)},
                                 {"GEL_EFF(\"ID\",\"METHANOL\")", KRValue(1)},
                                 {"GELPARAMETERS(1,\"a1\")", KRValue(0.9)},
                                 {"GELPARAMETERS(1,\"a2\")", KRValue(0.5)},
                                 {"GELPARAMETERS(1,\"a3\")", KRValue(1.5)},
                                 {"GELPARAMETERS(2,\"a1\")", KRValue(1.0)},
                                 {"GELPARAMETERS(2,\"a10\")", KRValue(1.2)}});
  for (const char* j : {"ETHANE", "PROPANE"})
    for (const char* k : {"ETHANE", "PROPANE"})
      s.after.emplace_back(std::string("GEL_TC(\"TC\",\"") + j + "\",\"" + k + "\")", KRValue(2));
  return s;
}
// The numbered factors at the point, away from their equations' values.
conformance::Config NumberedPoint(conformance::Config c) {
  c.values.insert(c.values.end(), {{"FR(1).GF(1)", 0.7}, {"FR(1).GF(2)", 0.6}});
  return c;
}

}  // namespace

// The configurations of FRMECH's table, on FRGLOBAL2 with every gel-effect
// term 0: every law on GF(0).
static const bool kMechanismCases = RegisterMechanismCases<ZQ_TFRHOLDER2>("FRMECH2_");
VR_CONFORMANCE(FRMECH2_2_1_combination, {Distribution(Holder2(Textbook({"TERM-COMB"}), "ZMOM\"SFLOW\"SMOM\""), "On")});
VR_CONFORMANCE(FRMECH2_2_2_disproportionation, {Distribution(Holder2(Textbook({"TERM-DIS"}), "ZMOM\"SFLOW\"SMOM\""), "On")});
VR_CONFORMANCE(FRMECH2_2_3_algebraic_moments, {Distribution(Holder2(EveryRole(), kBranches), "on")});
VR_CONFORMANCE(FRMECH2_2_4_attribute_moments, {UnitScales(Distribution(Holder2(EveryRole(), kAttributeBranches), "on"))});
VR_CONFORMANCE(FRMECH2_2_5_amon_outside, {Distribution(Holder2(With(EveryRole(), {}, {{"AMON", KRValue("N2")}}), kBranches), "on")});
VR_CONFORMANCE(FRMECH2_2_6_no_distribution, {Distribution(Holder2(EveryRole(), kBranches), "Off")});
// The numbered gel factors.
VR_CONFORMANCE(FRMECH2_3_1_numbered, {NumberedPoint(Holder2(Numbered(EveryRole())))});
VR_CONFORMANCE(FRMECH2_3_3_gel_effects_off, {NumberedPoint(Holder2(Numbered(EveryRole(), "Correlation 2", "No")))});
VR_CONFORMANCE(FRMECH2_3_4_user_correlation, {NumberedPoint(Holder2(Numbered(EveryRole(), "User Correlation")))});
VR_CONFORMANCE(FRMECH2_3_5_no_inhibition_code, {Holder2(With(EveryRole(), {{Switch("INHIBITION"), KRValue("No")}}))});
VR_CONFORMANCE(FRMECH2_3_5_hidden_inhibition_and_solvent,
               {Holder2(With(EveryRole(), {{Switch("INHIBITION"), KRValue("Hide")}, {Switch("CHAT-SOL"), KRValue("hide")}}))});
VR_CONFORMANCE(FRMECH2_3_6_no_chain_initiation, {Holder2(With(EveryRole(), {{Switch("CHAIN-INI"), KRValue("No")}}))});

namespace {

// The property names a factory's object registers, from `first` on.
std::vector<std::string> Registered(ZQ_ModelType* (*factory)(), const char* first) {
  zek::Recorder::instance().start();
  ZQ_ModelType* object = factory();
  zek::Recorder::instance().stop();
  EXPECT_NE(object, nullptr);
  std::vector<std::string> out;
  bool on = false;
  for (const std::string& l : zek::Recorder::instance().calls("AddProperty")) {
    size_t a = l.find(", \"") + 3;
    std::string name = l.substr(a, l.find('"', a) - a);
    on = on || name == first;
    if (on) out.push_back(name);
  }
  if (object) object->Release();
  return out;
}

TEST(FrMech2Registration, MembersInOrder) {
  std::vector<std::string> own = Registered(FRMECH2Factory, "ATTSET");
  ASSERT_EQ(own.size(), 75u);
  const std::vector<std::pair<size_t, const char*>> at = {
      {13, "GF"},   {28, "FR"},   {35, "RMIN"}, {36, "EPS"}, {37, "EPSMON"}, {38, "RGAS"},
      {39, "VL"},   {40, "CONC"}, {42, "K_ID"}, {56, "MU0"}, {73, "SMU0"},   {74, "FPL"}};
  for (const auto& [i, n] : at) EXPECT_EQ(own[i], n) << i;
  // The wrapper, after its mechanism's members: its set registered before
  // the array it indexes.
  std::vector<std::string> wrapper = Registered(FREERADICAL2Factory, "ATTS");
  wrapper.erase(wrapper.begin(), wrapper.end() - std::min<size_t>(wrapper.size(), 22));
  const std::vector<std::string> want = {"ATTS", "MWS",  "P",     "POLSCALAR", "POLSEG",     "RI",
                                         "RSCALAR", "RSEG", "SEGATTS", "SEGMENTS", "T",       "FR",
                                         "XP",   "X",    "RHOL",  "TAU",       "BETA",       "RATES",
                                         "TK",   "ZQ_GF_SET1", "GF", "FRM"};
  EXPECT_EQ(wrapper, want);
}

TEST(FrMech2Lifecycle, IdentityExportsAndCopy) {
  ZQ_FRMECH2 m;
  EXPECT_TRUE(m.ContainerDerivesFrom("model frmech2\t2006.5"));
  EXPECT_FALSE(m.ContainerDerivesFrom("Model FRMECH\t2006.5"));
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model FRMECH2\t2006.5");
  EXPECT_STREQ(ZQ_FREERADICAL2::ZQ_ContainerId(), "Model FREERADICAL2\t2006.5");
  EXPECT_EQ(*FRMECH2PropertyInfo(), 0);
  EXPECT_EQ(FRMECH2PropertyInfo(), FRMECH2PropertyInfo());
  EXPECT_EQ(_CompatibilityFRMECH2, 5);
  EXPECT_EQ(_JacDataFRMECH2, 22);
  EXPECT_EQ(_CompatibilityFREERADICAL2, 5);
  EXPECT_EQ(_JacDataFREERADICAL2, 22);
  Built2 b(Numbered(EveryRole()));
  ASSERT_TRUE(b.prepare()) << b.error;
  ZQ_FRMECH2 copy;
  copy = b.mech();
  EXPECT_EQ(copy.m_firstGroup, b.mech().m_firstGroup);
  EXPECT_EQ(copy.m_eqnCount, b.mech().m_eqnCount);
  EXPECT_EQ(copy.m_nzCount, b.mech().m_nzCount);
  EXPECT_DOUBLE_EQ(copy.EPSMON.v(), 1e-5);
}

// The factors by number: 0 and every correlation number, GF(0) among them.
TEST(FrMech2Assignments, FactorsByNumberAndTheMonomerOffset) {
  Built2 b(Numbered(EveryRole()));
  EXPECT_EQ(vandor::SizeOfSet(b.wrapper().ZQ_GF_SET1.v()), 3);
  for (int n : {0, 1, 2}) EXPECT_NE(b.wrapper().GF.Element(n), nullptr) << n;
  EXPECT_DOUBLE_EQ(b.wrapper().GF(0).v(), 0.8);  // the point's value, found by number
  EXPECT_DOUBLE_EQ(b.mech().EPSMON.v(), 1e-5);
  EXPECT_DOUBLE_EQ(b.mech().EPS.v(), 1e-30);
  EXPECT_DOUBLE_EQ(b.mech().KOf<kCP>()("CP", "ETHANE", "PROPANE").v(), 1e6);
  Built2 none(EveryRole());
  EXPECT_EQ(vandor::SizeOfSet(none.wrapper().ZQ_GF_SET1.v()), 1);
}

// The wrapper's equations by classification: number 0, then each number
// of GELIDSET by GELEFFECTS and its correlation.
TEST(FreeRadical2, EquationsByNumberAndCorrelation) {
  struct Case {
    const char* name;
    Scheme scheme;
    std::map<std::string, int> counts;
  };
  const Case cases[] = {
      {"no numbered correlation", EveryRole(), {{"ZQ_Eqn1", 1}, {"ZQ_Eqn2", 1}}},
      {"gel effects off", Numbered(EveryRole(), "Correlation 2", "No"), {{"ZQ_Eqn1", 1}, {"ZQ_Eqn2", 1}, {"ZQ_Eqn3", 2}}},
      {"correlations 1 and 2", Numbered(EveryRole()), {{"ZQ_Eqn1", 1}, {"ZQ_Eqn2", 1}, {"ZQ_Eqn4", 1}, {"ZQ_Eqn5", 1}}},
      {"the user's own", Numbered(EveryRole(), "User Correlation"), {{"ZQ_Eqn1", 1}, {"ZQ_Eqn2", 1}, {"ZQ_Eqn4", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Built2 b(c.scheme);
    zek::PreparedObject prep;
    std::string error;
    ASSERT_TRUE(zek::PrepareObject(b.wrapper(), prep, error)) << error;
    std::map<std::string, int> counts;
    std::vector<std::string> trees;
    for (const auto& e : b.wrapper().EquationRecord().equations) {
      ++counts[e.name];
      trees.push_back(Tree(e));
    }
    EXPECT_EQ(counts, c.counts);
    EXPECT_EQ(trees[1], "19 r-1 GF(0)");
    if (c.counts.count("ZQ_Eqn3")) { EXPECT_EQ(trees[3], "19 r-1 GF(2)"); }
  }
}

}  // namespace

namespace {

// The rate-constant law and the decomposition's rate, as the host sees
// them; the law on its correlation's factor.
TEST(FrMech2Values, LawTreeAndEmptyDecompositionSums) {
  Built2 b(Basic(), "ZMOM\"SFLOW\"");
  ASSERT_TRUE(b.prepare()) << b.error;
  auto law = b.equations("ZQ_Eqn5");
  ASSERT_EQ(law.size(), 1u);
  EXPECT_EQ(Tree(*law[0]),
            "20 K_ID(\"ID\",\"METHANOL\") 21 i3600 21 21 K0_ID(\"ID\",\"METHANOL\") 36 15 21 22 19 "
            "AE_ID(\"ID\",\"METHANOL\") 21 r0.0001 21 P AV_ID(\"ID\",\"METHANOL\") RGAS 20 22 i1 TK 22 "
            "i1 TR_ID(\"ID\",\"METHANOL\") GF(0)");
  Built2 off(EveryRole("No"));
  ASSERT_TRUE(off.prepare()) << off.error;
  auto rate = off.equations("ZQ_Eqn3");
  ASSERT_EQ(rate.size(), 1u);
  EXPECT_EQ(Tree(*rate[0]), "20 21 r10000 RATES(\"METHANOL\") 21 r-10000 19 44 0 44 0");
}

// The law's nine entries at a point worked by hand: K_CP(CP,M1,M1) on
// GF(1) = 0.5, K0 = 2, AE = AV = 0 and TK = TR (so the exponent and its
// entries drop out).
TEST(FrMech2Values, LawEntriesOnTheNumberedFactor) {
  Built2 b(Numbered(EveryRole()));
  At(b, {{"FRGLOBAL.K0_CP(\"CP\",\"ETHANE\",\"ETHANE\")", 2.0},
         {"FRGLOBAL.AE_CP(\"CP\",\"ETHANE\",\"ETHANE\")", 0.0},
         {"FRGLOBAL.AV_CP(\"CP\",\"ETHANE\",\"ETHANE\")", 0.0},
         {"FRGLOBAL.TR_CP(\"CP\",\"ETHANE\",\"ETHANE\")", 298.15},
         {"H.FR(1).TK", 298.15},
         {"H.FR(1).GF(1)", 0.5}});
  ASSERT_TRUE(b.prepare()) << b.error;
  b.evaluate();
  const std::string gf1 = "H.FR(1).GF(1)";
  const ZQ_EquationRecord::Equation* law = nullptr;
  for (const auto* e : b.equations("ZQ_Eqn13"))
    if (Tree(*e).find("K_CP(\"CP\",\"ETHANE\",\"ETHANE\")") != std::string::npos) law = e;
  ASSERT_NE(law, nullptr);
  EXPECT_NE(Tree(*law).find("GF(1)"), std::string::npos) << Tree(*law);
  const std::vector<double> want{1e-6, -0.0018, 0, 0, 0, 0, 0, 0, -0.0072};
  std::vector<double> got = b.entries(*law);
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-15) << k;
  EXPECT_NEAR(b.res[static_cast<size_t>(law->index)], 1e-6 * 1e6 - 0.0036 * 2 * 0.5, 1e-15);
}

// Which factor each term takes: the law of every combination and the
// decomposition terms of the radical balances by their numbers, the
// rest on GF(0); inhibition and scission on none.
TEST(FrMech2Values, EveryTermTakesTheFactorItsNumberNames) {
  Built2 b(Numbered(EveryRole()));
  ASSERT_TRUE(b.prepare()) << b.error;
  auto factors = [](const std::string& tree) {
    std::vector<std::string> out;
    for (size_t at = tree.find("GF("); at != std::string::npos; at = tree.find("GF(", at + 1))
      out.push_back(tree.substr(at, tree.find(')', at) - at + 1));
    return out;
  };
  for (const auto* e : b.equations("ZQ_Eqn25")) EXPECT_EQ(factors(Tree(*e)), std::vector<std::string>{"GF(2)"});
  for (const auto* e : b.equations("ZQ_Eqn15")) EXPECT_EQ(factors(Tree(*e)), std::vector<std::string>{"GF(0)"});
  for (const char* none : {"ZQ_Eqn21", "ZQ_Eqn36"})
    for (const auto* e : b.equations(none)) EXPECT_TRUE(factors(Tree(*e)).empty()) << none;
  for (const char* balance : {"ZQ_Eqn43", "ZQ_Eqn56"}) {
    auto eqs = b.equations(balance);
    ASSERT_EQ(eqs.size(), 1u) << balance;
    EXPECT_EQ(factors(Tree(*eqs[0])), std::vector<std::string>{"GF(1)"}) << balance;
  }
  // EPSMON beside every monomer of the chain-initiation term.
  EXPECT_NE(Tree(*b.equations("ZQ_Eqn43")[0]).find("19 CONC(\"ETHANE\") EPSMON"), std::string::npos);
}

// A correlation number changed after the set-up moves nothing until the
// next set-up; then the term takes its new factor.
TEST(FrMech2Values, ANumberStandsUntilTheNextSetUp) {
  Built2 b(Numbered(EveryRole()));
  At(b, {{"H.FR(1).GF(1)", 0.5},
         {"H.FR(1).GF(2)", 0.25},
         {"FRGLOBAL.AE_CP(\"CP\",\"ETHANE\",\"ETHANE\")", 0.0},
         {"FRGLOBAL.AV_CP(\"CP\",\"ETHANE\",\"ETHANE\")", 0.0}});
  ASSERT_TRUE(b.prepare()) << b.error;
  b.evaluate();
  const std::vector<double> before = b.res;
  auto& number = static_cast<GelTerm<kCP>&>(b.fr().GEL).GEL("CP", "ETHANE", "ETHANE");
  number.SetValue(2);
  b.evaluate();
  EXPECT_EQ(b.res, before);
  ASSERT_TRUE(b.prepare()) << b.error;
  b.evaluate();
  EXPECT_NE(b.res, before);
  bool found = false;
  for (const auto* e : b.equations("ZQ_Eqn13"))
    if (Tree(*e).find("K_CP(\"CP\",\"ETHANE\",\"ETHANE\")") != std::string::npos)
      found = Tree(*e).find("GF(2)") != std::string::npos;
  EXPECT_TRUE(found);
}

// A number that names no factor: the set-up fails and says which.
TEST(FrMech2BadInput, ANumberOutsideTheFactorsIsNamed) {
  Scheme s = Numbered(EveryRole());
  s.after.emplace_back("GEL_CTM(\"CTM\",\"ETHANE\",\"PROPANE\")", KRValue(7));
  Built2 b(s);
  vandor_test::InstalledMessageLog log;
  EXPECT_FALSE(b.prepare());
  const std::string said = b.error + "\n" + log.Said();
  EXPECT_NE(said.find("GF"), std::string::npos) << said;
  EXPECT_NE(said.find("7"), std::string::npos) << said;
}

}  // namespace

namespace {

// The same chemistry solved in both mechanisms, every gel-effect factor 1
// and EPSMON 0: every member both hold comes out the same.
template <class A, class B>
void ExpectSameState(A& one, B& two) {
  auto& a = one.mech();
  auto& b = two.mech();
  auto same = [](double x, double y, const std::string& what) {
    EXPECT_NEAR(y, x, 1e-10 * std::fabs(x) + 1e-300) << what;
  };
  for (const char* c : vandor::dsl::each(one.fs.ComponentList("Default"))) {
    same(a.CONC(c).v(), b.CONC(c).v(), std::string("CONC ") + c);
    same(one.wrapper().RATES(c).v(), two.wrapper().RATES(c).v(), std::string("RATES ") + c);
  }
  (void)b;
  for (const char* m : vandor::dsl::each(one.fr().ROLE[kMon].SET)) {
    for (auto [x, y, name] : {std::tuple{&a.MU0, &b.MU0, "MU0"}, {&a.MU1, &b.MU1, "MU1"}, {&a.ALPHA, &b.ALPHA, "ALPHA"},
                              {&a.LAM1, &b.LAM1, "LAM1"}})
      same((*x)(m).v(), (*y)(m).v(), std::string(name) + " " + m);
    for (auto [x, y, name] : {std::tuple{&a.FEG, &b.FEG, "FEG"}, {&a.FPL, &b.FPL, "FPL"}, {&a.F, &b.F, "F"},
                              {&a.SFRAC, &b.SFRAC, "SFRAC"}})
      same((*x)(m).v(), (*y)(m).v(), std::string(name) + " " + m);
  }
  for (auto [x, y, name] : {std::tuple{&a.SMU0, &b.SMU0, "SMU0"}, {&a.SMU1, &b.SMU1, "SMU1"}, {&a.MU2, &b.MU2, "MU2"},
                            {&a.LAM2, &b.LAM2, "LAM2"}, {&a.LAM3, &b.LAM3, "LAM3"}, {&a.CONR, &b.CONR, "CONR"},
                            {&a.RPOLY, &b.RPOLY, "RPOLY"}})
    same(x->v(), y->v(), name);
  same(a.CORR.v(), b.CORR.v(), "CORR");
  a.K.eachType([&](int t, auto& k) {
    using Family = std::remove_reference_t<decltype(k)>;
    one.fr().template eachAsType<Family>(t, k.K, [&](auto& e) {
      auto* o = dynamic_cast<ZQ_REALVARIABLE*>(two.fs.Find(e.PathName()));
      ASSERT_NE(o, nullptr) << e.PathName();
      same(e.v(), o->v(), e.PathName());
    });
  });
  same(one.wrapper().TAU.v(), two.wrapper().TAU.v(), "TAU");
  same(one.wrapper().BETA.v(), two.wrapper().BETA.v(), "BETA");
}

// Two monomers, terminal model (the algebraic moments of 2-3 with two
// monomers), solved from the point given.
template <class H>
std::unique_ptr<BuiltOf<H>> SolvedCopolymer() {
  Scheme s = Textbook({"TERM-COMB", "TERM-DIS"});
  s.before.insert(s.before.end(), {{"NMON", KRValue(2)}, {"MONOMER(2)", KRValue("PROPANE")}});
  s.after.insert(s.after.end(), {{"SEGMON(\"PROPANE\")", KRValue("PRO-SEG")},
                                 {"K0_ID(\"ID\",\"METHANOL\")", KRValue(1e-5)},
                                 {"AE_ID(\"ID\",\"METHANOL\")", KRValue(0.0)}});
  const std::pair<const char*, double> propagation[] = {
      {"\"ETHANE\",\"ETHANE\"", 3.0}, {"\"ETHANE\",\"PROPANE\"", 1.0},
      {"\"PROPANE\",\"ETHANE\"", 2.0}, {"\"PROPANE\",\"PROPANE\"", 1.5}};
  for (const auto& [pair, k0] : propagation) {
    s.after.emplace_back(std::string("K0_CP(\"CP\",") + pair + ")", KRValue(k0));
    s.after.emplace_back(std::string("K0_TC(\"TC\",") + pair + ")", KRValue(2.5e6));
    s.after.emplace_back(std::string("K0_TD(\"TD\",") + pair + ")", KRValue(2.5e6));
  }
  for (const char* m : {"ETHANE", "PROPANE"})
    s.after.emplace_back(std::string("K0_CI(\"CI\",\"") + m + "\")", KRValue(100.0));
  auto b = std::make_unique<BuiltOf<H>>(s, "ZMOM\"SFLOW\"SMOM\"TMOM\"");
  EXPECT_TRUE(b->fs.SetValue("DISTRIBUTION", KRValue("On")));
  EXPECT_TRUE(b->fs.Build().ok);
  At(*b, {{"H.T", 80.0}, {"H.P", 20.0}, {"H.FR(1).RHOL", 12.0}, {"H.FR(1).X(\"METHANOL\")", 0.01},
          {"H.FR(1).X(\"ETHANE\")", 0.3}, {"H.FR(1).X(\"PROPANE\")", 0.2}, {"H.FR(1).X(\"PE\")", 0.1},
          {"H.MWS(\"PE\")", 28.0}, {"H.MWS(\"ETHANE\")", 30.07}, {"H.MWS(\"PROPANE\")", 44.1},
          {"H.FR(1).FRM.SMU0", 1e-7}, {"H.FR(1).FRM.FEG(\"ETHANE\")", 0.5}, {"H.FR(1).FRM.FEG(\"PROPANE\")", 0.5}});
  At(*b, Variant<H>::kTextbookStart);
  zek::SolveResult r = zek::SolveSteadyState(b->fs);
  EXPECT_TRUE(r.ok) << r.message;
  return b;
}

TEST(FrMech2Equivalence, SolvedStatesAgree) {
  const Kinetics combination{"2-1 combination", {"TERM-COMB"}, 5e6, 0.0};
  ExpectSameState(*Solved<ZQ_TFRHOLDER>(combination, "ZMOM\"SFLOW\"SMOM\""),
                  *Solved<ZQ_TFRHOLDER2>(combination, "ZMOM\"SFLOW\"SMOM\""));
  const Kinetics transfer{"both, transfer to monomer", {"TERM-COMB", "TERM-DIS", "CHAT-MON"}, 2.5e6, 1e6};
  ExpectSameState(*Solved<ZQ_TFRHOLDER>(transfer), *Solved<ZQ_TFRHOLDER2>(transfer));
  ExpectSameState(*SolvedCopolymer<ZQ_TFRHOLDER>(), *SolvedCopolymer<ZQ_TFRHOLDER2>());
}

}  // namespace

namespace {

TEST(FrMech2Kinetics, RadicalsRatesChainLengthAndDispersity) { CheckTextbookKinetics<ZQ_TFRHOLDER2>(); }

TEST(FrMech2Kinetics, InhibitionTakesThePositiveRoot) { CheckInhibition<ZQ_TFRHOLDER2>(); }

// A quarter on combination's own number: radicals and the propagation
// rate double, the propagation constant stays.
TEST(FrMech2Kinetics, AQuarterOnCombinationAloneDoublesRadicalsAndRate) {
  auto plain = Solved<ZQ_TFRHOLDER2>({"gel factor 1", {"TERM-COMB"}, 5e6, 0.0});
  auto gel = Solved<ZQ_TFRHOLDER2>({"gel factor 1/4", {"TERM-COMB"}, 5e6, 0.0, 0.25});
  Observed a(*plain), b(*gel);
  Near(b.mu0, 2 * a.mu0, "SMU0");
  Near(b.Rp, 2 * a.Rp, "Rp");
  Near(b.kp, a.kp, "K_CP");
  Near(b.ktc, a.ktc / 4, "K_TC");
}

// EPSMON at its default: the small radicals balance the initiation with
// every monomer concentration raised by it.
TEST(FrMech2Kinetics, TheMonomerOffsetEntersTheRadicalBalance) {
  auto b = Solved<ZQ_TFRHOLDER2>({"combination", {"TERM-COMB"}, 5e6, 0.0}, "ZMOM\"SFLOW\"SMOM\"TMOM\"",
                                 {{"H.FR(1).FRM.EPSMON", 1e-5}});
  Observed t(*b);
  Near(b->mech().CONR.v() * t.kci * (t.M + 1e-5), t.Ri, "CONR");
}

// Two and three monomers: FRMECH's moment groups, with the numbered gel
// factors, against the chain-length distributions (fr_chain_lengths.h).
TEST(FrMech2Kinetics, CopolymerSecondMomentsFollowTheChainLengths) {
  for (int monomers : {2, 3}) {
    SCOPED_TRACE(monomers);
    CheckSecondMomentsAgainstChainLengths<ZQ_TFRHOLDER2>(monomers);
  }
}

}  // namespace

namespace {

// No monomer: the share balance is -1 with no non-zero, and the radical
// closure keeps its three RX places with nothing in them; the
// decomposition term on its numbered factor.
TEST(FrMech2Moments, NoMonomerLeavesTheShareBalanceAtMinusOne) {
  CheckNoMonomer<ZQ_TFRHOLDER2>(kMomentShift, "GF(0)");
}

TEST(FrMech2Solve, ChainInitiationOffLeavesTheRadicalsUndetermined) {
  CheckChainInitiationOff<ZQ_TFRHOLDER2>();
}

}  // namespace
