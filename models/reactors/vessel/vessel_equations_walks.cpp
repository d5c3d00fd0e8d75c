// The reactor vessel's equations, walked for the set-up, the pattern and
// the record, in a unit apart from its registration and defaults.
#include "models/reactors/vessel/vessel_equations.h"

void ZQ_REACTORBASE2::equations(vandor::eq::Walk& m) { equationsBody(m); }
