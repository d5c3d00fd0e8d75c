// What the exchanger volume's and the multistream exchanger stream's
// README rows list as a standalone user's fixes, in place of their holders'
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
#include "tests/models/water_alone_rows.h"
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
// Liquid water at 25 °C and 1.01325 bar, 110 kmol/h.
Feed LiquidWater() {
  const double one[1] = {1.0};
  return {{"WATER"}, {1.0}, 110.0, kAtm, Package({"WATER"}).LiquidEnthalpy(25.0, one).v};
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
      if (mid == lo || mid == hi) break;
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
  std::vector<std::string> listed = {"every option"};
  for (const auto& [option, value] : options) {
    if (option == "EQHEATCAP") listed.push_back(R"(EQHEATCAP "Yes")");
    if (option == "GLOBALRFLOW") listed.push_back("reverse flow");
  }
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
          },
          .listed = std::move(listed)};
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

// --- MEXCHARSTREAM: the feed through zones N0 to NZ, PDROPR shared by
// DP_RATIO among the zones but the last (which takes the rest), each
// zone's duty Q (or its outlet temperature T) given ---
Options Zones(int n0, int nz, Options more = {}) {
  more.insert(more.begin(), {{"N0", KRValue(n0)}, {"NZ", KRValue(nz)}});
  return more;
}
std::string Zone(int k, const char* member) { return "ZONE(" + std::to_string(k) + ")." + member; }
// `order`: the zones along the flow; `duty` each one's, GJ/h; `drop` the
// stream's, `shares` those of all zones but the last.
struct Chain {
  std::vector<int> order;
  std::vector<double> duty, shares;
  double drop;
};
// IN_F_T gives the inlet temperature TIN alone, as on a side.
Values StreamFixes(const Feed& feed, double t, const Chain& c) {
  Values v = Join({feed.values("IN_F_"), {{"IN_F_T", t}, {"PDROPR", c.drop}}});
  for (size_t k = 0; k + 1 < c.order.size(); ++k) v.push_back({"DP_RATIO(" + std::to_string(c.order[k]) + ")", c.shares[k]});
  for (size_t k = 0; k < c.order.size(); ++k) v.push_back({Zone(c.order[k], "Q"), c.duty[k]});
  return v;
}
// Zone by zone: the pressure less its share of the drop (the last zone
// to the stream's outlet pressure), the enthalpy less the duty per mole,
// the temperature where the package's equilibrium enthalpy takes it.
std::function<void(zek::Flowsheet&)> Zoned(const Feed& feed, const Chain& c) {
  return [feed, c](zek::Flowsheet& fs) {
    const ferrant::PropertyPackage pkg = Package(feed.names);
    double p = feed.p, h = feed.h, q = 0.0;
    for (size_t k = 0; k < c.order.size(); ++k) {
      p -= k + 1 < c.order.size() ? c.shares[k] * c.drop : p - (feed.p - c.drop);
      h -= c.duty[k] / feed.f;
      q += c.duty[k];
      EXPECT_NEAR(ValueAt(fs, Zone(c.order[k], "OUT_P_P")), p, 1e-9) << k;
      EXPECT_NEAR(ValueAt(fs, Zone(c.order[k], "H")), h, 1e-9 * (1 + std::abs(h))) << k;
      EXPECT_NEAR(ValueAt(fs, Zone(c.order[k], "T")), pkg.TemperatureOfEnthalpy(h, p, feed.z, 80.0), 1e-6) << k;
    }
    EXPECT_NEAR(ValueAt(fs, "QTOTAL"), q, 1e-12);
    EXPECT_NEAR(ValueAt(fs, "OUT_P_P"), feed.p - c.drop, 1e-9);
  };
}
// Benzene and toluene vapour at 130 °C and 1.21325 bar condensing by
// 1 GJ/h a zone.
Feed Condensing() { return {kBT, kHalf, 100.0, 1.21325, Package(kBT).VapourEnthalpy(130.0, kHalf).v}; }
const Chain kThreeUp = {{1, 2, 3}, {1.0, 1.0, 1.0}, {0.2, 0.3}, 0.03};
const Chain kThreeDown = {{3, 2, 1}, {1.0, 1.0, 1.0}, {0.2, 0.3}, 0.03};
// Nitrogen at 200 °C and 10 bar cooled by 0.1, 0.2 and 0.3 GJ/h; the
// benzene-toluene liquid at 60 °C heated by 0.1 GJ/h a zone.
Feed HotNitrogen() {
  const double one[1] = {1.0};
  return {{"N2"}, {1.0}, 100.0, 10.0, Package({"N2"}).VapourEnthalpy(200.0, one).v};
}
const Chain kCooling = {{1, 2, 3}, {0.1, 0.2, 0.3}, {0.2, 0.3}, 0.3};
const Chain kHeating = {{1, 2, 3}, {-0.1, -0.1, -0.1}, {0.2, 0.3}, 0.03};
// The drop by the vapour law of PRESOPT "Calculated" (block version
// 13.2, flow driven): C0 MW F (F + 1e-5) / (ρV + 1e-5) at the inlet.
Options CalculatedDrop(Options zones) {
  zones.insert(zones.end(), {{"VALIDPHASES", KRValue("Vapor-Only")}, {"PRESOPT", KRValue("Calculated")},
                             {"BLOCKVERSION", KRValue("13.2")}, {"PDRIVEN", KRValue(false)}});
  return zones;
}
// Each zone's outlet temperature given instead of its duty (the vapour
// still superheated at 110 °C, two phases at 100 °C, the liquid subcooled
// at 95 °C): the duties add up to the feed's enthalpy less the
// equilibrium enthalpy of the last zone's state.
std::function<void(zek::Flowsheet&)> TotalDuty(const Feed& feed, double t, double p) {
  return [feed, t, p](zek::Flowsheet& fs) {
    const double q = feed.f * (feed.h - Package(feed.names).EquilibriumEnthalpy(t, p, feed.z));
    EXPECT_NEAR(ValueAt(fs, "QTOTAL"), q, 1e-9 * std::abs(q));
  };
}
Values ByTemperature(Values v, const std::vector<double>& t) {
  v.erase(std::remove_if(v.begin(), v.end(), [](const auto& x) { return x.first.ends_with(".Q"); }), v.end());
  for (size_t k = 0; k < t.size(); ++k) v.push_back({Zone(static_cast<int>(k) + 1, "T"), t[k]});
  return v;
}

