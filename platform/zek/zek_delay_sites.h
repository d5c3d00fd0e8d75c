// The delays of a model as the host received them, for the integrator's
// history: each delay operator (57) of the received trees is a site, known
// by its equation and its node, whichever run-time branches are active.
// The model evaluates the delays of the branches in force in the order of
// its equations; the sites of an evaluation are found by walking the
// received conditionals at the current values.
//
// Limit: the current-value form of the operator (the library's
// delay_current) sends the same tree but asks no history; a model that
// mixed the two forms would shift the sites of the delays after it.
#pragma once
#include <cstddef>
#include <vector>

#include "zek_equations.h"

namespace zek {

struct DelaySite {
  int equation;  // in the record's equations
  size_t node;   // the operator's position in that equation's tree
};

// Every delay of the record, in the order of its equations and trees.
void DelaySites(const ZQ_EquationRecord& record, std::vector<DelaySite>& out);

// The sites the model evaluates at the current values, in its order:
// indices into `sites` (as DelaySites gave them), over the branches in
// force (those the host holds, ZQ_ModelType::ConditionLock, else those the
// conditions take).  `out` keeps its storage.
void ActiveDelaySites(const ZQ_EquationRecord& record, const std::vector<signed char>& held,
                      const std::vector<DelaySite>& sites, std::vector<int>& out);

// The delayed operand of a site at the current values.
double DelayOperand(const ZQ_EquationRecord& record, const DelaySite& site);

// Called by BeginDelayObject with the object of `owner` whose equations are
// evaluated next (null: none, or an object of another flowsheet); null
// switches it off.
using DelayObjectHook = void (*)(const void* object);
void SetDelayObjectHook(DelayObjectHook hook, const Flowsheet* owner);

}  // namespace zek
