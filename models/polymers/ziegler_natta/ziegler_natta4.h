// Multi-site Ziegler-Natta polymerisation kinetics (ZIEGLERNATTA4) of a
// liquid reacting mixture.
//
// The reaction set, the component roles and the Arrhenius parameters come
// from the flowsheet-wide structure ZNGLOBAL that ZN names; the holder
// supplies, by reference, its temperature T, the molecular weights MWS, the
// mass reaction rates RI it receives, and its polymer attribute arrays
// (POLSITE, POLSITESEG and their rates RSITE, RSITESEG).  The holder ties
// X, RHOL, CATSCALAR, CATSITE, RCATSCALAR and RCATSITE by its own
// equations.  The component list's options give the site count ("SITES"),
// the polymer components ("POLYMER"), the segments ("SEGMENTS") and the
// selected attributes ("POLY-ATT", "CATA-ATT").
//
// Units: the structure's K0_ are per second, the model's rate constants
// per hour (the 3600 of the Arrhenius law); AE_ is in GJ/kmol and RGAS in
// GJ/(kmol K).
//
// Mass balance: CORR adds the mass rates of every role but the monomers
// (RPOLY), the catalysts and the pre-catalysts, the byproducts with the
// same sign as the others (with a minus sign there, the poisoning
// reaction P would make 2 P MW(byproduct) of polymer out of nothing), and
// the polymer closes the balance with RPOLY + CORR.  Every byproduct takes
// the whole co-catalyst poisoning rate; what the poisoning's stoichiometry
// leaves over goes to the polymer.  The holder's RI then sum to zero, except
// with "CAT-ACTIVATE" on, where they sum to (MW of catalyst - MW of
// pre-catalyst) times the activation rate, those two lying outside CORR.
//
// What the model needs to be square with its holder:
//   - exactly one polymer component: the live-chain ties and the site
//     rates run over POLYMER, so two tie MU0 and MU1 twice and none leaves
//     them undefined;
//   - with at least one site, a segment of its own for every monomer
//     (ZN.SEGMON): the live-chain ties and the segment rates are written
//     per monomer on its segment, so a segment two monomers share would
//     get its rates twice and one attribute for both monomers' live
//     chains.  Set-up refuses such a structure, naming the monomers and
//     the segment;
//   - "CATA-ATT" holding CPSFLOW, CDSFLOW and CVSFLOW, and CISFLOW whenever
//     a site-inhibition type is on (else CIS and SUMCIS have no equation);
//   - "POLY-ATT" holding SZMOM, SSMOM, LSEFLOW, LSSFLOW and SSFLOW, and
//     LSSMOM whenever STMOM is selected (its rate reads LSSMOM);
//   - the holder's POLSITE and RSITE over the site attributes and its
//     POLSITESEG and RSITESEG over the site-segment attributes, with the
//     same names;
//   - with LSSMOM and terminal-double-bond propagation both on, the live
//     second moment reads POLSITE(j, "SMOM") and POLSCALES("SMOM"): "SMOM"
//     must be selected in "POLY-ATT" (no site attribute list holds it).
// An attribute these equations name that is not selected stops the
// set-up with the lookup error, naming the array and the key.
//
// The catalyst attributes of "CATA-ATT" are of two kinds: CPSFLOW and
// CDSFLOW (the potential and the dead sites) are one value per catalyst,
// CATSCALAR(k, a) with its rate RCATSCALAR(k, a); CVSFLOW and CISFLOW (the
// vacant and the inhibited sites) are one value per catalyst and site,
// CATSITE(k, i, a) with RCATSITE(k, i, a).
//
// What the holder gives (or a user in its place; everything else follows
// from the equations):
//   - T, and MWS, X of every component and RHOL;
//   - per catalyst k, CATSCALAR(k, "CPSFLOW"), which gives CPS(k);
//     CATSCALAR(k, "CDSFLOW") has its rate only and no equation reads it;
//   - per catalyst k and site i, CATSITE(k, i, "CVSFLOW"), which gives
//     CVS(k, i), and CATSITE(k, i, "CISFLOW") with a site-inhibition type
//     on, which gives CIS(k, i);
//   - per site i, POLSITESEG(g, i, "LSEFLOW") of each monomer's segment g
//     (the live chains MU0), POLSITESEG(g, i, "LSSFLOW") and (g, i,
//     "SSFLOW") of every segment of "SEGMENTS" (the live segments MU1 of
//     the monomers' segments; the second moment's rate reads them all),
//     and POLSITE(i, "SZMOM"); with "LSSMOM" and "STMOM"
//     selected POLSITE(i, "LSSMOM") and POLSITE(i, "SSMOM") as well;
//   - FTDBS (at 0) where there are sites but no terminal double bonds: it
//     has its equation only with them (group 52, from the
//     terminal-double-bond segment's SSFLOW over SZMOM), and otherwise
//     stands beside empty sums; without sites no equation reads it.
// Without sites that leaves T, MWS, X, RHOL and CATSCALAR(k, "CPSFLOW").
//
// Equation groups, 53 in all, numbered from the group the host had last:
//   1 TK; 2 CONC; 3 RATES of the components without a role;
//   4-31 one rate constant per reaction type (zn_rate_forms.h);
//   32-41 RATES of each role; 42 SUMCVS; 43 RPOLY; 44 CORR;
//   45 RATES of the polymer; 46 CVS or FRACCVS;
//   47 catalyst and catalyst-site attributes and their rates; 48 SUMCIS,
//   CISFLOW and its rate (with CatalystSiteAttribute("CISFLOW")); 49 CAS;
//   50 zero rates of the segments of SEGLIST (zn_catalyst_sites.cpp);
//   51 per site: ALPHA, the live-chain ties and rates, FEG, the rates of
//   LSSMOM, SZMOM, SSMOM, STMOM, SATFLOW, TAU (DistributionOn) and SLCB;
//   52 FTDBS and the terminal-double-bond segment's rates, with
//   TerminalDoubleBonds() (zn_live_chains.h);
//   53 RI.
//
// Built as written, though physically doubtful: the zeroth-moment rate
// adds the terminal-double-bond propagation term with a plus sign, and the
// second-moment rate weights the live and whole-polymer segment flows with
// the scale of SZMOM.
#pragma once
#include <cstddef>
#include <utility>

