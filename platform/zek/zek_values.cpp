#include "zek_values.h"

#include <algorithm>

#include "zek_types.h"

namespace zek {

namespace {
// The runs that hold cells now; a few at most (a run's integration, a
// start's solve within it).
std::vector<ValueRun*>& liveRuns() {
  static auto* runs = new std::vector<ValueRun*>;
  return *runs;
}
}  // namespace

ValueRun* ValueRun::Holding(const double* p, std::size_t& k) {
  for (ValueRun* r : liveRuns())
    if (r->holds(p)) {
      k = static_cast<std::size_t>(p - r->m_values.data());
      return r;
    }
  return nullptr;
}

// Where each value was before a run held it is kept only where one was
// somewhere else than its cell's own place (a run took it over from an
// earlier one): an empty m_before says every one came from its own.

void ValueCell::Orphan() {
  // Each run that took the cell over from an earlier one remembers where
  // it was before: follow the chain back to the cell's own place.
  double* p = m_at;
  std::size_t k = 0;
  while (p != &m_own) {
    ValueRun* r = ValueRun::Holding(p, k);
    if (r == nullptr) break;
    r->m_cells[k] = nullptr;
    p = r->m_before.empty() ? &m_own : r->m_before[k];
  }
  m_at = &m_own;
}

void ValueRun::Hold(const std::vector<ValueCell*>& cells) {
  Release();
  m_values.resize(cells.size());
  m_cells = cells;
  for (std::size_t k = 0; k < cells.size(); ++k)
    if (cells[k]->m_at != &cells[k]->m_own) {
      m_before.resize(cells.size());
      for (std::size_t j = 0; j < cells.size(); ++j) m_before[j] = cells[j]->m_at;
      break;
    }
  for (std::size_t k = 0; k < cells.size(); ++k) {
    ValueCell* c = cells[k];
    m_values[k] = *c->m_at;
    c->m_at = &m_values[k];
  }
  if (!m_listed && !m_values.empty()) {
    liveRuns().push_back(this);
    m_listed = true;
  }
  // What the models recorded reads the values where they were.
  if (!cells.empty()) StructureChanged();
}

void ValueRun::Release() {
  if (!m_cells.empty()) StructureChanged();
  for (std::size_t k = 0; k < m_cells.size(); ++k) {
    ValueCell* c = m_cells[k];
    if (c == nullptr) continue;
    double* mine = &m_values[k];
    double* before = m_before.empty() ? &c->m_own : m_before[k];
    if (c->m_at == mine) {
      *before = *mine;
      c->m_at = before;
      continue;
    }
    // A later run holds the cell now: where it took the value from (this
    // run's place, perhaps through runs after this one) becomes where this
    // run took it from, so that the value goes back there in the end.  A
    // run that took the cell from another keeps where each value was.
    double* p = c->m_at;
    std::size_t j = 0;
    while (ValueRun* r = Holding(p, j)) {
      if (r->m_before.empty()) break;
      if (r->m_before[j] == mine) {
        r->m_before[j] = before;
        break;
      }
      p = r->m_before[j];
    }
  }
  std::vector<ValueCell*>().swap(m_cells);
  std::vector<double*>().swap(m_before);
  std::vector<double>().swap(m_values);
  if (m_listed) {
    auto& runs = liveRuns();
    runs.erase(std::find(runs.begin(), runs.end(), this));
    m_listed = false;
  }
}

}  // namespace zek
