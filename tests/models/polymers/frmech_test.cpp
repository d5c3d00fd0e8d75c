// The free-radical mechanism inside a test holder: conformance over the
// configurations that change its equations, registration, defaults, the
// set-up decisions, and trees and entries worked by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "models/polymers/frmech/frmech.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_messages.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/models/polymers/fixtures/fr_cases.h"
#include "tests/models/polymers/fixtures/fr_chain_lengths.h"
#include "tests/support/counted_new.h"
#include "tests/support/message_log.h"
#include "tests/support/model_tests.h"

VR_MODEL_EXPORTS(TFRHOLDER)

extern "C" {
extern int _CompatibilityFRMECH;
extern int _JacDataFRMECH;
int* FRMECHPropertyInfo();
ZQ_ModelType* FRMECHFactory();
}

using namespace vandor::fr;
using namespace vandor::fr::test;


namespace {

using Built = BuiltOf<ZQ_TFRHOLDER>;

conformance::Config Holder(const Scheme& s, const char* attributes = kAllAttributes) {
  return HolderConfig<ZQ_TFRHOLDER>(s, attributes);
}
std::unique_ptr<Built> Solved(const Kinetics& k, const char* attributes = "ZMOM\"SFLOW\"SMOM\"TMOM\"",
                              const std::vector<std::pair<std::string, double>>& start = {}) {
  return vandor::fr::test::Solved<ZQ_TFRHOLDER>(k, attributes, start);
}

}  // namespace

namespace {

// Gel effect: initiation hidden, termination by correlation 1,
// propagation by correlation 2, transfer to monomer by the user's own.
Scheme Gel() {
  Scheme s = With(Basic(), {{Switch("CHAT-MON"), KRValue("Yes")},
                               {"GELEFFECT(\"INITIATION\")", KRValue("Hide")},
                               {"GELEFFECT(\"TERMINATION\")", KRValue("Yes")},
                               {"GELEFFECT(\"PROPAGATION\")", KRValue("yes")},
                               {"GELEFFECT(\"CHAT-MON\")", KRValue("Yes")}});
  s.after.insert(s.after.end(), {{"GELCORR(\"TERMINATION\")", KRValue("correlation 1")},
                                 {"GELCORR(\"CHAT-MON\")", KRValue("User Correlation")}});
  const std::pair<const char*, double> termination[] = {{"a1", 0.9}, {"a2", 0.5}, {"a3", 1.5}};
  const std::pair<const char*, double> propagation[] = {
      {"a1", 1.0}, {"a2", 0.001}, {"a3", 0.5}, {"a4", 0.001}, {"a5", 0.2},
      {"a6", 0.0005}, {"a7", 0.1}, {"a8", 0.0002}, {"a9", 0.2}, {"a10", 1.2}};
  auto param = [](const char* c, const char* a) {
    return std::string("GELPARAMS(\"") + c + "\",\"" + a + "\")";
  };
  for (const auto& [a, v] : termination) s.after.emplace_back(param("TERMINATION", a), KRValue(v));
  for (const auto& [a, v] : propagation) s.after.emplace_back(param("PROPAGATION", a), KRValue(v));
  return s;
}

}  // namespace

static const bool kMechanismCases = RegisterMechanismCases<ZQ_TFRHOLDER>("FRMECH_");

VR_CONFORMANCE(FRMECH_1_8_gel_effect, {Holder(Gel(), "ZMOM\"SFLOW\"")});

namespace {



TEST(FrMechRegistration, MembersInOrderWithTheirOneDescription) {
  zek::Recorder::instance().start();
  ZQ_ModelType* object = FRMECHFactory();
  zek::Recorder::instance().stop();
  ASSERT_NE(object, nullptr);
  std::vector<std::string> lines = zek::Recorder::instance().calls("AddProperty");
  auto name = [](const std::string& l) {
    size_t a = l.find(", \"") + 3;
    return l.substr(a, l.find('"', a) - a);
  };
  size_t first = 0;
  while (first < lines.size() && name(lines[first]) != "ATTSET") ++first;
  std::vector<std::string> own;
  for (size_t i = first; i < lines.size(); ++i) own.push_back(name(lines[i]));
  ASSERT_EQ(own.size(), 74u);
  const std::vector<std::pair<size_t, const char*>> at = {
      {0, "ATTSET"}, {1, "DISTRIBUTION"}, {11, "ZMOM_SCALE"}, {12, "BETA"}, {27, "XP"},
      {28, "FR"},    {29, "POLYMER"},     {38, "VL"},         {39, "CONC"}, {40, "F"},
      {41, "K_ID"},  {42, "K_SI"},        {46, "K_TC"},       {48, "K_CTA"}, {54, "K_SCB"},
      {55, "MU0"},   {56, "MU0_"},        {65, "CORR"},       {69, "A"},     {73, "FPL"}};
  for (const auto& [i, n] : at) EXPECT_EQ(own[i], n) << i;
  for (size_t i = first; i < lines.size(); ++i) {
    const bool described = lines[i].find("null") == std::string::npos;
    EXPECT_EQ(described, name(lines[i]) == "DISTRIBUTION") << lines[i];
  }
  object->Release();
}

TEST(FrMechLifecycle, IdentityExportsAndCopy) {
  ZQ_FRMECH m;
  EXPECT_TRUE(m.ContainerDerivesFrom("model frmech\t2006.5"));
  EXPECT_FALSE(m.ContainerDerivesFrom("Model FRMECH"));
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model FRMECH\t2006.5");
  EXPECT_EQ(*FRMECHPropertyInfo(), 0);
  EXPECT_EQ(_CompatibilityFRMECH, 5);
  EXPECT_EQ(_JacDataFRMECH, 22);
  Built b(Basic(), "ZMOM\"SFLOW\"");
  ASSERT_TRUE(b.prepare()) << b.error;
  ZQ_FRMECH copy;
  copy = b.mech();
  EXPECT_EQ(copy.m_firstGroup, b.mech().m_firstGroup);
  EXPECT_EQ(copy.m_eqnCount, b.mech().m_eqnCount);
  EXPECT_EQ(copy.m_nzCount, b.mech().m_nzCount);
  EXPECT_DOUBLE_EQ(copy.RGAS.v(), b.mech().RGAS.v());
}

TEST(FrMechAssignments, SetsScalesAndStartingValues) {
  Built b(EveryRole(), "SMOM\"LEFLOW\"SFLOW\"");
  ZQ_FRMECH& m = b.mech();
  auto names = [](ZQ_STRINGSET& s) {
    std::set<std::string> out;
    for (ZQ_StringSetIter it(s); it.Next();) out.insert(it.v());
    return out;
  };
  EXPECT_EQ(names(m.POLYMER), (std::set<std::string>{"PE"}));
  EXPECT_EQ(names(m.ATTS), (std::set<std::string>{"SMOM"}));
  EXPECT_EQ(names(m.SEGATTS), (std::set<std::string>{"LEFLOW", "SFLOW"}));
  // Scales of the selected attributes only; the rest are passed over.
  EXPECT_EQ(m.POLSCALES.ElementCount(), 3);
  EXPECT_DOUBLE_EQ(m.POLSCALES("SMOM").v(), 1.0);
  EXPECT_DOUBLE_EQ(m.POLSCALES("LEFLOW").v(), 1e-6);
  EXPECT_DOUBLE_EQ(m.POLSCALES("SFLOW").v(), 0.001);
  EXPECT_DOUBLE_EQ(m.RMIN.v(), 1e-5);
  EXPECT_DOUBLE_EQ(m.EPS.v(), 1e-30);
  // K_ID starts at 10 with its type's scale; the others at their start
  // value with that scale; K_IDC gets neither.
  auto& kid = m.KOf<kID>()("ID", "METHANOL");
  EXPECT_DOUBLE_EQ(kid.v(), 10.0);
  EXPECT_DOUBLE_EQ(kid.m_scale, ZQ_POS_LARGE().m_scale);
  EXPECT_DOUBLE_EQ(m.KOf<kTC>()("TC", "ETHANE", "PROPANE").v(), 1e10);
  EXPECT_DOUBLE_EQ(m.KOf<kTC>()("TC", "ETHANE", "PROPANE").m_scale, 1e10);
  EXPECT_DOUBLE_EQ(m.KOf<kSI>()("SI", "ETHANE", "WATER").m_scale, 1e-6);
  EXPECT_DOUBLE_EQ(m.KOf<kIDC>()("IDC", "METHANOL", "BENZENE").v(), ZQ_POS_LARGE().v());
  EXPECT_EQ(m.KOf<kCP>().ElementCount(), 4);
  EXPECT_DOUBLE_EQ(m.F("PROPANE").m_upper, 10.0);
  EXPECT_DOUBLE_EQ(m.MU0("PROPANE").m_scale, 1e-9);
  EXPECT_DOUBLE_EQ(b.wrapper().TAU.m_scale, 1e-4);
  EXPECT_DOUBLE_EQ(b.wrapper().BETA.v(), 1e-4);
  // A user's scale reaches POLSCALES at the next build.
  ASSERT_TRUE(b.fs.SetValue("SMOM_SCALE", KRValue(5.0))) << b.fs.Error();
  ASSERT_TRUE(b.fs.Build().ok);
  EXPECT_DOUBLE_EQ(m.POLSCALES("SMOM").v(), 5.0);
}

}  // namespace

