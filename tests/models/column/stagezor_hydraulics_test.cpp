// The petroleum-column stage's hydraulics: the vapour the hydraulics see,
// the flooding links, simple trays with flooding, trays of panels, the
// tray-rating routine and packing, and the Murphree efficiency's entering
// vapour: the conformance check in each configuration that changes the
// equations, and the values these statements fix.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "models/column/stagezor/stagezor.h"
#include "tests/conformance/conformance.h"
#include "tests/models/column/column_test_support.h"
#include "tests/models/column/flood_test_support.h"
#include "tests/models/column/stagezor_test_support.h"
#include "tests/platform/property_test_support.h"

namespace {

using property_test::Append;
using property_test::Of;
using stagezor_test::Options;
using stagezor_test::Stubs;
using stagezor_test::Values;

// The vapour the hydraulics see and the rating's inputs, away from the
// floor of FL_HYT and with positive densities under the square roots.
Values HydraulicVapour() {
  Values v = {{"FV_HYT", 60.0},  {"TV_HYT", 96.0},    {"PV_HYT", 1.0},    {"HV_HYT", 0.055},
              {"RHOVHYT", 0.04}, {"MWVHYT", 84.0},    {"FL_HYT", 79.5},   {"FFACTOR", 1.5},
              {"FLOWPARAM", 0.1}, {"VISCL", 0.3},     {"VISCVHYT", 0.01}, {"SURFL", 0.1},
              {"PVAPHYT(1).T", 96.0}, {"PVAPHYT(1).P", 1.0}};
  Append(v, {{Of("Y_HYT", "BENZENE"), 0.57}, {Of("Y_HYT", "TOLUENE"), 0.43}});
  return v;
}

// Panels 1 to n away from the kinks: each level above its weir (0.05),
// distinct backups (the least ratio below 1) and flooding factors.
Values Panels(int n) {
  Values v;
  for (int k = 1; k <= n; ++k) {
    const std::string i = "(" + std::to_string(k) + ")";
    Append(v, {{"A_ACTFRACM" + i, 1.0 / n}, {"DCE_AREAM" + i, 0.1},         {"L_WEIRM" + i, 0.7},
               {"HT_WEIRM" + i, 0.05},       {"LEVELPM0" + i, 1.0 + k},      {"LEVELPM" + i, 0.06 + 0.01 * k},
               {"VLP" + i, 0.02},            {"QL_OUTM" + i, 2.0},           {"HT_DOWNCOMERM" + i, 0.01},
               {"FLOOD_FACM" + i, 0.5 + 0.1 * k}, {"HT_BACKUP_FRACM" + i, 0.3 + 0.1 * k},
               {"HT_BACKUPM" + i, 0.35 - 0.04 * k}});
  }
  return v;
}

// A middle stage with the feeds f1 (flashed, in ONS) and f2 (vapour, in
// ONSVAP) and `more` options.
conformance::Config Hydraulics(Options more, Values extra = {}, int stage = 2) {
  Options o = {{"STAGENUMBER", KRValue(stage)}, {"ONS", ZQ_StrSetValue("f1\"")}, {"ONSVAP", ZQ_StrSetValue("f2\"")}};
  o.insert(o.end(), more.begin(), more.end());
  Values v = HydraulicVapour();
  for (int k = 0; k < 2; ++k)
    for (const auto& [path, value] : stagezor_test::StreamPoint(false, "f" + std::to_string(k + 1), "BENZENE",
                                                                  "TOLUENE", k))
      if (k == 0 || path.rfind("FON.", 0) == 0) v.emplace_back(path, value);
  Append(v, stagezor_test::TwoPhaseFlash(false, "f1"));
  Append(v, extra);
  return stagezor_test::Stage(o, {{"FON", "f1"}, {"FON", "f2"}}, v);
}

Options Passes(int n, Options more = {}) {
  Options o = {{"NHYPASS", KRValue(n)}};
  o.insert(o.end(), more.begin(), more.end());
  return o;
}

const Options kFlooding = {{"FLOOD_CALC", KRValue("Yes")}};
Values TrayFlooding() {
  // UCF8 of order one: at its tiny default the backup's slope in it is
  // too curved for the finite differences.
  return column_test::Join({{{"UCF8", 1.0}, {"HT_DOWNCOMER", 0.002}, {"HT_BACKUP", 0.25}, {"HT_BACKUP_FRAC", 0.4}},
                            column_test::Under("TRAY_FLOOD(1).", {TRAY_POINT})});
}
Values PackFlooding() { return column_test::Under("PACK_FLOOD(1).", {PACK_POINT}); }

// The tray-rating routine's slopes are forward differences of a fixed
// step: compared with central differences, they need a looser tolerance.
conformance::Config Rating(int n, Values extra = {}, Options more = {}) {
  conformance::Config c = Hydraulics(Passes(n, more), extra);
  c.tolerance = 1e-4;
  return c;
}

conformance::Config Murphree(const char* phases, const char* thermal) {
  return Hydraulics({{"EFFTYPE", KRValue("Murphree")},
                     {"NHYPASS", KRValue(7)},
                     {"VALIDPHASES", KRValue(phases)},
                     {"THERMALEFFTYPE", KRValue(thermal)}});
}

}  // namespace

