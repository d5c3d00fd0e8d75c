#include "zek_ida_start.h"

#include <suitesparse/btf.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>
#include <tuple>
#include <utility>

#include "zek_assembly.h"
#include "zek_matching.h"
#include "zek_solver.h"

namespace zek {

namespace {
// Newton's correction dk of IDA's unknown k taken (on its derivative
// where it is a state's), and its square in IDA's weighted norm: a state's
// derivative weighed over h, IDA's measure of the first step.
double Correct(const IdaStartMap& map, int k, double dk, double h, double relTol, const double* absTol, double* yv,
               double* ypv) {
  const double w = 1.0 / (relTol * std::fabs(yv[k]) + absTol[k]);
  if (map.stateDerivative[static_cast<size_t>(k)] >= 0) {
    ypv[k] += dk;
    return (dk * h * w) * (dk * h * w);
  }
  yv[k] += dk;
  return (dk * w) * (dk * w);
}

bool finite(const std::vector<double>& v) {
  for (double e : v)
    if (!std::isfinite(e)) return false;
  return true;
}
}  // namespace

// The matrix of a start's unknowns (the algebraic unknowns' values and the
// states' derivatives, the states held), its rows and columns mapped into
// a square system of m (-1: left out), factorised by KLU.  With a span
// h > 0 a state moves by h times its derivative's correction: the matrix
// of a backward-Euler step of h, by the derivatives.
class IdaStart::Matrix {
 public:
  // `only`: the triplets to look at (null: all of them).
  Matrix(const IdaStartMap& a, const std::vector<int>& rowTo, const std::vector<int>& columnTo, int m,
         double h = 0.0, const std::vector<size_t>* only = nullptr)
      : m_a(a), m_rowTo(rowTo), m_columnTo(columnTo), m_m(m), m_h(h) {
    std::vector<std::tuple<int, int, size_t>> entries;  // column, row, triplet
    const size_t count = only != nullptr ? only->size() : a.slot.size();
    for (size_t e = 0; e < count; ++e) {
      const size_t t3 = only != nullptr ? (*only)[e] : e;
      if (a.slot[t3] < 0 || (a.ofState[t3] && h == 0.0)) continue;
      const int k = columnTo[static_cast<size_t>(a.UnknownOf(a.slot[t3]))];
      const int r = rowTo[static_cast<size_t>(a.rowIndex[static_cast<size_t>(a.slot[t3])])];
      if (k >= 0 && r >= 0) entries.emplace_back(k, r, t3);
    }
    std::sort(entries.begin(), entries.end());
    std::vector<int> colStart(static_cast<size_t>(m) + 1, 0), rowIndex;
    for (size_t e = 0; e < entries.size(); ++e) {
      const auto [k, r, t3] = entries[e];
      if (e == 0 || std::get<0>(entries[e - 1]) != k || std::get<1>(entries[e - 1]) != r) {
        rowIndex.push_back(r);
        ++colStart[static_cast<size_t>(k) + 1];
      }
      m_triplet.push_back(t3);
      m_position.push_back(static_cast<int>(rowIndex.size()) - 1);
    }
    for (int k = 0; k < m; ++k) colStart[static_cast<size_t>(k) + 1] += colStart[static_cast<size_t>(k)];
    m_values.assign(rowIndex.size(), 0.0);
    m_ok = m > 0 && m_lu.Analyze(m, colStart.data(), rowIndex.data()) == LinearStatus::Ok;
  }
  // Factorises the system's Jacobian values (the map's values).
  bool Factor() {
    if (!m_ok) return false;
    std::fill(m_values.begin(), m_values.end(), 0.0);
    for (size_t e = 0; e < m_triplet.size(); ++e)
      m_values[static_cast<size_t>(m_position[e])] += m_a.values[m_triplet[e]] * (m_a.ofState[m_triplet[e]] ? m_h : 1.0);
    return m_lu.Factor(m_values.data()) == LinearStatus::Ok;
  }
  // The correction of each start unknown (by IDA unknown, 0 where left
  // out) that takes the residuals `f` of the rows kept to 0.
  bool Solve(const std::vector<double>& f, std::vector<double>& correction) {
    std::vector<double> b(static_cast<size_t>(m_m), 0.0);
    for (size_t i = 0; i < m_rowTo.size(); ++i)
      if (m_rowTo[i] >= 0) b[static_cast<size_t>(m_rowTo[i])] = -f[i];
    if (m_lu.Solve(b.data()) != LinearStatus::Ok) return false;
    correction.assign(m_columnTo.size(), 0.0);
    for (size_t k = 0; k < m_columnTo.size(); ++k)
      if (m_columnTo[k] >= 0) correction[k] = b[static_cast<size_t>(m_columnTo[k])];
    return true;
  }
  // The same for a matrix of a part of the system: the rows kept and the
  // start unknowns solved listed, the corrections of those alone written.
  bool SolvePart(const std::vector<double>& f, const std::vector<int>& rows, const std::vector<int>& unknowns,
                 std::vector<double>& correction) {
    m_b.assign(static_cast<size_t>(m_m), 0.0);
    for (int i : rows) m_b[static_cast<size_t>(m_rowTo[static_cast<size_t>(i)])] = -f[static_cast<size_t>(i)];
    if (m_lu.Solve(m_b.data()) != LinearStatus::Ok) return false;
    for (int k : unknowns) correction[static_cast<size_t>(k)] = m_b[static_cast<size_t>(m_columnTo[static_cast<size_t>(k)])];
    return true;
  }