namespace {

TEST(FrMechValues, InitiatorDecompositionTreeAndEmptySums) {
  Built b(Basic(), "ZMOM\"SFLOW\"");
  ASSERT_TRUE(b.prepare()) << b.error;
  auto law = b.equations("ZQ_Eqn5");
  ASSERT_EQ(law.size(), 1u);
  EXPECT_EQ(Tree(*law[0]),
            "20 K_ID(\"ID\",\"METHANOL\") 21 i3600 21 21 K0_ID(\"ID\",\"METHANOL\") 36 15 21 22 19 "
            "AE_ID(\"ID\",\"METHANOL\") 21 r0.0001 21 P AV_ID(\"ID\",\"METHANOL\") RGAS 20 22 i1 TK 22 "
            "i1 TR_ID(\"ID\",\"METHANOL\") GF(\"INITIATION\")");
  auto rate = b.equations("ZQ_Eqn3");
  ASSERT_EQ(rate.size(), 1u);
  EXPECT_EQ(Tree(*rate[0]),
            "20 21 r10000 RATES(\"METHANOL\") 21 r-10000 19 44 21 K_ID(\"ID\",\"METHANOL\") "
            "CONC(\"METHANOL\") 0 44 0");

  // Every type off: the decomposition rate has two empty sums and one entry.
  Built off(EveryRole("No"));
  ASSERT_TRUE(off.prepare()) << off.error;
  rate = off.equations("ZQ_Eqn3");
  ASSERT_EQ(rate.size(), 1u);
  EXPECT_EQ(Tree(*rate[0]), "20 21 r10000 RATES(\"METHANOL\") 21 r-10000 19 44 0 44 0");
  off.evaluate();
  EXPECT_EQ(off.entries(*rate[0]), std::vector<double>{10000.0});
  // Co-initiator, agent, inhibitor and solvent: no reaction, rate zero.
  EXPECT_EQ(Tree(*off.equations("ZQ_Eqn11").at(0)), "1 RATES(\"WATER\")");
  EXPECT_EQ(Tree(*off.equations("ZQ_Eqn22").at(0)), "1 RATES(\"ETHANOL\")");
  EXPECT_EQ(Tree(*off.equations("ZQ_Eqn27").at(0)), "1 RATES(\"AMMONIA\")");
  EXPECT_EQ(Tree(*off.equations("ZQ_Eqn40").at(0)), "1 RATES(\"TOLUENE\")");
  // Chain initiation off: the radical balance no longer depends on CONR
  // (its entry is 0) and no group of the polymer moments exists.
  EXPECT_EQ(Tree(*off.equations("ZQ_Eqn49").at(0)),
            "20 21 r100000 21 CONR 44 0 21 r100000 19 19 44 0 44 0 19 44 0 44 0");
  EXPECT_EQ(off.entries(*off.equations("ZQ_Eqn49")[0]), std::vector<double>{0.0});
  EXPECT_EQ(off.counts().count("ZQ_Eqn51"), 0u);
  // N2 is in no role and BENZENE only a catalyst: both take part in
  // no reaction.
  std::vector<std::string> idle;
  for (const auto* e : off.equations("ZQ_Eqn2")) idle.push_back(Tree(*e));
  EXPECT_EQ(idle, (std::vector<std::string>{"1 RATES(\"BENZENE\")", "1 RATES(\"N2\")"}));
}

// K0 = 2, AE = AV = 0, TK = TR and a gel factor of 0.5: the propagation
// law's nine entries.
TEST(FrMechValues, PropagationLawEntriesByHand) {
  Built b(Basic(), "ZMOM\"SFLOW\"");
  At(b, {{"FRGLOBAL.K0_CP(\"CP\",\"ETHANE\",\"ETHANE\")", 2.0},
         {"H.FR(1).TK", 298.15},
         {"H.FR(1).GF(\"PROPAGATION\")", 0.5}});
  ASSERT_TRUE(b.prepare()) << b.error;
  b.evaluate();
  auto law = b.equations("ZQ_Eqn15");
  ASSERT_EQ(law.size(), 1u);
  const std::vector<double> want{1e-6, -0.0018, 0, 0, 0, 0, 0, 0, -0.0072};
  std::vector<double> got = b.entries(*law[0]);
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-15) << k;
  // K_CP = 3600·2·0.5 per hour solves it.
  EXPECT_NEAR(b.res[static_cast<size_t>(law[0]->index)], 1e-6 * 1e6 - 0.0036 * 2 * 0.5, 1e-15);
}

