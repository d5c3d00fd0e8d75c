// The distribution's dimensions, assignments, equations and exports.
#include "models/reactors/distribution/distribution.h"

#include "boundary/dsl.h"
#include "framework/distribution/collocation_blocks.h"
#include "framework/distribution/difference_blocks.h"

template class ZQ_External<ZQ_DISTRIBUTION1DREV>;
template class ZQ_Virtual<ZQ_DISTRIBUTION1DREV>;

namespace {

using vandor::distribution::Method;

// The linked domain, null while there is none (read without the lookup
// report: assignments size the sets from what is there).
ZQ_DOMAINREV* DomainOf(ZQ_DISTRIBUTION1DREV& x) {
  return dynamic_cast<ZQ_DOMAINREV*>(x.XDOMAIN.ExternalLink());
}

// The distribution and its domain by role, for the shared blocks.
struct DistributionView {
  ZQ_DISTRIBUTION1DREV& x;
  ZQ_DOMAINREV& dom;
  ZQ_REALVARIABLE& value(int i) { return (*x.VALUE)(i); }
  ZQ_PARTIALDERIVATIVE& ddx(int i) { return x.DDX(i); }
  ZQ_PARTIALDERIVATIVE& d2dx2(int i) { return x.D2DX2(i); }
  ZQ_REALVARIABLE& idx(int i) { return x.IDX(i); }
  ZQ_REALVARIABLE& direction(int i) { return x.DIRECTION(i); }
  int hoxd() { return x.HIGHESTORDERXDERIVATIVE.v(); }
  int hoxdu() { return x.HIGHESTORDERXDERIVATIVEUSED.v(); }
  bool integrals() { return vandor::NameInSet("idx", x.INTEGRALS.v()) != 0; }
  bool smoothing() { return vandor::dsl::is(dom.USESMOOTHING, "Yes"); }
  int sections() { return dom.NUMSECTIONS.v(); }
  ZQ_SECTIONDATAMODEL& section(int k) { return (*dom.SECTION)(k); }
  int polyPoints() { return dom.NUMPOLYPOINTS.v(); }
  Method method() { return vandor::distribution::MethodOf(dom.DISCRETIZATIONMETHOD.v()); }
};

}  // namespace

void ZQ_DISTRIBUTION1DREV::dims() {
  if (auto* nodes = dynamic_cast<ZQ_ARRAY_I<ZQ_REALVARIABLE>*>(VALUE.VirtualLink()))
    nodes->SetDim(ZQ_VALUE_SET1);
  DIRECTION.SetDim(ZQ_DIRECTION_SET1);
  DDX.SetDim(ZQ_DDX_SET1);
  D2DX2.SetDim(ZQ_D2DX2_SET1);
  IDX.SetDim(ZQ_IDX_SET1);
}

// The five sets from the domain's node count and interior and from the
// derivative order and integrals in force.
template <class A>
void ZQ_DISTRIBUTION1DREV::internalSets(A& a) {
  ZQ_DOMAINREV* dom = DomainOf(*this);
  const int n = dom != nullptr ? dom->ENDNODE.v() : 0;
  const int used = HIGHESTORDERXDERIVATIVEUSED.v();
  const bool idx = vandor::NameInSet("idx", INTEGRALS.v()) != 0;
  a.set(1, ZQ_VALUE_SET1, ZQ_IntSetValue(0, n));
  a.set(2, ZQ_DIRECTION_SET1, ZQ_IntSetValue(0, n));
  a.set(3, ZQ_DDX_SET1, ZQ_IntSetValue(0, used > 0 ? n : 0));
  ZQ_SetValue second = ZQ_IntSetValue(1, used > 1 ? n : 0);
  if (dom != nullptr)
    second *= dom->INTERIOR.v();
  else
    second = ZQ_IntSetValue(1, 0);
  a.set(4, ZQ_D2DX2_SET1, second);
  a.set(5, ZQ_IDX_SET1, ZQ_IntSetValue(0, (idx ? 1 : -1) * n));
}

