// The division routine of the Ferrant stand-in.
#include <gtest/gtest.h>

#include "tests/routines/routine_call.h"

DECLARE_ROUTINE(KR55IF_spdivi)

namespace {

TEST(FerrantRoutines, Divide) {
  struct Case {
    double x, y, out, dx, dy;
  } cases[] = {{6.0, 3.0, 2.0, 1.0 / 3.0, -6.0 / 9.0}, {-1.0, 4.0, -0.25, 0.25, 1.0 / 16.0},
               {5.0, 0.0, 0.0, 0.0, 0.0},
               // Divisors within 1e-15 of zero divide as zero; one just past it
               // divides.
               {1.6e-3, 5e-19, 0.0, 0.0, 0.0}, {1.6e-3, -9.9e-16, 0.0, 0.0, 0.0},
               {1e-15, 2e-15, 0.5, 5e14, -2.5e14}};
  for (const auto& c : cases) {
    RoutineCall call;
    call.Real(c.x).Real(c.y).Outputs({0});
    call.Run(KR55IF_spdivi, 4);
    EXPECT_FALSE(call.Failed());
    EXPECT_DOUBLE_EQ(call.Out(0), c.out);
    EXPECT_DOUBLE_EQ(call.D(0, 0), c.dx);
    EXPECT_DOUBLE_EQ(call.D(0, 1), c.dy);
  }
}

}  // namespace
