#include "zek_initialisation.h"

namespace zek {

InitialisationResult SolveInitialisation(Flowsheet& flowsheet, bool steady, const NewtonOptions& options) {
  InitialisationResult r;
  Assembly init(flowsheet, steady ? Phase::Steady : Phase::Initial);
  if (!init.Assemble() || !init.Precall()) {
    r.message = "initialisation: " + init.Error();
    return r;
  }
  const std::vector<TearReport> tears = RunStartWalk(flowsheet, !steady);
  std::vector<double> x = init.Values();
  NewtonOptions told = options;
  if (const std::string unsettled = UnsettledTears(tears); !unsettled.empty())
    told.startCaveat += (told.startCaveat.empty() ? "" : "; ") + unsettled;
  // Given values: the outputs a row gives alone settle to them first.  A
  // steady start begins where the steady solve does, from the walk's
  // starts alone: settling there moved an inlet flow and left the points
  // behind it where their types put them.
  if (!steady) r.settled = init.SettleOwnOutputs(x);
  // A refusal weighed at the start on values no solve moves needs no
  // Newton step, as in a steady solve (Assembly::RefusedAtStart).
  if (const std::string refused = init.RefusedAtStart(x, options.residualTolerance); !refused.empty()) {
    r.message = std::string(steady ? "the steady start failed: " : "the initialisation failed: ") +
                init.WithNotes(std::string(steady ? "the start found no steady state to meet:"
                                                  : "the start found no initial state to meet:") +
                               refused + "\n" + kRefusedAtStart);
    return r;
  }
  r.newton = SolveNewton(init, x, told);
  init.SetValues(x.data());
  KeepSolved(init);
  const JudgedSolve judged = JudgeSolve(flowsheet, init, r.newton, x, steady);
  r.ok = judged.ok;
  if (!r.ok)
    r.message = std::string(steady ? "the steady start failed: " : "the initialisation failed: ") + judged.message;
  return r;
}

}  // namespace zek
