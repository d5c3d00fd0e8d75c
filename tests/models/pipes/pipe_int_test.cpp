// The distributed pipe block: conformance under the phase, heat and
// length options, its members, registration and defaults, the statements
// each option registers, the values its geometry and balances fix, and a
// pipe shorter than two points refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "models/pipes/pipe_int/pipe_int.h"
#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/models/pipes/pipe_points.h"
#include "tests/models/pipes/plug_flow_run.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/message_log.h"

extern "C" {
ZQ_ModelType* PIPE_INTFactory();
int* PIPE_INTPropertyInfo();
extern int _CompatibilityPIPE_INT;
extern int _JacDataPIPE_INT;
}

namespace {

using pipe_test::Inputs;
using pipe_test::Options;

constexpr const char* kTwo = "BENZENE\"TOLUENE\"";

// A pipe of 100 m and 0.1 m with `npts` points after the inlet, every
// member off its solution so that each residual is non-zero: densities
// and holdups well above 0, the temperatures inside their limits, the
// pressures above P_MIN, the points' frictional drops inside their
// limits, every liquid fraction above 0.
Inputs PipeState(int npts, const std::vector<const char*>& components = {"BENZENE", "TOLUENE"}) {
  Inputs v = {{"L", 100.0},       {"DIAM", 0.1},     {"DX", 9.0},         {"DV", 0.09},
              {"AREA_PIPE", 0.008}, {"V_PIPE", 0.7}, {"F_IN", 2000.0},    {"P_DROPIN", 0.05},
              {"IN_F.F", 1990.0}, {"IN_F.T", 40.0},  {"IN_F.P", 5.0},     {"IN_F.H", -280.0},
              {"IN_F.FRAC", 0.9}, {"OUT_P.FRAC", 0.8}, {"OUT_P.F", 1980.0}, {"OUT_P.T", 38.0},
              {"OUT_P.P", 4.6},   {"OUT_P.H", -281.0}, {"OUT_P.V", 0.02}, {"RELRUF", 4e-4},
              {"RUFF", 4.5e-5},   {"ZAVG", 0.9},     {"QIN", 3.0},        {"QINR", 2.0},
              {"H_DIFF", 0.01},   {"TAMB_IN", 15.0}, {"TAMB_OUT", 18.0},  {"U", 10.0},
              {"QAD", 500.0},     {"CERO_VEL", 122.0}};
  for (int i = 0; i <= npts; ++i) {
    const std::string k = "(" + std::to_string(i) + ")";
    const double s = 1.0 + 0.01 * i;  // a profile along the pipe
    for (const auto& [m, x] : Inputs{{"T_", 40.0 - i},     {"P_", 5.0 - 0.1 * i}, {"H_", -280.0 + i},
                                     {"FTP_", 0.02},       {"LFVOL_", 0.04 * s},  {"REYNO_", 1e5 * s},
                                     {"SIGMA1_", 0.03},    {"VISMX_", 0.05 * s},  {"VEL_", 1.2 * s},
                                     {"P_DROP_", 0.1 * s}, {"DP_FR_", 0.08},      {"DP_ELV_", 0.01},
                                     {"DP_ACC_", 0.002},   {"MW_", 20.0 * s},     {"RHO_", 50.0 / s},
                                     {"VISG_", 0.012},     {"VISL_", 0.9},        {"BETA_", 0.62},
                                     {"RHOML_", 900.0},    {"RHOML1_", 800.0},    {"RHOML2_", 950.0},
                                     {"RHOL_", 45.0 * s},  {"RHOL1_", 55.0},      {"RHOL2_", 9.0},
                                     {"RHOV_", 0.3 * s},   {"HV_", -200.0},       {"HL_", -290.0},
                                     {"HL1_", -285.0},     {"HL2_", -295.0},      {"MWL_", 19.0},
                                     {"MWL1_", 18.0},      {"MWL2_", 60.0},       {"MWV_", 22.0},
                                     {"LF_", 0.6},         {"LF1_", 0.4},         {"LF2_", 0.25},
                                     {"VF_", 0.35},        {"P_DROPR_", 0.09},    {"L_PROF", 9.0 * i}})
      v.push_back({m + k, x});
    // the point's own state, its frictional drop inside its limits
    for (const auto& x : pipe_test::TwoPhaseState(0.3)) v.push_back({"PCALC_" + k + "." + x.first, x.second});
    if (i == 0) continue;
    for (const auto& [m, x] : Inputs{{"F_", 2000.0 - i},  {"FM_", 40000.0},  {"M_", 4.0 * s},
                                     {"RHOM_", 900.0},    {"ERO_VEL_", 3.0}, {"SONIC_VEL_", 300.0},
                                     {"E_", -1100.0},     {"Q_", -7.0},      {"V_", 0.095},
                                     {"ML_", 2.5},        {"ML1_", 1.5},     {"ML2_", 0.9},
                                     {"MV_", 1.4},        {"VL_", 0.05},     {"VL1_", 0.03},
                                     {"VL2_", 0.02},      {"VV_", 0.04},     {"QR_", -6.0}})
      v.push_back({m + k, x});
    for (const char* c : components) {
      const std::string j = k.substr(0, k.size() - 1) + ",\"" + c + "\")";
      for (const char* m : {"Z_", "X_", "X1_", "X2_", "Y_"}) v.push_back({m + j, 0.45});
      v.push_back({"MC_" + j, 1.8});
    }
  }
  for (const char* c : components) {
    const std::string j = std::string("(\"") + c + "\")";
    for (const char* m : {"Z_IN", "X_IN", "X1_IN", "X2_IN", "Y_IN"}) v.push_back({m + j, 0.4});
    v.push_back({"IN_F.Z" + j, 0.45});
    v.push_back({"OUT_P.Z" + j, 0.5});
  }
  return v;
}

Options Layout(int npts, const char* phases, const char* htopt = "Adiabatic",
               const char* htspec = "No", const char* hflux = "No") {
  return {{"NPTS", KRValue(npts)},
          {"VALIDPHASES", KRValue(phases)},
          {"HTOPT", KRValue(htopt)},
          {"HTSPEC", KRValue(htspec)},
          {"HFLUX", KRValue(hflux)}};
}

}  // namespace

