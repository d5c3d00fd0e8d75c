// The relief valve block's object: registration, identity and exports, its
// option types, and its assignments (defaults, which property models and
// which flow method exist, the hand-downs to them, the reverse-flow and
// connection cases, the polymer description).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "models/relief/psv_base/psv_base.h"
#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_record.h"
#include "tests/support/model_sheet.h"

extern "C" {
// These four symbols have C linkage, so the names declared here must match the block's exports
// letter for letter or the test does not link.
ZQ_ModelType* PSV_BASEFactory();
int* PSV_BASEPropertyInfo();
extern int _CompatibilityPSV_BASE;
extern int _JacDataPSV_BASE;
}

namespace {

using Options = std::vector<std::pair<std::string, KRValue>>;

// A block "M" over `components` with `options` set before its build, the
// recorded calls of the build kept.
struct Block {
  // The components are set before recording starts and before the model is added, so the log runs
  // from adding the block to the end of its build. Paths in `options` get the prefix "M.", paths
  // in `globals` are taken as given. Both are set before Build, which is what lets a test steer
  // the first build.
  explicit Block(const char* components = "BENZENE\"TOLUENE\"", const Options& options = {},
                 const std::vector<std::pair<std::string, KRValue>>& globals = {}) {
    EXPECT_TRUE(fs.SetComponents("Default", components)) << fs.Error();
    zek::Recorder::instance().start();
    model = static_cast<ZQ_PSV_BASE*>(fs.AddModel("PSV_BASE", "M"));
    // A constructor cannot use the ASSERT macros, which return a value of type void, so failures
    // here are only noted and the constructor runs on. The build's result goes into `ok`, which a
    // test asserts before it reads the block.
    EXPECT_NE(model, nullptr) << fs.Error();
    for (const auto& [path, value] : options) EXPECT_TRUE(fs.SetValue("M." + path, value)) << path;
    for (const auto& [path, value] : globals) EXPECT_TRUE(fs.SetValue(path, value)) << path;
    ok = fs.Build().ok;
    zek::Recorder::instance().stop();
    log = zek::Recorder::instance().log();
  }
  ZQ_PSV_BASE& m() { return *model; }
  // The list's options set (an empty value clears one), the block built
  // again with the calls of that build kept.
  void rebuild(const std::vector<std::pair<const char*, const char*>>& listOptions) {
    // Option texts are sets in which a quote ends each entry, so "S1\"S2\"" holds two. The options
    // are set before recording starts, which keeps their own calls out of the log.
    for (const auto& [name, value] : listOptions)
      fs.ComponentList("Default").OPTIONS.Set(name, *value ? ZQ_StrSetValue(value) : ZQ_SetValue(KR_ARRAY));
    // The log must hold one build only: statement() halves what it finds on the assumption of two
    // rounds, so the calls of the earlier build would spoil its answer.
    zek::Recorder::instance().start();
    ok = fs.Build().ok;
    zek::Recorder::instance().stop();
    log = zek::Recorder::instance().log();
  }
  // The sets holding element 1, by array name.
  std::vector<std::string> present() {
    std::vector<std::string> out;
    // The order of this table is the order of the names present() returns, and tests compare whole
    // vectors, so expected lists must follow it: PPURGE comes after the flashes and before the
    // flow methods, FHEMS_STAG after all others. A new model array needs a row here, or no test
    // would notice it.
    const std::pair<const char*, ZQ_INTEGERSET*> sets[] = {
        {"PVAPIN", &m().ZQ_PVAPIN_SET1},       {"PLIQIN", &m().ZQ_PLIQIN_SET1},
        {"PELIQIN", &m().ZQ_PELIQIN_SET1},     {"PFLASH2IN", &m().ZQ_PFLASH2IN_SET1},
        {"PEFLASH2IN", &m().ZQ_PEFLASH2IN_SET1}, {"PFLASH3IN", &m().ZQ_PFLASH3IN_SET1},
        {"PVAP", &m().ZQ_PVAP_SET1},           {"PLIQ", &m().ZQ_PLIQ_SET1},
        {"PELIQ", &m().ZQ_PELIQ_SET1},         {"PFLASH2", &m().ZQ_PFLASH2_SET1},
        {"PEFLASH2", &m().ZQ_PEFLASH2_SET1},   {"PFLASH3", &m().ZQ_PFLASH3_SET1},
        {"PVAPO", &m().ZQ_PVAPO_SET1},         {"PLIQO", &m().ZQ_PLIQO_SET1},
        {"PELIQO", &m().ZQ_PELIQO_SET1},       {"PFLASH2O", &m().ZQ_PFLASH2O_SET1},
        {"PEFLASH2O", &m().ZQ_PEFLASH2O_SET1}, {"PFLASH3O", &m().ZQ_PFLASH3O_SET1},
        {"PPURGE", &m().ZQ_PPURGE_SET1},       {"FSIMPLE", &m().ZQ_FSIMPLE_SET1},
        {"FVAP", &m().ZQ_FVAP_SET1},           {"FSW", &m().ZQ_FSW_SET1},
        {"FHFF", &m().ZQ_FHFF_SET1},           {"FHEMD", &m().ZQ_FHEMD_SET1},
        {"FHEMS", &m().ZQ_FHEMS_SET1},         {"FDIENER", &m().ZQ_FDIENER_SET1},
        {"FSC", &m().ZQ_FSC_SET1},             {"FHEMS_STAG", &m().ZQ_FHEMS_STAG_SET1},
    };
    for (const auto& [name, set] : sets) {
      // Each model array is sized by its set: an empty set means the model does not exist, one
      // entry means element 1 does. A larger set is left out of the result and fails the
      // expectation below.
      const KRValue& v = set->v();
      if (v.SetSize() == 1) out.push_back(name);
      EXPECT_LE(v.SetSize(), 1) << name;
    }
    return out;
  }
  // The block's recorded assignments of statement `seq` (target, value),
  // first round only: globals in statements 1 to 24, the block's own
  // members, and its hand-downs into elements (115 to 169, 218 to 249);
  // the sub-models' own statements are left out.
  std::vector<std::string> statement(int seq) {
    std::vector<std::string> out;
    // The leading comma and blank belong to the match: ", 5)" does not match a call ending in ",
    // 85)", where a bare "5)" would.
    const std::string tail = ", " + std::to_string(seq) + ")";
    for (const std::string& l : log) {
      if (l.rfind("Assign(", 0) != 0) continue;
      if (l.size() < tail.size() || l.compare(l.size() - tail.size(), tail.size(), tail) != 0)
        continue;
      // "Assign(M.X, value, context, level, seq)" -> "M.X, value"
      std::string call = l.substr(7, l.size() - 8);
      // Positions 7 and 8 above strip "Assign(" and the closing bracket. The three cuts then
      // remove sequence, level and context from the right, so a comma inside the value survives.
      // "Assign(M.D0, 0.125, c, l, 67)" becomes "M.D0, 0.125", and an empty value leaves "M.SITES,
      // " with its trailing blank.
      for (int k = 0; k < 3; ++k) call = call.substr(0, call.rfind(", "));
      const std::string target = call.substr(0, call.find(", "));
      const bool global = target.rfind("M.", 0) != 0;
      // A closing bracket followed by a dot marks a member of an array element, such as
      // M.PFLASH2(1).POLYMER_FLAG. Targets below the two ports are exempt, because the block
      // assigns those itself even when they lie in an element.
      const bool inElement = target.find(").") != std::string::npos &&
                             target.rfind("M.IN_F.", 0) != 0 && target.rfind("M.OUT_P.", 0) != 0;
      const bool handDown = (seq >= 115 && seq <= 169) || seq >= 218;
      // The conditional reads as two separate rules: a global target is dropped above statement
      // 24, and a target under M is dropped when it lies in an element outside the hand-down
      // ranges. Statement numbers alone cannot tell the block's assignments from those of its
      // sub-models.
      if (global ? seq > 24 : inElement && !handDown) continue;
      // Matches are gathered in log order, so the first round comes first and halving keeps it:
      // four records of statement 85 for two components become two. A statement made in one round
      // only would be cut as well, a single record halving to none.
      out.push_back(call);
    }
    // Each build makes two rounds of assignments.
    out.resize(out.size() / 2);
    return out;
  }
  // Reads the specification a variable has after the build. A path that is missing or names no
  // variable fails the expectation and gives ZQ_Free, so the test goes on instead of reading
  // through null.
  ZQ_SpecType spec(const std::string& path) {
    auto* v = dynamic_cast<ZQ_Variable*>(fs.Find("M." + path));
    EXPECT_NE(v, nullptr) << path;
    return v ? static_cast<ZQ_SpecType>(v->Spec()) : ZQ_Free;
  }
  zek::Flowsheet fs;
  // Points at the block that `fs` created. Block does not delete it and uses it only alongside
  // `fs`.
  ZQ_PSV_BASE* model = nullptr;
  bool ok = false;
  std::vector<std::string> log;
};

TEST(PsvBase, RegistersItsMembersInOrderWithEachSetBeforeItsArray) {
  zek::Recorder::instance().start();
  ZQ_ModelType* m = PSV_BASEFactory();
  zek::Recorder::instance().stop();
  ASSERT_NE(m, nullptr);
  std::vector<std::string> own, ports;
  bool after = false;
  for (const std::string& l : zek::Recorder::instance().log()) {
    if (l.rfind("AddProperty(PSV_BASE, ", 0) == 0) {
      // The prefix `AddProperty(PSV_BASE, "` is 23 characters long, so the name starts at position
      // 23 and runs to the next quote.
      const std::string name = l.substr(23, l.find('"', 23) - 23);
      // Members registered under this block's name before ATTSET are not counted. Once ATTSET has
      // been seen the flag stays set, so everything from there on belongs to `own`.
      after = after || name == "ATTSET";
      if (after) own.push_back(name);
    } else if (after && l.rfind("HostPortType(", 0) == 0) {
      ports.push_back(own.back() + ":" + l);
    }
  }
  // This check is fatal because front() and back() below need a filled vector. Adding or removing
  // a registered member changes the count.
  ASSERT_EQ(own.size(), 240u);
  EXPECT_EQ(own.front(), "ATTSET");
  EXPECT_EQ(own.back(), "RARRAY");
  // Gives the position of a name, or 240, the size, when it is missing. If a set and its array
  // were both missing, the comparison below would be 241 against 240 and still fail.
  auto at = [&](const std::string& name) {
    return std::find(own.begin(), own.end(), name) - own.begin();
  };
  for (const char* array : {"PVAPIN", "PELIQ", "PPURGE", "FSIMPLE", "FHEMS_STAG", "RARRAY"})
    EXPECT_EQ(at(std::string("ZQ_") + array + "_SET1") + 1, at(array)) << array;
  // Exactly one member lies between CHEMISTRYNAME and PVAPIN, and the loop above has shown it to
  // be PVAPIN's set. The first model array thus follows the chemistry's name directly.
  EXPECT_EQ(at("CHEMISTRYNAME") + 2, at("PVAPIN"));
  EXPECT_EQ(ports, (std::vector<std::string>{"IN_F:HostPortType(IN_F, 1)",
                                              "OUT_P:HostPortType(OUT_P, 1)"}));
  const auto lines = zek::Recorder::instance().calls("AddProperty");
  // Whole records are compared, so description, flag number and the null of a member without a
  // description all count. The feed is registered with 4, the product with 8 and the plain members
  // listed here with 0.
  for (const char* line :
       {"AddProperty(PSV_BASE, \"IN_F\", \"Feed (Required)\", 4, 0)",
        "AddProperty(PSV_BASE, \"OUT_P\", \"Product (Required)\", 8, 0)",
        "AddProperty(PSV_BASE, \"Z_OUT\", \"Outler mixture mole fraction\", 0, 0)",
        "AddProperty(PSV_BASE, \"VISCB\", \"Viscosity fitting constant\", 0, 0)",
        "AddProperty(PSV_BASE, \"FTVCS\", \"Internal true flow\", 0, 0)",
        "AddProperty(PSV_BASE, \"DPMIN\", null, 0, 0)",
        "AddProperty(PSV_BASE, \"FHEMS_STAG\", null, 0, 0)"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  m->Release();

  // Without the flag nothing is registered.
  zek::Recorder::instance().start();
  {
    // Recording stops while the object still exists, so its destruction is not in the log.
    // Registrations under other names are let pass; only those for PSV_BASE count as failures.
    ZQ_PSV_BASE bare(false);
    zek::Recorder::instance().stop();
    for (const std::string& l : zek::Recorder::instance().calls("AddProperty"))
      EXPECT_NE(l.rfind("AddProperty(PSV_BASE, ", 0), 0u) << l;
  }
}

TEST(PsvBase, IdentityAndExports) {
  ZQ_ModelType* m = PSV_BASEFactory();
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->ZQ_DefaultDESCRIPTION(), "Model PSV_BASE\t2006.5");
  EXPECT_STREQ(ZQ_PSV_BASE::ZQ_ContainerId(), m->ZQ_DefaultDESCRIPTION());
  // The container's name is matched without regard to case but as a whole, with the tab and the
  // version after it. The name alone, on the next line, does not match.
  EXPECT_TRUE(m->ContainerDerivesFrom("model psv_base\t2006.5"));
  EXPECT_FALSE(m->ContainerDerivesFrom("Model PSV_BASE"));
  EXPECT_EQ(_CompatibilityPSV_BASE, 5);
  EXPECT_EQ(_JacDataPSV_BASE, 22);
  EXPECT_EQ(*PSV_BASEPropertyInfo(), 0);
  // A copy takes the members and the three bookkeeping integers.
  auto& block = static_cast<ZQ_PSV_BASE&>(*m);
  block.m_firstGroup = 7;
  block.m_eqnCount = 70;
  block.m_nzCount = 150;
  block.AREA_RATIO.SetValue(0.4);
  // The target is built without registration, which shows that assignment carries the values over
  // even when the target registered no members of its own.
  ZQ_PSV_BASE copy(false);
  copy = block;
  EXPECT_EQ(copy.m_firstGroup, 7);
  EXPECT_EQ(copy.m_eqnCount, 70);
  EXPECT_EQ(copy.m_nzCount, 150);
  EXPECT_EQ(copy.AREA_RATIO.v(), 0.4);
  m->Release();
}

TEST(PsvBase, OptionTypesListTheirTextsAndDefaults) {
  // The rows point at the option objects declared above, so those must stay alive for as long as
  // the table is used.
  struct Row {
    ZQ_STRINGPARAMETER* option;
    const char* valid;
    const char* defaultText;
  };
  ZQ_FLOWMETHODS flow;
  ZQ_FLASHMETHODS flash;
  ZQ_CONNECTED connected;
  // Two objects of one type are needed for the last check, which compares what ZQ_DefaultVALID
  // returns for each and not the texts behind it.
  ZQ_STAGCALCTYPE stagnation, another;
  const Row rows[] = {
      {&flow,
       "Compressible Fluid\"Diener\"Henry-Fauske Frozen\"Ideal HEM (DIERS)\"Ideal HEM "
       "(Simpson)\"Incompressible Fluid\"Leung-Grolmes\"Schmidt-Westphal\"",
       "Incompressible Fluid"},
      {&flash, "Constant Enthalpy\"Constant Entropy\"", "Constant Enthalpy"},
      {&connected, "Connected\"Disconnected\"", "Connected"},
      // The default is not the first entry.
      {&stagnation, "Ideal HEM (Simpson)\"Shortcut\"", "Shortcut"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.option->ZQ_DefaultVALID()->value().Text(), r.valid);
    EXPECT_EQ(r.option->ZQ_DefaultVALUE()->value().Text(), r.defaultText);
  }
  EXPECT_EQ(stagnation.ZQ_DefaultVALID(), another.ZQ_DefaultVALID());
}

// --- assignments ---------------------------------------------------------------------------

TEST(PsvBaseAssignments, DefaultsGiveTheTwoPhaseModelsAndTheIncompressibleMethod) {
  Block b;
  ASSERT_TRUE(b.ok) << b.fs.Error();
  EXPECT_EQ(b.present(), (std::vector<std::string>{"PFLASH2", "PFLASH2O", "FSIMPLE"}));
  // The keys are statement numbers, the values the records of one round, and an empty list means
  // the statement was not made. Numbers appear as recorded, with up to 17 significant digits: 0.8
  // reads 0.80000000000000004 and 1.00001 reads 1.0000100000000001.
  const std::map<int, std::vector<std::string>> expected = {
      {11, {"HR_TO_S, 3600"}},
      {15, {"PI, 3.1415929999999999"}},
      {54, {"M.VALIDPHASES.VALUE, \"Vapor-Liquid\""}},
      {62, {"M.STAGCALC, \"Shortcut\""}},
      {63, {"M.P0.RECORD, True"}},
      {66, {"M.D0.SPEC, spec 4"}},
      {67, {"M.D0, 0.125"}},
      {72, {"M.AREA_RATIO, 0.80000000000000004"}},
      {82, {"M.KV_DIENER, 1"}},
      {84, {"M.INTEGRATION_POINTS, 40"}},
      {85, {"M.Z(\"BENZENE\"), 0.5", "M.Z(\"TOLUENE\"), 0.5"}},
      {87, {"M.VISCA.SPEC, spec 4"}},
      {96, {"M.T_PURGE, 25"}},
      {103, {"M.K.LOWER, 1.0000100000000001"}},
      {109, {"M.TRUECOMPS, \"No\""}},
      {114, {"M.TRUECOMPS, \"No\""}},
      {141, {"M.FLUX.LOWER, 0"}},
      {143, {"M.IN_F.F.LOWER, 0"}},
      {151, {"M.CD.SPEC, spec 1"}},
      {170, {"M.IN_F.F.SPEC, spec 1"}},
      {172, {"M.CATALYST_IN_FEED, \"No\""}},
      // No hand-down without an electrolyte, a method that takes one, or
      // a polymer.
      {115, {}}, {154, {}}, {155, {}}, {218, {}},
  };
  for (const auto& [seq, lines] : expected) EXPECT_EQ(b.statement(seq), lines) << seq;
  // These checks tie the recorded numbers to their meaning: "spec 1" in statement 151 leaves CD
  // free, "spec 4" in statement 66 makes D0 fixed. AREA_RATIO gets a value in statement 72 but
  // stays free, so 0.8 is not a specification.
  EXPECT_EQ(b.spec("CD"), ZQ_Free);
  EXPECT_EQ(b.spec("D0"), ZQ_Fixed);
  EXPECT_EQ(b.spec("AREA_RATIO"), ZQ_Free);
}

// One set of options and what the build must make of it. `present` follows the table order of
// Block::present(); in `statements` an empty list says that the statement must not be made.
struct SizingCase {
  const char* name;
  const char* components;
  Options options;
  std::vector<std::string> present;
  std::vector<std::pair<int, std::vector<std::string>>> statements;
};

TEST(PsvBaseAssignments, OptionsChooseTheModelsAndWhatTheyAreHanded) {
  // VALIDPHASES picks the kind of property model, and INLETSTAGPRESSURE "No" adds the matching
  // inlet model with IN in its name. The Simpson stagnation model is asked for here together with
  // a static inlet. PPURGE appears for nitrogen with methane in two phases but not for the same
  // pair as liquid only. CD is fixed by statement 149 in the vapour case and by 150 in the liquid
  // one, while the default build frees it in 151.
  const SizingCase cases[] = {
      {"vapour static inlet, compressible",
       "BENZENE\"TOLUENE\"",
       {{"VALIDPHASES", KRValue("Vapor-Only")},
        {"INLETSTAGPRESSURE", KRValue("No")},
        {"FLOW_CALC", KRValue("Compressible Fluid")}},
       {"PVAPIN", "PVAP", "PVAPO", "FVAP"},
       {{149, {"M.CD.SPEC, spec 4"}}}},
      {"liquid, letters in another case",
       "BENZENE\"TOLUENE\"",
       {{"VALIDPHASES", KRValue("liquid-only")}, {"INLETSTAGPRESSURE", KRValue("NO")}},
       {"PLIQIN", "PLIQ", "PLIQO", "FSIMPLE"},
       {{150, {"M.CD.SPEC, spec 4"}}}},
      {"three phases with the Simpson stagnation model and the Simpson method",
       "BENZENE\"TOLUENE\"",
       {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")},
        {"INLETSTAGPRESSURE", KRValue("No")},
        {"STAGCALC", KRValue("Ideal HEM (Simpson)")},
        {"FLOW_CALC", KRValue("Ideal HEM (Simpson)")}},
       {"PFLASH3IN", "PFLASH3", "PFLASH3O", "FHEMS", "FHEMS_STAG"},
       {{154, {"M.FHEMS_STAG(1).VALIDPHASES, \"Vapor-Liquid-Liquid\""}},
        {164, {"M.FHEMS(1).VALIDPHASES, \"Vapor-Liquid-Liquid\""}},
        {152, {}},
        {162, {}}}},
      {"purge with nitrogen",
       "nitrogen\"METHANE\"",
       {{"FLOW_CALC", KRValue("Diener")}},
       {"PFLASH2", "PFLASH2O", "PPURGE", "FDIENER"},
       {{167, {"M.FDIENER(1).VALIDPHASES, \"Vapor-Liquid\""}},
        {168, {"M.FDIENER(1).CONSTANTSIGMA, \"No\""}},
        {98, {"M.Z_PURGE(\"N2\"), 0.5", "M.Z_PURGE(\"METHANE\"), 0.5"}}}},
      {"no purge for a liquid",
       "N2\"METHANE\"",
       {{"VALIDPHASES", KRValue("Liquid-Only")}, {"FLOW_CALC", KRValue("Leung-Grolmes")}},
       {"PLIQ", "PLIQO", "FSC"},
       {{169, {"M.FSC(1).VALIDPHASES, \"Liquid-Only\""}}}},
      {"Schmidt-Westphal",
       "BENZENE\"TOLUENE\"",
       {{"FLOW_CALC", KRValue("Schmidt-Westphal")}},
       {"PFLASH2", "PFLASH2O", "FSW"},
       {{155, {"M.FSW(1).VALIDPHASES, \"Vapor-Liquid\""}}}},
      {"DIERS HEM",
       "BENZENE\"TOLUENE\"",
       {{"FLOW_CALC", KRValue("Ideal HEM (DIERS)")}},
       {"PFLASH2", "PFLASH2O", "FHEMD"},
       {{158, {"M.FHEMD(1).VALIDPHASES, \"Vapor-Liquid\""}}, {156, {}}}},
      {"no components",
       "",
       {},
       {"PFLASH2", "PFLASH2O", "FSIMPLE"},
       {{85, {}}, {99, {}}, {104, {}}, {148, {}}}},
  };
  for (const SizingCase& c : cases) {
    SCOPED_TRACE(c.name);
    Block b(c.components, c.options);
    // A failed build ends the whole test, so the rows after it are not run; the failing row is
    // named by the trace above.
    ASSERT_TRUE(b.ok) << b.fs.Error();
    EXPECT_EQ(b.present(), c.present);
    for (const auto& [seq, lines] : c.statements) EXPECT_EQ(b.statement(seq), lines) << seq;
  }
}

TEST(PsvBaseAssignments, TrueComponentsTakeTheElectrolyteFlashes) {
  // The first build runs before the list has any chemistry option, so the change to electrolyte
  // models comes from the rebuild alone. No chemistry object is added to the flowsheet, and the
  // build must still succeed with the name CHEM1 only.
  Block b("BENZENE\"TOLUENE\"",
          {{"VALIDPHASES", KRValue("Liquid-Only")},
           {"INLETSTAGPRESSURE", KRValue("No")},
           {"FLOW_CALC", KRValue("Henry-Fauske Frozen")}});
  ASSERT_TRUE(b.ok);
  // The list asks for true components of a chemistry: the next build
  // takes the electrolyte models.
  b.rebuild({{"TRUE-COMP", "Yes\""}, {"CHEMISTRY", "CHEM1\""}});
  ASSERT_TRUE(b.ok) << b.fs.Error();
  EXPECT_STREQ(b.m().TRUECOMPS.v(), "Yes");
  EXPECT_EQ(b.present(), (std::vector<std::string>{"PELIQIN", "PELIQ", "PELIQO", "FHFF"}));
  EXPECT_EQ(b.statement(110), (std::vector<std::string>{"M.CHEMID, \"Chemistry.CHEM1\""}));
  EXPECT_EQ(b.statement(113), (std::vector<std::string>{"M.TRUECOMPS, \"Yes\""}));
  // The numbers go in blocks per model: 125 to 129 belong to PELIQ, 135 to 137 to PELIQO and 159
  // to 161 to FHFF. TrueComponentHandDowns checks these blocks in full; here a few of each are
  // sampled.
  EXPECT_EQ(b.statement(127), (std::vector<std::string>{"M.PELIQ(1).TRUEFLAG, \"Yes\""}));
  EXPECT_EQ(b.statement(129), (std::vector<std::string>{"M.PELIQ(1).ELECOPT3, \"Yes\""}));
  EXPECT_EQ(b.statement(135), (std::vector<std::string>{"M.PELIQO(1).VALIDPHASES, \"Liquid-Only\""}));
  EXPECT_EQ(b.statement(159), (std::vector<std::string>{"M.FHFF(1).TRUECOMPS, \"Yes\""}));
  EXPECT_EQ(b.statement(161), (std::vector<std::string>{"M.FHFF(1).VALIDPHASES, \"Liquid-Only\""}));
}

TEST(PsvBaseAssignments, ReverseFlowAndConnection) {
  // `lowerBounds` tells whether the three flow variables keep zero as their lower bound. Only
  // reverse flow and pressure drive together remove it; reverse flow alone does not. `feedSpec`
  // depends on the connection: a disconnected feed has its flow fixed.
  struct Case {
    const char* name;
    bool reverse;
    bool pdriven;
    const char* connected;
    bool lowerBounds;
    ZQ_SpecType feedSpec;
  };
  const Case cases[] = {
      {"flow driven", false, false, "Connected", true, ZQ_Free},
      {"reverse flow, pressure driven", true, true, "Connected", false, ZQ_Free},
      {"reverse flow, flow driven", true, false, "Connected", true, ZQ_Free},
      {"disconnected", false, false, "Disconnected", true, ZQ_Fixed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Block b("BENZENE\"TOLUENE\"", {{"FLOW_CONNECTED", KRValue(c.connected)}},
            {{"GLOBALRFLOW", KRValue(c.reverse)}, {"GLOBALPDRIVEN", KRValue(c.pdriven)}});
    ASSERT_TRUE(b.ok) << b.fs.Error();
    // Bounds after the one build, the globals set before it.  Under reverse
    // flow the flux may take the flow's sign.
    auto lower = [&](const char* path) {
      // The path must exist and name a real variable, since the result of Find is dereferenced and
      // a cast to a reference throws on another type.
      return dynamic_cast<ZQ_REALVARIABLE&>(*b.fs.Find(std::string("M.") + path)).m_lower;
    };
    // Each variable falls back to a limit of its own size: -1e12 for FM, -1e10 for the product's
    // flow and -1e8 for the flux. Exact comparison works because these are set limits, not
    // computed results.
    EXPECT_EQ(lower("FM"), c.lowerBounds ? 0.0 : -1e12);
    EXPECT_EQ(lower("OUT_P.F"), c.lowerBounds ? 0.0 : -1e10);
    EXPECT_EQ(lower("FLUX"), c.lowerBounds ? 0.0 : -1e8);
    EXPECT_EQ(b.spec("IN_F.F"), c.feedSpec);
    // An unconnected feed fixes none of its reverse state.
    EXPECT_TRUE(b.statement(145).empty());
  }
}

TEST(PsvBaseAssignments, PolymerDescriptionAndHandDowns) {
  Block b("BENZENE\"TOLUENE\"",
          {{"POLYMER_IN_FEED", KRValue("Yes")}, {"FLOW_CALC", KRValue("Leung-Grolmes")}},
          {{"DISTRIBUTION", KRValue("On")}});
  ASSERT_TRUE(b.ok) << b.fs.Error();
  EXPECT_EQ(b.m().ZQ_RARRAY_SET1.v().SetSize(), 100);
  // The sampled points fit 10^(k/20) cut to a whole number. Point 6 is 1.995 and gives 1, point 7
  // is 2.24 and gives 2, point 20 gives 10, point 99 is 89125.09 and gives 89125. Rounding to
  // nearest would turn point 6 into 2.
  EXPECT_EQ(b.m().RARRAY(6).v(), 1);
  EXPECT_EQ(b.m().RARRAY(7).v(), 2);
  EXPECT_EQ(b.m().RARRAY(20).v(), 10);
  EXPECT_EQ(b.m().RARRAY(99).v(), 89125);
  EXPECT_EQ(b.m().RARRAY(100).v(), 100000);
  // The 100 points hold 89 different values under that rule: points 1 to 19 yield only 1 to 8, and
  // points 20 to 100 yield 81 distinct ones. A change to the spacing or the cutting would show in
  // this count.
  EXPECT_EQ(b.m().RSET.v().SetSize(), 89);
  EXPECT_EQ(b.statement(228), (std::vector<std::string>{"M.PFLASH2(1).POLYMER_FLAG, \"yes\""}));
  // Only the number of records is checked here, as the list names no segments in this test.
  // PolymerSetsOfBothPorts checks the values.
  EXPECT_EQ(b.statement(231).size(), 1u);
  EXPECT_EQ(b.statement(246), (std::vector<std::string>{"M.FSC(1).POLYMERPROP, \"yes\""}));
  EXPECT_EQ(b.statement(247).size(), 1u);
  EXPECT_EQ(b.statement(209).size(), 1u);
  EXPECT_TRUE(b.statement(206).empty());
}

// The list's polymer description made the block's sets, handed on to both
// ports (the product's only with polymer) and to the property models and
// the method: the statements' values as recorded.
TEST(PsvBaseAssignments, PolymerSetsOfBothPorts) {
  using Records = std::vector<std::pair<int, std::string>>;  // statement, its one record
  // The four texts are what the list and the two feed options are set to. Each entry of `expected`
  // must be the statement's one and only record; `absent` names statements that must leave no
  // record at all.
  struct Row {
    const char* name;
    const char* polymerInFeed;
    const char* polyAtt;
    const char* cataAtt;
    const char* sites;
    Records expected;
    std::vector<int> absent;  // statements not made
  };
  // These records are the same for both rows with polymer. The catalyst row lists 228 and 246 as
  // absent instead, so the hand-downs depend on POLYMER_IN_FEED.
  const Records handDowns = {{228, "M.PFLASH2(1).POLYMER_FLAG, \"yes\""},
                             {229, "M.PFLASH2(1).POLYMER_SET, S1\"S2\""},
                             {231, "M.PFLASH2O(1).POLYMER_SET, S1\"S2\""},
                             {246, "M.FSC(1).POLYMERPROP, \"yes\""},
                             {247, "M.FSC(1).SEGMENTS, S1\"S2\""}};
  // Takes the first list by value, so extending it for one row leaves `handDowns` unchanged for
  // the next.
  auto with = [](Records r, const Records& more) {
    r.insert(r.end(), more.begin(), more.end());
    return r;
  };
  // Each attribute lands in one of two sets by its name: SSMOM in SITEATTS and ZMOM in ATTS,
  // P0FLOW in CATSITEATTS and CPSFLOW in CATATTS. POLSCALESET takes both polymer attributes. Sites
  // "3" expands to the set 1, 2, 3. A record ending in a comma and a blank means that the
  // statement ran and assigned an empty set, which differs from a statement listed as absent.
  const Row rows[] = {
      {"a site and a plain attribute", "Yes", "SSMOM\"ZMOM\"", "", "3",
       with(handDowns,
            {{176, "M.NSITES, 3"}, {177, "M.SITES, 1\"2\"3\""}, {180, "M.ATTS, ZMOM\""},
             {182, "M.SITEATTS, SSMOM\""}, {186, "M.POLSCALESET, SSMOM\"ZMOM\""},
             {192, "M.POLSCALES(\"SSMOM\"), 1"}, {196, "M.IN_F.SEGMENTS, S1\"S2\""},
             {198, "M.IN_F.SITES, 1\"2\"3\""}, {201, "M.IN_F.SITEATTS, SSMOM\""},
             {209, "M.OUT_P.SEGMENTS, S1\"S2\""}, {211, "M.OUT_P.SITES, 1\"2\"3\""},
             {212, "M.OUT_P.ATTS, ZMOM\""}, {214, "M.OUT_P.SITEATTS, SSMOM\""}}),
       {188, 189, 190, 191, 203, 206}},
      {"nothing selected", "Yes", "", "", "0",
       with(handDowns, {{177, "M.SITES, "}, {180, "M.ATTS, "}, {186, "M.POLSCALESET, "},
                        {199, "M.IN_F.ATTS, "}, {212, "M.OUT_P.ATTS, "}}),
       {187, 192}},
      {"catalyst only", "No", "", "CPSFLOW\"P0FLOW\"", "2",
       {{184, "M.CATATTS, CPSFLOW\""}, {185, "M.CATSITEATTS, P0FLOW\""}, {203, "M.IN_F.SITES, 1\"2\""},
        {204, "M.IN_F.CATATTS, CPSFLOW\""}, {206, "M.OUT_P.CATATTS, CPSFLOW\""}, {207, "M.OUT_P.SITES, 1\"2\""},
        {208, "M.OUT_P.CATSITEATTS, P0FLOW\""}},
       {196, 209, 217, 228, 246}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The catalyst attributes decide whether the row has a catalyst at all; the flag then drives
    // both the block's feed option and the list's CATALYST entry, so the two cannot disagree.
    const bool catalyst = *r.cataAtt != 0;
    Block b("BENZENE\"TOLUENE\"PE\"CAT\"", {{"POLYMER_IN_FEED", KRValue(r.polymerInFeed)},
                                           {"CATALYST_IN_FEED", KRValue(catalyst ? "Yes" : "No")},
                                           {"FLOW_CALC", KRValue("Leung-Grolmes")}});
    // The constructor's build came before the list had its polymer description. This rebuild
    // replaces both `ok` and `log`, so the checks below see the described list only.
    b.rebuild({{"POLYMER", "PE\""}, {"CATALYST", catalyst ? "CAT\"" : ""}, {"SEGMENTS", "S1\"S2\""},
               {"POLY-ATT", r.polyAtt}, {"CATA-ATT", r.cataAtt}, {"SITES", r.sites}});
    ASSERT_TRUE(b.ok) << b.fs.Error();
    for (const auto& [k, record] : r.expected) EXPECT_EQ(b.statement(k), std::vector<std::string>{record}) << k;
    for (int k : r.absent) EXPECT_TRUE(b.statement(k).empty()) << k;
  }
}

TEST(PsvBaseComponents, NitrogenIsListedAsN2) {
  for (const char* given : {"nitrogen\"", "N2\"", "NITROGEN\""}) {
    // No block is added: the name is already replaced when the components are set, in any of the
    // three spellings. This is why the purge case above, given "nitrogen", finds its fraction
    // under Z_PURGE("N2").
    zek::Flowsheet fs;
    ASSERT_TRUE(fs.SetComponents("Default", given));
    EXPECT_EQ(fs.ComponentList("Default").Components.v().Text(), "N2\"") << given;
  }
}

}  // namespace

// --- electrolyte chemistry -----------------------------------------------------------------

// The list's options name the chemistry and ask for true components; the
// block works in true components only for one liquid or vapour and liquid.
TEST(PsvBaseAssignments, ChemistryOptionsDecideTrueComponents) {
  struct Row {
    const char* name;
    const char* chemistry;  // the list's "CHEMISTRY", a set text
    const char* trueComp;   // the list's "TRUE-COMP"
    const char* phases;
    const char* chemId;     // CHEMID after the build
    const char* trueComps;
  };
  const Row rows[] = {
      {"chemistry, two phases", "G1\"", "Yes\"", "Vapor-Liquid", "Chemistry.G1", "Yes"},
      {"chemistry, one liquid", "G1\"", "Yes\"", "Liquid-Only", "Chemistry.G1", "Yes"},
      {"two chemistries: the last wins", "G1\"G2\"", "Yes\"", "Vapor-Liquid", "Chemistry.G2", "Yes"},
      {"apparent components asked", "G1\"", "No\"", "Vapor-Liquid", "Chemistry.G1", "No"},
      {"<none>", "<none>\"", "Yes\"", "Vapor-Liquid", "Chemistry.<none>", "No"},
      // No chemistry named: CHEMID is not assigned and keeps its value.
      {"no chemistry keeps CHEMID", "", "Yes\"", "Vapor-Liquid", "", "No"},
      {"vapour only", "G1\"", "Yes\"", "Vapor-Only", "Chemistry.G1", "No"},
      {"three phases", "G1\"", "Yes\"", "Vapor-Liquid-Liquid", "Chemistry.G1", "No"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Block b("BENZENE\"TOLUENE\"", {{"VALIDPHASES", KRValue(r.phases)}});
    ASSERT_TRUE(b.ok);
    model_sheet::AddChemistry(b.fs, "Chemistry.G1");
    b.rebuild({{"CHEMISTRY", r.chemistry}, {"TRUE-COMP", r.trueComp}});
    ASSERT_TRUE(b.ok) << b.fs.Error();
    // GLOBALCHEM mirrors the list's option, and a cleared option reads back as an empty array
    // rather than as an empty text.
    EXPECT_EQ(b.m().GLOBALCHEM.v(), *r.chemistry ? ZQ_StrSetValue(r.chemistry) : ZQ_SetValue(KR_ARRAY));
    EXPECT_EQ(b.m().SIMAPP.v(), ZQ_StrSetValue(r.trueComp));
    EXPECT_STREQ(b.m().CHEMID.v(), r.chemId);
    // The structure reference names the chemistry CHEMID names.
    EXPECT_STREQ(b.m().CHEMISTRYNAME.v(), r.chemId);
    EXPECT_STREQ(b.m().TRUECOMPS.v(), r.trueComps);
    // One CHEMID statement per chemistry named, in the list's order.
    const std::vector<std::string> chemId = b.statement(110);
    EXPECT_EQ(chemId.empty(), !*r.chemistry);
    // Takes the text before the first quote, so "G1\"G2\"" gives "G1". For an empty option nothing
    // is found and the result is empty, but it is then not used.
    const std::string first = std::string(r.chemistry).substr(0, std::string(r.chemistry).find('"'));
    if (!chemId.empty()) { EXPECT_EQ(chemId.front(), "M.CHEMID, \"Chemistry." + first + "\""); }
    const bool yes = std::string(r.trueComps) == "Yes";
    // Statements 113 and 114 exclude each other: exactly one of them is made, with "Yes" or with
    // "No".
    EXPECT_EQ(b.statement(113), yes ? std::vector<std::string>{"M.TRUECOMPS, \"Yes\""}
                                    : std::vector<std::string>{});
    EXPECT_EQ(b.statement(114), yes ? std::vector<std::string>{}
                                    : std::vector<std::string>{"M.TRUECOMPS, \"No\""});
  }
}

// With true components each electrolyte flash that exists takes the
// phases, the chemistry and the yes/no options (the outlet's only the
// first), and the four methods and the Simpson stagnation model take
// TRUECOMPS and the chemistry's name.
TEST(PsvBaseAssignments, TrueComponentHandDowns) {
  struct Row {
    const char* name;
    Options options;
    std::vector<std::string> present;
    std::map<int, std::vector<std::string>> handDowns;  // every hand-down of 115 to 169
  };
  // Builds the expected hand-downs of one flash from its first statement number. For PELIQ and 125
  // that gives phases in 125, chemistry in 126, TRUEFLAG in 127 and the two options in 128 and
  // 129. An outlet model, with `allOptions` false, ends after three, as PELIQO does at 137.
  auto flash = [](const char* array, const char* phases, bool allOptions, int seq) {
    const std::string m = std::string("M.") + array + "(1).";
    std::map<int, std::vector<std::string>> out = {
        {seq, {m + "VALIDPHASES, \"" + phases + "\""}},
        {seq + 1, {m + "CHEMID, \"Chemistry.G1\""}},
        {seq + 2, {m + "TRUEFLAG, \"Yes\""}}};
    if (allOptions) {
      out[seq + 3] = {m + "ELECOPT2, \"Yes\""};
      out[seq + 4] = {m + "ELECOPT3, \"Yes\""};
    }
    return out;
  };
  // The methods take their three values in another order than the flashes: TRUECOMPS first, the
  // phases last. FHEMS_STAG starting at 152 therefore has its phases in 154.
  auto method = [](const char* array, int seq) {
    const std::string m = std::string("M.") + array + "(1).";
    return std::map<int, std::vector<std::string>>{
        {seq, {m + "TRUECOMPS, \"Yes\""}},
        {seq + 1, {m + "CHEMISTRYNAME, \"Chemistry.G1\""}},
        {seq + 2, {m + "VALIDPHASES, \"Vapor-Liquid\""}}};
  };
  auto join = [](std::initializer_list<std::map<int, std::vector<std::string>>> parts) {
    std::map<int, std::vector<std::string>> out;
    // insert keeps the first entry when a number occurs twice, so the parts joined in a row must
    // use separate statement numbers, as they do here.
    for (const auto& p : parts) out.insert(p.begin(), p.end());
    return out;
  };
  const Options staticLiquid = {{"VALIDPHASES", KRValue("Liquid-Only")},
                                {"INLETSTAGPRESSURE", KRValue("No")}};
  auto twoPhase = [](const char* flow) {
    return Options{{"VALIDPHASES", KRValue("Vapor-Liquid")}, {"FLOW_CALC", KRValue(flow)}};
  };
  const Row rows[] = {
      {"liquid, static inlet",
       staticLiquid,
       {"PELIQIN", "PELIQ", "PELIQO", "FSIMPLE"},
       join({flash("PELIQIN", "Liquid-Only", true, 115), flash("PELIQ", "Liquid-Only", true, 125),
             flash("PELIQO", "Liquid-Only", false, 135)})},
      {"two phases, Simpson stagnation and method",
       {{"VALIDPHASES", KRValue("Vapor-Liquid")},
        {"INLETSTAGPRESSURE", KRValue("No")},
        {"STAGCALC", KRValue("Ideal HEM (Simpson)")},
        {"FLOW_CALC", KRValue("Ideal HEM (Simpson)")}},
       {"PEFLASH2IN", "PEFLASH2", "PEFLASH2O", "FHEMS", "FHEMS_STAG"},
       join({flash("PEFLASH2IN", "Vapor-Liquid", true, 120),
             flash("PEFLASH2", "Vapor-Liquid", true, 130),
             flash("PEFLASH2O", "Vapor-Liquid", false, 138), method("FHEMS_STAG", 152),
             method("FHEMS", 162)})},
      {"DIERS", twoPhase("Ideal HEM (DIERS)"), {"PEFLASH2", "PEFLASH2O", "FHEMD"},
       join({flash("PEFLASH2", "Vapor-Liquid", true, 130),
             flash("PEFLASH2O", "Vapor-Liquid", false, 138), method("FHEMD", 156)})},
      {"frozen flow", twoPhase("Henry-Fauske Frozen"), {"PEFLASH2", "PEFLASH2O", "FHFF"},
       join({flash("PEFLASH2", "Vapor-Liquid", true, 130),
             flash("PEFLASH2O", "Vapor-Liquid", false, 138), method("FHFF", 159)})},
      {"Diener", twoPhase("Diener"), {"PEFLASH2", "PEFLASH2O", "FDIENER"},
       join({flash("PEFLASH2", "Vapor-Liquid", true, 130),
             flash("PEFLASH2O", "Vapor-Liquid", false, 138), method("FDIENER", 165),
             {{168, {"M.FDIENER(1).CONSTANTSIGMA, \"No\""}}}})},
      // Schmidt-Westphal takes no electrolyte options.
      {"Schmidt-Westphal", twoPhase("Schmidt-Westphal"), {"PEFLASH2", "PEFLASH2O", "FSW"},
       join({flash("PEFLASH2", "Vapor-Liquid", true, 130),
             flash("PEFLASH2O", "Vapor-Liquid", false, 138),
             {{155, {"M.FSW(1).VALIDPHASES, \"Vapor-Liquid\""}}}})},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Block b("BENZENE\"TOLUENE\"", r.options);
    ASSERT_TRUE(b.ok);
    model_sheet::AddChemistry(b.fs, "Chemistry.G1");
    b.rebuild({{"CHEMISTRY", "G1\""}, {"TRUE-COMP", "Yes\""}});
    ASSERT_TRUE(b.ok) << b.fs.Error();
    EXPECT_EQ(b.present(), r.present);
    std::map<int, std::vector<std::string>> made;
    // The range also covers the block's own assignments, such as M.FLUX.LOWER in statement 141, so
    // only records into an element 1 are kept. Comparing the whole map then catches extra
    // hand-downs as well as missing ones, which checks on single statements would not.
    for (int seq = 115; seq <= 169; ++seq)
      for (const std::string& line : b.statement(seq))
        if (line.find("(1).") != std::string::npos) made[seq].push_back(line);
    EXPECT_EQ(made, r.handDowns);
  }
}

// TRUECOMPS forced "Yes" by the user without a chemistry: the electrolyte
// flashes exist, their chemistry name resolves to nothing, and the
// diagnostic of the build's unnamed structures names it.
TEST(PsvBaseAssignments, TrueComponentsForcedWithoutAChemistry) {
  // The diagnostics are shared by the whole process. Without clearing them a message left by an
  // earlier test could satisfy the search below.
  zek::clearDiagnostics();
  Block b("BENZENE\"TOLUENE\"", {{"TRUECOMPS", KRValue("Yes")}});
  ASSERT_TRUE(b.ok) << b.fs.Error();
  EXPECT_EQ(b.present(), (std::vector<std::string>{"PEFLASH2", "PEFLASH2O", "FSIMPLE"}));
  EXPECT_STREQ(b.m().PEFLASH2(1).CHEMID.v(), "");
  bool named = false;
  // Both texts must stand in the same message: the reason and the full path of the flash's CHEMID.
  // Two separate messages holding one each do not count.
  for (const std::string& d : zek::diagnostics())
    named = named || (d.find("no structure named") != std::string::npos &&
                      d.find("M.PEFLASH2(1).CHEMID") != std::string::npos);
  EXPECT_TRUE(named);
}
