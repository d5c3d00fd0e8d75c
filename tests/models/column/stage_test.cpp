// The column stage's structure: its members as the host registers them,
// its own option types, and its assignments (defaults, specifications and
// the choice of sub-models), over a table of option configurations.
#include "models/column/stage/stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "models/column/stage/stage_assignments.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_record.h"

extern "C" ZQ_ModelType* STAGEFactory();
extern "C" int _CompatibilitySTAGE;
extern "C" int _JacDataSTAGE;
extern "C" int* STAGEPropertyInfo();

namespace {

std::string Text(const char* s) { return s ? std::string("\"") + s + "\"" : "null"; }

// The names of a set value, in its order.
std::vector<std::string> Names(const KRValue& set) {
  std::vector<std::string> out;
  for (int i = 0; i < set.SetSize(); ++i) out.push_back(set.String(i));
  return out;
}

TEST(Stage, ExportsIdentityAndMembersAsRegistered) {
  EXPECT_EQ(_CompatibilitySTAGE, 5);
  EXPECT_EQ(_JacDataSTAGE, 22);
  EXPECT_EQ(*STAGEPropertyInfo(), 0);

  zek::Recorder::instance().start();
  ZQ_ModelType* m = STAGEFactory();
  zek::Recorder::instance().stop();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->RefCount(), 1u);
  EXPECT_STREQ(m->ZQ_DefaultDESCRIPTION(), "Model STAGE\t2006.5");
  EXPECT_TRUE(m->ContainerDerivesFrom("model stage\t2006.5"));
  EXPECT_FALSE(m->ContainerDerivesFrom("Model STAGE"));

  // The base's component list first, then the stage's 405 members.
  std::vector<ZQ_Type*> p = m->Properties();
  ASSERT_EQ(p.size(), 406u);
  EXPECT_EQ(p[0]->Name(), "ComponentList");
  EXPECT_EQ(p[1]->Name(), "VNVERSION");
  EXPECT_EQ(p[34]->Name(), "REVERSEFLOW");
  EXPECT_EQ(p[357]->Name(), "CHEMISTRYNAME");
  EXPECT_EQ(p[405]->Name(), "PFLASH2WON");
  // Each internal set just before its array: 28 of them.
  int sets = 0;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    const std::string& n = p[i]->Name();
    if (n.rfind("ZQ_", 0) != 0) continue;
    ++sets;
    EXPECT_EQ("ZQ_" + p[i + 1]->Name() + "_SET1", n);
  }
  EXPECT_EQ(sets, 28);

  // Descriptions exactly as the stage gives them (null where it gives none).
  const std::vector<std::pair<std::string, const char*>> described = {
      {"F_MAX", "Flow rate upper limit (kmol/hr)"},
      {"TOL_MCP", "TrueComps tolerance to prevent singularity when Mcp = 0"},
      {"DEL_VL1", "Lower liquid 1 volume limit (fraction of range)"},
      {"Q", "Actual duty "},
      {"COEF", "Stoiciometric coefficient"},
      {"INTV", "Integer vector"},
      {"CHEMISTRYNAME", "Name of the Global Structure of Electrolyte Chemistry Information"},
      {"DEL_PL", nullptr},
      {"PUMPAB", nullptr},
      {"ZQ_INTV_SET1", nullptr},
      {"FL_AB", nullptr},
      {"LIQIN", nullptr}};
  for (const auto& [name, description] : described) {
    auto it = std::find_if(p.begin(), p.end(), [&](ZQ_Type* t) { return t->Name() == name; });
    ASSERT_NE(it, p.end()) << name;
    EXPECT_EQ(Text((*it)->Description()), Text(description)) << name;
  }

  // Ports: their directions and host port types; the heat ports only are 2.
  std::vector<std::string> ports;
  for (ZQ_Type* t : p) {
    if (t->HostPortTypeCode() < 0) continue;
    ports.push_back(t->Name() + " " + std::to_string(t->Direction()) + " " +
                    std::to_string(t->HostPortTypeCode()));
  }
  EXPECT_EQ(ports, (std::vector<std::string>{
                       "VAPDRAW 8 0", "LIQDRAW 8 0", "LIQ1DRAW 8 0", "LIQ2DRAW 8 0",
                       "RELIEF 8 0", "FAB 4 0", "FON 4 0", "LIQIN 4 0", "LIQOUT 8 0",
                       "VAPIN 4 0", "VAPOUT 8 0", "IN_HS 4 2", "OUT_HS 8 2"}));

  // Dimensioned, every one of the 114 arrays has its index sets.
  m->SetDims();
  int arrays = 0;
  for (ZQ_Type* t : p)
    if (auto* a = dynamic_cast<ZQ_Matrix*>(t)) {
      ++arrays;
      EXPECT_GE(a->Dimensions(), 1) << t->Name();
    }
  EXPECT_EQ(arrays, 114);

  // One externals map, on PEFLASH2, in the host's pair form.
  std::vector<std::string> maps;
  for (const std::string& l : zek::Recorder::instance().log())
    if (l.rfind("ExternalsMap(", 0) == 0) maps.push_back(l);
  ASSERT_EQ(maps.size(), 1u);
  EXPECT_NE(maps[0].find("PEFLASH2, \"GEN|RATEELEC\")"), std::string::npos) << maps[0];
  m->Release();
}

