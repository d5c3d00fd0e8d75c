// What the exchanger volume's and the multistream exchanger stream's
// headers list as a standalone user's fixes, in place of their holders'
// ties: exactly those values make a square system that solves from the
// model's defaults, with every value read and needed (input_list.h), per
// phase option, heat option, flow driving and pressure option.  Each row
// checks its answer against the feed's enthalpy balance solved alone by
// the package (the temperature at which its enthalpy is the feed's), the
// split of Rachford and Rice there, or the free water's own answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "tests/models/input_list.h"
#include "tests/support/model_sheet.h"
#include "tests/support/water_toluene.h"

namespace {

using input_list::Options;
using input_list::Row;
using input_list::Values;
using input_list::ValueAt;
using model_sheet::Join;

ferrant::PropertyPackage Package(const std::vector<const char*>& names) {
  std::vector<const ferrant::ComponentData*> data;
  for (const char* n : names) data.push_back(ferrant::FindComponent(n));
  return ferrant::PropertyPackage(data);
}
std::string Of(const char* member, const char* c) { return std::string(member) + "(\"" + c + "\")"; }

// A feed of F kmol/h at P bar of molar enthalpy H, by the names of its
// connection's members (prefix "IN_F_" or "IN_F.").
struct Feed {
  std::vector<const char*> names;
  std::vector<double> z;
  double f, p, h;
  std::string components() const {
    std::string list;
    for (const char* n : names) list += std::string(n) + "\"";
    return list;
  }
  Values values(const std::string& prefix) const {
    Values v = {{prefix + "F", f}, {prefix + "P", p}, {prefix + "H", h}, {prefix + "AV", 1.0}};
    for (size_t i = 0; i < names.size(); ++i) v.push_back({Of((prefix + "Z").c_str(), names[i]), z[i]});
    return v;
  }
};

// Benzene and toluene half and half at 1.01325 bar: boiling at 95 °C, a
// liquid at 60 °C; nitrogen at 5 bar and 50 °C; water and toluene 30/70
// at 25 °C, two liquids.
const std::vector<const char*> kBT = {"BENZENE", "TOLUENE"};
const std::vector<double> kHalf = {0.5, 0.5};
constexpr double kAtm = 1.01325;
Feed Boiling() { return {kBT, kHalf, 100.0, kAtm, Package(kBT).EquilibriumEnthalpy(95.0, kAtm, kHalf)}; }
Feed Subcooled() { return {kBT, kHalf, 100.0, kAtm, Package(kBT).LiquidEnthalpy(60.0, kHalf).v}; }
Feed Nitrogen() {
  const double one[1] = {1.0};
  return {{"N2"}, {1.0}, 100.0, 5.0, Package({"N2"}).VapourEnthalpy(50.0, one).v};
}
Feed WaterToluene() {
  return {{"WATER", "TOLUENE"}, {water_toluene::kWater, water_toluene::kToluene}, 100.0, kAtm,
          water_toluene::LiquidFeedEnthalpy(25.0)};
}

// The temperature of the feed's enthalpy at its pressure, and there the
// vapour fraction of Rachford and Rice.
std::function<void(zek::Flowsheet&)> Balance(const Feed& feed, const std::string& t, const std::string& vf) {
  return [feed, t, vf](zek::Flowsheet& fs) {
    const ferrant::PropertyPackage pkg = Package(feed.names);
    const double temperature = pkg.TemperatureOfEnthalpy(feed.h, feed.p, feed.z, 25.0);
    EXPECT_NEAR(ValueAt(fs, t), temperature, 1e-6);
    const ferrant::Split split = pkg.RachfordRice(temperature, feed.p, feed.z);
    EXPECT_NEAR(ValueAt(fs, vf), split.twoPhase ? split.beta : std::round(split.beta), 1e-7);
  };
}
// A single phase's temperature: where its own enthalpy is the feed's.
template <class Enthalpy>
std::function<void(zek::Flowsheet&)> SinglePhase(const std::string& t, double h, Enthalpy enthalpy) {
  return [t, h, enthalpy](zek::Flowsheet& fs) {
    double lo = -100.0, hi = 300.0;
    for (int k = 0; k < 200; ++k) {
      const double mid = 0.5 * (lo + hi);
      (enthalpy(mid) > h ? hi : lo) = mid;
    }
    EXPECT_NEAR(ValueAt(fs, t), 0.5 * (lo + hi), 1e-6);
  };
}
auto LiquidOf(const Feed& feed) {
  return [feed](double t) { return Package(feed.names).LiquidEnthalpy(t, feed.z).v; };
}
auto VapourOf(const Feed& feed) {
  return [feed](double t) { return Package(feed.names).VapourEnthalpy(t, feed.z).v; };
}

// --- EXCHARDYNVOL: the feed into 1 m3; at steady state the volume passes
// it on at its own state and is full ---
Row Volume(std::string name, const Feed& feed, Options options, std::function<void(zek::Flowsheet&)> answer,
           Values more = {}) {
  const bool decanted = std::count_if(options.begin(), options.end(), [](const auto& o) { return o.first == "DECANT"; });
  return {.name = std::move(name),
          .type = "EXCHARDYNVOL",
          .components = feed.components(),
          .options = std::move(options),
          .fixes = Join({feed.values("IN_F_"), {{"VOL", 1.0}}, more}),
          .answer = [feed, answer, decanted](zek::Flowsheet& fs) {
            answer(fs);
            EXPECT_NEAR(ValueAt(fs, "V"), 1.0, 1e-9);
            const double out = ValueAt(fs, "OUT_P_F") + (decanted ? ValueAt(fs, "OUT_WD_F") : 0.0);
            EXPECT_NEAR(out, feed.f, 1e-9 * feed.f);
          }};
}
Options Phases(const char* phases, Options more = {}) {
  more.insert(more.begin(), {"VALIDPHASES", KRValue(phases)});
  return more;
}
// Water and toluene hardly mix at 25 °C: the second liquid of the
// selected sub-model (the free water, or the water-rich liquid) nearly
// pure water, with nearly all of the feed's water, no vapour, and the
// feed's temperature (that of the two pure liquids' enthalpies).
std::function<void(zek::Flowsheet&)> Water(const std::string& sub) {
  return [sub](zek::Flowsheet& fs) {
    EXPECT_NEAR(ValueAt(fs, sub + ".X2(\"WATER\")"), 1.0, 2e-3);
    EXPECT_NEAR(ValueAt(fs, "LF2"), water_toluene::kWater, 3e-3);
    EXPECT_NEAR(ValueAt(fs, "T"), 25.0, 0.1);
  };
}

const std::vector<Row> kRows = {
    Volume("dynvol_vapour_liquid", Boiling(), {}, Balance(Boiling(), "T", "VF")),
    Volume("dynvol_liquid_only", Subcooled(), Phases("Liquid-Only"),
           SinglePhase("T", Subcooled().h, LiquidOf(Subcooled()))),
    Volume("dynvol_vapour_only", Nitrogen(), Phases("Vapor-Only"), SinglePhase("T", Nitrogen().h, VapourOf(Nitrogen()))),
    Volume("dynvol_two_liquids", WaterToluene(), Phases("Vapor-Liquid-Liquid"), Water("PFLASH3(1)")),
    Volume("dynvol_free_water", WaterToluene(), Phases("Vapor-Liquid-FreeWater"), Water("PFLASH2W(1)")),
    Volume("dynvol_liquid_free_water", WaterToluene(), Phases("Liquid-FreeWater"), Water("PLIQW(1)")),
    // The free water decanted by the second outlet: all of the feed's
    // water, but what the toluene dissolves.
    Volume("dynvol_free_water_decanted", WaterToluene(),
           Phases("Vapor-Liquid-FreeWater", {{"DECANT", KRValue(true)}}),
           [](zek::Flowsheet& fs) {
             Water("PFLASH2W(1)")(fs);
             EXPECT_NEAR(ValueAt(fs, "OUT_WD_F"), 100.0 * water_toluene::kWater, 0.5);
           }),
    // The equipment's heat capacity: at steady state the same answer.
    Volume("dynvol_equipment_heat", Boiling(), {{"EQHEATCAP", KRValue("Yes")}}, Balance(Boiling(), "T", "VF"),
           {{"EQUIPMASS", 500.0}, {"EQUIPCP", 0.5}}),
    // On true components without reactions: the apparent answer.
    Volume("dynvol_true_components", Boiling(), {{"TRUECOMPS", KRValue("Yes")}}, Balance(Boiling(), "T", "VF")),
    // Flows that may run back: the state that would come back in by the
    // outlet given as well; forwards, the same answer.
    Volume("dynvol_reverse_flow", Boiling(), {{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}},
           Balance(Boiling(), "T", "VF"),
           {{"OUT_P_HREV", Boiling().h}, {"OUT_P_ZREV(\"BENZENE\")", 0.5}, {"OUT_P_ZREV(\"TOLUENE\")", 0.5},
            {"OUT_P_AVREV", 1.0}}),
};

class ExchangerFixes : public ::testing::TestWithParam<Row> {};

TEST_P(ExchangerFixes, AreWhatTheModelNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Options, ExchangerFixes, ::testing::ValuesIn(kRows), input_list::NameOf);

}  // namespace
