// What the pipes' sub-models list as their holder's inputs, given on the
// sub-model standing alone (its external references then reach members
// the flowsheet makes for it): exactly those values make a square system
// that solves from the model's defaults, with every value read and needed
// (input_list.h), per option that changes what is read.  The fittings'
// equivalent length is checked against the sum of the fittings by hand,
// the point's drops against Darcy-Weisbach (f L/D ρv²/2 with Churchill's
// factor), the head and Ergun's packed bed.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <numbers>
#include <string>

#include "tests/models/input_list.h"
#include "tests/models/pipes/pipe_points.h"

namespace {

using input_list::Options;
using input_list::Row;
using input_list::Values;
using input_list::ValueAt;
using model_sheet::Join;

// --- PIPEFITTINGS: 50 m of a 0.1 m pipe with 4 elbows, 3 straight and 2
// branch tees, a gate and 2 butterfly valves and 20 diameters more ---
constexpr double kDiam = 0.1, kLength = 50.0;
constexpr double kElbows = 4, kStraight = 3, kBranch = 2, kGate = 1, kButterfly = 2, kDiameters = 20;
Values Fittings() {
  return {{"DIAM", kDiam},         {"L", kLength},     {"ELBOWNO", kElbows}, {"STRTEENO", kStraight},
          {"BRCHTEENO", kBranch},  {"GATVALNO", kGate}, {"BUTVALNO", kButterfly}, {"LDIAM", kDiameters}};
}
// One fitting's length 2.4051 (1 + 39.372 D) D^0.1975 m; elbows and tees
// by the connection's factors, a gate valve 0.1 and a butterfly 0.8 of it.
double EquivalentLength(double elbow, double straight, double branch) {
  const double one = 2.4051 * (1 + 39.372 * kDiam) * std::pow(kDiam, 0.1975);
  return kLength + one * (elbow * kElbows + straight * kStraight + branch * kBranch + 0.1 * kGate + 0.8 * kButterfly) +
         kDiameters * kDiam;
}
Row Connected(std::string name, const char* connection, double elbow, double straight, double branch) {
  const double expected = EquivalentLength(elbow, straight, branch);
  return {.name = std::move(name),
          .type = "PIPEFITTINGS",
          .components = "WATER\"",
          .options = {{"FITCONNECT", KRValue(connection)}},
          .fixes = Fittings(),
          .answer = [expected](zek::Flowsheet& fs) { EXPECT_NEAR(ValueAt(fs, "XLENGTH"), expected, 1e-10 * expected); },
          .listed = {"every FITCONNECT"}};
}

// --- PIPEPRESCALC: 10 m of a 0.1 m pipe, upwards at 0.3 rad ---
constexpr double kDx = 10.0, kAngle = 0.3, kRough = 4.5e-4;
Values Geometry() { return {{"ANGLE", kAngle}, {"DIAM", kDiam}, {"DX", kDx}, {"EFF", 1.0}, {"RELRUF", kRough}}; }
// What the holder's equations give: the velocity, the outlet pressure,
// the liquid's volume fraction and both phases' properties.
struct Phases {
  double vel, lfvol, rhol, mwl, visl, rhov, mwv, visg, sigma;
};
Values Point(const Phases& s) {
  return Join({Geometry(),
               {{"VEL", s.vel}, {"P_OUT", 3.0}, {"LFVOL", s.lfvol}, {"RHOL", s.rhol}, {"MWL", s.mwl},
                {"VISL", s.visl}, {"RHOV", s.rhov}, {"MWV", s.mwv}, {"VISG", s.visg}, {"SIGMA1", s.sigma}}});
}
// Water at 1.5 m/s; nitrogen at 10 bar and 15 m/s.
constexpr Phases kWater = {1.5, 1.0, 55.4, 18.015, 1.0, 0.4, 28.0, 0.018, 0.07};
constexpr Phases kNitrogen = {15.0, 0.0, 55.4, 18.015, 1.0, 0.4, 28.0, 0.018, 0.07};
// Darcy-Weisbach over DX with Churchill's factor at Re = ρ v D / μ (μ in
// cP), bar; the head ρ g DX sin(angle), bar.
double Friction(double rho, double vel, double visc) {
  const double re = rho * vel * kDiam / (visc * 1e-3);
  return pipe_test::ChurchillFriction(re, kRough) * kDx / kDiam * rho * vel * vel / 2 / 1e5;
}
double Head(double rho) { return rho * 9.80665 * kDx * std::sin(kAngle) / 1e5; }
// The drops of a single phase of mass density rho: the friction (within
// the routine's own Reynolds number, 999.89 for 1000) and the head, or
// none under Slack.
std::function<void(zek::Flowsheet&)> SinglePhase(double rho, double vel, double visc, bool head) {
  return [=](zek::Flowsheet& fs) {
    const double drop = Friction(rho, vel, visc);
    EXPECT_NEAR(ValueAt(fs, "DP_FRIC_C"), drop, 2e-5 * drop);
    EXPECT_NEAR(ValueAt(fs, "DP_ELV"), head ? Head(rho) : 0.0, 1e-12);
    EXPECT_NEAR(ValueAt(fs, "VISMX"), visc, 1e-12);
  };
}
Options Layout(const char* phases, const char* holdup, Options more = {}) {
  more.insert(more.begin(), {{"VALIDPHASES", KRValue(phases)}, {"HLDTYP", KRValue(holdup)}});
  return more;
}
Row Prescalc(std::string name, Options options, Values fixes, std::function<void(zek::Flowsheet&)> answer) {
  const bool bed = std::any_of(options.begin(), options.end(), [](const auto& o) { return o.first == "BLOCKVERSION"; });
  std::vector<std::string> listed = {"every option"};
  if (bed) listed.push_back("BLOCKVERSION 20 or more");
  return {.name = std::move(name), .type = "PIPEPRESCALC", .components = "WATER\"NITROGEN\"",
          .options = std::move(options), .fixes = std::move(fixes), .answer = std::move(answer),
          .listed = std::move(listed)};
}

// Water through a bed of 5 mm particles of sphericity 0.8 at a voidage of
// 0.4, the superficial velocity 0.05 m/s: Ergun's
// ΔP/L = 150 μ (1-ε)² u / (ε³ (φ d)²) + 1.75 ρ (1-ε) u² / (ε³ φ d).
constexpr double kVoid = 0.4, kParticle = 0.005, kSphericity = 0.8;
constexpr Phases kBedWater = {0.05, 1.0, 55.4, 18.015, 1.0, 0.4, 28.0, 0.018, 0.07};
double Ergun(double rho, double vel, double visc) {
  const double e3 = kVoid * kVoid * kVoid, d = kSphericity * kParticle;
  return (150 * visc * 1e-3 * (1 - kVoid) * (1 - kVoid) * vel / (e3 * d * d) + 1.75 * rho * (1 - kVoid) * vel * vel / (e3 * d)) *
         kDx / 1e5;
}

const std::vector<Row> kRows = {
    // PIPEFITTINGS: flanged or welded (elbow 0.18, straight tee 0.1,
    // branch tee 0.45) and screwed (0.45, 0.15, 0.7); any other text gives
    // no connection equations, and the user gives the three lengths.
    Connected("fittings_flanged_welded", "Flanged-Welded", 0.18, 0.1, 0.45),
    Connected("fittings_screwed", "screwed", 0.45, 0.15, 0.7),
    {.name = "fittings_other_connection",
     .type = "PIPEFITTINGS",
     .components = "WATER\"",
     .options = {{"FITCONNECT", KRValue("Grooved")}},
     .fixes = Join({Fittings(), {{"XELBO", 3.0}, {"XSTRTEEO", 1.0}, {"XBRHTEEO", 2.0}}}),
     .answer = [](zek::Flowsheet& fs) {
       const double rest = EquivalentLength(0.0, 0.0, 0.0);
       EXPECT_NEAR(ValueAt(fs, "XLENGTH"), rest + 6.0, 1e-10 * rest);
     },
     .listed = {"every FITCONNECT", "FITCONNECT neither"}},
    // PIPEPRESCALC: the phase option picks the mixture viscosity, the
    // holdup correlation the mixture density and the head.
    Prescalc("prescalc_liquid_only", Layout("Liquid-Only", "Homogeneous"), Point(kWater),
             SinglePhase(kWater.rhol * kWater.mwl, kWater.vel, kWater.visl, true)),
    Prescalc("prescalc_liquid_freewater", Layout("Liquid-FreeWater", "Homogeneous"), Point(kWater),
             SinglePhase(kWater.rhol * kWater.mwl, kWater.vel, kWater.visl, true)),
    Prescalc("prescalc_vapour_only_slack", Layout("Vapor-Only", "Slack"), Point(kNitrogen),
             SinglePhase(kNitrogen.rhov * kNitrogen.mwv, kNitrogen.vel, kNitrogen.visg, false)),
    // Two phases: the volume-fraction average of the viscosities, and the
    // gas's superficial velocity (1 - LFVOL) VEL.
    Prescalc("prescalc_vapour_liquid_lockhart_martinelli", Layout("Vapor-Liquid", "Lockhart-Martinelli"),
             Point({3.0, 0.3, 55.4, 18.015, 1.0, 0.4, 28.0, 0.018, 0.07}),
             [](zek::Flowsheet& fs) {
               EXPECT_NEAR(ValueAt(fs, "VISMX"), 0.3 * 1.0 + 0.7 * 0.018, 1e-12);
               EXPECT_NEAR(ValueAt(fs, "VEL_GAS"), 0.7 * 3.0, 1e-12);
             }),
    // From version 20 on the packed bed's data are read as well.
    Prescalc("prescalc_version_20_packed_bed", Layout("Liquid-Only", "Homogeneous", {{"BLOCKVERSION", KRValue("20")}}),
             Join({Point(kBedWater), {{"VOIDAGE", kVoid}, {"DIA_PART", kParticle}, {"SPHERICITY", kSphericity}}}),
             [](zek::Flowsheet& fs) {
               const double rho = kBedWater.rhol * kBedWater.mwl, drop = Ergun(rho, kBedWater.vel, kBedWater.visl);
               EXPECT_NEAR(ValueAt(fs, "DP_FRIC_C"), drop, 1e-4 * drop);
             }),
};

class PipeSubModelFixes : public ::testing::TestWithParam<Row> {};
TEST_P(PipeSubModelFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(PipeSubModelFixes, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }

TEST_P(PipeSubModelFixes, AreWhatTheSubModelNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Options, PipeSubModelFixes, ::testing::ValuesIn(kRows), input_list::NameOf);

}  // namespace
