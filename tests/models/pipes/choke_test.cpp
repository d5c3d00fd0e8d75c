// Gas pipes near the isothermal choke, as a user gives them: a pure gas at
// 30 C and 5 bar through 300 m of a level 0.1 m pipe, at a share of the
// isothermal choke flux of that pipe.  Each pipe follows its own law where
// that law has an answer, its outlet pressure the law's closed form, and
// is refused by name where it has none: the two-point pipes past the
// largest flux their two-point law passes, the five-point pipe past the
// isothermal choke its march cannot see.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "tests/models/input_list.h"
#include "tests/models/pipes/pipe_points.h"
#include "tests/models/regimes.h"

namespace {

using input_list::Row;
using input_list::Values;
using pipe_test::Join;
using pipe_test::VapourEnthalpy;
using pipe_test::Z;

// The pipe and its gas: `gas` at `t` C and `p` bar through `l` m of a
// level pipe of `d` m and roughness `rough` m.
struct Pipe {
  const char* gas;
  double t = 30.0, p = 5.0, l = 300.0, d = 0.1, rough = 4.5e-5;
};

// The closed forms of an isothermal ideal gas, from the package's density,
// viscosity and molar weight at the inlet: its mass flux G (kg/m2/s), the
// inlet's p/rho = c (m2/s2, the isothermal sound speed squared) and
// Churchill's factor f at the Reynolds number the models take, 999.89 G D
// / mu.  Pressures in Pa inside, in bar where they meet the models.
struct Gas {
  explicit Gas(const Pipe& pipe) : pipe(pipe) {
    const ferrant::PropertyPackage package(
        std::vector<const ferrant::ComponentData*>{ferrant::FindComponent(pipe.gas)});
    const std::vector<double> pure = {1.0};
    rho = package.VapourMassDensity(pipe.t, pipe.p, pure).v;
    mu = package.VapourViscosity(pipe.t, pure).v;
    mw = package.MolarWeight(pure).v;
    p1 = pipe.p * 1e5;
    c = p1 / rho;
  }
  double friction(double flux) const {
    return pipe_test::ChurchillFriction(999.89 * flux * pipe.d / mu, pipe.rough / pipe.d);
  }
  double fld(double flux) const { return friction(flux) * pipe.l / pipe.d; }
  // The flux whose factor is the one a given flux G(f) leads to.
  template <class Of>
  static double Settled(Of of) {
    double flux = 100.0;
    for (int k = 0; k < 100; ++k) flux = of(flux);
    return flux;
  }
  // The isothermal choke: the integral of dp + G^2 d(1/rho) + f G^2 /
  // (2 D rho) dx = 0 at rho = p / c reaches the outlet's sound speed sqrt(c)
  // where the inlet's M^2 = G^2 c / p1^2 meets fL/D = 1/M^2 - 1 + ln M^2.
  double chokeFlux() const {
    return Settled([&](double flux) { return chokeAt(fld(flux)); });
  }
  // The same at a given f L / D = a.
  double chokeAt(double a) const {
    double lo = 1e-12, hi = 1.0;  // M^2
    for (int k = 0; k < 200; ++k) {
      const double s = 0.5 * (lo + hi);
      if (s == lo || s == hi) break;
      (1.0 / s - 1.0 + std::log(s) > a ? lo : hi) = s;
    }
    return std::sqrt(lo) * p1 / std::sqrt(c);
  }
  // The two-point law: p1 - p2 = f L G^2 / (4 D) (1/rho1 + 1/rho2), the
  // mean of the two ends' friction, at rho = p / c.  In x = p2 / p1 it is
  // x (1 - x) / (1 + x) = f L G^2 c / (4 D p1^2), at most (sqrt 2 - 1)^2:
  // the law passes at most 2 (sqrt 2 - 1) p1 sqrt(D / (f L c)) at a
  // friction factor f.
  double lawLargestAt(double fld) const { return 2.0 * (std::sqrt(2.0) - 1.0) * p1 / std::sqrt(fld * c); }
  // The same at the factor of the flux it names.
  double lawLargestFlux() const {
    return Settled([&](double flux) { return lawLargestAt(fld(flux)); });
  }
  // The law's outlet (bar) at `flux`: the larger root, the one its answer
  // reaches from the inlet's pressure; NaN where it has none.
  double lawOutlet(double flux) const {
    const double k = fld(flux) * flux * flux * c / 4.0;  // Pa^2
    const double b = p1 * p1 - k, disc = b * b - 4.0 * k * p1 * p1;
    if (disc < 0.0) return std::nan("");
    return (b + std::sqrt(disc)) / (2.0 * p1) / 1e5;
  }
  // The isothermal integral's subsonic outlet (bar): (p1^2 - p2^2) / (2 c)
  // = G^2 (f L / (2 D) + ln(p1 / p2)), above the choke's p2 = G sqrt(c).
  double integralOutlet(double flux) const {
    const double a = fld(flux);
    double lo = flux * std::sqrt(c), hi = p1;
    for (int k = 0; k < 200; ++k) {
      const double p2 = 0.5 * (lo + hi);
      if (p2 == lo || p2 == hi) break;
      ((p1 * p1 - p2 * p2) / (2.0 * c) - flux * flux * (0.5 * a + std::log(p1 / p2)) > 0.0 ? lo : hi) = p2;
    }
    return lo / 1e5;
  }
  // The five-point march of the distributed pipe: each point's pressure
  // the one before less that point's friction over L / 5,
  // p_{i+1} = p_i - f (L/5) G^2 c / (2 D p_i); NaN where it falls to 0.
  double marchOutlet(double flux, int points = 5) const {
    double p = p1;
    const double step = fld(flux) / points * flux * flux * c / 2.0;
    for (int i = 0; i < points && p > 0.0; ++i) p -= step / p;
    return p > 0.0 ? p / 1e5 : std::nan("");
  }
  // kmol/h at a mass flux, on the flowsheet's PI.
  double flow(double flux) const { return flux * 3.141593 / 4.0 * pipe.d * pipe.d * 3600.0 / mw; }

