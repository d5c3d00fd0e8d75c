// Runs of the plain-C problems by the reference library (SUNDIALS): CVODE
// on an ODE, IDA on a DAE, BDF with Newton's method on a band matrix and
// the problem's analytic Jacobian.  What a run reports is what the
// benchmark prints beside the host integrator's figures.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tests/support/plain_problems.h"

namespace reference {

struct Report {
  bool ok = false;
  std::string message;
  long steps = 0;
  long errorTestFailures = 0;
  long newtonIterations = 0;
  long newtonFailures = 0;  // convergence failures of the nonlinear solver
  long jacobians = 0;
  double seconds = 0.0;  // CPU time of this thread over the run
  std::vector<double> final;
};

// An ODE dy/dt = f(y), or a DAE F(y, y') = 0, in n unknowns whose
// Jacobian lies within `lower` bands below the diagonal and `upper` above.
struct Band {
  int n = 0, lower = 0, upper = 0;
};
using Rates = std::function<void(const double* y, double* dydt)>;
using OdeJacobian = std::function<void(const double* y, PlainBandPut put, void* band)>;
using Residuals = std::function<void(const double* y, const double* yp, double* r)>;
using DaeJacobian = std::function<void(const double* y, double cj, PlainBandPut put, void* band)>;

// CVODE from y0 at time 0 to tEnd.
Report Cvode(const Band& shape, const Rates& f, const OdeJacobian& jac, const std::vector<double>& y0, double tEnd,
             double relTol, double absTol);
// IDA from the consistent (y0, yp0) at time 0 to tEnd.
Report Ida(const Band& shape, const Residuals& f, const DaeJacobian& jac, const std::vector<double>& y0,
           const std::vector<double>& yp0, double tEnd, double relTol, double absTol);

}  // namespace reference
