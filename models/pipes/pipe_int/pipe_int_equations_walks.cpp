// The distributed pipe block's equations, walked for the set-up, the
// pattern and the record, in a unit apart from its registration and defaults.
#include "models/pipes/pipe_int/pipe_int_equations.h"

void ZQ_PIPE_INT::equations(vandor::eq::Walk& m) { equationsBody(m); }
