// The reactor vessel on the true-component basis of an electrolyte
// chemistry: its configurations through the shared conformance check with
// generation rates away from zero, the balances' counts and the holdup
// tie's entries, the electrolyte sub-models' settings, and the vessel
// solved and integrated beside the same vessel on the apparent basis.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "models/reactors/vessel/vessel.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/models/reactors/vessel/vessel_test_support.h"

using namespace vessel_test;

// --- conformance -------------------------------------------------------------------------------
// The list asks for true components of the chemistry C1: the stirred
// tank's true balances ("ZQ_Eqn192" to "ZQ_Eqn195", "ZQ_Eqn202" to
// "ZQ_Eqn205") ...
VR_CONFORMANCE(REACTORBASE2_true_basis_cstr_liquid, (TrueBasis(Vessel("CSTR", "Liquid-Only", 1))));
VR_CONFORMANCE(REACTORBASE2_true_basis_cstr_vapour_liquid, (TrueBasis(Vessel("CSTR", "Vapor-Liquid", 1))));
// ... the pass-through product rows "ZQ_Eqn251" to "ZQ_Eqn253" ...
VR_CONFORMANCE(REACTORBASE2_true_basis_instantaneous_liquid, (TrueBasis(Vessel("Instantaneous", "Liquid-Only", 1))));
VR_CONFORMANCE(REACTORBASE2_true_basis_instantaneous_vapour_liquid,
               (TrueBasis(Vessel("Instantaneous", "Vapor-Liquid", 1))));
VR_CONFORMANCE(REACTORBASE2_true_basis_pfr_one_feed_liquid, (TrueBasis(Vessel("PFR", "Liquid-Only", 1))));
VR_CONFORMANCE(REACTORBASE2_true_basis_pfr_one_feed_vapour_liquid, (TrueBasis(Vessel("PFR", "Vapor-Liquid", 1))));
// ... and with two feeds the inlet electrolyte flashes PELIQI, PEFLASH2I.
VR_CONFORMANCE(REACTORBASE2_true_basis_pfr_two_feeds_liquid, (TrueBasis(Vessel("PFR", "Liquid-Only", 2))));
VR_CONFORMANCE(REACTORBASE2_true_basis_pfr_two_feeds_vapour_liquid, (TrueBasis(Vessel("PFR", "Vapor-Liquid", 2))));

namespace {

// Equations and non-zeros of the stirred tank's balances and holdups
// (block 168, "ZQ_Eqn189" to "ZQ_Eqn233").
std::pair<int, int> TankBlock(Vessel2& b) {
  int equations = 0, nonZeros = 0;
  for (const auto& e : b.model->EquationRecord().equations) {
    const int n = std::stoi(e.name.substr(6));
    if (n < 189 || n > 233) continue;
    ++equations;
    nonZeros += e.nonZeroCount;
  }
  return {equations, nonZeros};
}

}  // namespace

// Block 168 with n = 3 components in each phase option, the true basis
// beside the apparent one: TIMESCALER, KTC and TOL_MCP count as non-zeros,
// and GEN(c) twice in the true holdup tie.
TEST(ReactorVesselTrueBasis, TankBlockCounts) {
  const int n = 3;
  struct Row {
    const char* config;
    int equations, nonZeros;
  };
  for (const Row& r : {Row{"REACTORBASE2_cstr_vapour", 2 * n + 2, 11 * n + 3},
                       Row{"REACTORBASE2_true_basis_cstr_liquid", 3 * n + 2, 19 * n + 3},
                       Row{"REACTORBASE2_cstr_liquid", 2 * n + 2, 11 * n + 3},
                       Row{"REACTORBASE2_cstr_free_water", 2 * n + 6, 11 * n + 15},
                       Row{"REACTORBASE2_true_basis_cstr_vapour_liquid", 3 * n + 6, 24 * n + 16},
                       Row{"REACTORBASE2_cstr_vapour_liquid", 2 * n + 6, 16 * n + 16},
                       Row{"REACTORBASE2_cstr_three_phase", 2 * n + 11, 16 * n + 31},
                       Row{"REACTORBASE2_cstr_vapour_free_water", 2 * n + 11, 16 * n + 31}}) {
    SCOPED_TRACE(r.config);
    Vessel2 b(Case(r.config));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    b.names();
    EXPECT_EQ(TankBlock(b), std::make_pair(r.equations, r.nonZeros));
  }
}

