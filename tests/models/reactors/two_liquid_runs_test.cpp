// Runs of the holders with states that offer free water or a second
// liquid, outside the column, the petroleum and the pipes: the stirred
// tank (REACTORBASE2 "CSTR", its duty given or from a jacket under
// "Dynamic", with and without its free water decanted by OUT_WD), the
// basic vessel's tank (REACTORBASE, its contents' state
// given), the plug flow (REACTORBASE2 "PFR") and the exchanger's volume
// (EXCHARDYNVOL, with and without the decant), each on its README's list,
// under every phase set with free water or two liquids it offers, on
// water with toluene, benzene and n-hexane 30/70.  Each run starts steady
// by the integrator's own start, takes a +10 % step of its feed at once,
// and is integrated at relTol 1e-6 for some hundred residence times,
// where it stands at the steady state of the larger feed solved apart on
// a fresh sheet from the same defaults, within ten times the run's
// tolerance, and its moles and heat balance there.  The heated rows stand
// at three phases: their duty (or the feed's enthalpy) is what takes the
// liquids from 25 °C to the heteroazeotrope and boils a fifth of the
// moles there, by the package's enthalpies of the pure liquids and of the
// vapour whose water is at its own vapour pressure (the liquids taken as
// immiscible), and each run is checked to have moved from its start by
// far more than the bound, so that a step not taken fails.  (The
// adiabatic volume, the plug flow and the basic tank pass a step of their
// flow on at once: the state per mole stays, or follows the duty per mole
// without a holdup between; the stirred tanks settle over their holdups'
// residence times.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_integrator.h"
#include "tests/models/input_list.h"
#include "tests/models/row_given_sweep.h"
#include "tests/support/model_sheet.h"
#include "tests/support/run_options.h"
#include "tests/support/water_toluene.h"

