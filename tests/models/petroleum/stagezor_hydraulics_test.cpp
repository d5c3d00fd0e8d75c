// The petroleum-column stage's hydraulics: the vapour the hydraulics see,
// the flooding links, simple trays with flooding, trays of panels, the
// tray-rating routine and packing, and the Murphree efficiency's entering
// vapour: the conformance check in each configuration that changes the
// equations, and the values these statements fix.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "models/petroleum/stagezor/stagezor.h"
#include "procedures/kinetics.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/support/flood_test_support.h"
#include "tests/models/petroleum/stagezor_test_support.h"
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
  return model_sheet::Join({{{"UCF8", 1.0}, {"HT_DOWNCOMER", 0.002}, {"HT_BACKUP", 0.25}, {"HT_BACKUP_FRAC", 0.4}},
                            model_sheet::Under("TRAY_FLOOD(1).", {TRAY_POINT})});
}
Values PackFlooding() { return model_sheet::Under("PACK_FLOOD(1).", {PACK_POINT}); }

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

namespace {
struct B : model_sheet::Built<ZQ_STAGEZOR> {
  explicit B(const conformance::Config& c) : model_sheet::Built<ZQ_STAGEZOR>(c, "STAGEZOR") { names(); }
};
}  // namespace

using Entries = std::vector<std::pair<std::string, double>>;

// The statements of the hydraulics each configuration sends, in order, and
// its counts.
TEST(StagezorHydraulics, StatementsPerConfiguration) {
  struct Row {
    const char* config;
    std::string hydraulics;  // from the first statement of block 95 on, through the vapour balances
    int equations, nonZeros;
  };
  const std::string rating = "254[1] 261[1] 261[2] 261[3] 261[4] 261[5] 261[6] 261[7] 261[8] 261[9] 261[10] 262[1] 263[1] 264 265 ";
  const std::string vapour = "268 269 270 270 271 272 273 274 275 275 276 277 ";
  const std::string weeping = "246 247 248[1] ";
  const std::vector<Row> rows = {
      {"STAGEZOR_E1_simple_tray_flooding", "198 202 204 205 206 207 " + weeping + "254[1] 255 256[1] 257 " + vapour, 100, 319},
      {"STAGEZOR_E2_packing_flooding", "198 203 208 255 256[1] 257 260[1] " + vapour, 95, 292},
      {"STAGEZOR_E2_packing_flooding_last_stage", "249 250[1] 260[1] " + vapour, 75, 237},
      {"STAGEZOR_E3_one_panel", "198 202 209 210 211 212 214 215 216 217 218 243 " + weeping + rating + "266 " + vapour,
       106, 440},
      {"STAGEZOR_E3_two_panels",
       "198 202 209 209 210 211 211 212 213 214 214 219 220 221 222 223 224 243 243 " + weeping + rating + "266 " + vapour,
       113, 477},
      {"STAGEZOR_E3_three_panels",
       "198 202 209 209 209 210 211 211 211 212 213 213 214 214 214 225 226 227 228 229 230 231 232 243 243 243 " +
           weeping + rating + "266 " + vapour,
       120, 518},
      {"STAGEZOR_E3_four_panels",
       "198 202 209 209 209 209 210 211 211 211 211 212 213 213 213 214 214 214 214 233 234 235 236 237 238 239 240 "
       "241 242 243 243 243 243 " + weeping + rating + "266 " + vapour,
       127, 563},
      {"STAGEZOR_E4_rating_5", "198 203 244 245 " + rating + "267 " + vapour, 95, 397},
      {"STAGEZOR_E4_rating_6", "198 203 244 245 " + rating + "267 " + vapour, 95, 397},
      {"STAGEZOR_E5_murphree", "198 203 208 255 256[1] 257 " + vapour, 81, 261},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.config);
    B b(model_sheet::Case(r.config));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    std::string sent;
    bool on = false;
    for (const auto& n : b.names()) {
      const std::string number = n.substr(6);
      on = on || n == "ZQ_Eqn198" || n == "ZQ_Eqn249";
      if (n == "ZQ_Eqn281[1]") on = false;
      if (on) sent += number + " ";
    }
    EXPECT_EQ(sent, r.hydraulics);
    EXPECT_EQ(b.prepared.equations, r.equations);
    EXPECT_EQ(b.prepared.nonZeros, r.nonZeros);
  }
  // The Murphree flash's entering vapour, once per component.
  B m(model_sheet::Case("STAGEZOR_E5_murphree"));
  EXPECT_EQ(m.names()[0], "ZQ_Eqn23");
  EXPECT_EQ(m.names()[1], "ZQ_Eqn23");
}

