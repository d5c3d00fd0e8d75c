// The two-point pipe block: conformance under the phase and heat options,
// its members, sub-model arrays and defaults, and the values of the
// geometry, flow and transport-delay groups.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "models/pipes/pipe_cdp.h"
#include "tests/conformance/conformance.h"
#include "tests/models/pipes/pipe_points.h"

namespace {

using pipe_test::Inputs;
using pipe_test::Options;

// A pipe of 100 m and 0.1 m, every derived member off its solution so that
// each residual is non-zero; RHO_OUT well above 0.
Inputs PipeState(const char* a = "A", const char* b = "B") {
  const std::string za = std::string("Z(\"") + a + "\")", zb = std::string("Z(\"") + b + "\")";
  return {{"L", 100.0},         {"L_EQV", 100.0},    {"DIAM", 0.1},        {"AREA_PIPE", 0.008},
          {"V_PIPE", 0.7},      {"V", 0.8},          {"RHO_IN", 50.0},     {"RHO_OUT", 48.0},
          {"VEL_IN", 1.2},      {"VEL", 1.3},        {"FVOL", 40.0},       {"FVOL0", 41.0},
          {"MTIME", 0.2},       {"TAU", 0.25},       {"VCULM", 9.0},       {"VCULM_OLD", 8.5},
          {"IN_F.F", 2000.0},   {"IN_F." + za, 0.4}, {"IN_F." + zb, 0.6},  {"IN_F.FRAC", 0.9},
          {"IN_F.FRAC_R", 0.3}, {"OUT_P.F", 1990.0}, {"OUT_P." + za, 0.5}, {"OUT_P." + zb, 0.5},
          {"OUT_P.FRAC", 0.8},  {"OUT_P.FRAC_R", 0.2}, {"OUT_P.V", 0.02}};
}

Options Heat(const char* phases, const char* htopt, const char* htspec = "No",
             const char* hflux = "No") {
  return {{"VALIDPHASES", KRValue(phases)},
          {"HTOPT", KRValue(htopt)},
          {"HTSPEC", KRValue(htspec)},
          {"HFLUX", KRValue(hflux)}};
}

}  // namespace

// The configurations of the phase and heat options.
#define PIPE_CDP_CASE(NAME, ...) VR_CONFORMANCE(PIPE_CDP_##NAME, {.type = "PIPE_CDP", __VA_ARGS__})
PIPE_CDP_CASE(CDP1_vapor_only_adiabatic_slack,
              .options = [] {
                Options o = Heat("Vapor-Only", "Adiabatic");
                o.push_back({"HLDTYP", KRValue("Slack")});
                return o;
              }(),
              .values = PipeState());
PIPE_CDP_CASE(CDP2_liquid_only_thermal_spec_flux,
              .options = Heat("Liquid-Only", "Thermal", "Yes", "Yes"), .values = PipeState());
PIPE_CDP_CASE(CDP4_vapor_liquid_liquid_thermal_flux, .components = "A\"B\"C\"",
              .options = Heat("Vapor-Liquid-Liquid", "Thermal", "No", "Yes"),
              .values = [] {
                Inputs v = PipeState();
                v.push_back({"IN_F.Z(\"C\")", 0.1});
                v.push_back({"OUT_P.Z(\"C\")", 0.2});
                return v;
              }());
PIPE_CDP_CASE(CDP7_liquid_freewater, .options = Heat("Liquid-FreeWater", "Adiabatic"),
              .values = PipeState());
#undef PIPE_CDP_CASE

namespace {

using Pipe = pipe_test::Alone<ZQ_PIPE_CDP>;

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
  EXPECT_DOUBLE_EQ(m.X_IN("A").v(), 0.5);
  EXPECT_DOUBLE_EQ(m.Y_OUT("B").v(), 0.5);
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
    std::vector<double> entries;
  };
  const double c = 3600.0 / 60.0;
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
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.equation);
    Pipe p("PIPE_CDP", Heat("Vapor-Liquid", "Adiabatic"));
    p.load(r.state);
    p.m().MTIME.DERIVATIVE().SetValue(1.0 / 60.0);
    const int row = p.row(r.equation);
    ASSERT_GE(row, 0);
    EXPECT_NEAR(p.residuals()[row], r.residual, 1e-12);
    const std::vector<double> e = p.entries(p.jacobian(), row);
    ASSERT_EQ(e.size(), r.entries.size());
    for (size_t k = 0; k < e.size(); ++k) EXPECT_NEAR(e[k], r.entries[k], 1e-12) << k;
  }
}

// The outlet ties run over the components both ports list.
TEST(PipeCdp, GroupsKeepTheirNumbers) {
  Pipe p("PIPE_CDP", Heat("Vapor-Only", "Adiabatic"));
  EXPECT_EQ(p.block(85), (std::vector<std::string>{"ZQ_Eqn85"}));
  EXPECT_EQ(p.block(91), (std::vector<std::string>{"ZQ_Eqn91", "ZQ_Eqn91"}));
  EXPECT_EQ(p.block(100), (std::vector<std::string>{"ZQ_Eqn100"}));
}

}  // namespace
