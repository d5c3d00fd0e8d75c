// What a holder's volume allows.  Where its liquid fills it there is no
// vapour space, and the only vapour that can leave is the vapour of a
// liquid at its bubble point.  The holders' equations do not say so
// themselves: below the bubble point their flash clips the vapour fraction
// at 0, the vapour holdup and volume follow it to 0 and the liquid volume
// to the whole volume, and what the liquid's outflow law cannot pass at
// that fill leaves as "vapour" of the flash's incipient composition, in
// equilibrium with nothing and carrying an enthalpy no heat balance of the
// real split gives.  Newton's method converges to that state without
// complaint, so the holders refuse it after the solve (Mode::refuseAnswer),
// as they refuse a liquid volume past the volume, naming the holder, its
// volume and the liquid's, and what to give instead.  Each refusal is
// marked as the holder filled or run dry: a run that reaches it says
// which given flows did it (boundary/program.h).
#pragma once
#include <limits>
#include <string>

#include "boundary/dsl.h"

namespace vandor::column {

// The liquid fills the volume from this share of it on.  A holder below
// its bubble point has its vapour volume from the rounding of the holdup's
// split (M - LF M, some 1e-16 of M) over the vapour's density: a few 1e-13
// of the volume at the density ratios of liquids and their vapours, either
// side of 0.  The same share above the volume is where the liquid passes
// it.
inline constexpr double kFullShare = 1.0 - 1e-9;
// A flash's wide vapour fraction VFW is the logarithm of the liquid's
// bubble pressure over the holder's (exp(VFW) = sum K X) where the vapour
// fraction is clipped at 0: below this, the liquid is below its bubble
// point by more than a billionth of its pressure.  A full holder boiling
// at its bubble point (a level given at the vessel's top, a vessel filling
// to the brim) stands within rounding of 0, and the vapour it lets go is
// the equilibrium's: no fault.
inline constexpr double kBelowBubble = 1e-9;
// Vapour leaves from this share of all that leaves on.  At a full holder's
// answer the outflow laws that split a stream by the holdup's vapour
// fraction carry the clip's slope (some 1e-20 of the stream) or rounding,
// and a holder that holds no vapour and lets none leave, in a steady state
// or a run's start, is no fault.
inline constexpr double kVapourShare = 1e-9;
// A holder that lets nothing leave (shut in, its inflow cut) has the
// share above of no stream: its vapour outflow is what Newton's method
// leaves of an outflow law's 0 (FV_OUT M = F MV at F = 0 gives some
// 1e-42 kmol/h, either side of 0), and the liquid's is 0.  Vapour counts
// as leaving only above the rounding of the holdup's split, this share of
// M per hour: below it no balance of the holder tells it from none.
inline constexpr double kSplitRounding = std::numeric_limits<double>::epsilon();

namespace vapour_space_detail {
template <class Model, class V, class Instead>
std::string Overfills(Model& model, const char* holder, const std::string& vl, V& v, Instead& instead) {
  return dsl::FilledHolder(model.PathName() + ": the liquid overfills " + holder + ", " + vl + " = {} m3 against " +
                           v.Name() + " = {} m3" + dsl::InsteadAtAnswer(instead()));
}
template <class Model, class V, class Instead>
std::string Fills(Model& model, const char* holder, const std::string& vl, V& v, const char* how, Instead& instead) {
  return dsl::FilledHolder(model.PathName() + ": the liquid fills " + holder + how + ", " + vl + " = {} m3 of " +
                           v.Name() + " = {} m3, yet {} kmol/h of vapour leaves it, vapour it has no room for" +
                           dsl::InsteadAtAnswer(instead()));
}
}  // namespace vapour_space_detail

// Refuses an answer where the liquid volume `vl` (named `name`) passes the
// volume `v`, which no vapour-bearing holder's answer can, and one where
// it fills `v` below its bubble point, `wide` the holder's flash's VFW,
// while vapour `vapour` (kmol/h) leaves beside the liquid `liquid`, more
// than the rounding of the holder's holdup M.
// `holder` is what the message calls the model ("the stage", "the
// vessel"); `instead()` says what to give instead, where the solve
// converged to that state (a diverged solve's last iterate overfilled
// says nothing of the volume).  The texts are made
// while the statements are recorded, never in an evaluation.
template <class M, class Model, class VL, class V, class Wide, class Vapour, class Liquid, class Instead>
void RefuseVapourFromFull(M& m, Model& model, const char* holder, const std::string& name, const VL& vl, V& v,
                          Wide& wide, const Vapour& vapour, const Liquid& liquid, Instead&& instead) {
  using namespace vandor::dsl;
  m.refuseAnswer(
      vl > (2.0 - kFullShare) * v, [&] { return vapour_space_detail::Overfills(model, holder, name, v, instead); },
      vl, v);
  m.refuseAnswer(vl >= kFullShare * v && vl <= (2.0 - kFullShare) * v && wide < -kBelowBubble &&
                     vapour > kVapourShare * (vapour + liquid) && vapour > kSplitRounding * model.M,
                 [&] {
                   return vapour_space_detail::Fills(model, holder, name, v, " below its bubble point (VFW = {})",
                                                     instead);
                 },
                 wide, vl, v, vapour);
}
// The same with the liquid volume a variable of the holder's.
template <class M, class Model, class VL, class V, class Wide, class Vapour, class Liquid, class Instead>
void RefuseVapourFromFull(M& m, Model& model, const char* holder, VL& vl, V& v, Wide& wide, const Vapour& vapour,
                          const Liquid& liquid, Instead&& instead) {
  RefuseVapourFromFull(m, model, holder, vl.Name(), vl, v, wide, vapour, liquid, instead);
}

// The same for a holder whose contents' split the user gives (no flash):
// any vapour leaving it full is refused.
template <class M, class Model, class VL, class V, class Vapour, class Liquid, class Instead>
void RefuseVapourFromFull(M& m, Model& model, const char* holder, VL& vl, V& v, const Vapour& vapour,
                          const Liquid& liquid, Instead&& instead) {
  using namespace vandor::dsl;
  m.refuseAnswer(
      vl > (2.0 - kFullShare) * v,
      [&] { return vapour_space_detail::Overfills(model, holder, vl.Name(), v, instead); }, vl, v);
  m.refuseAnswer(vl >= kFullShare * v && vl <= (2.0 - kFullShare) * v && vapour > kVapourShare * (vapour + liquid),
                 [&] { return vapour_space_detail::Fills(model, holder, vl.Name(), v, "", instead); }, vl, v, vapour);
}

// Refuses an answer where the liquid volume `vl` is more than the volume
// `v` holds, for a holder that lets no vapour leave.  Its outlets'
// overflow (PCHAIRX, PL12CHAIRX) grows over a band past the volume, of
// the share -`upper` of it (DEL_VU, -0.005 by default; none where the band
// lies inside), so an overflowing holder stands within that band; past it
// the overflow stays at F_MAX, nothing holds the liquid back, and the
// balances close only with an outflow that runs backwards.
template <class M, class Model, class VL, class V, class U, class Instead>
void RefuseLiquidBeyondOverflow(M& m, Model& model, const char* holder, VL& vl, V& v, U& upper, Instead&& instead) {
  using namespace vandor::dsl;
  auto top = (1.0 + max(0.0, -upper)) * v;
  m.refuseAnswer(
      vl > (2.0 - kFullShare) * top,
      [&] {
        return dsl::FilledHolder(model.PathName() + ": the liquid overfills " + holder + ", " + vl.Name() +
                                 " = {} m3 against " + v.Name() + " = {} m3 (its overflow's band ends at {} m3)" +
                                 dsl::InsteadAtAnswer(instead()));
      },
      vl, v, top);
}

// Refuses an answer where a holder that keeps its liquid as a vessel (a
// column stage's sump, a reboiler) has run dry, its liquid volume `vl` at
// no share of `v`, while liquid `liquid` (kmol/h) still leaves it beside
// the vapour `vapour`.  Its liquid outflows are the user's, which its
// equations let go on down to no liquid at all, and the "liquid" that
// then leaves is none the holder holds.  `holder` is what the message
// calls the model, `instead` what to give instead.
template <class M, class Model, class VL, class V, class Vapour, class Liquid>
void RefuseDrawnDry(M& m, Model& model, const char* holder, VL& vl, V& v, const Vapour& vapour, const Liquid& liquid,
                    const char* instead) {
  using namespace vandor::dsl;
  m.refuseAnswer(
      vl <= (1.0 - kFullShare) * v && liquid > kVapourShare * (vapour + liquid),
      [&] {
        return dsl::DriedHolder(model.PathName() + ": " + holder + " has run dry, " + vl.Name() +
                                " = {} m3, yet {} kmol/h of liquid leaves it" + dsl::InsteadAtAnswer(instead));
      },
      vl, liquid);
}
// What a column stage drawn dry gives instead.
inline constexpr const char* kSmallerDraws = "give smaller draws on LIQDRAW, or free a draw to follow LEVEL";

// What lowers a column stage's liquid against its volume, by how the
// stage holds its liquid: a vessel at its LEVEL, a tray over its weir
// (NHYPASS 0), packing (7), a tray of panels (1 to 4), the rating
// routine's tray (5, 6).  `larger` names the volume ("a larger V").
inline std::string StageInstead(bool vessel, int nhypass, const std::string& larger) {
  if (vessel) return "give a lower LEVEL or " + larger;
  if (nhypass == 0) return "give " + larger + " for its STAGEAREA, or a longer L_WEIR";
  if (nhypass == 7) return "give a larger STAGEAREA or a smaller K_PACK";
  if (nhypass < 5) return "give " + larger + " for its STAGEAREA and downcomers, or longer weirs L_WEIRM";
  return "give " + larger;
}

}  // namespace vandor::column