// A copy carries the equation bookkeeping with the members.
TEST(Stage, CopyCarriesTheBookkeeping) {
  ZQ_STAGE a(true), b(true);
  a.m_firstGroup = 7;
  a.m_eqnCount = 30;
  a.m_nzCount = 90;
  a.STAGENUMBER.m_value = 4;
  a.SCOPT.m_value = "Reflux";
  b = a;
  EXPECT_EQ(b.m_firstGroup, 7);
  EXPECT_EQ(b.m_eqnCount, 30);
  EXPECT_EQ(b.m_nzCount, 90);
  EXPECT_EQ(b.STAGENUMBER.v(), 4);
  EXPECT_STREQ(b.SCOPT.v(), "Reflux");
}

// The stage's own option types: valid values in their order, the default,
// and statics shared by every instance.
TEST(Stage, OwnOptionTypes) {
  struct Case {
    ZQ_STRINGPARAMETER* option;
    std::vector<std::string> valid;
    const char* deflt;
  };
  ZQ_FLOWOPTTYPE flow;
  ZQ_REACVAL reac;
  ZQ_SCOPTTYPE sub;
  const Case cases[] = {
      {&flow, {"Adjacent", "Total"}, "Adjacent"},
      {&reac, {"POWERLAW", "USER", "USERREACTION"}, "POWERLAW"},
      {&sub, {"None", "Reflux", "Reflux-and-Distillate"}, "None"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Names(c.option->ZQ_DefaultVALID()->value()), c.valid);
    EXPECT_EQ(c.option->ZQ_DefaultVALID(), c.option->ZQ_DefaultVALID());
    EXPECT_STREQ(c.option->ZQ_DefaultVALUE()->value().String(), c.deflt);
    EXPECT_STREQ(c.option->v(), c.deflt);
  }
  EXPECT_FALSE(ZQ_SCOPTTYPE(false).SystemAttributesSet());
}

// --- assignments ------------------------------------------------------------------

const char* const kSubModelSets[] = {
    "PFLASH2", "PEFLASH2", "PFLASH3", "PFLASH2W", "PLIQSUB", "PELIQSUB", "PLLESUB",
    "PLWESUB", "PLLEDEC", "PLWEDEC", "TRAY_FLOOD", "PACK_FLOOD", "PVAPHYT", "POW", "USR",
    "PFLASH2AB", "PEFLASH2AB", "PFLASH3AB", "PFLASH2WAB", "PVAPOUT", "PFLASH2ON",
    "PEFLASH2ON", "PFLASH3ON", "PFLASH2WON"};

