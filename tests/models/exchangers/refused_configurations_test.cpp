// The rows of the refused-configuration table whose cases this family
// registers.
#include "tests/support/refused_configurations.h"

namespace refused {
INSTANTIATE_TEST_SUITE_P(Exchangers, RefusedAtSetUp, ::testing::ValuesIn(RowsOf("exchangers")), RowName);
}  // namespace refused
