// A packed stage used as a flash drum (the README's first flowsheet), its
// one feed named in ONS and given by its flash temperature T_ONC on FON
// at the stage's pressure, its duty QR given.  The stage stands at the
// equilibrium of its liquid with the vapour above it: its T is the bubble
// point of what it holds, or above.  A feed below its bubble point that
// the duty does not bring to it would leave the stage a liquid below that
// point, with no vapour at P in the room above the liquid (the heat
// balance at the bubble point asks for less than no vapour).  The given
// values decide it: they are refused before any Newton step, naming the
// stage, the duty given, the least duty, the bubble point, the vapour the
// balance asks (below 0) and what to give instead: more duty, a higher
// feed temperature, or a stirred tank whose contents hold no vapour, under
// "Liquid-FreeWater" where the list holds water beside two liquids or free
// water, else under "Liquid-Only".  A run's assembly, whose holdups are
// its states, refuses nothing of it.
// Where the duty brings it past, the stage solves from the defaults to the
// package's own flash of what enters at the duty (its T and vapour share,
// the package's enthalpies and K-values: one liquid, "Vapor-Liquid").
// Water beside toluene under the phase sets with two liquids or free water
// stands at the heteroazeotrope (the test's own, Psat_W + Psat_T = P), its
// vapour from the heat balance with the liquids apart.  Hexane beside
// heptane under "Vapor-Liquid-Liquid" holds one liquid, its bubble point
// the package's with its activities.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_messages.h"
#include "tests/models/input_list.h"
#include "tests/support/water_toluene.h"

