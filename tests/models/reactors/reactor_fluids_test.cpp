// The reactor vessels and the coolants on their README lists, with the
// fluids each is meant for, solve from their defaults within 30 Newton
// iterations, their moles closing where their outlets are ports:
//   - the full vessel (REACTORBASE2): each fluid of the holders' table
//     heated into two phases in a stirred tank, at once and along a plug
//     flow, and liquids just below their bubble point in a liquid tank,
//     against Raoult's law between its phases, the package's heat balance
//     and the holdup the geometry holds;
//   - the basic vessel (REACTORBASE), which takes the contents'
//     properties as given (here the package's): the holdup its level holds
//     by the heads' closed form, liquid and two-phase, and a liquid tank
//     overflowing within its band;
//   - the cell-based and the distributed coolant (TUBREX_COOLANT,
//     TUBREX_COOLANT1): water, superheated steam, a hydrocarbon oil,
//     liquid ammonia, boiling ammonia and boiling water,
//     each point's state marched by hand on the package's enthalpy.
// The flows of a thousandth and a hundred thousand kmol/h take the
// geometry with them (the vessel's size by the cube root of the flow, the
// coolant's tubes in proportion).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/models/reactors/unfed_tank.h"
#include "tests/support/holder_fluids.h"

namespace {

using holder_fluids::At;
using holder_fluids::Fluid;
using holder_fluids::Of;
using input_list::Row;
using input_list::Values;

constexpr double kPi = std::numbers::pi;
// The flowsheet's pi, as the models' equations read it.
constexpr double kFlowsheetPi = 3.141593;

std::string Scaled(double flow) { return flow < 1.0 ? "_1em3_kmol_h" : flow > 1e3 ? "_1e5_kmol_h" : ""; }
// The vessel's size as the cube root of the flow: 1 m across at 100 kmol/h.
double SizeOf(double flow) { return std::cbrt(flow / 100.0); }

// A vertical vessel of DIAM d and L 2d between the seams of its 2:1
// elliptical heads (each d/4 deep): its volume, and the liquid below a
// level in the shell (the lower head full).
double Volume(double d) { return kPi / 4 * d * d * 2.0 * d + 2.0 * kPi * d * d * d / 24.0; }
double LiquidBelow(double d, double level) { return kPi * d * d * d / 24.0 + kPi / 4 * d * d * (level - 0.25 * d); }
Values Geometry(double d) { return {{"L", 2.0 * d}, {"DIAM", d}}; }

const std::string kFeed = "IN_F.CONNECTION(\"f1\").";

// The package's split of the fluid at T and P: the vapour's share and
// the phases' compositions (a pure component's both its own).
struct Split {
  double beta;
  std::vector<double> x, y;
};
Split SplitAt(const Fluid& f, double t, double p, double share) {
  if (f.pure()) return {share, f.z, f.z};
  const ferrant::Split s = f.package().RachfordRice(t, p, f.z);
  return {s.beta, s.x, s.y};
}
// The molar volume of the fluid in that split.
double MolarVolume(const Fluid& f, double t, double p, double share) {
  const ferrant::PropertyPackage pkg = f.package();
  const Split s = SplitAt(f, t, p, share);
  double v = 0.0;
  if (s.beta < 1.0) v += (1.0 - s.beta) / pkg.LiquidMolarDensity(t, s.x).v;
  if (s.beta > 0.0) v += s.beta / pkg.VapourMolarDensity(t, p, s.y).v;
  return v;
}

// --- REACTORBASE2 ---------------------------------------------------------------------------
// A feed of `flow` at `h` and the fluid's pressure on f1; the stream that
// feeds the contents (FOUT, ZOUT) at it.
Values VesselFeed(const Fluid& f, double flow, double h) {
  Values v = holder_fluids::Stream(kFeed, f, flow, h);
  v.push_back({kFeed + "P", f.p});
  v.push_back({"FOUT", flow});
  for (size_t i = 0; i < f.names.size(); ++i) v.push_back({Of("ZOUT", f.names[i]), f.z[i]});
  return v;
}
Row VesselRow(std::string name, const char* rtype, const char* phases, const Fluid& f, Values fixes) {
  return Row{.name = "REACTORBASE2_" + std::move(name),
             .type = "REACTORBASE2",
             .components = f.list(),
             .options = {{"RTYPE", KRValue(rtype)}, {"VALIDPHASES", KRValue(phases)}},
             .stubs = {{"IN_F", "f1"}},
             .fixes = std::move(fixes)};
}

// The feed at its share `from` heated to `to` at its pressure, in a
// stirred tank at its level (the vessel scaled to the flow), at once, or
// along a plug flow: the product leaves at that share, its phases in
// Raoult's law, and what leaves carries the feed's enthalpy and the duty
// by the package's phase enthalpies.
Row BoiledRow(const char* rtype, const Fluid& f, double flow, double from, double to) {
  const std::string type = rtype;
  const double d = SizeOf(flow);
  const double h = holder_fluids::TwoPhase(f, f.p, from).h;
  const holder_fluids::State out = holder_fluids::TwoPhase(f, f.p, to);
  const double q = flow * (out.h - h);
  Values fixes = VesselFeed(f, flow, h);
  fixes.push_back({"QR", q});
  if (type == "CSTR") {
    for (auto& v : Geometry(d)) fixes.push_back(v);
    fixes.insert(fixes.end(), {{"P", f.p}, {"LEVEL", d}});
  } else {
    fixes.push_back({kFeed + "FRAC", 1.0});
    if (type == "PFR") {
      for (auto& v : Geometry(d)) fixes.push_back(v);
      const holder_fluids::State in = holder_fluids::TwoPhase(f, f.p, from);
      fixes.push_back({kFeed + "V", MolarVolume(f, in.t, f.p, from)});
    } else {
      fixes.push_back({"P", f.p});
    }
  }
  const std::string tag = type == "CSTR" ? "cstr_" : type == "PFR" ? "pfr_" : "instantaneous_";
  Row r = VesselRow(tag + "boiled_" + f.name + Scaled(flow), rtype, "Vapor-Liquid", f, fixes);
  r.answer = [f, flow, h, q, from, to, type, d, in = holder_fluids::TwoPhase(f, f.p, from)](zek::Flowsheet& fs) {
    EXPECT_NEAR(At(fs, "P"), f.p, 1e-9 * f.p);
    holder_fluids::ExpectRaoult(fs, f, "X", "Y", "T", "P");
    if (type == "CSTR") {
      holder_fluids::ExpectHeatBalance(fs, f, flow * h, q, "T", {{"FL_OUT", "X", false}, {"FV_OUT", "Y", true}});
      // The level's liquid, its molar density the package's at T.
      const ferrant::PropertyPackage pkg = f.package();
      std::vector<double> x;
      for (const char* c : f.names) x.push_back(At(fs, Of("X", c)));
      EXPECT_NEAR(At(fs, "ML"), pkg.LiquidMolarDensity(At(fs, "T"), x).v * LiquidBelow(d, d), 1e-7 * At(fs, "ML"));
    } else {
      // The product at once (or TAU later) in the share its enthalpy
      // splits at.
      EXPECT_NEAR(At(fs, "VF"), to, 1e-6);
      if (!f.pure()) {
        EXPECT_NEAR(At(fs, "T"), holder_fluids::TwoPhase(f, f.p, to).t, 1e-5);
      }
    }
    if (type == "PFR") {
      const double v = kFlowsheetPi / 4 * d * d * 2.0 * d;  // the cylinder, as the plug flow reads it
      EXPECT_NEAR(At(fs, "TAU"), v / (flow * MolarVolume(f, in.t, f.p, from)), 1e-8 * At(fs, "TAU"));
    }
  };
  return r;
}

// A liquid `below` K under its bubble point in a liquid tank at its
// level: the tank's T the feed's, its holdup what the level holds at the
// package's density.
Row SubcooledRow(const Fluid& f, double flow, double below) {
  const double d = SizeOf(flow);
  const double t = holder_fluids::Bubble(f, f.p) - below;
  const ferrant::PropertyPackage pkg = f.package();
  Values fixes = VesselFeed(f, flow, pkg.LiquidEnthalpy(t, f.z).v);
  for (auto& v : Geometry(d)) fixes.push_back(v);
  fixes.insert(fixes.end(), {{"QR", 0.0}, {"P", f.p}, {"LEVEL", d}});
  Row r = VesselRow("cstr_liquid_" + f.name + (below < 1.0 ? "_near_bubble" : "") + Scaled(flow), "CSTR",
                    "Liquid-Only", f, fixes);
  r.answer = [f, t, d, rho = pkg.LiquidMolarDensity(t, f.z).v](zek::Flowsheet& fs) {
    EXPECT_NEAR(At(fs, "T"), t, 1e-6);
    EXPECT_NEAR(At(fs, "M"), rho * LiquidBelow(d, d), 1e-8 * rho * LiquidBelow(d, d));
  };
  return r;
}

std::vector<Row> VesselRows() {
  std::vector<Row> rows;
  for (const Fluid& f : holder_fluids::Fluids()) {
    rows.push_back(BoiledRow("CSTR", f, 100.0, f.share, 0.7));
    rows.push_back(BoiledRow("Instantaneous", f, 100.0, f.share, 0.7));
    if (f.names.front() != std::string("HYDROGEN")) rows.push_back(SubcooledRow(f, 100.0, 0.5));
  }
  for (const char* name : {"c1_to_c6_30bar", "methanol_water_0_15bar", "hydrogen_toluene_100bar"})
    rows.push_back(BoiledRow("PFR", holder_fluids::FluidNamed(name), 100.0, 0.4, 0.7));
  for (const char* name : {"c3_c4_c5_20bar", "water_1atm", "ammonia_30bar"})
    for (double flow : {1e-3, 1e5}) {
      const Fluid f = holder_fluids::FluidNamed(name);
      rows.push_back(BoiledRow("CSTR", f, flow, f.share, 0.7));
      rows.push_back(SubcooledRow(f, flow, 5.0));
    }
  return rows;
}

// --- REACTORBASE ----------------------------------------------------------------------------
// The basic vessel's contents by the package: what the full vessel's
// sub-models would hand it.  Its outlet is members, not a port.
Row BasicRow(std::string name, const char* phases, const Fluid& f, double flow, double h, Values fixes) {
  Values all = holder_fluids::Stream(kFeed, f, flow, h);
  all.push_back({kFeed + "P", f.p});
  for (auto& v : fixes) all.push_back(v);
  Row r{.name = "REACTORBASE_" + std::move(name),
        .type = "REACTORBASE",
        .components = f.list(),
        .options = {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue(phases)}},
        .stubs = {{"IN_F", "f1"}},
        .fixes = std::move(all)};
  r.balanced = false;
  return r;
}

