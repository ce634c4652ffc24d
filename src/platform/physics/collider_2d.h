#pragma once
// Flat colliders in the object's XY plane, hit-tested by the 2D ray caster; never simulated.
#include "platform/math/types.h"
#include "platform/scene/component.h"

namespace platform {

template <class T>
class Schema;
class Physics;

/// Base of the flat colliders. Registered with the physics service while active and enabled.
class Collider2D : public Component {
public:
    Collider2D() = default;
    /// A copy takes the settings only.
    Collider2D(const Collider2D& other) : Component(other), offset_(other.offset_) {}
    ~Collider2D() override;
    /// Offset of the shape in the node's XY plane, local units.
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset) { offset_ = offset; }
    int Layer() const;
    /// True when the local XY point (already divided by nothing: node-local units) lies inside.
    virtual bool ContainsLocal(Vec2 local) const = 0;
    /// Intersects a world ray with the node's XY plane; on a hit inside the shape writes the
    /// distance along the ray and the world point.
    bool IntersectRay(Vec3 origin, Vec3 direction, float maxDistance, float& distance, Vec3& point) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(Schema<Collider2D>& s);

private:
    friend class Physics;
    Vec2 offset_{0.0f};
    Physics* physics_ = nullptr;
};

/// A rectangle of size around its offset.
class BoxCollider2D final : public Collider2D {
public:
    static void Describe(Schema<BoxCollider2D>& s);
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size) { size_ = size; }
    bool ContainsLocal(Vec2 local) const override;

private:
    Vec2 size_{1.0f};
};

/// A circle of radius around its offset.
class CircleCollider2D final : public Collider2D {
public:
    static void Describe(Schema<CircleCollider2D>& s);
    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    bool ContainsLocal(Vec2 local) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace platform