  Pipe pipe;
  double rho, mu, mw, p1, c;
};

const Values kWall = {{"ANGLE", 0.0}, {"EFF", 1.0}, {"CERO_VEL", 122.0}};


// The pipe of `type` given its flow `f` (kmol/h) and its inlet as a user
// gives them.  PIPE_CDP2 names its stream members "IN_F_F", PIPE_CDP3 its
// holder's ports "IN_F.F", PIPE_CDP its own ports "IN_F.F" with the two
// fractions it carries to its outlet.
// `phases`: the phase option (a flashing set flashes the gas at each
// point, or at each end).
Row Given(const std::string& type, const Pipe& pipe, double f, const char* phases = "Vapor-Only") {
  const char* gas = pipe.gas;
  const Values geometry = Join({{"DIAM", pipe.d}, {"L", pipe.l}, {"RUFF", pipe.rough}}, kWall);
  Row r{.name = type, .type = nullptr, .components = std::string(gas) + "\""};
  if (type == "PIPE_INT") {
    r.type = "PIPE_INT";
    r.options = {{"NPTS", KRValue(5)}, {"VALIDPHASES", KRValue(phases)}};
    r.fixes = Join({{"IN_F.F", f}, {"IN_F.P", pipe.p}, {Z("IN_F.", gas), 1.0}, {"IN_F.FRAC", 1.0},
                    {"IN_F.H", VapourEnthalpy(gas, pipe.t)}, {"P_DROPIN", 0.0}},
                   geometry);
    return r;
  }
  if (type == "PIPE_CDP") {
    r.type = "PIPE_CDP";
    r.options = {{"VALIDPHASES", KRValue(phases)}};
    r.fixes = Join({{"IN_F.F", f}, {"IN_F.P", pipe.p}, {"IN_F.T", pipe.t}, {"IN_F.H", VapourEnthalpy(gas, pipe.t)},
                    {Z("IN_F.", gas), 1.0}, {"IN_F.FRAC", 1.0}, {"IN_F.FRAC_R", 0.0}, {"L_EQV", pipe.l}},
                   geometry);
    return r;
  }
  const bool ports = type == "PIPE_CDP3";
  r.type = ports ? "PIPE_CDP3" : "PIPE_CDP2";
  r.options = {{"VALIDPHASES", KRValue(phases)}};
  const std::string in = ports ? "IN_F." : "IN_F_";
  r.fixes = Join({{in + "F", f}, {in + "P", pipe.p}, {in + "T", pipe.t}, {in + "H", VapourEnthalpy(gas, pipe.t)},
                  {Z(in, gas), 1.0}, {in + "AV", 1.0}, {in + "SLIP", 1.0}, {"L_EQV", pipe.l}},
                 geometry);
  if (ports) r.fixes.push_back({"VOIDAGE", 1.0});
  return r;
}

struct Case {
  std::string type;
  const char* gas;
  double share;  // of the isothermal choke flux
  const char* phases = "Vapor-Only";
};
void PrintTo(const Case& k, std::ostream* os) { *os << k.type << " " << k.phases << " " << k.gas << " " << k.share; }
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string gas = info.param.gas;
  for (char& ch : gas)
    if (ch == '-') ch = '_';
  std::string phases = std::string(info.param.phases) == "Vapor-Only" ? "" : info.param.phases;
  for (char& ch : phases)
    if (ch == '-') ch = '_';
  // A share a millionth either side of the choke's, by its millionths.
  const long percent = std::lround(info.param.share * 100), ppm = std::lround((info.param.share - 1.0) * 1e6);
  const std::string nearChoke = percent == 100 && ppm != 0 ? (ppm < 0 ? "_less_" : "_more_") +
                                                                 std::to_string(std::labs(ppm)) + "ppm"
                                                           : "";
  return info.param.type + (phases.empty() ? "" : "_" + phases) + "_" + gas + "_" + std::to_string(percent) +
         nearChoke;
}