// A liquid 5 K below its bubble point at the level d (the vessel scaled
// to the flow): the holdup the level holds at the liquid's density, and
// the product's enthalpy the feed's.
Row BasicLiquidRow(const Fluid& f, double flow) {
  const double d = SizeOf(flow), t = holder_fluids::Bubble(f, f.p) - 5.0;
  const ferrant::PropertyPackage pkg = f.package();
  const double rho = pkg.LiquidMolarDensity(t, f.z).v, h = pkg.LiquidEnthalpy(t, f.z).v;
  Values fixes = Geometry(d);
  fixes.insert(fixes.end(), {{"RHOL", rho}, {"HL", h}, {"T", t}, {"F_OUT", flow}, {"LEVEL", d}, {"P", f.p}});
  Row r = BasicRow("cstr_liquid_" + f.name + Scaled(flow), "Liquid-Only", f, flow, h, fixes);
  r.answer = [rho, h, d](zek::Flowsheet& fs) {
    EXPECT_NEAR(At(fs, "VL"), LiquidBelow(d, d), 1e-6 * LiquidBelow(d, d));
    EXPECT_NEAR(At(fs, "M"), rho * LiquidBelow(d, d), 1e-6 * rho * LiquidBelow(d, d));
    EXPECT_NEAR(At(fs, "H_OUT"), h, 1e-9 * std::fabs(h));
  };
  return r;
}

