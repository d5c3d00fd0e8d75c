// What the kinetics models share: the water component named by WATERID,
// the KBASE switch of the component list, the guard on the concentration
// bases' divisors, and the statements that the power-law and LHHW models
// write alike (the concentration block and the heats-of-reaction block,
// which the user-routine reaction writes too).
//
// The statement helpers take the model and read its members by their
// names, so a model that uses one declares those members (CBASIS, Z, CONC,
// MWS, MW, RHO, P, the global links, HL, HV, QPROP, QH, QHR, COEF, RPHASE,
// USERHOR, KBASE).  Include this header only where boundary/dsl.h is
// wanted: the model's own source file.
#pragma once
#include <string>

#include "boundary/dsl.h"
#include "boundary/helpers.h"
#include "models/common/component_vector.h"
#include "procedures/properties.h"

namespace vandor::kinetics {

// The list's own spelling of the component that `id` names (names are
// compared without regard to case, as the membership test does), or null
// when the list does not hold it.
inline const char* WaterComponent(ZQ_COMPONENTLISTNAME& list, const char* id) {
  if (id == nullptr || !NameInSet(id, (*list).Components.v())) return nullptr;
  for (const char* c : dsl::each(list))
    if (KRValue::CompareCI(c, id) == 0) return c;
  return nullptr;
}

// The integer of the component list's option "KBASE".
inline int ListKbase(ZQ_COMPONENTLISTNAME& list) {
  return OptionValueAsInteger((*list).OPTIONS("KBASE").v());
}

// A concentration basis that divides by a quantity the holder or the user
// supplies (a molar weight, the water amount) cannot give a residual or a
// slope when that quantity is zero.  Rather than hand the solver infinite
// or undefined values, the evaluation stops with a message naming it; the
// structure (set-up and pattern) does not depend on values and goes on.
template <class M, class E>
void DivisorUsable(M& m, const E& divisor, const std::string& what) {
  m.stopIfZero(divisor, [&] {
    return m.model.PathName() + ": " + what + " is zero; the concentration basis divides by it";
  });
}

// Statements 1 to 6: the concentration of every component on the basis of
// each reaction.  The first basis that matches decides; "Molality" without
// the water component in the list, and any other text, give no equation.
template <class M, class K>
void ConcentrationStatements(M& m, K& k) {
  using namespace vandor::dsl;
  auto& kmole = *k.KMOLE_TO_MOLE;
  auto& barToNm2 = *k.BAR_TO_N_M2;
  const char* water = WaterComponent(k.ComponentList, (*k.WATERID).v());
  for (int r : each(k.REACTIONS)) {
    auto& basis = k.CBASIS(r);
    if (is(basis, "Mole fraction")) {
      for (const char* c : each(k.ComponentList)) m.eq(1, k.CONC(c, r) == k.Z(c, r));
    } else if (is(basis, "Mass fraction")) {
      DivisorUsable(m, k.MW(r), "MW(" + std::to_string(r) + ")");
      for (const char* c : each(k.ComponentList))
        m.eq(2, k.CONC(c, r) == k.Z(c, r) * k.MWS(c) / k.MW(r));
    } else if (is(basis, "Molarity")) {
      for (const char* c : each(k.ComponentList)) m.eq(3, k.CONC(c, r) == k.Z(c, r) * k.RHO(r));
    } else if (is(basis, "Molality") && water != nullptr) {
      const std::string amount = std::string("Z(\"") + water + "\"," + std::to_string(r) +
                                 ") * MWS(\"" + water + "\")";
      DivisorUsable(m, k.Z(water, r) * k.MWS(water), amount);
      for (const char* c : each(k.ComponentList))
        m.eq(4, k.CONC(c, r) == k.Z(c, r) * kmole / (k.Z(water, r) * k.MWS(water)));
    } else if (is(basis, "Partial pressure")) {
      for (const char* c : each(k.ComponentList))
        m.eq(5, k.CONC(c, r) == k.Z(c, r) * k.P * barToNm2);
    } else if (is(basis, "Mass concentration")) {
      for (const char* c : each(k.ComponentList))
        m.eq(6, k.CONC(c, r) == k.Z(c, r) * k.RHO(r) * k.MWS(c));
    }
  }
}

// The temperature dependence of reaction r's kinetic factor at the
// absolute temperature tk: the Arrhenius factor exp(-E / (R Tk)) (E in
// GJ/kmol: the factor 1e6 over R in kJ/(kmol K)) and the power Tk^TEMP_EXP.  With the reference temperature toK
// (TOTERM "Yes") both are taken relative to it: exp(-E/R (1/Tk - 1/ToK))
// and (Tk/ToK)^TEMP_EXP.  Each model multiplies them into its own rate.
template <class K, class Tk>
auto ArrheniusFactor(K& k, int r, const Tk& tk) {
  using namespace vandor::dsl;
  return exp(-(1.0e6 * k.ACT_ENERGY(r) / (*k.R * tk)));
}
template <class K, class Tk, class ToK>
auto ArrheniusFactor(K& k, int r, const Tk& tk, const ToK& toK) {
  using namespace vandor::dsl;
  return exp(-(1.0e6 * k.ACT_ENERGY(r) / *k.R * (1 / tk - 1 / toK)));
}
template <class K, class Tk>
auto TemperaturePower(K& k, int r, const Tk& tk) {
  using namespace vandor::dsl;
  return pow(tk, k.TEMP_EXP(r));
}
template <class K, class Tk, class ToK>
auto TemperaturePower(K& k, int r, const Tk& tk, const ToK& toK) {
  using namespace vandor::dsl;
  return pow(tk / toK, k.TEMP_EXP(r));
}

// Binds one molar-enthalpy call: T_STD, P_STD, the phase (0 liquid, 1
// vapour), then the output over the component list in list order.
template <class K, class Out>
void BindStandardEnthalpy(ZQProc_PENTH_MOLAR& p, K& k, int phase, Out& h) {
  p.Argument(*k.T_STD);
  p.Argument(*k.P_STD);
  p.Argument(phase);
  ComponentVector(p, k.ComponentList, h);
}

// The heats of reaction, statements first .. first + 6 (12 to 18 of the
// power law, 17 to 23 of LHHW, 11 to 17 of the user-routine reaction).  With KBASE 1: the standard molar
// enthalpies HL and HV by two procedure calls (identifiers liquidId and
// vapourId), QPROP from them on the phase of each reaction, QH held at 0
// where the heat of reaction is not the user's, and QHR = QPROP + QH.
// Otherwise QHR = QH.
template <class M, class K>
void HeatStatements(M& m, K& k, int first, int liquidId, int vapourId) {
  using namespace vandor::dsl;
  if (k.KBASE.v() == 1) {
    m.template call<ZQProc_PENTH_MOLAR>(first, liquidId, 0, 0, &k.ComponentList,
                                        [&](ZQProc_PENTH_MOLAR& p) {
                                          BindStandardEnthalpy(p, k, 0, k.HL);
                                        });
    m.template call<ZQProc_PENTH_MOLAR>(first + 1, vapourId, 0, 0, &k.ComponentList,
                                        [&](ZQProc_PENTH_MOLAR& p) {
                                          BindStandardEnthalpy(p, k, 1, k.HV);
                                        });
    for (int r : each(k.REACTIONS)) {
      if (is(k.RPHASE(r), "V"))
        m.eq(first + 2, k.QPROP(r) == sum(k.ComponentList, [&](const char* c) {
                          return k.HV(c) * k.COEF(c, r);
                        }));
      else
        m.eq(first + 3, k.QPROP(r) == sum(k.ComponentList, [&](const char* c) {
                          return k.HL(c) * k.COEF(c, r);
                        }));
      if (is(k.USERHOR(r), "No")) m.eq(first + 4, single(k.QH(r)));
    }
    for (int r : each(k.REACTIONS)) m.eq(first + 5, k.QHR(r) == k.QPROP(r) + k.QH(r));
  } else {
    for (int r : each(k.REACTIONS)) m.eq(first + 6, k.QHR(r) == k.QH(r));
  }
}

// The global constants both models set, sequence numbers 1 to 8.
template <class A, class K>
void KineticsGlobalDefaults(A& a, K& k) {
  a(1, *k.BAR_TO_N_M2, 100000.0);
  a(2, *k.C_TO_K, 273.15);
  a(3, *k.HR_TO_S, 3600.0);
  a(4, *k.KMOLE_TO_MOLE, 1000.0);
  a(5, *k.P_STD, 1.01325);
  a(6, *k.R, 8.31433);
  a(7, *k.T_STD, 15.55561);
  a(8, *k.WATERID, "Water");
}

// The defaults of the rate data, sequence numbers first .. first + 10:
// no reference temperature, no user heat of reaction, RTOL 1e-9, and the
// kinetic data fixed inputs, 0 until the user gives them (ACT_ENERGY and
// PRE_EXP keep their type's value).
template <class A, class K>
void RateDataDefaults(A& a, K& k, int first) {
  using dsl::each;
  for (int r : each(k.REACTIONS)) a(first, k.TOTERM(r), "No");
  for (int r : each(k.REACTIONS)) a(first + 1, k.USERHOR(r), "No");
  a(first + 2, k.RTOL, 1e-9);
  for (int r : each(k.REACTIONS)) a(first + 3, k.ACT_ENERGY(r).SPEC(), ZQ_Fixed);
  for (int r : each(k.REACTIONS)) a(first + 4, k.PRE_EXP(r).SPEC(), ZQ_Fixed);
  for (const char* c : each(k.ComponentList))
    for (int r : each(k.REACTIONS)) a(first + 5, k.COEF(c, r).SPEC(), ZQ_Fixed);
  for (const char* c : each(k.ComponentList))
    for (int r : each(k.REACTIONS)) a(first + 6, k.COEF(c, r), 0);
  for (int r : each(k.REACTIONS)) a(first + 7, k.TEMP_EXP(r).SPEC(), ZQ_Fixed);
  for (int r : each(k.REACTIONS)) a(first + 8, k.TEMP_EXP(r), 0);
  for (int r : each(k.REACTIONS)) a(first + 9, k.TO(r).SPEC(), ZQ_Fixed);
  for (int r : each(k.REACTIONS)) a(first + 10, k.TO(r), 0);
}

// Who gives QHR and QH: with KBASE 1, QHR is computed where USERHOR is
// "No" and the user's otherwise; QH is always computed.
template <class A, class K>
void HeatSpecifications(A& a, K& k, int seqFree, int seqFixed, int seqQh) {
  if (k.KBASE.v() == 1)
    for (int r : dsl::each(k.REACTIONS)) {
      if (dsl::is(k.USERHOR(r), "No"))
        a(seqFree, k.QHR(r).SPEC(), ZQ_Free);
      else
        a(seqFixed, k.QHR(r).SPEC(), ZQ_Fixed);
    }
  for (int r : dsl::each(k.REACTIONS)) a(seqQh, k.QH(r).SPEC(), ZQ_Free);
}

}  // namespace vandor::kinetics
