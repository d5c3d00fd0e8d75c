// Sets an equation body forms from the structure (an intersection of
// component lists, say), kept by the class that walks them.  Sets change
// only in builds, so the set-up forms each one afresh and keeps it; the
// other operations find it under the addresses of the objects it was
// formed from, with no name look-up and no allocation.
#pragma once
#include <array>
#include <vector>

#include "platform/zek/krvalue.h"

namespace vandor::eq {

class KeptSets {
 public:
  // The objects a set is formed from, in their order; unused places null.
  static constexpr int kKeyLength = 4;
  using Key = std::array<const void*, kKeyLength>;

  // Out of line: the storage goes back to the allocator of the library
  // that made it, whoever copies or destroys the holder.  A copy keeps
  // nothing (its lists may differ): it forms its own at its next set-up.
  KeptSets();
  KeptSets(const KeptSets&);
  KeptSets& operator=(const KeptSets&);
  ~KeptSets();

  // The set kept under `key`; null when the last set-up kept none.
  const KRValue* find(const Key& key) const {
    for (const Entry& e : m_entries)
      if (e.key == key) return &e.set;
    return nullptr;
  }
  // Keeps `set` under `key`, in place of one kept there before.
  void keep(const Key& key, const KRValue& set);
  // Forgets every set (a new build forms them again).
  void clear();
  int size() const { return static_cast<int>(m_entries.size()); }

 private:
  struct Entry {
    Key key;
    KRValue set;
  };
  std::vector<Entry> m_entries;
};

}  // namespace vandor::eq
