// The two-point pipe with reverse flow, built at top level: its identity,
// members as the host registers them, and its defaults under the phase,
// flow-direction and polymer options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "models/pipes/pipe_cdp2/pipe_cdp2.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/support/kinetics_test_support.h"
#include "tests/models/pipes/pipe_points.h"

extern "C" {
ZQ_ModelType* PIPE_CDP2Factory();
int* PIPE_CDP2PropertyInfo();
extern int _CompatibilityPIPE_CDP2;
extern int _JacDataPIPE_CDP2;
}

namespace {

// The pipe on its defaults with its ends apart and the points' drops inside
// their limits, away from the points' kinks.
std::vector<std::pair<std::string, double>> PipeState() {
  std::vector<std::pair<std::string, double>> v = {
      {"T_IN", 40.0}, {"T_OUT", 38.0}, {"P_IN", 5.0}, {"P_OUT", 4.5}, {"H_OUT", -280.0}};
  for (const char* point : {"PCALC(1).", "PCALC(2)."})
    for (const auto& x : pipe_test::TwoPhaseState(0.3)) v.push_back({point + x.first, x.second});
  return v;
}

}  // namespace

// The phase cases; the free-water ones over a list with water.
#define PIPE_CDP2_CASE(NAME, PHASES, LIST, ...)                                      \
  VR_CONFORMANCE(PIPE_CDP2_##NAME, {.type = "PIPE_CDP2", .components = LIST,        \
                                    .options = {{"VALIDPHASES", KRValue(PHASES)},   \
                                                {"HTOPT", KRValue("Adiabatic")}},   \
                                    .values = PipeState() __VA_ARGS__})
constexpr const char* kTwo = "BENZENE\"TOLUENE\"";
constexpr const char* kWet = "BENZENE\"WATER\"";
PIPE_CDP2_CASE(A1_vapor_only, "Vapor-Only", kTwo);
PIPE_CDP2_CASE(A2_liquid_only, "Liquid-Only", kTwo);
PIPE_CDP2_CASE(A3_liquid_freewater, "Liquid-FreeWater", kWet);
PIPE_CDP2_CASE(A4_vapor_liquid, "Vapor-Liquid", kTwo);
PIPE_CDP2_CASE(A5_vapor_liquid_freewater, "Vapor-Liquid-FreeWater", kWet);
PIPE_CDP2_CASE(A6_vapor_liquid_liquid, "Vapor-Liquid-Liquid", kWet);
// Elements on lists of their own: the inlet flash lacks TOLUENE, the
// outlet flash has WATER besides; the ties run over what both hold.
PIPE_CDP2_CASE(A7_elements_on_their_own_lists, "Vapor-Liquid", kTwo,
               , .prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
                 if (built) return;
                 fs.SetComponents("Short", "BENZENE\"");
                 fs.SetComponents("Long", "BENZENE\"TOLUENE\"WATER\"");
                 fs.SetValue("M.PFLASH2I(1).ComponentList", KRValue("Short"));
                 fs.SetValue("M.PFLASH2O(1).ComponentList", KRValue("Long"));
               });
#undef PIPE_CDP2_CASE

// Flow direction: reversal needs both the flowsheet's GLOBALRFLOW and the
// holder's PDRIVEN; with both the entry end follows the sign of IN_F_F.
#define PIPE_CDP2_FLOW_CASE(NAME, PHASES, REVERSE, DRIVEN, FLOW, ...)                           \
  VR_CONFORMANCE(PIPE_CDP2_##NAME,                                                              \
                 {.type = "PIPE_CDP2", .components = kTwo,                                     \
                  .options = {{"VALIDPHASES", KRValue(PHASES)},                                \
                              {"GLOBALRFLOW", KRValue(REVERSE)},                               \
                              {"PDRIVEN", KRValue(DRIVEN)}},                                   \
                  .values = [] {                                                               \
                    auto v = PipeState();                                                      \
                    v.push_back({"IN_F_F", FLOW});                                             \
                    v.push_back({"OUT_P_F", FLOW});                                            \
                    v.insert(v.end(), {__VA_ARGS__});                                          \
                    return v;                                                                  \
                  }()})
