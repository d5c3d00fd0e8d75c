// The vapour-liquid split of Raoult's law by hand: the vapour fraction of
// an overall composition z at a temperature and pressure, by bisection on
// the Rachford-Rice sum, with the phases' compositions; for the solved
// cases of the column holdups.
#pragma once
#include <vector>

#include "platform/base/components.h"

namespace model_sheet {

struct HandSplit {
  double vf = 0.0;
  std::vector<double> x, y;
};

inline HandSplit RaoultSplit(const std::vector<const char*>& names, const std::vector<double>& z, double tC,
                             double pBar) {
  std::vector<double> k;
  for (const char* n : names) k.push_back(ferrant::VapourPressure(*ferrant::FindComponent(n), tC) / pBar);
  auto g = [&](double b) {
    double s = 0.0;
    for (size_t i = 0; i < z.size(); ++i) s += z[i] * (k[i] - 1) / (1 + b * (k[i] - 1));
    return s;
  };
  double lo = 0.0, hi = 1.0;  // g falls with b
  for (int it = 0; it < 200; ++it) (g(0.5 * (lo + hi)) > 0 ? lo : hi) = 0.5 * (lo + hi);
  HandSplit s;
  s.vf = 0.5 * (lo + hi);
  for (size_t i = 0; i < z.size(); ++i) {
    s.x.push_back(z[i] / (1 + s.vf * (k[i] - 1)));
    s.y.push_back(k[i] * s.x.back());
  }
  return s;
}

}  // namespace model_sheet
