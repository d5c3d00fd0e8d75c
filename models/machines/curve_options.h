// The five option types that describe a performance curve: its format,
// its performance and efficiency variables, the flow it is drawn against
// and the interpolation between its points.  The pump and the compressor
// curve models hold one of each under the same property names.  Valid
// texts in the order the host lists them, each followed by one double
// quote.
#pragma once
#include "framework/framework.h"

ZQ_OPTION_TYPE(ZQ_CURVEFORMATTYPE, "Extended Polynomials\"Polynomials\"Tabular data\"",
               "Tabular data")
ZQ_OPTION_TYPE(ZQ_EFFVARTYPE, "Isentropic\"None\"Polytropic\"", "Polytropic")
ZQ_OPTION_TYPE(ZQ_FLOWVARTYPE, "Flow-Coeff\"Mass-Flow\"Vol-Flow\"Vol-Flow/N\"", "Vol-Flow")
ZQ_OPTION_TYPE(ZQ_INTERPOLATIONTYPE, "Harwell\"Hermite\"Linear\"", "Harwell")
ZQ_OPTION_TYPE(ZQ_PERFVARTYPE,
               "Dis-Pressure\"Head\"Head-Coef\"None\"Power\"Pres-Change\"Pres-Ratio\"", "Head")
