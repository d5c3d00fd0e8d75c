// The plug-flow polymer kinetics selectors: registration, dimensions,
// assignments, copy and equations, written once for both.  Included only
// by the file of each selector, which instantiates them.
#pragma once
#include "boundary/dsl.h"
#include "models/common/common_components.h"
#include "models/common/component_vector.h"
#include "models/polymers/polplug/selector.h"
#include "platform/base/polymer_reaction_procedures.h"
#include "platform/base/property_procedures.h"

namespace vandor::polplug {

// Carries one kinetics selector from registration to equations, with D::kDistributed deciding at
// compile time whether the liquid volume takes part. Control hangs on two option texts of the
// holder: the tests that fill the two presence sets also guard the structure links in assignments,
// and the equations branch on the same texts, so a sub-model must exist before its equations are
// written. The mass rates in RI come either from a procedure call or from the sub-model, and group
// 1 turns them into RATEPOL. The index order given in dims is the one the equations and the array
// arguments rely on.
template <class D, class G, class F>
template <class R>
void Selector<D, G, F>::members(R& r) {
  r(ATTS, "ATTS", nullptr);
  r(CATALYST, "CATALYST", nullptr);
  r(CATATTS, "CATATTS", nullptr);
  r(CATSITEATTS, "CATSITEATTS", nullptr);
  r(MWS, "MWS", nullptr);
  // MWSEGS is a member of the lumped selector alone. The test is if constexpr inside a template,
  // so for the distributed selector the branch is dropped and the missing member is no error.
  if constexpr (!D::kDistributed) r(self().MWSEGS, "MWSEGS", nullptr);
  r(POLKINETICS, "POLKINETICS", nullptr);
  r(POLMETHOD, "POLMETHOD", nullptr);
  r(POLYMER, "POLYMER", nullptr);
  r(REACTIONS, "REACTIONS", nullptr);
  r(REACTIONSET, "REACTIONSET", nullptr);
  r(SEGATTS, "SEGATTS", nullptr);
  r(SEGMENTS, "SEGMENTS", nullptr);
  r(SITEATTS, "SITEATTS", nullptr);
  r(SITES, "SITES", nullptr);
  r(SITESEGATTS, "SITESEGATTS", nullptr);
  r(POLSCALAR, "POLSCALAR", nullptr);
  r(RSCALAR, "RSCALAR", nullptr);
  r(POLSEG, "POLSEG", nullptr);
  r(RSEG, "RSEG", nullptr);
  // RI, POLSITE, RSITE, POLSITESEG, RSITESEG, MWS and T are registered by ZIEGLERNATTA4 under
  // these same names for its links, so a name changed here must be changed there too.
  r(RI, "RI", nullptr);
  r(POLSITE, "POLSITE", nullptr);
  r(RSITE, "RSITE", nullptr);
  r(POLSITESEG, "POLSITESEG", nullptr);
  r(RSITESEG, "RSITESEG", nullptr);
  r(CATSCALAR, "CATSCALAR", nullptr);
  r(RCATSCALAR, "RCATSCALAR", nullptr);
  r(CATSITE, "CATSITE", nullptr);
  r(RCATSITE, "RCATSITE", nullptr);
  r(RATEPOL, "RATEPOL", "Polymer rates of reactions");
  r(T, "T", "Temperature");
  r(P, "P", "Pressure");
  r(Z, "Z", "Mixture mole fraction");
  if constexpr (!D::kDistributed) r(self().VL, "VL", "Liquid volume");
  r(RHOL, "RHOL", "Liquid molar density");
  r(MW, "MW", nullptr);
  r(OPENZN, "OPENZN", nullptr);
  r(OPENFR, "OPENFR", nullptr);
  r(ZQ_ZN_SET1, "ZQ_ZN_SET1", nullptr);
  r(ZN, "ZN", nullptr);
  r(ZQ_FR_SET1, "ZQ_FR_SET1", nullptr);
  r(FR, "FR", nullptr);
}

// The index sets belong to the holder and are reached through the links, so those must be in place
// before this runs. The order of the sets is the order of the indexes: POLSITESEG is read as
// (segment, site, attribute) wherever it is used.
template <class D, class G, class F>
void Selector<D, G, F>::dims() {
  POLSCALAR.SetDim(*ATTS);
  RSCALAR.SetDim(*ATTS);
  POLSEG.SetDim(*SEGMENTS, *SEGATTS);
  RSEG.SetDim(*SEGMENTS, *SEGATTS);
  RI.SetDim(*this->ComponentList);
  POLSITE.SetDim(*SITES, *SITEATTS);
  RSITE.SetDim(*SITES, *SITEATTS);
  POLSITESEG.SetDim(*SEGMENTS, *SITES, *SITESEGATTS);
  RSITESEG.SetDim(*SEGMENTS, *SITES, *SITESEGATTS);
  CATSCALAR.SetDim(*CATATTS);
  RCATSCALAR.SetDim(*CATATTS);
  CATSITE.SetDim(*SITES, *CATSITEATTS);
  RCATSITE.SetDim(*SITES, *CATSITEATTS);
  RATEPOL.SetDim(*this->ComponentList);
  Z.SetDim(*this->ComponentList);
  // ZN and FR are sized by the selector's own presence sets, not by a set of the holder, which is
  // how an unwanted sub-model comes to have no element.
  ZN.SetDim(ZQ_ZN_SET1);
  FR.SetDim(ZQ_FR_SET1);
}

// Both texts have to match: under POLMETHOD "Procedure" neither sub-model is present, whatever
// POLKINETICS says. The spelling "Zeigler Natta" is the option's value and has to stay as it is
// for the test to succeed.
template <class D, class G, class F>
bool Selector<D, G, F>::zieglerNatta() {
  return dsl::is(*POLKINETICS, "Zeigler Natta") && dsl::is(*POLMETHOD, "Equation");
}

template <class D, class G, class F>
bool Selector<D, G, F>::freeRadical() {
  return dsl::is(*POLKINETICS, "Free-Radical") && dsl::is(*POLMETHOD, "Equation");
}

template <class D, class G, class F>
template <class A>
void Selector<D, G, F>::internalSets(A& a) {
  // Statement numbers 1 and 2 are used here, and assignments goes on from 3.
  a.presence(1, ZQ_ZN_SET1, zieglerNatta());
  a.presence(2, ZQ_FR_SET1, freeRadical());
}

template <class D, class G, class F>
template <class A>
void Selector<D, G, F>::assignments(A& a) {
  // An empty list assigns nothing, so n is never 0 where it divides.
  const int n = dsl::valueOf(this->ComponentList).SetSize();
  // An even mixture as the default: four components get 0.25 each, so the fractions add up to 1.
  // The 1.0 keeps the division real, where 1 / n would give 0 for any n above 1.
  for (const char* c : dsl::each(this->ComponentList)) a(3, Z(c), 1.0 / n);
  // The range 1..1 or 1..0 serves as a condition: ZN(1) is touched only when its presence test
  // holds, and otherwise the loop has no turn. The next line does the same for FR(1).
  for (int i : dsl::each(dsl::range(1, zieglerNatta() ? 1 : 0))) a(4, ZN(i).ZN, OPENZN.v());
  for (int i : dsl::each(dsl::range(1, freeRadical() ? 1 : 0))) a(5, FR(i).FR, OPENFR.v());
}

// Has no test for self-assignment, since the operator= of each selector makes it before calling
// here. Members declared in a derived selector, such as VL, are copied there afterwards.
template <class D, class G, class F>
void Selector<D, G, F>::copyFrom(const Selector& o) {
  ZQ_GENERICMODEL::operator=(o);
  ATTS = o.ATTS;
  CATALYST = o.CATALYST;
  CATATTS = o.CATATTS;
  CATSITEATTS = o.CATSITEATTS;
  MWS = o.MWS;
  POLKINETICS = o.POLKINETICS;
  POLMETHOD = o.POLMETHOD;
  POLYMER = o.POLYMER;
  REACTIONS = o.REACTIONS;
  REACTIONSET = o.REACTIONSET;
  SEGATTS = o.SEGATTS;
  SEGMENTS = o.SEGMENTS;
  SITEATTS = o.SITEATTS;
  SITES = o.SITES;
  SITESEGATTS = o.SITESEGATTS;
  POLSCALAR = o.POLSCALAR;
  RSCALAR = o.RSCALAR;
  POLSEG = o.POLSEG;
  RSEG = o.RSEG;
  RI = o.RI;
  POLSITE = o.POLSITE;
  RSITE = o.RSITE;
  POLSITESEG = o.POLSITESEG;
  RSITESEG = o.RSITESEG;
  CATSCALAR = o.CATSCALAR;
  RCATSCALAR = o.RCATSCALAR;
  CATSITE = o.CATSITE;
  RCATSITE = o.RCATSITE;
  RATEPOL = o.RATEPOL;
  T = o.T;
  P = o.P;
  Z = o.Z;
  RHOL = o.RHOL;
  MW = o.MW;
  OPENZN = o.OPENZN;
  OPENFR = o.OPENFR;
  ZQ_ZN_SET1 = o.ZQ_ZN_SET1;
  ZN = o.ZN;
  ZQ_FR_SET1 = o.ZQ_FR_SET1;
  FR = o.FR;
  // The counters come from a base that depends on the template parameter, so this-> is needed for
  // the names to be found.
  this->m_firstGroup = o.m_firstGroup;
  this->m_eqnCount = o.m_eqnCount;
  this->m_nzCount = o.m_nzCount;
}

// Array arguments of a procedure call: the dimension sizes in the order of
// the index sets, then the elements, the first index varying fastest.
template <class P, class A, class S1>
void ArrayArgument(P& p, A& a, S1& s1) {
  p.Argument();
  // The size is passed even for an empty set, so the argument keeps its place in the call with
  // size 0 and no elements.
  p.SetDimensionSize(dsl::valueOf(s1).SetSize());
  for (auto x : dsl::each(s1)) p.Element(a(x));
}
template <class P, class A, class S1, class S2>
void ArrayArgument(P& p, A& a, S1& s1, S2& s2) {
  p.Argument();
  p.SetDimensionSize(dsl::valueOf(s1).SetSize());
  p.SetDimensionSize(dsl::valueOf(s2).SetSize());
  // The second set is the outer loop. With sizes 2 and 3 the elements go out as (1,1), (2,1),
  // (1,2), (2,2), (1,3), (2,3); swapping the loops would hand over the same count in the wrong
  // places.
  for (auto y : dsl::each(s2))
    for (auto x : dsl::each(s1)) p.Element(a(x, y));
}
template <class P, class A, class S1, class S2, class S3>
void ArrayArgument(P& p, A& a, S1& s1, S2& s2, S3& s3) {
  p.Argument();
  p.SetDimensionSize(dsl::valueOf(s1).SetSize());
  p.SetDimensionSize(dsl::valueOf(s2).SetSize());
  p.SetDimensionSize(dsl::valueOf(s3).SetSize());
  // With 2 segments, 3 sites and 4 attributes, 24 elements go out, and counted from 0 the element
  // (x, y, z) stands at x + 2y + 6z.
  for (auto z : dsl::each(s3))
    for (auto y : dsl::each(s2))
      for (auto x : dsl::each(s1)) p.Element(a(x, y, z));
}

template <class D, class G, class F>
template <class M>
void Selector<D, G, F>::selectorEquations(M& m) {
  using namespace vandor::dsl;
  ZQ_COMPONENTLISTNAME& list = this->ComponentList;
  ZQ_INTEGERSET& sites = *SITES;
  ZQ_STRINGSET &segments = *SEGMENTS, &siteSegAtts = *SITESEGATTS, &catSiteAtts = *CATSITEATTS;

  // Written as a product, so no division by a molar weight occurs. With RI = 280, MWS = 28 and VL
  // = 2 the lumped form gives RATEPOL = 20; the distributed form, without the volume, gives 10.
  m.block(1, [&] {
    for (const char* c : each(list)) {
      if constexpr (D::kDistributed)
        m.eq(1, RATEPOL(c) * (*MWS)(c) == RI(c));
      else
        m.eq(1, RATEPOL(c) * (*MWS)(c) == RI(c) * self().VL);
    }
  });

  m.block(2, [&] {
    // The inputs every procedure takes first, and the reaction texts last.
    auto state = [&](auto& p) {
      // Arguments are told apart by position, so temperature, pressure and composition must stay
      // in this order ahead of the attribute arrays.
      p.Argument(T);
      p.Argument(P);
      vandor::ComponentVector(p, list, Z);
    };
    auto texts = [&](auto& p) { ArrayArgument(p, *REACTIONS, *REACTIONSET); };
    if (is(*POLMETHOD, "Procedure")) {
      // The sites are tested first and the catalyst attributes second, so a holder without sites
      // gets statement 2 even if it lists catalyst attributes.
      if (valueOf(sites).SetSize() == 0) {
        // Inputs end with the reaction texts; what follows are the results. RSCALAR and RSEG are
        // laid out over the same sets as POLSCALAR and POLSEG, so a rate and its attribute share
        // one position.
        m.template call<ZQProc_PREACTIONP_MOL>(2, D::kCalls[0], 0, 0, &list, [&](auto& p) {
          state(p);
          ArrayArgument(p, POLSCALAR, *ATTS);
          ArrayArgument(p, POLSEG, segments, *SEGATTS);
          texts(p);
          vandor::ComponentVector(p, list, RI);
          ArrayArgument(p, RSCALAR, *ATTS);
          ArrayArgument(p, RSEG, segments, *SEGATTS);
        });
      } else if (valueOf(*CATATTS).SetSize() != 0) {
        m.template call<ZQProc_PREACTIONPZN_MOL>(3, D::kCalls[1], 0, 0, &list, [&](auto& p) {
          state(p);
          ArrayArgument(p, POLSITE, sites, *SITEATTS);
          ArrayArgument(p, POLSITESEG, segments, sites, siteSegAtts);
          ArrayArgument(p, CATSCALAR, *CATATTS);
          ArrayArgument(p, CATSITE, sites, catSiteAtts);
          texts(p);
          vandor::ComponentVector(p, list, RI);
          ArrayArgument(p, RSITE, sites, *SITEATTS);
          ArrayArgument(p, RSITESEG, segments, sites, siteSegAtts);
          ArrayArgument(p, RCATSCALAR, *CATATTS);
          ArrayArgument(p, RCATSITE, sites, catSiteAtts);
        });
      } else {
        // Reached with sites but an empty CATATTS, so CATSCALAR and its rates are left out of the
        // list while the per-site catalyst arrays stay.
        m.template call<ZQProc_PREACTIONPIO_MOL>(4, D::kCalls[2], 0, 0, &list, [&](auto& p) {
          state(p);
          ArrayArgument(p, POLSITE, sites, *SITEATTS);
          ArrayArgument(p, POLSITESEG, segments, sites, siteSegAtts);
          ArrayArgument(p, CATSITE, sites, catSiteAtts);
          texts(p);
          vandor::ComponentVector(p, list, RI);
          ArrayArgument(p, RSITE, sites, *SITEATTS);
          ArrayArgument(p, RSITESEG, segments, sites, siteSegAtts);
          ArrayArgument(p, RCATSITE, sites, catSiteAtts);
        });
      }
    } else if (is(*POLKINETICS, "Free-Radical")) {
      // MW is the result of this call, made from Z, and statement 6 then uses it.
      m.template call<ZQProc_PMOLWEIGHT>(5, D::kCalls[3], 0, 0, &list, [&](ZQProc_PMOLWEIGHT& p) {
        vandor::ComponentVector(p, list, Z);
        p.Argument(MW);
      });
      F& fr = FR(1);
      // Turns a mole fraction into a mass fraction without dividing: Z = 0.2, MWS = 100 and MW =
      // 50 give XP = 0.4. XP has no index, so the equation fits a POLYMER set of one name.
      for (const char* p : each(*POLYMER)) m.eq(6, fr.XP * MW == Z(p) * (*MWS)(p));
      // The sub-model has a component list of its own, so X is tied to Z just for the names
      // CommonComponents finds for the two lists.
      for (const char* c : vandor::column::CommonComponents(m, fr.ComponentList, list))
        m.eq(7, fr.X(c) == Z(c));
      m.eq(8, fr.RHOL == RHOL);
    } else {
      // ZN(1) is present only under the options tested in zieglerNatta(). A new kinetics option
      // would need its own branch ahead of this one.
      ZQ_ZIEGLERNATTA4& zn = ZN(1);
      for (const char* c : vandor::column::CommonComponents(m, zn.ComponentList, list))
        m.eq(9, zn.X(c) == Z(c));
      m.eq(10, zn.RHOL == RHOL);
      ZQ_STRINGSET& catalysts = *CATALYST;
      for (int i : each(sites))
        for (const char* a : each(catSiteAtts)) {
          // The sub-model's array has the catalyst as an additional first index, so there is one
          // equation per catalyst for each site and attribute. One catalyst, 3 sites and 2
          // attributes give 6 equations numbered 11 and 6 numbered 12.
          for (const char* k : each(catalysts)) m.eq(11, CATSITE(i, a) == zn.CATSITE(k, i, a));
          for (const char* k : each(catalysts)) m.eq(12, RCATSITE(i, a) == zn.RCATSITE(k, i, a));
        }
      for (const char* a : each(*CATATTS)) {
        for (const char* k : each(catalysts)) m.eq(13, CATSCALAR(a) == zn.CATSCALAR(k, a));
        for (const char* k : each(catalysts)) m.eq(14, RCATSCALAR(a) == zn.RCATSCALAR(k, a));
      }
    }
  });
}

}  // namespace vandor::polplug
