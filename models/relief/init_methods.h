// The initialisation option of the relief flow methods (INITIALIZE of the
// frozen-flow and the DIERS HEM methods): "No", or "Stage1" for a first
// solve with the fluxes fixed, from whose values a second solve with
// "No" starts.  The methods test it by membership of {"Stage1"}, case
// ignored.
#pragma once
#include "framework/framework.h"

ZQ_OPTION_TYPE(ZQ_INITMETHODS, "No\"Stage1\"", "No")
