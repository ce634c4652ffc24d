#pragma once
// A simulated body on an object's root: mass, velocities, gravity and kinematic flags, freezes, sleep.
#include <cstdint>

#include "platform/math/types.h"
#include "platform/scene/component.h"

namespace platform {

template <class T>
class Schema;
class Physics;
struct BodyEntry;

/// How AddForce applies its vector.
enum class ForceMode {
    Force,           ///< mass * distance / s^2, spread over the step
    Acceleration,    ///< distance / s^2, ignores mass
    Impulse,         ///< mass * distance / s, at once
    VelocityChange,  ///< distance / s, at once, ignores mass
};

/// Axes a body may not move or turn about (bit flags).
enum RigidbodyConstraint : std::uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

/// A rigid body. Its shape is every solid, enabled collider on its object and on descendants that
/// have no nearer body. A dynamic body moves its node after each step; a kinematic one follows its
/// node. A body at rest (asleep) reports exactly zero velocity and leaves its node untouched.
class Rigidbody final : public Component {
public:
    static void Describe(Schema<Rigidbody>& s);
    Rigidbody() = default;
    /// A copy takes the settings only; it enters the simulation at rest, as a body of its own.
    Rigidbody(const Rigidbody& other)
        : Component(other), mass_(other.mass_), drag_(other.drag_), angularDrag_(other.angularDrag_),
          useGravity_(other.useGravity_), isKinematic_(other.isKinematic_), constraints_(other.constraints_) {}
    ~Rigidbody() override;

    /// Mass in kilograms (values <= 0 are raised to 0.0001).
    float Mass() const { return mass_; }
    void SetMass(float mass);
    /// Linear velocity in units per second; exactly zero while asleep.
    Vec3 Velocity() const;
    /// Sets the velocity and wakes the body.
    void SetVelocity(Vec3 velocity);
    /// Angular velocity in radians per second about world axes; exactly zero while asleep.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return isKinematic_; }
    /// A kinematic body follows its node and pushes dynamic bodies without being pushed.
    void SetKinematic(bool kinematic);
    /// RigidbodyConstraint bits.
    std::uint32_t Constraints() const { return constraints_; }
    void SetConstraints(std::uint32_t constraints);
    /// Linear and angular damping per second.
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    /// Adds a force or impulse at the centre of mass; wakes the body. Ignored on kinematic bodies.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Adds a torque or angular impulse about world axes; wakes the body.
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// Lets a resting body notice changes around it. The service already wakes a sleeping body the
    /// moment something near it comes, goes, moves or switches (and it sleeps again after a step
    /// if it stays at rest), so a body asleep now has nothing to notice and stays asleep; an awake
    /// body has its sleep timer restarted. Costs nothing for a body at rest.
    void WakeUp();
    /// Puts the body to sleep at once (zero velocity until something wakes it).
    void Sleep();
    bool IsSleeping() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    BodyEntry* Entry() const;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    std::uint32_t constraints_ = kFreezeNone;
    // Kept here until the body exists in the simulation, and while it is out of it.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    bool sleepRequested_ = false;
    Physics* physics_ = nullptr;
    int entry_ = -1;
};

}  // namespace platform
