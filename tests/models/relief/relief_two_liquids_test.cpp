// The relief block under "Vapor-Liquid-Liquid" with water beside toluene,
// benzene or n-hexane (30 and 70 in a hundred) at 3 bar relieved into 1
// bar: two liquids 5 K below the heteroazeotrope, the three phases at it
// (given by the feed's enthalpy, a tenth of the most vapour they hold),
// and 5 K above it (vapour beside the toluene-rich liquid; benzene and
// n-hexane all vapour there), through every flow method that offers the
// option.  Each row gives the README's
// list and nothing else and solves from the defaults within 30 Newton
// iterations (an all-vapour inlet through Leung-Grolmes, a method for a
// flashing liquid, is refused by name); its relieving state is set beside a three-phase flash of the
// test's own, made from the package's activities, vapour pressures,
// enthalpies and entropies: the inlet's temperature, phase fractions and
// liquids, the outlet on the feed's isenthalp, and the method's flux where
// a closed form gives one (the orifice law of the liquids' density; the
// DIERS omega method of the volumes on the three-phase isentrope; the
// Diener method's homogeneous flux of the volume curve through three
// points of that isentrope, for an inlet all vapour the ideal gas's
// nozzle as well).  The flow methods alone (the subcooled liquid's,
// Schmidt-Westphal, the frozen flow, the DIERS and Simpson HEM, the
// volume fit and Diener's) are given the two liquids as the block hands
// them over, solve from their defaults and run through a step of the
// inlet's pressure; given one liquid with a trace (water with toluene
// 1e-4, toluene with water 1e-4), they solve to the fluxes the block's
// trace rows are held to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/models/input_list.h"
#include "tests/models/relief/psv_base_grid.h"
#include "tests/models/relief/relief_test_support.h"
#include "tests/models/relief/trace_liquid.h"
#include "tests/support/holder_fluids.h"
#include "tests/support/two_liquid_runs.h"

namespace {

using input_list::Row;
using input_list::Values;
using input_list::ValueAt;

constexpr double kP = 3.0, kPOut = 1.0, kWaterShare = 0.3, kAreaRatio = 0.3;

std::string Of(const std::string& m, const char* c) { return m + "(\"" + c + "\")"; }

// --- the test's own flash of water (0) beside a hydrocarbon (1) ------------------------------

// One phase of the flash: its share of the feed's moles and its water
// fraction.
struct Phase {
  double share = 0.0, water = 0.0;
};
struct Flashed {
  double t = 0.0;
  Phase vapour, waterRich, oily;  // the liquids by which component they are rich in
  double h = 0.0, s = 0.0, massVolume = 0.0;
};

class WaterBeside {
 public:
  explicit WaterBeside(const char* other)
      : m_other(other),
        m_pkg({ferrant::FindComponent("WATER"), ferrant::FindComponent(other)}),
        m_nrtl({ferrant::FindComponent("WATER"), ferrant::FindComponent(other)}, ferrant::LiquidModel::kNrtl) {}
  const char* other() const { return m_other; }
  const ferrant::PropertyPackage& package() const { return m_pkg; }

