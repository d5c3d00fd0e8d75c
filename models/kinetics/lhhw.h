// Langmuir-Hinshelwood-Hougen-Watson reaction kinetics (LHHW).  For NR
// reactions: the concentration of every component on each reaction's
// basis (CBASIS), and the rate of each reaction as
//   RATEL · ADEXPRESS = HR_TO_S · (DRVSCALE / ADSSCALE) · V · DRFORC · k(T)
// with the kinetic factor k(T) = PRE_EXP · Arrhenius · temperature power
// (relative to TO when TOTERM is "Yes"), the scaled driving force
//   DRFORC = (KDRFOR1 · Π (CONC + RTOL)^DR_EXP1 − KDRFOR2 · Π (CONC + RTOL)^DR_EXP2) / DRVSCALE
// and the scaled adsorption term
//   ADEXPRESS = max(1, (Σ_j KADTERM(j) · Π (CONC + RTOL)^AD_EXP(j))^ADS_POW) / ADSSCALE,
// or 1 for a reaction without adsorption terms (NTERMS 0).  Every
// temperature-dependent constant is exp(A + B/Tk + C ln Tk + D Tk), four
// coefficients each (KAD per term, KDR1, KDR2).  Then the component rates
// through COEF, the heats of reaction (as in the power law: from the
// standard molar enthalpies with KBASE 1) and the duty QTOT.  It has no
// ports and no model holds it: the user supplies the reacting phase.  What
// a user gives, per CBASIS, and what the equations leave out:
// models/kinetics/README.md.
#pragma once
#include "boundary/frame.h"
#include "framework/framework.h"
#include "models/kinetics/kinetics_groups.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"

