// The petroleum-column condenser's record walk, which its residuals and
// analytic Jacobian run (set-up and pattern:
// condenserzor_equations_structure.cpp).
#include "models/petroleum/condenserzor/condenserzor_equations.h"

void ZQ_CONDENSERZOR::equations(vandor::eq::RecordMode& m) { equationsBody(m); }
