// What the Ferrant routines share about the components of a call: the
// component list the host opens around the call, looked up in the
// component table.
#pragma once
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/routines/routine_support.h"
#include "platform/zek/zek_container.h"

namespace ferrant_routines {

// The table's data of the first n components of the open properties
// call's list (a composition shorter than the list covers its first
// components).  A component the table does not know is refused, or, with
// `keepUnknown`, given as null.  False, with the call refused, when there
// is no such list, it is shorter than n, or n is not positive.
inline bool ListedComponents(routines::Args& a, const char* routine, int n, bool keepUnknown,
                             std::vector<const ferrant::ComponentData*>& out) {
  if (n <= 0) {
    routines::Refuse(a, routine, "a composition of no components");
    return false;
  }
  const KRValue* list = zek::PropertyComponents();
  const int listed = list ? list->SetSize() : 0;
  if (listed < n) {
    routines::Refuse(a, routine, "the properties call is open for " + std::to_string(listed) +
                                     " components, the call needs " + std::to_string(n));
    return false;
  }
  for (int k = 0; k < n; ++k) {
    const ferrant::ComponentData* c = ferrant::FindComponent(list->String(k));
    if (!c && !keepUnknown) {
      routines::Refuse(a, routine, std::string("unknown component \"") + list->String(k) + "\"");
      return false;
    }
    out.push_back(c);
  }
  return true;
}

}  // namespace ferrant_routines
