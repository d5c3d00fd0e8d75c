// The package's physics under its old path, for programs that include it
// from here: it lives with the procedure libraries that compute with it.
#pragma once
#include "platform/routines/package/components.h"
