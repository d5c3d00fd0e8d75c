// The distributed pipe sub-model: conformance under the option layouts
// that change its equations, its members and exports, the assignments each
// option makes, the refusal of fewer than two elements, and values of the
// geometry and pressure balance, and the polymer attributes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "models/pipes/pipe_int2/pipe_int2.h"
#include "tests/conformance/conformance.h"
#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_evaluate.h"
#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_messages.h"
#include "tests/support/flood_test_support.h"
#include "tests/models/pipes/pipe_int2_holder.h"
#include "tests/support/message_log.h"

extern "C" {
extern int _CompatibilityPIPE_INT2;
extern int _JacDataPIPE_INT2;
int* PIPE_INT2PropertyInfo();
}

namespace {

using pipe_test::HolderOptions;
using pipe_test::Options;
using Pipe = pipe_test::Holder;

// A point away from every kink: values that leave each residual non-zero.
pipe_test::Inputs State() {
  pipe_test::Inputs v = pipe_test::HolderGeometry();
  v.insert(v.end(), {{"DX", 19.0}, {"DXL", 21.0}, {"DIAM_OUT", 0.12}, {"DPTOT", 0.3},
                     {"DPIN", 0.05}, {"IN_F_P", 5.0}, {"OUT_P_P", 4.4}});
  return v;
}

// `member` at every point 0 .. 5 (the fixture's NPTS), or a member of the
// element there (".VFW").
pipe_test::Inputs AtEveryPoint(const std::string& member, double value,
                               const std::string& below = "") {
  pipe_test::Inputs v;
  for (int i = 0; i <= 5; ++i) v.push_back({member + "(" + std::to_string(i) + ")" + below, value});
  return v;
}
pipe_test::Inputs With(pipe_test::Inputs base, const pipe_test::Inputs& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

}  // namespace

// A liquid with its momentum, its wall and the surroundings' heat, and a
// fitted viscosity.
const pipe_test::Options kLiquidDynamicThermal = {{"VALIDPHASES", KRValue("Liquid-Only")},
                                                  {"MOMTYPE", KRValue("Dynamic")},
                                                  {"HTOPT", KRValue("Thermal")},
                                                  {"HTSPEC", KRValue("Yes")},
                                                  {"HFLUX", KRValue("Yes")},
                                                  {"EQHEATCAP", KRValue("Yes")},
                                                  {"FITCALC", KRValue("Yes")},
                                                  {"PROPUSER_LIQVISC", KRValue("Yes")}};

#define PIPE_INT2_CASE(NAME, OPTIONS)                                              \
  VR_CONFORMANCE(PIPE_INT2_##NAME, {.type = "PIPE_INT2",                           \
                                    .components = "BENZENE\"TOLUENE\"",            \
                                    .options = OPTIONS,                            \
                                    .values = State(),                             \
                                    .tolerance = 1e-5})
PIPE_INT2_CASE(vapor_only_adiabatic_steady, HolderOptions());
PIPE_INT2_CASE(liquid_only_dynamic_thermal, HolderOptions(kLiquidDynamicThermal));
PIPE_INT2_CASE(vapor_liquid_thermal_ambient,
               HolderOptions({{"VALIDPHASES", KRValue("Vapor-Liquid")},
                              {"PROPUSER_VAPVISC", KRValue("Yes")},
                              {"HTOPT", KRValue("Thermal")},
                              {"HTSPEC", KRValue("Yes")}}));
// The other sides of "ZQ_If28" (a full liquid element) and "ZQ_If109" (no
// liquid: the wide vapour fraction above 1), and the outlet above 0.99 of
// the sonic velocity.
VR_CONFORMANCE(PIPE_INT2_vapor_liquid_full_and_dry,
               {.type = "PIPE_INT2",
                .components = "BENZENE\"TOLUENE\"",
                .options = HolderOptions({{"VALIDPHASES", KRValue("Vapor-Liquid")}}),
                .values = With(With(State(), AtEveryPoint("LF_", 1.0)),
                               With(AtEveryPoint("PFLASH2_", 1.5, ".VFW"), {{"VELFRACOUT", 1.2}}))});
PIPE_INT2_CASE(vapor_liquid_constant_temperature,
               HolderOptions({{"VALIDPHASES", KRValue("Vapor-Liquid")},
                              {"HTOPT", KRValue("Constant temperature")}}));
PIPE_INT2_CASE(vapor_liquid_thermal_bare,
               HolderOptions({{"VALIDPHASES", KRValue("Vapor-Liquid")},
                              {"HTOPT", KRValue("Thermal")}}));
PIPE_INT2_CASE(pressure_driven, HolderOptions({{"PDRIVEN", KRValue(true)}}));
PIPE_INT2_CASE(reverse_flow_global_only, HolderOptions({{"GLOBALRFLOW", KRValue(true)}}));
PIPE_INT2_CASE(stage1, HolderOptions({{"VALIDPHASES", KRValue("Vapor-Liquid")},
                                      {"INITIALIZE", KRValue("Stage1")}}));
PIPE_INT2_CASE(stage2, HolderOptions({{"VALIDPHASES", KRValue("Vapor-Liquid")},
                                      {"INITIALIZE", KRValue("Stage2")}}));
PIPE_INT2_CASE(stage3, HolderOptions({{"VALIDPHASES", KRValue("Vapor-Liquid")},
                                      {"INITIALIZE", KRValue("Stage3")}}));
#undef PIPE_INT2_CASE


namespace {
// The separated flow's state: the liquid volume fraction on both sides of
// both blend thresholds (points 0, 1 and 4, 5), the slip's holdup equal to
// it (slip 1, away from its kink), phase flows away from zero.
pipe_test::Inputs Separated() {
  const double lfvol[] = {0.0, 5e-6, 0.4, 0.7, 0.999995, 1.0};
  pipe_test::Inputs v = State();
  for (int i = 0; i <= 5; ++i) {
    const std::string at = "(" + std::to_string(i) + ")";
    v.insert(v.end(), {{"LFVOL_" + at, lfvol[i]}, {"ML_FAC1_" + at, lfvol[i]},
                       {"FL_" + at, 3.0 + i}, {"FV_" + at, 2.0 - 0.1 * i}, {"FM_" + at, 90.0}});
  }
  return v;
}
// `flash`'s wide vapour fraction below 1 at points 0 .. 2 and above it at
// 3 .. 5: the liquid viscosity's condition on both sides.
pipe_test::Inputs WideVapour(const std::string& flash) {
  pipe_test::Inputs v;
  for (int i = 0; i <= 5; ++i) v.push_back({flash + "(" + std::to_string(i) + ").VFW", i < 3 ? 0.5 : 1.5});
  return v;
}
}  // namespace

// Polymer attributes: benzene carrying polyethylene of two segment types.
namespace {
pipe_test::Inputs PolymerState(pipe_test::Inputs v, bool segments) {
  v = With(v, With(AtEveryPoint("ZMOMC_", 0.02), AtEveryPoint("SMOMC_", 0.9)));
  for (int i = 0; i <= 5; ++i) {
    const std::string at = std::to_string(i);
    if (segments)
      v = With(v, {{"SFLOWC_(" + at + ",ETH-SEG)", 0.3 + 0.01 * i},
                   {"SFLOWC_(" + at + ",BUT-SEG)", 0.2 - 0.01 * i}});
    if (i >= 1 && i <= 4) v = With(v, {{"MC_(" + at + ",PE)", 2.0 + i}});
  }
  return With(v, {{"IN_F_ZMOMC", 0.03}, {"IN_F_SMOMC", 0.8}});
}
conformance::Config Polymer(Options changes, bool segments = true,
                            pipe_test::Inputs state = State()) {
  changes.emplace_back("POLYMERPROP", KRValue("Yes"));
  return {.type = "PIPE_INT2",
          .components = "BENZENE\"PE\"",
          .listOptions = {{"POLYMER", KRValue(ZQ_StrSetValue("PE\""))},
                          {"SEGMENTS",
                           KRValue(ZQ_StrSetValue(segments ? "ETH-SEG\"BUT-SEG\"" : ""))}},
          .options = HolderOptions(changes),
          .values = PolymerState(state, segments),
          .tolerance = 1e-5};
}
}  // namespace
VR_CONFORMANCE(PIPE_INT2_polymer_liquid_only, (Polymer({{"VALIDPHASES", KRValue("Liquid-Only")}})));
VR_CONFORMANCE(PIPE_INT2_polymer_vapor_liquid_separated,
               (Polymer({{"VALIDPHASES", KRValue("Vapor-Liquid")},
                        {"MOMCALC", KRValue("Separated")}}, true, Separated())));
VR_CONFORMANCE(PIPE_INT2_polymer_vll_stage2,
               (Polymer({{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")},
                        {"INITIALIZE", KRValue("Stage2")}},
                       true,
                       With(With(Separated(), WideVapour("PFLASH3_")),
                            With(AtEveryPoint("PFLASH3_", 0.3, ".VF"),
                                 AtEveryPoint("PFLASH3_", 0.2, ".LFW"))))));
// No segment types; a vapour gets no polymer liquid properties.
VR_CONFORMANCE(PIPE_INT2_polymer_vapor_no_segments,
               (Polymer({{"VALIDPHASES", KRValue("Vapor-Only")}}, false)));
// Two polymer components (the catalyst standing in for the second): the
// balances, holdups, parachor rule and mass fraction over both at once.
namespace {
conformance::Config TwoPolymers(conformance::Config c) {
  c.components = "BENZENE\"PE\"CAT\"";
  c.listOptions[0].second = KRValue(ZQ_StrSetValue("PE\"CAT\""));
  for (int i = 1; i <= 4; ++i) c.values.push_back({"MC_(" + std::to_string(i) + ",CAT)", 0.5 + i});
  c.values.push_back({"X_P_(CAT)", 0.7});  // away from its tie, to weigh the mean
  return c;
}
}  // namespace
VR_CONFORMANCE(PIPE_INT2_polymer_two_polymers,
               (TwoPolymers(Polymer({{"VALIDPHASES", KRValue("Liquid-Only")}}))));
VR_CONFORMANCE(PIPE_INT2_polymer_two_polymers_separated,
               (TwoPolymers(Polymer({{"VALIDPHASES", KRValue("Vapor-Liquid")},
                                     {"MOMCALC", KRValue("Separated")}},
                                    true, Separated()))));

#define PIPE_INT2_SEPARATED(NAME, COMPONENTS, OPTIONS, VALUES)                    \
  VR_CONFORMANCE(PIPE_INT2_##NAME, {.type = "PIPE_INT2",                          \
                                    .components = COMPONENTS,                     \
                                    .options = OPTIONS,                           \
                                    .values = VALUES,                             \
                                    .tolerance = 1e-5})
PIPE_INT2_SEPARATED(vapor_liquid_separated, "BENZENE\"TOLUENE\"",
                    HolderOptions({{"VALIDPHASES", KRValue("Vapor-Liquid")},
                                   {"MOMCALC", KRValue("Separated")}}),
                    Separated());
PIPE_INT2_SEPARATED(vapor_liquid_separated_stage2, "BENZENE\"TOLUENE\"",
                    HolderOptions({{"VALIDPHASES", KRValue("Vapor-Liquid")},
                                   {"MOMCALC", KRValue("Separated")},
                                   {"INITIALIZE", KRValue("Stage2")}}),
                    Separated());
