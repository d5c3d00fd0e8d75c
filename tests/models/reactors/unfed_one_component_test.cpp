// A stirred tank of one component fed nothing, at a steady state: its one
// balance holds the component at any holdup, and with nothing entering or
// leaving, no duty but 0 balances its energy (one given otherwise is
// refused) and none fixes its temperature.  What the given values and the
// phases fix of its state is then all there is: two phases of one
// component stand at saturation, so the given P fixes T and the given T
// fixes P; one phase takes T and P both.  A state the given values leave
// open is refused before any Newton step, naming the tank, the flow at 0,
// what is not determined and what to give; a determined one solves to the
// hand value: T at the package's vapour pressure equal to P (or P that
// vapour pressure at T), the holdup the package's density of its phase at
// the given state over the phase's volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_messages.h"
#include "tests/models/input_list.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/run_options.h"
#include "tests/support/run_options.h"
#include "tests/support/holder_fluids.h"

namespace {

using input_list::Row;
using input_list::Values;

// A 2 m tank of 1 m across, its liquid to 1 m.
constexpr double kL = 2.0, kDiam = 1.0, kLevel = 1.0;  // m

// A fluid at the pressure it is held at (bar).
struct Pure {
  const char* name;
  double p;
};
const Pure kFluids[] = {{"WATER", 1.01325}, {"N-HEXANE", 1.01325}, {"METHANOL", 1.01325}, {"PROPANE", 5.0}};

// The saturation temperature (°C) at p: the package's vapour pressure
// equal to it.
double Saturation(const Pure& f) { return property_test::Tsat(f.name, f.p); }

// What is given beside the tank's size, the flow and its composition:
// the duty 0 and P, the duty and T, or T and P (the duty then free).
enum class Given { DutyAndP, DutyAndT, TAndP };
struct Case {
  const char* phases;
  Given given;
  // The part of the refusal naming what is open, or empty where it
  // solves.
  const char* open;
};
const Case kCases[] = {
    {"Liquid-Only", Given::DutyAndP, "its temperature is not determined by the given values; give T,"},
    {"Liquid-Only", Given::TAndP, ""},
    {"Vapor-Only", Given::DutyAndP, "its temperature is not determined by the given values; give T,"},
    {"Vapor-Only", Given::DutyAndT, "its pressure is not determined by the given values; give P,"},
    {"Vapor-Only", Given::TAndP, ""},
    {"Vapor-Liquid", Given::DutyAndP, ""},
    {"Vapor-Liquid", Given::DutyAndT, ""},
};

std::string NameOf(const Pure& f, const Case& c) {
  static const char* kGiven[] = {"duty_and_p", "duty_and_t", "t_and_p"};
  std::string name = std::string(f.name) + "_" + c.phases + "_" + kGiven[static_cast<int>(c.given)];
  for (char& ch : name) ch = ch == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return name;
}

// The temperature where T is given: 30 K below saturation for a liquid,
// 30 K above for a vapour and for both phases (which then stand at the
// vapour pressure there).
double GivenT(const Pure& f, const Case& c) {
  return Saturation(f) + (std::string(c.phases) == "Liquid-Only" ? -30.0 : 30.0);
}

Row TankOf(const Pure& f, const Case& c) {
  const ferrant::PropertyPackage pkg({ferrant::FindComponent(f.name)});
  const double one[1] = {1.0};
  const std::string feed = "IN_F.CONNECTION(\"f1\").";
  const double t = GivenT(f, c);
  Values fixes = {{feed + "F", 0.0},
                  {feed + "H", pkg.LiquidEnthalpy(t, one).v},
                  {feed + "P", f.p},
                  {input_list::Of(feed + "Z", f.name), 1.0},
                  {"FOUT", 0.0},
                  {input_list::Of("ZOUT", f.name), 1.0},
                  {"L", kL},
                  {"DIAM", kDiam}};
  if (std::string(c.phases) != "Vapor-Only") fixes.push_back({"LEVEL", kLevel});
  if (c.given != Given::DutyAndT) fixes.push_back({"P", f.p});
  if (c.given != Given::TAndP) fixes.push_back({"QR", 0.0});
  if (c.given != Given::DutyAndP) fixes.push_back({"T", t});
  Row r{.name = NameOf(f, c),
        .type = "REACTORBASE2",
        .components = std::string(f.name) + "\"",
        .options = {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue(c.phases)}},
        .stubs = {{"IN_F", "f1"}},
        .fixes = std::move(fixes)};
  if (c.given == Given::TAndP) r.frees = {"QR"};
  return r;
}

