// The memory a large system's evaluations walk, on huge pages.
//
// An evaluation of a large flowsheet reads, object after object, what the
// build made for each one wherever the heap had room: the model object,
// its equation record and call lists, its procedure objects, the
// parameters it holds.  Laid out in 4 KiB pages that is a page of the
// address translation's cache or more per object, and at 10^6 unknowns
// the translation misses are a large part of each step.  The host leaves
// the allocator as it is (blocks made by MyAllocate are still released by
// the host's own heap, and the other way round); instead, where a large
// system's run has started (Integrator::Start), the process's filled
// anonymous memory (the heap, and the large blocks the heap maps on their
// own) is put on 2 MiB pages where the kernel has them (MADV_COLLAPSE).
// The data stay where they are: no address changes, only the pages under
// them.  Why not an arena in evaluation order: MyAllocate's blocks must
// stay the process heap's (above), and the model objects the factories
// make, with the parameters inside them, cannot move after the build.
#pragma once
#include <cstddef>

namespace zek {

// What one call asked of the kernel.
struct HugePagesDone {
  std::size_t bytes = 0;  // the stretches asked, in bytes
  int ranges = 0;         // how many
  int refused = 0;        // of them, those the kernel did not take whole
};

// Puts each stretch of whole, aligned 2 MiB whose every page is resident,
// in the anonymous private mappings of the process of at least 4 MiB (the
// heap's among them), on huge pages, as far as the kernel can.  A stretch
// with a page missing is left as it is, so that no page the process never
// used is filled.  Does nothing under a sanitizer (its shadow memory is
// touched sparsely) or where the kernel has no such call.
HugePagesDone HeapOnHugePages();

// The size of system (unknowns) from which an integrator's start calls
// HeapOnHugePages: below it the whole of what a step reads is within
// reach of 4 KiB pages' translations, and the call's cost would not be
// paid back.  That cost is the kernel's, and follows its free memory: a
// huge page took 0.54 ms to collapse just after the kernel compacted its
// memory, 1.6 ms and up to 4.8 ms on a machine whose free memory was
// fragmented (where the kernel compacts it for each page), so that a first
// start at 10^6 unknowns (some 330 huge pages) spent 0.18 to 1.6 s on it.
inline constexpr int kHugePageUnknowns = 100000;

}  // namespace zek
