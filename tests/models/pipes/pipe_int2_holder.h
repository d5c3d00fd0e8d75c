// The holder of a distributed pipe sub-model as the tests stand it in: the
// sub-model alone in a flowsheet, its 29 external references reaching the
// members the flowsheet makes for them by name, set to these defaults:
//   INITIALIZE "No", FLOWREVBASIS "Local-Flow", MOMCALC "Homogeneous",
//   MOMTYPE "Steady" (any text but "Dynamic" gives the steady forms),
//   NPTS 5, FITCALC "No", EQHEATCAP "No", HTOPT "Adiabatic", HTSPEC "No",
//   HFLUX "No", PDRIVEN false, VALIDPHASES "Vapor-Only";
//   a straight horizontal pipe of 100 m and 0.1 m (L_EQV 100 m, ANGLE 0,
//   RUFF 4.5e-5 m, EFF 1, CERO_VEL 122), ambient 20 C at both ends, U 10,
//   UENV 5, UWALL 50, QAD 0, a wall of 500 kg at 0.5.
// Options given to Holder(...) replace the defaults of the same name.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "models/pipes/pipe_int2/pipe_int2.h"
#include "tests/models/pipes/pipe_points.h"

namespace pipe_test {

inline Options HolderOptions(const Options& changes = {}) {
  Options o = {{"INITIALIZE", KRValue("No")},        {"FLOWREVBASIS", KRValue("Local-Flow")},
               {"MOMCALC", KRValue("Homogeneous")},  {"MOMTYPE", KRValue("Steady")},
               {"NPTS", KRValue(5)},                 {"FITCALC", KRValue("No")},
               {"EQHEATCAP", KRValue("No")},         {"HTOPT", KRValue("Adiabatic")},
               {"HTSPEC", KRValue("No")},            {"HFLUX", KRValue("No")},
               {"PDRIVEN", KRValue(false)},          {"VALIDPHASES", KRValue("Vapor-Only")}};
  for (const auto& [name, value] : changes) {
    bool replaced = false;
    for (auto& [n, v] : o)
      if (n == name) {
        v = value;
        replaced = true;
      }
    if (!replaced) o.emplace_back(name, value);
  }
  return o;
}

// The holder's numbers, set after the build.
inline Inputs HolderGeometry() {
  return {{"L", 100.0},      {"L_EQV", 100.0}, {"DIAM", 0.1},    {"ANGLE", 0.0},
          {"RUFF", 4.5e-5},  {"EFF", 1.0},     {"CERO_VEL", 122.0}, {"TAMB_IN", 20.0},
          {"TAMB_OUT", 20.0}, {"U", 10.0},     {"UENV", 5.0},    {"UWALL", 50.0},
          {"QAD", 0.0},      {"EQUIPMASS", 500.0}, {"EQUIPCP", 0.5}};
}

// The sub-model in its stand-in holder, with two components, built once
// with the holder's values set before.
struct Holder : Alone<ZQ_PIPE_INT2> {
  explicit Holder(const Options& changes = {}, const char* components = "BENZENE\"TOLUENE\"")
      : Alone<ZQ_PIPE_INT2>("PIPE_INT2", HolderOptions(changes)) {
    EXPECT_TRUE(this->fs.SetComponents("Default", components));
    this->built = this->fs.Build();
    EXPECT_TRUE(this->built.ok) << this->built.error;
    load(HolderGeometry());
    EXPECT_TRUE(this->prepare()) << this->error;
  }
};

// What the holder fixes and frees in each stage of a staged start outside
// pressure-driven mode (where the pipe's own assignments free DPIN and fix
// OUT_P_P).  "Stage1" has no momentum balance and holds the outlet point at
// the inlet pressure: the outlet pressure then follows the inlet's, and the
// inlet drop DPIN, which nothing else would give, is held at 0 (the inlet
// point at the inlet pressure as well).  From "Stage2" on the momentum
// balances give the pressures: the outlet pressure is held at `outlet`
// again and DPIN follows.
inline void StageSpecifications(zek::Flowsheet& fs, const std::string& stage, double outlet) {
  const bool first = KRValue::CompareCI(stage.c_str(), "Stage1") == 0;
  ASSERT_TRUE(fs.SetSpec("M.OUT_P_P", first ? ZQ_Free : ZQ_Fixed)) << fs.Error();
  ASSERT_TRUE(fs.SetSpec("M.DPIN", first ? ZQ_Fixed : ZQ_Free)) << fs.Error();
  if (first)
    ASSERT_TRUE(fs.SetValue("M.DPIN", KRValue(0.0))) << fs.Error();
  else
    ASSERT_TRUE(fs.SetValue("M.OUT_P_P", KRValue(outlet))) << fs.Error();
}

}  // namespace pipe_test
