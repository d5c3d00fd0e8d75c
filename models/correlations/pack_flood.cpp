// Packing flooding: its equations and exports.
#include "models/correlations/pack_flood_equations.h"

VR_DEFINE_EQUATIONS(ZQ_PACK_FLOOD)
VR_MODEL_EXPORTS(PACK_FLOOD)
VR_SHARED_MODEL_HOME(ZQ_PACK_FLOOD)