// The configurations of the phase, heat and length options.  The
// friction-factor and pipe-point routines return no derivatives: the
// host's forward differences on the small RELRUF are off by a few parts in
// 1e4, so the rows compare within 1e-3.
#define PIPE_INT_CASE(NAME, COMPONENTS, NPTS, OPTIONS, ...)                                    \
  VR_CONFORMANCE(PIPE_INT_##NAME, {.type = "PIPE_INT", .components = COMPONENTS,               \
                                   .options = OPTIONS, .values = PipeState(NPTS, ##__VA_ARGS__), \
                                   .tolerance = 1e-3})
PIPE_INT_CASE(PI1_vapor_liquid_adiabatic, kTwo, 4, Layout(4, "Vapor-Liquid"));
PIPE_INT_CASE(PI2_vapor_only_two_points, kTwo, 2, Layout(2, "Vapor-Only"));
PIPE_INT_CASE(PI3_liquid_only, kTwo, 4, Layout(4, "Liquid-Only"));
PIPE_INT_CASE(PI4_vapor_liquid_liquid, "BENZENE\"TOLUENE\"WATER\"", 3, Layout(3, "Vapor-Liquid-Liquid"),
              {"BENZENE", "TOLUENE", "WATER"});
PIPE_INT_CASE(PI5_thermal_wall_and_flux, kTwo, 3, Layout(3, "Vapor-Liquid", "Thermal", "Yes", "Yes"));
PIPE_INT_CASE(PI5_thermal_wall, kTwo, 3, Layout(3, "Vapor-Liquid", "Thermal", "Yes", "No"));
PIPE_INT_CASE(PI5_thermal_flux, kTwo, 3, Layout(3, "Vapor-Liquid", "Thermal", "No", "Yes"));
PIPE_INT_CASE(PI5_thermal_neither, kTwo, 3, Layout(3, "Vapor-Liquid", "Thermal"));
PIPE_INT_CASE(PI5_constant_temperature, kTwo, 3, Layout(3, "Vapor-Liquid", "Constant temperature"));
PIPE_INT_CASE(PI6_liquid_freewater, kTwo, 3, Layout(3, "Liquid-FreeWater"));
PIPE_INT_CASE(PI7_pressure_driven, kTwo, 3, [] {
  Options o = Layout(3, "Vapor-Liquid");
  o.push_back({"GLOBALPDRIVEN", KRValue(true)});
  return o;
}());
#undef PIPE_INT_CASE

namespace {

// The block alone, built and prepared; rows and entries as the host sees
// them.
struct Pipe : model_sheet::Built<ZQ_PIPE_INT> {
  using Base = model_sheet::Built<ZQ_PIPE_INT>;
  static conformance::Config Setup(const Options& options, const char* components = kTwo) {
    conformance::Config c;
    c.type = "PIPE_INT";
    c.components = components;
    c.options = options;
    return c;
  }
  explicit Pipe(const Options& options, const char* components = kTwo)
      : Base(Setup(options, components), "PIPE_INT") {
    EXPECT_TRUE(result.ok) << result.error;
  }
  ZQ_PIPE_INT& m() { return *model; }
  // The names of block k's equations, in order.
  std::vector<std::string> block(int k) {
    std::vector<std::string> out;
    for (const auto& e : model->EquationRecord().equations)
      if (e.group == model->m_firstGroup + k) out.push_back(e.name);
    return out;
  }
  size_t count(const std::string& name) {
    const std::vector<std::string> all = names();
    return static_cast<size_t>(std::count(all.begin(), all.end(), name));
  }
};

TEST(PipeInt, IdentityExportsAndDefaults) {
  EXPECT_EQ(_CompatibilityPIPE_INT, 5);
  EXPECT_EQ(_JacDataPIPE_INT, 22);
  EXPECT_EQ(*PIPE_INTPropertyInfo(), 0);
  Pipe p({});
  ZQ_PIPE_INT& m = p.m();
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model PIPE_INT\t2006.5");
  EXPECT_TRUE(m.ContainerDerivesFrom("model pipe_int\t2006.5"));
  EXPECT_EQ(m.NPTS.v(), 10);
  EXPECT_EQ(vandor::SizeOfSet(m.NPOINTS.v()), 10);
  EXPECT_EQ(vandor::SizeOfSet(m.NRANGE.v()), 11);
  EXPECT_DOUBLE_EQ(m.TIMESCALER.v(), 3600.0);
  EXPECT_FALSE(m.PDRIVEN.v());
  EXPECT_EQ(m.UOM.v(), 1);
  EXPECT_DOUBLE_EQ((*m.PI).v(), 3.141593);
  EXPECT_DOUBLE_EQ((*m.DEL_VU).v(), -0.005);
  EXPECT_DOUBLE_EQ((*m.V_HEEL).v(), -0.001);
  EXPECT_EQ(m.P_DROPIN.Spec(), ZQ_Free);
  EXPECT_EQ(m.QINR.Spec(), ZQ_Fixed);
  EXPECT_EQ(m.QR_(10).Spec(), ZQ_Fixed);
  EXPECT_EQ(m.MC_(3, "BENZENE").Spec(), ZQ_RateInitial);
  EXPECT_EQ(m.E_(10).Spec(), ZQ_RateInitial);
  EXPECT_DOUBLE_EQ(m.Z_(4, "TOLUENE").v(), 0.5);
  EXPECT_DOUBLE_EQ(m.Y_IN("BENZENE").v(), 0.5);
  // every point has its pressure-drop point
  EXPECT_EQ(&*m.PCALC_(0).DX, &m.DX);
  EXPECT_EQ(&*m.PCALC_(10).DIAM, &m.DIAM);
  // a flowsheet-wide pressure-driven run fixes the inlet drop
  Pipe driven({{"GLOBALPDRIVEN", KRValue(true)}});
  EXPECT_EQ(driven.m().P_DROPIN.Spec(), ZQ_Fixed);
}

// Even start fractions over the block's list: a third each of three.
TEST(PipeInt, StartFractionsAreEven) {
  Pipe p(Layout(2, "Vapor-Liquid"), "BENZENE\"TOLUENE\"WATER\"");
  for (const char* m : {"Z_IN", "X_IN", "X1_IN", "X2_IN", "Y_IN"})
    EXPECT_DOUBLE_EQ(p.get(std::string(m) + "(\"WATER\")"), 1.0 / 3.0) << m;
  for (const char* m : {"Z_", "X_", "X1_", "X2_", "Y_"})
    EXPECT_DOUBLE_EQ(p.get(std::string(m) + "(2,\"WATER\")"), 1.0 / 3.0) << m;
}

// The presence sets: the inlet sub-model and one per element of the type
// the phase text names; none for the free-water texts.
TEST(PipeInt, PhasesSizeTheSubModelArrays) {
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
    Pipe p(Layout(4, r.phases));
    ZQ_PIPE_INT& m = p.m();
    EXPECT_EQ(vandor::SizeOfSet(m.ZQ_PVAPI_SET1.v()), r.vap);
    EXPECT_EQ(vandor::SizeOfSet(m.ZQ_PLIQI_SET1.v()), r.liq);
    EXPECT_EQ(vandor::SizeOfSet(m.ZQ_PFLASH2I_SET1.v()), r.flash2);
    EXPECT_EQ(vandor::SizeOfSet(m.ZQ_PFLASH3I_SET1.v()), r.flash3);
    EXPECT_EQ(vandor::SizeOfSet(m.ZQ_PVAP__SET1.v()), 4 * r.vap);
    EXPECT_EQ(vandor::SizeOfSet(m.ZQ_PLIQ__SET1.v()), 4 * r.liq);
    EXPECT_EQ(vandor::SizeOfSet(m.ZQ_PFLASH2__SET1.v()), 4 * r.flash2);
    EXPECT_EQ(vandor::SizeOfSet(m.ZQ_PFLASH3__SET1.v()), 4 * r.flash3);
    EXPECT_EQ(vandor::SizeOfSet(m.NRANGE.v()), 5);
  }
}

