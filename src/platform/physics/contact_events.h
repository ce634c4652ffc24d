#pragma once
// Internal to physics/: contact and trigger pairs found in a step, turned into enter/stay/exit calls.
#include <cstdint>
#include <vector>

#include "platform/physics/collision.h"
#include "platform/physics/physics.h"

namespace platform {

/// Compares the touching pairs of this step with those of the last one and calls the hooks of the
/// components on each side's owner (the body's object, or the collider's own object when static).
class ContactTracker {
public:
    /// Reads every manifold with a point at distance <= 0 that involves something awake; pairs
    /// where both sides rest (asleep or static) are kept from the step before without reading
    /// them and get no stay calls, so resting things cost nothing here.
    void Collect(Physics::Impl& impl);
    /// Calls OnCollision/OnTrigger Enter, Stay and Exit on enabled components of active objects;
    /// tolerates handlers that destroy, disable or move anything.
    void Deliver(World& world);

private:
    struct Side {
        Ref<Collider> collider;
        Ref<Rigidbody> body;
        Ref<SceneObject> owner;
        int layer = 0;
        Vec3 velocity{0.0f};
        int entry = -1;          // the collider's entry in the service
        std::uint32_t serial = 0;
    };
    struct Pair {
        std::uint64_t key = 0;  // both serials and the trigger bit
        bool trigger = false;
        Side a, b;
        int count = 0;
        std::array<ContactPoint, 4> points{};  // normals point towards a
        bool resting = false;  // both sides asleep or static: kept from the step before, no calls
    };
    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        bool trigger;
        Ref<SceneObject> receiver;
        Collision collision;
    };

    static Collision Seen(const Pair& pair, bool fromA, bool withPoints);
    // Whether both sides of a pair seen before still exist as they were and are at rest.
    static bool StillResting(const Physics::Impl& impl, const Pair& pair);

    std::vector<Pair> previous_;
    std::vector<Pair> current_;
    std::vector<Pair> next_;
    std::vector<Event> events_;
};

}  // namespace platform
