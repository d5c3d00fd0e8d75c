// The column stage's four equation modes.
#include "models/column/stage/stage_equations.h"

VR_DEFINE_EQUATIONS(ZQ_STAGE)
