// Custom reaction kinetics (CUSTOMREACTION): everything around the
// reaction rates of a custom kinetics model.
//
// Concentrations CONC on one basis (CBASIS) for the whole model, the
// component generation rates RATE = Σ COEF · RATERXN and the duty
// QTOT = Σ QH · RATERXN.  The reaction rates themselves are not computed
// here: each RATERXN(r) is held at zero by an equation of its own, which a
// model built on this one, or the user, puts a rate expression in place
// of.  COEF and QH are fixed inputs, 0 until the user gives them; the
// phase is supplied from outside, of which the concentrations read Z of
// every component and by CBASIS nothing more ("Mole fraction"), MWC of
// every component and MW ("Mass fraction"), RHO ("Molarity"), the water's
// MWC ("Molality"), P ("Partial pressure"), RHO and MWC of every component
// ("Mass concentration").  T and V take part in no equation here.
#pragma once
#include "boundary/frame.h"
#include "framework/framework.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"

class ZQ_CUSTOMREACTION : public ZQ_Frame<ZQ_CUSTOMREACTION, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_CUSTOMREACTION(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model CUSTOMREACTION\t2006.5"; }

  // Flowsheet-wide constants: °C to K, bar to N/m², the gas constant.
  ZQ_Global<ZQ_REALPARAMETER> UCF12;
  ZQ_Global<ZQ_REALPARAMETER> UCF3;
  ZQ_Global<ZQ_REALPARAMETER> UEC4;
  ZQ_Global<ZQ_STRINGPARAMETER> WATERID;

  // The reacting phase, supplied from outside.
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z;
  ZQ_DENS_MOL RHO;
  ZQ_ARRAY_S<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MWC;
  ZQ_VOLUME V;

  // Results.
  ZQ_ARRAY_S<ZQ_FLOW_MOL_, ZQ_FLOW_MOL_> RATE;
  ZQ_ENTHFLOW QTOT;

  // Reactions.
  ZQ_INTEGERPARAMETER NR;
  ZQ_INTEGERSET REACTIONS;
  ZQ_CBASEVAL CBASIS;
  ZQ_ARRAY_SI<ZQ_NOTYPE, ZQ_NOTYPE> COEF;
  ZQ_ARRAY_I<ZQ_ENTH_MOL, ZQ_ENTH_MOL> QH;
  ZQ_ARRAY_S<ZQ_POS_LARGE, ZQ_POS_LARGE> CONC;
  ZQ_ARRAY_I<ZQ_FLOW_MOL_, ZQ_FLOW_MOL_> RATERXN;
  ZQ_MOLWEIGHT MW;

  template <class Reg>
  void members(Reg& r) {
    r(UCF12, "UCF12", nullptr);
    r(UCF3, "UCF3", nullptr);
    r(UEC4, "UEC4", nullptr);
    r(WATERID, "WATERID", "Water component ID");
    r(T, "T", nullptr);
    r(P, "P", nullptr);
    r(Z, "Z", nullptr);
    r(RHO, "RHO", nullptr);
    r(MWC, "MWC", nullptr);
    r(V, "V", nullptr);
    r(RATE, "RATE", "Reaction rate");
    r(QTOT, "QTOT", "Duty from heats of reaction");
    r(NR, "NR", "Number of reactions");
    r(REACTIONS, "REACTIONS", nullptr);
    r(CBASIS, "CBASIS", "Reaction concentration basis");
    r(COEF, "COEF", "Stoichiometric coefficient");
    r(QH, "QH", "Heat of reaction");
    r(CONC, "CONC", nullptr);
    r(RATERXN, "RATERXN", nullptr);
    r(MW, "MW", nullptr);
  }

  void dims();
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void assignments(A& a);
  VR_EQUATIONS;
};
