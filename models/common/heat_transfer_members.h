// The members of the overall heat-transfer coefficient UA that the column
// heat exchangers declare alike (the condenser, the thermosyphon reboiler,
// the petroleum-column condenser), registered as one contiguous run in the
// same order: a model derives from the group and calls its registration at
// the place of the run in its own `members`.
#pragma once
#include "framework/framework.h"
#include "platform/base/variable_types.h"

namespace vandor::column {

struct CoefficientMembers {
  ZQ_HEAT_TRANS_COEFF HTC_PROC, HTC_MED;
  ZQ_HT_COEF_AREA UA_REF;
  ZQ_HEAT_TRANS_COEFF HTC_PROC_REF, HTC_MED_REF;
  ZQ_FLOW_MOL F_REF, F_PROC_REF;
  ZQ_FLOW_MASS FM_REF, FM_PROC_REF, FM_MED_REF;
  ZQ_CONSTANT UEXP, UEXP_PROC, UEXP_MED;
  ZQ_LENGTH D_O, D_I;
  ZQ_CONDUCTIVITY KW;

  template <class Reg>
  void coefficientMembers(Reg& r) {
    r(HTC_PROC, "HTC_PROC", "Process heat transfer coefficient");
    r(HTC_MED, "HTC_MED", "Medium heat transfer coefficient");
    r(UA_REF, "UA_REF", "Reference overall heat transfer coefficient");
    r(HTC_PROC_REF, "HTC_PROC_REF", "Reference process heat transfer coefficient");
    r(HTC_MED_REF, "HTC_MED_REF", "Reference medium heat transfer coefficient");
    r(F_REF, "F_REF", "Reference molar flow");
    r(F_PROC_REF, "F_PROC_REF", "Reference process molar flow");
    r(FM_REF, "FM_REF", "Reference mass flow");
    r(FM_PROC_REF, "FM_PROC_REF", "Reference process mass flow");
    r(FM_MED_REF, "FM_MED_REF", "Reference medium mass flow");
    r(UEXP, "UEXP", "HTC power-law exponent");
    r(UEXP_PROC, "UEXP_PROC", "Process power-law exponent");
    r(UEXP_MED, "UEXP_MED", "Medium HTC power-law exponent");
    r(D_O, "D_O", "Tube outer diameter");
    r(D_I, "D_I", "Tube inner diameter");
    r(KW, "KW", "Tube thermal conductivity");
  }
};

}  // namespace vandor::column
