// The two-point pipe block: conformance under the phase and heat options,
// its members, sub-model arrays and defaults, and the values of the
// geometry, flow and transport-delay groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "models/pipes/pipe_cdp.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/models/pipes/pipe_points.h"

extern "C" {
ZQ_ModelType* PIPE_CDPFactory();
}

namespace {

using pipe_test::Inputs;
using pipe_test::Options;

// A pipe of 100 m and 0.1 m, every derived member off its solution so that
// each residual is non-zero; RHOM_OUT well above 0, the outlet well inside
// the temperature limits and above P_MIN, the Reynolds numbers turbulent.
Inputs PipeState(const char* a = "BENZENE", const char* b = "TOLUENE") {
  const std::string za = std::string("Z(\"") + a + "\")", zb = std::string("Z(\"") + b + "\")";
  Inputs v = {
      {"L", 100.0},         {"L_EQV", 100.0},     {"DIAM", 0.1},        {"AREA_PIPE", 0.008},
      {"V_PIPE", 0.7},      {"V", 0.8},           {"RHO_IN", 50.0},     {"RHO_OUT", 48.0},
      {"VEL_IN", 1.2},      {"VEL", 1.3},         {"FVOL", 40.0},       {"FVOL0", 41.0},
      {"MTIME", 0.2},       {"TAU", 0.25},        {"VCULM", 9.0},       {"VCULM_OLD", 8.5},
      {"IN_F.F", 2000.0},   {"IN_F.T", 40.0},     {"IN_F.P", 5.0},      {"IN_F.H", -280.0},
      {"IN_F." + za, 0.4},  {"IN_F." + zb, 0.6},  {"IN_F.FRAC", 0.9},   {"IN_F.FRAC_R", 0.3},
      {"OUT_P.F", 1990.0},  {"OUT_P.T", 38.0},    {"OUT_P.P", 4.6},     {"OUT_P.H", -281.0},
      {"OUT_P." + za, 0.5}, {"OUT_P." + zb, 0.5}, {"OUT_P.FRAC", 0.8},  {"OUT_P.FRAC_R", 0.2},
      {"OUT_P.V", 0.02},    {"MW", 20.0},         {"MW_OUT", 21.0},     {"MWL", 19.0},
      {"MWV", 22.0},        {"MWL_OUT", 19.5},    {"MWV_OUT", 23.0},    {"MWL1", 18.0},
      {"MWL2", 60.0},       {"MWL1_OUT", 18.5},   {"MWL2_OUT", 61.0},   {"RHOL_IN", 45.0},
      {"RHOV_IN", 0.3},     {"RHOL_OUT", 44.0},   {"RHOV_OUT", 0.32},   {"RHOL1_IN", 55.0},
      {"RHOL2_IN", 9.0},    {"RHOL1_OUT", 54.0},  {"RHOL2_OUT", 9.2},   {"LF_IN", 0.6},
      {"VF_IN", 0.35},      {"LF_OUT", 0.55},     {"VF_OUT", 0.4},      {"LF1_IN", 0.4},
      {"LF2_IN", 0.25},     {"LF1_OUT", 0.35},    {"LF2_OUT", 0.22},    {"BETA_IN", 0.62},
      {"BETA_OUT", 0.6},    {"H_DIFF", -0.4},     {"Q", -700.0},        {"QR", -650.0},
      {"U", 10.0},          {"QAD", 500.0},       {"TAMB_IN", 15.0},    {"TAMB_OUT", 18.0},
      {"RUFF", 4.5e-5},     {"RELRUF", 4e-4},     {"ZAVG", 0.9},        {"LFVOL_IN", 0.03},
      {"LFVOL", 0.04},      {"VISL_IN", 0.9},     {"VISG_IN", 0.012},   {"VISMX_IN", 0.05},
      {"VISL", 0.95},       {"VISG", 0.013},      {"VISMX", 0.06},      {"SIGMA1_IN", 0.03},
      {"SIGMA1", 0.031},    {"REYNO_IN", 1e5},    {"REYNO", 1.1e5},     {"FTP_IN", 0.02},
      {"FTP", 0.021},       {"DP_FR_IN", 0.2},    {"DP_ELV_IN", 0.05},  {"DP_ACC_IN", 0.01},
      {"DP_FR", 0.22},      {"DP_ELV", 0.04},     {"DP_ACC", 0.012},    {"PDROP1", 0.25},
      {"PDROP2", 0.3},      {"P_DROP", 0.26},     {"P_DROPR", 0.27},    {"RHOM_OUT", 900.0},
      {"ERO_VEL", 3.0},     {"CERO_VEL", 122.0}};
  // the points' frictional drops inside their limits
  for (const char* point : {"PCALC(1).", "PCALC(2)."})
    for (const auto& x : pipe_test::TwoPhaseState(0.3)) v.push_back({point + x.first, x.second});
  for (const char* c : {a, b}) {
    const std::string j = std::string("(\"") + c + "\")";
    for (const char* x : {"X_IN", "X1_IN", "X2_IN", "Y_IN", "X_OUT", "X1_OUT", "X2_OUT", "Y_OUT"})
      v.push_back({x + j, 0.45});
  }
  return v;
}

Options Heat(const char* phases, const char* htopt, const char* htspec = "No",
             const char* hflux = "No") {
  return {{"VALIDPHASES", KRValue(phases)},
          {"HTOPT", KRValue(htopt)},
          {"HTSPEC", KRValue(htspec)},
          {"HFLUX", KRValue(hflux)}};
}

}  // namespace

