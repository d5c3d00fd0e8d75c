// The base library's procedure declarations derive from ZQ_FerrantProcedure
// or ZQ_FerrantListProcedure (procedures/procedure_template.h); the list
// procedures over the property package share the rest of their declaration
// here.
#pragma once
#include <array>

#include "procedures/procedure_template.h"

// What the list procedures over the property package declare alike: real
// arguments only, every input bound to a variable, analytic derivatives,
// mode 0 and the caller's component list.  Dims gives each argument's
// dimension count (0 scalar, 1 vector), the NIn inputs first, then the
// outputs.
template <class Decl, int NIn, unsigned char... Dims>
class ZQ_PackageProcedure
    : public ZQ_FerrantListProcedure<Decl, NIn, static_cast<int>(sizeof...(Dims)) - NIn,
                                     (0 + ... + Dims), 2> {
  static constexpr unsigned char real(unsigned char) { return 4; }

 public:
  static constexpr unsigned char kType[] = {real(Dims)...};
  static constexpr unsigned char kDimensions[] = {Dims...};
  static constexpr std::array<bool, NIn> kIsVariableInput = [] {
    std::array<bool, NIn> all{};
    all.fill(true);
    return all;
  }();
  static constexpr bool kReturnsDerivatives = true;
  static constexpr int kMode = 0;
  using ZQ_FerrantListProcedure<Decl, NIn, static_cast<int>(sizeof...(Dims)) - NIn,
                                (0 + ... + Dims), 2>::ZQ_FerrantListProcedure;
};
