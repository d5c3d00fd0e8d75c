// The Diener method solved through the relief holder (FDIENER with its fit
// and the outlet flash), the constant area ratio freed so that the
// pressure recovery fixes it for a given throat pressure PA: superheated
// argon against the ideal-gas nozzle on both sides of the critical outlet
// pressure, and a flashing benzene-toluene inlet against the closed forms
// of qualities, void fractions and volumes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/zek/zek_flowsheet.h"
#include "tests/models/relief/relief_holder.h"
#include "tests/models/relief/relief_test_support.h"

namespace {

class DienerSolve : public relief_test::HolderSheet {
 protected:
  void build(const char* components) {
    fresh();
    fs().ComponentList("Default").SetComponents(components);
    ASSERT_NE(relief_test::AddReliefHolder(fs(), "H", "Diener"), nullptr) << fs().Error();
    ASSERT_TRUE(fs().SetValue("H.VALIDPHASES", KRValue("Vapor-Liquid"))) << fs().Error();
    ASSERT_TRUE(fs().SetValue("H.CONSTANTSIGMA", KRValue("Yes"))) << fs().Error();
    const zek::BuildResult built = fs().Build();
    ASSERT_TRUE(built.ok) << built.error;
    // The throat pressure given, the area ratio found.
    ASSERT_TRUE(fs().SetSpec("H.AREA_RATIO", ZQ_Free)) << fs().Error();
    ASSERT_TRUE(fs().SetSpec("H.FDIENER(1).PA", ZQ_Fixed)) << fs().Error();
  }
  double diener(const char* name) { return get(std::string("FDIENER(1).") + name); }
};

// The pressure recovery of block 56 at ZETA_FORM = 0,
//   PA + G2^2 (s (V_VC - s V_OUT) / (1 - (1 - s^0.25)(1 - s))) / 1e5 - POUT,
// in bar, from the solved values.
double Recovery(double pa, double g2, double vVc, double vOut, double pOut, double s) {
  return pa + g2 * g2 * (s * (vVc - s * vOut) / (1.0 - (1.0 - std::pow(s, 0.25)) * (1.0 - s))) /
                  1e5 -
         pOut;
}

// The root of the recovery between V_VC / V_OUT and 1, by bisection.
double AreaRatio(double pa, double g2, double vVc, double vOut, double pOut) {
  double lo = vVc / vOut, hi = 1.0;
  for (int it = 0; it < 60; ++it) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (Recovery(pa, g2, vVc, vOut, pOut, mid) > 0.0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// Superheated argon at 27 °C and 5 bar, throat at 3.5 bar: an ideal gas of
// constant Cp (k = Cp / Cv), so the fit is exact and the routine's fluxes
// are the isentropic nozzle's up to its quadrature (Simpson's rule on 40
// intervals in ln p, relative error below 1e-6 here).  Into 1 bar the
// critical throat lies at the critical ratio and P_CRIT, two thirds of it,
// above the outlet: critical flow.  Into 3 bar the critical mode stops at
// the outlet, P_CRIT = 2 bar lies below it: the flux to PA.
TEST_F(DienerSolve, SuperheatedArgonIsTheIdealGasNozzle) {
  const double cp = 20.786, k = cp / (cp - 8.31446261815324);
  const double eta = relief_test::CriticalPressureRatio(k), pa = 3.5;
  for (double pOut : {1.0, 3.0}) {
    SCOPED_TRACE(pOut);
    build("ARGON\"");
    fix({{"T0", 27.0}, {"P0", 5.0}, {"P_OUT", pOut}, {"Z(\"ARGON\")", 1.0}, {"A0", 1e-3},
         {"FDIENER(1).PA", pa}});
    // Starts at the ideal-gas answer: the nozzle's fluxes and volumes, the
    // outlet at the inlet temperature, the area ratio the root of the
    // recovery between V_VC / V_OUT and 1 (by bisection).
    const double r = 0.0831446261815324, mw = 39.948, t0 = 300.15;
    const double rho0 = 5.0 * mw / (r * t0), vVc = std::pow(pa / 5.0, -1.0 / k) / rho0;
    const double vOut = r * t0 / (pOut * mw);
    const double g2 = relief_test::NozzleMassFlux(k, 5e5, rho0, pa / 5.0);
    // The routine's critical mode stops at the outlet when that lies above
    // the critical throat.
    const double gc = pOut / 5.0 < eta ? relief_test::CriticalMassFlux(k, 5e5, rho0)
                                       : relief_test::NozzleMassFlux(k, 5e5, rho0, pOut / 5.0);
    const double sigma = AreaRatio(pa, g2, vVc, vOut, pOut), pvcCrit = std::max(5.0 * eta, pOut);
    start({{"PFLASH2IN(1).T", 27.0}, {"PFLASH2IN(1).P", 5.0}, {"PFLASH2IN(1).VF", 1.0},
           {"PFLASH2IN(1).VFW", 1.5}, {"PFLASH2IN(1).LF", 0.0}, {"FDIENER(1).GC", gc},
           {"FDIENER(1).G2", g2}, {"FDIENER(1).FLUX", pOut < pvcCrit * 2 / 3 ? gc : g2},
           {"AREA_RATIO", sigma}, {"FDIENER(1).AREA_RATIO", sigma}, {"FDIENER(1).SIGMA_STAR", sigma},
           {"FDIENER(1).ZETA_FORM", 0.0}, {"FDIENER(1).PSAT", 5.0}, {"FDIENER(1).V_A", 1 / rho0},
           {"FDIENER(1).PVC_CRIT", pvcCrit}, {"FDIENER(1).P_CRIT", pvcCrit * 2 / 3},
           {"FDIENER(1).PVC", pa}, {"FDIENER(1).X0O", 1.0}, {"FDIENER(1).X0A", 1.0},
           {"FDIENER(1).ETA_OUT", 1.0}, {"FDIENER(1).ETA_VC", 1.0}, {"FDIENER(1).V_VC", vVc},
           {"FDIENER(1).VHOM_VC", vVc}, {"FDIENER(1).V_OUT", vOut},
           {"POUTFLASH2(1).T", 27.0}, {"POUTFLASH2(1).P", pOut}, {"POUTFLASH2(1).VF", 1.0},
           {"POUTFLASH2(1).VFW", 1.5}, {"POUTFLASH2(1).LF", 0.0}, {"VFO", 1.0}, {"LFO", 0.0}});
    const double rhoOut = pOut / (r * t0);
    start({{"FDIENER(1).INTEGRATION_POINTS", 40.0}, {"FDIENER(1).C_DIENER", 3.858e-10},
           {"FDIENER(1).KV", 1.0}, {"FDIENER(1).A0", 1e-3}, {"FDIENER(1).POUT", pOut},
           {"FDIENER(1).P", 5.0}});
    start({{"RHOVO", rhoOut}, {"FDIENER(1).RHOVO", rhoOut}, {"POUTFLASH2(1).RHOV", rhoOut}});
    const relief_test::FitPressures points = relief_test::FitPoints(5.0, 6.0, pOut);
    const double p[3] = {points.p1, points.p2, points.p3};
    double t[3];
    for (int j = 0; j < 3; ++j)
      t[j] = t0 * relief_test::IsentropicTemperatureRatio(k, p[j] / 5.0) - 273.15;
    startFitAndThroat("FDIENER(1)", "ENTR_2P", "ENTR_A2", t, p, 1.0, -10.0, pa, "PA");
    for (int j = 1; j <= 3; ++j)
      start({{"FDIENER(1).FIT_SPECVOL.ENTR_2P" + std::to_string(j) + "(1).VFW", 1.5}});
    start({{"FDIENER(1).ENTR_A2(1).VFW", 1.5}});
    solve();
    const double rhoIn = 1.0 / diener("V_A"), p0 = 5.0e5;
    EXPECT_NEAR(diener("PSAT"), 5.0, 1e-12);
    if (pOut / 5.0 < eta) {  // the critical throat above the outlet
      EXPECT_NEAR(diener("GC"), relief_test::CriticalMassFlux(k, p0, rhoIn), 1e-6 * gc);
      EXPECT_NEAR(diener("PVC_CRIT") / 5.0, eta, 1e-6);
    } else {  // the outlet itself
      EXPECT_NEAR(diener("GC"), relief_test::NozzleMassFlux(k, p0, rhoIn, pOut / 5.0), 1e-6 * gc);
      EXPECT_NEAR(diener("PVC_CRIT"), pOut, 1e-12);
    }
    EXPECT_NEAR(diener("P_CRIT"), 0.6666666666666666 * diener("PVC_CRIT"), 1e-12);
    EXPECT_NEAR(diener("G2"), relief_test::NozzleMassFlux(k, p0, rhoIn, pa / 5.0), 1e-6 * g2);
    EXPECT_NEAR(diener("PVC"), pa, 1e-12);
    for (const char* one : {"X0O", "X0A", "ETA_OUT", "ETA_VC"}) EXPECT_NEAR(diener(one), 1.0, 1e-9) << one;
    const bool critical = pOut < diener("P_CRIT");
    EXPECT_EQ(critical, pOut == 1.0);
    EXPECT_EQ(diener("CRITICAL_FLOW"), critical ? 1.0 : 0.0);
    EXPECT_NEAR(diener("FLUX"), critical ? gc : g2, 1e-6 * gc);
    // The recovered pressure by hand: the bracket first, then the root.
    const double vc = diener("V_VC"), out = diener("V_OUT"), s = get("AREA_RATIO");
    const double flux = diener("G2");
    EXPECT_GT(Recovery(pa, flux, vc, out, pOut, vc / out), 0.0);
    EXPECT_LT(Recovery(pa, flux, vc, out, pOut, 1.0), 0.0);
    EXPECT_GT(s, vc / out);
    EXPECT_LT(s, 1.0);
    EXPECT_NEAR(Recovery(pa, flux, vc, out, pOut, s), 0.0, 1e-9);
    EXPECT_EQ(diener("ZETA_FORM"), 0.0);
  }
}

// A flashing benzene-toluene inlet at 100 °C and 1.15 bar, throat at 0.6
// bar, into 0.5 bar (sub-critical: P_CRIT near 0.47 bar) and into 0.3 bar
// (critical, the flux the critical mode's maximum): the qualities,
// void fractions and volumes are their closed forms at the solved
// densities, the fit's results are the method's, and the area ratio is the
// root of the recovery inside its bracket.  The throat lies well below the
// inlet so that the flux and the volume change make the bracket.
TEST_F(DienerSolve, AFlashingInletMeetsTheClosedForms) {
  for (const double pOut : {0.5, 0.3}) {
    SCOPED_TRACE(pOut);
    const double pa = 0.6, r = 0.08314462618;
    build("BENZENE\"TOLUENE\"");
    fix({{"T0", 100.0}, {"P0", 1.15}, {"P_OUT", pOut}, {"Z(\"BENZENE\")", 0.5},
         {"Z(\"TOLUENE\")", 0.5}, {"A0", 1e-3}, {"FDIENER(1).PA", pa}});
    // Starts from rough flashes: vapour an ideal gas, liquid 9.5 kmol/m3,
    // 30 K per bar along the isentrope, the outlet near its bubble point.
    const double mw = 85.1, tA = 84.0, tO = 78.0, vfA = 0.5, vfO = 0.55;
    const double rhoVA = pa / (r * (tA + 273.15)), rhoVO = pOut / (r * (tO + 273.15));
    const double vHom = relief_test::HomogeneousVolume(vfA, 1 - vfA, rhoVA, 9.5, mw);
    const double vOut = relief_test::HomogeneousVolume(vfO, 1 - vfO, rhoVO, 9.5, mw);
    const double vIn = relief_test::HomogeneousVolume(0.4, 0.6, 1.15 / (r * 373.15), 9.5, mw);
    const double g2 = std::sqrt(2.0 * (1.15 - pa) * 1e5 / (0.5 * (vIn + vHom)));
    const double sigma = AreaRatio(pa, g2, vHom, vOut, pOut);
    start({{"PFLASH2IN(1).T", 100.0}, {"PFLASH2IN(1).P", 1.15}, {"PFLASH2IN(1).VF", 0.4},
           {"PFLASH2IN(1).LF", 0.6}, {"FDIENER(1).GC", g2}, {"FDIENER(1).G2", g2},
           {"FDIENER(1).FLUX", g2}, {"FLUXABS", g2},
           {"AREA_RATIO", sigma}, {"FDIENER(1).AREA_RATIO", sigma},
           {"FDIENER(1).SIGMA_STAR", sigma}, {"FDIENER(1).ZETA_FORM", 0.0},
           {"FDIENER(1).PSAT", 1.15}, {"FDIENER(1).V_A", vIn}, {"FDIENER(1).PVC_CRIT", pOut},
           {"FDIENER(1).P_CRIT", pOut * 2 / 3}, {"FDIENER(1).PVC", pa},
           {"FDIENER(1).V_VC", vHom}, {"FDIENER(1).VHOM_VC", vHom}, {"FDIENER(1).V_OUT", vOut},
           {"POUTFLASH2(1).T", tO}, {"POUTFLASH2(1).P", pOut}, {"POUTFLASH2(1).VF", vfO},
           {"POUTFLASH2(1).LF", 1 - vfO}, {"VFO", vfO}, {"LFO", 1 - vfO},
           {"RHOVO", rhoVO}, {"FDIENER(1).RHOVO", rhoVO}, {"POUTFLASH2(1).RHOV", rhoVO},
           {"FDIENER(1).POUT", pOut}, {"FDIENER(1).P", 1.15}, {"FDIENER(1).A0", 1e-3}});
    double t[3], p[3];
    startFlashingFit("FDIENER(1)", pOut, t, p);
    startFitAndThroat("FDIENER(1)", "ENTR_2P", "ENTR_A2", t, p, 0.4, tA, pa, "PA");
    solve();
    // The fit's results are the method's.
    for (const char* name : {"SIM_ALPHA", "SIM_BETA", "V_A"})
      EXPECT_EQ(diener(name), diener((std::string("FIT_SPECVOL.") + name).c_str())) << name;
    EXPECT_EQ(diener("PSAT"), diener("FIT_SPECVOL.P1"));
    // Qualities, void fractions and volumes in their closed forms, EPS = 1e-5.
    using relief_test::SlipSpecificVolume;
    using relief_test::VoidFraction;
    const double eps = 1e-5, mwMix = diener("MW");
    const double rhoVo = diener("RHOVO") * diener("MWVO"), rhoLo = diener("RHOLO") * diener("MWLO");
    const double rhoVa = diener("RHOVA") * diener("MWVA"), rhoLa = diener("RHOLA") * diener("MWLA");
    const double x0o = diener("VFO") * diener("MWVO") / mwMix;
    const double x0a = diener("VFA") * diener("MWVA") / mwMix;
    EXPECT_GT(x0o, x0a);  // flashing on
    EXPECT_GT(x0a, 0.0);
    EXPECT_LT(x0o, 1.0);
    const double etaOut = VoidFraction(x0o, rhoLo / rhoVo, eps);
    const double etaVc = VoidFraction(x0a, rhoLa / rhoVa, eps);
    const struct {
      const char* name;
      double want;
    } forms[] = {
        {"X0O", x0o},
        {"X0A", x0a},
        {"ETA_OUT", etaOut},
        {"ETA_VC", etaVc},
        {"V_OUT", SlipSpecificVolume(x0o, etaOut, rhoVo, rhoLo, eps)},
        {"V_VC", SlipSpecificVolume(x0a, etaVc, rhoVa, rhoLa, eps)},
        {"VHOM_VC", relief_test::HomogeneousVolume(diener("VFA"), diener("LFA"), diener("RHOVA"),
                                                   diener("RHOLA"), mwMix)},
    };
    for (const auto& f : forms) EXPECT_NEAR(diener(f.name), f.want, 1e-9 * f.want) << f.name;
    // The throat and the outlet flash where they belong, the area ratio the
    // root of the recovery inside its bracket.
    EXPECT_NEAR(diener("PVC"), pa, 1e-12);
    EXPECT_NEAR(get("POUTFLASH2(1).H"), get("H"), 1e-9 * std::abs(get("H")));
    const double vc = diener("V_VC"), out = diener("V_OUT"), flux = diener("G2");
    EXPECT_GT(Recovery(pa, flux, vc, out, pOut, vc / out), 0.0);
    EXPECT_LT(Recovery(pa, flux, vc, out, pOut, 1.0), 0.0);
    EXPECT_NEAR(Recovery(pa, flux, vc, out, pOut, get("AREA_RATIO")), 0.0, 1e-9);
    // The branch of block 58 follows the outlet against two thirds of the
    // critical throat pressure; the critical mode's flux, the largest down
    // to the outlet, is at least the flux to the throat PA.
    EXPECT_NEAR(diener("P_CRIT"), 0.6666666666666666 * diener("PVC_CRIT"), 1e-12);
    EXPECT_GT(diener("PVC_CRIT"), pOut);
    EXPECT_GE(diener("GC"), diener("G2"));
    const bool critical = pOut < diener("P_CRIT");
    EXPECT_EQ(critical, pOut == 0.3);
    EXPECT_EQ(diener("CRITICAL_FLOW"), critical ? 1.0 : 0.0);
    EXPECT_NEAR(get("FLUXABS"), diener(critical ? "GC" : "G2"), 1e-9 * diener("GC"));
  }
}

}  // namespace
