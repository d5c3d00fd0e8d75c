// Groups 4 to 31 of ZQ_ZIEGLERNATTA4: the rate constant of every reaction
// type, from one template over the reaction-type table.
#include "boundary/dsl.h"
#include "models/polymers/ziegler_natta/ziegler_natta4.h"
#include "models/polymers/ziegler_natta/zn_rate_forms.h"

namespace vandor::zn {
namespace {

// Calls f with every combination of type T's indices after its own set,
// outermost first: the model's sites, role names or the terminal-double-bond
// segment.
template <std::size_t T, int D = 0, class F, class... Idx>
void EachInner(ZQ_ZNGLOBAL& zn, ZQ_INTEGERSET& sites, F&& f, Idx... idx) {
  if constexpr (D == 3 || kTypes[T].after[D].kind == Index::None) {
    f(idx...);
  } else if constexpr (kTypes[T].after[D].kind == Index::Sites) {
    for (int i : dsl::each(sites)) EachInner<T, D + 1>(zn, sites, f, idx..., i);
  } else {
    auto& set = static_cast<ZQ_STRINGSET&>(InnerSet(kTypes[T].after[D], zn, sites));
    for (const char* x : dsl::each(set)) EachInner<T, D + 1>(zn, sites, f, idx..., x);
  }
}

}  // namespace
}  // namespace vandor::zn

// One rate constant per combination of the type's indices, for each code
// in the type's set: zero while the type is hidden ("Hide", any case),
// else Arrhenius.
template <std::size_t T, class M>
void ZQ_ZIEGLERNATTA4::rateConstant(M& m, ZQ_ZNGLOBAL& zn) {
  using namespace vandor::dsl;
  using namespace vandor::zn;
  constexpr RateForm form = kRateForms[T];
  constexpr int hidden = 2 * static_cast<int>(T) + 4;
  auto& k = static_cast<RateConstant<T>&>(K).K;
  auto& p = zn.RatesOf<T>();
  m.block(4 + static_cast<int>(T), [&] {
    for (const char* r : each(zn.TYPESET[T])) {
      // The switch is read when the equations are set up; the other modes
      // follow that reading.
      if (m.kind == vandor::eq::Kind::SetUp)
        m_hidden[T] = is(zn.REACTION(kTypes[T].keyword), "Hide");
      if (m_hidden[T]) {
        EachInner<T>(zn, SITES, [&](auto... i) { m.eq(hidden, single(k(r, i...))); });
        continue;
      }
      EachInner<T>(zn, SITES, [&](auto... i) {
        auto arrhenius =
            p.K0(r, i...) * exp(-((p.AE(r, i...) / RGAS) * ((1 / TK) - (1 / p.TR(r, i...)))));
        if constexpr (form.scaled)
          m.eq(hidden + 1, form.a * k(r, i...) == form.b() * arrhenius);
        else
          m.eq(hidden + 1, k(r, i...) == 3600 * arrhenius);
      });
    }
  });
}

template <class M>
void ZQ_ZIEGLERNATTA4::rateConstants(M& m, ZQ_ZNGLOBAL& zn) {
  K.eachType([&](auto t, auto&) { rateConstant<decltype(t)::value>(m, zn); });
}

VR_ZN_INSTANTIATE(rateConstants)
