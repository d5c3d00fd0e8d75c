// The petroleum holders held at a given LEVEL (REBOILERZOR, and STAGEZOR's
// vessel, its last stage) fed a liquid 20 K below its bubble point at P.
// Each holds its phases as its own flash of its contents splits them, the
// vapour's share clipped at 0, and its vapour space above the level holds
// vapour at its density: its contents stand at or above the bubble point
// of their liquid.  With no vapour leaving (its flows bounded at 0) that
// liquid is all that enters, at its bubble point; a duty below the one
// that brings what enters there has no steady state.  The given values
// decide it: refused before any Newton step, naming the holder, its
// LEVEL, what enters, the bubble point, the duty and the least duty, and
// what to give instead.  Fed through a tee splitter, what enters is one
// the solve finds, and the failed solve's note says the same.  A duty
// just past the least (a kmol/h of vapour by the heat balance at the
// bubble point) solves from the defaults, at the hand's temperature and
// vapour.
// Fluids: water beside toluene or n-hexane, 30 and 70 in a hundred, at
// 1 atm under free water, the bubble point the heteroazeotrope (the
// test's own, Psat_W + Psat_HC = P; the package's activities dissolve a
// few thousandths, 0.5 K); propane, n-butane and n-pentane 30/40/30 at
// 10 bar and benzene beside toluene half and half at 1 atm under
// "Vapor-Liquid", the bubble point where the package's split first holds
// vapour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_messages.h"
#include "tests/models/input_list.h"
#include "tests/support/model_sheet.h"
#include "tests/support/water_toluene.h"

namespace {

using input_list::Row;
using input_list::Values;
using model_sheet::Join;
using water_toluene::Of;

constexpr double kFlow = 100.0;  // kmol/h
constexpr const char* kFreeWater = "Vapor-Liquid-FreeWater";

struct Fluid {
  const char* tag;
  std::vector<const char*> names;
  std::vector<double> z;
  double p;  // bar
  bool water() const { return std::string(names[0]) == "WATER"; }
  const char* phases() const { return water() ? kFreeWater : "Vapor-Liquid"; }
  std::string list() const {
    std::string l;
    for (const char* n : names) l += std::string(n) + "\"";
    return l;
  }
  ferrant::PropertyPackage package() const {
    std::vector<const ferrant::ComponentData*> c;
    for (const char* n : names) c.push_back(ferrant::FindComponent(n));
    return ferrant::PropertyPackage(c);
  }
  // The bubble point at p: the heteroazeotrope beside free water, else
  // where the package's split first holds vapour (bisected).
  double bubble() const {
    if (water()) return water_toluene::Heteroazeotrope(p, names[1]);
    const ferrant::PropertyPackage pkg = package();
    double lo = -150.0, hi = 300.0;
    for (int k = 0; k < 200; ++k) {
      const double mid = 0.5 * (lo + hi);
      if (mid == lo || mid == hi) break;
      (pkg.RachfordRice(mid, p, z).beta > 0.0 ? hi : lo) = mid;
    }
    return 0.5 * (lo + hi);
  }
  // The first vapour at the bubble point `t`: the water's vapour
  // pressure's share beside the hydrocarbon's, else the package's K z.
  std::vector<double> firstVapour(double t) const {
    std::vector<double> y(z.size());
    if (water()) {
      y[0] = water_toluene::Psat("WATER", t) / p;
      y[1] = 1.0 - y[0];
      return y;
    }
    const std::vector<ferrant::Deriv> k = package().KValues(t, p, z);
    double sum = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i) sum += y[i] = k[i].v * z[i];
    for (double& e : y) e /= sum;
    return y;
  }
  double liquid(double t, const std::vector<double>& x) const { return package().LiquidEnthalpy(t, x).v; }
  // The heat that boils a kmol of the first vapour at `t` (the package's
  // liquid enthalpies mix ideally).
  double latent(double t) const {
    const std::vector<double> y = firstVapour(t);
    return package().VapourEnthalpy(t, y).v - liquid(t, y);
  }
  double feedT() const { return bubble() - 20.0; }
  double feedH() const { return liquid(feedT(), z); }
  // The least duty, all that enters brought to the bubble point `t`.
  double least(double t) const { return kFlow * (liquid(t, z) - feedH()); }
  Values stream(const std::string& port) const {
    Values v = {{port + ".F", kFlow}, {port + ".H", feedH()}};
    for (std::size_t i = 0; i < names.size(); ++i) v.push_back({Of(port + ".Z", names[i]), z[i]});
    return v;
  }
};
const Fluid kFluids[] = {{"water_toluene", {"WATER", "TOLUENE"}, {0.3, 0.7}, 1.01325},
                         {"water_hexane", {"WATER", "N-HEXANE"}, {0.3, 0.7}, 1.01325},
                         {"propane_butane_pentane_10bar", {"PROPANE", "N-BUTANE", "N-PENTANE"}, {0.3, 0.4, 0.3}, 10.0},
                         {"benzene_toluene_1atm", {"BENZENE", "TOLUENE"}, {0.5, 0.5}, 1.01325}};

