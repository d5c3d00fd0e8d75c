// The assembly's table of quantities by address (zek_address_table.h)
// against a standard map, on the layouts an assembly meets and on ones
// that strain its places: the elements of arrays of small and large
// objects, one after the other and interleaved; objects the heap placed
// one by one; addresses a power of two apart, which fall on the same
// place within their pages; and as many keys again that are never put in.
// Each key keeps the first number given it, a second insertion reports it
// as there, and the table forgets all on Clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/zek/zek_address_table.h"

namespace {

struct Quantity {};

// Addresses `step` bytes apart from `base`, `count` of them (never read).
std::vector<const Quantity*> Spaced(std::uintptr_t base, std::size_t step, std::size_t count) {
  std::vector<const Quantity*> out;
  for (std::size_t k = 0; k < count; ++k) out.push_back(reinterpret_cast<const Quantity*>(base + k * step));
  return out;
}

struct Layout {
  std::string name;
  std::vector<const Quantity*> keys, absent;
};

std::vector<Layout> Layouts(std::vector<std::unique_ptr<char[]>>& held) {
  std::vector<Layout> out;
  for (const std::size_t size : {8u, 16u, 24u, 200u, 4104u}) {
    const std::size_t count = size > 1000 ? 3000 : 30000;
    held.emplace_back(new char[size * count * 2]);
    const auto base = reinterpret_cast<std::uintptr_t>(held.back().get());
    Layout l{"array of " + std::to_string(size) + " B objects", {}, {}};
    // Every other element in, those between never.
    for (std::size_t k = 0; k < 2 * count; ++k)
      (k % 2 == 0 ? l.keys : l.absent).push_back(reinterpret_cast<const Quantity*>(base + k * size));
    out.push_back(l);
  }
  {
    // Three arrays' elements met in turn, as a model's equations read them.
    Layout l{"three arrays interleaved", {}, {}};
    const std::size_t count = 20000, size = 96;
    for (int a = 0; a < 3; ++a) held.emplace_back(new char[size * count]);
    for (std::size_t k = 0; k < count; ++k)
      for (int a = 0; a < 3; ++a) {
        const auto at = reinterpret_cast<std::uintptr_t>(held[held.size() - 3 + a].get()) + k * size;
        (k % 3 == 2 ? l.absent : l.keys).push_back(reinterpret_cast<const Quantity*>(at));
      }
    out.push_back(l);
  }
  {
    Layout l{"heap objects in a shuffled order", {}, {}};
    for (int k = 0; k < 40000; ++k) {
      held.emplace_back(new char[48]);
      (k % 4 == 3 ? l.absent : l.keys).push_back(reinterpret_cast<const Quantity*>(held.back().get()));
    }
    std::mt19937 random(7);
    std::shuffle(l.keys.begin(), l.keys.end(), random);
    out.push_back(l);
  }
  for (const std::size_t step : {std::size_t{4096}, std::size_t{1} << 20, std::size_t{32} << 20}) {
    Layout l{"addresses " + std::to_string(step) + " B apart", {}, {}};
    const std::vector<const Quantity*> all = Spaced(std::uintptr_t{1} << 40, step, 20000);
    for (std::size_t k = 0; k < all.size(); ++k) (k % 5 == 4 ? l.absent : l.keys).push_back(all[k]);
    out.push_back(l);
  }
  return out;
}

TEST(AddressTable, KeepsEachKeysFirstNumberOnEveryLayout) {
  std::vector<std::unique_ptr<char[]>> held;
  for (const Layout& l : Layouts(held)) {
    SCOPED_TRACE(l.name);
    zek::AddressTable<Quantity> table;
    std::unordered_map<const Quantity*, int> expected;
    EXPECT_EQ(table.Find(l.keys.front()), -1);
    for (std::size_t k = 0; k < l.keys.size(); ++k) {
      const auto [number, made] = table.Insert(l.keys[k], static_cast<int>(k));
      const bool fresh = expected.emplace(l.keys[k], static_cast<int>(k)).second;
      ASSERT_EQ(made, fresh);
      ASSERT_EQ(number, expected.at(l.keys[k]));
    }
    EXPECT_EQ(table.Size(), expected.size());
    // A second insertion keeps the first number.
    for (std::size_t k = 0; k < l.keys.size(); k += 7) {
      const auto [number, made] = table.Insert(l.keys[k], -5);
      EXPECT_FALSE(made);
      EXPECT_EQ(number, expected.at(l.keys[k]));
    }
    std::size_t wrong = 0;
    for (const Quantity* q : l.keys) wrong += table.Find(q) != expected.at(q);
    for (const Quantity* q : l.absent) wrong += table.Contains(q);
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(table.Find(nullptr), -1);
    table.Clear();
    EXPECT_TRUE(table.Empty());
    EXPECT_FALSE(table.Contains(l.keys.front()));
    // Filled again after Clear, it answers as before.
    table.Insert(l.keys.back(), 3);
    EXPECT_EQ(table.Find(l.keys.back()), 3);
    EXPECT_EQ(table.Size(), 1u);
  }
}

}  // namespace
