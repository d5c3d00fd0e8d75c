// The relief holder of the flow-method tests: the relief valve block
// itself, holding one flow method under its array name ("FHFF(1)").
// Method tests build it through AddReliefHolder alone and read results by
// path under the block's names ("H.FHFF(1).GC", "H.FLUXABS").  The tests
// name the inlet state as the method sees it (T0, P0, Z, P_OUT) and the
// inlet flash as PFLASH2IN; HolderPath turns these into what a user of the
// block fixes and reads.
#pragma once
#include <string>
#include <utility>

#include "models/relief/psv_base/psv_base.h"
#include "platform/zek/zek_flowsheet.h"

namespace relief_test {

// The block `name` in `fs` with the flow method `method` ("Henry-Fauske
// Frozen"), the inlet pressure its stagnation pressure (T0 = T, P0 = P),
// the feed flow fixed at 1 kmol/h, the feed's AV (in no equation of the
// block) and AREA_RATIO fixed at their start values;
// nullptr with the flowsheet's error when it cannot be added.
inline ZQ_ModelType* AddReliefHolder(zek::Flowsheet& fs, const std::string& name,
                                     const char* method = "Henry-Fauske Frozen") {
  ZQ_ModelType* block = fs.AddModel("PSV_BASE", name);
  if (block == nullptr) return nullptr;
  const std::pair<const char*, KRValue> options[] = {{".FLOW_CALC", KRValue(method)},
                                                     {".INLETSTAGPRESSURE", KRValue("Yes")},
                                                     {".IN_F.F", KRValue(1.0)}};
  for (const auto& [member, value] : options)
    if (!fs.SetValue(name + member, value)) return nullptr;
  for (const char* fixed : {".IN_F.F", ".IN_F.AV", ".AREA_RATIO"})
    if (!fs.SetSpec(name + fixed, ZQ_Fixed)) return nullptr;
  return block;
}

// The path below the holder "H" of `fs` that stands for the tests' `path`:
// where a test fixes the inlet state (`fixing`), T0, P0, Z(c) and P_OUT are
// the block's T, IN_F.P, IN_F.Z(c) and OUT_P.P (the block writes no
// equation on the feed's temperature); the inlet flash PFLASH2IN(1) is the
// block's stagnation flash and POUTFLASH2(1) its outlet flash (their
// electrolyte kinds under true components).  Any other path is kept.
inline std::string HolderPath(zek::Flowsheet& fs, const std::string& path, bool fixing) {
  auto* block = dynamic_cast<ZQ_PSV_BASE*>(fs.Find("H"));
  if (block == nullptr) return path;  // another test holder
  auto starts = [&](const char* head) { return path.rfind(head, 0) == 0; };
  if (fixing) {
    if (path == "T0") return "T";
    if (path == "P0") return "IN_F.P";
    if (path == "P_OUT") return "OUT_P.P";
    if (starts("Z(")) return "IN_F." + path;
  }
  const bool electrolyte = vandor::dsl::is(block->TRUECOMPS, "Yes");
  const std::pair<const char*, const char*> flashes[] = {
      {"PFLASH2IN(", electrolyte ? "PEFLASH2(" : "PFLASH2("},
      {"POUTFLASH2(", electrolyte ? "PEFLASH2O(" : "PFLASH2O("}};
  for (const auto& [holder, mine] : flashes)
    if (starts(holder)) return mine + path.substr(std::string(holder).size());
  return path;
}

}  // namespace relief_test
