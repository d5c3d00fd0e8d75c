// The reactor vessel: its property ties through the shared conformance
// check in every configuration that changes them, the ties' names, order
// and values, its members, assignments and presence sets, and its
// generated sums and maxima.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "models/reactors/vessel/vessel.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/models/reactors/vessel/vessel_test_support.h"

extern "C" {
extern int _CompatibilityREACTORBASE2;
extern int _JacDataREACTORBASE2;
int* REACTORBASE2PropertyInfo();
ZQ_ModelType* REACTORBASE2Factory();
}

using namespace vessel_test;

// --- conformance -------------------------------------------------------------------------------
// R1-1 and R2-1 to R2-6 (the six phase options, PDRIVEN and PFLAG false)
// are the first six stirred-tank rows below.
// R1-1: the stirred tank's contents in each phase option.
VR_CONFORMANCE(REACTORBASE2_cstr_vapour, (Vessel("CSTR", "Vapor-Only", 1)));
VR_CONFORMANCE(REACTORBASE2_cstr_liquid, (Vessel("CSTR", "Liquid-Only", 1)));
VR_CONFORMANCE(REACTORBASE2_cstr_free_water, (Vessel("CSTR", "Liquid-FreeWater", 1)));
VR_CONFORMANCE(REACTORBASE2_cstr_vapour_liquid, (Vessel("CSTR", "Vapor-Liquid", 1)));
VR_CONFORMANCE(REACTORBASE2_cstr_three_phase, (Vessel("CSTR", "Vapor-Liquid-Liquid", 1)));
VR_CONFORMANCE(REACTORBASE2_cstr_vapour_free_water, (Vessel("CSTR", "Vapor-Liquid-FreeWater", 1)));

// R2-7, R2-8: pressure driven (the drop fixed by the assignments, or freed
// by the user); a liquid tank whose drop the user fixes.
VR_CONFORMANCE(REACTORBASE2_cstr_pressure_driven, (Then(Tank("Vapor-Liquid"), PressureDriven)));
VR_CONFORMANCE(REACTORBASE2_cstr_pressure_driven_drop_free, (Then(Tank("Vapor-Liquid"), [](zek::Flowsheet& fs) {
                 PressureDriven(fs);
                 DropSpec(fs, ZQ_Free);
               })));
VR_CONFORMANCE(REACTORBASE2_cstr_liquid_drop_fixed,
               (Then(Tank("Liquid-Only"), [](zek::Flowsheet& fs) { DropSpec(fs, ZQ_Fixed); })));
// R2-9: the tank five per cent above the vessel.
VR_CONFORMANCE(REACTORBASE2_cstr_pflag, (Tank("Vapor-Liquid", 1, {{"PFLAG", KRValue(true)}})));
// R2-10: the decant port connected, with free water and without.
VR_CONFORMANCE(REACTORBASE2_cstr_decant_free_water, (Tank("Liquid-FreeWater", 1, {}, kDecant)));
VR_CONFORMANCE(REACTORBASE2_cstr_decant_vapour_free_water, (Tank("Vapor-Liquid-FreeWater", 1, {}, kDecant)));
VR_CONFORMANCE(REACTORBASE2_cstr_decant_vapour_liquid, (Tank("Vapor-Liquid", 1, {}, kDecant)));
// R2-11: heat streams in, the outgoing port free or connected.
VR_CONFORMANCE(REACTORBASE2_cstr_heat_streams, (Tank("Liquid-Only", 1, {}, kHeatIn, kHeatInValues)));
VR_CONFORMANCE(REACTORBASE2_cstr_heat_streams_out_linked,
               (Tank("Liquid-Only", 1, {}, Stubs{{"IN_HS", "h1"}, {"IN_HS", "h2"}, {"OUT_HS", ""}}, kHeatInValues)));
// The other heat options, through the rows both vessels share.
VR_CONFORMANCE(REACTORBASE2_cstr_constant_temperature, (Tank("Liquid-Only", 1, Heat("Constant temperature"))));
VR_CONFORMANCE(REACTORBASE2_cstr_lmtd, (Tank("Liquid-Only", 1, Heat("LMTD"))));
VR_CONFORMANCE(REACTORBASE2_cstr_condensing, (Tank("Liquid-Only", 1, Heat("Condensing"))));
VR_CONFORMANCE(REACTORBASE2_cstr_evaporating, (Tank("Liquid-Only", 1, Heat("Evaporating"))));
VR_CONFORMANCE(REACTORBASE2_cstr_dynamic_medium, (Tank("Liquid-Only", 1, Heat("Dynamic"))));
// R2-12: two feeds, the liquid volume at a normal level, on both sides of
// the overflow band's ends and inside it, and inside the heel band.
VR_CONFORMANCE(REACTORBASE2_cstr_two_feeds_normal, (Tank("Liquid-Only", 2)));
VR_CONFORMANCE(REACTORBASE2_cstr_two_feeds_below_overflow, (Tank("Liquid-Only", 2, {}, {}, Level(1.7995))));
VR_CONFORMANCE(REACTORBASE2_cstr_two_feeds_overflowing, (Tank("Liquid-Only", 2, {}, {}, Level(1.8009))));
VR_CONFORMANCE(REACTORBASE2_cstr_two_feeds_above_overflow, (Tank("Liquid-Only", 2, {}, {}, Level(1.8025))));
VR_CONFORMANCE(REACTORBASE2_cstr_two_feeds_near_heel, (Tank("Vapor-Liquid", 2, {}, {}, Level(-0.0019))));
VR_CONFORMANCE(REACTORBASE2_cstr_two_feeds_above_heel, (Tank("Vapor-Liquid", 2, {}, {}, Level(-0.0005))));
// R1-2: true components set by the user, with the generation-rate ties.
VR_CONFORMANCE(REACTORBASE2_cstr_electrolyte_liquid, (TrueComponents(Vessel("CSTR", "Liquid-Only", 1))));
VR_CONFORMANCE(REACTORBASE2_cstr_electrolyte_vapour_liquid,
               (TrueComponents(Vessel("CSTR", "Vapor-Liquid", 1))));
// R1-3: a plug-flow section with two feeds, each inlet run beside its
// contents run.
VR_CONFORMANCE(REACTORBASE2_pfr_vapour, (Vessel("PFR", "Vapor-Only", 2)));
VR_CONFORMANCE(REACTORBASE2_pfr_liquid, (Vessel("PFR", "Liquid-Only", 2)));
VR_CONFORMANCE(REACTORBASE2_pfr_electrolyte_liquid, (TrueComponents(Vessel("PFR", "Liquid-Only", 2))));
VR_CONFORMANCE(REACTORBASE2_pfr_free_water, (Vessel("PFR", "Liquid-FreeWater", 2)));
VR_CONFORMANCE(REACTORBASE2_pfr_vapour_liquid, (Vessel("PFR", "Vapor-Liquid", 2)));
VR_CONFORMANCE(REACTORBASE2_pfr_electrolyte_vapour_liquid,
               (TrueComponents(Vessel("PFR", "Vapor-Liquid", 2))));
VR_CONFORMANCE(REACTORBASE2_pfr_three_phase, (Vessel("PFR", "Vapor-Liquid-Liquid", 2)));
VR_CONFORMANCE(REACTORBASE2_pfr_vapour_free_water, (Vessel("PFR", "Vapor-Liquid-FreeWater", 2)));
// R1-4: no inlet run with one feed, nor for an instantaneous reactor.
VR_CONFORMANCE(REACTORBASE2_pfr_one_feed, (Vessel("PFR", "Vapor-Liquid", 1)));
VR_CONFORMANCE(REACTORBASE2_instantaneous_three_feeds, (Vessel("Instantaneous", "Vapor-Liquid", 3)));
// R1-5: the phase text in other letter case.
VR_CONFORMANCE(REACTORBASE2_small_letters, (Vessel("CSTR", "vapor-only", 1)));
// R1-6: sub-models on a list of their own, sharing two components with
// the vessel's, or none.
VR_CONFORMANCE(REACTORBASE2_sub_models_on_two_of_three,
               (WithListOn(WithListOn(Vessel("PFR", "Vapor-Liquid", 2), "PFLASH2(1)", "Short",
                                      "BENZENE\"TOLUENE\""),
                           "PFLASH2I(1)", "Short", "BENZENE\"TOLUENE\"")));
VR_CONFORMANCE(REACTORBASE2_sub_model_sharing_nothing,
               (WithListOn(Vessel("CSTR", "Vapor-Only", 1), "PVAP(1)", "Other", "METHANE\"ETHANE\"")));

