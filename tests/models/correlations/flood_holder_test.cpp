// The flooding models as a column stage holds them: a small stage written
// in the equation language creates one of them (by the library's factory)
// behind a presence set from its hydraulics and flooding options, hands
// down its method, ties the
// sub-model's inputs and flooding factor to its own variables, and is
// solved; the stage's flooding factor is checked against the correlation
// worked by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boundary/dsl.h"
#include "models/correlations/pack_flood.h"
#include "models/correlations/tray_flood.h"
#include "platform/zek/zek_assembly.h"
#include "tests/support/flood_test_support.h"
#include "tests/support/factory_made.h"

extern "C" {
// The models' own factories, declared here with C linkage so that the stage below makes its
// sub-models through the library's entry points.
ZQ_ModelType* TRAY_FLOODFactory();
ZQ_ModelType* PACK_FLOODFactory();
}

// Holds at most one flooding sub-model. Its eighteen data variables are fixed and only FLOOD_FAC
// is left to solve for; tie equations pass the data down to the sub-model and the flooding factor
// back up.
class ZQ_TFLOODSTAGE : public ZQ_Frame<ZQ_TFLOODSTAGE, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TFLOODSTAGE(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TFLOODSTAGE\t2006.5"; }

  ZQ_INTEGERPARAMETER NHYPASS;
  ZQ_YESNO FLOOD_CALC;
  ZQ_PACKFLOODINGCALCMETHOD PACK_FLOOD_CALC_METH;
  ZQ_TRAYFLOODINGCALCMETHOD TRAY_FLOOD_CALC_METH;
  // The stage's data.
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_LENGTH HT, L_WEIR, HOLE_DIA;
  ZQ_FLOW_MOL_LIQ FL_HYT;
  ZQ_FLOW_MOL_VAP FV_HYT;
  ZQ_DENS_MOL_LIQ RHOL;
  ZQ_DENS_MOL_VAP RHOVHYT;
  ZQ_MOLWEIGHT MWL, MWVHYT;
  ZQ_SURF_TENS SURFL;
  ZQ_AREA HOLE_AREA, STAGEAREA;
  ZQ_VISC_LIQ VISCL;
  ZQ_PACKINGFACTOR PACK_FAC;
  ZQ_PRESS_DROP_COEFF2 C0;
  ZQ_REALVARIABLE SYS_FOAM_FAC;
  // The result.
  ZQ_REALVARIABLE FLOOD_FAC;
  // An array dimensioned by the integer set after it. The set is 1..1 or empty, so the array holds
  // one element or none; the factory given here makes that element.
  vandor_test::FactoryMadeElements<ZQ_ARRAY_I<ZQ_TRAY_FLOOD, ZQ_TRAY_FLOOD>, TRAY_FLOODFactory> TRAY_FLOOD;
  ZQ_INTEGERSET ZQ_TRAY_FLOOD_SET1;
  vandor_test::FactoryMadeElements<ZQ_ARRAY_I<ZQ_PACK_FLOOD, ZQ_PACK_FLOOD>, PACK_FLOODFactory> PACK_FLOOD;
  ZQ_INTEGERSET ZQ_PACK_FLOOD_SET1;

  template <class R>
  void members(R& r) {
    r(NHYPASS, "NHYPASS", nullptr);
    r(FLOOD_CALC, "FLOOD_CALC", nullptr);
    r(PACK_FLOOD_CALC_METH, "PACK_FLOOD_CALC_METH", nullptr);
    r(TRAY_FLOOD_CALC_METH, "TRAY_FLOOD_CALC_METH", nullptr);
    // Registers the data variables from the same list that assignments() fixes, so a variable
    // added to data() is both registered and fixed.
    for (const auto& [x, name] : data()) r(*x, name, nullptr);
    r(FLOOD_FAC, "FLOOD_FAC", nullptr);
    r(ZQ_TRAY_FLOOD_SET1, "ZQ_TRAY_FLOOD_SET1", nullptr);
    r(TRAY_FLOOD, "TRAY_FLOOD", nullptr);
    r(ZQ_PACK_FLOOD_SET1, "ZQ_PACK_FLOOD_SET1", nullptr);
    r(PACK_FLOOD, "PACK_FLOOD", nullptr);
  }
  void dims() {
    (*TRAY_FLOOD).SetDim(ZQ_TRAY_FLOOD_SET1);
    (*PACK_FLOOD).SetDim(ZQ_PACK_FLOOD_SET1);
  }
  // The comparison ignores case, so "yes" counts as "Yes"; every other text means no flooding
  // calculation.
  bool flooding() const { return KRValue::CompareCI(FLOOD_CALC.v(), "Yes") == 0; }
  template <class A>
  void internalSets(A& a) {
    // The two conditions exclude each other, so FLOOD_FAC is tied to one sub-model at most. With
    // NHYPASS 7 and "Yes", the tray set becomes 1..0, which is empty, and the packing set 1..1. A
    // NHYPASS other than 0 and 7 leaves both empty.
    const bool trays = NHYPASS.v() == 0 && flooding();
    const bool packing = NHYPASS.v() == 7 && flooding();
    a.set(1, ZQ_TRAY_FLOOD_SET1, ZQ_IntSetValue(1, trays ? 1 : 0));
    a.set(2, ZQ_PACK_FLOOD_SET1, ZQ_IntSetValue(1, packing ? 1 : 0));
  }
  template <class A>
  void assignments(A& a) {
    // Fixes the specification only; the values come from the test. Data that the chosen sub-model
    // has no use for, such as VISCL on a tray stage, is fixed as well and so adds no unknown
    // without an equation.
    for (const auto& [x, name] : data()) a(3, x->SPEC(), ZQ_Fixed);
    // Looping over the set keeps this from touching an element that does not exist. The method has
    // to be handed down here because it is an option, which no tie equation carries.
    for (int i : vandor::dsl::each(ZQ_TRAY_FLOOD_SET1))
      a(4, TRAY_FLOOD(i).FLOOD_CALC_METH, TRAY_FLOOD_CALC_METH.v());
    for (int i : vandor::dsl::each(ZQ_PACK_FLOOD_SET1))
      a(5, PACK_FLOOD(i).FLOOD_CALC_METH, PACK_FLOOD_CALC_METH.v());
  }
  VR_EQUATIONS;

 private:
  struct Named {
    ZQ_REALVARIABLE* x;
    const char* name;
  };
  // Pointers to this stage's own members, built anew on each call. FLOOD_FAC is left out on
  // purpose: listed here it would be fixed, and the tie to the sub-model's result would have no
  // unknown to solve for.
  std::vector<Named> data() {
    return {{&T, "T"},           {&P, "P"},           {&HT, "HT"},           {&L_WEIR, "L_WEIR"},
            {&HOLE_DIA, "HOLE_DIA"}, {&FL_HYT, "FL_HYT"}, {&FV_HYT, "FV_HYT"}, {&RHOL, "RHOL"},
            {&RHOVHYT, "RHOVHYT"}, {&MWL, "MWL"},     {&MWVHYT, "MWVHYT"},   {&SURFL, "SURFL"},
            {&HOLE_AREA, "HOLE_AREA"}, {&STAGEAREA, "STAGEAREA"}, {&VISCL, "VISCL"},
            {&PACK_FAC, "PACK_FAC"}, {&C0, "C0"},    {&SYS_FOAM_FAC, "SYS_FOAM_FAC"}};
  }
};

