// The compression path integration under every configuration that changes
// its equations, each through the compressor block that holds it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/conformance/conformance.h"
#include "tests/models/machines/compressor_block.h"
#include "tests/platform/property_test_support.h"

VR_DEFINE_EQUATIONS(ZQ_COMPRESSORBLOCK)

namespace {

using Options = std::vector<std::pair<std::string, KRValue>>;
using Values = std::vector<std::pair<std::string, double>>;

// A start along the path of n intervals from (t_in, p_in) to p_out, with
// densities rising with pressure so no ratio is 1, and enthalpies rising
// as the heads of 50 at the block's efficiency and weight ask, so no
// residual is large beside its terms.
Values Path(int n, double tIn, double pIn, double pOut, double rhoIn, double tRise = 40.0) {
  Values v = {{"T_IN", tIn}, {"P_IN", pIn}, {"P_OUT", pOut}, {"PEFF", 0.75}, {"MW", 40.0}};
  for (int i = 1; i <= n + 1; ++i) {
    const double s = double(i - 1) / n, p = pIn + s * (pOut - pIn);
    const std::string at = "(" + std::to_string(i) + ")";
    v.push_back({"CI(1).PRES" + at, p});
    v.push_back({"CI(1).TEMP" + at, tIn + tRise * s});
    v.push_back({"CI(1).RHO" + at, rhoIn * p / pIn * (1.0 - 0.1 * s)});
    v.push_back({"CI(1).ZC" + at, 0.98});
    v.push_back({"CI(1).H" + at, -0.1 + (i - 1) * 50.0 * 40.0 / (0.75 * 1e6)});
  }
  for (int i = 1; i <= n; ++i) {
    const std::string at = "(" + std::to_string(i) + ")";
    v.push_back({"CI(1).N" + at, 1.3});
    v.push_back({"CI(1).NR" + at, 0.23});
    v.push_back({"CI(1).HEAD" + at, 50.0});
  }
  return v;
}

// The flash `array`'s state at both ends of the block and at every
// interior point of the model.
Values Flashes(Values v, const char* array, int n, const Values& state) {
  auto put = [&](const std::string& at) {
    for (const auto& [path, value] : state) v.push_back({at + "." + path, value});
  };
  put(std::string(array) + "(1,1)");
  put(std::string(array) + "(1,2)");
  for (int i = 2; i <= n; ++i) put("CI(1)." + std::string(array) + "(1," + std::to_string(i) + ")");
  return v;
}

// Water and benzene with all three phases present in the free-water flash.
Values FreeWaterState() {
  using namespace property_test;
  Values v = {{"T", 60.0}, {"P", 1.0}, {"Z(\"WATER\")", 0.5}, {"Z(\"BENZENE\")", 0.5}};
  for (const Values& part : {FreeWaterLiquids(), FreeWaterVapour(), FreeWaterVapourRatios(),
                             FreeWaterActivities(), FreeWaterFractions(0.3, 0.3, 0.3, 0.3)})
    Append(v, part);
  return v;
}

conformance::Config Block(const char* phases, const char* components, int n, Options options,
                          Values values) {
  options.insert(options.begin(), {{"VALIDPHASES", KRValue(phases)},
                                   {"CI(1).NINTERVALS", KRValue(n)}});
  return {.type = "COMPRESSORBLOCK",
          .factory = compressor_block::Factory,
          .components = components,
          .options = std::move(options),
          .values = std::move(values)};
}

KRValue T(const char* s) { return KRValue(s); }

}  // namespace

#define BLOCK_CASE(NAME, ...) VR_CONFORMANCE(COMPRINTEGRATION_##NAME, {Block(__VA_ARGS__)})

// I-3: vapour only, one interval, equal ratios.
BLOCK_CASE(I3_vapour_one_interval, "Vapor-Only", "ARGON\"NITROGEN\"", 1,
           {{"CI(1).INTEGRATIONSTEP", T("Equal PRatio")}}, Path(1, 25.0, 1.0, 2.0, 0.04));

