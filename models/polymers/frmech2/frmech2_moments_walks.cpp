// The numbered-gel mechanism's groups 24 to 34 for every walk: FRMECH's
// body under this model's numbers.
#define VR_FR_MECHANISM ZQ_FRMECH2
#include "models/polymers/frmech2/frmech2.h"
#include "models/polymers/frmech/frmech_moments.h"
#include "models/polymers/frmech2/renumbered.h"

template void ZQ_FRMECH2::momentsBody(vandor::fr::Renumbered<vandor::eq::Walk>&);
