// The feeds on a petroleum-column holder (the condenser, the reboiler,
// the stage) and the streams from above (the reboiler, the stage), written
// once: each feed c named in the holder's ONS is
// flashed on its own at T_ONC(c) and P_ONC(c) = P_RATON(c) P, and its flow
// splits into the liquid FL_ON(c) and the vapour FV_ON(c) by the flash's
// fractions.  The holder passes itself, for the members of these names
// (FON, ONS, FL_ON, FV_ON, LFON, VFON, H_ONC, T_ONC, P_ONC, P_RATON, X_ON,
// Y_ON, HL_ON, HV_ON, BETAON, PFLASH2ON, PFLASH2WON, ComponentList), its
// pressure, and the block and statement numbers the feeds take in its own
// numbering.
#pragma once
#include "boundary/dsl.h"
#include "models/common/common_components.h"
#include "models/common/two_liquid_mixing.h"
#include "platform/base/ports.h"
#include "procedures/utilities.h"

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

// The flash `f` of a feed port held at the feed's flash temperature `t`
// and pressure `p` and the port's composition (statements `first` to + 2,
// the composition over the components both lists have).
template <class M, class F, class Port, class T, class P>
void FlashState(M& m, int first, F& f, Port& port, T& t, P& p) {
  using namespace vandor::dsl;
  m.eq(first, f.T == t);
  m.eq(first + 1, f.P == p);
  for (const char* i : CommonComponents(m, f.ComponentList, port.ComponentList)) m.eq(first + 2, f.Z(i) == port.Z(i));
}

// The flash `f` of feed port `port` (name c) held at the feed's flash
// temperature and pressure and the port's composition (statements `first`
// to + 2, the composition over the components both lists have), its phase
// compositions per component of the holder's list (+ 3, + 4), then its
// phase enthalpies, enthalpy and fractions (+ 5 to + 9).
template <class M, class F, class Port, class T, class P, class Y, class X, class HL, class HV, class H, class LF,
          class VF>
void TwoPhaseFlash(M& m, int first, F& f, Port& port, const char* c, ZQ_COMPONENTLISTNAME& components, T& t, P& p,
                   Y& y, X& x, HL& hl, HV& hv, H& h, LF& lf, VF& vf) {
  using namespace vandor::dsl;
  FlashState(m, first, f, port, t, p);
  for (const char* i : each(components)) {
    m.eq(first + 3, f.Y(i) == y(i, c));
    m.eq(first + 4, f.X(i) == x(i, c));
  }
  m.eq(first + 5, f.HL == hl);
  m.eq(first + 6, f.HV == hv);
  m.eq(first + 7, f.H == h);
  m.eq(first + 8, f.LF == lf);
  m.eq(first + 9, f.VF == vf);
}

// One block, statements from `first`: the flash of each feed of ONS, the
// two-phase flash PFLASH2ON(1, c) (ten statements) or the free-water flash
// PFLASH2WON(1, c) (eleven statements from first + 10), whose two liquids
// mix into the feed's liquid by the share BETAON(c) of liquid 1.
template <class M, class Holder>
void FeedFlashes(M& m, int block, int first, Holder& d, bool vapourLiquid, bool freeWater) {
  using namespace vandor::dsl;
  auto feed = [&](const char* c) -> ZQ_MATERIALPORT& { return d.FON.CONNECTION(c); };
  m.block(block, [&] {
    if (vapourLiquid) {
      for (const char* c : each(d.ONS))
        TwoPhaseFlash(m, first, d.PFLASH2ON(1, c), feed(c), c, d.ComponentList, d.T_ONC(c), d.P_ONC(c), d.Y_ON,
                      d.X_ON, d.HL_ON(c), d.HV_ON(c), d.H_ONC(c), d.LFON(c), d.VFON(c));
    } else if (freeWater) {
      const int n = first + 10;
      for (const char* c : each(d.ONS)) {
        auto& f = d.PFLASH2WON(1, c);
        auto& beta = d.BETAON(c);
        FlashState(m, n, f, feed(c), d.T_ONC(c), d.P_ONC(c));
        for (const char* i : each(d.ComponentList)) {
          m.eq(n + 3, f.Y(i) == d.Y_ON(i, c));
          m.eq(n + 4, two_liquid::Mixture(beta, f.X1(i), f.X2(i)) == d.X_ON(i, c));
        }
        two_liquid::ShareWhereDry(m, n + 5, beta, f.LF1, f.LF2);
        m.eq(n + 6, f.VF == d.VFON(c));
        m.eq(n + 7, two_liquid::Mixture(beta, f.HL1, f.HL2) == d.HL_ON(c));
        m.eq(n + 8, f.HV == d.HV_ON(c));
        m.eq(n + 9, f.H == d.H_ONC(c));
        m.eq(n + 10, f.LF1 + f.LF2 == d.LFON(c));
      }
    }
  });
}

