// The pump curve model under every configuration that changes its
// equations, each flow-driven ("_flow") and pressure-driven ("_pressure").
#include <gtest/gtest.h>

#include "tests/models/machines/pump_curve_support.h"

namespace {

using pump_test::Options;
using pump_test::Pump;
using pump_test::Shape;
using pump_test::Values;

Options O(Options o) { return o; }
Values V(Values v) { return v; }
KRValue T(const char* s) { return KRValue(s); }

// P-1: the assignments' defaults with the default curve.  Every build
// anchors the curve at FV_IN, HEAD and EFF as it finds them (0 to 1.4167
// times FV_IN): the preparation gives them known values, builds, then
// moves to the point of evaluation.
void Anchor(zek::Flowsheet& fs) {
  for (const auto& [path, value] : pump_test::Values{{"FV_IN", 1.0}, {"HEAD", 1.0}, {"EFF", 0.5}})
    dynamic_cast<ZQ_VarParam*>(fs.Find("M." + path))->SetValue(value);
}
conformance::Config Defaults(bool pdriven, const char* version = nullptr,
                             pump_test::After also = nullptr) {
  conformance::Config c;
  c.type = "PUMPPERFCURVE";
  c.globalsAhead = pump_test::kGlobals;
  c.prepare = pump_test::Prepare({pdriven, version},
                                 {{"FV_IN", 0.92}, {"FV_INU", 0.9}, {"HEADU", 1.05}, {"HEAD", 1.04},
                                  {"EFFU", 0.96}, {"EFF", 0.95}, {"ACTSHAFTSPEED", 3300}},
                                 [also](zek::Flowsheet& fs) {
                                   Anchor(fs);
                                   if (also) also(fs);
                                 });
  return c;
}
void FreeHeadPoint(zek::Flowsheet& fs) { fs.SetSpec("M.HEADTAB(1,8)", ZQ_Free); }

// An EXTRAPOLATEAFFL text outside its list, as no user could give it.
void ForceAffinity(ZQ_ModelType& m) {
  static_cast<ZQ_PUMPPERFCURVE&>(m).EXTRAPOLATEAFFL.m_value = "Maybe";
}

}  // namespace

#define PUMP_CASE(NAME, ...)                                                                   \
  VR_CONFORMANCE(PUMPPERFCURVE_##NAME##_flow, {Pump(__VA_ARGS__)});                            \
  VR_CONFORMANCE(PUMPPERFCURVE_##NAME##_pressure, {[] {                                        \
                   conformance::Config c = Pump(__VA_ARGS__);                                  \
                   auto inner = c.prepare;                                                     \
                   c.prepare = [inner](zek::Flowsheet& fs, ZQ_ModelType& m, bool built) {      \
                     if (built) { EXPECT_TRUE(fs.SetValue("GLOBALPDRIVEN", KRValue(true))); }      \
                     if (built) { EXPECT_TRUE(fs.Build().ok); }                                    \
                     inner(fs, m, built);                                                      \
                   };                                                                          \
                   return c;                                                                   \
                 }()})

// P-1 and P-10 (one HEADTAB element freed: a solver input of "ZQ_Eqn13").
VR_CONFORMANCE(PUMPPERFCURVE_defaults_flow, {Defaults(false)});
VR_CONFORMANCE(PUMPPERFCURVE_defaults_pressure, {Defaults(true)});
VR_CONFORMANCE(PUMPPERFCURVE_free_head_point_flow, {Defaults(false, nullptr, FreeHeadPoint)});
VR_CONFORMANCE(PUMPPERFCURVE_free_head_point_pressure, {Defaults(true, nullptr, FreeHeadPoint)});

// P-2: volume flow with the other performance variables.
PUMP_CASE(vol_power, O({{"PERFVAR", T("Power")}}));
PUMP_CASE(vol_pressure, O({{"PERFVAR", T("Dis-Pressure")}}));
PUMP_CASE(vol_ratio, O({{"PERFVAR", T("Pres-Ratio")}}));
PUMP_CASE(vol_change, O({{"PERFVAR", T("Pres-Change")}}));
// The limited side beyond its limits: the head below HEADMIN, the flow
// below FVMIN.
PUMP_CASE(vol_head_outside, O({}), {}, V({{"HEADU", -5.0}, {"FV_INU", -3.0}}));

// P-3: the affinity laws with head and with power.
PUMP_CASE(vol_head_affinity, O({{"EXTRAPOLATEAFFL", T("Yes")}}));
PUMP_CASE(vol_power_affinity, O({{"EXTRAPOLATEAFFL", T("Yes")}, {"PERFVAR", T("Power")}}));
PUMP_CASE(vol_head_affinity_same_speed, O({{"EXTRAPOLATEAFFL", T("Yes")}}), {},
          V({{"ACTSHAFTSPEED", 3600}}));

