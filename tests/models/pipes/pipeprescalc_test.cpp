// The point pressure-drop model: conformance under each option layout,
// its members and defaults, the equations each option selects, the trees
// the host receives, the limiter's kinks, and water in a straight pipe
// solved against Darcy-Weisbach with Churchill's friction factor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "models/pipes/pipeprescalc.h"
#include "platform/zek/zek_messages.h"
#include "tests/conformance/conformance.h"
#include "tests/models/pipes/pipe_points.h"

extern "C" {
extern int _CompatibilityPIPEPRESCALC;
extern int _JacDataPIPEPRESCALC;
int* PIPEPRESCALCPropertyInfo();
}

namespace {

using pipe_test::Options;

Options Layout(const char* phases, const char* holdup, const char* version = nullptr) {
  Options o = {{"VALIDPHASES", KRValue(phases)}, {"HLDTYP", KRValue(holdup)}};
  if (version) o.push_back({"BLOCKVERSION", KRValue(version)});
  return o;
}

// A phase text outside the option's list, which the flowsheet refuses: a
// holder's own member could still carry it.  Given to the member the
// external reference reaches, then the model is prepared again.
constexpr const char* kUnknownPhases = "Vapor";
template <class P>
void ForceUnknownPhases(P& p) {
  (*p.m().VALIDPHASES).m_value = kUnknownPhases;
  EXPECT_TRUE(p.prepare()) << p.error;
}

}  // namespace

// PP-1 with ML_FAC below and above LFVOL; PP-2; PP-3 (two rows); PP-4,
// with a packed bed (the routine switches to Ergun's law at VOIDAGE 1).
// The pipe-point routine returns no derivatives: the host forms them by
// forward differences at a step of 1e-6, whose truncation error on the
// small RELRUF is some parts in 1e4, so the rows compare within 1e-3.
#define PIPEPRESCALC_CASE(NAME, OPTIONS, VALUES)                                        \
  VR_CONFORMANCE(PIPEPRESCALC_##NAME, {.type = "PIPEPRESCALC",                          \
                                       .options = OPTIONS,                              \
                                       .values = VALUES,                                \
                                       .tolerance = 1e-3})
PIPEPRESCALC_CASE(vapor_liquid_lm_liquid_share, Layout("Vapor-Liquid", "Lockhart-Martinelli"),
                  pipe_test::PointState(0.3));
PIPEPRESCALC_CASE(vapor_liquid_lm_holdup_share, Layout("Vapor-Liquid", "Lockhart-Martinelli"),
                  pipe_test::PointState(0.8));
PIPEPRESCALC_CASE(vapor_only_slack, Layout("Vapor-Only", "Slack"), pipe_test::PointState());
PIPEPRESCALC_CASE(liquid_only, Layout("Liquid-Only", "Homogeneous"), pipe_test::PointState());
PIPEPRESCALC_CASE(liquid_freewater, Layout("Liquid-FreeWater", "Homogeneous"),
                  pipe_test::PointState());
PIPEPRESCALC_CASE(version_20_vapor_liquid_liquid,
                  Layout("Vapor-Liquid-Liquid", "Homogeneous", "20"),
                  pipe_test::PackedBed(pipe_test::PointState()));
// Near rest, the velocity where a step's predictor leaves it, 1e-5 m/s
// below its least of 0 (ten times the difference step): the drop's slope
// by the velocity is the laminar law's there.
PIPEPRESCALC_CASE(vapor_only_velocity_past_its_least, Layout("Vapor-Only", "Homogeneous"), [] {
  pipe_test::Inputs v = pipe_test::PointState();
  v.push_back({"VEL", -1e-5});
  return v;
}());
#undef PIPEPRESCALC_CASE