// AV is dimensioned over the flowsheet's STRAVAIL set and follows it.
TEST(PipeInt, AvailabilityFollowsTheGlobalSet) {
  Pipe p({});
  EXPECT_NE(p.fs.Find("M.AV(\"Vapor\")"), nullptr);
  EXPECT_EQ(p.fs.Find("M.AV(\"Solid\")"), nullptr);
  ASSERT_TRUE(p.fs.SetValue("STRAVAIL", KRValue(ZQ_StrSetValue("Liquid\"Vapor\"Solid\"")))) << p.fs.Error();
  ASSERT_TRUE(p.fs.Build().ok);
  EXPECT_NE(p.fs.Find("M.AV(\"Solid\")"), nullptr);
}

// Fewer than two points make no pipe: set-up refuses, naming the block and
// the value.
TEST(PipeInt, FewerThanTwoPointsAreRefused) {
  for (int npts : {1, 0}) {
    SCOPED_TRACE(npts);
    Pipe p(Layout(npts, "Vapor-Liquid"));
    vandor_test::InstalledMessageLog log;
    zek::PreparedObject prep;
    std::string error;
    EXPECT_FALSE(zek::PrepareObject(p.m(), prep, error));
    EXPECT_LT(p.m().SetUpEquations(), 0);
    ASSERT_FALSE(log.texts.empty());
    EXPECT_NE(log.texts.back().find("M: NPTS is " + std::to_string(npts)), std::string::npos)
        << log.texts.back();
  }
}

// The ports and sub-model arrays as the recording host sees their
// registration: each port's type right after it, each presence set
// before its array.
TEST(PipeInt, RegistrationOnTheRecordingHost) {
  const std::vector<std::string> got = pipe_test::RegistrationsFromThePorts(PIPE_INTFactory, "PIPE_INT");
  std::vector<std::string> want = {"AddProperty(PIPE_INT, \"IN_F\", null, 4, 0)",
                                   "HostPortType(IN_F, 0)",
                                   "AddProperty(PIPE_INT, \"OUT_P\", null, 8, 0)",
                                   "HostPortType(OUT_P, 0)"};
  for (const char* a : {"PVAPI", "PLIQI", "PFLASH2I", "PFLASH3I", "PVAP_", "PLIQ_", "PFLASH2_", "PFLASH3_"}) {
    want.push_back(std::string("AddProperty(PIPE_INT, \"ZQ_") + a + "_SET1\", null, 0, 0)");
    want.push_back(std::string("AddProperty(PIPE_INT, \"") + a + "\", null, 0, 0)");
  }
  want.push_back("AddProperty(PIPE_INT, \"PCALC_\", null, 0, 0)");
  EXPECT_EQ(got, want);
}

