// The column stage's assignments, instantiated for the frame's assigner.
#include "models/column/stage/stage_assignments.h"

template void ZQ_STAGE::globalDefaults(vandor::Assigner&);
template void ZQ_STAGE::internalSets(vandor::Assigner&);
template void ZQ_STAGE::assignments(vandor::Assigner&);
