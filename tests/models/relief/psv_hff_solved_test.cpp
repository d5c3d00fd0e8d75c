// The frozen-flow method solved through the relief holder, checked against
// the closed forms: a pure vapour (argon) against the ideal-gas nozzle, a
// flashing benzene-toluene inlet against the method's relations evaluated
// by hand, the staged start, and the true-component path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_flowsheet.h"
#include "tests/support/model_sheet.h"
#include "tests/models/relief/relief_holder.h"
#include "tests/models/relief/relief_test_support.h"

namespace {

using Values = std::vector<std::pair<std::string, double>>;

// A relief holder "H" on one component list, solved from the inlet alone.
class HolderSolve : public relief_test::HolderSheet {
 protected:
  void build(const char* components, const char* phases = "Vapor-Liquid",
             const char* trueComps = "No") {
    fs().ComponentList("Default").SetComponents(components);
    ASSERT_NE(relief_test::AddReliefHolder(fs(), "H"), nullptr) << fs().Error();
    ASSERT_TRUE(fs().SetValue("H.VALIDPHASES", KRValue(phases))) << fs().Error();
    if (std::string(trueComps) == "Yes") {
      model_sheet::AddChemistry(fs(), "Chemistry.CHEM1");
      ASSERT_TRUE(fs().SetValue("H.CHEMISTRYNAME", KRValue("Chemistry.CHEM1"))) << fs().Error();
    }
    ASSERT_TRUE(fs().SetValue("H.TRUECOMPS", KRValue(trueComps))) << fs().Error();
    const zek::BuildResult built = fs().Build();
    ASSERT_TRUE(built.ok) << built.error;
  }
  // The flashing benzene-toluene inlet at 100 °C and 1.15 bar (between its
  // dew and bubble pressures) into `pOut`, on a new flowsheet.
  void flashingInlet(double pOut, const char* trueComps = "No") {
    fresh();
    build("BENZENE\"TOLUENE\"", "Vapor-Liquid", trueComps);
    const std::string flash = std::string("FHFF(1).") +
                              (std::string(trueComps) == "Yes" ? "ENTR_EA2(1)." : "ENTR_A2(1).");
    fix({{"T0", 100.0}, {"P0", 1.15}, {"P_OUT", pOut}, {"Z(\"BENZENE\")", 0.5},
         {"Z(\"TOLUENE\")", 0.5}});
    start({{"PFLASH2IN(1).T", 100.0}, {"PFLASH2IN(1).P", 1.15}, {"FHFF(1).T", 100.0},
           {"FHFF(1).P", 1.15}, {"FHFF(1).TA", 80.0}, {"FHFF(1).PA", 0.7}, {flash + "T", 80.0},
           {flash + "P", 0.7}, {"FHFF(1).ETA_CRIT", 0.6}, {"FHFF(1).G2", 1500.0},
           {"FHFF(1).GC", 1500.0}});
  }
  // The staged start: "Stage1" (G2, GC held), then "No" from there.
  void solveStaged() {
    ASSERT_TRUE(fs().SetValue("H.FHFF(1).INITIALIZE", KRValue("Stage1"))) << fs().Error();
    solve();
    ASSERT_TRUE(fs().SetValue("H.FHFF(1).INITIALIZE", KRValue("No"))) << fs().Error();
    solve();
  }
  // The flux, the regime and the throat, to compare two solves.
  static constexpr const char* kAnswer[] = {"FLUXABS",          "CRITICAL_FLOW", "FHFF(1).TA",
                                            "FHFF(1).PA",       "FHFF(1).ETA_CRIT",
                                            "FHFF(1).GC",       "FHFF(1).G2",    "FHFF(1).XA"};
  std::vector<double> answer() {
    std::vector<double> out;
    for (const char* path : kAnswer) out.push_back(get(path));
    return out;
  }
  void expectAnswer(const std::vector<double>& other) {
    const std::vector<double> now = answer();
    for (size_t k = 0; k < now.size(); ++k)
      EXPECT_NEAR(now[k], other[k], 1e-7 * std::max(1.0, std::abs(other[k]))) << kAnswer[k];
  }
};

// A superheated argon inlet at 300 °C and 10 bar, the throat far above
// argon's critical temperature: the method reduces to the ideal-gas
// nozzle, critical below the critical ratio and sub-critical above it.
TEST_F(HolderSolve, PureVapourIsTheIdealGasNozzle) {
  for (double pOut : {2.0, 8.0}) {
    SCOPED_TRACE(pOut);
    fresh();
    build("ARGON\"");
    fix({{"T0", 300.0}, {"P0", 10.0}, {"P_OUT", pOut}, {"Z(\"ARGON\")", 1.0}});
    start({{"PFLASH2IN(1).T", 300.0}, {"PFLASH2IN(1).P", 10.0}, {"FHFF(1).T", 300.0},
           {"FHFF(1).P", 10.0}, {"FHFF(1).TA", 200.0}, {"FHFF(1).PA", 5.0},
           {"FHFF(1).ENTR_A2(1).T", 200.0}, {"FHFF(1).ENTR_A2(1).P", 5.0},
           {"FHFF(1).ETA_CRIT", 0.5}, {"FHFF(1).G2", 1500.0}, {"FHFF(1).GC", 1500.0},
           {"PFLASH2IN(1).VF", 1.0}, {"PFLASH2IN(1).VFW", 1.5}, {"PFLASH2IN(1).LF", 0.0},
           {"FHFF(1).ENTR_A2(1).VF", 1.0}, {"FHFF(1).ENTR_A2(1).VFW", 1.5},
           {"FHFF(1).ENTR_A2(1).LF", 0.0}});
    // The block's outlet state, the inlet's enthalpy at P_OUT: a vapour.
    start({{"POUTFLASH2(1).T", 300.0}, {"POUTFLASH2(1).P", pOut}, {"POUTFLASH2(1).VF", 1.0},
           {"POUTFLASH2(1).VFW", 1.5}, {"POUTFLASH2(1).LF", 0.0}});
    solveStaged();
    const double k = get("FHFF(1).K");
    EXPECT_GT(k, 1.0);
    for (const char* one : {"E0", "X0", "XA", "EA"}) EXPECT_NEAR(get(std::string("FHFF(1).") + one), 1.0, 1e-9) << one;
    EXPECT_NEAR(get("FHFF(1).N"), k, 1e-9);
    EXPECT_NEAR(get("FHFF(1).PSI"), 1.0 / k, 1e-9);
    const double etaCrit = relief_test::CriticalPressureRatio(k);
    EXPECT_NEAR(get("FHFF(1).ETA_CRIT"), etaCrit, 1e-7);
    const double p0 = 10.0 * 1e5, rho0 = get("FHFF(1).RHOV") * get("FHFF(1).MWV");
    const double eta = pOut / 10.0;
    EXPECT_NEAR(get("FHFF(1).GC"), relief_test::CriticalMassFlux(k, p0, rho0), 1e-6 * get("FHFF(1).GC"));
    EXPECT_NEAR(get("FHFF(1).G2"), relief_test::NozzleMassFlux(k, p0, rho0, eta), 1e-6 * get("FHFF(1).G2"));
    EXPECT_NEAR(get("FHFF(1).TA") + 273.15,
                (300.0 + 273.15) * relief_test::IsentropicTemperatureRatio(k, get("FHFF(1).PA") / 10.0), 1e-6);
    const bool critical = eta < etaCrit;
    EXPECT_EQ(critical, pOut < 5.0);
    EXPECT_EQ(get("CRITICAL_FLOW"), critical ? 1.0 : 0.0);
    EXPECT_NEAR(get("FLUXABS"), critical ? get("FHFF(1).GC") : get("FHFF(1).G2"), 1e-9 * get("FLUXABS"));
  }
}

// The flashing inlet: at the solution
// every closed relation of the method holds when evaluated by hand from
// the solved values, the throat lies at ETA_CRIT P, and block 65 takes
// the branch that ETA_A against ETA_CRIT selects.
TEST_F(HolderSolve, FlashingInletSatisfiesTheClosedRelations) {
  for (double pOut : {0.3, 1.0}) {
    SCOPED_TRACE(pOut);
    flashingInlet(pOut);
    solveStaged();
    auto v = [&](const char* name) { return get(std::string("FHFF(1).") + name); };
    const double k = v("K"), x0 = v("X0"), xa = v("XA"), n = v("N"), psi = v("PSI");
    const double eta = v("ETA_CRIT"), p = v("P");
    EXPECT_GT(v("VF"), 0.01);
    EXPECT_LT(v("VF"), 0.99);
    const double tol = 1e-8;
    EXPECT_NEAR(v("V_L0"), 1.0 / (v("RHOL") * v("MWL")), tol * v("V_L0"));
    EXPECT_NEAR(v("V_V0"), 1.0 / (v("RHOV") * v("MWV")), tol * v("V_V0"));
    EXPECT_NEAR(x0, v("VF") * v("MWV") / v("MW"), tol);
    EXPECT_NEAR(v("E0"), x0 * v("V_V0") / (x0 * v("V_V0") + (1 - x0) * v("V_L0")), tol);
    EXPECT_NEAR(xa, v("VFA") * v("MWVA") / v("MW"), tol);
    const double cl = (1 - xa) * v("CP_L0") / (v("CP_V") * v("MWV"));
    EXPECT_NEAR(n, (cl + xa) / (cl + xa / k), tol * n);
    const double ds0 = v("SV0") * v("MWV") - v("SL0") * v("MWL");
    EXPECT_NEAR(v("DS0"), ds0, tol * std::abs(ds0));
    EXPECT_NEAR(psi, 1 / n - v("CP_V") * v("MWV") * (1 / n - 1 / k) * (1e-5 + ds0) / (1e-5 + ds0 * ds0),
                tol * psi);
    const double e0 = v("E0"), ea = v("EA");
    EXPECT_NEAR(std::pow(eta, (k - 1) / k) * (1 / std::max(2 * psi * ea * ea, 1e-7) + k / (k - 1)),
                (1 - e0) / (e0 + 1e-5) * (1 - eta) + k / (k - 1), 1e-7);
    EXPECT_NEAR(v("V_A"), v("V_V0") * std::pow(eta, -1 / k), tol * v("V_A"));
    EXPECT_NEAR(ea, x0 * v("V_A") / (x0 * v("V_A") + (1 - x0) * v("V_LA")), tol);
    EXPECT_NEAR(v("PA"), eta * p, tol * p);
    const double etaA = v("ETA_A");
    EXPECT_NEAR(etaA, pOut / 1.15, tol);
    const double v2 = (1 - x0) * v("V_L0") + x0 * v("V_V0") * std::pow(etaA, -1 / k);
    EXPECT_NEAR(v("V2_BAR"), v2, tol * v2);
    const double ucf3 = 1e5;
    const double g2 = std::sqrt(ucf3 * 2 * p / (v2 * v2) *
                                ((1 - x0) * v("V_L0") * (1 - etaA) +
                                 x0 * v("V_V0") * k / (k - 1) * (1 - std::pow(etaA, (k - 1) / k))));
    EXPECT_NEAR(v("G2"), g2, 1e-7 * g2);
    const double vva = v("V_VA"), vla = v("V_LA");
    const double gc = std::sqrt(ucf3 * v("PA") / (std::max(x0, 1e-4) * (vva / n - (vva - vla) * (1 / n - psi))));
    EXPECT_NEAR(v("GC"), gc, 1e-7 * gc);
    const bool critical = eta >= etaA;
    EXPECT_EQ(critical, pOut < 0.5);
    EXPECT_EQ(get("CRITICAL_FLOW"), critical ? 1.0 : 0.0);
    EXPECT_NEAR(get("FLUXABS"), critical ? gc : g2, 1e-7 * gc);
  }
}

// The staged start: "Stage1" (here "stage1") holds G2 and GC where they
// stand; "No" from there reaches what one solve with "No" from the same
// start reaches.
TEST_F(HolderSolve, StagedStartReachesTheSameAnswer) {
  for (double pOut : {0.3, 1.0}) {
    SCOPED_TRACE(pOut);
    flashingInlet(pOut);
    ASSERT_TRUE(fs().SetValue("H.FHFF(1).INITIALIZE", KRValue("stage1"))) << fs().Error();
    solve();
    EXPECT_EQ(get("FHFF(1).G2"), 1500.0);
    EXPECT_EQ(get("FHFF(1).GC"), 1500.0);
    ASSERT_TRUE(fs().SetValue("H.FHFF(1).INITIALIZE", KRValue("No"))) << fs().Error();
    solve();
    const std::vector<double> staged = answer();
    // One solve with INITIALIZE "No" from the same start.
    flashingInlet(pOut);
    solve();
    expectAnswer(staged);
  }
}

// True components with the stand-in chemistry, which generates nothing:
// the electrolyte throat flash gives the apparent case's flux and throat,
// the true flow is the feed's and the method's composition the inlet's.
TEST_F(HolderSolve, TrueComponentsGiveTheApparentAnswer) {
  for (double pOut : {0.3, 1.0}) {
    SCOPED_TRACE(pOut);
    flashingInlet(pOut);
    solve();
    const std::vector<double> apparent = answer();
    flashingInlet(pOut, "Yes");
    start({{"FTVC", 1.0}});
    solve();
    expectAnswer(apparent);
    EXPECT_NEAR(get("FTVC"), 1.0, 1e-12);
    EXPECT_NEAR(get("FHFF(1).Z(\"BENZENE\")"), 0.5, 1e-12);
  }
}

}  // namespace
