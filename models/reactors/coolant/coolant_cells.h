// The cell-based coolant of a multi-tube plug-flow reactor
// (ZQ_TUBREX_COOLANT): the coolant enters through IN_C, passes NPTS equal
// cells of length DX one after the other and leaves through OUT_C.  In each
// cell it takes up the duty Q that the tubes pass to it, from U, the tube
// wall area of the cell over NTUBE tubes (PI * DIAM * DX each) and a
// driving force LMTD.
//
// Points 0 .. NPTS (NRANGE) are the cell boundaries along the coolant:
// T, P and H are the coolant state there, point 0 the inlet and point NPTS
// the outlet.  T_CELL and T_PROF run over the same indices along the
// process: T_CELL(k) is the process temperature at process boundary k,
// supplied by the holding reactor (no equation of this model ties it), and
// T_PROF(k) the coolant temperature there.  Cells 1 .. NPTS (NPOINTS):
// P_DROP and P_DROPR per coolant cell, Q, LMTD and H_DIFF per process
// cell; coolant cell i lies on process cell i ("Co-Cool") or on process
// cell NEND - i ("Counter-Cool"), NEND = NPTS + 1.
//
// Options (letter case ignored):
//  - CTYPE "Co-Cool" or "Counter-Cool"; any other value leaves the
//    profile, the enthalpy balances and the driving force without
//    equations (groups 2, 7 and 8);
//  - TEMPDIFFMODEL "Point" (T_CELL(k) minus the coolant leaving the cell)
//    or "LMTD" (the base library's log-mean procedure).  Any other value,
//    "Approximate-LMTD" among them, gives no driving-force equation: LMTD
//    is then tied by nothing and the system is one equation short per
//    cell, which the assembly reports by naming LMTD(k);
//  - CVALIDPHASES picks the property sub-model at every point: PVAP
//    ("Vapor-Only"), PLIQ ("Liquid-Only"), PFLASH2 ("Vapor-Liquid") or
//    PFLASH3 ("Vapor-Liquid-Liquid"); RHO is the outlet's molar density.
//
// The pressure falls by PT_DROP / NPTS in every cell; P_DROPR is what the
// ramped-minimum procedure makes of that drop at the cell pressure and
// P_MIN.  OUT_C's port fraction occurs in no equation, so it is no unknown
// of this model.  The phase densities at the outlet divide unguarded in
// the two-phase and three-phase density ties: a zero gives a non-finite
// residual, reported by equation name.  NPTS has no default of its own;
// fewer than one cell is refused when the equations are set up.
//
// What a holder (or a user of the coolant alone) gives: IN_C's F, T, P and
// Z (no equation reads IN_C.H: the inlet point takes T, its enthalpy
// follows from the property sub-model), the process temperatures T_CELL(0)
// to T_CELL(NPTS) ("Point" reads T_CELL(1) to T_CELL(NPTS) only: each
// cell's difference takes the process at its far end), NTUBE, DIAM and L;
// PT_DROP and U are fixed by default, their values to check; the options
// and NPTS.  The solve tests of
// tests/models/reactors/coolant_cells_test.cpp give exactly that.
//
// Every equation operation decides the branches from the options anew, so
// an option must not change between set-up and evaluation.
//
// A given PT_DROP at or above a given IN_C.P is refused before any solve:
// the coolant would leave at no pressure.
#pragma once
#include "framework/framework.h"
#include "platform/base/option_types.h"
#include "platform/base/ports.h"
#include "platform/base/property_models.h"
#include "platform/base/three_phase_models.h"
#include "platform/base/variable_types.h"

class ZQ_TUBREX_COOLANT : public ZQ_Frame<ZQ_TUBREX_COOLANT, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TUBREX_COOLANT(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TUBREX_COOLANT\t2006.5"; }

  // --- flowsheet-wide constants and limits ---
  ZQ_Global<ZQ_REALPARAMETER> EPS, P_MIN, PI, UCF1, UCF12, UCF13, UCF3, UCF6;
  // --- options and index sets ---
  ZQ_VALIDPHASETYPE CVALIDPHASES;
  ZQ_INTEGERPARAMETER NPTS;
  ZQ_INTEGERPARAMETER NEND;
  ZQ_INTEGERSET NPOINTS;
  ZQ_INTEGERSET NRANGE;
  ZQ_COOLTYPEOPT CTYPE;
  ZQ_TEMPDIFFMODELTYPE TEMPDIFFMODEL;
  // --- coolant state per point, drops and duties per cell ---
  ZQ_ARRAY_I<ZQ_ENTH_MOL> H;
  ZQ_ARRAY_I<ZQ_ENTH_MOL> H_DIFF;
  ZQ_ARRAY_I<ZQ_PRESSURE> P;
  ZQ_ARRAY_I<ZQ_PRESS_DIFF> P_DROP;
  ZQ_ARRAY_I<ZQ_PRESS_DIFF> P_DROPR;
  ZQ_ARRAY_I<ZQ_TEMPERATURE> T;
  ZQ_ARRAY_I<ZQ_TEMPERATURE> T_CELL;
  ZQ_ARRAY_I<ZQ_ENTHFLOW> Q;
  ZQ_ARRAY_I<ZQ_TEMPERATURE> T_PROF;
  ZQ_PRESS_DIFF PT_DROP;
  // --- heat transfer and geometry ---
  ZQ_HEAT_TRANS_COEFF U;
  ZQ_LENGTH DIAM;
  ZQ_LENGTH L;
  ZQ_CONSTANT NTUBE;
  ZQ_LENGTH DX;
  ZQ_ARRAY_I<ZQ_TEMP_DIFF> LMTD;
  ZQ_DENS_MOL RHO;
  // --- ports ---
  ZQ_MATERIALPORT IN_C;
  ZQ_MATERIALPORT OUT_C;
  // --- property sub-models, one array with an element per point (each
  // set declared after its array, registered before it) ---
  ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR> PVAP;
  ZQ_INTEGERSET ZQ_PVAP_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LIQUID, ZQ_PROPS_LIQUID> PLIQ;
  ZQ_INTEGERSET ZQ_PLIQ_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2> PFLASH2;
  ZQ_INTEGERSET ZQ_PFLASH2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH3, ZQ_PROPS_FLASH3> PFLASH3;
  ZQ_INTEGERSET ZQ_PFLASH3_SET1;

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);
  // The start walk's own order (boundary/starts.h, coolant_cells.cpp).
  void starts(vandor::Starter& s);

  VR_EQUATIONS;
};
