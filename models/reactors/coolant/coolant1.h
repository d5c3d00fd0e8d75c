// The distributed coolant of a multi-tube plug-flow reactor
// (ZQ_TUBREX_COOLANT1): the coolant flows along NTUBE tubes of length L,
// co-current or counter-current to the process stream, and its molar
// enthalpy H and pressure P (and, in true components, its component flows
// FC(1, c) and enthalpy flow FH(1)) are profiles over the length domain
// XLEN, discretised by the system library's domain and distributions
// through the instance classes of instances.h.  Every derivative along the
// tube is a distribution's DDX divided by L; XLEN has length 1.
//
// Nodes 0 .. ENDNODE (NRANGE; NPOINTS is 1 .. ENDNODE) are XLEN's nodes,
// read from XLEN's end node at every ExecuteAssignments (the build rounds
// settle it).  A domain whose layout was refused keeps ENDNODE 0: every
// branch then writes node 0 only.
//
// The holding reactor (put together outside this library) shares the
// process side per node: T_PROCESS, P_PROCESS, Z_PROCESS, F_PROCESS,
// VF_PROCESS, RHOM_PROCESS, HM_PROCESS, MW_PROCESS.  The coolant enters
// through IN_C and leaves through OUT_C.
//
// Options (letter case ignored):
//  - CTYPE "Co-Cool" (the coolant enters at node 0) or "Counter-Cool" (it
//    enters at ENDNODE).  Any other value, the option type's default
//    "T-Spec" among them, writes no inlet condition (group 1), no energy
//    balance (group 3) and no outlet-port state (group 7); the property
//    sub-models' outlet ties take node 0 under the names of the
//    counter-current case, and the pressure profile rises towards ENDNODE
//    ("ZQ_Eqn108").  The holder sets CTYPE.
//  - TEMPDIFFMODEL "Point" (LMTD(j) = T_PROCESS(j) - T(j)), "LMTD" (the
//    base library's log-mean procedure over the interval j - 1 .. j) or
//    "Approximate-LMTD" (the cube-root mean of the two end differences);
//    node 0 always takes the point difference.
//  - CVALIDPHASES and TRUECOMPS pick the property sub-model array, with one
//    element per node: PVAP ("Vapor-Only"), PLIQ ("Liquid-Only"), PFLASH2
//    ("Vapor-Liquid"), PFLASH3 ("Vapor-Liquid-Liquid"), and in true
//    components (TRUECOMPS "Yes", from the component list's "CHEMISTRY" and
//    "TRUE-COMP" options, with one or two phases only) PELIQ or PEFLASH2,
//    which also bring FC and FH.
//    Only "No" in TRUECOMPS picks PLIQ or PFLASH2 over the electrolyte
//    flashes; the balances take the true components only with one or two
//    phases, so a user's "Yes" with "Vapor-Only" or three phases keeps the
//    fixed composition and the plain sub-models.
//  - PRESOPT "User" leaves the pressure profile (group 6) to the user.
//  - USERQ_FLUX "No": the heat flux is U * LMTD(j).  Any other value: the
//    routine PTXQFLUX_USER gives it node by node; BLOCKID selects one of
//    the callbacks registered in the process (none registered: zero flux;
//    one that refuses: the equation operation returns its negative status
//    at once).  LMTD, DTL, DTR, L_FAC and R_FAC then occur in no equation
//    and are no unknowns.
//
// The balances along the tube (energy, the pressure gradient, and in true
// components the component flows) hold at ENDNODE of the nodes, one per
// x-derivative row of the domain's method but the row that only closes its
// stencils: nodes
// 1 .. ENDNODE under the backward and collocation methods, 0 .. ENDNODE - 1
// under "FFD1" and "FFD2", the nodes but the inlet under "CFD2" and
// "CFD4".  A "BFD1" or "FFD1" balance spans an interval (j - 1 .. j or
// j .. j + 1); it takes a heat flux of a node (the point difference, the
// user's routine) and a generation rate RATEELEC at the node the coolant's
// step over the interval arrives at, so that each step is implicit
// whichever way the coolant runs, and an interval mean ("LMTD",
// "Approximate-LMTD") at the interval's own index.  Every other method's
// balance is the derivative at its node and takes that node's own flux.
// This departs from balances at nodes 1 .. ENDNODE taking node j's flux
// whatever the method and arrangement: counter-currently a "BFD1" step
// would then be explicit against the flow (once it takes up more heat than
// the stream's capacity, U times the perimeter times the step length above
// F c_p, the coolant overshoots the process temperature and the profile
// oscillates), and the forward rows of "FFD1" and "FFD2" would leave node 0
// out of every balance (co-currently the profile would not see its inlet,
// counter-currently node 0 would be undetermined).  Now a uniform process
// temperature gives the two first-order methods and the central ones a
// counter-current profile that is the co-current one mirrored.
//
// In true components the mole fractions sum to one at every node but the
// inlet (where the port's composition stands), and OUT_C's flow and
// composition are the outlet node's ("ZQ_Eqn117", "ZQ_Eqn118"), as with a
// fixed composition they are the inlet's.
//
// In true components the chemistry's every solution ties its enthalpy
// HSOL(k) to H(j); the electrolyte flash makes each equal its H, so the
// ties agree for a chemistry of several solutions.
//
// With USERQ_FLUX "No", MW, VF_IN, RHOM_IN, HM_IN, RHOM and HM occur in no
// equation and are no unknowns.  A standalone coolant's degrees of freedom
// are the IN_C state (flow, enthalpy, pressure, composition, fraction), U,
// L, NTUBE, DIAM_, the process-side profiles, and P_DROP and P_DROP_IN
// (both fixed here).
//
// Divisions by IN_C's flow, by MW and by the phase densities are not
// guarded: a zero gives a non-finite residual, which the host reports by
// model and equation name.  L and DIAM_ given at 0, and IN_C's flow below
// 0 where the port is not connected, are refused before the solve.  The
// only guard is the floor 1e-15 under the sign factors of
// "Approximate-LMTD".
//
// The property sub-models' members, by role:
//   role                         VAPOR  LIQUID  FLASH2  FLASH3      EFLASH
//   temperature, pressure        T, P   T, P    T, P    T, P        T, P
//   mole fractions               Y      X       Z       Z           X (liquid), Z (overall)
//   molar enthalpy               HV     HL      H       H           H
//   enthalpy array (solutions)   -      -       -       -           HSOL
//   molar density                RHOV   RHOL    -       -           RHOL
//   vapour molar density         -      -       RHOV    RHOV        RHOV
//   liquid molar density(ies)    -      -       RHOL    RHOL1/RHOL2 -
//   vapour fraction              -      -       VF      VF          VF
//   liquid fraction(s)           -      -       LF      LF1/LF2     LF
//   generation rates             -      -       -       -           GEN
//   phase option, chemistry      -      -       -       -           VALIDPHASES, CHEMID
//
// Every equation operation decides its branches from the options anew, so
// an option must not change between set-up and evaluation.
#pragma once
#include "framework/framework.h"
#include "models/reactors/coolant/instances.h"
#include "platform/base/electrolyte_models.h"
#include "platform/base/option_types.h"
#include "platform/base/ports.h"
#include "platform/base/property_models.h"
#include "platform/base/three_phase_models.h"
#include "platform/base/variable_types.h"