void ExpectEntries(B& b, const char* equation, const Entries& want) {
  SCOPED_TRACE(equation);
  const Entries got = stagezor_test::TermEntries(b, equation);
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(got[k].first, want[k].first) << k;
    EXPECT_DOUBLE_EQ(got[k].second, want[k].second) << k;
  }
}

// The kinks of the panels and of the liquid the rating sees, by their
// entries: a tie of the largest flooding factor passes to both panels;
// every panel at the least backup ratio gets the full entries, none when
// that ratio is above 1; the floor of FL_HYT.
TEST(StagezorHydraulics, PanelAndFloorEntries) {
  B b(model_sheet::Case("STAGEZOR_E3_two_panels"));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  b.set("FLOOD_FACM(1)", 0.7);
  b.set("FLOOD_FACM(2)", 0.7);
  ExpectEntries(b, "ZQ_Eqn223", {{"FLOOD_FAC", 1.0}, {"FLOOD_FACM(1)", -1.0}, {"FLOOD_FACM(2)", -1.0}});
  const double ht = b.get("HT");
  b.set("HT_BACKUPM(1)", 0.3);
  b.set("HT_BACKUPM(2)", 0.3);
  const double slope = -(1.0 / ht), htSlope = 0.3 / (ht * ht);
  ExpectEntries(b, "ZQ_Eqn243",
                {{"HT_BACKUP_FRACM(1)", 1.0}, {"HT_BACKUPM(1)", slope}, {"HT", htSlope}, {"HT_BACKUPM(2)", slope},
                 {"HT", htSlope}});
  b.set("HT_BACKUPM(1)", 1.5 * ht);
  b.set("HT_BACKUPM(2)", 1.2 * ht);
  ExpectEntries(b, "ZQ_Eqn243",
                {{"HT_BACKUP_FRACM(1)", 1.0}, {"HT_BACKUPM(1)", 0.0}, {"HT", 0.0}, {"HT_BACKUPM(2)", 0.0}, {"HT", 0.0}});
  b.set("FL_WEEP", 0.0);  // so that the difference is exactly the floor
  b.set("FL_OUT", 1.0e-7);
  ExpectEntries(b, "ZQ_Eqn266", {{"FL_HYT", 1.0}, {"FL_OUT", -1.0}, {"FL_WEEP", 1.0}});
  b.set("FL_OUT", 0.5e-7);
  ExpectEntries(b, "ZQ_Eqn266", {{"FL_HYT", 1.0}, {"FL_OUT", 0.0}, {"FL_WEEP", 0.0}});
}

// The tray-rating routine: ten equations, each with its output and the
// eleven reals in their order; the text and the four integers are bound
// but carry no non-zero.
TEST(StagezorHydraulics, RatingBindsTheRealsAsNonZeros) {
  B b(model_sheet::Case("STAGEZOR_E3_two_panels"));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  const char* outputs[] = {"P_DIFF",     "VL_HYD",     "FLOOD_FACA", "FLOOD_FACB", "FLOOD_FACC",
                           "FLOOD_FACD", "HT_BACKUPA", "HT_BACKUPB", "HT_BACKUPC", "HT_BACKUPD"};
  for (int k = 1; k <= 10; ++k) {
    const std::string name = "ZQ_Eqn261[" + std::to_string(k) + "]";
    SCOPED_TRACE(name);
    std::vector<std::string> paths;
    for (const auto& [path, value] : stagezor_test::TermEntries(b, name)) paths.push_back(path);
    EXPECT_EQ(paths, (std::vector<std::string>{outputs[k - 1], "DIAM", "P", "FL_HYT", "FV_HYT", "RHOL", "RHOVHYT",
                                               "MWL", "MWVHYT", "VISCL", "VISCVHYT", "SURFL"}));
  }
}

