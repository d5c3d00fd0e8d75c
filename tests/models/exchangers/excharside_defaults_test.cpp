// The exchanger side solved from its defaults as a user first solves it:
// the drop fixed (PRESOPT "Fixed", the default), the inlet connection's
// stream of benzene and toluene half and half at 1.21 bar, the other
// side's outlet temperature, and the outlet's temperature or the duty.
// The drop reads the side's pressure through its ramp near P_MIN, and the
// side's pressure is the inlet's less the drop: started through that loop,
// the outlet's flash starts at its own state.  Each case checks the
// balance of the drop, and the duty against the package's equilibrium
// enthalpy at the outlet: the outlet's H = IN_F_H - Q / F, T the
// package's temperature of that enthalpy at the outlet's pressure.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/base/property_package.h"
#include "tests/models/input_list.h"

namespace {

using input_list::Row;
using input_list::Values;

constexpr double kPin = 1.21325, kDrop = 0.2, kF = 100.0;
const double kZ[2] = {0.5, 0.5};

struct Case {
  const char* name;
  double tIn;
  bool vapourIn;
  const char* given;  // "T" or "Q"
  double value;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A user's solve takes the host's 50 iterations at most; from the types'
// defaults these took 11 to 20, and a liquid boiled by its duty failed.
constexpr int kMaxIterations = 4;

const Case kCases[] = {
    {"liquid_heated_to_95C", 80.0, false, "T", 95.0},
    {"liquid_heated_by_duty", 80.0, false, "Q", -0.2},
    {"liquid_boiled_by_duty", 80.0, false, "Q", -1.0},
    {"vapour_condensed_by_duty", 130.0, true, "Q", 1.0},
};

const ferrant::PropertyPackage& Package() {
  static const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  return pkg;
}
double EnteringEnthalpy(const Case& c) {
  return c.vapourIn ? Package().VapourEnthalpy(c.tIn, kZ).v : Package().LiquidEnthalpy(c.tIn, kZ).v;
}
Row RowOf(const Case& c) {
  return Row{.name = c.name,
             .type = "EXCHARSIDE",
             .components = "BENZENE\"TOLUENE\"",
             .fixes = {{"IN_F_F", kF},
                       {"IN_F_Z(\"BENZENE\")", kZ[0]},
                       {"IN_F_Z(\"TOLUENE\")", kZ[1]},
                       {"IN_F_P", kPin},
                       {"IN_F_T", c.tIn},
                       {"IN_F_H", EnteringEnthalpy(c)},
                       {"IN_F_AV", 1.0},
                       {"PDROPR", kDrop},
                       {"OTHERSIDEOUTT", 110.0},
                       {c.given, c.value}}};
}

class ExcharSideFromDefaults : public ::testing::TestWithParam<Case> {};

TEST_P(ExcharSideFromDefaults, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(RowOf(GetParam()));
}

TEST_P(ExcharSideFromDefaults, SolvesAtTheOutletsState) {
  const Case& c = GetParam();
  const ferrant::PropertyPackage& pkg = Package();
  const double hIn = EnteringEnthalpy(c);
  const Row r = RowOf(c);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(solved.ok) << solved.message;
  EXPECT_LE(solved.newton.iterations, kMaxIterations);
  RecordProperty("iterations", solved.newton.iterations);

  auto get = [&](const std::string& path) {
    auto* v = dynamic_cast<ZQ_VarParam*>(s.fs.Find("M." + path));
    EXPECT_NE(v, nullptr) << path;
    return v ? v->Value() : NAN;
  };
  const double pOut = kPin - kDrop;
  EXPECT_NEAR(get("OUT_P_P"), pOut, 1e-10);
  EXPECT_NEAR(get("OUT_P_F"), kF, 1e-9);
  if (std::string(c.given) == "T") {
    const double q = kF * (hIn - pkg.EquilibriumEnthalpy(c.value, pOut, kZ));
    EXPECT_NEAR(get("Q"), q, 1e-8 * std::fabs(q));
  } else {
    const double h = hIn - c.value / kF;
    EXPECT_NEAR(get("H"), h, 1e-10);
    EXPECT_NEAR(get("T"), pkg.TemperatureOfEnthalpy(h, pOut, kZ, 25.0), 1e-6);
  }
}

INSTANTIATE_TEST_SUITE_P(FixedDrop, ExcharSideFromDefaults, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
