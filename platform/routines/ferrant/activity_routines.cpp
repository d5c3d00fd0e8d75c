// Routine of the liquid activity procedure: γ_i(T, x) of the package's NRTL
// model over the open properties call's components, with analytic slopes
// (input values: T, P, then the fractions; no slope by P).
#include <span>
#include <string>
#include <vector>

#include "platform/routines/package/components.h"
#include "platform/routines/package/property_package.h"
#include "platform/routines/ferrant/listed_components.h"
#include "platform/routines/routine_support.h"
#include "platform/zek/zek_container.h"
#include "platform/zek/zek_equations.h"
#include "platform/zek/zek_record.h"

namespace {

void ActivityRefused(routines::Args& a, const std::string& why) {
  routines::Refuse(a, "spactivity", why);
}

}  // namespace

VR_ROUTINE(KR55IF_spactivity) {
  routines::Args a = VR_ROUTINE_ARGS;
  // A composition shorter than the list covers the list's first components.
  const int n = a.Dim(0);
  const ferrant_routines::Listed* listed = ferrant_routines::ListedComponents(a, "spactivity", n, false);
  if (listed == nullptr) return;
  const ferrant::PropertyPackage& package = listed->package(ferrant::LiquidModel::kNrtl);
  const double t = a.Real(0);
  std::vector<double> x(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) x[static_cast<std::size_t>(k)] = a.Real(2, k);
  const std::vector<ferrant::Deriv> gamma =
      package.ActivityCoefficients(t, std::span<const double>(x));
  for (const ferrant::Deriv& d : gamma)
    if (!d.valid)
      return ActivityRefused(a, "no activity coefficients at T = " + std::to_string(t) +
                                    " C (a value is not finite or T is below absolute zero)");
  for (std::size_t k = 0; k < gamma.size(); ++k) {
    const int out = static_cast<int>(k);
    a.Out(out) = gamma[k].v;
    if (!a.WantsDerivatives()) continue;
    a.Derivative(out, 0, gamma[k].dT);
    a.Derivative(out, 1, 0.0);
    for (std::size_t i = 0; i < gamma[k].dx.size(); ++i)
      a.Derivative(out, 2 + static_cast<int>(i), gamma[k].dx[i]);
  }
  a.Succeed();
}
