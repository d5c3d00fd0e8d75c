// The relief valve block under the option configurations that change its
// equations, each through the shared conformance check, at a point away
// from its kinks (min(OUT_P.P / P0, 1), max(1.00001, CP_V / CV_V), the
// drop limit) and on both sides of its two flow-direction conditions.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/models/relief/psv_diener_points.h"
#include "tests/models/relief/psv_hems_points.h"
#include "tests/models/relief/psv_hff_points.h"
#include "tests/models/relief/psv_subcooled_points.h"
#include "tests/models/relief/psv_sw_points.h"

namespace {

using Values = std::vector<std::pair<std::string, double>>;
using Options = std::vector<std::pair<std::string, KRValue>>;

// A relieving state: feed at 5 bar into 1 bar, the stagnation pressure a
// little above the static one, an isentropic exponent of 4/3.
Values Point(double feedP = 5.0, double productP = 1.0) {
  return {{"IN_F.P", feedP},  {"OUT_P.P", productP}, {"P0", 5.2},     {"P", 5.0},
          {"P_OUT", 1.0},     {"T", 60.0},           {"T0", 61.0},    {"P_DROP", 4.0},
          {"P_DROPABS", 4.0}, {"FLUX", 2000.0},      {"FLUXABS", 2000.0},
          {"CD", 0.8},        {"D0", 0.1},           {"DF", 0.12},    {"RHO", 8.0},
          {"RHOS", 7.5},      {"MW", 80.0},          {"CP_V", 40.0},  {"CV_V", 30.0},
          {"K", 1.3},         {"GM1", 0.25},         {"A", 1.5},      {"B", 2.5},
          {"C", 3.0},         {"RE", 5000.0},        {"VISMX", 0.3},  {"VISL", 0.3},
          {"VISG", 0.01},     {"VISCA", -3.0},       {"VISCB", 400.0}, {"FM", 3000.0},
          {"LF", 0.6},        {"VF", 0.4},           {"RHOL", 9.0},   {"RHOV", 0.2},
          {"LF1", 0.3},       {"LF2", 0.3},          {"RHOL1", 9.0},  {"RHOL2", 10.0},
          {"BETA", 0.5},      {"LFO", 0.5},          {"VFO", 0.5},    {"RHOLO", 9.0},
          {"RHOVO", 0.05},    {"LF1O", 0.25},        {"LF2O", 0.25},  {"RHOL1O", 9.0},
          {"RHOL2O", 10.0},   {"LFS", 0.6},          {"VFS", 0.4},    {"RHOLS", 9.0},
          {"RHOVS", 0.2},     {"LF1S", 0.3},         {"LF2S", 0.3},   {"RHOL1S", 9.0},
          {"RHOL2S", 10.0},   {"RHO_O", 0.1},        {"IN_F.F", 40.0}, {"OUT_P.F", 40.0},
          {"F_PURGE", 0.01}};
}

// The flow methods off their own kinks: the incompressible method's drop
// inside its limits, the compressible one's point of its own tests.
const Values kSimple = {{"FSIMPLE(1).P_DROP", 4.0}};
// UCF8 (bar per pascal, 1e-5) at 1e-3 there: the check steps a parameter
// by a fraction of 1, which would be a percent of 1e-5.
const Values kCompressible = {
    {"UCF8", 1e-3},
    {"FVAP(1).T", 80.0},      {"FVAP(1).P", 6.0},         {"FVAP(1).CP_V", 40.0},
    {"FVAP(1).CV_V", 30.0},   {"FVAP(1).K", 1.3},         {"FVAP(1).ETA", 0.5},
    {"FVAP(1).ETA_CRIT", 0.55}, {"FVAP(1).ETA_A", 0.3},   {"FVAP(1).CRITICAL_FLOW", 0.4},
    {"FVAP(1).P_CRIT", 3.2},  {"FVAP(1).PSI_SQ", 0.2},    {"FVAP(1).FLUX", 2500.0},
    {"FVAP(1).MW", 23.0},     {"FVAP(1).RHO", 0.2},       {"FVAP(1).AREA_RATIO", 0.2}};

Values Join(Values base, const Values& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

Options With(Options base, const Options& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

const Options kVapour = {{"VALIDPHASES", KRValue("Vapor-Only")},
                         {"INLETSTAGPRESSURE", KRValue("No")},
                         {"FLOW_CALC", KRValue("Compressible Fluid")},
                         {"FLASH_CALC", KRValue("Constant Entropy")},
                         {"VISCCORR", KRValue("Yes")}};
const Options kLiquid = {{"VALIDPHASES", KRValue("Liquid-Only")},
                         {"INLETSTAGPRESSURE", KRValue("No")},
                         {"VISCCORR", KRValue("Yes")}};
const Options kTwoPhase = {{"VALIDPHASES", KRValue("Vapor-Liquid")},
                           {"INLETSTAGPRESSURE", KRValue("No")},
                           {"STAGCALC", KRValue("Shortcut")},
                           {"VISCCORR", KRValue("Yes")}};
const Options kReverse = {{"GLOBALRFLOW", KRValue(true)}, {"GLOBALPDRIVEN", KRValue(true)}};
constexpr const char* kBT = "BENZENE\"TOLUENE\"";
constexpr const char* kPurgeGas = "N2\"CH4\"C2H6\"";

}  // namespace

VR_CONFORMANCE(PSV_BASE_R1_1_defaults,
               {.type = "PSV_BASE", .components = kBT, .values = Join(Point(), kSimple)});
VR_CONFORMANCE(PSV_BASE_R1_2_vapour,
               {.type = "PSV_BASE", .components = kBT, .options = kVapour,
                .values = Join(Point(), kCompressible)});
VR_CONFORMANCE(PSV_BASE_R1_3_vapour_user_viscosity,
               {.type = "PSV_BASE",
                .components = kBT,
                .options = With(kVapour, {{"PROPUSER_VAPVISC", KRValue("Yes")}}),
                .values = Join(Point(), kCompressible)});
VR_CONFORMANCE(PSV_BASE_R1_4_liquid,
               {.type = "PSV_BASE", .components = kBT, .options = kLiquid, .values = Join(Point(), kSimple)});
VR_CONFORMANCE(PSV_BASE_R1_4_liquid_user_viscosity,
               {.type = "PSV_BASE",
                .components = kBT,
                .options = With(kLiquid, {{"PROPUSER_LIQVISC", KRValue("Yes")}}),
                .values = Join(Point(), kSimple)});
VR_CONFORMANCE(PSV_BASE_R1_5_two_phase,
               {.type = "PSV_BASE", .components = kBT, .options = kTwoPhase, .values = Join(Point(), kSimple)});
VR_CONFORMANCE(PSV_BASE_R1_5_two_phase_user_viscosities,
               {.type = "PSV_BASE",
                .components = kBT,
                .options = With(kTwoPhase, {{"PROPUSER_LIQVISC", KRValue("Yes")},
                                            {"PROPUSER_VAPVISC", KRValue("Yes")}}),
                .values = Join(Point(), kSimple)});
VR_CONFORMANCE(PSV_BASE_R1_6_three_phase,
               {.type = "PSV_BASE",
                .components = "WATER\"BENZENE\"",
                .options = With(kTwoPhase, {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}}),
                .values = Join(Point(), kSimple)});
VR_CONFORMANCE(PSV_BASE_R1_7_purge_vapour,
               {.type = "PSV_BASE", .components = kPurgeGas, .options = kVapour,
                .values = Join(Point(), kCompressible)});
VR_CONFORMANCE(PSV_BASE_R1_7_purge_vapour_enthalpy,
               {.type = "PSV_BASE",
                .components = kPurgeGas,
                .options = With(kVapour, {{"FLASH_CALC", KRValue("Constant Enthalpy")}}),
                .values = Join(Point(), kCompressible)});
VR_CONFORMANCE(PSV_BASE_R1_7_purge_two_phase,
               {.type = "PSV_BASE", .components = kPurgeGas, .values = Join(Point(), kSimple)});
VR_CONFORMANCE(PSV_BASE_R1_7_purge_two_phase_entropy,
               {.type = "PSV_BASE",
                .components = kPurgeGas,
                .options = {{"FLASH_CALC", KRValue("Constant Entropy")}},
                .values = Join(Point(), kSimple)});
VR_CONFORMANCE(PSV_BASE_R1_8_reverse_forward,
               {.type = "PSV_BASE", .components = kBT, .options = kReverse, .values = Join(Point(), kSimple)});
VR_CONFORMANCE(PSV_BASE_R1_8_reverse_backward,
               {.type = "PSV_BASE", .components = kBT, .options = kReverse,
                .values = Join(Point(1.0, 5.0), kSimple)});
VR_CONFORMANCE(PSV_BASE_R1_8_reverse_purge_forward,
               {.type = "PSV_BASE",
                .components = kPurgeGas,
                .options = With(kReverse, {{"FLASH_CALC", KRValue("Constant Entropy")}}),
                .values = Join(Point(), kSimple)});
VR_CONFORMANCE(PSV_BASE_R1_8_reverse_purge_backward,
               {.type = "PSV_BASE", .components = kPurgeGas, .options = kReverse,
                .values = Join(Point(1.0, 5.0), kSimple)});
VR_CONFORMANCE(PSV_BASE_R1_9_reverse_flow_driven,
               {.type = "PSV_BASE",
                .components = kBT,
                .options = {{"GLOBALRFLOW", KRValue(true)}},
                .values = Join(Point(), kSimple)});
VR_CONFORMANCE(PSV_BASE_R1_10_disconnected,
               {.type = "PSV_BASE",
                .components = kBT,
                .options = {{"FLOW_CONNECTED", KRValue("Disconnected")}},
                .values = Join(Point(), kSimple)});

// The two-phase flow methods, each under the phase settings it supports,
// the method at a point of its own tests; the stagnation pressure by the
// Simpson-integrated model; the method name in lower case with either
// CONSTANTSIGMA.
namespace {

Options TwoPhaseMethod(const char* method, const char* phases) {
  return With(kTwoPhase, {{"FLOW_CALC", KRValue(method)}, {"VALIDPHASES", KRValue(phases)}});
}
Options SimpsonStagnation(const char* method, const char* phases) {
  return With(TwoPhaseMethod(method, phases), {{"STAGCALC", KRValue("Ideal HEM (Simpson)")}});
}
Values Method(const char* element, const Values& point) {
  return Join(Point(), model_sheet::Under(element, point));
}
constexpr const char* kWB = "WATER\"BENZENE\"";
const Values kSw = psv_sw_test::SwPoint(psv_sw_test::kTwoPhase, psv_sw_test::kCritical);
const Values kHems = psv_hems_test::HemsPoint(psv_hems_test::kCritical);
const Values kHems3 = psv_hems_test::HemsPoint(psv_hems_test::kCritical, true);
const Values kDiener = psv_diener_test::DienerPoint(1.0);
const Values kDiener3 = psv_diener_test::DienerPoint(1.0, true);
const Values kSubcooled = psv_subcooled_test::SubcooledPoint(0.8, 0.7);

}  // namespace

#define PSV_BASE_R2_CASE(NAME, COMPONENTS, OPTIONS, VALUES)                                  \
  VR_CONFORMANCE(PSV_BASE_R2_##NAME, {.type = "PSV_BASE", .components = COMPONENTS,        \
                                      .options = OPTIONS, .values = VALUES})
