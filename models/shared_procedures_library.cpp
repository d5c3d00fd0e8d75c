// The one copy, for the whole model library, of the procedure objects of
// the procedure library's declarations (boundary/shared_templates.h).
#define VR_INSTANTIATE_SHARED_PROCEDURES
#include "boundary/shared_templates.h"

#include "procedures/procedures.h"
