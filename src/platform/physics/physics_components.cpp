/*
 * Fills the caller's registry with the rigidbody, 3D collider and 2D collider types, pairing each
 * with a string spelled like its type.
 */
#include "platform/data/registry.h"
#include "platform/physics/physics.h"

namespace platform {

void RegisterPhysicsComponents(Registry& registry) {
    registry.Add<Rigidbody>("Rigidbody");
    registry.Add<BoxCollider>("BoxCollider");
    registry.Add<SphereCollider>("SphereCollider");
    registry.Add<CapsuleCollider>("CapsuleCollider");
    registry.Add<MeshCollider>("MeshCollider");
    // The 2D colliders are distinct types, so they need entries of their own.
    registry.Add<BoxCollider2D>("BoxCollider2D");
    registry.Add<CircleCollider2D>("CircleCollider2D");
}

}  // namespace platform
