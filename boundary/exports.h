// Plain C exports of the model library.
#pragma once
#include "platform/zek/zek_interfaces.h"

#define VR_EXPORT extern "C" __attribute__((visibility("default")))

// 1 when the record is accepted (levels 1 to 3), 0 when it is missing or of
// another level; a refused record changes nothing.
VR_EXPORT int VRInitialize(DLLInitializationData* data);
// The library's stored copy of the record; never null.
VR_EXPORT DLLInitializationData* GetDLLInitializationData();
// Puts the proxy options handler in front of the current one, with `dummy`
// as its fallback.  1 when no handler was current before, else 0.
VR_EXPORT int RegisterDummyOptionsHandler(ZEKOptionsHandler* dummy);
