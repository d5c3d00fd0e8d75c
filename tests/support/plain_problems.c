/*
 * Evaluates a stagewise column and a chain of tanks on arrays the caller owns, the tanks both as
 * an ODE and as a DAE. Each rate or residual function has a Jacobian that differentiates it by
 * hand and passes its entries singly to `put`, so a change to one needs the same change in the
 * other. Nothing is kept between calls, so they may come in any order.
 */
#include "tests/support/plain_problems.h"

#include <math.h>

PlainColumn PlainColumnPublished(void) {
  PlainColumn c;
  c.alpha = 1.6;
  c.reflux = 3.0;
  c.feed = 2.0;
  c.xFeed = 0.5;
  c.distillate = 1.0;
  c.holdCondenser = 0.5;
  c.holdTray = 0.25;
  c.holdReboiler = 0.1;
  c.feedStage = 17;
  return c;
}

double PlainColumnVapour(const PlainColumn* c, double x) { return c->alpha * x / (1.0 + (c->alpha - 1.0) * x); }

/* Quotient rule on PlainColumnVapour: at alpha 1.6 and x = 0.5, d is 1.3 and the slope 1.6 / 1.69,
   about 0.947. */
static double vapourSlope(const PlainColumn* c, double x) {
  const double d = 1.0 + (c->alpha - 1.0) * x;
  return c->alpha / (d * d);
}

/* Constant molar overflow of a saturated-liquid feed: the reflux above the
 * feed, the reflux and the feed below it, the boil-up everywhere. */
typedef struct {
  double above, below, vapour, bottoms;
} Flows;

/* The published column gives above 3, below 5, vapour 4 and bottoms 1; below = vapour + bottoms
   keeps the reboiler's holdup constant. */
static Flows flowsOf(const PlainColumn* c) {
  Flows f;
  f.above = c->reflux * c->distillate;
  f.below = f.above + c->feed;
  f.vapour = f.above + c->distillate;
  f.bottoms = c->feed - c->distillate;
  return f;
}

static double holdupOf(const PlainColumn* c, int i) {
  if (i == 0) return c->holdCondenser;
  if (i == kColumnStages - 1) return c->holdReboiler;
  return c->holdTray;
}

void PlainColumnRates(const PlainColumn* c, const double* x, double* dxdt) {
  const Flows f = flowsOf(c);
  const int n = kColumnStages, feed = c->feedStage - 1;
  double y[kColumnStages];
  for (int i = 0; i < n; ++i) y[i] = PlainColumnVapour(c, x[i]);
  /* Reflux and distillate both leave at x[0] and add up to the vapour, hence the single factor. */
  dxdt[0] = f.vapour * (y[1] - x[0]);
  for (int i = 1; i < n - 1; ++i) {
    /* The feed stage receives the reflux alone from above but passes on reflux and feed, hence
       `<=` here and `<` for the outflow. Only inner stages get the feed, so feedStage must lie in
       2 to 31. */
    const double in = (i <= feed ? f.above : f.below) * x[i - 1] + (i == feed ? c->feed * c->xFeed : 0.0);
    dxdt[i] = in - (i < feed ? f.above : f.below) * x[i] - f.vapour * (y[i] - y[i + 1]);
  }
  dxdt[n - 1] = f.below * x[n - 2] - f.bottoms * x[n - 1] - f.vapour * y[n - 1];
  /* Until here the entries are component flows; the holdup turns them into fraction rates. */
  for (int i = 0; i < n; ++i) dxdt[i] /= holdupOf(c, i);
}

void PlainColumnJacobian(const PlainColumn* c, const double* x, PlainBandPut put, void* band) {
  const Flows f = flowsOf(c);
  const int n = kColumnStages, feed = c->feedStage - 1;
  double dy[kColumnStages];
  for (int i = 0; i < n; ++i) dy[i] = vapourSlope(c, x[i]);
  put(band, 0, 0, -f.vapour / c->holdCondenser);
  put(band, 0, 1, f.vapour * dy[1] / c->holdCondenser);
  for (int i = 1; i < n - 1; ++i) {
    const double m = c->holdTray;
    put(band, i, i - 1, (i <= feed ? f.above : f.below) / m);
    put(band, i, i, (-(i < feed ? f.above : f.below) - f.vapour * dy[i]) / m);
    put(band, i, i + 1, f.vapour * dy[i + 1] / m);
  }
  put(band, n - 1, n - 2, f.below / c->holdReboiler);
  put(band, n - 1, n - 1, (-f.bottoms - f.vapour * dy[n - 1]) / c->holdReboiler);
}

/* Stays within 0.5 to 1.5, clear of the zero level where the Jacobians divide by zero. */
double PlainTanksStartLevel(int i) { return 1.0 + 0.5 * sin(0.37 * i); }

void PlainTanksRates(const PlainTanks* p, const double* h, double* dhdt) {
  double in = p->fin;
  for (int i = 0; i < p->tanks; ++i) {
    const double out = p->k * sqrt(h[i]);
    dhdt[i] = in - out;
    in = out;
  }
}

void PlainTanksJacobian(const PlainTanks* p, const double* h, PlainBandPut put, void* band) {
  for (int i = 0; i < p->tanks; ++i) {
    const double slope = 0.5 * p->k / sqrt(h[i]);
    put(band, i, i, -slope);
    if (i + 1 < p->tanks) put(band, i + 1, i, slope);
  }
}

void PlainTanksResiduals(const PlainTanks* p, const double* y, const double* yp, double* r) {
  for (int i = 0; i < p->tanks; ++i) {
    const int h = 2 * i, f = h + 1;
    /* For the second tank h is 2, so y[1] is the first tank's outflow. */
    const double in = i == 0 ? p->fin : y[h - 1];
    r[h] = yp[h] - (in - y[f]);
    r[f] = y[f] - p->k * sqrt(y[h]);
  }
}

void PlainTanksDaeJacobian(const PlainTanks* p, const double* y, double cj, PlainBandPut put, void* band) {
  for (int i = 0; i < p->tanks; ++i) {
    const int h = 2 * i, f = h + 1;
    /* Only the level rows contain y', so cj appears nowhere else. */
    put(band, h, h, cj);
    if (i > 0) put(band, h, h - 1, -1.0);
    put(band, h, f, 1.0);
    put(band, f, f, 1.0);
    put(band, f, h, -0.5 * p->k / sqrt(y[h]));
  }
}