// One pair (s, m) with K_SI = 2, unit concentrations, no radiation and
// exponents 1, 1, 0: the co-initiator's rate is -2 and its eleven entries.
TEST(FrMechValues, SpecialInitiationRateEntriesByHand) {
  Built b(With(EveryRole(), {}, {{"A_SI(\"ETHANE\")", KRValue(1.0)}, {"B_SI(\"ETHANE\")", KRValue(1.0)},
                                  {"C_SI(\"ETHANE\")", KRValue(0.0)}, {"HNU_SI", KRValue(0.0)}}));
  At(b, {{"H.FR(1).FRM.K_SI(\"SI\",\"ETHANE\",\"WATER\")", 2.0},
         {"H.FR(1).FRM.CONC(\"WATER\")", 1.0},
         {"H.FR(1).FRM.CONC(\"ETHANE\")", 1.0},
         {"H.FR(1).RATES(\"WATER\")", -2.0}});
  ASSERT_TRUE(b.prepare()) << b.error;
  b.evaluate();
  auto rate = b.equations("ZQ_Eqn9");
  ASSERT_EQ(rate.size(), 1u);
  EXPECT_EQ(b.equations("ZQ_Eqn10").size(), 0u);
  EXPECT_NEAR(b.res[static_cast<size_t>(rate[0]->index)], 0.0, 1e-9);
  const std::vector<double> want{10000, 10000, 20000, 20000, 0, 20000, 20000, 0, 0, 0,
                                 std::log(1e-30) * 20000};
  std::vector<double> got = b.entries(*rate[0]);
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-9 * std::fabs(want[k])) << k;
}

// The special-initiation test is taken when the equations are set up: a
// changed A_SI moves no entry until the next set-up.
TEST(FrMechValues, SetUpDecisionsStandUntilTheNextSetUp) {
  Built b(EveryRole());
  ASSERT_TRUE(b.prepare()) << b.error;
  ASSERT_EQ(b.equations("ZQ_Eqn9").size(), 1u);
  const int equations = b.prep.equations, nonZeros = b.prep.nonZeros;
  b.fr().A_SI("ETHANE").SetValue(0.0);  // now RMIN is not below the sum
  b.evaluate();
  for (double v : b.entries(*b.equations("ZQ_Eqn9")[0])) EXPECT_TRUE(std::isfinite(v));
  EXPECT_EQ(b.mech().m_eqnCount, equations);
  EXPECT_EQ(b.mech().m_nzCount, nonZeros);
  // The next set-up takes the other branch.
  ASSERT_TRUE(b.prepare()) << b.error;
  EXPECT_EQ(b.equations("ZQ_Eqn9").size(), 0u);
  EXPECT_EQ(b.equations("ZQ_Eqn10").size(), 1u);
  EXPECT_EQ(b.prep.nonZeros, nonZeros - 10);
}

// Propagation from "Yes" to "Hide" and a rebuild: as many equations, each
// K_CP element's law (nine entries) now its zero form (one).
TEST(FrMechValues, HidingATypeKeepsTheCountAndDropsTheLaw) {
  Built b(EveryRole());
  ASSERT_TRUE(b.prepare()) << b.error;
  const int equations = b.prep.equations, nonZeros = b.prep.nonZeros;
  ASSERT_EQ(b.equations("ZQ_Eqn15").size(), 4u);
  ASSERT_TRUE(b.fs.SetValue("FRGLOBAL." + Switch("PROPAGATION"), KRValue("hide")));
  ASSERT_TRUE(b.fs.Build().ok);
  ASSERT_TRUE(b.prepare()) << b.error;
  EXPECT_EQ(b.equations("ZQ_Eqn15").size(), 0u);
  EXPECT_EQ(b.equations("ZQ_Eqn14").size(), 4u);
  EXPECT_EQ(Tree(*b.equations("ZQ_Eqn14")[1]), "1 K_CP(\"CP\",\"ETHANE\",\"PROPANE\")");
  EXPECT_EQ(b.prep.equations, equations);
  EXPECT_EQ(b.prep.nonZeros, nonZeros - 4 * 8);
}

}  // namespace

namespace {

// "TERM-COMB" hidden with two monomers: one zero form per pair, the
// second monomer fastest.
TEST(FrMechValues, HiddenTerminationPairsInOrder) {
  Built b(With(EveryRole(), {{Switch("TERM-COMB"), KRValue("Hide")}}));
  ASSERT_TRUE(b.prepare()) << b.error;
  std::vector<std::string> trees;
  for (const auto* e : b.equations("ZQ_Eqn28")) trees.push_back(Tree(*e));
  EXPECT_EQ(trees, (std::vector<std::string>{"1 K_TC(\"TC\",\"ETHANE\",\"ETHANE\")",
                                             "1 K_TC(\"TC\",\"ETHANE\",\"PROPANE\")",
                                             "1 K_TC(\"TC\",\"PROPANE\",\"ETHANE\")",
                                             "1 K_TC(\"TC\",\"PROPANE\",\"PROPANE\")"}));
  EXPECT_EQ(b.equations("ZQ_Eqn29").size(), 0u);
  EXPECT_EQ(b.equations("ZQ_Eqn31").size(), 4u);
  // Polymer moments: per monomer and polymer, then the second and third
  // moments, then the segment fractions; one monomer sets its fraction to 1.
  auto counts = b.counts();
  EXPECT_EQ(counts["ZQ_Eqn51"], 2);
  EXPECT_EQ(counts["ZQ_Eqn52"], 1);
  EXPECT_EQ(counts["ZQ_Eqn53"], 1);
  EXPECT_EQ(counts["ZQ_Eqn54"], 2);
  EXPECT_EQ(Tree(*b.equations("ZQ_Eqn54")[0]),
            "20 SFRAC(\"ETHANE\") 22 LAM1(\"ETHANE\") 19 44 LAM1(\"ETHANE\") LAM1(\"PROPANE\") 0 EPS");
  Built one(EveryRole("Yes", 1));
  ASSERT_TRUE(one.prepare()) << one.error;
  EXPECT_EQ(Tree(*one.equations("ZQ_Eqn55").at(0)), "19 r-1 SFRAC(\"ETHANE\")");
  EXPECT_EQ(one.equations("ZQ_Eqn54").size(), 0u);
}

}  // namespace

