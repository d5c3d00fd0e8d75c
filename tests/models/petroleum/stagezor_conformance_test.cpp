// The petroleum-column stage: the shared conformance check in each
// configuration that changes its equations (benzene-toluene, REVERSEFLOW
// false, every connection a stub), at a point away from the kinks.
#include <string>
#include <utility>
#include <vector>

#include "tests/conformance/conformance.h"
#include "tests/models/petroleum/stagezor_test_support.h"
#include "tests/platform/property_test_support.h"

namespace {

using property_test::Append;
using property_test::Of;
using Values = std::vector<std::pair<std::string, double>>;
using stagezor_test::Point;
using Options = std::vector<std::pair<std::string, KRValue>>;
using Stubs = std::vector<std::pair<std::string, std::string>>;

// Each name in a component list ends with a double quote, the last one included. The ONS set below
// is written the same way.
const char* const kBT = "BENZENE\"TOLUENE\"";

// Puts the case's own values after those of Point(), so a case lists only what its options or
// connections add or change. With no arguments beyond the options, the case asks for no stubs and
// runs at Point() as it stands.
conformance::Config Stage(Options options, Stubs stubs = {}, Values extra = {}) {
  conformance::Config c;
  c.type = "STAGEZOR";
  c.components = kBT;
  c.options = std::move(options);
  c.stubs = std::move(stubs);
  c.values = Point();
  Append(c.values, extra);
  return c;
}

// The names f1 and f2 tie three places together: these stubs, the ONS set in MiddleWithFeeds and
// the paths built in FeedPoint. Rename or add a feed in all three.
const Stubs kTwoFeeds = {{"FON", "f1"}, {"FON", "f2"}};
// Places the stage at number 2 and lists both feeds in ONS. Options passed in follow these two, so
// the packing case ends up with STAGENUMBER, ONS and NHYPASS, in that order.
Options MiddleWithFeeds(Options more = {}) {
  Options o = {{"STAGENUMBER", KRValue(2)}, {"ONS", ZQ_StrSetValue("f1\"f2\"")}};
  o.insert(o.end(), more.begin(), more.end());
  return o;
}
// Gives the two feeds different states, with fractions that sum to 1 for each. For k = 0, f1 gets
// F 40, H 0.02 and Z 0.5/0.5; for k = 1, f2 gets F 50, H 0.01 and Z 0.6/0.4. Both have P 1.3.
Values FeedPoint() {
  Values v;
  const char* feeds[] = {"f1", "f2"};
  for (int k = 0; k < 2; ++k) {
    const std::string p = std::string("FON.CONNECTION(\"") + feeds[k] + "\").";
    Append(v, {{p + "F", 40.0 + 10 * k},
               {p + "H", 0.02 - 0.01 * k},
               {p + "P", 1.3},
               {Of(p + "Z", "BENZENE"), 0.5 + 0.1 * k},
               {Of(p + "Z", "TOLUENE"), 0.5 - 0.1 * k}});
  }
  return v;
}

}  // namespace

// Braces do not shield commas from the preprocessor; the parentheses of the Stage call do, so keep
// a case's option and value lists inside them.
VR_CONFORMANCE(STAGEZOR_defaults, {Stage({})});
VR_CONFORMANCE(STAGEZOR_two_feeds, {Stage(MiddleWithFeeds(), kTwoFeeds, FeedPoint())});
VR_CONFORMANCE(STAGEZOR_packing, {Stage(MiddleWithFeeds({{"NHYPASS", KRValue(7)}}), kTwoFeeds, FeedPoint())});
// Differs from the next case only in LIQUIDHEAD, so the pair runs stage 3 with the option given
// and with its default.
VR_CONFORMANCE(STAGEZOR_last_stage_with_head, {Stage({{"STAGENUMBER", KRValue(3)}, {"LIQUIDHEAD", KRValue("Yes")}})});
VR_CONFORMANCE(STAGEZOR_last_stage, {Stage({{"STAGENUMBER", KRValue(3)}})});
VR_CONFORMANCE(STAGEZOR_total_draw, {Stage({{"STAGENUMBER", KRValue(2)}, {"TOTALLIQDRAW", KRValue("Yes")}})});
VR_CONFORMANCE(STAGEZOR_single_stage, {Stage({{"NSTAGE", KRValue(1)}})});
VR_CONFORMANCE(STAGEZOR_equipment_heat, {Stage({{"EQHEATCAP", KRValue("Yes")}})});
VR_CONFORMANCE(STAGEZOR_environment_middle, {Stage({{"STAGENUMBER", KRValue(2)}, {"ENVHTTRANS", KRValue("Yes")}})});
// This case and the next two hold stage 3 and ENVHTTRANS fixed and change only H_TYPE, one case
// for each head shape.
VR_CONFORMANCE(STAGEZOR_environment_flat_heads,
               {Stage({{"STAGENUMBER", KRValue(3)}, {"ENVHTTRANS", KRValue("Yes")}, {"H_TYPE", KRValue("Flat")}})});