// Which statements each option registers, and how many.
TEST(PipeInt, StatementsPerOption) {
  using Names = std::vector<std::string>;
  {
    Pipe p(Layout(2, "Vapor-Only"));
    p.names();
    // one holdup element: no interior loops; element 1 copied to point 2
    EXPECT_EQ(p.block(55), (Names{"ZQ_Eqn58", "ZQ_Eqn58", "ZQ_Eqn59"}));
    EXPECT_EQ(p.block(56), (Names{"ZQ_Eqn66"}));
    EXPECT_TRUE(p.block(66).empty());
    EXPECT_EQ(p.block(59), (Names{"ZQ_Eqn70", "ZQ_Eqn71"}));
    EXPECT_EQ(p.block(53), (Names{"ZQ_Eqn56"}));
  }
  {
    Pipe p(Layout(4, "liquid-only"));
    p.names();
    EXPECT_EQ(p.block(53), (Names{"ZQ_Eqn53", "ZQ_Eqn54", "ZQ_Eqn55"}));
    EXPECT_EQ(p.block(59), (Names{"ZQ_Eqn72", "ZQ_Eqn73", "ZQ_Eqn74", "ZQ_Eqn75", "ZQ_Eqn74",
                                  "ZQ_Eqn75"}));
    EXPECT_TRUE(p.block(64).empty());
    EXPECT_EQ(p.block(63).size(), 4u);  // points 0 to NPTS - 1
    EXPECT_EQ(p.block(1).size() + p.block(7).size(), 1u);
  }
  {
    // block 61 under three phases with five components: 7 NPTS + 10 and
    // the procedure's equation
    Pipe p(Layout(3, "Vapor-Liquid-Liquid"), "BENZENE\"TOLUENE\"WATER\"METHANOL\"ETHANOL\"");
    p.names();
    EXPECT_EQ(p.block(61).size(), 7u * 3 + 10 + 1);
    EXPECT_EQ(p.block(61).back().rfind("ZQ_Eqn119", 0), 0u);
  }
  {
    // the free-water texts: no property ties, no balances
    Pipe p(Layout(3, "Liquid-FreeWater"));
    p.names();
    for (int k : {1, 7, 12, 26, 44, 55, 58, 59, 60, 61, 63, 68, 71, 76, 77})
      EXPECT_TRUE(p.block(k).empty()) << k;
    EXPECT_EQ(p.block(64).size(), 3u);
    EXPECT_EQ(p.block(78).size(), 1u);
  }
  {
    // the pressure-drop points: 15 + 15 NPTS links
    Pipe p(Layout(3, "Vapor-Liquid"));
    p.names();
    size_t links = 0;
    for (int k = 83; k <= 95; ++k) links += p.block(k).size();
    EXPECT_EQ(links, 15u + 15u * 3);
    // the duty from QR_ per element, none from the surroundings
    EXPECT_EQ(p.block(70).size(), 3u);
    EXPECT_TRUE(p.block(69).empty());
  }
}

// The duty options: "Thermal" gives each element one equation from the
// surroundings and flux (none with both "No"), the others the required
// duty's call.
TEST(PipeInt, DutyByTheHeatOptions) {
  struct Row {
    const char* htopt;
    const char* htspec;
    const char* hflux;
    const char* ambient;  // block 69's statement, or null
    size_t calls;          // block 70's
  } rows[] = {{"Thermal", "Yes", "Yes", "ZQ_Eqn132", 0}, {"Thermal", "Yes", "No", "ZQ_Eqn133", 0},
              {"Thermal", "No", "Yes", "ZQ_Eqn134", 0},  {"Thermal", "No", "No", nullptr, 0},
              {"Adiabatic", "Yes", "Yes", nullptr, 3},   {"Linear temperature profile", "No", "No", nullptr, 3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.htopt) + " " + r.htspec + " " + r.hflux);
    Pipe p(Layout(3, "Vapor-Liquid", r.htopt, r.htspec, r.hflux));
    p.names();
    const auto b69 = p.block(69);
    EXPECT_EQ(b69, r.ambient ? std::vector<std::string>(3, r.ambient) : std::vector<std::string>{});
    EXPECT_EQ(p.block(70).size(), r.calls);
  }
}

