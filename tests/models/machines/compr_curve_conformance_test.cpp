// The compressor curve model under every configuration that changes its
// equations.
#include <gtest/gtest.h>

#include "tests/models/machines/compr_curve_support.h"

namespace {

using compr_test::Compressor;
using compr_test::Options;
using compr_test::Values;

Options O(Options o) { return o; }
Values V(Values v) { return v; }
KRValue T(const char* s) { return KRValue(s); }

// EXTRAPOLATEFANL outside its list, as no user could give it.
void ForceFanLaws(ZQ_ModelType& m) {
  static_cast<ZQ_COMPRPERFCURVE&>(m).EXTRAPOLATEFANL.m_value = "Maybe";
}

const Options kNoFan = {{"EXTRAPOLATEFANL", KRValue("No")}};
Options Fan(bool yes, Options o) {
  o.push_back({"EXTRAPOLATEFANL", KRValue(yes ? "Yes" : "No")});
  return o;
}

}  // namespace

#define COMPR_CASE(NAME, ...) VR_CONFORMANCE(COMPRPERFCURVE_##NAME, {Compressor(__VA_ARGS__)})

// C-1: the assignments' defaults.
COMPR_CASE(defaults, O({}));
// C-2: the heads, fan laws on and off; no head.
COMPR_CASE(actual_no_fan, kNoFan);
COMPR_CASE(isentropic_fan, Fan(true, {{"HEADCALC", T("Isentropic")}}));
COMPR_CASE(isentropic_no_fan, Fan(false, {{"HEADCALC", T("Isentropic")}}));
COMPR_CASE(polytropic_fan, Fan(true, {{"HEADCALC", T("Polytropic")}}));
COMPR_CASE(polytropic_no_fan, Fan(false, {{"HEADCALC", T("Polytropic")}}));
COMPR_CASE(no_head, O({{"HEADCALC", T("None")}}));
// C-3: power and the pressures.
COMPR_CASE(power_fan, Fan(true, {{"PERFVAR", T("Power")}}));
COMPR_CASE(power_no_fan, Fan(false, {{"PERFVAR", T("Power")}}));
COMPR_CASE(pressure, O({{"PERFVAR", T("Dis-Pressure")}}));
COMPR_CASE(ratio, O({{"PERFVAR", T("Pres-Ratio")}}));
COMPR_CASE(change, Fan(false, {{"PERFVAR", T("Pres-Change")}}));
// C-4: the efficiencies.
COMPR_CASE(polytropic_efficiency_fan, Fan(true, {{"EFFVAR", T("Polytropic")}}));
COMPR_CASE(polytropic_efficiency_no_fan, Fan(false, {{"EFFVAR", T("Polytropic")}}));
COMPR_CASE(no_efficiency, O({{"EFFVAR", T("None")}}));
// C-5: mass flow, one row per statement.
COMPR_CASE(mass_actual_fan, Fan(true, {{"FLOWVAR", T("Mass-Flow")}}));
COMPR_CASE(mass_actual_no_fan, Fan(false, {{"FLOWVAR", T("Mass-Flow")}}));
COMPR_CASE(mass_isentropic_fan,
           Fan(true, {{"FLOWVAR", T("Mass-Flow")}, {"HEADCALC", T("Isentropic")}}));
COMPR_CASE(mass_isentropic_no_fan,
           Fan(false, {{"FLOWVAR", T("Mass-Flow")}, {"HEADCALC", T("Isentropic")}}));
COMPR_CASE(mass_polytropic_fan, Fan(true, {{"FLOWVAR", T("Mass-Flow")},
                                           {"HEADCALC", T("Polytropic")},
                                           {"EFFVAR", T("Polytropic")}}));
COMPR_CASE(mass_polytropic_no_fan, Fan(false, {{"FLOWVAR", T("Mass-Flow")},
                                               {"HEADCALC", T("Polytropic")},
                                               {"EFFVAR", T("Polytropic")}}));
COMPR_CASE(mass_power_fan, Fan(true, {{"FLOWVAR", T("Mass-Flow")}, {"PERFVAR", T("Power")}}));
COMPR_CASE(mass_power_no_fan, Fan(false, {{"FLOWVAR", T("Mass-Flow")}, {"PERFVAR", T("Power")}}));
COMPR_CASE(mass_pressure, O({{"FLOWVAR", T("Mass-Flow")}, {"PERFVAR", T("Dis-Pressure")}}));
COMPR_CASE(mass_ratio, O({{"FLOWVAR", T("Mass-Flow")}, {"PERFVAR", T("Pres-Ratio")}}));
COMPR_CASE(mass_change, O({{"FLOWVAR", T("Mass-Flow")}, {"PERFVAR", T("Pres-Change")}}));
// C-6: head coefficient over flow per speed.
COMPR_CASE(per_speed_actual_fan, Fan(true, {{"FLOWVAR", T("Vol-Flow/N")},
                                            {"PERFVAR", T("Head-Coef")}}));
COMPR_CASE(per_speed_polytropic_no_fan,
           Fan(false, {{"FLOWVAR", T("Vol-Flow/N")}, {"PERFVAR", T("Head-Coef")},
                       {"HEADCALC", T("Polytropic")}, {"EFFVAR", T("Polytropic")}}));
COMPR_CASE(per_speed_isentropic_fan,
           Fan(true, {{"FLOWVAR", T("Vol-Flow/N")}, {"PERFVAR", T("Head-Coef")},
                      {"HEADCALC", T("Isentropic")}, {"EFFVAR", T("Polytropic")}}));
