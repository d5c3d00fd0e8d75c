// The free-radical global structures: the gel-correlation option types,
// conformance, registration, lifecycle, and the default assignments and
// derived sets over a table of settings.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "models/polymers/frglobal/frglobal.h"
#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"

extern "C" {
extern int _CompatibilityFRGLOBAL;
extern int _JacDataFRGLOBAL;
int* FRGLOBALPropertyInfo();
ZQ_ModelType* FRGLOBALFactory();
}

using namespace vandor::fr;

namespace {

using Settings = std::vector<std::pair<std::string, KRValue>>;

const char* const kComponents = "ETHANE\"METHANOL\"PE\"N-HEXANE\"ETHANOL\"AMMONIA\"WATER\"";

Settings ListOptions() { return {{"SEGMENTS", ZQ_StrSetValue("ETH-SEG\"PE-SEG\"")}}; }

std::string Switch(const char* keyword) { return std::string("REACTION(\"") + keyword + "\")"; }

Settings Switches(const char* value) {
  Settings out;
  for (const ReactionType& t : kTypes) out.emplace_back(Switch(t.keyword), KRValue(value));
  return out;
}

// F1-2: one initiator, two monomers, one co-initiator, one special
// initiation; every switch at `value`; the gel effect of propagation on and
// of termination hidden.
Settings F1_2(const char* value = "Yes") {
  Settings out = {{"NINI", KRValue(1)},         {"INITIATOR(1)", KRValue("METHANOL")},
                  {"NMON", KRValue(2)},         {"MONOMER(1)", KRValue("ETHANE")},
                  {"MONOMER(2)", KRValue("PE")}, {"NCINI", KRValue(1)},
                  {"COINITIATOR(1)", KRValue("WATER")}, {"N_SI", KRValue(1)},
                  {"MONSI(1)", KRValue("ETHANE")},
                  {"GELEFFECT(\"PROPAGATION\")", KRValue("Yes")},
                  {"GELEFFECT(\"TERMINATION\")", KRValue("Hide")}};
  for (auto& s : Switches(value)) out.push_back(s);
  return out;
}

// F1-3: F1-2, then every switch back to "No" in a second build.
void SwitchBackToNo(zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
  if (!built) return;
  for (const auto& [path, value] : Switches("No")) EXPECT_TRUE(fs.SetValue("M." + path, value));
  zek::BuildResult again = fs.Build();
  EXPECT_TRUE(again.ok) << again.error;
}

}  // namespace

VR_CONFORMANCE(FRGLOBAL_F1_1_defaults, {.type = "FRGLOBAL", .components = kComponents,
                                        .listOptions = ListOptions()});
VR_CONFORMANCE(FRGLOBAL_F1_2_every_switch_on, {.type = "FRGLOBAL", .components = kComponents,
                                               .listOptions = ListOptions(), .options = F1_2()});
VR_CONFORMANCE(FRGLOBAL_F1_3_switched_back, {.type = "FRGLOBAL", .components = kComponents,
                                             .listOptions = ListOptions(), .options = F1_2(),
                                             .prepare = SwitchBackToNo});