PIPE_CDP2_FLOW_CASE(A9_liquid_only_forward, "Liquid-Only", true, true, 50.0);
PIPE_CDP2_FLOW_CASE(A9_liquid_only_backward, "Liquid-Only", true, true, -50.0);
PIPE_CDP2_FLOW_CASE(A9_liquid_only_at_rest, "Liquid-Only", true, true, 0.0);
PIPE_CDP2_FLOW_CASE(A9_vapor_liquid_forward, "Vapor-Liquid", true, true, 50.0);
PIPE_CDP2_FLOW_CASE(A9_vapor_liquid_backward, "Vapor-Liquid", true, true, -50.0);
PIPE_CDP2_FLOW_CASE(A9_vapor_liquid_at_rest, "Vapor-Liquid", true, true, 0.0);
// Pressure-driven without reversal: the drop (the pressures' difference,
// no hold at the head) above and below the elevation part.
PIPE_CDP2_FLOW_CASE(A10_drop_above_elevation, "Vapor-Liquid", false, true, 50.0,
                    {"P_DROPR", 0.4}, {"DP_ELV", 0.1});
PIPE_CDP2_FLOW_CASE(A10_drop_below_elevation, "Vapor-Liquid", false, true, 50.0,
                    {"P_DROPR", 0.05}, {"DP_ELV", 0.1});
PIPE_CDP2_FLOW_CASE(A11_reversal_allowed_flow_driven, "Vapor-Liquid", true, false, 50.0);
#undef PIPE_CDP2_FLOW_CASE

// The duty in all its forms.  With the geometry set, the points' friction
// routine (which returns no derivatives) is differenced by the host on the
// small relative roughness: the rows compare within 1e-3.
#define PIPE_CDP2_HEAT_CASE(NAME, HTOPT, HTSPEC, HFLUX)                                        \
  VR_CONFORMANCE(PIPE_CDP2_##NAME,                                                             \
                 {.type = "PIPE_CDP2", .components = kTwo,                                    \
                  .options = {{"VALIDPHASES", KRValue("Vapor-Liquid")},                       \
                              {"HTOPT", KRValue(HTOPT)},                                      \
                              {"HTSPEC", KRValue(HTSPEC)},                                    \
                              {"HFLUX", KRValue(HFLUX)}},                                     \
                  .values = [] {                                                              \
                    auto v = PipeState();                                                     \
                    v.insert(v.end(), {{"IN_F_F", 50.0}, {"Q", 300.0}, {"QR", 200.0},        \
                                       {"U", 10.0}, {"QAD", 500.0}, {"TAMB_IN", 15.0},       \
                                       {"TAMB_OUT", 18.0}, {"L", 100.0}, {"DIAM", 0.1}});    \
                    return v;                                                                 \
                  }(),                                                                        \
                  .tolerance = 1e-3})
PIPE_CDP2_HEAT_CASE(A12_thermal_wall_and_flux, "Thermal", "Yes", "Yes");
PIPE_CDP2_HEAT_CASE(A12_thermal_wall, "Thermal", "Yes", "No");
PIPE_CDP2_HEAT_CASE(A12_thermal_flux, "Thermal", "No", "Yes");
PIPE_CDP2_HEAT_CASE(A12_thermal_neither, "Thermal", "No", "No");
PIPE_CDP2_HEAT_CASE(A12_linear_temperature_profile, "Linear temperature profile", "No", "No");
PIPE_CDP2_HEAT_CASE(A12_constant_temperature, "Constant temperature", "No", "No");
#undef PIPE_CDP2_HEAT_CASE

