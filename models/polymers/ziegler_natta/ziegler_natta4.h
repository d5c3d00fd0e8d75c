// Multi-site Ziegler-Natta polymerisation kinetics (ZIEGLERNATTA4) of a
// liquid reacting mixture.  It has no ports: the reaction set, the
// component roles and the Arrhenius parameters come from the
// flowsheet-wide structure ZNGLOBAL that ZN names; the holder supplies, by
// reference, its temperature T, the molecular weights MWS, the mass
// reaction rates RI it receives, and its polymer attribute arrays (POLSITE,
// POLSITESEG and their rates RSITE, RSITESEG), and ties X, RHOL, CATSCALAR,
// CATSITE, RCATSCALAR and RCATSITE by its own equations.  The component
// list's options give the site count ("SITES"), the polymer components
// ("POLYMER"), the segments ("SEGMENTS") and the selected attributes
// ("POLY-ATT", "CATA-ATT").  Units: the structure's K0_ are per second, the
// model's rate constants per hour (the 3600 of the Arrhenius law); AE_ is
// in GJ/kmol and RGAS in GJ/(kmol K).  The mass balance, what the model
// needs to be square, what the holder gives, the equation groups and what
// is built as written: models/polymers/README.md.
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

// Instantiates a group family of ZQ_ZIEGLERNATTA4 for the walks.
#define VR_ZN_INSTANTIATE(FAMILY) \
  template void ZQ_ZIEGLERNATTA4::FAMILY(vandor::eq::Walk&, ZQ_ZNGLOBAL&);

// Compiled once, in its own unit, for the model library (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_ZIEGLERNATTA4)