VR_CONFORMANCE(STAGEZOR_environment_elliptical_heads,
               {Stage({{"STAGENUMBER", KRValue(3)}, {"ENVHTTRANS", KRValue("Yes")}, {"H_TYPE", KRValue("Elliptical")}})});
VR_CONFORMANCE(STAGEZOR_environment_hemispherical_heads,
               {Stage({{"STAGENUMBER", KRValue(3)}, {"ENVHTTRANS", KRValue("Yes")}, {"H_TYPE", KRValue("Hemispherical")}})});
// The three heat-stream cases cover inlets alone, the outlet alone, and both together. Each
// stubbed connection also gets a Q, here 0.1 and 0.15.
VR_CONFORMANCE(STAGEZOR_heat_in_without_outlet,
               {Stage({}, {{"IN_HS", "h1"}, {"IN_HS", "h2"}},
                      {{"IN_HS.CONNECTION(\"h1\").Q", 0.1}, {"IN_HS.CONNECTION(\"h2\").Q", 0.15}})});
VR_CONFORMANCE(STAGEZOR_heat_outlet, {Stage({}, {{"OUT_HS", ""}}, {{"OUT_HS.Q", 0.05}})});
VR_CONFORMANCE(STAGEZOR_heat_in_and_outlet,
               {Stage({}, {{"IN_HS", "h1"}, {"OUT_HS", ""}}, {{"IN_HS.CONNECTION(\"h1\").Q", 0.1}, {"OUT_HS.Q", 0.05}})});

// Draws, relief and the other heat options.
namespace {
// One common state serves all five connections, with Z summing to 1 (0.45 + 0.55). The connection
// names must match those in kDraws.
Values DrawPoint() {
  Values v;
  const char* ports[] = {"LIQDRAW.CONNECTION(\"d1\").", "LIQDRAW.CONNECTION(\"d2\").", "VAPDRAW.CONNECTION(\"v1\").",
                         "RELIEF.CONNECTION(\"r1\").", "RELIEF.CONNECTION(\"r2\")."};
  for (const char* p : ports) {
    const std::string s = p;
    Append(v, {{s + "P", 1.0},
               {s + "T", 95.0},
               {s + "H", 0.02},
               {s + "V", 0.1},
               {s + "FRAC", 0.9},
               {s + "F", 5.0},
               {Of(s + "Z", "BENZENE"), 0.45},
               {Of(s + "Z", "TOLUENE"), 0.55}});
  }
  // These are the stage's own arrays indexed by connection name, not fields below a port, so they
  // are set outside the loop. The relief connections have no such entry.
  Append(v, {{"FL_OVER(\"d1\")", 0.2}, {"FL_OVER(\"d2\")", 0.1}, {"FV_OVER(\"v1\")", 0.3}});
  return v;
}
const Stubs kDraws = {{"LIQDRAW", "d1"}, {"LIQDRAW", "d2"}, {"VAPDRAW", "v1"}, {"RELIEF", "r1"}, {"RELIEF", "r2"}};
// Only FL_MED varies between the cases; TMED 150 is the mean of the inlet's 160 and the outlet's
// 140. OUT_HS.Q is in the list even for the cases that do not stub OUT_HS, so one list serves both
// kinds.
Values Medium(double flow) {
  return {{"UA", 0.01},       {"TMED", 150.0},  {"TMED_IN", 160.0}, {"TMED_OUT", 140.0}, {"LMTD", 50.0},
          {"FL_MED", flow},   {"HEATCP", 0.004}, {"T_STAGE", 96.0}, {"OUT_HS.Q", 0.05}};
}
// A liquid and a vapour draw on a list that shares no component with the
// stage (a relief connection so cannot be: the component balances read
// its composition over the stage's whole list).
conformance::Config Foreign() {
  // Reuses DrawPoint for d1 and v1 without their benzene and toluene fractions. The match is on
  // the whole path, so FL_OVER("d1") and FV_OVER("v1") are kept along with P, T, H, V, FRAC and F:
  // seven values for each draw.
  Values v;
  for (const auto& [path, value] : DrawPoint()) {
    const bool kept = path.find("d1") != std::string::npos || path.find("v1") != std::string::npos;
    if (kept && path.find(".Z(") == std::string::npos) v.emplace_back(path, value);
  }
  // WATER is the sole component of the draws' list, so its fraction is 1.
  Append(v, {{Of("LIQDRAW.CONNECTION(\"d1\").Z", "WATER"), 1.0}, {Of("VAPDRAW.CONNECTION(\"v1\").Z", "WATER"), 1.0}});
  conformance::Config c = Stage({}, {{"LIQDRAW", "d1"}, {"VAPDRAW", "v1"}}, v);
  // The lists are assigned only on a call with built false. OTHER is defined first because the
  // ports then refer to it by name. Paths here carry the model's name, "M.", which the paths in
  // values leave out. A failed ASSERT_TRUE returns from this lambda only, not from its caller.
  c.prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
    if (built) return;
    ASSERT_TRUE(fs.SetComponents("OTHER", "WATER\"")) << fs.Error();
    for (const char* port : {"M.LIQDRAW.CONNECTION(\"d1\").ComponentList", "M.VAPDRAW.CONNECTION(\"v1\").ComponentList"})
      ASSERT_TRUE(fs.SetValue(port, KRValue("OTHER"))) << fs.Error();
  };
  return c;
}
}  // namespace

