// The petroleum-column reboiler stage's equations in the four modes.
#include "models/column/reboilerzor/reboilerzor_equations.h"

VR_DEFINE_EQUATIONS(ZQ_REBOILERZOR)
