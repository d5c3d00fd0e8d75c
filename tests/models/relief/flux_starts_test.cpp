// The DIERS and frozen-flow methods' starts against the rows that give
// the started unknowns: at the started state a Newton step on such a row
// alone, in its own unknown, moves that unknown by a negligible part of
// it.  The methods alone over an inlet as the package gives it, into
// ordinary exits and into an exit a hair below the inlet pressure (where
// the fluxes fall below 1 kg/(m² s), and their rows, written G max(G, 1),
// are linear in them), and the frozen method in the relief block with a
// subcooled feed (the throat of the liquid's trace vapour at its critical
// ratio, far below the inlet).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "models/relief/psv_base/psv_base.h"
#include "models/relief/psv_hemd.h"
#include "models/relief/psv_hff.h"
#include "platform/zek/zek_assembly.h"
#include "tests/models/relief/relief_test_support.h"

namespace {

using relief_test::RelativeStep;
using relief_test::StartAsASolveDoes;

const char* const kMixture = "BENZENE\"TOLUENE\"";

// The method `type` alone over benzene-toluene (half each) at t and p as
// the package gives it, into the exit ratio etaA, built with its inputs
// fixed: the starts a user's first solve begins from.
std::unique_ptr<zek::Flowsheet> StartedAlone(const char* type, double t, double p, double etaA) {
  const relief_test::PackageInlet mixture({"BENZENE", "TOLUENE"});
  const relief_test::PackageInlet::State s = mixture.state({0.5, 0.5}, t, p);
  auto fs = std::make_unique<zek::Flowsheet>();
  fs->ComponentList("Default").SetComponents(kMixture);
  EXPECT_NE(fs->AddModel(type, "M"), nullptr) << fs->Error();
  relief_test::Inputs inputs = {
      {"T", t},           {"P", p},           {"Z(\"BENZENE\")", 0.5}, {"Z(\"TOLUENE\")", 0.5},
      {"S_IN", s.s},      {"VF", s.vf},       {"LF", 1 - s.vf},        {"MWV", s.mwv},
      {"MWL", s.mwl},     {"RHOV", s.rhov},   {"RHOL", s.rhol},        {"ETA_A", etaA}};
  if (std::string(type) == "PSV_HEMD") inputs.push_back({"HEM_ETA", 0.7});
  if (std::string(type) == "PSV_HFF")
    inputs.insert(inputs.end(), {{"X(\"BENZENE\")", s.x[0]}, {"X(\"TOLUENE\")", s.x[1]},
                                 {"Y(\"BENZENE\")", s.y[0]}, {"Y(\"TOLUENE\")", s.y[1]},
                                 {"SV0", s.sv}, {"SL0", s.sl}, {"MW", s.mw}});
  relief_test::FixInputs(*fs, inputs);
  StartAsASolveDoes(*fs);
  return fs;
}

// Two-phase inlets a fifth and half vapour at 2 bar into a critical exit,
// a sub-critical one and one 1e-9 below the inlet: each started flux the
// root of its row.  At the last G2 lies near 0.01 kg/(m² s), where its
// row reads G2 (not G2²); started at the root of G2² it was ten times its
// root.
TEST(FluxStarts, TheMethodsAloneStartTheirFluxesAtTheirRowsRoots) {
  const relief_test::PackageInlet mixture({"BENZENE", "TOLUENE"});
  struct Row {
    const char* type;
    const char* row;
    const char* flux;
  } rows[] = {{"PSV_HEMD", "Flux_calc", "G2"},
              {"PSV_HEMD", "Critical_Flux_calc", "GC"},
              {"PSV_HFF", "Flux_calc", "G2"},
              {"PSV_HFF", "Critical_Flux_calc", "GC"}};
  for (double vf : {0.2, 0.5})
    for (double etaA : {0.1, 0.8, 1 - 1e-9})
      for (const Row& c : rows) {
        const double p = 2.0, t = mixture.temperatureAt({0.5, 0.5}, p, vf);
        SCOPED_TRACE(testing::Message() << c.type << " " << c.row << ", vapour " << vf
                                        << ", exit ratio " << etaA);
        std::unique_ptr<zek::Flowsheet> fs = StartedAlone(c.type, t, p, etaA);
        ZQ_ModelType& m = *fs->Model("M");
        EXPECT_LT(std::fabs(RelativeStep(*fs, m, "M.", c.row, c.flux)), 1e-8);
      }
}

// The frozen method in the relief block, the feed benzene-toluene 10 and
// 40 K below its bubble point at 2 bar into 0.6 and 0.2 bar: its throat
// starts at the root of the critical-ratio relation with the liquid's
// trace vapour, and the critical flux, the throat's vapour volume and
// volume fraction and the critical pressure there (the flux was started
// at the inlet pressure's, the volume and fraction at the inlet's).
TEST(FluxStarts, TheFrozenMethodStartsALiquidFeedsThroatOnItsRows) {
  const relief_test::PackageInlet mixture({"BENZENE", "TOLUENE"});
  const double bubble = mixture.temperatureAt({0.5, 0.5}, 2.0, 1e-12);
  struct Row {
    const char* row;
    const char* unknown;
  } rows[] = {{"Critical_Flux_calc", "GC"},
              {"SpecificVolume_a", "V_A"},
              {"VolumeFraction_a", "EA"},
              {"ZQ_Eqn70", "P_CRIT"}};
  for (double subcooling : {10.0, 40.0})
    for (double pOut : {0.6, 0.2}) {
      SCOPED_TRACE(testing::Message() << subcooling << " K subcooled into " << pOut << " bar");
      zek::Flowsheet fs;
      ASSERT_TRUE(fs.SetComponents("Default", kMixture)) << fs.Error();
      ASSERT_NE(fs.AddModel("PSV_BASE", "H"), nullptr) << fs.Error();
      ASSERT_TRUE(fs.SetValue("H.FLOW_CALC", KRValue("Henry-Fauske Frozen"))) << fs.Error();
      const std::pair<const char*, double> feed[] = {
          {"IN_F.F", 100.0}, {"IN_F.Z(\"BENZENE\")", 0.5}, {"IN_F.Z(\"TOLUENE\")", 0.5},
          {"T", bubble - subcooling}, {"IN_F.P", 2.0}, {"IN_F.AV", 1.0}, {"OUT_P.P", pOut}};
      for (const auto& [path, value] : feed) {
        ASSERT_TRUE(fs.SetSpec(std::string("H.") + path, ZQ_Fixed)) << path;
        ASSERT_TRUE(fs.SetValue(std::string("H.") + path, KRValue(value))) << path;
      }
      ASSERT_NO_FATAL_FAILURE(StartAsASolveDoes(fs));
      auto* frozen = dynamic_cast<ZQ_ModelType*>(fs.Find("H.FHFF(1)"));
      ASSERT_NE(frozen, nullptr);
      // The throat far below the inlet (a ratio of 0.02 to 0.25).
      auto* etaCrit = dynamic_cast<ZQ_VarParam*>(fs.Find("H.FHFF(1).ETA_CRIT"));
      ASSERT_NE(etaCrit, nullptr);
      EXPECT_LT(etaCrit->Value(), 0.5);
      for (const Row& c : rows) {
        SCOPED_TRACE(c.row);
        EXPECT_LT(std::fabs(RelativeStep(fs, *frozen, "H.FHFF(1).", c.row, c.unknown)), 1e-8);
      }
    }
}

}  // namespace
