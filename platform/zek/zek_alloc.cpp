#include "zek_alloc.h"

#include <cstdlib>

namespace {
zek::AllocStats g_stats;
int g_failNext = 0;
}  // namespace

extern "C" void* MyAllocate(std::size_t size) {
  if (g_failNext > 0) {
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
  return p;
}

extern "C" void MyFree(void* p) {
  if (p == nullptr) return;
  ++g_stats.frees;
  std::free(p);
}

namespace zek {
AllocStats allocStats() { return g_stats; }
void failNextAllocations(int count) { g_failNext = count < 0 ? 0 : count; }
}  // namespace zek
