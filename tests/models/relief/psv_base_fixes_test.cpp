// What the relief block's README rows list as the user's fixes, per phase
// setting and flow method: exactly those values on the block alone make a
// square system that solves, with every value read and needed
// (input_list.h).  AREA_RATIO and CD are among them only where an
// equation reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/base/property_package.h"
#include "tests/models/input_list.h"

namespace {

using input_list::Options;
using input_list::Row;
using input_list::Values;

// Benzene and toluene half and half relieved into 1 bar: the feed's flow
// (or the mass flow FM in its place), composition, pressure and AV, its
// state by the block's T (or by IN_F.H), and the area ratio the
// incompressible, compressible and Diener methods read.
struct Feed {
  double t, p;
  bool byEnthalpy = false, byMassFlow = false, areaRatio = true;
  Values values() const {
    Values v = {{"IN_F.Z(\"BENZENE\")", 0.5}, {"IN_F.Z(\"TOLUENE\")", 0.5}, {"IN_F.P", p},
                {"IN_F.AV", 1.0}, {"OUT_P.P", 1.0}};
    v.push_back(byMassFlow ? std::pair<std::string, double>{"FM", 8500.0} : std::pair<std::string, double>{"IN_F.F", 100.0});
    if (byEnthalpy) {
      const double z[2] = {0.5, 0.5};
      const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
      v.push_back({"IN_F.H", pkg.LiquidEnthalpy(t, z).v});
    } else {
      v.push_back({"T", t});
    }
    if (areaRatio) v.push_back({"AREA_RATIO", 0.3});
    return v;
  }
};
Values Join(Values v, const Values& more) {
  v.insert(v.end(), more.begin(), more.end());
  return v;
}

// The README rows of a block of these options.
std::vector<std::string> Listed(const Options& options) {
  auto option = [&](const char* name, const char* otherwise) -> std::string {
    for (const auto& [n, value] : options)
      if (n == name) return value.String();
    return otherwise;
  };
  const bool reverse =
      std::any_of(options.begin(), options.end(), [](const auto& o) { return o.first == "GLOBALRFLOW" && o.second.Logical(); });
  std::vector<std::string> rows = {reverse ? "reverse flow" : "forward flow"};
  const std::string method = option("FLOW_CALC", "Incompressible Fluid"), phases = option("VALIDPHASES", "");
  if (method == "Incompressible Fluid" || method == "Compressible Fluid" || method == "Diener")
    rows.push_back(R"("Incompressible Fluid", "Compressible Fluid", "Diener")");
  if (method == "Diener") rows.push_back(R"("Diener")");
  if ((phases == "Vapor-Only" || phases == "Liquid-Only") && option("INLETSTAGPRESSURE", "") == "No")
    rows.push_back(R"("Vapor-Only", "Liquid-Only" with INLETSTAGPRESSURE "No")");
  return rows;
}

Row Block(std::string name, Options options, Values fixes, Values starts = {},
          std::string components = "BENZENE\"TOLUENE\"") {
  std::vector<std::string> listed = Listed(options);
  return {.name = std::move(name),
          .type = "PSV_BASE",
          .components = std::move(components),
          .options = std::move(options),
          .fixes = std::move(fixes),
          .starts = std::move(starts),
          .listed = std::move(listed)};
}
Options Method(const char* m) { return {{"FLOW_CALC", KRValue(m)}}; }
const Options kLiquid = {{"VALIDPHASES", KRValue("Liquid-Only")}};
const Options kLiquidStatic = {{"VALIDPHASES", KRValue("Liquid-Only")}, {"INLETSTAGPRESSURE", KRValue("No")}};
const Options kVapour = {{"VALIDPHASES", KRValue("Vapor-Only")}, {"FLOW_CALC", KRValue("Compressible Fluid")}};

// Methane at 30 °C and 10 bar into 1 bar.
Values Methane() {
  return {{"IN_F.F", 100.0}, {"IN_F.Z(\"METHANE\")", 1.0}, {"T", 30.0},       {"IN_F.P", 10.0},
          {"IN_F.AV", 1.0},  {"OUT_P.P", 1.0},             {"AREA_RATIO", 0.3}};
}

// Reverse flow of a pressure-driven block: the flow enters by the product
// port (its pressure above the feed's) and the feed flow is negative.  The
// block's state then comes from the product's reverse state, but the
// system stays one whichever way the flow goes: the feed's state is given
// as well, by its enthalpy (the block's T would fix the state a second
// time), and the availability offered back at one port.
const Options kReverse = {{"GLOBALRFLOW", KRValue(true)}, {"GLOBALPDRIVEN", KRValue(true)}};
Options Reversed(Options o) {
  o.insert(o.end(), kReverse.begin(), kReverse.end());
  return o;
}
// The feed's state and the product's reverse one the same: `z` over the
// list, the enthalpy `h`; the pressures 1 at the feed, `p` at the product.
Values Backward(const std::vector<std::pair<std::string, double>>& z, double h, double p) {
  Values v = {{"IN_F.F", -100.0}, {"IN_F.P", 1.0}, {"OUT_P.P", p}, {"IN_F.H", h}, {"OUT_P.HREV", h},
              {"IN_F.AV", 1.0},   {"OUT_P.AVREV", 1.0}};
  for (const auto& [c, x] : z) v.insert(v.end(), {{"IN_F.Z(\"" + c + "\")", x}, {"OUT_P.ZREV(\"" + c + "\")", x}});
  return v;
}
double LiquidEnthalpy(double t) {
  const double z[2] = {0.5, 0.5};
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  return pkg.LiquidEnthalpy(t, z).v;
}
double TwoPhaseEnthalpy(double t, double p) {
  const double z[2] = {0.5, 0.5};
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  return pkg.EquilibriumEnthalpy(t, p, z);
}
double MethaneEnthalpy(double t) {
  const double y[1] = {1.0};
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("METHANE")});
  return pkg.VapourEnthalpy(t, y).v;
}
const std::vector<std::pair<std::string, double>> kHalfAndHalf = {{"BENZENE", 0.5}, {"TOLUENE", 0.5}};