class ZQ_TUBREX_COOLANT1 : public ZQ_Frame<ZQ_TUBREX_COOLANT1, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TUBREX_COOLANT1(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TUBREX_COOLANT1\t2006.5"; }

  // --- flowsheet-wide constants and limits ---
  ZQ_Global<ZQ_REALPARAMETER> EPS, P_MIN, PI, UCF1, UCF12, UCF13, UCF3, UCF6;
  // --- options ---
  ZQ_VALIDPHASETYPE CVALIDPHASES;
  ZQ_COOLTYPEOPT CTYPE;
  ZQ_TEMPDIFFMODELTYPE TEMPDIFFMODEL;
  ZQ_PRESOPTION PRESOPT;
  // --- the length domain, the profiles over it, and its nodes ---
  ZQ_ZQ_VXLEN XLEN;
  ZQ_ZQ_VH H;
  ZQ_ZQ_VP P;
  ZQ_INTEGERSET NRANGE;
  ZQ_INTEGERSET NPOINTS;
  ZQ_INTEGERPARAMETER ENDNODE;
  // --- the coolant per node, and at its inlet ---
  ZQ_ARRAY_I<ZQ_TEMPERATURE> T;
  ZQ_ARRAY_I<ZQ_ENTH_MOL_LIQ> HL, HL1, HL2;
  ZQ_ARRAY_I<ZQ_ENTH_MOL_VAP> HV;
  ZQ_ARRAY_I<ZQ_ENTH_MASS> HM;
  ZQ_ENTH_MASS HM_IN;
  ZQ_ARRAY_I<ZQ_DENS_MOL> RHO;
  ZQ_ARRAY_I<ZQ_DENS_MASS> RHOM;
  ZQ_DENS_MASS RHOM_IN;
  ZQ_ARRAY_I<ZQ_DENS_MOL_LIQ> RHOL, RHOL1, RHOL2;
  ZQ_ARRAY_I<ZQ_DENS_MOL_VAP> RHOV;
  ZQ_ARRAY_I<ZQ_FRACTION> VF;
  ZQ_FRACTION VF_IN;
  ZQ_ARRAY_I<ZQ_FRACTION> LF, LF1, LF2;
  ZQ_MOLWEIGHT MW;
  ZQ_ARRAY_SI<ZQ_MOLEFRACTION> Z;
  ZQ_ARRAY_I<ZQ_FLOW_MOL> F;
  // --- the process stream per node, shared with the holder ---
  ZQ_ARRAY_I<ZQ_TEMPERATURE> T_PROCESS;
  ZQ_ARRAY_I<ZQ_PRESSURE> P_PROCESS;
  ZQ_ARRAY_SI<ZQ_MOLEFRACTION> Z_PROCESS;
  ZQ_ARRAY_I<ZQ_FLOW_MOL> F_PROCESS;
  ZQ_ARRAY_I<ZQ_FRACTION> VF_PROCESS;
  ZQ_ARRAY_I<ZQ_DENS_MASS> RHOM_PROCESS;
  ZQ_ARRAY_I<ZQ_ENTH_MASS> HM_PROCESS;
  ZQ_ARRAY_I<ZQ_MOLWEIGHT> MW_PROCESS;
  // --- heat transfer and geometry ---
  ZQ_ARRAY_I<ZQ_TEMP_DIFF> DTL, DTR;
  ZQ_ARRAY_I<ZQ_NOTYPE> L_FAC, R_FAC;
  ZQ_PRESS_DIFF P_DROP;
  ZQ_PRESS_DIFF P_DROP_IN;
  ZQ_HEAT_TRANS_COEFF U;
  ZQ_ARRAY_I<ZQ_LENGTH> DIAM_;
  ZQ_LENGTH L;
  ZQ_ARRAY_I<ZQ_LENGTH> L_PROFILE;
  ZQ_ARRAY_I<ZQ_HEAT_FLUX> Q_FLUX;
  ZQ_CONSTANT NTUBE;
  ZQ_LENGTH DX;  // registered only
  ZQ_ARRAY_I<ZQ_TEMP_DIFF> LMTD;
  ZQ_DENS_MOL RHO_OUT;
  ZQ_FRACTION VF_OUT;
  // --- the user heat-flux routine ---
  ZQ_YESNO USERQ_FLUX;
  ZQ_STRINGPARAMETER BLOCKID;
  ZQ_INTEGERPARAMETER ICOOL_TYPE;
  ZQ_INTEGERPARAMETER NREALQ;
  ZQ_INTEGERPARAMETER NINTQ;
  ZQ_INTEGERPARAMETER NIWORKQ;
  ZQ_INTEGERPARAMETER NRWORKQ;
  ZQ_ARRAY_I<ZQ_NOTYPE> REALQ;
  ZQ_INTEGERSET ZQ_REALQ_SET1;
  ZQ_ARRAY_I<ZQ_NOTYPE> INTQ;
  ZQ_INTEGERSET ZQ_INTQ_SET1;
  // --- electrolyte chemistry ---
  ZQ_YESNO TRUECOMPS;
  ZQ_ARRAY_SI<ZQ_REACTION> RATEELEC;
  ZQ_STRINGPARAMETER CHEMID;
  ZQ_STRINGSET GLOBALCHEM;
  ZQ_STRINGSET SIMAPP;
  ZQ_STRINGPARAMETER SSIMAPP;
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;
  // --- component and enthalpy flows of the true-component coolant ---
  ZQ_ARRAY_IS<ZQ_ZQ_VFC> FC;
  ZQ_INTEGERSET ZQ_FC_SET1;
  ZQ_ARRAY_I<ZQ_ZQ_VFH> FH;
  ZQ_INTEGERSET ZQ_FH_SET1;
  // --- ports ---
  ZQ_MATERIALPORT IN_C;
  ZQ_MATERIALPORT OUT_C;
  // --- property sub-models, one element per node or none (each set
  // declared after its array, registered before it) ---
  ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR> PVAP;
  ZQ_INTEGERSET ZQ_PVAP_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LIQUID, ZQ_PROPS_LIQUID> PLIQ;
  ZQ_INTEGERSET ZQ_PLIQ_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> PELIQ;
  ZQ_INTEGERSET ZQ_PELIQ_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2> PFLASH2;
  ZQ_INTEGERSET ZQ_PFLASH2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> PEFLASH2;
  ZQ_INTEGERSET ZQ_PEFLASH2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH3, ZQ_PROPS_FLASH3> PFLASH3;
  ZQ_INTEGERSET ZQ_PFLASH3_SET1;

  // The sum over the component list of Z(c, j), j the iterator's node.
  double Sigma332904776(const ZQ_IntegerSetIter& node);

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);

  void starts(vandor::Starter& s) {
    s.alone("followed, the true components' profiles took 21 iterations instead of 17 and missed the fixed "
            "composition's");
  }
  VR_EQUATIONS;

 private:
  template <class M>
  void userFlux(M& m);
  // 1 when the coolant is treated in true components (FC and FH exist).
  int trueComponentCount();
};