PIPE_INT2_SEPARATED(vapor_liquid_liquid_dynamic, "WATER\"BENZENE\"",
                    HolderOptions({{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")},
                                   {"MOMCALC", KRValue("Separated")},
                                   {"MOMTYPE", KRValue("Dynamic")}}),
                    With(Separated(), WideVapour("PFLASH3_")));
PIPE_INT2_SEPARATED(vapor_liquid_freewater, "WATER\"BENZENE\"",
                    HolderOptions({{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")},
                                   {"MOMCALC", KRValue("Separated")}}),
                    With(Separated(), WideVapour("PFLASH2W_")));
// Free water beside the liquid stays homogeneous whatever MOMCALC says.
PIPE_INT2_SEPARATED(liquid_freewater, "WATER\"BENZENE\"",
                    HolderOptions({{"VALIDPHASES", KRValue("Liquid-FreeWater")},
                                   {"MOMCALC", KRValue("Separated")},
                                   {"PROPUSER_LIQVISC", KRValue("No")}}),
                    State());
#undef PIPE_INT2_SEPARATED

namespace {
// Reverse-flow mode: both switches on.
Options Reverse(Options more = {}) {
  more.insert(more.begin(), {{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}});
  return HolderOptions(more);
}
// Flows of alternating sign from point 0 (`sign` there), away from +-EPS,
// and the larger end flow.
pipe_test::Inputs Flows(double sign, double fmax = 1.0) {
  pipe_test::Inputs v = {{"F_MAX", fmax}};
  for (int i = 0; i <= 5; ++i) v.push_back({"F_(" + std::to_string(i) + ")", sign * (i % 2 ? -1 : 1) * (3.0 + i)});
  return v;
}
}  // namespace

#define PIPE_INT2_REVERSE(NAME, COMPONENTS, OPTIONS, VALUES)                      \
  VR_CONFORMANCE(PIPE_INT2_##NAME, {.type = "PIPE_INT2",                          \
                                    .components = COMPONENTS,                     \
                                    .options = Reverse(OPTIONS),                  \
                                    .values = VALUES,                             \
                                    .tolerance = 1e-5})
// Inlet forward and outlet backward, then the other way round: every pair's
// branches at the inner points, and all four ranges of the totals.
PIPE_INT2_REVERSE(reverse_local_inlet_forward, "BENZENE\"TOLUENE\"", {}, With(State(), Flows(1.0)));
PIPE_INT2_REVERSE(reverse_local_inlet_backward, "BENZENE\"TOLUENE\"", {}, With(State(), Flows(-1.0)));
PIPE_INT2_REVERSE(reverse_inlet_outlet_forward, "BENZENE\"TOLUENE\"",
                  Options({{"FLOWREVBASIS", KRValue("InletOutlet-Flow")}}), With(State(), Flows(1.0, 2.0)));
PIPE_INT2_REVERSE(reverse_inlet_outlet_backward, "BENZENE\"TOLUENE\"",
                  Options({{"FLOWREVBASIS", KRValue("InletOutlet-Flow")}, {"MOMTYPE", KRValue("Dynamic")}}),
                  With(State(), Flows(1.0, -2.0)));
PIPE_INT2_REVERSE(reverse_other_basis, "BENZENE\"TOLUENE\"",
                  Options({{"FLOWREVBASIS", KRValue("Both-Ways")}}), With(State(), Flows(1.0)));
PIPE_INT2_REVERSE(reverse_vapor_liquid_separated, "BENZENE\"TOLUENE\"",
                  Options({{"VALIDPHASES", KRValue("Vapor-Liquid")}, {"MOMCALC", KRValue("Separated")}}),
                  With(Separated(), With(Flows(1.0), AtEveryPoint("LF_", 1.0))));
PIPE_INT2_REVERSE(reverse_vapor_liquid_separated_dynamic, "BENZENE\"TOLUENE\"",
                  Options({{"VALIDPHASES", KRValue("Vapor-Liquid")}, {"MOMCALC", KRValue("Separated")},
                           {"MOMTYPE", KRValue("Dynamic")}}),
                  With(Separated(), Flows(-1.0)));
PIPE_INT2_REVERSE(reverse_liquid_only, "BENZENE\"TOLUENE\"",
                  Options({{"VALIDPHASES", KRValue("Liquid-Only")}}), With(State(), Flows(1.0)));
PIPE_INT2_REVERSE(reverse_liquid_freewater, "WATER\"BENZENE\"",
                  Options({{"VALIDPHASES", KRValue("Liquid-FreeWater")}}), With(State(), Flows(-1.0)));
PIPE_INT2_REVERSE(reverse_stage2, "BENZENE\"TOLUENE\"",
                  Options({{"VALIDPHASES", KRValue("Vapor-Liquid")}, {"INITIALIZE", KRValue("Stage2")}}),
                  With(State(), Flows(1.0)));
// Losing heat to the surroundings under the end flows' test, past the
// switch, where the end points (and the elements a vapour's liquid fills)
// pass from their forward forms to their reverse ones over their own
// flows: near -2.5 EPS the duties' and the flows' shares stand half way,
// near -3.5 EPS the states'.  The flows differ from point to point by a
// tenth of EPS, so that each blend's slope in each flow is seen.  EPS is
// taken at 0.01 so that the differences' steps stand well within the band
// of one EPS the shares pass over.
namespace {
pipe_test::Inputs Turning(double flow) {
  pipe_test::Inputs v = {{"EPS", 0.01}, {"F_MAX", flow + 0.0025}};
  for (int i = 0; i <= 5; ++i) v.push_back({"F_(" + std::to_string(i) + ")", flow + 0.001 * (i - 2.5)});
  return v;
}
}  // namespace
#define PIPE_INT2_TURNING(NAME, FLOW)                                                                  \
  VR_CONFORMANCE(PIPE_INT2_##NAME,                                                                     \
                 {.type = "PIPE_INT2",                                                                 \
                  .components = "BENZENE\"TOLUENE\"",                                                 \
                  .options = Reverse({{"FLOWREVBASIS", KRValue("InletOutlet-Flow")},                   \
                                      {"HTOPT", KRValue("Thermal")},                                   \
                                      {"HTSPEC", KRValue("Yes")},                                      \
                                      {"VALIDPHASES", KRValue("Vapor-Liquid")}}),                      \
                  .values = With(With(State(), Turning(FLOW)), AtEveryPoint("PFLASH2_", -0.5, ".VFW")), \
                  .tolerance = 1e-5})
PIPE_INT2_TURNING(reverse_inlet_outlet_turning_duty, -0.025);
PIPE_INT2_TURNING(reverse_inlet_outlet_turning_states, -0.035);
#undef PIPE_INT2_TURNING
#undef PIPE_INT2_REVERSE
// Polymer attributes in reverse-flow mode, flows of both signs: the
// balances' pairs on both sides, with one polymer (mixture) and with two
// (the liquid of a separated flow).
namespace {
conformance::Config ReversePolymer(Options options, pipe_test::Inputs state) {
  options.insert(options.begin(), {{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}});
  return Polymer(options, true, state);
}
}  // namespace
VR_CONFORMANCE(PIPE_INT2_polymer_reverse_liquid_only,
               (ReversePolymer({{"VALIDPHASES", KRValue("Liquid-Only")}},
                               With(State(), Flows(1.0)))));
VR_CONFORMANCE(PIPE_INT2_polymer_reverse_two_polymers_separated,
               (TwoPolymers(ReversePolymer({{"VALIDPHASES", KRValue("Vapor-Liquid")},
                                            {"MOMCALC", KRValue("Separated")}},
                                           With(Separated(), Flows(-1.0))))));

TEST(PipeInt2, MembersIdentityAndExports) {
  Pipe p;
  ZQ_PIPE_INT2& m = p.m();
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model PIPE_INT2\t2006.5");
  EXPECT_TRUE(m.ContainerDerivesFrom("model pipe_int2\t2006.5"));
  EXPECT_FALSE(m.ContainerDerivesFrom("Model PIPE_INT\t2006.5"));
  EXPECT_EQ(_CompatibilityPIPE_INT2, 5);
  EXPECT_EQ(_JacDataPIPE_INT2, 22);
  EXPECT_EQ(*PIPE_INT2PropertyInfo(), 0);

  std::vector<std::string> names;
  for (ZQ_Type* t : m.Properties()) names.push_back(t->Name());
  // The base's ComponentList, then the 208 properties.
  ASSERT_EQ(names.size(), 209u);
  EXPECT_EQ(names[1], "DELTA_T");
  EXPECT_EQ(names[21], "ZERO");
  EXPECT_EQ(names[22], "ANGLE");
  EXPECT_EQ(names[50], "VALIDPHASES");
  EXPECT_EQ(names[51], "TIMESCALER");
  // A presence set directly before its array.
  for (const char* array : {"PVAP_", "PLIQ_", "PLIQW_", "PFLASH2_", "PFLASH2W_", "PFLASH3_"}) {
    auto at = std::find(names.begin(), names.end(), array);
    ASSERT_NE(at, names.end()) << array;
    EXPECT_EQ(*(at - 1), std::string("ZQ_") + array + "_SET1");
  }
  EXPECT_EQ(names.back(), "OUT_P_SFLOWC");
}

// Sizes of the presence sets, in the order PVAP_ .. PFLASH3_.
std::vector<int> PresenceSizes(ZQ_PIPE_INT2& m) {
  std::vector<int> out;
  for (ZQ_INTEGERSET* s : {&m.ZQ_PVAP__SET1, &m.ZQ_PLIQ__SET1, &m.ZQ_PLIQW__SET1,
                           &m.ZQ_PFLASH2__SET1, &m.ZQ_PFLASH2W__SET1, &m.ZQ_PFLASH3__SET1})
    out.push_back(s->v().SetSize());
  return out;
}

TEST(PipeInt2, GlobalDefaultsSetsAndStartValues) {
  Pipe p({{"VALIDPHASES", KRValue("Vapor-Liquid")}, {"NPTS", KRValue(4)}});
  ZQ_PIPE_INT2& m = p.m();
  EXPECT_EQ((*m.PI).v(), 3.141593);
  EXPECT_EQ((*m.EPS).v(), 1e-5);
  EXPECT_EQ((*m.LARGE).v(), 1e30);
  EXPECT_EQ((*m.UCF5).v(), 1e-9);
  EXPECT_EQ((*m.UEC1).v(), 9.80665);
  EXPECT_EQ((*m.ZERO).v(), 0.0);
  EXPECT_EQ(m.TIMESCALER.v(), 3600.0);
  EXPECT_STREQ(m.POLYMERPROP.v(), "No");
  EXPECT_EQ(m.UOM.v(), 1);
  // Only the flash array has its points.
  EXPECT_EQ(PresenceSizes(m), (std::vector<int>{0, 0, 0, 5, 0, 0}));
  EXPECT_EQ(m.NPOINTS.v().SetSize(), 3);
  EXPECT_EQ(m.NPOINTS.v().Integer(0), 1);
  EXPECT_EQ(m.NRANGE.v().SetSize(), 5);
  EXPECT_EQ(m.NRANGE.v().Integer(4), 4);
  EXPECT_EQ(m.X_(4, "TOLUENE").v(), 0.5);
  EXPECT_EQ(m.OUT_P_ZREV("BENZENE").v(), 0.5);
  EXPECT_EQ(m.IN_F_SLIP.v(), 1.0);
  EXPECT_TRUE(m.P_(0).m_record && m.T_(4).m_record && m.VEL_(2).m_record);
  EXPECT_EQ(m.SLIP_(3).m_upper, 1e6);
  EXPECT_EQ(m.TWALL_(0).Spec(), ZQ_Initial);
  EXPECT_EQ(m.VAPVISC.Spec(), ZQ_Fixed);
  // Forward flow only: the flows keep off negative values.
  EXPECT_EQ(m.F_(0).m_lower, 0.0);
  EXPECT_EQ(m.VELV_(4).m_lower, 0.0);
  EXPECT_EQ(m.OUT_P_F.m_lower, 0.0);
  // Holdups are states; momentum is computed in a steady pipe.
  EXPECT_EQ(m.MC_(1, "BENZENE").Spec(), ZQ_RateInitial);
  EXPECT_EQ(m.E_(3).Spec(), ZQ_RateInitial);
  EXPECT_EQ(m.MOM_(2).Spec(), ZQ_Free);
  // Not pressure driven: the outlet pressure is given, DPIN computed.
  EXPECT_EQ(m.DPIN.Spec(), ZQ_Free);
  EXPECT_EQ(m.OUT_P_P.Spec(), ZQ_Fixed);
}

struct OptionCase {
  const char* name;
  Options options;
  std::function<void(ZQ_PIPE_INT2&)> check;
};

TEST(PipeInt2, AssignmentsFollowTheOptions) {
  const std::vector<OptionCase> cases = {
      {"stage3 in lower case keeps the holdups states",
       {{"INITIALIZE", KRValue("stage3")}, {"MOMTYPE", KRValue("Dynamic")}},
       [](ZQ_PIPE_INT2& m) {
         EXPECT_EQ(m.MC_(2, "TOLUENE").Spec(), ZQ_RateInitial);
         EXPECT_EQ(m.E_(2).Spec(), ZQ_RateInitial);
         EXPECT_EQ(m.MOM_(2).Spec(), ZQ_RateInitial);
       }},
      {"stage 1 computes every holdup",
       {{"INITIALIZE", KRValue("Stage1")}, {"MOMTYPE", KRValue("Dynamic")}},
       [](ZQ_PIPE_INT2& m) {
         EXPECT_EQ(m.MC_(2, "TOLUENE").Spec(), ZQ_Free);
         EXPECT_EQ(m.E_(2).Spec(), ZQ_Free);
         EXPECT_EQ(m.MOM_(2).Spec(), ZQ_Free);
       }},
      {"adiabatic leaves QR_ as it was",
       {},
       [](ZQ_PIPE_INT2& m) {
         EXPECT_EQ(m.QR_(0).Spec(), ZQ_ENTHFLOW().Spec());
         EXPECT_EQ(m.QR_(0).v(), 0.0);
       }},
      {"thermal without ambient or flux fixes QR_",
       {{"HTOPT", KRValue("Thermal")}},
       [](ZQ_PIPE_INT2& m) { EXPECT_EQ(m.QR_(5).Spec(), ZQ_Fixed); }},
      {"thermal with ambient computes QR_ and starts the wall at T_",
       {{"HTOPT", KRValue("Thermal")}, {"HTSPEC", KRValue("Yes")}, {"EQHEATCAP", KRValue("Yes")}},
       [](ZQ_PIPE_INT2& m) {
         EXPECT_EQ(m.QR_(5).Spec(), ZQ_Free);
         EXPECT_EQ(m.TWALL_(3).v(), m.T_(3).v());
       }},
      {"constant temperature fixes QR_",
       {{"HTOPT", KRValue("Constant temperature")}},
       [](ZQ_PIPE_INT2& m) { EXPECT_EQ(m.QR_(1).Spec(), ZQ_Fixed); }},
      {"pressure driven fixes DPIN",
       {{"PDRIVEN", KRValue(true)}},
       [](ZQ_PIPE_INT2& m) {
         EXPECT_EQ(m.DPIN.Spec(), ZQ_Fixed);
         EXPECT_EQ(m.OUT_P_P.Spec(), ZQ_PRESSURE().Spec());
       }},
      {"reverse-flow mode keeps the flows' own bounds",
       {{"PDRIVEN", KRValue(true)}, {"GLOBALRFLOW", KRValue(true)}},
       [](ZQ_PIPE_INT2& m) {
         EXPECT_EQ(m.F_(0).m_lower, ZQ_FLOW_MOL_REV().m_lower);
         EXPECT_EQ(m.IN_F_F.m_lower, ZQ_FLOW_MOL_REV().m_lower);
       }},
      {"vapour only bounds the liquid mass density",
       {},
       [](ZQ_PIPE_INT2& m) {
         EXPECT_EQ(m.RHOML_(5).m_upper, 1000.0);
         EXPECT_EQ(PresenceSizes(m), (std::vector<int>{6, 0, 0, 0, 0, 0}));
       }},
      {"liquid only bounds the vapour mass density",
       {{"VALIDPHASES", KRValue("Liquid-Only")}},
       [](ZQ_PIPE_INT2& m) {
         EXPECT_EQ(m.RHOMV_(0).m_upper, 500000.0);
         EXPECT_EQ(m.RHOML_(0).m_upper, ZQ_DENS_MASS_LIQ().m_upper);
         EXPECT_EQ(PresenceSizes(m), (std::vector<int>{0, 6, 0, 0, 0, 0}));
       }},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Pipe p(c.options);
    c.check(p.m());
  }
}

// Fewer than two elements: refused by name and value when the equations
// are set up, nothing registered.
TEST(PipeInt2, FewerThanTwoElementsAreRefused) {
  for (int npts : {0, 1}) {
    vandor_test::InstalledMessageLog log;
    model_sheet::Standalone<ZQ_PIPE_INT2> p("PIPE_INT2", "M", HolderOptions({{"NPTS", KRValue(npts)}}), {});
    ASSERT_TRUE(p.ok && p.built.ok) << p.built.error;
    // No element, no property sub-model; one element has its two points.
    EXPECT_EQ(PresenceSizes(*p.model), (std::vector<int>{2 * npts, 0, 0, 0, 0, 0}));
    EXPECT_LT(p.model->SetUpEquations(), 0);
    EXPECT_NE(log.Said().find("M: NPTS is " + std::to_string(npts)), std::string::npos) << log.Said();
    EXPECT_FALSE(p.prepare());
  }
}

// The pressure balance and the diameter profile at known points.
TEST(PipeInt2, PressureBalanceAndDiameterProfile) {
  Pipe p;
  p.load({{"IN_F_P", 10.0}, {"OUT_P_P", 7.0}, {"DPIN", 1.0}, {"DPTOT", 2.0}, {"DIAM_OUT", 0.2}});
  const std::vector<double> r = p.residuals();
  EXPECT_EQ(r[p.row("ZQ_Eqn10")], 0.0);
  // DPTOT = IN_F_P - OUT_P_P - DPIN; the entries follow the nested sums.
  const std::vector<double> jac = p.jacobian();
  EXPECT_EQ(p.entries(jac, p.row("ZQ_Eqn10")), (std::vector<double>{1, 1, 1, -1}));
  // Point 2 of 5: DIAM_(2), DIAM, i, DIAM_OUT, DIAM, NPTS.
  int row = -1;
  for (const auto& e : p.m().EquationRecord().equations)
    if (e.name == "ZQ_Eqn4" && row < 0) row = e.index + 2;
  const double s = 1.0 / 5;
  const std::vector<double> want = {1, -1.0, -(0.2 - 0.1) * s, -2 * s, 2 * s,
                                    2 * (0.2 - 0.1) / 25};
  const std::vector<double> got = p.entries(jac, row);
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-12) << k;
}