// The same liquid with a fifth of the feed left to its overflow (the
// outflow fixed at the rest, the level free): it stands a hair past the
// vessel's volume, within the overflow's band.
Row BasicOverflowingRow(const Fluid& f, double flow) {
  const double d = SizeOf(flow), t = holder_fluids::Bubble(f, f.p) - 5.0;
  const ferrant::PropertyPackage pkg = f.package();
  const double rho = pkg.LiquidMolarDensity(t, f.z).v, h = pkg.LiquidEnthalpy(t, f.z).v;
  Values fixes = Geometry(d);
  fixes.insert(fixes.end(),
               {{"RHOL", rho}, {"HL", h}, {"T", t}, {"F_OUT", 0.8 * flow}, {"FOUT", 0.8 * flow}, {"P", f.p}});
  Row r = BasicRow("cstr_liquid_overflowing_" + f.name + Scaled(flow), "Liquid-Only", f, flow, h, fixes);
  r.answer = [flow, d](zek::Flowsheet& fs) {
    EXPECT_NEAR(At(fs, "FL_OVERFLOW"), 0.2 * flow, 1e-8 * flow);
    EXPECT_GT(At(fs, "VL"), Volume(d));
    EXPECT_LT(At(fs, "VL"), 1.005 * Volume(d));
  };
  return r;
}

