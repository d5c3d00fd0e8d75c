// The base model library stand-in: variable, parameter and option types
// (and, as models need them, ports and property sub-models).
//
// Variable types are real variables with defaults of their own; they build
// their system attributes (default value, bounds, scale) when constructed
// with the construct flag.
#pragma once
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"
#include "platform/zek/zek.h"
