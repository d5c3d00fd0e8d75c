// The two-point pipe with reverse flow: its record walk, which the
// residuals and the analytic Jacobian run (set-up and pattern:
// pipe_cdp2_equations_structure.cpp).
#include "models/pipes/pipe_cdp2/pipe_cdp2_equations.h"

void ZQ_PIPE_CDP2::equations(vandor::eq::RecordMode& m) { equationsBody(m); }
