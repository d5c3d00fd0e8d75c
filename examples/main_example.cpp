// The main example: a host that loads the model library, initialises it
// with the sink its own messages go to as well, looks up and creates every
// model type it knows by name, then creates, sets, builds and solves a
// control valve's characteristic and a single-stage flash through the
// exported factories.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_flowsheet.h"

#include "platform/zek/zek.h"

namespace {

// The model types of the library, by the names of their exports.
const char* const kModelTypes[] = {
    "BBH", "COMPRINTEGRATION", "COMPRPERFCURVE", "CONDENSER", "CONDENSERZOR", "CUSTOMREACTION",
    "DECANTERCVN", "DISTRIBUTION1DREV", "DOMAINREV", "EXCHARDYNVOL", "EXCHARSIDE", "FIRECALCS",
    "FREERADICAL", "FREERADICAL2", "FRGLOBAL", "FRGLOBAL2", "FRMECH", "FRMECH2", "FURNACE",
    "INLETMIXER", "INLETMIXERFWD", "LENGTHDOMAINREV", "LHHW", "MATERIALSTREAMCVN",
    "MCOMPRCOOLER", "MEXCHARSTREAM", "PACK_FLOOD", "PIPEFITTINGS", "PIPEPRESCALC", "PIPE_CDP",
    "PIPE_CDP2", "PIPE_CDP3", "PIPE_INT", "PIPE_INT2", "POLPLUG", "POLPLUGPDE", "POWERLAW",
    "PSV_BASE", "PSV_DIENER", "PSV_HEMD", "PSV_HEMS", "PSV_HFF", "PSV_SIMPLE", "PSV_SPECVOLC",
    "PSV_SUBCOOLED", "PSV_SW", "PSV_VAP", "PUMPAROUND", "PUMPPERFCURVE", "REACTORBASE",
    "REACTORBASE2", "REBOILERZOR", "REFLUXDRUM", "STAGE", "STAGEZOR", "STRIPPER", "TEEMIXER",
    "TEESPLITTER", "THERMOSYPHON", "TRAY_FLOOD", "TUBREX_COOLANT", "TUBREX_COOLANT1",
    "TUBREX_TCOOL", "TUBREX_TCOOL1", "TUBREX_USERREACTION", "USERREACTION", "VALTYPE",
    "ZIEGLERNATTA4", "ZNGLOBAL", "ZQ_VFC", "ZQ_VFH", "ZQ_VH", "ZQ_VP", "ZQ_VSECTION", "ZQ_VXLEN",
};

// Message lines of the library and of the host go to standard output, each
// message ending with its status (negative: an error).
class PrintingSink : public ZEKMessageSink {
 public:
  int WriteLine(const char* line) override {
    std::printf("  message: %s\n", line);
    return 0;
  }
  int EndMessage(int status) override { return status; }
};

// Reports the flowsheet's error; false, for the caller to return.
bool Failed(const std::string& error) {
  std::fprintf(stderr, "error: %s\n", error.c_str());
  return false;
}

// A valve of CVMAX 250 with an equal-percentage characteristic, solved at
// several openings: the flow coefficient CV the model computes.  The
// natural order: create, set by path, build, solve.
bool SolveValve(const zek::Library& library) {
  zek::Flowsheet flowsheet;
  flowsheet.UseLibrary(&library);
  if (flowsheet.AddModel("VALTYPE", "V1") == nullptr) return Failed(flowsheet.Error());
  if (!flowsheet.SetValue("V1.CHAR_EQN", KRValue("EQUAL-PERCENTAGE")) ||
      !flowsheet.SetValue("V1.CVMAX", KRValue(250.0)) ||
      !flowsheet.SetSpec("V1.POS", ZQ_Fixed) || !flowsheet.SetValue("V1.POS", KRValue(10.0)))
    return Failed(flowsheet.Error());
  zek::BuildResult built = flowsheet.Build();
  if (!built.ok) return Failed(built.error);
  std::printf("\nvalve V1 (VALTYPE, EQUAL-PERCENTAGE, CVMAX 250):\n");
  std::printf("  %10s  %12s  %8s  %s\n", "opening %", "CV", "CV/CVMAX", "Newton iterations");
  for (double opening : {10.0, 25.0, 50.0, 75.0, 100.0}) {
    if (!flowsheet.SetValue("V1.POS", KRValue(opening))) return Failed(flowsheet.Error());
    zek::SolveResult result = zek::SolveSteadyState(flowsheet);
    if (!result.ok) return Failed(result.message);
    auto* cv = dynamic_cast<ZQ_VarParam*>(flowsheet.Find("V1.CV"));
    if (cv == nullptr) return Failed(flowsheet.Error());
    std::printf("  %10.1f  %12.4f  %8.4f  %d\n", opening, cv->Value(), cv->Value() / 250.0,
                result.newton.iterations);
  }
  return true;
}

double ValueOf(zek::Flowsheet& flowsheet, const std::string& path) {
  auto* q = dynamic_cast<ZQ_VarParam*>(flowsheet.Find(path));
  return q != nullptr ? q->Value() : 0.0;
}

// Sets each path's value and, unless `spec` is 0, its specification.
bool SetAll(zek::Flowsheet& flowsheet, const std::vector<std::pair<std::string, double>>& values,
            int spec) {
  for (const auto& [path, value] : values)
    if ((spec != 0 && !flowsheet.SetSpec(path, static_cast<ZQ_SpecType>(spec))) || !flowsheet.SetValue(path, KRValue(value)))
      return Failed(path + ": " + flowsheet.Error());
  return true;
}

// A packed column stage (STAGE) with one feed, solved at steady state: 100
// kmol/h of benzene and toluene 50/50 at 95 °C and 1.01325 bar flashed
// adiabatically at that pressure.  The feed enters through an open
// connection end whose values are fixed here.
bool SolveStageFlash(const zek::Library& library) {
  zek::Flowsheet flowsheet;
  flowsheet.UseLibrary(&library);
  if (!flowsheet.SetComponents("Default", "BENZENE\"TOLUENE\"") ||
      flowsheet.AddModel("STAGE", "S1") == nullptr)
    return Failed(flowsheet.Error());
  if (!flowsheet.SetValue("S1.STAGENUMBER", KRValue(2)) || !flowsheet.SetValue("S1.STAGETYPE", KRValue(2)) ||
      !flowsheet.SetValue("S1.ONS", ZQ_StrSetValue("f1\"")) || !flowsheet.ConnectStub("S1.FON", "f1"))
    return Failed(flowsheet.Error());
  zek::BuildResult built = flowsheet.Build();
  if (!built.ok) return Failed(built.error);
  // The feed; the stage's outlet pressure, no pressure difference, no
  // liquid from above (its composition and enthalpy given, as they enter
  // with no flow, and those of the vapour from below); adiabatic; the
  // geometry.
  const std::string feed = "S1.FON.CONNECTION(\"f1\").";
  if (!SetAll(flowsheet,
              {{feed + "F", 100.0}, {feed + "Z(\"BENZENE\")", 0.5}, {feed + "Z(\"TOLUENE\")", 0.5},
               {feed + "T", 95.0}, {feed + "P", 1.01325}, {feed + "V", 0.1}, {feed + "FRAC", 1.0},
               {"S1.T_ONC(\"f1\")", 95.0}, {"S1.P_RATON(\"f1\")", 1.0}, {"S1.VAPOUT.P", 1.01325},
               {"S1.P_DIFF", 0.0}, {"S1.LIQIN.F", 0.0}, {"S1.LIQIN.H", 0.0},
               {"S1.LIQIN.Z(\"BENZENE\")", 0.5}, {"S1.LIQIN.Z(\"TOLUENE\")", 0.5}, {"S1.VAPIN.H", 0.0},
               {"S1.VAPIN.Z(\"BENZENE\")", 0.5}, {"S1.VAPIN.Z(\"TOLUENE\")", 0.5}, {"S1.DIAM", 1.0},
               {"S1.HT", 0.6}, {"S1.STAGEAREA", 0.6}, {"S1.L_WEIR", 0.7}, {"S1.HT_WEIR", 0.05},
               {"S1.EFFO", 1.0}, {"S1.QR", 0.0}},
              ZQ_Fixed))
    return false;
  // A start near the split: first the temperature held and the duty
  // free, then the duty fixed at 0 and the temperature solved.
  if (!SetAll(flowsheet,
              {{"S1.LIQOUT.F", 62.0}, {"S1.FV_OUT", 38.0}, {"S1.VAPOUT.F", 38.0},
               {"S1.X(\"BENZENE\")", 0.416}, {"S1.X(\"TOLUENE\")", 0.584}, {"S1.Y(\"BENZENE\")", 0.637},
               {"S1.Y(\"TOLUENE\")", 0.363}, {"S1.LEVEL_TRAY", 0.0625}, {"S1.LEVEL", 0.0625},
               {"S1.VL", 0.0375}, {"S1.QL_OUT", 6.5}},
              0) ||
      !SetAll(flowsheet, {{"S1.T", 95.0}}, ZQ_Fixed) || !SetAll(flowsheet, {{"S1.QR", 0.0}}, ZQ_Free))
    return false;
  zek::SolveResult start = zek::SolveSteadyState(flowsheet);
  if (!start.ok) return Failed(start.message);
  if (!SetAll(flowsheet, {{"S1.T", 94.0}}, ZQ_Free) || !SetAll(flowsheet, {{"S1.QR", 0.0}}, ZQ_Fixed))
    return false;
  zek::SolveResult result = zek::SolveSteadyState(flowsheet);
  if (!result.ok) return Failed(result.message);
  std::printf("\nstage S1 (STAGE, packed, one feed), adiabatic flash of 100 kmol/h benzene/toluene 50/50:\n");
  std::printf("  %d equations, %d unknowns\n", result.equations, result.unknowns);
  std::printf("  T %.4f C, P %.5f bar, duty %.3g GJ/h\n", ValueOf(flowsheet, "S1.T"),
              ValueOf(flowsheet, "S1.P"), ValueOf(flowsheet, "S1.QR"));
  std::printf("  liquid %.4f kmol/h, x %.5f / %.5f\n", ValueOf(flowsheet, "S1.LIQOUT.F"),
              ValueOf(flowsheet, "S1.X(\"BENZENE\")"), ValueOf(flowsheet, "S1.X(\"TOLUENE\")"));
  std::printf("  vapour %.4f kmol/h, y %.5f / %.5f\n", ValueOf(flowsheet, "S1.VAPOUT.F"),
              ValueOf(flowsheet, "S1.Y(\"BENZENE\")"), ValueOf(flowsheet, "S1.Y(\"TOLUENE\")"));
  std::printf("  liquid level %.5f m over a weir of 0.05 m\n", ValueOf(flowsheet, "S1.LEVEL_TRAY"));
  return true;
}

}  // namespace

