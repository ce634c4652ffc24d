/*
 * Builds rays, axis-aligned boxes and transform matrices. A box is stored as centre and half size,
 * but its tests and growth work on corners, and SetMinMax converts corners back. IntersectRay
 * measures in multiples of the ray's direction, which equal world distance because the Ray
 * constructor normalises it.
 */
#include "platform/math/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

Ray::Ray(Vec3 from, Vec3 dir) : origin(from) {
    const float length = glm::length(dir);
    direction = length > 0.0f ? dir / length : Vec3(0.0f, 0.0f, 1.0f);
}

Bounds Bounds::FromMinMax(Vec3 min, Vec3 max) {
    Bounds b;
    b.SetMinMax(min, max);
    return b;
}

void Bounds::SetMinMax(Vec3 min, Vec3 max) {
    // Corners from 1 to 5 give extents 2 and centre 3. They are not reordered, so a min above max
    // yields negative extents.
    extents = (max - min) * 0.5f;
    center = min + extents;
}

void Bounds::Encapsulate(Vec3 point) {
    SetMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Contains(Vec3 point) const {
    const Vec3 lo = Min();
    const Vec3 hi = Max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y &&
           point.z >= lo.z && point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vec3 aMin = Min(), aMax = Max(), bMin = other.Min(), bMax = other.Max();
    // Boxes that only touch count as intersecting, since the comparisons include equality.
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y &&
           aMin.z <= bMax.z && aMax.z >= bMin.z;
}

Vec3 Bounds::ClosestPoint(Vec3 point) const {
    return glm::clamp(point, Min(), Max());
}

float Bounds::IntersectRay(const Ray& ray) const {
    const Vec3 lo = Min();
    const Vec3 hi = Max();
    // Starting at 0 cuts off everything behind the origin; a ray that starts inside the box
    // returns 0.
    float tNear = 0.0f;
    float tFar = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis];
        const float d = ray.direction[axis];
        // A ray parallel to this pair of faces never crosses them, so it misses unless its origin
        // already lies between them.
        if (std::abs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return -1.0f;
            continue;
        }
        float t0 = (lo[axis] - o) / d;
        float t1 = (hi[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        // Keeps the latest entry and earliest exit over the axes. From x = -5 along +X, a box
        // spanning -1 to 1 is entered at 4 and left at 6.
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return -1.0f;
    }
    return tNear;
}

Vec3 InverseTransformPoint(const Mat4& m, Vec3 p) {
    return Vec3(glm::inverse(m) * Vec4(p, 1.0f));
}

Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 m = glm::mat4_cast(rotation);
    // Scaling the rotation's columns makes scale act first, in local axes, then rotation, then
    // position.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

}  // namespace platform
