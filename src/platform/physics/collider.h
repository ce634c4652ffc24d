#pragma once
// Colliders: box, sphere, capsule and convex mesh, each with its own layer, flags and material.
#include <cstdint>
#include <vector>

#include "platform/data/asset.h"
#include "platform/math/types.h"
#include "platform/physics/physics_material.h"
#include "platform/scene/component.h"

namespace platform {

template <class T>
class Schema;
class Physics;
class Rigidbody;

/// An axis-aligned box in world space.
struct WorldBounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
};

/// The shape of a collider as the physics service builds it (sizes before the node's scale).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, ConvexMesh };
    Kind kind = Kind::Box;
    Vec3 size{1.0f};          ///< box: full size
    float radius = 0.5f;      ///< sphere, capsule
    float height = 2.0f;      ///< capsule: end to end, including the caps
    int axis = 1;             ///< capsule: 0 X, 1 Y, 2 Z
    const std::vector<Vec3>* points = nullptr;  ///< convex mesh: the hull's points, local space
};

/// Base of every 3D collider. It belongs to the nearest Rigidbody on its own object or an ancestor
/// (static when there is none). Its layer is its object's layer, read live; its enabled flag is the
/// component's. Changes take effect at the next physics sync; nothing rebuilds the world.
class Collider : public Component {
public:
    Collider() = default;
    /// A copy takes the settings only; it enters the simulation as a collider of its own.
    Collider(const Collider& other)
        : Component(other), isTrigger_(other.isTrigger_), center_(other.center_), material_(other.material_),
          materialAsset_(other.materialAsset_) {}
    ~Collider() override;

    /// A trigger reports overlaps and never pushes anything.
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Offset of the shape's centre from the node, in local units.
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    /// The material: the one set by SetMaterial, else the one of the material asset named in scene
    /// data (shared by every collider naming the same file), else the service's default.
    Ref<PhysicsMaterial> Material() const;
    /// Shares material with this collider; the body's cached contacts are dropped so it applies at once.
    void SetMaterial(Ref<PhysicsMaterial> material);
    /// The object's physics layer.
    int Layer() const;
    /// The body this collider belongs to, or an empty Ref for a static collider.
    Ref<Rigidbody> AttachedRigidbody() const;
    /// World-space bounds of the shape (as of the last sync; computed from the node before the first).
    WorldBounds Bounds() const;
    /// The shape to build.
    virtual ColliderShape Shape() const = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(Schema<Collider>& s);

protected:
    /// Subclasses call this after changing a size.
    void MarkShapeChanged();

private:
    friend class Physics;
    bool isTrigger_ = false;
    Vec3 center_{0.0f};
    Ref<PhysicsMaterial> material_;
    Asset<PhysicsMaterialDef> materialAsset_;
    Physics* physics_ = nullptr;
    int entry_ = -1;
    std::uint32_t shapeVersion_ = 1;
};

/// A box of size around its centre.
class BoxCollider final : public Collider {
public:
    static void Describe(Schema<BoxCollider>& s);
    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size);
    ColliderShape Shape() const override;

private:
    Vec3 size_{1.0f};
};

/// A sphere of radius around its centre.
class SphereCollider final : public Collider {
public:
    static void Describe(Schema<SphereCollider>& s);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    ColliderShape Shape() const override;

private:
    float radius_ = 0.5f;
};

/// A capsule along an axis of its node: radius and total height (caps included).
class CapsuleCollider final : public Collider {
public:
    static void Describe(Schema<CapsuleCollider>& s);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    /// 0 X, 1 Y, 2 Z.
    int Direction() const { return direction_; }
    void SetDirection(int axis);
    ColliderShape Shape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

/// The convex hull of a set of local points (a mesh's vertices). An empty set acts as a unit box.
class MeshCollider final : public Collider {
public:
    static void Describe(Schema<MeshCollider>& s);
    const std::vector<Vec3>& Points() const { return points_; }
    void SetPoints(std::vector<Vec3> points);
    ColliderShape Shape() const override;

private:
    std::vector<Vec3> points_;
};

}  // namespace platform
