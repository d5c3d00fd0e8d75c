// The initialisation option's slot: its default object made in the library.
#include "models/relief/init_methods.h"

template class ZQ_Virtual<ZQ_INITMETHODS>;
