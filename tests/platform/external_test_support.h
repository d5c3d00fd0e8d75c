// What the tests of the flashes that supply a holder's equilibrium state
// share: the member groups and statements of the small stages they write
// like the column stage, the stages' conformance points, a stage S beside
// the plain flash REF at the same state, the references every holder
// resolves to its own members, the entering vapour of Murphree efficiency,
// and the rows the host receives.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_equations.h"
#include "tests/platform/property_test_support.h"

namespace property_test {

// --- the holder stages ----------------------------------------------------------------
// Member groups the stages declare alike, each registered as one
// contiguous run at its place in the stage's `members`, and the statements
// the stages write alike, which read the stage's members by name.

// The efficiency type, the state and the feed, first in every stage.
struct StageFeedGroup {
  ZQ_EFFICTYPE EFFTYPE;
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_FLOW_MOL F;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> ZF;

  template <class R>
  void feedMembers(R& r) {
    r(EFFTYPE, "EFFTYPE", "Efficiency type");
    r(T, "T", "Temperature");
    r(P, "P", "Pressure");
    r(F, "F", "Feed flow");
    r(ZF, "ZF", "Feed mole fractions");
  }
};

// The vapour and the entering vapour, the feed's enthalpy and the duty,
// after the liquids' compositions.
struct StageVapourGroup {
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Y, Y_HYT;
  ZQ_ENTH_MOL HF;
  ZQ_ENTHFLOW Q;

  template <class R>
  void vapourMembers(R& r) {
    r(Y, "Y", "Vapour mole fractions");
    r(Y_HYT, "Y_HYT", "Entering vapour mole fractions");
    r(HF, "HF", "Feed molar enthalpy");
    r(Q, "Q", "Duty");
  }
};

// A stage of one liquid: the feed, the liquid's composition, the vapour,
// the fractions, the phases' properties and the outlet flows.
struct OneLiquidStageGroup : StageFeedGroup, StageVapourGroup {
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X;
  ZQ_LIQFRACTION LF;
  ZQ_VAPFRACTION VF;
  ZQ_ENTH_MOL_LIQ HL;
  ZQ_ENTH_MOL_VAP HV;
  ZQ_DENS_MOL_LIQ RHOL;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_DENS_MASS_LIQ RHOML;
  ZQ_MOLWEIGHT MWL, MWV;
  ZQ_FLOW_MOL_LIQ FL;
  ZQ_FLOW_MOL_VAP FV;

  template <class R>
  void stageMembers(R& r) {
    feedMembers(r);
    r(X, "X", "Liquid mole fractions");
    vapourMembers(r);
    r(LF, "LF", "Liquid fraction");
    r(VF, "VF", "Vapour fraction");
    r(HL, "HL", "Liquid molar enthalpy");
    r(HV, "HV", "Vapour molar enthalpy");
    r(RHOL, "RHOL", "Liquid molar density");
    r(RHOV, "RHOV", "Vapour molar density");
    r(RHOML, "RHOML", "Liquid mass density");
    r(MWL, "MWL", "Liquid molar weight");
    r(MWV, "MWV", "Vapour molar weight");
    r(FL, "FL", "Liquid flow");
    r(FV, "FV", "Vapour flow");
  }
  template <class List>
  void stageDims(List& components) {
    for (auto* a : {&ZF, &X, &Y, &Y_HYT}) a->SetDim(components);
  }
};

// The phases' properties of a stage with two liquids.
struct TwoLiquidPropertiesGroup {
  ZQ_ENTH_MOL_LIQ HL1, HL2;
  ZQ_ENTH_MOL_VAP HV;
  ZQ_DENS_MOL_LIQ RHOL1, RHOL2;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_DENS_MASS_LIQ RHOML1, RHOML2;
  ZQ_MOLWEIGHT MWL1, MWL2, MWV;

