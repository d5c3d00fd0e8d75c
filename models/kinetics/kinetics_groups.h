// Member groups the power-law and LHHW kinetics declare alike, each
// registered as one contiguous run in the same order in both models.  A
// model derives from the groups it carries and calls each group's
// registration at the place of the run in its own `members`, and its dims
// where the run's arrays are dimensioned.
#pragma once
#include "framework/framework.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"

namespace vandor::kinetics {

// The flowsheet-wide constants, registered first.
struct ConstantsGroup {
  ZQ_Global<ZQ_REALPARAMETER> BAR_TO_N_M2;
  ZQ_Global<ZQ_REALPARAMETER> C_TO_K;
  ZQ_Global<ZQ_REALPARAMETER> HR_TO_S;
  ZQ_Global<ZQ_REALPARAMETER> KMOLE_TO_MOLE;
  ZQ_Global<ZQ_REALPARAMETER> P_STD;
  ZQ_Global<ZQ_REALPARAMETER> R;
  ZQ_Global<ZQ_REALPARAMETER> T_STD;
  ZQ_Global<ZQ_STRINGPARAMETER> WATERID;

  template <class Reg>
  void constantMembers(Reg& r) {
    r(BAR_TO_N_M2, "BAR_TO_N_M2", nullptr);
    r(C_TO_K, "C_TO_K", nullptr);
    r(HR_TO_S, "HR_TO_S", nullptr);
    r(KMOLE_TO_MOLE, "KMOLE_TO_MOLE", nullptr);
    r(P_STD, "P_STD", nullptr);
    r(R, "R", "Ideal gas constant (kJ/kmol/k)");
    r(T_STD, "T_STD", nullptr);
    r(WATERID, "WATERID", "Water component ID");
  }
};

// The per-reaction options and the data of the kinetic factor, from the
// concentration basis to the reference temperature.  The two models word
// two of the descriptions differently; each passes its own.
struct RateDataGroup {
  ZQ_ARRAY_I<ZQ_CBASEVAL, ZQ_CBASEVAL> CBASIS;
  ZQ_ARRAY_I<ZQ_RPHASEVAL, ZQ_RPHASEVAL> RPHASE;
  ZQ_ARRAY_I<ZQ_YESNO, ZQ_YESNO> TOTERM;
  ZQ_ARRAY_I<ZQ_YESNO, ZQ_YESNO> USERHOR;
  ZQ_REALPARAMETER RTOL;
  ZQ_ARRAY_I<ZQ_ENERGY_ACT, ZQ_ENERGY_ACT> ACT_ENERGY;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> PRE_EXP;
  ZQ_ARRAY_SI<ZQ_NOTYPE, ZQ_NOTYPE> COEF;
  ZQ_ARRAY_I<ZQ_CONSTANT, ZQ_CONSTANT> TEMP_EXP;
  ZQ_ARRAY_I<ZQ_TEMPERATURE, ZQ_TEMPERATURE> TO;

  template <class Reg>
  void rateDataMembers(Reg& r, const char* basisText, const char* preExpText) {
    r(CBASIS, "CBASIS", basisText);
    r(RPHASE, "RPHASE", "Reaction phase");
    r(TOTERM, "TOTERM", "Reference temperature switch");
    r(USERHOR, "USERHOR", "Heat of reaction defined by user");
    r(RTOL, "RTOL", nullptr);
    r(ACT_ENERGY, "ACT_ENERGY", "Activation energy");
    r(PRE_EXP, "PRE_EXP", preExpText);
    r(COEF, "COEF", "Stoichiometric coefficient");
    r(TEMP_EXP, "TEMP_EXP", "Temperature exponent");
    r(TO, "TO", "Reference temperature");
  }
  void rateDataDims(ZQ_STRINGSET& components, ZQ_INTEGERSET& reactions) {
    (*CBASIS).SetDim(*reactions);
    (*RPHASE).SetDim(*reactions);
    (*TOTERM).SetDim(*reactions);
    (*USERHOR).SetDim(*reactions);
    (*ACT_ENERGY).SetDim(*reactions);
    (*PRE_EXP).SetDim(*reactions);
    (*COEF).SetDim(components, *reactions);
    (*TEMP_EXP).SetDim(*reactions);
    (*TO).SetDim(*reactions);
  }
};

// The heats of reaction and the duty, with the KBASE switch and the
// standard molar enthalpies they come from.
struct HeatsGroup {
  ZQ_ARRAY_I<ZQ_ENTH_MOL, ZQ_ENTH_MOL> QH;
  ZQ_ARRAY_I<ZQ_ENTH_MOL, ZQ_ENTH_MOL> QHR;
  ZQ_ARRAY_I<ZQ_ENTH_MOL, ZQ_ENTH_MOL> QPROP;
  ZQ_ENTHFLOW QTOT;
  ZQ_INTEGERPARAMETER KBASE;
  ZQ_ARRAY_S<ZQ_ENTH_MOL, ZQ_ENTH_MOL> HL;
  ZQ_ARRAY_S<ZQ_ENTH_MOL, ZQ_ENTH_MOL> HV;

  template <class Reg>
  void heatMembers(Reg& r) {
    r(QH, "QH", nullptr);
    r(QHR, "QHR", "Heat of reaction");
    r(QPROP, "QPROP", nullptr);
    r(QTOT, "QTOT", "Duty from heats of reaction");
    r(KBASE, "KBASE", nullptr);
    r(HL, "HL", nullptr);
    r(HV, "HV", nullptr);
  }
  void heatDims(ZQ_STRINGSET& components, ZQ_INTEGERSET& reactions) {
    (*QH).SetDim(*reactions);
    (*QHR).SetDim(*reactions);
    (*QPROP).SetDim(*reactions);
    (*HL).SetDim(components);
    (*HV).SetDim(components);
  }
};

}  // namespace vandor::kinetics