namespace {

using input_list::Options;
using input_list::Row;
using input_list::Values;
using input_list::ValueAt;
using model_sheet::Join;
using water_toluene::Of;

constexpr double kAtm = 1.01325;
constexpr double kPi = 3.14159265358979323846;
constexpr double kWater = 0.3;  // the feed's water; the hydrocarbon the rest

// Water with a hydrocarbon that hardly dissolves it, and what the package
// gives of them alone.
struct Pair {
  const char* tag;
  const char* hydrocarbon;
  std::vector<const char*> names() const { return {"WATER", hydrocarbon}; }
  std::vector<double> z() const { return {kWater, 1.0 - kWater}; }
  std::string list() const { return std::string("WATER\"") + hydrocarbon + "\""; }
  double pure(const char* name, double t, bool vapour = false) const {
    return water_toluene::PureEnthalpy(name, t, vapour);
  }
  double psat(const char* name, double t) const { return water_toluene::Psat(name, t); }
  // The two pure liquids side by side at t, GJ/kmol.
  double liquids(double t) const { return kWater * pure("WATER", t) + (1.0 - kWater) * pure(hydrocarbon, t); }
  // The molar volume of the liquids side by side at t, m3/kmol.
  double volume(double t) const {
    double v = 0.0;
    for (const char* n : names()) {
      const ferrant::PropertyPackage p({ferrant::FindComponent(n)});
      const double one[1] = {1.0};
      v += (std::string(n) == "WATER" ? kWater : 1.0 - kWater) / p.LiquidMolarDensity(t, one).v;
    }
    return v;
  }
  // Where the two vapour pressures make P: the heteroazeotrope.
  double heteroazeotrope(double p) const { return water_toluene::Heteroazeotrope(p, hydrocarbon); }
  // A fifth of the moles boiled at the heteroazeotrope, the rest the two
  // liquids: the molar enthalpy there.
  double threePhases(double p) const {
    const double t = heteroazeotrope(p), yw = psat("WATER", t) / p, v = 0.2;
    const ferrant::PropertyPackage pkg({ferrant::FindComponent("WATER"), ferrant::FindComponent(hydrocarbon)});
    const double y[2] = {yw, 1.0 - yw};
    return v * pkg.VapourEnthalpy(t, y).v + (kWater - v * yw) * pure("WATER", t) +
           (1.0 - kWater - v * (1.0 - yw)) * pure(hydrocarbon, t);
  }
};
const Pair kPairs[] = {{"toluene", "TOLUENE"}, {"benzene", "BENZENE"}, {"hexane", "N-HEXANE"}};

// A flow through the holder at the answer: its path's F, Z(c) and H below
// the model, +1 in or -1 out; a flow whose composition (enthalpy) is
// empty is left out of the moles' (the heat's) balance.
struct Stream {
  std::string f, z, h;
  double sign;
};

// One run: the row a user gives, the feed's values stepped together, what
// is compared with the steady state of the step, the streams and duty of
// the balances, and how long it runs.
struct HolderRun {
  Row row;
  std::vector<std::string> stepped;
  std::vector<std::string> compared;
  std::vector<Stream> streams;
  std::string duty;  // empty: adiabatic
  double end;        // h
  // Where three phases stand at the end: the heteroazeotrope's
  // temperature, and the path of the vapour that leaves (a tank's flow, a
  // pass-through's fraction); NaN and empty otherwise.
  double heteroazeotrope = NAN;
  std::string vapour;
};
void PrintTo(const HolderRun& r, std::ostream* os) { *os << r.row.name; }

// --- the reactor vessel --------------------------------------------------------------------
const std::string kFeed = "IN_F.CONNECTION(\"f1\").";

// 100 kmol/h of the pair as liquids at 25 °C on IN_F at `pIn`, with the
// stream that feeds the contents (FOUT, ZOUT at the feed's).
Values VesselFeed(const Pair& pair, double pIn) {
  const std::vector<double> z = pair.z();
  Values v = {{kFeed + "F", 100.0}, {kFeed + "H", pair.liquids(25.0)}, {kFeed + "P", pIn}, {"FOUT", 100.0}};
  for (std::size_t i = 0; i < z.size(); ++i) {
    v.push_back({Of(kFeed + "Z", pair.names()[i]), z[i]});
    v.push_back({Of("ZOUT", pair.names()[i]), z[i]});
  }
  return v;
}
Row VesselRow(std::string name, const Pair& pair, const char* rtype, const char* phases, Values fixes,
              Options more = {}) {
  Row r{.name = std::move(name) + "_" + pair.tag,
        .type = "REACTORBASE2",
        .components = pair.list(),
        .options = {{"RTYPE", KRValue(rtype)}, {"VALIDPHASES", KRValue(phases)}},
        .stubs = {{"IN_F", "f1"}},
        .fixes = std::move(fixes)};
  r.options.insert(r.options.end(), more.begin(), more.end());
  return r;
}
std::vector<Stream> VesselStreams(bool decanted = false) {
  std::vector<Stream> s = {{kFeed + "F", kFeed + "Z", kFeed + "H", 1.0}, {"OUT_P.F", "OUT_P.Z", "OUT_P.H", -1.0}};
  if (decanted) s.push_back({"OUT_WD.F", "OUT_WD.Z", "OUT_WD.H", -1.0});
  return s;
}
const std::vector<std::string> kVesselStep = {kFeed + "F", "FOUT"};

// The stirred tank at its level, 1 m in 2 m of 1 m across, and its
// pressure, the feed 0.5 bar above it, heated by the duty that puts it at
// three phases; with free water beside a liquid alone ("Liquid-FreeWater")
// warmed by 0.3 GJ/h, some 20 K.
HolderRun Tank(const Pair& pair, const char* phases, const char* tag, double p = kAtm, bool decant = false) {
  const bool three = std::string(phases) != "Liquid-FreeWater";
  const double qr = three ? 100.0 * (pair.threePhases(p) - pair.liquids(25.0)) : 0.3;
  Row r = VesselRow(std::string("cstr_") + tag + (decant ? "_decanted" : "") + (p == kAtm ? "" : "_at_3_bar"), pair,
                    "CSTR", phases,
                    Join({VesselFeed(pair, p + 0.5), {{"L", 2.0}, {"DIAM", 1.0}, {"LEVEL", 1.0}, {"P", p}, {"QR", qr}}}));
  if (decant) r.stubs.push_back({"OUT_WD", ""});
  std::vector<std::string> compared = {"T", "M", "E", "ML1", "ML2", "LF2", "OUT_P.F", "OUT_P.H", Of("X1", "WATER"),
                                       Of("X2", "WATER")};
  if (three) compared.insert(compared.end(), {"MV", "VF", "FL_OUT", "FV_OUT", Of("Y", "WATER")});
  if (decant) compared.push_back("OUT_WD.F");
  return {r, kVesselStep, compared, VesselStreams(decant), "Q", 20.0, three ? pair.heteroazeotrope(p) : NAN, "FV_OUT"};
}
// The same tank heated through a jacket ("Dynamic": the medium's holdup
// a state of its own), 10 t/h of water at 150 °C through 30 kW/K, some 2
// GJ/h at the heteroazeotrope of the toluene at 1 atm.
HolderRun Jacketed(const Pair& pair, const char* phases, const char* tag) {
  Row r = VesselRow(std::string("cstr_jacketed_") + tag, pair, "CSTR", phases,
                    Join({VesselFeed(pair, kAtm + 0.5),
                          {{"L", 2.0}, {"DIAM", 1.0}, {"LEVEL", 1.0}, {"P", kAtm}},
                          {{"UA", 30.0}, {"TMED_IN", 150.0}, {"FL_MED", 10000.0}, {"HEATCP", 4.2}, {"MASS_MED", 300.0}}}),
                    {{"HEATOPT", KRValue("Dynamic")}});
  return {r,
          kVesselStep,
          {"T", "M", "E", "MV", "VF", "LF2", "FV_OUT", "Q", "TMED_OUT", Of("Y", "WATER")},
          VesselStreams(),
          "Q",
          20.0,
          pair.heteroazeotrope(kAtm),
          "FV_OUT"};
}
// The plug flow of the vessel's size, no drop, the feed's molar volume as
// it enters (the liquids side by side), heated as the tank.
HolderRun PlugFlow(const Pair& pair, const char* phases, const char* tag) {
  const bool three = std::string(phases) != "Liquid-FreeWater";
  const double qr = three ? 100.0 * (pair.threePhases(kAtm) - pair.liquids(25.0)) : 0.3;
  Values feed = VesselFeed(pair, kAtm);
  feed.push_back({kFeed + "FRAC", 1.0});
  feed.push_back({kFeed + "V", pair.volume(25.0)});
  Row r = VesselRow(std::string("pfr_") + tag, pair, "PFR", phases,
                    Join({feed, {{"L", 2.0}, {"DIAM", 1.0}, {"QR", qr}}}));
  std::vector<std::string> compared = {"T", "LF2", "TAU", "OUT_P.F", "OUT_P.H", Of("X1", "WATER")};
  if (three) compared.insert(compared.end(), {"VF", Of("Y", "WATER")});
  return {r, kVesselStep, compared, VesselStreams(), "Q", 20.0, three ? pair.heteroazeotrope(kAtm) : NAN, "VF"};
}

// The basic vessel as a stirred tank (REACTORBASE "CSTR"), which holds no
// property sub-model: the user gives the contents' state, here the
// package's at the heteroazeotrope at 1 atm, the tank's moles 99 %
// liquid, the hydrocarbon's liquid 69 % of them and the water's 30 %
// (their densities the pure liquids', the liquid's their mix, the vapour
// an ideal gas), the vapour leaving at 20 kmol/h, T, P and the product
// F_OUT; the feed and F_OUT stepped together.  Its outflows carry the
// tank's composition ZTANK, its product the contents' enthalpy H_OUT.
HolderRun Basic(const Pair& pair, const char* phases, const char* tag) {
  const double t = pair.heteroazeotrope(kAtm), yw = pair.psat("WATER", t) / kAtm;
  const double lf1 = 0.69, lf2 = 0.3, lf = lf1 + lf2;
  auto density = [&](const char* n) {
    const ferrant::PropertyPackage p({ferrant::FindComponent(n)});
    const double one[1] = {1.0};
    return p.LiquidMolarDensity(t, one).v;
  };
  const double rhol1 = density(pair.hydrocarbon), rhol2 = density("WATER");
  const double rhol = lf / (lf1 / rhol1 + lf2 / rhol2);
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("WATER"), ferrant::FindComponent(pair.hydrocarbon)});
  const double y[2] = {yw, 1.0 - yw};
  const double mw = ferrant::FindComponent(pair.hydrocarbon)->mw, mwWater = ferrant::FindComponent("WATER")->mw;
  Values feed = VesselFeed(pair, kAtm + 0.5);
  std::erase_if(feed, [](const auto& v) { return v.first.rfind("FOUT", 0) == 0 || v.first.rfind("ZOUT", 0) == 0; });
  Row r = VesselRow(std::string("basic_cstr_") + tag, pair, "CSTR", phases,
                    Join({feed,
                          {{"L", 2.0},
                           {"DIAM", 1.0},
                           {"LEVEL", 1.0},
                           {"P", kAtm},
                           {"T", t},
                           {"F_OUT", 100.0},
                           {"V_TANK", kPi / 4 * 2.0 + 2 * kPi / 24},
                           {"LF", lf},
                           {"LF1", lf1},
                           {"LF2", lf2},
                           {"RHOL", rhol},
                           {"RHOL1", rhol1},
                           {"RHOL2", rhol2},
                           {"RHOV", 1e5 * kAtm / (8314.462618 * (t + 273.15))},
                           {"HL", (lf1 * pair.pure(pair.hydrocarbon, t) + lf2 * pair.pure("WATER", t)) / lf},
                           {"HV", pkg.VapourEnthalpy(t, y).v},
                           {"MWL", (lf1 * mw + lf2 * mwWater) / lf},
                           {"FV_OUTR", 20.0}}}));
  r.type = "REACTORBASE";
  r.balanced = false;  // its outlet is members, not a port
  return {r,
          {kFeed + "F", "F_OUT"},
          {"M", "E", "Q", "FL_OUT", "FV_OUT", Of("ZTANK", "WATER")},
          {{kFeed + "F", kFeed + "Z", kFeed + "H", 1.0},
           {"FL_OUT", "ZTANK", "", -1.0},
           {"FV_OUT", "ZTANK", "", -1.0},
           {"F_OUT", "", "H_OUT", -1.0}},
          "Q",
          20.0};
}

