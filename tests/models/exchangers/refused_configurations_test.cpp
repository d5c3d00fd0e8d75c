// The rows of the refused-configuration tables whose cases this family
// registers.
#include "tests/support/free_water_refusals.h"
#include "tests/support/refused_configurations.h"

using refused::FreeWaterWithoutWater;
using refused::RefusedAtSetUp;

// GoogleTest needs each name from RowName to be unique within the suite and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Exchangers, RefusedAtSetUp, ::testing::ValuesIn(refused::RowsOf("exchangers")),
                         refused::RowName);
// Reusing the Exchangers prefix is fine because the suite differs; NameOf's template argument must
// match the suite's parameter type.
INSTANTIATE_TEST_SUITE_P(Exchangers, FreeWaterWithoutWater,
                         ::testing::ValuesIn(refused::RowsOf(refused::FreeWaterTable(), "exchangers")),
                         refused::NameOf<refused::FreeWaterRow>);