namespace {

TEST(GelCorrelation, ValidListDefaultAndSharedStatics) {
  ZQ_GELCORRELATION a, b;
  ZQ_CORRTYPES c;
  EXPECT_EQ(a.ZQ_DefaultVALID(), b.ZQ_DefaultVALID());  // one object per type
  EXPECT_EQ(a.ZQ_DefaultVALUE(), b.ZQ_DefaultVALUE());
  EXPECT_NE(a.ZQ_DefaultVALID(), c.ZQ_DefaultVALID());
  for (const ZQ_STRINGPARAMETER* p : {static_cast<ZQ_STRINGPARAMETER*>(&a), static_cast<ZQ_STRINGPARAMETER*>(&c)}) {
    const KRValue& valid = p->ZQ_DefaultVALID()->value();
    ASSERT_EQ(valid.SetSize(), 3);
    EXPECT_STREQ(valid.String(0), "Correlation 1");
    EXPECT_STREQ(valid.String(1), "Correlation 2");
    EXPECT_STREQ(valid.String(2), "User Correlation");
    EXPECT_STREQ(p->ZQ_DefaultVALUE()->value().String(), "Correlation 2");
    EXPECT_STREQ(p->v(), "Correlation 2");
  }
  ZQ_GELCORRELATION bare(false);
  EXPECT_FALSE(bare.SystemAttributesSet());
  // No identity of their own: references get the string parameter's.
  EXPECT_STREQ(ZQ_Virtual<ZQ_GELCORRELATION>().VirtualBaseType(), ZQ_STRINGPARAMETER::ZQ_ContainerId());
  EXPECT_STREQ(ZQ_External<ZQ_CORRTYPES>().ExternalTypeName(), ZQ_STRINGPARAMETER::ZQ_ContainerId());
  // Array elements are made constructed.
  ZQ_ARRAY_S<ZQ_GELCORRELATION, ZQ_GELCORRELATION> array;
  ZQ_Type* e = array.NewElement();
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(static_cast<ZQ_GELCORRELATION*>(e)->v(), "Correlation 2");
  delete e;
}

TEST(FrCatalogue, OrdersAndStatementNumbers) {
  std::set<int> slots, codeSeqs;
  for (const ReactionType& t : kTypes) {
    slots.insert(t.setSlot);
    codeSeqs.insert(t.codeSeq);
  }
  EXPECT_EQ(slots.size(), 14u);
  EXPECT_EQ(*codeSeqs.begin(), 34);
  EXPECT_EQ(*codeSeqs.rbegin(), 47);
  // CTA and CX come before TC and TD among the sets, after them among the families.
  const char* setOrder[] = {"ID", "SI", "CI", "CP", "CTM", "CTA", "CX",
                            "TC", "TD", "IDC", "CTP", "CTS", "BS", "SCB"};
  for (int s = 0; s < kTypeCount; ++s) EXPECT_STREQ(kTypes[kTypeInSlot[s]].code, setOrder[s]);
  EXPECT_STREQ(kKeywordsAscending.front(), "B-SCISSION");
  EXPECT_STREQ(kKeywordsAscending.back(), "TERM-DIS");
  EXPECT_EQ(kFamilySeq[0], 69);
  EXPECT_EQ(kFamilySeq[1], 78);
  EXPECT_EQ(kFamilySeq[2], 89);
  EXPECT_EQ(kFamilySeq[13], 155);
}

// A structure in a flowsheet of its own, on its own list, built.
struct Fr {
  explicit Fr(const Settings& settings = {}) {
    EXPECT_TRUE(fs.SetComponents("FRL", kComponents)) << fs.Error();
    for (const auto& [name, value] : ListOptions()) fs.ComponentList("FRL").OPTIONS.Set(name.c_str(), value);
    s = dynamic_cast<ZQ_FRGLOBAL*>(fs.AddStructure("FRGLOBAL", "FR"));
    EXPECT_NE(s, nullptr) << fs.Error();
    EXPECT_TRUE(fs.UseList("FR", "FRL"));
    built = rebuild(settings);
  }
  zek::BuildResult rebuild(const Settings& settings) {
    for (const auto& [path, value] : settings)
      EXPECT_TRUE(fs.SetValue("FR." + path, value)) << path << ": " << fs.Error();
    return built = fs.Build();
  }
  static std::set<std::string> names(ZQ_Set& set) {
    std::set<std::string> out;
    for (ZQ_StringSetIter it(set); it.Next();) out.insert(it.v());
    return out;
  }
  // Element counts of every rate-parameter array, by property name.
  std::map<std::string, int> rateElements() {
    std::map<std::string, int> out;
    s->eachType([&](int, auto& arrays) {
      arrays.each([&](auto& array, RateKind) { out[array.Name()] = array.ElementCount(); });
    });
    return out;
  }
  zek::Flowsheet fs;
  ZQ_FRGLOBAL* s = nullptr;
  zek::BuildResult built;
};

TEST(FrRegistration, OrderNamesAndDescriptions) {
  zek::Recorder::instance().start();
  ZQ_ModelType* object = FRGLOBALFactory();
  zek::Recorder::instance().stop();
  ASSERT_NE(object, nullptr);
  std::vector<std::string> lines = zek::Recorder::instance().calls("AddProperty");
  size_t first = 0;
  while (first < lines.size() && lines[first].find("\"NINI\"") == std::string::npos) ++first;
  ASSERT_LT(first, lines.size());
  std::vector<std::string> own(lines.begin() + static_cast<long>(first), lines.end());
  ASSERT_EQ(own.size(), 123u);
  auto name = [&](size_t i) {
    const std::string& l = own[i];
    size_t a = l.find(", \"") + 3;
    return l.substr(a, l.find('"', a) - a);
  };
  const std::vector<std::pair<size_t, const char*>> at = {
      {0, "NINI"},   {1, "ZQ_INITIATOR_SET1"}, {2, "INITIATOR"}, {3, "INISET"},
      {28, "SEGMENTS"}, {30, "AMON"},       {35, "RXNSET"},    {36, "IDSET"},
      {41, "CTASET"}, {42, "CXSET"},        {49, "SCBSET"},    {50, "NRAD"},
      {52, "K0_ID"},  {56, "N_SI"},         {57, "ZQ_MONSI_SET1"}, {58, "MONSI"},
      {59, "MONSISET"}, {60, "K0_SI"},      {67, "HNU_SI"},    {68, "K0_CI"},
      {115, "TR_SCB"}, {116, "ALLGELSET"},  {122, "GELPARAMS"}};
  for (const auto& [i, n] : at) EXPECT_EQ(name(i), n) << i;
  std::map<std::string, std::string> line;
  for (size_t i = 0; i < own.size(); ++i) line[name(i)] = own[i];
  EXPECT_EQ(line["NINI"], "AddProperty(FRGLOBAL, \"NINI\", \"Number of initiators\", 0, 0)");
  EXPECT_EQ(line["INISET"], "AddProperty(FRGLOBAL, \"INISET\", null, 0, 0)");
  EXPECT_NE(line["AE_CX"].find("\"Inhibition Act energy, 1st dimension is active segment\""),
            std::string::npos);
  EXPECT_NE(line["AV_CP"].find("\"CP Act volume\""), std::string::npos);
  EXPECT_NE(line["GELCORR"].find("\"Correlation type for Gel effect\""), std::string::npos);
  EXPECT_NE(line["N_SI"].find("\"Number of special initiation reactions\""), std::string::npos);
  object->Release();
}

TEST(FrLifecycle, IdentityExportsCopyAndLateConstruct) {
  ZQ_FRGLOBAL s;
  EXPECT_TRUE(s.ContainerDerivesFrom("Structure FRGLOBAL\t2006.5"));
  EXPECT_TRUE(s.ContainerDerivesFrom("structure frglobal\t2006.5"));
  EXPECT_FALSE(s.ContainerDerivesFrom("Structure FRGLOBAL2\t2006.5"));
  EXPECT_STREQ(s.ZQ_DefaultDESCRIPTION(), ZQ_FRGLOBAL::ZQ_ContainerId());
  EXPECT_EQ(*FRGLOBALPropertyInfo(), 0);
  EXPECT_EQ(_CompatibilityFRGLOBAL, 5);
  EXPECT_EQ(_JacDataFRGLOBAL, 22);

  ZQ_FRGLOBAL late(false);
  EXPECT_EQ(late.Properties().size(), 0u);
  late.Construct();
  EXPECT_EQ(late.Properties().size(), s.Properties().size());
  EXPECT_EQ(late.Properties().back()->Name(), "GELPARAMS");

  Fr built(F1_2());
  ASSERT_TRUE(built.built.ok) << built.built.error;
  built.s->SetUpEquations();
  ZQ_FRGLOBAL copy;
  copy = *built.s;
  EXPECT_EQ(copy.ROLE[kMon].N.v(), 2);
  EXPECT_EQ(copy.RXNSET.v().SetSize(), kTypeCount);
  EXPECT_EQ(Fr::names(copy.GELSET), (std::set<std::string>{"PROPAGATION", "TERMINATION"}));
  EXPECT_EQ(copy.m_firstGroup, built.s->m_firstGroup);
  EXPECT_EQ(copy.m_eqnCount, 0);
}

// --- assignments, one row per case ---------------------------------------------

struct Case {
  const char* name;
  Settings settings;
  Settings second;  // a second build, when not empty
  std::vector<int> counts;  // the seven role counts, then N_SI
  std::set<std::string> inUse;
  std::set<std::string> gel;
};

std::set<std::string> AllCodes() {
  std::set<std::string> out;
  for (const ReactionType& t : kTypes) out.insert(t.code);
  return out;
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"defaults", {}, {}, {1, 0, 0, 0, 0, 0, 0, 0}, {}, {}},
      {"every_switch_on", F1_2(), {}, {1, 0, 0, 1, 2, 0, 0, 1}, AllCodes(), {"PROPAGATION", "TERMINATION"}},
      {"switched_back", F1_2(), Switches("No"), {1, 0, 0, 1, 2, 0, 0, 1}, {}, {"PROPAGATION", "TERMINATION"}},
      {"inhibition_only", {{Switch("INHIBITION"), KRValue("hide")}, {Switch("CHAT-AGENT"), KRValue("NO")}},
       {}, {1, 0, 0, 0, 0, 0, 0, 0}, {"CX"}, {}},
      {"negative_counts", {{"NINI", KRValue(-1)}, {"N_SI", KRValue(-2)}}, {},
       {-1, 0, 0, 0, 0, 0, 0, -2}, {}, {}},
  };
  return cases;
}

