// A stage whose vapour stands beside its liquid, the liquid held below its
// room (at a given LEVEL in a vessel, over the weir of a tray or a
// packing), its duty given ("Constant duty", no heat streams in, no heat
// from the environment), at equilibrium without reactions or subcooling,
// and every stream that enters given, has no steady state below the duty
// that brings all that enters to its bubble point at P
// (../../common/boiling_range.h).  Where the given values alone decide it
// (a steady solve, every holdup's rate given at 0), the stage refuses them
// before any Newton step (CheckGiven).  The start weighs the same closed
// form from what its walk started (the feeds' flashes), and a failed
// solve says it where the given values did not decide it
// (NoteBoilingRange).
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "models/column/stage/stage.h"
#include "models/common/boiling_range.h"
#include "models/common/dry_at_level.h"
#include "models/common/entering_starts.h"
#include "platform/base/three_phase_start.h"

namespace {

// Whether the list holds water, the component table's or by its name: the
// one a stirred tank holds apart under "Liquid-FreeWater".
template <class List>
bool HoldsWater(List& list) {
  const ferrant::ComponentData* water = ferrant::FindComponent("WATER");
  for (const char* c : vandor::dsl::each(list)) {
    if (KRValue::CompareCI(c, "Water") == 0) return true;
    if (water != nullptr && ferrant::FindComponent(c) == water) return true;
  }
  return false;
}

using vandor::GivenInflow;

// The molar enthalpy of `z` at `t` (°C) and `p` (bar) as the feed's flash
// holds it: the package's vapour-liquid split, or with two liquids or free
// water the split of the flash `f`'s kind (the liquids apart); NaN where
// the package has none.
template <class List>
double EquilibriumEnthalpyOver(List& list, const std::vector<double>& z, double t, double p) {
  const std::optional<ferrant::PropertyPackage> package = vandor::PackageOver(list, z.size());
  return package ? package->EquilibriumEnthalpy(t, p, z) : NAN;
}
template <class List, class Flash>
double SplitEnthalpyOver(List& list, Flash& f, const std::vector<double>& z, double t, double p) {
  ferrant_detail::GivenState state;
  if (!vandor::GivenOver(list, z, p, state)) return NAN;
  double h = NAN;
  ferrant_detail::WithSplit(f, state, [&](const ferrant::PropertyPackage&, const ferrant::PropertyPackage& ideal,
                                          auto& split) {
    const ferrant_detail::LiquidsSplit at = split(t);
    if (at.ok) h = ferrant_detail::SplitEnthalpy(ideal, t, at);
    return at.ok;
  });
  return h;
}

// Whether the feed `j` on FON is named in ONS: it may then be given by
// its flash temperature T_ONC in its enthalpy's place.
bool NamedInOns(ZQ_STAGE& stage, const char* j) {
  for (const char* k : vandor::dsl::each(stage.ONS))
    if (std::strcmp(k, j) == 0) return true;
  return false;
}

// The feeds given by their flash temperature, for a note's advice:
// `list` gains "T_ONC("j") = t C".
void NameFeedTemperature(std::string& list, const char* j, double t) {
  list += std::string(list.empty() ? "" : ", ") + "T_ONC(\"" + j + "\") = " + zek::ShownNumber(t) + " C";
}

// What enters the stage at values the solve is given, at its pressure `p`:
// each stream that enters given by its flow, composition and enthalpy, a
// feed named in ONS by its flash temperature T_ONC (and its pressure's
// ratio P_RATON to the stage's) or its H_ONC in the enthalpy's place, the
// enthalpy its flash has there by the package's split of the stage's
// phases; those feeds named in `byTemperature`.  False where a stream
// that enters is not given so.
bool GivenEntering(ZQ_STAGE& stage, const ZQ_GivenTest& given, double p, GivenInflow& in,
                   std::string& byTemperature) {
  using vandor::dsl::each;
  auto is = [&](const ZQ_VarParam& v) { return given.Given(v); };
  // A stream's composition over the stage's list, where given.
  auto composition = [&](auto&& z, std::vector<double>& out) {
    for (const char* c : each(stage.ComponentList)) {
      if (!is(z(c))) return false;
      out.push_back(z(c).v());
    }
    return true;
  };
  auto enter = [&](auto& f, auto&& z, auto& h) { return vandor::EnterGiven(stage.ComponentList, given, f, z, h, in); };
  for (auto* mp : {&stage.FON, &stage.FAB})
    for (const char* j : each(mp->ConnectionNames())) {
      auto& c = mp->CONNECTION(j);
      const bool named = mp == &stage.FON && NamedInOns(stage, j);
      if (!named || is(c.H)) {
        if (!enter(c.F, c.Z, c.H)) return false;
        continue;
      }
      if (is(stage.H_ONC(j))) {
        if (!enter(c.F, c.Z, stage.H_ONC(j))) return false;
        continue;
      }
      if (!is(stage.T_ONC(j)) || !is(stage.P_RATON(j)) || !is(c.F)) return false;
      if (!(c.F.v() > 0.0)) continue;
      std::vector<double> z;
      if (!composition(c.Z, z)) return false;
      const double t = stage.T_ONC(j).v(), pf = stage.P_RATON(j).v() * p;
      const double h = stage.TwoLiquids()  ? SplitEnthalpyOver(stage.ComponentList, stage.PFLASH3ON(1, j), z, t, pf)
                       : stage.FreeWater() ? SplitEnthalpyOver(stage.ComponentList, stage.PFLASH2WON(1, j), z, t, pf)
                                           : EquilibriumEnthalpyOver(stage.ComponentList, z, t, pf);
      if (!std::isfinite(h)) return false;
      in.add(c.F.v(), z, h);
      NameFeedTemperature(byTemperature, j, t);
    }
  if (!enter(stage.LIQIN.F, stage.LIQIN.Z, stage.LIQIN.H)) return false;
  // Below a packing or a sump no vapour rises (VAPIN.F is 0 by an
  // equation).
  const int type = stage.STAGETYPE.v();
  if ((type == 0 || type == 1) && !enter(stage.VAPIN.F, stage.VAPIN.Z, stage.VAPIN.H)) return false;
  return in.complete && in.total > 0.0;
}

}  // namespace

