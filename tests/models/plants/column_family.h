// The distillation column the plant families build, and what it is given:
// trays above a sump, a condenser refluxing all it condenses against a
// medium, a thermosyphon reboiler whose vapour comes back to the sump,
// over five fluid systems at 0.3 to 20 bar.  The feed tray's feed is the
// family's own (a stub, a mixer's product, a drum's liquid); the column is
// given what its headers ask for a feed of a flow and a composition near
// its bubble point.
//
// The reboiler's duty boils up half the feed again (the feed's heat of
// vaporisation at its bubble point), and the condenser's medium stands
// 30 K below the light component's boiling point at the top's pressure
// (the coldest the top's bubble point can be) with the UA that takes
// twice that heat there.  Also here: a pump's discharge-pressure curve
// over the mass flow as the families give it, and the run of a family's
// cases.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/zek/zek_start_record.h"
#include "tests/models/plants/plant_sheet.h"

namespace column_family {

using plant_test::Of;
using plant_test::Values;

struct Fluid {
  const char* name;
  std::vector<const char*> names;
  std::vector<double> z;
  double topP;  // bar
};
inline const Fluid kFluids[] = {
    {"benzene_toluene_vacuum", {"BENZENE", "TOLUENE"}, {0.5, 0.5}, 0.3},
    {"methanol_water", {"METHANOL", "WATER"}, {0.4, 0.6}, 1.05},
    {"pentane_hexane", {"N-PENTANE", "N-HEXANE"}, {0.5, 0.5}, 3.0},
    {"propane_butane", {"PROPANE", "N-BUTANE"}, {0.4, 0.6}, 20.0},
    {"hexane_heptane", {"N-HEXANE", "N-HEPTANE"}, {0.6, 0.4}, 1.05},
};
inline constexpr double kStageDrop = 0.01;  // bar per stage
inline constexpr double kPi = 3.14159265358979323846;

// The bubble point (C) of liquid x at p, by the package's K-values.
inline double BubbleT(const ferrant::PropertyPackage& pkg, double p, const std::vector<double>& x) {
  double lo = -150.0, hi = 350.0;
  for (int k = 0; k < 100; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    const auto kv = pkg.KValues(mid, p, x);
    double s = 0.0;
    for (size_t i = 0; i < x.size(); ++i) s += kv[i].v * x[i];
    (s > 1.0 ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
}

struct Column {
  Column(const Fluid& fluid, int trays, bool scaled) : fluid(&fluid), trays(trays), scaled(scaled) {
    for (int i = 1; i <= trays + 1; ++i) stage.push_back("S" + std::to_string(i));
  }
  const Fluid* fluid;
  int trays;
  bool scaled;  // a geometry scaled to the flow, else the header's
  std::vector<std::string> stage;  // top down, the sump last
  double duty = 0.0;               // the reboiler's, once given
  // The medium 30 K below the feed's bubble point instead: for a
  // wide-boiling pair a condenser too small for what rises to it.
  bool mediumByTheFeed = false;

  double P(int i) const { return fluid->topP + kStageDrop * i; }
  int FeedIndex() const { return trays / 2; }
  const std::string& Sump() const { return stage.back(); }
  const std::string& FeedStage() const { return stage[static_cast<size_t>(FeedIndex())]; }

  // The stages, the condenser and the reboiler, joined port to port; the
  // feed tray's FON and the reboiler's liquid R1.LIQOUT are the caller's.
  void Add(plant_test::Plant& s) const {
    const int n = trays + 1;
    for (const std::string& st : stage) ASSERT_NO_FATAL_FAILURE(s.Model("STAGE", st));
    ASSERT_NO_FATAL_FAILURE(s.Model("CONDENSER", "C1"));
    ASSERT_NO_FATAL_FAILURE(s.Model("THERMOSYPHON", "R1"));
    for (int i = 0; i < n; ++i) {
      ASSERT_NO_FATAL_FAILURE(s.Set(stage[static_cast<size_t>(i)] + ".STAGENUMBER", KRValue(i + 2)));
      ASSERT_NO_FATAL_FAILURE(s.Set(stage[static_cast<size_t>(i)] + ".NSTAGE", KRValue(n + 1)));
    }
    ASSERT_NO_FATAL_FAILURE(s.Set(Sump() + ".STAGETYPE", KRValue(3)));
    ASSERT_NO_FATAL_FAILURE(s.Set("C1.HEATOPT", KRValue("Constant temperature")));
    for (int i = 0; i + 1 < n; ++i) {
      ASSERT_NO_FATAL_FAILURE(
          s.Join(stage[static_cast<size_t>(i)] + ".LIQOUT", stage[static_cast<size_t>(i + 1)] + ".LIQIN"));
      ASSERT_NO_FATAL_FAILURE(
          s.Join(stage[static_cast<size_t>(i + 1)] + ".VAPOUT", stage[static_cast<size_t>(i)] + ".VAPIN"));
    }
    ASSERT_NO_FATAL_FAILURE(s.Join("S1.VAPOUT", "C1.VAPIN"));
    ASSERT_NO_FATAL_FAILURE(s.Join("C1.LIQOUT", "S1.LIQIN"));
    ASSERT_NO_FATAL_FAILURE(s.Join(Sump() + ".LIQDRAW", "R1.PUMPIN", "d1"));
    ASSERT_NO_FATAL_FAILURE(s.Join("R1.VAPOUT", Sump() + ".FON", "boilup"));
  }

  // What the user gives the column for a feed of `flow` kmol/h of liquid
  // of composition z: the duties, the condenser's medium, the pressures,
  // the trays' inlet vapour densities (the header's simple trays ask for
  // them) and, scaled, the geometry.  Sets `duty`.
  Values Given(const ferrant::PropertyPackage& pkg, double flow, const std::vector<double>& z) {
    const int n = trays + 1;
    const double pFeed = P(FeedIndex()), tFeed = BubbleT(pkg, pFeed, z);
    const double latent = pkg.VapourEnthalpy(tFeed, z).v - pkg.LiquidEnthalpy(tFeed, z).v;
    duty = 1.5 * flow * latent;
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
    const std::string sump = Sump() + ".";
    // The condenser can take twice the boil-up's heat with its medium 30 K
    // below the top's bubble point: it condenses all, a little subcooled.
    const double ua = 2.0 * duty / (30.0 * 0.0036);
    Values given = {{sump + "LEVEL", 0.5}, {sump + "P_DIFF", 0.0}, {sump + "VAPIN.H", 0.0},
                    {"C1.P_DIFF", 0.02},   {"C1.TMED", tMedium},  {"C1.UA", ua},
                    {"R1.QR", duty},       {"R1.V", 0.5},         {"R1.VL", 0.25}};
    // A geometry scaled to the flow: the trays' area for a vapour of some
    // 1.5 m/s at the column's vapour flow (the boil-up), the weir along
    // most of the diameter, the vessel's height the tray spacing.
    const double vapour = 1.5 * flow / 3600.0;  // kmol/s
    for (int i = 0; i < n; ++i) {
      const std::string st = stage[static_cast<size_t>(i)] + ".";
      given.push_back({st + "VAPOUT.P", P(i)});
      const double rho = pkg.VapourMolarDensity(BubbleT(pkg, P(i), z), P(i), z).v;
      if (i + 1 < n) given.push_back({st + "RHOVIN", rho});
      if (scaled) {
        const double area = std::max(vapour / rho / 1.5, 0.2), d = std::sqrt(4.0 * area / kPi);
        given.insert(given.end(), {{st + "DIAM", d}, {st + "STAGEAREA", 0.8 * area}, {st + "L_WEIR", 0.7 * d}});
        if (i + 1 == n) given.push_back({st + "HT", 2.0});
      }
    }
    for (size_t k = 0; k < z.size(); ++k) given.push_back({Of(sump + "VAPIN.Z", fluid->names[k]), z[k]});
    return given;
  }

  // The stages whose vapour is not the package's K x of their liquid at
  // their T and P (to 1e-7): empty where all are at equilibrium.
  std::string OffEquilibrium(plant_test::Plant& s) const {
    std::string out;
    for (const std::string& st : stage) out += OffEquilibrium(s, st);
    return out;
  }
  std::string OffEquilibrium(plant_test::Plant& s, const std::string& name) const {
    char line[256];
    std::string out;
    const std::string st = name + ".";
    std::vector<double> x;
    for (const char* c : fluid->names) x.push_back(s.Get(Of(st + "X", c)));
    const auto kv = s.pkg.KValues(s.Get(st + "T"), s.Get(st + "P"), x);
    for (size_t k = 0; k < x.size(); ++k) {
      const double y = s.Get(Of(st + "Y", fluid->names[k]));
      if (!(std::fabs(y - kv[k].v * x[k]) <= 1e-7)) {
        std::snprintf(line, sizeof line, " %s y %.6g vs K x %.6g", name.c_str(), y, kv[k].v * x[k]);
        out += line;
      }
    }
    return out;
  }
};

// A pump's curves as the families give them: the discharge pressure over
// the mass flow, one curve read linearly at 3600 rpm.
inline void AddPumpCurve(plant_test::Plant& s, const std::string& name) {
  ASSERT_NO_FATAL_FAILURE(s.Model("PUMPPERFCURVE", name));
  for (const auto& [member, text] : std::vector<std::pair<const char*, const char*>>{
           {".FLOWVAR", "Mass-Flow"}, {".PERFVAR", "Dis-Pressure"}, {".INTERPOLATIONMETH", "Linear"}})
    ASSERT_NO_FATAL_FAILURE(s.Set(name + member, KRValue(text)));
  for (const char* k : {".NPOINT", ".NPOINTE"}) ASSERT_NO_FATAL_FAILURE(s.Set(name + k, KRValue(3)));
  ASSERT_NO_FATAL_FAILURE(s.Set(name + ".NCURVE", KRValue(1)));
}
// Its three points (plant_test::PumpCurvePoints) at 3600 rpm.
inline Values PumpCurveGiven(const std::string& name, const double (&flows)[3], const double (&p)[3]) {
  Values given = {{name + ".ACTSHAFTSPEED", 3600.0}};
  const Values points = plant_test::PumpCurvePoints(name, flows, p);
  given.insert(given.end(), points.begin(), points.end());
  return given;
}

// Runs a fluid system's family: each case made (Sheet(case).Make()) and
// solved from its defaults, its outcome in one table, a line per case that
// does not solve (what it ends on), and the count that solve
// (FAMILY_CASE=<name> runs one case alone, its message printed whole;
// FAMILY_RECORD prints the start walk's record and its tears).  A case
// solves when the host's solve ends well within `maxIterations` of
// Newton's method (none: no limit) and `wrong` finds nothing amiss; no
// case may converge to an answer its checks refuse.  The count that solve
// is held at least at `solvedToday`.
template <class Sheet, class Case>
void SolveEach(const char* fluid, int solvedToday, const std::vector<Case>& all, std::string (*name)(const Case&),
               std::string (*wrong)(Sheet&), int maxIterations = 0) {
  std::vector<Case> family = all;
  const char* only = std::getenv("FAMILY_CASE");
  if (only)
    family.erase(std::remove_if(family.begin(), family.end(), [&](const Case& c) { return name(c) != only; }),
                 family.end());
  int solved = 0;
  std::vector<std::string> failures, wrongs;
  for (const Case& c : family) {
    Sheet s(c);
    s.Make();
    if (::testing::Test::HasFatalFailure()) return;
    // The host's solve itself: a case that does not solve is listed, not
    // failed on the spot.
    const bool record = std::getenv("FAMILY_RECORD") != nullptr;
    if (record) zek::RecordStarts(true);
    const zek::SolveResult r = zek::SolveSteadyState(s.fs);
    if (record) {
      std::printf("%s\n", zek::StartRecord().c_str());
      zek::RecordStarts(false);
      for (const zek::TearReport& t : r.tears) std::printf("tears: %s\n", zek::TearText(t).c_str());
    }
    std::string why;
    if (!r.ok) {
      why = r.message.substr(0, r.message.find('\n'));
    } else if (why = wrong(s); !why.empty()) {
      wrongs.push_back(name(c) + ":" + why);
    } else if (maxIterations > 0 && r.newton.iterations > maxIterations) {
      why = " " + std::to_string(r.newton.iterations) + " iterations, more than " + std::to_string(maxIterations);
    }
    if (why.empty())
      ++solved;
    else
      failures.push_back(name(c) + ": " + (only ? r.message + why : why.substr(0, 300)));
    std::printf("%-70s %s %d it\n", name(c).c_str(), why.empty() ? "solved" : "FAILED", r.newton.iterations);
  }
  for (const std::string& f : failures) std::printf("not solved: %s\n", f.c_str());
  std::printf("%s: %d of %zu solve\n", fluid, solved, family.size());
  EXPECT_TRUE(wrongs.empty()) << wrongs.size() << " converged to a wrong answer, the first: " << wrongs.front();
  if (family.size() == all.size()) {
    EXPECT_GE(solved, solvedToday);
  }
}

}  // namespace column_family
