// Relief valve block (ZQ_PSV_BASE): the library's top-level pressure-relief
// valve.  A feed enters at IN_F and the relieved flow leaves at OUT_P; the
// mass flux through the valve comes from one flow-method sub-model, the
// one element of the array FLOW_CALC names (FSIMPLE, FVAP, FSW, FHFF,
// FHEMD, FHEMS, FDIENER, FSC), which the block ties to its own variables.
//
// The fluid is described in three states, each by the property model that
// VALIDPHASES and TRUECOMPS choose: the static inlet state at T, P (the
// arrays ending in IN, present only with INLETSTAGPRESSURE "No"), the
// stagnation state at T0, P0 (no ending) and the outlet state (ending in
// O); PPURGE is the purge gas, present when the component list holds "N2"
// and the phases are not "Liquid-Only".  The static and the stagnation
// state share the entropy S_IN.
//
// What a user or a holder fixes (tests/models/relief/psv_base_fixes_test.cpp
// solves each case on a block alone):
//  - the feed: IN_F.F (or the mass flow FM in its place), IN_F.Z (each
//    component), IN_F.P and IN_F.AV, and its enthalpy IN_F.H or the
//    block's T in its place.  No equation reads IN_F.T;
//  - the product pressure OUT_P.P;
//  - AREA_RATIO, which has a start value (0.8) but is not fixed by the
//    block, under "Incompressible Fluid", "Compressible Fluid" and
//    "Diener" (which reads A0 as well); the other methods read none;
//  - CD, fixed by the block under "Vapor-Only" and "Liquid-Only" and read
//    there only with INLETSTAGPRESSURE "No" (the static inlet's
//    stagnation relation): give its value then.  Under the two- and
//    three-phase options it is free and follows from the inlet's volume
//    fraction.
// Under reverse flow (GLOBALRFLOW, and PDRIVEN, which takes GLOBALPDRIVEN
// at build) the flow may enter by either port: "ZQ_If9" makes the product
// port the inlet while OUT_P.P lies above IN_F.P, and the feed flow is
// then negative.  The system is one for both directions (a branch's rows
// hold both branches' variables, and a solve may cross from one to the
// other), so a user gives what each direction reads, for every phase
// option and method alike:
//  - the feed as above, but its state by IN_F.H: the block's T in its
//    place fixes the inlet state a second time while the product's
//    reverse state gives it, and the system is singular there;
//  - the product's reverse state: OUT_P.ZREV (each component) and
//    OUT_P.HREV;
//  - one of OUT_P.AVREV and IN_F.AVREV (the availability offered back);
//  - both pressures, IN_F.P and OUT_P.P, and AREA_RATIO and CD as above.
// No equation reads OUT_P.TREV.  The outlet state leaves by the port the
// flow leaves by (IN_F.TREV, IN_F.ZREV, IN_F.HREV when it runs back), and
// the other port carries the inlet's.
// The block fixes VISCA, VISCB and VAPVISC without giving them a value;
// D0, DI, D_O, HEM_ETA, ALPHA_V, ALPHA_L, C_DIENER, KV_DIENER and
// INTEGRATION_POINTS are fixed with defaults.  With FLOW_CONNECTED
// "Disconnected" the feed flow is fixed too.
//
// Facts a user must know:
//  - No statement relates the mass flow FM or the feed flow to FLUX and a
//    throat area: the methods give a mass flux only.  A flowsheet that
//    fixes neither the feed flow nor FM is not square; an area follows
//    outside the model as FM / (3600 FLUXABS).
//  - KV, the viscosity correction factor, is computed and reported; no
//    equation applies it to the flux.
//  - Structure (options, presence of the sub-models, the reverse-flow
//    layout) is taken when the equations are set up; options do not
//    change between set-up and evaluation.
//  - The vapour stagnation pressure follows the block's own isentropic
//    form (block 204): (P0/UCF8)^GM1 = G^2 GM1 / (2 RHO MW (P/UCF8)^(1/K))
//    + (P/UCF8)^GM1, G = FLUXABS CD (D0/DF)^2, K = max(1.00001, CP_V/CV_V).
//  - A flow given against the pressures is refused before any solve,
//    naming both pressures and the flow: forward (IN_F.F or FM above 0)
//    into a product at or above the feed's pressure, and, under reverse
//    flow of a pressure-driven block, back (below 0) into a feed at or
//    above the product's.  No flux passes it: the methods give 0 there.
//  - Under reverse flow of a pressure-driven block FLUX and P_DROP carry
//    the flow's sign ("ZQ_If48"); the assignments lift FLUX's lower bound
//    to -1e8 there (its type's bound is 0), else bound it at 0.
//  - FLOW_CALC x VALIDPHASES pairs that are square with the fixes above:
//      "Incompressible Fluid", "Compressible Fluid"   every phase setting
//      "Schmidt-Westphal"     "Vapor-Liquid", "Vapor-Liquid-Liquid"
//      "Ideal HEM (DIERS)", "Henry-Fauske Frozen", "Ideal HEM (Simpson)",
//      "Diener", "Leung-Grolmes"   "Vapor-Liquid", "Vapor-Liquid-Liquid"
//    "Diener" needs A0 fixed as well (no statement of the block gives it).
//    Any other pair leaves two-phase variables that the links read and no
//    property model defines without an equation, and with them the
//    method's own two-phase members; the assembly's non-square report names
//    them.  The block's variables among them:
//      "Schmidt-Westphal", "Liquid-Only": Y, VF, VFACTOR, HV, HL, MWV, MWL,
//        RHOV, RHOL
//      "Ideal HEM (DIERS)": Y, VF, MWV, MWL, RHOV, RHOL
//      "Henry-Fauske Frozen": Y, VF, SV_IN, MWV, MWL, RHOV, RHOL
//      "Ideal HEM (Simpson)": VFACTOR
//      "Diener": VFACTOR, VFO, MWVO, MWLO, RHOVO
//      "Leung-Grolmes": VFACTOR, MWL, RHOL, MWV, RHOV, HL, HV
//  - "Schmidt-Westphal" with "Vapor-Only" is refused at set-up, naming
//    the block, the method and both options.  Deviation: the block would
//    tie one vapour phase to both of the method's phases (statements 335
//    to 344, not built), which makes the method's compressibility factor
//    (0/0)^2; a solve that moves off such a start converges on OMIGA = 0
//    with a flux near twice the "Compressible Fluid" one, a wrong relief
//    rate reported as success.  The method's equations hold no
//    pure-vapour limit (its vapour pressure equals P there, so its vapour
//    regime is never reached).  A vapour relieves through "Compressible
//    Fluid".
//  - With two liquids the DIERS method is also handed the total liquid
//    fraction ("ZQ_FHEMD_LF", registered last in block 207): its mass-
//    fraction form reads it, and nothing else would give it a value.
//  - STAGCALC "Ideal HEM (Simpson)" with a static inlet pressure and two
//    or three phases: P0 is the pressure from which the second Simpson
//    model, FHEMS_STAG, expands down to P carrying the pipe's flux FIN =
//    FLUXABS CD (D0/DF)^2.  With one phase the option has no effect.
//  - With true components (TRUECOMPS "Yes") the electrolyte flashes and the
//    DIERS, frozen-flow, Simpson and Diener methods work per true mole; the
//    stagnation flash's input pair and the balances read IN_F's flow,
//    composition and enthalpy whatever the flow direction, so reverse flow
//    with true components is not supported as a solved case.  The purge's
//    balances carry no generation rates while the outlet flash ties its
//    mixture pair and GEN: with a purge the two bases meet as written.
//  - The start walk (psv_base_starts.cpp), for every configuration: the
//    feed passes into the inlet (under reverse flow from the port that
//    the branch of "ZQ_If9" in force at the given pressures names), the
//    stagnation flash starts from T, P and Z (or a given VF) and gives
//    the inlet's phases back, the balances carry the inlet to the outlet
//    (and the port the flow leaves by), the outlet flash starts from P_OUT,
//    Z_OUT and H_OUT (S_OUT) and gives the outlet's phases back, and the
//    method starts from its ties and gives its flux back.  From a static
//    inlet, P0 is shot from P through the rest of that walk.  With true
//    components the outlet's electrolyte flash gives its generation before
//    the balances read it, and a method that works per true mole gives
//    its generation first; the true flow, the method's composition and
//    entropy follow from it, and the method's walk runs again from them.
//    The flashes' own types' starts (25 C, a wide vapour fraction of 0.5)
//    and the methods' (a half-vapour inlet) lie far from a relief feed;
//    the walk leaves none of them where its statements give a value.
//  - Deviation: the two-phase inlet's volume fraction is written
//    E0 (VF + LF RHOV / RHOL) = VF where E0 = VF / (VF + LF RHOV / RHOL)
//    stood; the root is the same wherever a density is positive.  The
//    quotient's slope in VF at a subcooled feed's VF = 0 is RHOL / (LF
//    RHOV), some thousand, and a solve from the feed's starts drifted off
//    VF = 0 with the Schmidt-Westphal method's regime following E0.
//  - Reverse flow needs the two ports to meet the block's component list
//    in equally many components; otherwise the set-up is refused, naming
//    "ZQ_If9" and both counts.
//
// Member names are the block's property names.  The base library's
// members that the block reaches are named by what they hold: the port's
// reverse-flow state is TREV, HREV, AVREV, ZREV, its logical flag LINKED;
// the property models' polymer switch and segment set are POLYMER_FLAG and
// POLYMER_SET; the electrolyte flash's chemistry name is CHEMID and its
// three yes/no options TRUEFLAG, ELECOPT2, ELECOPT3.
#pragma once
#include "framework/framework.h"
#include "models/relief/psv_diener.h"
#include "models/relief/psv_hemd.h"
#include "models/relief/psv_hems.h"
#include "models/relief/psv_hff.h"
#include "models/relief/psv_simple.h"
#include "models/relief/psv_subcooled.h"
#include "models/relief/psv_sw.h"
#include "models/relief/psv_vap.h"
#include "platform/base/electrolyte_models.h"
#include "platform/base/entropy_models.h"
#include "platform/base/option_types.h"
#include "platform/base/ports.h"
#include "platform/base/variable_types.h"