VR_CONFORMANCE(STAGEZOR_E1_simple_tray_flooding, {Hydraulics(kFlooding, TrayFlooding())});
VR_CONFORMANCE(STAGEZOR_E2_packing_flooding, {Hydraulics(Passes(7, kFlooding), PackFlooding())});
VR_CONFORMANCE(STAGEZOR_E2_packing_flooding_last_stage, {Hydraulics(Passes(7, kFlooding), {}, 3)});
VR_CONFORMANCE(STAGEZOR_E3_one_panel, {Rating(1, Panels(1))});
VR_CONFORMANCE(STAGEZOR_E3_two_panels, {Rating(2, Panels(2))});
VR_CONFORMANCE(STAGEZOR_E3_three_panels, {Rating(3, Panels(3))});
VR_CONFORMANCE(STAGEZOR_E3_four_panels, {Rating(4, Panels(4))});
VR_CONFORMANCE(STAGEZOR_E4_rating_5, {Rating(5)});
VR_CONFORMANCE(STAGEZOR_E4_rating_6, {Rating(6)});
// Eight passes meet no hydraulics condition: no vapour sub-model, and
// COMPKELMA is empty unless set, which the vapour viscosity refuses; set
// here to the stage's list.
VR_CONFORMANCE(STAGEZOR_E4_rating_8, {[] {
                 conformance::Config c = Rating(8, {}, {{"COMPKELMA", ZQ_StrSetValue("BENZENE\"TOLUENE\"")}});
                 std::erase_if(c.values, [](const auto& v) { return v.first.rfind("PVAPHYT", 0) == 0; });
                 return c;
               }()});
VR_CONFORMANCE(STAGEZOR_E5_murphree, {Murphree("Vapor-Liquid", "None")});
VR_CONFORMANCE(STAGEZOR_E6_reverse_flow_panels,
               {[] {
                 conformance::Config c = Rating(3, Panels(3), {{"REVERSEFLOW", KRValue(true)}});
                 c.stubs.push_back({"FAB", "a1"});
                 Append(c.values, stagezor_test::StreamPoint(true, "a1", "BENZENE", "TOLUENE", 0));
                 Append(c.values, stagezor_test::TwoPhaseFlash(true, "a1"));
                 Append(c.values, {{"OUT_VAP.H_REV", 0.04}, {Of("OUT_VAP.Z_REV", "BENZENE"), 0.58},
                                   {Of("OUT_VAP.Z_REV", "TOLUENE"), 0.42}});
                 return c;
               }()});
