// The option types that belong to the column stage alone: the flow handed
// to a user reaction routine (FLOWOPT), the kind of reaction (RTYPE) and
// the subcooling of the liquid leaving the stage (SCOPT).  Valid values in
// the order the stage offers them; compared without regard to case.
#pragma once
#include "framework/option_type.h"

ZQ_OPTION_TYPE(ZQ_FLOWOPTTYPE, "Adjacent\"Total\"", "Adjacent")
ZQ_OPTION_TYPE(ZQ_REACVAL, "POWERLAW\"USER\"USERREACTION\"", "POWERLAW")
ZQ_OPTION_TYPE(ZQ_SCOPTTYPE, "None\"Reflux\"Reflux-and-Distillate\"", "None")
