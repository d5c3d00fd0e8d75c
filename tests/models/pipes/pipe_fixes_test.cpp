// What the distributed pipes' README rows list as the user's fixes: exactly
// those values on the pipe alone (PIPE_INT2 in the tests' stand-in holder,
// pipe_int2_holder.h) make a square system that solves at steady state,
// with every value read and needed (input_list.h).  Under
// "Liquid-Only" PIPE_INT reads both the feed's T and its H; under the
// free-water options it takes each point's state and properties as given.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "tests/models/pipes/pipe_int2_holder.h"
#include "tests/models/pipes/plug_flow_run.h"
#include "platform/zek/zek_integrator.h"
#include "tests/models/input_list.h"
#include "tests/models/pipes/pipe_points.h"
#include "tests/support/water_toluene.h"

namespace {

using input_list::Options;
using input_list::Row;
using input_list::Values;
using pipe_test::Join;

double LiquidEnthalpy(std::initializer_list<const char*> names, const std::vector<double>& z, double t) {
  std::vector<const ferrant::ComponentData*> data;
  for (const char* n : names) data.push_back(ferrant::FindComponent(n));
  return ferrant::PropertyPackage(data).LiquidEnthalpy(t, z).v;
}

// --- PIPE_INT: 100 m of a 0.1 m pipe in five points ---
const Values kGeometry = {{"L", 100.0},  {"DIAM", 0.1}, {"RUFF", 4.5e-5},
                          {"ANGLE", 0.0}, {"EFF", 1.0},  {"CERO_VEL", 122.0}};
Options Points(const char* phases) { return {{"NPTS", KRValue(5)}, {"VALIDPHASES", KRValue(phases)}}; }

// Water at 25 °C and 5 bar, by its temperature and its enthalpy both.
Values Water() {
  return Join({{"IN_F.F", 2000.0}, {"IN_F.P", 5.0}, {"IN_F.Z(\"WATER\")", 1.0}, {"IN_F.FRAC", 1.0},
               {"IN_F.T", 25.0}, {"IN_F.H", LiquidEnthalpy({"WATER"}, {1.0}, 25.0)}},
              kGeometry);
}
// Propane and n-butane as a gas at 25 °C and 1 bar through 10 m of a 0.5 m
// pipe; IN_F's pressure P_DROPIN above the inlet point's.
Values Gas() {
  const std::vector<const ferrant::ComponentData*> data = {ferrant::FindComponent("PROPANE"),
                                                           ferrant::FindComponent("N-BUTANE")};
  const double z[2] = {0.8, 0.2};
  return {{"IN_F.F", 30.0},  {"IN_F.P", 1.0},    {"IN_F.Z(\"PROPANE\")", z[0]}, {"IN_F.Z(\"N-BUTANE\")", z[1]},
          {"IN_F.FRAC", 1.0}, {"IN_F.H", ferrant::PropertyPackage(data).VapourEnthalpy(25.0, z).v},
          {"P_DROPIN", 0.0}, {"L", 10.0},        {"DIAM", 0.5},                 {"RUFF", 4.5e-5},
          {"ANGLE", 0.0},    {"EFF", 1.0},       {"CERO_VEL", 122.0}};
}
// Benzene and toluene liquid at 25 °C and 5 bar under "Vapor-Liquid".
const std::vector<double> kBT = {0.5, 0.5};
Values Benzene() {
  return Join({{"IN_F.F", 200.0}, {"IN_F.P", 5.0}, {"IN_F.Z(\"BENZENE\")", kBT[0]}, {"IN_F.Z(\"TOLUENE\")", kBT[1]},
               {"IN_F.FRAC", 1.0}, {"IN_F.H", LiquidEnthalpy({"BENZENE", "TOLUENE"}, kBT, 25.0)}, {"P_DROPIN", 0.0}},
              kGeometry);
}
// The same mixture at 160 °C and 5 bar, between its bubble and dew
// points: 50 kmol/h of vapour and liquid in the package's split.
Values BoilingBenzene() {
  const ferrant::PropertyPackage package({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  const ferrant::Split split = package.RachfordRice(160.0, 5.0, kBT);
  const double h = split.beta * package.VapourEnthalpy(160.0, split.y).v +
                   (1 - split.beta) * package.LiquidEnthalpy(160.0, split.x).v;
  return Join({{"IN_F.F", 50.0}, {"IN_F.P", 5.0}, {"IN_F.Z(\"BENZENE\")", kBT[0]}, {"IN_F.Z(\"TOLUENE\")", kBT[1]},
               {"IN_F.FRAC", 1.0}, {"IN_F.H", h}, {"P_DROPIN", 0.0}},
              kGeometry);
}

// Water and toluene 30/70 at 25 °C and 5 bar under "Vapor-Liquid-Liquid":
// the two liquids side by side (they hardly mix at 25 °C).
Values WaterToluene() {
  const double h = 0.3 * LiquidEnthalpy({"WATER"}, {1.0}, 25.0) + 0.7 * LiquidEnthalpy({"TOLUENE"}, {1.0}, 25.0);
  return Join({{"IN_F.F", 200.0}, {"IN_F.P", 5.0}, {"IN_F.Z(\"WATER\")", 0.3}, {"IN_F.Z(\"TOLUENE\")", 0.7},
               {"IN_F.FRAC", 1.0}, {"IN_F.H", h}, {"P_DROPIN", 0.0}},
              kGeometry);
}

// --- PIPE_INT under the free-water options: no property sub-models ---
// Water and toluene 30/70 as one fluid state held along the pipe, a molar
// share `vapour` of it vapour at the heteroazeotrope's composition (each
// component's Psat / P) and the rest the two liquids side by side; the
// point values a user gives are that state's, as the package gives them.
struct FreeWaterState {
  const char* phases;
  double t, p, flow, vapour;
  double water = water_toluene::kWater;  // the water's share, the rest toluene
  std::vector<double> z() const { return {water, 1.0 - water}; }
  std::vector<double> y() const {
    if (vapour == 0.0) return z();  // a vapour side the liquid's points read at no weight
    const double w = water_toluene::Psat("WATER", t) / p;
    return {w, 1.0 - w};
  }
  std::vector<double> x() const {
    const std::vector<double> zz = z(), yy = y();
    return {(zz[0] - vapour * yy[0]) / (1 - vapour), (zz[1] - vapour * yy[1]) / (1 - vapour)};
  }
};
struct FreeWaterProperties {
  double rhol, rhov, mwl, mwv, visl, visg, rho, mw, lfvol, vismx, h;
};
FreeWaterProperties PropertiesOf(const FreeWaterState& s) {
  const ferrant::PropertyPackage both(
      std::vector<const ferrant::ComponentData*>{ferrant::FindComponent("WATER"), ferrant::FindComponent("TOLUENE")});
  const std::vector<double> x = s.x(), y = s.y();
  FreeWaterProperties q{};
  q.rhol = both.LiquidMolarDensity(s.t, x).v;  // the liquids' volumes add up
  q.rhov = both.VapourMolarDensity(s.t, s.p, y).v;
  q.mwl = both.MolarWeight(x).v;
  q.mwv = both.MolarWeight(y).v;
  q.visl = both.LiquidViscosity(s.t, x).v;
  q.visg = both.VapourViscosity(s.t, y).v;
  const double lf = 1 - s.vapour;
  q.rho = 1 / (lf / q.rhol + s.vapour / q.rhov);
  q.mw = lf * q.mwl + s.vapour * q.mwv;
  q.lfvol = lf * q.rho / q.rhol;
  q.vismx = q.lfvol * q.visl + (1 - q.lfvol) * q.visg;
  // Each liquid pure beside the other, and the vapour.
  const double water = LiquidEnthalpy({"WATER"}, {1.0}, s.t), toluene = LiquidEnthalpy({"TOLUENE"}, {1.0}, s.t);
  q.h = lf * (x[0] * water + x[1] * toluene) + s.vapour * both.VapourEnthalpy(s.t, y).v;
  return q;
}
// The list the README gives for the free-water options, point by point.
Values FreeWaterFixes(const FreeWaterState& s) {
  const int npts = 5;
  const FreeWaterProperties q = PropertiesOf(s);
  const std::vector<double> z = s.z(), x = s.x();
  const char* names[2] = {"WATER", "TOLUENE"};
  Values v = Join({{"IN_F.F", s.flow}, {"IN_F.P", s.p}, {"IN_F.FRAC", 1.0}, {"IN_F.H", q.h}, {"P_DROPIN", 0.0}},
                  kGeometry);
  for (int c = 0; c < 2; ++c) v.push_back({water_toluene::Of("IN_F.Z", names[c]), z[c]});
  for (int i = 0; i <= npts; ++i) {
    const std::string k = "(" + std::to_string(i) + ")";
    for (const auto& [m, value] : Values{{"T_", s.t},       {"RHO_", q.rho},   {"MW_", q.mw},     {"VISMX_", q.vismx},
                                         {"RHOL_", q.rhol}, {"RHOV_", q.rhov}, {"MWL_", q.mwl},   {"MWV_", q.mwv},
                                         {"VISL_", q.visl}, {"VISG_", q.visg}, {"LFVOL_", q.lfvol}})
      v.push_back({m + k, value});
    for (int c = 0; c < 2; ++c) {
      const std::string at = std::string("(\"") + names[c] + "\")";
      v.push_back({i == 0 ? "X_IN" + at : "X_(" + std::to_string(i) + "," + at.substr(1), x[c]});
      if (i > 0 && i < npts) v.push_back({"Z_(" + std::to_string(i) + "," + at.substr(1), z[c]});
    }
    if (i > 0 && i < npts) v.push_back({"F_" + k, s.flow});
  }
  return v;
}
// The outlet point's pressure: the inlet's less Darcy and Weisbach's drop
// over the whole pipe with Churchill's factor, at the homogeneous
// mixture's density and viscosity (the volume fractions' averages) and
// the velocity of the flow at the given molar density; the flowsheet's PI.
double OutletPressure(const FreeWaterState& s) {
  const FreeWaterProperties q = PropertiesOf(s);
  const double length = 100.0, diam = 0.1, area = 3.141593 / 4 * diam * diam;
  const double rhoMass = q.lfvol * q.rhol * q.mwl + (1 - q.lfvol) * q.rhov * q.mwv;
  const double mu = q.lfvol * q.visl + (1 - q.lfvol) * q.visg;
  const double vel = s.flow / (3600 * area * q.rho);
  const double f = pipe_test::ChurchillFriction(999.89 * rhoMass * vel * diam / mu, 4.5e-5 / diam);
  return s.p - f * length / diam * rhoMass * vel * vel / 2 / 1e5;
}
Row FreeWaterRow(const std::string& name, const FreeWaterState& s) {
  return {.name = name,
          .type = "PIPE_INT",
          .components = water_toluene::kComponents,
          .options = Points(s.phases),
          .fixes = FreeWaterFixes(s),
          .answer = [s](zek::Flowsheet& fs) {
            const double drop = s.p - OutletPressure(s);
            EXPECT_NEAR(input_list::ValueAt(fs, "P_(5)"), OutletPressure(s), 1e-6 * drop);
            EXPECT_NEAR(input_list::ValueAt(fs, "OUT_P.H"), PropertiesOf(s).h, 1e-9 * std::fabs(PropertiesOf(s).h))
                << "adiabatic: the enthalpy that enters leaves";
          }};
}
// A liquid at 25 °C and 5 bar; at 1.5 bar, at its heteroazeotrope, a fifth
// of the moles vapour and the water and toluene that stay liquid side by
// side.
const FreeWaterState kLiquidWithWater{"Liquid-FreeWater", 25.0, 5.0, 200.0, 0.0};
const FreeWaterState kVapourLiquidWithWater{"Vapor-Liquid-FreeWater", water_toluene::Heteroazeotrope(1.5), 1.5, 50.0,
                                            0.2};

// --- PIPE_INT2 alone: the holder lends the pipe's geometry ---
Options Holder(bool pressureDriven = false) {
  return pipe_test::HolderOptions({{"VALIDPHASES", KRValue("Liquid-Only")}, {"PDRIVEN", KRValue(pressureDriven)}});
}
// Water at 2000 kmol/h, 5 bar and 25 °C (by the inlet point's T_(0) or by
// IN_F_H) left at 4 bar, or (pressure-driven) with no drop at the inlet.
Values WaterThroughInt2(bool byEnthalpy, bool pressureDriven = false) {
  Values v = {{"L", 100.0},  {"DIAM", 0.1}, {"ANGLE", 0.0},   {"RUFF", 4.5e-5}, {"EFF", 1.0},
              {"CERO_VEL", 122.0}, {"IN_F_F", 2000.0}, {"IN_F_P", 5.0}, {"IN_F_Z(WATER)", 1.0},
              {"IN_F_AV", 1.0}, {"DIAM_OUT", 0.1}};
  v.push_back(pressureDriven ? std::pair<std::string, double>{"DPIN", 0.0} : std::pair<std::string, double>{"OUT_P_P", 4.0});
  v.push_back(byEnthalpy ? std::pair<std::string, double>{"IN_F_H", LiquidEnthalpy({"WATER"}, {1.0}, 25.0)}
                         : std::pair<std::string, double>{"T_(0)", 25.0});
  return v;
}

// --- PIPE_INT2 driven by its end pressures: the flow follows ---
// A fluid entering at 5 bar, the outlet point at `outlet` bar, DPIN at the
// assignments' 0 (the inlet point at the inlet's pressure), through the
// holder's 100 m of a level 0.1 m pipe.  With reverse flow allowed, what
// enters at the outlet against the forward direction as well (the same
// fluid at the same enthalpy), and the inlet stream's enthalpy in place of
// the inlet point's temperature: flowing back, the inlet point takes the
// first element's.
struct Driven {
  std::vector<const char*> fluids;  // in equal parts
  // The entering enthalpy: the vapour's at `t` for 1 (a gas, "Vapor-Only"),
  // the liquid's for 0 (a liquid, "Liquid-Only"), between them the two
  // mixed by this share ("Vapor-Liquid"); a liquid or gas by `t` itself
  // where reverse flow is not allowed.
  double vapour;
  double t, outlet;
  bool reverse;
  int npts = 5;
  // A liquid's flow given in place of the outlet pressure: the hand flow
  // of the pressures, which the outlet pressure then follows.
  bool flowGiven = false;
  // The phases option where it is not the fluid's own: a liquid under
  // "Vapor-Liquid", whose flashes find no vapour.
  const char* phases = nullptr;
  // A pure fluid entering at its saturation at 5 bar (`t` its boiling
  // point there), `vapour` its share of vapour by enthalpy.
  bool saturated = false;
  bool gas() const { return vapour == 1.0; }
  bool liquid() const { return vapour == 0.0; }
};
// The temperature (°C) at which a pure component's vapour pressure is P
// (bar), by bisection between 0 and 370 °C.
double BoilingPoint(const char* name, double pBar) {
  const ferrant::ComponentData& c = *ferrant::FindComponent(name);
  double lo = 0.0, hi = 370.0;
  for (int k = 0; k < 100; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (ferrant::VapourPressure(c, mid) > pBar ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
}
// Water entering at its boiling point at 5 bar, `vapour` of it vapour by
// its enthalpy, left at `outlet` bar.
Driven SaturatedWater(double vapour, double outlet, bool reverse) {
  Driven d{{"WATER"}, vapour, BoilingPoint("WATER", 5.0), outlet, reverse};
  d.saturated = true;
  return d;
}
// The entering enthalpy (see Driven::vapour).
double EnteringEnthalpy(const Driven& d) {
  std::vector<const ferrant::ComponentData*> data;
  for (const char* c : d.fluids) data.push_back(ferrant::FindComponent(c));
  const std::vector<double> z(d.fluids.size(), 1.0 / d.fluids.size());
  const ferrant::PropertyPackage package(data);
  return d.vapour * package.VapourEnthalpy(d.t, z).v + (1 - d.vapour) * package.LiquidEnthalpy(d.t, z).v;
}
constexpr pipe_test::StraightPipe kHolderPipe{100.0, 0.1, 4.5e-5};
Options DrivenHolder(const Driven& d) {
  const char* phases = d.phases ? d.phases : d.gas() ? "Vapor-Only" : d.liquid() ? "Liquid-Only" : "Vapor-Liquid";
  return pipe_test::HolderOptions({{"VALIDPHASES", KRValue(phases)},
                                   {"PDRIVEN", KRValue(true)},
                                   {"GLOBALRFLOW", KRValue(d.reverse)},
                                   {"NPTS", KRValue(d.npts)}});
}
// The liquid's flow by hand (a pure one).
double HandFlow(const Driven& d) {
  return pipe_test::DrivenFlow(d.fluids[0], false, d.t, 5.0, 5.0 - d.outlet, kHolderPipe);
}
Values DrivenThroughInt2(const Driven& d) {
  const std::vector<double> z(d.fluids.size(), 1.0 / d.fluids.size());
  const double h = EnteringEnthalpy(d);
  Values v = {{"L", 100.0},      {"DIAM", 0.1},     {"ANGLE", 0.0},  {"RUFF", 4.5e-5}, {"EFF", 1.0},
              {"CERO_VEL", 122.0}, {"IN_F_P", 5.0},   {"IN_F_AV", 1.0}, {"DIAM_OUT", 0.1}, {"DPIN", 0.0}};
  v.push_back(d.flowGiven ? std::pair<std::string, double>{"IN_F_F", HandFlow(d)}
                          : std::pair<std::string, double>{"OUT_P_P", d.outlet});
  for (std::size_t k = 0; k < z.size(); ++k) {
    const std::string c = std::string("(") + d.fluids[k] + ")";
    v.push_back({"IN_F_Z" + c, z[k]});
    if (d.reverse) v.push_back({"OUT_P_ZREV" + c, z[k]});
  }
  // A saturated fluid's state is its enthalpy's, not its temperature's.
  if (!d.reverse) return Join(v, {d.saturated ? std::pair<std::string, double>{"IN_F_H", h}
                                              : std::pair<std::string, double>{"T_(0)", d.t}});
  return Join(v, {{"IN_F_H", h}, {"OUT_P_HREV", h}, {"IN_F_AVREV", 1.0}});
}
// A pure fluid in two phases boils at each point's pressure; adiabatic
// and level, the enthalpy that enters leaves, its lever between the
// saturated phases at the leaving end's pressure the vapour's share there.
void ExpectBoilingAlong(zek::Flowsheet& fs, const Driven& d, bool forward) {
  auto at = [&](const char* member, int i) {
    return input_list::ValueAt(fs, member + ("(" + std::to_string(i) + ")"));
  };
  const ferrant::PropertyPackage package({ferrant::FindComponent(d.fluids[0])});
  const double one[1] = {1.0}, h = EnteringEnthalpy(d);
  for (int i = 0; i <= d.npts; ++i) EXPECT_NEAR(at("T_", i), BoilingPoint(d.fluids[0], at("P_", i)), 1e-6) << i;
  const int out = forward ? d.npts : 0;
  const double tOut = BoilingPoint(d.fluids[0], at("P_", out));
  const double hl = package.LiquidEnthalpy(tOut, one).v, hv = package.VapourEnthalpy(tOut, one).v;
  EXPECT_NEAR(at("H_", out), h, 1e-6 * std::fabs(h));
  EXPECT_NEAR(at("VF_", out), (h - hl) / (hv - hl), 1e-6);
}
// Both ends carry the flow (the pipe has no ports, so the list check's
// balance over ports holds no flow of it), its sign the pressures'; a
// liquid's is Darcy and Weisbach's with Churchill's factor (the liquid's
// density does not change along the pipe, so there is no acceleration);
// two phases flash along the flow, the pressure falling, so the liquid's
// share falls point by point the way the flow goes.
Row DrivenRow(const std::string& name, const Driven& d) {
  std::string components;
  for (const char* c : d.fluids) components += std::string(c) + "\"";
  return {.name = name,
          .type = "PIPE_INT2",
          .components = components,
          .options = DrivenHolder(d),
          .fixes = DrivenThroughInt2(d),
          .answer = [d](zek::Flowsheet& fs) {
            auto get = [&](const std::string& path) { return input_list::ValueAt(fs, path); };
            auto at = [&](const char* member, int i) { return get(member + ("(" + std::to_string(i) + ")")); };
            const double f = get("IN_F_F");
            EXPECT_EQ(f > 0.0, d.outlet < 5.0) << f;
            EXPECT_NEAR(get("OUT_P_F"), f, 1e-9 * std::fabs(f));
            EXPECT_NEAR(at("P_", 0), 5.0, 1e-12);
            EXPECT_NEAR(at("P_", d.npts), d.outlet, 1e-9);
            if (d.liquid()) {
              EXPECT_NEAR(f, HandFlow(d), 1e-9 * std::fabs(f));
            }
            if (d.liquid() || d.gas()) return;
            const int in = f > 0.0 ? 0 : d.npts, step = f > 0.0 ? 1 : -1;
            EXPECT_GT(at("LF_", in), 0.0);
            EXPECT_LT(at("LF_", in), 1.0);
            for (int i = in; i + step >= 0 && i + step <= d.npts; i += step)
              EXPECT_LE(at("LF_", i + step), at("LF_", i)) << i;
            EXPECT_LT(at("LF_", d.npts - in), at("LF_", in));
            if (d.saturated) ExpectBoilingAlong(fs, d, f > 0.0);
          }};
}

// Saturated water by its flow: 300 kmol/h through the holder's pipe
// outside pressure-driven mode, left at 4 bar (the inlet drop follows).
Row SaturatedWaterByFlow(const std::string& name, double vapour) {
  const Driven d = SaturatedWater(vapour, 4.0, false);
  Values v = DrivenThroughInt2(d);
  std::erase_if(v, [](const auto& e) { return e.first == "DPIN"; });
  v.push_back({"IN_F_F", 300.0});
  return {.name = name,
          .type = "PIPE_INT2",
          .components = "WATER\"",
          .options = pipe_test::HolderOptions({{"VALIDPHASES", KRValue("Vapor-Liquid")}}),
          .fixes = v,
          .answer = [d](zek::Flowsheet& fs) {
            EXPECT_NEAR(input_list::ValueAt(fs, "OUT_P_F"), 300.0, 1e-9 * 300.0);
            EXPECT_NEAR(input_list::ValueAt(fs, "P_(5)"), 4.0, 1e-9);
            EXPECT_GT(input_list::ValueAt(fs, "DPIN"), 0.0);
            ExpectBoilingAlong(fs, d, true);
          }};
}

const std::vector<Row> kRows = {
    {.name = "pipe_int_liquid", .type = "PIPE_INT", .components = "WATER\"", .options = Points("Liquid-Only"),
     .fixes = Water()},
    // The surroundings at 5 °C to 15 °C along the pipe cool the water:
    // each element's duty reads its temperature.
    {.name = "pipe_int_liquid_thermal",
     .type = "PIPE_INT",
     .components = "WATER\"",
     .options = {{"NPTS", KRValue(5)},
                 {"VALIDPHASES", KRValue("Liquid-Only")},
                 {"HTOPT", KRValue("Thermal")},
                 {"HTSPEC", KRValue("Yes")}},
     .fixes = Join(Water(), {{"U", 50.0}, {"TAMB_IN", 5.0}, {"TAMB_OUT", 15.0}}),
     // Element by element from the inlet's 25 °C: F (H(T_i-1) - H(T_i))
     // takes the wall's U pi D DX (Tamb_i - T_i) (kW as GJ/h), Tamb_i the
     // ambient's at the element's end, each T_i by bisection on the
     // package's liquid enthalpy.
     .answer = [](zek::Flowsheet& fs) {
       const double f = 2000.0, dx = 100.0 / 5, wall = 0.0036 * 50.0 * 3.141592653589793 * 0.1 * dx;
       auto h = [](double t) { return LiquidEnthalpy({"WATER"}, {1.0}, t); };
       double t = 25.0;
       for (int i = 1; i <= 5; ++i) {
         const double ambient = 5.0 + i / 5.0 * (15.0 - 5.0), before = h(t);
         double lo = std::min(ambient, t), hi = std::max(ambient, t);
         for (int k = 0; k < 200; ++k) {
           const double mid = 0.5 * (lo + hi);
           if (mid == lo || mid == hi) break;
           (f * (before - h(mid)) + wall * (ambient - mid) > 0.0 ? lo : hi) = mid;
         }
         t = 0.5 * (lo + hi);
         EXPECT_NEAR(input_list::ValueAt(fs, "T_(" + std::to_string(i) + ")"), t, 1e-6) << "point " << i;
       }
     }},
    {.name = "pipe_int_vapour",
     .type = "PIPE_INT",
     .components = "PROPANE\"N-BUTANE\"",
     .options = Points("Vapor-Only"),
     .fixes = Gas()},
    {.name = "pipe_int_vapour_liquid",
     .type = "PIPE_INT",
     .components = "BENZENE\"TOLUENE\"",
     .options = Points("Vapor-Liquid"),
     .fixes = Benzene()},
    // Adiabatic, the outlet leaves with the feed's enthalpy; the pressure
    // falls along the pipe, so the liquid's share falls point by point.
    {.name = "pipe_int_boiling",
     .type = "PIPE_INT",
     .components = "BENZENE\"TOLUENE\"",
     .options = Points("Vapor-Liquid"),
     .fixes = BoilingBenzene(),
     .answer = [](zek::Flowsheet& fs) {
       auto at = [&](const char* member, int i) {
         return input_list::ValueAt(fs, member + ("(" + std::to_string(i) + ")"));
       };
       EXPECT_NEAR(input_list::ValueAt(fs, "OUT_P.H"), input_list::ValueAt(fs, "IN_F.H"), 1e-9);
       EXPECT_GT(at("LF_", 0), 0.0);
       EXPECT_LT(at("LF_", 0), 1.0);
       for (int i = 0; i < 5; ++i) EXPECT_LE(at("LF_", i + 1), at("LF_", i)) << i;
       EXPECT_LT(at("P_", 5), at("P_", 0));
     }},
    {.name = "pipe_int_two_liquids",
     .type = "PIPE_INT",
     .components = "WATER\"TOLUENE\"",
     .options = Points("Vapor-Liquid-Liquid"),
     .fixes = WaterToluene(),
     // The last element's liquids: the water-rich one nearly pure water,
     // the toluene-rich one with the water's solubility (a few
     // thousandths), no vapour at 25 °C and some 5 bar.
     .answer = [](zek::Flowsheet& fs) {
       auto get = [&](const std::string& path) { return dynamic_cast<ZQ_VarParam*>(fs.Find("M." + path))->Value(); };
       EXPECT_NEAR(get("PFLASH3_(5).X2(\"WATER\")"), 1.0, 2e-3);
       EXPECT_LT(get("PFLASH3_(5).X1(\"WATER\")"), 0.01);
       EXPECT_NEAR(get("PFLASH3_(5).VF"), 0.0, 1e-9);
       EXPECT_NEAR(get("PFLASH3_(5).LF2"), 0.3, 3e-3);
       EXPECT_NEAR(get("T_(5)"), 25.0, 0.1);
     }},
    {.name = "pipe_int2_by_temperature", .type = "PIPE_INT2", .components = "WATER\"", .options = Holder(),
     .fixes = WaterThroughInt2(false)},
    {.name = "pipe_int2_by_enthalpy", .type = "PIPE_INT2", .components = "WATER\"", .options = Holder(),
     .fixes = WaterThroughInt2(true)},
    {.name = "pipe_int2_pressure_driven", .type = "PIPE_INT2", .components = "WATER\"", .options = Holder(true),
     .fixes = WaterThroughInt2(false, true)},
    DrivenRow("pipe_int2_driven_water", {{"WATER"}, 0.0, 60.0, 4.0, false}),
    DrivenRow("pipe_int2_driven_water_vapour_liquid", {{"WATER"}, 0.0, 60.0, 4.0, false, 5, false, "Vapor-Liquid"}),
    DrivenRow("pipe_int2_driven_nitrogen", {{"N2"}, 1.0, 40.0, 4.0, false}),
    DrivenRow("pipe_int2_reversible_water_forward", {{"WATER"}, 0.0, 60.0, 4.0, true}),
    DrivenRow("pipe_int2_reversible_water_backward", {{"WATER"}, 0.0, 60.0, 6.0, true}),
    DrivenRow("pipe_int2_reversible_water_vapour_liquid_forward",
              {{"WATER"}, 0.0, 60.0, 4.0, true, 5, false, "Vapor-Liquid"}),
    DrivenRow("pipe_int2_reversible_water_vapour_liquid_backward",
              {{"WATER"}, 0.0, 60.0, 6.0, true, 5, false, "Vapor-Liquid"}),
    DrivenRow("pipe_int2_reversible_toluene_backward", {{"TOLUENE"}, 0.0, 60.0, 6.0, true}),
    DrivenRow("pipe_int2_reversible_nitrogen_forward", {{"N2"}, 1.0, 40.0, 4.0, true}),
    DrivenRow("pipe_int2_reversible_nitrogen_backward", {{"N2"}, 1.0, 40.0, 6.0, true}),
    DrivenRow("pipe_int2_reversible_water_flow_given_forward", {{"WATER"}, 0.0, 60.0, 4.0, true, 5, true}),
    DrivenRow("pipe_int2_reversible_water_flow_given_backward", {{"WATER"}, 0.0, 60.0, 6.0, true, 5, true}),
    // Benzene and toluene half and half, entering with a third or so of it
    // vapour.
    DrivenRow("pipe_int2_reversible_two_phase_forward", {{"BENZENE", "TOLUENE"}, 0.5, 130.0, 4.0, true}),
    DrivenRow("pipe_int2_reversible_two_phase_backward", {{"BENZENE", "TOLUENE"}, 0.5, 130.0, 6.0, true}),
    // Water entering at its boiling point at 5 bar, a quarter or a half of
    // it vapour by its enthalpy.
    DrivenRow("pipe_int2_driven_saturated_water", SaturatedWater(0.25, 4.0, false)),
    DrivenRow("pipe_int2_reversible_saturated_water_forward", SaturatedWater(0.5, 4.0, true)),
    DrivenRow("pipe_int2_reversible_saturated_water_backward", SaturatedWater(0.5, 6.0, true)),
    SaturatedWaterByFlow("pipe_int2_saturated_water_by_flow", 0.25),
};

class PipeFixes : public ::testing::TestWithParam<Row> {};
TEST_P(PipeFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(PipeFixes, AreWhatThePipeNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

// A run's steady start from the same list and the same defaults reaches
// the steady state the steady solve reaches.
TEST_P(PipeFixes, ARunStartsSteadyFromTheList) {
  input_list::ExpectSteadyStartReachesTheSolve(GetParam(), {"M.P_(0)", "M.T_(0)"});
}

// A gas pipe run in time from its inlet flow and its outlet pressure
// (nitrogen, 39 kmol/h, 40 C, 7.4 bar at the outlet), started steady,
// takes a +10 % step of the flow at the run's first instant and settles at
// the steady state of the new flow, solved apart; at relTol 1e-6 and 1e-9.
// (Given the inlet's pressure as well as its flow the pipe's states are
// held by its inlet: a structure of index 5, which such a step stops,
// PipeIntInletRun below.)
TEST(GasPipeRun, AFlowStepAtTheStartSettlesAtTheNewSteadyState) {
  const std::vector<const ferrant::ComponentData*> data = {ferrant::FindComponent("N2")};
  const double z[1] = {1.0};
  auto row = [&](double flow) {
    return Row{.name = "gas", .type = "PIPE_INT", .components = "N2\"", .options = Points("Vapor-Only"),
               .fixes = {{"IN_F.F", flow}, {"OUT_P.P", 7.4}, {"IN_F.Z(\"N2\")", 1.0}, {"IN_F.FRAC", 1.0},
                         {"IN_F.H", ferrant::PropertyPackage(data).VapourEnthalpy(40.0, z).v}, {"P_DROPIN", 0.0},
                         {"L", 100.0}, {"DIAM", 0.1}, {"RUFF", 4.5e-5}, {"ANGLE", 0.0}, {"EFF", 1.0},
                         {"CERO_VEL", 122.0}}};
  };
  auto given = [](input_list::Sheet& s, const Row& r) {
    for (const auto& [path, value] : r.fixes) {
      ASSERT_TRUE(s.spec(path, ZQ_Fixed)) << path << ": " << s.error;
      ASSERT_TRUE(s.fs.SetValue("M." + path, KRValue(value))) << path;
    }
  };
  input_list::Sheet after(row(39.0 * 1.1));
  ASSERT_NO_FATAL_FAILURE(given(after, row(39.0 * 1.1)));
  const zek::SolveResult steady = zek::SolveSteadyState(after.fs);
  ASSERT_TRUE(steady.ok) << steady.message;
  auto value = [](zek::Flowsheet& fs, const char* path) { return dynamic_cast<ZQ_VarParam*>(fs.Find(path))->Value(); };
  for (const double relTol : {1e-6, 1e-9}) {
    SCOPED_TRACE(relTol);
    input_list::Sheet run(row(39.0));
    ASSERT_NO_FATAL_FAILURE(given(run, row(39.0)));
    zek::IntegrationOptions o = pipe_test::SteadyRunAt(relTol);
    zek::Integrator integrator(run.fs, o);
    ASSERT_TRUE(integrator.Start()) << integrator.Report().message;
    const double before = value(run.fs, "M.P_(0)");
    ASSERT_TRUE(run.fs.SetValue("M.IN_F.F", KRValue(39.0 * 1.1)));
    ASSERT_TRUE(integrator.IntegrateTo(1.0)) << integrator.Report().Summary();
    const double settled = value(after.fs, "M.P_(0)");
    EXPECT_GT(settled, before);
    EXPECT_NEAR(value(run.fs, "M.P_(0)"), settled, 1e-6 * settled);
    EXPECT_NEAR(value(run.fs, "M.OUT_P.F"), 39.0 * 1.1, 1e-6 * 39.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Pipes, PipeFixes, ::testing::ValuesIn(kRows), input_list::NameOf);

// The steady list run in time, given the inlet's flow and pressure.  Under
// "Liquid-Only" the overfill's outflow takes up the inlet's pressure (a
// structure of index 1): water at 2000 kmol/h takes a +3 % step of the
// flow at the run's first instant and settles at the steady state of the
// new flow, solved apart, within the run's tolerance.  Flashed
// ("Vapor-Liquid": benzene and toluene boiling at 5 bar) the elements'
// volume holds the phases as it holds a gas, and the inlet holds each
// element's pressure through the sections before it (index 5 at five
// points): the step moves the first element's pressure at once, by 1.5e-4
// of it.  At relTol 1e-4 the first step's error test (a root mean square
// over the pipe's 579 unknowns) takes that move, and the run goes on to
// the new steady state; held tighter, the run stops naming the index.
class PipeIntInletRun : public ::testing::TestWithParam<double> {};

TEST_P(PipeIntInletRun, AStepOfTheFlowSettlesUnderLiquidOnlyAndStopsFlashed) {
  const double relTol = GetParam();
  for (const char* name : {"pipe_int_liquid", "pipe_int_boiling"}) {
    SCOPED_TRACE(name);
    const Row r = *std::find_if(kRows.begin(), kRows.end(), [&](const Row& k) { return k.name == name; });
    Row raised = r;
    double flow = 0.0;
    for (auto& [path, value] : raised.fixes)
      if (path == "IN_F.F") flow = value *= 1.03;
    input_list::Sheet after(raised), s(r);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(after, raised));
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
    const zek::SolveResult steady = zek::SolveSteadyState(after.fs);
    ASSERT_TRUE(steady.ok) << steady.message;
    zek::IntegrationOptions o = pipe_test::SteadyRunAt(relTol);
    zek::Integrator run(s.fs, o);
    ASSERT_TRUE(run.Start()) << run.Report().message;
    const double before = input_list::ValueAt(s.fs, "P_(5)");
    ASSERT_TRUE(s.fs.SetValue("M.IN_F.F", KRValue(flow)));
    const bool ran = run.IntegrateTo(1.0);
    if (std::string(name) == "pipe_int_boiling" && relTol < 1e-4) {
      EXPECT_FALSE(ran);
      const std::string& m = run.Report().message;
      for (const char* part : {"the equations are of index 5", "follow M.IN_F.F, changed since the last output time"})
        EXPECT_NE(m.find(part), std::string::npos) << part << "\n" << m;
      continue;
    }
    ASSERT_TRUE(ran) << run.Report().Summary();
    const double settled = input_list::ValueAt(after.fs, "P_(5)"), bound = std::max(1e-8, 10.0 * relTol);
    EXPECT_LT(settled, before);
    EXPECT_NEAR(input_list::ValueAt(s.fs, "P_(5)"), settled, bound * settled);
    EXPECT_NEAR(input_list::ValueAt(s.fs, "OUT_P.F"), flow, bound * flow);
  }
}

INSTANTIATE_TEST_SUITE_P(Tolerances, PipeIntInletRun, ::testing::ValuesIn(pipe_test::kRunTolerances),
                         pipe_test::RelTolName);

// The free-water options' lists: steady only.  Nothing there ties the
// heat holdups E_ to the points' enthalpies, so a run's start has no
// equation for them (the README says so); a steady state holds only
// their rates, at 0.
const std::vector<Row> kFreeWaterRows = {
    FreeWaterRow("pipe_int_free_water_liquid", kLiquidWithWater),
    FreeWaterRow("pipe_int_free_water_vapour_liquid", kVapourLiquidWithWater),
};

class PipeFreeWaterFixes : public ::testing::TestWithParam<Row> {};
TEST_P(PipeFreeWaterFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(PipeFreeWaterFixes, AreWhatThePipeNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

// At rest (the feed and the elements' flows given at 0) the energy
// balances hold any enthalpy the elements have: the steady solve is
// refused before any Newton step, naming the pipe and the flows.
TEST_P(PipeFreeWaterFixes, AtRestIsRefusedByName) {
  const std::vector<std::string> flows = {"IN_F.F", "F_(1)", "F_(2)", "F_(3)", "F_(4)"};
  Row r = input_list::WithFlowsAt(GetParam(), flows, 0.0);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  EXPECT_FALSE(solved.ok) << "solved at rest";
  EXPECT_EQ(solved.newton.iterations, 0) << solved.message;
  EXPECT_NE(solved.message.find("\n  M: no flow passes through it (IN_F.F = 0, F_(1) = 0, F_(2) = 0, F_(3) = 0, "
                                "F_(4) = 0 given): at rest each holdup element's balances hold whatever it holds, "
                                "so its steady contents (enthalpy) are not determined by the given values; give a "
                                "flow into it, or run it from a state"),
            std::string::npos)
      << solved.message;
}

INSTANTIATE_TEST_SUITE_P(Pipes, PipeFreeWaterFixes, ::testing::ValuesIn(kFreeWaterRows), input_list::NameOf);

// Water alone as a liquid at 25 C and 5 bar under either free-water text:
// the pipe holds no split, its points' properties the user's, so nothing
// of free water stands in for the liquid and the law holds water alone as
// it holds any liquid: the drop by hand at the water's own properties,
// its enthalpy passing through.
TEST(PipeFreeWaterFixes, WaterAloneSolvesToTheDropByHand) {
  for (const char* phases : {"Liquid-FreeWater", "Vapor-Liquid-FreeWater"}) {
    const FreeWaterState water{phases, 25.0, 5.0, 200.0, 0.0, 1.0};
    const Row r = FreeWaterRow(std::string("water_alone_") + phases, water);
    SCOPED_TRACE(r.name);
    input_list::Sheet s(r);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
    const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
    ASSERT_TRUE(solved.ok) << solved.message;
    r.answer(s.fs);
    EXPECT_LT(OutletPressure(water), 5.0);
  }
}

// The same list with the points' enthalpies H_(1) to H_(5) given in place
// of their temperatures counts square, but the energy balances then give
// the duties and leave each T_ to the duty's statement, which is flat in T
// between the limits: Newton meets a singular Jacobian there.
TEST(PipeFreeWaterFixes, EnthalpiesInPlaceOfTemperaturesAreSingular) {
  Row r = FreeWaterRow("enthalpies", kLiquidWithWater);
  r.answer = nullptr;
  const double h = PropertiesOf(kLiquidWithWater).h;
  for (auto& [path, value] : r.fixes)
    if (path.rfind("T_(", 0) == 0 && path != "T_(0)") {
      path = "H_" + path.substr(2);
      value = h;
    }
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  ASSERT_TRUE(s.square()) << s.error;
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  EXPECT_FALSE(solved.ok);
  EXPECT_NE(solved.message.find("singular"), std::string::npos) << solved.message;
  EXPECT_NE(solved.message.find("ZQ_Eqn135"), std::string::npos) << solved.message;
  EXPECT_NE(solved.message.find("M.T_("), std::string::npos) << solved.message;
}

// Nitrogen driven through the pipe, either way, from the defaults: each
// element's friction at the state of the point it starts at makes the
// march first order in the element length, so the flows of 5 and 10
// elements extrapolate (2 F10 - F5) to the flow of the continuous pipe,
// the ideal gas's at constant temperature (adiabatic, its enthalpy and so
// its temperature stay), and the finer march lies nearer to it.  What the
// extrapolation leaves is of second order: 2e-4 of the flow here, against
// 1.2e-2 for 5 elements alone.
class DrivenGas : public ::testing::TestWithParam<double> {};

TEST_P(DrivenGas, ElementsShrinkTowardsTheIsothermalFlow) {
  const double outlet = GetParam();
  auto flow = [&](int npts) {
    const Driven d{{"N2"}, 1.0, 40.0, outlet, true, npts};
    const Row r = DrivenRow("gas", d);
    input_list::Sheet s(r);
    EXPECT_TRUE(s.ok) << s.error;
    for (const auto& [path, value] : r.fixes) {
      EXPECT_TRUE(s.spec(path, ZQ_Fixed)) << path << ": " << s.error;
      EXPECT_TRUE(s.fs.SetValue("M." + path, KRValue(value))) << path;
    }
    const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
    EXPECT_TRUE(solved.ok) << solved.message;
    EXPECT_LE(solved.newton.iterations, 15);
    r.answer(s.fs);
    return input_list::ValueAt(s.fs, "IN_F_F");
  };
  const double coarse = flow(5), fine = flow(10);
  const double hand = pipe_test::DrivenFlow("N2", true, 40.0, 5.0, 5.0 - outlet, kHolderPipe);
  EXPECT_LT(std::fabs(fine - hand), std::fabs(coarse - hand));
  EXPECT_NEAR(2 * fine - coarse, hand, 1e-3 * std::fabs(hand));
}

INSTANTIATE_TEST_SUITE_P(Pipes, DrivenGas, ::testing::Values(4.0, 6.0),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return i.param < 5.0 ? "forward" : "backward";
                         });

}  // namespace
