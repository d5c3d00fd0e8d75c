// The step rule and the integration method of the compression path.
// Valid texts in the order the host lists them, each followed by one
// double quote.
#pragma once
#include "framework/framework.h"

ZQ_OPTION_TYPE(ZQ_COMPRINTEGRATIONSTEP, "Equal DelP\"Equal PRatio\"", "Equal DelP")
ZQ_OPTION_TYPE(ZQ_COMPRINTEGRATIONMETHOD, "Direct Method\"N Method\"", "Direct Method")
