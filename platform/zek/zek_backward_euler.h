// The fixed-step method: backward Euler steps of exactly the given size,
// solved by the host's Newton solver, for discrete checks.  Each step
// solves the model equations together with the formula
// der(x) = (x - x_n) / h of every state (a variable whose time derivative
// occurs in an equation), the derivatives being unknowns of their own,
// from the states moved along their derivatives.  During a step Time() is
// the time of the new point and SolutionMode() is 2.
#pragma once
#include <string>

#include "zek_assembly.h"

namespace zek {

class BackwardEuler {
 public:
  BackwardEuler(Assembly& system, double minRcond) : m_system(system), m_linear(minRcond) {}

  // One step of size h from the system's current values at time t.  On
  // failure the values and the time are those of t again, and `report`
  // says why.
  bool Step(double t, double h, const NewtonOptions& options, NewtonReport& report,
            Assembly::Evaluations& settled);

 private:
  Assembly& m_system;
  KluSolver m_linear;  // one analysis for all the steps
};

}  // namespace zek