// --- the exchanger's volume ----------------------------------------------------------------
// 100 kmol/h into 1 m3 at 1 atm, adiabatic: as liquids at 25 °C, or at
// three phases by its enthalpy.
HolderRun Volume(const Pair& pair, const char* phases, const char* tag, bool heated, bool decant = false) {
  const std::vector<double> z = pair.z();
  Values v = {{"IN_F_F", 100.0},
              {"IN_F_P", kAtm},
              {"IN_F_H", heated ? pair.threePhases(kAtm) : pair.liquids(25.0)},
              {"IN_F_AV", 1.0},
              {"VOL", 1.0}};
  for (std::size_t i = 0; i < z.size(); ++i) v.push_back({Of("IN_F_Z", pair.names()[i]), z[i]});
  Options o = {{"VALIDPHASES", KRValue(phases)}};
  if (decant) o.push_back({"DECANT", KRValue(true)});
  Row r{.name = std::string("dynvol_") + tag + (decant ? "_decanted" : "") + (heated ? "_boiling_" : "_") + pair.tag,
        .type = "EXCHARDYNVOL",
        .components = pair.list(),
        .options = o,
        .fixes = v};
  std::vector<Stream> s = {{"IN_F_F", "IN_F_Z", "IN_F_H", 1.0}, {"OUT_P_F", "OUT_P_Z", "OUT_P_H", -1.0}};
  std::vector<std::string> compared = {"T", "M", "E", "V", "OUT_P_F", "OUT_P_H"};
  if (decant) {
    s.push_back({"OUT_WD_F", "OUT_WD_Z", "OUT_WD_H", -1.0});
    compared.push_back("OUT_WD_F");
  }
  return {r, {"IN_F_F"}, compared, s, "", 20.0, heated ? pair.heteroazeotrope(kAtm) : NAN, "VF"};
}

