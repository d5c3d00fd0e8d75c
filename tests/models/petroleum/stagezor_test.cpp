// The petroleum-column stage's structure: its exports and members as the
// host registers them, and its assignments (defaults, the column's ends,
// the choice of sub-models, what they are told, the duty's specification).
#include "models/petroleum/stagezor/stagezor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/zek/zek_assembly.h"

// Checks one column-stage model in three tests. The first makes a bare model through the C factory
// and inspects its registered members without a flowsheet. The other two put the stage in a small
// two-component flowsheet through Sheet, which builds, applies options and builds again, so that
// what they read reflects the options. The configurations are rows of a table, each naming the
// sub-models that should exist, the expected specification of the duty and optional extra checks.
// Each row gets its own flowsheet, so no state passes between cases.
extern "C" ZQ_ModelType* STAGEZORFactory();
extern "C" int _CompatibilitySTAGEZOR;
extern "C" int _JacDataSTAGEZOR;
extern "C" int* STAGEZORPropertyInfo();

namespace {

// Turns a description into text that can be compared by content, since building a std::string from
// a null pointer is undefined. The added quotes keep a null pointer (null) apart from a
// description that reads "null" in quotes.
std::string Text(const char* s) { return s ? std::string("\"") + s + "\"" : "null"; }

TEST(Stagezor, ExportsIdentityAndMembersAsRegistered) {
  EXPECT_EQ(_CompatibilitySTAGEZOR, 5);
  EXPECT_EQ(_JacDataSTAGEZOR, 22);
  EXPECT_EQ(*STAGEZORPropertyInfo(), 0);
  ZQ_ModelType* m = STAGEZORFactory();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->RefCount(), 1u);
  EXPECT_EQ(std::string(m->ZQ_DefaultDESCRIPTION()), std::string("Model STAGEZOR\t2006.5"));
  // Only the length is compared here. The description above has the same length: 6 for "Model "
  // with its space, 8 for the name, 1 for the tab and 6 for the version make 21.
  EXPECT_EQ(std::string(ZQ_STAGEZOR::ZQ_ContainerId()).size(), 21u);
  // The match ignores letter case but needs the version after the tab, as the failing name without
  // it on the next line shows.
  EXPECT_TRUE(m->ContainerDerivesFrom("MODEL STAGEZOR\t2006.5"));
  EXPECT_FALSE(m->ContainerDerivesFrom("Model STAGEZOR"));

