// Relief valve block: registration, dimensions, assignments and exports.
#include "models/relief/psv_base/psv_base.h"

#include "boundary/dsl.h"
#include "models/common/electrolyte_chemistry.h"
#include "models/common/tee_common.h"
#include "models/relief/relief_common.h"

// Builds a relief valve block from its options. The registration pass gives each member its name,
// description and place, and the dimension pass ties the arrays to their index sets. The numbered
// statements run on from the global defaults (1 to 24) through the sizes of the conditional sets
// (25 to 53) to the block's own defaults, bounds and hand-downs (54 to 249). Structure::Of turns
// the options into flags, and both the sizing and the hand-downs work from those flags, so a
// sub-model is given options only where its set has an element. A condition changed in one of them
// must be changed in the other.
template class ZQ_External<ZQ_PSV_BASE>;
template class ZQ_Virtual<ZQ_PSV_BASE>;
// The option types are instantiated here in the same External and Virtual pair as the block, so
// that other translation units can link to them without compiling the templates again.
template class ZQ_External<ZQ_FLOWMETHODS>;
template class ZQ_Virtual<ZQ_FLOWMETHODS>;
template class ZQ_External<ZQ_FLASHMETHODS>;
template class ZQ_Virtual<ZQ_FLASHMETHODS>;
template class ZQ_External<ZQ_CONNECTED>;
template class ZQ_Virtual<ZQ_CONNECTED>;
template class ZQ_External<ZQ_STAGCALCTYPE>;
template class ZQ_Virtual<ZQ_STAGCALCTYPE>;

namespace {
// Descriptions that several members share: the first serves VISCA and VISCB, the second FTVC and
// FTVCS, the third GEN, GENVC and GENVCS. They are string literals, so the pointers handed to the
// registrar stay valid for the whole run.
constexpr const char* kSharedViscosityFit = "Viscosity fitting constant";
constexpr const char* kTrueFlow = "Internal true flow";
constexpr const char* kGeneration = "Electrolyte chemistry component generation rate";

}  // namespace

