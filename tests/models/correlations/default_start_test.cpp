// Every landed column model type solved in one configuration from its
// default start, as a newcomer would: options and the holder's inputs
// given, every unknown left at the value the model gives it.  The table
// prints the Newton iterations and the outcome per model type.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/zek/zek.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_procedure.h"

namespace {

using Settings = std::vector<std::pair<std::string, KRValue>>;
using Values = std::vector<std::pair<std::string, double>>;

// The rate routine of the user-kinetics cases: each output the product of
// three of its inputs.
int Linear(const char*, const double* in, int n, double* out, int nOut) {
  if (n < 11) return 1;
  for (int k = 0; k < nOut; ++k) out[k] = in[8] * in[5] * in[10];
  return 0;
}

struct DefaultStart {
  const char* name;
  const char* type;
  const char* components;
  Settings options;  // sizes and options, also of elements the build makes
  Values inputs;     // fixed at these values
  Values given;      // parameters and other values the configuration gives
};

const Values kReaction = {{"T", 80.0},          {"P", 1.5},
                          {"V(1)", 2.0},        {"RHO(1)", 40.0},
                          {"MW(1)", 25.0},      {"MWS(\"WATER\")", 18.0},
                          {"MWS(\"METHANOL\")", 32.0}, {"Z(\"WATER\",1)", 0.6},
                          {"Z(\"METHANOL\",1)", 0.4}};

const Values kTray = {{"HT", 0.6},          {"L_WEIR", 1.2},     {"SURFL", 0.02},
                      {"HOLE_DIA", 0.0127}, {"HOLE_AREA", 0.8},  {"ACTIVE_AREA", 10.0},
                      {"MWV_IN", 30.0},     {"FV_IN", 1500.0},   {"MWL", 60.0},
                      {"FL", 250.0},        {"RHOV_IN", 0.05},   {"RHOL", 12.0},
                      {"SYS_FOAM_FAC", 1.0}};

const Values kPack = {{"T", 40.0},    {"P", 1.2},        {"FL", 250.0},   {"FV_IN", 400.0},
                      {"RHOL", 12.0}, {"RHOV_IN", 0.05}, {"MWL", 60.0},   {"MWV_IN", 30.0},
                      {"VISCL", 0.5}, {"PACK_FAC", 70.0}, {"ACTIVE_AREA", 3.0}, {"HT", 0.5},
                      {"C0", 7e-10},  {"SYS_FOAM_FAC", 1.0}};

const Values kRoutineState = {{"T", 80.0}, {"P", 1.5}, {"F", 30.0}, {"Z(\"WATER\")", 1.0},
                              {"BETA", 0.0}, {"VF", 0.0}, {"LF", 1.0}, {"VV", 0.0},
                              {"VL", 1.0}};

const DefaultStart kCases[] = {
    {"TRAY_FLOOD", "TRAY_FLOOD", "WATER\"NITROGEN\"", {}, kTray, {}},
    // Without vapour the floor of the flow parameter switches its slope off.
    {"TRAY_FLOOD_no_vapour", "TRAY_FLOOD", "WATER\"NITROGEN\"", {},
     [] {
       Values v = kTray;
       for (auto& [path, value] : v)
         if (path == "FV_IN") value = 0.0;
       return v;
     }(),
     {}},
    {"PACK_FLOOD", "PACK_FLOOD", "WATER\"NITROGEN\"", {}, kPack, {}},
    {"VALTYPE", "VALTYPE", "WATER\"NITROGEN\"",
     {{"CHAR_EQN", KRValue("EQUAL-PERCENTAGE")}}, {{"POS", 40.0}}, {{"CVMAX", 250.0}}},
    {"BBH", "BBH", "WATER\"NITROGEN\"", {{"THETA", KRValue(0.05)}},
     {{"LAMDA", 0.2}, {"DIAMSI", 0.1}, {"VELSI", 4.43}, {"RHOLSI", 998.0}, {"SIGMASI", 0.072}},
     {{"NFR_BW", 1.0}, {"LAMDA_BW", 0.005}}},
    {"POWERLAW", "POWERLAW", "WATER\"METHANOL\"", {{"NR", KRValue(1)}, {"CBASIS(1)", KRValue("Molarity")}},
     kReaction,
     {{"PRE_EXP(1)", 1e-3}, {"ACT_ENERGY(1)", 0.01}, {"EXPONENT(\"WATER\",1)", 1.5},
      {"COEF(\"WATER\",1)", -1.0}, {"COEF(\"METHANOL\",1)", 2.0}}},
    {"LHHW", "LHHW", "WATER\"METHANOL\"", {{"NR", KRValue(1)}, {"NTERM", KRValue(1)}, {"CBASIS(1)", KRValue("Molarity")}},
     kReaction,
     {{"PRE_EXP(1)", 1.0}, {"ACT_ENERGY(1)", 0.01}, {"KAD(1,1,1)", -0.6931471805599453},
      {"KAD(1,1,2)", 100.0}, {"KDR1(1,1)", 0.6931471805599453}, {"KDR2(1,1)", -2.302585092994046},
      {"DR_EXP1(\"WATER\",1)", 1.0}, {"DR_EXP2(\"METHANOL\",1)", 1.0},
      {"AD_EXP(\"WATER\",1,1)", 1.0}, {"ADS_POW(1)", 2.0}, {"COEF(\"WATER\",1)", -1.0},
      {"COEF(\"METHANOL\",1)", 2.0}}},
    {"CUSTOMREACTION", "CUSTOMREACTION", "WATER\"METHANOL\"", {{"NR", KRValue(1)}, {"CBASIS", KRValue("Mass fraction")}},
     {{"T", 80.0}, {"P", 1.5}, {"V", 2.0}, {"RHO", 40.0}, {"MW", 25.0},
      {"MWC(\"WATER\")", 18.0}, {"MWC(\"METHANOL\")", 32.0}, {"Z(\"WATER\")", 0.6},
      {"Z(\"METHANOL\")", 0.4}},
     {{"COEF(\"WATER\",1)", -1.0}}},
    {"USERREACTION", "USERREACTION", "WATER\"",
     {{"NR", KRValue(1)}, {"NBREL", KRValue(1)}, {"RXID", KRValue("RX-DEFAULT-START")}},
     [] {
       Values v = kRoutineState;
       v.insert(v.end(), {{"V", 2.0}, {"V_REAC_FR", 0.5}});
       return v;
     }(),
     {{"COEF(\"WATER\",1)", -1.0}, {"DBLKREAL(1)", 0.5}}},
    {"TUBREX_USERREACTION", "TUBREX_USERREACTION", "WATER\"",
     {{"NR", KRValue(1)}, {"NBREL", KRValue(1)}, {"RXID", KRValue("RX-DEFAULT-START")}},
     [] {
       Values v = kRoutineState;
       v.insert(v.end(), {{"L", 2.0}, {"DIAM", 0.05}, {"NTUBE", 200.0}});
       return v;
     }(),
     {{"COEF(\"WATER\",1)", -1.0}, {"DBLKREAL(1)", 0.5}}},
};

void PrintTo(const DefaultStart& c, std::ostream* os) { *os << c.name; }

class DefaultStartSolve : public ::testing::TestWithParam<DefaultStart> {};

// The case's model "M" in `fs`, in the natural order: everything set by
// path, elements the build makes included, then one build.
void Configure(zek::Flowsheet& fs, const DefaultStart& c) {
  zek::RegisterUserRoutine("RX-DEFAULT-START", &Linear);
  ASSERT_TRUE(fs.SetComponents("Default", c.components)) << fs.Error();
  ASSERT_NE(fs.AddModel(c.type, "M"), nullptr) << fs.Error();
  for (const auto& [path, value] : c.options) ASSERT_TRUE(fs.SetValue("M." + path, value)) << fs.Error();
  for (const auto& [path, value] : c.inputs) {
    ASSERT_TRUE(fs.SetSpec("M." + path, ZQ_Fixed)) << fs.Error();
    ASSERT_TRUE(fs.SetValue("M." + path, KRValue(value))) << fs.Error();
  }
  for (const auto& [path, value] : c.given) ASSERT_TRUE(fs.SetValue("M." + path, KRValue(value))) << fs.Error();
  zek::BuildResult built = fs.Build();
  ASSERT_TRUE(built.ok) << built.error;
}

// The unknowns of a built flowsheet by path, with their values.
Values Unknowns(zek::Flowsheet& fs) {
  zek::Assembly a(fs);
  EXPECT_TRUE(a.Assemble()) << a.Error();
  Values out;
  for (ZQ_VarParam* v : a.Unknowns()) out.emplace_back(v->PathName(), v->Value());
  return out;
}

// Solved from the values the model gives its unknowns, then again in a
// flowsheet of its own from 3 % off that answer: the same answer.
TEST_P(DefaultStartSolve, SolvesFromTheModelsOwnStartToTheAnswerOfANearbyStart) {
  const DefaultStart& c = GetParam();
  zek::Flowsheet fs;
  ASSERT_NO_FATAL_FAILURE(Configure(fs, c));
  zek::SolveResult r = zek::SolveSteadyState(fs);
  std::printf("default start  %-20s  %3d iterations  %s\n", c.name, r.newton.iterations,
              r.ok ? "converged" : r.message.c_str());
  ASSERT_TRUE(r.ok) << r.message;
  const Values answer = Unknowns(fs);

  zek::Flowsheet near;
  ASSERT_NO_FATAL_FAILURE(Configure(near, c));
  for (const auto& [path, value] : answer)
    dynamic_cast<ZQ_VarParam*>(near.Find(path))->SetValue(value * 1.03);
  zek::SolveResult n = zek::SolveSteadyState(near);
  ASSERT_TRUE(n.ok) << n.message;
  for (const auto& [path, value] : answer)
    EXPECT_NEAR(dynamic_cast<ZQ_VarParam*>(near.Find(path))->Value(), value,
                1e-7 * std::max(1.0, std::fabs(value)))
        << path;
}

INSTANTIATE_TEST_SUITE_P(Column, DefaultStartSolve, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DefaultStart>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
