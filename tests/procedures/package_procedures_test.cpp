// Declarations of the base library's property-package procedures: what
// each declares, that its entry resolves in "Ferrant", how the models bind
// each, and evaluation through the procedure objects on their lists.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/ferrant.h"
#include "platform/base/property_package.h"
#include "platform/base/property_package_procedures.h"
#include "tests/support/procedure_declarations.h"

namespace {

using vandor_test::ArrayArgument;
using vandor_test::BindTwice;
using vandor_test::Declared;

// Every one of them is built with the caller's list; the entry must resolve.
template <class P>
Declared declared() {
  ZQ_COMPONENTLISTNAME list;
  P p(false, P::kMode, &list);
  EXPECT_EQ(p.ComponentListName(), &list) << p.ProcedureName();
  EXPECT_EQ(p.Mode(), P::kMode) << p.ProcedureName();
  EXPECT_EQ(p.EnsureCompatibleDLLLoaded(P::Compatibility()), 0) << p.LastError();
  EXPECT_NE(p.GetProcedureAddress(), nullptr) << p.ProcedureName();
  return vandor_test::DeclaredOf(p);
}

TEST(PackageProcedures, Declarations) {
  const std::string phase = "R0v R0v R1v out:R0";
  const std::string polymer = "R0v R0v R1v R0v R1v R0v out:R0";
  struct Case {
    Declared (*get)();
    Declared expected;
  } cases[] = {
      {declared<ZQProc_PCP_MOL_LIQ>,
       {"KR55IF_spcp_mol_liq", "Ferrant", 3, 1, 1, 2, 0, true, false, phase}},
      {declared<ZQProc_PCP_MOL_VAP>,
       {"KR55IF_spcp_mol_vap", "Ferrant", 3, 1, 1, 2, 0, true, false, phase}},
      {declared<ZQProc_PCV_MOL_VAP>,
       {"KR55IF_spcv_mol_vap", "Ferrant", 3, 1, 1, 2, 0, true, false, phase}},
      {declared<ZQProc_PDENS_MASS_LIQ>,
       {"KR55IF_spdens_mass_liq", "Ferrant", 3, 1, 1, 2, 0, true, false, phase}},
      {declared<ZQProc_PSURF_TENS>,
       {"KR55IF_spsurf_tens", "Ferrant", 3, 1, 1, 2, 0, true, false, phase}},
      {declared<ZQProc_PVISC_LIQ>,
       {"KR55IF_spvisc_liq", "Ferrant", 3, 1, 1, 2, 0, true, false, phase}},
      {declared<ZQProc_PVISC_VAP>,
       {"KR55IF_spvisc_vap", "Ferrant", 3, 1, 1, 2, 0, true, false, phase}},
      {declared<ZQProc_PSURF_TENSY>,
       {"KR55IF_spsurf_tensy", "Ferrant", 4, 1, 2, 2, 0, true, false, "R0v R0v R1v R1v out:R0"}},
      {declared<ZQProc_PCP_MOL_LIQP>,
       {"KR55IF_spcp_mol_liqp", "Ferrant", 6, 1, 2, 2, 0, true, false, polymer}},
      {declared<ZQProc_PDENS_MOL_LIQP>,
       {"KR55IF_spdens_mol_liqp", "Ferrant", 6, 1, 2, 2, 0, true, false, polymer}},
      {declared<ZQProc_PVISC_MOL_LIQP>,
       {"KR55IF_spvisc_mol_liqp", "Ferrant", 6, 1, 2, 2, 0, true, false, polymer}},
  };
  for (const auto& c : cases) vandor_test::ExpectDeclared(c.get(), c.expected);
}

// The argument lists as the models bind them, twice, each pass closed by
// LastArgument: T and P, the composition opened by Argument(), sized and
// filled element by element (over the whole list or a port's shorter
// one), the stage's vapour composition likewise, the polymer moments
// around the segment flows; then the output.
TEST(PackageProcedures, BindingsOfTheCallers) {
  ZQ_NOTYPE t, p, x[4], y[4], zmom, seg[3], smom, out;
  ZQ_COMPONENTLISTNAME list;
  (*list).SetComponents("WATER\"METHANOL\"NITROGEN\"");

  // Three inputs: the column's heat capacities, the packing's density, the
  // pipes' and stages' viscosities and surface tension.
  auto phase = [&]<class P>(P&& proc, int n) {
    BindTwice(proc, [&] {
      proc.Argument(t);
      proc.Argument(p);
      ArrayArgument(proc, {n}, x);
      proc.Argument(out);
    });
    return vandor_test::CountsOf(proc);
  };
  auto stage = [&](int n) {
    ZQProc_PSURF_TENSY proc(false, 0, &list);
    BindTwice(proc, [&] {
      proc.Argument(t);
      proc.Argument(p);
      ArrayArgument(proc, {n}, x);
      ArrayArgument(proc, {n}, y);
      proc.Argument(out);
    });
    return vandor_test::CountsOf(proc);
  };
  auto polymer = [&]<class P>(P&& proc, int n, int segments) {
    BindTwice(proc, [&] {
      proc.Argument(t);
      proc.Argument(p);
      ArrayArgument(proc, {n}, x);
      proc.Argument(zmom);
      ArrayArgument(proc, {segments}, seg);
      proc.Argument(smom);
      proc.Argument(out);
    });
    return vandor_test::CountsOf(proc);
  };

  struct Case {
    const char* what;
    vandor_test::BoundCounts got;
    int words, firstOutputWord, inputElements, inputValues, nonZeros;
  } cases[] = {
      // Every input a variable: one non-zero each, and the output's.
      {"liquid Cp over the whole list", phase(ZQProc_PCP_MOL_LIQ(false, 0, &list), 3), 6, 5, 5, 5, 6},
      {"vapour Cp", phase(ZQProc_PCP_MOL_VAP(false, 0, &list), 3), 6, 5, 5, 5, 6},
      {"vapour Cv", phase(ZQProc_PCV_MOL_VAP(false, 0, &list), 3), 6, 5, 5, 5, 6},
      {"water density over a shorter list", phase(ZQProc_PDENS_MASS_LIQ(false, 0, &list), 1), 4,
       3, 3, 3, 4},
      {"surface tension", phase(ZQProc_PSURF_TENS(false, 0, &list), 3), 6, 5, 5, 5, 6},
      {"liquid viscosity over two", phase(ZQProc_PVISC_LIQ(false, 0, &list), 2), 5, 4, 4, 4, 5},
      {"vapour viscosity", phase(ZQProc_PVISC_VAP(false, 0, &list), 3), 6, 5, 5, 5, 6},
      {"stage surface tension", stage(3), 9, 8, 8, 8, 9},
      {"polymer liquid Cp", polymer(ZQProc_PCP_MOL_LIQP(false, 0, &list), 3, 2), 10, 9, 9, 9, 10},
      {"polymer density, one segment", polymer(ZQProc_PDENS_MOL_LIQP(false, 0, &list), 3, 1), 9,
       8, 8, 8, 9},
      {"polymer viscosity, three segments", polymer(ZQProc_PVISC_MOL_LIQP(false, 0, &list), 3, 3),
       11, 10, 10, 10, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vandor_test::ExpectCounts(c.got, c.words, c.firstOutputWord, c.inputElements, c.inputValues,
                              c.nonZeros);
  }
}

// The packing's water density, bound as the packing binds it: the
// residual is the output less the package's density, the Jacobian row the
// output's 1 and minus the package's slopes; the list's bracket closes.
TEST(PackageProcedures, WaterDensityEvaluatedOnItsList) {
  ZQ_COMPONENTLISTNAME list;
  (*list).SetComponents("WATER\"NITROGEN\"");
  ZQ_NOTYPE t, p, z[2], rho;
  t.SetValue(25.0);
  p.SetValue(1.01325);
  z[0].SetValue(1.0);
  z[1].SetValue(0.0);
  rho.SetValue(1000.0);
  ZQProc_PDENS_MASS_LIQ proc(false, 0, &list);
  BindTwice(proc, [&] {
    proc.Argument(t);
    proc.Argument(p);
    ArrayArgument(proc, {2}, z);
    proc.Argument(rho);
  });
  const ferrant::PropertyPackage package(
      {ferrant::FindComponent("WATER"), ferrant::FindComponent("NITROGEN")});
  const std::vector<double> x = {1.0, 0.0};
  const ferrant::Deriv want = package.LiquidMassDensity(25.0, x);
  double res[1], jac[5];
  int n = 0;
  ASSERT_GE(proc.Residuals(res, n), 0) << proc.LastError();
  EXPECT_NEAR(res[0], 1000.0 - want.v, 1e-9);
  EXPECT_NEAR(1000.0 - res[0], 997.0, 10.0);
  n = 0;
  ASSERT_GE(proc.Jacobian(jac, n), 0) << proc.LastError();
  EXPECT_EQ(n, 5);
  EXPECT_DOUBLE_EQ(jac[0], 1.0);
  EXPECT_DOUBLE_EQ(jac[1], -want.dT);
  EXPECT_DOUBLE_EQ(jac[2], -want.dP);
  EXPECT_DOUBLE_EQ(jac[3], -want.dx[0]);
  EXPECT_DOUBLE_EQ(jac[4], -want.dx[1]);
  EXPECT_EQ(list.OpenPropertiesCalls(), 0);
}

// The stage's surface tension and a polymer pipe's viscosity through
// their objects: the liquid alone decides the first, the non-polymer
// liquid the second; neither has slopes for the rest.
TEST(PackageProcedures, StageAndPolymerCallsEvaluatedOnTheirLists) {
  const ferrant::PropertyPackage package(
      {ferrant::FindComponent("WATER"), ferrant::FindComponent("METHANOL")});

  ZQ_COMPONENTLISTNAME stageList;
  (*stageList).SetComponents("WATER\"METHANOL\"");
  ZQ_NOTYPE t, p, x[2], y[2], sigma;
  t.SetValue(60.0);
  p.SetValue(1.0);
  x[0].SetValue(0.8);
  x[1].SetValue(0.2);
  y[0].SetValue(0.4);
  y[1].SetValue(0.6);
  sigma.SetValue(0.0);
  ZQProc_PSURF_TENSY stage(false, 0, &stageList);
  BindTwice(stage, [&] {
    stage.Argument(t);
    stage.Argument(p);
    ArrayArgument(stage, {2}, x);
    ArrayArgument(stage, {2}, y);
    stage.Argument(sigma);
  });
  const ferrant::Deriv s = package.SurfaceTension(60.0, std::vector<double>{0.8, 0.2});
  double res[1], jac[11];
  int n = 0;
  ASSERT_GE(stage.Residuals(res, n), 0) << stage.LastError();
  EXPECT_NEAR(res[0], -s.v, 1e-15);
  n = 0;
  ASSERT_GE(stage.Jacobian(jac, n), 0) << stage.LastError();
  ASSERT_EQ(n, 7);
  EXPECT_DOUBLE_EQ(jac[3], -s.dx[0]);
  EXPECT_DOUBLE_EQ(jac[4], -s.dx[1]);
  EXPECT_EQ(jac[5], 0.0);
  EXPECT_EQ(jac[6], 0.0);

  ZQ_COMPONENTLISTNAME pipeList;
  (*pipeList).SetComponents("WATER\"POLYSTYRENE\"METHANOL\"");
  ZQ_NOTYPE z[3], zmom, seg[2], smom, visc;
  z[0].SetValue(0.5);
  z[1].SetValue(0.3);
  z[2].SetValue(0.2);
  zmom.SetValue(0.01);
  seg[0].SetValue(1.0);
  seg[1].SetValue(2.0);
  smom.SetValue(3.0);
  visc.SetValue(0.0);
  ZQProc_PVISC_MOL_LIQP pipe(false, 0, &pipeList);
  BindTwice(pipe, [&] {
    pipe.Argument(t);
    pipe.Argument(p);
    ArrayArgument(pipe, {3}, z);
    pipe.Argument(zmom);
    ArrayArgument(pipe, {2}, seg);
    pipe.Argument(smom);
    pipe.Argument(visc);
  });
  const ferrant::Deriv mu = package.LiquidViscosity(60.0, std::vector<double>{0.5, 0.2});
  n = 0;
  ASSERT_GE(pipe.Residuals(res, n), 0) << pipe.LastError();
  EXPECT_NEAR(res[0], -mu.v, 1e-12);
  n = 0;
  ASSERT_GE(pipe.Jacobian(jac, n), 0) << pipe.LastError();
  ASSERT_EQ(n, 10);
  EXPECT_DOUBLE_EQ(jac[1], -mu.dT);
  EXPECT_DOUBLE_EQ(jac[3], -mu.dx[0]);
  EXPECT_EQ(jac[4], 0.0);  // the polymer's fraction
  EXPECT_DOUBLE_EQ(jac[5], -mu.dx[1]);
  for (int k = 6; k < 10; ++k) EXPECT_EQ(jac[k], 0.0) << "polymer attribute entry " << k;
  EXPECT_EQ(pipeList.OpenPropertiesCalls(), 0);
}

}  // namespace