std::vector<HolderRun> Runs() {
  std::vector<HolderRun> runs;
  for (const Pair& pair : kPairs) {
    for (const auto& [phases, tag] : water_toluene::kLiquidsOptions) {
      runs.push_back(Tank(pair, phases, tag, kAtm));
      runs.push_back(PlugFlow(pair, phases, tag));
      runs.push_back(Volume(pair, phases, tag, false));
      runs.push_back(Volume(pair, phases, tag, true));
    }
    runs.push_back(Tank(pair, "Vapor-Liquid-Liquid", "two_liquids", 3.0));
    runs.push_back(Tank(pair, "Liquid-FreeWater", "liquid_free_water"));
    runs.push_back(PlugFlow(pair, "Liquid-FreeWater", "liquid_free_water"));
    runs.push_back(Tank(pair, "Vapor-Liquid-FreeWater", "free_water", kAtm, true));
    runs.push_back(Tank(pair, "Liquid-FreeWater", "liquid_free_water", kAtm, true));
    for (const auto& [phases, tag] : water_toluene::kLiquidsOptions) runs.push_back(Basic(pair, phases, tag));
    runs.push_back(Volume(pair, "Liquid-FreeWater", "liquid_free_water", false));
    runs.push_back(Volume(pair, "Vapor-Liquid-FreeWater", "free_water", false, true));
    runs.push_back(Volume(pair, "Vapor-Liquid-FreeWater", "free_water", true, true));
  }
  for (const auto& [phases, tag] : water_toluene::kLiquidsOptions) runs.push_back(Jacketed(kPairs[0], phases, tag));
  return runs;
}

