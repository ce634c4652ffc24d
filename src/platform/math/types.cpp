/*
 * Checks at compile time that vectors and quaternions hold tightly packed floats.
 */
#include "platform/math/types.h"

static_assert(sizeof(platform::Vec3) == 12, "single-precision vectors");
static_assert(sizeof(platform::Quat) == 16, "single-precision quaternions");
