// What the reactor vessels' and the coolant's README rows list as the user's
// fixes, per reactor type, phase option and heat option: exactly those
// values on the model alone make a square system that solves from the
// model's defaults, with every value read and needed (input_list.h).
// Each answer is worked by hand from the property package (its enthalpy
// and split at a temperature, inverted by bisection), from the geometry
// or from the cell's heat balance, not from the models' equations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "models/reactors/vessel/vessel.h"
#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "tests/models/input_list.h"
#include "tests/models/reactors/unfed_tank.h"
#include "tests/models/water_alone_rows.h"
#include "tests/support/chemistry.h"
#include "tests/support/model_sheet.h"
#include "tests/support/water_toluene.h"

namespace {

using input_list::Options;
using input_list::Row;
using input_list::Values;
using model_sheet::Join;

constexpr double kPi = 3.14159265358979323846;
// Argon's ideal-gas heat capacity, GJ/(kmol K): constant, so a duty warms
// it by QR / (F cp) exactly.
constexpr double kArgonCp = 20.786e-6;
// kW/K times K to GJ/h.
constexpr double kKwToGjPerHour = 0.0036;

using input_list::Of;

// The fluids: a permanent gas, a liquid well below its bubble point, and
// a boiling mixture.
struct Fluid {
  std::vector<const char*> names;
  std::vector<double> z;
  std::string list() const {
    std::string out;
    for (const char* n : names) out += std::string(n) + "\"";
    return out;
  }
  ferrant::PropertyPackage package() const {
    std::vector<const ferrant::ComponentData*> data;
    for (const char* n : names) data.push_back(ferrant::FindComponent(n));
    return ferrant::PropertyPackage(data);
  }
  // The molar enthalpy at equilibrium at T and P (liquid, vapour or the
  // split between them), GJ/kmol.
  double enthalpy(double t, double p) const { return package().EquilibriumEnthalpy(t, p, z); }
  // The temperature at which the equilibrium enthalpy is h.
  double temperature(double h, double p) const { return package().TemperatureOfEnthalpy(h, p, z, 25.0); }
  // The vapour fraction of the package's split at T and P.
  double vapourFraction(double t, double p) const {
    const ferrant::Split s = package().RachfordRice(t, p, z);
    return s.beta;
  }
};
const Fluid kArgon{{"ARGON"}, {1.0}};
const Fluid kBT{{"BENZENE", "TOLUENE"}, {0.4, 0.6}};
// Methanol and water half and half: at 0.3 bar between its bubble point
// (near 47 °C) and its dew point (near 59 °C) at 53 °C; at 1 atm a
// liquid there.
const Fluid kMethanolWater{{"METHANOL", "WATER"}, {0.5, 0.5}};

double Get(zek::Flowsheet& fs, const std::string& path) { return input_list::ValueAt(fs, path); }

// A feed on IN_F by its flow, composition, enthalpy (at t and p, as the
// package splits it) and pressure.
std::string FeedOf(const std::string& j) { return "IN_F.CONNECTION(\"" + j + "\")."; }
Values Feed(const Fluid& f, double flow, double t, double p, const std::string& j = "f1") {
  const std::string at = FeedOf(j);
  Values v = {{at + "F", flow}, {at + "H", f.enthalpy(t, p)}, {at + "P", p}};
  for (size_t c = 0; c < f.names.size(); ++c) v.push_back({Of(at + "Z", f.names[c]), f.z[c]});
  return v;
}
// The pass-through types' product takes the feed's availability (FRAC);
// a plug flow with one feed its molar volume too.
Values Passing(Values feed, double volume = 0.0, const std::string& j = "f1") {
  feed.push_back({FeedOf(j) + "FRAC", 1.0});
  if (volume > 0.0) feed.push_back({FeedOf(j) + "V", volume});
  return feed;
}
// The stream that feeds the contents, at the mixed feed.
Values Contents(const Fluid& f, double flow) {
  Values v = {{"FOUT", flow}};
  for (size_t c = 0; c < f.names.size(); ++c) v.push_back({Of("ZOUT", f.names[c]), f.z[c]});
  return v;
}

// The README rows of a vessel of these options, fed by `feeds` streams.
std::vector<std::string> VesselListed(const std::string& rtype, const std::string& phases, bool driven, int feeds) {
  std::vector<std::string> rows = {"every RTYPE", "\"" + rtype + "\""};
  if (rtype == "CSTR") {
    if (phases != "Vapor-Only") rows.push_back(R"("CSTR" at steady state, liquid-bearing contents)");
    if (phases == "Vapor-Only" || (phases == "Vapor-Liquid" && !driven))
      rows.push_back(R"("CSTR" at steady state, "Vapor-Only" or two-phase)");
  }
  if (rtype == "PFR" && feeds == 1) rows.push_back(R"("PFR" fed by one stream)");
  return rows;
}

Row Vessel(std::string name, const char* rtype, const char* phases, const Fluid& f, Values fixes, Options more = {}) {
  Row r{.name = std::move(name),
        .type = "REACTORBASE2",
        .components = f.list(),
        .options = {{"RTYPE", KRValue(rtype)}, {"VALIDPHASES", KRValue(phases)}},
        .stubs = {{"IN_F", "f1"}},
        .fixes = std::move(fixes)};
  r.options.insert(r.options.end(), more.begin(), more.end());
  return r;
}

// The product leaves at the feed's flow and composition.
void ExpectProductIsTheFeed(zek::Flowsheet& fs, const Fluid& f, double flow) {
  EXPECT_NEAR(Get(fs, "OUT_P.F"), flow, 1e-9 * flow);
  for (size_t c = 0; c < f.names.size(); ++c) EXPECT_NEAR(Get(fs, Of("OUT_P.Z", f.names[c])), f.z[c], 1e-9);
}
// The contents stand where the feed's enthalpy with the duty puts them.
// The feed at t and pIn, the contents at p.
std::function<void(zek::Flowsheet&)> HeatedTo(const Fluid& f, double flow, double t, double pIn, double p, double qr) {
  return [=](zek::Flowsheet& fs) {
    ExpectProductIsTheFeed(fs, f, flow);
    const double h = f.enthalpy(t, pIn) + qr / flow;
    EXPECT_NEAR(Get(fs, "T"), f.temperature(h, p), 1e-6);
  };
}

// The root of a function rising in T between lo and hi, by bisection.
double RisingRoot(const std::function<double(double)>& g, double lo, double hi) {
  for (int k = 0; k < 100; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (g(mid) > 0.0 ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
}

// A row's name: the prefix, then the option in small letters, blanks as
// underscores.
std::string Named(std::string prefix, const char* option) {
  for (const char* c = option; *c != '\0'; ++c)
    prefix += *c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  return prefix;
}

// --- the vessel, each reactor type ---------------------------------------------------------

// The contents' geometry: a 2 m vessel of 1 m across.
const Values kGeometry = {{"L", 2.0}, {"DIAM", 1.0}};
constexpr double kF = 10.0;

// One feed of kF at t and pIn, the contents at p, the duty qr; a plug
// flow reads the feed's molar volume.  An instantaneous reactor is given
// its P (fixed by its assignments), a stirred tank its P and a plug flow
// its drop, 0 by the assignments.
struct Case {
  const char* name;
  const char* rtype;
  const char* phases;
  const Fluid* fluid;
  double t, pIn, p, qr, volume;
};
const Case kCases[] = {
    // Instantaneous: the product at once, by the duty.
    {"instantaneous_argon", "Instantaneous", "Vapor-Only", &kArgon, 25.0, 3.0, 3.0, 0.002, 0.0},
    {"instantaneous_subcooled_liquid", "Instantaneous", "Liquid-Only", &kBT, 40.0, 3.0, 3.0, 0.01, 0.0},
    // Benzene and toluene in two phases at 100 °C and 1 atm, heated on.
    {"instantaneous_boiling", "Instantaneous", "Vapor-Liquid", &kBT, 100.0, 1.01325, 1.01325, 0.05, 0.0},
    // Under vacuum, no duty: the product at the feed's own state, split as
    // at 0.3 bar (at the default 1 atm it would be a liquid).
    {"instantaneous_methanol_water_vacuum", "Instantaneous", "Vapor-Liquid", &kMethanolWater, 53.0, 0.3, 0.3, 0.0,
     0.0},
    // Stirred tank, at its own pressure; a liquid-bearing one at its level.
    {"cstr_argon", "CSTR", "Vapor-Only", &kArgon, 25.0, 3.5, 3.0, 0.002, 0.0},
    {"cstr_subcooled_liquid", "CSTR", "Liquid-Only", &kBT, 40.0, 3.5, 3.0, 0.01, 0.0},
    {"cstr_boiling", "CSTR", "Vapor-Liquid", &kBT, 100.0, 1.5, 1.01325, 0.05, 0.0},
    // Plug flow.
    {"pfr_argon", "PFR", "Vapor-Only", &kArgon, 25.0, 3.0, 3.0, 0.002, 8.26},
    {"pfr_subcooled_liquid", "PFR", "Liquid-Only", &kBT, 40.0, 3.0, 3.0, 0.01, 0.1},
    {"pfr_boiling", "PFR", "Vapor-Liquid", &kBT, 100.0, 1.01325, 1.01325, 0.05, 5.0},
};

Row VesselRow(const Case& c) {
  const Fluid& f = *c.fluid;
  const std::string rtype = c.rtype;
  Values fixes = Join({Feed(f, kF, c.t, c.pIn), Contents(f, kF), {{"QR", c.qr}}});
  if (rtype == "CSTR") {
    fixes = Join({fixes, kGeometry, {{"P", c.p}}});
    if (std::string(c.phases) != "Vapor-Only") fixes.push_back({"LEVEL", 1.0});
  } else {
    fixes = Join({Passing(fixes, c.volume), rtype == "PFR" ? kGeometry : Values{{"P", c.p}}});
  }
  Row r = Vessel(c.name, c.rtype, c.phases, f, fixes);
  r.answer = [c](zek::Flowsheet& fs) {
    const Fluid& f = *c.fluid;
    if (&f == &kArgon) {
      ExpectProductIsTheFeed(fs, f, kF);
      EXPECT_NEAR(Get(fs, "T"), c.t + c.qr / (kF * kArgonCp), 1e-6);
    } else {
      HeatedTo(f, kF, c.t, c.pIn, c.p, c.qr)(fs);
    }
    EXPECT_NEAR(Get(fs, "OUT_P.P"), c.p, 1e-12);
    // No duty and no drop: the product at the feed's own temperature.
    if (c.qr == 0.0 && c.pIn == c.p) {
      EXPECT_NEAR(Get(fs, "T"), c.t, 1e-6);
    }
    // The product's split at once, as the package splits it at T.
    if (std::string(c.rtype) == "Instantaneous" && std::string(c.phases) == "Vapor-Liquid") {
      EXPECT_NEAR(Get(fs, "VF"), f.vapourFraction(Get(fs, "T"), c.p), 1e-6);
    }
    // The residence time: the cylinder's volume over the feed's volume
    // flow.
    if (c.volume > 0.0) {
      EXPECT_NEAR(Get(fs, "TAU"), kPi * 1.0 * 2.0 / 4.0 / (kF * c.volume), 1e-6 * Get(fs, "TAU"));
    }
  };
  return r;
}

std::vector<Row> VesselRows() {
  std::vector<Row> rows;
  for (const Case& c : kCases) rows.push_back(VesselRow(c));
  {
    // Pressure driven: the tank's pressure is the feed's less the drop,
    // the product's vapour share VF_OUT left free.
    Row r = Vessel("cstr_boiling_pressure_driven", "CSTR", "Vapor-Liquid", kBT,
                   Join({Feed(kBT, kF, 100.0, 1.5),
                         Contents(kBT, kF),
                         kGeometry,
                         {{"LEVEL", 1.0}, {"P_DROPR", 1.5 - 1.01325}, {"QR", 0.05}}}),
                   {{"GLOBALPDRIVEN", KRValue(true)}});
    r.answer = [](zek::Flowsheet& fs) {
      EXPECT_NEAR(Get(fs, "P"), 1.01325, 1e-9);
      HeatedTo(kBT, kF, 100.0, 1.5, 1.01325, 0.05)(fs);
    };
    rows.push_back(r);
  }
  {
    // Heat streams in, the outgoing port not connected: the duty is
    // theirs.
    Row r = Vessel("cstr_heat_streams", "CSTR", "Liquid-Only", kBT,
                   Join({Feed(kBT, kF, 40.0, 3.5),
                         Contents(kBT, kF),
                         kGeometry,
                         {{"LEVEL", 1.0},
                          {"P", 3.0},
                          {"IN_HS.CONNECTION(\"h1\").Q", 0.006},
                          {"IN_HS.CONNECTION(\"h2\").Q", 0.004}}}));
    r.stubs.insert(r.stubs.end(), {{"IN_HS", "h1"}, {"IN_HS", "h2"}});
    r.answer = HeatedTo(kBT, kF, 40.0, 3.5, 3.0, 0.01);
    rows.push_back(r);
  }
  {
    // Two feeds, at 40 and 80 °C: the inlet's own sub-model gives the
    // mixed feed's density, at the temperature of its enthalpy.
    Row r = Vessel("pfr_two_liquid_feeds", "PFR", "Liquid-Only", kBT,
                   Join({Passing(Feed(kBT, 4.0, 40.0, 3.0)),
                         Passing(Feed(kBT, 6.0, 80.0, 3.0, "f2"), 0.0, "f2"),
                         Contents(kBT, kF),
                         kGeometry,
                         {{"QR", 0.0}}}));
    r.stubs.push_back({"IN_F", "f2"});
    r.answer = [](zek::Flowsheet& fs) {
      const double h = (4.0 * kBT.enthalpy(40.0, 3.0) + 6.0 * kBT.enthalpy(80.0, 3.0)) / kF;
      const double t = kBT.temperature(h, 3.0);
      EXPECT_NEAR(Get(fs, "T"), t, 1e-6);
      const double rho = kBT.package().LiquidMolarDensity(t, kBT.z).v;
      EXPECT_NEAR(Get(fs, "TAU"), kPi * 1.0 * 2.0 / 4.0 / (kF / rho), 1e-6 * Get(fs, "TAU"));
    };
    rows.push_back(r);
  }
  // Water and toluene 30/70 at 25 °C, heated past the heteroazeotrope
  // (some 0.8 GJ/h of sensible heat at 1 atm) with free water or two
  // liquids: the stirred tank's rows are tests/models/reactors/
  // vessel_two_liquids_test.cpp's, the pass-through types' here.
  const Fluid waterToluene{{"WATER", "TOLUENE"}, {water_toluene::kWater, water_toluene::kToluene}};
  for (const char* rtype : {"Instantaneous", "PFR"}) {
    for (const auto& [phases, tag] : water_toluene::kLiquidsOptions) {
      const bool pfr = std::string(rtype) == "PFR";
      Values feed = {{FeedOf("f1") + "F", 100.0},
                     {Of(FeedOf("f1") + "Z", "WATER"), water_toluene::kWater},
                     {Of(FeedOf("f1") + "Z", "TOLUENE"), water_toluene::kToluene},
                     {FeedOf("f1") + "H", water_toluene::LiquidFeedEnthalpy(25.0)},
                     {FeedOf("f1") + "P", 1.01325}};
      Row r = Vessel(std::string(pfr ? "pfr_" : "instantaneous_") + tag, rtype, phases, waterToluene,
                     Join({Passing(feed, pfr ? 0.08 : 0.0),
                           Contents(waterToluene, 100.0),
                           pfr ? kGeometry : Values{{"P", 1.01325}},
                           {{"QR", 1.6}}}));
      r.answer = [](zek::Flowsheet& fs) { water_toluene::ExpectWaterAnswer(fs, water_toluene::OwnAnswer(true)); };
      rows.push_back(r);
    }
  }
  // The same feed warmed by 0.3 GJ/h with free water beside the liquid
  // and no vapour, each type: the two liquids side by side at the T where
  // their enthalpy has taken up the duty, the free water all the feed's
  // water but the little the toluene dissolves.
  for (const char* rtype : {"Instantaneous", "PFR", "CSTR"}) {
    const std::string type = rtype;
    Values feed = {{FeedOf("f1") + "F", 100.0},
                   {Of(FeedOf("f1") + "Z", "WATER"), water_toluene::kWater},
                   {Of(FeedOf("f1") + "Z", "TOLUENE"), water_toluene::kToluene},
                   {FeedOf("f1") + "H", water_toluene::LiquidFeedEnthalpy(25.0)},
                   {FeedOf("f1") + "P", 1.5}};
    Values fixes = type == "CSTR"
                       ? Join({feed, kGeometry, {{"LEVEL", 1.0}, {"P", 1.01325}}})
                       : Join({Passing(feed, type == "PFR" ? 0.08 : 0.0),
                               type == "PFR" ? kGeometry : Values{{"P", 1.01325}}});
    Row r = Vessel(Named("", rtype) + "_liquid_free_water", rtype, "Liquid-FreeWater", waterToluene,
                   Join({fixes, Contents(waterToluene, 100.0), {{"QR", 0.3}}}));
    r.answer = [](zek::Flowsheet& fs) {
      const double h = water_toluene::LiquidFeedEnthalpy(25.0) + 0.3 / 100.0;
      const double t = RisingRoot([&](double t) { return water_toluene::LiquidFeedEnthalpy(t) - h; }, 0.0, 100.0);
      EXPECT_NEAR(Get(fs, "T"), t, 0.2);
      EXPECT_NEAR(Get(fs, Of("X2", "WATER")), 1.0, 2e-3);
      EXPECT_NEAR(Get(fs, "LF2"), water_toluene::kWater, 3e-3);
    };
    rows.push_back(r);
  }
  return rows;
}

// --- the true-component basis ------------------------------------------------------------
// The list asks for the true components of a chemistry the flowsheet
// holds: the liquid and two-phase contents of each type (and a plug
// flow's mixed inlet) take the electrolyte sub-models.  The chemistry
// generates nothing, so each row solves to what the same feed solves to
// on the apparent basis, solved here beside it, and to the apparent row's
// hand values; no moles are made, so the ports' balance still closes.
bool Electrolyte(zek::Flowsheet& fs) {
  ZQ_COMPONENTLIST& list = fs.ComponentList(input_list::kList);
  list.OPTIONS.Set("TRUE-COMP", KRValue("Yes"));
  list.OPTIONS.Set("CHEMISTRY", KRValue("C1"));
  model_sheet::AddChemistry(fs, "Chemistry.C1");
  return true;
}

// The row given and solved as the list check gives it.
void ExpectSolved(input_list::Sheet& s, const Row& r) {
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(solved.ok) << solved.message;
}

std::string PhasesOf(const Row& r) {
  for (const auto& [name, value] : r.options)
    if (name == "VALIDPHASES") return value.String();
  return "";
}

Row OnTheTrueBasis(const Row& apparent) {
  Row r = apparent;
  r.name = "true_basis_" + apparent.name;
  r.setup = Electrolyte;
  const bool twoPhase = PhasesOf(r) == "Vapor-Liquid";
  const std::string contents = twoPhase ? "PEFLASH2(1)." : "PELIQ(1).";
  r.answer = [apparent, contents](zek::Flowsheet& fs) {
    auto* m = dynamic_cast<ZQ_REACTORBASE2*>(fs.Find("M"));
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(static_cast<const char*>(m->TRUECOMPS.v()), "Yes");
    EXPECT_NEAR(Get(fs, contents + "T"), Get(fs, "T"), 1e-9);
    apparent.answer(fs);
    input_list::Sheet a(apparent);
    ASSERT_NO_FATAL_FAILURE(ExpectSolved(a, apparent));
    for (const char* v : {"T", "P", "H_OUT", "F_OUT", "VF", "OUT_P.F", "OUT_P.H"})
      EXPECT_NEAR(Get(fs, v), Get(a.fs, v), 1e-8 * (1.0 + std::fabs(Get(a.fs, v)))) << v;
    for (const char* c : kBT.names) {
      EXPECT_NEAR(Get(fs, Of("Z_OUT", c)), Get(a.fs, Of("Z_OUT", c)), 1e-10) << c;
      EXPECT_EQ(Get(fs, Of("GEN", c)), 0.0) << c;
    }
  };
  return r;
}

std::vector<Row> TrueBasisRows() {
  std::vector<Row> rows;
  for (const Row& r : VesselRows()) {
    const std::string phases = PhasesOf(r);
    if (r.components == kBT.list() && (phases == "Liquid-Only" || phases == "Vapor-Liquid"))
      rows.push_back(OnTheTrueBasis(r));
  }
  return rows;
}

// --- the stirred tank, each heat option ----------------------------------------------------
// A subcooled liquid fed at 40 °C and 3.5 bar to a tank at 3 bar, the
// duty Q(T) the medium gives at the tank's T: T where the liquid takes it
// up, F (h(T) - h_in) = Q(T).
struct Medium {
  const char* option;
  Values fixes;
  std::function<double(double)> duty;  // GJ/h at the tank's T
};
std::vector<Medium> Media() {
  const double k = kKwToGjPerHour * 0.5;  // UA 0.5 kW/K
  const double mcp = 1000.0 * 4.2 / 1e6;  // 1000 kg/h at 4.2 kJ/(kg K), GJ/(h K)
  return {
      {"Constant temperature", {{"UA", 0.5}, {"T_MED", 80.0}}, [=](double t) { return k * (80.0 - t); }},
      // The medium cools along a surface at one temperature: its approach
      // falls by exp(-UA / (m cp)).
      {"LMTD",
       {{"UA", 0.5}, {"TMED_IN", 80.0}, {"FL_MED", 1000.0}, {"HEATCP", 4.2}},
       [=](double t) { return mcp * (80.0 - t) * (1.0 - std::exp(-k / mcp)); }},
      // The steam's flow limits: 10 kg/h at 2 MJ/kg (LAMBDA_HEAT in MJ/kg,
      // MJ_TO_GJ turning it into GJ/h).
      {"Condensing",
       {{"UA", 0.5}, {"T_MED", 80.0}, {"FL_MED", 10.0}, {"LAMBDA_HEAT", 2.0}},
       [=](double t) { return std::min(k * (80.0 - t), 10.0 * 2.0 * 1e-3); }},
      // The surface limits the cooling.
      {"Evaporating",
       {{"UA", 0.5}, {"T_MED", 20.0}, {"FL_MED", 10.0}, {"LAMBDA_HEAT", 2.0}},
       [=](double t) { return std::max(k * (20.0 - t), -10.0 * 2.0 * 1e-3); }},
      // At steady state the jacket's medium leaves where it passes on what
      // the wall takes.
      {"Dynamic",
       {{"UA", 0.5}, {"TMED_IN", 80.0}, {"FL_MED", 1000.0}, {"HEATCP", 4.2}, {"MASS_MED", 300.0}},
       [=](double t) { return k * mcp * (80.0 - t) / (mcp + k); }},
  };
}

std::vector<Row> HeatRows() {
  std::vector<Row> rows;
  for (const Medium& m : Media()) {
    const std::string name = Named("cstr_", m.option);
    Row r =
        Vessel(name, "CSTR", "Liquid-Only", kBT,
               Join({Feed(kBT, kF, 40.0, 3.5), Contents(kBT, kF), kGeometry, {{"LEVEL", 1.0}, {"P", 3.0}}, m.fixes}),
               {{"HEATOPT", KRValue(m.option)}});
    r.answer = [duty = m.duty](zek::Flowsheet& fs) {
      const double hIn = kBT.enthalpy(40.0, 3.5);
      const double t = RisingRoot([&](double t) { return kF * (kBT.enthalpy(t, 3.0) - hIn) - duty(t); }, 0.0, 130.0);
      EXPECT_NEAR(Get(fs, "T"), t, 1e-6);
      EXPECT_NEAR(Get(fs, "Q"), duty(t), 1e-8);
    };
    rows.push_back(r);
  }
  return rows;
}

// --- the basic vessel ----------------------------------------------------------------------
// It holds no property sub-models: what the full vessel's give, the
// contents' T, densities, enthalpies and fractions, the user gives.
// The README rows of a basic vessel of these options.
std::vector<std::string> BasicListed(const Options& options) {
  auto option = [&](const char* name, const char* otherwise) -> std::string {
    for (const auto& [n, value] : options)
      if (n == name) return value.String();
    return otherwise;
  };
  const std::string type = option("RTYPE", "Instantaneous"), phases = option("VALIDPHASES", "Vapor-Liquid"),
                    heat = option("HEATOPT", "Constant duty");
  std::vector<std::string> rows = {"every configuration"};
  if (type != "CSTR") rows.push_back("the pass-through types");
  if (type == "Instantaneous") rows.push_back(R"("Instantaneous", "Constant duty")");
  if (type == "PFR") rows.push_back(R"("PFR")");
  if (type == "CSTR")
    rows.push_back(phases == "Liquid-Only"  ? R"("CSTR", "Liquid-Only")"
                   : phases == "Vapor-Only" ? R"("CSTR", "Vapor-Only")"
                                            : R"("CSTR", two-phase values)");
  if (heat == "Condensing" || heat == "Evaporating")
    rows.push_back(R"("Condensing", "Evaporating")");
  else if (heat != "Constant duty")
    rows.push_back("\"" + heat + "\"");
  return rows;
}
Row Basic(std::string name, Options options, Values fixes) {
  std::vector<std::string> listed = BasicListed(options);
  return {.name = std::move(name),
          .type = "REACTORBASE",
          .components = kBT.list(),
          .options = std::move(options),
          .stubs = {{"IN_F", "f1"}},
          .fixes = std::move(fixes),
          .listed = std::move(listed)};
}
// A feed of 10 kmol/h at 3 bar, -0.2 GJ/kmol.
Values BasicFeed() {
  Values v = {{FeedOf("f1") + "F", kF}, {FeedOf("f1") + "H", -0.2}, {FeedOf("f1") + "P", 3.0}};
  for (size_t c = 0; c < kBT.names.size(); ++c) v.push_back({Of(FeedOf("f1") + "Z", kBT.names[c]), kBT.z[c]});
  return v;
}
// The vertical vessel with 2:1 elliptical heads, DIAM 1 m and L 2 m
// between the seams: its volume, and the volume below a level in the
// shell (the lower head, D/4 high, full).
constexpr double kShellVolume = kPi / 4 * 2.0 + 2 * kPi / 24;
constexpr double LiquidBelow(double level) { return kPi / 24 + kPi / 4 * (level - 0.25); }

std::vector<Row> BasicRows() {
  std::vector<Row> rows;
  {
    Row r = Basic("basic_instantaneous", {},
                  Join({Passing(BasicFeed()), {{"T", 50.0}, {"F_OUT", kF}, {"P", 2.0}, {"QR", 0.5}}}));
    r.balanced = false;  // its outlet is members, not a port
    r.answer = [](zek::Flowsheet& fs) {
      EXPECT_NEAR(Get(fs, "H_OUT"), (kF * -0.2 + 0.5) / kF, 1e-9);
      EXPECT_NEAR(Get(fs, "P_DROP"), 1.0, 1e-9);
    };
    rows.push_back(r);
  }
  {
    Row r = Basic("basic_cstr_liquid", {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue("Liquid-Only")}},
                  Join({BasicFeed(),
                        kGeometry,
                        {{"RHOL", 12.0}, {"HL", -0.25}, {"T", 50.0}, {"F_OUT", kF}, {"LEVEL", 1.0}, {"P", 2.0}}}));
    r.balanced = false;
    r.answer = [](zek::Flowsheet& fs) {
      EXPECT_NEAR(Get(fs, "V"), kShellVolume, 1e-6);
      EXPECT_NEAR(Get(fs, "VL"), LiquidBelow(1.0), 1e-6);
      EXPECT_NEAR(Get(fs, "M"), 12.0 * LiquidBelow(1.0), 1e-6);
    };
    rows.push_back(r);
  }
  // The heat options on the liquid tank at its T of 50 °C: the duty as
  // the medium gives it there.
  for (const Medium& m : Media()) {
    Row r = Basic(Named("basic_cstr_", m.option),
                  {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue("Liquid-Only")}, {"HEATOPT", KRValue(m.option)}},
                  Join({BasicFeed(),
                        kGeometry,
                        {{"RHOL", 12.0}, {"HL", -0.25}, {"T", 50.0}, {"F_OUT", kF}, {"LEVEL", 1.0}, {"P", 2.0}},
                        m.fixes}));
    r.balanced = false;
    r.answer = [duty = m.duty](zek::Flowsheet& fs) { EXPECT_NEAR(Get(fs, "Q"), duty(50.0), 1e-9); };
    rows.push_back(r);
  }
  {
    Row r =
        Basic("basic_cstr_vapour", {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue("Vapor-Only")}},
              Join({BasicFeed(), kGeometry, {{"RHOV", 0.1}, {"HV", 0.05}, {"T", 50.0}, {"F_OUT", kF}, {"P", 2.0}}}));
    r.balanced = false;
    r.answer = [](zek::Flowsheet& fs) { EXPECT_NEAR(Get(fs, "M"), 0.1 * kShellVolume, 1e-6); };
    rows.push_back(r);
  }
  {
    Row r = Basic("basic_cstr_two_phase", {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue("Vapor-Liquid")}},
                  Join({BasicFeed(),
                        kGeometry,
                        {{"T", 50.0},
                         {"F_OUT", kF},
                         {"LEVEL", 1.0},
                         {"LF", 0.9},
                         {"RHOL", 9.0},
                         {"RHOV", 0.1},
                         {"HL", -0.25},
                         {"HV", -0.1},
                         {"MWL", 85.0},
                         {"V_TANK", kShellVolume},
                         {"FV_OUTR", 1.0},
                         {"P", 2.0}}}));
    r.balanced = false;
    // The liquid below the level holds the share LF of the contents, the
    // vapour space the rest; the liquid leaves as what the vapour's flow
    // leaves of the feed.
    r.answer = [](zek::Flowsheet& fs) {
      const double liquid = 9.0 * LiquidBelow(1.0), vapour = 0.1 * (kShellVolume - LiquidBelow(1.0));
      EXPECT_NEAR(Get(fs, "M"), liquid / 0.9, 1e-6);
      EXPECT_NEAR(Get(fs, "VF"), vapour / (liquid / 0.9), 1e-6);
      EXPECT_NEAR(Get(fs, "FV_OUT"), 1.0, 1e-9);
      EXPECT_NEAR(Get(fs, "FL_OUT"), kF - 1.0, 1e-9);
    };
    rows.push_back(r);
  }
  {
    Row r =
        Basic("basic_pfr_liquid", {{"RTYPE", KRValue("PFR")}, {"VALIDPHASES", KRValue("Liquid-Only")}},
              Join({Passing(BasicFeed()), kGeometry, {{"TIN", 40.0}, {"RHOLIN", 8.0}, {"T", 50.0}, {"F_OUT", kF}}}));
    r.balanced = false;
    r.answer = [](zek::Flowsheet& fs) {
      EXPECT_NEAR(Get(fs, "TAU"), kPi / 4 * 2.0 / (kF / 8.0), 1e-6);
      EXPECT_NEAR(Get(fs, "TDELAY"), 40.0, 1e-9);
    };
    rows.push_back(r);
  }
  {
    Row r =
        Basic("basic_pfr_vapour", {{"RTYPE", KRValue("PFR")}, {"VALIDPHASES", KRValue("Vapor-Only")}},
              Join({Passing(BasicFeed()), kGeometry, {{"TIN", 40.0}, {"RHOVIN", 0.1}, {"T", 50.0}, {"F_OUT", kF}}}));
    r.balanced = false;
    r.answer = [](zek::Flowsheet& fs) { EXPECT_NEAR(Get(fs, "TAU"), kPi / 4 * 2.0 / (kF / 0.1), 1e-6); };
    rows.push_back(r);
  }
  return rows;
}