namespace {

using Point = pipe_test::Alone<ZQ_PIPEPRESCALC>;

// Water in a 0.1 m pipe of 10 m, straight up, at 1.5 m/s; the vapour
// members at any finite values.
const pipe_test::Inputs kWater = {
    {"ANGLE", std::numbers::pi / 2}, {"DIAM", 0.1},  {"DX", 10.0},    {"EFF", 1.0},
    {"VEL", 1.5},                    {"RELRUF", 4.5e-4}, {"P_OUT", 3.0}, {"LFVOL", 1.0},
    {"RHOL", 55.4},                  {"MWL", 18.015}, {"VISL", 1.0},  {"RHOV", 0.1},
    {"MWV", 20.0},                   {"SIGMA1", 0.07}, {"VISG", 0.01}};
constexpr double kPoison = Point::kPoison;

TEST(PipePrescalc, MembersIdentityAndDefaults) {
  Point p("PIPEPRESCALC", {});
  ZQ_PIPEPRESCALC& m = p.m();
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model PIPEPRESCALC\t2006.5");
  EXPECT_TRUE(m.ContainerDerivesFrom("model pipeprescalc\t2006.5"));
  EXPECT_EQ(_CompatibilityPIPEPRESCALC, 5);
  EXPECT_EQ(_JacDataPIPEPRESCALC, 22);
  EXPECT_EQ(*PIPEPRESCALCPropertyInfo(), 0);

  std::vector<std::string> names;
  for (ZQ_Type* t : m.Properties()) names.push_back(t->Name());
  // The base's ComponentList, then the 44 members in declaration order.
  const std::vector<std::string> want = {
      "ComponentList", "DPMAX", "DPMIN", "EPS", "GLOBALPDRIVEN", "UCF3", "UEC1", "ANGLE", "DIAM",
      "DX", "EFF", "FRICTYP", "HLDTYP", "PDRIVEN", "RELRUF", "VALIDPHASES", "BLOCKVERSION",
      "VOIDAGE", "DIA_PART", "SPHERICITY", "ACC", "DP_ACC", "DP_ELV", "DP_FR", "DP_FRIC_C",
      "DP_CONST", "FTP", "LFVOL", "ML_FAC", "ML_FAC1", "MWL", "MWV", "P_OUT", "REYNO", "RHOL",
      "RHOM", "RHOML", "RHOMV", "RHOV", "SIGMA1", "VEL", "VEL_GAS", "VISG", "VISL", "VISMX"};
  EXPECT_EQ(names, want);

  // The assignments, the flowsheet-wide defaults first.
  EXPECT_EQ((*m.DPMAX).v(), 5000.0);
  EXPECT_EQ((*m.DPMIN).v(), 0.0);
  EXPECT_EQ((*m.EPS).v(), 1e-5);
  EXPECT_FALSE((*m.GLOBALPDRIVEN).v());
  EXPECT_EQ((*m.UCF3).v(), 100000.0);
  EXPECT_EQ((*m.UEC1).v(), 9.80665);
  EXPECT_STREQ(m.BLOCKVERSION.v(), "13.2");
  EXPECT_EQ(m.VOIDAGE.Spec(), ZQ_Fixed);
  EXPECT_EQ(m.VOIDAGE.v(), 1.0);
  EXPECT_EQ(m.DIA_PART.Spec(), ZQ_Fixed);
  EXPECT_EQ(m.DIA_PART.v(), ZQ_LENGTH().v());  // specified, not valued
  EXPECT_EQ(m.SPHERICITY.Spec(), ZQ_Fixed);
  EXPECT_EQ(m.SPHERICITY.v(), 1.0);
  EXPECT_EQ(m.REYNO.m_lower, 0.0);
  EXPECT_EQ(m.VEL.m_lower, 0.0);
  EXPECT_EQ(m.VEL_GAS.m_lower, 0.0);
  // The holder's options start at their types' defaults.
  EXPECT_STREQ((*m.HLDTYP).v(), "Homogeneous");
  EXPECT_STREQ((*m.FRICTYP).v(), "Homogeneous");
  EXPECT_STREQ((*m.VALIDPHASES).v(), "Vapor-Liquid");
}

// The version text selects the procedure of block 4 by its leading
// integer: three equations, of 15 or 18 inputs, named after the call.
TEST(PipePrescalc, BlockVersionSelectsTheProcedure) {
  struct Case {
    const char* version;
    bool packed;
  } cases[] = {{"13.2", false}, {"20", true},  {"20.5", true}, {"21", true},
               {"19.9", false}, {"abc", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    Point p("PIPEPRESCALC", {{"BLOCKVERSION", KRValue(c.version)}});
    std::vector<const ZQ_EquationRecord::Equation*> call;
    for (const auto& e : p.m().EquationRecord().equations)
      if (e.group == p.m().m_firstGroup + 4) call.push_back(&e);
    ASSERT_EQ(call.size(), 3u);
    for (const auto* e : call) {
      EXPECT_EQ(e->name.rfind(c.packed ? "ZQ_Eqn9[" : "ZQ_Eqn8[", 0), 0u) << e->name;
      EXPECT_EQ(e->eqnId, c.packed ? 338619232 : 338617008);
    }
    // The output, then the real inputs: 13 of SPPINT's 15, 16 of
    // SPPINT3's 18 (the two texts carry no entry).
    const auto& nz = p.m().EquationRecord().nonZeros;
    const long inputs =
        std::count_if(nz.begin(), nz.end(),
                      [&](const auto& n) { return n.equation == call[0]->index; }) - 1;
    EXPECT_EQ(inputs, c.packed ? 16 : 13);
  }
}

// Block 1 by the phase option, whatever the holdup correlation; the other
// blocks hold 8 equations.
TEST(PipePrescalc, PhaseOptionSelectsBlockOne) {
  struct Case {
    const char* phases;
    std::vector<std::string> block1;
  } cases[] = {{"Vapor-Only", {"ZQ_Eqn1", "ZQ_Eqn2"}},
               {"Liquid-Only", {"ZQ_Eqn3"}},
               {"liquid-freewater", {"ZQ_Eqn3"}},
               {"Vapor-Liquid", {"ZQ_Eqn4", "ZQ_Eqn5"}},
               {"Vapor-Liquid-Liquid", {"ZQ_Eqn4", "ZQ_Eqn5"}},
               {"Vapor-Liquid-FreeWater", {"ZQ_Eqn4", "ZQ_Eqn5"}},
               {kUnknownPhases, {}}};
  for (const char* holdup : {"Homogeneous", "Lockhart-Martinelli", "Slack"})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.phases) + " " + holdup);
      const bool unknown = c.phases == kUnknownPhases;
      Point p("PIPEPRESCALC", Layout(unknown ? "Vapor-Liquid" : c.phases, holdup));
      if (unknown) ForceUnknownPhases(p);
      EXPECT_EQ(p.prepared.equations, static_cast<int>(c.block1.size()) + 8);
      EXPECT_EQ(p.block(1), c.block1);
    }
}

