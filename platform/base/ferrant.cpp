// The base model library stand-in: the parts that are not templates.
#include "platform/base/ferrant.h"