// The duty that boils a kmol/h of vapour past the least, by the heat
// balance at the bubble point.
double JustPast(const Fluid& f) { return f.least(f.bubble()) + f.latent(f.bubble()); }

enum class Holder { Reboiler, Stage };
struct Case {
  const Fluid* fluid;
  Holder holder;
  bool past;  // QR just past the least, or 0
};
bool Reboiler(const Case& c) { return c.holder == Holder::Reboiler; }
const char* LevelOf(const Case& c) { return Reboiler(c) ? "0.5" : "0.3"; }

// The holder's answer by hand: all that enters leaves as liquid beside
// the vapour the heat balance gives.  Beside free water at the
// heteroazeotrope, its first vapour's: V = (QR - least) / latent; else
// the package's flash of what enters at the duty.
void ExpectHandAnswer(zek::Flowsheet& fs, const Case& c) {
  const Fluid& f = *c.fluid;
  auto at = [&](const std::string& path) { return input_list::ValueAt(fs, path); };
  const double qr = JustPast(f), t = at("T");
  const double vapour = Reboiler(c) ? at("OUT_VAP.F") : at("FV_OUT");
  if (f.water()) {
    EXPECT_NEAR(t, f.bubble(), 0.5) << "the heteroazeotrope";
    const double asked = (qr - f.least(t)) / f.latent(t);
    EXPECT_NEAR(vapour, asked, 2e-2 * asked);
  } else {
    const ferrant::PropertyPackage pkg = f.package();
    const double flashed = pkg.TemperatureOfEnthalpy(f.feedH() + qr / kFlow, f.p, f.z, f.bubble());
    EXPECT_NEAR(t, flashed, 1e-5);
    EXPECT_NEAR(vapour, kFlow * pkg.RachfordRice(flashed, f.p, f.z).beta, 1e-5 * kFlow);
  }
  EXPECT_NEAR(at("LEVEL"), std::atof(LevelOf(c)), 1e-9);
}

Row RowOf(const Case& c) {
  const Fluid& f = *c.fluid;
  const double qr = c.past ? JustPast(f) : 0.0;
  const std::string name = std::string(Reboiler(c) ? "reboilerzor" : "stagezor") + "_" + f.tag +
                           (c.past ? "_just_past_the_least_duty" : "_at_no_duty");
  Row r;
  if (Reboiler(c)) {
    r = Row{.name = name,
            .type = "REBOILERZOR",
            .components = f.list(),
            .options = {{"VALIDPHASES", KRValue(f.phases())}},
            .fixes = Join({f.stream("IN_LIQ"),
                           {{"P", f.p}, {"LEVEL", 0.5}, {"DIAM", 1.0}, {"HT", 2.0}, {"V", M_PI / 2}, {"QR", qr}}})};
    r.listed = {"every option", "a steady state", R"(HEATOPT "Constant duty")"};
  } else {
    Values none = {{"IN_LIQ.F", 0.0}, {"IN_LIQ.H", 0.0}, {"P", f.p}, {"LEVEL", 0.3}, {"QR", qr}};
    for (std::size_t i = 0; i < f.names.size(); ++i) none.push_back({Of("IN_LIQ.Z", f.names[i]), f.z[i]});
    r = Row{.name = name,
            .type = "STAGEZOR",
            .components = f.list(),
            .options = {{"VALIDPHASES", KRValue(f.phases())}, {"STAGENUMBER", KRValue(3)}},
            .stubs = {{"FON", "f1"}, {"LIQDRAW", "d1"}},
            .fixes = Join({f.stream("FON.CONNECTION(\"f1\")"), none})};
    r.listed = {"every stage", "every stage but the top", "the last stage", R"(HEATOPT "Constant duty")"};
  }
  if (c.past) r.answer = [c](zek::Flowsheet& fs) { ExpectHandAnswer(fs, c); };
  return r;
}