#include "boundary/frame.h"
#include "framework/framework.h"
#include "models/polymers/znglobal/znglobal.h"
#include "platform/base/ferrant.h"

namespace vandor::zn {

// The rate constant of reaction type T and its one-element index set.
template <std::size_t T>
struct RateConstant {
  ShapeArray<kTypes[T].shape(), ZQ_POS_LARGE> K;
  ZQ_STRINGSET SET1;  // holds the type's code, whatever its switch says
};

template <class Seq>
struct RateConstantsOf;
template <std::size_t... T>
struct RateConstantsOf<std::index_sequence<T...>> : RateConstant<T>... {
  // f(type number as a constant, that type's members) for every type, in order.
  template <class F>
  void eachType(F&& f) {
    (f(std::integral_constant<std::size_t, T>{}, static_cast<RateConstant<T>&>(*this)), ...);
  }
};
using RateConstants = RateConstantsOf<std::make_index_sequence<kTypeCount>>;

// The attribute-scale keys of POLSCALES, each with its flowsheet-wide scale.
inline constexpr int kScaleCount = 14;

// The set of a rate constant's index after its code: the model's own
// sites, a role's names or the terminal-double-bond segment of the structure.
inline ZQ_Set& InnerSet(const IndexSet& s, ZQ_ZNGLOBAL& zn, ZQ_INTEGERSET& sites) {
  if (s.kind == Index::Sites) return sites;
  if (s.kind == Index::Tdbseg) return zn.TDBSEG;
  return zn.Role(s.role).SET;
}

}  // namespace vandor::zn

