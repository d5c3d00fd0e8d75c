// The column stage's equations in one mode, set-up: groups, counts and non-zeros.  The four modes
// are compiled apart: together they take too long and too much memory for
// one unit.
#include "models/column/stage/stage_equations.h"

void ZQ_STAGE::equations(vandor::eq::SetUpMode& m) { equationsBody(m); }
