// Curve statements of the machine models, written from tables.
//
// The pump and compressor curve models read their curves through one
// outside routine per statement and bound what it gives with the base
// library's limit procedure.  Their leaves differ only in which members
// take which argument positions, so each model lists its leaves as rows of
// member pointers and walks them with one routine; the pieces every row
// binds the same way are here:
//  - a vector argument over the curve set (its size, then its elements in
//    the set's order), or over the polynomial curves 1..n;
//  - a matrix argument over the curves 1..rows by a column set (the
//    points 1..n, or the coefficients of a set text), its two sizes curves
//    first, then its elements with the first index running fastest;
//  - a limit statement: input 1 bounded by a lower and an upper limit into
//    the output, every position by reference.
// Bindings run in set-up and pattern only, never while evaluating.
#pragma once
#include <string>

#include "boundary/dsl.h"
#include "platform/base/property_procedures.h"
#include "platform/base/variable_types.h"

namespace vandor::curves {

// Element (i, j) of a table, or the sentinel with a lookup error naming it.
inline ZQ_VarParam& Cell(ZQ_BASE_II& table, int i, int j) {
  if (auto* e = dynamic_cast<ZQ_VarParam*>(table.Find(i, j))) [[likely]]
    return *e;
  vandor::ReportMissing("no element " + table.PathName() + "(" + std::to_string(i) + "," +
                        std::to_string(j) + ")");
  return vandor::Sentinel<ZQ_NOTYPE>();
}

// A vector argument: array(i) for each i of the curve set.
template <class P, class Array>
void Vector(P& p, const ZQ_INTEGERSET& curves, Array& array) {
  p.Argument();
  p.SetDimensionSize(curves.v().SetSize());
  for (int i : vandor::dsl::each(curves)) p.Element(array(i));
}

// A vector argument over the polynomial curves: list(c) for c in 1..n.
template <class P, class List>
void Vector(P& p, int n, List& list) {
  p.Argument();
  p.SetDimensionSize(n < 0 ? 0 : n);
  for (int c = 1; c <= n; ++c) p.Element(list(c));
}

// A matrix argument: table(i, j) for i in 1..rows and j in `columns`, the
// first index running fastest.
template <class P>
void Matrix(P& p, ZQ_BASE_II& table, int rows, const ZQ_SetValue& columns) {
  p.Argument();
  p.SetDimensionSize(rows < 0 ? 0 : rows);
  p.SetDimensionSize(columns.SetSize());
  for (int j : vandor::dsl::each(vandor::dsl::ints(columns)))
    for (int i = 1; i <= rows; ++i) p.Element(Cell(table, i, j));
}

// The points 1..n of a table, and the four coefficients of a polynomial
// curve, as the model's sets give them.
inline ZQ_SetValue Points(int n) { return ZQ_IntSetValue(1, n); }
inline ZQ_SetValue Coefficients() { return ZQ_IntSetValue("1\":4\""); }

// `out` = `in` limited to [lower, upper], statement `number` ("ZQ_Eqn<n>").
template <class M>
void Limit(M& m, int number, int id, ZQ_VarParam& in, ZQ_VarParam& lower, ZQ_VarParam& upper,
           ZQ_VarParam& out) {
  m.template call<ZQProc_PLIMIT>(number, id, 0, 0, nullptr, [&](ZQProc_PLIMIT& p) {
    p.Argument(in);
    p.Argument(lower);
    p.Argument(upper);
    p.Argument(out);
  });
}

// Curves read at the flow over the shaft speed (the flow per speed, the
// flow coefficient by the tip speed, or, by the similarity laws, the flow
// at the reference speed, which grows as the speed falls) have no point
// for a machine at rest: a given speed at or below 0 is refused before
// any solve, and before a ramp or a step of the run takes it there,
// naming what reads it and what to give instead: `read` says what the
// curves are read at, `instead` the configuration that holds a machine
// at rest.
template <class M, class Speed>
void RefuseSpeedAtRest(M& m, Speed& speed, const char* read, const char* instead) {
  using namespace vandor::dsl;
  m.refuseGiven(
      speed <= 0.0,
      [&] {
        return m.model.PathName() + ": the curves are read at " + std::string(read) + ", which has no value at " +
               speed.Name() + " = {} rpm: a machine at rest has no point on them; give a speed above 0 (a trip "
               "ramps it down to a small one), or " + instead;
      },
      speed);
}

}  // namespace vandor::curves
