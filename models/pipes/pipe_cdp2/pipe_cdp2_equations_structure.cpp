// The two-point pipe with reverse flow: its equations counted and sent
// with their trees.  The three walks are compiled in two units: in one,
// with the registration and defaults, they take over 40 s to compile.
#include "models/pipes/pipe_cdp2/pipe_cdp2_equations.h"

void ZQ_PIPE_CDP2::equations(vandor::eq::SetUpMode& m) { equationsBody(m); }
void ZQ_PIPE_CDP2::equations(vandor::eq::PatternMode& m) { equationsBody(m); }
