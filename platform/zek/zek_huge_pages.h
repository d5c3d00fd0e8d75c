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

// HeapOnHugePages on a thread of its own, beside the caller's run, as the
// kernel's own daemon collapses pages beside a process: the call returns
// at once.  One such thread works at a time; a call while it works has it
// walk the mappings once more when it is done, so that what the later
// caller made is taken too.  Where the process ends, the thread stops
// after the piece it is on (16 huge pages) and is joined.  Under a
// sanitizer the walk does nothing, as HeapOnHugePages.
void HeapOnHugePagesBeside();
// Returns once no such thread works, with what the walks asked since the
// last such call (one run in turn, where no thread could be had, among
// them).
HugePagesDone WaitForHugePages();

// The size of system (unknowns) from which an integrator's start calls
// HeapOnHugePagesBeside: below it the whole of what a step reads is within
// reach of 4 KiB pages' translations, and the collapse would not pay.
// Its cost is the kernel's and follows the kernel's memory: a huge page
// took 0.54 ms to collapse where the kernel's free huge pages had been in
// use before, and 4.5 ms where the kernel (a virtual machine's, which
// readies its memory on first use) first had to ready the page, with no
// compaction or reclaim on the way.  At 10^6 unknowns (some 330 huge
// pages for the tank chain, 1,250 for the column copies) that is 0.2 to
// 5.6 s, on the tank chain more than the rest of its start: hence the
// thread beside the run.
inline constexpr int kHugePageUnknowns = 100000;

}  // namespace zek
