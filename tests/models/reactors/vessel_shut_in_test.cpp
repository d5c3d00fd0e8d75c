// A stirred tank shut in: its feed and its outflows cut to nothing (or to
// a 1e-9 kmol/h trickle), a fire's duty on it, run from the holdup of its
// steady state: a boiling two-phase tank of benzene and toluene and of
// pentane and hexane, a tank of liquid alone of benzene and toluene and
// of methanol and water.  The product carries no flow, yet its
// composition and enthalpy stay tied: the contents' own.  Reopened, by a
// ramp or at once, it settles back at the steady state it was shut in
// from.  A liquid tank whose feed is cut while its outflow stays given
// empties on the hand's line and stops there, naming that outflow; with
// its fire on it stops before, where its liquid reaches its bubble point,
// naming that; its feed restored before, it follows the hand's balances.
// Its product cut instead, it fills to its volume and overflows the feed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/property_package.h"
#include "platform/zek/zek_integrator.h"
#include "tests/models/input_list.h"
#include "tests/support/changed_value.h"
#include "tests/support/run_given_sweep.h"
#include "tests/support/feed_cuts.h"
#include "tests/support/model_sheet.h"
#include "tests/support/ramped_bad_value.h"

namespace {

using input_list::Row;
using input_list::Values;
using model_sheet::Join;

using input_list::Of;
double At(zek::Flowsheet& fs, const std::string& path) { return input_list::ValueAt(fs, path); }

constexpr double kF = 10.0;
constexpr double kFire = 0.05;  // GJ/h
constexpr double kSpan = 0.1;   // h
const std::string kFeed = "IN_F.CONNECTION(\"f1\").";

// A tank's contents and feed: fed at t and pIn, held at p, 1 m deep in a
// vertical vessel of DIAM 1 m and L 2 m, heated by the fire.
struct Tank {
  const char* name;
  const char* phases;
  std::vector<const char*> names;
  std::vector<double> z;
  double t, pIn, p;
  bool boiling() const { return std::string(phases) == "Vapor-Liquid"; }
  std::string list() const {
    std::string out;
    for (const char* n : names) out += std::string(n) + "\"";
    return out;
  }
  // The feed's enthalpy at equilibrium at its t and pIn, GJ/kmol.
  double feedEnthalpy() const {
    std::vector<const ferrant::ComponentData*> data;
    for (const char* n : names) data.push_back(ferrant::FindComponent(n));
    return ferrant::PropertyPackage(data).EquilibriumEnthalpy(t, pIn, z);
  }
};
// Benzene and toluene 40/60 from 100 C and 1.5 bar boil at 1 atm (near
// 96 C); pentane and hexane half and half from 50 C and 1.5 bar at 1 atm
// (near 50 C).  As liquids alone at 3 bar, fed at 40 C (methanol and
// water half and half): the fire warms them some tens of K, below their
// bubble points there (near 150 C and 110 C).
const Tank kBoilingBT{"boiling_benzene_toluene", "Vapor-Liquid", {"BENZENE", "TOLUENE"}, {0.4, 0.6}, 100.0, 1.5, 1.01325};
const Tank kBoilingPH{"boiling_pentane_hexane", "Vapor-Liquid", {"N-PENTANE", "N-HEXANE"}, {0.5, 0.5}, 50.0, 1.5, 1.01325};
const Tank kLiquidBT{"liquid_benzene_toluene", "Liquid-Only", {"BENZENE", "TOLUENE"}, {0.4, 0.6}, 40.0, 3.5, 3.0};
const Tank kLiquidMW{"liquid_methanol_water", "Liquid-Only", {"METHANOL", "WATER"}, {0.5, 0.5}, 40.0, 3.5, 3.0};

Row Fed(const Tank& k) {
  Values z, zout;
  for (size_t c = 0; c < k.names.size(); ++c) {
    z.push_back({Of(kFeed + "Z", k.names[c]), k.z[c]});
    zout.push_back({Of("ZOUT", k.names[c]), k.z[c]});
  }
  return {.name = std::string("REACTORBASE2_") + k.name,
          .type = "REACTORBASE2",
          .components = k.list(),
          .options = {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue(k.phases)}},
          .stubs = {{"IN_F", "f1"}},
          .fixes = Join({{{kFeed + "F", kF}, {kFeed + "H", k.feedEnthalpy()}, {kFeed + "P", k.pIn}},
                         z,
                         {{"FOUT", kF}},
                         zout,
                         {{"P", k.p}, {"L", 2.0}, {"DIAM", 1.0}, {"QR", kFire}, {"LEVEL", 1.0}}})};
}
Row Boiling() { return Fed(kBoilingBT); }

struct ShutIn {
  const Tank* tank;
  double flow;  // kmol/h in, and out (split evenly between a boiling tank's phases)
  double relTol;
  bool step;  // reopened at once (else by a ramp)
};
void PrintTo(const ShutIn& c, std::ostream* os) {
  *os << c.tank->name << ", flow " << c.flow << ", relTol " << c.relTol << (c.step ? ", step" : ", ramp");
}
class VesselShutIn : public ::testing::TestWithParam<ShutIn> {};
class VesselReopened : public ::testing::TestWithParam<ShutIn> {};