namespace {

// One object prepared and evaluated: its equations by name, residuals and
// entries.
struct Evaluated {
  explicit Evaluated(ZQ_ModelType& m) : model(m) {
    std::string error;
    EXPECT_TRUE(zek::PrepareObject(model, prep, error)) << error;
    res.assign(static_cast<size_t>(prep.equations), NAN);
    jac.assign(static_cast<size_t>(prep.nonZeros), NAN);
    EXPECT_EQ(model.Residuals(res.data(), 0, 0), prep.equations);
    EXPECT_EQ(model.Jacobian(jac.data(), 0, 0), prep.nonZeros);
  }
  const ZQ_EquationRecord::Equation& only(const std::string& name) {
    const ZQ_EquationRecord::Equation* found = nullptr;
    int n = 0;
    for (const auto& e : model.EquationRecord().equations)
      if (e.name == name) found = &e, ++n;
    EXPECT_EQ(n, 1) << name;
    return *found;
  }
  std::map<std::string, int> counts() {
    std::map<std::string, int> out;
    for (const auto& e : model.EquationRecord().equations) ++out[e.name];
    return out;
  }
  double residual(const std::string& name) { return res[static_cast<size_t>(only(name).index)]; }
  std::vector<double> entries(const std::string& name) {
    const auto& e = only(name);
    return {jac.begin() + e.firstNonZero, jac.begin() + e.firstNonZero + e.nonZeroCount};
  }
  ZQ_ModelType& model;
  zek::PreparedObject prep;
  std::vector<double> res, jac;
};

TEST(FreeRadical, EveryCategoryWithoutGelEffectHasAFactorOfOne) {
  Built b(Basic(), "ZMOM\"SFLOW\"");
  Evaluated w(b.wrapper());
  EXPECT_EQ(w.prep.equations, 9);
  EXPECT_EQ(w.counts(), (std::map<std::string, int>{{"ZQ_Eqn1", 1}, {"ZQ_Eqn2", 8}}));
  EXPECT_EQ(Tree(w.model.EquationRecord().equations[1]), "19 r-1 GF(\"CHAT-AGENT\")");
  EXPECT_EQ(Tree(w.only("ZQ_Eqn1")), "20 TK 19 r" + KRValue(273.15).Text() + " T");
  EXPECT_NEAR(w.residual("ZQ_Eqn1"), 340.0 - (273.15 + 66.85), 1e-12);
  // The mechanism's references run through the wrapper to the holder.
  EXPECT_EQ(&*b.mech().GF, &b.wrapper().GF);
  EXPECT_EQ(&*b.mech().P, &b.holder->P);
  EXPECT_EQ(&*b.mech().FR, &b.fr());
  EXPECT_DOUBLE_EQ(b.wrapper().TAU.m_scale, 1e-4);
}

// The gel-effect correlations at two points, against the formulas worked
// apart from the model.
TEST(FreeRadical, CorrelationsByHand) {
  Built b(Gel(), "ZMOM\"SFLOW\"");
  {
    Evaluated w(b.wrapper());
    EXPECT_EQ(w.counts(), (std::map<std::string, int>{
                              {"ZQ_Eqn1", 1}, {"ZQ_Eqn2", 4}, {"ZQ_Eqn3", 1}, {"ZQ_Eqn4", 1}, {"ZQ_Eqn5", 1}}));
    EXPECT_EQ(Tree(w.only("ZQ_Eqn3")), "19 r-1 GF(\"INITIATION\")");
    EXPECT_EQ(Tree(w.only("ZQ_Eqn4")),
              "20 GF(\"TERMINATION\") 22 GELPARAMS(\"TERMINATION\",\"a1\") 19 i1 21 "
              "GELPARAMS(\"TERMINATION\",\"a2\") 24 19 r" + KRValue(1e-5).Text() + " XP GELPARAMS(\"TERMINATION\",\"a3\")");
    const std::string tree = Tree(w.only("ZQ_Eqn5"));
    EXPECT_NE(tree.find("36 15 19 19 21"), std::string::npos) << tree;  // exp(−(…)) of sums
    EXPECT_NE(tree.find("40 XP"), std::string::npos) << tree;          // sqr(XP)
    EXPECT_NE(tree.find("24 XP i3"), std::string::npos) << tree;       // XP^3, an integer power
    EXPECT_EQ(w.entries("ZQ_Eqn5").size(), 19u);
  }
  auto& gf = b.wrapper().GF;
  for (const auto& [xp, tk] : {std::pair{0.3, 340.0}, std::pair{0.6, 365.0}}) {
    SCOPED_TRACE(xp);
    b.wrapper().XP.SetValue(xp);
    b.wrapper().TK.SetValue(tk);
    const double one = 0.9 / (1 + 0.5 * std::pow(1e-5 + xp, 1.5));
    const double a = (1.0 + 0.001 * tk) / (1 - 0.2 * xp);
    const double h = (0.5 + 0.001 * tk) * xp + (0.2 + 0.0005 * tk) * xp * xp + (0.1 + 0.0002 * tk) * xp * xp * xp;
    const double two = std::pow(1e-5 + a * std::exp(-h), 1.2);
    Evaluated w(b.wrapper());
    EXPECT_NEAR(w.residual("ZQ_Eqn4"), gf("TERMINATION").v() - one, 1e-14);
    EXPECT_NEAR(w.residual("ZQ_Eqn5"), gf("PROPAGATION").v() - two, 1e-14);
  }
  // XP = -1e-5: correlation 1 at a zero base; its XP and a3 entries are 0.
  b.wrapper().XP.SetValue(-1e-5);
  Evaluated w(b.wrapper());
  EXPECT_NEAR(w.residual("ZQ_Eqn4"), gf("TERMINATION").v() - 0.9, 1e-15);
  std::vector<double> e = w.entries("ZQ_Eqn4");
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[3], 0.0);
  EXPECT_EQ(e[4], 0.0);
}

}  // namespace