  // The base's component list, then the 330 members: the global links in
  // lower-case name order, REVERSEFLOW, then the stage's own.
  std::vector<ZQ_Type*> p = m->Properties();
  // The positions that follow depend on this order: index 0 is the component list, 1 to 30 the
  // global links, 31 REVERSEFLOW and 32 to 330 the stage's own members. A member added or moved
  // shifts the later indices.
  ASSERT_EQ(p.size(), 331u);
  EXPECT_EQ(p[1]->Name(), "DEL_PL");
  EXPECT_EQ(p[30]->Name(), "ZERO");
  EXPECT_EQ(p[31]->Name(), "REVERSEFLOW");
  EXPECT_EQ(p[32]->Name(), "TIMESCALER");
  EXPECT_EQ(p[330]->Name(), "PFLASH2WON");
  std::vector<std::string> globals;
  for (int i = 1; i <= 30; ++i) {
    std::string n = p[static_cast<size_t>(i)]->Name();
    // Folding the case matters for the order because the underscore sorts after upper-case letters
    // but before lower-case ones. For instance DEL_X would come after DELTA as written, but del_x
    // comes before delta.
    std::transform(n.begin(), n.end(), n.begin(), ::tolower);
    globals.push_back(n);
  }
  EXPECT_TRUE(std::is_sorted(globals.begin(), globals.end()));
  // The 14 presence sets and 4 workspace sets just before their arrays.
  int sets = 0;
  // Stops one short of the end because the body reads the member after the current one.
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    const std::string& n = p[i]->Name();
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test
    // that doesn't search the rest of the name.
    if (n.rfind("ZQ_", 0) != 0) continue;
    ++sets;
    // Ties each set to its array by position and by name: a set called ZQ_PFLASH2_SET1 must be
    // followed directly by PFLASH2.
    EXPECT_EQ("ZQ_" + p[i + 1]->Name() + "_SET1", n);
  }
  EXPECT_EQ(sets, 18);

  // The texts are matched exactly, so the trailing space in the entry for Q counts. A nullptr
  // entry expects no description at all, which differs from an empty one.
  const std::vector<std::pair<std::string, const char*>> described = {
      {"Q", "Actual duty "},
      {"T", "Temperature"},
      {"T_STAGE", "Temperature"},
      {"HL_EQ", "Equilibrium liquid Molar enthalpy"},
      {"MWL2_EQ", "Equilibrium Liquid 2 molecular weight"},
      {"FLOOD_CALC", "Perform flooding calculations for simple trays"},
      {"PACK_FAC", "Packing factor for simple packing calculations"},
      {"DIAM", "Diameter of vessel"},
      {"F_MAX", "Flow rate upper limit (kmol/hr)"},
      {"WD_OVER", "Water draw overflow rate"},
      {"DEL_PL", nullptr},
      {"ONEDUM", nullptr},
      {"FV_OUT_EQ", nullptr},
      {"IN_LIQ", nullptr}};
  for (const auto& [name, description] : described) {
    auto it = std::find_if(p.begin(), p.end(), [&](ZQ_Type* t) { return t->Name() == name; });
    // This has to be fatal, because the next line dereferences the iterator.
    ASSERT_NE(it, p.end()) << name;
    EXPECT_EQ(Text((*it)->Description()), Text(description)) << name;
  }

  std::vector<std::string> ports;
  for (ZQ_Type* t : p) {
    // A negative code marks a member that is not a port. The rest become "name direction code"
    // strings, so the comparison below covers the order of the ports too; in it the IN_ ports
    // carry 4 and the OUT_ ports 8.
    if (t->HostPortTypeCode() < 0) continue;
    ports.push_back(t->Name() + " " + std::to_string(t->Direction()) + " " + std::to_string(t->HostPortTypeCode()));
  }
  EXPECT_EQ(ports, (std::vector<std::string>{"VAPDRAW 8 0", "LIQDRAW 8 0", "RELIEF 8 0", "FAB 4 0", "FON 4 0",
                                             "IN_LIQ 4 0", "OUT_LIQ 8 0", "OUT_WD 8 0", "IN_VAP 4 0",
                                             "OUT_VAP 8 0", "IN_HS 4 2", "OUT_HS 8 2"}));
  // No flowsheet does this for the bare model, so the test sets the dimensions itself before
  // reading them from the arrays.
  m->SetDims();
  int arrays = 0;
  for (ZQ_Type* t : p)
    if (auto* a = dynamic_cast<ZQ_Matrix*>(t)) {
      ++arrays;
      EXPECT_GE(a->Dimensions(), 1) << t->Name();
    }
  EXPECT_EQ(arrays, 82);
  // Gives back the single reference counted after the factory call. It comes last because p holds
  // raw pointers to the model's members.
  m->Release();
}

// --- assignments ------------------------------------------------------------------

const char* const kSubModels[] = {"PFLASH2", "PFLASH2EQ", "PFLASH2W", "PFLASH2WEQ", "PVAPOUT",
                                  "PVAPOUT2", "PLIQOUT", "TRAY_FLOOD", "PACK_FLOOD", "PVAPHYT",
                                  "PFLASH2AB", "PFLASH2WAB", "PFLASH2ON", "PFLASH2WON"};