// The tank's steady state, then everything in and out cut to `c.flow`
// from its steady holdup: closed in its volume, its level (and a boiling
// tank's pressure) follow from the holdup.
struct ShutInRun {
  const Tank& tank;
  Row r = Fed(tank);
  input_list::Sheet s{r};
  Values steady;  // the steady state's level, pressure, holdup and outflows
  std::unique_ptr<zek::Integrator> run;
  explicit ShutInRun(const Tank& k) : tank(k) {}
  void Start(const ShutIn& c) {
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
    const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
    ASSERT_TRUE(solved.ok) << solved.message;
    for (const char* path : {"LEVEL", "P", "M", "E", "T", "OUT_P.H"}) steady.push_back({path, At(s.fs, path)});
    for (const auto& [path, v] : Cut(kF)) steady.push_back({path, At(s.fs, path)});
    Values initial;
    for (const char* name : tank.names) initial.push_back({Of("MC", name), At(s.fs, Of("MC", name))});
    initial.push_back({"E", At(s.fs, "E")});
    ASSERT_GT(At(s.fs, "M"), 1.0);
    for (const auto& [path, v] : initial) {
      ASSERT_TRUE(s.spec(path, ZQ_Initial)) << s.error;
      ASSERT_TRUE(s.fs.SetValue("M." + path, KRValue(v))) << s.fs.Error();
    }
    ASSERT_TRUE(s.spec("LEVEL", ZQ_Free)) << s.error;
    if (tank.boiling()) {
      ASSERT_TRUE(s.spec("P", ZQ_Free)) << s.error;
    }
    for (const auto& [path, v] : Cut(c.flow)) {
      ASSERT_TRUE(s.spec(path, ZQ_Fixed)) << s.error;
      ASSERT_TRUE(s.fs.SetValue("M." + path, KRValue(v))) << s.fs.Error();
    }
    zek::IntegrationOptions o;
    o.relTol = c.relTol;
    o.absTol = c.relTol / 100;
    run = std::make_unique<zek::Integrator>(s.fs, o);
    ASSERT_TRUE(run->Start()) << run->Report().message;
  }
  // What is given in and out at `flow` (the steady state's own paths at
  // kF): a boiling tank's phase outflows, a liquid tank's outflow.
  Values Cut(double flow) const {
    Values v = {{kFeed + "F", flow}, {"FOUT", flow}};
    if (tank.boiling()) {
      v.push_back({"FL_OUTR", flow / 2});
      v.push_back({"FV_OUTR", flow / 2});
    } else {
      v.push_back({"F_OUT", flow});
    }
    return v;
  }
  double steadyValue(const std::string& path) const {
    for (const auto& [p, v] : steady)
      if (p == path) return v;
    return NAN;
  }
};

TEST_P(VesselShutIn, HoldsItsMolesAndLetsTheContentsStateOut) {
  const ShutIn c = GetParam();
  ShutInRun v(*c.tank);
  ASSERT_NO_FATAL_FAILURE(v.Start(c));
  zek::Flowsheet& fs = v.s.fs;
  const double m0 = v.steadyValue("M"), e0 = v.steadyValue("E");
  for (double t : {kSpan / 2, kSpan}) {
    SCOPED_TRACE(t);
    ASSERT_TRUE(v.run->IntegrateTo(t)) << v.run->Report().Summary();
    // What enters leaves: the moles stay.
    EXPECT_NEAR(At(fs, "M"), m0, 1e-9 * m0);
    EXPECT_NEAR(At(fs, "OUT_P.F"), c.flow, 1e-15);
    // The fire's heat stays (the trickle's enthalpy flows are below 1e-7
    // GJ/h).
    EXPECT_NEAR(At(fs, "Q"), kFire, 1e-12);
    EXPECT_NEAR(At(fs, "E"), e0 + kFire * t, 1e-6 + 10 * c.relTol * std::fabs(e0));
    // The product leaves at the contents' state; a boiling tank's trickle
    // mixes its phases' share flow / 1e-5 kmol/h at most.
    const double lean = v.tank.boiling() ? c.flow / 1e-5 : 0.0;
    for (const char* name : v.tank.names)
      EXPECT_NEAR(At(fs, Of("OUT_P.Z", name)), At(fs, Of("Z_OUT", name)), 1e-12 + lean) << name;
    const double spread = v.tank.boiling() ? std::fabs(At(fs, "HV") - At(fs, "HL")) : 0.0;
    EXPECT_NEAR(At(fs, "OUT_P.H"), At(fs, "H_OUT"), 1e-12 + lean * spread);
  }
}

// Reopened after the shut-in: the feed and the outflows back to the
// steady state's (a boiling tank's vapour and liquid shares of it), by a
// ramp over kSpan or at once, the fire still on.  The moles in and out
// balance, so the holdup stays where the shut-in left it, the steady
// state's, and the heat the fire added while shut in leaves with the
// hotter outflows: the tank settles back at the steady state it was shut
// in from, its level, pressure and temperature, with its product the
// feed's flow and composition and the feed's enthalpy with the fire's.
// (Opened at once, IDA's own search of the restart's consistent point
// extrapolates the product's mix from the shut-in side, where below 1e-5
// kmol/h it leans on the contents' state: its first iterate takes the
// product's molar volume to some 5e6 m3/kmol, and the restart settles
// its start block by block instead, the outflows before their mix.)
TEST_P(VesselReopened, SettlesBackAtItsSteadyState) {
  const ShutIn c = GetParam();
  ShutInRun v(*c.tank);
  ASSERT_NO_FATAL_FAILURE(v.Start(c));
  zek::Flowsheet& fs = v.s.fs;
  ASSERT_TRUE(v.run->IntegrateTo(kSpan)) << v.run->Report().Summary();
  ASSERT_GT(At(fs, "T"), v.steadyValue("T") + 0.1) << "the fire warmed the shut-in contents";
  if (v.tank.boiling()) {
    ASSERT_GT(At(fs, "P"), v.steadyValue("P") + 1e-3) << "and raised the boiling tank's pressure";
  }
  for (const auto& [path, x] : v.Cut(kF)) {
    const double back = v.steadyValue(path);
    if (c.step) {
      ASSERT_TRUE(fs.SetValue("M." + path, KRValue(back))) << fs.Error();
    } else {
      ASSERT_TRUE(v.run->Ramp("M." + path, kSpan, 2 * kSpan, back)) << v.run->Report().message;
    }
  }
  const double residence = v.steadyValue("M") / kF;
  ASSERT_TRUE(v.run->IntegrateTo(2 * kSpan + 20 * residence)) << v.run->Report().Summary();
  // Twenty residence times take the shut-in's rise (0.13 bar, some K)
  // down by e^-20, far below these; the run's own error is below them at
  // every relTol.
  EXPECT_NEAR(At(fs, "M"), v.steadyValue("M"), 1e-4 * v.steadyValue("M"));
  EXPECT_NEAR(At(fs, "LEVEL"), v.steadyValue("LEVEL"), 1e-4);
  EXPECT_NEAR(At(fs, "P"), v.steadyValue("P"), 1e-5 * v.steadyValue("P"));
  EXPECT_NEAR(At(fs, "T"), v.steadyValue("T"), 1e-3);
  // The balances: what enters leaves, at the feed's composition and with
  // the feed's enthalpy and the fire's.
  EXPECT_NEAR(At(fs, "OUT_P.F"), kF, 1e-9 * kF);
  for (size_t k = 0; k < v.tank.names.size(); ++k)
    EXPECT_NEAR(At(fs, Of("OUT_P.Z", v.tank.names[k])), v.tank.z[k], 1e-5) << v.tank.names[k];
  const double h = v.tank.feedEnthalpy() + kFire / kF;
  EXPECT_NEAR(At(fs, "OUT_P.H"), h, 1e-5 * std::fabs(h));
  EXPECT_NEAR(v.steadyValue("OUT_P.H"), h, 1e-9 * std::fabs(h));
}