namespace {

using Options = std::vector<std::pair<std::string, KRValue>>;

// The pipe alone over two real components, built.
struct Pipe : model_sheet::Built<ZQ_PIPE_CDP2> {
  static conformance::Config Setup(const Options& options) {
    conformance::Config c;
    c.type = "PIPE_CDP2";
    c.components = kTwo;
    c.options = options;
    return c;
  }
  explicit Pipe(const Options& options) : Built(Setup(options), "PIPE_CDP2") {
    EXPECT_TRUE(result.ok) << result.error;
  }
  ZQ_PIPE_CDP2& m() { return *model; }
};

Options Phases(const char* text) { return {{"VALIDPHASES", KRValue(text)}}; }

TEST(PipeCdp2, IdentityAndExports) {
  Pipe p(Phases("Vapor-Liquid"));
  ZQ_PIPE_CDP2& m = p.m();
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model PIPE_CDP2\t2006.5");
  EXPECT_TRUE(m.ContainerDerivesFrom("model pipe_cdp2\t2006.5"));
  EXPECT_FALSE(m.ContainerDerivesFrom("Model PIPE_CDP2 2006.5"));
  EXPECT_EQ(_CompatibilityPIPE_CDP2, 5);
  EXPECT_EQ(_JacDataPIPE_CDP2, 22);
  EXPECT_EQ(*PIPE_CDP2PropertyInfo(), 0);
}

// Every member registered once, in declaration order but for each
// presence set, which comes just before its array; the points' length map
// right after PCALC, then the polymer members.
TEST(PipeCdp2, RegistrationOnTheRecordingHost) {
  const pipe_test::TwoPointRegistration r = pipe_test::RegisteredTwoPoint(PIPE_CDP2Factory, "PIPE_CDP2");
  ASSERT_TRUE(r.made);
  for (const std::string& l : r.externalsMaps) EXPECT_EQ(l, "ExternalsMap(PCALC, \"DX|L_EQV\")");
  ASSERT_EQ(r.names.size(), 219u);
  EXPECT_EQ(r.names.front(), "DELTA_T");
  EXPECT_EQ(r.at("ANGLE"), 14);   // after the 14 global links
  EXPECT_EQ(r.at("TIMESCALER"), 32);  // after the 18 references
  EXPECT_EQ(r.at("OUT_P_V"), r.at("OUT_P_AV") + 1);
  for (const char* a : {"PVAPI", "PVAPO", "PLIQI", "PLIQO", "PLIQWI", "PLIQWO", "PFLASH2I",
                        "PFLASH2O", "PFLASH2WI", "PFLASH2WO", "PFLASH3I", "PFLASH3O", "PCALC"})
    EXPECT_EQ(r.at(std::string("ZQ_") + a + "_SET1") + 1, r.at(a)) << a;
  EXPECT_EQ(r.externalsMapAfter, r.at("PCALC") + 1);
  EXPECT_EQ(r.names[r.at("PCALC") + 1], "POLYMER");
  EXPECT_EQ(r.names.back(), "OUT_P_SFLOWC");
}

TEST(PipeCdp2, Defaults) {
  Pipe p(Phases("Vapor-Liquid"));
  ZQ_PIPE_CDP2& m = p.m();
  EXPECT_DOUBLE_EQ((*m.PI).v(), 3.141593);
  EXPECT_FALSE((*m.GLOBALRFLOW).v());
  EXPECT_DOUBLE_EQ(m.TIMESCALER.v(), 3600.0);
  EXPECT_STREQ(m.POLYMERPROP.v(), "No");
  EXPECT_STREQ(m.PFREFFECT.v(), "No");
  EXPECT_EQ(m.QR.Spec(), ZQ_Fixed);
  EXPECT_EQ(m.VCUM.Spec(), ZQ_Initial);
  EXPECT_DOUBLE_EQ(m.TAU.UPPER().v(), 1e20);
  EXPECT_DOUBLE_EQ(m.IN_F_AV.v(), 1.0);
  EXPECT_DOUBLE_EQ(m.OUT_P_SLIP.v(), 1.0);
  EXPECT_DOUBLE_EQ(m.OUT_P_AVREV.v(), 1.0);
  for (auto* z : {&m.X_IN, &m.ZDELAY, &m.Z_OUT, &m.IN_F_Z, &m.IN_F_ZREV, &m.OUT_P_Z, &m.OUT_P_ZREV})
    EXPECT_DOUBLE_EQ((*z)("TOLUENE").v(), 0.5);
  // The points exist under every phase text.
  EXPECT_EQ(vandor::SizeOfSet(m.ZQ_PCALC_SET1.v()), 2);
}

// Which property pair exists for each phase text, written in any case.
TEST(PipeCdp2, PresenceSetsFollowThePhases) {
  struct Case {
    const char* text;
    std::vector<std::string> present;
  };
  const std::vector<Case> cases = {
      {"Vapor-Only", {"PVAPI", "PVAPO"}},
      {"liquid-only", {"PLIQI", "PLIQO"}},
      {"Liquid-FreeWater", {"PLIQWI", "PLIQWO"}},
      {"VAPOR-LIQUID", {"PFLASH2I", "PFLASH2O"}},
      {"Vapor-Liquid-FreeWater", {"PFLASH2WI", "PFLASH2WO"}},
      {"Vapor-Liquid-Liquid", {"PFLASH3I", "PFLASH3O"}},
  };
  for (const Case& c : cases) {
    Pipe p(Phases(c.text));
    ZQ_PIPE_CDP2& m = p.m();
    const std::vector<std::pair<std::string, ZQ_INTEGERSET*>> sets = {
        {"PVAPI", &m.ZQ_PVAPI_SET1},         {"PVAPO", &m.ZQ_PVAPO_SET1},
        {"PLIQI", &m.ZQ_PLIQI_SET1},         {"PLIQO", &m.ZQ_PLIQO_SET1},
        {"PLIQWI", &m.ZQ_PLIQWI_SET1},       {"PLIQWO", &m.ZQ_PLIQWO_SET1},
        {"PFLASH2I", &m.ZQ_PFLASH2I_SET1},   {"PFLASH2O", &m.ZQ_PFLASH2O_SET1},
        {"PFLASH2WI", &m.ZQ_PFLASH2WI_SET1}, {"PFLASH2WO", &m.ZQ_PFLASH2WO_SET1},
        {"PFLASH3I", &m.ZQ_PFLASH3I_SET1},   {"PFLASH3O", &m.ZQ_PFLASH3O_SET1}};
    for (const auto& [name, set] : sets) {
      const bool wanted = std::find(c.present.begin(), c.present.end(), name) != c.present.end();
      EXPECT_EQ(vandor::SizeOfSet(set->v()), wanted ? 1 : 0) << c.text << " " << name;
    }
  }
}

// The seven flow-direction variables are held at or above 0 unless the
// flowsheet allows reversal and the holder drives the pipe by pressure.
// The assignments as the host receives them (a bound, once assigned,
// stays until the user changes it).
TEST(PipeCdp2, FlowDirectionBounds) {
  struct Case {
    bool reverse, driven, bounded;
  };
  for (const Case& c : {Case{false, false, true}, Case{false, true, true}, Case{true, false, true},
                        Case{true, true, false}}) {
    Options o = Phases("Liquid-Only");
    o.push_back({"GLOBALRFLOW", KRValue(c.reverse)});
    o.push_back({"PDRIVEN", KRValue(c.driven)});
    Pipe p(o);
    zek::Recorder::instance().start();
    p.m().ExecuteAssignments(0, 0);
    zek::Recorder::instance().stop();
    std::vector<std::string> bounds;
    for (const std::string& l : zek::Recorder::instance().log())
      if (l.find(".LOWER, ") != std::string::npos && l.find("ABS") == std::string::npos)
        bounds.push_back(l.substr(0, l.find(',')));
    const std::vector<std::string> seven = {"Assign(M.OUT_P_F.LOWER", "Assign(M.IN_F_F.LOWER",
                                            "Assign(M.FVOL.LOWER",    "Assign(M.REYNO.LOWER",
                                            "Assign(M.REYNO_IN.LOWER", "Assign(M.VEL.LOWER",
                                            "Assign(M.VEL_IN.LOWER"};
    EXPECT_EQ(bounds, c.bounded ? seven : std::vector<std::string>{}) << c.reverse << c.driven;
  }
}

}  // namespace

