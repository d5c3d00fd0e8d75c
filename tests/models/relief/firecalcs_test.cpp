// The fire relief load: conformance over every layout and both sides of
// its run-time conditions, the defaults, the calls the host receives for
// the default layout, the trees that carry literal kinds and text
// comparisons, the Jacobian rows at the kinks, and solved cases checked
// against the vessel geometry and the standards' formulas.
#include <gtest/gtest.h>

#include <cmath>

#include "boundary/dsl.h"
#include "models/relief/firecalcs/firecalcs.h"
#include "tests/conformance/conformance.h"
#include "tests/models/relief/relief_test_support.h"
#include "tests/support/message_log.h"

extern "C" int _CompatibilityFIRECALCS;
extern "C" int _JacDataFIRECALCS;

namespace {

using Values = std::vector<std::pair<std::string, double>>;
using Options = std::vector<std::pair<std::string, KRValue>>;

// A vessel of 2 m by 10 m, its unknowns away from every max() kink; the
// level and elevation choose the branch.
Values Vessel(double elevation, double level, double area = 25.0) {
  return {{"ELEVATION", elevation}, {"LEVEL", level}, {"D_TANK", 2.0},    {"L_TANK", 10.0},
          {"FIRELEVEL", 3.0},       {"AWETTED", 30.0}, {"AFIRE", area},    {"FACTOR", 0.7},
          {"HEATLOAD", 1.0},        {"ENVFACTOR", 0.6}, {"DRAINFACTOR", 0.8}, {"DESIGNP", 1.0}};
}
Values With(Values v, const Values& more) {
  v.insert(v.end(), more.begin(), more.end());
  return v;
}
Options Layout(const char* orientation, const char* standard, Options more = {}) {
  Options o = {{"ORIENTATION", KRValue(orientation)}, {"FIRESTANDARD", KRValue(standard)}};
  o.insert(o.end(), more.begin(), more.end());
  return o;
}
Options Credits(const char* insulation, const char* drainage, const char* spray = "No",
                const char* portable = "No") {
  return {{"INSULCREDIT", KRValue(insulation)},
          {"DRAINCREDIT", KRValue(drainage)},
          {"WATERSPRAYCREDIT", KRValue(spray)},
          {"PORTABLETANK", KRValue(portable)}};
}

}  // namespace

