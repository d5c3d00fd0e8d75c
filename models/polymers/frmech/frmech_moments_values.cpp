// The mechanism's groups 24 to 34 in residual and Jacobian mode.
#include "models/polymers/frmech/frmech_moments.h"

template void ZQ_FRMECH::momentsBody(vandor::eq::RecordMode&);
