// The petroleum-column reboiler stage's equations, walked for the set-up,
// the pattern and the record, in a unit apart from its registration and
// defaults.
#include "models/petroleum/reboilerzor/reboilerzor_equations.h"

void ZQ_REBOILERZOR::equations(vandor::eq::Walk& m) { equationsBody(m); }
