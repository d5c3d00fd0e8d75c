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
#include "models/polymers/frglobal/frglobal2.h"
#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"

extern "C" {
// These are declared by hand with C linkage, and the linker matches them by name alone. If a
// definition changes its type, nothing here complains at build time, so both sides have to be
// changed together.
extern int _CompatibilityFRGLOBAL, _CompatibilityFRGLOBAL2;
extern int _JacDataFRGLOBAL, _JacDataFRGLOBAL2;
int* FRGLOBALPropertyInfo();
int* FRGLOBAL2PropertyInfo();
ZQ_ModelType* FRGLOBALFactory();
ZQ_ModelType* FRGLOBAL2Factory();
}

using namespace vandor::fr;

namespace {

using Settings = std::vector<std::pair<std::string, KRValue>>;

// Each name is closed by an escaped quote, the last one included. The tests lean on the choice:
// ETHANE and PE serve as monomers, WATER as co-initiator, and METHANOL as initiator, so that
// METHANOL can later be refused as a special-initiation monomer although it is in the list.
const char* const kComponents = "ETHANE\"METHANOL\"PE\"N-HEXANE\"ETHANOL\"AMMONIA\"WATER\"";

// This goes to the component list and not to the structure, so it is kept apart from the settings
// below. CheckCase expects exactly these two names back in SEGMENTS.
Settings ListOptions() { return {{"SEGMENTS", ZQ_StrSetValue("ETH-SEG\"PE-SEG\"")}}; }

// The path is relative to the structure, for example REACTION("INHIBITION"). The caller puts the
// structure's name in front: "FR." in the Fr fixture, "M." in the conformance cases.
std::string Switch(const char* keyword) { return std::string("REACTION(\"") + keyword + "\")"; }

Settings Switches(const char* value) {
  Settings out;
  for (const ReactionType& t : kTypes) out.emplace_back(Switch(t.keyword), KRValue(value));
  return out;
}

// F1-2: one initiator, two monomers, one co-initiator, one special
// initiation; every switch at `value`; the gel effect of propagation on and
// of termination hidden; FRGLOBAL2 also with two numbered correlations.
Settings F1_2(const char* value = "Yes", bool numbered = false) {
  // In the order in which Case::counts lists the roles, these settings give 1, 0, 0, 1, 2, 0, 0,
  // 1: one initiator, one co-initiator at index 3, two monomers at index 4 and one special
  // initiation at the end. A change here needs the same change in the rows of Cases() and in the
  // element counts that FrValues expects.
  Settings out = {{"NINI", KRValue(1)},         {"INITIATOR(1)", KRValue("METHANOL")},
                  {"NMON", KRValue(2)},         {"MONOMER(1)", KRValue("ETHANE")},
                  {"MONOMER(2)", KRValue("PE")}, {"NCINI", KRValue(1)},
                  {"COINITIATOR(1)", KRValue("WATER")}, {"N_SI", KRValue(1)},
                  {"MONSI(1)", KRValue("ETHANE")},
                  {"GELEFFECT(\"PROPAGATION\")", KRValue("Yes")},
                  {"GELEFFECT(\"TERMINATION\")", KRValue("Hide")}};
  for (auto& s : Switches(value)) out.push_back(s);
  // NGEL is registered by FRGLOBAL2 alone, so a caller that builds FRGLOBAL has to leave
  // `numbered` false.
  if (numbered) out.emplace_back("NGEL", KRValue(2));
  return out;
}

// F1-3: F1-2, then every switch back to "No" in a second build.
void SwitchBackToNo(zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
  // The switches may only go back after a build that saw them on, since the case is about what a
  // second build takes away. A call with `built` false therefore changes nothing.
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
VR_CONFORMANCE(FRGLOBAL2_F1_1_defaults, {.type = "FRGLOBAL2", .components = kComponents,
                                         .listOptions = ListOptions()});
// With NGEL at 2 the numbered correlations and their parameters have elements, so conformance
// covers them filled; in the defaults case above they are left at the structure's own default.
VR_CONFORMANCE(FRGLOBAL2_F1_2_every_switch_on,
               {.type = "FRGLOBAL2", .components = kComponents, .listOptions = ListOptions(),
                .options = F1_2("Yes", true)});
VR_CONFORMANCE(FRGLOBAL2_F1_3_switched_back,
               {.type = "FRGLOBAL2", .components = kComponents, .listOptions = ListOptions(),
                .options = F1_2("Yes", true), .prepare = SwitchBackToNo});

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
  // Constructed with false, the parameter skips the setting of its system attributes, which the
  // default constructor used for `a` and `b` does not.
  ZQ_GELCORRELATION bare(false);
  EXPECT_FALSE(bare.SystemAttributesSet());
  // No identity of their own: references get the string parameter's.
  EXPECT_STREQ(ZQ_Virtual<ZQ_GELCORRELATION>().VirtualBaseType(), ZQ_STRINGPARAMETER::ZQ_ContainerId());
  EXPECT_STREQ(ZQ_External<ZQ_CORRTYPES>().ExternalTypeName(), ZQ_STRINGPARAMETER::ZQ_ContainerId());
  // Array elements are made constructed, named or numbered.
  ZQ_ARRAY_S<ZQ_GELCORRELATION, ZQ_GELCORRELATION> array;
  ZQ_ARRAY_I<ZQ_CORRTYPES, ZQ_CORRTYPES> numbered;
  for (ZQ_Type* e : {array.NewElement(), numbered.NewElement()}) {
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(static_cast<ZQ_STRINGPARAMETER*>(e)->v(), "Correlation 2");
    EXPECT_EQ(static_cast<ZQ_STRINGPARAMETER*>(e)->ZQ_DefaultVALID()->value().SetSize(), 3);
    // NewElement hands the element over to its caller, so the test has to delete it.
    delete e;
  }
}

TEST(FrCatalogue, OrdersAndStatementNumbers) {
  std::set<int> slots, codeSeqs;
  for (const ReactionType& t : kTypes) {
    slots.insert(t.setSlot);
    codeSeqs.insert(t.codeSeq);
  }
  // A set drops duplicates, so a size of 14 shows that no two reaction types share a slot. The
  // statement numbers checked next run from 34 to 47, a span of 14 as well.
  EXPECT_EQ(slots.size(), 14u);
  EXPECT_EQ(*codeSeqs.begin(), 34);
  EXPECT_EQ(*codeSeqs.rbegin(), 47);
  // CTA and CX come before TC and TD among the sets, after them among the families.
  const char* setOrder[] = {"ID", "SI", "CI", "CP", "CTM", "CTA", "CX",
                            "TC", "TD", "IDC", "CTP", "CTS", "BS", "SCB"};
  // kTypeInSlot turns a position in the set order into an index of kTypes. Slot 5 has to lead to
  // CTA and slot 7 to TC, whatever places those types have in kTypes itself.
  for (int s = 0; s < kTypeCount; ++s) EXPECT_STREQ(kTypes[kTypeInSlot[s]].code, setOrder[s]);
  EXPECT_STREQ(kKeywordsAscending.front(), "B-SCISSION");
  EXPECT_STREQ(kKeywordsAscending.back(), "TERM-DIS");
  // The families do not start at even distances: 9 lies between the first two and 11 between the
  // next two. The numbers can't be had from one fixed stride, so several are pinned, the last
  // included.
  EXPECT_EQ(kFamilySeq[0], 69);
  EXPECT_EQ(kFamilySeq[1], 78);
  EXPECT_EQ(kFamilySeq[2], 89);
  EXPECT_EQ(kFamilySeq[13], 155);
}

// The two structures, as the tables below name them.
template <class S>
struct Kind;
template <>
struct Kind<ZQ_FRGLOBAL> {
  static constexpr const char* type = "FRGLOBAL";
  // The 116 members shared by both structures and 7 gel-effect members of its own make 123. A
  // member added to the structure changes this number and the name list in FrRegistration.
  static constexpr size_t properties = 123;
  static ZQ_ModelType* factory() { return FRGLOBALFactory(); }
};
template <>
struct Kind<ZQ_FRGLOBAL2> {
  static constexpr const char* type = "FRGLOBAL2";
  // The same 116 shared members, then 27: the 15 gel-effect terms from GEL_EFF to GEL_SCB, and 12
  // from NGEL to GELPARAMS.
  static constexpr size_t properties = 143;
  static ZQ_ModelType* factory() { return FRGLOBAL2Factory(); }
};
// Used with `if constexpr`, this keeps code that names members such as NGEL or GELIDSET from being
// instantiated for ZQ_FRGLOBAL. A plain `if` would still compile that code for both structures.
template <class S>
constexpr bool kNumbered = std::is_same_v<S, ZQ_FRGLOBAL2>;

// A structure in a flowsheet of its own, on its own list, built.
template <class S>
struct Fr {
  // The list gets its components and options before the structure is put on it, and the settings
  // come last, just before the build. Failures are only recorded here, because a constructor can't
  // use the ASSERT macros; a test has to check `built.ok` before it uses `s`.
  explicit Fr(const Settings& settings = {}) {
    EXPECT_TRUE(fs.SetComponents("FRL", kComponents)) << fs.Error();
    for (const auto& [name, value] : ListOptions()) fs.ComponentList("FRL").OPTIONS.Set(name.c_str(), value);
    s = dynamic_cast<S*>(fs.AddStructure(Kind<S>::type, "FR"));
    EXPECT_NE(s, nullptr) << fs.Error();
    EXPECT_TRUE(fs.UseList("FR", "FRL"));
    built = rebuild(settings);
  }
  // Settings are laid over whatever earlier calls left in the same flowsheet, so an empty list
  // means building again with nothing changed. The result is also kept in `built`, where callers
  // find the error text.
  zek::BuildResult rebuild(const Settings& settings) {
    for (const auto& [path, value] : settings)
      EXPECT_TRUE(fs.SetValue("FR." + path, value)) << path << ": " << fs.Error();
    return built = fs.Build();
  }
  // Element counts of every rate-parameter array and, in FRGLOBAL2, every
  // gel-effect term, by property name.
  std::map<std::string, int> elements() {
    std::map<std::string, int> out;
    s->eachType([&](int, auto& arrays) {
      arrays.each([&](auto& array, RateKind) { out[array.Name()] = array.ElementCount(); });
    });
    if constexpr (kNumbered<S>) {
      s->eachGelTerm([&](int, auto& term) { out[term.GEL.Name()] = term.GEL.ElementCount(); });
      // GEL_EFF is not among the terms that eachGelTerm visits by reaction type, so it is added by
      // its own name.
      out["GEL_EFF"] = s->GEL_EFF.GEL.ElementCount();
    }
    return out;
  }
  zek::Flowsheet fs;
  // Points into `fs`, which made the structure; Fr does not delete it, and it must not be used
  // after the Fr is gone.
  S* s = nullptr;
  zek::BuildResult built;
};

// Copying into a std::set makes comparisons independent of the order in which the structure filled
// its set.
std::set<std::string> Names(ZQ_Set& set) {
  std::set<std::string> out;
  for (ZQ_StringSetIter it(set); it.Next();) out.insert(it.v());
  return out;
}

// Runs `body.template operator()<S>()` for each structure, labelled.
template <class Body>
void ForBoth(Body&& body) {
  {
    // The trace lasts until its block ends, hence a block for each structure. An ASSERT that fails
    // inside the body returns from the body only, so FRGLOBAL2 is still run after a failure in
    // FRGLOBAL.
    SCOPED_TRACE("FRGLOBAL");
    body.template operator()<ZQ_FRGLOBAL>();
  }
  {
    SCOPED_TRACE("FRGLOBAL2");
    body.template operator()<ZQ_FRGLOBAL2>();
  }
}

// The AddProperty lines of one structure's own members.
template <class S>
std::vector<std::string> OwnProperties(ZQ_ModelType*& object) {
  // Recording covers just the factory call. Lines ahead of the one that names NINI are dropped,
  // because they are not the structure's own. If NINI never appears the result is empty, and the
  // caller's count check fails. The object comes back through the reference and the caller has to
  // release it.
  zek::Recorder::instance().start();
  object = Kind<S>::factory();
  zek::Recorder::instance().stop();
  std::vector<std::string> lines = zek::Recorder::instance().calls("AddProperty");
  size_t first = 0;
  while (first < lines.size() && lines[first].find("\"NINI\"") == std::string::npos) ++first;
  return {lines.begin() + static_cast<long>(first), lines.end()};
}

std::string PropertyName(const std::string& line) {
  // In AddProperty(FRGLOBAL, "NINI", ...) the first comma, blank and quote start at position 20,
  // so the name starts at 23 and runs to the next quote. A line without that pattern would give a
  // meaningless name.
  size_t a = line.find(", \"") + 3;
  return line.substr(a, line.find('"', a) - a);
}

TEST(FrRegistration, OrderNamesAndDescriptions) {
  ForBoth([]<class S>() {
    ZQ_ModelType* object = nullptr;
    std::vector<std::string> own = OwnProperties<S>(object);
    ASSERT_NE(object, nullptr);
    // This has to be an ASSERT: the checks below index up to own[115] and would read past the end
    // of a shorter vector.
    ASSERT_EQ(own.size(), Kind<S>::properties);
    // Members 1 .. 116 are the same in both.
    const std::vector<std::pair<size_t, const char*>> at = {
        {0, "NINI"},   {1, "ZQ_INITIATOR_SET1"}, {2, "INITIATOR"}, {3, "INISET"},
        {28, "SEGMENTS"}, {30, "AMON"},       {35, "RXNSET"},    {36, "IDSET"},
        {41, "CTASET"}, {42, "CXSET"},        {49, "SCBSET"},    {50, "NRAD"},
        {52, "K0_ID"},  {56, "N_SI"},         {57, "ZQ_MONSI_SET1"}, {58, "MONSI"},
        {59, "MONSISET"}, {60, "K0_SI"},      {67, "HNU_SI"},    {68, "K0_CI"},
        {115, "TR_SCB"}};
    for (const auto& [i, n] : at) EXPECT_EQ(PropertyName(own[i]), n) << i;
    std::vector<std::string> gelTail;
    for (size_t i = 116; i < own.size(); ++i) gelTail.push_back(PropertyName(own[i]));
    const std::vector<std::string> expected =
        kNumbered<S> ? std::vector<std::string>{"GEL_EFF", "GEL_ID", "GEL_SI", "GEL_CI", "GEL_CP",
                                                "GEL_CTM", "GEL_TC", "GEL_TD", "GEL_CTA", "GEL_CX",
                                                "GEL_IDC", "GEL_CTP", "GEL_CTS", "GEL_BS", "GEL_SCB",
                                                "NGEL", "GELIDSET", "GELPARAMSET", "GELCORRELATION",
                                                "GELPARAMETERS", "GELEFFECTS", "ALLGELSET", "GELEFFECT",
                                                "GELARRAY", "GELSET", "GELCORR", "GELPARAMS"}
                     : std::vector<std::string>{"ALLGELSET", "GELPARAMSET", "GELEFFECT", "GELARRAY",
                                                "GELSET", "GELCORR", "GELPARAMS"};
    EXPECT_EQ(gelTail, expected);
    std::map<std::string, std::string> line;
    // Looking up a name that was not registered gives an empty string, which fails the comparisons
    // and searches below instead of stopping the test.
    for (const std::string& l : own) line[PropertyName(l)] = l;
    const std::string type = Kind<S>::type;
    EXPECT_EQ(line["NINI"], "AddProperty(" + type + ", \"NINI\", \"Number of initiators\", 0, 0)");
    EXPECT_EQ(line["INISET"], "AddProperty(" + type + ", \"INISET\", null, 0, 0)");
    EXPECT_NE(line["AE_CX"].find("\"Inhibition Act energy, 1st dimension is active segment\""),
              std::string::npos);
    EXPECT_NE(line["AV_CP"].find("\"CP Act volume\""), std::string::npos);
    EXPECT_NE(line["GELCORR"].find("\"Correlation type for Gel effect\""), std::string::npos);
    EXPECT_NE(line["N_SI"].find("\"Number of special initiation reactions\""), std::string::npos);
    if constexpr (kNumbered<S>) {
      EXPECT_NE(line["GEL_EFF"].find("\"Gel effect term\""), std::string::npos);
      EXPECT_NE(line["GEL_SCB"].find("\"Gel effect term\""), std::string::npos);
      EXPECT_NE(line["NGEL"].find("\"Number of gel effect correlations\""), std::string::npos);
      EXPECT_EQ(line["GELIDSET"], "AddProperty(FRGLOBAL2, \"GELIDSET\", null, 0, 0)");
      EXPECT_NE(line["GELCORRELATION"].find("\"Correlation type for Gel effect\""), std::string::npos);
      EXPECT_NE(line["GELPARAMETERS"].find("\"Gel effect parameter\""), std::string::npos);
      EXPECT_NE(line["GELEFFECTS"].find("\"Include gel effects\""), std::string::npos);
    }
    object->Release();
  });
}

TEST(FrLifecycle, IdentityExportsCopyAndLateConstruct) {
  ForBoth([]<class S>() {
    S s;
    const std::string other = kNumbered<S> ? "Structure FRGLOBAL\t2006.5" : "Structure FRGLOBAL2\t2006.5";
    std::string lower = S::ZQ_ContainerId();
    // The cast to unsigned char matters because tolower is undefined for negative values, which a
    // plain char can hold.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(s.ContainerDerivesFrom(S::ZQ_ContainerId()));
    EXPECT_TRUE(s.ContainerDerivesFrom(lower.c_str()));
    EXPECT_FALSE(s.ContainerDerivesFrom(other.c_str()));
    EXPECT_STREQ(s.ZQ_DefaultDESCRIPTION(), S::ZQ_ContainerId());

    // With false the constructor registers no property, and Construct does it afterwards. The
    // count must then equal that of an object constructed in the usual way, with GELPARAMS still
    // last.
    S late(false);
    EXPECT_EQ(late.Properties().size(), 0u);
    late.Construct();
    EXPECT_EQ(late.Properties().size(), s.Properties().size());
    EXPECT_EQ(late.Properties().back()->Name(), "GELPARAMS");

    Fr<S> built(F1_2("Yes", kNumbered<S>));
    ASSERT_TRUE(built.built.ok) << built.built.error;
    // Equations are set up on the source first, so that the copy can be seen to take over
    // m_firstGroup while its own m_eqnCount stays at 0.
    built.s->SetUpEquations();
    S copy;
    copy = *built.s;
    EXPECT_EQ(copy.ROLE[kMon].N.v(), 2);
    EXPECT_EQ(copy.RXNSET.v().SetSize(), kTypeCount);
    EXPECT_EQ(Names(copy.GELSET), (std::set<std::string>{"PROPAGATION", "TERMINATION"}));
    EXPECT_EQ(copy.m_firstGroup, built.s->m_firstGroup);
    EXPECT_EQ(copy.m_eqnCount, 0);
    if constexpr (kNumbered<S>) {
      EXPECT_EQ(copy.NGEL.v(), 2);
      EXPECT_EQ(copy.GELIDSET.v().SetSize(), 2);
    }
  });
  EXPECT_EQ(std::string("Structure FRGLOBAL2\t2006.5"), ZQ_FRGLOBAL2::ZQ_ContainerId());
  EXPECT_EQ(*FRGLOBALPropertyInfo(), 0);
  EXPECT_EQ(*FRGLOBAL2PropertyInfo(), 0);
  EXPECT_NE(FRGLOBALPropertyInfo(), FRGLOBAL2PropertyInfo());
  EXPECT_EQ(_CompatibilityFRGLOBAL, 5);
  EXPECT_EQ(_CompatibilityFRGLOBAL2, 5);
  EXPECT_EQ(_JacDataFRGLOBAL, 22);
  EXPECT_EQ(_JacDataFRGLOBAL2, 22);
}

// --- assignments, one row per case, run on both structures -----------------------

struct Case {
  const char* name;
  Settings settings;
  Settings second;  // a second build, when not empty
  // Index k is what RoleAt(k) reads, with N_SI at kRoleCount, so a row needs kRoleCount + 1
  // entries or CheckCase reads past the end.
  std::vector<int> counts;  // the seven role counts, then N_SI
  std::set<std::string> inUse;
  std::set<std::string> gel;
  // 0 means that NGEL is not set at all; a negative number is set as it stands.
  int ngel = 0;  // FRGLOBAL2's NGEL, set with the first build
};

std::set<std::string> AllCodes() {
  std::set<std::string> out;
  for (const ReactionType& t : kTypes) out.insert(t.code);
  return out;
}

// The rows fix two rules. A switch counts as in use unless it says No in any letter case: "hide"
// puts CX in use, while "NO" leaves its type out. A negative count is kept as the value, yet gives
// empty sets and arrays. With no settings NINI is 1 and the other counts are 0.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"defaults", {}, {}, {1, 0, 0, 0, 0, 0, 0, 0}, {}, {}},
      {"every_switch_on", F1_2(), {}, {1, 0, 0, 1, 2, 0, 0, 1}, AllCodes(), {"PROPAGATION", "TERMINATION"}, 2},
      {"switched_back", F1_2(), Switches("No"), {1, 0, 0, 1, 2, 0, 0, 1}, {}, {"PROPAGATION", "TERMINATION"}, 2},
      {"inhibition_only", {{Switch("INHIBITION"), KRValue("hide")}, {Switch("CHAT-AGENT"), KRValue("NO")}},
       {}, {1, 0, 0, 0, 0, 0, 0, 0}, {"CX"}, {}},
      {"negative_counts", {{"NINI", KRValue(-1)}, {"N_SI", KRValue(-2)}}, {},
       {-1, 0, 0, 0, 0, 0, 0, -2}, {}, {}, -1},
  };
  return cases;
}