 private:
  const IdaStartMap& m_a;
  const std::vector<int>& m_rowTo;
  const std::vector<int>& m_columnTo;
  int m_m;
  double m_h;
  KluSolver m_lu;
  std::vector<size_t> m_triplet;
  std::vector<int> m_position;
  std::vector<double> m_values, m_b;
  bool m_ok = false;
};

// A part of the start (LimitTo): its unknowns, closed over what their
// equations read; of them those Partial solves, each with the row that
// gives it, and the triplets of those rows; what the part reads; and the
// maps of the rows and unknowns into the part's matrix (-1 outside the
// part), of the system's size and kept from one part to the next.
struct IdaStart::Part {
  explicit Part(int n)
      : rowTo(static_cast<size_t>(n), -1), columnTo(static_cast<size_t>(n), -1), correction(static_cast<size_t>(n), 0.0) {}
  std::vector<int> unknowns, solved, rows, reads;
  std::vector<size_t> triplets;
  std::vector<int> rowTo, columnTo;
  std::vector<double> correction, saved;
  std::unique_ptr<Matrix> matrix;
  // The maps back to -1, the lists emptied.
  void Clear() {
    matrix.reset();
    for (int i : rows) rowTo[static_cast<size_t>(i)] = -1;
    for (int k : solved) columnTo[static_cast<size_t>(k)] = -1;
    for (auto* list : {&unknowns, &solved, &rows, &reads}) list->clear();
    triplets.clear();
  }
};

IdaStart::IdaStart(IdaStartMap map) : m_map(std::move(map)) {
  m_identity.resize(static_cast<size_t>(m_map.n));
  std::iota(m_identity.begin(), m_identity.end(), 0);
}

IdaStart::~IdaStart() = default;

bool IdaStart::Analyse() {
  const int n = m_map.n;
  const std::vector<int>& slot = m_map.slot;
  const std::vector<char>& ofState = m_map.ofState;
  // The row of a triplet that has a slot.
  auto rowOf = [&](size_t t) { return static_cast<int>(m_map.rowIndex[static_cast<size_t>(slot[t])]); };
  // The branches in force at the start point: a conditional's row reads
  // only what its branch in force reads (a liquid-full element's pressure
  // relation stands in no matching while the element holds vapour).
  m_idle.clear();
  if (m_map.sys.ModelJacobian(m_map.sys.Point(), m_map.values.data())) m_idle = m_map.sys.IdleTriplets();
  // The pattern of the consistent start: an algebraic unknown's column of
  // dF/dy, a state's of dF/dy'.
  // By columns, each column's rows in the triplets' order: counted, then
  // placed.  Each slot's column is read off the compressed columns once.
  std::vector<int> unknownOf(m_map.rowIndex.size());
  for (int k = 0; k < n; ++k)
    for (int e = m_map.colStart[static_cast<size_t>(k)]; e < m_map.colStart[static_cast<size_t>(k) + 1]; ++e)
      unknownOf[static_cast<size_t>(e)] = k;
  auto taken = [&](size_t t) { return slot[t] >= 0 && !ofState[t] && !idle(t); };
  std::vector<int> ap(static_cast<size_t>(n) + 1, 0);
  for (size_t t = 0; t < slot.size(); ++t)
    if (taken(t)) ++ap[static_cast<size_t>(unknownOf[static_cast<size_t>(slot[t])]) + 1];
  for (int k = 0; k < n; ++k) ap[static_cast<size_t>(k) + 1] += ap[static_cast<size_t>(k)];
  std::vector<int> ai(static_cast<size_t>(ap[static_cast<size_t>(n)]));
  {
    std::vector<int> next(ap.begin(), ap.end() - 1);
    for (size_t t = 0; t < slot.size(); ++t)
      if (taken(t)) ai[static_cast<size_t>(next[static_cast<size_t>(unknownOf[static_cast<size_t>(slot[t])])]++)] = rowOf(t);
  }
  const Matching matching = MaximumMatching(n, n, ap.data(), ai.empty() ? nullptr : ai.data());
  const std::vector<int>& match = matching.rowMatch;
  m_higherIndex.assign(static_cast<size_t>(n), 0);
  m_index = 1;
  if (matching.matched == n) return true;
  structuralIndex(match);
  m_rowMatch = match;
  // The algebraic unknowns of the under-determined block: what the
  // equations leave open once the states are held.  A state's column there
  // is its derivative's, whose correction in a step is the state's own
  // divided by the step: the state's correction counts in full.
  std::vector<int> tripletRows(ai.begin(), ai.end()), tripletCols;
  for (int k = 0; k < n; ++k) tripletCols.insert(tripletCols.end(), ap[k + 1] - ap[k], k);
  const Singularity parts = CoarseParts(n, n, tripletRows, tripletCols, match);
  for (int k : parts.underCols)
    m_higherIndex[static_cast<size_t>(k)] = m_map.stateDerivative[static_cast<size_t>(k)] < 0;
  // The over-determined part: equations that, the states held, constrain
  // the states themselves (a gas holdup whose pressure an inlet's friction
  // fixes).  Which of its equations the matching leaves over is the
  // matching's choice; those are left to the run's states, all others are
  // solved.  They are moved, along alternating paths, onto equations that
  // read a state: the states' own constraints (the holdup's equation of
  // state) are then what IDA's first step meets, and the rest of the part
  // (an inlet's flash) follows the new inputs.  Left with an equation that
  // reads no state, the part would keep that equation's error through the
  // run; where no such path exists, the part is held as it stands.
  std::vector<std::vector<int>> ofRow(static_cast<size_t>(n));
  std::vector<char> readsState(static_cast<size_t>(n), 0);
  for (size_t t = 0; t < slot.size(); ++t) {
    if (slot[t] < 0) continue;
    const auto row = static_cast<size_t>(rowOf(t));
    if (ofState[t]) {
      readsState[row] = 1;
      continue;
    }
    ofRow[row].push_back(unknownOf[static_cast<size_t>(slot[t])]);
  }
  std::vector<int> columnMatch(static_cast<size_t>(n), -1);
  for (int i = 0; i < n; ++i)
    if (m_rowMatch[static_cast<size_t>(i)] >= 0) columnMatch[static_cast<size_t>(m_rowMatch[static_cast<size_t>(i)])] = i;
  std::vector<int> reachedBy(static_cast<size_t>(n), -1), seen(static_cast<size_t>(n), -1);
  // Breadth-first from an equation left over to the nearest matched one
  // that reads a state; that one is then left over instead.
  auto moveOnto = [&](int from) {
    std::vector<int> queue{from};
    seen[static_cast<size_t>(from)] = from;
    for (size_t head = 0; head < queue.size(); ++head) {
      const int row = queue[head];
      for (int c : ofRow[static_cast<size_t>(row)]) {
        const int partner = columnMatch[static_cast<size_t>(c)];
        if (partner < 0 || seen[static_cast<size_t>(partner)] == from) continue;
        seen[static_cast<size_t>(partner)] = from;
        reachedBy[static_cast<size_t>(partner)] = row;
        if (!readsState[static_cast<size_t>(partner)]) {
          queue.push_back(partner);
          continue;
        }
        // Each row on the path takes the column it reached the next by.
        int carry = m_rowMatch[static_cast<size_t>(partner)];
        m_rowMatch[static_cast<size_t>(partner)] = -1;
        for (int r = partner; r != from;) {
          const int previous = reachedBy[static_cast<size_t>(r)];
          const int own = m_rowMatch[static_cast<size_t>(previous)];
          m_rowMatch[static_cast<size_t>(previous)] = carry;
          columnMatch[static_cast<size_t>(carry)] = previous;
          carry = own;
          r = previous;
        }
        return true;
      }
    }
    return false;
  };
  std::vector<std::vector<int>> byColumn(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k)
    byColumn[static_cast<size_t>(k)].assign(ai.begin() + ap[static_cast<size_t>(k)], ai.begin() + ap[static_cast<size_t>(k) + 1]);
  holdWhatFeedsTheStates(byColumn, ofRow, columnMatch);
  m_statesJump = !parts.overRows.empty();
  for (int i : parts.overRows)
    if (m_rowMatch[static_cast<size_t>(i)] < 0 && !readsState[static_cast<size_t>(i)] && !moveOnto(i)) {
      for (int r : parts.overRows) m_rowMatch[static_cast<size_t>(r)] = -1;
      m_statesJump = false;
      break;
    }
  return false;
}

// The unknowns a restart of higher index holds are the freedom of the
// under-determined part, and which of them the matching leaves unmatched
// is its choice.  Held, they must leave the rest determined in number as
// well as in structure.  A stirred tank held at its level and pressure
// has its outflows there beside its product's composition and enthalpy:
// matched to the product's mix, the outflows are given only in their
// ratio (the mix is of degree one in them), the start's matrix is
// singular, and the restart after a step of its duty started from the
// point before it, its first step extrapolating the duty's whole change.
// What the equations leave open is what feeds the states: the flows
// into their balances, which the constraints on the states settle over
// the step.  An unmatched unknown of that part that feeds no balance is
// matched instead, along an alternating path, to the nearest row whose
// matched unknown does; that unknown is held.
void IdaStart::holdWhatFeedsTheStates(const std::vector<std::vector<int>>& rowsOf,
                                      const std::vector<std::vector<int>>& unknownsOf,
                                      std::vector<int>& columnMatch) {
  const int n = m_map.n;
  auto state = [&](int k) { return m_map.stateDerivative[static_cast<size_t>(k)] >= 0; };
  // An algebraic unknown of the under-determined part read by a row that
  // reads a state's derivative.
  std::vector<char> feeds(static_cast<size_t>(n), 0);
  for (const std::vector<int>& row : unknownsOf) {
    if (std::none_of(row.begin(), row.end(), state)) continue;
    for (int k : row)
      if (!state(k) && m_higherIndex[static_cast<size_t>(k)]) feeds[static_cast<size_t>(k)] = 1;
  }
  std::vector<int> viaRow(static_cast<size_t>(n), -1), from(static_cast<size_t>(n), -1), seen(static_cast<size_t>(n), -1);
  std::vector<int> queue;
  for (int c = 0; c < n; ++c) {
    if (columnMatch[static_cast<size_t>(c)] >= 0 || !m_higherIndex[static_cast<size_t>(c)] || feeds[static_cast<size_t>(c)])
      continue;
    // Breadth first from c through the rows that read it to their
    // matched unknowns, to the nearest that feeds a balance.
    queue.assign(1, c);
    seen[static_cast<size_t>(c)] = c;
    int end = -1;
    for (size_t head = 0; head < queue.size() && end < 0; ++head) {
      const int k = queue[head];
      for (int r : rowsOf[static_cast<size_t>(k)]) {
        const int u = m_rowMatch[static_cast<size_t>(r)];
        if (u < 0 || seen[static_cast<size_t>(u)] == c) continue;
        seen[static_cast<size_t>(u)] = c;
        viaRow[static_cast<size_t>(u)] = r;
        from[static_cast<size_t>(u)] = k;
        if (feeds[static_cast<size_t>(u)]) {
          end = u;
          break;
        }
        queue.push_back(u);
      }
    }
    if (end < 0) continue;
    // Each row on the path takes the unknown it was reached from.
    columnMatch[static_cast<size_t>(end)] = -1;
    for (int u = end; u != c;) {
      const int r = viaRow[static_cast<size_t>(u)], k = from[static_cast<size_t>(u)];
      m_rowMatch[static_cast<size_t>(r)] = k;
      columnMatch[static_cast<size_t>(k)] = r;
      u = k;
    }
  }
}

// Pantelides' method (1988) on the step system's pattern.  The start's
// unknowns are the highest derivatives at the outset (a state's first
// derivative, an algebraic unknown's value) and its maximum matching the
// first assignment of equations to them.  An equation that no augmenting
// path assigns (a constraint on states alone) is differentiated, and with
// it every equation the search met; the unknowns the search met take one
// derivative more, each keeping the equation it was assigned to, now
// differentiated.  An equation of order c, of a row that reads unknown k up
// to its derivative d, reads k's derivatives up to d + c: the highest one
// where that reaches k's order.
void IdaStart::structuralIndex(const std::vector<int>& match) {
  const int n = m_map.n;
  // Per row, each unknown it reads and the highest derivative it reads of it.
  std::vector<std::vector<std::pair<int, int>>> reads(static_cast<size_t>(n));
  for (size_t t = 0; t < m_map.slot.size(); ++t) {
    if (m_map.slot[t] < 0 || idle(t)) continue;
    const int row = static_cast<int>(m_map.rowIndex[static_cast<size_t>(m_map.slot[t])]);
    const int k = m_map.UnknownOf(m_map.slot[t]);
    const bool state = m_map.stateDerivative[static_cast<size_t>(k)] >= 0;
    // A state's entry is of its value or of its derivative.
    const int d = state && !m_map.ofState[t] ? 1 : 0;
    auto& r = reads[static_cast<size_t>(row)];
    auto at = std::find_if(r.begin(), r.end(), [k](const auto& e) { return e.first == k; });
    if (at == r.end()) r.emplace_back(k, d);
    else at->second = std::max(at->second, d);
  }
  std::vector<int> order(static_cast<size_t>(n)), assigned(static_cast<size_t>(n), -1);
  for (int k = 0; k < n; ++k) order[static_cast<size_t>(k)] = m_map.stateDerivative[static_cast<size_t>(k)] >= 0 ? 1 : 0;
  std::vector<int> times(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i)
    if (match[static_cast<size_t>(i)] >= 0) assigned[static_cast<size_t>(match[static_cast<size_t>(i)])] = i;
  auto highest = [&](int row, const std::pair<int, int>& e) {
    return order[static_cast<size_t>(e.first)] <= e.second + times[static_cast<size_t>(row)];
  };
  // The search, depth first without recursion (a chain of holdups is as
  // deep as it is long); `through` is the unknown each level went on by.
  std::vector<int> rowSeen(static_cast<size_t>(n), -1), unknownSeen(static_cast<size_t>(n), -1);
  struct Level {
    int row;
    size_t next;
    int through;
  };
  std::vector<Level> path;
  // The rows and unknowns a search met, for the differentiation after a
  // search that found no path (a walk over all of them would make the
  // index quadratic in a flowsheet's size).
  std::vector<int> rowsMet, unknownsMet;
  auto augment = [&](int root, int stamp) {
    path.assign(1, Level{root, 0, -1});
    rowsMet.assign(1, root);
    unknownsMet.clear();
    rowSeen[static_cast<size_t>(root)] = stamp;
    while (!path.empty()) {
      Level& l = path.back();
      const auto& r = reads[static_cast<size_t>(l.row)];
      // An unassigned highest derivative ends the path.
      if (l.next == 0)
        for (const auto& e : r)
          if (highest(l.row, e) && assigned[static_cast<size_t>(e.first)] < 0) {
            assigned[static_cast<size_t>(e.first)] = l.row;
            for (size_t j = path.size() - 1; j-- > 0;)
              assigned[static_cast<size_t>(path[j].through)] = path[j].row;
            return true;
          }
      int next = -1;
      while (l.next < r.size()) {
        const auto& e = r[l.next++];
        const int k = e.first;
        if (!highest(l.row, e) || unknownSeen[static_cast<size_t>(k)] == stamp) continue;
        unknownSeen[static_cast<size_t>(k)] = stamp;
        unknownsMet.push_back(k);
        next = assigned[static_cast<size_t>(k)];
        if (rowSeen[static_cast<size_t>(next)] != stamp) rowsMet.push_back(next);
        rowSeen[static_cast<size_t>(next)] = stamp;
        l.through = k;
        break;
      }
      if (next >= 0)
        path.push_back(Level{next, 0, -1});
      else
        path.pop_back();
    }
    return false;
  };
  int stamp = 0;
  bool found = true;
  for (int i = 0; i < n && found; ++i) {
    if (match[static_cast<size_t>(i)] >= 0) continue;
    // An index past the number of unknowns is no index: the pattern is
    // singular whatever is differentiated.
    while (!(found = augment(i, stamp)) && times[static_cast<size_t>(i)] < n) {
      for (int r : rowsMet) ++times[static_cast<size_t>(r)];
      for (int k : unknownsMet) ++order[static_cast<size_t>(k)];
      ++stamp;
    }
    ++stamp;
  }
  m_differentiations = times;
  m_index = found ? 1 + *std::max_element(times.begin(), times.end()) : 0;
}

bool IdaStart::Partial(double t, double tout, double relTol, const double* absTol, double* yv, double* ypv) {
  // The equations a maximum matching pairs with an unknown of the start
  // (an algebraic unknown, or a state's derivative) are solved for those
  // unknowns by Newton's method, the states and the unknowns left
  // unmatched held: every equation of the well-determined part, and in the
  // under-determined part all but the freedom the first step then takes
  // up.  Without it an input's step reaches the states' equations only
  // through the unknowns connecting them, left at their old values, and
  // the first step's error is the step times the whole change of the
  // derivatives, which at relTol 1e-10 no ten cuts of IDA's first step
  // reach.  A matrix that is numerically singular leaves the values as
  // they were.
  const int n = m_map.n;
  Assembly& sys = m_map.sys;
  std::vector<int> columnTo(static_cast<size_t>(n), -1), rowTo(static_cast<size_t>(n), -1);
  int m = 0;
  // At index 1 every row and unknown of the start is in it.
  for (int i = 0; i < n; ++i) {
    const int k = m_rowMatch.empty() ? i : m_rowMatch[static_cast<size_t>(i)];
    if (k < 0) continue;
    columnTo[static_cast<size_t>(k)] = m;
    rowTo[static_cast<size_t>(i)] = m++;
  }
  Matrix matrix(m_map, rowTo, columnTo, m);
  const double* av = absTol;
  const std::vector<double> y0(yv, yv + n), yp0(ypv, ypv + n);
  // IDA's test of its own consistent start (0.01 of its Newton test's
  // 0.33), a state's derivative weighed over IDA's measure of the first
  // step.
  const double h = 0.001 * std::fabs(tout - t);
  std::vector<double> d;
  auto settle = [&] {
    constexpr int kIterations = 10;  // as many as IDA gives its consistent start on one matrix
    double last = HUGE_VAL;
    for (int iteration = 0; iteration < kIterations; ++iteration) {
      m_map.load(t, yv, ypv);
      if (!sys.ModelResiduals(sys.Point(), m_map.f.data()) || !finite(m_map.f) ||
          !sys.ModelJacobian(sys.Point(), m_map.values.data()) || !finite(m_map.values) || !matrix.Factor() ||
          !matrix.Solve(m_map.f, d))
        return false;
      double sum = 0.0;
      for (int k = 0; k < n; ++k) sum += Correct(m_map, k, d[static_cast<size_t>(k)], h, relTol, av, yv, ypv);
      const double norm = std::sqrt(sum / m);
      if (norm <= 0.01 * 0.33) return true;
      // A correction that no longer shrinks (IDA's rate bound of 0.9) has
      // reached the round-off of the equations: where that is within the
      // bound of IDA's own Newton test of a step (0.33), the first step's
      // corrector takes it as converged, and the point is as consistent as
      // one can be.  At relTol 1e-10 a column's restart after a feed step
      // stood at a tenth of that bound, four times the start's own test,
      // iteration after iteration; taken as not converged, the restart left
      // the old point, from which no first step converged.
      if (norm <= 0.33 && norm > 0.9 * last) return true;
      last = norm;
    }
    return false;
  };
  bool settled = settle();
  if (settled && m_statesJump) {
    // The equations left over read states (a holdup that its pressure
    // fixes): an input's step moves those states at once, as an impulse
    // in the unknowns that feed them (an inflow).  A backward-Euler step
    // of a span far below any of the model's times, from the settled
    // derivatives, gives that move to first order, in the direction the
    // model's own balances take it (the new feed's composition and
    // enthalpy); the states take it, and the rest settles at them again.
    // IDA's first step would otherwise count the move as its local error,
    // beyond any step's tolerance at relTol 1e-10.
    const double span = std::sqrt(DBL_EPSILON) * std::max({std::fabs(t), std::fabs(tout - t), 1e-12});
    Matrix step(m_map, m_identity, m_identity, n, span);
    m_map.load(t, yv, ypv);
    if (sys.ModelResiduals(sys.Point(), m_map.f.data()) && finite(m_map.f) &&
        sys.ModelJacobian(sys.Point(), m_map.values.data()) && finite(m_map.values) && step.Factor() &&
        step.Solve(m_map.f, d)) {
      for (int k = 0; k < n; ++k)
        if (m_map.stateDerivative[static_cast<size_t>(k)] >= 0) yv[k] += span * d[static_cast<size_t>(k)];
      settled = settle();
    }
  }
  if (settled) return true;
  // Not converged: the values as they were.
  std::copy(y0.begin(), y0.end(), yv);
  std::copy(yp0.begin(), yp0.end(), ypv);
  return false;
}

bool IdaStart::ByBlocks(double t, double tout, double relTol, const double* absTol, double* yv, double* ypv) {
  // The start's unknowns (the algebraic unknowns' values, the states'
  // derivatives) in block triangular order, the states held, each block
  // solved by Newton's method at the values the blocks before it settled.
  // A whole-system iteration from a point far from the new one extrapolates
  // every equation from the old point at once: a stirred tank shut in and
  // opened by a step leans its product's mix on the contents' state below
  // 1e-5 kmol/h, where the mix does not follow the flow, and its first
  // iterate weighs the reopened outflows against that shortfall, taking
  // the product's molar volume to 1e6 times its size.  Solved in order,
  // the outflows stand at their new values before the product's block
  // mixes them.
  const int n = m_map.n;
  Assembly& sys = m_map.sys;
  std::vector<std::vector<int>> rowsOf(static_cast<size_t>(n));
  std::vector<std::vector<size_t>> tripletsOf(static_cast<size_t>(n));
  for (size_t t3 = 0; t3 < m_map.slot.size(); ++t3) {
    if (m_map.slot[t3] < 0 || m_map.ofState[t3]) continue;
    const auto k = static_cast<size_t>(m_map.UnknownOf(m_map.slot[t3]));
    rowsOf[k].push_back(static_cast<int>(m_map.rowIndex[static_cast<size_t>(m_map.slot[t3])]));
    tripletsOf[k].push_back(t3);
  }
  std::vector<int> ap(1, 0), ai;
  for (auto& rows : rowsOf) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    ai.insert(ai.end(), rows.begin(), rows.end());
    ap.push_back(static_cast<int>(ai.size()));
  }
  if (n == 0 || ai.empty()) return false;
  std::vector<int> P(static_cast<size_t>(n)), Q(static_cast<size_t>(n)), R(static_cast<size_t>(n) + 1),
      work(5 * static_cast<size_t>(n));
  double done = 0.0;
  int matched = 0;
  const int blocks = btf_order(n, ap.data(), ai.data(), 0.0, &done, P.data(), Q.data(), R.data(), &matched, work.data());
  if (matched < n) return false;
  const std::vector<double> y0(yv, yv + n), yp0(ypv, ypv + n);
  // A state's derivative weighed over IDA's measure of the first step, as
  // in Partial.
  const double h = 0.001 * std::fabs(tout - t);
  std::vector<int> rowTo(static_cast<size_t>(n), -1), columnTo(static_cast<size_t>(n), -1);
  std::vector<size_t> triplets;
  std::vector<double> d;
  bool ok = true;
  // A(P, Q) is upper block triangular: the last block depends on no other.
  for (int b = blocks - 1; b >= 0 && ok; --b) {
    const int m = R[static_cast<size_t>(b) + 1] - R[static_cast<size_t>(b)];
    triplets.clear();
    for (int j = 0; j < m; ++j) {
      const auto at = static_cast<size_t>(R[static_cast<size_t>(b)] + j);
      const auto k = static_cast<size_t>(BTF_UNFLIP(Q[at]));
      rowTo[static_cast<size_t>(P[at])] = j;
      columnTo[k] = j;
      triplets.insert(triplets.end(), tripletsOf[k].begin(), tripletsOf[k].end());
    }
    {
      Matrix matrix(m_map, rowTo, columnTo, m, 0.0, &triplets);
      constexpr int kIterations = 10;
      double last = HUGE_VAL;
      ok = false;
      for (int iteration = 0; iteration < kIterations; ++iteration) {
        m_map.load(t, yv, ypv);
        if (!sys.ModelResiduals(sys.Point(), m_map.f.data()) || !finite(m_map.f) ||
            !sys.ModelJacobian(sys.Point(), m_map.values.data()) || !finite(m_map.values) || !matrix.Factor() ||
            !matrix.Solve(m_map.f, d))
          break;
        double sum = 0.0;
        for (int j = 0; j < m; ++j) {
          const int k = BTF_UNFLIP(Q[static_cast<size_t>(R[static_cast<size_t>(b)] + j)]);
          sum += Correct(m_map, k, d[static_cast<size_t>(k)], h, relTol, absTol, yv, ypv);
        }
        const double norm = std::sqrt(sum / m);
        // Partial's tests: IDA's own of its consistent start, or a
        // correction at the equations' round-off within its step's.
        if (norm <= 0.01 * 0.33 || (norm <= 0.33 && norm > 0.9 * last)) {
          ok = true;
          break;
        }
        last = norm;
      }
    }
    for (int j = 0; j < m; ++j) {
      const auto at = static_cast<size_t>(R[static_cast<size_t>(b)] + j);
      rowTo[static_cast<size_t>(P[at])] = -1;
      columnTo[static_cast<size_t>(BTF_UNFLIP(Q[at]))] = -1;
    }
  }
  m_map.load(t, yv, ypv);
  if (ok) return true;
  std::copy(y0.begin(), y0.end(), yv);
  std::copy(yp0.begin(), yp0.end(), ypv);
  m_map.load(t, yv, ypv);
  return false;
}

