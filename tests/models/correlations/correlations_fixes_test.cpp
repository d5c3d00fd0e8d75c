// What the correlation sub-models' README rows list as their holder's
// inputs, given on each sub-model standing alone: exactly those values make a
// square system that solves from the model's defaults, with every value
// read and needed (input_list.h), per method and option that changes
// what is read.  Each row checks one result against the correlation
// worked by hand at its point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/base/property_package.h"
#include "tests/models/input_list.h"
#include "tests/support/model_sheet.h"

namespace {

using input_list::Options;
using input_list::Row;
using input_list::Values;
using input_list::ValueAt;
using model_sheet::Join;

constexpr double kG = 9.80665;
const char* const kList = "WATER\"NITROGEN\"";

// --- BBH: water and gas in a 0.1 m line, 20 % liquid without slip ---
constexpr double kLamda = 0.2, kDiam = 0.1, kRho = 998.0, kSigma = 0.072;
Values Line(double velocity) {
  return {{"LAMDA", kLamda}, {"DIAMSI", kDiam}, {"VELSI", velocity}, {"RHOLSI", kRho}, {"SIGMASI", kSigma}};
}
// Narrow steps, so that a point well inside one pattern takes that
// pattern's holdup alone.
Options Inclined(double theta) {
  return {{"THETA", KRValue(theta)}, {"NFR_BW", KRValue(1e-3)}, {"LAMDA_BW", KRValue(1e-3)}};
}
// Beggs and Brill: the Froude number, the liquid velocity number and the
// horizontal holdup a λ^b / NFR^c; the inclination factor
// 1 + C (sin 1.8θ - sin³ 1.8θ / 3), C = (1 - λ) ln(e λ^f NLV^g NFR^h).
double Froude(double v) { return v * v / (kG * kDiam); }
double LiquidNumber(double v) { return kLamda * v * std::pow(kRho / (kG * kSigma), 0.25); }
double Horizontal(double a, double b, double c, double v) { return a * std::pow(kLamda, b) / std::pow(Froude(v), c); }
double Tilt(double theta, double e, double f, double g, double h, double v) {
  const double s = std::sin(1.8 * theta);
  const double c =
      (1 - kLamda) * std::log(e * std::pow(kLamda, f) * std::pow(LiquidNumber(v), g) * std::pow(Froude(v), h));
  return 1.0 + c * (s - s * s * s / 3.0);
}
std::function<void(zek::Flowsheet&)> Holdup(double expected) {
  return [expected](zek::Flowsheet& fs) { EXPECT_NEAR(ValueAt(fs, "HL"), expected, 2e-4 * expected); };
}
// 0.1 m/s: NFR 0.01, below the segregated boundary 0.0009252 λ^-2.4684
// (0.049); 20 m/s: NFR 408, above the distributed boundary 316 λ^0.302
// (194).
constexpr double kSlow = 0.1, kFast = 20.0;
double Segregated(double v) { return Horizontal(0.98, 0.4846, 0.0868, v); }
double Distributed(double v) { return Horizontal(1.065, 0.5824, 0.0609, v); }
// Downhill every pattern takes e = 4.70, f = -0.3692, g = 0.1244,
// h = -0.5056; uphill the segregated e = 0.011, f = -3.768, g = 3.539,
// h = -1.614, and the distributed pattern none.
double Downhill(double theta, double v) { return Tilt(theta, 4.70, -0.3692, 0.1244, -0.5056, v); }
double UphillSegregated(double theta, double v) { return Tilt(theta, 0.011, -3.768, 3.539, -1.614, v); }

Row Bbh(std::string name, double theta, double velocity, double expected) {
  return {.name = std::move(name), .type = "BBH", .components = kList, .options = Inclined(theta),
          .fixes = Line(velocity), .answer = Holdup(expected), .listed = {"BBH, every inclination"}};
}

// --- VALTYPE: 40 % open, CVMAX 250 ---
constexpr double kPos = 40.0, kCvMax = 250.0;
Options Curve(const char* name, Options more = {}) {
  more.insert(more.begin(), {"CHAR_EQN", KRValue(name)});
  return more;
}
std::function<void(zek::Flowsheet&)> Cv(double fraction) {
  return [fraction](zek::Flowsheet& fs) { EXPECT_NEAR(ValueAt(fs, "CV"), fraction * kCvMax, 1e-9 * kCvMax); };
}
Row Valve(std::string name, const char* curve, double fraction) {
  return {.name = std::move(name), .type = "VALTYPE", .components = kList, .options = Curve(curve),
          .fixes = {{"POS", kPos}, {"CVMAX", kCvMax}}, .answer = Cv(fraction),
          .listed = {"VALTYPE, a built-in curve"}};
}
// A table of three points on straight lines (so that any interpolation
// gives the line): CV 2.5 POS, FL 0.9 - 0.001 POS, XT 0.7 - 0.002 POS.
Options Table(Options more) {
  more.insert(more.begin(), {{"CHAR_EQN", KRValue("USRTAB")}, {"NPTS", KRValue(3)}});
  return more;
}
// The tables and bounds of the calls made: CV's always, FL's and XT's
// where they are computed.
Values TableValues(bool fl, bool xt) {
  Values v = {{"POS", kPos}, {"CVLOW", 0.0}, {"CVUP", 1000.0}};
  if (fl) v.insert(v.end(), {{"FLLOW", 0.1}, {"FLUP", 1.0}});
  if (xt) v.insert(v.end(), {{"XTLOW", 0.05}, {"XTUP", 0.95}});
  for (int i = 1; i <= 3; ++i) {
    const double pos = 50.0 * (i - 1);
    const std::string k = "(" + std::to_string(i) + ")";
    v.insert(v.end(), {{"POSX" + k, pos}, {"CVAL" + k, 2.5 * pos}});
    if (fl) v.push_back({"FLVAL" + k, 0.9 - 0.001 * pos});
    if (xt) v.push_back({"XTVAL" + k, 0.7 - 0.002 * pos});
  }
  return v;
}
std::function<void(zek::Flowsheet&)> FromTable(bool fl, bool xt) {
  return [fl, xt](zek::Flowsheet& fs) {
    EXPECT_NEAR(ValueAt(fs, "CV"), 100.0, 1e-9);
    if (fl) {
      EXPECT_NEAR(ValueAt(fs, "FL"), 0.86, 1e-12);
    }
    if (xt) {
      EXPECT_NEAR(ValueAt(fs, "XT"), 0.62, 1e-12);
    }
  };
}

// --- TRAY_FLOOD and PACK_FLOOD: a water-like liquid under a light gas ---
// 250 kmol/h of liquid (MW 18, 55 kmol/m3) and 1500 kmol/h of vapour
// (MW 29, 0.05 kmol/m3).
constexpr double kFl = 250.0, kMwl = 18.0, kRhol = 55.0, kFv = 1500.0, kMwv = 29.0, kRhov = 0.05;
double Fml() { return kFl * kMwl; }
double Fmv() { return kFv * kMwv; }
double Rhoml() { return kRhol * kMwl; }
double Rhomv() { return kRhov * kMwv; }
double FlowParameter() { return Fml() / Fmv() * std::sqrt(Rhomv() / Rhoml()); }
Values Traffic() {
  return {{"FL", kFl}, {"MWL", kMwl}, {"RHOL", kRhol}, {"FV_IN", kFv}, {"MWV_IN", kMwv}, {"RHOV_IN", kRhov},
          {"SYS_FOAM_FAC", 1.0}};
}

// A sieve tray: 0.6 m spacing, 1.2 m of weir, 12.7 mm holes over 0.8 of
// 10 m2, surface tension 0.06 N/m.
constexpr double kSpacing = 0.6, kWeir = 1.2, kHoleDia = 0.0127, kHoleArea = 0.8, kArea = 10.0, kSurf = 0.06;
// Fair's fit reads neither the weir nor the hole diameter.
Values Tray(bool kisterHaas) {
  Values v = Join({Traffic(), {{"HT", kSpacing}, {"SURFL", kSurf}, {"HOLE_AREA", kHoleArea}, {"ACTIVE_AREA", kArea}}});
  if (kisterHaas) v.insert(v.end(), {{"L_WEIR", kWeir}, {"HOLE_DIA", kHoleDia}});
  return v;
}
// The capacity parameter of the vapour over the active area,
// u sqrt(ρV / (ρL - ρV)), m/s.
double Capacity() {
  const double u = Fmv() / Rhomv() / 3600.0 / kArea;
  return u * std::sqrt(Rhomv() / (Rhoml() - Rhomv()));
}
// Fair's flooding capacity, fitted as (-0.00667 ln FP + 0.0192)
// exp((-0.434 FP + 1.466) HT), times the hole-area correction
// min(1, 0.5 + 5 Ah/Aa) and (σ/0.02)^0.2.
double FairFlood() {
  const double fp = FlowParameter();
  const double c = (-0.00667 * std::log(fp) + 0.0192) * std::exp((-0.434 * fp + 1.466) * kSpacing);
  return c * std::min(1.0, 0.5 + 5.0 * kHoleArea / kArea) * std::pow(kSurf / 0.02, 0.2);
}
// Kister and Haas in US units: liquid load Q gpm per inch of weir, hole
// diameter d (in), A_f the hole fraction; the clear liquid at the froth-
// spray transition for water 0.29 A_f^-0.791 d^0.833 / (1 + 0.0036 Q^-0.59
// A_f^-1.79) in, then times (62.2/ρL)^(0.5 (1 - n)), n = 0.0231 d / A_f;
// the capacity at flooding 0.144 (d² σ/ρL)^0.125 (ρV/ρL)^0.1 (S/h_ct)^0.5
// ft/s (σ mN/m, ρ lb/ft3).
double KisterHaasFlood() {
  const double inch = 0.0254, foot = 0.3048, lbPerFt3 = 0.45359237 / (foot * foot * foot);
  const double gpm = 0.003785411784 / 60.0;
  const double q = Fml() / Rhoml() / 3600.0 / gpm / (kWeir / inch);
  const double af = kHoleArea / kArea, d = kHoleDia / inch, rhoL = Rhoml() / lbPerFt3;
  const double water = 0.29 * std::pow(af, -0.791) * std::pow(d, 0.833) / (1 + 0.0036 * std::pow(q, -0.59) * std::pow(af, -1.79));
  const double hct = water * std::pow(62.2 / rhoL, 0.5 * (1.0 - 0.0231 * d / af)) * inch;
  const double c = 0.144 * std::pow(d * d * kSurf * 1000.0 / rhoL, 0.125) * std::pow(Rhomv() / Rhoml(), 0.1) *
                   std::sqrt(kSpacing / hct);
  return c * foot;
}
std::function<void(zek::Flowsheet&)> TrayFlood(double (*flood)()) {
  return [flood](zek::Flowsheet& fs) {
    EXPECT_NEAR(ValueAt(fs, "C_SB"), Capacity(), 1e-9 * Capacity());
    EXPECT_NEAR(ValueAt(fs, "FLOOD_FAC"), Capacity() / flood(), 2e-5 * Capacity() / flood());
  };
}

// A packing of factor 70 1/ft (230 1/m) over 3 m2 and 0.5 m of height at
// 40 °C and 1.2 bar; Eckert's line reads the liquid viscosity, 0.5 cP,
// Kister and Gill's the height instead.
constexpr double kPackFac = 70.0 / 0.3048, kPackArea = 3.0, kHeight = 0.5, kVisc = 0.5;
Values Packing(bool eckert) {
  Values v = Join({Traffic(), {{"PACK_FAC", kPackFac}, {"ACTIVE_AREA", kPackArea}}});
  v.push_back(eckert ? std::pair<std::string, double>{"VISCL", kVisc} : std::pair<std::string, double>{"HT", kHeight});
  return v;
}
double MassFlux() { return Fmv() / 3600.0 / kPackArea; }
// Eckert's flood line: ln Y a fifth-order polynomial in ln FP, with
// Y = G² Fp φ μ^0.2 / (ρV ρL g), φ the water's density over the liquid's.
double EckertFlood(double water) {
  const double x = std::log(FlowParameter());
  const double c[6] = {-3.897876, -1.082719, -0.08062004, 0.007572277, -0.004894856, -0.001011905};
  double y = 0.0;
  for (int k = 5; k >= 0; --k) y = c[k] + x * y;
  return std::sqrt(std::exp(y) * Rhomv() * Rhoml() * kG / (kPackFac * (water / Rhoml()) * std::pow(kVisc, 0.2)));
}
double PureWaterDensity(double t) {
  const double x[2] = {1.0, 0.0};
  return ferrant::PropertyPackage({ferrant::FindComponent("WATER"), ferrant::FindComponent("NITROGEN")})
      .LiquidMassDensity(t, x)
      .v;
}
// Kister and Gill: the flood drop 0.115 Fp^0.7 inches of water a foot of
// packing (Fp in 1/ft), bar over the height.
double KisterGillDrop() {
  const double inchesPerFoot = 0.115 * std::pow(kPackFac * 0.3048, 0.7);
  return inchesPerFoot * 0.0254 * 1000.0 * kG / 0.3048 * kHeight * 1e-5;
}
// The drop turned into a flood flux by P ρV = F (F + 1e-5) C0, or Leva's
// ΔP/H = 0.6720 C2 ρV u² in inches of water per foot (C2 0.75), ρV in
// kg/m3 and u in m/s.  Leva's law takes the inch of water at 60 °F
// (248.84 Pa), the flood drop the one of 1000 kg/m3 (249.09 Pa): within
// 1e-3 of each other.
constexpr double kC0 = 7e-10;
double OrificeFlood() {
  const double drop = KisterGillDrop();
  const double f = 0.5 * (-1e-5 + std::sqrt(1e-10 + 4.0 * drop * kRhov / kC0));
  return f * kMwv / 3600.0 / kPackArea;
}
double LevaFlood() {
  const double inchesPerFoot = KisterGillDrop() / kHeight / (0.0254 * 1000.0 * kG * 1e-5 / 0.3048);
  const double u = std::sqrt(inchesPerFoot / (0.6719691166759927 * 0.75 * Rhomv()));
  return u * Rhomv();
}
std::function<void(zek::Flowsheet&)> PackFlood(double flood, double tolerance = 1e-6) {
  return [flood, tolerance](zek::Flowsheet& fs) {
    EXPECT_NEAR(ValueAt(fs, "G_FLOOD"), flood, tolerance * flood);
    EXPECT_NEAR(ValueAt(fs, "FLOOD_FAC"), MassFlux() / flood, tolerance * MassFlux() / flood);
  };
}
Options Method(const char* method, Options more = {}) {
  more.insert(more.begin(), {"FLOOD_CALC_METH", KRValue(method)});
  return more;
}
Row Pack(std::string name, std::vector<std::string> listed, Options options, Values fixes, double flood,
         double tolerance = 1e-6) {
  return {.name = std::move(name), .type = "PACK_FLOOD", .components = kList, .options = std::move(options),
          .fixes = std::move(fixes), .answer = PackFlood(flood, tolerance), .listed = std::move(listed)};
}

const std::vector<Row> kRows = {
    // BBH: the sign of THETA chooses the inclination's equations.
    Bbh("bbh_horizontal_segregated", 0.0, kSlow, Segregated(kSlow)),
    Bbh("bbh_horizontal_distributed", 0.0, kFast, Distributed(kFast)),
    Bbh("bbh_uphill_segregated", 0.1, kSlow, Segregated(kSlow) * UphillSegregated(0.1, kSlow)),
    Bbh("bbh_uphill_distributed", 0.1, kFast, Distributed(kFast)),
    Bbh("bbh_downhill_distributed", -0.1, kFast, Distributed(kFast) * Downhill(-0.1, kFast)),
    // VALTYPE: each built-in curve, CV = CVMAX f(POS/100).
    Valve("valtype_linear", "LINEAR", 0.4),
    Valve("valtype_parabolic", "PARABOLIC", 0.16),
    Valve("valtype_square_root", "SQUARE-ROOT", std::sqrt(0.4)),
    Valve("valtype_hyperbolic", "HYPERBOLIC", 0.04 / std::sqrt(1.0 - 0.000099 * 1600.0)),
    Valve("valtype_quick_opening", "QUICK-OPENING", 4.0 / std::sqrt(1.0 + 0.0099 * 1600.0)),
    Valve("valtype_equal_percentage", "EQUAL-PERCENTAGE", 0.16 / std::sqrt(2.0 - 1e-8 * std::pow(40.0, 4))),
    // The user's table: before version 20 FL and XT come from it as well;
    // from 20 on as FL_DAT and XT_DAT say (the holder's FL and XT stay
    // fixed otherwise, and alone nothing reads them).
    {.name = "valtype_table", .type = "VALTYPE", .components = kList, .options = Table({}),
     .fixes = TableValues(true, true), .answer = FromTable(true, true),
     .listed = {R"(VALTYPE, "USRTAB")", R"(VALTYPE, "USRTAB", FL)", R"(VALTYPE, "USRTAB", XT)"}},
    {.name = "valtype_table_v20_xt", .type = "VALTYPE", .components = kList,
     .options = Table({{"BLOCKVERSION", KRValue("20.0")}, {"XT_DAT", KRValue("Yes")}}),
     .fixes = TableValues(false, true), .answer = FromTable(false, true),
     .listed = {R"(VALTYPE, "USRTAB")", R"(VALTYPE, "USRTAB", XT)"}},
    {.name = "valtype_table_v20_fl", .type = "VALTYPE", .components = kList,
     .options = Table({{"BLOCKVERSION", KRValue("20.0")}, {"FL_DAT", KRValue("Yes")}}),
     .fixes = TableValues(true, false), .answer = FromTable(true, false),
     .listed = {R"(VALTYPE, "USRTAB")", R"(VALTYPE, "USRTAB", FL)"}},
    {.name = "valtype_table_v20_both", .type = "VALTYPE", .components = kList,
     .options = Table({{"BLOCKVERSION", KRValue("20.0")}, {"FL_DAT", KRValue("Yes")}, {"XT_DAT", KRValue("Yes")}}),
     .fixes = TableValues(true, true), .answer = FromTable(true, true),
     .listed = {R"(VALTYPE, "USRTAB")", R"(VALTYPE, "USRTAB", FL)", R"(VALTYPE, "USRTAB", XT)"}},
    // TRAY_FLOOD: Fair and Kister-Haas.
    {.name = "tray_fair", .type = "TRAY_FLOOD", .components = kList, .fixes = Tray(false), .answer = TrayFlood(FairFlood),
     .listed = {R"("Fair")"}},
    {.name = "tray_kister_haas", .type = "TRAY_FLOOD", .components = kList, .options = Method("Kister-Haas"),
     .fixes = Tray(true), .answer = TrayFlood(KisterHaasFlood), .listed = {"Kister-Haas"}},
    // PACK_FLOOD: Eckert with the water at 1000 kg/m3, Kister-Gill by the
    // orifice coefficient and by Leva's law.
    Pack("pack_eckert", {R"("Eckert")"}, {}, Packing(true), EckertFlood(1000.0)),
    // The water's density the package's at T and P: those two read too.
    Pack("pack_eckert_water_density", {R"("Eckert")", R"("Eckert", CALC_RHOM_H2O "Yes")"}, {{"CALC_RHOM_H2O", KRValue("Yes")}},
         Join({Packing(true), {{"T", 40.0}, {"P", 1.2}}}), EckertFlood(PureWaterDensity(40.0))),
    Pack("pack_kister_gill_orifice", {R"("Kister-Gill", PRESSFLOW "VN")"}, Method("Kister-Gill"), Join({Packing(false), {{"C0", kC0}}}),
         OrificeFlood()),
    Pack("pack_kister_gill_leva", {R"("Kister-Gill", PRESSFLOW "Leva")"}, Method("Kister-Gill", {{"PRESSFLOW", KRValue("Leva")}}),
         Packing(false), LevaFlood(), 1e-3),
};

class CorrelationFixes : public ::testing::TestWithParam<Row> {};
TEST_P(CorrelationFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(CorrelationFixes, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }

TEST_P(CorrelationFixes, AreWhatTheSubModelNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Methods, CorrelationFixes, ::testing::ValuesIn(kRows), input_list::NameOf);

}  // namespace