// I-1 and I-2: two phases on three components, both methods.
Values TwoPhase(int n) {
  Values state = property_test::TwoPhaseState(0.4, 0.4);
  property_test::Append(state, {{"Z(\"N-HEPTANE\")", 0.1},
                                {"X(\"N-HEPTANE\")", 0.1},
                                {"Y(\"N-HEPTANE\")", 0.1},
                                {"K(\"N-HEPTANE\")", 1.0}});
  return Flashes(Path(n, 95.0, 1.0, 1.05, 0.03, 1.0), "PFLASH2", n, state);
}
BLOCK_CASE(I1_two_phase_direct, "Vapor-Liquid", "BENZENE\"TOLUENE\"N-HEPTANE\"", 5, {},
           TwoPhase(5));
BLOCK_CASE(I2_two_phase_n_method, "Vapor-Liquid", "BENZENE\"TOLUENE\"N-HEPTANE\"", 5,
           {{"CI(1).INTEGRATIONMETHOD", T("N Method")}}, TwoPhase(5));
// I-4: vapour only over five intervals, both step rules and both methods.
BLOCK_CASE(I4_vapour_delp_direct, "Vapor-Only", "ARGON\"NITROGEN\"", 5, {},
           Path(5, 25.0, 1.0, 2.0, 0.04));
BLOCK_CASE(I4_vapour_delp_n_method, "Vapor-Only", "ARGON\"NITROGEN\"", 5,
           {{"CI(1).INTEGRATIONMETHOD", T("N Method")}}, Path(5, 25.0, 1.0, 2.0, 0.04));
BLOCK_CASE(I4_vapour_pratio_direct, "Vapor-Only", "ARGON\"NITROGEN\"", 5,
           {{"CI(1).INTEGRATIONSTEP", T("Equal PRatio")}}, Path(5, 25.0, 1.0, 2.0, 0.04));
BLOCK_CASE(I4_vapour_pratio_n_method, "Vapor-Only", "ARGON\"NITROGEN\"", 5,
           {{"CI(1).INTEGRATIONSTEP", T("Equal PRatio")},
            {"CI(1).INTEGRATIONMETHOD", T("N Method")}},
           Path(5, 25.0, 1.0, 2.0, 0.04));
// I-5: the two-liquid flashes on water and benzene, three intervals.
BLOCK_CASE(I5_free_water, "Vapor-Liquid-FreeWater", "WATER\"BENZENE\"", 3, {},
           Flashes(Path(3, 69.0, 1.0, 1.05, 0.03, 1.0), "PFLASH2W", 3,
                   FreeWaterState()));
BLOCK_CASE(I5_three_phase, "Vapor-Liquid-Liquid", "WATER\"BENZENE\"", 3, {},
           Flashes(Path(3, 69.0, 1.0, 1.05, 0.03, 1.0), "PFLASH3", 3,
                   property_test::ThreePhaseState(0.3, 0.3, 0.3, 0.3)));
// I-6: the phase text in lower case; a text outside the four.
BLOCK_CASE(I6_lower_case, "vapor-liquid", "BENZENE\"TOLUENE\"N-HEPTANE\"", 5, {},
           TwoPhase(5));
BLOCK_CASE(I6_liquid_only, "Liquid-Only", "BENZENE\"TOLUENE\"", 2, {},
           Path(2, 25.0, 1.0, 2.0, 8.0));
// I-7: the step rule forced past its list after the build.
VR_CONFORMANCE(COMPRINTEGRATION_I7_no_step_rule,
               {[] {
                 conformance::Config c = Block("Vapor-Only", "ARGON\"NITROGEN\"", 5, {},
                                               Path(5, 25.0, 1.0, 2.0, 0.04));
                 c.prepare = [](zek::Flowsheet&, ZQ_ModelType& m, bool built) {
                   if (built) static_cast<ZQ_COMPRESSORBLOCK&>(m).CI(1).INTEGRATIONSTEP.m_value = "Equal Steps";
                 };
                 return c;
               }()});
