// The vapour-liquid split of Raoult's law by hand: the vapour fraction of
// an overall composition z at a temperature and pressure, by bisection on
// the Rachford-Rice sum, with the phases' compositions; for the solved
// cases of the column holdups.  And the bubble and dew temperatures of z
// at a pressure, by bisection on the sums of the vapour pressures.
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

namespace raoult_detail {
// The root between 0 and 300 °C of a function that rises with T.
template <class F>
double RisingRoot(F f) {
  double lo = 0.0, hi = 300.0;
  for (int k = 0; k < 200; ++k) (f(0.5 * (lo + hi)) < 0.0 ? lo : hi) = 0.5 * (lo + hi);
  return 0.5 * (lo + hi);
}
inline double Psat(const char* name, double tC) {
  return ferrant::VapourPressure(*ferrant::FindComponent(name), tC);
}
}  // namespace raoult_detail

// Sum z_i Psat_i(T) = P.
inline double BubblePoint(const std::vector<const char*>& names, const std::vector<double>& z, double pBar) {
  return raoult_detail::RisingRoot([&](double t) {
    double s = 0.0;
    for (size_t i = 0; i < z.size(); ++i) s += z[i] * raoult_detail::Psat(names[i], t);
    return s - pBar;
  });
}
// Sum z_i P / Psat_i(T) = 1.
inline double DewPoint(const std::vector<const char*>& names, const std::vector<double>& z, double pBar) {
  return raoult_detail::RisingRoot([&](double t) {
    double s = 0.0;
    for (size_t i = 0; i < z.size(); ++i) s += z[i] * pBar / raoult_detail::Psat(names[i], t);
    return 1.0 - s;
  });
}

}  // namespace model_sheet
