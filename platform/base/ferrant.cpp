// The base model library stand-in: the parts that are not templates.
#include "platform/base/ferrant.h"

#include "platform/base/components.h"
#include "platform/zek/zek_flowsheet.h"

namespace {
const char* canonicalName(const char* nameOrAlias) {
  const ferrant::ComponentData* c = ferrant::FindComponent(nameOrAlias);
  return c ? c->name : nullptr;
}
// Flowsheets of a process that loads the base library name their
// components by its table.
const bool g_namerInstalled = [] {
  zek::Flowsheet::SetComponentNamer(canonicalName);
  return true;
}();
}  // namespace
