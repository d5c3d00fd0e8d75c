// The electrolyte-chemistry assignments the column holders of an
// electrolyte flash share: the component list's options name the
// chemistry and ask for true components, and TRUECOMPS follows them.
#pragma once
#include "boundary/dsl.h"

namespace vandor::column {

// Whether `model` (its SSIMAPP and GLOBALCHEM) works in true components:
// the list asks for them ("Yes"), names a chemistry other than "<none>",
// and `phasesAllow()` holds; the tests stop at the first that fails.
template <class Model, class PhasesAllow>
bool TrueComponentsAsked(Model& model, PhasesAllow&& phasesAllow) {
  return dsl::is(model.SSIMAPP, "Yes") && model.GLOBALCHEM.v() != ZQ_StrSetValue("<none>\"") &&
         model.GLOBALCHEM.v() != ZQ_SetValue(KR_ARRAY) && phasesAllow();
}

// Statements seq to seq + 6 of `model` (its members GLOBALCHEM, SIMAPP,
// CHEMID, CHEMISTRYNAME, SSIMAPP, TRUECOMPS): the list's "CHEMISTRY" and
// "TRUE-COMP" options, the chemistry's name ("Chemistry." and the last
// chemistry named), and TRUECOMPS "Yes" when the list asks for true
// components of a chemistry other than "<none>" and `phasesAllow()` holds,
// else "No".  The tests stop at the first that fails.  A holder that first
// gives TRUECOMPS "No" as its default (`defaultNo`) does so as statement
// seq + 2, and its later statements follow one number on.
template <class A, class Model, class PhasesAllow>
void ChemistryAssignments(A& a, Model& model, int seq, PhasesAllow&& phasesAllow,
                          bool defaultNo = false) {
  using dsl::each;
  using dsl::is;
  auto& list = *model.ComponentList;
  a(seq, model.GLOBALCHEM, list.OPTIONS("CHEMISTRY").v());
  a(seq + 1, model.SIMAPP, list.OPTIONS("TRUE-COMP").v());
  if (defaultNo) a(seq + 2, model.TRUECOMPS, "No");
  const int next = defaultNo ? seq + 3 : seq + 2;
  for (const char* s : each(model.GLOBALCHEM)) a(next, model.CHEMID, ZQ_Concat("Chemistry.", s));
  a(next + 1, model.CHEMISTRYNAME, model.CHEMID.v());
  for (const char* s : each(model.SIMAPP)) a(next + 2, model.SSIMAPP, s);
  if (TrueComponentsAsked(model, phasesAllow))
    a(next + 3, model.TRUECOMPS, "Yes");
  else
    a(next + 4, model.TRUECOMPS, "No");
}

}  // namespace vandor::column
