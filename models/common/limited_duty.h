// The applied duty of the column holdups (condenser, furnace, pumparound,
// decanter): the specified duty QR, faded out near the temperature limits.
#pragma once
#include "boundary/dsl.h"
#include "procedures/utilities.h"

namespace vandor::column {

// Statement `number`: Q from QR at T within the global limits T_MIN and
// T_MAX and the band DELTA_T (ZQProc_PQSPEC, procedure mode `mode`), over
// the holder's own members of those names.
template <class M, class Model>
void LimitedDuty(M& m, int number, int eqnId, int mode, Model& model) {
  m.template call<ZQProc_PQSPEC>(number, eqnId, 0, mode, nullptr, [&](ZQProc_PQSPEC& p) {
    p.Argument(model.QR);
    p.Argument(model.T);
    p.Argument(*model.T_MIN);
    p.Argument(*model.T_MAX);
    p.Argument(*model.DELTA_T);
    p.Argument(model.Q);
  });
}

}  // namespace vandor::column
