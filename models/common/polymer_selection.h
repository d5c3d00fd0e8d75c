// The polymer attributes a holder's moment relations read by name, and the
// one message every polymer holder gives when the flowsheet's selection
// lacks one.  The zeroth moment and the segment flows ("ZMOM" and "SFLOW",
// with catalyst sites "SZMOM" and "SSFLOW") are read without a membership
// test wherever polymer is carried; a name missing from the scales' set or
// from the holder's attribute list would be read where no element exists,
// so the set-up refuses the holder instead, naming the attribute and the
// component-list option that selects it.
#pragma once
#include <string>
#include <utility>

#include "boundary/helpers.h"
#include "framework/framework.h"

namespace vandor::tee {

inline std::string UnselectedAttribute(const std::string& holder, const char* name) {
  return holder + ": the polymer attribute \"" + name + "\" is not selected (list option \"POLY-ATT\")";
}

// The first of the moment attributes missing from `scales` or from the list
// that must hold it (`atts`, or `siteAtts` with sites, for the zeroth
// moment; `segAtts`, or `siteSegAtts`, for the segment flows); null when
// all are there.
inline const char* MissingMoment(bool sites, const ZQ_STRINGSET& scales, const ZQ_STRINGSET& atts,
                                 const ZQ_STRINGSET& segAtts, const ZQ_STRINGSET& siteAtts,
                                 const ZQ_STRINGSET& siteSegAtts) {
  const std::pair<const char*, const ZQ_STRINGSET*> needed[] = {
      {sites ? "SZMOM" : "ZMOM", sites ? &siteAtts : &atts},
      {sites ? "SSFLOW" : "SFLOW", sites ? &siteSegAtts : &segAtts}};
  for (const auto& [name, set] : needed)
    if (!NameInSet(name, scales.v()) || !NameInSet(name, set->v())) return name;
  return nullptr;
}

}  // namespace vandor::tee
