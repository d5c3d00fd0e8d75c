// The main example: a host that loads the model library, initialises it
// with the sink its own messages go to as well, looks up and creates every
// model type it knows by name, then creates, sets, builds and solves a
// control valve's characteristic through the exported factory.
#include <cstdio>
#include <string>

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

// A valve of CVMAX 250 with an equal-percentage characteristic, solved at
// several openings: the flow coefficient CV the model computes.  The
// natural order: create, set by path, build, solve.
bool SolveValve(const zek::Library& library) {
  zek::Flowsheet flowsheet;
  flowsheet.UseLibrary(&library);
  auto failed = [](const std::string& what) {
    std::fprintf(stderr, "error: %s\n", what.c_str());
    return false;
  };
  if (flowsheet.AddModel("VALTYPE", "V1") == nullptr) return failed(flowsheet.Error());
  if (!flowsheet.SetValue("V1.CHAR_EQN", KRValue("EQUAL-PERCENTAGE")) ||
      !flowsheet.SetValue("V1.CVMAX", KRValue(250.0)) ||
      !flowsheet.SetSpec("V1.POS", ZQ_Fixed) || !flowsheet.SetValue("V1.POS", KRValue(10.0)))
    return failed(flowsheet.Error());
  zek::BuildResult built = flowsheet.Build();
  if (!built.ok) return failed(built.error);
  std::printf("\nvalve V1 (VALTYPE, EQUAL-PERCENTAGE, CVMAX 250):\n");
  std::printf("  %10s  %12s  %8s  %s\n", "opening %", "CV", "CV/CVMAX", "Newton iterations");
  for (double opening : {10.0, 25.0, 50.0, 75.0, 100.0}) {
    if (!flowsheet.SetValue("V1.POS", KRValue(opening))) return failed(flowsheet.Error());
    zek::SolveResult result = zek::SolveSteadyState(flowsheet);
    if (!result.ok) return failed(result.message);
    auto* cv = dynamic_cast<ZQ_VarParam*>(flowsheet.Find("V1.CV"));
    if (cv == nullptr) return failed(flowsheet.Error());
    std::printf("  %10.1f  %12.4f  %8.4f  %d\n", opening, cv->Value(), cv->Value() / 250.0,
                result.newton.iterations);
  }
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
  return SolveValve(library) ? 0 : 1;
}
