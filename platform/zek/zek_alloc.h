// Host allocator of the runtime stand-in.
//
// MyAllocate/MyFree are plain malloc/free with accounting kept beside the
// blocks, never inside them.  The accounting knows every block it gave
// out, so a block given back twice, or one that another allocator made,
// is counted (`foreign`) instead of passing unseen as it would with a
// host allocator that is not malloc.  Tests read the accounting and can
// make allocations fail to exercise the null paths of the library.
#pragma once
#include <cstddef>

extern "C" {
// Storage of at least `size` bytes, or null when the allocation fails (or
// a test asked it to fail).  The size is a size_t: a 32-bit size would
// silently truncate large requests on a 64-bit host.
void* MyAllocate(std::size_t size);
// Gives storage back; null is accepted and ignored.
void MyFree(void* p);
}

namespace zek {

struct AllocStats {
  long long allocations = 0;  // successful MyAllocate calls
  long long frees = 0;        // MyFree calls with a non-null pointer
  long long failures = 0;     // MyAllocate calls that returned null
  long long foreign = 0;      // MyFree calls with a block MyAllocate did not give out (or gave back)
  long long live() const { return allocations - frees; }
};

AllocStats allocStats();

// Blocks made after the `allocations` count of `since` and not yet given
// back through MyFree: what a stretch of work left behind.  Unlike the
// difference of two live() counts, a block made before the stretch and
// given back in it does not offset one left behind, and neither does a
// block the host's own heap released unseen (a library block may end its
// life in the host's code) whose address the heap gave out again.
long long liveMadeSince(const AllocStats& since);

// The next `count` calls of MyAllocate return null.
void failNextAllocations(int count = 1);
// After `successes` more successful calls, one call of MyAllocate returns
// null (the allocation sweeps walk every allocation of a run this way);
// a negative count disarms it.
void failAllocationAfter(long long successes);

}  // namespace zek
