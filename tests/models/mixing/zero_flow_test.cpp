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
// Then both tees in reverse-flow mode: a port's flow stopped (0, 1e-9
// and -1e-9 kmol/h) beside flows in, out or at rest, against the
// reverse law's mix (below).
#include <gtest/gtest.h>

#include <algorithm>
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
  EXPECT_NEAR(At(fs, port + ".F"), flow, 1e-12 * std::fabs(flow) + 1e-18) << port;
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

// ============================================================================
// The tees in reverse-flow mode (GLOBALRFLOW and PDRIVEN): each port's
// flow signed, and what a product would bring back given (its ZREV, HREV
// and AVREV).  The law mixes what enters each weighted at least EPS/NS
// (NS the tee's three ports): a feed at the larger of its flow and
// EPS/3, a product at the larger of its backward flow and EPS/3, at its
// reverse state, so that at rest the mix is the plain mean of the three
// states the ports offer.  Each row stops a flow (0 and 1e-9 kmol/h, and
// the trickle backwards), the others through, at rest, or reversed.
// ============================================================================

constexpr double kNs = 3.0;

// A port's offer to the mix: its weight, composition and enthalpy.
struct Offer {
  double w, h;
  std::vector<double> z;
};
Offer Entering(const Feed& feed) { return {std::max(kEps / kNs, feed.f), feed.h, feed.fluid.z}; }
Offer Returning(double flow, const Feed& back) { return {std::max(kEps / kNs, -flow), back.h, back.fluid.z}; }
Mix MeanOf(const std::vector<Offer>& offers) {
  Mix m{0.0, 0.0, std::vector<double>(offers.front().z.size(), 0.0)};
  double weights = 0.0;
  for (const Offer& o : offers) {
    weights += o.w;
    m.h += o.w * o.h;
    for (size_t i = 0; i < m.z.size(); ++i) m.z[i] += o.w * o.z[i];
  }
  m.h /= weights;
  for (double& z : m.z) z /= weights;
  return m;
}
Values Returns(const std::string& port, const Feed& back) {
  Values v = {{port + ".HREV", back.h}, {port + ".AVREV", 0.0}};
  for (size_t i = 0; i < back.fluid.names.size(); ++i) v.push_back({Of(port + ".ZREV", back.fluid.names[i]), back.fluid.z[i]});
  return v;
}
Values Without(Values v, const std::string& path) {
  v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& g) { return g.first == path; }), v.end());
  return v;
}
const input_list::Options kReverseFlow = {{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}};

// TEESPLITTER: the feed given and the leg's flow, the straight product's
// the balance; the leg brings back a vapour of the shifted composition
// 5 % above the tee, the straight product a liquid of the twice-shifted
// one.
Row ReverseSplitter(const std::string& name, const Fluid& f, const Feed& feed, double leg) {
  const Feed legBack = Shared(Shifted(f), 40.0, 1.05 * f.p, 0.9), straightBack = Shared(Shifted(Shifted(f)), 40.0, f.p, 0.1);
  return Row{.name = name,
             .type = "TEESPLITTER",
             .components = f.list(),
             .options = kReverseFlow,
             .stubs = {{"IN_F", ""}, {"OUT_P", ""}, {"OUT_LEG", ""}},
             .fixes = Join({Given("IN_F", feed), Returns("OUT_P", straightBack), Returns("OUT_LEG", legBack),
                            {{"OUT_LEG.F", leg}}}),
             .balanced = false,  // the reverse states' EPS/3 in the mix: the law by hand
             .answer = [f, feed, leg, legBack, straightBack](zek::Flowsheet& fs) {
               const double straight = feed.f - leg;
               const Mix m = MeanOf({Entering(feed), Returning(straight, straightBack), Returning(leg, legBack)});
               EXPECT_NEAR(At(fs, "P"), feed.p, 1e-12);
               ExpectStream(fs, f, "OUT_P", straight, m);
               ExpectStream(fs, f, "OUT_LEG", leg, m);
               ExpectFlashHolds(fs, f, "", m.h);
               // No velocity head where nothing flows by the leg.
               if (std::fabs(leg) < kEps) {
                 EXPECT_NEAR(At(fs, "OUT_LEG.P"), feed.p, 1e-9 * feed.p);
               }
             }};
}