// The values the equations fix at known points, and their kinks on both
// sides.
TEST(PipeInt2, ValuesAndKinks) {
  {
    SCOPED_TRACE("the sonic limit at the outlet: max(VELFRACOUT, 0.99)");
    Pipe p;
    p.load({{"OUT_P_P", 3.0}, {"P_(5)", 503.0}});
    for (const auto& [fraction, slope, residual] :
         std::vector<std::tuple<double, double, double>>{{1.0, -50000.0, 0.0},
                                                         {0.99, -50000.0, 500.0},  // a tie: both 1
                                                         {0.5, 0.0, 500.0}}) {
      p.load({{"VELFRACOUT", fraction}});
      const int row = p.row("ZQ_Eqn170");
      EXPECT_NEAR(p.residuals()[row], residual, 1e-9) << fraction;
      // P_(5), OUT_P_P, VELFRACOUT, P_MAX.
      const std::vector<double> e = p.entries(p.jacobian(), row);
      ASSERT_EQ(e.size(), 4u);
      EXPECT_NEAR(e[2], slope, 1e-9) << fraction;
    }
  }
  {
    SCOPED_TRACE("the user's liquid viscosity exp(VISCA + VISCB / (T + 273.15))");
    Pipe p({{"VALIDPHASES", KRValue("Liquid-Only")}, {"PROPUSER_LIQVISC", KRValue("Yes")}});
    p.load({{"VISCA", 0.0}, {"VISCB", 100.0}, {"T_(0)", 26.85}, {"VISL_(0)", 0.0}});
    EXPECT_NEAR(p.residuals()[p.row("ZQ_Eqn287")], -std::exp(1.0 / 3), 1e-12);
    EXPECT_NEAR(std::exp(1.0 / 3), 1.3956, 1e-4);
  }
  {
    SCOPED_TRACE("the length profile: L_PROF(0) = DX * 0");
    Pipe p;
    p.load({{"DX", 20.0}});
    EXPECT_EQ(p.entries(p.jacobian(), p.row("ZQ_Eqn363")), (std::vector<double>{1.0, -0.0, -20.0}));
  }
  {
    SCOPED_TRACE("friction through rest: DP_CONST_ VEL_, the element's resistance times its velocity");
    // Linear in the velocity on both sides of rest: the drop's slope is
    // the procedure's resistance, the laminar one near rest.
    Pipe p;
    const double k = 2.0;
    for (const double v : {0.0, 5e-4, -5e-4, -1.0}) {
      p.load({{"DP_CONST_(0)", k}, {"VEL_(0)", v}, {"DP_FR_(0)", 0.0}});
      const int row = p.row("ZQ_Eqn126");
      EXPECT_NEAR(p.residuals()[row], -k * v, 1e-15) << v;
      // DP_FR_, DP_CONST_, VEL_.
      EXPECT_EQ(p.entries(p.jacobian(), row), (std::vector<double>{1.0, -v, -k})) << v;
    }
  }
  {
    SCOPED_TRACE("\"ZQ_If28\", \"ZQ_If126\": a full liquid element holds its volume through the flow "
                 "(one liquid or two, the momentum forms steady)");
    // Told apart by the flash's wide vapour fraction: the reported
    // fractions stand within round-off of 0 and 1 in a subcooled liquid,
    // whichever side of them the solve leaves them.
    struct Set {
      const char* phases;
      const char* wide;
      const char* volume;    // the element's own volume
      const char* full;      // a full element's relation
      double residual;       // its residual below
    };
    // F_(1) + EPS less (F_(0) + EPS) (1 + 1000 (V_ - DV_) / DV_), the flow
    // relation, with one liquid or two (the pressure relation, P_(1) less
    // P_(2) (1 + 100 (V_ - DV_) / DV_), which the dynamic forms take,
    // would give 4 - 3 101 here).
    for (const Set& set : {Set{"Vapor-Liquid", "PFLASH2_(1).VFW", "ZQ_Eqn60", "ZQ_Eqn63",
                               (4.0 + 1e-5) - (3.0 + 1e-5) * 1001.0},
                           Set{"Vapor-Liquid-Liquid", "PFLASH3_(1).VFW", "ZQ_Eqn73", "ZQ_Eqn428",
                               (4.0 + 1e-5) - (3.0 + 1e-5) * 1001.0}}) {
      SCOPED_TRACE(set.phases);
      Pipe p({{"VALIDPHASES", KRValue(set.phases)}});
      p.load({{"V_(1)", 2.0}, {"DV_(1)", 1.0}, {"F_(0)", 3.0}, {"F_(1)", 4.0}, {"P_(1)", 4.0}, {"P_(2)", 3.0}});
      const int row = p.row(set.volume);
      EXPECT_EQ(p.row(set.full), row);
      const double full = set.residual;
      for (const auto& [wide, vf, residual] :
           std::vector<std::tuple<double, double, double>>{{1e-9, -1e-21, 1.0},
                                                           {0.001, 0.001, 1.0},
                                                           {0.0, 0.0, full},
                                                           {-0.1, 2e-16, full}}) {
        p.load({{set.wide, wide}, {"VF_(1)", vf}, {"LF_(1)", 1.0 - vf}});
        EXPECT_DOUBLE_EQ(p.residuals()[row], residual) << wide;
      }
    }
  }
  {
    SCOPED_TRACE("the phase fractions: the flash's clipped ones without its slope past the bounds");
    Pipe p({{"VALIDPHASES", KRValue("Vapor-Liquid")}});
    // The flash's reported vapour fraction of a subcooled liquid, one
    // inside, of a superheated vapour; the point's fractions.
    for (const auto& [flash, vf] :
         std::vector<std::pair<double, double>>{{-1.2e-21, 0.0}, {0.3, 0.3}, {1.0 + 1e-16, 1.0}}) {
      p.load({{"PFLASH2_(0).VF", flash}, {"VF_(0)", vf}, {"LF_(0)", 1.0 - vf}});
      const std::vector<double> r = p.residuals();
      EXPECT_EQ(r[p.row("ZQ_Eqn223")], 0.0) << flash;
      EXPECT_EQ(r[p.row("ZQ_Eqn222")], 0.0) << flash;
    }
  }
  {
    SCOPED_TRACE("\"ZQ_If109\": a fixed 0.3 without liquid");
    Pipe p({{"VALIDPHASES", KRValue("Vapor-Liquid")}});
    p.load({{"VISL_(2)", 0.5}});
    // The row of point 2: the third "ZQ_Eqn310".
    std::vector<int> rows;
    for (const auto& e : p.m().EquationRecord().equations)
      if (e.name == "ZQ_Eqn310") rows.push_back(e.index);
    ASSERT_EQ(rows.size(), 6u);
    const int row = rows[2];
    p.load({{"PFLASH2_(2).VFW", 1.0}});
    const double withLiquid = p.residuals()[row];
    EXPECT_NE(withLiquid, 0.5 - 0.3);  // the viscosity procedure's residual
    p.load({{"PFLASH2_(2).VFW", 1.0 + 1e-9}});
    EXPECT_DOUBLE_EQ(p.residuals()[row], -0.3 + 0.5);
  }
}

// Water entering the fixture's pipe at 2000 kmol/h, 5 bar and `t` C, left
// at 4 bar.
pipe_test::Inputs Water(double t, const pipe_test::Inputs& more = {}) {
  return With(With(pipe_test::HolderGeometry(),
                   {{"IN_F_F", 2000.0}, {"IN_F_P", 5.0}, {"IN_F_Z(WATER)", 1.0}, {"T_(0)", t},
                    {"OUT_P_P", 4.0}, {"DIAM_OUT", 0.1}, {"IN_F_AV", 1.0}}),
              more);
}

// Water through the fixture's pipe, steady, 2000 kmol/h at 25 C: the
// velocity from the flow, the pressure profile from the friction of the
// elements 0 .. NPTS - 1 (Darcy-Weisbach with Churchill's factor, as the
// friction procedure's own coefficient times v (|v| + EPS) gives it at the
// default EPS), and the totals.
TEST(PipeInt2, WaterSolvedByHand) {
  Pipe p({{"VALIDPHASES", KRValue("Liquid-Only")}}, "WATER\"");
  ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(p.fs, Water(25.0)));
  const zek::BuildResult b = p.fs.Build();
  ASSERT_TRUE(b.ok) << b.error;
  const zek::SolveResult r = zek::SolveSteadyState(p.fs);
  ASSERT_TRUE(r.ok) << r.message;

  ZQ_PIPE_INT2& m = p.m();
  const int n = 5;
  const double area = 0.25 * 3.141593 * 0.1 * 0.1;
  double friction = 0.0;
  for (int k = 0; k <= n; ++k) {
    const double rho = m.RHOM_(k).v();
    const double vel = m.VEL_(k).v();
    EXPECT_NEAR(vel, 2000.0 / (3600.0 * area * m.RHO_(k).v()), 1e-9 * vel) << k;
    if (k == n) break;
    const double re = 999.89 * rho * vel * 0.1 / m.VISMX_(k).v();
    const double drop = pipe_test::ChurchillFriction(re, 4.5e-5 / 0.1) * 20.0 / 0.1 * rho *
                        vel * std::fabs(vel) / 2 / 1e5;
    EXPECT_NEAR(m.DP_FR_(k).v(), drop, 1e-7 * drop) << k;
    EXPECT_NEAR(m.DP_FR_(k).v(), m.DP_CONST_(k).v() * vel, 1e-12) << k;
    friction += m.DP_FR_(k).v();
  }
  EXPECT_NEAR(m.P_(0).v() - m.P_(n).v(), friction, 1e-9);
  EXPECT_NEAR(m.DPFRC.v(), friction, 1e-12);
  EXPECT_NEAR(m.DPTOT.v() + m.DPIN.v(), 5.0 - 4.0, 1e-12);
}

// The wall at steady state (the dynamic liquid case with a wall of its
// own): what the fluid gives the wall, the wall gives the surroundings, so
// TWALL_ = (UWALL T + UENV T_amb) / (UWALL + UENV) at every point, the
// ambient temperature running from 20 C to 30 C along the pipe.  Either
// coefficient at 0 is a side that passes no heat: the wall stands at the
// other side's temperature (the surroundings', or the fluid's), and is
// taken; both at 0 leave its steady temperature to no equation and are
// refused before any Newton step, naming both.
TEST(PipeInt2, WallTemperatureAtSteadyState) {
  struct Wall {
    double uwall, uenv;
  };
  for (const Wall w : {Wall{50.0, 5.0}, Wall{0.0, 5.0}, Wall{50.0, 0.0}, Wall{0.0, 0.0}}) {
    SCOPED_TRACE("UWALL " + std::to_string(w.uwall) + ", UENV " + std::to_string(w.uenv));
    Pipe p(kLiquidDynamicThermal, "WATER\"");
    ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(
        p.fs, Water(60.0, {{"TAMB_OUT", 30.0}, {"VISCA", -0.5}, {"VISCB", 100.0}, {"UWALL", w.uwall},
                           {"UENV", w.uenv}})));
    const zek::BuildResult b = p.fs.Build();
    ASSERT_TRUE(b.ok) << b.error;
    const zek::SolveResult r = zek::SolveSteadyState(p.fs);
    if (w.uwall + w.uenv <= 0.0) {
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.newton.iterations, 0) << r.message;
      EXPECT_NE(r.message.find("the wall passes no heat to either side (UWALL = 0 and UENV = 0"), std::string::npos)
          << r.message;
      continue;
    }
    ASSERT_TRUE(r.ok) << r.message;
    ZQ_PIPE_INT2& m = p.m();
    for (int i = 0; i <= 5; ++i) {
      const double ambient = 20.0 + i / 5.0 * 10.0;
      EXPECT_NEAR(m.TWALL_(i).v(), (w.uwall * m.T_(i).v() + w.uenv * ambient) / (w.uwall + w.uenv), 1e-9) << i;
    }
    // The fluid cools along the pipe where the wall passes heat on.
    if (w.uwall > 0.0 && w.uenv > 0.0) {
      EXPECT_LT(m.T_(5).v(), m.T_(0).v());
    }
  }
}

// What the host records for "ZQ_If109": the procedure's equation, the
// branch closed, the condition on the wide vapour fraction, then the fixed
// viscosity at the procedure equation's index.
TEST(PipeInt2, LiquidViscosityConditionAsTheHostRecordsIt) {
  Pipe p({{"VALIDPHASES", KRValue("Vapor-Liquid")}});
  const std::vector<std::string> log = p.patternLog();
  auto at = std::find_if(log.begin(), log.end(),
                         [](const std::string& l) { return l.find("ZQ_Eqn309") != std::string::npos; });
  ASSERT_NE(at, log.end());
  std::vector<std::string> kinds;
  std::string procedure, fixed;
  for (auto it = at; it != log.end() && kinds.size() < 8; ++it) {
    const std::string kind = it->substr(0, it->find('('));
    if (kind == "AddOp" || kind == "AddTerm") continue;
    kinds.push_back(kind);
    if (it->find("ZQ_Eqn309") != std::string::npos && procedure.empty()) procedure = *it;
    if (it->find("ZQ_Eqn310") != std::string::npos) fixed = *it;
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"AddEquation", "AddProcExpression", "AddProcCall",
                                             "AddConditional", "AddCondExpress", "EndCondExpress",
                                             "AddEquation", "AddConditional"}));
  // The same equation index for both branches.
  int procIndex = -1, fixedIndex = -1;
  for (const auto& e : p.m().EquationRecord().equations) {
    if (e.name.rfind("ZQ_Eqn309", 0) == 0 && procIndex < 0) procIndex = e.index;
    if (e.name == "ZQ_Eqn310" && fixedIndex < 0) fixedIndex = e.index;
  }
  EXPECT_GE(procIndex, 0);
  EXPECT_EQ(procIndex, fixedIndex);
  EXPECT_NE(fixed.find("ZQ_Eqn310"), std::string::npos) << fixed;
}

