// The petroleum-column reboiler stage: its exports and members as the host
// registers them, its assignments, the statements each configuration sends
// with their trees, and the values its equations fix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "models/petroleum/reboilerzor/reboilerzor.h"
#include "tests/support/model_sheet.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/message_log.h"

extern "C" ZQ_ModelType* REBOILERZORFactory();
extern "C" int _CompatibilityREBOILERZOR;
extern "C" int _JacDataREBOILERZOR;
extern "C" int* REBOILERZORPropertyInfo();

namespace {

using namespace model_sheet;
using property_test::Of;
using Names = std::vector<std::string>;
using Options = std::vector<std::pair<std::string, KRValue>>;
using Stubs = std::vector<std::pair<std::string, std::string>>;

std::string Text(const char* s) { return s ? std::string("\"") + s + "\"" : "null"; }

TEST(Reboilerzor, ExportsIdentityAndMembersAsRegistered) {
  EXPECT_EQ(_CompatibilityREBOILERZOR, 5);
  EXPECT_EQ(_JacDataREBOILERZOR, 22);
  EXPECT_EQ(REBOILERZORPropertyInfo(), REBOILERZORPropertyInfo());
  EXPECT_EQ(*REBOILERZORPropertyInfo(), 0);
  ZQ_ModelType* m = REBOILERZORFactory();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->RefCount(), 1u);
  EXPECT_EQ(std::string(m->ZQ_DefaultDESCRIPTION()), std::string("Model REBOILERZOR\t2006.5"));
  EXPECT_TRUE(m->ContainerDerivesFrom("model reboilerzor\t2006.5"));
  EXPECT_FALSE(m->ContainerDerivesFrom("Model REBOILERZOR"));

  // The base's component list, then the 238 members: 30 global links, the
  // others in declaration order with each presence set before its array.
  std::vector<ZQ_Type*> p = m->Properties();
  ASSERT_EQ(p.size(), 239u);
  EXPECT_EQ(p[31]->Name(), "TIMESCALER");
  EXPECT_EQ(p[216]->Name(), "OUT_HS");
  EXPECT_EQ(p[217]->Name(), "ZQ_PFLASH2_SET1");
  EXPECT_EQ(p[218]->Name(), "PFLASH2");
  EXPECT_EQ(p[238]->Name(), "PFLASH2WON");
  int sets = 0;
  for (size_t i = 0; i + 1 < p.size(); ++i)
    if (p[i]->Name().rfind("ZQ_", 0) == 0) {
      ++sets;
      EXPECT_EQ("ZQ_" + p[i + 1]->Name() + "_SET1", p[i]->Name());
    }
  EXPECT_EQ(sets, 11);

  // The texts as users see them, slips included.
  const std::vector<std::pair<std::string, const char*>> described = {
      {"Q", "Actual duty "},
      {"QHT", "Heat transfered from condensing medium"},
      {"QL", "Heat transfered from medium assuming complete condensation/evaporation"},
      {"HL_EQ", "Equilibrium liquid Molar enthalpy"},
      {"UENV", "Heat trans. coeff. for heat transfer to environment"},
      {"NHYPASS", "KELMA Hydraulics Option"},
      {"F_MAX", "Flow rate upper limit (kmol/hr)"},
      {"TAMB", "Ambient Temperature"},
      {"FV_OUT", nullptr},
      {"MWS", nullptr},
      {"DEL_PL", nullptr}};
  for (const auto& [name, description] : described) {
    auto it = std::find_if(p.begin(), p.end(), [&](ZQ_Type* t) { return t->Name() == name; });
    ASSERT_NE(it, p.end()) << name;
    EXPECT_EQ(Text((*it)->Description()), Text(description)) << name;
  }
  std::vector<std::string> ports;
  for (ZQ_Type* t : p)
    if (t->HostPortTypeCode() >= 0)
      ports.push_back(t->Name() + " " + std::to_string(t->Direction()) + " " + std::to_string(t->HostPortTypeCode()));
  EXPECT_EQ(ports, (Names{"VAPDRAW 8 0", "LIQDRAW 8 0", "RELIEF 8 0", "FAB 4 0", "FON 4 0", "IN_LIQ 4 0",
                          "OUT_B 8 0", "OUT_WD 8 0", "OUT_VAP 8 0", "IN_HS 4 2", "OUT_HS 8 2"}));