int main() {
  zek::Library library;
  if (!library.Open("vandor")) {
    std::fprintf(stderr, "error: %s\n", library.Error().c_str());
    return 1;
  }
  std::printf("loaded %s\n", library.Path().c_str());

  // One sink for the library's messages and the host's.
  PrintingSink sink;
  if (!library.Initialize(&sink, 3)) {
    std::fprintf(stderr, "error: %s\n", library.Error().c_str());
    return 1;
  }
  std::printf("initialised (record level 3)\n");

  int found = 0, created = 0;
  using FactoryFn = ZQ_ModelType* (*)();
  for (const char* type : kModelTypes) {
    std::string factoryName = std::string(type) + "Factory";
    auto factory = reinterpret_cast<FactoryFn>(library.Symbol(factoryName.c_str()));
    if (factory == nullptr) {
      std::printf("  %-20s not in this build\n", type);
      continue;
    }
    ++found;
    ZQ_ModelType* model = factory();
    if (model == nullptr) {
      std::printf("  %-20s factory returned nothing\n", type);
      continue;
    }
    ++created;
    std::printf("  %-20s created: %s, %zu members\n", type, model->ZQ_DefaultDESCRIPTION(),
                model->Properties().size());
    model->Release();
  }
  std::printf("%d of %zu model types found, %d created\n", found,
              sizeof kModelTypes / sizeof kModelTypes[0], created);
  return SolveValve(library) && SolveStageFlash(library) ? 0 : 1;
}
