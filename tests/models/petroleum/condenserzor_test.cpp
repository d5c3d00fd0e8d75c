// The petroleum-column condenser: its members and identity, the defaults
// and sub-models its options give, the equations and counts the host
// receives per configuration, the values and entries the equations give
// at points worked by hand (balances, the entering vapour, the orifice,
// the power laws with their messages), the heat-transfer block shared with
// the column condenser, and the feed sets it refuses.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "models/column/condenser.h"
#include "models/petroleum/condenserzor/condenserzor.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_record.h"
#include "tests/support/model_sheet.h"
#include "tests/models/petroleum/condenserzor_test_support.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/message_log.h"

namespace {

using condenserzor_test::kBT;
using Names = std::vector<std::string>;
using Values = std::vector<std::pair<std::string, double>>;

std::string Feed(const char* c, const char* member) {
  return std::string("FON.CONNECTION(\"") + c + "\")." + member;
}
std::string Of(const std::string& member, const char* c) { return property_test::Of(member, c); }

// A condenser M alone on the list L, with its open connection ends.
class Condenser : public property_test::Sheet {
 public:
  Condenser() : Sheet("M.") {}
  void Make(const std::string& components, const condenserzor_test::Stubs& stubs = {},
            const condenserzor_test::Options& options = {}) {
    ASSERT_NO_FATAL_FAILURE(Add("CONDENSERZOR", "M", components));
    for (const auto& [port, name] : stubs) ASSERT_TRUE(fs.ConnectStub("M." + port, name)) << fs.Error();
    for (const auto& [path, value] : options) ASSERT_NO_FATAL_FAILURE(Set(path, value));
    ASSERT_NO_FATAL_FAILURE(Build());
  }
  ZQ_CONDENSERZOR& model() { return *static_cast<ZQ_CONDENSERZOR*>(fs.Model("M")); }
  void Load(const Values& values) {
    for (const auto& [path, value] : values) ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(value)));
  }
  bool Prepare() { return zek::PrepareObject(model(), prepared, error); }
  std::vector<double> Residuals() {
    std::vector<double> res(static_cast<size_t>(prepared.equations), -99.0);
    EXPECT_EQ(model().Residuals(res.data(), 0, 0), prepared.equations);
    return res;
  }
  std::vector<double> Jacobian() {
    std::vector<double> jac(static_cast<size_t>(prepared.nonZeros), -99.0);
    EXPECT_EQ(model().Jacobian(jac.data(), 0, 0), prepared.nonZeros);
    return jac;
  }
  const ZQ_EquationRecord::Equation& Equation(const std::string& name, int occurrence = 0) {
    for (const auto& e : model().EquationRecord().equations)
      if (e.name == name && occurrence-- == 0) return e;
    ADD_FAILURE() << "no equation " << name;
    return model().EquationRecord().equations.front();
  }
  double Residual(const std::string& name, int occurrence = 0) {
    return Residuals()[static_cast<size_t>(Equation(name, occurrence).index)];
  }
  std::vector<double> Entries(const std::string& name, int occurrence = 0) {
    const auto& e = Equation(name, occurrence);
    const std::vector<double> jac = Jacobian();
    return {jac.begin() + e.firstNonZero, jac.begin() + e.firstNonZero + e.nonZeroCount};
  }
  Names EquationNames() {
    Names out;
    for (const auto& e : model().EquationRecord().equations) out.push_back(e.name);
    return out;
  }
  zek::PreparedObject prepared;
  std::string error;
};

class CondenserzorTest : public ::testing::Test, public Condenser {};

// A registered case of the condenser, built as the conformance check
// builds it.
struct Built : model_sheet::Built<ZQ_CONDENSERZOR> {
  explicit Built(const conformance::Config& c) : model_sheet::Built<ZQ_CONDENSERZOR>(c, "CONDENSERZOR") {}
};

void ExpectEntries(const std::vector<double>& got, const std::vector<double>& want, double tol = 1e-12) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], tol) << "entry " << k;
}

// --- class, members and defaults --------------------------------------------------------------

TEST_F(CondenserzorTest, MembersIdentityAndPorts) {
  ASSERT_NO_FATAL_FAILURE(Make(kBT));
  ZQ_CONDENSERZOR& m = model();
  Names own;
  for (ZQ_Type* p : m.Properties())
    if (p->Name() != "ComponentList") own.push_back(p->Name());
  ASSERT_EQ(own.size(), 182u);
  // The globals first; each internal set just before the array it sizes.
  EXPECT_EQ(Names(own.begin(), own.begin() + 3), (Names{"DELTA_T", "EPS", "GLOBALTIMESCALER"}));
  EXPECT_EQ(Names(own.end() - 18, own.end()),
            (Names{"ZQ_PFLASH2_SET1", "PFLASH2", "ZQ_PFLASH2EQ_SET1", "PFLASH2EQ", "ZQ_PFLASH2W_SET1",
                   "PFLASH2W", "ZQ_PFLASH2WEQ_SET1", "PFLASH2WEQ", "ZQ_PLIQSUB_SET1", "PLIQSUB",
                   "ZQ_PLWSUB_SET1", "PLWSUB", "ZQ_PVAPOUT_SET1", "PVAPOUT", "ZQ_PFLASH2ON_SET1",
                   "PFLASH2ON", "ZQ_PFLASH2WON_SET1", "PFLASH2WON"}));
  // Descriptions as registered, slips included.
  const std::vector<std::pair<const char*, const char*>> described = {
      {"LMTD", "Log mean tempemperature difference"},
      {"P", "Heater pressure"},
      {"HL1", "Equilibrium liquid 1 molar enthalpy"},
      {"HL2_SUB", "Subcooled liquid 1 molar enthalpy"},
      {"Q", "Actual duty"},
      {"QHT", "Heat transfered from evaporating medium"},
      {"T", "Condenser temperature"},
      {"P_DIFFVP", "Positive P_diffv"},
      {"HTCOPT", "Calculation method for overall heat transfer coeff."}};
  for (const auto& [name, description] : described) {
    auto* p = dynamic_cast<ZQ_Type*>(fs.Find(std::string("M.") + name));
    ASSERT_NE(p, nullptr) << name;
    EXPECT_STREQ(p->Description(), description) << name;
  }
  for (const char* bare : {"EPS", "TIMESCALER", "IN_VAP", "ONS", "FL_ON", "Y_HYT", "PFLASH2"}) {
    auto* p = dynamic_cast<ZQ_Type*>(fs.Find(std::string("M.") + bare));
    ASSERT_NE(p, nullptr) << bare;
    EXPECT_EQ(p->Description(), nullptr) << bare;
  }
  for (ZQ_PortType* p : {static_cast<ZQ_PortType*>(&m.IN_VAP), static_cast<ZQ_PortType*>(&m.OUT_LIQ),
                         static_cast<ZQ_PortType*>(&m.OUT_VAP), static_cast<ZQ_PortType*>(&m.FON)})
    EXPECT_EQ(p->HostPortTypeCode(), 0) << p->Name();
  EXPECT_EQ(m.IN_HS.HostPortTypeCode(), 2);
  EXPECT_EQ(m.OUT_HS.HostPortTypeCode(), 2);
  EXPECT_EQ(m.IN_VAP.Direction(), ZQ_DirInput);
  EXPECT_EQ(m.FON.Direction(), ZQ_DirInput);
  EXPECT_EQ(m.OUT_VAP.Direction(), ZQ_DirOutput);
  EXPECT_EQ(m.OUT_HS.Direction(), ZQ_DirOutput);
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model CONDENSERZOR\t2006.5");
  EXPECT_TRUE(m.ContainerDerivesFrom("model condenserzor\t2006.5"));
  EXPECT_FALSE(m.ContainerDerivesFrom("Model CONDENSERZOR"));
}

