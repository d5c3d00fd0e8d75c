// The column stage under each of its four flashes (the plain one, true
// components, two liquids, free water): the Murphree entering vapour in
// every placement of the stage and its feeds, the stage square with each
// flash in the configurations that change its equations, true components'
// start, streams without liquid on two liquids, reverse flow's kinks at a
// flow of 0, and the stage solved with free water and with its outlet
// vapour flowing backwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "models/column/stage/stage.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/models/column/stage_sheet.h"

namespace {

using model_sheet::Options;
using model_sheet::Values;

// The stage's flash: the one of "Vapor-Liquid" on apparent or on true
// components, the two-liquid one, the free-water one.
enum class Flash { Plain, True, TwoLiquids, FreeWater };

const char* Phases(Flash f) {
  switch (f) {
    case Flash::TwoLiquids: return "Vapor-Liquid-Liquid";
    case Flash::FreeWater: return "Vapor-Liquid-FreeWater";
    default: return "Vapor-Liquid";
  }
}
// The stage's flash element, one of four arrays.
const char* Element(Flash f) {
  switch (f) {
    case Flash::Plain: return "PFLASH2(1)";
    case Flash::True: return "PEFLASH2(1)";
    case Flash::TwoLiquids: return "PFLASH3(1)";
    default: return "PFLASH2W(1)";
  }
}
const char* Suffix(Flash f) {
  switch (f) {
    case Flash::Plain: return "plain";
    case Flash::True: return "true_components";
    case Flash::TwoLiquids: return "two_liquids";
    default: return "free_water";
  }
}

// The registered case `base` moved to the flash `f`: its phase option, for
// free water water in the list, for true components the list asking for
// them through the chemistry C1; `more` options after the case's own and
// `moved` values after its point.
conformance::Config UnderFlash(const std::string& base, Flash f, Options more = {}, Values moved = {}) {
  conformance::Config c = model_sheet::Case(base);
  c.options.push_back({"VALIDPHASES", KRValue(Phases(f))});
  c.options.insert(c.options.end(), more.begin(), more.end());
  if (f == Flash::FreeWater) c.components = "WATER\"BENZENE\"";
  const bool chemistry = f == Flash::True;
  if (chemistry) c.listOptions = {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue("C1")}};
  auto prepare = c.prepare;
  c.prepare = [prepare, chemistry, moved](zek::Flowsheet& fs, ZQ_ModelType& model, bool built) {
    if (!built && chemistry) model_sheet::AddChemistry(fs, "Chemistry.C1");
    if (prepare) prepare(fs, model, built);
    if (!built) return;
    for (const auto& [path, value] : moved) EXPECT_TRUE(fs.SetValue("M." + path, KRValue(value))) << path;
  };
  return c;
}

// What the user gives the stage built as a case: every stream coming in
// (the connections' streams and heat, the liquid from above, the vapour
// from below with its pressure and density), every draw's flow but the
// decanter's distillate (drawn by its liquids' mass requests), the
// outlet's pressure and the geometry.
void GiveInputs(model_sheet::Built<ZQ_STAGE>& b) {
  std::vector<std::string> given = {"VAPOUT.P", "DIAM",    "HT",      "STAGEAREA", "L_WEIR", "LIQIN.F", "LIQIN.H",
                                    "VAPIN.F",  "VAPIN.H", "VAPIN.P", "RHOVIN",    "COF_WEEP_RATE"};
  for (const char* i : vandor::dsl::each(b.model->ComponentList))
    for (const char* port : {"LIQIN", "VAPIN"}) given.push_back(std::string(port) + ".Z(\"" + i + "\")");
  for (const std::string& path : given) ASSERT_TRUE(b.fs.SetSpec("M." + path, ZQ_Fixed)) << path;
  for (const auto& [from, to] : b.fs.JoinedPorts()) {
    const bool in = to->PathName().rfind("M.", 0) == 0;
    const bool decanter = b.model->DECONE.v() == 1 && from->PathName() == "M.LIQDRAW.CONNECTION(\"distl\")";
    if (in) {
      for (ZQ_REALVARIABLE* v : zek::RealVariables(*from))
        ASSERT_TRUE(b.fs.SetSpec(v->PathName(), ZQ_Fixed)) << v->PathName();
    } else if (!decanter) {
      ASSERT_TRUE(b.fs.SetSpec(from->PathName() + ".F", ZQ_Fixed)) << from->PathName();
    }
  }
}

