// The free-radical mechanism: registration, dimensions, default
// assignments, copy, exports and its equations.
#include "models/polymers/frmech/frmech.h"

#include "boundary/setup_choice.h"
#include "models/polymers/frmech/mechanism_members.h"
#include "models/polymers/frmech/rate_law.h"

using namespace vandor::fr;

template <class R>
void ZQ_FRMECH::members(R& r) {
  RegisterMechanism(*this, r);
}

void ZQ_FRMECH::dims() { DimensionMechanism(*this); }

template <class Sink>
void ZQ_FRMECH::globalDefaults(Sink& a) {
  MechanismGlobalDefaults(*this, a);
}

template <class Sink>
void ZQ_FRMECH::assignments(Sink& a) {
  MechanismAssignments(*this, a);
}

// The holder's frame reaches these through the mechanism member.
template void ZQ_FRMECH::members<vandor::Registrar>(vandor::Registrar&);
template void ZQ_FRMECH::globalDefaults<vandor::Assigner>(vandor::Assigner&);
template void ZQ_FRMECH::assignments<vandor::Assigner>(vandor::Assigner&);

ZQ_FRMECH& ZQ_FRMECH::operator=(const ZQ_FRMECH& o) {
  if (this != &o) CopyMechanism(*this, o);
  return *this;
}

ZQ_FRMECH::WorkingSets::WorkingSets() = default;
ZQ_FRMECH::WorkingSets::WorkingSets(const WorkingSets&) = default;
ZQ_FRMECH::WorkingSets::WorkingSets(WorkingSets&&) noexcept = default;
ZQ_FRMECH::WorkingSets& ZQ_FRMECH::WorkingSets::operator=(const WorkingSets&) = default;
ZQ_FRMECH::WorkingSets& ZQ_FRMECH::WorkingSets::operator=(WorkingSets&&) noexcept = default;
ZQ_FRMECH::WorkingSets::~WorkingSets() = default;

ZQ_FRMECH::WorkingSets ZQ_FRMECH::formWorkingSets() {
  using namespace vandor::fr;
  using vandor::dsl::Difference;
  using vandor::dsl::Intersect;
  ZQ_FRGLOBAL& fr = *FR;
  const ZQ_STRINGSET& MONSET = fr.ROLE[kMon].SET;
  WorkingSets w;
  w.idle = Difference((*ComponentList).Components.v(), fr.ROLE[kIni].SET);
  for (ZQ_STRINGSET* s : {&fr.ROLE[kCini].SET, &fr.ROLE[kMon].SET, &fr.ROLE[kAg].SET,
                          &fr.ROLE[kInh].SET, &fr.ROLE[kSol].SET, &POLYMER})
    w.idle = Difference(w.idle, *s);
  w.monomers = Intersect(MONSET, MONSET);
  w.listedMonomers = Intersect(MONSET, (*ComponentList).Components);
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

int ZQ_FRMECH::monomerAt(const char* mm) {
  const KRValue& mon = (*FR).ROLE[vandor::fr::kMon].SET.v();
  const int n = mon.SetSize();
  for (int k = 0; k < n; ++k)
    if (mon.String(k) == mm) return k;
  for (int k = 0; k < n; ++k)
    if (vandor::NameInSet(mm, ZQ_SetValue(mon.String(k)))) return k;
  return -1;
}

const ZQ_SetValue& ZQ_FRMECH::setOfMonomer(const std::vector<ZQ_SetValue>& perMonomer,
                                           const char* mm) {
  static const ZQ_SetValue kNone(WorkingSets::kStrings);
  const int k = monomerAt(mm);
  return k >= 0 && k < static_cast<int>(perMonomer.size()) ? perMonomer[k] : kNone;
}

#include "models/polymers/frmech/frmech_equations.h"

VR_DEFINE_EQUATIONS(ZQ_FRMECH)
VR_MODEL_EXPORTS(FRMECH)