// Equations and non-zeros of the four layouts: the procedure statements
// register their output and each real input (13 for SPPINT, 16 for
// SPPINT3), PLIMIT its output and value (the limits are parameters).
TEST(PipePrescalc, CountsByLayout) {
  struct Case {
    Options options;
    int equations, nonZeros;
  } cases[] = {{Layout("Vapor-Liquid", "Lockhart-Martinelli"), 10, 74},
               {Layout("Vapor-Only", "Slack"), 10, 60},
               {Layout("Liquid-Only", "Homogeneous"), 9, 63},
               {Layout("Vapor-Liquid-Liquid", "Homogeneous", "20"), 10, 78}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options[0].second.Text());
    Point p("PIPEPRESCALC", c.options);
    EXPECT_EQ(p.prepared.equations, c.equations);
    EXPECT_EQ(p.prepared.nonZeros, c.nonZeros);
  }
}

// The trees as the host receives them: a real 1.0 in block 1, an integer
// 1 in block 6, the condition of "ZQ_If6" after its first branch.
TEST(PipePrescalc, Trees) {
  Point p("PIPEPRESCALC", Layout("Vapor-Liquid", "Lockhart-Martinelli"));
  const std::vector<std::string> globals = {"UEC1", "UCF3"};
  struct Case {
    const char* name;
    const char* tokens;
  } cases[] = {{"ZQ_Eqn4", "[20] VISMX [19] [21] LFVOL VISL [21] [20] 1.0 LFVOL VISG"},
               {"ZQ_Eqn15", "[20] DP_ELV [22] [21] [21] DX UEC1 [21] RHOM [26] ANGLE UCF3"}};
  for (const Case& c : cases) {
    int index = -1;
    const auto got = p.recorded(c.name, &index);
    ASSERT_GE(index, 0) << c.name;
    EXPECT_EQ(got, Point::tree(c.tokens, index, globals)) << c.name;
  }
  int index = -1;
  const auto got = p.recorded("ZQ_Eqn11", &index);
  ASSERT_GE(index, 0);
  std::vector<std::string> want =
      Point::tree("[20] RHOM [19] [21] LFVOL RHOML [21] [20] 1 (int) LFVOL RHOMV", index, globals);
  want.push_back("AddConditional()");
  want.push_back("AddCondExpress(" + std::to_string(index) + ", \"ZQ_If6\", 1)");
  for (const auto& c : Point::tree("[10] ML_FAC LFVOL", index, globals)) want.push_back(c);
  want.push_back("EndCondExpress(" + std::to_string(index) + ")");
  EXPECT_EQ(got, want);
}