// --- the cell-based coolant ----------------------------------------------------------------
// Water at 30 °C and 3 bar, 1000 kmol/h, through three cells along 2 m of
// 100 tubes of 2 cm, U 0.5 kW/(m2 K), 0.3 bar lost over the length.
constexpr int kCells = 3;
constexpr double kTubes = 100.0, kTubeDiam = 0.02, kTubeLength = 2.0, kU = 0.5, kDrop = 0.3;
const Fluid kWater{{"WATER"}, {1.0}};

// Or nitrogen, 100 kmol/h, as a gas.
const Fluid kNitrogen{{"N2"}, {1.0}};

Row Coolant(std::string name, const char* ctype, const char* model, const std::vector<double>& process,
            const Fluid& fluid = kWater) {
  const bool gas = &fluid == &kNitrogen;
  const double flow = gas ? 100.0 : 1000.0;
  Row r{.name = std::move(name),
        .type = "TUBREX_COOLANT",
        .components = fluid.list(),
        .options = {{"NPTS", KRValue(kCells)},
                    {"CTYPE", KRValue(ctype)},
                    {"TEMPDIFFMODEL", KRValue(model)},
                    {"CVALIDPHASES", KRValue(gas ? "Vapor-Only" : "Liquid-Only")}},
        .fixes = {{"IN_C.F", flow},
                  {"IN_C.T", 30.0},
                  {"IN_C.P", 3.0},
                  {Of("IN_C.Z", fluid.names[0]), 1.0},
                  {"NTUBE", kTubes},
                  {"DIAM", kTubeDiam},
                  {"L", kTubeLength},
                  {"PT_DROP", kDrop},
                  {"U", kU}},
        .listed = {"every configuration"}};
  const bool counter = std::string(ctype) == "Counter-Cool", point = std::string(model) == "Point";
  // The point difference reads each cell's far end only.
  for (int k = point ? 1 : 0; k <= kCells; ++k) r.fixes.push_back({"T_CELL(" + std::to_string(k) + ")", process[k]});
  // Cell by cell along the coolant (warmed, or cooled where it has passed
  // the process): F (h(T_j) - h(T_j-1)) is the wall's duty on the process
  // cell it lies on, G (T_CELL - T_j) by the point
  // difference, or G times the log mean against a process at one
  // temperature.
  r.answer = [=](zek::Flowsheet& fs) {
    const double g = kKwToGjPerHour * kU * kTubes * kPi * kTubeDiam * kTubeLength / kCells;
    double before = 30.0;
    for (int j = 1; j <= kCells; ++j) {
      const double tp = process[counter ? kCells + 1 - j : j];
      const double hBefore = fluid.enthalpy(before, 3.0);
      auto wall = [&](double t) {
        return point ? g * (tp - t) : g * (t - before) / std::log((tp - before) / (tp - t));
      };
      const double t = RisingRoot([&](double t) { return flow * (fluid.enthalpy(t, 3.0) - hBefore) - wall(t); },
                                  std::min(before, tp) + 1e-9, std::max(before, tp) - 1e-9);
      EXPECT_NEAR(Get(fs, "T(" + std::to_string(j) + ")"), t, 1e-5) << j;
      EXPECT_NEAR(Get(fs, "P(" + std::to_string(j) + ")"), 3.0 - kDrop * j / kCells, 1e-9) << j;
      before = t;
    }
    EXPECT_NEAR(Get(fs, "OUT_C.T"), before, 1e-5);
  };
  return r;
}