template <class M>
void ZQ_TFLOODSTAGE::equationsBody(M& m) {
  using namespace vandor::dsl;
  // One equation per tied member: the sub-model's member, then the stage's.
  m.block(1, [&] {
    // Fourteen ties: thirteen give the sub-model's inputs their values and one gives the stage its
    // FLOOD_FAC. They add as many unknowns as equations, so the system stays square.
    for (int i : each(ZQ_TRAY_FLOOD_SET1)) {
      ZQ_TRAY_FLOOD& f = TRAY_FLOOD(i);
      m.eq(70, f.HT == HT);
      m.eq(71, f.FL == FL_HYT);
      m.eq(72, f.FV_IN == FV_HYT);
      m.eq(73, f.RHOL == RHOL);
      m.eq(74, f.RHOV_IN == RHOVHYT);
      m.eq(75, f.MWL == MWL);
      m.eq(76, f.MWV_IN == MWVHYT);
      m.eq(77, f.SURFL == SURFL);
      m.eq(78, f.HOLE_AREA == HOLE_AREA);
      m.eq(79, f.HOLE_DIA == HOLE_DIA);
      m.eq(80, f.ACTIVE_AREA == STAGEAREA);
      // The one tie that runs upwards: the sub-model's own equations settle its factor, and the
      // stage's free variable follows.
      m.eq(81, f.FLOOD_FAC == FLOOD_FAC);
      m.eq(82, f.SYS_FOAM_FAC == SYS_FOAM_FAC);
      m.eq(83, f.L_WEIR == L_WEIR);
    }
  });
  m.block(2, [&] {
    // Fifteen ties here, fourteen for inputs and one for the flooding factor.
    for (int i : each(ZQ_PACK_FLOOD_SET1)) {
      ZQ_PACK_FLOOD& f = PACK_FLOOD(i);
      m.eq(84, f.T == T);
      m.eq(85, f.P == P);
      m.eq(86, f.FL == FL_HYT);
      m.eq(87, f.FV_IN == FV_HYT);
      m.eq(88, f.RHOL == RHOL);
      m.eq(89, f.RHOV_IN == RHOVHYT);
      m.eq(90, f.MWL == MWL);
      m.eq(91, f.MWV_IN == MWVHYT);
      m.eq(92, f.VISCL == VISCL);
      m.eq(93, f.PACK_FAC == PACK_FAC);
      m.eq(94, f.ACTIVE_AREA == STAGEAREA);
      m.eq(95, f.HT == HT);
      m.eq(96, f.C0 == C0);
      m.eq(97, f.FLOOD_FAC == FLOOD_FAC);
      m.eq(98, f.SYS_FOAM_FAC == SYS_FOAM_FAC);
    }
  });
}
VR_DEFINE_EQUATIONS(ZQ_TFLOODSTAGE)

