#include <gtest/gtest.h>

#include "platform/math/types.h"

TEST(MathTypesTest, UsesSinglePrecisionVectors) { EXPECT_EQ(sizeof(platform::Vec3), 12u); }