// Two phases at the fluid's share `share` of the holders' table, the
// package's split, densities and enthalpies given, the holdup's liquid
// share LF the level's, the vapour leaving at the feed's share: the
// vapour space holds the rest of the holdup.
Row BasicTwoPhaseRow(const Fluid& f, double flow) {
  const double d = SizeOf(flow);
  const holder_fluids::State at = holder_fluids::TwoPhase(f, f.p, f.share);
  const Split s = SplitAt(f, at.t, f.p, f.share);
  const ferrant::PropertyPackage pkg = f.package();
  const double rhoL = pkg.LiquidMolarDensity(at.t, s.x).v, rhoV = pkg.VapourMolarDensity(at.t, f.p, s.y).v;
  const double liquid = rhoL * LiquidBelow(d, d), vapour = rhoV * (Volume(d) - LiquidBelow(d, d));
  Values fixes = Geometry(d);
  fixes.insert(fixes.end(), {{"T", at.t},
                             {"F_OUT", flow},
                             {"LEVEL", d},
                             {"LF", liquid / (liquid + vapour)},
                             {"RHOL", rhoL},
                             {"RHOV", rhoV},
                             {"HL", pkg.LiquidEnthalpy(at.t, s.x).v},
                             {"HV", pkg.VapourEnthalpy(at.t, s.y).v},
                             {"MWL", pkg.MolarWeight(s.x).v},
                             {"V_TANK", Volume(d)},
                             {"FV_OUTR", s.beta * flow},
                             {"P", f.p}});
  Row r = BasicRow("cstr_two_phase_" + f.name + Scaled(flow), "Vapor-Liquid", f, flow, at.h, fixes);
  r.answer = [flow, liquid, vapour, beta = s.beta](zek::Flowsheet& fs) {
    EXPECT_NEAR(At(fs, "M"), liquid + vapour, 1e-6 * (liquid + vapour));
    EXPECT_NEAR(At(fs, "VF"), vapour / (liquid + vapour), 1e-6);
    EXPECT_NEAR(At(fs, "FL_OUT"), (1.0 - beta) * flow, 1e-8 * flow);
  };
  return r;
}

std::vector<Row> BasicRows() {
  std::vector<Row> rows;
  for (const Fluid& f : holder_fluids::Fluids()) {
    if (f.names.front() != std::string("HYDROGEN")) rows.push_back(BasicLiquidRow(f, 100.0));
    rows.push_back(BasicTwoPhaseRow(f, 100.0));
  }
  for (const char* name : {"c3_c4_c5_20bar", "methanol_water_0_15bar", "water_1atm"})
    rows.push_back(BasicOverflowingRow(holder_fluids::FluidNamed(name), 100.0));
  for (const char* name : {"water_1atm", "ammonia_30bar"})
    for (double flow : {1e-3, 1e5}) {
      const Fluid f = holder_fluids::FluidNamed(name);
      rows.push_back(BasicLiquidRow(f, flow));
      rows.push_back(BasicOverflowingRow(f, flow));
      rows.push_back(BasicTwoPhaseRow(f, flow));
    }
  return rows;
}

