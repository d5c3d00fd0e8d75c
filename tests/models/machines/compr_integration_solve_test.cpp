// The compression path integration solved through its compressor block:
// argon as an ideal gas of constant heat capacity, and benzene-toluene
// inside the two-phase region.
#include <gtest/gtest.h>
#include <strings.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek.h"
#include "tests/support/flood_test_support.h"
#include "tests/models/machines/compressor_block.h"

namespace {

constexpr double kCp = 20.786;  // argon's ideal-gas heat capacity, kJ/(kmol K)
constexpr double kMw = 39.948, kEff = 0.75, kTin = 25.0, kPin = 1.0, kPout = 3.0;
constexpr double kEps = 1e-5, kAbsolute = 273.15;
using ferrant::kGasConstant;

struct Path {
  const char* step;
  const char* method;
  int n;
};

// The pressures of the step rule, by hand.
std::vector<double> Pressures(const Path& path) {
  std::vector<double> p(path.n + 1);
  for (int i = 0; i <= path.n; ++i)
    p[i] = strcasecmp(path.step, "Equal DelP") == 0 ? kPin + i * (kPout - kPin) / path.n
                                                    : kPin * std::pow(1.25, i);
  p[path.n] = kPout;
  return p;
}

// The package's state of the mixture z at t °C and p bar: vapour alone,
// or split into liquid and vapour.
struct State {
  double vf = 1.0, h = 0.0, hl = 0.0, hv = 0.0, rho = 0.0, rhol = 0.0, rhov = 0.0, mwl = 0.0,
         mwv = 0.0;
  std::vector<double> x, y;
};

State PackageState(const ferrant::PropertyPackage& pkg, double t, double p,
                   const std::vector<double>& z, bool vapourOnly) {
  State s;
  s.x = s.y = z;
  if (!vapourOnly) {
    const ferrant::Split split = pkg.RachfordRice(t, p, z);
    s.vf = split.beta, s.x = split.x, s.y = split.y;
  }
  s.hv = pkg.VapourEnthalpy(t, s.y).v, s.hl = pkg.LiquidEnthalpy(t, s.x).v;
  s.rhov = pkg.VapourMolarDensity(t, p, s.y).v, s.rhol = pkg.LiquidMolarDensity(t, s.x).v;
  s.mwv = pkg.MolarWeight(s.y).v, s.mwl = pkg.MolarWeight(s.x).v;
  s.h = s.vf * s.hv + (1.0 - s.vf) * s.hl;
  s.rho = 1.0 / (s.vf / s.rhov + (1.0 - s.vf) / s.rhol);
  return s;
}

// An element of a member over the components: Of("X", "ARGON") is X("ARGON").
std::string Of(const std::string& member, const char* c) { return member + "(\"" + c + "\")"; }

ferrant::PropertyPackage Package(const std::vector<const char*>& names) {
  std::vector<const ferrant::ComponentData*> data;
  for (const char* c : names) data.push_back(ferrant::FindComponent(c));
  return ferrant::PropertyPackage(data);
}

struct Solver {
  // Builds the block on the named components (mole fractions z) and sets
  // start values, not specifications, along the path: at every point the
  // package's state at the given pressure and temperature, in the model's
  // point variables, in the property sub-models and at the block's ends.
  // Enthalpies and sub-model states left at their defaults disagree with
  // the start temperatures; the N method's first steps then fall onto the
  // isothermal root of an interval (N = 1, NR = 0, no head), which its
  // head equation, multiplied by NR, meets whatever the head.
  void build(const char* phases, const std::vector<const char*>& names,
             const std::vector<double>& z, const Path& path, const flood_test::Inputs& fixed,
             const std::vector<double>& pressures, const std::vector<double>& temperatures) {
    std::string list;
    for (const char* c : names) list += std::string(c) + "\"";
    const ferrant::PropertyPackage pkg = Package(names);
    fs.RegisterFactory("COMPRESSORBLOCK", compressor_block::Factory);
    fs.ComponentList("Default").SetComponents(list.c_str());
    block = static_cast<ZQ_COMPRESSORBLOCK*>(fs.AddModel("COMPRESSORBLOCK", "M"));
    ASSERT_NE(block, nullptr) << fs.Error();
    ASSERT_TRUE(fs.SetValue("M.VALIDPHASES", KRValue(phases)));
    ASSERT_TRUE(fs.SetValue("M.CI(1).NINTERVALS", KRValue(path.n)));
    ASSERT_TRUE(fs.SetValue("M.CI(1).INTEGRATIONSTEP", KRValue(path.step)));
    ASSERT_TRUE(fs.SetValue("M.CI(1).INTEGRATIONMETHOD", KRValue(path.method)));
    zek::BuildResult r = fs.Build();
    ASSERT_TRUE(r.ok) << r.error;
    flood_test::FixInputs(fs, fixed);
    const bool vapour = std::string(phases) == "Vapor-Only";
    const int last = path.n + 1;
    std::vector<State> states;
    for (int i = 1; i <= last; ++i) {
      const double p = pressures[i - 1], t = temperatures[i - 1];
      const State s = PackageState(pkg, t, p, z, vapour);
      states.push_back(s);
      const std::string at = "(" + std::to_string(i) + ")";
      start("CI(1).PRES" + at, p);
      start("CI(1).TEMP" + at, t);
      start("CI(1).RHO" + at, s.rho);
      start("CI(1).H" + at, s.h);
      start("CI(1).ZC" + at, p * 100.0 / (s.rho * 8.31433 * (t + kAbsolute)));
      // The sub-model of an interior point, the block's end flash at 1 and
      // n + 1.
      const std::string kind = vapour ? "PVAP" : "PFLASH2";
      const std::string sub = i == 1      ? kind + "(1,1)."
                              : i == last ? kind + "(1,2)."
                                          : "CI(1)." + kind + "(1," + std::to_string(i) + ").";
      start(sub + "T", t), start(sub + "P", p);
      start(sub + "HV", s.hv), start(sub + "RHOV", s.rhov), start(sub + "MWV", s.mwv);
      for (std::size_t c = 0; c < names.size(); ++c) start(sub + Of("Y", names[c]), s.y[c]);
      if (vapour) continue;
      start(sub + "VF", s.vf), start(sub + "LF", 1.0 - s.vf), start(sub + "VFW", s.vf);
      start(sub + "H", s.h), start(sub + "HL", s.hl), start(sub + "RHOL", s.rhol);
      start(sub + "MWL", s.mwl), start(sub + "RHOML", s.rhol * s.mwl);
      for (std::size_t c = 0; c < names.size(); ++c) {
        start(sub + Of("Z", names[c]), z[c]), start(sub + Of("X", names[c]), s.x[c]);
        start(sub + Of("K", names[c]), s.y[c] / s.x[c]);
      }
      // The model's phase variables at the point and, at the ends, the
      // suction or discharge ones: scalars named with `scalar` after the
      // member, composition elements with `open` before the component.
      auto phase = [&](const std::string& scalar, const std::string& open) {
        start("CI(1).VF" + scalar, s.vf), start("CI(1).LF" + scalar, 1.0 - s.vf);
        start("CI(1).HL" + scalar, s.hl), start("CI(1).HV" + scalar, s.hv);
        start("CI(1).RHOL" + scalar, s.rhol), start("CI(1).RHOV" + scalar, s.rhov);
        start("CI(1).MWL" + scalar, s.mwl), start("CI(1).MWV" + scalar, s.mwv);
        for (std::size_t c = 0; c < names.size(); ++c) {
          const std::string q = open + "\"" + names[c] + "\")";
          start("CI(1).X" + q, s.x[c]), start("CI(1).Y" + q, s.y[c]);
        }
      };
      phase(at, "(" + std::to_string(i) + ",");
      if (i == 1) phase("_IN", "_IN(");
      if (i == last) phase("_OUT", "_OUT(");
    }
    start("H_IN", states.front().h), start("H_OUT", states.back().h);
    start("RHO_IN", states.front().rho), start("RHO_OUT", states.back().rho);
    start("T_OUT", temperatures.back());
    // The interval values the start states imply, away from the
    // isothermal root (N = 1, NR = 0).
    const double mw = pkg.MolarWeight(z).v;
    for (int i = 1; i <= path.n; ++i) {
      const std::string at = "(" + std::to_string(i) + ")";
      const double n =
          std::log(pressures[i] / pressures[i - 1]) / std::log(states[i].rho / states[i - 1].rho);
      start("CI(1).N" + at, n);
      start("CI(1).NR" + at, (n - 1.0) / n);
      start("CI(1).HEAD" + at, kEff * (states[i].h - states[i - 1].h) * 1e6 / mw);
    }
  }
  void start(const std::string& path, double value) {
    ASSERT_TRUE(fs.SetValue("M." + path, KRValue(value))) << path << ": " << fs.Error();
  }
  double get(const std::string& path) {
    auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("M." + path));
    EXPECT_NE(q, nullptr) << path;
    return q ? q->Value() : NAN;
  }
  void solve() {
    zek::SolveResult r = zek::SolveSteadyState(fs);
    ASSERT_TRUE(r.ok) << r.message;
  }
  // POLYHEAD is the sum of the interval heads and the efficiency's share
  // of the enthalpy rise.
  void expectHeadIdentity(int n) {
    double heads = 0.0;
    for (int i = 1; i <= n; ++i) heads += get("CI(1).HEAD(" + std::to_string(i) + ")");
    EXPECT_NEAR(get("POLYHEAD"), heads, 1e-9 * std::abs(heads));
    EXPECT_NEAR(get("POLYHEAD"), get("PEFF") * (get("H_OUT") - get("H_IN")) * 1e6 / get("MW"),
                1e-7 * std::abs(heads));
  }
  zek::Flowsheet fs;
  ZQ_COMPRESSORBLOCK* block = nullptr;
};

