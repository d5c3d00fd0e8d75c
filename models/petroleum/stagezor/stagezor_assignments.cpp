// The petroleum-column stage's assignments, instantiated for the frame's assigner.
#include "models/petroleum/stagezor/stagezor_assignments.h"

template void ZQ_STAGEZOR::globalDefaults(vandor::Assigner&);
template void ZQ_STAGEZOR::internalSets(vandor::Assigner&);
template void ZQ_STAGEZOR::assignments(vandor::Assigner&);
