// How each reaction type's rate constant is written.  Every type follows
// the Arrhenius law K = 3600 K0 exp(-(AE / RGAS) (1/TK - 1/TR)), K per hour
// from K0 per second, AE in GJ/kmol over RGAS in GJ/(kmol K).  The chain
// types, whose constants are many orders of magnitude larger than the site
// types', carry a factor a on both sides (a K = 3600 a K0 exp(...)) so that
// their residuals stay of the order of the others'.
#pragma once
#include <array>

#include "models/polymers/znglobal/zn_reaction_types.h"

namespace vandor::zn {

struct RateForm {
  bool scaled;    // false: K = 3600 * ...; true: a * K = b * ...
  double a = 0.0;
  constexpr double b() const { return 3600.0 * a; }  // in double arithmetic, as sent
};

namespace detail {
constexpr RateForm Plain{false}, Prop{true, 1e-06}, Transfer{true, 0.01}, Slow{true, 0.001},
                   Light{true, 1e-05};
}  // namespace detail

// In the order of kTypes.
inline constexpr std::array<RateForm, kTypeCount> kRateForms = [] {
  using namespace detail;
  return std::array<RateForm, kTypeCount>{{
      Plain, Plain, Plain, Plain, Plain,  // SSA SAC SAE SAH SAM
      Prop, Prop,                         // CI CP
      Transfer, Transfer, Transfer,       // CTM CTA CTS
      Slow, Light, Light, Slow,           // CTC CTH CTE SCT
      Plain, Plain, Plain, Plain, Plain,  // SDP SDC SDM SDE SDH
      Plain, Plain,                       // SSD CCP
      Plain, Plain, Plain, Plain,         // SIH SRH SIP SRP
      Prop, Prop,                         // TDB ATA
      Plain,                              // ACC
  }};
}();

}  // namespace vandor::zn