std::string Named(const ::testing::TestParamInfo<ShutIn>& info) {
  const ShutIn& c = info.param;
  auto decades = [](double x) { return std::to_string(static_cast<int>(std::lround(-std::log10(x)))); };
  return std::string(c.tank->name) + (c.flow == 0.0 ? "_no_flow" : "_trickle_1em" + decades(c.flow)) + "_relTol_1em" +
         decades(c.relTol) + (c.step ? "_step" : "_ramp");
}
std::vector<ShutIn> Cases(std::initializer_list<bool> steps) {
  std::vector<ShutIn> v;
  for (const Tank* tank : {&kBoilingBT, &kBoilingPH, &kLiquidBT, &kLiquidMW})
    for (double flow : {0.0, 1e-9})
      for (double relTol : {1e-4, 1e-6, 1e-8})
        for (bool step : steps) v.push_back({tank, flow, relTol, step});
  return v;
}
// Holding does not depend on how the tank is reopened.
INSTANTIATE_TEST_SUITE_P(Cut, VesselShutIn, ::testing::ValuesIn(Cases({false})), Named);
INSTANTIATE_TEST_SUITE_P(Cut, VesselReopened, ::testing::ValuesIn(Cases({false, true})), Named);

// A user's steady state of the fed tank with its product given at 0 and
// its LEVEL (and a boiling tank's P) left free: what is fed leaves only by
// the overflow, whose law is flat over its band, so the steady system is
// singular there and no steady state has a level.  Refused by name before
// any Newton step, naming the tank, the outflows given at 0 and what to
// give (LEVEL, or a run); given LEVEL instead of the product, the tanks
// of the shut-in runs solve with their product taking the feed.  A
// boiling tank's product is its phases' FL_OUTR and FV_OUTR, a liquid
// tank's and a pressure-driven boiling tank's F_OUT; benzene beside free
// water is refused as the liquid tanks are.
const Tank kFreeWaterBW{"benzene_free_water", "Liquid-FreeWater", {"BENZENE", "WATER"}, {0.7, 0.3}, 40.0, 3.5, 3.0};
struct WithoutProduct {
  const Tank* tank;
  bool driven;  // GLOBALPDRIVEN: P from the feed's less the drop
};
void PrintTo(const WithoutProduct& c, std::ostream* os) {
  *os << c.tank->name << (c.driven ? ", pressure driven" : "");
}
class VesselWithoutProduct : public ::testing::TestWithParam<WithoutProduct> {};
TEST_P(VesselWithoutProduct, SteadyIsRefusedByNameBeforeAnyStep) {
  const Tank& k = *GetParam().tank;
  const bool driven = GetParam().driven;
  const std::vector<std::string> outflows = k.boiling() && !driven ? std::vector<std::string>{"FL_OUTR", "FV_OUTR"}
                                                                   : std::vector<std::string>{"F_OUT"};
  auto drive = [&](Row& row) {
    if (driven) row.setup = [](zek::Flowsheet& fs) { return fs.SetValue("GLOBALPDRIVEN", KRValue(true)); };
  };
  Row r = Fed(k);
  drive(r);
  Values fixes;
  for (const auto& [path, v] : r.fixes)
    if (path != "LEVEL" && !((k.boiling() || driven) && path == "P")) fixes.push_back({path, v});
  for (const std::string& path : outflows) fixes.push_back({path, 0.0});
  r.fixes = fixes;
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  ASSERT_FALSE(solved.ok) << "solved: M " << At(s.fs, "M") << ", VL " << At(s.fs, "VL") << " of V " << At(s.fs, "V");
  EXPECT_EQ(solved.newton.iterations, 0) << solved.message;
  std::string given;
  for (const std::string& path : outflows) given += (given.empty() ? "" : ", ") + path + " = 0";
  for (const std::string& part :
       {"M: its product outflows are given at 0 (" + given + ") with its LEVEL free",
        std::string("leaves only by the overflow, whose law is flat over its band, so no steady state has a level"),
        std::string("give LEVEL in place of a product flow, or run it from a state")})
    EXPECT_NE(solved.message.find(part), std::string::npos) << part << "\n" << solved.message;
  for (const char* cause : {"ran dry", "bubble point"})
    EXPECT_EQ(solved.message.find(cause), std::string::npos) << solved.message;
  // As the refusal says: LEVEL given, the product free, the product takes
  // the feed and nothing overflows.
  if (driven || &k == &kFreeWaterBW) return;
  Row level = Fed(k);
  input_list::Sheet t(level);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(t, level));
  const zek::SolveResult held = zek::SolveSteadyState(t.fs);
  ASSERT_TRUE(held.ok) << held.message;
  EXPECT_NEAR(At(t.fs, "F_OUT"), kF, 1e-8 * kF);
  EXPECT_NEAR(At(t.fs, "FL_OVERFLOW"), 0.0, 1e-8 * kF);
}
INSTANTIATE_TEST_SUITE_P(Tanks, VesselWithoutProduct,
                         ::testing::Values(WithoutProduct{&kBoilingBT, false}, WithoutProduct{&kBoilingBT, true},
                                           WithoutProduct{&kLiquidBT, false}, WithoutProduct{&kLiquidMW, false},
                                           WithoutProduct{&kFreeWaterBW, false}),
                         [](const auto& i) { return std::string(i.param.tank->name) + (i.param.driven ? "_driven" : ""); });

