// The rows of the refused-configuration table whose cases this family
// registers.
#include "tests/support/refused_configurations.h"

namespace refused {
INSTANTIATE_TEST_SUITE_P(Polymers, RefusedAtSetUp, ::testing::ValuesIn(RowsOf("polymers")), RowName);
}  // namespace refused
