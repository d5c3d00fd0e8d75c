// A packed stage used as a flash drum (the README's first flowsheet), its
// one feed named in ONS and given by its flash temperature T_ONC on FON at
// the stage's pressure, no duty: water beside toluene, n-hexane or benzene,
// half and half, fed as vapour at 1 atm.  Above its dew point the drum
// gets vapour alone and stands dry, all that enters leaving as vapour at
// the feed's temperature; just below it the first liquid stands beside the
// vapour at that temperature.  Each phase set solves from the defaults to
// its own split at the feed's temperature:
//  - "Vapor-Liquid": the package's flash (its Rachford-Rice split; its dew
//    point the root of sum z_i / K_i = 1 at P).  Water beside toluene has
//    a narrow range between its bubble and dew points (some 104.4 and
//    105.3 C): at 90 C and 2 K below the dew point all of the feed
//    condenses, and no vapour stands at P over the liquid that the
//    packing's weir holds.  That drum has no steady state, and its solve
//    fails naming the stage's contents below their bubble point;
//  - "Vapor-Liquid-Liquid" and "Vapor-Liquid-FreeWater": the liquids
//    taken as immiscible (the test's own, from the package's vapour
//    pressures): the dew point is where the first pure liquid's vapour
//    pressure is its share of P, and below it that liquid stands alone
//    beside a vapour holding it at Psat_i(T) / P and all of the other.
// The same dry and just-wet feeds of water beside toluene go through a
// simple tray that no vapour rises through.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_messages.h"
#include "tests/models/input_list.h"
#include "tests/support/water_toluene.h"

