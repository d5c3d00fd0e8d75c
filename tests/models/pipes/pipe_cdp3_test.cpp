// The two-point pipe with electrolytes and a packed bed, held by the test
// holder as its member P: the equations under every configuration that
// changes them, its identity and members, its defaults and the electrolyte
// settings, the values its equations fix, and solved pipes against hand
// computations.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/models/pipes/pipe_cdp3_holder.h"
#include "tests/models/pipes/pipe_points.h"
#include "tests/support/message_log.h"

extern "C" {
ZQ_ModelType* PIPE_CDP3Factory();
int* PIPE_CDP3PropertyInfo();
extern int _CompatibilityPIPE_CDP3;
extern int _JacDataPIPE_CDP3;
}

namespace {

using Values = std::vector<std::pair<std::string, double>>;
using Options = std::vector<std::pair<std::string, KRValue>>;
constexpr const char* kTwo = "BENZENE\"TOLUENE\"";
constexpr const char* kWet = "BENZENE\"WATER\"";

// The pipe's ends apart, both ports carrying a flow, and the points' drops
// inside their limits, away from the points' kinks.
Values PipeState(double flow = 50.0) {
  Values v = {{"P.T_IN", 40.0},  {"P.T_OUT", 38.0}, {"P.P_IN", 5.0}, {"P.P_OUT", 4.5},
              {"P.H_OUT", -280.0}, {"IN_F.F", flow}, {"OUT_P.F", flow}};
  for (const char* point : {"P.PCALC(1).", "P.PCALC(2)."})
    for (const auto& x : pipe_test::TwoPhaseState(0.3)) v.push_back({point + x.first, x.second});
  return v;
}

Values With(Values v, const Values& more) {
  v.insert(v.end(), more.begin(), more.end());
  return v;
}

// True components: the list names chemistry C1 and asks for them; the
// structure stands in the flowsheet.
const std::vector<std::pair<std::string, KRValue>> kChemistry = {{"TRUE-COMP", KRValue("Yes")},
                                                                 {"CHEMISTRY", KRValue("C1")}};
void AddChemistry(zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
  if (!built) model_sheet::AddChemistry(fs, "Chemistry.C1");
}

}  // namespace

#define PIPE_CDP3_CASE(NAME, LIST, LIST_OPTIONS, OPTIONS, VALUES, ...)                        \
  VR_CONFORMANCE(PIPE_CDP3_##NAME, {.type = "PIPE_CDP3_HOLDER",                               \
                                    .factory = pipe_test::PipeCdp3HolderFactory,              \
                                    .components = LIST,                                       \
                                    .listOptions = LIST_OPTIONS,                              \
                                    .options = OPTIONS,                                       \
                                    .values = VALUES __VA_ARGS__,                             \
                                    .tolerance = 1e-3})
// The holder's geometry is set, so the points' friction routine (which
// returns no derivatives) is differenced by the host on the small relative
// roughness: the rows compare within 1e-3.
#define PHASES(TEXT) Options{{"VALIDPHASES", KRValue(TEXT)}}
// B-1 to B-6: the six phase cases on plain components.
PIPE_CDP3_CASE(B1_vapor_only, kTwo, {}, PHASES("Vapor-Only"), PipeState());
PIPE_CDP3_CASE(B2_liquid_only, kTwo, {}, PHASES("Liquid-Only"), PipeState());
PIPE_CDP3_CASE(B3_liquid_freewater, kWet, {}, PHASES("Liquid-FreeWater"), PipeState());
PIPE_CDP3_CASE(B4_vapor_liquid, kTwo, {}, PHASES("Vapor-Liquid"), PipeState());
PIPE_CDP3_CASE(B5_vapor_liquid_freewater, kWet, {}, PHASES("Vapor-Liquid-FreeWater"), PipeState());
PIPE_CDP3_CASE(B6_vapor_liquid_liquid, kWet, {}, PHASES("Vapor-Liquid-Liquid"), PipeState());
// B-7 to B-9: the list asks for true components of chemistry C1.
PIPE_CDP3_CASE(B7_electrolyte_liquid, kTwo, kChemistry, PHASES("Liquid-Only"),
               With(PipeState(), {{"P.GEN(BENZENE)", 0.01}, {"P.GEN(TOLUENE)", -0.02}}),
               , .prepare = AddChemistry);
PIPE_CDP3_CASE(B8_electrolyte_vapor_liquid, kTwo, kChemistry, PHASES("Vapor-Liquid"),
               With(PipeState(), {{"P.GEN(BENZENE)", 0.01}, {"P.GEN(TOLUENE)", -0.02}}),
               , .prepare = AddChemistry);
PIPE_CDP3_CASE(B9_chemistry_with_free_water, kWet, kChemistry, PHASES("Liquid-FreeWater"), PipeState(),
               , .prepare = AddChemistry);
// B-10: reversal allowed and driven by pressure, flow forward, backward and
// at rest; B-11: driven without reversal, the drop (the pressures'
// difference, no hold at the head) above and below the elevation part,
// and neither.
#define PIPE_CDP3_FLOW_CASE(NAME, PHASE, REVERSE, DRIVEN, FLOW, ...)                          \
  PIPE_CDP3_CASE(NAME, kTwo, {},                                                              \
                 (Options{{"VALIDPHASES", KRValue(PHASE)},                                    \
                          {"P.GLOBALRFLOW", KRValue(REVERSE)},                                \
                          {"PDRIVEN", KRValue(DRIVEN)}}),                                     \
                 With(PipeState(FLOW), {__VA_ARGS__}))
