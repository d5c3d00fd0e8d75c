// Given values each within its range that no answer can meet together, as
// a user gives them to a model alone: a compression whose ends ask for an
// efficiency above 1 or a head of the wrong sign, a level above its
// vessel's top, a pressure drop at or past the pressure it is taken from,
// a duty against the temperatures that drive it, a tee's leg driven the
// wrong way where the flowsheet carries no reverse flow.  Each is refused naming
// the model, the values and what to give instead: before any Newton step
// where the relation reads given values only, else where the solve stops
// (the compression's efficiency, which only the path finds).  Beside each
// stands a neighbouring row the model can answer, solved and checked
// against a hand value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_flowsheet.h"
#include "tests/support/water_toluene.h"

namespace {

using Values = std::vector<std::pair<std::string, double>>;
using Options = std::vector<std::pair<std::string, KRValue>>;

constexpr double kPi = std::numbers::pi;
constexpr double kKelvin = 273.15;
constexpr double kGas = ferrant::kGasConstant;  // kJ/(kmol K)
// kW/K times K to GJ/h.
constexpr double kKwToGjPerHour = 0.0036;

struct Row {
  std::string name;
  const char* type;
  std::string components;
  Options options;
  std::vector<std::pair<std::string, std::string>> stubs;  // (port, connection)
  Values given;
  std::vector<std::string> frees;  // fixed by the model, left to the solve for a value given instead
  Values starts;
  // Empty: the model answers, `answer` checks it; else what the refusal
  // names.
  std::vector<std::string> said;
  // Refused by its given values before any Newton step (else where the
  // solve stops).
  bool beforeSolve = true;
  // The answer of a row that solves against its hand value; a refused
  // row's message against its own.
  std::function<void(zek::Flowsheet&)> answer;
  std::function<void(const std::string&)> shown;
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

double Get(zek::Flowsheet& fs, const std::string& path) {
  auto* v = dynamic_cast<ZQ_REALVARIABLE*>(fs.Find("M." + path));
  return v != nullptr ? v->Value() : std::nan("");
}
// The number a message shows after `before`.
double Shown(const std::string& message, const std::string& before) {
  const size_t at = message.find(before);
  return at == std::string::npos ? std::nan("") : std::strtod(message.c_str() + at + before.size(), nullptr);
}
Values Join(std::initializer_list<Values> parts) {
  Values out;
  for (const Values& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
std::string Of(const std::string& member, const char* component) { return member + "(\"" + component + "\")"; }

ferrant::PropertyPackage Package(const char* name) { return ferrant::PropertyPackage({ferrant::FindComponent(name)}); }

// --- the compression path -------------------------------------------------------------------
// Methane from 150 K and 1 bar to 3 bar along a polytropic line of
// exponent n: T2 = T1 (P2 / P1)^((n - 1) / n), the ends as the package's
// ideal gas gives them.  Below the gas's isentropic exponent there (cp /
// cv, about 1.44) no compression reaches so cool a discharge.
constexpr double kMethaneTin = 150.0 - kKelvin;

double Discharge(double n, double pIn = 1.0, double pOut = 3.0) {
  return (kMethaneTin + kKelvin) * std::pow(pOut / pIn, (n - 1.0) / n) - kKelvin;
}
Values MethaneEnds(double tOut, double pIn = 1.0, double pOut = 3.0) {
  const ferrant::PropertyPackage pkg = Package("METHANE");
  const double y[1] = {1.0};
  return {{"P_IN", pIn},
          {"T_IN", kMethaneTin},
          {"RHO_IN", pkg.VapourMolarDensity(kMethaneTin, pIn, y).v},
          {"H_IN", pkg.VapourEnthalpy(kMethaneTin, y).v},
          {"P_OUT", pOut},
          {"T_OUT", tOut},
          {"RHO_OUT", pkg.VapourMolarDensity(tOut, pOut, y).v},
          {"H_OUT", pkg.VapourEnthalpy(tOut, y).v},
          {"MW", ferrant::FindComponent("METHANE")->mw},
          {"Z(\"METHANE\")", 1.0}};
}
// The enthalpy rise from 150 K to t2 (°C), kJ/kmol: the package's
// ideal-gas cp polynomial integrated by hand.
double MethaneRise(double t2) {
  const double* c = ferrant::FindComponent("METHANE")->cp;
  auto h = [c](double t) { return t * (c[0] + t * (c[1] / 2 + t * (c[2] / 3 + t * c[3] / 4))); };
  return h(t2 + kKelvin) - h(kMethaneTin + kKelvin);
}
// One interval's N method is exact on the polytropic line of an ideal
// gas: its head n / (n - 1) R (T2 - T1) is the efficiency's share of the
// enthalpy rise.
double PolytropicEfficiency(double n) {
  const double t2 = Discharge(n);
  return n / (n - 1.0) * kGas * (t2 - kMethaneTin) / MethaneRise(t2);
}

Row Path(std::string name, Options options, Values ends, std::vector<std::string> said = {}, bool before = true) {
  options.insert(options.begin(), {"VALIDPHASES", KRValue("Vapor-Only")});
  return {.name = std::move(name),
          .type = "COMPRINTEGRATION",
          .components = "METHANE\"",
          .options = std::move(options),
          .given = std::move(ends),
          .said = std::move(said),
          .beforeSolve = before};
}
const Options kOneNInterval = {{"INTEGRATIONMETHOD", KRValue("N Method")}, {"NINTERVALS", KRValue(1)}};

std::vector<Row> PathRows() {
  const std::vector<std::string> tooCool = {
      "M: the compression path from P_IN = 1 bar and T_IN = -123.15 C to P_OUT = 3 bar and T_OUT = -67.8393 C "
      "asks for an efficiency PEFF of 1.0",
      "above 1", "ln(P_OUT / P_IN) / ln(RHO_OUT / RHO_IN) = 1.4 is below a reversible compression's",
      "give a hotter discharge (T_OUT with its H_OUT and RHO_OUT) or a lower P_OUT"};
  std::vector<Row> rows;
  // The defaults: five intervals of trapezoids.
  rows.push_back(Path("compression_below_isentropic", {}, MethaneEnds(Discharge(1.4)), tooCool, false));
  // One interval of the N method asks for the hand value's efficiency.
  Row one = Path("compression_below_isentropic_one_interval", kOneNInterval, MethaneEnds(Discharge(1.4)), tooCool, false);
  one.shown = [](const std::string& message) {
    EXPECT_NEAR(Shown(message, "asks for an efficiency PEFF of "), PolytropicEfficiency(1.4), 1e-4) << message;
    EXPECT_GT(PolytropicEfficiency(1.4), 1.005);
  };
  rows.push_back(one);
  // Above the isentropic exponent: the efficiency by hand.
  Row above = Path("compression_above_isentropic", kOneNInterval, MethaneEnds(Discharge(1.6)));
  above.answer = [](zek::Flowsheet& fs) {
    const double t2 = Discharge(1.6);
    EXPECT_NEAR(Get(fs, "PEFF"), PolytropicEfficiency(1.6), 1e-4 * PolytropicEfficiency(1.6));
    EXPECT_NEAR(Get(fs, "POLYHEAD"), 1.6 / 0.6 * kGas * (t2 - kMethaneTin) / ferrant::FindComponent("METHANE")->mw,
                1e-4 * Get(fs, "POLYHEAD"));
  };
  rows.push_back(above);
  // Neither a discharge below the suction's pressure nor one whose
  // enthalpy does not rise has a positive head at an efficiency of 1 or
  // less.
  rows.push_back(Path("compression_pressure_falls", {}, MethaneEnds(Discharge(1.6), 1.0, 0.8),
                      {"M: the compression path from P_IN = 1 bar and T_IN = -123.15 C to P_OUT = 0.8 bar",
                       "does not raise the pressure: its head is not positive; give a P_OUT above P_IN"}));
  rows.push_back(Path("compression_enthalpy_falls", {}, MethaneEnds(kMethaneTin - 5.0),
                      {"to P_OUT = 3 bar and T_OUT = -128.15 C does not raise the enthalpy (H_OUT = ",
                       "give the H_OUT (with T_OUT and RHO_OUT) of a hotter discharge"}));
  return rows;
}

// --- the intercooler: argon cooled from 150 °C at 5 bar to 40 °C ---------------------------
Row Cooler(std::string name, double drop, std::vector<std::string> said = {}) {
  const double y[1] = {1.0};
  const std::string f = "IN_F.CONNECTION(\"f1\").";
  Row r{.name = std::move(name),
        .type = "MCOMPRCOOLER",
        .components = "ARGON\"",
        .options = {{"VALIDPHASES", KRValue("Vapor-Only")}},
        .stubs = {{"IN_F", "f1"}},
        .given = {{f + "F", 100.0},
                  {f + "P", 5.0},
                  {f + "H", Package("ARGON").VapourEnthalpy(150.0, y).v},
                  {f + "FRAC", 1.0},
                  {Of(f + "Z", "ARGON"), 1.0},
                  {"T", 40.0},
                  {"PDROPR", drop}},
        .said = std::move(said)};
  // The drop taken in full, the outlet's molar volume the ideal gas's.
  r.answer = [drop](zek::Flowsheet& fs) {
    EXPECT_NEAR(Get(fs, "OUT_P.P"), 5.0 - drop, 1e-12);
    EXPECT_NEAR(Get(fs, "OUT_P.V"), ferrant::kGasConstantBar * (40.0 + kKelvin) / (5.0 - drop), 1e-9);
  };
  return r;
}

// --- the basic reactor vessel: benzene and toluene, 10 kmol/h at 3 bar ----------------------
// The vertical vessel of L = 2.5 m and DIAM = 1 m with 2:1 elliptical
// heads, each D/4 deep: its top stands at 3 m, its volume is the
// cylinder's and two heads of pi D^3 / 24.
constexpr double kTop = 2.5 + 2 * 0.25;
constexpr double kVesselVolume = kPi / 4 * 2.5 + 2 * kPi / 24;

Values BasicFeed() {
  const std::string f = "IN_F.CONNECTION(\"f1\").";
  return {{f + "F", 10.0}, {f + "H", -0.2}, {f + "P", 3.0}, {Of(f + "Z", "BENZENE"), 0.4}, {Of(f + "Z", "TOLUENE"), 0.6}};
}
Row Basic(std::string name, Options options, Values given, std::vector<std::string> said = {}) {
  return {.name = std::move(name),
          .type = "REACTORBASE",
          .components = "BENZENE\"TOLUENE\"",
          .options = std::move(options),
          .stubs = {{"IN_F", "f1"}},
          .given = std::move(given),
          .said = std::move(said)};
}
// A liquid stirred tank at its level, heated from a medium at 80 °C.
const Options kHeatedTank = {{"RTYPE", KRValue("CSTR")},
                             {"VALIDPHASES", KRValue("Liquid-Only")},
                             {"HEATOPT", KRValue("Constant temperature")}};
Values HeatedTank(double level, Values heat = {{"UA", 0.5}}) {
  return Join({BasicFeed(),
               {{"L", 2.5}, {"DIAM", 1.0}, {"RHOL", 12.0}, {"HL", -0.25}, {"T", 50.0}, {"F_OUT", 10.0},
                {"LEVEL", level}, {"P", 2.0}, {"T_MED", 80.0}},
               heat});
}
// The instantaneous vessel from the drop P_DROPR given in place of P.
Row PassingDrop(std::string name, double drop, std::vector<std::string> said = {}) {
  Row r = Basic(std::move(name), {},
                Join({BasicFeed(), {{"IN_F.CONNECTION(\"f1\").FRAC", 1.0}, {"T", 50.0}, {"F_OUT", 10.0}, {"QR", 0.5},
                                    {"P_DROPR", drop}}}),
                std::move(said));
  r.frees = {"P"};
  r.answer = [drop](zek::Flowsheet& fs) { EXPECT_NEAR(Get(fs, "P"), 3.0 - drop, 1e-12); };
  return r;
}

std::vector<Row> VesselRows() {
  std::vector<Row> rows;
  rows.push_back(Basic("tank_level_above_top", kHeatedTank, HeatedTank(3.01),
                       {"M: LEVEL = 3.01 m stands above the top of the vessel, 3 m (a vertical one of L = 2.5 m and "
                        "DIAM = 1 m with Elliptical heads): give LEVEL at most 3 m, or a taller vessel"}));
  // Full to the top: the liquid fills the vessel, and no overflow takes
  // any of the feed.
  Row full = Basic("tank_level_at_top", kHeatedTank, HeatedTank(kTop));
  full.answer = [](zek::Flowsheet& fs) {
    EXPECT_NEAR(Get(fs, "V"), kVesselVolume, 1e-9);
    EXPECT_NEAR(Get(fs, "VL"), kVesselVolume, 1e-9);
    EXPECT_NEAR(Get(fs, "FOUT"), 10.0, 1e-9);
  };
  rows.push_back(full);
  // Lying down, the vessel's top is its diameter.
  Options lying = kHeatedTank;
  lying.push_back({"VSTYPE", KRValue("Horizontal")});
  rows.push_back(Basic("tank_horizontal_level_above_top", lying, HeatedTank(1.2),
                       {"M: LEVEL = 1.2 m stands above the top of the vessel, 1 m (a horizontal one of DIAM = 1 m): "
                        "give LEVEL at most 1 m, or a larger DIAM"}));
  // The medium at 80 °C heats the contents at 50 °C: the duty given in
  // place of UA, UA = Q / (30 K) by hand; a cooling duty runs against it.
  Row heated = Basic("tank_duty_with_medium", kHeatedTank, HeatedTank(1.0, {{"Q", 0.054}}));
  heated.frees = {"UA"};
  heated.answer = [](zek::Flowsheet& fs) {
    EXPECT_NEAR(Get(fs, "UA"), 0.054 / (kKwToGjPerHour * 30.0), 1e-9);
  };
  rows.push_back(heated);
  Row cooled = Basic("tank_duty_against_medium", kHeatedTank, HeatedTank(1.0, {{"Q", -0.054}}),
                     {"M: the duty Q = -0.054 GJ/h runs against the temperatures: heat flows from the hotter side, and "
                      "the medium's T_MED = 80 C against the process's T = 50 C sends it the other way"});
  cooled.frees = {"UA"};
  rows.push_back(cooled);
  rows.push_back(PassingDrop("tank_drop", 1.0));
  rows.push_back(PassingDrop("tank_drop_past_feed", 3.0,
                             {"M: the pressure drop P_DROPR = 3 bar is not below the pressure it is taken from, the "
                              "lowest feed pressure = 3 bar: the outlet would stand at 0 bar; give P_DROPR below 3 bar "
                              "or a higher inlet pressure"}));
  rows.push_back(Cooler("cooler_drop", 4.5));
  rows.push_back(Cooler("cooler_drop_past_feed", 5.5,
                        {"M: the pressure drop PDROPR = 5.5 bar is not below the pressure it is taken from, the lowest "
                         "feed pressure = 5 bar: the outlet would stand at -0.5 bar"}));
  return rows;
}

// --- the column decanter: water and toluene at 25 °C and 2 bar ------------------------------
// Vertical, 2 m across and 3 m between the seams, 2:1 elliptical heads:
// its top at 4 m.  Below LEVEL in the shell lies half the heads' volume
// (pi D^3 / 24) and the shell's pi D^2 / 4 per metre above the lower one.
Row Decanter(std::string name, double level, double drop, std::vector<std::string> said = {}) {
  Row r{.name = std::move(name),
        .type = "DECANTERCVN",
        .components = water_toluene::kComponents,
        .options = {{"VALIDPHASES", KRValue("Liquid-FreeWater")}},
        .given = {{"LIQIN.F", 100.0},
                  {"LIQIN.P", 2.0},
                  {"LIQIN.H", water_toluene::LiquidFeedEnthalpy(25.0)},
                  {"LIQIN.Z(\"WATER\")", water_toluene::kWater},
                  {"LIQIN.Z(\"TOLUENE\")", water_toluene::kToluene},
                  {"DIAM", 2.0},
                  {"HT", 3.0},
                  {"LEVEL", level},
                  {"LEVELL2", 0.5},
                  {"LIQ1DRAW(2).F", 0.0},
                  {"LIQ2DRAW(2).F", 0.0},
                  {"P_DROPR", drop}},
        .said = std::move(said)};
  r.answer = [level, drop](zek::Flowsheet& fs) {
    EXPECT_NEAR(Get(fs, "VL"), kPi * 8.0 / 24.0 + kPi * (level - 0.5), 1e-9);
    EXPECT_NEAR(Get(fs, "P"), 2.0 - drop, 1e-12);
  };
  return r;
}

// --- the exchanger side: benzene and toluene liquid at 80 °C, 1.21325 bar -------------------
Row Side(std::string name, double drop, std::vector<std::string> said = {}) {
  const double z[2] = {0.5, 0.5};
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  Row r{.name = std::move(name),
        .type = "EXCHARSIDE",
        .components = "BENZENE\"TOLUENE\"",
        .given = {{"IN_F_F", 100.0}, {"IN_F_Z(\"BENZENE\")", z[0]}, {"IN_F_Z(\"TOLUENE\")", z[1]},
                  {"IN_F_P", 1.21325}, {"IN_F_T", 80.0}, {"IN_F_H", pkg.LiquidEnthalpy(80.0, z).v},
                  {"IN_F_AV", 1.0}, {"PDROPR", drop}, {"Q", -0.2}, {"OTHERSIDEOUTT", 110.0}},
        .said = std::move(said)};
  r.answer = [drop](zek::Flowsheet& fs) { EXPECT_NEAR(Get(fs, "P"), 1.21325 - drop, 1e-12); };
  return r;
}

// --- the integrated pipe: 25 kmol/h of nitrogen at 30 °C and 5 bar --------------------------
Row Pipe(std::string name, double inletDrop, std::vector<std::string> said = {}) {
  const double y[1] = {1.0};
  Row r{.name = std::move(name),
        .type = "PIPE_INT",
        .components = "N2\"",
        .options = {{"NPTS", KRValue(5)}, {"VALIDPHASES", KRValue("Vapor-Only")}},
        .given = {{"IN_F.F", 25.0}, {"IN_F.P", 5.0}, {"IN_F.Z(\"N2\")", 1.0}, {"IN_F.FRAC", 1.0},
                  {"IN_F.H", Package("N2").VapourEnthalpy(30.0, y).v}, {"P_DROPIN", inletDrop}, {"L", 300.0},
                  {"DIAM", 0.1}, {"RUFF", 4.5e-5}, {"ANGLE", 0.0}, {"EFF", 1.0}, {"CERO_VEL", 122.0}},
        .said = std::move(said)};
  r.answer = [inletDrop](zek::Flowsheet& fs) {
    EXPECT_NEAR(Get(fs, "P_(0)"), 5.0 - inletDrop, 1e-12);
  };
  return r;
}

// --- the thermosyphon reboiler: benzene and toluene at 100 °C and 1.2 bar -------------------
Row Reboiler(std::string name, double drop, std::vector<std::string> said = {}) {
  const double x[2] = {0.4, 0.6};
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  Row r{.name = std::move(name),
        .type = "THERMOSYPHON",
        .components = "BENZENE\"TOLUENE\"",
        .options = {{"HEATOPT", KRValue("Constant temperature")}},
        .given = {{"PUMPIN.F", 100.0}, {"PUMPIN.Z(\"BENZENE\")", x[0]}, {"PUMPIN.Z(\"TOLUENE\")", x[1]},
                  {"PUMPIN.P", 1.2}, {"PUMPIN.H", pkg.LiquidEnthalpy(100.0, x).v}, {"P_DROPR", drop},
                  {"TMED", 150.0}, {"UA", 50.0}},
        .said = std::move(said)};
  r.answer = [drop](zek::Flowsheet& fs) { EXPECT_NEAR(Get(fs, "VAPOUT.P"), 1.2 - drop, 1e-12); };
  return r;
}

// --- the pumparound: methane at 30 °C and 10 bar, no duty ------------------------------------
// The ideal gas's enthalpy does not hang on the pressure: the drop leaves
// its temperature as it came.
Row Pumparound(std::string name, double drop, std::vector<std::string> said = {}) {
  const double y[1] = {1.0};
  Row r{.name = std::move(name),
        .type = "PUMPAROUND",
        .components = "METHANE\"",
        .options = {{"VALIDPHASES", KRValue("Vapor-Only")}},
        .stubs = {{"PUMPIN", ""}, {"VAPOUT", ""}, {"LIQOUT", ""}},
        .given = {{"PUMPIN.F", 100.0}, {"PUMPIN.P", 10.0}, {"PUMPIN.H", Package("METHANE").VapourEnthalpy(30.0, y).v},
                  {"PUMPIN.Z(\"METHANE\")", 1.0}, {"P_DROPR", drop}},
        .said = std::move(said)};
  r.answer = [drop](zek::Flowsheet& fs) {
    EXPECT_NEAR(Get(fs, "P"), 10.0 - drop, 1e-12);
    EXPECT_NEAR(Get(fs, "T"), 30.0, 1e-5);
  };
  return r;
}

// --- the fire load: a vertical flat-ended vessel of 2 m by 10 m, 2 m above the flame --------
// Under API 521 the fire reaches 7.62 m above the flame: the wall is
// wetted to 5.62 m of the vessel's, the bottom disc besides.
Row Fire(std::string name, double level, std::vector<std::string> said = {}) {
  Row r{.name = std::move(name),
        .type = "FIRECALCS",
        .components = "WATER\"",
        .options = {{"FIRESTANDARD", KRValue("API-521")}, {"ORIENTATION", KRValue("Vertical")}, {"H_TYPE", KRValue("Flat")}},
        .given = {{"LEVEL", level}, {"ELEVATION", 2.0}, {"D_TANK", 2.0}, {"L_TANK", 10.0}},
        .said = std::move(said)};
  r.answer = [](zek::Flowsheet& fs) {
    EXPECT_NEAR(Get(fs, "AFIRE"), kPi * 4.0 / 4.0 + kPi * 2.0 * (7.62 - 2.0), 1e-5);
  };
  return r;
}

// --- the cell coolant: liquid water at 30 °C and 3 bar past a process at 45 °C --------------
Row Coolant(std::string name, double drop, std::vector<std::string> said = {}) {
  Row r{.name = std::move(name),
        .type = "TUBREX_COOLANT",
        .components = "WATER\"",
        .options = {{"NPTS", KRValue(2)}, {"CTYPE", KRValue("Co-Cool")}, {"TEMPDIFFMODEL", KRValue("Point")},
                    {"CVALIDPHASES", KRValue("Liquid-Only")}},
        .given = {{"IN_C.F", 1000.0}, {"IN_C.T", 30.0}, {"IN_C.P", 3.0}, {"IN_C.Z(\"WATER\")", 1.0},
                  {"PT_DROP", drop}, {"U", 0.5}, {"NTUBE", 100.0}, {"DIAM", 0.02}, {"L", 2.0},
                  {"T_CELL(0)", 45.0}, {"T_CELL(1)", 45.0}, {"T_CELL(2)", 45.0}},
        .starts = {{"T(0)", 30.0}, {"T(1)", 30.0}, {"T(2)", 30.0}},
        .said = std::move(said)};
  r.answer = [drop](zek::Flowsheet& fs) { EXPECT_NEAR(Get(fs, "OUT_C.P"), 3.0 - drop, 1e-12); };
  return r;
}

// A relief valve letting 100 kmol/h of methane at 30 C and 10 bar
// through the compressible-fluid method into `back` bar: a product
// pressure at or above the feed's has no flux to pass it (the method's
// flux 0, an infinite area).  Into 1 bar the flow chokes: an ideal gas's
// flux G = P0 sqrt(MW / (R T0)) sqrt(k) (2 / (k + 1))^((k + 1) / (2 (k - 1)))
// grows with k, between its limit at k -> 1 (e^-1/2) and k = 5/3, the
// largest ratio of heat capacities a gas has.
Row Relief(std::string name, double back, std::vector<std::string> said = {}) {
  Row r{.name = std::move(name),
        .type = "PSV_BASE",
        .components = "METHANE\"",
        .options = {{"VALIDPHASES", KRValue("Vapor-Only")}, {"FLOW_CALC", KRValue("Compressible Fluid")}},
        .given = {{"IN_F.F", 100.0}, {"IN_F.Z(\"METHANE\")", 1.0}, {"T", 30.0}, {"IN_F.P", 10.0}, {"IN_F.AV", 1.0},
                  {"OUT_P.P", back}, {"AREA_RATIO", 0.3}},
        .said = std::move(said)};
  r.answer = [](zek::Flowsheet& fs) {
    const double flux = Get(fs, "FLUXABS");
    const double mw = ferrant::FindComponent("METHANE")->mw;
    const double scale = 10e5 * std::sqrt(mw / (1000.0 * kGas * (30.0 + kKelvin)));
    EXPECT_GT(flux, scale * std::exp(-0.5));
    EXPECT_LT(flux, scale * std::sqrt(5.0 / 3.0) * 0.75 * 0.75);
  };
  return r;
}

// The tees driven by pressure without reverse flow: benzene and toluene,
// liquid at 25 C, through a leg of 0.02 m.  A leg whose pressure drives
// its flow the wrong way (into the mixer's tee from below, out of the
// splitter's to above) is refused; 0.05 bar the right way drives the
// flow KH rho MW v (|v| + EPS) 1e-5 / 2 = dP, F = v A rho (1.2 velocity
// heads into the mixer, 1.8 out of the splitter), rho the liquid's.
Values BenzeneTolueneLiquid(const std::string& port, double p) {
  const double z[2] = {0.4, 0.6};
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  return {{port + ".P", p}, {port + ".H", pkg.LiquidEnthalpy(25.0, z).v}, {port + ".AV", 0.0},
          {Of(port + ".Z", "BENZENE"), z[0]}, {Of(port + ".Z", "TOLUENE"), z[1]}};
}
double LegFlow(double kh, double dp) {
  const double z[2] = {0.4, 0.6};
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  const double rho = pkg.LiquidMolarDensity(25.0, z).v, mw = pkg.MolarWeight(z).v;
  const double c = 2.0 * dp / (kh * rho * mw * 1e-5), eps = 1e-5;
  const double v = 0.5 * (-eps + std::sqrt(eps * eps + 4.0 * c));
  return v * 0.25 * 3.141593 * 0.02 * 0.02 * rho * 3600.0;
}
Row DrivenTee(std::string name, const char* type, double leg, std::vector<std::string> said = {}) {
  const bool mixer = std::string(type) == "TEEMIXER";
  Values given = mixer ? Join({BenzeneTolueneLiquid("IN_F", 3.0), BenzeneTolueneLiquid("IN_LEG", leg), {{"IN_F.F", 60.0}}})
                       : Join({BenzeneTolueneLiquid("IN_F", 3.0), {{"IN_F.F", 100.0}, {"OUT_LEG.P", leg}}});
  given.push_back({"DIAM", 0.02});
  Row r{.name = std::move(name),
        .type = type,
        .components = "BENZENE\"TOLUENE\"",
        .options = {{"PDRIVEN", KRValue(true)}},
        .given = std::move(given),
        .said = std::move(said)};
  r.answer = [mixer, leg](zek::Flowsheet& fs) {
    const double flow = LegFlow(mixer ? 1.2 : 1.8, std::fabs(leg - 3.0));
    EXPECT_NEAR(Get(fs, mixer ? "IN_LEG.F" : "OUT_LEG.F"), flow, 1e-7 * flow);
  };
  return r;
}

// The full vessel's stirred tank of a subcooled liquid, 2 m between the
// seams of 1 m across (its top at 2.5 m), and the flat reflux drum of
// 2 m by 1 m: a level above either top is refused, as a level at it
// solves (tests/models/reactors/reactors_fixes_test.cpp and
// tests/models/petroleum/refluxdrum_test.cpp solve theirs).
Row TankVessel(double level) {
  const double z[2] = {0.4, 0.6};
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  const std::string f = "IN_F.CONNECTION(\"f1\").";
  return {.name = "vessel_level_above_top",
          .type = "REACTORBASE2",
          .components = "BENZENE\"TOLUENE\"",
          .options = {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue("Liquid-Only")}},
          .stubs = {{"IN_F", "f1"}},
          .given = {{f + "F", 10.0}, {f + "H", pkg.LiquidEnthalpy(40.0, z).v}, {f + "P", 3.5},
                    {Of(f + "Z", "BENZENE"), z[0]}, {Of(f + "Z", "TOLUENE"), z[1]}, {"FOUT", 10.0},
                    {"ZOUT(\"BENZENE\")", z[0]}, {"ZOUT(\"TOLUENE\")", z[1]}, {"QR", 0.01}, {"L", 2.0},
                    {"DIAM", 1.0}, {"P", 3.0}, {"LEVEL", level}},
          .said = {"M: LEVEL = 2.6 m stands above the top of the vessel, 2.5 m (a vertical one of L = 2 m and DIAM "
                   "= 1 m with Elliptical heads)"}};
}
Row Drum(double level) {
  const double z[2] = {0.4, 0.6};
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  return {.name = "reflux_drum_level_above_top",
          .type = "REFLUXDRUM",
          .components = "BENZENE\"TOLUENE\"",
          .given = {{"DIAM", 1.0}, {"HT", 2.0}, {"V", kPi / 4.0 * 2.0}, {"IN_LIQ.F", 10.0}, {"IN_LIQ.T", 60.0},
                    {"IN_LIQ.P", 1.2}, {"IN_LIQ.H", pkg.LiquidEnthalpy(60.0, z).v}, {"IN_LIQ.Z(\"BENZENE\")", z[0]},
                    {"IN_LIQ.Z(\"TOLUENE\")", z[1]}, {"LEVEL", level}},
          .said = {"M: LEVEL = 2.2 m stands above the top of the vessel, 2 m (a vertical one of HT = 2 m and DIAM = "
                   "1 m with Flat heads): give LEVEL at most 2 m, or a taller vessel"}};
}

std::vector<Row> OtherRows() {
  return {
      TankVessel(2.6),
      Drum(2.2),
      Decanter("decanter_level_in_shell", 1.5, 0.1),
      Decanter("decanter_level_above_top", 4.2, 0.1,
               {"M: LEVEL = 4.2 m stands above the top of the vessel, 4 m (a vertical one of HT = 3 m and DIAM = 2 m "
                "with Elliptical heads)"}),
      Decanter("decanter_drop_past_feed", 1.5, 2.0,
               {"M: the pressure drop P_DROPR = 2 bar is not below the pressure it is taken from, the feed's LIQIN.P "
                "= 2 bar"}),
      Side("exchanger_side_drop", 0.2),
      Side("exchanger_side_drop_past_inlet", 1.3,
           {"M: the pressure drop PDROPR = 1.3 bar is not below the pressure it is taken from, the inlet's IN_F_P = "
            "1.21325 bar: the outlet would stand at -0.08675 bar"}),
      Pipe("pipe_inlet_drop", 0.5),
      Pipe("pipe_inlet_drop_past_feed", 5.0,
           {"M: the pressure drop P_DROPIN = 5 bar is not below the pressure it is taken from, the feed's IN_F.P = 5 "
            "bar"}),
      Reboiler("thermosyphon_drop", 0.2),
      Reboiler("thermosyphon_drop_past_draw", 1.2,
               {"M: the pressure drop P_DROPR = 1.2 bar is not below the pressure it is taken from, the draw's "
                "PUMPIN.P = 1.2 bar"}),
      Pumparound("pumparound_drop", 2.0),
      Pumparound("pumparound_drop_past_draw", 10.0,
                 {"M: the pressure drop P_DROPR = 10 bar is not below the pressure it is taken from, the draw's "
                  "PUMPIN.P = 10 bar"}),
      Fire("fire_level_at_top", 10.0),
      Fire("fire_level_above_top", 10.5,
           {"M: LEVEL = 10.5 m stands above the top of the vessel, 10 m (a vertical one of L_TANK = 10 m and D_TANK "
            "= 2 m with Flat heads): give LEVEL at most 10 m, or a taller vessel"}),
      Relief("relief_into_lower_pressure", 1.0),
      Relief("relief_against_higher_pressure", 10.5,
             {"M: the product pressure OUT_P.P = 10.5 bar is not below the feed's IN_F.P = 10 bar, yet IN_F.F = 100 "
              "kmol/h is to pass: no flux relieves it"}),
      DrivenTee("tee_mixer_leg_above_tee", "TEEMIXER", 3.05),
      DrivenTee("tee_mixer_leg_below_tee", "TEEMIXER", 2.95,
                {"M: driven by pressure, the leg's feed IN_LEG.P = 2.95 bar stands below the straight feed's IN_F.P = "
                 "3 bar, the tee's: the leg's flow would run out of the tee",
                 "give an IN_LEG.P at or above IN_F.P, or let the flowsheet carry reverse flow (GLOBALRFLOW)"}),
      DrivenTee("tee_splitter_leg_below_tee", "TEESPLITTER", 2.95),
      DrivenTee("tee_splitter_leg_above_tee", "TEESPLITTER", 3.05,
                {"M: driven by pressure, the leg's outlet OUT_LEG.P = 3.05 bar stands above the feed's IN_F.P = 3 "
                 "bar, the tee's: the leg's flow would run back into the tee",
                 "give an OUT_LEG.P at or below IN_F.P, or let the flowsheet carry reverse flow (GLOBALRFLOW)"}),
      Coolant("coolant_drop", 0.3),
      Coolant("coolant_drop_past_inlet", 3.0,
              {"M: the pressure drop PT_DROP = 3 bar is not below the pressure it is taken from, the coolant's IN_C.P "
               "= 3 bar"}),
  };
}

class ImpossibleInputs : public ::testing::TestWithParam<Row> {};

TEST_P(ImpossibleInputs, AreRefusedNamingTheirCauseBesideRowsThatSolve) {
  const Row& r = GetParam();
  zek::Flowsheet fs;
  ASSERT_TRUE(fs.SetComponents("L", r.components) && fs.AddModel(r.type, "M") != nullptr && fs.UseList("M", "L"))
      << fs.Error();
  for (const auto& [path, value] : r.options) ASSERT_TRUE(fs.SetValue("M." + path, value)) << path << ": " << fs.Error();
  for (const auto& [port, name] : r.stubs) ASSERT_TRUE(fs.ConnectStub("M." + port, name)) << fs.Error();
  for (const auto& [path, value] : r.given) {
    ASSERT_TRUE(fs.SetSpec("M." + path, ZQ_Fixed)) << path << ": " << fs.Error();
    ASSERT_TRUE(fs.SetValue("M." + path, KRValue(value))) << path << ": " << fs.Error();
  }
  for (const std::string& path : r.frees) ASSERT_TRUE(fs.SetSpec("M." + path, ZQ_Free)) << path << ": " << fs.Error();
  for (const auto& [path, value] : r.starts) ASSERT_TRUE(fs.SetValue("M." + path, KRValue(value))) << path;
  const zek::SolveResult s = zek::SolveSteadyState(fs);
  if (r.said.empty()) {
    ASSERT_TRUE(s.ok) << s.message;
    if (r.answer) r.answer(fs);
    return;
  }
  EXPECT_FALSE(s.ok);
  if (r.beforeSolve) {
    EXPECT_EQ(s.newton.iterations, 0) << s.message;
    EXPECT_EQ(s.message.rfind("given values that cannot be together:\n  M: ", 0), 0u) << s.message;
  } else {
    // The state its last iterate is in first, the model's refusal by
    // name, then Newton's own message.
    EXPECT_TRUE(s.message.rfind("the last iterate is in a state that cannot be:\n  M: ", 0) == 0 ||
                s.message.rfind("the first attempt's last iterate is in a state that cannot be:\n  M: ", 0) == 0)
        << s.message;
    const std::size_t newton = s.message.find("\n" + s.newton.message);
    ASSERT_NE(newton, std::string::npos) << s.message;
    EXPECT_EQ(newton + 1 + s.newton.message.size(), s.message.size()) << s.message;
    for (const std::string& part : r.said)
      EXPECT_LT(s.message.find(part), newton) << part << "\n" << s.message;
  }
  for (const std::string& part : r.said) EXPECT_NE(s.message.find(part), std::string::npos) << part << "\n" << s.message;
  if (r.shown) r.shown(s.message);
}

INSTANTIATE_TEST_SUITE_P(Compression, ImpossibleInputs, ::testing::ValuesIn(PathRows()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Vessels, ImpossibleInputs, ::testing::ValuesIn(VesselRows()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Others, ImpossibleInputs, ::testing::ValuesIn(OtherRows()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