namespace {

// Every role, two monomers, every type on, rate parameters given: solved,
// and the results checked against the formulas worked apart from the
// model.
TEST(FrMechSolve, RatesRadicalsAndMomentsByHand) {
  const std::pair<const char*, double> parameters[] = {
      {"K0_ID(\"ID\",\"METHANOL\")", 1e-5},
      {"AE_ID(\"ID\",\"METHANOL\")", 0.0},
      {"K0_IDC(\"IDC\",\"METHANOL\",\"BENZENE\")", 2e-5},
      {"K0_CI(\"CI\",\"ETHANE\")", 100.0},
      {"K0_CI(\"CI\",\"PROPANE\")", 50.0},
      {"K0_CP(\"CP\",\"ETHANE\",\"ETHANE\")", 3.0},
      {"AE_CP(\"CP\",\"ETHANE\",\"ETHANE\")", 0.02},
      {"AV_CP(\"CP\",\"ETHANE\",\"ETHANE\")", 10.0},
      {"TR_CP(\"CP\",\"ETHANE\",\"ETHANE\")", 350.0},
      {"K0_CP(\"CP\",\"PROPANE\",\"ETHANE\")", 2.0},
      {"K0_CTM(\"CTM\",\"ETHANE\",\"PROPANE\")", 0.01},
      {"K0_CTA(\"CTA\",\"ETHANE\",\"ETHANOL\")", 0.5},
      {"K0_CX(\"CX\",\"PROPANE\",\"AMMONIA\")", 0.2},
      {"K0_CTS(\"CTS\",\"ETHANE\",\"TOLUENE\")", 0.05},
      {"K0_CTP(\"CTP\",\"ETHANE\",\"PROPANE\")", 0.03},
      {"K0_BS(\"BS\",\"PROPANE\")", 0.1},
      {"K0_SI(\"SI\",\"ETHANE\",\"WATER\")", 1e-3},
      {"K0_CP(\"CP\",\"ETHANE\",\"PROPANE\")", 1.0},
      {"K0_CP(\"CP\",\"PROPANE\",\"PROPANE\")", 1.5}};
  Scheme s = EveryRole();
  for (const auto& [path, value] : parameters) s.after.emplace_back(path, KRValue(value));
  // Termination between every pair of chain ends.
  for (const char* k : {"K0_TC", "K0_TD"})
    for (const char* a : {"ETHANE", "PROPANE"})
      for (const char* c : {"ETHANE", "PROPANE"})
        s.after.emplace_back(std::string(k) + "(\"" + (k[4] == 'C' ? "TC" : "TD") + "\",\"" + a + "\",\"" + c + "\")",
                             KRValue(5e6));
  Built b(s);
  const std::pair<const char*, double> state[] = {
      {"H.T", 80.0}, {"H.P", 20.0}, {"H.FR(1).RHOL", 12.0}, {"H.FR(1).XP", 0.3},
      {"H.FR(1).X(\"METHANOL\")", 0.01}, {"H.FR(1).X(\"ETHANE\")", 0.3},
      {"H.FR(1).X(\"PROPANE\")", 0.2}, {"H.FR(1).X(\"PE\")", 0.1},
      {"H.FR(1).X(\"ETHANOL\")", 0.02}, {"H.FR(1).X(\"AMMONIA\")", 0.001},
      {"H.FR(1).X(\"WATER\")", 0.05}, {"H.FR(1).X(\"BENZENE\")", 0.01},
      {"H.FR(1).X(\"TOLUENE\")", 0.3}, {"H.FR(1).X(\"N2\")", 0.009},
      {"H.MWS(\"PE\")", 28.0}, {"H.MWS(\"ETHANE\")", 30.07}, {"H.MWS(\"PROPANE\")", 44.1},
      {"H.FR(1).FRM.MU0(\"ETHANE\")", 2e-8}, {"H.FR(1).FRM.MU0(\"PROPANE\")", 1e-8},
      {"H.FR(1).FRM.FEG(\"ETHANE\")", 0.6}, {"H.FR(1).FRM.FEG(\"PROPANE\")", 0.4},
      {"H.FR(1).FRM.F(\"ETHANE\")", 0.6}, {"H.FR(1).FRM.F(\"PROPANE\")", 0.4},
      {"H.FR(1).FRM.SMU0", 3e-8},
      {"H.POLSEG(\"ETH-SEG\",\"SFLOW\")", 3.0}, {"H.POLSEG(\"PRO-SEG\",\"SFLOW\")", 1.5},
      {"H.POLSCALAR(\"SMOM\")", 2.0}, {"H.POLSCALAR(\"TMOM\")", 4.0}};
  for (const auto& [path, value] : state) {
    auto* q = dynamic_cast<ZQ_VarParam*>(b.fs.Find(path));
    ASSERT_NE(q, nullptr) << path;
    q->SetValue(value);
  }
  b.mech().RGAS.SetValue(8.31439e-6);
  zek::SolveResult r = zek::SolveSteadyState(b.fs);
  ASSERT_TRUE(r.ok) << r.message;

  ZQ_FRMECH& m = b.mech();
  auto& rates = b.wrapper().RATES;
  auto& mws = b.holder->MWS;
  auto conc = [&](const char* c) { return m.CONC(c).v(); };
  auto near = [](double got, double want) { EXPECT_NEAR(got, want, 1e-9 * std::fabs(want) + 1e-300); };
  const double tk = 353.15, p = 20.0, rgas = 8.31439e-6;
  EXPECT_NEAR(b.wrapper().TK.v(), tk, 1e-9);
  near(conc("ETHANE"), 0.3 * 12.0);

  // The law with activation volume at 20 bar, TK ≠ TR, gel factor 1.
  const double x = std::exp(-((0.02 + 1e-4 * (p * 10.0)) / rgas) * (1 / tk - 1 / 350.0));
  near(m.KOf<kCP>()("CP", "ETHANE", "ETHANE").v(), 3600 * 3.0 * x);
  const double arrhenius = std::exp(-(0.0 / rgas) * (1 / tk - 1 / 298.15));  // AE = AV = 0
  const double kid = 3600 * 1e-5 * arrhenius, kidc = 3600 * 2e-5 * arrhenius;
  near(m.KOf<kID>()("ID", "METHANOL").v(), kid);
  const double kci1 = 3600 * 100.0, kci2 = 3600 * 50.0, kcta = 3600 * 0.5, kcx = 3600 * 0.2,
               kcts = 3600 * 0.05, kctp = 3600 * 0.03, kbs = 3600 * 0.1, kctm = 3600 * 0.01;
  near(m.KOf<kCTA>()("CTA", "ETHANE", "ETHANOL").v(), kcta);
  const double mu1 = m.MU0("ETHANE").v(), mu2 = m.MU0("PROPANE").v();

  // Consumption of initiator, agent, inhibitor and solvent.
  near(rates("METHANOL").v(), -(kid * conc("METHANOL") + kidc * conc("METHANOL") * conc("BENZENE")));
  near(rates("ETHANOL").v(), -(kcta * conc("ETHANOL") * mu1));
  near(rates("AMMONIA").v(), -(kcx * conc("AMMONIA") * mu2));
  near(rates("TOLUENE").v(), -(kcts * conc("TOLUENE") * mu1));
  EXPECT_EQ(rates("N2").v(), 0.0);

  // Chain-starting radicals: formation over consumption by chain initiation.
  const double formation = 2 * 1.0 * 1.0 * kid * conc("METHANOL") + kcta * conc("ETHANOL") * mu1 +
                           kcts * conc("TOLUENE") * mu1 + kbs * mu2;
  near(m.CONR.v(), formation / (kci1 * conc("ETHANE") + kci2 * conc("PROPANE")));

  // Polymer moments from the attributes, and the segment fractions.
  const double cpe = conc("PE") * 28.0;
  const double lam1 = 0.001 * 3.0 * cpe, lam2 = 0.001 * 1.5 * cpe;
  near(m.LAM1("ETHANE").v(), lam1);
  near(m.LAM1("PROPANE").v(), lam2);
  near(m.LAM2.v(), 1.0 * 2.0 * cpe);
  near(m.LAM3.v(), 1000.0 * 4.0 * cpe);
  near(m.SFRAC("ETHANE").v(), lam1 / (lam1 + lam2 + 1e-30));

  // Transfer frequencies by active segment.
  near(m.ALPHA("ETHANE").v(), kctm * conc("PROPANE") + kcta * conc("ETHANOL") + kcts * conc("TOLUENE") +
                                  kctp * m.LAM1("PROPANE").v());
  near(m.ALPHA("PROPANE").v(), kcx * conc("AMMONIA") + kbs);

  // The polymer's mass balance.
  double corr = 0.0;
  for (const char* c : {"METHANOL", "WATER", "ETHANOL", "TOLUENE", "AMMONIA"})
    corr += rates(c).v() * mws(c).v();
  near(m.CORR.v(), corr);
  auto& rseg = b.holder->RSEG;
  near(m.RPOLY.v(), (30.07 * rseg("ETH-SEG", "SFLOW").v() + 44.1 * rseg("PRO-SEG", "SFLOW").v()) * 0.001);
  near(rates("PE").v() * 28.0, m.RPOLY.v() - m.CORR.v());
}

}  // namespace

