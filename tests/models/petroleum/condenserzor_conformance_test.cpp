// The petroleum-column condenser's conformance, one case per configuration
// that changes its equations, on both sides of its kinks (the limited
// vapour drop around P_DIFFV = 0, the medium flow against EPS, the
// evaporating duty's maximum).
#include "tests/models/petroleum/condenserzor_test_support.h"

namespace {

using condenserzor_test::Case;
using condenserzor_test::kFeedSets;
using condenserzor_test::kTwoFeeds;
using condenserzor_test::Options;
using condenserzor_test::Stubs;

const Stubs kOutlets = {{"OUT_VAP", ""}, {"OUT_HS", ""}, {"IN_HS", "h1"}};
const Stubs kTwoHeatIn = {{"OUT_HS", ""}, {"IN_HS", "h1"}, {"IN_HS", "h2"}};
Options Heat(const char* option) { return {{"HEATOPT", KRValue(option)}}; }
Options Coefficient(const char* method, const char* heat, const char* basis = "Mass",
                    const char* side = "Process on shell-side") {
  return {{"HTCOPT", KRValue(method)},
          {"HEATOPT", KRValue(heat)},
          {"HTCBASIS", KRValue(basis)},
          {"CALCTYPE", KRValue(side)}};
}
Stubs Join(Stubs a, const Stubs& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

// C1-1: the defaults, a total condenser; the vapour drop on both sides of 0.
VR_CONFORMANCE(CONDENSERZOR_C1_1_defaults, (Case({})));
VR_CONFORMANCE(CONDENSERZOR_C1_1_drop_below_zero, (Case({}, {}, {{"P_DIFFV", -0.01}})));
VR_CONFORMANCE(CONDENSERZOR_C1_1_drop_above_zero, (Case({}, {}, {{"P_DIFFV", 0.01}})));
// C1-2: a partial condenser with heat streams.
VR_CONFORMANCE(CONDENSERZOR_C1_2_partial, (Case({}, kOutlets)));
// C1-3: the duty options with two heat streams in.
VR_CONFORMANCE(CONDENSERZOR_C1_3_constant_temperature, (Case(Heat("Constant temperature"), kTwoHeatIn)));
VR_CONFORMANCE(CONDENSERZOR_C1_3_lmtd, (Case(Heat("LMTD"), kTwoHeatIn)));
VR_CONFORMANCE(CONDENSERZOR_C1_3_lmtd_medium_below_eps,
               (Case(Heat("LMTD"), kTwoHeatIn, {{"FL_MED", -1.0}})));
VR_CONFORMANCE(CONDENSERZOR_C1_3_evaporating_heat_transfer,
               (Case(Heat("Evaporating"), kTwoHeatIn, {{"QHT", -0.4}, {"QL", -0.5}})));
VR_CONFORMANCE(CONDENSERZOR_C1_3_evaporating_complete,
               (Case(Heat("Evaporating"), kTwoHeatIn, {{"QHT", -0.6}, {"QL", -0.5}})));
// C1-4: the overall coefficient.
VR_CONFORMANCE(CONDENSERZOR_C1_4_process_mole, (Case(Coefficient("Power-Law Process", "Constant duty", "Mole"))));
VR_CONFORMANCE(CONDENSERZOR_C1_4_process_mass, (Case(Coefficient("Power-Law Process", "Constant duty"))));
VR_CONFORMANCE(CONDENSERZOR_C1_4_medium_lmtd, (Case(Coefficient("Power-Law Medium", "LMTD"))));
VR_CONFORMANCE(CONDENSERZOR_C1_4_medium_constant_duty, (Case(Coefficient("Power-Law Medium", "Constant duty"))));
VR_CONFORMANCE(CONDENSERZOR_C1_4_film_mole_tubes,
               (Case(Coefficient("Film Coefficient", "LMTD", "Mole", "Process on tube-side"))));
VR_CONFORMANCE(CONDENSERZOR_C1_4_film_mole_shell, (Case(Coefficient("Film Coefficient", "LMTD", "Mole"))));
VR_CONFORMANCE(CONDENSERZOR_C1_4_film_mass_tubes,
               (Case(Coefficient("Film Coefficient", "LMTD", "Mass", "Process on tube-side"))));
VR_CONFORMANCE(CONDENSERZOR_C1_4_film_mass_shell, (Case(Coefficient("Film Coefficient", "LMTD"))));
// C1-5: feeds flashed on the condenser, taken as vapour, taken as liquid.
VR_CONFORMANCE(CONDENSERZOR_C1_5_feeds, (Case(kFeedSets, Join(kTwoFeeds, kOutlets))));
// C1-6: Murphree efficiency with the feeds; "Liquid" thermal efficiency
// acts as "None".
VR_CONFORMANCE(CONDENSERZOR_C1_6_murphree,
               (Case([] {
                  Options o = kFeedSets;
                  o.push_back({"EFFTYPE", KRValue("Murphree")});
                  o.push_back({"THERMALEFFTYPE", KRValue("Liquid")});
                  return o;
                }(),
                     Join(kTwoFeeds, kOutlets))));

namespace {

using condenserzor_test::kWB;
const Stubs kThreeFeeds = {{"FON", "f1"}, {"FON", "f2"}, {"FON", "f3"}};
const KRValue kFreeWater("Vapor-Liquid-FreeWater");
Options With(Options a, const Options& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
const Options kVapourEfficiency = With(kFeedSets, {{"THERMALEFFTYPE", KRValue("Vapor")}});

}  // namespace

// C2-1: vapour thermal efficiency, feeds flashed, as vapour and as liquid
// (f3), the vapour outlet connected and not.
VR_CONFORMANCE(CONDENSERZOR_C2_1_vapour_efficiency, (Case(kVapourEfficiency, Join(kThreeFeeds, kOutlets))));
VR_CONFORMANCE(CONDENSERZOR_C2_1_vapour_efficiency_total, (Case(kVapourEfficiency, kThreeFeeds)));
// C2-2: the subcooled liquid under three duty options.
VR_CONFORMANCE(CONDENSERZOR_C2_2_subcooled_constant_duty, (Case({{"SUBCOOLED", KRValue("Yes")}}, kOutlets)));
VR_CONFORMANCE(CONDENSERZOR_C2_2_subcooled_constant_temperature,
               (Case(With(Heat("Constant temperature"), {{"SUBCOOLED", KRValue("Yes")}}), kOutlets)));
VR_CONFORMANCE(CONDENSERZOR_C2_2_subcooled_lmtd,
               (Case(With(Heat("LMTD"), {{"SUBCOOLED", KRValue("Yes")}}), kOutlets)));
// C2-3: free water, with and without subcooling (a vapour efficiency
// beside free water is refused at set-up).
VR_CONFORMANCE(CONDENSERZOR_C2_3_free_water,
               (Case({{"VALIDPHASES", kFreeWater}}, kOutlets, {}, kWB)));
VR_CONFORMANCE(CONDENSERZOR_C2_3_free_water_subcooled,
               (Case({{"VALIDPHASES", kFreeWater}, {"SUBCOOLED", KRValue("Yes")}}, kOutlets, {}, kWB)));
// The share of liquid 1 next to no liquid (a little hydrocarbon liquid, no
// water), where the 1e-10 guards stand in the denominators; at no liquid
// at all the entries are checked as values.
VR_CONFORMANCE(CONDENSERZOR_C2_3_free_water_no_water,
               (Case({{"VALIDPHASES", kFreeWater}}, kOutlets, {{"LF1", 1e-4}, {"LF2", 0.0}}, kWB)));
VR_CONFORMANCE(CONDENSERZOR_C2_3_free_water_subcooled_no_water,
               (Case({{"VALIDPHASES", kFreeWater}, {"SUBCOOLED", KRValue("Yes")}}, kOutlets,
                     {{"LF1_SUB", 1e-4}, {"LF2_SUB", 0.0}}, kWB)));
// C2-4: the free-water flash of a feed on the condenser (also next to no
// liquid), and the entering vapour under Murphree efficiency.
VR_CONFORMANCE(CONDENSERZOR_C2_4_free_water_feed,
               (Case(With(kFeedSets, {{"VALIDPHASES", kFreeWater}}), Join(kTwoFeeds, kOutlets), {}, kWB)));
VR_CONFORMANCE(CONDENSERZOR_C2_4_free_water_feed_no_water,
               (Case(With(kFeedSets, {{"VALIDPHASES", kFreeWater}}), Join(kTwoFeeds, kOutlets),
                     {{"PFLASH2WON(1,\"f1\").LF1", 1e-4}, {"PFLASH2WON(1,\"f1\").LF2", 0.0}}, kWB)));
VR_CONFORMANCE(CONDENSERZOR_C2_4_murphree_vapour_efficiency,
               (Case(With(kVapourEfficiency, {{"EFFTYPE", KRValue("Murphree")}}), Join(kTwoFeeds, kOutlets))));
VR_CONFORMANCE(CONDENSERZOR_C2_4_murphree_free_water,
               (Case(With(kFeedSets, {{"EFFTYPE", KRValue("Murphree")}, {"VALIDPHASES", kFreeWater}}),
                     Join(kTwoFeeds, kOutlets), {}, kWB)));
