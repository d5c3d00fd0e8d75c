// The column stage's equations: conformance in the configurations that
// change them, the trees and calls the host receives for the main road,
// the values and entries of equations worked by hand, and the blocks that
// keep their numbers when they write nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "models/column/stage/stage.h"
#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "procedures/procedures.h"
#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/support/flood_test_support.h"
#include "tests/support/message_log.h"
#include "tests/support/model_tests.h"

// Ends for the stage's ports and multiports: a material outlet and inlet,
// a heat outlet and inlet, with no equations of their own.
class ZQ_TSTAGEENDS : public ZQ_Frame<ZQ_TSTAGEENDS, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TSTAGEENDS(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TSTAGEENDS\t2006.5"; }
  ZQ_MATERIALPORT OUT;
  ZQ_MATERIALPORT IN;
  ZQ_HEATPORT HOUT;
  ZQ_HEATPORT HIN;
  template <class R>
  void members(R& r) {
    r.port(OUT, "OUT", nullptr, ZQ_DirOutput);
    r.port(IN, "IN", nullptr, ZQ_DirInput);
    r.port(HOUT, "HOUT", nullptr, ZQ_DirOutput);
    r.port(HIN, "HIN", nullptr, ZQ_DirInput);
  }
};
VR_MODEL_EXPORTS(TSTAGEENDS)

namespace {

const char* const kComponents = "BENZENE\"TOLUENE\"";

// A point of the stage away from every kink: the crest over the weir is
// above it (LEVEL_TRAY > HT_WEIR) unless `belowWeir`, the temperature inside
// the duty window, flows positive.
void StagePoint(ZQ_STAGE& s, bool belowWeir = false) {
  auto set = [](ZQ_VarParam& x, double v) { x.SetValue(v); };
  set(s.T, 95.0);
  set(s.P, 1.01325);
  set(s.M, 20.0);
  set(s.ML, 15.0);
  set(s.MV, 0.2);
  set(s.E, -800.0);
  set(s.HL, 8.0);
  set(s.HV, 40.0);
  set(s.HL1, 7.0);
  set(s.HL2, 9.0);
  set(s.RHOL, 9.5);
  set(s.RHOV, 0.035);
  set(s.RHOML, 800.0);
  set(s.MWL, 85.0);
  set(s.MWV, 82.0);
  set(s.V, 0.6);
  set(s.V_, 0.6);
  set(s.VL, 0.05);
  set(s.VV, 0.55);
  set(s.LF, 0.7);
  set(s.VF, 0.3);
  set(s.Q, 0.5);
  set(s.QR, 0.6);
  set(s.QRT, 0.55);
  set(s.QENV, -0.01);
  set(s.FV_OUT, 90.0);
  set(s.LEVEL, 0.08);
  set(s.LEVEL_TRAY, belowWeir ? 0.03 : 0.08);
  set(s.HT_WEIR, 0.05);
  set(s.L_WEIR, 0.7);
  set(s.QL_OUT, 0.004);
  set(s.STAGEAREA, 0.6);
  set(s.HT, 0.6);
  set(s.DIAM, 1.0);
  set(s.EFFO, 0.9);
  set(s.FL_WEEP, 0.5);
  set(s.RATIO_FV_INX, 1.2);
  set(s.RATIO_FV_IN, 1.0);
  set(s.FV_IN_NORM, 100.0);
  set(s.COF_WEEP_PT, 0.5);
  set(s.COF_WEEP_RATE, 0.1);
  set(s.P_DIFF, 0.006);
  set(s.P_DIFFV, 0.004);
  set(s.P_DIFFVP, 0.004);
  set(s.RHOVIN, 0.036);
  set(s.FV_INP, 95.0);
  set(s.C0, 2e-8);
  set(s.C1, 1.0);
  set(s.PHEAD, 0.02);
  set(s.VESHEAD, 0.3);
  set(s.AENV, 2.0);
  set(s.UENV, 0.005);
  set(s.RHO_VAPOUT, 0.035);
  set(s.MW_VAPOUT, 82.0);
  set(s.FML_OUT, 8000.0);
  set(s.FMV_OUT, 7000.0);
  for (ZQ_MATERIALPORT* port : {static_cast<ZQ_MATERIALPORT*>(&s.LIQIN), &s.LIQOUT,
                                static_cast<ZQ_MATERIALPORT*>(&s.VAPIN),
                                static_cast<ZQ_MATERIALPORT*>(&s.VAPOUT)}) {
    set(port->F, 95.0);
    set(port->T, 94.0);
    set(port->P, 1.02);
    set(port->H, 20.0);
    set(port->V, 0.1);
    set(port->FRAC, 1.0);
  }
  // The ports of the connections, the streams from above and the feeds.
  auto portPoint = [&](ZQ_MATERIALPORT& port) {
    set(port.F, 10.0);
    set(port.T, 96.0);
    set(port.P, 1.03);
    set(port.H, 15.0);
    set(port.V, 0.1);
    set(port.FRAC, 1.0);
    double z = 0.3;
    for (const char* c : vandor::dsl::each(port.ComponentList)) {
      set(port.Z(c), z);
      z = 1.0 - z;
    }
  };
  for (ZQ_ZQ_MIMATERIALPORT* mp : {&s.FAB, &s.FON})
    for (const char* j : vandor::dsl::each(mp->ConnectionNames())) portPoint(mp->CONNECTION(j));
  for (ZQ_ZQ_MOMATERIALPORT* mp : {&s.LIQDRAW, &s.VAPDRAW})
    for (const char* j : vandor::dsl::each(mp->ConnectionNames())) portPoint(mp->CONNECTION(j));
  for (const char* j : vandor::dsl::each(s.RELIEF.ConnectionNames())) portPoint(s.RELIEF.CONNECTION(j));
  for (const char* j : vandor::dsl::each(s.IN_HS.ConnectionNames())) set(s.IN_HS.CONNECTION(j).Q, 0.2);
  auto feedPoint = [&](ZQ_STRINGSET& names, auto& fl, auto& fv, auto& lf, auto& vf, auto& h, auto& pc,
                       auto& prat, auto& hl, auto& hv) {
    for (const char* j : vandor::dsl::each(names)) {
      set(fl(j), 6.0);
      set(fv(j), 4.0);
      set(lf(j), 0.6);
      set(vf(j), 0.4);
      set(h(j), 15.0);
      set(pc(j), 1.03);
      set(prat(j), 1.01);
      set(hl(j), 8.0);
      set(hv(j), 39.0);
    }
  };
  feedPoint(s.ABOVES, s.FL_AB, s.FV_AB, s.LFAB, s.VFAB, s.H_ABC, s.P_ABC, s.P_RATAB, s.HL_AB, s.HV_AB);
  feedPoint(s.ONS, s.FL_ON, s.FV_ON, s.LFON, s.VFON, s.H_ONC, s.P_ONC, s.P_RATON, s.HL_ON, s.HV_ON);
  for (const char* d : vandor::dsl::each(s.LIQDRAWS)) set(s.FL_OVER(d), 0.1);
  for (const char* d : vandor::dsl::each(s.VAPDRAWS)) set(s.FV_OVER(d), 0.1);
  double x = 0.4;
  for (const char* c : vandor::dsl::each(s.ComponentList)) {
    for (const char* j : vandor::dsl::each(s.ABOVES)) {
      set(s.X_AB(c, j), x);
      set(s.Y_AB(c, j), x + 0.1);
    }
    for (const char* j : vandor::dsl::each(s.ONS)) {
      set(s.X_ON(c, j), x);
      set(s.Y_ON(c, j), x + 0.1);
    }
    set(s.MC(c), 10.0);
    set(s.X(c), x);
    set(s.Y(c), x + 0.2);
    set(s.RATE(c), 0.0);
    set(s.LIQIN.Z(c), x);
    set(s.LIQOUT.Z(c), x);
    set(s.VAPIN.Z(c), x + 0.1);
    set(s.VAPOUT.Z(c), x + 0.1);
    x = 1.0 - x;
  }
}

// Builds the cases' connections before the build and puts the stage at its
// point after it.
struct Ends {
  struct Link {
    std::string from, to, name;
  };
  std::vector<Link> links;
  bool belowWeir = false;
  std::vector<std::string> fixed;  // stage members fixed before the build
  // Flowsheet-wide values, made by the build and set before a second one.
  std::vector<std::pair<std::string, KRValue>> globals;
  bool point = true;  // the stage at StagePoint after the build
  std::vector<std::pair<std::string, double>> moved;  // values set after the point
  void operator()(zek::Flowsheet& fs, ZQ_ModelType& model, bool built) const {
    if (built) {
      for (const auto& [name, value] : globals) {
        EXPECT_TRUE(fs.SetValue(name, value)) << fs.Error();
      }
      if (!globals.empty()) {
        EXPECT_TRUE(fs.Build().ok) << fs.Error();
      }
      if (point) StagePoint(static_cast<ZQ_STAGE&>(model), belowWeir);
      for (const auto& [path, value] : moved) {
        EXPECT_TRUE(fs.SetValue("M." + path, KRValue(value))) << path << ": " << fs.Error();
      }
      return;
    }
    for (const std::string& x : fixed) fs.SetSpec("M." + x, ZQ_Fixed);
    fs.RegisterFactory("TSTAGEENDS", TSTAGEENDSFactory);
    for (size_t k = 0; k < links.size(); ++k) {
      const std::string end = "END" + std::to_string(k);
      fs.AddModel("TSTAGEENDS", end);
      const Link& l = links[k];
      const std::string from = l.from.rfind("M.", 0) == 0 ? l.from : end + "." + l.from;
      const std::string to = l.to.rfind("M.", 0) == 0 ? l.to : end + "." + l.to;
      fs.Connect(from, to, l.name);
    }
  }
};

// The middle stage with every sum non-empty: a stream from above, a feed
// on the stage, a liquid and a vapour draw, a relief stream and a heat
// inlet.
std::vector<Ends::Link> MiddleStageLinks() {
  return {{"OUT", "M.FAB", "a1"},     {"OUT", "M.FON", "f1"},  {"M.LIQDRAW", "IN", "d1"},
          {"M.VAPDRAW", "IN", "v1"}, {"M.RELIEF", "IN", "r1"}, {"HOUT", "M.IN_HS", "h1"}};
}
using Options = std::vector<std::pair<std::string, KRValue>>;
Options MiddleStageOptions() {
  return {{"STAGENUMBER", KRValue(2)},
          {"ONS", ZQ_StrSetValue("f1\"")},
          {"ENVHTTRANS", KRValue("Yes")},
          {"EQHEATCAP", KRValue("Yes")}};
}

// Panel values away from the kinks: one panel per backup, each panel's
// level 0.08 unless given (the weirs stand at 0.05).
std::vector<std::pair<std::string, double>> PanelsOf(const std::vector<double>& backups,
                                                     const std::vector<double>& levels = {}) {
  std::vector<std::pair<std::string, double>> v;
  const int n = static_cast<int>(backups.size());
  for (int h = 1; h <= n; ++h) {
    const std::string k = "(" + std::to_string(h) + ")";
    const size_t i = static_cast<size_t>(h - 1);
    v.insert(v.end(), {{"A_ACTFRACM" + k, 1.0 / n}, {"DCE_AREAM" + k, 0.1}, {"L_WEIRM" + k, 0.7},
                       {"HT_WEIRM" + k, 0.05}, {"LEVELPM0" + k, 1.0 + h}, {"VLP" + k, 0.02},
                       {"QL_OUTM" + k, 2.0}, {"HT_DOWNCOMERM" + k, 0.01}, {"FLOOD_FACM" + k, 0.5 + h},
                       {"HT_BACKUP_FRACM" + k, 0.3 + 0.1 * h}, {"HT_BACKUPM" + k, backups[i]},
                       {"LEVELPM" + k, i < levels.size() ? levels[i] : 0.08}});
  }
  // The rating procedure's slopes are forward differences of a fixed step:
  // a surface tension where the flooding factor's curvature leaves them
  // within the check's tolerance.
  v.push_back({"SURFL", 0.1});
  return v;
}
// Two panels: the backups of panels 1 and 2, the level of panel 2.
std::vector<std::pair<std::string, double>> Panels(double backup1, double backup2, double level2) {
  return PanelsOf({backup1, backup2}, {0.08, level2});
}

// A heating medium away from the kinks: the area passes less than the
// medium's flow gives up (condensing), more than its negative (evaporating).
std::vector<std::pair<std::string, double>> HeatMedium() {
  return {{"UA", 0.01},      {"TMED", 150.0},    {"TMED_IN", 160.0}, {"TMED_OUT", 140.0},
          {"LMTD", 50.0},    {"FL_MED", 1000.0}, {"HEATCP", 0.004},  {"LAMBDA_HEAT", 2.0},
          {"MASS_MED", 500.0}, {"QHT", 0.5},     {"QL", 2.0}};
}

// A configuration of the stage: the shared check, the stage declaring
// VNVERSION ahead of its other global links on purpose.
conformance::Config Stage(Options options, Ends ends) {
  conformance::Config c;
  c.type = "STAGE";
  c.components = kComponents;
  c.options = std::move(options);
  c.prepare = std::move(ends);
  c.globalsAhead = {"VNVERSION"};
  return c;
}
Options Vessel(const char* head) {
  return {{"STAGETYPE", KRValue(1)}, {"LIQUIDHEAD", KRValue("Yes")}, {"ENVHTTRANS", KRValue("Yes")},
          {"H_TYPE", KRValue(head)}};
}
const std::vector<Ends::Link> kDrum = {{"M.LIQDRAW", "IN", "d1"}};
std::vector<Ends::Link> Version12Links() {
  std::vector<Ends::Link> links = MiddleStageLinks();
  links.push_back({"M.OUT_HS", "HIN", "h"});
  return links;
}
Options Sump() {
  return {{"STAGENUMBER", KRValue(3)}, {"STAGETYPE", KRValue(3)}, {"ENVHTTRANS", KRValue("Yes")}};
}

// The middle stage under the Murphree option with a pumparound connection
// p1 on FON.
conformance::Config MurphreePumparound() {
  Options options = MiddleStageOptions();
  options.insert(options.end(), {{"EFFTYPE", KRValue("Murphree")}, {"PUMPAB", ZQ_StrSetValue("p1\"")}});
  std::vector<Ends::Link> links = MiddleStageLinks();
  links.push_back({"OUT", "M.FON", "p1"});
  return Stage(std::move(options), Ends{links});
}

// The Murphree option on stage `stage` of 3 with the feeds `feeds` on it,
// under `phases`; `globals` set flowsheet-wide after the build.  Free water
// takes water into the list.
conformance::Config Murphree(int stage, std::vector<std::string> feeds, const char* phases = "Vapor-Liquid",
                             std::vector<std::pair<std::string, KRValue>> globals = {}) {
  std::string ons;
  std::vector<Ends::Link> links;
  for (const std::string& f : feeds) {
    ons += f + "\"";
    links.push_back({"OUT", "M.FON", f});
  }
  conformance::Config c = Stage({{"STAGENUMBER", KRValue(stage)},
                                 {"EFFTYPE", KRValue("Murphree")},
                                 {"VALIDPHASES", KRValue(phases)},
                                 {"ONS", ZQ_StrSetValue(ons.c_str())}},
                                Ends{links, false, {}, std::move(globals)});
  if (KRValue::CompareCI(phases, "Vapor-Liquid-FreeWater") == 0) c.components = "WATER\"BENZENE\"";
  return c;
}

// The middle stage under a two-liquid option with a stream from above, a
// feed on the stage and a draw of each liquid (and with `refluxDistillate`
// the draws "distl" and "reflux").  Free water takes water into the list.
conformance::Config TwoLiquids(const char* phases, Options more, bool refluxDistillate = false) {
  Options options = {{"STAGENUMBER", KRValue(2)}, {"VALIDPHASES", KRValue(phases)}, {"ONS", ZQ_StrSetValue("f1\"")}};
  options.insert(options.end(), more.begin(), more.end());
  std::vector<Ends::Link> links = {
      {"OUT", "M.FAB", "a1"}, {"OUT", "M.FON", "f1"}, {"M.LIQ1DRAW", "IN", "l1"}, {"M.LIQ2DRAW", "IN", "l2"}};
  if (refluxDistillate) links.insert(links.end(), {{"M.LIQDRAW", "IN", "distl"}, {"M.LIQDRAW", "IN", "reflux"}});
  // The feeds' three-phase flashes start with no liquid 2 to spare, where
  // its clipping has a kink: some vapour moved to liquid 2.
  std::vector<std::pair<std::string, double>> moved;
  if (KRValue::CompareCI(phases, "Vapor-Liquid-Liquid") == 0)
    moved = {{"PFLASH3AB(1,\"a1\").VF", 0.3}, {"PFLASH3ON(1,\"f1\").VF", 0.3}};
  conformance::Config c = Stage(std::move(options), Ends{links, false, {}, {}, true, moved});
  if (KRValue::CompareCI(phases, "Vapor-Liquid-FreeWater") == 0) c.components = "WATER\"BENZENE\"";
  return c;
}

// True components: the list names the chemistry C1 and asks for them.
conformance::Config TrueComponents(Options options, Ends ends) {
  conformance::Config c = Stage(std::move(options), ends);
  c.listOptions = {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue("C1")}};
  c.prepare = [ends](zek::Flowsheet& fs, ZQ_ModelType& model, bool built) {
    if (!built) {
      auto* chemistry = vandor::NewObject<ZQ_CHEMISTRY>();
      chemistry->AddRef();
      if (fs.AdoptStructure(chemistry, "Chemistry.C1") != nullptr)
        chemistry->SOLUTIONS.SetByUser(ZQ_IntSetValue(1, 1));
    }
    ends(fs, model, built);
  };
  return c;
}

