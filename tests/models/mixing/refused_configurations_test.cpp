// The rows of the refused-configuration table whose cases this family
// registers.
#include "tests/support/refused_configurations.h"

using refused::RefusedAtSetUp;

INSTANTIATE_TEST_SUITE_P(Mixing, RefusedAtSetUp, ::testing::ValuesIn(refused::RowsOf("mixing")),
                         refused::RowName);
