#include "zek_matching.h"

#include <algorithm>

#include <suitesparse/btf.h>

namespace zek {

namespace {

// The transversal's search without a bound (see the header): for each
// column in turn a depth-first search by alternating paths, each column
// on it first taking a free row of its own (a cheap pass, which goes on
// from where the column's last one stopped: a row once matched stays
// matched), then going on by its rows in their order to the columns that
// hold them.  A search that finds no free row met only columns whose rows
// are all matched to columns it met: no later augmenting path can pass
// through them (it would have to leave that closed set to reach a free
// row), so their matching never changes again and later searches leave
// them out.  Each search then reads what is still open, and the matching
// is the one the search through every column finds.
Matching Transversal(int rows, int cols, const int* colStart, const int* rowIndex) {
  Matching m;
  std::vector<int>& rowMatch = m.rowMatch;
  rowMatch.assign(static_cast<size_t>(rows), -1);
  std::vector<int> cheap(colStart, colStart + cols), seen(static_cast<size_t>(cols), -1), met;
  std::vector<char> closed(static_cast<size_t>(cols), 0);
  struct Level {
    int column, next, row;  // the row it takes: its free row, or the one it went on by
  };
  std::vector<Level> path;
  for (int root = 0; root < cols; ++root) {
    path.assign(1, Level{root, 0, -1});
    met.clear();
    bool found = false;
    while (!path.empty()) {
      Level& l = path.back();
      const int c = l.column, end = colStart[c + 1];
      if (seen[static_cast<size_t>(c)] != root) {
        seen[static_cast<size_t>(c)] = root;
        met.push_back(c);
        int p = cheap[static_cast<size_t>(c)];
        while (p < end && !found) found = rowMatch[static_cast<size_t>(rowIndex[p++])] < 0;
        cheap[static_cast<size_t>(c)] = p;
        if (found) {
          l.row = rowIndex[p - 1];
          break;
        }
        l.next = colStart[c];
      }
      int p = l.next;
      for (; p < end; ++p) {
        const int owner = rowMatch[static_cast<size_t>(rowIndex[p])];
        if (seen[static_cast<size_t>(owner)] != root && !closed[static_cast<size_t>(owner)]) break;
      }
      m.work += p - l.next + 1;
      if (p == end) {
        path.pop_back();
        continue;
      }
      l.next = p + 1;
      l.row = rowIndex[p];
      path.push_back(Level{rowMatch[static_cast<size_t>(l.row)], 0, -1});
    }
    if (found) {
      for (const Level& l : path) rowMatch[static_cast<size_t>(l.row)] = l.column;
      ++m.matched;
    } else {
      for (int c : met) closed[static_cast<size_t>(c)] = 1;
    }
  }
  return m;
}

}  // namespace

Matching MaximumMatching(int rows, int cols, const int* colStart, const int* rowIndex, double maxWork) {
  if (maxWork <= 0.0) return Transversal(rows, cols, colStart, rowIndex);
  Matching m;
  m.rowMatch.assign(static_cast<size_t>(std::max(rows, 1)), -1);
  std::vector<int> work(5 * static_cast<size_t>(std::max(cols, 1)));
  double done = 0.0;
  // BTF reads the pattern and does not change it.
  m.matched = btf_maxtrans(rows, cols, const_cast<int*>(colStart), const_cast<int*>(rowIndex), maxWork, &done,
                           m.rowMatch.data(), work.data());
  m.rowMatch.resize(static_cast<size_t>(rows));
  m.complete = done >= 0.0;
  m.work = done >= 0.0 ? static_cast<long long>(done) : 0;
  return m;
}

Matching MaximumMatchingInPhases(int rows, int cols, const int* colStart, const int* rowIndex) {
  constexpr int kFar = -1;  // a column no shortest path reaches
  std::vector<int> rowMatch(static_cast<size_t>(rows), -1), colMatch(static_cast<size_t>(cols), -1);
  std::vector<int> depth(static_cast<size_t>(cols)), next(static_cast<size_t>(cols)), queue;
  queue.reserve(static_cast<size_t>(cols));
  // The stack of a depth-first search: each level's column and the row it
  // went on by.
  std::vector<std::pair<int, int>> stack;
  int matched = 0;
  // The cheap pass first: each column takes the free row of its own that
  // the fewest columns hold.
  std::vector<int> holders(static_cast<size_t>(rows), 0);
  for (int p = 0; p < colStart[cols]; ++p) ++holders[static_cast<size_t>(rowIndex[p])];
  for (int c = 0; c < cols; ++c) {
    int best = -1;
    for (int p = colStart[c]; p < colStart[c + 1]; ++p) {
      const auto r = static_cast<size_t>(rowIndex[p]);
      if (rowMatch[r] < 0 && (best < 0 || holders[r] < holders[static_cast<size_t>(best)])) best = rowIndex[p];
    }
    if (best < 0) continue;
    rowMatch[static_cast<size_t>(best)] = c;
    colMatch[static_cast<size_t>(c)] = best;
    ++matched;
  }
  for (;;) {
    // Breadth first from every free column, by alternating paths, to the
    // depth at which a free row is first met.
    queue.clear();
    for (int c = 0; c < cols; ++c) {
      depth[static_cast<size_t>(c)] = colMatch[static_cast<size_t>(c)] < 0 ? 0 : kFar;
      if (depth[static_cast<size_t>(c)] == 0) queue.push_back(c);
    }
    int reach = kFar;
    for (size_t head = 0; head < queue.size(); ++head) {
      const int c = queue[head];
      if (reach != kFar && depth[static_cast<size_t>(c)] >= reach) break;
      for (int p = colStart[c]; p < colStart[c + 1]; ++p) {
        const int owner = rowMatch[static_cast<size_t>(rowIndex[p])];
        if (owner < 0) {
          reach = depth[static_cast<size_t>(c)] + 1;
        } else if (depth[static_cast<size_t>(owner)] == kFar) {
          depth[static_cast<size_t>(owner)] = depth[static_cast<size_t>(c)] + 1;
          queue.push_back(owner);
        }
      }
    }
    if (reach == kFar) break;
    // Disjoint shortest augmenting paths, depth first along the layers,
    // each column's entries tried once a phase.
    for (int c = 0; c < cols; ++c) next[static_cast<size_t>(c)] = colStart[c];
    bool grew = false;
    for (int root = 0; root < cols; ++root) {
      if (colMatch[static_cast<size_t>(root)] >= 0 || depth[static_cast<size_t>(root)] != 0) continue;
      stack.assign(1, {root, -1});
      while (!stack.empty()) {
        const int c = stack.back().first;
        const int d = depth[static_cast<size_t>(c)];
        int found = -1, deeper = -1;
        while (next[static_cast<size_t>(c)] < colStart[c + 1]) {
          const int r = rowIndex[next[static_cast<size_t>(c)]++];
          const int owner = rowMatch[static_cast<size_t>(r)];
          if (owner < 0 && d + 1 == reach) {
            found = r;
            break;
          }
          if (owner >= 0 && depth[static_cast<size_t>(owner)] == d + 1) {
            stack.back().second = r;
            deeper = owner;
            break;
          }
        }
        if (found >= 0) {
          // Each column on the path takes the row it went on by, the last
          // the free row.
          for (size_t k = stack.size(); k-- > 0;) {
            const int col = stack[k].first;
            const int row = k + 1 == stack.size() ? found : stack[k].second;
            rowMatch[static_cast<size_t>(row)] = col;
            colMatch[static_cast<size_t>(col)] = row;
          }
          for (const auto& level : stack) depth[static_cast<size_t>(level.first)] = kFar;
          ++matched;
          grew = true;
          break;
        }
        if (deeper >= 0) {
          stack.push_back({deeper, -1});
        } else {
          depth[static_cast<size_t>(c)] = kFar;  // a dead end for this phase
          stack.pop_back();
        }
      }
    }
    if (!grew) break;
  }
  Matching m;
  m.rowMatch = std::move(rowMatch);
  m.matched = matched;
  return m;
}

}  // namespace zek