std::vector<Row> CoolantRows() {
  const std::vector<double> falling = {150.0, 120.0, 100.0, 90.0}, even = {90.0, 90.0, 90.0, 90.0};
  return {Coolant("co_current_point", "Co-Cool", "Point", falling),
          Coolant("counter_current_point", "Counter-Cool", "Point", falling),
          Coolant("co_current_lmtd", "Co-Cool", "LMTD", even),
          Coolant("counter_current_lmtd", "Counter-Cool", "LMTD", even),
          Coolant("co_current_point_gas", "Co-Cool", "Point", falling, kNitrogen),
          Coolant("counter_current_lmtd_gas", "Counter-Cool", "LMTD", even, kNitrogen)};
}

class ReactorFixes : public ::testing::TestWithParam<Row> {};
TEST_P(ReactorFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}
TEST_P(ReactorFixes, AreWhatTheModelNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Types, ReactorFixes, ::testing::ValuesIn(VesselRows()), input_list::NameOf);

// A run's steady start from the same list and the same defaults reaches
// the steady state the steady solve reaches.
class VesselRun : public ::testing::TestWithParam<Row> {};
TEST_P(VesselRun, StartsSteadyFromTheList) {
  input_list::ExpectSteadyStartReachesTheSolve(GetParam(), {"M.T", "M.OUT_P.F", "M.OUT_P.H"});
}
INSTANTIATE_TEST_SUITE_P(Types, VesselRun, ::testing::ValuesIn(VesselRows()), input_list::NameOf);
INSTANTIATE_TEST_SUITE_P(TrueBasis, ReactorFixes, ::testing::ValuesIn(TrueBasisRows()), input_list::NameOf);
INSTANTIATE_TEST_SUITE_P(TrueBasis, VesselRun, ::testing::ValuesIn(TrueBasisRows()), input_list::NameOf);
INSTANTIATE_TEST_SUITE_P(Heat, ReactorFixes, ::testing::ValuesIn(HeatRows()), input_list::NameOf);
INSTANTIATE_TEST_SUITE_P(Basic, ReactorFixes, ::testing::ValuesIn(BasicRows()), input_list::NameOf);
INSTANTIATE_TEST_SUITE_P(Coolant, ReactorFixes, ::testing::ValuesIn(CoolantRows()), input_list::NameOf);

