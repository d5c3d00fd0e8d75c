// The free-radical mechanism: copy, exports and its equations (its
// registration, dimensions and default assignments are the shared ones of
// mechanism_members.h).
#include "models/polymers/frmech/frmech.h"

#include "boundary/setup_choice.h"
#include "models/polymers/frmech/rate_law.h"

using namespace vandor::fr;

ZQ_FRMECH& ZQ_FRMECH::operator=(const ZQ_FRMECH& o) {
  if (this != &o) CopyMechanism(*this, o);
  return *this;
}

#include "models/polymers/frmech/frmech_equations.h"

VR_DEFINE_EQUATIONS(ZQ_FRMECH)
VR_MODEL_EXPORTS(FRMECH)