// In a steady state the dynamic momentum balance is the steady one.
TEST(PipeInt2, DynamicMomentumAtRestIsTheSteadyBalance) {
  const pipe_test::Inputs state = {{"F_(1)", 30.0}, {"MW_(1)", 20.0}, {"VEL_(1)", 2.0},
                                   {"F_(2)", 29.0}, {"MW_(2)", 21.0}, {"VEL_(2)", 2.1},
                                   {"AREA_(2)", 0.01}, {"P_DROP_(2)", 0.2}, {"RHOM_(2)", 800.0},
                                   {"DX", 20.0}, {"DP_FR_(2)", 0.1}, {"ANGLE", 0.2}};
  Pipe steady;
  Pipe dynamic({{"MOMTYPE", KRValue("Dynamic")}});
  steady.load(state);
  dynamic.load(state);
  const int s = steady.row("Mom_bal_hom_ss");
  const int d = dynamic.row("Mom_bal_hom_dyn");
  ASSERT_EQ(s, d);
  // The second inner element's balance.
  EXPECT_DOUBLE_EQ(dynamic.residuals()[d + 1], steady.residuals()[s + 1]);
  EXPECT_NE(steady.residuals()[s + 1], 0.0);
}

// Without components the component loops send nothing and the mole
// fraction sums are empty.
TEST(PipeInt2, EmptyComponentListCounts) {
  Pipe two;
  Pipe none({}, "");
  auto count = [](Pipe& p, const std::string& name) {
    int k = 0;
    for (const auto& e : p.m().EquationRecord().equations) k += e.name == name;
    return k;
  };
  for (const char* name : {"ZQ_Eqn24", "Comp_bal_hom", "ZQ_Eqn41", "ZQ_Eqn199", "ZQ_Eqn349",
                           "ZQ_Eqn351"})
    EXPECT_EQ(count(none, name), 0) << name;
  EXPECT_EQ(count(two, "ZQ_Eqn41"), 2 * 4);
  EXPECT_EQ(count(none, "ZQ_Eqn39"), 4);
  // Each component took the inlet tie, 4 balances and 4 holdups, 6
  // property ties, the outlet element's and the outlet stream's ties.
  EXPECT_EQ(two.prepared.equations - none.prepared.equations, 2 * (1 + 4 + 4 + 6 + 1 + 1));
}

// The inlet flow kept off negative values (its limit at ZERO) and the duty
// faded out at the temperature limit it drives towards.
TEST(PipeInt2, InletFlowAndDutyLimits) {
  Pipe p({{"HTOPT", KRValue("Thermal")}});
  const int inlet = p.row("ZQ_Eqn23");
  ASSERT_GE(inlet, 0);
  for (const auto& [flow, out, slope] : std::vector<std::tuple<double, double, double>>{
           {5.0, 5.0, -1.0}, {0.0, 0.0, -1.0}, {-1.0, 0.0, 0.0}}) {
    SCOPED_TRACE(flow);
    p.load({{"F_(0)", flow}, {"IN_F_F", 7.0}});
    EXPECT_DOUBLE_EQ(p.residuals()[inlet], 7.0 - out);
    const std::vector<double> e = p.entries(p.jacobian(), inlet);
    ASSERT_EQ(e.size(), 2u);  // IN_F_F, F_(0)
    EXPECT_DOUBLE_EQ(e[1], slope);
  }
  const int duty = p.row("ZQ_Eqn94");
  for (const auto& [temperature, kept] :
       std::vector<std::pair<double, double>>{{25.0, 10.0}, {1995.0, 0.0}, {2100.0, 0.0}}) {
    SCOPED_TRACE(temperature);
    p.load({{"QR_(0)", 10.0}, {"T_(0)", temperature}, {"Q_(0)", 0.0}});
    EXPECT_NEAR(p.residuals()[duty], -kept, 1e-12);
  }
}

// A zero UCF1 divides the inlet section's momentum flux by zero: the solve
// stops at the non-finite residual and names it.
TEST(PipeInt2, ZeroUcf1IsNamedBySolver) {
  Pipe p({{"VALIDPHASES", KRValue("Liquid-Only")}}, "WATER\"");
  ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(p.fs, Water(25.0)));
  ASSERT_TRUE(p.fs.Build().ok);
  (*p.m().UCF1).SetValue(0.0);
  const zek::SolveResult r = zek::SolveSteadyState(p.fs);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("not finite"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("M: ZQ_Eqn26"), std::string::npos) << r.message;
}

namespace {
// The rows of every equation named `name`, in the order sent.
std::vector<int> Rows(Pipe& p, const std::string& name) {
  std::vector<int> rows;
  for (const auto& e : p.m().EquationRecord().equations)
    if (e.name == name) rows.push_back(e.index);
  return rows;
}
Options SeparatedOptions(const char* phases = "Vapor-Liquid") {
  return HolderOptions({{"VALIDPHASES", KRValue(phases)}, {"MOMCALC", KRValue("Separated")}});
}
}  // namespace

// The phase flows near a vanishing phase: within 1e-05 of no liquid (or no
// vapour) the flow blends linearly into its share of the mixture flow, and
// at the threshold itself the plain form holds.
TEST(PipeInt2, SeparatedPhaseFlowBlends) {
  Pipe p(SeparatedOptions());
  const double blend = 99999.99999999999;
  EXPECT_LT(blend, 100000.0);
  EXPECT_EQ(blend, 1 / 1e-05);
  // Point 2: F 10, LF 0.4, VF 0.6, the liquid at 1.5 m/s, the vapour at 2.
  p.load({{"F_(2)", 10.0}, {"LF_(2)", 0.4}, {"VF_(2)", 0.6}, {"VELL_(2)", 1.5}, {"VELV_(2)", 2.0},
          {"AREA_(2)", 0.01}, {"RHOL_(2)", 8.0}, {"RHOV_(2)", 0.2}, {"FL_(2)", 0.0},
          {"FV_(2)", 0.0}});
  const int liquid = Rows(p, "ZQ_Eqn189").at(2);
  const int vapour = Rows(p, "ZQ_Eqn191").at(2);
  EXPECT_EQ(Rows(p, "ZQ_Eqn190").at(2), liquid);
  EXPECT_EQ(Rows(p, "ZQ_Eqn192").at(2), vapour);
  // ucf1 v A rho a: the plain phase flow at volume fraction a.
  auto plain = [](double v, double rho, double a) { return 3600 * v * (0.01 * rho * a); };
  struct Case {
    double lfvol, liquidFlow, vapourFlow;
  };
  const double below = 5e-6, above = 1 - 5e-6;
  const std::vector<Case> cases = {
      // no liquid: FL = F LF; the vapour's plain form
      {0.0, 10 * 0.4, plain(2.0, 0.2, 1.0)},
      {below, blend * (5e-6 * 10 * 0.4) + blend * (below * plain(1.5, 8.0, below)),
       plain(2.0, 0.2, 1 - below)},
      // exactly at the threshold: the plain form (the condition is strict)
      {1e-05, plain(1.5, 8.0, 1e-05), plain(2.0, 0.2, 1 - 1e-05)},
      {0.5, plain(1.5, 8.0, 0.5), plain(2.0, 0.2, 0.5)},
      {0.99999, plain(1.5, 8.0, 0.99999), plain(2.0, 0.2, 1 - 0.99999)},
      {above, plain(1.5, 8.0, above),
       blend * ((-0.99999 + above) * 10 * 0.6) + blend * ((1 - above) * plain(2.0, 0.2, 1 - above))},
      // no vapour: FV = F VF, but for the rounding of 0.99999 (6.6e-12
      // relative)
      {1.0, plain(1.5, 8.0, 1.0), blend * ((-0.99999 + 1.0) * 10 * 0.6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lfvol);
    p.load({{"LFVOL_(2)", c.lfvol}});
    const std::vector<double> r = p.residuals();
    EXPECT_NEAR(r[liquid], -c.liquidFlow, 1e-12 * (1 + c.liquidFlow));
    EXPECT_NEAR(r[vapour], -c.vapourFlow, 1e-12 * (1 + c.vapourFlow));
  }
  EXPECT_NEAR(blend * 1e-05, 1.0, 1e-15);
  EXPECT_NEAR(blend * ((-0.99999 + 1.0) * 10 * 0.6), 6.0, 1e-10);
}

// The slip max(0, 1 + 10000 (ML_FAC1_ - LFVOL_)): 1 where the holdup
// matches, steep on one side, 0 on the other; at the tie both sides' slopes.
TEST(PipeInt2, SlipAndItsKink) {
  Pipe p(SeparatedOptions());
  const int row = Rows(p, "ZQ_Eqn193").at(1);
  ASSERT_EQ(Rows(p, "ZQ_Eqn362").size(), 1u);
  p.load({{"SLIP_(1)", 3.0}, {"ML_FAC1_(1)", 0.0}});
  struct Case {
    double lfvol, slip, holdupSlope;
  };
  // 10000 * 1e-4 rounds to 1: the tie is exact.
  for (const Case& c : std::vector<Case>{{-0.5, 5001.0, 10000.0},
                                         {0.0, 1.0, 10000.0},
                                         {1e-4, 0.0, 10000.0},  // a tie: both slopes
                                         {0.5, 0.0, 0.0}}) {
    SCOPED_TRACE(c.lfvol);
    p.load({{"LFVOL_(1)", c.lfvol}});
    EXPECT_NEAR(p.residuals()[row], 3.0 - c.slip, 1e-9);
    // SLIP_, ML_FAC1_, LFVOL_.
    const std::vector<double> e = p.entries(p.jacobian(), row);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_DOUBLE_EQ(e[0], 1.0);
    EXPECT_DOUBLE_EQ(e[1], -c.holdupSlope);
    EXPECT_DOUBLE_EQ(e[2], c.holdupSlope);
  }
}

// abs of the phase flows at zero: the vapour's mass fraction of the flow,
// and the outlet mixed by the sizes of the phase flows.
TEST(PipeInt2, SeparatedAbsAtZeroAndOutletMix) {
  Pipe p(SeparatedOptions());
  p.load({{"XDOT_(0)", 0.0}, {"MWV_(0)", 40.0}, {"FM_(0)", 99.99999}});
  const int xdot = Rows(p, "ZQ_Eqn185").at(0);
  for (const auto& [flow, slope] :
       std::vector<std::pair<double, double>>{{0.0, -0.4}, {1.0, -0.4}, {-1.0, 0.4}}) {
    SCOPED_TRACE(flow);
    p.load({{"FV_(0)", flow}});
    EXPECT_NEAR(p.residuals()[xdot], -std::fabs(flow) * 0.4, 1e-12);
    // XDOT_, FV_, MWV_, FM_, EPS.
    EXPECT_NEAR(p.entries(p.jacobian(), xdot)[1], slope, 1e-12);
  }
  // The outlet: 3 of vapour (0.8 benzene), 1 of liquid (0.4) backwards.
  p.load({{"FV_(5)", 3.0}, {"FL_(5)", -1.0}, {"F_(5)", 2.0}, {"Y_(5,BENZENE)", 0.8},
          {"X_(5,BENZENE)", 0.4}, {"OUT_P_Z(BENZENE)", 0.0}, {"HV_(5)", 10.0},
          {"HL_(5)", -20.0}, {"OUT_P_H", 0.0}});
  const std::vector<double> r = p.residuals();
  EXPECT_NEAR(r[p.row("ZQ_Eqn353")], -(3 * 0.8 + 1 * 0.4) / (2.0 + 1e-5), 1e-12);
  EXPECT_NEAR(r[p.row("ZQ_Eqn354")], -(3 * 10.0 - 1 * 20.0) / (2.0 + 1e-5), 1e-12);
}

// A vanishing phase everywhere: every residual and derivative stays finite.
// With EPS 0 at rest the vapour's mass fraction divides by zero, and that
// is left to show.
TEST(PipeInt2, VanishingPhaseStaysFinite) {
  for (double lfvol : {0.0, 1.0}) {
    SCOPED_TRACE(lfvol);
    Pipe p(SeparatedOptions());
    p.load(AtEveryPoint("LFVOL_", lfvol));
    p.load(AtEveryPoint(lfvol == 0.0 ? "FL_" : "FV_", 0.0));
    for (double v : p.residuals()) EXPECT_TRUE(std::isfinite(v));
    for (double v : p.jacobian()) EXPECT_TRUE(std::isfinite(v));
  }
  Pipe p(SeparatedOptions());
  p.load({{"FV_(0)", 0.0}, {"FM_(0)", 0.0}});
  (*p.m().EPS).SetValue(0.0);
  EXPECT_TRUE(std::isnan(p.residuals()[Rows(p, "ZQ_Eqn185").at(0)]));
}

// The liquid viscosity of the three-phase sets: the procedure while the
// wide vapour fraction is at most 1, a fixed 0.3 above it.
TEST(PipeInt2, ThreePhaseLiquidViscosityConditions) {
  struct Case {
    const char* phases;
    const char* flash;
    const char* procedure;
    const char* fixed;
  };
  for (const Case& c : std::vector<Case>{
           {"Vapor-Liquid-Liquid", "PFLASH3_", "ZQ_Eqn331", "ZQ_Eqn332"},
           {"Vapor-Liquid-FreeWater", "PFLASH2W_", "ZQ_Eqn333", "ZQ_Eqn334"}}) {
    SCOPED_TRACE(c.phases);
    Pipe p(SeparatedOptions(c.phases), "WATER\"BENZENE\"");
    const int row = Rows(p, c.fixed).at(2);
    EXPECT_EQ(p.row(c.procedure), Rows(p, c.fixed).at(0));
    p.load({{"VISL_(2)", 0.5}});
    p.load({{std::string(c.flash) + "(2).VFW", 1.0}});
    EXPECT_NE(p.residuals()[row], -0.3 + 0.5);
    p.load({{std::string(c.flash) + "(2).VFW", 1.0 + 1e-9}});
    EXPECT_DOUBLE_EQ(p.residuals()[row], -0.3 + 0.5);
  }
}

// A solution's values as another build's start: the same model layout.
void CopyValues(ZQ_Container& from, ZQ_Container& to) {
  const std::vector<ZQ_REALVARIABLE*> a = zek::RealVariables(from), b = zek::RealVariables(to);
  ASSERT_EQ(a.size(), b.size());
  for (size_t k = 0; k < a.size(); ++k) b[k]->SetValue(a[k]->v());
}

// Solves `p` (separated flow) from the solution of the same pipe in
// homogeneous flow: Newton does not find the separated solution from the
// built start.  `flash` names the point's property sub-model.
template <class Flash>
void SolveFromHomogeneous(Pipe& p, const char* phases, const char* components,
                          const pipe_test::Inputs& feed, Flash flash) {
  auto solve = [](Pipe& q) {
    const zek::BuildResult b = q.fs.Build();
    ASSERT_TRUE(b.ok) << b.error;
    const zek::SolveResult r = zek::SolveSteadyState(q.fs);
    ASSERT_TRUE(r.ok) << r.message;
  };
  Pipe start({{"VALIDPHASES", KRValue(phases)}}, components);
  ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(start.fs, feed));
  ASSERT_NO_FATAL_FAILURE(solve(start));
  ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(p.fs, feed));
  CopyValues(start.m(), p.m());
  for (int i = 0; i <= 5; ++i) CopyValues(flash(start.m(), i), flash(p.m(), i));
  ASSERT_NO_FATAL_FAILURE(solve(p));
}