// A stage S alone on benzene-toluene with the given stubs, built twice
// (the globals exist after the first build) with its options in between.
struct Sheet {
  // The stubs are connected before the first build, the options set between the two. Failures are
  // only recorded, since GoogleTest's fatal assertions cannot be used in a constructor.
  Sheet(const std::vector<std::pair<std::string, KRValue>>& options,
        const std::vector<std::pair<std::string, std::string>>& stubs) {
    EXPECT_TRUE(fs.SetComponents("Default", "BENZENE\"TOLUENE\"")) << fs.Error();
    stage = static_cast<ZQ_STAGEZOR*>(fs.AddModel("STAGEZOR", "S"));
    EXPECT_NE(stage, nullptr) << fs.Error();
    for (const auto& [port, name] : stubs) EXPECT_TRUE(fs.ConnectStub("S." + port, name)) << fs.Error();
    EXPECT_TRUE(fs.Build().ok) << fs.Error();
    for (const auto& [path, value] : options) EXPECT_TRUE(fs.SetValue("S." + path, value)) << fs.Error();
    EXPECT_TRUE(fs.Build().ok) << fs.Error();
  }
  zek::Flowsheet fs;
  // Points at the model obtained from fs and is not deleted here; use it only while the Sheet
  // exists.
  ZQ_STAGEZOR* stage = nullptr;
};

// The trailing fields have defaults, so a row can stop after its sub-model list and then expects a
// fixed duty and no further checks.
struct AssignmentCase {
  std::string name;
  std::vector<std::pair<std::string, KRValue>> options;
  std::vector<std::pair<std::string, std::string>> stubs;
  std::vector<std::string> present;  // sub-models that exist, the others do not
  ZQ_SpecType qr = ZQ_Fixed;
  // The default does nothing rather than being empty, because calling an empty std::function
  // throws.
  std::function<void(ZQ_STAGEZOR&)> more = [](ZQ_STAGEZOR&) {};
};