// Block 4 alone writes its three residuals after blocks 1 to 3 and
// nothing else; block 6 under Lockhart-Martinelli writes the branch the
// condition selects: the liquid fraction only when it is strictly larger.
TEST(PipePrescalc, GroupAloneAndTheHoldupBranch) {
  Point p("PIPEPRESCALC", Layout("Vapor-Liquid", "Lockhart-Martinelli"));
  p.load(pipe_test::PointState(0.3));
  const std::vector<double> all = p.residuals(), four = p.residuals(4);
  EXPECT_EQ(p.row("ZQ_Eqn8["), 4);
  for (int k = 0; k < p.prepared.equations; ++k) EXPECT_EQ(four[k], k >= 4 && k < 7 ? all[k] : kPoison) << k;

  struct Case {
    double lfvol, holdup;
    bool liquidShare;
  } cases[] = {{0.4, 0.3, true}, {0.4, 0.4, false}, {0.4, 0.5, false}};
  const int r6 = p.row("ZQ_Eqn11");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holdup);
    p.load({{"LFVOL", c.lfvol}, {"ML_FAC", c.holdup}});
    const double share = c.liquidShare ? c.lfvol : c.holdup;
    EXPECT_DOUBLE_EQ(p.residuals()[r6], 400.0 - (share * 700.0 + (1 - share) * 5.0));
    // Both branches' slots: the inactive one's hold 0.
    const std::vector<double> active = {1.0, -700.0, -share, 5.0, -(1 - share)};
    std::vector<double> want(10, 0.0);
    std::copy(active.begin(), active.end(), want.begin() + (c.liquidShare ? 0 : 5));
    EXPECT_EQ(p.entries(p.jacobian(), r6), want);
  }
}

// Slack holds DP_ELV at 0 with one entry; any other correlation at zero
// inclination gives the same residual with six entries.
TEST(PipePrescalc, ElevationDrop) {
  for (const char* holdup : {"Slack", "Homogeneous"}) {
    SCOPED_TRACE(holdup);
    Point p("PIPEPRESCALC", Layout("Vapor-Liquid", holdup));
    p.load(pipe_test::PointState());
    p.load({{"ANGLE", 0.0}});
    const int r7 = p.prepared.equations - 1;
    EXPECT_EQ(p.residuals()[r7], 0.3);
    EXPECT_EQ(p.entries(p.jacobian(), r7).size(), std::string(holdup) == "Slack" ? 1u : 6u);
  }
}

// The limiter: DP_FR is DP_FRIC_C held to [DPMIN, DPMAX], with slope 1
// on DP_FRIC_C only where it comes out.
TEST(PipePrescalc, FrictionLimiterKinks) {
  Point p("PIPEPRESCALC", {});
  p.load(pipe_test::PointState());
  const int r = p.row("ZQ_Eqn10");
  ASSERT_GE(r, 0);
  struct Case {
    double friction, dpmax, limited, slope;
  } cases[] = {{-0.3, 5000.0, 0.0, 0.0}, {0.3, 5000.0, 0.3, 1.0}, {0.3, 0.2, 0.2, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.friction);
    (*p.m().DPMAX).SetValue(c.dpmax);
    p.load({{"DP_FRIC_C", c.friction}, {"DP_FR", 0.1}});
    EXPECT_NEAR(p.residuals()[r], 0.1 - c.limited, 1e-15);
    const std::vector<double> e = p.entries(p.jacobian(), r);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0], 1.0);
    EXPECT_NEAR(e[1], -c.slope, 1e-6);
  }
}