// Benzene and toluene, half each, entering at 50 kmol/h, 5 bar and 160 C,
// partly vapour, in separated flow, left at 4.8 bar: the phase flows add
// up, the vapour's mass fraction and the liquid's volume share of the flow
// follow from the solved values, the slip is 1 (the friction routine
// returns the no-slip holdup), and the outlet is the flow-weighted mix.
TEST(PipeInt2, SeparatedVapourLiquidSolvedByHand) {
  Pipe p(SeparatedOptions());
  ASSERT_NO_FATAL_FAILURE(SolveFromHomogeneous(
      p, "Vapor-Liquid", "BENZENE\"TOLUENE\"",
      With(pipe_test::HolderGeometry(),
           {{"IN_F_F", 50.0}, {"IN_F_P", 5.0}, {"IN_F_Z(BENZENE)", 0.5}, {"IN_F_Z(TOLUENE)", 0.5},
            {"T_(0)", 160.0}, {"OUT_P_P", 4.8}, {"DIAM_OUT", 0.1}, {"IN_F_AV", 0.5}}),
      [](ZQ_PIPE_INT2& m, int i) -> ZQ_Container& { return m.PFLASH2_(i); }));

  ZQ_PIPE_INT2& m = p.m();
  for (int i = 0; i <= 5; ++i) {
    SCOPED_TRACE(i);
    const double fl = m.FL_(i).v(), fv = m.FV_(i).v();
    EXPECT_GT(m.VF_(i).v(), 0.0);
    EXPECT_LT(m.VF_(i).v(), 1.0);
    EXPECT_NEAR(fl + fv, m.F_(i).v(), 1e-9 * m.F_(i).v());
    EXPECT_NEAR(m.XDOT_(i).v(), std::fabs(fv) * m.MWV_(i).v() / (std::fabs(m.FM_(i).v()) + 1e-5),
                1e-8);
    const double liquidVolume = fl / m.RHOL_(i).v(), vapourVolume = fv / m.RHOV_(i).v();
    EXPECT_NEAR(m.LAMBDA(i).v(), liquidVolume / (liquidVolume + vapourVolume + 1e-5), 1e-8);
    // The routine's holdup is LAMBDA, so the slip is 1 but for the EPS in
    // LAMBDA's denominator, magnified 10000 times.
    EXPECT_NEAR(m.ML_FAC1_(i).v(), m.LAMBDA(i).v(), 1e-12);
    EXPECT_NEAR(m.SLIP_(i).v(), 1 + 10000 * (m.LAMBDA(i).v() - m.LFVOL_(i).v()), 1e-9);
    EXPECT_NEAR(m.SLIP_(i).v(), 1.0, 1e-6);
  }
  const double f = m.F_(5).v() + 1e-5;
  EXPECT_NEAR(m.OUT_P_Z("BENZENE").v(),
              (m.FV_(5).v() * m.Y_(5, "BENZENE").v() + m.FL_(5).v() * m.X_(5, "BENZENE").v()) / f,
              1e-9);
  EXPECT_NEAR(m.OUT_P_H.v(), (m.FV_(5).v() * m.HV_(5).v() + m.FL_(5).v() * m.HL_(5).v()) / f,
              1e-9 * std::fabs(m.OUT_P_H.v()));
  EXPECT_EQ(m.OUT_P_SLIP.v(), m.SLIP_(5).v());
}

