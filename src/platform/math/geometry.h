#pragma once
// Rays, axis-aligned bounds and transforms of points and directions by a matrix.
#include "platform/math/types.h"

namespace platform {

/// A half-line from origin along a unit direction.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    /// direction is normalised (a zero direction becomes +Z).
    Ray(Vec3 from, Vec3 dir);
    /// The point at distance along the ray.
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// An axis-aligned box: centre and half-size.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};  ///< half the size on each axis

    Bounds() = default;
    Bounds(Vec3 centre, Vec3 size) : center(centre), extents(size * 0.5f) {}
    static Bounds FromMinMax(Vec3 min, Vec3 max);

    Vec3 Size() const { return extents * 2.0f; }
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    void SetMinMax(Vec3 min, Vec3 max);
    /// Grows to include point.
    void Encapsulate(Vec3 point);
    /// Grows to include other.
    void Encapsulate(const Bounds& other);
    /// Grows each side by amount / 2 (amount is the change of size).
    void Expand(float amount) { extents += Vec3(amount * 0.5f); }
    /// True when point is inside or on the surface.
    bool Contains(Vec3 point) const;
    /// True when the boxes overlap or touch.
    bool Intersects(const Bounds& other) const;
    /// The point of the box nearest to point.
    Vec3 ClosestPoint(Vec3 point) const;
    /// Distance along ray to the box (0 when the origin is inside), or a negative value for a miss.
    float IntersectRay(const Ray& ray) const;
};

/// A point from a matrix's local space to its outer space.
inline Vec3 TransformPoint(const Mat4& m, Vec3 p) {
    return Vec3(m * Vec4(p, 1.0f));
}
/// A direction rotated (and scaled) by the matrix, with no translation.
inline Vec3 TransformVector(const Mat4& m, Vec3 v) {
    return Vec3(m * Vec4(v, 0.0f));
}
/// A point from outer space into the matrix's local space.
Vec3 InverseTransformPoint(const Mat4& m, Vec3 p);
/// A world direction into local space by rotation alone (unaffected by scale and position).
inline Vec3 InverseTransformDirection(Quat rotation, Vec3 d) {
    return glm::inverse(rotation) * d;
}
/// A local direction into world space by rotation alone.
inline Vec3 TransformDirection(Quat rotation, Vec3 d) {
    return rotation * d;
}
/// The matrix that translates, rotates, then scales (applied scale first).
Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);

}  // namespace platform
