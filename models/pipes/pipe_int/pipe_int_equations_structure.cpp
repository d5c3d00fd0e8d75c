// The distributed pipe block's equations counted and sent with their
// trees.  The three walks are compiled in two units: in one, with the
// registration and defaults, they take over 40 s to compile.
#include "models/pipes/pipe_int/pipe_int_equations.h"

void ZQ_PIPE_INT::equations(vandor::eq::SetUpMode& m) { equationsBody(m); }
void ZQ_PIPE_INT::equations(vandor::eq::PatternMode& m) { equationsBody(m); }
