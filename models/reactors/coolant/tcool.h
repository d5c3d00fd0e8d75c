// The two fixed-temperature coolant sides of a plug-flow reactor.  Both are
// sub-models with no ports of a reactor put together outside this library:
// the process temperatures, the heat fluxes or duties and the node or cell
// count are members that the holding reactor links with its own.
// ZQ_TUBREX_TCOOL1 gives the heat flux from the process stream at every
// node 0 .. NPTS (NRANGE) from one heat-transfer coefficient U and a coolant
// temperature chosen by CTYPE (letter case ignored): "TCool-Spec", one
// coolant temperature T_COOL for every node; "TCool-Prof", a coolant
// temperature profile T_COOL_, one per node.  ZQ_TUBREX_TCOOL splits the
// reactor into NPTS equal cells of length DX and gives each cell's
// process-side duty Q(i) from U, the heat-transfer area of the cell over
// all NTUBE tubes (PI * DIAM * DX each) and the difference between the
// cell's mean process temperature and the one coolant temperature T_COOL;
// the boundary before cell 1 is the process inlet T_CELL0.  Both decide
// their equations from the options anew in every equation operation, so an
// option must not change between set-up and evaluation.  What the holder
// gives and what the equations leave out: models/reactors/README.md.
#pragma once
#include "framework/framework.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"

class ZQ_TUBREX_TCOOL1 : public ZQ_Frame<ZQ_TUBREX_TCOOL1, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TUBREX_TCOOL1(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TUBREX_TCOOL1\t2006.5"; }

  ZQ_INTEGERPARAMETER NPTS;
  ZQ_INTEGERSET NRANGE;
  ZQ_COOLTYPEOPT CTYPE;
  // Shared with the holder, one per node.
  ZQ_ARRAY_I<ZQ_TEMPERATURE> T_PROCESS;
  ZQ_ARRAY_I<ZQ_HEAT_FLUX> Q_FLUX;
  ZQ_HEAT_TRANS_COEFF U;
  // The coolant: one temperature, or a profile.
  ZQ_TEMPERATURE T_COOL;
  ZQ_ARRAY_I<ZQ_TEMPERATURE> T_COOL_;

  template <class R>
  void members(R& r) {
    r(NPTS, "NPTS", "Number of cells");
    r(NRANGE, "NRANGE", nullptr);
    r(CTYPE, "CTYPE", "Type of Heating Option Used");
    r(T_PROCESS, "T_PROCESS", "Process side tempeature");
    r(Q_FLUX, "Q_FLUX", "Heat flux from process stream");
    r(U, "U", "Heat transfer coefficient");
    r(T_COOL, "T_COOL", "Coolant temperature");
    r(T_COOL_, "T_COOL_", "Coolant temperature");
  }
  void dims() {
    T_PROCESS.SetDim(NRANGE);
    Q_FLUX.SetDim(NRANGE);
    T_COOL_.SetDim(NRANGE);
  }
  template <class A>
  void assignments(A& a) {
    a(1, NRANGE, ZQ_IntSetValue(0, NPTS.v()));
    a(2, T_COOL.SPEC(), ZQ_Fixed);
  }

  VR_EQUATIONS;
};

class ZQ_TUBREX_TCOOL : public ZQ_Frame<ZQ_TUBREX_TCOOL, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TUBREX_TCOOL(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TUBREX_TCOOL\t2006.5"; }

  // Flowsheet-wide constants.
  ZQ_Global<ZQ_REALPARAMETER> PI;
  ZQ_Global<ZQ_REALPARAMETER> UCF6;
  ZQ_INTEGERPARAMETER NPTS;
  ZQ_INTEGERSET NPOINTS;
  // Shared with the holder: the process inlet, the cell temperatures and
  // the cell duties.
  ZQ_TEMPERATURE T_CELL0;
  ZQ_ARRAY_I<ZQ_TEMPERATURE> T_CELL;
  ZQ_ARRAY_I<ZQ_ENTHFLOW> Q;
  ZQ_HEAT_TRANS_COEFF U;
  ZQ_TEMPERATURE T_COOL;
  // Geometry.
  ZQ_LENGTH DIAM;
  ZQ_CONSTANT NTUBE;
  ZQ_LENGTH L;
  ZQ_LENGTH DX;

  template <class R>
  void members(R& r) {
    r(PI, "PI", nullptr);
    r(UCF6, "UCF6", nullptr);
    r(NPTS, "NPTS", "Number of cells");
    r(NPOINTS, "NPOINTS", nullptr);
    r(T_CELL0, "T_CELL0", "Process side inlet tempeature");
    r(T_CELL, "T_CELL", "Process side tempeature");
    r(Q, "Q", "Process side duty");
    r(U, "U", "Heat transfer coefficient");
    r(T_COOL, "T_COOL", "Coolant temperature");
    r(DIAM, "DIAM", "Reactor diameter");
    r(NTUBE, "NTUBE", "Number of tubes");
    r(L, "L", "Reactor length");
    r(DX, "DX", nullptr);
  }
  void dims() {
    T_CELL.SetDim(NPOINTS);
    Q.SetDim(NPOINTS);
  }
  template <class A>
  void globalDefaults(A& a) {
    a(1, *PI, 3.141593);  // as the flowsheet has always had it, not full precision
    a(2, *UCF6, 0.0036);
  }
  template <class A>
  void assignments(A& a) {
    // The tubes' size and count are only ever above 0.
    DIAM.RequireAboveLower(), L.RequireAboveLower(), DX.RequireAboveLower();
    NTUBE.RequireNotNegative(true), NTUBE.RequireAboveLower();
    a(3, NPOINTS, ZQ_IntSetValue(1, NPTS.v()));
    a(4, U.SPEC(), ZQ_Fixed);
    a(5, T_COOL.SPEC(), ZQ_Fixed);
  }

  VR_EQUATIONS;
};