// The true holdup tie MC(c) = MCP(c) (1 + GEN(c)) + TOL_MCP GEN(c) at
// MCP 2, GEN 0.5, TOL_MCP 0.001, MC 3.0005: residual 0, and the entries
// of MC, MCP, GEN, TOL_MCP and GEN again, in the tree's order.
TEST(ReactorVesselTrueBasis, HoldupTieEntries) {
  for (auto [config, name] : {std::pair{"REACTORBASE2_true_basis_cstr_liquid", "ZQ_Eqn193"},
                              std::pair{"REACTORBASE2_true_basis_cstr_vapour_liquid", "ZQ_Eqn203"}}) {
    SCOPED_TRACE(name);
    Vessel2 b(Case(config));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    b.names();
    b.set("MCP(\"BENZENE\")", 2.0);
    b.set("GEN(\"BENZENE\")", 0.5);
    b.set("TOL_MCP", 0.001);
    b.set("MC(\"BENZENE\")", 3.0005);
    EXPECT_NEAR(b.residual(name), 0.0, 1e-15);
    EXPECT_EQ(b.entries(name), (std::vector<double>{1.0, -1.5, -2.0, -0.5, -0.001}));
  }
}

// The pass-through types' product rows on the true basis replace
// F_OUT = FOUT, Z_OUT = ZOUT; the flow's entries: F_T gets -(1 - the sum
// of GEN), each GEN(c) gets F_T.
TEST(ReactorVesselTrueBasis, ProductRowsAndEntries) {
  Vessel2 b(Case("REACTORBASE2_true_basis_instantaneous_vapour_liquid"));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  std::vector<std::string> product;
  for (const std::string& n : b.names())
    if (n >= "ZQ_Eqn251" && n <= "ZQ_Eqn255") product.push_back(n);
  EXPECT_EQ(product, (std::vector<std::string>{"ZQ_Eqn251", "ZQ_Eqn252", "ZQ_Eqn252", "ZQ_Eqn252", "ZQ_Eqn253"}));
  const double fT = b.get("F_T"), gen = b.get("GEN(\"BENZENE\")") + b.get("GEN(\"TOLUENE\")") + b.get("GEN(\"WATER\")");
  ASSERT_NE(gen, 0.0);
  EXPECT_EQ(b.entries("ZQ_Eqn251"), (std::vector<double>{1.0, -(1.0 - gen), fT, fT, fT}));
}

// The electrolyte sub-models hold the vessel's phases and chemistry after
// one build, the inlet one also the true-component flag; a rebuild after a
// change of VALIDPHASES gives the new sub-models the same.  The vessel's
// assignments outrank the sub-model's own defaults ("Vapor-Liquid", "No").
TEST(ReactorVesselTrueBasis, SubModelSettingsFollowARebuild) {
  Vessel2 b(TrueBasis(Vessel("PFR", "Liquid-Only", 2)));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  ZQ_REACTORBASE2& m = *b.model;
  auto expect = [](ZQ_PROPS_EFLASH& e, const char* phases, const char* trueFlag) {
    EXPECT_STREQ(static_cast<const char*>(e.VALIDPHASES.v()), phases);
    EXPECT_STREQ(static_cast<const char*>(e.CHEMID.v()), "Chemistry.C1");
    EXPECT_EQ((*e.CHEMID).SOLUTIONS.v(), ZQ_IntSetValue(1, 1));  // the flowsheet's chemistry
    EXPECT_STREQ(static_cast<const char*>(e.TRUEFLAG.v()), trueFlag);
  };
  ASSERT_EQ(m.ZQ_PELIQI_SET1.v(), ZQ_IntSetValue(1, 1));
  ASSERT_EQ(m.ZQ_PELIQ_SET1.v(), ZQ_IntSetValue(1, 1));
  expect(m.PELIQI(1), "Liquid-Only", "Yes");
  expect(m.PELIQ(1), "Liquid-Only", "No");

  ASSERT_TRUE(b.fs.SetValue("M.VALIDPHASES", KRValue("Vapor-Liquid"))) << b.fs.Error();
  const zek::BuildResult r = b.fs.Build();
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(m.ZQ_PELIQI_SET1.v().SetSize(), 0);
  EXPECT_EQ(m.ZQ_PELIQ_SET1.v().SetSize(), 0);
  ASSERT_EQ(m.ZQ_PEFLASH2I_SET1.v(), ZQ_IntSetValue(1, 1));
  ASSERT_EQ(m.ZQ_PEFLASH2_SET1.v(), ZQ_IntSetValue(1, 1));
  expect(m.PEFLASH2I(1), "Vapor-Liquid", "Yes");
  expect(m.PEFLASH2(1), "Vapor-Liquid", "No");
}

