// The furnace heater's equations and exports.
#include "models/petroleum/furnace.h"

#include <algorithm>
#include <vector>

#include "boundary/dsl.h"
#include "models/common/entering_starts.h"
#include "models/common/free_water_feed.h"
#include "models/common/limited_duty.h"
#include "models/common/two_liquid_mixing.h"
#include "platform/base/property_procedures.h"
#include "procedures/utilities.h"

template class ZQ_External<ZQ_FURNACE>;
template class ZQ_Virtual<ZQ_FURNACE>;

namespace {

// The statement identifiers of the two procedure statements.
constexpr int kDutyCall = 329413880;
constexpr int kDropCall = 329415920;

// A set kept by the model, walked in place.
vandor::dsl::SetView<const char*, vandor::dsl::GetStr> walk(const ZQ_SetValue& set) {
  return {&set};
}

}  // namespace

// Each set is a working copy of the flash's or the outlet's components,
// intersected with the furnace's, in the copy's order.  Found at set-up
// (or at the first evaluation of a copy never set up), so the evaluations
// walk them without building sets.
template <class M>
void ZQ_FURNACE::findShared(const M& m) {
  using vandor::dsl::Intersect;
  using vandor::dsl::valueOf;
  if (m.kind != vandor::eq::Kind::SetUp && m_sharedFound) return;
  m_flashShared = ZQ_SetValue(static_cast<unsigned short>(KR_ARRAY));
  if (Phases(kVapourLiquid) && vandor::SizeOfSet(ZQ_PFLASH2_SET1.v()) > 0)
    m_flashShared = Intersect(valueOf(PFLASH2(1).ComponentList), valueOf(ComponentList));
  else if (Phases(kFreeWater) && vandor::SizeOfSet(ZQ_PFLASH2W_SET1.v()) > 0)
    m_flashShared = Intersect(valueOf(PFLASH2W(1).ComponentList), valueOf(ComponentList));
  m_vapourShared = Intersect(valueOf(OUT_VAP.ComponentList), valueOf(ComponentList));
  m_liquidShared = Intersect(valueOf(OUT_LIQ.ComponentList), valueOf(ComponentList));
  m_sharedFound = true;
}