// The middle stage of version 12 with reverse vapour flow allowed.
conformance::Config ReverseFlow(std::vector<std::pair<std::string, double>> moved) {
  // The holder's flag is linked by the build: set with the versions.
  return Stage(MiddleStageOptions(),
               Ends{MiddleStageLinks(), false, {}, {{"VNVERSION", KRValue("12.1")}, {"M.REVERSEFLOW", KRValue(true)}},
                    true, std::move(moved)});
}

// The reaction point: holdups, the two liquids' state.
std::vector<std::pair<std::string, double>> ReactionPoint() {
  return {{"MLR", 12.0}, {"MVR", 0.15}, {"LHOLD_RAT", 1.25}, {"VHOLD_RAT", 1.3}, {"RHOL1", 9.0}, {"RHOL2", 50.0},
          {"MWL1", 90.0}, {"MWL2", 18.0}, {"LF1", 0.5}, {"LF2", 0.2}, {"BETA", 0.7}, {"F_OUT", 190.0},
          {"RESTIMEL", 0.1}, {"RESTIMEV", 0.01}};
}

// NR 2 of RTYPE `type` under `phases`, the reactions in the phases
// `rphases`; `more` options, `links`, members `fixed`, true components.
conformance::Config Reactions(const char* type, const char* phases, std::vector<const char*> rphases,
                              Options more = {}, std::vector<Ends::Link> links = {},
                              std::vector<std::string> fixed = {}, bool trueComponents = false) {
  Options options = {{"NR", KRValue(2)}, {"RTYPE", KRValue(type)}, {"VALIDPHASES", KRValue(phases)}};
  for (size_t r = 0; r < rphases.size(); ++r)
    options.push_back({"RPHASE(" + std::to_string(r + 1) + ")", KRValue(rphases[r])});
  options.insert(options.end(), more.begin(), more.end());
  // The power-law model's reactions are the user's to set, as a holder
  // of it would: they exist once the stage has made the model.
  std::vector<std::pair<std::string, KRValue>> globals;
  std::vector<std::pair<std::string, double>> point = ReactionPoint();
  if (KRValue::CompareCI(type, "POWERLAW") == 0) {
    globals = {{"M.POW(1).NR", KRValue(2)}};
    // First order in each component, away from the exponent's kink at RTOL.
    for (const char* c : {"BENZENE", "TOLUENE"})
      for (int r : {1, 2}) point.push_back({"POW(1).EXPONENT(\"" + std::string(c) + "\"," + std::to_string(r) + ")", 1.0});
  }
  Ends ends{std::move(links), false, std::move(fixed), std::move(globals), true, point};
  conformance::Config c = trueComponents ? TrueComponents(std::move(options), ends) : Stage(std::move(options), ends);
  if (KRValue::CompareCI(phases, "Vapor-Liquid-FreeWater") == 0) c.components = "WATER\"BENZENE\"";
  return c;
}
const std::vector<Ends::Link> kHeatIn = {{"HOUT", "M.IN_HS", "h1"}};
using model_sheet::Join;

}  // namespace

// The configurations that change the equations.
VR_CONFORMANCE(STAGE_A1_defaults, (Stage({}, Ends{})));
VR_CONFORMANCE(STAGE_A1_below_weir, (Stage({}, Ends{{}, true})));
VR_CONFORMANCE(STAGE_A2_middle_stage, (Stage(MiddleStageOptions(), Ends{MiddleStageLinks()})));
VR_CONFORMANCE(STAGE_A3_version_12,
               (Stage(MiddleStageOptions(), Ends{Version12Links(), false, {"V"}, {{"VNVERSION", KRValue("12.1")}}})));
VR_CONFORMANCE(STAGE_A4_reflux_drum_flat, (Stage(Vessel("Flat"), Ends{kDrum})));
VR_CONFORMANCE(STAGE_A4_reflux_drum_elliptical, (Stage(Vessel("Elliptical"), Ends{kDrum})));
VR_CONFORMANCE(STAGE_A4_reflux_drum_hemispherical, (Stage(Vessel("Hemispherical"), Ends{kDrum})));
VR_CONFORMANCE(STAGE_A5_sump, (Stage(Sump(), Ends{})));
VR_CONFORMANCE(STAGE_A6_packed_with_feed,
               (Stage({{"STAGENUMBER", KRValue(2)}, {"STAGETYPE", KRValue(2)}, {"ONS", ZQ_StrSetValue("f1\"")}},
                      Ends{{{"OUT", "M.FON", "f1"}}})));
VR_CONFORMANCE(STAGE_murphree_pumparound, (MurphreePumparound()));
// The reverse orifice law: vapour flowing up (the drop positive, the head
// not overcome), then down (the drop negative, the head overcome).  The
// coefficient C0 divides here: it is taken well above the step of the
// finite differences.
VR_CONFORMANCE(STAGE_reverse_orifice_up, (ReverseFlow({{"C0", 0.5}})));
VR_CONFORMANCE(STAGE_reverse_orifice_down, (ReverseFlow({{"C0", 0.5},
                                                          {"P_DIFFV", -0.002},
                                                          {"P_DIFF", -1.0},
                                                          {"VAPIN.F", -5.0},
                                                          {"DP_RHO", -2.0}})));
// Two liquids: the second liquid's volume on a tray, its level in a drum.
VR_CONFORMANCE(STAGE_two_liquids_tray, (Stage({{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}}, Ends{})));
VR_CONFORMANCE(STAGE_two_liquids_drum,
               (Stage({{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}, {"STAGETYPE", KRValue(1)}}, Ends{kDrum})));
// The vapour entering the Murphree flash: on the last stage from one feed,
// from two by their vapour flows, or by their plain mean while the feeds'
// vapour does not pass EPS; on a middle stage from VAPIN.
VR_CONFORMANCE(STAGE_murphree_last_one_feed, (Murphree(3, {"f1"})));
VR_CONFORMANCE(STAGE_murphree_last_two_feeds, (Murphree(3, {"f1", "f2"})));
VR_CONFORMANCE(STAGE_murphree_last_two_feeds_no_vapour,
               (Murphree(3, {"f1", "f2"}, "Vapor-Liquid", {{"EPS", KRValue(100.0)}})));
VR_CONFORMANCE(STAGE_murphree_middle_no_feed, (Murphree(2, {})));
VR_CONFORMANCE(STAGE_murphree_two_liquids_middle, (Murphree(2, {}, "Vapor-Liquid-Liquid")));
VR_CONFORMANCE(STAGE_murphree_free_water_middle, (Murphree(2, {}, "Vapor-Liquid-FreeWater")));
// Two liquids on a middle stage with a draw of each liquid, under each
// two-liquid option; the subcooled draws of the reflux and distillate; the
// decanter's distillate, plain and subcooled.
VR_CONFORMANCE(STAGE_B1_two_liquids, (TwoLiquids("Vapor-Liquid-Liquid", {})));
VR_CONFORMANCE(STAGE_B2_free_water, (TwoLiquids("Vapor-Liquid-FreeWater", {})));
VR_CONFORMANCE(STAGE_B4_reflux_subcooled,
               (Stage({{"SCOPT", KRValue("Reflux")}},
                      Ends{{{"M.LIQDRAW", "IN", "reflux"}, {"M.LIQDRAW", "IN", "side"}}})));
VR_CONFORMANCE(STAGE_B5_reflux_and_distillate_two_liquids,
               (TwoLiquids("Vapor-Liquid-Liquid", {{"SCOPT", KRValue("Reflux-and-Distillate")}}, true)));
VR_CONFORMANCE(STAGE_B5_reflux_and_distillate_free_water,
               (TwoLiquids("Vapor-Liquid-FreeWater", {{"SCOPT", KRValue("Reflux-and-Distillate")}}, true)));