PIPE_CDP3_FLOW_CASE(B10_liquid_forward, "Liquid-Only", true, true, 50.0);
PIPE_CDP3_FLOW_CASE(B10_liquid_backward, "Liquid-Only", true, true, -50.0);
PIPE_CDP3_FLOW_CASE(B10_liquid_at_rest, "Liquid-Only", true, true, 0.0);
PIPE_CDP3_FLOW_CASE(B10_vapor_liquid_forward, "Vapor-Liquid", true, true, 50.0);
PIPE_CDP3_FLOW_CASE(B10_vapor_liquid_backward, "Vapor-Liquid", true, true, -50.0);
PIPE_CDP3_FLOW_CASE(B10_vapor_liquid_at_rest, "Vapor-Liquid", true, true, 0.0);
PIPE_CDP3_FLOW_CASE(B11_drop_above_elevation, "Vapor-Liquid", false, true, 50.0,
                    {"P.P_DROPR", 0.4}, {"P.DP_ELV", 0.1});
PIPE_CDP3_FLOW_CASE(B11_drop_below_elevation, "Vapor-Liquid", false, true, 50.0,
                    {"P.P_DROPR", 0.05}, {"P.DP_ELV", 0.1});
PIPE_CDP3_FLOW_CASE(B11_neither, "Vapor-Liquid", false, false, 50.0);
#undef PIPE_CDP3_FLOW_CASE
// B-12: the duty in all its forms.
#define PIPE_CDP3_HEAT_CASE(NAME, HEATOPT, HTSPEC, QFLUXSPEC)                                 \
  PIPE_CDP3_CASE(NAME, kTwo, {},                                                              \
                 (Options{{"VALIDPHASES", KRValue("Vapor-Liquid")},                           \
                          {"HEATOPT", KRValue(HEATOPT)},                                      \
                          {"HTSPEC", KRValue(HTSPEC)},                                        \
                          {"QFLUXSPEC", KRValue(QFLUXSPEC)}}),                                \
                 With(PipeState(), {{"P.Q", 300.0}, {"P.QR", 200.0}, {"Q_FLUX_L", 500.0},     \
                                    {"T_AMB_IN", 15.0}, {"T_AMB_OUT", 18.0}}))
PIPE_CDP3_HEAT_CASE(B12_thermal_wall_and_flux, "Thermal", "Yes", "Yes");
PIPE_CDP3_HEAT_CASE(B12_thermal_wall, "Thermal", "Yes", "No");
PIPE_CDP3_HEAT_CASE(B12_thermal_flux, "Thermal", "No", "Yes");
PIPE_CDP3_HEAT_CASE(B12_thermal_neither, "Thermal", "No", "No");
PIPE_CDP3_HEAT_CASE(B12_linear_temperature_profile, "Linear temperature profile", "No", "No");
#undef PIPE_CDP3_HEAT_CASE
// B-13: a packed bed the points use.
PIPE_CDP3_CASE(B13_packed_bed, kTwo, {},
               (Options{{"VALIDPHASES", KRValue("Liquid-Only")},
                        {"VOIDAGE", KRValue(0.4)},
                        {"DIA_PART", KRValue(0.005)},
                        {"SPHERICITY", KRValue(0.8)},
                        {"P.PCALC(1).BLOCKVERSION", KRValue("20")},
                        {"P.PCALC(2).BLOCKVERSION", KRValue("20")}}),
               PipeState());
// C-5 to C-8: the plug-flow delay, as C-1 to C-4 of the twin, and with
// true components (the delayed composition and enthalpy weighed by the
// flows).  The harness sets the model time and the solution mode;
// TIMESCALER 3600 makes a model time unit an hour.
Values DelayState(Values v) {
  return With(v, {{"P.TIMESCALER", 3600.0}, {"P.FVOL", 2.0}, {"P.FVOL_ABS", 2.0}, {"P.FVOL0", 2.0},
                  {"P.VCUM", 3.0}, {"P.VCUM_OLD", 2.0}, {"P.TAU", 0.5}, {"P.V", 1.0},
                  {"P.SOLMODE", 1.0}, {"P.HDELAY", -270.0}, {"P.H_IN", -275.0}});
}
#define DELAYED(PHASE, ...) \
  (Options{{"VALIDPHASES", KRValue(PHASE)}, {"P.PFREFFECT", KRValue("Yes")} __VA_ARGS__})
PIPE_CDP3_CASE(C5_delay_steady, kTwo, {}, DELAYED("Liquid-Only"), DelayState(PipeState()));
PIPE_CDP3_CASE(C6_delay_past_tau, kTwo, {}, DELAYED("Liquid-Only"),
               With(DelayState(PipeState()), {{"P.SOLMODE", 2.0}}), , .time = 1.0, .solutionMode = 2);
PIPE_CDP3_CASE(C7_delay_no_flow, kTwo, {}, DELAYED("Liquid-Only"),
               With(DelayState(PipeState()), {{"P.FVOL", 0.0}, {"P.FVOL0", 0.0}}), , .time = 0.2);