template <class M>
void ZQ_FURNACE::equationsBody(M& m) {
  using namespace vandor::dsl;
  namespace mix = vandor::two_liquid;
  findShared(m);
  ZQ_REALPARAMETER& eps = *EPS;
  const bool vl = Phases(kVapourLiquid);
  const bool fw = Phases(kFreeWater);
  const int nVL = vl ? 1 : 0, nFW = fw ? 1 : 0;
  // The feeds: the connections of IN_F, in the order of their names.
  const ZQ_STRINGSET& feeds = IN_F.ConnectionNames();
  auto feed = [&](const char* j) -> ZQ_MATERIALPORT& { return IN_F.CONNECTION(j); };
  auto flows = [&] { return sum(feeds, [&](const char* j) -> auto& { return feed(j).F; }); };

  // Fed water alone under free water: the flash takes the feeds' mix as
  // it stands.
  if (fw && vandor::SizeOfSet(ZQ_PFLASH2W_SET1.v()) > 0)
    vandor::column::RefuseMixedFedWaterAlone(
        m, PFLASH2W(1), ComponentList, "IN_F",
        vandor::column::EachFeed{feeds, [&](const char* j) -> auto& { return feed(j).F; },
                                 [&](const char* j) -> auto& { return feed(j).Z; }});

  // The flash's liquid properties and its overall composition.
  m.block(1, [&] {
    for (int i : each(range(1, nVL))) m.eq(1, PFLASH2(i).MWL == MWL);
  });
  m.block(2, [&] {
    for (int i : each(range(1, nVL))) m.eq(2, PFLASH2(i).RHOL == RHOL);
  });
  m.block(3, [&] {
    for (int i : each(range(1, nVL)))
      for (const char* c : walk(m_flashShared)) m.eq(3, PFLASH2(i).Z(c) == Z(c));
  });
  m.block(4, [&] {
    for (int i : each(range(1, nFW)))
      for (const char* c : walk(m_flashShared)) m.eq(4, PFLASH2W(i).Z(c) == Z(c));
  });
  m.block(5, [&] {
    for (int i : each(range(1, nFW))) m.eq(5, PFLASH2W(i).MWL1 == MWL1);
  });
  m.block(6, [&] {
    for (int i : each(range(1, nFW))) m.eq(6, PFLASH2W(i).MWL2 == MWL2);
  });
  m.block(7, [&] {
    for (int i : each(range(1, nFW))) m.eq(7, PFLASH2W(i).RHOL1 == RHOL1);
  });
  m.block(8, [&] {
    for (int i : each(range(1, nFW))) m.eq(8, PFLASH2W(i).RHOL2 == RHOL2);
  });
  // The mixed feed: component balance, vapour flow and energy balance.
  // The component balance weighs Z by the total flow held at EPS or above,
  // the shortfall below EPS going to the feeds' plain mean: the
  // flow-weighted mix at every flow from EPS up, the feeds' mean with them
  // all cut, Z tied either way.
  const double share = 1.0 / std::max(1, vandor::SizeOfSet(feeds.v()));
  m.block(9, [&] {
    for (const char* c : each(ComponentList))
      m.eq(9, Z(c) * max(flows(), eps) ==
                  sum(feeds, [&](const char* j) { return feed(j).F * feed(j).Z(c); }) +
                      (max(flows(), eps) - flows()) *
                          (share * sum(feeds, [&](const char* j) -> auto& { return feed(j).Z(c); })));
  });
  m.block(10, [&] { m.eq(10, OUT_VAP.F == VF * flows()); });
  // The energy balance: the outlets' and the feeds' enthalpy flows and the
  // duty, on the total flow held at EPS or above as the component balance
  // weighs Z: the shortfall below EPS carries the mixture's enthalpy (the
  // outlets' at their shares) against the feeds' plain mean.  From EPS up
  // it is the plain balance; with every feed cut it holds the feeds' mean
  // enthalpy with the duty over EPS, T tied to the state the feeds bring.
  // No EPS stands beside a flow: beside each outlet and feed it would weigh
  // the phases' whole enthalpies against the feeds' at every flow, a duty
  // of EPS (HV + HL - H) of its own, which near no feed outweighs what the
  // flow's share of the duty brings.
  auto shortfall = [&] { return max(flows(), eps) - flows(); };
  auto feedsEnthalpy = [&] {
    return sum(feeds, [&](const char* j) { return feed(j).F * feed(j).H; }) +
           shortfall() * (share * sum(feeds, [&](const char* j) -> auto& { return feed(j).H; }));
  };
  m.block(11, [&] {
    const auto outlets = [&] { return OUT_VAP.F * OUT_VAP.H + OUT_LIQ.F * OUT_LIQ.H; };
    if (vl)
      m.eq(11, outlets() + shortfall() * (VF * OUT_VAP.H + LF * OUT_LIQ.H) == feedsEnthalpy() + Q);
    else if (fw)
      m.eq(11, outlets() + shortfall() * (VF * OUT_VAP.H + (LF1 + LF2) * OUT_LIQ.H) == feedsEnthalpy() + Q);
  });
  // The vapour outlet.
  m.block(12, [&] {
    for (const char* c : walk(m_vapourShared)) m.eq(12, OUT_VAP.Z(c) == Y(c));
  });
  m.block(13, [&] { m.eq(13, OUT_VAP.T == T); });
  m.block(14, [&] { m.eq(14, OUT_VAP.P == P); });
  m.block(15, [&] { m.eq(15, OUT_VAP.H == HV); });
  m.block(16, [&] { m.eq(16, -1.0 + OUT_VAP.FRAC); });
  m.block(17, [&] { m.eq(17, OUT_VAP.V == 1.0 / RHOV); });
  // The liquid outlet's flow, state and the mixture's properties.
  m.block(18, [&] {
    if (vl)
      m.eq(18, OUT_LIQ.F == LF * flows());
    else if (fw)
      m.eq(19, OUT_LIQ.F == (LF1 + LF2) * flows());
  });
  m.block(19, [&] { m.eq(20, OUT_LIQ.T == T); });
  m.block(20, [&] { m.eq(21, OUT_LIQ.P == P); });
  m.block(21, [&] {
    if (vl) {
      m.eq(22, MW == VF * MWV + LF * MWL);
      m.eq(23, 1.0 == RHO * (LF / RHOL + VF / RHOV));
    } else if (fw) {
      mix::ShareOfStanding(m, 24, BETA, LF1, LF2);
      mix::Composition(m, 25, ComponentList, X, X1, X2, BETA);
      mix::Value(m, 26, HL, HL1, HL2, BETA);
      mix::Density(m, 27, RHOL, RHOL1, RHOL2, BETA);
      mix::Value(m, 28, MWL, MWL1, MWL2, BETA);
      m.eq(29, MW == (VF * MWV + LF1 * MWL1) + LF2 * MWL2);
    }
  });
  m.block(22, [&] {
    for (const char* c : walk(m_liquidShared)) m.eq(30, OUT_LIQ.Z(c) == X(c));
  });
  m.block(23, [&] { m.eq(31, OUT_LIQ.H == HL); });
  m.block(24, [&] { m.eq(32, -1.0 + OUT_LIQ.FRAC); });
  m.block(25, [&] { m.eq(33, OUT_LIQ.V == 1.0 / RHOL); });
  // The actual duty: QR within the temperature limits.
  m.block(26, [&] {
    vandor::column::LimitedDuty(m, 34, kDutyCall, 5, *this);
  });
  // Pressure driven: the flow follows from the limited drop from the
  // highest feed pressure.
  m.block(27, [&] {
    if (!PDRIVEN.v()) return;
    m.eq(35, F == flows());
    m.eq(36, setmax(feeds, [&](const char* j) -> auto& { return feed(j).P; }) == PIN);
    m.eq(37, P_DROP + (P - PIN));
    m.template call<ZQProc_PLIMIT>(38, kDropCall, 0, 0, nullptr, [&](ZQProc_PLIMIT& p) {
      p.Argument(P_DROP);
      p.Argument(*DPMIN);
      p.Argument(*DPMAX);
      p.Argument(P_DROPC);
    });
    m.eq(39, P_DROPC * RHO == (C0 * MW) * ((F + eps) * F));
  });
}