// --- the coolants ---------------------------------------------------------------------------
// A coolant: its fluid and phases, how it enters (T, P, kmol/h) and the
// process it lies on, at one temperature along the tubes.  The tubes: 2 m
// of tubes of 2 cm, 100 of them per 1000 kmol/h, U 0.5 kW/(m2 K); 0.3 bar
// lost along them.
struct Coolant {
  std::string name;
  Fluid fluid;
  const char* phases;
  double t, p, flow, process;
};
constexpr double kLength = 2.0, kDiam = 0.02, kU = 0.5, kDrop = 0.3;
double TubesFor(double flow) { return 100.0 * flow / 1000.0; }

// The package's enthalpy of the coolant at T and P in its phases.
double CoolantEnthalpy(const Coolant& c, double t, double p) {
  const ferrant::PropertyPackage pkg = c.fluid.package();
  const std::string phases = c.phases;
  if (phases == "Liquid-Only") return pkg.LiquidEnthalpy(t, c.fluid.z).v;
  if (phases == "Vapor-Only") return pkg.VapourEnthalpy(t, c.fluid.z).v;
  return pkg.EquilibriumEnthalpy(t, p, c.fluid.z);
}
// The temperature of the coolant's enthalpy h at P (a pure boiling
// coolant's its boiling point, where the enthalpy jumps).
double CoolantTemperature(const Coolant& c, double h, double p) {
  return holder_fluids::Root([&](double t) { return CoolantEnthalpy(c, t, p) - h; });
}
// One implicit step of the point difference: the enthalpy after a step
// from `before` that takes up k (process - T(h)) at P, by bisection on h
// (the step's residual rises with h), and its temperature.
holder_fluids::State Step(const Coolant& c, double before, double k, double p) {
  const double reach = k * (c.process - CoolantTemperature(c, before, p));
  double lo = std::min(before, before + reach), hi = std::max(before, before + reach);
  for (int it = 0; it < 100; ++it) {
    const double h = 0.5 * (lo + hi);
    if (h == lo || h == hi) break;
    (h - before - k * (c.process - CoolantTemperature(c, h, p)) < 0.0 ? lo : hi) = h;
  }
  const double h = 0.5 * (lo + hi);
  return {CoolantTemperature(c, h, p), h};
}

const std::vector<Coolant>& Coolants() {
  static const std::vector<Coolant> all = [] {
    const Fluid water{"water", {"WATER"}, {1.0}, 3.0, 0.0}, ammonia{"ammonia", {"AMMONIA"}, {1.0}, 5.0, 0.0};
    const Fluid oil{"heptane_toluene_oil", {"N-HEPTANE", "TOLUENE"}, {0.5, 0.5}, 5.0, 0.0};
    const double ammoniaBoils = holder_fluids::Root([](double t) { return holder_fluids::Psat("AMMONIA", t) - 5.0; });
    const double waterBoils = holder_fluids::Root([](double t) { return holder_fluids::Psat("WATER", t) - 40.0; });
    return std::vector<Coolant>{
        {"water", water, "Liquid-Only", 30.0, 3.0, 1000.0, 90.0},
        {"water_1em3_kmol_h", water, "Liquid-Only", 30.0, 3.0, 1e-3, 90.0},
        {"water_1e5_kmol_h", water, "Liquid-Only", 30.0, 3.0, 1e5, 90.0},
        // Superheated steam at 10 bar giving up heat to a process at 220 C.
        {"steam", {"steam", {"WATER"}, {1.0}, 10.0, 0.0}, "Vapor-Only", 300.0, 10.0, 1000.0, 220.0},
        // An oil at 5 bar taking heat from a process at 140 C.
        {"oil", oil, "Liquid-Only", 60.0, 5.0, 1000.0, 140.0},
        // Liquid ammonia at 10 bar (it boils near 25 C) warmed by a
        // process at 20 C.
        {"liquid_ammonia", {"ammonia_10bar", {"AMMONIA"}, {1.0}, 10.0, 0.0}, "Liquid-Only", 0.0, 10.0, 1000.0, 20.0},
        // Ammonia 1 K below its boiling point at 5 bar boiling against a
        // process at 30 C.
        {"boiling_ammonia", ammonia, "Vapor-Liquid", ammoniaBoils - 1.0, 5.0, 1000.0, 30.0},
        // Water 1 K below its boiling point at 40 bar boiling against a
        // process at 300 C.
        {"boiling_water", {"water_40bar", {"WATER"}, {1.0}, 40.0, 0.0}, "Vapor-Liquid", waterBoils - 1.0, 40.0,
         1000.0, 300.0},
    };
  }();
  return all;
}

