// What the kinetics models' README rows list as what their holder or a user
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
#include <utility>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek.h"
#include "tests/models/column/stage_list.h"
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
    {"Mass fraction", {{Of("MWS", "WATER"), kMww}, {Of("MWS", "METHANOL"), kMwm}, {"MW(1)", kMw}}, (kZm * kMwm / kMw)},
    {"Molarity", {{"RHO(1)", kRho}}, (kZm * kRho)},
    // Per kilogram of the water: Z / (Z_water MWS_water) kmol/kg, in mol.
    {"Molality", {{Of("MWS", "WATER"), kMww}}, kZm * 1000.0 / (kZw * kMww)},
    {"Partial pressure", {{"P", kP}}, (kZm * kP * 1e5)},
    {"Mass concentration",
     {{"RHO(1)", kRho}, {Of("MWS", "WATER"), kMww}, {Of("MWS", "METHANOL"), kMwm}},
     (kZm * kRho * kMwm)},
};
std::string Named(std::string prefix, const char* name) {
  for (char c : std::string(name))
    prefix += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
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
  Row r{
      .name = Named(reference ? "power_law_reference_" : "power_law_", b.name),
      .type = "POWERLAW",
      .components = kList,
      .options = {{"NR", KRValue(1)}, {"CBASIS(1)", KRValue(b.name)}},
      .fixes = Join({Reaction(), b.reads, {{Of("EXPONENT", "METHANOL", 1), 1.0}, {Of("EXPONENT", "WATER", 1), 0.0}}}),
      .listed = {"every CBASIS", "\"" + std::string(b.name) + "\""}};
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
        .fixes = Join({Reaction(),
                       b.reads,
                       {{Of("DR_EXP1", "METHANOL", 1), 1.0},
                        {Of("DR_EXP1", "WATER", 1), 0.0},
                        {Of("DR_EXP2", "METHANOL", 1), 0.0},
                        {Of("DR_EXP2", "WATER", 1), 1.0}}}),
        .listed = {"every reaction", "\"" + std::string(b.name) + "\" basis"}};
  if (adsorption) r.listed.push_back("adsorption terms");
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
        .fixes = Join({{{Of("Z", "WATER"), kZw},
                        {Of("Z", "METHANOL"), kZm},
                        {Of("COEF", "WATER", 1), 1.0},
                        {Of("COEF", "METHANOL", 1), -1.0},
                        {"QH(1)", kHeat}},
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

// --- the user reactions ----------------------------------------------------------------------
// Routines of the user's, first order in the second component with
// k = A exp(-E / (R Tk)) from the user data (A = DBLKREAL(1) per hour, E
// = DBLKREAL(2) GJ/kmol), for two components and one reaction.  Where
// each finds its inputs follows the routine's list of arguments.
struct Layout {
  int t, z, coef, data, n;
};
constexpr Layout kStirred{3, 5, 8, 10, 24};   // RXID, V, V_REAC_FR, T, P, Z, F, COEF, DBLKREAL ...
constexpr Layout kTubular{5, 7, 10, 12, 26};  // RXID, NCTYPE, NTUBE, L, DIAM, T, P, Z, F, COEF, DBLKREAL ...
double Constant(const Layout& l, const double* in) {
  return in[l.data] * std::exp(-1e6 * in[l.data + 1] / (kGas * (in[l.t] + 273.15)));
}
// The stirred tank's rate over the volume that reacts, V V_REAC_FR.
int Stirred(const char*, const double* in, int n, double* out, int nOut) {
  if (n != kStirred.n || nOut != 2) return 1;
  for (int c = 0; c < 2; ++c)
    out[c] = in[kStirred.coef + c] * Constant(kStirred, in) * in[1] * in[2] * in[kStirred.z + 1];
  return 0;
}
// The tubular reactor's per unit length: the rate per volume over the
// cross-section of its NTUBE tubes of DIAM.
int Tubular(const char*, const double* in, int n, double* out, int nOut) {
  if (n != kTubular.n || nOut != 2) return 1;
  const double section = kPi / 4 * in[4] * in[4] * in[2];
  for (int c = 0; c < 2; ++c) out[c] = in[kTubular.coef + c] * Constant(kTubular, in) * in[kTubular.z + 1] * section;
  return 0;
}
// A column stage's, over its liquid holdup on the routine's basis
// (DISTR_HLDLIQ, a volume by default).
constexpr Layout kStage{3, 5, 8, 10, 27};  // STAGENUMBER, RXID, V, T, P, Z, F, COEF, DBLKREAL ...
int OnStage(const char*, const double* in, int n, double* out, int nOut) {
  if (n != kStage.n || nOut != 2) return 1;
  for (int c = 0; c < 2; ++c) out[c] = in[kStage.coef + c] * Constant(kStage, in) * in[kStage.z + 1] * in[23];
  return 0;
}
const bool kRoutines = [] {
  zek::RegisterUserRoutine("RX-STAGE", &OnStage);
  zek::RegisterUserRoutine("RX-STIRRED", &Stirred);
  zek::RegisterUserRoutine("RX-TUBULAR", &Tubular);
  return true;
}();

constexpr double kA = 5.0, kE = 0.005;
double UserConstant() { return kA * std::exp(-1e6 * kE / (kGas * kTk)); }

// The state the routine is handed, the stoichiometry (methanol -> 2
// water: RATEU, the sum of the component rates, is the extent) and the
// user data.
Values RoutineState() {
  return {{"T", kT},
          {"P", kP},
          {"F", 10.0},
          {Of("Z", "WATER"), kZw},
          {Of("Z", "METHANOL"), kZm},
          {"BETA", 1.0},
          {"VF", 0.0},
          {"LF", 1.0},
          {Of("COEF", "WATER", 1), 2.0},
          {Of("COEF", "METHANOL", 1), -1.0},
          {"DBLKREAL(1)", kA},
          {"DBLKREAL(2)", kE}};
}
// The phase volumes, which the stirred tank's and the tubular reactor's
// routines get.
const Values kVolumes = {{"VV", 0.0}, {"VL", kV}};
Options RoutineSizes(const char* routine) {
  return {{"NR", KRValue(1)}, {"NBREL", KRValue(2)}, {"RXID", KRValue(routine)}};
}

std::vector<Row> UserRows() {
  Row stirred{.name = "user_reaction_stirred_tank",
              .type = "USERREACTION",
              .components = kList,
              .options = RoutineSizes("RX-STIRRED"),
              .fixes = Join({RoutineState(), kVolumes, {{"V", kV}, {"V_REAC_FR", 0.5}, {"QHR(1)", kHeat}}})};
  stirred.answer = [](zek::Flowsheet& fs) {
    const double rate = UserConstant() * kV * 0.5 * kZm;
    EXPECT_NEAR(Get(fs, Of("RATE", "METHANOL")), -rate, 1e-9 * rate);
    EXPECT_NEAR(Get(fs, Of("RATE", "WATER")), 2 * rate, 1e-9 * rate);
    EXPECT_NEAR(Get(fs, "RATEU(1)"), rate, 1e-9 * rate);
    EXPECT_NEAR(Get(fs, "QTOT"), kHeat * rate, 1e-9 * rate);
  };
  // An exported steady-state model keeps only QTOT = 0: no heat of
  // reaction to give.
  Row exported = stirred;
  exported.name = "user_reaction_exported_steady_state";
  exported.options.push_back({"ISEXPORTEDSSMODEL", KRValue("Yes")});
  std::erase_if(exported.fixes, [](const auto& fix) { return fix.first == "QHR(1)"; });
  exported.answer = [](zek::Flowsheet& fs) {
    const double rate = UserConstant() * kV * 0.5 * kZm;
    EXPECT_NEAR(Get(fs, Of("RATE", "METHANOL")), -rate, 1e-9 * rate);
    EXPECT_EQ(Get(fs, "QTOT"), 0.0);
  };
  // The tubular reactor's routine: 50 tubes of 5 cm, 4 m long, its rates
  // per unit length as the routine gives them.
  Row tubularRoutine{
      .name = "user_reaction_tubular_reactor",
      .type = "USERREACTION",
      .components = kList,
      .options = RoutineSizes("RX-TUBULAR"),
      .fixes = Join({RoutineState(), kVolumes, {{"NTUBE", 50.0}, {"DIAM", 0.05}, {"L", 4.0}, {"QHR(1)", kHeat}}})};
  tubularRoutine.options.push_back({"MODTYPE", KRValue("TUBREX")});
  tubularRoutine.answer = [](zek::Flowsheet& fs) {
    const double rate = UserConstant() * kZm * kPi / 4 * 0.05 * 0.05 * 50.0;
    EXPECT_NEAR(Get(fs, Of("RATE", "METHANOL")), -rate, 1e-9 * rate);
    EXPECT_NEAR(Get(fs, "QTOT"), kHeat * rate, 1e-9 * rate);
  };
  // The tubular reactor's: 50 tubes of 5 cm, 4 m long.
  Row tubular{.name = "tubrex_user_reaction",
              .type = "TUBREX_USERREACTION",
              .components = kList,
              .options = RoutineSizes("RX-TUBULAR"),
              .fixes = Join({RoutineState(), kVolumes, {{"NTUBE", 50.0}, {"DIAM", 0.05}, {"L", 4.0}}})};
  tubular.answer = [](zek::Flowsheet& fs) {
    // The routine's cross-section with pi in full, the model's with the
    // flowsheet's PI, 3.141593.
    const double rate = UserConstant() * kZm * kPi / 3.141593;
    EXPECT_NEAR(Get(fs, Of("RATE", "METHANOL")), -rate, 1e-9 * rate);
    EXPECT_NEAR(Get(fs, Of("RATE", "WATER")), 2 * rate, 1e-9 * rate);
  };
  // A column stage's routine standing alone: the holder's holdup and
  // density are the user's, the liquid holdup the routine gets on its
  // volume basis ML / RHOL LIQHOLDRAT.
  Row stage{.name = "user_reaction_column_stage",
            .type = "USERREACTION",
            .components = kList,
            .options = RoutineSizes("RX-STAGE"),
            .fixes = Join({RoutineState(),
                           {{"V", kV},
                            {"QHR(1)", kHeat},
                            {"ML", 30.0},
                            {"RHOL", kRho},
                            {"MV", 0.1},
                            {"RHOV", 0.05},
                            {"LIQHOLDRAT", 1.0},
                            {"VAPHOLDRAT", 1.0},
                            {"DISTR_TIMLIQ", 0.1},
                            {"DISTR_TIMVAP", 0.01}}})};
  stage.options.push_back({"MODTYPE", KRValue("COLVANE")});
  stage.answer = [](zek::Flowsheet& fs) {
    const double rate = UserConstant() * kZm * 30.0 / kRho;
    EXPECT_NEAR(Get(fs, Of("RATE", "METHANOL")), -rate, 1e-9 * rate);
    EXPECT_NEAR(Get(fs, "RATEU(1)"), rate, 1e-9 * rate);
  };
  return {stirred, exported, tubularRoutine, tubular, stage};
}

// --- heats from the standard enthalpies (KBASE 1) --------------------------------------------
// The component list's KBASE 1: the heat of reaction is the change of the
// components' standard molar enthalpies (liquid, or vapour for a reaction
// in the vapour), at 15.55561 °C and 1.01325 bar, each worked here from
// the component table: the ideal gas's enthalpy there, less the heat of
// vaporisation for the liquid.  Where the heat is not the user's (USERHOR
// "No") the list gives no QHR and the duty is nil; where it is, QHR is
// the user's and the duty the part the enthalpies do not carry, times the
// rate.
constexpr double kTStd = 15.55561;
double StandardHeat(bool vapour, double water) {
  const std::pair<const char*, double> coef[] = {{"WATER", water}, {"METHANOL", -1.0}};
  double q = 0.0;
  for (const auto& [name, nu] : coef) {
    const ferrant::ComponentData& c = *ferrant::FindComponent(name);
    const double h = ferrant::IdealGasEnthalpy(c, kTStd) - (vapour ? 0.0 : ferrant::HeatOfVaporisation(c, kTStd));
    q += nu * h;
  }
  return q;
}
std::function<bool(zek::Flowsheet&)> StandardHeats() {
  return [](zek::Flowsheet& fs) {
    fs.ComponentList(input_list::kList).OPTIONS.Set("KBASE", KRValue("1"));
    return true;
  };
}
// The row on KBASE 1, its heat the user's or not, its reaction in the
// liquid or the vapour; `rate` the hand rate of methanol's consumption,
// `water` the moles of water it makes.
Row OnStandardHeats(Row r, bool userHeat, bool vapour, double rate, double water = 1.0) {
  r.name += std::string(userHeat ? "_user_heat" : "") + (vapour ? "_vapour" : "") + "_standard_enthalpies";
  r.setup = StandardHeats();
  if (vapour) r.options.push_back({"RPHASE(1)", KRValue("V")});
  if (userHeat)
    r.options.push_back({"USERHOR(1)", KRValue("Yes")});
  else
    std::erase_if(r.fixes, [](const auto& fix) { return fix.first == "QHR(1)"; });
  r.answer = [=](zek::Flowsheet& fs) {
    const double q = StandardHeat(vapour, water);
    ASSERT_NE(q, 0.0);
    EXPECT_NEAR(Get(fs, "QPROP(1)"), q, 1e-9 * std::fabs(q));
    EXPECT_NEAR(Get(fs, "QHR(1)"), userHeat ? kHeat : q, 1e-9 * std::fabs(q));
    EXPECT_NEAR(Get(fs, Of("RATE", "METHANOL")), -rate, 1e-9 * rate);
    EXPECT_NEAR(Get(fs, "QTOT"), userHeat ? (kHeat - q) * rate : 0.0, 1e-9 * std::fabs(q) * rate);
  };
  return r;
}

std::vector<Row> StandardHeatRows() {
  const double power = 3600.0 * kV * Factor() * kZm;  // the mole-fraction power law
  const double lhhw = 3600.0 * kV * Factor() * (2.0 * (kZm * kRho + 1e-9) - 0.5 * (kZw * kRho + 1e-9));
  const double user = UserConstant() * kV * 0.5 * kZm;
  std::vector<Row> rows;
  for (bool userHeat : {false, true}) {
    rows.push_back(OnStandardHeats(PowerLaw(kBases[0], false), userHeat, false, power));
    rows.push_back(OnStandardHeats(Lhhw(kBases[2], false), userHeat, false, lhhw));
    rows.push_back(OnStandardHeats(UserRows()[0], userHeat, false, user, 2.0));
  }
  rows.push_back(OnStandardHeats(PowerLaw(kBases[0], false), false, true, power));
  rows.push_back(OnStandardHeats(UserRows()[0], true, true, user, 2.0));
  return rows;
}

// --- in the column stage ----------------------------------------------------------------------
// The packed stage as a flash drum (its list from
// tests/models/column/stage_list.h, as tests/models/column/stage_fixes_test.cpp
// gives it): benzene and toluene half and half at 95 °C and 1 atm,
// 100 kmol/h, with one liquid reaction toluene -> benzene, first order.
const std::string kStageFeed = "FON.CONNECTION(\"f1\").";
constexpr double kStageP = 1.01325;
Values StageList() {
  const double z[2] = {0.5, 0.5};
  const double h = ferrant::PropertyPackage({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")})
                       .EquilibriumEnthalpy(95.0, kStageP, z);
  return Join({{{kStageFeed + "F", 100.0},
                {Of(kStageFeed + "Z", "BENZENE"), 0.5},
                {Of(kStageFeed + "Z", "TOLUENE"), 0.5},
                {kStageFeed + "H", h},
                {"P_DIFF", 0.0}},
               stage_list::kEvery,
               stage_list::kWeir});
}
Row Stage(std::string name, const char* rtype, Options more, Values kinetics) {
  Row r{.name = std::move(name),
        .type = "STAGE",
        .components = "BENZENE\"TOLUENE\"",
        .options = {{"STAGENUMBER", KRValue(2)},
                    {"STAGETYPE", KRValue(2)},
                    {"NR", KRValue(1)},
                    {"RTYPE", KRValue(rtype)},
                    {"RPHASE(1)", KRValue("L")}},
        .stubs = {{"FON", "f1"}},
        .fixes = Join({StageList(), kinetics}),
        // Toluene becomes benzene: the components' balance over the ports
        // closes with the rates, not without them.
        .balanced = false};
  r.options.insert(r.options.end(), more.begin(), more.end());
  return r;
}
// Each component's moles in and out differ by its rate; the moles as a
// whole are kept.
void ExpectExtentBalance(zek::Flowsheet& fs, double rate) {
  const double l = Get(fs, "LIQOUT.F"), v = Get(fs, "VAPOUT.F");
  EXPECT_NEAR(l + v, 100.0, 1e-8);
  for (const auto& [c, sign] : {std::pair{"BENZENE", 1.0}, std::pair{"TOLUENE", -1.0}})
    EXPECT_NEAR(100.0 * 0.5 + sign * rate, l * Get(fs, Of("X", c)) + v * Get(fs, Of("Y", c)), 1e-8) << c;
}

std::vector<Row> StageRows() {
  // The power law: k = PRE_EXP exp(-E / (R Tk)) at the stage's T (PRE_EXP
  // per second), on the molarity of the liquid over the volume of its
  // reactive holdup: the rate 3600 k X MLR per hour.
  Row power =
      Stage("stage_power_law", "POWERLAW", {{"POW(1).NR", KRValue(1)}, {"POW(1).CBASIS(1)", KRValue("Molarity")}},
            {{"POW(1).PRE_EXP(1)", 20.0 / 3600.0},
             {"POW(1).ACT_ENERGY(1)", 0.002},
             {"POW(1).TEMP_EXP(1)", 0.0},
             {"POW(1).COEF(\"BENZENE\",1)", 1.0},
             {"POW(1).COEF(\"TOLUENE\",1)", -1.0},
             {"POW(1).EXPONENT(\"BENZENE\",1)", 0.0},
             {"POW(1).EXPONENT(\"TOLUENE\",1)", 1.0}});
  power.answer = [](zek::Flowsheet& fs) {
    const double tk = Get(fs, "T") + 273.15;
    const double rate = 20.0 * std::exp(-1e6 * 0.002 / (kGas * tk)) * Get(fs, Of("X", "TOLUENE")) * Get(fs, "MLR");
    ASSERT_GT(rate, 1.0);
    EXPECT_NEAR(Get(fs, Of("RATE", "BENZENE")), rate, 1e-9 * rate);
    ExpectExtentBalance(fs, rate);
  };
  // The user reaction: the routine's k on the stage's overall toluene
  // over the liquid's volume ML / RHOL.
  Row user = Stage("stage_user_reaction", "USERREACTION",
                   {{"USR(1).NR", KRValue(1)}, {"USR(1).NBREL", KRValue(2)}, {"USR(1).RXID", KRValue("RX-STAGE")}},
                   {{"USR(1).COEF(\"BENZENE\",1)", 1.0},
                    {"USR(1).COEF(\"TOLUENE\",1)", -1.0},
                    {"USR(1).DBLKREAL(1)", 80.0 * kA},
                    {"USR(1).DBLKREAL(2)", kE}});
  user.answer = [](zek::Flowsheet& fs) {
    const double tk = Get(fs, "T") + 273.15;
    const double rate =
        80.0 * kA * std::exp(-1e6 * kE / (kGas * tk)) * Get(fs, Of("Z", "TOLUENE")) * Get(fs, "ML") / Get(fs, "RHOL");
    ASSERT_GT(rate, 1.0);
    EXPECT_NEAR(Get(fs, Of("RATE", "BENZENE")), rate, 1e-9 * rate);
    ExpectExtentBalance(fs, rate);
  };
  return {power, user};
}

class KineticsFixes : public ::testing::TestWithParam<Row> {};
TEST_P(KineticsFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}
TEST_P(KineticsFixes, AreWhatTheModelNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }
INSTANTIATE_TEST_SUITE_P(PowerLaw, KineticsFixes, ::testing::ValuesIn(PowerLawRows()), input_list::NameOf);
INSTANTIATE_TEST_SUITE_P(Lhhw, KineticsFixes, ::testing::ValuesIn(LhhwRows()), input_list::NameOf);
// The power law's and LHHW's rows are their README rows.
class KineticsReadmeRows : public ::testing::TestWithParam<Row> {};
TEST_P(KineticsReadmeRows, AreTheReadmes) { input_list::ExpectListIsTheReadmes(GetParam()); }
INSTANTIATE_TEST_SUITE_P(PowerLaw, KineticsReadmeRows, ::testing::ValuesIn(PowerLawRows()), input_list::NameOf);
INSTANTIATE_TEST_SUITE_P(Lhhw, KineticsReadmeRows, ::testing::ValuesIn(LhhwRows()), input_list::NameOf);
INSTANTIATE_TEST_SUITE_P(Custom, KineticsFixes, ::testing::ValuesIn(CustomRows()), input_list::NameOf);
INSTANTIATE_TEST_SUITE_P(User, KineticsFixes, ::testing::ValuesIn(UserRows()), input_list::NameOf);
INSTANTIATE_TEST_SUITE_P(StandardHeats, KineticsFixes, ::testing::ValuesIn(StandardHeatRows()), input_list::NameOf);
INSTANTIATE_TEST_SUITE_P(Stage, KineticsFixes, ::testing::ValuesIn(StageRows()), input_list::NameOf);

// A run of the reacting stage started steady from the same list reaches
// the steady solve's state and rates.
class ReactingStageRun : public ::testing::TestWithParam<Row> {};
TEST_P(ReactingStageRun, StartsSteadyFromTheList) {
  input_list::ExpectSteadyStartReachesTheSolve(GetParam(), {"M.T", "M.RATE(\"BENZENE\")", "M.LIQOUT.F"});
}
INSTANTIATE_TEST_SUITE_P(Stage, ReactingStageRun, ::testing::ValuesIn(StageRows()), input_list::NameOf);

}  // namespace