PSV_BASE_R2_CASE(1_sw_vl, kBT, TwoPhaseMethod("Schmidt-Westphal", "Vapor-Liquid"), Method("FSW(1).", kSw));
PSV_BASE_R2_CASE(1_sw_vll, kWB, TwoPhaseMethod("Schmidt-Westphal", "Vapor-Liquid-Liquid"),
                 Method("FSW(1).", kSw));
PSV_BASE_R2_CASE(2_hemd_vl, kBT, TwoPhaseMethod("Ideal HEM (DIERS)", "Vapor-Liquid"), Point());
PSV_BASE_R2_CASE(2_hemd_vll, kWB, TwoPhaseMethod("Ideal HEM (DIERS)", "Vapor-Liquid-Liquid"), Point());
PSV_BASE_R2_CASE(3_hff_vl, kBT, TwoPhaseMethod("Henry-Fauske Frozen", "Vapor-Liquid"),
                 Method("FHFF(1).", psv_hff_test::HffPoint(psv_hff_test::kCritical)));
PSV_BASE_R2_CASE(3_hff_vll, kWB, TwoPhaseMethod("Henry-Fauske Frozen", "Vapor-Liquid-Liquid"),
                 Method("FHFF(1).", psv_hff_test::ThreePhasePoint(psv_hff_test::kCritical)));