// TUBREX_COOLANT: three cells co-currently, the point difference against
// the process's T_CELL at each cell's far end.  Cell by cell the coolant
// takes up G (T_CELL - T(j)), G = U PI DIAM NTUBE L / 3, at the cell's
// pressure, P(j) = P - 0.1 j.
constexpr int kCells = 3;
Row CellsRow(const Coolant& c) {
  const Fluid& f = c.fluid;
  Row r{.name = "TUBREX_COOLANT_" + c.name,
        .type = "TUBREX_COOLANT",
        .components = f.list(),
        .options = {{"NPTS", KRValue(kCells)},
                    {"CTYPE", KRValue("Co-Cool")},
                    {"TEMPDIFFMODEL", KRValue("Point")},
                    {"CVALIDPHASES", KRValue(c.phases)}},
        .fixes = {{"IN_C.F", c.flow},
                  {"IN_C.T", c.t},
                  {"IN_C.P", c.p},
                  {"NTUBE", TubesFor(c.flow)},
                  {"DIAM", kDiam},
                  {"L", kLength},
                  {"PT_DROP", kDrop},
                  {"U", kU}}};
  for (size_t i = 0; i < f.names.size(); ++i) r.fixes.push_back({Of("IN_C.Z", f.names[i]), f.z[i]});
  for (int k = 1; k <= kCells; ++k) r.fixes.push_back({"T_CELL(" + std::to_string(k) + ")", c.process});
  r.answer = [c](zek::Flowsheet& fs) {
    const double g = 0.0036 * kU * TubesFor(c.flow) * kFlowsheetPi * kDiam * kLength / kCells;
    double h = CoolantEnthalpy(c, c.t, c.p);
    for (int j = 1; j <= kCells; ++j) {
      const double p = c.p - kDrop * j / kCells;
      const holder_fluids::State s = Step(c, h, g / c.flow, p);
      EXPECT_NEAR(At(fs, "T(" + std::to_string(j) + ")"), s.t, 1e-5) << j;
      EXPECT_NEAR(At(fs, "P(" + std::to_string(j) + ")"), p, 1e-9) << j;
      h = s.h;
    }
  };
  return r;
}