// How often `part` occurs in `text`.
int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

class NearTheChoke : public ::testing::TestWithParam<Case> {};

TEST_P(NearTheChoke, GivenValuesThatCannotBeAreRefusedByPath) {
  const Case& k = GetParam();
  const Pipe pipe{.gas = k.gas};
  const Gas gas(pipe);
  const Row r = Given(k.type, pipe, gas.flow(k.share * gas.chokeFlux()), k.phases);
  input_list::ExpectImpossibleGivenValuesRefusedByPath(r, k.type == "PIPE_CDP" ? zek::Phase::Initial
                                                                              : zek::Phase::Steady);
}

// The value "{}" fills after `before` in a refusal's text; NaN where there
// is none.
double ShownAfter(const std::string& message, const std::string& before) {
  const std::size_t at = message.find(before);
  return at == std::string::npos ? std::nan("") : std::strtod(message.c_str() + at + before.size(), nullptr);
}

// Solved where the pipe's law has an answer at the flux, its outlet the
// law's closed form within 1e-4 of the drop; refused by name where it has
// none.  PIPE_CDP, whose clock has no steady state, is started as a run.  The two-point law has an answer below its largest flux (0.867
// of the isothermal choke's at this pipe's f L / D of some 50, for each
// gas), the five-point march up to the choke, where the pipe refuses it.
TEST_P(NearTheChoke, SolvedByItsLawOrRefusedByName) {
  const Case& k = GetParam();
  const Pipe pipe{.gas = k.gas};
  const Gas gas(pipe);
  const double choke = gas.chokeFlux(), flux = k.share * choke;
  const bool twoPoint = k.type != "PIPE_INT";
  const Row r = Given(k.type, pipe, gas.flow(flux), k.phases);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  std::string m;
  const bool ok = regimes::SolvedOrStarted(s, k.type == "PIPE_CDP", m);
  const bool answered = twoPoint ? flux < gas.lawLargestFlux() : flux <= choke;
  if (answered) {
    ASSERT_TRUE(ok) << m;
    const double outlet = input_list::ValueAt(s.fs, k.type == "PIPE_CDP2" ? "OUT_P_P" : "OUT_P.P");
    const double law = twoPoint ? gas.lawOutlet(flux) : gas.marchOutlet(flux);
    EXPECT_NEAR(outlet, law, 1e-4 * (pipe.p - law));
    return;
  }
  EXPECT_FALSE(ok);
  const std::vector<std::string> said =
      twoPoint ? std::vector<std::string>{"M: past the two-point law's largest flux",
                                          "give it as several two-point pipes in series", "or as a PIPE_INT"}
               : std::vector<std::string>{"M: past the isothermal choke", "give a smaller flow, a larger DIAM"};
  for (const std::string& part : said) EXPECT_NE(m.find(part), std::string::npos) << part << "\n" << m;
  // Weighed by the start at the given inlet, whose values the start
  // settles: refused before Newton's first step.
  EXPECT_NE(m.find("no Newton step was taken"), std::string::npos) << m;
  // The five-point pipe's start says so (weighed at the given inlet, not
  // at a failed solve's last iterate nor at a converged answer), the
  // choke flux it names the closed form's at the friction factor of the
  // flux given (the pipe's, not the choke's) within 0.5 %, and its flow at
  // that flux alike.  The pipe is named once; no other choke or flux of
  // the pipe is named.  The two-point pipe alike: its start weighs the law
  // at the pipe's given state, the friction factor its points take at the
  // flux given, in place of what a failed solve's iterate (its friction
  // factors moved by its steps) would say; the largest flux it names is the closed form's at that
  // factor within 1e-5 (the six figures a message shows), and its flows
  // the given one's and that flux's.
  if (twoPoint) {
    const std::string law = "M: past the two-point law's largest flux";
    EXPECT_EQ(Occurrences(m, law), 1) << m;
    EXPECT_EQ(Occurrences(m, "kmol/h) passes "), 1) << m;
    EXPECT_EQ(m.find("M: choked at"), std::string::npos) << m;
    const std::string said = m.substr(std::min(m.find(law), m.size()));
    const double named = gas.lawLargestAt(gas.fld(flux));
    EXPECT_NEAR(ShownAfter(said, "its mass flux "), flux, 1e-5 * flux) << m;
    EXPECT_NEAR(ShownAfter(said, "kg/m2/s ("), gas.flow(flux), 1e-5 * gas.flow(flux)) << m;
    EXPECT_NEAR(ShownAfter(said, "kmol/h) passes "), named, 1e-5 * named) << m;
    const std::size_t passes = said.find("kmol/h) passes ");
    if (passes != std::string::npos) {
      EXPECT_NEAR(ShownAfter(said.substr(passes), "kg/m2/s ("), gas.flow(named), 1e-5 * gas.flow(named)) << m;
    }
    EXPECT_NEAR(ShownAfter(said, "f L_EQV / DIAM = "), gas.fld(flux), 1e-5 * gas.fld(flux)) << m;
    return;
  }
  {
    EXPECT_EQ(Occurrences(m, "M: past the isothermal choke"), 1) << m;
    EXPECT_EQ(Occurrences(m, "kmol/h) passes "), 1) << m;
    EXPECT_EQ(m.find("M: choked at"), std::string::npos) << m;
    const double named = gas.chokeAt(gas.fld(flux));
    EXPECT_NEAR(ShownAfter(m, "kmol/h) passes "), named, 5e-3 * named) << m;
    EXPECT_NEAR(ShownAfter(m, "(F_IN = "), gas.flow(flux), 1e-5 * gas.flow(flux)) << m;
    const std::size_t passes = m.find("kmol/h) passes ");
    if (passes != std::string::npos) {
      EXPECT_NEAR(ShownAfter(m.substr(passes), "kg/m2/s ("), gas.flow(named), 5e-3 * gas.flow(named)) << m;
    }
  }
}

