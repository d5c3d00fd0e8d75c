// What the machine models' headers list as the holder's values, per
// configuration: exactly those values on a model alone make a square
// system, every value read and needed, solved by the host's Newton from
// the model's defaults (input_list.h), and one result against a hand value
// or a closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/property_package.h"
#include "tests/models/input_list.h"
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

constexpr double kR = 8.31446;  // kJ/(kmol K)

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
  // Without `flow` the feed's flow is left to the cooler.
  Values values(bool flow = true) const {
    const std::string at = "IN_F.CONNECTION(\"f1\").";
    Values v = {{at + "P", p}, {at + "H", h()}, {at + "FRAC", 1.0}};
    for (size_t i = 0; i < names.size(); ++i) v.push_back({Of(at + "Z", names[i]), z[i]});
    if (flow) v.push_back({at + "F", f});
    return v;
  }
};

const CoolerFeed kArgon = {{"ARGON"}, {1.0}, 5.0};
const CoolerFeed kBenzeneToluene = {{"BENZENE", "TOLUENE"}, {0.5, 0.5}, 1.0};
const CoolerFeed kNitrogenWater = {{"N2", "WATER"}, {0.7, 0.3}, 5.0};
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

Row Cooler(const char* name, const CoolerFeed& feed, Options options, Values fixes,
           std::function<void(zek::Flowsheet&)> answer, std::vector<std::pair<std::string, std::string>> stubs = {}) {
  stubs.insert(stubs.begin(), {"IN_F", "f1"});
  return {.name = name,
          .type = "MCOMPRCOOLER",
          .components = feed.list(),
          .options = std::move(options),
          .stubs = std::move(stubs),
          .fixes = std::move(fixes),
          .answer = std::move(answer)};
}

// Argon cooled from 150 °C: the duty F cp ΔT, the outlet's molar volume
// R T / P.
void ExpectArgonCooled(zek::Flowsheet& fs, double t, double p) {
  EXPECT_NEAR(Get(fs, "Q"), kArgon.f * kArgonCp * (t - kArgon.t) * 1e-6, 1e-6);
  EXPECT_NEAR(Get(fs, "OUT_P.V"), kR * (t + 273.15) / (100.0 * p), 1e-4);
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
    // The drop calculated, pressure-driven: the feed's flow from the
    // outlet pressure held downstream, through
    // dP = C0 rho MW FV (FV + eps), FV rho = F, rho = P / (R T).
    Cooler("cooler_calculated_drop", kArgon,
           {{"VALIDPHASES", KRValue("Vapor-Only")}, {"PRESOPT", KRValue("Calculated")}, {"PDRIVEN", KRValue(true)}},
           Join({kArgon.values(false), {{"T", 40.0}, {"C0", 1e-7}, {"OUT_P.P", 4.8}}}),
           [](zek::Flowsheet& fs) {
             const double rho = 480.0 / (kR * 313.15), a = 1e-7 * rho * kArgonMw, eps = 1e-5;
             const double fv = 0.5 * (-eps + std::sqrt(eps * eps + 4.0 * 0.2 / a));
             EXPECT_NEAR(Get(fs, "RHOV"), rho, 1e-6);
             EXPECT_NEAR(Get(fs, "IN_F.CONNECTION(\"f1\").F"), fv * rho, 1e-4);
           }),
};

class CoolerFixes : public ::testing::TestWithParam<Row> {};

TEST_P(CoolerFixes, AreWhatTheCoolerNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Options, CoolerFixes, ::testing::ValuesIn(kCoolerRows), input_list::NameOf);

}  // namespace