  // The two liquids in equilibrium at T (water fractions of the
  // water-rich and the oily one): equal activities of each component,
  // by substitution from nearly pure liquids.
  std::pair<double, double> liquids(double t) const {
    double a = 0.999, b = 1e-3;
    for (int k = 0; k < 1000; ++k) {
      const auto ga = gamma(t, a), gb = gamma(t, b);
      const double a1 = 1.0 - (1.0 - b) * gb[1] / ga[1], b1 = a1 * ga[0] / gb[0];
      const bool settled = std::fabs(a1 - a) + std::fabs(b1 - b) < 1e-15;
      a = a1, b = b1;
      if (settled) break;
    }
    return {a, b};
  }
  // The pressure a liquid of water fraction x boils at T.
  double boiling(double t, double x) const {
    const auto g = gamma(t, x);
    return g[0] * x * psat(0, t) + g[1] * (1.0 - x) * psat(1, t);
  }
  // The temperature where the two liquids boil at P.
  double heteroazeotrope(double p) const {
    for (const auto& [at, t] : m_known)
      if (at == p) return t;
    const double t = Bisect([&](double t) { return boiling(t, liquids(t).first) - p; }, 0.0, 250.0);
    m_known.push_back({p, t});
    return t;
  }
  // The equilibrium of the feed at T and P.
  Flashed at(double t, double p) const {
    const double taz = heteroazeotrope(p);
    Flashed f;
    f.t = t;
    if (t <= taz) {
      const auto [a, b] = liquids(t);
      const double wet = std::clamp((kWaterShare - b) / (a - b), 0.0, 1.0);
      f.waterRich = {wet, a}, f.oily = {1.0 - wet, b};
      if (wet == 0.0) f.oily.water = kWaterShare;
      if (wet == 1.0) f.waterRich.water = kWaterShare;
      return fill(f, p);
    }
    // Vapour beside the liquid of the side of the heteroazeotrope's
    // vapour the feed lies on.
    const auto [a, b] = liquids(taz);
    const double yaz = gamma(taz, a)[0] * a * psat(0, taz) / p;
    const bool oily = kWaterShare < yaz;
    // A liquid of that side boils at P where it can; where none does at T
    // (each boils above P), the feed is vapour.
    const double lo = oily ? 0.0 : a, hi = oily ? b : 1.0;
    const bool boils = (boiling(t, lo) - p) * (boiling(t, hi) - p) <= 0.0;
    const double x = boils ? Bisect([&](double w) { return boiling(t, w) - p; }, lo, hi) : lo;
    const double y = gamma(t, x)[0] * x * psat(0, t) / p;
    const double vf = boils ? std::clamp((kWaterShare - x) / (y - x), 0.0, 1.0) : 1.0;
    f.vapour = {vf, vf == 1.0 ? kWaterShare : y};
    (oily ? f.oily : f.waterRich) = {1.0 - vf, x};
    return fill(f, p);
  }
  // The three phases at P with vapour fraction vf.
  Flashed threePhases(double p, double vf) const {
    const double t = heteroazeotrope(p);
    const auto [a, b] = liquids(t);
    const double y = gamma(t, a)[0] * a * psat(0, t) / p;
    Flashed f;
    f.t = t;
    f.vapour = {vf, y};
    const double wet = (kWaterShare - vf * y - (1.0 - vf) * b) / (a - b);
    f.waterRich = {wet, a}, f.oily = {1.0 - vf - wet, b};
    return fill(f, p);
  }
  // The most vapour the three phases hold at P: where a liquid runs out.
  double mostVapour(double p) const {
    const double t = heteroazeotrope(p);
    const auto [a, b] = liquids(t);
    const double y = gamma(t, a)[0] * a * psat(0, t) / p;
    // Water-rich liquid out: z = vf y + (1 - vf) b; oily out: z = vf y + (1 - vf) a.
    const double byWet = (kWaterShare - b) / (y - b), byOily = (kWaterShare - a) / (y - a);
    double vf = 1.0;
    for (double v : {byWet, byOily})
      if (v > 0.0 && v < vf) vf = v;
    return vf;
  }
  // The state of enthalpy h (or entropy s) at P.
  Flashed withEnthalpy(double h, double p) const { return withLevel(&Flashed::h, h, p); }
  Flashed withEntropy(double s, double p) const { return withLevel(&Flashed::s, s, p); }

  std::vector<double> gamma(double t, double x) const {
    const double c[2] = {x, 1.0 - x};
    const std::vector<ferrant::Deriv> g = m_nrtl.ActivityCoefficients(t, c);
    return {g[0].v, g[1].v};
  }
  double psat(int i, double t) const { return ferrant::VapourPressure(*m_pkg.components()[i], t); }
  double liquidEntropy(double t, const std::vector<double>& x) const { return m_nrtl.LiquidEntropy(t, x).v; }

