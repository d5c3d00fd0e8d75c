// The rows of the refused-configuration table whose cases this family
// registers.
#include "tests/support/refused_configurations.h"

namespace refused {
INSTANTIATE_TEST_SUITE_P(Petroleum, RefusedAtSetUp, ::testing::ValuesIn(RowsOf("petroleum")), RowName);
}  // namespace refused