// The streams from above a holder (FAB over ABOVES, the reboiler's and
// the stage's): four blocks from `block`, statements from `first`.  The
// liquid and vapour parts run over `aboveConnected`, the names of ABOVES
// that are connections of FAB in ABOVES's order; the enthalpy over
// `connectedAbove`, the same names in the connections' order; the flash
// pressure over all of ABOVES.  Both working sets are the holder's, found
// when the equations are set up.
template <class M, class Holder, class Pressure>
void StreamSplits(M& m, int block, int first, Holder& d, const ZQ_SetValue& aboveConnected,
                  const ZQ_SetValue& connectedAbove, Pressure& pressure) {
  using namespace vandor::dsl;
  auto stream = [&](const char* s) -> ZQ_MATERIALPORT& { return d.FAB.CONNECTION(s); };
  using Names = SetView<const char*, GetStr>;
  m.block(block, [&] {
    for (const char* s : Names{&aboveConnected}) m.eq(first, d.FL_AB(s) == d.LFAB(s) * stream(s).F);
  });
  m.block(block + 1, [&] {
    for (const char* s : Names{&aboveConnected}) m.eq(first + 1, d.FV_AB(s) == d.VFAB(s) * stream(s).F);
  });
  m.block(block + 2, [&] {
    for (const char* s : Names{&connectedAbove}) m.eq(first + 2, stream(s).H == d.H_ABC(s));
  });
  m.block(block + 3, [&] {
    for (const char* s : each(d.ABOVES)) m.eq(first + 3, d.P_ABC(s) == d.P_RATAB(s) * pressure);
  });
}

// The two-phase flash PFLASH2AB(1, s) of each stream s of ABOVES
// (statements `first` to + 9, stream after stream), in the holder's open
// block.
template <class M, class Holder>
void StreamTwoPhaseFlashes(M& m, int first, Holder& d) {
  using namespace vandor::dsl;
  for (const char* s : each(d.ABOVES))
    TwoPhaseFlash(m, first, d.PFLASH2AB(1, s), d.FAB.CONNECTION(s), s, d.ComponentList, d.T_ABC(s), d.P_ABC(s),
                  d.Y_AB, d.X_AB, d.HL_AB(s), d.HV_AB(s), d.H_ABC(s), d.LFAB(s), d.VFAB(s));
}

// The free-water flash PFLASH2WAB(1, s) of each stream s of ABOVES
// (statements `first` to + 10, stream after stream), in the holder's open
// block: its liquids mixed into the stream's liquid by BETAAB(s), which
// the division procedure gives as liquid 1's share of the liquid
// (ZQProc_PDIVIDE, mode 20, statement first + 6, identifier `eqnId`).
template <class M, class Holder>
void StreamFreeWaterFlashes(M& m, int first, int eqnId, Holder& d) {
  using namespace vandor::dsl;
  for (const char* s : each(d.ABOVES)) {
    auto& f = d.PFLASH2WAB(1, s);
    auto& beta = d.BETAAB(s);
    FlashState(m, first, f, d.FAB.CONNECTION(s), d.T_ABC(s), d.P_ABC(s));
    for (const char* i : each(d.ComponentList)) {
      m.eq(first + 3, f.Y(i) == d.Y_AB(i, s));
      m.eq(first + 4, two_liquid::Mixture(beta, f.X1(i), f.X2(i)) == d.X_AB(i, s));
    }
    m.eq(first + 5, f.LF1 + f.LF2 == d.LFAB(s));
    m.template call<ZQProc_PDIVIDE>(first + 6, eqnId, 0, 20, nullptr, [&](ZQProc_PDIVIDE& p) {
      p.Argument(f.LF1);
      p.Argument(d.LFAB(s));
      p.Argument(beta);
    });
    m.eq(first + 7, two_liquid::Mixture(beta, f.HL1, f.HL2) == d.HL_AB(s));
    m.eq(first + 8, f.HV == d.HV_AB(s));
    m.eq(first + 9, f.H == d.H_ABC(s));
    m.eq(first + 10, f.VF == d.VFAB(s));
  }
}

}  // namespace vandor::column