PIPE_CDP3_CASE(C8_delay_reverse_flow, kTwo, {},
               DELAYED("Liquid-Only", , {"P.GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}),
               With(DelayState(PipeState(-50.0)), {{"P.FVOL", -2.0}, {"P.SOLMODE", 2.0}}), ,
               .time = 1.0, .solutionMode = 2);
PIPE_CDP3_CASE(C8_delay_true_components, kTwo, kChemistry, DELAYED("Liquid-Only"),
               With(DelayState(PipeState()), {{"P.GEN(BENZENE)", 0.01}, {"P.GEN(TOLUENE)", -0.02},
                                              {"P.SOLMODE", 2.0}}),
               , .prepare = AddChemistry, .time = 1.0, .solutionMode = 2);
#undef DELAYED
#undef PHASES
#undef PIPE_CDP3_CASE
// The pipe at top level, where the flowsheet stands in for its holder
// (ports and references alike): swept for failed allocations.
VR_CONFORMANCE(PIPE_CDP3_top_level_liquid,
               {.type = "PIPE_CDP3",
                .components = kTwo,
                .options = {{"VALIDPHASES", KRValue("Liquid-Only")}},
                .values = [] {
                  Values v;
                  for (const auto& [path, value] : PipeState())
                    v.push_back({path.rfind("P.", 0) == 0 ? path.substr(2) : path, value});
                  return v;
                }()});

namespace {

// The holder "H" built in a flowsheet of its own.
class PipeCdp3 : public ::testing::Test {
 protected:
  void build(const Options& options, const char* components = kTwo, bool chemistry = false) {
    sheet = std::make_unique<zek::Flowsheet>();
    pipe_test::RegisterPipeCdp3Holder(fs());
    fs().ComponentList("Default").SetComponents(components);
    if (chemistry) {
      for (const auto& [name, value] : kChemistry)
        fs().ComponentList("Default").OPTIONS.Set(name.c_str(), value);
      model_sheet::AddChemistry(fs(), "Chemistry.C1");
    }
    holder = static_cast<ZQ_PIPE_CDP3_HOLDER*>(fs().AddModel("PIPE_CDP3_HOLDER", "H"));
    ASSERT_NE(holder, nullptr) << fs().Error();
    for (const auto& [path, value] : options)
      ASSERT_TRUE(fs().SetValue("H." + path, value)) << path << ": " << fs().Error();
    const zek::BuildResult built = fs().Build();
    ASSERT_TRUE(built.ok) << built.error;
  }
  zek::Flowsheet& fs() { return *sheet; }
  ZQ_PIPE_CDP3& pipe() { return holder->P; }
  double get(const std::string& path) {
    auto* q = dynamic_cast<ZQ_VarParam*>(fs().Find("H." + path));
    EXPECT_NE(q, nullptr) << path;
    return q ? q->Value() : std::nan("");
  }
  void set(const Values& values) {
    for (const auto& [path, value] : values)
      ASSERT_TRUE(fs().SetValue("H." + path, KRValue(value))) << path << ": " << fs().Error();
  }
  void fix(const Values& values) {
    for (const auto& [path, value] : values) {
      ASSERT_TRUE(fs().SetValue("H." + path, KRValue(value))) << path << ": " << fs().Error();
      ASSERT_TRUE(fs().SetSpec("H." + path, ZQ_Fixed)) << path << ": " << fs().Error();
    }
  }
  // The pipe's equations as the host prepares them.
  const zek::PreparedObject& prepare() {
    std::string error;
    EXPECT_TRUE(zek::PrepareObject(pipe(), prepared, error)) << error;
    return prepared;
  }
  std::unique_ptr<zek::Flowsheet> sheet;
  ZQ_PIPE_CDP3_HOLDER* holder = nullptr;
  zek::PreparedObject prepared;
};

TEST_F(PipeCdp3, IdentityExportsAndReferenceTypes) {
  build({});
  ZQ_PIPE_CDP3& m = pipe();
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model PIPE_CDP3\t2006.5");
  EXPECT_TRUE(m.ContainerDerivesFrom("model pipe_cdp3\t2006.5"));
  EXPECT_FALSE(m.ContainerDerivesFrom("Model PIPE_CDP3"));
  EXPECT_EQ(_CompatibilityPIPE_CDP3, 5);
  EXPECT_EQ(_JacDataPIPE_CDP3, 22);
  EXPECT_EQ(PIPE_CDP3PropertyInfo(), PIPE_CDP3PropertyInfo());
  EXPECT_EQ(*PIPE_CDP3PropertyInfo(), 0);
  // The reference templates name the pipe by its identity; the slot's
  // default object is a pipe built and registered.
  ZQ_External<ZQ_PIPE_CDP3> reference;
  EXPECT_STREQ(reference.ExternalTypeName(), "Model PIPE_CDP3\t2006.5");
  EXPECT_TRUE(reference.IsCompatibleTarget(&m));
  ZQ_Virtual<ZQ_PIPE_CDP3> slot;
  EXPECT_STREQ(slot.VirtualBaseType(), "Model PIPE_CDP3\t2006.5");
  ZQ_Type* made = slot.NewDefaultVirtual();
  auto* other = dynamic_cast<ZQ_PIPE_CDP3*>(made);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->FindProperty("VOIDAGE"), static_cast<ZQ_Type*>(&other->VOIDAGE));
  slot.SetOwnedVirtual(made);
  // The pipe's references reach the holder's members and ports.
  EXPECT_EQ(&*m.IN_F, &holder->IN_F);
  EXPECT_EQ(&*m.OUT_P, &holder->OUT_P);
  EXPECT_EQ(&*m.VOIDAGE, &holder->VOIDAGE);
  EXPECT_EQ(&*m.Q_FLUX_L, &holder->Q_FLUX_L);
  // The points' DX is the pipe's L_EQV, the holder's.
  EXPECT_EQ(&*m.PCALC(1).DX, &holder->L_EQV);
}

// Every member registered once, in declaration order but for each presence
// set, which comes just before its array; the points' length map right
// after PCALC (the pair DX, L_EQV), then the polymer members.
TEST_F(PipeCdp3, RegistrationOnTheRecordingHost) {
  const pipe_test::TwoPointRegistration r = pipe_test::RegisteredTwoPoint(PIPE_CDP3Factory, "PIPE_CDP3");
  ASSERT_TRUE(r.made);
  for (const std::string& l : r.externalsMaps) EXPECT_EQ(l, "ExternalsMap(PCALC, \"DX|L_EQV\")");
  ASSERT_EQ(r.names.size(), 216u);
  EXPECT_EQ(r.at("ANGLE"), 14);       // after the 14 global links
  EXPECT_EQ(r.at("TIMESCALER"), 37);  // after the 23 references
  EXPECT_EQ(r.at("IN_F"), r.at("HTSPEC") + 1);
  EXPECT_EQ(r.at("TRUECOMPS"), r.at("Z_OUT") + 1);
  EXPECT_EQ(r.at("CHEMISTRYNAME"), r.at("SSIMAPP") + 1);
  for (const char* a : {"PVAPI", "PVAPO", "PLIQI", "PELIQI", "PLIQO", "PELIQO", "PLIQWI", "PLIQWO",
                        "PFLASH2I", "PEFLASH2I", "PFLASH2O", "PEFLASH2O", "PFLASH2WI", "PFLASH2WO",
                        "PFLASH3I", "PFLASH3O", "PCALC"})
    EXPECT_EQ(r.at(std::string("ZQ_") + a + "_SET1") + 1, r.at(a)) << a;
  EXPECT_EQ(r.at("ZQ_PVAPI_SET1"), r.at("CHEMISTRYNAME") + 1);
  EXPECT_EQ(r.externalsMapAfter, r.at("PCALC") + 1);
  EXPECT_EQ(r.names[r.at("PCALC") + 1], "POLYMER");
  EXPECT_EQ(r.names.back(), "OUT_P_SFLOWC");
}

}  // namespace

namespace {

// The pipe's rows as the host prepared them.
struct Rows {
  std::vector<std::string> names;
  std::vector<int> groups;
  int count(const std::string& name) const {
    int n = 0;
    for (const auto& x : names) n += x == name;
    return n;
  }
};

class PipeCdp3Rows : public PipeCdp3 {
 protected:
  Rows rows() {
    prepare();
    Rows r;
    for (const auto& e : pipe().EquationRecord().equations) {
      r.names.push_back(e.name);
      r.groups.push_back(e.group - pipe().m_firstGroup);
    }
    return r;
  }
  int row(const std::string& name) {
    for (const auto& e : pipe().EquationRecord().equations)
      if (e.name == name) return e.index;
    return -1;
  }
  // The residual of row `name` at the current values.
  double residual(const std::string& name) {
    prepare();
    std::vector<double> r(static_cast<size_t>(prepared.equations), 1e300);
    pipe().Residuals(r.data(), 0, 0);
    const int k = row(name);
    EXPECT_GE(k, 0) << name;
    return k < 0 ? std::nan("") : r[static_cast<size_t>(k)];
  }
  // The Jacobian entries of row `name`, in registration order.
  std::vector<double> entries(const std::string& name) {
    prepare();
    std::vector<double> j(static_cast<size_t>(prepared.nonZeros), 1e300);
    pipe().Jacobian(j.data(), 0, 0);
    const int k = row(name);
    std::vector<double> out;
    const auto& nz = pipe().EquationRecord().nonZeros;
    for (size_t i = 0; i < nz.size(); ++i)
      if (nz[i].equation == k) out.push_back(j[i]);
    return out;
  }
};

// The electrolyte switch: TRUECOMPS follows the list's options and the
// phases, and picks the flashes; the electrolyte flashes are configured
// in the build round after the one that creates them.
TEST_F(PipeCdp3Rows, TrueComponentsFollowTheListAndThePhases) {
  struct Case {
    const char* phases;
    bool chemistry;
    const char* chemistryId;
    const char* trueComps;
    std::vector<const char*> present;
  };
  const Case cases[] = {
      {"Liquid-Only", true, "C1", "Yes", {"PELIQI", "PELIQO"}},
      {"Vapor-Liquid", true, "C1", "Yes", {"PEFLASH2I", "PEFLASH2O"}},
      {"Liquid-FreeWater", true, "C1", "No", {"PLIQWI", "PLIQWO"}},
      {"Liquid-Only", true, "<none>", "No", {"PLIQI", "PLIQO"}},
      {"Liquid-Only", false, "", "No", {"PLIQI", "PLIQO"}},
      {"Vapor-Only", true, "C1", "No", {"PVAPI", "PVAPO"}},
  };
  const char* arrays[] = {"PVAPI",     "PVAPO",     "PLIQI",     "PELIQI",   "PLIQO",  "PELIQO",
                          "PLIQWI",    "PLIQWO",    "PFLASH2I",  "PEFLASH2I", "PFLASH2O",
                          "PEFLASH2O", "PFLASH2WI", "PFLASH2WO", "PFLASH3I", "PFLASH3O"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.phases) + " " + c.chemistryId);
    sheet = std::make_unique<zek::Flowsheet>();
    pipe_test::RegisterPipeCdp3Holder(fs());
    fs().ComponentList("Default").SetComponents(kTwo);
    if (c.chemistry) {
      fs().ComponentList("Default").OPTIONS.Set("TRUE-COMP", KRValue("Yes"));
      fs().ComponentList("Default").OPTIONS.Set("CHEMISTRY", KRValue(c.chemistryId));
      model_sheet::AddChemistry(fs(), "Chemistry.C1");
    }
    holder = static_cast<ZQ_PIPE_CDP3_HOLDER*>(fs().AddModel("PIPE_CDP3_HOLDER", "H"));
    ASSERT_TRUE(fs().SetValue("H.VALIDPHASES", KRValue(c.phases)));
    ASSERT_TRUE(fs().Build().ok);
    ZQ_PIPE_CDP3& p = pipe();
    EXPECT_STREQ(p.TRUECOMPS.v(), c.trueComps);
    for (const char* a : arrays) {
      auto* array = dynamic_cast<ZQ_Matrix*>(p.FindProperty(a));
      ASSERT_NE(array, nullptr) << a;
      const bool expected = std::find_if(c.present.begin(), c.present.end(), [&](const char* x) {
                              return std::string(x) == a;
                            }) != c.present.end();
      EXPECT_EQ(array->ElementCount(), expected ? 1 : 0) << a;
    }
    EXPECT_EQ((*p.PCALC).ElementCount(), 2);
    const bool yes = std::string(c.trueComps) == "Yes";
    EXPECT_EQ(p.PCALC(1).RHOV.UPPER().v() == 1000.0, yes);
    EXPECT_EQ(p.PCALC(2).RHOV.UPPER().v() == 1000.0, yes);
    if (c.chemistry && std::string(c.chemistryId) == "C1") {
      EXPECT_STREQ(p.CHEMID.v(), "Chemistry.C1");
      EXPECT_STREQ(p.CHEMISTRYNAME.v(), "Chemistry.C1");
    }
    if (!yes) continue;
    // The flashes take the phases, the chemistry, and at the inlet the
    // input pair on the apparent basis.
    const bool liquid = std::string(c.phases) == "Liquid-Only";
    ZQ_PROPS_EFLASH& in = liquid ? p.PELIQI(1) : p.PEFLASH2I(1);
    ZQ_PROPS_EFLASH& out = liquid ? p.PELIQO(1) : p.PEFLASH2O(1);
    for (ZQ_PROPS_EFLASH* f : {&in, &out}) {
      EXPECT_STREQ(f->VALIDPHASES.v(), c.phases);
      EXPECT_STREQ(f->CHEMID.v(), "Chemistry.C1");
    }
    EXPECT_STREQ(in.TRUEFLAG.v(), "Yes");
    EXPECT_STRNE(out.TRUEFLAG.v(), "Yes");
  }
}

