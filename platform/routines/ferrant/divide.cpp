// The division routine: output = input 1 / input 2.
#include <cmath>

#include "platform/routines/routine_support.h"

namespace {

// A divisor within this of zero divides as zero.  The flashes report an
// absent phase's fraction within 1e-15 of 0 (platform/base's
// kAbsentPhaseTolerance), so a liquid's share LF1 / LF of an absent
// liquid meets a divisor of that size, as it does where Newton's method
// holds LF at its bound of 0 while LF1 is still on its way there; either
// quotient is round-off, up to 1e15 times the dividend, with slopes to
// match.  A flow of that size is no flow either.
constexpr double kZeroDivisor = 1e-15;

}  // namespace

VR_ROUTINE(KR55IF_spdivi) {
  routines::Args a = VR_ROUTINE_ARGS;
  const double x = a.Real(0), y = a.Real(1);
  // A zero divisor (a vapour-only state gives a zero liquid flow) yields 0
  // with zero slopes: failing would stop the whole residual pass.
  if (std::fabs(y) < kZeroDivisor) {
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
