// The flowsheet-wide values the petroleum-column stages (the stage and the
// reboiler stage) link by name: declared, registered (first among the
// members, in this order) and given their defaults once.  A model derives
// from the group, calls `petroleumGlobalMembers` first in its `members`
// and `petroleumGlobalDefaults` as its global defaults (statements 1 to 31).
#pragma once
#include "framework/framework.h"
#include "platform/base/variable_types.h"

namespace vandor::column {

struct PetroleumGlobals {
  ZQ_Global<ZQ_REALPARAMETER> DEL_PL, DEL_PU, DEL_VL, DEL_VU, DELTA_T, EPS, F_MAX, F_MIN;
  ZQ_Global<ZQ_TIMESCALERPARAMETER> GLOBALTIMESCALER;
  ZQ_Global<ZQ_REALPARAMETER> LARGE, ONE, P_MAX, P_MIN, PI, T_MAX, T_MIN;
  ZQ_Global<ZQ_TEMPERATURE> TAMB;
  ZQ_Global<ZQ_REALPARAMETER> UCF1, UCF12, UCF13, UCF18, UCF2, UCF6, UCF8, UEC1, UEC4, UEC6, UEC7, V_HEEL,
      ZERO;

  template <class R>
  void petroleumGlobalMembers(R& r) {
    r(DEL_PL, "DEL_PL", nullptr);
    r(DEL_PU, "DEL_PU", nullptr);
    r(DEL_VL, "DEL_VL", nullptr);
    r(DEL_VU, "DEL_VU", nullptr);
    r(DELTA_T, "DELTA_T", nullptr);
    r(EPS, "EPS", nullptr);
    r(F_MAX, "F_MAX", "Flow rate upper limit (kmol/hr)");
    r(F_MIN, "F_MIN", nullptr);
    r(GLOBALTIMESCALER, "GLOBALTIMESCALER", "Seconds per model time unit");
    r(LARGE, "LARGE", nullptr);
    r(ONE, "ONE", nullptr);
    r(P_MAX, "P_MAX", "Pressure upper limit (bar)");
    r(P_MIN, "P_MIN", "Pressure lower limit (bar)");
    r(PI, "PI", nullptr);
    r(T_MAX, "T_MAX", "Temperature upper limit (C)");
    r(T_MIN, "T_MIN", "Temperature lower limit (C)");
    r(TAMB, "TAMB", "Ambient Temperature");
    r(UCF1, "UCF1", nullptr);
    r(UCF12, "UCF12", nullptr);
    r(UCF13, "UCF13", nullptr);
    r(UCF18, "UCF18", nullptr);
    r(UCF2, "UCF2", nullptr);
    r(UCF6, "UCF6", nullptr);
    r(UCF8, "UCF8", nullptr);
    r(UEC1, "UEC1", nullptr);
    r(UEC4, "UEC4", nullptr);
    r(UEC6, "UEC6", nullptr);
    r(UEC7, "UEC7", nullptr);
    r(V_HEEL, "V_HEEL", nullptr);
    r(ZERO, "ZERO", nullptr);
  }

  template <class A>
  void petroleumGlobalDefaults(A& a) {
    a(1, *DEL_PL, 0.0001);
    a(2, *DEL_PU, 5.0);
    a(3, *DEL_VL, -0.005);
    a(4, *DEL_VU, -0.005);
    a(5, *DELTA_T, 5.0);
    a(6, *EPS, 1e-5);
    a(7, *F_MAX, 1e6);
    a(8, *F_MIN, 0.0);
    a(9, *GLOBALTIMESCALER, 3600.0);
    a(10, *LARGE, 1e30);
    a(11, *ONE, 1.0);
    a(12, *P_MAX, 500.0);
    a(13, *P_MIN, 1e-5);
    a(14, *PI, 3.141593);  // as the flowsheet has always had it, not full precision
    a(15, *T_MAX, 1995.0);
    a(16, *T_MIN, -214.0);
    a(17, *TAMB, 10.0);
    a(18, (*TAMB).SPEC(), ZQ_Fixed);
    a(19, *UCF1, 3600.0);
    a(20, *UCF12, 273.15);
    a(21, *UCF13, 0.0001);
    a(22, *UCF18, 1e6);
    a(23, *UCF2, 1000.0);
    a(24, *UCF6, 0.0036);
    a(25, *UCF8, 1e-5);
    a(26, *UEC1, 9.80665);
    a(27, *UEC4, 8.31433);
    a(28, *UEC6, 1.2747e-8);
    a(29, *UEC7, 0.2104);
    a(30, *V_HEEL, -0.001);
    a(31, *ZERO, 0.0);
  }
};

}  // namespace vandor::column