namespace {


// The statement numbers of the vessel's equations, in order.
std::vector<int> Numbers(const std::vector<const ZQ_EquationRecord::Equation*>& eqs) {
  std::vector<int> out;
  for (const auto* e : eqs) out.push_back(std::stoi(e->name.substr(6)));
  return out;
}
// Statement n once per scalar tie, three times per component tie.
std::vector<int> Ties(std::initializer_list<std::pair<int, int>> ties) {
  std::vector<int> out;
  for (auto [n, times] : ties) out.insert(out.end(), times, n);
  return out;
}
std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

// Which ties each configuration writes, in order, with two non-zeros each:
// one run of contents ties, and beside it an inlet run for a plug-flow
// section with two feeds.  Component ties run over the three components,
// or over those the element's list shares with the vessel's.
TEST(ReactorVessel, TiesPerConfiguration) {
  const std::vector<int> vapourIn = Ties({{10, 1}, {11, 1}, {12, 3}, {13, 1}, {14, 1}});
  const std::vector<int> liquidIn = Ties({{15, 1}, {16, 1}, {17, 3}, {18, 1}, {19, 1}});
  const std::vector<int> electrolyteLiquidIn = Ties({{20, 1}, {21, 1}, {22, 3}, {23, 1}, {24, 1}});
  const std::vector<int> freeWaterIn =
      Ties({{25, 1}, {26, 1}, {27, 3}, {28, 1}, {29, 3}, {30, 3}, {31, 1}, {32, 1}, {33, 1}, {34, 1}});
  auto twoPhaseIn = [](int first) {
    std::vector<int> out;
    for (int k = 0; k < 10; ++k) out.insert(out.end(), (k == 2 || k == 4 || k == 5) ? 3 : 1, first + k);
    return out;
  };
  auto threePhaseIn = [](int first) {
    std::vector<int> out;
    for (int k = 0; k < 13; ++k) out.insert(out.end(), (k == 2 || k == 4 || k == 5 || k == 6) ? 3 : 1, first + k);
    return out;
  };
  const std::vector<int> vapour = Ties({{81, 1}, {82, 1}, {83, 3}, {84, 1}, {85, 1}});
  const std::vector<int> liquid = Ties({{86, 1}, {87, 1}, {88, 3}, {89, 1}, {90, 1}});
  const std::vector<int> electrolyteLiquid = Ties({{91, 1}, {92, 1}, {93, 3}, {94, 1}, {95, 1}, {96, 3}});
  const std::vector<int> freeWater = Ties({{97, 1}, {98, 1}, {99, 3}, {100, 3}, {101, 3}, {102, 1}, {103, 1},
                                          {104, 1}, {105, 1}, {106, 1}, {107, 1}, {108, 1}, {109, 1}, {110, 1}});
  auto twoPhase = [](int n) {
    return Ties({{111, 1}, {112, 1}, {113, n}, {114, n}, {115, n}, {116, 1}, {117, 1}, {118, 1}, {119, 1},
                {120, 1}, {121, 1}, {122, 1}, {123, 1}});
  };
  const std::vector<int> electrolyteTwoPhase = Ties({{124, 1}, {125, 1}, {126, 3}, {127, 3}, {128, 3}, {129, 1},
                                                    {130, 1}, {131, 1}, {132, 1}, {133, 1}, {134, 1}, {135, 1},
                                                    {136, 1}, {137, 3}});
  auto threePhase = [](int first) {
    std::vector<int> out;
    for (int k = 0; k < 18; ++k) out.insert(out.end(), (k == 2 || k == 3 || k == 4 || k == 5) ? 3 : 1, first + k);
    return out;
  };
  struct Row {
    const char* config;
    std::vector<int> numbers;
  };
  const std::vector<Row> rows = {
      {"REACTORBASE2_cstr_vapour", vapour},
      {"REACTORBASE2_cstr_liquid", liquid},
      {"REACTORBASE2_cstr_free_water", freeWater},
      {"REACTORBASE2_cstr_vapour_liquid", twoPhase(3)},
      {"REACTORBASE2_cstr_three_phase", threePhase(138)},
      {"REACTORBASE2_cstr_vapour_free_water", threePhase(156)},
      {"REACTORBASE2_cstr_electrolyte_liquid", electrolyteLiquid},
      {"REACTORBASE2_cstr_electrolyte_vapour_liquid", electrolyteTwoPhase},
      {"REACTORBASE2_pfr_vapour", Concat(vapourIn, vapour)},
      {"REACTORBASE2_pfr_liquid", Concat(liquidIn, liquid)},
      {"REACTORBASE2_pfr_electrolyte_liquid", Concat(electrolyteLiquidIn, electrolyteLiquid)},
      {"REACTORBASE2_pfr_free_water", Concat(freeWaterIn, freeWater)},
      {"REACTORBASE2_pfr_vapour_liquid", Concat(twoPhaseIn(35), twoPhase(3))},
      {"REACTORBASE2_pfr_electrolyte_vapour_liquid", Concat(twoPhaseIn(45), electrolyteTwoPhase)},
      {"REACTORBASE2_pfr_three_phase", Concat(threePhaseIn(55), threePhase(138))},
      {"REACTORBASE2_pfr_vapour_free_water", Concat(threePhaseIn(68), threePhase(156))},
      {"REACTORBASE2_pfr_one_feed", twoPhase(3)},
      {"REACTORBASE2_instantaneous_three_feeds", twoPhase(3)},
      {"REACTORBASE2_small_letters", vapour},
      {"REACTORBASE2_sub_model_sharing_nothing", Ties({{81, 1}, {82, 1}, {84, 1}, {85, 1}})},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.config);
    Vessel2 b(Case(r.config));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    const auto eqs = b.own();
    EXPECT_EQ(Numbers(eqs), r.numbers);
    for (const auto* e : eqs) EXPECT_EQ(e->nonZeroCount, 2) << e->name;
  }
  // Two shared components: the composition ties of both runs run over them.
  Vessel2 shared(Case("REACTORBASE2_sub_models_on_two_of_three"));
  EXPECT_EQ(Numbers(shared.own()),
            Concat(Ties({{35, 1}, {36, 1}, {37, 2}, {38, 1}, {39, 2}, {40, 2}, {41, 1}, {42, 1}, {43, 1}, {44, 1}}),
                   twoPhase(2)));
}

// Blocks 46 to 58 of a plug-flow section with three phases, two feeds and
// three components: 21 residuals in table order, each the inlet element's
// member minus the vessel's variable, with the entries 1 and -1.
TEST(ReactorVessel, ThreePhaseInletTiesInTableOrder) {
  Vessel2 b(Case("REACTORBASE2_pfr_three_phase"));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  ZQ_REACTORBASE2& m = *b.model;
  const auto eqs = b.own();
  ASSERT_GE(eqs.size(), 21u);
  std::vector<const ZQ_EquationRecord::Equation*> inlet(eqs.begin(), eqs.begin() + 21);
  EXPECT_EQ(Numbers(inlet), Ties({{55, 1}, {56, 1}, {57, 3}, {58, 1}, {59, 3}, {60, 3}, {61, 3}, {62, 1}, {63, 1},
                                 {64, 1}, {65, 1}, {66, 1}, {67, 1}}));
  EXPECT_EQ(model_sheet::Tree(*inlet[0]), "20 PFLASH3I(1).H HIN");
  EXPECT_EQ(model_sheet::Tree(*inlet[4]), "20 PFLASH3I(1).Z(\"WATER\") ZIN(\"WATER\")");
  EXPECT_EQ(model_sheet::Tree(*inlet[20]), "20 PFLASH3I(1).RHOL2 RHOL2IN");

  // Every inlet member 1 above its vessel variable, but the enthalpy: -150
  // against -160 gives +10.
  b.set("PFLASH3I(1).H", -150.0);
  b.set("HIN", -160.0);
  ZQ_PROPS_FLASH3& e = m.PFLASH3I(1);
  for (ZQ_REALVARIABLE* v : {static_cast<ZQ_REALVARIABLE*>(&e.P), static_cast<ZQ_REALVARIABLE*>(&e.T),
                             static_cast<ZQ_REALVARIABLE*>(&e.VF), static_cast<ZQ_REALVARIABLE*>(&e.LF1),
                             static_cast<ZQ_REALVARIABLE*>(&e.LF2), static_cast<ZQ_REALVARIABLE*>(&e.RHOV),
                             static_cast<ZQ_REALVARIABLE*>(&e.RHOL1), static_cast<ZQ_REALVARIABLE*>(&e.RHOL2)})
    v->SetValue(0.0);
  for (const char* c : kComponents)
    for (auto* a : {&e.Z, &e.X1, &e.X2, &e.Y}) (*a)(c).SetValue(0.0);
  for (ZQ_REALVARIABLE* v : {static_cast<ZQ_REALVARIABLE*>(&m.PIN), static_cast<ZQ_REALVARIABLE*>(&m.TIN),
                             static_cast<ZQ_REALVARIABLE*>(&m.VFIN), static_cast<ZQ_REALVARIABLE*>(&m.LF1IN),
                             static_cast<ZQ_REALVARIABLE*>(&m.LF2IN), static_cast<ZQ_REALVARIABLE*>(&m.RHOVIN),
                             static_cast<ZQ_REALVARIABLE*>(&m.RHOL1IN), static_cast<ZQ_REALVARIABLE*>(&m.RHOL2IN)})
    v->SetValue(-1.0);
  for (const char* c : kComponents)
    for (auto* a : {&m.ZIN, &m.X1IN, &m.X2IN, &m.YIN}) (*a)(c).SetValue(-1.0);
  std::vector<double> res(b.prepared.equations, NAN), jac(b.prepared.nonZeros, NAN);
  ASSERT_EQ(m.Residuals(res.data(), 0, 0), b.prepared.equations);
  ASSERT_EQ(m.Jacobian(jac.data(), 0, 0), b.prepared.nonZeros);
  EXPECT_DOUBLE_EQ(res[inlet[0]->index], 10.0);
  for (size_t k = 1; k < inlet.size(); ++k) EXPECT_DOUBLE_EQ(res[inlet[k]->index], 1.0) << inlet[k]->name;
  for (const auto* t : inlet) {
    EXPECT_EQ(jac[t->firstNonZero], 1.0) << t->name;
    EXPECT_EQ(jac[t->firstNonZero + 1], -1.0) << t->name;
  }
}

// One group alone: its residuals at their places in the full order and
// the index past all the vessel's entries; an empty or foreign group
// writes nothing.
TEST(ReactorVessel, GroupAloneWritesItsTiesOnly) {
  Vessel2 b(Case("REACTORBASE2_cstr_vapour"));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  ZQ_REACTORBASE2& m = *b.model;
  b.set("PVAP(1).T", 350.0);
  b.set("T", 340.0);
  const auto eqs = b.own();
  const int n = b.prepared.equations;
  std::vector<double> full(n, NAN);
  ASSERT_EQ(m.Residuals(full.data(), 0, 0), n);
  EXPECT_DOUBLE_EQ(full[eqs[0]->index], 10.0);  // the sign: element minus vessel
  struct Row {
    int block;
    int written;
  };
  for (const Row r : {Row{74, 3}, Row{82, 0}, Row{1, 0}, Row{166, 0}}) {
    SCOPED_TRACE(r.block);
    std::vector<double> one(n, NAN);
    EXPECT_EQ(m.Residuals(one.data(), m.m_firstGroup + r.block, 0), n);
    int written = 0;
    for (int k = 0; k < n; ++k)
      if (!std::isnan(one[k])) {
        ++written;
        EXPECT_EQ(one[k], full[k]) << k;
        EXPECT_EQ(b.model->EquationRecord().equations[k].name, "ZQ_Eqn83");
      }
    EXPECT_EQ(written, r.written);
  }
  std::vector<double> none(n, NAN);
  EXPECT_EQ(m.Residuals(none.data(), m.m_firstGroup + 500, 0), n);
  for (double x : none) EXPECT_TRUE(std::isnan(x));
}

namespace {
// The vessel's members after the mixer's, in registration order.
std::vector<std::string> OwnMembers(ZQ_REACTORBASE2& m) {
  std::vector<std::string> out;
  bool after = false;
  for (ZQ_Type* p : m.Properties()) {
    if (after) out.push_back(p->Name());
    if (p->Name() == "IN_F") after = true;
  }
  return out;
}
}  // namespace

