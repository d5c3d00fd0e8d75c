#include "zek_initialisation.h"

namespace zek {

InitialisationResult SolveInitialisation(Flowsheet& flowsheet, bool steady, const NewtonOptions& options) {
  InitialisationResult r;
  Assembly init(flowsheet, steady ? Phase::Steady : Phase::Initial);
  if (!init.Assemble() || !init.Precall()) {
    r.message = "initialisation: " + init.Error();
    return r;
  }
  RunStartWalk(flowsheet);
  std::vector<double> x = init.Values();
  r.settled = init.SettleOwnOutputs(x);
  r.newton = SolveNewton(init, x, options);
  init.SetValues(x.data());
  KeepSolved(init);
  r.ok = r.newton.ok();
  if (!r.ok)
    r.message = std::string(steady ? "the steady start failed: " : "the initialisation failed: ") + r.newton.message;
  return r;
}

}  // namespace zek
