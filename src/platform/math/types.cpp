#include "platform/math/types.h"
