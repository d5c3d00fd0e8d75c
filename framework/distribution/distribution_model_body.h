// The hooks and equations of a distribution (distribution_model.h).
// Included only by the file that instantiates a distribution class, with
// VR_DISTRIBUTION_MODEL(class, domain class) there.
#pragma once
#include <string>

#include "boundary/dsl.h"
#include "framework/distribution/collocation_blocks.h"
#include "framework/distribution/difference_blocks.h"
#include "framework/distribution/distribution_model.h"

namespace vandor::distribution {

// The linked domain, null while there is none (read without the lookup
// report: assignments size the sets from what is there).
template <class X>
typename X::DomainType* DomainOf(X& x) {
  return dynamic_cast<typename X::DomainType*>(x.XDOMAIN.ExternalLink());
}

// The distribution and its domain by role, for the shared blocks.
template <class X>
struct DistributionView {
  X& x;
  typename X::DomainType& dom;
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
  Method method() { return MethodOf(dom.DISCRETIZATIONMETHOD.v()); }
};

template <class Self, class Domain>
void DistributionModel<Self, Domain>::dims() {
  (*VALUE).SetDim(ZQ_VALUE_SET1);
  DIRECTION.SetDim(ZQ_DIRECTION_SET1);
  DDX.SetDim(ZQ_DDX_SET1);
  D2DX2.SetDim(ZQ_D2DX2_SET1);
  IDX.SetDim(ZQ_IDX_SET1);
}

// The five sets from the domain's node count and interior and from the
// derivative order and integrals in force.
template <class Self, class Domain>
template <class A>
void DistributionModel<Self, Domain>::internalSets(A& a) {
  Domain* dom = DomainOf(*this);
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

template <class Self, class Domain>
template <class A>
void DistributionModel<Self, Domain>::assignments(A& a) {
  Domain* dom = DomainOf(*this);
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

template <class Self, class Domain>
void DistributionModel<Self, Domain>::starts(vandor::Starter& s) {
  Domain* dom = DomainOf(*this);
  if (dom == nullptr) return;
  DistributionView<DistributionModel> d{*this, *dom};
  const Method method = d.method();
  if (d.hoxdu() < 1 || (method != Method::BFD1 && method != Method::FFD1)) return;
  // DDX(i) from its row (statement `row`) once the nodes from..to it
  // weighs are known, whatever a node it weighs by 0 holds.
  auto give = [&](int row, int i, int from, int to) {
    for (int j = from; j <= to; ++j)
      if (!s.known(d.value(j))) return;
    s.guess(row, d.ddx(i));
  };
  const bool bfd1 = method == Method::BFD1;
  ForSections(d, [&](int k, int f, int n, auto&) {
    if (k == 1) give(bfd1 ? 2 : 25, f, f, f + 1);
    for (int i = f + 1; i <= f + n - 1; ++i) {
      if (!bfd1) {
        give(26, i, i, i + 1);
        continue;
      }
      ZQ_REALVARIABLE& w = d.direction(i);
      if (!s.known(w)) continue;
      const double D = w.v();
      if (d.smoothing())
        give(3, i, D != 0.0 ? i - 1 : i, D != 1.0 ? i + 1 : i);
      else if (D >= 0)
        give(4, i, i - 1, i);
      else
        give(5, i, i, i + 1);
    }
    give(bfd1 ? 6 : 27, f + n, f + n - 1, f + n);
  });
}

template <class Self, class Domain>
bool DistributionModel<Self, Domain>::sectionsFit() {
  if (Domain* dom = DomainOf(*this)) {
    DistributionView<DistributionModel> view{*this, *dom};
    const Method method = view.method();
    if (const auto unfit = UnfitSection(view, method); unfit.section != 0) {
      const std::string name = this->PathName();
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

template <class Self, class Domain>
void DistributionModel<Self, Domain>::equations(vandor::eq::Walk& m) { equationsBody(m); }

// Group first + k holds block k: the integral start, then the ten methods.
template <class Self, class Domain>
template <class M>
void DistributionModel<Self, Domain>::equationsBody(M& m) {
  DistributionView<DistributionModel> d{*this, *XDOMAIN};
  const Method method = d.method();
  m.block(1, [&] { IntegralStart(m, d); });
  m.block(2, [&] { if (method == Method::BFD1) Bfd1(m, d); });
  m.block(3, [&] { if (method == Method::BFD2) Bfd2(m, d); });
  m.block(4, [&] { if (method == Method::FFD1) Ffd1(m, d); });
  m.block(5, [&] { if (method == Method::FFD2) Ffd2(m, d); });
  m.block(6, [&] { if (method == Method::CFD2) Cfd2(m, d); });
  m.block(7, [&] { if (method == Method::CFD4) Cfd4(m, d); });
  m.block(8, [&] { if (method == Method::UBFD4) Ubfd4(m, d); });
  m.block(9, [&] { if (method == Method::OCFE2) Ocfe2(m, d); });
  m.block(10, [&] { if (method == Method::OCFE3) Ocfe3(m, d); });
  m.block(11, [&] { if (method == Method::OCFE4) Ocfe4(m, d); });
}

}  // namespace vandor::distribution

// The hooks and the four equation operations of distribution class CLASS
// over domain class DOMAIN, made once in the file that includes this.
#define VR_DISTRIBUTION_MODEL(CLASS, DOMAIN)                                                      \
  template class vandor::distribution::DistributionModel<CLASS, DOMAIN>;                          \
  template void vandor::distribution::DistributionModel<CLASS, DOMAIN>::internalSets<             \
      vandor::Assigner>(vandor::Assigner&);                                                       \
  template void vandor::distribution::DistributionModel<CLASS, DOMAIN>::assignments<              \
      vandor::Assigner>(vandor::Assigner&);
