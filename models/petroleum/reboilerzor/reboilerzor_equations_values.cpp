// The petroleum-column reboiler stage's residuals and analytic Jacobian
// (the other two modes: reboilerzor_equations_structure.cpp).
#include "models/petroleum/reboilerzor/reboilerzor_equations.h"

void ZQ_REBOILERZOR::equations(vandor::eq::RecordMode& m) { equationsBody(m); }
