// The frame of ZQ_ZIEGLERNATTA4's equations, in block order: the
// temperature, concentrations and components without a role, the group
// families of their own files, and the holder's mass rates.  Included
// only by ziegler_natta4.cpp, which instantiates it.
#pragma once
#include "boundary/dsl.h"
#include "models/polymers/ziegler_natta/ziegler_natta4.h"

template <class M>
void ZQ_ZIEGLERNATTA4::equationsBody(M& m) {
  using namespace vandor::dsl;
  using namespace vandor::zn;
  ZQ_ZNGLOBAL& zn = *ZN;

  m.block(1, [&] { m.eq(1, TK == 273.15 + *T); });
  m.block(2, [&] {
    for (const char* j : each(ComponentList)) m.eq(2, CONC(j) == X(j) * RHOL);
  });
  m.block(3, [&] {
    // The components of no role and no polymer: the list less the ten
    // role sets and POLYMER, formed once per set-up.
    if constexpr (M::kind == vandor::eq::Kind::SetUp) {
      ZQ_SetValue rest((*ComponentList).Components.v());
      for (vandor::polymer::RoleMembers& role : zn.ROLE) rest -= role.SET.v();
      rest -= POLYMER.v();
      m_withoutRole = rest;
    }
    for (const char* j : SetView<const char*, GetStr>{&m_withoutRole}) m.eq(3, single(RATES(j)));
  });

  rateConstants(m, zn);
  componentRates(m, zn);

  // Catalyst-site species and attributes (47), inhibited sites (48, with
  // CatalystSiteAttribute("CISFLOW")), active sites (49), segment rates of
  // SEGLIST (50), per-site live chains and attributes (51: SiteAttribute of
  // "LSSMOM", "STMOM", "SATFLOW", "SLCB", DistributionOn) and terminal
  // double bonds (52, TerminalDoubleBonds): their blocks keep their
  // numbers and hold no equation yet.
  for (int k = 47; k <= 52; ++k) m.block(k, [] {});

  m.block(53, [&] {
    auto& mws = *MWS;
    auto& ri = *RI;
    for (const char* c : each(ComponentList)) m.eq(104, ri(c) == RATES(c) * mws(c));
  });
}
