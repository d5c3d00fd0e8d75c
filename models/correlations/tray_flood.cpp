// Tray flooding: its equations and exports.
#include "models/correlations/tray_flood_equations.h"

VR_DEFINE_EQUATIONS(ZQ_TRAY_FLOOD)
VR_MODEL_EXPORTS(TRAY_FLOOD)
VR_SHARED_MODEL_HOME(ZQ_TRAY_FLOOD)