// A liquid tank drained to empty: from its steady state, the feed cut to
// `cut` (0, or a 1e-9 trickle) by the schedule and the fire put out,
// while its outflow F_OUT stays given at 10 kmol/h, its level free.  The
// holdup falls by the hand's integral, M0 - (10 - cut) t, at the
// temperature it held (nothing enters, nothing heats it), and at
// M0 / (10 - cut) the run stops, naming the tank as run dry and the given
// outflow that emptied it.  It stops where the holdup reaches 0, not at
// the last step, which the error test lets stand past it (at -2.5e-6 kmol
// at relTol 1e-4, reported as held).
struct Drained {
  const Tank* tank;
  double cut;  // kmol/h
  double relTol;
};
void PrintTo(const Drained& c, std::ostream* os) {
  *os << c.tank->name << ", feed cut to " << c.cut << ", relTol " << c.relTol;
}
class VesselDrained : public ::testing::TestWithParam<Drained> {};
TEST_P(VesselDrained, EmptiesOnTheHandsLineAndStopsNamingItsOutflow) {
  const Drained& c = GetParam();
  ShutInRun v(*c.tank);
  ASSERT_NO_FATAL_FAILURE(v.Start({c.tank, kF, c.relTol, true}));
  for (const char* path : {"M.M", "M.T"}) ASSERT_TRUE(v.run->Record(path)) << v.run->Report().message;
  const double m0 = v.steadyValue("M"), out = kF - c.cut, empty = m0 / out;
  // The feed and the stream FOUT it gives the contents (README); the fire
  // put out.
  for (const std::string& path : {"M." + kFeed + "F", std::string("M.FOUT")})
    ASSERT_TRUE(v.run->Schedule(path, 0.0, c.cut)) << v.run->Report().message;
  ASSERT_TRUE(v.run->Schedule("M.QR", 0.0, 0.0)) << v.run->Report().message;
  const int outputs = 10;
  for (int k = 1; k <= outputs; ++k)
    ASSERT_TRUE(v.run->IntegrateTo(0.95 * empty * k / outputs)) << v.run->Report().Summary();
  EXPECT_FALSE(v.run->IntegrateTo(2.0 * empty));
  const zek::IntegrationReport& r = v.run->Report();
  EXPECT_NEAR(r.time, empty, 10 * c.relTol * empty) << r.message;
  for (const std::string part : {"M ran dry, M.M = ", "M.F_OUT = 10", "give a smaller one"})
    EXPECT_NE(r.message.find(part), std::string::npos) << part << "\n" << r.message;
  EXPECT_EQ(r.message.find("M.M = -"), std::string::npos) << r.message;
  EXPECT_GE(At(v.s.fs, "M"), 0.0) << r.message;
  EXPECT_GE(At(v.s.fs, "LEVEL"), 0.0) << r.message;
  const auto& t = v.run->Times();
  ASSERT_GT(t.size(), static_cast<size_t>(outputs));
  const double t0 = v.steadyValue("T");
  for (size_t k = 0; k < t.size(); ++k) {
    EXPECT_NEAR(v.run->Series(0)[k], m0 - out * t[k], 10 * c.relTol * m0) << t[k];
    // The temperature is the holdups' ratio's, E over the moles, both held
    // to absolute tolerances: checked where a twentieth or more is left.
    if (t[k] <= 0.95 * empty) {
      EXPECT_NEAR(v.run->Series(1)[k], t0, 1e-6) << t[k];
    }
  }
  // Empty to the run's tolerance: what is left is within a few of its
  // absolute tolerances on the holdup.
  EXPECT_LT(std::fabs(At(v.s.fs, "M")), 10 * c.relTol / 100 * m0) << r.message;
}
std::vector<Drained> DrainedCases() {
  std::vector<Drained> v;
  for (const Tank* tank : {&kLiquidBT, &kLiquidMW})
    for (double cut : {0.0, 1e-9})
      for (double relTol : {1e-4, 1e-6, 1e-8, 1e-10}) v.push_back({tank, cut, relTol});
  return v;
}
std::string DrainedNamed(const ::testing::TestParamInfo<Drained>& i) {
  auto decades = [](double x) { return std::to_string(static_cast<int>(std::lround(-std::log10(x)))); };
  return std::string(i.param.tank->name) + (i.param.cut == 0.0 ? "_to_0" : "_to_1em" + decades(i.param.cut)) +
         "_relTol_1em" + decades(i.param.relTol);
}
INSTANTIATE_TEST_SUITE_P(Cut, VesselDrained, ::testing::ValuesIn(DrainedCases()),
                         DrainedNamed);

