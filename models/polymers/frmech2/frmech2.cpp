// The numbered-gel free-radical mechanism: the shared registration and
// assignments (mechanism_members.h, shared_groups.h) instantiated, what it
// keeps from a set-up, copy, exports and its equations.
#include "models/polymers/frmech2/frmech2.h"

#include <unordered_map>

#include "models/polymers/frmech/shared_groups.h"

using namespace vandor::fr;

struct ZQ_FRMECH2::Kept {
  std::unordered_map<const ZQ_INTEGERPARAMETER*, int> numbers;
  bool numbersKept = false;
  ZQ_SetValue siMonomers;
  bool siMonomersDecided = false;
};

void ZQ_FRMECH2::KeptDeleter::operator()(Kept* k) const { delete k; }

// Made on first use; keptNumber is const and tests m_kept itself, so a mere lookup creates
// nothing.
ZQ_FRMECH2::Kept& ZQ_FRMECH2::kept() {
  if (!m_kept) m_kept.reset(new Kept);
  return *m_kept;
}

// The holder's frame reaches these through the mechanism member.
template void ZQ_FRMECH2::SharedMembers::members<vandor::Registrar>(vandor::Registrar&);
template void ZQ_FRMECH2::SharedMembers::globalDefaults<vandor::Assigner>(vandor::Assigner&);
template void ZQ_FRMECH2::SharedMembers::assignments<vandor::Assigner>(vandor::Assigner&);

ZQ_FRMECH2& ZQ_FRMECH2::operator=(const ZQ_FRMECH2& o) {
  if (this == &o) return *this;
  CopyMechanism(*this, o);
  // The copied map still has the source's parameter addresses as keys; a parameter at another
  // address misses and is read directly.
  if (o.m_kept)
    kept() = *o.m_kept;
  else
    m_kept.reset();
  return *this;
}

// A number changed from 0 to 2 after set-up still yields 0, hence GF(0), until keepNumbers runs
// again. Without a kept entry the current value is used.
int ZQ_FRMECH2::keptNumber(ZQ_INTEGERPARAMETER& number) const {
  if (m_kept && m_kept->numbersKept)
    if (auto it = m_kept->numbers.find(&number); it != m_kept->numbers.end()) return it->second;
  return number.v();
}

void ZQ_FRMECH2::keepNumbers() {
  ZQ_FRGLOBAL2& fr = *FR;
  auto& numbers = kept().numbers;
  // Drops addresses noted by an earlier set-up, which the present structure may not use.
  numbers.clear();
  auto keep = [&](ZQ_INTEGERPARAMETER& e) { numbers[&e] = e.v(); };
  // The decomposition terms that initiationGel looks up have their own numbers, apart from the
  // rate laws' terms walked next.
  fr.eachAsType<GelTerm<0>>(kID, fr.GEL_EFF.GEL, keep);
  fr.eachGelTerm([&](int t, auto& term) {
    // rateGel returns NoGel for these two types, so their numbers are never looked up.
    if (t == kCX || t == kBS) return;  // no gel-effect factor
    fr.eachAsType<std::remove_reference_t<decltype(term)>>(t, term.GEL, keep);
  });
  kept().numbersKept = true;
}

#include "models/polymers/frmech2/frmech2_equations.h"

VR_DEFINE_EQUATIONS(ZQ_FRMECH2)
VR_MODEL_EXPORTS(FRMECH2)
