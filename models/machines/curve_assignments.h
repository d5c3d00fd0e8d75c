// Assignments the machine curve models share: the version rule, the curve
// counts, the fixing of curve tables and the old-version copy of the
// performance flows into the efficiency tables.  Each takes the sequence
// number of its first statement; the models differ in where these stand.
#pragma once
#include "boundary/dsl.h"

namespace vandor::curves {

// BLOCKVERSION "11.1" (seq), then LATESTVERSION (seq + 1): the larger
// leading integer of the flowsheet's and the block's version texts.
template <class A, class M>
void Versions(A& a, int seq, M& m) {
  a(seq, m.BLOCKVERSION, "11.1");
  a(seq + 1, m.LATESTVERSION,
    vandor::max(vandor::StringToInteger((*m.VNVERSION).v()),
                vandor::StringToInteger(m.BLOCKVERSION.v())));
}

// One curve of `points` points for performance and efficiency (seq to
// seq + 2), the curve set (seq + 3) and each curve's points (seq + 4,
// seq + 5), over the set as it now stands.
template <class A, class M>
void CurveCounts(A& a, int seq, M& m, int points) {
  a(seq, m.NCURVE, 1);
  a(seq + 1, m.NPOINT, points);
  a(seq + 2, m.NPOINTE, points);
  a(seq + 3, m.NCURVES, ZQ_IntSetValue(1, m.NCURVE.v()));
  for (int i : vandor::dsl::each(m.NCURVES)) a(seq + 4, m.NPOINTS(i), m.NPOINT.v());
  for (int i : vandor::dsl::each(m.NCURVES)) a(seq + 5, m.NPOINTSE(i), m.NPOINTE.v());
}

// Specification 4 on table(i, j) for i in 1..rows and j in 1..columns,
// ranges built from the counts as they now stand.
template <class A, class Table>
void Fix(A& a, int seq, Table& table, int rows, int columns) {
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j) a(seq, table(i, j).SPEC(), ZQ_Fixed);
}

// The same for several tables, one sequence number each from `seq` on.
template <class A, class... Tables>
void Fix(A& a, int seq, int rows, int columns, Tables&... tables) {
  (Fix(a, seq++, tables, rows, columns), ...);
}

// By FLOWVAR, the performance flows into the efficiency flows (seq to
// seq + 3 for volume flow, mass flow, flow per speed, flow coefficient),
// over 1..NCT by 1..NPT; points the efficiency table does not have are
// skipped.
template <class A, class M>
void CopyEfficiencyFlows(A& a, int seq, M& m) {
  using vandor::dsl::is;
  auto copy = [&](int s, auto& to, auto& from) {
    for (int i = 1; i <= m.NCT.v(); ++i)
      for (int j = 1; j <= m.NPT.v(); ++j) a(s, to(i, j), from(i, j).v());
  };
  if (is(m.FLOWVAR, "Vol-Flow"))
    copy(seq, m.VOLFLOWTABE, m.VOLFLOWTAB);
  else if (is(m.FLOWVAR, "Mass-Flow"))
    copy(seq + 1, m.MASSFLOWTABE, m.MASSFLOWTAB);
  else if (is(m.FLOWVAR, "Vol-Flow/N"))
    copy(seq + 2, m.VOLFLOWNTABE, m.VOLFLOWNTAB);
  else if (is(m.FLOWVAR, "Flow-Coeff"))
    copy(seq + 3, m.FLOWCOEFTABE, m.FLOWCOEFTAB);
}

// The flow points of a table whose type lets them below 0 (flow per
// speed): flows through the machine only enter, so each point is at
// least 0.  Elements made later are bounded in the next build round.
template <class Table>
void PointsNotNegative(Table& table, int rows, int columns) {
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j)
      if (auto* e = table.Element(i, j)) e->RequireNotNegative(true);
}

}  // namespace vandor::curves