class FrAssignments : public ::testing::TestWithParam<Case> {};

TEST_P(FrAssignments, RolesSwitchesSetsAndArrays) {
  const Case& c = GetParam();
  Fr f(c.settings);
  ASSERT_TRUE(f.built.ok) << f.built.error;
  if (!c.second.empty()) {
    ASSERT_TRUE(f.rebuild(c.second).ok) << f.built.error;
  }
  ZQ_FRGLOBAL& s = *f.s;
  for (int k = 0; k <= kRoleCount; ++k) {
    RoleMembers& role = s.RoleAt(k);
    EXPECT_EQ(role.N.v(), c.counts[k]) << k;
    EXPECT_EQ(role.SET1.v().SetSize(), std::max(c.counts[k], 0)) << k;
    EXPECT_EQ(role.NAMES.ElementCount(), std::max(c.counts[k], 0)) << k;
  }
  EXPECT_EQ(Fr::names(s.SEGMENTS), (std::set<std::string>{"ETH-SEG", "PE-SEG"}));
  EXPECT_EQ(Fr::names(s.RXNSET), c.inUse);
  for (int t = 0; t < kTypeCount; ++t) {
    const bool on = c.inUse.count(kTypes[t].code) > 0;
    EXPECT_STREQ(s.RXNCODE(kTypes[t].keyword).v(), kTypes[t].code);
    EXPECT_EQ(Fr::names(s.TypeSet(t)), on ? std::set<std::string>{kTypes[t].code} : std::set<std::string>{})
        << kTypes[t].code;
    int product = on;
    for (int r : kTypes[t].after)
      if (r != kNone) product *= s.RoleAt(r).SET.v().SetSize();
    for (int k = 0; k < kKindCount; ++k) {
      const std::string array = std::string(kKindPrefix[k]) + kTypes[t].code;
      EXPECT_EQ(f.rateElements()[array], product) << array;
    }
  }
  // The special-initiation family and exponents over the SI monomers.
  EXPECT_EQ(s.A_SI.ElementCount(), s.MONSI.SET.v().SetSize());
  EXPECT_EQ(s.HNU_SI.v(), 0.0);
  EXPECT_EQ(s.HNU_SI.Spec(), ZQ_Fixed);
  // Gel effect: every correlation at its default, parameters fixed at 0.
  EXPECT_EQ(s.ALLGELSET.v().SetSize(), 8);
  EXPECT_EQ(s.GELPARAMSET.v().SetSize(), 10);
  EXPECT_EQ(Fr::names(s.GELSET), c.gel);
  EXPECT_EQ(s.GELCORR.ElementCount(), static_cast<int>(c.gel.size()));
  EXPECT_EQ(s.GELPARAMS.ElementCount(), 10 * static_cast<int>(c.gel.size()));
  for (const std::string& g : c.gel) {
    EXPECT_STREQ(s.GELCORR(g.c_str()).v(), "Correlation 2");
    EXPECT_EQ(s.GELPARAMS(g.c_str(), "a10").v(), 0.0);
    EXPECT_EQ(s.GELPARAMS(g.c_str(), "a10").Spec(), ZQ_Fixed);
  }
}

