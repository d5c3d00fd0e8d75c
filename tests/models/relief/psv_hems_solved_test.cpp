// The Simpson HEM method solved through the relief holder (FHEMS with its
// fit): a superheated argon inlet against the ideal-gas nozzle on either
// side of the critical ratio, a flashing benzene-toluene inlet against the
// test's own integration of the fitted volume, and the true-component path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/zek/zek_flowsheet.h"
#include "tests/support/model_sheet.h"
#include "tests/models/relief/relief_holder.h"
#include "tests/models/relief/relief_test_support.h"

namespace {

using Values = relief_test::Inputs;

class SimpsonSolve : public relief_test::HolderSheet {
 protected:
  void build(const char* components, const char* trueComps = "No") {
    fresh();
    fs().ComponentList("Default").SetComponents(components);
    ASSERT_NE(relief_test::AddReliefHolder(fs(), "H", "Ideal HEM (Simpson)"), nullptr)
        << fs().Error();
    ASSERT_TRUE(fs().SetValue("H.VALIDPHASES", KRValue("Vapor-Liquid"))) << fs().Error();
    if (std::string(trueComps) == "Yes") {
      model_sheet::AddChemistry(fs(), "Chemistry.CHEM1");
      ASSERT_TRUE(fs().SetValue("H.CHEMISTRYNAME", KRValue("Chemistry.CHEM1"))) << fs().Error();
    }
    ASSERT_TRUE(fs().SetValue("H.TRUECOMPS", KRValue(trueComps))) << fs().Error();
    const zek::BuildResult built = fs().Build();
    ASSERT_TRUE(built.ok) << built.error;
  }
  void startAlong(const char* flash, const char* venaFlash, const double t[3], const double p[3],
                  double vf, double tVena, double pVena) {
    startFitAndThroat("FHEMS(1)", flash, venaFlash, t, p, vf, tVena, pVena, "PVC");
  }
  // The flashing benzene-toluene inlet at 100 °C and 1.15 bar into `pOut`.
  void flashingInlet(double pOut, const char* trueComps = "No") {
    build("BENZENE\"TOLUENE\"", trueComps);
    fix({{"T0", 100.0}, {"P0", 1.15}, {"P_OUT", pOut}, {"Z(\"BENZENE\")", 0.5},
         {"Z(\"TOLUENE\")", 0.5}});
    start({{"PFLASH2IN(1).T", 100.0}, {"PFLASH2IN(1).P", 1.15}, {"PFLASH2IN(1).VF", 0.4},
           {"FTVC", 1.0}, {"FHEMS(1).FLUX", 2000.0}});
    double t[3], p[3];
    startFlashingFit("FHEMS(1)", pOut, t, p);
    const bool tc = std::string(trueComps) == "Yes";
    startAlong(tc ? "ENTR_2EP" : "ENTR_2P", tc ? "ENTR_EA2" : "ENTR_A2", t, p, 0.4, 90.0,
               std::max(pOut, 0.7));
  }
  double hems(const char* name) { return get(std::string("FHEMS(1).") + name); }
};

// Superheated argon at 27 °C and 5 bar: the fit is exact for an ideal gas
// of constant Cp (k = Cp / Cv, Cp = 20.786 kJ/(kmol K)), so the routine's
// flux is the isentropic nozzle's up to its quadrature, Simpson's rule on
// 40 intervals in ln p (relative error below 1e-6 here).  Into 1 bar the
// flow is critical at the critical ratio; into 4 bar it is not, and the
// throat is the outlet.
TEST_F(SimpsonSolve, SuperheatedArgonIsTheIdealGasNozzle) {
  const double cp = 20.786, k = cp / (cp - 8.31446261815324);
  // Into 1 bar from starts along the isentrope, into 4 bar from there.
  build("ARGON\"");
  for (double pOut : {1.0, 4.0}) {
    SCOPED_TRACE(pOut);
    fix({{"T0", 27.0}, {"P0", 5.0}, {"P_OUT", pOut}, {"Z(\"ARGON\")", 1.0}});
    const bool critical = pOut / 5.0 < relief_test::CriticalPressureRatio(k);
    if (pOut == 1.0) {
      start({{"PFLASH2IN(1).T", 27.0}, {"PFLASH2IN(1).P", 5.0}, {"PFLASH2IN(1).VF", 1.0},
             {"PFLASH2IN(1).VFW", 1.5}, {"PFLASH2IN(1).LF", 0.0}, {"FHEMS(1).FLUX", 5000.0}});
      const relief_test::FitPressures points = relief_test::FitPoints(5.0, 6.0, pOut);
      const double t[3] = {27.0, -20.0, -50.0}, p[3] = {points.p1, points.p2, points.p3};
      startAlong("ENTR_2P", "ENTR_A2", t, p, 1.0, -30.0, 5.0 * relief_test::CriticalPressureRatio(k));
      for (int j = 1; j <= 3; ++j)
        start({{"FHEMS(1).FIT_SPECVOL.ENTR_2P" + std::to_string(j) + "(1).VFW", 1.5}});
      start({{"FHEMS(1).ENTR_A2(1).VFW", 1.5}, {"FHEMS(1).INTEGRATION_POINTS", 40.0}});
      // The block's outlet state, the inlet's enthalpy at P_OUT: a vapour.
      start({{"POUTFLASH2(1).T", 27.0}, {"POUTFLASH2(1).P", pOut}, {"POUTFLASH2(1).VF", 1.0},
             {"POUTFLASH2(1).VFW", 1.5}, {"POUTFLASH2(1).LF", 0.0}});
    }
    solve();
    const double rho0 = 1.0 / hems("V_A"), p0 = 5.0e5;
    EXPECT_NEAR(hems("P1"), 5.0, 1e-12);
    EXPECT_EQ(hems("CRITICAL_FLOW"), critical ? 1.0 : 0.0);
    const double eta = critical ? relief_test::CriticalPressureRatio(k) : pOut / 5.0;
    EXPECT_NEAR(hems("PVC"), 5.0 * eta, 1e-6);
    const double g = critical ? relief_test::CriticalMassFlux(k, p0, rho0)
                              : relief_test::NozzleMassFlux(k, p0, rho0, eta);
    EXPECT_NEAR(hems("FLUX"), g, 1e-6 * g);
    EXPECT_NEAR(get("FLUXABS"), hems("FLUX"), 1e-9 * g);
    EXPECT_NEAR(hems("TA") + 273.15,
                (27.0 + 273.15) * relief_test::IsentropicTemperatureRatio(k, hems("PVC") / 5.0),
                1e-6);
  }
}

// The flashing inlet: FLUX and PVC are the largest flux of the test's own
// integration of the solved fit, and the vena contracta flash sits at PVC
// and the inlet entropy.  With true components and the stand-in chemistry,
// which generates nothing, the same feed gives the same flux.
TEST_F(SimpsonSolve, AFlashingInletTakesTheLargestFlux) {
  for (double pOut : {0.3, 1.0}) {
    SCOPED_TRACE(pOut);
    flashingInlet(pOut);
    solve();
    const double p = hems("P"), p1 = hems("P1"), va = hems("V_A");
    const double alpha = hems("SIM_ALPHA"), beta = hems("SIM_BETA");
    const relief_test::HemThroat best = relief_test::HemMaximum(p, p1, va, alpha, beta, pOut);
    EXPECT_NEAR(hems("FLUX"), best.flux, 1e-5 * best.flux);
    EXPECT_NEAR(hems("PVC"), best.pressure, 1e-3 * best.pressure);
    EXPECT_NEAR(hems("ENTR_A2(1).P"), hems("PVC"), 1e-12);
    EXPECT_NEAR(hems("ENTR_A2(1).S"), get("S_IN"), 1e-9 * std::abs(get("S_IN")));
    EXPECT_NEAR(hems("X0A"), hems("VFA") * hems("MWVA") / hems("MW"), 1e-12);
    const double apparent = hems("FLUX");
    flashingInlet(pOut, "Yes");
    solve();
    EXPECT_NEAR(hems("FLUX"), apparent, 1e-7 * apparent);
  }
}

}  // namespace