// Registration: the mixer's nine members, then the vessel's 176 with the
// seventeen global links first and each presence set ahead of its array;
// ports with their host settings; identity, derivation and exports.
TEST(ReactorVessel, MembersIdentityAndExports) {
  EXPECT_EQ(_CompatibilityREACTORBASE2, 5);
  EXPECT_EQ(_JacDataREACTORBASE2, 22);
  EXPECT_EQ(*REACTORBASE2PropertyInfo(), 0);
  Vessel2 b(Case("REACTORBASE2_cstr_vapour"));
  ZQ_REACTORBASE2& m = *b.model;
  std::vector<std::string> expected = {
      "DEL_PL", "DEL_PU", "DELTA_T", "F_MAX", "GLOBALTIMESCALER", "KTC", "P_MAX", "P_MIN", "PI", "STRAVAIL",
      "T_MAX", "T_MIN", "TOL_MCP", "UCF13", "UCF18", "UCF6", "V_HEEL", "TIMESCALER", "BLOCKVERSION",
      "MJ_TO_GJ", "VALIDPHASES", "RTYPE", "VSTYPE", "HTYPE", "HEATOPT", "LMTDSPEC", "PFLAG", "UOM", "DEL_VL",
      "DEL_VU", "ZTANK", "X", "X1", "X2", "Y", "YIN", "XIN", "X1IN", "X2IN", "ZDELAY", "HDELAY", "AV", "TIN",
      "FOUT", "F_OUT", "Z_OUT", "ZOUT", "H_OUT", "AV_OUT", "FL_OUT", "FML_OUT", "FV_OUT", "FL_OUTR",
      "FML_OUTR", "FL_OVERFLOW", "FV_OUTR", "FV_OVERFLOW", "P", "T", "E", "M", "MC", "ML", "ML1", "ML2", "MV",
      "Q", "QR", "QHT", "QL", "V", "V_TANK", "VV", "VL", "VL1", "VL2", "T_MED", "UA", "TMED_IN", "TMED_OUT",
      "TNORM", "LMTD", "HEATCP", "FL_MED", "MASS_MED", "LAMBDA_HEAT", "RHOIN", "RHOLIN", "RHOL1IN",
      "RHOL2IN", "RHOVIN", "RHOL", "RHOL1", "RHOL2", "RHOV", "RHO", "TBUB", "H", "HL", "HL1", "HL2", "HV", "MW",
      "MWL", "MWL1", "MWL2", "MWV", "LFIN", "LF1IN", "LF2IN", "VFIN", "LF", "LF1", "LF2", "VF", "VF_OUT", "BETA",
      "DIAM", "L", "TAU", "P_DROP", "P_DROPR", "FVOL0", "FVOL", "VCUM", "VCUM_OLD", "LEVEL", "LEVEL2",
      "SOLMODE", "OUT_P", "OUT_WD", "IN_HS", "OUT_HS", "INPUTSIGNAL2", "OUTPUTSIGNAL2", "NS", "CHEMID", "F_T",
      "GEN", "GLOBALCHEM", "MCP", "SIMAPP", "SSIMAPP", "TRUECOMPS", "CHEMISTRYNAME"};
  for (const char* a : {"PVAPI", "PLIQI", "PELIQI", "PLIQWI", "PFLASH2I", "PEFLASH2I", "PFLASH3I", "PFLASH2WI",
                        "PVAP", "PLIQ", "PELIQ", "PLIQW", "PFLASH2", "PEFLASH2", "PFLASH3", "PFLASH2W"}) {
    expected.push_back(std::string("ZQ_") + a + "_SET1");
    expected.push_back(a);
  }
  ASSERT_EQ(expected.size(), 177u);
  EXPECT_EQ(OwnMembers(m), expected);

  auto prop = [&](const char* name) {
    for (ZQ_Type* p : m.Properties())
      if (p->Name() == name) return p;
    return static_cast<ZQ_Type*>(nullptr);
  };
  for (const char* port : {"OUT_P", "OUT_WD"}) EXPECT_EQ(prop(port)->HostPortTypeCode(), 0) << port;
  for (const char* port : {"IN_HS", "OUT_HS"}) EXPECT_EQ(prop(port)->HostPortTypeCode(), 2) << port;
  for (const char* port : {"INPUTSIGNAL2", "OUTPUTSIGNAL2"}) EXPECT_FALSE(prop(port)->IsToBeExported()) << port;

  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model REACTORBASE2\t2006.5");
  EXPECT_TRUE(m.ContainerDerivesFrom("model reactorbase2\t2006.5"));
  EXPECT_TRUE(m.ContainerDerivesFrom("Model INLETMIXERFWD\t2006.5"));
  EXPECT_FALSE(m.ContainerDerivesFrom("Model REACTORBASE\t2006.5"));
}

// The ports as the recording host sees their registration: direction,
// description, and the one setting each asks for right after it.
TEST(ReactorVessel, PortsOnTheRecordingHost) {
  zek::Recorder::instance().start();
  ZQ_ModelType* m = REACTORBASE2Factory();
  zek::Recorder::instance().stop();
  ASSERT_NE(m, nullptr);
  std::vector<std::string> top;
  bool ports = false;
  for (const std::string& l : zek::Recorder::instance().log()) {
    ports = ports || l.find("\"OUT_P\"") != std::string::npos;
    if (ports && (l.rfind("AddProperty(REACTORBASE2", 0) == 0 || l.rfind("HostPortType", 0) == 0 ||
                  l.rfind("Unset", 0) == 0))
      top.push_back(l);
  }
  ASSERT_GE(top.size(), 13u);
  top.resize(13);
  EXPECT_EQ(top, (std::vector<std::string>{
                     "AddProperty(REACTORBASE2, \"OUT_P\", \"Product (Required)\", 8, 0)",
                     "HostPortType(OUT_P, 0)",
                     "AddProperty(REACTORBASE2, \"OUT_WD\", \"Water Decant For Free-Water Only\", 8, 0)",
                     "HostPortType(OUT_WD, 0)",
                     "AddProperty(REACTORBASE2, \"IN_HS\", \"Heat stream(Optional; any number)\", 4, 0)",
                     "HostPortType(IN_HS, 2)",
                     "AddProperty(REACTORBASE2, \"OUT_HS\", \"Heat stream (Optional)\", 8, 0)",
                     "HostPortType(OUT_HS, 2)",
                     "AddProperty(REACTORBASE2, \"INPUTSIGNAL2\", null, 4, 0)",
                     "UnsetIsToBeExported(INPUTSIGNAL2)",
                     "AddProperty(REACTORBASE2, \"OUTPUTSIGNAL2\", null, 8, 0)",
                     "UnsetIsToBeExported(OUTPUTSIGNAL2)",
                     "AddProperty(REACTORBASE2, \"NS\", null, 0, 0)"}));
  m->Release();
}

// Assigning one vessel to another copies the frame's three words along
// with the members.
TEST(ReactorVessel, AssignmentCopiesTheFrameWords) {
  Vessel2 b(Case("REACTORBASE2_cstr_vapour_liquid"));
  b.names();
  ZQ_REACTORBASE2 copy(false);
  copy = *b.model;
  EXPECT_EQ(copy.m_firstGroup, b.model->m_firstGroup);
  EXPECT_EQ(copy.m_eqnCount, b.model->m_eqnCount);
  EXPECT_EQ(copy.m_nzCount, b.model->m_nzCount);
  EXPECT_GT(copy.m_nzCount, 0);
}

namespace {
// The presence sets holding their element, by array name.
std::vector<std::string> PresentArrays(ZQ_REACTORBASE2& m) {
  std::vector<std::string> out;
  std::pair<const char*, ZQ_INTEGERSET*> sets[] = {
      {"PVAPI", &m.ZQ_PVAPI_SET1},       {"PLIQI", &m.ZQ_PLIQI_SET1},         {"PELIQI", &m.ZQ_PELIQI_SET1},
      {"PLIQWI", &m.ZQ_PLIQWI_SET1},     {"PFLASH2I", &m.ZQ_PFLASH2I_SET1},   {"PEFLASH2I", &m.ZQ_PEFLASH2I_SET1},
      {"PFLASH3I", &m.ZQ_PFLASH3I_SET1}, {"PFLASH2WI", &m.ZQ_PFLASH2WI_SET1}, {"PVAP", &m.ZQ_PVAP_SET1},
      {"PLIQ", &m.ZQ_PLIQ_SET1},         {"PELIQ", &m.ZQ_PELIQ_SET1},         {"PLIQW", &m.ZQ_PLIQW_SET1},
      {"PFLASH2", &m.ZQ_PFLASH2_SET1},   {"PEFLASH2", &m.ZQ_PEFLASH2_SET1},   {"PFLASH3", &m.ZQ_PFLASH3_SET1},
      {"PFLASH2W", &m.ZQ_PFLASH2W_SET1}};
  for (auto [name, set] : sets) {
    if (set->v() == ZQ_IntSetValue(1, 1)) out.push_back(name);
    else EXPECT_EQ(set->v().SetSize(), 0) << name;
  }
  return out;
}
}  // namespace

