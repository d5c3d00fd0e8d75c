// The links of a vapour property sub-model (ZQ_PROPS_VAPOR) to the vapour
// it evaluates, written once for the column stages' vapour models: the
// outlet vapour under a vapour efficiency, the outlet port's mix with the
// streams from above, the vapour the tray hydraulics see.  Six blocks from
// `block`, statements `first` to + 5, over element 1 of `array` while
// `exists`: the sub-model's temperature and pressure, its composition over
// `components(m, sub)`, then the enthalpy, molar density and molecular weight
// it gives back.
#pragma once
#include "models/common/common_components.h"
#include "platform/base/property_models.h"

namespace vandor::column {

template <class M, class Array, class Components, class T, class P, class Y, class H, class Rho, class Mw>
void VapourPropertyLinks(M& m, int block, int first, Array& array, bool exists, Components components, T& t, P& p,
                         Y& y, H& h, Rho& rho, Mw& mw) {
  using namespace vandor::dsl;
  using VP = ZQ_PROPS_VAPOR;
  SubModelLinks<M, bool> links{m, true, first - block};
  links.tie(block, array, exists, &VP::T, t);
  links.tie(block + 1, array, exists, &VP::P, p);
  links.over(block + 2, array, exists, [&](auto& sub) {
    for (const char* c : components(m, sub)) m.eq(first + 2, sub.Y(c) == y(c));
  });
  links.tie(block + 3, array, exists, &VP::HV, h);
  links.tie(block + 4, array, exists, &VP::RHOV, rho);
  links.tie(block + 5, array, exists, &VP::MWV, mw);
}

// The components a sub-model's list shares with the component list `list`.
inline auto SharedWith(ZQ_COMPONENTLISTNAME& list) {
  return [&list](auto& m, auto& sub) { return CommonComponents(m, sub.ComponentList, list); };
}

// The components of a sub-model's list that are also in the string set
// `set`, in the list's order.
template <class Set>
auto AlsoIn(Set& set) {
  return [&set](auto& m, auto& sub) {
    return KeptStrings(m, eq::KeptSets::Key{&*sub.ComponentList, &set},
                       [&] { return dsl::Intersect(dsl::valueOf(sub.ComponentList), dsl::valueOf(set)); });
  };
}

}  // namespace vandor::column