// The values the equations fix, one row each: the residual at the state and
// the entries in registration order.
TEST(PipeInt, Values) {
  struct Row {
    const char* what;
    int npts;
    Options options;
    Inputs state;
    const char* equation;
    int nth;  // which equation of that name
    double residual;
    std::vector<double> entries;  // none: not compared
  };
  const double dv = 0.7 / 9.0;
  const std::vector<Row> rows = {
      // ten points: nine holdup elements share the volume
      {"element volume", 10, Layout(10, "Vapor-Liquid"), {{"DV", dv}, {"V_PIPE", 0.7}}, "ZQ_Eqn47", 0, 0.0,
       {1.0, -1.0 / 9.0, 0.7 / 81.0}},
      {"element length", 10, Layout(10, "Vapor-Liquid"), {{"DX", 10.0}, {"L", 100.0}}, "ZQ_Eqn48", 0, 0.0,
       {1.0, -0.1, 100.0 / 100.0}},
      // L_PROF(3) = 3 L/10: entries 1, -i, -DX
      {"length profile", 10, Layout(10, "Vapor-Liquid"), {{"DX", 10.0}, {"L_PROF(3)", 30.0}}, "ZQ_Eqn50", 2,
       0.0, {1.0, -3.0, -10.0}},
      // the liquid overfill: 1 % over DV doubles the outflow of element 1
      {"overfill", 4, Layout(4, "Liquid-Only"),
       {{"F_(1)", 4000.0}, {"F_IN", 2000.0}, {"V_(1)", 1.01 * 0.05}, {"DV", 0.05}}, "ZQ_Eqn73", 0, 0.0, {}},
      {"overfill after element 1", 4, Layout(4, "Liquid-Only"),
       {{"F_(2)", 4000.0}, {"F_(1)", 2000.0}, {"V_(2)", 1.001 * 0.05}, {"DV", 0.05}}, "ZQ_Eqn75", 0, 0.0, {}},
      // two points: element 1 sees the mean of the two ambient temperatures
      {"ambient profile", 2, Layout(2, "Vapor-Liquid", "Thermal", "Yes", "No"),
       {{"Q_(1)", 0.0}, {"U", 10.0}, {"DIAM", 0.1}, {"DX", 50.0}, {"TAMB_IN", 10.0}, {"TAMB_OUT", 30.0},
        {"T_(1)", 60.0}},
       "ZQ_Eqn133", 0, -(0.0036 * 10.0) * (3.141593 * 0.1 * 50.0 * (20.0 - 60.0)), {}},
      // the inlet: IN_F's pressure above P_(0) by P_DROPIN, "0 = x" forms
      {"inlet drop", 3, Layout(3, "Vapor-Liquid"), {{"P_DROPIN", 0.2}, {"P_(0)", 4.8}, {"IN_F.P", 5.0}},
       "ZQ_Eqn56", 0, 0.0, {1.0, 1.0, -1.0}},
      {"inlet enthalpy", 3, Layout(3, "Vapor-Liquid"), {{"IN_F.H", -100.0}, {"H_(0)", -99.0}, {"H_DIFF", 1.0}},
       "ZQ_Eqn123", 0, 0.0, {-1.0, 1.0, -1.0}},
      {"element 1 energy", 3, Layout(3, "Vapor-Liquid"),
       {{"F_IN", 10.0}, {"H_(0)", -100.0}, {"F_(1)", 10.0}, {"H_(1)", -101.0}, {"Q_(1)", -5.0}}, "ZQ_Eqn126", 0,
       -((10.0 * -100.0 - 10.0 * -101.0) + -5.0), {}},
      // The heat holdup with vapour and liquid, counted from the
      // components' ideal gas at 25 °C: each phase's enthalpy less its
      // composition's heat of formation (benzene 0.08288, toluene 0.05017
      // GJ/kmol; the liquid at 0.4 benzene 0.063254, the vapour at 0.8
      // 0.076338), the vapour's P V taken off (UCF13 1e-4 GJ per bar m3).
      {"element 1 heat holdup", 3, Layout(3, "Vapor-Liquid"),
       {{"E_(1)", -20.0}, {"P_(1)", 4.0}, {"VV_(1)", 0.05}, {"ML_(1)", 3.0}, {"HL_(1)", -290.0}, {"MV_(1)", 1.0},
        {"HV_(1)", -200.0}, {"X_(1,\"BENZENE\")", 0.4}, {"X_(1,\"TOLUENE\")", 0.6},
        {"Y_(1,\"BENZENE\")", 0.8}, {"Y_(1,\"TOLUENE\")", 0.2}},
       "ZQ_Eqn131", 0, -20.0 + (1e-4 * 4.0 * 0.05 - (3.0 * (-290.0 - 0.063254) + 1.0 * (-200.0 - 0.076338))), {}},
      // the last point holds nothing: EPS on its flows keeps its enthalpy
      // tied at rest, the row's slope in H_(3) EPS (1e-5) where both flows
      // are 0 (entries F_(2), EPS, H_(2), F_(3), EPS, H_(3), Q_(3))
      {"last point at rest", 3, Layout(3, "Vapor-Liquid"),
       {{"F_(2)", 0.0}, {"H_(2)", -100.0}, {"F_(3)", 0.0}, {"H_(3)", -101.0}, {"Q_(3)", 0.0}}, "ZQ_Eqn128", 0,
       -(1e-5 * -100.0 - 1e-5 * -101.0), {100.0, 100.0, -1e-5, -101.0, -101.0, 1e-5, -1.0}},
      {"outlet molar volume", 3, Layout(3, "Vapor-Liquid"), {{"OUT_P.V", 0.02}, {"RHO_(3)", 50.0}}, "ZQ_Eqn284", 0,
       0.0, {-50.0, -0.02}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Pipe p(r.options);
    for (const auto& [path, value] : PipeState(r.npts)) p.set(path, value);
    for (const auto& [path, value] : r.state) p.set(path, value);
    p.names();
    int seen = 0;
    const ZQ_EquationRecord::Equation* e = nullptr;
    for (const auto& x : p.model->EquationRecord().equations)
      if (x.name == r.equation && seen++ == r.nth) e = &x;
    ASSERT_NE(e, nullptr);
    std::vector<double> res(static_cast<size_t>(p.prepared.equations), 1e300);
    p.model->Residuals(res.data(), 0, 0);
    EXPECT_NEAR(res[static_cast<size_t>(e->index)], r.residual, 1e-9);
    if (r.entries.empty()) continue;
    std::vector<double> jac(static_cast<size_t>(p.prepared.nonZeros), 1e300);
    p.model->Jacobian(jac.data(), 0, 0);
    ASSERT_EQ(static_cast<size_t>(e->nonZeroCount), r.entries.size());
    for (size_t k = 0; k < r.entries.size(); ++k)
      EXPECT_NEAR(jac[static_cast<size_t>(e->firstNonZero) + k], r.entries[k], 1e-12) << k;
  }
}

// With vapour and liquid an element holds its own volume while vapour is
// present and, once its liquids fill it, the flow relation (one liquid or
// two), told apart by its flash's wide vapour fraction: the reported
// fractions stand within round-off of 0 and 1 in a subcooled liquid,
// whichever side of them the solve leaves them.
TEST(PipeInt, LiquidFullElementTakesItsRelation) {
  struct Set {
    const char* phases;
    const char* wide;
    const char* volume;  // the element's own volume
    const char* full;    // the full element's relation
    double residual;     // of that relation at the state below
  };
  // Element 1 twice its volume DV, F_(1) 2 and F_IN 0.5, P_(1) 4 and P_(2)
  // 3 bar: the flow relation F_(1) = F_IN (1 + 100 (V_ - DV) / DV) (the
  // pressure relation to the next point, P_(1) = P_(2) (1 + 100 (V_ - DV)
  // / DV), would give 4 - 3 101 here).
  for (const Set& set : {Set{"Vapor-Liquid", "PFLASH2_(1).VFW", "ZQ_Eqn79", "ZQ_Eqn287", 2.0 - 0.5 * 101.0},
                         Set{"Vapor-Liquid-Liquid", "PFLASH3_(1).VFW", "ZQ_Eqn85", "ZQ_Eqn289", 2.0 - 0.5 * 101.0}}) {
    SCOPED_TRACE(set.phases);
    Pipe p(Layout(3, set.phases));
    for (const auto& [path, value] : PipeState(3)) p.set(path, value);
    p.set("V_(1)", 2.0), p.set("DV", 1.0), p.set("P_(1)", 4.0), p.set("P_(2)", 3.0);
    p.set("F_(1)", 2.0), p.set("F_IN", 0.5);
    p.names();
    ASSERT_NE(p.equation(set.volume), nullptr);
    ASSERT_NE(p.equation(set.full), nullptr);
    EXPECT_EQ(p.equation(set.volume)->index, p.equation(set.full)->index);
    for (const auto& [wide, vf, residual] : std::vector<std::tuple<double, double, double>>{
             {1e-9, -1e-21, 2.0 - 1.0}, {0.001, 0.001, 2.0 - 1.0}, {0.0, 0.0, set.residual},
             {-0.1, 2e-16, set.residual}}) {
      p.set(set.wide, wide), p.set("VF_(1)", vf), p.set("LF_(1)", 1.0 - vf);
      EXPECT_DOUBLE_EQ(p.residual(set.volume), residual) << wide;
    }
  }
}

// The trees with the index and NPTS terms and the "0 = x" forms, as the
// host receives them.
TEST(PipeInt, Trees) {
  Pipe p(Layout(3, "Vapor-Liquid"));
  p.names();
  EXPECT_EQ(p.tree("ZQ_Eqn47"), "20 DV 22 V_PIPE 19 i-1 NPTS");
  EXPECT_EQ(p.tree("ZQ_Eqn123"), "15 19 20 IN_F.H H_(0) H_DIFF");
  EXPECT_EQ(p.tree("ZQ_Eqn128"), "15 19 20 21 19 F_(2) EPS H_(2) 21 19 F_(3) EPS H_(3) Q_(3)");
  EXPECT_EQ(p.tree("ZQ_Eqn272"), "19 P_(1) 20 P_DROP_(0) P_(0)");
  EXPECT_EQ(p.tree("ZQ_Eqn188"), "19 r-1 ZAVG");
  EXPECT_EQ(p.tree("ZQ_Eqn213"),
            "20 21 r0.0010001100121013312 21 REYNO_(0) VISMX_(0) 21 21 RHO_(0) MW_(0) 21 VEL_(0) DIAM");
}

}  // namespace