namespace {

using input_list::Row;
using water_toluene::Of;

constexpr double kFlow = 100.0;  // kmol/h

struct Fluid {
  const char* name;
  const char* a;
  const char* b;
  double za;
  double p;  // bar
  std::vector<double> z() const { return {za, 1.0 - za}; }
  ferrant::PropertyPackage package() const {
    return ferrant::PropertyPackage({ferrant::FindComponent(a), ferrant::FindComponent(b)});
  }
};
const Fluid kFluids[] = {{"water_toluene_1atm", "WATER", "TOLUENE", 0.5, 1.01325},
                         {"benzene_toluene_1atm", "BENZENE", "TOLUENE", 0.5, 1.01325},
                         {"hexane_heptane_1atm", "N-HEXANE", "N-HEPTANE", 0.5, 1.01325},
                         {"methanol_water_1atm", "METHANOL", "WATER", 0.5, 1.01325},
                         {"propane_butane_10bar", "PROPANE", "N-BUTANE", 0.5, 10.0}};

struct Case {
  Fluid fluid;
  const char* phases;
  double below;  // K, the feed's temperature under the bubble point
  bool heated;   // QR boils a tenth of the feed at its bubble point, or QR is 0
};
bool TwoLiquids(const Case& c) { return std::string(c.phases) != "Vapor-Liquid"; }
bool HoldsWater(const Case& c) { return std::string(c.fluid.a) == "WATER" || std::string(c.fluid.b) == "WATER"; }
// Water beside a hydrocarbon under two liquids or free water: the
// heteroazeotrope.
bool Heteroazeotropic(const Case& c) { return TwoLiquids(c) && HoldsWater(c); }

// The hand values: the bubble point at P (the package's of one liquid, or
// the heteroazeotrope), the feed's molar enthalpy, the duty, the least
// duty that brings the feed to the bubble point and the heat that boils a
// kmol of the first vapour there (its enthalpy less the liquid's of the
// same composition: the package's liquid enthalpies mix ideally).
struct Hand {
  double bubble, h, qr, least, latent;
};
Hand HandOf(const Case& c) {
  const ferrant::PropertyPackage pkg = c.fluid.package();
  const std::vector<double> z = c.fluid.z();
  Hand hand{};
  std::vector<double> y(2);
  if (Heteroazeotropic(c)) {
    hand.bubble = water_toluene::Heteroazeotrope(c.fluid.p, c.fluid.b);
    y[0] = water_toluene::Psat("WATER", hand.bubble) / c.fluid.p;
  } else {
    // Under two liquids the package's activities.
    const ferrant::PropertyPackage split(pkg.components(),
                                         TwoLiquids(c) ? ferrant::LiquidModel::kNrtl : pkg.liquidModel());
    hand.bubble = split.BubbleTemperature(c.fluid.p, z, 80.0).v;
    const std::vector<ferrant::Deriv> k = split.KValues(hand.bubble, c.fluid.p, z);
    y[0] = k[0].v * z[0] / (k[0].v * z[0] + k[1].v * z[1]);
  }
  y[1] = 1.0 - y[0];
  const double feedT = hand.bubble - c.below;
  // One liquid or two, the package's liquid enthalpies mix ideally.
  hand.h = pkg.LiquidEnthalpy(feedT, z).v;
  hand.latent = pkg.VapourEnthalpy(hand.bubble, y).v - pkg.LiquidEnthalpy(hand.bubble, y).v;
  hand.least = kFlow * (pkg.LiquidEnthalpy(hand.bubble, z).v - hand.h);
  hand.qr = c.heated ? 0.1 * kFlow * hand.latent : 0.0;
  return hand;
}
// The vapour the heat balance gives at the bubble point (below 0: none
// can stand there).
double VapourAsked(const Hand& hand) { return (hand.qr - hand.least) / hand.latent; }

Row DrumRow(const Case& c) {
  const std::string f = "FON.CONNECTION(\"f1\").";
  const Fluid& fl = c.fluid;
  const std::vector<double> z = fl.z();
  Row r{.name = "drum", .type = "STAGE", .components = std::string(fl.a) + "\"" + fl.b + "\""};
  r.options = {{"STAGENUMBER", KRValue(2)}, {"STAGETYPE", KRValue(2)}, {"ONS", ZQ_StrSetValue("f1\"")},
               {"VALIDPHASES", KRValue(c.phases)}};
  r.stubs = {{"FON", "f1"}};
  r.fixes = {{f + "F", kFlow},           {"T_ONC(\"f1\")", HandOf(c).bubble - c.below},
             {"VAPOUT.P", fl.p},         {"P_DIFF", 0.0},
             {"LIQIN.F", 0.0},           {"LIQIN.H", 0.0},
             {"VAPIN.H", 0.0},           {"DIAM", 1.0},
             {"HT", 0.6},                {"STAGEAREA", 0.6},
             {"L_WEIR", 0.7},            {"HT_WEIR", 0.05},
             {"EFFO", 1.0},              {"QR", HandOf(c).qr}};
  for (const std::string& port : {f + "Z", std::string("LIQIN.Z"), std::string("VAPIN.Z")}) {
    r.fixes.push_back({Of(port, fl.a), z[0]});
    r.fixes.push_back({Of(port, fl.b), z[1]});
  }
  return r;
}

std::vector<Case> Cases() {
  std::vector<Case> v;
  for (const Fluid& f : kFluids)
    for (double below : {20.0, 5.0, 0.0})
      for (bool heated : {false, true}) v.push_back({f, "Vapor-Liquid", below, heated});
  // At the heteroazeotrope T and P leave the feed's own split open: only
  // feeds below it.
  for (const char* phases : {"Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater"})
    for (double below : {20.0, 5.0})
      for (bool heated : {false, true}) v.push_back({kFluids[0], phases, below, heated});
  // Two liquids allowed, no water in the list: one liquid.
  for (double below : {20.0, 5.0}) v.push_back({kFluids[2], "Vapor-Liquid-Liquid", below, false});
  return v;
}
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.fluid.name << " " << c.phases << ", fed " << c.below << " K below its bubble point, "
      << (c.heated ? "heated" : "QR 0");
}
std::string CaseName(const ::testing::TestParamInfo<Case>& i) {
  std::string phases = i.param.phases;
  for (char& ch : phases)
    if (ch == '-') ch = '_';
  return std::string(i.param.fluid.name) + "_" + phases + "_" + std::to_string(static_cast<int>(i.param.below)) +
         "K_below" + (i.param.heated ? "_heated" : "_adiabatic");
}

