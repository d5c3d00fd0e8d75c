// The domain's hooks and the exports of both types.
#include "models/reactors/distribution/domain.h"

#include "framework/distribution/domain_model_body.h"

template class ZQ_External<ZQ_DOMAINREV>;
template class ZQ_Virtual<ZQ_DOMAINREV>;
template class ZQ_External<ZQ_LENGTHDOMAINREV>;
template class ZQ_Virtual<ZQ_LENGTHDOMAINREV>;

VR_DOMAIN_HOOKS(ZQ_DOMAINREV)

VR_MODEL_EXPORTS(DOMAINREV)
VR_MODEL_EXPORTS(LENGTHDOMAINREV)