namespace {

// The block M alone on `names` with `npts` points, its options set before
// the build; IN_F fixed at flow `flow`, T, P, H and the composition, the
// geometry and the required duties fixed.
struct PipeSheet : property_test::Sheet {
  PipeSheet(const std::vector<const char*>& names, int npts, const Options& options, double length,
            double diam)
      : Sheet("M."), names(names), npts(npts) {
    Add("PIPE_INT", "M", property_test::ListOf(names));
    Set("NPTS", KRValue(npts));
    for (const auto& [path, value] : options) Set(path, value);
    Build();
    for (const auto& [member, value] : Inputs{{"L", length}, {"DIAM", diam}, {"RUFF", 4.5e-5},
                                              {"ANGLE", 0.0}, {"EFF", 1.0}, {"CERO_VEL", 122.0}})
      Fix(member, value);
    for (int i = 1; i <= npts; ++i) Fix("QR_(" + std::to_string(i) + ")", 0.0);
  }
  void Feed(double flow, double t, double p, double h, const std::vector<double>& z) {
    for (const auto& [member, value] :
         Inputs{{"F", flow}, {"T", t}, {"P", p}, {"H", h}, {"FRAC", 1.0}})
      Fix("IN_F." + member, value);
    for (size_t i = 0; i < names.size(); ++i) Fix(property_test::Of("IN_F.Z", names[i]), z[i]);
  }
  // Starts every point and element at the feed's state: molar density
  // `rho`, molar weight `mw`, holdup elements of volume `dv`.
  void Start(double flow, double t, double p, double h, double rho, double mw, double area, double dv,
             double reynolds, const std::vector<double>& z) {
    const double vel = flow / (3600 * area * rho);
    for (int i = 0; i <= npts; ++i) {
      const std::string k = "(" + std::to_string(i) + ")";
      for (const auto& [m, x] : Inputs{{"T_", t},        {"P_", p},         {"H_", h},         {"RHO_", rho},
                                       {"RHOL_", rho},   {"RHOV_", rho},    {"MW_", mw},       {"MWL_", mw},
                                       {"MWV_", mw},     {"VEL_", vel},     {"REYNO_", reynolds},
                                       {"FTP_", 0.02}})
        Set(m + k, KRValue(x));
      if (i == 0) continue;
      for (const auto& [m, x] : Inputs{{"F_", flow}, {"M_", rho * dv}, {"V_", dv}, {"E_", rho * dv * h},
                                       {"RHOM_", rho * mw}})
        Set(m + k, KRValue(x));
      for (size_t c = 0; c < names.size(); ++c) {
        const std::string j = "(" + std::to_string(i) + ",\"" + names[c] + "\")";
        Set("Z_" + j, KRValue(z[c]));
        Set("MC_" + j, KRValue(z[c] * rho * dv));
      }
    }
    for (const auto& [m, x] : Inputs{{"AREA_PIPE", area}, {"DV", dv}, {"F_IN", flow}, {"OUT_P.F", flow},
                                     {"OUT_P.T", t}, {"OUT_P.P", p}, {"OUT_P.H", h}})
      Set(m, KRValue(x));
  }
  std::string at(const char* member, int i) { return std::string(member) + "(" + std::to_string(i) + ")"; }
  std::vector<const char*> names;
  int npts;
};

// Liquid water at 25 C and 5 bar through 100 m of a 0.1 m pipe in five
// points, solved at steady state: the flow and composition run through
// unchanged, the enthalpy stays the feed's, and the pressure falls by
// Darcy-Weisbach over the length with Churchill's factor at the model's
// Reynolds number; OUT_P carries the last point.
TEST(PipeIntSolve, SteadyLiquidWaterByHand) {
  const double flow = 2000.0, t = 25.0, p = 5.0, length = 100.0, diam = 0.1;
  property_test::Alone w("PROPS_LIQUID", {"WATER"}, "X");
  w.State(t, p, {1.0});
  ASSERT_TRUE(w.Solve().ok);
  const double h = w.Get("HL"), rho = w.Get("RHOL"), mw = w.Get("MWL");
  PipeSheet s({"WATER"}, 5, Layout(5, "Liquid-Only"), length, diam);
  const double area = 3.141593 / 4 * diam * diam, dv = area * length / 4;
  s.Feed(flow, t, p, h, {1.0});
  s.Start(flow, t, p, h, rho, mw, area, dv, 1.4e5, {1.0});
  ASSERT_TRUE(s.Solve().ok);

  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(s.Get(s.at("F_", i)), flow, 1e-8);
    EXPECT_NEAR(s.Get("Z_(" + std::to_string(i) + ",\"WATER\")"), 1.0, 1e-12);
    EXPECT_NEAR(s.Get(s.at("H_", i)), h, 1e-8);
    EXPECT_NEAR(s.Get(s.at("T_", i)), t, 1e-7);
  }
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(s.Get(s.at("V_", i)), dv, 1e-12);
  const double rhoMass = rho * mw, vel = flow / (3600 * area * rho);
  EXPECT_NEAR(s.Get("VEL_(0)"), vel, 1e-9);
  const double f = pipe_test::ChurchillFriction(s.Get("REYNO_(0)"), 4.5e-5 / diam);
  const double drop = f * length / diam * rhoMass * vel * vel / 2 / 1e5;
  EXPECT_NEAR(s.Get("P_(0)") - s.Get("P_(5)"), drop, 1e-7 * drop);
  for (const char* m : {"T", "P", "H"})
    EXPECT_NEAR(s.Get(std::string("OUT_P.") + m), s.Get(std::string(m) + "_(5)"), 1e-12) << m;
  EXPECT_NEAR(s.Get("OUT_P.F"), s.Get("F_(5)"), 1e-12);
}