void IdaStart::Slopes(double t, double tout, const double* yv, double* ypv) {
  // The algebraic unknowns' y', which IDA takes as given and a consistent
  // start does not give (0 at the first start, the last step's at a
  // restart), from the equations' derivative in time along the states'
  // y': the start's matrix times (y'_a, y''_d) = -(dF/dt + dF/dy_d y'_d),
  // that right side by a difference over a short span.  IDA's first
  // step predicts every unknown along its y', and its error test sees the
  // algebraic unknowns' slopes as error: a first step the user gives
  // (0.05 h) would fail it down to the tolerance's own size.
  const int n = m_map.n;
  Assembly& sys = m_map.sys;
  std::vector<double>& f = m_map.f;
  Matrix matrix(m_map, m_identity, m_identity, n);
  std::vector<double> along(yv, yv + n), at;
  const double span = std::sqrt(DBL_EPSILON) * std::max({std::fabs(t), 1e-3 * std::fabs(tout - t), 1e-12});
  for (int k = 0; k < n; ++k)
    if (m_map.stateDerivative[static_cast<size_t>(k)] >= 0) along[static_cast<size_t>(k)] += span * ypv[k];
  m_map.load(t, yv, ypv);
  if (!sys.ModelResiduals(sys.Point(), f.data()) || !finite(f) || !sys.ModelJacobian(sys.Point(), m_map.values.data()) ||
      !finite(m_map.values) || !matrix.Factor())
    return;
  at = f;
  m_map.load(t + span, along.data(), ypv);
  const bool moved = sys.ModelResiduals(sys.Point(), f.data()) && finite(f);
  // The system's values back at the point.
  m_map.load(t, yv, ypv);
  if (!moved) return;
  for (size_t i = 0; i < at.size(); ++i) f[i] = (f[i] - at[i]) / span;
  std::vector<double> slope;
  if (!matrix.Solve(f, slope)) return;
  for (int k = 0; k < n; ++k)
    if (m_map.stateDerivative[static_cast<size_t>(k)] < 0 && std::isfinite(slope[static_cast<size_t>(k)]))
      ypv[k] = slope[static_cast<size_t>(k)];
}

