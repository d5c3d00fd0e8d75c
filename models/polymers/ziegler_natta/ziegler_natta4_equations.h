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

  // The live-chain ties and the segment rates of group 51 are written per
  // monomer on the segment it forms: two monomers on one segment, with a
  // site, would give that segment's rates twice and tie both monomers'
  // live chains to one attribute.  Refused before anything is registered.
  if (m.kind == vandor::eq::Kind::SetUp) {
    const char *first = nullptr, *second = nullptr, *segment = nullptr;
    if (SITES.fv().SetSize() > 0 && SharedSegment(first, second, segment)) {
      m.fail(-1, PathName() + ": monomers " + first + " and " + second + " both form segment " + segment +
                     " (ZN.SEGMON); the live-chain rates are kept per segment, so each monomer needs "
                     "a segment of its own");
      return;
    }
  }

  m.block(1, [&] { m.eq(1, TK == 273.15 + *T); });
  m.block(2, [&] {
    for (const char* j : each(ComponentList)) m.eq(2, CONC(j) == X(j) * RHOL);
  });
  m.block(3, [&] {
    // The components of no role and no polymer: the list less the ten
    // role sets and POLYMER, formed once per set-up.
    if (m.kind == vandor::eq::Kind::SetUp) {
      ZQ_SetValue rest((*ComponentList).Components.v());
      for (vandor::polymer::RoleMembers& role : zn.ROLE) rest -= role.SET.v();
      rest -= POLYMER.v();
      m_withoutRole = rest;
    }
    for (const char* j : SetView<const char*, GetStr>{&m_withoutRole}) m.eq(3, single(RATES(j)));
  });

  rateConstants(m, zn);
  componentRates(m, zn);

  // The structural tests of the site groups, made when the equations are
  // set up and followed by the other operations.
  if (m.kind == vandor::eq::Kind::SetUp) {
    m_site.inhibition = CatalystSiteAttribute("CISFLOW");
    m_site.secondMoment = SiteAttribute("LSSMOM");
    m_site.thirdMoment = SiteAttribute("STMOM");
    m_site.atactic = SiteAttribute("SATFLOW");
    m_site.branching = SiteAttribute("SLCB");
    m_site.distribution = DistributionOn();
    m_site.terminalDoubleBonds = TerminalDoubleBonds();
    ZQ_SetValue atts(SITESEGATTS.v());
    atts -= "SSFLOW";
    m_tdbSegmentAtts = atts;
  }
  catalystSites(m, zn);
  m.block(51, [&] {
    for (int i : each(SITES)) {
      liveChainsPart<1>(m, zn, i);
      liveChainsPart<2>(m, zn, i);
    }
  });
  m.block(52, [&] {
    if (m_site.terminalDoubleBonds) liveChainsPart<3>(m, zn, 0);
  });

  m.block(53, [&] {
    auto& mws = *MWS;
    auto& ri = *RI;
    for (const char* c : each(ComponentList)) m.eq(104, ri(c) == RATES(c) * mws(c));
  });
}