// The configurations of the phase and heat options.  The friction-factor
// and pipe-point routines return no derivatives: the host's forward
// differences on the small RELRUF are off by a few parts in 1e4, so the
// rows compare within 1e-3.
#define PIPE_CDP_CASE(NAME, ...) \
  VR_CONFORMANCE(PIPE_CDP_##NAME, {.type = "PIPE_CDP", .components = "BENZENE\"TOLUENE\"", __VA_ARGS__, .tolerance = 1e-3})
#define PIPE_CDP_CASE3(NAME, ...)                                                          \
  VR_CONFORMANCE(PIPE_CDP_##NAME,                                                         \
                 {.type = "PIPE_CDP", .components = "BENZENE\"TOLUENE\"WATER\"", __VA_ARGS__, .tolerance = 1e-3})
PIPE_CDP_CASE(CDP1_vapor_only_adiabatic_slack,
              .options = [] {
                Options o = Heat("Vapor-Only", "Adiabatic");
                o.push_back({"HLDTYP", KRValue("Slack")});
                return o;
              }(),
              .values = PipeState());
PIPE_CDP_CASE(CDP2_liquid_only_thermal_spec_flux,
              .options = Heat("Liquid-Only", "Thermal", "Yes", "Yes"), .values = PipeState());
PIPE_CDP_CASE(CDP3_vapor_liquid_thermal_ambient_lockhart_martinelli,
              .options = [] {
                Options o = Heat("Vapor-Liquid", "Thermal", "yes", "No");
                o.push_back({"HLDTYP", KRValue("Lockhart-Martinelli")});
                return o;
              }(),
              .values = PipeState());
PIPE_CDP_CASE(CDP5_constant_temperature, .options = Heat("Vapor-Liquid", "Constant temperature"),
              .values = PipeState());
PIPE_CDP_CASE(CDP5_linear_temperature_profile,
              .options = Heat("Vapor-Liquid", "Linear temperature profile"), .values = PipeState());
PIPE_CDP_CASE(CDP5_thermal_neither, .options = Heat("Vapor-Liquid", "Thermal"),
              .values = PipeState());
PIPE_CDP_CASE3(CDP4_vapor_liquid_liquid_thermal_flux,
              .options = Heat("Vapor-Liquid-Liquid", "Thermal", "No", "Yes"),
              .values = [] {
                Inputs v = PipeState();
                v.push_back({"IN_F.Z(\"WATER\")", 0.1});
                v.push_back({"OUT_P.Z(\"WATER\")", 0.2});
                return v;
              }());
// Ports and sub-models on lists of their own: the ties run over the
// components both lists hold.
PIPE_CDP_CASE3(CDP6_outlet_and_inlet_flash_lacking_a_component,
              .options = [] {
                Options o = Heat("Vapor-Liquid", "Adiabatic");
                o.push_back({"OUT_P.ComponentList", KRValue("Short")});
                o.push_back({"PFLASH2I(1).ComponentList", KRValue("Short")});
                return o;
              }(),
              .values = [] {
                Inputs v = PipeState();
                v.push_back({"IN_F.Z(\"WATER\")", 0.1});
                return v;
              }(),
              .prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
                if (!built) fs.SetComponents("Short", "BENZENE\"TOLUENE\"");
              });