bool IdaStart::partIndex() {
  if (m_partIndexed) return m_partIndexable;
  m_partIndexed = true;
  const int n = m_map.n;
  const std::vector<int>& slot = m_map.slot;
  // Where Partial moves the states (its equations left over read them),
  // its step solves the whole matrix of a backward-Euler step, and a part
  // of it is not what the whole gives: a tank held at its level and
  // pressure whose step matrix is singular as a whole has its states held
  // by Partial, and a part of it that factorises moves them.
  if (n == 0 || m_statesJump) return false;
  std::vector<int> unknownOfSlot(m_map.rowIndex.size());
  for (int k = 0; k < n; ++k)
    for (int e = m_map.colStart[static_cast<size_t>(k)]; e < m_map.colStart[static_cast<size_t>(k) + 1]; ++e)
      unknownOfSlot[static_cast<size_t>(e)] = k;
  m_tripletUnknown.assign(slot.size(), -1);
  m_rowFirst.assign(static_cast<size_t>(n) + 1, 0);
  for (size_t t = 0; t < slot.size(); ++t) {
    if (slot[t] < 0) continue;
    m_tripletUnknown[t] = unknownOfSlot[static_cast<size_t>(slot[t])];
    ++m_rowFirst[static_cast<size_t>(m_map.rowIndex[static_cast<size_t>(slot[t])]) + 1];
  }
  for (int i = 0; i < n; ++i) m_rowFirst[static_cast<size_t>(i) + 1] += m_rowFirst[static_cast<size_t>(i)];
  m_rowTriplets.assign(static_cast<size_t>(m_rowFirst[static_cast<size_t>(n)]), 0);
  {
    std::vector<int> next(m_rowFirst.begin(), m_rowFirst.end() - 1);
    for (size_t t = 0; t < slot.size(); ++t)
      if (slot[t] >= 0)
        m_rowTriplets[static_cast<size_t>(next[static_cast<size_t>(m_map.rowIndex[static_cast<size_t>(slot[t])])]++)] =
            static_cast<int>(t);
  }
  // Which row gives which unknown: the analysis's matching of a structure
  // of higher index; at index 1 a perfect matching of the start's pattern
  // over every branch (the analysis's left out the branches not in force
  // then, and the part must hold on either side of a switch).
  std::vector<int> rowMatch = m_rowMatch;
  if (rowMatch.empty()) {
    // Only the entries of the start's unknowns: a slot that holds no more
    // than a state's value's entries is none of its.
    std::vector<char> startSlot(m_map.rowIndex.size(), 0);
    for (size_t t = 0; t < slot.size(); ++t)
      if (slot[t] >= 0 && !m_map.ofState[t]) startSlot[static_cast<size_t>(slot[t])] = 1;
    std::vector<int> ap(static_cast<size_t>(n) + 1, 0), ai;
    for (int k = 0; k < n; ++k) {
      for (int e = m_map.colStart[static_cast<size_t>(k)]; e < m_map.colStart[static_cast<size_t>(k) + 1]; ++e)
        if (startSlot[static_cast<size_t>(e)]) ai.push_back(m_map.rowIndex[static_cast<size_t>(e)]);
      ap[static_cast<size_t>(k) + 1] = static_cast<int>(ai.size());
    }
    const Matching matching = MaximumMatching(n, n, ap.data(), ai.empty() ? nullptr : ai.data());
    if (matching.matched < n || !matching.complete) return false;
    rowMatch = matching.rowMatch;
  }
  m_rowOf.assign(static_cast<size_t>(n), -1);
  m_partOf = 0;
  for (int i = 0; i < n; ++i)
    if (rowMatch[static_cast<size_t>(i)] >= 0) {
      m_rowOf[static_cast<size_t>(rowMatch[static_cast<size_t>(i)])] = i;
      ++m_partOf;
    }
  m_partSeen.assign(static_cast<size_t>(n), 0);
  m_partIndexable = true;
  return true;
}

