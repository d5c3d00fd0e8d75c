// The member families: include this one header.
#pragma once
#include "boundary/frame.h"
#include "framework/arrays.h"
#include "framework/external.h"
#include "framework/global.h"
#include "framework/global_structure.h"
#include "framework/multiport.h"
#include "framework/option_type.h"
#include "framework/virtual.h"