namespace {

ZQ_ModelType* StageFactory() { return vandor::NewModel<ZQ_TFLOODSTAGE>(); }

class FloodHolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The type name must be known to the flowsheet before AddModel asks for it.
    fs.RegisterFactory("TFLOODSTAGE", StageFactory);
    ASSERT_TRUE(fs.SetComponents("Default", "WATER\"NITROGEN\""));
    ASSERT_NE(fs.AddModel("TFLOODSTAGE", "S"), nullptr) << fs.Error();
  }
  // The cast is unchecked; it holds because SetUp adds "S" as a TFLOODSTAGE.
  ZQ_TFLOODSTAGE& stage() { return *static_cast<ZQ_TFLOODSTAGE*>(fs.Model("S")); }
  // A failed assertion in here leaves only this helper; the calling test is marked failed but runs
  // on.
  void set(const std::string& path, const KRValue& value) {
    ASSERT_TRUE(fs.SetValue("S." + path, value)) << fs.Error();
  }
  zek::Flowsheet fs;
};

// Trays: each method, the stage's data fixed, solved.
TEST_F(FloodHolderTest, TrayStageSolvesToTheCorrelationsFloodingFactor) {
  flood_test::TrayData d;
  set("NHYPASS", KRValue(0));
  set("FLOOD_CALC", KRValue("Yes"));
  // Pairs the stage's names with the data's, which differ in places: STAGEAREA takes ACTIVE_AREA
  // and FV_HYT takes FV_IN.
  const std::pair<const char*, double> data[] = {
      {"HT", d.HT},          {"L_WEIR", d.L_WEIR},       {"SURFL", d.SURFL},
      {"HOLE_DIA", d.HOLE_DIA}, {"HOLE_AREA", d.HOLE_AREA}, {"STAGEAREA", d.ACTIVE_AREA},
      {"MWVHYT", d.MWV_IN},  {"FV_HYT", d.FV_IN},        {"MWL", d.MWL},
      {"FL_HYT", d.FL},      {"RHOVHYT", d.RHOV_IN},     {"RHOL", d.RHOL},
      {"SYS_FOAM_FAC", d.SYS_FOAM_FAC}};
  for (const auto& [name, value] : data) set(name, KRValue(value));
  // Both methods run in the same flowsheet, so the second pass also shows that a changed method
  // reaches the sub-model.
  for (const char* method : {"Fair", "Kister-Haas"}) {
    SCOPED_TRACE(method);
    set("TRAY_FLOOD_CALC_METH", KRValue(method));
    zek::SolveResult r = zek::SolveSteadyState(fs);
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_NE(stage().TRAY_FLOOD.Element(1), nullptr);
    EXPECT_EQ(stage().PACK_FLOOD.Element(1), nullptr);
    // The stage's method reached the sub-model.
    EXPECT_STREQ(stage().TRAY_FLOOD(1).FLOOD_CALC_METH.v(), method);
    const bool fair = std::string(method) == "Fair";
    // The fourteen ties plus the sub-model's own equations: 28 in all for Fair, 31 for
    // Kister-Haas.
    EXPECT_EQ(r.equations, 14 + (fair ? 14 : 17));
    const double want = flood_test::TrayFlooding(d, fair).FLOOD_FAC;
    EXPECT_NEAR(stage().FLOOD_FAC.v(), want, 1e-9 * want);
  }
}

