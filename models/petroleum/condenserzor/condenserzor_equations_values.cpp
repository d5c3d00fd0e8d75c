// The petroleum-column condenser's residuals and analytic Jacobian (the
// other two modes: condenserzor_equations_structure.cpp).
#include "models/petroleum/condenserzor/condenserzor_equations.h"

void ZQ_CONDENSERZOR::equations(vandor::eq::RecordMode& m) { equationsBody(m); }
