#include "zek_huge_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZEK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZEK_SANITIZED 1
#endif
#endif

namespace zek {

namespace {
constexpr std::size_t kHuge = std::size_t{2} << 20;
constexpr std::size_t kLeast = std::size_t{4} << 20;

struct Range {
  std::uintptr_t from, to;
};

// The anonymous private writable mappings of kLeast or more that are not
// all on huge pages yet, from /proc/self/smaps.
std::vector<Range> AnonymousMappings() {
  std::vector<Range> out;
  std::FILE* f = std::fopen("/proc/self/smaps", "r");
  if (f == nullptr) return out;
  char line[512];
  bool candidate = false;
  Range r{};
  long long rss = -1, huge = -1;
  auto close = [&] {
    if (candidate && rss >= 0 && huge >= 0) {
      const long long size = static_cast<long long>(r.to - r.from) / 1024;
      if (rss - huge >= static_cast<long long>(kHuge / 1024) && size >= static_cast<long long>(kLeast / 1024))
        out.push_back(r);
    }
    candidate = false;
    rss = huge = -1;
  };
  while (std::fgets(line, sizeof line, f) != nullptr) {
    unsigned long from = 0, to = 0;
    char perms[8] = {};
    unsigned long long offset = 0;
    char dev[16] = {};
    unsigned long inode = 0;
    int used = 0;
    if (std::sscanf(line, "%lx-%lx %7s %llx %15s %lu %n", &from, &to, perms, &offset, dev, &inode, &used) >= 6 &&
        std::strchr(line, '-') != nullptr && std::strlen(perms) == 4) {
      close();
      const char* path = line + used;
      while (*path == ' ') ++path;
      const bool anonymous = inode == 0 && (*path == '\n' || *path == '\0' || std::strncmp(path, "[heap]", 6) == 0);
      candidate = anonymous && std::strcmp(perms, "rw-p") == 0 && to - from >= kLeast;
      r = {from, to};
      continue;
    }
    long long kb = 0;
    if (std::sscanf(line, "Rss: %lld kB", &kb) == 1) rss = kb;
    if (std::sscanf(line, "AnonHugePages: %lld kB", &kb) == 1) huge = kb;
  }
  close();
  std::fclose(f);
  return out;
}
}  // namespace

HugePagesDone HeapOnHugePages() {
  HugePagesDone done;
#if !defined(ZEK_SANITIZED)
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t perHuge = kHuge / page;
  std::vector<unsigned char> resident;
  for (const Range& r : AnonymousMappings()) {
    const std::uintptr_t from = (r.from + kHuge - 1) / kHuge * kHuge, to = r.to / kHuge * kHuge;
    if (to <= from) continue;
    // Only stretches of whole huge pages every small page of which is
    // resident: a collapse fills the pages missing in what it takes, and
    // the process would then hold memory it never used.
    resident.resize((to - from) / page);
    if (mincore(reinterpret_cast<void*>(from), to - from, resident.data()) != 0) continue;
    auto full = [&](std::size_t h) {
      for (std::size_t k = h * perHuge; k < (h + 1) * perHuge; ++k)
        if ((resident[k] & 1) == 0) return false;
      return true;
    };
    const std::size_t huges = (to - from) / kHuge;
    for (std::size_t h = 0; h < huges;) {
      if (!full(h)) {
        ++h;
        continue;
      }
      std::size_t end = h + 1;
      while (end < huges && full(end)) ++end;
      const std::uintptr_t at = from + h * kHuge;
      const std::size_t bytes = (end - h) * kHuge;
      ++done.ranges;
      done.bytes += bytes;
      // What the kernel cannot collapse (no huge page free, a page
      // pinned) stays on small pages: only the translations' cost differs.
      if (madvise(reinterpret_cast<void*>(at), bytes, MADV_COLLAPSE) != 0) ++done.refused;
      h = end;
    }
  }
#endif
  return done;
}

}  // namespace zek
