// The compression path under "Vapor-Liquid-Liquid" and
// "Vapor-Liquid-FreeWater" with water beside n-hexane or n-heptane (1 atm
// to 10 bar) or n-pentane (10 to 25 bar), from the model's defaults, the
// holder's ends given as its flashes give them.  The suction:
//  - below the three-phase temperature, at 25 C: one liquid of either
//    kind (a water-rich liquid with a hydrocarbon trace below its
//    solubility, 1e-6 or 1e-7; a hydrocarbon's liquid with water at
//    1e-4), two liquids (30/70), and water or the hydrocarbon only just
//    present beside the other's liquid (1e-4, 1e-3);
//  - at it: three phases of a 50/50 feed, three tenths vapour;
//  - above it: the vapour beside the water-rich liquid (90/10 and the
//    hydrocarbon at 1e-3, half way to the water's boiling point) and
//    beside the hydrocarbon's liquid (water 0.005 boiled half to vapour).
// Each path is the test's own: from the suction's state, every interval's
// enthalpy rise such that 0.7 of it is the interval's head by the direct
// method (the trapezoid of P / rho times ln(r + EPS)) over the states of
// the test's own flash (water_hydrocarbon.h: NRTL activities, vapour
// pressures, ideal enthalpies, additive liquid volumes; under free water
// the free water pure), and the discharge the state it ends at (a liquid
// path some 0.3 to 1.4 K hotter; a wet one condensing, the 90/10 path
// ending in three phases).  Checked: the efficiency 0.7, each interior
// point's temperature, vapour share and each kind of liquid's share (the
// model's liquids told apart by their water) against the own path, each
// own state within what the own flash reaches, within 30 Newton
// iterations.  Ends the path cannot join (no enthalpy rise, an efficiency
// of 1.3) are refused by name, the message naming the ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/models/input_list.h"
#include "tests/models/regimes.h"
#include "tests/support/holder_fluids.h"
#include "tests/support/water_hydrocarbon.h"

