// The heat-transfer option types of the column models (condenser,
// thermosyphon, petroleum-column condenser and reboiler) and the
// decanter's phase option.  Valid texts in the order the host lists them,
// each followed by one double quote.
#pragma once
#include "framework/framework.h"

ZQ_OPTION_TYPE(ZQ_HEATOPTTYPE2, "Constant duty\"Constant temperature\"Evaporating\"LMTD\"",
               "Constant duty")
ZQ_OPTION_TYPE(ZQ_HTCTYPE, "Film Coefficient\"Fixed\"Power-Law Medium\"Power-Law Process\"",
               "Fixed")
ZQ_OPTION_TYPE(ZQ_FLOWTYPE, "Mass\"Mole\"", "Mass")
ZQ_OPTION_TYPE(ZQ_HXTYPE, "Process on shell-side\"Process on tube-side\"", "Process on shell-side")
ZQ_OPTION_TYPE(ZQ_VALIDDECPHASETYPE, "Liquid-FreeWater\"Liquid-Liquid\"", "Liquid-Liquid")