class ZQ_LHHW : public ZQ_Frame<ZQ_LHHW, ZQ_GENERICMODEL>,
                public vandor::kinetics::ConstantsGroup,
                public vandor::kinetics::RateDataGroup,
                public vandor::kinetics::HeatsGroup {
 public:
  explicit ZQ_LHHW(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model LHHW\t2006.5"; }

  // The flowsheet-wide constants, the rate data (CBASIS to TO) and the
  // heats of reaction are the groups'; their runs are registered in place.

  // Reactions and adsorption terms.
  ZQ_INTEGERPARAMETER NR;
  ZQ_INTEGERPARAMETER NTERM;
  ZQ_INTEGERSET REACTIONS;
  ZQ_ARRAY_I<ZQ_INTEGERPARAMETER, ZQ_INTEGERPARAMETER> NTERMS;
  ZQ_INTEGERSET NOTERMS;

  // Coefficients A, B, C, D of the temperature-dependent constants; each
  // array is built before its internal index set and registered after it.
  ZQ_ARRAY_III<ZQ_NOTYPE, ZQ_NOTYPE> KAD;
  ZQ_INTEGERSET ZQ_KAD_SET3;
  ZQ_ARRAY_II<ZQ_NOTYPE, ZQ_NOTYPE> KDR1;
  ZQ_INTEGERSET ZQ_KDR1_SET2;
  ZQ_ARRAY_II<ZQ_NOTYPE, ZQ_NOTYPE> KDR2;
  ZQ_INTEGERSET ZQ_KDR2_SET2;
  ZQ_ARRAY_I<ZQ_REALVARIABLE, ZQ_REALVARIABLE> KDR1_SCALE;
  ZQ_ARRAY_I<ZQ_REALVARIABLE, ZQ_REALVARIABLE> KDR2_SCALE;

  // Exponents.
  ZQ_ARRAY_I<ZQ_CONSTANT, ZQ_CONSTANT> ADS_POW;
  ZQ_ARRAY_SII<ZQ_NOTYPE, ZQ_NOTYPE> AD_EXP;
  ZQ_ARRAY_SI<ZQ_NOTYPE, ZQ_NOTYPE> DR_EXP1;
  ZQ_ARRAY_SI<ZQ_NOTYPE, ZQ_NOTYPE> DR_EXP2;

  // Results and intermediate terms.
  ZQ_ARRAY_S<ZQ_FLOW_MOL_, ZQ_FLOW_MOL_> RATE;
  ZQ_ARRAY_SI<ZQ_POS_LARGE, ZQ_POS_LARGE> CONC;
  ZQ_ARRAY_II<ZQ_NOTYPE, ZQ_NOTYPE> KADTERM;
  ZQ_ARRAY_II<ZQ_NOTYPE, ZQ_NOTYPE> KADTERM1;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> KDRFOR1;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> KDRFOR2;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> ADEXPRESS;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> DRFORC;
  ZQ_ARRAY_I<ZQ_FLOW_MOL_, ZQ_FLOW_MOL_> RATEL;

  // The state the user supplies.
  ZQ_ARRAY_SI<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z;
  ZQ_PRESSURE P;
  ZQ_TEMPERATURE T;
  ZQ_ARRAY_I<ZQ_DENS_MOL, ZQ_DENS_MOL> RHO;
  ZQ_ARRAY_I<ZQ_VOLUME, ZQ_VOLUME> V;
  ZQ_ARRAY_S<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MWS;
  ZQ_ARRAY_I<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MW;

  // Fixed scaling factors.
  ZQ_ARRAY_I<ZQ_REALVARIABLE, ZQ_REALVARIABLE> DRVSCALE;
  ZQ_ARRAY_I<ZQ_REALVARIABLE, ZQ_REALVARIABLE> ADSSCALE;
  ZQ_ARRAY_II<ZQ_REALVARIABLE, ZQ_REALVARIABLE> KADTERMSCALE;

  template <class Reg>
  void members(Reg& r) {
    constantMembers(r);
    r(NR, "NR", "Number of reactions");
    r(NTERM, "NTERM", nullptr);
    r(REACTIONS, "REACTIONS", nullptr);
    r(NTERMS, "NTERMS", "Number of reaction terms");
    r(NOTERMS, "NOTERMS", nullptr);
    rateDataMembers(r, "Reaction concentration Basis", "Pre-exponent");
    r(ZQ_KAD_SET3, "ZQ_KAD_SET3", nullptr);
    r(KAD, "KAD", "Adsorption constant");
    r(ZQ_KDR1_SET2, "ZQ_KDR1_SET2", nullptr);
    r(KDR1, "KDR1", "Driving force 1 constant");
    r(ZQ_KDR2_SET2, "ZQ_KDR2_SET2", nullptr);
    r(KDR2, "KDR2", "Driving force 2 constant");
    r(KDR1_SCALE, "KDR1_SCALE", nullptr);
    r(KDR2_SCALE, "KDR2_SCALE", nullptr);
    r(ADS_POW, "ADS_POW", "Adsorption power");
    r(AD_EXP, "AD_EXP", "Adsorption exponent");
    r(DR_EXP1, "DR_EXP1", "Driving force 1 exponent");
    r(DR_EXP2, "DR_EXP2", "Driving force 2 exponent");
    r(RATE, "RATE", "Component reaction rates");
    r(CONC, "CONC", nullptr);
    r(KADTERM, "KADTERM", nullptr);
    r(KADTERM1, "KADTERM1", nullptr);
    r(KDRFOR1, "KDRFOR1", nullptr);
    r(KDRFOR2, "KDRFOR2", nullptr);
    r(ADEXPRESS, "ADEXPRESS", nullptr);
    r(DRFORC, "DRFORC", nullptr);
    r(RATEL, "RATEL", nullptr);
    r(Z, "Z", nullptr);
    r(P, "P", nullptr);
    r(T, "T", nullptr);
    r(RHO, "RHO", nullptr);
    r(V, "V", nullptr);
    r(MWS, "MWS", nullptr);
    r(MW, "MW", nullptr);
    heatMembers(r);
    r(DRVSCALE, "DRVSCALE", "Scaling factor for driving force");
    r(ADSSCALE, "ADSSCALE", "Scaling factor for the adsorption expression");
    r(KADTERMSCALE, "KADTERMSCALE", "Scaling factor for kadterm");
  }

  void dims();
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);
  void starts(vandor::Starter& s);
  VR_EQUATIONS;

  // The adsorption terms of reaction r that exist: 1..NTERMS(r) within
  // NOTERMS (1..NTERM).
  int TermsOf(int r);
};
