// The petroleum condenser under "Vapor-Liquid-FreeWater" in each regime
// its flash can stand in, solved from its defaults on its README list: the
// overhead vapour on IN_VAP through the orifice, and either the duty given
// (a partial condenser, its vapour leaving by OUT_VAP) or freed (a total
// condenser, at its bubble point or subcooled below it).  Water beside
// toluene and n-hexane at 1 atm and n-pentane at 10 bar:
//  - one liquid alone, subcooled: the hydrocarbon's with water at 1e-4,
//    below the free water's onset, and water with the hydrocarbon at 1e-4
//    (the free water beside a hydrocarbon liquid only just present);
//  - vapour beside the free water alone (the hydrocarbon all in the
//    vapour; or the split's other root, the water's liquid as liquid 1
//    holding the hydrocarbon it dissolves, water_hydrocarbon.h) and vapour
//    beside the hydrocarbon's liquid alone (its water below the onset);
//  - a total condenser of 30/70 at its bubble point and 10 K subcooled,
//    the hydrocarbon's liquid beside free water and no vapour, and of
//    water or the hydrocarbon only just present (1e-4) at its bubble point.
// Each state is the test's own flash on the package's functions (NRTL
// activities, vapour pressures, ideal enthalpies; water_hydrocarbon.h): the
// free water pure, the hydrocarbon's liquid holding the water whose
// activity there is 1 where free water stands.  Checked: T, the vapour and
// the two liquids' shares, the vapour's water at its own vapour pressure
// beside free water (the package's ratios on the hydrocarbon's liquid
// beside it alone), the heat balance over the ports and by hand, and each
// component's balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/models/input_list.h"
#include "tests/support/holder_fluids.h"
#include "tests/support/model_sheet.h"
#include "tests/support/water_hydrocarbon.h"

