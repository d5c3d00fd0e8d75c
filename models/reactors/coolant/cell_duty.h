// What the cell-wise coolants share: the cell length and the duty through
// the tube walls of one cell, as the host receives them (every product
// grouped from the left: UCF6 * U, NTUBE * PI, DIAM * DX, then the driving
// force).  A coolant supplies U, NTUBE, DIAM, DX, L, NPTS and the global
// links PI and UCF6.  The flowsheet-wide defaults of the coolants with
// all eight global links come here too.
#pragma once
#include <string>

#include "boundary/dsl.h"

namespace vandor::coolant {

// Statements 1 to 8: the eight global links' defaults.
template <class A, class Model>
void FlowsheetDefaults(A& a, Model& c) {
  a(1, *c.EPS, 1e-05);
  a(2, *c.P_MIN, 1e-05);
  a(3, *c.PI, 3.141593);  // as the flowsheet has always had it, not full precision
  a(4, *c.UCF1, 3600.0);
  a(5, *c.UCF12, 273.15);
  a(6, *c.UCF13, 0.0001);
  a(7, *c.UCF3, 100000.0);
  a(8, *c.UCF6, 0.0036);
}

// Whether the coolant has a cell.  With fewer the cell length would divide
// by zero and the equations address cell 1: the walk stops, naming the
// model and NPTS.
template <class M, class Model>
bool HasCells(M& m, Model& c) {
  const int n = c.NPTS.v();
  if (n >= 1) return true;
  m.fail(-1, c.PathName() + ": NPTS is " + std::to_string(n) + ", at least 1 cell is needed");
  return false;
}

// The cell length: DX = L / NPTS, the integer NPTS a term of its own.
template <class Model>
auto CellLength(Model& c) {
  using namespace vandor::dsl;
  return c.DX - c.L / c.NPTS;
}

// The duty of one cell with the driving force `drive`.
template <class Model, class Drive>
auto TubeDuty(Model& c, const Drive& drive) {
  using namespace vandor::dsl;
  ZQ_REALPARAMETER &ucf6 = *c.UCF6, &pi = *c.PI;
  return ucf6 * c.U * (c.NTUBE * pi * (c.DIAM * c.DX * drive));
}

}  // namespace vandor::coolant
