// The feeds on a petroleum-column holder (the condenser, the reboiler,
// the stage), written once: each feed c named in the holder's ONS is
// flashed on its own at T_ONC(c) and P_ONC(c) = P_RATON(c) P, and its flow
// splits into the liquid FL_ON(c) and the vapour FV_ON(c) by the flash's
// fractions.  The holder passes itself, for the members of these names
// (FON, ONS, FL_ON, FV_ON, LFON, VFON, H_ONC, T_ONC, P_ONC, P_RATON, X_ON,
// Y_ON, HL_ON, HV_ON, BETAON, PFLASH2ON, PFLASH2WON, ComponentList), its
// pressure, and the block and statement numbers the feeds take in its own
// numbering.
#pragma once
#include "boundary/dsl.h"
#include "models/column/common_components.h"
#include "models/column/two_liquid_mixing.h"

namespace vandor::column {

// Four blocks from `block`, statements from `first`: the liquid and vapour
// parts (one block each), the flash's enthalpy the feed's, over
// `connected`, the names of ONS that are connections of FON (a working
// set the holder keeps, so the evaluations build none), and the flash
// pressure.
template <class M, class Holder, class Pressure>
void FeedSplits(M& m, int block, int first, Holder& d, const ZQ_SetValue& connected,
                Pressure& pressure) {
  using namespace vandor::dsl;
  auto feed = [&](const char* c) -> ZQ_MATERIALPORT& { return d.FON.CONNECTION(c); };
  m.block(block, [&] {
    for (const char* c : each(d.ONS)) m.eq(first, d.FL_ON(c) == d.LFON(c) * feed(c).F);
  });
  m.block(block + 1, [&] {
    for (const char* c : each(d.ONS)) m.eq(first + 1, d.FV_ON(c) == d.VFON(c) * feed(c).F);
  });
  m.block(block + 2, [&] {
    for (const char* c : SetView<const char*, GetStr>{&connected}) m.eq(first + 2, feed(c).H == d.H_ONC(c));
  });
  m.block(block + 3, [&] {
    for (const char* c : each(d.ONS)) m.eq(first + 3, d.P_ONC(c) == d.P_RATON(c) * pressure);
  });
}

// One block, statements from `first`: the flash of each feed of ONS, the
// two-phase flash PFLASH2ON(1, c) (ten statements) or the free-water flash
// PFLASH2WON(1, c) (eleven statements from first + 10), whose two liquids
// mix into the feed's liquid by the share BETAON(c) of liquid 1.
template <class M, class Holder>
void FeedFlashes(M& m, int block, int first, Holder& d, bool vapourLiquid, bool freeWater) {
  using namespace vandor::dsl;
  auto feed = [&](const char* c) -> ZQ_MATERIALPORT& { return d.FON.CONNECTION(c); };
  // The flash held at the feed's temperature, pressure and composition.
  auto state = [&](int n, auto& f, const char* c) {
    m.eq(n, f.T == d.T_ONC(c));
    m.eq(n + 1, f.P == d.P_ONC(c));
    for (const char* i : CommonComponents(f.ComponentList, feed(c).ComponentList))
      m.eq(n + 2, f.Z(i) == feed(c).Z(i));
  };
  m.block(block, [&] {
    if (vapourLiquid) {
      for (const char* c : each(d.ONS)) {
        auto& f = d.PFLASH2ON(1, c);
        state(first, f, c);
        for (const char* i : each(d.ComponentList)) {
          m.eq(first + 3, f.Y(i) == d.Y_ON(i, c));
          m.eq(first + 4, f.X(i) == d.X_ON(i, c));
        }
        m.eq(first + 5, f.HL == d.HL_ON(c));
        m.eq(first + 6, f.HV == d.HV_ON(c));
        m.eq(first + 7, f.H == d.H_ONC(c));
        m.eq(first + 8, f.LF == d.LFON(c));
        m.eq(first + 9, f.VF == d.VFON(c));
      }
    } else if (freeWater) {
      const int n = first + 10;
      for (const char* c : each(d.ONS)) {
        auto& f = d.PFLASH2WON(1, c);
        auto& beta = d.BETAON(c);
        state(n, f, c);
        for (const char* i : each(d.ComponentList)) {
          m.eq(n + 3, f.Y(i) == d.Y_ON(i, c));
          m.eq(n + 4, two_liquid::Mixture(beta, f.X1(i), f.X2(i)) == d.X_ON(i, c));
        }
        two_liquid::Share(m, n + 5, beta, f.LF1, f.LF2);
        m.eq(n + 6, f.VF == d.VFON(c));
        m.eq(n + 7, two_liquid::Mixture(beta, f.HL1, f.HL2) == d.HL_ON(c));
        m.eq(n + 8, f.HV == d.HV_ON(c));
        m.eq(n + 9, f.H == d.H_ONC(c));
        m.eq(n + 10, f.LF1 + f.LF2 == d.LFON(c));
      }
    }
  });
}

}  // namespace vandor::column
