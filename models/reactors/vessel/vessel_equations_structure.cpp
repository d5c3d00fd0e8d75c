// The reactor vessel's equations counted and sent with their trees.  The
// three walks are compiled in two units: in one, with the registration
// and defaults, they take over 40 s to compile.
#include "models/reactors/vessel/vessel_equations.h"

void ZQ_REACTORBASE2::equations(vandor::eq::SetUpMode& m) { equationsBody(m); }
void ZQ_REACTORBASE2::equations(vandor::eq::PatternMode& m) { equationsBody(m); }