// The assignments, one case a row: the presence sets after the second
// pass, TRUECOMPS, and the specifications the later blocks rely on.
TEST(ReactorVessel, AssignmentsPerCase) {
  struct Row {
    const char* name;
    conformance::Config config;
    std::vector<std::string> present;
    const char* trueComps;
    ZQ_SpecType p, dropr, t, e, mc, qr, tmedOut;
  };
  auto with = [](conformance::Config c, Options list, Options more = {}) {
    c.listOptions = std::move(list);
    c.options.insert(c.options.end(), more.begin(), more.end());
    c.prepare = kChemistry;
    return c;
  };
  auto pressureDriven = [](conformance::Config c) {
    c.prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
      if (built) return;
      EXPECT_TRUE(fs.SetValue("GLOBALPDRIVEN", KRValue(true))) << fs.Error();
    };
    return c;
  };
  const std::vector<Row> rows = {
      {"cstr vapour-liquid", Vessel("CSTR", "Vapor-Liquid", 1), {"PFLASH2"}, "No", ZQ_Free, ZQ_Free, ZQ_Free,
       ZQ_Initial, ZQ_Initial, ZQ_Fixed, ZQ_Free},
      {"cstr pressure driven", pressureDriven(Vessel("CSTR", "Vapor-Liquid", 1)), {"PFLASH2"}, "No", ZQ_Free,
       ZQ_Fixed, ZQ_Free, ZQ_Initial, ZQ_Initial, ZQ_Fixed, ZQ_Free},
      {"cstr liquid", Vessel("CSTR", "Liquid-Only", 1), {"PLIQ"}, "No", ZQ_Fixed, ZQ_Free, ZQ_Free, ZQ_Initial,
       ZQ_Initial, ZQ_Fixed, ZQ_Free},
      {"cstr free water", Vessel("CSTR", "Liquid-FreeWater", 1), {"PLIQW"}, "No", ZQ_Fixed, ZQ_Free, ZQ_Free,
       ZQ_Initial, ZQ_Initial, ZQ_Fixed, ZQ_Free},
      {"instantaneous, three feeds", Vessel("Instantaneous", "Vapor-Only", 3), {"PVAP"}, "No", ZQ_Fixed,
       ZQ_Free, ZQ_Free, ZQ_Initial, ZQ_Initial, ZQ_Fixed, ZQ_Free},
      {"pfr one feed", Vessel("PFR", "Vapor-Liquid", 1), {"PFLASH2"}, "No", ZQ_Free, ZQ_Fixed, ZQ_Free,
       ZQ_Initial, ZQ_Initial, ZQ_Fixed, ZQ_Free},
      {"pfr two feeds", Vessel("PFR", "Vapor-Liquid", 2), {"PFLASH2I", "PFLASH2"}, "No", ZQ_Free, ZQ_Fixed,
       ZQ_Free, ZQ_Initial, ZQ_Initial, ZQ_Fixed, ZQ_Free},
      {"pfr three feeds, small letters", Vessel("pfr", "vapor-only", 3), {"PVAPI", "PVAP"}, "No", ZQ_Free,
       ZQ_Fixed, ZQ_Free, ZQ_Initial, ZQ_Initial, ZQ_Fixed, ZQ_Free},
      // The true basis from the list: the holdups free, a stirred tank's T
      // the state; an instantaneous reactor's T keeps its specification.
      {"true basis, cstr liquid", with(Vessel("CSTR", "Liquid-Only", 1), kElectrolyteList), {"PELIQ"}, "Yes",
       ZQ_Fixed, ZQ_Free, ZQ_Initial, ZQ_Free, ZQ_Free, ZQ_Fixed, ZQ_Free},
      {"true basis, instantaneous", with(Vessel("Instantaneous", "Vapor-Liquid", 1), kElectrolyteList),
       {"PEFLASH2"}, "Yes", ZQ_Fixed, ZQ_Free, ZQ_Free, ZQ_Free, ZQ_Free, ZQ_Fixed, ZQ_Free},
      {"true basis, pfr two feeds", with(Vessel("PFR", "Liquid-Only", 2), kElectrolyteList),
       {"PELIQI", "PELIQ"}, "Yes", ZQ_Free, ZQ_Fixed, ZQ_Free, ZQ_Free, ZQ_Free, ZQ_Fixed, ZQ_Free},
      // No true basis: the chemistry "<none>" or none, the list not asking,
      // or phases without an electrolyte flash.
      {"chemistry <none>",
       with(Vessel("CSTR", "Liquid-Only", 1), {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue("<none>")}}),
       {"PLIQ"}, "No", ZQ_Fixed, ZQ_Free, ZQ_Free, ZQ_Initial, ZQ_Initial, ZQ_Fixed, ZQ_Free},
      {"no chemistry", with(Vessel("CSTR", "Liquid-Only", 1), {{"TRUE-COMP", KRValue("Yes")}}), {"PLIQ"}, "No",
       ZQ_Fixed, ZQ_Free, ZQ_Free, ZQ_Initial, ZQ_Initial, ZQ_Fixed, ZQ_Free},
      {"list not asking",
       with(Vessel("CSTR", "Liquid-Only", 1), {{"TRUE-COMP", KRValue("No")}, {"CHEMISTRY", KRValue("C1")}}),
       {"PLIQ"}, "No", ZQ_Fixed, ZQ_Free, ZQ_Free, ZQ_Initial, ZQ_Initial, ZQ_Fixed, ZQ_Free},
      {"vapour only", with(Vessel("CSTR", "Vapor-Only", 1), kElectrolyteList), {"PVAP"}, "No", ZQ_Free, ZQ_Free,
       ZQ_Free, ZQ_Initial, ZQ_Initial, ZQ_Fixed, ZQ_Free},
      // The heat options: heat streams in and none out free QR; a dynamic
      // medium's outlet is a state.
      {"heat streams", [] {
         conformance::Config c = Vessel("CSTR", "Vapor-Liquid", 1);
         c.stubs.push_back({"IN_HS", "h1"});
         return c;
       }(), {"PFLASH2"}, "No", ZQ_Free, ZQ_Free, ZQ_Free, ZQ_Initial, ZQ_Initial, ZQ_Free, ZQ_Free},
      {"dynamic medium", Vessel("CSTR", "Vapor-Liquid", 1, {{"HEATOPT", KRValue("Dynamic")}}), {"PFLASH2"}, "No",
       ZQ_Free, ZQ_Free, ZQ_Free, ZQ_Initial, ZQ_Initial, ZQ_Free, ZQ_Initial},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Vessel2 b(r.config);
    ASSERT_TRUE(b.result.ok) << b.result.error;
    ZQ_REACTORBASE2& m = *b.model;
    EXPECT_EQ(PresentArrays(m), r.present);
    EXPECT_STREQ(static_cast<const char*>(m.TRUECOMPS.v()), r.trueComps);
    EXPECT_EQ(b.spec("P"), r.p);
    EXPECT_EQ(b.spec("P_DROPR"), r.dropr);
    EXPECT_EQ(b.spec("T"), r.t);
    EXPECT_EQ(b.spec("E"), r.e);
    for (const char* c : kComponents) EXPECT_EQ(b.spec("MC(\"" + std::string(c) + "\")"), r.mc) << c;
    EXPECT_EQ(b.spec("QR"), r.qr);
    EXPECT_EQ(b.spec("TMED_OUT"), r.tmedOut);
    // The same in every case.
    EXPECT_EQ(b.spec("VCUM"), ZQ_Initial);
    EXPECT_EQ(b.spec("MCP(\"WATER\")"), ZQ_Initial);
    for (const char* v : {"T_MED", "UA", "TMED_IN", "HEATCP", "FL_MED", "MASS_MED", "LAMBDA_HEAT"})
      EXPECT_EQ(b.spec(v), ZQ_Fixed) << v;
    EXPECT_EQ(m.QHT.LOWER().v(), -1e10);
    EXPECT_EQ(m.QHT.UPPER().v(), 1e10);
    int feeds = 0;
    for (const auto& [port, name] : r.config.stubs) feeds += port == "IN_F";
    EXPECT_EQ(m.NS.v(), feeds);
  }
}

// The electrolyte sub-models take the vessel's phases and chemistry; only
// the inlet ones are told to work in true components.
TEST(ReactorVessel, ElectrolyteSubModelSettings) {
  Vessel2 b(TrueComponents(Vessel("PFR", "Vapor-Liquid", 2)));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  ZQ_REACTORBASE2& m = *b.model;
  for (ZQ_PROPS_EFLASH* e : {&m.PEFLASH2I(1), &m.PEFLASH2(1)}) {
    EXPECT_STREQ(static_cast<const char*>(e->VALIDPHASES.v()), "Vapor-Liquid");
    EXPECT_STREQ(static_cast<const char*>(e->CHEMID.v()), "Chemistry.C1");
  }
  EXPECT_STREQ(static_cast<const char*>(m.PEFLASH2I(1).TRUEFLAG.v()), "Yes");
  EXPECT_STREQ(static_cast<const char*>(m.PEFLASH2(1).TRUEFLAG.v()), "No");
}

// A feed connected later: the call that assigns NS sizes the inlet set
// twice, empty with the NS it found, then with its element.
TEST(ReactorVessel, PresenceFollowsTheFeedCountOfTheSameCall) {
  Vessel2 b(Vessel("PFR", "Vapor-Only", 1));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  EXPECT_EQ(b.model->ZQ_PVAPI_SET1.v().SetSize(), 0);
  ASSERT_TRUE(b.fs.ConnectStub("M.IN_F", "f2"));
  ASSERT_TRUE(b.fs.ConnectStub("M.IN_F", "f3"));
  zek::Recorder::instance().start();
  const zek::BuildResult r = b.fs.Build();
  zek::Recorder::instance().stop();
  ASSERT_TRUE(r.ok) << r.error;
  std::vector<std::string> sizings;
  for (const std::string& l : zek::Recorder::instance().log())
    if (l.rfind("InitialiseInternalIndexSet(M.ZQ_PVAPI_SET1", 0) == 0) sizings.push_back(l);
  ASSERT_GE(sizings.size(), 2u);
  auto sized = [](const std::string& line, int last, int pass) {
    const std::string head = "InitialiseInternalIndexSet(M.ZQ_PVAPI_SET1, " + ZQ_IntSetValue(1, last).Text() + ", ";
    const std::string tail = ", 18, " + std::to_string(pass) + ")";
    return line.rfind(head, 0) == 0 && line.size() > tail.size() &&
           line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
  };
  EXPECT_TRUE(sized(sizings[0], 0, 0)) << sizings[0];
  EXPECT_TRUE(sized(sizings[1], 1, 1)) << sizings[1];
  EXPECT_EQ(b.model->NS.v(), 3);
  EXPECT_EQ(b.model->ZQ_PVAPI_SET1.v(), ZQ_IntSetValue(1, 1));
}

// The generated sums and maxima on current values: every tied element
// answers the maximum's selector, past the end the most negative double.
TEST(ReactorVessel, SumsAndMaxima) {
  Vessel2 b(Case("REACTORBASE2_instantaneous_three_feeds"));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  ZQ_REACTORBASE2& m = *b.model;
  b.set(Feed("f1", "FRAC"), 0.2);
  b.set(Feed("f2", "FRAC"), 0.7);
  b.set(Feed("f3", "FRAC"), 0.7);
  EXPECT_DOUBLE_EQ(m.Max332555496(-1, 0.0), 0.7);
  const std::vector<double> selector = {m.Max332555496(0, 0.7), m.Max332555496(1, 0.7), m.Max332555496(2, 0.7)};
  EXPECT_EQ(selector, (std::vector<double>{0.0, 1.0, 1.0}));
  EXPECT_EQ(m.Max332555496(3, 0.7), -DBL_MAX);
  b.set("Z_OUT(\"BENZENE\")", 0.25);
  b.set("Z_OUT(\"TOLUENE\")", 0.25);
  b.set("Z_OUT(\"WATER\")", 0.5);
  for (double s : {m.Sigma332517008(), m.Sigma332520104(), m.Sigma332521856(), m.Sigma332523784()})
    EXPECT_EQ(s, 1.0);
  b.set("MC(\"WATER\")", 2.0);
  b.set("MC(\"BENZENE\")", 1.0);
  b.set("MC(\"TOLUENE\")", 0.5);
  for (double s : {m.Sigma332527600(), m.Sigma332530008(), m.Sigma332532592()}) EXPECT_EQ(s, 3.5);
  b.set("GEN(\"WATER\")", -0.1);
  EXPECT_DOUBLE_EQ(m.Sigma332556152(), -0.1);
  EXPECT_EQ(m.Sigma332587936(), 0.0);  // no heat stream
  b.set("AV(\"Liquid\")", 0.4);
  b.set("AV(\"Vapor\")", 0.4);
  EXPECT_EQ(m.Max332563848(-1, 0.0), 0.4);
  EXPECT_EQ(m.Max332563848(0, 0.4) + m.Max332563848(1, 0.4), 2.0);

  // No feed: the maximum over the empty set.
  zek::Flowsheet fs;
  fs.ComponentList("Default").SetComponents(kList);
  auto* lone = static_cast<ZQ_REACTORBASE2*>(fs.AddModel("REACTORBASE2", "R"));
  ASSERT_NE(lone, nullptr);
  ASSERT_TRUE(fs.Build().ok);
  EXPECT_EQ(lone->Max332555496(-1, 0.0), -DBL_MAX);
  EXPECT_EQ(lone->NS.v(), 0);
}