template <class S>
void CheckCase(const Case& c) {
  Settings settings = c.settings;
  if (kNumbered<S> && c.ngel != 0) settings.emplace_back("NGEL", KRValue(c.ngel));
  Fr<S> f(settings);
  ASSERT_TRUE(f.built.ok) << f.built.error;
  if (!c.second.empty()) {
    // The second build runs on the same flowsheet, so the roles of the first build must still
    // stand after the switches have gone back.
    ASSERT_TRUE(f.rebuild(c.second).ok) << f.built.error;
  }
  S& s = *f.s;
  for (int k = 0; k <= kRoleCount; ++k) {
    RoleMembers& role = s.RoleAt(k);
    EXPECT_EQ(role.N.v(), c.counts[k]) << k;
    // A count of -1 must give a size of 0, hence the maximum; the count itself is compared
    // unclipped above.
    EXPECT_EQ(role.SET1.v().SetSize(), std::max(c.counts[k], 0)) << k;
    EXPECT_EQ(role.NAMES.ElementCount(), std::max(c.counts[k], 0)) << k;
  }
  EXPECT_EQ(Names(s.SEGMENTS), (std::set<std::string>{"ETH-SEG", "PE-SEG"}));
  EXPECT_EQ(Names(s.RXNSET), c.inUse);
  std::map<std::string, int> elements = f.elements();
  for (int t = 0; t < kTypeCount; ++t) {
    const bool on = c.inUse.count(kTypes[t].code) > 0;
    // The code is there for each keyword whether or not the type is in use; only the sets and
    // arrays depend on the switch.
    EXPECT_STREQ(s.RXNCODE(kTypes[t].keyword).v(), kTypes[t].code);
    EXPECT_EQ(Names(s.TypeSet(t)), on ? std::set<std::string>{kTypes[t].code} : std::set<std::string>{})
        << kTypes[t].code;
    // One element per combination of the type's index sets, in every
    // array over them.
    int product = on;
    // The product starts at 1 for a type in use and at 0 otherwise. For CP with two monomers it is
    // 1 x 2 x 2 = 4. kNone marks an index that the type does not have and is skipped, whereas a
    // role with an empty set makes the product 0 even when the type is on.
    for (int r : kTypes[t].after)
      if (r != kNone) product *= s.RoleAt(r).SET.v().SetSize();
    std::vector<std::string> arrays;
    for (int k = 0; k < kKindCount; ++k) arrays.push_back(std::string(kKindPrefix[k]) + kTypes[t].code);
    if (kNumbered<S>) arrays.push_back(std::string("GEL_") + kTypes[t].code);
    if (kNumbered<S> && t == 0) arrays.push_back("GEL_EFF");
    for (const std::string& array : arrays) EXPECT_EQ(elements[array], product) << array;
  }
  // The special-initiation family and exponents over the SI monomers.
  EXPECT_EQ(s.A_SI.ElementCount(), s.MONSI.SET.v().SetSize());
  EXPECT_EQ(s.HNU_SI.v(), 0.0);
  EXPECT_EQ(s.HNU_SI.Spec(), ZQ_Fixed);
  // Gel-effect categories: every correlation at its default, parameters fixed at 0.
  EXPECT_EQ(s.ALLGELSET.v().SetSize(), 8);
  EXPECT_EQ(s.GELPARAMSET.v().SetSize(), 10);
  // A category set to "Hide" is in the set just like one set to "Yes", which is why F1_2 yields
  // both PROPAGATION and TERMINATION. Each brings one correlation and ten parameters, so two
  // categories make 20.
  EXPECT_EQ(Names(s.GELSET), c.gel);
  EXPECT_EQ(s.GELCORR.ElementCount(), static_cast<int>(c.gel.size()));
  EXPECT_EQ(s.GELPARAMS.ElementCount(), 10 * static_cast<int>(c.gel.size()));
  for (const std::string& g : c.gel) {
    EXPECT_STREQ(s.GELCORR(g.c_str()).v(), "Correlation 2");
    EXPECT_EQ(s.GELPARAMS(g.c_str(), "a10").v(), 0.0);
    EXPECT_EQ(s.GELPARAMS(g.c_str(), "a10").Spec(), ZQ_Fixed);
  }
  if constexpr (kNumbered<S>) {
    // Numbered correlations 1 .. NGEL, the same way.
    const int ids = std::max(c.ngel, 0);
    EXPECT_EQ(s.NGEL.v(), c.ngel);
    EXPECT_EQ(s.GELIDSET.v().SetSize(), ids);
    EXPECT_EQ(s.GELCORRELATION.ElementCount(), ids);
    EXPECT_EQ(s.GELPARAMETERS.ElementCount(), 10 * ids);
    for (int n = 1; n <= ids; ++n) {
      EXPECT_STREQ(s.GELCORRELATION(n).v(), "Correlation 2");
      EXPECT_EQ(s.GELPARAMETERS(n, "a1").v(), 0.0);
      EXPECT_EQ(s.GELPARAMETERS(n, "a1").Spec(), ZQ_Fixed);
    }
    EXPECT_STREQ(s.GELEFFECTS.v(), "No");
  }
}