VR_DEFINE_EQUATIONS(ZQ_FURNACE)
// With one liquid: pressure driven, the flow and the highest feed
// pressure follow from the feeds (the walk's order), and the pressure is
// guessed at that one less the drop's start (the drop reads the density
// the flash gives at the pressure it lowers); then the temperature, which
// the energy balance gives only through the flash's split and
// enthalpies, is shot on that balance, each trial following the
// equations at that T (one component: its flash at the mix of what
// enters with the duty).
void ZQ_FURNACE::starts(vandor::Starter& s) {
  if (Phases(kVapourLiquid)) {
    if (PDRIVEN.v()) {
      s.follow();
      s.guess(P, P_DROP);  // the feeds' less the drop as it starts, before the flash's density at P
    }
    // One component boils at one temperature whatever its share of
    // vapour: shot on the balance, its T settles a hair above or below the
    // boiling point, the whole in one phase, where Newton stalls (water
    // boiled at 1e-3 kmol/h).  Its flash starts instead at the mix of what
    // enters with the duty, the share of vapour by the enthalpy's lever,
    // where the feeds and the duty are known.
    vandor::Entering in;
    in.connections(s, ComponentList, IN_F);
    in.duty(s, Q, QR);
    const std::vector<double> z = in.any() ? in.composition() : std::vector<double>{};
    const bool one = std::count_if(z.begin(), z.end(), [](double e) { return e > 0.0; }) == 1;
    // The balance reaches T only through the flash's split and enthalpies.
    if (!one || !vandor::StartAtWhatEnters(s, PFLASH2(1), T, P, in)) s.shoot(T, Q, [&] { s.follow(); });
    s.follow();
    return;
  }
  if (!Phases("Vapor-Liquid-FreeWater")) return;
  vandor::StartFromWhatEnters(s, PFLASH2W(1), [&](vandor::Entering& in) {
    in.connections(s, ComponentList, IN_F);
    in.duty(s, Q, QR);
  });
}

VR_MODEL_EXPORTS(FURNACE)