// What the streams carry in less what they carry out, of a component's
// moles or (`component` empty) of heat, and the largest term.
struct Net {
  double net = 0.0, largest = 0.0;
};
Net Sum(zek::Flowsheet& fs, const std::vector<Stream>& streams, const std::string& component) {
  Net n;
  for (const Stream& s : streams) {
    if ((component.empty() ? s.h : s.z).empty()) continue;
    const double term =
        ValueAt(fs, s.f) * (component.empty() ? ValueAt(fs, s.h) : ValueAt(fs, Of(s.z, component.c_str())));
    n.net += s.sign * term;
    n.largest = std::max(n.largest, std::fabs(term));
  }
  return n;
}

class TwoLiquidRuns : public ::testing::TestWithParam<HolderRun> {};

// Each run's row is its README's list: square, every value read and
// needed, solved from the defaults.
TEST_P(TwoLiquidRuns, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam().row);
}

TEST_P(TwoLiquidRuns, ListIsWhatTheModelNeeds) {
  input_list::ExpectListIsWhatTheModelNeeds(input_list::WithinIterations(GetParam().row));
}

TEST_P(TwoLiquidRuns, SettleAfterAStepAtTheSteadyStateSolvedApart) {
  const HolderRun& run = GetParam();
  Row stepped = run.row;
  for (auto& [path, value] : stepped.fixes)
    if (std::count(run.stepped.begin(), run.stepped.end(), path) > 0) value *= 1.1;
  input_list::Sheet apart(stepped), s(run.row);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(apart, stepped));
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, run.row));
  const zek::SolveResult steady = zek::SolveSteadyState(apart.fs);
  ASSERT_TRUE(steady.ok) << steady.message;

  const zek::IntegrationOptions o = run_options::SteadyRunAt(1e-6);
  zek::Integrator integrator(s.fs, o);
  ASSERT_TRUE(integrator.Start()) << integrator.Report().message;
  std::vector<double> before;
  for (const std::string& path : run.compared) before.push_back(ValueAt(s.fs, path));
  for (const auto& [path, value] : stepped.fixes) {
    if (std::count(run.stepped.begin(), run.stepped.end(), path) > 0) {
      ASSERT_TRUE(s.fs.SetValue("M." + path, KRValue(value))) << s.fs.Error();
    }
  }
  ASSERT_TRUE(integrator.IntegrateTo(run.end)) << integrator.Report().Summary();

  const double bound = 10.0 * o.relTol;
  double moved = 0.0;
  for (std::size_t k = 0; k < run.compared.size(); ++k) {
    const std::string& path = run.compared[k];
    const double want = ValueAt(apart.fs, path), scale = std::max(1.0, std::fabs(want));
    ASSERT_FALSE(std::isnan(want)) << path;
    EXPECT_NEAR(ValueAt(s.fs, path), want, bound * scale) << path;
    moved = std::max(moved, std::fabs(want - before[k]) / scale);
  }
  EXPECT_GT(moved, 100.0 * bound) << "the step moved the steady state";

  // Settled, what enters leaves: each component's moles, and the heat
  // with the duty.
  for (std::size_t b = 0, e; (e = run.row.components.find('"', b)) != std::string::npos; b = e + 1) {
    const std::string c = run.row.components.substr(b, e - b);
    const Net n = Sum(s.fs, run.streams, c);
    EXPECT_NEAR(n.net, 0.0, bound * std::max(1.0, n.largest)) << c << ": moles in less moles out";
  }
  Net heat = Sum(s.fs, run.streams, "");
  if (!run.duty.empty()) heat.net += ValueAt(s.fs, run.duty);
  EXPECT_NEAR(heat.net, 0.0, bound * std::max(1.0, heat.largest)) << "heat in less heat out, GJ/h";

  // Three phases where the row is heated to them: vapour and the second
  // liquid leave at the heteroazeotrope (the few thousandths of water the
  // hydrocarbon dissolves lower it by some tenths of a kelvin).
  if (!std::isnan(run.heteroazeotrope)) {
    const double t = ValueAt(s.fs, "T");
    EXPECT_NEAR(t, run.heteroazeotrope, 1.0);
    EXPECT_GT(ValueAt(s.fs, run.vapour), 0.01) << "vapour at " << t << " C";
    EXPECT_GT(ValueAt(s.fs, "LF2"), 0.01) << "a second liquid at " << t << " C";
  }
}

// Every given value a run from the holder's steady state weighs, changed
// between two calls to each kind it cannot be, is refused by path before
// any step, as a start refuses it (row_given_sweep.h).
TEST_P(TwoLiquidRuns, EveryValueChangedDuringTheRunIsRefusedByPath) {
  row_given_sweep::ExpectEveryGivenValueRefusedDuringTheRun(GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(Holders, TwoLiquidRuns, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<HolderRun>& i) { return i.param.row.name; });

}  // namespace
