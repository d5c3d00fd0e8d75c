// The published column's own equations of petroleum_column.h, in a unit
// of their own that the build optimises (tests/CMakeLists.txt).
#include "tests/models/petroleum/petroleum_column.h"

#include <cmath>
#include <vector>

namespace petroleum_column {

// Carries one state x through the whole list, each profile continuing from the one before, so
// `times` must ascend from 0.
std::vector<std::vector<double>> Published(const std::vector<double>& times, double start) {
  std::vector<double> x(kStages, start);
  auto ahead = [](const std::vector<double>& a, double s, const std::vector<double>& b) {
    std::vector<double> r(a.size());
    for (size_t i = 0; i < a.size(); ++i) r[i] = a[i] + s * b[i];
    return r;
  };
  std::vector<std::vector<double>> out;
  double t = 0.0;
  for (double to : times) {
    const int n = static_cast<int>(std::lround((to - t) / 1e-3));
    // Fits whole steps to the gap: 0.0024 gives n = 2 and h = 0.0012. A repeated time gives n = 0,
    // and the same profile is stored again.
    const double h = (to - t) / n;
    for (int k = 0; k < n; ++k) {
      // Each slope builds on the previous one; x must stay unchanged until all four are known.
      const auto k1 = Rates(x), k2 = Rates(ahead(x, h / 2, k1)), k3 = Rates(ahead(x, h / 2, k2)),
                 k4 = Rates(ahead(x, h, k3));
      for (int i = 0; i < kStages; ++i) x[i] += h / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);
    }
    t = to;
    out.push_back(x);
  }
  return out;
}

}  // namespace petroleum_column