// The stage with the flash `f` square and structurally regular, as the
// case `c` builds it, with the user's inputs.  The flash is the element
// its options ask for, alone.
void ExpectSquare(const conformance::Config& c, Flash f) {
  model_sheet::Built<ZQ_STAGE> b(c, "STAGE");
  ASSERT_TRUE(b.result.ok) << b.result.error;
  for (Flash other : {Flash::Plain, Flash::True, Flash::TwoLiquids, Flash::FreeWater})
    EXPECT_EQ(b.fs.Find(std::string("M.") + Element(other)) != nullptr, other == f) << Element(other);
  ASSERT_NO_FATAL_FAILURE(GiveInputs(b));
  zek::Assembly a(b.fs);
  EXPECT_TRUE(a.Assemble()) << a.Error();
  EXPECT_EQ(a.Equations(), a.Size());
}

// Murphree efficiency: where the stage finds its entering vapour, from the
// registered case `base` of the plain flash (its feeds f1 ... f`feeds`)
// under each flash.
struct MurphreeRow {
  std::string name, base;
  int stage;  // 0: the case's own
  int feeds;
  Flash flash;
  std::vector<int> statements;  // the entering vapour's, one per component each
};

void PrintTo(const MurphreeRow& r, std::ostream* os) { *os << r.name; }

conformance::Config Config(const MurphreeRow& r) {
  Options more;
  if (r.stage != 0) more.push_back({"STAGENUMBER", KRValue(r.stage)});
  // The two-liquid flashes of the feeds start with no liquid 2 to spare,
  // where its clipping has a kink: some vapour moved to liquid 2.
  Values moved;
  for (int k = 1; k <= r.feeds && r.flash == Flash::TwoLiquids; ++k)
    moved.push_back({"PFLASH3ON(1,\"f" + std::to_string(k) + "\").VF", 0.3});
  conformance::Config c = UnderFlash(r.base, r.flash, more, moved);
  c.name = r.name;
  return c;
}

class StageMurphree : public ::testing::TestWithParam<MurphreeRow> {};

TEST_P(StageMurphree, Conforms) {
  for (const std::string& p : conformance::Verify(Config(GetParam()))) ADD_FAILURE() << p;
}

TEST_P(StageMurphree, IsSquare) { ExpectSquare(Config(GetParam()), GetParam().flash); }

// The flash's entering vapour by the form of its place and its flash.
TEST_P(StageMurphree, EntersByItsForm) {
  model_sheet::Built<ZQ_STAGE> b(Config(GetParam()), "STAGE");
  ASSERT_TRUE(b.result.ok) << b.result.error;
  const std::vector<std::string> names = b.names();
  for (int n : GetParam().statements)
    EXPECT_EQ(std::count(names.begin(), names.end(), "ZQ_Eqn" + std::to_string(n)), 2) << n;
}

// The entering vapour on the last stage from its one feed, from two by
// their vapour flows or by their plain mean (the feeds' vapour under EPS),
// and on a middle stage with a feed from the hydraulic vapour.  The plain
// flash's rows on the last stage, and the middle stage without feeds under
// every flash, are registered beside the stage's equations.
std::vector<MurphreeRow> MurphreeRows() {
  // The statements by flash (plain, true components, two liquids, free
  // water): from the one feed; from two by their vapour or their mean;
  // from the hydraulic vapour.
  struct Place {
    const char* name;
    const char* base;
    int stage, feeds;
    std::vector<std::vector<int>> statements;
  };
  const std::vector<std::vector<int>> two = {{24, 26}, {25, 27}, {29, 30}, {32, 33}};
  std::vector<MurphreeRow> rows;
  for (const Place& p : {Place{"last_one_feed", "STAGE_murphree_last_one_feed", 0, 1, {{22}, {23}, {28}, {31}}},
                         Place{"last_two_feeds", "STAGE_murphree_last_two_feeds", 0, 2, two},
                         Place{"last_two_feeds_no_vapour", "STAGE_murphree_last_two_feeds_no_vapour", 0, 2, two},
                         Place{"middle_one_feed", "STAGE_murphree_last_one_feed", 2, 1, {{38}, {39}, {40}, {41}}}})
    for (Flash f : {Flash::Plain, Flash::True, Flash::TwoLiquids, Flash::FreeWater})
      if (f != Flash::Plain || p.stage != 0)
        rows.push_back({std::string(p.name) + "_" + Suffix(f), p.base, p.stage, p.feeds, f,
                        p.statements[static_cast<size_t>(f)]});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Stage, StageMurphree, ::testing::ValuesIn(MurphreeRows()),
                         [](const ::testing::TestParamInfo<MurphreeRow>& info) { return info.param.name; });

