// The compression path integration solved through its compressor block:
// argon as an ideal gas of constant heat capacity, and benzene-toluene
// inside the two-phase region.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/base/components.h"
#include "platform/zek/zek.h"
#include "tests/models/column/flood_test_support.h"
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

struct Solver {
  void build(const char* phases, const char* components, const Path& path,
             const flood_test::Inputs& fixed, const std::vector<double>& pressures,
             const std::vector<double>& temperatures) {
    fs.RegisterFactory("COMPRESSORBLOCK", compressor_block::Factory);
    fs.ComponentList("Default").SetComponents(components);
    block = static_cast<ZQ_COMPRESSORBLOCK*>(fs.AddModel("COMPRESSORBLOCK", "M"));
    ASSERT_NE(block, nullptr) << fs.Error();
    ASSERT_TRUE(fs.SetValue("M.VALIDPHASES", KRValue(phases)));
    ASSERT_TRUE(fs.SetValue("M.CI(1).NINTERVALS", KRValue(path.n)));
    ASSERT_TRUE(fs.SetValue("M.CI(1).INTEGRATIONSTEP", KRValue(path.step)));
    ASSERT_TRUE(fs.SetValue("M.CI(1).INTEGRATIONMETHOD", KRValue(path.method)));
    zek::BuildResult r = fs.Build();
    ASSERT_TRUE(r.ok) << r.error;
    flood_test::FixInputs(fs, fixed);
    // Start values (not specifications) along the path.
    for (int i = 1; i <= path.n + 1; ++i) {
      const double p = pressures[i - 1], t = temperatures[i - 1];
      const std::string at = "(" + std::to_string(i) + ")";
      start("CI(1).PRES" + at, p);
      start("CI(1).TEMP" + at, t);
      start("CI(1).RHO" + at, p * 100.0 / (kGasConstant * (t + kAbsolute)));
      start("CI(1).ZC" + at, 1.0);
    }
    start("T_OUT", temperatures.back());
    // The interval values the start temperatures imply, away from the
    // isothermal root (N = 1, NR = 0).
    for (int i = 1; i <= path.n; ++i) {
      const std::string at = "(" + std::to_string(i) + ")";
      const double p1 = pressures[i - 1], p2 = pressures[i];
      const double t1 = temperatures[i - 1] + kAbsolute, t2 = temperatures[i] + kAbsolute;
      const double n = std::log(p2 / p1) / std::log(p2 / p1 * t1 / t2);
      start("CI(1).N" + at, n);
      start("CI(1).NR" + at, (n - 1.0) / n);
      start("CI(1).HEAD" + at, kEff * kCp * (t2 - t1) / kMw);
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
  if (std::string(method) == "Direct Method") return ta * (effCp + 0.5 * R * lnr) / (effCp - 0.5 * R * lnr);
  // N method: n from the pressure and (ideal-gas) density ratios, solved
  // for T2 by bisection.
  auto gap = [&](double t2) {
    const double n = lnr / std::log(r * ta / t2 + kEps), nr = (n - 1.0) / n;
    return effCp * (t2 - ta) - R * ta * (std::pow(r, nr) - 1.0) / nr;
  };
  double lo = ta * 1.0001, hi = ta * 3.0;
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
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

const flood_test::Inputs kArgon = {{"T_IN", kTin}, {"P_IN", kPin},        {"P_OUT", kPout},
                                   {"PEFF", kEff}, {"MW", kMw},           {"Z(\"ARGON\")", 1.0}};

TEST(SolvedPath, ArgonFollowsTheHandComputationForEachRuleAndMethod) {
  const Path paths[] = {{"Equal Delp", "Direct Method", 5},
                        {"Equal DelP", "N Method", 5},
                        {"equal pratio", "Direct Method", 5}};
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
    ASSERT_NO_FATAL_FAILURE(s.build("Vapor-Only", "ARGON\"", path, kArgon, Pressures(path), start));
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
    s.expectHeadIdentity(path.n);
  }
}

// The direct method's discharge temperature approaches the N method's as
// the intervals grow finer.
TEST(SolvedPath, DirectMethodApproachesTheNMethod) {
  auto discharge = [](const char* method, int n) {
    Solver s;
    const Path path = {"Equal DelP", method, n};
    std::vector<double> start = Temperatures(path, "Direct Method");
    s.build("Vapor-Only", "ARGON\"", path, kArgon, Pressures(path), start);
    s.solve();
    return s.get("T_OUT");
  };
  const double nMethod = discharge("N Method", 5);
  const double coarse = discharge("Direct Method", 1), fine = discharge("Direct Method", 5);
  EXPECT_LT(std::abs(fine - nMethod), 0.2 * std::abs(coarse - nMethod));
}

}  // namespace