// What models/pipes/README.md says of nitrogen's pipe: the two-point law
// passes at most 0.867 of the isothermal choke flux; the isothermal gas
// leaves at 2.45 and 1.44 bar at 0.9 and 0.98 of it, where the five-point
// pipe's solved drop falls short of the integral's by 12 % and 21 %.
TEST(NearTheChokeReadme, TheLawsDifferencesAreThoseTheReadmeGives) {
  const Pipe pipe{.gas = "N2"};
  const Gas gas(pipe);
  const double choke = gas.chokeFlux();
  EXPECT_NEAR(gas.lawLargestFlux() / choke, 0.867, 5e-4);
  for (const auto& [share, outlet, short_] : {std::tuple{0.9, 2.45, 0.12}, std::tuple{0.98, 1.44, 0.21}}) {
    SCOPED_TRACE(share);
    const double integral = gas.integralOutlet(share * choke);
    EXPECT_NEAR(integral, outlet, 5e-3);
    const Row r = Given("PIPE_INT", pipe, gas.flow(share * choke));
    input_list::Sheet s(r);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
    const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
    ASSERT_TRUE(solved.ok) << solved.message;
    const double drop = pipe.p - input_list::ValueAt(s.fs, "OUT_P.P");
    EXPECT_NEAR(1.0 - drop / (pipe.p - integral), short_, 5e-3);
  }
}

