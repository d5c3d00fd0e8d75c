// Relief valve block, block 209: the polymer and catalyst attributes.  A
// feed without polymer passes its catalyst attributes on; a feed with
// polymer hands the block's moments to the property models and the flow
// method, takes the liquid viscosity from the polymer routine under the
// viscosity correction, passes the distribution and the attributes on and
// ties the moments to the product's scaled attributes.
#include "models/common/tee_attributes.h"
#include "models/relief/psv_base/psv_base_family.h"
#include "platform/base/property_package_procedures.h"

namespace {

using vandor::tee::Attributes;
using vandor::tee::AttributesOf;

// The product's attribute arrays read by the scaled moments, over the
// block's own segments and sites and tested against its ATTS and SITEATTS.
Attributes ScaledOf(ZQ_PSV_BASE& b) {
  ZQ_MATERIALPORTRPREV& p = b.OUT_P;
  return {b.SEGMENTS,  b.SITES,    b.ATTS,      p.SEGATTS,   b.SITEATTS,    p.SITESEGATTS,
          p.CATATTS,   p.CATSITEATTS, p.POLSCALAR, p.POLSEG, p.POLSITE,     p.POLSITESEG,
          p.CATSCALAR, p.CATSITE,  p.RSET,      p.W};
}

// The polymer liquid viscosity at the inlet state, composition `x`.
template <class M, class Composition>
void PolymerViscosity(M& m, int number, int id, ZQ_PSV_BASE& b, Composition& x) {
  m.template call<ZQProc_PVISC_MOL_LIQP>(number, id, 0, 0, &b.ComponentList,
                                         [&](ZQProc_PVISC_MOL_LIQP& p) {
    p.Argument(b.T);
    p.Argument(b.P0);
    vandor::ComponentVector(p, b.ComponentList, x);
    p.Argument(b.ZMOMC);
    p.Argument();
    p.SetDimensionSize(vandor::dsl::valueOf(b.SEGMENTS).SetSize());
    for (const char* s : vandor::dsl::each(b.SEGMENTS)) p.Element(b.SFLOWC(s));
    p.Argument(b.SMOMC);
    p.Argument(b.VISL);
  });
}

// A method's moments (ZMOMC, SFLOWC over the segments both hold, SMOMC),
// statements n to n + 2.
template <class M, class Method>
void MethodMoments(M& m, int n, Method& f, ZQ_PSV_BASE& b) {
  using namespace vandor::dsl;
  m.eq(n, f.ZMOMC == b.ZMOMC);
  for (const char* s : vandor::tee::Both(f.SEGMENTS, b.SEGMENTS)) m.eq(n + 1, f.SFLOWC(s) == b.SFLOWC(s));
  m.eq(n + 2, f.SMOMC == b.SMOMC);
}

}  // namespace

template <class M>
void ZQ_PSV_BASE::polymerLinks(M& m, const Structure& s) {
  using vandor::tee::MomentTie;
  const Attributes out = AttributesOf(OUT_P);
  const Attributes in = AttributesOf(IN_F);

  // A selection without a moment attribute the scaled moments read is
  // refused there, at set-up.
  if (s.polymerFree) {
    if (s.catalyst) {
      vandor::tee::CopyCatSite(m, 499, out, in);
      vandor::tee::CopyCatScalar(m, 500, out, in);
    }
    return;
  }

  // The property models carry the moments where their elements exist: the
  // one-liquid and two-phase ones only with the apparent components.
  if (s.staticInlet) {
    if (s.liquid && s.apparent) MomentTie(m, 501, PLIQIN(1), *this);
    else if (s.vapourLiquid && s.apparent) MomentTie(m, 504, PFLASH2IN(1), *this);
    else if (s.threePhase) MomentTie(m, 507, PFLASH3IN(1), *this);
  }
  if (s.liquid && s.apparent) {
    MomentTie(m, 510, PLIQ(1), *this);
    MomentTie(m, 513, PLIQO(1), *this);
  } else if (s.vapourLiquid && s.apparent) {
    MomentTie(m, 516, PFLASH2(1), *this);
    MomentTie(m, 519, PFLASH2O(1), *this);
  } else if (s.threePhase) {
    MomentTie(m, 522, PFLASH3(1), *this);
    MomentTie(m, 525, PFLASH3O(1), *this);
  }

  switch (s.method) {
    case Method::DiersHem: MethodMoments(m, 528, FHEMD(1), *this); break;
    case Method::SchmidtWestphal: MethodMoments(m, 531, FSW(1), *this); break;
    case Method::Frozen: MethodMoments(m, 534, FHFF(1), *this); break;
    case Method::SimpsonHem: MethodMoments(m, 537, FHEMS(1), *this); break;
    case Method::Diener: MethodMoments(m, 540, FDIENER(1), *this); break;
    case Method::LeungGrolmes: MethodMoments(m, 543, FSC(1), *this); break;
    default: break;
  }
  if (s.stagnationModel()) MethodMoments(m, 546, FHEMS_STAG(1), *this);

  if (s.viscosityCorrection && !s.userLiquidViscosity) {
    if (s.liquid) PolymerViscosity(m, 549, kPolymerViscosityCall, *this, Z);
    else if (s.vapourLiquid || s.threePhase)
      PolymerViscosity(m, 550, kMixedPolymerViscosityCall, *this, X);
  }

  if (s.distribution) vandor::tee::CopyDistribution(m, 551, out, in);

  if (vandor::tee::SetEmpty(SITES)) {
    vandor::tee::CopyPolSeg(m, 552, out, in);
    vandor::tee::CopyPolScalar(m, 553, out, in);
    vandor::tee::ScaledMoments(m, *this, ScaledOf(*this), 554);
  } else {
    vandor::tee::CopyPolSiteSeg(m, 558, out, in);
    vandor::tee::CopyPolSite(m, 559, out, in);
    vandor::tee::CopyCatSite(m, 560, out, in);
    vandor::tee::CopyCatScalar(m, 561, out, in);
    vandor::tee::ScaledMoments(m, *this, ScaledOf(*this), 562);
  }
}
VR_PSV_BASE_FAMILY(polymerLinks)
