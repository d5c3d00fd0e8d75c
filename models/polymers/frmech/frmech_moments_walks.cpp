// The mechanism's groups 24 to 34, for every walk.
#include "models/polymers/frmech/frmech_moments.h"

template void ZQ_FRMECH::momentsBody(vandor::eq::Walk&);