TEST(Stagezor, AssignmentsOverConfigurations) {
  const std::vector<std::string> plain = {"PFLASH2", "PFLASH2AB", "PFLASH2ON"};
  // Takes its list by value and puts the plain names in front of that copy: with({"PVAPHYT"})
  // gives PFLASH2, PFLASH2AB, PFLASH2ON, PVAPHYT.
  auto with = [&](std::vector<std::string> more) {
    more.insert(more.begin(), plain.begin(), plain.end());
    return more;
  };
  const std::vector<AssignmentCase> cases = {
      // The first stage of three: no liquid in, no vapour up.
      {"defaults", {}, {}, plain, ZQ_Fixed,
       [](ZQ_STAGEZOR& s) {
         EXPECT_EQ(s.STAGENUMBER.v(), 1);
         EXPECT_EQ(s.NSTAGE.v(), 3);
         EXPECT_EQ(s.HYPASS.v().SetSize(), 0);
         EXPECT_EQ(s.COMPKELMA.v().SetSize(), 0);
         EXPECT_EQ(s.QR.v(), 0.0);
         EXPECT_EQ(s.IN_LIQ.F.Spec(), ZQ_Fixed);
         EXPECT_EQ(s.IN_LIQ.F.v(), 0.0);
         EXPECT_EQ(s.IN_LIQ.FRAC.v(), 1.0);
         EXPECT_EQ(s.IN_LIQ.Z("TOLUENE").Spec(), ZQ_Fixed);
         EXPECT_EQ(s.OUT_VAP.F.Spec(), ZQ_Fixed);
         EXPECT_EQ(s.IN_VAP.F.Spec(), ZQ_Free);
         EXPECT_EQ(s.MC("BENZENE").Spec(), ZQ_Initial);
         EXPECT_EQ(s.T.Spec(), ZQ_Free);
         EXPECT_EQ(s.V.Spec(), ZQ_Fixed);
         EXPECT_EQ(s.Y("BENZENE").v(), 0.5);
         EXPECT_EQ(s.TIMESCALER.v(), 3600.0);
         // HYPASS is empty by default, so panel 1 has no element and the lookup gives null.
         EXPECT_EQ(s.LEVELPM0.Element(1), nullptr);
       }},
      // Packing with flooding on a middle stage: the flooding element told
      // its method, the hydraulic vapour with the whole list.
      {"packing flooding",
       {{"STAGENUMBER", KRValue(2)},
        {"NHYPASS", KRValue(7)},
        {"FLOOD_CALC", KRValue("Yes")},
        {"PACK_FLOOD_CALC_METH", KRValue("Kister-Gill")}},
       {},
       with({"PACK_FLOOD", "PVAPHYT"}),
       ZQ_Fixed,
       [](ZQ_STAGEZOR& s) {
         // Compares the characters; EXPECT_EQ on C strings would compare addresses.
         EXPECT_STREQ(s.PACK_FLOOD(1).FLOOD_CALC_METH.v(), "Kister-Gill");
         EXPECT_EQ(s.COMPKELMA.v().SetSize(), 2);
         EXPECT_EQ(s.Y_HYT("TOLUENE").v(), 0.5);
         EXPECT_EQ(s.IN_LIQ.F.Spec(), ZQ_Free);
       }},
      // On the last stage no flooding element, the vapour inlet closed.
      {"packing flooding, last stage",
       {{"STAGENUMBER", KRValue(3)}, {"NHYPASS", KRValue(7)}, {"FLOOD_CALC", KRValue("Yes")}},
       {},
       with({"PVAPHYT"}),
       ZQ_Fixed,
       [](ZQ_STAGEZOR& s) {
         EXPECT_EQ(s.COMPKELMA.v().SetSize(), 2);
         EXPECT_EQ(s.IN_VAP.F.Spec(), ZQ_Fixed);
         EXPECT_EQ(s.IN_VAP.T.Spec(), ZQ_Fixed);
         EXPECT_EQ(s.IN_LIQ.F.Spec(), ZQ_Free);
       }},
      {"tray flooding", {{"STAGENUMBER", KRValue(2)}, {"FLOOD_CALC", KRValue("Yes")}}, {},
       with({"TRAY_FLOOD", "PVAPHYT"})},
      // A single-stage column: both ends.
      {"single stage", {{"NSTAGE", KRValue(1)}, {"FLOOD_CALC", KRValue("Yes")}}, {}, with({"PVAPHYT"}), ZQ_Fixed,
       [](ZQ_STAGEZOR& s) {
         // With NSTAGE 1 and the stage number left at 1, the stage is first and last at once, so
         // the closings of both ends apply together. As on any last stage here, flooding adds
         // PVAPHYT but no flooding element.
         EXPECT_EQ(s.IN_LIQ.F.Spec(), ZQ_Fixed);
         EXPECT_EQ(s.IN_VAP.F.Spec(), ZQ_Fixed);
         EXPECT_EQ(s.OUT_VAP.F.Spec(), ZQ_Fixed);
       }},
      // Three panels: the per-panel defaults, the levels at time 0 from the
      // current levels.
      {"three panels", {{"STAGENUMBER", KRValue(2)}, {"NHYPASS", KRValue(3)}}, {}, with({"PVAPHYT"}), ZQ_Fixed,
       [](ZQ_STAGEZOR& s) {
         EXPECT_EQ(s.HYPASS.v().SetSize(), 3);
         EXPECT_EQ(s.HT_WEIRM(3).v(), 0.05);
         EXPECT_EQ(s.A_ACTFRACM(3).Spec(), ZQ_Fixed);
         EXPECT_EQ(s.LEVELPM0(2).Spec(), ZQ_Fixed);
       }},
      // A thermal efficiency: the equilibrium flash of its own, told the
      // efficiency type; the vapour's own property model.
      {"vapour efficiency, Murphree",
       {{"THERMALEFFTYPE", KRValue("Vapor")}, {"EFFTYPE", KRValue("Murphree")}},
       {},
       {"PFLASH2EQ", "PVAPOUT", "PVAPHYT", "PFLASH2AB", "PFLASH2ON"},
       ZQ_Fixed,
       [](ZQ_STAGEZOR& s) { EXPECT_STREQ(s.PFLASH2EQ(1).EFFTYPE.v(), "Murphree"); }},
      {"free water, liquid efficiency",
       {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}, {"THERMALEFFTYPE", KRValue("Liquid")}},
       {},
       {"PFLASH2WEQ", "PLIQOUT", "PFLASH2AB", "PFLASH2ON"}},
      {"free water, liquid efficiency, Murphree",
       {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")},
        {"THERMALEFFTYPE", KRValue("Liquid")},
        {"EFFTYPE", KRValue("Murphree")}},
       {},
       {"PFLASH2WEQ", "PLIQOUT", "PVAPHYT", "PFLASH2AB", "PFLASH2ON"},
       ZQ_Fixed,
       [](ZQ_STAGEZOR& s) { EXPECT_STREQ(s.PFLASH2WEQ(1).EFFTYPE.v(), "Murphree"); }},
      // The efficiency's text in another letter case.
      {"vapour efficiency, lower case", {{"THERMALEFFTYPE", KRValue("vapor")}}, {},
       {"PFLASH2EQ", "PVAPOUT", "PFLASH2AB", "PFLASH2ON"}},
      {"free-water feeds", {{"FEEDVALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}}, {},
       {"PFLASH2", "PFLASH2WAB", "PFLASH2WON"}},
      {"a stream from above", {}, {{"FAB", "a1"}}, with({"PVAPOUT2"}), ZQ_Fixed,
       [](ZQ_STAGEZOR& s) {
         // The second index is the name of the connected stub, so the element exists for a1
         // because FAB was connected to it.
         EXPECT_EQ(s.X_AB("BENZENE", "a1").v(), 0.5);
         EXPECT_EQ(s.P_RATAB("a1").Spec(), ZQ_Fixed);
       }},
      // The duty follows the heat ports under "Constant duty".
      {"heat in, no outlet", {}, {{"IN_HS", "h1"}}, plain, ZQ_Free},
      {"heat in and outlet", {}, {{"IN_HS", "h1"}, {"OUT_HS", ""}}, plain, ZQ_Fixed},
      {"constant temperature", {{"HEATOPT", KRValue("Constant temperature")}}, {}, plain, ZQ_Free},
      {"LMTD", {{"HEATOPT", KRValue("LMTD")}}, {}, plain, ZQ_Free},
      {"condensing keeps the fixed duty", {{"HEATOPT", KRValue("Condensing")}}, {}, plain, ZQ_Fixed},
      {"draws", {}, {{"LIQDRAW", "d1"}, {"VAPDRAW", "v1"}}, plain, ZQ_Fixed,
       [](ZQ_STAGEZOR& s) {
         EXPECT_EQ(s.FL_OVER("d1").v(), 0.0);
         EXPECT_EQ(s.FV_OVER("v1").v(), 0.0);
         EXPECT_EQ(s.FML("d1").Spec(), ZQ_Fixed);
       }},
  };
  for (const AssignmentCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet s(c.options, c.stubs);
    ZQ_STAGEZOR& st = *s.stage;
    for (const char* name : kSubModels) {
      const bool wanted = std::count(c.present.begin(), c.present.end(), name) > 0;
      // The set is found by its path, so one loop serves all the names. A failed lookup and a
      // member of another type both give null from the cast, which the next check catches.
      auto* set = dynamic_cast<ZQ_INTEGERSET*>(s.fs.Find("S.ZQ_" + std::string(name) + "_SET1"));
      ASSERT_NE(set, nullptr) << name;
      // Absent sub-models are checked as strictly as present ones: size 1 if the row lists the
      // name, otherwise 0.
      EXPECT_EQ(set->v().SetSize(), wanted ? 1 : 0) << name;
    }
    EXPECT_EQ(st.QR.Spec(), c.qr);
    c.more(st);
  }
}

// The levels at time 0 take the current levels at each build, on a middle
// stage with 1 to 4 panels only.
TEST(Stagezor, PanelLevelsAtTimeZeroFollowTheLevels) {
  // One count inside the range and two above it.
  for (int panels : {3, 5, 6}) {
    SCOPED_TRACE(panels);
    Sheet s({{"STAGENUMBER", KRValue(2)}, {"NHYPASS", KRValue(panels)}}, {});
    // A value unlike the 1.0 expected without copying, so the two outcomes can be told apart. It
    // is set after Sheet's builds, so only the build below can carry it over: 3 panels give 0.37,
    // while 5 and 6 keep 1.0.
    s.stage->LEVELPM(2).SetValue(0.37);
    ASSERT_TRUE(s.fs.Build().ok) << s.fs.Error();
    EXPECT_EQ(s.stage->LEVELPM0(2).v(), panels == 3 ? 0.37 : 1.0);
  }
}

}  // namespace
