// The petroleum-column condenser's equations counted and sent with their
// trees.  The three walks are compiled in two units: together they come
// near a minute of compile time.
#include "models/petroleum/condenserzor/condenserzor_equations.h"

void ZQ_CONDENSERZOR::equations(vandor::eq::SetUpMode& m) { equationsBody(m); }
void ZQ_CONDENSERZOR::equations(vandor::eq::PatternMode& m) { equationsBody(m); }