// IN_F is required: a vessel without a feed is refused before any solve,
// naming the vessel and the port.
TEST(ReactorVesselSolved, NoFeedIsRefusedByTheAssembly) {
  zek::Flowsheet fs;
  fs.ComponentList("Default").SetComponents(kList);
  ASSERT_NE(fs.AddModel("REACTORBASE2", "R1"), nullptr);
  ASSERT_TRUE(fs.Build().ok);
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("R1"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("IN_F"), std::string::npos) << r.message;
}

// --- the stirred tank ---------------------------------------------------------------------------
namespace {

bool Has(const std::vector<std::string>& names, const std::string& n) {
  for (const auto& x : names)
    if (x == n) return true;
  return false;
}

}  // namespace

// Which tank rows each configuration writes: the names that must be there
// and those that must not.
TEST(ReactorVesselTank, RowsPerConfiguration) {
  struct Row {
    const char* config;
    std::vector<const char*> present, absent;
  };
  const std::vector<Row> rows = {
      {"REACTORBASE2_cstr_vapour",
       {"ZQ_Eqn174", "ZQ_Eqn188", "ZQ_Eqn189", "ZQ_Eqn191", "ZQ_Eqn212", "ZQ_Eqn256[1]", "ZQ_Eqn256[2]",
        "ZQ_Eqn257", "ZQ_Eqn271", "ZQ_Eqn274", "ZQ_Eqn295[1]", "ZQ_Eqn315", "ZQ_Eqn317"},
       {"ZQ_Eqn296[1]", "ZQ_Eqn297[1]", "ZQ_Eqn277"}},
      {"REACTORBASE2_cstr_liquid",
       {"ZQ_Eqn175", "ZQ_Eqn196", "ZQ_Eqn213", "ZQ_Eqn258[1]", "ZQ_Eqn259", "ZQ_Eqn272", "ZQ_Eqn275",
        "ZQ_Eqn294", "ZQ_Eqn296[1]", "ZQ_Eqn318"},
       {"ZQ_Eqn297[1]", "ZQ_Eqn293[1]"}},
      {"REACTORBASE2_cstr_free_water",
       {"ZQ_Eqn176", "ZQ_Eqn177", "ZQ_Eqn180", "ZQ_Eqn199", "ZQ_Eqn214", "ZQ_Eqn218", "ZQ_Eqn258[1]",
        "ZQ_Eqn297[1]", "ZQ_Eqn318"},
       {"ZQ_Eqn181[1]", "ZQ_Eqn298"}},
      {"REACTORBASE2_cstr_three_phase",
       {"ZQ_Eqn181[1]", "ZQ_Eqn182", "ZQ_Eqn185", "ZQ_Eqn209", "ZQ_Eqn224", "ZQ_Eqn233", "ZQ_Eqn260[1]",
        "ZQ_Eqn261[2]", "ZQ_Eqn273", "ZQ_Eqn274", "ZQ_Eqn297[1]", "ZQ_Eqn321"},
       {"ZQ_Eqn176", "ZQ_Eqn186", "ZQ_Eqn219"}},
      {"REACTORBASE2_cstr_vapour_liquid",
       {"ZQ_Eqn188", "ZQ_Eqn206", "ZQ_Eqn208", "ZQ_Eqn219", "ZQ_Eqn262", "ZQ_Eqn264", "ZQ_Eqn267", "ZQ_Eqn268",
        "ZQ_Eqn273", "ZQ_Eqn294", "ZQ_Eqn321", "ZQ_Eqn323"},
       {"ZQ_Eqn263", "ZQ_Eqn187", "ZQ_Eqn174", "ZQ_Eqn175", "ZQ_Eqn297[1]"}},
      {"REACTORBASE2_cstr_pressure_driven", {"ZQ_Eqn263", "ZQ_Eqn268", "ZQ_Eqn293[1]"}, {"ZQ_Eqn264", "ZQ_Eqn294"}},
      {"REACTORBASE2_cstr_pressure_driven_drop_free", {"ZQ_Eqn263", "ZQ_Eqn294"}, {"ZQ_Eqn293[1]"}},
      {"REACTORBASE2_cstr_liquid_drop_fixed", {"ZQ_Eqn293[1]"}, {"ZQ_Eqn294"}},
      {"REACTORBASE2_cstr_pflag", {"ZQ_Eqn187"}, {"ZQ_Eqn188"}},
      {"REACTORBASE2_cstr_decant_free_water",
       {"ZQ_Eqn298", "ZQ_Eqn299", "ZQ_Eqn301", "ZQ_Eqn306", "ZQ_Eqn307", "ZQ_Eqn312"},
       {"ZQ_Eqn302", "ZQ_Eqn313", "ZQ_Eqn314"}},
      {"REACTORBASE2_cstr_decant_vapour_free_water",
       {"ZQ_Eqn302", "ZQ_Eqn303", "ZQ_Eqn305", "ZQ_Eqn306", "ZQ_Eqn312"},
       {"ZQ_Eqn298", "ZQ_Eqn313"}},
      {"REACTORBASE2_cstr_decant_vapour_liquid",
       {"ZQ_Eqn306", "ZQ_Eqn312", "ZQ_Eqn327"},
       {"ZQ_Eqn298", "ZQ_Eqn302", "ZQ_Eqn313", "ZQ_Eqn314", "ZQ_Eqn321"}},
      {"REACTORBASE2_cstr_heat_streams", {"ZQ_Eqn276[1]", "ZQ_Eqn277", "ZQ_Eqn291"}, {}},
      {"REACTORBASE2_cstr_heat_streams_out_linked", {"ZQ_Eqn276[1]", "ZQ_Eqn291"}, {"ZQ_Eqn277"}},
      {"REACTORBASE2_cstr_lmtd", {"ZQ_Eqn279", "ZQ_Eqn282[1]"}, {"ZQ_Eqn276[1]"}},
      {"REACTORBASE2_cstr_dynamic_medium", {"ZQ_Eqn289", "ZQ_Eqn290"}, {"ZQ_Eqn276[1]"}},
      {"REACTORBASE2_pfr_three_phase", {"ZQ_Eqn181[1]", "ZQ_Eqn186", "ZQ_Eqn250", "ZQ_Eqn270", "ZQ_Eqn324"},
       {"ZQ_Eqn187", "ZQ_Eqn188", "ZQ_Eqn295[1]", "ZQ_Eqn321"}},
      {"REACTORBASE2_instantaneous_three_feeds", {"ZQ_Eqn250", "ZQ_Eqn254", "ZQ_Eqn255", "ZQ_Eqn269"},
       {"ZQ_Eqn209", "ZQ_Eqn295[1]"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.config);
    Vessel2 b(Case(r.config));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    const auto names = b.names();
    for (const char* n : r.present) EXPECT_TRUE(Has(names, n)) << n;
    for (const char* n : r.absent) EXPECT_FALSE(Has(names, n)) << n;
  }
}

// "CSTR", "Vapor-Liquid", three components, PDRIVEN false and nothing
// optional connected: 60 equations of the vessel's own, 19 of them ties,
// 25 in blocks 167 to 170 and 16 in 171 to 179.
TEST(ReactorVesselTank, EquationCountOfTheTwoPhaseTank) {
  Vessel2 b(Case("REACTORBASE2_cstr_vapour_liquid"));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  int own = 0, ties = 0, tank = 0;
  for (const std::string& n : b.names()) {
    const int k = std::stoi(n.substr(6));
    if (k < 10) continue;
    ++own;
    ties += k <= 173;
    tank += k >= 187 && k <= 275;
  }
  EXPECT_EQ(own, 60);
  EXPECT_EQ(ties, 19);
  EXPECT_EQ(tank, 25);
}

// Entries the finite differences cannot check, at ties and corners.
TEST(ReactorVesselTank, AvailabilityEntriesAtTiesAndCorners) {
  Vessel2 b(Case("REACTORBASE2_cstr_pressure_driven"));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  ZQ_REACTORBASE2& m = *b.model;
  b.names();
  const auto* most = b.equation("ZQ_Eqn262");
  const auto* split = b.equation("ZQ_Eqn263");
  ASSERT_TRUE(most && split);
  EXPECT_EQ(model_sheet::Tree(*split),
            "20 FV_OUT 21 F_OUT 19 21 21 VF_OUT AV(\"Vapor\") AV(\"Liquid\") 21 AV(\"Vapor\") 20 20 r2 "
            "AV(\"Vapor\") AV(\"Liquid\")");
  ASSERT_EQ(split->nonZeroCount, 8);
  const double f = 10.0, vf = 0.3, fv = 2.0;
  b.set("F_OUT", f);
  b.set("VF_OUT", vf);
  b.set("FV_OUT", fv);
  struct Corner {
    double av, al, residual;
  };
  // Both phases available: the vapour share; vapour alone: all of it; no
  // vapour: none.
  for (const Corner c : {Corner{1.0, 1.0, fv - f * vf}, Corner{1.0, 0.0, fv - f}, Corner{0.0, 1.0, fv},
                         Corner{0.0, 0.0, fv}}) {
    SCOPED_TRACE(testing::Message() << c.av << " " << c.al);
    b.set("AV(\"Vapor\")", c.av);
    b.set("AV(\"Liquid\")", c.al);
    std::vector<double> res(b.prepared.equations, NAN), jac(b.prepared.nonZeros, NAN);
    ASSERT_EQ(m.Residuals(res.data(), 0, 0), b.prepared.equations);
    ASSERT_EQ(m.Jacobian(jac.data(), 0, 0), b.prepared.nonZeros);
    EXPECT_DOUBLE_EQ(res[split->index], c.residual);
    const double* e = &jac[split->firstNonZero];
    const std::vector<double> expected = {1.0,
                                          -(vf * c.av * c.al + c.av * (2.0 - c.av - c.al)),
                                          -f * c.av * c.al,
                                          -f * vf * c.al,
                                          -f * vf * c.av,
                                          -f * (2.0 - c.av - c.al),
                                          f * c.av,
                                          f * c.av};
    for (size_t k = 0; k < expected.size(); ++k) EXPECT_DOUBLE_EQ(e[k], expected[k] + 0.0) << k;
    // The largest availability: a tie gives both elements the full -1.
    if (c.av == c.al) {
      EXPECT_EQ(jac[most->firstNonZero + 1], -1.0);
      EXPECT_EQ(jac[most->firstNonZero + 2], -1.0);
    }
  }
}

// A decant port connected beside contents without free water writes the
// decant rows only: the product's flow, composition, enthalpy and volume
// are in no equation, and the assembly names them.
TEST(ReactorVesselTank, DecantWithoutFreeWaterLeavesTheProductOpen) {
  Vessel2 b(Case("REACTORBASE2_cstr_decant_vapour_liquid"));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  ASSERT_TRUE(b.fs.ConnectStub("M.OUT_P", "")) << b.fs.Error();
  ASSERT_TRUE(b.fs.Build().ok);
  zek::Assembly a(b.fs);
  a.Assemble();
  std::vector<std::string> unknowns;
  for (ZQ_VarParam* v : a.Unknowns()) unknowns.push_back(v->PathName());
  auto isUnknown = [&](const std::string& p) {
    for (const auto& u : unknowns)
      if (u == p) return true;
    return false;
  };
  for (const char* p : {"M.OUT_P.F", "M.OUT_P.H", "M.OUT_P.V", "M.OUT_P.Z(\"BENZENE\")", "M.OUT_P.Z(\"WATER\")"})
    EXPECT_FALSE(isUnknown(p)) << p;
  EXPECT_TRUE(isUnknown("M.OUT_P.T"));
  EXPECT_TRUE(isUnknown("M.OUT_WD.F"));
}

// A two-phase tank whose STRAVAIL lacks "Vapor": the set-up fails with the
// frame's lookup error, naming AV and the element.
TEST(ReactorVesselTank, MissingAvailabilityElementFailsTheSetUp) {
  Vessel2 b(Case("REACTORBASE2_cstr_vapour_liquid"));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  ASSERT_TRUE(b.fs.SetValue("STRAVAIL", ZQ_StrSetValue("Liquid\"Solid\""))) << b.fs.Error();
  ASSERT_TRUE(b.fs.Build().ok);
  zek::PreparedObject prepared;
  std::string error;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(zek::PrepareObject(*b.model, prepared, error));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("no element M.AV(\"VAPOR\")"), std::string::npos) << out;
}

