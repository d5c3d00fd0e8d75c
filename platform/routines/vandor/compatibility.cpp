// The compatibility level this procedure library offers.
#include "platform/routines/routine_support.h"

extern "C" __attribute__((visibility("default"))) int ProcedureLibraryCompatibility() { return 2; }
