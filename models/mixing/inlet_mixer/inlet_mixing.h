// The mixing statements both inlet mixers write: the total flow, the mean
// composition and enthalpy, and the inlet pressure of the feeds on IN_F.
// Each mixer places them in its own groups and numbers its conditions
// itself.  Include only where a mixer's equations are defined.
//
// The flow-weighted sums run over the feeds themselves: the feeds'
// connection set intersected with itself, the form a sum of a product of
// two arrays over one set takes, is that same set, so it is not built
// again at every evaluation.
#pragma once
#include "boundary/dsl.h"
#include "boundary/helpers.h"
#include "boundary/starts.h"

namespace vandor::inlet_mixing {

// The feeds' connection set.
template <class Mixer>
ZQ_STRINGSET& Feeds(Mixer& x) {
  return x.IN_F.ConnectionNames();
}

// Statement 1: FIN is the sum of the feed flows.
template <class M, class Mixer>
void Flow(M& m, Mixer& x) {
  using namespace vandor::dsl;
  auto& I = Feeds(x);
  m.eq(1, x.FIN == sum(I, [&](const char* j) { return term(x.IN_F.CONNECTION(j).F); }));
}

// Statements 2 to 4: with one feed its composition; otherwise the
// flow-weighted mean while FIN > EPS, else the plain mean over NC feeds.
template <class M, class Mixer>
void Composition(M& m, Mixer& x, int condition) {
  using namespace vandor::dsl;
  auto& I = Feeds(x);
  if (SizeOfSet(I.v()) == 1) {
    for (const char* c : each(x.ComponentList))
      for (const char* j : each(I)) m.eq(2, x.ZIN(c) == x.IN_F.CONNECTION(j).Z(c));
    return;
  }
  for (const char* c : each(x.ComponentList))
    m.cond(
        condition, x.FIN > *x.EPS,
        [&] {
          m.eq(3, x.FIN * x.ZIN(c) == sum(I, [&, c](const char* j) {
                    return x.IN_F.CONNECTION(j).F * x.IN_F.CONNECTION(j).Z(c);
                  }));
        },
        [&] {
          m.eq(4, x.NC * x.ZIN(c) ==
                      sum(I, [&, c](const char* j) { return term(x.IN_F.CONNECTION(j).Z(c)); }));
        });
}

// Statements 5 to 7, the same for the molar enthalpy.
template <class M, class Mixer>
void Enthalpy(M& m, Mixer& x, int condition) {
  using namespace vandor::dsl;
  auto& I = Feeds(x);
  if (SizeOfSet(I.v()) == 1) {
    for (const char* j : each(I)) m.eq(5, x.HIN == x.IN_F.CONNECTION(j).H);
    return;
  }
  m.cond(
      condition, x.FIN > *x.EPS,
      [&] {
        m.eq(6, x.FIN * x.HIN == sum(I, [&](const char* j) {
                  return x.IN_F.CONNECTION(j).F * x.IN_F.CONNECTION(j).H;
                }));
      },
      [&] {
        m.eq(7, x.NC * x.HIN == sum(I, [&](const char* j) { return term(x.IN_F.CONNECTION(j).H); }));
      });
}

// Pressure driven: every feed's pressure is PIN.
template <class M, class Mixer>
void PressureTies(M& m, Mixer& x, int number) {
  using namespace vandor::dsl;
  for (const char* j : each(Feeds(x))) m.eq(number, x.IN_F.CONNECTION(j).P == x.PIN);
}

// Otherwise PIN is the lowest feed pressure; every feed at the minimum
// gets the seed (-1), ties included.  With no feed the minimum is the
// largest double, which the assembly never meets: it refuses a required
// feed port without connection first.
template <class M, class Mixer>
void PressureMinimum(M& m, Mixer& x, int number) {
  using namespace vandor::dsl;
  m.eq(number, x.PIN == setmin(Feeds(x), [&](const char* j) { return term(x.IN_F.CONNECTION(j).P); }));
}

}  // namespace vandor::inlet_mixing
