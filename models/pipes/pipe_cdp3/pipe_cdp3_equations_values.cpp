// The two-point pipe with electrolytes and a packed bed: its record walk,
// which the residuals and the analytic Jacobian run (set-up and pattern:
// pipe_cdp3_equations_structure.cpp).
#include "models/pipes/pipe_cdp3/pipe_cdp3_equations.h"

void ZQ_PIPE_CDP3::equations(vandor::eq::RecordMode& m) { equationsBody(m); }
