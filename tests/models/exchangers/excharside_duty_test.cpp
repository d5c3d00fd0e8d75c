// An exchanger side given its duty, solved from its defaults: the walk
// takes the outlet's enthalpy from the balance and its temperature from
// the outlet flash, so that Newton's method starts at the answer's
// temperature.  From the types' defaults (the outlet at 25 C) a side
// heating a liquid by 1.3 GJ/h did not converge in 50 iterations.  The
// duty of each case is the one that takes the feed to a chosen outlet
// temperature, by the property package: the solve must find that
// temperature.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "tests/platform/property_test_support.h"

namespace {

using property_test::Of;

struct DutyCase {
  const char* name;
  double tIn, tOut, p;  // the feed's temperature and the outlet's, C; the feed's pressure, bar
};

class ExcharSideDuty : public ::testing::TestWithParam<DutyCase> {};

TEST_P(ExcharSideDuty, SolvesFromItsDefaultsToTheOutletOfTheDuty) {
  const DutyCase& c = GetParam();
  const std::vector<const char*> names = {"BENZENE", "TOLUENE"};
  const std::vector<double> z = {0.5, 0.5};
  constexpr double kFlow = 100.0, kDrop = 0.2;
  const ferrant::PropertyPackage pkg(property_test::Components(names));
  const double hIn = pkg.EquilibriumEnthalpy(c.tIn, c.p, z), hOut = pkg.EquilibriumEnthalpy(c.tOut, c.p - kDrop, z);
  property_test::Sheet s("H.");
  ASSERT_NO_FATAL_FAILURE(s.Add("EXCHARSIDE", "H", property_test::ListOf(names)));
  ASSERT_NO_FATAL_FAILURE(s.Build());
  for (const auto& [path, value] : property_test::Values{
           {"IN_F_F", kFlow}, {"IN_F_P", c.p}, {"IN_F_T", c.tIn}, {"IN_F_H", hIn}, {"IN_F_AV", 1.0},
           {Of("IN_F_Z", names[0]), z[0]}, {Of("IN_F_Z", names[1]), z[1]}, {"PDROPR", kDrop},
           {"OTHERSIDEOUTT", 150.0}, {"Q", kFlow * (hIn - hOut)}})
    ASSERT_NO_FATAL_FAILURE(s.Fix(path, value));
  const zek::SolveResult r = s.Solve();
  ASSERT_TRUE(r.ok) << r.message;
  RecordProperty("iterations", r.newton.iterations);
  EXPECT_NEAR(s.Get("T"), c.tOut, 1e-6);
  EXPECT_NEAR(s.Get("H"), hOut, 1e-10);
  EXPECT_NEAR(s.Get("P"), c.p - kDrop, 1e-12);
}

// A liquid heated, a liquid cooled, a liquid partly boiled, a vapour
// partly condensed (the binary boils between some 92 and 98 C at 1 atm).
INSTANTIATE_TEST_SUITE_P(Duties, ExcharSideDuty,
                         ::testing::Values(DutyCase{"heated_liquid", 25.0, 105.0, 3.0},
                                           DutyCase{"cooled_liquid", 105.0, 40.0, 3.0},
                                           DutyCase{"boiled_in_part", 25.0, 95.0, 1.21325},
                                           DutyCase{"condensed_in_part", 130.0, 95.0, 1.21325}),
                         [](const ::testing::TestParamInfo<DutyCase>& i) { return std::string(i.param.name); });

}  // namespace