VR_CONFORMANCE(STAGE_B6_decanter,
               (Stage({{"DECONE", KRValue(1)}, {"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
                      Ends{{{"M.LIQDRAW", "IN", "distl"}}})));
VR_CONFORMANCE(STAGE_B7_decanter_subcooled,
               (Stage({{"DECONE", KRValue(1)},
                       {"SCOPT", KRValue("Reflux-and-Distillate")},
                       {"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
                      Ends{{{"M.LIQDRAW", "IN", "distl"}}})));
// The decanter under free water (water in the list); Murphree on a middle
// stage without feeds with true components.
VR_CONFORMANCE(STAGE_B6_decanter_free_water, ([] {
                 conformance::Config c =
                     Stage({{"DECONE", KRValue(1)}, {"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}},
                           Ends{{{"M.LIQDRAW", "IN", "distl"}}});
                 c.components = "WATER\"BENZENE\"";
                 return c;
               }()));
VR_CONFORMANCE(STAGE_B8_murphree_true_components,
               (TrueComponents({{"STAGENUMBER", KRValue(2)}, {"EFFTYPE", KRValue("Murphree")}}, Ends{})));
// Reverse flow with a draw named "Backflow" (the plain orifice), with true
// components and with the subcooled decanter.
const std::vector<std::pair<std::string, KRValue>> kReverse = {{"VNVERSION", KRValue("12.1")},
                                                               {"M.REVERSEFLOW", KRValue(true)}};
VR_CONFORMANCE(STAGE_B10_reverse_backflow_draw,
               (Stage(MiddleStageOptions(),
                      Ends{{{"OUT", "M.FON", "f1"}, {"M.VAPDRAW", "IN", "Backflow"}}, false, {}, kReverse, true,
                           {{"C0", 0.5}}})));
VR_CONFORMANCE(STAGE_B10_reverse_true_components,
               (TrueComponents(MiddleStageOptions(), Ends{{{"OUT", "M.FON", "f1"}}, false, {}, kReverse, true,
                                                          {{"C0", 0.5}}})));
VR_CONFORMANCE(STAGE_B10_reverse_decanter_subcooled,
               (Stage({{"DECONE", KRValue(1)},
                       {"SCOPT", KRValue("Reflux-and-Distillate")},
                       {"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
                      Ends{{{"M.LIQDRAW", "IN", "distl"}}, false, {}, kReverse, true, {{"C0", 0.5}}})));
// Reverse flow without streams from above: the outlet may carry vapour
// back; the same with the outlet flow reversed (C0 well above the finite
// differences' step, as above).
VR_CONFORMANCE(STAGE_B10_reverse_without_above,
               (Stage(MiddleStageOptions(),
                      Ends{{{"OUT", "M.FON", "f1"}}, false, {}, {{"VNVERSION", KRValue("12.1")}, {"M.REVERSEFLOW", KRValue(true)}},
                           true, {{"C0", 0.5}}})));
VR_CONFORMANCE(STAGE_B10_reverse_outlet_backwards,
               (Stage(MiddleStageOptions(),
                      Ends{{{"OUT", "M.FON", "f1"}}, false, {}, {{"VNVERSION", KRValue("12.1")}, {"M.REVERSEFLOW", KRValue(true)}},
                           true, {{"C0", 0.5}, {"VAPOUT.F", -5.0}, {"VAPIN.F", -3.0}}})));
// Reverse flow with a stream from above (NHYPASS 0): each branch of the
// outlet's conditional equations in turn, the outlet flow reversed, from 0
// up to the vapour from above (4), above it.
VR_CONFORMANCE(STAGE_B9_outlet_reversed, (ReverseFlow({{"C0", 0.5}, {"VAPOUT.F", -5.0}})));
VR_CONFORMANCE(STAGE_B9_outlet_vapour_from_above, (ReverseFlow({{"C0", 0.5}, {"VAPOUT.F", 2.0}})));
VR_CONFORMANCE(STAGE_B9_outlet_mixed, (ReverseFlow({{"C0", 0.5}, {"VAPOUT.F", 6.0}})));
// True components, with and without the equipment's heat capacity; their
// subcooled reflux.
VR_CONFORMANCE(STAGE_B3_true_components,
               (TrueComponents({{"STAGENUMBER", KRValue(2)}, {"EQHEATCAP", KRValue("No")}}, Ends{})));
VR_CONFORMANCE(STAGE_B3_true_components_middle_stage,
               (TrueComponents(MiddleStageOptions(), Ends{MiddleStageLinks()})));
VR_CONFORMANCE(STAGE_B3_true_components_heat_capacity,
               (TrueComponents({{"STAGENUMBER", KRValue(2)}, {"EQHEATCAP", KRValue("Yes")}}, Ends{})));
VR_CONFORMANCE(STAGE_B4_reflux_subcooled_true_components,
               (TrueComponents({{"SCOPT", KRValue("Reflux")}},
                               Ends{{{"M.LIQDRAW", "IN", "reflux"}, {"M.LIQDRAW", "IN", "side"}}})));
// The other sides of the limits: the weeping ratio inside its range, the
// vapour pressure drop below zero, the duty on its ramp below T_MAX; the
// sump's duty on the ramp of its liquid volume.
VR_CONFORMANCE(STAGE_limits_other_side,
               (Stage({}, Ends{{}, false, {}, {}, true, {{"RATIO_FV_INX", 0.5}, {"P_DIFFV", -0.002}, {"T", 1992.0}}})));
VR_CONFORMANCE(STAGE_sump_nearly_empty, (Stage(Sump(), Ends{{}, false, {}, {}, true, {{"VL", -0.001}}})));
// A tray of two panels: the smallest backup fraction is panel 1's, then
// panel 2's; panel 2's crest above, then below its weir.
VR_CONFORMANCE(STAGE_two_panels,
               (Stage({{"NHYPASS", KRValue(2)}}, Ends{{}, false, {}, {}, true, Panels(0.2, 0.3, 0.08)})));
VR_CONFORMANCE(STAGE_two_panels_second_smallest,
               (Stage({{"NHYPASS", KRValue(2)}}, Ends{{}, false, {}, {}, true, Panels(0.3, 0.2, 0.03)})));
// One, three and four panels, the smallest backup fraction each time
// another panel's; four panels write their fractions before the flooding
// copies.
VR_CONFORMANCE(STAGE_C3_one_panel, (Stage({{"NHYPASS", KRValue(1)}}, Ends{{}, false, {}, {}, true, PanelsOf({0.2})})));
VR_CONFORMANCE(STAGE_C3_three_panels,
               (Stage({{"NHYPASS", KRValue(3)}}, Ends{{}, false, {}, {}, true, PanelsOf({0.3, 0.25, 0.2})})));
VR_CONFORMANCE(STAGE_C3_four_panels,
               (Stage({{"NHYPASS", KRValue(4)}}, Ends{{}, false, {}, {}, true, PanelsOf({0.3, 0.2, 0.35, 0.4})})));
// Panels on a middle stage with a liquid draw, with a feed on the stage
// (the rating sees the hydraulic vapour) and without.
VR_CONFORMANCE(STAGE_C3_two_panels_draw_and_feed,
               (Stage({{"STAGENUMBER", KRValue(2)}, {"NHYPASS", KRValue(2)}, {"ONS", ZQ_StrSetValue("f1\"")}},
                      Ends{{{"M.LIQDRAW", "IN", "d1"}, {"OUT", "M.FON", "f1"}}, false, {}, {}, true,
                           Panels(0.2, 0.3, 0.08)})));
VR_CONFORMANCE(STAGE_C3_four_panels_draw,
               (Stage({{"STAGENUMBER", KRValue(2)}, {"NHYPASS", KRValue(4)}},
                      Ends{{{"M.LIQDRAW", "IN", "d1"}}, false, {}, {}, true, PanelsOf({0.3, 0.2, 0.35, 0.4})})));
// Hydraulics: a tray with flooding on a middle stage, with a feed (the
// hydraulic vapour mixed) and without (the inlet vapour); packing with
// flooding; the rating procedure alone (NHYPASS 5) and four panels.
Options Hydraulics(Options more, bool feed) {
  Options o = {{"STAGENUMBER", KRValue(2)}, {"FLOOD_CALC", KRValue("Yes")}};
  if (feed) o.push_back({"ONS", ZQ_StrSetValue("f1\"")});
  o.insert(o.end(), more.begin(), more.end());
  return o;
}
std::vector<Ends::Link> HydraulicsLinks(bool feed) {
  std::vector<Ends::Link> links = {{"M.LIQDRAW", "IN", "d1"}};
  if (feed) links.push_back({"OUT", "M.FON", "f1"});
  return links;
}
// The flooding models at their own points.  The backup divides the drop
// by UCF8, a unit factor (1e-5) far below the differences' step for a
// parameter: where the backup counts the drop the check takes UCF8 = 1;
// the other side of its max has the drop below zero.
const std::vector<std::pair<std::string, double>> kRating = {{"SURFL", 0.1}};
std::vector<std::pair<std::string, double>> TrayFlooding(double drop) {
  return model_sheet::Join({kRating, {{"P_DIFF", drop}}, model_sheet::Under("TRAY_FLOOD(1).", {TRAY_POINT})});
}
const std::vector<std::pair<std::string, double>> kPackFlooding =
    model_sheet::Join({kRating, model_sheet::Under("PACK_FLOOD(1).", {PACK_POINT})});
VR_CONFORMANCE(STAGE_C1_tray_flooding_with_feed,
               (Stage(Hydraulics({}, true),
                      Ends{HydraulicsLinks(true), false, {}, {{"UCF8", KRValue(1.0)}}, true, TrayFlooding(0.006)})));
VR_CONFORMANCE(STAGE_C1_tray_flooding_without_feed,
               (Stage(Hydraulics({}, false), Ends{HydraulicsLinks(false), false, {}, {}, true, TrayFlooding(-0.002)})));
VR_CONFORMANCE(STAGE_C2_packing_flooding,
               (Stage(Hydraulics({{"NHYPASS", KRValue(7)}}, false),
                      Ends{HydraulicsLinks(false), false, {}, {}, true, kPackFlooding})));
VR_CONFORMANCE(STAGE_C4_rating_procedure,
               (Stage(Hydraulics({{"NHYPASS", KRValue(5)}}, true), Ends{HydraulicsLinks(true), false, {}, {}, true, kRating})));
VR_CONFORMANCE(STAGE_C4_rating_procedure_drum,
               (Stage(Hydraulics({{"NHYPASS", KRValue(3)}, {"STAGETYPE", KRValue(1)}}, false),
                      Ends{HydraulicsLinks(false), false, {}, {}, true, kRating})));
// The rating procedure under NHYPASS 6; flooding asked of a drum and of a
// packed stage without NHYPASS 7, which write no flooding links.
VR_CONFORMANCE(STAGE_C4_rating_procedure_six,
               (Stage(Hydraulics({{"NHYPASS", KRValue(6)}}, true), Ends{HydraulicsLinks(true), false, {}, {}, true, kRating})));
VR_CONFORMANCE(STAGE_C5_flooding_drum,
               (Stage(Hydraulics({{"STAGETYPE", KRValue(1)}}, false), Ends{HydraulicsLinks(false), false, {}, {}, true, kRating})));
// The packed stage's backup counts the drop: UCF8 = 1, as above.
VR_CONFORMANCE(STAGE_C5_flooding_packed,
               (Stage(Hydraulics({{"STAGETYPE", KRValue(2)}}, false),
                      Ends{HydraulicsLinks(false), false, {}, {{"UCF8", KRValue(1.0)}}, true, kRating})));
// Tray flooding on the first and the last stage (the liquid handed to the
// flooding model is the outflow alone), by the tray method other than the
// default; packing by its other method.
VR_CONFORMANCE(STAGE_C1_tray_flooding_first_stage,
               (Stage(Hydraulics({{"STAGENUMBER", KRValue(1)}}, false),
                      Ends{HydraulicsLinks(false), false, {}, {}, true, TrayFlooding(-0.002)})));
VR_CONFORMANCE(STAGE_C1_tray_flooding_last_stage,
               (Stage(Hydraulics({{"STAGENUMBER", KRValue(3)}}, true),
                      Ends{HydraulicsLinks(true), false, {}, {{"UCF8", KRValue(1.0)}}, true, TrayFlooding(0.006)})));
VR_CONFORMANCE(STAGE_C1_tray_flooding_kister_haas,
               (Stage(Hydraulics({{"TRAY_FLOOD_CALC_METH", KRValue("Kister-Haas")}}, true),
                      Ends{HydraulicsLinks(true), false, {}, {}, true, TrayFlooding(-0.002)})));
VR_CONFORMANCE(STAGE_C2_packing_flooding_kister_gill,
               (Stage(Hydraulics({{"NHYPASS", KRValue(7)}, {"PACK_FLOOD_CALC_METH", KRValue("Kister-Gill")}}, false),
                      Ends{HydraulicsLinks(false), false, {}, {}, true, kPackFlooding})));
// Reverse flow through a tray of three panels with a stream from above:
// the plain outlet and balances, not the reversed ones.
VR_CONFORMANCE(STAGE_C4_reverse_three_panels, ([] {
                 conformance::Config c = ReverseFlow(Join({PanelsOf({0.3, 0.25, 0.2}), {{"C0", 0.5}}}));
                 c.options.push_back({"NHYPASS", KRValue(3)});
                 return c;
               }()));
// The duty from a heating medium, by HEATOPT.
VR_CONFORMANCE(STAGE_constant_temperature, (Stage({{"HEATOPT", KRValue("Constant temperature")}}, Ends{})));
VR_CONFORMANCE(STAGE_lmtd, (Stage({{"HEATOPT", KRValue("LMTD")}}, Ends{{}, false, {}, {}, true, HeatMedium()})));
VR_CONFORMANCE(STAGE_condensing,
               (Stage({{"HEATOPT", KRValue("Condensing")}}, Ends{{}, false, {}, {}, true, HeatMedium()})));
VR_CONFORMANCE(STAGE_evaporating,
               (Stage({{"HEATOPT", KRValue("Evaporating")}}, Ends{{}, false, {}, {}, true, HeatMedium()})));
VR_CONFORMANCE(STAGE_dynamic_medium,
               (Stage({{"HEATOPT", KRValue("Dynamic")}}, Ends{{}, false, {}, {}, true, HeatMedium()})));
// The heat options with a heat port coming in: the ports pass on what
// arrives beside the duty.
VR_CONFORMANCE(STAGE_C9_constant_temperature_heat_in,
               (Stage({{"HEATOPT", KRValue("Constant temperature")}}, Ends{kHeatIn, false, {}, {}, true, HeatMedium()})));
VR_CONFORMANCE(STAGE_C9_lmtd_heat_in,
               (Stage({{"HEATOPT", KRValue("LMTD")}}, Ends{kHeatIn, false, {}, {}, true, HeatMedium()})));
VR_CONFORMANCE(STAGE_C9_condensing_heat_in,
               (Stage({{"HEATOPT", KRValue("Condensing")}}, Ends{kHeatIn, false, {}, {}, true, HeatMedium()})));
VR_CONFORMANCE(STAGE_C9_evaporating_heat_in,
               (Stage({{"HEATOPT", KRValue("Evaporating")}}, Ends{kHeatIn, false, {}, {}, true, HeatMedium()})));
VR_CONFORMANCE(STAGE_C9_dynamic_heat_in,
               (Stage({{"HEATOPT", KRValue("Dynamic")}}, Ends{kHeatIn, false, {}, {}, true, HeatMedium()})));
// The other side of the condensing min (the medium's flow limits the
// duty) and of the evaporating max (the area does).
VR_CONFORMANCE(STAGE_C9_condensing_flow_limited,
               (Stage({{"HEATOPT", KRValue("Condensing")}},
                      Ends{{}, false, {}, {}, true, Join({HeatMedium(), {{"QHT", 3.0}}})})));
VR_CONFORMANCE(STAGE_C9_evaporating_area_limited,
               (Stage({{"HEATOPT", KRValue("Evaporating")}},
                      Ends{{}, false, {}, {}, true, Join({HeatMedium(), {{"QHT", 3.0}}})})));
// Reactions, two of them.  Power law: each reaction in its phase, on
// apparent and true components, the reactive holdup fixed or free.
VR_CONFORMANCE(STAGE_C6_power_law_vapour_liquid, (Reactions("POWERLAW", "Vapor-Liquid", {"V", "L"})));
VR_CONFORMANCE(STAGE_C6_power_law_two_liquids, (Reactions("POWERLAW", "Vapor-Liquid-Liquid", {"L1", "L2"})));
VR_CONFORMANCE(STAGE_C6_power_law_holdup_fixed,
               (Reactions("POWERLAW", "Vapor-Liquid", {"L", "V"}, {}, {}, {"MLR"})));
VR_CONFORMANCE(STAGE_C6_power_law_true_components,
               (Reactions("POWERLAW", "Vapor-Liquid", {"V", "L"}, {}, {}, {}, true)));
// The user routine: its rates on apparent and true components, the
// three-phase routine; the holdup bases in turn; work vectors of 0 and 3.
VR_CONFORMANCE(STAGE_C7_user_vapour_liquid,
               (Reactions("USER", "Vapor-Liquid", {}, {{"LHOLDBASIS", KRValue(1)}, {"VHOLDBASIS", KRValue(2)}})));
VR_CONFORMANCE(STAGE_C7_user_true_components,
               (Reactions("USER", "Vapor-Liquid", {}, {{"LHOLDBASIS", KRValue(2)}, {"VHOLDBASIS", KRValue(3)}}, {},
                          {}, true)));
VR_CONFORMANCE(STAGE_C7_user_two_liquids,
               (Reactions("USER", "Vapor-Liquid-Liquid", {},
                          {{"LHOLDBASIS", KRValue(3)}, {"VHOLDBASIS", KRValue(1)}, {"NINT", KRValue(3)},
                           {"NREAL", KRValue(3)}, {"NINTB", KRValue(3)}, {"NREALB", KRValue(3)}})));
// The user-reaction model: the flow of the adjacent streams or of every
// outlet with the draws; one liquid (BETA 1), two liquids, free water.
VR_CONFORMANCE(STAGE_C8_user_reaction_adjacent,
               (Reactions("USERREACTION", "Vapor-Liquid", {}, {{"FLOWOPT", KRValue("Adjacent")}})));
VR_CONFORMANCE(STAGE_C8_user_reaction_total_draws,
               (Reactions("USERREACTION", "Vapor-Liquid", {}, {{"FLOWOPT", KRValue("Total")}},
                          {{"M.LIQDRAW", "IN", "d1"}, {"M.VAPDRAW", "IN", "v1"}})));
VR_CONFORMANCE(STAGE_C8_user_reaction_two_liquids,
               (Reactions("USERREACTION", "Vapor-Liquid-Liquid", {}, {{"FLOWOPT", KRValue("Total")}},
                          {{"M.LIQ1DRAW", "IN", "l1"}, {"M.LIQ2DRAW", "IN", "l2"}})));
VR_CONFORMANCE(STAGE_C8_user_reaction_free_water,
               (Reactions("USERREACTION", "Vapor-Liquid-FreeWater", {}, {{"FLOWOPT", KRValue("Adjacent")}})));
VR_CONFORMANCE(STAGE_C8_user_reaction_true_components,
               (Reactions("USERREACTION", "Vapor-Liquid", {}, {{"FLOWOPT", KRValue("Adjacent")}}, {}, {}, true)));

namespace {

// One configuration built in a flowsheet, at its point, its equations
// prepared with the host recording the calls.
struct Built {
  explicit Built(const conformance::Config& c) {
    fs.ComponentList("Default").SetComponents(c.components.c_str());
    for (const auto& [name, value] : c.listOptions) fs.ComponentList("Default").OPTIONS.Set(name.c_str(), value);
    model = static_cast<ZQ_STAGE*>(fs.AddModel("STAGE", "M"));
    for (const auto& [path, value] : c.options) EXPECT_TRUE(fs.SetValue("M." + path, value)) << path;
    if (c.prepare) c.prepare(fs, *model, false);
    EXPECT_TRUE(fs.Build().ok) << fs.Error();
    if (c.prepare) c.prepare(fs, *model, true);
    zek::Recorder::instance().start();
    ok = vandor_test::Prepare(*model, prepared);
    zek::Recorder::instance().stop();
    log = zek::Recorder::instance().log();
  }
  // The equations the pattern opened: name (without a procedure output's
  // [k]) and group relative to the stage's first (ZQ_Eqn1, always there,
  // is in group first + 1), in emission order.
  std::vector<std::pair<std::string, int>> equations() const {
    std::vector<std::pair<std::string, int>> out;
    int first = 0;
    for (const std::string& l : log) {
      if (l.rfind("AddEquation(\"", 0) != 0) continue;
      const std::string name = l.substr(13, l.find('"', 13) - 13);
      const int group = std::stoi(l.substr(l.rfind(',') + 1));
      if (out.empty()) first = group - 1;
      out.emplace_back(name.substr(0, name.find('[')), group - first);
    }
    return out;
  }
  // The index of the first equation named `name` (a procedure's output as
  // "ZQ_Eqn391[1]"), -1 when none.
  int index(const std::string& name) const {
    const std::string opening = "AddEquation(\"" + name + "\", ";
    for (const std::string& l : log)
      if (l.rfind(opening, 0) == 0) return std::stoi(l.substr(opening.size()));
    return -1;
  }
  // The calls from the opening of the first equation named `first` to
  // the opening of the first named `next`, each equation's row left out.
  std::vector<std::string> span(const std::string& first, const std::string& next) const {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& l : log) {
      in = in || l.rfind("AddEquation(\"" + first, 0) == 0;
      if (l.rfind("AddEquation(\"" + next + "\"", 0) == 0) break;
      if (!in) continue;
      if (l.rfind("AddEquation(", 0) == 0)
        out.push_back(l.substr(0, l.find(',') + 1) + l.substr(l.rfind(',') + 1));
      else
        out.push_back(l);
    }
    return out;
  }
  // The same span of a procedure statement's equations, each opening cut
  // to its name and the closing call to its object.
  std::vector<std::string> statement(const std::string& first, const std::string& next) const {
    std::vector<std::string> out;
    for (const std::string& l : span(first, next))
      out.push_back(l.rfind("AddEquation(", 0) == 0 || l.rfind("AddProcCall(", 0) == 0 ? l.substr(0, l.find(',')) : l);
    return out;
  }
  std::set<std::string> names() const {
    std::set<std::string> out;
    for (const auto& e : equations()) out.insert(e.first);
    return out;
  }
  // The tree calls of the first equation named `name`.
  std::vector<std::string> tree(const std::string& name) const {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& l : log) {
      const bool opens = l.rfind("AddEquation(", 0) == 0;
      if (in && (opens || l.rfind("AddProc", 0) == 0)) break;
      if (opens && l.rfind("AddEquation(\"" + name + "\"", 0) == 0) {
        in = true;
        continue;
      }
      if (in) out.push_back(l.substr(0, l.rfind(',')) + ")");
    }
    return out;
  }
  zek::Flowsheet fs;
  ZQ_STAGE* model = nullptr;
  zek::PreparedObject prepared;
  testing::AssertionResult ok = testing::AssertionFailure();
  std::vector<std::string> log;
};

const conformance::Config& Row(const std::string& name) {
  for (const conformance::Config& c : conformance::Registry())
    if (c.name == name) return c;
  static conformance::Config none;
  ADD_FAILURE() << "no row " << name;
  return none;
}

// Which forms each configuration writes and leaves out.
TEST(StageEquations, FormsByConfiguration) {
  struct Case {
    const char* row;
    std::vector<const char*> present, absent;
  };
  const Case cases[] = {
      // Stage 1 of 3, a tray: the head is zero, the liquid outlet has it;
      // weeping and the orifice law on FV_INP; the duty limited by
      // temperature; no heat to the environment; only VAPOUT.F of the outlet.
      {"STAGE_A1_defaults",
       {"ZQ_Eqn1", "ZQ_Eqn2", "ZQ_Eqn6", "ZQ_Eqn18", "ZQ_Eqn93", "ZQ_Eqn94", "ZQ_Eqn143",
        "ZQ_Eqn148", "ZQ_Eqn186", "ZQ_Eqn188", "ZQ_Eqn237", "ZQ_Eqn239", "ZQ_Eqn242", "ZQ_Eqn325",
        "ZQ_Eqn328", "ZQ_Eqn329", "ZQ_Eqn362", "ZQ_Eqn506", "ZQ_Eqn514", "ZQ_Eqn516", "ZQ_Eqn517"},
       {"ZQ_Eqn142", "ZQ_Eqn352", "ZQ_Eqn353", "ZQ_Eqn361", "ZQ_Eqn490", "ZQ_Eqn507"}},
      {"STAGE_A2_middle_stage",
       {"ZQ_Eqn20", "ZQ_Eqn149", "ZQ_Eqn352", "ZQ_Eqn360", "ZQ_Eqn361", "ZQ_Eqn365", "ZQ_Eqn391",
        "ZQ_Eqn396", "ZQ_Eqn432", "ZQ_Eqn438", "ZQ_Eqn439", "ZQ_Eqn440", "ZQ_Eqn445", "ZQ_Eqn446",
        "ZQ_Eqn447", "ZQ_Eqn456", "ZQ_Eqn490", "ZQ_Eqn495", "ZQ_Eqn496", "ZQ_Eqn500", "ZQ_Eqn504",
        "ZQ_Eqn505", "ZQ_Eqn512", "ZQ_Eqn518", "ZQ_Eqn525", "ZQ_Eqn526", "ZQ_Eqn535"},
       {"ZQ_Eqn18", "ZQ_Eqn364", "ZQ_Eqn506", "ZQ_Eqn514"}},
      // Version 12 without reverse flow: the orifice law on VAPIN.F; V
      // fixed leaves out the volume; the outgoing heat port is connected.
      {"STAGE_A3_version_12", {"ZQ_Eqn243"}, {"ZQ_Eqn93", "ZQ_Eqn94", "ZQ_Eqn242", "ZQ_Eqn352"}},
      {"STAGE_two_liquids_tray", {"ZQ_Eqn184", "ZQ_Eqn185"}, {"ZQ_Eqn236"}},
      // Two liquids: the BETA-weighted liquid, each liquid's own draws.
      {"STAGE_B1_two_liquids",
       {"ZQ_Eqn120", "ZQ_Eqn121", "ZQ_Eqn127", "ZQ_Eqn139", "ZQ_Eqn402", "ZQ_Eqn404", "ZQ_Eqn413",
        "ZQ_Eqn416", "ZQ_Eqn417", "ZQ_Eqn428", "ZQ_Eqn431"},
       {"ZQ_Eqn113", "ZQ_Eqn125", "ZQ_Eqn405", "ZQ_Eqn409"}},
      {"STAGE_B2_free_water", {"ZQ_Eqn120", "ZQ_Eqn139", "ZQ_Eqn413", "ZQ_Eqn428"}, {"ZQ_Eqn119"}},
      // The feeds' flashes by phases: the three-phase flash of a stream
      // from above shares its liquid by the quotient procedure, a feed's by
      // its own equation.
      {"STAGE_B1_two_liquids",
       {"ZQ_Eqn439", "ZQ_Eqn468", "ZQ_Eqn472", "ZQ_Eqn476", "ZQ_Eqn478", "ZQ_Eqn547", "ZQ_Eqn555",
        "ZQ_Eqn556", "ZQ_Eqn557"},
       {"ZQ_Eqn447", "ZQ_Eqn479", "ZQ_Eqn526", "ZQ_Eqn558"}},
      {"STAGE_B2_free_water", {"ZQ_Eqn479", "ZQ_Eqn487", "ZQ_Eqn489", "ZQ_Eqn558", "ZQ_Eqn567", "ZQ_Eqn568"},
       {"ZQ_Eqn468", "ZQ_Eqn547"}},
      {"STAGE_B3_true_components_middle_stage",
       {"ZQ_Eqn441", "ZQ_Eqn442", "ZQ_Eqn444", "ZQ_Eqn457", "ZQ_Eqn462", "ZQ_Eqn467", "ZQ_Eqn520", "ZQ_Eqn523",
        "ZQ_Eqn536", "ZQ_Eqn546"},
       {"ZQ_Eqn439", "ZQ_Eqn447", "ZQ_Eqn518", "ZQ_Eqn526"}},
      {"STAGE_B4_reflux_subcooled", {"ZQ_Eqn383", "ZQ_Eqn384", "ZQ_Eqn390", "ZQ_Eqn391"}, {"ZQ_Eqn385"}},
      {"STAGE_B5_reflux_and_distillate_two_liquids",
       {"ZQ_Eqn125", "ZQ_Eqn126", "ZQ_Eqn383", "ZQ_Eqn405", "ZQ_Eqn408", "ZQ_Eqn420", "ZQ_Eqn423"},
       {"ZQ_Eqn391", "ZQ_Eqn413"}},
      {"STAGE_B6_decanter", {"ZQ_Eqn366", "ZQ_Eqn367", "ZQ_Eqn368", "ZQ_Eqn374", "ZQ_Eqn379", "ZQ_Eqn382"},
       {"ZQ_Eqn375", "ZQ_Eqn391"}},
      {"STAGE_B7_decanter_subcooled", {"ZQ_Eqn5", "ZQ_Eqn366", "ZQ_Eqn375", "ZQ_Eqn378"},
       {"ZQ_Eqn6", "ZQ_Eqn379", "ZQ_Eqn383"}},
      // Reverse flow: with streams from above by FV_OUT, without by the
      // outlet port.
      {"STAGE_reverse_orifice_up", {"ZQ_Eqn7", "ZQ_Eqn11"}, {"ZQ_Eqn2", "ZQ_Eqn6", "ZQ_Eqn12"}},
      {"STAGE_B10_reverse_without_above", {"ZQ_Eqn12", "ZQ_Eqn16"}, {"ZQ_Eqn2", "ZQ_Eqn7"}},
      // True components: the balance on MCP and MC from it.
      {"STAGE_B3_true_components", {"ZQ_Eqn3", "ZQ_Eqn4", "ZQ_Eqn19"}, {"ZQ_Eqn2", "ZQ_Eqn18"}},
      {"STAGE_B3_true_components_heat_capacity", {"ZQ_Eqn21"}, {"ZQ_Eqn20"}},
      {"STAGE_B4_reflux_subcooled_true_components", {"ZQ_Eqn385", "ZQ_Eqn386", "ZQ_Eqn387", "ZQ_Eqn390"},
       {"ZQ_Eqn384"}},
      {"STAGE_two_liquids_drum", {"ZQ_Eqn235", "ZQ_Eqn236"}, {"ZQ_Eqn185"}},
      // With reverse flow allowed the orifice law takes both directions.
      {"STAGE_reverse_orifice_up", {"ZQ_Eqn244", "ZQ_Eqn245"}, {"ZQ_Eqn242", "ZQ_Eqn243"}},
      {"STAGE_A4_reflux_drum_flat",
       {"ZQ_Eqn142", "ZQ_Eqn148", "ZQ_Eqn234", "ZQ_Eqn235", "ZQ_Eqn240", "ZQ_Eqn354", "ZQ_Eqn361",
        "ZQ_Eqn364"},
       {"ZQ_Eqn184", "ZQ_Eqn237", "ZQ_Eqn259", "ZQ_Eqn355", "ZQ_Eqn356", "ZQ_Eqn360"}},
      {"STAGE_A4_reflux_drum_elliptical", {"ZQ_Eqn355"}, {"ZQ_Eqn354", "ZQ_Eqn356"}},
      {"STAGE_A4_reflux_drum_hemispherical", {"ZQ_Eqn356"}, {"ZQ_Eqn354", "ZQ_Eqn355"}},
      // The sump: the duty ramps down with the liquid; no vapour enters.
      {"STAGE_A5_sump", {"ZQ_Eqn234", "ZQ_Eqn235", "ZQ_Eqn259", "ZQ_Eqn326", "ZQ_Eqn327", "ZQ_Eqn357"},
       {"ZQ_Eqn237", "ZQ_Eqn240", "ZQ_Eqn328", "ZQ_Eqn360"}},
      // The duty from a heating medium, by HEATOPT.
      {"STAGE_constant_temperature", {"ZQ_Eqn330", "ZQ_Eqn331", "ZQ_Eqn332"}, {"ZQ_Eqn328", "ZQ_Eqn329"}},
      {"STAGE_lmtd", {"ZQ_Eqn333", "ZQ_Eqn334", "ZQ_Eqn335", "ZQ_Eqn336", "ZQ_Eqn337"}, {"ZQ_Eqn328"}},
      {"STAGE_condensing", {"ZQ_Eqn338", "ZQ_Eqn339", "ZQ_Eqn340", "ZQ_Eqn341", "ZQ_Eqn342"}, {"ZQ_Eqn343"}},
      {"STAGE_evaporating", {"ZQ_Eqn343", "ZQ_Eqn344", "ZQ_Eqn345", "ZQ_Eqn346", "ZQ_Eqn347"}, {"ZQ_Eqn338"}},
      {"STAGE_dynamic_medium", {"ZQ_Eqn348", "ZQ_Eqn349", "ZQ_Eqn350", "ZQ_Eqn351"}, {"ZQ_Eqn329"}},
      // Two panels: the panel equations, the panel values of two panels.
      {"STAGE_two_panels",
       {"ZQ_Eqn186", "ZQ_Eqn194", "ZQ_Eqn195", "ZQ_Eqn196", "ZQ_Eqn197", "ZQ_Eqn198", "ZQ_Eqn199",
        "ZQ_Eqn205", "ZQ_Eqn206", "ZQ_Eqn207", "ZQ_Eqn208", "ZQ_Eqn209", "ZQ_Eqn210", "ZQ_Eqn211"},
       {"ZQ_Eqn188", "ZQ_Eqn189", "ZQ_Eqn200", "ZQ_Eqn212", "ZQ_Eqn232"}},
      // Hydraulics: the tray's downcomer and backup under flooding, the liquid
      // handed to the rating kept positive; without feeds the hydraulic
      // vapour is the inlet's; packing holds liquid by K_PACK; the rating
      // procedure gives the drop, the volume and the flooding factor; a drum
      // hands it its draws.
      {"STAGE_C1_tray_flooding_with_feed",
       {"ZQ_Eqn144", "ZQ_Eqn155", "ZQ_Eqn190", "ZQ_Eqn191", "ZQ_Eqn192", "ZQ_Eqn251", "ZQ_Eqn254", "ZQ_Eqn260",
        "ZQ_Eqn266"},
       {"ZQ_Eqn145", "ZQ_Eqn247", "ZQ_Eqn256"}},
      {"STAGE_C1_tray_flooding_without_feed", {"ZQ_Eqn254", "ZQ_Eqn256", "ZQ_Eqn257", "ZQ_Eqn258"},
       {"ZQ_Eqn260", "ZQ_Eqn266"}},
      // At either end of the column the flooding model takes the outflow
      // alone; a tray of panels under reverse flow keeps the plain outlet.
      // Panels with a feed on the stage: the rating's vapour viscosity on
      // the hydraulic vapour, the liquid handed to it with the draw.
      {"STAGE_C3_two_panels_draw_and_feed", {"ZQ_Eqn205", "ZQ_Eqn247", "ZQ_Eqn250", "ZQ_Eqn254", "ZQ_Eqn260", "ZQ_Eqn266"},
       {"ZQ_Eqn249", "ZQ_Eqn256"}},
      {"STAGE_C3_four_panels_draw", {"ZQ_Eqn221", "ZQ_Eqn247", "ZQ_Eqn249", "ZQ_Eqn254", "ZQ_Eqn256"},
       {"ZQ_Eqn250", "ZQ_Eqn266"}},
      {"STAGE_C1_tray_flooding_first_stage", {"ZQ_Eqn155", "ZQ_Eqn190", "ZQ_Eqn253", "ZQ_Eqn256"},
       {"ZQ_Eqn254", "ZQ_Eqn255", "ZQ_Eqn266"}},
      {"STAGE_C1_tray_flooding_last_stage", {"ZQ_Eqn155", "ZQ_Eqn253", "ZQ_Eqn266", "ZQ_Eqn267"},
       {"ZQ_Eqn254", "ZQ_Eqn256"}},
      {"STAGE_C4_reverse_three_panels",
       {"ZQ_Eqn145", "ZQ_Eqn212", "ZQ_Eqn247", "ZQ_Eqn496", "ZQ_Eqn500", "ZQ_Eqn504"},
       {"ZQ_Eqn144", "ZQ_Eqn497", "ZQ_Eqn498", "ZQ_Eqn499", "ZQ_Eqn501"}},
      {"STAGE_C2_packing_flooding", {"ZQ_Eqn169", "ZQ_Eqn187", "ZQ_Eqn193", "ZQ_Eqn246", "ZQ_Eqn251"},
       {"ZQ_Eqn188", "ZQ_Eqn190", "ZQ_Eqn237"}},
      // Flooding asked of a drum or a packed stage without NHYPASS 7: no
      // flooding links, tray's or packing's, nor the surface tension; the
      // packed stage keeps its backup.
      {"STAGE_C5_flooding_drum", {}, {"ZQ_Eqn155", "ZQ_Eqn169", "ZQ_Eqn193", "ZQ_Eqn251"}},
      {"STAGE_C5_flooding_packed", {"ZQ_Eqn190", "ZQ_Eqn191", "ZQ_Eqn192"},
       {"ZQ_Eqn155", "ZQ_Eqn169", "ZQ_Eqn193", "ZQ_Eqn251"}},
      {"STAGE_C4_rating_procedure",
       {"ZQ_Eqn145", "ZQ_Eqn146", "ZQ_Eqn147", "ZQ_Eqn187", "ZQ_Eqn232", "ZQ_Eqn233", "ZQ_Eqn247", "ZQ_Eqn248",
        "ZQ_Eqn250", "ZQ_Eqn255"},
       {"ZQ_Eqn144", "ZQ_Eqn186", "ZQ_Eqn237", "ZQ_Eqn249"}},
      {"STAGE_C4_rating_procedure_drum", {"ZQ_Eqn145", "ZQ_Eqn247", "ZQ_Eqn249", "ZQ_Eqn252", "ZQ_Eqn256"},
       {"ZQ_Eqn184", "ZQ_Eqn253", "ZQ_Eqn254"}},
      {"STAGE_two_panels", {"ZQ_Eqn145", "ZQ_Eqn147", "ZQ_Eqn247", "ZQ_Eqn249", "ZQ_Eqn253"}, {"ZQ_Eqn144"}},
      // Reactions by RTYPE: the power law's rate link by component kind,
      // each reaction's phase row; the user routine's holdup bases and
      // call by phases; the user-reaction model's flow and phase split.
      // Only the first two carry the holdup ratios.
      {"STAGE_C6_power_law_vapour_liquid",
       {"ZQ_Eqn276", "ZQ_Eqn278", "ZQ_Eqn279", "ZQ_Eqn280", "ZQ_Eqn281", "ZQ_Eqn282", "ZQ_Eqn283", "ZQ_Eqn284",
        "ZQ_Eqn285", "ZQ_Eqn286", "ZQ_Eqn323", "ZQ_Eqn324"},
       {"ZQ_Eqn277", "ZQ_Eqn287", "ZQ_Eqn291", "ZQ_Eqn301", "ZQ_Eqn325"}},
      {"STAGE_C6_power_law_two_liquids", {"ZQ_Eqn287", "ZQ_Eqn290", "ZQ_Eqn291", "ZQ_Eqn294"},
       {"ZQ_Eqn279", "ZQ_Eqn283"}},
      {"STAGE_C6_power_law_true_components", {"ZQ_Eqn277", "ZQ_Eqn278"}, {"ZQ_Eqn276"}},
      {"STAGE_C7_user_vapour_liquid", {"ZQ_Eqn295", "ZQ_Eqn299", "ZQ_Eqn301", "ZQ_Eqn302", "ZQ_Eqn323", "ZQ_Eqn324"},
       {"ZQ_Eqn296", "ZQ_Eqn298", "ZQ_Eqn303", "ZQ_Eqn305", "ZQ_Eqn276", "ZQ_Eqn306"}},
      {"STAGE_C7_user_true_components", {"ZQ_Eqn296", "ZQ_Eqn300", "ZQ_Eqn303", "ZQ_Eqn304"},
       {"ZQ_Eqn302", "ZQ_Eqn305"}},
      {"STAGE_C7_user_two_liquids", {"ZQ_Eqn297", "ZQ_Eqn298", "ZQ_Eqn305"}, {"ZQ_Eqn302", "ZQ_Eqn303"}},
      {"STAGE_C8_user_reaction_adjacent",
       {"ZQ_Eqn306", "ZQ_Eqn307", "ZQ_Eqn309", "ZQ_Eqn311", "ZQ_Eqn312", "ZQ_Eqn313", "ZQ_Eqn314", "ZQ_Eqn315",
        "ZQ_Eqn316"},
       {"ZQ_Eqn308", "ZQ_Eqn310", "ZQ_Eqn317", "ZQ_Eqn323", "ZQ_Eqn324", "ZQ_Eqn325"}},
      {"STAGE_C8_user_reaction_total_draws", {"ZQ_Eqn310"}, {"ZQ_Eqn309"}},
      {"STAGE_C8_user_reaction_two_liquids",
       {"ZQ_Eqn310", "ZQ_Eqn317", "ZQ_Eqn318", "ZQ_Eqn319", "ZQ_Eqn320", "ZQ_Eqn321", "ZQ_Eqn322"},
       {"ZQ_Eqn311", "ZQ_Eqn314"}},
      {"STAGE_C8_user_reaction_free_water", {"ZQ_Eqn309", "ZQ_Eqn320"}, {"ZQ_Eqn314"}},
      {"STAGE_C8_user_reaction_true_components", {"ZQ_Eqn308"}, {"ZQ_Eqn307"}},
      // Packing: the outflow without drain flow, no weeping; the vapour
      // inflow is the holder's (STAGETYPE neither 0 nor 1).
      {"STAGE_A6_packed_with_feed", {"ZQ_Eqn187", "ZQ_Eqn259", "ZQ_Eqn518", "ZQ_Eqn526"},
       {"ZQ_Eqn186", "ZQ_Eqn237", "ZQ_Eqn238", "ZQ_Eqn239", "ZQ_Eqn240"}},
  };
  for (const Case& c : cases) {
    Built b(Row(c.row));
    ASSERT_TRUE(b.ok) << c.row;
    const std::set<std::string> names = b.names();
    for (const char* n : c.present) EXPECT_TRUE(names.count(n)) << c.row << " lacks " << n;
    for (const char* n : c.absent) EXPECT_FALSE(names.count(n)) << c.row << " has " << n;
  }
}

// Sums as the host receives them: operator 44, one body per element in the
// set's order, operator 0; an empty set gives 44 and 0 at once.
TEST(StageEquations, SumTreesInSetOrder) {
  Built b(Row("STAGE_A6_packed_with_feed"));
  ASSERT_TRUE(b.ok);
  EXPECT_EQ(b.tree("ZQ_Eqn1"),
            (std::vector<std::string>{"AddOp(20)", "AddTerm(M.M)", "AddOp(44)",
                                      "AddTerm(M.MC(\"BENZENE\"))", "AddTerm(M.MC(\"TOLUENE\"))",
                                      "AddOp(0)"}));
  // ZQ_Eqn2 of the first component: the feed sum over the feed's one
  // connection, and empty sums where nothing is connected.
  const std::vector<std::string> t = b.tree("ZQ_Eqn2");
  const std::vector<std::string> feed = {"AddOp(44)", "AddOp(21)",
                                         "AddTerm(M.FON.CONNECTION(\"f1\").F)",
                                         "AddTerm(M.FON.CONNECTION(\"f1\").Z(\"BENZENE\"))", "AddOp(0)"};
  EXPECT_NE(std::search(t.begin(), t.end(), feed.begin(), feed.end()), t.end());
  int empty = 0;
  for (size_t k = 0; k + 1 < t.size(); ++k) empty += t[k] == "AddOp(44)" && t[k + 1] == "AddOp(0)";
  EXPECT_EQ(empty, 10);  // above, four draws, four overflows, relief
}

// Block 57 as the host receives it (its group 57 past the stage's first):
// with V free the volume procedure giving V_ from HT, DIAM and the head
// type (a text, no term), then V_ = V * EFFO; with V fixed nothing.
TEST(StageEquations, VolumeBlockCalls) {
  Built free(Row("STAGE_A1_defaults"));
  ASSERT_TRUE(free.ok);
  EXPECT_EQ(free.span("ZQ_Eqn93", "ZQ_Eqn95"),
            (std::vector<std::string>{
                "AddEquation(\"ZQ_Eqn93[1]\", -9943)", "AddProcExpression(1, 7, \"ZQ_Eqn93\")",
                "AddTerm(M.V_, 7)", "AddTerm(M.HT, 7)", "AddTerm(M.DIAM, 7)", "AddProcCall(object, -9943)",
                "AddEquation(\"ZQ_Eqn94\", -9943)", "AddOp(20, 8)", "AddTerm(M.V_, 8)", "AddOp(21, 8)",
                "AddTerm(M.V, 8)", "AddTerm(M.EFFO, 8)"}));
  Built fixed(Row("STAGE_A3_version_12"));
  ASSERT_TRUE(fixed.ok);
  EXPECT_EQ(fixed.span("ZQ_Eqn93", "ZQ_Eqn95"), (std::vector<std::string>{}));
  EXPECT_EQ(fixed.span("ZQ_Eqn94", "ZQ_Eqn95"), (std::vector<std::string>{}));
}

// The vapour rising through a tray with feeds (block 108): the inlet vapour,
// the feeds' vapour and the pumparound connections.  Without panels,
// Murphree or flooding the hydraulic vapour's composition has no
// components, so there is no component balance.
TEST(StageEquations, HydraulicVapourBalances) {
  Built plain(Row("STAGE_A2_middle_stage"));
  ASSERT_TRUE(plain.ok);
  const std::set<std::string> names = plain.names();
  for (const char* n : {"ZQ_Eqn266", "ZQ_Eqn268", "ZQ_Eqn269"}) EXPECT_TRUE(names.count(n)) << n;
  EXPECT_FALSE(names.count("ZQ_Eqn267"));
  // FV_HYT = VAPIN.F + Σ ONS FV_ON + Σ PUMPAB (empty) F.
  EXPECT_EQ(plain.tree("ZQ_Eqn266"),
            (std::vector<std::string>{"AddOp(20)", "AddTerm(M.FV_HYT)", "AddOp(19)", "AddOp(19)",
                                      "AddTerm(M.VAPIN.F)", "AddOp(44)", "AddTerm(M.FV_ON(\"f1\"))",
                                      "AddOp(0)", "AddOp(44)", "AddOp(0)"}));

  Built b(MurphreePumparound());
  ASSERT_TRUE(b.ok);
  int balances = 0;
  for (const auto& e : b.equations()) balances += e.first == "ZQ_Eqn267";
  EXPECT_EQ(balances, 2);
  // (FV_HYT + EPS) Y_HYT = (VAPIN.F + EPS) VAPIN.Z + Σ ONS FV_ON Y_ON
  // + Σ PUMPAB F Z, for benzene.
  EXPECT_EQ(b.tree("ZQ_Eqn267"),
            (std::vector<std::string>{
                "AddOp(20)", "AddOp(21)", "AddOp(19)", "AddTerm(M.FV_HYT)", "AddTerm(EPS)",
                "AddTerm(M.Y_HYT(\"BENZENE\"))", "AddOp(19)", "AddOp(19)", "AddOp(21)", "AddOp(19)",
                "AddTerm(M.VAPIN.F)", "AddTerm(EPS)", "AddTerm(M.VAPIN.Z(\"BENZENE\"))", "AddOp(44)", "AddOp(21)",
                "AddTerm(M.FV_ON(\"f1\"))", "AddTerm(M.Y_ON(\"BENZENE\",\"f1\"))", "AddOp(0)", "AddOp(44)",
                "AddOp(21)", "AddTerm(M.FON.CONNECTION(\"p1\").F)",
                "AddTerm(M.FON.CONNECTION(\"p1\").Z(\"BENZENE\"))", "AddOp(0)"}));
}

// Two panels tied at the point: equal backups (the smallest over the
// panels, ZQ_Eqn210), equal flooding factors and equal backup fractions
// (the largest, ZQ_Eqn209 and ZQ_Eqn211).  Every check holds but the
// finite differences of those three rows against the tied values (and
// HT, which divides both backups): there each tied value gets the full
// derivative of the extreme, where central differences see half of it.
TEST(StageEquations, PanelsTiedAtTheirExtremes) {
  std::vector<std::pair<std::string, double>> point = Join(
      {PanelsOf({0.2, 0.2}), {{"FLOOD_FACM(2)", 1.5}, {"HT_BACKUP_FRACM(1)", 0.4}, {"HT_BACKUP_FRACM(2)", 0.4}}});
  const std::vector<std::string> problems =
      conformance::Verify(Stage({{"NHYPASS", KRValue(2)}}, Ends{{}, false, {}, {}, true, point}));
  std::map<std::string, int> tied;  // "row / member" -> count
  for (const std::string& p : problems) {
    SCOPED_TRACE(p);
    const size_t row = p.find("ZQ_Eqn"), member = p.find(" / d M.");
    const size_t analytic = p.find(": analytic "), fd = p.find(", finite differences ");
    ASSERT_TRUE(row != std::string::npos && member != std::string::npos && analytic != std::string::npos &&
                fd != std::string::npos);
    const std::string key = p.substr(row, p.find(' ', row) - row) + " / " +
                            p.substr(member + 7, std::min(p.find('(', member + 7), analytic) - member - 7);
    ++tied[key];
    const double a = std::stod(p.substr(analytic + 11)), f = std::stod(p.substr(fd + 21));
    EXPECT_NEAR(a, 2.0 * f, 1e-4 * std::fabs(a));
  }
  EXPECT_EQ(tied, (std::map<std::string, int>{{"ZQ_Eqn209 / FLOOD_FACM", 2},
                                              {"ZQ_Eqn210 / HT", 2},
                                              {"ZQ_Eqn210 / HT_BACKUPM", 4},
                                              {"ZQ_Eqn211 / HT_BACKUP_FRACM", 2}}));
}

// The tray-rating procedure as the host receives it: ten equations, one
// per output, each with its output and then the eleven real inputs as
// non-zeros (the text and the three integers are bound but carry none),
// one call closing them; behind them one object of mode 10 with its 25
// arguments bound by reference in the routine's order.
TEST(StageEquations, RatingBinding) {
  Built b(Row("STAGE_C4_rating_procedure"));
  ASSERT_TRUE(b.ok);
  ZQ_STAGE& s = *b.model;
  const char* const outputs[] = {"P_DIFF",     "VL_HYD",     "FLOOD_FACA", "FLOOD_FACB", "FLOOD_FACC",
                                 "FLOOD_FACD", "HT_BACKUPA", "HT_BACKUPB", "HT_BACKUPC", "HT_BACKUPD"};
  const char* const reals[] = {"DIAM", "P",     "FL_HYT",   "FV_HYT",   "RHOL", "RHOVHYT",
                               "MWL",  "MWVHYT", "VISCL", "VISCVHYT", "SURFL"};
  // The rows run on from the first output's.
  const std::vector<std::string> calls = b.statement("ZQ_Eqn247[1]", "ZQ_Eqn248[1]");
  ASSERT_GT(calls.size(), 1u);
  const int row = std::stoi(calls[1].substr(calls[1].find(", ") + 2));
  std::vector<std::string> want;
  for (int k = 1; k <= 10; ++k) {
    const std::string n = std::to_string(k), g = std::to_string(row + k - 1);
    want.push_back("AddEquation(\"ZQ_Eqn247[" + n + "]\"");
    want.push_back("AddProcExpression(" + n + ", " + g + ", \"ZQ_Eqn247\")");
    want.push_back("AddTerm(M." + std::string(outputs[k - 1]) + ", " + g + ")");
    for (const char* r : reals) want.push_back("AddTerm(M." + std::string(r) + ", " + g + ")");
  }
  want.push_back("AddProcCall(object");
  EXPECT_EQ(calls, want);

  const int first = b.index("ZQ_Eqn247[1]");
  ASSERT_GE(first, 0);
  for (int k = 2; k <= 10; ++k) EXPECT_EQ(b.index("ZQ_Eqn247[" + std::to_string(k) + "]"), first + k - 1);
  auto* p = dynamic_cast<ZQProc_PHYDRA*>(s.ProcedureEquation(first + 1, 337669200));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Mode(), 10);
  const std::vector<ZQ_VarParam*> bound = {
      &s.BLOCKID,    &s.STAGENUMBER, &s.SECT,       &s.TPTYPE,     &s.DIAM,       &s.P,          &s.FL_HYT,
      &s.FV_HYT,     &s.RHOL,        &s.RHOVHYT,    &s.MWL,        &s.MWVHYT,     &s.VISCL,      &s.VISCVHYT,
      &s.SURFL,      &s.P_DIFF,      &s.VL_HYD,     &s.FLOOD_FACA, &s.FLOOD_FACB, &s.FLOOD_FACC, &s.FLOOD_FACD,
      &s.HT_BACKUPA, &s.HT_BACKUPB,  &s.HT_BACKUPC, &s.HT_BACKUPD};
  EXPECT_EQ(p->m_variables, bound);
  for (int k = 0; k < 25; ++k) EXPECT_TRUE(p->ByReference(k)) << k;
}

// Flooding with a feed beside a pumparound connection whose list lacks
// toluene.  The hydraulic vapour's toluene balance would leave the
// connection out, but the stage's own component balances take every
// connection of FON over the whole list: the set-up stops there with a
// message naming the missing element, as for a feed lacking a component.
TEST(StageEquations, PumparoundLackingAComponent) {
  std::vector<Ends::Link> links = HydraulicsLinks(true);
  links.push_back({"OUT", "M.FON", "p1"});
  Ends ends{links, false, {}, {}, true, TrayFlooding(-0.002)};
  conformance::Config c = Stage(Hydraulics({{"PUMPAB", ZQ_StrSetValue("p1\"")}}, true), ends);
  c.prepare = [ends](zek::Flowsheet& fs, ZQ_ModelType& model, bool built) {
    ends(fs, model, built);
    if (built) return;
    ASSERT_TRUE(fs.SetComponents("SHORT", "BENZENE\"")) << fs.Error();
    ASSERT_TRUE(fs.SetValue("M.FON.CONNECTION(\"p1\").ComponentList", KRValue("SHORT"))) << fs.Error();
  };
  vandor_test::InstalledMessageLog log;
  Built b(c);
  EXPECT_FALSE(b.ok);
  std::string said;
  for (const std::string& t : log.texts) said += t + "\n";
  EXPECT_NE(said.find("no element M.FON.CONNECTION(\"p1\").Z(\"TOLUENE\")"), std::string::npos) << said;
}

// The tray-flooding method the stage names reaches its flooding model.
TEST(StageEquations, FloodingMethodsReachTheirModels) {
  Built tray(Row("STAGE_C1_tray_flooding_kister_haas"));
  ASSERT_TRUE(tray.ok);
  EXPECT_STREQ(tray.model->TRAY_FLOOD(1).FLOOD_CALC_METH.fv(), "Kister-Haas");
  EXPECT_FALSE(tray.model->TRAY_FLOOD(1).FairMethod());
  Built pack(Row("STAGE_C2_packing_flooding_kister_gill"));
  ASSERT_TRUE(pack.ok);
  EXPECT_STREQ(pack.model->PACK_FLOOD(1).FLOOD_CALC_METH.fv(), "Kister-Gill");
  EXPECT_FALSE(pack.model->PACK_FLOOD(1).EckertMethod());
}

// The vapour entering the Murphree flash on the last stage with two feeds
// (block 5), as the host receives it: per component the flow-weighted mean,
// the condition on the feeds' vapour against EPS, the plain mean on the
// same index.
TEST(StageEquations, MurphreeConditionalCalls) {
  Built b(Row("STAGE_murphree_last_two_feeds"));
  ASSERT_TRUE(b.ok);
  const std::vector<std::string> calls = b.span("ZQ_Eqn24", "ZQ_Eqn93[1]");
  ASSERT_FALSE(calls.empty());
  const std::string group = calls[0].substr(calls[0].rfind(' '));
  std::vector<std::string> expected;
  int c0 = b.index("ZQ_Eqn24");
  for (const std::string c : {"BENZENE", "TOLUENE"}) {
    const std::string k = ", " + std::to_string(c0++) + ")";
    auto op = [&](int code) { return "AddOp(" + std::to_string(code) + k; };
    auto t = [&](const std::string& what) { return "AddTerm(" + what + k; };
    const std::string yin = "M.PFLASH2(1).YIN(\"" + c + "\")";
    auto yOn = [&](const char* f) { return t("M.Y_ON(\"" + c + "\",\"" + f + "\")"); };
    const std::vector<std::string> one = {
        "AddEquation(\"ZQ_Eqn24\"," + group, op(20), op(21), t(yin), op(44), t("M.FV_ON(\"f1\")"),
        t("M.FV_ON(\"f2\")"), op(0), op(44), op(21), t("M.FV_ON(\"f1\")"), yOn("f1"), op(21),
        t("M.FV_ON(\"f2\")"), yOn("f2"), op(0), "AddConditional()",
        "AddCondExpress(" + k.substr(2, k.size() - 3) + ", \"ZQ_If24\", 1)", op(9), op(44), t("M.FV_ON(\"f1\")"),
        t("M.FV_ON(\"f2\")"), op(0), t("EPS"), "EndCondExpress(" + k.substr(2),
        "AddEquation(\"ZQ_Eqn26\"," + group, op(20), op(21), t("M.NONS"), t(yin), op(44), yOn("f1"), yOn("f2"),
        op(0), "AddConditional()"};
    expected.insert(expected.end(), one.begin(), one.end());
  }
  ASSERT_EQ(calls.size(), expected.size());
  for (size_t k = 0; k < calls.size(); ++k) EXPECT_EQ(calls[k], expected[k]) << k;
  // The other forms by stage and feeds.
  const std::set<std::string> oneFeed = Built(Row("STAGE_murphree_last_one_feed")).names();
  EXPECT_TRUE(oneFeed.count("ZQ_Eqn22"));
  EXPECT_FALSE(oneFeed.count("ZQ_Eqn24"));
  EXPECT_TRUE(Built(Row("STAGE_murphree_middle_no_feed")).names().count("ZQ_Eqn34"));
  EXPECT_TRUE(Built(Row("STAGE_murphree_pumparound")).names().count("ZQ_Eqn38"));
  EXPECT_TRUE(Built(Row("STAGE_murphree_two_liquids_middle")).names().count("ZQ_Eqn36"));
  EXPECT_TRUE(Built(Row("STAGE_murphree_free_water_middle")).names().count("ZQ_Eqn37"));
}

// The outlet's three-branch composition with reverse flow (block 141), as
// the host receives it: branch 1 on a reversed flow, branch 2 from 0 up to
// the vapour from above, branch 3 the mixture; each closed by a branch end,
// the last twice, all on one index.
TEST(StageEquations, ReverseOutletConditionalCalls) {
  Built b(Row("STAGE_B9_outlet_vapour_from_above"));
  ASSERT_TRUE(b.ok);
  const std::vector<std::string> calls = b.span("ZQ_Eqn497", "ZQ_Eqn501");
  ASSERT_FALSE(calls.empty());
  const std::string group = calls[0].substr(calls[0].rfind(' '));
  std::vector<std::string> expected;
  int c0 = b.index("ZQ_Eqn497");
  for (const std::string c : {"BENZENE", "TOLUENE"}) {
    const std::string s = std::to_string(c0++);
    const std::string k = ", " + s + ")";
    auto op = [&](int code) { return "AddOp(" + std::to_string(code) + k; };
    auto t = [&](const std::string& what) { return "AddTerm(" + what + k; };
    const std::string z = t("M.VAPOUT.Z(\"" + c + "\")"), f = t("M.VAPOUT.F"), fab = t("M.FV_AB(\"a1\")"),
                      yab = t("M.Y_AB(\"" + c + "\",\"a1\")"), zero = "AddTerm(int 0" + k;
    const std::vector<std::string> one = {
        "AddEquation(\"ZQ_Eqn497\"," + group, op(19), op(21), z, t("M.FV_OUT"), op(20), op(44), op(21), fab, yab,
        op(0), op(21), f, t("M.VAPOUT.Z_REV(\"" + c + "\")"), "AddConditional()",
        "AddCondExpress(" + s + ", \"ZQ_If140\", 1)", op(10), f, zero, "EndCondExpress(" + s + ")",
        "AddEquation(\"ZQ_Eqn498\"," + group, op(20), op(21), z, op(19), op(44), fab, op(0), t("EPS"), op(44),
        op(21), op(19), fab, t("EPS"), yab, op(0), "AddConditional()",
        "AddCondExpress(" + s + ", \"ZQ_If141\", 2)", op(5), op(11), f, zero, op(12), f, op(44), fab, op(0),
        "EndCondExpress(" + s + ")",
        "AddEquation(\"ZQ_Eqn499\"," + group, op(20), op(21), z, f, op(19), op(21), t("M.FV_OUT"),
        t("M.Y(\"" + c + "\")"), op(44), op(21), fab, yab, op(0), "AddConditional()", "AddConditional()"};
    expected.insert(expected.end(), one.begin(), one.end());
  }
  ASSERT_EQ(calls.size(), expected.size());
  for (size_t k = 0; k < calls.size(); ++k) EXPECT_EQ(calls[k], expected[k]) << k;
  // The enthalpy's chain names its conditions ZQ_If143 and ZQ_If144; four
  // branch ends per conditional equation, m + 3 rows for m components.
  int ends = 0;
  std::vector<std::string> conditions;
  for (const std::string& l : b.span("ZQ_Eqn496", "ZQ_Eqn512")) {
    ends += l == "AddConditional()";
    if (l.rfind("AddCondExpress(", 0) == 0) conditions.push_back(l.substr(l.find('"')));
  }
  EXPECT_EQ(ends, 4 * 3);
  EXPECT_EQ(conditions, (std::vector<std::string>{"\"ZQ_If140\", 1)", "\"ZQ_If141\", 2)", "\"ZQ_If140\", 1)",
                                                  "\"ZQ_If141\", 2)", "\"ZQ_If143\", 1)", "\"ZQ_If144\", 2)"}));
  EXPECT_EQ(b.index("ZQ_Eqn505") - b.index("ZQ_Eqn496"), 2 + 1 + 1);
  // The outlet reverses through its own chains only on a plain tray or
  // packing: panels (NHYPASS 3) keep the plain mixing forms.
  conformance::Config panels = Row("STAGE_B9_outlet_vapour_from_above");
  panels.options.push_back({"NHYPASS", KRValue(3)});
  const std::set<std::string> plain = Built(panels).names();
  EXPECT_TRUE(plain.count("ZQ_Eqn500") && plain.count("ZQ_Eqn504"));
  EXPECT_FALSE(plain.count("ZQ_Eqn497") || plain.count("ZQ_Eqn501"));

  // Branch 2 in force with 3 from above and an outlet of 2: the outlet
  // carries the vapour from above alone, 0.6 of benzene, whatever Y says.
  for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
           {"FV_AB(\"a1\")", 3.0}, {"Y_AB(\"BENZENE\",\"a1\")", 0.6}, {"VAPOUT.F", 2.0},
           {"VAPOUT.Z(\"BENZENE\")", 0.6}, {"Y(\"BENZENE\")", 0.2}}) {
    auto* q = dynamic_cast<ZQ_VarParam*>(b.fs.Find("M." + path));
    ASSERT_NE(q, nullptr) << path;
    q->SetValue(value);
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> res(static_cast<size_t>(b.prepared.equations), nan);
  b.model->Residuals(res.data(), b.model->m_firstGroup + 141, 0);
  const int row = b.index("ZQ_Eqn497");
  EXPECT_NEAR(res[static_cast<size_t>(row)], 0.0, 1e-12);
  double host = nan;
  ASSERT_TRUE(b.model->EquationRecord().EvaluateRow(row, host, -1, nullptr));
  EXPECT_NEAR(host, 0.0, 1e-12);
  // Off 0.6 the row no longer closes: (0.7 - 0.6) (3 + EPS).
  b.fs.SetValue("M.VAPOUT.Z(\"BENZENE\")", KRValue(0.7));
  b.model->Residuals(res.data(), b.model->m_firstGroup + 141, 0);
  EXPECT_NEAR(res[static_cast<size_t>(row)], 0.1 * 3.0, 1e-6);
}

// The balances with the outlet reversed and vapour leaving downwards
// through the inlet (no streams from above): the outlet brings back what
// its port carries backwards (Z_REV, H_REV), the inlet takes the outlet
// vapour down; summed by hand at a steady holdup.
TEST(StageEquations, ReversedOutletBalancesByHand) {
  Built b(Row("STAGE_B10_reverse_outlet_backwards"));
  ASSERT_TRUE(b.ok);
  ZQ_STAGE& s = *b.model;
  const char* comps[] = {"BENZENE", "TOLUENE"};
  const double zRev[] = {0.35, 0.65};
  for (int n = 0; n < 2; ++n) {
    s.VAPOUT.Z_REV(comps[n]).SetValue(zRev[n]);
    s.MC(comps[n]).DERIVATIVE().SetValue(0.0);
  }
  s.VAPOUT.H_REV.SetValue(41.0);
  s.E.DERIVATIVE().SetValue(0.0);
  ZQ_MATERIALPORT& feed = s.FON.CONNECTION("f1");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> res(static_cast<size_t>(b.prepared.equations), nan);
  b.model->Residuals(res.data(), b.model->m_firstGroup + 2, 0);
  ASSERT_LT(s.VAPOUT.F.v(), 0.0);
  ASSERT_LT(s.VAPIN.F.v(), 0.0);
  for (int n = 0; n < 2; ++n) {
    const char* i = comps[n];
    // In: liquid from above, the feed, the outlet's reversed vapour; out:
    // the liquid, the stage's vapour down through the inlet.
    const double in = s.LIQIN.F.v() * s.LIQIN.Z(i).v() + feed.F.v() * feed.Z(i).v() - s.VAPOUT.F.v() * zRev[n];
    const double out = s.LIQOUT.F.v() * s.LIQOUT.Z(i).v() - s.VAPIN.F.v() * s.VAPOUT.Z(i).v();
    EXPECT_NEAR(res[static_cast<size_t>(b.index("ZQ_Eqn12") + n)], -(in - out + s.RATE(i).v()), 1e-9) << i;
  }
  const double in = s.Q.v() + s.QENV.v() + s.LIQIN.F.v() * s.LIQIN.H.v() + feed.F.v() * feed.H.v() -
                    s.VAPOUT.F.v() * 41.0;
  const double out = s.LIQOUT.F.v() * s.LIQOUT.H.v() - s.VAPIN.F.v() * s.VAPOUT.H.v();
  EXPECT_NEAR(res[static_cast<size_t>(b.index("ZQ_Eqn16"))], -(in - out), 1e-9);
}

// The decanter top (DECONE 1, "Reflux-and-Distillate") with liquid from
// the stages above: its energy balance closes over every stream in and
// out, the liquid from above (FL_AB HL_AB = 6 x 8) among those in, forward
// ("ZQ_Eqn5") and with reverse flow ("ZQ_Eqn10").  At steady state the
// residual is what leaves less what enters: -(in - out).
TEST(StageEquations, DecanterTopEnergyBalanceTakesTheLiquidFromAbove) {
  const Options decanter = {{"DECONE", KRValue(1)},
                            {"SCOPT", KRValue("Reflux-and-Distillate")},
                            {"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}};
  const std::vector<Ends::Link> links = {{"M.LIQDRAW", "IN", "distl"}, {"OUT", "M.FAB", "a1"}};
  struct Case {
    const char* name;
    conformance::Config config;
    const char* equation;
  };
  const Case cases[] = {
      {"forward", Stage(decanter, Ends{links}), "ZQ_Eqn5"},
      {"reverse flow", Stage(decanter, Ends{links, false, {}, kReverse, true, {{"C0", 0.5}}}), "ZQ_Eqn10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Built b(c.config);
    ASSERT_TRUE(b.ok);
    ZQ_STAGE& s = *b.model;
    s.E.DERIVATIVE().SetValue(0.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> res(static_cast<size_t>(b.prepared.equations), nan);
    b.model->Residuals(res.data(), 0, 0);
    const int row = b.index(c.equation);
    ASSERT_GE(row, 0);
    ZQ_MATERIALPORT& distillate = s.LIQDRAW.CONNECTION("distl");
    const double above = s.FL_AB("a1").v() * s.HL_AB("a1").v();
    ASSERT_DOUBLE_EQ(above, 48.0);
    ASSERT_GT(s.VAPIN.F.v(), 0.0);
    ASSERT_GT(s.FV_OUT.v(), 0.0);
    const double in = s.Q.v() + s.QENV.v() + s.LIQIN.F.v() * s.LIQIN.H.v() + s.VAPIN.F.v() * s.VAPIN.H.v() + above;
    const double out = s.LIQOUT.F.v() * s.LIQOUT.H.v() + s.FV_OUT.v() * s.HV.v() +
                       (distillate.F.v() + s.FL_OVER("distl").v()) * s.HL.v();
    EXPECT_NEAR(res[static_cast<size_t>(row)], -(in - out), 1e-9);
  }
}

// The subcooled reflux with true components takes the flow the port
// carries before generation: FIN_SUB = 10 (1 - (0.01 - 0.03)).
TEST(StageEquations, SubcooledTrueFlowWorkedByHand) {
  Built b(Row("STAGE_B4_reflux_subcooled_true_components"));
  ASSERT_TRUE(b.ok);
  ZQ_STAGE& s = *b.model;
  s.GEN_SUB("BENZENE").SetValue(0.01);
  s.GEN_SUB("TOLUENE").SetValue(-0.03);
  s.LIQDRAW.CONNECTION("reflux").F.SetValue(10.0);
  s.FIN_SUB.SetValue(7.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> res(static_cast<size_t>(b.prepared.equations), nan);
  std::vector<double> jac(static_cast<size_t>(b.prepared.nonZeros), nan);
  b.model->Residuals(res.data(), 0, 0);
  b.model->Jacobian(jac.data(), 0, 0);
  const int row = b.index("ZQ_Eqn385");
  EXPECT_NEAR(res[static_cast<size_t>(row)], 7.0 - 10.2, 1e-12);
  std::vector<double> entries;
  const auto& nz = b.model->EquationRecord().nonZeros;
  for (size_t k = 0; k < nz.size(); ++k)
    if (nz[k].equation == row) entries.push_back(jac[k]);
  ASSERT_EQ(entries.size(), 4u);
  const double expected[] = {1.0, -1.02, 10.0, 10.0};
  for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(entries[k], expected[k], 1e-12) << k;
}

// Without components: set-up and pattern agree, block 1 holds M alone and
// the balances of block 2 are the energy balance only.
TEST(StageEquations, EmptyComponentList) {
  conformance::Config c = Row("STAGE_A1_defaults");
  c.components = "";
  Built b(c);
  ASSERT_TRUE(b.ok);
  EXPECT_EQ(b.prepared.setupEquations, b.prepared.equations);
  EXPECT_EQ(b.prepared.setupNonZeros, b.prepared.nonZeros);
  EXPECT_EQ(b.tree("ZQ_Eqn1"),
            (std::vector<std::string>{"AddOp(20)", "AddTerm(M.M)", "AddOp(44)", "AddOp(0)"}));
  const std::set<std::string> names = b.names();
  EXPECT_FALSE(names.count("ZQ_Eqn2"));
  EXPECT_FALSE(names.count("ZQ_Eqn17"));
  EXPECT_TRUE(names.count("ZQ_Eqn6"));
}

// Equations worked by hand: the residual and the entries, in term order, of
// one block evaluated alone.
TEST(StageEquations, ValuesWorkedByHand) {
  struct Case {
    const char* row;
    int block;
    std::vector<std::pair<std::string, double>> values;
    double residual;                // of the block's last equation
    std::vector<double> entries;    // its entries, the block's last ones
  };
  const Case cases[] = {
      // Heat to the environment: QENV = -6 solves it.
      {"STAGE_A2_middle_stage", 118,
       {{"UENV", 0.005}, {"AENV", 20.0}, {"UCF6", 1.0}, {"TAMB", 20.0}, {"T", 80.0}, {"QENV", -6.0}},
       0.0, {1.0, 1200.0, 0.3, 6.0, -0.1, 0.1}},
      // The liquid head of the drum: PHEAD = 0.1569064 solves it.
      {"STAGE_A4_reflux_drum_flat", 62,
       {{"RHOML", 800.0}, {"VESHEAD", 1.5}, {"LEVEL", 0.5}, {"PHEAD", 0.0}},
       -0.1569064, {1.0, -0.000196133, -0.016, -0.0784532, -0.0784532, -15690.64}},
      // The decanter distillate's volume: 0.07 (2 + 3) = 2 / 10 + 3 / 20.
      {"STAGE_B6_decanter", 120,
       {{"FL1DIST_DRW", 2.0}, {"FL2DIST_DRW", 3.0}, {"RHOL1D", 10.0}, {"RHOL2D", 20.0},
        {"LIQDRAW.CONNECTION(\"distl\").V", 0.07}},
       0.0, {5.0, 0.07, 0.07, -0.1, 0.02, -0.05, 0.0075}},
      // The flow-weighted entering vapour of toluene: 0.6 (3 + 1) = 3 0.5
      // + 1 0.9; the sum's flows, then each feed's pair; the branch not
      // taken keeps its four places at 0.
      {"STAGE_murphree_last_two_feeds", 5,
       {{"PFLASH2(1).YIN(\"TOLUENE\")", 0.6}, {"FV_ON(\"f1\")", 3.0}, {"FV_ON(\"f2\")", 1.0},
        {"Y_ON(\"TOLUENE\",\"f1\")", 0.5}, {"Y_ON(\"TOLUENE\",\"f2\")", 0.9}},
       0.0, {4.0, 0.6, 0.6, -0.5, -3.0, -0.9, -1.0, 0.0, 0.0, 0.0, 0.0}},
      // Below EPS the plain mean: 2 0.6 - (0.5 + 0.9), NONS with its own entry.
      {"STAGE_murphree_last_two_feeds_no_vapour", 5,
       {{"PFLASH2(1).YIN(\"TOLUENE\")", 0.6}, {"Y_ON(\"TOLUENE\",\"f1\")", 0.5},
        {"Y_ON(\"TOLUENE\",\"f2\")", 0.9}},
       -0.2, {0.6, 2.0, -1.0, -1.0}},
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const Case& c : cases) {
    Built b(Row(c.row));
    ASSERT_TRUE(b.ok) << c.row;
    for (const auto& [path, value] : c.values) {
      auto* q = dynamic_cast<ZQ_VarParam*>(b.fs.Find(path == "UCF6" || path == "TAMB" ? path : "M." + path));
      ASSERT_NE(q, nullptr) << path << ": " << b.fs.Error();
      q->SetValue(value);
    }
    const int group = b.model->m_firstGroup + c.block;
    std::vector<double> res(static_cast<size_t>(b.prepared.equations), nan);
    std::vector<double> jac(static_cast<size_t>(b.prepared.nonZeros), nan);
    b.model->Residuals(res.data(), group, 0);
    b.model->Jacobian(jac.data(), group, 0);
    std::vector<double> written, entries;
    for (double r : res)
      if (!std::isnan(r)) written.push_back(r);
    for (double e : jac)
      if (!std::isnan(e)) entries.push_back(e);
    ASSERT_FALSE(written.empty()) << c.row;
    EXPECT_NEAR(written.back(), c.residual, 1e-9) << c.row;
    ASSERT_GE(entries.size(), c.entries.size()) << c.row;
    const std::vector<double> last(entries.end() - static_cast<long>(c.entries.size()), entries.end());
    for (size_t k = 0; k < last.size(); ++k)
      EXPECT_NEAR(last[k], c.entries[k], 1e-9 * std::max(1.0, std::fabs(c.entries[k]))) << c.row << " entry " << k;
  }
}

// A feed named in ONS without a connection on FON: the set-up fails with
// the stage, the member and the index named.
TEST(StageEquations, FeedNameWithoutConnection) {
  vandor_test::InstalledMessageLog messages;
  conformance::Config c = Row("STAGE_A6_packed_with_feed");
  c.prepare = Ends{};
  Built b(c);
  EXPECT_FALSE(b.ok);
  std::string all;
  for (const std::string& t : messages.texts) all += t + "\n";
  EXPECT_NE(all.find("M.FON"), std::string::npos) << all;
  EXPECT_NE(all.find("f1"), std::string::npos) << all;
}

// The packed middle stage with one feed, solved at steady state: 100 kmol/h
// of benzene and toluene 50/50, its enthalpy that of its own equilibrium at
// 95 °C and 1.01325 bar; the stage at that pressure, adiabatic.
conformance::Config FeedFlash() {
  conformance::Config c = Row("STAGE_A6_packed_with_feed");
  Ends ends{{{"OUT", "M.FON", "f1"}}};
  ends.point = false;  // the types' defaults are the better start
  c.prepare = ends;
  return c;
}
// What is fixed of the feed's flash: the feed at its source (flow,
// composition and the port values no equation of the stage sets), the
// feed's flash temperature and pressure ratio, the outlet pressure, no
// pressure difference, no liquid from above and the inlet streams'
// compositions and enthalpies (they enter with no flow), the duty and the
// geometry.
std::vector<std::pair<std::string, double>> FeedFlashFixed() {
  return {{"END0.OUT.F", 100.0}, {"END0.OUT.Z(\"BENZENE\")", 0.5}, {"END0.OUT.Z(\"TOLUENE\")", 0.5},
          {"END0.OUT.T", 95.0}, {"END0.OUT.P", 1.01325}, {"END0.OUT.V", 0.1}, {"END0.OUT.FRAC", 1.0},
          {"M.T_ONC(\"f1\")", 95.0}, {"M.P_RATON(\"f1\")", 1.0}, {"M.VAPOUT.P", 1.01325},
          {"M.P_DIFF", 0.0}, {"M.LIQIN.F", 0.0}, {"M.LIQIN.H", 0.0}, {"M.LIQIN.Z(\"BENZENE\")", 0.5},
          {"M.LIQIN.Z(\"TOLUENE\")", 0.5}, {"M.VAPIN.H", 0.0}, {"M.VAPIN.Z(\"BENZENE\")", 0.5},
          {"M.VAPIN.Z(\"TOLUENE\")", 0.5}, {"M.DIAM", 1.0}, {"M.HT", 0.6}, {"M.STAGEAREA", 0.6},
          {"M.L_WEIR", 0.7}, {"M.HT_WEIR", 0.05}, {"M.EFFO", 1.0}, {"M.QR", 0.0}};
}

// At 95 °C the feed's own flash needs no duty (`startIsTheFlash`); a
// reaction moves the composition and the enthalpy off it.
void SolveFeedFlash(Built& b, bool startIsTheFlash = true) {
  ASSERT_TRUE(b.ok);
  zek::Flowsheet& fs = b.fs;
  ZQ_STAGE& s = *b.model;
  for (const auto& [path, value] : FeedFlashFixed()) {
    ASSERT_TRUE(fs.SetSpec(path, ZQ_Fixed)) << path << ": " << fs.Error();
    ASSERT_TRUE(fs.SetValue(path, KRValue(value))) << path << ": " << fs.Error();
  }
  // A start: the stage held at 95 °C with its duty free, which lands on
  // the split; then the duty fixed at 0 and the temperature solved.
  ASSERT_TRUE(fs.SetSpec("M.T", ZQ_Fixed));
  ASSERT_TRUE(fs.SetSpec("M.QR", ZQ_Free));
  s.T.SetValue(95.0);
  for (auto& [path, value] : std::vector<std::pair<std::string, double>>{
           {"M.LIQOUT.F", 62.0}, {"M.FV_OUT", 38.0}, {"M.VAPOUT.F", 38.0}, {"M.X(\"BENZENE\")", 0.416},
           {"M.X(\"TOLUENE\")", 0.584}, {"M.Y(\"BENZENE\")", 0.637}, {"M.Y(\"TOLUENE\")", 0.363},
           {"M.LEVEL_TRAY", 0.0625}, {"M.LEVEL", 0.0625}, {"M.VL", 0.0375}, {"M.QL_OUT", 6.5}})
    ASSERT_TRUE(fs.SetValue(path, KRValue(value))) << path;
  zek::SolveResult start = zek::SolveSteadyState(fs);
  ASSERT_TRUE(start.ok) << start.message;
  if (startIsTheFlash) {
    EXPECT_NEAR(s.QR.v(), 0.0, 1e-10);
  }
  ASSERT_TRUE(fs.SetSpec("M.T", ZQ_Free));
  ASSERT_TRUE(fs.SetSpec("M.QR", ZQ_Fixed));
  s.QR.SetValue(0.0);
  s.T.SetValue(94.0);
  zek::SolveResult r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.equations, r.unknowns);
}

// The result is the adiabatic flash of the feed.
TEST(StageEquations, SteadyStateIsTheAdiabaticFlashOfTheFeed) {
  Built b(FeedFlash());
  ASSERT_NO_FATAL_FAILURE(SolveFeedFlash(b));
  ZQ_STAGE& s = *b.model;

  const double F = 100.0, L = s.LIQOUT.F.v(), V = s.VAPOUT.F.v();
  EXPECT_NEAR(s.T.v(), 95.0, 1e-8);
  EXPECT_NEAR(L + V, F, 1e-10 * F);
  for (const char* c : {"BENZENE", "TOLUENE"})
    EXPECT_NEAR(L * s.X(c).v() + V * s.Y(c).v(), F * 0.5, 1e-10 * F) << c;
  EXPECT_NEAR(L * s.HL.v() + V * s.HV.v(), F * s.FON.CONNECTION("f1").H.v(),
              1e-10 * F * std::fabs(s.HV.v()));

  // The split from the package's own vapour pressures (ideal liquid):
  // Rachford-Rice by bisection; T is the bubble point of x and the dew
  // point of y.
  std::vector<const ferrant::ComponentData*> comps = {ferrant::FindComponent("BENZENE"),
                                                      ferrant::FindComponent("TOLUENE")};
  ferrant::PropertyPackage package(comps);
  const std::vector<double> half = {0.5, 0.5};
  const auto k = package.KValues(95.0, 1.01325, half);
  auto rr = [&](double beta) {
    double sum = 0.0;
    for (const auto& ki : k) sum += 0.5 * (ki.v - 1.0) / (1.0 + beta * (ki.v - 1.0));
    return sum;
  };
  double lo = 0.0, hi = 1.0;
  for (int it = 0; it < 200; ++it) ((rr(0.5 * (lo + hi)) > 0.0) ? lo : hi) = 0.5 * (lo + hi);
  EXPECT_NEAR(V / F, 0.5 * (lo + hi), 1e-8);
  EXPECT_NEAR(k[0].v * s.X("BENZENE").v() + k[1].v * s.X("TOLUENE").v(), 1.0, 1e-9);
  EXPECT_NEAR(s.Y("BENZENE").v() / k[0].v + s.Y("TOLUENE").v() / k[1].v, 1.0, 1e-9);

  // The crest over the weir carries the liquid outflow.
  const double crest = 0.2104 * 0.7 * std::pow(1000.0 * (s.LEVEL_TRAY.v() - 0.05), 1.5);
  EXPECT_NEAR(s.QL_OUT.v(), crest, 1e-10 * crest);
  EXPECT_NEAR(s.QL_OUT.v(), L / s.RHOL.v(), 1e-10 * crest);
}

// True components without reactions solve to the same stage: the
// chemistry generates nothing, so the true holdup is the apparent one.
TEST(StageEquations, TrueComponentsWithoutReactionsSolveAsApparent) {
  Built plain(FeedFlash());
  ASSERT_NO_FATAL_FAILURE(SolveFeedFlash(plain));
  Ends ends{{{"OUT", "M.FON", "f1"}}};
  ends.point = false;
  Built b(TrueComponents(Row("STAGE_A6_packed_with_feed").options, ends));
  ZQ_STAGE& s = *b.model;
  // The build tells the stage's electrolyte flash the phases and the
  // chemistry, in the round after the flash appears.
  ASSERT_EQ(s.ZQ_PEFLASH2_SET1.v().SetSize(), 1);
  EXPECT_EQ(std::string(s.PEFLASH2(1).VALIDPHASES.v()), "Vapor-Liquid");
  EXPECT_EQ(std::string(s.PEFLASH2(1).CHEMID.v()), "Chemistry.C1");
  EXPECT_EQ(std::string(s.PEFLASH2ON(1, "f1").CHEMID.v()), "Chemistry.C1");
  ASSERT_NO_FATAL_FAILURE(SolveFeedFlash(b));
  ZQ_STAGE& p = *plain.model;
  EXPECT_NEAR(s.T.v(), p.T.v(), 1e-10);
  EXPECT_NEAR(s.LIQOUT.F.v(), p.LIQOUT.F.v(), 1e-10);
  EXPECT_NEAR(s.VAPOUT.F.v(), p.VAPOUT.F.v(), 1e-10);
  for (const char* i : {"BENZENE", "TOLUENE"}) {
    EXPECT_NEAR(s.X(i).v(), p.X(i).v(), 1e-10) << i;
    EXPECT_NEAR(s.Y(i).v(), p.Y(i).v(), 1e-10) << i;
    EXPECT_NEAR(s.MC(i).v(), p.MC(i).v(), 1e-10) << i;
    EXPECT_NEAR(s.MC(i).v(), s.MCP(i).v(), 1e-12) << i;
    EXPECT_EQ(s.RATEELEC(i).v(), 0.0) << i;
  }
}

// Murphree on the last stage with one feed: the vapour entering the stage's
// flash is the feed's vapour, and the vapour leaving goes 0.7 of the way
// from it to the vapour in equilibrium with the liquid (Raoult's law with
// the package's vapour pressures at the solved P), the stage held at 93 °C
// below the feed's 95 °C.
TEST(StageEquations, MurphreeVapourGoesThePartWayToEquilibrium) {
  conformance::Config c = FeedFlash();
  c.options = {{"STAGENUMBER", KRValue(3)},
               {"STAGETYPE", KRValue(2)},
               {"ONS", ZQ_StrSetValue("f1\"")},
               {"EFFTYPE", KRValue("Murphree")}};
  Built b(c);
  ASSERT_TRUE(b.ok);
  ZQ_STAGE& s = *b.model;
  ASSERT_TRUE(b.fs.SetValue("M.PFLASH2(1).EFF", KRValue(0.7)));
  ASSERT_NO_FATAL_FAILURE(SolveFeedFlash(b));
  // Then the stage cooled to 93 °C, away from the feed's own equilibrium.
  ASSERT_TRUE(b.fs.SetSpec("M.T", ZQ_Fixed));
  ASSERT_TRUE(b.fs.SetSpec("M.QR", ZQ_Free));
  s.T.SetValue(93.0);
  const zek::SolveResult r = zek::SolveSteadyState(b.fs);
  ASSERT_TRUE(r.ok) << r.message;
  std::vector<const ferrant::ComponentData*> comps = {ferrant::FindComponent("BENZENE"),
                                                      ferrant::FindComponent("TOLUENE")};
  ferrant::PropertyPackage package(comps);
  const std::vector<double> x = {s.X("BENZENE").v(), s.X("TOLUENE").v()};
  const auto k = package.KValues(s.T.v(), s.P.v(), x);
  double total = 0.0;
  for (size_t n = 0; n < 2; ++n) {
    const char* i = n == 0 ? "BENZENE" : "TOLUENE";
    const double yin = s.Y_ON(i, "f1").v();
    EXPECT_NEAR(s.PFLASH2(1).YIN(i).v(), yin, 1e-12) << i;
    EXPECT_NEAR(s.Y(i).v(), yin + 0.7 * (k[n].v * x[n] - yin), 1e-9) << i;
    total += s.Y(i).v();
  }
  EXPECT_NEAR(total, 1.0, 1e-10);
  // Short of equilibrium: the vapour is not at its dew point.
  EXPECT_GT(std::fabs(s.Y("BENZENE").v() - k[0].v * x[0]), 1e-4);
}

// The stage's runs, each at the tolerances of its case (absTol a
// hundredth of relTol).
class StageEquationsRun : public ::testing::TestWithParam<double> {
 protected:
  zek::IntegrationOptions Held() const {
    zek::IntegrationOptions o;
    o.relTol = GetParam();
    o.absTol = 1e-2 * GetParam();
    return o;
  }
};

// The solved stage run from its steady start after a step of the feed (more
// of it, and leaner in benzene): at a long time, many times the holdup's
// residence time, it sits at the steady state of the new conditions, which
// a steady-state solve from there leaves where it is.  Two hours are
// several hundred residence times (0.36 kmol of liquid over 80 kmol/h), so
// what is left of the transient is far below any tolerance, and a state
// at rest is a fixed point of every step: the run ends on the steady
// state to within its own tolerance (the solve leaves it exactly where it
// is at each one).
class StageFeedStepRun : public StageEquationsRun {};
TEST_P(StageFeedStepRun, FeedStepEndsAtTheNewSteadyState) {
  const double relTol = GetParam();
  Built b(FeedFlash());
  ASSERT_NO_FATAL_FAILURE(SolveFeedFlash(b));
  zek::Flowsheet& fs = b.fs;
  ZQ_STAGE& s = *b.model;
  zek::IntegrationOptions o = Held();
  o.start = zek::IntegrationOptions::Start::Steady;
  zek::Integrator run(fs, o);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const double level0 = s.LEVEL_TRAY.v();
  for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
           {"END0.OUT.F", 130.0}, {"END0.OUT.Z(\"BENZENE\")", 0.45}, {"END0.OUT.Z(\"TOLUENE\")", 0.55}})
    ASSERT_TRUE(fs.SetValue(path, KRValue(value))) << path;
  ASSERT_TRUE(run.IntegrateTo(2.0)) << run.Report().Summary();
  EXPECT_GT(run.Report().steps, 10);
  std::vector<ZQ_VarParam*> watched = {&s.T, &s.LIQOUT.F, &s.VAPOUT.F, &s.LEVEL_TRAY, &s.E};
  for (const char* c : {"BENZENE", "TOLUENE"}) watched.insert(watched.end(), {&s.X(c), &s.Y(c), &s.MC(c)});
  std::vector<double> integrated;
  for (ZQ_VarParam* q : watched) integrated.push_back(q->Value());
  EXPECT_GT(s.LEVEL_TRAY.v(), level0);  // more liquid over the weir
  zek::SolveResult r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  for (size_t k = 0; k < watched.size(); ++k)
    EXPECT_NEAR(integrated[k], watched[k]->Value(), relTol * std::max(1.0, std::fabs(integrated[k])))
        << watched[k]->PathName();
  EXPECT_NEAR(s.LIQOUT.F.v() + s.VAPOUT.F.v(), 130.0, 1e-9 * 130.0);
  EXPECT_NEAR(s.LIQOUT.F.v() * s.X("BENZENE").v() + s.VAPOUT.F.v() * s.Y("BENZENE").v(), 130.0 * 0.45,
              1e-9 * 130.0);
}

// The same stage, larger, closed (no feed, nothing leaves: VAPOUT.F fixed
// at 0 and the weir above any level) and heated by 0.1 GJ/h, to be run for
// an hour from given values: the holdups (specification 2 by the stage's
// own assignments) and, with `givenT`, T.
void ClosedHeatedStage(Built& b, bool givenT) {
  ASSERT_TRUE(b.ok);
  zek::Flowsheet& fs = b.fs;
  const std::vector<std::pair<std::string, double>> fixed = {
      {"M.VAPOUT.F", 0.0}, {"M.P_DIFF", 0.0}, {"M.LIQIN.F", 0.0}, {"M.LIQIN.H", 0.0},
      {"M.LIQIN.Z(\"BENZENE\")", 0.5}, {"M.LIQIN.Z(\"TOLUENE\")", 0.5}, {"M.VAPIN.H", 0.0},
      {"M.VAPIN.Z(\"BENZENE\")", 0.5}, {"M.VAPIN.Z(\"TOLUENE\")", 0.5}, {"M.DIAM", 2.0},
      {"M.HT", 2.0}, {"M.STAGEAREA", 3.0}, {"M.L_WEIR", 0.7}, {"M.HT_WEIR", 10.0}, {"M.EFFO", 1.0},
      {"M.QR", 0.1}};
  for (const auto& [path, value] : fixed) {
    ASSERT_TRUE(fs.SetSpec(path, ZQ_Fixed)) << path << ": " << fs.Error();
    ASSERT_TRUE(fs.SetValue(path, KRValue(value))) << path << ": " << fs.Error();
  }
  if (givenT) {
    ASSERT_TRUE(fs.SetSpec("M.T", ZQ_Initial));
  }
  for (auto& [path, value] : std::vector<std::pair<std::string, double>>{
           {"M.T", 95.0}, {"M.MC(\"BENZENE\")", 5.0}, {"M.MC(\"TOLUENE\")", 5.5},
           {"M.X(\"BENZENE\")", 0.45}, {"M.X(\"TOLUENE\")", 0.55}, {"M.Y(\"BENZENE\")", 0.67},
           {"M.Y(\"TOLUENE\")", 0.33}, {"M.LEVEL_TRAY", 0.37}, {"M.LEVEL", 0.37}, {"M.VL", 1.1}})
    ASSERT_TRUE(fs.SetValue(path, KRValue(value))) << path;
}
conformance::Config ClosedStage() {
  conformance::Config c = Row("STAGE_A6_packed_with_feed");
  c.options = {{"STAGENUMBER", KRValue(2)}, {"STAGETYPE", KRValue(2)}};
  Ends ends;
  ends.point = false;
  c.prepare = ends;
  return c;
}

// The closed stage with T given: the internal energy rises by exactly the
// heat (a constant derivative, which every step follows exactly), the
// holdups stay (no flow at all), T and P rise: the same bounds at every
// tolerance (the runs end within 1e-13 of them).
TEST_P(StageEquationsRun, ClosedStageHeatedForAnHour) {
  Built b(ClosedStage());
  ASSERT_NO_FATAL_FAILURE(ClosedHeatedStage(b, true));
  ZQ_STAGE& s = *b.model;
  zek::Integrator run(b.fs, Held());
  ASSERT_TRUE(run.Record("M.T"));
  ASSERT_TRUE(run.Record("M.P"));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const double e0 = s.E.v(), mb = s.MC("BENZENE").v(), mt = s.MC("TOLUENE").v();
  ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
  EXPECT_NEAR(s.E.v() - e0, 0.1, 1e-9);
  EXPECT_NEAR(s.MC("BENZENE").v(), mb, 1e-12);
  EXPECT_NEAR(s.MC("TOLUENE").v(), mt, 1e-12);
  EXPECT_NEAR(s.Q.v(), 0.1, 1e-12);  // inside the band: the duty passes unchanged
  for (int k : {0, 1}) {
    const std::vector<double>& x = run.Series(k);
    EXPECT_GE(x.size(), 3u);
    for (size_t i = 1; i < x.size(); ++i) EXPECT_GT(x[i], x[i - 1]) << k << " at " << i;
  }
}

std::string TolerancesName(const ::testing::TestParamInfo<double>& i) {
  return "relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(i.param))));
}
INSTANTIATE_TEST_SUITE_P(Tolerances, StageEquationsRun, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10), TolerancesName);
INSTANTIATE_TEST_SUITE_P(Tolerances, StageFeedStepRun, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10), TolerancesName);

// Without T given the integrator names the state left without a condition.
TEST(StageEquations, ClosedStageWithoutTGivenNamesTheState) {
  Built b(ClosedStage());
  ASSERT_NO_FATAL_FAILURE(ClosedHeatedStage(b, false));
  zek::Integrator run(b.fs);
  EXPECT_FALSE(run.Start());
  const std::string& why = run.Report().message;
  EXPECT_NE(why.find("3 state(s): M.MC(\"BENZENE\") M.MC(\"TOLUENE\") M.E"), std::string::npos) << why;
  EXPECT_NE(why.find("one of: M.E"), std::string::npos) << why;
  // Or the state without a condition starts at rest; the unknown the
  // matching leaves over follows the block it lies in.
  EXPECT_NE(why.find("start at rest (specification 8) one of: M.E"), std::string::npos) << why;
  const size_t left = why.find("; variables without an equation:");
  EXPECT_NE(left, std::string::npos) << why;
  EXPECT_LT(why.find("; the under-determined block"), left) << why;
}

// A plain liquid draw's fraction and overflow: the draw-limiting procedure
// bound to 1.0, VL, F_MAX, V_HEEL, V, DEL_VL, DEL_VU and the liquid form 1,
// giving the connection's FRAC and the draw's FL_OVER.
// A steady stage whose duty is fixed by default and whose holdup the user
// fixes as well has one equation too many.  The equation a matching leaves
// over is a connection of the feed, far from either specification; the
// over-determined block around it holds both, and the report names them.
// Freeing the duty squares the system again.
TEST(StageEquations, HoldupFixedBesideTheDutyNamesBoth) {
  Built b(FeedFlash());
  ASSERT_TRUE(b.ok);
  zek::Flowsheet& fs = b.fs;
  for (const auto& [path, value] : FeedFlashFixed()) {
    ASSERT_TRUE(fs.SetSpec(path, ZQ_Fixed)) << path << ": " << fs.Error();
    ASSERT_TRUE(fs.SetValue(path, KRValue(value))) << path << ": " << fs.Error();
  }
  ASSERT_TRUE(fs.SetSpec("M.M", ZQ_Fixed));
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("not square"), std::string::npos) << r.message;
  const size_t block = r.message.find("; the over-determined block");
  ASSERT_NE(block, std::string::npos) << r.message;
  const size_t given = r.message.find("its fixed or specified variables:", block);
  ASSERT_NE(given, std::string::npos) << r.message;
  for (const char* named : {"\n  M.QR (fixed)", "\n  M.M (fixed)"})
    EXPECT_NE(r.message.find(named, given), std::string::npos) << named << " in " << r.message;

  ASSERT_TRUE(fs.SetSpec("M.QR", ZQ_Free));
  if (fs.NeedsBuild()) {
    ASSERT_TRUE(fs.Build().ok) << fs.Error();
  }
  zek::Assembly freed(fs);
  EXPECT_TRUE(freed.Assemble()) << freed.Error();
}

// The top stage as a reflux drum, closed, its holdups held by its own
// assignments and its temperature given at the start: with the duty fixed
// by default the start is square.  With the duty free the start is one
// condition short and the duty is what it lacks: the report offers the
// duty (and the heat that follows from it) for an initial value, and the
// energy started at rest, but not the energy's initial value, which the
// temperature and the holdups already set.  Given, the duty squares the
// start.
TEST(StageEquations, DrumStartedWithItsDutyFreeOffersTheDuty) {
  conformance::Config c = Row("STAGE_A6_packed_with_feed");
  c.options = {{"STAGENUMBER", KRValue(1)}, {"STAGETYPE", KRValue(1)}};
  Ends ends;
  ends.point = false;
  c.prepare = ends;
  Built b(c);
  ASSERT_TRUE(b.ok);
  zek::Flowsheet& fs = b.fs;
  // The vapour from below (none reaches a drum) and the vapour inlet's
  // flow variable that no equation of the top stage sets.
  const std::vector<std::pair<std::string, double>> fixed = {
      {"M.VAPOUT.F", 0.0}, {"M.P_DIFF", 0.0}, {"M.LIQIN.F", 0.0}, {"M.LIQIN.H", 0.0},
      {"M.LIQIN.Z(\"BENZENE\")", 0.5}, {"M.LIQIN.Z(\"TOLUENE\")", 0.5}, {"M.VAPIN.F", 0.0},
      {"M.VAPIN.H", 0.0}, {"M.VAPIN.Z(\"BENZENE\")", 0.5}, {"M.VAPIN.Z(\"TOLUENE\")", 0.5},
      {"M.FV_INP", 0.0}, {"M.DIAM", 2.0}, {"M.HT", 2.0}, {"M.STAGEAREA", 3.0}, {"M.L_WEIR", 0.7},
      {"M.HT_WEIR", 10.0}, {"M.EFFO", 1.0}, {"M.QR", 0.1}};
  for (const auto& [path, value] : fixed) {
    ASSERT_TRUE(fs.SetSpec(path, ZQ_Fixed)) << path << ": " << fs.Error();
    ASSERT_TRUE(fs.SetValue(path, KRValue(value))) << path << ": " << fs.Error();
  }
  ASSERT_TRUE(fs.SetSpec("M.T", ZQ_Initial));
  auto start = [&fs]() {
    if (fs.NeedsBuild()) {
      EXPECT_TRUE(fs.Build().ok) << fs.Error();
    }
    zek::Assembly init(fs, zek::Phase::Initial);
    const bool square = init.Assemble();
    return std::make_pair(square, init.Error());
  };
  const auto fixedDuty = start();
  EXPECT_TRUE(fixedDuty.first) << fixedDuty.second;

  ASSERT_TRUE(fs.SetSpec("M.QR", ZQ_Free));
  const auto [square, why] = start();
  EXPECT_FALSE(square);
  EXPECT_NE(why.find("3 state(s): M.MC(\"BENZENE\") M.MC(\"TOLUENE\") M.E, 3 initial condition(s)"),
            std::string::npos) << why;
  const size_t offered = why.find("give an initial value (specification 2) to one of:");
  ASSERT_NE(offered, std::string::npos) << why;
  const std::string values = why.substr(offered, why.find(", or ", offered) - offered) + " ";
  for (const char* named : {" M.QR", " M.Q", " M.OUT_HS.Q"})
    EXPECT_NE(values.find(std::string(named) + " "), std::string::npos) << named << " in " << why;
  EXPECT_EQ(values.find(" M.E "), std::string::npos) << why;
  EXPECT_NE(why.find(", or start at rest (specification 8) one of: M.E;"), std::string::npos) << why;

  ASSERT_TRUE(fs.SetSpec("M.QR", ZQ_Initial));
  const auto givenDuty = start();
  EXPECT_TRUE(givenDuty.first) << givenDuty.second;
}

TEST(StageEquations, LiquidDrawBinding) {
  Built b(Row("STAGE_A2_middle_stage"));
  ASSERT_TRUE(b.ok);
  ZQ_STAGE& s = *b.model;
  const int first = b.index("ZQ_Eqn391[1]");
  ASSERT_GE(first, 0);
  EXPECT_EQ(b.index("ZQ_Eqn391[2]"), first + 1);
  auto* p = dynamic_cast<ZQProc_PCHAIRX*>(s.ProcedureEquation(first + 1, 337770472));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Mode(), 5);
  EXPECT_FALSE(p->ByReference(0));
  EXPECT_EQ(p->GetRealArg(0), 1.0);
  EXPECT_FALSE(p->ByReference(7));
  EXPECT_EQ(p->GetIntegerArg(7), 1);
  const std::vector<ZQ_VarParam*> bound = {&s.VL, &*s.F_MAX, &*s.V_HEEL, &s.V, &*s.DEL_VL, &*s.DEL_VU,
                                           &s.LIQDRAW.CONNECTION("d1").FRAC, &s.FL_OVER("d1")};
  EXPECT_EQ(p->m_variables, bound);
}

}  // namespace

// The user kinetics routine's arguments, every one by reference, in the
// order the routine reads them; the coefficients reaction by reaction, components
// fastest; the user vectors over 1..their sizes (empty at 0); the rates
// last.
TEST(StageEquations, UserKineticsBinding) {
  struct Case {
    const char* row;
    const char* equation;
    int site;
  };
  for (const Case& c : {Case{"STAGE_C7_user_vapour_liquid", "ZQ_Eqn302[1_1]", 337708696},
                        Case{"STAGE_C7_user_true_components", "ZQ_Eqn303[1_1]", 337710952},
                        Case{"STAGE_C7_user_two_liquids", "ZQ_Eqn305[1_1]", 337713896}}) {
    SCOPED_TRACE(c.row);
    Built b(Row(c.row));
    ASSERT_TRUE(b.ok);
    ZQ_STAGE& s = *b.model;
    const int first = b.index(c.equation);
    ASSERT_GE(first, 0);
    auto* p = s.ProcedureEquation(first + 1, c.site);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Mode(), 10);
    const bool three = std::string(c.equation).rfind("ZQ_Eqn305", 0) == 0;
    const bool trueComponents = std::string(c.equation).rfind("ZQ_Eqn303", 0) == 0;
    std::vector<ZQ_VarParam*> bound = {&s.RCTID, &s.STAGENUMBER, &s.T, &s.P, &s.VF};
    if (three) bound.insert(bound.end(), {&s.LF1, &s.LF2});
    bound.push_back(&s.F_OUT);
    const char* const comps[] = {"BENZENE", "TOLUENE"};
    for (auto* x : three ? std::vector<ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION>*>{&s.X1, &s.X2}
                         : std::vector<ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION>*>{&s.X})
      for (const char* i : comps) bound.push_back(&(*x)(i));
    for (const char* i : comps) bound.push_back(&s.Y(i));
    for (int n : {1, 2})
      for (const char* i : comps) bound.push_back(&s.COEF(i, n));
    bound.insert(bound.end(), {&s.LHOLDBASIS, &s.LIQREACHOLDUP, &s.RESTIMEL, &s.VHOLDBASIS, &s.VAPREACHOLDUP,
                               &s.RESTIMEV});
    if (three)
      for (auto* v : {&s.INTV, &s.REALV, &s.INTBV, &s.REALBV})
        for (int n : {1, 2, 3}) bound.push_back(&(*v)(n));
    bound.insert(bound.end(), {&s.NINTW, &s.NREALW});
    for (const char* i : comps) bound.push_back(trueComponents ? &s.RATEU(i) : &s.RATE(i));
    EXPECT_EQ(p->m_variables, bound);
  }
}

// The user kinetics call as the host receives it (vapour-liquid, apparent
// components): one equation per component, each with its rate first and
// then the real inputs in the routine's order (the coefficients reaction
// by reaction, components fastest); the text, the integers and the holdup
// bases carry no non-zero; one call closing them.
TEST(StageEquations, UserKineticsCalls) {
  Built b(Row("STAGE_C7_user_vapour_liquid"));
  ASSERT_TRUE(b.ok);
  const std::vector<std::string> calls = b.statement("ZQ_Eqn302[1_1]", "ZQ_Eqn323");
  ASSERT_GT(calls.size(), 1u);
  const int row = std::stoi(calls[1].substr(calls[1].find(", ") + 2));
  const char* const comps[] = {"BENZENE", "TOLUENE"};
  std::vector<std::string> want;
  for (int k = 1; k <= 2; ++k) {
    const std::string n = std::to_string(k), g = std::to_string(row + k - 1);
    auto term = [&](const std::string& member) { want.push_back("AddTerm(M." + member + ", " + g + ")"); };
    want.push_back("AddEquation(\"ZQ_Eqn302[1_" + n + "]\"");
    want.push_back("AddProcExpression(" + n + ", " + g + ", \"ZQ_Eqn302\")");
    term("RATE(\"" + std::string(comps[k - 1]) + "\")");
    for (const char* m : {"T", "P", "VF", "F_OUT"}) term(m);
    for (const char* x : {"X", "Y"})
      for (const char* i : comps) term(std::string(x) + "(\"" + i + "\")");
    for (int r : {1, 2})
      for (const char* i : comps) term("COEF(\"" + std::string(i) + "\"," + std::to_string(r) + ")");
    for (const char* m : {"LIQREACHOLDUP", "RESTIMEL", "VAPREACHOLDUP", "RESTIMEV"}) term(m);
  }
  want.push_back("AddProcCall(object");
  EXPECT_EQ(calls, want);
}

// A first-order liquid reaction benzene -> toluene by power law on the
// packed stage with its feed, solved at steady state: the benzene rate is
// -k c V with c = X RHOL on the molarity basis and V = MLR / RHOL (k
// taken against a reference temperature in the second case), toluene
// gains what benzene loses, and the component balances close with the
// rates.
TEST(StageEquations, FirstOrderLiquidReactionSolved) {
  // Without the reference temperature no activation energy (k alone);
  // with it 0.01 MJ/kmol and the first power of T, both against 80 °C.
  struct Case {
    const char* name;
    bool reference;
  };
  for (const Case& r : {Case{"plain", false}, Case{"reference temperature", true}}) {
    SCOPED_TRACE(r.name);
    conformance::Config c = FeedFlash();
    c.options.insert(c.options.end(),
                     {{"NR", KRValue(1)}, {"RTYPE", KRValue("POWERLAW")}, {"RPHASE(1)", KRValue("L")}});
    Ends ends{{{"OUT", "M.FON", "f1"}}, false, {}, {{"M.POW(1).NR", KRValue(1)}}};
    ends.point = false;
    c.prepare = ends;
    Built b(c);
    ASSERT_TRUE(b.ok);
    const double k = 0.002, energy = r.reference ? 0.01 : 0.0, power = r.reference ? 1.0 : 0.0;
    std::vector<std::pair<std::string, KRValue>> kinetics = {
        {"M.POW(1).CBASIS(1)", KRValue("Molarity")},     {"M.POW(1).PRE_EXP(1)", KRValue(k)},
        {"M.POW(1).ACT_ENERGY(1)", KRValue(energy)},     {"M.POW(1).TEMP_EXP(1)", KRValue(power)},
        {"M.POW(1).COEF(\"BENZENE\",1)", KRValue(-1.0)}, {"M.POW(1).COEF(\"TOLUENE\",1)", KRValue(1.0)},
        {"M.POW(1).EXPONENT(\"BENZENE\",1)", KRValue(1.0)}, {"M.POW(1).EXPONENT(\"TOLUENE\",1)", KRValue(0.0)}};
    if (r.reference)
      kinetics.insert(kinetics.end(), {{"M.POW(1).TOTERM(1)", KRValue("Yes")}, {"M.POW(1).TO(1)", KRValue(80.0)}});
    for (const auto& [path, value] : kinetics) ASSERT_TRUE(b.fs.SetValue(path, value)) << path << ": " << b.fs.Error();
    ASSERT_NO_FATAL_FAILURE(SolveFeedFlash(b, false));
    ZQ_STAGE& s = *b.model;
    const double hrToS = (*s.POW(1).HR_TO_S).v(), cToK = (*s.POW(1).C_TO_K).v(), gas = (*s.POW(1).R).v();
    const double tk = s.T.v() + cToK, toK = 80.0 + cToK;
    const double factor = r.reference ? tk / toK * std::exp(-1e6 * energy / gas * (1.0 / tk - 1.0 / toK)) : 1.0;
    if (r.reference) {
      EXPECT_GT(std::fabs(factor - 1.0), 0.1);  // the stage is away from 80 °C
    }
    const double cA = s.X("BENZENE").v() * s.RHOL.v(), volume = s.MLR.v() / s.RHOL.v();
    const double rate = -hrToS * k * factor * cA * volume;
    ASSERT_LT(rate, 0.0);
    EXPECT_NEAR(s.RATE("BENZENE").v(), rate, 1e-9 * std::fabs(rate));
    EXPECT_NEAR(s.RATE("TOLUENE").v(), -rate, 1e-9 * std::fabs(rate));
    EXPECT_NEAR(s.MLR.v() * s.LHOLD_RAT.v(), s.ML.v(), 1e-9 * s.ML.v());
    const double L = s.LIQOUT.F.v(), V = s.VAPOUT.F.v();
    for (const char* comp : {"BENZENE", "TOLUENE"})
      EXPECT_NEAR(100.0 * 0.5 + s.RATE(comp).v(), L * s.X(comp).v() + V * s.Y(comp).v(), 1e-9 * 100.0) << comp;
  }
}
