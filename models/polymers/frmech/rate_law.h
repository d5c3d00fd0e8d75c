// Expression builders the free-radical mechanisms share: the rate-constant
// law of a reaction type and the special-initiation summand.
#pragma once
#include <type_traits>

#include "boundary/dsl.h"

namespace vandor::fr {

// The left factor 1: the law's left side is the rate constant itself.
struct Unity {};
// No gel-effect factor: the law's right side is one product shorter.
struct NoGel {};

// The state the law reads: pressure, gas constant, absolute temperature.
template <class Pressure, class Gas, class Temperature>
struct LawState {
  Pressure& P;
  Gas& RGAS;
  Temperature& TK;
};
template <class Pressure, class Gas, class Temperature>
LawState(Pressure&, Gas&, Temperature&) -> LawState<Pressure, Gas, Temperature>;

// a·K(x) = b·((K0(x)·exp(−(((AE(x) + 1e-4·(P·AV(x)))/RGAS)·(1/TK − 1/TR(x)))))·G)
// for the parameter arrays `params` (K0, AE, AV, TR) of the type at x.  K0
// is per second and the constants b/a = 3600 make K per hour; AE is in
// GJ/kmol, AV in m3/kmol, so 1e-4·P[bar]·AV is in GJ/kmol as well.
template <class A, class B, class K, class Params, class Gel, class State, class... Idx>
auto RateLaw(A a, B b, K& k, Params& params, const Gel& gel, const State& s, Idx... x) {
  using namespace vandor::dsl;
  auto arrhenius =
      params.K0(x...) *
      exp(-(((params.AE(x...) + 1e-4 * (s.P * params.AV(x...))) / s.RGAS) *
            (1 / s.TK - 1 / params.TR(x...))));
  auto rhs = [&] {
    if constexpr (std::is_same_v<Gel, NoGel>)
      return b * arrhenius;
    else
      return b * (arrhenius * gel);
  }();
  if constexpr (std::is_same_v<A, Unity>)
    return k == rhs;
  else
    return a * k == rhs;
}

// One summand of special initiation:
// (K_SI·(CONC(c) + EPS)^A_SI)·((CONC(m) + EPS)^B_SI·(HNU_SI + EPS)^C_SI).
// EPS keeps every base positive when a concentration or the radiation is 0.
template <class K, class Conc, class Eps, class Exponent, class Radiation>
auto SpecialInitiation(K& k, Conc& coinitiator, Conc& monomer, Eps& eps, Exponent& a, Exponent& b,
                       Exponent& c, Radiation& hnu) {
  using namespace vandor::dsl;
  return (k * pow(coinitiator + eps, a)) * (pow(monomer + eps, b) * pow(hnu + eps, c));
}

}  // namespace vandor::fr