 private:
  Flashed fill(Flashed f, double p) const {
    const double mw = m_pkg.MolarWeight(std::vector<double>{kWaterShare, 1.0 - kWaterShare}).v;
    f.h = f.s = f.massVolume = 0.0;
    if (f.vapour.share > 0.0) {
      const std::vector<double> y = {f.vapour.water, 1.0 - f.vapour.water};
      f.h += f.vapour.share * m_pkg.VapourEnthalpy(f.t, y).v;
      f.s += f.vapour.share * m_pkg.VapourEntropy(f.t, p, y).v;
      f.massVolume += f.vapour.share / m_pkg.VapourMolarDensity(f.t, p, y).v / mw;
    }
    for (const Phase* l : {&f.waterRich, &f.oily}) {
      if (l->share <= 0.0) continue;
      const std::vector<double> x = {l->water, 1.0 - l->water};
      f.h += l->share * m_pkg.LiquidEnthalpy(f.t, x).v;
      f.s += l->share * m_nrtl.LiquidEntropy(f.t, x).v;
      f.massVolume += l->share / m_pkg.LiquidMolarDensity(f.t, x).v / mw;
    }
    return f;
  }
  Flashed withLevel(double Flashed::*of, double level, double p) const {
    const double taz = heteroazeotrope(p);
    const Flashed low = threePhases(p, 0.0), high = threePhases(p, mostVapour(p));
    if (level < low.*of) return at(Bisect([&](double t) { return at(t, p).*of - level; }, taz - 150.0, taz), p);
    if (level > high.*of) return at(Bisect([&](double t) { return at(t, p).*of - level; }, taz, taz + 150.0), p);
    return threePhases(p, mostVapour(p) * (level - low.*of) / (high.*of - low.*of));
  }
  template <class F>
  static double Bisect(const F& f, double lo, double hi) {
    const bool rising = f(hi) > f(lo);
    for (int k = 0; k < 100; ++k) {
      const double mid = 0.5 * (lo + hi);
      ((f(mid) < 0.0) == rising ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
  }

  const char* m_other;
  ferrant::PropertyPackage m_pkg;   // the ideal liquid: the enthalpies, volumes, the vapour
  ferrant::PropertyPackage m_nrtl;  // with NRTL: the activities and the liquids' entropies
  mutable std::vector<std::pair<double, double>> m_known;  // pressures and their heteroazeotropes
};

// --- the rows -------------------------------------------------------------------------------

struct Method {
  const char* name;
  const char* tag;
  bool areaRatio;
};
const Method kMethods[] = {{"Incompressible Fluid", "incompressible", true},
                           {"Compressible Fluid", "compressible", true},
                           {"Ideal HEM (DIERS)", "hem_diers", false},
                           {"Ideal HEM (Simpson)", "hem_simpson", false},
                           {"Henry-Fauske Frozen", "henry_fauske", false},
                           {"Schmidt-Westphal", "schmidt_westphal", false},
                           {"Diener", "diener", true},
                           {"Leung-Grolmes", "leung_grolmes", false}};

// Where the inlet stands beside the heteroazeotrope at 3 bar.
enum class Side { Below, At, Above };
const char* Tag(Side s) { return s == Side::Below ? "two_liquids_5K_below" : s == Side::At ? "three_phases" : "5K_above"; }

// The inlet the row's list gives, by T (below and above) or by the feed's
// enthalpy (at, a tenth of the most vapour the three phases hold).
Flashed InletOf(const WaterBeside& w, Side side) {
  const double taz = w.heteroazeotrope(kP);
  if (side == Side::At) return w.threePhases(kP, 0.1 * w.mostVapour(kP));
  return w.at(side == Side::Below ? taz - 5.0 : taz + 5.0, kP);
}

void ExpectState(zek::Flowsheet& fs, const Flashed& f, const std::string& at, const std::string& vf,
                 const std::string& lf2, const std::string& x1, const std::string& x2, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(ValueAt(fs, at), f.t, 0.05) << "its temperature";
  EXPECT_NEAR(ValueAt(fs, vf), f.vapour.share, 2e-3) << "its vapour";
  // The block's second liquid is whichever the flash put there: the
  // liquids are set beside the flash's by their water.
  const double l2 = ValueAt(fs, lf2), w1 = ValueAt(fs, Of(x1, "WATER")), w2 = ValueAt(fs, Of(x2, "WATER"));
  const bool wet2 = w2 > w1;
  const Phase& second = wet2 ? f.waterRich : f.oily;
  EXPECT_NEAR(l2, second.share, 2e-3) << "the second liquid's share";
  if (second.share > 1e-3) {
    EXPECT_NEAR(wet2 ? w2 : w1, wet2 ? f.waterRich.water : f.oily.water, 2e-3) << "the second liquid's water";
  }
}

Row ReliefRow(const WaterBeside& w, const char* fluidTag, const Method& m, Side side, double flow = 100.0) {
  const Flashed in = InletOf(w, side);
  Values fixes = {{"IN_F.F", flow},
                  {"IN_F.P", kP},
                  {"IN_F.AV", 1.0},
                  {"OUT_P.P", kPOut},
                  {Of("IN_F.Z", "WATER"), kWaterShare},
                  {Of("IN_F.Z", w.other()), 1.0 - kWaterShare}};
  if (side == Side::At)
    fixes.push_back({"IN_F.H", in.h});
  else
    fixes.push_back({"T", in.t});
  if (m.areaRatio) fixes.push_back({"AREA_RATIO", kAreaRatio});
  if (std::string(m.name) == "Diener") fixes.insert(fixes.end(), {{"A0", 1e-3}, {"KV_DIENER", 40.0}});
  fixes.insert(fixes.end(), {{"D0", 0.125}, {"DI", 0.125}, {"D_O", 0.125}});
  Row row{.name = std::string(m.tag) + "_" + fluidTag + "_" + Tag(side), .type = "PSV_BASE",
          .components = std::string("WATER\"") + w.other() + "\"",
          .options = {{"FLOW_CALC", KRValue(m.name)}, {"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
          .fixes = fixes};
  const std::string method = m.name;
  row.answer = [w, in, method](zek::Flowsheet& fs) {
    ExpectState(fs, in, "T", "VF", "LF2", "X1", "X2", "the inlet");
    const Flashed out = w.withEnthalpy(in.h, kPOut);
    EXPECT_NEAR(ValueAt(fs, "T_OUT"), out.t, 0.05) << "the outlet on the feed's isenthalp";
    EXPECT_GT(ValueAt(fs, "FLUXABS"), 0.0);
    if (method == "Incompressible Fluid" && in.vapour.share == 0.0) {
      const double g = std::sqrt(2.0 / in.massVolume * (kP - kPOut) * 1e5 / (1.0 - kAreaRatio * kAreaRatio));
      EXPECT_NEAR(ValueAt(fs, "FLUXABS"), g, 1e-6 * g) << "the orifice law";
    }
    if (method == "Diener" && in.vapour.share > 0.0) {
      // An inlet that holds vapour flashes from its own pressure on: choked
      // at the homogeneous flux of the fit through this test's isentrope;
      // all vapour, and where that isentrope stays vapour down to the
      // fit's last point, at the ideal gas's nozzle (no approach factor;
      // 0.5 % for what three points and the inlet's exponent miss of the
      // expansion).
      EXPECT_EQ(ValueAt(fs, "FDIENER(1).CRITICAL_FLOW"), 1.0);
      const relief_test::FitPressures at = relief_test::FitPoints(kP, kP, kPOut);
      double v[3];
      bool vapour = true;
      for (int k = 0; k < 3; ++k) {
        const Flashed f = w.withEntropy(in.s, k == 0 ? at.p1 : k == 1 ? at.p2 : at.p3);
        v[k] = f.massVolume;
        vapour = vapour && f.vapour.share == 1.0;
      }
      const relief_test::FittedCurve curve = relief_test::CurveThrough(at, v);
      const double g = relief_test::HemMaximum(kP, at.p1, v[0], curve.alpha, curve.beta, kPOut).flux;
      EXPECT_NEAR(ValueAt(fs, "FLUXABS"), g, 1e-6 * g) << "the homogeneous flux of the fit";
      if (vapour && in.vapour.share == 1.0) {
        const std::vector<double> y = {in.vapour.water, 1.0 - in.vapour.water};
        const double k = w.package().VapourCp(in.t, y).v / w.package().VapourCv(in.t, y).v;
        const double gas = relief_test::CriticalMassFlux(k, kP * 1e5, 1.0 / in.massVolume);
        EXPECT_NEAR(ValueAt(fs, "FLUXABS"), gas, 5e-3 * gas) << "the ideal gas's nozzle";
      }
    }
    if (method == "Ideal HEM (DIERS)") {
      const double eta = 0.7, v0 = in.massVolume;
      const double v7 = w.withEntropy(in.s, eta * kP).massVolume;
      const double omega = std::max(1e-5, psv_grid::TwoPointOmega(v0, v7, eta));
      const double g = psv_grid::OmegaFlux(omega, kP * 1e5, v0, kPOut / kP);
      EXPECT_NEAR(ValueAt(fs, "FLUXABS"), g, 1e-3 * g) << "the omega method on the three-phase isentrope";
    }
  };
  return row;
}

struct FluidCase {
  const char* other;
  const char* tag;
};
const FluidCase kFluids[] = {{"TOLUENE", "water_toluene"}, {"BENZENE", "water_benzene"}, {"N-HEXANE", "water_hexane"}};

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const FluidCase& f : kFluids) {
    const WaterBeside w(f.other);
    for (const Method& m : kMethods)
      for (Side side : {Side::Below, Side::At, Side::Above}) rows.push_back(ReliefRow(w, f.tag, m, side));
  }
  return rows;
}

// The Leung-Grolmes method relieves a liquid that flashes: an inlet the
// test's flash finds all vapour (benzene and n-hexane 5 K above) is
// refused, naming the method, the inlet's vapour fraction and the method
// to choose instead.
bool LeungGrolmesAllVapour(const Row& r) {
  for (const FluidCase& f : kFluids)
    if (r.name == std::string("leung_grolmes_") + f.tag + "_" + Tag(Side::Above))
      return InletOf(WaterBeside(f.other), Side::Above).vapour.share == 1.0;
  return false;
}

class ReliefTwoLiquids : public ::testing::TestWithParam<Row> {};
TEST_P(ReliefTwoLiquids, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}
TEST_P(ReliefTwoLiquids, SolvesFromTheDefaultsToTheThreePhaseFlash) {
  if (LeungGrolmesAllVapour(GetParam())) {
    input_list::Sheet s(GetParam());
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, GetParam()));
    ASSERT_TRUE(s.square()) << s.error;
    const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
    EXPECT_FALSE(solved.ok);
    for (const char* said : {"M: FLOW_CALC \"Leung-Grolmes\" relieves a liquid that flashes", "all vapour, VF = 1",
                             "choose FLOW_CALC \"Compressible Fluid\""})
      EXPECT_NE(solved.message.find(said), std::string::npos) << said << " in: " << solved.message;
    return;
  }
  holder_fluids::ExpectSolvesFromItsDefaults(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Block, ReliefTwoLiquids, ::testing::ValuesIn(Rows()), input_list::NameOf);

// --- a run of each method: the feed's flow stepped 10 % up at relTol 1e-6 ---------------------

// Each method's row of the two liquids of water and toluene, the feed
// stepped from 100 to 110 kmol/h: the run's end beside the steady state
// solved apart.
// --- the methods alone, given the two liquids 5 K below the heteroazeotrope ---------------

// What a holder hands a method for the two liquids at T and P: the
// liquids (1 the toluene-rich one, 2 the water-rich one), their blend by
// BETA (the molar weight and enthalpy by BETA, the volume by BETA of the
// liquids' volumes), and the vapour that first forms from them at their
// bubble pressure PB, the phase factors P_SAT = PB = P (1 - VFACTOR).
struct TwoLiquidInlet {
  double t, p, pb, beta, vfactor;
  std::vector<double> x1, x2, y, z;
  double mwl, rhol, hl, mwv, rhov, hv, mw, s, sv, sl1, sl2;
};
TwoLiquidInlet TwoLiquidsAt(const WaterBeside& w, double p) {
  const ferrant::PropertyPackage& pkg = w.package();
  TwoLiquidInlet in;
  in.p = p;
  in.t = w.heteroazeotrope(kP) - 5.0;
  const Flashed f = w.at(in.t, p);
  const auto [a, b] = w.liquids(in.t);
  in.x1 = {b, 1.0 - b};
  in.x2 = {a, 1.0 - a};
  in.z = {kWaterShare, 1.0 - kWaterShare};
  in.beta = f.oily.share;
  in.pb = w.boiling(in.t, a);
  const double yw = w.gamma(in.t, a)[0] * a * w.psat(0, in.t) / in.pb;
  in.y = {yw, 1.0 - yw};
  in.vfactor = 1.0 - in.pb / p;
  const double mw1 = pkg.MolarWeight(in.x1).v, mw2 = pkg.MolarWeight(in.x2).v;
  in.mwl = in.beta * mw1 + (1.0 - in.beta) * mw2;
  in.rhol = 1.0 / (in.beta / pkg.LiquidMolarDensity(in.t, in.x1).v +
                   (1.0 - in.beta) / pkg.LiquidMolarDensity(in.t, in.x2).v);
  in.hl = in.beta * pkg.LiquidEnthalpy(in.t, in.x1).v + (1.0 - in.beta) * pkg.LiquidEnthalpy(in.t, in.x2).v;
  in.mwv = pkg.MolarWeight(in.y).v;
  in.rhov = pkg.VapourMolarDensity(in.t, in.pb, in.y).v;
  in.hv = pkg.VapourEnthalpy(in.t, in.y).v;
  in.mw = pkg.MolarWeight(in.z).v;
  in.sl1 = w.liquidEntropy(in.t, in.x1);
  in.sl2 = w.liquidEntropy(in.t, in.x2);
  in.s = in.beta * in.sl1 + (1.0 - in.beta) * in.sl2;
  in.sv = pkg.VapourEntropy(in.t, p, in.y).v;
  return in;
}
void Give(Values& v, const std::string& member, const std::vector<double>& x, const char* other) {
  v.push_back({Of(member, "WATER"), x[0]});
  v.push_back({Of(member, other), x[1]});
}

// A method's list under "Vapor-Liquid-Liquid", the inlet's phases those
// at kP and its pressure `p` (a step of P alone: what the phases give
// stays), into an exit a third of kP.
// The exit's flash the Diener method is given: its vapour share, and the
// vapour's and the liquids' molar densities and weights (the liquids
// blended as the inlet's).
struct ExitPhases {
  double vf, rhov, rhol, mwv, mwl;
};
Row AloneOf(const char* type, const TwoLiquidInlet& in, const ExitPhases& out, const char* other, double p,
            const std::string& tag);
Row AloneRow(const char* type, const WaterBeside& w, double p) {
  const TwoLiquidInlet in = TwoLiquidsAt(w, kP);
  const double exit = kP / 3.0;
  // The exit's flash on the inlet's isenthalp, its liquids blended as
  // the inlet's (its liquid's share and the area ratio no equation
  // reads under two liquids).
  const Flashed out = w.withEnthalpy(in.hl, exit);
  const ferrant::PropertyPackage& pkg = w.package();
  const double liquid = out.waterRich.share + out.oily.share;
  double mwl = 0.0, vl = 0.0;
  for (const Phase* l : {&out.waterRich, &out.oily}) {
    if (l->share <= 0.0) continue;
    const std::vector<double> x = {l->water, 1.0 - l->water};
    mwl += l->share / liquid * pkg.MolarWeight(x).v;
    vl += l->share / liquid / pkg.LiquidMolarDensity(out.t, x).v;
  }
  const std::vector<double> y = {out.vapour.water, 1.0 - out.vapour.water};
  return AloneOf(type, in,
                 {out.vapour.share, pkg.VapourMolarDensity(out.t, exit, y).v, 1.0 / vl, pkg.MolarWeight(y).v, mwl},
                 w.other(), p, "water_toluene_two_liquids_5K_below");
}
Row AloneOf(const char* type, const TwoLiquidInlet& in, const ExitPhases& out, const char* other, double p,
            const std::string& tag) {
  const double exit = kP / 3.0;
  const std::string t = type;
  Values v = {{"P", p}};
  const Values factors = {{"VFACTOR", in.vfactor}, {"L1FACTOR", 0.0}, {"L2FACTOR", 0.0}};
  auto liquids = [&] {
    Give(v, "X1", in.x1, other);
    Give(v, "X2", in.x2, other);
    v.push_back({"BETA", in.beta});
  };
  auto phases = [&] {
    if (t != "PSV_HEMD") v.push_back({"T", in.t});  // which it carries for its holder alone
    v.insert(v.end(), {{"MWL", in.mwl}, {"RHOL", in.rhol}, {"MWV", in.mwv}, {"RHOV", in.rhov}});
  };
  if (t == "PSV_SUBCOOLED" || t == "PSV_SW") {
    phases();
    v.insert(v.end(), {{"HL", in.hl}, {"HV", in.hv}});
    v.insert(v.end(), factors.begin(), factors.end());
    liquids();
    if (t == "PSV_SUBCOOLED") {
      v.push_back({"ETA", exit / kP});
    } else {
      v.insert(v.end(), {{"E0", 0.0}, {"ETA_A", exit / kP}});
      Give(v, "Y", in.y, other);
    }
  } else if (t == "PSV_SPECVOLC" || t == "PSV_HEMS") {
    v.insert(v.end(), {{"POUT", exit}, {"S_IN", in.s}, {"MW", in.mw}});
    v.insert(v.end(), factors.begin(), factors.end());
    Give(v, "Z", in.z, other);
    if (t == "PSV_HEMS") v.push_back({"INTEGRATION_POINTS", 40.0});
  } else if (t == "PSV_DIENER") {
    v.insert(v.end(), {{"POUT", exit}, {"S_IN", in.s}, {"MW", in.mw}, {"VFO", out.vf}, {"RHOVO", out.rhov},
                       {"RHOLO", out.rhol}, {"MWVO", out.mwv}, {"MWLO", out.mwl}, {"A0", 1e-3},
                       {"C_DIENER", 3.858e-10}, {"KV", 40.0}, {"INTEGRATION_POINTS", 40.0}});
    v.insert(v.end(), factors.begin(), factors.end());
    Give(v, "Z", in.z, other);
  } else {  // PSV_HFF, PSV_HEMD
    phases();
    v.insert(v.end(), {{"S_IN", in.s}, {"VF", 0.0}, {"ETA_A", exit / kP}});
    Give(v, "Z", in.z, other);
    if (t == "PSV_HEMD") {
      v.insert(v.end(), {{"LF", 1.0}, {"HEM_ETA", 0.7}});
    } else {
      // The liquids' entropies apart, which it mixes by BETA (and no LF:
      // the liquids' share is 1 - VF).
      v.insert(v.end(), {{"SV0", in.sv}, {"SL10", in.sl1}, {"SL20", in.sl2}, {"MW", in.mw}});
      Give(v, "Y", in.y, other);
      liquids();
    }
  }
  std::string name = t;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Row row{.name = name + "_" + tag, .type = type, .components = std::string("WATER\"") + other + "\"",
          .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
          .fixes = v,
          .balanced = false};
  return row;
}
const char* const kAloneTypes[] = {"PSV_SUBCOOLED", "PSV_SW",       "PSV_HFF",   "PSV_HEMD",
                                   "PSV_HEMS",      "PSV_SPECVOLC", "PSV_DIENER"};

class ReliefMethodsAloneTwoLiquids : public ::testing::TestWithParam<const char*> {};
TEST_P(ReliefMethodsAloneTwoLiquids, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(AloneRow(GetParam(), WaterBeside(kFluids[0].other), kP));
}
TEST_P(ReliefMethodsAloneTwoLiquids, SolveFromTheDefaults) {
  const WaterBeside w(kFluids[0].other);
  const Row r = input_list::WithinIterations(AloneRow(GetParam(), w, kP));
  input_list::ExpectListIsWhatTheModelNeeds(r);
}
INSTANTIATE_TEST_SUITE_P(Methods, ReliefMethodsAloneTwoLiquids, ::testing::ValuesIn(kAloneTypes));

// --- the methods alone, given one liquid with a trace -----------------------------------------

// One liquid of the relief block's trace rows under "Vapor-Liquid-Liquid"
// (water with toluene 1e-4, toluene with water 1e-4, at 3 bar, 25 and 80
// C, bubbling below the 1 bar exit), handed over as the block hands it:
// the carrier's liquid alone (liquid 2 the water-rich one, BETA 0 for
// water, 1 for toluene, the absent liquid given the same composition),
// the vapour that first forms from it at its bubble pressure PB (its
// density at the inlet's pressure), VFACTOR = 1 - PB / P.  Each method
// solves from its defaults to the flux the block's row is held to by
// hand (relief_trace::TraceHand): the liquid unflashed down to the exit
// through the subcooled liquid's, Schmidt-Westphal and the Simpson HEM,
// frozen flow of the liquid, the omega method on the test's isentrope,
// and through the Diener method the liquid through the valve's form
// resistance (the valve of 100 kmol/h).  The volume fit alone gives no
// flux, so it has no row here.
struct AloneTrace {
  const char* type;
  const char* method;  // FLOW_CALC's name of the block's method the type serves
};
const AloneTrace kAloneTraces[] = {{"PSV_SUBCOOLED", "Leung-Grolmes"}, {"PSV_SW", "Schmidt-Westphal"},
                                   {"PSV_HFF", "Henry-Fauske Frozen"}, {"PSV_HEMD", "Ideal HEM (DIERS)"},
                                   {"PSV_HEMS", "Ideal HEM (Simpson)"}, {"PSV_DIENER", "Diener"}};

std::vector<double> WaterFirst(const relief_trace::TraceCase& c, const std::vector<double>& x) {
  return c.inWater() ? x : std::vector<double>{x[1], x[0]};
}
Row AloneTraceRow(const AloneTrace& a, const relief_trace::TraceCase& c) {
  const relief_trace::TraceLiquid w = c.liquid();
  const ferrant::PropertyPackage& pkg = w.package();
  const relief_trace::TraceLiquid::State st = w.at(c.t, c.p);
  TwoLiquidInlet in;
  in.t = c.t;
  in.p = c.p;
  in.pb = w.bubble(c.t);
  in.vfactor = 1.0 - in.pb / c.p;
  in.z = WaterFirst(c, w.z());
  in.x1 = in.x2 = in.z;
  in.beta = c.inWater() ? 0.0 : 1.0;
  in.y = WaterFirst(c, st.y);
  in.mwl = pkg.MolarWeight(w.z()).v;
  in.rhol = pkg.LiquidMolarDensity(c.t, w.z()).v;
  in.hl = st.h;
  in.mwv = pkg.MolarWeight(st.y).v;
  in.rhov = pkg.VapourMolarDensity(c.t, c.p, st.y).v;
  in.hv = pkg.VapourEnthalpy(c.t, st.y).v;
  in.mw = in.mwl;
  in.s = in.sl1 = in.sl2 = st.s;
  in.sv = pkg.VapourEntropy(c.t, c.p, st.y).v;
  const double exit = kP / 3.0;
  const relief_trace::TraceLiquid::State out = w.isenthalp(st.h, exit);
  const ExitPhases outlet = {out.vf, pkg.VapourMolarDensity(out.t, exit, out.y).v,
                             pkg.LiquidMolarDensity(out.t, out.x).v, pkg.MolarWeight(out.y).v,
                             pkg.MolarWeight(out.x).v};
  char tag[80];
  std::snprintf(tag, sizeof tag, "%s_trace_1em4_%.0fC", c.inWater() ? "water_toluene" : "toluene_water", c.t);
  Row row = input_list::WithinIterations(AloneOf(a.type, in, outlet, "TOLUENE", c.p, tag));
  const std::string method = a.method;
  row.answer = [c, method](zek::Flowsheet& fs) {
    const relief_trace::Hand hand = relief_trace::TraceHand(method, c, kP / 3.0, kAreaRatio);
    EXPECT_NEAR(ValueAt(fs, "FLUX"), hand.flux, hand.rel * hand.flux) << hand.what;
  };
  return row;
}
std::vector<Row> AloneTraceRows() {
  std::vector<Row> rows;
  for (const char* carrier : {"WATER", "TOLUENE"})
    for (double t : {25.0, 80.0})
      for (const AloneTrace& a : kAloneTraces)
        rows.push_back(AloneTraceRow(a, {1e-4, t, kP, true, false, carrier}));
  return rows;
}
class ReliefMethodsAloneTrace : public ::testing::TestWithParam<Row> {};
TEST_P(ReliefMethodsAloneTrace, SolveFromTheDefaultsToTheMethodsFlux) {
  input_list::ExpectListIsWhatTheModelNeeds(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Methods, ReliefMethodsAloneTrace, ::testing::ValuesIn(AloneTraceRows()), input_list::NameOf);

std::vector<two_liquid_runs::Run> Runs() {
  std::vector<two_liquid_runs::Run> runs;
  const WaterBeside w(kFluids[0].other);
  const char* tag = kFluids[0].tag;
  for (const Method& m : kMethods)
    runs.push_back({ReliefRow(w, tag, m, Side::Below).name,
                    [w, tag, m](double flow) { return ReliefRow(w, tag, m, Side::Below, flow); }, "IN_F.F", 100.0,
                    0.1, {}, 0.0, {"M.SOLMODE"}});
  // The methods alone hold no state: their run is the flowsheet's, the
  // inlet's pressure stepped 10 % up.
  for (const char* type : kAloneTypes)
    runs.push_back({AloneRow(type, w, kP).name, [w, type](double p) { return AloneRow(type, w, p); }, "P", kP, 0.1,
                    {}});
  return runs;
}
class ReliefTwoLiquidRuns : public ::testing::TestWithParam<two_liquid_runs::Run> {};
TEST_P(ReliefTwoLiquidRuns, SettleAfterAStepAtTheSteadyStateSolvedApart) {
  two_liquid_runs::ExpectSettlesAtTheSteadyStateSolvedApart(GetParam(), 1e-6);
}
INSTANTIATE_TEST_SUITE_P(Steps, ReliefTwoLiquidRuns, ::testing::ValuesIn(Runs()), two_liquid_runs::NameOf);

}  // namespace
