// Tee splitter (ZQ_TEESPLITTER): one feed IN_F divided into a product to
// the straight line OUT_P and a product to the leg OUT_LEG.  Both products
// leave with the tee's one mixed state (Z, H, T, P); the straight product
// at the tee pressure, the leg product lower by the leg's velocity-head
// loss P_DROP (KH heads of the leg's mass density, KHEAD forward,
// KHEADREV backward, through a leg of effective diameter DIAM).  The phase
// state comes from the property sub-models VALIDPHASES selects, once for
// the mixture (PVAP, PLIQ, PFLASH2, PFLASH3, at OUT_P.P) and once for the
// leg (PVAPLEG ... PFLASH3LEG, at OUT_LEG.P from HLEG and ZLEG, without a
// temperature tie).  Three formulations, chosen by PDRIVEN (default:
// GLOBALPDRIVEN) and GLOBALRFLOW: flow-driven, the split fractions
// SF("leg"), SF("product") divide the feed; pressure-driven, the leg flow
// follows from the leg's pressure drop and the fractions from the flows;
// reverse flow, every port may carry flow into the tee and the mixed state
// is the flow-weighted mean of all that enters, each stream weighted at
// least EPS/NS.  A feed's polymer and catalyst attributes pass to both
// products (block 108, tee_attributes.h).  What a user gives per driving
// and what the equations leave out: models/mixing/README.md.
#pragma once
#include "models/common/tee_members.h"
#include "platform/base/ports.h"

// The flowsheet-wide links, the property sub-models and the polymer
// description are the groups both tees share (tee_members.h).
class ZQ_TEESPLITTER : public ZQ_Frame<ZQ_TEESPLITTER, ZQ_GENERICMODEL>,
                       public vandor::tee::GlobalLinks,
                       public vandor::tee::SubModels,
                       public vandor::tee::PolymerDescriptionMembers {
 public:
  explicit ZQ_TEESPLITTER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TEESPLITTER\t2006.5"; }

  // --- switches and ports ---
  ZQ_INTEGERPARAMETER NS;
  ZQ_LOGICALPARAMETER PDRIVEN;
  ZQ_VALIDPHASETYPE VALIDPHASES;
  ZQ_MATERIALPORTRPREV IN_F, OUT_P, OUT_LEG;
  // --- mixed state, feed copies and product flows ---
  ZQ_FRACTION AV;
  ZQ_FLOW_MOL F_IN;
  ZQ_ARRAY_S<ZQ_FLOW_MASS_REV, ZQ_FLOW_MASS_REV> FMASS;
  ZQ_STRINGSET ZQ_FMASS_SET1;
  ZQ_ARRAY_S<ZQ_FLOW_MOL_REV, ZQ_FLOW_MOL_REV> FOUT;
  ZQ_STRINGSET ZQ_FOUT_SET1;
  ZQ_ARRAY_S<ZQ_FLOW_VOL_REV, ZQ_FLOW_VOL_REV> FVLSTD;
  ZQ_STRINGSET ZQ_FVLSTD_SET1;
  ZQ_ARRAY_S<ZQ_FLOW_VOL_REV, ZQ_FLOW_VOL_REV> FVOL;
  ZQ_STRINGSET ZQ_FVOL_SET1;
  ZQ_ENTH_MOL H, H_IN;
  ZQ_ENTH_MOL_LIQ HL, HL1, HL2;
  ZQ_ENTH_MOL_VAP HV;
  ZQ_FRACTION IN_F_AV, LF, LF1, LF2;
  ZQ_MOLWEIGHT MW, MWL, MWL1, MWL2, MWV;
  ZQ_FRACTION OUT_P_AVREV, OUT_LEG_AVREV;
  ZQ_PRESSURE P;
  ZQ_PRESS_DIFF P_DROP, P_DROPC;
  ZQ_PRESSURE P_IN;
  ZQ_ARRAY_S<ZQ_FRACTION, ZQ_FRACTION> SF;
  ZQ_STRINGSET ZQ_SF_SET1;
  ZQ_TEMPERATURE T;
  ZQ_DENS_MOL RHO;
  ZQ_DENS_MOL_LIQ RHOL, RHOL1, RHOL2;
  ZQ_DENS_MASS_LIQ RHOML, RHOML1, RHOML2;
  ZQ_ARRAY_S<ZQ_DENS_MASS_LIQ, ZQ_DENS_MASS_LIQ> RHOML_STD;
  ZQ_STRINGSET ZQ_RHOML_STD_SET1;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_FRACTION VF;
  ZQ_ARRAY_S<ZQ_VOL_MOL_LIQ, ZQ_VOL_MOL_LIQ> VLSTDC;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X, X1, X2, Y, Z, Z_IN;
  // --- leg hydraulics and leg state ---
  ZQ_AREA A;
  ZQ_LENGTH DIAM;
  ZQ_CONSTANT KHEAD, KHEADREV, KH;
  ZQ_VELOCITY_REV VEL;
  ZQ_ENTH_MOL HLEG;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> ZLEG;
  ZQ_FRACTION LF_LEG, LF1_LEG, LF2_LEG;
  ZQ_DENS_MOL RHO_LEG;
  ZQ_DENS_MOL_LIQ RHOL_LEG, RHOL1_LEG, RHOL2_LEG;
  ZQ_DENS_MOL_VAP RHOV_LEG;
  ZQ_FRACTION VF_LEG;
  ZQ_MOLWEIGHT MWL_LEG, MWL1_LEG, MWL2_LEG, MWV_LEG, MW_LEG;
  ZQ_DENS_MASS_LIQ RHOML_LEG, RHOML1_LEG, RHOML2_LEG;
  // --- which of the feed's polymer and catalyst it carries ---
  ZQ_YESNO POLYMER_IN_FEED, CATALYST_IN_FEED;
  template <class R>
  void members(R& r);
  void dims();
  template <class Asg>
  void globalDefaults(Asg& a);
  template <class Asg>
  void internalSets(Asg& a);
  template <class Asg>
  void assignments(Asg& a);
  // The starts (boundary/starts.h): the walk's own order, after the leg's
  // pressure guessed (flow- and pressure-driven).  Reverse flow: the leg's
  // flow on the side its given sign or the drop to a given leg pressure
  // puts it, and from it the walk's order.
  void starts(vandor::Starter& s);
  void reverseStarts(vandor::Starter& s);

  // Both GLOBALRFLOW and PDRIVEN: reverse flow possible.  GLOBALRFLOW is
  // read first, PDRIVEN only when it holds.
  bool ReverseFlow();
  // The number of distribution points: NPTSMWD with DISTRIBUTION "On" and
  // polymer in the feed, else 0.
  int DistributionPoints();
  // The set of the distinct distribution points RARRAY(1..n), a fresh
  // value per call.
  ZQ_SetValue DistributionPointUnion();

  VR_EQUATIONS;
};
