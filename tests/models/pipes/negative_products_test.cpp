// The pipes' flows run one way without reverse flow.  What PIPE_INT and
// PIPE_CDP pass on is what enters, given (and refused below 0 as an
// inflow); under the free-water options PIPE_INT's user gives the flow
// of each holdup element as well, and a negative one is refused by name
// before any step (negative_products.h).
//
// Pipes driven by pressure with the outlet above the inlet
// (PIPE_CDP2, PIPE_CDP3, PIPE_INT2 without GLOBALRFLOW) have no such row.
// The two-point pipes' drop is the pressures' difference, whose answer
// would have the flow below 0, and Newton's method stops where no step
// reduces the residuals, naming no bound; PIPE_INT2's drop is held at the
// elevation's there, the answer no flow, and Newton's method does not
// reach it (a singular Jacobian).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/models/negative_products.h"

namespace {

using input_list::Row;
using input_list::Values;
using negative_products::Case;

// Water and toluene 30/70 as one liquid state along five elements of a
// 100 m pipe under "Liquid-FreeWater": with no property sub-model the user
// gives every point's state and each holdup element's flow and
// composition (its values plain ones: the refusal comes before a step).
Row FreeWaterPipe() {
  Values v = {{"IN_F.F", 200.0}, {"IN_F.P", 5.0}, {"IN_F.FRAC", 1.0}, {"IN_F.H", -250000.0}, {"P_DROPIN", 0.0},
              {"IN_F.Z(\"WATER\")", 0.3}, {"IN_F.Z(\"TOLUENE\")", 0.7}, {"L", 100.0}, {"DIAM", 0.1},
              {"RUFF", 4.5e-5}, {"ANGLE", 0.0}, {"EFF", 1.0}, {"CERO_VEL", 122.0}};
  const char* names[2] = {"WATER", "TOLUENE"};
  const double z[2] = {0.3, 0.7};
  for (int i = 0; i <= 5; ++i) {
    const std::string k = "(" + std::to_string(i) + ")";
    for (const auto& [member, value] : Values{{"T_", 25.0}, {"RHO_", 20.0}, {"MW_", 70.0}, {"VISMX_", 0.6},
                                              {"RHOL_", 20.0}, {"RHOV_", 0.2}, {"MWL_", 70.0}, {"MWV_", 30.0},
                                              {"VISL_", 0.6}, {"VISG_", 0.01}, {"LFVOL_", 1.0}})
      v.push_back({member + k, value});
    for (int c = 0; c < 2; ++c) {
      const std::string at = std::string("\"") + names[c] + "\")";
      v.push_back({i == 0 ? "X_IN(" + at : "X_(" + std::to_string(i) + "," + at, z[c]});
      if (i > 0 && i < 5) v.push_back({"Z_(" + std::to_string(i) + "," + at, z[c]});
    }
    if (i > 0 && i < 5) v.push_back({"F_" + k, 200.0});
  }
  return Row{.name = "PIPE_INT", .type = "PIPE_INT", .components = "WATER\"TOLUENE\"",
             .options = {{"NPTS", KRValue(5)}, {"VALIDPHASES", KRValue("Liquid-FreeWater")}}, .fixes = v};
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"pipe_int_element_flow_given_below_zero", FreeWaterPipe(), {{"F_(2)", -10.0}}, "F_(2)", {}, {}, true},
  };
  return cases;
}

class PipeNegativeProducts : public ::testing::TestWithParam<Case> {};
TEST_P(PipeNegativeProducts, AreRefusedNamingTheFlow) { negative_products::ExpectRefusedOrNotNegative(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Pipes, PipeNegativeProducts, ::testing::ValuesIn(Cases()), negative_products::NameOf);

}  // namespace
