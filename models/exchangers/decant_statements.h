// Statements the exchanger side and the exchanger dynamic volume write
// alike when the second liquid is decanted through its own outlet
// (OUT_WD_): the outlets' AV fractions and the main outlet's state.  Each
// holder keeps its own statement numbers and procedure identifiers.
// Included only by the holders' equation units.
#pragma once
#include "boundary/dsl.h"
#include "procedures/procedures.h"

namespace vandor::exchangers {

// The AV fraction of each outlet, statements first to first + 4 in one
// block.  Without decanting the outlet takes the inlet's (first + 4).
// Decanting, each outlet's is ramped down as the fraction it carries falls
// below FRAC_MIN: the main outlet carries liquid 1 (first), or with
// vapour the sum VL1F (first + 1, then first + 2); the second-liquid
// outlet liquid 2 (first + 3).  `ids` are the three calls' identifiers.
template <class Mode, class Holder>
void OutletFractions(Mode& m, Holder& h, int first, const int (&ids)[3]) {
  using namespace vandor::dsl;
  auto ramp = [&](int n, int id, auto& carried, auto& out) {
    m.template call<ZQProc_PMINRAMP>(n, id, 0, 0, nullptr, [&](ZQProc_PMINRAMP& p) {
      p.Argument(h.IN_F_AV);
      p.Argument(carried);
      p.Argument(static_cast<ZQ_REALPARAMETER&>(h.FRAC_MIN));
      p.Argument(out);
    });
  };
  if (!h.DECANT.v()) {
    m.eq(first + 4, h.OUT_P_AV == h.IN_F_AV);
    return;
  }
  if (is(h.VALIDPHASES, "Liquid-FreeWater")) {
    ramp(first, ids[0], h.LF1, h.OUT_P_AV);
  } else if (is(h.VALIDPHASES, "Vapor-Liquid-FreeWater")) {
    m.eq(first + 1, h.VL1F == h.LF1 + h.VF);
    ramp(first + 2, ids[1], h.VL1F, h.OUT_P_AV);
  }
  ramp(first + 3, ids[2], h.LF2, h.OUT_WD_AV);
}

// What the main outlet carries while the second liquid is decanted:
// liquid 1 (statements first, first + 1), or with vapour the two weighed
// by their fractions (first + 2, first + 3); other phase sets nothing.
template <class Mode, class Holder>
void UndecantedOutlet(Mode& m, Holder& h, int first) {
  using namespace vandor::dsl;
  if (is(h.VALIDPHASES, "Liquid-FreeWater")) {
    for (const char* c : each(h.ComponentList)) m.eq(first, h.OUT_P_Z(c) == h.X1(c));
    m.eq(first + 1, h.OUT_P_H == h.HL1);
  } else if (is(h.VALIDPHASES, "Vapor-Liquid-FreeWater")) {
    for (const char* c : each(h.ComponentList))
      m.eq(first + 2, h.OUT_P_Z(c) * (h.VF + h.LF1) == h.VF * h.Y(c) + h.LF1 * h.X1(c));
    m.eq(first + 3, h.OUT_P_H * (h.VF + h.LF1) == h.VF * h.HV + h.LF1 * h.HL1);
  }
}

}  // namespace vandor::exchangers