  // A copy carries the equation bookkeeping.
  auto* r = static_cast<ZQ_REBOILERZOR*>(m);
  r->m_firstGroup = 7;
  r->m_eqnCount = 38;
  r->m_nzCount = 91;
  ZQ_REBOILERZOR copy(false);
  copy = *r;
  EXPECT_EQ(copy.m_firstGroup, 7);
  EXPECT_EQ(copy.m_eqnCount, 38);
  EXPECT_EQ(copy.m_nzCount, 91);
  m->Release();
}

// --- assignments ------------------------------------------------------------------

const char* const kSubModels[] = {"PFLASH2",  "PFLASH2EQ", "PFLASH2W",   "PFLASH2WEQ", "PVAPOUT",   "PVAPOUT2",
                                  "PLIQOUT",  "PFLASH2AB", "PFLASH2WAB", "PFLASH2ON",  "PFLASH2WON"};

// The reboiler R alone on `components` with the given stubs, built twice
// (the globals exist after the first build) with its options in between.
struct Sheet {
  Sheet(const Options& options, const Stubs& stubs, const char* components = "BENZENE\"TOLUENE\"") {
    EXPECT_TRUE(fs.SetComponents("Default", components)) << fs.Error();
    r = static_cast<ZQ_REBOILERZOR*>(fs.AddModel("REBOILERZOR", "R"));
    EXPECT_NE(r, nullptr) << fs.Error();
    for (const auto& [port, name] : stubs) EXPECT_TRUE(fs.ConnectStub("R." + port, name)) << fs.Error();
    EXPECT_TRUE(fs.Build().ok) << fs.Error();
    for (const auto& [path, value] : options) EXPECT_TRUE(fs.SetValue("R." + path, value)) << fs.Error();
    EXPECT_TRUE(fs.Build().ok) << fs.Error();
  }
  zek::Flowsheet fs;
  ZQ_REBOILERZOR* r = nullptr;
};

struct AssignmentCase {
  std::string name;
  Options options;
  Stubs stubs;
  Names present;  // sub-models that exist, the others do not
  ZQ_SpecType qr = ZQ_Fixed;
  std::function<void(ZQ_REBOILERZOR&)> more = [](ZQ_REBOILERZOR&) {};
  const char* components = "BENZENE\"TOLUENE\"";
};