// TEEMIXER: both feeds' flows given; the straight product would bring
// back a liquid of the twice-shifted composition.
Row ReverseMixer(const std::string& name, const Fluid& f, const Feed& straight, const Feed& leg) {
  const Feed back = Shared(Shifted(Shifted(f)), 40.0, f.p, 0.1);
  return Row{.name = name,
             .type = "TEEMIXER",
             .components = f.list(),
             .options = kReverseFlow,
             .stubs = {{"IN_F", ""}, {"IN_LEG", ""}, {"OUT_P", ""}},
             // The leg's flow given, its pressure follows.
             .fixes = Join({Given("IN_F", straight), Without(Given("IN_LEG", leg), "IN_LEG.P"), Returns("OUT_P", back)}),
             .balanced = false,
             .answer = [f, straight, leg, back](zek::Flowsheet& fs) {
               const double out = straight.f + leg.f;
               const Mix m = MeanOf({Entering(straight), Entering(leg), Returning(out, back)});
               ExpectStream(fs, f, "OUT_P", out, m);
               ExpectFlashHolds(fs, f, "", m.h);
               EXPECT_NEAR(At(fs, "P"), straight.p, 1e-12);
             }};
}

std::vector<Row> ReverseRows() {
  std::vector<Row> rows;
  for (const Fluid& f : ZeroFlowFluids())
    for (auto [flow, suffix] : {std::pair{0.0, "0"}, std::pair{1e-9, "1em9"}, std::pair{-1e-9, "minus_1em9"}}) {
      const std::string at = std::string("_at_") + suffix + "_" + f.name;
      const Feed feed = Shared(f, 100.0, f.p, 0.4), cut = Shared(f, flow, f.p, 0.4);
      // The splitter: its feed stopped while the leg brings 40 kmol/h
      // back, its feed stopped and the leg too (at rest), the leg
      // stopped under its feed, and its feed stopped with the leg
      // drawing 40 kmol/h (the straight product then flows back in).
      rows.push_back(ReverseSplitter("splitter_feed_leg_back" + at, f, cut, -40.0));
      rows.push_back(ReverseSplitter("splitter_at_rest" + at, f, cut, flow));
      rows.push_back(ReverseSplitter("splitter_leg" + at, f, feed, flow));
      rows.push_back(ReverseSplitter("splitter_feed_leg_out" + at, f, cut, 40.0));
      // The mixer: the straight feed stopped, the leg's, both (at rest),
      // and the straight one stopped with the leg flowing out.
      const Feed straight = Shared(f, 60.0, f.p, 0.1), leg = Shared(Shifted(f), 40.0, 1.05 * f.p, 0.9);
      Feed straightCut = straight, legCut = leg, legOut = leg;
      straightCut.f = legCut.f = flow;
      legOut.f = -40.0;
      rows.push_back(ReverseMixer("mixer_straight" + at, f, straightCut, leg));
      rows.push_back(ReverseMixer("mixer_leg" + at, f, straight, legCut));
      rows.push_back(ReverseMixer("mixer_at_rest" + at, f, straightCut, legCut));
      rows.push_back(ReverseMixer("mixer_straight_leg_out" + at, f, straightCut, legOut));
    }
  // The mixer with both feeds flowing, in and the leg out: its start
  // opens the leg's pressure loop at the tee's pressure alike.
  for (const Fluid& f : ZeroFlowFluids()) {
    const Feed straight = Shared(f, 60.0, f.p, 0.1);
    rows.push_back(ReverseMixer("mixer_both_in_" + f.name, f, straight, Shared(Shifted(f), 40.0, 1.05 * f.p, 0.9)));
    rows.push_back(ReverseMixer("mixer_leg_out_" + f.name, f, straight, Shared(Shifted(f), -40.0, 1.05 * f.p, 0.9)));
  }
  return rows;
}

class TeeReverseZeroFlow : public ::testing::TestWithParam<Row> {};
TEST_P(TeeReverseZeroFlow, SolvesFromItsDefaults) { holder_fluids::ExpectSolvesFromItsDefaults(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Stopped, TeeReverseZeroFlow, ::testing::ValuesIn(ReverseRows()), input_list::NameOf);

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
