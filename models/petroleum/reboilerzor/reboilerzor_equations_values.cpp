// The petroleum-column reboiler stage's record walk, which its residuals
// and analytic Jacobian run (set-up and pattern:
// reboilerzor_equations_structure.cpp).
#include "models/petroleum/reboilerzor/reboilerzor_equations.h"

void ZQ_REBOILERZOR::equations(vandor::eq::RecordMode& m) { equationsBody(m); }