namespace {

// "CHAIN-INI" off while radicals are formed: nothing determines CONR,
// and the solve says so by name.
TEST(FrMechSolve, ChainInitiationOffLeavesTheRadicalsUndetermined) {
  CheckChainInitiationOff<ZQ_TFRHOLDER>();
}

}  // namespace


VR_CONFORMANCE(FRMECH_2_1_combination, {Distribution(Holder(Textbook({"TERM-COMB"}), "ZMOM\"SFLOW\"SMOM\""), "On")});
VR_CONFORMANCE(FRMECH_2_2_disproportionation, {Distribution(Holder(Textbook({"TERM-DIS"}), "ZMOM\"SFLOW\"SMOM\""), "On")});
VR_CONFORMANCE(FRMECH_2_3_algebraic_moments, {Distribution(Holder(EveryRole(), kBranches), "on")});
VR_CONFORMANCE(FRMECH_2_4_attribute_moments, {UnitScales(Distribution(Holder(EveryRole(), kAttributeBranches), "on"))});
VR_CONFORMANCE(FRMECH_2_5_amon_outside, {Distribution(Holder(With(EveryRole(), {}, {{"AMON", KRValue("N2")}}), kBranches), "on")});
VR_CONFORMANCE(FRMECH_2_6_no_distribution, {Distribution(Holder(EveryRole(), kBranches), "Off")});
// Which moment equations each configuration writes, how many, and the
// non-zeros of the long ones (every role has one species, two monomers,
// special initiation on the first).
struct Shape {
  const char* name;
  Scheme scheme;
  const char* attributes;
  const char* distribution;
  std::map<std::string, int> counts;                    // equations by name; absent: 0
  std::map<std::string, std::vector<int>> nonZeros;     // per instance
};

TEST(FrMechMoments, EquationsAndNonZerosByConfiguration) {
  const std::map<std::string, int> algebraic = {
      {"ZQ_Eqn59", 1}, {"ZQ_Eqn60", 1}, {"ZQ_Eqn61", 2}, {"ZQ_Eqn62", 1}, {"ZQ_Eqn63", 2},
      {"ZQ_Eqn67", 1}, {"ZQ_Eqn68", 2}, {"ZQ_Eqn70", 2}, {"ZQ_Eqn73", 1}, {"ZQ_Eqn74", 1},
      {"ZQ_Eqn75", 2}, {"ZQ_Eqn76", 1}, {"ZQ_Eqn77", 1}, {"ZQ_Eqn78", 1}, {"ZQ_Eqn79", 1},
      {"ZQ_Eqn80", 10}, {"ZQ_Eqn81", 1}, {"ZQ_Eqn82", 1}};
  auto with = [](std::map<std::string, int> m, std::map<std::string, int> changes) {
    for (const auto& [k, v] : changes) m[k] = v;
    return m;
  };
  const std::map<std::string, int> one = {
      {"ZQ_Eqn60", 1}, {"ZQ_Eqn61", 1}, {"ZQ_Eqn62", 1}, {"ZQ_Eqn63", 1}, {"ZQ_Eqn67", 1},
      {"ZQ_Eqn69", 1}, {"ZQ_Eqn70", 1}, {"ZQ_Eqn74", 1}, {"ZQ_Eqn75", 1}, {"ZQ_Eqn76", 1},
      {"ZQ_Eqn80", 10}, {"ZQ_Eqn81", 1}, {"ZQ_Eqn82", 1}};
  const Shape shapes[] = {
      {"2-1", Textbook({"TERM-COMB"}), "ZMOM\"SFLOW\"SMOM\"", "On", one, {}},
      {"2-2", Textbook({"TERM-DIS"}), "ZMOM\"SFLOW\"SMOM\"", "On", one, {}},
      {"2-3", EveryRole(), kBranches, "on", algebraic,
       {{"ZQ_Eqn62", {84}}, {"ZQ_Eqn67", {85}}, {"ZQ_Eqn76", {102}}, {"ZQ_Eqn77", {94}}, {"ZQ_Eqn81", {59}}}},
      {"2-4", EveryRole(), kAttributeBranches, "on",
       with(algebraic, {{"ZQ_Eqn56", 2}, {"ZQ_Eqn57", 2}, {"ZQ_Eqn58", 2}, {"ZQ_Eqn59", 0}, {"ZQ_Eqn60", 0},
                        {"ZQ_Eqn61", 0}, {"ZQ_Eqn62", 0}, {"ZQ_Eqn63", 0}, {"ZQ_Eqn64", 2}, {"ZQ_Eqn65", 2},
                        {"ZQ_Eqn66", 1}, {"ZQ_Eqn67", 0}, {"ZQ_Eqn68", 0}, {"ZQ_Eqn70", 0}, {"ZQ_Eqn71", 1},
                        {"ZQ_Eqn72", 1}, {"ZQ_Eqn73", 0}}),
       {{"ZQ_Eqn57", {61, 51}}, {"ZQ_Eqn65", {73, 63}}, {"ZQ_Eqn72", {124}}}},
      {"2-5", With(EveryRole(), {}, {{"AMON", KRValue("N2")}}), kBranches, "on",
       with(algebraic, {{"ZQ_Eqn59", 2}}), {{"ZQ_Eqn59", {10, 10}}}},
      {"2-6", EveryRole(), kBranches, "Off", with(algebraic, {{"ZQ_Eqn81", 0}, {"ZQ_Eqn82", 0}}), {}},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    Built b(shape.scheme, shape.attributes);
    ASSERT_TRUE(b.fs.SetValue("DISTRIBUTION", KRValue(shape.distribution)));
    ASSERT_TRUE(b.fs.Build().ok);
    ASSERT_TRUE(b.prepare()) << b.error;
    std::map<std::string, int> counts = b.counts();
    for (int n = 56; n <= 82; ++n) {
      const std::string name = "ZQ_Eqn" + std::to_string(n);
      auto want = shape.counts.find(name);
      EXPECT_EQ(counts[name], want == shape.counts.end() ? 0 : want->second) << name;
    }
    for (const auto& [name, want] : shape.nonZeros) {
      std::vector<int> got;
      for (const auto* e : b.equations(name)) got.push_back(e->nonZeroCount);
      EXPECT_EQ(got, want) << name;
    }
  }
}

