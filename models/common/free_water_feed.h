// The refusal of a feed of water alone to a holder whose phases hold free
// water (ferrant_detail::RefuseWaterAlone): the holder's feed is given
// where the flash's own Z is a link the solve finds, so the holder names
// it, before any Newton step where it is given, and at the answer or a
// failed solve's last iterate where the solve finds it (the flash refuses
// its own Z there too).
#pragma once
#include <limits>
#include <string>
#include <type_traits>

#include "platform/base/free_water_models.h"

namespace vandor::column {

// `flashes` the holder's free-water flashes (the first one's WATERID
// names the water), `feed` the name the message gives the given
// composition Z of `list`.  Only the record keeps refusals: the other
// walks do not look.
template <class M, class Flashes, class List, class Zs>
void RefuseWaterAloneFed(M& m, Flashes& flashes, List& list, Zs& Z, const std::string& feed) {
  if (m.kind != vandor::eq::Kind::Record) return;
  auto& flash = flashes(1);
  ferrant_detail::RefuseWaterAlone(m, flash, flash.WATERID, list, Z, "the feed " + feed, true, &m.model);
}
// The same where Z enters only while `enters` holds (a reverse state
// while the flow runs back): given, refused where the flow's sign is
// given too; at the answer or a failed solve's last iterate, where the
// flow runs that way there.
template <class M, class Flashes, class List, class Zs, class C>
void RefuseWaterAloneFedWhile(M& m, Flashes& flashes, List& list, Zs& Z, const std::string& feed, const C& enters) {
  if (m.kind != vandor::eq::Kind::Record) return;
  auto& flash = flashes(1);
  ferrant_detail::RefuseWaterAloneWhere(m, flash, flash.WATERID, list, Z, "the feed " + feed, true, &m.model,
                                        [&](const auto& alone) { return enters && alone; });
}

// A feed of water alone given to a holder whose flow may reverse
// (`reverse`): the inlet's `Z` (`feed`) while `flow` runs forward, read by
// `flashes`, and the outlet's reverse state `ZREV` (`feedRev`) while it
// runs back, read by `backFlashes` (the flashes at the end it enters by);
// without reverse flow the inlet's alone.
template <class M, class Flashes, class BackFlashes, class List, class Flow, class Zs, class ZsRev>
void RefuseWaterAloneFedEitherWay(M& m, Flashes& flashes, BackFlashes& backFlashes, List& list, bool reverse,
                                  const Flow& flow, Zs& Z, const std::string& feed, ZsRev& ZREV,
                                  const std::string& feedRev) {
  using namespace vandor::dsl;
  if (!reverse) return RefuseWaterAloneFed(m, flashes, list, Z, feed);
  RefuseWaterAloneFedWhile(m, flashes, list, Z, feed, flow >= 0.0);
  RefuseWaterAloneFedWhile(m, backFlashes, list, ZREV, feedRev + ", entering as the flow runs back,", flow < 0.0);
}

}  // namespace vandor::column