// A stage S in a flowsheet of two components.  With `streams` a second
// stage U sends S one stream from above (a1), one feed (f1, named in ONS)
// and heat (h1), and takes a liquid draw (d1).
struct Sheet {
  explicit Sheet(bool streams) {
    EXPECT_TRUE(fs.SetComponents("Default", "BENZENE\"TOLUENE\"")) << fs.Error();
    stage = static_cast<ZQ_STAGE*>(fs.AddModel("STAGE", "S"));
    EXPECT_NE(stage, nullptr) << fs.Error();
    if (!streams) return;
    EXPECT_NE(fs.AddModel("STAGE", "U"), nullptr) << fs.Error();
    EXPECT_TRUE(fs.Connect("U.LIQOUT", "S.FAB", "a1")) << fs.Error();
    EXPECT_TRUE(fs.Connect("U.VAPOUT", "S.FON", "f1")) << fs.Error();
    EXPECT_TRUE(fs.Connect("U.OUT_HS", "S.IN_HS", "h1")) << fs.Error();
    EXPECT_TRUE(fs.Connect("S.LIQDRAW", "U.LIQIN", "d1")) << fs.Error();
    EXPECT_TRUE(fs.SetValue("S.ONS", ZQ_StrSetValue("f1\""))) << fs.Error();
  }
  // The component list names the chemistry `id` (a structure
  // "Chemistry.<id>" exists) and asks for true components.
  void chemistry(const char* id) {
    auto* structure = vandor::NewObject<ZQ_CHEMISTRY>();
    structure->AddRef();
    EXPECT_NE(fs.AdoptStructure(structure, "Chemistry." + std::string(id)), nullptr);
    structure->SOLUTIONS.SetByUser(ZQ_IntSetValue(1, 1));
    ZQ_ComponentListOptionArray& options = fs.ComponentList("Default").OPTIONS;
    options.Set("CHEMISTRY", ZQ_StrSetValue((std::string(id) + "\"").c_str()));
    options.Set("TRUE-COMP", ZQ_StrSetValue("Yes\""));
  }
  zek::Flowsheet fs;
  ZQ_STAGE* stage = nullptr;
};

struct AssignmentCase {
  std::string name;
  std::vector<std::pair<std::string, KRValue>> options;
  bool streams = false;
  std::vector<std::string> present;  // sub-models that exist, the others do not
  int latestVersion = 11;
  ZQ_SpecType qr = ZQ_Fixed;
  ZQ_SpecType tmedOut = ZQ_Free;
  bool lowerBoundsZero = true;
  std::function<void(ZQ_STAGE&)> more = [](ZQ_STAGE&) {};
  const char* chemistry = nullptr;  // the list's chemistry, with true components asked for
};

