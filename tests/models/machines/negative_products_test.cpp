// The compressor cooler asked for a product that would leave backwards:
// rows of its lists (machines_fixes_test.cpp) with one value changed so
// that the flow through could only run back or the knock-out would have
// to take liquid in.  Each is refused naming the flow held at 0, or solves
// to a state whose outflows are all at 0 or above (negative_products.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "tests/models/negative_products.h"
#include "tests/platform/property_test_support.h"

namespace {

using input_list::Row;
using input_list::Values;
using input_list::ValueAt;
using negative_products::Case;
using property_test::Of;

// A vapour feed "f1" at 150 °C of `names` at z and p bar, 100 kmol/h
// unless its flow is the cooler's.
Values Feed(const std::vector<const char*>& names, const std::vector<double>& z, double p, bool flow) {
  const ferrant::PropertyPackage pkg(property_test::Components(names));
  const std::string at = "IN_F.CONNECTION(\"f1\").";
  Values v = {{at + "P", p}, {at + "H", pkg.VapourEnthalpy(150.0, z).v}, {at + "FRAC", 1.0}};
  for (size_t i = 0; i < names.size(); ++i) v.push_back({Of(at + "Z", names[i]), z[i]});
  if (flow) v.push_back({at + "F", 100.0});
  return v;
}
Row Cooler(input_list::Options options, Values fixes, std::vector<std::pair<std::string, std::string>> stubs,
           const char* components) {
  stubs.insert(stubs.begin(), {"IN_F", "f1"});
  return Row{.name = "cooler", .type = "MCOMPRCOOLER", .components = components, .options = std::move(options),
             .stubs = std::move(stubs), .fixes = std::move(fixes)};
}

// Argon from 5 bar to 4.8 held downstream, pressure-driven through the
// calculated drop (C0 1e-7), cooled to 40 °C: the feed's flow the drop's.
Row DrivenCooler() {
  Values fixes = Feed({"ARGON"}, {1.0}, 5.0, false);
  fixes.insert(fixes.end(), {{"T", 40.0}, {"C0", 1e-7}, {"OUT_P.P", 4.8}});
  return Cooler({{"VALIDPHASES", KRValue("Vapor-Only")}, {"PRESOPT", KRValue("Calculated")}, {"PDRIVEN", KRValue(true)}},
                fixes, {}, "ARGON\"");
}
// Benzene and toluene at 1 bar cooled to 95 °C, the liquid knocked out.
Row KnockOut() {
  Values fixes = Feed({"BENZENE", "TOLUENE"}, {0.5, 0.5}, 1.0, true);
  fixes.insert(fixes.end(), {{"T", 95.0}, {"LK_PDROP", 0.05}});
  return Cooler({}, fixes, {{"OUT_LK", ""}}, "BENZENE\"TOLUENE\"");
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // The outlet held 0.2 bar above the feed: the drop's flow would
      // run back through the cooler.
      {"driven_outlet_above_feed", DrivenCooler(), {{"OUT_P.P", 5.2}}, "F"},
      // Held above the mixture's dew point nothing condenses: the
      // knock-out takes no liquid, not a negative one.
      {"knock_out_above_dew_point", KnockOut(), {{"T", 130.0}}, "", [](zek::Flowsheet& fs) {
         EXPECT_NEAR(ValueAt(fs, "OUT_LK.F"), 0.0, 1e-9);
         EXPECT_NEAR(ValueAt(fs, "OUT_P.F"), 100.0, 1e-8);
       }},
  };
  return cases;
}

class MachineNegativeProducts : public ::testing::TestWithParam<Case> {};
TEST_P(MachineNegativeProducts, AreRefusedNamingTheFlow) { negative_products::ExpectRefusedOrNotNegative(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Machines, MachineNegativeProducts, ::testing::ValuesIn(Cases()), negative_products::NameOf);

}  // namespace
