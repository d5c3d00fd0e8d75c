// The Ziegler-Natta global structure: conformance, registration, its
// defaults and derived sets over a table of settings, the rate-parameter
// statements, references to it from a model, lifecycle and bad input.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "models/polymers/znglobal/znglobal.h"
#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"

extern "C" {
// Declared by hand with C linkage; both must match the definitions exactly, since the linker
// doesn't check the type. ZnLifecycle pins their values at 5 and 22.
extern int _CompatibilityZNGLOBAL;
extern int _JacDataZNGLOBAL;
int* ZNGLOBALPropertyInfo();
// Hands back an object the caller has to Release, as ZnRegistration does at its end.
ZQ_ModelType* ZNGLOBALFactory();
}

using namespace vandor::zn;

namespace {

using Settings = std::vector<std::pair<std::string, KRValue>>;

// A quote mark closes each name, the last one included, and the two literals join into one string
// of eleven names. PE fills no role below, so ten of them are used as role components.
const char* const kComponents =
    "CAT\"AMMONIA\"ETHANE\"HYDROGEN\"N-HEXANE\"METHANOL\"CARBON-MONOXIDE\"PE\"N2\"ETHANOL\""
    "WATER\"";

// One component of the list for every role, in role order.
const char* const kRoleComponent[kRoleCount] = {"CAT",     "AMMONIA",  "ETHANE",  "HYDROGEN",
                                                "CARBON-MONOXIDE", "METHANOL", "N-HEXANE",
                                                "N2", "ETHANOL", "WATER"};

// SITES goes in as text: "2" and "3" give that many sites, while "x3", which doesn't start with a
// digit, gives none.
Settings ListOptions(const char* sites = "2") {
  return {{"SEGMENTS", ZQ_StrSetValue("ETHANE-R\"ETHANE-E\"")}, {"SITES", KRValue(sites)}};
}

std::string Switch(const char* keyword) { return std::string("REACTION(\"") + keyword + "\")"; }

// Every switch at `value`, the exceptions as given.
Settings Switches(const char* value, const Settings& exceptions = {}) {
  // One setting per type, in the order of kTypes.
  Settings out;
  for (const ReactionType& t : kTypes) {
    KRValue v(value);
    // Exact, case-sensitive match on the keyword. An exception that fits no type is dropped
    // silently, and of two for the same keyword the later one wins.
    for (const auto& [keyword, given] : exceptions)
      if (keyword == t.keyword) v = given;
    out.emplace_back(Switch(t.keyword), v);
  }
  return out;
}

// Z1-2: one component in every role, the segments of the monomer and the
// terminal double bond, every switch at `switchValue`.
Settings EveryRole(const char* switchValue = "Yes", const Settings& exceptions = {}) {
  // Two settings per role, then SEGMON and TDB, then the switches: 2 x 10 + 2 + 28 = 50 in all.
  Settings out;
  for (int k = 0; k < kRoleCount; ++k) {
    out.emplace_back(kRoles[k].count, KRValue(1));
    out.emplace_back(std::string(kRoles[k].names) + "(1)", KRValue(kRoleComponent[k]));
  }
  // SEGMON is indexed by the monomer's name, so this key has to be the component that
  // kRoleComponent gives the monomer role.
  out.emplace_back("SEGMON(\"ETHANE\")", KRValue("ETHANE-R"));
  out.emplace_back("TDB", KRValue("ETHANE-E"));
  for (auto& s : Switches(switchValue, exceptions)) out.push_back(s);
  return out;
}

}  // namespace

VR_CONFORMANCE(ZNGLOBAL_Z1_1_defaults, {.type = "ZNGLOBAL", .components = kComponents,
                                        .listOptions = ListOptions()});
VR_CONFORMANCE(ZNGLOBAL_Z1_2_every_role_on, {.type = "ZNGLOBAL", .components = kComponents,
                                             .listOptions = ListOptions(),
                                             .options = EveryRole()});
// "Hide" counts as on, and case doesn't matter: CHAIN-INI stays in use with "hide", ACT-H2 drops
// out with "NO". The hide_on_no_off row below checks the same settings by value.
VR_CONFORMANCE(ZNGLOBAL_Z1_3_hidden, {.type = "ZNGLOBAL", .components = kComponents,
                                      .listOptions = ListOptions(),
                                      .options = EveryRole("Hide", {{"CHAIN-INI", KRValue("hide")},
                                                                    {"ACT-H2", KRValue("NO")}})});