// The absolute temperature at the end of an interval from `ta` over the
// pressure ratio r, by hand: the head of the method equals the
// efficiency's share of cp (T2 - T1), with Z R = the package's R.
double NextTemperature(const char* method, double ta, double r) {
  const double R = kGasConstant, effCp = kEff * kCp, lnr = std::log(r + kEps);
  if (std::string(method) == "Direct Method")
    return ta * (effCp + 0.5 * R * lnr) / (effCp - 0.5 * R * lnr);
  // N method: n from the pressure and (ideal-gas) density ratios, solved
  // for T2 by bisection.
  auto gap = [&](double t2) {
    const double n = lnr / std::log(r * ta / t2 + kEps), nr = (n - 1.0) / n;
    return effCp * (t2 - ta) - R * ta * (std::pow(r, nr) - 1.0) / nr;
  };
  double lo = ta * 1.0001, hi = ta * 3.0;
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (gap(lo) * gap(mid) <= 0.0 ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
}

// The temperatures along the path, °C, by hand.
std::vector<double> Temperatures(const Path& path, const char* method) {
  const std::vector<double> p = Pressures(path);
  std::vector<double> t = {kTin + kAbsolute};
  for (int i = 1; i <= path.n; ++i) t.push_back(NextTemperature(method, t.back(), p[i] / p[i - 1]));
  for (double& x : t) x -= kAbsolute;
  return t;
}

const flood_test::Inputs kArgon = {{"T_IN", kTin}, {"P_IN", kPin}, {"P_OUT", kPout},
                                   {"PEFF", kEff}, {"MW", kMw},    {"Z(\"ARGON\")", 1.0}};

TEST(SolvedPath, ArgonFollowsTheHandComputationForEachRuleAndMethod) {
  const Path paths[] = {{"Equal Delp", "Direct Method", 5},
                        {"Equal DelP", "N Method", 5},
                        {"equal pratio", "Direct Method", 5},
                        {"Equal PRatio", "N Method", 5}};
  for (const Path& path : paths) {
    SCOPED_TRACE(std::string(path.step) + ", " + path.method);
    Solver s;
    // The N method also holds on an isothermal path (N = 1, NR = 0, no
    // head): it starts from the direct method's temperatures; a straight
    // rise of 80 K serves the direct method.
    std::vector<double> start;
    if (std::string(path.method) == "N Method")
      start = Temperatures(path, "Direct Method");
    else
      for (int i = 0; i <= path.n; ++i) start.push_back(kTin + 80.0 * i / path.n);
    ASSERT_NO_FATAL_FAILURE(
        s.build("Vapor-Only", {"ARGON"}, {1.0}, path, kArgon, Pressures(path), start));
    ASSERT_NO_FATAL_FAILURE(s.solve());
    const std::vector<double> p = Pressures(path);
    const std::vector<double> expected = Temperatures(path, path.method);
    for (int i = 1; i <= path.n + 1; ++i) {
      const std::string at = "(" + std::to_string(i) + ")";
      EXPECT_NEAR(s.get("CI(1).PRES" + at), p[i - 1], 1e-9) << i;
      EXPECT_NEAR(s.get("CI(1).ZC" + at), kGasConstant / 8.31433, 1e-9) << i;
      EXPECT_NEAR(s.get("CI(1).TEMP" + at), expected[i - 1], 1e-6) << i;
    }
    EXPECT_NEAR(s.get("T_OUT"), s.get("CI(1).TEMP(" + std::to_string(path.n + 1) + ")"), 1e-9);
    if (strcasecmp(path.step, "Equal PRatio") == 0) {
      EXPECT_NEAR(s.get("CI(1).PRATIOLASTSTEP"), p[path.n] / p[path.n - 1], 1e-9);
    }
    s.expectHeadIdentity(path.n);
  }
}

// Benzene-toluene, half and half, compressed from 95 °C and 1 bar to
// 1.2 bar in five equal steps: about 48 % vapour throughout.  The
// temperatures of the direct method by hand, interval by interval from the
// package's states: the head by the mean of P / RHO at the interval's ends
// (Z R T of the ideal-gas form) equals the efficiency's share of the
// enthalpy rise.
TEST(SolvedPath, BenzeneTolueneInsideTheTwoPhaseRegion) {
  const Path path = {"Equal Delp", "Direct Method", 5};
  const std::vector<const char*> names = {"BENZENE", "TOLUENE"};
  const std::vector<double> z = {0.5, 0.5};
  const double pin = 1.0, pout = 1.2, tin = 95.0;
  const ferrant::PropertyPackage pkg = Package(names);
  const double mw = pkg.MolarWeight(z).v;
  std::vector<double> p, expected = {tin}, start;
  for (int i = 0; i <= path.n; ++i) p.push_back(pin + i * (pout - pin) / path.n);
  for (int i = 1; i <= path.n; ++i) {
    const State a = PackageState(pkg, expected.back(), p[i - 1], z, false);
    auto gap = [&](double t2) {
      const State b = PackageState(pkg, t2, p[i], z, false);
      const double head =
          0.5 * (p[i - 1] / a.rho + p[i] / b.rho) * 100.0 / mw * std::log(p[i] / p[i - 1] + kEps);
      return head - kEff * (b.h - a.h) * 1e6 / mw;
    };
    double lo = expected.back(), hi = expected.back() + 5.0;
    for (int k = 0; k < 100; ++k) {
      const double mid = 0.5 * (lo + hi);
      if (mid == lo || mid == hi) break;
      (gap(lo) * gap(mid) <= 0.0 ? hi : lo) = mid;
    }
    expected.push_back(0.5 * (lo + hi));
  }
  // Start temperatures rising 1.5 K a step.  The two-phase band is a few
  // kelvin wide, so the start's vapour fraction follows its temperature
  // closely: a start rising much slower than the answer condenses along
  // the path, and the density ratios of its iterates drive the exponent
  // N = ln(pressure ratio) / ln(density ratio) through its poles.
  for (int i = 0; i <= path.n; ++i) start.push_back(tin + 1.5 * i);
  Solver s;
  const flood_test::Inputs fixed = {{"T_IN", tin},
                                    {"P_IN", pin},
                                    {"P_OUT", pout},
                                    {"PEFF", kEff},
                                    {"MW", mw},
                                    {Of("Z", names[0]), z[0]},
                                    {Of("Z", names[1]), z[1]}};
  ASSERT_NO_FATAL_FAILURE(s.build("Vapor-Liquid", names, z, path, fixed, p, start));
  ASSERT_NO_FATAL_FAILURE(s.solve());
  for (int i = 1; i <= path.n + 1; ++i) {
    const std::string at = "(" + std::to_string(i) + ")";
    EXPECT_NEAR(s.get("CI(1).PRES" + at), p[i - 1], 1e-9) << i;
    EXPECT_NEAR(s.get("CI(1).TEMP" + at), expected[i - 1], 1e-6) << i;
    const State state = PackageState(pkg, expected[i - 1], p[i - 1], z, false);
    EXPECT_NEAR(s.get("CI(1).VF" + at), state.vf, 1e-6) << i;
    EXPECT_GT(state.vf, 0.4) << i;
    EXPECT_LT(state.vf, 0.5) << i;
  }
  s.expectHeadIdentity(path.n);

  // From the types' defaults and a user's guess of the discharge 10 K
  // above the suction, where the answer rises some 6 K: the start shoots
  // each point's temperature on its interval's efficiency, and the
  // discharge's through the block's end flash, into the band.
  zek::Flowsheet fs;
  fs.RegisterFactory("COMPRESSORBLOCK", compressor_block::Factory);
  fs.ComponentList("Default").SetComponents("BENZENE\"TOLUENE\"");
  ASSERT_NE(fs.AddModel("COMPRESSORBLOCK", "M"), nullptr) << fs.Error();
  ASSERT_TRUE(fs.SetValue("M.VALIDPHASES", KRValue("Vapor-Liquid")));
  ASSERT_TRUE(fs.Build().ok) << fs.Error();
  flood_test::FixInputs(fs, fixed);
  ASSERT_TRUE(fs.SetValue("M.T_OUT", KRValue(tin + 10.0)));
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_LE(r.newton.iterations, 15);
  for (int i = 1; i <= path.n + 1; ++i) {
    auto* t = dynamic_cast<ZQ_VarParam*>(fs.Find("M.CI(1).TEMP(" + std::to_string(i) + ")"));
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->Value(), expected[i - 1], 1e-6) << i;
  }
}

