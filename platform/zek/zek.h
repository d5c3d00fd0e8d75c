// The host runtime stand-in: include this one header.
#pragma once
#include "platform/zek/krvalue.h"
#include "platform/zek/zek_alloc.h"
#include "platform/zek/zek_container.h"
#include "platform/zek/zek_interfaces.h"
#include "platform/zek/zek_object.h"
#include "platform/zek/zek_record.h"
#include "platform/zek/zek_types.h"
#include "platform/zek/zek_library.h"
#include "platform/zek/zek_members.h"
#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_equations.h"
#include "platform/zek/zek_procedure.h"
