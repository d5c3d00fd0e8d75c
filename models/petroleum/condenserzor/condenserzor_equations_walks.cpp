// The petroleum-column condenser's equations, walked for the set-up, the
// pattern and the record, in a unit apart from its registration and defaults.
#include "models/petroleum/condenserzor/condenserzor_equations.h"

void ZQ_CONDENSERZOR::equations(vandor::eq::Walk& m) { equationsBody(m); }
