// The column stage's equations: each walk runs the body's three runs of
// blocks in order.  The runs are instantiated apart (stage_blocks_*_walks.cpp):
// one unit for all of them takes too long and too much memory to compile.
#include "models/column/stage/stage.h"

template <class Walk>
void ZQ_STAGE::equationsBody(Walk& m) {
  // True components go with the vapour-liquid flash alone (the electrolyte
  // flash); no other phase set has a flash, nor holdup relations, that
  // takes them.  The assignments never pair them otherwise; a user's
  // TRUECOMPS can.
  if (TrueComponents() && !VapourLiquid()) {
    if (m.kind == vandor::eq::Kind::SetUp)
      m.fail(-1, PathName() + ": TRUECOMPS \"Yes\" cannot be used with VALIDPHASES \"" +
                     VALIDPHASES.v() + "\"");
    return;
  }
  balanceBlocks(m);
  hydraulicBlocks(m);
  kineticsDutyAndDrawBlocks(m);
}

VR_DEFINE_EQUATIONS(ZQ_STAGE)