// The set expressions of the loops and sums are formed when the equations
// are set up: an evaluation forms none, and the set-up after the next build
// forms them anew from what changed.
TEST(FrMechMoments, SetsFormedAtSetUpAndAnewAfterABuild) {
  Built b(EveryRole(), kBranches);
  ASSERT_TRUE(b.fs.SetValue("DISTRIBUTION", KRValue("on")));
  ASSERT_TRUE(b.fs.Build().ok);
  ASSERT_TRUE(b.prepare()) << b.error;
  EXPECT_EQ(b.equations("ZQ_Eqn59").size(), 1u);  // AMON, the last monomer, has none
  b.evaluate();
  const std::vector<double> res = b.res, jac = b.jac;
  const long long before = vandor_test::CountedNews();
  b.evaluate();
  EXPECT_EQ(vandor_test::CountedNews(), before);
  // The same values again (entries nothing writes stay NaN in both).
  auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
  EXPECT_TRUE(std::equal(res.begin(), res.end(), b.res.begin(), b.res.end(), same));
  EXPECT_TRUE(std::equal(jac.begin(), jac.end(), b.jac.begin(), b.jac.end(), same));
  // AMON no monomer: after the build, a share balance for both.
  ASSERT_TRUE(b.fs.SetValue("FRGLOBAL.AMON", KRValue("N2")));
  ASSERT_TRUE(b.fs.Build().ok);
  ASSERT_TRUE(b.prepare()) << b.error;
  EXPECT_EQ(b.equations("ZQ_Eqn59").size(), 2u);
}

// No monomer: the share balance is -1 with no non-zero, and the radical
// closure keeps its three RX places with nothing in them.
TEST(FrMechMoments, NoMonomerLeavesTheShareBalanceAtMinusOne) {
  CheckNoMonomer<ZQ_TFRHOLDER>(0, "GF(\"INIT-EFF\")");
}

namespace {
TEST(FrMechKinetics, RadicalsRatesChainLengthAndDispersity) { CheckTextbookKinetics<ZQ_TFRHOLDER>(); }

TEST(FrMechKinetics, InhibitionTakesThePositiveRoot) { CheckInhibition<ZQ_TFRHOLDER>(); }

TEST(FrMechKinetics, AQuarterOfTheTerminationDoublesRadicalsRateAndChainLength) {
  CheckQuarterTermination<ZQ_TFRHOLDER>();
}
}  // namespace