// Driven by its pressures, a two-point pipe discharging a gas below the
// law's peak ratio, x = p2 / p1 below sqrt(2) - 1 for the isothermal gas,
// takes the law's lower branch, where x (1 - x) / (1 + x) falls with x:
// its flow falls as the outlet's pressure does, where a real pipe chokes
// and passes the isothermal choke flux whatever the outlet below the
// choke's.  The law is what the pipe follows (models/pipes/README.md says
// so, with these figures): nitrogen from 5 bar through 300 m of 0.1 m
// discharging at 1, 0.5 and 0.25 bar passes 0.88, 0.69 and 0.51 of the
// law's largest flux, 0.76, 0.59 and 0.44 of the choke's, each on the
// law's closed form at the friction factor of the flux it passes.
TEST(DrivenPastThePeakRatio, TheLawsLowerBranchAsTheReadmeGives) {
  const Pipe pipe{.gas = "N2"};
  const Gas gas(pipe);
  const double choke = gas.chokeFlux(), largest = gas.lawLargestFlux();
  for (const char* type : {"PIPE_CDP2", "PIPE_CDP3"})
    for (const auto& [outlet, ofLargest, ofChoke] :
         {std::tuple{1.0, 0.88, 0.76}, std::tuple{0.5, 0.69, 0.59}, std::tuple{0.25, 0.51, 0.44}}) {
      SCOPED_TRACE(std::string(type) + " " + std::to_string(outlet));
      const double x = outlet / pipe.p;
      // The law's flux at x, its friction factor the flux's own.
      const double flux = Gas::Settled([&](double g) {
        return std::sqrt(x * (1.0 - x) / (1.0 + x) * 4.0 * gas.p1 * gas.p1 / (gas.fld(g) * gas.c));
      });
      EXPECT_NEAR(flux / largest, ofLargest, 5e-3);
      EXPECT_NEAR(flux / choke, ofChoke, 5e-3);
      const bool ports = std::string(type) == "PIPE_CDP3";
      Row r = Given(type, pipe, gas.flow(flux));
      r.options.push_back({"PDRIVEN", KRValue(true)});
      std::erase_if(r.fixes, [&](const auto& v) { return v.first == (ports ? "IN_F.F" : "IN_F_F"); });
      r.fixes.push_back({ports ? "OUT_P.P" : "OUT_P_P", outlet});
      input_list::Sheet s(r);
      ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
      const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
      ASSERT_TRUE(solved.ok) << solved.message;
      EXPECT_NEAR(input_list::ValueAt(s.fs, ports ? "IN_F.F" : "IN_F_F"), gas.flow(flux), 1e-4 * gas.flow(flux));
    }
}