const Chain kWarming = {{1, 2, 3}, {-0.05, -0.05, -0.05}, {0.2, 0.3}, 0.03};
std::function<void(zek::Flowsheet&)> SideBySide(const Chain& c) {
  return [c](zek::Flowsheet& fs) {
    double h = WaterToluene().h;
    for (size_t k = 0; k < c.order.size(); ++k) {
      h -= c.duty[k] / WaterToluene().f;
      double lo = 0.0, hi = 90.0;
      for (int i = 0; i < 100; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (mid == lo || mid == hi) break;
        (water_toluene::LiquidFeedEnthalpy(mid) > h ? hi : lo) = mid;
      }
      EXPECT_NEAR(ValueAt(fs, Zone(c.order[k], "T")), 0.5 * (lo + hi), 0.1) << k;
    }
  };
}
Row Stream(std::string name, const Feed& feed, Options options, Values fixes, std::function<void(zek::Flowsheet&)> answer) {
  return {.name = std::move(name), .type = "MEXCHARSTREAM", .components = feed.components(),
          .options = std::move(options), .fixes = std::move(fixes), .answer = std::move(answer),
          .listed = {"every option", R"(PRESOPT "Fixed")"}};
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
    // Liquid water held as liquid on true components: the liquid's
    // temperature for the feed's enthalpy, within 30 iterations (the
    // held liquid starts at it, not at its bubble point).
    [] {
      Row r = Volume("dynvol_true_liquid_water", LiquidWater(), Phases("Liquid-Only", {{"TRUECOMPS", KRValue("Yes")}}),
                     SinglePhase("T", LiquidWater().h, LiquidOf(LiquidWater())));
      r.iterations = 30;
      return r;
    }(),
    // Flows that may run back: the state that would come back in by the
    // outlet given as well; forwards, the same answer.
    Volume("dynvol_reverse_flow", Boiling(), {{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}},
           Balance(Boiling(), "T", "VF"),
           {{"OUT_P_HREV", Boiling().h}, {"OUT_P_ZREV(\"BENZENE\")", 0.5}, {"OUT_P_ZREV(\"TOLUENE\")", 0.5},
            {"OUT_P_AVREV", 1.0}}),
    // MEXCHARSTREAM: zones numbered with the flow and against it.
    Stream("mstream_condensing_three_zones", Condensing(), Zones(1, 3), StreamFixes(Condensing(), 130.0, kThreeUp),
           Zoned(Condensing(), kThreeUp)),
    Stream("mstream_numbered_against_the_flow", Condensing(), Zones(3, 1), StreamFixes(Condensing(), 130.0, kThreeDown),
           Zoned(Condensing(), kThreeDown)),
    Stream("mstream_one_zone", Condensing(), Zones(1, 1), StreamFixes(Condensing(), 130.0, {{1}, {1.0}, {}, 0.03}),
           Zoned(Condensing(), {{1}, {1.0}, {}, 0.03})),
    Stream("mstream_vapour_only", HotNitrogen(), Zones(1, 3, {{"VALIDPHASES", KRValue("Vapor-Only")}}),
           StreamFixes(HotNitrogen(), 200.0, kCooling), Zoned(HotNitrogen(), kCooling)),
    Stream("mstream_liquid_only", Subcooled(), Zones(1, 3, {{"VALIDPHASES", KRValue("Liquid-Only")}}),
           StreamFixes(Subcooled(), 60.0, kHeating), Zoned(Subcooled(), kHeating)),
    Stream("mstream_zone_temperatures", Condensing(), Zones(1, 3),
           ByTemperature(StreamFixes(Condensing(), 130.0, kThreeUp), {110.0, 100.0, 95.0}),
           TotalDuty(Condensing(), 95.0, 1.21325 - 0.03)),
    // Water and toluene heated by 0.05 GJ/h a zone, with free water (in
    // one zone, in three, decanted from the last of three) or two liquids:
    // the liquids side by side at the temperature of their enthalpies.
    Stream("mstream_free_water_one_zone", WaterToluene(), Zones(1, 1, {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}}),
           StreamFixes(WaterToluene(), 25.0, {{1}, {-0.05}, {}, 0.03}), SideBySide({{1}, {-0.05}, {}, 0.03})),
    Stream("mstream_free_water", WaterToluene(), Zones(1, 3, {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}}),
           StreamFixes(WaterToluene(), 25.0, kWarming), SideBySide(kWarming)),
    Stream("mstream_two_liquids", WaterToluene(), Zones(1, 3, {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}}),
           StreamFixes(WaterToluene(), 25.0, kWarming), SideBySide(kWarming)),
    Stream("mstream_free_water_decanted", WaterToluene(),
           Zones(1, 3, {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}, {"DECANT", KRValue(true)}}),
           StreamFixes(WaterToluene(), 25.0, kWarming), SideBySide(kWarming)),
    // PRESOPT "Calculated": C0 in place of PDROPR.
    {.name = "mstream_calculated_drop",
     .type = "MEXCHARSTREAM",
     .components = "N2\"",
     .options = CalculatedDrop(Zones(1, 3)),
     .fixes = [] {
       Values v = StreamFixes(HotNitrogen(), 200.0, kCooling);
       v.erase(std::remove_if(v.begin(), v.end(), [](const auto& x) { return x.first == "PDROPR"; }), v.end());
       v.push_back({"C0", 1e-6});
       return v;
     }(),
     .answer = [](zek::Flowsheet& fs) {
       const Feed feed = HotNitrogen();
       const double one[1] = {1.0};
       const double rhov = Package(feed.names).VapourMolarDensity(200.0, feed.p, one).v;
       const double drop = 1e-6 * 28.0134 * feed.f * (feed.f + 1e-5) / (rhov + 1e-5);
       EXPECT_NEAR(ValueAt(fs, "PDROP"), drop, 1e-4 * drop);
       EXPECT_NEAR(ValueAt(fs, "OUT_P_P"), feed.p - ValueAt(fs, "PDROP"), 1e-9);
     },
     .listed = {"every option", R"(PRESOPT "Calculated")"}},
};