namespace {

// A stirred tank of benzene and toluene on one basis or the other, fed
// 10 kmol/h.  Liquid contents: the feed at 60 C, QR 0 and LEVEL 1 m
// fixed.  Two-phase contents as in the apparent tank that flashes its
// feed: pressure driven (P = PIN - 0.5 bar), the feed at 80 C and 1.5 bar,
// T 95 C and LEVEL fixed, QR and VF_OUT free.  A dynamic liquid tank
// has its product flow fixed at the feed's instead of LEVEL.
struct Pair : SolvedTank {
  static bool TwoPhase(const char* phases) { return std::string(phases) == "Vapor-Liquid"; }
  Pair(const char* phases, bool trueBasis, bool dynamic = false)
      : SolvedTank("BENZENE\"TOLUENE\"", {"BENZENE", "TOLUENE"}, phases,
                   {TwoPhase(phases) ? FeedIn{10.0, 80.0, 1.5, {0.5, 0.5}} : FeedIn{10.0, 60.0, 3.0, {0.3, 0.7}}},
                   {}, {}, trueBasis) {
    const bool vl = TwoPhase(phases);
    const std::string sub = std::string(trueBasis ? (vl ? "PEFLASH2" : "PELIQ") : (vl ? "PFLASH2" : "PLIQ")) + "(1).";
    fix({{dynamic ? "F_OUT" : "LEVEL", dynamic ? 10.0 : 1.0}});
    if (vl) {
      EXPECT_TRUE(fs.SetValue("GLOBALPDRIVEN", KRValue(true))) << fs.Error();
      EXPECT_TRUE(fs.Build().ok);
      set("P_DROPR", 0.5);
      fix({{"T", 95.0}});
      EXPECT_TRUE(fs.SetSpec("M.VF_OUT", ZQ_Free)) << fs.Error();
      EXPECT_TRUE(fs.SetSpec("M.QR", ZQ_Free)) << fs.Error();
      guess({{"P", 1.0}, {"P_DROP", 0.5}, {"VF_OUT", 0.5}, {"VF", 0.05}, {"LF", 0.95}, {"X(\"BENZENE\")", 0.4},
             {"X(\"TOLUENE\")", 0.6}, {"Y(\"BENZENE\")", 0.6}, {"Y(\"TOLUENE\")", 0.4}, {"RHOL", 9.5},
             {"RHOV", 0.033}, {"M", 10.0}, {"ML", 9.9}, {"MV", 0.1}, {"VL", 1.05}, {"VV", 0.8},
             {"FL_OUT", 5.0}, {"FV_OUT", 5.0}, {"QR", 0.3}, {"Q", 0.3}, {"RHO", 0.06}, {"OUT_P.V", 16.0},
             {sub + "T", 95.0}, {sub + "P", 1.0}, {sub + "VF", 0.05}, {sub + "LF", 0.95}, {sub + "RHOL", 9.5},
             {sub + "RHOV", 0.033}});
    } else {
      fix({{"QR", 0.0}});
      set("P", 2.0);
      guess({{"T", 60.0}, {"RHOL", 9.5}, {"M", 10.0}, {"VL", 1.05}, {sub + "RHOL", 9.5}, {sub + "T", 60.0},
             {"RHO", 9.5}, {"OUT_P.V", 0.1}});
    }
    guess({{"MC(\"BENZENE\")", 4.0}, {"MC(\"TOLUENE\")", 6.0}, {"MCP(\"BENZENE\")", 4.0},
           {"MCP(\"TOLUENE\")", 6.0}});
  }
};

}  // namespace

