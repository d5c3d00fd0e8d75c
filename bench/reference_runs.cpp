/*
 * Integrates a stiff ODE or a DAE from time 0 to an end time with SUNDIALS, and hands back the
 * final state, the CPU time and the solver's counters. Both entry points build a Run, which owns
 * the library's objects, then set up the integrator and make one solve call. During that call the
 * library reaches the problem's functions through static callbacks and a small struct of pointers.
 * The counters are read while the Run is alive, since its destructor frees the integrator.
 */
#include "bench/reference_runs.h"

#include <cvode/cvode.h>
#include <ida/ida.h>
#include <nvector/nvector_serial.h>
#include <sunlinsol/sunlinsol_band.h>
#include <sunmatrix/sunmatrix_band.h>
#include <time.h>

#include <algorithm>

namespace reference {
namespace {

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Stores instead of adding, so a second put to an entry replaces the first. The entry must lie
// within the band: with lower = upper = 1, column 3 takes rows 2 to 4.
void PutBand(void* band, int row, int col, double value) { SM_ELEMENT_B(static_cast<SUNMatrix>(band), row, col) = value; }

// What one run owns of the library, given back in any case.
struct Run {
  SUNContext context = nullptr;
  N_Vector y = nullptr, yp = nullptr;
  SUNMatrix matrix = nullptr;
  SUNLinearSolver linear = nullptr;
  void* cvode = nullptr;
  void* ida = nullptr;
  // Takes yp0 as null for an ODE, leaving yp null. Neither start vector may be longer than
  // shape.n, as each is copied whole.
  Run(const Band& shape, const std::vector<double>& y0, const std::vector<double>* yp0) {
    SUNContext_Create(nullptr, &context);
    y = N_VNew_Serial(shape.n, context);
    std::copy(y0.begin(), y0.end(), N_VGetArrayPointer(y));
    if (yp0 != nullptr) {
      yp = N_VNew_Serial(shape.n, context);
      std::copy(yp0->begin(), yp0->end(), N_VGetArrayPointer(yp));
    }
    // The library takes the upper width before the lower, the reverse of Band's order.
    matrix = SUNBandMatrix(shape.n, shape.upper, shape.lower, context);
    linear = SUNLinSol_Band(y, matrix, context);
  }
  // Frees the integrator first, as it refers to the solver, matrix and vectors, and the context
  // last, as all were made in it.
  ~Run() {
    if (cvode != nullptr) CVodeFree(&cvode);
    if (ida != nullptr) IDAFree(&ida);
    SUNLinSolFree(linear);
    SUNMatDestroy(matrix);
    if (yp != nullptr) N_VDestroy(yp);
    N_VDestroy(y);
    SUNContext_Free(&context);
  }
  // Reads the clock before copying the state, so the copy is not timed.
  Report Finish(int flag, double started, int n) {
    Report r;
    r.seconds = ThreadSeconds() - started;
    // Negative flags are failures; zero and positive ones count as success.
    r.ok = flag >= 0;
    if (!r.ok) r.message = "the reference integrator stopped with flag " + std::to_string(flag);
    const double* v = N_VGetArrayPointer(y);
    r.final.assign(v, v + n);
    return r;
  }
};

struct OdeData {
  const Rates* f;
  const OdeJacobian* jac;
};

int OdeRates(realtype, N_Vector y, N_Vector dydt, void* data) {
  (*static_cast<OdeData*>(data)->f)(N_VGetArrayPointer(y), N_VGetArrayPointer(dydt));
  return 0;
}

int OdeJac(realtype, N_Vector y, N_Vector, SUNMatrix jac, void* data, N_Vector, N_Vector, N_Vector) {
  SUNMatZero(jac);
  (*static_cast<OdeData*>(data)->jac)(N_VGetArrayPointer(y), PutBand, jac);
  return 0;
}

struct DaeData {
  const Residuals* f;
  const DaeJacobian* jac;
};

int DaeResiduals(realtype, N_Vector y, N_Vector yp, N_Vector r, void* data) {
  (*static_cast<DaeData*>(data)->f)(N_VGetArrayPointer(y), N_VGetArrayPointer(yp), N_VGetArrayPointer(r));
  return 0;
}

// cj weighs the y' part: the matrix is dF/dy + cj dF/dy'. At first order cj is 1/h, so a step of
// 0.01 gives 100.
int DaeJac(realtype, realtype cj, N_Vector y, N_Vector, N_Vector, SUNMatrix jac, void* data, N_Vector, N_Vector,
           N_Vector) {
  SUNMatZero(jac);
  (*static_cast<DaeData*>(data)->jac)(N_VGetArrayPointer(y), cj, PutBand, jac);
  return 0;
}

// Replaces the library's default of 500 steps, as a single call covers the whole interval.
constexpr long kMaxSteps = 1000000;

}  // namespace

Report Cvode(const Band& shape, const Rates& f, const OdeJacobian& jac, const std::vector<double>& y0, double tEnd,
             double relTol, double absTol) {
  Run run(shape, y0, nullptr);
  // Holds addresses only, so it must outlive the solve call.
  OdeData data{&f, &jac};
  const double started = ThreadSeconds();
  run.cvode = CVodeCreate(CV_BDF, run.context);
  CVodeInit(run.cvode, OdeRates, 0.0, run.y);
  CVodeSStolerances(run.cvode, relTol, absTol);
  CVodeSetUserData(run.cvode, &data);
  CVodeSetMaxNumSteps(run.cvode, kMaxSteps);
  CVodeSetLinearSolver(run.cvode, run.linear, run.matrix);
  CVodeSetJacFn(run.cvode, OdeJac);
  realtype t = 0.0;
  // Normal mode steps past tEnd if need be and interpolates back, leaving y at tEnd.
  const int flag = CVode(run.cvode, tEnd, run.y, &t, CV_NORMAL);
  Report r = run.Finish(flag, started, shape.n);
  CVodeGetNumSteps(run.cvode, &r.steps);
  CVodeGetNumErrTestFails(run.cvode, &r.errorTestFailures);
  CVodeGetNumNonlinSolvIters(run.cvode, &r.newtonIterations);
  CVodeGetNumNonlinSolvConvFails(run.cvode, &r.newtonFailures);
  CVodeGetNumJacEvals(run.cvode, &r.jacobians);
  return r;
}

Report Ida(const Band& shape, const Residuals& f, const DaeJacobian& jac, const std::vector<double>& y0,
           const std::vector<double>& yp0, double tEnd, double relTol, double absTol) {
  Run run(shape, y0, &yp0);
  DaeData data{&f, &jac};
  // Started after the vectors and matrix exist, so the time covers the integrator's setup and
  // solve.
  const double started = ThreadSeconds();
  run.ida = IDACreate(run.context);
  IDAInit(run.ida, DaeResiduals, 0.0, run.y, run.yp);
  IDASStolerances(run.ida, relTol, absTol);
  IDASetUserData(run.ida, &data);
  IDASetMaxNumSteps(run.ida, kMaxSteps);
  IDASetLinearSolver(run.ida, run.linear, run.matrix);
  IDASetJacFn(run.ida, DaeJac);
  realtype t = 0.0;
  const int flag = IDASolve(run.ida, tEnd, &t, run.y, run.yp, IDA_NORMAL);
  Report r = run.Finish(flag, started, shape.n);
  IDAGetNumSteps(run.ida, &r.steps);
  IDAGetNumErrTestFails(run.ida, &r.errorTestFailures);
  IDAGetNumNonlinSolvIters(run.ida, &r.newtonIterations);
  IDAGetNumNonlinSolvConvFails(run.ida, &r.newtonFailures);
  IDAGetNumJacEvals(run.ida, &r.jacobians);
  return r;
}

}  // namespace reference