namespace vandor::column {

// A holder that mixes its feeds into what its free-water flash splits
// (a vessel's contents, a stage's holdup) finds the flash's composition
// itself, so RefuseWaterAloneFed's given test never reads a given Z; yet
// where the given values alone decide that what it holds is water alone,
// the split has no answer before any Newton step.  They decide it in a
// steady solve (every holdup's rate given at 0: no initial content can
// hold a hydrocarbon) whose feeds are all given, flow and composition,
// each feed with a flow above 0 water alone by the exact rule for given
// compositions (ferrant_detail::RefuseWaterAloneWhere), and one at
// least with a flow above 0 (a holder fed nothing is RefuseNothingThrough's);
// a feed whose flow the solve finds (FoundFlowFeed) decides it by its
// composition alone, and never as the one that enters.
// In a run the holdups' rates are found, and nothing is refused up front:
// a tank that starts with a hydrocarbon inside holds it a while.

// One feed port's flow `F` and composition `Z`.
template <class F, class Zs>
struct OneFeed {
  F& flow;
  Zs& Z;
};
template <class F, class Zs>
OneFeed(F&, Zs&) -> OneFeed<F, Zs>;
// A multiport's feeds, each connection `j` of `names` with its flow
// `flowOf(j)` and composition `zOf(j)`.
template <class Names, class FlowOf, class ZOf>
struct EachFeed {
  Names& names;
  FlowOf flowOf;
  ZOf zOf;
};
template <class Names, class FlowOf, class ZOf>
EachFeed(Names&, FlowOf, ZOf) -> EachFeed<Names, FlowOf, ZOf>;
// A reverse state `Z` entering by the far end while `flow`, the flow the
// forward way (a steady holder's inlet flow, which its outlet's then
// equals), runs back below 0.
template <class F, class Zs>
struct BackFeed {
  F& flow;
  Zs& Z;
};
template <class F, class Zs>
BackFeed(F&, Zs&) -> BackFeed<F, Zs>;
// A feed whose flow the solve finds (steam its pressures drive, a vapour
// that may run back in): whatever that flow, it brings water alone or
// nothing exactly where its given composition `Z` is water alone, and it
// is never what makes something enter.
template <class Zs>
struct FoundFlowFeed {
  Zs& Z;
};
template <class Zs>
FoundFlowFeed(Zs&) -> FoundFlowFeed<Zs>;
// Each connection `j` of `names` brings the liquid part of its flow
// `flowOf(j)` of composition `zOf(j)` (a stream from above, whose own
// flash parts it, its vapour passing the holder by): weighed as a feed
// by its given flow and composition, but never what makes something
// enter, its part being one the solve finds.
template <class Names, class FlowOf, class ZOf>
struct EachPartFeed {
  Names& names;
  FlowOf flowOf;
  ZOf zOf;
};
template <class Names, class FlowOf, class ZOf>
EachPartFeed(Names&, FlowOf, ZOf) -> EachPartFeed<Names, FlowOf, ZOf>;

namespace water_alone_detail {

// Per feed, as DSL expressions over its given values (`water` the water
// component of `list`), each over a multiport's feeds the largest, least
// or sum as the refusal weighs them: Entering its flow F; Other, above 0
// where it enters with another component, min(F, Σ|Z| - Z(water)) (the
// latter never below 0); Short, below 0 where it enters without water,
// max(Z(water) - d, -F), with d the least double above 0, so that
// Z(water) - d >= 0 reads Z(water) > 0 exactly, and a closed feed (F = 0)
// of any composition passes; Inflow what it brings, max(F, 0), and Water
// the water of that, for the mix's fraction the message shows.
template <class List, class F, class Zs>
auto Other(List& list, const char* water, F&& flow, Zs& Z) {
  using namespace vandor::dsl;
  return min(flow, sum(list, [&Z](const char* c) { return abs(Z(c)); }) - Z(water));
}
template <class F, class Zs>
auto Short(const char* water, F& flow, Zs& Z) {
  using namespace vandor::dsl;
  return max(Z(water) - std::numeric_limits<double>::denorm_min(), -flow);
}

template <class List, class F, class Zs>
auto Entering(List&, const char*, const OneFeed<F, Zs>& f) {
  return vandor::dsl::term(f.flow);
}
template <class List, class F, class Zs>
auto Others(List& list, const char* water, const OneFeed<F, Zs>& f) {
  return Other(list, water, f.flow, f.Z);
}
template <class List, class F, class Zs>
auto Shorts(List&, const char* water, const OneFeed<F, Zs>& f) {
  return Short(water, f.flow, f.Z);
}
template <class List, class F, class Zs>
auto Inflow(List&, const char*, const OneFeed<F, Zs>& f) {
  return vandor::dsl::max(f.flow, 0.0);
}
template <class List, class F, class Zs>
auto Water(List&, const char* water, const OneFeed<F, Zs>& f) {
  return vandor::dsl::max(f.flow, 0.0) * f.Z(water);
}

template <class List, class Names, class FlowOf, class ZOf>
auto Entering(List&, const char*, const EachFeed<Names, FlowOf, ZOf>& f) {
  return vandor::dsl::setmax(f.names, [&f](const char* j) { return vandor::dsl::term(f.flowOf(j)); });
}
template <class List, class Names, class FlowOf, class ZOf>
auto Others(List& list, const char* water, const EachFeed<Names, FlowOf, ZOf>& f) {
  return vandor::dsl::setmax(f.names, [&f, &list, water](const char* j) { return Other(list, water, f.flowOf(j), f.zOf(j)); });
}
template <class List, class Names, class FlowOf, class ZOf>
auto Shorts(List&, const char* water, const EachFeed<Names, FlowOf, ZOf>& f) {
  return vandor::dsl::setmin(f.names, [&f, water](const char* j) { return Short(water, f.flowOf(j), f.zOf(j)); });
}
template <class List, class Names, class FlowOf, class ZOf>
auto Inflow(List&, const char*, const EachFeed<Names, FlowOf, ZOf>& f) {
  return vandor::dsl::sum(f.names, [&f](const char* j) { return vandor::dsl::max(f.flowOf(j), 0.0); });
}
template <class List, class Names, class FlowOf, class ZOf>
auto Water(List&, const char* water, const EachFeed<Names, FlowOf, ZOf>& f) {
  return vandor::dsl::sum(f.names,
                          [&f, water](const char* j) { return vandor::dsl::max(f.flowOf(j), 0.0) * f.zOf(j)(water); });
}

template <class List, class F, class Zs>
auto Entering(List&, const char*, const BackFeed<F, Zs>& f) {
  return -vandor::dsl::term(f.flow);
}
template <class List, class F, class Zs>
auto Others(List& list, const char* water, const BackFeed<F, Zs>& f) {
  return Other(list, water, -vandor::dsl::term(f.flow), f.Z);
}
template <class List, class F, class Zs>
auto Shorts(List&, const char* water, const BackFeed<F, Zs>& f) {
  using namespace vandor::dsl;
  return max(f.Z(water) - std::numeric_limits<double>::denorm_min(), term(f.flow));
}
template <class List, class F, class Zs>
auto Inflow(List&, const char*, const BackFeed<F, Zs>& f) {
  return vandor::dsl::max(-vandor::dsl::term(f.flow), 0.0);
}
template <class List, class F, class Zs>
auto Water(List&, const char* water, const BackFeed<F, Zs>& f) {
  return vandor::dsl::max(-vandor::dsl::term(f.flow), 0.0) * f.Z(water);
}

// A measure a feed does not weigh in (what a found flow brings), left out
// of the largest, least or sum.
struct Unweighed {};

template <class List, class Zs>
Unweighed Entering(List&, const char*, const FoundFlowFeed<Zs>&) {
  return {};
}
template <class List, class Zs>
auto Others(List& list, const char* water, const FoundFlowFeed<Zs>& f) {
  using namespace vandor::dsl;
  return sum(list, [&f](const char* c) { return abs(f.Z(c)); }) - f.Z(water);
}
template <class List, class Zs>
auto Shorts(List&, const char* water, const FoundFlowFeed<Zs>& f) {
  return vandor::dsl::term(f.Z(water)) - std::numeric_limits<double>::denorm_min();
}
template <class List, class Zs>
Unweighed Inflow(List&, const char*, const FoundFlowFeed<Zs>&) {
  return {};
}
template <class List, class Zs>
Unweighed Water(List&, const char*, const FoundFlowFeed<Zs>&) {
  return {};
}

template <class List, class Names, class FlowOf, class ZOf>
Unweighed Entering(List&, const char*, const EachPartFeed<Names, FlowOf, ZOf>&) {
  return {};
}
template <class List, class Names, class FlowOf, class ZOf>
auto Others(List& list, const char* water, const EachPartFeed<Names, FlowOf, ZOf>& f) {
  return vandor::dsl::setmax(f.names, [&f, &list, water](const char* j) { return Other(list, water, f.flowOf(j), f.zOf(j)); });
}
template <class List, class Names, class FlowOf, class ZOf>
auto Shorts(List&, const char* water, const EachPartFeed<Names, FlowOf, ZOf>& f) {
  return vandor::dsl::setmin(f.names, [&f, water](const char* j) { return Short(water, f.flowOf(j), f.zOf(j)); });
}
template <class List, class Names, class FlowOf, class ZOf>
Unweighed Inflow(List&, const char*, const EachPartFeed<Names, FlowOf, ZOf>&) {
  return {};
}
template <class List, class Names, class FlowOf, class ZOf>
Unweighed Water(List&, const char*, const EachPartFeed<Names, FlowOf, ZOf>&) {
  return {};
}

// Two measures joined by `join`, one left out where it is Unweighed.
template <class Join, class A, class B>
auto Joined(const Join& join, const A& a, const B& b) {
  if constexpr (std::is_same_v<A, Unweighed>)
    return b;
  else if constexpr (std::is_same_v<B, Unweighed>)
    return a;
  else
    return join(a, b);
}

// The largest, least or sum of the feeds' measures.
template <class E>
auto Largest(const E& e) {
  return e;
}
template <class E, class... Es>
auto Largest(const E& e, const Es&... es) {
  return Joined([](const auto& a, const auto& b) { return vandor::dsl::max(a, b); }, e, Largest(es...));
}
template <class E>
auto Least(const E& e) {
  return e;
}
template <class E, class... Es>
auto Least(const E& e, const Es&... es) {
  return Joined([](const auto& a, const auto& b) { return vandor::dsl::min(a, b); }, e, Least(es...));
}
template <class E>
auto Total(const E& e) {
  return e;
}
template <class E, class... Es>
auto Total(const E& e, const Es&... es) {
  return Joined([](const auto& a, const auto& b) { return a + b; }, e, Total(es...));
}

}  // namespace water_alone_detail

// The refusal where `steady(alone)` holds, `alone` the condition on the
// feeds; `waterid` the flash's WATERID, `list` the components, `what`
// what the message says is water alone, `feeds` each OneFeed or EachFeed.
template <class M, class List, class Steady, class... Feeds>
void RefuseFedWaterAloneWhere(M& m, ZQ_Global<ZQ_STRINGPARAMETER>& waterid, List& list, const std::string& what,
                              Steady&& steady, const Feeds&... feeds) {
  using namespace vandor::dsl;
  namespace wa = water_alone_detail;
  if (m.kind != vandor::eq::Kind::Record) return;
  const char* water = ferrant_detail::WaterOf(list, waterid);
  if (water == nullptr) return;
  auto inflow = wa::Total(wa::Inflow(list, water, feeds)...);
  m.refuseGiven(steady(wa::Largest(wa::Entering(list, water, feeds)...) > 0.0 &&
                       wa::Largest(wa::Others(list, water, feeds)...) <= 0.0 &&
                       wa::Least(wa::Shorts(list, water, feeds)...) >= 0.0),
                [&] { return ferrant_detail::WaterAloneMessage(m.model, what, water, &m.model); },
                wa::Total(wa::Water(list, water, feeds)...) / inflow);
}

// A holder with holdups: `flash` its free-water flash (its WATERID names
// the water), `rates` Σ|dM/dt| over the holdups (a DSL expression of
// their derivatives), `feed` the feeds' names for the message.
template <class M, class Flash, class List, class Rates, class... Feeds>
void RefuseSteadyFedWaterAlone(M& m, Flash& flash, List& list, const Rates& rates, const std::string& feed,
                               const Feeds&... feeds) {
  RefuseFedWaterAloneWhere(
      m, flash.WATERID, list, "what it holds in a steady state, the mix of its given feeds (" + feed + "),",
      [&](const auto& alone) { return rates <= 0.0 && alone; }, feeds...);
}

// The same where the feed `steam` may take a flow the solve finds (steam
// its pressures drive): where its given composition is water alone it
// brings water alone or nothing whatever that flow (FoundFlowFeed), and
// the other feeds decide; otherwise, or where they bring nothing, it is
// weighed by its flow where that is given.  The two refusals never hold
// together, so the message is said once.
template <class M, class Flash, class List, class Rates, class F, class Zs, class... Feeds>
void RefuseSteadyFedWaterAloneBeside(M& m, Flash& flash, List& list, const Rates& rates, const std::string& feed,
                                     const OneFeed<F, Zs>& steam, const Feeds&... feeds) {
  using namespace vandor::dsl;
  namespace wa = water_alone_detail;
  if (m.kind != vandor::eq::Kind::Record) return;
  const char* water = ferrant_detail::WaterOf(list, flash.WATERID);
  if (water == nullptr) return;
  const std::string what = "what it holds in a steady state, the mix of its given feeds (" + feed + "),";
  auto& Z = steam.Z;
  auto notWater = max(sum(list, [&Z](const char* c) { return abs(Z(c)); }) - Z(water),
                      std::numeric_limits<double>::denorm_min() - Z(water)) > 0.0;
  auto othersBring = wa::Largest(wa::Entering(list, water, feeds)...);
  RefuseFedWaterAloneWhere(
      m, flash.WATERID, list, what,
      [&](const auto& alone) { return rates <= 0.0 && alone && (notWater || othersBring <= 0.0); }, steam,
      feeds...);
  RefuseFedWaterAloneWhere(
      m, flash.WATERID, list, what, [&](const auto& alone) { return rates <= 0.0 && alone; }, FoundFlowFeed{Z},
      feeds...);
}

// A holder without holdups, whose flash takes the mix of its feeds as it
// stands, in a steady state and in a run alike.
template <class M, class Flash, class List, class... Feeds>
void RefuseMixedFedWaterAlone(M& m, Flash& flash, List& list, const std::string& feed, const Feeds&... feeds) {
  RefuseFedWaterAloneWhere(
      m, flash.WATERID, list, "the mix of its given feeds (" + feed + ")", [](const auto& alone) { return alone; },
      feeds...);
}

}  // namespace vandor::column
