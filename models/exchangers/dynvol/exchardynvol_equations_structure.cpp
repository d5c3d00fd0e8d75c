// The exchanger dynamic volume's equations counted and sent with their
// trees.  The three walks are compiled in two units: in one, with the
// registration and defaults, they take near 40 s to compile.
#include "models/exchangers/dynvol/exchardynvol_equations.h"

void ZQ_EXCHARDYNVOL::equations(vandor::eq::SetUpMode& m) { equationsBody(m); }
void ZQ_EXCHARDYNVOL::equations(vandor::eq::PatternMode& m) { equationsBody(m); }
