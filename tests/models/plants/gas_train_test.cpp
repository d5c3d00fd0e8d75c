// Scratch: a gas pipe feeding a tee mixer.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "tests/platform/property_test_support.h"

namespace {

using property_test::Of;
using Values = std::vector<std::pair<std::string, double>>;

double VapourH(double t) {
  const std::vector<const ferrant::ComponentData*> data = {ferrant::FindComponent("N2")};
  const double z[1] = {1.0};
  return ferrant::PropertyPackage(data).VapourEnthalpy(t, z).v;
}

struct PipeMixer : property_test::Sheet {
  PipeMixer() : Sheet("") {}
  void Make(double flow) {
    ASSERT_NO_FATAL_FAILURE(Add("PIPE_INT", "P1", "N2\""));
    ASSERT_NE(fs.AddModel("TEEMIXER", "X1"), nullptr) << fs.Error();
    ASSERT_TRUE(fs.UseList("X1", "L")) << fs.Error();
    Set("P1.NPTS", KRValue(5));
    Set("P1.VALIDPHASES", KRValue("Vapor-Only"));
    Set("X1.VALIDPHASES", KRValue("Vapor-Only"));
    ASSERT_TRUE(fs.Connect("P1.OUT_P", "X1.IN_F")) << fs.Error();
    ASSERT_TRUE(fs.ConnectStub("P1.IN_F")) << fs.Error();
    ASSERT_TRUE(fs.ConnectStub("X1.IN_LEG")) << fs.Error();
    ASSERT_TRUE(fs.ConnectStub("X1.OUT_P")) << fs.Error();
    ASSERT_NO_FATAL_FAILURE(Build());
    for (const auto& [path, value] :
         Values{{"P1.IN_F.F", flow}, {"P1.OUT_P.P", 7.4}, {"P1.IN_F.Z(\"N2\")", 1.0}, {"P1.IN_F.FRAC", 1.0},
                {"P1.IN_F.H", VapourH(40.0)}, {"P1.P_DROPIN", 0.0}, {"P1.L", 100.0}, {"P1.DIAM", 0.1},
                {"P1.RUFF", 4.5e-5}, {"P1.ANGLE", 0.0}, {"P1.EFF", 1.0}, {"P1.CERO_VEL", 122.0},
                {"X1.IN_LEG.F", 10.0}, {"X1.IN_LEG.Z(\"N2\")", 1.0}, {"X1.IN_LEG.P", 8.0},
                {"X1.IN_LEG.H", VapourH(30.0)}, {"X1.IN_LEG.AV", 1.0}})
      ASSERT_NO_FATAL_FAILURE(Fix(path, value));
  }
};

TEST(PipeIntoMixer, Step) {
  for (const double relTol : {1e-6, 1e-9}) {
    SCOPED_TRACE(relTol);
    PipeMixer s;
    ASSERT_NO_FATAL_FAILURE(s.Make(39.0));
    zek::IntegrationOptions o;
    o.relTol = relTol;
    o.absTol = relTol / 100;
    o.start = zek::IntegrationOptions::Start::Steady;
    zek::Integrator integrator(s.fs, o);
    ASSERT_TRUE(integrator.Start()) << integrator.Report().message;
    ASSERT_TRUE(s.fs.SetValue("P1.IN_F.F", KRValue(39.0 * 1.1)));
    ASSERT_TRUE(integrator.IntegrateTo(1.0)) << integrator.Report().Summary();
    EXPECT_NEAR(s.Get("X1.OUT_P.F"), 39.0 * 1.1 + 10, 1e-6 * 39.0);
  }
}

}  // namespace
