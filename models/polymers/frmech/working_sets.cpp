/*
 * Finds a monomer's position in a monomer set and uses it to pick that monomer's entry from a
 * vector laid out in the same order.
 */
#include "models/polymers/frmech/working_sets.h"

namespace vandor::fr {

WorkingSets::WorkingSets() = default;
WorkingSets::WorkingSets(const WorkingSets&) = default;
WorkingSets::WorkingSets(WorkingSets&&) noexcept = default;
WorkingSets& WorkingSets::operator=(const WorkingSets&) = default;
WorkingSets& WorkingSets::operator=(WorkingSets&&) noexcept = default;
WorkingSets::~WorkingSets() = default;

int MonomerAt(const KRValue& mon, const char* mm) {
  const int n = mon.SetSize();
  for (int k = 0; k < n; ++k)
    if (mon.String(k) == mm) return k;
  // Reached only when no element shares mm's pointer, as with a copied string, so names are
  // compared instead.
  for (int k = 0; k < n; ++k)
    if (vandor::NameInSet(mm, ZQ_SetValue(mon.String(k)))) return k;
  return -1;
}

const ZQ_SetValue& SetOfMonomer(const KRValue& mon, const std::vector<ZQ_SetValue>& perMonomer,
                                const char* mm) {
  // Static because the caller receives a reference, which must outlive this call.
  static const ZQ_SetValue kNone(WorkingSets::kStrings);
  const int k = MonomerAt(mon, mm);
  return k >= 0 && k < static_cast<int>(perMonomer.size()) ? perMonomer[k] : kNone;
}

}  // namespace vandor::fr
