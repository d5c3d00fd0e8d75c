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

#include "models/polymers/frmech/frmech_equations.h"

VR_DEFINE_EQUATIONS(ZQ_FRMECH)
VR_MODEL_EXPORTS(FRMECH)