VR_CONFORMANCE(ZNGLOBAL_Z1_4_three_sites, {.type = "ZNGLOBAL", .components = kComponents,
                                           .listOptions = ListOptions("3"),
                                           .options = EveryRole()});
// With no sites the site set is empty, and so is every rate array that is indexed by it, although
// each switch is on.
VR_CONFORMANCE(ZNGLOBAL_Z1_4_no_sites, {.type = "ZNGLOBAL", .components = kComponents,
                                        .listOptions = ListOptions("x3"),
                                        .options = EveryRole()});

namespace {

// A structure in a flowsheet of its own, on its own list, built.
struct Zn {
  // The fatal ASSERT macros can't be used in a constructor, so a failure here is recorded and the
  // rest still runs. Tests therefore check built.ok before they touch s.
  explicit Zn(const Settings& settings = {}, const Settings& options = ListOptions()) {
    EXPECT_TRUE(fs.SetComponents("ZNL", kComponents)) << fs.Error();
    for (const auto& [name, value] : options) fs.ComponentList("ZNL").OPTIONS.Set(name.c_str(), value);
    // Null when no structure was added or when it is of another class. Zn doesn't delete it.
    s = dynamic_cast<ZQ_ZNGLOBAL*>(fs.AddStructure("ZNGLOBAL", "ZN"));
    EXPECT_NE(s, nullptr) << fs.Error();
    EXPECT_TRUE(fs.UseList("ZN", "ZNL"));
    set(settings);
    // Built last, once the list and the settings are in place. Before this first build a name
    // outside its valid list is still accepted by set(); it is the build that fails, which
    // ZnBadInput relies on.
    built = fs.Build();
  }
  // Paths are given relative to the structure: "TDB" becomes "ZN.TDB".
  void set(const Settings& settings) {
    for (const auto& [path, value] : settings)
      EXPECT_TRUE(fs.SetValue("ZN." + path, value)) << path << ": " << fs.Error();
  }
  // Earlier settings stay in force, so only the changes are passed; an empty list just builds
  // again.
  zek::BuildResult rebuild(const Settings& settings) {
    set(settings);
    // Stored as well as returned, so that built.error printed with a failed check belongs to the
    // latest build.
    return built = fs.Build();
  }
  // The element counts of every rate-parameter array, by property name.
  std::map<std::string, int> rateElements() {
    // A new map on each call, so counts taken before a rebuild aren't updated by it. Reading it
    // with [] gives 0 for a name no array has, just as for an empty array, so names must be
    // spelled as registered.
    std::map<std::string, int> out;
    s->RATES.eachType([&](int, auto& arrays) {
      arrays.each([&](auto& array, RateKind) { out[array.Name()] = array.ElementCount(); });
    });
    return out;
  }
  // Copies into a sorted std::set, so comparisons don't depend on the order of the ZQ_Set.
  std::set<std::string> names(ZQ_Set& set) {
    std::set<std::string> out;
    // Next() comes before the first v(): it both moves to an element and tells whether there is
    // one.
    for (ZQ_StringSetIter it(set); it.Next();) out.insert(it.v());
    return out;
  }
  zek::Flowsheet fs;
  ZQ_ZNGLOBAL* s = nullptr;
  zek::BuildResult built;
};

TEST(ZnCatalogue, ArraysAndStatementsPerType) {
  int arrays = 0;
  for (const ReactionType& t : kTypes) {
    const std::string code = t.code;
    const bool chainTransfer = t.hasTdbf;
    // The common four are K0, AE, ORD and TR. SSD has no ORD, and a chain transfer type adds TDBF.
    EXPECT_EQ(t.arrayCount(), code == "SSD" ? 3 : chainTransfer ? 5 : 4) << code;
    arrays += t.arrayCount();
  }
  // 20 types with four arrays, 7 with five and SSD with three: 80 + 35 + 3 = 118.
  EXPECT_EQ(arrays, 118);
  int transfers = 0;
  for (const ReactionType& t : kTypes) transfers += t.hasTdbf;
  EXPECT_EQ(transfers, 7);
  // Statement numbers of some types: SSD has five, CCP follows at 241.
  EXPECT_EQ(kRateSeq[0], 108);
  // A plain type takes six statements: value and SPEC for K0 and AE, SPEC alone for ORD and TR.
  // TDBF adds two. With 19 types ahead, all seven chain transfers among them, this is 108 + 19 x 6
  // + 7 x 2 = 236.
  EXPECT_EQ(kRateSeq[19], 236);  // DEACT-SPON
  EXPECT_EQ(kRateSeq[20], 241);  // COCAT-POISON
  EXPECT_STREQ(kKeywordsAscending.front(), "ACT-COCAT");
  EXPECT_STREQ(kKeywordsAscending.back(), "TDB-POLY");
}

TEST(ZnRegistration, OrderNamesAndDescriptions) {
  // Recording spans the factory call only, to keep the registrations of other objects out of the
  // list.
  zek::Recorder::instance().start();
  ZQ_ModelType* object = ZNGLOBALFactory();
  zek::Recorder::instance().stop();
  ASSERT_NE(object, nullptr);
  std::vector<std::string> lines = zek::Recorder::instance().calls("AddProperty");
  // The base's own members come first; ours begin with NCAT.
  size_t first = 0;
  while (first < lines.size() && lines[first].find("\"NCAT\"") == std::string::npos) ++first;
  // Fatal, because the iterator arithmetic and the indexing below need NCAT to have been found.
  ASSERT_LT(first, lines.size());
  std::vector<std::string> own(lines.begin() + static_cast<long>(first), lines.end());
  // The 28 type sets take 51 to 78 and the 118 rate arrays follow: 79 + 118 = 197.
  ASSERT_EQ(own.size(), 197u);
  auto name = [&](size_t i) {
    const std::string& l = own[i];
    // The name is the first quoted argument, so it starts three characters after the comma that
    // precedes it: past the comma, the space and the quote mark.
    size_t a = l.find(", \"") + 3;
    return l.substr(a, l.find('"', a) - a);
  };
  const char* head[] = {"NCAT", "ZQ_CATALYST_SET1", "CATALYST", "CATSET",
                        "NCOCAT", "ZQ_COCATALYST_SET1", "COCATALYST", "COCATSET"};
  // Four members per role: the count, its index set, the names and the set of names. Ten roles
  // fill 0 to 39, which puts SEGMENTS at 40.
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(name(i), head[i]);
  const char* tail[] = {"K0_ACC", "AE_ACC", "ORD_ACC", "TR_ACC"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(name(193 + i), tail[i]);
  EXPECT_EQ(name(40), "SEGMENTS");
  EXPECT_EQ(name(50), "RXNSET");
  EXPECT_EQ(name(51), "SSASET");
  EXPECT_EQ(name(78), "ACCSET");
  // Descriptions as registered: case and wording kept, no ORD_SSD.
  std::map<std::string, std::string> line;
  for (size_t i = 0; i < own.size(); ++i) line[name(i)] = own[i];
  EXPECT_EQ(line["NMON"], "AddProperty(ZNGLOBAL, \"NMON\", \"Number of Monomers\", 0, 0)");
  EXPECT_NE(line["K0_SAC"].find("\"Pre-exp site act by co-cat\""), std::string::npos);
  EXPECT_NE(line["TR_SAC"].find("\"Tref site act by Co-cat\""), std::string::npos);
  EXPECT_NE(line["TDBF_SCT"].find("\"Fraction of this reaction generating TDBs\""),
            std::string::npos);
  EXPECT_NE(line["SEGMON"].find("\"Monomer-Segment mapping\""), std::string::npos);
  // No description at all is logged as a bare null, without quote marks.
  EXPECT_EQ(line["CATSET"], "AddProperty(ZNGLOBAL, \"CATSET\", null, 0, 0)");
  // Asked with count, since [] would insert the key it looks for.
  EXPECT_EQ(line.count("ORD_SSD"), 0u);
  EXPECT_EQ(line.count("TDBF_CP"), 0u);
  object->Release();
}

TEST(ZnLifecycle, IdentityExportsCopyAndLateConstruct) {
  ZQ_ZNGLOBAL s;
  EXPECT_TRUE(s.ContainerDerivesFrom("Structure ZNGLOBAL\t2006.5"));
  EXPECT_TRUE(s.ContainerDerivesFrom("sTRUCTURE znglobal\t2006.5"));
  // The text after the tab is part of the identity; without it this class doesn't match.
  EXPECT_FALSE(s.ContainerDerivesFrom("Structure ZNGLOBAL"));  // the base's answer
  EXPECT_TRUE(s.ContainerDerivesFrom(ZQ_GENERICSTRUCTURE::ZQ_ContainerId()));
  EXPECT_STREQ(s.ZQ_DefaultDESCRIPTION(), ZQ_ZNGLOBAL::ZQ_ContainerId());
  EXPECT_EQ(ZNGLOBALPropertyInfo(), ZNGLOBALPropertyInfo());
  EXPECT_EQ(*ZNGLOBALPropertyInfo(), 0);
  EXPECT_EQ(_CompatibilityZNGLOBAL, 5);
  EXPECT_EQ(_JacDataZNGLOBAL, 22);

  // Built without the construct flag, it registers nothing until Construct.
  ZQ_ZNGLOBAL late(false);
  // The flag exists so that construction and registration can be separated; Construct() must then
  // be called before any property can be found.
  EXPECT_EQ(late.Properties().size(), 0u);
  late.Construct();
  EXPECT_EQ(late.Properties().size(), s.Properties().size());
  EXPECT_EQ(late.Properties().back()->Name(), "TR_ACC");

  Zn built(EveryRole());
  ASSERT_TRUE(built.built.ok) << built.built.error;
  // Run before the copy so that the source has its first group and nonzero count, which the copy
  // is compared with below.
  built.s->SetUpEquations();
  ZQ_ZNGLOBAL copy;
  // Assigned to an object that already exists, so this exercises the assignment operator and not
  // the copy constructor.
  copy = *built.s;
  EXPECT_EQ(copy.ROLE[kMonomer].N.v(), 1);
  EXPECT_EQ(copy.NSITES.v(), 2);
  EXPECT_STREQ(copy.TDB.v(), "ETHANE-E");
  EXPECT_EQ(copy.RXNSET.v().SetSize(), kTypeCount);
  EXPECT_EQ(copy.m_firstGroup, built.s->m_firstGroup);
  // Compared with 0 itself, whereas the group and the nonzero count on either side must equal the
  // source's.
  EXPECT_EQ(copy.m_eqnCount, 0);
  EXPECT_EQ(copy.m_nzCount, built.s->m_nzCount);
}

// --- assignments, one row per case ---------------------------------------------

struct Case {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits and
  // underscores.
  const char* name;
  Settings settings;
  Settings list;
  // In the order of kRoles. A negative count is kept as given, but its names array has no
  // elements.
  std::vector<int> counts;              // the ten role counts
  std::set<std::string> monomers;       // MONSET
  int sites;
  // Holds the types' codes, such as "CP", not the keywords that the switches use.
  std::set<std::string> inUse;          // RXNSET
};

// The exceptions are codes too: "SAH" leaves out ACT-H2.
std::set<std::string> AllCodes(std::set<std::string> except = {}) {
  std::set<std::string> out;
  for (const ReactionType& t : kTypes)
    if (!except.count(t.code)) out.insert(t.code);
  return out;
}

const std::vector<Case>& Cases() {
  // Built on the first call, so the rows exist whenever the suite below asks for them. In the last
  // row "ETHANE" and "ethane" make two array elements but one member of the monomer set.
  static const std::vector<Case> cases = {
      {"defaults", {}, ListOptions(), {1, 0, 1, 0, 0, 0, 0, 0, 0, 0}, {}, 2, {}},
      {"every_role_on", EveryRole(), ListOptions(), std::vector<int>(kRoleCount, 1), {"ETHANE"}, 2,
       AllCodes()},
      {"hide_on_no_off", EveryRole("Hide", {{"CHAIN-INI", KRValue("hide")}, {"ACT-H2", KRValue("NO")}}),
       ListOptions(), std::vector<int>(kRoleCount, 1), {"ETHANE"}, 2, AllCodes({"SAH"})},
      {"three_sites", EveryRole(), ListOptions("3"), std::vector<int>(kRoleCount, 1), {"ETHANE"}, 3,
       AllCodes()},
      {"no_sites", EveryRole(), ListOptions("x3"), std::vector<int>(kRoleCount, 1), {"ETHANE"}, 0,
       AllCodes()},
      {"same_monomer_twice",
       {{"NMON", KRValue(2)}, {"MONOMER(1)", KRValue("ETHANE")}, {"MONOMER(2)", KRValue("ethane")},
        {"NCAT", KRValue(-1)}},
       ListOptions(), {-1, 0, 2, 0, 0, 0, 0, 0, 0, 0}, {"ETHANE"}, 2, {}},
  };
  return cases;
}

class ZnAssignments : public ::testing::TestWithParam<Case> {};

TEST_P(ZnAssignments, RolesSitesSwitchesAndRateArrays) {
  const Case& c = GetParam();
  Zn z(c.settings, c.list);
  ASSERT_TRUE(z.built.ok) << z.built.error;
  ZQ_ZNGLOBAL& s = *z.s;
  for (int k = 0; k < kRoleCount; ++k) {
    EXPECT_EQ(s.ROLE[k].N.v(), c.counts[k]) << kRoles[k].count;
    // With NCAT at -1 the count reads -1 while the array has max(-1, 0) = 0 elements.
    EXPECT_EQ(s.ROLE[k].NAMES.ElementCount(), std::max(c.counts[k], 0)) << kRoles[k].names;
    // Every name takes the list's components as its valid values.
    for (int i = 1; i <= c.counts[k]; ++i)
      EXPECT_EQ(s.ROLE[k].NAMES(i).Valid().SetSize(), 11) << kRoles[k].names << i;
  }
  EXPECT_EQ(z.names(s.ROLE[kMonomer].SET), c.monomers);
  EXPECT_EQ(s.NSITES.v(), c.sites);
  EXPECT_EQ(s.SITES.v().SetSize(), c.sites);
  EXPECT_EQ(z.names(s.SEGMENTS), (std::set<std::string>{"ETHANE-R", "ETHANE-E"}));
  // The full set of types doesn't depend on the switches; RXNSET, checked next, does.
  EXPECT_EQ(s.ALLZNREACTIONS.v().SetSize(), kTypeCount);
  EXPECT_EQ(z.names(s.RXNSET), c.inUse);
  for (int t = 0; t < kTypeCount; ++t) {
    // RXNCODE gives the code whether the type is on or off; only the type's own set is emptied
    // when it is off.
    const bool on = c.inUse.count(kTypes[t].code) > 0;
    EXPECT_STREQ(s.RXNCODE(kTypes[t].keyword).v(), kTypes[t].code);
    EXPECT_EQ(z.names(s.TYPESET[t]), on ? std::set<std::string>{kTypes[t].code}
                                        : std::set<std::string>{})
        << kTypes[t].code;
    // Each array holds one element per combination of its index sets.
    ZQ_Set* sets[4];
    // Fills the first n pointers and returns n. The rest stay uninitialised, so the loop must stop
    // at n.
    const int n = s.IndexSets(t, sets);
    int product = 1;
    // PROPAGATION with two sites and one monomer: 1 x 2 x 1 x 1 = 2 elements. A type switched off
    // has an empty type set, which makes the product 0.
    for (int i = 0; i < n; ++i) product *= sets[i]->v().SetSize();
    for (int k = 0; k < kKindCount; ++k) {
      // A kind the type doesn't have, such as ORD for SSD, has no array to look up.
      if (!kTypes[t].has(static_cast<RateKind>(k))) continue;
      const std::string array = std::string(kKindPrefix[k]) + kTypes[t].code;
      EXPECT_EQ(z.rateElements()[array], product) << array;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Zn, ZnAssignments, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZnRates, DefaultsAndSpecificationsOfEveryKind) {
  Zn z(EveryRole());
  ASSERT_TRUE(z.built.ok) << z.built.error;
  ZQ_ZNGLOBAL& s = *z.s;
  // The template argument is the type's position in kTypes, the same index that TYPESET takes.
  // Reordering the table would make these numbers select other types.
  auto& cp = s.RatesOf<6>();  // PROPAGATION
  ZQ_Variable* seen[] = {&cp.K0("CP", 1, "ETHANE", "ETHANE"), &cp.AE("CP", 2, "ETHANE", "ETHANE"),
                         &cp.ORD("CP", 1, "ETHANE", "ETHANE"), &cp.TR("CP", 1, "ETHANE", "ETHANE")};
  for (ZQ_Variable* v : seen) EXPECT_EQ(v->Spec(), ZQ_Fixed);
  EXPECT_EQ(cp.K0("CP", 1, "ETHANE", "ETHANE").v(), 0.0);
  EXPECT_EQ(cp.AE("CP", 2, "ETHANE", "ETHANE").v(), 0.0);
  EXPECT_EQ(cp.ORD("CP", 1, "ETHANE", "ETHANE").v(), 1.0);     // an unset order: first order
  EXPECT_EQ(cp.TR("CP", 1, "ETHANE", "ETHANE").v(), 298.15);
  EXPECT_EQ(s.RatesOf<7>().TDBF("CTM", 2, "ETHANE", "ETHANE").v(), 0.0);
  // TDB-POLY runs over the terminal-double-bond segment.
  EXPECT_NE(s.RatesOf<25>().K0.Element("TDB", 1, "ETHANE", "ETHANE-E"), nullptr);
  // Mixed keys reach an element by path; a user value stays the user's.
  ASSERT_TRUE(z.fs.SetValue("ZN.K0_CP(\"CP\",1,\"ETHANE\",\"ETHANE\")", KRValue(5.0)));
  // The build runs the K0 default again, yet it must not replace the 5.0 set above.
  ASSERT_TRUE(z.rebuild({}).ok);
  EXPECT_EQ(cp.K0("CP", 1, "ETHANE", "ETHANE").v(), 5.0);
}

// The statement numbers of the rate defaults: one per statement, the
// spec's order of kinds, SSD without an order.
TEST(ZnRates, StatementNumbers) {
  Zn z(EveryRole());
  ASSERT_TRUE(z.built.ok) << z.built.error;
  zek::Recorder::instance().start();
  // The build already ran the assignments, unrecorded; this repeats them so that the log holds a
  // single pass.
  z.s->ExecuteAssignments(zek::Flowsheet::kTopLevel, 0);
  zek::Recorder::instance().stop();
  std::map<std::string, std::set<int>> seqs;  // array (with ".SPEC") -> numbers
  for (const std::string& l : zek::Recorder::instance().calls("Assign")) {
    // Skips "Assign(" and stops at the first comma followed by a space. The commas inside an index
    // have no space after them, so ZN.K0_CP("CP",1,"ETHANE","ETHANE") comes out whole.
    std::string target = l.substr(7, l.find(", ") - 7);
    const size_t open = target.find('(');
    const bool spec = target.size() > 5 && target.compare(target.size() - 5, 5, ".SPEC") == 0;
    // Drops the index so that all elements of an array share one key, and puts .SPEC back, since
    // it stands after the index and would be cut off with it.
    if (open != std::string::npos) target = target.substr(0, open) + (spec ? ".SPEC" : "");
    // The statement number is the last argument: it starts after the last space, and the closing
    // parenthesis is left off.
    const size_t seq = l.rfind(' ') + 1;
    seqs[target].insert(std::stoi(l.substr(seq, l.size() - seq - 1)));
  }
  const std::vector<std::pair<std::string, int>> expected = {
      {"ZN.K0_SSA", 108},      {"ZN.K0_SSA.SPEC", 109}, {"ZN.AE_SSA", 110},
      {"ZN.AE_SSA.SPEC", 111}, {"ZN.ORD_SSA.SPEC", 112}, {"ZN.TR_SSA.SPEC", 113},
      {"ZN.TDBF_CTM", 156},    {"ZN.TDBF_CTM.SPEC", 157}, {"ZN.K0_SSD", 236},
      {"ZN.K0_SSD.SPEC", 237}, {"ZN.AE_SSD", 238},      {"ZN.AE_SSD.SPEC", 239},
      {"ZN.TR_SSD.SPEC", 240}, {"ZN.K0_CCP", 241},      {"ZN.TR_ACC.SPEC", 288},
      {"ZN.RXNSET", 77},       {"ZN.CATSET", 13},       {"ZN.SITES", 46},
  };
  for (const auto& [target, seq] : expected) EXPECT_TRUE(seqs[target].count(seq)) << target << " " << seq;
  // Two statements assign RXNSET, so both numbers must appear and no third.
  EXPECT_EQ(seqs["ZN.RXNSET"], (std::set<int>{77, 79}));
  EXPECT_EQ(seqs.count("ZN.ORD_SSD.SPEC"), 0u);
}

TEST(ZnRebuild, ATypeSwitchedBackLosesItsCodeAndItsRateParameters) {
  Zn z(EveryRole());
  ASSERT_TRUE(z.built.ok) << z.built.error;
  ASSERT_EQ(z.rateElements()["K0_CP"], 2);
  ASSERT_TRUE(z.rebuild({{Switch("PROPAGATION"), KRValue("No")}}).ok) << z.built.error;
  // The type's set is the first index of its arrays; once it is empty their element counts fall to
  // 0.
  EXPECT_EQ(z.s->TYPESET[6].v().SetSize(), 0);
  EXPECT_EQ(z.names(z.s->RXNSET), AllCodes({"CP"}));
  EXPECT_STREQ(z.s->RXNARRAY("PROPAGATION").v(), "");
  for (const char* array : {"K0_CP", "AE_CP", "ORD_CP", "TR_CP"})
    EXPECT_EQ(z.rateElements()[array], 0) << array;
  EXPECT_EQ(z.rateElements()["K0_CTM"], 2);  // the others stay
}

// --- references to the structure ---------------------------------------------

}  // namespace

// A model that reads the structure's monomers: one rate per monomer; its
// reference is named by its own assignment when NAMEIT is "Yes".
class ZQ_TZNUSER : public ZQ_Frame<ZQ_TZNUSER, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TZNUSER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TZNUSER\t2006.5"; }
  ZQ_YESNO NAMEIT;
  // Refers to a structure by name. Dereferencing it works even when nothing suitable is named,
  // because a dummy instance stands in.
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_ZNGLOBAL> ZN;
  ZQ_ARRAY_S<ZQ_REALPARAMETER, ZQ_REALPARAMETER> RATE;
  template <class R>
  void members(R& r) {
    r(NAMEIT, "NAMEIT", nullptr);
    r(ZN, "ZN", nullptr);
    r(RATE, "RATE", nullptr);
  }
  // The array is sized by a set that belongs to another object, so it has to follow when that
  // structure's monomers change.
  void dims() { RATE.SetDim((*ZN).Role(kMonomer).SET); }
  template <class A>
  void assignments(A& a) {
    // Gives the reference the name under which Zn adds its structure. Without "Yes" the name is
    // left to the user.
    if (KRValue::CompareCI(NAMEIT.v(), "Yes") == 0) a(1, ZN, "ZN");
  }
};
// Supplies TZNUSERFactory, which ZnWithUser registers with its flowsheet.
VR_MODEL_EXPORTS(TZNUSER)

// A structure of another type.
class ZQ_TSTUBSTRUCT : public ZQ_Frame<ZQ_TSTUBSTRUCT, ZQ_GENERICSTRUCTURE> {
 public:
  explicit ZQ_TSTUBSTRUCT(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Structure TSTUBSTRUCT\t2006.5"; }
};
VR_MODEL_EXPORTS(TSTUBSTRUCT)

namespace {

struct ZnWithUser : Zn {
  // The base has already built the structure alone with its defaults; this adds the other objects
  // and builds again.
  explicit ZnWithUser(const Settings& user) : Zn() {
    // Clears what the first build and earlier tests reported, so that said() finds only messages
    // from here on.
    zek::clearDiagnostics();
    // Both types have to be known to the flowsheet before objects of them are added.
    fs.RegisterFactory("TZNUSER", TZNUSERFactory);
    fs.RegisterFactory("TSTUBSTRUCT", TSTUBSTRUCTFactory);
    EXPECT_NE(fs.AddStructure("TSTUBSTRUCT", "OTHER"), nullptr);
    u = dynamic_cast<ZQ_TZNUSER*>(fs.AddModel("TZNUSER", "U"));
    for (const auto& [path, value] : user) EXPECT_TRUE(fs.SetValue("U." + path, value)) << path;
    built = fs.Build();
  }
  // Looks for a part of any message, so a text may be given without what surrounds it.
  bool said(const std::string& text) {
    for (const std::string& d : zek::diagnostics())
      if (d.find(text) != std::string::npos) return true;
    return false;
  }
  ZQ_TZNUSER* u = nullptr;
};

TEST(ZnReference, ANameAssignedByItsHolderResolvesWithinTheBuild) {
  ZnWithUser z({{"NAMEIT", KRValue("Yes")}});
  ASSERT_TRUE(z.built.ok) << z.built.error;
  EXPECT_TRUE(z.u->ZN.IsResolved());
  // The same object, not merely one of the same type.
  EXPECT_EQ(&*z.u->ZN, z.s);
  ASSERT_EQ(z.u->RATE.ElementCount(), 0);  // no monomer named yet
  // A monomer the user adds reaches the model's array in the same build.
  ASSERT_TRUE(z.rebuild({{"MONOMER(1)", KRValue("ETHANE")}}).ok) << z.built.error;
  EXPECT_EQ(z.u->RATE.ElementCount(), 1);
  EXPECT_NE(z.u->RATE.Element("ETHANE"), nullptr);
  ASSERT_TRUE(z.rebuild({{"NMON", KRValue(2)}, {"MONOMER(2)", KRValue("N-HEXANE")}}).ok)
      << z.built.error;
  // MONOMER(2) needs NMON raised to 2; the first monomer is still there from the rebuild before.
  EXPECT_EQ(z.u->RATE.ElementCount(), 2);
}

TEST(ZnReference, WithoutAStructureOfItsTypeItStandsOnTheDummy) {
  {
    ZnWithUser z({});
    ASSERT_TRUE(z.built.ok) << z.built.error;
    EXPECT_FALSE(z.u->ZN.IsResolved());
    EXPECT_TRUE(z.said("U.ZN: no structure named; using a dummy instance"));
    // The dummy is a separate object even though a structure of the right type exists in the
    // flowsheet: it isn't picked up unless named.
    EXPECT_NE(&*z.u->ZN, z.s);
  }
  {
    // OTHER exists but is a TSTUBSTRUCT, so the name is found and the type check turns it down.
    ZnWithUser z({{"ZN", KRValue("OTHER")}});
    ASSERT_TRUE(z.built.ok) << z.built.error;
    EXPECT_FALSE(z.u->ZN.IsResolved());
    EXPECT_TRUE(z.said("U.ZN: structure \"OTHER\" is of another type; using a dummy instance"));
  }
}

// --- bad input ------------------------------------------------------------------

TEST(ZnBadInput, NamesOutsideTheirListsAreRefusedNamingPathAndValue) {
  // Before the first build, when no valid list was in place yet: the build
  // fails.
  const Settings outside[] = {
      {{"CATALYST(1)", KRValue("NOSUCH")}},
      {{"MONOMER(1)", KRValue("ETHANE")}, {"SEGMON(\"ETHANE\")", KRValue("NOSEG")}},
      {{"TDB", KRValue("NOSEG")}},
  };
  // Runs parallel to the settings above and the values below; a new case needs an entry in all
  // three and a higher loop bound.
  const char* path[] = {"ZN.CATALYST(1)", "ZN.SEGMON(\"ETHANE\")", "ZN.TDB"};
  const char* value[] = {"NOSUCH", "NOSEG", "NOSEG"};
  for (int i = 0; i < 3; ++i) {
    // The constructor expects each SetValue to succeed, so the refusal has to come from the build.
    Zn z(outside[i]);
    EXPECT_FALSE(z.built.ok) << path[i];
    EXPECT_NE(z.built.error.find(path[i]), std::string::npos) << z.built.error;
    EXPECT_NE(z.built.error.find(value[i]), std::string::npos) << z.built.error;
  }
  // After a build the value is refused where it is set.
  Zn z(EveryRole());
  ASSERT_TRUE(z.built.ok) << z.built.error;
  EXPECT_FALSE(z.fs.SetValue("ZN.CATALYST(1)", KRValue("NOSUCH")));
  EXPECT_FALSE(z.fs.SetValue("ZN.TDB", KRValue("NOSEG")));
  // ETHANE-R is in the list's SEGMENTS, so the check refuses by membership and not every change
  // after a build.
  EXPECT_TRUE(z.fs.SetValue("ZN.TDB", KRValue("ETHANE-R")));
}

TEST(ZnBadInput, AnEmptyTerminalSegmentGivesAnEmptySet) {
  Zn z({{"TDB", KRValue("")}});
  ASSERT_TRUE(z.built.ok) << z.built.error;
  // TDB-POLY is indexed by this set, so with no member in it that type has no rate elements, and
  // the build must still succeed.
  EXPECT_EQ(z.s->TDBSEG.v().SetSize(), 0);
}

}  // namespace