// --- solved by hand -------------------------------------------------------------------------------

// "Liquid-Only": two water feeds at 20 and 80 C, QR 0, LEVEL 1 m fixed.
TEST(ReactorVesselSolved, LiquidTankMixesItsFeeds) {
  SolvedTank s("WATER\"", {"WATER"}, "Liquid-Only", {{6.0, 20.0, 3.0, {1.0}}, {4.0, 80.0, 3.2, {1.0}}});
  s.fix({{"LEVEL", 1.0}, {"QR", 0.0}});
  s.guess({{"T", 45.0}, {"P", 2.0}, {"RHOL", 54.0}, {"M", 60.0}, {"MC(\"WATER\")", 60.0}, {"VL", 1.1},
           {"PLIQ(1).RHOL", 54.0}, {"PLIQ(1).T", 45.0}});
  s.set("P", 2.0);
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_NEAR(s.get("H_OUT"), s.enthalpyIn, 1e-9);
  EXPECT_GT(s.get("T"), 20.0);
  EXPECT_LT(s.get("T"), 80.0);
  EXPECT_NEAR(s.get("F_OUT"), 10.0, 1e-9);
  EXPECT_NEAR(s.get("V"), kPi / 4 * 2.0 + 2 * kPi / 24, 1e-9);
  EXPECT_NEAR(s.get("FL_OVERFLOW"), 0.0, 1e-12);
  EXPECT_NEAR(s.get("AV_OUT"), 1.0, 1e-12);
  EXPECT_NEAR(s.get("OUT_P.F"), 10.0, 1e-9);
  EXPECT_NEAR(s.get("P_DROP"), s.get("PIN") - 2.0, 1e-9);
  EXPECT_NEAR(s.get("E"), s.get("M") * s.get("H_OUT"), 1e-9);
}

// "Vapor-Only" nitrogen at P 1 bar (fixed) and the default limits, with a
// duty of 0.2 GJ/h: nothing vents, and the duty heats the product.
TEST(ReactorVesselSolved, VapourTankTakesTheDuty) {
  SolvedTank s("NITROGEN\"", {"NITROGEN"}, "Vapor-Only", {{10.0, 30.0, 3.0, {1.0}}});
  s.fix({{"P", 1.0}, {"QR", 0.2}});
  s.guess({{"T", 60.0}, {"RHOV", 0.04}, {"M", 0.07}, {"MC(\"NITROGEN\")", 0.07}, {"PVAP(1).RHOV", 0.04},
           {"PVAP(1).T", 60.0}, {"RHO", 0.04}, {"OUT_P.V", 25.0}});
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_NEAR(s.get("AV_OUT"), 1.0, 1e-12);
  EXPECT_NEAR(s.get("FV_OVERFLOW"), 0.0, 1e-12);
  EXPECT_NEAR(s.get("F_OUT"), 10.0, 1e-9);
  EXPECT_NEAR(s.get("Q"), 0.2, 1e-9);
  EXPECT_NEAR(s.get("H_OUT"), s.enthalpyIn + 0.2 / 10.0, 1e-9);
  EXPECT_GT(s.get("T"), 30.0);
  EXPECT_NEAR(s.get("E"), s.get("M") * s.get("H_OUT") - 1e-4 * 1.0 * s.get("V"), 1e-9);
}

namespace {

// A water tank of given holdups (MC and E, the n + 1 initial
// specifications the assignments give) fed 10 kmol/h at 40 C, with the
// product flow F_OUT fixed and no duty.
struct WaterTank : SolvedTank {
  static constexpr double kFeed = 10.0, kM0 = 30.0;
  explicit WaterTank(double productFlow, Options more = {})
      : SolvedTank("WATER\"", {"WATER"}, "Liquid-Only", {{kFeed, 40.0, 3.0, {1.0}}}, std::move(more)) {
    fix({{"F_OUT", productFlow}, {"QR", 0.0}});
    guess({{"T", 40.0}, {"P", 2.0}, {"RHOL", 55.0}, {"M", kM0}, {"VL", kM0 / 55.0}, {"PLIQ(1).RHOL", 55.0},
           {"PLIQ(1).T", 40.0}, {"LEVEL", 0.6}});
    set("MC(\"WATER\")", kM0);
    set("E", kM0 * enthalpyIn);
    set("H_OUT", enthalpyIn);
    set("HL", enthalpyIn);
  }
  zek::IntegrationOptions Options(zek::IntegrationOptions::Method method, double step) {
    zek::IntegrationOptions o;
    o.method = method;
    o.step = step;
    return o;
  }
};

}  // namespace

// Filling: nothing leaves, so M grows by F per hour under TIMESCALER 3600
// and by F / 3600 per second under TIMESCALER 1, exactly under the fixed
// backward Euler (here) and under BDF (ReactorVesselRun below).
TEST(ReactorVesselDynamic, FillingGrowsTheHoldupAtTheFeedRate) {
  using Method = zek::IntegrationOptions::Method;
  struct Row {
    const char* name;
    double timescaler;
    Method method;
    double step, until, perTime;
  };
  for (const Row r : {Row{"hours, backward Euler", 3600.0, Method::FixedEuler, 0.25, 2.0, WaterTank::kFeed},
                      Row{"seconds, backward Euler", 1.0, Method::FixedEuler, 900.0, 7200.0,
                          WaterTank::kFeed / 3600.0}}) {
    SCOPED_TRACE(r.name);
    WaterTank s(0.0);
    ASSERT_TRUE(s.fs.SetValue("GLOBALTIMESCALER", KRValue(r.timescaler))) << s.fs.Error();
    zek::Integrator run(s.fs, s.Options(r.method, r.step));
    ASSERT_TRUE(run.Start()) << run.Report().message;
    EXPECT_NEAR(s.get("M"), WaterTank::kM0, 1e-9);
    ASSERT_TRUE(run.IntegrateTo(r.until)) << run.Report().message;
    EXPECT_NEAR(s.get("M"), WaterTank::kM0 + r.perTime * r.until, 1e-7);
    EXPECT_NEAR(s.get("T"), 40.0, 1e-6);
    EXPECT_NEAR(s.get("FL_OVERFLOW"), 0.0, 1e-12);
  }
}

// The vessel's variable-step runs over the tolerances a user sets (absTol
// relTol / 100), each check's bound scaled to the run's where the
// integration's error enters it.
class ReactorVesselRun : public ::testing::TestWithParam<double> {
 protected:
  static zek::IntegrationOptions RunOptions() {
    zek::IntegrationOptions o;
    o.relTol = GetParam();
    o.absTol = GetParam() / 100;
    return o;
  }
};
// The overflow's table, apart: its run at relTol 1e-10 does not get past
// the onset of the overflow.
class ReactorVesselOverflowRun : public ReactorVesselRun {};

// Filling under BDF: M grows on a line, which backward differences follow
// exactly at any order and tolerance, and T stays: their tight bounds at
// every tolerance.
TEST_P(ReactorVesselRun, FillingGrowsTheHoldupAtTheFeedRate) {
  struct Row {
    const char* name;
    double timescaler, until, perTime;
  };
  for (const Row r :
       {Row{"hours", 3600.0, 2.0, WaterTank::kFeed}, Row{"seconds", 1.0, 7200.0, WaterTank::kFeed / 3600.0}}) {
    SCOPED_TRACE(r.name);
    WaterTank s(0.0);
    ASSERT_TRUE(s.fs.SetValue("GLOBALTIMESCALER", KRValue(r.timescaler))) << s.fs.Error();
    zek::Integrator run(s.fs, RunOptions());
    ASSERT_TRUE(run.Start()) << run.Report().message;
    EXPECT_NEAR(s.get("M"), WaterTank::kM0, 1e-9);
    ASSERT_TRUE(run.IntegrateTo(r.until)) << run.Report().Summary();
    EXPECT_NEAR(s.get("M"), WaterTank::kM0 + r.perTime * r.until, 1e-7);
    EXPECT_NEAR(s.get("T"), 40.0, 1e-6);
    EXPECT_NEAR(s.get("FL_OVERFLOW"), 0.0, 1e-12);
  }
}