// A liquid tank drained under its fire: the feed cut as above while the
// fire stays on.  Nothing enters, so the contents keep the feed's
// composition z and M' = -F, and the fire heats ever fewer moles:
// M h' = Q, so h = h0 + (Q / F) ln(M0 / (M0 - F t)) climbs without end
// as the tank empties.  A liquid alone at the vessel's P stands only up to
// its bubble point there (sum z K = 1, K the package's ratios at T, P), of
// enthalpy hb: the run stops at the time the hand's h reaches it,
// t* = (M0 / F) (1 - exp(-(hb - h0) F / Q)), well before the tank is
// empty, naming the vessel, its T at the bubble point and the contents to
// choose instead.  (Before, it went on as liquid to the lightest
// component's critical temperature, where the liquid's density ends, and
// stopped naming nothing.)
struct Boiled {
  double t;   // the bubble point at the tank's P and z, C
  double h;   // the liquid's enthalpy there, GJ/kmol
  double cp;  // and its heat capacity, GJ/(kmol K)
};
Boiled BubblePoint(const Tank& k) {
  std::vector<const ferrant::ComponentData*> data;
  for (const char* n : k.names) data.push_back(ferrant::FindComponent(n));
  const ferrant::PropertyPackage package(data);
  auto excess = [&](double t) {
    double s = -1.0;
    const std::vector<ferrant::Deriv> kv = package.KValues(t, k.p, k.z);
    for (size_t c = 0; c < k.z.size(); ++c) s += k.z[c] * kv[c].v;
    return s;
  };
  double lo = k.t, hi = 400.0;
  while (hi - lo > 1e-12 * hi) (excess(0.5 * (lo + hi)) > 0.0 ? hi : lo) = 0.5 * (lo + hi);
  const ferrant::Deriv h = package.LiquidEnthalpy(0.5 * (lo + hi), k.z);
  return {0.5 * (lo + hi), h.v, h.dT};
}
class VesselDrainedOnFire : public ::testing::TestWithParam<Drained> {};
TEST_P(VesselDrainedOnFire, StopsAtItsBubblePointNamingIt) {
  const Drained& c = GetParam();
  ShutInRun v(*c.tank);
  ASSERT_NO_FATAL_FAILURE(v.Start({c.tank, kF, c.relTol, true}));
  for (const char* path : {"M.M", "M.H_OUT"}) ASSERT_TRUE(v.run->Record(path)) << v.run->Report().message;
  const double m0 = v.steadyValue("M"), out = kF - c.cut;
  const double h0 = v.tank.feedEnthalpy() + kFire / kF;
  ASSERT_NEAR(v.steadyValue("OUT_P.H"), h0, 1e-9 * std::fabs(h0));
  const Boiled b = BubblePoint(*c.tank);
  ASSERT_GT(b.h, h0) << "the steady tank stands below its bubble point";
  const double boiled = m0 / out * (1.0 - std::exp(-(b.h - h0) * out / kFire));
  for (const std::string& path : {"M." + kFeed + "F", std::string("M.FOUT")})
    ASSERT_TRUE(v.run->Schedule(path, 0.0, c.cut)) << v.run->Report().message;
  const int outputs = 10;
  for (int k = 1; k <= outputs; ++k)
    ASSERT_TRUE(v.run->IntegrateTo(0.99 * boiled * k / outputs)) << v.run->Report().Summary();
  EXPECT_FALSE(v.run->IntegrateTo(m0 / out));
  const zek::IntegrationReport& r = v.run->Report();
  // The run's error on the holdups is on the scale of their start (absTol
  // a hundredth of relTol of M0's and E's units): on the enthalpy, E / M,
  // it grows as M0 / M, some twelve times by the bubble point, and the
  // stop's time carries that error over the enthalpy's rise Q / M.
  const double grown = m0 / (m0 - out * boiled);
  const double dh = 10 * c.relTol * (std::fabs(h0) + (b.h - h0)) * grown;
  EXPECT_NEAR(r.time, boiled, dh * (m0 - out * boiled) / kFire) << r.message;
  const std::string named = "M: the liquid-only contents at T = ";
  for (const std::string& part : {named, std::string("stand above their bubble point at the vessel's P = 3 bar"),
                                 std::string("contents that may boil, VALIDPHASES \"Vapor-Liquid\"")})
    EXPECT_NE(r.message.find(part), std::string::npos) << part << "\n" << r.message;
  // Its T there, in the message and at the stop, is the bubble point, to
  // the enthalpy's error over the heat capacity.
  EXPECT_NEAR(At(v.s.fs, "T"), b.t, dh / b.cp + 1e-6) << r.message;
  EXPECT_NEAR(At(v.s.fs, "TBUB"), b.t, 1e-9) << r.message;
  for (const std::string& before : {named, std::string("TBUB = ")}) {
    const size_t at = r.message.find(before);
    ASSERT_NE(at, std::string::npos) << before;
    EXPECT_NEAR(std::stod(r.message.substr(at + before.size())), b.t, dh / b.cp + 1e-3) << r.message;
  }
  // The path there: the holdup's line and the enthalpy's logarithm.
  const auto& t = v.run->Times();
  ASSERT_GT(t.size(), static_cast<size_t>(outputs));
  for (size_t k = 0; k < t.size(); ++k) {
    EXPECT_NEAR(v.run->Series(0)[k], m0 - out * t[k], 10 * c.relTol * m0) << t[k];
    const double left = m0 - out * t[k];
    EXPECT_NEAR(v.run->Series(1)[k], h0 + kFire / out * std::log(m0 / left), dh / grown * m0 / left) << t[k];
  }
}
INSTANTIATE_TEST_SUITE_P(Cut, VesselDrainedOnFire, ::testing::ValuesIn(DrainedCases()),
                         DrainedNamed);

