// The components that several component lists share, for the column
// models' statements that run over a port's or a sub-model's list
// intersected with others.
#pragma once
#include "boundary/dsl.h"
#include "boundary/kept_sets.h"

namespace vandor::column {

// The set `form()` gives, formed from the objects of `key`: the set-up
// forms it and keeps it with the class; the other operations walk the
// kept one.  Where the set-up kept none (no set-up since the class was
// made or copied) it is formed on the spot.  The set-up's loop walks a
// copy, as further sets may be kept on its way.
template <class M, class Form>
dsl::SetView<const char*, dsl::GetStr> KeptStrings(M& m, const eq::KeptSets::Key& key, Form&& form) {
  if (m.kind != eq::Kind::SetUp) {
    if (m.kept != nullptr)
      if (const KRValue* kept = m.kept->find(key)) return {kept};
  }
  const ZQ_SetValue set = form();
  if (m.kind == eq::Kind::SetUp)
    if (m.kept != nullptr) m.kept->keep(key, set);
  return dsl::each(dsl::strs(set));
}

// The components of list `a` also in each of the others, in a's order: a's
// own set when they are all one list (the usual case: ports and flashes
// take their holder's list), else their intersection, formed at set-up and
// kept (KeptStrings).
template <class M, class... L>
  requires requires(M& m) { m.kept; }
dsl::SetView<const char*, dsl::GetStr> CommonComponents(M& m, ZQ_COMPONENTLISTNAME& a, L&... others) {
  static_assert(sizeof...(L) < eq::KeptSets::kKeyLength, "CommonComponents: too many lists for a key");
  ZQ_COMPONENTLIST& first = *a;
  if (((&*others == &first) && ...)) return dsl::each(first.Components);
  return KeptStrings(m, eq::KeptSets::Key{&first, &*others...}, [&] {
    ZQ_SetValue common(first.Components.v());
    ((common *= (*others).Components.v()), ...);
    return common;
  });
}

// The same formed on the spot, for the assignments (which run once per
// build).
template <class... L>
dsl::SetView<const char*, dsl::GetStr> CommonComponentsNow(ZQ_COMPONENTLISTNAME& a, L&... others) {
  ZQ_COMPONENTLIST& first = *a;
  if (((&*others == &first) && ...)) return dsl::each(first.Components);
  ZQ_SetValue common(first.Components.v());
  ((common *= (*others).Components.v()), ...);
  return dsl::each(dsl::strs(common));
}

}  // namespace vandor::column

namespace vandor::column {

// The link statements of a holder to the one property sub-model its
// options select (`selected`): each in a block of its own number over
// element 1 of the sub-model's array while `which` is the selected one; a
// block keeps its number when empty.  Block k holds statement k +
// `statementOffset` (0 where the numbers run together).
template <class M, class Selection>
struct SubModelLinks {
  M& m;
  Selection selected;
  int statementOffset = 0;

  template <class Array, class Body>
  void over(int k, Array& array, Selection which, Body&& body) {
    m.block(k, [&] {
      for (int i : dsl::each(dsl::range(1, selected == which ? 1 : 0))) body(array(i));
    });
  }
  // Statement k (+ offset): member `of` of the sub-model equals `to`.
  template <class Array, class Of, class To>
  void tie(int k, Array& array, Selection which, Of of, To& to) {
    using namespace vandor::dsl;
    over(k, array, which, [&](auto& sub) { m.eq(k + statementOffset, sub.*of == to); });
  }
  // Statement k (+ offset) per component of the sub-model also in `list`.
  template <class Array, class Of, class To, class List>
  void tieEach(int k, Array& array, Selection which, Of of, To& to, List& list) {
    using namespace vandor::dsl;
    over(k, array, which, [&](auto& sub) {
      for (const char* c : CommonComponents(m, sub.ComponentList, list))
        m.eq(k + statementOffset, (sub.*of)(c) == to(c));
    });
  }
};
template <class M, class Selection>
SubModelLinks(M&, Selection) -> SubModelLinks<M, Selection>;
template <class M, class Selection>
SubModelLinks(M&, Selection, int) -> SubModelLinks<M, Selection>;

}  // namespace vandor::column
