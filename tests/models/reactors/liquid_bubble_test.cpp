// A stirred tank of liquid alone stands only up to its contents' bubble
// point at its P: "Liquid-Only" on either basis (the true one through the
// list's chemistry), and "Liquid-FreeWater", where the bubble point is
// that of both liquids together, the water's own vapour pressure added to
// the hydrocarbon liquid's.  Fed a liquid and heated, from the defaults
// and the README's list: below the bubble point it solves on the hand's
// energy balance, TBUB the hand's bubble point; past it it is refused,
// naming T, P, TBUB and the contents to choose instead.  A run of such a
// tank drained under its duty stops at the time its liquid reaches the
// bubble point, naming it.
//
// The hand's bubble points, from the package's vapour pressures: one
// liquid, Raoult's law, sum z Psat(T) = P; beside free water, the liquids
// taken as immiscible, Psat_w(T) + sum x' Psat(T) = P, x' the others'
// fractions without the water (the few thousandths of water the
// package's activities dissolve in the hydrocarbon, and its activity
// coefficients, move it by about a tenth of a K).  The contents' enthalpy
// is the package's liquid enthalpy of their whole composition: the
// phases' enthalpies are linear in their fractions, so the split between
// the liquids does not change it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "platform/zek/zek_integrator.h"
#include "tests/models/input_list.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/chemistry.h"
#include "tests/support/model_sheet.h"

namespace {

using input_list::Row;
using input_list::Values;
using model_sheet::Join;

using input_list::Of;
double At(zek::Flowsheet& fs, const std::string& path) { return input_list::ValueAt(fs, path); }

constexpr double kF = 10.0;  // kmol/h
const std::string kFeed = "IN_F.CONNECTION(\"f1\").";

// A tank's contents: fed `flow` at tFeed (liquid) to a vessel of DIAM 1 m
// and L 2 m held at P, 1 m deep.
struct Tank {
  std::string name;
  const char* phases;  // "Liquid-Only" or "Liquid-FreeWater"
  bool trueBasis;
  std::vector<const char*> names;
  std::vector<double> z;
  double p, tFeed;
  mutable std::shared_ptr<ferrant::PropertyPackage> pk = nullptr;
  bool freeWater() const { return std::string(phases) == "Liquid-FreeWater"; }
  std::string list() const {
    std::string out;
    for (const char* n : names) out += std::string(n) + "\"";
    return out;
  }
  const ferrant::PropertyPackage& package() const {
    if (!pk) pk = std::make_shared<ferrant::PropertyPackage>(property_test::Components(names));
    return *pk;
  }
  double enthalpy(double t) const { return package().LiquidEnthalpy(t, z).v; }
  // The hand's bubble point at P, C.
  double bubble() const {
    auto excess = [&](double t) {
      const std::vector<ferrant::Deriv> psat = package().KValues(t, 1.0, z);  // bar at P = 1 bar
      double water = 0.0, others = 0.0, sum = 0.0;
      for (size_t c = 0; c < z.size(); ++c) {
        if (freeWater() && std::string(names[c]) == "WATER") {
          water = psat[c].v;
        } else {
          others += z[c];
          sum += z[c] * psat[c].v;
        }
      }
      return freeWater() ? water + sum / others - p : sum - p;
    };
    double lo = -150.0, hi = 400.0;
    while (hi - lo > 1e-12 * std::fabs(hi)) (excess(0.5 * (lo + hi)) > 0.0 ? hi : lo) = 0.5 * (lo + hi);
    return 0.5 * (lo + hi);
  }
  // The duty that brings the feed to the hand's bubble point, GJ/h.
  double leastDuty() const { return kF * (enthalpy(bubble()) - enthalpy(tFeed)); }
  // How near the tank's bubble point stands to the hand's, K.
  double bubbleTolerance() const { return freeWater() ? 0.2 : 1e-6; }
};
void PrintTo(const Tank& k, std::ostream* os) { *os << k.name; }

const char* kBasic = "Liquid-Only";
const char* kWater = "Liquid-FreeWater";
std::vector<Tank> Tanks() {
  std::vector<Tank> tanks;
  for (bool trueBasis : {false, true}) {
    const std::string basis = trueBasis ? "_true_basis" : "";
    tanks.push_back({"benzene_toluene_10bar" + basis, kBasic, trueBasis, {"BENZENE", "TOLUENE"}, {0.4, 0.6}, 10.0, 40.0});
    tanks.push_back({"propane_butane_10bar" + basis, kBasic, trueBasis, {"PROPANE", "N-BUTANE"}, {0.5, 0.5}, 10.0, 0.0});
    tanks.push_back({"methanol_water_1atm" + basis, kBasic, trueBasis, {"METHANOL", "WATER"}, {0.5, 0.5}, 1.01325, 30.0});
    tanks.push_back({"ammonia_water_10bar" + basis, kBasic, trueBasis, {"AMMONIA", "WATER"}, {0.3, 0.7}, 10.0, 20.0});
  }
  tanks.push_back({"water_toluene_1atm", kWater, false, {"WATER", "TOLUENE"}, {0.3, 0.7}, 1.01325, 30.0});
  tanks.push_back({"water_benzene_1atm", kWater, false, {"WATER", "BENZENE"}, {0.3, 0.7}, 1.01325, 30.0});
  tanks.push_back({"water_hexane_10bar", kWater, false, {"WATER", "N-HEXANE"}, {0.3, 0.7}, 10.0, 40.0});
  tanks.push_back({"water_rich_toluene_3bar", kWater, false, {"WATER", "TOLUENE"}, {0.9, 0.1}, 3.0, 40.0});
  return tanks;
}

// The tank by the README's list, heated by QR: the feed on f1 at its
// enthalpy and half a bar above P, FOUT and ZOUT the feed's, L, DIAM and
// LEVEL; P (fixed by default under liquid contents) given the tank's.
Row Fed(const Tank& k, double duty) {
  Values z, zout;
  for (size_t c = 0; c < k.names.size(); ++c) {
    z.push_back({Of(kFeed + "Z", k.names[c]), k.z[c]});
    zout.push_back({Of("ZOUT", k.names[c]), k.z[c]});
  }
  Row r{.name = "REACTORBASE2_" + k.name,
        .type = "REACTORBASE2",
        .components = k.list(),
        .options = {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue(k.phases)}},
        .stubs = {{"IN_F", "f1"}},
        .fixes = Join({{{kFeed + "F", kF}, {kFeed + "H", k.enthalpy(k.tFeed)}, {kFeed + "P", k.p + 0.5}},
                       z,
                       {{"FOUT", kF}},
                       zout,
                       {{"P", k.p}, {"L", 2.0}, {"DIAM", 1.0}, {"QR", duty}, {"LEVEL", 1.0}}})};
  if (k.trueBasis) {
    r.balanced = false;
    r.setup = [](zek::Flowsheet& fs) {
      model_sheet::AddChemistry(fs, "Chemistry.C1");
      fs.ComponentList(input_list::kList).OPTIONS.Set("TRUE-COMP", KRValue("Yes"));
      fs.ComponentList(input_list::kList).OPTIONS.Set("CHEMISTRY", KRValue("C1"));
      return true;
    };
  }
  return r;
}

