// The duty a column holdup receives: the specified duty QR, limited near
// the temperature limits by the routine PQSPEC.  Written once for every
// holder with the members QR, T, Q and the links T_MIN, T_MAX, DELTA_T
// (condenser, furnace, decanter); the statement's number, equation id and
// mode are the holder's own.
#pragma once
#include "boundary/dsl.h"
#include "procedures/utilities.h"

namespace vandor::column {
template <class M, class Holder>
void AppliedDuty(M& m, int number, int eqnId, int mode, Holder& h) {
  m.template call<ZQProc_PQSPEC>(number, eqnId, 0, mode, nullptr, [&](ZQProc_PQSPEC& p) {
    p.Argument(h.QR);
    p.Argument(h.T);
    p.Argument(*h.T_MIN);
    p.Argument(*h.T_MAX);
    p.Argument(*h.DELTA_T);
    p.Argument(h.Q);
  });
}
}  // namespace vandor::column
