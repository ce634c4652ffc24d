#pragma once
// The physics service: the simulation over Bullet, layers, materials, queries, contact events.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/math/types.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/collision.h"
#include "platform/physics/layer_matrix.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/world.h"

namespace platform {

class Registry;

/// A ray or sweep query. The caster's own colliders (those on ignore and its descendants) are never
/// reported, even when the origin lies inside one. Triggers are always included.
struct PhysicsQuery {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  ///< need not be normalised; a zero direction finds nothing
    float maxDistance = 1000.0f;
    std::uint32_t layerMask = kAllLayers;
    const SceneObject* ignore = nullptr;
};

/// A hit of the 2D ray test.
struct Raycast2DHit {
    Ref<Collider2D> collider;
    Vec3 point{0.0f};
    float distance = 0.0f;
};

/// The physics service. Fixed 50 Hz steps from the frame loop; nodes marked dirty since the last
/// sync are pushed into the simulation before every step and before every query; bodies are pulled
/// back out after the step, then contact and trigger events are delivered. Deterministic for the
/// same scene built in the same order.
class Physics final : public WorldService {
public:
    explicit Physics(World& world);
    ~Physics() override;

    /// The physics service of world; asserts that one was installed.
    static Physics& Of(World& world);

    LayerMatrix& Layers() { return layers_; }
    const LayerMatrix& Layers() const { return layers_; }
    /// Reads the layer matrix from a file (see LayerMatrix::LoadJson); logs and keeps the current
    /// matrix when the file is missing or broken.
    bool LoadLayerMatrix(std::string_view path);

    /// World gravity in units/s^2 (default (0, -9.81, 0)).
    Vec3 Gravity() const { return gravity_; }
    void SetGravity(Vec3 gravity);

    /// A new material, owned by the service until shutdown.
    Ref<PhysicsMaterial> CreateMaterial(const PhysicsMaterialDef& def);
    /// The material of colliders that have none.
    Ref<PhysicsMaterial> DefaultMaterial() const;

    /// The closest hit along the ray; false (hit untouched) when nothing is hit.
    bool Raycast(const PhysicsQuery& query, RaycastHit& hit);
    /// Every hit along the ray, unsorted, at most hits.size() (the nearest ones); returns the count.
    int RaycastAll(const PhysicsQuery& query, std::span<RaycastHit> hits);
    /// Every collider a sphere of radius meets sweeping along the query, unsorted, at most
    /// hits.size() (the nearest ones); returns the count. Allocates nothing.
    int SphereCastAll(const PhysicsQuery& query, float radius, std::span<RaycastHit> hits);
    /// Colliders overlapping a sphere, at most out.size(); returns the count.
    int OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask, std::span<Ref<Collider>> out);
    /// Colliders overlapping a box (half extents, rotation), at most out.size(); returns the count.
    int OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, std::uint32_t layerMask,
                   std::span<Ref<Collider>> out);
    /// The nearest active 2D collider on the ray within layerMask; false when none.
    bool Raycast2D(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask, Raycast2DHit& hit) const;

    /// Pushes every node changed since the last sync into the simulation (queries and steps do this).
    void SyncTransforms();
    /// Collider and body entries the last sync looked at: only what changed since the one before
    /// (for tests and benchmarks).
    int SyncedEntryCount() const;
    /// Dynamic bodies the last step left awake (for tests and benchmarks).
    int AwakeBodyCount() const;
    /// Number of bodies and colliders the simulation holds (for tests and tools).
    int SimulatedBodyCount() const;

    void OnBeforeFixedStep() override;
    void OnFixedStep() override;
    void OnObjectDestroyed(SceneObject& object) override;
    void OnComponentDestroyed(Component& component) override;
    void OnLayerChanged(SceneObject& object) override;
    void OnObjectReparented(SceneObject& object) override;
    void OnShutdown() override;

    struct Impl;

private:
    friend class Collider;
    friend class Collider2D;
    friend class Rigidbody;

    World& world_;
    LayerMatrix layers_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::unique_ptr<Impl> impl_;
};

/// Registers Rigidbody, the colliders and the 2D colliders.
void RegisterPhysicsComponents(Registry& registry);

}  // namespace platform
