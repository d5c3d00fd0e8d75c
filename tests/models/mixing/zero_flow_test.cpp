// The tees and the inlet mixers with a flow stopped: each feed in turn and
// all of them cut (0 and 1e-9 kmol/h), a splitter's feed cut and each of
// its outlets shut (SF("leg") 0 or 1), over water, light hydrocarbons,
// methanol with water, ammonia and benzene with toluene.  Each row solves
// from the type's defaults, its moles close, and what leaves is the law's
// mix: the flow-weighted mean of what enters while the total flow is above
// EPS (1e-5 kmol/h), the feeds' plain mean below it, so a stopped outlet
// carries the state of its feeds and never a value of its own.  A stopped
// feed is given a composition and enthalpy of its own (where the fluid has
// two components) so that a weight it should not have shows in the answer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/holder_fluids.h"
#include "tests/support/model_sheet.h"

namespace {

using holder_fluids::At;
using holder_fluids::Fluid;
using holder_fluids::Of;
using input_list::Row;
using input_list::Values;
using model_sheet::Join;

constexpr double kEps = 1e-5;  // the types' EPS: below it the plain mean

// A feed: its fluid (with its own composition), flow, pressure and molar
// enthalpy.
struct Feed {
  Fluid fluid;
  double f, p, h;
};

// The fluid with its composition weighted towards its heavier components
// (each share times its place, renormalised): a composition the feed's
// partner does not have.
Fluid Shifted(Fluid f) {
  double sum = 0.0;
  for (size_t i = 0; i < f.z.size(); ++i) sum += f.z[i] *= double(i + 1);
  for (double& z : f.z) z /= sum;
  return f;
}
Feed Shared(const Fluid& f, double flow, double p, double share) {
  return {f, flow, p, holder_fluids::TwoPhase(f, p, share).h};
}

std::vector<Fluid> ZeroFlowFluids() {
  return {holder_fluids::FluidNamed("water_1atm"), holder_fluids::FluidNamed("c3_c4_c5_20bar"),
          holder_fluids::FluidNamed("methanol_water_1atm"), holder_fluids::FluidNamed("ammonia_30bar"),
          {"benzene_toluene_1atm", {"BENZENE", "TOLUENE"}, {0.5, 0.5}, 1.01325, 0.4}};
}

// What the law mixes out of `feeds`: the flow-weighted composition and
// enthalpy while their flows sum above EPS, the plain mean below it.
struct Mix {
  double f, h;
  std::vector<double> z;
};
Mix MixOf(const std::vector<Feed>& feeds) {
  Mix m{0.0, 0.0, std::vector<double>(feeds.front().fluid.z.size(), 0.0)};
  for (const Feed& feed : feeds) m.f += feed.f;
  const bool weighted = m.f > kEps;
  double weights = 0.0;
  for (const Feed& feed : feeds) {
    const double w = weighted ? feed.f : 1.0;
    weights += w;
    m.h += w * feed.h;
    for (size_t i = 0; i < m.z.size(); ++i) m.z[i] += w * feed.fluid.z[i];
  }
  m.h /= weights;
  for (double& z : m.z) z /= weights;
  return m;
}

// The port's flow, composition and enthalpy are the mix's.
void ExpectStream(zek::Flowsheet& fs, const Fluid& f, const std::string& port, double flow, const Mix& m) {
  EXPECT_NEAR(At(fs, port + ".F"), flow, 1e-12 * flow + 1e-18) << port;
  for (size_t i = 0; i < f.names.size(); ++i) EXPECT_NEAR(At(fs, Of(port + ".Z", f.names[i])), m.z[i], 1e-9) << port;
  EXPECT_NEAR(At(fs, port + ".H"), m.h, 1e-9 * std::fabs(m.h)) << port;
}

// The flash under `at` holds the molar enthalpy h: its phases at the
// package's enthalpies at its T, in Raoult's law where both are present.
void ExpectFlashHolds(zek::Flowsheet& fs, const Fluid& f, const std::string& at, double h) {
  const ferrant::PropertyPackage pkg = f.package();
  const double t = At(fs, at + "T"), vf = At(fs, at + "VF");
  std::vector<double> x, y;
  for (const char* c : f.names) {
    x.push_back(At(fs, Of(at + "X", c)));
    y.push_back(At(fs, Of(at + "Y", c)));
  }
  EXPECT_NEAR((1.0 - vf) * pkg.LiquidEnthalpy(t, x).v + vf * pkg.VapourEnthalpy(t, y).v, h, 1e-8 * std::fabs(h))
      << at << "T = " << t << " C, VF = " << vf;
  if (vf > 1e-9 && vf < 1.0 - 1e-9) holder_fluids::ExpectRaoult(fs, f, at + "X", at + "Y", at + "T", at + "P");
  EXPECT_GE(vf, -1e-9);
  EXPECT_LE(vf, 1.0 + 1e-9);
}

Values Given(const std::string& port, const Feed& feed) {
  return Join({holder_fluids::Stream(port + ".", feed.fluid, feed.f, feed.h), {{port + ".P", feed.p}, {port + ".AV", 0.0}}});
}

// The flows each row stops, by name: the first feed, the second, both.
struct Stop {
  const char* name;
  bool first, second;
};
constexpr Stop kStops[] = {{"straight", true, false}, {"leg", false, true}, {"both", true, true}};
constexpr std::pair<double, const char*> kStopped[] = {{0.0, "0"}, {1e-9, "1em9"}};

// ============================================================================
// TEEMIXER, flow-driven: the straight feed mostly liquid at the tee's
// pressure, the leg's mostly vapour of the shifted composition 5 % above.
// ============================================================================

Row Mixer(const std::string& name, const Fluid& f, const Feed& straight, const Feed& leg) {
  return Row{.name = name,
             .type = "TEEMIXER",
             .components = f.list(),
             .stubs = {{"IN_F", ""}, {"IN_LEG", ""}, {"OUT_P", ""}},
             .fixes = Join({Given("IN_F", straight), Given("IN_LEG", leg)}),
             .answer = [f, straight, leg](zek::Flowsheet& fs) {
               const Mix m = MixOf({straight, leg});
               EXPECT_NEAR(At(fs, "P"), straight.p, 1e-12);
               ExpectStream(fs, f, "OUT_P", straight.f + leg.f, m);
               ExpectFlashHolds(fs, f, "", m.h);
               // The leg's own flash at its pressure, stopped or not.
               EXPECT_NEAR(At(fs, "HLEG"), leg.h, 1e-12 * std::fabs(leg.h));
             }};
}

std::vector<Row> MixerRows() {
  std::vector<Row> rows;
  for (const Fluid& f : ZeroFlowFluids())
    for (const Stop& s : kStops)
      for (auto [flow, suffix] : kStopped) {
        Feed straight = Shared(f, 60.0, f.p, 0.1), leg = Shared(Shifted(f), 40.0, 1.05 * f.p, 0.9);
        if (s.first) straight.f = flow;
        if (s.second) leg.f = flow;
        rows.push_back(Mixer(std::string(s.name) + "_at_" + suffix + "_" + f.name, f, straight, leg));
      }
  return rows;
}

// ============================================================================
// TEESPLITTER, flow-driven: the feed cut, or 100 kmol/h with the leg
// (SF("leg") 0) or the straight product (SF("leg") 1) shut.
// ============================================================================

Row Splitter(const std::string& name, const Fluid& f, const Feed& feed, double legShare) {
  return Row{.name = name,
             .type = "TEESPLITTER",
             .components = f.list(),
             .stubs = {{"IN_F", ""}, {"OUT_P", ""}, {"OUT_LEG", ""}},
             .fixes = Join({Given("IN_F", feed), {{"SF(\"leg\")", legShare}}}),
             .answer = [f, feed, legShare](zek::Flowsheet& fs) {
               const Mix m = MixOf({feed});
               EXPECT_NEAR(At(fs, "P"), feed.p, 1e-12);
               ExpectStream(fs, f, "OUT_LEG", legShare * feed.f, m);
               ExpectStream(fs, f, "OUT_P", (1.0 - legShare) * feed.f, m);
               ExpectFlashHolds(fs, f, "", feed.h);
               // The leg's flash at its pressure, no higher than the tee's
               // (the same where nothing flows by the leg: no velocity
               // head), the feed's enthalpy.
               const double leg = At(fs, "OUT_LEG.P");
               EXPECT_LE(leg, feed.p);
               EXPECT_GT(leg, 0.0);
               if (legShare * feed.f < kEps) {
                 EXPECT_NEAR(leg, feed.p, 1e-9 * feed.p);
               }
               EXPECT_NEAR(At(fs, "PFLASH2LEG(1).P"), leg, 1e-12);
               ExpectFlashHolds(fs, f, "PFLASH2LEG(1).", feed.h);
             }};
}

std::vector<Row> SplitterRows() {
  std::vector<Row> rows;
  for (const Fluid& f : ZeroFlowFluids()) {
    for (auto [flow, suffix] : kStopped)
      rows.push_back(Splitter(std::string("feed_at_") + suffix + "_" + f.name, f, Shared(f, flow, f.p, 0.4), 0.5));
    for (auto [share, name] : {std::pair{0.0, "leg_shut_"}, std::pair{1.0, "product_shut_"}})
      rows.push_back(Splitter(name + f.name, f, Shared(f, 100.0, f.p, 0.4), share));
  }
  return rows;
}

// ============================================================================
// INLETMIXERFWD and INLETMIXER: three feeds of one fluid at three
// pressures (the second and third of shifted compositions), each in turn
// and all stopped.
// ============================================================================

std::string Connection(int k, const std::string& member) {
  return "IN_F.CONNECTION(\"f" + std::to_string(k + 1) + "\")." + member;
}

Row InletMixer(const std::string& name, const char* type, const Fluid& f, const std::vector<Feed>& feeds) {
  Values fixes;
  std::vector<std::pair<std::string, std::string>> stubs;
  for (int k = 0; k < int(feeds.size()); ++k) {
    stubs.push_back({"IN_F", "f" + std::to_string(k + 1)});
    fixes.insert(fixes.end(), {{Connection(k, "F"), feeds[k].f}, {Connection(k, "H"), feeds[k].h},
                               {Connection(k, "P"), feeds[k].p}});
    for (size_t i = 0; i < f.names.size(); ++i) fixes.push_back({Of(Connection(k, "Z"), f.names[i]), feeds[k].fluid.z[i]});
  }
  return Row{.name = name,
             .type = type,
             .components = f.list(),
             .stubs = stubs,
             .fixes = fixes,
             .balanced = false,  // no outlet: the mix by hand
             .answer = [f, feeds](zek::Flowsheet& fs) {
               const Mix m = MixOf(feeds);
               EXPECT_NEAR(At(fs, "FIN"), m.f, 1e-12 * m.f + 1e-18);
               EXPECT_NEAR(At(fs, "HIN"), m.h, 1e-9 * std::fabs(m.h));
               // The lowest of the feeds' pressures, a stopped feed's too.
               EXPECT_NEAR(At(fs, "PIN"), f.p, 1e-12);
               for (size_t i = 0; i < f.names.size(); ++i) EXPECT_NEAR(At(fs, Of("ZIN", f.names[i])), m.z[i], 1e-12);
             }};
}

std::vector<Row> InletMixerRows() {
  std::vector<Row> rows;
  for (const char* type : {"INLETMIXERFWD", "INLETMIXER"}) {
    const std::string kind = std::string(type) == "INLETMIXERFWD" ? "forward_" : "reversible_";
    for (const Fluid& f : ZeroFlowFluids())
      for (int stopped = 0; stopped <= 3; ++stopped)  // 3: all of them
        for (auto [flow, suffix] : kStopped) {
          std::vector<Feed> feeds = {Shared(f, 30.0, f.p, 0.1), Shared(Shifted(f), 50.0, 1.1 * f.p, 0.5),
                                     Shared(Shifted(Shifted(f)), 20.0, 1.2 * f.p, 0.9)};
          for (int k = 0; k < 3; ++k)
            if (stopped == 3 || stopped == k) feeds[k].f = flow;
          const std::string which = stopped == 3 ? "all" : "f" + std::to_string(stopped + 1);
          rows.push_back(InletMixer(kind + which + "_at_" + suffix + "_" + f.name, type, f, feeds));
        }
  }
  return rows;
}

class TeeMixerZeroFlow : public ::testing::TestWithParam<Row> {};
TEST_P(TeeMixerZeroFlow, SolvesFromItsDefaults) { holder_fluids::ExpectSolvesFromItsDefaults(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Stopped, TeeMixerZeroFlow, ::testing::ValuesIn(MixerRows()), input_list::NameOf);

class TeeSplitterZeroFlow : public ::testing::TestWithParam<Row> {};
TEST_P(TeeSplitterZeroFlow, SolvesFromItsDefaults) { holder_fluids::ExpectSolvesFromItsDefaults(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Stopped, TeeSplitterZeroFlow, ::testing::ValuesIn(SplitterRows()), input_list::NameOf);

class InletMixerZeroFlow : public ::testing::TestWithParam<Row> {};
TEST_P(InletMixerZeroFlow, SolvesFromItsDefaults) { holder_fluids::ExpectSolvesFromItsDefaults(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Stopped, InletMixerZeroFlow, ::testing::ValuesIn(InletMixerRows()), input_list::NameOf);

}  // namespace