std::vector<Case> Cases() {
  std::vector<Case> v;
  for (const Fluid& f : kFluids)
    for (Holder h : {Holder::Reboiler, Holder::Stage})
      for (bool past : {false, true}) v.push_back({&f, h, past});
  return v;
}
std::string CaseName(const ::testing::TestParamInfo<Case>& i) { return RowOf(i.param).name; }
void PrintTo(const Case& c, std::ostream* os) { *os << RowOf(c).name; }

double After(const std::string& message, const std::string& part) {
  const size_t at = message.find(part);
  return at == std::string::npos ? NAN : std::strtod(message.c_str() + at + part.size(), nullptr);
}

// What the refusal, or the failed solve's note, says: the holder, its
// duty short of the least, all that enters, the bubble point (the
// hand's), the LEVEL, the least duty (the hand's at the bubble point
// named) and what to give instead.
void ExpectNamed(const std::string& m, const Case& c) {
  const Fluid& f = *c.fluid;
  const std::string named = std::string("M: the ") + (Reboiler(c) ? "reboiler" : "stage") +
                            "'s contents stay below their bubble point: its duty QR = 0 GJ/h falls short of the ";
  ASSERT_NE(m.find(named), std::string::npos) << m;
  const double bubble = After(m, "to its bubble point of ");
  EXPECT_NEAR(bubble, f.bubble(), 0.5) << m;
  const double least = f.least(bubble);
  EXPECT_NEAR(After(m, named), least, 1e-3 * std::fabs(least)) << m;
  EXPECT_NEAR(After(m, "the heat balance there asks for "), -least / f.latent(bubble),
              2e-2 * least / f.latent(bubble))
      << m;
  for (const std::string& part :
       {std::string("GJ/h that bring all that enters it, 100 kmol/h, to its bubble point of "),
        "C at P = " + zek::ShownNumber(f.p) + " bar",
        std::string("in the room above the liquid its LEVEL = ") + LevelOf(c) + " m leaves",
        std::string(" kmol/h of vapour, below 0"), "Give a duty above " + zek::ShownNumber(After(m, named)) + " GJ/h",
        std::string(", feeds that bring more heat"),
        std::string("a stirred tank, REACTORBASE2, under VALIDPHASES ") +
            (f.water() ? "\"Liquid-FreeWater\"" : "\"Liquid-Only\"") + ")"})
    EXPECT_NE(m.find(part), std::string::npos) << part << " in: " << m;
}

class SubcooledAtLevel : public ::testing::TestWithParam<Case> {};

TEST_P(SubcooledAtLevel, RefusedBeforeAnyStepOrSolvedToTheHand) {
  const Case& c = GetParam();
  const Row r = RowOf(c);
  if (c.past) {
    input_list::ExpectListIsWhatTheModelNeeds(input_list::WithinIterations(r));
    return;
  }
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  ASSERT_FALSE(solved.ok) << "T = " << input_list::ValueAt(s.fs, "T");
  EXPECT_EQ(solved.newton.iterations, 0) << solved.message;
  ASSERT_EQ(solved.message.rfind("given values that cannot be together:\n  ", 0), 0u) << solved.message;
  ExpectNamed(solved.message, c);
  // A run's assembly, whose holdups are its states, refuses nothing of it.
  input_list::Sheet run(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(run, r));
  ASSERT_TRUE(run.build()) << run.error;
  zek::Assembly a(run.fs, zek::Phase::Step);
  (void)a.Assemble();
  EXPECT_EQ(a.Error().find("stay below their bubble point"), std::string::npos) << a.Error();
}
TEST_P(SubcooledAtLevel, GivenValuesThatCannotBeAreRefusedByPath) {
  const Case& c = GetParam();
  input_list::ExpectImpossibleGivenValuesRefusedByPath(RowOf(c), zek::Phase::Steady,
                                                       c.past ? std::string()
                                                              : std::string("M: the ") +
                                                                    (Reboiler(c) ? "reboiler" : "stage") +
                                                                    "'s contents stay below their bubble point");
}
TEST_P(SubcooledAtLevel, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(RowOf(GetParam())); }
INSTANTIATE_TEST_SUITE_P(Holders, SubcooledAtLevel, ::testing::ValuesIn(Cases()), CaseName);