// TUBREX_COOLANT1: co-current along the domain's ten intervals (BFD1),
// the point difference: node j takes up h L g (T_PROCESS - T(j)) / F, g =
// 0.0036 U PI NTUBE DIAM, at its pressure, the inlet's less P_DROP_IN and
// the share of P_DROP to it.  A flow other than the coolant's own keeps
// the tubes its own flow takes; with no flow every node past the inlet
// takes up nothing, so stands at the process temperature.
constexpr int kNodes = 10;
constexpr double kDropIn = 0.05;
Row DistributedRow(const Coolant& c, double flow, const std::string& suffix = "") {
  const Fluid& f = c.fluid;
  Row r{.name = "TUBREX_COOLANT1_" + c.name + suffix,
        .type = "TUBREX_COOLANT1",
        .components = f.list(),
        .options = {{"CTYPE", KRValue("Co-Cool")},
                    {"TEMPDIFFMODEL", KRValue("Point")},
                    {"CVALIDPHASES", KRValue(c.phases)}},
        .fixes = {{"IN_C.F", flow},
                  {"IN_C.H", CoolantEnthalpy(c, c.t, c.p)},
                  {"IN_C.P", c.p},
                  {"IN_C.FRAC", 1.0},
                  {"NTUBE", TubesFor(c.flow)},
                  {"L", kLength},
                  {"P_DROP", kDrop},
                  {"P_DROP_IN", kDropIn},
                  {"U", kU}}};
  for (size_t i = 0; i < f.names.size(); ++i) r.fixes.push_back({Of("IN_C.Z", f.names[i]), f.z[i]});
  for (int j = 0; j <= kNodes; ++j) {
    r.fixes.push_back({"DIAM_(" + std::to_string(j) + ")", kDiam});
    r.fixes.push_back({"T_PROCESS(" + std::to_string(j) + ")", c.process});
  }
  r.answer = [c, flow](zek::Flowsheet& fs) {
    const double g = 0.1 * kLength * 0.0036 * kU * kFlowsheetPi * TubesFor(c.flow) * kDiam;
    double h = CoolantEnthalpy(c, c.t, c.p);
    for (int j = 1; j <= kNodes; ++j) {
      const double p = c.p - kDropIn - kDrop * 0.1 * j;
      const holder_fluids::State s =
          flow > 0.0 ? Step(c, h, g / flow, p) : holder_fluids::State{c.process, CoolantEnthalpy(c, c.process, p)};
      EXPECT_NEAR(At(fs, "T(" + std::to_string(j) + ")"), s.t, 1e-5) << j;
      EXPECT_NEAR(At(fs, "P.VALUE(" + std::to_string(j) + ")"), p, 1e-9) << j;
      h = s.h;
    }
    EXPECT_NEAR(At(fs, "OUT_C.H"), h, 1e-7 * std::fabs(h));
    EXPECT_NEAR(At(fs, "OUT_C.F"), flow, 1e-12);
  };
  return r;
}
Row DistributedRow(const Coolant& c) { return DistributedRow(c, c.flow); }

std::vector<Row> CoolantRows() {
  std::vector<Row> rows;
  for (const Coolant& c : Coolants()) {
    rows.push_back(CellsRow(c));
    rows.push_back(DistributedRow(c));
  }
  return rows;
}

