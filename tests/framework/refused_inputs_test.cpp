// Inputs that cannot physically be, given to models alone as a new user
// gives them: each refused before any Newton step, by its own path, its
// value and what it may be, never met as some other row's failure or
// answered.  The cases are the ones found in use; the bad-input sweep
// covers every type's given values against their ranges.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_names.h"
#include "tests/support/message_log.h"

namespace {

struct Case {
  const char* type;
  const char* components;
  std::vector<std::pair<std::string, KRValue>> options;
  std::vector<std::pair<std::string, std::string>> stubs;  // (port, connection)
  std::vector<std::pair<std::string, double>> given;        // fixed, the last the bad one
  std::string said;  // what the refusal names
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.type << " " << c.said; }

const char* const kBT = "BENZENE\"TOLUENE\"";
const char* const kN2 = "NITROGEN\"";
std::string Feed(const char* port, const char* member) {
  return std::string(port) + ".CONNECTION(\"f1\")." + member;
}

class RefusedInputs : public ::testing::TestWithParam<Case> {};

TEST_P(RefusedInputs, BeforeAnyNewtonStepByItsOwnPathAndValue) {
  const Case& c = GetParam();
  zek::Flowsheet fs;
  ASSERT_TRUE(fs.SetComponents("L", c.components) && fs.AddModel(c.type, "M") != nullptr &&
              fs.UseList("M", "L"))
      << fs.Error();
  for (const auto& [path, value] : c.options) ASSERT_TRUE(fs.SetValue("M." + path, value)) << fs.Error();
  for (const auto& [port, name] : c.stubs) ASSERT_TRUE(fs.ConnectStub("M." + port, name)) << fs.Error();
  for (const auto& [path, value] : c.given) {
    ASSERT_TRUE(fs.SetSpec("M." + path, ZQ_Fixed)) << path << ": " << fs.Error();
    ASSERT_TRUE(fs.SetValue("M." + path, KRValue(value))) << path << ": " << fs.Error();
  }
  // The solve's own message, or a model's in the message channel (a
  // relation its evaluation stops on).
  vandor_test::InstalledMessageLog log;
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  const std::string said = r.message + "\n" + log.Said();
  EXPECT_FALSE(r.ok) << said;
  EXPECT_EQ(r.newton.iterations, 0) << said;
  EXPECT_NE(said.find(c.said), std::string::npos) << said;
}

const std::vector<Case> kCases = {
    // Flows in where the model carries no reverse flow.
    {"TEEMIXER", kBT, {}, {}, {{"IN_F.F", -10.0}}, "M.IN_F.F = -10: must be at least 0"},
    {"INLETMIXER", kBT, {}, {{"IN_F", "f1"}}, {{Feed("IN_F", "F"), -5.0}},
     "M.IN_F.CONNECTION(\"f1\").F = -5: must be at least 0"},
    {"INLETMIXERFWD", kBT, {}, {{"IN_F", "f1"}}, {{Feed("IN_F", "F"), -5.0}},
     "M.IN_F.CONNECTION(\"f1\").F = -5: must be at least 0"},
    {"PUMPPERFCURVE", kBT, {}, {}, {{"FV_IN", -20.0}}, "M.FV_IN = -20: must be at least 0"},
    {"COMPRPERFCURVE", kN2, {}, {}, {{"FV_IN", -20.0}}, "M.FV_IN = -20: must be at least 0"},
    {"MCOMPRCOOLER", kN2, {}, {{"IN_F", "f1"}}, {{Feed("IN_F", "F"), -50.0}},
     "M.IN_F.CONNECTION(\"f1\").F = -50: must be at least 0"},
    {"PSV_BASE", kBT, {}, {}, {{"IN_F.F", -50.0}}, "M.IN_F.F = -50: must be at least 0"},
    {"MATERIALSTREAMCVN", kBT, {}, {{"OUT_P", ""}}, {{"FR", -10.0}}, "M.FR = -10: must be at least 0"},
    {"THERMOSYPHON", kBT, {}, {}, {{"PUMPIN.F", -10.0}}, "M.PUMPIN.F = -10: must be at least 0"},
    {"STAGE", kBT, {}, {{"FON", "f1"}}, {{Feed("FON", "F"), -100.0}},
     "M.FON.CONNECTION(\"f1\").F = -100: must be at least 0"},
    {"PIPE_INT", kBT, {}, {}, {{"IN_F.F", -100.0}}, "M.IN_F.F = -100: must be at least 0"},
    {"CONDENSER", kBT, {{"HEATOPT", KRValue("LMTD")}}, {}, {{"VAPIN.F", -100.0}},
     "M.VAPIN.F = -100: must be at least 0"},
    // A stream's pressure is absolute: none is at 0 bar.
    {"TEEMIXER", kBT, {}, {}, {{"IN_F.P", 0.0}}, "M.IN_F.P = 0: must be above 0"},
    {"STAGE", kBT, {}, {{"FON", "f1"}}, {{Feed("FON", "P"), 0.0}}, "M.FON.CONNECTION(\"f1\").P = 0: must be above 0"},
    {"PIPE_CDP", kBT, {}, {}, {{"OUT_P.P", 0.0}}, "M.OUT_P.P = 0: must be above 0"},
    // Nor a model's own pressure, where it holds one: absolute, whatever
    // reads it (the furnace's flash, a stage's or a condenser's
    // equilibrium, the stripper's top stage's).
    {"FURNACE", kBT, {}, {}, {{"P", 0.0}}, "M.P = 0: must be above 0"},
    {"FURNACE", kBT, {}, {}, {{"P", -1.0}}, "M.P = -1: must be above 0"},
    {"STAGE", kBT, {}, {{"FON", "f1"}}, {{"P", 0.0}}, "M.P = 0: must be above 0"},
    {"STAGEZOR", kBT, {}, {}, {{"P", 0.0}}, "M.P = 0: must be above 0"},
    {"STAGEZOR", kBT, {}, {}, {{"P", -1.0}}, "M.P = -1: must be above 0"},
    {"CONDENSERZOR", kBT, {}, {}, {{"P", 0.0}}, "M.P = 0: must be above 0"},
    {"REBOILERZOR", kBT, {}, {}, {{"P", 0.0}}, "M.P = 0: must be above 0"},
    {"REFLUXDRUM", kBT, {}, {}, {{"P", 0.0}}, "M.P = 0: must be above 0"},
    {"STRIPPER", kBT, {}, {{"IN_SF", "f1"}}, {{"STAGE(1).P", 0.0}}, "M.STAGE(1).P = 0: must be above 0"},
    // Nor where a model's inlet is flattened into its own members.
    {"PIPE_CDP2", kBT, {}, {}, {{"IN_F_P", 0.0}}, "M.IN_F_P = 0: must be above 0"},
    {"PIPE_INT2", kBT, {{"NPTS", KRValue(3)}}, {}, {{"IN_F_P", 0.0}}, "M.IN_F_P = 0: must be above 0"},
    {"EXCHARSIDE", kBT, {}, {}, {{"IN_F_P", 0.0}}, "M.IN_F_P = 0: must be above 0"},
    {"MEXCHARSTREAM", kBT, {}, {}, {{"IN_F_P", 0.0}}, "M.IN_F_P = 0: must be above 0"},
    {"EXCHARDYNVOL", kBT, {}, {}, {{"IN_F_P", 0.0}}, "M.IN_F_P = 0: must be above 0"},
    {"PIPE_CDP2", kBT, {{"PDRIVEN", KRValue(true)}}, {}, {{"OUT_P_P", 0.0}}, "M.OUT_P_P = 0: must be above 0"},
    {"PIPE_INT2", kBT, {{"NPTS", KRValue(3)}}, {}, {{"OUT_P_P", 0.0}}, "M.OUT_P_P = 0: must be above 0"},
    {"EXCHARSIDE", kBT, {{"PRESOPT", KRValue("Calculated")}}, {}, {{"OUT_P_P", 0.0}}, "M.OUT_P_P = 0: must be above 0"},
    // The rows below name the path and the value only: the range's
    // wording is the assembly's.
    {"REACTORBASE", kBT, {{"RTYPE", KRValue("CSTR")}}, {{"IN_F", "f1"}}, {{"FOUT", -100.0}}, "M.FOUT = -100"},
    {"REACTORBASE2", kBT, {{"RTYPE", KRValue("CSTR")}}, {{"IN_F", "f1"}}, {{"FOUT", -100.0}}, "M.FOUT = -100"},
    {"REACTORBASE2", kBT, {}, {{"IN_F", "f1"}}, {{"FOUT", -100.0}}, "M.FOUT = -100"},
    {"PUMPAROUND", kBT, {}, {}, {{"PUMPIN.F", -100.0}}, "M.PUMPIN.F = -100"},
    {"PUMPAROUND", kBT, {}, {{"PUMPIN", ""}}, {{"PUMPIN.F", -100.0}}, "M.PUMPIN.F = -100"},
    {"REFLUXDRUM", kBT, {}, {}, {{"IN_LIQ.F", -100.0}}, "M.IN_LIQ.F = -100"},
    {"REFLUXDRUM", kBT, {}, {{"IN_LIQ", ""}}, {{"IN_LIQ.F", -100.0}}, "M.IN_LIQ.F = -100"},
    {"STRIPPER", kBT, {}, {{"IN_SF", "f1"}}, {{"IN_STEAM.F", -100.0}}, "M.IN_STEAM.F = -100"},
    {"STRIPPER", kBT, {}, {{"IN_SF", "f1"}, {"IN_STEAM", ""}}, {{"IN_STEAM.F", -100.0}}, "M.IN_STEAM.F = -100"},
    {"PUMPPERFCURVE", kBT, {}, {}, {{"VOLFLOWTAB(1,1)", -100.0}}, "M.VOLFLOWTAB(1,1) = -100"},
    {"PUMPPERFCURVE", kBT, {{"FLOWVAR", KRValue("Mass-Flow")}}, {}, {{"MASSFLOWTAB(1,1)", -100.0}},
     "M.MASSFLOWTAB(1,1) = -100"},
    {"COMPRPERFCURVE", kN2, {}, {}, {{"VOLFLOWTAB(1,1)", -100.0}}, "M.VOLFLOWTAB(1,1) = -100"},
    {"PUMPPERFCURVE", kBT, {{"FLOWVAR", KRValue("Vol-Flow/N")}}, {}, {{"VOLFLOWNTAB(1,1)", -100.0}},
     "M.VOLFLOWNTAB(1,1) = -100"},
    {"COMPRPERFCURVE", kN2, {{"FLOWVAR", KRValue("Vol-Flow/N")}, {"PERFVAR", KRValue("Head-Coef")}}, {},
     {{"VOLFLOWNTAB(1,1)", -100.0}}, "M.VOLFLOWNTAB(1,1) = -100"},
    // Reference flows, below and at 0 where a law divides by them.
    {"STAGE", kBT, {}, {{"FON", "f1"}}, {{"FV_IN_NORM", -100.0}}, "M.FV_IN_NORM = -100"},
    {"STAGEZOR", kBT, {}, {}, {{"FV_IN_NORM", -100.0}}, "M.FV_IN_NORM = -100"},
    {"CONDENSER", kBT, {{"HTCOPT", KRValue("Power-Law Process")}}, {}, {{"F_REF", -100.0}}, "M.F_REF = -100"},
    {"CONDENSER", kBT, {{"HTCOPT", KRValue("Power-Law Process")}}, {}, {{"F_REF", 0.0}}, "M.F_REF = 0"},
    {"CONDENSER", kBT, {{"HEATOPT", KRValue("LMTD")}, {"HTCOPT", KRValue("Film Coefficient")}}, {},
     {{"F_PROC_REF", -100.0}}, "M.F_PROC_REF = -100"},
    {"PSV_BASE", kBT, {}, {}, {{"F_PURGE", -100.0}}, "M.F_PURGE = -100"},
    // Temperatures at absolute zero.
    {"REACTORBASE", kBT, {{"HEATOPT", KRValue("Constant temperature")}}, {{"IN_F", "f1"}}, {{"T_MED", -273.15}},
     "M.T_MED = -273.15: must be above -273.15"},
    {"MCOMPRCOOLER", kN2, {}, {{"IN_F", "f1"}}, {{"OUT_P.T", -273.15}}, "M.OUT_P.T = -273.15: must be above -273.15"},
    {"STAGE", kBT, {{"ONS", KRValue(ZQ_StrSetValue("f1\""))}}, {{"FON", "f1"}}, {{"T_ONC(\"f1\")", -273.15}},
     "M.T_ONC(\"f1\") = -273.15: must be above -273.15"},
    // A heat-transfer coefficient below 0.
    {"PIPE_INT", kBT, {{"HTOPT", KRValue("Thermal")}, {"HTSPEC", KRValue("Yes")}}, {}, {{"U", -50.0}},
     "M.U = -50: must be at least 0"},
    // Sizes at zero.
    {"DECANTERCVN", kBT, {}, {}, {{"HT", 0.0}}, "M.HT = 0: must be above 0"},
    {"REACTORBASE", kBT, {{"RTYPE", KRValue("CSTR")}}, {{"IN_F", "f1"}}, {{"L", 0.0}}, "M.L = 0: must be above 0"},
    {"STAGE", kBT, {}, {{"FON", "f1"}}, {{"DIAM", 0.0}}, "M.DIAM = 0: must be above 0"},
    {"COMPRPERFCURVE", kN2, {{"FLOWVAR", KRValue("Flow-Coeff")}, {"PERFVAR", KRValue("Head-Coef")}}, {},
     {{"IMPDIAM", 0.0}}, "M.IMPDIAM = 0: must be above 0"},
    {"REACTORBASE2", kBT, {{"RTYPE", KRValue("CSTR")}}, {{"IN_F", "f1"}}, {{"DIAM", 0.0}}, "M.DIAM = 0: must be above 0"},
    {"TUBREX_COOLANT", kBT, {{"NPTS", KRValue(3)}}, {}, {{"L", 0.0}}, "M.L = 0: must be above 0"},
    {"PIPEFITTINGS", kBT, {}, {}, {{"DIAM", 0.0}}, "M.DIAM = 0: must be above 0"},
    {"PIPE_CDP", kBT, {}, {}, {{"DIAM", 0.0}}, "M.DIAM = 0: must be above 0"},
    {"PIPE_CDP3", kBT, {}, {}, {{"DIAM", 0.0}}, "M.DIAM = 0: must be above 0"},
    {"EXCHARDYNVOL", kBT, {}, {}, {{"VOL", 0.0}}, "M.VOL = 0: must be above 0"},
    {"DECANTERCVN", kBT, {}, {}, {{"DIAM", 0.0}}, "M.DIAM = 0: must be above 0"},
    {"REFLUXDRUM", kBT, {}, {}, {{"DIAM", 0.0}}, "M.DIAM = 0: must be above 0"},
    {"BBH", kBT, {}, {}, {{"DIAMSI", 0.0}}, "M.DIAMSI = 0: must be above 0"},
    {"PSV_BASE", kBT, {{"VISCCORR", KRValue("Yes")}}, {}, {{"D0", 0.0}}, "M.D0 = 0"},
    // Given, a size is checked whether or not the configuration reads it.
    {"PSV_BASE", kBT, {}, {}, {{"D0", 0.0}}, "M.D0 = 0"},
    {"PSV_BASE", kBT, {}, {}, {{"D0", -1.0}}, "M.D0 = -1"},
    {"TUBREX_COOLANT1", kBT, {}, {}, {{"DIAM_(0)", 0.0}}, "M.DIAM_(0) = 0"},
    {"TUBREX_COOLANT1", kBT, {}, {}, {{"DIAM_(0)", -1.0}}, "M.DIAM_(0) = -1"},
    {"PIPEFITTINGS", kBT, {}, {}, {{"L", -1.0}}, "M.L = -1"},
    // An orifice's coefficient, and its multiplier for reverse flow, at or
    // below 0: the drop over the holes no longer gives the vapour's flow.
    {"CONDENSERZOR", kBT, {}, {}, {{"C0", 0.0}}, "M.C0 = 0: must be above 0"},
    {"CONDENSERZOR", kBT, {}, {}, {{"C0", -1.0}}, "M.C0 = -1: must be above 0"},
    {"STAGEZOR", kBT, {}, {}, {{"C0", 0.0}}, "M.C0 = 0: must be above 0"},
    {"STAGEZOR", kBT, {}, {}, {{"REV_COF", 0.0}}, "M.REV_COF = 0: must be above 0"},
    {"STAGE", kBT, {}, {{"FON", "f1"}}, {{"C0", 0.0}}, "M.C0 = 0: must be above 0"},
    {"STAGE", kBT, {}, {{"FON", "f1"}}, {{"REV_COF", 0.0}}, "M.REV_COF = 0: must be above 0"},
    {"STRIPPER", kBT, {}, {{"IN_SF", "f1"}}, {{"STAGE(2).C0", 0.0}}, "M.STAGE(2).C0 = 0: must be above 0"},
    // Given, the packing flood's coefficient (else solved) is an orifice's.
    {"PACK_FLOOD", kBT, {}, {}, {{"C0", 0.0}}, "M.C0 = 0: must be above 0"},
    // Molar weights and densities at zero.
    {"PSV_VAP", kBT, {}, {}, {{"MW", 0.0}}, "M.MW = 0: must be above 0"},
    {"CONDENSERZOR", kBT, {}, {}, {{"RHOVIN", 0.0}}, "M.RHOVIN = 0: must be above 0"},
    // A time scale at or below 0: the accumulations divide by it.  Given
    // to a model whose steady rows do not read it, it is refused all the
    // same (so it never waits, taken, for the run that reads it).
    {"CONDENSER", kBT, {{"TIMESCALER", KRValue(0.0)}}, {}, {}, "M.TIMESCALER = 0: must be above 0"},
    {"THERMOSYPHON", kBT, {{"HEATOPT", KRValue("Dynamic")}, {"TIMESCALER", KRValue(-1.0)}}, {}, {},
     "M.TIMESCALER = -1: must be above 0"},
    {"DECANTERCVN", kBT, {{"TIMESCALER", KRValue(-100.0)}}, {}, {}, "M.TIMESCALER = -100: must be above 0"},
    {"STAGE", kBT, {{"TIMESCALER", KRValue(0.0)}}, {{"FON", "f1"}}, {}, "M.TIMESCALER = 0: must be above 0"},
    {"PIPE_INT", kBT, {{"TIMESCALER", KRValue(0.0)}}, {}, {}, "M.TIMESCALER = 0: must be above 0"},
    {"EXCHARDYNVOL", kBT, {{"TIMESCALER", KRValue(-1.0)}}, {}, {}, "M.TIMESCALER = -1: must be above 0"},
    // A packing factor at or below 0: the flooding correlations divide by
    // it (Eckert) or take a fractional power of it (Kister-Gill); given
    // where the stage's configuration leaves the packing out, it is
    // checked all the same.
    {"PACK_FLOOD", kBT, {}, {}, {{"PACK_FAC", 0.0}}, "M.PACK_FAC = 0: must be above 0"},
    {"PACK_FLOOD", kBT, {}, {}, {{"PACK_FAC", -1.0}}, "M.PACK_FAC = -1: must be above 0"},
    {"PACK_FLOOD", kBT, {}, {}, {{"PACK_FAC", -100.0}}, "M.PACK_FAC = -100: must be above 0"},
    {"STAGE", kBT, {}, {{"FON", "f1"}}, {{"PACK_FAC", 0.0}}, "M.PACK_FAC = 0: must be above 0"},
    {"STAGEZOR", kBT, {}, {}, {{"PACK_FAC", -1.0}}, "M.PACK_FAC = -1: must be above 0"},
    // A film's reference coefficient at or below 0: the series
    // resistances divide by the films' coefficients.
    {"CONDENSER", kBT, {{"HEATOPT", KRValue("LMTD")}, {"HTCOPT", KRValue("Film Coefficient")}}, {},
     {{"HTC_PROC_REF", 0.0}}, "M.HTC_PROC_REF = 0: must be above 0"},
    {"CONDENSER", kBT, {{"HEATOPT", KRValue("LMTD")}, {"HTCOPT", KRValue("Film Coefficient")}}, {},
     {{"HTC_MED_REF", -1.0}}, "M.HTC_MED_REF = -1: must be above 0"},
    {"THERMOSYPHON", kBT, {{"HEATOPT", KRValue("LMTD")}, {"HTCOPT", KRValue("Film Coefficient")}}, {},
     {{"HTC_MED_REF", 0.0}}, "M.HTC_MED_REF = 0: must be above 0"},
    {"CONDENSERZOR", kBT, {{"HEATOPT", KRValue("LMTD")}, {"HTCOPT", KRValue("Film Coefficient")}}, {},
     {{"HTC_PROC_REF", -100.0}}, "M.HTC_PROC_REF = -100: must be above 0"},
    // A pipe's given inlet drop below 0 where the flow runs forward only.
    {"PIPE_INT2", kBT, {{"NPTS", KRValue(3)}, {"PDRIVEN", KRValue(true)}}, {}, {{"DPIN", -1.0}},
     "M.DPIN = -1: must be at least 0"},
    {"PIPE_INT2", kBT, {{"NPTS", KRValue(3)}, {"PDRIVEN", KRValue(true)}}, {}, {{"DPIN", -100.0}},
     "M.DPIN = -100: must be at least 0"},
    // A wall that passes no heat to either side has no steady temperature.
    {"PIPE_INT2", kBT,
     {{"NPTS", KRValue(3)}, {"HTOPT", KRValue("Thermal")}, {"HTSPEC", KRValue("Yes")}, {"EQHEATCAP", KRValue("Yes")}},
     {}, {{"UWALL", 0.0}, {"UENV", 0.0}}, "M: the wall passes no heat to either side (UWALL = 0 and UENV = 0"},
    // Fractions and ratios outside what they can be.
    {"TEESPLITTER", kBT, {}, {}, {{"SF(\"leg\")", 1.5}}, "M.SF(\"leg\") = 1.5: must be from 0 to 1"},
    {"PSV_SIMPLE", kBT, {}, {}, {{"AREA_RATIO", 1.0}}, "M.AREA_RATIO = 1: must be at least 0 and below 1"},
    {"PSV_HFF", kBT, {}, {}, {{"LF", 1.5}}, "M.LF = 1.5"},
    {"PSV_HFF", kBT, {}, {}, {{"LF", -0.1}}, "M.LF = -0.1"},
    {"PSV_DIENER", kBT, {}, {}, {{"LFO", 1.5}}, "M.LFO = 1.5"},
    {"PSV_DIENER", kBT, {}, {}, {{"LFO", -0.1}}, "M.LFO = -0.1"},
    // A relation of inputs that has no answer, given in full as a user
    // gives the model alone.
    {"PSV_SUBCOOLED", kBT, {}, {},
     {{"T", 120.0}, {"P", 5.0}, {"VFACTOR", 0.5}, {"LFACTOR", 0.0}, {"X(\"BENZENE\")", 0.6},
      {"X(\"TOLUENE\")", 0.4}, {"MWL", 80.0}, {"RHOL", 10.0}, {"MWV", 80.0}, {"RHOV", 0.0765},
      {"ETA", 0.3}, {"HL", -0.05}, {"HV", -0.05}},
     "M: the vapour's enthalpy per mass HV / MWV equals the liquid's HL / MWL"},
    // Integer options outside their ranges.
    {"STAGE", kBT, {{"STAGETYPE", KRValue(7)}}, {}, {}, "M.STAGETYPE = 7: must be from 0 to 3"},
    {"STAGE", kBT, {{"NHYPASS", KRValue(-1)}}, {}, {}, "M.NHYPASS = -1: must be from 0 to 7"},
    {"STAGE", kBT, {{"NHYPASS", KRValue(8)}}, {}, {}, "M.NHYPASS = 8: must be from 0 to 7"},
    {"STAGEZOR", kBT, {{"NHYPASS", KRValue(9)}}, {}, {}, "M.NHYPASS = 9: must be from 0 to 7"},
    {"STAGEZOR", kBT, {{"NHYPASS", KRValue(8)}}, {}, {}, "M.NHYPASS = 8: must be from 0 to 7"},
    {"STAGEZOR", kBT, {{"NHYPASS", KRValue(-1)}}, {}, {}, "M.NHYPASS = -1: must be from 0 to 7"},
};

INSTANTIATE_TEST_SUITE_P(Listed, RefusedInputs, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.type) + "_" + std::to_string(info.index);
                         });

