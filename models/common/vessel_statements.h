// Statements that column vessels write alike: the liquid volume from a
// level, the outlet fractions and overflows from the liquid volumes, the
// liquid head at the outlets and the outer area of a vessel with its
// heads.  Each is written once here; a model passes its statement
// numbers, procedure identifiers and members.
#pragma once
#include "boundary/dsl.h"
#include "procedures/procedures.h"

namespace vandor::column {

// A given level above the top of its vessel: no liquid stands there (past
// the top PLEVVES goes on linearly and the overflow takes what the level
// asks for, an outflow of any sign).  The top as PLEVVES measures a level:
// a vertical vessel's height and both heads (flat, D/4 or D/2 deep each),
// a horizontal one's diameter.  A head type outside the three is PLEVVES's
// to refuse.
template <class M, class Level, class Height, class Diam, class Orientation, class Head>
void RefuseLevelAboveTop(M& m, Level& level, Height& height, Diam& diam, Orientation& orientation, Head& head) {
  using namespace vandor::dsl;
  auto said = [&](const std::string& vessel, const std::string& instead) {
    return [&m, &level, vessel, instead] {
      return m.model.PathName() + ": " + level.Name() + " = {} m stands above the top of the vessel, {} m (" + vessel +
             "): give " + level.Name() + " at most {} m, or " + instead;
    };
  };
  if (is(orientation, "Horizontal")) {
    m.refuseGiven(level > diam, said("a horizontal one of " + diam.Name() + " = {} m", "a larger " + diam.Name()),
                  level, diam, diam, diam);
    return;
  }
  const double depths = is(head, "Flat") ? 0.0 : is(head, "Elliptical") ? 0.5 : is(head, "Hemispherical") ? 1.0 : -1.0;
  if (depths < 0.0) return;
  const std::string heads = std::string(static_cast<const char*>(head.v())) + " heads";
  auto top = height + depths * diam;
  m.refuseGiven(level > top,
                said("a vertical one of " + height.Name() + " = {} m and " + diam.Name() + " = {} m with " + heads,
                     "a taller vessel"),
                level, top, height, diam, top);
}

// The liquid volume below `level` in a vessel of the given height,
// diameter, orientation and head type; a given level above the vessel's
// top is refused.
template <class M, class Level, class Height, class Diam, class Orientation, class Head>
void LevelVolume(M& m, int number, int id, Level& level, Height& height, Diam& diam, Orientation& orientation,
                 Head& head, ZQ_VarParam& volume) {
  RefuseLevelAboveTop(m, level, height, diam, orientation, head);
  m.template call<ZQProc_PLEVVES>(number, id, 0, 0, nullptr, [&](ZQProc_PLEVVES& p) {
    p.Argument(level);
    p.Argument(height);
    p.Argument(diam);
    p.Argument(orientation);
    p.Argument(head);
    p.Argument(volume);
  });
}

// The same in the vessel `v` (its HT, DIAM, ORIENTATION and H_TYPE).
template <class M, class Level, class V>
void LevelVolume(M& m, int number, int id, Level& level, V& v, ZQ_VarParam& volume) {
  LevelVolume(m, number, id, level, v.HT, v.DIAM, v.ORIENTATION, v.H_TYPE, volume);
}

// One liquid: an outlet's available fraction and overflow from the liquid
// volume between the heel and the vessel's volume (form 1: a volume).
template <class M>
void ChairOneLiquid(M& m, int number, int id, ZQ_VarParam& volume, ZQ_VarParam& fMax,
                    ZQ_VarParam& heel, ZQ_VarParam& vessel, ZQ_VarParam& lower,
                    ZQ_VarParam& upper, ZQ_VarParam& frac, ZQ_VarParam& overflow) {
  m.template call<ZQProc_PCHAIRX>(number, id, 0, 5, nullptr, [&](ZQProc_PCHAIRX& p) {
    p.Argument(1.0);
    p.Argument(volume);
    p.Argument(fMax);
    p.Argument(heel);
    p.Argument(vessel);
    p.Argument(lower);
    p.Argument(upper);
    p.Argument(1);
    p.Argument(frac);
    p.Argument(overflow);
  });
}

// Two liquids: the same for an outlet that draws the liquid of volume
// `own` beside the other liquid's, with the drawn liquid's lower limit.
template <class M>
void ChairTwoLiquids(M& m, int number, int id, ZQ_VarParam& own, ZQ_VarParam& other,
                     ZQ_VarParam& fMax, ZQ_VarParam& vessel, ZQ_VarParam& lower,
                     ZQ_VarParam& upper, ZQ_VarParam& frac, ZQ_VarParam& overflow) {
  m.template call<ZQProc_PL12CHAIRX>(number, id, 0, 5, nullptr, [&](ZQProc_PL12CHAIRX& p) {
    p.Argument(1.0);
    p.Argument(own);
    p.Argument(other);
    p.Argument(fMax);
    p.Argument(vessel);
    p.Argument(lower);
    p.Argument(upper);
    p.Argument(frac);
    p.Argument(overflow);
  });
}

// The hydrostatic head of the liquid column above the outlet, from the
// level plus the outlet's elevation change.
template <class M, class H, class R, class G, class E, class L, class U>
void LiquidHead(M& m, int number, H& head, R& rhoml, G& gravity, E& elevation, L& level, U& ucf8) {
  using namespace vandor::dsl;
  m.eq(number, head == (rhoml * gravity) * ((elevation + level) * ucf8));
}

// The outer area of the vessel `v` (its AENV, DIAM, HT, H_TYPE): the shell
// and two heads of its head type, statements `first` (flat), `first` + 1
// (elliptical), `first` + 2 (hemispherical); none for another head type.
template <class M, class V, class P>
void VesselArea(M& m, int first, V& v, P& pi) {
  using namespace vandor::dsl;
  if (is(v.H_TYPE, "Flat"))
    m.eq(first, v.AENV == pi * v.DIAM * v.HT + 0.5 * (pi * v.DIAM * v.DIAM));
  else if (is(v.H_TYPE, "Elliptical"))
    m.eq(first + 1, v.AENV == pi * v.DIAM * v.HT + 0.69008649 * (pi * v.DIAM * v.DIAM));
  else if (is(v.H_TYPE, "Hemispherical"))
    m.eq(first + 2, v.AENV == pi * v.DIAM * v.HT + pi * v.DIAM * v.DIAM);
}

// The heat lost through the vessel's outer area to the ambient:
// QENV = UENV AENV (UCF6 (T - TAMB)).
template <class M, class V, class U, class A>
void EnvironmentLoss(M& m, int number, V& v, U& ucf6, A& tamb) {
  using namespace vandor::dsl;
  m.eq(number, v.QENV == v.UENV * v.AENV * (ucf6 * (v.T - tamb)));
}

}  // namespace vandor::column
