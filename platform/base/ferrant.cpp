// The base model library stand-in: the parts that are not templates.
#include "platform/base/ferrant.h"

#include "platform/base/components.h"
#include "platform/zek/zek_flowsheet.h"

namespace {
const char* canonicalName(const char* nameOrAlias) {
  const ferrant::ComponentData* c = ferrant::FindComponent(nameOrAlias);
  return c ? c->name : nullptr;
}
void tableNames(std::vector<std::string>& names, std::vector<std::string>& aliases) {
  for (auto table : {ferrant::AllComponents(), ferrant::PseudoComponents()})
    for (const ferrant::ComponentData& c : table) {
      names.emplace_back(c.name);
      for (const char* alias : c.aliases)
        if (alias != nullptr) aliases.emplace_back(alias);
    }
}
bool constantsOf(const char* name, zek::Flowsheet::ComponentConstants& out) {
  const ferrant::ComponentData* c = ferrant::FindComponent(name);
  if (c == nullptr) return false;
  constexpr double kKelvin = 273.15;
  out = {c->tc - kKelvin, c->tb - kKelvin, ferrant::kCpTmax - kKelvin};
  return true;
}
// Flowsheets of a process that loads the base library name their
// components by its table, and ask it for their constants.
const bool g_namerInstalled = [] {
  zek::Flowsheet::SetComponentNamer(canonicalName, tableNames);
  zek::Flowsheet::SetComponentConstants(constantsOf);
  return true;
}();
}  // namespace