// With the stand-in's chemistry (no reactions, GEN = 0) the true basis
// solves to the apparent basis's steady state, the apparent holdups equal
// to the true ones.
TEST(ReactorVesselTrueBasis, SteadyStateMatchesTheApparentBasis) {
  for (const char* phases : {"Liquid-Only", "Vapor-Liquid"}) {
    SCOPED_TRACE(phases);
    Pair apparent(phases, false), real(phases, true);
    ASSERT_STREQ(static_cast<const char*>(real.model->TRUECOMPS.v()), "Yes");
    const zek::SolveResult a = zek::SolveSteadyState(apparent.fs);
    ASSERT_TRUE(a.ok) << a.message;
    const zek::SolveResult t = zek::SolveSteadyState(real.fs);
    ASSERT_TRUE(t.ok) << t.message;
    for (const char* v : {"T", "P", "M", "E", "H_OUT", "F_OUT", "VL", "RHOL", "Q"})
      EXPECT_NEAR(real.get(v), apparent.get(v), 1e-8 * (1.0 + std::abs(apparent.get(v)))) << v;
    for (const char* c : {"BENZENE", "TOLUENE"}) {
      const std::string k = std::string("(\"") + c + "\")";
      EXPECT_NEAR(real.get("MC" + k), apparent.get("MC" + k), 1e-8) << c;
      EXPECT_NEAR(real.get("Z_OUT" + k), apparent.get("Z_OUT" + k), 1e-10) << c;
      EXPECT_EQ(real.get("GEN" + k), 0.0) << c;
      EXPECT_NEAR(real.get("MC" + k), real.get("MCP" + k), 1e-12) << c;
    }
  }
}

// From the same initial state (the true basis given MCP(c) and T, the
// apparent one MC(c) and the E the true start finds) both bases follow the
// same trajectory: a liquid of 6 kmol benzene and 4 kmol toluene at 40 C
// turning over to the feed, the product flow fixed at the feed's.
TEST(ReactorVesselTrueBasis, DynamicRunMatchesTheApparentBasis) {
  const double h = 0.1, mb = 6.0, mt = 4.0, t0 = 40.0;
  Pair apparent("Liquid-Only", false, true), real("Liquid-Only", true, true);
  EXPECT_EQ(real.spec("T"), ZQ_Initial);
  EXPECT_EQ(real.spec("E"), ZQ_Free);
  EXPECT_EQ(real.spec("MC(\"BENZENE\")"), ZQ_Free);
  EXPECT_EQ(apparent.spec("E"), ZQ_Initial);
  zek::IntegrationOptions o;
  o.method = zek::IntegrationOptions::Method::FixedEuler;
  o.step = h;
  real.set("MCP(\"BENZENE\")", mb);
  real.set("MCP(\"TOLUENE\")", mt);
  real.set("T", t0);
  real.guess({{"M", mb + mt}, {"VL", (mb + mt) / 9.5}, {"MC(\"BENZENE\")", mb}, {"MC(\"TOLUENE\")", mt},
              {"Z_OUT(\"BENZENE\")", 0.6}, {"Z_OUT(\"TOLUENE\")", 0.4}});
  zek::Integrator trueRun(real.fs, o);
  ASSERT_TRUE(trueRun.Start()) << trueRun.Report().message;
  EXPECT_NEAR(real.get("T"), t0, 1e-12);
  EXPECT_NEAR(real.get("MC(\"BENZENE\")"), mb, 1e-12);
  apparent.set("MC(\"BENZENE\")", mb);
  apparent.set("MC(\"TOLUENE\")", mt);
  apparent.set("E", real.get("E"));
  apparent.guess({{"T", t0}, {"M", mb + mt}, {"VL", (mb + mt) / 9.5}, {"Z_OUT(\"BENZENE\")", 0.6},
                  {"Z_OUT(\"TOLUENE\")", 0.4}});
  zek::Integrator apparentRun(apparent.fs, o);
  ASSERT_TRUE(apparentRun.Start()) << apparentRun.Report().message;
  EXPECT_NEAR(apparent.get("T"), t0, 1e-8);
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(trueRun.IntegrateTo(k * h)) << trueRun.Report().message;
    ASSERT_TRUE(apparentRun.IntegrateTo(k * h)) << apparentRun.Report().message;
    for (const char* v : {"T", "M", "E", "H_OUT", "VL", "MC(\"BENZENE\")", "MC(\"TOLUENE\")", "Z_OUT(\"BENZENE\")"})
      EXPECT_NEAR(real.get(v), apparent.get(v), 1e-7 * (1.0 + std::abs(apparent.get(v)))) << v;
  }
  // The contents move towards the feed.
  EXPECT_LT(real.get("Z_OUT(\"BENZENE\")"), 0.55);
  EXPECT_GT(real.get("T"), t0 + 1.0);
}