TEST(Reboilerzor, AssignmentsOverConfigurations) {
  const Names plain = {"PFLASH2", "PFLASH2AB", "PFLASH2ON"};
  const std::vector<AssignmentCase> cases = {
      {"defaults", {}, {}, plain, ZQ_Fixed,
       [](ZQ_REBOILERZOR& s) {
         EXPECT_EQ(s.NSTAGE.v(), 3);
         EXPECT_EQ(s.HYPASS.v().SetSize(), 0);
         EXPECT_EQ(s.E.Spec(), ZQ_Free);
         EXPECT_EQ(s.MC("BENZENE").Spec(), ZQ_Initial);
         EXPECT_EQ(s.V.Spec(), ZQ_Fixed);
         EXPECT_EQ(s.DIAM.Spec(), ZQ_Fixed);
         EXPECT_EQ(s.VESHEAD.Spec(), ZQ_Fixed);
         EXPECT_EQ(s.QHT.m_lower, -1e10);
         EXPECT_EQ(s.TIMESCALER.v(), 3600.0);
         EXPECT_EQ(s.DEL_VL1.v(), -0.005);
         EXPECT_EQ(s.UENV.v(), 0.0005);
         EXPECT_EQ(s.EQUIPCP.v(), 0.5);
         EXPECT_EQ((*s.TAMB).Spec(), ZQ_Fixed);
         EXPECT_EQ((*s.PI).v(), 3.141593);
         EXPECT_STREQ(s.LIQUIDHEAD.v(), "No");
         EXPECT_STREQ(s.EFFTYPE.v(), "Vaporization");
       }},
      // Every default composition 1/n, counted at the statement.
      {"four components", {}, {{"FAB", "a1"}, {"FON", "f1"}}, {"PFLASH2", "PVAPOUT2", "PFLASH2AB", "PFLASH2ON"},
       ZQ_Fixed,
       [](ZQ_REBOILERZOR& s) {
         for (const char* c : {"WATER", "BENZENE", "TOLUENE", "ETHANOL"}) {
           for (auto* x : {&s.Y, &s.Y_EQ, &s.X, &s.X_EQ, &s.X1, &s.X1_EQ, &s.X2, &s.X2_EQ})
             EXPECT_EQ((*x)(c).v(), 0.25) << c;
           for (auto* x : {&s.X_AB, &s.X1_AB, &s.X2_AB, &s.Y_AB}) EXPECT_EQ((*x)(c, "a1").v(), 0.25) << c;
         }
       },
       "WATER\"BENZENE\"TOLUENE\"ETHANOL\""},
      {"three panels", {{"NHYPASS", KRValue(3)}}, {}, plain, ZQ_Fixed,
       [](ZQ_REBOILERZOR& s) {
         const KRValue& h = s.HYPASS.v();
         ASSERT_EQ(h.SetSize(), 3);
         for (int k = 0; k < 3; ++k) EXPECT_EQ(h.Integer(k), k + 1);
       }},
      // Two streams from above: both named, their pressure ratios fixed at
      // 1, the outlet vapour's model sized in the second pass.
      {"two streams from above", {}, {{"FAB", "a1"}, {"FAB", "a2"}}, {"PFLASH2", "PVAPOUT2", "PFLASH2AB", "PFLASH2ON"},
       ZQ_Fixed,
       [](ZQ_REBOILERZOR& s) {
         EXPECT_EQ(s.ABOVES.v().SetSize(), 2);
         for (const char* a : {"a1", "a2"}) {
           EXPECT_EQ(s.P_RATAB(a).v(), 1.0);
           EXPECT_EQ(s.P_RATAB(a).Spec(), ZQ_Fixed);
         }
       }},
      // The four states of the heat ports under "Constant duty".
      {"heat arriving", {}, {{"IN_HS", "h1"}}, plain, ZQ_Free},
      {"heat outlet", {}, {{"OUT_HS", ""}}, plain, ZQ_Fixed},
      {"heat through", {}, {{"IN_HS", "h1"}, {"OUT_HS", ""}}, plain, ZQ_Fixed},
      {"dynamic medium", {{"HEATOPT", KRValue("Dynamic")}}, {}, plain, ZQ_Free},
      {"condensing medium", {{"HEATOPT", KRValue("condensing")}}, {}, plain, ZQ_Free},
      {"evaporating keeps the fixed duty", {{"HEATOPT", KRValue("Evaporating")}}, {}, plain, ZQ_Fixed},
      // Murphree efficiency without feeds on the stage falls back to
      // "Vaporization" (132), below the user's value, which stands; with a
      // vapour feed the equilibrium flash is told (130).
      {"Murphree without feeds", {{"EFFTYPE", KRValue("Murphree")}}, {}, plain, ZQ_Fixed,
       [](ZQ_REBOILERZOR& s) { EXPECT_STREQ(s.EFFTYPE.v(), "Murphree"); }},
      {"Murphree with a vapour feed",
       {{"EFFTYPE", KRValue("Murphree")}, {"ONSVAP", ZQ_StrSetValue("f1\"")}, {"THERMALEFFTYPE", KRValue("Vapor")}},
       {{"FON", "f1"}},
       {"PFLASH2EQ", "PVAPOUT", "PFLASH2AB", "PFLASH2ON"},
       ZQ_Fixed,
       [](ZQ_REBOILERZOR& s) {
         EXPECT_STREQ(s.EFFTYPE.v(), "Murphree");
         EXPECT_STREQ(s.PFLASH2EQ(1).EFFTYPE.v(), "Murphree");
         EXPECT_EQ(s.COMPKELMA.v().SetSize(), 0);
       }},
      {"free water, liquid efficiency",
       {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}, {"THERMALEFFTYPE", KRValue("Liquid")}},
       {},
       {"PFLASH2WEQ", "PLIQOUT", "PFLASH2AB", "PFLASH2ON"}},
      {"vapour-liquid efficiency", {{"THERMALEFFTYPE", KRValue("Vapor-Liquid")}}, {},
       {"PFLASH2EQ", "PFLASH2AB", "PFLASH2ON"}},
      {"free-water feeds", {{"FEEDVALIDPHASES", KRValue("vapor-liquid-freewater")}}, {},
       {"PFLASH2", "PFLASH2WAB", "PFLASH2WON"}},
      {"draws", {}, {{"LIQDRAW", "d1"}, {"VAPDRAW", "v1"}}, plain, ZQ_Fixed,
       [](ZQ_REBOILERZOR& s) {
         EXPECT_EQ(s.FL_OVER("d1").v(), 0.0);
         EXPECT_EQ(s.FV_OVER("v1").v(), 0.0);
         EXPECT_EQ(s.FML("d1").Spec(), ZQ_Fixed);
       }},
  };
  for (const AssignmentCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet s(c.options, c.stubs, c.components);
    for (const char* name : kSubModels) {
      const bool wanted = std::count(c.present.begin(), c.present.end(), name) > 0;
      auto* set = dynamic_cast<ZQ_INTEGERSET*>(s.fs.Find("R.ZQ_" + std::string(name) + "_SET1"));
      ASSERT_NE(set, nullptr) << name;
      EXPECT_EQ(set->v().SetSize(), wanted ? 1 : 0) << name;
    }
    EXPECT_EQ(s.r->QR.Spec(), c.qr);
    c.more(*s.r);
  }
}

