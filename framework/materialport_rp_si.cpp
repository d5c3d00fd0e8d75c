/*
 * Ties each array of the port to its index sets, then walks those same sets to mark every element
 * fixed, so the two passes must agree on sets and index order.
 */
#include "framework/materialport_rp_si.h"

ZQ_MATERIALPORTRP_SI::ZQ_MATERIALPORTRP_SI(bool construct) {
  if (construct) Construct();
}

// Sets are passed in index order: POLSITESEG takes segment, then site, then attribute, although
// its name puts the site first.
void ZQ_MATERIALPORTRP_SI::dims() {
  (*Z).SetDim(*ComponentList);
  (*POLSCALAR).SetDim(*ATTS);
  (*POLSEG).SetDim(*SEGMENTS, *SEGATTS);
  (*POLSITE).SetDim(*SITES, *SITEATTS);
  (*POLSITESEG).SetDim(*SEGMENTS, *SITES, *SITESEGATTS);
  (*CATSCALAR).SetDim(*CATATTS);
  (*CATSITE).SetDim(*SITES, *CATSITEATTS);
}

void ZQ_MATERIALPORTRP_SI::assignments(vandor::Assigner& a) {
  a(1, EXPORTAS, "MoleFractionPort");
  a(2, F.SPEC(), ZQ_Fixed);
  a(3, T.SPEC(), ZQ_Fixed);
  a(4, P.SPEC(), ZQ_Fixed);
  a(5, H.SPEC(), ZQ_Fixed);
  a(6, V.SPEC(), ZQ_Fixed);
  // One statement number serves a whole array: the fraction of each component is assigned under 7.
  for (ZQ_StringSetIter c(static_cast<ZQ_STRINGSET&>(ComponentList).v()); c.Next();)
    a(7, Z(c.v()).SPEC(), ZQ_Fixed);
  for (ZQ_StringSetIter x(ATTS.v()); x.Next();) a(8, POLSCALAR(x.v()).SPEC(), ZQ_Fixed);
  for (ZQ_StringSetIter s(SEGMENTS.v()); s.Next();)
    for (ZQ_StringSetIter x(SEGATTS.v()); x.Next();) a(9, POLSEG(s.v(), x.v()).SPEC(), ZQ_Fixed);
  for (ZQ_IntegerSetIter i(SITES.v()); i.Next();)
    for (ZQ_StringSetIter x(SITEATTS.v()); x.Next();)
      a(10, POLSITE(i.v(), x.v()).SPEC(), ZQ_Fixed);
  // With 2 segments, 3 sites and 4 attributes this makes 24 assignments, all numbered 11; an empty
  // set among the three leaves none.
  for (ZQ_StringSetIter s(SEGMENTS.v()); s.Next();)
    for (ZQ_IntegerSetIter i(SITES.v()); i.Next();)
      for (ZQ_StringSetIter x(SITESEGATTS.v()); x.Next();)
        a(11, POLSITESEG(s.v(), i.v(), x.v()).SPEC(), ZQ_Fixed);
  for (ZQ_StringSetIter x(CATATTS.v()); x.Next();) a(12, CATSCALAR(x.v()).SPEC(), ZQ_Fixed);
  for (ZQ_IntegerSetIter i(SITES.v()); i.Next();)
    for (ZQ_StringSetIter x(CATSITEATTS.v()); x.Next();)
      a(13, CATSITE(i.v(), x.v()).SPEC(), ZQ_Fixed);
}
