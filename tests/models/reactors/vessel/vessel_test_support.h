// What the reactor vessel's test programs share: the component list, the
// feeds as stubs, the vessel's values apart from every switch and tie, the
// configurations of the conformance check, and a vessel built and solved
// on its own.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "models/reactors/vessel/vessel.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"

namespace vessel_test {


using model_sheet::AddChemistry;
using model_sheet::Built;
using model_sheet::Case;
using model_sheet::Join;
using model_sheet::Values;
using Stubs = std::vector<std::pair<std::string, std::string>>;
using Options = std::vector<std::pair<std::string, KRValue>>;
using Prepare = std::function<void(zek::Flowsheet&, ZQ_ModelType&, bool)>;

// Three components the property package knows.
const char* const kList = "BENZENE\"TOLUENE\"WATER\"";
const char* const kComponents[] = {"BENZENE", "TOLUENE", "WATER"};

inline std::string Feed(const std::string& j, const std::string& member) {
  return "IN_F.CONNECTION(\"" + j + "\")." + member;
}
// Feed k at its own pressure, away from a tie at the lowest, of its own
// molar volume.
inline Values FeedState(const std::string& j, double f, double frac, double p) {
  return {{Feed(j, "F"), f},           {Feed(j, "Z(\"BENZENE\")"), 0.3}, {Feed(j, "Z(\"TOLUENE\")"), 0.5},
          {Feed(j, "Z(\"WATER\")"), 0.2}, {Feed(j, "H"), -0.2},           {Feed(j, "P"), p},
          {Feed(j, "FRAC"), frac},     {Feed(j, "V"), 0.1 + 0.01 * f}};
}
inline Stubs Feeds(int n) {
  Stubs s;
  for (int k = 1; k <= n; ++k) s.push_back({"IN_F", "f" + std::to_string(k)});
  return s;
}
inline Values FeedValues(int n) {
  Values v;
  for (int k = 1; k <= n; ++k) v = Join({v, FeedState("f" + std::to_string(k), 4.0 + k, 0.2 * k, 3.0 + 0.1 * k)});
  return v;
}

// The vessel's tied variables, apart from every sub-model value.
const Values kVessel = {
    {"T", 90.0},      {"P", 1.2},        {"H_OUT", -0.15}, {"HL", -0.25},   {"HV", -0.1},
    {"HL1", -0.26},   {"HL2", -0.28},    {"RHOL", 9.0},    {"RHOL1", 8.5},  {"RHOL2", 50.0},
    {"RHOV", 0.05},   {"MWL", 85.0},     {"MWL1", 80.0},   {"MWL2", 18.0},  {"VF", 0.3},
    {"LF", 0.7},      {"LF1", 0.45},     {"LF2", 0.25},    {"TIN", 80.0},   {"RHOIN", 7.0},
    {"RHOLIN", 8.8},  {"RHOL1IN", 8.6},  {"RHOL2IN", 51.0}, {"RHOVIN", 0.06}, {"VFIN", 0.2},
    {"LFIN", 0.8},    {"LF1IN", 0.5},    {"LF2IN", 0.3},   {"HIN", -0.2},   {"PIN", 3.0}};

// The stirred tank away from every switch, tie and window edge: T inside
// the duty window, P inside the pressure window, VL between the heel and
// V or V_TANK, the two availabilities apart, QHT apart from QL.
const Values kTank = {
    {"MC(\"BENZENE\")", 4.1}, {"MC(\"TOLUENE\")", 6.3}, {"MC(\"WATER\")", 1.2}, {"M", 10.7}, {"ML", 8.2},
    {"ML1", 5.1}, {"ML2", 2.9}, {"MV", 1.3}, {"E", -2.1}, {"FIN", 10.0}, {"FOUT", 9.5}, {"F_OUT", 9.7},
    {"AV_OUT", 0.9}, {"AV(\"Liquid\")", 0.8}, {"AV(\"Vapor\")", 0.6}, {"FL_OUT", 7.0}, {"FV_OUT", 2.4},
    {"FML_OUT", 150.0}, {"FL_OUTR", 7.5}, {"FML_OUTR", 160.0}, {"FV_OUTR", 2.6}, {"FL_OVERFLOW", 0.3},
    {"FV_OVERFLOW", 0.2}, {"VF_OUT", 0.3}, {"Q", 0.5}, {"QR", 0.6}, {"QHT", 0.7}, {"QL", 0.4}, {"V", 1.8},
    {"V_TANK", 1.7}, {"VV", 0.9}, {"VL", 0.8}, {"VL1", 0.5}, {"VL2", 0.35}, {"T_MED", 80.0}, {"UA", 2.0},
    {"TMED_IN", 100.0}, {"TMED_OUT", 70.0}, {"TNORM", 91.0}, {"LMTD", 25.0}, {"HEATCP", 4000.0},
    {"FL_MED", 500.0}, {"MASS_MED", 300.0}, {"LAMBDA_HEAT", 2000.0}, {"BETA", 0.6}, {"RHO", 8.0},
    {"DIAM", 1.0}, {"L", 2.0}, {"LEVEL", 0.9}, {"LEVEL2", 0.3}, {"P_DROP", 0.9}, {"P_DROPR", 1.1},
    {"OUT_HS.Q", -0.4}, {"F_T", 9.0}};

// The plug flow away from every switch: SOLMODE 1, the elapsed time
// below TAU, FVOL0 above EPS.
const Values kPlug = {{"SOLMODE", 1.0},         {"VCUM", 2.5},          {"VCUM_OLD", 0.7},
                      {"FVOL", 0.9},            {"FVOL0", 0.8},         {"TAU", 1.7},
                      {"ZDELAY(\"BENZENE\")", 0.25}, {"ZDELAY(\"TOLUENE\")", 0.55}, {"ZDELAY(\"WATER\")", 0.2},
                      {"HDELAY", -0.21}};

const char* const kPhases[] = {"Vapor-Only",   "Liquid-Only",         "Liquid-FreeWater",
                               "Vapor-Liquid", "Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater"};

// A chemistry named by the list, for the true-component cases.
const Options kElectrolyteList = {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue("C1")}};
const Prepare kChemistry = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
  if (!built) AddChemistry(fs, "Chemistry.C1");
};