// --- equations ----------------------------------------------------------------------

struct B : Built<ZQ_REBOILERZOR> {
  explicit B(const conformance::Config& c) : Built<ZQ_REBOILERZOR>(c, "REBOILERZOR") { names(); }
};

conformance::Config WithOptions(const char* name, const Options& more, const Stubs& stubs = {}) {
  conformance::Config c = Case(name);
  c.options.insert(c.options.end(), more.begin(), more.end());
  c.stubs.insert(c.stubs.end(), stubs.begin(), stubs.end());
  return c;
}

// What each configuration sends, in order, with the reboiler's own
// equation and non-zero counts (R1-1 on two components: 38 equations).
TEST(ReboilerzorEquations, StatementsPerConfiguration) {
  struct Row {
    const char* config;
    std::string statements;
    int equations, nonZeros;
  };
  // Blocks 24 to 61 of the defaults, up to the heating.
  const std::string head = "27 28 29 41 42 43 44 45 62 63 63 64 69 70 ";
  const std::string outlet = "98 99 100 100 101 102 122 ";
  const std::string tail = "138 138 ";
  const std::string vessel = "146[1] 147[1] 147[2] ";
  const std::vector<Row> rows = {
      {"REBOILERZOR_defaults",
       head + outlet + "127 128 129 129 130 " + tail + "139 142 143 144 145 " + vessel + "155[1] 179", 38, 116},
      {"REBOILERZOR_duty_heat_arriving",
       head + outlet + "127 128 129 129 130 " + tail + "139 142 143 144 145 " + vessel + "153 154 155[1] 179", 40,
       119},
      {"REBOILERZOR_duty_heat_outlet",
       head + outlet + "127 128 129 129 130 " + tail + "139 142 143 144 145 " + vessel + "155[1] 156 179", 39, 118},
      {"REBOILERZOR_duty_heat_through",
       head + outlet + "127 128 129 129 130 " + tail + "139 142 143 144 145 " + vessel + "155[1] 156 179", 39, 119},
      {"REBOILERZOR_lmtd",
       head + outlet + "127 128 129 129 130 " + tail + "139 142 143 144 145 " + vessel +
           "161 162 163 164[1] 165 179",
       42, 135},
      {"REBOILERZOR_dynamic",
       head + outlet + "127 128 129 129 130 " + tail + "139 142 143 144 145 " + vessel + "166 167 168 169 179", 41,
       135},
      {"REBOILERZOR_condensing_transfer_limited",
       head + outlet + "127 128 129 129 130 " + tail + "139 142 143 144 145 " + vessel + "170 171 172 173 174 179",
       42, 131},
      {"REBOILERZOR_environment_elliptical",
       head + outlet + "127 128 129 129 130 " + tail + "139 142 143 144 145 " + vessel + "155[1] 176 178", 39, 128},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.config);
    B b(Case(r.config));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    EXPECT_EQ(b.numbers(), Split(r.statements));
    EXPECT_EQ(b.prepared.equations, r.equations);
    EXPECT_EQ(b.prepared.nonZeros, r.nonZeros);
  }
}