// A liquid tank's feed cut and restored under its fire, from its steady
// state: the feed (and the stream FOUT it gives the contents, README) cut
// at 0.05 h and restored at 0.25 h, at once or by ramps over 0.05 h,
// while its outflow F_OUT stays given at 10 kmol/h.  The holdup follows
// the hand's integral of the feed less the outflow, and the contents'
// enthalpy the hand's energy balance M h' = f (hf - h) + Q, f the feed
// and hf its enthalpy (feed_cuts::MixedEnthalpy): the fire heats the fewer moles while cut, and the
// restored feed brings the contents back towards hf + Q / F on the
// residence time of what is left.  Their composition stays the feed's.
using feed_cuts::CutFlow;
using feed_cuts::FeedCut;
class VesselFeedCut : public ::testing::TestWithParam<std::tuple<const Tank*, FeedCut>> {};
TEST_P(VesselFeedCut, FollowsTheHandsBalances) {
  const auto& [tank, c] = GetParam();
  ShutInRun v(*tank);
  ASSERT_NO_FATAL_FAILURE(v.Start({tank, kF, c.relTol, true}));
  for (const char* path : {"M.M", "M.H_OUT"}) ASSERT_TRUE(v.run->Record(path)) << v.run->Report().message;
  const CutFlow fed{kF, c, 0.05, 0.25, 0.05};
  for (const std::string& path : {"M." + kFeed + "F", std::string("M.FOUT")})
    ASSERT_NO_FATAL_FAILURE(fed.Schedule(*v.run, path));
  const double m0 = v.steadyValue("M"), hf = tank->feedEnthalpy(), h0 = hf + kFire / kF;
  ASSERT_GT(m0 - kF * (fed.restoreAt - fed.cutAt), 0.5 * m0) << "the cut leaves the tank half full or more";
  constexpr double kEnd = 0.5;
  for (int k = 1; k <= 10; ++k) ASSERT_TRUE(v.run->IntegrateTo(kEnd * k / 10)) << v.run->Report().Summary();
  for (size_t k = 0; k < tank->names.size(); ++k)
    EXPECT_NEAR(At(v.s.fs, Of("Z_OUT", tank->names[k])), tank->z[k], 1e-9) << tank->names[k];
  const auto& times = v.run->Times();
  ASSERT_GT(times.size(), 10u);
  const std::vector<double> h = feed_cuts::MixedEnthalpy(
      fed, hf, kFire, [&](double at) { return m0 + fed.Integral(at) - kF * at; }, h0, times);
  const double within = 10 * c.relTol * (std::fabs(h0) + kFire / kF);
  for (size_t k = 0; k < times.size(); ++k) {
    SCOPED_TRACE(times[k]);
    EXPECT_NEAR(v.run->Series(0)[k], m0 + fed.Integral(times[k]) - kF * times[k], 10 * c.relTol * m0);
    EXPECT_NEAR(v.run->Series(1)[k], h[k], within);
  }
  // While cut, the fire heats what is left by Q / M0 or more per hour.
  EXPECT_GT(*std::max_element(h.begin(), h.end()), h0 + 0.9 * kFire * (fed.restoreAt - fed.cutAt) / m0);
}
INSTANTIATE_TEST_SUITE_P(Cut, VesselFeedCut,
                         ::testing::Combine(::testing::Values(&kLiquidBT, &kLiquidMW),
                                            ::testing::ValuesIn(feed_cuts::FeedCuts())),
                         feed_cuts::NameWith<Tank>);

// A liquid tank filled past its overflow: from its steady state its
// product F_OUT stepped to 0 at the start while the feed (and FOUT, the
// stream it gives the contents) stays at 10 kmol/h, the fire on, the
// level free.  The holdup rises on the hand's line M0 + F t until the
// liquid reaches the vessel's volume V, at t1 = (RHOL V - M0) / F, with
// nothing overflowing; from there the overflow takes the feed, its liquid
// standing within the overflow's band (0.1 % of V past it), M = RHOL VL.
// The contents started at hf + Q / F, where M h' = F (hf - h) + Q holds h
// still: their temperature stays.
class VesselFilled : public ::testing::TestWithParam<Drained> {};
TEST_P(VesselFilled, RisesOnTheHandsLineAndOverflowsTheFeedAtItsVolume) {
  const Drained& c = GetParam();
  ShutInRun v(*c.tank);
  ASSERT_NO_FATAL_FAILURE(v.Start({c.tank, kF, c.relTol, true}));
  zek::Flowsheet& fs = v.s.fs;
  for (const char* path : {"M.M", "M.FL_OVERFLOW", "M.T"}) ASSERT_TRUE(v.run->Record(path)) << v.run->Report().message;
  ASSERT_TRUE(v.run->Schedule("M.F_OUT", 0.0, 0.0)) << v.run->Report().message;
  const double m0 = v.steadyValue("M"), volume = At(fs, "V"), rhol = At(fs, "RHOL"), full = rhol * volume;
  const double t1 = (full - m0) / kF, t0 = v.steadyValue("T");
  ASSERT_GT(t1, 0.1) << "the steady tank stands well below its top";
  const int outputs = 20;
  for (int k = 1; k <= outputs; ++k)
    ASSERT_TRUE(v.run->IntegrateTo(2.0 * t1 * k / outputs)) << v.run->Report().Summary();
  const auto& t = v.run->Times();
  ASSERT_GT(t.size(), static_cast<size_t>(outputs));
  for (size_t k = 0; k < t.size(); ++k) {
    SCOPED_TRACE(t[k]);
    EXPECT_NEAR(v.run->Series(2)[k], t0, 1e-6);
    if (t[k] < 0.99 * t1) {
      EXPECT_NEAR(v.run->Series(0)[k], m0 + kF * t[k], 10 * c.relTol * full);
      EXPECT_EQ(v.run->Series(1)[k], 0.0);
    } else if (t[k] > 1.01 * t1) {
      EXPECT_GT(v.run->Series(0)[k], full);
      EXPECT_LT(v.run->Series(0)[k], 1.001 * full);
    }
  }
  // Settled: all the feed overflows, the liquid within the band.
  EXPECT_NEAR(At(fs, "FL_OVERFLOW"), kF, 10 * c.relTol * kF);
  EXPECT_NEAR(At(fs, "F_OUT"), 0.0, 1e-15);
  EXPECT_GT(At(fs, "VL"), volume);
  EXPECT_LT(At(fs, "VL"), 1.001 * volume);
  EXPECT_NEAR(At(fs, "M"), rhol * At(fs, "VL"), 1e-9 * full);
  for (size_t k = 0; k < c.tank->names.size(); ++k)
    EXPECT_NEAR(At(fs, Of("Z_OUT", c.tank->names[k])), c.tank->z[k], 1e-9) << c.tank->names[k];
}
std::vector<Drained> FilledCases() {
  std::vector<Drained> v;
  for (const Tank* tank : {&kLiquidBT, &kLiquidMW})
    for (double relTol : {1e-4, 1e-6, 1e-8}) v.push_back({tank, 0.0, relTol});
  return v;
}
INSTANTIATE_TEST_SUITE_P(Overflow, VesselFilled, ::testing::ValuesIn(FilledCases()), [](const auto& i) {
  return std::string(i.param.tank->name) + "_relTol_1em" +
         std::to_string(static_cast<int>(std::lround(-std::log10(i.param.relTol))));
});