namespace {

Options Flow(const char* phases, bool reverse, bool driven) {
  return {{"VALIDPHASES", KRValue(phases)},
          {"GLOBALRFLOW", KRValue(reverse)},
          {"PDRIVEN", KRValue(driven)}};
}

// The end-state ties as the host receives them with reverse flow: the
// first branch, its closing, the condition IN_F_F >= 0 numbered from the
// kept equation count, then the second branch over the same rows.
TEST(PipeCdp2, ReverseFlowTiesAsTheHostReceivesThem) {
  Pipe p(Flow("Liquid-Only", true, true));
  ASSERT_TRUE(zek::PrepareObject(*p.model, p.prepared, p.error)) << p.error;
  const std::vector<std::string> log = kinetics_test::PatternCalls(*p.model, 400);
  using kinetics_test::CallsOf;
  const std::vector<std::string> first = CallsOf(log, "ZQ_Eqn152");
  ASSERT_FALSE(first.empty());
  // AddEquation("ZQ_Eqn152", k, g)
  const size_t at = first[0].find("\", ") + 3;
  const std::string k = first[0].substr(at, first[0].find(',', at) - at);
  const std::string g = first[0].substr(first[0].rfind(' ') + 1, std::string::npos);
  const std::string group = g.substr(0, g.size() - 1);
  const std::string last = std::to_string(std::stoi(k) + 13);  // 8 + 3n equations, n = 2
  const std::vector<std::string> closing = CallsOf(log, "ZQ_Eqn162", 1);
  EXPECT_EQ(closing, (std::vector<std::string>{
                         "AddEquation(\"ZQ_Eqn162\", " + last + ", " + group + ")", "AddOp(20, " + last + ")",
                         "AddTerm(M.IN_F_ZREV(\"TOLUENE\"), " + last + ")",
                         "AddTerm(M.Z_IN(\"TOLUENE\"), " + last + ")", "AddConditional()",
                         "AddCondExpress(" + k + ", \"ZQ_If3\", 1)", "AddOp(11, " + last + ")",
                         "AddTerm(M.IN_F_F, " + last + ")", "AddTerm(int 0, " + last + ")",
                         "EndCondExpress(" + last + ")"}));
  EXPECT_EQ(CallsOf(log, "ZQ_Eqn163"),
            (std::vector<std::string>{"AddEquation(\"ZQ_Eqn163\", " + k + ", " + group + ")", "AddOp(20, " + k + ")",
                                      "AddTerm(M.OUT_P_P, " + k + ")", "AddTerm(M.P_IN, " + k + ")"}));
  const std::vector<std::string> second = CallsOf(log, "ZQ_Eqn173", 1);
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second.back(), "AddConditional()");
  EXPECT_EQ(second[0], "AddEquation(\"ZQ_Eqn173\", " + last + ", " + group + ")");
}