// The registered cases of the middle stage with every sum, two liquids,
// free water, true components, the subcooled draws, the decanter and
// Murphree efficiency, each square with its flash.
TEST(StageKinds, RegisteredCasesAreSquare) {
  const std::vector<std::pair<const char*, Flash>> cases = {
      {"STAGE_A2_middle_stage", Flash::Plain},
      {"STAGE_B1_two_liquids", Flash::TwoLiquids},
      {"STAGE_B2_free_water", Flash::FreeWater},
      {"STAGE_B3_true_components", Flash::True},
      {"STAGE_B3_true_components_middle_stage", Flash::True},
      {"STAGE_B3_true_components_heat_capacity", Flash::True},
      {"STAGE_B4_reflux_subcooled", Flash::Plain},
      {"STAGE_B4_reflux_subcooled_true_components", Flash::True},
      {"STAGE_B5_reflux_and_distillate_two_liquids", Flash::TwoLiquids},
      {"STAGE_B5_reflux_and_distillate_free_water", Flash::FreeWater},
      {"STAGE_B6_decanter", Flash::TwoLiquids},
      {"STAGE_B6_decanter_free_water", Flash::FreeWater},
      {"STAGE_B7_decanter_subcooled", Flash::TwoLiquids},
      {"STAGE_murphree_last_one_feed", Flash::Plain},
      {"STAGE_murphree_last_two_feeds", Flash::Plain},
      {"STAGE_murphree_last_two_feeds_no_vapour", Flash::Plain},
      {"STAGE_murphree_middle_no_feed", Flash::Plain},
      {"STAGE_murphree_two_liquids_middle", Flash::TwoLiquids},
      {"STAGE_murphree_free_water_middle", Flash::FreeWater},
      {"STAGE_B8_murphree_true_components", Flash::True}};
  for (const auto& [name, flash] : cases) {
    SCOPED_TRACE(name);
    ExpectSquare(model_sheet::Case(name), flash);
  }
}

