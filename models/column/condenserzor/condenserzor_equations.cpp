// The petroleum-column condenser's equations in the four modes.
#include "models/column/condenserzor/condenserzor_equations.h"

VR_DEFINE_EQUATIONS(ZQ_CONDENSERZOR)
