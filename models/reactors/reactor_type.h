// The reactor type of the reactor vessels (RTYPE): a continuous stirred
// tank, an instantaneous reactor or a plug-flow section.  Tests of it
// compare without regard to case, so "pfr" selects what "PFR" selects.
#pragma once
#include "framework/option_type.h"

ZQ_OPTION_TYPE(ZQ_REACTORTYPE, "CSTR\"Instantaneous\"PFR\"", "Instantaneous")
