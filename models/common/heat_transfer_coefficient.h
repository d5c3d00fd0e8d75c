// The overall heat-transfer coefficient UA of the column heat exchangers
// (the condenser, the thermosyphon reboiler), written once: a power law of
// the process flow (HTCOPT "Power-Law Process", on a mole or mass basis),
// of the medium flow (with "LMTD"), or film coefficients, each a power law
// of its own flow, in series with the tube wall (with "LMTD").  The holder
// passes itself, for the members of the same names, and the molar flow of
// its process stream.
#pragma once
#include "boundary/dsl.h"

namespace vandor::column {

// `processInTubes` puts the medium film on the outer tube surface, to
// which all resistances are referred ("HTC_film_UA_HT"); otherwise the
// process film is outside ("HTC_film_UA_HS").
template <class M, class Model, class Flow>
void OverallCoefficient(M& m, Model& d, Flow& processFlow, bool processInTubes) {
  using namespace vandor::dsl;
  ZQ_REALPARAMETER &eps = *d.EPS, &ucf15 = *d.UCF15;
  const bool mole = is(d.HTCBASIS, "Mole"), lmtd = is(d.HEATOPT, "LMTD");
  if (is(d.HTCOPT, "Power-Law Process")) {
    if (mole)
      m.eq("HTC_PLH_UA_mole", d.UA == d.UA_REF * pow(processFlow / d.F_REF, d.UEXP));
    else
      m.eq("HTC_PLH_UA_mass", d.UA == d.UA_REF * pow(processFlow * d.MW / d.FM_REF, d.UEXP));
  } else if (is(d.HTCOPT, "Power-Law Medium") && lmtd) {
    m.eq("HTC_PLH_UA_mass", d.UA == d.UA_REF * pow(d.FL_MED / d.FM_REF, d.UEXP));
  } else if (is(d.HTCOPT, "Film Coefficient") && lmtd) {
    if (mole)
      m.eq("HTC_film_htcp_mole",
           d.HTC_PROC == d.HTC_PROC_REF * pow(processFlow / d.F_PROC_REF, d.UEXP_PROC));
    else
      m.eq("HTC_film_htcp_mass",
           d.HTC_PROC == d.HTC_PROC_REF * pow(processFlow * d.MW / d.FM_PROC_REF, d.UEXP_PROC));
    m.eq("HTC_film_htcm_mass",
         d.HTC_MED == d.HTC_MED_REF * pow(d.FL_MED / d.FM_MED_REF, d.UEXP_MED));
    // Series resistances referred to the tube's outer surface: the film
    // outside, the inside film scaled by D_O/D_I, the wall.
    auto wall = [&](auto& outside, auto& inside) {
      return d.A_EXCH / (d.UA + eps) ==
             (1 / (outside + eps) + (d.D_O / d.D_I) / (inside + eps)) +
                 ucf15 * d.D_O * ln(d.D_O / d.D_I) / (2 * d.KW);
    };
    if (processInTubes)
      m.eq("HTC_film_UA_HT", wall(d.HTC_MED, d.HTC_PROC));
    else
      m.eq("HTC_film_UA_HS", wall(d.HTC_PROC, d.HTC_MED));
  }
}

}  // namespace vandor::column

