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

}  // namespace zek
