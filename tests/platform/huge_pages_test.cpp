// The large system's memory on huge pages (zek_huge_pages.h): a densely
// filled anonymous mapping is put on 2 MiB pages with its contents as they
// were, and one barely touched is left as it is, no page filled that the
// process never used.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/zek/zek_huge_pages.h"

namespace {

constexpr std::size_t kBytes = std::size_t{16} << 20;

// A private anonymous mapping of kBytes between two inaccessible pages, so
// that the kernel keeps it apart from its neighbours (its own line in
// /proc/self/smaps).
struct Mapping {
  Mapping() {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* p = mmap(nullptr, kBytes + 2 * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return;
    base = static_cast<char*>(p);
    guard = page;
    if (mprotect(base + page, kBytes, PROT_READ | PROT_WRITE) != 0) return;
    at = base + page;
  }
  ~Mapping() {
    if (base != nullptr) munmap(base, kBytes + 2 * guard);
  }
  char* base = nullptr;
  char* at = nullptr;
  std::size_t guard = 0;
};

// The kB of field `name` ("Rss", "AnonHugePages") of the mapping that
// begins at `at`; -1 where there is none.
long long SmapsField(const void* at, const std::string& name) {
  std::ifstream smaps("/proc/self/smaps");
  const auto start = reinterpret_cast<std::uintptr_t>(at);
  std::string line;
  bool in = false;
  while (std::getline(smaps, line)) {
    unsigned long from = 0, to = 0;
    // A mapping's own line ("from-to perms ..."); no field's name reads
    // as two hex numbers joined by '-'.
    if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2) {
      in = from == start;
      continue;
    }
    if (in && line.rfind(name + ":", 0) == 0) return std::stoll(line.substr(name.size() + 1));
  }
  return -1;
}

bool HugePagesOffered() {
  std::ifstream f("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string s;
  std::getline(f, s);
  return !s.empty() && s.find("[never]") == std::string::npos;
}

// A densely filled mapping and one with the first page of every aligned
// 2 MiB left untouched, and what the walk must leave of them.
struct Filled {
  Mapping dense, sparse;
  long long sparseRss = -1;
  bool ready = false;
  // `alone`: no walk beside may take the dense one before it is checked.
  explicit Filled(bool alone = true) {
    if (dense.at == nullptr || sparse.at == nullptr) return;
    for (std::size_t k = 0; k < kBytes; ++k) dense.at[k] = static_cast<char>(k * 7 + 3);
    const std::size_t huge = std::size_t{2} << 20, page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    for (std::size_t k = 0; k < kBytes; k += page)
      if (reinterpret_cast<std::uintptr_t>(sparse.at + k) % huge != 0) sparse.at[k] = 1;
    sparseRss = SmapsField(sparse.at, "Rss");
    ready = sparseRss >= static_cast<long long>(kBytes / 1024) - 9 * 4 &&
            SmapsField(dense.at, "Rss") >= static_cast<long long>(kBytes / 1024) &&
            (!alone || SmapsField(dense.at, "AnonHugePages") == 0);
  }
  // The dense mapping's aligned interior (at least 7 huge pages of its 8)
  // was asked; where the kernel took it whole, it lies on huge pages, its
  // contents as they were.  The sparse one keeps the pages it had.
  void check(const zek::HugePagesDone& done, int mappings = 1) const {
    EXPECT_GE(done.ranges, mappings);
    EXPECT_GE(done.bytes, mappings * (kBytes - (std::size_t{2} << 20)));
    if (done.refused == 0) {
      EXPECT_GE(SmapsField(dense.at, "AnonHugePages"), 7 * 2048);
    }
    bool same = true;
    for (std::size_t k = 0; k < kBytes && same; ++k) same = dense.at[k] == static_cast<char>(k * 7 + 3);
    EXPECT_TRUE(same);
    EXPECT_EQ(SmapsField(sparse.at, "Rss"), sparseRss);
    EXPECT_EQ(SmapsField(sparse.at, "AnonHugePages"), 0);
  }
};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SKIP_UNLESS_OFFERED() GTEST_SKIP() << "a sanitizer's shadow memory is left on small pages"
#else
#define SKIP_UNLESS_OFFERED() \
  if (!HugePagesOffered()) GTEST_SKIP() << "the kernel offers no transparent huge pages"
#endif

TEST(HugePages, FullStretchesOnHugePagesOthersLeft) {
  SKIP_UNLESS_OFFERED();
  Filled f;
  ASSERT_TRUE(f.ready);
  f.check(zek::HeapOnHugePages());
}

// Beside the caller: the call returns before the walk is done, and a
// second call while it may still work has what was made in between taken
// too.
TEST(HugePages, BesideTheRunTakesWhatEachCallerMade) {
  SKIP_UNLESS_OFFERED();
  Filled first;
  ASSERT_TRUE(first.ready);
  zek::HeapOnHugePagesBeside();
  Filled second(false);
  ASSERT_TRUE(second.ready);
  zek::HeapOnHugePagesBeside();
  // Over the walks since the call: both mappings asked, each once at least.
  const zek::HugePagesDone done = zek::WaitForHugePages();
  first.check(done, 2);
  second.check(done, 2);
}

}  // namespace