// P-4: mass flow.
PUMP_CASE(mass_head, O({{"FLOWVAR", T("Mass-Flow")}}));
PUMP_CASE(mass_head_affinity, O({{"FLOWVAR", T("Mass-Flow")}, {"EXTRAPOLATEAFFL", T("Yes")}}));
PUMP_CASE(mass_power, O({{"FLOWVAR", T("Mass-Flow")}, {"PERFVAR", T("Power")}}));
PUMP_CASE(mass_power_affinity, O({{"FLOWVAR", T("Mass-Flow")}, {"PERFVAR", T("Power")},
                                  {"EXTRAPOLATEAFFL", T("Yes")}}));
PUMP_CASE(mass_pressure, O({{"FLOWVAR", T("Mass-Flow")}, {"PERFVAR", T("Dis-Pressure")}}));
PUMP_CASE(mass_ratio, O({{"FLOWVAR", T("Mass-Flow")}, {"PERFVAR", T("Pres-Ratio")}}));
PUMP_CASE(mass_change, O({{"FLOWVAR", T("Mass-Flow")}, {"PERFVAR", T("Pres-Change")}}));

// P-5 and P-6: head coefficient over flow per speed and over the flow
// coefficient.
PUMP_CASE(per_speed, O({{"FLOWVAR", T("Vol-Flow/N")}, {"PERFVAR", T("Head-Coef")}}));
PUMP_CASE(per_speed_affinity, O({{"FLOWVAR", T("Vol-Flow/N")}, {"PERFVAR", T("Head-Coef")},
                                 {"EXTRAPOLATEAFFL", T("Yes")}}));
PUMP_CASE(flow_coefficient, O({{"FLOWVAR", T("Flow-Coeff")}, {"PERFVAR", T("Head-Coef")}}));
PUMP_CASE(flow_coefficient_affinity, O({{"FLOWVAR", T("Flow-Coeff")}, {"PERFVAR", T("Head-Coef")},
                                        {"EXTRAPOLATEAFFL", T("Yes")}}));

// P-7: no efficiency curve, no performance variable, and EXTRAPOLATEAFFL
// outside its list (nothing under "Head", the pressure leaf alone under
// "Dis-Pressure").
PUMP_CASE(polytropic, O({{"EFFVAR", T("Polytropic")}}));
PUMP_CASE(no_performance, O({{"PERFVAR", T("None")}}));
PUMP_CASE(forced_affinity_head, O({}), {}, {}, {}, nullptr, ForceAffinity);
PUMP_CASE(forced_affinity_pressure, O({{"PERFVAR", T("Dis-Pressure")}}), {}, {}, {}, nullptr,
          ForceAffinity);

// P-8: polynomial curves at two speeds, the extended polynomial, and three
// tabulated curves at three speeds with fewer efficiency points.
PUMP_CASE(polynomials, O({{"CURVEFORMAT", T("Polynomials")}}), {},
          V({{"CSPEED(1)", 3000}, {"CSPEED(2)", 3600}, {"COEFP(1,1)", 60}, {"COEFP(1,2)", 0.01},
             {"COEFP(1,3)", -0.003}, {"COEFP(1,4)", 1e-6}, {"COEFP(2,1)", 70},
             {"COEFP(2,2)", 0.02}, {"COEFP(2,3)", -0.0035}, {"COEFP(2,4)", 0.0},
             {"COEFE(1,1)", 0.3}, {"COEFE(1,2)", 0.01}, {"COEFE(1,3)", -5e-5},
             {"COEFE(1,4)", 0.0}, {"COEFE(2,1)", 0.32}, {"COEFE(2,2)", 0.011},
             {"COEFE(2,3)", -6e-5}, {"COEFE(2,4)", 0.0}}),
          Shape{2, 3, 3});
PUMP_CASE(extended_polynomials, O({{"CURVEFORMAT", T("Extended Polynomials")}}), {},
          V({{"COEFP(1,1)", 60}, {"COEFP(1,2)", 0.01}, {"COEFP(1,3)", -0.003},
             {"COEFP(1,4)", 1e-6}, {"COEFE(1,1)", 0.3}, {"COEFE(1,2)", 0.01},
             {"COEFE(1,3)", -5e-5}, {"COEFE(1,4)", 0.0}}));
PUMP_CASE(three_curves, O({}), {},
          V({{"CSPEED(1)", 3000}, {"CSPEED(2)", 3500}, {"CSPEED(3)", 4000}}), Shape{3, 4, 2});

// P-9: a later version: the default curve gives the efficiency flows.
VR_CONFORMANCE(PUMPPERFCURVE_version_12_flow, {Defaults(false, "12.1")});
VR_CONFORMANCE(PUMPPERFCURVE_version_12_pressure, {Defaults(true, "12.1")});
