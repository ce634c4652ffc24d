#pragma once
// A prop moved or turned by a step of a move, for the length of one visit.
#include "platform/math/types.h"
#include "platform/scene/node.h"
#include "platform/tween/tween.h"

namespace Kestrova::Quennet::Navigation {

/// The prop's pose on its mover's first frame, the tween that moves it, and putting it back when
/// the mover is deactivated with its location.
struct TargetMotion {
    /// Remembers target's local position and rotation.
    void Remember(const platform::Node* target);
    /// Stops the motion and puts target back where it was remembered (nothing before Remember).
    void RestorePosition(platform::Node* target);
    void RestoreRotation(platform::Node* target);
    /// Sets target's local position to from at once, then tweens it to to.
    void Move(platform::TweenService& tweens, platform::Node& target, platform::Vec3 from, platform::Vec3 to,
              const platform::TweenDef& def);
    /// Sets target's local Euler angles to from at once, then turns it to to the short way.
    void Rotate(platform::TweenService& tweens, platform::Node& target, platform::Vec3 from, platform::Vec3 to,
                const platform::TweenDef& def);

    platform::Vec3 position{0.0f};
    platform::Vec3 euler{0.0f};
    bool remembered = false;
    platform::TweenHandle tween;
};

}  // namespace Kestrova::Quennet::Navigation
