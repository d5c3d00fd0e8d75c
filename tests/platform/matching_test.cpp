// Maximum matchings in phases against BTF's transversal: the same size on
// random patterns of every shape (square, more rows, more columns, empty
// columns, duplicate entries), and a valid matching (each pair an entry,
// no row or column twice); a long chain whose cheap pass leaves every
// column to a search, matched whole.  The transversal without a bound
// against BTF's own (btf_maxtrans): the same matching, row for row, on the
// same random patterns and on structures that leave columns unmatched; on
// a closed cycle that many columns reach and none can join, its work
// stays within a few passes over the entries, where BTF's walks the cycle
// from each of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <suitesparse/btf.h>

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

// BTF's transversal itself, without a bound, and its work.
zek::Matching Btf(const Pattern& p) {
  zek::Matching m;
  m.rowMatch.assign(static_cast<size_t>(std::max(p.rows, 1)), -1);
  std::vector<int> work(5 * static_cast<size_t>(std::max(p.cols, 1)));
  double done = 0.0;
  m.matched = btf_maxtrans(p.rows, p.cols, const_cast<int*>(p.colStart.data()), const_cast<int*>(p.rowIndex.data()),
                           0.0, &done, m.rowMatch.data(), work.data());
  m.rowMatch.resize(static_cast<size_t>(p.rows));
  m.work = static_cast<long long>(done);
  return m;
}

// A random pattern of rows x cols, a Poisson number of entries per column
// (duplicates allowed).
Pattern RandomPattern(std::mt19937& random, int rows, int cols, double perColumn) {
  Pattern p;
  p.rows = rows;
  std::poisson_distribution<int> count(perColumn);
  std::uniform_int_distribution<int> row(0, rows - 1);
  for (int c = 0; c < cols; ++c) {
    std::vector<int> entries;
    for (int k = count(random); k > 0; --k) entries.push_back(row(random));
    p.Column(entries);
  }
  return p;
}

TEST(Transversal, BtfsMatchingRowForRow) {
  std::mt19937 random(20270102);
  // Sparse square patterns leave columns unmatched, as a start of higher
  // index does; the wider and taller ones leave rows or columns over.
  const struct {
    int rows, cols;
    double perColumn;
  } shapes[] = {{1, 1, 1.0}, {50, 50, 1.5}, {200, 200, 2.5}, {300, 200, 2.0}, {200, 300, 2.0},
                {500, 500, 1.1}, {500, 500, 0.8}, {100, 100, 6.0}, {2000, 2000, 1.3}};
  for (const auto& s : shapes)
    for (int trial = 0; trial < 20; ++trial) {
      SCOPED_TRACE(std::to_string(s.rows) + " x " + std::to_string(s.cols) + ", trial " + std::to_string(trial));
      const Pattern p = RandomPattern(random, s.rows, s.cols, s.perColumn);
      const zek::Matching ours = zek::MaximumMatching(p.rows, p.cols, p.colStart.data(), p.rowIndex.data());
      const zek::Matching btf = Btf(p);
      ASSERT_NO_FATAL_FAILURE(ExpectValid(p, ours));
      EXPECT_EQ(ours.matched, btf.matched);
      EXPECT_EQ(ours.rowMatch, btf.rowMatch);
      EXPECT_LE(ours.work, btf.work);
    }
}

// Columns 0 .. m - 1 a cycle (column k holds rows k and k + 1, the last
// row 0 again), each matched to its own row by the cheap pass; then
// `extra` columns each holding one row of the cycle, spread along it.  No
// extra column can be matched, and each search from one walks the whole
// cycle before it gives up; the unmatched ones are found with the cycle
// walked once.
TEST(Transversal, ColumnsThatCannotJoinAClosedCycleAreNotWalkedAgain) {
  for (const int m : {1000, 4000}) {
    SCOPED_TRACE(std::to_string(m) + " columns in the cycle");
    const int extra = m / 2;
    Pattern p;
    p.rows = m;
    for (int c = 0; c < m; ++c) p.Column({c, (c + 1) % m});
    for (int e = 0; e < extra; ++e) p.Column({(7 * e) % m});
    const zek::Matching ours = zek::MaximumMatching(p.rows, p.cols, p.colStart.data(), p.rowIndex.data());
    const zek::Matching btf = Btf(p);
    ASSERT_NO_FATAL_FAILURE(ExpectValid(p, ours));
    EXPECT_EQ(ours.matched, m);
    EXPECT_EQ(ours.rowMatch, btf.rowMatch);
    const long long entries = p.colStart.back();
    EXPECT_LE(ours.work, 4 * entries);
    // BTF's walks the cycle from each extra column: m / 2 times 2 m.
    EXPECT_GE(btf.work, static_cast<long long>(extra) * m);
  }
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
      const Pattern p = RandomPattern(random, s.rows, s.cols, s.perColumn);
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