// The equation and non-zero counts of the other configurations.
TEST(ReboilerzorEquations, CountsPerConfiguration) {
  const std::vector<std::tuple<const char*, int, int>> rows = {
      {"REBOILERZOR_everything_connected", 101, 301},
      {"REBOILERZOR_constant_temperature", 40, 124},
      {"REBOILERZOR_lmtd_medium_flow_below_floor", 42, 135},
      {"REBOILERZOR_condensing_condensation_limited", 42, 131},
      {"REBOILERZOR_environment_flat", 39, 128},
      {"REBOILERZOR_environment_hemispherical", 39, 128},
      {"REBOILERZOR_duty_ramp", 38, 116},
      {"REBOILERZOR_overflow_ramp", 38, 116}};
  for (const auto& [config, equations, nonZeros] : rows) {
    SCOPED_TRACE(config);
    B b(Case(config));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    EXPECT_EQ(b.prepared.equations, equations);
    EXPECT_EQ(b.prepared.nonZeros, nonZeros);
  }
}

// R1-2: every family of the connected ports, and every sum with a body.
TEST(ReboilerzorEquations, EverythingConnected) {
  B b(Case("REBOILERZOR_everything_connected"));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  const Names n = b.numbers();
  auto count = [&](const char* s) { return std::count(n.begin(), n.end(), std::string(s)); };
  for (const char* s : {"92", "94", "95", "127", "140", "141", "143", "180", "181[1]", "181[2]", "187", "188",
                        "189", "196[1]", "196[2]", "198", "199", "200", "201", "202", "203", "205", "206", "207",
                        "208", "209", "210", "211", "212", "213", "217", "218", "219", "220", "221", "233", "234",
                        "235", "236", "237", "238", "242", "246", "86", "87", "89", "90", "91"})
    EXPECT_EQ(count(s), 1) << s;
  for (const char* s : {"93", "186", "197", "204", "214", "215", "216", "239", "240", "241", "88"})
    EXPECT_EQ(count(s), 2) << s;
  for (const char* s : {"98", "99", "123", "139", "142"}) EXPECT_EQ(count(s), 0) << s;
  // The energy balance with one relief connection, two feeds on the stage
  // (each once: conn(FON) * conn(FON)) and one stream from above.
  const std::string r = "RELIEF.CONNECTION(\"r1\").", f1 = "FON.CONNECTION(\"f1\").", f2 = "FON.CONNECTION(\"f2\").";
  EXPECT_EQ(b.tree("ZQ_Eqn64"),
            "19 21 der(M.E) 22 i3600 TIMESCALER 20 21 44 " + r + "F 0 HV 19 19 20 20 19 20 Q QENV 21 IN_LIQ.F IN_LIQ.H "
            "21 FL_OUT HL 21 FV_OUT HV 44 21 " + f1 + "F " + f1 + "H 21 " + f2 + "F " + f2 + "H 0 44 21 FL_AB(\"a1\") "
            "HL_AB(\"a1\") 0");
  // The set orders the feeds' blocks fix: ABOVES * conn(FAB) and
  // conn(FAB) * ABOVES, conn(FON) * ONS.
  EXPECT_EQ(b.tree("ZQ_Eqn208"), "20 FL_AB(\"a1\") 21 LFAB(\"a1\") FAB.CONNECTION(\"a1\").F");
  EXPECT_EQ(b.tree("ZQ_Eqn235"), "20 " + f1 + "H H_ONC(\"f1\")");
  EXPECT_EQ(b.tree("ZQ_Eqn141"), "20 PHEAD 21 21 RHOML UEC1 21 19 VESHEAD LEVEL UCF8");
}

