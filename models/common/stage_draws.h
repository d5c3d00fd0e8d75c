// Draw and relief statements the column stages share (the column stage and
// the petroleum-column stage): the two chair procedures that give a draw's
// fraction and overflow, and the relief outlet's links.  The stages order
// their draw links differently, so they share these and not the draw
// blocks.
#pragma once
#include "boundary/dsl.h"
#include "models/common/common_components.h"
#include "procedures/properties.h"

namespace vandor::stage_draws {

// A draw's fraction and overflow from the quantity `x` between `low` and
// `high`, with the margins `below` and `above` and the routine's form
// (ZQProc_PCHAIRX, mode 5, flag 0; the ratio 1.0 and the form constants).
template <class M, class X, class FM, class Lo, class Hi, class Bl, class Ab, class Fr, class Ov>
void Chair(M& m, int number, int eqnId, X& x, FM& fMax, Lo& low, Hi& high, Bl& below, Ab& above, int form,
           Fr& frac, Ov& overflow) {
  m.template call<ZQProc_PCHAIRX>(number, eqnId, 0, 5, nullptr, [&](ZQProc_PCHAIRX& p) {
    p.Argument(1.0);
    p.Argument(x);
    p.Argument(fMax);
    p.Argument(low);
    p.Argument(high);
    p.Argument(below);
    p.Argument(above);
    p.Argument(form);
    p.Argument(frac);
    p.Argument(overflow);
  });
}

// A draw of one of two liquids: its fraction and overflow from its own
// volume beside the other's in the vessel (ZQProc_PL12CHAIRX, mode 5,
// flag 0; the ratio 1.0).
template <class M, class Own, class Other, class FM, class V, class Lo, class Up, class Fr, class Ov>
void LiquidChair(M& m, int number, int eqnId, Own& own, Other& other, FM& fMax, V& volume, Lo& lower, Up& upper,
                 Fr& frac, Ov& overflow) {
  m.template call<ZQProc_PL12CHAIRX>(number, eqnId, 0, 5, nullptr, [&](ZQProc_PL12CHAIRX& p) {
    p.Argument(1.0);
    p.Argument(own);
    p.Argument(other);
    p.Argument(fMax);
    p.Argument(volume);
    p.Argument(lower);
    p.Argument(upper);
    p.Argument(frac);
    p.Argument(overflow);
  });
}

// The relief outlet, blocks `firstBlock` to + 6 with the statements
// `first` to + 6, each its own loop over the connections: FRAC_R and FRAC
// held at 1, then the stage's vapour composition (over the components
// both lists have), temperature, pressure, enthalpy and, where the holder
// states it (`molarVolume`), molar volume.
template <class M, class Model>
void Relief(M& m, int firstBlock, int first, Model& s, bool molarVolume = true) {
  using namespace vandor::dsl;
  auto each_ = [&](int k, auto&& body) {
    m.block(k, [&] {
      for (const char* p : each(s.RELIEF.ConnectionNames())) body(s.RELIEF.CONNECTION(p));
    });
  };
  each_(firstBlock, [&](auto& r) { m.eq(first, -1.0 + r.FRAC_R); });
  each_(firstBlock + 1, [&](auto& r) { m.eq(first + 1, -1.0 + r.FRAC); });
  each_(firstBlock + 2, [&](auto& r) {
    for (const char* c : vandor::column::CommonComponents(m, r.ComponentList, s.ComponentList))
      m.eq(first + 2, r.Z(c) == s.Y(c));
  });
  each_(firstBlock + 3, [&](auto& r) { m.eq(first + 3, r.T == s.T); });
  each_(firstBlock + 4, [&](auto& r) { m.eq(first + 4, r.P == s.P); });
  each_(firstBlock + 5, [&](auto& r) { m.eq(first + 5, r.H == s.HV); });
  if (molarVolume) each_(firstBlock + 6, [&](auto& r) { m.eq(first + 6, 1.0 == r.V * s.RHOV); });
}

}  // namespace vandor::stage_draws