#define FIRE_CASE(NAME, OPTIONS, VALUES) \
  VR_CONFORMANCE(FIRECALCS_##NAME, {.type = "FIRECALCS", .options = OPTIONS, .values = VALUES})

// FR-1: the defaults, every branch of the 7.62 m conditional and of the
// head conditionals.
FIRE_CASE(fr1_above_fire, {}, Vessel(8.0, 3.0));
FIRE_CASE(fr1_level_at_ground, {}, Vessel(0.0, 3.0));
FIRE_CASE(fr1_level_raised, {}, Vessel(1.0, 3.0));
FIRE_CASE(fr1_fire_at_ground, {}, Vessel(0.0, 9.0));
FIRE_CASE(fr1_fire_raised, {}, Vessel(2.0, 7.0));
// FR-2: the head conditionals with a flat and a hemispherical head.
FIRE_CASE(fr2_flat_level, (Options{{"H_TYPE", KRValue("Flat")}}), Vessel(0.0, 3.0));
FIRE_CASE(fr2_flat_fire, (Options{{"H_TYPE", KRValue("Flat")}}), Vessel(0.0, 9.0));
FIRE_CASE(fr2_hemispherical_level, (Options{{"H_TYPE", KRValue("Hemispherical")}}),
          Vessel(0.0, 3.0));
FIRE_CASE(fr2_hemispherical_fire, (Options{{"H_TYPE", KRValue("Hemispherical")}}),
          Vessel(0.0, 9.0));
// FR-3: horizontal under "API-521".
FIRE_CASE(fr3_above_fire, Layout("Horizontal", "API-521"), Vessel(8.0, 1.5));
FIRE_CASE(fr3_below_fire, Layout("Horizontal", "API-521"), Vessel(1.0, 1.5));
FIRE_CASE(fr3_across_fire, Layout("Horizontal", "API-521"), Vessel(6.0, 1.5));
// FR-4: horizontal under the other two standards.
FIRE_CASE(fr4_api2000, Layout("Horizontal", "API-2000"), Vessel(1.0, 1.5));
FIRE_CASE(fr4_nfpa30, Layout("Horizontal", "NFPA-30"), Vessel(1.0, 1.5));
// FR-5: vertical under "API-2000", the 9.144 m conditional.
FIRE_CASE(fr5_above_fire, Layout("Vertical", "API-2000"), Vessel(10.0, 3.0));
FIRE_CASE(fr5_level_at_ground, Layout("Vertical", "API-2000"), Vessel(0.0, 3.0));
FIRE_CASE(fr5_level_raised, Layout("Vertical", "API-2000"), Vessel(1.0, 3.0));
FIRE_CASE(fr5_fire_at_ground, Layout("Vertical", "API-2000"), Vessel(0.0, 9.5));
FIRE_CASE(fr5_fire_raised, Layout("Vertical", "API-2000"), Vessel(8.0, 3.0));
// FR-6: "API-521" with each pair of insulation and drainage credits.
FIRE_CASE(fr6_none, Layout("Vertical", "API-521", Credits("No", "No")), Vessel(1.0, 3.0));
FIRE_CASE(fr6_insulation, Layout("Vertical", "API-521", Credits("Yes", "No")), Vessel(1.0, 3.0));
FIRE_CASE(fr6_drainage, Layout("Vertical", "API-521", Credits("No", "Yes")), Vessel(1.0, 3.0));
FIRE_CASE(fr6_both, Layout("Vertical", "API-521", Credits("Yes", "Yes")), Vessel(1.0, 3.0));
// FR-7: "API-2000" with each pair of credits, and the tiers.
FIRE_CASE(fr7_none, Layout("Vertical", "API-2000", Credits("No", "No")), Vessel(1.0, 3.0, 10.0));
FIRE_CASE(fr7_insulation, Layout("Vertical", "API-2000", Credits("Yes", "No")),
          Vessel(1.0, 3.0, 50.0));
FIRE_CASE(fr7_drainage, Layout("Vertical", "API-2000", Credits("No", "Yes")),
          Vessel(1.0, 3.0, 150.0));
FIRE_CASE(fr7_both, Layout("Vertical", "API-2000", Credits("Yes", "Yes")), Vessel(1.0, 3.0, 300.0));
FIRE_CASE(fr7_refrigerated, Layout("Vertical", "API-2000", {{"REFRIGERATEDTANK", KRValue("Yes")}}),
          Vessel(1.0, 3.0, 300.0));
FIRE_CASE(fr7_high_design, Layout("Vertical", "API-2000"),
          With(Vessel(1.0, 3.0, 300.0), {{"DESIGNP", 1.2}}));
FIRE_CASE(fr7_low_design, Layout("Vertical", "API-2000"),
          With(Vessel(1.0, 3.0, 300.0), {{"DESIGNP", 1.05}}));
// FR-8: "NFPA-30" and its factor rows.
FIRE_CASE(fr8_portable, Layout("Vertical", "NFPA-30", Credits("Yes", "Yes", "Yes", "Yes")),
          Vessel(1.0, 3.0, 10.0));
FIRE_CASE(fr8_all_credits, Layout("Vertical", "NFPA-30", Credits("Yes", "Yes", "Yes")),
          Vessel(1.0, 3.0, 50.0));
FIRE_CASE(fr8_drain_and_spray, Layout("Vertical", "NFPA-30", Credits("No", "Yes", "Yes")),
          Vessel(1.0, 3.0, 150.0));
FIRE_CASE(fr8_drainage_large, Layout("Vertical", "NFPA-30", Credits("No", "Yes")),
          Vessel(1.0, 3.0, 25.0));
FIRE_CASE(fr8_drainage_small, Layout("Vertical", "NFPA-30", Credits("No", "Yes")),
          Vessel(1.0, 3.0, 10.0));
FIRE_CASE(fr8_insulation_large, Layout("Vertical", "NFPA-30", Credits("Yes", "Yes")),
          Vessel(1.0, 3.0, 25.0));
FIRE_CASE(fr8_insulation_small, Layout("Vertical", "NFPA-30", Credits("Yes", "Yes")),
          Vessel(1.0, 3.0, 10.0));
// FR-9: option texts in lower case.
FIRE_CASE(fr9_lower_case,
          Layout("horizontal", "api-2000", {{"DRAINCREDIT", KRValue("yes")}, {"H_TYPE", KRValue("flat")}}),
          Vessel(1.0, 1.5, 300.0));
FIRE_CASE(fr9_lower_case_nfpa,
          Layout("vertical", "nfpa-30", {{"DRAINCREDIT", KRValue("yes")},
                                         {"REFRIGERATEDTANK", KRValue("yes")}}),
          Vessel(1.0, 3.0, 300.0));

namespace {

constexpr double kPi = 3.141593;  // the flowsheet's PI
constexpr double kFt2 = 10.763910416709722;

// One fire model "M" alone in a flowsheet of four components, with its
// options set before the build.
class Fire {
 public:
  explicit Fire(const Options& options = {}) {
    fs.ComponentList("Default").SetComponents("A\"B\"C\"D\"");
    ok = fs.AddModel("FIRECALCS", "M") != nullptr;
    for (const auto& [name, value] : options) ok = ok && fs.SetValue("M." + name, value);
    ok = ok && fs.Build().ok;
  }
  ~Fire() { zek::Recorder::instance().stop(); }
  ZQ_FIRECALCS& model() { return *static_cast<ZQ_FIRECALCS*>(fs.Model("M")); }
  // Prepared with the host's calls recorded.
  void prepare() {
    std::string error;
    zek::Recorder::instance().start();
    ASSERT_TRUE(zek::PrepareObject(model(), prepared, error)) << error;
    zek::Recorder::instance().stop();
  }
  void load(const Values& values) {
    for (const auto& [name, value] : values) {
      auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("M." + name));
      ASSERT_NE(q, nullptr) << name;
      q->SetValue(value);
    }
  }
  // The entries of equation `name` (its own, not its row's other
  // branches') at the current values.
  std::vector<double> rowOf(const std::string& name) {
    std::vector<double> j(prepared.nonZeros);
    model().Jacobian(j.data(), 0, 0);
    for (const auto& e : model().EquationRecord().equations)
      if (e.name == name)
        return std::vector<double>(j.begin() + e.firstNonZero,
                                   j.begin() + e.firstNonZero + e.nonZeroCount);
    ADD_FAILURE() << "no equation " << name;
    return {};
  }
  // The recorded calls of the tree of `equation`, against `tokens`.
  void expectTree(const std::string& equation, const std::string& tokens) {
    int index = -1;
    std::vector<std::string> got;
    for (const std::string& line :
         flood_test::RecordedEquation(zek::Recorder::instance().log(), equation, &index))
      if (line.rfind("AddOp(", 0) == 0 || line.rfind("AddTerm(", 0) == 0) got.push_back(line);
      else break;  // the branch ends
    ASSERT_GE(index, 0) << equation;
    EXPECT_EQ(got, flood_test::TreeCalls(tokens, index, "M.", {"EPS", "PI"}));
  }

  zek::Flowsheet fs;
  zek::PreparedObject prepared;
  bool ok = false;
};

TEST(FireCalcs, IdentityExportsAndDefaults) {
  Fire f;
  ASSERT_TRUE(f.ok) << f.fs.Error();
  ZQ_FIRECALCS& m = f.model();
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model FIRECALCS\t2006.5");
  EXPECT_TRUE(m.ContainerDerivesFrom("MODEL FIRECALCS\t2006.5"));
  EXPECT_TRUE(m.ContainerDerivesFrom("model firecalcs\t2006.5"));
  EXPECT_FALSE(m.ContainerDerivesFrom("Model FIRECALCS"));
  EXPECT_EQ(_CompatibilityFIRECALCS, 5);
  EXPECT_EQ(_JacDataFIRECALCS, 22);

  EXPECT_STREQ(m.FIRESTANDARD.v(), "API-521");
  EXPECT_STREQ(m.ORIENTATION.v(), "Vertical");
  EXPECT_STREQ(m.H_TYPE.v(), "Elliptical");
  for (ZQ_YESNO* credit : {&m.INSULCREDIT, &m.DRAINCREDIT, &m.WATERSPRAYCREDIT, &m.PORTABLETANK,
                           &m.REFRIGERATEDTANK})
    EXPECT_STREQ(credit->v(), "No");
  EXPECT_FALSE(m.DISCHARGEAREACALC.v());
  for (ZQ_REALVARIABLE* factor : std::initializer_list<ZQ_REALVARIABLE*>{
           &m.ENVFACTOR, &m.DRAINFACTOR, &m.FACTOR, &m.DESIGNP})
    EXPECT_EQ(factor->v(), 1.0);
  EXPECT_EQ(m.DISCHARGE_COEFFICIENT.v(), 0.975);
  EXPECT_EQ(m.DISCHARGE_COEFFICIENT.Spec(), ZQ_Fixed);
  EXPECT_EQ(m.PAMB.v(), 1.01325);
  EXPECT_EQ(m.PAMB.Spec(), ZQ_Fixed);
  EXPECT_EQ((*m.TAMB).Spec(), ZQ_Fixed);
  EXPECT_EQ(m.ZC.v(), 1.0);
  // Both lower limits follow DEL_VL; DEL_VU is negative as well.
  EXPECT_EQ(m.DEL_VL1.v(), -0.005);
  EXPECT_EQ(m.DEL_VL2.v(), -0.005);
  EXPECT_EQ((*m.DEL_VU).v(), -0.005);
  EXPECT_EQ((*m.PI).v(), 3.141593);
  EXPECT_EQ(m.NRID.v(), 0);
  for (ZQ_INTEGERSET* set : {&m.UREACTIONS, &m.NRTYPE, &m.NURTYPE})
    EXPECT_EQ(vandor::dsl::valueOf(*set).SetSize(), 0);
  for (const char* c : {"A", "B", "C", "D"}) EXPECT_EQ(m.Y(c).v(), 0.25) << c;
}

TEST(FireCalcs, RegistrationKeepsTheDescriptionsAsWritten) {
  zek::Recorder::instance().start();
  Fire f;
  zek::Recorder::instance().stop();
  ASSERT_TRUE(f.ok);
  const std::vector<std::string> registered = zek::Recorder::instance().calls("AddProperty");
  for (const char* p :
       {"\"BARM3_TO_GJ\", null", "\"GLOBALLIQHEAD\", \"Liquid outlet pressure includes hydrostatic head\"",
        "\"C\", \" Coefficient - expression of specific heats ratio\"",
        "\"TR\", \"Temperautre in degrees R for discharge area calculation\"",
        "\"DISCHARGEAREACALC\", null", "\"FIRESTANDARD\", \"API/NFPA fire Standard\"",
        "\"ADISCHARGE\", \"Discharge area\""}) {
    const std::string line = "AddProperty(FIRECALCS, " + std::string(p) + ", 0, 0)";
    EXPECT_NE(std::find(registered.begin(), registered.end(), line), registered.end()) << line;
  }
}

TEST(FireCalcs, OptionTypes) {
  ZQ_FIRESTANDARDTYPE standard;
  EXPECT_STREQ(standard.v(), "API-521");
  const ZQ_Value* valid = standard.ZQ_DefaultVALID();
  ASSERT_NE(valid, nullptr);
  const KRValue& list = valid->value();
  ASSERT_EQ(list.SetSize(), 3);
  EXPECT_STREQ(list.String(0), "API-2000");
  EXPECT_STREQ(list.String(1), "API-521");
  EXPECT_STREQ(list.String(2), "NFPA-30");
  ZQ_DISCHARGEAREACALCTYPE calc;
  EXPECT_FALSE(calc.v());
}

// The default layout as the host receives it.
TEST(FireCalcs, DefaultSequenceOfCalls) {
  Fire f;
  ASSERT_TRUE(f.ok);
  f.prepare();
  // The pattern's calls, from its reset on, groups cut off.
  std::vector<std::string> got;
  for (const std::string& line :
       relief_test::RecordedBetween(zek::Recorder::instance().log(), "ResetExpressions", ""))
    if (line.rfind("AddProcCall(", 0) == 0)
      got.push_back(line.substr(0, line.rfind(',')));
    else if (line.rfind("AddEquation(", 0) == 0 || line.rfind("AddCond", 0) == 0)
      got.push_back(line);
  const std::vector<std::string> want = {
      "AddEquation(\"ZQ_Eqn13\", 0", "AddEquation(\"ZQ_Eqn14\", 1",
      "AddEquation(\"ZQ_Eqn15[1]\", 2", "AddProcCall(object", "AddConditional()",
      "AddCondExpress(0, \"ZQ_If6\", 1)", "AddEquation(\"ZQ_Eqn16\", 0",
      "AddEquation(\"ZQ_Eqn17[1]\", 1", "AddProcCall(object",
      "AddEquation(\"ZQ_Eqn18\", 2", "AddConditional()", "AddCondExpress(2, \"ZQ_If8\", 3)",
      "AddEquation(\"ZQ_Eqn20\", 2", "AddConditional()", "AddConditional()",
      "AddCondExpress(0, \"ZQ_If7\", 2)", "AddEquation(\"ZQ_Eqn21\", 0",
      "AddEquation(\"ZQ_Eqn22[1]\", 1", "AddProcCall(object",
      "AddEquation(\"ZQ_Eqn23\", 2", "AddConditional()", "AddCondExpress(2, \"ZQ_If10\", 3)",
      "AddEquation(\"ZQ_Eqn25\", 2", "AddConditional()", "AddConditional()",
      "AddConditional()", "AddEquation(\"ZQ_Eqn40\", 3", "AddEquation(\"ZQ_Eqn42\", 4"};
  EXPECT_EQ(got, want);
  EXPECT_EQ(f.prepared.equations, 5);
  // The wetted-area statements by their identifiers; group +1, then +2.
  const auto& eqs = f.model().EquationRecord().equations;
  std::vector<int> ids;
  for (const auto& e : eqs) {
    if (e.procedure) ids.push_back(e.eqnId);
    EXPECT_EQ(e.group, f.model().m_firstGroup + (e.name == "ZQ_Eqn40" || e.name == "ZQ_Eqn42" ? 2 : 1))
        << e.name;
  }
  EXPECT_EQ(ids, (std::vector<int>{338550352, 338552144, 338556584}));
}

// Trees whose literal kinds, negative literals and text comparisons matter.
TEST(FireCalcs, TreesAsWritten) {
  struct Case {
    const char* what;
    Options options;
    const char* equation;
    const char* tokens;
  } cases[] = {
      {"head deduction", {}, "ZQ_Eqn18",
       "[20] AFIRE [98] EPS [20] AWETTED [21] 0.3450432495 [21] [21] PI D_TANK D_TANK"},
      {"no insulation credit", {}, "ZQ_Eqn40", "[19] -1.0 FACTOR"},
      {"pool fire", {}, "ZQ_Eqn42",
       "[20] HEATLOAD [21] 0.0363994251 [21] FACTOR [24] [21] 10.763910416709722 AFIRE 0.82"},
      {"raised vessel", {}, "ZQ_Eqn21", "[20] FIRELEVEL [98] EPS [20] 7.62 ELEVATION"},
      {"horizontal share", Layout("Horizontal", "NFPA-30"), "ZQ_Eqn12",
       "[20] AFIRE [98] EPS [21] 0.75 AWETTED"},
      {"constant cap", Layout("Vertical", "API-2000"), "ZQ_Eqn57",
       "[20] HEATLOAD [21] 1.01644075772 [21] FACTOR [24] 2800 (int) 0.338"},
      {"first tier", Layout("Vertical", "API-2000"), "ZQ_Eqn53",
       "[20] HEATLOAD [21] 0.2271305223166002 [21] FACTOR AFIRE"},
      {"drainage factor", Layout("Vertical", "API-2000", Credits("Yes", "Yes")), "ZQ_Eqn45",
       "[20] FACTOR [21] ENVFACTOR DRAINFACTOR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fire f(c.options);
    ASSERT_TRUE(f.ok);
    f.prepare();
    f.expectTree(c.equation, c.tokens);
  }
}

// The condition trees: text literals first, options as terms.
TEST(FireCalcs, ConditionTrees) {
  struct Case {
    Options options;
    const char* condition;
    std::vector<std::string> tree;
    int depth;
  } cases[] = {
      {{}, "ZQ_If8",
       {"AddOp(5", "AddOp(12", "AddTerm(M.ELEVATION", "AddTerm(EPS", "AddOp(13",
        "AddTerm(\"Flat\"", "AddTerm(M.H_TYPE"},
       3},
      {Layout("Vertical", "NFPA-30"), "ZQ_If27",
       {"AddOp(5", "AddOp(8", "AddTerm(\"Yes\"", "AddTerm(M.DRAINCREDIT", "AddOp(9",
        "AddTerm(M.AFIRE", "AddTerm(18.580606"},
       1},
      {Layout("Vertical", "NFPA-30"), "ZQ_If32",
       {"AddOp(6", "AddOp(8", "AddTerm(\"Yes\"", "AddTerm(M.REFRIGERATEDTANK", "AddOp(5",
        "AddOp(8", "AddTerm(\"No\"", "AddTerm(M.REFRIGERATEDTANK", "AddOp(9", "AddTerm(M.DESIGNP",
        "AddTerm(1.0821976"},
       4},
      {Layout("Horizontal", "API-521"), "ZQ_If4",
       {"AddOp(12", "AddOp(19", "AddTerm(M.ELEVATION", "AddTerm(M.D_TANK",
        "AddTerm(" + KRValue(7.62).Text()},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    Fire f(c.options);
    ASSERT_TRUE(f.ok);
    f.prepare();
    const auto& log = zek::Recorder::instance().log();
    auto at = std::find_if(log.begin(), log.end(), [&](const std::string& l) {
      return l.find("\"" + std::string(c.condition) + "\"") != std::string::npos;
    });
    ASSERT_NE(at, log.end());
    EXPECT_NE(at->find(", " + std::to_string(c.depth) + ")"), std::string::npos) << *at;
    std::vector<std::string> got;
    for (++at; at != log.end() && at->rfind("EndCondExpress", 0) != 0; ++at)
      got.push_back(at->substr(0, std::min(at->find(", "), at->size())));
    EXPECT_EQ(got, c.tree);
  }
}

// The rows at the kinks and the zero of the power.
TEST(FireCalcs, JacobianRowsAtTheKinks) {
  struct Case {
    const char* what;
    Options options;
    Values values;
    const char* equation;
    std::vector<double> entries;
  } cases[] = {
      {"max tie at LEVEL = EPS", {}, With(Vessel(1.0, 1e-5), {}), "ZQ_Eqn16", {1.0, -1.0, -1.0}},
      {"AWETTED below EPS", {}, With(Vessel(1.0, 3.0), {{"AWETTED", 1e-6}}), "ZQ_Eqn20",
       {1.0, -1.0, 0.0}},
      {"AWETTED above EPS", {}, Vessel(1.0, 3.0), "ZQ_Eqn20", {1.0, 0.0, -1.0}},
      {"raised level above EPS", {}, Vessel(2.0, 7.0), "ZQ_Eqn21", {1.0, 0.0, 1.0}},
      {"raised level below EPS", {}, Vessel(7.62, 7.0), "ZQ_Eqn21", {1.0, -1.0, 0.0}},
      {"0.82 law above the tiers",
       Layout("Vertical", "API-2000", {{"REFRIGERATEDTANK", KRValue("Yes")}}),
       With(Vessel(1.0, 3.0), {{"AFIRE", 400.0}}), "ZQ_Eqn56",
       {1.0, -0.0221561718 * std::pow(kFt2 * 400.0, 0.82),
        -0.0221561718 * 0.7 * 0.82 * std::pow(kFt2 * 400.0, 0.82) / 400.0}},
      // The power's base is 0: its slope is taken as 0, without a message.
      {"pool fire at AFIRE = 0", {}, With(Vessel(1.0, 3.0), {{"AFIRE", 0.0}}), "ZQ_Eqn42",
       {1.0, 0.0, 0.0}},
      // At AFIRE = 0 the first tier is in force: the 0.82 law's row is 0.
      {"0.82 law not in force at AFIRE = 0",
       Layout("Vertical", "API-2000", {{"REFRIGERATEDTANK", KRValue("Yes")}}),
       With(Vessel(1.0, 3.0), {{"AFIRE", 0.0}}), "ZQ_Eqn56", {0.0, 0.0, 0.0}},
      {"first tier at AFIRE = 0", Layout("Vertical", "API-2000"),
       With(Vessel(1.0, 3.0), {{"AFIRE", 0.0}}), "ZQ_Eqn53", {1.0, 0.0, -0.2271305223166002 * 0.7}},
      // Between the drainage test's 18.580606 and the first tier's
      // 18.580608: the drainage factor and the first tier.
      {"drainage between the thresholds", Layout("Vertical", "NFPA-30", Credits("No", "Yes")),
       With(Vessel(1.0, 3.0), {{"AFIRE", 18.580607}}), "ZQ_Eqn50", {1.0}},
      {"first tier between the thresholds", Layout("Vertical", "NFPA-30", Credits("No", "Yes")),
       With(Vessel(1.0, 3.0), {{"AFIRE", 18.580607}}), "ZQ_Eqn53",
       {1.0, -0.2271305223166002 * 18.580607, -0.2271305223166002 * 0.7}},
      // The tier bounds are inclusive.
      {"first tier bound", Layout("Vertical", "API-2000"),
       With(Vessel(1.0, 3.0), {{"AFIRE", 18.580608}}), "ZQ_Eqn53",
       {1.0, -0.2271305223166002 * 18.580608, -0.2271305223166002 * 0.7}},
      {"second tier bound", Layout("Vertical", "API-2000"),
       With(Vessel(1.0, 3.0), {{"AFIRE", 92.90304}}), "ZQ_Eqn54",
       {1.0, -0.21027262094000002 * std::pow(kFt2 * 92.90304, 0.566),
        -0.21027262094000002 * 0.7 * 0.566 * std::pow(kFt2 * 92.90304, 0.566) / 92.90304}},
      {"third tier bound", Layout("Vertical", "API-2000"),
       With(Vessel(1.0, 3.0), {{"AFIRE", 260.128512}}), "ZQ_Eqn55",
       {1.0, -1.01644075772 * std::pow(kFt2 * 260.128512, 0.338),
        -1.01644075772 * 0.7 * 0.338 * std::pow(kFt2 * 260.128512, 0.338) / 260.128512}},
      // At DESIGNP = 1.0821976 exactly the constant load.
      {"design pressure at its threshold", Layout("Vertical", "API-2000"),
       With(Vessel(1.0, 3.0, 300.0), {{"DESIGNP", 1.0821976}}), "ZQ_Eqn57",
       {1.0, -1.01644075772 * std::pow(2800, 0.338)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fire f(c.options);
    ASSERT_TRUE(f.ok);
    f.prepare();
    f.load(c.values);
    vandor_test::InstalledMessageLog messages;
    const std::vector<double> got = f.rowOf(c.equation);
    ASSERT_EQ(got.size(), c.entries.size());
    for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.entries[k], 1e-12) << k;
    EXPECT_TRUE(messages.texts.empty());
  }
}

// Equations and non-zeros of each layout: all branches of a conditional
// register theirs; a wetted-area statement has four (AWETTED, FIRELEVEL,
// L_TANK, D_TANK).
TEST(FireCalcs, CountsOfEachLayout) {
  struct Case {
    const char* what;
    Options options;
    int equations, nonZeros;
  } cases[] = {
      {"vertical API-521", {}, 5, 40 + 4},
      {"vertical API-521, insulation", Credits("Yes", "No"), 5, 40 + 5},
      {"horizontal API-521", Layout("Horizontal", "API-521"), 5, 28 + 4},
      {"horizontal API-2000", Layout("Horizontal", "API-2000"), 6, 9 + 17},
      {"vertical API-2000, insulation", Layout("Vertical", "API-2000", Credits("Yes", "No")), 6,
       40 + 18},
      {"horizontal NFPA-30", Layout("Horizontal", "NFPA-30"), 5, 9 + 16},
      {"vertical NFPA-30, portable", Layout("Vertical", "NFPA-30", Credits("No", "No", "No", "Yes")),
       5, 40 + 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fire f(c.options);
    ASSERT_TRUE(f.ok);
    f.prepare();
    EXPECT_EQ(f.prepared.equations, c.equations);
    EXPECT_EQ(f.prepared.nonZeros, c.nonZeros);
    EXPECT_EQ(f.model().m_eqnCount, c.equations);
    EXPECT_EQ(f.model().m_nzCount, c.nonZeros);
  }
}

// The layout is the one set up: an option changed afterwards moves no
// residual or entry until the next set-up.
TEST(FireCalcs, LayoutIsKeptUntilTheNextSetUp) {
  Fire f;
  ASSERT_TRUE(f.ok);
  f.prepare();
  ASSERT_EQ(f.prepared.equations, 5);
  f.load(Vessel(1.0, 3.0));
  ASSERT_TRUE(f.fs.SetValue("M.FIRESTANDARD", KRValue("API-2000")));
  ASSERT_STREQ(f.model().FIRESTANDARD.fv(), "API-2000");
  std::vector<double> r(f.prepared.equations + 1, 7.0), j(f.prepared.nonZeros + 1, 7.0);
  EXPECT_EQ(f.model().Residuals(r.data(), 0, 0), 5);
  EXPECT_EQ(f.model().Jacobian(j.data(), 0, 0), f.prepared.nonZeros);
  EXPECT_EQ(r.back(), 7.0);
  EXPECT_EQ(j.back(), 7.0);
  // "ZQ_Eqn42" still: HEATLOAD - 0.0363994251 (FACTOR (ft² AFIRE)^0.82).
  EXPECT_DOUBLE_EQ(r[4], 1.0 - 0.0363994251 * (0.7 * std::pow(kFt2 * 25.0, 0.82)));
}

// --- solved cases --------------------------------------------------------------------------

// The routine's geometry, written out: a vertical vessel's level counts
// from the bottom of its lower head (depth D/4 for an elliptical head,
// D/2 for a hemisphere), the shell's wall being pi D per metre.
double VerticalArea(const char* head, double d, double level) {
  const double factor = std::string(head) == "Flat" ? 0.25
                        : std::string(head) == "Elliptical" ? 0.3450432495
                                                             : 0.5;
  const double depth = std::string(head) == "Flat" ? 0.0
                       : std::string(head) == "Elliptical" ? d / 4.0
                                                            : d / 2.0;
  const double pi = 3.14159265358979323846;
  EXPECT_GE(level, depth) << "the cases keep the level in the shell";
  return factor * pi * d * d + pi * d * (level - depth);
}
// A horizontal vessel with hemispherical heads below half full: the
// shell's wetted arc r theta L and the heads' spherical zone share y / D
// of their area pi D^2.
double HorizontalArea(double d, double length, double level) {
  const double pi = 3.14159265358979323846, r = d / 2.0;
  const double theta = 2.0 * std::acos((r - level) / r);
  return r * theta * length + pi * d * d * (level / d);
}

double Api521(double area, double factor, bool drainage) {
  return (drainage ? 0.0221561718 : 0.0363994251) * factor * std::pow(kFt2 * area, 0.82);
}
double Tiers(double area, double factor, bool capLaw) {
  if (area <= 18.580608) return 0.2271305223166002 * factor * area;
  if (area <= 92.90304) return 0.21027262094000002 * factor * std::pow(kFt2 * area, 0.566);
  if (area <= 260.128512) return 1.01644075772 * factor * std::pow(kFt2 * area, 0.338);
  if (capLaw) return 0.0221561718 * factor * std::pow(kFt2 * area, 0.82);
  return 1.01644075772 * factor * std::pow(2800.0, 0.338);
}

TEST(FireCalcs, SolvedCasesFollowTheGeometryAndTheStandards) {
  struct Case {
    const char* what;
    Options options;
    Values inputs;  // fixed
    double fireLevel, wetted, fire, factor, load;
  };
  const double eps = 1e-5;
  // Vertical, "API-521", at ground level with the lower level inside the
  // fire height: the elliptical head comes off.
  const double a1 = VerticalArea("Elliptical", 2.0, 3.0);
  const double f1 = a1 - 0.3450432495 * kPi * 4.0;
  // Raised 5 m: the fire reaches 2.62 m of the 4 m; no deduction.
  const double a2 = VerticalArea("Elliptical", 2.0, 2.62);
  // "API-2000", flat ends at ground level: the disc stays; tier 2.
  const double a4 = VerticalArea("Flat", 2.0, 3.0);
  // A large flat-ended vessel beyond the last tier, not refrigerated and
  // designed below 1 psig: the constant load.
  const double a5 = VerticalArea("Flat", 10.0, 9.0);
  // Horizontal, "API-521", below the fire height: all of the level.
  const double a6 = HorizontalArea(2.0, 10.0, 0.8);
  // Horizontal, "NFPA-30": three quarters; drainage credit above the
  // drainage area.
  const double a7 = HorizontalArea(2.0, 10.0, 0.9);
  const Options hemispherical = {{"H_TYPE", KRValue("Hemispherical")}};
  auto horizontal = [&](const char* standard, Options more) {
    Options o = Layout("Horizontal", standard, hemispherical);
    o.insert(o.end(), more.begin(), more.end());
    return o;
  };
  const Case cases[] = {
      {"vertical API-521 at ground", {}, {{"ELEVATION", 0.0}, {"LEVEL", 3.0}, {"D_TANK", 2.0},
                                          {"L_TANK", 10.0}},
       3.0, a1, f1, 1.0, Api521(f1, 1.0, false)},
      {"vertical API-521 raised", Credits("Yes", "Yes"),
       {{"ELEVATION", 5.0}, {"LEVEL", 4.0}, {"D_TANK", 2.0}, {"L_TANK", 10.0}, {"ENVFACTOR", 0.3}},
       2.62, a2, a2, 0.3, Api521(a2, 0.3, true)},
      {"vertical API-521 above the fire", {},
       {{"ELEVATION", 8.0}, {"LEVEL", 4.0}, {"D_TANK", 2.0}, {"L_TANK", 10.0}},
       eps, -1.0, eps, 1.0, Api521(eps, 1.0, false)},
      {"vertical API-2000 flat", Layout("Vertical", "API-2000", {{"H_TYPE", KRValue("Flat")}}),
       {{"ELEVATION", 0.0}, {"LEVEL", 3.0}, {"D_TANK", 2.0}, {"L_TANK", 10.0}},
       3.0, a4, a4, 1.0, Tiers(a4, 1.0, false)},
      {"vertical API-2000 beyond the tiers",
       Layout("Vertical", "API-2000", {{"H_TYPE", KRValue("Flat")}, {"DRAINCREDIT", KRValue("Yes")}}),
       {{"ELEVATION", 0.0}, {"LEVEL", 9.0}, {"D_TANK", 10.0}, {"L_TANK", 20.0}},
       9.0, a5, a5, 0.5, Tiers(a5, 0.5, false)},
      {"horizontal API-521", horizontal("API-521", {}),
       {{"ELEVATION", 1.0}, {"LEVEL", 0.8}, {"D_TANK", 2.0}, {"L_TANK", 10.0}},
       0.8, a6, a6, 1.0, Api521(a6, 1.0, false)},
      {"horizontal NFPA-30 drained", horizontal("NFPA-30", {{"DRAINCREDIT", KRValue("Yes")}}),
       {{"ELEVATION", 1.0}, {"LEVEL", 0.9}, {"D_TANK", 2.0}, {"L_TANK", 10.0}},
       0.9, a7, 0.75 * a7, 0.5, Tiers(0.75 * a7, 0.5, false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fire f(c.options);
    ASSERT_TRUE(f.ok);
    ASSERT_NO_FATAL_FAILURE(relief_test::FixInputs(f.fs, c.inputs));
    zek::SolveResult r = zek::SolveSteadyState(f.fs);
    ASSERT_TRUE(r.ok) << r.message;
    ZQ_FIRECALCS& m = f.model();
    EXPECT_NEAR(m.FIRELEVEL.v(), c.fireLevel, 1e-12);
    if (c.wetted >= 0.0) {
      EXPECT_NEAR(m.AWETTED.v(), c.wetted, 1e-9 * c.wetted);
    }
    EXPECT_NEAR(m.AFIRE.v(), c.fire, 1e-9 * c.fire);
    EXPECT_NEAR(m.FACTOR.v(), c.factor, 1e-12);
    EXPECT_NEAR(m.HEATLOAD.v(), c.load, 1e-9 * c.load);
  }
}

}  // namespace