std::vector<Row> Rows() {
  const Feed flashing{.t = 160.0, .p = 5.0, .areaRatio = false};
  Options staticVapour = kVapour;
  staticVapour.push_back({"INLETSTAGPRESSURE", KRValue("No")});
  return {
      // The defaults: "Vapor-Liquid", "Incompressible Fluid"; CD follows
      // from the inlet's volume fraction.
      Block("two_phase", {}, Feed{.t = 100.0, .p = 1.15}.values()),
      Block("two_phase_by_mass_flow", {}, Feed{.t = 100.0, .p = 1.15, .byMassFlow = true}.values()),
      Block("two_phase_static_inlet", {{"INLETSTAGPRESSURE", KRValue("No")}},
            Feed{.t = 100.0, .p = 1.15}.values()),
      Block("two_phase_compressible", Method("Compressible Fluid"), Feed{.t = 100.0, .p = 1.15}.values()),
      // One phase: CD fixed by the block, read only from a static inlet.
      Block("liquid_by_enthalpy", kLiquid, Feed{.t = 30.0, .p = 5.0, .byEnthalpy = true}.values()),
      Block("liquid_static_inlet", kLiquidStatic, Join(Feed{.t = 30.0, .p = 5.0}.values(), {{"CD", 0.6}})),
      Block("vapour", kVapour, Methane(), {}, "METHANE\""),
      Block("vapour_static_inlet", staticVapour, Join(Methane(), {{"CD", 0.975}}), {}, "METHANE\""),
      // The two-phase methods read no area ratio, but Diener, which also
      // reads A0.
      Block("henry_fauske", Method("Henry-Fauske Frozen"), flashing.values()),
      Block("hem_simpson", Method("Ideal HEM (Simpson)"), flashing.values()),
      Block("hem_diers", Method("Ideal HEM (DIERS)"), flashing.values()),
      Block("schmidt_westphal", Method("Schmidt-Westphal"), flashing.values()),
      Block("leung_grolmes", Method("Leung-Grolmes"),
            Feed{.t = 100.0, .p = 1.15, .areaRatio = false}.values()),
      Block("diener", Method("Diener"), Join(Feed{.t = 100.0, .p = 1.15}.values(), {{"A0", 1e-3}})),
      // Reverse flow, from the defaults.
      Block("reverse_liquid", Reversed(kLiquid),
            Join(Backward(kHalfAndHalf, LiquidEnthalpy(30.0), 5.0), {{"AREA_RATIO", 0.3}})),
      Block("reverse_liquid_by_mass_flow", Reversed(kLiquid),
            [] {
              Values v = Join(Backward(kHalfAndHalf, LiquidEnthalpy(30.0), 5.0), {{"AREA_RATIO", 0.3}});
              v.front() = {"FM", -8500.0};  // in place of IN_F.F
              return v;
            }()),
      Block("reverse_liquid_static_inlet", Reversed(kLiquidStatic),
            Join(Backward(kHalfAndHalf, LiquidEnthalpy(30.0), 5.0), {{"AREA_RATIO", 0.3}, {"CD", 0.6}})),
      Block("reverse_vapour", Reversed(kVapour),
            Join(Backward({{"METHANE", 1.0}}, MethaneEnthalpy(30.0), 10.0), {{"AREA_RATIO", 0.3}}), {}, "METHANE\""),
      Block("reverse_two_phase", Reversed({}),
            Join(Backward(kHalfAndHalf, TwoPhaseEnthalpy(100.0, 1.15), 1.15), {{"AREA_RATIO", 0.3}})),
      Block("reverse_hem_diers", Reversed(Method("Ideal HEM (DIERS)")),
            Backward(kHalfAndHalf, TwoPhaseEnthalpy(160.0, 5.0), 5.0)),
  };
}

