// The one copy, for the whole model library, of the instantiations its
// units share (boundary/shared_templates.h).  Every header that names one
// is included here; a header left out shows as an undefined symbol when
// the library is linked.
#define VR_INSTANTIATE_SHARED
#include "boundary/shared_templates.h"

#include "framework/materialport_rp_si.h"
#include "platform/base/electrolyte_models.h"
#include "platform/base/entropy_models.h"
#include "platform/base/external_electrolyte_models.h"
#include "platform/base/external_flash_models.h"
#include "platform/base/external_free_water_models.h"
#include "platform/base/free_water_models.h"
#include "platform/base/liquid_liquid_models.h"
#include "platform/base/ports.h"
#include "platform/base/property_models.h"
#include "platform/base/three_phase_models.h"
#include "platform/base/variable_types.h"
#include "platform/system/distribution_types.h"