VR_CONFORMANCE(STAGEZOR_draws_and_relief, {Stage({}, kDraws, DrawPoint())});
VR_CONFORMANCE(STAGEZOR_constant_temperature,
               {Stage({{"HEATOPT", KRValue("Constant temperature")}}, {}, Medium(1000.0))});
VR_CONFORMANCE(STAGEZOR_constant_temperature_heat_outlet,
               {Stage({{"HEATOPT", KRValue("Constant temperature")}}, {{"IN_HS", "h1"}, {"OUT_HS", ""}},
                      Medium(1000.0))});
VR_CONFORMANCE(STAGEZOR_lmtd, {Stage({{"HEATOPT", KRValue("LMTD")}}, {}, Medium(1000.0))});
// The one case with a medium flow below zero (-1 where the others have 1000). It also stubs
// OUT_HS, so it differs from the case above in two ways.
VR_CONFORMANCE(STAGEZOR_lmtd_heat_outlet_low_medium_flow,
               {Stage({{"HEATOPT", KRValue("LMTD")}}, {{"OUT_HS", ""}}, Medium(-1.0))});
VR_CONFORMANCE(STAGEZOR_draws_sharing_no_component, {Foreign()});

// Reverse flow (the holder's REVERSEFLOW true): with a stream from above
// the balances' second form and the outlet port's conditional balances on
// each side of their conditions; without, the third form.
namespace {
// The outlet flow is the parameter because it selects the side of each condition, measured against
// zero and the 20 of FV_AB("a1"): 60 lies above the vapour from above, 10 between zero and it, and
// -5 runs backwards. A change to FV_AB must keep the three flows on their sides.
Values AbovePoint(double outletFlow) {
  const std::string a = "FAB.CONNECTION(\"a1\").";
  Values v = {{"FL_AB(\"a1\")", 8.0},   {"FV_AB(\"a1\")", 20.0}, {"HL_AB(\"a1\")", 0.01},
              {"HV_AB(\"a1\")", 0.05},  {"OUT_VAP.F", outletFlow}, {"OUT_VAP.H_REV", 0.04},
              {"DP_RHO", 0.3},          {"RHO_OUT_VAP", 0.034},   {"MW_OUT_VAP", 83.0},
              {"C0", 1e-3}};  // a coefficient whose finite differences stay accurate in 1/C0
  // The component index comes first and the connection second. Each composition sums to 1: X_AB
  // 0.45 + 0.55, Y_AB 0.62 + 0.38, Z_REV 0.58 + 0.42.
  Append(v, {{"X_AB(\"BENZENE\",\"a1\")", 0.45}, {"X_AB(\"TOLUENE\",\"a1\")", 0.55},
             {"Y_AB(\"BENZENE\",\"a1\")", 0.62}, {"Y_AB(\"TOLUENE\",\"a1\")", 0.38},
             {Of("OUT_VAP.Z_REV", "BENZENE"), 0.58}, {Of("OUT_VAP.Z_REV", "TOLUENE"), 0.42}});
  return v;
}
}  // namespace

VR_CONFORMANCE(STAGEZOR_reverse_flow_from_above_above_the_vapour_from_above,
               {Stage({{"REVERSEFLOW", KRValue(true)}}, {{"FAB", "a1"}}, AbovePoint(60.0))});
VR_CONFORMANCE(STAGEZOR_reverse_flow_from_above_within_the_vapour_from_above,
               {Stage({{"REVERSEFLOW", KRValue(true)}}, {{"FAB", "a1"}}, AbovePoint(10.0))});
VR_CONFORMANCE(STAGEZOR_reverse_flow_from_above_backwards,
               {Stage({{"REVERSEFLOW", KRValue(true)}}, {{"FAB", "a1"}}, AbovePoint(-5.0))});
// No FAB stub, so the values leave out the _AB entries. DP_RHO, C0, H_REV and Z_REV repeat the
// numbers in AbovePoint, and C0 is 1e-3 for the reason given there.
VR_CONFORMANCE(STAGEZOR_reverse_flow, {Stage({{"REVERSEFLOW", KRValue(true)}, {"STAGENUMBER", KRValue(2)}}, {},
                                             {{"DP_RHO", 0.3}, {"C0", 1e-3}, {Of("OUT_VAP.Z_REV", "BENZENE"), 0.58},
                                              {Of("OUT_VAP.Z_REV", "TOLUENE"), 0.42}, {"OUT_VAP.H_REV", 0.04}})});
