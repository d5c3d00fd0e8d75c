// The mechanism's groups 24 to 34 in set-up and pattern mode.
#include "models/polymers/frmech/frmech_moments.h"

template void ZQ_FRMECH::momentsBody(vandor::eq::SetUpMode&);
template void ZQ_FRMECH::momentsBody(vandor::eq::PatternMode&);