PSV_BASE_R2_CASE(4_hems_vl, kBT, TwoPhaseMethod("Ideal HEM (Simpson)", "Vapor-Liquid"),
                 Method("FHEMS(1).", kHems));
PSV_BASE_R2_CASE(4_hems_vll, kWB, TwoPhaseMethod("Ideal HEM (Simpson)", "Vapor-Liquid-Liquid"),
                 Method("FHEMS(1).", kHems3));
PSV_BASE_R2_CASE(5_diener_vl, kBT, TwoPhaseMethod("Diener", "Vapor-Liquid"), Method("FDIENER(1).", kDiener));
PSV_BASE_R2_CASE(5_diener_vll, kWB, TwoPhaseMethod("Diener", "Vapor-Liquid-Liquid"),
                 Method("FDIENER(1).", kDiener3));
PSV_BASE_R2_CASE(6_lg_vl, kBT, TwoPhaseMethod("Leung-Grolmes", "Vapor-Liquid"), Method("FSC(1).", kSubcooled));
PSV_BASE_R2_CASE(6_lg_vll, kWB, TwoPhaseMethod("Leung-Grolmes", "Vapor-Liquid-Liquid"),
                 Method("FSC(1).", kSubcooled));
PSV_BASE_R2_CASE(7_stag_vl, kBT, SimpsonStagnation("Incompressible Fluid", "Vapor-Liquid"),
                 Join(Method("FHEMS_STAG(1).", kHems), kSimple));