// The bed is copied into both points; GEN starts at 0 and the
// compositions at 1/n.
TEST_F(PipeCdp3Rows, TheBedIsCopiedIntoThePoints) {
  build({{"VOIDAGE", KRValue(0.4)}, {"DIA_PART", KRValue(0.005)}, {"SPHERICITY", KRValue(0.8)}});
  for (int i : {1, 2}) {
    EXPECT_DOUBLE_EQ(pipe().PCALC(i).VOIDAGE.v(), 0.4);
    EXPECT_DOUBLE_EQ(pipe().PCALC(i).DIA_PART.v(), 0.005);
    EXPECT_DOUBLE_EQ(pipe().PCALC(i).SPHERICITY.v(), 0.8);
    EXPECT_STREQ(pipe().PCALC(i).BLOCKVERSION.v(), "13.2");
  }
  EXPECT_DOUBLE_EQ(pipe().GEN("TOLUENE").v(), 0.0);
  EXPECT_DOUBLE_EQ(pipe().ZDELAY("BENZENE").v(), 0.5);
  EXPECT_STREQ(pipe().TRUECOMPS.v(), "No");
}

// Flow keeps its direction unless the flowsheet allows reversal and the
// holder drives the pipe by pressure: then neither port's flow is bounded.
TEST_F(PipeCdp3Rows, PortFlowsAreBoundedUnlessFlowMayReverse) {
  for (bool reverse : {false, true})
    for (bool driven : {false, true}) {
      ASSERT_NO_FATAL_FAILURE(build({{"P.GLOBALRFLOW", KRValue(reverse)}, {"PDRIVEN", KRValue(driven)}}));
      const bool bounded = !(reverse && driven);
      for (const char* v : {"IN_F.F", "OUT_P.F", "P.FVOL", "P.REYNO", "P.REYNO_IN", "P.VEL", "P.VEL_IN"}) {
        auto* x = dynamic_cast<ZQ_REALVARIABLE*>(fs().Find(std::string("H.") + v));
        ASSERT_NE(x, nullptr) << v;
        EXPECT_EQ(x->LOWER().v() == 0.0, bounded) << v << " " << reverse << driven;
      }
    }
}