TEST(Stage, AssignmentsOverConfigurations) {
  const std::vector<AssignmentCase> cases = {
      {"defaults", {}, false, {"PFLASH2", "PFLASH2AB", "PFLASH2ON"}},
      // A stream from above adds the outlet vapour's property model; heat
      // into IN_HS with OUT_HS not connected frees the duty.
      {"streams", {}, true, {"PFLASH2", "PFLASH2AB", "PFLASH2ON", "PVAPOUT"}, 11, ZQ_Free},
      {"version 12.7", {{"VNVERSION", KRValue("12.7")}}, false,
       {"PFLASH2", "PFLASH2AB", "PFLASH2ON"}, 12},
      {"no leading digits", {{"VNVERSION", KRValue("x9")}}, false,
       {"PFLASH2", "PFLASH2AB", "PFLASH2ON"}, 11},
      {"two liquids", {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}}, false,
       {"PFLASH3", "PFLASH3AB", "PFLASH3ON"}, 11, ZQ_Fixed, ZQ_Free, true,
       [](ZQ_STAGE& st) {
         EXPECT_EQ(Names(st.COMP3PHASE.v()), (std::vector<std::string>{"BENZENE", "TOLUENE"}));
         EXPECT_EQ(st.X1("BENZENE").v(), 0.5);
         EXPECT_EQ(st.COMPSUB.v().SetSize(), 0);
       }},
      {"free water, subcooled reflux, decanter",
       {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}, {"SCOPT", KRValue("Reflux")},
        {"DECONE", KRValue(1)}},
       false, {"PFLASH2W", "PFLASH2WAB", "PFLASH2WON", "PLWESUB"}},
      {"free water, decanter",
       {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}, {"DECONE", KRValue(1)}}, false,
       {"PFLASH2W", "PFLASH2WAB", "PFLASH2WON", "PLWEDEC"}},
      {"subcooled", {{"SCOPT", KRValue("Reflux-and-Distillate")}}, false,
       {"PFLASH2", "PFLASH2AB", "PFLASH2ON", "PLIQSUB"}},
      {"packing flooding",
       {{"NHYPASS", KRValue(7)}, {"FLOOD_CALC", KRValue("Yes")},
        {"PACK_FLOOD_CALC_METH", KRValue("Kister-Gill")}},
       false, {"PFLASH2", "PFLASH2AB", "PFLASH2ON", "PACK_FLOOD"}, 11, ZQ_Fixed, ZQ_Free, true,
       [](ZQ_STAGE& st) { EXPECT_STREQ(st.PACK_FLOOD(1).FLOOD_CALC_METH.v(), "Kister-Gill"); }},
      {"tray flooding with a feed", {{"FLOOD_CALC", KRValue("Yes")}}, true,
       {"PFLASH2", "PFLASH2AB", "PFLASH2ON", "PVAPOUT", "TRAY_FLOOD", "PVAPHYT"}, 11,
       ZQ_Free},
      // Panels on a sump: no hydraulic vapour model, but its composition.
      {"panels on a sump", {{"NHYPASS", KRValue(3)}, {"STAGETYPE", KRValue(3)}}, true,
       {"PFLASH2", "PFLASH2AB", "PFLASH2ON", "PVAPOUT"}, 11, ZQ_Free, ZQ_Free, true,
       [](ZQ_STAGE& st) {
         EXPECT_EQ(st.COMPKELMA.v().SetSize(), 2);
         EXPECT_EQ(st.HT_WEIRM(3).Spec(), ZQ_Fixed);
         EXPECT_EQ(st.LEVELPM0(3).v(), 1.0);
       }},
      {"power law", {{"NR", KRValue(2)}}, false, {"PFLASH2", "PFLASH2AB", "PFLASH2ON", "POW"}},
      {"user routine", {{"NR", KRValue(2)}, {"RTYPE", KRValue("USER")}}, false,
       {"PFLASH2", "PFLASH2AB", "PFLASH2ON"}},
      {"user reaction",
       {{"NR", KRValue(2)}, {"RTYPE", KRValue("USERREACTION")},
        {"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}},
       false, {"PFLASH2W", "PFLASH2WAB", "PFLASH2WON", "USR"}, 11, ZQ_Fixed, ZQ_Free, true,
       [](ZQ_STAGE& st) {
         EXPECT_EQ(st.USR(1).NRTY.v(), 3);
         EXPECT_STREQ(st.USR(1).MODTYPE.v(), "COLVANE");
         EXPECT_STREQ(st.RPHASE(2).v(), "L");
         EXPECT_EQ(st.COEF("TOLUENE", 2).Spec(), ZQ_Fixed);
       }},
      // The duty is given only under "Constant duty".
      {"LMTD", {{"HEATOPT", KRValue("LMTD")}}, false, {"PFLASH2", "PFLASH2AB", "PFLASH2ON"},
       11, ZQ_Free},
      {"dynamic heating", {{"HEATOPT", KRValue("Dynamic")}}, false,
       {"PFLASH2", "PFLASH2AB", "PFLASH2ON"}, 11, ZQ_Free, ZQ_Initial},
      // True components need a vapour-liquid stage and a chemistry that
      // is not "<none>"; the created flashes are told the phases and the
      // chemistry.
      {"true components", {}, true, {"PEFLASH2", "PEFLASH2AB", "PEFLASH2ON", "PVAPOUT"}, 11,
       ZQ_Free, ZQ_Free, true,
       [](ZQ_STAGE& st) {
         EXPECT_STREQ(st.CHEMID.v(), "Chemistry.GC1");
         EXPECT_STREQ(st.PEFLASH2(1).CHEMID.v(), "Chemistry.GC1");
         EXPECT_STREQ(st.PEFLASH2(1).VALIDPHASES.v(), "Vapor-Liquid");
         EXPECT_STREQ(st.PEFLASH2ON(1, "f1").CHEMID.v(), "Chemistry.GC1");
         EXPECT_EQ(st.T.Spec(), ZQ_Initial);
       },
       "GC1"},
      {"chemistry <none>", {}, false, {"PFLASH2", "PFLASH2AB", "PFLASH2ON"}, 11, ZQ_Fixed,
       ZQ_Free, true, [](ZQ_STAGE&) {}, "<none>"},
      {"true components on two liquids", {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
       false, {"PFLASH3", "PFLASH3AB", "PFLASH3ON"}, 11, ZQ_Fixed, ZQ_Free, true,
       [](ZQ_STAGE&) {}, "GC1"},
      {"reverse flow", {{"REVERSEFLOW", KRValue(true)}}, false,
       {"PFLASH2", "PFLASH2AB", "PFLASH2ON"}, 11, ZQ_Fixed, ZQ_Free, false},
  };
  for (const AssignmentCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet s(c.streams);
    if (c.chemistry) s.chemistry(c.chemistry);
    // Global and external links exist once built: options go in between.
    ASSERT_TRUE(s.fs.Build().ok) << s.fs.Error();
    for (const auto& [path, value] : c.options)
      ASSERT_TRUE(s.fs.SetValue("S." + path, value)) << s.fs.Error();
    ASSERT_TRUE(s.fs.Build().ok) << s.fs.Error();
    // Built again with nothing changed: one round assigns again, the next
    // finds the structure as it was, elements the assignments make again
    // included.
    const zek::BuildResult again = s.fs.Build();
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(again.rounds, 2);
    ZQ_STAGE& st = *s.stage;
    for (const char* name : kSubModelSets) {
      const bool wanted = std::count(c.present.begin(), c.present.end(), name) > 0;
      auto* set = dynamic_cast<ZQ_INTEGERSET*>(s.fs.Find("S.ZQ_" + std::string(name) + "_SET1"));
      ASSERT_NE(set, nullptr) << name;
      EXPECT_EQ(set->v().SetSize(), wanted ? 1 : 0) << name;
    }
    // The elements follow the sets; per stream only where the stream is.
    EXPECT_EQ(st.PFLASH2.Element(1) != nullptr, st.ZQ_PFLASH2_SET1.v().SetSize() == 1);
    EXPECT_EQ(st.PFLASH2AB.Element(1, "a1") != nullptr,
              c.streams && st.ZQ_PFLASH2AB_SET1.v().SetSize() == 1);
    EXPECT_EQ(st.LATESTVERSION.v(), c.latestVersion);
    EXPECT_EQ(st.QR.Spec(), c.qr);
    EXPECT_EQ(st.TMED_OUT.Spec(), c.tmedOut);
    EXPECT_EQ(st.FV_OUT.m_lower == 0.0 && st.FV_INP.m_lower == 0.0 && st.VAPIN.F.m_lower == 0.0,
              c.lowerBoundsZero);
    // Defaults every case shares, and the holdup specifications.
    const bool trueComponents = st.ZQ_PEFLASH2_SET1.v().SetSize() == 1;
    EXPECT_STREQ(st.TRUECOMPS.v(), trueComponents ? "Yes" : "No");
    EXPECT_EQ(st.MC("BENZENE").Spec(), trueComponents ? ZQ_Free : ZQ_Initial);
    EXPECT_EQ(st.MCP("BENZENE").Spec(), ZQ_Initial);
    EXPECT_EQ(st.X("TOLUENE").v(), 0.5);
    EXPECT_EQ(st.NONS.v(), c.streams ? 1 : 0);
    if (c.streams) {
      // Per-stream and per-draw arrays over their connection names.
      EXPECT_EQ(st.X_AB("BENZENE", "a1").v(), 0.5);
      EXPECT_EQ(st.P_RATAB("a1").Spec(), ZQ_Fixed);
      EXPECT_EQ(st.Y_ON("TOLUENE", "f1").v(), 0.5);
      EXPECT_EQ(st.P_RATON("f1").Spec(), ZQ_Fixed);
      EXPECT_EQ(Names(st.LIQDRAWS.v()), (std::vector<std::string>{"d1"}));
      EXPECT_EQ(st.FML("d1").v(), 1.0);
      EXPECT_EQ(st.FML("d1").Spec(), ZQ_Fixed);
      EXPECT_NE(st.FL_OVER.Element("d1"), nullptr);
    }
    c.more(st);
  }
}

// Both passes of the internal sets hand the same numbers, before and after
// the body; within each stretch the numbers never decrease.
TEST(Stage, AssignmentSequence) {
  Sheet s(true);
  ASSERT_TRUE(s.fs.Build().ok) << s.fs.Error();
  zek::Recorder::instance().start();
  s.stage->ExecuteAssignments(zek::Flowsheet::kTopLevel, 0);
  zek::Recorder::instance().stop();
  // (stretch, sequence number) of every statement, from the last field
  // of the value (and the pass of an internal set).
  std::vector<std::pair<int, int>> seen;
  for (const std::string& l : zek::Recorder::instance().log()) {
    const bool set = l.rfind("InitialiseInternalIndexSet(", 0) == 0;
    if (!set && l.rfind("Assign(", 0) != 0) continue;
    std::vector<int> fields;
    for (size_t at = l.size(); (at = l.rfind(", ", at - 1)) != std::string::npos && fields.size() < 3;)
      fields.push_back(std::atoi(l.c_str() + at + 2));
    const int seq = set ? fields[1] : fields[0];
    const int stretch = set ? (fields[0] == 0 ? 1 : 3) : seq <= 34 ? 0 : 2;
    seen.emplace_back(stretch, seq);
  }
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  std::vector<int> pass0, pass1;
  for (auto [stretch, seq] : seen) {
    if (stretch == 1) pass0.push_back(seq);
    if (stretch == 3) pass1.push_back(seq);
  }
  std::vector<int> block(28);
  for (int i = 0; i < 28; ++i) block[i] = 35 + i;
  EXPECT_EQ(pass0, block);
  EXPECT_EQ(pass1, block);
  EXPECT_EQ(seen.front(), std::make_pair(0, 1));
  EXPECT_EQ(seen.back(), std::make_pair(3, 62));
}

// Stands in for the frame's assigner: hands nothing to the host, notes
// the kind of value each statement hands.
struct KindNotes {
  template <class V>
  static std::string kindOf(const V& value) {
    if constexpr (std::is_same_v<V, ZQ_SpecType>) return "spec";
    else if constexpr (std::is_same_v<V, bool>) return "logical";
    else if constexpr (std::is_integral_v<V>) return "int";
    else if constexpr (std::is_floating_point_v<V>) return "real";
    else if constexpr (std::is_convertible_v<V, const char*>) return "text";
    else return static_cast<const KRValue&>(value).IsSet() ? "set" : "text";
  }
  template <class Target, class V>
  void operator()(int seq, Target&&, const V& value) {
    kinds[seq].insert(kindOf(value));
  }
  template <class V>
  void set(int seq, ZQ_Set&, const V& value) {
    kinds[seq].insert(kindOf(value));
  }
  void presence(int seq, ZQ_Set& internalSet, bool exists) {
    set(seq, internalSet, ZQ_IntSetValue(1, exists ? 1 : 0));
  }
  std::map<int, std::set<std::string>> kinds;
};

// Every statement hands its value in the kind the stage gives it: integers
// where the stage gives integers (a real 0 is not an integer 0).
TEST(Stage, ValueKinds) {
  Sheet s(true);
  ASSERT_TRUE(s.fs.Build().ok) << s.fs.Error();
  for (auto [path, value] : {std::pair<const char*, KRValue>{"NHYPASS", KRValue(3)},
                             {"NR", KRValue(2)}, {"RTYPE", KRValue("USERREACTION")},
                             {"NINT", KRValue(2)}, {"HEATOPT", KRValue("Dynamic")}})
    ASSERT_TRUE(s.fs.SetValue(std::string("S.") + path, value)) << s.fs.Error();
  ASSERT_TRUE(s.fs.Build().ok) << s.fs.Error();
  KindNotes notes;
  s.stage->globalDefaults(notes);
  s.stage->internalSets(notes);
  s.stage->assignments(notes);
  auto in = [](int seq, std::initializer_list<std::pair<int, int>> ranges) {
    for (auto [first, last] : ranges)
      if (seq >= first && seq <= last) return true;
    return false;
  };
  auto expected = [&](int seq) -> std::string {
    if (in(seq, {{65, 65}, {67, 68}, {70, 70}, {73, 73}, {80, 80}, {83, 83}, {104, 104},
                 {106, 106}, {150, 150}, {179, 179}, {223, 225}, {234, 236}}))
      return "int";
    if (in(seq, {{20, 20}, {105, 105}, {109, 109}, {112, 121}, {125, 126}, {128, 128},
                 {130, 131}, {133, 135}, {137, 137}, {139, 142}, {144, 144}, {146, 149},
                 {151, 151}, {153, 153}, {160, 170}, {175, 175}, {183, 183}, {189, 189},
                 {196, 196}, {198, 198}, {200, 200}, {203, 203}, {205, 205}, {208, 208},
                 {213, 213}, {220, 222}, {237, 244}}))
      return "spec";
    if (in(seq, {{35, 62}, {71, 71}, {81, 81}, {84, 84}, {88, 90}, {93, 98}, {171, 171},
                 {187, 187}, {212, 212}, {214, 214}}))
      return "set";
    if (in(seq, {{1, 1}, {64, 64}, {69, 69}, {72, 72}, {74, 79}, {82, 82}, {85, 85},
                 {91, 92}, {132, 132}, {159, 159}, {210, 210}, {215, 219}, {226, 231},
                 {233, 233}, {245, 248}}))
      return "text";
    return "real";
  };
  for (const auto& [seq, kinds] : notes.kinds)
    EXPECT_EQ(kinds, std::set<std::string>{expected(seq)}) << "statement " << seq;
  // The integer statements this configuration reaches, among them.
  for (int seq : {65, 104, 106, 150, 179, 223, 234, 235})
    EXPECT_EQ(notes.kinds.count(seq), 1u) << "statement " << seq;
  EXPECT_GT(notes.kinds.size(), 210u);  // most of the 248 statements
}

// An option value outside its list is refused, naming the model, the
// member and the value; the member keeps its value.  The holdup bases
// carry their range 1 to 3; a reaction's phase exists once NR is given.
TEST(Stage, OptionOutsideItsListIsRefused) {
  struct Case {
    const char* member;
    KRValue bad;
    std::string kept;  // the value the member keeps, as text
    std::function<std::string(ZQ_STAGE&)> now;
  };
  auto text = [](const char* v) { return std::string(v); };
  const Case cases[] = {
      {"H_TYPE", KRValue("Conical"), "Flat", [&](ZQ_STAGE& m) { return text(m.H_TYPE.v()); }},
      {"RTYPE", KRValue("ARRHENIUS"), "POWERLAW", [&](ZQ_STAGE& m) { return text(m.RTYPE.v()); }},
      {"HEATOPT", KRValue("Steam"), "Constant duty", [&](ZQ_STAGE& m) { return text(m.HEATOPT.v()); }},
      {"RPHASE(1)", KRValue("S"), "L", [&](ZQ_STAGE& m) { return text(m.RPHASE(1).v()); }},
      {"LHOLDBASIS", KRValue(4), "1", [](ZQ_STAGE& m) { return std::to_string(m.LHOLDBASIS.v()); }},
      {"VHOLDBASIS", KRValue(0), "1", [](ZQ_STAGE& m) { return std::to_string(m.VHOLDBASIS.v()); }},
      {"FLOWOPT", KRValue("Sideways"), "Adjacent", [&](ZQ_STAGE& m) { return text(m.FLOWOPT.v()); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    Sheet s(false);
    ASSERT_TRUE(s.fs.SetValue("S.NR", KRValue(2))) << s.fs.Error();
    ASSERT_TRUE(s.fs.Build().ok) << s.fs.Error();
    EXPECT_FALSE(s.fs.SetValue(std::string("S.") + c.member, c.bad));
    const std::string said = s.fs.Error();
    const std::string member = std::string(c.member).substr(0, std::string(c.member).find('('));
    for (const std::string& part : {std::string("S"), member, c.bad.Text()})
      EXPECT_NE(said.find(part), std::string::npos) << said;
    ASSERT_TRUE(s.fs.Build().ok) << s.fs.Error();
    EXPECT_EQ(c.now(*s.stage), c.kept);
  }
}

}  // namespace
