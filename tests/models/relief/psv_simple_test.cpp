// The incompressible relief flow method: conformance at the three sides of
// the drop limits, its tree as the host receives it, the values at its
// edge cases, and the model solved alone against Bernoulli's flux.
#include <gtest/gtest.h>

#include <cmath>

#include "models/relief/psv_simple.h"
#include "tests/conformance/conformance.h"
#include "tests/models/relief/relief_test_support.h"

namespace {

using Values = std::vector<std::pair<std::string, double>>;
Values SimplePoint(double drop) {
  return {{"P_DROP", drop}, {"PDROPC", std::clamp(drop, 0.0, 5000.0) + 0.1},
          {"FLUX", 1500.0}, {"MW", 30.0}, {"RHO", 12.0}, {"AREA_RATIO", 0.3}};
}

// The harness steps a parameter by a size of 1, and UCF8 divides: the
// points take UCF8 = 0.01 so that the step stays small against it.
void UnitFactor(zek::Flowsheet&, ZQ_ModelType& m, bool built) {
  if (built) (*static_cast<ZQ_PSV_SIMPLE&>(m).UCF8).SetValue(0.01);
}

}  // namespace

// R1-1: the drop inside the limits, below DPMIN and above DPMAX.
#define PSV_SIMPLE_CASE(NAME, DROP) \
  VR_CONFORMANCE(PSV_SIMPLE_##NAME,  \
                 {.type = "PSV_SIMPLE", .values = SimplePoint(DROP), .prepare = UnitFactor})
PSV_SIMPLE_CASE(inside, 2.0);
PSV_SIMPLE_CASE(below, -1.5);
PSV_SIMPLE_CASE(above, 6000.0);

namespace {

class PsvSimpleTest : public relief_test::MethodAlone<ZQ_PSV_SIMPLE> {
 protected:
  void SetUp() override {
    ASSERT_NE(fs.AddModel("PSV_SIMPLE", "M"), nullptr) << fs.Error();
    ASSERT_TRUE(fs.Build().ok);
  }
};

// "MassFlux" as the host receives it, after the limiting call's equation.
TEST_F(PsvSimpleTest, TheMassFluxTree) {
  expectTree("MassFlux",
             "[20] [22] [21] FLUX [20] 1 (int) [21] AREA_RATIO AREA_RATIO [21] 2.0 MW "
             "[22] [21] [22] PDROPC UCF8 RHO [19] FLUX EPS",
             {"UCF8", "EPS"});
  ASSERT_EQ(prepared.equations, 2);
  const auto& eqs = model().EquationRecord().equations;
  EXPECT_EQ(eqs[0].name.rfind("DP_Limited", 0), 0u) << eqs[0].name;
  EXPECT_EQ(eqs[0].eqnId, ZQ_PSV_SIMPLE::kLimitCall);
  EXPECT_EQ(eqs[0].eqnId, 331473128);
  EXPECT_EQ(eqs[0].flag, 0);
  EXPECT_EQ(eqs[1].name, "MassFlux");
  EXPECT_EQ(eqs[1].group, eqs[0].group + 1);
}

// The edge cases of the flux equation: at FLUX = 0 the divisor is EPS; the
// two AREA_RATIO entries and the FLUX and EPS entries of the right side
// are equal; AREA_RATIO = 1 zeroes the left side and its entries.
TEST_F(PsvSimpleTest, EdgeCasesOfTheFluxEquation) {
  prepare();
  struct Case {
    const char* what;
    double flux, ratio;
  } cases[] = {{"zero flux", 0.0, 0.3}, {"flowing", 1500.0, 0.3}, {"area ratio 1", 1500.0, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load({{"FLUX", c.flux}, {"AREA_RATIO", c.ratio}, {"PDROPC", 2.0}, {"RHO", 12.0},
          {"MW", 30.0}});
    const std::vector<double> r = residuals(), j = jacobian();
    const double left = c.flux * (1 - c.ratio * c.ratio) / 60.0;
    EXPECT_DOUBLE_EQ(r[1], left - 2.0 / 1e-5 * 12.0 / (c.flux + 1e-5));
    if (c.flux == 0.0) {
      EXPECT_DOUBLE_EQ(r[1], -1e10 * 12.0 * 2.0);
    }
    const int n = prepared.nonZeros;  // block 2's nine entries come last
    EXPECT_EQ(j[n - 8], j[n - 7]);
    EXPECT_EQ(j[n - 2], j[n - 1]);
    if (c.ratio == 1.0) {
      EXPECT_EQ(j[n - 9], 0.0);
      EXPECT_EQ(j[n - 6], 0.0);
    }
  }
}

// Alone, with the holder's inputs fixed: Bernoulli's flux of mass density
// MW RHO under the limited drop (EPS shifts it by about EPS / 2).
TEST_F(PsvSimpleTest, SolvedAloneGivesTheIncompressibleFlux) {
  struct Case {
    double drop, expectedDrop;
  } cases[] = {{2.0, 2.0}, {6000.0, 5000.0}, {-1.0, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drop);
    ASSERT_NO_FATAL_FAILURE(relief_test::FixInputs(
        fs, {{"RHO", 12.0}, {"MW", 30.0}, {"P_DROP", c.drop}, {"AREA_RATIO", 0.4}}));
    zek::SolveResult r = zek::SolveSteadyState(fs);
    ASSERT_TRUE(r.ok) << r.message;
    const double want = relief_test::IncompressibleFlux(c.expectedDrop * 1e5, 360.0, 0.4);
    EXPECT_NEAR(model().PDROPC.v(), c.expectedDrop, 1e-12);
    EXPECT_NEAR(model().FLUX.v(), want, 1e-5 + 1e-12 * want);
  }
}

// A zero molar weight is refused before the solve, by name.
TEST_F(PsvSimpleTest, AZeroMolarWeightIsRefusedByName) {
  ASSERT_NO_FATAL_FAILURE(relief_test::FixInputs(
      fs, {{"RHO", 12.0}, {"MW", 0.0}, {"P_DROP", 2.0}, {"AREA_RATIO", 0.4}}));
  expectRefused("MW = 0: must be above 0");
}

}  // namespace

// A user's first solve over a table of liquid and gas densities and
// drops, each in a sheet of its own from the types' starts: Bernoulli's
// flux within the EPS shift.
TEST(PsvSimpleFromItsStarts, SolvesAcrossTheDropTable) {
  for (double rhoMass : {1.0, 50.0, 511.3, 1000.0})
    for (double drop : {0.01, 0.5, 5.0, 50.0})
      for (double areaRatio : {0.0, 0.4}) {
        SCOPED_TRACE(testing::Message() << rhoMass << " kg/m3, " << drop << " bar, " << areaRatio);
        std::unique_ptr<zek::Flowsheet> sheet;
        const zek::SolveResult r = relief_test::SolveFromTypeStarts(
            sheet, "PSV_SIMPLE", "WATER\"", {},
            {{"RHO", rhoMass / 18.0}, {"MW", 18.0}, {"P_DROP", drop}, {"AREA_RATIO", areaRatio}});
        EXPECT_TRUE(r.ok) << r.message;
        if (!r.ok) continue;
        const double want = relief_test::IncompressibleFlux(drop * 1e5, rhoMass, areaRatio);
        EXPECT_NEAR(relief_test::ValueOf(*sheet, "FLUX"), want, 1e-4 + 1e-9 * want);
      }
}
