// The fixed-temperature coolant cells: their equations and exports.
#include "boundary/dsl.h"
#include "models/reactors/coolant/cell_duty.h"
#include "models/reactors/coolant/tcool.h"

// Three groups: the cell length, the duty of cell 1 against the process
// inlet, and the duties of cells 2 .. NPTS against the cell before.  The
// products are grouped from the left as the host receives them.
template <class M>
void ZQ_TUBREX_TCOOL::equationsBody(M& m) {
  using namespace vandor::dsl;
  if (!vandor::coolant::HasCells(m, *this)) return;
  using vandor::coolant::TubeDuty;
  auto duty = [&](int i, ZQ_TEMPERATURE& before) {
    return Q(i) - TubeDuty(*this, 0.5 * (T_CELL(i) + before) - T_COOL);
  };
  m.block(1, [&] { m.eq(1, vandor::coolant::CellLength(*this)); });
  m.block(2, [&] { m.eq(2, duty(1, T_CELL0)); });
  m.block(3, [&] {
    for (int i : each(NPOINTS))
      if (i != 1) m.eq(3, duty(i, T_CELL(i - 1)));
  });
}

VR_DEFINE_EQUATIONS(ZQ_TUBREX_TCOOL)
VR_MODEL_EXPORTS(TUBREX_TCOOL)