class PsvBaseFixes : public ::testing::TestWithParam<Row> {};
TEST_P(PsvBaseFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(PsvBaseFixes, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }

TEST_P(PsvBaseFixes, AreWhatTheBlockNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Methods, PsvBaseFixes, ::testing::ValuesIn(Rows()), input_list::NameOf);

}  // namespace
namespace {

// The reverse state alone, as the forward list would have it turned round:
// short of the feed's state (read by the forward branch's rows, which the
// system holds whichever way the flow goes) and of the availability
// offered back.  The report names the statements of the branch in force
// (the flow runs back at these pressures), the other branch's after them.
TEST(PsvBaseReverseList, TheReverseStateAloneIsShortOfTheFeedsState) {
  const Row r = Block("reverse_state_alone", Reversed(kLiquid),
                      {{"IN_F.F", -100.0}, {"IN_F.P", 1.0}, {"OUT_P.P", 5.0}, {"OUT_P.HREV", LiquidEnthalpy(30.0)},
                       {"OUT_P.ZREV(\"BENZENE\")", 0.5}, {"OUT_P.ZREV(\"TOLUENE\")", 0.5}, {"AREA_RATIO", 0.3},
                       {"IN_F.AV", 1.0}});
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  ASSERT_FALSE(s.square());
  const std::string& e = s.error;
  EXPECT_NE(e.find("65 equations, 69 unknowns"), std::string::npos) << e;
  for (const char* missing : {"M.IN_F.Z(\"BENZENE\")", "M.IN_F.Z(\"TOLUENE\")", "M.IN_F.H\n", "M.IN_F.AVREV"})
    EXPECT_NE(e.find(missing), std::string::npos) << missing << " in " << e;
  EXPECT_NE(e.find("M: ZQ_Eqn207 [row 18] at M.OUT_P.ZREV(\"BENZENE\") (the branch of ZQ_If9 in force; on "
                   "another branch ZQ_Eqn196)"),
            std::string::npos)
      << e;
  EXPECT_EQ(e.find("M: ZQ_Eqn196 ["), std::string::npos) << e;
  EXPECT_EQ(e.find("M: ZQ_Eqn199 ["), std::string::npos) << e;
}

}  // namespace
namespace {

// The block's T in place of the feed's enthalpy, as forward: square (the
// feed's enthalpy counts among the unknowns, read by the forward branch),
// but the flow coming back takes the inlet's enthalpy from the product's
// reverse state, so T fixes the inlet state a second time and nothing
// determines IN_F.H: the solve says so by name.
TEST(PsvBaseReverseList, TheBlocksTInPlaceOfTheFeedsEnthalpyIsSingular) {
  Values v = Join(Backward(kHalfAndHalf, LiquidEnthalpy(30.0), 5.0), {{"AREA_RATIO", 0.3}});
  for (auto& [path, value] : v)
    if (path == "IN_F.H") path = "T", value = 30.0;
  const Row r = Block("t_in_place", Reversed(kLiquid), v);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  ASSERT_TRUE(s.square()) << s.error;
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  ASSERT_FALSE(solved.ok);
  EXPECT_NE(solved.message.find("the Jacobian is singular"), std::string::npos) << solved.message;
  EXPECT_NE(solved.message.find("undetermined unknowns: M.IN_F.H"), std::string::npos) << solved.message;
  EXPECT_NE(solved.message.find("M: ZQ_Eqn208 [row 20] at M.OUT_P.HREV (the branch of ZQ_If9 in force"),
            std::string::npos)
      << solved.message;
}

}  // namespace