namespace {

// The live moments carried as segment attributes: set to the algebraic
// closure's moments, they stay, and their rates (the balances the closure
// solved) are zero.
TEST(FrMechKinetics, CarriedLiveMomentsAgreeWithTheClosure) {
  const Kinetics k{"both, transfer to monomer", {"TERM-COMB", "TERM-DIS", "CHAT-MON"}, 2.5e6, 1e6};
  std::unique_ptr<Built> closure = Solved(k);
  ZQ_FRMECH& a = closure->mech();
  const double mu0 = a.MU0("ETHANE").v(), mu1 = a.MU1("ETHANE").v(), mu2 = a.MU2.v();
  // x/scale = (attribute·CONC(PE))·MWS(PE), with the scales at their defaults.
  const double polymer = a.CONC("PE").v() * 28.0;
  std::unique_ptr<Built> carried =
      Solved(k, "ZMOM\"SFLOW\"SMOM\"TMOM\"LEFLOW\"LSFLOW\"LSMOM\"",
             {{"H.POLSEG(\"ETH-SEG\",\"LEFLOW\")", mu0 / (1e-6 * polymer)},
              {"H.POLSEG(\"ETH-SEG\",\"LSFLOW\")", mu1 / (1e-6 * polymer)},
              {"H.POLSCALAR(\"LSMOM\")", mu2 / (0.001 * polymer)}});
  ZQ_FRMECH& b = carried->mech();
  Near(b.MU0("ETHANE").v(), mu0, "MU0");
  Near(b.MU1("ETHANE").v(), mu1, "MU1");
  Near(b.MU2.v(), mu2, "MU2");
  const Observed t(*carried);
  auto& h = *carried->holder;
  EXPECT_NEAR(h.RSEG("ETH-SEG", "LEFLOW").v() * 1e-6, 0.0, 1e-8 * t.Ri);
  EXPECT_NEAR(h.RSEG("ETH-SEG", "LSFLOW").v() * 1e-6, 0.0, 1e-8 * t.R1);
  EXPECT_NEAR(h.RSCALAR("LSMOM").v() * 0.001, 0.0, 1e-8 * t.R2);
}

// Two monomers, terminal model: the shares of the chain ends and the
// propagation parts of the segment rates follow the copolymer equations.
TEST(FrMechKinetics, TwoMonomersFollowTheTerminalModel) {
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
  Built b(s, "ZMOM\"SFLOW\"SMOM\"TMOM\"");
  At(b, {{"H.T", 80.0}, {"H.P", 20.0}, {"H.FR(1).RHOL", 12.0}, {"H.FR(1).X(\"METHANOL\")", 0.01},
         {"H.FR(1).X(\"ETHANE\")", 0.3}, {"H.FR(1).X(\"PROPANE\")", 0.2}, {"H.FR(1).X(\"PE\")", 0.1},
         {"H.MWS(\"PE\")", 28.0}, {"H.MWS(\"ETHANE\")", 30.07}, {"H.MWS(\"PROPANE\")", 44.1},
         {"H.FR(1).FRM.SMU0", 1e-7}, {"H.FR(1).FRM.FEG(\"ETHANE\")", 0.5}, {"H.FR(1).FRM.FEG(\"PROPANE\")", 0.5}});
  zek::SolveResult r = zek::SolveSteadyState(b.fs);
  ASSERT_TRUE(r.ok) << r.message;

  ZQ_FRMECH& m = b.mech();
  auto& kcp = m.KOf<kCP>();
  const double k11 = kcp("CP", "ETHANE", "ETHANE").v(), k12 = kcp("CP", "ETHANE", "PROPANE").v(),
               k21 = kcp("CP", "PROPANE", "ETHANE").v(), k22 = kcp("CP", "PROPANE", "PROPANE").v();
  const double c1 = m.CONC("ETHANE").v(), c2 = m.CONC("PROPANE").v();
  const double f1 = c1 / (c1 + c2), f2 = c2 / (c1 + c2);
  Near(m.FEG("ETHANE").v() / m.FEG("PROPANE").v(), k21 * f1 / (k12 * f2), "FEG ratio");
  // The propagation part of a segment rate: the rate less chain initiation.
  auto grown = [&](const char* mon, const char* seg) {
    return b.holder->RSEG(seg, "SFLOW").v() * m.POLSCALES("SFLOW").v() -
           m.KOf<kCI>()("CI", mon).v() * m.CONR.v() * m.CONC(mon).v();
  };
  const double r1 = k11 / k12, r2 = k22 / k21;
  Near(grown("ETHANE", "ETH-SEG") / grown("PROPANE", "PRO-SEG"),
       (r1 * f1 * f1 + f1 * f2) / (r2 * f2 * f2 + f1 * f2), "Mayo-Lewis", 1e-8);
}

// Two and three monomers: the live and whole-polymer second moments grow
// as the chain-length distributions do (fr_chain_lengths.h).
TEST(FrMechKinetics, CopolymerSecondMomentsFollowTheChainLengths) {
  for (int monomers : {2, 3}) {
    SCOPED_TRACE(monomers);
    CheckSecondMomentsAgainstChainLengths<ZQ_TFRHOLDER>(monomers);
  }
}

}  // namespace

namespace {

// Attribute selections the mechanism cannot serve, and values that make a
// residual not finite: the model is built as written and the host names
// the variable left without an equation, or the equation that failed.
struct BadInput {
  const char* name;
  std::vector<const char*> on;  // besides the textbook types
  const char* attributes;
  std::vector<std::pair<std::string, double>> values;  // after the build
  const char* named;                                   // in the solve's message or the host's notes
};

TEST(FrMechBadInput, TheHostNamesWhatIsLeftOpen) {
  const BadInput cases[] = {
      {"LEFLOW without LSFLOW", {"TERM-COMB"}, "ZMOM\"SFLOW\"LEFLOW\"", {}, "H.FR(1).FRM.SMU0"},
      {"CHAT-POL without SMOM", {"TERM-COMB", "CHAT-POL"}, "ZMOM\"SFLOW\"", {}, "H.FR(1).FRM.LAM2"},
      {"LSMOM without TMOM", {"TERM-COMB"}, "ZMOM\"SFLOW\"LSMOM\"", {}, "H.RSCALAR(\"LSMOM\")"},
      {"an attribute never written", {"TERM-COMB"}, "ZMOM\"SFLOW\"HTHFLOW\"", {}, "H.RSCALAR(\"HTHFLOW\")"},
      {"no ZMOM", {"TERM-COMB"}, "SFLOW\"", {}, "ZMOM"},
      {"no SFLOW", {"TERM-COMB"}, "ZMOM\"", {}, "SFLOW"},
      {"a zero scale", {"TERM-COMB"}, "ZMOM\"SFLOW\"", {{"H.FR(1).FRM.POLSCALES(\"ZMOM\")", 0.0}}, "ZQ_Eqn74"},
      {"a negative root", {}, "ZMOM\"SFLOW\"", {{"H.FR(1).FRM.EPS", -1e-30}}, "ZQ_Eqn62"},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    vandor_test::InstalledMessageLog log;
    zek::clearDiagnostics();
    Built b(Textbook(c.on), c.attributes, true);
    for (const auto& [path, value] : c.values) {
      auto* q = dynamic_cast<ZQ_VarParam*>(b.fs.Find(path));
      ASSERT_NE(q, nullptr) << path;
      q->SetValue(value);
    }
    b.mech().RGAS.SetValue(8.31439e-6);
    zek::SolveResult r = zek::SolveSteadyState(b.fs);
    std::string said = r.message + "\n" + log.Said();
    for (const std::string& d : zek::diagnostics()) said += d + "\n";
    EXPECT_NE(said.find(c.named), std::string::npos) << said;
  }
}

// A propagation rate of 0 while the distribution is asked for: TAU and
// BETA divide by Rp = 0.
TEST(FrMechBadInput, NoPropagationLeavesTheDistributionNotFinite) {
  Built b(Textbook({"TERM-COMB"}), "ZMOM\"SFLOW\"");
  ASSERT_TRUE(b.fs.SetValue("DISTRIBUTION", KRValue("On")));
  ASSERT_TRUE(b.fs.Build().ok);
  ASSERT_TRUE(b.prepare()) << b.error;
  b.mech().KOf<kCP>()("CP", "ETHANE", "ETHANE").SetValue(0.0);
  b.evaluate();
  for (const char* name : {"ZQ_Eqn81", "ZQ_Eqn82"}) {
    auto eqs = b.equations(name);
    ASSERT_EQ(eqs.size(), 1u) << name;
    EXPECT_FALSE(std::isfinite(b.res[eqs[0]->index])) << name;
  }
}

}  // namespace