// Which end-state ties each flow setting registers: the conditional only
// with both reversal and pressure drive, block 154 with it.
TEST(PipeCdp2, EndStateFormsByFlowSetting) {
  struct Case {
    bool reverse, driven;
    int conditional, plain, reverseFraction;
  };
  for (const Case& c : {Case{false, false, 0, 10, 0}, Case{false, true, 0, 10, 0},
                        Case{true, false, 0, 10, 0}, Case{true, true, 28, 0, 1}}) {
    Pipe p(Flow("Vapor-Liquid", c.reverse, c.driven));
    int conditional = 0, plain = 0, avrev = 0;
    for (const std::string& n : p.names()) {
      const int k = std::stoi(n.substr(6));
      conditional += k >= 152 && k <= 173;
      plain += k >= 174 && k <= 181;
      avrev += k == 183;
    }
    EXPECT_EQ(conditional, c.conditional) << c.reverse << c.driven;  // both branches, 2 x (8 + 3n)
    EXPECT_EQ(plain, c.plain) << c.reverse << c.driven;              // 6 + 2n
    EXPECT_EQ(avrev, c.reverseFraction) << c.reverse << c.driven;
  }
}

// Values the equations must give at chosen points: residual and entries
// in registration order.
TEST(PipeCdp2, ValuesAtKnownPoints) {
  struct Case {
    const char* what;
    Options options;
    std::vector<std::pair<std::string, double>> values;
    const char* name;
    double residual;
    std::vector<double> entries;
  };
  const Options vl = Phases("Vapor-Liquid");
  const Options backward = Flow("Vapor-Liquid", true, true);
  const std::vector<Case> cases = {
      {"mixture molar weight", vl, {{"LF_IN", 0.4}, {"MWL", 100}, {"VF_IN", 0.6}, {"MWV", 20}, {"MW", 52}},
       "ZQ_Eqn237", 0.0, {1, -100, -0.4, -20, -0.6}},
      {"mixture viscosity", vl, {{"LFVOL_IN", 0.3}, {"VISL_IN", 2}, {"VISG_IN", 0.01}, {"VISMX_IN", 0.607}},
       "ZQ_Eqn282", 0.0, {1, -2, -0.3, 0.01, -0.7}},
      {"duty from a flux",
       {{"VALIDPHASES", KRValue("Vapor-Liquid")}, {"HTOPT", KRValue("Thermal")}, {"HFLUX", KRValue("Yes")}},
       {{"QAD", 500}, {"L", 100}, {"Q", 0.18}}, "ZQ_Eqn261", 0.0, {1, -50, -0.00036, 0.00018, -0.0018}},
      {"relative roughness", vl, {{"RUFF", 5e-5}, {"DIAM", 0.1}, {"RELRUF", 5e-4}}, "ZQ_Eqn263", 0.0,
       {1, -10, 0.005}},
      {"inlet Reynolds number", vl,
       {{"REYNO_IN", 500}, {"VISMX_IN", 1}, {"RHO_IN", 1}, {"MW", 5}, {"VEL_IN", 1}, {"DIAM", 0.1}},
       "ZQ_Eqn292", 5.500605066566244e-05,
       {0.0010001100121013312, 0.5000550060506657, -0.5, -0.1, -0.5, -5}},
      {"inlet drop against the flow", backward,
       {{"IN_F_F", -10}, {"DP_FR_IN", 0.2}, {"DP_ELV_IN", 0.1}, {"DP_ACC_IN", 0.05}, {"PDROP1", -0.15}},
       "ZQ_Eqn337", 0.0, {-1, -1, 1, -1}},
      {"single liquid's volume fraction", Phases("Liquid-Only"), {{"LFVOL", 0.25}}, "ZQ_Eqn266", -0.75, {1}},
      {"energy balance", vl, {{"H_IN", 10}, {"H_OUT", 15}, {"H_DIFF", 5}}, "ZQ_Eqn256", 0.0, {1, -1, 1}},
  };
  for (const Case& c : cases) {
    Pipe p(c.options);
    for (const auto& [path, value] : c.values) p.set(path, value);
    p.names();
    EXPECT_NEAR(p.residual(c.name), c.residual, 1e-15) << c.what;
    const std::vector<double> got = p.entries(c.name);
    ASSERT_EQ(got.size(), c.entries.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], c.entries[i], 1e-12 * (1 + std::fabs(c.entries[i]))) << c.what << " " << i;
  }
}

