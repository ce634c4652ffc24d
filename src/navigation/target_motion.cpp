/*
 * Keeps a prop's resting pose and the one tween that drives it. Remember must come first, or the
 * restores only stop the tween. Every method that sets the pose kills the running tween
 * beforehand, so an old motion cannot overwrite the new value.
 */
#include "navigation/target_motion.h"

#include "platform/math/euler.h"

namespace Kestrova::Quennet::Navigation {

void TargetMotion::Remember(const platform::Node* target) {
    if (target == nullptr) return;
    // Both parts are stored whichever one the owner moves; the owner picks the matching restore.
    position = target->LocalPosition();
    euler = target->LocalEulerAngles();
    remembered = true;
}

void TargetMotion::RestorePosition(platform::Node* target) {
    // A tween keeps running on an inactive target; it must not move the prop after it is put back.
    tween.Kill();
    if (target != nullptr && remembered) target->SetLocalPosition(position);
}

void TargetMotion::RestoreRotation(platform::Node* target) {
    tween.Kill();
    if (target != nullptr && remembered) target->SetLocalEulerAngles(euler);
}

void TargetMotion::Move(platform::TweenService& tweens, platform::Node& target, platform::Vec3 from, platform::Vec3 to,
                        const platform::TweenDef& def) {
    tween.Kill();
    target.SetLocalPosition(from);
    // The new handle replaces the killed one, so a later restore stops this motion.
    tween = tweens.LocalMove(target, to, def);
}

void TargetMotion::Rotate(platform::TweenService& tweens, platform::Node& target, platform::Vec3 from, platform::Vec3 to,
                          const platform::TweenDef& def) {
    tween.Kill();
    target.SetLocalEulerAngles(from);
    tween = tweens.LocalRotate(target, platform::Euler(to), def);
}

}  // namespace Kestrova::Quennet::Navigation
