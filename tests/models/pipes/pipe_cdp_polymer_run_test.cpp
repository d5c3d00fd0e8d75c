// Polymer solutions through the two-point pipes, solved: water carrying
// polyethylene of two segment types through PIPE_CDP2 at top level and
// through PIPE_CDP3 in its holder, checked by hand and against direct
// calls of the property routines; an attribute step through the plug-flow
// delay; and the inputs the block leaves unsolvable, as the host reports
// them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_library.h"
#include "tests/models/pipes/pipe_cdp2_top.h"
#include "tests/models/pipes/pipe_cdp3_holder.h"
#include "tests/models/pipes/plug_flow_run.h"
#include "tests/routines/routine_call.h"

namespace {

using Values = std::vector<std::pair<std::string, double>>;

constexpr double kT = 25.0, kP = 5.0, kFlow = 2000.0, kPolymer = 0.01;  // polymer fraction
const Values kAttributes = {{"ZMOMC", 0.03}, {"SMOMC", 0.8}, {"SFLOWC(ETH-SEG)", 0.3},
                            {"SFLOWC(BUT-SEG)", 0.2}};

// The package's liquid enthalpy of the feed, water with kPolymer of PE.
double FeedEnthalpy() {
  property_test::Alone w("PROPS_LIQUID", {"WATER", "PE"}, "X");
  w.State(kT, kP, {1 - kPolymer, kPolymer});
  EXPECT_TRUE(w.Solve().ok);
  return w.Get("HL");
}

// One property routine of the base library, called as the host resolves
// it, at temperature t, pressure p and composition x (over WATER, PE); a
// polymer variant also gets the feed's attributes.
double Routine(const char* name, double t, double p, const std::vector<double>& x,
               bool polymer = true) {
  std::string why;
  const zek::Library* ferrant = zek::ProcedureLibrary("Ferrant", why);
  EXPECT_NE(ferrant, nullptr) << why;
  auto* fn = ferrant ? reinterpret_cast<RoutineFn>(ferrant->Symbol(name)) : nullptr;
  EXPECT_NE(fn, nullptr) << name;
  if (fn == nullptr) return std::nan("");
  OpenComponents({"WATER", "PE"});
  RoutineCall c;
  c.Real(t).Real(p).RealArray(x, {static_cast<int>(x.size())});
  if (polymer) c.Real(0.03).RealArray({0.3, 0.2}, {2}).Real(0.8);
  c.Outputs({0});
  c.Run(fn, 4);
  OpenComponents({});
  EXPECT_FALSE(c.Failed()) << name;
  return c.Out(0);
}

// What both pipes must show once solved ("Liquid-Only"): the attributes
// at both ends and in the liquid elements, the markers, the parachor rule,
// the mix, and the liquid viscosity, the non-polymer surface tension and
// the polymer density of the routines at the solved inlet.
template <class Pipe>
void ExpectSolvedPolymerPipe(Pipe& pipe) {
  auto get = [&](const std::string& path) { return pipe.Get(path); };
  for (const auto& [name, value] : kAttributes) {
    const std::string open = name.substr(0, name.find('(')), index = name.substr(open.size());
    SCOPED_TRACE(name);
    for (const std::string& path : {"IN_F_" + name, open + "_IN" + index, open + "_OUT" + index,
                                    "OUT_P_" + name})
      EXPECT_NEAR(get(path), value, 1e-12) << path;
    const std::string element = open.substr(0, open.size() - 1) + index;  // ZMOM, SFLOW(s), SMOM
    EXPECT_NEAR(get("PLIQI(1)." + element), value, 1e-12);
    EXPECT_NEAR(get("PLIQO(1)." + element), value, 1e-12);
  }
  EXPECT_NEAR(get("X_P_(PE)"), 1.0, 1e-12);
  EXPECT_NEAR(get("X_P_(WATER)"), 0.0, 1e-12);
  EXPECT_NEAR(get("X_NP_IN(WATER)"), get("Z_IN(WATER)"), 1e-12);
  EXPECT_NEAR(get("X_NP_IN(PE)"), 0.0, 1e-12);
  EXPECT_NEAR(get("Z_IN(PE)"), kPolymer, 1e-9);
  EXPECT_NEAR(get("MWC(PE)"), 28.054, 1e-9);

  const double wp = kPolymer * 28.054 / get("MW");
  EXPECT_NEAR(get("WPIN"), wp, 1e-9);
  const double mean = 181.8;  // both segments' parachor
  const double b = 0.001 * 0.03 * 28.054 * get("RHOPOL_IN") * mean;
  EXPECT_NEAR(get("SIGMA_P_IN"), 0.001 * std::pow(b, 4), 1e-12 * get("SIGMA_P_IN"));
  EXPECT_NEAR(get("SIGMA1_IN"), wp * get("SIGMA_P_IN") + (1 - wp) * get("SIGMA_NP_IN"), 1e-9);

  const double t = get("T_IN"), p = get("P_IN");
  EXPECT_NEAR(get("VISL_IN"),
              Routine("KR55IF_spvisc_mol_liqp", t, p, {get("Z_IN(WATER)"), get("Z_IN(PE)")}),
              1e-9);
  EXPECT_NEAR(get("RHOPOL_IN"), Routine("KR55IF_spdens_mol_liqp", t, p, {0.0, 1.0}), 1e-9);
  // The table's polymer is a component of the package like any other: the
  // pure polymer's density is the package's density of PE.
  const ferrant::PropertyPackage pe({ferrant::FindComponent("PE")});
  const double rhoPe = pe.LiquidMolarDensity(t, std::vector<double>{1.0}).v;
  EXPECT_NEAR(get("RHOPOL_IN"), rhoPe, 1e-9 * rhoPe);
  EXPECT_NEAR(get("SIGMA_NP_IN"),
              Routine("KR55IF_spsurf_tens", t, p, {get("X_NP_IN(WATER)"), 0.0}, false), 1e-12);
}

// PIPE_CDP2 alone, the polymer in the feed.
struct PolymerPipe : pipe_test::TopPipeCdp2 {
  explicit PolymerPipe(Options options = {})
      : TopPipeCdp2("WATER", false, With(std::move(options)), "PE") {}
  static Options With(Options options) {
    options.insert(options.begin(), {"POLYMERPROP", KRValue("Yes")});
    return options;
  }
  void PolymerFeed() {
    Geometry(0.1, 100.0);
    Feed(kFlow, kT, kP);
    Fix({{"IN_F_Z(\"WATER\")", 1 - kPolymer}, {"IN_F_Z(\"PE\")", kPolymer}, {"IN_F_H", FeedEnthalpy()}});
    for (const auto& [name, value] : kAttributes) Fix({{"IN_F_" + name, value}});
  }
};

// PIPE_CDP3 as "P" in its holder "H", the polymer in the feed at port IN_F;
// the pipe's own stream attributes (IN_F_ZMOMC ...) are what the holder
// fixes.
struct HeldPolymerPipe {
  explicit HeldPolymerPipe(const pipe_test::TopPipeCdp2::Options& options = {}) {
    pipe_test::RegisterPipeCdp3Holder(fs);
    auto& list = fs.ComponentList("Default");
    list.OPTIONS.Set("POLYMER", KRValue(ZQ_StrSetValue("PE\"")));
    list.OPTIONS.Set("SEGMENTS", KRValue(ZQ_StrSetValue("ETH-SEG\"BUT-SEG\"")));
    list.SetComponents("WATER\"PE\"");
    EXPECT_NE(fs.AddModel("PIPE_CDP3_HOLDER", "H"), nullptr) << fs.Error();
    EXPECT_TRUE(fs.SetValue("H.P.POLYMERPROP", KRValue("Yes"))) << fs.Error();
    for (const auto& [path, value] : options)
      EXPECT_TRUE(fs.SetValue("H.P." + path, value)) << path << ": " << fs.Error();
    EXPECT_TRUE(fs.Build().ok);
    h = FeedEnthalpy();
    for (const char* port : {"IN_F.", "OUT_P."})
      Fix({{std::string(port) + "AVREV", 1.0}, {std::string(port) + "TREV", kT},
           {std::string(port) + "HREV", h}, {std::string(port) + "ZREV(\"WATER\")", 1 - kPolymer},
           {std::string(port) + "ZREV(\"PE\")", kPolymer}});
    Fix({{"IN_F.F", kFlow}, {"IN_F.T", kT}, {"IN_F.P", kP}, {"IN_F.H", h},
         {"IN_F.Z(\"WATER\")", 1 - kPolymer}, {"IN_F.Z(\"PE\")", kPolymer}, {"IN_F.AV", 1.0},
         {"IN_F.SLIP", 1.0}});
    for (const auto& [name, value] : kAttributes) Fix({{"P.IN_F_" + name, value}});
    water = pipe_test::FluidAt("WATER", false, kT, kP);
    const double area = pipe_test::TopPipeCdp2::kPi / 4 * 0.01, vel = kFlow / (3600 * area * water.rho);
    for (const auto& [path, value] :
         Values{{"P.AREA_PIPE", area}, {"P.RHO_IN", water.rho}, {"P.RHO_OUT", water.rho},
                {"P.MW", water.mw}, {"P.MW_OUT", water.mw}, {"P.VEL_IN", vel}, {"P.VEL", vel},
                {"P.VEL_IN_ABS", vel}, {"P.VEL_ABS", vel}, {"P.FVOL", kFlow / water.rho},
                {"P.T_IN", kT}, {"P.T_OUT", kT}, {"P.P_IN", kP}, {"P.P_OUT", kP}, {"P.H_IN", h},
                {"P.H_OUT", h}, {"OUT_P.F", kFlow}, {"OUT_P.T", kT}, {"OUT_P.P", kP},
                {"OUT_P.H", h}})
      EXPECT_TRUE(fs.SetValue("H." + path, KRValue(value))) << path;
  }
  void Fix(const Values& values) {
    for (const auto& [path, value] : values) {
      EXPECT_TRUE(fs.SetValue("H." + path, KRValue(value))) << path << ": " << fs.Error();
      EXPECT_TRUE(fs.SetSpec("H." + path, ZQ_Fixed)) << path << ": " << fs.Error();
    }
  }
  // Values and results below the pipe.
  void Set(const Values& values) {
    for (const auto& [path, value] : values)
      EXPECT_TRUE(fs.SetValue("H.P." + path, KRValue(value))) << path << ": " << fs.Error();
  }
  double Get(const std::string& path) {
    auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("H.P." + path));
    EXPECT_NE(q, nullptr) << path;
    return q ? q->Value() : std::nan("");
  }
  bool Solve() {
    const zek::SolveResult r = zek::SolveSteadyState(fs);
    EXPECT_TRUE(r.ok) << r.message;
    return r.ok;
  }
  zek::Flowsheet fs;
  double h = 0.0;                   // the feed's enthalpy
  pipe_test::FluidState water{};  // water at the feed's state, for start values
};

}  // namespace

