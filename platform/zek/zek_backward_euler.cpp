#include "zek_backward_euler.h"

namespace zek {

bool BackwardEuler::Step(double t, double h, const NewtonOptions& options, NewtonReport& report,
                         Assembly::Evaluations& settled) {
  const auto& states = m_system.States();
  const std::vector<double> saved = m_system.Values();
  std::vector<double> psi(states.size());
  for (size_t k = 0; k < states.size(); ++k) {
    ZQ_Variable& v = *states[k].variable;
    const double xn = v.Value();
    psi[k] = -xn / h;
    if (states[k].valueColumn < 0) continue;
    const double predicted = xn + h * v.DERIVATIVE().Value();
    v.SetValue(predicted);
    if (states[k].derivativeColumn >= 0) v.DERIVATIVE().SetValue((predicted - xn) / h);
  }
  m_system.SetFormula(1.0 / h, psi);
  SetTime(t + h);
  SetSolutionMode(2);
  std::vector<double> x = m_system.Values();
  settled = m_system.SettleOwnOutputs(x);
  NewtonOptions step = options;
  step.keepAnalysis = true;
  report = SolveNewton(m_system, x, step, m_linear);
  if (!report.ok()) {
    m_system.SetValues(saved.data());
    SetTime(t);
    return false;
  }
  m_system.SetValues(x.data());
  return true;
}

}  // namespace zek
