// The petroleum-column reboiler stage's residuals and analytic Jacobian
// (the other two modes: reboilerzor_equations_structure.cpp).
#include "models/petroleum/reboilerzor/reboilerzor_equations.h"

void ZQ_REBOILERZOR::equations(vandor::eq::ResidualMode& m) { equationsBody(m); }
void ZQ_REBOILERZOR::equations(vandor::eq::JacobianMode& m) { equationsBody(m); }