namespace {

using input_list::Of;
using input_list::Row;
using input_list::ValueAt;
using input_list::Values;
using water_hydrocarbon::FreeWaterOnset;
using water_hydrocarbon::Pair;

constexpr const char* kFreeWater = "Vapor-Liquid-FreeWater";
constexpr double kAtm = 1.01325, kFlow = 100.0, kEps = 1e-5, kC0 = 2e-7, kSubcooling = 10.0;

enum class Kind {
  kLiquid,               // a partial condenser cooling to `at` °C, no vapour left
  kBesideFreeWater,      // a partial condenser cooling to `at` °C, vapour beside free water alone
  kBesideHydrocarbon,    // a partial condenser leaving the share `at` as vapour beside the hydrocarbon's liquid
  kTotalBubble,          // a total condenser, the liquid at its bubble point
  kTotalSubcooled,       // a total condenser, the liquid kSubcooling below it
};

struct Regime {
  std::string tag;
  const char* other;  // the hydrocarbon beside water
  double water;       // the feed's water fraction
  double p;           // the condenser's pressure, bar
  double hot;         // the feed's vapour, °C
  Kind kind;
  double at = 0.0;    // °C, or the vapour's share
  bool total() const { return kind == Kind::kTotalBubble || kind == Kind::kTotalSubcooled; }
  std::vector<double> z() const { return {water, 1.0 - water}; }
};

// The test's own state: T, the vapour's share and each liquid's (liquid 1
// the hydrocarbon's x1, liquid 2 the free water), the vapour y (the
// incipient vapour of a liquid at its bubble point), the molar enthalpy of
// what leaves, and the liquid's temperature where subcooled.
struct Own {
  double t = NAN, vf = 0.0, lf1 = 0.0, lf2 = 0.0, h = NAN, tOut = NAN;
  std::vector<double> x1, y;
  bool freeWater() const { return lf2 > 0.0; }
};

// The hydrocarbon's liquid and the free water of z at T (no vapour): the
// liquid alone below the onset, free water past it.
void Liquids(const Pair& pair, const std::vector<double>& z, double t, double& lf1, double& lf2,
             std::vector<double>& x1) {
  const double w = FreeWaterOnset(pair, t);
  if (z[0] <= w) {
    lf1 = 1.0;
    lf2 = 0.0;
    x1 = z;
    return;
  }
  lf1 = z[1] / (1.0 - w);
  lf2 = 1.0 - lf1;
  x1 = {w, 1.0 - w};
}

// The incipient vapour of the liquids at T (the water at its own vapour
// pressure beside free water), and its pressure.
double BubbleVapour(const Pair& pair, double t, const std::vector<double>& x1, bool free, std::vector<double>& y) {
  const std::vector<double> g = pair.gamma(t, x1);
  y = {free ? pair.psat(0, t) : g[0] * x1[0] * pair.psat(0, t), g[1] * x1[1] * pair.psat(1, t)};
  const double p = y[0] + y[1];
  for (double& e : y) e /= p;
  return p;
}

Own OwnState(const Regime& r) {
  const Pair pair(r.other);
  const std::vector<double> z = r.z();
  Own s;
  switch (r.kind) {
    case Kind::kLiquid: {
      s.t = r.at;
      Liquids(pair, z, s.t, s.lf1, s.lf2, s.x1);
      s.h = pair.liquidEnthalpy(s.t, z);
      std::vector<double> y;
      EXPECT_LT(BubbleVapour(pair, s.t, s.x1, s.freeWater(), y), r.p) << r.tag << ": below its bubble pressure";
      break;
    }
    case Kind::kBesideFreeWater: {
      // The hydrocarbon all in the vapour, the water there at its own
      // vapour pressure, the rest free water.
      s.t = r.at;
      const water_hydrocarbon::BesideFreeWater b = water_hydrocarbon::VapourBesideFreeWater(pair, z, s.t, r.p);
      s.y = b.y;
      s.vf = b.vf;
      s.lf2 = 1.0 - s.vf;
      s.h = s.vf * pair.vapourEnthalpy(s.t, s.y) + s.lf2 * pair.liquidEnthalpy(s.t, {1.0, 0.0});
      // The hydrocarbon stays vapour: below what its liquid beside the
      // free water would hold it at.
      EXPECT_TRUE(b.holds) << r.tag;
      EXPECT_GT(s.vf, 0.05) << r.tag;
      EXPECT_LT(s.vf, 0.95) << r.tag;
      break;
    }
    case Kind::kBesideHydrocarbon: {
      water_hydrocarbon::SetBoiled(s, pair, z, r.at, r.p);
      EXPECT_LT(s.x1[0], FreeWaterOnset(pair, s.t)) << r.tag << ": no free water";
      break;
    }
    case Kind::kTotalBubble:
    case Kind::kTotalSubcooled: {
      // The bubble point: where the liquids' incipient vapour is at P.
      s.t = holder_fluids::Root(
          [&](double t) {
            Liquids(pair, z, t, s.lf1, s.lf2, s.x1);
            return BubbleVapour(pair, t, s.x1, s.freeWater(), s.y) - r.p;
          },
          0.0, 250.0);
      Liquids(pair, z, s.t, s.lf1, s.lf2, s.x1);
      BubbleVapour(pair, s.t, s.x1, s.freeWater(), s.y);
      s.tOut = r.kind == Kind::kTotalSubcooled ? s.t - kSubcooling : s.t;
      s.h = pair.liquidEnthalpy(s.tOut, z);
      break;
    }
  }
  return s;
}

// The feed's vapour density at the orifice's inlet, above P by the drop
// that density gives (C0 F (F + EPS) / RHOVIN): a few rounds settle both.
struct Inlet {
  double rho, p;
};
Inlet InletOf(const Regime& r) {
  const Pair pair(r.other);
  double rho = pair.package.VapourMolarDensity(r.hot, r.p, r.z()).v, drop = 0.0;
  for (int k = 0; k < 30; ++k) {
    drop = kC0 * kFlow * (kFlow + kEps) / rho;
    rho = pair.package.VapourMolarDensity(r.hot, r.p + drop, r.z()).v;
  }
  return {rho, r.p + drop};
}

void ExpectOwnState(zek::Flowsheet& fs, const Regime& r, double hIn, double qGiven) {
  const Own s = OwnState(r);
  const Pair pair(r.other);
  auto get = [&](const std::string& path) { return ValueAt(fs, path); };
  const double t = get("T");
  EXPECT_NEAR(get("P"), r.p, 1e-9 * r.p);
  const water_hydrocarbon::Solved solved{t, get("VF"), get("LF1"), get("LF2"), get(Of("X1", "WATER")),
                                         get(Of("Y", "WATER"))};
  if (r.kind == Kind::kBesideFreeWater && water_hydrocarbon::WaterAsLiquid1(solved)) {
    // The split's other root: the water's liquid as liquid 1, holding the
    // hydrocarbon it dissolves (n-pentane at 10 bar: 2.1e-5).
    water_hydrocarbon::ExpectWaterAsLiquid1(pair, r.z(), s.h, r.p, solved, s.t, s.vf, 0.01, 1e-4);
    EXPECT_NEAR(get("OUT_LIQ.F") * get("OUT_LIQ.H") + get("OUT_VAP.F") * get("OUT_VAP.H"), kFlow * hIn + qGiven,
                1e-9 * kFlow * std::fabs(hIn))
        << "over the ports";
    return;
  }
  EXPECT_NEAR(t, s.t, 1e-4);
  EXPECT_NEAR(get("VF"), s.vf, 1e-6);
  EXPECT_NEAR(get("LF1"), s.lf1, 1e-6);
  EXPECT_NEAR(get("LF2"), s.lf2, 1e-6);
  if (s.lf1 > 0.0) {
    EXPECT_NEAR(get(Of("X1", "WATER")), s.x1[0], 1e-6 * std::max(1e-3, s.x1[0])) << "the hydrocarbon's liquid";
  }
  if (s.lf2 > 0.0) {
    EXPECT_NEAR(get(Of("X2", "WATER")), 1.0, 1e-9) << "the free water";
  }
  if (s.vf > 0.0 || r.kind == Kind::kTotalBubble) {
    const double yw = get(Of("Y", "WATER"));
    EXPECT_NEAR(yw, s.y[0], 1e-6 * std::max(1e-3, s.y[0])) << "the vapour's water";
    if (s.freeWater()) {
      EXPECT_NEAR(yw * r.p, pair.psat(0, t), 1e-7 * r.p) << "beside free water, at its own vapour pressure";
    } else {
      EXPECT_LT(yw * r.p, pair.psat(0, t)) << "below the water's own vapour pressure";
    }
  }
  // The heat balance over the ports, and by hand on the own state.
  const double q = r.total() ? get("Q") : qGiven;
  const double out = get("OUT_LIQ.F") * get("OUT_LIQ.H") + (r.total() ? 0.0 : get("OUT_VAP.F") * get("OUT_VAP.H"));
  EXPECT_NEAR(out, kFlow * hIn + q, 1e-9 * kFlow * std::fabs(hIn)) << "over the ports";
  EXPECT_NEAR(q, kFlow * (s.h - hIn), 1e-5 * std::fabs(q) + 1e-8) << "by hand";
  if (r.total()) {
    EXPECT_NEAR(get("OUT_LIQ.F"), kFlow, 1e-9 * kFlow);
    if (r.kind == Kind::kTotalSubcooled) {
      EXPECT_NEAR(get("TL_SUB"), s.tOut, 1e-4);
      EXPECT_NEAR(get("OUT_LIQ.T"), s.tOut, 1e-4);
      // Below the bubble point both liquids stand, the hydrocarbon's
      // holding the water free water leaves in it at that temperature.
      double lf1 = 0.0, lf2 = 0.0;
      std::vector<double> x1;
      Liquids(pair, r.z(), s.tOut, lf1, lf2, x1);
      EXPECT_NEAR(get("LF1_SUB"), lf1, 1e-6);
      EXPECT_NEAR(get("LF2_SUB"), lf2, 1e-6);
    }
  }
}

Row CondenserOf(const Regime& r) {
  const Pair pair(r.other);
  const double hIn = pair.vapourEnthalpy(r.hot, r.z());
  const Inlet in = InletOf(r);
  const double q = r.total() ? 0.0 : kFlow * (OwnState(r).h - hIn);
  Values fixes = {{"IN_VAP.F", kFlow},
                  {Of("IN_VAP.Z", "WATER"), r.water},
                  {Of("IN_VAP.Z", r.other), 1.0 - r.water},
                  {"IN_VAP.P", in.p},
                  {"IN_VAP.H", hIn},
                  {"RHOVIN", in.rho},
                  {"C0", kC0}};
  Row row{.name = "condenserzor_" + r.tag,
          .type = "CONDENSERZOR",
          .components = std::string("WATER\"") + r.other + "\"",
          .options = {{"VALIDPHASES", KRValue(kFreeWater)}}};
  row.listed = {"every option"};
  if (r.total()) {
    row.frees = {"QR"};
    row.listed.push_back("a total condenser");
    if (r.kind == Kind::kTotalSubcooled) {
      row.options.push_back({"SUBCOOLED", KRValue("Yes")});
      fixes.push_back({"DELTA_T_SUB", kSubcooling});
      row.listed.push_back(R"(SUBCOOLED "Yes")");
    }
  } else {
    row.stubs = {{"OUT_VAP", ""}};
    fixes.push_back({"QR", q});
    row.listed.push_back(R"(HEATOPT "Constant duty")");
  }
  row.fixes = fixes;
  row.answer = [r, hIn, q](zek::Flowsheet& fs) { ExpectOwnState(fs, r, hIn, q); };
  return row;
}

// Toluene and n-hexane at 1 atm, n-pentane at 10 bar; each feed's vapour
// above its dew point.
std::vector<Regime> Regimes() {
  std::vector<Regime> regimes;
  struct Fluid {
    const char* tag;
    const char* other;
    double p, hot;
    double besideWater;  // °C: vapour beside the free water of a 90/10 feed
  };
  const Fluid fluids[] = {{"toluene", "TOLUENE", kAtm, 130.0, 95.0},
                          {"hexane", "N-HEXANE", kAtm, 130.0, 90.0},
                          {"pentane_10bar", "N-PENTANE", 10.0, 190.0, 170.0}};
  for (const Fluid& f : fluids) {
    auto add = [&](const std::string& what, double water, Kind kind, double at) {
      regimes.push_back({what + "_" + f.tag, f.other, water, f.p, f.hot, kind, at});
    };
    add("liquid_water_1em4_subcooled", 1e-4, Kind::kLiquid, 25.0);
    add("liquid_hydrocarbon_1em4_in_water_subcooled", 1.0 - 1e-4, Kind::kLiquid, 25.0);
    add("vapour_beside_free_water", 0.9, Kind::kBesideFreeWater, f.besideWater);
    add("vapour_beside_hydrocarbon_liquid", 0.005, Kind::kBesideHydrocarbon, 0.5);
    add("total_30_70_bubble", 0.3, Kind::kTotalBubble, 0.0);
    add("total_30_70_subcooled", 0.3, Kind::kTotalSubcooled, 0.0);
    add("total_water_1em4_bubble", 1e-4, Kind::kTotalBubble, 0.0);
    add("total_hydrocarbon_1em4_bubble", 1.0 - 1e-4, Kind::kTotalBubble, 0.0);
  }
  return regimes;
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const Regime& r : Regimes()) rows.push_back(input_list::WithinIterations(CondenserOf(r), 30));
  return rows;
}

class CondenserzorFreeWaterRegimes : public ::testing::TestWithParam<Row> {};

TEST_P(CondenserzorFreeWaterRegimes, SolveFromTheDefaultsToTheOwnFlash) {
  input_list::ExpectListIsWhatTheModelNeeds(GetParam());
}

TEST_P(CondenserzorFreeWaterRegimes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(CondenserzorFreeWaterRegimes, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Regimes, CondenserzorFreeWaterRegimes, ::testing::ValuesIn(Rows()), input_list::NameOf);

}  // namespace