// The basic vessel's, the coolant's and the vessel's rows are their
// README rows.
class ReactorReadmeRows : public ::testing::TestWithParam<Row> {};
TEST_P(ReactorReadmeRows, AreTheReadmes) { input_list::ExpectListIsTheReadmes(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Basic, ReactorReadmeRows, ::testing::ValuesIn(BasicRows()), input_list::NameOf);
INSTANTIATE_TEST_SUITE_P(Coolant, ReactorReadmeRows, ::testing::ValuesIn(CoolantRows()), input_list::NameOf);
std::vector<Row> ListedVesselRows() {
  std::vector<Row> rows = VesselRows();
  for (Row& r : rows) {
    std::string rtype, phases;
    bool driven = false;
    for (const auto& [name, value] : r.options) {
      if (name == "RTYPE") rtype = value.String();
      if (name == "VALIDPHASES") phases = value.String();
      if (name == "GLOBALPDRIVEN") driven = value.Logical();
    }
    const int feeds = static_cast<int>(
        std::count_if(r.stubs.begin(), r.stubs.end(), [](const auto& p) { return p.first == "IN_F"; }));
    r.listed = VesselListed(rtype, phases, driven, feeds);
  }
  return rows;
}
INSTANTIATE_TEST_SUITE_P(Types, ReactorReadmeRows, ::testing::ValuesIn(ListedVesselRows()), input_list::NameOf);

// Each stirred tank of two components or more, fed nothing: refused by
// name, and settled by a trickle where the row's solve settles one
// (tests/models/reactors/unfed_tank.h).
class ReactorUnfed : public ::testing::TestWithParam<unfed_tank::Unfed> {};
TEST_P(ReactorUnfed, IsRefusedByNameAndATrickleSettles) {
  std::vector<Row> rows;
  for (const std::vector<Row>& part : {VesselRows(), HeatRows(), BasicRows()}) rows.insert(rows.end(), part.begin(), part.end());
  unfed_tank::Expect(rows, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Tanks, ReactorUnfed,
                         ::testing::ValuesIn(std::vector<unfed_tank::Unfed>{
    {"cstr_subcooled_liquid", unfed_tank::Trickle::Unsettled},
    {"cstr_boiling", unfed_tank::Trickle::Unsettled},
    {"cstr_boiling_pressure_driven", unfed_tank::Trickle::Unsettled},
    {"cstr_heat_streams", unfed_tank::Trickle::Unsettled},
    {"cstr_liquid_free_water", unfed_tank::Trickle::Unsettled},
    {"cstr_constant_temperature", unfed_tank::Trickle::Settles},
    {"cstr_lmtd", unfed_tank::Trickle::Settles},
    {"cstr_condensing", unfed_tank::Trickle::Settles},
    {"cstr_evaporating", unfed_tank::Trickle::Settles},
    {"cstr_dynamic", unfed_tank::Trickle::Settles},
    {"basic_cstr_liquid", unfed_tank::Trickle::Settles},
    {"basic_cstr_constant_temperature", unfed_tank::Trickle::Unsettled},
    {"basic_cstr_lmtd", unfed_tank::Trickle::Unsettled},
    {"basic_cstr_condensing", unfed_tank::Trickle::Unsettled},
    {"basic_cstr_evaporating", unfed_tank::Trickle::Unsettled},
    {"basic_cstr_dynamic", unfed_tank::Trickle::Unsettled},
    {"basic_cstr_vapour", unfed_tank::Trickle::Settles},
    {"basic_cstr_two_phase", unfed_tank::Trickle::Unsettled},}),
                         unfed_tank::NameOf);


// The pass-through vessels' and the stirred tank's rows under free water
// fed water alone, given and through a tee upstream (the composition the
// vessel takes in one the solve finds): refused by name (the vessels mix
// their feeds, and their flash's Z is one the solve finds either way).
// Given, the pass-through vessels' and the steady stirred tank's given
// feeds decide what the flash takes (the plug flow's delays carry its
// enthalpy alone: its product takes ZOUT as it stands), and they name it
// before any Newton step, on either basis (TRUECOMPS "Yes" given beside
// free water is the apparent vessel); each vessel through the tee after
// the failed solve, as what the start found no answer to meet.  The
// advice is the phase sets the vessel offers that hold water alone.
struct AloneCase {
  Row row;
  std::string advice;
};
void PrintTo(const AloneCase& c, std::ostream* os) { *os << c.row.name; }
// Each also heated by a medium at 150 C through UA 10 kW/K in place of
// its duty, where its T then closes the balance with the duty at T (the
// walk shoots it, each trial walking the flash).
std::vector<AloneCase> AloneCases() {
  std::vector<AloneCase> cases;
  for (const Row& r : VesselRows()) {
    const std::string phases = water_alone::PhasesOf(r);
    if (phases.find("FreeWater") == std::string::npos) continue;
    const std::string advice = phases == "Liquid-FreeWater"
                                   ? "the phases \"Liquid-Only\" (which holds water alone)"
                                   : "the phases \"Vapor-Liquid\" or \"Vapor-Liquid-Liquid\" (either holds water alone)";
    cases.push_back({water_alone::Alone(r), advice});
    Row heated = water_alone::Alone(r);
    heated.name += "_heated_by_a_medium";
    std::erase_if(heated.fixes, [](const auto& f) { return f.first == "QR"; });
    heated.fixes.insert(heated.fixes.end(), {{"UA", 10.0}, {"T_MED", 150.0}});
    heated.options.push_back({"HEATOPT", KRValue("Constant temperature")});
    cases.push_back({heated, advice});
    // TRUECOMPS "Yes" given beside free water: no electrolyte flash, the
    // apparent vessel.
    Row onTrue = water_alone::Alone(r);
    onTrue.name += "_true_components";
    onTrue.options.push_back({"TRUECOMPS", KRValue("Yes")});
    cases.push_back({onTrue, advice});
  }
  return cases;
}
class VesselWaterAlone : public ::testing::TestWithParam<AloneCase> {};
TEST_P(VesselWaterAlone, GivenIsRefusedByName) {
  const AloneCase& c = GetParam();
  input_list::Sheet s(c.row);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, c.row));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  EXPECT_FALSE(solved.ok);
  water_alone::ExpectNamedRefusal(solved.message, water_alone::PhasesOf(c.row), c.advice);
  water_alone::ExpectRefusedBeforeAnyStep(solved);
}
TEST_P(VesselWaterAlone, FoundThroughATeeIsRefusedByName) {
  const AloneCase& c = GetParam();
  water_alone::TeeSheet t = water_alone::ThroughTee(c.row, "IN_F", "f1");
  ASSERT_TRUE(t.ok);
  const zek::SolveResult solved = zek::SolveSteadyState(t.sheet->fs);
  EXPECT_FALSE(solved.ok);
  water_alone::ExpectNamedRefusal(solved.message, water_alone::PhasesOf(c.row), c.advice);
}
INSTANTIATE_TEST_SUITE_P(Types, VesselWaterAlone, ::testing::ValuesIn(AloneCases()),
                         [](const auto& i) { return i.param.row.name; });


