// The two-point pipe with reverse flow: its equations, walked for the
// set-up, the pattern and the record, in a unit apart from its registration
// and defaults.
#include "models/pipes/pipe_cdp2/pipe_cdp2_equations.h"

void ZQ_PIPE_CDP2::equations(vandor::eq::Walk& m) { equationsBody(m); }