PIPE_CDP_CASE(CDP7_liquid_freewater, .options = Heat("Liquid-FreeWater", "Adiabatic"),
              .values = PipeState());
#undef PIPE_CDP_CASE
#undef PIPE_CDP_CASE3

namespace {

constexpr const char* kTwo = "BENZENE\"TOLUENE\"";

// The block alone over two real components, prepared; rows and entries as
// the host sees them.
struct Pipe : model_sheet::Built<ZQ_PIPE_CDP> {
  using Base = model_sheet::Built<ZQ_PIPE_CDP>;
  static conformance::Config Setup(const Options& options) {
    conformance::Config c;
    c.type = "PIPE_CDP";
    c.components = kTwo;
    c.options = options;
    return c;
  }
  Pipe(const char* type, const Options& options) : Base(Setup(options), type) {
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(prepare()) << error;
  }
  bool prepare() { return zek::PrepareObject(*model, prepared, error); }
  ZQ_PIPE_CDP& m() { return *model; }
  void load(const Inputs& values) {
    for (const auto& [path, value] : values) set(path, value);
  }
  std::vector<double> residuals() {
    std::vector<double> r(prepared.equations, kPoison);
    model->Residuals(r.data(), 0, 0);
    return r;
  }
  std::vector<double> jacobian() {
    std::vector<double> j(prepared.nonZeros, kPoison);
    model->Jacobian(j.data(), 0, 0);
    return j;
  }
  int row(const std::string& name) {
    for (const auto& e : model->EquationRecord().equations)
      if (e.name == name) return e.index;
    return -1;
  }
  std::vector<double> entries(const std::vector<double>& jac, int row) {
    std::vector<double> out;
    const auto& nz = model->EquationRecord().nonZeros;
    for (size_t k = 0; k < nz.size(); ++k)
      if (nz[k].equation == row) out.push_back(jac[k]);
    return out;
  }
  std::vector<std::string> block(int k) {
    std::vector<std::string> out;
    for (const auto& e : model->EquationRecord().equations)
      if (e.group == model->m_firstGroup + k) out.push_back(e.name);
    return out;
  }
  std::vector<std::string> recorded(const std::string& name, int* index) {
    zek::Recorder::instance().start();
    EXPECT_TRUE(prepare()) << error;
    zek::Recorder::instance().stop();
    return flood_test::RecordedEquation(zek::Recorder::instance().log(), name, index);
  }
  static std::vector<std::string> tree(const std::string& tokens, int index,
                                       const std::vector<std::string>& globals) {
    return flood_test::TreeCalls(tokens, index, "M.", globals);
  }
  static constexpr double kPoison = 1e300;
};

TEST(PipeCdp, IdentityAndDefaults) {
  Pipe p("PIPE_CDP", Heat("Vapor-Liquid", "Adiabatic"));
  ZQ_PIPE_CDP& m = p.m();
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model PIPE_CDP\t2006.5");
  EXPECT_TRUE(m.ContainerDerivesFrom("model pipe_cdp\t2006.5"));
  EXPECT_DOUBLE_EQ((*m.PI).v(), 3.141593);
  EXPECT_DOUBLE_EQ((*m.UCF1).v(), 3600.0);
  EXPECT_DOUBLE_EQ(m.TIMESCALER.v(), 3600.0);
  EXPECT_EQ(m.MTIME.Spec(), ZQ_Initial);
  EXPECT_EQ(m.VCULM.Spec(), ZQ_Initial);
  EXPECT_EQ(m.QR.Spec(), ZQ_Fixed);
  EXPECT_DOUBLE_EQ(m.X_IN("BENZENE").v(), 0.5);
  EXPECT_DOUBLE_EQ(m.Y_OUT("TOLUENE").v(), 0.5);
}

// Even start fractions over the block's list: a third each of three.
TEST(PipeCdp, StartFractionsAreEven) {
  conformance::Config c = Pipe::Setup(Heat("Vapor-Liquid", "Adiabatic"));
  c.components = "BENZENE\"TOLUENE\"WATER\"";
  model_sheet::Built<ZQ_PIPE_CDP> b(c, "PIPE_CDP");
  ASSERT_TRUE(b.result.ok) << b.result.error;
  for (const char* m : {"X_IN", "X1_IN", "X2_IN", "Y_IN", "X_OUT", "X1_OUT", "X2_OUT", "Y_OUT"})
    EXPECT_DOUBLE_EQ(b.get(std::string(m) + "(\"WATER\")"), 1.0 / 3.0) << m;
}

// Which property pair exists for each phase text; PCALC has two points
// whatever the text.
TEST(PipeCdp, PhasesSizeThePropertyArrays) {
  struct Row {
    const char* phases;
    int vap, liq, flash2, flash3;
  };
  for (const Row& r : std::vector<Row>{{"Vapor-Only", 1, 0, 0, 0},
                                       {"vapor-only", 1, 0, 0, 0},
                                       {"Liquid-Only", 0, 1, 0, 0},
                                       {"Vapor-Liquid", 0, 0, 1, 0},
                                       {"Vapor-Liquid-Liquid", 0, 0, 0, 1},
                                       {"Liquid-FreeWater", 0, 0, 0, 0}}) {
    SCOPED_TRACE(r.phases);
    Pipe p("PIPE_CDP", Heat(r.phases, "Adiabatic"));
    ZQ_PIPE_CDP& m = p.m();
    EXPECT_EQ(vandor::SizeOfSet(m.ZQ_PVAPI_SET1.v()), r.vap);
    EXPECT_EQ(vandor::SizeOfSet(m.ZQ_PVAPO_SET1.v()), r.vap);
    EXPECT_EQ(vandor::SizeOfSet(m.ZQ_PLIQI_SET1.v()), r.liq);
    EXPECT_EQ(vandor::SizeOfSet(m.ZQ_PLIQO_SET1.v()), r.liq);
    EXPECT_EQ(vandor::SizeOfSet(m.ZQ_PFLASH2I_SET1.v()), r.flash2);
    EXPECT_EQ(vandor::SizeOfSet(m.ZQ_PFLASH2O_SET1.v()), r.flash2);
    EXPECT_EQ(vandor::SizeOfSet(m.ZQ_PFLASH3I_SET1.v()), r.flash3);
    EXPECT_EQ(vandor::SizeOfSet(m.ZQ_PFLASH3O_SET1.v()), r.flash3);
    EXPECT_EQ(vandor::SizeOfSet(m.ZQ_PCALC_SET1.v()), 2);
  }
}

// The points' length is the block's equivalent length.
TEST(PipeCdp, PointLengthIsTheEquivalentLength) {
  Pipe p("PIPE_CDP", Heat("Vapor-Liquid", "Adiabatic"));
  p.load({{"L_EQV", 42.0}, {"L", 100.0}});
  EXPECT_EQ(&*p.m().PCALC(1).DX, &p.m().L_EQV);
  EXPECT_DOUBLE_EQ((*p.m().PCALC(2).DX).v(), 42.0);
}

// The values the geometry and delay groups fix, one row each: the
// residual at the state and the entries in registration order.
TEST(PipeCdp, GeometryAndDelayValues) {
  struct Row {
    const char* equation;
    Inputs state;
    double residual;
    std::vector<double> entries;  // none: not compared
    Options options = Heat("Vapor-Liquid", "Adiabatic");
  };
  const double c = 3600.0 / 60.0;
  constexpr double kC = 0.0010001100121013312;
  const std::vector<Row> rows = {
      // pi as the flowsheet gives it, not full precision
      {"ZQ_Eqn85", {{"DIAM", 0.1}, {"AREA_PIPE", 0.0078539825}}, 0.0,
       {1.0, -0.25 * 0.1 * 0.1, -0.25 * 3.141593 * 0.1, -0.25 * 3.141593 * 0.1}},
      // a minute per model time unit: the clock runs at 1/60
      {"ZQ_Eqn93", {{"TIMESCALER", 60.0}}, 0.0,
       {c, -(1.0 / 60.0) * 3600.0 / (60.0 * 60.0)}},
      // the time operator takes the current value; the span's entries are 0
      {"ZQ_Eqn95", {{"VCULM_OLD", 3.0}, {"VCULM", 5.0}, {"TAU", 7.0}}, -2.0, {1, -1, 0, 0}},
      {"ZQ_Eqn96", {{"FVOL0", 4.0}, {"FVOL", 1.5}, {"MTIME", 9.0}}, 2.5, {1, -1, 0, 0}},
      // TAU - MTIME = 2, FVOL0 = 5: the bracket adds 10
      {"ZQ_Eqn97",
       {{"V", 20.0}, {"VCULM", 8.0}, {"VCULM_OLD", 3.0}, {"FVOL0", 5.0}, {"TAU", 3.0}, {"MTIME", 1.0}},
       20.0 - (5.0 + 10.0),
       {1, -1, 1, -2.0, -2.5, 2.5, -2.5, 2.5}},
      // Reynolds number: 999.89 rho MW v D / mu, the constant 1/999.89
      {"ZQ_Eqn163",
       {{"REYNO_IN", 1e4}, {"VISMX_IN", 1.0}, {"RHO_IN", 10.0}, {"MW", 18.0}, {"VEL_IN", 2.0},
        {"DIAM", 0.1}},
       1e4 * kC - 36.0,
       {kC, kC * 1e4, -3.6, -2.0, -18.0, -360.0}},
      // the outlet is the inlet less the mean of the two points' drops
      {"ZQ_Eqn205", {{"OUT_P.P", 9.6}, {"P_DROP", 0.4}, {"IN_F.P", 10.0}}, 0.0, {1, 1, -1}},
      {"ZQ_Eqn208", {{"P_DROP", 0.4}, {"PDROP1", 0.3}, {"PDROP2", 0.5}}, 0.0, {1, -0.5, -0.5}},
      {"ZQ_Eqn210", {{"RHOM_OUT", 180.0}, {"RHO_OUT", 10.0}, {"MW", 18.0}, {"MW_OUT", 30.0}}, 0.0,
       {1, -18.0, -10.0}},
      {"ZQ_Eqn211", {{"ERO_VEL", 20.0}, {"RHOM_OUT", 25.0}, {"CERO_VEL", 100.0}}, 0.0,
       {5.0, 2.0, -1.0}},
      // heat flows out when the fluid is hotter than the mean ambient
      {"ZQ_Eqn131",
       {{"Q", 0.0}, {"U", 10.0}, {"DIAM", 0.1}, {"L", 100.0}, {"TAMB_IN", 20.0},
        {"TAMB_OUT", 20.0}, {"OUT_P.T", 60.0}},
       -(0.0036 * 10.0) * ((3.141593 * 0.1) * (100.0 * (20.0 - 60.0))),
       {},
       Heat("Vapor-Liquid", "Thermal", "yes", "No")},
      // the flux term alone: 0.0036 * 500 / 1000 * 100
      {"ZQ_Eqn132", {{"Q", 0.0}, {"QAD", 500.0}, {"L", 100.0}}, -0.18, {},
       Heat("Vapor-Liquid", "Thermal", "No", "Yes")},
      {"ZQ_Eqn134", {{"ZAVG", 1.0}}, 0.0, {1.0}},
      {"ZQ_Eqn106", {{"RHO_OUT", 800.0}, {"RHOL_IN", 800.0}, {"RHOL_OUT", 790.0}}, 0.0, {1, -1},
       Heat("Liquid-Only", "Adiabatic")},
      {"ZQ_Eqn111",
       {{"LF_IN", 0.25}, {"VF_IN", 0.75}, {"RHOL_IN", 10.0}, {"RHOV_IN", 0.5},
        {"RHO_IN", 1.0 / 1.525}},
       0.0,
       {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.equation);
    Pipe p("PIPE_CDP", r.options);
    p.load(r.state);
    p.m().MTIME.DERIVATIVE().SetValue(1.0 / 60.0);
    const int row = p.row(r.equation);
    ASSERT_GE(row, 0);
    EXPECT_NEAR(p.residuals()[row], r.residual, 1e-12);
    const std::vector<double> e = p.entries(p.jacobian(), row);
    if (r.entries.empty()) continue;
    ASSERT_EQ(e.size(), r.entries.size());
    for (size_t k = 0; k < e.size(); ++k) EXPECT_NEAR(e[k], r.entries[k], 1e-12) << k;
  }
}

// Which statements each phase text registers; the groups keep their
// numbers whatever is empty.
TEST(PipeCdp, PhasesChooseTheStatements) {
  using Names = std::vector<std::string>;
  auto names = [](std::initializer_list<int> n) {
    Names out;
    for (int k : n) out.push_back("ZQ_Eqn" + std::to_string(k));
    return out;
  };
  struct Row {
    const char* phases;
    int firstTie, ties;  // the property ties' groups
    Names g101, g108, g110, g117;
  };
  const std::vector<Row> rows = {
      {"Vapor-Only", 1, 10, names({101, 102, 103, 104}), names({135, 136}),
       {"ZQ_Eqn159", "ZQ_Eqn160"}, names({169, 170})},
      {"Liquid-Only", 11, 10, names({105, 106, 107, 108}), names({137, 138}),
       {"ZQ_Eqn159", "ZQ_Eqn160"}, names({169, 170})},
      {"vapor-liquid", 21, 27, names({109, 110, 111, 112}), names({139, 140}),
       {"ZQ_Eqn161", "ZQ_Eqn162"}, names({171, 172})},
      {"Liquid-FreeWater", 0, 0, {}, {}, {"ZQ_Eqn161", "ZQ_Eqn162"}, names({171, 172})},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.phases);
    Pipe p("PIPE_CDP", Heat(r.phases, "Adiabatic"));
    for (int k = 1; k <= 84; ++k) {
      const bool tied = k >= r.firstTie && k < r.firstTie + r.ties;
      EXPECT_EQ(p.block(k).empty(), !tied) << k;
    }
    EXPECT_EQ(p.block(101), r.g101);
    EXPECT_EQ(p.block(108), r.g108);
    // procedure equations carry the output's suffix
    const Names tension = p.block(110);
    ASSERT_EQ(tension.size(), 2u);
    EXPECT_EQ(tension[0].rfind(r.g110[0], 0), 0u) << tension[0];
    EXPECT_EQ(tension[1].rfind(r.g110[1], 0), 0u) << tension[1];
    EXPECT_EQ(p.block(117), r.g117);
    EXPECT_EQ(p.block(91), names({91, 91}));
    EXPECT_EQ(p.block(147), names({211}));
  }
}

// The trees as the host receives them: the time operator with both
// operands and the integer 3600, the additions at the root, the
// constant of the Reynolds number as written.
TEST(PipeCdp, Trees) {
  Pipe p("PIPE_CDP", Heat("Vapor-Liquid", "Adiabatic"));
  const std::vector<std::string> globals = {"PI", "UCF1", "UCF6", "UCF15", "P_MIN"};
  struct Case {
    const char* name;
    const char* tokens;
  } cases[] = {
      {"ZQ_Eqn95", "[20] VCULM_OLD [57] VCULM [21] TAU [22] 3600 (int) TIMESCALER"},
      {"ZQ_Eqn96", "[20] FVOL0 [57] FVOL [21] MTIME [22] 3600 (int) TIMESCALER"},
      {"ZQ_Eqn97", "[20] V [19] [20] VCULM VCULM_OLD [21] 0.5 [21] FVOL0 [20] [19] [20] TAU MTIME TAU MTIME"},
      {"ZQ_Eqn111", "[20] 1.0 [21] RHO_IN [19] [22] LF_IN RHOL_IN [22] VF_IN RHOV_IN"},
      {"ZQ_Eqn127", "[19] [20] IN_F.H OUT_P.H H_DIFF"},
      {"ZQ_Eqn134", "[19] -1.0 ZAVG"},
      {"ZQ_Eqn163",
       "[20] [21] 0.0010001100121013312 [21] REYNO_IN VISMX_IN [21] [21] RHO_IN MW [21] VEL_IN DIAM"},
      {"ZQ_Eqn205", "[19] OUT_P.P [20] P_DROP IN_F.P"},
      {"ZQ_Eqn211", "[20] [21] ERO_VEL [35] RHOM_OUT CERO_VEL"},
  };
  for (const Case& c : cases) {
    int index = -1;
    const auto got = p.recorded(c.name, &index);
    ASSERT_GE(index, 0) << c.name;
    EXPECT_EQ(got, Pipe::tree(c.tokens, index, globals)) << c.name;
  }
}

// An empty component list: no composition ties, no composition arrays;
// the groups that remain are counted.
TEST(PipeCdp, EmptyComponentListCounts) {
  conformance::Config c = Pipe::Setup(Heat("Vapor-Only", "Adiabatic"));
  c.components = "";
  model_sheet::Built<ZQ_PIPE_CDP> b(c, "PIPE_CDP");
  const std::vector<std::string> names = b.names();
  EXPECT_EQ(vandor::SizeOfSet(b.model->ZQ_PVAPI_SET1.v()), 1);
  for (const char* none : {"ZQ_Eqn3", "ZQ_Eqn8", "ZQ_Eqn91"})
    EXPECT_EQ(std::count(names.begin(), names.end(), none), 0) << none;
  EXPECT_EQ(b.model->m_eqnCount, 89 - 6);
}

// Ports and flashes on lists of their own: each tie runs over the
// components the element (or OUT_P) shares with the other list, the
// element's or OUT_P's component the left operand.
TEST(PipeCdp, ListsOfTheirOwnMeetInIntersections) {
  conformance::Config c = Pipe::Setup(Heat("Vapor-Liquid", "Adiabatic"));
  c.components = "METHANE\"ETHANE\"PROPANE\"N-BUTANE\"";
  c.options.push_back({"OUT_P.ComponentList", KRValue("ABC")});
  c.options.push_back({"IN_F.ComponentList", KRValue("BCD")});
  c.options.push_back({"PFLASH2O(1).ComponentList", KRValue("BC")});
  c.prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
    if (built) return;
    EXPECT_TRUE(fs.SetComponents("ABC", "METHANE\"ETHANE\"PROPANE\""));
    EXPECT_TRUE(fs.SetComponents("BCD", "ETHANE\"PROPANE\"N-BUTANE\""));
    EXPECT_TRUE(fs.SetComponents("BC", "ETHANE\"PROPANE\""));
  };
  model_sheet::Built<ZQ_PIPE_CDP> b(c, "PIPE_CDP");
  ASSERT_TRUE(b.result.ok) << b.result.error;
  b.names();
  auto trees = [&](int k) {
    std::vector<std::string> out;
    for (const auto& e : b.model->EquationRecord().equations)
      if (e.name == "ZQ_Eqn" + std::to_string(k)) out.push_back(model_sheet::Tree(e));
    return out;
  };
  using Trees = std::vector<std::string>;
  EXPECT_EQ(trees(91), (Trees{"20 OUT_P.Z(\"ETHANE\") IN_F.Z(\"ETHANE\")",
                              "20 OUT_P.Z(\"PROPANE\") IN_F.Z(\"PROPANE\")"}));
  // the inlet flash on the block's list, the outlet flash on its own
  EXPECT_EQ(trees(23), (Trees{"20 PFLASH2I(1).Z(\"ETHANE\") IN_F.Z(\"ETHANE\")",
                              "20 PFLASH2I(1).Z(\"PROPANE\") IN_F.Z(\"PROPANE\")",
                              "20 PFLASH2I(1).Z(\"N-BUTANE\") IN_F.Z(\"N-BUTANE\")"}));
  EXPECT_EQ(trees(36), (Trees{"20 PFLASH2O(1).Z(\"ETHANE\") OUT_P.Z(\"ETHANE\")",
                              "20 PFLASH2O(1).Z(\"PROPANE\") OUT_P.Z(\"PROPANE\")"}));
  for (const auto& [k, n] : std::vector<std::pair<int, size_t>>{{24, 4}, {25, 4}, {37, 2}, {38, 2}})
    EXPECT_EQ(trees(k).size(), n) << k;
  EXPECT_EQ(trees(38)[1], "20 PFLASH2O(1).Y(\"PROPANE\") Y_OUT(\"PROPANE\")");
}

