// A table of quantities by their address, each with a number (an
// assembly's columns of its unknowns, the given values its rows read):
// open addressing, probed in order from a place that keeps an address's
// place within its page of memory and scatters the page's number.  An
// assembly looks up the quantities of its models' entries one after the
// other, an array's elements and a model's members, which lie near each
// other in memory: their places lie near each other in the table too, so
// that on a large flowsheet a look-up mostly finds its place in the cache,
// where a hash of the whole address would send every look-up anywhere in
// a table many times the cache's size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zek {

template <class Key>
class AddressTable {
 public:
  // The number kept for `key`, or -1 where none is.
  int Find(const Key* key) const {
    if (m_size == 0) return -1;
    for (std::size_t k = place(key, m_mask); m_slots[k].key != nullptr; k = (k + 1) & m_mask)
      if (m_slots[k].key == key) return m_slots[k].number;
    return -1;
  }
  bool Contains(const Key* key) const { return Find(key) >= 0; }
  // Keeps `number` (0 or more) for `key` unless it has one: the number
  // kept, and whether it is the new one.
  std::pair<int, bool> Insert(const Key* key, int number) {
    if (2 * (m_size + 1) > m_slots.size()) grow();
    std::size_t k = place(key, m_mask);
    for (; m_slots[k].key != nullptr; k = (k + 1) & m_mask)
      if (m_slots[k].key == key) return {m_slots[k].number, false};
    m_slots[k] = Slot{key, number};
    ++m_size;
    return {number, true};
  }
  std::size_t Size() const { return m_size; }
  bool Empty() const { return m_size == 0; }
  // Forgets every key, the table's memory given back.
  void Clear() {
    std::vector<Slot>().swap(m_slots);
    m_size = m_mask = 0;
  }

 private:
  struct Slot {
    const Key* key;
    int number;
  };
  static std::size_t place(const Key* key, std::size_t mask) {
    const auto a = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    const std::uint64_t page = ((a >> 12) * 0x9E3779B97F4A7C15ULL) >> 32;
    return static_cast<std::size_t>((page << 8) | ((a >> 4) & 255)) & mask;
  }
  void grow() {
    std::vector<Slot> grown(m_slots.size() < 64 ? 64 : 2 * m_slots.size(), Slot{nullptr, -1});
    const std::size_t mask = grown.size() - 1;
    for (const Slot& s : m_slots) {
      if (s.key == nullptr) continue;
      std::size_t k = place(s.key, mask);
      while (grown[k].key != nullptr) k = (k + 1) & mask;
      grown[k] = s;
    }
    m_slots.swap(grown);
    m_mask = mask;
  }
  std::vector<Slot> m_slots;
  std::size_t m_size = 0, m_mask = 0;
};

}  // namespace zek
