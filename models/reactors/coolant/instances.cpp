// Exports of the distribution instance classes.
#include "models/reactors/coolant/instances.h"

VR_MODEL_EXPORTS(ZQ_VXLEN)
VR_MODEL_EXPORTS(ZQ_VSECTION)
VR_MODEL_EXPORTS(ZQ_VP)
VR_MODEL_EXPORTS(ZQ_VH)
VR_MODEL_EXPORTS(ZQ_VFH)
VR_MODEL_EXPORTS(ZQ_VFC)