template <class Given>
bool ZQ_STAGE::HeldAtGivenDuty(Given&& given) {
  using vandor::dsl::is;
  const bool heatStreams = vandor::SizeOfSet(IN_HS.ConnectionNames().v()) > 0 && !OUT_HS.LINKED.v();
  const bool phases = (VapourLiquid() && ApparentComponents()) || TwoLiquids() || FreeWater();
  return phases && is(HEATOPT, "Constant duty") && !heatStreams && given(QR) && !is(ENVHTTRANS, "Yes") &&
         !Subcooling() && !is(EFFTYPE, "Murphree") && NR.v() == 0 && (given(P) || given(VAPOUT.P)) &&
         (Weir() || (given(LEVEL) && LEVEL.v() > 0.0));
}

std::string ZQ_STAGE::BelowBubblePointText(const vandor::BubblePointDuty& least, double total, double p,
                                           const std::string& byTemperature) {
  // A stirred tank holds the water of a list that has it apart as free
  // water; any other list's liquids it holds as one.
  const bool freeWater = !VapourLiquid() && HoldsWater(ComponentList);
  return vandor::BelowBubblePointNote(
      PathName(), "stage", QR.v(), least, "all that enters it, " + zek::ShownNumber(total) + " kmol/h", p,
      Weir() ? std::string("its weir holds") : "its LEVEL = " + zek::ShownNumber(LEVEL.v()) + " m leaves",
      ", feeds that bring more heat" +
          (byTemperature.empty() ? std::string() : " (a feed temperature higher than " + byTemperature + ")") +
          ", or, for a liquid held below its bubble point, a holder of contents without vapour (a stirred tank, "
          "REACTORBASE2, under VALIDPHASES " +
          (freeWater ? "\"Liquid-FreeWater\"" : "\"Liquid-Only\"") + ")");
}