bool IdaStart::LimitTo(const std::vector<int>& unknowns) {
  // The unknowns Partial solves are those a row gives (a matching's);
  // each such row reads others, whose values it needs as Partial leaves
  // them, and so on: the closure is a union of the start's blocks in its
  // block triangular form, the targets' and all those upstream of them,
  // and its rows read nothing outside it but the states, held.  The
  // pattern is every branch's, so the closure holds on the branches
  // before a switch and after it.
  if (m_part) m_part->Clear();
  if (!partIndex()) return false;
  const int n = m_map.n;
  if (!m_part) m_part = std::make_unique<Part>(n);
  Part& p = *m_part;
  const int stamp = ++m_partStamp;
  auto add = [&](std::vector<int>& list, int k) {
    if (k < 0 || k >= n || m_partSeen[static_cast<size_t>(k)] == stamp) return;
    m_partSeen[static_cast<size_t>(k)] = stamp;
    list.push_back(k);
  };
  for (int k : unknowns) add(p.unknowns, k);
  for (size_t head = 0; head < p.unknowns.size(); ++head) {
    const int row = m_rowOf[static_cast<size_t>(p.unknowns[head])];
    if (row < 0) continue;
    for (int e = m_rowFirst[static_cast<size_t>(row)]; e < m_rowFirst[static_cast<size_t>(row) + 1]; ++e) {
      const auto t = static_cast<size_t>(m_rowTriplets[static_cast<size_t>(e)]);
      if (!m_map.ofState[t]) add(p.unknowns, m_tripletUnknown[t]);
    }
  }
  if (p.unknowns.empty() || static_cast<int>(p.unknowns.size()) >= n) {
    p.Clear();
    return false;
  }
  for (int k : p.unknowns) {
    const int row = m_rowOf[static_cast<size_t>(k)];
    if (row < 0) continue;  // held, as Partial holds it
    p.columnTo[static_cast<size_t>(k)] = static_cast<int>(p.solved.size());
    p.rowTo[static_cast<size_t>(row)] = static_cast<int>(p.rows.size());
    p.solved.push_back(k);
    p.rows.push_back(row);
    for (int e = m_rowFirst[static_cast<size_t>(row)]; e < m_rowFirst[static_cast<size_t>(row) + 1]; ++e)
      p.triplets.push_back(static_cast<size_t>(m_rowTriplets[static_cast<size_t>(e)]));
  }
  // What the part reads: its unknowns, and the states its rows read, held.
  p.reads = p.unknowns;
  for (size_t t : p.triplets)
    if (m_map.ofState[t]) add(p.reads, m_tripletUnknown[t]);
  if (!p.solved.empty())
    p.matrix = std::make_unique<Matrix>(m_map, p.rowTo, p.columnTo, static_cast<int>(p.solved.size()), 0.0, &p.triplets);
  return true;
}

