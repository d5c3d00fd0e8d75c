// The exchanger family asked for a product that would leave backwards:
// rows of its lists (excharside_fixes_test.cpp, exchangers_fixes_test.cpp)
// with one value changed so that the flow through could only run from the
// outlet back to the inlet.  Without reverse flow each is refused naming
// the flow held at 0, or solves to a state whose outflows are all at 0 or
// above (negative_products.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "tests/models/negative_products.h"

namespace {

using input_list::Row;
using input_list::Values;
using input_list::ValueAt;
using negative_products::Case;

// Benzene and toluene half and half, liquid at 80 °C and 1.21 bar, into a
// side whose drop the liquid's law gives (C0 2e-6), driven by pressure:
// the outlet's pressure given, the flow the law's.
Row DrivenSide() {
  const double z[2] = {0.5, 0.5};
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  return Row{.name = "side", .type = "EXCHARSIDE", .components = "BENZENE\"TOLUENE\"",
             .options = {{"VALIDPHASES", KRValue("Liquid-Only")}, {"PRESOPT", KRValue("Calculated")},
                         {"PDRIVEN", KRValue(true)}, {"MAINMODEL", KRValue("MExchar")}},
             .fixes = {{"IN_F_Z(\"BENZENE\")", z[0]}, {"IN_F_Z(\"TOLUENE\")", z[1]}, {"IN_F_P", 1.21325},
                       {"IN_F_T", 80.0}, {"IN_F_H", pkg.LiquidEnthalpy(80.0, z).v}, {"IN_F_AV", 1.0},
                       {"C0", 2e-6}, {"OUT_P_P", 1.01325}, {"T", 85.0}},
             .starts = {{"IN_F_F", 100.0}}};
}

// Nitrogen at 200 °C and 10 bar through three zones of a stream, each
// cooling it by 30 K (its outlet temperature given), its drop the vapour's law (C0 1e-6), driven by
// pressure: the outlet's pressure given, the flow the law's.
Row DrivenStream() {
  const double one[1] = {1.0};
  const double h = ferrant::PropertyPackage({ferrant::FindComponent("N2")}).VapourEnthalpy(200.0, one).v;
  Row r{.name = "stream", .type = "MEXCHARSTREAM", .components = "N2\"",
        .options = {{"N0", KRValue(1)}, {"NZ", KRValue(3)}, {"VALIDPHASES", KRValue("Vapor-Only")},
                    {"PRESOPT", KRValue("Calculated")}, {"BLOCKVERSION", KRValue("13.2")}, {"PDRIVEN", KRValue(true)}},
        .fixes = {{"IN_F_P", 10.0}, {"IN_F_H", h}, {"IN_F_AV", 1.0}, {"IN_F_Z(\"N2\")", 1.0}, {"IN_F_T", 200.0},
                  {"C0", 1e-6}, {"OUT_P_P", 9.7}, {"DP_RATIO(1)", 0.2}, {"DP_RATIO(2)", 0.3}},
        .starts = {{"IN_F_F", 100.0}}};
  for (int k = 1; k <= 3; ++k) r.fixes.push_back({"ZONE(" + std::to_string(k) + ").T", 200.0 - 30.0 * k});
  return r;
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // The outlet 0.3 bar above the inlet: the law's flow would run back.
      // Its drop is held within DPMIN (0) and DPMAX, so no flow passes.
      {"side_outlet_above_inlet", DrivenSide(), {{"OUT_P_P", 1.5}}, "", [](zek::Flowsheet& fs) {
         EXPECT_NEAR(ValueAt(fs, "IN_F_F"), 0.0, 1e-9);
       }, {"F", "OUT_P_F", "IN_F_F"}},
      {"stream_outlet_above_inlet", DrivenStream(), {{"OUT_P_P", 10.5}}, "", [](zek::Flowsheet& fs) {
         EXPECT_NEAR(ValueAt(fs, "IN_F_F"), 0.0, 1e-9);
       }, {"F", "OUT_P_F", "IN_F_F"}},
  };
  return cases;
}

class ExchangerNegativeProducts : public ::testing::TestWithParam<Case> {};
TEST_P(ExchangerNegativeProducts, AreRefusedNamingTheFlow) {
  negative_products::ExpectRefusedOrNotNegative(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Exchangers, ExchangerNegativeProducts, ::testing::ValuesIn(Cases()),
                         negative_products::NameOf);

}  // namespace
