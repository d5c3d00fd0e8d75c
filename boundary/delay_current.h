// The delay operator with the current-value rule, for models whose
// delayed values are to follow their operand at every time: the tree is
// the delay operator's (code 57, both operands), but no delay hook is
// asked and no history is kept.
#pragma once
#include "boundary/dsl.h"

namespace vandor::dsl {

// The same operator with the current-value rule: its value is the current
// value of the operand and the seed passes to it unchanged; the span's
// terms keep their places with entries of 0.  No delay hook and no
// history, in a solve or during an integration alike.
//   d(a) = da,  d(span) = 0
template <class A, class B>
struct DelayCurrent : NodeTag {
  A a;
  B b;
  static constexpr bool hasTerm = A::hasTerm || B::hasTerm;
  double value() const { return a.value(); }
  template <class M>
  void setup(M& m) const {
    a.setup(m);
    b.setup(m);
  }
  template <class M>
  void pattern(M& m, int e) const {
    m.ext->AddOp(static_cast<int>(Op::Delay), e);
    a.pattern(m, e);
    b.pattern(m, e);
  }
  struct Cache {
    double v;
    typename A::Cache a;
  };
  Cache cache() const {
    auto ca = a.cache();
    return {ca.v, ca};
  }
  template <class M>
  void grad(const Cache& c, double s, M& m) const {
    if constexpr (A::hasTerm) a.grad(c.a, s, m);
    b.zero(m);
  }
  template <class M>
  void zero(M& m) const {
    a.zero(m);
    b.zero(m);
  }
};

template <class A, class B>
  requires(Operand<A> && Operand<B>)
auto delay_current(const A& value, const B& span) {
  return DelayCurrent<NodeOf<A>, NodeOf<B>>{{}, node(value), node(span)};
}

}  // namespace vandor::dsl