namespace {

using input_list::Row;
using water_toluene::Of;
using water_toluene::Psat;

constexpr double kFlow = 100.0;  // kmol/h
constexpr double kP = 1.01325;   // bar
constexpr double kWater = 0.5;

const char* const kOthers[] = {"TOLUENE", "N-HEXANE", "BENZENE"};
const char* const kPhaseSets[] = {"Vapor-Liquid", "Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater"};

bool OneLiquid(const std::string& phases) { return phases == "Vapor-Liquid"; }
std::vector<double> Z() { return {kWater, 1.0 - kWater}; }
ferrant::PropertyPackage Package(const char* other) {
  return ferrant::PropertyPackage({ferrant::FindComponent("WATER"), ferrant::FindComponent(other)});
}

// Bisection of a rising `f` for its root between lo and hi.
template <class F>
double Root(F f, double lo, double hi) {
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (f(mid) > 0.0 ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
}

// The dew point at P: one liquid, the package's sum z_i / K_i at the
// liquid the dew leaves (by the split's own x); the immiscible liquids,
// the higher of the two points where a pure liquid's vapour pressure is
// its share of P.
double DewPoint(const char* other, const std::string& phases) {
  const std::vector<double> z = Z();
  if (OneLiquid(phases)) {
    const ferrant::PropertyPackage pkg = Package(other);
    // Above the dew point the split is all vapour.
    return Root([&](double t) { return pkg.RachfordRice(t, kP, z).beta < 1.0 ? -1.0 : 1.0; }, 0.0, 250.0);
  }
  const double w = Root([&](double t) { return Psat("WATER", t) - z[0] * kP; }, 0.0, 250.0);
  const double o = Root([&](double t) { return Psat(other, t) - z[1] * kP; }, 0.0, 250.0);
  return std::max(w, o);
}

// Whether the feed condenses whole at T: one liquid, the package's split
// holds no vapour (its share of vapour 0, or below 0 short of the bubble
// point).
bool AllCondenses(const char* other, const std::string& phases, double t) {
  return OneLiquid(phases) && Package(other).RachfordRice(t, kP, Z()).beta <= 0.0;
}

// The vapour that leaves at T: all of it above the dew point; below it
// the package's split (one liquid), or the pure liquid that condenses
// first beside a vapour holding it at Psat(T) / P.
double Vapour(const char* other, const std::string& phases, double t) {
  const std::vector<double> z = Z();
  if (t >= DewPoint(other, phases)) return kFlow;
  if (OneLiquid(phases)) return kFlow * Package(other).RachfordRice(t, kP, z).beta;
  const double yw = Psat("WATER", t) / kP, yo = Psat(other, t) / kP;
  // The component that condenses is the one whose share of P its vapour
  // pressure falls short of; the other leaves whole in the vapour.
  return yw < z[0] ? kFlow * z[1] / (1.0 - yw) : kFlow * z[0] / (1.0 - yo);
}

struct Case {
  const char* other;
  const char* phases;
  double t;         // the feed's flash temperature, C
  const char* tag;  // how t was chosen
  bool tray = false;  // a simple tray (no vapour rising through it) in the packing's place
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << (c.tray ? "tray: " : "packing: ") << "water beside " << c.other << " under " << c.phases << ", fed at "
      << c.t << " C (" << c.tag << ")";
}
std::string CaseName(const ::testing::TestParamInfo<Case>& i) {
  std::string n = std::string(i.param.tray ? "tray_" : "") + i.param.other + "_" + i.param.phases + "_" + i.param.tag;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}
std::vector<Case> Cases() {
  std::vector<Case> v;
  for (const char* other : kOthers)
    for (const char* phases : kPhaseSets) {
      v.push_back({other, phases, 90.0, "90C"});
      v.push_back({other, phases, 110.0, "110C"});
      v.push_back({other, phases, 130.0, "130C"});
      const double dew = DewPoint(other, phases);
      v.push_back({other, phases, dew + 2.0, "2K_above_dew"});
      v.push_back({other, phases, dew - 2.0, "2K_below_dew"});
    }
  // The weeping tray's liquid start (its level at the split's liquid) is
  // the packing's otherwise: water beside toluene, dry and just wet.
  for (const char* phases : kPhaseSets)
    for (double t : {110.0, 130.0}) v.push_back({"TOLUENE", phases, t, t == 110.0 ? "110C" : "130C", true});
  for (const char* phases : kPhaseSets) {
    const double dew = DewPoint("TOLUENE", phases);
    v.push_back({"TOLUENE", phases, dew + 2.0, "2K_above_dew", true});
  }
  return v;
}

Row DrumRow(const Case& c) {
  const std::string f = "FON.CONNECTION(\"f1\").";
  const std::vector<double> z = Z();
  Row r{.name = "drum", .type = "STAGE", .components = std::string("WATER\"") + c.other + "\""};
  r.options = {{"STAGENUMBER", KRValue(2)}, {"STAGETYPE", KRValue(c.tray ? 0 : 2)},
               {"ONS", ZQ_StrSetValue("f1\"")}, {"VALIDPHASES", KRValue(c.phases)}};
  r.stubs = {{"FON", "f1"}};
  r.fixes = {{f + "F", kFlow},    {"T_ONC(\"f1\")", c.t}, {"VAPOUT.P", kP},      {"LIQIN.F", 0.0},
             {"LIQIN.H", 0.0},    {"VAPIN.H", 0.0},       {"DIAM", 1.0},         {"HT", 0.6},
             {"STAGEAREA", 0.6},  {"L_WEIR", 0.7},        {"HT_WEIR", 0.05},     {"EFFO", 1.0},
             {"QR", 0.0}};
  if (c.tray) {
    // No vapour rises through its holes; the orifice reads the vapour's
    // molar density, given as the package's at the feed.
    const double rhoV = Package(c.other).VapourMolarDensity(c.t, kP, z).v;
    r.fixes.insert(r.fixes.end(), {{"VAPIN.P", kP + 0.01}, {"RHOVIN", rhoV}, {"VAPIN.F", 0.0}});
  } else {
    r.fixes.push_back({"P_DIFF", 0.0});
  }
  for (const std::string& port : {f + "Z", std::string("LIQIN.Z"), std::string("VAPIN.Z")}) {
    r.fixes.push_back({Of(port, "WATER"), z[0]});
    r.fixes.push_back({Of(port, c.other), z[1]});
  }
  return r;
}

class VapourFedDrum : public ::testing::TestWithParam<Case> {};

TEST_P(VapourFedDrum, SolvesFromTheDefaultsToTheSplitAtTheFeedsTemperature) {
  const Case& c = GetParam();
  const Row r = DrumRow(c);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  // A feed that condenses whole at no duty is refused by its given values
  // before any Newton step.
  if (AllCondenses(c.other, c.phases, c.t)) {
    EXPECT_FALSE(s.square());
    EXPECT_NE(s.error.find("given values that cannot be together"), std::string::npos) << s.error;
    EXPECT_NE(s.error.find("the stage's contents stay below their bubble point"), std::string::npos) << s.error;
    return;
  }
  ASSERT_TRUE(s.square()) << s.error;
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(solved.ok) << solved.message;
  EXPECT_LE(solved.newton.iterations, 30);
  // No duty, one feed flashed at the stage's P: the drum stands at its T.
  EXPECT_NEAR(input_list::ValueAt(s.fs, "T"), c.t, 1e-6);
  // One liquid is the package's own split; the immiscible liquids hold a
  // few thousandths of each other, which moves the vapour by as much.
  const double vapour = Vapour(c.other, c.phases, c.t);
  const double tolerance = OneLiquid(c.phases) ? 1e-5 * kFlow : 2e-2 * kFlow;
  EXPECT_NEAR(input_list::ValueAt(s.fs, "VAPOUT.F"), vapour, tolerance);
}
INSTANTIATE_TEST_SUITE_P(Feeds, VapourFedDrum, ::testing::ValuesIn(Cases()), CaseName);

// A vessel (a sump, STAGETYPE 3, or a top vessel, 1) fed vapour alone on
// FON by its flash temperature at no duty: water beside toluene, n-hexane
// or benzene at 1 atm, half and half, and propane beside n-butane at 10
// bar.  Past the dew point all that enters leaves as vapour, and the
// vessel stands dry:
//  - its LEVEL left to the solve and its draw d1 on LIQDRAW given at 0, or
//    its LEVEL given at 0, it solves from the defaults to the hand split
//    under "Vapor-Liquid": all of the feed vapour at the feed's
//    temperature and composition, no liquid, LEVEL 0;
//  - its LEVEL given above 0 (the vessel's list), no liquid can stand at
//    it: the given values are refused before any Newton step, naming the
//    vessel, the LEVEL, the feed's dew point (the hand one: the package's
//    flash under "Vapor-Liquid", the immiscible liquids' under two liquids
//    or free water, within the few tenths of a K the liquids' mutual
//    solubility moves it) and the draw to give at 0 in its place.  So is a
//    feed 2 K below the dew point heated past it, by the duty that brings
//    its liquid at the feed's temperature to vapour 5 K past the dew
//    point; fed at no duty 2 K below it, the vessel at its LEVEL solves to
//    the package's split there (water beside toluene, whose bubble point
//    lies within 1 K of its dew point, condenses whole there, and is
//    refused below its bubble point).
struct Pair {
  const char* tag;
  const char* a;
  const char* b;
  double za;
  double p;  // bar
  std::vector<double> z() const { return {za, 1.0 - za}; }
  ferrant::PropertyPackage package() const {
    return ferrant::PropertyPackage({ferrant::FindComponent(a), ferrant::FindComponent(b)});
  }
  bool water() const { return std::string(a) == "WATER"; }
};
const Pair kPairs[] = {{"water_toluene", "WATER", "TOLUENE", 0.5, kP},
                       {"water_n_hexane", "WATER", "N-HEXANE", 0.5, kP},
                       {"water_benzene", "WATER", "BENZENE", 0.5, kP},
                       {"propane_n_butane", "PROPANE", "N-BUTANE", 0.5, 10.0}};

// The dew point of the pair at its P: the package's split under one
// liquid, the immiscible liquids' otherwise (water beside a hydrocarbon).
double DewOf(const Pair& q, const std::string& phases) {
  const std::vector<double> z = q.z();
  if (OneLiquid(phases)) {
    const ferrant::PropertyPackage pkg = q.package();
    return Root([&](double t) { return pkg.RachfordRice(t, q.p, z).beta < 1.0 ? -1.0 : 1.0; }, -100.0, 300.0);
  }
  const double w = Root([&](double t) { return Psat(q.a, t) - z[0] * q.p; }, -100.0, 300.0);
  const double o = Root([&](double t) { return Psat(q.b, t) - z[1] * q.p; }, -100.0, 300.0);
  return std::max(w, o);
}

enum class Held { LevelOpen, LevelZero, LevelGiven, LevelGivenHeated };
struct VesselCase {
  Pair pair;
  const char* phases;
  bool sump;     // a sump (3), or a top vessel (1)
  double above;  // K, the feed's temperature past the dew point (below 0: under it)
  Held held;
};
void PrintTo(const VesselCase& c, std::ostream* os) {
  *os << (c.sump ? "sump" : "top vessel") << " of " << c.pair.tag << " under " << c.phases << ", fed "
      << c.above << " K past the dew point, "
      << (c.held == Held::LevelOpen    ? "its draw given at 0"
          : c.held == Held::LevelZero  ? "its LEVEL given at 0"
          : c.held == Held::LevelGiven ? "its LEVEL given"
                                       : "its LEVEL given, heated");
}
std::string VesselName(const ::testing::TestParamInfo<VesselCase>& i) {
  const VesselCase& c = i.param;
  std::string n = std::string(c.sump ? "sump_" : "top_vessel_") + c.pair.tag + "_" + c.phases + "_" +
                  (c.above < 0.0 ? "below_" : "above_") + std::to_string(static_cast<int>(std::fabs(c.above))) +
                  "K" + (c.held == Held::LevelOpen    ? "_draw_0"
                   : c.held == Held::LevelZero  ? "_level_0"
                   : c.held == Held::LevelGiven ? "_level"
                                                : "_level_heated");
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

// The feed's temperature and the duty: none, or (heated) the one that
// brings the feed, taken all liquid at its temperature (the least it can
// bring), to vapour 5 K past its dew point.
double FeedT(const VesselCase& c) { return DewOf(c.pair, c.phases) + c.above; }
double Duty(const VesselCase& c) {
  if (c.held != Held::LevelGivenHeated) return 0.0;
  const ferrant::PropertyPackage pkg = c.pair.package();
  const std::vector<double> z = c.pair.z();
  const double dew = DewOf(c.pair, c.phases);
  return kFlow * (pkg.VapourEnthalpy(dew + 5.0, z).v - pkg.LiquidEnthalpy(FeedT(c), z).v);
}

Row VesselRow(const VesselCase& c) {
  const std::string f = "FON.CONNECTION(\"f1\").";
  const Pair& q = c.pair;
  const std::vector<double> z = q.z();
  Row r{.name = "vessel", .type = "STAGE", .components = std::string(q.a) + "\"" + q.b + "\""};
  r.options = {{"STAGENUMBER", KRValue(c.sump ? 3 : 1)}, {"STAGETYPE", KRValue(c.sump ? 3 : 1)},
               {"ONS", ZQ_StrSetValue("f1\"")}, {"VALIDPHASES", KRValue(c.phases)}};
  r.stubs = {{"FON", "f1"}, {"LIQDRAW", "d1"}};
  r.fixes = {{f + "F", kFlow}, {"T_ONC(\"f1\")", FeedT(c)}, {"VAPOUT.P", q.p}, {"LIQIN.F", 0.0},
             {"LIQIN.H", 0.0}, {"VAPIN.H", 0.0},             {"DIAM", 1.0},     {"HT", 0.6},
             {"EFFO", 1.0},    {"QR", Duty(c)}};
  if (c.sump) {
    r.fixes.push_back({"P_DIFF", 0.0});
  } else {
    // No vapour rises through the top vessel's orifice, of the feed's
    // vapour density.
    const double rhoV = q.package().VapourMolarDensity(FeedT(c), q.p, z).v;
    r.fixes.insert(r.fixes.end(), {{"VAPIN.P", q.p + 0.01}, {"RHOVIN", rhoV}, {"VAPIN.F", 0.0}});
  }
  if (c.held == Held::LevelOpen)
    r.fixes.push_back({"LIQDRAW.CONNECTION(\"d1\").F", 0.0});
  else
    r.fixes.push_back({"LEVEL", c.held == Held::LevelZero ? 0.0 : 0.3});
  for (const std::string& port : {f + "Z", std::string("LIQIN.Z"), std::string("VAPIN.Z")}) {
    r.fixes.push_back({Of(port, q.a), z[0]});
    r.fixes.push_back({Of(port, q.b), z[1]});
  }
  return r;
}

std::vector<VesselCase> VesselCases() {
  std::vector<VesselCase> v;
  for (const Pair& q : kPairs)
    for (bool sump : {true, false}) {
      for (double above : {2.0, 20.0}) v.push_back({q, "Vapor-Liquid", sump, above, Held::LevelOpen});
      v.push_back({q, "Vapor-Liquid", sump, 2.0, Held::LevelZero});
      for (const char* phases : kPhaseSets) {
        if (!OneLiquid(phases) && !q.water()) continue;
        v.push_back({q, phases, sump, 2.0, Held::LevelGiven});
        v.push_back({q, phases, sump, -2.0, Held::LevelGivenHeated});
      }
      v.push_back({q, "Vapor-Liquid", sump, -2.0, Held::LevelGiven});
    }
  return v;
}

// The number that follows `after` in `text`, NaN where none.
double NumberAfter(const std::string& text, const std::string& after) {
  const size_t at = text.find(after);
  return at == std::string::npos ? std::nan("") : std::strtod(text.c_str() + at + after.size(), nullptr);
}

class VapourFedVessel : public ::testing::TestWithParam<VesselCase> {};

TEST_P(VapourFedVessel, StandsDryOrRefusesItsGivenLevel) {
  const VesselCase& c = GetParam();
  const Row r = VesselRow(c);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const bool dry = c.above > 0.0 || c.held == Held::LevelGivenHeated;
  if (dry && (c.held == Held::LevelGiven || c.held == Held::LevelGivenHeated)) {
    EXPECT_FALSE(s.square());
    EXPECT_NE(s.error.find("given values that cannot be together"), std::string::npos) << s.error;
    EXPECT_NE(s.error.find("M: the vessel stands dry, and cannot hold its given LEVEL = 0.3 m"), std::string::npos)
        << s.error;
    EXPECT_NE(s.error.find("is vapour past its dew point of"), std::string::npos) << s.error;
    EXPECT_NEAR(NumberAfter(s.error, "its dew point of "), DewOf(c.pair, c.phases), OneLiquid(c.phases) ? 0.01 : 0.5)
        << s.error;
    EXPECT_NE(s.error.find("Give its draw LIQDRAW.CONNECTION(\"d1\").F at 0 in LEVEL's place"), std::string::npos)
        << s.error;
    return;
  }
  // Water beside toluene under one liquid condenses whole 2 K below its
  // dew point (its bubble point lies 1 K below it): refused for that.
  const std::vector<double> z = c.pair.z();
  const double beta = c.pair.package().RachfordRice(FeedT(c), c.pair.p, z).beta;
  if (!dry && beta <= 0.0) {
    EXPECT_FALSE(s.square());
    EXPECT_NE(s.error.find("the stage's contents stay below their bubble point"), std::string::npos) << s.error;
    return;
  }
  ASSERT_TRUE(s.square()) << s.error;
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(solved.ok) << solved.message;
  EXPECT_LE(solved.newton.iterations, 30);
  // No duty, one feed flashed at the vessel's P: the vessel stands at its T.
  EXPECT_NEAR(input_list::ValueAt(s.fs, "T"), FeedT(c), 1e-6);
  if (dry) {
    // All of it vapour, nothing held as liquid.
    EXPECT_NEAR(input_list::ValueAt(s.fs, "VAPOUT.F"), kFlow, 1e-6 * kFlow);
    EXPECT_NEAR(input_list::ValueAt(s.fs, "LEVEL"), 0.0, 1e-9);
    EXPECT_NEAR(input_list::ValueAt(s.fs, "ML"), 0.0, 1e-9);
    EXPECT_NEAR(input_list::ValueAt(s.fs, "LF"), 0.0, 1e-12);
    EXPECT_NEAR(input_list::ValueAt(s.fs, Of("Y", c.pair.a)), z[0], 1e-9);
    return;
  }
  // Just wet at its LEVEL: the package's split there.
  const double vapour = kFlow * beta;
  EXPECT_NEAR(input_list::ValueAt(s.fs, "VAPOUT.F"), vapour, 1e-5 * kFlow);
  EXPECT_NEAR(input_list::ValueAt(s.fs, "LEVEL"), 0.3, 1e-9);
}
INSTANTIATE_TEST_SUITE_P(Feeds, VapourFedVessel, ::testing::ValuesIn(VesselCases()), VesselName);

// The same vessels held at their LEVEL, fed through a tee splitter U
// given 200 kmol/h of the feed by its enthalpy (all vapour at the feed's
// temperature past the dew point) that sends half on to f1: what enters
// the vessel is then one the solve finds, and the given values do not
// decide it.  No liquid can stand at the level, the solve fails, and its
// message says that the vessel stands dry, with the dew point (the hand
// one, as above) and the draw to give at 0 in LEVEL's place.
class VapourFedVesselThroughATee : public ::testing::TestWithParam<VesselCase> {};

TEST_P(VapourFedVesselThroughATee, FailsSayingTheVesselStandsDry) {
  const VesselCase& c = GetParam();
  Row r = VesselRow(c);
  const std::string f = "FON.CONNECTION(\"f1\").";
  std::erase_if(r.fixes, [&](const auto& v) { return v.first.rfind(f, 0) == 0 || v.first == "T_ONC(\"f1\")"; });
  std::erase_if(r.stubs, [](const auto& stub) { return stub.first == "FON"; });
  input_list::Sheet s(r);
  ASSERT_TRUE(s.ok) << s.error;
  ASSERT_TRUE(s.fs.AddModel("TEESPLITTER", "U") != nullptr && s.fs.UseList("U", input_list::kList) &&
              s.fs.ConnectStub("U.IN_F") && s.fs.ConnectStub("U.OUT_LEG") && s.fs.Connect("U.OUT_P", "M.FON", "f1"))
      << s.fs.Error();
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const std::vector<double> z = c.pair.z();
  const double h = c.pair.package().VapourEnthalpy(FeedT(c), z).v;
  for (const auto& [path, v] : input_list::Values{{"U.IN_F.F", 2.0 * kFlow},
                                                  {"U.IN_F.H", h},
                                                  {"U.IN_F.P", c.pair.p},
                                                  {"U.IN_F.AV", 1.0},
                                                  {Of("U.IN_F.Z", c.pair.a), z[0]},
                                                  {Of("U.IN_F.Z", c.pair.b), z[1]},
                                                  {"U.SF(\"leg\")", 0.5}}) {
    ASSERT_TRUE(s.fs.SetSpec(path, ZQ_Fixed)) << path << ": " << s.fs.Error();
    ASSERT_TRUE(s.fs.SetValue(path, KRValue(v))) << path << ": " << s.fs.Error();
  }
  ASSERT_TRUE(s.square()) << s.error;
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  ASSERT_FALSE(solved.ok);
  const std::string& m = solved.message;
  EXPECT_NE(m.find("M: the vessel stands dry, and cannot hold its given LEVEL = 0.3 m"), std::string::npos) << m;
  EXPECT_NE(m.find("all that enters it, 100 kmol/h, is vapour past its dew point of"), std::string::npos) << m;
  EXPECT_NEAR(NumberAfter(m, "its dew point of "), DewOf(c.pair, c.phases), OneLiquid(c.phases) ? 0.01 : 0.5) << m;
  EXPECT_NE(m.find("Give its draw LIQDRAW.CONNECTION(\"d1\").F at 0 in LEVEL's place"), std::string::npos) << m;
}
std::vector<VesselCase> TeeCases() {
  std::vector<VesselCase> v;
  for (const VesselCase& c : VesselCases())
    if (c.held == Held::LevelGiven && c.above > 0.0) v.push_back(c);
  return v;
}
INSTANTIATE_TEST_SUITE_P(Feeds, VapourFedVesselThroughATee, ::testing::ValuesIn(TeeCases()), VesselName);

}  // namespace
