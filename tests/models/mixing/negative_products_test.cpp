// The tee splitter asked for a product that would leave backwards: rows
// of its list (tee_splitter_fixes_test.cpp) driven by pressure with one
// value changed so that a product could only run back into the tee.
// Without reverse flow each is refused naming the flow held at 0
// (negative_products.h).  (The tee mixer's product is the sum of its two
// inflows, each held at 0 or above: it has no such regime.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/models/mixing/tee_test_support.h"
#include "tests/models/negative_products.h"

namespace {

using input_list::Row;
using input_list::Values;
using negative_products::Case;
using tee_test::Of;

constexpr double kZ[2] = {0.4, 0.6};

// 100 kmol/h of benzene and toluene, liquid at 25 °C and 3 bar, into a tee
// driven by pressure whose leg of 0.02 m takes 30 kmol/h; started on the
// liquid side.
Row DrivenSplitter() {
  Values starts = {{"T", 25.0}, {"OUT_LEG.F", 30.0}, {"OUT_P.F", 70.0}};
  for (const std::string flash : {"PFLASH2(1).", "PFLASH2LEG(1)."})
    starts.insert(starts.end(), {{flash + "T", 25.0}, {flash + "VFW", -0.3}, {flash + "VF", 0.0}, {flash + "LF", 1.0}});
  return Row{.name = "splitter", .type = "TEESPLITTER", .components = "BENZENE\"TOLUENE\"",
             .options = {{"PDRIVEN", KRValue(true)}},
             .fixes = {{"IN_F.F", 100.0},
                       {Of("IN_F.Z", "BENZENE"), kZ[0]},
                       {Of("IN_F.Z", "TOLUENE"), kZ[1]},
                       {"IN_F.P", 3.0},
                       {"IN_F.AV", 0.3},
                       {"IN_F.H", tee_test::BenzeneToluene().LiquidEnthalpy(25.0, kZ).v},
                       {"OUT_LEG.F", 30.0},
                       {"DIAM", 0.02},
                       {"KHEAD", 1.8},
                       {Of("VLSTDC", "BENZENE"), 0.089},
                       {Of("VLSTDC", "TOLUENE"), 0.106}},
             .starts = starts};
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // 130 kmol/h by the leg of the 100 that enter: the straight product
      // would be -30.
      {"splitter_leg_above_what_enters", DrivenSplitter(), {{"OUT_LEG.F", 130.0}}, "OUT_P.F"},
  };
  return cases;
}

class MixingNegativeProducts : public ::testing::TestWithParam<Case> {};
TEST_P(MixingNegativeProducts, AreRefusedNamingTheFlow) { negative_products::ExpectRefusedOrNotNegative(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Mixing, MixingNegativeProducts, ::testing::ValuesIn(Cases()), negative_products::NameOf);

}  // namespace