// One list serves whatever registrar type is passed in, since the body only calls r(member, name,
// description) and r.port. A null description means that the member has no text of its own. The
// name is passed as a string, so renaming a member in the class does not rename it here.
template <class R>
void ZQ_PSV_BASE::members(R& r) {
  r(ATTSET, "ATTSET", nullptr);
  r(C_TO_K, "C_TO_K", nullptr);
  r(CATATTSET, "CATATTSET", nullptr);
  r(CATSITEATTSET, "CATSITEATTSET", nullptr);
  r(DISTRIBUTION, "DISTRIBUTION", "Switch for Polymer MWD");
  r(DPMAX, "DPMAX", "Pressure drop upper limit (bar)");
  r(DPMIN, "DPMIN", nullptr);
  r(EPS, "EPS", nullptr);
  r(GLOBALPDRIVEN, "GLOBALPDRIVEN", "Simulation is pressure driven");
  r(GLOBALRFLOW, "GLOBALRFLOW", "Simulation supports reverse flow");
  r(HR_TO_S, "HR_TO_S", nullptr);
  r(LARGE, "LARGE", nullptr);
  r(NPTSMWD, "NPTSMWD", "Number of points sampled in calculation of MWD");
  r(ONE, "ONE", nullptr);
  r(PI, "PI", nullptr);
  r(SEGATTSET, "SEGATTSET", nullptr);
  r(SFLOW_SCALE, "SFLOW_SCALE", nullptr);
  r(SITEATTSET, "SITEATTSET", nullptr);
  r(SITESEGATTSET, "SITESEGATTSET", nullptr);
  r(SMOM_SCALE, "SMOM_SCALE", nullptr);
  r(UCF8, "UCF8", nullptr);
  r(UPPER, "UPPER", "Upper limit on distribution");
  r(ZERO, "ZERO", nullptr);
  r(ZMOM_SCALE, "ZMOM_SCALE", nullptr);

  r(VALIDPHASES, "VALIDPHASES", "Valid phases");
  r(POLYMER_IN_FEED, "POLYMER_IN_FEED", "Yes if feed stream contains any polymer");
  r(FLOW_CALC, "FLOW_CALC", "Flow calculation method");
  r(FLASH_CALC, "FLASH_CALC", "Flash calculation method");
  r(VISCCORR, "VISCCORR", "Apply API viscosity correction to flow");
  r(FLOW_CONNECTED, "FLOW_CONNECTED", "Disconnect if convergence difficult");
  r(PROPUSER_LIQVISC, "PROPUSER_LIQVISC", "Use user expression for liquid viscosity");
  r(PROPUSER_VAPVISC, "PROPUSER_VAPVISC", "Use user value for vapor viscosity");
  r(CONSTANTSIGMA, "CONSTANTSIGMA", "Constant area ratio");
  r(PDRIVEN, "PDRIVEN", "Model is pressure driven");
  r(INLETSTAGPRESSURE, "INLETSTAGPRESSURE", "Inlet pressure is stagnation pressure?");
  r(STAGCALC, "STAGCALC", "Two-phase stagnation pressure calculation method");
  r(FLOWPHASE, "FLOWPHASE", nullptr);

  r(H0, "H0", "Stagnation enthalpy");
  r(T0, "T0", "Stagnation temperature");
  r(P0, "P0", "Inlet stagnation pressure");
  r(P_DROP, "P_DROP", "Static pressure drop");
  r(ETA_A, "ETA_A", "Exit pressure ratio");
  r(FLUX, "FLUX", "Mass flux");
  r(CRITICAL_FLOW, "CRITICAL_FLOW", "Critical flow flag (1=critical)");
  r(FM, "FM", "Mass flow");
  r(D0, "D0", "Throat diameter");
  r(DI, "DI", "Inlet diameter");
  r(D_O, "D_O", "Outlet diameter");
  r(DF, "DF", nullptr);
  r(A0, "A0", "Cross sectional area");
  r(AREA_RATIO, "AREA_RATIO", "Area ratio");
  r(CD, "CD", "Discharge coefficient");
  r(E0, "E0", "Inlet vapor volume fraction");
  r(HEM_ETA, "HEM_ETA", "HEM pressure ratio");
  r(ALPHA_V, "ALPHA_V", "Vapor flow factor");
  r(ALPHA_L, "ALPHA_L", "Liquid flow factor");
  r(C_DIENER, "C_DIENER", "Diener constant");
  r(KV_DIENER, "KV_DIENER", "Flow coefficient");
  r(INTEGRATION_POINTS, "INTEGRATION_POINTS", "Initial No. of integration points");
  r(T, "T", "Inlet temperature");
  r(H, "H", "Inlet mixture enthalpy");
  r(Z, "Z", "Inlet mixture mole fraction");
  r(P, "P", "Inlet static pressure");
  r(T_OUT, "T_OUT", "Outlet temperature");
  r(H_OUT, "H_OUT", "Outlet mixture enthalpy");
  r(Z_OUT, "Z_OUT", "Outler mixture mole fraction");
  r(P_OUT, "P_OUT", "Outlet static pressure");
  r(MW, "MW", "Molar weight");
  r(RHO, "RHO", "Molar density");
  r(RHO_O, "RHO_O", "Outlet molar density");
  r(VISCA, "VISCA", kSharedViscosityFit);
  r(VISCB, "VISCB", kSharedViscosityFit);
  r(VAPVISC, "VAPVISC", "Fixed vapor viscosity");
  r(VISG, "VISG", "Gas viscosity");
  r(VISL, "VISL", "Liquid viscosity");
  r(VISMX, "VISMX", nullptr);
  r(KV, "KV", "Viscosity correction factor");
  r(RE, "RE", "Reynolds number");
  r(LF, "LF", "Inlet liquid fraction");
  r(LF1, "LF1", "Inlet liquid 1 fraction");
  r(LF2, "LF2", "Inlet liquid 2 fraction");
  r(VF, "VF", "Inlet vapor fraction");
  r(X, "X", "Inlet liquid mole fraction");
  r(X1, "X1", "Inlet liquid 1 mole fraction");
  r(X2, "X2", "Inlet liquid 2 mole fraction");
  r(Y, "Y", "Inlet vapor mole fraction");
  r(VFACTOR, "VFACTOR", nullptr);
  r(LFACTOR, "LFACTOR", nullptr);
  r(F_PURGE, "F_PURGE", "Purge flow");
  r(T_PURGE, "T_PURGE", "Purge temperature");
  r(P_PURGE, "P_PURGE", nullptr);
  r(Z_PURGE, "Z_PURGE", "Purge mole fraction");
  r(Z_TRACE, "Z_TRACE", nullptr);
  r(S_PURGE, "S_PURGE", "Entropy of purge");
  r(H_PURGE, "H_PURGE", "Enthalpy of purge");
  r(P_DROPABS, "P_DROPABS", nullptr);
  r(FLUXABS, "FLUXABS", nullptr);
  r(SOLMODE, "SOLMODE", nullptr);
  r(HL, "HL", "Enthalpy of liquid");
  r(HL1, "HL1", "Enthalpy of liquid 1");
  r(HL2, "HL2", "Enthalpy of liquid 2");
  r(HV, "HV", "Enthalpy of vapor");
  r(S_IN, "S_IN", "Inlet entropy");
  r(SV_IN, "SV_IN", "Inlet vapor entropy");
  r(SL_IN, "SL_IN", "Inlet liquid entropy");
  r(SL1_IN, "SL1_IN", "Inlet liquid1 entropy");
  r(SL2_IN, "SL2_IN", "Inlet liquid2 entropy");
  r(RHOV, "RHOV", "Vapor density");
  r(RHOL, "RHOL", "Liquid density");
  r(MWV, "MWV", "Vapor molar weight");
  r(MWL, "MWL", "Liquid molar weight");
  r(RHOL1, "RHOL1", "Liquid 1 density");
  r(RHOL2, "RHOL2", "Liquid 2 density");
  r(MWL1, "MWL1", "Liquid 1 molar weight");
  r(MWL2, "MWL2", "Liquid 2 molar weight");
  r(BETA, "BETA", "Molar ratio of first liquid phase to total liquid");
  r(L1FACTOR, "L1FACTOR", "Liquid 1 phase factor");
  r(L2FACTOR, "L2FACTOR", "Liquid 2 phase factor");
  r(LFO, "LFO", "Outlet liquid fraction");
  r(LF1O, "LF1O", "Outlet liquid 1 fraction");
  r(LF2O, "LF2O", "Outlet liquid 2 fraction");
  r(VFO, "VFO", "Outlet vapor fraction");
  r(RHOVO, "RHOVO", "Outlet vapor density");
  r(RHOLO, "RHOLO", "Outlet liquid density");
  r(MWVO, "MWVO", "Outlet vapor molar weight");
  r(MWLO, "MWLO", "Outlet liquid molar weight");
  r(RHOL1O, "RHOL1O", "Outlet liquid 1 density");
  r(RHOL2O, "RHOL2O", "Outlet liquid 2 density");
  r(MWL1O, "MWL1O", "Outlet liquid 1 molar weight");
  r(MWL2O, "MWL2O", "Outlet liquid 2 molar weight");
  r(BETAO, "BETAO", "Outlet molar ratio of first liquid phase to total liquid");
  r(S_OUT, "S_OUT", "Outlet entropy");
  r(CP_V, "CP_V", "Molar vapor heat capacity, con P");
  r(CV_V, "CV_V", "Molar vapor heat capacity, con V");
  r(K, "K", "Isentropic exponent");
  r(GM1, "GM1", nullptr);
  r(A, "A", nullptr);
  r(B, "B", nullptr);
  r(C, "C", nullptr);
  r(RHOS, "RHOS", nullptr);
  r(RHOVS, "RHOVS", nullptr);
  r(RHOLS, "RHOLS", nullptr);
  r(RHOL1S, "RHOL1S", nullptr);
  r(RHOL2S, "RHOL2S", nullptr);
  r(LFS, "LFS", nullptr);
  r(LF1S, "LF1S", nullptr);
  r(LF2S, "LF2S", nullptr);
  r(VFS, "VFS", nullptr);
  r(FIN, "FIN", nullptr);

  r.port(IN_F, "IN_F", "Feed (Required)", ZQ_DirInput, 1);
  r.port(OUT_P, "OUT_P", "Product (Required)", ZQ_DirOutput, 1);

  r(CHEMID, "CHEMID", nullptr);
  r(FTVC, "FTVC", kTrueFlow);
  r(FTVCS, "FTVCS", kTrueFlow);
  r(GEN, "GEN", kGeneration);
  r(GENVC, "GENVC", kGeneration);
  r(GENVCS, "GENVCS", kGeneration);
  r(GLOBALCHEM, "GLOBALCHEM", nullptr);
  r(SIMAPP, "SIMAPP", "Simulation approach");
  r(SSIMAPP, "SSIMAPP", nullptr);
  r(TRUECOMPS, "TRUECOMPS", "Flash uses True Components");
  r(CHEMISTRYNAME, "CHEMISTRYNAME",
    "Name of the Global Structure of Electrolyte Chemistry Information");

  // Each internal set just before its array.
  auto sub = [&](auto& array, ZQ_INTEGERSET& set, const char* name, const char* setName) {
    // The array parameter is generic because the sub-model arrays have different element types,
    // while their sets are all integer sets.
    r(set, setName, nullptr);
    r(array, name, nullptr);
  };
  sub(PVAPIN, ZQ_PVAPIN_SET1, "PVAPIN", "ZQ_PVAPIN_SET1");
  sub(PLIQIN, ZQ_PLIQIN_SET1, "PLIQIN", "ZQ_PLIQIN_SET1");
  sub(PELIQIN, ZQ_PELIQIN_SET1, "PELIQIN", "ZQ_PELIQIN_SET1");
  sub(PFLASH2IN, ZQ_PFLASH2IN_SET1, "PFLASH2IN", "ZQ_PFLASH2IN_SET1");
  sub(PEFLASH2IN, ZQ_PEFLASH2IN_SET1, "PEFLASH2IN", "ZQ_PEFLASH2IN_SET1");
  sub(PFLASH3IN, ZQ_PFLASH3IN_SET1, "PFLASH3IN", "ZQ_PFLASH3IN_SET1");
  sub(PVAP, ZQ_PVAP_SET1, "PVAP", "ZQ_PVAP_SET1");
  sub(PLIQ, ZQ_PLIQ_SET1, "PLIQ", "ZQ_PLIQ_SET1");
  sub(PELIQ, ZQ_PELIQ_SET1, "PELIQ", "ZQ_PELIQ_SET1");
  sub(PFLASH2, ZQ_PFLASH2_SET1, "PFLASH2", "ZQ_PFLASH2_SET1");
  sub(PEFLASH2, ZQ_PEFLASH2_SET1, "PEFLASH2", "ZQ_PEFLASH2_SET1");
  sub(PFLASH3, ZQ_PFLASH3_SET1, "PFLASH3", "ZQ_PFLASH3_SET1");
  sub(PVAPO, ZQ_PVAPO_SET1, "PVAPO", "ZQ_PVAPO_SET1");
  sub(PLIQO, ZQ_PLIQO_SET1, "PLIQO", "ZQ_PLIQO_SET1");
  sub(PELIQO, ZQ_PELIQO_SET1, "PELIQO", "ZQ_PELIQO_SET1");
  sub(PFLASH2O, ZQ_PFLASH2O_SET1, "PFLASH2O", "ZQ_PFLASH2O_SET1");
  sub(PEFLASH2O, ZQ_PEFLASH2O_SET1, "PEFLASH2O", "ZQ_PEFLASH2O_SET1");
  sub(PFLASH3O, ZQ_PFLASH3O_SET1, "PFLASH3O", "ZQ_PFLASH3O_SET1");
  sub(PPURGE, ZQ_PPURGE_SET1, "PPURGE", "ZQ_PPURGE_SET1");
  sub(FSIMPLE, ZQ_FSIMPLE_SET1, "FSIMPLE", "ZQ_FSIMPLE_SET1");
  sub(FVAP, ZQ_FVAP_SET1, "FVAP", "ZQ_FVAP_SET1");
  sub(FSW, ZQ_FSW_SET1, "FSW", "ZQ_FSW_SET1");
  sub(FHFF, ZQ_FHFF_SET1, "FHFF", "ZQ_FHFF_SET1");
  sub(FHEMD, ZQ_FHEMD_SET1, "FHEMD", "ZQ_FHEMD_SET1");
  sub(FHEMS, ZQ_FHEMS_SET1, "FHEMS", "ZQ_FHEMS_SET1");
  sub(FDIENER, ZQ_FDIENER_SET1, "FDIENER", "ZQ_FDIENER_SET1");
  sub(FSC, ZQ_FSC_SET1, "FSC", "ZQ_FSC_SET1");
  sub(FHEMS_STAG, ZQ_FHEMS_STAG_SET1, "FHEMS_STAG", "ZQ_FHEMS_STAG_SET1");

  r(CATALYST_IN_FEED, "CATALYST_IN_FEED", "Yes if feed stream contains any ZN catalyst");
  r(POLYMER, "POLYMER", nullptr);
  r(CATALYST, "CATALYST", nullptr);
  r(SEGMENTS, "SEGMENTS", nullptr);
  r(NSITES, "NSITES", nullptr);
  r(SITES, "SITES", nullptr);
  r(POLYATTSEL, "POLYATTSEL", nullptr);
  r(CATATTSEL, "CATATTSEL", nullptr);
  r(ATTS, "ATTS", nullptr);
  r(SEGATTS, "SEGATTS", nullptr);
  r(SITEATTS, "SITEATTS", nullptr);
  r(SITESEGATTS, "SITESEGATTS", nullptr);
  r(CATATTS, "CATATTS", nullptr);
  r(CATSITEATTS, "CATSITEATTS", nullptr);
  r(POLSCALESET, "POLSCALESET", nullptr);
  r(POLSCALES, "POLSCALES", nullptr);
  r(ZMOMC, "ZMOMC", nullptr);
  r(SFLOWC, "SFLOWC", nullptr);
  r(SMOMC, "SMOMC", nullptr);
  r(RSET, "RSET", nullptr);
  // RARRAY follows the same set-then-array pattern, but its set is not a yes/no range:
  // internalSets runs it from 1 to DistributionPoints().
  sub(RARRAY, ZQ_RARRAY_SET1, "RARRAY", "ZQ_RARRAY_SET1");
}
// The template's body is in this source file, so the one registrar type in use has to be
// instantiated here for callers elsewhere to link.
template void ZQ_PSV_BASE::members<vandor::Registrar>(vandor::Registrar&);

