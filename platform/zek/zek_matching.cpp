#include "zek_matching.h"

#include <algorithm>

#include <suitesparse/btf.h>

namespace zek {

Matching MaximumMatching(int rows, int cols, const int* colStart, const int* rowIndex, double maxWork) {
  Matching m;
  m.rowMatch.assign(static_cast<size_t>(std::max(rows, 1)), -1);
  std::vector<int> work(5 * static_cast<size_t>(std::max(cols, 1)));
  double done = 0.0;
  // BTF reads the pattern and does not change it.
  m.matched = btf_maxtrans(rows, cols, const_cast<int*>(colStart), const_cast<int*>(rowIndex), maxWork, &done,
                           m.rowMatch.data(), work.data());
  m.rowMatch.resize(static_cast<size_t>(rows));
  m.complete = done >= 0.0;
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
  // The cheap pass first: each column takes a free row of its own.
  for (int c = 0; c < cols; ++c)
    for (int p = colStart[c]; p < colStart[c + 1]; ++p)
      if (rowMatch[static_cast<size_t>(rowIndex[p])] < 0) {
        rowMatch[static_cast<size_t>(rowIndex[p])] = c;
        colMatch[static_cast<size_t>(c)] = rowIndex[p];
        ++matched;
        break;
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
