// The members both tees (splitter and mixer) declare alike, in groups the
// classes inherit: the flowsheet-wide links (declared and registered
// first), the property sub-models, and the polymer and catalyst
// description with the distribution points (declared and registered last).
// Each group registers its members in its own order; the classes call
// the groups where their member lists place them.
#pragma once
#include "framework/framework.h"
#include "platform/base/ferrant.h"
#include "platform/base/option_types.h"
#include "platform/base/property_models.h"
#include "platform/base/three_phase_models.h"

namespace vandor::tee {

// The flowsheet-wide values a tee links to, in lower-case name order.
struct GlobalLinks {
  ZQ_Global<ZQ_STRINGSET> ATTSET, CATATTSET, CATSITEATTSET;
  ZQ_Global<ZQ_REALPARAMETER> DEL_PL, DEL_PU, DEL_VL, DEL_VU, DELTA_T;
  ZQ_Global<ZQ_ONOFF> DISTRIBUTION;
  ZQ_Global<ZQ_REALPARAMETER> DPMAX, DPMIN, EPS, F_MAX;
  ZQ_Global<ZQ_LOGICALPARAMETER> GLOBALPDRIVEN, GLOBALRFLOW;
  ZQ_Global<ZQ_INTEGERPARAMETER> NPTSMWD;
  ZQ_Global<ZQ_REALPARAMETER> ONE, P_MAX, P_MIN, PI;
  ZQ_Global<ZQ_STRINGSET> SEGATTSET;
  ZQ_Global<ZQ_REALPARAMETER> SFLOW_SCALE;
  ZQ_Global<ZQ_STRINGSET> SITEATTSET, SITESEGATTSET;
  ZQ_Global<ZQ_REALPARAMETER> SMOM_SCALE;
  ZQ_Global<ZQ_STRINGSET> STRAVAIL;
  ZQ_Global<ZQ_REALPARAMETER> T_MAX, T_MIN;
  ZQ_Global<ZQ_TEMPERATURE> TAMB;
  ZQ_Global<ZQ_REALPARAMETER> UCF1, UCF13, UCF18, UCF6, UCF8, UEC1;
  ZQ_Global<ZQ_INTEGERPARAMETER> UPPER;
  ZQ_Global<ZQ_REALPARAMETER> ZERO, ZMOM_SCALE;

