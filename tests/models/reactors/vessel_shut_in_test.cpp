// A boiling two-phase stirred tank shut in: its feed and both phase
// outflows cut to nothing (or to a 1e-9 kmol/h trickle), a fire's duty on
// it, run from the holdup of its steady state.  The product carries no
// flow, yet its composition and enthalpy stay tied: the contents' own.
// Reopened, it settles back at the steady state it was shut in from.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "platform/zek/zek_integrator.h"
#include "tests/models/input_list.h"
#include "tests/support/changed_value.h"
#include "tests/support/model_sheet.h"

namespace {

using input_list::Row;
using input_list::Values;
using model_sheet::Join;

std::string Of(const std::string& member, const std::string& c) { return member + "(\"" + c + "\")"; }
double At(zek::Flowsheet& fs, const std::string& path) { return input_list::ValueAt(fs, path); }

const std::vector<const char*> kNames = {"BENZENE", "TOLUENE"};
const std::vector<double> kZ = {0.4, 0.6};
constexpr double kF = 10.0, kP = 1.01325;
constexpr double kFire = 0.05;  // GJ/h
constexpr double kSpan = 0.1;   // h
const std::string kFeed = "IN_F.CONNECTION(\"f1\").";

// Benzene and toluene 40/60 at 100 C and 1.5 bar, 10 kmol/h, heated by
// the fire at a level of 1 m in a vertical vessel of DIAM 1 m and L 2 m.
Row Boiling() {
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  const double h = pkg.EquilibriumEnthalpy(100.0, 1.5, kZ);
  return {.name = "REACTORBASE2_shut_in",
          .type = "REACTORBASE2",
          .components = "BENZENE\"TOLUENE\"",
          .options = {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue("Vapor-Liquid")}},
          .stubs = {{"IN_F", "f1"}},
          .fixes = Join({{{kFeed + "F", kF}, {kFeed + "H", h}, {kFeed + "P", 1.5}},
                         {{Of(kFeed + "Z", "BENZENE"), kZ[0]}, {Of(kFeed + "Z", "TOLUENE"), kZ[1]}},
                         {{"FOUT", kF}, {Of("ZOUT", "BENZENE"), kZ[0]}, {Of("ZOUT", "TOLUENE"), kZ[1]}},
                         {{"P", kP}, {"L", 2.0}, {"DIAM", 1.0}, {"QR", kFire}, {"LEVEL", 1.0}}})};
}

struct ShutIn {
  double flow;  // kmol/h in, and out split evenly between the phases
  double relTol;
};
void PrintTo(const ShutIn& c, std::ostream* os) { *os << "flow " << c.flow << ", relTol " << c.relTol; }
class VesselShutIn : public ::testing::TestWithParam<ShutIn> {};

// The vessel's boiling steady state, then everything in and out cut to
// `c.flow` from its steady holdup: closed in its volume, its level and
// pressure follow from the holdup.
struct ShutInRun {
  Row r = Boiling();
  input_list::Sheet s{r};
  Values steady;  // the steady state's level, pressure and holdup
  std::unique_ptr<zek::Integrator> run;
  void Start(const ShutIn& c) {
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
    const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
    ASSERT_TRUE(solved.ok) << solved.message;
    for (const char* path : {"LEVEL", "P", "M", "E", "T", "FL_OUTR", "FV_OUTR"}) steady.push_back({path, At(s.fs, path)});
    Values initial;
    for (const char* name : kNames) initial.push_back({Of("MC", name), At(s.fs, Of("MC", name))});
    initial.push_back({"E", At(s.fs, "E")});
    ASSERT_GT(At(s.fs, "M"), 1.0);
    for (const auto& [path, v] : initial) {
      ASSERT_TRUE(s.spec(path, ZQ_Initial)) << s.error;
      ASSERT_TRUE(s.fs.SetValue("M." + path, KRValue(v))) << s.fs.Error();
    }
    ASSERT_TRUE(s.spec("LEVEL", ZQ_Free)) << s.error;
    ASSERT_TRUE(s.spec("P", ZQ_Free)) << s.error;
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
  static Values Cut(double flow) {
    return {{kFeed + "F", flow}, {"FOUT", flow}, {"FL_OUTR", flow / 2}, {"FV_OUTR", flow / 2}};
  }
  double steadyValue(const std::string& path) const {
    for (const auto& [p, v] : steady)
      if (p == path) return v;
    return NAN;
  }
};

TEST_P(VesselShutIn, HoldsItsMolesAndLetsTheContentsStateOut) {
  const ShutIn c = GetParam();
  ShutInRun v;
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
    // The product leaves at the contents' state; a trickle mixes its
    // phases' share flow / 1e-5 kmol/h at most.
    const double lean = c.flow / 1e-5;
    for (const char* name : kNames)
      EXPECT_NEAR(At(fs, Of("OUT_P.Z", name)), At(fs, Of("Z_OUT", name)), 1e-12 + lean) << name;
    const double spread = std::fabs(At(fs, "HV") - At(fs, "HL"));
    EXPECT_NEAR(At(fs, "OUT_P.H"), At(fs, "H_OUT"), 1e-12 + lean * spread);
  }
}