// Ports whose lists share different numbers of the pipe's components make
// the reverse-flow ties' branches differ in length: set-up stops, naming
// the pipe, the conditional and both counts.
TEST_F(PipeCdp3Rows, PortsOnListsOfDifferentSizesAreRefusedInReverseFlow) {
  sheet = std::make_unique<zek::Flowsheet>();
  pipe_test::RegisterPipeCdp3Holder(fs());
  fs().ComponentList("Default").SetComponents(kTwo);
  fs().SetComponents("Short", "BENZENE\"");
  holder = static_cast<ZQ_PIPE_CDP3_HOLDER*>(fs().AddModel("PIPE_CDP3_HOLDER", "H"));
  for (const auto& [path, value] : Options{{"P.GLOBALRFLOW", KRValue(true)},
                                           {"PDRIVEN", KRValue(true)},
                                           {"OUT_P.ComponentList", KRValue("Short")}})
    ASSERT_TRUE(fs().SetValue("H." + path, value)) << path;
  ASSERT_TRUE(fs().Build().ok);
  vandor_test::InstalledMessageLog messages;
  std::string error;
  EXPECT_FALSE(zek::PrepareObject(pipe(), prepared, error));
  // IN_F meets the pipe's list in two components, OUT_P in one: forward
  // 8 + 2 * 2 + 1, reverse 8 + 2 + 2 * 1.
  EXPECT_NE(messages.Said().find("conditional ZQ_If5 of H.P has 13 equations in its first branch "
                                 "and 12 in its second"),
            std::string::npos)
      << messages.Said();
}