// A stream from above and a feed with no liquid on a two-liquid stage:
// liquid 1's share of the stream from above is the quotient procedure's
// LF1 / LF, 0 with zero slopes at LF 0; the feed's is the guarded share
// 1 - max(0, LF2 - 1e-15) / (LF1 + LF2 + 1e-10), which reads an absent
// liquid 2 as none: 1 with zero slopes on the liquids (read as it stands,
// LF2 / (LF1 + LF2 + 1e-10) had a slope of 1e10 on LF2, and a stage run
// dry a matrix singular to the host's test).  The streams carry no
// liquid, so either share is harmless, and the residuals and Jacobian
// stay finite.
TEST(StageKinds, StreamsWithoutLiquidKeepTheirShareFinite) {
  struct Case {
    const char* row;
    const char* flash;  // the streams' flash arrays' stem
    const char* divide;  // the quotient's row for a1, the guarded share's for f1
    const char* share;
  };
  for (const Case& c : {Case{"STAGE_B1_two_liquids", "PFLASH3", "ZQ_Eqn476[1]", "ZQ_Eqn556"},
                        Case{"STAGE_B2_free_water", "PFLASH2W", "ZQ_Eqn487[1]", "ZQ_Eqn567"}}) {
    SCOPED_TRACE(c.row);
    model_sheet::Built<ZQ_STAGE> b(model_sheet::Case(c.row), "STAGE");
    ASSERT_TRUE(b.result.ok) << b.result.error;
    b.names();
    for (const auto& [stream, j] : {std::pair<std::string, std::string>{"AB", "a1"}, {"ON", "f1"}}) {
      const std::string f = std::string(c.flash) + stream + "(1,\"" + j + "\").", at = "(\"" + j + "\")";
      for (const auto& [path, value] : Values{{f + "LF1", 0.0}, {f + "LF2", 0.0}, {f + "VF", 1.0},
                                              {"LF" + stream + at, 0.0}, {"VF" + stream + at, 1.0},
                                              {"BETA" + stream + at, stream == "AB" ? 0.0 : 1.0}})
        ASSERT_NO_FATAL_FAILURE(b.set(path, value));
    }
    EXPECT_EQ(b.residual(c.divide), 0.0);
    EXPECT_EQ(b.residual(c.share), 0.0);
    EXPECT_EQ(b.entries(c.divide), (std::vector<double>{1.0, 0.0, 0.0}));
    EXPECT_EQ(b.entries(c.share), (std::vector<double>{1.0, 0.0, 0.0, 0.0}));
    std::vector<double> res(static_cast<size_t>(b.prepared.equations)), jac(static_cast<size_t>(b.prepared.nonZeros));
    ASSERT_EQ(b.model->Residuals(res.data(), 0, 0), b.prepared.equations);
    ASSERT_EQ(b.model->Jacobian(jac.data(), 0, 0), b.prepared.nonZeros);
    for (double r : res) EXPECT_TRUE(std::isfinite(r));
    for (double e : jac) EXPECT_TRUE(std::isfinite(e));
  }
}

// True components from their holdups: the states are MCP and E (MC is
// MCP with what the chemistry generates), given by the holdups MCP, held
// at their values by the stage, and T: nc + 1 conditions for nc + 1
// states.  The holdups in the stage's volume give its pressure: the
// outlet's flow is given in place of its pressure.
TEST(StageKinds, TrueComponentsStartFromTheirHoldups) {
  model_sheet::Built<ZQ_STAGE> b(model_sheet::Case("STAGE_B3_true_components"), "STAGE");
  ASSERT_TRUE(b.result.ok) << b.result.error;
  ASSERT_NO_FATAL_FAILURE(GiveInputs(b));
  ASSERT_TRUE(b.fs.SetSpec("M.T", ZQ_Initial)) << b.fs.Error();
  ASSERT_TRUE(b.fs.SetSpec("M.VAPOUT.P", ZQ_Free)) << b.fs.Error();
  ASSERT_TRUE(b.fs.SetSpec("M.VAPOUT.F", ZQ_Fixed)) << b.fs.Error();
  zek::Assembly a(b.fs, zek::Phase::Initial);
  ASSERT_TRUE(a.Assemble()) << a.Error();
  EXPECT_EQ(a.Equations(), a.Size());
  std::vector<std::string> states;
  for (const zek::Assembly::State& x : a.States()) states.push_back(x.variable->PathName());
  std::sort(states.begin(), states.end());
  EXPECT_EQ(states, (std::vector<std::string>{"M.E", "M.MCP(\"BENZENE\")", "M.MCP(\"TOLUENE\")"}));
  for (const char* i : {"BENZENE", "TOLUENE"}) EXPECT_EQ(b.spec(std::string("MCP(\"") + i + "\")"), ZQ_Initial) << i;
}

// The entries of the first equation `name` on the occurrences of the
// member `term`, in the tree's order (one entry per term occurrence).
std::vector<double> EntriesOn(model_sheet::Built<ZQ_STAGE>& b, const std::string& name, const std::string& term) {
  const ZQ_EquationRecord::Equation* e = b.equation(name);
  if (e == nullptr) {
    ADD_FAILURE() << name;
    return {};
  }
  const std::vector<double> entries = b.entries(name);
  std::vector<double> out;
  size_t k = 0;
  for (const ZQ_TreeNode& n : e->tree) {
    if (n.kind != ZQ_TreeNode::Term) continue;
    if (k < entries.size() && n.var->PathName() == "M." + term) out.push_back(entries[k]);
    ++k;
  }
  EXPECT_EQ(k, entries.size()) << name;
  return out;
}