// What the refusal says, in order, and its T, P and TBUB.
std::vector<std::string> Refusal(const Tank& k) {
  return {k.freeWater() ? "M: the liquid contents with free water at T = " : "M: the liquid-only contents at T = ",
          "stand above their bubble point at the vessel's P = " + zek::ShownNumber(k.p) + " bar, TBUB = ",
          k.freeWater() ? "\"Liquid-FreeWater\" contents hold no vapour" : "\"Liquid-Only\" contents hold no vapour",
          k.freeWater() ? "contents that may boil, VALIDPHASES \"Vapor-Liquid-FreeWater\", or a smaller duty"
                        : "contents that may boil, VALIDPHASES \"Vapor-Liquid\", or a smaller duty"};
}
void ExpectNamed(const std::string& message, const Tank& k, double t, double tTolerance) {
  const std::vector<std::string> parts = Refusal(k);
  size_t at = 0;
  for (const std::string& part : parts) {
    at = message.find(part, at);
    ASSERT_NE(at, std::string::npos) << part << "\n" << message;
  }
  const size_t tAt = message.find(parts[0]) + parts[0].size(), bAt = message.find(parts[1]) + parts[1].size();
  EXPECT_NEAR(std::stod(message.substr(tAt)), t, tTolerance) << message;
  EXPECT_NEAR(std::stod(message.substr(bAt)), k.bubble(), k.bubbleTolerance() + 1e-3) << message;
}

class LiquidTankBubblePoint : public ::testing::TestWithParam<Tank> {};

// Half the least duty: the contents at the feed's enthalpy with the duty
// over the flow, below TBUB, itself the hand's bubble point.  Once and a
// half: that balance's liquid stands past it, and the answer is refused.
TEST_P(LiquidTankBubblePoint, SolvesBelowItAndIsRefusedPastItNamingIt) {
  const Tank& k = GetParam();
  const double tb = k.bubble(), least = k.leastDuty();
  ASSERT_GT(least, 0.0);
  for (double share : {0.5, 1.5}) {
    SCOPED_TRACE(share);
    const Row r = Fed(k, share * least);
    input_list::Sheet s(r);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
    ASSERT_TRUE(s.square()) << s.error;
    const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
    // The hand's T: the liquid's enthalpy the feed's with the duty.
    const double h = k.enthalpy(k.tFeed) + share * least / kF;
    double lo = k.tFeed, hi = tb + 200.0;
    while (hi - lo > 1e-12 * std::fabs(hi)) (k.enthalpy(0.5 * (lo + hi)) < h ? lo : hi) = 0.5 * (lo + hi);
    const double t = 0.5 * (lo + hi);
    if (share < 1.0) {
      ASSERT_TRUE(solved.ok) << solved.message;
      EXPECT_NEAR(At(s.fs, "T"), t, 1e-6);
      EXPECT_NEAR(At(s.fs, "TBUB"), tb, k.bubbleTolerance());
      EXPECT_LT(At(s.fs, "T"), At(s.fs, "TBUB"));
      EXPECT_NEAR(At(s.fs, "F_OUT"), kF, 1e-9);
      continue;
    }
    ASSERT_FALSE(solved.ok) << "T = " << At(s.fs, "T") << ", TBUB = " << At(s.fs, "TBUB");
    ASSERT_NO_FATAL_FAILURE(ExpectNamed(solved.message, k, t, 1e-3));
    EXPECT_NEAR(At(s.fs, "TBUB"), tb, k.bubbleTolerance());
  }
}

