// The kind of exchanger a side belongs to (MAINMODEL): "Exchar", a side of
// a two-stream exchanger block, or "MExchar", a zone of a multistream
// exchanger stream.  The energy balance of the side at vanishing flow
// depends on it; tests of it ignore case.
#pragma once
#include "framework/option_type.h"

ZQ_OPTION_TYPE(ZQ_MAINMODELTYPE, "Exchar\"MExchar\"", "Exchar")