INSTANTIATE_TEST_SUITE_P(Fr, FrAssignments, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrValues, RateInitiatorAndSpecialInitiationDefaults) {
  Fr f(F1_2());
  ASSERT_TRUE(f.built.ok) << f.built.error;
  ZQ_FRGLOBAL& s = *f.s;
  EXPECT_STREQ(s.AMON.v(), "PE");  // the last monomer stands
  EXPECT_EQ(Fr::names(s.MONSI.SET), (std::set<std::string>{"ETHANE"}));
  EXPECT_EQ(s.A_SI("ETHANE").v(), 0.0);
  EXPECT_EQ(s.B_SI("ETHANE").v(), 1.0);
  EXPECT_EQ(s.C_SI("ETHANE").v(), 0.0);
  EXPECT_EQ(s.NRAD("METHANOL").v(), 2);
  EXPECT_EQ(s.EFF("METHANOL").v(), 1.0);
  EXPECT_EQ(s.EFF("METHANOL").Spec(), ZQ_Fixed);
  auto& cp = s.LATER.template RateArrays<3>::K0;
  EXPECT_EQ(cp.ElementCount(), 4);  // CP x 2 monomers x 2 monomers
  EXPECT_EQ(cp("CP", "ETHANE", "PE").v(), 0.0);
  EXPECT_EQ(cp("CP", "ETHANE", "PE").Spec(), ZQ_Fixed);
  auto& tr = s.LATER.template RateArrays<3>::TR;
  EXPECT_EQ(tr("CP", "PE", "PE").v(), 298.15);  // fixed, not assigned
  EXPECT_EQ(tr("CP", "PE", "PE").Spec(), ZQ_Fixed);
  EXPECT_EQ(s.SI.K0.ElementCount(), 1);  // SI x ETHANE x WATER
  // Names outside the list, or outside the monomers, are refused.
  EXPECT_FALSE(f.fs.SetValue("FR.MONSI(1)", KRValue("METHANOL")));
  EXPECT_NE(f.fs.Error().find("METHANOL"), std::string::npos) << f.fs.Error();
}

}  // namespace