// An unknown phase text leaves VISMX and VEL_GAS in no equation: they are
// no unknowns, the system stays square, and the host names them among the
// free variables in no equation.
TEST(PipePrescalc, UnknownPhaseTextLeavesViscosityUntied) {
  Point p("PIPEPRESCALC", Layout("Vapor-Liquid", "Homogeneous"));
  ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(p.fs, kWater));
  ASSERT_TRUE(p.fs.Build().ok);
  ForceUnknownPhases(p);
  const zek::SolveResult r = zek::SolveSteadyState(p.fs);
  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.equations, 8);
  // The note names the first few; the flowsheet holds them all.
  const std::vector<std::string>& idle = p.fs.ReportedPaths(zek::kIdleVariables);
  for (const char* path : {"M.VISMX", "M.VEL_GAS"})
    EXPECT_NE(std::find(idle.begin(), idle.end(), path), idle.end()) << path;
}

// UCF3, the one divisor, at 0: the solve stops at the non-finite
// elevation residual and names it.
TEST(PipePrescalc, ZeroUcf3IsNamedBySolver) {
  Point p("PIPEPRESCALC", Layout("Liquid-Only", "Homogeneous"));
  ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(p.fs, kWater));
  ASSERT_TRUE(p.fs.Build().ok);
  (*p.m().UCF3).SetValue(0.0);
  const zek::SolveResult r = zek::SolveSteadyState(p.fs);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("not finite"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("M: ZQ_Eqn15"), std::string::npos) << r.message;
}

// Water at 1.5 m/s in a 0.1 m pipe, 10 m straight up: the mass density,
// the hydrostatic head, and the frictional drop by Darcy-Weisbach with
// Churchill's factor at Re = 999.89 ρ v D / μ, signed with the velocity.
TEST(PipePrescalc, WaterSolvedByHand) {
  const double rhoL = 55.4, mwL = 18.015, diam = 0.1, dx = 10.0, rough = 4.5e-4, visc = 1.0;
  for (double vel : {1.5, -1.5}) {
    SCOPED_TRACE(vel);
    Point p("PIPEPRESCALC", Layout("Liquid-Only", "Homogeneous"));
    ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(p.fs, kWater));
    ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(p.fs, {{"VEL", vel}}));
    const zek::BuildResult b = p.fs.Build();
    ASSERT_TRUE(b.ok) << b.error;
    p.m().VEL.m_lower = -10.0;  // a reverse flow, for this check only
    const zek::SolveResult r = zek::SolveSteadyState(p.fs);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.equations, 9);

    ZQ_PIPEPRESCALC& m = p.m();
    const double rho = rhoL * mwL;
    EXPECT_NEAR(m.RHOML.v(), rho, 1e-9);
    EXPECT_NEAR(m.RHOM.v(), rho, 1e-9);
    EXPECT_NEAR(m.VISMX.v(), visc, 1e-12);
    EXPECT_NEAR(m.DP_ELV.v(), dx * 9.80665 * rho / 1e5, 1e-12);
    const double re = 999.89 * rho * std::fabs(vel) * diam / visc;
    const double drop =
        pipe_test::ChurchillFriction(re, rough) * dx / diam * rho * vel * std::fabs(vel) / 2 / 1e5;
    EXPECT_NEAR(m.DP_FRIC_C.v(), drop, 1e-9 * std::fabs(drop));
    EXPECT_NEAR(m.DP_FR.v(), std::max(drop, 0.0), 1e-9);
    EXPECT_EQ(m.DP_ACC.v(), 0.0);
    EXPECT_EQ(m.ML_FAC.v(), 1.0);
  }
}

}  // namespace
