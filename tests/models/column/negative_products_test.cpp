// The column family asked for a product that would leave backwards: rows
// of its lists (stage_fixes_test.cpp, decanter_fixes_test.cpp,
// condenser_thermosyphon_fixes_test.cpp, pumparound_fixes_test.cpp) with
// one value changed so that a balance could only close on a negative
// outflow.  Each is refused naming the flow held at 0, or solves to a
// state whose outflows are all at 0 or above (negative_products.h): a
// flash's split with a phase fraction clipped at 0 is such an answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "tests/models/column/stage_list.h"
#include "tests/models/negative_products.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/model_sheet.h"
#include "tests/support/water_toluene.h"

namespace {

using input_list::Row;
using input_list::Values;
using input_list::ValueAt;
using model_sheet::Join;
using negative_products::Case;
using property_test::Of;

const char* const kBT = "BENZENE\"TOLUENE\"";
constexpr double kP = 1.01325;
constexpr double kHalf[2] = {0.5, 0.5};

const ferrant::PropertyPackage& Package() {
  static const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  return pkg;
}

// A tray (stage 2 of 3) fed 100 kmol/h half and half at 95 °C, two-phase,
// nothing from above or below but the orifice's vapour; a liquid draw d1
// of 5 kmol/h.
Row TrayWithDraw() {
  const std::string feed = "FON.CONNECTION(\"f1\").";
  const ferrant::Split s = Package().RachfordRice(95.0, kP, kHalf);
  const double h = (1.0 - s.beta) * Package().LiquidEnthalpy(95.0, s.x).v + s.beta * Package().VapourEnthalpy(95.0, s.y).v;
  return Row{.name = "tray", .type = "STAGE", .components = kBT,
             .options = {{"STAGENUMBER", KRValue(2)}, {"STAGETYPE", KRValue(0)}},
             .stubs = {{"FON", "f1"}, {"LIQDRAW", "d1"}},
             .fixes = Join({{{feed + "F", 100.0}, {Of(feed + "Z", "BENZENE"), 0.5}, {Of(feed + "Z", "TOLUENE"), 0.5},
                             {feed + "H", h}},
                            stage_list::kEvery, stage_list::kWeir,
                            {{"VAPIN.P", kP + 0.01}, {"RHOVIN", 0.03}, {"VAPIN.F", 0.0},
                             {"LIQDRAW.CONNECTION(\"d1\").F", 5.0}}})};
}

// Water and toluene at 25 °C into a vessel of 2 m by 3 m, both levels
// given, the second draws closed.
Row Decanter() {
  return Row{.name = "decanter", .type = "DECANTERCVN", .components = water_toluene::kComponents,
             .options = {{"VALIDPHASES", KRValue("Liquid-FreeWater")}},
             .fixes = {{"LIQIN.F", 100.0},
                       {"LIQIN.P", 2.0},
                       {"LIQIN.H", water_toluene::LiquidFeedEnthalpy(25.0)},
                       {"LIQIN.Z(\"WATER\")", water_toluene::kWater},
                       {"LIQIN.Z(\"TOLUENE\")", water_toluene::kToluene},
                       {"DIAM", 2.0},
                       {"HT", 3.0},
                       {"LEVEL", 1.5},
                       {"LEVELL2", 0.5},
                       {"LIQ1DRAW(2).F", 0.0},
                       {"LIQ2DRAW(2).F", 0.0}}};
}

// The total condenser on 100 kmol/h of vapour at 100 °C and 1 atm.
Row Condenser() {
  return Row{.name = "condenser", .type = "CONDENSER", .components = kBT,
             .fixes = {{"VAPIN.F", 100.0},
                       {Of("VAPIN.Z", "BENZENE"), 0.5},
                       {Of("VAPIN.Z", "TOLUENE"), 0.5},
                       {"VAPIN.P", kP},
                       {"VAPIN.H", Package().VapourEnthalpy(100.0, kHalf).v},
                       {"P_DIFF", 0.0},
                       {"QR", -1.0}}};
}

// The thermosyphon on 100 kmol/h of liquid, 0.4 benzene, at 100 °C and
// 1.2 bar, at a constant duty.
Row Thermosyphon() {
  const double x[2] = {0.4, 0.6};
  return Row{.name = "thermosyphon", .type = "THERMOSYPHON", .components = kBT,
             .fixes = {{"PUMPIN.F", 100.0},
                       {Of("PUMPIN.Z", "BENZENE"), 0.4},
                       {Of("PUMPIN.Z", "TOLUENE"), 0.6},
                       {"PUMPIN.P", 1.2},
                       {"PUMPIN.H", Package().LiquidEnthalpy(100.0, x).v},
                       {"P_DROPR", 0.0},
                       {"QR", 1.0},
                       {"V", 1.0},
                       {"VL", 0.5}}};
}

// The pumparound on 100 kmol/h half and half at 95 °C, two-phase.
Row Pumparound() {
  return Row{.name = "pumparound", .type = "PUMPAROUND", .components = kBT,
             .stubs = {{"PUMPIN", ""}, {"VAPOUT", ""}, {"LIQOUT", ""}},
             .fixes = {{"PUMPIN.F", 100.0},
                       {"PUMPIN.P", kP},
                       {"PUMPIN.H", Package().EquilibriumEnthalpy(95.0, kP, kHalf)},
                       {Of("PUMPIN.Z", "BENZENE"), 0.5},
                       {Of("PUMPIN.Z", "TOLUENE"), 0.5}}};
}

// Where a phase is all that leaves, the other at 0 and the whole flow in
// the one.
std::function<void(zek::Flowsheet&)> AllBy(const std::string& all, const std::string& none) {
  return [all, none](zek::Flowsheet& fs) {
    EXPECT_NEAR(ValueAt(fs, none), 0.0, 1e-9);
    EXPECT_NEAR(ValueAt(fs, all), 100.0, 1e-6);
  };
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // 300 kmol/h drawn from a tray that 100 enter: the liquid over the
      // weir would be -200.
      {"tray_draw_above_what_enters", TrayWithDraw(), {{"LIQDRAW.CONNECTION(\"d1\").F", 300.0}}, "LIQOUT.F"},
      // 150 kmol/h of toluene drawn by the second draw of a decanter fed
      // 100 kmol/h: the first draw, which the level gives, would be
      // negative.
      {"decanter_second_draw_above_what_enters", Decanter(), {{"LIQ1DRAW(2).F", 150.0}}, "LIQ1DRAW(1).F"},
      // The condenser heating its vapour: it all leaves as the one
      // outlet's, superheated, not as a negative condensate.
      {"condenser_heating", Condenser(), {{"QR", 1.0}}, "", [](zek::Flowsheet& fs) {
         EXPECT_NEAR(ValueAt(fs, "LIQOUT.F"), 100.0, 1e-6);
       }},
      // The thermosyphon boiling up more than is pumped through it, or
      // cooling it: all vapour or all liquid leaves.
      {"thermosyphon_duty_beyond_boiling", Thermosyphon(), {{"QR", 10.0}}, "", AllBy("VAPOUT.F", "LIQOUT.F")},
      {"thermosyphon_cooling", Thermosyphon(), {{"QR", -1.0}}, "", AllBy("LIQOUT.F", "VAPOUT.F")},
      {"pumparound_duty_beyond_boiling", Pumparound(), {{"QR", 10.0}}, "", AllBy("VAPOUT.F", "LIQOUT.F")},
      {"pumparound_cooling", Pumparound(), {{"QR", -2.0}}, "", AllBy("LIQOUT.F", "VAPOUT.F")},
  };
  return cases;
}

class ColumnNegativeProducts : public ::testing::TestWithParam<Case> {};
TEST_P(ColumnNegativeProducts, AreRefusedNamingTheFlow) { negative_products::ExpectRefusedOrNotNegative(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Column, ColumnNegativeProducts, ::testing::ValuesIn(Cases()), negative_products::NameOf);

}  // namespace