PSV_BASE_R2_CASE(7_stag_vll, kWB, SimpsonStagnation("Incompressible Fluid", "Vapor-Liquid-Liquid"),
                 Join(Method("FHEMS_STAG(1).", kHems3), kSimple));
PSV_BASE_R2_CASE(8_hems_stag_vl, kBT, SimpsonStagnation("Ideal HEM (Simpson)", "Vapor-Liquid"),
                 Join(Method("FHEMS(1).", kHems), model_sheet::Under("FHEMS_STAG(1).", kHems)));
PSV_BASE_R2_CASE(9_diener_lower, kBT, TwoPhaseMethod("diener", "Vapor-Liquid"), Method("FDIENER(1).", kDiener));
PSV_BASE_R2_CASE(9_diener_lower_sigma, kBT,
                 With(TwoPhaseMethod("diener", "Vapor-Liquid"), {{"CONSTANTSIGMA", KRValue("Yes")}}),
                 Method("FDIENER(1).", kDiener));

// With true components the DIERS, frozen-flow, Simpson and Diener methods
// and the Simpson stagnation model take the feed per true mole.
namespace {

Options TrueComponents(Options options) {
  return With(std::move(options), {{"TRUECOMPS", KRValue("Yes")}});
}
void Chemistry(zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
  if (built) return;
  model_sheet::AddChemistry(fs, "Chemistry.CHEM1");
  fs.SetValue("M.CHEMISTRYNAME", KRValue("Chemistry.CHEM1"));
}
// Generation rates and a true flow away from zero.
const Values kTrueFlow = {{"FTVC", 30.0}, {"FTVCS", 30.0}, {"GEN(\"BENZENE\")", 0.02},
                          {"GEN(\"TOLUENE\")", -0.01}, {"GENVC(\"BENZENE\")", 0.1},
                          {"GENVC(\"TOLUENE\")", -0.05}, {"GENVCS(\"BENZENE\")", 0.1},
                          {"GENVCS(\"TOLUENE\")", -0.05}};

}  // namespace

