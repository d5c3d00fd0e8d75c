// The free-radical mechanism: the shared registration and assignments
// (mechanism_members.h, shared_groups.h) instantiated, copy, exports and
// its equations.
#include "models/polymers/frmech/frmech.h"

#include "boundary/setup_choice.h"
#include "models/polymers/frmech/rate_law.h"
#include "models/polymers/frmech/shared_groups.h"

using namespace vandor::fr;

// The holder's frame reaches these through the mechanism member.
template void ZQ_FRMECH::SharedMembers::members<vandor::Registrar>(vandor::Registrar&);
template void ZQ_FRMECH::SharedMembers::globalDefaults<vandor::Assigner>(vandor::Assigner&);
template void ZQ_FRMECH::SharedMembers::assignments<vandor::Assigner>(vandor::Assigner&);

ZQ_FRMECH& ZQ_FRMECH::operator=(const ZQ_FRMECH& o) {
  if (this != &o) CopyMechanism(*this, o);
  return *this;
}

#include "models/polymers/frmech/frmech_equations.h"

VR_DEFINE_EQUATIONS(ZQ_FRMECH)
VR_MODEL_EXPORTS(FRMECH)
