// Maximum matchings in phases against BTF's transversal: the same size on
// random patterns of every shape (square, more rows, more columns, empty
// columns, duplicate entries), and a valid matching (each pair an entry,
// no row or column twice); a long chain whose cheap pass leaves every
// column to a search, matched whole.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/zek/zek_matching.h"

namespace {

struct Pattern {
  int rows = 0, cols = 0;
  std::vector<int> colStart{0}, rowIndex;
  void Column(const std::vector<int>& entries) {
    rowIndex.insert(rowIndex.end(), entries.begin(), entries.end());
    colStart.push_back(static_cast<int>(rowIndex.size()));
    ++cols;
  }
};

// Each matched row's column holds it, and no column is taken twice.
void ExpectValid(const Pattern& p, const zek::Matching& m) {
  ASSERT_EQ(m.rowMatch.size(), static_cast<size_t>(p.rows));
  std::vector<int> taken(static_cast<size_t>(p.cols), 0);
  int matched = 0;
  for (int r = 0; r < p.rows; ++r) {
    const int c = m.rowMatch[static_cast<size_t>(r)];
    if (c < 0) continue;
    ++matched;
    ASSERT_LT(c, p.cols);
    EXPECT_EQ(taken[static_cast<size_t>(c)]++, 0) << "column " << c << " twice";
    bool entry = false;
    for (int k = p.colStart[c]; k < p.colStart[c + 1]; ++k) entry = entry || p.rowIndex[k] == r;
    EXPECT_TRUE(entry) << "row " << r << " is no entry of column " << c;
  }
  EXPECT_EQ(matched, m.matched);
}

TEST(MatchingInPhases, SameSizeAsTheTransversalOnRandomPatterns) {
  std::mt19937 random(20270101);
  const struct {
    int rows, cols;
    double perColumn;
  } shapes[] = {{1, 1, 1.0}, {50, 50, 1.5}, {200, 200, 2.5}, {300, 200, 2.0}, {200, 300, 2.0},
                {500, 500, 1.1}, {100, 100, 6.0}};
  for (const auto& s : shapes)
    for (int trial = 0; trial < 20; ++trial) {
      SCOPED_TRACE(std::to_string(s.rows) + " x " + std::to_string(s.cols) + ", trial " + std::to_string(trial));
      Pattern p;
      p.rows = s.rows;
      std::poisson_distribution<int> count(s.perColumn);
      std::uniform_int_distribution<int> row(0, s.rows - 1);
      for (int c = 0; c < s.cols; ++c) {
        std::vector<int> entries;
        for (int k = count(random); k > 0; --k) entries.push_back(row(random));  // duplicates allowed
        p.Column(entries);
      }
      const zek::Matching phases = zek::MaximumMatchingInPhases(p.rows, p.cols, p.colStart.data(), p.rowIndex.data());
      const zek::Matching transversal = zek::MaximumMatching(p.rows, p.cols, p.colStart.data(), p.rowIndex.data());
      ASSERT_NO_FATAL_FAILURE(ExpectValid(p, phases));
      EXPECT_EQ(phases.matched, transversal.matched);
    }
}

// Column k holds rows k and k + 1, the last column row 0 alone: the cheap
// pass takes row k for column k, and the last column is matched by one
// path down the whole chain (each column moving on to the next row).
TEST(MatchingInPhases, LongChainMatchedWhole) {
  constexpr int kLength = 100000;
  Pattern p;
  p.rows = kLength;
  for (int c = 0; c + 1 < kLength; ++c) p.Column({c, c + 1});
  p.Column({0});
  const zek::Matching m = zek::MaximumMatchingInPhases(p.rows, p.cols, p.colStart.data(), p.rowIndex.data());
  ASSERT_NO_FATAL_FAILURE(ExpectValid(p, m));
  EXPECT_EQ(m.matched, kLength);
}

}  // namespace