#define PSV_BASE_TRUE_CASE(NAME, OPTIONS, VALUES)                                              \
  VR_CONFORMANCE(PSV_BASE_true_##NAME, {.type = "PSV_BASE", .components = kBT,                \
                                        .options = TrueComponents(OPTIONS),                     \
                                        .values = Join(VALUES, kTrueFlow), .prepare = Chemistry})
PSV_BASE_TRUE_CASE(hemd, TwoPhaseMethod("Ideal HEM (DIERS)", "Vapor-Liquid"), Point());
PSV_BASE_TRUE_CASE(hff, TwoPhaseMethod("Henry-Fauske Frozen", "Vapor-Liquid"),
                   Method("FHFF(1).", psv_hff_test::HffPoint(psv_hff_test::kCritical)));
PSV_BASE_TRUE_CASE(hems, TwoPhaseMethod("Ideal HEM (Simpson)", "Vapor-Liquid"), Method("FHEMS(1).", kHems));
PSV_BASE_TRUE_CASE(diener, TwoPhaseMethod("Diener", "Vapor-Liquid"), Method("FDIENER(1).", kDiener));
PSV_BASE_TRUE_CASE(liquid, TrueComponents(kLiquid), Join(Point(), kSimple));
PSV_BASE_TRUE_CASE(liquid_entropy, With(kLiquid, {{"FLASH_CALC", KRValue("Constant Entropy")}}),
                   Join(Point(), kSimple));
PSV_BASE_TRUE_CASE(stagnation, SimpsonStagnation("Incompressible Fluid", "Vapor-Liquid"),
                   Join(Method("FHEMS_STAG(1).", kHems), kSimple));
// The purge with the electrolyte outlet flash; reverse flow with the
// electrolyte links on both sides of "ZQ_If9".
VR_CONFORMANCE(PSV_BASE_true_purge,
               {.type = "PSV_BASE", .components = kPurgeGas, .options = TrueComponents(kTwoPhase),
                .values = Join(Point(), kSimple), .prepare = Chemistry});
PSV_BASE_TRUE_CASE(reverse_forward, With(SimpsonStagnation("Incompressible Fluid", "Vapor-Liquid"), kReverse),
                   Join(Method("FHEMS_STAG(1).", kHems), kSimple));
VR_CONFORMANCE(PSV_BASE_true_reverse_backward,
               {.type = "PSV_BASE", .components = kBT,
                .options = TrueComponents(With(SimpsonStagnation("Incompressible Fluid", "Vapor-Liquid"), kReverse)),
                .values = Join(Join(Point(1.0, 5.0), model_sheet::Under("FHEMS_STAG(1).", kHems)),
                               Join(kSimple, kTrueFlow)),
                .prepare = Chemistry});
// A chemistry with one vapour or three phases: the block keeps its
// apparent components (TRUECOMPS "No").
namespace {
const Options kChemistryList = {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue("CHEM1")}};
}  // namespace
VR_CONFORMANCE(PSV_BASE_chemistry_vapour,
               {.type = "PSV_BASE", .components = kBT, .listOptions = kChemistryList, .options = kVapour,
                .values = Join(Point(), kCompressible), .prepare = Chemistry});
VR_CONFORMANCE(PSV_BASE_chemistry_three_phase,
               {.type = "PSV_BASE", .components = kWB, .listOptions = kChemistryList,
                .options = TwoPhaseMethod("Ideal HEM (DIERS)", "Vapor-Liquid-Liquid"), .values = Point(),
                .prepare = Chemistry});

// A feed carrying polymer (PE with two segments) or catalyst only: the
// moments tied to the property models and the method, the polymer
// viscosity, the distribution and the attributes passed on, the scaled
// moments without and with catalyst sites.
namespace {

KRValue Names(const char* quoted) { return KRValue(ZQ_StrSetValue(quoted)); }
Options PolymerList(int sites, const char* polyAtts, const char* cataAtts = "") {
  Options o = {{"POLYMER", Names("PE\"")}, {"SEGMENTS", Names("S1\"S2\"")},
               {"SITES", KRValue(sites)},  {"POLY-ATT", Names(polyAtts)},
               {"CATA-ATT", Names(cataAtts)}};
  if (*cataAtts) o.push_back({"CATALYST", Names("CAT\"")});
  return o;
}
const Options kPolymerFeed = {{"POLYMER_IN_FEED", KRValue("Yes")}};
const Values kMoments = {{"ZMOMC", 2.0},
                         {"SFLOWC(\"S1\")", 1.0},
                         {"SFLOWC(\"S2\")", 1.5},
                         {"SMOMC", 30.0}};
const Options kPolymerLiquid = With(With(kLiquid, kPolymerFeed), {{"PROPUSER_LIQVISC", KRValue("No")}});
constexpr const char* kPolymerBT = "BENZENE\"TOLUENE\"PE\"";

}  // namespace