// The direct method's discharge temperature approaches the N method's as
// the intervals grow finer.
TEST(SolvedPath, DirectMethodApproachesTheNMethod) {
  auto discharge = [](const char* method, int n) {
    Solver s;
    const Path path = {"Equal DelP", method, n};
    std::vector<double> start = Temperatures(path, "Direct Method");
    s.build("Vapor-Only", {"ARGON"}, {1.0}, path, kArgon, Pressures(path), start);
    s.solve();
    return s.get("T_OUT");
  };
  const double nMethod = discharge("N Method", 5);
  const double coarse = discharge("Direct Method", 1), fine = discharge("Direct Method", 5);
  EXPECT_LT(std::abs(fine - nMethod), 0.2 * std::abs(coarse - nMethod));
}

// From the types' defaults, with only the block's inputs given: argon on
// the polytropic path of exponent 2 (an efficiency of 0.8) over a
// pressure ratio of 4, either the discharge temperature or the efficiency
// given.  For an ideal gas of constant heat capacity every interval has
// that exponent, so the path's head is the closed form
// n / (n - 1) R T1 / MW (r^((n - 1) / n) - 1) at any number of intervals,
// to the EPS (1e-5) the exponent's logarithms add to their ratios; the
// direct method's trapezoids come within 1e-2 of it at four intervals and
// 1e-3 at ten.  Where the efficiency is given, the user guesses a
// discharge temperature of 150 C.
TEST(SolvedPath, ArgonFromTheDefaultsMeetsThePolytropicClosedForm) {
  constexpr double kN = 2.0, kRatio = 4.0;
  const double nr = (kN - 1.0) / kN, t1 = kTin + kAbsolute;
  const double head = kN / (kN - 1.0) * kGasConstant * t1 / kMw * (std::pow(kRatio, nr) - 1.0);
  const double tOut = t1 * std::pow(kRatio, nr) - kAbsolute;
  const double efficiency = kN / (kN - 1.0) * kGasConstant / kCp;
  struct Case {
    Path path;
    bool efficiencyGiven;
    double tolerance;
  };
  std::vector<Case> cases;
  for (bool efficiencyGiven : {false, true}) {
    for (int n = 1; n <= 10; ++n) cases.push_back({{"Equal DelP", "N Method", n}, efficiencyGiven, kEps});
    for (int n = 1; n <= 6; ++n) cases.push_back({{"Equal PRatio", "N Method", n}, efficiencyGiven, kEps});
    cases.push_back({{"Equal DelP", "Direct Method", 4}, efficiencyGiven, 1e-2});
    cases.push_back({{"Equal DelP", "Direct Method", 10}, efficiencyGiven, 1e-3});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path.step) + ", " + c.path.method + ", " + std::to_string(c.path.n) +
                 (c.efficiencyGiven ? " intervals, efficiency given" : " intervals, discharge given"));
    zek::Flowsheet fs;
    fs.RegisterFactory("COMPRESSORBLOCK", compressor_block::Factory);
    fs.ComponentList("Default").SetComponents("ARGON\"");
    ASSERT_NE(fs.AddModel("COMPRESSORBLOCK", "M"), nullptr) << fs.Error();
    ASSERT_TRUE(fs.SetValue("M.VALIDPHASES", KRValue("Vapor-Only")));
    ASSERT_TRUE(fs.SetValue("M.CI(1).NINTERVALS", KRValue(c.path.n)));
    ASSERT_TRUE(fs.SetValue("M.CI(1).INTEGRATIONSTEP", KRValue(c.path.step)));
    ASSERT_TRUE(fs.SetValue("M.CI(1).INTEGRATIONMETHOD", KRValue(c.path.method)));
    ASSERT_TRUE(fs.Build().ok) << fs.Error();
    flood_test::Inputs inputs = {{"T_IN", kTin}, {"P_IN", kPin}, {"P_OUT", kPin * kRatio},
                                 {"MW", kMw},    {"Z(\"ARGON\")", 1.0}};
    if (c.efficiencyGiven)
      inputs.emplace_back("PEFF", efficiency);
    else
      inputs.emplace_back("T_OUT", tOut);
    flood_test::FixInputs(fs, inputs);
    if (c.efficiencyGiven) {
      ASSERT_TRUE(fs.SetValue("M.T_OUT", KRValue(150.0)));
    }
    const zek::SolveResult r = zek::SolveSteadyState(fs);
    ASSERT_TRUE(r.ok) << r.message;
    // From the ends' values alone within 15; from a guessed discharge
    // too, the start shooting the points' temperatures and the
    // discharge's over the guess on the efficiency (from the guess and
    // the line through it, 7 to 30).
    EXPECT_LE(r.newton.iterations, 15);
    auto get = [&](const std::string& path) {
      auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find("M." + path));
      return q ? q->Value() : NAN;
    };
    EXPECT_NEAR(get("POLYHEAD"), head, c.tolerance * head);
    if (c.efficiencyGiven)
      EXPECT_NEAR(get("T_OUT") + kAbsolute, tOut + kAbsolute, c.tolerance * (tOut + kAbsolute));
    else
      EXPECT_NEAR(get("PEFF"), efficiency, c.tolerance * efficiency);
  }
}

}  // namespace