// Reopened after the shut-in: the feed and the phase outflows ramped back
// over kSpan to the steady state's (the vapour's and the liquid's shares
// of it), the fire still on.  The moles in and out balance, so the holdup
// stays where the shut-in left it, the steady state's, and the heat the
// fire added while shut in leaves with the hotter outflows: the vessel
// settles back at the steady state it was shut in from, its level,
// pressure and temperature.  (Opened at once, the restart finds no
// consistent point: the product's density jumps from the contents' mix to
// the outflows', and the stop names the product's volume and the step.)
TEST_P(VesselShutIn, ReopenedSettlesBackAtItsSteadyState) {
  const ShutIn c = GetParam();
  ShutInRun v;
  ASSERT_NO_FATAL_FAILURE(v.Start(c));
  zek::Flowsheet& fs = v.s.fs;
  ASSERT_TRUE(v.run->IntegrateTo(kSpan)) << v.run->Report().Summary();
  ASSERT_GT(At(fs, "P"), v.steadyValue("P") + 1e-3) << "the fire raised the shut-in vessel's pressure";
  // The steady state's outflows: the liquid's and the vapour's.
  Values reopened = {{kFeed + "F", kF}, {"FOUT", kF}};
  reopened.push_back({"FL_OUTR", v.steadyValue("FL_OUTR")});
  reopened.push_back({"FV_OUTR", v.steadyValue("FV_OUTR")});
  for (const auto& [path, x] : reopened) ASSERT_TRUE(v.run->Ramp("M." + path, kSpan, 2 * kSpan, x)) << v.run->Report().message;
  const double residence = v.steadyValue("M") / kF;
  ASSERT_TRUE(v.run->IntegrateTo(2 * kSpan + 20 * residence)) << v.run->Report().Summary();
  // Twenty residence times take the shut-in's rise (0.13 bar) down by
  // e^-20, far below these; the run's own error is below them at every
  // relTol.
  EXPECT_NEAR(At(fs, "M"), v.steadyValue("M"), 1e-4 * v.steadyValue("M"));
  EXPECT_NEAR(At(fs, "LEVEL"), v.steadyValue("LEVEL"), 1e-4);
  EXPECT_NEAR(At(fs, "P"), v.steadyValue("P"), 1e-5 * v.steadyValue("P"));
  EXPECT_NEAR(At(fs, "T"), v.steadyValue("T"), 1e-3);
}
std::vector<ShutIn> Cases() {
  std::vector<ShutIn> v;
  for (double flow : {0.0, 1e-9})
    for (double relTol : {1e-4, 1e-6, 1e-8}) v.push_back({flow, relTol});
  return v;
}
INSTANTIATE_TEST_SUITE_P(Cut, VesselShutIn, ::testing::ValuesIn(Cases()), [](const auto& info) {
  return std::string(info.param.flow == 0.0 ? "no_flow" : "trickle_1em9") + "_relTol_1em" +
         std::to_string(static_cast<int>(std::lround(-std::log10(info.param.relTol))));
});

// A given value changed between two calls of a run is checked as at the
// start, by path, before any step is taken from it.  The feed cut to 0
// is within its range.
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
  ASSERT_NO_FATAL_FAILURE(changed_value::ExpectRefusedBeforeAnyStep(v.s.fs, *v.run, v.o, "M." + c.path, c.value, kSpan));
  EXPECT_EQ(At(v.s.fs, "M"), m);
}

INSTANTIATE_TEST_SUITE_P(Kinds, VesselChange,
                         ::testing::Values(Change{"negative_feed", kFeed + "F", -100.0},
                                           Change{"undefined_feed", kFeed + "F", NAN},
                                           Change{"no_length", "L", 0.0},
                                           Change{"no_diameter", "DIAM", 0.0},
                                           Change{"negative_outflow", "FOUT", -1.0}),
                         changed_value::NameOf);

// The feed cut to 0 is within its range, but the vessel stays held at its
// LEVEL with FOUT still given: what leaves the liquid must be made up by
// vapour drawn in by its outflow, which cannot reverse.  The run stops at
// the cut naming it, where it went on before (some 10^6 steps for 0.01 h,
// every other one refused on the product's molar volume below 0).
TEST(VesselChange, AFeedCutTo0StopsNamingTheVapourThatWouldEnter) {
  Running v;
  ASSERT_NO_FATAL_FAILURE(v.Start());
  ASSERT_TRUE(v.s.fs.SetValue("M." + kFeed + "F", KRValue(0.0))) << v.s.fs.Error();
  EXPECT_FALSE(v.run->IntegrateTo(kSpan));
  const std::string& m = v.run->Report().message;
  EXPECT_NEAR(v.run->Report().time, kSpan / 2, 1e-9) << m;
  for (const std::string& part : std::vector<std::string>{"M.FV_OUT = -", "left its bounds [0, ", "M." + kFeed + "F (10 to 0)"})
    EXPECT_NE(m.find(part), std::string::npos) << part << "\n" << m;
}

}  // namespace