  template <class R>
  void registerGlobals(R& r) {
    r(ATTSET, "ATTSET", nullptr);
    r(CATATTSET, "CATATTSET", nullptr);
    r(CATSITEATTSET, "CATSITEATTSET", nullptr);
    r(DEL_PL, "DEL_PL", nullptr);
    r(DEL_PU, "DEL_PU", nullptr);
    r(DEL_VL, "DEL_VL", nullptr);
    r(DEL_VU, "DEL_VU", nullptr);
    r(DELTA_T, "DELTA_T", nullptr);
    r(DISTRIBUTION, "DISTRIBUTION", "Switch for Polymer MWD");
    r(DPMAX, "DPMAX", "Pressure drop upper limit (bar)");
    r(DPMIN, "DPMIN", nullptr);
    r(EPS, "EPS", nullptr);
    r(F_MAX, "F_MAX", "Flow rate upper limit (kmol/hr)");
    r(GLOBALPDRIVEN, "GLOBALPDRIVEN", "Simulation is pressure driven");
    r(GLOBALRFLOW, "GLOBALRFLOW", "Simulation supports reverse flow");
    r(NPTSMWD, "NPTSMWD", "Number of points sampled in calculation of MWD");
    r(ONE, "ONE", nullptr);
    r(P_MAX, "P_MAX", "Pressure upper limit (bar)");
    r(P_MIN, "P_MIN", "Pressure lower limit (bar)");
    r(PI, "PI", nullptr);
    r(SEGATTSET, "SEGATTSET", nullptr);
    r(SFLOW_SCALE, "SFLOW_SCALE", nullptr);
    r(SITEATTSET, "SITEATTSET", nullptr);
    r(SITESEGATTSET, "SITESEGATTSET", nullptr);
    r(SMOM_SCALE, "SMOM_SCALE", nullptr);
    r(STRAVAIL, "STRAVAIL", nullptr);
    r(T_MAX, "T_MAX", "Temperature upper limit (C)");
    r(T_MIN, "T_MIN", "Temperature lower limit (C)");
    r(TAMB, "TAMB", "Ambient Temperature");
    r(UCF1, "UCF1", nullptr);
    r(UCF13, "UCF13", nullptr);
    r(UCF18, "UCF18", nullptr);
    r(UCF6, "UCF6", nullptr);
    r(UCF8, "UCF8", nullptr);
    r(UEC1, "UEC1", nullptr);
    r(UPPER, "UPPER", "Upper limit on distribution");
    r(ZERO, "ZERO", nullptr);
    r(ZMOM_SCALE, "ZMOM_SCALE", nullptr);
  }
};

// The property sub-models: the mixture's four and the leg's four, at most
// one of each four holding element 1 (its internal set registered just
// before it).
struct SubModels {
  ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR> PVAP;
  ZQ_INTEGERSET ZQ_PVAP_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LIQUID, ZQ_PROPS_LIQUID> PLIQ;
  ZQ_INTEGERSET ZQ_PLIQ_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2> PFLASH2;
  ZQ_INTEGERSET ZQ_PFLASH2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH3, ZQ_PROPS_FLASH3> PFLASH3;
  ZQ_INTEGERSET ZQ_PFLASH3_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR> PVAPLEG;
  ZQ_INTEGERSET ZQ_PVAPLEG_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LIQUID, ZQ_PROPS_LIQUID> PLIQLEG;
  ZQ_INTEGERSET ZQ_PLIQLEG_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2> PFLASH2LEG;
  ZQ_INTEGERSET ZQ_PFLASH2LEG_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH3, ZQ_PROPS_FLASH3> PFLASH3LEG;
  ZQ_INTEGERSET ZQ_PFLASH3LEG_SET1;

  template <class R>
  void registerSubModels(R& r) {
    r(ZQ_PVAP_SET1, "ZQ_PVAP_SET1", nullptr);
    r(PVAP, "PVAP", nullptr);
    r(ZQ_PLIQ_SET1, "ZQ_PLIQ_SET1", nullptr);
    r(PLIQ, "PLIQ", nullptr);
    r(ZQ_PFLASH2_SET1, "ZQ_PFLASH2_SET1", nullptr);
    r(PFLASH2, "PFLASH2", nullptr);
    r(ZQ_PFLASH3_SET1, "ZQ_PFLASH3_SET1", nullptr);
    r(PFLASH3, "PFLASH3", nullptr);
    r(ZQ_PVAPLEG_SET1, "ZQ_PVAPLEG_SET1", nullptr);
    r(PVAPLEG, "PVAPLEG", nullptr);
    r(ZQ_PLIQLEG_SET1, "ZQ_PLIQLEG_SET1", nullptr);
    r(PLIQLEG, "PLIQLEG", nullptr);
    r(ZQ_PFLASH2LEG_SET1, "ZQ_PFLASH2LEG_SET1", nullptr);
    r(PFLASH2LEG, "PFLASH2LEG", nullptr);
    r(ZQ_PFLASH3LEG_SET1, "ZQ_PFLASH3LEG_SET1", nullptr);
    r(PFLASH3LEG, "PFLASH3LEG", nullptr);
  }
};

// The polymer and catalyst description of the feeds (after each tee's own
// options for which feed carries what) and the distribution points.
struct PolymerDescriptionMembers {
  ZQ_STRINGSET POLYMER, CATALYST, SEGMENTS;
  ZQ_INTEGERPARAMETER NSITES;
  ZQ_INTEGERSET SITES;
  ZQ_STRINGSET POLYATTSEL, CATATTSEL, ATTS, SEGATTS, SITEATTS, SITESEGATTS, CATATTS, CATSITEATTS;
  ZQ_STRINGSET POLSCALESET;
  ZQ_ARRAY_S<ZQ_REALPARAMETER, ZQ_REALPARAMETER> POLSCALES;
  ZQ_ZMOM_MASS ZMOMC;
  ZQ_ARRAY_S<ZQ_SEG_MASS, ZQ_SEG_MASS> SFLOWC;
  ZQ_SMOM_MASS SMOMC;
  ZQ_ARRAY_S<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> POLSCALAR_IN;
  ZQ_ARRAY_SS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> POLSEG_IN;
  ZQ_ARRAY_IS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> POLSITE_IN;
  ZQ_ARRAY_SIS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> POLSITESEG_IN;
  ZQ_ARRAY_S<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> CATSCALAR_IN;
  ZQ_ARRAY_IS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> CATSITE_IN;
  ZQ_INTEGERSET RSET;
  ZQ_ARRAY_I<ZQ_INTEGERPARAMETER, ZQ_INTEGERPARAMETER> RARRAY;
  ZQ_INTEGERSET ZQ_RARRAY_SET1;
  ZQ_ARRAY_I<ZQ_POS_LARGE, ZQ_POS_LARGE> W;


