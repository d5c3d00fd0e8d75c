// Heat statements the column stages share (the column stage and the
// petroleum-column stage): what the heat ports pass on, and the duty under
// "Constant temperature" and "LMTD".  Each function states its statements
// under the numbers the caller gives, over the holder's members of the
// same names; where the stages differ (which temperature the log mean
// takes as the process outlet, whether the heat port statement exists
// without OUT_HS) the caller decides.
#pragma once
#include "boundary/dsl.h"
#include "models/common/given_relations.h"
#include "platform/base/property_procedures.h"

namespace vandor::stage_heat {

// OUT_HS.Q + (duty - Σ IN_HS.CONNECTION(p).Q): the heat outlet carries what
// the connections bring less the duty (QR or Q).
template <class M, class Model, class Duty>
void HeatPort(M& m, int number, Model& s, Duty& duty) {
  using namespace vandor::dsl;
  m.eq(number, s.OUT_HS.Q + (duty - sum(s.IN_HS.ConnectionNames(),
                                        [&s](const char* p) { return term(s.IN_HS.CONNECTION(p).Q); })));
}

// "Constant temperature": QR = Q; Q = UA UCF6 (TMED - T).
template <class M, class Model>
void ConstantTemperature(M& m, int first, Model& s) {
  using namespace vandor::dsl;
  vandor::given::RefuseDutiesAgainstMedium(m, s, s.TMED, s.T);
  m.eq(first, s.QR == s.Q);
  m.eq(first + 1, s.Q == s.UA * *s.UCF6 * (s.TMED - s.T));
}

// "LMTD": QR = Q; Q = UA UCF6 LMTD; Q = max(FL_MED, EPS) HEATCP (TMED_IN -
// TMED_OUT) / UCF18, the medium's flow kept off zero.
template <class M, class Model>
void LmtdDuty(M& m, int first, Model& s) {
  using namespace vandor::dsl;
  m.eq(first, s.QR == s.Q);
  m.eq(first + 1, s.Q == s.UA * *s.UCF6 * s.LMTD);
  m.eq(first + 2, s.Q == max(s.FL_MED, *s.EPS) * s.HEATCP * (s.TMED_IN - s.TMED_OUT) / *s.UCF18);
}

// Heat arriving through IN_HS with no heat outlet: QR = Σ IN_HS.CONNECTION(p).Q
// (statement `first`) and OUT_HS.Q = 0 (`first` + 1).
template <class M, class Model>
void HeatWithoutOutlet(M& m, int first, Model& s) {
  using namespace vandor::dsl;
  m.eq(first, s.QR == sum(s.IN_HS.ConnectionNames(), [&s](const char* p) { return term(s.IN_HS.CONNECTION(p).Q); }));
  m.eq(first + 1, single(s.OUT_HS.Q));
}

// LMTD of the process (`processIn` in, `processOut` out) against the
// medium (TMED_IN, TMED_OUT) in the flow direction LMTDFLOWDIR, a text
// bound by reference (ZQProc_PLMTD, mode 20, flag 0).
template <class M, class Model, class In, class Out>
void LogMean(M& m, int number, int eqnId, Model& s, In& processIn, Out& processOut) {
  m.template call<ZQProc_PLMTD>(number, eqnId, 0, 20, nullptr, [&](ZQProc_PLMTD& p) {
    p.Argument(processIn);
    p.Argument(s.TMED_IN);
    p.Argument(processOut);
    p.Argument(s.TMED_OUT);
    p.Argument(s.LMTDFLOWDIR);
    p.Argument(s.LMTD);
  });
}
// The same with the holder's T as the process inlet.
template <class M, class Model, class Out>
void LogMean(M& m, int number, int eqnId, Model& s, Out& processOut) {
  LogMean(m, number, eqnId, s, s.T, processOut);
}

}  // namespace vandor::stage_heat
