// The gel-effect correlation a gel-effect factor follows.  The two types
// offer the same values and default and differ only in their names:
// ZQ_GELCORRELATION for FRGLOBAL's GELCORR, ZQ_CORRTYPES for FRGLOBAL2's
// GELCORRELATION and GELCORR.  Neither has an identity of its own: a
// reference asking for one gets the string parameter's.
#pragma once
#include "framework/option_type.h"

#define VR_GEL_CORRELATIONS "Correlation 1\"Correlation 2\"User Correlation\""
ZQ_OPTION_TYPE(ZQ_GELCORRELATION, VR_GEL_CORRELATIONS, "Correlation 2")
ZQ_OPTION_TYPE(ZQ_CORRTYPES, VR_GEL_CORRELATIONS, "Correlation 2")
#undef VR_GEL_CORRELATIONS
