// The petroleum-column reboiler stage's equations counted and sent with
// their trees.  The three walks are compiled in two units: together they
// come near a minute of compile time.
#include "models/petroleum/reboilerzor/reboilerzor_equations.h"

void ZQ_REBOILERZOR::equations(vandor::eq::SetUpMode& m) { equationsBody(m); }
void ZQ_REBOILERZOR::equations(vandor::eq::PatternMode& m) { equationsBody(m); }