inline conformance::Config Vessel(const char* rtype, const char* phases, int feeds, Options more = {}) {
  Options options = {{"RTYPE", KRValue(rtype)}, {"VALIDPHASES", KRValue(phases)}};
  options.insert(options.end(), more.begin(), more.end());
  return {.type = "REACTORBASE2",
          .components = kList,
          .options = std::move(options),
          .stubs = Feeds(feeds),
          .values = Join({kVessel, kTank, kPlug, FeedValues(feeds)}),
          .baseLast = "IN_F"};
}
// TRUECOMPS "Yes" set by the user: it outranks the assignments, which
// find no true components asked for by the list.
inline conformance::Config TrueComponents(conformance::Config c) {
  c.options.push_back({"TRUECOMPS", KRValue("Yes")});
  c.listOptions = {{"TRUE-COMP", KRValue("No")}, {"CHEMISTRY", KRValue("C1")}};
  c.prepare = kChemistry;
  return c;
}
// The true basis as the list asks for it ("TRUE-COMP" "Yes", the
// chemistry C1 in the flowsheet), with the true holdups and generation
// rates away from zero so that the generation terms carry weight.
const Values kGeneration = {{"GEN(\"BENZENE\")", 0.02},  {"GEN(\"TOLUENE\")", -0.03}, {"GEN(\"WATER\")", 0.05},
                            {"MCP(\"BENZENE\")", 4.0},   {"MCP(\"TOLUENE\")", 6.5},  {"MCP(\"WATER\")", 1.1}};
inline conformance::Config TrueBasis(conformance::Config c) {
  c.listOptions = kElectrolyteList;
  c.prepare = kChemistry;
  c.values = Join({c.values, kGeneration});
  return c;
}
inline conformance::Config WithListOn(conformance::Config c, const char* element, const char* list,
                               const char* names) {
  c.options.push_back({std::string(element) + ".ComponentList", KRValue(list)});
  c.prepare = [list = std::string(list), names = std::string(names)](zek::Flowsheet& fs, ZQ_ModelType&,
                                                                     bool built) {
    if (!built) fs.ComponentList(list).SetComponents(names.c_str());
  };
  return c;
}


// A stirred tank with `phases`, `feeds` feeds and the given additions.
inline conformance::Config Tank(const char* phases, int feeds = 1, Options more = {}, Stubs stubs = {},
                         Values values = {}) {
  conformance::Config c = Vessel("CSTR", phases, feeds, std::move(more));
  c.stubs.insert(c.stubs.end(), stubs.begin(), stubs.end());
  c.values = Join({c.values, values});
  return c;
}
// Changed once the build has made the vessel, then built again, as a user
// does.
inline conformance::Config Then(conformance::Config c, std::function<void(zek::Flowsheet&)> change) {
  c.prepare = [change](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
    if (!built) return;
    change(fs);
    const zek::BuildResult r = fs.Build();
    EXPECT_TRUE(r.ok) << r.error;
  };
  return c;
}
inline void PressureDriven(zek::Flowsheet& fs) { EXPECT_TRUE(fs.SetValue("GLOBALPDRIVEN", KRValue(true))) << fs.Error(); }
inline void DropSpec(zek::Flowsheet& fs, ZQ_SpecType spec) { EXPECT_TRUE(fs.SetSpec("M.P_DROPR", spec)) << fs.Error(); }

const Stubs kHeatIn = {{"IN_HS", "h1"}, {"IN_HS", "h2"}};
const Values kHeatInValues = {{"IN_HS.CONNECTION(\"h1\").Q", 0.3}, {"IN_HS.CONNECTION(\"h2\").Q", 0.25}};
const Stubs kDecant = {{"OUT_WD", ""}};
inline Options Heat(const char* option) { return {{"HEATOPT", KRValue(option)}}; }
// The liquid volume against the overflow window [V_HEEL, V] = [-0.001,
// 1.8], whose bands lie outside it, 0.0018 wide: below the top band, in
// it, in the bottom band and above it.
inline Values Level(double vl) { return {{"VL", vl}}; }