const std::vector<int>& IdaStart::PartReads() const {
  static const std::vector<int> none;
  return m_part ? m_part->reads : none;
}

bool IdaStart::PartialOfPart(double t, double tout, double relTol, const double* absTol, double* yv, double* ypv) {
  if (!m_part || m_part->unknowns.empty()) return false;
  Part& p = *m_part;
  Assembly& sys = m_map.sys;
  std::vector<double>& f = m_map.f;
  std::vector<double>& d = p.correction;
  m_map.loadSome(t, yv, ypv, p.reads);
  p.saved.clear();
  for (int k : p.solved) p.saved.insert(p.saved.end(), {yv[k], ypv[k]});
  // Partial's weights, tests and iterations, on the part's own unknowns;
  // its norm is the whole system's with the corrections of the rest left
  // out (none of which reaches the part), over as many unknowns as Partial
  // solves.  The part then stops where the whole system's iteration stops
  // once the rest is settled too, and no later: over the part's own
  // unknowns alone, stopping where the whole system's did not, two runs
  // of a pipe through zero at relTol 1e-4 (carbon dioxide, PIPE_INT2) took
  // other steps and switches after their crossings' margins differed by
  // 0.03 of the tolerance.
  const double h = 0.001 * std::fabs(tout - t);
  const int m = static_cast<int>(p.solved.size());
  const int count = static_cast<int>(p.rows.size());
  bool settled = m == 0;
  constexpr int kIterations = 10;
  double last = HUGE_VAL;
  for (int iteration = 0; iteration < kIterations && !settled; ++iteration) {
    if (iteration > 0) m_map.loadSome(t, yv, ypv, p.solved);
    bool ok = sys.PartResiduals(p.rows.data(), count, f.data());
    for (size_t r = 0; ok && r < p.rows.size(); ++r) ok = std::isfinite(f[static_cast<size_t>(p.rows[r])]);
    ok = ok && sys.PartJacobian(p.rows.data(), count, m_map.values.data());
    for (size_t e = 0; ok && e < p.triplets.size(); ++e) ok = std::isfinite(m_map.values[p.triplets[e]]);
    if (!ok || !p.matrix->Factor() || !p.matrix->SolvePart(f, p.rows, p.solved, d)) break;
    double sum = 0.0;
    for (int k : p.solved) sum += Correct(m_map, k, d[static_cast<size_t>(k)], h, relTol, absTol, yv, ypv);
    const double norm = std::sqrt(sum / m_partOf);
    settled = norm <= 0.01 * 0.33 || (norm <= 0.33 && norm > 0.9 * last);
    last = norm;
  }
  if (!settled)
    for (size_t i = 0; i < p.solved.size(); ++i) {
      const int k = p.solved[i];
      yv[k] = p.saved[2 * i];
      ypv[k] = p.saved[2 * i + 1];
    }
  m_map.loadSome(t, yv, ypv, p.solved);
  return settled;
}