  template <class R>
  void registerPolymer(R& r) {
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
    r(POLSCALAR_IN, "POLSCALAR_IN", nullptr);
    r(POLSEG_IN, "POLSEG_IN", nullptr);
    r(POLSITE_IN, "POLSITE_IN", nullptr);
    r(POLSITESEG_IN, "POLSITESEG_IN", nullptr);
    r(CATSCALAR_IN, "CATSCALAR_IN", nullptr);
    r(CATSITE_IN, "CATSITE_IN", nullptr);
    r(RSET, "RSET", nullptr);
    r(ZQ_RARRAY_SET1, "ZQ_RARRAY_SET1", nullptr);
    r(RARRAY, "RARRAY", nullptr);
    r(W, "W", nullptr);
  }
};

// The dimensions both tees give in the same order after their own
// arrays: the component arrays (the list's set fetched for each), the
// property sub-models over their internal sets, the polymer attributes,
// the distribution points.
template <class Tee>
void SharedDims(Tee& t) {
  auto overComponents = [&](auto&... arrays) { ((*arrays).SetDim(*t.ComponentList), ...); };
  overComponents(t.VLSTDC, t.X, t.X1, t.X2, t.Y, t.Z, t.Z_IN, t.ZLEG);
  (*t.PVAP).SetDim(t.ZQ_PVAP_SET1);
  (*t.PLIQ).SetDim(t.ZQ_PLIQ_SET1);
  (*t.PFLASH2).SetDim(t.ZQ_PFLASH2_SET1);
  (*t.PFLASH3).SetDim(t.ZQ_PFLASH3_SET1);
  (*t.PVAPLEG).SetDim(t.ZQ_PVAPLEG_SET1);
  (*t.PLIQLEG).SetDim(t.ZQ_PLIQLEG_SET1);
  (*t.PFLASH2LEG).SetDim(t.ZQ_PFLASH2LEG_SET1);
  (*t.PFLASH3LEG).SetDim(t.ZQ_PFLASH3LEG_SET1);
  (*t.POLSCALES).SetDim(t.POLSCALESET);
  (*t.SFLOWC).SetDim(t.SEGMENTS);
  (*t.POLSCALAR_IN).SetDim(t.ATTS);
  (*t.POLSEG_IN).SetDim(t.SEGMENTS, t.SEGATTS);
  (*t.POLSITE_IN).SetDim(t.SITES, t.SITEATTS);
  (*t.POLSITESEG_IN).SetDim(t.SEGMENTS, t.SITES, t.SITESEGATTS);
  (*t.CATSCALAR_IN).SetDim(t.CATATTS);
  (*t.CATSITE_IN).SetDim(t.SITES, t.CATSITEATTS);
  (*t.RARRAY).SetDim(t.ZQ_RARRAY_SET1);
  (*t.W).SetDim(t.RSET);
}

}  // namespace vandor::tee