// A given value changed between two calls of a run, or by the schedule,
// is checked as at the start, by path, before any step is taken from it.
// The feed comes by its enthalpy, with no given temperature; the heating
// medium's inlet temperature is given, and no equation of the fired
// vessel reads it (the schedule refuses to step it), but a fresh start
// refuses it at 0 K, and so does the run.  The feed's enthalpy given at 0
// is below the least of any state of benzene and toluene 40/60 (0.00446
// GJ/kmol, their liquid's near 0 K).
using changed_value::Change;
class VesselChange : public ::testing::TestWithParam<Change> {};

// The vessel's boiling steady state, run from it to kSpan / 2.
struct Running {
  Row r = Boiling();
  input_list::Sheet s{r};
  zek::IntegrationOptions o;
  std::unique_ptr<zek::Integrator> run;
  void Start() {
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
    const zek::SolveResult steady = zek::SolveSteadyState(s.fs);
    ASSERT_TRUE(steady.ok) << steady.message;
    o.start = zek::IntegrationOptions::Start::Steady;
    run = std::make_unique<zek::Integrator>(s.fs, o);
    ASSERT_TRUE(run->Start()) << run->Report().message;
    ASSERT_TRUE(run->IntegrateTo(kSpan / 2)) << run->Report().Summary();
  }
};

TEST_P(VesselChange, IsCheckedByPathBeforeAnyStep) {
  const Change& c = GetParam();
  Running v;
  ASSERT_NO_FATAL_FAILURE(v.Start());
  const double m = At(v.s.fs, "M");
  ASSERT_NO_FATAL_FAILURE(changed_value::ExpectRefusedBeforeAnyStep(v.s.fs, *v.run, v.o, "M." + c.path, c.value, kSpan,
                                                                    c.unread, [&] { EXPECT_EQ(At(v.s.fs, "M"), m); }));
}
// The same kinds as the end of a ramp of the schedule: refused where the
// ramp begins.
TEST_P(VesselChange, RampedToIsRefusedWhereTheRampBegins) {
  const Change& c = GetParam();
  Running v;
  ASSERT_NO_FATAL_FAILURE(v.Start());
  ASSERT_NO_FATAL_FAILURE(
      ramped_bad_value::ExpectRefusedWhereTheRampBegins(v.s.fs, *v.run, "M." + c.path, c.value, kSpan, c.unread));
}

INSTANTIATE_TEST_SUITE_P(Kinds, VesselChange,
                         ::testing::Values(Change{"negative_feed", kFeed + "F", -100.0},
                                           Change{"undefined_feed", kFeed + "F", NAN},
                                           Change{"medium_at_0_K", "TMED_IN", -273.15, true},
                                           Change{"no_length", "L", 0.0},
                                           Change{"no_diameter", "DIAM", 0.0},
                                           Change{"negative_outflow", "FOUT", -1.0},
                                           Change{"enthalpy_below_any_state", kFeed + "H", 0.0}),
                         changed_value::NameOf);

