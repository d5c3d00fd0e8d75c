// The cell-based coolant of a multi-tube plug-flow reactor
// (ZQ_TUBREX_COOLANT): the coolant enters through IN_C, passes NPTS equal
// cells of length DX one after the other and leaves through OUT_C.  In each
// cell it takes up the duty Q that the tubes pass to it, from U, the tube
// wall area of the cell over NTUBE tubes (PI * DIAM * DX each) and a
// driving force LMTD.  Points 0 .. NPTS (NRANGE) are the cell boundaries
// along the coolant: T, P and H are the coolant state there, point 0 the
// inlet and point NPTS the outlet.  T_CELL and T_PROF run over the same
// indices along the process: T_CELL(k) is the process temperature at
// process boundary k, supplied by the holding reactor, and T_PROF(k) the
// coolant temperature there.  Cells 1 .. NPTS (NPOINTS): P_DROP and P_DROPR
// per coolant cell, Q, LMTD and H_DIFF per process cell; coolant cell i
// lies on process cell i ("Co-Cool") or on process cell NEND - i
// ("Counter-Cool"), NEND = NPTS + 1.  Options (letter case ignored): CTYPE,
// TEMPDIFFMODEL ("Point" or "LMTD"), CVALIDPHASES (the property sub-model at
// every point); every equation operation decides the branches from them
// anew, so an option must not change between set-up and evaluation.  What a
// holder gives and what the equations leave out: models/reactors/README.md.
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
