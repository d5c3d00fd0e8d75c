/* Dynamic problems written out by hand in plain C, for integrators other
 * than the host's to run beside it: the same equations as the published
 * column of published_column.h and the tank chain of tank_chain.h,
 * with their analytic Jacobians in band form. */
#ifndef VANDOR_TESTS_SUPPORT_PLAIN_PROBLEMS_H
#define VANDOR_TESTS_SUPPORT_PLAIN_PROBLEMS_H

#ifdef __cplusplus
extern "C" {
#endif

/* The 32-stage binary column of constant relative volatility and constant
 * molar overflow: stage 1 the total condenser, stage 32 the reboiler, the
 * feed on stage `feedStage`; x the liquid's mole fraction of the light
 * component on each stage, one time unit a minute. */
enum { kColumnStages = 32 };
typedef struct {
  double alpha;      /* relative volatility */
  double reflux;     /* reflux ratio L / D */
  double feed;       /* feed flow, mol/min */
  double xFeed;      /* its light fraction */
  double distillate; /* mol/min */
  double holdCondenser, holdTray, holdReboiler; /* mol */
  int feedStage;     /* from the top, the condenser stage 1 */
} PlainColumn;

/* The published column: alpha 1.6, reflux ratio 3, 2 mol/min of x = 0.5
 * on stage 17, distillate 1, holdups 0.5, 0.25 and 0.1. */
PlainColumn PlainColumnPublished(void);
/* The vapour in equilibrium with liquid x. */
double PlainColumnVapour(const PlainColumn* c, double x);
/* dx/dt at x (both kColumnStages long). */
void PlainColumnRates(const PlainColumn* c, const double* x, double* dxdt);
/* d(dx_i/dt)/dx_j for |i - j| <= 1: band(i, j) is set through `put`. */
typedef void (*PlainBandPut)(void* band, int row, int col, double value);
void PlainColumnJacobian(const PlainColumn* c, const double* x, PlainBandPut put, void* band);

/* The tank chain: dH_i/dt = F_{i-1} - F_i, F_i = K sqrt(H_i), F_0 = fin. */
typedef struct {
  int tanks;
  double k, fin;
} PlainTanks;
double PlainTanksStartLevel(int i); /* i from 1 */
/* As an ODE in the levels: dH/dt at H (band: the diagonal and one below). */
void PlainTanksRates(const PlainTanks* p, const double* h, double* dhdt);
void PlainTanksJacobian(const PlainTanks* p, const double* h, PlainBandPut put, void* band);
/* As the DAE of the flowsheet, unknowns (H_1, F_1, H_2, F_2, ...):
 * residuals at (y, y'), and dF/dy + cj dF/dy' (one band each side). */
void PlainTanksResiduals(const PlainTanks* p, const double* y, const double* yp, double* r);
void PlainTanksDaeJacobian(const PlainTanks* p, const double* y, double cj, PlainBandPut put, void* band);

#ifdef __cplusplus
}
#endif

#endif
