#pragma once
// What contact, trigger and query callbacks receive: a touching pair seen from one side, a query hit.
#include <array>
#include <cstdint>

#include "platform/math/types.h"
#include "platform/scene/ref.h"

namespace platform {

class Collider;
class Rigidbody;
class SceneObject;

/// One point of a contact, in world space.
struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};  ///< from the other collider towards this one
    float separation = 0.0f;        ///< <= 0 while touching (penetration depth, negative)
};

/// A contact or trigger overlap, seen from the side that receives it.
struct Collision {
    Ref<Collider> collider;         ///< the other collider
    Ref<SceneObject> object;        ///< the other collider's scene object
    int layer = 0;                  ///< the other collider's layer when the pair was seen
    Ref<Rigidbody> rigidbody;       ///< the other collider's body; empty for a static collider
    Ref<Collider> thisCollider;     ///< the receiving side's collider
    Vec3 relativeVelocity{0.0f};    ///< velocity of the other body relative to this one, units/s
    Vec3 normal{0.0f, 1.0f, 0.0f};  ///< the first contact's normal (zero points on exit)
    int contactCount = 0;           ///< valid entries of contacts (none on exit)
    std::array<ContactPoint, 4> contacts{};
};

/// One hit of a ray cast, sphere cast or overlap.
struct RaycastHit {
    Ref<Collider> collider;    ///< empty in an unused buffer entry
    Ref<Rigidbody> rigidbody;  ///< the collider's body; empty for a static collider
    Vec3 point{0.0f};          ///< world point of the hit (for a sphere cast: on the surface hit)
    Vec3 normal{0.0f};         ///< surface normal at the hit
    float distance = 0.0f;     ///< along the cast, from its origin
};

}  // namespace platform