// Five rows times two structures give ten tests. The flag becomes a template argument only in the
// body, since a test parameter is a run-time value.
class FrAssignments : public ::testing::TestWithParam<std::tuple<Case, bool>> {};

TEST_P(FrAssignments, RolesSwitchesSetsAndArrays) {
  const auto& [c, numbered] = GetParam();
  if (numbered)
    CheckCase<ZQ_FRGLOBAL2>(c);
  else
    CheckCase<ZQ_FRGLOBAL>(c);
}

INSTANTIATE_TEST_SUITE_P(Fr, FrAssignments, ::testing::Combine(::testing::ValuesIn(Cases()), ::testing::Bool()),
                         [](const auto& info) {
                           // The prefix keeps the names unique, as each row runs twice. Row names
                           // may hold only letters, digits and underscores, which is what
                           // GoogleTest accepts in a test name.
                           return std::string(std::get<1>(info.param) ? "FRGLOBAL2_" : "FRGLOBAL_") +
                                  std::get<0>(info.param).name;
                         });

TEST(FrValues, RateInitiatorAndSpecialInitiationDefaults) {
  ForBoth([]<class S>() {
    Fr<S> f(F1_2("Yes", kNumbered<S>));
    ASSERT_TRUE(f.built.ok) << f.built.error;
    S& s = *f.s;
    EXPECT_STREQ(s.AMON.v(), "PE");  // the last monomer stands
    EXPECT_EQ(Names(s.MONSI.SET), (std::set<std::string>{"ETHANE"}));
    EXPECT_EQ(s.A_SI("ETHANE").v(), 0.0);
    EXPECT_EQ(s.B_SI("ETHANE").v(), 1.0);
    EXPECT_EQ(s.C_SI("ETHANE").v(), 0.0);
    EXPECT_EQ(s.NRAD("METHANOL").v(), 2);
    EXPECT_EQ(s.EFF("METHANOL").v(), 1.0);
    EXPECT_EQ(s.EFF("METHANOL").Spec(), ZQ_Fixed);
    // RateArrays<3> picks the arrays of one reaction type among bases that all have members called
    // K0 and TR. The number has to agree with the code used as first index, here CP. The word
    // `template` is needed because the type of `s` depends on S.
    auto& cp = s.LATER.template RateArrays<3>::K0;
    EXPECT_EQ(cp.ElementCount(), 4);  // CP x 2 monomers x 2 monomers
    EXPECT_EQ(cp("CP", "ETHANE", "PE").v(), 0.0);
    EXPECT_EQ(cp("CP", "ETHANE", "PE").Spec(), ZQ_Fixed);
    auto& tr = s.LATER.template RateArrays<3>::TR;
    EXPECT_EQ(tr("CP", "PE", "PE").v(), 298.15);  // fixed, not assigned
    EXPECT_EQ(tr("CP", "PE", "PE").Spec(), ZQ_Fixed);
    EXPECT_EQ(s.SI.K0.ElementCount(), 1);  // SI x ETHANE x WATER
    // A user's correlation and parameters of a category survive the next
    // build.
    EXPECT_TRUE(f.fs.SetValue("FR.GELCORR(\"PROPAGATION\")", KRValue("Correlation 1")));
    EXPECT_TRUE(f.fs.SetValue("FR.GELPARAMS(\"TERMINATION\",\"a3\")", KRValue(0.25)));
    // Nothing is set in this build, so the defaults run again over the user's values and must
    // leave them alone.
    ASSERT_TRUE(f.rebuild({}).ok) << f.built.error;
    EXPECT_STREQ(s.GELCORR("PROPAGATION").v(), "Correlation 1");
    EXPECT_EQ(s.GELPARAMS("TERMINATION", "a3").v(), 0.25);
    if constexpr (kNumbered<S>) {
      // Every gel-effect term names no correlation, and is no variable to fix.
      auto& gelCp = s.GEL.template GelTerm<3>::GEL;
      EXPECT_EQ(gelCp("CP", "PE", "ETHANE").v(), 0);
      EXPECT_EQ(s.GEL_EFF.GEL("ID", "METHANOL").v(), 0);
      EXPECT_EQ(s.GEL.template GelTerm<1>::GEL("SI", "ETHANE", "WATER").v(), 0);
      // A user's correlation stays; NGEL back to 0 takes the correlations away.
      EXPECT_TRUE(f.fs.SetValue("FR.GELCORRELATION(2)", KRValue("User Correlation")));
      EXPECT_TRUE(f.fs.SetValue("FR.GEL_CP(\"CP\",\"PE\",\"ETHANE\")", KRValue(2)));
      ASSERT_TRUE(f.rebuild({}).ok) << f.built.error;
      EXPECT_STREQ(s.GELCORRELATION(2).v(), "User Correlation");
      EXPECT_STREQ(s.GELCORRELATION(1).v(), "Correlation 2");
      // gelCp is a reference taken before the rebuilds, so this reads the structure's present
      // element and not an old copy.
      EXPECT_EQ(gelCp("CP", "PE", "ETHANE").v(), 2);
      ASSERT_TRUE(f.rebuild({{"NGEL", KRValue(0)}}).ok) << f.built.error;
      EXPECT_EQ(s.GELIDSET.v().SetSize(), 0);
      EXPECT_EQ(s.GELCORRELATION.ElementCount(), 0);
      EXPECT_EQ(s.GELPARAMETERS.ElementCount(), 0);
      EXPECT_EQ(s.GELPARAMS.ElementCount(), 20);  // the categories stay
    }
    // Names outside the list, or outside the monomers, are refused.
    EXPECT_FALSE(f.fs.SetValue("FR.MONSI(1)", KRValue("METHANOL")));
    EXPECT_NE(f.fs.Error().find("METHANOL"), std::string::npos) << f.fs.Error();
  });
}

}  // namespace
