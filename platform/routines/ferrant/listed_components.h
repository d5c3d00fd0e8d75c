// What the Ferrant routines share about the components of a call: the
// component list the host opens around the call, looked up in the
// component table once per list and kept, with the property packages made
// of it, so that a call at every evaluation finds them by the list rather
// than by each component's name.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/routines/package/components.h"
#include "platform/routines/package/property_package.h"
#include "platform/routines/routine_support.h"

namespace ferrant_routines {

// The first n components of a list: the table's data of each (null where
// the table does not know it and the call keeps it), the elements of the
// known ones, and the packages of the known ones, made when first asked.
class Listed {
 public:
  explicit Listed(std::vector<const ferrant::ComponentData*> components);
  const std::vector<const ferrant::ComponentData*>& components() const { return m_components; }
  // The element of the list of each component the table knows.
  const std::vector<int>& known() const { return m_known; }
  const ferrant::PropertyPackage& package(ferrant::LiquidModel model = ferrant::LiquidModel::kIdeal) const;

 private:
  std::vector<const ferrant::ComponentData*> m_components;
  std::vector<int> m_known;
  mutable std::optional<ferrant::PropertyPackage> m_ideal, m_nrtl;
};

// The first n components of the open properties call's list (a
// composition shorter than the list covers its first components).  A
// component the table does not know is refused, or, with `keepUnknown`,
// given as null.  Null, with the call refused, when there is no such
// list, it is shorter than n, or n is not positive.  The answer stands
// until the next call.
const Listed* ListedComponents(routines::Args& a, const char* routine, int n, bool keepUnknown);

}  // namespace ferrant_routines