// The given values alone: the pressure given (P, or the vapour outlet's,
// which P equals) and all that enters (GivenEntering).  The bubble point is known to the bracket
// its search halves to (ferrant::kTemperatureBracket): a duty short of the
// least by no more than that bracket carries of what enters is not the
// given values' to decide, and is left to the solve.
bool ZQ_STAGE::RefusesBelowBubblePoint(std::string& why, const ZQ_GivenTest& given) {
  auto is = [&](const ZQ_VarParam& v) { return given.Given(v); };
  if (!vandor::SteadyByGiven(*this, given) || !HeldAtGivenDuty(is)) return false;
  const double p = is(P) ? P.v() : VAPOUT.P.v();
  if (!(p > 0.0) || !std::isfinite(QR.v())) return false;
  GivenInflow in;
  std::string byTemperature;
  if (!GivenEntering(*this, given, p, in, byTemperature)) return false;
  const std::vector<double> z = in.composition();
  const vandor::BubblePointDuty least =
      vandor::DutyToBubblePoint(*this, z, in.total, in.enthalpy, p, VapourLiquid());
  if (!least.below(QR.v(), (*T_MIN).v(), (*T_MAX).v())) return false;
  const std::optional<ferrant::PropertyPackage> package = vandor::PackageOver(ComponentList, z.size());
  if (!package) return false;
  const double carried =
      in.total * std::fabs(package->LiquidEnthalpy(least.bubble + ferrant::kTemperatureBracket, z).v -
                           package->LiquidEnthalpy(least.bubble - ferrant::kTemperatureBracket, z).v);
  if (!(QR.v() < least.least - carried)) return false;
  why += "\n  " + BelowBubblePointText(least, in.total, p, byTemperature);
  return true;
}

// A vessel (no weir) held at a given LEVEL above 0 holds liquid beside
// its vapour, at or below the dew point at P of all that leaves it, which
// at a steady state is all that enters: its outflows then carry at most
// the enthalpy of all of it vapour at that dew point.  A duty past the one
// that brings what enters there (QR = F HV(dew, z) less what the streams
// bring) leaves all of it vapour past its dew point, and no liquid stands
// at the level: the vessel has no steady state.  The dew point is the
// stage's flash's (with two liquids or free water, the liquids apart),
// known to its search's bracket as the bubble point is above; the given
// values alone decide it as they decide RefusesBelowBubblePoint's.
template <class Given>
std::string ZQ_STAGE::DryAtGivenLevelText(const std::vector<double>& z, double total, double enthalpy, double p,
                                          const std::string& byTemperature, Given&& given) {
  if (Weir() || !(total > 0.0) || !(p > 0.0)) return {};
  double dew = NAN;
  const double hv = TwoLiquids()  ? vandor::VapourAtDewPoint(ComponentList, PFLASH3(1), z, p, dew)
                    : FreeWater() ? vandor::VapourAtDewPoint(ComponentList, PFLASH2W(1), z, p, dew)
                                  : vandor::VapourAtDewPoint(ComponentList, z, p, dew);
  const double dry =
      vandor::DutyPastDewPoint(ComponentList, z, total, enthalpy, hv, dew, QR.v(), (*T_MIN).v(), (*T_MAX).v());
  if (std::isnan(dry)) return {};
  // The draw the level sets: the one on LIQDRAW whose flow is not given.
  return vandor::DryAtGivenLevelNote(PathName(), LEVEL.v(), total, dew, p, QR.v(), dry,
                                     vandor::DrawTheLevelSets(LIQDRAW, "LIQDRAW", given, "its draw on LIQDRAW"),
                                     byTemperature);
}

