// Maximum matchings of sparse patterns: the maximum transversal of Duff's
// depth-first search (the matching SuiteSparse BTF's btf_maxtrans finds,
// BTF's own where its work is bounded), set up in one place for every
// caller, and Hopcroft and Karp's phases for a matching's size on any
// shape.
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
  // The transversal's work: the entries its searches read past each
  // column's cheap pass (0 from the phases).
  long long work = 0;
};

// A maximum matching of a rows-by-cols pattern in compressed columns
// (column j's rows at rowIndex[colStart[j]] to rowIndex[colStart[j + 1] - 1]),
// the search starting from the columns in their order: BTF's transversal,
// row for row.  `maxWork` bounds the search in passes over the entries
// (BTF's own, past which it gives up).  Without a bound (0) the search
// leaves out the columns a search that found no path met, whose matching
// no later path changes: the work is then that of the searches that
// found one, and a structure that leaves many columns unmatched (a
// start of higher index, a column of stages each one short) is not
// walked again from each of them.
Matching MaximumMatching(int rows, int cols, const int* colStart, const int* rowIndex, double maxWork = 0.0);

// A maximum matching of the same pattern by Hopcroft and Karp's method
// (1973): augmenting paths found in phases, the shortest all at once,
// O(entries × sqrt(columns)) whatever the pattern's shape, after a cheap
// pass in which each column takes the free row of its own that the fewest
// columns hold (on a tall column's stages half the phases, and half the
// rows their searches meet, of taking its first free row).  Which maximum
// matching it finds differs from the transversal's: for callers that need
// its size, or any maximum matching (the coarse decomposition is the same
// for all).  The transversal's search can go down a long chain from each
// column, as on a tall column's stages.
Matching MaximumMatchingInPhases(int rows, int cols, const int* colStart, const int* rowIndex);

}  // namespace zek
