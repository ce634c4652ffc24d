#pragma once
// Internal to physics/: the Bullet side of the physics service. Never include outside this folder.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/physics.h"

static_assert(sizeof(btScalar) == 4, "the engine links Bullet's single-precision build");

namespace platform {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

/// Bullet user-index tags of our collision objects.
enum : int { kTagStandalone = 1, kTagBody = 2 };

struct BodyEntry;

/// One collider as the simulation sees it.
struct ColliderEntry {
    Physics::Impl* impl = nullptr;
    Collider* collider = nullptr;
    SlotHandle handle{};
    std::uint32_t serial = 0;  // never reused within a world: names the collider in contact pairs
    int index = -1;            // its place in the service's list
    std::unique_ptr<btCollisionShape> shape;
    std::uint32_t shapeVersion = 0;
    Vec3 shapeScale{0.0f};
    int body = -1;  // index of the owning body entry, -1 when static
    enum class Form { None, Child, Standalone } form = Form::None;
    std::unique_ptr<btCollisionObject> object;  // standalone form
    std::uint64_t nodeVersion = ~0ull;
    int layer = -1;
    int link = -1;         // the entry of its node in the service's node links
    bool trigger = false;
    bool queued = false;   // on the list of entries the next sync looks at
    bool resolve = true;   // its body must be looked for again (new, re-parented, a body came or went)
    bool moving = false;         // without a body: awake (and listed) because it moved
    std::uint64_t movedAt = 0;   // the step count when it last moved
    btTransform childTransform = btTransform::getIdentity();
    std::uint32_t queryStamp = 0;

    bool IsAlive() const { return detail::SlotTable::IsAlive(handle); }
};

/// One rigid body as the simulation sees it.
struct BodyEntry {
    Physics::Impl* impl = nullptr;
    Rigidbody* rigidbody = nullptr;
    SlotHandle handle{};
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<int> children;  // collider entries in the compound, in child order
    std::vector<int> members;   // collider entries that belong to it, whatever their form
    bool inWorld = false;
    bool compoundDirty = true;
    bool settingsDirty = true;
    bool queued = false;
    bool probation = false;  // asleep at the last step: woken since, it sleeps again after a step at rest
    std::uint64_t nodeVersion = ~0ull;
    std::uint32_t childLayers = 0;    // layers of the compound's colliders
    std::uint32_t collidesWith = 0;   // union of what those layers collide with
    int link = -1;

    bool IsAlive() const { return detail::SlotTable::IsAlive(handle); }
};

/// The entries on one node: what a move of that node concerns. The node carries the link's index
/// as its follow tag, so a move is found without a search.
struct NodeLink {
    Node* node = nullptr;
    SlotHandle owner{};  // the node's object
    int body = -1;
    std::vector<int> colliders;
    bool Empty() const { return body < 0 && colliders.empty(); }
};

}  // namespace platform
