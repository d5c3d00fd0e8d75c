// The relief valve block solved from its feed state and the product
// pressure, each case checked at its point against the block's closed
// forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "models/relief/psv_base/psv_base.h"
#include "platform/base/ferrant.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_flowsheet.h"
#include "tests/support/model_sheet.h"
#include "tests/models/relief/psv_diener_points.h"
#include "tests/models/relief/psv_hff_points.h"
#include "tests/models/relief/psv_subcooled_points.h"
#include "tests/models/relief/psv_sw_points.h"
#include "tests/support/message_log.h"
#include "tests/models/relief/relief_test_support.h"

namespace {

using Values = std::vector<std::pair<std::string, double>>;
using Options = std::vector<std::pair<std::string, KRValue>>;

// A flowsheet with the block "H": built, values fixed or started, solved.
struct Sheet {
  // With `chemistry` the list asks for true components of "Chemistry.G1";
  // `feed` is fixed before the first build, as a user's first solve has it.
  void build(const char* components, const Options& options, bool chemistry = false,
             const Values& feed = {}) {
    ASSERT_TRUE(fs.SetComponents("Default", components)) << fs.Error();
    if (chemistry) {
      model_sheet::AddChemistry(fs, "Chemistry.G1");
      fs.ComponentList("Default").OPTIONS.Set("CHEMISTRY", ZQ_StrSetValue("G1\""));
      fs.ComponentList("Default").OPTIONS.Set("TRUE-COMP", ZQ_StrSetValue("Yes\""));
    }
    ASSERT_NE(fs.AddModel("PSV_BASE", "H"), nullptr) << fs.Error();
    for (const auto& [path, value] : options)
      ASSERT_TRUE(fs.SetValue("H." + path, value)) << path << ": " << fs.Error();
    fix(feed);
    ASSERT_TRUE(fs.Build().ok) << fs.Error();
  }
  void fix(const Values& values) {
    for (const auto& [path, value] : values) {
      ASSERT_TRUE(fs.SetValue("H." + path, KRValue(value))) << path << ": " << fs.Error();
      ASSERT_TRUE(fs.SetSpec("H." + path, ZQ_Fixed)) << path << ": " << fs.Error();
    }
  }
  void start(const Values& values) {
    for (const auto& [path, value] : values)
      ASSERT_TRUE(fs.SetValue("H." + path, KRValue(value))) << path << ": " << fs.Error();
  }
  void solve() {
    const zek::SolveResult r = zek::SolveSteadyState(fs);
    ASSERT_TRUE(r.ok) << r.message;
  }
  // Every free variable started at `other`'s value, its two-phase flashes
  // (the block's and the method's) read as this block's electrolyte ones.
  void startFrom(Sheet& other) {
    for (ZQ_Container* c : other.fs.Containers())
      for (ZQ_REALVARIABLE* v : zek::RealVariables(*c)) {
        std::string path = v->PathName();
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"PFLASH2", "PEFLASH2"},
                                       {"ENTR_2P", "ENTR_2EP"}, {"ENTR_A2", "ENTR_EA2"}})
          if (const auto k = path.find(from); k != std::string::npos) path.replace(k, from.size(), to);
        auto* mine = dynamic_cast<ZQ_Variable*>(fs.Find(path));
        if (mine != nullptr && mine->Spec() == ZQ_Free) mine->SetValue(v->Value());
      }
  }
  // Every free variable below `to` started at `other`'s value below `from`
  // (paths below "H.").
  void startFrom(Sheet& other, const std::string& from, const std::string& to) {
    for (ZQ_Container* c : other.fs.Containers())
      for (ZQ_REALVARIABLE* v : zek::RealVariables(*c)) {
        const std::string path = v->PathName();
        if (path.rfind("H." + from, 0) != 0) continue;
        auto* mine = dynamic_cast<ZQ_Variable*>(fs.Find("H." + to + path.substr(from.size() + 2)));
        if (mine != nullptr && mine->Spec() == ZQ_Free) mine->SetValue(v->Value());
      }
  }
  double get(const std::string& path) {
    auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("H." + path));
    EXPECT_NE(q, nullptr) << path;
    return q ? q->Value() : std::nan("");
  }
  zek::Flowsheet fs;
};

class PsvBaseSolved : public ::testing::Test, public Sheet {};

// The benzene-toluene feed at 5 bar, 30 C (its temperature fixed in place
// of its enthalpy), relieved into 1 bar.
const Values kFeed = {{"IN_F.F", 100.0},   {"IN_F.Z(\"BENZENE\")", 0.5},
                      {"IN_F.Z(\"TOLUENE\")", 0.5}, {"T", 30.0},
                      {"IN_F.P", 5.0},     {"IN_F.AV", 1.0},
                      {"OUT_P.P", 1.0}};
constexpr double kUcf8 = 1e-5, kEps = 1e-5;

// The incompressible flux through the ties: FLUX (FLUX + EPS) (1 - AR^2)
// = 2 MW RHO dP / UCF8.
double IncompressibleFlux(double mw, double rho, double dp, double ar) {
  const double q = 2.0 * mw * rho * dp / kUcf8 / (1.0 - ar * ar);
  return (-kEps + std::sqrt(kEps * kEps + 4.0 * q)) / 2.0;
}

TEST_F(PsvBaseSolved, LiquidIncompressible) {
  build("BENZENE\"TOLUENE\"", {{"VALIDPHASES", KRValue("Liquid-Only")}});
  fix(kFeed);
  fix({{"AREA_RATIO", 0.3}, {"CD", 0.6}});
  solve();
  const double mw = get("MW"), rho = get("RHO");
  // The inlet pressure is the stagnation pressure.
  EXPECT_DOUBLE_EQ(get("P0"), 5.0);
  EXPECT_NEAR(get("ETA_A"), std::min(1.0 / get("P0"), 1.0), 1e-12);
  EXPECT_NEAR(get("FM"), 100.0 * mw, 1e-9 * 100.0 * mw);
  EXPECT_NEAR(get("OUT_P.F"), get("IN_F.F"), 1e-9);
  EXPECT_NEAR(get("H_OUT"), get("H"), 1e-12);
  EXPECT_NEAR(get("P_DROPABS"), 4.0, 1e-9);
  EXPECT_NEAR(get("FLUX"), IncompressibleFlux(mw, rho, 4.0, 0.3), 1e-6 * get("FLUX"));
  EXPECT_NEAR(get("FLUXABS"), get("FLUX"), 1e-9);
  EXPECT_DOUBLE_EQ(get("E0"), 0.0);
  EXPECT_DOUBLE_EQ(get("KV"), 1.0);
  // Reported, applied nowhere: the flux is the uncorrected one.
}

// A liquid carrying polymer, its attributes fixed at the feed, the
// viscosity correction on with the polymer viscosity routine.
void PolymerLiquid(Sheet& h) {
  auto& list = h.fs.ComponentList("Default").OPTIONS;
  list.Set("POLYMER", ZQ_StrSetValue("PE\""));
  list.Set("SEGMENTS", ZQ_StrSetValue("S1\"S2\""));
  list.Set("POLY-ATT", ZQ_StrSetValue("ZMOM\"SFLOW\"SMOM\"LCB\""));
  h.build("BENZENE\"TOLUENE\"", {{"VALIDPHASES", KRValue("Liquid-Only")},
                                  {"POLYMER_IN_FEED", KRValue("Yes")},
                                  {"VISCCORR", KRValue("Yes")},
                                  {"PROPUSER_LIQVISC", KRValue("No")}});
  h.fix(kFeed);
  h.fix({{"AREA_RATIO", 0.3}, {"CD", 0.6}, {"IN_F.POLSCALAR(\"ZMOM\")", 0.4}, {"IN_F.POLSCALAR(\"SMOM\")", 0.7},
         {"IN_F.POLSCALAR(\"LCB\")", 0.05}, {"IN_F.POLSEG(\"S1\",\"SFLOW\")", 0.25},
         {"IN_F.POLSEG(\"S2\",\"SFLOW\")", 0.15}});
}

