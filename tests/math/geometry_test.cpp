/*
 * Checks boxes, rays and transforms on shapes small enough to work out by hand. Surfaces belong to
 * the box, a ray query returns a distance whose sign tells hit from miss, and the inverse
 * transforms must bring a point or direction back within a small tolerance.
 */
#include "platform/math/geometry.h"

#include <gtest/gtest.h>

#include "platform/math/euler.h"

namespace {

using namespace platform;

TEST(BoundsTest, EncapsulatesContainsAndIntersectsWithSurfacesCounting) {
    // The second argument is the full size, so the box spans -1 to 1 on each axis.
    Bounds b(Vec3(0.0f), Vec3(2.0f));
    EXPECT_TRUE(b.Contains({1.0f, 1.0f, -1.0f}));
    EXPECT_FALSE(b.Contains({1.01f, 0.0f, 0.0f}));
    b.Encapsulate(Vec3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(b.Min(), Vec3(-1.0f, -1.0f, -1.0f));
    EXPECT_EQ(b.Max(), Vec3(3.0f, 1.0f, 1.0f));
    EXPECT_EQ(b.center, Vec3(1.0f, 0.0f, 0.0f));
    const Bounds touching = Bounds::FromMinMax({3.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 1.0f});
    const Bounds apart = Bounds::FromMinMax({3.5f, 0.0f, 0.0f}, {4.0f, 1.0f, 1.0f});
    EXPECT_TRUE(b.Intersects(touching));
    EXPECT_FALSE(b.Intersects(apart));
    b.Encapsulate(apart);
    EXPECT_EQ(b.Max().x, 4.0f);
}

TEST(BoundsTest, RayHitsReturnTheEntryDistance) {
    const Bounds box(Vec3(0.0f, 0.0f, 5.0f), Vec3(2.0f));
    EXPECT_FLOAT_EQ(box.IntersectRay(Ray(Vec3(0.0f), {0.0f, 0.0f, 1.0f})), 4.0f);
    // The box is behind the origin: a miss is negative, while a start inside gives 0.
    EXPECT_LT(box.IntersectRay(Ray(Vec3(0.0f), {0.0f, 0.0f, -1.0f})), 0.0f);
    EXPECT_FLOAT_EQ(box.IntersectRay(Ray({0.0f, 0.0f, 5.0f}, {1.0f, 0.0f, 0.0f})), 0.0f);
    // The direction is normalized, so distance 2 ends at y 2, not 6.
    EXPECT_EQ(Ray(Vec3(0.0f), Vec3(0.0f, 3.0f, 0.0f)).GetPoint(2.0f), Vec3(0.0f, 2.0f, 0.0f));
}

TEST(TransformTest, InverseTransformUndoesTransform) {
    const Mat4 m = TRS({1.0f, 2.0f, 3.0f}, Euler(10.0f, 20.0f, 30.0f), {2.0f, 1.0f, 0.5f});
    const Vec3 p(0.3f, -0.7f, 4.0f);
    const Vec3 back = InverseTransformPoint(m, TransformPoint(m, p));
    EXPECT_NEAR(back.x, p.x, 1e-4f);
    EXPECT_NEAR(back.y, p.y, 1e-4f);
    EXPECT_NEAR(back.z, p.z, 1e-4f);
    const Quat r = Euler(0.0f, 90.0f, 0.0f);
    const Vec3 d = InverseTransformDirection(r, TransformDirection(r, {0.0f, 0.0f, 1.0f}));
    EXPECT_NEAR(d.z, 1.0f, 1e-5f);
    // Scale makes z 2, the yaw turns it to +X, and the translation adds 1: x is 3.
    EXPECT_NEAR(TransformPoint(TRS({1.0f, 0.0f, 0.0f}, r, Vec3(2.0f)), {0.0f, 0.0f, 1.0f}).x, 3.0f,
                1e-5f);
}

}  // namespace