// Water, benzene and toluene boiling in two liquids, separated: the liquid
// is the two liquids mixed by liquid 1's share, and the two are in the
// package's liquid-liquid equilibrium at the solved temperature.
TEST(PipeInt2, VapourTwoLiquidsSolvedByHand) {
  Pipe p(HolderOptions({{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")},
                        {"MOMCALC", KRValue("Separated")},
                        {"MOMTYPE", KRValue("Dynamic")}}),
         "WATER\"BENZENE\"TOLUENE\"");
  ASSERT_NO_FATAL_FAILURE(SolveFromHomogeneous(
      p, "Vapor-Liquid-Liquid", "WATER\"BENZENE\"TOLUENE\"",
      With(pipe_test::HolderGeometry(),
           {{"IN_F_F", 10.0}, {"IN_F_P", 1.2}, {"IN_F_Z(WATER)", 0.2}, {"IN_F_Z(BENZENE)", 0.4},
            {"IN_F_Z(TOLUENE)", 0.4}, {"T_(0)", 80.0}, {"OUT_P_P", 1.15},
            {"DIAM_OUT", 0.1}, {"IN_F_AV", 0.5}}),
      [](ZQ_PIPE_INT2& m, int i) -> ZQ_Container& { return m.PFLASH3_(i); }));
  ZQ_PIPE_INT2& m = p.m();
  const char* names[] = {"WATER", "BENZENE", "TOLUENE"};
  const ferrant::PropertyPackage package(
      {ferrant::FindComponent("WATER"), ferrant::FindComponent("BENZENE"),
       ferrant::FindComponent("TOLUENE")},
      ferrant::LiquidModel::kNrtl);
  for (int i = 0; i <= 5; ++i) {
    SCOPED_TRACE(i);
    // Vapour beside two liquids of different make.
    EXPECT_GT(m.VF_(i).v(), 0.01);
    EXPECT_GT(m.LF1_(i).v(), 0.01);
    EXPECT_GT(m.LF2_(i).v(), 0.01);
    const double beta = m.BETA_(i).v();
    EXPECT_NEAR(beta, m.LF1_(i).v() / m.LF_(i).v(), 1e-9);
    EXPECT_NEAR(m.LF_(i).v(), m.LF1_(i).v() + m.LF2_(i).v(), 1e-12);
    std::vector<double> x1, x2;
    for (const char* c : names) {
      x1.push_back(m.X1_(i, c).v());
      x2.push_back(m.X2_(i, c).v());
      EXPECT_NEAR(m.X_(i, c).v(), beta * x1.back() + (1 - beta) * x2.back(), 1e-9) << c;
    }
    EXPECT_GT(std::fabs(x1[0] - x2[0]), 0.5);
    // Each component's activity alike in both liquids.
    const std::vector<ferrant::Deriv> g1 = package.ActivityCoefficients(m.T_(i).v(), x1);
    const std::vector<ferrant::Deriv> g2 = package.ActivityCoefficients(m.T_(i).v(), x2);
    for (size_t k = 0; k < 3; ++k)
      EXPECT_NEAR(g1[k].v * x1[k], g2[k].v * x2[k], 1e-7 * (g1[k].v * x1[k])) << names[k];
  }
}

// The host's calls of the pattern from the first equation named `from` up to
// the first named `until`, without the trees: equation names, "cond NAME
// depth" for a condition, and the other calls by kind.
std::vector<std::string> CallsBetween(Pipe& p, const std::string& from, const std::string& until) {
  std::vector<std::string> out;
  bool on = false;
  for (const std::string& l : p.patternLog()) {
    const std::string kind = l.substr(0, l.find('('));
    if (kind == "AddOp" || kind == "AddTerm") continue;
    std::string name;
    if (const size_t q = l.find('"'); q != std::string::npos) name = l.substr(q + 1, l.find('"', q + 1) - q - 1);
    if (kind == "AddEquation" && name == from) on = true;
    if (kind == "AddEquation" && name == until) break;
    if (!on) continue;
    if (kind == "AddEquation")
      out.push_back(name);
    else if (kind == "AddCondExpress")
      out.push_back("cond " + name + " " + l.substr(l.rfind(", ") + 2, 1));
    else if (kind != "EndCondExpress")
      out.push_back(kind);
  }
  return out;
}

// The nested conditions as the host records them: the inner condition of a
// then-branch before its parent's, depths 1 and 2, the branches of each
// sharing its equation indices.
TEST(PipeInt2, ReverseFlowNestedConditionsAsTheHostRecordsThem) {
  Pipe p(Reverse({{"VALIDPHASES", KRValue("Vapor-Liquid")}}));
  const std::string A = "AddConditional";
  EXPECT_EQ(CallsBetween(p, "ZQ_Eqn60", "ZQ_Eqn64"),
            (std::vector<std::string>{"ZQ_Eqn60", A, "cond ZQ_If28 1", "ZQ_Eqn61", A,
                                      "cond ZQ_If30 2", "ZQ_Eqn62", A, A}));
  EXPECT_EQ(CallsBetween(p, "ZQ_Eqn144", "ZQ_Eqn159"),
            (std::vector<std::string>{"ZQ_Eqn144", "ZQ_Eqn145", "ZQ_Eqn146", A, "cond ZQ_If78 2",
                                      "ZQ_Eqn147", "ZQ_Eqn148", "ZQ_Eqn149", A, A, "cond ZQ_If77 1",
                                      "ZQ_Eqn150", "ZQ_Eqn151", "ZQ_Eqn152", A, "cond ZQ_If79 2",
                                      "ZQ_Eqn153", "ZQ_Eqn154", "ZQ_Eqn155", A, A}));
  EXPECT_EQ(Rows(p, "ZQ_Eqn153").at(0), Rows(p, "ZQ_Eqn144").at(0));
  // The inlet's pair: two components, the enthalpy and the momentum or
  // mass-flow tie in each branch.
  EXPECT_EQ(CallsBetween(p, "ZQ_Eqn17", "ZQ_Eqn27"),
            (std::vector<std::string>{"ZQ_Eqn17", "ZQ_Eqn17", "ZQ_Eqn18", "ZQ_Eqn19", A,
                                      "cond ZQ_If6 1", "ZQ_Eqn20", "ZQ_Eqn20", "ZQ_Eqn21",
                                      "ZQ_Eqn22", A}));
  EXPECT_EQ(Rows(p, "ZQ_Eqn22").at(0), Rows(p, "ZQ_Eqn19").at(0));
}

// The branch ends as the host receives them while the Jacobian is written,
// at the first inner point's "ZQ_If28" with "ZQ_If30" (tested on the flows
// from the one entering the element, F_(0), on) nested in its second branch: each branch closes with SetConditionalNZCount(where it stopped,
// where the pattern ends it); a branch not taken has written nothing, an
// inner condition's second branch ends where its parent's does.
TEST(PipeInt2, NestedBranchEndsInTheJacobian) {
  Pipe p(Reverse({{"VALIDPHASES", KRValue("Vapor-Liquid")}}));
  const std::vector<std::string> pattern = p.patternLog();
  // The non-zeros of the first equation named `name` (from the record), and
  // the number of branch ends the pattern has before it.
  auto nonZeros = [&](const std::string& name, int* endsBefore) {
    const auto& eqs = p.m().EquationRecord().equations;
    int n = -1;
    for (size_t k = 0; k + 1 < eqs.size() && n < 0; ++k)
      if (eqs[k].name == name) n = eqs[k + 1].firstNonZero - eqs[k].firstNonZero;
    if (endsBefore != nullptr) {
      *endsBefore = 0;
      for (const std::string& l : pattern) {
        if (l.rfind("AddEquation(\"" + name + "\"", 0) == 0) break;
        *endsBefore += l.rfind("AddConditional", 0) == 0;
      }
    }
    return n;
  };
  int first = 0;
  const int n60 = nonZeros("ZQ_Eqn60", &first), n61 = nonZeros("ZQ_Eqn61", nullptr),
            n62 = nonZeros("ZQ_Eqn62", nullptr);
  ASSERT_GT(n60, 0);
  ASSERT_GT(n61, 0);
  ASSERT_GT(n62, 0);
  const size_t ends = std::count_if(pattern.begin(), pattern.end(),
                                    [](const std::string& l) { return l.rfind("AddConditional", 0) == 0; });
  struct Case {
    const char* what;
    double wide, flow;  // the wide vapour fraction at point 1, the flow
    // (stopped, end) of the four branch ends, less the start of "ZQ_Eqn60"'s.
    std::vector<std::pair<int, int>> expected;
  };
  const int t0 = n60, t1 = t0 + n61, t2 = t1 + n62;
  const Case cases[] = {
      {"If28 holds", 0.5, 3.0, {{t0, t0}, {t0, t1}, {t1, t2}, {t2, t2}}},
      {"If30 holds", -0.1, 3.0, {{0, t0}, {t1, t1}, {t1, t2}, {t2, t2}}},
      {"neither", -0.1, -3.0, {{0, t0}, {t0, t1}, {t2, t2}, {t2, t2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every flow at the case's: the pipe turns as one piece, its pairs
    // tested on the flows from the one entering the element on.
    std::vector<std::pair<std::string, double>> values = {{"PFLASH2_(1).VFW", c.wide}};
    for (int k = 0; k <= 5; ++k) values.push_back({"F_(" + std::to_string(k) + ")", c.flow});
    p.load(values);
    zek::Recorder::instance().start();
    p.jacobian();
    zek::Recorder::instance().stop();
    const std::vector<std::string> calls = zek::Recorder::instance().calls("SetConditionalNZCount");
    ASSERT_EQ(calls.size(), ends);
    std::vector<std::pair<int, int>> got;
    int start = 0;
    for (int k = 0; k < 4; ++k) {
      int stopped = 0, end = 0;
      ASSERT_EQ(std::sscanf(calls[first + k].c_str(), "SetConditionalNZCount(%d, %d)", &stopped, &end), 2);
      if (k == 0) start = end - n60;
      got.emplace_back(stopped - start, end - start);
    }
    EXPECT_EQ(got, c.expected);
  }
}

// The forward-flow test on both sides of its kinks, read through the
// pressure drop of point 2 (forward: to point 3, reverse: from point 1),
// which under the local flows' test reads the flow entering its element,
// F_(1) (its own, F_(2), on the other side of the test): either basis
// forward down to a flow of -EPS.
TEST(PipeInt2, ForwardFlowTest) {
  struct Case {
    const char* basis;
    double flow, fmax;
    bool forward;
  };
  for (const Case& c : std::vector<Case>{{"Local-Flow", 0.0, -1.0, true},
                                         {"Local-Flow", -1e-5, -1.0, true},
                                         {"Local-Flow", -1.0001e-5, 1.0, false},
                                         {"local-flow", 2.0, -1.0, true},
                                         {"InletOutlet-Flow", -1.0, -1e-5, true},
                                         {"InletOutlet-Flow", 1.0, -1.0001e-5, false},
                                         {"Both-Ways", 1.0, 1.0, false}}) {
    SCOPED_TRACE(std::string(c.basis) + " " + std::to_string(c.flow) + " " + std::to_string(c.fmax));
    Pipe p(Reverse({{"FLOWREVBASIS", KRValue(c.basis)}}));
    p.load({{"P_(1)", 1.0}, {"P_(2)", 2.0}, {"P_(3)", 4.0}, {"P_DROP_(2)", 0.0}, {"F_(1)", c.flow},
            {"F_(2)", -c.flow}, {"F_MAX", c.fmax}});
    const int row = Rows(p, "ZQ_Eqn109").at(1);
    EXPECT_EQ(Rows(p, "ZQ_Eqn110").at(1), row);
    EXPECT_EQ(p.residuals()[row], c.forward ? 2.0 : 1.0);
  }
}

// The larger end flow: at a tie both ends take the slope.
TEST(PipeInt2, LargerEndFlowAtATie) {
  Pipe p(Reverse());
  const int row = p.row("ZQ_Eqn9");
  for (const auto& [outlet, slopes] : std::vector<std::pair<double, std::vector<double>>>{
           {3.0, {1, -1, -1}}, {2.0, {1, -1, 0}}, {4.0, {1, 0, -1}}}) {
    SCOPED_TRACE(outlet);
    p.load({{"F_MAX", 0.0}, {"F_(0)", 3.0}, {"F_(5)", outlet}});
    EXPECT_EQ(p.residuals()[row], -std::max(3.0, outlet));
    EXPECT_EQ(p.entries(p.jacobian(), row), slopes);
  }
}

// Water driven by the pressures alone (5 bar in, 4 bar out, DPIN 0): in
// reverse-flow mode the forward solution is the plain one but for the EPS
// the plain forms add to the flows; with the end pressures swapped the
// same flow runs backwards when the water coming in at the outlet has the
// inlet's state, and the inlet stream's reverse state is point 0's.
TEST(PipeInt2, ReverseFlowSolvedByHand) {
  // The flow follows from the pressures; flowing back, the inlet stream's
  // enthalpy is given instead of point 0's temperature.
  auto solved = [](Pipe& p, const pipe_test::Inputs& more, const pipe_test::Inputs& start = {}) {
    pipe_test::Inputs fixed;
    const bool back = !start.empty();
    for (const auto& v : With(Water(25.0, {{"DPIN", 0.0}, {"OUT_P_ZREV(WATER)", 1.0}, {"IN_F_AVREV", 1.0}}), more))
      if (v.first != "IN_F_F" && !(back && v.first == "T_(0)")) fixed.push_back(v);
    ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(p.fs, fixed));
    const zek::BuildResult b = p.fs.Build();
    ASSERT_TRUE(b.ok) << b.error;
    p.load(start);
    const zek::SolveResult r = zek::SolveSteadyState(p.fs);
    ASSERT_TRUE(r.ok) << r.message;
  };
  const Options liquid = {{"VALIDPHASES", KRValue("Liquid-Only")}};
  Pipe plain(HolderOptions({{"VALIDPHASES", KRValue("Liquid-Only")}, {"PDRIVEN", KRValue(true)}}),
             "WATER\"");
  ASSERT_NO_FATAL_FAILURE(solved(plain, {}));
  const double h = plain.m().H_(0).v();
  Pipe forward(Reverse(liquid), "WATER\"");
  ASSERT_NO_FATAL_FAILURE(solved(forward, {{"OUT_P_HREV", h}}));
  const double f = plain.m().F_(0).v();
  ASSERT_GT(f, 100.0);
  EXPECT_NEAR(forward.m().F_(0).v(), f, 1e-6 * f);
  EXPECT_NEAR(forward.m().F_(5).v(), f, 1e-6 * f);

  Pipe backward(Reverse(liquid), "WATER\"");
  // Newton starts from the forward solution turned round.
  pipe_test::Inputs mirrored;
  for (int i = 0; i <= 5; ++i) {
    const std::string at = "(" + std::to_string(i) + ")";
    ZQ_PIPE_INT2& w = forward.m();
    mirrored.insert(mirrored.end(), {{"F_" + at, -w.F_(5 - i).v()}, {"FM_" + at, -w.FM_(5 - i).v()},
                                     {"VEL_" + at, -w.VEL_(5 - i).v()}, {"P_" + at, w.P_(5 - i).v()},
                                     {"DP_FR_" + at, -w.DP_FR_(5 - i).v()}});
  }
  mirrored.insert(mirrored.end(), {{"IN_F_F", -forward.m().F_(0).v()}, {"OUT_P_F", -forward.m().F_(0).v()}});
  CopyValues(forward.m(), backward.m());
  for (int i = 0; i <= 5; ++i) CopyValues(forward.m().PLIQ_(i), backward.m().PLIQ_(i));
  ASSERT_NO_FATAL_FAILURE(
      solved(backward, {{"IN_F_H", h}, {"IN_F_P", 4.0}, {"OUT_P_P", 5.0}, {"OUT_P_HREV", h}},
             mirrored));
  ZQ_PIPE_INT2& m = backward.m();
  for (int i = 0; i <= 5; ++i) EXPECT_NEAR(m.F_(i).v(), -forward.m().F_(0).v(), 1e-6 * f) << i;
  EXPECT_NEAR(m.IN_F_F.v(), m.F_(0).v(), 1e-12 * f);
  EXPECT_NEAR(m.IN_F_ZREV("WATER").v(), m.Z_(0, "WATER").v(), 1e-12);
  EXPECT_NEAR(m.IN_F_HREV.v(), m.H_(0).v(), 1e-12 * std::fabs(h));
  EXPECT_NEAR(m.IN_F_TREV.v(), m.T_(0).v(), 1e-12);
  // The totals then run over the points 1 .. NPTS.
  double friction = 0.0;
  for (int i = 1; i <= 5; ++i) friction += m.DP_FR_(i).v();
  EXPECT_NEAR(m.DPFRC.v(), friction, 1e-12);
  EXPECT_LT(friction, 0.0);
}

// Flowing back, the inlet point's enthalpy divides by F_(0) - EPS, which
// its reverse form never meets at 0: the pair tests the inlet's own flow,
// and takes the reverse form only below -EPS, where the divisor is below
// -2 EPS.  At F_(0) = EPS, whatever the flow after it, the inlet point
// takes the inlet stream's enthalpy (ZQ_Eqn18), and just past the test the
// divided form (ZQ_Eqn21) is finite.
TEST(PipeInt2, ReverseInletNeverDividesByZero) {
  Pipe p(Reverse());
  const int row = p.row("ZQ_Eqn18");
  ASSERT_EQ(p.row("ZQ_Eqn21"), row);
  // H_(0) 2, H_(1) 3, IN_F_H 9, Q_(0) 1: forward the stream's enthalpy less
  // the point's, 7; back H_(1) - H_(0) - Q_(0) / (F_(0) - EPS).
  struct Case {
    double flow, size;  // F_(0), the residual's size
  };
  for (const Case& c : {Case{1e-5, 7.0}, Case{-1.0001e-5, std::fabs(1.0 - 1.0 / (-1.0001e-5 - 1e-5))}}) {
    SCOPED_TRACE(c.flow);
    p.load({{"F_(1)", -1.0}, {"F_(0)", c.flow}, {"Q_(0)", 1.0}, {"H_(0)", 2.0}, {"H_(1)", 3.0}, {"IN_F_H", 9.0}});
    const double r = p.residuals()[row];
    ASSERT_TRUE(std::isfinite(r));
    EXPECT_NEAR(std::fabs(r), c.size, 1e-9 * c.size);
  }
}

// The polymer attributes' equations, by name, under each layout.
namespace {
struct PolymerPipe {
  explicit PolymerPipe(const conformance::Config& config) {
    conformance::SetUpFlowsheet(fs, config);
    std::vector<std::string> problems;
    model = static_cast<ZQ_PIPE_INT2*>(conformance::CreateAndBuild(fs, config, problems));
    EXPECT_TRUE(problems.empty()) << problems.front();
  }
  std::map<std::string, int> block46() {
    std::map<std::string, int> out;
    zek::PreparedObject prepared;
    std::string error;
    EXPECT_TRUE(zek::PrepareObject(*model, prepared, error)) << error;
    for (const auto& e : model->EquationRecord().equations)
      if (e.group == model->m_firstGroup + 46)
        ++out[e.name.substr(0, e.name.find('['))];  // a procedure's outputs by statement
    return out;
  }
  zek::Flowsheet fs;
  ZQ_PIPE_INT2* model = nullptr;
};
}  // namespace

TEST(PipeInt2Polymer, AttributeEquationsPerLayout) {
  // NPTS 5: four interior points; one polymer component unless said.
  struct Case {
    const char* what;
    conformance::Config config;
    std::map<std::string, int> names;
  };
  const Case cases[] = {
      {"liquid only, two segments",
       Polymer({{"VALIDPHASES", KRValue("Liquid-Only")}}),
       {{"ZQ_Eqn364", 2}, {"ZQ_Eqn365", 1}, {"ZQ_Eqn366", 2}, {"ZQ_Eqn367", 1},
        {"ZQ_Eqn371", 4}, {"ZQ_Eqn372", 4}, {"ZQ_Eqn373", 8},
        {"ZQ_Eqn377", 4}, {"ZQ_Eqn378", 4}, {"ZQ_Eqn379", 8}, {"ZQ_Eqn380", 1},
        {"ZQ_Eqn381", 6}, {"ZQ_Eqn382", 12}, {"ZQ_Eqn383", 6}, {"ZQ_Eqn396", 1}, {"ZQ_Eqn397", 1},
        {"ZQ_Eqn398", 6}, {"ZQ_Eqn399", 6}, {"ZQ_Eqn400", 6}, {"ZQ_Eqn401", 6}, {"ZQ_Eqn402", 6},
        {"ZQ_Eqn403", 6}, {"ZQ_Eqn404", 6}, {"ZQ_Eqn405", 6},
        {"ZQ_Eqn417", 1}, {"ZQ_Eqn418", 1}, {"ZQ_Eqn419", 2},
        {"ZQ_Eqn420", 1}, {"ZQ_Eqn421", 1}, {"ZQ_Eqn422", 2}}},
      {"separated: the liquid carries the polymer",
       Polymer({{"VALIDPHASES", KRValue("Vapor-Liquid")}, {"MOMCALC", KRValue("Separated")}}),
       {{"ZQ_Eqn364", 2}, {"ZQ_Eqn365", 1}, {"ZQ_Eqn366", 2}, {"ZQ_Eqn367", 1},
        {"ZQ_Eqn374", 4}, {"ZQ_Eqn375", 4}, {"ZQ_Eqn376", 8},
        {"ZQ_Eqn377", 4}, {"ZQ_Eqn378", 4}, {"ZQ_Eqn379", 8}, {"ZQ_Eqn380", 1},
        // "ZQ_If151": both branches registered, one equation each point.
        {"ZQ_Eqn387", 6}, {"ZQ_Eqn388", 12}, {"ZQ_Eqn389", 6}, {"ZQ_Eqn396", 1}, {"ZQ_Eqn397", 1},
        {"ZQ_Eqn408", 6}, {"ZQ_Eqn409", 6}, {"ZQ_Eqn410", 6}, {"ZQ_Eqn411", 6}, {"ZQ_Eqn412", 6},
        {"ZQ_Eqn413", 6}, {"ZQ_Eqn414", 6}, {"ZQ_Eqn415", 6}, {"ZQ_Eqn416", 6},
        {"ZQ_Eqn417", 1}, {"ZQ_Eqn418", 1}, {"ZQ_Eqn419", 2},
        {"ZQ_Eqn420", 1}, {"ZQ_Eqn421", 1}, {"ZQ_Eqn422", 2}}},
      {"stage 2: inlet attributes everywhere, no balance, no sonic call",
       Polymer({{"VALIDPHASES", KRValue("Liquid-Only")}, {"INITIALIZE", KRValue("Stage2")}}),
       {{"ZQ_Eqn364", 2}, {"ZQ_Eqn365", 1}, {"ZQ_Eqn366", 2}, {"ZQ_Eqn367", 1},
        {"ZQ_Eqn368", 4}, {"ZQ_Eqn369", 4}, {"ZQ_Eqn370", 8},
        {"ZQ_Eqn377", 4}, {"ZQ_Eqn378", 4}, {"ZQ_Eqn379", 8},
        {"ZQ_Eqn381", 6}, {"ZQ_Eqn382", 12}, {"ZQ_Eqn383", 6}, {"ZQ_Eqn396", 1}, {"ZQ_Eqn397", 1},
        {"ZQ_Eqn398", 6}, {"ZQ_Eqn399", 6}, {"ZQ_Eqn400", 6}, {"ZQ_Eqn401", 6}, {"ZQ_Eqn402", 6},
        {"ZQ_Eqn403", 6}, {"ZQ_Eqn404", 6}, {"ZQ_Eqn405", 6},
        {"ZQ_Eqn417", 1}, {"ZQ_Eqn418", 1}, {"ZQ_Eqn419", 2},
        {"ZQ_Eqn420", 1}, {"ZQ_Eqn421", 1}, {"ZQ_Eqn422", 2}}},
      {"vapour without segments: no ties, no liquid properties",
       Polymer({{"VALIDPHASES", KRValue("Vapor-Only")}}, false),
       {{"ZQ_Eqn364", 2}, {"ZQ_Eqn365", 1}, {"ZQ_Eqn367", 1},
        {"ZQ_Eqn371", 4}, {"ZQ_Eqn372", 4}, {"ZQ_Eqn377", 4}, {"ZQ_Eqn378", 4},
        {"ZQ_Eqn380", 1}, {"ZQ_Eqn396", 1}, {"ZQ_Eqn397", 1}, {"ZQ_Eqn417", 1},
        {"ZQ_Eqn418", 1}, {"ZQ_Eqn420", 1}, {"ZQ_Eqn421", 1}}},
      {"two polymer components: one balance and one holdup relation per attribute, one "
       "parachor rule and one mass fraction per point",
       TwoPolymers(Polymer({{"VALIDPHASES", KRValue("Liquid-Only")}})),
       {{"ZQ_Eqn364", 3}, {"ZQ_Eqn365", 1}, {"ZQ_Eqn366", 2}, {"ZQ_Eqn367", 1},
        {"ZQ_Eqn371", 4}, {"ZQ_Eqn372", 4}, {"ZQ_Eqn373", 8},
        {"ZQ_Eqn377", 4}, {"ZQ_Eqn378", 4}, {"ZQ_Eqn379", 8}, {"ZQ_Eqn380", 1},
        {"ZQ_Eqn381", 6}, {"ZQ_Eqn382", 12}, {"ZQ_Eqn383", 6}, {"ZQ_Eqn396", 1}, {"ZQ_Eqn397", 2},
        {"ZQ_Eqn398", 6}, {"ZQ_Eqn399", 6}, {"ZQ_Eqn400", 6}, {"ZQ_Eqn401", 6}, {"ZQ_Eqn402", 12},
        {"ZQ_Eqn403", 6}, {"ZQ_Eqn404", 6}, {"ZQ_Eqn405", 6},
        {"ZQ_Eqn417", 1}, {"ZQ_Eqn418", 1}, {"ZQ_Eqn419", 2},
        {"ZQ_Eqn420", 1}, {"ZQ_Eqn421", 1}, {"ZQ_Eqn422", 2}}},
      {"reverse-flow mode: each balance an upwind pair, the outlet point tied to the last "
       "element, no sonic call",
       ReversePolymer({{"VALIDPHASES", KRValue("Liquid-Only")}}, State()),
       {{"ZQ_Eqn364", 2}, {"ZQ_Eqn365", 1}, {"ZQ_Eqn366", 2}, {"ZQ_Eqn367", 1},
        {"Zmom_bal_hom_fwd", 4}, {"Zmom_bal_hom_rev", 4}, {"Smom_bal_hom_fwd", 4},
        {"Smom_bal_hom_rev", 4}, {"Seg_bal_hom_fwd", 8}, {"Seg_bal_hom_rev", 8},
        {"ZQ_Eqn377", 4}, {"ZQ_Eqn378", 4}, {"ZQ_Eqn379", 8},
        {"ZQ_Eqn381", 6}, {"ZQ_Eqn382", 12}, {"ZQ_Eqn383", 6}, {"ZQ_Eqn396", 1}, {"ZQ_Eqn397", 1},
        {"ZQ_Eqn398", 6}, {"ZQ_Eqn399", 6}, {"ZQ_Eqn400", 6}, {"ZQ_Eqn401", 6}, {"ZQ_Eqn402", 6},
        {"ZQ_Eqn403", 6}, {"ZQ_Eqn404", 6}, {"ZQ_Eqn405", 6},
        {"ZQ_Eqn417", 1}, {"ZQ_Eqn418", 1}, {"ZQ_Eqn419", 2},
        {"ZQ_Eqn420", 1}, {"ZQ_Eqn421", 1}, {"ZQ_Eqn422", 2}}},
      {"reverse-flow mode, separated: the liquid's pairs",
       ReversePolymer({{"VALIDPHASES", KRValue("Vapor-Liquid")}, {"MOMCALC", KRValue("Separated")}},
                      Separated()),
       {{"ZQ_Eqn364", 2}, {"ZQ_Eqn365", 1}, {"ZQ_Eqn366", 2}, {"ZQ_Eqn367", 1},
        {"Zmom_bal_2p_fwd", 4}, {"Zmom_bal_2p_rev", 4}, {"Smom_bal_2p_fwd", 4},
        {"Smom_bal_2p_rev", 4}, {"Seg_bal_2p_fwd", 8}, {"Seg_bal_2p_rev", 8},
        {"ZQ_Eqn377", 4}, {"ZQ_Eqn378", 4}, {"ZQ_Eqn379", 8},
        {"ZQ_Eqn387", 6}, {"ZQ_Eqn388", 12}, {"ZQ_Eqn389", 6}, {"ZQ_Eqn396", 1}, {"ZQ_Eqn397", 1},
        {"ZQ_Eqn408", 6}, {"ZQ_Eqn409", 6}, {"ZQ_Eqn410", 6}, {"ZQ_Eqn411", 6}, {"ZQ_Eqn412", 6},
        {"ZQ_Eqn413", 6}, {"ZQ_Eqn414", 6}, {"ZQ_Eqn415", 6}, {"ZQ_Eqn416", 6},
        {"ZQ_Eqn417", 1}, {"ZQ_Eqn418", 1}, {"ZQ_Eqn419", 2},
        {"ZQ_Eqn420", 1}, {"ZQ_Eqn421", 1}, {"ZQ_Eqn422", 2}}},
      {"polymer off", [] {
         conformance::Config c = Polymer({{"VALIDPHASES", KRValue("Liquid-Only")}});
         c.options = HolderOptions({{"VALIDPHASES", KRValue("Liquid-Only")},
                                    {"POLYMERPROP", KRValue("No")}});
         return c;
       }(), {}},
  };
  for (const Case& c : cases) {
    PolymerPipe p(c.config);
    ASSERT_NE(p.model, nullptr) << c.what;
    EXPECT_EQ(p.block46(), c.names) << c.what;
  }
}

// Holdups and the parachor rule at one point, by hand.
TEST(PipeInt2Polymer, HoldupAndParachorAtOnePoint) {
  PolymerPipe p(Polymer({{"VALIDPHASES", KRValue("Liquid-Only")}}));
  ASSERT_NE(p.model, nullptr);
  auto set = [&](const std::string& path, double v) {
    auto* q = dynamic_cast<ZQ_VarParam*>(p.fs.Find("M." + path));
    ASSERT_NE(q, nullptr) << path;
    q->SetValue(v);
  };
  const double mwc = 28.05, mc = 3.0, zmom = 0.02, rho = 0.04;
  const double eth = 0.31, but = 0.19;  // segment amounts at point 1
  set("MWC(PE)", mwc);
  set("MC_(1,PE)", mc);
  set("ZMOMC_(1)", zmom);
  set("MZMOM_(1)", 1.0);
  set("SFLOWC_(1,ETH-SEG)", eth);
  set("SFLOWC_(1,BUT-SEG)", but);
  set("RHOPOL_(1)", rho);
  set("SIGMA_P_(1)", 0.5);
  set("PS(BUT-SEG)", 100.0);  // the other keeps its 181.8
  p.block46();
  std::vector<double> r(p.model->EquationRecord().equations.size(), 1e300);
  ASSERT_GE(p.model->Residuals(r.data(), 0, 0), 0);
  auto first = [&](const std::string& name, int skip) {
    for (const auto& e : p.model->EquationRecord().equations)
      if (e.name == name && skip-- == 0) return r[e.index];
    return 1e300;
  };
  // Point 1 is the first inner point: the first holdup and, after point
  // 0's, the second parachor equation.
  EXPECT_NEAR(first("ZQ_Eqn377", 0), 1.0 - zmom * (0.001 + mc * mwc), 1e-12);
  const double x = 0.001 * ((181.8 * eth + 100.0 * but) / (eth + but)) * rho * mwc * zmom;
  EXPECT_NEAR(first("ZQ_Eqn403", 1), 0.5 - 0.001 * std::pow(x, 4), 1e-12);
}

// A flow reversal in time: nitrogen driven from 5 bar to 4 bar with the
// momentum held in the pipe, then the outlet pressure raised in a ramp of
// small stairs to 6 bar.  The flow slows, stops and runs back, and the
// integrator locates where the larger end flow falls below -EPS, the
// switch of "InletOutlet-Flow".  Flowing either way the entering enthalpy
// is given: IN_F_H at the inlet, OUT_P_HREV at the outlet.  The pipe's
// efficiency of 0.1 (a hundred times the clean pipe's friction) damps the
// gas's swinging between the ends after each stair: undamped, gas leaves
// through both ends at once while the flow turns, which one direction for
// the whole pipe cannot hold (each form's answer lies on the other's side
// of the switch, and the run stops there, at t 0.2004).  Run at the
// tolerances a user sets, down to relTol 1e-10.  With the friction
// coefficient the law's drop over the speed (rounded off below 1e-3 m/s)
// the run stopped at relTol 1e-10 at t 0.20008, the inlet's velocity at
// 1.2e-3 m/s: a pressure's rounding (2e-16 of 5 bar) over the laminar
// friction's slope (1.1e-3 bar per m/s) leaves 5e-13 m/s of round-off in
// the velocity, which that coefficient, going as 1/|v|, carried as 4e-10
// of its own value, four times what IDA's Newton test allows, so no
// step's equations converged.  The element's resistance does not divide
// by the velocity, and the run goes through.
class PipeInt2Reversal : public ::testing::TestWithParam<double> {};

TEST_P(PipeInt2Reversal, FlowReversalOverARamp) {
  const double relTol = GetParam();
  Pipe p(Reverse({{"MOMTYPE", KRValue("Dynamic")}, {"FLOWREVBASIS", KRValue("InletOutlet-Flow")}}),
         "N2\"");
  const pipe_test::Inputs fixed =
      With(pipe_test::HolderGeometry(),
           {{"IN_F_P", 5.0}, {"IN_F_Z(N2)", 1.0}, {"T_(0)", 25.0}, {"OUT_P_P", 4.0}, {"DIAM_OUT", 0.1},
            {"IN_F_AV", 1.0}, {"DPIN", 0.0}, {"OUT_P_ZREV(N2)", 1.0}, {"IN_F_AVREV", 1.0},
            {"OUT_P_HREV", 0.0}, {"EFF", 0.1}});
  ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(p.fs, fixed));
  // The steady forward flow at 25 C gives the enthalpy both ends then take.
  ASSERT_TRUE(p.fs.Build().ok);
  for (int i = 0; i <= 5; ++i) {
    const std::string at = "(" + std::to_string(i) + ")";
    p.load({{"F_" + at, 60.0}, {"FM_" + at, 1680.0}, {"VEL_" + at, 12.0}, {"P_" + at, 5.0 - 0.2 * i},
            {"T_" + at, 25.0}, {"RHO_" + at, 0.2}, {"RHOM_" + at, 5.6}, {"MW_" + at, 28.0},
            {"L_PROF" + at, 20.0 * i}});
  }
  p.load({{"DX", 20.0}, {"DXL", 20.0}, {"F_MAX", 60.0}, {"SONIC_VEL_IN", 350.0}, {"SONIC_VEL_OUT", 350.0},
          {"VELFRACIN", 0.1}, {"VELFRACOUT", 0.1}});
  const zek::SolveResult first = zek::SolveSteadyState(p.fs);
  ASSERT_TRUE(first.ok) << first.message;
  const double h = p.m().IN_F_H.v();
  ASSERT_TRUE(p.fs.SetSpec("M.T_(0)", ZQ_Free)) << p.fs.Error();
  ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(p.fs, {{"IN_F_H", h}, {"OUT_P_HREV", h}}));
  ASSERT_TRUE(p.fs.Build().ok);
  zek::IntegrationOptions o;
  o.start = zek::IntegrationOptions::Start::Steady;
  o.relTol = relTol;
  o.absTol = relTol / 100;
  zek::Integrator run(p.fs, o);
  const std::vector<std::string> recorded = {"M.F_(0)", "M.F_(5)", "M.M_(1)", "M.M_(2)", "M.M_(3)",
                                             "M.M_(4)"};
  for (const std::string& path : recorded) ASSERT_TRUE(run.Record(path)) << run.Report().message;
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ZQ_PIPE_INT2& m = p.m();
  const double forward = m.F_(0).v();
  ASSERT_GT(forward, 10.0);
  // Stairs of 0.05 bar, none at the inlet's 5 bar.
  const int stairs = 40;
  const double span = 0.01;
  for (int k = 1; k <= stairs; ++k) {
    m.OUT_P_P.SetValue(4.0 + 2.0 * (k - 0.5) / stairs);
    ASSERT_TRUE(run.IntegrateTo(span * k)) << run.Report().Summary();
  }
  ASSERT_TRUE(run.IntegrateTo(span * (stairs + 20))) << run.Report().Summary();
  const zek::IntegrationReport& r = run.Report();
  for (int i = 0; i <= 5; ++i) EXPECT_LT(m.F_(i).v(), -1.0) << i;
  EXPECT_LT(m.F_(0).v(), -0.5 * forward);

  // The switch: forward up to the located time, reverse after it.  The
  // holdups run on through it (the balance below holds on its step too);
  // the end flows jump there, the reverse forms taking the inlet's flow
  // from point 1 and the outlet's from the outlet section's momentum.
  ASSERT_GE(r.switches, 1) << r.Summary();
  EXPECT_NE(r.lastSwitch.find("ZQ_If6 (on FLOWREVBASIS, F_(0), EPS, F_MAX) no longer holds"), std::string::npos) << r.lastSwitch;
  const std::vector<double>& t = run.Times();
  const std::vector<double>& in = run.Series(0);
  const std::vector<double>& out = run.Series(1);
  const double eps = 1e-5;
  size_t after = 0;
  while (after < t.size() && t[after] < r.lastSwitchTime) ++after;
  ASSERT_TRUE(after > 1 && after + 1 < t.size());
  EXPECT_NEAR(t[after], r.lastSwitchTime, 1e-12);
  EXPECT_GE(std::max(in[after - 1], out[after - 1]), -eps);
  EXPECT_LT(std::max(in[after], out[after]), -eps);
  EXPECT_LT(std::max(in[after + 1], out[after + 1]), -eps);

  // The balance of the pipe's holdups on every step: what they gain is
  // what entered at the inlet less what left at the outlet, the flows
  // taken as the steps' trapezoids (within the formula's error, about
  // 3e-5 of all that passed either way, and the run's tolerance on the
  // holdups, a few times relTol of what they hold).
  const double perHour = m.TIMESCALER.v() / 3600.0;
  double held0 = 0.0, entered = 0.0, scale = 0.0;
  for (int c = 2; c < 6; ++c) held0 += run.Series(c)[0];
  for (size_t k = 1; k < t.size(); ++k) {
    const double dt = t[k] - t[k - 1];
    entered += 0.5 * dt * ((in[k] - out[k]) + (in[k - 1] - out[k - 1])) * perHour;
    scale += 0.5 * dt *
             (std::fabs(in[k]) + std::fabs(out[k]) + std::fabs(in[k - 1]) + std::fabs(out[k - 1])) *
             perHour;
    double held = 0.0;
    for (int c = 2; c < 6; ++c) held += run.Series(c)[k];
    ASSERT_NEAR(held - held0, entered, 1e-4 * scale + 10.0 * relTol * held0 + 1e-12) << "at t " << t[k];
  }
}

INSTANTIATE_TEST_SUITE_P(Tolerances, PipeInt2Reversal, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(i.param))));
                         });