double After(const std::string& message, const std::string& part) {
  const size_t at = message.find(part);
  return at == std::string::npos ? NAN : std::strtod(message.c_str() + at + part.size(), nullptr);
}

class SubcooledDrum : public ::testing::TestWithParam<Case> {};

TEST_P(SubcooledDrum, SolvesToTheHandValuesOrIsRefusedByName) {
  const Case& c = GetParam();
  const Hand hand = HandOf(c);
  const Row r = DrumRow(c);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  // With water the few thousandths the package's activities dissolve move
  // the bubble point by as much.
  const double pointTolerance = Heteroazeotropic(c) ? 0.5 : 1e-6;
  const double asked = VapourAsked(hand);
  const std::string named = "M: the stage's contents stay below their bubble point: its duty QR = " +
                            zek::ShownNumber(hand.qr) + " GJ/h falls short of the ";
  if (asked < 0.0) {
    // Refused by the given values, before any Newton step.
    ASSERT_FALSE(s.square());
    EXPECT_EQ(s.error.rfind("given values that cannot be together:\n  " + named, 0), 0u) << s.error;
    {
      zek::Assembly run(s.fs, zek::Phase::Step);
      (void)run.Assemble();
      EXPECT_EQ(run.Error().find(named), std::string::npos) << run.Error();
    }
    const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
    ASSERT_FALSE(solved.ok) << "T = " << input_list::ValueAt(s.fs, "T");
    EXPECT_EQ(solved.newton.iterations, 0);
    const std::string& m = solved.message;
    ASSERT_EQ(m.rfind("given values that cannot be together:\n  " + named, 0), 0u) << m;
    // The least duty is the closed form at the bubble point named (the
    // stage's own, within the tolerance of the test's).
    const double bubble = After(m, "to its bubble point of ");
    EXPECT_NEAR(bubble, hand.bubble, pointTolerance) << m;
    const double least = kFlow * (c.fluid.package().LiquidEnthalpy(bubble, c.fluid.z()).v - hand.h);
    EXPECT_NEAR(After(m, named), least, 1e-6 * std::abs(least)) << m;
    EXPECT_NEAR(After(m, "the heat balance there asks for "), asked, 1e-6 + 2e-2 * std::abs(asked)) << m;
    for (const std::string& part : {std::string(" kmol/h of vapour, below 0"),
                                   "Give a duty above " + zek::ShownNumber(After(m, named)) + " GJ/h",
                                   std::string("feeds that bring more heat (a feed temperature higher than T_ONC(\"f1\") = "),
                                   std::string("a stirred tank, REACTORBASE2, under VALIDPHASES ") +
                                       (Heteroazeotropic(c) ? "\"Liquid-FreeWater\"" : "\"Liquid-Only\"") + ")"})
      EXPECT_NE(m.find(part), std::string::npos) << part << " in: " << m;
    return;
  }
  ASSERT_TRUE(s.square()) << s.error;
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(solved.ok) << solved.message;
  EXPECT_LE(solved.newton.iterations, 30);
  const double t = input_list::ValueAt(s.fs, "T"), vapour = input_list::ValueAt(s.fs, "VAPOUT.F");
  if (Heteroazeotropic(c)) {
    // Three phases at the heteroazeotrope: the vapour the balance gives.
    EXPECT_NEAR(t, hand.bubble, pointTolerance);
    EXPECT_NEAR(vapour, asked, 2e-2 * asked);
    return;
  }
  // The package's flash of the feed at the duty.
  const ferrant::PropertyPackage pkg = c.fluid.package();
  const std::vector<double> z = c.fluid.z();
  const double flashed = pkg.TemperatureOfEnthalpy(hand.h + hand.qr / kFlow, c.fluid.p, z, hand.bubble);
  EXPECT_NEAR(t, flashed, 1e-5);
  EXPECT_GE(t, hand.bubble - 1e-6);
  EXPECT_NEAR(vapour, kFlow * pkg.RachfordRice(flashed, c.fluid.p, z).beta, 1e-5 * kFlow);
}
INSTANTIATE_TEST_SUITE_P(Feeds, SubcooledDrum, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