// Packing: Eckert and Kister-Gill, solved; without flooding calculations
// neither sub-model exists.
TEST_F(FloodHolderTest, PackedStageSolvesToTheCorrelationsFloodingFactor) {
  flood_test::PackData d;
  set("NHYPASS", KRValue(7));
  set("FLOOD_CALC", KRValue("Yes"));
  const std::pair<const char*, double> data[] = {
      {"T", d.T},           {"P", d.P},           {"FL_HYT", d.FL},
      {"FV_HYT", d.FV_IN},  {"RHOL", d.RHOL},     {"RHOVHYT", d.RHOV_IN},
      {"MWL", d.MWL},       {"MWVHYT", d.MWV_IN}, {"VISCL", d.VISCL},
      {"PACK_FAC", d.PACK_FAC}, {"STAGEAREA", d.ACTIVE_AREA}, {"HT", d.HT},
      {"C0", d.C0},         {"SYS_FOAM_FAC", d.SYS_FOAM_FAC}};
  for (const auto& [name, value] : data) set(name, KRValue(value));
  // The formulas match the sub-model's defaults, which the stage does not set: CALC_RHOM_H2O "No"
  // holds the water density at 1000, and PRESSFLOW is "VN". The count is of the sub-model's own
  // equations, without the ties.
  struct Case {
    const char* method;
    flood_test::PackMethod formula;
    int equations;
  } cases[] = {{"Eckert", flood_test::PackMethod::EckertFixedWater, 18},
               {"Kister-Gill", flood_test::PackMethod::KisterGillVN, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    set("PACK_FLOOD_CALC_METH", KRValue(c.method));
    // Built before the solve because the sub-model must exist before its unknowns can be given a
    // guess.
    ASSERT_TRUE(fs.Build().ok);
    ASSERT_NE(stage().PACK_FLOOD.Element(1), nullptr);
    EXPECT_STREQ(stage().PACK_FLOOD(1).FLOOD_CALC_METH.v(), c.method);
    // A starting guess: the flood-point quantities start at 0, where the
    // squared flux of the flood line is 0/0 and the flood flow of the
    // pressure-drop relationship has a vanishing slope.
    ZQ_PACK_FLOOD& f = stage().PACK_FLOOD(1);
    f.PHI.SetValue(1.4);
    f.FLOW_PARAM.SetValue(0.06);
    // The guesses roughly agree with each other: ln(0.06) is about -2.81 for X, exp(-2.5) about
    // 0.082 for Y_FLOOD, and G_FLOOD2 is the square of G_FLOOD.
    f.X.SetValue(-2.8);
    f.Y.SetValue(-2.5);
    f.Y_FLOOD.SetValue(0.08);
    f.G_FLOOD.SetValue(2.0);
    f.G_FLOOD2.SetValue(4.0);
    f.RHOM_H2O.SetValue(1000.0);
    f.FV_IN_FLOOD.SetValue(500.0);
    f.P_DROP_FLOOD.SetValue(0.004);
    zek::SolveResult r = zek::SolveSteadyState(fs);
    ASSERT_TRUE(r.ok) << r.message;
    // With the fifteen ties, 33 equations for Eckert and 30 for Kister-Gill.
    EXPECT_EQ(r.equations, 15 + c.equations);
    const double want = flood_test::PackFlooding(d, c.formula).FLOOD_FAC;
    EXPECT_NEAR(stage().FLOOD_FAC.v(), want, 1e-7 * want);
  }

  set("FLOOD_CALC", KRValue("No"));
  // NHYPASS is still 7, so only the switch empties the packing set, and the rebuild has to remove
  // the element that the solves above used.
  ASSERT_TRUE(fs.Build().ok);
  EXPECT_EQ(stage().PACK_FLOOD.Element(1), nullptr);
  EXPECT_EQ(stage().TRAY_FLOOD.Element(1), nullptr);
}

}  // namespace