// Sum forms sent as written (no operator 20 on top), literal kinds as
// written, "ZQ_Eqn157" never registered, the procedures' equation names.
TEST(ReboilerzorEquations, TreesAsWritten) {
  {
    B b(Case("REBOILERZOR_defaults"));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    EXPECT_EQ(b.tree("ZQ_Eqn63").substr(0, 6), "19 19 ");
    EXPECT_EQ(b.tree("ZQ_Eqn99"), "19 OUT_VAP.F 20 44 0 FV_OUT");
    EXPECT_EQ(b.tree("ZQ_Eqn127"), "19 OUT_B.F 19 44 0 20 44 0 FL_OUT");
    EXPECT_EQ(b.tree("ZQ_Eqn139"), "19 E 20 21 21 UCF13 P V 19 21 MV HV 21 ML HL");
    EXPECT_EQ(b.tree("ZQ_Eqn145"), "19 r-1 OUT_VAP.FRAC");
    EXPECT_EQ(b.tree("ZQ_Eqn179"), "1 QENV");
    EXPECT_NE(b.equation("ZQ_Eqn146[1]"), nullptr);
    EXPECT_NE(b.equation("ZQ_Eqn147[1]"), nullptr);
    EXPECT_NE(b.equation("ZQ_Eqn147[2]"), nullptr);
  }
  {
    // A vapour thermal efficiency: 1.0 - e in the bypass, 1 - e in the
    // outlet vapour's enthalpy.
    conformance::Config c =
        WithOptions("REBOILERZOR_defaults", {{"THERMALEFFTYPE", KRValue("Vapor")}, {"ONS", ZQ_StrSetValue("f1\"")}},
                    {{"FON", "f1"}});
    std::erase_if(c.values, [](const auto& v) { return v.first.rfind("PFLASH2(1)", 0) == 0; });
    B b(c);
    ASSERT_TRUE(b.result.ok) << b.result.error;
    EXPECT_EQ(b.tree("ZQ_Eqn65"), "20 FV_BYPASS 21 20 r1 EFF_THERMAL_VAP 19 44 FV_ON(\"f1\") 0 44 0");
    EXPECT_EQ(b.tree("ZQ_Eqn78"),
              "20 21 FV_OUT HV 19 21 FV_OUT_EQ HV_EQ 21 20 i1 EFF_THERMAL_VAP 19 44 21 FV_ON(\"f1\") HV_ON(\"f1\") 0 44 0");
    EXPECT_EQ(b.tree("ZQ_Eqn96"), "20 OUT_VAP.T TV_OUT");
  }
  for (const char* config : {"REBOILERZOR_duty_heat_arriving", "REBOILERZOR_duty_heat_outlet",
                             "REBOILERZOR_duty_heat_through", "REBOILERZOR_dynamic"}) {
    SCOPED_TRACE(config);
    B b(Case(config));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    const std::vector<std::string> names = b.names();
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string("ZQ_Eqn157")), 0);
    for (const char* sum : {"ZQ_Eqn156", "ZQ_Eqn169"})
      if (const auto* e = b.equation(sum)) {
        EXPECT_EQ(Tree(*e).substr(0, 3), "19 ") << sum;
      }
  }
  {
    // The free-water flash of a stream from above: the integer 1 of
    // 1 - BETAAB, the share from the division procedure between the
    // liquid fraction and the enthalpy.
    B b(Case("REBOILERZOR_free_water_feed_flashes"));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    const std::string mix = b.tree("ZQ_Eqn226");
    EXPECT_EQ(mix.substr(0, 21), "20 19 21 BETAAB(\"a1\")");
    EXPECT_NE(mix.find(" 21 20 i1 BETAAB(\"a1\") "), std::string::npos) << mix;
    const Names n = b.numbers();
    const auto at = std::find(n.begin(), n.end(), "228[1]");
    ASSERT_NE(at, n.end());
    EXPECT_EQ(*(at - 1), "227");
    EXPECT_EQ(*(at + 1), "229");
  }
  B d(Case("REBOILERZOR_dynamic"));
  EXPECT_EQ(d.tree("ZQ_Eqn168"),
            "19 22 21 21 MASS_MED HEATCP 21 der(M.TMED_OUT) 22 i3600 TIMESCALER UCF18 20 Q 22 21 21 FL_MED HEATCP 20 "
            "TMED_IN TMED_OUT UCF18");
}

