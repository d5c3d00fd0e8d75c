// The distribution's hooks, equations and exports.
#include "models/reactors/distribution/distribution.h"

#include "framework/distribution/distribution_model_body.h"

// Instantiated explicitly so that the wrapper members defined by this point are emitted in this
// unit.
template class ZQ_External<ZQ_DISTRIBUTION1DREV>;
template class ZQ_Virtual<ZQ_DISTRIBUTION1DREV>;

// The domain type matches the one given to the DistributionModel base.
VR_DISTRIBUTION_MODEL(ZQ_DISTRIBUTION1DREV, ZQ_DOMAINREV)
VR_MODEL_EXPORTS(DISTRIBUTION1DREV)
