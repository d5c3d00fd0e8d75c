// The distributed pipe sub-model's blocks 32 to 46 (the points' property
// sub-models and properties, the outlet point, the polymer attributes)
// for every walk (see pipe_int2_equations.cpp).
#include "models/pipes/pipe_int2/pipe_int2_equations.h"

template void ZQ_PIPE_INT2::blocksFrom<32>(vandor::eq::Walk& m);
