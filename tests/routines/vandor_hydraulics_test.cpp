// Tray rating routines of the Vandor stand-in.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/zek/zek_record.h"
#include "tests/routines/routine_call.h"

DECLARE_ROUTINE(KR55IF_sphydr)
DECLARE_ROUTINE(KR55IF_sphydrp)

namespace {

struct Tray {
  double diam = 2.0, p = 1.5, fl = 500.0, fv = 600.0;
  double rhoL = 10.0, rhoV = 0.05, mwL = 80.0, mwV = 60.0;
  double viscL = 0.3, viscV = 0.01, surf = 0.02;
};

// Rates the tray; with `petroleum` through sphydrp, which takes the
// column number second.
RoutineCall Rate(const Tray& t, bool petroleum = false) {
  RoutineCall call;
  call.Text("B1");
  if (petroleum) call.Integer(2);
  call.Integer(5).Integer(1).Integer(1);
  call.Real(t.diam).Real(t.p).Real(t.fl).Real(t.fv).Real(t.rhoL).Real(t.rhoV);
  call.Real(t.mwL).Real(t.mwV).Real(t.viscL).Real(t.viscV).Real(t.surf);
  call.Outputs({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  call.Run(petroleum ? KR55IF_sphydrp : KR55IF_sphydr, 0);
  return call;
}

double PDiff(double fv) {
  Tray t;
  t.fv = fv;
  return Rate(t).Out(0);
}

TEST(VandorHydraulics, RatingAtHandComputedPoints) {
  // D = 2 m: At = π, Ad = 0.12π, An = 0.88π, Aa = 0.76π = 2.38761 m²,
  // Ah = 0.238761 m², Lw = 1.54 m, clearance area 1.54·0.04 = 0.0616 m².
  // ρL = 800 kg/m³, ρV = 3 kg/m³.
  // Forward: QV = 600/(3600·0.05) = 3.33333 m³/s, QL = 500/(3600·10)
  //   = 0.0138889 m³/s; how = 0.75·(QL/1.54)^(2/3) = 0.0324957 m;
  //   uh = 13.96096 m/s; ΔPdry = 3·uh·(uh + 0.5)/(2·0.5625) = 538.3704 Pa;
  //   ΔP = 538.3704 + 800·9.80665·0.0824957 = 1185.575 Pa = 0.01185575 bar;
  //   hdc = 0.166·(QL/0.0616)² = 0.00843882 m;
  //   hb = 0.0824957 + 1185.575/7845.32 + 0.00843882 = 0.2420533 m;
  //   VL = Aa·hcl + Ad·hb = 0.2882195 m³;
  //   uf = 0.1·√(797/3) = 1.629928 m/s, flood = 3.33333/(0.88π)/uf = 0.7397376.
  // Reverse vapour without liquid: ΔP = −538.3704 + 800·9.80665·0.05
  //   = −146.1044 Pa; the backup is the weir height alone (a negative drop
  //   pushes no liquid up the downcomer); VL = 0.05·(Aa + Ad) = 0.05·0.88π.
  struct Case {
    const char* what;
    double fl, fv, pDiff, volume, flood, backup;
  } cases[] = {
      {"forward", 500.0, 600.0, 0.011855754513130099, 0.28821952619514984, 0.7397375542705024,
       0.24205332431365154},
      {"reverse vapour, no liquid", 0.0, -600.0, -0.001461043516201549, 0.1382300767579509,
       0.7397375542705024, 0.05},
  };
  for (const auto& c : cases) {
    Tray t;
    t.fl = c.fl;
    t.fv = c.fv;
    for (bool petroleum : {false, true}) {
      RoutineCall call = Rate(t, petroleum);
      ASSERT_FALSE(call.Failed()) << c.what;
      EXPECT_NEAR(call.Out(0), c.pDiff, 1e-12) << c.what;
      EXPECT_NEAR(call.Out(1), c.volume, 1e-12) << c.what;
      for (int panel = 0; panel < 4; ++panel) {
        EXPECT_NEAR(call.Out(2 + panel), c.flood, 1e-12) << c.what << ", panel " << panel;
        EXPECT_NEAR(call.Out(6 + panel), c.backup, 1e-12) << c.what << ", panel " << panel;
      }
    }
  }
}

// The stage solves its vapour flow from the drop: the drop must rise
// strictly with the vapour flow in both directions and keep a slope at 0.
TEST(VandorHydraulics, PressureDropStrictlyIncreasingInVapourFlow) {
  double previous = PDiff(-2000.0);
  for (double fv = -1990.0; fv <= 2000.0; fv += 10.0) {
    const double p = PDiff(fv);
    EXPECT_GT(p, previous) << "vapour flow " << fv;
    previous = p;
  }
  EXPECT_LT(PDiff(-1e-3), PDiff(0.0));
  EXPECT_GT(PDiff(1e-3), PDiff(0.0));
  // Slope at zero: ρV·0.5/(2·0.5625)/(3600·ρV,mol·Ah) Pa per kmol/h.  The
  // difference quotient carries the quadratic part as well, |uh|/0.5 =
  // 4.6e-5 of it at this step.
  const double slope = (PDiff(1e-3) - PDiff(-1e-3)) / 2e-3;
  const double expected = 3.0 * 0.5 / 1.125 / (3600.0 * 0.05 * 0.76 * 0.1 * M_PI) * 1e-5;
  EXPECT_NEAR(slope, expected, 1e-4 * expected);
}

TEST(VandorHydraulics, ResultsStayFiniteAtEdgeStates) {
  struct Case {
    const char* what;
    Tray tray;
  } cases[] = {
      {"no flows", [] { Tray t; t.fl = 0.0; t.fv = 0.0; return t; }()},
      {"zero vapour density", [] { Tray t; t.rhoV = 0.0; return t; }()},
      {"zero liquid density", [] { Tray t; t.rhoL = 0.0; return t; }()},
      {"vapour as dense as liquid", [] { Tray t; t.rhoV = 10.0; t.mwV = 80.0; return t; }()},
      {"zero surface tension", [] { Tray t; t.surf = 0.0; return t; }()},
      {"negative liquid flow", [] { Tray t; t.fl = -50.0; return t; }()},
  };
  for (const auto& c : cases) {
    RoutineCall call = Rate(c.tray);
    ASSERT_FALSE(call.Failed()) << c.what;
    for (int k = 0; k < 10; ++k) EXPECT_TRUE(std::isfinite(call.Out(k))) << c.what << ", output " << k;
    EXPECT_GT(call.Out(1), 0.0) << c.what;
  }
}

TEST(VandorHydraulics, NonPositiveDiameterIsRefused) {
  for (double diam : {0.0, -1.0}) {
    for (bool petroleum : {false, true}) {
      zek::clearDiagnostics();
      Tray t;
      t.diam = diam;
      EXPECT_TRUE(Rate(t, petroleum).Failed());
      ASSERT_FALSE(zek::diagnostics().empty());
      EXPECT_NE(zek::diagnostics().back().find(petroleum ? "sphydrp" : "sphydr"), std::string::npos);
    }
  }
}

}  // namespace
