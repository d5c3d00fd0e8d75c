// A chemistry structure for the tests and benches that run a model's
// true-component path (the stand-in's chemistries generate nothing).
#pragma once
#include "platform/base/ports.h"
#include "platform/zek/zek_flowsheet.h"

namespace model_sheet {

// A one-solution chemistry structure named `name`.
inline void AddChemistry(zek::Flowsheet& fs, const char* name) {
  auto* chemistry = vandor::NewObject<ZQ_CHEMISTRY>();
  if (chemistry == nullptr) return;  // out of memory: the build goes on without it
  chemistry->AddRef();
  if (fs.AdoptStructure(chemistry, name) != nullptr)
    chemistry->SOLUTIONS.SetByUser(ZQ_IntSetValue(1, 1));
}

}  // namespace model_sheet