// Liquid water from 5 bar through the same pipe in five sections, from the
// type's starts: at a flow whose drop leaves no pressure at the outlet
// (2e4 kmol/h, some 2.7 bar a section; 1e5, some 67) the march stands at
// the first point the section before it cannot reach, and the failed
// solve names that section, its drop (which drives the flow through a
// fifth of the length by Darcy and Weisbach) and the pressure left before
// it (the inlet's less the sections' before); 1e4 kmol/h solves.
TEST(PipeIntSolve, LiquidSectionPastWhatIsLeftIsRefusedByName) {
  const double t = 25.0, p = 5.0, length = 100.0, diam = 0.1;
  property_test::Alone w("PROPS_LIQUID", {"WATER"}, "X");
  w.State(t, p, {1.0});
  ASSERT_TRUE(w.Solve().ok);
  struct Case {
    double flow;
    int point;  // the point past which no pressure is left; 0: solves
  };
  for (const Case& c : {Case{1e4, 0}, Case{2e4, 2}, Case{1e5, 1}}) {
    SCOPED_TRACE(c.flow);
    PipeSheet s({"WATER"}, 5, Layout(5, "Liquid-Only"), length, diam);
    s.Feed(c.flow, t, p, w.Get("HL"), {1.0});
    const zek::SolveResult r = zek::SolveSteadyState(s.fs);
    if (c.point == 0) {
      ASSERT_TRUE(r.ok) << r.message;
      continue;
    }
    ASSERT_FALSE(r.ok);
    const std::string lead = "M: no pressure is left past point " + std::to_string(c.point - 1) +
                             " at the given flow of " + zek::ShownNumber(c.flow) +
                             " kmol/h: the next section's drop M.P_DROP_(" + std::to_string(c.point - 1) + ")";
    const size_t at = r.message.find(lead);
    ASSERT_NE(at, std::string::npos) << r.message;
    const std::string is = ") is ", than = "more than the ";
    const double drop = std::stod(r.message.substr(r.message.find(is, at) + is.size()));
    const double left = std::stod(r.message.substr(r.message.find(than, at) + than.size()));
    EXPECT_NEAR(pipe_test::DrivenFlow("WATER", false, t, p, drop, {length / 5, diam, 4.5e-5}), c.flow,
                1e-6 * c.flow);
    EXPECT_NEAR(left, p - (c.point - 1) * drop, 1e-6);
    EXPECT_GT(drop, left);
  }
}