namespace vandor::column {

// The coefficient's fixed data: references fixed (UA_REF starting at the
// current UA), exponents 1, the tube's diameters and conductivity.  Twenty-one
// statements numbered from `first`.
template <class A, class Model>
void CoefficientDefaults(A& a, Model& d, int first) {
  // The exchanger's area and the tube's diameters are only ever above 0.
  d.A_EXCH.RequireAboveLower(), d.D_O.RequireAboveLower(), d.D_I.RequireAboveLower();
  // The power laws divide by their reference flows: each only ever above 0.
  d.F_REF.RequireNotNegative(true), d.F_PROC_REF.RequireNotNegative(true);
  d.F_REF.RequireAboveLower(), d.F_PROC_REF.RequireAboveLower(), d.FM_REF.RequireAboveLower(),
      d.FM_PROC_REF.RequireAboveLower(), d.FM_MED_REF.RequireAboveLower();
  // The films' reference coefficients too: the series resistances divide
  // by the films' coefficients (EPS keeps the quotient finite, not the
  // answer: a film at 0 leaves UA at A_EXCH·EPS less EPS, below 0 where
  // A_EXCH is under 1 m²).  A film passing no heat is no film; UA_REF 0
  // (no heat passes) is taken, the power law's UA 0 with it.
  d.HTC_PROC_REF.RequireAboveLower(), d.HTC_MED_REF.RequireAboveLower();
  int n = first;
  a(n++, d.UA_REF.SPEC(), ZQ_Fixed);
  a(n++, d.UA_REF.VALUE(), d.UA.v());
  a(n++, d.HTC_PROC_REF.SPEC(), ZQ_Fixed);
  a(n++, d.HTC_MED_REF.SPEC(), ZQ_Fixed);
  a(n++, d.F_REF.SPEC(), ZQ_Fixed);
  a(n++, d.F_PROC_REF.SPEC(), ZQ_Fixed);
  a(n++, d.FM_REF.SPEC(), ZQ_Fixed);
  a(n++, d.FM_PROC_REF.SPEC(), ZQ_Fixed);
  a(n++, d.FM_MED_REF.SPEC(), ZQ_Fixed);
  a(n++, d.UEXP.SPEC(), ZQ_Fixed);
  a(n++, d.UEXP.VALUE(), 1);
  a(n++, d.UEXP_PROC.SPEC(), ZQ_Fixed);
  a(n++, d.UEXP_PROC.VALUE(), 1);
  a(n++, d.UEXP_MED.SPEC(), ZQ_Fixed);
  a(n++, d.UEXP_MED.VALUE(), 1);
  a(n++, d.D_O.SPEC(), ZQ_Fixed);
  a(n++, d.D_O.VALUE(), 0.022225);
  a(n++, d.D_I.SPEC(), ZQ_Fixed);
  a(n++, d.D_I.VALUE(), 0.018823);
  a(n++, d.KW.SPEC(), ZQ_Fixed);
  a(n, d.KW.VALUE(), 45.0);
}

// UA is free exactly where OverallCoefficient has equations for it; the
// laws' references start at the current values, so every flow ratio
// starts at 1.  Thirteen statement numbers from `first`.
template <class A, class Model, class Flow>
void CoefficientSpecifications(A& a, Model& d, Flow& processFlow, int first) {
  using vandor::dsl::is;
  const bool mole = is(d.HTCBASIS, "Mole"), lmtd = is(d.HEATOPT, "LMTD");
  if (is(d.HTCOPT, "Power-Law Process")) {
    a(first, d.UA.SPEC(), ZQ_Free);
    a(first + 1, d.UA_REF.VALUE(), d.UA.v());
    if (mole)
      a(first + 2, d.F_REF.VALUE(), processFlow.v());
    else
      a(first + 3, d.FM_REF.VALUE(), processFlow.v() * d.MW.v());
  } else if (is(d.HTCOPT, "Power-Law Medium") && lmtd) {
    a(first + 4, d.UA.SPEC(), ZQ_Free);
    a(first + 5, d.UA_REF.VALUE(), d.UA.v());
    a(first + 6, d.FM_REF.VALUE(), d.FL_MED.v());
  } else if (is(d.HTCOPT, "Film Coefficient") && lmtd) {
    a(first + 7, d.UA.SPEC(), ZQ_Free);
    a(first + 8, d.UA_REF.VALUE(), d.UA.v());
    if (mole)
      a(first + 9, d.F_PROC_REF.VALUE(), processFlow.v());
    else
      a(first + 10, d.FM_PROC_REF.VALUE(), processFlow.v() * d.MW.v());
    a(first + 11, d.FM_MED_REF.VALUE(), d.FL_MED.v());
  } else {
    a(first + 12, d.UA.SPEC(), ZQ_Fixed);
  }
}

}  // namespace vandor::column