// The component arrays over the list (fetched afresh for each), the
// conditional arrays over their sets, the polymer arrays; the base's last
// (the frame's).
void ZQ_PSV_BASE::dims() {
  // The loop holds addresses of members, hence the two stars: the first reaches the member, the
  // second the array it holds, as the single star does in the lines below.
  for (Composition* x : {&Z, &Z_OUT, &X, &X1, &X2, &Y, &Z_PURGE, &Z_TRACE})
    (**x).SetDim(*ComponentList);
  for (Generation* g : {&GEN, &GENVC, &GENVCS}) (**g).SetDim(*ComponentList);
  (*PVAPIN).SetDim(ZQ_PVAPIN_SET1);
  (*PLIQIN).SetDim(ZQ_PLIQIN_SET1);
  (*PELIQIN).SetDim(ZQ_PELIQIN_SET1);
  (*PFLASH2IN).SetDim(ZQ_PFLASH2IN_SET1);
  (*PEFLASH2IN).SetDim(ZQ_PEFLASH2IN_SET1);
  (*PFLASH3IN).SetDim(ZQ_PFLASH3IN_SET1);
  (*PVAP).SetDim(ZQ_PVAP_SET1);
  (*PLIQ).SetDim(ZQ_PLIQ_SET1);
  (*PELIQ).SetDim(ZQ_PELIQ_SET1);
  (*PFLASH2).SetDim(ZQ_PFLASH2_SET1);
  (*PEFLASH2).SetDim(ZQ_PEFLASH2_SET1);
  (*PFLASH3).SetDim(ZQ_PFLASH3_SET1);
  (*PVAPO).SetDim(ZQ_PVAPO_SET1);
  (*PLIQO).SetDim(ZQ_PLIQO_SET1);
  (*PELIQO).SetDim(ZQ_PELIQO_SET1);
  (*PFLASH2O).SetDim(ZQ_PFLASH2O_SET1);
  (*PEFLASH2O).SetDim(ZQ_PEFLASH2O_SET1);
  (*PFLASH3O).SetDim(ZQ_PFLASH3O_SET1);
  (*PPURGE).SetDim(ZQ_PPURGE_SET1);
  (*FSIMPLE).SetDim(ZQ_FSIMPLE_SET1);
  (*FVAP).SetDim(ZQ_FVAP_SET1);
  (*FSW).SetDim(ZQ_FSW_SET1);
  (*FHFF).SetDim(ZQ_FHFF_SET1);
  (*FHEMD).SetDim(ZQ_FHEMD_SET1);
  (*FHEMS).SetDim(ZQ_FHEMS_SET1);
  (*FDIENER).SetDim(ZQ_FDIENER_SET1);
  (*FSC).SetDim(ZQ_FSC_SET1);
  (*FHEMS_STAG).SetDim(ZQ_FHEMS_STAG_SET1);
  (*POLSCALES).SetDim(*POLSCALESET);
  (*SFLOWC).SetDim(*SEGMENTS);
  (*RARRAY).SetDim(ZQ_RARRAY_SET1);
}

