// The distributed pipe sub-model's blocks 1 to 31 (geometry, the inlet
// point, balances, heat, momentum, pressure drop and phase fractions)
// for every walk (see pipe_int2_equations.cpp).
#include "models/pipes/pipe_int2/pipe_int2_equations.h"

template void ZQ_PIPE_INT2::blocksFrom<1>(vandor::eq::Walk& m);
