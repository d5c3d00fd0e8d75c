#include "zek_alloc.h"

#include <cstdlib>
#include <unordered_set>

namespace {
zek::AllocStats g_stats;
int g_failNext = 0;
long long g_failAfter = -1;
// The blocks given out and not yet back.  Made on first use and never
// destroyed: blocks are given back during static destruction too.
std::unordered_set<void*>& liveBlocks() {
  static auto* blocks = new std::unordered_set<void*>;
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
  // malloc(0) may return null; a request for nothing still gets a block so
  // null keeps its one meaning, failure.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) {
    ++g_stats.failures;
    return nullptr;
  }
  ++g_stats.allocations;
  liveBlocks().insert(p);
  if (g_failAfter > 0) --g_failAfter;
  return p;
}

extern "C" void MyFree(void* p) {
  if (p == nullptr) return;
  if (liveBlocks().erase(p) == 0)
    ++g_stats.foreign;
  else
    ++g_stats.frees;
  std::free(p);
}

namespace zek {
AllocStats allocStats() { return g_stats; }
void failNextAllocations(int count) { g_failNext = count < 0 ? 0 : count; }
void failAllocationAfter(long long successes) { g_failAfter = successes < 0 ? -1 : successes; }
}  // namespace zek