// The number of points of the molecular weight distribution, or 0 when there is none to calculate.
// Both internalSets, for the length of RARRAY, and assignments, for the polymer description, ask
// here, so the two counts agree.
int ZQ_PSV_BASE::DistributionPoints() {
  using vandor::dsl::is;
  // && binds tighter than ?:, so both options must hold before NPTSMWD counts. With the default of
  // 100 points, "On" and "Yes" give 100; the default "Off" gives 0 whatever the feed contains.
  return is(*DISTRIBUTION, "On") && is(POLYMER_IN_FEED, "Yes") ? (*NPTSMWD).v() : 0;
}

// The first argument of each statement is its number. These take 1 to 24, and internalSets goes on
// at 25, so a statement added here has no free number after it.
template <class Asg>
void ZQ_PSV_BASE::globalDefaults(Asg& a) {
  // A set of names is written as one string in which a quote mark closes each name, the last one
  // included. CATATTSET below therefore holds two names, CDSFLOW and CPSFLOW.
  a(1, *ATTSET, ZQ_StrSetValue("FRAGFLOW\"HTHFLOW\"LCB\"LSMOM\"SCB\"SMOM\"TMOM\"ZMOM\""));
  a(2, *C_TO_K, 273.15);
  a(3, *CATATTSET, ZQ_StrSetValue("CDSFLOW\"CPSFLOW\""));
  a(4, *CATSITEATTSET, ZQ_StrSetValue("CIONFLOW\"CISFLOW\"CVSFLOW\"P0FLOW\"PT0FLOW\""));
  a(5, *DISTRIBUTION, "Off");
  a(6, *DPMAX, 5000.0);
  a(7, *DPMIN, 0.0);
  a(8, *EPS, 1e-5);
  // PDRIVEN starts from this switch. With it and GLOBALRFLOW both false, assignments takes the
  // branch without reverse flow and gives the flows a lower bound of 0.
  a(9, *GLOBALPDRIVEN, false);
  a(10, *GLOBALRFLOW, false);
  a(11, *HR_TO_S, 3600.0);
  a(12, *LARGE, 1e30);
  a(13, *NPTSMWD, 100);
  a(14, *ONE, 1.0);
  a(15, *PI, 3.141593);  // the six-decimal value the block has always used
  a(16, *SEGATTSET,
    ZQ_StrSetValue("CIS-FLOW\"LEFLOW\"LSFLOW\"SFLOW\"TDBFLOW\"TRANSFLO\"XFLOW\""));
  a(17, *SFLOW_SCALE, 0.001);
  // The compiler joins the two literals into one string, so the quote mark that ends the first
  // piece is what keeps SSMOM and STMOM two separate names.
  a(18, *SITEATTSET,
    ZQ_StrSetValue("ASSMOM\"ASTMOM\"DSSMOM\"DSTMOM\"LSSMOM\"LSTMOM\"SATFLOW\"SLCB\"SSCB\"SSMOM\""
                   "STMOM\"SZMOM\""));
  a(19, *SITESEGATTSET,
    ZQ_StrSetValue("ASEFLOW\"ASSFLOW\"DSEFLOW\"DSSFLOW\"LSEFLOW\"LSSFLOW\"SSFLOW\""));
  a(20, *SMOM_SCALE, 1.0);
  a(21, *UCF8, 1e-5);
  a(22, *UPPER, 100000);
  a(23, *ZERO, 0.0);
  a(24, *ZMOM_SCALE, 0.001);
}

