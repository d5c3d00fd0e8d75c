// The consistent start of a dynamic run at time 0: either the steady
// state (every time derivative 0, as a steady-state solve), or from given
// values (variables with specification 2 held, those with specification 8
// solved with their derivative held at 0, every other derivative an
// unknown).  Solved by the host's Newton solver at solution mode 1,
// starting with the outputs of procedures that read nothing the solve
// changes (the solution mode, a clock) at that mode, so that they start on
// their branches.
#pragma once
#include <string>

#include "zek_assembly.h"

namespace zek {

struct InitialisationResult {
  bool ok = false;
  std::string message;  // the failure, named as a user meets it
  NewtonReport newton;
  Assembly::Evaluations settled;  // the procedures' own outputs' evaluations
};

InitialisationResult SolveInitialisation(Flowsheet& flowsheet, bool steady, const NewtonOptions& options);

}  // namespace zek