// The same at a run's start, before the integrator takes a step: a flow
// that cannot reverse, given below 0 on a port left to the user and on a
// stub; a model's own pressure and an orifice's coefficient at 0.
class RefusedAtARunsStart : public ::testing::TestWithParam<Case> {};

TEST_P(RefusedAtARunsStart, BeforeAnyStepByItsOwnPathAndValue) {
  const Case& c = GetParam();
  zek::Flowsheet fs;
  ASSERT_TRUE(fs.SetComponents("L", c.components) && fs.AddModel(c.type, "M") != nullptr &&
              fs.UseList("M", "L"))
      << fs.Error();
  for (const auto& [path, value] : c.options) ASSERT_TRUE(fs.SetValue("M." + path, value)) << fs.Error();
  for (const auto& [port, name] : c.stubs) ASSERT_TRUE(fs.ConnectStub("M." + port, name)) << fs.Error();
  for (const auto& [path, value] : c.given) {
    ASSERT_TRUE(fs.SetSpec("M." + path, ZQ_Fixed)) << path << ": " << fs.Error();
    ASSERT_TRUE(fs.SetValue("M." + path, KRValue(value))) << path << ": " << fs.Error();
  }
  zek::Integrator run(fs);
  EXPECT_FALSE(run.Start());
  const std::string said = run.Report().message;
  EXPECT_EQ(run.Report().newtonIterations, 0) << said;
  EXPECT_NE(said.find(c.said), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Listed, RefusedAtARunsStart,
    ::testing::Values(Case{"REFLUXDRUM", kBT, {}, {}, {{"IN_LIQ.F", -100.0}}, "M.IN_LIQ.F = -100: must be at least 0"},
                      Case{"REFLUXDRUM", kBT, {}, {{"IN_LIQ", ""}}, {{"IN_LIQ.F", -100.0}},
                           "M.IN_LIQ.F = -100: must be at least 0"},
                      Case{"REACTORBASE", kBT, {{"RTYPE", KRValue("CSTR")}}, {{"IN_F", "f1"}}, {{"FOUT", -100.0}},
                           "M.FOUT = -100"},
                      // A model's own absolute pressure at 0, and an
                      // orifice's coefficient at 0.
                      Case{"FURNACE", kBT, {}, {}, {{"P", 0.0}}, "M.P = 0: must be above 0"},
                      Case{"STAGEZOR", kBT, {}, {}, {{"P", 0.0}}, "M.P = 0: must be above 0"},
                      Case{"CONDENSERZOR", kBT, {}, {}, {{"P", 0.0}}, "M.P = 0: must be above 0"},
                      Case{"STRIPPER", kBT, {}, {{"IN_SF", "f1"}}, {{"STAGE(1).P", 0.0}},
                           "M.STAGE(1).P = 0: must be above 0"},
                      Case{"CONDENSERZOR", kBT, {}, {}, {{"C0", 0.0}}, "M.C0 = 0: must be above 0"},
                      // A time scale, a packing factor and a film's
                      // reference coefficient at 0; a pipe's inlet drop
                      // below 0.
                      Case{"THERMOSYPHON", kBT, {{"HEATOPT", KRValue("Dynamic")}, {"TIMESCALER", KRValue(0.0)}}, {}, {},
                           "M.TIMESCALER = 0: must be above 0"},
                      Case{"PACK_FLOOD", kBT, {}, {}, {{"PACK_FAC", 0.0}}, "M.PACK_FAC = 0: must be above 0"},
                      Case{"CONDENSER", kBT, {{"HEATOPT", KRValue("LMTD")}, {"HTCOPT", KRValue("Film Coefficient")}},
                           {}, {{"HTC_PROC_REF", 0.0}}, "M.HTC_PROC_REF = 0: must be above 0"},
                      Case{"PIPE_INT2", kBT, {{"NPTS", KRValue(3)}, {"PDRIVEN", KRValue(true)}}, {}, {{"DPIN", -100.0}},
                           "M.DPIN = -100: must be at least 0"}),
    [](const ::testing::TestParamInfo<Case>& info) {
      return std::string(info.param.type) + "_" + std::to_string(info.index);
    });

// A real parameter the rows read that is not a finite number: a global
// tolerance or unit factor of the trees, a limit or a band the duty's
// procedure weighs, a model's own time scale.  The steady solve and a
// run's start refuse it by its path before any Newton step, at NaN and
// at either infinity.  A time scale, a model's own or the flowsheet's
// global the models' start from, is refused at 0 and below too, read or
// not.  (Between two calls of a run: run_given_sweep.h, and the
// thermosyphon's time scale changed during its run.)
struct ParameterCase {
  const char* type;
  std::vector<std::pair<std::string, KRValue>> options;
  std::string path;  // from the flowsheet: a global's name, or M.member
  std::vector<double> bad = {std::nan(""), HUGE_VAL, -HUGE_VAL};
  const char* must = "must be a finite number";
};
void PrintTo(const ParameterCase& c, std::ostream* os) { *os << c.type << " " << c.path; }

class RefusedParameter : public ::testing::TestWithParam<ParameterCase> {};

TEST_P(RefusedParameter, AtASolveAndARunsStartByItsPath) {
  const ParameterCase& c = GetParam();
  for (const double bad : c.bad) {
    auto made = [&](zek::Flowsheet& fs) {
      ASSERT_TRUE(fs.SetComponents("L", kBT) && fs.AddModel(c.type, "M") != nullptr && fs.UseList("M", "L"))
          << fs.Error();
      for (const auto& [path, value] : c.options) ASSERT_TRUE(fs.SetValue("M." + path, value)) << fs.Error();
      ASSERT_TRUE(fs.SetValue(c.path, KRValue(bad))) << fs.Error();
    };
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.6g", bad);
    const std::string said = c.path + " = " + shown + ": " + c.must;
    {
      zek::Flowsheet fs;
      ASSERT_NO_FATAL_FAILURE(made(fs));
      const zek::SolveResult r = zek::SolveSteadyState(fs);
      EXPECT_FALSE(r.ok) << r.message;
      EXPECT_EQ(r.newton.iterations, 0) << r.message;
      EXPECT_EQ(r.message.rfind("given values outside what they can be:", 0), 0u) << r.message;
      EXPECT_NE(r.message.find(said), std::string::npos) << r.message;
    }
    {
      zek::Flowsheet fs;
      ASSERT_NO_FATAL_FAILURE(made(fs));
      zek::Integrator run(fs);
      EXPECT_FALSE(run.Start());
      EXPECT_EQ(run.Report().newtonIterations, 0) << run.Report().message;
      EXPECT_NE(run.Report().message.find(said), std::string::npos) << run.Report().message;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Read, RefusedParameter,
    ::testing::Values(ParameterCase{"CONDENSER", {}, "EPS"},
                      ParameterCase{"CONDENSER", {{"HEATOPT", KRValue("LMTD")}}, "UCF6"},
                      // The constant duty's limits, arguments of its procedure.
                      ParameterCase{"CONDENSER", {}, "T_MAX"},
                      ParameterCase{"CONDENSER", {}, "DELTA_T"},
                      ParameterCase{"THERMOSYPHON", {{"HEATOPT", KRValue("Dynamic")}}, "M.TIMESCALER"}),
    [](const ::testing::TestParamInfo<ParameterCase>& info) {
      std::string name = std::string(info.param.type) + "_" + info.param.path;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// The time scales at 0, -1 and -100: a model's own, read by a run's rows
// (the dynamic medium's) or not (a steady condenser's), and the global,
// which no row reads and the models' own start from.
const std::vector<double> kNotAboveZero = {0.0, -1.0, -100.0};
INSTANTIATE_TEST_SUITE_P(
    TimeScale, RefusedParameter,
    ::testing::Values(
        ParameterCase{"THERMOSYPHON", {{"HEATOPT", KRValue("Dynamic")}}, "M.TIMESCALER", kNotAboveZero, "must be above 0"},
        ParameterCase{"CONDENSER", {}, "M.TIMESCALER", kNotAboveZero, "must be above 0"},
        ParameterCase{"DECANTERCVN", {}, "M.TIMESCALER", kNotAboveZero, "must be above 0"},
        ParameterCase{"EXCHARDYNVOL", {}, "M.TIMESCALER", kNotAboveZero, "must be above 0"},
        ParameterCase{"CONDENSER", {}, "GLOBALTIMESCALER", kNotAboveZero, "must be above 0"},
        ParameterCase{"PIPE_INT2", {{"NPTS", KRValue(3)}}, "GLOBALTIMESCALER", kNotAboveZero, "must be above 0"}),
    [](const ::testing::TestParamInfo<ParameterCase>& info) {
      std::string name = std::string(info.param.type) + "_" + info.param.path;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// --- what a newcomer gets wrong, named where it is done ------------------------------------

// One mistake: the steps that make it, ending in the step refused (its
// message, empty when it was taken), and what the message's first line
// says: the cause, and what to give instead.
struct Mistake {
  const char* name;
  std::function<std::string(zek::Flowsheet&)> make;
  std::vector<std::string> said;
};

void PrintTo(const Mistake& m, std::ostream* os) { *os << m.name; }

std::string Refusal(bool taken, const zek::Flowsheet& fs) { return taken ? std::string() : fs.Error(); }

// Two stages, A and B, on benzene and toluene.
bool TwoStages(zek::Flowsheet& fs) {
  return fs.SetComponents("L", kBT) && fs.AddModel("STAGE", "A") && fs.AddModel("STAGE", "B") &&
         fs.UseList("A", "L") && fs.UseList("B", "L");
}

std::string Steady(zek::Flowsheet& fs, const zek::NewtonOptions& options) {
  if (!TwoStages(fs)) return "set-up: " + fs.Error();
  const zek::SolveResult r = zek::SolveSteadyState(fs, options);
  return r.ok ? std::string() : r.message;
}

std::string Run(zek::Flowsheet& fs, const zek::IntegrationOptions& options) {
  if (!TwoStages(fs)) return "set-up: " + fs.Error();
  zek::Integrator run(fs, options);
  return run.Start() ? std::string() : run.Report().message;
}

const std::vector<Mistake> kMistakes = {
    {"ComponentMisspelt",
     [](zek::Flowsheet& fs) { return Refusal(fs.SetComponents("Default", "WATER\"METHANOLL\""), fs); },
     {"component list Default: unknown component \"METHANOLL\"; did you mean \"METHANOL\" or \"ETHANOL\"?",
      "(the components: WATER, N2, OXYGEN,", ", METHANOL, ETHANOL,"}},
    // Near an alias: the alias is offered, as the table takes it.
    {"ComponentAliasMisspelt",
     [](zek::Flowsheet& fs) { return Refusal(fs.SetComponents("Default", "NITROGN\""), fs); },
     {"unknown component \"NITROGN\"; did you mean \"NITROGEN\"?"}},
    {"ComponentNothingNear",
     [](zek::Flowsheet& fs) { return Refusal(fs.SetComponents("Default", "UNOBTAINIUM\""), fs); },
     {"unknown component \"UNOBTAINIUM\"; the components: WATER, N2,"}},
    {"MemberMisspelt",
     [](zek::Flowsheet& fs) {
       if (!TwoStages(fs)) return "set-up: " + fs.Error();
       return Refusal(fs.SetValue("A.DIAMM", KRValue(1.0)), fs);
     },
     {"\"A.DIAMM\": A has no member \"DIAMM\"; did you mean \"DIAM\""}},
    // A port has few members: all of them are listed.
    {"PortMemberMisspelt",
     [](zek::Flowsheet& fs) {
       if (!TwoStages(fs)) return "set-up: " + fs.Error();
       return Refusal(fs.SetValue("A.LIQIN.TT", KRValue(1.0)), fs);
     },
     {"A.LIQIN has no member \"TT\"; did you mean \"T\"", "(the members of A.LIQIN: ", "F, Z, T, P, H, V, FRAC)"}},
    {"ModelMisspelt",
     [](zek::Flowsheet& fs) {
       if (!TwoStages(fs) || !fs.SetValue("AA.DIAM", KRValue(1.0))) return "set-up: " + fs.Error();
       zek::BuildResult r = fs.Build();
       return r.ok ? std::string() : r.error;
     },
     {"values set before the build that it could not place: no model, structure or global value \"AA\"; did you mean \"A\""}},
    {"OptionValueMisspelt",
     [](zek::Flowsheet& fs) {
       if (!fs.AddModel("REACTORBASE", "R")) return "set-up: " + fs.Error();
       return Refusal(fs.SetValue("R.RTYPE", KRValue("CSTRR")), fs);
     },
     {"\"R.RTYPE\" cannot take the value CSTRR; did you mean \"CSTR\"? (valid: CSTR, Instantaneous, PFR)"}},
    // An element the sets as they stand do not have, past the build: at once.
    {"ElementMisspeltAfterTheBuild",
     [](zek::Flowsheet& fs) {
       if (!TwoStages(fs) || !fs.Build().ok) return "set-up: " + fs.Error();
       return Refusal(fs.SetValue("A.LIQIN.Z(\"BENZEN\")", KRValue(0.5)), fs);
     },
     {"\"A.LIQIN.Z(\"BENZEN\")\": no element Z(\"BENZEN\"); did you mean Z(\"BENZENE\")?",
      "(no build makes it: A.LIQIN.Z is over the sets as they stand)"}},
    {"ElementSpecMisspeltAfterTheBuild",
     [](zek::Flowsheet& fs) {
       if (!TwoStages(fs) || !fs.Build().ok) return "set-up: " + fs.Error();
       return Refusal(fs.SetSpec("A.LIQIN.Z(\"TOLUOL\")", ZQ_Fixed), fs);
     },
     {"no element Z(\"TOLUOL\"); did you mean Z(\"TOLUENE\")?"}},
    {"ResidualToleranceZero",
     [](zek::Flowsheet& fs) {
       zek::NewtonOptions o;
       o.residualTolerance = 0.0;
       return Steady(fs, o);
     },
     {"NewtonOptions::residualTolerance = 0: must be above 0 (the default is 1e-10)"}},
    {"StepToleranceNegative",
     [](zek::Flowsheet& fs) {
       zek::NewtonOptions o;
       o.stepTolerance = -1e-8;
       return Steady(fs, o);
     },
     {"NewtonOptions::stepTolerance = -1e-08: must be above 0 (the default is 1e-08)"}},
    {"RelTolZero",
     [](zek::Flowsheet& fs) {
       zek::IntegrationOptions o;
       o.relTol = 0.0;
       return Run(fs, o);
     },
     {"IntegrationOptions::relTol = 0: must be above 0 (the default is 1e-06)"}},
    {"AbsTolNegative",
     [](zek::Flowsheet& fs) {
       zek::IntegrationOptions o;
       o.absTol = -1.0;
       return Run(fs, o);
     },
     {"IntegrationOptions::absTol = -1: must be above 0 (the default is 1e-08)"}},
    {"TwoOutletsJoined",
     [](zek::Flowsheet& fs) {
       if (!TwoStages(fs)) return "set-up: " + fs.Error();
       return Refusal(fs.Connect("A.LIQOUT", "B.VAPOUT"), fs);
     },
     {"connection A.LIQOUT -> B.VAPOUT: both ports are outlets; join an outlet to an inlet"}},
    {"TwoInletsJoined",
     [](zek::Flowsheet& fs) {
       if (!TwoStages(fs)) return "set-up: " + fs.Error();
       return Refusal(fs.Connect("A.LIQIN", "B.FON"), fs);
     },
     {"connection A.LIQIN -> B.FON: both ports are inlets; join an outlet to an inlet"}},
    {"HeatJoinedToMaterial",
     [](zek::Flowsheet& fs) {
       if (!TwoStages(fs)) return "set-up: " + fs.Error();
       return Refusal(fs.Connect("A.OUT_HS", "B.LIQIN"), fs);
     },
     {"connection A.OUT_HS -> B.LIQIN: A.OUT_HS is a heat port and B.LIQIN a material port, which share no "
      "variable; join material ports to material ports and heat ports to heat ports"}},
    {"IntoAPortAStubHolds",
     [](zek::Flowsheet& fs) {
       if (!TwoStages(fs) || !fs.ConnectStub("B.LIQIN", "feed")) return "set-up: " + fs.Error();
       return Refusal(fs.Connect("A.LIQOUT", "b.liqin"), fs);
     },
     {"connection A.LIQOUT -> b.liqin: b.liqin is already held by the stub feed (ConnectStub); a port takes one "
      "connection: join A.LIQOUT to another port (a multiport takes several)"}},
    {"StubOnAJoinedPort",
     [](zek::Flowsheet& fs) {
       if (!TwoStages(fs) || !fs.Connect("A.LIQOUT", "B.LIQIN")) return "set-up: " + fs.Error();
       return Refusal(fs.ConnectStub("A.LIQOUT"), fs);
     },
     {"stub A.LIQOUT: A.LIQOUT is already joined by the connection C1 (A.LIQOUT -> B.LIQIN)"}},
    {"NotAPort",
     [](zek::Flowsheet& fs) {
       if (!TwoStages(fs)) return "set-up: " + fs.Error();
       return Refusal(fs.Connect("A.LIQOUT", "B.DIAM"), fs);
     },
     {"connection A.LIQOUT -> B.DIAM: B.DIAM is not a port; give a port of B"}},
    {"PortMisspelt",
     [](zek::Flowsheet& fs) {
       if (!TwoStages(fs)) return "set-up: " + fs.Error();
       return Refusal(fs.Connect("A.LIQOUT", "B.LIQ"), fs);
     },
     {"connection A.LIQOUT -> B.LIQ: \"B.LIQ\": B has no member \"LIQ\"; did you mean \"LIQIN\""}},
};

class NewcomerMistakes : public ::testing::TestWithParam<Mistake> {};

TEST_P(NewcomerMistakes, AreRefusedWhereMadeNamingTheCauseInTheFirstLine) {
  const Mistake& m = GetParam();
  zek::Flowsheet fs;
  vandor_test::InstalledMessageLog log;
  const std::string said = m.make(fs);
  ASSERT_FALSE(said.empty()) << "not refused";
  ASSERT_EQ(said.rfind("set-up: ", 0), std::string::npos) << said;
  const std::string first = said.substr(0, said.find('\n'));
  for (const std::string& part : m.said) EXPECT_NE(first.find(part), std::string::npos) << part << "\n" << said;
}

INSTANTIATE_TEST_SUITE_P(Listed, NewcomerMistakes, ::testing::ValuesIn(kMistakes),
                         [](const ::testing::TestParamInfo<Mistake>& info) { return std::string(info.param.name); });

// Joins that can be right are taken: a liquid outlet into a vapour inlet
// (both ports carry any stream), a stage's vapour into another's, an
// outlet into a multiport, twice, and a heat outlet into a heat multiport.
TEST(NewcomerMistakes, JoinsThatCanBeRightAreTaken) {
  zek::Flowsheet fs;
  ASSERT_TRUE(TwoStages(fs) && fs.AddModel("STAGE", "C") && fs.UseList("C", "L")) << fs.Error();
  EXPECT_TRUE(fs.Connect("A.LIQOUT", "B.VAPIN")) << fs.Error();
  EXPECT_TRUE(fs.Connect("B.VAPOUT", "C.FON")) << fs.Error();
  EXPECT_TRUE(fs.Connect("A.VAPOUT", "C.FON")) << fs.Error();
  EXPECT_TRUE(fs.Connect("A.OUT_HS", "B.IN_HS")) << fs.Error();
  EXPECT_TRUE(fs.Connect("C.OUT_HS", "B.IN_HS")) << fs.Error();
  EXPECT_TRUE(fs.ConnectStub("C.LIQOUT")) << fs.Error();
  ASSERT_TRUE(fs.Build().ok) << fs.Error();
  EXPECT_EQ(fs.JoinedPorts().size(), 5u);
}

// A value set on an element past the build is refused when set, once: the
// solve after it neither keeps nor repeats it.
TEST(NewcomerMistakes, AnElementRefusedWhenSetIsNotRefusedAgain) {
  zek::Flowsheet fs;
  ASSERT_TRUE(TwoStages(fs) && fs.Build().ok) << fs.Error();
  EXPECT_FALSE(fs.SetValue("A.LIQIN.Z(\"BENZEN\")", KRValue(0.5)));
  const std::string refused = fs.Error();
  EXPECT_FALSE(fs.NeedsBuild());
  vandor_test::InstalledMessageLog log;
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  EXPECT_EQ(r.message.find("BENZEN\""), std::string::npos) << r.message;
  EXPECT_EQ(log.Said().find("BENZEN\""), std::string::npos) << log.Said();
  // Still kept for the build where the sets may change.
  ASSERT_TRUE(fs.SetComponents("L", "BENZENE\"TOLUENE\"WATER\""));
  EXPECT_TRUE(fs.SetValue("A.LIQIN.Z(\"WATER\")", KRValue(0.1))) << fs.Error();
  ASSERT_TRUE(fs.Build().ok) << fs.Error();
  EXPECT_DOUBLE_EQ(dynamic_cast<ZQ_REALVARIABLE*>(fs.Find("A.LIQIN.Z(\"WATER\")"))->v(), 0.1);
}

// The near names: nearest first, case ignored, swaps one step.
TEST(NearNames, NearestFirstCaseIgnored) {
  EXPECT_EQ(zek::NameDistance("methanol", "METHANOL"), 0);
  EXPECT_EQ(zek::NameDistance("MEHTANOL", "METHANOL"), 1);
  EXPECT_EQ(zek::NameDistance("METANOL", "METHANOL"), 1);
  EXPECT_EQ(zek::NameDistance("", "ABC"), 3);
  EXPECT_EQ(zek::NameDistance("KITTEN", "SITTING"), 3);
  const std::vector<std::string> names = {"ETHANOL", "METHANE", "METHANOL", "WATER"};
  EXPECT_EQ(zek::NearestNames("METHANOLL", names), (std::vector<std::string>{"METHANOL", "ETHANOL"}));
  EXPECT_EQ(zek::NearestNames("ETHANO", names), (std::vector<std::string>{"ETHANOL", "METHANOL"}));
  EXPECT_EQ(zek::NearestNames("methan", names), (std::vector<std::string>{"METHANE", "METHANOL"}));
  EXPECT_TRUE(zek::NearestNames("XYZ", names).empty());
  EXPECT_EQ(zek::NearestNames("METHANOLL", names, 1).size(), 1u);
  EXPECT_EQ(zek::DidYouMean("WATR", names, "the components", 3, 2), "; did you mean \"WATER\"?");
  EXPECT_EQ(zek::DidYouMean("XYZ", names, "the components"), "; the components: ETHANOL, METHANE, METHANOL, WATER");
}

}  // namespace