// Reads the options once into flags and one method, passing `final` on to every Reads call. The
// result is a snapshot that does not follow later changes of an option, which is why each method
// here that needs it takes a fresh one instead of keeping it.
ZQ_PSV_BASE::Structure ZQ_PSV_BASE::Structure::Of(ZQ_PSV_BASE& b, bool final) {
  using vandor::relief::Reads;
  Structure s;
  s.vapour = Reads(b.VALIDPHASES, "Vapor-Only", final);
  s.liquid = Reads(b.VALIDPHASES, "Liquid-Only", final);
  s.vapourLiquid = Reads(b.VALIDPHASES, "Vapor-Liquid", final);
  s.threePhase = Reads(b.VALIDPHASES, "Vapor-Liquid-Liquid", final);
  s.staticInlet = Reads(b.INLETSTAGPRESSURE, "No", final);
  s.stagnationGiven = Reads(b.INLETSTAGPRESSURE, "Yes", final);
  // Two separate readings, not one and its negation. Where neither holds, both flags are false,
  // and a liquid or vapour-liquid block then gets neither the plain property model nor the
  // electrolyte one.
  s.trueComps = Reads(b.TRUECOMPS, "Yes", final);
  s.apparent = Reads(b.TRUECOMPS, "No", final);
  // Uses s.liquid, so it has to follow the phase flags. With N2 in the list, a "Vapor-Liquid"
  // block has a purge and a "Liquid-Only" block has none. The test is on the component's name in
  // the list, so the same substance listed under another name does not count.
  s.purge = vandor::NameInSet("N2", (*b.ComponentList).Components.v()) && !s.liquid;
  // Reverse flow needs both switches, the global one and the block's own. Assignments makes the
  // same test when it chooses the flow bounds.
  s.driven = (*b.GLOBALRFLOW).v() && b.PDRIVEN.v();
  s.viscosityCorrection = Reads(b.VISCCORR, "Yes", final);
  // Negated readings: everything that does not read "No" counts as a user viscosity, whereas the
  // polymer and catalyst flags need their exact word to be read.
  s.userVapourViscosity = !Reads(b.PROPUSER_VAPVISC, "No", final);
  s.userLiquidViscosity = !Reads(b.PROPUSER_LIQVISC, "No", final);
  s.polymerFree = Reads(b.POLYMER_IN_FEED, "No", final);
  s.entropyFlash = Reads(b.FLASH_CALC, "Constant Entropy", final);
  s.simpsonStagnation = Reads(b.STAGCALC, "Ideal HEM (Simpson)", final);
  s.connected = Reads(b.FLOW_CONNECTED, "Connected", final);
  s.catalyst = Reads(b.CATALYST_IN_FEED, "Yes", final);
  s.distribution = Reads(*b.DISTRIBUTION, "On", final);
  // The texts must match those that assignments and polymerHandDowns compare FLOW_CALC with. A new
  // flow method needs an entry here, a set in internalSets and a branch in both of those chains
  // wherever it takes options.
  const std::pair<const char*, Method> methods[] = {
      {"Incompressible Fluid", Method::Incompressible}, {"Compressible Fluid", Method::Compressible},
      {"Schmidt-Westphal", Method::SchmidtWestphal},    {"Ideal HEM (DIERS)", Method::DiersHem},
      {"Henry-Fauske Frozen", Method::Frozen},          {"Ideal HEM (Simpson)", Method::SimpsonHem},
      {"Diener", Method::Diener},                       {"Leung-Grolmes", Method::LeungGrolmes}};
  // The first text that reads true decides. If none does, the method stays at the value a new
  // Structure starts with.
  for (const auto& [text, method] : methods)
    if (Reads(b.FLOW_CALC, text, final)) {
      s.method = method;
      break;
    }
  return s;
}

namespace {

using Layout = ZQ_PSV_BASE::Structure;
using Method = ZQ_PSV_BASE::Method;

// The last element of a conditional range: 1 when the condition holds.
int Flag(bool holds) { return holds ? 1 : 0; }

}  // namespace

// Gives each conditional set one element or none. The property models come in three groups: the
// inlet's (25 to 30), present only when the inlet pressure is a static one, then 31 to 36 and the
// outlet's (37 to 42), which depend on the phases and the component basis alone. For example, a
// vapour-liquid block on apparent components with a static inlet has PFLASH2IN, PFLASH2 and
// PFLASH2O, and none of the other models in those groups.
template <class Asg>
void ZQ_PSV_BASE::internalSets(Asg& a) {
  using vandor::dsl::is;
  const Layout l = Layout::Of(*this, false);
  auto size = [&](int seq, ZQ_INTEGERSET& set, bool holds) { a.presence(seq, set, holds); };
  // Vapour needs no test of the component basis, because there is no separate electrolyte model
  // for it: the same array serves true and apparent components.
  size(25, ZQ_PVAPIN_SET1, l.vapour && l.staticInlet);
  size(26, ZQ_PLIQIN_SET1, l.liquid && l.staticInlet && l.apparent);
  size(27, ZQ_PELIQIN_SET1, l.liquid && l.staticInlet && l.trueComps);
  size(28, ZQ_PFLASH2IN_SET1, l.vapourLiquid && l.staticInlet && l.apparent);
  size(29, ZQ_PEFLASH2IN_SET1, l.vapourLiquid && l.staticInlet && l.trueComps);
  // Three phases have no electrolyte twin either, which fits the rule in assignments that admits
  // true components for "Liquid-Only" and "Vapor-Liquid" only.
  size(30, ZQ_PFLASH3IN_SET1, l.threePhase && l.staticInlet);
  size(31, ZQ_PVAP_SET1, l.vapour);
  size(32, ZQ_PLIQ_SET1, l.liquid && l.apparent);
  size(33, ZQ_PELIQ_SET1, l.liquid && l.trueComps);
  size(34, ZQ_PFLASH2_SET1, l.vapourLiquid && l.apparent);
  size(35, ZQ_PEFLASH2_SET1, l.vapourLiquid && l.trueComps);
  size(36, ZQ_PFLASH3_SET1, l.threePhase);
  size(37, ZQ_PVAPO_SET1, l.vapour);
  size(38, ZQ_PLIQO_SET1, l.liquid && l.apparent);
  size(39, ZQ_PELIQO_SET1, l.liquid && l.trueComps);
  size(40, ZQ_PFLASH2O_SET1, l.vapourLiquid && l.apparent);
  size(41, ZQ_PEFLASH2O_SET1, l.vapourLiquid && l.trueComps);
  size(42, ZQ_PFLASH3O_SET1, l.threePhase);
  size(43, ZQ_PPURGE_SET1, l.purge);
  // The method is a single value, so at most one of the eight sets from 44 to 51 has an element.
  // The hand-downs rely on this when they address element 1 of the chosen method's array and leave
  // the others alone.
  size(44, ZQ_FSIMPLE_SET1, l.method == Method::Incompressible);
  size(45, ZQ_FVAP_SET1, l.method == Method::Compressible);
  size(46, ZQ_FSW_SET1, l.method == Method::SchmidtWestphal);
  size(47, ZQ_FHFF_SET1, l.method == Method::Frozen);
  size(48, ZQ_FHEMD_SET1, l.method == Method::DiersHem);
  size(49, ZQ_FHEMS_SET1, l.method == Method::SimpsonHem);
  size(50, ZQ_FDIENER_SET1, l.method == Method::Diener);
  size(51, ZQ_FSC_SET1, l.method == Method::LeungGrolmes);
  // Independent of the flow method: this model finds the stagnation state, so it can exist beside
  // any of the eight above, including FHEMS, which is a different array.
  size(52, ZQ_FHEMS_STAG_SET1, l.stagnationModel());
  a.set(53, ZQ_RARRAY_SET1, ZQ_IntSetValue(1, DistributionPoints()));
}

