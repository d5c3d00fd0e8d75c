// Where the values of real variables and time derivatives live.
//
// A variable keeps its value in a cell: its own place, or, while a solve
// holds it, a place in the solve's one array (a ValueRun, in the order of
// the solve's unknowns).  The models' recorded equations read the value
// where the cell has it when they are recorded, and the host's solvers
// read and write the array itself: an evaluation copies no unknown into
// the variables, nor reads their objects for them.  A run that takes
// cells in or gives them back tells the models that the places changed
// (zek::StructureChanged), so that they record their equations again.
//
// A run lends its places and takes them back: when it ends, each value
// goes back to where it was before, the variable's own place or an
// earlier run's (runs may overlap, a start's solve within a run's
// integration).  A variable that goes away while a run holds it is
// forgotten by the run; one copied gets its own place with the value.
// The host runs on one thread: the list of live runs is plain.
#pragma once
#include <cstddef>
#include <vector>

namespace zek {

class ValueRun;

class ValueCell {
 public:
  ValueCell() = default;
  ValueCell(const ValueCell& o) : m_own(*o.m_at) {}
  ValueCell& operator=(const ValueCell& o) {
    *m_at = *o.m_at;
    return *this;
  }
  ValueCell& operator=(double x) {
    *m_at = x;
    return *this;
  }
  ~ValueCell() {
    if (m_at != &m_own) Orphan();
  }
  operator double() const { return *m_at; }
  double get() const { return *m_at; }
  // Where the value is now (the run's place while a run holds it).
  double* at() const { return m_at; }

 private:
  friend class ValueRun;
  // Tells every run that holds this cell that it is gone.
  void Orphan();
  double* m_at = &m_own;
  double m_own = 0.0;
};

class ValueRun {
 public:
  ValueRun() = default;
  ValueRun(const ValueRun&) = delete;
  ValueRun& operator=(const ValueRun&) = delete;
  ~ValueRun() { Release(); }

  // Takes the cells' values into one array, cell k's at place k, where
  // each cell reads and writes from now on (a run held before is
  // released first).
  void Hold(const std::vector<ValueCell*>& cells);
  // Gives every value back to where it was before Hold.
  void Release();
  double* data() { return m_values.data(); }
  const double* data() const { return m_values.data(); }
  // Whether a live run's array holds `p`.
  static bool Held(const double* p) {
    std::size_t k = 0;
    return Holding(p, k) != nullptr;
  }
  std::size_t size() const { return m_values.size(); }

 private:
  friend class ValueCell;
  // The live run whose array holds `p`, and p's place there; null where
  // none does.
  static ValueRun* Holding(const double* p, std::size_t& k);
  bool holds(const double* p) const {
    return !m_values.empty() && p >= m_values.data() && p < m_values.data() + m_values.size();
  }

  std::vector<double> m_values;
  std::vector<ValueCell*> m_cells;   // null where the cell has gone
  // Where each value was before Hold; empty where every one was its
  // cell's own place.
  std::vector<double*> m_before;
  bool m_listed = false;
};

}  // namespace zek