// The clock's equation as the host receives it: the sum at the root, the
// constant first, the derivative scaled by 3600 over TIMESCALER.
TEST(PipeCdp, ClockTree) {
  model_sheet::Built<ZQ_PIPE_CDP> b(Pipe::Setup(Heat("Vapor-Liquid", "Adiabatic")), "PIPE_CDP");
  b.names();
  EXPECT_EQ(b.tree("ZQ_Eqn93"), "19 r-1 21 der(M.MTIME) 22 i3600 TIMESCALER");
}

// The ports and sub-model arrays as the recording host sees their
// registration: each port's type right after it, each set before its
// array, the points' length map right after PCALC.
TEST(PipeCdp, RegistrationOnTheRecordingHost) {
  const std::vector<std::string> got = pipe_test::RegistrationsFromThePorts(PIPE_CDPFactory, "PIPE_CDP");
  std::vector<std::string> want = {"AddProperty(PIPE_CDP, \"IN_F\", null, 4, 0)",
                                   "HostPortType(IN_F, 0)",
                                   "AddProperty(PIPE_CDP, \"OUT_P\", null, 8, 0)",
                                   "HostPortType(OUT_P, 0)"};
  for (const char* a : {"PVAPI", "PVAPO", "PLIQI", "PLIQO", "PFLASH2I", "PFLASH2O", "PFLASH3I",
                        "PFLASH3O", "PCALC"}) {
    want.push_back(std::string("AddProperty(PIPE_CDP, \"ZQ_") + a + "_SET1\", null, 0, 0)");
    want.push_back(std::string("AddProperty(PIPE_CDP, \"") + a + "\", null, 0, 0)");
  }
  want.push_back("ExternalsMap(PCALC, \"DX|L_EQV\")");
  EXPECT_EQ(got, want);
}

// Assigning one block to another copies the frame's three words along
// with the members.
TEST(PipeCdp, AssignmentCopiesTheFrameWords) {
  Pipe p("PIPE_CDP", Heat("Vapor-Liquid", "Adiabatic"));
  ZQ_PIPE_CDP copy(false);
  copy = p.m();
  EXPECT_EQ(copy.m_firstGroup, p.m().m_firstGroup);
  EXPECT_EQ(copy.m_eqnCount, p.m().m_eqnCount);
  EXPECT_EQ(copy.m_nzCount, p.m().m_nzCount);
}

}  // namespace