// The order matters here. Option defaults come first because later statements read them, the
// chemistry comes before the hand-downs that pass its name on, and the polymer description comes
// before the branches on polymer and catalyst. Statements in exclusive branches have their own
// numbers, so only some of the numbers are used in one run.
template <class Asg>
void ZQ_PSV_BASE::assignments(Asg& a) {
  using vandor::dsl::each;
  using vandor::dsl::is;
  a(54, VALIDPHASES.VALUE(), "Vapor-Liquid");
  a(55, POLYMER_IN_FEED, "No");
  a(56, VISCCORR, "No");
  a(57, PROPUSER_LIQVISC, "No");
  a(58, PROPUSER_VAPVISC, "No");
  a(59, CONSTANTSIGMA, "No");
  a(60, PDRIVEN, (*GLOBALPDRIVEN).v());
  // With "Yes" the inlet property models (sets 25 to 30) stay empty and the choice in STAGCALC has
  // no effect on the statements below; it begins to count once this reads "No".
  a(61, INLETSTAGPRESSURE, "Yes");
  a(62, STAGCALC, "Shortcut");

  a(63, P0.RECORD(), true);
  a(64, ETA_A.LOWER(), 1e-4);
  a(65, FM.RECORD(), true);
  // Fixed (statement seq), then its value (seq + 1).
  auto fixedAt = [&](int seq, ZQ_REALVARIABLE& x, auto value) {
    // Each call uses two statement numbers, so consecutive calls step by two: fixedAt(66, D0,
    // 0.125) makes 66 the specification and 67 the value, and DI goes on at 68.
    a(seq, x.SPEC(), ZQ_Fixed);
    a(seq + 1, x, value);
  };
  // The valve's diameters and area are only ever above 0, and so are the
  // coefficients its flux is taken with: the discharge coefficient and the
  // phases' flow factors it follows from, and Diener's constant and flow
  // coefficient, which the form resistance divides by.
  D0.RequireAboveLower(), DI.RequireAboveLower(), D_O.RequireAboveLower(), DF.RequireAboveLower(),
      A0.RequireAboveLower();
  // The comma keeps both calls inside the loop's single statement. The first sets the limit at 0
  // and the second excludes the limit itself, so 0 is refused as well as negative values. The
  // diameters above need only the second call, as it works on the lower bound they already have.
  for (ZQ_REALVARIABLE* c : std::initializer_list<ZQ_REALVARIABLE*>{&CD, &ALPHA_V, &ALPHA_L, &C_DIENER, &KV_DIENER})
    c->RequireNotNegative(true), c->RequireAboveLower();
  fixedAt(66, D0, 0.125);
  fixedAt(68, DI, 0.125);
  fixedAt(70, D_O, 0.125);
  // A value without a specification, so it takes one number, not two. At 0.8 it also lies below
  // the limit of 1 that the nozzle methods put on this ratio further down.
  a(72, AREA_RATIO, 0.8);
  fixedAt(73, HEM_ETA, 0.7);
  fixedAt(75, ALPHA_V, 0.81);
  fixedAt(77, ALPHA_L, 0.57);
  fixedAt(79, C_DIENER, 3.858e-10);
  fixedAt(81, KV_DIENER, 1);
  fixedAt(83, INTEGRATION_POINTS, 40);
  vandor::relief::EvenShares(a, 85, *this, Z);
  vandor::relief::EvenShares(a, 86, *this, Z_OUT);
  // Only the specification is set for these three. No number is assigned here, so they keep
  // whatever value they already have.
  a(87, VISCA.SPEC(), ZQ_Fixed);
  a(88, VISCB.SPEC(), ZQ_Fixed);
  a(89, VAPVISC.SPEC(), ZQ_Fixed);
  vandor::relief::EvenShares(a, 90, *this, X);
  vandor::relief::EvenShares(a, 91, *this, X1);
  vandor::relief::EvenShares(a, 92, *this, X2);
  vandor::relief::EvenShares(a, 93, *this, Y);
  // The purge only enters.
  F_PURGE.RequireNotNegative(true);
  a(94, F_PURGE, 1e-4);
  a(95, F_PURGE.SPEC(), ZQ_Fixed);
  a(96, T_PURGE, 25);
  a(97, T_PURGE.SPEC(), ZQ_Fixed);
  vandor::relief::EvenShares(a, 98, *this, Z_PURGE);
  vandor::relief::EvenShares(a, 99, *this, Z_TRACE);
  // This bound holds in both flow directions, unlike that of FLUX, which depends on whether
  // reverse flow is possible.
  a(100, FLUXABS.LOWER(), 0.0);
  a(101, CP_V, 1);
  a(102, CV_V, 1);
  // Keeps the isentropic exponent just above 1, where a term such as K / (K - 1) has no value. At
  // the bound that term is 1.00001 / 0.00001 = 100001, large but finite. The two heat capacities
  // above both start at 1, a ratio of exactly 1, so the bound already matters at the start.
  a(103, K.LOWER(), 1.00001);
  // The number belongs to the statement, not to the element: every component's assignment in the
  // loop goes under 104.
  for (const char* c : each(ComponentList)) a(104, GEN(c), 0.0);
  for (const char* c : each(ComponentList)) a(105, GENVC(c), 0.0);
  for (const char* c : each(ComponentList)) a(106, GENVCS(c), 0.0);

  // Electrolyte chemistry: true components only for one or two phases.
  vandor::column::ChemistryAssignments(
      a, *this, 107,
      [&] {
        // True for "Liquid-Only" and "Vapor-Liquid", the two phase choices for which internalSets
        // has electrolyte models. NameInSet gives a number, hence the comparison with 0.
        return vandor::NameInSet(VALIDPHASES.v(), ZQ_StrSetValue("Liquid-Only\"Vapor-Liquid\"")) != 0;
      },
      true);
  // Has to follow the chemistry assignments, since it copies CHEMISTRYNAME and decides by
  // TRUECOMPS which flashes exist. It uses the numbers 115 to 140.
  handDowns(a);

  // Without reverse flow the flows keep their direction, and a connected
  // feed's reverse state is its neighbour's.
  if (vandor::logical_not((*GLOBALRFLOW).v() && PDRIVEN.v())) {
    // Statement 141 is made in both branches with different values, 0 here and -1e8 under reverse
    // flow, so FLUX gets its bound either way. The bounds 142 to 144 are set only here.
    a(141, FLUX.LOWER(), 0.0);
    a(142, FM.LOWER(), 0.0);
    a(143, IN_F.F.LOWER(), 0.0);
    a(144, OUT_P.F.LOWER(), 0.0);
    // Only a linked feed has a neighbour whose reverse state it can take; the helper is given the
    // four numbers 145 to 148.
    if (IN_F.LINKED.v()) vandor::tee::FixMatchedReverseState(a, *this, IN_F, 145, 146, 147, 148);
  } else {
    // Under reverse flow the flux takes the flow's sign ("ZQ_If48"), which
    // the flux type's lower bound 0 would forbid.
    a(141, FLUX.LOWER(), -1e8);
  }

  // With one phase the discharge coefficient is an input. With two or three it follows from
  // ALPHA_V and ALPHA_L, which are fixed above, so it must be free: fixing it as well would
  // specify the same quantity twice.
  if (is(VALIDPHASES, "Vapor-Only"))
    a(149, CD.SPEC(), ZQ_Fixed);
  else if (is(VALIDPHASES, "Liquid-Only"))
    a(150, CD.SPEC(), ZQ_Fixed);
  else
    a(151, CD.SPEC(), ZQ_Free);

  // Statements 152 to 169 (after the discharge coefficient).
  const Layout l = Layout::Of(*this, false);
  // The nozzle methods' approach factor has no value at an area ratio of 1.
  const bool nozzle = l.method == Method::Incompressible || l.method == Method::Compressible;
  // Both limits are set for every method, not only for the nozzle ones, so a change of FLOW_CALC
  // also takes them off again: the flag is then false and the upper limit is infinite.
  AREA_RATIO.RequireNotNegative(nozzle);
  AREA_RATIO.RequireBelow(nozzle ? 1.0 : HUGE_VAL);
  const auto& vp = VALIDPHASES;
  const char* chemistry = CHEMISTRYNAME.v();
  if (!is(INLETSTAGPRESSURE, "Yes") && !l.vapour && !l.liquid && (l.vapourLiquid || l.threePhase) &&
      is(STAGCALC, "Ideal HEM (Simpson)")) {
    // Where the stagnation model does not exist this is 0, the range from 1 to 0 is empty, and the
    // loops below address no element.
    const int last = Flag(l.stagnationModel());
    if (l.trueComps) {
      for (int i : each(vandor::dsl::range(1, last)))
        a(152, FHEMS_STAG(i).TRUECOMPS, TRUECOMPS.v());
      for (int i : each(vandor::dsl::range(1, last))) a(153, FHEMS_STAG(i).CHEMISTRYNAME, chemistry);
    }
    for (int i : each(vandor::dsl::range(1, last))) a(154, FHEMS_STAG(i).VALIDPHASES, vp.v());
  }
  // The chosen flow method: its valid phases, and the electrolyte options
  // when the block works in true components.
  // (Each loop runs over the chosen method's range, {1}.)
  auto phases = [&](auto& array, int seq) {
    for (int i : each(vandor::dsl::range(1, 1))) a(seq, array(i).VALIDPHASES, vp.v());
  };
  // Uses three numbers: the basis, the chemistry's name and the valid phases. The phases keep the
  // third number even when the first two statements are skipped: for FHEMD they are always 158,
  // and FHFF starts at 159.
  auto electrolyteMethod = [&](auto& array, int seq) {
    if (l.trueComps) {
      for (int i : each(vandor::dsl::range(1, 1))) a(seq, array(i).TRUECOMPS, TRUECOMPS.v());
      for (int i : each(vandor::dsl::range(1, 1))) a(seq + 1, array(i).CHEMISTRYNAME, chemistry);
    }
    phases(array, seq + 2);
  };
  if (is(FLOW_CALC, "Incompressible Fluid") || is(FLOW_CALC, "Compressible Fluid")) {
    // nothing handed down
  } else if (is(FLOW_CALC, "Schmidt-Westphal")) {
    // Schmidt-Westphal and Leung-Grolmes get the valid phases alone, one statement each, with no
    // electrolyte options even when the block works in true components.
    phases(FSW, 155);
  } else if (is(FLOW_CALC, "Ideal HEM (DIERS)")) {
    electrolyteMethod(FHEMD, 156);
  } else if (is(FLOW_CALC, "Henry-Fauske Frozen")) {
    electrolyteMethod(FHFF, 159);
  } else if (is(FLOW_CALC, "Ideal HEM (Simpson)")) {
    electrolyteMethod(FHEMS, 162);
  } else if (is(FLOW_CALC, "Diener")) {
    electrolyteMethod(FDIENER, 165);
    for (int i : each(vandor::dsl::range(1, 1)))
      a(168, FDIENER(i).CONSTANTSIGMA, CONSTANTSIGMA.v());
  } else if (is(FLOW_CALC, "Leung-Grolmes")) {
    phases(FSC, 169);
  }

  // Connected, the feed's flow is an unknown of the solution; otherwise it is a given number, so
  // the flow through the valve no longer determines it.
  if (is(FLOW_CONNECTED, "Connected"))
    a(170, IN_F.F.SPEC(), ZQ_Free);
  else
    a(171, IN_F.F.SPEC(), ZQ_Fixed);

  // The polymer and catalyst description, from the component list.
  a(172, CATALYST_IN_FEED, "No");
  // The numbers up to the next call's start belong to the helper, here 173 to 195. It is handed
  // the same point count that sizes RARRAY.
  vandor::tee::PolymerDescription(a, *this, DistributionPoints(), 173);
  if (is(POLYMER_IN_FEED, "Yes")) vandor::tee::FeedPolymerSets(a, *this, IN_F, 196);
  if (is(CATALYST_IN_FEED, "Yes")) vandor::tee::FeedCatalystSets(a, *this, IN_F, 203);
  // Without polymer the method ends here: at most the product's catalyst sets are passed on, and
  // the polymer hand-downs, which need the segment set, are never reached. With polymer the
  // statements below run whether or not there is a catalyst.
  if (is(POLYMER_IN_FEED, "No")) {
    if (is(CATALYST_IN_FEED, "Yes")) vandor::tee::ProductCatalystSets(a, *this, OUT_P, 206);
    return;
  }
  vandor::tee::ProductSets(a, *this, OUT_P, 209);
  polymerHandDowns(a);
}