// The block's four option types.
ZQ_OPTION_TYPE(ZQ_FLOWMETHODS,
               "Compressible Fluid\"Diener\"Henry-Fauske Frozen\"Ideal HEM (DIERS)\"Ideal HEM "
               "(Simpson)\"Incompressible Fluid\"Leung-Grolmes\"Schmidt-Westphal\"",
               "Incompressible Fluid")
ZQ_OPTION_TYPE(ZQ_FLASHMETHODS, "Constant Enthalpy\"Constant Entropy\"", "Constant Enthalpy")
ZQ_OPTION_TYPE(ZQ_CONNECTED, "Connected\"Disconnected\"", "Connected")
ZQ_OPTION_TYPE(ZQ_STAGCALCTYPE, "Ideal HEM (Simpson)\"Shortcut\"", "Shortcut")

class ZQ_PSV_BASE : public ZQ_Frame<ZQ_PSV_BASE, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_PSV_BASE(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PSV_BASE\t2006.5"; }
  ZQ_PSV_BASE& operator=(const ZQ_PSV_BASE&) = default;

  template <class T>
  using Sub = ZQ_ARRAY_I<T, T>;
  using Composition = ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION>;
  using Generation = ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE>;

  // --- flowsheet-wide links ---
  ZQ_Global<ZQ_STRINGSET> ATTSET;
  ZQ_Global<ZQ_REALPARAMETER> C_TO_K;
  ZQ_Global<ZQ_STRINGSET> CATATTSET, CATSITEATTSET;
  ZQ_Global<ZQ_ONOFF> DISTRIBUTION;
  ZQ_Global<ZQ_REALPARAMETER> DPMAX, DPMIN, EPS;
  ZQ_Global<ZQ_LOGICALPARAMETER> GLOBALPDRIVEN, GLOBALRFLOW;
  ZQ_Global<ZQ_REALPARAMETER> HR_TO_S, LARGE;
  ZQ_Global<ZQ_INTEGERPARAMETER> NPTSMWD;
  ZQ_Global<ZQ_REALPARAMETER> ONE, PI;
  ZQ_Global<ZQ_STRINGSET> SEGATTSET;
  ZQ_Global<ZQ_REALPARAMETER> SFLOW_SCALE;
  ZQ_Global<ZQ_STRINGSET> SITEATTSET, SITESEGATTSET;
  ZQ_Global<ZQ_REALPARAMETER> SMOM_SCALE, UCF8;
  ZQ_Global<ZQ_INTEGERPARAMETER> UPPER;
  ZQ_Global<ZQ_REALPARAMETER> ZERO, ZMOM_SCALE;

  // --- options ---
  ZQ_VALIDPHASETYPE VALIDPHASES;
  ZQ_YESNO POLYMER_IN_FEED;
  ZQ_FLOWMETHODS FLOW_CALC;
  ZQ_FLASHMETHODS FLASH_CALC;
  ZQ_YESNO VISCCORR;
  ZQ_CONNECTED FLOW_CONNECTED;
  ZQ_YESNO PROPUSER_LIQVISC, PROPUSER_VAPVISC, CONSTANTSIGMA;
  ZQ_LOGICALPARAMETER PDRIVEN;
  ZQ_YESNO INLETSTAGPRESSURE;
  ZQ_STAGCALCTYPE STAGCALC;
  ZQ_STRINGPARAMETER FLOWPHASE;

  // --- stagnation state, flow and valve ---
  ZQ_ENTH_MOL H0;
  ZQ_TEMPERATURE T0;
  ZQ_PRESSURE P0;
  ZQ_PRESS_DIFF P_DROP;
  ZQ_NOTYPE ETA_A;
  ZQ_FLUX_MASS FLUX;
  ZQ_REALVARIABLE CRITICAL_FLOW;
  ZQ_FLOW_MASS_REV FM;
  ZQ_LENGTH D0, DI, D_O, DF;
  ZQ_AREA A0;
  ZQ_CONSTANT AREA_RATIO, CD;
  ZQ_FRACTION E0;
  ZQ_NOTYPE HEM_ETA;
  ZQ_CONSTANT ALPHA_V, ALPHA_L;
  ZQ_NOTYPE C_DIENER, KV_DIENER, INTEGRATION_POINTS;
  // --- inlet and outlet mixtures ---
  ZQ_TEMPERATURE T;
  ZQ_ENTH_MOL H;
  Composition Z;
  ZQ_PRESSURE P;
  ZQ_TEMPERATURE T_OUT;
  ZQ_ENTH_MOL H_OUT;
  Composition Z_OUT;
  ZQ_PRESSURE P_OUT;
  ZQ_MOLWEIGHT MW;
  ZQ_DENS_MOL RHO, RHO_O;
  // --- viscosity correction ---
  ZQ_NOTYPE VISCA, VISCB;
  ZQ_VISC_VAP VAPVISC, VISG;
  ZQ_VISC_LIQ VISL, VISMX;
  ZQ_FRACTION KV;
  ZQ_CONSTANT RE;
  // --- inlet phases ---
  ZQ_FRACTION LF, LF1, LF2, VF;
  Composition X, X1, X2, Y;
  ZQ_PHASEFACTOR VFACTOR, LFACTOR;
  // --- purge ---
  ZQ_FLOW_MOL F_PURGE;
  ZQ_TEMPERATURE T_PURGE;
  ZQ_PRESSURE P_PURGE;
  Composition Z_PURGE, Z_TRACE;
  ZQ_ENTR_MOL_VAP S_PURGE;
  ZQ_ENTH_MOL_VAP H_PURGE;
  // --- absolute drop and flux, solution mode ---
  ZQ_PRESS_DIFF P_DROPABS;
  ZQ_FLUX_MASS FLUXABS;
  ZQ_NOTYPE SOLMODE;
  // --- inlet phase properties ---
  ZQ_ENTH_MOL_LIQ HL, HL1, HL2;
  ZQ_ENTH_MOL_VAP HV;
  ZQ_ENTR_MOL S_IN, SV_IN, SL_IN, SL1_IN, SL2_IN;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_DENS_MOL_LIQ RHOL;
  ZQ_MOLWEIGHT MWV, MWL;
  ZQ_DENS_MOL_LIQ RHOL1, RHOL2;
  ZQ_MOLWEIGHT MWL1, MWL2;
  ZQ_FRACTION BETA;
  ZQ_PHASEFACTOR L1FACTOR, L2FACTOR;
  // --- outlet phase properties ---
  ZQ_FRACTION LFO, LF1O, LF2O, VFO;
  ZQ_DENS_MOL_VAP RHOVO;
  ZQ_DENS_MOL_LIQ RHOLO;
  ZQ_MOLWEIGHT MWVO, MWLO;
  ZQ_DENS_MOL_LIQ RHOL1O, RHOL2O;
  ZQ_MOLWEIGHT MWL1O, MWL2O;
  ZQ_FRACTION BETAO;
  ZQ_ENTR_MOL S_OUT;
  // --- vapour heat capacities and the stagnation relation ---
  ZQ_CP_MOL CP_V;
  ZQ_CV_MOL CV_V;
  ZQ_POSITIVE K, GM1;
  ZQ_NOTYPE A, B, C;
  // --- static inlet state ---
  ZQ_DENS_MOL RHOS;
  ZQ_DENS_MOL_VAP RHOVS;
  ZQ_DENS_MOL_LIQ RHOLS, RHOL1S, RHOL2S;
  ZQ_FRACTION LFS, LF1S, LF2S, VFS;
  ZQ_FLUX_MASS FIN;
  // --- ports ---
  ZQ_MATERIALPORTRPREV IN_F, OUT_P;
  // --- electrolyte chemistry ---
  ZQ_STRINGPARAMETER CHEMID;
  ZQ_FLOW_MOL FTVC, FTVCS;
  Generation GEN, GENVC, GENVCS;
  ZQ_STRINGSET GLOBALCHEM, SIMAPP;
  ZQ_STRINGPARAMETER SSIMAPP;
  ZQ_YESNO TRUECOMPS;
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;
  // --- property models of the three states and the purge ---
  Sub<ZQ_PROPS_VAP_ENTR> PVAPIN;
  ZQ_INTEGERSET ZQ_PVAPIN_SET1;
  Sub<ZQ_PROPS_LIQ_ENTR> PLIQIN;
  ZQ_INTEGERSET ZQ_PLIQIN_SET1;
  Sub<ZQ_PROPS_EFLASH> PELIQIN;
  ZQ_INTEGERSET ZQ_PELIQIN_SET1;
  Sub<ZQ_PROPS_FLASH2_ENTR> PFLASH2IN;
  ZQ_INTEGERSET ZQ_PFLASH2IN_SET1;
  Sub<ZQ_PROPS_EFLASH> PEFLASH2IN;
  ZQ_INTEGERSET ZQ_PEFLASH2IN_SET1;
  Sub<ZQ_PROPS_FLASH3_ENTR> PFLASH3IN;
  ZQ_INTEGERSET ZQ_PFLASH3IN_SET1;
  Sub<ZQ_PROPS_VAP_ENTR> PVAP;
  ZQ_INTEGERSET ZQ_PVAP_SET1;
  Sub<ZQ_PROPS_LIQ_ENTR> PLIQ;
  ZQ_INTEGERSET ZQ_PLIQ_SET1;
  Sub<ZQ_PROPS_EFLASH> PELIQ;
  ZQ_INTEGERSET ZQ_PELIQ_SET1;
  Sub<ZQ_PROPS_FLASH2_ENTR> PFLASH2;
  ZQ_INTEGERSET ZQ_PFLASH2_SET1;
  Sub<ZQ_PROPS_EFLASH> PEFLASH2;
  ZQ_INTEGERSET ZQ_PEFLASH2_SET1;
  Sub<ZQ_PROPS_FLASH3_ENTR> PFLASH3;
  ZQ_INTEGERSET ZQ_PFLASH3_SET1;
  Sub<ZQ_PROPS_VAP_ENTR> PVAPO;
  ZQ_INTEGERSET ZQ_PVAPO_SET1;
  Sub<ZQ_PROPS_LIQ_ENTR> PLIQO;
  ZQ_INTEGERSET ZQ_PLIQO_SET1;
  Sub<ZQ_PROPS_EFLASH> PELIQO;
  ZQ_INTEGERSET ZQ_PELIQO_SET1;
  Sub<ZQ_PROPS_FLASH2_ENTR> PFLASH2O;
  ZQ_INTEGERSET ZQ_PFLASH2O_SET1;
  Sub<ZQ_PROPS_EFLASH> PEFLASH2O;
  ZQ_INTEGERSET ZQ_PEFLASH2O_SET1;
  Sub<ZQ_PROPS_FLASH3_ENTR> PFLASH3O;
  ZQ_INTEGERSET ZQ_PFLASH3O_SET1;
  Sub<ZQ_PROPS_VAP_ENTR> PPURGE;
  ZQ_INTEGERSET ZQ_PPURGE_SET1;
  // --- flow methods (one holds element 1) and the stagnation model ---
  Sub<ZQ_PSV_SIMPLE> FSIMPLE;
  ZQ_INTEGERSET ZQ_FSIMPLE_SET1;
  Sub<ZQ_PSV_VAP> FVAP;
  ZQ_INTEGERSET ZQ_FVAP_SET1;
  Sub<ZQ_PSV_SW> FSW;
  ZQ_INTEGERSET ZQ_FSW_SET1;
  Sub<ZQ_PSV_HFF> FHFF;
  ZQ_INTEGERSET ZQ_FHFF_SET1;
  Sub<ZQ_PSV_HEMD> FHEMD;
  ZQ_INTEGERSET ZQ_FHEMD_SET1;
  Sub<ZQ_PSV_HEMS> FHEMS;
  ZQ_INTEGERSET ZQ_FHEMS_SET1;
  Sub<ZQ_PSV_DIENER> FDIENER;
  ZQ_INTEGERSET ZQ_FDIENER_SET1;
  Sub<ZQ_PSV_SUBCOOLED> FSC;
  ZQ_INTEGERSET ZQ_FSC_SET1;
  Sub<ZQ_PSV_HEMS> FHEMS_STAG;
  ZQ_INTEGERSET ZQ_FHEMS_STAG_SET1;
  // --- polymer and catalyst description, distribution points ---
  ZQ_YESNO CATALYST_IN_FEED;
  ZQ_STRINGSET POLYMER, CATALYST, SEGMENTS;
  ZQ_INTEGERPARAMETER NSITES;
  ZQ_INTEGERSET SITES;
  ZQ_STRINGSET POLYATTSEL, CATATTSEL, ATTS, SEGATTS, SITEATTS, SITESEGATTS, CATATTS, CATSITEATTS;
  ZQ_STRINGSET POLSCALESET;
  ZQ_ARRAY_S<ZQ_REALPARAMETER, ZQ_REALPARAMETER> POLSCALES;
  ZQ_ZMOM_MASS ZMOMC;
  ZQ_ARRAY_S<ZQ_SEG_MASS, ZQ_SEG_MASS> SFLOWC;
  ZQ_SMOM_MASS SMOMC;
  ZQ_INTEGERSET RSET;
  ZQ_ARRAY_I<ZQ_INTEGERPARAMETER, ZQ_INTEGERPARAMETER> RARRAY;
  ZQ_INTEGERSET ZQ_RARRAY_SET1;

  // What the options make of the block: which property models and which
  // flow method exist, and which equations stand.  The assignments size the
  // arrays from it; the equations take it when they are set up and keep it
  // until the next set-up (fv() when `final`, else v()).
  enum class Method { None, Incompressible, Compressible, SchmidtWestphal, DiersHem, Frozen,
                      SimpsonHem, Diener, LeungGrolmes };
  struct Structure {
    bool vapour = false, liquid = false, vapourLiquid = false, threePhase = false;
    bool staticInlet = false;   // INLETSTAGPRESSURE "No"
    bool stagnationGiven = false;  // INLETSTAGPRESSURE "Yes"
    bool trueComps = false, apparent = false;  // TRUECOMPS "Yes", "No"
    bool purge = false;         // "N2" a component, phases not "Liquid-Only"
    bool driven = false;        // GLOBALRFLOW and PDRIVEN
    bool viscosityCorrection = false, userVapourViscosity = false, userLiquidViscosity = false;
    bool polymerFree = false;   // POLYMER_IN_FEED "No"
    bool entropyFlash = false;  // FLASH_CALC "Constant Entropy"
    bool simpsonStagnation = false;  // STAGCALC "Ideal HEM (Simpson)"
    bool connected = false;     // FLOW_CONNECTED "Connected"
    bool catalyst = false;      // CATALYST_IN_FEED "Yes"
    bool distribution = false;  // DISTRIBUTION "On"
    Method method = Method::None;
    // The Simpson model of the stagnation pressure (FHEMS_STAG).
    bool stagnationModel() const {
      return staticInlet && simpsonStagnation && (vapourLiquid || threePhase);
    }
    static Structure Of(ZQ_PSV_BASE& b, bool final);
  };

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);

  // The number of distribution points: NPTSMWD with DISTRIBUTION "On" and
  // POLYMER_IN_FEED "Yes", else 0.
  int DistributionPoints();

  VR_EQUATIONS;
  // The equations in families, each its own translation unit: the
  // property models' links (blocks 1 to 192), the ports, mixture,
  // viscosity, balances and pass-through (193 to 203), the stagnation
  // state and flow direction (204 to 206), the flow method and the feed
  // flow (207 to 209), the two-phase methods' links of 207 apart.
  template <class M>
  void propertyLinks(M& m, const Structure& s);
  template <class M>
  void portsAndBalances(M& m, const Structure& s);
  template <class M>
  void stagnationAndDirection(M& m, const Structure& s);
  template <class M>
  void methodLinks(M& m, const Structure& s);
  template <class M>
  void twoPhaseMethodLinks(M& m, const Structure& s);
  template <class M>
  void polymerLinks(M& m, const Structure& s);

  // The starts from the feed (psv_base_starts.cpp).
  void starts(vandor::Starter& s);
  void downstream(vandor::Starter& s);
  void inletEnthalpyBack(vandor::Starter& s);

  // Procedure identifiers, fixed per statement.
  static constexpr int kSolutionModeCall = 331977224;
  static constexpr int kMolarWeightCall = 331987288;
  static constexpr int kLiquidShareCall = 331989968;
  static constexpr int kMolarWeightTwoLiquidsCall = 331991144;
  static constexpr int kVapourViscosityCall = 331998512;
  static constexpr int kUserVapourViscosityCall = 331999136;
  static constexpr int kLiquidViscosityCall = 332000688;
  static constexpr int kMixedLiquidViscosityCall = 332004864;
  static constexpr int kMixedVapourViscosityCall = 332006536;
  static constexpr int kMixedUserVapourViscosityCall = 332007160;
  static constexpr int kViscosityCorrectionCall = 332008456;
  static constexpr int kPurgePressureCall = 332009440;
  static constexpr int kPurgeTraceCall = 332017880;
  static constexpr int kHeatCapacityPCall = 332026408;
  static constexpr int kHeatCapacityVCall = 332027096;
  static constexpr int kDropLimitCall = 332048808;
  static constexpr int kOutletLiquidShareCall = 332101416;
  static constexpr int kPolymerViscosityCall = 332154944;
  static constexpr int kMixedPolymerViscosityCall = 332156328;

 private:
  Structure m_structure;
  bool m_structureTaken = false;

  template <class A>
  void handDowns(A& a);
  template <class A>
  void polymerHandDowns(A& a);
};