class ExchangerFixes : public ::testing::TestWithParam<Row> {};
TEST_P(ExchangerFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(ExchangerFixes, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }

TEST_P(ExchangerFixes, AreWhatTheModelNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Options, ExchangerFixes, ::testing::ValuesIn(kRows), input_list::NameOf);


// The free-water rows fed water alone, given (the feed water alone) and
// through a tee upstream whose product is signalled onto the feed's
// members (the composition entering one the solve finds): refused by
// name.  The stream names its given feed before any Newton step; the
// volume mixes its feed into its holdup, whose flash's Z is one the solve
// finds either way: given, a steady volume's given feed decides its
// holdup, and it names it before any Newton step too; through the tee
// after the failed solve, as what the start found no answer to meet.  The advice is the phase sets the types
// offer that hold water alone.
std::string AdviceFor(const std::string& phases) {
  return phases == "Liquid-FreeWater"
             ? "the phases \"Liquid-Only\" (which holds water alone)"
             : "the phases \"Vapor-Liquid\" or \"Vapor-Liquid-Liquid\" (either holds water alone)";
}
// Each volume's free-water row also where its flow may run back
// (GLOBALRFLOW, PDRIVEN), the reverse state OUT_P_ZREV given beside it and
// made water alone with the rest, its feed given forward.
Row ReverseFlowRow(const Row& r) {
  Row back = r;
  back.name += "_reverse_flow";
  back.options.insert(back.options.end(), {{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}});
  back.fixes.insert(back.fixes.end(), {{"OUT_P_HREV", WaterToluene().h},
                                       {"OUT_P_ZREV(\"WATER\")", water_toluene::kWater},
                                       {"OUT_P_ZREV(\"TOLUENE\")", water_toluene::kToluene},
                                       {"OUT_P_AVREV", 1.0}});
  return water_alone::Alone(back);
}
// The decanted volume's second outlet is no reverse flow's.
bool Reversible(const Row& r) {
  return std::string(r.type) == "EXCHARDYNVOL" &&
         std::none_of(r.options.begin(), r.options.end(), [](const auto& o) { return o.first == "DECANT"; });
}
std::vector<Row> FreeWaterRows() {
  std::vector<Row> rows;
  for (const Row& r : kRows) {
    if (water_alone::PhasesOf(r).find("FreeWater") == std::string::npos) continue;
    rows.push_back(water_alone::Alone(r));
    if (Reversible(r)) rows.push_back(ReverseFlowRow(r));
  }
  return rows;
}
class ExchangerWaterAlone : public ::testing::TestWithParam<Row> {};
TEST_P(ExchangerWaterAlone, GivenIsRefusedByName) {
  const Row& r = GetParam();
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  EXPECT_FALSE(solved.ok);
  water_alone::ExpectRefusedBeforeAnyStep(solved);
  water_alone::ExpectNamedRefusal(solved.message, water_alone::PhasesOf(r), AdviceFor(water_alone::PhasesOf(r)));
}
TEST_P(ExchangerWaterAlone, FoundThroughATeeIsRefusedByName) {
  const Row& r = GetParam();
  water_alone::TeeSheet t = water_alone::ThroughTee(r, "IN_F_");
  ASSERT_TRUE(t.ok);
  const zek::SolveResult solved = zek::SolveSteadyState(t.sheet->fs);
  EXPECT_FALSE(solved.ok);
  water_alone::ExpectNamedRefusal(solved.message, water_alone::PhasesOf(r), AdviceFor(water_alone::PhasesOf(r)));
}
INSTANTIATE_TEST_SUITE_P(Options, ExchangerWaterAlone, ::testing::ValuesIn(FreeWaterRows()), input_list::NameOf);

// The same reversible volumes given their flow backward (IN_F_F at -100
// kmol/h): what enters is the reverse state alone, water alone, the
// inlet's own composition (unread that way) toluene.  Refused by name
// before any Newton step, naming the reverse state.  Given forward, the
// inlet's water and toluene 30/70 beside the reverse state's water alone,
// what enters is the inlet's and the volume solves to its row's answer.
TEST(ExchangerWaterAloneBackward, TheReverseStateEnteringIsRefusedByName) {
  for (const Row& given : kRows) {
    if (water_alone::PhasesOf(given).find("FreeWater") == std::string::npos || !Reversible(given)) continue;
    for (bool backward : {true, false}) {
      Row r = ReverseFlowRow(given);
      r.name += backward ? "_backward" : "_forward";
      for (auto& [path, v] : r.fixes) {
        if (backward && path == "IN_F_F") v = -v;
        if (backward && path.rfind("IN_F_Z(", 0) == 0) v = path == "IN_F_Z(\"WATER\")" ? 0.0 : 1.0;
        if (!backward && path.rfind("IN_F_Z(", 0) == 0)
          v = path == "IN_F_Z(\"WATER\")" ? water_toluene::kWater : water_toluene::kToluene;
      }
      SCOPED_TRACE(r.name);
      input_list::Sheet s(r);
      ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
      const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
      if (!backward) {
        ASSERT_TRUE(solved.ok) << solved.message;
        given.answer(s.fs);
        continue;
      }
      EXPECT_FALSE(solved.ok);
      water_alone::ExpectRefusedBeforeAnyStep(solved);
      water_alone::ExpectNamedRefusal(solved.message, water_alone::PhasesOf(r), AdviceFor(water_alone::PhasesOf(r)));
      EXPECT_NE(solved.message.find("OUT_P_ZREV entering as the flow runs back"), std::string::npos) << solved.message;
    }
  }
}

}  // namespace