// Statements 115 to 140: the electrolyte flashes that exist get the valid
// phases, the chemistry's name and their yes/no options ("Yes"); the
// outlet's only the first.
template <class Asg>
void ZQ_PSV_BASE::handDowns(Asg& a) {
  using vandor::dsl::each;
  const Layout l = Layout::Of(*this, false);
  const char* chemistry = CHEMISTRYNAME.v();
  auto electrolyte = [&](Sub<ZQ_PROPS_EFLASH>& array, bool exists, int seq, bool allOptions) {
    // The range is {1} or empty, so an array without elements is never addressed. The same guard
    // is repeated in each loop of this lambda.
    for (int i : each(vandor::dsl::range(1, Flag(exists))))
      a(seq, array(i).VALIDPHASES, VALIDPHASES.v());
    for (int i : each(vandor::dsl::range(1, Flag(exists)))) a(seq + 1, array(i).CHEMID, chemistry);
    for (int i : each(vandor::dsl::range(1, Flag(exists)))) a(seq + 2, array(i).TRUEFLAG, "Yes");
    if (!allOptions) return;
    for (int i : each(vandor::dsl::range(1, Flag(exists)))) a(seq + 3, array(i).ELECOPT2, "Yes");
    for (int i : each(vandor::dsl::range(1, Flag(exists)))) a(seq + 4, array(i).ELECOPT3, "Yes");
  };
  // The second argument must repeat the condition that sized the array in internalSets, here that
  // of ZQ_PELIQIN_SET1. With all options a call uses five numbers (115 to 119), without them three
  // (135 to 137), which is why the starts are spaced unevenly.
  electrolyte(PELIQIN, l.liquid && l.staticInlet && l.trueComps, 115, true);
  electrolyte(PEFLASH2IN, l.vapourLiquid && l.staticInlet && l.trueComps, 120, true);
  electrolyte(PELIQ, l.liquid && l.trueComps, 125, true);
  electrolyte(PEFLASH2, l.vapourLiquid && l.trueComps, 130, true);
  electrolyte(PELIQO, l.liquid && l.trueComps, 135, false);
  electrolyte(PEFLASH2O, l.vapourLiquid && l.trueComps, 138, false);
}

