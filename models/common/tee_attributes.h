// The polymer and catalyst attribute statements both tees write: the copies
// of one holder's attribute arrays to another's (a port or the tee's own
// _IN members), the ties of the selected property sub-model's moments, and
// the scaled relations between the moments and the attributes.
//
// Every copy runs over the index values both holders have: each index
// over the left holder's set intersected with the right one's, nested
// outermost first in the array's index order (segment, site, attribute).
// The site sums of the scaled relations run over the tee's own SITES.
//
// A feed carrying polymer needs the attributes its scaled relations read
// selected: "ZMOM" and "SFLOW" without sites, "SZMOM" and "SSFLOW" with
// them; the set-up refuses a holder that lacks one (polymer_selection.h).
#pragma once
#include "boundary/dsl.h"
#include "models/common/polymer_selection.h"
#include "models/common/tee_common.h"
#include "models/common/tee_members.h"
#include "platform/base/ports.h"

namespace vandor::tee {

// One holder's polymer description: its sets and attribute arrays by the
// port's names.
struct Attributes {
  ZQ_STRINGSET& SEGMENTS;
  ZQ_INTEGERSET& SITES;
  ZQ_STRINGSET &ATTS, &SEGATTS, &SITEATTS, &SITESEGATTS, &CATATTS, &CATSITEATTS;
  ZQ_ARRAY_S<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES>& POLSCALAR;
  ZQ_ARRAY_SS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES>& POLSEG;
  ZQ_ARRAY_IS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES>& POLSITE;
  ZQ_ARRAY_SIS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES>& POLSITESEG;
  ZQ_ARRAY_S<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES>& CATSCALAR;
  ZQ_ARRAY_IS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES>& CATSITE;
  ZQ_INTEGERSET& RSET;
  ZQ_ARRAY_I<ZQ_POS_LARGE, ZQ_POS_LARGE>& W;
};

inline Attributes AttributesOf(ZQ_MATERIALPORTRPREV& p) {
  return {p.SEGMENTS, p.SITES,     p.ATTS,   p.SEGATTS,    p.SITEATTS,  p.SITESEGATTS,
          p.CATATTS,  p.CATSITEATTS, p.POLSCALAR, p.POLSEG, p.POLSITE,  p.POLSITESEG,
          p.CATSCALAR, p.CATSITE,   p.RSET,   p.W};
}
// The tee's own: its _IN arrays over its sets.
inline Attributes AttributesOf(PolymerDescriptionMembers& t) {
  return {t.SEGMENTS,  t.SITES,       t.ATTS,         t.SEGATTS,   t.SITEATTS,
          t.SITESEGATTS, t.CATATTS,   t.CATSITEATTS,  t.POLSCALAR_IN, t.POLSEG_IN,
          t.POLSITE_IN, t.POLSITESEG_IN, t.CATSCALAR_IN, t.CATSITE_IN, t.RSET,
          t.W};
}

// The index values of two like sets both hold, in the left one's order.
inline auto Both(const ZQ_STRINGSET& l, const ZQ_STRINGSET& r) {
  return dsl::each(dsl::strs(dsl::Intersect(l, r)));
}
inline auto Both(const ZQ_INTEGERSET& l, const ZQ_INTEGERSET& r) {
  return dsl::each(dsl::ints(dsl::Intersect(l, r)));
}

inline bool SetEmpty(const ZQ_INTEGERSET& s) { return s.v().SetSize() == 0; }

// The copy families, to = from, one statement each.
template <class M, class N>
void CopyPolScalar(M& m, N name, const Attributes& to, const Attributes& from) {
  using namespace dsl;
  for (const char* a : Both(to.ATTS, from.ATTS)) m.eq(name, to.POLSCALAR(a) == from.POLSCALAR(a));
}
template <class M, class N>
void CopyPolSeg(M& m, N name, const Attributes& to, const Attributes& from) {
  using namespace dsl;
  for (const char* s : Both(to.SEGMENTS, from.SEGMENTS))
    for (const char* a : Both(to.SEGATTS, from.SEGATTS))
      m.eq(name, to.POLSEG(s, a) == from.POLSEG(s, a));
}
template <class M, class N>
void CopyPolSite(M& m, N name, const Attributes& to, const Attributes& from) {
  using namespace dsl;
  for (int k : Both(to.SITES, from.SITES))
    for (const char* a : Both(to.SITEATTS, from.SITEATTS))
      m.eq(name, to.POLSITE(k, a) == from.POLSITE(k, a));
}
template <class M, class N>
void CopyPolSiteSeg(M& m, N name, const Attributes& to, const Attributes& from) {
  using namespace dsl;
  for (const char* s : Both(to.SEGMENTS, from.SEGMENTS))
    for (int k : Both(to.SITES, from.SITES))
      for (const char* a : Both(to.SITESEGATTS, from.SITESEGATTS))
        m.eq(name, to.POLSITESEG(s, k, a) == from.POLSITESEG(s, k, a));
}
template <class M, class N>
void CopyCatSite(M& m, N name, const Attributes& to, const Attributes& from) {
  using namespace dsl;
  for (int k : Both(to.SITES, from.SITES))
    for (const char* a : Both(to.CATSITEATTS, from.CATSITEATTS))
      m.eq(name, to.CATSITE(k, a) == from.CATSITE(k, a));
}
template <class M, class N>
void CopyCatScalar(M& m, N name, const Attributes& to, const Attributes& from) {
  using namespace dsl;
  for (const char* a : Both(to.CATATTS, from.CATATTS)) m.eq(name, to.CATSCALAR(a) == from.CATSCALAR(a));
}
template <class M, class N>
void CopyDistribution(M& m, N name, const Attributes& to, const Attributes& from) {
  using namespace dsl;
  for (int p : Both(to.RSET, from.RSET)) m.eq(name, to.W(p) == from.W(p));
}

// One mixed attribute of the mixer: the tee's value weighted by its flow
// of each carrier component (CATALYST or POLYMER, the tee's own set) equals
// the feeds' values weighted alike.  Written once per carrier for the one
// value: exactly one carrier component with flow determines it.
template <class M, class Tee, class Q>
void MixedByCarrier(M& m, int name, Tee& t, const ZQ_STRINGSET& carriers, Q& own, Q& feed, Q& leg) {
  using namespace dsl;
  for (const char* c : each(carriers))
    m.eq(name, (own * t.F_IN) * t.Z_IN(c) ==
                   (feed * t.IN_F.F) * t.IN_F.Z(c) + (leg * t.IN_LEG.F) * t.IN_LEG.Z(c));
}

// The selected property sub-model's moments tied to the tee's, three
// statements from `first` for the sub-model VALIDPHASES selects, in the
// order vapour, two-phase, three-phase, liquid.
// One sub-model's ties, statements k to k + 2: its moments ZMOM, SFLOW(s)
// over the segments both hold, and SMOM are the holder's.
template <class M, class Sub, class Holder>
void MomentTie(M& m, int k, Sub& sub, Holder& t) {
  using namespace dsl;
  m.eq(k, sub.ZMOM == t.ZMOMC);
  for (const char* s : Both(sub.POLYMER_SET, t.SEGMENTS)) m.eq(k + 1, sub.SFLOW(s) == t.SFLOWC(s));
  m.eq(k + 2, sub.SMOM == t.SMOMC);
}

template <class M, class Tee>
void MomentTies(M& m, Tee& t, int first) {
  auto tie = [&](int k, auto& sub) { MomentTie(m, k, sub, t); };
  switch (PhasesOf(t.VALIDPHASES)) {
    case Phases::Vapour: tie(first, t.PVAP(1)); break;
    case Phases::VapourLiquid: tie(first + 3, t.PFLASH2(1)); break;
    case Phases::ThreePhase: tie(first + 6, t.PFLASH3(1)); break;
    case Phases::Liquid: tie(first + 9, t.PLIQ(1)); break;
    case Phases::None: break;
  }
}

// The moments from the scaled attributes, four statements from `first`:
// without sites ZMOM, SFLOW(s), SMOM of the attribute arrays `a`; with
// sites their sums over a's SITES ("SZMOM", "SSFLOW", "SSMOM").  The
// zeroth moment and the segment flows carry 0.001, the second moment none;
// without its attribute the second moment is held at zero (first + 3).
// The holder `t` gives the moments, the scales and their set POLSCALESET;
// the set-up refuses it when the selection lacks an attribute read here.
template <class M, class Holder>
void ScaledMoments(M& m, Holder& t, const Attributes& a, int first) {
  using namespace dsl;
  if (m.kind == eq::Kind::SetUp) {
    if (const char* missing = MissingMoment(!SetEmpty(a.SITES), t.POLSCALESET, a.ATTS, a.SEGATTS,
                                            a.SITEATTS, a.SITESEGATTS))
      return m.fail(-1, UnselectedAttribute(m.model.PathName(), missing));
  }
  if (SetEmpty(a.SITES)) {
    m.eq(first, 0.001 * t.ZMOMC / t.POLSCALES("ZMOM") == a.POLSCALAR("ZMOM"));
    for (const char* s : each(a.SEGMENTS))
      m.eq(first + 1, 0.001 * t.SFLOWC(s) / t.POLSCALES("SFLOW") == a.POLSEG(s, "SFLOW"));
    if (NameInSet("SMOM", a.ATTS.v()))
      m.eq(first + 2, t.SMOMC / t.POLSCALES("SMOM") == a.POLSCALAR("SMOM"));
    else
      m.eq(first + 3, single(t.SMOMC));
    return;
  }
  auto overSites = [&](auto body) { return sum(setOf(a.SITES), body); };
  m.eq(first, 0.001 * t.ZMOMC / t.POLSCALES("SZMOM") ==
                  overSites([&](int k) { return term(a.POLSITE(k, "SZMOM")); }));
  for (const char* s : each(a.SEGMENTS))
    m.eq(first + 1, 0.001 * t.SFLOWC(s) / t.POLSCALES("SSFLOW") ==
                        overSites([&](int k) { return term(a.POLSITESEG(s, k, "SSFLOW")); }));
  if (NameInSet("SSMOM", a.SITEATTS.v()))
    m.eq(first + 2, t.SMOMC / t.POLSCALES("SSMOM") ==
                        overSites([&](int k) { return term(a.POLSITE(k, "SSMOM")); }));
  else
    m.eq(first + 3, single(t.SMOMC));
}
// The tee's: its _IN arrays.
template <class M, class Tee>
void ScaledMoments(M& m, Tee& t, int first) {
  ScaledMoments(m, t, AttributesOf(t), first);
}

}  // namespace vandor::tee