  template <class R>
  void propertyMembers(R& r) {
    r(HL1, "HL1", "Liquid 1 molar enthalpy");
    r(HL2, "HL2", "Liquid 2 molar enthalpy");
    r(HV, "HV", "Vapour molar enthalpy");
    r(RHOL1, "RHOL1", "Liquid 1 molar density");
    r(RHOL2, "RHOL2", "Liquid 2 molar density");
    r(RHOV, "RHOV", "Vapour molar density");
    r(RHOML1, "RHOML1", "Liquid 1 mass density");
    r(RHOML2, "RHOML2", "Liquid 2 mass density");
    r(MWL1, "MWL1", "Liquid 1 molar weight");
    r(MWL2, "MWL2", "Liquid 2 molar weight");
    r(MWV, "MWV", "Vapour molar weight");
  }
};

// The flash's Z tied to the feed: the component balance reaches the split
// through it.
template <class M, class Stage, class Flash>
void FeedTie(M& m, int id, Stage& s, Flash& flash) {
  using namespace vandor::dsl;
  for (const char* c : each(s.ComponentList)) m.eq(id, flash.Z(c) == s.ZF(c));
}

// The outlet flows of one liquid and the vapour split the feed by the
// fractions (statements `first` and `first` + 1).
template <class M, class Stage>
void OutletFlows(M& m, int first, Stage& s) {
  using namespace vandor::dsl;
  m.eq(first, s.FL == s.LF * s.F);
  m.eq(first + 1, s.FV == s.VF * s.F);
}

// The energy balance over one liquid and the vapour.
template <class M, class Stage>
void EnergyBalance(M& m, int id, Stage& s) {
  using namespace vandor::dsl;
  m.eq(id, s.F * s.HF + s.Q == s.FL * s.HL + s.FV * s.HV);
}

// Under Murphree efficiency, the stage's entering vapour handed to the
// flash.
template <class M, class Stage, class Flash>
void EnteringVapourTie(M& m, int id, Stage& s, Flash& flash) {
  using namespace vandor::dsl;
  if (is(s.EFFTYPE, "Murphree"))
    for (const char* c : each(s.ComponentList)) m.eq(id, flash.YIN(c) == s.Y_HYT(c));
}

// --- a stage beside the plain flash -------------------------------------------------

using Feed = std::vector<std::pair<const char*, double>>;

// A stage S (a holder, made by its factory) and, beside it in the same
// flowsheet on the same list, the plain flash REF, for comparison.
class StageBesidePlain : public ::testing::Test, public Sheet {
 protected:
  StageBesidePlain() : Sheet("") {}
  void AddBoth(const char* stage, zek::ModelFactory factory, const char* plain,
               const char* components) {
    fs.RegisterFactory(stage, factory);
    ASSERT_NE(fs.AddModel(stage, "S"), nullptr) << fs.Error();
    ASSERT_NE(fs.AddModel(plain, "REF"), nullptr) << fs.Error();
    ASSERT_TRUE(fs.SetComponents("L", components)) << fs.Error();
    ASSERT_TRUE(fs.UseList("S", "L")) << fs.Error();
    ASSERT_TRUE(fs.UseList("REF", "L")) << fs.Error();
  }
  // T and P of both, the stage's feed (100, with HF = 0) and the plain
  // flash's Z.
  void State(double t, double p, const Feed& z) {
    for (const char* m : {"S.T", "REF.T"}) Fix(m, t);
    for (const char* m : {"S.P", "REF.P"}) Fix(m, p);
    Fix("S.F", 100.0);
    Fix("S.HF", 0.0);
    FixFeed(z);
  }
  // The stage's feed composition and the plain flash's Z.
  void FixFeed(const Feed& z) {
    for (auto [c, v] : z) {
      Fix(Of("S.ZF", c), v);
      Fix(Of("REF.Z", c), v);
    }
  }
  // The stage's member equals the plain flash's of the given name.
  void ExpectSame(const std::string& stage, const std::string& plain, double tolerance) {
    EXPECT_NEAR(Get("S." + stage), Get("REF." + plain),
                tolerance * (1.0 + std::fabs(Get("REF." + plain))))
        << stage;
  }
  // Everything a stage of two liquids takes from its flash (the fractions,
  // the phases' properties and compositions) equals the plain flash's.
  void ExpectTwoLiquidsAsPlain(const std::vector<std::string>& components, double tolerance) {
    for (const char* m : {"LF1", "LF2", "VF", "HL1", "HL2", "HV", "RHOV", "MWV", "RHOL1", "RHOL2",
                          "RHOML1", "RHOML2", "MWL1", "MWL2"})
      ExpectSame(m, m, tolerance);
    for (const std::string& c : components)
      for (const char* x : {"X1", "X2", "Y"})
        ExpectSame(Of(x, c.c_str()), Of(x, c.c_str()), tolerance);
  }
  // The vapour fraction of both given, T of both free from `t`, both
  // flashes' wide vapour fraction started there: the heteroazeotrope.
  // `flash` is the stage's flash ("PFLASH3(1)").
  void VapourFractionGiven(const std::string& flash, double t, double vf) {
    for (const char* m : {"S.T", "REF.T"}) Free(m, t);
    for (const char* m : {"S.VF", "REF.VF"}) Fix(m, vf);
    for (const std::string& m : {"S." + flash + ".VFW", std::string("REF.VFW")})
      ASSERT_TRUE(fs.SetValue(m, KRValue(vf))) << fs.Error();
  }
  // Under Murphree efficiency: the stage's entering vapour Y_HYT and the
  // plain flash's YIN, and the efficiency of both.
  void EnteringVapour(const std::string& flash, double eff, const Feed& yin) {
    for (auto [c, y] : yin) {
      Fix(Of("S.Y_HYT", c), y);
      Fix(Of("REF.YIN", c), y);
    }
    Fix("S." + flash + ".EFF", eff);
    Fix("REF.EFF", eff);
  }
};

// --- conformance points of the holders ----------------------------------------------

// A holder's point under Murphree efficiency: the flash's inputs below
// `flash` ("PFLASH2(1)."), and the holder's entering vapour Y_HYT, which its
// tie hands to the flash's YIN, at the same values.
inline void AppendHolderMurphree(Values& v, const Values& inputs, const std::string& flash) {
  Append(v, inputs, flash);
  for (const auto& [path, value] : inputs)
    if (path.rfind("YIN(", 0) == 0) v.emplace_back("Y_HYT" + path.substr(3), value);
}

// A benzene-toluene point of a two-phase holder stage at 95 °C and 1 bar:
// the feed (100), the state, the outlet flows, and the flash's own ratios
// and wide vapour fraction below `flash`, the wide and clipped vapour
// fractions given.
inline Values TwoPhaseStageState(const std::string& flash, double vfw, double vf) {
  Values v = {{"T", 95.0},
              {"P", 1.0},
              {"F", 100.0},
              {"ZF(\"BENZENE\")", 0.5},
              {"ZF(\"TOLUENE\")", 0.5},
              {"X(\"BENZENE\")", 0.4},
              {"X(\"TOLUENE\")", 0.6},
              {"Y(\"BENZENE\")", 0.6},
              {"Y(\"TOLUENE\")", 0.4},
              {"VF", vf},
              {"LF", 1.0 - vf},
              {"FL", 100.0 * (1.0 - vf)},
              {"FV", 100.0 * vf}};
  Append(v, {{"K(\"BENZENE\")", 1.5}, {"K(\"TOLUENE\")", 0.7}, {"VFW", vfw}}, flash);
  return v;
}

// The two-phase flash of a holder's state alone: the plain flash's point
// but its Z, which the check leaves at the start.
inline Values TwoPhaseAloneState(double vfw, double vf) {
  Values v = TwoPhaseState(vfw, vf);
  std::erase_if(v, [](const auto& p) { return p.first.rfind("Z(", 0) == 0; });
  return v;
}

// --- checks ---------------------------------------------------------------------------

// The references every flash of a holder's state resolves to the holder's
// members: the state, the vapour and the efficiency type.
template <class Flash, class Holder>
void ExpectVapourReferences(Flash& flash, Holder& holder) {
  EXPECT_EQ(&*flash.T, &holder.T);
  EXPECT_EQ(&*flash.P, &holder.P);
  EXPECT_EQ(&*flash.Y, &holder.Y);
  EXPECT_EQ(&*flash.VF, &holder.VF);
  EXPECT_EQ(&*flash.HV, &holder.HV);
  EXPECT_EQ(&*flash.RHOV, &holder.RHOV);
  EXPECT_EQ(&*flash.MWV, &holder.MWV);
  EXPECT_EQ(&*flash.EFFTYPE, &holder.EFFTYPE);
}

// ... those of a flash with one liquid ...
template <class Flash, class Holder>
void ExpectLiquidReferences(Flash& flash, Holder& holder) {
  EXPECT_EQ(&*flash.X, &holder.X);
  EXPECT_EQ(&*flash.LF, &holder.LF);
  EXPECT_EQ(&*flash.HL, &holder.HL);
}

// ... and those of a flash with two.
template <class Flash, class Holder>
void ExpectTwoLiquidReferences(Flash& flash, Holder& holder) {
  EXPECT_EQ(&*flash.X1, &holder.X1);
  EXPECT_EQ(&*flash.X2, &holder.X2);
  EXPECT_EQ(&*flash.LF1, &holder.LF1);
  EXPECT_EQ(&*flash.LF2, &holder.LF2);
  EXPECT_EQ(&*flash.HL1, &holder.HL1);
  EXPECT_EQ(&*flash.HL2, &holder.HL2);
}

// Without Murphree efficiency the entering vapour takes no part: the
// flash's YIN and EFF stay given, EFF at 1.  `flash` is its whole path.
inline void ExpectEnteringVapourUnused(Sheet& s, const std::string& flash,
                                       const std::vector<const char*>& components) {
  for (const char* c : components) EXPECT_EQ(s.Spec(Of(flash + ".YIN", c)), ZQ_Fixed) << c;
  EXPECT_EQ(s.Spec(flash + ".EFF"), ZQ_Fixed);
  EXPECT_EQ(s.Get(flash + ".EFF"), 1.0);
}

// Under Murphree efficiency the flash's YIN is freed for the holder's tie.
inline void ExpectEnteringVapourFreed(Sheet& s, const std::string& flash,
                                      const std::vector<const char*>& components) {
  for (const char* c : components) EXPECT_EQ(s.Spec(Of(flash + ".YIN", c)), ZQ_Free) << c;
}

// The names of the equations the host received, in order.
inline Names EquationNames(const ZQ_EquationRecord& record) {
  Names out;
  for (const auto& e : record.equations) out.push_back(e.name);
  return out;
}

// The non-zeros of one row the host received, in order.
inline std::vector<ZQ_VarParam*> RowOf(const ZQ_EquationRecord& record, int equation) {
  std::vector<ZQ_VarParam*> out;
  for (const auto& nz : record.nonZeros)
    if (nz.equation == equation) out.push_back(nz.var);
  return out;
}

}  // namespace property_test