#define PSV_BASE_R4_CASE(NAME, COMPONENTS, LIST, OPTIONS, VALUES, ...)                       \
  VR_CONFORMANCE(PSV_BASE_R4_##NAME,                                                      \
                 {.type = "PSV_BASE", .components = COMPONENTS, .listOptions = LIST,       \
                  .options = OPTIONS, .values = Join(VALUES, kMoments) __VA_ARGS__})
PSV_BASE_R4_CASE(1_liquid, kPolymerBT, PolymerList(0, "ZMOM\"SFLOW\"SMOM\""), kPolymerLiquid,
                 Join(Point(), kSimple));
PSV_BASE_R4_CASE(2_leung_grolmes, kPolymerBT, PolymerList(0, "ZMOM\"SFLOW\""),
                 With(With(TwoPhaseMethod("Leung-Grolmes", "Vapor-Liquid"), kPolymerFeed),
                      {{"PROPUSER_LIQVISC", KRValue("No")}}),
                 Method("FSC(1).", kSubcooled));
PSV_BASE_R4_CASE(3_diener_distribution, kWB, PolymerList(0, "ZMOM\"SFLOW\"SMOM\""),
                 With(With(SimpsonStagnation("Diener", "Vapor-Liquid-Liquid"), kPolymerFeed),
                      {{"DISTRIBUTION", KRValue("On")}, {"NPTSMWD", KRValue(10)}}),
                 Join(Method("FDIENER(1).", kDiener3), model_sheet::Under("FHEMS_STAG(1).", kHems3)));
PSV_BASE_R4_CASE(3_diener_vl, kPolymerBT, PolymerList(0, "ZMOM\"SFLOW\"SMOM\""),
                 With(TwoPhaseMethod("Diener", "Vapor-Liquid"), kPolymerFeed),
                 Method("FDIENER(1).", kDiener));
PSV_BASE_R4_CASE(4_sites, "BENZENE\"TOLUENE\"PE\"CAT\"",
                 PolymerList(2, "SZMOM\"SSFLOW\"SSMOM\"", "CPSFLOW\"P0FLOW\""),
                 With(kPolymerLiquid, {{"CATALYST_IN_FEED", KRValue("Yes")}}), Join(Point(), kSimple));
PSV_BASE_R4_CASE(5_sites_without_second_moment, "BENZENE\"TOLUENE\"PE\"CAT\"",
                 PolymerList(2, "SZMOM\"SSFLOW\"", "CPSFLOW\"P0FLOW\""),
                 With(kPolymerLiquid, {{"CATALYST_IN_FEED", KRValue("Yes")}}), Join(Point(), kSimple));
PSV_BASE_R4_CASE(6_catalyst_only, "BENZENE\"TOLUENE\"CAT\"", PolymerList(2, "", "CPSFLOW\"P0FLOW\""),
                 With(kLiquid, {{"POLYMER_IN_FEED", KRValue("No")}, {"CATALYST_IN_FEED", KRValue("Yes")}}),
                 Join(Point(), kSimple));
PSV_BASE_R4_CASE(7_vapour, kPolymerBT, PolymerList(0, "ZMOM\"SFLOW\""), With(kVapour, kPolymerFeed),
                 Join(Point(), kCompressible));
PSV_BASE_R4_CASE(8_chemistry, kPolymerBT, With(PolymerList(0, "ZMOM\"SFLOW\"SMOM\""), kChemistryList),
                 TrueComponents(kPolymerLiquid), Join(Join(Point(), kSimple), kTrueFlow),
                 , .prepare = Chemistry);
