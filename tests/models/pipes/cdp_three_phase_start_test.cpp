// PIPE_CDP under "Vapor-Liquid-Liquid" started as a run from its given
// values, beside "Vapor-Liquid", on benzene and toluene half and half at
// 5 bar (a liquid at 25 C, and boiling at 160 C in the package's split)
// and on water and toluene 30/70 at 25 C: each starts, and where the
// fluid forms one liquid the two phase sets leave at the same outlet.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_integrator.h"
#include "tests/models/input_list.h"

namespace {

using input_list::Row;
using input_list::Values;

struct Feed {
  const char* tag;
  std::vector<const char*> names;
  std::vector<double> z;
  double t, p, h;
};

Feed BenzeneToluene(double t) {
  const std::vector<double> z = {0.5, 0.5};
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  return {t < 100.0 ? "bt_liquid" : "bt_boiling", {"BENZENE", "TOLUENE"}, z, t, 5.0,
          pkg.EquilibriumEnthalpy(t, 5.0, z)};
}
Feed WaterToluene() {
  double h = 0.0;
  const std::vector<const char*> names = {"WATER", "TOLUENE"};
  const std::vector<double> z = {0.3, 0.7};
  for (size_t i = 0; i < 2; ++i) {
    const ferrant::PropertyPackage pure({ferrant::FindComponent(names[i])});
    const double one[1] = {1.0};
    h += z[i] * pure.LiquidEnthalpy(25.0, one).v;
  }
  return {"water_toluene", names, z, 25.0, 5.0, h};
}

Row CdpRow(const Feed& f, const char* phases) {
  Row r{.name = std::string(f.tag) + "_" + phases, .type = "PIPE_CDP"};
  for (const char* n : f.names) r.components += std::string(n) + "\"";
  r.options = {{"VALIDPHASES", KRValue(phases)}};
  Values v = {{"L", 100.0},       {"L_EQV", 100.0},     {"DIAM", 0.1},    {"RUFF", 4.5e-5},   {"ANGLE", 0.0},
              {"EFF", 1.0},       {"CERO_VEL", 122.0},  {"IN_F.FRAC", 1.0}, {"IN_F.FRAC_R", 0.0}, {"IN_F.F", 100.0},
              {"IN_F.T", f.t},    {"IN_F.P", f.p},      {"IN_F.H", f.h}};
  for (size_t i = 0; i < f.names.size(); ++i)
    v.push_back({std::string("IN_F.Z(\"") + f.names[i] + "\")", f.z[i]});
  r.fixes = v;
  return r;
}

struct Started {
  bool ok;
  std::string message;
  int iterations;
  double pOut, tOut;
};
Started Start(const Row& r) {
  input_list::Sheet s(r);
  input_list::Give(s, r);
  zek::Integrator run(s.fs);
  const bool ok = run.Start();
  return {ok, run.Report().message, run.Report().newtonIterations, ok ? input_list::ValueAt(s.fs, "OUT_P.P") : NAN,
          ok ? input_list::ValueAt(s.fs, "OUT_P.T") : NAN};
}

TEST(PipeCdpThreePhaseStart, StartsAsVapourLiquidDoes) {
  for (const Feed& f : {BenzeneToluene(25.0), BenzeneToluene(160.0), WaterToluene()}) {
    SCOPED_TRACE(f.tag);
    const Started vl = Start(CdpRow(f, "Vapor-Liquid")), vll = Start(CdpRow(f, "Vapor-Liquid-Liquid"));
    RecordProperty(std::string(f.tag) + "_iterations", vll.iterations);
    ASSERT_TRUE(vll.ok) << vll.message;
    EXPECT_LE(vll.iterations, 30);
    if (std::string(f.tag) != "water_toluene") {
      ASSERT_TRUE(vl.ok) << vl.message;
      EXPECT_NEAR(vll.pOut, vl.pOut, 1e-6);
      EXPECT_NEAR(vll.tOut, vl.tOut, 1e-4);
    }
  }
}

}  // namespace