// Filled on past the vessel's volume: the overflow takes the feed, and the
// liquid settles inside the overflow band above V without a singular
// matrix.  Five hours after the onset the overflow's approach to the feed
// is far below any tolerance: 1e-6 at each.
TEST_P(ReactorVesselOverflowRun, FillingOnOverflows) {
  WaterTank s(0.0);
  // At relTol 1e-10 the overflow's band carries fewer digits than asked:
  // its slope, 1.5 F_MAX over a band of 0.005 of the volume, turns a unit
  // of round-off in the liquid volume into more of the overflow than
  // 1e-10 of the feed, and no step's equations converge where the overflow
  // starts (t 7.05 h, "no solution of a step's equations").  With a
  // maximum flow of 1e4 kmol/h, a hundredth of the default, they carry
  // them.
  if (GetParam() < 1e-9) {
    ASSERT_TRUE(s.fs.SetValue("M.F_MAX", KRValue(1e4))) << s.fs.Error();
  }
  zek::Integrator run(s.fs, RunOptions());
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(12.0)) << run.Report().Summary();
  const double v = s.get("V"), heel = -0.001;
  EXPECT_NEAR(s.get("FL_OVERFLOW"), WaterTank::kFeed, 1e-6);
  EXPECT_GT(s.get("VL"), v);
  EXPECT_LT(s.get("VL"), v + 0.001 * (v - heel));
}

INSTANTIATE_TEST_SUITE_P(Tolerances, ReactorVesselOverflowRun, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(i.param))));
                         });

// Mixing: the product leaves as fast as the feed comes, so M stays; after
// a step in the feed enthalpy, H_OUT - H_inf falls by 1 / (1 + h F / M)
// per backward-Euler step of length h.
TEST(ReactorVesselDynamic, MixingFollowsAStepInTheFeedEnthalpy) {
  WaterTank s(WaterTank::kFeed);
  const double h = 0.1;
  zek::Integrator run(s.fs, s.Options(zek::IntegrationOptions::Method::FixedEuler, h));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const double hInf = s.enthalpyIn + 0.004;
  s.set(Feed("f1", "H"), hInf);
  double before = s.get("H_OUT") - hInf;
  const double factor = 1.0 / (1.0 + h * WaterTank::kFeed / WaterTank::kM0);
  for (int k = 1; k <= 5; ++k) {
    ASSERT_TRUE(run.IntegrateTo(k * h)) << run.Report().message;
    const double now = s.get("H_OUT") - hInf;
    EXPECT_NEAR(now, before * factor, 1e-10) << k;
    EXPECT_NEAR(s.get("M"), WaterTank::kM0, 1e-9);
    before = now;
  }
}

// Start-up of a stirred tank from pure solvent (toluene, 10 kmol) with
// the feed's composition stepped at time 0 to 40 % benzene, product flow
// fixed at the feed's 10 kmol/h: the holdup stays, and the benzene in the
// tank follows M x_F (1 - exp(-t F / M)).  The stand-in's chemistries have
// no reactions, so this is the first-order start-up with k = 0.  Over the
// tolerances a user asks for, 1e-4 to 1e-10, the run matches the closed
// form to a hundred times the tolerance, and to 1e-8 relative at the
// tightest (at relTol 1e-4 1 %, which a residence time 5 % off, 4 % at
// t 0.5 h, still fails).
TEST_P(ReactorVesselRun, StartUpFromPureSolventMatchesTheClosedForm) {
  constexpr double kFeed = 10.0, kM0 = 10.0, kBenzene = 0.4;
  const double relTol = GetParam();
  SolvedTank s("BENZENE\"TOLUENE\"", {"BENZENE", "TOLUENE"}, "Liquid-Only", {{kFeed, 40.0, 3.0, {0.0, 1.0}}});
  s.fix({{"F_OUT", kFeed}, {"QR", 0.0}});
  s.guess({{"T", 40.0}, {"P", 2.0}, {"RHOL", 9.0}, {"M", kM0}, {"VL", kM0 / 9.0}, {"PLIQ(1).RHOL", 9.0},
           {"PLIQ(1).T", 40.0}, {"LEVEL", 0.6}, {"H_OUT", s.enthalpyIn}, {"HL", s.enthalpyIn}});
  s.set("MC(\"BENZENE\")", 0.0);
  s.set("MC(\"TOLUENE\")", kM0);
  s.set("E", kM0 * s.enthalpyIn);
  zek::Integrator run(s.fs, RunOptions());
  ASSERT_TRUE(run.Start()) << run.Report().message;
  s.set(Feed("f1", "Z(\"BENZENE\")"), kBenzene);
  s.set(Feed("f1", "Z(\"TOLUENE\")"), 1.0 - kBenzene);
  s.set("ZOUT(\"BENZENE\")", kBenzene);
  s.set("ZOUT(\"TOLUENE\")", 1.0 - kBenzene);
  const double check = std::max(1e-8, 100.0 * relTol);
  for (double t : {0.5, 1.0, 3.0}) {
    ASSERT_TRUE(run.IntegrateTo(t)) << run.Report().Summary();
    const double exact = kM0 * kBenzene * (1.0 - std::exp(-t * kFeed / kM0));
    EXPECT_NEAR(s.get("MC(\"BENZENE\")"), exact, check * exact) << "t = " << t << ": " << run.Report().Summary();
    EXPECT_NEAR(s.get("M"), kM0, check * kM0) << t;
  }
}

INSTANTIATE_TEST_SUITE_P(Tolerances, ReactorVesselRun, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(i.param))));
                         });

// A steady state with the product flow fixed and LEVEL free is square but
// singular (the overflow characteristic is flat at a normal level): the
// solver names the equations and variables of the singular block.
TEST(ReactorVesselSolved, ProductFlowFixedAndLevelFreeIsSingular) {
  WaterTank s(WaterTank::kFeed);
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  ASSERT_FALSE(r.ok);
  for (const char* part : {"singular", "M: ZQ_Eqn258[2]", "M.FL_OVERFLOW", "M.LEVEL", "M.VL"})
    EXPECT_NE(r.message.find(part), std::string::npos) << part << ": " << r.message;
}

// "Vapor-Liquid" benzene-toluene, pressure driven (P = PIN - P_DROPR), T
// 95 C and LEVEL fixed, QR and VF_OUT free: a binary at a given T and P
// has its phase compositions fixed (Raoult), and the product splits as
// the feed would flash there.
TEST(ReactorVesselSolved, PressureDrivenTankFlashesTheFeed) {
  SolvedTank s("BENZENE\"TOLUENE\"", {"BENZENE", "TOLUENE"}, "Vapor-Liquid", {{10.0, 80.0, 1.5, {0.5, 0.5}}});
  ASSERT_TRUE(s.fs.SetValue("GLOBALPDRIVEN", KRValue(true))) << s.fs.Error();
  ASSERT_TRUE(s.fs.Build().ok);
  ASSERT_EQ(s.spec("P_DROPR"), ZQ_Fixed);
  s.set("P_DROPR", 0.5);
  s.fix({{"T", 95.0}, {"LEVEL", 1.0}});
  ASSERT_TRUE(s.fs.SetSpec("M.VF_OUT", ZQ_Free)) << s.fs.Error();
  ASSERT_TRUE(s.fs.SetSpec("M.QR", ZQ_Free)) << s.fs.Error();
  s.guess({{"P", 1.0}, {"P_DROP", 0.5}, {"VF_OUT", 0.5}, {"VF", 0.05}, {"LF", 0.95}, {"X(\"BENZENE\")", 0.4},
           {"X(\"TOLUENE\")", 0.6}, {"Y(\"BENZENE\")", 0.6}, {"Y(\"TOLUENE\")", 0.4}, {"RHOL", 9.5},
           {"RHOV", 0.033}, {"M", 10.0}, {"ML", 9.9}, {"MV", 0.1}, {"VL", 1.05}, {"VV", 0.8},
           {"MC(\"BENZENE\")", 4.0}, {"MC(\"TOLUENE\")", 6.0}, {"FL_OUT", 5.0}, {"FV_OUT", 5.0},
           {"QR", 0.3}, {"Q", 0.3}, {"RHO", 0.06}, {"OUT_P.V", 16.0}});
  s.guess({{"PFLASH2(1).T", 95.0}, {"PFLASH2(1).P", 1.0}, {"PFLASH2(1).VF", 0.05}, {"PFLASH2(1).LF", 0.95},
           {"PFLASH2(1).RHOL", 9.5}, {"PFLASH2(1).RHOV", 0.033}});
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(r.ok) << r.message;
  const double p = s.get("P");
  EXPECT_NEAR(p, s.get("PIN") - s.get("P_DROP"), 1e-9);
  const auto pkg = Package({"BENZENE", "TOLUENE"});
  const std::vector<double> any = {0.5, 0.5};
  const auto k = pkg.KValues(95.0, p, any);
  const double psB = k[0].v * p, psT = k[1].v * p;
  const double xB = (p - psT) / (psB - psT), yB = xB * psB / p;
  const double vf = (0.5 - xB) / (yB - xB);
  ASSERT_GT(vf, 0.0);
  ASSERT_LT(vf, 1.0);
  EXPECT_NEAR(s.get("X(\"BENZENE\")"), xB, 1e-7);
  EXPECT_NEAR(s.get("Y(\"BENZENE\")"), yB, 1e-7);
  EXPECT_NEAR(s.get("VF_OUT"), vf, 1e-7);
  EXPECT_NEAR(s.get("F_OUT"), 10.0, 1e-9);
  EXPECT_NEAR(s.get("FV_OUT"), s.get("VF_OUT") * s.get("F_OUT"), 1e-9);
}