// Statements 218 to 249: the polymer switch ("yes") and the segment set of
// the property models and of the flow method.  Element 1 is addressed
// only where its array's whole condition holds (true components
// included); elsewhere the statement is not made.
template <class Asg>
void ZQ_PSV_BASE::polymerHandDowns(Asg& a) {
  using vandor::dsl::is;
  const Layout l = Layout::Of(*this, false);
  auto model = [&](auto& array, bool exists, int seq) {
    // There is no loop over a range here, so this return is what keeps element 1 of an empty array
    // from being addressed.
    if (!exists) return;
    a(seq, array(1).POLYMER_FLAG, "yes");
    a(seq + 1, array(1).POLYMER_SET, SEGMENTS.v());
  };
  // Needs no existence test of its own, because it is called only for the method that FLOW_CALC
  // names, or under the stagnation model's own condition.
  auto method = [&](auto& array, int seq) {
    a(seq, array(1).POLYMERPROP, "yes");
    a(seq + 1, array(1).SEGMENTS, SEGMENTS.v());
  };
  // Vapour-only blocks match no branch here or in the chain below, so their property models get no
  // polymer switch. In true components `apparent` is false, and the plain liquid and two-phase
  // models, which are then empty, are skipped.
  if (l.liquid && l.staticInlet)
    model(PLIQIN, l.apparent, 218);
  else if (l.vapourLiquid && l.staticInlet)
    model(PFLASH2IN, l.apparent, 220);
  else if (l.threePhase && l.staticInlet)
    model(PFLASH3IN, true, 222);

  if (l.liquid) {
    model(PLIQ, l.apparent, 224);
    model(PLIQO, l.apparent, 226);
  } else if (l.vapourLiquid) {
    model(PFLASH2, l.apparent, 228);
    model(PFLASH2O, l.apparent, 230);
  } else if (l.threePhase) {
    model(PFLASH3, true, 232);
    model(PFLASH3O, true, 234);
  }

  // The two nozzle methods are left out, as they take no polymer options. The branches are not in
  // the order of the method table, which does no harm since only one text can match.
  if (is(FLOW_CALC, "Ideal HEM (DIERS)"))
    method(FHEMD, 236);
  else if (is(FLOW_CALC, "Schmidt-Westphal"))
    method(FSW, 238);
  else if (is(FLOW_CALC, "Henry-Fauske Frozen"))
    method(FHFF, 240);
  else if (is(FLOW_CALC, "Ideal HEM (Simpson)"))
    method(FHEMS, 242);
  else if (is(FLOW_CALC, "Diener"))
    method(FDIENER, 244);
  else if (is(FLOW_CALC, "Leung-Grolmes"))
    method(FSC, 246);

  // Outside the chain because the stagnation model can be present together with any flow method,
  // so it may need the segment set in addition to the method above.
  if (l.stagnationModel()) method(FHEMS_STAG, 248);
}

// These three are instantiated for callers in other translation units. The two hand-down templates
// need no line here, since assignments calls them in this file and so instantiates them.
template void ZQ_PSV_BASE::globalDefaults<vandor::Assigner>(vandor::Assigner&);
template void ZQ_PSV_BASE::internalSets<vandor::Assigner>(vandor::Assigner&);
template void ZQ_PSV_BASE::assignments<vandor::Assigner>(vandor::Assigner&);

VR_MODEL_EXPORTS(PSV_BASE)
