// Power-law reaction kinetics (POWERLAW).
//
// For NR reactions: the concentration of every component on each
// reaction's basis (CBASIS), the rate of each reaction from an Arrhenius
// constant, optionally relative to a reference temperature (TOTERM "Yes"),
// times the product of the concentrations raised to their exponents, the
// generation rate of every component through the stoichiometric
// coefficients, and the duty released by the reactions.
//
// Its holder (the column stage, through its array POW) or the user
// supplies Z, P, T, RHO, V, MWS and MW, and sets NR, the per-reaction
// options and the kinetic data.  The model computes CONC, CONCA, RATEP,
// RATE, QH, QHR (when free), QPROP, QTOT, HL and HV.
//
// Heats.  With the component list's option KBASE 1, the standard molar
// enthalpies HL/HV come from the enthalpy procedure and QHR = QPROP + QH:
// where USERHOR is "No", QH = 0 and QHR is the heat from the enthalpies;
// otherwise QHR is the user's and QH the part the enthalpies do not carry.
// With any other KBASE, QHR is the user's (0 by default) and QH = QHR.
// The duty QTOT sums QH · RATEP.
//
// Concentrations below zero: the rate law floors each concentration at
// 1e-35 before raising it to its exponent, and an exponent at or below
// RTOL raises CONC + RTOL instead of CONC (CONCA), so no power is taken of
// a zero or negative base.
#pragma once
#include "boundary/frame.h"
#include "framework/framework.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"

class ZQ_POWERLAW : public ZQ_Frame<ZQ_POWERLAW, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_POWERLAW(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model POWERLAW\t2006.5"; }

  // Flowsheet-wide constants.
  ZQ_Global<ZQ_REALPARAMETER> BAR_TO_N_M2;
  ZQ_Global<ZQ_REALPARAMETER> C_TO_K;
  ZQ_Global<ZQ_REALPARAMETER> HR_TO_S;
  ZQ_Global<ZQ_REALPARAMETER> KMOLE_TO_MOLE;
  ZQ_Global<ZQ_REALPARAMETER> P_STD;
  ZQ_Global<ZQ_REALPARAMETER> R;
  ZQ_Global<ZQ_REALPARAMETER> T_STD;
  ZQ_Global<ZQ_STRINGPARAMETER> WATERID;

  // Reactions and their options.
  ZQ_INTEGERPARAMETER NR;
  ZQ_INTEGERSET REACTIONS;
  ZQ_ARRAY_I<ZQ_CBASEVAL, ZQ_CBASEVAL> CBASIS;
  ZQ_ARRAY_I<ZQ_RPHASEVAL, ZQ_RPHASEVAL> RPHASE;
  ZQ_ARRAY_I<ZQ_YESNO, ZQ_YESNO> TOTERM;
  ZQ_ARRAY_I<ZQ_YESNO, ZQ_YESNO> USERHOR;
  ZQ_REALPARAMETER RTOL;

  // Kinetic data.
  ZQ_ARRAY_I<ZQ_ENERGY_ACT, ZQ_ENERGY_ACT> ACT_ENERGY;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> PRE_EXP;
  ZQ_ARRAY_SI<ZQ_NOTYPE, ZQ_NOTYPE> COEF;
  ZQ_ARRAY_I<ZQ_CONSTANT, ZQ_CONSTANT> TEMP_EXP;
  ZQ_ARRAY_I<ZQ_TEMPERATURE, ZQ_TEMPERATURE> TO;
  ZQ_ARRAY_SI<ZQ_NOTYPE, ZQ_NOTYPE> EXPONENT;

  // Rates, the state the holder supplies, concentrations.
  ZQ_ARRAY_S<ZQ_FLOW_MOL_, ZQ_FLOW_MOL_> RATE;
  ZQ_ARRAY_SI<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z;
  ZQ_PRESSURE P;
  ZQ_TEMPERATURE T;
  ZQ_ARRAY_SI<ZQ_POS_LARGE, ZQ_POS_LARGE> CONC;
  ZQ_ARRAY_SI<ZQ_POS_LARGE, ZQ_POS_LARGE> CONCA;
  ZQ_ARRAY_I<ZQ_DENS_MOL, ZQ_DENS_MOL> RHO;
  ZQ_ARRAY_I<ZQ_FLOW_MOL_, ZQ_FLOW_MOL_> RATEP;
  ZQ_ARRAY_I<ZQ_VOLUME, ZQ_VOLUME> V;
  ZQ_ARRAY_S<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MWS;
  ZQ_ARRAY_I<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MW;

  // Heats of reaction and duty.
  ZQ_ARRAY_I<ZQ_ENTH_MOL, ZQ_ENTH_MOL> QH;
  ZQ_ARRAY_I<ZQ_ENTH_MOL, ZQ_ENTH_MOL> QHR;
  ZQ_ARRAY_I<ZQ_ENTH_MOL, ZQ_ENTH_MOL> QPROP;
  ZQ_ENTHFLOW QTOT;
  ZQ_INTEGERPARAMETER KBASE;
  ZQ_ARRAY_S<ZQ_ENTH_MOL, ZQ_ENTH_MOL> HL;
  ZQ_ARRAY_S<ZQ_ENTH_MOL, ZQ_ENTH_MOL> HV;

  template <class Reg>
  void members(Reg& r) {
    r(BAR_TO_N_M2, "BAR_TO_N_M2", nullptr);
    r(C_TO_K, "C_TO_K", nullptr);
    r(HR_TO_S, "HR_TO_S", nullptr);
    r(KMOLE_TO_MOLE, "KMOLE_TO_MOLE", nullptr);
    r(P_STD, "P_STD", nullptr);
    r(R, "R", "Ideal gas constant (kJ/kmol/k)");
    r(T_STD, "T_STD", nullptr);
    r(WATERID, "WATERID", "Water component ID");
    r(NR, "NR", "Number of reactions");
    r(REACTIONS, "REACTIONS", nullptr);
    r(CBASIS, "CBASIS", "Reaction concentration basis");
    r(RPHASE, "RPHASE", "Reaction phase");
    r(TOTERM, "TOTERM", "Reference temperature switch");
    r(USERHOR, "USERHOR", "Heat of reaction defined by user");
    r(RTOL, "RTOL", nullptr);
    r(ACT_ENERGY, "ACT_ENERGY", "Activation energy");
    r(PRE_EXP, "PRE_EXP", "Pre-exponential factor");
    r(COEF, "COEF", "Stoichiometric coefficient");
    r(TEMP_EXP, "TEMP_EXP", "Temperature exponent");
    r(TO, "TO", "Reference temperature");
    r(EXPONENT, "EXPONENT", "Exponent");
    r(RATE, "RATE", "Reaction rate");
    r(Z, "Z", nullptr);
    r(P, "P", nullptr);
    r(T, "T", nullptr);
    r(CONC, "CONC", nullptr);
    r(CONCA, "CONCA", nullptr);
    r(RHO, "RHO", nullptr);
    r(RATEP, "RATEP", nullptr);
    r(V, "V", nullptr);
    r(MWS, "MWS", nullptr);
    r(MW, "MW", nullptr);
    r(QH, "QH", nullptr);
    r(QHR, "QHR", "Heat of reaction");
    r(QPROP, "QPROP", nullptr);
    r(QTOT, "QTOT", "Duty from heats of reaction");
    r(KBASE, "KBASE", nullptr);
    r(HL, "HL", nullptr);
    r(HV, "HV", nullptr);
  }

  void dims();
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void assignments(A& a);
  VR_EQUATIONS;
};
