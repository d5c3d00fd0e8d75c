// The two-point pipe with electrolytes and a packed bed: its equations
// counted and sent with their trees.  The three walks are compiled in two
// units: in one, with the registration and defaults, they take near 50 s
// to compile.
#include "models/pipes/pipe_cdp3/pipe_cdp3_equations.h"

void ZQ_PIPE_CDP3::equations(vandor::eq::SetUpMode& m) { equationsBody(m); }
void ZQ_PIPE_CDP3::equations(vandor::eq::PatternMode& m) { equationsBody(m); }
