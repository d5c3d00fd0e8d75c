// The distributed pipe sub-model's equations: each walk runs the body's two
// halves of blocks in order.  The halves are instantiated apart
// (pipe_int2_blocks_*_walks.cpp): the whole body in one unit takes too long
// to compile.
#include "models/pipes/pipe_int2/pipe_int2.h"

template <class M>
void ZQ_PIPE_INT2::equationsBody(M& m) {
  blocksFrom<1>(m);
  blocksFrom<32>(m);
}

VR_DEFINE_EQUATIONS(ZQ_PIPE_INT2)