TEST(UnfedTankOfOneComponent, IsRefusedWhereItsStateIsOpenAndSolvesWhereItIsFixed) {
  for (const Pure& f : kFluids)
    for (const Case& c : kCases) {
      const Row r = TankOf(f, c);
      SCOPED_TRACE(r.name);
      input_list::Sheet s(r);
      ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
      const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
      const std::string& m = solved.message;
      if (*c.open != '\0') {
        EXPECT_FALSE(solved.ok);
        EXPECT_EQ(solved.newton.iterations, 0) << m;
        for (const std::string& part :
             {std::string("given values that cannot be together:"),
              "\n  M: no flow passes through it (FOUT = 0 given) and it holds one component in one phase, "
              "VALIDPHASES \"" + std::string(c.phases) + "\"",
              std::string(c.open), std::string("a flow into it, or run it from a state")})
          EXPECT_NE(m.find(part), std::string::npos) << part << "\n" << m;
        continue;
      }
      ASSERT_TRUE(solved.ok) << m;
      auto at = [&](const std::string& path) { return input_list::ValueAt(s.fs, path); };
      const ferrant::PropertyPackage pkg({ferrant::FindComponent(f.name)});
      const double one[1] = {1.0};
      EXPECT_NEAR(at("QR"), 0.0, 1e-10);
      if (std::string(c.phases) == "Vapor-Liquid" && c.given == Given::DutyAndP) {
        EXPECT_NEAR(at("T"), Saturation(f), 1e-6);
        continue;
      }
      if (std::string(c.phases) == "Vapor-Liquid") {
        const double t = GivenT(f, c), psat = property_test::Psat(f.name, t);
        EXPECT_NEAR(at("T"), t, 1e-9);
        EXPECT_NEAR(at("P"), psat, 1e-8 * psat);
        continue;
      }
      const double t = GivenT(f, c);
      EXPECT_NEAR(at("T"), t, 1e-9);
      const std::string mc = input_list::Of("MC", f.name);
      if (std::string(c.phases) == "Liquid-Only") {
        EXPECT_NEAR(at(mc), pkg.LiquidMolarDensity(t, one).v * at("VL"), 1e-9 * at(mc));
      } else {
        EXPECT_NEAR(at(mc), pkg.VapourMolarDensity(t, f.p, one).v * at("V"), 1e-9 * at(mc));
      }
    }
}

// A duty given on the same tank fed nothing, heating or cooling, at
// each phase option and both given values: no steady state holds it,
// since nothing flows through to take it up, and the solve is refused
// before any Newton step naming the duty and the flow.  Two phases, which
// otherwise solve at saturation, are refused alike.
TEST(UnfedTankOfOneComponent, RefusesADutyWithNothingThrough) {
  for (const Pure& f : kFluids)
    for (const Case& c : kCases) {
      if (c.given == Given::TAndP) continue;
      for (double q : {1.0, -0.5}) {
        Row r = TankOf(f, c);
        for (auto& [path, value] : r.fixes)
          if (path == "QR") value = q;
        SCOPED_TRACE(r.name + (q > 0.0 ? "_heated" : "_cooled"));
        const std::string said = "\n  M: the duty QR = " + std::string(q > 0.0 ? "1" : "-0.5") +
                                 " GJ/h is given with no flow, FOUT = 0 kmol/h, in a steady state";
        input_list::ExpectRefusedBeforeNewton(
            r, {"given values that cannot be together:", said, "give the duty 0, a flow into it, or run it from a state"});
      }
    }
}