class ReactorFluids : public ::testing::TestWithParam<Row> {};
TEST_P(ReactorFluids, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}
TEST_P(ReactorFluids, SolveFromTheDefaults) { holder_fluids::ExpectSolvesFromItsDefaults(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Vessel, ReactorFluids, ::testing::ValuesIn(VesselRows()), input_list::NameOf);
INSTANTIATE_TEST_SUITE_P(Basic, ReactorFluids, ::testing::ValuesIn(BasicRows()), input_list::NameOf);
INSTANTIATE_TEST_SUITE_P(Coolant, ReactorFluids, ::testing::ValuesIn(CoolantRows()), input_list::NameOf);

// Each stirred tank of two components or more, fed nothing: refused by
// name, and settled by a trickle where the row's solve settles one
// (tests/models/reactors/unfed_tank.h).
class ReactorFluidsUnfed : public ::testing::TestWithParam<unfed_tank::Unfed> {};
TEST_P(ReactorFluidsUnfed, IsRefusedByNameAndATrickleSettles) {
  std::vector<Row> rows;
  for (const std::vector<Row>& part : {VesselRows(), BasicRows()}) rows.insert(rows.end(), part.begin(), part.end());
  unfed_tank::Expect(rows, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Tanks, ReactorFluidsUnfed,
                         ::testing::ValuesIn(std::vector<unfed_tank::Unfed>{
    {"REACTORBASE2_cstr_boiled_c3_c4_c5_20bar", unfed_tank::Trickle::Unsettled},
    {"REACTORBASE2_cstr_liquid_c3_c4_c5_20bar_near_bubble", unfed_tank::Trickle::Settles},
    {"REACTORBASE2_cstr_boiled_c1_to_c6_30bar", unfed_tank::Trickle::Unsettled},
    {"REACTORBASE2_cstr_liquid_c1_to_c6_30bar_near_bubble", unfed_tank::Trickle::Settles},
    {"REACTORBASE2_cstr_boiled_methanol_water_0_15bar", unfed_tank::Trickle::Unsettled},
    {"REACTORBASE2_cstr_liquid_methanol_water_0_15bar_near_bubble", unfed_tank::Trickle::Settles},
    {"REACTORBASE2_cstr_boiled_methanol_water_1atm", unfed_tank::Trickle::Unsettled},
    {"REACTORBASE2_cstr_liquid_methanol_water_1atm_near_bubble", unfed_tank::Trickle::Settles},
    {"REACTORBASE2_cstr_boiled_hydrogen_methane_hexane_40bar", unfed_tank::Trickle::Unsettled},
    {"REACTORBASE2_cstr_boiled_hydrogen_toluene_100bar", unfed_tank::Trickle::Unsettled},
    {"REACTORBASE2_cstr_boiled_c3_c4_c5_20bar_1em3_kmol_h", unfed_tank::Trickle::Unsettled},
    {"REACTORBASE2_cstr_liquid_c3_c4_c5_20bar_1em3_kmol_h", unfed_tank::Trickle::Settles},
    {"REACTORBASE2_cstr_boiled_c3_c4_c5_20bar_1e5_kmol_h", unfed_tank::Trickle::Unsettled},
    {"REACTORBASE2_cstr_liquid_c3_c4_c5_20bar_1e5_kmol_h", unfed_tank::Trickle::Settles},
    {"REACTORBASE_cstr_liquid_c3_c4_c5_20bar", unfed_tank::Trickle::Settles},
    {"REACTORBASE_cstr_two_phase_c3_c4_c5_20bar", unfed_tank::Trickle::Unsettled},
    {"REACTORBASE_cstr_liquid_c1_to_c6_30bar", unfed_tank::Trickle::Settles},
    {"REACTORBASE_cstr_two_phase_c1_to_c6_30bar", unfed_tank::Trickle::Unsettled},
    {"REACTORBASE_cstr_liquid_methanol_water_0_15bar", unfed_tank::Trickle::Settles},
    {"REACTORBASE_cstr_two_phase_methanol_water_0_15bar", unfed_tank::Trickle::Unsettled},
    {"REACTORBASE_cstr_liquid_methanol_water_1atm", unfed_tank::Trickle::Settles},
    {"REACTORBASE_cstr_two_phase_methanol_water_1atm", unfed_tank::Trickle::Unsettled},
    {"REACTORBASE_cstr_two_phase_hydrogen_methane_hexane_40bar", unfed_tank::Trickle::Unsettled},
    {"REACTORBASE_cstr_two_phase_hydrogen_toluene_100bar", unfed_tank::Trickle::Unsettled},
    {"REACTORBASE_cstr_liquid_overflowing_c3_c4_c5_20bar", unfed_tank::Trickle::Unsettled},
    {"REACTORBASE_cstr_liquid_overflowing_methanol_water_0_15bar", unfed_tank::Trickle::Unsettled},}),
                         unfed_tank::NameOf);

// The distributed coolant cut off, and at a flow of 1e-9 kmol/h, beside
// its own flow: each node's state as marched by hand, the cut coolant's
// the process temperature's past the inlet.
std::vector<Row> CutCoolantRows() {
  std::vector<Row> rows;
  for (const Coolant& c : Coolants()) {
    if (c.flow != 1000.0) continue;
    rows.push_back(DistributedRow(c, 0.0, "_cut"));
    rows.push_back(DistributedRow(c, 1e-9, "_1em9_kmol_h"));
    rows.push_back(DistributedRow(c, c.flow, "_reference"));
  }
  return rows;
}
INSTANTIATE_TEST_SUITE_P(CutCoolant, ReactorFluids, ::testing::ValuesIn(CutCoolantRows()), input_list::NameOf);

}  // namespace