class ZQ_ZIEGLERNATTA4 : public ZQ_Frame<ZQ_ZIEGLERNATTA4, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_ZIEGLERNATTA4(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model ZIEGLERNATTA4\t2006.5"; }
  ZQ_ZIEGLERNATTA4& operator*() { return *this; }
  // Member by member in declaration order, then the three counters.
  ZQ_ZIEGLERNATTA4& operator=(const ZQ_ZIEGLERNATTA4& o);

  using Text = ZQ_Global<ZQ_STRINGSET>;
  using Scale = ZQ_Global<ZQ_REALPARAMETER>;

  // --- flowsheet-wide links, in name order ---
  Text CATATTSET, CATSITEATTSET;
  Scale CDSFLOW_SCALE, CISFLOW_SCALE, CPSFLOW_SCALE, CVSFLOW_SCALE;
  ZQ_Global<ZQ_ONOFF> DISTRIBUTION;  // "Switch for Polymer MWD"
  ZQ_Global<ZQ_NOTYPE> GLOBALMAX_SITES;
  Scale LCB_SCALE, LEFLOW_SCALE, LSFLOW_SCALE, LSMOM_SCALE, SATFLOW_SCALE, SCB_SCALE,
      SFLOW_SCALE;
  Text SITEATTSET, SITESEGATTSET;
  Scale SMOM_SCALE, TMOM_SCALE, ZMOM_SCALE;

  // --- the holder's members ---
  ZQ_External<ZQ_ARRAY_S<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT>> MWS;
  ZQ_External<ZQ_ARRAY_IS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES>> POLSITE;
  ZQ_External<ZQ_ARRAY_SIS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES>> POLSITESEG;
  ZQ_External<ZQ_ARRAY_S<ZQ_REACTION_MASS, ZQ_REACTION_MASS>> RI;
  ZQ_External<ZQ_ARRAY_IS<ZQ_POLATTRATES, ZQ_POLATTRATES>> RSITE;
  ZQ_External<ZQ_ARRAY_SIS<ZQ_POLATTRATES, ZQ_POLATTRATES>> RSITESEG;
  ZQ_External<ZQ_TEMPERATURE> T;
  // --- the reaction set ---
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_ZNGLOBAL> ZN;

  // --- sites, components, segments and attribute selections ---
  ZQ_INTEGERPARAMETER NSITES;
  ZQ_INTEGERSET SITES;
  ZQ_STRINGSET POLYMER, SEGMENTS, POLYATTSEL, CATATTSEL;
  ZQ_STRINGSET SEGLIST;  // neither the terminal-double-bond nor a monomer's segment
  ZQ_STRINGSET SITEATTS, SITESEGATTS, CATATTS, CATSITEATTS;
  ZQ_ARRAY_S<ZQ_REALPARAMETER, ZQ_REALPARAMETER> POLSCALES;  // scale per attribute name
  ZQ_STRINGSET ZQ_POLSCALES_SET1;
  ZQ_REALPARAMETER RMIN;
  // --- temperature, concentrations and component rates ---
  ZQ_TEMPERATURE_ABS TK;
  ZQ_REALPARAMETER RGAS;
  ZQ_ARRAY_S<ZQ_REACTION, ZQ_REACTION> RATES;
  ZQ_DENS_MOL_LIQ RHOL;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X;
  ZQ_ARRAY_S<ZQ_CONC_MOLE, ZQ_CONC_MOLE> CONC;
  // --- catalyst attributes and their rates, tied by the holder ---
  ZQ_ARRAY_SS<ZQ_POLATTRATES, ZQ_POLATTRATES> RCATSCALAR;
  ZQ_ARRAY_SIS<ZQ_POLATTRATES, ZQ_POLATTRATES> RCATSITE;
  ZQ_ARRAY_SS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> CATSCALAR;
  ZQ_ARRAY_SIS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> CATSITE;

  // --- rate constants K_<code>, one per reaction type ---
  vandor::zn::RateConstants K;

  // --- live chains and catalyst sites ---
  ZQ_ARRAY_SI<ZQ_POS_LARGE, ZQ_POS_LARGE> MU0;
  ZQ_ARRAY_SI<ZQ_POLATTRATES, ZQ_POLATTRATES> RMU0;
  ZQ_ARRAY_SI<ZQ_POS_LARGE, ZQ_POS_LARGE> MU1;
  ZQ_ARRAY_SI<ZQ_POLATTRATES, ZQ_POLATTRATES> RMU1;
  ZQ_ARRAY_S<ZQ_POS_LARGE, ZQ_POS_LARGE> CPS, RTCPS;
  ZQ_ARRAY_SI<ZQ_POS_LARGE, ZQ_POS_LARGE> CVS;
  ZQ_ARRAY_SI<ZQ_FRACTION, ZQ_FRACTION> FRACCVS;
  ZQ_ARRAY_I<ZQ_POS_LARGE, ZQ_POS_LARGE> SUMCVS, CAS;
  ZQ_ARRAY_SI<ZQ_POLATTRATES, ZQ_POLATTRATES> RTCVS;
  ZQ_ARRAY_SI<ZQ_POS_LARGE, ZQ_POS_LARGE> CIS;
  ZQ_ARRAY_SI<ZQ_FRACTION, ZQ_FRACTION> FRACCIS;
  ZQ_ARRAY_I<ZQ_POS_LARGE, ZQ_POS_LARGE> SUMCIS;
  ZQ_ARRAY_SI<ZQ_POLATTRATES, ZQ_POLATTRATES> RTCIS;
  ZQ_ARRAY_S<ZQ_POS_LARGE, ZQ_POS_LARGE> CDS;
  ZQ_ARRAY_S<ZQ_POLATTRATES, ZQ_POLATTRATES> RTCDS;
  ZQ_REACTION_MASS RPOLY;  // mass rate of the monomers
  ZQ_REACTION_MASS CORR;   // mass rate of the other roles
  ZQ_ARRAY_SI<ZQ_POS_LARGE, ZQ_POS_LARGE> ALPHA;
  ZQ_ARRAY_SI<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> FEG;
  ZQ_POS_LARGE FTDBS;
  ZQ_NOTYPE MAX_SITES;  // "Moles of catalytic sites per unit mass of catalyst"
  ZQ_ARRAY_I<ZQ_POS_LARGE, ZQ_POS_LARGE> TAU;

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);
  // Its unknowns in the order its equations give them: TK, the rate
  // constants, the species from the holder's attributes, the rates.
  void starts(vandor::Starter& s) { s.follow(); }

  // --- structural tests of the equations ---
  // SeveralCatalysts is asked anew by every operation.  The site groups'
  // switches (groups 48 to 52: the attribute tests, DistributionOn,
  // TerminalDoubleBonds) are decided once, when the equations are set up,
  // and kept in m_site for the other operations: a change of those options
  // takes effect at the next set-up.
  // Whether an attribute name is selected among the catalyst-site (or
  // site) attributes.
  bool CatalystSiteAttribute(const char* name) const;
  bool SiteAttribute(const char* name) const;
  // Per-site DISTRIBUTION equation.
  bool DistributionOn();
  // A terminal-double-bond segment and its propagation switched on.
  bool TerminalDoubleBonds();
  // More than one catalyst: CVS shared by fractions (else FRACCVS is 1).
  bool SeveralCatalysts();
  // Two monomers whose ZN.SEGMON name the same (non-empty) segment: true,
  // with the first such pair and the segment.
  bool SharedSegment(const char*& first, const char*& second, const char*& segment);

  VR_EQUATIONS;

 private:
  // The group families, each instantiated in a file of its own.
  template <class M>
  void rateConstants(M& m, ZQ_ZNGLOBAL& zn);  // 4-31
  template <std::size_t T, class M>
  void rateConstant(M& m, ZQ_ZNGLOBAL& zn);
  template <class M>
  void componentRates(M& m, ZQ_ZNGLOBAL& zn);  // 32-46
  template <class M>
  void catalystSites(M& m, ZQ_ZNGLOBAL& zn);  // 47-50
  template <int P, class M>
  void liveChainsPart(M& m, ZQ_ZNGLOBAL& zn, int i);  // 51 for site i (P 1, 2), 52 (P 3)

  // Formed when the equations are set up, so that evaluation reads no
  // names: the components without a role, and which types are hidden.
  ZQ_SetValue m_withoutRole{static_cast<unsigned short>(KR_STRSET)};
  bool m_hidden[vandor::zn::kTypeCount] = {};
  // The structural tests of groups 48 to 52, and the site-segment
  // attributes less "SSFLOW" (group 52).
  struct SiteSwitches {
    bool inhibition = false, secondMoment = false, thirdMoment = false, atactic = false,
         branching = false, distribution = false, terminalDoubleBonds = false;
  } m_site;
  ZQ_SetValue m_tdbSegmentAtts{static_cast<unsigned short>(KR_STRSET)};
};

// Instantiates a group family of ZQ_ZIEGLERNATTA4 for the three walks.
#define VR_ZN_INSTANTIATE(FAMILY)                                                             \
  template void ZQ_ZIEGLERNATTA4::FAMILY(vandor::eq::SetUpMode&, ZQ_ZNGLOBAL&);               \
  template void ZQ_ZIEGLERNATTA4::FAMILY(vandor::eq::PatternMode&, ZQ_ZNGLOBAL&);             \
  template void ZQ_ZIEGLERNATTA4::FAMILY(vandor::eq::RecordMode&, ZQ_ZNGLOBAL&);

// Compiled once, in its own unit, for the model library (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_ZIEGLERNATTA4)