// Equations and non-zeros of the pipe alone per configuration (two
// components).  Beside the twin's: one more entry for the bed in the
// equivalent volume; true components tie the generation at the outlet and
// weigh the balance by the flows.  Driven by its pressures, whether or not
// the flow may reverse, each end's friction reads its point's unlimited
// drop besides the held one (twice, 4 entries); without reversal the drop
// is then the pressures' difference alone, with no hold at the head (2
// entries fewer).
TEST_F(PipeCdp3Rows, EquationsAndNonZerosPerConfiguration) {
  struct Case {
    const char* name;
    Options options;
    const char* components;
    bool chemistry;
    int equations, nonZeros;
  };
  auto phases = [](const char* p) { return Options{{"VALIDPHASES", KRValue(p)}}; };
  auto flow = [](const char* p, bool reverse, bool driven) {
    return Options{{"VALIDPHASES", KRValue(p)}, {"P.GLOBALRFLOW", KRValue(reverse)}, {"PDRIVEN", KRValue(driven)}};
  };
  const Case cases[] = {
      {"B-1", phases("Vapor-Only"), kTwo, false, 100, 247},
      {"B-2", phases("Liquid-Only"), kTwo, false, 100, 247},
      {"B-3", phases("Liquid-FreeWater"), kWet, false, 131, 333},
      {"B-4", phases("Vapor-Liquid"), kTwo, false, 121, 319},
      {"B-5", phases("Vapor-Liquid-FreeWater"), kWet, false, 145, 395},
      {"B-6", phases("Vapor-Liquid-Liquid"), kWet, false, 145, 395},
      {"B-7", phases("Liquid-Only"), kTwo, true, 102, 261},
      {"B-8", phases("Vapor-Liquid"), kTwo, true, 123, 333},
      {"B-9", phases("Liquid-FreeWater"), kWet, true, 131, 333},
      {"B-10 liquid", flow("Liquid-Only", true, true), kTwo, false, 105, 314},
      {"B-10 two-phase", flow("Vapor-Liquid", true, true), kTwo, false, 126, 386},
      {"B-11 driven", flow("Vapor-Liquid", false, true), kTwo, false, 121, 323},
      {"B-12 wall and flux", {{"VALIDPHASES", KRValue("Vapor-Liquid")}, {"HEATOPT", KRValue("Thermal")},
                              {"HTSPEC", KRValue("Yes")}, {"QFLUXSPEC", KRValue("Yes")}}, kTwo, false, 121, 329},
      // The plug-flow delay adds 7 + n equations and 34 + 4n non-zeros.
      {"C-5", {{"VALIDPHASES", KRValue("Liquid-Only")}, {"P.PFREFFECT", KRValue("Yes")}}, kTwo, false, 109, 289},
      {"C-8", {{"VALIDPHASES", KRValue("Liquid-Only")}, {"P.PFREFFECT", KRValue("Yes")}}, kTwo, true, 111, 303},
  };
  for (const Case& c : cases) {
    build(c.options, c.components, c.chemistry);
    prepare();
    EXPECT_EQ(prepared.equations, c.equations) << c.name;
    EXPECT_EQ(prepared.nonZeros, c.nonZeros) << c.name;
  }
}

}  // namespace
namespace {

// What the recording host logs while the pipe is prepared, from the first
// line that names `from` up to the line that names `to`.
std::vector<std::string> Logged(const std::vector<std::string>& log, const std::string& from,
                                const std::string& to) {
  std::vector<std::string> out;
  bool on = false;
  for (const auto& l : log) {
    if (l.find(from) != std::string::npos) on = true;
    if (l.find(to) != std::string::npos) break;
    if (on) out.push_back(l);
  }
  return out;
}

// The sequences the host receives: the ties at the ports in their
// reverse-flow form, both branches under "ZQ_If5" (IN_F's flow at least
// 0), then the reverse fraction as a plain equation; the material balance
// with true components over the sum of the generation (operator 44 ... 0).
TEST_F(PipeCdp3Rows, GoldenSequences) {
  build({{"P.GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}}, kTwo, true);
  ASSERT_TRUE(fs().Build().ok);
  zek::Recorder::instance().start();
  prepare();
  zek::Recorder::instance().stop();
  const auto& log = zek::Recorder::instance().log();
  std::vector<std::string> frame;
  for (const auto& l : Logged(log, "\"ZQ_Eqn191\"", "\"ZQ_Eqn222\""))
    if (l.rfind("AddEquation", 0) == 0 || l.rfind("AddConditional", 0) == 0 ||
        l.rfind("AddCond", 0) == 0 || l.rfind("EndCond", 0) == 0 ||
        l.find("IN_F.F") != std::string::npos || l.find("int 0") != std::string::npos)
      frame.push_back(l.substr(0, l.find(", -")));  // the group number is the host's
  // Rows 17 to 30 (after the 14 flash ties and the three volumes).
  const std::vector<std::string> expected = {
      "AddEquation(\"ZQ_Eqn191\", 17", "AddEquation(\"ZQ_Eqn192\", 18",
      "AddEquation(\"ZQ_Eqn193\", 19", "AddEquation(\"ZQ_Eqn193\", 20",
      "AddEquation(\"ZQ_Eqn194\", 21", "AddEquation(\"ZQ_Eqn195\", 22",
      "AddEquation(\"ZQ_Eqn196\", 23", "AddEquation(\"ZQ_Eqn197\", 24",
      "AddEquation(\"ZQ_Eqn197\", 25", "AddEquation(\"ZQ_Eqn198\", 26",
      "AddEquation(\"ZQ_Eqn199\", 27", "AddEquation(\"ZQ_Eqn200\", 28",
      "AddEquation(\"ZQ_Eqn201\", 29", "AddEquation(\"ZQ_Eqn201\", 30",
      "AddConditional()", "AddCondExpress(17, \"ZQ_If5\", 1)",
      "AddTerm(H.IN_F.F, 30)", "AddTerm(int 0, 30)", "EndCondExpress(30)",
      "AddEquation(\"ZQ_Eqn202\", 17", "AddEquation(\"ZQ_Eqn203\", 18",
      "AddEquation(\"ZQ_Eqn204\", 19", "AddEquation(\"ZQ_Eqn204\", 20",
      "AddEquation(\"ZQ_Eqn205\", 21", "AddEquation(\"ZQ_Eqn206\", 22",
      "AddEquation(\"ZQ_Eqn207\", 23", "AddEquation(\"ZQ_Eqn208\", 24",
      "AddEquation(\"ZQ_Eqn208\", 25", "AddEquation(\"ZQ_Eqn209\", 26",
      "AddEquation(\"ZQ_Eqn210\", 27", "AddEquation(\"ZQ_Eqn211\", 28",
      "AddEquation(\"ZQ_Eqn212\", 29", "AddEquation(\"ZQ_Eqn212\", 30",
      "AddConditional()", "AddEquation(\"ZQ_Eqn213\", 31"};
  EXPECT_EQ(frame, expected);
  // The condition's operator, and the reverse fraction's tie.
  const auto ties = Logged(log, "AddCondExpress(17", "\"ZQ_Eqn202\"");
  ASSERT_GE(ties.size(), 2u);
  EXPECT_EQ(ties[1], "AddOp(11, 30)");
  const auto fraction = Logged(log, "\"ZQ_Eqn213\"", "\"ZQ_Eqn222\"");
  EXPECT_EQ(std::vector<std::string>(fraction.begin() + std::min<size_t>(1, fraction.size()), fraction.end()),
            (std::vector<std::string>{"AddOp(20, 31)", "AddTerm(H.IN_F.AVREV, 31)",
                                      "AddTerm(H.OUT_P.AVREV, 31)"}));
  const std::vector<std::string> balance = {
      "AddOp(20, 34)",  "AddTerm(H.IN_F.F, 34)", "AddOp(21, 34)",
      "AddTerm(H.OUT_P.F, 34)", "AddOp(20, 34)", "AddTerm(1, 34)",
      "AddOp(44, 34)", "AddTerm(H.P.GEN(\"BENZENE\"), 34)", "AddTerm(H.P.GEN(\"TOLUENE\"), 34)",
      "AddOp(0, 34)"};
  auto got = Logged(log, "\"ZQ_Eqn224\"", "\"ZQ_Eqn226\"");
  ASSERT_FALSE(got.empty());
  got.erase(got.begin());
  EXPECT_EQ(got, balance);
}

}  // namespace

namespace {

// The values the pipe's equations fix, each row's residual 0 at the value
// worked by hand (the mixing rules, the duty per mole, the heat duty
// forms, the relative roughness, the liquid volume fraction, the mixture
// viscosity, the Reynolds number with its constant, the reverse drop).
TEST_F(PipeCdp3Rows, ValuesTheEquationsFix) {
  struct Case {
    const char* row;
    Options options;
    Values values;
  };
  auto phases = [](const char* p) { return Options{{"VALIDPHASES", KRValue(p)}}; };
  auto thermal = [](const char* wall, const char* flux) {
    return Options{{"HEATOPT", KRValue("Thermal")}, {"HTSPEC", KRValue(wall)}, {"QFLUXSPEC", KRValue(flux)}};
  };
  const Values surroundings = {{"U", 0.5},          {"DIAM", 0.1},       {"L", 100.0},
                               {"T_AMB_OUT", 30.0}, {"T_AMB_IN", 10.0},  {"P.T_OUT", 50.0},
                               {"Q_FLUX_L", 500.0}};
  auto with = [](Values v, const Values& more) { return With(std::move(v), more); };
  const Case cases[] = {
      {"ZQ_Eqn279", phases("Vapor-Liquid"),
       {{"P.LF_IN", 0.25}, {"P.VF_IN", 0.75}, {"P.MWL", 100.0}, {"P.MWV", 20.0}, {"P.MW", 40.0}}},
      {"ZQ_Eqn281", phases("Vapor-Liquid"),
       {{"P.LF_IN", 0.25}, {"P.VF_IN", 0.75}, {"P.RHOL_IN", 10.0}, {"P.RHOV_IN", 0.5},
        {"P.RHO_IN", 0.6557377049180328}}},
      {"ZQ_Eqn264", phases("Liquid-Only"), {{"P.RHOL_IN", 50.0}, {"P.RHOL_OUT", 49.0}, {"P.RHO_OUT", 50.0}}},
      {"ZQ_Eqn300", {}, {{"P.H_IN", -250.0}, {"P.H_DIFF", 2.0}, {"P.H_OUT", -248.0}}},
      {"ZQ_Eqn304", thermal("Yes", "No"), with(surroundings, {{"P.Q", -1.69646022}})},
      {"ZQ_Eqn303", thermal("Yes", "Yes"), with(surroundings, {{"P.Q", -1.51646022}})},
      {"ZQ_Eqn305", thermal("No", "Yes"), with(surroundings, {{"P.Q", 0.18}})},
      {"ZQ_Eqn306", thermal("No", "No"), {{"P.Q", 0.0}}},
      {"ZQ_Eqn307", {}, {{"RUFF", 4.6e-5}, {"DIAM", 0.1}, {"P.RELRUF", 0.00046}}},
      {"ZQ_Eqn312", phases("Vapor-Liquid"),
       {{"P.LF_IN", 0.5}, {"P.RHO_IN", 2.0}, {"P.RHOL_IN", 40.0}, {"P.LFVOL_IN", 0.025}}},
      {"ZQ_Eqn326", phases("Vapor-Liquid"),
       {{"P.LFVOL_IN", 0.025}, {"P.VISL_IN", 1.0}, {"P.VISG_IN", 0.01}, {"P.VISMX_IN", 0.03475}}},
      {"ZQ_Eqn336", {},
       {{"P.RHO_IN", 50.0}, {"P.MW", 18.0}, {"P.VEL_IN", 2.0}, {"DIAM", 0.1}, {"P.VISMX_IN", 1.0},
        {"P.REYNO_IN", 180.0 * 999.89}}},
      {"ZQ_Eqn336", {},
       {{"P.RHO_IN", 50.0}, {"P.MW", 18.0}, {"P.VEL_IN", -2.0}, {"DIAM", 0.1}, {"P.VISMX_IN", 1.0},
        {"P.REYNO_IN", -180.0 * 999.89}}},
      {"ZQ_Eqn381", {{"P.GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}},
       {{"IN_F.F", -10.0}, {"P.DP_FR_IN", 2.0}, {"P.DP_ELV_IN", 1.0}, {"P.DP_ACC_IN", 0.5}, {"P.PDROP1", -1.5}}},
      {"ZQ_Eqn379", {{"P.GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}},
       {{"IN_F.F", 10.0}, {"P.DP_FR_IN", 2.0}, {"P.DP_ELV_IN", 1.0}, {"P.DP_ACC_IN", 0.5}, {"P.PDROP1", 3.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    build(c.options);
    set(c.values);
    EXPECT_NEAR(residual(c.row), 0.0, 1e-8);
  }
  // Block 245: ERO_VEL sqrt(RHOM_OUT) = CERO_VEL, its entries by ERO_VEL,
  // RHOM_OUT and CERO_VEL.
  build({});
  set({{"P.ERO_VEL", 2.0}, {"P.RHOM_OUT", 900.0}, {"CERO_VEL", 122.0}});
  EXPECT_NEAR(residual("ZQ_Eqn400"), 2.0 * 30.0 - 122.0, 1e-12);
  const std::vector<double> e = entries("ZQ_Eqn400");
  ASSERT_EQ(e.size(), 3u);
  EXPECT_NEAR(e[0], 30.0, 1e-12);
  EXPECT_NEAR(e[1], 2.0 / 60.0, 1e-12);
  EXPECT_NEAR(e[2], -1.0, 1e-12);
}

// With true components the energy balance weighs the ends' enthalpies by
// the ports' flows and adds the duty as it is: exact at zero flow.
TEST_F(PipeCdp3Rows, TrueComponentsBalanceEnthalpyFlowsWithTheDuty) {
  build({}, kTwo, true);
  ASSERT_STREQ(pipe().TRUECOMPS.v(), "Yes");
  EXPECT_EQ(rows().count("ZQ_Eqn300"), 0);
  set({{"IN_F.F", 10.0}, {"OUT_P.F", 12.0}, {"P.H_IN", -250.0}, {"P.H_OUT", -200.0}, {"P.Q", 3.0}});
  EXPECT_NEAR(residual("ZQ_Eqn298"), 10.0 * -250.0 - 12.0 * -200.0 + 3.0, 1e-9);
  EXPECT_EQ(entries("ZQ_Eqn298"), (std::vector<double>{-250.0, 10.0, 200.0, -12.0, 1.0}));
  set({{"IN_F.F", 0.0}, {"OUT_P.F", 0.0}, {"P.Q", 0.0}});
  EXPECT_EQ(residual("ZQ_Eqn298"), 0.0);
  // The material balance: the outlet flow carries the generation.
  set({{"IN_F.F", 10.0}, {"OUT_P.F", 10.0 / 0.99}, {"P.GEN(BENZENE)", 0.02}, {"P.GEN(TOLUENE)", -0.01}});
  EXPECT_NEAR(residual("ZQ_Eqn224"), 0.0, 1e-12);
}

}  // namespace
