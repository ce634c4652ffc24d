/*
 * Keeps a body's settings in the component and mirrors them into an entry of the physics service,
 * which Awake obtains. Setting changes are stored first, then flagged on the entry and queued,
 * whereas velocities, forces and sleep go straight to the Bullet body while it is in the world.
 * Outside the world, velocity reads and writes fall back to the component's own fields. Awake has
 * to run before anything reaches the simulation, since Entry() gives null without a service.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/data/registry.h"
#include "platform/physics/physics_impl.h"
#include "platform/scene/world.h"

namespace platform {

namespace {
// One NaN or infinite component rejects the whole vector, so callers drop the request before it
// can reach stored velocities or the solver.
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

BodyEntry* Rigidbody::Entry() const { return physics_ != nullptr ? physics_->impl_->Body(entry_) : nullptr; }

void Rigidbody::Describe(Schema<Rigidbody>& s) {
    s.Field("mass", &Rigidbody::mass_, "mass in kilograms");
    s.Field("drag", &Rigidbody::drag_, "linear damping per second");
    s.Field("angularDrag", &Rigidbody::angularDrag_, "angular damping per second");
    s.Field("useGravity", &Rigidbody::useGravity_, "the world's gravity pulls the body");
    s.Field("isKinematic", &Rigidbody::isKinematic_, "the body follows its node and is never pushed");
    // The stored number is the sum of the flags: 2 + 4 + 8 = 14 freezes position, 16 + 32 + 64 =
    // 112 freezes rotation. Bit 0 has no axis.
    s.Field("constraints", &Rigidbody::constraints_, "frozen axes: bits 1-3 position X Y Z, 4-6 rotation X Y Z");
}

Rigidbody::~Rigidbody() {
    // entry_ stays -1 until Awake gets one, so a component that never woke has nothing to give
    // back.
    if (physics_ != nullptr && entry_ >= 0) physics_->impl_->RemoveBody(entry_);
}

void Rigidbody::Awake() {
    physics_ = GetWorld().Service<Physics>();
    // Loaded data fills mass_ without passing through SetMass, so the lower limit is applied here
    // before the service sees the body.
    mass_ = std::max(mass_, 0.0001f);
    if (physics_ != nullptr) entry_ = physics_->impl_->AddBody(*this);
}

void Rigidbody::OnEnable() {
    // Enabling and disabling make the same call; only the entry is handed over, not which of the
    // two happened.
    if (physics_ != nullptr) physics_->impl_->QueueBody(entry_);
}

void Rigidbody::OnDisable() {
    if (physics_ != nullptr) physics_->impl_->QueueBody(entry_);
}

void Rigidbody::SetMass(float mass) {
    // 0 or -3 becomes 0.0001, while NaN or infinity becomes 1. The limit also keeps the division
    // by mass_ in AddForce defined.
    mass_ = std::isfinite(mass) ? std::max(mass, 0.0001f) : 1.0f;
    if (BodyEntry* b = Entry()) {
        b->settingsDirty = true;
        physics_->impl_->QueueBody(entry_);
    }
}

Vec3 Rigidbody::Velocity() const {
    const BodyEntry* b = Entry();
    if (b == nullptr || !b->inWorld) return velocity_;
    // The body's own velocity is not consulted here, so a kinematic body reports zero even while
    // its node moves.
    if (isKinematic_ || b->body->getActivationState() == ISLAND_SLEEPING) return Vec3(0.0f);
    return FromBt(b->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    if (!Finite(velocity)) return;
    // Stored even when the body is live, but Velocity() reads this copy only while the body is out
    // of the world.
    velocity_ = velocity;
    BodyEntry* b = Entry();
    if (b == nullptr || !b->inWorld || isKinematic_) return;
    b->body->setLinearVelocity(ToBt(velocity));
    b->probation = false;  // set moving on purpose: not a wake-up to look around
    // Setting zero does not wake a sleeping body; any other value must, because Bullet does not
    // move sleeping bodies.
    if (velocity != Vec3(0.0f)) b->body->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
    const BodyEntry* b = Entry();
    if (b == nullptr || !b->inWorld) return angularVelocity_;
    if (isKinematic_ || b->body->getActivationState() == ISLAND_SLEEPING) return Vec3(0.0f);
    return FromBt(b->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    if (!Finite(velocity)) return;
    angularVelocity_ = velocity;
    BodyEntry* b = Entry();
    if (b == nullptr || !b->inWorld || isKinematic_) return;
    b->body->setAngularVelocity(ToBt(velocity));
    b->probation = false;
    if (velocity != Vec3(0.0f)) b->body->activate(true);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (useGravity_ == useGravity) return;
    useGravity_ = useGravity;
    if (BodyEntry* b = Entry()) {
        b->settingsDirty = true;
        physics_->impl_->QueueBody(entry_);
        // A sleeping body would not react to the changed gravity until something else woke it.
        if (b->inWorld) b->body->activate(true);
    }
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (BodyEntry* b = Entry()) {
        b->settingsDirty = true;
        physics_->impl_->QueueBody(entry_);
        // Pairs were filtered with the old flag.
        b->compoundDirty = true;
    }
}

void Rigidbody::SetConstraints(std::uint32_t constraints) {
    constraints_ = constraints;
    if (BodyEntry* b = Entry()) {
        b->settingsDirty = true;
        physics_->impl_->QueueBody(entry_);
    }
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::isfinite(drag) ? std::max(drag, 0.0f) : 0.0f;
    if (BodyEntry* b = Entry()) {
        b->settingsDirty = true;
        physics_->impl_->QueueBody(entry_);
    }
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::isfinite(drag) ? std::max(drag, 0.0f) : 0.0f;
    if (BodyEntry* b = Entry()) {
        b->settingsDirty = true;
        physics_->impl_->QueueBody(entry_);
    }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (isKinematic_ || !Finite(force)) return;
    BodyEntry* b = Entry();
    // With mass 2, an impulse of 10 adds 5 to the stored velocity and a velocity change of 10 adds
    // 10. Force and Acceleration need a step to act over, so they are dropped.
    if (b == nullptr || !b->inWorld) {
        // Not simulated yet: only the instantaneous modes have an effect to keep.
        if (mode == ForceMode::Impulse) velocity_ += force / mass_;
        if (mode == ForceMode::VelocityChange) velocity_ += force;
        return;
    }
    btRigidBody& body = *b->body;
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(ToBt(force)); break;
        case ForceMode::Acceleration: body.applyCentralForce(ToBt(force * mass_)); break;
        case ForceMode::Impulse: body.applyCentralImpulse(ToBt(force)); break;
        // Bullet divides an impulse by the body's mass, so multiplying first cancels it: a change
        // of 3 at mass 2 is sent as 6 and comes out as 3. Acceleration uses the same trick with a
        // force.
        case ForceMode::VelocityChange: body.applyCentralImpulse(ToBt(force * mass_)); break;
    }
    b->probation = false;
    body.activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (isKinematic_ || !Finite(torque)) return;
    BodyEntry* b = Entry();
    // Unlike AddForce, nothing is kept for later: a torque given while the body is out of the
    // world is lost.
    if (b == nullptr || !b->inWorld) return;
    btRigidBody& body = *b->body;
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: body.applyTorque(ToBt(torque)); break;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: body.applyTorqueImpulse(ToBt(torque)); break;
    }
    b->probation = false;
    body.activate(true);
}

void Rigidbody::WakeUp() {
    // Cancels a Sleep() that is still pending, even when the body is not in the world.
    sleepRequested_ = false;
    BodyEntry* b = Entry();
    if (b == nullptr || !b->inWorld || isKinematic_) return;
    // Asleep, nothing around it changed since: the service wakes a body at once whenever
    // something near it comes, goes, moves or switches, so there is nothing to notice and it
    // stays asleep. (This is what makes a periodic wake-up of every resting toy cost nothing.)
    if (b->body->getActivationState() == ISLAND_SLEEPING) return;
    b->body->activate(true);
}

void Rigidbody::Sleep() {
    velocity_ = Vec3(0.0f);
    angularVelocity_ = Vec3(0.0f);
    // Raised before queueing and cleared below only if the body could be put to sleep right here.
    // Otherwise it stays set, and IsSleeping() reports it while the body is out of the world.
    sleepRequested_ = true;
    if (physics_ != nullptr) physics_->impl_->QueueBody(entry_);
    BodyEntry* b = Entry();
    if (b == nullptr || !b->inWorld || isKinematic_) return;
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    // The forced call sets the state unconditionally; Bullet's plain setter ignores the request
    // for bodies whose deactivation is disabled.
    b->body->forceActivationState(ISLAND_SLEEPING);
    sleepRequested_ = false;
}

bool Rigidbody::IsSleeping() const {
    const BodyEntry* b = Entry();
    if (b == nullptr || !b->inWorld) return sleepRequested_;
    return !isKinematic_ && b->body->getActivationState() == ISLAND_SLEEPING;
}


}  // namespace platform
