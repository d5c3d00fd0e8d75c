// The exchanger dynamic volume's equations, walked for the set-up, the
// pattern and the record, in a unit apart from its registration and defaults.
#include "models/exchangers/dynvol/exchardynvol_equations.h"

void ZQ_EXCHARDYNVOL::equations(vandor::eq::Walk& m) { equationsBody(m); }
