// The equations of ZQ_STAGE, in block order.  Included only by the files
// that instantiate the equation modes.  The template parameter is not
// called M: the stage's member M (its molar holdup) would hide it here.
#pragma once
#include "boundary/dsl.h"
#include "models/column/stage/stage.h"

template <class Mode>
void ZQ_STAGE::equationsBody(Mode&) {}
