// Reaction types by code, for the equation files of ZQ_ZIEGLERNATTA4:
// a type as a compile-time constant, and its rate constant, order and
// terminal-double-bond fraction arrays and its one-element set.
#pragma once
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "boundary/dsl.h"
#include "models/polymers/ziegler_natta/ziegler_natta4.h"

namespace vandor::zn {

template <std::size_t T>
using Type = std::integral_constant<std::size_t, T>;

// The type number of a code.
consteval std::size_t TypeOf(std::string_view code) {
  for (std::size_t t = 0; t < kTypes.size(); ++t)
    if (code == kTypes[t].code) return t;
  throw "no such reaction type";
}

// Every type by its code, for `using namespace vandor::zn::types`.
namespace types {
using SSA = Type<TypeOf("SSA")>;
using SAC = Type<TypeOf("SAC")>;
using SAE = Type<TypeOf("SAE")>;
using SAH = Type<TypeOf("SAH")>;
using SAM = Type<TypeOf("SAM")>;
using CI = Type<TypeOf("CI")>;
using CP = Type<TypeOf("CP")>;
using CTM = Type<TypeOf("CTM")>;
using CTA = Type<TypeOf("CTA")>;
using CTS = Type<TypeOf("CTS")>;
using CTC = Type<TypeOf("CTC")>;
using CTH = Type<TypeOf("CTH")>;
using CTE = Type<TypeOf("CTE")>;
using SCT = Type<TypeOf("SCT")>;
using SDP = Type<TypeOf("SDP")>;
using SDC = Type<TypeOf("SDC")>;
using SDM = Type<TypeOf("SDM")>;
using SDE = Type<TypeOf("SDE")>;
using SDH = Type<TypeOf("SDH")>;
using SSD = Type<TypeOf("SSD")>;
using CCP = Type<TypeOf("CCP")>;
using SIH = Type<TypeOf("SIH")>;
using SRH = Type<TypeOf("SRH")>;
using SIP = Type<TypeOf("SIP")>;
using SRP = Type<TypeOf("SRP")>;
using TDB = Type<TypeOf("TDB")>;
using ATA = Type<TypeOf("ATA")>;
using ACC = Type<TypeOf("ACC")>;
}  // namespace types

template <std::size_t T>
auto& RateOf(ZQ_ZIEGLERNATTA4& model, Type<T>) {
  return static_cast<RateConstant<T>&>(model.K).K;
}
template <std::size_t T>
auto& OrderOf(ZQ_ZNGLOBAL& zn, Type<T>) {
  return zn.RatesOf<T>().ORD;
}
template <std::size_t T>
auto& FractionOf(ZQ_ZNGLOBAL& zn, Type<T>) {
  return zn.RatesOf<T>().TDBF;
}
template <std::size_t T>
ZQ_STRINGSET& SetOf(ZQ_ZNGLOBAL& zn, Type<T>) {
  return zn.TYPESET[T];
}

}  // namespace vandor::zn