// "Liquid-FreeWater" water-benzene with the decant port connected: the
// product carries liquid 1, the decant port the free water.
TEST(ReactorVesselSolved, FreeWaterTankDecantsTheWater) {
  SolvedTank s("BENZENE\"WATER\"", {"BENZENE", "WATER"}, "Liquid-FreeWater", {{10.0, 40.0, 3.0, {0.4, 0.6}}}, {},
               {{"OUT_WD", ""}});
  s.fix({{"LEVEL", 1.0}, {"QR", 0.0}});
  s.set("P", 2.0);
  s.guess({{"T", 40.0}, {"LF1", 0.4}, {"LF2", 0.6}, {"BETA", 0.4}, {"X1(\"BENZENE\")", 1.0}, {"X1(\"WATER\")", 0.0},
           {"X2(\"BENZENE\")", 0.0}, {"X2(\"WATER\")", 1.0}, {"RHOL1", 11.0}, {"RHOL2", 55.0}, {"RHOL", 20.0},
           {"M", 22.0}, {"ML1", 9.0}, {"ML2", 13.0}, {"VL", 1.05}, {"VL1", 0.8}, {"VL2", 0.25}, {"LEVEL2", 0.4},
           {"MC(\"BENZENE\")", 9.0}, {"MC(\"WATER\")", 13.0}, {"OUT_P.F", 4.0}, {"OUT_P.V", 0.09},
           {"OUT_WD.F", 6.0}, {"OUT_WD.V", 0.018}, {"PLIQW(1).T", 40.0}, {"PLIQW(1).LF1", 0.4},
           {"PLIQW(1).LF2", 0.6}, {"PLIQW(1).RHOL1", 11.0}, {"PLIQW(1).RHOL2", 55.0}});
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(r.ok) << r.message;
  const double f = s.get("F_OUT");
  EXPECT_NEAR(f, 10.0, 1e-9);
  EXPECT_NEAR(s.get("OUT_P.F"), f * s.get("LF1"), 1e-9);
  EXPECT_NEAR(s.get("OUT_WD.F"), f * s.get("LF2"), 1e-9);
  for (const char* c : {"BENZENE", "WATER"}) {
    const std::string z = std::string("Z(\"") + c + "\")";
    EXPECT_NEAR(s.get("OUT_WD." + z), s.get(std::string("X2(\"") + c + "\")"), 1e-12) << c;
    EXPECT_NEAR(s.get("OUT_P." + z), s.get(std::string("X1(\"") + c + "\")"), 1e-12) << c;
  }
  EXPECT_GT(s.get("LF2"), 0.0);
  EXPECT_NEAR(s.get("OUT_P.F") + s.get("OUT_WD.F"), f, 1e-9);
}

// The degrees of freedom of the stirred tank at steady state, beside the
// feeds, FOUT, ZOUT, L and DIAM (which every fixture fixes) and what the
// assignments fix (QR, P of liquid contents, P_DROPR when pressure
// driven): LEVEL, or P for vapour-only contents, with the product flow
// left free; two-phase contents not pressure driven fix P beside LEVEL
// (their specified flows FL_OUTR, FV_OUTR stay free), pressure-driven
// ones free VF_OUT.  The assembly finds each system square.
TEST(ReactorVesselSolved, DegreesOfFreedomPerPhaseOption) {
  struct Row {
    const char* phases;
    bool pressureDriven;
    Values fixed;
    std::vector<const char*> freed;
  };
  const std::vector<Row> rows = {
      {"Vapor-Only", false, {{"P", 1.0}}, {}},
      {"Liquid-Only", false, {{"LEVEL", 1.0}}, {}},
      {"Liquid-FreeWater", false, {{"LEVEL", 1.0}}, {}},
      {"Vapor-Liquid", false, {{"LEVEL", 1.0}, {"P", 1.0}}, {}},
      {"Vapor-Liquid", true, {{"LEVEL", 1.0}}, {"VF_OUT"}},
      {"Vapor-Liquid-Liquid", false, {{"LEVEL", 1.0}, {"P", 1.0}}, {}},
      {"Vapor-Liquid-FreeWater", false, {{"LEVEL", 1.0}, {"P", 1.0}}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.phases << (r.pressureDriven ? ", pressure driven" : ""));
    SolvedTank s("BENZENE\"TOLUENE\"WATER\"", {"BENZENE", "TOLUENE", "WATER"}, r.phases,
                 {{10.0, 80.0, 3.0, {0.3, 0.5, 0.2}}});
    if (r.pressureDriven) {
      ASSERT_TRUE(s.fs.SetValue("GLOBALPDRIVEN", KRValue(true))) << s.fs.Error();
      ASSERT_TRUE(s.fs.Build().ok);
    }
    s.fix(r.fixed);
    for (const char* v : r.freed) ASSERT_TRUE(s.fs.SetSpec(std::string("M.") + v, ZQ_Free)) << s.fs.Error();
    ASSERT_TRUE(s.fs.Build().ok);
    // The pressure-driven rebuilds' assignments put ZOUT back at their
    // even default: given again at the feed's, which the given check
    // weighs.
    s.fix({{"ZOUT(\"BENZENE\")", 0.3}, {"ZOUT(\"TOLUENE\")", 0.5}, {"ZOUT(\"WATER\")", 0.2}});
    zek::Assembly a(s.fs);
    EXPECT_TRUE(a.Assemble()) << a.Error();
    EXPECT_EQ(a.Equations(), a.Size());
  }
}

// The trees of the tank's rows and the true product rows whose operand
// order or constants the DSL could get wrong: integer and real constants,
// the "= e" forms, the mixing rules and the generation terms.
TEST(ReactorVesselTank, TreesOfTheTankRows) {
  struct Row {
    const char* config;
    const char* name;
    const char* tree;
  };
  const std::vector<Row> rows = {
      {"REACTORBASE2_cstr_free_water", "ZQ_Eqn177",
       "20 r1 21 RHOL 19 22 BETA RHOL1 22 20 i1 BETA RHOL2"},
      {"REACTORBASE2_cstr_free_water", "ZQ_Eqn178",
       "20 X(\"BENZENE\") 19 21 BETA X1(\"BENZENE\") 21 20 i1 BETA X2(\"BENZENE\")"},
      {"REACTORBASE2_pfr_three_phase", "ZQ_Eqn186",
       "19 LF 19 r-1 VF"},
      {"REACTORBASE2_cstr_pflag", "ZQ_Eqn187",
       "20 V_TANK 21 r1.05 V"},
      {"REACTORBASE2_cstr_vapour", "ZQ_Eqn189",
       "19 21 der(M.MC(\"BENZENE\")) 22 i3600 TIMESCALER 20 21 19 F_OUT FV_OVERFLOW Z_OUT(\"BENZENE\") 21 FOUT ZOUT(\"BENZENE\")"},
      {"REACTORBASE2_cstr_vapour", "ZQ_Eqn191",
       "19 r-1 44 Z_OUT(\"BENZENE\") Z_OUT(\"TOLUENE\") Z_OUT(\"WATER\") 0"},
      {"REACTORBASE2_cstr_electrolyte_vapour_liquid", "ZQ_Eqn202",
       "20 21 der(M.MCP(\"BENZENE\")) 22 i3600 TIMESCALER 19 20 20 21 FOUT ZOUT(\"BENZENE\") 21 19 FV_OUT FV_OVERFLOW Y(\"BENZENE\") 21 19 FL_OUT FL_OVERFLOW X(\"BENZENE\") 21 21 KTC M GEN(\"BENZENE\")"},
      {"REACTORBASE2_cstr_electrolyte_vapour_liquid", "ZQ_Eqn203",
       "20 MC(\"BENZENE\") 19 21 MCP(\"BENZENE\") 19 r1 GEN(\"BENZENE\") 21 TOL_MCP GEN(\"BENZENE\")"},
      {"REACTORBASE2_true_basis_cstr_liquid", "ZQ_Eqn192",
       "20 21 der(M.MCP(\"BENZENE\")) 22 i3600 TIMESCALER 19 20 21 FOUT ZOUT(\"BENZENE\") 21 19 F_OUT "
       "FL_OVERFLOW Z_OUT(\"BENZENE\") 21 21 KTC M GEN(\"BENZENE\")"},
      {"REACTORBASE2_true_basis_cstr_liquid", "ZQ_Eqn193",
       "20 MC(\"BENZENE\") 19 21 MCP(\"BENZENE\") 19 r1 GEN(\"BENZENE\") 21 TOL_MCP GEN(\"BENZENE\")"},
      {"REACTORBASE2_true_basis_instantaneous_liquid", "ZQ_Eqn251",
       "20 F_OUT 21 F_T 20 r1 44 GEN(\"BENZENE\") GEN(\"TOLUENE\") GEN(\"WATER\") 0"},
      {"REACTORBASE2_true_basis_pfr_one_feed_vapour_liquid", "ZQ_Eqn252",
       "20 21 F_OUT Z_OUT(\"BENZENE\") 21 F_T 20 ZOUT(\"BENZENE\") GEN(\"BENZENE\")"},
      {"REACTORBASE2_true_basis_pfr_two_feeds_liquid", "ZQ_Eqn253", "20 FOUT F_T"},
      {"REACTORBASE2_cstr_vapour_liquid", "ZQ_Eqn206",
       "19 21 der(M.MC(\"BENZENE\")) 22 i3600 TIMESCALER 19 21 19 FL_OUT FL_OVERFLOW X(\"BENZENE\") 20 21 19 FV_OUT FV_OVERFLOW Y(\"BENZENE\") 21 FOUT ZOUT(\"BENZENE\")"},
      {"REACTORBASE2_cstr_vapour_liquid", "ZQ_Eqn208",
       "20 M 44 MC(\"BENZENE\") MC(\"TOLUENE\") MC(\"WATER\") 0"},
      {"REACTORBASE2_cstr_vapour_liquid", "ZQ_Eqn273",
       "20 21 der(M.E) 22 i3600 TIMESCALER 19 20 20 21 FIN HIN 21 19 FV_OUT FV_OVERFLOW HV 21 19 FL_OUT FL_OVERFLOW HL Q"},
      {"REACTORBASE2_cstr_vapour_liquid", "ZQ_Eqn274",
       "19 E 20 21 UCF13 21 P V 21 M H_OUT"},
      // The decanting tank's product: its vapour's outflow and liquid 1's
      // part of the liquid's, held at 1e-5 kmol/h as the mixed product.
      {"REACTORBASE2_cstr_decant_vapour_free_water", "ZQ_Eqn305",
       "20 21 21 OUT_P.V 98 19 FV_OUT 21 BETA FL_OUT r1.0000000000000001e-05 19 VF LF1 19 21 19 22 FV_OUT RHOV 22 "
       "21 BETA FL_OUT RHOL1 19 VF LF1 21 20 98 19 FV_OUT 21 BETA FL_OUT r1.0000000000000001e-05 19 FV_OUT 21 BETA "
       "FL_OUT 19 22 VF RHOV 22 LF1 RHOL1"},
      // The product's flow held at 1e-5 kmol/h, the shortfall at the
      // contents' phase fractions.
      {"REACTORBASE2_cstr_vapour_liquid", "ZQ_Eqn321",
       "20 98 F_OUT r1.0000000000000001e-05 21 RHO 19 19 22 FL_OUT RHOL 22 FV_OUT RHOV 21 20 98 F_OUT "
       "r1.0000000000000001e-05 F_OUT 19 22 LF RHOL 22 VF RHOV"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Vessel2 b(Case(r.config));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    b.names();
    const auto* e = b.equation(r.name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(model_sheet::Tree(*e), r.tree);
  }
}