// Without components the per-component statements vanish; the procedure
// statements stay, over vectors of size 0.  (The property routines refuse
// an empty composition, so this case is counted, not evaluated.)
TEST(PipeCdp2, WithoutComponentsPerComponentStatementsVanish) {
  conformance::Config c = Pipe::Setup(Phases("Liquid-Only"));
  c.components = "";
  model_sheet::Built<ZQ_PIPE_CDP2> b(c, "PIPE_CDP2");
  ASSERT_TRUE(b.result.ok) << b.result.error;
  const std::vector<std::string> names = b.names();
  for (const char* gone : {"ZQ_Eqn13", "ZQ_Eqn18", "ZQ_Eqn176", "ZQ_Eqn180", "ZQ_Eqn187"})
    EXPECT_EQ(std::count(names.begin(), names.end(), gone), 0) << gone;
  for (const char* kept : {"ZQ_Eqn11", "ZQ_Eqn174", "ZQ_Eqn188", "ZQ_Eqn280[1]", "ZQ_Eqn281[1]",
                           "ZQ_Eqn288[1]"})
    EXPECT_EQ(std::count(names.begin(), names.end(), kept), 1) << kept;
}

}  // namespace

namespace {

// Two statements as the host receives them: the free-water liquid's molar
// weight (its split BETA_IN read twice, so registered twice) and the inlet
// friction factor's procedure statement, with its identifier.
TEST(PipeCdp2, StatementsAsTheHostReceivesThem) {
  Pipe p(Phases("Liquid-FreeWater"));
  ASSERT_TRUE(zek::PrepareObject(*p.model, p.prepared, p.error)) << p.error;
  const std::vector<std::string> log = kinetics_test::PatternCalls(*p.model, 600);
  using kinetics_test::CallsOf;
  const std::vector<std::string> mwl = CallsOf(log, "ZQ_Eqn225");
  ASSERT_FALSE(mwl.empty());
  const size_t at = mwl[0].find("\", ") + 3;
  const std::string k = mwl[0].substr(at, mwl[0].find(',', at) - at);
  std::vector<std::string> want = {mwl[0]};
  for (const char* call : {"AddOp(20", "AddTerm(M.MWL", "AddOp(19", "AddOp(21", "AddTerm(M.BETA_IN",
                           "AddTerm(M.MWL1", "AddOp(21", "AddOp(20", "AddTerm(int 1", "AddTerm(M.BETA_IN",
                           "AddTerm(M.MWL2"})
    want.push_back(std::string(call) + ", " + k + ")");
  EXPECT_EQ(mwl, want);
  p.set("BETA_IN", 0.3);
  p.set("MWL1", 18.0);
  p.set("MWL2", 78.0);
  p.set("MWL", 60.0);
  EXPECT_NEAR(p.residual("ZQ_Eqn225"), 60.0 - (0.3 * 18.0 + 0.7 * 78.0), 1e-12);
  EXPECT_EQ(p.entries("ZQ_Eqn225"), (std::vector<double>{1.0, -18.0, -0.3, 78.0, -0.7}));

  struct Call {
    const char* name;
    const char* reynolds;
    const char* factor;
    int id;
  };
  for (const Call& c : {Call{"ZQ_Eqn294", "REYNO_IN_ABS", "FTP_IN", 339013960},
                        Call{"ZQ_Eqn295", "REYNO_ABS", "FTP", 339014536}}) {
    const std::vector<std::string> calls = CallsOf(log, std::string(c.name) + "[1]");
    ASSERT_EQ(calls.size(), 6u) << c.name;
    const size_t a = calls[0].find("\", ") + 3;
    const std::string row = calls[0].substr(a, calls[0].find(',', a) - a);
    const std::string group = calls[0].substr(calls[0].rfind(' ') + 1);
    EXPECT_EQ(calls, (std::vector<std::string>{
                         calls[0], "AddProcExpression(1, " + row + ", \"" + c.name + "\")",
                         "AddTerm(M." + std::string(c.factor) + ", " + row + ")",
                         "AddTerm(M." + std::string(c.reynolds) + ", " + row + ")",
                         "AddTerm(M.RELRUF, " + row + ")", "AddProcCall(object, " + group}));
    int found = 0;
    for (const auto& e : p.model->EquationRecord().equations)
      if (e.name == std::string(c.name) + "[1]") {
        ++found;
        EXPECT_TRUE(e.procedure);
        EXPECT_EQ(e.eqnId, c.id) << c.name;
        EXPECT_EQ(e.flag, 0) << c.name;
      }
    EXPECT_EQ(found, 1) << c.name;
  }
}

}  // namespace