// IDA's own test of a step's Newton iteration (the correction's norm, and
// its rate once there are two), with the corrections of the unknowns no
// consistent start determines weighed by the step: those follow from the
// others' rates, and a round-off error in those comes back divided by the
// step.  No unknown is asked to come closer than the correction that
// round-off in the step's equations gives it (its floor, added to its
// tolerance): near a higher index the step's matrix can amplify it far
// past the tolerance at any step.  A reflux drum held at its level takes
// its pressure from its inlet, and at held states only its internal
// energy's P VL term reads that pressure: through it and the condenser's
// orifice the top tray's vapour flow came out of every iteration some
// 3e-9 of its size apart at relTol 1e-10, the residuals at round-off,
// and a column's run stopped at IDA's smallest step.
IdaStart::Newton IdaStart::Test(int iteration, const double* correction, const double* weights, const double* floor,
                                double tol, double h) {
  const int n = m_map.n;
  const double* d = correction;
  const double* w = weights;
  double sum = 0.0, largest = -1.0;
  int worst = -1;
  for (int k = 0; k < n; ++k) {
    const double weight = floor == nullptr ? w[k] : w[k] / (1.0 + floor[k] * w[k]);
    const double e = d[k] * weight * (m_higherIndex[static_cast<size_t>(k)] ? std::fabs(h) : 1.0);
    sum += e * e;
    if (std::fabs(e) > largest) largest = std::fabs(e), worst = k;
  }
  const double norm = std::sqrt(sum / std::max(n, 1));
  const int m = iteration;
  const Newton outcome = judge(m, norm, tol, floor != nullptr && largest <= 1.0);
  if (outcome != Newton::Converged && worst >= 0) m_unsettled = {worst, d[worst], largest, norm, tol};
  return outcome;
}

