// The specific-volume fit as a plain member: a test holder with the relief
// inlet state holds it as FIT_SPECVOL, as the Simpson HEM and Diener
// methods will, hands its options down and ties its inlet; the host
// builds, assembles and solves the fit one level below.  Solved: a
// superheated argon inlet, whose isentrope the fit reproduces exactly, and
// a flashing benzene-toluene inlet.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "models/common/common_components.h"
#include "models/relief/psv_volume_fit.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"
#include "platform/zek/zek.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_record.h"
#include "tests/support/model_sheet.h"
#include "tests/models/relief/relief_inlet_state.h"
#include "tests/models/relief/relief_test_support.h"
#include "tests/support/factory_made.h"

extern "C" ZQ_ModelType* PSV_SPECVOLCFactory();

// A relief method reduced to what it gives its fit: the inlet state, the
// options it hands down and the ties of the fit's inputs, member first.
// The fit is the library's, made by its factory.
class ZQ_FIT_HOLDER : public ZQ_Frame<ZQ_FIT_HOLDER, ZQ_GENERICMODEL>,
                      public relief_test::ReliefInletState<ZQ_FIT_HOLDER> {
 public:
  explicit ZQ_FIT_HOLDER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model FIT_HOLDER\t2006.5"; }

  ZQ_VALIDPHASETYPE VALIDPHASES;
  ZQ_YESNO TRUECOMPS;
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;
  ZQ_FLOW_MOL F;  // stands for the feed's flow
  vandor_test::FactoryMade<ZQ_PSV_SPECVOLC> m_fitSpecvol{PSV_SPECVOLCFactory};
  ZQ_PSV_SPECVOLC& FIT_SPECVOL = *m_fitSpecvol;

  template <class R>
  void members(R& r) {
    r(VALIDPHASES, "VALIDPHASES", "Valid phases");
    r(TRUECOMPS, "TRUECOMPS", "Flash uses True Components");
    r(CHEMISTRYNAME, "CHEMISTRYNAME",
      "Name of the Global Structure of Electrolyte Chemistry Information");
    inletMembers(r);
    r(F, "F", "Feed flow");
    r(FIT_SPECVOL, "FIT_SPECVOL", nullptr);
  }
  void dims() { inletDims(); }
  bool trueComponents() const { return vandor::dsl::is(TRUECOMPS, "Yes"); }

  template <class A>
  void internalSets(A& a) {
    inletSets(a, 40);
  }
  template <class A>
  void assignments(A& a) {
    inletAssignments(a, 1);
    a(3, F.SPEC(), ZQ_Fixed);
    a(4, F, 1.0);
    if (trueComponents()) {
      a(22, FIT_SPECVOL.TRUECOMPS, TRUECOMPS.v());
      a(23, FIT_SPECVOL.CHEMISTRYNAME, CHEMISTRYNAME.v());
    }
    a(24, FIT_SPECVOL.VALIDPHASES, VALIDPHASES.v());
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_FIT_HOLDER::equationsBody(M& m) {
  using namespace vandor::dsl;
  using vandor::column::CommonComponents;
  inletEquations(m, 1);
  ZQ_PSV_SPECVOLC& fs = FIT_SPECVOL;
  m.block(4, [&] {
    if (trueComponents()) {
      m.eq(24, fs.FIN == F);
      m.eq(25, fs.S_INO == S_IN);
      for (const char* c : CommonComponents(m, fs.ComponentList, ComponentList))
        m.eq(26, fs.ZIN(c) == Z(c));
    } else {
      m.eq(27, fs.S_IN == S_IN);
      for (const char* c : CommonComponents(m, fs.ComponentList, ComponentList))
        m.eq(28, fs.Z(c) == Z(c));
    }
    m.eq(29, fs.VFACTOR == VFACTOR);
    m.eq(30, fs.MW == MW);
    m.eq(31, fs.P == P0);
    m.eq(32, fs.POUT == P_OUT);
    if (is(VALIDPHASES, "Vapor-Liquid")) {
      m.eq(33, fs.LFACTOR == LFACTOR);
    } else if (is(VALIDPHASES, "Vapor-Liquid-Liquid")) {
      m.eq(34, fs.L1FACTOR == L1FACTOR);
      m.eq(35, fs.L2FACTOR == L2FACTOR);
    }
  });
}
VR_DEFINE_EQUATIONS(ZQ_FIT_HOLDER)

namespace {

ZQ_ModelType* FitHolderFactory() { return vandor::NewModel<ZQ_FIT_HOLDER>(); }

using Values = std::vector<std::pair<std::string, double>>;

// A fit holder "H" on one component list, solved from the inlet alone.
class FitHolder : public relief_test::HolderSheet {
 protected:
  void build(const char* components, const char* trueComps = "No") {
    fresh();
    fs().RegisterFactory("FIT_HOLDER", FitHolderFactory);
    fs().ComponentList("Default").SetComponents(components);
    ASSERT_NE(fs().AddModel("FIT_HOLDER", "H"), nullptr) << fs().Error();
    ASSERT_TRUE(fs().SetValue("H.VALIDPHASES", KRValue("Vapor-Liquid"))) << fs().Error();
    if (std::string(trueComps) == "Yes") {
      model_sheet::AddChemistry(fs(), "Chemistry.CHEM1");
      ASSERT_TRUE(fs().SetValue("H.CHEMISTRYNAME", KRValue("Chemistry.CHEM1"))) << fs().Error();
    }
    ASSERT_TRUE(fs().SetValue("H.TRUECOMPS", KRValue(trueComps))) << fs().Error();
    const zek::BuildResult built = fs().Build();
    ASSERT_TRUE(built.ok) << built.error;
  }
  // Start values of the three point flashes of kind `flash` ("ENTR_2P")
  // and the fit's points.
  void startPoints(const char* flash, const double t[3], const double p[3], double vf) {
    for (int k = 1; k <= 3; ++k) {
      const std::string s = std::to_string(k);
      const std::string f = std::string("FIT_SPECVOL.") + flash + s + "(1).";
      start({{f + "T", t[k - 1]}, {f + "P", p[k - 1]}, {f + "VF", vf}, {f + "LF", 1.0 - vf},
             {"FIT_SPECVOL.T" + s, t[k - 1]}, {"FIT_SPECVOL.P" + s, p[k - 1]}});
    }
  }
  double fit(const char* name) { return get(std::string("FIT_SPECVOL.") + name); }
};

// The holder's build reaches the fit one level below its own: the
// handed-down TRUECOMPS "Yes" outranks the fit's own "No" (statement 27),
// the electrolyte point flashes exist and take the chemistry, and the fit
// is reached by path.
TEST_F(FitHolder, TheHandDownsReachThePlainMember) {
  zek::Recorder::instance().start();
  build("BENZENE\"TOLUENE\"", "Yes");
  zek::Recorder::instance().stop();
  auto& holder = *static_cast<ZQ_FIT_HOLDER*>(fs().Model("H"));
  ZQ_PSV_SPECVOLC& f = holder.FIT_SPECVOL;
  EXPECT_EQ(fs().Find("H.FIT_SPECVOL"), static_cast<ZQ_Type*>(&f));
  EXPECT_EQ(fs().Find("H.FIT_SPECVOL.SIM_ALPHA"), static_cast<ZQ_Type*>(&f.SIM_ALPHA));
  EXPECT_STREQ(f.TRUECOMPS.v(), "Yes");
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ((*f.point(k).electrolyte).ElementCount(), 1) << k;
    EXPECT_EQ((*f.point(k).two).ElementCount(), 0) << k;
  }
  std::vector<std::string> handed;
  for (const std::string& line : zek::Recorder::instance().calls("Assign"))
    if (line.find("H.FIT_SPECVOL.TRUECOMPS") != std::string::npos ||
        line.find("ENTR_2EP2(1).CHEMID") != std::string::npos)
      handed.push_back(line);
  handed.resize(std::min<size_t>(handed.size(), 3));
  EXPECT_EQ(handed, (std::vector<std::string>{
                        "Assign(H.FIT_SPECVOL.TRUECOMPS, \"Yes\", 0, 1000, 22)",
                        "Assign(H.FIT_SPECVOL.TRUECOMPS, \"No\", 0, 990, 27)",
                        "Assign(H.FIT_SPECVOL.ENTR_2EP2(1).CHEMID, \"Chemistry.CHEM1\", 0, 990, "
                        "39)"}));
}

// Superheated argon at 27 °C and 5 bar into 1 bar: all vapour at the three
// points, so P_T0 (the dew pressure) lies above P and P1 = P; POUT is below
// half of P1, so P3 = 2.5 and P2 = 3.75 bar.  An ideal gas of constant Cp
// expands along v ∝ p^(-1/k), which the fitted curve holds exactly:
// SIM_ALPHA = 1 and SIM_BETA = 1/k (k = Cp / Cv, about 5/3).
TEST_F(FitHolder, SuperheatedArgonFollowsItsIsentrope) {
  build("ARGON\"");
  fix({{"T0", 27.0}, {"P0", 5.0}, {"P_OUT", 1.0}, {"Z(\"ARGON\")", 1.0}});
  start({{"PFLASH2IN(1).T", 27.0}, {"PFLASH2IN(1).P", 5.0}, {"PFLASH2IN(1).VF", 1.0},
         {"PFLASH2IN(1).VFW", 1.5}, {"PFLASH2IN(1).LF", 0.0}});
  const double t[3] = {27.0, -20.0, -50.0}, p[3] = {5.0, 3.75, 2.5};
  startPoints("ENTR_2P", t, p, 1.0);
  for (int k = 1; k <= 3; ++k)
    start({{"FIT_SPECVOL.ENTR_2P" + std::to_string(k) + "(1).VFW", 1.5}});
  solve();
  EXPECT_GT(fit("P_T0"), fit("P"));
  const relief_test::FitPressures points = relief_test::FitPoints(5.0, fit("P_T0"), 1.0);
  EXPECT_NEAR(fit("P1"), points.p1, 1e-12);
  EXPECT_NEAR(fit("P2"), points.p2, 1e-12);
  EXPECT_NEAR(fit("P3"), points.p3, 1e-12);
  EXPECT_NEAR(fit("SIM_ALPHA"), 1.0, 1e-9);
  // 1/k = 1 - R / Cp with argon's Cp of 20.786 kJ/(kmol K).
  EXPECT_NEAR(fit("SIM_BETA"), 1.0 - 8.31446261815324 / 20.786, 1e-9);
  EXPECT_NEAR(fit("V_A"), 1.0 / (fit("RHOVE1") * fit("MW")), 1e-12 * fit("V_A"));
  EXPECT_GE(fit("DERIV"), 0.0);
}

// A flashing benzene-toluene inlet at 100 °C and 1.15 bar (between its dew
// and bubble pressures) into 0.3 and 1.0 bar: P_T0 = P, the points follow
// the rules of blocks 86 to 88, and the fitted curve, evaluated by hand
// from the solved V_E1, P1, SIM_ALPHA and SIM_BETA, passes through points
// 2 and 3 with the root where RESID rises.
TEST_F(FitHolder, AFlashingInletLiesOnTheFittedCurve) {
  for (double pOut : {0.3, 1.0}) {
    SCOPED_TRACE(pOut);
    build("BENZENE\"TOLUENE\"");
    fix({{"T0", 100.0}, {"P0", 1.15}, {"P_OUT", pOut}, {"Z(\"BENZENE\")", 0.5},
         {"Z(\"TOLUENE\")", 0.5}});
    start({{"PFLASH2IN(1).T", 100.0}, {"PFLASH2IN(1).P", 1.15}, {"PFLASH2IN(1).VF", 0.4}});
    // Start near the expansion: a third to a half vapour, about 10 K
    // cooler per third of a bar, ideal-gas vapour volumes.
    const relief_test::FitPressures guess = relief_test::FitPoints(1.15, 1.15, pOut);
    const double p[3] = {guess.p1, guess.p2, guess.p3};
    double t[3], v[3];
    for (int k = 0; k < 3; ++k) {
      t[k] = 100.0 - 30.0 * (1.15 - p[k]);
      v[k] = 0.4 * 8.314e-2 * (t[k] + 273.15) / p[k];
    }
    startPoints("ENTR_2P", t, p, 0.4);
    start({{"FIT_SPECVOL.V_E1", v[0]}, {"FIT_SPECVOL.V_E2", v[1]}, {"FIT_SPECVOL.V_E3", v[2]},
           {"FIT_SPECVOL.DV1", v[1] - v[0]}, {"FIT_SPECVOL.DV2", v[2] - v[0]},
           {"FIT_SPECVOL.RESID", 0.0}, {"FIT_SPECVOL.DERIV", 0.1}, {"FIT_SPECVOL.P_T0", 1.15}});
    for (int k = 1; k <= 3; ++k) {
      const std::string s = std::to_string(k);
      start({{"FIT_SPECVOL.VFE" + s, 0.4}, {"FIT_SPECVOL.LFE" + s, 0.6},
             {"FIT_SPECVOL.RHOVE" + s, p[k - 1] / (8.314e-2 * (t[k - 1] + 273.15))},
             {"FIT_SPECVOL.RHOLE" + s, 9.5}});
    }
    solve();
    EXPECT_GT(get("VF"), 0.01);
    EXPECT_LT(get("VF"), 0.99);
    EXPECT_NEAR(fit("P_T0"), 1.15, 1e-9);
    const relief_test::FitPressures points = relief_test::FitPoints(1.15, fit("P_T0"), pOut);
    relief_test::ExpectFitThrough([&](const char* name) { return fit(name); }, points);
    const double v1 = fit("V_E1");
    EXPECT_GT(fit("VFE3"), fit("VFE1"));  // more vapour further down
    EXPECT_NEAR(fit("V_A"), v1 / fit("MW"), 1e-12 * fit("V_A"));
  }
}

}  // namespace
