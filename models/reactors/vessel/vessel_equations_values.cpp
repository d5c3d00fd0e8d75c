// The reactor vessel's record walk, which its residuals and analytic
// Jacobian run (set-up and pattern: vessel_equations_structure.cpp).
#include "models/reactors/vessel/vessel_equations.h"

void ZQ_REACTORBASE2::equations(vandor::eq::RecordMode& m) { equationsBody(m); }
