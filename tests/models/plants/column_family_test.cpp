// A family of distillation columns as users build them, generated over
// the range they build: trays above a sump, a condenser refluxing all it
// condenses against a medium, a thermosyphon reboiler whose vapour comes
// back to the sump; the feed a stub on the middle tray, given by its
// enthalpy or by its flash temperature, a saturated liquid at the feed
// tray's pressure.  Over 3 to 30 trays, feeds of 10 to 1,000 kmol/h, five
// fluid systems at 0.3 to 20 bar, at the header's default geometry and at
// a geometry scaled to the flow.  Each is solved from its defaults and
// checked by its balances and the package's equilibrium on every stage.
// The same columns also take their feed through a connection from a tee
// mixer, with a share of the bottoms sent back to it through a pump or
// joined port to port.
//
// The reboiler's duty boils up half the feed again (the feed's heat of
// vaporisation at its bubble point), and the condenser's medium stands
// 30 K below the light component's boiling point at the top's pressure
// (the coldest the top's bubble point can be) with the UA that takes
// twice that heat there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/zek/zek_start_record.h"
#include "tests/models/plants/plant_sheet.h"

namespace {

using plant_test::Of;
using plant_test::Values;

struct Fluid {
  const char* name;
  std::vector<const char*> names;
  std::vector<double> z;
  double topP;  // bar
};
const Fluid kFluids[] = {
    {"benzene_toluene_vacuum", {"BENZENE", "TOLUENE"}, {0.5, 0.5}, 0.3},
    {"methanol_water", {"METHANOL", "WATER"}, {0.4, 0.6}, 1.05},
    {"pentane_hexane", {"N-PENTANE", "N-HEXANE"}, {0.5, 0.5}, 3.0},
    {"propane_butane", {"PROPANE", "N-BUTANE"}, {0.4, 0.6}, 20.0},
    {"hexane_heptane", {"N-HEXANE", "N-HEPTANE"}, {0.6, 0.4}, 1.05},
};
constexpr double kStageDrop = 0.01;  // bar per stage
constexpr double kPi = 3.14159265358979323846;

// The bubble point (C) of liquid x at p, by the package's K-values.
double BubbleT(const ferrant::PropertyPackage& pkg, double p, const std::vector<double>& x) {
  double lo = -150.0, hi = 350.0;
  for (int k = 0; k < 100; ++k) {
    const double mid = 0.5 * (lo + hi);
    const auto kv = pkg.KValues(mid, p, x);
    double s = 0.0;
    for (size_t i = 0; i < x.size(); ++i) s += kv[i].v * x[i];
    (s > 1.0 ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
}

// The feed a stub on the feed tray; or a connection from a tee mixer that
// takes the fresh feed and a recycle of the bottoms, a share split off by
// a tee splitter and sent back through a pump on its curve (signals) or
// joined port to port.
enum class Recycle { None, Pump, Joined };
struct Case {
  const Fluid* fluid;
  int trays;
  double feed;          // kmol/h
  bool byTemperature;   // the feed by T_ONC, else by H
  bool scaled;          // a geometry scaled to the flow, else the header's
  Recycle recycle = Recycle::None;
};
std::string Name(const Case& c) {
  const char* recycle = c.recycle == Recycle::Pump ? "_pump_recycle" : c.recycle == Recycle::Joined ? "_joined_recycle" : "";
  return std::string(c.fluid->name) + "_" + std::to_string(c.trays) + "_trays_" +
         std::to_string(static_cast<int>(c.feed)) + "_kmolh_" + (c.byTemperature ? "T_ONC" : "H") +
         (c.scaled ? "_scaled" : "_default_geometry") + recycle;
}
// The share of the bottoms sent round again.
constexpr double kRecycled = 0.3;

struct FamilyColumn : plant_test::Plant {
  explicit FamilyColumn(const Case& c) : Plant(c.fluid->names), c(c) {
    for (int i = 1; i <= c.trays + 1; ++i) stage.push_back("S" + std::to_string(i));
  }
  const Case& c;
  std::vector<std::string> stage;  // top down, the sump last
  double hFeed = 0.0, duty = 0.0;
  // The medium 30 K below the feed's bubble point instead: for a
  // wide-boiling pair a condenser too small for what rises to it.
  bool mediumByTheFeed = false;
  double P(int i) const { return c.fluid->topP + kStageDrop * i; }
  int FeedIndex() const { return c.trays / 2; }
  const std::string& Sump() const { return stage.back(); }
  // The plant's product: the bottoms, or what the splitter does not send
  // round.
  std::string Product() const { return c.recycle == Recycle::None ? "R1.LIQOUT" : "T1.OUT_P"; }

  void Make() {
    const int n = c.trays + 1;
    const std::vector<double>& z = c.fluid->z;
    const double pFeed = P(FeedIndex()), tFeed = BubbleT(pkg, pFeed, z);
    hFeed = pkg.EquilibriumEnthalpy(tFeed, pFeed, z);
    const double latent = pkg.VapourEnthalpy(tFeed, z).v - pkg.LiquidEnthalpy(tFeed, z).v;
    duty = 1.5 * c.feed * latent;
    // The top's bubble point is at least the light component's own boiling
    // point at the top's pressure.  The feed's lies 10 to 26 K above it
    // here: a medium 30 K below the feed's would take a quarter of the
    // boil-up's heat for propane and butane at 20 bar and nine tenths for
    // methanol and water, where no steady state exists (the reflux grows
    // without end).
    std::vector<double> light(z.size(), 0.0);
    light[0] = 1.0;
    if (mediumByTheFeed) light = z;
    const double tTop = BubbleT(pkg, P(0), light), tMedium = tTop - 30.0;
    for (const std::string& s : stage) ASSERT_NO_FATAL_FAILURE(Model("STAGE", s));
    ASSERT_NO_FATAL_FAILURE(Model("CONDENSER", "C1"));
    ASSERT_NO_FATAL_FAILURE(Model("THERMOSYPHON", "R1"));
    for (int i = 0; i < n; ++i) {
      ASSERT_NO_FATAL_FAILURE(Set(stage[static_cast<size_t>(i)] + ".STAGENUMBER", KRValue(i + 2)));
      ASSERT_NO_FATAL_FAILURE(Set(stage[static_cast<size_t>(i)] + ".NSTAGE", KRValue(n + 1)));
    }
    ASSERT_NO_FATAL_FAILURE(Set(Sump() + ".STAGETYPE", KRValue(3)));
    ASSERT_NO_FATAL_FAILURE(Set("C1.HEATOPT", KRValue("Constant temperature")));
    const std::string feedStage = stage[static_cast<size_t>(FeedIndex())];
    if (c.byTemperature) {
      ASSERT_NO_FATAL_FAILURE(Set(feedStage + ".ONS", ZQ_StrSetValue("feed\"")));
    }
    for (int i = 0; i + 1 < n; ++i) {
      ASSERT_NO_FATAL_FAILURE(Join(stage[static_cast<size_t>(i)] + ".LIQOUT", stage[static_cast<size_t>(i + 1)] + ".LIQIN"));
      ASSERT_NO_FATAL_FAILURE(Join(stage[static_cast<size_t>(i + 1)] + ".VAPOUT", stage[static_cast<size_t>(i)] + ".VAPIN"));
    }
    ASSERT_NO_FATAL_FAILURE(Join("S1.VAPOUT", "C1.VAPIN"));
    ASSERT_NO_FATAL_FAILURE(Join("C1.LIQOUT", "S1.LIQIN"));
    ASSERT_NO_FATAL_FAILURE(Join(Sump() + ".LIQDRAW", "R1.PUMPIN", "d1"));
    ASSERT_NO_FATAL_FAILURE(Join("R1.VAPOUT", Sump() + ".FON", "boilup"));
    const bool recycled = c.recycle != Recycle::None;
    if (recycled) {
      ASSERT_NO_FATAL_FAILURE(Model("TEEMIXER", "X1"));
      ASSERT_NO_FATAL_FAILURE(Model("TEESPLITTER", "T1"));
      for (const char* tee : {"X1", "T1"})
        ASSERT_NO_FATAL_FAILURE(Set(std::string(tee) + ".VALIDPHASES", KRValue("Liquid-Only")));
      ASSERT_NO_FATAL_FAILURE(Stub("X1.IN_F"));
      ASSERT_NO_FATAL_FAILURE(Join("X1.OUT_P", feedStage + ".FON", "feed"));
      ASSERT_NO_FATAL_FAILURE(Join("R1.LIQOUT", "T1.IN_F"));
      ASSERT_NO_FATAL_FAILURE(Stub("T1.OUT_P"));
      if (c.recycle == Recycle::Joined) {
        ASSERT_NO_FATAL_FAILURE(Join("T1.OUT_LEG", "X1.IN_LEG"));
      } else {
        ASSERT_NO_FATAL_FAILURE(Model("PUMPPERFCURVE", "PC"));
        for (const auto& [path, text] : std::vector<std::pair<const char*, const char*>>{
                 {"PC.FLOWVAR", "Mass-Flow"}, {"PC.PERFVAR", "Dis-Pressure"}, {"PC.INTERPOLATIONMETH", "Linear"}})
          ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(text)));
        for (const char* k : {"PC.NPOINT", "PC.NPOINTE"}) ASSERT_NO_FATAL_FAILURE(Set(k, KRValue(3)));
        ASSERT_NO_FATAL_FAILURE(Set("PC.NCURVE", KRValue(1)));
        ASSERT_NO_FATAL_FAILURE(Stub("T1.OUT_LEG"));
        ASSERT_NO_FATAL_FAILURE(Stub("X1.IN_LEG"));
      }
    } else {
      ASSERT_NO_FATAL_FAILURE(Stub("R1.LIQOUT"));
      ASSERT_NO_FATAL_FAILURE(Stub(feedStage + ".FON", "feed"));
    }
    ASSERT_NO_FATAL_FAILURE(Build());
    if (c.recycle == Recycle::Pump) {
      // The leg's stream into the mixer, its pressure the pump's curve at
      // the leg's mass flow.
      for (const char* m : {"F", "H", "AV"})
        ASSERT_NO_FATAL_FAILURE(Signal(std::string("T1.OUT_LEG.") + m, std::string("X1.IN_LEG.") + m));
      for (const char* name : c.fluid->names)
        ASSERT_NO_FATAL_FAILURE(Signal(Of("T1.OUT_LEG.Z", name), Of("X1.IN_LEG.Z", name)));
      ASSERT_NO_FATAL_FAILURE(Signal("T1.OUT_LEG.F", "PC.F_IN"));
      ASSERT_NO_FATAL_FAILURE(Signal("T1.MWL", "PC.MW_IN"));
      ASSERT_NO_FATAL_FAILURE(Signal("PC.P", "X1.IN_LEG.P"));
      ASSERT_NO_FATAL_FAILURE(Build());
    }

    const std::string feed = (recycled ? std::string("X1.IN_F.") : feedStage + ".FON.CONNECTION(\"feed\")."),
                      sump = Sump() + ".";
    // The condenser can take twice the boil-up's heat with its medium 30 K
    // below the top's bubble point: it condenses all, a little subcooled.
    const double ua = 2.0 * duty / (30.0 * 0.0036);
    Values given = {{feed + "F", c.feed}, {sump + "LEVEL", 0.5}, {sump + "P_DIFF", 0.0}, {sump + "VAPIN.H", 0.0},
                    {"C1.P_DIFF", 0.02},  {"C1.TMED", tMedium},  {"C1.UA", ua},           {"R1.QR", duty},
                    {"R1.V", 0.5},        {"R1.VL", 0.25}};
    if (c.byTemperature)
      given.insert(given.end(), {{feedStage + ".T_ONC(\"feed\")", tFeed}, {feedStage + ".P_RATON(\"feed\")", 1.0}});
    else
      given.push_back({feed + "H", hFeed});
    // A geometry scaled to the flow: the trays' area for a vapour of some
    // 1.5 m/s at the column's vapour flow (the boil-up), the weir along
    // most of the diameter, the vessel's height the tray spacing.
    const double vapour = 1.5 * c.feed / 3600.0;  // kmol/s
    for (int i = 0; i < n; ++i) {
      const std::string st = stage[static_cast<size_t>(i)] + ".";
      given.push_back({st + "VAPOUT.P", P(i)});
      const double rho = pkg.VapourMolarDensity(BubbleT(pkg, P(i), z), P(i), z).v;
      if (i + 1 < n) given.push_back({st + "RHOVIN", rho});
      if (c.scaled) {
        const double area = std::max(vapour / rho / 1.5, 0.2), d = std::sqrt(4.0 * area / kPi);
        given.insert(given.end(), {{st + "DIAM", d}, {st + "STAGEAREA", 0.8 * area}, {st + "L_WEIR", 0.7 * d}});
        if (i + 1 == n) given.push_back({st + "HT", 2.0});
      }
    }
    if (recycled) {
      // The fresh feed half a bar above the feed tray; the pump's curve
      // lifts the recycle a bar above that at its mass flow at the
      // answer (the bottoms have the feed's composition: all the
      // condenser condenses goes back down).
      given.insert(given.end(), {{feed + "P", pFeed + 0.5}, {feed + "AV", 1.0}, {"T1.SF(\"leg\")", kRecycled}});
      if (c.recycle == Recycle::Pump) {
        double mw = 0.0;
        for (size_t k = 0; k < z.size(); ++k) mw += z[k] * ferrant::FindComponent(c.fluid->names[k])->mw;
        const double mass = kRecycled / (1.0 - kRecycled) * c.feed * mw;
        const double flows[3] = {0.0, 2.0 * mass, 4.0 * mass}, lift[3] = {2.0, 1.0, 0.0}, eff[3] = {0.3, 0.7, 0.6};
        given.push_back({"PC.ACTSHAFTSPEED", 3600.0});
        for (int j = 1; j <= 3; ++j) {
          const std::string at = "(1," + std::to_string(j) + ")";
          given.insert(given.end(), {{"PC.MASSFLOWTAB" + at, flows[j - 1]}, {"PC.MASSFLOWTABE" + at, flows[j - 1]},
                                     {"PC.PRESTAB" + at, pFeed + lift[j - 1]}, {"PC.EFFTAB" + at, eff[j - 1]}});
        }
      }
    }
    for (size_t k = 0; k < z.size(); ++k) {
      given.push_back({Of(feed + "Z", c.fluid->names[k]), z[k]});
      given.push_back({Of(sump + "VAPIN.Z", c.fluid->names[k]), z[k]});
    }
    ASSERT_NO_FATAL_FAILURE(FixAll(given));
  }
};

// Checks of an answer: what enters leaves as the bottoms (the condenser
// refluxes all), each stage at the package's equilibrium, the energy
// balance.  Empty where all hold.
std::string Wrong(FamilyColumn& s) {
  const Case& c = s.c;
  char line[256];
  std::string out;
  const std::string product = s.Product() + ".";
  const double b = s.Get(product + "F");
  if (!(std::fabs(b - c.feed) <= 1e-7 * c.feed)) out += " bottoms " + std::to_string(b);
  const double light = b * s.Get(Of(product + "Z", c.fluid->names[0]));
  if (!(std::fabs(light - c.feed * c.fluid->z[0]) <= 1e-7 * c.feed)) out += " light " + std::to_string(light);
  // The heat: each model's balances carry its EPS (1e-5 kmol/h) on every
  // flow, which the hand's leave out: a few 1e-6 GJ/h a stage at most.
  const double energy = b * s.Get(product + "H") - (c.feed * s.hFeed + s.Get("R1.Q") + s.Get("C1.Q"));
  const double heatTol = 1e-7 * std::fabs(s.Get("R1.Q")) + 1e-6 * static_cast<double>(s.stage.size() + 4);
  if (!(std::fabs(energy) <= heatTol)) out += " energy " + std::to_string(energy);
  if (c.recycle != Recycle::None) {
    const double leg = s.Get("X1.IN_LEG.F"), split = s.Get("T1.IN_F.F");
    if (!(std::fabs(leg - kRecycled * split) <= 1e-7 * split)) out += " recycle " + std::to_string(leg);
  }
  for (size_t i = 0; i < s.stage.size(); ++i) {
    const std::string st = s.stage[i] + ".";
    std::vector<double> x;
    for (const char* name : c.fluid->names) x.push_back(s.Get(Of(st + "X", name)));
    const auto kv = s.pkg.KValues(s.Get(st + "T"), s.Get(st + "P"), x);
    for (size_t k = 0; k < x.size(); ++k) {
      const double y = s.Get(Of(st + "Y", c.fluid->names[k]));
      if (!(std::fabs(y - kv[k].v * x[k]) <= 1e-7)) {
        std::snprintf(line, sizeof line, " %s y %.6g vs K x %.6g", s.stage[i].c_str(), y, kv[k].v * x[k]);
        out += line;
      }
    }
  }
  return out;
}

// The family of one fluid system.
std::vector<Case> Family(const Fluid& f) {
  std::vector<Case> v;
  // The header's geometry throughout, and one scaled to the flow at the
  // largest feed, where the header's trays are too small.
  for (int trays : {3, 10, 30})
    for (double feed : {10.0, 100.0, 1000.0})
      for (bool byT : {false, true})
        for (bool scaled : {false, true})
          if (!scaled || feed >= 1000.0) v.push_back({&f, trays, feed, byT, scaled});
  return v;
}

// The same columns fed through a connection from a tee mixer with a
// recycle of the bottoms, through a pump and joined port to port: 3 and
// 10 trays, 10 to 1,000 kmol/h, the feed by its enthalpy (the mixer's
// product carries it), the header's geometry and one scaled to the flow
// at the largest feed.
std::vector<Case> RecycleFamily(const Fluid& f) {
  std::vector<Case> v;
  for (Recycle recycle : {Recycle::Pump, Recycle::Joined})
    for (int trays : {3, 10})
      for (double feed : {10.0, 100.0, 1000.0})
        for (bool scaled : {false, true})
          if (!scaled || feed >= 1000.0) v.push_back({&f, trays, feed, false, scaled, recycle});
  return v;
}

// Per fluid system, its family's outcomes in one table, a line per case
// that does not solve (what it ends on), and the count that solve
// (FAMILY_CASE=<name> runs one case alone).  No case may converge to an
// answer its balances or its equilibrium refuse.  With FAMILY_CASE the
// message of a case not solved is printed whole.  The count that solve is
// held at least at what the start reaches today: all 24 of each.
struct FluidFamily {
  const Fluid* fluid;
  int solvedToday;
};
void SolveTheFamily(const FluidFamily& param, const std::vector<Case>& all) {
  std::vector<Case> family = all;
  if (const char* only = std::getenv("FAMILY_CASE"))
    family.erase(std::remove_if(family.begin(), family.end(), [&](const Case& c) { return Name(c) != only; }),
                 family.end());
  int solved = 0;
  std::vector<std::string> failures, wrong;
  for (const Case& c : family) {
    FamilyColumn s(c);
    s.Make();
    if (::testing::Test::HasFatalFailure()) return;
    // The host's solve itself: a case that does not solve is listed, not
    // failed on the spot.
    // FAMILY_RECORD: the start walk's record and its tears, for one case.
    const bool record = std::getenv("FAMILY_RECORD") != nullptr;
    if (record) zek::RecordStarts(true);
    const zek::SolveResult r = zek::SolveSteadyState(s.fs);
    if (record) {
      std::printf("%s\n", zek::StartRecord().c_str());
      zek::RecordStarts(false);
      for (const zek::TearReport& t : r.tears) std::printf("tears: %s\n", zek::TearText(t).c_str());
    }
    std::string why;
    if (!r.ok)
      why = r.message.substr(0, r.message.find('\n'));
    else if (why = Wrong(s); !why.empty())
      wrong.push_back(Name(c) + ":" + why);
    if (why.empty())
      ++solved;
    else
      failures.push_back(Name(c) + ": " + (std::getenv("FAMILY_CASE") ? r.message : why.substr(0, 300)));
    std::printf("%-60s %s %d it\n", Name(c).c_str(), why.empty() ? "solved" : "FAILED", r.newton.iterations);
  }
  for (const std::string& f : failures) std::printf("not solved: %s\n", f.c_str());
  std::printf("%s: %d of %zu solve\n", param.fluid->name, solved, family.size());
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " converged to a wrong answer, the first: " << wrong.front();
  if (family.size() == all.size()) {
    EXPECT_GE(solved, param.solvedToday);
  }
}
class ColumnFamily : public ::testing::TestWithParam<FluidFamily> {};
TEST_P(ColumnFamily, SolvesFromItsDefaults) { SolveTheFamily(GetParam(), Family(*GetParam().fluid)); }
class ColumnRecycleFamily : public ::testing::TestWithParam<FluidFamily> {};
TEST_P(ColumnRecycleFamily, SolvesFromItsDefaults) { SolveTheFamily(GetParam(), RecycleFamily(*GetParam().fluid)); }
// Propane and butane at 20 bar with the condenser's medium 30 K below the
// feed's bubble point, 26 K above the top's: the condenser takes a quarter
// of what the reboiler boils up, no steady state exists, and each round
// of the walk sends more reflux round than the last.  The failure says
// so, naming the flow that grew.
TEST(ColumnFamilyCondenser, TooSmallACondenserIsNamedByTheFlowThatGrowsRoundAfterRound) {
  const Case c{&kFluids[3], 3, 100.0, false, false};
  FamilyColumn s(c);
  s.mediumByTheFeed = true;
  ASSERT_NO_FATAL_FAILURE(s.Make());
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  ASSERT_FALSE(r.ok);
  EXPECT_NE(r.message.find("the flow S1.LIQIN.F grew steadily"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("more enters the loop than leaves it"), std::string::npos) << r.message;
}

INSTANTIATE_TEST_SUITE_P(Fluids, ColumnFamily,
                         ::testing::Values(FluidFamily{&kFluids[0], 24}, FluidFamily{&kFluids[1], 24},
                                           FluidFamily{&kFluids[2], 24}, FluidFamily{&kFluids[3], 24},
                                           FluidFamily{&kFluids[4], 24}),
                         [](const auto& info) { return std::string(info.param.fluid->name); });
// All 16 of each solve today.
INSTANTIATE_TEST_SUITE_P(Fluids, ColumnRecycleFamily,
                         ::testing::Values(FluidFamily{&kFluids[0], 16}, FluidFamily{&kFluids[1], 16},
                                           FluidFamily{&kFluids[2], 16}, FluidFamily{&kFluids[3], 16},
                                           FluidFamily{&kFluids[4], 16}),
                         [](const auto& info) { return std::string(info.param.fluid->name); });

}  // namespace
