// What the kinetics models' headers list as what their holder or a user
// gives: exactly those values on the model alone make a square system
// that solves from the model's defaults, with every value read and needed
// (input_list.h), per concentration basis and option that changes the
// list; then the power law and the user reaction inside the column stage
// that holds them.  Each rate is worked by hand: the Arrhenius factor at
// T times the concentrations on the basis, from the values given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/zek/zek.h"
#include "tests/models/input_list.h"
#include "tests/support/model_sheet.h"

namespace {

using input_list::Options;
using input_list::Row;
using input_list::Values;
using model_sheet::Join;

constexpr double kGas = 8.31433;  // kJ/(kmol K)
constexpr double kPi = 3.14159265358979323846;

double Get(zek::Flowsheet& fs, const std::string& path) { return input_list::ValueAt(fs, path); }
std::string Of(const std::string& member, const std::string& c, int r = 0) {
  return member + "(\"" + c + "\"" + (r > 0 ? "," + std::to_string(r) : std::string()) + ")";
}

// Water and methanol, one reaction methanol -> water, first order in
// methanol, at 80 °C.
const char* const kList = "WATER\"METHANOL\"";
constexpr double kT = 80.0, kTk = kT + 273.15;
constexpr double kZw = 0.6, kZm = 0.4;
constexpr double kPre = 1e-3, kEnergy = 0.01, kTempExp = 0.5;  // 1/h factor, GJ/kmol, power of T
constexpr double kV = 2.0, kRho = 40.0, kP = 1.5, kMw = 25.0, kMww = 18.0, kMwm = 32.0;
constexpr double kHeat = -0.05;  // GJ/kmol

// The kinetic factor at T: PRE_EXP Tk^TEMP_EXP exp(-E / (R Tk)), or
// against the reference temperature to.
double Factor(double to = NAN) {
  if (std::isnan(to)) return kPre * std::pow(kTk, kTempExp) * std::exp(-1e6 * kEnergy / (kGas * kTk));
  const double toK = to + 273.15;
  return kPre * std::pow(kTk / toK, kTempExp) * std::exp(-1e6 * kEnergy / kGas * (1 / kTk - 1 / toK));
}

// One basis: the options that select it, the values it reads and
// methanol's concentration on it.
struct Basis {
  const char* name;
  Values reads;
  double methanol;
};
const Basis kBases[] = {
    {"Mole fraction", {}, kZm},
    {"Mass fraction", {{Of("MWS", "WATER"), kMww}, {Of("MWS", "METHANOL"), kMwm}, {"MW(1)", kMw}}, kZm * kMwm / kMw},
    {"Molarity", {{"RHO(1)", kRho}}, kZm * kRho},
    // Per kilogram of the water: Z / (Z_water MWS_water) kmol/kg, in mol.
    {"Molality", {{Of("MWS", "WATER"), kMww}}, kZm * 1000.0 / (kZw * kMww)},
    {"Partial pressure", {{"P", kP}}, kZm * kP * 1e5},
    {"Mass concentration", {{"RHO(1)", kRho}, {Of("MWS", "WATER"), kMww}, {Of("MWS", "METHANOL"), kMwm}},
     kZm * kRho * kMwm},
};
std::string Named(std::string prefix, const char* name) {
  for (char c : std::string(name)) prefix += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return prefix;
}

// The phase the reaction sees and the stoichiometry: what every basis reads.
Values Reaction() {
  return {{"T", kT},
          {Of("Z", "WATER", 1), kZw},
          {Of("Z", "METHANOL", 1), kZm},
          {"V(1)", kV},
          {"PRE_EXP(1)", kPre},
          {"ACT_ENERGY(1)", kEnergy},
          {"TEMP_EXP(1)", kTempExp},
          {Of("COEF", "WATER", 1), 1.0},
          {Of("COEF", "METHANOL", 1), -1.0},
          {"QHR(1)", kHeat}};
}

// The rate and the duty against the hand rate.
void ExpectRate(zek::Flowsheet& fs, double rate) {
  ASSERT_GT(rate, 0.0);
  EXPECT_NEAR(Get(fs, Of("RATE", "METHANOL")), -rate, 1e-9 * rate);
  EXPECT_NEAR(Get(fs, Of("RATE", "WATER")), rate, 1e-9 * rate);
  EXPECT_NEAR(Get(fs, "QTOT"), kHeat * rate, 1e-9 * rate);
}

// --- the power law ---------------------------------------------------------------------------
Row PowerLaw(const Basis& b, bool reference) {
  Row r{.name = Named(reference ? "power_law_reference_" : "power_law_", b.name),
        .type = "POWERLAW",
        .components = kList,
        .options = {{"NR", KRValue(1)}, {"CBASIS(1)", KRValue(b.name)}},
        .fixes = Join({Reaction(), b.reads,
                       {{Of("EXPONENT", "METHANOL", 1), 1.0}, {Of("EXPONENT", "WATER", 1), 0.0}}})};
  if (reference) {
    r.options.push_back({"TOTERM(1)", KRValue("Yes")});
    r.fixes.push_back({"TO(1)", 60.0});
  }
  r.answer = [=](zek::Flowsheet& fs) { ExpectRate(fs, 3600.0 * kV * Factor(reference ? 60.0 : NAN) * b.methanol); };
  return r;
}

std::vector<Row> PowerLawRows() {
  std::vector<Row> rows;
  for (const Basis& b : kBases) rows.push_back(PowerLaw(b, false));
  rows.push_back(PowerLaw(kBases[2], true));
  return rows;
}

// --- LHHW ------------------------------------------------------------------------------------
// Reversible: methanol forward at k1 = 2, water back at k2 = 0.5 (each
// exp(A) with B, C and D zero), against one adsorption term of methanol
// K = 0.5 to the first power, or none.
Row Lhhw(const Basis& b, bool adsorption, bool scales = true) {
  Row r{.name = Named(adsorption ? "lhhw_adsorbed_" : "lhhw_", b.name),
        .type = "LHHW",
        .components = kList,
        .options = {{"NR", KRValue(1)}, {"NTERM", KRValue(adsorption ? 1 : 0)}, {"CBASIS(1)", KRValue(b.name)}},
        .fixes = Join({Reaction(), b.reads,
                       {{Of("DR_EXP1", "METHANOL", 1), 1.0},
                        {Of("DR_EXP1", "WATER", 1), 0.0},
                        {Of("DR_EXP2", "METHANOL", 1), 0.0},
                        {Of("DR_EXP2", "WATER", 1), 1.0}}})};
  for (int k = 1; k <= 4; ++k) {
    r.fixes.push_back({"KDR1(1," + std::to_string(k) + ")", k == 1 ? std::log(2.0) : 0.0});
    r.fixes.push_back({"KDR2(1," + std::to_string(k) + ")", k == 1 ? std::log(0.5) : 0.0});
    if (adsorption) r.fixes.push_back({"KAD(1,1," + std::to_string(k) + ")", k == 1 ? std::log(0.5) : 0.0});
  }
  if (scales) r.fixes.insert(r.fixes.end(), {{"DRVSCALE(1)", 1.0}, {"ADSSCALE(1)", 1.0}});
  if (adsorption) {
    r.fixes.insert(r.fixes.end(),
                   {{"ADS_POW(1)", 1.0}, {"AD_EXP(\"METHANOL\",1,1)", 1.0}, {"AD_EXP(\"WATER\",1,1)", 0.0}});
  }
  const double water = b.methanol * kZw / kZm;  // the same basis, water's share
  r.answer = [=](zek::Flowsheet& fs) {
    const double tol = 1e-9;  // RTOL
    const double drive = 2.0 * (b.methanol + tol) - 0.5 * (water + tol);
    const double adsorbed = adsorption ? std::max(1.0, 0.5 * (b.methanol + tol)) : 1.0;
    ExpectRate(fs, 3600.0 * kV * Factor() * drive / adsorbed);
  };
  return r;
}

std::vector<Row> LhhwRows() {
  std::vector<Row> rows = {Lhhw(kBases[2], false), Lhhw(kBases[2], true), Lhhw(kBases[0], true)};
  // On the partial-pressure basis the start gives the scaling factors'
  // defaults from the inputs; they cancel in the rate.
  Row pressure = Lhhw(kBases[4], true, false);
  pressure.name = "lhhw_adsorbed_partial_pressure_scales_by_default";
  rows.push_back(pressure);
  return rows;
}

// --- custom reaction -------------------------------------------------------------------------
// The concentrations on the model's one basis; every rate is zero until
// a rate expression stands in the place of RATERXN's.
Row Custom(const Basis& b) {
  Values reads;
  for (auto [path, value] : b.reads) {
    if (path == "RHO(1)") path = "RHO";
    if (path == "MW(1)") path = "MW";
    if (path.rfind("MWS", 0) == 0) path = "MWC" + path.substr(3);
    reads.push_back({path, value});
  }
  Row r{.name = Named("custom_", b.name),
        .type = "CUSTOMREACTION",
        .components = kList,
        .options = {{"NR", KRValue(1)}, {"CBASIS", KRValue(b.name)}},
        .fixes = Join({{{Of("Z", "WATER"), kZw}, {Of("Z", "METHANOL"), kZm}, {Of("COEF", "WATER", 1), 1.0},
                        {Of("COEF", "METHANOL", 1), -1.0}, {"QH(1)", kHeat}},
                       reads})};
  r.answer = [=](zek::Flowsheet& fs) {
    EXPECT_NEAR(Get(fs, Of("CONC", "METHANOL")), b.methanol, 1e-9 * b.methanol);
    EXPECT_EQ(Get(fs, Of("RATE", "METHANOL")), 0.0);
    EXPECT_EQ(Get(fs, "QTOT"), 0.0);
  };
  return r;
}

std::vector<Row> CustomRows() {
  std::vector<Row> rows;
  for (const Basis& b : kBases) rows.push_back(Custom(b));
  return rows;
}

class KineticsFixes : public ::testing::TestWithParam<Row> {};
TEST_P(KineticsFixes, AreWhatTheModelNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }
INSTANTIATE_TEST_SUITE_P(PowerLaw, KineticsFixes, ::testing::ValuesIn(PowerLawRows()), input_list::NameOf);
INSTANTIATE_TEST_SUITE_P(Lhhw, KineticsFixes, ::testing::ValuesIn(LhhwRows()), input_list::NameOf);
INSTANTIATE_TEST_SUITE_P(Custom, KineticsFixes, ::testing::ValuesIn(CustomRows()), input_list::NameOf);

}  // namespace