// The feed cut while the stream FOUT it gives the contents stays given
// (README: FOUT follows the mixed feed) would take moles in by FOUT that
// the energy balance, reading the feeds, does not bring: the holdup held
// while its energy drained toward 0 K.  Refused before any step, naming
// FOUT, the feeds' sum and what to give: between two calls, by the
// schedule (the run goes on to the cut and stops there) and at a fresh
// start.  The boiling tank held at its LEVEL, which went on to draw
// vapour in by its outflow, is refused so too.  Cut with the feed, FOUT
// drains the liquid tank on the hand's line, M0 - 10 t from the cut, and
// the run stops empty at M0 / 10 after it, naming its outflow.
void ExpectNamesBoth(const std::string& said) {
  for (const std::string part : {"M: the stream that feeds the contents, FOUT = 10 kmol/h",
                                 "the sum of IN_F's F = 0 kmol/h", "give FOUT = 0 kmol/h with the feeds"})
    EXPECT_NE(said.find(part), std::string::npos) << part << "\n" << said;
}
void ExpectFeedApartFromFoutRefused(zek::Flowsheet& fs, zek::Integrator& run, const zek::IntegrationOptions& o,
                                    double until, const std::function<void()>& stayed) {
  const std::string feed = "M." + kFeed + "F";
  const int steps = run.Report().steps;
  const double t = run.Time(), at = t + 0.5 * (until - t);
  ASSERT_TRUE(fs.SetValue(feed, KRValue(0.0))) << fs.Error();
  EXPECT_FALSE(run.IntegrateTo(until));
  EXPECT_NE(run.Report().message.find("changed since the last output time (" + feed + ")"), std::string::npos)
      << run.Report().message;
  ExpectNamesBoth(run.Report().message);
  EXPECT_EQ(run.Report().steps, steps);
  EXPECT_DOUBLE_EQ(run.Time(), t);
  stayed();
  ASSERT_TRUE(fs.SetValue(feed, KRValue(kF))) << fs.Error();
  ASSERT_TRUE(run.Schedule(feed, at, 0.0)) << run.Report().message;
  EXPECT_FALSE(run.IntegrateTo(until));
  EXPECT_NE(run.Report().message.find("or by the schedule (" + feed + ")"), std::string::npos)
      << run.Report().message;
  ExpectNamesBoth(run.Report().message);
  EXPECT_DOUBLE_EQ(run.Time(), at);
  stayed();
  run.ClearSchedule();
  ASSERT_TRUE(fs.SetValue(feed, KRValue(0.0))) << fs.Error();
  zek::Integrator again(fs, o);
  EXPECT_FALSE(again.Start());
  ExpectNamesBoth(again.Report().message);
}
TEST(VesselChange, AFeedCutApartFromFoutIsRefusedNamingBoth) {
  Running v;
  ASSERT_NO_FATAL_FAILURE(v.Start());
  const double m = At(v.s.fs, "M");
  ASSERT_NO_FATAL_FAILURE(
      ExpectFeedApartFromFoutRefused(v.s.fs, *v.run, v.o, kSpan, [&] { EXPECT_NEAR(At(v.s.fs, "M"), m, 1e-6 * m); }));
}
// The composition ZOUT given apart from the feeds' (benzene 0.5 where the
// feed brings 0.4), between two calls: refused before any step, naming
// ZOUT, the feeds' mixed composition and what to give; and so at a fresh
// start.
TEST(VesselChange, AZoutApartFromTheFeedsIsRefusedNamingBoth) {
  ShutInRun v(kLiquidBT);
  ASSERT_NO_FATAL_FAILURE(v.Start({&kLiquidBT, kF, 1e-6, true}));
  ASSERT_TRUE(v.run->IntegrateTo(0.1)) << v.run->Report().Summary();
  const int steps = v.run->Report().steps;
  for (const auto& [name, z] : std::vector<std::pair<const char*, double>>{{"BENZENE", 0.5}, {"TOLUENE", 0.5}})
    ASSERT_TRUE(v.s.fs.SetValue("M." + Of("ZOUT", name), KRValue(z))) << v.s.fs.Error();
  EXPECT_FALSE(v.run->IntegrateTo(0.2));
  EXPECT_EQ(v.run->Report().steps, steps);
  zek::Integrator again(v.s.fs, {});
  EXPECT_FALSE(again.Start());
  for (const std::string& said : {v.run->Report().message, again.Report().message})
    for (const std::string part : {"M: the composition that feeds the contents, ZOUT(\"BENZENE\") = 0.5",
                                   "is not the feeds' mixed one, 0.4", "give ZOUT(\"BENZENE\") = 0.4 with the feeds"})
      EXPECT_NE(said.find(part), std::string::npos) << part << "\n" << said;
}
class VesselFeedApartFromFout : public ::testing::TestWithParam<double> {};
TEST_P(VesselFeedApartFromFout, IsRefusedAndCutWithItTheTankEmptiesOnTheHandsLine) {
  const double relTol = GetParam();
  ShutInRun v(kLiquidBT);
  ASSERT_NO_FATAL_FAILURE(v.Start({&kLiquidBT, kF, relTol, true}));
  ASSERT_TRUE(v.run->IntegrateTo(0.1)) << v.run->Report().Summary();
  const double m0 = v.steadyValue("M");
  zek::IntegrationOptions o;
  o.relTol = relTol;
  o.absTol = relTol / 100;
  ASSERT_NO_FATAL_FAILURE(ExpectFeedApartFromFoutRefused(v.s.fs, *v.run, o, 0.2, [&] {
    EXPECT_EQ(At(v.s.fs, "M"), m0);
  }));
  // Stopped at the schedule's cut, 0.15 h; the feed left at 0 on the
  // sheet: cut FOUT with it and put the fire out.
  const double cut = v.run->Time();
  EXPECT_DOUBLE_EQ(cut, 0.15);
  for (const char* path : {"M.FOUT", "M.QR"}) ASSERT_TRUE(v.s.fs.SetValue(path, KRValue(0.0))) << v.s.fs.Error();
  const double empty = cut + m0 / kF;
  for (int k = 1; k <= 9; ++k) {
    const double t = cut + 0.1 * k * (empty - cut);
    ASSERT_TRUE(v.run->IntegrateTo(t)) << v.run->Report().Summary();
    EXPECT_NEAR(At(v.s.fs, "M"), m0 - kF * (t - cut), 10 * relTol * m0) << t;
    EXPECT_NEAR(At(v.s.fs, "T"), v.steadyValue("T"), 1e-6) << t;
  }
  EXPECT_FALSE(v.run->IntegrateTo(2.0 * empty));
  const zek::IntegrationReport& r = v.run->Report();
  EXPECT_NEAR(r.time, empty, 10 * relTol * empty) << r.message;
  for (const std::string part : {"M ran dry, M.M = ", "M.F_OUT = 10", "give a smaller one"})
    EXPECT_NE(r.message.find(part), std::string::npos) << part << "\n" << r.message;
}
INSTANTIATE_TEST_SUITE_P(Tolerances, VesselFeedApartFromFout, ::testing::Values(1e-4, 1e-6, 1e-8),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(i.param))));
                         });


// Every given value the boiling vessel's run under its fire weighs, changed
// between two calls to each kind it cannot be, is refused by path before any
// step, as a start refuses it (run_given_sweep.h).
TEST(VesselGivenSweep, EveryValueChangedDuringTheRunIsRefusedByPath) {
  Row r = Boiling();
  input_list::Sheet s{r};
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult steady = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(steady.ok) << steady.message;
  zek::IntegrationOptions o;
  o.start = zek::IntegrationOptions::Start::Steady;
  run_given_sweep::ExpectEveryGivenValueRefusedBetweenCalls(s.fs, run_given_sweep::RunTo(s.fs, o, kSpan / 2), kSpan);
}

}  // namespace
