// The procedure declarations of the library: include this one header.
//   utilities.h   numeric and control utilities
//   properties.h  phase, vessel and property routines
//   kinetics.h    user-routine kinetics and tray hydraulics
//   flow.h        pipe flow, relief integration and performance curves
#pragma once
#include "procedures/flow.h"
#include "procedures/kinetics.h"
#include "procedures/procedure_template.h"
#include "procedures/properties.h"
#include "procedures/utilities.h"