template <class A>
void ZQ_DISTRIBUTION1DREV::assignments(A& a) {
  ZQ_DOMAINREV* dom = DomainOf(*this);
  const int domainOrder = dom != nullptr ? dom->HIGHESTORDERDERIVATIVE.v() : 1;
  a(6, HIGHESTORDERXDERIVATIVE, domainOrder);
  a(7, HIGHESTORDERXDERIVATIVEUSED, HIGHESTORDERXDERIVATIVE.v());
  const int n = dom != nullptr ? dom->ENDNODE.v() : 0;
  for (int k = 0; k <= n; ++k) {
    ZQ_REALVARIABLE* d = DIRECTION.Element(k);
    ZQ_REALVARIABLE& target = d != nullptr ? *d : vandor::Sentinel<ZQ_REALVARIABLE>();
    a(8, target.SPEC(), ZQ_Fixed);
  }
  for (int k = 0; k <= n; ++k) {
    ZQ_REALVARIABLE* d = DIRECTION.Element(k);
    a(9, d != nullptr ? *d : vandor::Sentinel<ZQ_REALVARIABLE>(), 1.0);
  }
  // A domain laid out for second derivatives gets them written.
  if (domainOrder == 2 && HIGHESTORDERXDERIVATIVE.v() == 1) a(10, HIGHESTORDERXDERIVATIVEUSED, 2);
  a(11, INTEGRALS, ZQ_StrSetValue("None\""));
}

bool ZQ_DISTRIBUTION1DREV::sectionsFit() {
  if (ZQ_DOMAINREV* dom = DomainOf(*this)) {
    DistributionView view{*this, *dom};
    const Method method = view.method();
    if (const auto unfit = vandor::distribution::UnfitSection(view, method); unfit.section != 0) {
      const std::string name = PathName();
      const char* text = dom->DISCRETIZATIONMETHOD.v();
      const int k = unfit.section;
      if (unfit.points) {
        const int points = view.polyPoints();
        KrPrint(-1, "%s: section %d has NUMPOLYPOINTS %d, which method %s cannot discretise\n",
                name.c_str(), &k, &points, text);
      } else {
        const int intervals = view.section(k).NUMINTERVALS.v();
        KrPrint(-1, "%s: section %d has %d intervals, which method %s cannot discretise\n",
                name.c_str(), &k, &intervals, text);
      }
      return false;
    }
  }
  return true;
}

// Group first + k holds block k: the integral start, then the ten methods.
template <class M>
void ZQ_DISTRIBUTION1DREV::equationsBody(M& m) {
  namespace dist = vandor::distribution;
  DistributionView d{*this, *XDOMAIN};
  const Method method = d.method();
  m.block(1, [&] { dist::IntegralStart(m, d); });
  m.block(2, [&] { if (method == Method::BFD1) dist::Bfd1(m, d); });
  m.block(3, [&] { if (method == Method::BFD2) dist::Bfd2(m, d); });
  m.block(4, [&] { if (method == Method::FFD1) dist::Ffd1(m, d); });
  m.block(5, [&] { if (method == Method::FFD2) dist::Ffd2(m, d); });
  m.block(6, [&] { if (method == Method::CFD2) dist::Cfd2(m, d); });
  m.block(7, [&] { if (method == Method::CFD4) dist::Cfd4(m, d); });
  m.block(8, [&] { if (method == Method::UBFD4) dist::Ubfd4(m, d); });
  m.block(9, [&] { if (method == Method::OCFE2) dist::Ocfe2(m, d); });
  m.block(10, [&] { if (method == Method::OCFE3) dist::Ocfe3(m, d); });
  m.block(11, [&] { if (method == Method::OCFE4) dist::Ocfe4(m, d); });
}

VR_DEFINE_EQUATIONS(ZQ_DISTRIBUTION1DREV)
VR_MODEL_EXPORTS(DISTRIBUTION1DREV)