// The pass-through types on the true basis: with GEN = 0 the true total
// flow, the inflow and the product flow agree, and the product has the
// inflow's composition.  Benzene and toluene fed 10 kmol/h at 80 C and
// 1.5 bar (molar volume 0.1 m3/kmol), a duty of 0.1 GJ/h.
TEST(ReactorVesselTrueBasis, PassThroughTypesKeepTheInflow) {
  for (const char* rtype : {"Instantaneous", "PFR"}) {
    for (const char* phases : {"Liquid-Only", "Vapor-Liquid"}) {
      SCOPED_TRACE(testing::Message() << rtype << ", " << phases);
      const bool vl = std::string(phases) == "Vapor-Liquid";
      SolvedTank s("BENZENE\"TOLUENE\"", {"BENZENE", "TOLUENE"}, phases, {{10.0, 80.0, 1.5, {0.5, 0.5}}},
                   {{"RTYPE", KRValue(rtype)}}, {}, true);
      ASSERT_STREQ(static_cast<const char*>(s.model->TRUECOMPS.v()), "Yes");
      const std::string sub = std::string(vl ? "PEFLASH2" : "PELIQ") + "(1).";
      s.fix({{Feed("f1", "V"), 0.1}, {"QR", 0.1}});
      if (std::string(rtype) == "Instantaneous") s.set("P", 1.0);
      s.guess({{"T", 85.0}, {"RHOL", 9.5}, {"RHOV", 0.033}, {"VF", vl ? 0.1 : 0.0}, {"LF", vl ? 0.9 : 1.0},
               {"RHO", 5.0}, {"OUT_P.V", 0.2}, {"F_T", 10.0}, {"SOLMODE", 1.0}, {"TAU", 1.0}, {"FVOL", 1.0},
               {"FVOL0", 1.0}, {"RHOIN", 10.0}, {sub + "T", 85.0}, {sub + "RHOL", 9.5}, {sub + "RHOV", 0.033},
               {sub + "VF", vl ? 0.1 : 0.0}, {sub + "LF", vl ? 0.9 : 1.0}});
      const zek::SolveResult r = zek::SolveSteadyState(s.fs);
      ASSERT_TRUE(r.ok) << r.message;
      EXPECT_NEAR(s.get("F_T"), 10.0, 1e-9);
      EXPECT_NEAR(s.get("FOUT"), 10.0, 1e-12);
      EXPECT_NEAR(s.get("F_OUT"), 10.0, 1e-9);
      for (const char* c : {"BENZENE", "TOLUENE"}) {
        const std::string k = std::string("(\"") + c + "\")";
        EXPECT_NEAR(s.get("Z_OUT" + k), s.get("ZOUT" + k), 1e-12) << c;
        EXPECT_EQ(s.get("GEN" + k), 0.0) << c;
      }
      EXPECT_NEAR(s.get("H_OUT"), s.enthalpyIn + 0.1 / 10.0, 1e-9);
    }
  }
}

