#include "zek_alloc.h"

#include <new>
#include <unordered_map>

namespace {
zek::AllocStats g_stats;
int g_failNext = 0;
long long g_failAfter = -1;
// The blocks given out and not yet back, each with the allocation count
// that made it.  Made on first use and never destroyed: blocks are given
// back during static destruction too.
std::unordered_map<void*, long long>& liveBlocks() {
  static auto* blocks = new std::unordered_map<void*, long long>;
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
  // An address still listed was released by the host's heap unseen.
  liveBlocks()[p] = g_stats.allocations;
  if (g_failAfter > 0) --g_failAfter;
  return p;
}

extern "C" void MyFree(void* p) {
  if (p == nullptr) return;
  if (liveBlocks().erase(p) == 0)
    ++g_stats.foreign;
  else
    ++g_stats.frees;
  ::operator delete(p);
}

namespace zek {
AllocStats allocStats() { return g_stats; }
long long liveMadeSince(const AllocStats& since) {
  long long n = 0;
  for (const auto& [block, made] : liveBlocks())
    if (made > since.allocations) ++n;
  return n;
}
void failNextAllocations(int count) { g_failNext = count < 0 ? 0 : count; }
void failAllocationAfter(long long successes) { g_failAfter = successes < 0 ? -1 : successes; }
}  // namespace zek
