// Inputs that cannot physically be, given to models alone as a new user
// gives them: each refused before any Newton step, by its own path, its
// value and what it may be, never met as some other row's failure or
// answered.  The cases are the ones found in use; the bad-input sweep
// covers every type's given values against their ranges.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_flowsheet.h"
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
    // Molar weights and densities at zero.
    {"PSV_VAP", kBT, {}, {}, {{"MW", 0.0}}, "M.MW = 0: must be above 0"},
    {"CONDENSERZOR", kBT, {}, {}, {{"RHOVIN", 0.0}}, "M.RHOVIN = 0: must be above 0"},
    // Fractions and ratios outside what they can be.
    {"TEESPLITTER", kBT, {}, {}, {{"SF(\"leg\")", 1.5}}, "M.SF(\"leg\") = 1.5: must be from 0 to 1"},
    {"PSV_SIMPLE", kBT, {}, {}, {{"AREA_RATIO", 1.0}}, "M.AREA_RATIO = 1: must be at least 0 and below 1"},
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

}  // namespace
