// Pipes asked for what has no answer, as a user asks it: a gas pushed past
// its sound speed.  Each is refused naming the pipe, the point and the
// flow the pipe passes there; the same pipe at a flow it can pass solves.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_flowsheet.h"
#include "tests/models/input_list.h"

namespace {

using Given = std::vector<std::pair<std::string, double>>;

struct Regime {
  const char* name;
  const char* type;
  const char* components;
  std::vector<std::pair<std::string, KRValue>> options;
  Given given;
  // Empty: it solves; else what the refusal names.
  std::vector<std::string> said;
};
void PrintTo(const Regime& r, std::ostream* os) { *os << r.name; }

double VapourEnthalpy(const char* component, double t) {
  const double one[1] = {1.0};
  return ferrant::PropertyPackage({ferrant::FindComponent(component)}).VapourEnthalpy(t, one).v;
}

// A pure gas into PIPE_INT ("Vapor-Only"): `f` kmol/h at `t` °C and `p`
// bar through `l` m of a 0.1 m pipe.
Given IntGas(const char* component, double f, double t, double p, double l) {
  const std::string z = std::string("IN_F.Z(\"") + component + "\")";
  return {{"IN_F.F", f},  {"IN_F.P", p},   {z, 1.0},          {"IN_F.FRAC", 1.0},
          {"IN_F.H", VapourEnthalpy(component, t)}, {"P_DROPIN", 0.0},
          {"L", l},       {"DIAM", 0.1},   {"RUFF", 4.5e-5},  {"ANGLE", 0.0},
          {"EFF", 1.0},   {"CERO_VEL", 122.0}};
}
const std::vector<std::pair<std::string, KRValue>> kIntGas = {{"NPTS", KRValue(5)},
                                                              {"VALIDPHASES", KRValue("Vapor-Only")}};

class PipeRegimes : public ::testing::TestWithParam<Regime> {};

TEST_P(PipeRegimes, SolvedOrRefusedNamingTheChoke) {
  const Regime& r = GetParam();
  zek::Flowsheet fs;
  ASSERT_TRUE(fs.SetComponents("L", r.components) && fs.AddModel(r.type, "M") != nullptr && fs.UseList("M", "L"))
      << fs.Error();
  for (const auto& [path, value] : r.options) ASSERT_TRUE(fs.SetValue("M." + path, value)) << fs.Error();
  for (const auto& [path, value] : r.given) {
    ASSERT_TRUE(fs.SetSpec("M." + path, ZQ_Fixed)) << path << ": " << fs.Error();
    ASSERT_TRUE(fs.SetValue("M." + path, KRValue(value))) << path << ": " << fs.Error();
  }
  const zek::SolveResult s = zek::SolveSteadyState(fs);
  if (r.said.empty()) {
    ASSERT_TRUE(s.ok) << s.message;
    return;
  }
  EXPECT_FALSE(s.ok);
  for (const std::string& part : r.said) EXPECT_NE(s.message.find(part), std::string::npos) << part << "\n" << s.message;
}

const std::vector<Regime> kRegimes = {
    // 350 kmol/h of nitrogen at 5 bar has no subsonic outlet after 300 m;
    // 25 kmol/h does.
    {"int_n2_choked", "PIPE_INT", "N2\"", kIntGas, IntGas("N2", 350.0, 30.0, 5.0, 300.0),
     {"M: choked at point", "passes the sound speed SONIC_VEL_", "give a smaller flow, a larger DIAM"}},
    {"int_n2_subsonic", "PIPE_INT", "N2\"", kIntGas, IntGas("N2", 25.0, 30.0, 5.0, 300.0), {}},
    {"int_n2_cold_choked", "PIPE_INT", "N2\"", kIntGas, IntGas("N2", 400.0, -140.15, 5.0, 300.0),
     {"M: choked at point"}},
    {"int_methane_choked", "PIPE_INT", "METHANE\"", kIntGas, IntGas("METHANE", 600.0, 20.0, 5.0, 300.0),
     {"M: choked at point"}},
    {"int_methane_subsonic", "PIPE_INT", "METHANE\"", kIntGas, IntGas("METHANE", 30.0, 20.0, 5.0, 300.0), {}},
};
INSTANTIATE_TEST_SUITE_P(Pipes, PipeRegimes, ::testing::ValuesIn(kRegimes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
