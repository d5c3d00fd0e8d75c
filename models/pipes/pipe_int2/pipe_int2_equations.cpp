// The distributed pipe sub-model's equations in the three walks: each runs
// the body's two halves of blocks in order.  The halves are instantiated
// apart (pipe_int2_blocks_*_structure.cpp for set-up and pattern,
// pipe_int2_blocks_*_values.cpp for the record the residuals and the
// Jacobian run): the whole body in one unit takes 90 s to compile, and
// one walk of it alone over 35 s.
#include "models/pipes/pipe_int2/pipe_int2.h"

template <class M>
void ZQ_PIPE_INT2::equationsBody(M& m) {
  blocksFrom<1>(m);
  blocksFrom<32>(m);
}

VR_DEFINE_EQUATIONS(ZQ_PIPE_INT2)
