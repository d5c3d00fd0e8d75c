// Maximum matchings of sparse patterns: SuiteSparse BTF's maximum
// transversal (btf_maxtrans), set up in one place for every caller, and
// Hopcroft and Karp's phases for a matching's size on any shape.
#pragma once
#include <vector>

namespace zek {

// A matching of the rows of a pattern to its columns.
struct Matching {
  std::vector<int> rowMatch;  // per row: its column, or -1
  int matched = 0;            // the rows matched
  // False when the search passed its bound on the work: the matching is
  // then not a maximum one.
  bool complete = true;
};

// A maximum matching of a rows-by-cols pattern in compressed columns
// (column j's rows at rowIndex[colStart[j]] to rowIndex[colStart[j + 1] - 1]),
// the search starting from the columns in their order.  `maxWork` bounds
// the search in passes over the entries (0: no bound).
Matching MaximumMatching(int rows, int cols, const int* colStart, const int* rowIndex, double maxWork = 0.0);

// A maximum matching of the same pattern by Hopcroft and Karp's method
// (1973): augmenting paths found in phases, the shortest all at once,
// O(entries × sqrt(columns)) whatever the pattern's shape.  Which maximum
// matching it finds differs from the transversal's: for callers that need
// its size, or any maximum matching (the coarse decomposition is the same
// for all).  The transversal's search can go down a long chain from each
// column, as on a tall column's stages.
Matching MaximumMatchingInPhases(int rows, int cols, const int* colStart, const int* rowIndex);

}  // namespace zek
