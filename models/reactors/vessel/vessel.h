// Reactor vessel (ZQ_REACTORBASE2): the forward inlet mixer's mixed feed
// (FIN, ZIN, HIN, PIN from IN_F) held as the contents of a stirred tank
// ("CSTR"), an instantaneous reactor or a plug-flow section ("PFR"), with a
// product port OUT_P, a water-decant port OUT_WD, heat and control ports,
// an electrolyte chemistry in true components (TRUECOMPS) and sixteen
// property sub-model arrays.
//
// Property sub-models.  The contents are described by exactly one
// sub-model, chosen by VALIDPHASES and, for "Liquid-Only" and
// "Vapor-Liquid", by TRUECOMPS; a plug-flow section fed by two or more
// streams (RTYPE "PFR", NS > 1) also holds one inlet sub-model of the same
// kind, which evaluates the mixed feed.  Each array has element 1 or none,
// as its presence set ZQ_<array>_SET1 says; the assignments size the sets
// and the tie blocks repeat the same test (Present) without reading them.
//
//   phases                   TRUECOMPS  inlet      contents   element type
//   "Vapor-Only"             any        PVAPI      PVAP       ZQ_PROPS_VAPOR
//   "Liquid-Only"            "No"       PLIQI      PLIQ       ZQ_PROPS_LIQUID
//   "Liquid-Only"            "Yes"      PELIQI     PELIQ      ZQ_PROPS_EFLASH
//   "Liquid-FreeWater"       any        PLIQWI     PLIQW      ZQ_PROPS_LWE
//   "Vapor-Liquid"           "No"       PFLASH2I   PFLASH2    ZQ_PROPS_FLASH2
//   "Vapor-Liquid"           "Yes"      PEFLASH2I  PEFLASH2   ZQ_PROPS_EFLASH
//   "Vapor-Liquid-Liquid"    any        PFLASH3I   PFLASH3    ZQ_PROPS_FLASH3
//   "Vapor-Liquid-FreeWater" any        PFLASH2WI  PFLASH2W   ZQ_PROPS_FLASH2W
//
// Ties (groups 1 to 164, "ZQ_Eqn10" to "ZQ_Eqn173"): each equates a
// sub-model member with the vessel's variable of the same meaning,
// residual member - variable.  The sub-models' members by role, under the
// names they carry here:
//   ZQ_PROPS_VAPOR    composition Y, enthalpy HV, density RHOV, T, P;
//   ZQ_PROPS_LIQUID   composition X, enthalpy HL, density RHOL, T, P
//                     (not its MWL: the liquid-only contents' molar
//                     weight is PLIQ(1).MWL, and the vessel's own MWL is
//                     in no equation; a holder reading the product's
//                     molar weight, a pump's curve over the mass flow,
//                     reads PLIQ(1).MWL);
//   ZQ_PROPS_LWE, ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH3, ZQ_PROPS_FLASH2W
//                     their own names (Z, X, X1, X2, Y, LF, LF1, LF2, VF,
//                     H, HL, HL1, HL2, HV, RHOL, RHOL1, RHOL2, RHOV, MWL,
//                     MWL1, MWL2);
//   ZQ_PROPS_EFLASH   the inlet's composition and enthalpy are its input
//                     pair ZA, HA; the contents' overall composition and
//                     enthalpy its mixture pair Z, H; the liquid-only
//                     contents tie its liquid pair X, HL; LF, VF, Y, RHOL,
//                     RHOV, MWL and GEN keep their names.
// The feed connection's availability is its FRAC, a port's connection
// flag its LINKED.  A composition tie runs over the element's components
// also in the vessel's list, so lists that share nothing leave the scalar
// ties only.
//
// Blocks 165 to 179 ("ZQ_Eqn174" to "ZQ_Eqn329"): the single-phase
// enthalpy, the two-liquid mixing (BETA), the tank volume, the stirred
// tank's balances and holdups, the product and outlet availability, the
// energy balance, the duty by HEATOPT, the heat ports, the pressure and its
// drop, the tank's geometry and the port ties.  The rows the basic vessel
// writes alike come from models/common/tank_statements.h and,
// for the plug flow, plug_flow_statements.h there.
//
// Degrees of freedom of the stirred tank ("CSTR"), beside the feeds:
//   - FOUT and ZOUT(c) have no equation: they are the stream that feeds
//     the contents, for a model built on the vessel; a holder of the vessel
//     alone fixes them, normally at the mixed feed FIN, ZIN.  In a plant a
//     feed step reaches the contents only where FOUT and ZOUT(c) follow
//     FIN and ZIN(c): join them by signals (Flowsheet::ConnectSignal),
//     since fixed values keep the stream they were given;
//   - L and DIAM; the heat option's inputs ("Constant duty": QR, fixed by
//     the assignments unless heat streams enter IN_HS while OUT_HS is not
//     connected, when QR is free and OUT_HS.Q is 0);
//   - pressure: with PDRIVEN, P = PIN - P_DROP and P_DROP from the fixed
//     P_DROPR; "Liquid-Only" and "Liquid-FreeWater" have P fixed; other
//     contents have P free, P_DROPR following it;
//   - OUT_P's (and OUT_WD's) variables when the port is not connected;
//   - at steady state the holdups MC(c), E are free.  The vent and
//     overflow characteristics are flat at normal levels and pressures, so
//     with the product flow fixed the steady system is square but
//     singular: fix LEVEL for liquid-bearing contents (and P for
//     two-phase contents not pressure driven), P for "Vapor-Only", and
//     leave the product flow free; pressure driven two-phase contents also
//     free VF_OUT, which must match the equilibrium;
//   - a dynamic run on the apparent basis starts from given MC(c) and E
//     (specification 2 from the assignments: n + 1 initial conditions for
//     n + 1 states); on the true basis see below.
// The liquid-only tank's overflow band lies above V for the default
// negative DEL_VU, so a filled tank settles with VL slightly above V.
// A given level above the vessel's top, a fixed P_DROPR at or above the
// given feed pressure and a given duty against the medium's temperature
// are refused before any solve, as the basic vessel's (reactor_base.h).
// The stirred tank holds what its volume holds (tank_statements.h): an
// answer is refused where its liquid passes V (liquid contents: past the
// overflow's band), or fills V below its contents' bubble point (their
// flash's VFW below 0) while vapour still leaves; full at its bubble
// point, the vapour it lets go the equilibrium's, it is no fault.
//
// The start of contents with two liquids or free water (beside a vapour
// or not), of every type, of a stirred tank with two phases (either
// basis) and of a liquid tank on the true basis where the duty is known:
// its flash at the mix of the feeds and the enthalpy they bring with the
// duty (both liquids apart as the package splits them,
// entering_starts.h), with two phases the specified phase outflows
// FV_OUTR, FL_OUTR in that flash's split of what enters (pressure driven:
// P first, shot on the drop's ramp, then F_OUT at what enters and VF_OUT
// at the split), the rest in the walk's order from there; the
// pass-through types' T (and a plug flow's P before it) shot on their
// balances (vessel.cpp).
// Under "LMTD" the medium starts leaving as it enters (TMED_OUT at
// TMED_IN), so that neither end of the log mean starts at zero.
//
// H_OUT is the contents' molar enthalpy, the contents sub-model's at T and
// P (the stirred tank's E = M H_OUT).  The product's is OUT_P.H: the same
// for single-phase contents, but for two phases the stirred tank's product
// mixes its phase outflows, OUT_P.H F_OUT = FL_OUT HL + FV_OUT HV, which
// is H_OUT only where the outflows leave in the holdup's own split.
//
// The instantaneous type ("Instantaneous") holds no contents: its product
// is FOUT, ZOUT at once, with the mixed feed's enthalpy and the duty
// (H_OUT = (FIN HIN + Q) / F_OUT), the contents sub-model giving T at
// H_OUT and P, and AV_OUT the largest FRAC of the feeds.  It has no state.
//
// The plug-flow type ("PFR") is a pure transport delay: V (the cylinder
// of DIAM and L) is the volume that entered during the last TAU hours,
// and the feed's composition and enthalpy reach the outlet TAU later
// (ZDELAY, HDELAY; the energy balance takes HDELAY).  FVOL = FIN / RHOIN,
// RHOIN from the feed port's molar volume with one feed, otherwise from
// the inlet sub-model (its phases, or its density directly for a single
// phase).  Units: TAU is in hours; time and the delays' spans are in
// model time units, TIMESCALER (seconds per unit) converting.  Every
// delay stands outside the run-time conditionals, as the integrator
// numbers a model's delays by the order in which it evaluates them.
//
// Degrees of freedom of the two types, beside the feed ports: FOUT and
// ZOUT(c) (no equation ties them to the feed: a model built on the vessel
// does, a holder of the vessel alone fixes them at FIN, ZIN); DIAM and L
// (PFR); the heat option's inputs; for "Instantaneous" P, which the
// assignments fix (at 1.01325 bar unless given): the product's state, its
// flash included, is at P, not at the feed's pressure, and the drop
// P_DROP = PIN - P (and P_DROPR) follows.  Give P the feed's pressure for
// a product at the feed's own state.  A plug flow's P follows the feed's
// pressure less its fixed drop P_DROPR (0 by default).
//
// A plug-flow run starts at time 0: the rows read the absolute time
// ("ZQ_If35", "ZQ_Eqn241"), and FVOL0, the flow delayed by the whole
// elapsed time, is the flow at the start.  Start from a steady state: the
// solution mode (PSOLMODE: 1 in steady and initialisation solves, 2 in
// integration steps) holds VCUM at 0 there ("ZQ_Eqn236") and integrates
// FVOL in the steps ("ZQ_Eqn237"), so "ZQ_If34" switches just after the
// start and "ZQ_If35" where the elapsed time reaches TAU; the run summary
// names both.  VCUM (specification 2 from the assignments) may instead be
// given at 0.  An initial flow at or below EPS makes TAU = V / EPS: the
// delays then reach before the start and read the value there.
//
// The true-component basis of an electrolyte chemistry (TRUECOMPS "Yes").
// The assignments choose it when, tested in this order, the list asks for
// true components (SSIMAPP "Yes"), names a chemistry (GLOBALCHEM neither
// {"<none>"} nor empty) and VALIDPHASES is "Liquid-Only" or
// "Vapor-Liquid"; it frees MC(c) and E and gives a stirred tank's T
// specification 2.  Otherwise TRUECOMPS is "No", T free and E
// specification 2.  On this basis:
//   - a stirred tank accumulates the true holdups MCP(c), a fictitious
//     controller KTC M GEN(c) feeding back ("ZQ_Eqn192", "ZQ_Eqn202"), and
//     ties the apparent holdups to them, MC(c) = MCP(c) (1 + GEN(c)) +
//     TOL_MCP GEN(c) ("ZQ_Eqn193", "ZQ_Eqn203"); the holdup ties and
//     closures are the apparent ones;
//   - the pass-through types give the product from the true total flow,
//     F_OUT = F_T (1 - sum GEN), F_OUT Z_OUT(c) = F_T (ZOUT(c) - GEN(c)),
//     FOUT = F_T, in place of F_OUT = FOUT, Z_OUT = ZOUT;
//   - GEN(c) is the contents' electrolyte flash's, through its tie.  The
//     stand-in's chemistries have no reactions, so GEN = 0, MC(c) = MCP(c)
//     and F_T = FOUT = F_OUT: the vessel follows the apparent one, at
//     steady state and in time;
//   - a stirred tank's states are MCP(c) and E, with the n + 1 initial
//     conditions MCP(c) and T (the start finds E from T); MC(c) is
//     algebraic.
// The electrolyte sub-models (PELIQI, PEFLASH2I, PELIQ, PEFLASH2) take the
// vessel's VALIDPHASES and chemistry name as CHEMID, the inlet ones also
// TRUEFLAG "Yes"; these assignments outrank the sub-models' own defaults,
// and a rebuild after a change of VALIDPHASES gives the new ones the same.
// TRUECOMPS given "Yes" by the user:
//   - with "Vapor-Only", "Liquid-FreeWater" or a three-phase option there
//     is no electrolyte flash: the ordinary sub-model and balances, no
//     generation tie, the apparent vessel;
//   - where the basis does not apply (no chemistry named, or the list not
//     asking) the balances take the true form, but MC(c) and E keep
//     specification 2: a dynamic start then has n initial conditions too
//     many, and the integrator's count names MC(c).  Free MC(c) (or let
//     the list ask for the chemistry) before such a start.
//
// A connected OUT_WD beside contents other than "Liquid-FreeWater" and
// "Vapor-Liquid-FreeWater" gives the decant rows only: OUT_P's flow,
// composition, enthalpy and molar volume are then in no equation, and the
// system is not square.
//
// What the holder supplies: the feeds on IN_F, which is required (the
// assembly refuses a vessel without one before any solve), each by its F,
// Z, H and P; the pass-through types ("Instantaneous", "PFR") read its
// FRAC as well (AV_OUT), a stirred tank does not (its availability is the
// contents' own), and a plug flow fed by one stream its V (RHOIN); a
// chemistry structure named by the component list's "CHEMISTRY" option
// when it asks for true components ("TRUE-COMP" "Yes").
#pragma once
#include "framework/framework.h"
#include "models/mixing/inlet_mixer/inlet_mixer_fwd.h"
#include "models/reactors/reactor_type.h"
#include "platform/base/electrolyte_models.h"
#include "platform/base/ferrant.h"
#include "platform/base/free_water_models.h"
#include "platform/base/option_types.h"
#include "platform/base/ports.h"
#include "platform/base/property_models.h"
#include "platform/base/three_phase_models.h"
#include "platform/base/variable_types.h"

