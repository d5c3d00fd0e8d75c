// The division routine: output = input 1 / input 2.
#include "platform/routines/routine_support.h"

VR_ROUTINE(KR55IF_spdivi) {
  routines::Args a = VR_ROUTINE_ARGS;
  const double x = a.Real(0), y = a.Real(1);
  // A zero divisor (a vapour-only state gives a zero liquid flow) yields 0
  // with zero slopes: failing would stop the whole residual pass.
  if (y == 0.0) {
    a.Out(0) = 0.0;
  } else {
    a.Out(0) = x / y;
    if (a.WantsDerivatives()) {
      a.Derivative(0, 0, 1.0 / y);
      a.Derivative(0, 1, -x / (y * y));
    }
  }
  a.Succeed();
}
