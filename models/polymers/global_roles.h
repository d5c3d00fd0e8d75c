// What the polymer global structures share: a component role (a count, a
// name array over an internal index set 1..count, and the set of the names
// entered) and its default assignments, and a walk over every element of a
// string-indexed array.
#pragma once
#include "boundary/set_ops.h"
#include "framework/framework.h"
#include "platform/base/ferrant.h"

namespace vandor::polymer {

// The four members of one component role, in declaration order.
struct RoleMembers {
  ZQ_INTEGERPARAMETER N;                      // the count
  ZQ_ARRAY_I<ZQ_COMPONENTS, ZQ_COMPONENTS> NAMES;
  ZQ_INTEGERSET SET1;                         // the name array's index set
  ZQ_STRINGSET SET;                           // the names
};

// A role's three statements from `seq` on: the count's default, every
// name's valid values, the set of the names entered (an empty name left out).
template <class A>
void AssignRole(A& a, int seq, RoleMembers& role, int defaultCount, const KRValue& valid) {
  a(seq, role.N, defaultCount);
  for (int i = 1; i <= role.N.v(); ++i) a(seq + 1, role.NAMES(i).VALID(), valid);
  ZQ_SetValue names = vandor::UnionFn<ZQ_IntegerSetIter>(
      ZQ_IntSetValue(1, role.N.v()),
      [&](const ZQ_IntegerSetIter& i) { return ZQ_SetValue(role.NAMES(i.v()).v()); });
  names -= "";
  a(seq + 2, role.SET, names);
}

// The set of the texts `array(k)` over `keys` that are not empty.
template <class Array>
ZQ_SetValue TextsOver(const KRValue& keys, Array& array) {
  ZQ_SetValue out = vandor::UnionFn<ZQ_StringSetIter>(
      keys, [&](const ZQ_StringSetIter& k) { return ZQ_SetValue(array(k.v()).v()); });
  out -= "";
  return out;
}

// Calls f(element) for every element of a string-indexed `array` over
// `sets`, the first index slowest; an inner loop takes its set's value anew
// for every element of the loop around it.
template <class Array, class F, class... Sets>
void EachStringElement(Array& array, F&& f, Sets&... sets) {
  auto walk = [&](auto& self, auto&&... keys) -> void {
    constexpr std::size_t depth = sizeof...(keys);
    if constexpr (depth == sizeof...(Sets)) {
      f(array(keys...));
    } else {
      ZQ_Set* all[] = {&sets...};
      for (ZQ_StringSetIter it(*all[depth]); it.Next();) self(self, keys..., it.v());
    }
  };
  walk(walk);
}

}  // namespace vandor::polymer