// Two points make one holdup element, a mixed tank: propane and n-butane
// as ideal gases at 25 C and 1 bar (below their critical temperatures, so
// that the surface tension the points take stays positive), at 0.3 m/s
// through 10 m of a 0.5 m pipe: the pressure changes by less than 1e-6,
// and T, P and the holdup M_(1) = P DV / (R T) stay put.  After a step in
// the feed's composition the element's follows
// z_new + (z_0 - z_new) exp(-F t / M).
//
// Run over the tolerances a user sets (absTol relTol / 100), from a first
// step of a hundredth of the time constant.  The composition is the run's
// own integration of the tank's balance over some 25 to 50 steps, each
// within relTol of it: it ends 8 relTol (at 1e-4) to 16 relTol (at 1e-6)
// off the closed form, and the bound is 100 relTol, which still fails a
// time constant 0.1 % off at relTol 1e-6 (10 % at 1e-4).  P and M move by
// some 2e-7 of their values and T by 5e-7 K at every tolerance (the gas's
// molar weight changes its friction and so the pressure); they keep their
// bounds of 1e-6 (of P and M, and in K), or 10 relTol of their values
// where that is looser, the run's tolerance on them, which an outflow off
// by a thousandth of the flow or an energy balance off by a thousandth of
// the enthalpy passing still fails.  The outlet point takes the element's
// composition by a linear tie, exact after any Newton correction.
class PipeIntMixedTank : public ::testing::TestWithParam<double> {};

TEST_P(PipeIntMixedTank, OneElementIsAMixedTank) {
  const double relTol = GetParam();
  const std::vector<const char*> names = {"PROPANE", "N-BUTANE"};
  const double t = 25.0, p = 1.0, length = 10.0, diam = 0.5, r = 0.0831446261815324;
  const double area = 3.141593 / 4 * diam * diam, dv = area * length, rho = p / (r * (t + 273.15));
  const double hold = rho * dv, flow = 3600 * area * rho * 0.3;
  auto gasEnthalpy = [&](const std::vector<double>& z) {
    property_test::Alone g("PROPS_VAPOR", names, "Y");
    g.State(t, p, z);
    EXPECT_TRUE(g.Solve().ok);
    return g.Get("HV");
  };
  const std::vector<double> z0 = {0.8, 0.2}, z1 = {0.3, 0.7};
  PipeSheet s(names, 2, Layout(2, "Vapor-Only"), length, diam);
  const double h0 = gasEnthalpy(z0);
  s.Feed(flow, t, p, h0, z0);
  ASSERT_NO_FATAL_FAILURE(s.Fix("P_DROPIN", 0.0));  // IN_F's pressure is the inlet point's
  s.Start(flow, t, p, h0, rho, 47.0, area, dv, 3e4, z0);
  zek::IntegrationOptions o = pipe_test::RunAt(relTol);
  o.step = 0.01 * hold / flow;
  zek::Integrator run(s.fs, o);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  EXPECT_NEAR(s.Get("M_(1)"), hold, 1e-6 * hold);
  EXPECT_NEAR(s.Get("Z_(1,\"PROPANE\")"), z0[0], 1e-10);
  // the step
  ASSERT_NO_FATAL_FAILURE(s.Fix("IN_F.Z(\"PROPANE\")", z1[0]));
  ASSERT_NO_FATAL_FAILURE(s.Fix("IN_F.Z(\"N-BUTANE\")", z1[1]));
  ASSERT_NO_FATAL_FAILURE(s.Fix("IN_F.H", gasEnthalpy(z1)));
  // The time constant of the element's own holdup, which the friction's
  // pressure drop leaves some 2e-7 below the ideal gas's at p: at relTol
  // 1e-10 that much of tau is twice the bound below.
  const double tau = s.Get("M_(1)") / flow, still = std::max(1e-6, 10.0 * relTol);  // of P and M
  for (double time : {0.3, 1.0, 2.5}) {
    SCOPED_TRACE(time);
    ASSERT_TRUE(run.IntegrateTo(time * tau)) << run.Report().Summary();
    const double want = z1[0] + (z0[0] - z1[0]) * std::exp(-time);
    EXPECT_NEAR(s.Get("Z_(1,\"PROPANE\")"), want, 100.0 * relTol);
    EXPECT_NEAR(s.Get("Z_(2,\"PROPANE\")"), s.Get("Z_(1,\"PROPANE\")"), 1e-12);
    EXPECT_NEAR(s.Get("T_(1)"), t, std::max(1e-6, 10.0 * relTol * t));
    EXPECT_NEAR(s.Get("P_(1)"), p, still * p);
    EXPECT_NEAR(s.Get("M_(1)"), hold, still * hold);
  }
}

// The feed's step is a restart of higher index: the friction of the new
// gas fixes the element's pressure, and so its holdup, at once.  The
// restart moves the component holdups by that much (some 2e-10 kmol), as
// the new feed would bring it; at relTol 1e-10 IDA's first step could not
// take that move as its local error at any step size.
INSTANTIATE_TEST_SUITE_P(Tolerances, PipeIntMixedTank, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10), pipe_test::RelTolName);

// No components: no composition ties or balances; the rest is counted.
TEST(PipeInt, EmptyComponentListCounts) {
  conformance::Config c = Pipe::Setup(Layout(3, "Vapor-Only"), "");
  model_sheet::Built<ZQ_PIPE_INT> b(c, "PIPE_INT");
  ASSERT_TRUE(b.result.ok) << b.result.error;
  const std::vector<std::string> names = b.names();
  for (const char* none : {"ZQ_Eqn3", "ZQ_Eqn52", "ZQ_Eqn58", "ZQ_Eqn67", "ZQ_Eqn68", "ZQ_Eqn138", "ZQ_Eqn280"})
    EXPECT_EQ(std::count(names.begin(), names.end(), none), 0) << none;
  EXPECT_EQ(std::count(names.begin(), names.end(), "ZQ_Eqn59"), 1);
  EXPECT_EQ(b.model->m_eqnCount, static_cast<int>(names.size()));
}

}  // namespace