struct Vessel2 : Built<ZQ_REACTORBASE2> {
  explicit Vessel2(const conformance::Config& c) : Built<ZQ_REACTORBASE2>(c, "REACTORBASE2") {}
  // The vessel's property ties ("ZQ_Eqn10" to "ZQ_Eqn173"), in order.
  std::vector<const ZQ_EquationRecord::Equation*> own() {
    names();
    std::vector<const ZQ_EquationRecord::Equation*> out;
    for (const auto& e : model->EquationRecord().equations)
      if (const int n = std::stoi(e.name.substr(6)); n >= 10 && n <= 173) out.push_back(&e);
    return out;
  }
};


constexpr double kPi = 3.14159265358979323846;

inline ferrant::PropertyPackage Package(std::initializer_list<const char*> names) {
  std::vector<const ferrant::ComponentData*> data;
  for (const char* n : names) data.push_back(ferrant::FindComponent(n));
  return ferrant::PropertyPackage(data);
}

// A stirred tank on its own: feeds as stubs at the given states, FOUT and
// ZOUT fixed at the mixed feed, the geometry (vertical, elliptical heads,
// DIAM 1 m, L 2 m) and the heat option's inputs fixed.
struct SolvedTank : Built<ZQ_REACTORBASE2> {
  struct FeedIn {
    double f, t, p;
    std::vector<double> z;
  };
  // With `trueBasis` the list asks for true components of the chemistry
  // C1, which the flowsheet holds.
  SolvedTank(const char* list, std::vector<const char*> names, const char* phases, std::vector<FeedIn> feeds,
             Options more = {}, Stubs stubs = {}, bool trueBasis = false)
      : Built<ZQ_REACTORBASE2>(Setup(list, phases, static_cast<int>(feeds.size()), std::move(more),
                                     std::move(stubs), trueBasis),
                               "REACTORBASE2") {
    EXPECT_TRUE(result.ok) << result.error;
    std::vector<const ferrant::ComponentData*> data;
    for (const char* n : names) data.push_back(ferrant::FindComponent(n));
    const ferrant::PropertyPackage pkg(data);
    double fin = 0.0;
    std::vector<double> flows(names.size(), 0.0);
    for (size_t k = 0; k < feeds.size(); ++k) {
      const FeedIn& in = feeds[k];
      const std::string j = "f" + std::to_string(k + 1);
      const bool vapour = std::string(phases) == "Vapor-Only";
      const double h = vapour ? pkg.VapourEnthalpy(in.t, in.z).v : pkg.LiquidEnthalpy(in.t, in.z).v;
      Values v = {{Feed(j, "F"), in.f}, {Feed(j, "T"), in.t}, {Feed(j, "P"), in.p}, {Feed(j, "H"), h},
                  {Feed(j, "FRAC"), 1.0}};
      for (size_t c = 0; c < names.size(); ++c) v.push_back({Feed(j, "Z(\"" + std::string(names[c]) + "\")"), in.z[c]});
      fix(v);
      fin += in.f;
      enthalpyIn += in.f * h;
      for (size_t c = 0; c < names.size(); ++c) flows[c] += in.f * in.z[c];
    }
    enthalpyIn /= fin;
    Values out = {{"FOUT", fin}, {"L", 2.0}, {"DIAM", 1.0}};
    for (size_t c = 0; c < names.size(); ++c) {
      out.push_back({"ZOUT(\"" + std::string(names[c]) + "\")", flows[c] / fin});
      guess({{"Z_OUT(\"" + std::string(names[c]) + "\")", flows[c] / fin}});
    }
    fix(out);
    guess({{"F_OUT", fin}, {"FIN", fin}, {"V", 1.8}, {"V_TANK", 1.8}, {"AV_OUT", 1.0}, {"RHO", 50.0},
           {"OUT_P.F", fin}, {"OUT_P.V", 0.02}});
  }
  static conformance::Config Setup(const char* list, const char* phases, int feeds, Options more, Stubs stubs,
                                   bool trueBasis) {
    Options options = {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue(phases)}};
    options.insert(options.end(), more.begin(), more.end());
    Stubs all = Feeds(feeds);
    all.insert(all.end(), stubs.begin(), stubs.end());
    conformance::Config c{.type = "REACTORBASE2", .components = list, .options = std::move(options),
                          .stubs = std::move(all), .baseLast = "IN_F"};
    if (trueBasis) {
      c.listOptions = kElectrolyteList;
      c.prepare = kChemistry;
    }
    return c;
  }
  void fix(const Values& values) {
    for (const auto& [path, v] : values) {
      EXPECT_TRUE(fs.SetSpec("M." + path, ZQ_Fixed)) << fs.Error();
      set(path, v);
    }
  }
  void guess(const Values& values) {
    for (const auto& [path, v] : values) set(path, v);
  }
  double enthalpyIn = 0.0;
};


}  // namespace vessel_test