// Given its outlet in place of its inlet, a two-point pipe has an inlet at
// every flow: p_in - p_out = f L G^2 / (4 D) (c / p_in + c / p_out) at the
// isothermal ideal gas's c has a root p_in however large G, its right side
// bounded as p_in grows.  So there is no largest flux to name where the
// start does not know the inlet: the pipe solves, past the largest flux of
// a 5 bar inlet, to the larger inlet the law gives.
TEST(NearTheChokeGivenItsOutlet, EveryFlowHasAnInlet) {
  const Pipe pipe{.gas = "N2"};
  const Gas gas(pipe);
  constexpr double kOut = 2.0;
  for (const char* type : {"PIPE_CDP2", "PIPE_CDP3"})
    for (double share : {1.3, 2.0}) {
      SCOPED_TRACE(std::string(type) + " " + std::to_string(share));
      const double flux = share * gas.chokeFlux();
      Row r = Given(type, pipe, gas.flow(flux));
      const bool ports = std::string(type) == "PIPE_CDP3";
      std::erase_if(r.fixes, [&](const auto& v) { return v.first == (ports ? "IN_F.P" : "IN_F_P"); });
      r.fixes.push_back({ports ? "OUT_P.P" : "OUT_P_P", kOut});
      input_list::Sheet s(r);
      ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
      const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
      ASSERT_TRUE(solved.ok) << solved.message;
      const double k = gas.fld(flux) * flux * flux * gas.c / 4.0, out = kOut * 1e5;  // Pa^2, Pa
      const double b = out + k / out, inlet = (b + std::sqrt(b * b + 4.0 * k)) / 2.0 / 1e5;
      EXPECT_GT(inlet, pipe.p);
      EXPECT_NEAR(input_list::ValueAt(s.fs, ports ? "IN_F.P" : "IN_F_P"), inlet, 1e-4 * (inlet - kOut));
    }
}

// A two-point pipe in reverse-flow mode (GLOBALRFLOW with PDRIVEN), its
// flow given and the pressure of the end the gas enters by at the pipe's
// 5 bar: flowing back (the flow below 0) its outlet's, forwards its
// inlet's.  The law is the same either way with the ends' roles turned,
// so the end it leaves by stands at the law's closed form from the
// entering end's pressure.  The pipe's own inlet (P_IN, RHO_IN, FTP_IN) is
// the end the gas enters by, its outlet port flowing back, so the law's
// refusal weighs that end: weighed from the inlet port at its lower
// pressure, a back flow at 0.9 of the largest flux (its k 0.81 of the
// law's largest, the inlet port at 0.64 of the outlet's pressure) would
// stand at twice the law's k and be refused, a state the law has.  Past
// the largest flux from the outlet's pressure a back flow is refused by
// the start, before Newton's first step, naming that flux once and saying
// that the end it enters by is the outlet; forwards likewise, from the
// inlet's.  Below it the end it leaves by starts from the pressure
// balance at the entering end's drop: hydrogen flowing back at half the
// flux, its inlet left at the type's start, ended on the law's lower root
// (0.246 bar where the upper root is 4.53).
struct Back {
  const char* type;
  const char* gas;
  double share;  // of the two-point law's largest flux from the entering end
  bool back;
};
void PrintTo(const Back& k, std::ostream* os) {
  *os << k.type << " " << k.gas << " " << k.share << (k.back ? " back" : " forwards");
}
std::string BackName(const ::testing::TestParamInfo<Back>& info) {
  std::string gas = info.param.gas;
  for (char& ch : gas)
    if (ch == '-') ch = '_';
  return std::string(info.param.type) + "_" + gas + "_" + std::to_string(std::lround(info.param.share * 100)) +
         (info.param.back ? "_back" : "_forwards");
}

class TwoPointReversible : public ::testing::TestWithParam<Back> {};

