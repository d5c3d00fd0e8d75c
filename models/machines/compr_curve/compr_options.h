// The compressor curve model's own option types: head calculation,
// off-design adjustment, corrected-flow basis, dimensionless curve kind,
// pressure-ratio definition and the units of quasi-dimensionless curves.
// Valid texts in the order the host lists them, each followed by one
// double quote.
#pragma once
#include "framework/framework.h"

ZQ_OPTION_TYPE(ZQ_CORRECTEDFLOWOPTION, "Based on P and V\"Based on T and P\"", "Based on T and P")
ZQ_OPTION_TYPE(ZQ_CURVEDIMENSIONOPTION, "Quasi\"Quasi with gas constant\"", "Quasi")
ZQ_OPTION_TYPE(ZQ_DEFPRATIO, "Pin/Pout\"Pout/Pin\"", "Pout/Pin")
ZQ_OPTION_TYPE(ZQ_GASCONSTUNITS, "Btu/lbmol-R\"cal/mol-K\"J/kmol-K\"kcal/kmol-K\"", "cal/mol-K")
ZQ_OPTION_TYPE(ZQ_HEADCALCTYPE, "Actual\"Isentropic\"None\"Polytropic\"", "Polytropic")
ZQ_OPTION_TYPE(ZQ_OFFDESIGNOPTION, "Corrected Flow\"Dimensionless\"None\"", "None")
ZQ_OPTION_TYPE(ZQ_PINUNITS, "atm\"bar\"in-water\"kPa\"N/m2\"psi\"", "bar")
ZQ_OPTION_TYPE(ZQ_TINUNITS, "C\"F\"K\"R\"", "C")