// Without components (R1-6): M = the empty sum, no component balance, no
// holdup split by component, no composition tie.  The reboiler alone is
// checked: its flash evaluates no composition of no components.
TEST(ReboilerzorEquations, EmptyComponentList) {
  conformance::Config c = Case("REBOILERZOR_defaults");
  c.components = "";
  std::erase_if(c.values, [](const auto& v) { return v.first.find("ENE\"") != std::string::npos; });
  B b(c);
  ASSERT_TRUE(b.result.ok) << b.result.error;
  EXPECT_EQ(b.numbers(), Split("27 28 29 41 42 43 44 45 62 64 69 70 98 99 101 102 122 127 128 130 139 142 143 144 "
                               "145 146[1] 147[1] 147[2] 155[1] 179"));
  EXPECT_EQ(b.tree("ZQ_Eqn62"), "20 M 44 0");
  EXPECT_EQ(b.prepared.equations, 30);
  EXPECT_EQ(b.prepared.nonZeros, 80);
  for (const auto& p : conformance::VerifyObject(*b.model, c)) ADD_FAILURE() << p;
}

// Values the equations fix: the overall holdup with one component, the
// balance's accumulation with TIMESCALER 3600, the environment's area.
TEST(ReboilerzorEquations, EntriesAndResiduals) {
  {
    conformance::Config c = Case("REBOILERZOR_defaults");
    c.components = "BENZENE\"";
    std::erase_if(c.values, [](const auto& v) { return v.first.find("TOLUENE") != std::string::npos; });
    B b(c);
    ASSERT_TRUE(b.result.ok) << b.result.error;
    EXPECT_EQ(b.entries("ZQ_Eqn62"), (std::vector<double>{1.0, -1.0}));
    // d(MC)/dt at 2: the entry of TIMESCALER is -2/3600.
    b.model->MC("BENZENE").DERIVATIVE().m_value = 2.0;
    const std::vector<double> e = b.entries("ZQ_Eqn63");
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[0], 1.0);
    EXPECT_DOUBLE_EQ(e[1], -2.0 / 3600.0);
  }
  // AENV = PI DIAM HT + c PI DIAM^2 with DIAM 2, HT 5, PI 3.141593.
  const std::vector<std::pair<const char*, double>> areas = {
      {"REBOILERZOR_environment_flat", 37.699116},
      {"REBOILERZOR_environment_elliptical", 40.0878135455},
      {"REBOILERZOR_environment_hemispherical", 43.982302}};
  const char* names[] = {"ZQ_Eqn175", "ZQ_Eqn176", "ZQ_Eqn177"};
  for (size_t k = 0; k < areas.size(); ++k) {
    SCOPED_TRACE(areas[k].first);
    B b(Case(areas[k].first));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    b.set("DIAM", 2.0);
    b.set("HT", 5.0);
    b.set("AENV", 0.0);
    std::vector<double> res(static_cast<size_t>(b.prepared.equations), -99.0);
    ASSERT_EQ(b.model->Residuals(res.data(), 0, 0), b.prepared.equations);
    EXPECT_NEAR(-res[static_cast<size_t>(b.equation(names[k])->index)], areas[k].second, 1e-9);
  }
}