// The tank at half its least duty, its feed (and FOUT) cut at once while
// its outflow stays at kF and the duty Q on: nothing enters, the contents
// keep the feed's composition, M' = -F and M h' = Q, so h = h0 + (Q / F)
// ln(M0 / (M0 - F t)) climbs as the tank empties and reaches the bubble
// point's hb at t* = (M0 / F) (1 - exp(-(hb - h0) F / Q)).  The run stops
// there naming it, at relTol 1e-6 (absTol a hundredth of it), the error
// on h grown as M0 / M (vessel_shut_in_test.cpp weighs it alike).
TEST_P(LiquidTankBubblePoint, RunDrainedUnderItsDutyStopsWhereItBoils) {
  const Tank& k = GetParam();
  const double tb = k.bubble(), q = 0.5 * k.leastDuty(), relTol = 1e-6;
  const Row r = Fed(k, q);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(solved.ok) << solved.message;
  const double m0 = At(s.fs, "M"), h0 = At(s.fs, "H_OUT"), tBubble = At(s.fs, "TBUB");
  // Given the initial holdups (true basis: MCP(c) and T), the level free
  // and the outflow given.
  Values initial;
  for (const char* n : k.names) initial.push_back({Of(k.trueBasis ? "MCP" : "MC", n), At(s.fs, Of("MC", n))});
  initial.push_back(k.trueBasis ? std::pair<std::string, double>{"T", At(s.fs, "T")}
                                : std::pair<std::string, double>{"E", At(s.fs, "E")});
  for (const auto& [path, v] : initial) {
    ASSERT_TRUE(s.spec(path, ZQ_Initial)) << s.error;
    ASSERT_TRUE(s.fs.SetValue("M." + path, KRValue(v))) << s.fs.Error();
  }
  if (k.trueBasis) {
    for (const char* n : k.names) ASSERT_TRUE(s.spec(Of("MC", n), ZQ_Free)) << s.error;
    ASSERT_TRUE(s.spec("E", ZQ_Free)) << s.error;
  }
  ASSERT_TRUE(s.spec("LEVEL", ZQ_Free)) << s.error;
  ASSERT_TRUE(s.spec("F_OUT", ZQ_Fixed)) << s.error;
  ASSERT_TRUE(s.fs.SetValue("M.F_OUT", KRValue(kF))) << s.fs.Error();
  zek::IntegrationOptions o;
  o.relTol = relTol;
  o.absTol = relTol / 100;
  zek::Integrator run(s.fs, o);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  for (const std::string& path : {"M." + kFeed + "F", std::string("M.FOUT")})
    ASSERT_TRUE(run.Schedule(path, 0.0, 0.0)) << run.Report().message;
  // The tank's own bubble point's enthalpy (beside free water near the
  // hand's, as above).
  const double hb = k.enthalpy(tBubble);
  ASSERT_GT(hb, h0);
  const double boiled = m0 / kF * (1.0 - std::exp(-(hb - h0) * kF / q));
  for (int j = 1; j <= 10; ++j) ASSERT_TRUE(run.IntegrateTo(0.99 * boiled * j / 10)) << run.Report().Summary();
  EXPECT_NEAR(At(s.fs, "M"), m0 - kF * 0.99 * boiled, 10 * relTol * m0);
  EXPECT_FALSE(run.IntegrateTo(m0 / kF));
  const zek::IntegrationReport& report = run.Report();
  const double grown = m0 / (m0 - kF * boiled);
  const double dh = 10 * relTol * (std::fabs(h0) + (hb - h0)) * grown;
  // The two liquids' split moves the free-water tank's TBUB with its T by
  // the water dissolved, a few hundredths of a K over the run.
  const double dt = k.freeWater() ? 0.05 : 0.0;
  const double cp = k.package().LiquidEnthalpy(tBubble, k.z).dT;
  EXPECT_NEAR(report.time, boiled, (dh + dt * cp) * (m0 - kF * boiled) / q + 1e-9) << report.message;
  EXPECT_NEAR(At(s.fs, "T"), At(s.fs, "TBUB"), 1e-5) << report.message;
  EXPECT_NEAR(At(s.fs, "TBUB"), tb, k.bubbleTolerance()) << report.message;
  ASSERT_NO_FATAL_FAILURE(ExpectNamed(report.message, k, At(s.fs, "TBUB"), 1e-3));
}

INSTANTIATE_TEST_SUITE_P(Tank, LiquidTankBubblePoint, ::testing::ValuesIn(Tanks()),
                         [](const ::testing::TestParamInfo<Tank>& i) { return i.param.name; });

}  // namespace