// Reverse flow's kinks at a flow of exactly 0.  The balances carry a flow
// through max(0, F) at the stage's vapour and min(0, F) at what the port
// carries backwards: at F = 0 both pass the full slope (the tie rule), a
// step away only the one in force, and the residual is the same from
// both sides.  The reverse orifice's abs(F) takes sign(0) = +1.
TEST(StageKinds, ReverseFlowAtZeroFlow) {
  struct Case {
    const char* row;
    const char* balance;  // benzene's balance
    const char* flow;
    const char* back;  // what the flow carries backwards
  };
  for (const Case& c : {Case{"STAGE_B10_reverse_without_above", "ZQ_Eqn12", "VAPOUT.F", "VAPOUT.Z_REV(\"BENZENE\")"},
                        Case{"STAGE_B9_outlet_reversed", "ZQ_Eqn7", "FV_OUT", "VAPOUT.Z(\"BENZENE\")"}}) {
    SCOPED_TRACE(c.row);
    model_sheet::Built<ZQ_STAGE> b(model_sheet::Case(c.row), "STAGE");
    ASSERT_TRUE(b.result.ok) << b.result.error;
    b.names();
    const double y = b.get("Y(\"BENZENE\")"), back = b.get(c.back);
    ASSERT_NE(y, back);
    std::vector<double> residuals;
    for (double f : {-1e-9, 0.0, 1e-9}) {
      SCOPED_TRACE(f);
      b.set(c.flow, f);
      residuals.push_back(b.residual(c.balance));
      const std::vector<double> slopes = EntriesOn(b, c.balance, c.flow);
      EXPECT_EQ(slopes, (std::vector<double>{f >= 0 ? y : 0.0, f <= 0 ? back : 0.0}));
    }
    EXPECT_NEAR(residuals[0], residuals[1], 1e-8);
    EXPECT_NEAR(residuals[2], residuals[1], 1e-8);
  }
  // DP_RHO / (|F| + EPS) = F at F = 0: the slope through |F| is
  // -DP_RHO / EPS^2, as for a flow upwards.
  model_sheet::Built<ZQ_STAGE> b(model_sheet::Case("STAGE_B10_reverse_without_above"), "STAGE");
  b.names();
  b.set("VAPIN.F", 0.0);
  b.set("DP_RHO", 2e-10);
  EXPECT_EQ(EntriesOn(b, "ZQ_Eqn245", "VAPIN.F"), (std::vector<double>{-2e-10 / (1e-5 * 1e-5), -1.0}));
}

