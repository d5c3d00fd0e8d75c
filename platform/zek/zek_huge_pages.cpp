#include "zek_huge_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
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

// Collapses [at, at + bytes) a piece at a time, so that a stop asked
// between two pieces is heeded within one piece's time.
void Collapse(std::uintptr_t at, std::size_t bytes, const std::atomic<bool>* stop, HugePagesDone& done) {
  constexpr std::size_t kPiece = 16 * kHuge;
  for (std::size_t off = 0; off < bytes; off += kPiece) {
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) return;
    const std::size_t n = bytes - off < kPiece ? bytes - off : kPiece;
    // What the kernel cannot collapse (no huge page free, a page pinned,
    // a block the process let go meanwhile) stays as it is: only the
    // translations' cost differs.
    if (madvise(reinterpret_cast<void*>(at + off), n, MADV_COLLAPSE) != 0) ++done.refused;
  }
}

HugePagesDone OnHugePages(const std::atomic<bool>* stop) {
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
      Collapse(at, bytes, stop, done);
      h = end;
    }
  }
#endif
  return done;
}

// The thread that puts the heap on huge pages beside the run: one at a
// time, asked again where a start comes while it works (the new start's
// memory is then walked once more when it is done), stopped between two
// pieces and joined where the process ends.
class Beside {
 public:
  ~Beside() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop.store(true);
    }
    if (m_thread.joinable()) m_thread.join();
  }
  void ask() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_stop.load()) return;
      ++m_asked;
      if (m_running) return;
      if (m_thread.joinable()) m_thread.join();  // done, not yet joined
      m_running = true;
      try {
        m_thread = std::thread([this] { run(); });
        return;
      } catch (const std::exception&) {  // no thread to be had: the walk in turn
        m_running = false;
        m_done = m_asked;
      }
    }
    const HugePagesDone done = OnHugePages(nullptr);
    std::lock_guard<std::mutex> lock(m_mutex);
    add(done);
  }
  HugePagesDone wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_running; });
    const HugePagesDone done = m_since;
    m_since = {};
    return done;
  }

 private:
  void run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (m_done < m_asked && !m_stop.load()) {
      const long long asked = m_asked;
      lock.unlock();
      const HugePagesDone done = OnHugePages(&m_stop);
      lock.lock();
      add(done);
      m_done = asked;
    }
    m_running = false;
    m_idle.notify_all();
  }
  // Counts a walk's asks towards the next wait; the mutex held.
  void add(const HugePagesDone& done) {
    m_since.bytes += done.bytes;
    m_since.ranges += done.ranges;
    m_since.refused += done.refused;
  }
  std::mutex m_mutex;
  std::condition_variable m_idle;
  std::atomic<bool> m_stop{false};
  long long m_asked = 0, m_done = 0;
  HugePagesDone m_since;  // what the walks asked since the last wait
  bool m_running = false;
  std::thread m_thread;
};

Beside& TheBeside() {
  static Beside beside;
  return beside;
}
}  // namespace

HugePagesDone HeapOnHugePages() { return OnHugePages(nullptr); }

void HeapOnHugePagesBeside() { TheBeside().ask(); }

HugePagesDone WaitForHugePages() { return TheBeside().wait(); }

}  // namespace zek