// The kinks at their ties: FL_MED = EPS gives both max entries, a NaN
// difference neither; QHT = QL both min entries.
TEST(ReboilerzorEquations, MaxAndMinAtTheirTies) {
  B lmtd(Case("REBOILERZOR_lmtd"));
  ASSERT_TRUE(lmtd.result.ok) << lmtd.result.error;
  lmtd.set("FL_MED", 1e-5);
  const double g = -0.004 * (160.0 - 140.0) / 1e6;
  std::vector<double> e = lmtd.entries("ZQ_Eqn163");
  ASSERT_EQ(e.size(), 7u);
  EXPECT_DOUBLE_EQ(e[1], g);
  EXPECT_DOUBLE_EQ(e[2], g);
  lmtd.set("FL_MED", NAN);
  e = lmtd.entries("ZQ_Eqn163");
  EXPECT_EQ(e[1], 0.0);
  EXPECT_EQ(e[2], 0.0);

  B cond(Case("REBOILERZOR_condensing_transfer_limited"));
  ASSERT_TRUE(cond.result.ok) << cond.result.error;
  cond.set("QHT", 0.12);
  cond.set("QL", 0.12);
  EXPECT_EQ(cond.entries("ZQ_Eqn173"), (std::vector<double>{1.0, -1.0, -1.0}));
}

// Bad input: a name of ABOVES or ONS that is no connection, and a feed
// whose list lacks a component of the stage's: the set-up stops with a
// message naming model, member and index; where a loop runs over an
// intersection, the component simply gets no equation.
TEST(ReboilerzorEquations, NamesThatAreNoConnections) {
  struct Row {
    const char* name;
    Options options;
    Stubs stubs;
    Names said;
  };
  const std::vector<Row> rows = {
      {"ABOVES", {{"ABOVES", ZQ_StrSetValue("x9\"")}}, {}, {"M", "FAB", "x9"}},
      {"ONS", {{"ONS", ZQ_StrSetValue("x8\"")}}, {}, {"M", "FON", "x8"}},
      {"feed lacking a component", {}, {{"FON", "f1"}}, {"M", "FON", "TOLUENE"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    conformance::Config c = WithOptions("REBOILERZOR_defaults", r.options, r.stubs);
    if (r.options.empty())
      c.prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
        if (built) return;
        ASSERT_TRUE(fs.SetComponents("OTHER", "BENZENE\"")) << fs.Error();
        ASSERT_TRUE(fs.SetValue("M.FON.CONNECTION(\"f1\").ComponentList", KRValue("OTHER"))) << fs.Error();
      };
    Built<ZQ_REBOILERZOR> b(c, "REBOILERZOR");
    vandor_test::InstalledMessageLog log;
    EXPECT_LT(b.model->SetUpEquations(), 0);
    std::string said;
    for (const std::string& t : log.texts) said += t + "\n";
    for (const std::string& n : r.said) EXPECT_NE(said.find(n), std::string::npos) << said;
  }
  // An outlet port on a shorter list: only the common component.
  conformance::Config c = Case("REBOILERZOR_defaults");
  c.prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
    if (built) return;
    ASSERT_TRUE(fs.SetComponents("OTHER", "BENZENE\"")) << fs.Error();
    ASSERT_TRUE(fs.SetValue("M.OUT_VAP.ComponentList", KRValue("OTHER"))) << fs.Error();
  };
  std::erase_if(c.values, [](const auto& v) { return v.first == Of("OUT_VAP.Z", "TOLUENE"); });
  B b(c);
  ASSERT_TRUE(b.result.ok) << b.result.error;
  const Names n = b.numbers();
  EXPECT_EQ(std::count(n.begin(), n.end(), std::string("100")), 1);
}

}  // namespace
