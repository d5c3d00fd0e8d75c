// The distributed pipe block's record walk, which its residuals and
// analytic Jacobian run (set-up and pattern: pipe_int_equations_structure.cpp).
#include "models/pipes/pipe_int/pipe_int_equations.h"

void ZQ_PIPE_INT::equations(vandor::eq::RecordMode& m) { equationsBody(m); }
