/*
 * Holds the state behind the tap-driven switches: Start puts a configured state in place,
 * PlayFeedbackAction moves on to the next one, and the result is pushed to the target. Some
 * classes set the state and apply it directly; others preset the opposite and run the same toggle
 * as a tap, so the start state arrives by the same route, delay or tween included. The state is
 * what the action remembers, not what the target reports, so changes made to the target by other
 * code go unnoticed. The tweened toggles share flipping, timing and cancelling in one base class
 * and leave the choice of tween to TweenTo.
 */
#include "places/toggle_feedback_actions.h"

#include "interaction/logic_locker_collider.h"
#include "platform/math/euler.h"
#include "platform/math/random.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {
// Pairs each mode's name with its number. The array size is part of the type: a fifth row needs
// the 4 raised as well, while a row removed without lowering it would still compile and leave a
// blank name with value 0.
template <>
struct EnumNames<RotateMode> {
    static constexpr std::array<std::pair<std::string_view, int>, 4> values{
        {{"Shortest", 0}, {"Beyond360", 1}, {"LocalAxisAdd", 2}, {"WorldAxisAdd", 3}}};
};
}  // namespace platform

namespace Kestrova::Quennet {


// --- FeedbackActionSwitchGameObject -----------------------------------------------------------

void FeedbackActionSwitchGameObject::Describe(platform::Schema<FeedbackActionSwitchGameObject>& s) {
    s.Interface<IFeedbackAction>();
    s.Field("targets", &FeedbackActionSwitchGameObject::targets, "the objects shown one at a time");
    s.Field("activeGameObjectOnStart", &FeedbackActionSwitchGameObject::activeGameObjectOnStart, "the one shown first");
    s.Field("randomGameObjectOnStart", &FeedbackActionSwitchGameObject::randomGameObjectOnStart,
            "the first tap follows a random one");
}

// Returns true when targets is empty, and both callers then stop before arithmetic that needs at
// least one target. With none, the clamp in Start would get an upper bound of -1, below its lower
// bound of 0, and the remainder in PlayFeedbackAction would divide by zero.
bool FeedbackActionSwitchGameObject::WarnWithoutTargets() const {
    if (!targets.empty()) return false;
    platform::Log::WarningOnce("FeedbackActionSwitchGameObject.targets",
                               "Feedback Action Switch Game Object has no targets; give it at least one", &Object());
    return true;
}

void FeedbackActionSwitchGameObject::Start() {
    if (WarnWithoutTargets()) return;
    const auto count = static_cast<std::int32_t>(targets.size());
    // An index outside the list is pulled to the nearest end: with 3 targets, 7 becomes 2 and -1
    // becomes 0.
    Show(std::clamp(activeGameObjectOnStart, 0, count - 1));
    // Has to come after Show, which writes index_ itself. Only the stored index changes here, not
    // what is visible: with 3 targets, a start of 0 and a draw of 1, object 0 stays on show and
    // the first tap brings up object 2.
    if (randomGameObjectOnStart) index_ = GetWorld().GetRandom().RangeExclusive(0, count);
}

void FeedbackActionSwitchGameObject::Show(std::int32_t shown) {
    index_ = shown;
    // Walks the whole list instead of switching just the old and the new object, so targets that
    // were left on in the scene are turned off too. An object listed twice gets both calls, and
    // its last entry decides.
    for (std::size_t i = 0; i < targets.size(); ++i) platform::SetActive(targets[i], static_cast<std::int32_t>(i) == shown);
}

void FeedbackActionSwitchGameObject::PlayFeedbackAction(platform::PointerEventData*) {
    if (WarnWithoutTargets()) return;
    // Steps on from the stored index and wraps at the end: with 3 targets the order is 0, 1, 2,
    // then 0 again.
    Show((index_ + 1) % static_cast<std::int32_t>(targets.size()));
}

// --- FeedbackActionToggleGameObject -----------------------------------------------------------

void FeedbackActionToggleGameObject::Describe(platform::Schema<FeedbackActionToggleGameObject>& s) {
    s.Interface<IFeedbackAction>();
    s.Field("target", &FeedbackActionToggleGameObject::target, "the object switched");
    s.Field("activeOnStart", &FeedbackActionToggleGameObject::activeOnStart, "it is on at the first frame");
}

void FeedbackActionToggleGameObject::Start() {
    // The target is made to match activeOnStart, whatever state it had in the scene.
    isGameObjectActive_ = activeOnStart;
    Apply();
}

void FeedbackActionToggleGameObject::Apply() { platform::SetActive(target, isGameObjectActive_); }

void FeedbackActionToggleGameObject::PlayFeedbackAction(platform::PointerEventData*) {
    isGameObjectActive_ = !isGameObjectActive_;
    Apply();
}

// --- FeedbackActionToggleGameObjectWithDelay --------------------------------------------------

void FeedbackActionToggleGameObjectWithDelay::Describe(platform::Schema<FeedbackActionToggleGameObjectWithDelay>& s) {
    s.Interface<IFeedbackAction>();
    s.Field("target", &FeedbackActionToggleGameObjectWithDelay::target, "the object switched");
    s.Field("activeOnStart", &FeedbackActionToggleGameObjectWithDelay::activeOnStart, "it is on after the first frame");
    s.Field("delayToEnable", &FeedbackActionToggleGameObjectWithDelay::delayToEnable, "seconds before it comes on");
    s.Field("delayToDisable", &FeedbackActionToggleGameObjectWithDelay::delayToDisable, "seconds before it goes off");
}

void FeedbackActionToggleGameObjectWithDelay::Start() {
    // The first frame's flip lands on activeOnStart.
    isGameObjectActive_ = !activeOnStart;
    // Takes the same delayed route as a tap: with activeOnStart set, the target comes on
    // delayToEnable seconds after Start and is left as it was until then.
    Toggle();
}

void FeedbackActionToggleGameObjectWithDelay::PlayFeedbackAction(platform::PointerEventData*) { Toggle(); }

// The flag flips at once, and the target follows when the delayed call fires. Earlier calls are
// not cancelled; each one applies the flag as it stands at that moment. Starting from off, with 3
// seconds to enable and 1 to disable, taps at 0 and 1 seconds give calls at 3 and 2 seconds, and
// both of them apply off.
void FeedbackActionToggleGameObjectWithDelay::Toggle() {
    isGameObjectActive_ = !isGameObjectActive_;
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (tweens == nullptr) {
        // With no tween service there is nothing to wait on, so the switch happens immediately.
        Apply();
        return;
    }
    // The delay belongs to the state being entered, which is why the flag has to flip before this
    // line. Unlike the cooldown in TapReaction, this call does not ask for unscaled time.
    tweens->DelayedCall(*this, isGameObjectActive_ ? delayToEnable : delayToDisable,
                        &FeedbackActionToggleGameObjectWithDelay::Apply);
}

void FeedbackActionToggleGameObjectWithDelay::Apply() { platform::SetActive(target, isGameObjectActive_); }

// --- FeedbackActionToggleCollider -------------------------------------------------------------

void FeedbackActionToggleCollider::Describe(platform::Schema<FeedbackActionToggleCollider>& s) {
    s.Interface<IFeedbackAction>();
    s.Field("target", &FeedbackActionToggleCollider::target, "the object whose colliders (and its active children's) switch");
    s.Field("activeOnStart", &FeedbackActionToggleCollider::activeOnStart, "the colliders are on after the first frame");
    s.Method("ToggleColliders", &FeedbackActionToggleCollider::ToggleColliders);
}

void FeedbackActionToggleCollider::Start() {
    // Presets the opposite so that the flip in ToggleColliders lands on activeOnStart: for true,
    // the flag goes to false here and then to true.
    isColliderActive_ = !activeOnStart;
    ToggleColliders();
}

void FeedbackActionToggleCollider::PlayFeedbackAction(platform::PointerEventData*) { ToggleColliders(); }

void FeedbackActionToggleCollider::ToggleColliders() {
    // Flips before the target is looked up, so the state advances with each call even while the
    // target is empty.
    isColliderActive_ = !isColliderActive_;
    const platform::SceneObject* object = target.Get();
    if (object == nullptr) return;
    std::vector<platform::Ref<platform::Collider>> colliders;
    // Collected afresh on each toggle, so colliders added since the last one are included. Those
    // on inactive children are passed over and keep the setting they had.
    object->GetComponentsInChildren<platform::Collider>(colliders);
    for (const platform::Ref<platform::Collider>& collider : colliders) {
        // Every collider gets the shared flag rather than the reverse of its own, so a mixed set
        // comes out uniform.
        if (platform::Collider* c = collider.Get()) c->SetEnabled(isColliderActive_);
    }
}

// --- FeedbackActionColliderSize ---------------------------------------------------------------

void FeedbackActionColliderSize::Describe(platform::Schema<FeedbackActionColliderSize>& s) {
    s.Interface<IFeedbackAction>();
    s.Field("target", &FeedbackActionColliderSize::target, "the box collider resized");
    s.Field("sizeActive", &FeedbackActionColliderSize::sizeActive, "its size while active");
    s.Field("centerActive", &FeedbackActionColliderSize::centerActive, "its centre while active");
    s.Field("sizeInactive", &FeedbackActionColliderSize::sizeInactive, "its size while inactive");
    s.Field("centerInactive", &FeedbackActionColliderSize::centerInactive, "its centre while inactive");
    s.Field("activeOnStart", &FeedbackActionColliderSize::activeOnStart, "active at the first frame");
}

void FeedbackActionColliderSize::Start() {
    isActive_ = activeOnStart;
    Apply();
}

void FeedbackActionColliderSize::PlayFeedbackAction(platform::PointerEventData*) {
    isActive_ = !isActive_;
    Apply();
}

// Size and centre are written as a pair, which lets the box grow to one side. On one axis, going
// from size 1 at centre 0 to size 3 at centre 1 keeps the low edge at -0.5 and moves the high edge
// from 0.5 to 2.5.
void FeedbackActionColliderSize::Apply() {
    if (platform::BoxCollider* box = target.Get()) {
        box->SetSize(isActive_ ? sizeActive : sizeInactive);
        box->SetCenter(isActive_ ? centerActive : centerInactive);
    }
}

// --- FeedbackActionToggleParticles ------------------------------------------------------------

void FeedbackActionToggleParticles::Describe(platform::Schema<FeedbackActionToggleParticles>& s) {
    s.Interface<IFeedbackAction>();
    s.Field("particles", &FeedbackActionToggleParticles::particles, "the effect played and stopped");
    s.Field("isEnabledOnStart", &FeedbackActionToggleParticles::isEnabledOnStart, "playing from the first frame");
}

// Brings the effect back in line with the flag whenever the component is enabled again. If this
// runs before Start, the flag is still false, so the effect is stopped until Start applies
// isEnabledOnStart.
void FeedbackActionToggleParticles::OnEnable() { Apply(); }

void FeedbackActionToggleParticles::Start() {
    isEnabled_ = isEnabledOnStart;
    Apply();
}

void FeedbackActionToggleParticles::PlayFeedbackAction(platform::PointerEventData*) {
    isEnabled_ = !isEnabled_;
    Apply();
}

void FeedbackActionToggleParticles::Apply() {
    platform::ParticleSystem* effect = particles.Get();
    if (effect == nullptr) return;
    if (isEnabled_) {
        effect->Play();
    } else {
        effect->Stop();
    }
}

// --- the tweened toggles ----------------------------------------------------------------------

void FeedbackActionToggleTween::Describe(platform::Schema<FeedbackActionToggleTween>& s) {
    s.Interface<IFeedbackAction>();
    s.Field("target", &FeedbackActionToggleTween::target, "the node toggled");
    s.Field("tweenerEaseOnEnabled", &FeedbackActionToggleTween::tweenerEaseOnEnabled, "ease towards the enabled value");
    s.Field("tweenerTimeOnEnabled", &FeedbackActionToggleTween::tweenerTimeOnEnabled, "seconds towards the enabled value");
    s.Field("tweenerDelayOnEnabled", &FeedbackActionToggleTween::tweenerDelayOnEnabled,
            "seconds before it heads for the enabled value");
    s.Field("tweenerEaseOnDisabled", &FeedbackActionToggleTween::tweenerEaseOnDisabled, "ease towards the disabled value");
    s.Field("tweenerTimeOnDisabled", &FeedbackActionToggleTween::tweenerTimeOnDisabled,
            "seconds towards the disabled value");
    s.Field("tweenerDelayOnDisabled", &FeedbackActionToggleTween::tweenerDelayOnDisabled,
            "seconds before it heads for the disabled value");
    s.Field("isEnabledOnStart", &FeedbackActionToggleTween::isEnabledOnStart, "the state after the first frame");
}

void FeedbackActionToggleTween::Start() {
    // Presets the opposite so that Toggle lands on isEnabledOnStart. The node therefore travels to
    // its start value with the usual delay and duration instead of jumping there.
    isEnabled_ = !isEnabledOnStart;
    Toggle();
}

void FeedbackActionToggleTween::PlayFeedbackAction(platform::PointerEventData*) { Toggle(); }

void FeedbackActionToggleTween::Toggle() {
    // Killed before anything else, even if no new tween can start below, so the old one does not
    // go on pulling the node towards the value being left.
    tween_.Kill();
    isEnabled_ = !isEnabled_;
    platform::Node* node = target.Get();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    // The state has already flipped by now, so without a node or a tween service isEnabled()
    // changes while nothing moves.
    if (node == nullptr || tweens == nullptr) return;
    // Ease, time and delay come from the state being entered: with 0.5 on enabled and 2 on
    // disabled, opening takes half a second and closing two. A toggle reversed halfway still gets
    // the full duration, as nothing here scales it by the distance left.
    const platform::TweenDef def =
        isEnabled_ ? platform::TweenDef{.duration = tweenerTimeOnEnabled, .ease = tweenerEaseOnEnabled, .delay = tweenerDelayOnEnabled}
                   : platform::TweenDef{.duration = tweenerTimeOnDisabled, .ease = tweenerEaseOnDisabled,
                                        .delay = tweenerDelayOnDisabled};
    // The handle is kept so that the next Toggle can kill this tween.
    tween_ = TweenTo(*tweens, *node, isEnabled_, def);
}

void FeedbackActionTogglePosition::Describe(platform::Schema<FeedbackActionTogglePosition>& s) {
    s.Base<FeedbackActionToggleTween>();
    s.Field("positionOnEnabled", &FeedbackActionTogglePosition::positionOnEnabled, "local position when enabled");
    s.Field("positionOnDisabled", &FeedbackActionTogglePosition::positionOnDisabled, "local position when disabled");
}

platform::TweenHandle FeedbackActionTogglePosition::TweenTo(platform::TweenService& tweens, platform::Node& node,
                                                            bool enabled, const platform::TweenDef& def) {
    // Chooses the end point alone; def already carries the timing Toggle picked for the same
    // enabled flag.
    return tweens.LocalMove(node, enabled ? positionOnEnabled : positionOnDisabled, def);
}

void FeedbackActionToggleRotation::Describe(platform::Schema<FeedbackActionToggleRotation>& s) {
    s.Base<FeedbackActionToggleTween>();
    s.Field("rotationOnEnabled", &FeedbackActionToggleRotation::rotationOnEnabled, "local rotation when enabled",
            platform::FieldHint::EulerDegrees);
    s.Field("rotationOnDisabled", &FeedbackActionToggleRotation::rotationOnDisabled, "local rotation when disabled",
            platform::FieldHint::EulerDegrees);
    s.Field("rotateModeOnEnabled", &FeedbackActionToggleRotation::rotateModeOnEnabled,
            "how the Euler angles are followed towards the enabled rotation");
    s.Field("rotateModeOnDisabled", &FeedbackActionToggleRotation::rotateModeOnDisabled,
            "how the Euler angles are followed towards the disabled rotation");
    s.Field("useQuaternion", &FeedbackActionToggleRotation::useQuaternion, "turn as a rotation, the short arc");
}

platform::TweenHandle FeedbackActionToggleRotation::TweenTo(platform::TweenService& tweens, platform::Node& node,
                                                            bool enabled, const platform::TweenDef& def) {
    const platform::Vec3 angles = enabled ? rotationOnEnabled : rotationOnDisabled;
    // Tested first, so both rotate modes are ignored while useQuaternion is on. A quaternion holds
    // an orientation and not a number of turns, so angles of 0 and 360 degrees are the same goal
    // on this route.
    if (useQuaternion) return tweens.LocalRotate(node, platform::Euler(angles), def);
    // The mode also follows the state being entered, so the way there and the way back can turn
    // differently.
    return tweens.LocalRotate(node, angles, def, enabled ? rotateModeOnEnabled : rotateModeOnDisabled);
}

void FeedbackActionToggleScale::Describe(platform::Schema<FeedbackActionToggleScale>& s) {
    s.Base<FeedbackActionToggleTween>();
    s.Field("scaleOnEnabled", &FeedbackActionToggleScale::scaleOnEnabled, "local scale when enabled");
    s.Field("scaleOnDisabled", &FeedbackActionToggleScale::scaleOnDisabled, "local scale when disabled");
}

platform::TweenHandle FeedbackActionToggleScale::TweenTo(platform::TweenService& tweens, platform::Node& node,
                                                         bool enabled, const platform::TweenDef& def) {
    // Heads for a fixed scale, not a factor, so repeated taps do not build up.
    return tweens.Scale(node, enabled ? scaleOnEnabled : scaleOnDisabled, def);
}

// --- FeedbackActionToggleLogicLocker ----------------------------------------------------------

void FeedbackActionToggleLogicLocker::Describe(platform::Schema<FeedbackActionToggleLogicLocker>& s) {
    s.Interface<IFeedbackAction>();
    s.Field("logicLockerCollider", &FeedbackActionToggleLogicLocker::logicLockerCollider, "the locker switched");
    s.Field("lockedOnStart", &FeedbackActionToggleLogicLocker::lockedOnStart, "locked from the first frame");
}

void FeedbackActionToggleLogicLocker::Start() {
    // When not locked on start, the locker is left untouched: this action has added no lock, so
    // there is none of its own to remove.
    if (!lockedOnStart) return;
    if (LogicLockerCollider* locker = logicLockerCollider.Get()) locker->AddLock();
    lockToggleState_ = true;
}

void FeedbackActionToggleLogicLocker::PlayFeedbackAction(platform::PointerEventData*) {
    // The old value is saved because the flag flips before the locker is used, and the call must
    // undo or add according to the state being left. With a locker present, this keeps the calls
    // in pairs: with lockedOnStart, Start adds, the first tap removes and the second adds again.
    const bool wasLocked = lockToggleState_;
    lockToggleState_ = !lockToggleState_;
    LogicLockerCollider* locker = logicLockerCollider.Get();
    if (locker == nullptr) return;
    if (wasLocked) {
        locker->RemoveLock();
    } else {
        locker->AddLock();
    }
}

}  // namespace Kestrova::Quennet
