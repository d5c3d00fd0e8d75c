// What the inlet mixers' README rows list as the holder's values, per flow
// driving: the feeds' F, Z, H and P on IN_F (and under pressure driving
// the one pressure the ties leave open) make a square system on the mixer
// alone, every value read and needed, solved from the defaults
// (input_list.h).  The mixers have no outlet: the components' balance is
// the mix itself, checked by hand against the feeds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/property_package.h"
#include "tests/models/input_list.h"
#include "tests/models/row_given_sweep.h"
#include "tests/support/model_sheet.h"

namespace {

using input_list::Options;
using input_list::Row;
using input_list::Values;
using model_sheet::Join;

const char* const kFeeds[] = {"f1", "f2", "f3"};
std::string Feed(int k, const std::string& member) {
  return std::string("IN_F.CONNECTION(\"") + kFeeds[k] + "\")." + member;
}

// Benzene and toluene feeds: a cold liquid, a hot vapour and a liquid
// near its bubble point, given by flow, composition, enthalpy and
// pressure (each by the package at its own temperature and phase).
struct FeedState {
  double f, zBenzene, t, p;
  bool vapour;
};
using States = std::vector<FeedState>;
const States kStates = {{30.0, 0.2, 25.0, 2.0, false}, {50.0, 0.7, 140.0, 1.5, true}, {20.0, 0.5, 90.0, 3.0, false}};
// The first n of kStates, their flows times `scale`.
States First(int n, double scale = 1.0) {
  States v(kStates.begin(), kStates.begin() + n);
  for (FeedState& s : v) s.f *= scale;
  return v;
}
// Under reverse flow the third feed's flow runs out of the mixer.
const States kBack = {kStates[0], kStates[1], {-20.0, 0.5, 90.0, 3.0, false}};

double Enthalpy(const FeedState& s) {
  static const ferrant::PropertyPackage pkg(
      {ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  const double z[2] = {s.zBenzene, 1.0 - s.zBenzene};
  return (s.vapour ? pkg.VapourEnthalpy(s.t, z) : pkg.LiquidEnthalpy(s.t, z)).v;
}

// The feeds' F, Z and H, and their pressures where `pressures`.
Values Feeds(const States& states, bool pressures = true) {
  Values v;
  for (int k = 0; k < static_cast<int>(states.size()); ++k) {
    const FeedState& s = states[k];
    v.insert(v.end(), {{Feed(k, "F"), s.f},
                       {Feed(k, "Z(\"BENZENE\")"), s.zBenzene},
                       {Feed(k, "Z(\"TOLUENE\")"), 1.0 - s.zBenzene},
                       {Feed(k, "H"), Enthalpy(s)}});
    if (pressures) v.push_back({Feed(k, "P"), s.p});
  }
  return v;
}
std::vector<std::pair<std::string, std::string>> Stubs(int n) {
  std::vector<std::pair<std::string, std::string>> v;
  for (int k = 0; k < n; ++k) v.push_back({"IN_F", kFeeds[k]});
  return v;
}

double Get(zek::Flowsheet& fs, const std::string& path) { return input_list::ValueAt(fs, path); }

// The mix by hand: total flow, flow-weighted composition and enthalpy
// (the enthalpy balance of adiabatic mixing), and the inlet pressure
// `p`; with no flow through the mixer, the plain means.
void ExpectMix(zek::Flowsheet& fs, const States& states, double p) {
  double f = 0.0, fz = 0.0, fh = 0.0, z = 0.0, h = 0.0;
  const double n = static_cast<double>(states.size());
  for (const FeedState& s : states) {
    f += s.f;
    fz += s.f * s.zBenzene;
    fh += s.f * Enthalpy(s);
    z += s.zBenzene / n;
    h += Enthalpy(s) / n;
  }
  EXPECT_NEAR(Get(fs, "FIN"), f, 1e-9);
  const bool flowing = f > 1e-5;
  EXPECT_NEAR(Get(fs, "ZIN(\"BENZENE\")"), flowing ? fz / f : z, 1e-9);
  EXPECT_NEAR(Get(fs, "ZIN(\"TOLUENE\")"), flowing ? 1.0 - fz / f : 1.0 - z, 1e-9);
  EXPECT_NEAR(Get(fs, "HIN"), flowing ? fh / f : h, 1e-9 * std::fabs(h) + 1e-9);
  EXPECT_NEAR(Get(fs, "PIN"), p, 1e-12);
}

Options Driving(bool pressureDriven, bool reverse = false) {
  Options o = {{"PDRIVEN", KRValue(pressureDriven)}};
  if (reverse) o.push_back({"GLOBALRFLOW", KRValue(true)});
  return o;
}

Row Mixer(const char* name, const char* listed, const char* type, int feeds, Options options, Values fixes,
          std::function<void(zek::Flowsheet&)> answer) {
  return {.name = name,
          .type = type,
          .components = "BENZENE\"TOLUENE\"",
          .options = std::move(options),
          .stubs = Stubs(feeds),
          .fixes = std::move(fixes),
          .balanced = false,
          .answer = std::move(answer),
          .listed = {listed}};
}

const std::vector<Row> kRows = {
    // Flow-driven (the default): every feed's state; the lowest feed
    // pressure is the mixer's.
    Mixer("forward_one_feed", "forward, PDRIVEN false", "INLETMIXERFWD", 1, {}, Feeds(First(1)),
          [](zek::Flowsheet& fs) { ExpectMix(fs, First(1), 2.0); }),
    Mixer("forward_three_feeds", "forward, PDRIVEN false", "INLETMIXERFWD", 3, {}, Feeds(kStates),
          [](zek::Flowsheet& fs) { ExpectMix(fs, kStates, 1.5); }),
    // No flow through the mixer: the plain means of the feeds.
    Mixer("forward_no_flow", "forward, PDRIVEN false", "INLETMIXERFWD", 3, {}, Feeds(First(3, 0.0)),
          [](zek::Flowsheet& fs) { ExpectMix(fs, First(3, 0.0), 1.5); }),
    // Pressure-driven: every feed at PIN, which the user gives in place of
    // the feeds' pressures.
    Mixer("forward_pressure_driven", "forward, PDRIVEN true", "INLETMIXERFWD", 3, Driving(true),
          Join({Feeds(kStates, false), {{"PIN", 1.8}}}),
          [](zek::Flowsheet& fs) {
            ExpectMix(fs, kStates, 1.8);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(Get(fs, Feed(k, "P")), 1.8, 1e-12);
          }),
    // The reversible mixer mixes as the forward one, flow-driven,
    // pressure-driven and with reverse flow carried by the flowsheet (a
    // feed whose flow runs out counts with its own state).
    Mixer("reversible_flow_driven", "reversible, PDRIVEN false", "INLETMIXER", 2, {}, Feeds(First(2)),
          [](zek::Flowsheet& fs) { ExpectMix(fs, First(2), 1.5); }),
    Mixer("reversible_one_feed", "reversible, PDRIVEN false", "INLETMIXER", 1, {}, Feeds(First(1)),
          [](zek::Flowsheet& fs) { ExpectMix(fs, First(1), 2.0); }),
    Mixer("reversible_pressure_driven", "reversible, PDRIVEN true", "INLETMIXER", 2, Driving(true),
          Join({Feeds(First(2), false), {{"PIN", 1.2}}}),
          [](zek::Flowsheet& fs) {
            ExpectMix(fs, First(2), 1.2);
            for (int k = 0; k < 2; ++k) EXPECT_NEAR(Get(fs, Feed(k, "P")), 1.2, 1e-12);
          }),
    Mixer("reversible_reverse_flow", "reversible, PDRIVEN false", "INLETMIXER", 3, Driving(false, true), Feeds(kBack),
          [](zek::Flowsheet& fs) { ExpectMix(fs, kBack, 1.5); }),
    // Reverse flow and pressure driving: the pressure ties alone, PIN
    // given; the feeds' other values are then the holder's and enter no
    // equation of the mixer.
    Mixer("reversible_reverse_pressure_driven", "reversible, GLOBALRFLOW and PDRIVEN", "INLETMIXER", 2,
          Driving(true, true), {{"PIN", 1.2}},
          [](zek::Flowsheet& fs) {
            for (int k = 0; k < 2; ++k) EXPECT_NEAR(Get(fs, Feed(k, "P")), 1.2, 1e-12);
          }),
};

class InletMixerFixes : public ::testing::TestWithParam<Row> {};
TEST_P(InletMixerFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(InletMixerFixes, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }

TEST_P(InletMixerFixes, AreWhatTheMixerNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

// Every given value a run from the row's steady state weighs, changed
// between two calls to each kind it cannot be (a feed's flow below 0 only
// where the flowsheet carries no reverse flow), is refused by path before
// any step, as a start refuses it (row_given_sweep.h).
TEST_P(InletMixerFixes, EveryValueChangedDuringASteadyRunIsRefusedByPath) {
  row_given_sweep::ExpectEveryGivenValueRefusedDuringTheRun(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Drivings, InletMixerFixes, ::testing::ValuesIn(kRows), input_list::NameOf);

}  // namespace