// The room above the level, from the vessel's shape: a horizontal
// reboiler (its top its DIAM of 1 m) or one with hemispherical heads (V
// the shape's, pi/4 2 m + pi/6 m3) at LEVEL 0.5 m is refused as the
// vertical flat one is; one whose V is short of its shape's (1 m3 of
// pi/2) is not the given values' to decide, how much of V the level
// fills unknown before the level routine: its given values pass, and the
// solve finds no answer.  The start's walk finds the routine's liquid
// volume at the level, some 0.39 m3, room below V, and the failed solve
// says what the refusal says; beside free water it names the last
// iterate instead, its liquid filling V below its bubble point.
struct Shape {
  const char* name;
  const char* orientation;
  const char* heads;
  double v;  // m3
  bool decided;
};
const Shape kShapes[] = {{"horizontal", "Horizontal", "Flat", M_PI / 2, true},
                         {"hemispherical_heads", "Vertical", "Hemispherical", M_PI / 2 + M_PI / 6, true},
                         {"v_short_of_its_shape", "Vertical", "Flat", 1.0, false}};
TEST(SubcooledAtLevelShapes, RefusedWhereTheShapeLeavesRoomAboveTheLevel) {
  for (const Fluid* f : {&kFluids[0], &kFluids[3]})
    for (const Shape& shape : kShapes) {
      SCOPED_TRACE(std::string(f->tag) + " " + shape.name);
      const Case c{f, Holder::Reboiler, false};
      Row r = RowOf(c);
      r.options.push_back({"ORIENTATION", KRValue(shape.orientation)});
      r.options.push_back({"H_TYPE", KRValue(shape.heads)});
      for (auto& [path, value] : r.fixes)
        if (path == "V") value = shape.v;
      input_list::Sheet s(r);
      ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
      const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
      ASSERT_FALSE(solved.ok) << "T = " << input_list::ValueAt(s.fs, "T");
      if (shape.decided) {
        EXPECT_EQ(solved.newton.iterations, 0) << solved.message;
        ExpectNamed(solved.message, c);
      } else if (f->water()) {
        EXPECT_GT(solved.newton.iterations, 0) << solved.message;
        EXPECT_NE(solved.message.find("M: the liquid fills the reboiler below its bubble point"), std::string::npos)
            << solved.message;
      } else {
        EXPECT_GT(solved.newton.iterations, 0) << solved.message;
        ExpectNamed(solved.message, c);
      }
    }
}

