// What the plant tests share: a flowsheet of several models on one
// component list, each joined to the next port to port where both ends
// have ports and by signals where one is a sub-model of a block that the
// library leaves to its holder (an exchanger side, a machine's curves).
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/run_options.h"

namespace plant_test {

using Values = std::vector<std::pair<std::string, double>>;
using property_test::Of;

// A run at relTol (absTol relTol / 100), started steady.
using run_options::SteadyRunAt;

// A step at a run's first instant, a feed's or a duty's, at relTol.
struct Step {
  bool duty;  // the duty's step, else the feed's
  double relTol;
};
inline void PrintTo(const Step& c, std::ostream* os) { *os << (c.duty ? "duty" : "feed") << " at " << c.relTol; }
// Each step at relTol 1e-4 to 1e-10.
inline std::vector<Step> Steps() {
  std::vector<Step> v;
  for (bool duty : {false, true})
    for (double relTol : {1e-4, 1e-6, 1e-8, 1e-9, 1e-10}) v.push_back({duty, relTol});
  return v;
}
inline std::string StepName(const ::testing::TestParamInfo<Step>& i) {
  return std::string(i.param.duty ? "duty" : "feed") + "_relTol_1em" +
         std::to_string(static_cast<int>(std::lround(-std::log10(i.param.relTol))));
}

// A pump's curve of three points, as the plants give it: the discharge
// pressures p at the mass flows (kg/h), the efficiencies 0.3, 0.7 and 0.6.
inline Values PumpCurvePoints(const std::string& name, const double (&flows)[3], const double (&p)[3]) {
  const double eff[3] = {0.3, 0.7, 0.6};
  Values given;
  for (int j = 1; j <= 3; ++j) {
    const std::string at = "(1," + std::to_string(j) + ")";
    given.insert(given.end(), {{name + ".MASSFLOWTAB" + at, flows[j - 1]},
                               {name + ".MASSFLOWTABE" + at, flows[j - 1]},
                               {name + ".PRESTAB" + at, p[j - 1]},
                               {name + ".EFFTAB" + at, eff[j - 1]}});
  }
  return given;
}

class Plant : public property_test::Sheet {
 public:
  // The models on one list L of the named components.
  explicit Plant(const std::vector<const char*>& names) : Sheet(""), pkg(property_test::Components(names)) {
    EXPECT_TRUE(fs.SetComponents("L", property_test::ListOf(names))) << fs.Error();
  }
  void Model(const char* type, const std::string& name) {
    ASSERT_NE(fs.AddModel(type, name), nullptr) << fs.Error();
    ASSERT_TRUE(fs.UseList(name, "L")) << fs.Error();
  }
  void Join(const std::string& from, const std::string& to, const std::string& name = "") {
    ASSERT_TRUE(fs.Connect(from, to, name)) << from << " -> " << to << ": " << fs.Error();
  }
  void Stub(const std::string& port, const std::string& name = "") {
    ASSERT_TRUE(fs.ConnectStub(port, name)) << port << ": " << fs.Error();
  }
  void Signal(const std::string& source, const std::string& target) {
    ASSERT_TRUE(fs.ConnectSignal(source, target)) << source << " -> " << target << ": " << fs.Error();
  }
  // A splitter's leg sent into a mixer's leg through a machine's curves,
  // which have no ports: the stream (F, H, AV and each component's Z) by
  // signals, the leg's flow and the splitter's molar weight `mw` (MWL or
  // MWV) into the curves, and their discharge pressure into the mixer's leg.
  void LegThroughCurves(const std::string& tee, const std::string& mixer, const std::string& curves, const char* mw,
                        const std::vector<const char*>& names) {
    for (const char* m : {"F", "H", "AV"})
      ASSERT_NO_FATAL_FAILURE(Signal(tee + ".OUT_LEG." + m, mixer + ".IN_LEG." + m));
    for (const char* name : names)
      ASSERT_NO_FATAL_FAILURE(Signal(Of(tee + ".OUT_LEG.Z", name), Of(mixer + ".IN_LEG.Z", name)));
    ASSERT_NO_FATAL_FAILURE(Signal(tee + ".OUT_LEG.F", curves + ".F_IN"));
    ASSERT_NO_FATAL_FAILURE(Signal(tee + "." + mw, curves + ".MW_IN"));
    ASSERT_NO_FATAL_FAILURE(Signal(curves + ".P", mixer + ".IN_LEG.P"));
  }
  void FixAll(const Values& values) {
    for (const auto& [path, value] : values) ASSERT_NO_FATAL_FAILURE(Fix(path, value));
  }
  // The start walk a solve runs first, alone: what it gives, before
  // Newton's method.
  void Walk() {
    zek::Assembly a(fs);
    ASSERT_TRUE(a.Assemble()) << a.Error();
    ASSERT_TRUE(a.Precall()) << a.Error();
    zek::RunStartWalk(fs);
  }

  const ferrant::PropertyPackage pkg;  // the list's, for the hand values
};

}  // namespace plant_test
