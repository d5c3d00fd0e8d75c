// Relief valve block (ZQ_PSV_BASE): the library's top-level pressure-relief
// valve.  A feed enters at IN_F and the relieved flow leaves at OUT_P; the
// mass flux through the valve comes from one flow-method sub-model, the
// one element of the array FLOW_CALC names (FSIMPLE, FVAP, FSW, FHFF,
// FHEMD, FHEMS, FDIENER, FSC), which the block ties to its own variables.
// The fluid is described in three states, each by the property model that
// VALIDPHASES and TRUECOMPS choose: the static inlet state at T, P (the
// arrays ending in IN, present only with INLETSTAGPRESSURE "No"), the
// stagnation state at T0, P0 (no ending) and the outlet state (ending in
// O); PPURGE is the purge gas, present when the component list holds "N2"
// and the phases are not "Liquid-Only".  The static and the stagnation
// state share the entropy S_IN.  STAGCALC chooses the stagnation model,
// FLOW_CONNECTED whether the feed flow is free, GLOBALRFLOW and PDRIVEN
// reverse flow.  Member names are the block's property names (the base
// library's members by what they hold: TREV, HREV, AVREV, ZREV, LINKED,
// POLYMER_FLAG, POLYMER_SET, CHEMID, TRUEFLAG, ELECOPT2, ELECOPT3).  What a
// user gives per direction, the pairs of method and phases that are
// square, what the equations leave out and the start walk:
// models/relief/README.md.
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
