// The base library's property-independent routines: a value held between
// limits (PLIMIT), the log-mean temperature difference (PLMTD), a copy
// (PCOPY1), the phase factor (PPHASEFAC), the host's solution mode
// (PSOLMODE) and molar weights from the component table (PMOLWEIGHT,
// PMOLWEIGHTS).
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "platform/routines/package/components.h"
#include "platform/routines/ferrant/listed_components.h"
#include "platform/routines/routine_support.h"
#include "platform/zek/zek_container.h"
#include "platform/zek/zek_equations.h"
#include "platform/zek/zek_record.h"

namespace {

using routines::Refuse;

// atanh(u)/u for |u| < 1, and its slope, accurate near u = 0 where the
// direct forms cancel.
void AtanhRatio(double u, double& g, double& slope) {
  if (std::fabs(u) < 0.05) {
    const double u2 = u * u;
    g = 0.0;
    slope = 0.0;
    double power = 1.0;  // u^(2k)
    for (int k = 0; k <= 8; ++k) {
      g += power / (2 * k + 1);
      if (k > 0) slope += 2.0 * k * (power / u2) * u / (2 * k + 1);
      power *= u2;
    }
    return;
  }
  g = std::atanh(u) / u;
  slope = (1.0 / (1.0 - u * u) - g) / u;
}

// The flow arrangement named by a text: case, blanks and hyphens aside,
// "cocurrent" or "countercurrent".  0 for neither.
int Arrangement(const std::string& text) {
  std::string s;
  for (char c : text)
    if (c != ' ' && c != '-') s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s == "cocurrent") return 1;
  if (s == "countercurrent") return 2;
  return 0;
}

}  // namespace

// out = the value held between the lower and the upper limit, both limits
// included: slope 1 for the value inside, 1 for the limit that holds
// outside.  With the lower limit above the upper one the lower limit wins
// (out = max(lower, min(x, upper))): a non-negativity limit is the one the
// models cannot do without.
VR_ROUTINE(KR55IF_splimit) {
  routines::Args a = VR_ROUTINE_ARGS;
  const double x = a.Real(0), lower = a.Real(1), upper = a.Real(2);
  int held = 0;  // the input whose value comes out
  if (lower > upper || x < lower)
    held = 1;
  else if (x > upper)
    held = 2;
  a.Out(0) = held == 0 ? x : held == 1 ? lower : upper;
  if (a.WantsDerivatives()) a.Derivative(0, held, 1.0);
  a.Succeed();
}

// Log-mean temperature difference of two streams A (inputs 1, 3) and B
// (inputs 2, 4): input 1 and 2 are the temperatures where each enters,
// 3 and 4 where each leaves.  The end differences are B minus A:
//   "Cocurrent"       d1 = in2 - in1, d2 = in4 - in3
//   "Countercurrent"  d1 = in4 - in1, d2 = in2 - in3
// and out = (d1 - d2) / ln(d1 / d2), written as m / g(u) with the mean
// m = (d1 + d2) / 2, u = (d1 - d2) / (d1 + d2) and g(u) = atanh(u) / u,
// which runs smoothly into the arithmetic mean at d1 = d2.  At a
// temperature cross (the end differences of opposite sign, or one of them
// zero) the result is 0 with zero slopes: the limit of the log mean as one
// end difference goes to zero, so the value stays continuous.
VR_ROUTINE(KR55IF_splmtd) {
  routines::Args a = VR_ROUTINE_ARGS;
  const int arrangement = Arrangement(a.Text(4));
  if (arrangement == 0) {
    Refuse(a, "splmtd", "flow direction \"" + a.Text(4) + "\" (\"Cocurrent\" or \"Countercurrent\")");
    return;
  }
  // The inputs each end difference is taken from: d = T[hi] - T[lo].
  const int lo1 = 0, hi1 = arrangement == 1 ? 1 : 3;
  const int lo2 = 2, hi2 = arrangement == 1 ? 3 : 1;
  const double d1 = a.Real(hi1) - a.Real(lo1);
  const double d2 = a.Real(hi2) - a.Real(lo2);
  double dd1 = 0.0, dd2 = 0.0;  // slopes with respect to d1 and d2
  if (d1 == d2) {
    a.Out(0) = d1;
    dd1 = dd2 = 0.5;
  } else if (d1 * d2 <= 0.0) {
    a.Out(0) = 0.0;
  } else {
    const double s = d1 + d2, m = 0.5 * s, u = (d1 - d2) / s;
    double g, slope;
    AtanhRatio(u, g, slope);
    a.Out(0) = m / g;
    const double dOutDu = -m * slope / (g * g);
    dd1 = 0.5 / g + dOutDu * 2.0 * d2 / (s * s);
    dd2 = 0.5 / g - dOutDu * 2.0 * d1 / (s * s);
  }
  if (a.WantsDerivatives()) {
    a.Derivative(0, hi1, dd1);
    a.Derivative(0, lo1, -dd1);
    a.Derivative(0, hi2, dd2);
    a.Derivative(0, lo2, -dd2);
  }
  a.Succeed();
}