IdaStart::Newton IdaStart::judge(int m, double norm, double tol, bool withinFloor) {
  if (m == 0) {
    m_lastNorm = norm;
    if (norm <= 1e-4 * tol) return Newton::Converged;
    // Departs from IDA's test, which may stop after one iteration on the
    // rate of the last step: in such a structure that rate does not carry
    // over (the undetermined unknowns move with the step's own matrix), and
    // one iteration leaves the outflows a weir's level gives unconverged.
    return Newton::Continue;
  } else {
    const double rate = std::pow(norm / m_lastNorm, 1.0 / m);
    if (rate > 0.9) {
      // Where the first correction and this one are both within what IDA's
      // own test takes after a new matrix (its rate of 20 times the norm
      // within the bound), the second iteration has found the round-off of
      // the equations, whose ratio is no rate: at relTol 1e-10 a column's
      // flash at its dew point had corrections of 1e-15 flip sign, each
      // step called diverging down to the smallest.  The iterate is as good
      // as the one IDA would have taken after the first.  So is one whose
      // every correction lies within its unknown's tolerance widened by its
      // round-off floor (`withinFloor`): that correction is what round-off
      // in the step's equations gives, and a ratio of two such is no rate
      // either.  A condenser's vapour drop behind a drum held at its level
      // came out of each iteration at 0.2 to 1.2 of its floor, and a second
      // correction above the first was called diverging at every step from
      // 3e-10 h down to IDA's smallest, where the matrix is singular.
      if (kFreshRate * std::max(norm, m_lastNorm) <= tol || withinFloor) return Newton::Converged;
      return Newton::Diverging;
    }
    m_rate = rate / (1.0 - rate);
  }
  return m_rate * norm <= tol ? Newton::Converged : Newton::Continue;
}

}  // namespace zek