TEST(PipeCdpPolymerRun, SolvedThroughPipeCdp2) {
  PolymerPipe p;
  p.PolymerFeed();
  ASSERT_TRUE(p.Solve());
  ExpectSolvedPolymerPipe(p);
}

TEST(PipeCdpPolymerRun, SolvedThroughPipeCdp3) {
  HeldPolymerPipe p;
  ASSERT_TRUE(p.Solve());
  ExpectSolvedPolymerPipe(p);
}

// With the plug-flow delay a step of the inlet attributes reaches the
// outlet one residence time TAU later; the inlet side follows at once.
// `p` is a pipe set up with PFREFFECT "Yes" and the polymer feed, `h` the
// feed's enthalpy and `rho` near its molar density; the run at `relTol`
// (absTol relTol / 100).  Away from the arrival every unknown is constant
// and the passed volume grows at a constant rate, so each step's predictor
// lands on the answer and the delays interpolate constants: the attributes
// and the residence time are exact to round-off at any tolerance and keep
// the bounds of a steady solve.
template <class Pipe>
void AttributeStepArrivesOneResidenceTimeLater(Pipe& p, double h, double rho, double relTol) {
  const double fvol = kFlow / rho;
  p.Set({{"FVOL_ABS", fvol}, {"FVOL0", fvol}, {"TAU", p.Get("V") / fvol}, {"HDELAY", h},
         {"ZMOMDELAY", 0.03}, {"SMOMDELAY", 0.8}, {"SFLOWDELAY(ETH-SEG)", 0.3},
         {"SFLOWDELAY(BUT-SEG)", 0.2}});
  ASSERT_TRUE(p.Solve());
  EXPECT_NEAR(p.Get("ZMOMC_OUT"), 0.03, 1e-12);
  const double tau = p.Get("V") / p.Get("FVOL");  // hours
  EXPECT_NEAR(p.Get("TAU"), tau, 1e-9 * tau);

  const double hours = p.Get("TIMESCALER") / 3600.0;  // hours per model time unit
  const double span = tau / hours;                   // TAU in model time units
  zek::Integrator run(p.fs, pipe_test::SteadyRun(span / 40, relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const double t0 = 2 * span;
  ASSERT_TRUE(run.IntegrateTo(t0)) << run.Report().Summary();
  EXPECT_NEAR(p.Get("TAU"), tau, 1e-6 * tau);
  p.Set({{"IN_F_ZMOMC", 0.05}, {"IN_F_SMOMC", 1.2}, {"IN_F_SFLOWC(ETH-SEG)", 0.4}});  // fixed
  // Before one TAU the outlet keeps the old attributes, after it the new.
  struct Outlet {
    double after, zmom, smom, eth;  // after: in TAU from the step
  };
  for (const Outlet& o : {Outlet{0.8, 0.03, 0.8, 0.3}, Outlet{1.2, 0.05, 1.2, 0.4}}) {
    SCOPED_TRACE(o.after);
    ASSERT_TRUE(run.IntegrateTo(t0 + o.after * span)) << run.Report().Summary();
    EXPECT_NEAR(p.Get("ZMOMC_IN"), 0.05, 1e-12);
    EXPECT_NEAR(p.Get("ZMOMC_OUT"), o.zmom, 1e-9);
    EXPECT_NEAR(p.Get("SMOMC_OUT"), o.smom, 1e-9);
    EXPECT_NEAR(p.Get("OUT_P_SFLOWC(ETH-SEG)"), o.eth, 1e-9);
    EXPECT_NEAR(p.Get("OUT_P_SFLOWC(BUT-SEG)"), 0.2, 1e-9);
    EXPECT_NEAR(p.Get("PLIQO(1).ZMOM"), o.zmom, 1e-9);
  }
}

class PipeCdpPolymerAttributeStep : public ::testing::TestWithParam<double> {};

TEST_P(PipeCdpPolymerAttributeStep, ThroughPipeCdp2) {
  PolymerPipe p({{"PFREFFECT", KRValue("Yes")}});
  p.PolymerFeed();
  AttributeStepArrivesOneResidenceTimeLater(p, p.inlet.h, p.inlet.rho, GetParam());
}

TEST_P(PipeCdpPolymerAttributeStep, ThroughPipeCdp3) {
  HeldPolymerPipe p({{"PFREFFECT", KRValue("Yes")}});
  AttributeStepArrivesOneResidenceTimeLater(p, p.h, p.water.rho, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Tolerances, PipeCdpPolymerAttributeStep, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10),
                         pipe_test::RelTolName);

// Inputs the block leaves unsolvable, built as they come and named by the
// host: two polymers give the polymer's surface tension and mass fraction
// one equation per polymer at each end (four too many); "Vapor-Only" takes
// the liquid family, so the liquid's composition and molar weight get no
// equation while the viscosities get two; no segments divide 0 by 0 in the
// parachor rule.
TEST(PipeCdpPolymerRun, UnsolvableInputsNamedByTheHost) {
  struct Case {
    const char* what;
    const char* component;
    bool vapour;
    const char* polymers;  // the list's polymers after `component`, POLYMER
    bool segments;
    std::vector<const char*> others;  // the list's other members, none in the feed
    std::vector<const char*> named;
  };
  const Case cases[] = {
      {"two polymers", "WATER", false, "PE\"CAT", true, {"PE", "CAT"},
       {"not square", "surplus equations", "M: ZQ_Eqn381 ", "M: ZQ_Eqn389 "}},
      {"vapour only", "NITROGEN", true, "PE", true, {"PE"},
       {"not square", "variables without an equation", "M.X_IN(\"PE\")", "M.X_OUT(\"PE\")",
        "  M.MWL\n", "  M.MWL_OUT"}},
      {"no segments", "WATER", false, "PE", false, {"PE"},
       {"not finite", "M: ZQ_Eqn381 ", "at M.SIGMA_P_IN = nan", "M: ZQ_Eqn388 ",
        "at M.SIGMA_P_OUT = nan"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pipe_test::TopPipeCdp2 p(c.component, c.vapour, {{"POLYMERPROP", KRValue("Yes")}}, c.polymers);
    if (!c.segments) {
      p.fs.ComponentList("Default").OPTIONS.Set("SEGMENTS", KRValue(ZQ_StrSetValue("")));
      EXPECT_TRUE(p.fs.Build().ok);
    }
    p.Geometry(0.1, 100.0);
    p.Feed(c.vapour ? 100.0 : kFlow, kT, kP);
    for (const char* other : c.others) p.Fix({{"IN_F_Z(\"" + std::string(other) + "\")", 0.0}});
    for (const auto& [name, value] : kAttributes)
      if (c.segments || name.find('(') == std::string::npos) p.Fix({{"IN_F_" + name, value}});
    const zek::SolveResult r = zek::SolveSteadyState(p.fs);
    EXPECT_FALSE(r.ok);
    for (const char* text : c.named)
      EXPECT_NE(r.message.find(text), std::string::npos) << text << "\n" << r.message;
  }
}
