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

TEST(HugePages, FullStretchesOnHugePagesOthersLeft) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory is left on small pages";
#endif
  if (!HugePagesOffered()) GTEST_SKIP() << "the kernel offers no transparent huge pages";
  Mapping dense, sparse;
  ASSERT_NE(dense.at, nullptr);
  ASSERT_NE(sparse.at, nullptr);
  for (std::size_t k = 0; k < kBytes; ++k) dense.at[k] = static_cast<char>(k * 7 + 3);
  // Every page of the sparse one but the first of each aligned 2 MiB.
  const std::size_t huge = std::size_t{2} << 20, page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  for (std::size_t k = 0; k < kBytes; k += page)
    if (reinterpret_cast<std::uintptr_t>(sparse.at + k) % huge != 0) sparse.at[k] = 1;
  const long long sparseRss = SmapsField(sparse.at, "Rss");
  ASSERT_GE(sparseRss, static_cast<long long>(kBytes / 1024) - 9 * 4);
  ASSERT_GE(SmapsField(dense.at, "Rss"), static_cast<long long>(kBytes / 1024));
  ASSERT_EQ(SmapsField(dense.at, "AnonHugePages"), 0);

  const zek::HugePagesDone done = zek::HeapOnHugePages();

  // The dense mapping's aligned interior (at least 7 huge pages of its 8)
  // was asked; where the kernel took it whole, it lies on huge pages.
  EXPECT_GE(done.ranges, 1);
  EXPECT_GE(done.bytes, kBytes - (std::size_t{2} << 20));
  if (done.refused == 0) {
    EXPECT_GE(SmapsField(dense.at, "AnonHugePages"), 7 * 2048);
  }
  bool same = true;
  for (std::size_t k = 0; k < kBytes && same; ++k) same = dense.at[k] == static_cast<char>(k * 7 + 3);
  EXPECT_TRUE(same);
  // The sparse one keeps the pages it had, and no more.
  EXPECT_EQ(SmapsField(sparse.at, "Rss"), sparseRss);
  EXPECT_EQ(SmapsField(sparse.at, "AnonHugePages"), 0);
}

}  // namespace