// The product passes the feed's attributes on and the block's moments are
// the scaled ones, handed to the property models; the liquid viscosity is
// the routine's at the solved state (the stand-in's: the liquid without
// its polymer).
TEST_F(PsvBaseSolved, PolymerMomentsFromTheFeedsAttributes) {
  PolymerLiquid(*this);
  solve();
  const ferrant::PropertyPackage package(
      {ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  const double visl = package.LiquidViscosity(get("T"), std::vector<double>{0.5, 0.5}).v;
  EXPECT_NEAR(get("VISL"), visl, 1e-12 * visl);
  EXPECT_NEAR(get("VISMX"), visl, 1e-12 * visl);
  for (const char* a : {"ZMOM", "SMOM", "LCB"}) {
    const std::string at = std::string("POLSCALAR(\"") + a + "\")";
    EXPECT_DOUBLE_EQ(get("OUT_P." + at), get("IN_F." + at)) << a;
  }
  const double zmom = get("POLSCALES(\"ZMOM\")"), sflow = get("POLSCALES(\"SFLOW\")"),
               smom = get("POLSCALES(\"SMOM\")");
  EXPECT_NEAR(get("OUT_P.POLSCALAR(\"ZMOM\")"), 0.001 * get("ZMOMC") / zmom, 1e-12);
  EXPECT_NEAR(get("OUT_P.POLSCALAR(\"SMOM\")"), get("SMOMC") / smom, 1e-12);
  for (const char* s : {"S1", "S2"}) {
    const std::string seg = std::string("POLSEG(\"") + s + "\",\"SFLOW\")";
    EXPECT_DOUBLE_EQ(get("OUT_P." + seg), get("IN_F." + seg)) << s;
    EXPECT_NEAR(get("OUT_P." + seg), 0.001 * get(std::string("SFLOWC(\"") + s + "\")") / sflow, 1e-12) << s;
    for (const char* sub : {"PLIQ(1)", "PLIQO(1)"})
      EXPECT_DOUBLE_EQ(get(std::string(sub) + ".SFLOW(\"" + s + "\")"), get(std::string("SFLOWC(\"") + s + "\")"));
  }
  for (const char* sub : {"PLIQ(1)", "PLIQO(1)"}) {
    EXPECT_DOUBLE_EQ(get(std::string(sub) + ".ZMOM"), get("ZMOMC")) << sub;
    EXPECT_DOUBLE_EQ(get(std::string(sub) + ".SMOM"), get("SMOMC")) << sub;
  }
  EXPECT_NEAR(get("ZMOMC"), 1000.0 * 0.4 * zmom, 1e-9);
}

// With two catalyst sites the scaled moments are the sums over the sites
// of the product's site attributes; those and the catalyst's pass the
// feed's on.
TEST_F(PsvBaseSolved, SiteAttributesSumToTheScaledMoments) {
  auto& list = fs.ComponentList("Default").OPTIONS;
  list.Set("POLYMER", ZQ_StrSetValue("PE\""));
  list.Set("CATALYST", ZQ_StrSetValue("CAT\""));
  list.Set("SEGMENTS", ZQ_StrSetValue("S1\"S2\""));
  list.Set("SITES", KRValue(2));
  list.Set("POLY-ATT", ZQ_StrSetValue("SZMOM\"SSFLOW\"SSMOM\""));
  list.Set("CATA-ATT", ZQ_StrSetValue("CPSFLOW\"P0FLOW\""));
  build("BENZENE\"TOLUENE\"", {{"VALIDPHASES", KRValue("Liquid-Only")},
                                {"POLYMER_IN_FEED", KRValue("Yes")},
                                {"CATALYST_IN_FEED", KRValue("Yes")}});
  fix(kFeed);
  fix({{"AREA_RATIO", 0.3}, {"CD", 0.6}});
  // Feed attributes that differ per site and segment.
  Values feed = {{"IN_F.CATSCALAR(\"CPSFLOW\")", 0.8}};
  for (int k = 1; k <= 2; ++k) {
    const std::string site = std::to_string(k);
    feed.insert(feed.end(), {{"IN_F.POLSITE(" + site + ",\"SZMOM\")", 0.1 * k},
                             {"IN_F.POLSITE(" + site + ",\"SSMOM\")", 0.3 + k},
                             {"IN_F.CATSITE(" + site + ",\"P0FLOW\")", 0.6 * k},
                             {"IN_F.POLSITESEG(\"S1\"," + site + ",\"SSFLOW\")", 0.05 * k},
                             {"IN_F.POLSITESEG(\"S2\"," + site + ",\"SSFLOW\")", 0.02 + 0.01 * k}});
  }
  fix(feed);
  solve();
  // Through unchanged, to the rounding of the balances that carry them.
  for (const auto& [path, value] : feed) {
    const std::string out = "OUT_P." + path.substr(5);
    EXPECT_NEAR(get(out), value, 1e-14 * std::fabs(value)) << out;
  }
  auto overSites = [&](const std::string& before, const std::string& after) {
    return get("OUT_P." + before + "1" + after) + get("OUT_P." + before + "2" + after);
  };
  EXPECT_NEAR(overSites("POLSITE(", ",\"SZMOM\")"), 0.001 * get("ZMOMC") / get("POLSCALES(\"SZMOM\")"), 1e-12);
  EXPECT_NEAR(overSites("POLSITE(", ",\"SSMOM\")"), get("SMOMC") / get("POLSCALES(\"SSMOM\")"), 1e-12);
  for (const char* s : {"S1", "S2"}) {
    const std::string seg = std::string("POLSITESEG(\"") + s + "\",";
    EXPECT_NEAR(overSites(seg, ",\"SSFLOW\")"),
                0.001 * get(std::string("SFLOWC(\"") + s + "\")") / get("POLSCALES(\"SSFLOW\")"), 1e-12)
        << s;
  }
  EXPECT_NEAR(get("ZMOMC"), 1000.0 * 0.3 * get("POLSCALES(\"SZMOM\")"), 1e-9);
  EXPECT_DOUBLE_EQ(get("PLIQ(1).ZMOM"), get("ZMOMC"));
}

// A zero scale of a moment attribute: the scaled moment's residual is not
// finite, and the solve names its equation.
TEST_F(PsvBaseSolved, ZeroMomentScaleIsReportedByEquation) {
  PolymerLiquid(*this);
  start({{"POLSCALES(\"ZMOM\")", 0.0}});
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  EXPECT_FALSE(r.ok);
  for (const char* part : {"not finite", "H: ZQ_Eqn554"})
    EXPECT_NE(r.message.find(part), std::string::npos) << r.message;
}

// No statement relates the flow to the flux and an area: without the feed
// flow (or FM) fixed the system is not square.
TEST_F(PsvBaseSolved, FlowIsNotRelatedToTheFlux) {
  build("BENZENE\"TOLUENE\"", {{"VALIDPHASES", KRValue("Liquid-Only")}});
  Values feed(kFeed.begin() + 1, kFeed.end());
  fix(feed);
  fix({{"AREA_RATIO", 0.3}, {"CD", 0.6}});
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("not square"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("H.FM"), std::string::npos) << r.message;
}

TEST_F(PsvBaseSolved, LiquidStaticInletPressure) {
  build("BENZENE\"TOLUENE\"", {{"VALIDPHASES", KRValue("Liquid-Only")},
                                {"INLETSTAGPRESSURE", KRValue("No")}});
  fix(kFeed);
  fix({{"AREA_RATIO", 0.3}, {"CD", 0.6}});
  solve();
  const double mw = get("MW"), rho = get("RHO"), rhos = get("RHOS");
  const double g = get("FLUXABS") * 0.6 * std::pow(0.125 / 0.125, 2);
  // The kinetic pressure at the mean of the two mass densities.
  EXPECT_NEAR(get("P0"), 5.0 + 0.5 * g * g / (0.5 * mw * (rho + rhos)) * kUcf8, 1e-9);
  EXPECT_GT(get("P0"), 5.0);
  EXPECT_NEAR(get("FLUX"), IncompressibleFlux(mw, rho, 4.0, 0.3), 1e-6 * get("FLUX"));
  // Static and stagnation states share the entropy.
  EXPECT_NEAR(get("PLIQIN(1).S"), get("PLIQ(1).S"), 1e-9);
}

TEST_F(PsvBaseSolved, LiquidViscosityCorrectionWithUserConstants) {
  build("BENZENE\"TOLUENE\"", {{"VALIDPHASES", KRValue("Liquid-Only")},
                                {"VISCCORR", KRValue("Yes")},
                                {"PROPUSER_LIQVISC", KRValue("Yes")}});
  fix(kFeed);
  fix({{"AREA_RATIO", 0.3}, {"CD", 0.6}, {"VISCA", -4.0}, {"VISCB", 900.0}, {"VAPVISC", 0.01}});
  solve();
  const double visl = std::exp(-4.0 + 900.0 / (30.0 + 273.15));
  EXPECT_NEAR(get("VISL"), visl, 1e-12);
  EXPECT_NEAR(get("VISMX"), visl, 1e-12);
  const double re = 1273.1 * get("FM") / (3600.0 * 0.125 * visl);
  EXPECT_NEAR(get("RE"), re, 1e-6 * re);
  const double kv = std::min(1.0, 1.0 / (0.9935 + 2.878 / std::sqrt(re) + 342.75 * std::pow(re, -1.5)));
  EXPECT_NEAR(get("KV"), kv, 1e-9);
}

TEST_F(PsvBaseSolved, TwoPhaseDefaults) {
  build("BENZENE\"TOLUENE\"", {});
  fix({{"IN_F.F", 100.0}, {"IN_F.Z(\"BENZENE\")", 0.5}, {"IN_F.Z(\"TOLUENE\")", 0.5},
       {"T", 100.0}, {"IN_F.P", 1.15}, {"IN_F.AV", 1.0}, {"OUT_P.P", 1.0}, {"AREA_RATIO", 0.3}});
  start({{"VF", 0.4}, {"LF", 0.6}, {"PFLASH2(1).VF", 0.4}, {"PFLASH2(1).LF", 0.6}});
  solve();
  const double vf = get("VF"), lf = get("LF"), rv = get("RHOV"), rl = get("RHOL");
  EXPECT_GT(vf, 0.05);
  EXPECT_LT(vf, 0.95);
  const double e0 = vf / (vf + lf * rv / rl);
  EXPECT_NEAR(get("E0"), e0, 1e-12);
  EXPECT_NEAR(get("CD"), 0.81 * e0 + 0.57 * (1 - e0), 1e-12);
  EXPECT_NEAR(1.0 / get("RHO"), lf / rl + vf / rv, 1e-9 / get("RHO"));
}

TEST_F(PsvBaseSolved, VapourStagnationRelation) {
  build("METHANE\"", {{"VALIDPHASES", KRValue("Vapor-Only")},
                      {"INLETSTAGPRESSURE", KRValue("No")},
                      {"FLOW_CALC", KRValue("Compressible Fluid")},
                      {"FLASH_CALC", KRValue("Constant Entropy")}});
  fix({{"IN_F.F", 100.0}, {"IN_F.Z(\"METHANE\")", 1.0}, {"T", 30.0}, {"IN_F.P", 10.0},
       {"IN_F.AV", 1.0}, {"OUT_P.P", 1.0}, {"AREA_RATIO", 0.3}, {"CD", 0.975}});
  // Near the answer: methane expands isentropically to about -95 C; the
  // critical flux is about 1700 kg/(m2 s).
  start({{"K", 1.3},        {"GM1", 0.23},       {"CP_V", 37.0},       {"CV_V", 28.7},
         {"P0", 10.05},     {"T0", 30.5},        {"P", 10.0},          {"RHO", 0.4},
         {"MW", 16.0},      {"A", 1e5},          {"B", 8.2e4},         {"C", 24.0},
         {"T_OUT", -95.0},  {"PVAPO(1).T", -95.0}, {"ETA_A", 0.1},     {"FLUX", 1700.0},
         {"FLUXABS", 1700.0}, {"FVAP(1).FLUX", 1700.0}, {"FVAP(1).K", 1.3},
         {"FVAP(1).ETA_A", 0.1}, {"FVAP(1).ETA", 0.55}, {"FVAP(1).ETA_CRIT", 0.55},
         {"FVAP(1).T", 30.5}, {"FVAP(1).P", 10.05}, {"FVAP(1).RHO", 0.4}, {"FVAP(1).MW", 16.0}});
  solve();
  const double k = get("K"), gm1 = get("GM1"), p = get("P") / kUcf8, p0 = get("P0") / kUcf8;
  EXPECT_NEAR(k, std::max(1.00001, get("CP_V") / get("CV_V")), 1e-12);
  EXPECT_NEAR(gm1, (k - 1) / k, 1e-12);
  const double g = get("FLUXABS") * 0.975;  // D0 = DF = DI
  const double rhs = g * g * gm1 / (2 * get("RHO") * get("MW") * std::pow(p, 1 / k)) +
                     std::pow(p, gm1);
  EXPECT_NEAR(std::pow(p0, gm1), rhs, 1e-9 * rhs);
  EXPECT_GT(p0, p);
  // Static and stagnation states share the entropy.
  EXPECT_NEAR(get("PVAPIN(1).S"), get("PVAP(1).S"), 1e-9);
  EXPECT_NEAR(get("S_OUT"), get("S_IN"), 1e-9);
}

TEST_F(PsvBaseSolved, PurgeOfNitrogen) {
  build("N2\"CH4\"C2H6\"", {{"VALIDPHASES", KRValue("Vapor-Only")}});
  fix({{"IN_F.F", 100.0}, {"IN_F.Z(\"N2\")", 0.1}, {"IN_F.Z(\"METHANE\")", 0.6},
       {"IN_F.Z(\"ETHANE\")", 0.3}, {"T", 30.0}, {"IN_F.P", 10.0}, {"IN_F.AV", 1.0},
       {"OUT_P.P", 1.0}, {"AREA_RATIO", 0.3}, {"CD", 0.975}});
  start({{"T_OUT", 30.0},        {"PVAPO(1).T", 30.0},  {"RHO", 0.4},      {"RHO_O", 0.04},
         {"MW", 22.0},           {"FLUX", 4000.0},      {"FLUXABS", 4000.0}, {"OUT_P.F", 100.0},
         {"Z_OUT(\"N2\")", 0.1}, {"Z_OUT(\"METHANE\")", 0.6}, {"Z_OUT(\"ETHANE\")", 0.3},
         {"Z_TRACE(\"N2\")", 1e-5}, {"Z_TRACE(\"METHANE\")", 6e-5},
         {"Z_TRACE(\"ETHANE\")", 3e-5}, {"Z_PURGE(\"N2\")", 0.9999},
         {"Z_PURGE(\"METHANE\")", 6e-5}, {"Z_PURGE(\"ETHANE\")", 3e-5}});
  solve();
  // Every component but nitrogen carries a trace of its inlet fraction;
  // nitrogen closes the sum.
  double others = 0.0;
  for (const char* c : {"METHANE", "ETHANE"}) {
    const std::string z = std::string("(\"") + c + "\")";
    EXPECT_NEAR(get("Z_TRACE" + z), 1e-4 * get("Z" + z), 1e-15) << c;
    EXPECT_NEAR(get("Z_PURGE" + z), get("Z_TRACE" + z), 1e-15) << c;
    others += get("Z_PURGE" + z);
  }
  EXPECT_NEAR(get("Z_PURGE(\"N2\")"), 1.0 - others, 1e-12);
  EXPECT_NEAR(get("OUT_P.F"), 100.0 + kEps + 1e-4, 1e-9);
  EXPECT_NEAR(get("P_PURGE"), get("P_OUT"), 1e-12);
  EXPECT_NEAR(get("P_PURGE"), 1.0, 1e-12);
  EXPECT_NEAR(get("T_PURGE"), 25.0, 1e-12);
}

// Reverse flow of a pressure-driven block: the inlet is the port the flow
// enters by, so the feed's and the product's reverse state are both given
// (the enthalpy of the liquid at 30 C, found first).
class PsvBaseReverse : public PsvBaseSolved {
 protected:
  void SetUp() override {
    double h = 0.0;
    {
      Sheet forward;
      forward.build("BENZENE\"TOLUENE\"", {{"VALIDPHASES", KRValue("Liquid-Only")}});
      forward.fix(kFeed);
      forward.fix({{"AREA_RATIO", 0.3}, {"CD", 0.6}});
      forward.solve();
      h = forward.get("H");
      flux = forward.get("FLUX");
    }
    build("BENZENE\"TOLUENE\"", {{"VALIDPHASES", KRValue("Liquid-Only")},
                                  {"GLOBALRFLOW", KRValue(true)},
                                  {"GLOBALPDRIVEN", KRValue(true)}});
    fix({{"IN_F.F", 100.0}, {"IN_F.Z(\"BENZENE\")", 0.5}, {"IN_F.Z(\"TOLUENE\")", 0.5},
         {"OUT_P.ZREV(\"BENZENE\")", 0.5}, {"OUT_P.ZREV(\"TOLUENE\")", 0.5}, {"IN_F.H", h},
         {"OUT_P.HREV", h}, {"IN_F.AV", 1.0}, {"IN_F.AVREV", 1.0}, {"AREA_RATIO", 0.3},
         {"CD", 0.6}});
    start({{"T", 30.0}, {"T0", 30.0}, {"T_OUT", 30.0}});
  }
  double flux = 0.0;
};

TEST_F(PsvBaseReverse, EachSideOfTheFlowDirection) {
  struct Side {
    double feedP, productP, sign;
  } sides[] = {{5.0, 1.0, 1.0}, {1.0, 5.0, -1.0}};
  for (const Side& side : sides) {
    SCOPED_TRACE(side.sign);
    // The flow given the way the pressures drive it (a flow given against
    // them is refused).
    fix({{"IN_F.P", side.feedP}, {"OUT_P.P", side.productP}, {"IN_F.F", 100.0 * side.sign}});
    solve();
    EXPECT_NEAR(get("P"), 5.0, 1e-12);
    EXPECT_NEAR(get("P_OUT"), 1.0, 1e-12);
    EXPECT_NEAR(get("P_DROP"), 4.0 * side.sign, 1e-9);
    EXPECT_NEAR(get("P_DROPABS"), 4.0, 1e-9);
    EXPECT_NEAR(get("FLUX"), side.sign * flux, 1e-6 * flux);
    EXPECT_NEAR(get("DF"), 0.125, 1e-15);
  }
}

TEST_F(PsvBaseReverse, ASolveCrossesFromForwardToReverse) {
  // The drop given reversed, the feed pressure found: it starts above the
  // product's (forward) and ends below it.
  fix({{"OUT_P.P", 5.0}, {"P_DROP", -4.0}});
  start({{"IN_F.P", 6.0}, {"P_DROPABS", 1.0}, {"FLUX", 1.0}, {"FLUXABS", 1.0}});
  solve();
  EXPECT_NEAR(get("IN_F.P"), 1.0, 1e-9);
  EXPECT_NEAR(get("P_DROPABS"), 4.0, 1e-9);
  EXPECT_NEAR(get("FLUX"), -flux, 1e-6 * flux);
}

// Reverse flow from the defaults, as the README lists it: the feed's state
// and the product's reverse one both given by their enthalpy, the flow
// negative, the product's pressure above the feed's.  The answer is the
// forward one of the mirrored case (the same fluid from the higher
// pressure into the lower), solved from the defaults too, with the signs
// of the flux, drop and flow turned; the incompressible liquid's flux is
// also the closed form at the package's density.
struct ReverseCase {
  const char* name;
  const char* components;
  Options options;
  std::vector<double> z;
  double t, p;  // the fluid's temperature and the higher pressure (into 1 bar)
  bool areaRatio = true, cd = false;
  bool incompressibleLiquid = false;  // the flux checked against its closed form too
};

class PsvBaseReverseFromTheDefaults : public ::testing::TestWithParam<ReverseCase> {};

TEST_P(PsvBaseReverseFromTheDefaults, IsTheMirroredForwardFlow) {
  const ReverseCase& c = GetParam();
  std::vector<const ferrant::ComponentData*> comps;
  std::vector<std::string> names;
  for (const char* at = c.components; *at != 0;) {
    const char* end = std::strchr(at, '"');
    names.emplace_back(at, end);
    comps.push_back(ferrant::FindComponent(names.back().c_str()));
    at = end + 1;
  }
  const ferrant::PropertyPackage pkg(comps);
  const double h = pkg.EquilibriumEnthalpy(c.t, c.p, c.z);
  // Under the reverse formulation (`reversible`) or not, the flow entering
  // by the feed port or (`back`) by the product port.
  auto solve = [&](Sheet& s, bool reversible, bool back) {
    Options options = c.options;
    if (reversible)
      options.insert(options.end(), {{"GLOBALRFLOW", KRValue(true)}, {"GLOBALPDRIVEN", KRValue(true)}});
    Values v = {{"IN_F.F", back ? -100.0 : 100.0}, {"IN_F.P", back ? 1.0 : c.p},
                {"OUT_P.P", back ? c.p : 1.0},      {"IN_F.H", h},
                {"IN_F.AV", 1.0}};
    for (size_t k = 0; k < names.size(); ++k) v.push_back({"IN_F.Z(\"" + names[k] + "\")", c.z[k]});
    if (reversible) {
      v.insert(v.end(), {{"OUT_P.HREV", h}, {"OUT_P.AVREV", 1.0}});
      for (size_t k = 0; k < names.size(); ++k) v.push_back({"OUT_P.ZREV(\"" + names[k] + "\")", c.z[k]});
    }
    if (c.areaRatio) v.push_back({"AREA_RATIO", 0.3});
    if (c.cd) v.push_back({"CD", 0.6});
    s.build(c.components, options, false, v);
    const zek::SolveResult r = zek::SolveSteadyState(s.fs);
    EXPECT_TRUE(r.ok) << (reversible ? "reversible, " : "") << (back ? "back: " : "forward: ") << r.message;
    EXPECT_LE(r.newton.iterations, 50);
  };
  Sheet forward, reversibleForward, backward;
  solve(forward, false, false);
  solve(reversibleForward, true, false);
  solve(backward, true, true);
  for (auto [sheet, sign] : {std::pair<Sheet*, double>{&reversibleForward, 1.0}, {&backward, -1.0}}) {
    SCOPED_TRACE(sign > 0 ? "forward under the reverse formulation" : "back");
    auto same = [&](const char* path, double s, double tolerance) {
      const double f = forward.get(path);
      EXPECT_NEAR(sheet->get(path), s * f, tolerance * std::max(1.0, std::fabs(f))) << path;
    };
    same("FLUXABS", 1.0, 1e-7);
    same("FLUX", sign, 1e-7);
    same("P_DROP", sign, 1e-9);
    same("IN_F.F", sign, 1e-12);
    same("FM", sign, 1e-9);
    for (const char* path : {"P", "P0", "P_OUT", "T", "T0", "T_OUT", "H_OUT", "MW", "RHO", "RHO_O", "ETA_A"})
      same(path, 1.0, 1e-8);
    EXPECT_NEAR(sheet->get("P"), c.p, 1e-12 * c.p);
    EXPECT_NEAR(sheet->get("P_OUT"), 1.0, 1e-12);
  }
  // What leaves by the feed port is the outlet state; the product port
  // carries the inlet's.
  EXPECT_NEAR(backward.get("IN_F.TREV"), forward.get("OUT_P.T"), 1e-8 * std::fabs(forward.get("OUT_P.T")));
  EXPECT_NEAR(backward.get("IN_F.HREV"), forward.get("OUT_P.H"), 1e-8 * std::fabs(forward.get("OUT_P.H")));
  EXPECT_NEAR(backward.get("OUT_P.T"), c.t, 1e-6);
  // Forward under the reverse formulation the feed port carries the
  // inlet's state back.
  EXPECT_NEAR(reversibleForward.get("IN_F.TREV"), c.t, 1e-6);
  if (c.incompressibleLiquid) {
    const double mw = pkg.MolarWeight(c.z).v;
    const double rho = pkg.LiquidMolarDensity(c.t, c.z).v;
    const double g = IncompressibleFlux(mw, rho, c.p - 1.0, 0.3);
    EXPECT_NEAR(backward.get("FLUX"), -g, 1e-7 * g);
  }
}

const ReverseCase kReverseCases[] = {
    {"liquid", "BENZENE\"TOLUENE\"", {{"VALIDPHASES", KRValue("Liquid-Only")}}, {0.5, 0.5}, 30.0, 5.0, true,
     false, true},
    {"liquid_static_inlet", "BENZENE\"TOLUENE\"",
     {{"VALIDPHASES", KRValue("Liquid-Only")}, {"INLETSTAGPRESSURE", KRValue("No")}}, {0.5, 0.5}, 30.0, 5.0, true,
     true},
    {"vapour", "METHANE\"",
     {{"VALIDPHASES", KRValue("Vapor-Only")}, {"FLOW_CALC", KRValue("Compressible Fluid")}}, {1.0}, 30.0, 10.0},
    {"vapour_static_inlet", "METHANE\"",
     {{"VALIDPHASES", KRValue("Vapor-Only")}, {"FLOW_CALC", KRValue("Compressible Fluid")},
      {"INLETSTAGPRESSURE", KRValue("No")}},
     {1.0}, 30.0, 10.0, true, true},
    {"two_phase", "BENZENE\"TOLUENE\"", {}, {0.5, 0.5}, 100.0, 1.15},
    {"hem_diers", "BENZENE\"TOLUENE\"", {{"FLOW_CALC", KRValue("Ideal HEM (DIERS)")}}, {0.5, 0.5}, 160.0, 5.0,
     false},
};
INSTANTIATE_TEST_SUITE_P(Cases, PsvBaseReverseFromTheDefaults, ::testing::ValuesIn(kReverseCases),
                         [](const ::testing::TestParamInfo<ReverseCase>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// A flashing benzene-toluene feed into 1 bar: at 160 C and 5 bar, or at
// 100 C and 1.15 bar (from which the subcooled method converges).
Values FlashingFeed(double t, double p) {
  return {{"IN_F.F", 100.0}, {"IN_F.Z(\"BENZENE\")", 0.5}, {"IN_F.Z(\"TOLUENE\")", 0.5},
          {"T", t},          {"IN_F.P", p},                {"IN_F.AV", 1.0},
          {"OUT_P.P", 1.0},  {"AREA_RATIO", 0.3}};
}
const Values kTwoPhaseStart = {{"VF", 0.4}, {"LF", 0.6}, {"PFLASH2(1).VF", 0.4},
                               {"PFLASH2(1).LF", 0.6}};

// The Diener method at 100 C and 1.15 bar into 0.5 bar with its throat at
// 0.6 bar: the area ratio found (CONSTANTSIGMA "Yes"), the flashes started
// near their states (vapour an ideal gas, liquid 9.5 kmol/m3), the outlet
// near its bubble point.
const Values kDienerFixed = {{"FDIENER(1).PA", 0.6}, {"A0", 1e-3}, {"OUT_P.P", 0.5}};
Values DienerStart() {
  const double r = 0.08314462618, rhoVA = 0.6 / (r * 357.15), rhoVO = 0.5 / (r * 351.15);
  const double vIn = (0.4 / (1.15 / (r * 373.15)) + 0.6 / 9.5) / 85.1;
  const double vA = (0.5 / rhoVA + 0.5 / 9.5) / 85.1, vOut = (0.55 / rhoVO + 0.45 / 9.5) / 85.1;
  const double g2 = std::sqrt(2.0 * 0.55e5 / (0.5 * (vIn + vA)));
  Values v = model_sheet::Under(
      "FDIENER(1).", {{"GC", g2},       {"G2", g2},         {"FLUX", g2},        {"SIGMA_STAR", 0.5},
                      {"AREA_RATIO", 0.5}, {"ZETA_FORM", 0.0}, {"PSAT", 1.15},      {"V_A", vIn},
                      {"PVC_CRIT", 0.5}, {"P_CRIT", 1.0 / 3}, {"PVC", 0.6},        {"V_VC", vA},
                      {"VHOM_VC", vA},   {"V_OUT", vOut},    {"RHOVO", rhoVO},    {"POUT", 0.5},
                      {"P", 1.15},       {"A0", 1e-3},       {"TA", 84.0},        {"ENTR_A2(1).T", 84.0},
                      {"ENTR_A2(1).P", 0.6}, {"ENTR_A2(1).VF", 0.5}, {"ENTR_A2(1).LF", 0.5}});
  const double p[3] = {1.15, 0.825, 0.5};
  for (int k = 1; k <= 3; ++k) {
    const std::string f = "FDIENER(1).FIT_SPECVOL.", n = std::to_string(k);
    const double t = 100.0 - 30.0 * (1.15 - p[k - 1]);
    v.insert(v.end(), {{f + "ENTR_2P" + n + "(1).T", t}, {f + "ENTR_2P" + n + "(1).P", p[k - 1]},
                       {f + "ENTR_2P" + n + "(1).VF", 0.4}, {f + "ENTR_2P" + n + "(1).LF", 0.6},
                       {f + "T" + n, t}, {f + "P" + n, p[k - 1]}});
  }
  v.insert(v.end(), {{"FLUXABS", g2}, {"AREA_RATIO", 0.5}, {"PFLASH2O(1).T", 78.0},
                     {"PFLASH2O(1).P", 0.5}, {"PFLASH2O(1).VF", 0.55}, {"PFLASH2O(1).LF", 0.45},
                     {"VFO", 0.55}, {"LFO", 0.45}, {"RHOVO", rhoVO}});
  return v;
}

// The flashing feed at 100 C and 1.15 bar, its pressure the static one,
// relieved into 1.1 bar with the stagnation state from the Simpson model
// (about 1.19 bar); the starts: the three flashes, and the model's fit
// and vena contracta 30 K per bar along the isentrope from 1.16 bar.
const Options kSimpsonStagnation = {{"INLETSTAGPRESSURE", KRValue("No")},
                                    {"STAGCALC", KRValue("Ideal HEM (Simpson)")}};
Values SimpsonStagnationStart() {
  const double t = 100.0, p = 1.15, p0 = 1.16, r = 8.314e-2;
  Values v = {{"PFLASH2(1).T", t},    {"PFLASH2(1).P", p0},   {"PFLASH2IN(1).VF", 0.4},
              {"PFLASH2IN(1).LF", 0.6}, {"PFLASH2IN(1).T", t}, {"PFLASH2IN(1).P", p},
              {"T0", t},              {"P0", p0},             {"PFLASH2O(1).T", t - 2.0},
              {"PFLASH2O(1).P", 1.1}, {"PFLASH2O(1).VF", 0.42}, {"PFLASH2O(1).LF", 0.58}};
  const std::string m = "FHEMS_STAG(1).", fit = m + "FIT_SPECVOL.";
  const double pp[3] = {p0, 0.5 * (p0 + p0 - 0.1), p0 - 0.1};  // the fit's points
  v.insert(v.end(), {{fit + "P_T0", p0}, {fit + "RESID", 0.0}, {fit + "DERIV", 0.1}, {m + "P", p0},
                     {m + "POUT", p}, {m + "INTEGRATION_POINTS", 40.0}, {m + "ENTR_A2(1).T", t},
                     {m + "ENTR_A2(1).P", p}, {m + "ENTR_A2(1).VF", 0.4}, {m + "ENTR_A2(1).LF", 0.6},
                     {m + "TA", t}, {m + "PVC", p}});
  for (int k = 0; k < 3; ++k) {
    const double tk = t - 30.0 * (p0 - pp[k]);
    const std::string n = std::to_string(k + 1), f = fit + "ENTR_2P" + n + "(1).";
    v.insert(v.end(), {{fit + "V_E" + n, 0.4 * r * (tk + 273.15) / pp[k]}, {fit + "VFE" + n, 0.4},
                       {fit + "LFE" + n, 0.6}, {fit + "RHOLE" + n, 9.5},
                       {fit + "RHOVE" + n, pp[k] / (r * (tk + 273.15))}, {f + "T", tk}, {f + "P", pp[k]},
                       {f + "VF", 0.4}, {f + "LF", 0.6}, {fit + "T" + n, tk}, {fit + "P" + n, pp[k]}});
  }
  return v;
}
Values SimpsonStagnationFeed() {
  Values v = FlashingFeed(100.0, 1.15);
  for (auto& [path, value] : v)
    if (path == "OUT_P.P") value = 1.1;
  return v;
}

// With a static inlet pressure and the Simpson stagnation model, P0 is the
// pressure from which the homogeneous flow, expanding down to the static
// pressure, carries the pipe's flux: the model's inputs are the block's,
// and the test's own integration of the solved fit from P0 to P gives
// that flux.
class SimpsonStagnation : public PsvBaseSolved, public ::testing::WithParamInterface<bool> {};

// From the test's starts near the answer, and from the defaults alone (the
// feed and options given: the walk finds P0 through the block).
TEST_P(SimpsonStagnation, PressureCarriesThePipesFlux) {
  const bool fromDefaults = GetParam();
  build("BENZENE\"TOLUENE\"", kSimpsonStagnation);
  fix(SimpsonStagnationFeed());
  if (!fromDefaults) {
    start(kTwoPhaseStart);
    start(SimpsonStagnationStart());
  }
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  if (fromDefaults) {
    EXPECT_LE(r.newton.iterations, 6);
  }
  auto stag = [&](const char* name) { return get(std::string("FHEMS_STAG(1).") + name); };
  const double p0 = get("P0"), p = get("P");
  EXPECT_DOUBLE_EQ(p, 1.15);
  EXPECT_GT(p0, p);
  const double fin = get("FLUXABS") * get("CD") * std::pow(get("D0") / get("DF"), 2);
  EXPECT_NEAR(get("FIN"), fin, 1e-9 * fin);
  EXPECT_NEAR(stag("FLUX"), fin, 1e-9 * fin);
  EXPECT_NEAR(stag("P"), p0, 1e-12);
  EXPECT_NEAR(stag("POUT"), p, 1e-12);
  EXPECT_NEAR(stag("S_IN"), get("S_IN"), 1e-9 * std::fabs(get("S_IN")));
  const relief_test::HemThroat best =
      relief_test::HemMaximum(p0, stag("P1"), stag("V_A"), stag("SIM_ALPHA"), stag("SIM_BETA"), p);
  EXPECT_NEAR(best.flux, fin, 1e-5 * fin);
}
INSTANTIATE_TEST_SUITE_P(Starts, SimpsonStagnation, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "from_defaults" : "near_the_answer"; });

// Each two-phase method solved through the block, the feed given before
// the first build (the block starts from it): the method's inputs are the
// block's values (the inlet pressure is the stagnation pressure).
TEST_F(PsvBaseSolved, TwoPhaseMethodsSeeTheBlocksState) {
  struct Case {
    const char* method;
    std::string element;
    Values feed, start;
    std::vector<std::pair<std::string, std::string>> same;  // method member, block variable
    Values fixed = {};  // besides the feed; with these PA is given and AREA_RATIO found
  };
  const std::vector<std::pair<std::string, std::string>> state = {
      {"T", "T0"}, {"P", "P0"}, {"FLUX", "FLUXABS"}, {"VF", "VF"}, {"MWV", "MWV"},
      {"RHOL", "RHOL"}, {"ETA_A", "ETA_A"}, {"CRITICAL_FLOW", "CRITICAL_FLOW"}};
  const Case cases[] = {
      {"Schmidt-Westphal", "FSW(1).", FlashingFeed(160.0, 5.0),
       psv_sw_test::SwPoint(psv_sw_test::kTwoPhase, psv_sw_test::kCritical), state},
      {"Ideal HEM (DIERS)", "FHEMD(1).", FlashingFeed(160.0, 5.0), {}, state},
      {"Ideal HEM (Simpson)", "FHEMS(1).", FlashingFeed(160.0, 5.0), {},
       {{"P", "P0"}, {"POUT", "P_OUT"}, {"FLUX", "FLUXABS"}, {"MW", "MW"}, {"S_IN", "S_IN"},
        {"VFACTOR", "VFACTOR"}}},
      {"Henry-Fauske Frozen", "FHFF(1).", FlashingFeed(160.0, 5.0), {},
       {{"T", "T0"}, {"P", "P0"}, {"FLUX", "FLUXABS"}, {"VF", "VF"}, {"MWV", "MWV"}, {"RHOL", "RHOL"},
        {"SV0", "SV_IN"}, {"SL0", "SL_IN"}, {"S_IN", "S_IN"}, {"ETA_A", "ETA_A"},
        {"CRITICAL_FLOW", "CRITICAL_FLOW"}}},
      {"Diener", "", FlashingFeed(100.0, 1.15), DienerStart(),
       {{"FDIENER(1).P", "P0"}, {"FDIENER(1).POUT", "P_OUT"}, {"FDIENER(1).FLUX", "FLUXABS"},
        {"FDIENER(1).S_IN", "S_IN"}, {"FDIENER(1).VFO", "VFO"}, {"FDIENER(1).LFO", "LFO"},
        {"FDIENER(1).RHOLO", "RHOLO"}, {"FDIENER(1).MWVO", "MWVO"}, {"FDIENER(1).A0", "A0"},
        {"FDIENER(1).AREA_RATIO", "AREA_RATIO"}, {"FDIENER(1).C_DIENER", "C_DIENER"},
        {"PFLASH2O(1).H", "H"}, {"PFLASH2O(1).P", "P_OUT"}},
       kDienerFixed},
      {"Leung-Grolmes", "FSC(1).", FlashingFeed(100.0, 1.15),
       psv_subcooled_test::SubcooledPoint(0.8, 0.4),
       {{"T", "T0"}, {"P", "P0"}, {"FLUX", "FLUXABS"}, {"P_OUT", "P_OUT"}, {"ETA", "ETA_A"},
        {"HL", "HL"}, {"HV", "HV"}, {"CRITICAL_FLOW", "CRITICAL_FLOW"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    Sheet h;
    Options options = {{"FLOW_CALC", KRValue(c.method)}};
    if (!c.fixed.empty()) options.push_back({"CONSTANTSIGMA", KRValue("Yes")});
    // The block's starts from the feed are a throat's found from the feed;
    // with PA given the case starts from its own.
    h.build("BENZENE\"TOLUENE\"", options, false, c.fixed.empty() ? c.feed : Values{});
    h.fix(c.feed);
    h.fix(c.fixed);
    if (!c.fixed.empty()) { ASSERT_TRUE(h.fs.SetSpec("H.AREA_RATIO", ZQ_Free)); }
    h.start(kTwoPhaseStart);
    h.start(model_sheet::Under(c.element, c.start));
    ASSERT_NO_FATAL_FAILURE(h.solve());
    const double vf = h.get("VF");
    EXPECT_GT(vf, 0.0);
    EXPECT_LT(vf, 1.0);
    EXPECT_GT(h.get("FLUXABS"), 0.0);
    EXPECT_DOUBLE_EQ(h.get("T0"), h.get("T"));
    EXPECT_DOUBLE_EQ(h.get("P0"), h.get("P"));
    for (const auto& [member, variable] : c.same)
      EXPECT_NEAR(h.get(c.element + member), h.get(variable), 1e-9 * (1 + std::fabs(h.get(variable))))
          << member;
  }
}

// The DIERS method through the block, the flashing feed at 160 C and 5 bar
// relieved into 1 bar (critical) and into 4.8 bar (sub-critical), each
// solved directly and by the staged start (the method's "Stage1", then
// "No" from the values reached): the reference point lies at HEM_ETA P,
// HEM_A1 is the two-point omega of the solved volumes, ETA_CRIT the
// saturated critical ratio of omega = HEM_A, GC and G2 the omega fluxes
// (G2 with EPS in its denominator) and the block's flux the one of
// ETA_A's side.
TEST_F(PsvBaseSolved, DiersFollowsTheOmegaMethod) {
  for (const double pOut : {1.0, 4.8}) {
    SCOPED_TRACE(pOut);
    std::vector<double> direct;
    for (const char* staged : {"No", "Stage1"}) {
      SCOPED_TRACE(staged);
      Sheet h;
      h.build("BENZENE\"TOLUENE\"", {{"FLOW_CALC", KRValue("Ideal HEM (DIERS)")}});
      h.fix(FlashingFeed(160.0, 5.0));
      h.fix({{"OUT_P.P", pOut}});
      h.start(kTwoPhaseStart);
      // The squared flux rows have no slope at a zero flux: both fluxes
      // start well above it.
      // Into 4.8 bar started at the reference point and omega coefficient
      // the 1-bar case reaches (the reference point does not depend on the
      // outlet), the outlet flash near the inlet: from the reference
      // flash's defaults the squared critical-flux row holds GC at its
      // bound 0, where it has no slope.
      if (pOut > 1.0) {
        h.start(model_sheet::Under(
            "FHEMD(1).", {{"TA", 143.75}, {"PA", 3.5}, {"ENTR_A2(1).T", 143.75},
                          {"ENTR_A2(1).P", 3.5}, {"ENTR_A2(1).VF", 0.46}, {"ENTR_A2(1).LF", 0.54},
                          {"HEM_A", 1.48}, {"HEM_A1", 1.48}, {"ETA_CRIT", 0.66}, {"GC", 2000.0},
                          {"G2", 1000.0}}));
        h.start({{"PFLASH2O(1).T", 158.0}, {"PFLASH2O(1).P", pOut}, {"T_OUT", 158.0}});
      }
      if (std::string(staged) == "Stage1") {
        ASSERT_TRUE(h.fs.SetValue("H.FHEMD(1).INITIALIZE", KRValue("Stage1"))) << h.fs.Error();
        ASSERT_TRUE(h.fs.Build().ok) << h.fs.Error();
        ASSERT_NO_FATAL_FAILURE(h.solve());
        ASSERT_TRUE(h.fs.SetValue("H.FHEMD(1).INITIALIZE", KRValue("No"))) << h.fs.Error();
        ASSERT_TRUE(h.fs.Build().ok) << h.fs.Error();
      }
      ASSERT_NO_FATAL_FAILURE(h.solve());
      auto hemd = [&](const char* name) { return h.get(std::string("FHEMD(1).") + name); };
      const double p = h.get("P0"), omega = hemd("HEM_A"), v0 = hemd("V_0"), etaA = h.get("ETA_A");
      EXPECT_GT(h.get("VF"), 0.0);
      EXPECT_LT(h.get("VF"), 1.0);
      EXPECT_NEAR(etaA, pOut / p, 1e-12);
      EXPECT_NEAR(hemd("PA"), 0.7 * p, 1e-12);
      EXPECT_NEAR(hemd("HEM_A1"), relief_test::TwoPointOmega(hemd("V_A"), v0, 0.7), 1e-9 * omega);
      EXPECT_GT(hemd("HEM_A1"), 1e-5);
      EXPECT_NEAR(hemd("ETA_CRIT"), relief_test::SaturatedCriticalRatio(omega), 1e-9);
      const double gc = hemd("ETA_CRIT") * std::sqrt(p * 1e5 / (omega * v0));
      EXPECT_NEAR(hemd("GC"), gc, 1e-9 * gc);
      const double g2 = relief_test::OmegaFluxAt(omega, etaA, p * 1e5, v0, kEps);
      EXPECT_NEAR(hemd("G2"), g2, 1e-5 * g2);
      const bool critical = pOut == 1.0;
      EXPECT_EQ(hemd("ETA_CRIT") < etaA, !critical);
      EXPECT_EQ(h.get("CRITICAL_FLOW"), critical ? 1.0 : 0.0);
      EXPECT_NEAR(h.get("FLUXABS"), critical ? gc : g2, 1e-5 * gc);
      std::vector<double> reached;
      for (const char* name :
           {"FLUXABS", "FHEMD(1).HEM_A", "FHEMD(1).ETA_CRIT", "FHEMD(1).V_A", "T_OUT"})
        reached.push_back(h.get(name));
      if (direct.empty()) {
        direct = reached;
      } else {
        for (std::size_t k = 0; k < reached.size(); ++k)
          EXPECT_NEAR(reached[k], direct[k], 1e-9 * (1.0 + std::fabs(direct[k]))) << k;
      }
    }
  }
}

// A flashing feed carrying polymer relieved by the subcooled-liquid
// method: the block's moments, scaled from the feed's attributes, are the
// stagnation flash's, the outlet flash's and the method's.
TEST_F(PsvBaseSolved, MethodTakesTheFeedsMoments) {
  auto& list = fs.ComponentList("Default").OPTIONS;
  list.Set("POLYMER", ZQ_StrSetValue("PE\""));
  list.Set("SEGMENTS", ZQ_StrSetValue("S1\"S2\""));
  list.Set("POLY-ATT", ZQ_StrSetValue("ZMOM\"SFLOW\"SMOM\""));
  build("BENZENE\"TOLUENE\"", {{"FLOW_CALC", KRValue("Leung-Grolmes")}, {"POLYMER_IN_FEED", KRValue("Yes")}});
  fix(FlashingFeed(100.0, 1.15));
  fix({{"IN_F.POLSCALAR(\"ZMOM\")", 0.4}, {"IN_F.POLSCALAR(\"SMOM\")", 0.7},
       {"IN_F.POLSEG(\"S1\",\"SFLOW\")", 0.25}, {"IN_F.POLSEG(\"S2\",\"SFLOW\")", 0.15}});
  start(kTwoPhaseStart);
  start(model_sheet::Under("FSC(1).", psv_subcooled_test::SubcooledPoint(0.8, 0.4)));
  solve();
  EXPECT_NEAR(get("ZMOMC"), 1000.0 * 0.4 * get("POLSCALES(\"ZMOM\")"), 1e-9);
  EXPECT_NEAR(get("SMOMC"), 0.7 * get("POLSCALES(\"SMOM\")"), 1e-9);
  for (const char* holder : {"PFLASH2(1).", "PFLASH2O(1)."}) {
    EXPECT_DOUBLE_EQ(get(std::string(holder) + "ZMOM"), get("ZMOMC")) << holder;
    EXPECT_DOUBLE_EQ(get(std::string(holder) + "SMOM"), get("SMOMC")) << holder;
  }
  EXPECT_DOUBLE_EQ(get("FSC(1).ZMOMC"), get("ZMOMC"));
  EXPECT_DOUBLE_EQ(get("FSC(1).SMOMC"), get("SMOMC"));
  for (const char* s : {"S1", "S2"}) {
    const std::string seg = std::string("(\"") + s + "\")";
    EXPECT_NEAR(get("SFLOWC" + seg), 1000.0 * get("IN_F.POLSEG(\"" + std::string(s) + "\",\"SFLOW\")") *
                                         get("POLSCALES(\"SFLOW\")"),
                1e-9)
        << s;
    EXPECT_DOUBLE_EQ(get("FSC(1).SFLOWC" + seg), get("SFLOWC" + seg)) << s;
    EXPECT_DOUBLE_EQ(get("PFLASH2(1).SFLOW" + seg), get("SFLOWC" + seg)) << s;
  }
}

// "Schmidt-Westphal" with "Vapor-Only" (methane at 30 C and 10 bar into
// 1 bar, the option texts in either case): the set-up refuses the pair,
// naming the block, the method and both options, instead of a solve that
// would end on a compressibility factor of 0 and a flux near twice the
// "Compressible Fluid" one.
TEST_F(PsvBaseSolved, SchmidtWestphalWithVapourOnlyIsRefused) {
  const std::pair<const char*, const char*> cases[] = {{"Schmidt-Westphal", "Vapor-Only"},
                                                       {"schmidt-westphal", "VAPOR-ONLY"}};
  for (const auto& [method, phases] : cases) {
    SCOPED_TRACE(std::string(method) + " " + phases);
    Sheet h;
    h.build("METHANE\"", {{"FLOW_CALC", KRValue(method)}, {"VALIDPHASES", KRValue(phases)}});
    h.fix({{"IN_F.F", 100.0}, {"IN_F.Z(\"METHANE\")", 1.0}, {"T", 30.0}, {"IN_F.P", 10.0},
           {"IN_F.AV", 1.0}, {"OUT_P.P", 1.0}, {"AREA_RATIO", 0.3}});
    vandor_test::InstalledMessageLog messages;
    const zek::SolveResult r = zek::SolveSteadyState(h.fs);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("H: SetUpEquations failed"), std::string::npos) << r.message;
    EXPECT_NE(messages.Said().find("H: the flow method \"Schmidt-Westphal\" (option \"FLOW_CALC\") "
                                   "is not offered with the valid phases \"Vapor-Only\" (option "
                                   "\"VALIDPHASES\")"),
              std::string::npos)
        << messages.Said();
  }
}

// A method with a phase setting it does not support: the assembly names
// the block variables left without an equation.
TEST_F(PsvBaseSolved, UnsupportedMethodAndPhasesAreNotSquare) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"Schmidt-Westphal", "Liquid-Only", "H.VF\n"},
      {"Ideal HEM (DIERS)", "Vapor-Only", "H.VF\n"},
      {"Henry-Fauske Frozen", "Vapor-Only", "H.SV_IN\n"},
      {"Ideal HEM (Simpson)", "Vapor-Only", "H.VFACTOR\n"},
      {"Diener", "Liquid-Only", "H.VFO\n"},
      {"Leung-Grolmes", "Vapor-Only", "H.HL\n"},
  };
  for (const auto& [method, phases, unknown] : cases) {
    SCOPED_TRACE(method);
    Sheet h;
    h.build("BENZENE\"TOLUENE\"", {{"FLOW_CALC", KRValue(method)}, {"VALIDPHASES", KRValue(phases)}});
    h.fix(FlashingFeed(160.0, 5.0));
    h.fix({{"A0", 0.01}});
    const zek::SolveResult r = zek::SolveSteadyState(h.fs);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("not square"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find(unknown), std::string::npos) << r.message;
  }
}

}  // namespace
namespace {

// With two liquids the DIERS method's total liquid fraction is tied too:
// the block with its feed fixed is square (the assembly gets as far as
// Newton's method instead of reporting unknowns without equations).
TEST_F(PsvBaseSolved, ThreePhaseDiersIsSquare) {
  build("WATER\"BENZENE\"", {{"FLOW_CALC", KRValue("Ideal HEM (DIERS)")},
                              {"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}});
  fix({{"IN_F.F", 100.0}, {"IN_F.Z(\"WATER\")", 0.5}, {"IN_F.Z(\"BENZENE\")", 0.5},
       {"T", 120.0}, {"IN_F.P", 5.0}, {"IN_F.AV", 1.0}, {"OUT_P.P", 1.0}, {"AREA_RATIO", 0.3}});
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  EXPECT_EQ(r.message.find("not square"), std::string::npos) << r.message;
}


// The feed above: a vapour over an organic and a water-rich liquid,
// started as that function starts it.  From the
// reference flash's defaults the omega coefficient goes negative on the
// way, the critical-flux row asks for a negative GC squared and GC stops
// at its bound 0, where that squared row has no slope in it.  The
// method reads the block's three-phase inlet, the total liquid fraction
// by the DIERS tie, and its inlet mixture volume takes that fraction.
// Water with benzene and toluene at 100 C and 2.2 bar, relieved into
// 1 bar, and the starts of the block's three flashes (their phase
// fractions; compositions left to the flashes' own start) and of the DIERS
// method's reference point at HEM_ETA P.
const Values kThreePhaseFeed = {{"IN_F.F", 100.0},  {"IN_F.Z(\"WATER\")", 0.5},
                                {"IN_F.Z(\"BENZENE\")", 0.25}, {"IN_F.Z(\"TOLUENE\")", 0.25},
                                {"T", 100.0},       {"IN_F.P", 2.2}, {"IN_F.AV", 1.0},
                                {"OUT_P.P", 1.0},   {"AREA_RATIO", 0.3}};
Values ThreePhaseDiersStart() {
  auto phases = [](const std::string& flash, double vf, double lf1, double lf2) {
    return Values{{flash + "VF", vf}, {flash + "LF1", lf1}, {flash + "LF2", lf2}};
  };
  return model_sheet::Join({phases("PFLASH3(1).", 0.3, 0.3, 0.4), phases("", 0.3, 0.3, 0.4),
                            phases("PFLASH3O(1).", 0.3, 0.3, 0.4),
                            phases("FHEMD(1).ENTR_A3(1).", 0.33, 0.32, 0.35),
                            {{"LF", 0.7}, {"VFO", 0.3}, {"LF1O", 0.3}, {"LF2O", 0.4}, {"LFO", 0.7},
                             {"PFLASH3(1).T", 100.0}, {"PFLASH3(1).P", 2.2}, {"PFLASH3O(1).T", 85.0},
                             {"PFLASH3O(1).P", 1.0}, {"T_OUT", 85.0}, {"FHEMD(1).TA", 90.0},
                             {"FHEMD(1).PA", 1.54}, {"FHEMD(1).ENTR_A3(1).T", 90.0},
                             {"FHEMD(1).ENTR_A3(1).P", 1.54}}});
}
void SolveThreePhaseDiers(Sheet& h) {
  h.build("WATER\"BENZENE\"TOLUENE\"", {{"FLOW_CALC", KRValue("Ideal HEM (DIERS)")},
                                        {"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}});
  h.fix(kThreePhaseFeed);
  h.start(ThreePhaseDiersStart());
  h.solve();
}

TEST_F(PsvBaseSolved, ThreePhaseDiersSolves) {
  ASSERT_NO_FATAL_FAILURE(SolveThreePhaseDiers(*this));
  for (const char* f : {"VF", "LF1", "LF2"}) {
    EXPECT_GT(get(f), 0.05) << f;
    EXPECT_NEAR(get(std::string("FHEMD(1).") + f), get(f), 1e-12) << f;
  }
  EXPECT_NEAR(get("LF"), get("LF1") + get("LF2"), 1e-12);
  EXPECT_NEAR(get("FHEMD(1).LF"), get("LF"), 1e-12);
  EXPECT_NEAR(get("BETA"), get("LF1") / get("LF"), 1e-12);
  EXPECT_NEAR(get("FHEMD(1).BETA"), get("BETA"), 1e-12);
  auto hemd = [&](const char* name) { return get(std::string("FHEMD(1).") + name); };
  EXPECT_NEAR(hemd("T"), get("T0"), 1e-12);
  EXPECT_NEAR(hemd("P"), get("P0"), 1e-12);
  EXPECT_NEAR(hemd("FLUX"), get("FLUXABS"), 1e-9);
  const double x0 = get("MWV") * get("VF") / (get("MWV") * get("VF") + get("MWL") * get("LF"));
  EXPECT_NEAR(hemd("X0"), x0, 1e-12);
  const double eta = get("HEM_ETA"), v0 = hemd("V_0");
  EXPECT_NEAR(hemd("HEM_A1"), (hemd("V_A") / v0 - 1.0) * eta / (1.0 - eta), 1e-9);
  // Critical here: the omega method's critical flux.
  EXPECT_EQ(get("CRITICAL_FLOW"), 1.0);
  const double gc = relief_test::SaturatedOmegaFlux(hemd("HEM_A"), hemd("ETA_CRIT"), 2.2e5, 1.0 / v0);
  EXPECT_NEAR(get("FLUXABS"), gc, 1e-9 * gc);
  EXPECT_NEAR(hemd("ETA_CRIT"), relief_test::SaturatedCriticalRatio(hemd("HEM_A")), 1e-9);
}

// The Diener method on the three-phase feed, its throat given at 1.54 bar
// and the area ratio found: the outlet's two liquids combine into the
// method's outlet liquid (the share of the first, the volumes adding, the
// molar weights mixing by that share), the throat's alike (its liquid
// the two liquids' mass over their moles and over their volume), so that
// the throat's slip volume and the area ratio the recovery finds follow
// from its phases, and the three-phase fit passes through its three
// isentropic points.  The two-liquid flashes need starts on their own
// split: the block's flashes
// and the throat start from the DIERS method's solution of the same feed
// (reference point 1.54 bar), the fit's points from the inlet flash and
// from that solution taken on to HEM_ETA 0.75 and 0.5 (1.65 and 1.1 bar).
// From the defaults the three points start alike (25 C, equal volumes),
// so the fit's volume rises sit at their EPS floors, where they carry no
// slope, and the fit's factors and the fluxes are undetermined; started
// at rough temperatures, fractions and rising volumes but off the liquids'
// split, the line search stalls.
TEST_F(PsvBaseSolved, DienerTwoLiquids) {
  Sheet d;
  ASSERT_NO_FATAL_FAILURE(SolveThreePhaseDiers(d));
  build("WATER\"BENZENE\"TOLUENE\"", {{"FLOW_CALC", KRValue("Diener")},
                                      {"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")},
                                      {"CONSTANTSIGMA", KRValue("Yes")}});
  fix(kThreePhaseFeed);
  fix({{"FDIENER(1).PA", 1.54}, {"A0", 1e-3}});
  ASSERT_TRUE(fs.SetSpec("H.AREA_RATIO", ZQ_Free)) << fs.Error();
  startFrom(d, "", "");
  startFrom(d, "FHEMD(1).ENTR_A3(1).", "FDIENER(1).ENTR_A3(1).");
  startFrom(d, "PFLASH3(1).", "FDIENER(1).FIT_SPECVOL.ENTR_3P1(1).");
  for (const auto& [k, eta] : {std::pair<const char*, double>{"2", 0.75}, {"3", 0.5}}) {
    ASSERT_TRUE(d.fs.SetValue("H.HEM_ETA", KRValue(eta))) << d.fs.Error();
    ASSERT_NO_FATAL_FAILURE(d.solve());
    startFrom(d, "FHEMD(1).ENTR_A3(1).",
              std::string("FDIENER(1).FIT_SPECVOL.ENTR_3P") + k + "(1).");
  }
  start(model_sheet::Under("FDIENER(1).", {{"GC", 1500.0}, {"G2", 1500.0}, {"FLUX", 1500.0},
                                           {"SIGMA_STAR", 0.5}, {"AREA_RATIO", 0.5}, {"PSAT", 2.2},
                                           {"PVC_CRIT", 1.2}, {"P_CRIT", 0.8}, {"PVC", 1.54},
                                           {"POUT", 1.0}, {"P", 2.2}, {"A0", 1e-3},
                                           {"INTEGRATION_POINTS", 40.0}, {"C_DIENER", 3.858e-10},
                                           {"KV", 1.0}, {"TA", d.get("FHEMD(1).TA")}}));
  start({{"FLUXABS", 1500.0}, {"AREA_RATIO", 0.5}});
  solve();
  auto diener = [&](const std::string& name) { return get("FDIENER(1)." + name); };
  // Three phases at the outlet, combined.
  for (const char* f : {"VFO", "LF1O", "LF2O"}) EXPECT_GT(get(f), 0.05) << f;
  const double beta = get("LF1O") / get("LFO");
  EXPECT_NEAR(get("LFO"), get("LF1O") + get("LF2O"), 1e-12);
  EXPECT_NEAR(get("BETAO"), beta, 1e-12);
  EXPECT_NEAR(diener("RHOLO"), relief_test::MixedLiquidDensity(beta, get("RHOL1O"), get("RHOL2O")),
              1e-9 * diener("RHOLO"));
  EXPECT_NEAR(get("MWLO"), beta * get("MWL1O") + (1.0 - beta) * get("MWL2O"), 1e-9 * get("MWLO"));
  for (const char* f : {"LFO", "VFO", "MWLO", "MWVO"}) EXPECT_NEAR(diener(f), get(f), 1e-12) << f;
  EXPECT_NEAR(diener("P"), get("P0"), 1e-12);
  EXPECT_NEAR(diener("POUT"), get("P_OUT"), 1e-12);
  EXPECT_NEAR(diener("FLUX"), get("FLUXABS"), 1e-9 * get("FLUXABS"));
  // The throat's liquids as the method combines them.
  const double lfa = diener("LF1A") + diener("LF2A"), betaA = diener("LF1A") / lfa;
  EXPECT_NEAR(diener("LFA"), lfa, 1e-12);
  EXPECT_NEAR(diener("BETAA"), betaA, 1e-12);
  EXPECT_NEAR(diener("RHOLA"),
              relief_test::MixedLiquidDensity(betaA, diener("RHOL1A"), diener("RHOL2A")),
              1e-9 * diener("RHOLA"));
  // The liquid the throat's slip volume reads: the two liquids' mass over
  // their moles and over their volume.
  const double liquidMass = diener("LF1A") * diener("MWL1A") + diener("LF2A") * diener("MWL2A");
  const double rhoL = liquidMass / (diener("LF1A") / diener("RHOL1A") + diener("LF2A") / diener("RHOL2A"));
  EXPECT_NEAR(diener("MWLA"), liquidMass / lfa, 1e-9 * diener("MWLA"));
  EXPECT_NEAR(diener("RHOLA") * diener("MWLA"), rhoL, 1e-9 * rhoL);
  // The slip volumes of the throat's and the outlet's phases by the plain
  // formulas, and the area ratio found where the flux to the throat (the
  // fit's curve integrated in closed form) recovers to the outlet's
  // pressure, without form resistance (CONSTANTSIGMA "Yes").
  const double eps = 1e-5;
  auto slip = [&](double x, double rhoV, double rhoLiquid) {
    return relief_test::SlipSpecificVolume(x, relief_test::VoidFraction(x, rhoLiquid / rhoV, eps), rhoV, rhoLiquid,
                                           eps);
  };
  const double vVc = slip(diener("VFA") * diener("MWVA") / get("MW"), diener("RHOVA") * diener("MWVA"), rhoL);
  const double vOut =
      slip(get("VFO") * get("MWVO") / get("MW"), get("RHOVO") * get("MWVO"), diener("RHOLO") * get("MWLO"));
  EXPECT_NEAR(diener("V_VC"), vVc, 1e-9 * vVc);
  const double g2 = relief_test::HemFlux(diener("P"), diener("PSAT"), diener("V_A"), diener("SIM_ALPHA"),
                                         diener("SIM_BETA"), 1.54);
  EXPECT_NEAR(diener("G2"), g2, 1e-7 * g2);
  const double s = get("AREA_RATIO"), recovery = 1.0 - (1.0 - std::pow(s, 0.25)) * (1.0 - s);
  EXPECT_NEAR(1.54 + g2 * g2 * s * (vVc - s * vOut) / recovery / 1e5, get("P_OUT"), 1e-6);
  // The fit: each point's liquids combined alike, its volume on the fitted
  // curve through the first point.
  auto fit = [&](const std::string& name) { return diener("FIT_SPECVOL." + name); };
  const double alpha = fit("SIM_ALPHA"), betaFit = fit("SIM_BETA");
  const double p1 = fit("P1"), v1 = fit("V_E1");
  EXPECT_NEAR(p1, 2.2, 1e-9);
  for (const char* k : {"1", "2", "3"}) {
    SCOPED_TRACE(k);
    const std::string n = k;
    const double b = fit("LF1E" + n) / fit("LFE" + n);
    EXPECT_NEAR(fit("BETAE" + n), b, 1e-12);
    EXPECT_NEAR(fit("RHOLE" + n),
                relief_test::MixedLiquidDensity(b, fit("RHOL1E" + n), fit("RHOL2E" + n)),
                1e-9 * fit("RHOLE" + n));
    EXPECT_NEAR(fit("V_E" + n),
                fit("LFE" + n) / fit("RHOLE" + n) + fit("VFE" + n) / fit("RHOVE" + n),
                1e-9 * fit("V_E" + n));
    EXPECT_NEAR(relief_test::FittedVolume(v1, p1, alpha, betaFit, fit("P" + n)), fit("V_E" + n),
                1e-8 * fit("V_E" + n));
  }
  EXPECT_GT(fit("V_E3"), fit("V_E2"));
  EXPECT_GT(fit("V_E2"), v1);
  EXPECT_NEAR(diener("V_A"), v1 / get("MW"), 1e-9 * diener("V_A"));
  EXPECT_EQ(diener("CRITICAL_FLOW"), get("P_OUT") < diener("P_CRIT") ? 1.0 : 0.0);
}
}  // namespace

namespace {

// With the list asking for true components of a chemistry that generates
// nothing, the block solves to the apparent block's state on the same feed;
// the true flow of a method's feed is the feed's flow.
TEST(PsvBaseSolvedTrue, ElectrolyteMatchesApparent) {
  struct Case {
    const char* name;
    Options options;
    Values feed;
    Values start;  // the apparent block's; the electrolyte block starts at its solution
    const char* trueFlow;     // the true flow a model takes (FTVC, FTVCS), if any
    bool areaFound = false;   // AREA_RATIO free (the Diener method's PA given)
  };
  const Case cases[] = {
      {"liquid, static inlet",
       {{"VALIDPHASES", KRValue("Liquid-Only")}, {"INLETSTAGPRESSURE", KRValue("No")}},
       model_sheet::Join({kFeed, {{"AREA_RATIO", 0.3}, {"CD", 0.6}}}), {}, nullptr},
      {"DIERS", {{"FLOW_CALC", KRValue("Ideal HEM (DIERS)")}}, FlashingFeed(160.0, 5.0),
       kTwoPhaseStart, "FTVC"},
      {"Simpson", {{"FLOW_CALC", KRValue("Ideal HEM (Simpson)")}}, FlashingFeed(160.0, 5.0),
       kTwoPhaseStart, "FTVC"},
      {"frozen flow", {{"FLOW_CALC", KRValue("Henry-Fauske Frozen")}}, FlashingFeed(160.0, 5.0),
       kTwoPhaseStart,
       "FTVC"},
      {"static inlet, Simpson stagnation", kSimpsonStagnation, SimpsonStagnationFeed(),
       model_sheet::Join({kTwoPhaseStart, SimpsonStagnationStart()}), "FTVCS"},
      {"Diener", {{"FLOW_CALC", KRValue("Diener")}, {"CONSTANTSIGMA", KRValue("Yes")}},
       model_sheet::Join({FlashingFeed(100.0, 1.15), kDienerFixed}),
       model_sheet::Join({kTwoPhaseStart, DienerStart()}), "FTVC", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet apparent, electrolyte;
    const Values first = c.areaFound ? Values{} : c.feed;  // as in TwoPhaseMethodsSeeTheBlocksState
    apparent.build("BENZENE\"TOLUENE\"", c.options, false, first);
    electrolyte.build("BENZENE\"TOLUENE\"", c.options, true, first);
    ASSERT_STREQ(static_cast<ZQ_PSV_BASE*>(electrolyte.fs.Find("H"))->TRUECOMPS.v(), "Yes");
    apparent.fix(c.feed);
    electrolyte.fix(c.feed);
    if (c.areaFound) {
      for (Sheet* h : {&apparent, &electrolyte}) ASSERT_TRUE(h->fs.SetSpec("H.AREA_RATIO", ZQ_Free));
    }
    apparent.start(c.start);
    ASSERT_NO_FATAL_FAILURE(apparent.solve());
    electrolyte.startFrom(apparent);
    ASSERT_NO_FATAL_FAILURE(electrolyte.solve());
    for (const char* v : {"P0", "FLUX", "OUT_P.F", "OUT_P.T", "OUT_P.P", "OUT_P.H", "OUT_P.Z(\"BENZENE\")",
                          "T", "H_OUT"}) {
      const double a = apparent.get(v);
      EXPECT_NEAR(electrolyte.get(v), a, 1e-10 * std::max(1.0, std::fabs(a))) << v;
    }
    for (const char* g : {"GEN(\"BENZENE\")", "GEN(\"TOLUENE\")"}) EXPECT_EQ(electrolyte.get(g), 0.0) << g;
    if (c.trueFlow) {
      EXPECT_NEAR(electrolyte.get(c.trueFlow), electrolyte.get("IN_F.F"), 1e-10 * 100.0);
    }
  }
}

}  // namespace

namespace {

// The purge beside the electrolyte outlet flash (its balances carry no
// generation): with the feed fixed the block is square (a solve is not
// asked of it).
TEST(PsvBaseSolvedTrue, PurgeWithTrueComponentsIsSquare) {
  Sheet h;
  h.build("N2\"CH4\"C2H6\"", {{"VALIDPHASES", KRValue("Vapor-Liquid")}}, true);
  ASSERT_STREQ(static_cast<ZQ_PSV_BASE*>(h.fs.Find("H"))->TRUECOMPS.v(), "Yes");
  h.fix({{"IN_F.F", 100.0}, {"IN_F.Z(\"N2\")", 0.1}, {"IN_F.Z(\"METHANE\")", 0.6},
         {"IN_F.Z(\"ETHANE\")", 0.3}, {"T", 30.0}, {"IN_F.P", 10.0}, {"IN_F.AV", 1.0},
         {"OUT_P.P", 1.0}, {"AREA_RATIO", 0.3}});
  const zek::SolveResult r = zek::SolveSteadyState(h.fs);
  EXPECT_EQ(r.message.find("not square"), std::string::npos) << r.message;
}

}  // namespace


// Each method the block offers for a flashing feed, solved from the types'
// starts alone: the benzene-toluene feed at 90 and 110 C and 2 bar (a
// subcooled liquid) and at 160 C and 5 bar (two-phase) relieved into 0.3
// and 1 bar, the feed and the product pressure given before the first
// build, as a user's first solve sets them (the block's assignments start
// its states, flashes and flow method from them).
struct FeedPoint {
  double t, pOut;
  double p = 0.0;  // the feed's pressure, else 5 bar above 150 C and 2 bar below
  double pIn() const { return p > 0.0 ? p : t > 150.0 ? 5.0 : 2.0; }
};
constexpr FeedPoint kFeedPoints[] = {{90.0, 0.3},  {90.0, 1.0},  {110.0, 0.3},
                                     {110.0, 1.0}, {160.0, 0.3}, {160.0, 1.0}};

// Besides, for one method each, feeds from 80 to 180 C at 1.5 to 10 bar
// (subcooled, two-phase and superheated) into a tenth to nine tenths of
// their pressure, which from the methods' own starts of the inlet phases
// did not solve: their OMEGA had decades to cross, the regime tests
// reading it with it, and a superheated feed's two-phase ratio had no
// root in its bounds.  For the DIERS method, feeds from 60 to
// 210 C at 1.15 to 20 bar into a twentieth to three fifths of their
// pressure, which did not solve while the method's HEM_ETA started at its
// type's 1 and its critical ratio and fluxes at their types' starts.
struct MethodPoints {
  const char* method;
  std::vector<FeedPoint> points;
};
const MethodPoints kMethodPoints[] = {
    {"Leung-Grolmes",
     {{100.0, 0.9, 3.0},  {100.0, 0.5, 5.0},  {100.0, 1.5, 5.0},  {100.0, 3.5, 5.0},
      {100.0, 3.5, 7.0},  {100.0, 4.9, 7.0},  {120.0, 2.1, 3.0},  {120.0, 2.7, 3.0},
      {120.0, 0.7, 7.0},  {120.0, 6.3, 7.0},  {140.0, 3.5, 5.0},  {140.0, 4.5, 5.0},
      {140.0, 1.0, 10.0}, {140.0, 3.0, 10.0}, {140.0, 7.0, 10.0}, {160.0, 0.7, 7.0},
      {160.0, 6.3, 7.0},  {160.0, 5.0, 10.0}, {180.0, 2.1, 7.0},  {180.0, 1.0, 10.0},
      {180.0, 9.0, 10.0}}},
    {"Schmidt-Westphal",
     {{80.0, 0.2, 2.0},   {100.0, 0.2, 2.0},  {100.0, 0.3, 3.0},  {120.0, 0.3, 3.0},
      {140.0, 1.8, 2.0},  {160.0, 0.15, 1.5}, {160.0, 0.45, 1.5}, {160.0, 0.75, 1.5},
      {160.0, 1.05, 1.5}, {160.0, 1.35, 1.5}, {160.0, 2.7, 3.0},  {180.0, 0.15, 1.5},
      {180.0, 0.45, 1.5}, {180.0, 0.75, 1.5}, {180.0, 1.05, 1.5}, {180.0, 1.35, 1.5},
      {180.0, 0.2, 2.0},  {180.0, 0.6, 2.0},  {180.0, 1.0, 2.0},  {180.0, 1.4, 2.0},
      {180.0, 1.8, 2.0},  {180.0, 0.3, 3.0},  {180.0, 0.9, 3.0},  {180.0, 1.5, 3.0},
      {180.0, 2.1, 3.0},  {180.0, 4.9, 7.0}}},
    {"Ideal HEM (DIERS)",
     {{60.0, 0.15, 1.5},  {70.0, 0.0575, 1.15}, {90.0, 0.6, 12.0},  {100.0, 1.0, 10.0},
      {110.0, 0.125, 2.5}, {170.0, 0.46, 1.15}, {170.0, 0.6, 12.0}, {170.0, 9.0, 15.0},
      {170.0, 1.0, 20.0}, {190.0, 2.0, 2.5},    {190.0, 2.4, 12.0}, {210.0, 1.0, 20.0}}},
};

// The sheet as a user sets it up: "" or what went wrong.
std::string SetUpFromTheFeed(zek::Flowsheet& fs, const char* method, const FeedPoint& p) {
  if (!fs.SetComponents("Default", "BENZENE\"TOLUENE\"") || fs.AddModel("PSV_BASE", "H") == nullptr ||
      !fs.SetValue("H.FLOW_CALC", KRValue(method)))
    return fs.Error();
  Values feed = FlashingFeed(p.t, p.pIn());
  feed[6].second = p.pOut;  // OUT_P.P
  // The Diener method's valve area, which no statement of the block gives.
  if (std::string(method) == "Diener") feed.push_back({"A0", 1e-3});
  for (const auto& [path, value] : feed)
    if (!fs.SetSpec("H." + path, ZQ_Fixed) || !fs.SetValue("H." + path, KRValue(value)))
      return path + ": " + fs.Error();
  return "";
}

zek::SolveResult SolveFromTheTypesStarts(zek::Flowsheet& fs, const char* method,
                                         const FeedPoint& p) {
  zek::SolveResult failed;
  failed.message = SetUpFromTheFeed(fs, method, p);
  if (!failed.message.empty()) return failed;
  return zek::SolveSteadyState(fs);
}

const char* const kMethods[] = {"Incompressible Fluid", "Compressible Fluid", "Leung-Grolmes",
                                "Schmidt-Westphal",     "Henry-Fauske Frozen", "Ideal HEM (DIERS)",
                                "Ideal HEM (Simpson)",  "Diener"};

// Runs `check` on the solved sheet of every point of every method.
template <class Check>
void ForEachMethodPoint(Check check) {
  for (const char* method : kMethods) {
    std::vector<FeedPoint> points(std::begin(kFeedPoints), std::end(kFeedPoints));
    for (const MethodPoints& more : kMethodPoints)
      if (std::string(more.method) == method)
        points.insert(points.end(), more.points.begin(), more.points.end());
    for (const FeedPoint& p : points) {
      SCOPED_TRACE(testing::Message() << method << ", " << p.t << " C, " << p.pIn() << " bar into "
                                      << p.pOut);
      zek::Flowsheet fs;
      const zek::SolveResult r = SolveFromTheTypesStarts(fs, method, p);
      EXPECT_TRUE(r.ok) << r.message;
      if (r.ok) check(fs, method, p);
    }
  }
}

// The inlet as the property package gives it (its split, molar weight and
// density), the product's enthalpy the feed's; the incompressible flux is
// the closed form at the package's density.
TEST(PsvBaseFromItsStarts, EachMethodAcrossFeedsAndExits) {
  const relief_test::PackageInlet mixture({"BENZENE", "TOLUENE"});
  const std::vector<double> z = {0.5, 0.5};
  ForEachMethodPoint([&](zek::Flowsheet& fs, const char* method, const FeedPoint& p) {
    auto get = [&](const std::string& path) {
      auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("H." + path));
      return q ? q->Value() : std::nan("");
    };
    const relief_test::PackageInlet::State s = mixture.state(z, p.t, p.pIn());
    const double rho = 1.0 / ((1.0 - s.vf) / s.rhol + (s.vf > 0.0 ? s.vf / s.rhov : 0.0));
    EXPECT_NEAR(get("VF"), s.vf, 1e-8);
    EXPECT_NEAR(get("MW"), s.mw, 1e-9 * s.mw);
    EXPECT_NEAR(get("RHO"), rho, 1e-7 * rho);
    EXPECT_NEAR(get("H_OUT"), get("H"), 1e-9 * std::fabs(get("H")));
    EXPECT_NEAR(get("P_DROPABS"), p.pIn() - p.pOut, 1e-12);
    EXPECT_GT(get("FLUXABS"), 0.0);
    if (std::string(method) == "Incompressible Fluid") {
      const double g = IncompressibleFlux(s.mw, rho, p.pIn() - p.pOut, 0.3);
      EXPECT_NEAR(get("FLUXABS"), g, 1e-6 * g);
    }
    // Frozen flow of a subcooled liquid does not choke: the liquid's
    // flux over the whole drop, sqrt(2 rho dP) by mass.
    if (std::string(method) == "Henry-Fauske Frozen" && s.vf == 0.0) {
      const double g = std::sqrt(2.0 * s.mw * rho * (p.pIn() - p.pOut) / kUcf8);
      EXPECT_NEAR(get("FLUXABS"), g, 1e-6 * g);
      EXPECT_EQ(get("CRITICAL_FLOW"), 0.0);
    }
    // The omega methods' fluxes are the published ones at the inlet their
    // method solved (its OMEGA and saturation ratio): Leung-Grolmes's at
    // the exit ratio of the product pressure, Schmidt-Westphal's in the
    // regime its saturation ratio gives (liquid, two-phase or vapour).
    if (std::string(method) == "Leung-Grolmes") {
      auto sc = [&](const char* name) { return get(std::string("FSC(1).") + name); };
      const double w = sc("OMEGA"), es = sc("ETA_SAT"), p0 = sc("P") * 1e5, eta = sc("ETA");
      const double rl = sc("RHOL") * sc("MWL");
      EXPECT_NEAR(eta, p.pOut / p.pIn(), 1e-12);
      const bool liquid = es < relief_test::MinimumSubcooling(w);
      const double etaCrit = liquid ? es : relief_test::LowSubcoolingCriticalRatio(w, es);
      const double g = eta > etaCrit
                           ? (eta < es ? relief_test::SubcooledOmegaFlux(w, es, eta, p0, rl)
                                       : relief_test::IncompressibleFlux((1.0 - eta) * p0, rl, 0.0))
                       : liquid ? relief_test::IncompressibleFlux((1.0 - es) * p0, rl, 0.0)
                                : etaCrit * std::sqrt(p0 * rl / (w * es));
      EXPECT_NEAR(get("FLUXABS"), g, 1e-7 * g);
    }
    if (std::string(method) == "Schmidt-Westphal") {
      auto sw = [&](const char* name) { return get(std::string("FSW(1).") + name); };
      const double w = sw("OMIGA"), es = sw("ETA_S"), p0 = sw("P") * 1e5, v0 = sw("V_0");
      const double etaA = sw("ETA_A"), k = sw("CP_V") / sw("CV_V");
      double g;
      if (es < relief_test::MinimumSubcooling(w)) {
        g = relief_test::IncompressibleFluxToRatio(p0, v0, std::max(etaA, es));
      } else if (es > 1.001) {
        g = relief_test::NozzleMassFlux(k, p0, 1.0 / v0,
                                        std::max(etaA, relief_test::CriticalPressureRatio(k)));
      } else {
        const double eta = std::max(etaA, relief_test::SubcooledCriticalRatio(w, es));
        g = relief_test::SubcooledOmegaFlux(w, es, eta, p0, 1.0 / v0);
      }
      EXPECT_NEAR(get("FLUXABS"), g, 1e-5 * g);
    }
    // The DIERS method's two-point omega of the package's feed and of its
    // isentrope at HEM_ETA P, and the omega method's critical ratio and the
    // flux of the exit ratio's side.
    if (std::string(method) == "Ideal HEM (DIERS)") {
      auto hemd = [&](const char* name) { return get(std::string("FHEMD(1).") + name); };
      const double eta = get("HEM_ETA"), pA = eta * p.pIn();
      double lo = p.t - 150.0, hi = p.t;
      for (int k = 0; k < 100; ++k) {
        const double mid = 0.5 * (lo + hi);
        if (mid == lo || mid == hi) break;
        (mixture.entropy(z, mid, pA) < s.s ? lo : hi) = mid;
      }
      const relief_test::PackageInlet::State a = mixture.state(z, 0.5 * (lo + hi), pA);
      const double v0 = relief_test::HomogeneousVolume(s.vf, 1 - s.vf, s.rhov, s.rhol, s.mw);
      const double vA = relief_test::HomogeneousVolume(a.vf, 1 - a.vf, a.rhov, a.rhol, a.mw);
      const double w = std::max(1e-5, relief_test::TwoPointOmega(vA, v0, eta));
      EXPECT_NEAR(hemd("HEM_A"), w, 1e-7 * w);
      const double etaC = relief_test::SaturatedCriticalRatio(w), etaA = p.pOut / p.pIn();
      EXPECT_NEAR(hemd("ETA_CRIT"), etaC, 1e-7);
      const double g = etaA <= etaC ? etaC * std::sqrt(p.pIn() * 1e5 / (w * v0))
                                    : relief_test::OmegaFluxAt(w, etaA, p.pIn() * 1e5, v0, 1e-5);
      EXPECT_NEAR(get("FLUXABS"), g, 1e-6 * g);
      EXPECT_EQ(get("CRITICAL_FLOW"), etaA <= etaC ? 1.0 : 0.0);
    }
    // The Diener method's regime follows its critical outlet pressure,
    // its flux the critical one or the throat's.
    if (std::string(method) == "Diener") {
      const bool critical = p.pOut < get("FDIENER(1).P_CRIT");
      EXPECT_EQ(get("FDIENER(1).CRITICAL_FLOW"), critical ? 1.0 : 0.0);
      const double g = get(critical ? "FDIENER(1).GC" : "FDIENER(1).G2");
      EXPECT_NEAR(get("FLUXABS"), g, 1e-9 * g);
    }
  });
}

// The Diener method's starts before the first solve (the walk's) lie where
// the feed puts them, as the property package gives them: its S_IN, the
// fit's and the block's the feed's entropy, its MW the feed's; the throat
// on the feed's isentrope; each of the fit's points on the feed's
// isentrope at its pressure (their volumes apart, which the type's vapour
// fraction of a half at every point did not give a subcooled feed); the
// outlet at the feed's enthalpy and the product pressure.  From there the
// solve takes a few steps.
TEST(PsvBaseFromItsStarts, DienerStartsWhereTheFeedPutsThem) {
  const relief_test::PackageInlet mixture({"BENZENE", "TOLUENE"});
  const std::vector<double> z = {0.5, 0.5};
  auto enthalpy = [&](const relief_test::PackageInlet::State& st, double t) {
    return st.vf * mixture.pkg.VapourEnthalpy(t, st.y).v +
           (1.0 - st.vf) * mixture.pkg.LiquidEnthalpy(t, st.x).v;
  };
  for (const FeedPoint& p : kFeedPoints) {
    SCOPED_TRACE(testing::Message() << p.t << " C, " << p.pIn() << " bar into " << p.pOut);
    zek::Flowsheet fs;
    ASSERT_EQ(SetUpFromTheFeed(fs, "Diener", p), "");
    ASSERT_TRUE(fs.Build().ok) << fs.Error();
    {
      zek::Assembly a(fs);
      ASSERT_TRUE(a.Assemble()) << a.Error();
      zek::RunStartWalk(fs);
    }
    auto get = [&](const std::string& path) {
      auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("H." + path));
      return q ? q->Value() : std::nan("");
    };
    const relief_test::PackageInlet::State in = mixture.state(z, p.t, p.pIn());
    for (const char* path : {"S_IN", "FDIENER(1).S_IN", "FDIENER(1).FIT_SPECVOL.S_IN"})
      EXPECT_NEAR(get(path), in.s, 1e-9 * std::fabs(in.s)) << path;
    EXPECT_NEAR(get("FDIENER(1).MW"), in.mw, 1e-9 * in.mw);
    const relief_test::PackageInlet::State throat =
        mixture.state(z, get("FDIENER(1).TA"), get("FDIENER(1).PA"));
    EXPECT_NEAR(throat.s, in.s, 1e-6);
    EXPECT_NEAR(get("FDIENER(1).VFA"), throat.vf, 1e-9);
    EXPECT_LT(get("FDIENER(1).PA"), p.pIn());
    EXPECT_GT(get("FDIENER(1).PA"), p.pOut);
    double below = 0.0;
    for (const std::string k : {"1", "2", "3"}) {
      const std::string fit = "FDIENER(1).FIT_SPECVOL.";
      const relief_test::PackageInlet::State at =
          mixture.state(z, get(fit + "T" + k), get(fit + "P" + k));
      const double v = at.vf / at.rhov + (1.0 - at.vf) / at.rhol;
      EXPECT_NEAR(at.s, in.s, 1e-6) << k;
      EXPECT_NEAR(get(fit + "VFE" + k), at.vf, 1e-9) << k;
      EXPECT_NEAR(get(fit + "V_E" + k), v, 1e-9 * v) << k;
      EXPECT_GT(v, 1.2 * below) << k;
      below = v;
    }
    const double tOut = get("T_OUT");
    const relief_test::PackageInlet::State out = mixture.state(z, tOut, p.pOut);
    EXPECT_NEAR(enthalpy(out, tOut), enthalpy(in, p.t), 1e-9 * std::fabs(enthalpy(in, p.t)));
    for (const char* path : {"VFO", "FDIENER(1).VFO"}) EXPECT_NEAR(get(path), out.vf, 1e-9) << path;
    const zek::SolveResult r = zek::SolveSteadyState(fs);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_LE(r.newton.iterations, 4);
  }
}
