// The options of the tests' runs: variable steps at a relTol, absTol a
// hundredth of it, from the given values or from the steady state.
#pragma once
#include "platform/zek/zek_integrator.h"

namespace run_options {

inline zek::IntegrationOptions RunAt(double relTol) {
  zek::IntegrationOptions o;
  o.relTol = relTol;
  o.absTol = relTol / 100;
  return o;
}

inline zek::IntegrationOptions SteadyRunAt(double relTol) {
  zek::IntegrationOptions o = RunAt(relTol);
  o.start = zek::IntegrationOptions::Start::Steady;
  return o;
}

}  // namespace run_options