namespace vandor::reactor_vessel {

// The options that select one property sub-model: the phase text, the
// TRUECOMPS value it also asks for (none: not read), and whether it is an
// inlet sub-model (RTYPE "PFR" and NS > 1 besides).
struct Selection {
  const char* phases;
  const char* trueComps;
  bool inlet;
};

// Call-site identifiers of the procedure statements of blocks 166 to 175,
// fixed with the statements' numbers.
struct Site {
  int statement;
  int id;
};
inline constexpr Site kPDIVIDE{181, 332510616};
inline constexpr Site kPSOLMODE{235, 332544648};
inline constexpr Site kPCHAIRX[4] = {{256, 332559336}, {258, 332560912}, {260, 332562528}, {261, 332563560}};
inline constexpr Site kPQSPEC{276, 332576512};
inline constexpr Site kPLMTD{282, 332581064};
inline constexpr Site kPMINRAMP{293, 332589208};
inline constexpr Site kPVTVOL{295, 332590464};
inline constexpr Site kPLEVVES[2] = {{296, 332591464}, {297, 332592488}};

}  // namespace vandor::reactor_vessel

class ZQ_REACTORBASE2 : public ZQ_Frame<ZQ_REACTORBASE2, ZQ_INLETMIXERFWD> {
 public:
  explicit ZQ_REACTORBASE2(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model REACTORBASE2\t2006.5"; }

  // --- flowsheet-wide links, in lower-case name order ---
  ZQ_Global<ZQ_REALPARAMETER> DEL_PL, DEL_PU, DELTA_T, F_MAX;
  ZQ_Global<ZQ_TIMESCALERPARAMETER> GLOBALTIMESCALER;
  ZQ_Global<ZQ_REALPARAMETER> KTC, P_MAX, P_MIN, PI;
  ZQ_Global<ZQ_STRINGSET> STRAVAIL;
  ZQ_Global<ZQ_REALPARAMETER> T_MAX, T_MIN, TOL_MCP, UCF13, UCF18, UCF6, V_HEEL;
  // --- parameters and options ---
  ZQ_TIMESCALERPARAMETER TIMESCALER;
  ZQ_STRINGPARAMETER BLOCKVERSION;
  ZQ_REALPARAMETER MJ_TO_GJ;
  ZQ_VALIDFWPHASETYPE VALIDPHASES;
  ZQ_REACTORTYPE RTYPE;
  ZQ_VESSTYPE VSTYPE;
  ZQ_HEADTYPE HTYPE;
  ZQ_HEATOPTTYPE HEATOPT;
  ZQ_STRINGPARAMETER LMTDSPEC;
  ZQ_LOGICALPARAMETER PFLAG;
  ZQ_INTEGERPARAMETER UOM;
  ZQ_REALPARAMETER DEL_VL, DEL_VU;
  // --- compositions, inlet and delay values, outlet stream and flows ---
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> ZTANK, X, X1, X2, Y, YIN, XIN, X1IN, X2IN, ZDELAY;
  ZQ_ENTH_MOL HDELAY;
  ZQ_ARRAY_S<ZQ_FRACTION, ZQ_FRACTION> AV;
  ZQ_TEMPERATURE TIN;
  ZQ_FLOW_MOL FOUT, F_OUT;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z_OUT, ZOUT;
  ZQ_ENTH_MOL H_OUT;
  ZQ_FRACTION AV_OUT;
  ZQ_FLOW_MOL_LIQ FL_OUT;
  ZQ_FLOW_MASS FML_OUT;
  ZQ_FLOW_MOL_VAP FV_OUT;
  ZQ_FLOW_MOL_LIQ FL_OUTR;
  ZQ_FLOW_MASS FML_OUTR;
  ZQ_FLOW_MOL_LIQ FL_OVERFLOW;
  ZQ_FLOW_MOL_VAP FV_OUTR, FV_OVERFLOW;
  // --- state, holdups, duties and volumes ---
  ZQ_PRESSURE P;
  ZQ_TEMPERATURE T;
  ZQ_HOLDUP_HEAT E;
  ZQ_HOLDUP_MOL M;
  ZQ_ARRAY_S<ZQ_HOLDUP_MOL, ZQ_HOLDUP_MOL> MC;
  ZQ_HOLDUP_MOL_LIQ ML, ML1, ML2;
  ZQ_HOLDUP_MOL_VAP MV;
  ZQ_ENTHFLOW Q, QR, QHT, QL;
  ZQ_VOLUME V, V_TANK, VV, VL, VL1, VL2;
  // --- heating or cooling medium ---
  ZQ_TEMPERATURE T_MED;
  ZQ_HT_COEF_AREA UA;
  ZQ_TEMPERATURE TMED_IN, TMED_OUT, TNORM;
  ZQ_TEMP_DIFF LMTD;
  ZQ_CP_MASS HEATCP;
  ZQ_FLOW_MASS FL_MED;
  ZQ_MASS MASS_MED;
  ZQ_ENTH_MASS LAMBDA_HEAT;
  // --- densities, enthalpies, molar weights and phase fractions ---
  ZQ_DENS_MOL RHOIN;
  ZQ_DENS_MOL_LIQ RHOLIN, RHOL1IN, RHOL2IN;
  ZQ_DENS_MOL_VAP RHOVIN;
  ZQ_DENS_MOL_LIQ RHOL, RHOL1, RHOL2;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_DENS_MOL RHO;
  ZQ_ENTH_MOL_LIQ H, HL, HL1, HL2;  // H as the liquid type, like HL
  ZQ_ENTH_MOL_VAP HV;
  ZQ_MOLWEIGHT MW, MWL, MWL1, MWL2, MWV;
  ZQ_FRACTION LFIN, LF1IN, LF2IN, VFIN, LF, LF1, LF2, VF, VF_OUT, BETA;
  // --- geometry, hydraulics and solution mode ---
  ZQ_LENGTH DIAM, L;
  ZQ_TIME_ TAU;
  ZQ_PRESS_DIFF P_DROP, P_DROPR;
  ZQ_FLOW_VOL FVOL0, FVOL;
  ZQ_POS_LARGE VCUM, VCUM_OLD;
  ZQ_LENGTH LEVEL, LEVEL2;
  ZQ_NOTYPE SOLMODE;
  // --- ports ---
  ZQ_MATERIALPORT OUT_P, OUT_WD;
  ZQ_ZQ_MIHEATPORT IN_HS;
  ZQ_HEATPORT OUT_HS;
  ZQ_CONTROLPORT INPUTSIGNAL2, OUTPUTSIGNAL2;
  // --- feed count and electrolyte chemistry ---
  ZQ_INTEGERPARAMETER NS;
  ZQ_STRINGPARAMETER CHEMID;
  ZQ_FLOW_MOL_REV F_T;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> GEN;
  ZQ_STRINGSET GLOBALCHEM;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> MCP;
  ZQ_STRINGSET SIMAPP;
  ZQ_STRINGPARAMETER SSIMAPP;
  ZQ_YESNO TRUECOMPS;
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;
  // --- property sub-models of the mixed inlet, then of the contents ---
  ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR> PVAPI;
  ZQ_INTEGERSET ZQ_PVAPI_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LIQUID, ZQ_PROPS_LIQUID> PLIQI;
  ZQ_INTEGERSET ZQ_PLIQI_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> PELIQI;
  ZQ_INTEGERSET ZQ_PELIQI_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LWE, ZQ_PROPS_LWE> PLIQWI;
  ZQ_INTEGERSET ZQ_PLIQWI_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2> PFLASH2I;
  ZQ_INTEGERSET ZQ_PFLASH2I_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> PEFLASH2I;
  ZQ_INTEGERSET ZQ_PEFLASH2I_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH3, ZQ_PROPS_FLASH3> PFLASH3I;
  ZQ_INTEGERSET ZQ_PFLASH3I_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2W, ZQ_PROPS_FLASH2W> PFLASH2WI;
  ZQ_INTEGERSET ZQ_PFLASH2WI_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR> PVAP;
  ZQ_INTEGERSET ZQ_PVAP_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LIQUID, ZQ_PROPS_LIQUID> PLIQ;
  ZQ_INTEGERSET ZQ_PLIQ_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> PELIQ;
  ZQ_INTEGERSET ZQ_PELIQ_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LWE, ZQ_PROPS_LWE> PLIQW;
  ZQ_INTEGERSET ZQ_PLIQW_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2> PFLASH2;
  ZQ_INTEGERSET ZQ_PFLASH2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> PEFLASH2;
  ZQ_INTEGERSET ZQ_PEFLASH2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH3, ZQ_PROPS_FLASH3> PFLASH3;
  ZQ_INTEGERSET ZQ_PFLASH3_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2W, ZQ_PROPS_FLASH2W> PFLASH2W;
  ZQ_INTEGERSET ZQ_PFLASH2W_SET1;

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);
  // The start walk's own order (boundary/starts.h, vessel.cpp); contents
  // with two liquids or free water, and a stirred tank's two phases, first
  // start their flash at the mix of the feeds with the duty
  // (entering_starts.h).
  void starts(vandor::Starter& s);
  void SingleContentsStart(vandor::Starter& s);

  // Whether the sub-model that `s` selects exists under the current
  // options: VALIDPHASES, then TRUECOMPS, then RTYPE, then NS, the first
  // failing test deciding.
  bool Present(const vandor::reactor_vessel::Selection& s);

  // The generated sums and maxima, on current values.  With n >= 0 a
  // maximum answers 1 when element n equals v (every tied element does),
  // past the last element the most negative double.
  double Sigma332517008();  // Z_OUT over the components
  double Sigma332520104();
  double Sigma332521856();
  double Sigma332523784();
  double Sigma332527600();  // MC over the components
  double Sigma332530008();
  double Sigma332532592();
  double Max332555496(int n, double v);  // the feeds' FRAC
  double Sigma332556152();               // GEN over the components
  double Max332563848(int n, double v);  // AV over STRAVAIL
  double Sigma332587936();               // the heat streams into IN_HS


  VR_EQUATIONS;
};
