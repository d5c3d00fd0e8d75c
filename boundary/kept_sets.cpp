#include "boundary/kept_sets.h"

namespace vandor::eq {

KeptSets::KeptSets() = default;
KeptSets::KeptSets(const KeptSets&) {}
KeptSets& KeptSets::operator=(const KeptSets& other) {
  if (this != &other) clear();
  return *this;
}
KeptSets::~KeptSets() = default;

void KeptSets::keep(const Key& key, const KRValue& set) {
  for (Entry& e : m_entries)
    if (e.key == key) {
      e.set = set;
      return;
    }
  m_entries.push_back(Entry{key, set});
}

void KeptSets::clear() { m_entries.clear(); }

}  // namespace vandor::eq
