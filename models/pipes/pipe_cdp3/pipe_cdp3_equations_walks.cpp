// The two-point pipe with electrolytes and a packed bed: its equations,
// walked for the set-up, the pattern and the record, in a unit apart from
// its registration and defaults.
#include "models/pipes/pipe_cdp3/pipe_cdp3_equations.h"

void ZQ_PIPE_CDP3::equations(vandor::eq::Walk& m) { equationsBody(m); }
