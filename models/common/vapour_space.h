// What a holder's volume allows: where its liquid fills it there is no
// vapour space, so no vapour leaves.  The holders' equations do not say so
// themselves: past the bubble point their flash clips the vapour fraction
// at 0, the vapour holdup and volume follow it to 0 and the liquid volume
// to the whole volume, and what the liquid's outflow law cannot pass at
// that fill leaves as "vapour" of the flash's incipient composition, which
// is in equilibrium with nothing and carries an enthalpy no heat balance
// of the real split gives.  Newton's method converges to that state
// without complaint, so the holders refuse it after the solve
// (Mode::refuseAnswer), naming the holder, its volume and the liquid's,
// and what to give instead.
#pragma once
#include <string>

#include "boundary/dsl.h"

namespace vandor::column {

// The liquid fills the volume from this share of it on.  A holder below
// its bubble point has its vapour volume from the rounding of the holdup's
// split (M - LF M, some 1e-16 of M) over the vapour's density: a few 1e-13
// of the volume at the density ratios of liquids and their vapours, either
// side of 0.  A real vapour space that small is a bubble point met to a
// billionth; a refused answer there is the least of the two errors.
inline constexpr double kFullShare = 1.0 - 1e-9;
// Vapour leaves from this share of all that leaves on.  At a full holder's
// answer the outflow laws that split a stream by the holdup's vapour
// fraction (the vessels' pressure-driven outlets) carry the clip's slope,
// some 1e-20 of the stream, and a holder that holds no vapour and lets
// none leave, in a steady state or a run's start, is no fault.
inline constexpr double kVapourShare = 1e-9;

// Refuses an answer where the liquid volume `vl` fills the volume `v` and
// vapour `vapour` (kmol/h) leaves beside the liquid `liquid`.  `holder` is
// what the message calls the model ("the stage", "the vessel");
// `instead()` says what to give instead.  The text is made while the
// statement is recorded, never in an evaluation.
template <class M, class Model, class VL, class V, class Vapour, class Liquid, class Instead>
void RefuseVapourFromFull(M& m, Model& model, const char* holder, VL& vl, V& v,
                          const Vapour& vapour, const Liquid& liquid, Instead&& instead) {
  using namespace vandor::dsl;
  m.refuseAnswer(
      vl >= kFullShare * v && vapour > kVapourShare * (vapour + liquid),
      [&] {
        return model.PathName() + ": the liquid fills " + holder + ", " + vl.Name() + " = {} m3 of " + v.Name() +
               " = {} m3, yet {} kmol/h of vapour leaves it, vapour it has no room for: " + instead();
      },
      vl, v, vapour);
}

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

// Refuses an answer where the liquid volume `vl` is more than the volume
// `v` holds, for a holder that lets no vapour leave (the same share of
// rounding above the volume).
template <class M, class Model, class VL, class V, class Instead>
void RefuseLiquidBeyondVolume(M& m, Model& model, const char* holder, VL& vl, V& v,
                              Instead&& instead) {
  using namespace vandor::dsl;
  m.refuseAnswer(
      vl > (2.0 - kFullShare) * v,
      [&] {
        return model.PathName() + ": the liquid overfills " + holder + ", " + vl.Name() + " = {} m3 against " +
               v.Name() + " = {} m3: " + instead();
      },
      vl, v);
}

}  // namespace vandor::column
