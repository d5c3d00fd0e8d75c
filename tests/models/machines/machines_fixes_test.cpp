// What the machine models' README rows list as the holder's values, per
// configuration: exactly those values on a model alone make a square
// system, every value read and needed, solved by the host's Newton from
// the model's defaults (input_list.h), and one result against a hand value
// or a closed form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "tests/models/input_list.h"
#include "tests/models/water_alone_rows.h"
#include "tests/support/model_sheet.h"

namespace {

using input_list::Options;
using input_list::Row;
using input_list::Values;
using model_sheet::Join;

double Get(zek::Flowsheet& fs, const std::string& path) { return input_list::ValueAt(fs, path); }
std::string Of(const std::string& member, const char* component) {
  return member + "(\"" + component + "\")";
}

constexpr double kGas = ferrant::kGasConstant;  // kJ/(kmol K)

using Answer = std::function<void(zek::Flowsheet&)>;
// A model without ports on its list.
Row Alone(const char* type, std::string components, const char* name, Options options, Values fixes, Answer answer) {
  return {.name = name,
          .type = type,
          .components = std::move(components),
          .options = std::move(options),
          .fixes = std::move(fixes),
          .answer = std::move(answer)};
}

// ============================================================================
// MCOMPRCOOLER: the feed on IN_F as "f1", the cooler's T or its duty.
// ============================================================================

ferrant::PropertyPackage Package(const std::vector<const char*>& names) {
  std::vector<const ferrant::ComponentData*> data;
  for (const char* n : names) data.push_back(ferrant::FindComponent(n));
  return ferrant::PropertyPackage(data);
}

// A feed of `names` at z and p bar, 100 kmol/h, by default a vapour at
// 150 °C: its flow, composition, enthalpy (the package's at its phase and
// temperature), pressure and fraction.
struct CoolerFeed {
  std::vector<const char*> names;
  std::vector<double> z;
  double p;
  double f = 100.0, t = 150.0;
  std::string list() const {
    std::string s;
    for (const char* n : names) s += std::string(n) + "\"";
    return s;
  }
  bool liquid = false;
  double h() const {
    const ferrant::PropertyPackage pkg = Package(names);
    return (liquid ? pkg.LiquidEnthalpy(t, z) : pkg.VapourEnthalpy(t, z)).v;
  }
  // Without `flow` the feed's flow is left to the cooler; on connection
  // `j` of IN_F at availability `frac`.
  Values values(bool flow = true, const std::string& j = "f1", double frac = 1.0) const {
    const std::string at = "IN_F.CONNECTION(\"" + j + "\").";
    Values v = {{at + "P", p}, {at + "H", h()}, {at + "FRAC", frac}};
    for (size_t i = 0; i < names.size(); ++i) v.push_back({Of(at + "Z", names[i]), z[i]});
    if (flow) v.push_back({at + "F", f});
    return v;
  }
};

const CoolerFeed kArgon = {{"ARGON"}, {1.0}, 5.0};
const CoolerFeed kBenzeneToluene = {{"BENZENE", "TOLUENE"}, {0.5, 0.5}, 1.0};
const CoolerFeed kNitrogenWater = {{"N2", "WATER"}, {0.7, 0.3}, 5.0};
const CoolerFeed kWaterBenzene = {{"WATER", "BENZENE"}, {0.5, 0.5}, 1.0};
const CoolerFeed kWaterHexane = {{"WATER", "N-HEXANE"}, {0.5, 0.5}, 1.0};
const CoolerFeed kNitrogenWaterToluene = {{"N2", "WATER", "TOLUENE"}, {0.6, 0.2, 0.2}, 1.0};
const CoolerFeed kLiquidWater = {{"WATER"}, {1.0}, 3.0, 100.0, 60.0, true};
// Argon: an ideal gas of constant heat capacity.
constexpr double kArgonCp = 20.786;  // kJ/(kmol K)
constexpr double kArgonMw = 39.948;

Options Phases(const char* phases) { return {{"VALIDPHASES", KRValue(phases)}}; }

// The binary's two-phase split at T and P by Raoult's law, from the two
// vapour pressures alone: x1 = (1 - K2) / (K1 - K2), y1 = K1 x1, and the
// vapour fraction from the lever rule.
struct Binary {
  double x1, y1, vf;
};
Binary RaoultSplit(const CoolerFeed& feed, double t, double p) {
  const ferrant::PropertyPackage pkg = Package(feed.names);
  const std::vector<double> pure0 = {1.0, 0.0}, pure1 = {0.0, 1.0};
  const double k1 = pkg.KValues(t, p, pure0)[0].v, k2 = pkg.KValues(t, p, pure1)[1].v;
  const double x1 = (1.0 - k2) / (k1 - k2), y1 = k1 * x1;
  return {x1, y1, (feed.z[0] - x1) / (y1 - x1)};
}

// Nitrogen, water and toluene (in that order) over both liquids, by hand: the liquids
// taken pure (toluene the first, water the second), nitrogen not
// dissolved, each liquid's component in the vapour at its vapour
// pressure; the vapour fraction from nitrogen's balance, each liquid's
// from its component's.
struct ThreePhases {
  double vf, lf1, lf2;
  std::vector<double> y;
};
ThreePhases PureLiquids(const CoolerFeed& feed, double t, double p) {
  const ferrant::PropertyPackage pkg = Package(feed.names);
  const std::vector<double> water = {0, 1, 0}, toluene = {0, 0, 1};
  const double yw = pkg.KValues(t, p, water)[1].v, yt = pkg.KValues(t, p, toluene)[2].v;
  const double vf = feed.z[0] / (1.0 - yw - yt);
  return {vf, feed.z[2] - vf * yt, feed.z[1] - vf * yw, {1.0 - yw - yt, yw, yt}};
}

Row Cooler(const char* name, const CoolerFeed& feed, Options options, Values fixes,
           Answer answer, std::vector<std::pair<std::string, std::string>> stubs = {}) {
  stubs.insert(stubs.begin(), {"IN_F", "f1"});
  // The README rows of these options and ports.
  auto option = [&](const char* n, const char* otherwise) -> std::string {
    for (const auto& [o, value] : options)
      if (o == n) return value.String();
    return otherwise;
  };
  const bool driven = std::any_of(options.begin(), options.end(), [](const auto& o) { return o.first == "PDRIVEN"; });
  const bool knockOut = std::any_of(stubs.begin(), stubs.end(), [](const auto& p) { return p.first == "OUT_LK"; });
  std::vector<std::string> listed = {"every configuration"};
  listed.push_back(option("VALIDPHASES", "") == "Liquid-Only" ? R"("Liquid-Only")" : "every VALIDPHASES but");
  listed.push_back(option("PRESOPT", "Fixed") == "Fixed" ? R"(PRESOPT "Fixed")" : R"(PRESOPT "Calculated")");
  if (driven && knockOut) listed.push_back("a connected knock-out, PDRIVEN true");
  return {.name = name,
          .type = "MCOMPRCOOLER",
          .components = feed.list(),
          .options = std::move(options),
          .stubs = std::move(stubs),
          .fixes = std::move(fixes),
          .answer = std::move(answer),
          .listed = std::move(listed)};
}

// Argon cooled from 150 °C: the duty F cp ΔT, the outlet's molar volume
// R T / P.
void ExpectArgonCooled(zek::Flowsheet& fs, double t, double p) {
  EXPECT_NEAR(Get(fs, "Q"), kArgon.f * kArgonCp * (t - kArgon.t) * 1e-6, 1e-6);
  EXPECT_NEAR(Get(fs, "OUT_P.V"), kGas * (t + 273.15) / (100.0 * p), 1e-4);
  EXPECT_NEAR(Get(fs, "OUT_P.P"), p, 1e-12);
}

const std::vector<Row> kCoolerRows = {
    // Vapour only: the feed and T; the fixed drop (PDROPR) the user's.
    Cooler("cooler_vapour_only", kArgon, Phases("Vapor-Only"),
           Join({kArgon.values(), {{"T", 40.0}, {"PDROPR", 0.2}}}),
           [](zek::Flowsheet& fs) { ExpectArgonCooled(fs, 40.0, 4.8); }),
    // The duty QR in place of T.
    Cooler("cooler_vapour_only_by_duty", kArgon, Phases("Vapor-Only"), Join({kArgon.values(), {{"QR", -0.2}}}),
           [](zek::Flowsheet& fs) {
             EXPECT_NEAR(Get(fs, "T"), kArgon.t - 0.2e6 / (kArgon.f * kArgonCp), 1e-6);
           }),
    // A heat stream on IN_HS, OUT_HS open: the stream's duty is QR, T free.
    Cooler("cooler_heat_stream", kArgon, Phases("Vapor-Only"),
           Join({kArgon.values(), {{"IN_HS.CONNECTION(\"h1\").Q", -0.3}}}),
           [](zek::Flowsheet& fs) {
             EXPECT_NEAR(Get(fs, "QR"), -0.3, 1e-12);
             EXPECT_NEAR(Get(fs, "T"), kArgon.t - 0.3e6 / (kArgon.f * kArgonCp), 1e-6);
           },
           {{"IN_HS", "h1"}}),
    // Two feeds of argon, each 100 kmol/h at 150 °C, partly available:
    // each feed's FRAC is the user's, the outlet's availability the larger
    // of the two; the duty cools both.
    Cooler("cooler_two_feeds", kArgon, Phases("Vapor-Only"),
           Join({kArgon.values(true, "f1", 0.4), kArgon.values(true, "f2", 0.7), {{"T", 40.0}}}),
           [](zek::Flowsheet& fs) {
             EXPECT_NEAR(Get(fs, "OUT_P.FRAC"), 0.7, 1e-12);
             EXPECT_NEAR(Get(fs, "OUT_P.F"), 2.0 * kArgon.f, 1e-9);
             EXPECT_NEAR(Get(fs, "Q"), 2.0 * kArgon.f * kArgonCp * (40.0 - kArgon.t) * 1e-6, 1e-6);
           },
           {{"IN_F", "f2"}}),
    // Vapour and liquid (the default option) on one outlet: benzene and
    // toluene split by Raoult's law.
    Cooler("cooler_vapour_liquid", kBenzeneToluene, {}, Join({kBenzeneToluene.values(), {{"T", 95.0}}}),
           [](zek::Flowsheet& fs) {
             const Binary s = RaoultSplit(kBenzeneToluene, 95.0, 1.0);
             EXPECT_NEAR(Get(fs, "VF"), s.vf, 1e-7);
             EXPECT_NEAR(Get(fs, Of("X", "BENZENE")), s.x1, 1e-7);
             EXPECT_NEAR(Get(fs, Of("Y", "BENZENE")), s.y1, 1e-7);
             EXPECT_NEAR(Get(fs, Of("OUT_P.Z", "BENZENE")), 0.5, 1e-12);
           }),
    // Nitrogen and water at 30 °C and 5 bar: nearly pure condensate, so the
    // vapour's water partial pressure is water's vapour pressure (steam
    // tables: 0.042470 bar), within the correlation's few tenths of a
    // percent.
    Cooler("cooler_vapour_liquid_water", kNitrogenWater, {}, Join({kNitrogenWater.values(), {{"T", 30.0}}}),
           [](zek::Flowsheet& fs) {
             EXPECT_GT(Get(fs, Of("X", "WATER")), 0.99);
             EXPECT_NEAR(Get(fs, Of("Y", "WATER")) * 5.0, 0.042470, 0.01 * 0.042470);
           }),
    // With the knock-out on OUT_LK: the vapour leaves by OUT_P, the liquid
    // by OUT_LK at P - LK_PDROP.
    Cooler("cooler_knock_out", kBenzeneToluene, {},
           Join({kBenzeneToluene.values(), {{"T", 95.0}, {"LK_PDROP", 0.05}}}),
           [](zek::Flowsheet& fs) {
             const Binary s = RaoultSplit(kBenzeneToluene, 95.0, 1.0);
             EXPECT_NEAR(Get(fs, "OUT_P.F"), 100.0 * s.vf, 1e-5);
             EXPECT_NEAR(Get(fs, "OUT_LK.F"), 100.0 * (1.0 - s.vf), 1e-5);
             EXPECT_NEAR(Get(fs, Of("OUT_LK.Z", "BENZENE")), s.x1, 1e-7);
             EXPECT_NEAR(Get(fs, Of("OUT_P.Z", "BENZENE")), s.y1, 1e-7);
             EXPECT_NEAR(Get(fs, "OUT_LK.P"), 0.95, 1e-12);
           },
           {{"OUT_LK", ""}}),
    // Pressure-driven with the knock-out connected: its pressure held
    // downstream in place of the drop to it, which the cooler frees.
    Cooler("cooler_knock_out_pressure_driven", kBenzeneToluene, {{"PDRIVEN", KRValue(true)}},
           Join({kBenzeneToluene.values(), {{"T", 95.0}, {"OUT_LK.P", 0.9}}}),
           [](zek::Flowsheet& fs) { EXPECT_NEAR(Get(fs, "LK_PDROP"), 0.1, 1e-12); }, {{"OUT_LK", ""}}),
    // Liquid only: no property sub-model; the duty and T both given, the
    // outlet's enthalpy the feed's raised by QR / F.
    Cooler("cooler_liquid_only", kLiquidWater, Phases("Liquid-Only"),
           Join({kLiquidWater.values(), {{"T", 20.0}, {"QR", -0.1}}}),
           [](zek::Flowsheet& fs) {
             EXPECT_NEAR(Get(fs, "OUT_P.H"), kLiquidWater.h() - 0.1 / kLiquidWater.f, 1e-12);
             EXPECT_NEAR(Get(fs, "OUT_P.T"), 20.0, 1e-12);
           }),
    // Three phases: nitrogen with water and toluene, which hardly mix, at
    // 30 °C and 1 bar: each liquid nearly pure, so each one's partial
    // pressure in the vapour is its vapour pressure (water 0.042470 bar
    // from the steam tables, toluene 0.04887 bar from its Antoine
    // equation).
    Cooler("cooler_three_phases", kNitrogenWaterToluene, Phases("Vapor-Liquid-Liquid"),
           Join({kNitrogenWaterToluene.values(), {{"T", 30.0}}}),
           [](zek::Flowsheet& fs) {
             EXPECT_NEAR(Get(fs, Of("Y", "WATER")), 0.042470, 0.02 * 0.042470);
             EXPECT_NEAR(Get(fs, Of("Y", "TOLUENE")), 0.04887, 0.03 * 0.04887);
           }),
    // Three phases with the knock-out: both liquids leave by OUT_LK, the
    // vapour, saturated with each, by OUT_P.
    Cooler("cooler_three_phases_knock_out", kNitrogenWaterToluene, Phases("Vapor-Liquid-Liquid"),
           Join({kNitrogenWaterToluene.values(), {{"T", 30.0}}}),
           [](zek::Flowsheet& fs) {
             EXPECT_NEAR(Get(fs, Of("OUT_P.Z", "WATER")), 0.042470, 0.02 * 0.042470);
             const ThreePhases s = PureLiquids(kNitrogenWaterToluene, 30.0, 1.0);
             EXPECT_NEAR(Get(fs, "OUT_LK.F"), 100.0 * (s.lf1 + s.lf2), 0.01 * 100.0 * (s.lf1 + s.lf2));
             EXPECT_NEAR(Get(fs, Of("OUT_LK.Z", "N2")), 0.0, 1e-3);
           },
           {{"OUT_LK", ""}}),
    // Three phases allowed, none condensing: water and benzene at 120 °C
    // and 1 bar stay vapour (each below its vapour pressure), the duty the
    // vapour's enthalpy change.
    Cooler("cooler_three_phases_all_vapour", kWaterBenzene, Phases("Vapor-Liquid-Liquid"),
           Join({kWaterBenzene.values(), {{"T", 120.0}}}),
           [](zek::Flowsheet& fs) {
             const ferrant::PropertyPackage pkg = Package(kWaterBenzene.names);
             EXPECT_NEAR(Get(fs, "VF"), 1.0, 1e-9);
             EXPECT_NEAR(Get(fs, "LF"), 0.0, 1e-9);
             EXPECT_NEAR(Get(fs, "Q"), 100.0 * (pkg.VapourEnthalpy(120.0, kWaterBenzene.z).v - kWaterBenzene.h()), 1e-9);
           }),
    // Three phases allowed, water and n-hexane half and half cooled to
    // 70 °C at 1 bar: above the heteroazeotrope (near 62 °C) and below the
    // water's dew point (near 81 °C), the vapour beside a water-rich
    // liquid alone, liquid 1 absent.  By hand from the cooler's liquid:
    // each component's partial pressure its activity there (the package's
    // NRTL) times its vapour pressure, and the lever rule over the two
    // phases.
    Cooler("cooler_three_phases_vapour_beside_the_water", kWaterHexane, Phases("Vapor-Liquid-Liquid"),
           Join({kWaterHexane.values(), {{"T", 70.0}}}),
           [](zek::Flowsheet& fs) {
             const ferrant::PropertyPackage nrtl(
                 {ferrant::FindComponent("WATER"), ferrant::FindComponent("N-HEXANE")}, ferrant::LiquidModel::kNrtl);
             const std::vector<double> x2 = {Get(fs, Of("X2", "WATER")), Get(fs, Of("X2", "N-HEXANE"))};
             const std::vector<ferrant::Deriv> g = nrtl.ActivityCoefficients(70.0, x2);
             const double vf = Get(fs, "VF");
             EXPECT_NEAR(Get(fs, "LF1"), 0.0, 1e-12);
             EXPECT_GT(vf, 0.5);
             EXPECT_LT(vf, 1.0);
             EXPECT_GT(x2[0], 0.999) << "a water-rich liquid";
             for (size_t i = 0; i < 2; ++i) {
               const char* name = kWaterHexane.names[i];
               const double y = Get(fs, Of("Y", name));
               const double psat = ferrant::VapourPressure(*ferrant::FindComponent(name), 70.0);
               EXPECT_NEAR(y * kWaterHexane.p, g[i].v * x2[i] * psat, 1e-8) << name << " at its activity in the water";
               EXPECT_NEAR(vf * y + (1.0 - vf) * x2[i], kWaterHexane.z[i], 1e-9) << name << "'s balance";
             }
           }),
    // The drop calculated, pressure-driven: the feed's flow from the
    // outlet pressure held downstream, through
    // dP = C0 rho MW FV (FV + eps), FV rho = F, rho = P / (R T).
    Cooler("cooler_calculated_drop", kArgon,
           {{"VALIDPHASES", KRValue("Vapor-Only")}, {"PRESOPT", KRValue("Calculated")}, {"PDRIVEN", KRValue(true)}},
           Join({kArgon.values(false), {{"T", 40.0}, {"C0", 1e-7}, {"OUT_P.P", 4.8}}}),
           [](zek::Flowsheet& fs) {
             const double rho = 480.0 / (kGas * 313.15), a = 1e-7 * rho * kArgonMw, eps = 1e-5;
             const double fv = 0.5 * (-eps + std::sqrt(eps * eps + 4.0 * 0.2 / a));
             EXPECT_NEAR(Get(fs, "RHOV"), rho, 1e-6);
             EXPECT_NEAR(Get(fs, "IN_F.CONNECTION(\"f1\").F"), fv * rho, 1e-4);
           }),
    // The drop calculated on two phases: dP = C0 (rhoL MWL FVL (FVL + eps)
    // + rhoV MWV FVV (FVV + eps)) with FVL rhoL = LF F and FVV rhoV = VF F,
    // a quadratic in the flow F, the phases by Raoult's law at the outlet.
    Cooler("cooler_calculated_drop_two_phases", kBenzeneToluene,
           {{"PRESOPT", KRValue("Calculated")}, {"PDRIVEN", KRValue(true)}},
           Join({kBenzeneToluene.values(false), {{"T", 95.0}, {"C0", 1e-6}, {"OUT_P.P", 0.98}}}),
           [](zek::Flowsheet& fs) {
             const Binary s = RaoultSplit(kBenzeneToluene, 95.0, 0.98);
             const ferrant::PropertyPackage pkg = Package(kBenzeneToluene.names);
             const std::vector<double> x = {s.x1, 1.0 - s.x1}, y = {s.y1, 1.0 - s.y1};
             const double rhol = pkg.LiquidMolarDensity(95.0, x).v, rhov = pkg.VapourMolarDensity(95.0, 0.98, y).v;
             const double mwl = pkg.MolarWeight(x).v, mwv = pkg.MolarWeight(y).v, lf = 1.0 - s.vf, eps = 1e-5;
             const double a = 1e-6 * (mwl * lf * lf / rhol + mwv * s.vf * s.vf / rhov),
                          b = 1e-6 * eps * (mwl * lf + mwv * s.vf);
             const double f = (-b + std::sqrt(b * b + 4.0 * a * 0.02)) / (2.0 * a);
             EXPECT_NEAR(Get(fs, "VF"), s.vf, 1e-7);
             EXPECT_NEAR(Get(fs, "F"), f, 1e-6 * f);
             EXPECT_NEAR(Get(fs, "IN_F.CONNECTION(\"f1\").F"), f, 1e-6 * f);
           }),
};

class CoolerFixes : public ::testing::TestWithParam<Row> {};
TEST_P(CoolerFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(CoolerFixes, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }

TEST_P(CoolerFixes, AreWhatTheCoolerNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Options, CoolerFixes, ::testing::ValuesIn(kCoolerRows), input_list::NameOf);

// ============================================================================
// The curves: one or two curves of three points, read linearly.
// ============================================================================

// A curve's points: flows (rising) against values.
struct Points {
  std::vector<double> flow, value;
  // The segment that holds x, the end segments carried on.
  int segment(double x) const {
    int k = 0;
    while (k + 2 < static_cast<int>(flow.size()) && x > flow[k + 1]) ++k;
    return k;
  }
  // The value at `x` by linear interpolation.
  double at(double x) const {
    const int k = segment(x);
    return value[k] + (value[k + 1] - value[k]) * (x - flow[k]) / (flow[k + 1] - flow[k]);
  }
  // The flow at value `y` on a falling curve.
  double flowAt(double y) const {
    int k = 0;
    while (k + 2 < static_cast<int>(value.size()) && y < value[k + 1]) ++k;
    return flow[k] + (flow[k + 1] - flow[k]) * (y - value[k]) / (value[k + 1] - value[k]);
  }
  // The same curve with its values times `f`.
  Points scaled(double f) const {
    Points p = *this;
    for (double& v : p.value) v *= f;
    return p;
  }
};

// Table `name`'s row `curve` set to `v`.
Values TableRow(const std::string& name, int curve, const std::vector<double>& v) {
  Values out;
  for (size_t j = 1; j <= v.size(); ++j)
    out.push_back({name + "(" + std::to_string(curve) + "," + std::to_string(j) + ")", v[j - 1]});
  return out;
}
// A performance curve and its efficiency curve over the same flows.
Values Curve(const std::string& flows, const std::string& values, const Points& perf, const std::string& effFlows,
             const std::string& effValues, const Points& eff, int curve = 1) {
  return Join({TableRow(flows, curve, perf.flow), TableRow(values, curve, perf.value),
               TableRow(effFlows, curve, eff.flow), TableRow(effValues, curve, eff.value)});
}

// Three points per curve on `curves` curves (every interpolation method
// reads the points linearly).
Options CurveShape(Options more = {}, int curves = 1) {
  Options o = {{"NCURVE", KRValue(curves)}, {"NPOINT", KRValue(3)}, {"NPOINTE", KRValue(3)}};
  o.insert(o.end(), more.begin(), more.end());
  return o;
}
KRValue T(const char* text) { return KRValue(text); }

// ============================================================================
// PUMPPERFCURVE: the holder's flow (FV_IN, or F_IN and MW_IN) and speed,
// or under pressure driving the performance value; the user's tables.
// ============================================================================

// Three points over each flow quantity, the same shape in each.
const std::vector<double> kVolume = {0, 50, 100}, kMass = {0, 1000, 2000}, kPerSpeed = {0, 0.02, 0.04},
                          kCoefficient = {0, 0.005, 0.01};
const std::vector<double> kEfficiencies = {0.30, 0.70, 0.60}, kHeadCoefficients = {0.9, 0.8, 0.5};
const Points kPumpHead = {kVolume, {60, 50, 30}};
const Points kPumpEff = {kVolume, kEfficiencies};
const Points kPumpPower = {kVolume, {10, 14, 16}};
const Points kPumpPressure = {kVolume, {5, 4.5, 3}};
const Points kPumpRatio = {kVolume, {3, 2.6, 2}};
const Points kPumpChange = {kVolume, {4, 3.5, 2}};
const Points kPumpMass = {kMass, kPumpHead.value};
const Points kPumpPerSpeed = {kPerSpeed, kHeadCoefficients};
const Points kPumpCoefficient = {kCoefficient, kHeadCoefficients};
// The efficiency curve over another flow quantity.
Points EfficiencyOver(const std::vector<double>& flows) { return {flows, kEfficiencies}; }

Values VolumeCurve(const char* values, const Points& perf) {
  return Curve("VOLFLOWTAB", values, perf, "VOLFLOWTABE", "EFFTAB", kPumpEff);
}

Row Pump(const char* name, Options options, Values fixes, Answer answer) {
  return Alone("PUMPPERFCURVE", "WATER\"", name, std::move(options), std::move(fixes), std::move(answer));
}

// The performance variable `perfvar` over volume flow, flow-driven at 3600
// rpm: the curve read at `flow` gives `out`.
Row PumpReads(const char* name, const char* perfvar, const char* table, const Points& curve, double flow,
              const char* out) {
  return Pump(name, CurveShape({{"PERFVAR", T(perfvar)}}),
              Join({VolumeCurve(table, curve), {{"FV_IN", flow}, {"ACTSHAFTSPEED", 3600}}}),
              [=](zek::Flowsheet& fs) { EXPECT_NEAR(Get(fs, out), curve.at(flow), 1e-9); });
}

// The tip speed of an impeller of diameter d at n rpm, with the
// flowsheet's π (3.141593).
constexpr double kPi = 3.141593;
double TipSpeed(double n, double d) { return n * kPi * d / 60.0; }

const std::vector<Row> kPumpRows = {
    // The defaults: the normalised curve drawn through the operating point
    // as the build finds it, the holder's flow and the head's and
    // efficiency's type defaults (1 m, 0.5); read there, by the default
    // interpolation, it gives them back.
    Pump("pump_default_curve", {}, {{"FV_IN", 60.0}, {"ACTSHAFTSPEED", 3600}},
         [](zek::Flowsheet& fs) {
           EXPECT_NEAR(Get(fs, "VOLFLOWTAB(1,7)"), 60.0, 1e-12);
           EXPECT_NEAR(Get(fs, "HEAD"), 1.0, 1e-9);
           EXPECT_NEAR(Get(fs, "EFF"), 0.5, 1e-9);
         }),
    // Head and efficiency over volume flow, flow-driven.
    Pump("pump_head", CurveShape(), Join({VolumeCurve("HEADTAB", kPumpHead), {{"FV_IN", 75.0}, {"ACTSHAFTSPEED", 3600}}}),
         [](zek::Flowsheet& fs) {
           EXPECT_NEAR(Get(fs, "HEAD"), kPumpHead.at(75.0), 1e-9);
           EXPECT_NEAR(Get(fs, "EFF"), kPumpEff.at(75.0), 1e-12);
         }),
    // Pressure-driven: the head given, the flow read off the curve.
    Pump("pump_head_pressure_driven", CurveShape({{"PDRIVEN", KRValue(true)}}),
         Join({VolumeCurve("HEADTAB", kPumpHead), {{"HEAD", 55.0}, {"ACTSHAFTSPEED", 3600}}}),
         [](zek::Flowsheet& fs) {
           EXPECT_NEAR(Get(fs, "FV_IN"), kPumpHead.flowAt(55.0), 1e-9);
           EXPECT_NEAR(Get(fs, "EFF"), kPumpEff.at(kPumpHead.flowAt(55.0)), 1e-12);
         }),
    // The other performance variables over volume flow.
    PumpReads("pump_power", "Power", "POWERTAB", kPumpPower, 75.0, "BPOWER"),
    PumpReads("pump_discharge_pressure", "Dis-Pressure", "PRESTAB", kPumpPressure, 30.0, "P"),
    PumpReads("pump_pressure_ratio", "Pres-Ratio", "PRESRATIOTAB", kPumpRatio, 80.0, "PRATIO"),
    PumpReads("pump_pressure_change", "Pres-Change", "PRESDIFFTAB", kPumpChange, 20.0, "PDIFF"),
    // Pressure-driven on the pressure change: the flow from the change.
    Pump("pump_pressure_change_pressure_driven", CurveShape({{"PERFVAR", T("Pres-Change")}, {"PDRIVEN", KRValue(true)}}),
         Join({VolumeCurve("PRESDIFFTAB", kPumpChange), {{"PDIFF", 3.0}, {"ACTSHAFTSPEED", 3600}}}),
         [](zek::Flowsheet& fs) { EXPECT_NEAR(Get(fs, "FV_IN"), kPumpChange.flowAt(3.0), 1e-9); }),
    // Over mass flow: the holder's molar flow and molar weight.
    Pump("pump_mass_flow", CurveShape({{"FLOWVAR", T("Mass-Flow")}}),
         Join({Curve("MASSFLOWTAB", "HEADTAB", kPumpMass, "MASSFLOWTABE", "EFFTAB", EfficiencyOver(kMass)),
               {{"F_IN", 100.0}, {"MW_IN", 18.015}, {"ACTSHAFTSPEED", 3600}}}),
         [](zek::Flowsheet& fs) {
           EXPECT_NEAR(Get(fs, "FM_IN"), 1801.5, 1e-9);
           EXPECT_NEAR(Get(fs, "HEAD"), kPumpMass.at(1801.5), 1e-9);
         }),
    // The head coefficient over flow per speed, and over the flow
    // coefficient: the impeller's diameter the user's.
    Pump("pump_head_coefficient_per_speed", CurveShape({{"FLOWVAR", T("Vol-Flow/N")}, {"PERFVAR", T("Head-Coef")}}),
         Join({Curve("VOLFLOWNTAB", "HEADCOEFTAB", kPumpPerSpeed, "VOLFLOWNTABE", "EFFTAB", EfficiencyOver(kPerSpeed)),
               {{"FV_IN", 54.0}, {"ACTSHAFTSPEED", 3600}, {"IMPDIAM", 0.3}}}),
         [](zek::Flowsheet& fs) {
           const double u = TipSpeed(3600, 0.3), psi = kPumpPerSpeed.at(54.0 / 3600);
           EXPECT_NEAR(Get(fs, "HEADCOEF"), psi, 1e-12);
           EXPECT_NEAR(Get(fs, "HEAD"), 1e-3 * psi * u * u, 1e-9);
         }),
    // The flow coefficient: FV / 3600 = phi u A, the throat's diameter
    // d NS / 5500 and its area pi d² / 4.
    Pump("pump_head_coefficient_flow_coefficient",
         CurveShape({{"FLOWVAR", T("Flow-Coeff")}, {"PERFVAR", T("Head-Coef")}}),
         Join({Curve("FLOWCOEFTAB", "HEADCOEFTAB", kPumpCoefficient, "FLOWCOEFTABE", "EFFTAB", EfficiencyOver(kCoefficient)),
               {{"FV_IN", 100.0}, {"ACTSHAFTSPEED", 3600}, {"IMPDIAM", 0.3}}}),
         [](zek::Flowsheet& fs) {
           const double u = TipSpeed(3600, 0.3), d = 0.3 * 5500 / 5500, area = kPi * d * d / 4;
           const double phi = 100.0 / 3600 / (u * area), psi = kPumpCoefficient.at(phi);
           EXPECT_NEAR(Get(fs, "FLOWCOEF"), phi, 1e-9);
           EXPECT_NEAR(Get(fs, "HEAD"), 1e-3 * psi * u * u, 1e-6);
         }),
    // The affinity laws: the curves read at the reference speed (3600),
    // the point carried to 3000 rpm: flow ∝ N, head ∝ N², efficiency ∝ N.
    Pump("pump_affinity_laws", CurveShape({{"EXTRAPOLATEAFFL", T("Yes")}}),
         Join({VolumeCurve("HEADTAB", kPumpHead), {{"FV_IN", 75.0}, {"ACTSHAFTSPEED", 3000}}}),
         [](zek::Flowsheet& fs) {
           const double r = 3000.0 / 3600.0, ref = 75.0 / r;
           EXPECT_NEAR(Get(fs, "FV_INREF"), ref, 1e-9);
           EXPECT_NEAR(Get(fs, "HEAD"), r * r * kPumpHead.at(ref), 1e-9);
           EXPECT_NEAR(Get(fs, "EFF"), r * kPumpEff.at(ref), 1e-12);
         }),
    // ... and power ∝ N³.
    Pump("pump_affinity_laws_power", CurveShape({{"EXTRAPOLATEAFFL", T("Yes")}, {"PERFVAR", T("Power")}}),
         Join({VolumeCurve("POWERTAB", kPumpPower), {{"FV_IN", 75.0}, {"ACTSHAFTSPEED", 3000}}}),
         [](zek::Flowsheet& fs) {
           const double r = 3000.0 / 3600.0;
           EXPECT_NEAR(Get(fs, "BPOWER"), r * r * r * kPumpPower.at(75.0 / r), 1e-9);
         }),
    // The head coefficient read at the reference speed and carried by the
    // affinity laws: with the tip speed ∝ N the head is 1e-3 psi u² at the
    // operating speed.
    Pump("pump_head_coefficient_affinity_laws",
         CurveShape({{"FLOWVAR", T("Vol-Flow/N")}, {"PERFVAR", T("Head-Coef")}, {"EXTRAPOLATEAFFL", T("Yes")}}),
         Join({Curve("VOLFLOWNTAB", "HEADCOEFTAB", kPumpPerSpeed, "VOLFLOWNTABE", "EFFTAB", EfficiencyOver(kPerSpeed)),
               {{"FV_IN", 54.0}, {"ACTSHAFTSPEED", 3000}, {"IMPDIAM", 0.3}}}),
         [](zek::Flowsheet& fs) {
           const double u = TipSpeed(3000, 0.3), psi = kPumpPerSpeed.at(54.0 / 3000);
           EXPECT_NEAR(Get(fs, "HEADREF"), 1e-3 * psi * std::pow(TipSpeed(3600, 0.3), 2), 1e-9);
           EXPECT_NEAR(Get(fs, "HEAD"), 1e-3 * psi * u * u, 1e-9);
           EXPECT_NEAR(Get(fs, "EFF"), 3000.0 / 3600 * EfficiencyOver(kPerSpeed).at(54.0 / 3000), 1e-12);
         }),
    // Two curves at their own speeds: the point between them read between
    // the curves in proportion to the speed.
    Pump("pump_two_curves", CurveShape({}, 2),
         Join({VolumeCurve("HEADTAB", kPumpHead),
               Curve("VOLFLOWTAB", "HEADTAB", kPumpHead.scaled(1.1), "VOLFLOWTABE", "EFFTAB", kPumpEff.scaled(1.1), 2),
               {{"CSPEED(1)", 3000}, {"CSPEED(2)", 3600}, {"FV_IN", 75.0}, {"ACTSHAFTSPEED", 3300}}}),
         [](zek::Flowsheet& fs) {
           EXPECT_NEAR(Get(fs, "HEAD"), 0.5 * (kPumpHead.at(75.0) + 1.1 * kPumpHead.at(75.0)), 1e-9);
         }),
    // Polynomials: head = a + b FV + c FV² + d FV³, efficiency likewise.
    Pump("pump_polynomials", {{"CURVEFORMAT", T("Polynomials")}},
         {{"COEFP(1,1)", 60}, {"COEFP(1,2)", 0}, {"COEFP(1,3)", -0.003}, {"COEFP(1,4)", 0},
          {"COEFE(1,1)", 0.2}, {"COEFE(1,2)", 0.012}, {"COEFE(1,3)", -8e-5}, {"COEFE(1,4)", 0},
          {"FV_IN", 75.0}, {"ACTSHAFTSPEED", 3600}},
         [](zek::Flowsheet& fs) {
           EXPECT_NEAR(Get(fs, "HEAD"), 60 - 0.003 * 75 * 75, 1e-9);
           EXPECT_NEAR(Get(fs, "EFF"), 0.2 + 0.012 * 75 - 8e-5 * 75 * 75, 1e-12);
         }),
    // No efficiency from curves: the head alone.
    Pump("pump_no_efficiency", CurveShape({{"EFFVAR", T("None")}}),
         Join({TableRow("VOLFLOWTAB", 1, kPumpHead.flow), TableRow("HEADTAB", 1, kPumpHead.value),
               {{"FV_IN", 75.0}, {"ACTSHAFTSPEED", 3600}}}),
         [](zek::Flowsheet& fs) { EXPECT_NEAR(Get(fs, "HEAD"), kPumpHead.at(75.0), 1e-9); }),
};

class PumpCurveFixes : public ::testing::TestWithParam<Row> {};
TEST_P(PumpCurveFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(PumpCurveFixes, AreWhatTheCurveNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Formats, PumpCurveFixes, ::testing::ValuesIn(kPumpRows), input_list::NameOf);

// ============================================================================
// COMPRPERFCURVE: the holder's flow (FV_IN, or F_IN and MW_IN) and speed;
// the user's five-point tables (the efficiency curves' flows are the
// performance curves' under the block's version).
// ============================================================================

const std::vector<double> kComprFlows = {800, 1000, 1200, 1400, 1600};
const Points kComprHead = {kComprFlows, {60, 58, 55, 50, 42}};
const Points kComprIsentropic = {kComprFlows, {0.70, 0.76, 0.78, 0.76, 0.70}};
const Points kComprPolytropic = {kComprFlows, {0.72, 0.78, 0.80, 0.78, 0.72}};
const Points kComprPower = {kComprFlows, {300, 340, 370, 390, 400}};
const Points kComprPressure = {kComprFlows, {9, 8.8, 8.4, 7.8, 7}};
const Points kComprRatio = {kComprFlows, {3, 2.9, 2.75, 2.5, 2.1}};
const Points kComprChange = {kComprFlows, {6, 5.8, 5.4, 4.8, 4}};
const std::vector<double> kComprMassFlows = {8000, 10000, 12000, 14000, 16000};
const std::vector<double> kComprPerSpeed = {0.2, 0.25, 0.3, 0.35, 0.4};
const std::vector<double> kComprCoefficients = {0.02, 0.04, 0.06, 0.08, 0.1};
const std::vector<double> kComprHeadCoefficients = {1.0, 0.95, 0.85, 0.7, 0.5};

// The performance table over `flows` and the isentropic efficiencies
// (IEFFTAB) or the polytropic ones (PEFFTAB).
Values ComprCurve(const char* flows, const std::vector<double>& at, const char* values, const Points& perf,
                  const char* eff = "IEFFTAB", int curve = 1) {
  const Points& e = std::string(eff) == "PEFFTAB" ? kComprPolytropic : kComprIsentropic;
  return Join({TableRow(flows, curve, at), TableRow(values, curve, perf.value), TableRow(eff, curve, e.value)});
}
Values ComprVolume(const char* values, const Points& perf, const char* eff = "IEFFTAB") {
  return ComprCurve("VOLFLOWTAB", kComprFlows, values, perf, eff);
}
Values Operating(double flow, double speed) { return {{"FV_IN", flow}, {"ACTSHAFTSPEED", speed}}; }

Row Compressor(const char* name, Options options, Values fixes, Answer answer) {
  return Alone("COMPRPERFCURVE", "N2\"", name, std::move(options), std::move(fixes), std::move(answer));
}
Options NoFanLaws(Options more = {}) {
  more.push_back({"EXTRAPOLATEFANL", T("No")});
  return more;
}
// The performance variable `perfvar` over volume flow at 3600 rpm: the
// curve read at `flow` gives `out`.
Row CompressorReads(const char* name, const char* perfvar, const char* table, const Points& curve, double flow,
                    const char* out) {
  return Compressor(name, {{"PERFVAR", T(perfvar)}}, Join({ComprVolume(table, curve), Operating(flow, 3600)}),
                    [=](zek::Flowsheet& fs) { EXPECT_NEAR(Get(fs, out), curve.at(flow), 1e-9); });
}
// The margins above surge and below stonewall, in percent of the surge
// and stonewall flows.
double AboveSurge(double q, double surge) { return 100.0 * (q - surge) / surge; }
double BelowStonewall(double q, double stonewall) { return 100.0 * (stonewall - q) / stonewall; }

const std::vector<Row> kCompressorRows = {
    // The defaults: the actual head and the isentropic efficiency, read at
    // the reference speed and carried by the fan laws (here the same
    // speed); the margins from the first and last flows.
    Compressor("compressor_defaults", {}, Join({ComprVolume("HEADTAB", kComprHead), Operating(1320, 3600)}),
               [](zek::Flowsheet& fs) {
                 EXPECT_NEAR(Get(fs, "ACTHEAD"), kComprHead.at(1320), 1e-9);
                 EXPECT_NEAR(Get(fs, "IEFF"), kComprIsentropic.at(1320), 1e-12);
                 EXPECT_NEAR(Get(fs, "ABVSRG"), AboveSurge(1320, 800), 1e-9);
                 EXPECT_NEAR(Get(fs, "BLWSWL"), BelowStonewall(1320, 1600), 1e-9);
               }),
    // Below the surge flow the curves are read at the surge flow unless
    // the switch extrapolates them; the margin is the flow's own.
    Compressor("compressor_below_surge", {}, Join({ComprVolume("HEADTAB", kComprHead), Operating(700, 3600)}),
               [](zek::Flowsheet& fs) {
                 EXPECT_NEAR(Get(fs, "ACTHEAD"), kComprHead.value[0], 1e-9);
                 EXPECT_NEAR(Get(fs, "ABVSRG"), AboveSurge(700, 800), 1e-9);
               }),
    Compressor("compressor_extrapolated_below_surge", {{"EXTRAPOLATESS", T("Yes")}},
               Join({ComprVolume("HEADTAB", kComprHead), Operating(700, 3600)}),
               [](zek::Flowsheet& fs) { EXPECT_NEAR(Get(fs, "ACTHEAD"), kComprHead.at(700), 1e-9); }),
    // The fan laws to 3000 rpm: flow ∝ N, head ∝ N², efficiency ∝ N.
    Compressor("compressor_fan_laws", {}, Join({ComprVolume("HEADTAB", kComprHead), Operating(1100, 3000)}),
               [](zek::Flowsheet& fs) {
                 const double r = 3000.0 / 3600.0, ref = 1100 / r;
                 EXPECT_NEAR(Get(fs, "FV_INREF"), ref, 1e-9);
                 EXPECT_NEAR(Get(fs, "ACTHEAD"), r * r * kComprHead.at(ref), 1e-9);
                 EXPECT_NEAR(Get(fs, "IEFF"), r * kComprIsentropic.at(ref), 1e-12);
               }),
    // The polytropic head and efficiency at the operating speed.
    Compressor("compressor_polytropic",
               NoFanLaws({{"HEADCALC", T("Polytropic")}, {"EFFVAR", T("Polytropic")}}),
               Join({ComprVolume("HEADTAB", kComprHead, "PEFFTAB"), Operating(1320, 3000)}),
               [](zek::Flowsheet& fs) {
                 EXPECT_NEAR(Get(fs, "POLYHEAD"), kComprHead.at(1320), 1e-9);
                 EXPECT_NEAR(Get(fs, "PEFF"), kComprPolytropic.at(1320), 1e-12);
               }),
    Compressor("compressor_isentropic_head", {{"HEADCALC", T("Isentropic")}},
               Join({ComprVolume("HEADTAB", kComprHead), Operating(900, 3600)}),
               [](zek::Flowsheet& fs) { EXPECT_NEAR(Get(fs, "ISENHEAD"), kComprHead.at(900), 1e-9); }),
    // Power by the fan laws: ∝ N³.
    Compressor("compressor_power", {{"PERFVAR", T("Power")}},
               Join({ComprVolume("POWERTAB", kComprPower), Operating(1100, 3000)}),
               [](zek::Flowsheet& fs) {
                 const double r = 3000.0 / 3600.0;
                 EXPECT_NEAR(Get(fs, "BPOWER"), r * r * r * kComprPower.at(1100 / r), 1e-9);
               }),
    // The pressures, read at the operating speed.
    CompressorReads("compressor_discharge_pressure", "Dis-Pressure", "PRESTAB", kComprPressure, 1320, "P"),
    CompressorReads("compressor_pressure_ratio", "Pres-Ratio", "PRESRATIOTAB", kComprRatio, 1500, "PRATIO"),
    CompressorReads("compressor_pressure_change", "Pres-Change", "PRESDIFFTAB", kComprChange, 1050, "PDIFF"),
    // Over mass flow: the holder's molar flow and molar weight.
    Compressor("compressor_mass_flow", {{"FLOWVAR", T("Mass-Flow")}},
               Join({ComprCurve("MASSFLOWTAB", kComprMassFlows, "HEADTAB", kComprHead),
                     {{"F_IN", 700.0}, {"MW_IN", 18.5}, {"ACTSHAFTSPEED", 3600}}}),
               [](zek::Flowsheet& fs) {
                 const Points head = {kComprMassFlows, kComprHead.value};
                 EXPECT_NEAR(Get(fs, "FM_IN"), 12950.0, 1e-9);
                 EXPECT_NEAR(Get(fs, "ACTHEAD"), head.at(12950.0), 1e-9);
               }),
    // The head coefficient over flow per speed (read at the reference
    // speed, the fan laws carrying the head with u² ∝ N²) and over the
    // flow coefficient FV = phi 60 N D³: the head 1e-3 psi u², u = N π D /
    // 60 with the flowsheet's π.
    Compressor("compressor_head_coefficient_per_speed", {{"FLOWVAR", T("Vol-Flow/N")}, {"PERFVAR", T("Head-Coef")}},
               Join({ComprCurve("VOLFLOWNTAB", kComprPerSpeed, "HEADCOEFTAB", {kComprPerSpeed, kComprHeadCoefficients}),
                     Operating(1188, 3000), {{"IMPDIAM", 0.5}}}),
               [](zek::Flowsheet& fs) {
                 const double psi = Points{kComprPerSpeed, kComprHeadCoefficients}.at(1188.0 / 3000), u = TipSpeed(3000, 0.5);
                 EXPECT_NEAR(Get(fs, "FV_N"), 0.396, 1e-12);
                 EXPECT_NEAR(Get(fs, "ACTHEAD"), 1e-3 * psi * u * u, 1e-9);
               }),
    Compressor("compressor_head_coefficient_flow_coefficient",
               NoFanLaws({{"FLOWVAR", T("Flow-Coeff")}, {"PERFVAR", T("Head-Coef")}}),
               Join({ComprCurve("FLOWCOEFTAB", kComprCoefficients, "HEADCOEFTAB", {kComprCoefficients, kComprHeadCoefficients}),
                     Operating(1125, 3000), {{"IMPDIAM", 0.5}}}),
               [](zek::Flowsheet& fs) {
                 const double phi = 1125.0 / (60 * 3000 * 0.125), u = TipSpeed(3000, 0.5);
                 const double psi = Points{kComprCoefficients, kComprHeadCoefficients}.at(phi);
                 EXPECT_NEAR(Get(fs, "FLOWCOEF"), phi, 1e-12);
                 EXPECT_NEAR(Get(fs, "ACTHEAD"), 1e-3 * psi * u * u, 1e-9);
               }),
    // Polynomials: head = 70 - 0.01 FV between the surge and stonewall
    // flows the user gives.
    Compressor("compressor_polynomials", {{"CURVEFORMAT", T("Polynomials")}},
               Join({{{"COEFP(1,1)", 70}, {"COEFP(1,2)", -0.01}, {"COEFP(1,3)", 0}, {"COEFP(1,4)", 0},
                      {"SURGEP(1)", 800}, {"SWALLP(1)", 1600}, {"COEFE(1,1)", 0.7}, {"COEFE(1,2)", 1e-4},
                      {"COEFE(1,3)", 0}, {"COEFE(1,4)", 0}, {"SURGEE(1)", 800}, {"SWALLE(1)", 1600}},
                     Operating(1320, 3600)}),
               [](zek::Flowsheet& fs) {
                 EXPECT_NEAR(Get(fs, "ACTHEAD"), 70 - 0.01 * 1320, 1e-9);
                 EXPECT_NEAR(Get(fs, "IEFF"), 0.7 + 1e-4 * 1320, 1e-12);
                 EXPECT_NEAR(Get(fs, "ABVSRG"), AboveSurge(1320, 800), 1e-9);
               }),
    // Extended polynomials: one surface sum_k (c(k+1) + c(k+5) N) FV^k, the
    // surge flow c1 + c2 N + c3 N² (solved for, SURGEP and SURGEE freed).
    Compressor("compressor_extended_polynomials", NoFanLaws({{"CURVEFORMAT", T("Extended Polynomials")}}),
               Join({{{"COEFSURGE(1)", 100}, {"COEFSURGE(2)", 0.2}, {"COEFSURGE(3)", 1e-5}, {"SWALLP(1)", 1600},
                      {"SWALLE(1)", 1600}},
                     TableRow("COEFP", 1, {40, -0.01, 0, 0, 0.005, 0, 0, 0}),
                     TableRow("COEFE", 1, {0.7, 0, 0, 0, 0, 0, 0, 0}), Operating(1320, 3000)}),
               [](zek::Flowsheet& fs) {
                 const double surge = 100 + 0.2 * 3000 + 1e-5 * 3000 * 3000;
                 EXPECT_NEAR(Get(fs, "SURGEP(1)"), surge, 1e-9);
                 EXPECT_NEAR(Get(fs, "ACTHEAD"), 40 + 0.005 * 3000 - 0.01 * 1320, 1e-9);
                 EXPECT_NEAR(Get(fs, "ABVSRG"), AboveSurge(1320, surge), 1e-9);
               }),
    // Two curves at their own speeds, read between them at 3300 rpm.
    Compressor("compressor_two_curves", NoFanLaws({{"NCURVE", KRValue(2)}}),
               Join({ComprVolume("HEADTAB", kComprHead),
                     Join({TableRow("VOLFLOWTAB", 2, kComprFlows), TableRow("HEADTAB", 2, kComprHead.scaled(1.1).value),
                           TableRow("IEFFTAB", 2, kComprIsentropic.value)}),
                     {{"CSPEED(1)", 3000}, {"CSPEED(2)", 3600}}, Operating(1320, 3300)}),
               [](zek::Flowsheet& fs) {
                 EXPECT_NEAR(Get(fs, "ACTHEAD"), 1.05 * kComprHead.at(1320), 1e-9);
               }),
    // No efficiency curves.
    Compressor("compressor_no_efficiency", {{"EFFVAR", T("None")}},
               Join({TableRow("VOLFLOWTAB", 1, kComprFlows), TableRow("HEADTAB", 1, kComprHead.value),
                     Operating(1320, 3600)}),
               [](zek::Flowsheet& fs) { EXPECT_NEAR(Get(fs, "ACTHEAD"), kComprHead.at(1320), 1e-9); }),
};

class CompressorCurveFixes : public ::testing::TestWithParam<Row> {};
TEST_P(CompressorCurveFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(CompressorCurveFixes, AreWhatTheCurveNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Formats, CompressorCurveFixes, ::testing::ValuesIn(kCompressorRows), input_list::NameOf);

// ============================================================================
// COMPRINTEGRATION: the holder's suction and discharge states (P, T, RHO,
// H), the molar weight and the composition; the path finds the
// polytropic efficiency and head.  Argon from 25 °C and 1 bar to 260 °C
// and 3 bar, an ideal gas of constant heat capacity.
// ============================================================================

constexpr double kPathTin = 25.0, kPathTout = 260.0, kPathPin = 1.0, kPathPout = 3.0;
constexpr double kAbsolute = 273.15;

// One end of the path: the package's argon vapour at t and p.
Values PathEnd(const char* end, double t, double p) {
  const ferrant::PropertyPackage pkg = Package({"ARGON"});
  const double y[1] = {1.0};
  const std::string e = end;
  return {{"P_" + e, p}, {"T_" + e, t}, {"RHO_" + e, pkg.VapourMolarDensity(t, p, y).v},
          {"H_" + e, pkg.VapourEnthalpy(t, y).v}};
}
Values ArgonPath() {
  return Join({PathEnd("IN", kPathTin, kPathPin), PathEnd("OUT", kPathTout, kPathPout),
               {{"MW", kArgonMw}, {"Z(\"ARGON\")", 1.0}}});
}

// The pressures of the step rule over n intervals: equal rises, or equal
// ratios of 1.25 with the last step taking up the rest.
std::vector<double> StepPressures(bool equalRatio, int n) {
  std::vector<double> p(n + 1);
  for (int i = 0; i <= n; ++i) p[i] = equalRatio ? kPathPin * std::pow(1.25, i) : kPathPin + i * (kPathPout - kPathPin) / n;
  p[n] = kPathPout;
  return p;
}

// The polytropic efficiency of an ideal gas of constant heat capacity
// between the two ends: on the polytropic line T2 / T1 = (P2 / P1)^((n - 1) / n)
// and the polytropic head n / (n - 1) R (T2 - T1) is the efficiency's share
// of cp (T2 - T1): eff = R ln(P2 / P1) / (cp ln(T2 / T1)).
double PolytropicEfficiency() {
  return kGas * std::log(kPathPout / kPathPin) / (kArgonCp * std::log((kPathTout + kAbsolute) / (kPathTin + kAbsolute)));
}
// The direct method's efficiency over the step rule's pressures: the
// trapezoidal head R (T1 + T2) / 2 ln r of each interval is the
// efficiency's share of cp (T2 - T1), so T2 = T1 (e cp + R ln r / 2) /
// (e cp - R ln r / 2); the efficiency that brings the last point to the
// discharge temperature, by bisection.
double TrapezoidalEfficiency(const std::vector<double>& p) {
  auto outlet = [&](double eff) {
    double t = kPathTin + kAbsolute;
    for (size_t i = 1; i < p.size(); ++i) {
      const double half = 0.5 * kGas * std::log(p[i] / p[i - 1] + 1e-5);
      t *= (eff * kArgonCp + half) / (eff * kArgonCp - half);
    }
    return t - kAbsolute;
  };
  double lo = 0.3, hi = 1.0;  // the outlet falls as the efficiency rises
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (outlet(mid) > kPathTout ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// The path's pressures, its efficiency and its head, POLYHEAD the
// efficiency's share of the enthalpy rise per mass.
void ExpectArgonPath(zek::Flowsheet& fs, const std::vector<double>& p, double eff, double tolerance) {
  for (size_t i = 0; i < p.size(); ++i)
    EXPECT_NEAR(Get(fs, "PRES(" + std::to_string(i + 1) + ")"), p[i], 1e-12) << i + 1;
  EXPECT_NEAR(Get(fs, "PEFF"), eff, tolerance);
  EXPECT_NEAR(Get(fs, "POLYHEAD"), eff * kArgonCp * (kPathTout - kPathTin) / kArgonMw, 1e3 * tolerance);
}

Row Path(const char* name, Options options, Answer answer) {
  options.insert(options.begin(), {"VALIDPHASES", KRValue("Vapor-Only")});
  return Alone("COMPRINTEGRATION", "ARGON\"", name, std::move(options), ArgonPath(), std::move(answer));
}

const std::vector<Row> kPathRows = {
    // The defaults: five equal pressure rises, the direct method.
    Path("path_defaults", {},
         [](zek::Flowsheet& fs) {
           const std::vector<double> p = StepPressures(false, 5);
           ExpectArgonPath(fs, p, TrapezoidalEfficiency(p), 1e-9);
         }),
    // Equal ratios: the last step takes up the rest of the ratio.
    Path("path_equal_ratios", {{"INTEGRATIONSTEP", T("Equal PRatio")}},
         [](zek::Flowsheet& fs) {
           const std::vector<double> p = StepPressures(true, 5);
           EXPECT_NEAR(Get(fs, "PRATIOLASTSTEP"), 3.0 / std::pow(1.25, 4), 1e-12);
           ExpectArgonPath(fs, p, TrapezoidalEfficiency(p), 1e-9);
         }),
    // The N method: exact on the polytropic line (to the logarithms'
    // offset of 1e-5), whatever the steps.
    Path("path_n_method", {{"INTEGRATIONMETHOD", T("N Method")}},
         [](zek::Flowsheet& fs) { ExpectArgonPath(fs, StepPressures(false, 5), PolytropicEfficiency(), 1e-5); }),
    Path("path_n_method_equal_ratios", {{"INTEGRATIONMETHOD", T("N Method")}, {"INTEGRATIONSTEP", T("Equal PRatio")}},
         [](zek::Flowsheet& fs) { ExpectArgonPath(fs, StepPressures(true, 5), PolytropicEfficiency(), 1e-5); }),
    // Two intervals and twelve: the trapezoids' error falls with the
    // square of the step.
    Path("path_two_intervals", {{"NINTERVALS", KRValue(2)}},
         [](zek::Flowsheet& fs) {
           const std::vector<double> p = StepPressures(false, 2);
           ExpectArgonPath(fs, p, TrapezoidalEfficiency(p), 1e-9);
         }),
    Path("path_twelve_intervals", {{"NINTERVALS", KRValue(12)}},
         [](zek::Flowsheet& fs) {
           const std::vector<double> p = StepPressures(false, 12);
           ExpectArgonPath(fs, p, TrapezoidalEfficiency(p), 1e-9);
           EXPECT_NEAR(Get(fs, "PEFF"), PolytropicEfficiency(), 1e-3);
         }),
};

// Benzene and toluene, half and half, inside the two-phase region from
// 95 °C and 1 bar to 1.2 bar: the ends' phases as the holder's flashes
// give them, by Raoult's law.
const CoolerFeed kPathMixture = {{"BENZENE", "TOLUENE"}, {0.5, 0.5}, 1.0};
constexpr double kMixtureTout = 101.2, kMixturePout = 1.2;
Values MixtureEnd(const char* end, double t, double p) {
  const ferrant::PropertyPackage pkg = Package(kPathMixture.names);
  const Binary s = RaoultSplit(kPathMixture, t, p);
  const std::vector<double> x = {s.x1, 1.0 - s.x1}, y = {s.y1, 1.0 - s.y1};
  const double hl = pkg.LiquidEnthalpy(t, x).v, hv = pkg.VapourEnthalpy(t, y).v;
  const double rhol = pkg.LiquidMolarDensity(t, x).v, rhov = pkg.VapourMolarDensity(t, p, y).v;
  const std::string e = std::string("_") + end;
  Values v = {{"P" + e, p},
              {"T" + e, t},
              {"RHO" + e, 1.0 / (s.vf / rhov + (1.0 - s.vf) / rhol)},
              {"H" + e, s.vf * hv + (1.0 - s.vf) * hl},
              {"VF" + e, s.vf},
              {"LF" + e, 1.0 - s.vf},
              {"HL" + e, hl},
              {"HV" + e, hv},
              {"RHOL" + e, rhol},
              {"RHOV" + e, rhov},
              {"MWL" + e, pkg.MolarWeight(x).v},
              {"MWV" + e, pkg.MolarWeight(y).v}};
  for (int i = 0; i < 2; ++i) {
    v.push_back({Of("X" + e, kPathMixture.names[i]), x[i]});
    v.push_back({Of("Y" + e, kPathMixture.names[i]), y[i]});
  }
  return v;
}

const Row kTwoPhasePath = {
    .name = "path_vapour_liquid",
    .type = "COMPRINTEGRATION",
    .components = kPathMixture.list(),
    .options = {{"VALIDPHASES", KRValue("Vapor-Liquid")}},
    .fixes = Join({MixtureEnd("IN", 95.0, 1.0), MixtureEnd("OUT", kMixtureTout, kMixturePout),
                   {{"MW", Package(kPathMixture.names).MolarWeight(kPathMixture.z).v},
                    {"Z(\"BENZENE\")", 0.5},
                    {"Z(\"TOLUENE\")", 0.5}}}),
    // Each interior point split by Raoult's law at its own temperature and
    // pressure, the pressures in equal rises.
    .answer = [](zek::Flowsheet& fs) {
      for (int i = 2; i <= 5; ++i) {
        const std::string at = "(" + std::to_string(i) + ")";
        const double p = 1.0 + 0.04 * (i - 1);
        EXPECT_NEAR(Get(fs, "PRES" + at), p, 1e-12);
        const Binary s = RaoultSplit(kPathMixture, Get(fs, "TEMP" + at), p);
        EXPECT_NEAR(Get(fs, "VF" + at), s.vf, 1e-7) << i;
        EXPECT_NEAR(Get(fs, "X(" + std::to_string(i) + ",\"BENZENE\")"), s.x1, 1e-7) << i;
      }
    }};

// Nitrogen saturated with water and toluene over both liquids, from 25 °C
// and 1 bar to 45 °C and 2 bar, the ends' phases by hand (PureLiquids).
const CoolerFeed kWetGas = {{"N2", "WATER", "TOLUENE"}, {0.5, 0.25, 0.25}, 1.0};
constexpr double kWetTout = 45.0, kWetPout = 2.0;
Values WetEnd(const char* end, double t, double p) {
  const ferrant::PropertyPackage pkg = Package(kWetGas.names);
  const ThreePhases s = PureLiquids(kWetGas, t, p);
  const std::vector<double> x1 = {0, 0, 1}, x2 = {0, 1, 0};
  const double hv = pkg.VapourEnthalpy(t, s.y).v, hl1 = pkg.LiquidEnthalpy(t, x1).v, hl2 = pkg.LiquidEnthalpy(t, x2).v;
  const double rhov = pkg.VapourMolarDensity(t, p, s.y).v, rhol1 = pkg.LiquidMolarDensity(t, x1).v,
               rhol2 = pkg.LiquidMolarDensity(t, x2).v;
  const std::string e = std::string("_") + end;
  Values v = {{"P" + e, p},
              {"T" + e, t},
              {"RHO" + e, 1.0 / (s.vf / rhov + s.lf1 / rhol1 + s.lf2 / rhol2)},
              {"H" + e, s.vf * hv + s.lf1 * hl1 + s.lf2 * hl2},
              {"VF" + e, s.vf},
              {"LF1" + e, s.lf1},
              {"LF2" + e, s.lf2},
              {"HL1" + e, hl1},
              {"HL2" + e, hl2},
              {"HV" + e, hv},
              {"RHOL1" + e, rhol1},
              {"RHOL2" + e, rhol2},
              {"RHOV" + e, rhov},
              {"MWL1" + e, pkg.MolarWeight(x1).v},
              {"MWL2" + e, pkg.MolarWeight(x2).v},
              {"MWV" + e, pkg.MolarWeight(s.y).v}};
  for (int i = 0; i < 3; ++i) {
    const char* c = kWetGas.names[i];
    v.insert(v.end(), {{Of("X1" + e, c), x1[i]}, {Of("X2" + e, c), x2[i]}, {Of("Y" + e, c), s.y[i]}});
  }
  return v;
}
Row WetPath(const char* name, const char* phases) {
  return {.name = name,
          .type = "COMPRINTEGRATION",
          .components = kWetGas.list(),
          .options = {{"VALIDPHASES", KRValue(phases)}},
          .fixes = Join({WetEnd("IN", 25.0, 1.0), WetEnd("OUT", kWetTout, kWetPout),
                         {{"MW", Package(kWetGas.names).MolarWeight(kWetGas.z).v},
                          {"Z(\"N2\")", kWetGas.z[0]},
                          {"Z(\"WATER\")", kWetGas.z[1]},
                          {"Z(\"TOLUENE\")", kWetGas.z[2]}}}),
          // At each interior point water's partial pressure is its vapour
          // pressure at the point's temperature, within the liquids'
          // mutual solubility.
          .answer = [](zek::Flowsheet& fs) {
            for (int i = 2; i <= 5; ++i) {
              const std::string at = "(" + std::to_string(i) + ")";
              const double t = Get(fs, "TEMP" + at), p = Get(fs, "PRES" + at);
              EXPECT_NEAR(p, 1.0 + 0.2 * (i - 1), 1e-12);
              const ThreePhases s = PureLiquids(kWetGas, t, p);
              EXPECT_NEAR(Get(fs, "Y(" + std::to_string(i) + ",\"WATER\")"), s.y[1], 0.01 * s.y[1]) << i;
              EXPECT_NEAR(Get(fs, "VF" + at), s.vf, 0.01) << i;
            }
          }};
}

class PathFixes : public ::testing::TestWithParam<Row> {};
TEST_P(PathFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(PathFixes, AreWhatThePathNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Methods, PathFixes, ::testing::ValuesIn(kPathRows), input_list::NameOf);
INSTANTIATE_TEST_SUITE_P(Phases, PathFixes,
                         ::testing::Values(kTwoPhasePath, WetPath("path_two_liquids", "Vapor-Liquid-Liquid"),
                                           WetPath("path_free_water", "Vapor-Liquid-FreeWater")),
                         input_list::NameOf);

// The path under free water given a composition of water alone: each
// point's flash takes the path's Z, so the refusal is its flashes', said
// by name after the failed solve as what the start found no answer to
// meet; its holder's phase option (here the flowsheet's text, with no
// list of its own) leaves every phase set with a vapour to advise.
TEST(PathFixes, WaterAloneUnderFreeWaterIsRefusedByName) {
  const Row r = water_alone::Alone(WetPath("path_free_water", "Vapor-Liquid-FreeWater"));
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  EXPECT_FALSE(solved.ok);
  water_alone::ExpectNamedRefusal(
      solved.message, "Vapor-Liquid-FreeWater",
      "the phases \"Vapor-Liquid\" or \"Vapor-Liquid-Liquid\" (either holds water alone)");
}

}  // namespace