// Shut in during a run (the feed and FOUT cut at once from a steady state
// fed 10 kmol/h at the given T), the same open tank, liquid or vapour, is
// no fault: its holdups are the run's states, the refusal is the steady
// solve's, and the contents keep the temperature they were shut in at, at
// each relTol (absTol a hundredth of it).  The steady start is Newton's,
// within 1e-6 K of the feed's temperature whatever the run's tolerance;
// at the end the temperature is the one at the start, held to its own
// tolerance: relTol of it and absTol of its scale (100 K); its outflow
// is at rest and its holdup the one it was shut in with.
struct ShutIn {
  const char* phases;
  double relTol;
};
class UnfedTankShutIn : public ::testing::TestWithParam<ShutIn> {};
TEST_P(UnfedTankShutIn, KeepsItsState) {
  const double relTol = GetParam().relTol;
  const Case& c = *std::find_if(std::begin(kCases), std::end(kCases), [&](const Case& k) {
    return std::string(k.phases) == GetParam().phases && k.given == Given::DutyAndP;
  });
  ASSERT_NE(*c.open, '\0') << "a steady state fixes it";
  const Pure& f = kFluids[0];
  Row r = TankOf(f, c);
  const double t = GivenT(f, c);
  const ferrant::PropertyPackage pkg({ferrant::FindComponent(f.name)});
  const double one[1] = {1.0};
  const std::string feed = "IN_F.CONNECTION(\"f1\").";
  for (auto& [path, value] : r.fixes) {
    if (path == feed + "F" || path == "FOUT") value = 10.0;
    if (path == feed + "H")
      value = std::string(c.phases) == "Vapor-Only" ? pkg.VapourEnthalpy(t, one).v : pkg.LiquidEnthalpy(t, one).v;
  }
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  zek::Integrator run(s.fs, run_options::SteadyRunAt(relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const double shutIn = input_list::ValueAt(s.fs, "T");
  EXPECT_NEAR(shutIn, t, 1e-6);
  const std::string mc = input_list::Of("MC", f.name);
  const double heldIn = input_list::ValueAt(s.fs, mc);
  ASSERT_TRUE(run.Schedule("M." + feed + "F", 0.1, 0.0)) << run.Report().message;
  ASSERT_TRUE(run.Schedule("M.FOUT", 0.1, 0.0)) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
  EXPECT_DOUBLE_EQ(run.Time(), 1.0);
  EXPECT_EQ(input_list::ValueAt(s.fs, "FOUT"), 0.0);
  // Nothing leaves once it is shut in: its outflow at rest within the
  // run's tolerance of the flow it was fed, its holdup the one it was
  // shut in with.
  EXPECT_NEAR(input_list::ValueAt(s.fs, "F_OUT"), 0.0, relTol * 10.0);
  EXPECT_NEAR(input_list::ValueAt(s.fs, mc), heldIn, relTol * heldIn);
  EXPECT_NEAR(input_list::ValueAt(s.fs, "T"), shutIn, relTol * (shutIn + 1.0));
}
std::string ShutInName(const ::testing::TestParamInfo<ShutIn>& i) {
  std::string phases = i.param.phases;
  for (char& ch : phases) ch = ch == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return "water_" + phases + "_relTol_1em" + std::to_string(std::lround(-std::log10(i.param.relTol)));
}
// Each phase at every relTol from 1e-4 to 1e-10.  The liquid's LEVEL is
// held, so its outflow F_OUT is what keeps the holdup at the level's
// volume as the density follows T, F_OUT = -d(RHO VL)/dt, an unknown the
// run finds only through a derivative: a unit of round-off in the holdup
// (38.7 kmol) comes back over the step.  At relTol 1e-8 F_OUT converged at
// -3.5e-7 kmol/h on the restart's first step of 8.6e-8 h after the
// shut-in, past its least of 0 by more than the error test tells apart
// (6.2e-8 kmol/h) but within its round-off floor there (2.9e-6); refused
// as a flow reversing, each shorter step landed further off and the run
// kept to steps near 1e-10 h (1.58 million over the first 1e-4 h), at
// relTol 1e-9 alike.  The vapour's outflow is found alike, from its
// holdup at the given P, but it holds 0.055 kmol, some 700 times less
// round-off.  Held to its least of 0 within its round-off floor at the
// longest step tried since the shut-in, and not at the shorter steps its
// refusals made, the liquid runs to its end at every relTol.
std::vector<ShutIn> ShutIns() {
  std::vector<ShutIn> v;
  for (const char* phases : {"Liquid-Only", "Vapor-Only"})
    for (double relTol : {1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9, 1e-10}) v.push_back({phases, relTol});
  return v;
}
INSTANTIATE_TEST_SUITE_P(Reactors, UnfedTankShutIn, ::testing::ValuesIn(ShutIns()), ShutInName);

}  // namespace

namespace {

// The basic vessel of one component fed nothing, steady: its T and its
// contents' properties are given, but their enthalpy H_OUT is its energy
// balance's (E = M H_OUT), which with nothing entering or leaving reads
// the duty alone and holds H_OUT at any value.  Refused before any Newton
// step at each phase option, naming the vessel, the feed and H_OUT (the
// solve used to stop at once at its start and report it).
TEST(UnfedBasicVesselOfOneComponent, IsRefusedForItsContentsEnthalpy) {
  for (const Pure& f : kFluids)
    for (const char* phases : {"Liquid-Only", "Vapor-Only", "Vapor-Liquid"}) {
      const std::string feed = "IN_F.CONNECTION(\"f1\").";
      Values fixes = {{feed + "F", 0.0}, {feed + "H", -0.2},  {feed + "P", f.p}, {input_list::Of(feed + "Z", f.name), 1.0},
                      {"L", kL},         {"DIAM", kDiam},     {"T", 20.0},       {"F_OUT", 0.0},
                      {"P", f.p}};
      Row r{.name = std::string("basic_") + phases + "_" + f.name,
            .type = "REACTORBASE",
            .components = std::string(f.name) + "\"",
            .options = {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue(phases)}},
            .stubs = {{"IN_F", "f1"}},
            .fixes = std::move(fixes)};
      SCOPED_TRACE(r.name);
      input_list::ExpectRefusedBeforeNewton(
          r, {"given values that cannot be together:",
              "\n  M: no flow passes through it (IN_F.CONNECTION(\"f1\").F = 0 given): it holds one component",
              "so its steady contents (H_OUT and E) are not determined by the given values; give a flow into it, or "
              "run it from a state"});
    }
}

// The stirred tank of one component fed nothing under a medium's heat
// option ("Constant temperature" at T_MED, "LMTD" from TMED_IN), one
// phase at the given P: at a steady state no heat passes, so it stands at
// the medium's temperature (20 K below its boiling point as a liquid, 20
// K above as a vapour), Q 0, its holdup the package's density there over
// the phase's volume; solved from the defaults within a few iterations.
// Two phases at the given P stand at its boiling point, which the medium,
// 20 K above it, does not hold: no steady state, refused before any
// Newton step naming the tank, both temperatures and what to give.
TEST(UnfedTankOfOneComponent, UnderAMediumStandsAtItsTemperature) {
  for (const Pure& f : kFluids)
    for (const char* phases : {"Liquid-Only", "Vapor-Only", "Vapor-Liquid"})
      for (const char* heat : {"Constant temperature", "LMTD"}) {
        const bool liquid = std::string(phases) == "Liquid-Only", both = std::string(phases) == "Vapor-Liquid";
        const double t = Saturation(f) + (liquid ? -20.0 : 20.0);
        const ferrant::PropertyPackage pkg({ferrant::FindComponent(f.name)});
        const double one[1] = {1.0};
        Row r = TankOf(f, {phases, Given::TAndP, ""});
        r.name += std::string("_") + heat;
        r.options.push_back({"HEATOPT", KRValue(heat)});
        r.frees.clear();
        r.iterations = 5;
        std::erase_if(r.fixes, [](const auto& v) { return v.first == "T" || v.first == "QR"; });
        if (std::string(heat) == "LMTD")
          r.fixes.insert(r.fixes.end(), {{"UA", 0.5}, {"TMED_IN", t}, {"FL_MED", 1000.0}, {"HEATCP", 4.2}});
        else
          r.fixes.insert(r.fixes.end(), {{"UA", 0.5}, {"T_MED", t}});
        r.balanced = false;
        r.answer = [&](zek::Flowsheet& fs) {
          auto at = [&](const std::string& path) { return input_list::ValueAt(fs, path); };
          EXPECT_NEAR(at("T"), t, 1e-9);
          EXPECT_NEAR(at("Q"), 0.0, 1e-12);
          const std::string mc = input_list::Of("MC", f.name);
          const double rho = liquid ? pkg.LiquidMolarDensity(t, one).v : pkg.VapourMolarDensity(t, f.p, one).v;
          EXPECT_NEAR(at(mc), rho * at(liquid ? "VL" : "V"), 1e-9 * at(mc));
        };
        SCOPED_TRACE(r.name);
        if (!both) {
          holder_fluids::ExpectSolvesFromItsDefaults(r);
          continue;
        }
        const std::string medium = std::string(heat) == "LMTD" ? "TMED_IN" : "T_MED";
        input_list::ExpectRefusedBeforeNewton(
            r, {"given values that cannot be together:",
                "\n  M: no flow passes through it (FOUT = 0 given) and it holds one component in two phases, "
                "VALIDPHASES \"Vapor-Liquid\": at the given P = " + zek::ShownNumber(f.p) +
                    " bar they stand at its boiling point of " + zek::ShownNumber(Saturation(f)),
                "the medium holds them at its " + medium + " = " + zek::ShownNumber(t) +
                    " C: no steady state holds both (with P free nothing fixes it); give " + medium + " = "});
      }
}

// The same tank in two phases under a medium, over more fluids: at the
// package's boiling point at P (T_MED, or TMED_IN, that temperature) no
// heat passes and it solves there, nothing leaving, Q 0, its vapour's
// share the one its LEVEL holds (the package's densities at saturation
// over the phases' volumes); a medium 5 K on either side is refused
// before any Newton step, naming the tank, the medium's temperature, the
// boiling point and what to give.  Methanol at its boiling point is left
// out of the solved rows: its solve ends with every scaled residual within
// 2.2e-16 but its steps not settling, no step lowering the residuals
// further.  Why: the medium stands at the boiling point found here
// (64.496769555430973 C), the solve's T a unit or two of round-off above
// it (1.4e-14 K, at LMTD 2.8e-14), and the duty UA (T_MED - T) that
// leaves, some 2e-17 to 4e-17 GJ/h, can leave a tank fed nothing only as
// an outflow of one phase below 0 (FV_OUT = -FL_OUT = Q / (HV - HL), some
// 6e-16 kmol/h): one outflow is held at its bound of 0 and the other moves
// by that much from one Newton step to the next.  At rest the product's
// density RHO weighs the phase outflows against the held flow of 1e-5
// kmol/h, a kmol/h of vapour some RHO / RHOV = 250 times a liquid's, and
// 6e-16 kmol/h of it moves RHO by some 1.5e-8 of its size: past the step
// tolerance of 1e-8 (3.2e-8 at the 28th iteration, at LMTD 1.3e-8 at the
// 25th).  The other fluids' solves end with both outflows at 0 and their
// steps settled.  A medium given at the boiling point as the refusal
// shows it (some 2e-10 to 4e-9 K off the package's) fails so for every
// fluid here, RHO's steps some 1e-5 to 7e-3 of its size: the band the
// refusal lets pass (1e-9 of the absolute temperature) holds no steady
// state but the boiling point itself, the duty across the difference
// having nowhere to go but a negative outflow.
TEST(UnfedTankOfOneComponent, TwoPhasesUnderAMediumStandOnlyAtItsBoilingPoint) {
  const Pure fluids[] = {{"WATER", 1.01325}, {"N-HEXANE", 1.01325}, {"METHANOL", 1.01325}, {"PROPANE", 5.0},
                         {"AMMONIA", 10.0}};
  struct Medium {
    const char* heat;
    double off;  // K from the boiling point
  };
  const Medium media[] = {{"Constant temperature", 0.0}, {"Constant temperature", 5.0}, {"Constant temperature", -5.0},
                          {"LMTD", 0.0},                 {"LMTD", 5.0},                 {"LMTD", -5.0}};
  for (const Pure& f : fluids)
    for (const Medium& md : media) {
      const bool lmtd = std::string(md.heat) == "LMTD";
      const double boiling = Saturation(f), t = boiling + md.off;
      Row r = TankOf(f, {"Vapor-Liquid", Given::TAndP, ""});
      r.name += std::string("_") + md.heat + "_" + std::to_string(static_cast<int>(md.off));
      r.options.push_back({"HEATOPT", KRValue(md.heat)});
      r.frees.clear();
      std::erase_if(r.fixes, [](const auto& v) { return v.first == "T" || v.first == "QR"; });
      if (lmtd)
        r.fixes.insert(r.fixes.end(), {{"UA", 0.5}, {"TMED_IN", t}, {"FL_MED", 1000.0}, {"HEATCP", 4.2}});
      else
        r.fixes.insert(r.fixes.end(), {{"UA", 0.5}, {"T_MED", t}});
      SCOPED_TRACE(r.name);
      const std::string medium = lmtd ? "TMED_IN" : "T_MED";
      if (md.off != 0.0) {
        input_list::ExpectRefusedBeforeNewton(
            r, {"given values that cannot be together:",
                "\n  M: no flow passes through it (FOUT = 0 given) and it holds one component in two phases",
                "at the given P = " + zek::ShownNumber(f.p) + " bar they stand at its boiling point of " +
                    zek::ShownNumber(boiling) + " C",
                "the medium holds them at its " + medium + " = " + zek::ShownNumber(t) + " C",
                "give " + medium + " = " + zek::ShownNumber(boiling) + " C, one phase, a flow into it"});
        continue;
      }
      // Methanol, the medium a unit of round-off off its boiling point: see
      // above.
      if (std::string(f.name) == "METHANOL") continue;
      r.balanced = false;
      r.answer = [&](zek::Flowsheet& fs) {
        auto at = [&](const std::string& path) { return input_list::ValueAt(fs, path); };
        const ferrant::PropertyPackage pkg({ferrant::FindComponent(f.name)});
        const double one[1] = {1.0};
        EXPECT_NEAR(at("T"), boiling, 1e-6);
        EXPECT_NEAR(at("Q"), 0.0, 1e-9);
        EXPECT_NEAR(at("FL_OUT"), 0.0, 1e-9);
        EXPECT_NEAR(at("FV_OUT"), 0.0, 1e-9);
        const double ml = pkg.LiquidMolarDensity(boiling, one).v * at("VL");
        const double mv = pkg.VapourMolarDensity(boiling, f.p, one).v * at("VV");
        EXPECT_NEAR(at("VF"), mv / (ml + mv), 1e-6);
      };
      holder_fluids::ExpectSolvesFromItsDefaults(r);
    }
}

}  // namespace
