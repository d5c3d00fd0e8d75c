#include "zek_alloc.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
zek::AllocStats g_stats;
int g_failNext = 0;
long long g_failAfter = -1;

// The blocks given out and not yet back, each with the allocation count
// that made it: open addressing of {block, count} pairs in one array (a
// large flowsheet has a block or more per variable, and a node per block
// would cost more than the pair).  Linear probing; a removal moves the
// pairs after it back, so no slot is ever marked deleted.  The array is
// the C heap's, not MyAllocate's, and is never given back: blocks are
// given back during static destruction too.
class LiveBlocks {
 public:
  // Lists `p` as made by allocation `made`; an address still listed was
  // released by the host's heap unseen and takes the new count.
  void Put(void* p, long long made) {
    if (m_count + 1 > m_capacity / 5 * 4 && !resize(m_capacity < 16 ? 16 : m_capacity + m_capacity / 2)) return;
    std::size_t i = home(p);
    for (; m_slots[i].block != nullptr; i = next(i))
      if (m_slots[i].block == p) {
        m_slots[i].made = made;
        return;
      }
    m_slots[i] = {p, made};
    ++m_count;
  }

  // Takes `p` off the list; false where it was not listed.
  bool Take(void* p) {
    if (m_count == 0) return false;
    std::size_t i = home(p);
    for (; m_slots[i].block != p; i = next(i))
      if (m_slots[i].block == nullptr) return false;
    // Back-shift: each later pair of the run that may sit in the hole
    // (its home not cyclically within (hole, its slot]) moves into it.
    std::size_t hole = i;
    for (std::size_t j = next(i); m_slots[j].block != nullptr; j = next(j)) {
      const std::size_t h = home(m_slots[j].block);
      const bool staysPut = hole <= j ? (hole < h && h <= j) : (hole < h || h <= j);
      if (staysPut) continue;
      m_slots[hole] = m_slots[j];
      hole = j;
    }
    m_slots[hole] = {};
    --m_count;
    // Much emptier than it was: a smaller array (a big flowsheet gone).
    if (m_capacity > 64 && m_count < m_capacity / 8) resize(m_capacity / 4);
    return true;
  }

  long long MadeAfter(long long allocations) const {
    long long n = 0;
    for (std::size_t i = 0; i < m_capacity; ++i)
      if (m_slots[i].block != nullptr && m_slots[i].made > allocations) ++n;
    return n;
  }

 private:
  struct Slot {
    void* block = nullptr;
    long long made = 0;
  };
  std::size_t home(const void* p) const {
    // The address's bits mixed (blocks are aligned, and close together),
    // then mapped onto the array by a multiply: the array need not be a
    // power of two long.
    std::uint64_t x = reinterpret_cast<std::uintptr_t>(p);
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return static_cast<std::size_t>((static_cast<unsigned __int128>(x) * m_capacity) >> 64);
  }
  std::size_t next(std::size_t i) const { return i + 1 == m_capacity ? 0 : i + 1; }
  // False where no new array could be had (the old one stays, fuller).
  bool resize(std::size_t capacity) {
    auto* slots = static_cast<Slot*>(std::calloc(capacity, sizeof(Slot)));
    if (slots == nullptr) return m_count < m_capacity;
    Slot* old = m_slots;
    const std::size_t oldCapacity = m_capacity;
    m_slots = slots;
    m_capacity = capacity;
    for (std::size_t k = 0; k < oldCapacity; ++k) {
      if (old[k].block == nullptr) continue;
      std::size_t i = home(old[k].block);
      while (m_slots[i].block != nullptr) i = next(i);
      m_slots[i] = old[k];
    }
    std::free(old);
    return true;
  }

  Slot* m_slots = nullptr;
  std::size_t m_capacity = 0;
  std::size_t m_count = 0;
};

// Made on first use and never destroyed.
LiveBlocks& liveBlocks() {
  static auto* blocks = new LiveBlocks;
  return *blocks;
}
}  // namespace

extern "C" void* MyAllocate(std::size_t size) {
  if (g_failAfter == 0 || g_failNext > 0) {
    if (g_failAfter == 0)
      g_failAfter = -1;
    else
      --g_failNext;
    ++g_stats.failures;
    return nullptr;
  }
  // The blocks come from the process's global heap, the one the host's own
  // C++ code and the runtime use: a text the host returns may end its life
  // in a library's code and a library's block in the host's, and either
  // side's release then goes back where the block came from.
  void* p = ::operator new(size == 0 ? 1 : size, std::nothrow);
  if (p == nullptr) {
    ++g_stats.failures;
    return nullptr;
  }
  ++g_stats.allocations;
  liveBlocks().Put(p, g_stats.allocations);
  if (g_failAfter > 0) --g_failAfter;
  return p;
}

extern "C" void MyFree(void* p) {
  if (p == nullptr) return;
  if (!liveBlocks().Take(p))
    ++g_stats.foreign;
  else
    ++g_stats.frees;
  ::operator delete(p);
}

namespace zek {
AllocStats allocStats() { return g_stats; }
long long liveMadeSince(const AllocStats& since) { return liveBlocks().MadeAfter(since.allocations); }
void failNextAllocations(int count) { g_failNext = count < 0 ? 0 : count; }
void failAllocationAfter(long long successes) { g_failAfter = successes < 0 ? -1 : successes; }
}  // namespace zek
