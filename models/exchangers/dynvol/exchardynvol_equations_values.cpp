// The exchanger dynamic volume's record walk, which its residuals and
// analytic Jacobian run (set-up and pattern:
// exchardynvol_equations_structure.cpp).
#include "models/exchangers/dynvol/exchardynvol_equations.h"

void ZQ_EXCHARDYNVOL::equations(vandor::eq::RecordMode& m) { equationsBody(m); }
