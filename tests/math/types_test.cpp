/*
 * Pins Vec3 to three packed 4-byte floats, 12 bytes altogether.
 */
#include "platform/math/types.h"

#include <gtest/gtest.h>

TEST(MathTypesTest, UsesSinglePrecisionVectors) {
    EXPECT_EQ(sizeof(platform::Vec3), 12u);
}
