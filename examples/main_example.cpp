// The main example: a host that loads the model library, initialises it,
// looks up and creates every model type it knows by name, then builds and
// solves a control valve's characteristic through the exported factory.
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

// Message lines of the library go to standard output with a prefix.
class PrintingSink : public ZEKMessageSink {
 public:
  int WriteLine(const char* line) override {
    std::printf("  library says: %s\n", line);
    return 0;
  }
  int EndMessage(int status) override { return status; }
};

// A valve of CVMAX 250 with an equal-percentage characteristic, solved at
// several openings: the flow coefficient CV the model computes.
bool SolveValve(const zek::Library& library) {
  zek::Flowsheet flowsheet;
  flowsheet.UseLibrary(&library);
  if (flowsheet.AddModel("VALTYPE", "V1") == nullptr) {
    std::fprintf(stderr, "error: %s\n", flowsheet.Error().c_str());
    return false;
  }
  if (!flowsheet.SetValue("V1.CHAR_EQN", KRValue("EQUAL-PERCENTAGE")) ||
      !flowsheet.SetValue("V1.CVMAX", KRValue(250.0)) ||
      !flowsheet.SetSpec("V1.POS", ZQ_Fixed)) {
    std::fprintf(stderr, "error: %s\n", flowsheet.Error().c_str());
    return false;
  }
  std::printf("\nvalve V1 (VALTYPE, EQUAL-PERCENTAGE, CVMAX 250):\n");
  std::printf("  %10s  %12s  %8s\n", "opening %", "CV", "CV/CVMAX");
  for (double opening : {10.0, 25.0, 50.0, 75.0, 100.0}) {
    flowsheet.SetValue("V1.POS", KRValue(opening));
    zek::SolveResult result = zek::SolveSteadyState(flowsheet);
    if (!result.ok) {
      std::fprintf(stderr, "error: %s\n", result.message.c_str());
      return false;
    }
    auto* cv = dynamic_cast<ZQ_VarParam*>(flowsheet.Find("V1.CV"));
    if (cv == nullptr) return false;
    std::printf("  %10.1f  %12.4f  %8.4f\n", opening, cv->Value(), cv->Value() / 250.0);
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

  using InitFn = int (*)(DLLInitializationData*);
  auto init = reinterpret_cast<InitFn>(library.Symbol("VRInitialize"));
  if (init == nullptr) {
    std::fprintf(stderr, "error: VRInitialize not exported\n");
    return 1;
  }
  PrintingSink sink;
  DLLInitializationData record = {3, &sink, nullptr, nullptr};
  if (init(&record) != 1) {
    std::fprintf(stderr, "error: the library refused its initialisation record\n");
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