// What the polymer equations leave unguarded, at the first inner point: no
// segments at all (the parachor's 0/0), a zero molar weight (the polymer's
// weight fraction), a zero time scale or polymer molar weight (the
// balances).  The residual is not finite and the host's check refuses it,
// naming the model and, where it is the first such row, the equation.
TEST(PipeInt2Polymer, UnguardedDivisionsAreReportedNotFinite) {
  struct Case {
    const char* what;
    pipe_test::Inputs values;
    const char* name;
    int occurrence;  // point 1's among the equations of that name
  };
  const Case cases[] = {
      {"no segments", {{"SFLOWC_(1,ETH-SEG)", 0.0}, {"SFLOWC_(1,BUT-SEG)", 0.0}}, "ZQ_Eqn403", 1},
      {"zero molar weight", {{"MW_(1)", 0.0}}, "ZQ_Eqn404", 1},
      {"zero time scale", {{"TIMESCALER", 0.0}}, "ZQ_Eqn371", 0},
      {"zero polymer molar weight", {{"MWC(PE)", 0.0}}, "ZQ_Eqn371", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PolymerPipe p(Polymer({{"VALIDPHASES", KRValue("Liquid-Only")}}));
    ASSERT_NE(p.model, nullptr);
    for (const auto& [path, value] : c.values) {
      auto* q = dynamic_cast<ZQ_VarParam*>(p.fs.Find("M." + path));
      ASSERT_NE(q, nullptr) << path;
      q->SetValue(value);
    }
    p.block46();
    const int rows = static_cast<int>(p.model->EquationRecord().equations.back().index) + 1;
    std::vector<double> r(rows, 0.0);
    zek::clearDiagnostics();
    EXPECT_LT(zek::EvaluateResiduals(*p.model, rows, r.data()), 0);
    int row = -1, skip = c.occurrence;
    for (const auto& e : p.model->EquationRecord().equations)
      if (e.name == c.name && skip-- == 0) row = e.index;
    ASSERT_GE(row, 0);
    EXPECT_FALSE(std::isfinite(r[row]));
    ASSERT_FALSE(zek::diagnostics().empty());
    const std::string report = zek::diagnostics().back();
    EXPECT_NE(report.find("M: "), std::string::npos) << report;
    EXPECT_NE(report.find("not finite"), std::string::npos) << report;
    if (std::find_if(r.begin(), r.end(), [](double x) { return !std::isfinite(x); }) - r.begin() == row) {
      EXPECT_NE(report.find(std::string("M: ") + c.name + " [row"), std::string::npos) << report;
    }
  }
  zek::clearDiagnostics();
}

namespace {

// Under free water, 50 kmol/h of water alone entering at 25 C and 5 bar,
// left at 4.8 bar: given, or from a tee upstream (given 100 kmol/h of the
// same water at its liquid enthalpy at 25 C, sending half on) whose
// product is signalled onto the feed's members, so that the composition
// entering is one the solve finds.  Given, the steady pipe's given feed
// decides what its elements hold, and it is refused by name before any
// Newton step; through the tee each point's flash refuses its water alone
// by name, said after the failed solve as what the start found no answer
// to meet.  Either way with the phase sets the pipe offers that hold
// water alone; what it advises solves the same feed, an adiabatic liquid that
// leaves at the 25 C it entered at.
struct Int2Alone {
  const char* phases;
  const char* advised;
  const char* advice;
};
constexpr Int2Alone kInt2Alone[] = {
    {"Vapor-Liquid-FreeWater", "Vapor-Liquid",
     "give the phases \"Vapor-Liquid\" or \"Vapor-Liquid-Liquid\" (either holds water alone)"},
    {"Liquid-FreeWater", "Liquid-Only", "give the phases \"Liquid-Only\" (which holds water alone)"}};

pipe_test::Inputs WaterAloneFeed(bool found) {
  pipe_test::Inputs v = With(pipe_test::HolderGeometry(), {{"T_(0)", 25.0}, {"OUT_P_P", 4.8}, {"DIAM_OUT", 0.1}});
  if (!found)
    v.insert(v.end(), {{"IN_F_F", 50.0}, {"IN_F_P", 5.0}, {"IN_F_Z(WATER)", 1.0}, {"IN_F_Z(TOLUENE)", 0.0},
                       {"IN_F_AV", 1.0}});
  return v;
}
// The tee U before the pipe, its product's F, P, Z and AV signalled onto
// the pipe's feed.
void TeeBefore(Pipe& p) {
  zek::Flowsheet& fs = p.fs;
  bool ok = fs.AddModel("TEESPLITTER", "U") != nullptr && fs.UseList("U", "Default") && fs.ConnectStub("U.IN_F") &&
            fs.ConnectStub("U.OUT_LEG");
  for (const char* w : {"F", "P", "AV"}) ok = ok && fs.ConnectSignal(std::string("U.OUT_P.") + w, std::string("M.IN_F_") + w);
  for (const char* c : {"WATER", "TOLUENE"})
    ok = ok && fs.ConnectSignal(std::string("U.OUT_P.Z(\"") + c + "\")", std::string("M.IN_F_Z(\"") + c + "\")");
  ASSERT_TRUE(ok) << fs.Error();
  const double one[2] = {1.0, 0.0};
  const double h =
      ferrant::PropertyPackage({ferrant::FindComponent("WATER"), ferrant::FindComponent("TOLUENE")}).LiquidEnthalpy(25.0, one).v;
  for (const auto& [path, v] : pipe_test::Inputs{{"IN_F.F", 100.0}, {"IN_F.P", 5.0}, {"IN_F.H", h}, {"IN_F.AV", 1.0},
                                                 {"IN_F.Z(\"WATER\")", 1.0}, {"IN_F.Z(\"TOLUENE\")", 0.0},
                                                 {"SF(\"leg\")", 0.5}}) {
    ASSERT_TRUE(fs.SetSpec("U." + path, ZQ_Fixed)) << path << ": " << fs.Error();
    ASSERT_TRUE(fs.SetValue("U." + path, KRValue(v))) << path << ": " << fs.Error();
  }
}

// The pipe fed water alone, given or through the tee, built and solved.
void SolveWaterAlone(Pipe& p, bool found, zek::SolveResult& solved) {
  if (found) {
    ASSERT_NO_FATAL_FAILURE(TeeBefore(p));
  }
  ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(p.fs, WaterAloneFeed(found)));
  const zek::BuildResult b = p.fs.Build();
  ASSERT_TRUE(b.ok) << b.error;
  solved = zek::SolveSteadyState(p.fs);
}

TEST(PipeInt2WaterAlone, IsRefusedByNameUnderFreeWaterGivenOrFound) {
  for (const Int2Alone& c : kInt2Alone)
    for (bool found : {false, true}) {
      SCOPED_TRACE(std::string(c.phases) + (found ? " through a tee" : " given"));
      Pipe p({{"VALIDPHASES", KRValue(c.phases)}}, "WATER\"TOLUENE\"");
      zek::SolveResult solved;
      ASSERT_NO_FATAL_FAILURE(SolveWaterAlone(p, found, solved));
      EXPECT_FALSE(solved.ok);
      // Given, the given values decide it before any Newton step.
      if (!found) {
        EXPECT_EQ(solved.newton.iterations, 0) << solved.message;
      }
      for (const std::string& part : {std::string("M: VALIDPHASES \"") + c.phases + "\"", std::string("is water alone"),
                                     std::string("Z(\"WATER\") = 1"), std::string(c.advice)})
        EXPECT_NE(solved.message.find(part), std::string::npos) << part << " in: " << solved.message;
    }
}

// The same pipe where its flow may run back (GLOBALRFLOW, PDRIVEN), the
// outlet's reverse state given beside the feed: the feed's 50 kmol/h given
// forward, water alone with the reverse state's water alone too, and
// given backward (IN_F_F at -50 kmol/h), the inlet's own composition
// (unread that way) toluene and what enters the reverse state's water
// alone.  Refused by name before any Newton step, naming the reverse state
// where it is what enters; given forward with the reverse state toluene
// and the inlet's water with a trace of toluene, what enters is the
// inlet's, and the pipe solves to the adiabatic liquid at its 25 C.
// Through the tee before it (`found`), the feed's members are the tee's.
pipe_test::Inputs ReversibleFeed(double flow, double inletWater, double reverseWater, bool found = false) {
  const double one[2] = {1.0, 0.0};
  const double h =
      ferrant::PropertyPackage({ferrant::FindComponent("WATER"), ferrant::FindComponent("TOLUENE")}).LiquidEnthalpy(25.0, one).v;
  pipe_test::Inputs v = With(pipe_test::HolderGeometry(), {{"T_(0)", 25.0}, {"DIAM_OUT", 0.1}});
  if (!found)
    v.insert(v.end(), {{"IN_F_F", flow}, {"IN_F_P", 5.0}, {"IN_F_Z(WATER)", inletWater},
                       {"IN_F_Z(TOLUENE)", 1.0 - inletWater}, {"IN_F_AV", 1.0}});
  v.insert(v.end(), {{"OUT_P_HREV", h}, {"OUT_P_TREV", 25.0}, {"OUT_P_AVREV", 1.0},
                     {"OUT_P_ZREV(WATER)", reverseWater}, {"OUT_P_ZREV(TOLUENE)", 1.0 - reverseWater}});
  return v;
}
TEST(PipeInt2WaterAlone, EnteringEitherWayIsRefusedByNameWhereTheFlowMayRunBack) {
  for (const Int2Alone& c : kInt2Alone)
    for (bool backward : {false, true}) {
      SCOPED_TRACE(std::string(c.phases) + (backward ? " backward" : " forward"));
      Pipe p({{"VALIDPHASES", KRValue(c.phases)}, {"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}},
             "WATER\"TOLUENE\"");
      ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(p.fs, ReversibleFeed(backward ? -50.0 : 50.0, backward ? 0.0 : 1.0, 1.0)));
      const zek::BuildResult b = p.fs.Build();
      ASSERT_TRUE(b.ok) << b.error;
      const zek::SolveResult solved = zek::SolveSteadyState(p.fs);
      EXPECT_FALSE(solved.ok);
      EXPECT_EQ(solved.newton.iterations, 0) << solved.message;
      for (const std::string& part : {std::string("M: VALIDPHASES \"") + c.phases + "\"", std::string("is water alone"),
                                     std::string("Z(\"WATER\") = 1"), std::string(c.advice),
                                     std::string("OUT_P_ZREV entering as the flow runs back")})
        EXPECT_NE(solved.message.find(part), std::string::npos) << part << " in: " << solved.message;
    }
}
// Forward through the tee (its 50 kmol/h of water sent on, the reverse
// state toluene): what enters is one the solve finds, refused by name
// after the failed solve.
TEST(PipeInt2WaterAlone, EnteringForwardThroughATeeIsRefusedByNameWhereTheFlowMayRunBack) {
  for (const Int2Alone& c : kInt2Alone) {
    SCOPED_TRACE(c.phases);
    Pipe p({{"VALIDPHASES", KRValue(c.phases)}, {"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}},
           "WATER\"TOLUENE\"");
    ASSERT_NO_FATAL_FAILURE(TeeBefore(p));
    ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(p.fs, ReversibleFeed(50.0, 1.0, 0.0, true)));
    const zek::BuildResult b = p.fs.Build();
    ASSERT_TRUE(b.ok) << b.error;
    const zek::SolveResult solved = zek::SolveSteadyState(p.fs);
    EXPECT_FALSE(solved.ok);
    for (const std::string& part : {std::string("M: VALIDPHASES \"") + c.phases + "\"", std::string("is water alone"),
                                   std::string("Z(\"WATER\") = 1"), std::string(c.advice)})
      EXPECT_NE(solved.message.find(part), std::string::npos) << part << " in: " << solved.message;
  }
}
TEST(PipeInt2WaterAlone, EnteringForwardBesideAReverseStateOfTolueneSolves) {
  for (const Int2Alone& c : kInt2Alone) {
    SCOPED_TRACE(c.phases);
    Pipe p({{"VALIDPHASES", KRValue(c.phases)}, {"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}},
           "WATER\"TOLUENE\"");
    ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(p.fs, ReversibleFeed(50.0, 1.0 - 1e-4, 0.0)));
    const zek::BuildResult b = p.fs.Build();
    ASSERT_TRUE(b.ok) << b.error;
    const zek::SolveResult solved = zek::SolveSteadyState(p.fs);
    ASSERT_TRUE(solved.ok) << solved.message;
    EXPECT_NEAR(p.m().T_(5).v(), 25.0, 1e-3);
    EXPECT_NEAR(p.m().OUT_P_F.v(), 50.0, 1e-9);
  }
}

TEST(PipeInt2WaterAlone, SolvesUnderTheAdvisedPhasesToTheLiquidAt25C) {
  for (const Int2Alone& c : kInt2Alone)
    for (bool found : {false, true}) {
      SCOPED_TRACE(std::string(c.advised) + (found ? " through a tee" : " given"));
      Pipe p({{"VALIDPHASES", KRValue(c.advised)}}, "WATER\"TOLUENE\"");
      zek::SolveResult solved;
      ASSERT_NO_FATAL_FAILURE(SolveWaterAlone(p, found, solved));
      ASSERT_TRUE(solved.ok) << solved.message;
      EXPECT_NEAR(p.m().T_(5).v(), 25.0, 1e-6);
      EXPECT_NEAR(p.m().OUT_P_F.v(), 50.0, 1e-9);
    }
}

}  // namespace
