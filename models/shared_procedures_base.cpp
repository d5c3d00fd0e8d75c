// The one copy, for the whole model library, of the procedure objects of
// the base library's declarations (boundary/shared_templates.h).
#define VR_INSTANTIATE_SHARED_PROCEDURES
#include "boundary/shared_templates.h"

#include "platform/base/activity_procedures.h"
#include "platform/base/phase_property_procedures.h"
#include "platform/base/polymer_reaction_procedures.h"
#include "platform/base/property_package_procedures.h"
#include "platform/base/property_procedures.h"