// TRUECOMPS "Yes" given by the user where the phases have no electrolyte
// flash: the ordinary sub-model and balances, no generation tie; the tank
// builds the apparent vessel's equations and solves to its state.
// "Vapor-Only" nitrogen at P 1 bar with a duty of 0.2 GJ/h.
TEST(ReactorVesselTrueBasis, ForcedWithoutAnElectrolyteFlashIsTheApparentVessel) {
  auto tank = [](Options more) {
    auto s = std::make_unique<SolvedTank>("NITROGEN\"", std::vector<const char*>{"NITROGEN"}, "Vapor-Only",
                                          std::vector<SolvedTank::FeedIn>{{10.0, 30.0, 3.0, {1.0}}}, std::move(more),
                                          Stubs{}, true);
    s->fix({{"P", 1.0}, {"QR", 0.2}});
    s->guess({{"T", 60.0}, {"RHOV", 0.04}, {"M", 0.07}, {"MC(\"NITROGEN\")", 0.07}, {"PVAP(1).RHOV", 0.04},
              {"PVAP(1).T", 60.0}, {"RHO", 0.04}, {"OUT_P.V", 25.0}});
    return s;
  };
  auto apparent = tank({}), forced = tank({{"TRUECOMPS", KRValue("Yes")}});
  ASSERT_STREQ(static_cast<const char*>(forced->model->TRUECOMPS.v()), "Yes");
  EXPECT_EQ(forced->model->ZQ_PVAP_SET1.v(), ZQ_IntSetValue(1, 1));
  EXPECT_EQ(forced->names(), apparent->names());
  const zek::SolveResult a = zek::SolveSteadyState(apparent->fs);
  ASSERT_TRUE(a.ok) << a.message;
  const zek::SolveResult f = zek::SolveSteadyState(forced->fs);
  ASSERT_TRUE(f.ok) << f.message;
  for (const char* v : {"T", "M", "E", "H_OUT", "F_OUT", "MC(\"NITROGEN\")"})
    EXPECT_EQ(forced->get(v), apparent->get(v)) << v;
}

// TRUECOMPS "Yes" given by the user where the list names no chemistry:
// the balances take the true form, but MC(c) and E keep specification 2,
// so a dynamic start has n initial conditions too many; the integrator's
// count names MC(c).
TEST(ReactorVesselTrueBasis, ForcedWithoutAChemistryHasSurplusInitialConditions) {
  SolvedTank s("BENZENE\"TOLUENE\"", {"BENZENE", "TOLUENE"}, "Liquid-Only", {{10.0, 60.0, 3.0, {0.3, 0.7}}},
               {{"TRUECOMPS", KRValue("Yes")}});
  ASSERT_STREQ(static_cast<const char*>(s.model->TRUECOMPS.v()), "Yes");
  EXPECT_EQ(s.model->ZQ_PELIQ_SET1.v(), ZQ_IntSetValue(1, 1));
  for (const char* v : {"MC(\"BENZENE\")", "MCP(\"BENZENE\")", "E"}) EXPECT_EQ(s.spec(v), ZQ_Initial) << v;
  EXPECT_EQ(s.spec("T"), ZQ_Free);
  s.fix({{"F_OUT", 10.0}, {"QR", 0.0}});
  s.set("P", 2.0);
  s.guess({{"T", 60.0}, {"RHOL", 9.5}, {"M", 10.0}, {"VL", 1.05}, {"RHO", 9.5}, {"OUT_P.V", 0.1}});
  zek::Integrator run(s.fs);
  ASSERT_FALSE(run.Start());
  const std::string& message = run.Report().message;
  for (const char* part : {"3 state(s)", "5 initial condition(s)", "M.MC(\"BENZENE\")", "M.MC(\"TOLUENE\")"})
    EXPECT_NE(message.find(part), std::string::npos) << part << ": " << message;
}