TEST_P(TwoPointReversible, SolvedByTheLawFromTheEnteringEndOrRefusedByName) {
  const Back& k = GetParam();
  const Pipe pipe{.gas = k.gas};
  const Gas gas(pipe);
  const double flux = k.share * gas.lawLargestFlux();
  const bool ports = std::string(k.type) == "PIPE_CDP3";
  const std::string in = ports ? "IN_F." : "IN_F_", out = ports ? "OUT_P." : "OUT_P_";
  Row r = Given(k.type, pipe, gas.flow(flux));
  r.options.insert(r.options.end(), {{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}});
  const double h = VapourEnthalpy(k.gas, pipe.t);
  r.fixes.insert(r.fixes.end(), {{out + "HREV", h}, {out + "ZREV(\"" + std::string(k.gas) + "\")", 1.0},
                                 {out + "TREV", pipe.t}, {out + "AVREV", 1.0}});
  if (k.back) {
    for (auto& [name, value] : r.fixes)
      if (name == in + "F") value = -value;
    std::erase_if(r.fixes, [&](const auto& v) { return v.first == in + "P"; });
    r.fixes.push_back({out + "P", pipe.p});
  }
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  const std::string leaving = k.back ? in + "P" : out + "P";
  if (flux < gas.lawLargestFlux()) {
    ASSERT_TRUE(solved.ok) << solved.message;
    const double law = gas.lawOutlet(flux);
    EXPECT_NEAR(input_list::ValueAt(s.fs, leaving), law, 1e-4 * (pipe.p - law));
    return;
  }
  const std::string& m = solved.message;
  ASSERT_FALSE(solved.ok);
  for (const char* part :
       {"M: past the two-point law's largest flux", "give it as several two-point pipes in series", "or as a PIPE_INT"})
    EXPECT_NE(m.find(part), std::string::npos) << part << "\n" << m;
  EXPECT_NE(m.find("no Newton step was taken"), std::string::npos) << m;
  EXPECT_EQ(solved.newton.iterations, 0) << m;
  const std::string law = "M: past the two-point law's largest flux";
  EXPECT_EQ(Occurrences(m, law), 1) << m;
  const std::string said = m.substr(std::min(m.find(law), m.size()));
  const double named = gas.lawLargestAt(gas.fld(flux));
  EXPECT_NEAR(ShownAfter(said, "kmol/h) passes "), named, 1e-5 * named) << m;
  EXPECT_NEAR(ShownAfter(said, "its mass flux "), flux, 1e-5 * flux) << m;
  if (!k.back) return;
  EXPECT_NE(m.find("(flowing back, from its outlet to its inlet: the end it enters by, whose pressure the figures "
                   "above take as the inlet's, is its outlet at M." + out + "P = 5 bar"),
            std::string::npos)
      << m;
}

std::vector<Back> BackRows() {
  std::vector<Back> out;
  for (const char* type : {"PIPE_CDP2", "PIPE_CDP3"})
    for (const char* gas : {"N2", "METHANE", "HYDROGEN"})
      for (double share : {0.5, 0.7, 0.9, 1.1, 1.5})
        for (bool back : {true, false}) out.push_back({type, gas, share, back});
  return out;
}
INSTANTIATE_TEST_SUITE_P(Pipes, TwoPointReversible, ::testing::ValuesIn(BackRows()), BackName);

std::vector<Case> Cases() {
  std::vector<Case> out;
  const std::vector<double> shares = {0.5, 0.8, 0.9, 0.98, 1.05, 1.3, 1.5, 2.0};
  for (const char* type : {"PIPE_CDP2", "PIPE_CDP3", "PIPE_CDP"})
    for (const char* gas : {"N2", "METHANE", "CARBON-DIOXIDE", "HYDROGEN"})
      for (double share : shares) out.push_back({type, gas, share});
  // The five-point pipe also at the choke flux itself, where the gas
  // reaches the sound speed just at the outlet (an answer), and a
  // millionth either side of it.
  std::vector<double> atTheChoke = shares;
  atTheChoke.insert(atTheChoke.end(), {1.0 - 1e-6, 1.0, 1.0 + 1e-6});
  for (const char* gas : {"N2", "METHANE", "CARBON-DIOXIDE", "HYDROGEN"})
    for (double share : atTheChoke) out.push_back({"PIPE_INT", gas, share});
  // The flashing sets, the gas all vapour at every point: the same march
  // and the same choke, the same law and its largest flux.
  for (const char* type : {"PIPE_INT", "PIPE_CDP2", "PIPE_CDP3", "PIPE_CDP"})
    for (const char* phases : {"Vapor-Liquid", "Vapor-Liquid-Liquid"})
      for (const char* gas : {"N2", "METHANE"})
        for (double share : std::string(type) == "PIPE_INT" ? atTheChoke : shares)
          out.push_back({type, gas, share, phases});
  return out;
}
INSTANTIATE_TEST_SUITE_P(Pipes, NearTheChoke, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