// The plug-flow delay: its block in each branch of its conditions.  The
// harness sets the model time and the solution mode; TIMESCALER 3600 makes
// a model time unit an hour.
namespace {

std::vector<std::pair<std::string, double>> DelayState(std::vector<std::pair<std::string, double>> v) {
  v.insert(v.end(), {{"TIMESCALER", 3600.0}, {"FVOL", 2.0}, {"FVOL_ABS", 2.0}, {"FVOL0", 2.0},
                     {"VCUM", 3.0}, {"VCUM_OLD", 2.0}, {"TAU", 0.5}, {"V", 1.0}, {"SOLMODE", 1.0},
                     {"HDELAY", -270.0}, {"H_IN", -275.0}, {"H_DIFF", -5.0}});
  return v;
}

}  // namespace

#define PIPE_CDP2_DELAY_CASE(NAME, OPTIONS, STATE, TIME, MODE, ...)                        \
  VR_CONFORMANCE(PIPE_CDP2_##NAME, {.type = "PIPE_CDP2", .components = kTwo,              \
                                    .options = OPTIONS,                                   \
                                    .values = [] {                                        \
                                      auto v = DelayState(STATE);                         \
                                      v.insert(v.end(), {__VA_ARGS__});                   \
                                      return v;                                           \
                                    }(),                                                  \
                                    .time = TIME, .solutionMode = MODE})
#define DELAYED(PHASES, ...)                                                                \
  (std::vector<std::pair<std::string, KRValue>>{{"VALIDPHASES", KRValue(PHASES)},           \
                                                {"PFREFFECT", KRValue("Yes")} __VA_ARGS__})
// C-1: a steady solve at time 0; C-2: a step past one residence time;
// C-3: no flow within the first residence time; C-4: reverse flow.
PIPE_CDP2_DELAY_CASE(C1_delay_steady, DELAYED("Liquid-Only"), PipeState(), 0.0, 1);
PIPE_CDP2_DELAY_CASE(C2_delay_past_tau, DELAYED("Liquid-Only"), PipeState(), 1.0, 2, {"SOLMODE", 2.0});
// (EPS raised from its default, 1e-5, where V / EPS is too curved for the
// differences.)
PIPE_CDP2_DELAY_CASE(C3_delay_no_flow, DELAYED("Liquid-Only"), PipeState(), 0.2, 1, {"FVOL", 0.0},
                     {"FVOL0", 0.0}, {"EPS", 0.01});