// The tray-rating call as the host holds it: one object behind the ten
// equations, mode 10, its 26 arguments all bound by reference in the
// routine's order (the text and the four integers first, then the eleven
// reals, then the ten outputs).
TEST(StagezorHydraulics, RatingArgumentsInOrder) {
  B b(model_sheet::Case("STAGEZOR_E3_two_panels"));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  ZQ_STAGEZOR& s = *b.model;
  const auto* first = b.equation("ZQ_Eqn261[1]");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->eqnId, 338377528);
  EXPECT_EQ(first->flag, 0);
  auto* p = dynamic_cast<ZQProc_PHYDRAP*>(first->procedureObject);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Mode(), 10);
  for (int k = 2; k <= 10; ++k)
    EXPECT_EQ(b.equation("ZQ_Eqn261[" + std::to_string(k) + "]")->procedureObject, p) << k;
  const std::vector<ZQ_VarParam*> bound = {
      &s.BLOCKID,    &s.ICOL,       &s.STAGENUMBER, &s.SECT,       &s.TPTYPE,     &s.DIAM,       &s.P,
      &s.FL_HYT,     &s.FV_HYT,     &s.RHOL,        &s.RHOVHYT,    &s.MWL,        &s.MWVHYT,     &s.VISCL,
      &s.VISCVHYT,   &s.SURFL,      &s.P_DIFF,      &s.VL_HYD,     &s.FLOOD_FACA, &s.FLOOD_FACB, &s.FLOOD_FACC,
      &s.FLOOD_FACD, &s.HT_BACKUPA, &s.HT_BACKUPB,  &s.HT_BACKUPC, &s.HT_BACKUPD};
  EXPECT_EQ(p->m_variables, bound);
  for (int k = 0; k < 26; ++k) EXPECT_TRUE(p->ByReference(k)) << k;
}

// The hydraulic vapour's component balance with one component, one flashed
// feed and one vapour feed: ten non-zeros, EPS once on each side with its
// own entry.
TEST(StagezorHydraulics, VapourBalanceOfOneComponent) {
  conformance::Config c;
  c.type = "STAGEZOR";
  c.components = "BENZENE\"";
  c.options = {{"STAGENUMBER", KRValue(2)}, {"NHYPASS", KRValue(7)}, {"EFFTYPE", KRValue("Murphree")},
               {"ONS", ZQ_StrSetValue("f1\"")}, {"ONSVAP", ZQ_StrSetValue("f2\"")}};
  c.stubs = {{"FON", "f1"}, {"FON", "f2"}};
  B b(c);
  ASSERT_TRUE(b.result.ok) << b.result.error;
  const std::string z = "(\"BENZENE\")";
  const std::string f2 = "FON.CONNECTION(\"f2\").";
  const double fv = 60.0, y = 0.9, fin = 55.0, zin = 0.8, fon = 20.0, yon = 0.7, f = 25.0, zf = 0.6;
  for (const auto& [path, value] : Values{{"FV_HYT", fv}, {"Y_HYT" + z, y}, {"IN_VAP.F", fin}, {"IN_VAP.Z" + z, zin},
                                          {"FV_ON(\"f1\")", fon}, {"Y_ON(\"BENZENE\",\"f1\")", yon},
                                          {f2 + "F", f}, {f2 + "Z" + z, zf}})
    b.set(path, value);
  b.names();
  const Entries got = stagezor_test::TermEntries(b, "ZQ_Eqn275");
  const double eps = (*b.model->EPS).Value();
  const Entries want = {{"FV_HYT", y},         {"EPS", y},
                        {"Y_HYT" + z, fv + eps}, {"IN_VAP.F", -zin},
                        {"EPS", -zin},         {"IN_VAP.Z" + z, -(fin + eps)},
                        {"FV_ON(\"f1\")", -yon}, {"Y_ON(\"BENZENE\",\"f1\")", -fon},
                        {f2 + "F", -zf},       {f2 + "Z" + z, -f}};
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(got[k].first.substr(got[k].first.size() - std::min(got[k].first.size(), want[k].first.size())),
              want[k].first) << k;
    EXPECT_DOUBLE_EQ(got[k].second, want[k].second) << k;
  }
}
