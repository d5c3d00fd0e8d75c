// What the methods' starts from their own inputs share: whether those
// inputs are all fixed (the method alone; in a holder they are its
// unknowns, still at their types' starts when the method is assigned),
// and the ideal package over the method's components with the phase
// compositions the starts read.
#pragma once
#include <optional>
#include <vector>

#include "boundary/dsl.h"
#include "boundary/starts.h"
#include "platform/base/components.h"
#include "platform/base/property_package.h"

namespace vandor::relief {

inline bool AllFixed(const std::vector<const ZQ_Variable*>& inputs) {
  for (const ZQ_Variable* q : inputs)
    if (q->Spec() != ZQ_Fixed) return false;
  return true;
}

// The package's components of `list`, in its order; none where one is
// unknown to the package.
template <class List>
std::optional<std::vector<const ferrant::ComponentData*>> PackageComponents(List& list) {
  std::vector<const ferrant::ComponentData*> comps;
  for (const char* c : vandor::dsl::each(list)) {
    comps.push_back(ferrant::FindComponent(c));
    if (comps.back() == nullptr) return std::nullopt;
  }
  return comps;
}

// Whether the walk knows composition `x` over `list`.
template <class List, class Composition>
bool KnownOver(Starter& s, List& list, Composition& x) {
  for (const char* c : vandor::dsl::each(list))
    if (!s.known(x(c))) return false;
  return true;
}

// The values of composition `x` over `list`, in its order.
template <class List, class Composition>
std::vector<double> ValuesOver(List& list, Composition& x) {
  std::vector<double> v;
  for (const char* c : vandor::dsl::each(list)) v.push_back(x(c).v());
  return v;
}

// In the start walk: the vapour heat capacities CP_V and CV_V the
// package's at the model's T over its Y, once both are known (their
// procedures' answers); then `more` with the package, when the model has
// liquid heat capacities of its own.
template <class Model, class More>
void HeatCapacityStarts(Starter& s, Model& model, More&& more) {
  const auto comps = PackageComponents(model.ComponentList);
  if (!comps || !s.known(model.T)) return;
  const ferrant::PropertyPackage pkg(*comps);
  if (KnownOver(s, model.ComponentList, model.Y)) {
    const std::vector<double> y = ValuesOver(model.ComponentList, model.Y);
    s.set(model.CP_V, pkg.VapourCp(model.T.v(), y).v);
    s.set(model.CV_V, pkg.VapourCv(model.T.v(), y).v);
  }
  more(pkg);
}

// The liquid's molar heat capacity at tC: of the one liquid x, or of two
// liquids x1 and x2, the first's share of the liquid `beta`.
inline double LiquidHeatCapacity(const ferrant::PropertyPackage& pkg, double tC, bool twoLiquids,
                                 const std::vector<double>& x, const std::vector<double>& x1,
                                 const std::vector<double>& x2, double beta) {
  if (!twoLiquids) return pkg.LiquidCp(tC, x).v;
  return beta * pkg.LiquidCp(tC, x1).v + (1 - beta) * pkg.LiquidCp(tC, x2).v;
}

// The inlet's flashing pressure from its phase factors: P (1 - VFACTOR)
// over the liquid's factor, or over both liquids' product.
inline double FlashingPressure(double p, double vFactor, bool twoLiquids, double lFactor,
                               double l1Factor, double l2Factor) {
  return p * (1 - vFactor) / (twoLiquids ? (1 - l1Factor) * (1 - l2Factor) : 1 - lFactor);
}

}  // namespace vandor::relief