namespace {

using input_list::Of;
using input_list::Row;
using input_list::ValueAt;
using input_list::Values;
using water_hydrocarbon::Pair;

constexpr const char* kFreeWater = "Vapor-Liquid-FreeWater";
constexpr const char* kTwoLiquids = "Vapor-Liquid-Liquid";
constexpr double kAtm = 1.01325, kEps = 1e-5, kEfficiency = 0.7;
constexpr int kIntervals = 5;

// The own state of the enthalpy h at P: T, the vapour's share and each
// liquid's (1 the hydrocarbon's, 2 the water's), their compositions and
// the vapour's (each phase's, present or incipient).
struct Own {
  double t = NAN, vf = 0.0, lf1 = 0.0, lf2 = 0.0;
  std::vector<double> x1, x2, y;
  bool three = false, beyond = false;
};

Own OwnState(const Pair& pair, bool freeWater, const std::vector<double>& z, double h, double p) {
  Own o;
  water_hydrocarbon::State s;
  std::vector<double> three;  // the vapour of three phases under two liquids
  // The three phases' temperature at P, found once for each pair and
  // pressure.
  static std::map<std::pair<std::string, double>, water_hydrocarbon::Heteroazeotrope> two;
  static std::map<std::pair<std::string, double>, double> free;
  const std::pair<std::string, double> key{pair.other, p};
  if (freeWater) {
    if (free.count(key) == 0) free[key] = water_hydrocarbon::FreeWaterThreePhases(pair, p);
    s = water_hydrocarbon::FreeWaterFlash(pair, z, h, p, free[key]);
  } else {
    if (two.count(key) == 0) two.emplace(key, water_hydrocarbon::Heteroazeotrope(pair, p));
    const water_hydrocarbon::Heteroazeotrope& b = two.at(key);
    s = water_hydrocarbon::Flash(pair, z, h, b);
    three = b.y;
    // Past three phases, the liquid left boiled alone.
    if (s.three && s.beyond) s = water_hydrocarbon::Boiling(pair, z, h, p, s.otherLiquid < 0.0);
  }
  o.t = s.t;
  o.vf = s.vf;
  o.lf1 = s.otherLiquid;
  o.lf2 = s.waterLiquid;
  o.three = s.three;
  o.beyond = s.beyond;
  // The liquids at T: free water pure beside the onset's hydrocarbon
  // liquid, or the two liquids apart by equal activities.
  const Pair::Liquids apart = pair.liquids(o.t);
  const double w = water_hydrocarbon::FreeWaterOnset(pair, o.t);
  o.x1 = freeWater ? std::vector<double>{w, 1.0 - w} : apart.x1;
  o.x2 = freeWater ? std::vector<double>{1.0, 0.0} : apart.x2;
  // One liquid alone, or boiled: its own composition.
  const bool oneLiquid = o.lf1 == 0.0 || o.lf2 == 0.0;
  if (oneLiquid) {
    std::vector<double> x = s.x.empty() ? z : s.x;
    if (freeWater && o.lf2 > 0.0) x = {1.0, 0.0};
    (o.lf1 > 0.0 ? o.x1 : o.x2) = x;
  } else if (freeWater && !s.x.empty()) {
    o.x1 = s.x;
  }
  if (!s.y.empty()) {
    o.y = s.y;
  } else if (o.three) {
    o.y = three;
  } else {
    // The incipient vapour of the liquid standing.
    const std::vector<double>& x = o.lf1 > 0.0 ? o.x1 : o.x2;
    const std::vector<double> g = pair.gamma(o.t, x);
    const bool free = freeWater && o.lf2 > 0.0;
    o.y = {free ? pair.psat(0, o.t) : g[0] * x[0] * pair.psat(0, o.t), g[1] * x[1] * pair.psat(1, o.t)};
    const double sum = o.y[0] + o.y[1];
    for (double& e : o.y) e /= sum;
  }
  return o;
}

// The mixture's molar density of the own state: the liquids' volumes add.
double Density(const Pair& pair, const std::vector<double>& z, const Own& o, double p) {
  double liquid = 0.0;
  if (o.vf < 1.0) {
    const std::vector<double> x = {(z[0] - o.vf * o.y[0]) / (1.0 - o.vf), (z[1] - o.vf * o.y[1]) / (1.0 - o.vf)};
    liquid = (1.0 - o.vf) / pair.package.LiquidMolarDensity(o.t, x).v;
  }
  const double vapour = o.vf > 0.0 ? o.vf / pair.package.VapourMolarDensity(o.t, p, o.y).v : 0.0;
  return 1.0 / (liquid + vapour);
}

// How the suction is given.
enum class Suction {
  kAt,     // at `value` C
  kThree,  // at the three-phase temperature, `value` of it vapour
  kBoiled  // one liquid boiled to the vapour share `value` (water_hydrocarbon::Boil)
};

struct Case {
  std::string tag;
  const char* phases;
  const char* other;  // the hydrocarbon beside water
  double water;       // the feed's water fraction
  double pIn, pOut;   // bar
  Suction suction;
  double value;
  double efficiency = kEfficiency;  // of the own path the ends are taken from
  bool noRise = false;              // the discharge at the suction's enthalpy
  std::vector<std::string> said;    // where the ends are refused: what the message names
  bool freeWater() const { return std::string(phases) == kFreeWater; }
  std::vector<double> z() const { return {water, 1.0 - water}; }
};

// The own path: the points' pressures (equal rises), enthalpies and states.
struct Path {
  std::vector<double> p, h;
  std::vector<Own> at;
};

double SuctionEnthalpy(const Case& c, const Pair& pair) {
  const std::vector<double> z = c.z();
  switch (c.suction) {
    case Suction::kThree: {
      // The vapour's share of three phases rises with h; below them no
      // vapour, above them vapour beside one liquid.
      double lo = pair.liquidEnthalpy(0.0, z), hi = pair.vapourEnthalpy(250.0, z);
      for (int k = 0; k < 200; ++k) {
        const double mid = 0.5 * (lo + hi);
        if (mid == lo || mid == hi) break;
        const Own o = OwnState(pair, c.freeWater(), z, mid, c.pIn);
        ((o.three ? o.vf : o.vf > 0.0 ? 1.0 : 0.0) < c.value ? lo : hi) = mid;
      }
      return 0.5 * (lo + hi);
    }
    case Suction::kAt:
    case Suction::kBoiled: {
      const double t = c.suction == Suction::kAt ? c.value : water_hydrocarbon::Boil(pair, z, c.value, c.pIn).t;
      // The temperature rises with h: bisected onto the suction's.
      double lo = pair.liquidEnthalpy(t - 50.0, z), hi = pair.vapourEnthalpy(t, z);
      for (int k = 0; k < 200; ++k) {
        const double mid = 0.5 * (lo + hi);
        if (mid == lo || mid == hi) break;
        (OwnState(pair, c.freeWater(), z, mid, c.pIn).t < t ? lo : hi) = mid;
      }
      return 0.5 * (lo + hi);
    }
  }
  return NAN;
}

Path OwnPath(const Case& c) {
  const Pair pair(c.other);
  const std::vector<double> z = c.z();
  Path path;
  for (int i = 0; i <= kIntervals; ++i) path.p.push_back(c.pIn + i * (c.pOut - c.pIn) / kIntervals);
  path.h.push_back(SuctionEnthalpy(c, pair));
  path.at.push_back(OwnState(pair, c.freeWater(), z, path.h[0], c.pIn));
  for (int i = 1; i <= kIntervals; ++i) {
    const double pa = path.p[i - 1], pb = path.p[i], ha = path.h[i - 1];
    const double va = 100.0 * pa / Density(pair, z, path.at[i - 1], pa), lnr = std::log(pb / pa + kEps);
    // The efficiency's share of the rise less the head rises with the
    // rise: bisected to it.
    double lo = ha, hi = ha + 0.05;
    for (int k = 0; k < 200; ++k) {
      const double mid = 0.5 * (lo + hi);
      if (mid == lo || mid == hi) break;
      const Own o = OwnState(pair, c.freeWater(), z, mid, pb);
      const double head = 0.5 * (va + 100.0 * pb / Density(pair, z, o, pb)) * lnr;
      (c.efficiency * (mid - ha) * 1e6 < head ? lo : hi) = mid;
    }
    path.h.push_back(c.noRise ? ha : 0.5 * (lo + hi));
    path.at.push_back(OwnState(pair, c.freeWater(), z, path.h[i], pb));
  }
  return path;
}

// One end as the holder's flash gives it.
Values End(const Case& c, const char* end, const Own& o, double h, double p) {
  const Pair pair(c.other);
  const ferrant::PropertyPackage& pkg = pair.package;
  const std::string e = std::string("_") + end;
  Values v = {{"P" + e, p},
              {"T" + e, o.t},
              {"RHO" + e, Density(pair, c.z(), o, p)},
              {"H" + e, h},
              {"VF" + e, o.vf},
              {"LF1" + e, o.lf1},
              {"LF2" + e, o.lf2},
              {"HL1" + e, pkg.LiquidEnthalpy(o.t, o.x1).v},
              {"HL2" + e, pkg.LiquidEnthalpy(o.t, o.x2).v},
              {"HV" + e, pkg.VapourEnthalpy(o.t, o.y).v},
              {"RHOL1" + e, pkg.LiquidMolarDensity(o.t, o.x1).v},
              {"RHOL2" + e, pkg.LiquidMolarDensity(o.t, o.x2).v},
              {"RHOV" + e, pkg.VapourMolarDensity(o.t, p, o.y).v},
              {"MWL1" + e, pkg.MolarWeight(o.x1).v},
              {"MWL2" + e, pkg.MolarWeight(o.x2).v},
              {"MWV" + e, pkg.MolarWeight(o.y).v}};
  const char* names[] = {"WATER", c.other};
  for (int i = 0; i < 2; ++i)
    v.insert(v.end(), {{Of("X1" + e, names[i]), o.x1[i]}, {Of("X2" + e, names[i]), o.x2[i]}, {Of("Y" + e, names[i]), o.y[i]}});
  return v;
}

// The model's share of the water's liquid and of the hydrocarbon's at
// point i, each liquid by its composition.
struct Shares {
  double water, other;
};
Shares LiquidShares(zek::Flowsheet& fs, int i) {
  Shares s{0.0, 0.0};
  for (const char* k : {"1", "2"}) {
    const std::string at = "(" + std::to_string(i) + ")";
    const double share = ValueAt(fs, std::string("LF") + k + at);
    const double water = ValueAt(fs, std::string("X") + k + "(" + std::to_string(i) + ",\"WATER\")");
    (water > 0.5 ? s.water : s.other) += share;
  }
  return s;
}

regimes::Regime RegimeOf(const Case& c) {
  // Walked once for each case, which both tests read.
  static std::map<std::string, Path> walked;
  const std::string key = std::string(c.phases) + " " + c.tag;
  if (walked.count(key) == 0) walked.emplace(key, OwnPath(c));
  const Path& path = walked.at(key);
  const Pair pair(c.other);
  const std::vector<double> z = c.z();
  Values fixes = input_list::Values{};
  for (const Values& part : {End(c, "IN", path.at.front(), path.h.front(), c.pIn),
                             End(c, "OUT", path.at.back(), path.h.back(), c.pOut)})
    fixes.insert(fixes.end(), part.begin(), part.end());
  fixes.insert(fixes.end(), {{"MW", pair.package.MolarWeight(z).v}, {Of("Z", "WATER"), z[0]}, {Of("Z", c.other), z[1]}});
  Row r{.name = std::string(c.freeWater() ? "free_water_" : "two_liquids_") + c.tag,
        .type = "COMPRINTEGRATION",
        .components = std::string("WATER\"") + c.other + "\"",
        .options = {{"VALIDPHASES", KRValue(c.phases)}},
        .fixes = fixes,
        .balanced = false};  // no ports
  r.answer = [c, path](zek::Flowsheet& fs) {
    std::string own = "the own path:";
    for (const Own& o : path.at)
      own += "\n  T " + std::to_string(o.t) + " VF " + std::to_string(o.vf) + " LF1 " + std::to_string(o.lf1) +
             " LF2 " + std::to_string(o.lf2) + (o.three ? " three" : "");
    SCOPED_TRACE(own);
    for (int i = 0; i <= kIntervals; ++i) EXPECT_FALSE(path.at[i].beyond) << "own point " << i + 1;
    EXPECT_NEAR(ValueAt(fs, "PEFF"), c.efficiency, 1e-6);
    for (int i = 2; i <= kIntervals; ++i) {
      const std::string at = "(" + std::to_string(i) + ")";
      const Own& o = path.at[i - 1];
      EXPECT_NEAR(ValueAt(fs, "PRES" + at), path.p[i - 1], 1e-12 * path.p[i - 1]) << i;
      EXPECT_NEAR(ValueAt(fs, "TEMP" + at), o.t, 1e-4) << i;
      EXPECT_NEAR(ValueAt(fs, "VF" + at), o.vf, 1e-6) << i;
      const Shares s = LiquidShares(fs, i);
      EXPECT_NEAR(s.water, o.lf2, 1e-6) << i << ": the water's liquid";
      EXPECT_NEAR(s.other, o.lf1, 1e-6) << i << ": the hydrocarbon's liquid";
    }
  };
  return {input_list::WithinIterations(r, 30), c.said};
}

std::string Tag(const char* other) {
  std::string t = other;
  for (char& ch : t) ch = ch == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return t.substr(t.find('_') + 1);
}

std::vector<Case> Cases() {
  struct Fluid {
    const char* other;
    double pIn, pOut;
    double trace;  // a hydrocarbon's fraction in water below its solubility at 25 C
  };
  const Fluid fluids[] = {{"N-HEXANE", kAtm, 10.0, 1e-6}, {"N-HEPTANE", kAtm, 10.0, 1e-7}, {"N-PENTANE", 10.0, 25.0, 1e-6}};
  std::vector<Case> cases;
  for (const char* phases : {kTwoLiquids, kFreeWater})
    for (const Fluid& f : fluids) {
      const std::string tag = Tag(f.other) + (f.pIn < 2.0 ? "_1atm" : "_10bar");
      auto add = [&](const std::string& what, double water, Suction s, double value) {
        cases.push_back({what + "_" + tag, phases, f.other, water, f.pIn, f.pOut, s, value});
      };
      // Half way from the three-phase temperature to the water's boiling
      // point at the suction.
      const Pair pair(f.other);
      const double het = water_hydrocarbon::Heteroazeotrope(pair, f.pIn).t;
      const double boiling = holder_fluids::Root([&](double t) { return pair.psat(0, t) - f.pIn; }, 0.0, 350.0);
      const double above = 0.5 * (het + boiling);
      add("water_liquid_hydrocarbon_trace_25C", 1.0 - f.trace, Suction::kAt, 25.0);
      add("hydrocarbon_liquid_water_1em4_25C", 1e-4, Suction::kAt, 25.0);
      add("water_1em3_just_present_25C", 1e-3, Suction::kAt, 25.0);
      add("hydrocarbon_1em4_just_present_25C", 1.0 - 1e-4, Suction::kAt, 25.0);
      add("hydrocarbon_1em3_just_present_25C", 1.0 - 1e-3, Suction::kAt, 25.0);
      add("two_liquids_30_70_25C", 0.3, Suction::kAt, 25.0);
      add("three_phases_50_50_vf_0_3", 0.5, Suction::kThree, 0.3);
      add("vapour_beside_water_90_10_above", 0.9, Suction::kAt, above);
      add("vapour_beside_water_hydrocarbon_1em3_above", 1.0 - 1e-3, Suction::kAt, above);
      add("vapour_beside_hydrocarbon_water_0_005_vf_0_5", 0.005, Suction::kBoiled, 0.5);
      // Ends the path cannot join.
      Case cooler{"water_liquid_no_rise_" + tag, phases, f.other, 1.0 - f.trace, f.pIn, f.pOut, Suction::kAt, 25.0};
      cooler.noRise = true;
      cooler.said = {"does not raise the enthalpy", "from P_IN = "};
      cases.push_back(cooler);
      Case above1{"two_liquids_efficiency_1_3_" + tag, phases, f.other, 0.3, f.pIn, f.pOut, Suction::kAt, 25.0};
      above1.efficiency = 1.3;
      above1.said = {"asks for an efficiency PEFF of 1.29", "above 1", "from P_IN = "};
      cases.push_back(above1);
    }
  return cases;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.tag << " " << c.phases; }
std::string NameOf(const ::testing::TestParamInfo<Case>& info) {
  return std::string(info.param.freeWater() ? "free_water_" : "two_liquids_") + info.param.tag;
}

// The own path is walked in the test, not when the table is made.
class ComprIntegrationRegimes : public ::testing::TestWithParam<Case> {};

TEST_P(ComprIntegrationRegimes, SolveFromTheDefaultsToTheOwnPathOrAreRefusedByName) {
  const regimes::Regime r = RegimeOf(GetParam());
  if (r.said.empty()) {
    holder_fluids::ExpectSolvesFromItsDefaults(r.row);
  } else {
    regimes::ExpectSolvedOrRefused(r);
  }
}

TEST_P(ComprIntegrationRegimes, GivenValuesThatCannotBeAreRefusedByPath) {
  regimes::ExpectImpossibleGivenValuesRefusedByPath(RegimeOf(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Paths, ComprIntegrationRegimes, ::testing::ValuesIn(Cases()), NameOf);

}  // namespace