// Free water on the packed stage: water, n-heptane and toluene fed as
// liquid at 50 °C, a fifth leaving as vapour at 1 atm, T and the duty
// solved.  Liquid 2 is pure water and liquid 1 holds the water its
// activity allows (the water's activity 1 in both liquids by the
// package's activity model); the vapour carries water at its vapour
// pressure and each hydrocarbon in equilibrium with liquid 1; the mixed
// liquid is the two by BETA, and the balances close over the outlets.
TEST(StageSolved, FreeWaterBesideTheHydrocarbonLiquid) {
  using property_test::Of;
  const std::vector<const char*> names = {"WATER", "N-HEPTANE", "TOLUENE"};
  const std::vector<double> z = {0.4, 0.3, 0.3};
  const ferrant::PropertyPackage pkg(property_test::Components(names), ferrant::LiquidModel::kNrtl);
  model_sheet::StageSheet s;
  ASSERT_NO_FATAL_FAILURE(s.Stage(names, z, pkg.LiquidEnthalpy(50.0, z).v, {},
                                  {{"STAGETYPE", KRValue(2)}, {"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}}));
  ASSERT_NO_FATAL_FAILURE(s.Fix("VAPOUT.F", 20.0));
  ASSERT_NO_FATAL_FAILURE(s.Free("QR"));
  // Built again before the start: a build at the solve would start the
  // flash's liquids anew.
  ASSERT_NO_FATAL_FAILURE(s.Build());
  // A start at the split worked by hand (liquid 1 with the water its
  // activity coefficient of some 440 allows, near 82 °C): the crest over
  // the weir carrying the liquid, the holdups agreeing with the volumes.
  const double t0 = 81.8, beta0 = 0.6275;
  const std::vector<double> x10 = {0.00225, 0.483, 0.515}, x20 = {1.0, 0.0, 0.0}, y0 = {0.503, 0.288, 0.209};
  std::vector<double> x0;
  for (size_t i = 0; i < 3; ++i) x0.push_back(beta0 * x10[i] + (1 - beta0) * x20[i]);
  const double rhol1 = pkg.LiquidMolarDensity(t0, x10).v, rhol2 = pkg.LiquidMolarDensity(t0, x20).v;
  const double rhol = 1.0 / (beta0 / rhol1 + (1 - beta0) / rhol2), rhov = pkg.VapourMolarDensity(t0, 1.01325, y0).v;
  const double level = 0.05 + std::pow(80.0 / rhol / (0.2104 * 0.7), 2.0 / 3.0) / 1000.0;
  const double v = 3.141592653589793 / 4 * 0.6, vl = 0.6 * level, vv = v - vl, ml = vl * rhol, mv = vv * rhov;
  const double m0 = ml + mv, vf0 = mv / m0, lf0 = ml / m0;
  const double hv = pkg.VapourEnthalpy(t0, y0).v, hl1 = pkg.LiquidEnthalpy(t0, x10).v,
               hl2 = pkg.LiquidEnthalpy(t0, x20).v, hl = beta0 * hl1 + (1 - beta0) * hl2;
  const double mwl1 = pkg.MolarWeight(x10).v, mwl2 = pkg.MolarWeight(x20).v, mwv = pkg.MolarWeight(y0).v;
  const double mwl = beta0 * mwl1 + (1 - beta0) * mwl2;
  Values start = {{"T", t0}, {"FV_OUT", 20.0}, {"LIQOUT.F", 80.0}, {"VF", vf0}, {"LF", lf0},
                  {"LF1", beta0 * lf0}, {"LF2", (1 - beta0) * lf0}, {"BETA", beta0}, {"RHOL", rhol},
                  {"RHOL1", rhol1}, {"RHOL2", rhol2}, {"RHOV", rhov}, {"QL_OUT", 80.0 / rhol},
                  {"LEVEL_TRAY", level}, {"LEVEL", level}, {"V", v}, {"V_", v}, {"VL", vl}, {"VV", vv},
                  {"ML", ml}, {"MV", mv}, {"M", m0}, {"ML1", ml * beta0}, {"ML2", ml * (1 - beta0)},
                  {"VL1", ml * beta0 / rhol1}, {"VL2", ml * (1 - beta0) / rhol2},
                  {"LEVELL2", ml * (1 - beta0) / rhol2 / 0.6}, {"HV", hv}, {"HL", hl}, {"HL1", hl1},
                  {"HL2", hl2}, {"MWL", mwl}, {"MWV", mwv}, {"MWL1", mwl1}, {"MWL2", mwl2},
                  {"RHOML", rhol * mwl}, {"RHOML1", rhol1 * mwl1}, {"RHOML2", rhol2 * mwl2},
                  {"FML_OUT", 80.0 * mwl}, {"FMV_OUT", 20.0 * mwv}, {"MW_VAPOUT", mwv}, {"VAPIN.F", 0.0},
                  {"VAPIN.H_REV", hv}, {"VAPIN.T_REV", t0}, {"VAPIN.FRAC_REV", 1.0}};
  // The flash's own liquids' densities and molar weights are the stage's.
  for (const char* member : {"RHOL1", "RHOL2", "MWL1", "MWL2", "RHOML1", "RHOML2"})
    for (size_t k = 0, n = start.size(); k < n; ++k)
      if (start[k].first == member) start.push_back({std::string("PFLASH2W(1).") + member, start[k].second});
  start.insert(start.end(), {{"PFLASH2W(1).VFW", vf0}, {"PFLASH2W(1).LFW", (1 - beta0) * lf0}});
  for (const std::string port : {"LIQOUT", "VAPOUT"}) {
    const bool liquid = port == "LIQOUT";
    start.insert(start.end(), {{port + ".T", t0}, {port + ".H", liquid ? hl : hv},
                               {port + ".V", 1.0 / (liquid ? rhol : rhov)}, {port + ".FRAC", 1.0}});
  }
  const auto gamma0 = pkg.ActivityCoefficients(t0, x10);
  for (size_t i = 0; i < 3; ++i) {
    const char* c = names[i];
    const double mc = ml * x0[i] + mv * y0[i], kid = property_test::Psat(c, t0) / 1.01325;
    start.insert(start.end(), {{Of("X", c), x0[i]}, {Of("X1", c), x10[i]}, {Of("X2", c), x20[i]},
                               {Of("Y", c), y0[i]}, {Of("LIQOUT.Z", c), x0[i]}, {Of("VAPOUT.Z", c), y0[i]},
                               {Of("VAPIN.Z_REV", c), y0[i]}, {Of("MC", c), mc}, {Of("PFLASH2W(1).Z", c), mc / m0},
                               {Of("PFLASH2W(1).GAMMA1", c), gamma0[i].v}, {Of("PFLASH2W(1).KID", c), kid},
                               {Of("PFLASH2W(1).K", c), kid * gamma0[i].v}});
  }
  for (const auto& [path, value] : start) ASSERT_NO_FATAL_FAILURE(s.Set(path, KRValue(value)));
  const zek::SolveResult r = s.Solve();
  ASSERT_TRUE(r.ok) << r.message;
  const double lf1 = s.Get("LF1"), lf2 = s.Get("LF2"), beta = s.Get("BETA"), t = s.Get("T"), p = s.Get("P");
  ASSERT_GT(lf1, 0.05);
  ASSERT_GT(lf2, 0.05);
  EXPECT_NEAR(beta, 1.0 - lf2 / (lf1 + lf2 + 1e-10), 1e-12);
  const double L = s.Get("LIQOUT.F"), V = s.Get("VAPOUT.F");
  EXPECT_NEAR(L + V, 100.0, 1e-9);
  std::vector<double> x1(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    x1[i] = s.Get(Of("X1", names[i]));
    const double x2 = s.Get(Of("X2", names[i]));
    EXPECT_NEAR(x2, i == 0 ? 1.0 : 0.0, 1e-12);
    const double x = s.Get(Of("X", names[i]));
    EXPECT_NEAR(x, beta * x1[i] + (1.0 - beta) * x2, 1e-12);
    EXPECT_NEAR(L * x + V * s.Get(Of("Y", names[i])), 100.0 * z[i], 1e-9);
  }
  const auto gamma = pkg.ActivityCoefficients(t, x1);
  EXPECT_NEAR(gamma[0].v * x1[0], 1.0, 1e-8);
  const double pw = property_test::Psat("WATER", t);
  EXPECT_NEAR(s.Get(Of("Y", "WATER")) * p, pw, 1e-8 * pw);
  const auto k = pkg.KValues(t, p, x1);
  for (size_t i = 1; i < names.size(); ++i)
    EXPECT_NEAR(s.Get(Of("Y", names[i])), k[i].v * x1[i], 1e-9) << names[i];
  EXPECT_NEAR(L * s.Get("HL") + V * s.Get("HV"), 100.0 * s.Get(model_sheet::StageFeed("H")) + s.Get("QR"),
              1e-9 * 100.0 * std::fabs(s.Get("HV")));
}

// Reverse flow with a stream from above: the packed stage 2 takes a
// two-phase stream a1 from above and vapour back down through its outlet
// (VAPOUT.F fixed at -2, the port carrying Z_REV and H_REV backwards), all
// of it leaving as liquid over the weir; T and the duty solved at 1 atm.
// The outlet's composition is the first branch's (the stage takes the
// vapour from above and the outlet's back), and the stage with its port
// closes its material and energy balances with what the ports carry
// backwards, summed by hand.
TEST(StageSolved, OutletVapourFlowingBackwards) {
  using property_test::Of;
  const std::vector<const char*> names = {"BENZENE", "TOLUENE"};
  const ferrant::PropertyPackage pkg(property_test::Components(names));
  property_test::Sheet s("M.");
  ASSERT_NO_FATAL_FAILURE(model_sheet::ReverseFlowStage(s, names));
  const double fa = 10.0, outlet = -2.0;
  const std::string a = "FAB.CONNECTION(\"a1\").";
  const std::vector<double> za = {0.6, 0.4}, zRev = {0.5, 0.5};
  const double ha = 0.5 * pkg.LiquidEnthalpy(85.0, za).v + 0.5 * pkg.VapourEnthalpy(90.0, za).v;
  const double hRev = pkg.VapourEnthalpy(95.0, zRev).v;
  for (const auto& [path, value] :
       Values{{"DIAM", 1.0}, {"HT", 0.6}, {"STAGEAREA", 0.6}, {"L_WEIR", 0.7}, {"P_DIFF", 0.0},
              {"VAPOUT.P", 1.01325}, {"VAPOUT.F", outlet}, {"LIQIN.F", 0.0}, {"LIQIN.H", 0.0}, {"VAPIN.H", 0.0},
              {a + "F", fa}, {a + "H", ha}, {"VAPOUT.H_REV", hRev}})
    ASSERT_NO_FATAL_FAILURE(s.Fix(path, value));
  for (size_t i = 0; i < 2; ++i) {
    for (const char* port : {"LIQIN.Z", "VAPIN.Z"}) ASSERT_NO_FATAL_FAILURE(s.Fix(Of(port, names[i]), 0.5));
    ASSERT_NO_FATAL_FAILURE(s.Fix(Of("VAPOUT.Z_REV", names[i]), zRev[i]));
    ASSERT_NO_FATAL_FAILURE(s.Fix(Of(a + "Z", names[i]), za[i]));
  }
  ASSERT_NO_FATAL_FAILURE(s.Free("QR"));
  ASSERT_NO_FATAL_FAILURE(s.Build());
  const double in = fa - outlet;
  for (const auto& [path, value] :
       Values{{"T", 88.0}, {"LIQOUT.F", in}, {"FV_OUT", outlet - fa / 2}, {"T_ABC(\"a1\")", 88.0},
              {"LFAB(\"a1\")", 0.5}, {"VFAB(\"a1\")", 0.5}, {"FL_AB(\"a1\")", fa / 2}, {"FV_AB(\"a1\")", fa / 2},
              {"P_ABC(\"a1\")", 1.01325}})
    ASSERT_NO_FATAL_FAILURE(s.Set(path, KRValue(value)));
  const zek::SolveResult r = s.Solve();
  ASSERT_TRUE(r.ok) << r.message;
  const double L = s.Get("LIQOUT.F"), fvAb = s.Get("FV_AB(\"a1\")"), fvOut = s.Get("FV_OUT");
  // No drop over the stage: nothing through the inlet.
  EXPECT_NEAR(s.Get("VAPIN.F"), 0.0, 1e-12);
  // The stage's own vapour flow takes in the vapour from above and the
  // outlet's back.
  EXPECT_NEAR(fvOut, outlet - fvAb, 1e-12);
  ASSERT_GT(fvAb, 0.5);
  EXPECT_NEAR(L, in, 1e-9);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(names[i]);
    // The outlet's composition by its first branch.
    const double zOut = s.Get(Of("VAPOUT.Z", names[i])), yAb = s.Get(std::string("Y_AB(\"") + names[i] + "\",\"a1\")");
    EXPECT_NEAR(zOut * fvOut + fvAb * yAb, outlet * zRev[i], 1e-10);
    EXPECT_NEAR(fa * za[i] - outlet * zRev[i], L * s.Get(Of("X", names[i])), 1e-9);
    EXPECT_EQ(s.Get(Of("LIQOUT.Z", names[i])), s.Get(Of("X", names[i])));
  }
  EXPECT_NEAR(s.Get("Q") + s.Get("QENV") + fa * ha - outlet * hRev, L * s.Get("HL"), 1e-9 * L * std::fabs(s.Get("HL")));
  // Cooled: the stage condenses all the vapour it takes in.
  EXPECT_LT(s.Get("Q"), 0.0);
}

}  // namespace

