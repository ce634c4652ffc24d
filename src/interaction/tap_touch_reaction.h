#pragma once
// The answer of a held toy to a tap: a squash and stretch, a sound, a burst of tap stars.
#include "interaction/touch_event.h"
#include "platform/math/types.h"
#include "platform/scene/node.h"
#include "platform/tween/tween.h"

namespace Kestrova::Quennet {

/// Answers a tap on its interactable: the target squashes to squash times its own scale and
/// springs back over duration, the clip plays (the scene's tap sound when none is set) and tap
/// particles burst where the finger was. A tap during the spring restarts it from the squash of
/// the scale the target had before the first tap.
class SquashOnTouchTap final : public TouchEvent {
public:
    static void Describe(platform::Schema<SquashOnTouchTap>& s);
    bool OnTouchTap(platform::PointerEventData* eventData) override;

    platform::Ref<platform::Node> target;
    platform::Vec3 squash{1.12f, 0.86f, 1.12f};
    float duration = 0.45f;
    platform::Asset<platform::AudioClip> clip;
    bool tapParticles = true;

private:
    platform::Vec3 restScale_{1.0f};
    platform::TweenHandle tween_;
};

}  // namespace Kestrova::Quennet
