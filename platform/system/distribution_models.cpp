// The hooks and equations of the system library's domain and distribution.
#include "platform/system/distribution_models.h"

#include "framework/distribution/distribution_model_body.h"
#include "framework/distribution/domain_model_body.h"

template class ZQ_External<ZQ_DOMAIN>;

VR_DOMAIN_HOOKS(ZQ_DOMAIN)
VR_DISTRIBUTION_MODEL(ZQ_DISTRIBUTION1D, ZQ_DOMAIN)