// A vessel (no weir) held at a given LEVEL above 0 holds liquid beside
// its vapour, at or below the dew point at P of all that leaves it, which
// at a steady state is all that enters: its outflows then carry at most
// the enthalpy of all of it vapour at that dew point.  A duty past the one
// that brings what enters there (QR = F HV(dew, z) less what the streams
// bring) leaves all of it vapour past its dew point, and no liquid stands
// at the level: the vessel has no steady state.  The dew point is the
// stage's flash's (with two liquids or free water, the liquids apart),
// known to its search's bracket as the bubble point is above; the given
// values alone decide it as they decide RefusesBelowBubblePoint's.
bool ZQ_STAGE::RefusesDryAtGivenLevel(std::string& why, const ZQ_GivenTest& given) {
  auto is = [&](const ZQ_VarParam& v) { return given.Given(v); };
  if (Weir() || !vandor::SteadyByGiven(*this, given) || !HeldAtGivenDuty(is)) return false;
  const double p = is(P) ? P.v() : VAPOUT.P.v();
  GivenInflow in;
  std::string byTemperature;
  if (!(p > 0.0) || !GivenEntering(*this, given, p, in, byTemperature)) return false;
  const std::string text = DryAtGivenLevelText(in.composition(), in.total, in.enthalpy, p, byTemperature, is);
  if (text.empty()) return false;
  why += "\n  " + text;
  return true;
}

void ZQ_STAGE::NoteBoilingRange(vandor::Starter& s) {
  using vandor::dsl::each;
  const auto given = vandor::GivenValue;
  const bool held = HeldAtGivenDuty(given) && s.known(P);
  bool closed = held;
  vandor::Entering in;
  auto enter = [&](auto& f, auto&& z, auto& h) {
    closed = closed && vandor::GivenStream(ComponentList, f, z, h);
    in.stream(s, ComponentList, f, z, h);
  };
  // A feed named in ONS may be given by its flash temperature T_ONC (and
  // its pressure's ratio P_RATON to the stage's) in its enthalpy's place:
  // the enthalpy its flash has there, which the feed's flash started
  // above gives.  The feeds so given, for the note's advice.  P_RATON is
  // fixed, the user's or the type's 1, which the type's list writes in
  // this walk: fixed is given here (read as a value the walk did not
  // start, its default left the note unsaid for a feed given at T_ONC
  // alone, water beside toluene fed at 90 C to a dry packing).
  std::string byTemperature;
  for (auto* mp : {&FON, &FAB})
    for (const char* j : each(mp->ConnectionNames())) {
      auto& c = mp->CONNECTION(j);
      const bool named = mp == &FON && NamedInOns(*this, j);
      if (named && !given(c.H) && given(T_ONC(j)) && zek::GivenBySpec(P_RATON(j)) && s.known(H_ONC(j))) {
        closed = closed && vandor::GivenStream(ComponentList, c.F, c.Z, T_ONC(j));
        in.stream(s, ComponentList, c.F, c.Z, H_ONC(j));
        NameFeedTemperature(byTemperature, j, T_ONC(j).v());
      } else {
        enter(c.F, c.Z, c.H);
      }
    }
  enter(LIQIN.F, LIQIN.Z, LIQIN.H);
  // Below a packing or a sump no vapour rises (VAPIN.F is 0 by an
  // equation).
  if (STAGETYPE.v() == 0 || STAGETYPE.v() == 1) enter(VAPIN.F, VAPIN.Z, VAPIN.H);
  const bool known = held && in.complete && in.any();
  closed = closed && known;
  const vandor::BubblePointDuty least =
      closed ? vandor::DutyToBubblePoint(*this, in.composition(), in.total, in.enthalpy, P.v(), VapourLiquid())
             : vandor::BubblePointDuty{};
  if (least.below(QR.v(), (*T_MIN).v(), (*T_MAX).v())) {
    s.noAnswer(BelowBubblePointText(least, in.total, P.v(), byTemperature));
    return;
  }
  // A vessel at a given LEVEL past the duty that brings what enters to its
  // dew point stands dry.  Where what enters is not the user's own (a feed
  // from upstream, through a tee: its flow, composition and enthalpy the
  // walk's from the given values there) the given values did not decide
  // it; the failed solve says it of what the walk found entering.
  s.noAnswer(known ? DryAtGivenLevelText(in.composition(), in.total, in.enthalpy, P.v(), byTemperature, given)
                   : std::string());
}