// The sets that switch the sub-models on, the duty and coefficient
// specifications, the copies of current values and the even starts.
TEST_F(CondenserzorTest, DefaultsAndSubModelsByOption) {
  struct Case {
    const char* name;
    condenserzor_test::Options options;
    Names present;  // the sets holding {1}; the others are empty
  };
  const Names sets = {"ZQ_PFLASH2_SET1",  "ZQ_PFLASH2EQ_SET1", "ZQ_PFLASH2W_SET1",
                      "ZQ_PFLASH2WEQ_SET1", "ZQ_PLIQSUB_SET1", "ZQ_PLWSUB_SET1",
                      "ZQ_PVAPOUT_SET1", "ZQ_PFLASH2ON_SET1", "ZQ_PFLASH2WON_SET1"};
  const KRValue freeWater("Vapor-Liquid-FreeWater");
  const std::vector<Case> cases = {
      {"fresh", {}, {"ZQ_PFLASH2_SET1", "ZQ_PFLASH2ON_SET1"}},
      {"lower case", {{"VALIDPHASES", KRValue("vapor-liquid")}}, {"ZQ_PFLASH2_SET1", "ZQ_PFLASH2ON_SET1"}},
      {"vapour efficiency",
       {{"THERMALEFFTYPE", KRValue("Vapor")}},
       {"ZQ_PFLASH2EQ_SET1", "ZQ_PVAPOUT_SET1", "ZQ_PFLASH2ON_SET1"}},
      {"liquid efficiency", {{"THERMALEFFTYPE", KRValue("Liquid")}}, {"ZQ_PFLASH2_SET1", "ZQ_PFLASH2ON_SET1"}},
      {"free water, vapour efficiency",
       {{"VALIDPHASES", freeWater}, {"THERMALEFFTYPE", KRValue("Vapor")}},
       {"ZQ_PFLASH2WEQ_SET1", "ZQ_PVAPOUT_SET1", "ZQ_PFLASH2WON_SET1"}},
      {"subcooled",
       {{"SUBCOOLED", KRValue("Yes")}},
       {"ZQ_PFLASH2_SET1", "ZQ_PLIQSUB_SET1", "ZQ_PFLASH2ON_SET1"}},
      {"free water, subcooled",
       {{"VALIDPHASES", freeWater}, {"SUBCOOLED", KRValue("Yes")}},
       {"ZQ_PFLASH2W_SET1", "ZQ_PLWSUB_SET1", "ZQ_PFLASH2WON_SET1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Condenser d;
    ASSERT_NO_FATAL_FAILURE(d.Make(kBT, {}, c.options));
    for (const std::string& s : sets) {
      auto* set = dynamic_cast<ZQ_Set*>(d.fs.Find("M." + s));
      ASSERT_NE(set, nullptr) << s;
      const bool on = std::find(c.present.begin(), c.present.end(), s) != c.present.end();
      EXPECT_EQ(vandor::SizeOfSet(set->v()), on ? 1 : 0) << s;
    }
  }

  // The globals, the duty and the coefficient's data.
  ASSERT_NO_FATAL_FAILURE(Make("BENZENE\"TOLUENE\"WATER\"", {{"FON", "f1"}, {"FON", "f2"}},
                               {{"ONS", ZQ_StrSetValue("f1\"f2\"")}}));
  const Values globals = {{"DELTA_T", 5.0},  {"EPS", 1e-05},   {"GLOBALTIMESCALER", 3600.0},
                          {"LARGE", 1e30},   {"ONE", 1.0},     {"T_MAX", 1995.0},
                          {"T_MIN", -214.0}, {"UCF15", 1000.0}, {"UCF18", 1e6},
                          {"UCF6", 0.0036},  {"ZERO", 0.0},    {"TIMESCALER", 3600.0},
                          {"MJ_TO_GJ", 0.001}, {"QR", 0.0},    {"D_O", 0.022225},
                          {"D_I", 0.018823}, {"KW", 45.0},     {"UEXP", 1.0},
                          {"EFF_THERMAL_VAP", 1.0}};
  for (const auto& [name, value] : globals) EXPECT_EQ(Get(name), value) << name;
  for (const char* fixed : {"QR", "TMED", "A_EXCH", "TMED_IN", "FL_MED", "MASS_MED", "LAMBDA_HEAT",
                            "DELTA_T_SUB", "C0", "UA_REF", "UEXP", "KW", "EFF_THERMAL_LIQ", "UA"})
    EXPECT_EQ(Spec(fixed), ZQ_Fixed) << fixed;
  EXPECT_EQ(model().QHT.m_upper, 1e10);
  EXPECT_EQ(model().QHT.m_lower, -1e10);
  EXPECT_STREQ(model().WATERDECANT.v(), "Yes");
  EXPECT_STREQ(model().LMTDFLOWDIR.v(), "Countercurrent");
  // One third each, for every composition and every feed on the condenser.
  for (const char* c : {"BENZENE", "TOLUENE", "WATER"}) {
    for (const char* x : {"X", "X_EQ", "X1_EQ", "Y", "Z_EQ", "X2_SUB", "Y_HYT"})
      EXPECT_EQ(Get(Of(x, c)), 1.0 / 3.0) << x << " " << c;
    for (const char* f : {"f1", "f2"})
      for (const char* x : {"X_ON", "X1_ON", "X2_ON", "Y_ON"})
        EXPECT_EQ(Get(std::string(x) + "(\"" + c + "\",\"" + f + "\")"), 1.0 / 3.0) << x << " " << f;
  }
  for (const char* f : {"f1", "f2"}) {
    EXPECT_EQ(Get(Of("P_RATON", f)), 1.0);
    EXPECT_EQ(Spec(Of("P_RATON", f)), ZQ_Fixed);
  }
  auto* tot = dynamic_cast<ZQ_STRINGSET*>(fs.Find("M.ONS_TOT"));
  ASSERT_NE(tot, nullptr);
  EXPECT_EQ(vandor::SizeOfSet(tot->v()), 2);
}

// UA and QR free exactly where an equation computes them; the power laws'
// references start at the current flows.
TEST_F(CondenserzorTest, CoefficientAndDutySpecifications) {
  struct Case {
    const char* htc;
    const char* heat;
    const char* basis;
    ZQ_SpecType ua, qr;
    Values copied;  // reference := value, as the current values stand
  };
  // IN_VAP.F 50 and MW 80 (so 4000 by mass), FL_MED 700, UA 3 before the build.
  const std::vector<Case> cases = {
      {"Fixed", "Constant duty", "Mass", ZQ_Fixed, ZQ_Fixed, {}},
      {"Fixed", "LMTD", "Mass", ZQ_Fixed, ZQ_Free, {}},
      {"Power-Law Process", "Constant duty", "Mole", ZQ_Free, ZQ_Fixed, {{"UA_REF", 3.0}, {"F_REF", 50.0}}},
      {"Power-Law Process", "Evaporating", "Mass", ZQ_Free, ZQ_Free, {{"FM_REF", 4000.0}}},
      {"Power-Law Medium", "LMTD", "Mass", ZQ_Free, ZQ_Free, {{"FM_REF", 700.0}}},
      {"Power-Law Medium", "Constant duty", "Mass", ZQ_Fixed, ZQ_Fixed, {}},
      {"Film Coefficient", "LMTD", "Mole", ZQ_Free, ZQ_Free, {{"F_PROC_REF", 50.0}, {"FM_MED_REF", 700.0}}},
      {"Film Coefficient", "LMTD", "Mass", ZQ_Free, ZQ_Free, {{"FM_PROC_REF", 4000.0}}},
      {"Film Coefficient", "Constant temperature", "Mass", ZQ_Fixed, ZQ_Free, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.htc) + ", " + c.heat + ", " + c.basis);
    Condenser d;
    ASSERT_NO_FATAL_FAILURE(d.Add("CONDENSERZOR", "M", kBT));
    for (const auto& [path, value] : Values{{"IN_VAP.F", 50.0}, {"MW", 80.0}, {"FL_MED", 700.0}, {"UA", 3.0}})
      ASSERT_NO_FATAL_FAILURE(d.Set(path, KRValue(value)));
    ASSERT_NO_FATAL_FAILURE(d.Set("HTCOPT", KRValue(c.htc)));
    ASSERT_NO_FATAL_FAILURE(d.Set("HEATOPT", KRValue(c.heat)));
    ASSERT_NO_FATAL_FAILURE(d.Set("HTCBASIS", KRValue(c.basis)));
    ASSERT_NO_FATAL_FAILURE(d.Build());
    EXPECT_EQ(d.Spec("UA"), c.ua);
    EXPECT_EQ(d.Spec("QR"), c.qr);
    for (const auto& [name, value] : c.copied) EXPECT_EQ(d.Get(name), value) << name;
  }
}

// Under Murphree and vapour efficiency the equilibrium flash in use takes
// the efficiency type; a copy takes the members and the counts.
TEST_F(CondenserzorTest, EquilibriumFlashEfficiencyTypeAndCopy) {
  for (const char* phases : {"Vapor-Liquid", "Vapor-Liquid-FreeWater"}) {
    SCOPED_TRACE(phases);
    Condenser d;
    ASSERT_NO_FATAL_FAILURE(d.Make(condenserzor_test::kWB, {},
                                   {{"VALIDPHASES", KRValue(phases)},
                                    {"THERMALEFFTYPE", KRValue("Vapor")},
                                    {"EFFTYPE", KRValue("Murphree")}}));
    ZQ_CONDENSERZOR& m = d.model();
    if (std::string(phases) == "Vapor-Liquid")
      EXPECT_STREQ(m.PFLASH2EQ(1).EFFTYPE.v(), "Murphree");
    else
      EXPECT_STREQ(m.PFLASH2WEQ(1).EFFTYPE.v(), "Murphree");
  }
  ASSERT_NO_FATAL_FAILURE(Make(kBT));
  ASSERT_TRUE(Prepare()) << error;
  ZQ_CONDENSERZOR copy(true);
  copy = model();
  EXPECT_EQ(copy.m_firstGroup, model().m_firstGroup);
  EXPECT_EQ(copy.m_eqnCount, 23);
  EXPECT_EQ(copy.m_nzCount, model().m_nzCount);
  EXPECT_EQ(copy.QR.Spec(), ZQ_Fixed);
}

// --- equations by configuration ---------------------------------------------------------------

// The names each configuration sends and its counts.  C1-1 has 23
// equations: the flash's MWL, RHOL and Z (4), the outlets (1 + 1 + 3),
// the balances (2 + 1 + 1), the liquid's volume, pressure and
// temperature, the drop (3 and the limit), the liquid mass flow, the duty
// and the mixed molar weight.
TEST(CondenserzorEquations, NamesAndCountsByConfiguration) {
  using model_sheet::NamesAndCounts;
  const std::vector<NamesAndCounts> table = {
      {"CONDENSERZOR_C1_1_defaults",
       {"ZQ_Eqn1", "ZQ_Eqn3", "ZQ_Eqn64", "ZQ_Eqn72", "ZQ_Eqn73", "ZQ_Eqn75", "ZQ_Eqn87", "ZQ_Eqn89",
        "ZQ_Eqn93", "ZQ_Eqn124", "ZQ_Eqn131[1]", "ZQ_Eqn158", "ZQ_Eqn160[1]", "ZQ_Eqn182"},
       {"ZQ_Eqn4", "ZQ_Eqn65", "ZQ_Eqn88", "ZQ_Eqn92", "ZQ_Eqn113", "ZQ_Eqn132", "ZQ_Eqn157",
        "ZQ_Eqn162", "ZQ_Eqn179", "HTC_PLH_UA_mole"},
       23, 77},
      // ZQ_Eqn72 gives way to the seven outlet statements; the vapour flow,
      // its mass flow and the heat outlet's balance join.
      {"CONDENSERZOR_C1_2_partial",
       {"ZQ_Eqn65", "ZQ_Eqn66", "ZQ_Eqn69", "ZQ_Eqn71", "ZQ_Eqn88", "ZQ_Eqn92", "ZQ_Eqn157", "ZQ_Eqn162"},
       {"ZQ_Eqn72", "ZQ_Eqn93", "ZQ_Eqn70"},
       23 - 1 + 7 + 1 + 1 + 1, 104},
      {"CONDENSERZOR_C1_3_constant_temperature",
       {"ZQ_Eqn163", "ZQ_Eqn165", "ZQ_Eqn166"}, {"ZQ_Eqn160[1]", "ZQ_Eqn164"}, 25, 85},
      {"CONDENSERZOR_C1_3_lmtd",
       {"ZQ_Eqn167", "ZQ_Eqn168", "ZQ_Eqn169", "ZQ_Eqn171[1]", "ZQ_Eqn172"}, {"ZQ_Eqn170[1]"}, 27, 96},
      {"CONDENSERZOR_C1_3_evaporating_complete",
       {"ZQ_Eqn173", "ZQ_Eqn174", "ZQ_Eqn175", "ZQ_Eqn176", "ZQ_Eqn177"}, {"ZQ_Eqn163"}, 27, 92},
      {"CONDENSERZOR_C1_4_process_mole", {"HTC_PLH_UA_mole"}, {"HTC_PLH_UA_mass"}, 24, 82},
      {"CONDENSERZOR_C1_4_process_mass", {"HTC_PLH_UA_mass"}, {"HTC_PLH_UA_mole"}, 24, 83},
      {"CONDENSERZOR_C1_4_medium_lmtd", {"HTC_PLH_UA_mass"}, {"HTC_film_htcm_mass"}, 27, 97},
      {"CONDENSERZOR_C1_4_medium_constant_duty", {}, {"HTC_PLH_UA_mass"}, 23, 77},
      {"CONDENSERZOR_C1_4_film_mole_tubes",
       {"HTC_film_htcp_mole", "HTC_film_htcm_mass", "HTC_film_UA_HT"}, {"HTC_film_UA_HS"}, 29, 116},
      {"CONDENSERZOR_C1_4_film_mass_shell",
       {"HTC_film_htcp_mass", "HTC_film_htcm_mass", "HTC_film_UA_HS"}, {"HTC_film_UA_HT"}, 29, 117},
      // f1 flashed on the condenser (split, enthalpy, pressure and its ten
      // flash links with two components: 16), f2 taken as vapour.
      {"CONDENSERZOR_C1_5_feeds",
       {"ZQ_Eqn132", "ZQ_Eqn133", "ZQ_Eqn134", "ZQ_Eqn135", "ZQ_Eqn136", "ZQ_Eqn140", "ZQ_Eqn145"},
       {"ZQ_Eqn146", "ZQ_Eqn113"}, 32 + 4 + 13, 181},
      // The entering vapour: its flow, two compositions and their ties.
      {"CONDENSERZOR_C1_6_murphree", {"ZQ_Eqn113", "ZQ_Eqn114", "ZQ_Eqn115"},
       {"ZQ_Eqn116", "ZQ_Eqn117", "ZQ_Eqn94"}, 49 + 1 + 2 + 2, 209},
  };
  for (const NamesAndCounts& r : table)
    model_sheet::ExpectNamesAndCounts<Built>(r);
}

// --- values and entries at points worked by hand --------------------------------------------

// The mixed feed's balance: IN_VAP 80 at (0.5, 0.5) and one feed of 20 at
// (1, 0) give Z = (0.6, 0.4); with nothing entering, IN_VAP's
// composition.
TEST_F(CondenserzorTest, ComponentBalanceOfTheMixedFeed) {
  ASSERT_NO_FATAL_FAILURE(Make(kBT, {{"FON", "f1"}}));
  ASSERT_TRUE(Prepare()) << error;
  ASSERT_NO_FATAL_FAILURE(Load({{"IN_VAP.F", 80.0}, {Of("IN_VAP.Z", "BENZENE"), 0.5},
                                {Of("IN_VAP.Z", "TOLUENE"), 0.5}, {Feed("f1", "F"), 20.0},
                                {Of(Feed("f1", "Z"), "BENZENE"), 1.0}, {Of(Feed("f1", "Z"), "TOLUENE"), 0.0},
                                {Of("Z", "BENZENE"), 0.6}, {Of("Z", "TOLUENE"), 0.4}}));
  EXPECT_NEAR(Residual("ZQ_Eqn87"), 0.0, 1e-12);
  EXPECT_NEAR(Residual("ZQ_Eqn87", 1), 0.0, 1e-12);
  // Per occurrence: Z, the two flows in the held total, EPS's none, the
  // held total's and the shortfall's flows at IN_VAP's fraction (above
  // EPS they cancel pairwise), then IN_VAP's composition and the feed's.
  ExpectEntries(Entries("ZQ_Eqn87"), {100.0, 0.6, 0.6, 0.0, -0.5, -0.5, -0.5, 0.0, 0.5, 0.5, -80.0, -1.0, -20.0});
  ASSERT_NO_FATAL_FAILURE(Load({{"IN_VAP.F", 0.0}, {Feed("f1", "F"), 0.0}, {Of("Z", "BENZENE"), 0.5},
                                {Of("Z", "TOLUENE"), 0.5}}));
  EXPECT_NEAR(Residual("ZQ_Eqn87"), 0.0, 1e-18);
  EXPECT_NEAR(Residual("ZQ_Eqn87", 1), 0.0, 1e-18);
  // Z still read there, over EPS: 0.1 off IN_VAP's leaves EPS 0.1.
  ASSERT_NO_FATAL_FAILURE(Load({{Of("Z", "BENZENE"), 0.6}}));
  EXPECT_NEAR(Residual("ZQ_Eqn87"), 1e-5 * 0.1, 1e-18);
}

// The pressure equations and the entering vapour under Murphree efficiency.
TEST_F(CondenserzorTest, PressureDropAndEnteringVapour) {
  ASSERT_NO_FATAL_FAILURE(Make(kBT, {{"FON", "f1"}, {"FON", "f2"}},
                               {{"ONS", ZQ_StrSetValue("f1\"")},
                                {"ONSVAP", ZQ_StrSetValue("f2\"")},
                                {"EFFTYPE", KRValue("Murphree")}}));
  ASSERT_TRUE(Prepare()) << error;
  ASSERT_NO_FATAL_FAILURE(Load({{"P", 1.0}, {"P_DIFF", 0.5}, {"IN_VAP.P", 1.5}, {"IN_VAP.F", 10.0},
                                {Of("FV_ON", "f1"), 1.5}, {Feed("f2", "F"), 0.5}, {"FV_HYT", 12.0}}));
  EXPECT_EQ(Residual("ZQ_Eqn128"), 0.0);
  ExpectEntries(Entries("ZQ_Eqn128"), {1.0, 1.0, -1.0});
  EXPECT_EQ(Residual("ZQ_Eqn113"), 0.0);
  ExpectEntries(Entries("ZQ_Eqn113"), {1.0, -1.0, -1.0, -1.0});
  // The orifice without inlet flow: only the left flow keeps an entry,
  // -C0 EPS.
  ASSERT_NO_FATAL_FAILURE(Load({{"IN_VAP.F", 0.0}, {"C0", 2.0}, {"RHOVIN", 0.04}, {"P_DIFFVP", 0.3}}));
  EXPECT_NEAR(Residual("ZQ_Eqn130"), 0.012, 1e-15);
  ExpectEntries(Entries("ZQ_Eqn130"), {0.04, 0.3, -2e-5, 0.0, 0.0, 0.0});
  // With every vapour flow zero, EPS ties Y_HYT to the inlet's.
  ASSERT_NO_FATAL_FAILURE(Load({{Of("FV_ON", "f1"), 0.0}, {Feed("f2", "F"), 0.0}, {"FV_HYT", 0.0},
                                {Of("IN_VAP.Z", "BENZENE"), 0.7}, {Of("Y_HYT", "BENZENE"), 0.7}}));
  EXPECT_NEAR(Residual("ZQ_Eqn114"), 0.0, 1e-18);
}

// The trees as the host receives them: an addition at the top, a single
// term, sums over empty and filled sets.
TEST(CondenserzorEquations, TreesTheHostReceives) {
  Built defaults(model_sheet::Case("CONDENSERZOR_C1_1_defaults"));
  ASSERT_TRUE(defaults.result.ok) << defaults.result.error;
  defaults.names();
  EXPECT_EQ(model_sheet::Tree(*defaults.equation("ZQ_Eqn128")), "19 P 20 P_DIFF IN_VAP.P");
  EXPECT_EQ(model_sheet::Tree(*defaults.equation("ZQ_Eqn72")), "1 PFLASH2(1).VFW");
  EXPECT_EQ(model_sheet::Tree(*defaults.equation("ZQ_Eqn87")),
            "20 21 Z(\"BENZENE\") 98 19 IN_VAP.F 44 0 EPS 19 21 19 IN_VAP.F 20 98 19 IN_VAP.F 44 0 EPS 19 IN_VAP.F "
            "44 0 IN_VAP.Z(\"BENZENE\") 44 0");
  EXPECT_EQ(model_sheet::Tree(*defaults.equation("ZQ_Eqn130")),
            "20 21 P_DIFFVP RHOVIN 21 21 IN_VAP.F 19 IN_VAP.F EPS C0");
  Built murphree(model_sheet::Case("CONDENSERZOR_C1_6_murphree"));
  ASSERT_TRUE(murphree.result.ok) << murphree.result.error;
  murphree.names();
  EXPECT_EQ(model_sheet::Tree(*murphree.equation("ZQ_Eqn113")),
            "20 FV_HYT 19 19 IN_VAP.F 44 FV_ON(\"f1\") 0 44 FON.CONNECTION(\"f2\").F 0");
  EXPECT_EQ(model_sheet::Tree(*murphree.equation("ZQ_Eqn115")),
            "20 PFLASH2(1).YIN(\"BENZENE\") Y_HYT(\"BENZENE\")");
  EXPECT_EQ(model_sheet::Tree(*murphree.equation("ZQ_Eqn135")),
            "20 P_ONC(\"f1\") 21 P_RATON(\"f1\") P");
}

// The power laws at a zero or negative base: the entries and messages of
// the power rule, once per Jacobian call.
TEST_F(CondenserzorTest, PowerLawAtZeroAndNegativeBase) {
  ASSERT_NO_FATAL_FAILURE(Make(kBT, {}, {{"HTCOPT", KRValue("Power-Law Process")}, {"HTCBASIS", KRValue("Mole")}}));
  ASSERT_TRUE(Prepare()) << error;
  struct Case {
    const char* name;
    double flow, exponent;
    std::vector<double> entries;  // UA, UA_REF, IN_VAP.F, F_REF, UEXP
    const char* message;          // written once per Jacobian call, or none
  };
  const double inf = HUGE_VAL;
  const std::vector<Case> cases = {
      {"zero base", 0.0, 0.8, {1.0, -0.0, 0.0, 0.0, 0.0}, nullptr},
      {"zero base, negative exponent", 0.0, -0.5, {1.0, -inf, 0.0, 0.0, DBL_MAX}, vandor::dsl::kPowerZeroMessage},
      {"negative base", -1.0, 0.8, {1.0, NAN, NAN, NAN, 0.0}, vandor::dsl::kPowerNegativeMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Load({{"IN_VAP.F", c.flow}, {"UEXP", c.exponent}, {"UA", 3.0}, {"UA_REF", 2.0},
                                  {"F_REF", 80.0}}));
    if (c.flow == 0.0 && c.exponent > 0) { EXPECT_EQ(Residual("HTC_PLH_UA_mole"), 3.0); }
    vandor_test::InstalledMessageLog log;
    const std::vector<double> first = Entries("HTC_PLH_UA_mole");
    Entries("HTC_PLH_UA_mole");
    for (size_t k = 0; k < c.entries.size(); ++k) {
      if (std::isnan(c.entries[k]))
        EXPECT_TRUE(std::isnan(first[k])) << k;
      else
        EXPECT_EQ(first[k], c.entries[k]) << k;
    }
    if (c.message == nullptr) {
      EXPECT_TRUE(log.texts.empty());
    } else {
      EXPECT_EQ(log.texts, (Names{c.message, c.message}));
      EXPECT_EQ(log.statuses, (std::vector<int>{0, 0}));
    }
  }
}

// The overall coefficient by hand: the process power law at twice the
// reference flow, and the film coefficients on the tube side with the
// default tube (D_O 0.022225, D_I 0.018823, KW 45).
TEST_F(CondenserzorTest, OverallCoefficientByHand) {
  {
    Condenser d;
    ASSERT_NO_FATAL_FAILURE(
        d.Make(kBT, {}, {{"HTCOPT", KRValue("Power-Law Process")}, {"HTCBASIS", KRValue("Mole")}}));
    ASSERT_TRUE(d.Prepare()) << d.error;
    ASSERT_NO_FATAL_FAILURE(d.Load({{"IN_VAP.F", 160.0}, {"F_REF", 80.0}, {"UEXP", 0.8}, {"UA_REF", 2.5},
                                    {"UA", 2.5 * std::pow(2.0, 0.8)}}));
    EXPECT_NEAR(d.Residual("HTC_PLH_UA_mole"), 0.0, 1e-14);
  }
  ASSERT_NO_FATAL_FAILURE(Make(kBT, {},
                               {{"HTCOPT", KRValue("Film Coefficient")},
                                {"HEATOPT", KRValue("LMTD")},
                                {"CALCTYPE", KRValue("Process on tube-side")}}));
  ASSERT_TRUE(Prepare()) << error;
  const double eps = 1e-5, htcMed = 800.0, htcProc = 500.0, area = 10.0;
  const double resistance = 1.0 / (htcMed + eps) + (0.022225 / 0.018823) / (htcProc + eps) +
                            1000.0 * 0.022225 * std::log(0.022225 / 0.018823) / 90.0;
  ASSERT_NO_FATAL_FAILURE(Load({{"HTC_MED", htcMed}, {"HTC_PROC", htcProc}, {"A_EXCH", area},
                                {"UA", area / resistance - eps}}));
  EXPECT_NEAR(Residual("HTC_film_UA_HT"), 0.0, 1e-12);
}

// The heat-transfer block is the column condenser's: the same names and
// trees, IN_VAP where that one reads VAPIN.
TEST(CondenserzorEquations, CoefficientTreesAreTheColumnCondensers) {
  for (const char* basis : {"Mole", "Mass"}) {
    SCOPED_TRACE(basis);
    conformance::Config petroleum = condenserzor_test::Case({{"HTCOPT", KRValue("Film Coefficient")},
                                                             {"HEATOPT", KRValue("LMTD")},
                                                             {"HTCBASIS", KRValue(basis)},
                                                             {"CALCTYPE", KRValue("Process on tube-side")}});
    Built mine(petroleum);
    conformance::Config column;
    column.type = "CONDENSER";
    column.options = petroleum.options;
    model_sheet::Built<ZQ_CONDENSER> theirs(column, "CONDENSER");
    ASSERT_TRUE(mine.result.ok && theirs.result.ok);
    mine.names();
    theirs.names();
    for (const char* name : {"HTC_film_htcp_mole", "HTC_film_htcp_mass", "HTC_film_htcm_mass", "HTC_film_UA_HT"}) {
      const auto* a = mine.equation(name);
      const auto* b = theirs.equation(name);
      ASSERT_EQ(a == nullptr, b == nullptr) << name;
      if (a == nullptr) continue;
      std::string expected = model_sheet::Tree(*b);
      for (size_t at; (at = expected.find("VAPIN")) != std::string::npos;) expected.replace(at, 5, "IN_VAP");
      EXPECT_EQ(model_sheet::Tree(*a), expected) << name;
    }
  }
}

// A feed set naming something that is not a connection of FON stops the
// set-up with a message naming the model, the member and the name.
TEST_F(CondenserzorTest, FeedNamesThatAreNoConnection) {
  ASSERT_NO_FATAL_FAILURE(Make(kBT, {{"FON", "f1"}}, {{"ONS", ZQ_StrSetValue("f9\"")}}));
  vandor_test::InstalledMessageLog log;
  EXPECT_FALSE(Prepare());
  std::string all = error;
  for (const auto& t : log.texts) all += t;
  EXPECT_NE(all.find("M.FON.CONNECTION(\"f9\")"), std::string::npos) << all;
}

// --- the equilibrium, subcooled and free-water options ------------------------------------------

// The equations of each family of blocks by configuration, n = 2
// components: the equilibrium flash 10 + 3n, the free-water flash 4 + n,
// the subcooled liquid 4 + n (with free water 10 + 3n), the vapour
// outlet's properties 5 + n; block 67 3n + 9 under vapour efficiency,
// n + 3 in the first form with a vapour outlet; block 66 n + 1, with free
// water 3 + 2n.
TEST(CondenserzorEquations, CountsOfTheFamiliesByConfiguration) {
  struct Family {
    int first, last, equations;
  };
  struct Row {
    const char* config;
    std::vector<Family> families;
  };
  const int n = 2;
  const std::vector<Row> rows = {
      {"CONDENSERZOR_C1_2_partial", {{1, 3, 2 + n}, {4, 62, 0}, {66, 66, n + 1}, {67, 67, n + 3}}},
      {"CONDENSERZOR_C2_1_vapour_efficiency",
       {{1, 3, 0}, {4, 16, 10 + 3 * n}, {17, 56, 0}, {57, 62, 5 + n}, {67, 67, 3 * n + 9}, {83, 83, 1},
        {85, 85, 4}}},
      {"CONDENSERZOR_C2_1_vapour_efficiency_total", {{65, 65, 1}, {67, 67, 3 * n + 9}, {81, 81, 0}}},
      {"CONDENSERZOR_C2_2_subcooled_constant_duty",
       {{1, 3, 2 + n}, {39, 43, 4 + n}, {63, 63, 1}, {66, 66, n + 1}, {69, 69, 1}, {85, 85, 2}}},
      {"CONDENSERZOR_C2_3_free_water",
       {{1, 16, 0}, {17, 21, 4 + n}, {22, 62, 0}, {66, 66, 3 + 2 * n}, {67, 67, n + 3}, {69, 69, 2},
        {85, 85, 3}}},
      {"CONDENSERZOR_C2_3_free_water_subcooled",
       {{17, 21, 4 + n}, {39, 43, 0}, {44, 56, 10 + 3 * n}, {63, 63, 1}, {66, 66, 3 + 2 * n}}},
      // The feed's free-water flash: 8 + |K| + 2n.
      {"CONDENSERZOR_C2_4_free_water_feed", {{80, 80, 8 + n + 2 * n}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.config);
    Built b(model_sheet::Case(r.config));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    b.names();
    for (const Family& f : r.families) {
      int count = 0;
      for (const auto& e : b.model->EquationRecord().equations) {
        const int block = e.group - b.model->m_firstGroup;
        count += block >= f.first && block <= f.last;
      }
      EXPECT_EQ(count, f.equations) << "blocks " << f.first << " to " << f.last;
    }
  }
}

// Values and entries of the other options' equations at points worked
// by hand.
TEST_F(CondenserzorTest, EquilibriumAndSubcooledValues) {
  ASSERT_NO_FATAL_FAILURE(Make(kBT, {{"OUT_VAP", ""}, {"FON", "f1"}},
                               {{"THERMALEFFTYPE", KRValue("Vapor")},
                                {"SUBCOOLED", KRValue("Yes")},
                                {"ONS", ZQ_StrSetValue("f1\"")}}));
  ASSERT_TRUE(Prepare()) << error;
  ASSERT_NO_FATAL_FAILURE(Load({{"PFLASH2EQ(1).T", 95.0}, {"T_EQ", 90.0}, {"OUT_VAP.V", 0.02}, {"RHOV", 40.0},
                                {"T", 320.0}, {"DELTA_T_SUB", 5.0}, {"TL_SUB", 315.0}}));
  EXPECT_EQ(Residual("ZQ_Eqn5"), 5.0);
  ExpectEntries(Entries("ZQ_Eqn5"), {1.0, -1.0});
  EXPECT_NEAR(Residual("ZQ_Eqn71"), 0.2, 1e-15);
  ExpectEntries(Entries("ZQ_Eqn71"), {-40.0, -0.02});
  EXPECT_EQ(Residual("ZQ_Eqn63"), 0.0);
  // The equilibrium stream: IN_VAP 100 at (0.5, 0.5), the feed's vapour
  // 10 at (0.8, 0.2) and liquid 30 at (0.2, 0.8), three quarters of the
  // vapour reaching equilibrium.
  Values point = {{"EFF_THERMAL_VAP", 0.75}, {"IN_VAP.F", 100.0}, {Of("FV_ON", "f1"), 10.0},
                  {Of("FL_ON", "f1"), 30.0}, {"FV_IN", 110.0}, {"FL_IN", 30.0},
                  {Of("Z_EQ", "BENZENE"), 0.44}, {Of("Z_EQ", "TOLUENE"), 0.56},
                  {"FV_OUT_EQ", 0.0}, {"OUT_VAP.F", 27.5},
                  {Of("Y", "BENZENE"), 14.5 / 27.5}, {Of("Y", "TOLUENE"), 13.0 / 27.5}};
  const double inlet[] = {0.5, 0.5}, vapour[] = {0.8, 0.2}, liquid[] = {0.2, 0.8};
  const char* names[] = {"BENZENE", "TOLUENE"};
  for (int i = 0; i < 2; ++i) {
    point.push_back({Of("IN_VAP.Z", names[i]), inlet[i]});
    point.push_back({std::string("Y_ON(\"") + names[i] + "\",\"f1\")", vapour[i]});
    point.push_back({std::string("X_ON(\"") + names[i] + "\",\"f1\")", liquid[i]});
  }
  ASSERT_NO_FATAL_FAILURE(Load(point));
  for (const char* name : {"ZQ_Eqn94", "ZQ_Eqn95"}) EXPECT_EQ(Residual(name), 0.0) << name;
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(Residual("ZQ_Eqn96", i), 0.0, 1e-12) << names[i];
    EXPECT_NEAR(Residual("ZQ_Eqn97", i), 0.0, 1e-12) << names[i];
  }
  // The equilibrium vapour and the vapour product.
  ASSERT_NO_FATAL_FAILURE(Load({{"FV_IN", 100.0}, {"FL_IN", 20.0}, {"VF_EQ", 0.25}, {"FV_OUT_EQ", 23.75},
                                {"OUT_VAP.F", 48.75}}));
  EXPECT_EQ(Residual("ZQ_Eqn99"), 0.0);
  EXPECT_EQ(Residual("ZQ_Eqn100"), 0.0);
  ExpectEntries(Entries("ZQ_Eqn100"), {1.0, -1.0, 100.0, -0.25});
}

// The equilibrium's energy balance under a vapour efficiency by hand:
// from EPS of the inflow that reaches it up the plain balance, the
// outlets' enthalpy flows against the share of the vapour's and the duty;
// with nothing entering the shortfall EPS carries the mixture at the
// fractions' shares against IN_VAP's enthalpy, so the row reads the
// fractions.
TEST_F(CondenserzorTest, EquilibriumEnergyBalanceOnTheHeldInflow) {
  ASSERT_NO_FATAL_FAILURE(Make(kBT, {{"OUT_VAP", ""}}, {{"THERMALEFFTYPE", KRValue("Vapor")}}));
  ASSERT_TRUE(Prepare()) << error;
  const double eps = 1e-5, hl = -40.0, hv = 10.0, hIn = 12.0, q = -5.0;
  ASSERT_NO_FATAL_FAILURE(Load({{"EFF_THERMAL_VAP", 0.75}, {"HL", hl}, {"HV_EQ", hv}, {"IN_VAP.H", hIn},
                                {"Q", q}, {"LF_EQ", 0.4}, {"VF_EQ", 0.6}}));
  struct Point {
    double in, fl, fvEq, residual;
  };
  const std::vector<Point> points = {
      {100.0, 30.0, 45.0, 30.0 * hl + 45.0 * hv - (0.75 * 100.0 * hIn + q)},
      // A thousandth of the inlet: 7.5e-4 reaching equilibrium, still plain.
      {1e-3, 3e-4, 4.5e-4, 3e-4 * hl + 4.5e-4 * hv - (0.75e-3 * hIn + q)},
      {0.0, 0.0, 0.0, eps * (0.4 * hl + 0.6 * hv) - (eps * hIn + q)},
  };
  for (const Point& p : points) {
    SCOPED_TRACE(p.in);
    ASSERT_NO_FATAL_FAILURE(Load({{"IN_VAP.F", p.in}, {"FV_IN", p.in}, {"FL_IN", 0.0}, {"OUT_LIQ.F", p.fl},
                                  {"FV_OUT_EQ", p.fvEq}}));
    EXPECT_NEAR(Residual("ZQ_Eqn98"), p.residual, 1e-12 * (1.0 + std::fabs(p.residual)));
    // The fractions' entries: EPS times the phase's enthalpy with nothing
    // entering, none above EPS.
    const std::vector<double> entries = Entries("ZQ_Eqn98");
    auto has = [&](double v) {
      for (double e : entries)
        if (std::fabs(e - v) < 1e-15) return true;
      return false;
    };
    EXPECT_EQ(has(eps * hl) && has(eps * hv), p.in == 0.0) << ::testing::PrintToString(entries);
  }
}

// The share of liquid 1 and the mixed liquid's density with free water;
// without any liquid the share is 1 with finite entries.
TEST_F(CondenserzorTest, FreeWaterShareAndDensity) {
  ASSERT_NO_FATAL_FAILURE(Make(condenserzor_test::kWB, {},
                               {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}, {"SUBCOOLED", KRValue("Yes")}}));
  ASSERT_TRUE(Prepare()) << error;
  ASSERT_NO_FATAL_FAILURE(Load({{"RHOL_SUB", 20.0}, {"BETA_SUB", 0.25}, {"RHOL1_SUB", 50.0}, {"RHOL2_SUB", 20.0}}));
  EXPECT_NEAR(Residual("ZQ_Eqn119"), 0.15, 1e-15);
  ExpectEntries(Entries("ZQ_Eqn119"), {-0.0425, -0.4, 0.002, 1.0, 0.0375}, 1e-15);
  ASSERT_NO_FATAL_FAILURE(Load({{"LF1_SUB", 0.0}, {"LF2_SUB", 0.0}, {"BETA_SUB", 1.0}}));
  EXPECT_EQ(Residual("ZQ_Eqn76"), 0.0);
  ExpectEntries(Entries("ZQ_Eqn76"), {1.0, 1e10, 0.0, 0.0}, 1e-3);

  Condenser plain;
  ASSERT_NO_FATAL_FAILURE(plain.Make(condenserzor_test::kWB, {}, {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}}));
  ASSERT_TRUE(plain.Prepare()) << plain.error;
  ASSERT_NO_FATAL_FAILURE(plain.Load({{"LF1", 0.3}, {"LF2", 0.1}, {"BETA", 0.75}}));
  EXPECT_NEAR(plain.Residual("ZQ_Eqn81"), -6.25e-11, 1e-16);
}

}  // namespace