// out = in.
VR_ROUTINE(KR55IF_spcopy1) {
  routines::Args a = VR_ROUTINE_ARGS;
  a.Out(0) = a.Real(0);
  if (a.WantsDerivatives()) a.Derivative(0, 0, 1.0);
  a.Succeed();
}

// The phase factor's residual term: out = 1 + the phase factor (input 2),
// whatever the vapour flow (input 1).  The models set out to 1, which
// leaves the phase factor 0, and read its unit slope.
VR_ROUTINE(KR55IF_spphasefac) {
  routines::Args a = VR_ROUTINE_ARGS;
  a.Out(0) = 1.0 + a.Real(1);
  if (a.WantsDerivatives()) {
    a.Derivative(0, 0, 0.0);
    a.Derivative(0, 1, 1.0);
  }
  a.Succeed();
}

// out = the host's solution mode (1 steady state and initialisation,
// 2 integration); no inputs.
VR_ROUTINE(KR55IF_spsolmode) {
  routines::Args a = VR_ROUTINE_ARGS;
  a.Out(0) = zek::SolutionMode();
  a.Succeed();
}

namespace {

// The molar weights of the first n components of the open properties
// call's list; false (with a message) when there is no such list, it is
// shorter than n or names a component the table does not know.
bool FirstMolarWeights(routines::Args& a, const char* routine, int n, double* mw) {
  if (n <= 0) return true;
  const ferrant_routines::Listed* listed = ferrant_routines::ListedComponents(a, routine, n, false);
  if (listed == nullptr) return false;
  for (int k = 0; k < n; ++k) mw[k] = listed->components()[static_cast<size_t>(k)]->mw;
  return true;
}

}  // namespace

// Molar weight of a mixture, kg/kmol: out = sum x_k MW_k over the n
// fractions given, element k belonging to component k of the procedure's
// list (a composition shorter than the list covers its first n
// components).  A vanished phase, every fraction exactly zero, takes the
// mean molar weight of those n components; the slopes stay MW_k.
VR_ROUTINE(KR55IF_spmolweight) {
  routines::Args a = VR_ROUTINE_ARGS;
  const int n = a.Dim(0);
  if (n <= 0) {
    Refuse(a, "spmolweight", "a composition of no components");
    return;
  }
  std::vector<double> mw(static_cast<size_t>(n));
  if (!FirstMolarWeights(a, "spmolweight", n, mw.data())) return;
  double sum = 0.0, mean = 0.0;
  bool vanished = true;
  for (int k = 0; k < n; ++k) {
    const double x = a.Real(0, k);
    if (x != 0.0) vanished = false;
    sum += x * mw[k];
    mean += mw[k] / n;
    if (a.WantsDerivatives()) a.Derivative(0, k, mw[k]);
  }
  a.Out(0) = vanished ? mean : sum;
  a.Succeed();
}

// The molar weight of each component, kg/kmol: output element k is that of
// component k of the procedure's list.
VR_ROUTINE(KR55IF_spmolweights) {
  routines::Args a = VR_ROUTINE_ARGS;
  const int n = a.OutputCount();
  std::vector<double> mw(static_cast<size_t>(n > 0 ? n : 0));
  if (!FirstMolarWeights(a, "spmolweights", n, mw.data())) return;
  for (int k = 0; k < n; ++k) a.Out(k) = mw[k];
  a.Succeed();
}