COMPR_CASE(per_speed_polytropic_fan,
           Fan(true, {{"FLOWVAR", T("Vol-Flow/N")}, {"PERFVAR", T("Head-Coef")},
                      {"HEADCALC", T("Polytropic")}}));
// C-7: head coefficient over the flow coefficient.
COMPR_CASE(flow_coefficient_fan, Fan(true, {{"FLOWVAR", T("Flow-Coeff")},
                                            {"PERFVAR", T("Head-Coef")}}));
COMPR_CASE(flow_coefficient_no_fan,
           Fan(false, {{"FLOWVAR", T("Flow-Coeff")}, {"PERFVAR", T("Head-Coef")},
                       {"EFFVAR", T("Polytropic")}}));
// C-8: polynomial curves at two speeds, and the extended polynomial.
COMPR_CASE(polynomials, O({{"CURVEFORMAT", T("Polynomials")}}),
           V({{"CSPEED(1)", 3000}, {"CSPEED(2)", 3600}, {"COEFP(1,1)", 70}, {"COEFP(1,2)", -0.01},
              {"COEFP(1,3)", 1e-6}, {"COEFP(1,4)", 0}, {"COEFP(2,1)", 75}, {"COEFP(2,2)", -0.011},
              {"COEFP(2,3)", 0}, {"COEFP(2,4)", 0}, {"COEFE(1,1)", 0.5}, {"COEFE(1,2)", 4e-4},
              {"COEFE(1,3)", -1.5e-7}, {"COEFE(1,4)", 0}, {"COEFE(2,1)", 0.52},
              {"COEFE(2,2)", 4e-4}, {"COEFE(2,3)", -1.6e-7}, {"COEFE(2,4)", 0},
              {"SURGEP(2)", 850}, {"SWALLP(2)", 1650}, {"SURGEE(2)", 850}, {"SWALLE(2)", 1650}}),
           compr_test::Shape{2, 5, 5});
COMPR_CASE(extended_polynomials, O({{"CURVEFORMAT", T("Extended Polynomials")}}),
           V({{"COEFP(1,1)", 70}, {"COEFP(1,2)", -0.01}, {"COEFP(1,3)", 1e-6}, {"COEFP(1,4)", 0},
              {"COEFP(1,5)", 1e-4}, {"COEFP(1,6)", 1e-7}, {"COEFP(1,7)", 0}, {"COEFP(1,8)", 0},
              {"COEFE(1,1)", 0.5}, {"COEFE(1,2)", 4e-4}, {"COEFE(1,3)", -1.5e-7},
              {"COEFE(1,4)", 0}, {"COEFE(1,5)", 1e-6}, {"COEFE(1,6)", 0}, {"COEFE(1,7)", 0},
              {"COEFE(1,8)", 0}, {"SURGEP(1)", 790.0}, {"SURGEE(1)", 795.0}}));
// C-9: the fan-law switch outside its list (the pressure-ratio statement
// alone), and a later version.
COMPR_CASE(forced_fan_ratio, O({{"PERFVAR", T("Pres-Ratio")}}), {}, {}, nullptr, ForceFanLaws);
COMPR_CASE(version_12, O({}), {}, {}, "12.1");
// C-10: the flow below surge and above stonewall.
COMPR_CASE(below_surge, O({}), V({{"FV_INREF", 700.0}, {"FV_IN", 690.0}}));
COMPR_CASE(above_stonewall, O({}), V({{"FV_INREF", 1700.0}, {"FV_IN", 1710.0}}));
// The fan laws at N = NREF; the efficiency limit below EFFMIN and above
// EFFMAX.
COMPR_CASE(same_speed, O({}), V({{"ACTSHAFTSPEED", 3600}}));
COMPR_CASE(efficiency_below_limit, O({}), V({{"EFFU", -0.1}}));
COMPR_CASE(efficiency_above_limit, O({}), V({{"EFFU", 1.2}}));
// Groups 1 to 3 together: mass flow, head coefficient with the isentropic
// head, extended polynomials.
COMPR_CASE(mass_head_coefficient_extended,
           O({{"FLOWVAR", T("Mass-Flow")}, {"PERFVAR", T("Head-Coef")},
              {"HEADCALC", T("Isentropic")}, {"CURVEFORMAT", T("Extended Polynomials")}}),
           V({{"COEFP(1,1)", 0.9}, {"COEFP(1,2)", -1e-5}, {"COEFP(1,3)", 0}, {"COEFP(1,4)", 0},
              {"COEFP(1,5)", 1e-6}, {"COEFP(1,6)", 0}, {"COEFP(1,7)", 0}, {"COEFP(1,8)", 0},
              {"COEFE(1,1)", 0.7}, {"COEFE(1,2)", 1e-6}, {"COEFE(1,3)", 0}, {"COEFE(1,4)", 0},
              {"COEFE(1,5)", 0}, {"COEFE(1,6)", 0}, {"COEFE(1,7)", 0}, {"COEFE(1,8)", 0},
              {"SURGEP(1)", 7900.0}, {"SURGEE(1)", 7950.0}, {"SWALLP(1)", 16000.0},
              {"SWALLE(1)", 16000.0}}));
// Two tabulated curves of three points at two speeds.
COMPR_CASE(two_curves, O({}), V({{"CSPEED(1)", 3000}, {"CSPEED(2)", 3600}}),
           compr_test::Shape{2, 3, 3});
