// The reactor vessels asked for a product that would leave backwards:
// rows of their lists (reactors_fixes_test.cpp) with one value changed so
// that a balance could only close on a negative outflow.  Each is refused
// naming the flow held at 0 (negative_products.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "tests/models/negative_products.h"
#include "tests/support/model_sheet.h"

namespace {

using input_list::Row;
using input_list::Values;
using model_sheet::Join;
using negative_products::Case;

constexpr double kPi = 3.14159265358979323846;
const std::string kFeed = "IN_F.CONNECTION(\"f1\").";

// 10 kmol/h of benzene and toluene, 0.4 and 0.6, into a stirred tank of
// 2 m by 1 m at 1 atm, boiling at its level of 1 m, its contents fed at
// the mixed feed, heated by 0.05 GJ/h.
Row BoilingTank() {
  const std::vector<const ferrant::ComponentData*> data = {ferrant::FindComponent("BENZENE"),
                                                           ferrant::FindComponent("TOLUENE")};
  const ferrant::PropertyPackage pkg(data);
  const std::vector<double> z = {0.4, 0.6};
  return Row{.name = "vessel", .type = "REACTORBASE2", .components = "BENZENE\"TOLUENE\"",
             .options = {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue("Vapor-Liquid")}},
             .stubs = {{"IN_F", "f1"}},
             .fixes = {{kFeed + "F", 10.0}, {kFeed + "H", pkg.EquilibriumEnthalpy(100.0, 1.5, z)}, {kFeed + "P", 1.5},
                       {kFeed + "Z(\"BENZENE\")", 0.4}, {kFeed + "Z(\"TOLUENE\")", 0.6}, {"FOUT", 10.0},
                       {"ZOUT(\"BENZENE\")", 0.4}, {"ZOUT(\"TOLUENE\")", 0.6}, {"QR", 0.05}, {"L", 2.0},
                       {"DIAM", 1.0}, {"P", 1.01325}, {"LEVEL", 1.0}}};
}

// The basic vessel, whose contents' state the user gives: a two-phase
// stirred tank sending 10 kmol/h out, 1 of them as vapour.
Row BasicTank() {
  Values v = {{kFeed + "F", 10.0}, {kFeed + "H", -0.2}, {kFeed + "P", 3.0}, {kFeed + "Z(\"BENZENE\")", 0.4},
              {kFeed + "Z(\"TOLUENE\")", 0.6}, {"L", 2.0}, {"DIAM", 1.0}};
  return Row{.name = "basic", .type = "REACTORBASE", .components = "BENZENE\"TOLUENE\"",
             .options = {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue("Vapor-Liquid")}},
             .stubs = {{"IN_F", "f1"}},
             .fixes = Join({v,
                            {{"T", 50.0},
                             {"F_OUT", 10.0},
                             {"LEVEL", 1.0},
                             {"LF", 0.9},
                             {"RHOL", 9.0},
                             {"RHOV", 0.1},
                             {"HL", -0.25},
                             {"HV", -0.1},
                             {"MWL", 85.0},
                             {"V_TANK", kPi / 4 * 2.0 + 2 * kPi / 24},
                             {"FV_OUTR", 1.0},
                             {"P", 2.0}}})};
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // Cooled instead of heated, the boiling tank at its pressure would
      // need vapour to come in by its outlet to keep its vapour space.
      {"vessel_boiling_tank_cooled", BoilingTank(), {{"QR", -0.5}}, "FV_OUT"},
      // 15 kmol/h of vapour asked of a tank sending 10 out: the liquid
      // would be -5.
      {"basic_vapour_above_what_leaves", BasicTank(), {{"FV_OUTR", 15.0}}, "FL_OUT"},
  };
  return cases;
}

class ReactorNegativeProducts : public ::testing::TestWithParam<Case> {};
TEST_P(ReactorNegativeProducts, AreRefusedNamingTheFlow) { negative_products::ExpectRefusedOrNotNegative(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Reactors, ReactorNegativeProducts, ::testing::ValuesIn(Cases()), negative_products::NameOf);

}  // namespace