// The basic vessel holds no split: beside free water the user gives its
// liquids' densities and shares, so a feed of water alone is a state its
// law holds as any other (water the free-water liquid, the first liquid
// none of it): its stirred tank at its level holds the liquid's density
// times the volume below the level.
TEST(BasicVesselWaterAlone, UnderLiquidFreeWaterHoldsTheLiquidBelowItsLevel) {
  Values feed = {{FeedOf("f1") + "F", kF}, {FeedOf("f1") + "H", -0.28}, {FeedOf("f1") + "P", 3.0},
                 {Of(FeedOf("f1") + "Z", "WATER"), 1.0}, {Of(FeedOf("f1") + "Z", "TOLUENE"), 0.0}};
  Row r = Basic("basic_cstr_water_alone", {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue("Liquid-FreeWater")}},
                Join({feed,
                      kGeometry,
                      {{"RHOL", 55.0}, {"HL", -0.28}, {"T", 25.0}, {"F_OUT", kF}, {"LEVEL", 1.0}, {"P", 2.0},
                       {"RHOL1", 9.4}, {"RHOL2", 55.0}, {"LF1", 0.0}, {"LF2", 1.0}}}));
  r.components = "WATER\"TOLUENE\"";
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(solved.ok) << solved.message;
  EXPECT_NEAR(Get(s.fs, "VL"), LiquidBelow(1.0), 1e-6);
  EXPECT_NEAR(Get(s.fs, "M"), 55.0 * LiquidBelow(1.0), 1e-6);
}

}  // namespace
