// The set expressions the free-radical mechanisms' loops and sums walk,
// formed from the structure's sets when the equations are set up (sets
// change only in builds) and kept by the other operations, which form
// none.  Shared by FRMECH and FRMECH2, over either structure.
#pragma once
#include <initializer_list>
#include <vector>

#include "boundary/dsl.h"
#include "models/polymers/frglobal/fr_reaction_types.h"

namespace vandor::fr {

struct WorkingSets {
  static constexpr unsigned short kStrings = KR_STRSET | KR_ARRAY;
  ZQ_SetValue idle{kStrings};            // the list less every role set and POLYMER
  ZQ_SetValue monomers{kStrings};        // MONSET as the intersection with itself
  ZQ_SetValue listedMonomers{kStrings};  // MONSET within the component list
  // By position in MONSET: {m} within MONSISET, MONSET without m, and
  // whether m is left in MONSET without AMON.
  std::vector<ZQ_SetValue> onlySI, others;
  std::vector<char> notAmon;
  // Out of line: the storage goes back to the allocator of the model
  // library, which made it, whoever copies or destroys the model.
  WorkingSets();
  WorkingSets(const WorkingSets&);
  WorkingSets(WorkingSets&&) noexcept;
  WorkingSets& operator=(const WorkingSets&);
  WorkingSets& operator=(WorkingSets&&) noexcept;
  ~WorkingSets();
};

// Position in the monomer set `mon` of a monomer taken from it (found by
// the identity of its text; by name for any other text of the same
// monomer); -1 for a name it does not hold.
int MonomerAt(const KRValue& mon, const char* mm);
// The set of `perMonomer` kept for monomer mm; empty for a name the last
// set-up did not see.
const ZQ_SetValue& SetOfMonomer(const KRValue& mon, const std::vector<ZQ_SetValue>& perMonomer,
                                const char* mm);

// The sets of a mechanism over structure `fr`, component list `list` and
// polymer set `polymer`.
template <class Global, class List>
WorkingSets FormWorkingSets(Global& fr, List& list, const ZQ_STRINGSET& polymer) {
  using vandor::dsl::Difference;
  using vandor::dsl::Intersect;
  const ZQ_STRINGSET& MONSET = fr.ROLE[kMon].SET;
  WorkingSets w;
  w.idle = Difference(list.Components.v(), fr.ROLE[kIni].SET);
  for (const ZQ_STRINGSET* s : std::initializer_list<const ZQ_STRINGSET*>{&fr.ROLE[kCini].SET, &fr.ROLE[kMon].SET, &fr.ROLE[kAg].SET,
                                &fr.ROLE[kInh].SET, &fr.ROLE[kSol].SET, &polymer})
    w.idle = Difference(w.idle, *s);
  w.monomers = Intersect(MONSET, MONSET);
  w.listedMonomers = Intersect(MONSET, list.Components);
  const ZQ_SetValue notAmon = Difference(MONSET, fr.AMON.v());
  const KRValue& mon = MONSET.v();
  const int n = mon.SetSize();
  w.onlySI.reserve(n);
  w.others.reserve(n);
  w.notAmon.reserve(n);
  for (int k = 0; k < n; ++k) {
    const char* mm = mon.String(k);
    w.onlySI.push_back(Intersect(ZQ_SetValue(mm), fr.MONSI.SET));
    w.others.push_back(Difference(MONSET, mm));
    w.notAmon.push_back(vandor::NameInSet(mm, notAmon) ? 1 : 0);
  }
  return w;
}

}  // namespace vandor::fr