PIPE_CDP2_DELAY_CASE(C4_delay_reverse_flow,
                     DELAYED("Liquid-Only", , {"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}),
                     [] {
                       auto v = PipeState();
                       v.insert(v.end(), {{"IN_F_F", -50.0}, {"OUT_P_F", -50.0}});
                       return v;
                     }(),
                     1.0, 2, {"FVOL", -2.0}, {"SOLMODE", 2.0});
#undef DELAYED
#undef PIPE_CDP2_DELAY_CASE

namespace {

// The delay block as the host receives it: the solution mode's call, the
// two-branch conditions, the chain whose inner condition stands at depth
// 2 with its two closings, and the delays (op 57) where they stand.
TEST(PipeCdp2, DelayBlockAsTheHostReceivesIt) {
  Pipe p({{"VALIDPHASES", KRValue("Liquid-Only")}, {"PFREFFECT", KRValue("Yes")}});
  ASSERT_TRUE(zek::PrepareObject(*p.model, p.prepared, p.error)) << p.error;
  const std::vector<std::string> log = kinetics_test::PatternCalls(*p.model, 500);
  std::vector<std::string> seen;
  bool in = false;
  for (const std::string& line : log) {
    if (line.rfind("AddEquation(\"ZQ_Eqn189", 0) == 0) in = true;
    if (line.rfind("AddEquation(\"ZQ_Eqn202", 0) == 0) break;
    if (!in) continue;
    if (line.rfind("AddEquation(", 0) == 0)
      seen.push_back(line.substr(13, line.find('"', 13) - 13));
    else if (line == "AddConditional()")
      seen.push_back("|");
    else if (line.rfind("AddCondExpress(", 0) == 0)
      seen.push_back(line.substr(line.find('"') + 1, line.rfind('"') - line.find('"') - 1) +
                     line.substr(line.rfind(' ')));
    else if (line.rfind("AddOp(57,", 0) == 0)
      seen.push_back("delay");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "ZQ_Eqn189[1]", "ZQ_Eqn190", "|", "ZQ_If7 1)", "ZQ_Eqn191", "|",
                      "ZQ_Eqn192", "|", "ZQ_If8 1)", "ZQ_Eqn193", "|", "ZQ_Eqn194", "delay",
                      "ZQ_Eqn195", "|", "ZQ_If9 1)", "ZQ_Eqn196", "delay", "|",
                      "ZQ_Eqn197", "|", "ZQ_If10 1)", "ZQ_Eqn198", "|", "ZQ_If11 2)", "ZQ_Eqn199",
                      "|", "|", "ZQ_Eqn200", "delay", "ZQ_Eqn200", "delay", "ZQ_Eqn201", "delay"}));
  // The delayed volume's tree: the span TAU (3600 / TIMESCALER), 3600 an
  // integer term.
  EXPECT_EQ(kinetics_test::Joined(kinetics_test::CallsOf(log, "ZQ_Eqn194")),
            "[20] M.VCUM_OLD [57] M.VCUM [21] M.TAU [22] int 3600 M.TIMESCALER ");
  // The flow at the start, closing its branch (")" is the AddConditional).
  EXPECT_EQ(kinetics_test::Joined(kinetics_test::CallsOf(log, "ZQ_Eqn196")),
            "[20] M.FVOL0 [57] M.FVOL_ABS [55] ) ");
}

// The delay statements' counts: 7 + n equations, 34 + 4n non-zeros, and
// the delayed forms in place of the plain ones.
TEST(PipeCdp2, DelayBlockCountsAndDelayedForms) {
  Pipe plain(Phases("Liquid-Only"));
  Pipe delayed({{"VALIDPHASES", KRValue("Liquid-Only")}, {"PFREFFECT", KRValue("yes")}});
  const std::vector<std::string> names = delayed.names();
  plain.names();
  EXPECT_EQ(delayed.prepared.equations - plain.prepared.equations, 9);
  EXPECT_EQ(delayed.prepared.nonZeros - plain.prepared.nonZeros, 42);
  auto count = [&](const char* n) { return std::count(names.begin(), names.end(), n); };
  EXPECT_EQ(count("ZQ_Eqn186"), 2);
  EXPECT_EQ(count("ZQ_Eqn187"), 0);
  EXPECT_EQ(count("ZQ_Eqn255"), 1);
  EXPECT_EQ(count("ZQ_Eqn256"), 0);
}

// Ties of the run-time conditions go to the later branch: abs(FVOL) = EPS,
// elapsed hours = EPS, elapsed hours = TAU (the inner test decides) and
// FVOL0 = EPS.  A branch in force writes its entries; the other's hold 0.
TEST(PipeCdp2, DelayConditionsTieToTheLaterBranch) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, double>> values;
    double hours;  // elapsed: the model time at TIMESCALER 3600 (the factor is exactly 1)
    const char* inForce;
    const char* notInForce;
  };
  const double eps = 1e-3;
  const std::vector<Case> cases = {
      {"abs(FVOL) = EPS", {{"FVOL", -eps}}, 1.0, "ZQ_Eqn191", "ZQ_Eqn190"},
      {"elapsed = EPS", {}, eps, "ZQ_Eqn196", "ZQ_Eqn195"},
      {"elapsed = TAU", {{"TAU", 0.25}}, 0.25, "ZQ_Eqn198", "ZQ_Eqn197"},
      {"FVOL0 = EPS", {{"FVOL0", eps}}, 0.25, "ZQ_Eqn199", "ZQ_Eqn198"},
  };
  for (const Case& c : cases) {
    Pipe p({{"VALIDPHASES", KRValue("Liquid-Only")}, {"PFREFFECT", KRValue("Yes")}});
    for (const auto& [path, value] : DelayState({{"EPS", eps}})) p.set(path, value);
    for (const auto& [path, value] : c.values) p.set(path, value);
    zek::SetTime(c.hours);
    p.names();
    EXPECT_NE(p.entries(c.inForce).at(0), 0.0) << c.what;
    EXPECT_EQ(p.entries(c.notInForce).at(0), 0.0) << c.what;
    zek::SetTime(0.0);
  }
}

}  // namespace