// The holder of `c`'s row at the duty `qr` fed through a tee splitter U
// given 200 kmol/h of its feed that sends half on (to the reboiler's or
// the stage's FON "f1"): what enters is then one the solve finds, and
// the given values do not decide it; the solve's result, failed.
zek::SolveResult SolvedThroughATee(const Case& c, double qr) {
  const Fluid& f = *c.fluid;
  Row r = RowOf(c);
  for (auto& [path, value] : r.fixes)
    if (path == "QR") value = qr;
  const std::string fed = Reboiler(c) ? "IN_LIQ." : "FON.CONNECTION(\"f1\").";
  std::erase_if(r.fixes, [&](const auto& v) { return v.first.rfind(fed, 0) == 0; });
  std::erase_if(r.stubs, [](const auto& stub) { return stub.first == "FON"; });
  if (Reboiler(c)) {
    r.fixes.push_back({"IN_LIQ.F", 0.0});
    r.fixes.push_back({"IN_LIQ.H", 0.0});
    for (std::size_t i = 0; i < f.names.size(); ++i) r.fixes.push_back({Of("IN_LIQ.Z", f.names[i]), f.z[i]});
  }
  input_list::Sheet s(r);
  if (!s.ok) {
    ADD_FAILURE() << s.error;
    return {};
  }
  if (!(s.fs.AddModel("TEESPLITTER", "U") != nullptr && s.fs.UseList("U", input_list::kList) &&
        s.fs.ConnectStub("U.IN_F") && s.fs.ConnectStub("U.OUT_LEG") && s.fs.Connect("U.OUT_P", "M.FON", "f1"))) {
    ADD_FAILURE() << s.fs.Error();
    return {};
  }
  input_list::Give(s, r);
  Values tee = {{"U.IN_F.F", 2.0 * kFlow}, {"U.IN_F.H", f.feedH()}, {"U.IN_F.P", f.p},
                {"U.IN_F.AV", 1.0},        {"U.SF(\"leg\")", 0.5}};
  for (std::size_t i = 0; i < f.names.size(); ++i) tee.push_back({Of("U.IN_F.Z", f.names[i]), f.z[i]});
  for (const auto& [path, v] : tee) {
    EXPECT_TRUE(s.fs.SetSpec(path, ZQ_Fixed) && s.fs.SetValue(path, KRValue(v))) << path << ": " << s.fs.Error();
  }
  EXPECT_TRUE(s.square()) << s.error;
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  EXPECT_FALSE(solved.ok) << "T = " << input_list::ValueAt(s.fs, "T");
  return solved;
}

// The same holders so fed at no duty: the failed solve's message says
// what the refusal says.
class SubcooledThroughATee : public ::testing::TestWithParam<Case> {};

TEST_P(SubcooledThroughATee, FailsSayingTheContentsStayBelowTheirBubblePoint) {
  const zek::SolveResult solved = SolvedThroughATee(GetParam(), 0.0);
  ExpectNamed(solved.message, GetParam());
}
std::vector<Case> TeeCases() {
  std::vector<Case> v;
  for (const Case& c : Cases())
    if (!c.past) v.push_back(c);
  return v;
}
INSTANTIATE_TEST_SUITE_P(Holders, SubcooledThroughATee, ::testing::ValuesIn(TeeCases()), CaseName);

// The stage's vessel so fed at half as much again as the duty that brings
// all that enters to vapour at its dew point at P, under "Vapor-Liquid":
// no liquid stands at its LEVEL, and the failed solve says so as the
// given values' refusal does, naming the LEVEL, what enters, the dew
// point (where the package's split last holds liquid, bisected) and that
// duty, F HV(dew, z) less what the feed brings, by hand.
TEST(DryThroughATee, TheStagesFailedSolveSaysItStandsDry) {
  for (const Fluid* f : {&kFluids[2], &kFluids[3]}) {
    SCOPED_TRACE(f->tag);
    const ferrant::PropertyPackage pkg = f->package();
    double lo = -150.0, hi = 400.0;
    for (int k = 0; k < 200; ++k) {
      const double mid = 0.5 * (lo + hi);
      if (mid == lo || mid == hi) break;
      (pkg.RachfordRice(mid, f->p, f->z).beta < 1.0 ? lo : hi) = mid;
    }
    const double dew = 0.5 * (lo + hi), dry = kFlow * (pkg.VapourEnthalpy(dew, f->z).v - f->feedH());
    const zek::SolveResult solved = SolvedThroughATee({f, Holder::Stage, false}, 1.5 * dry);
    const std::string& m = solved.message;
    const std::string named = "M: the vessel stands dry, and cannot hold its given LEVEL = 0.3 m: all that enters it, " +
                              zek::ShownNumber(kFlow) + " kmol/h, is vapour past its dew point of ";
    ASSERT_NE(m.find(named), std::string::npos) << m;
    EXPECT_NEAR(After(m, named), dew, 1e-3) << m;
    EXPECT_NEAR(After(m, "GJ/h, which passes the "), dry, 1e-5 * std::fabs(dry)) << m;
    EXPECT_NE(m.find("C at P = " + zek::ShownNumber(f->p) + " bar at its duty QR = " + zek::ShownNumber(1.5 * dry)),
              std::string::npos)
        << m;
    EXPECT_NE(m.find("Give its draw LIQDRAW.CONNECTION(\"d1\").F at 0 in LEVEL's place"), std::string::npos) << m;
  }
}

}  // namespace
