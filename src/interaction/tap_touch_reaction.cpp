/*
 * Answers a tap with a spring on a node's scale, a sound and particles. Without a target it warns
 * and gives none of them; without a tween service the scale is left alone, but the sound and
 * particles still come. The scale to return to is kept across taps, and the tween handle tells
 * whether a spring is still running.
 */
#include "interaction/tap_touch_reaction.h"

#include "core/effects_controller.h"
#include "core/scene_sound.h"
#include "platform/data/registry.h"
#include "platform/input/pointer_event_data.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet {

void SquashOnTouchTap::Describe(platform::Schema<SquashOnTouchTap>& s) {
    s.Base<TouchEvent>();
    s.Field("target", &SquashOnTouchTap::target, "the node that squashes (usually the view)");
    s.Field("squash", &SquashOnTouchTap::squash, "scale at the tap, times the target's own scale");
    s.Field("duration", &SquashOnTouchTap::duration, "seconds of the spring back");
    s.Field("clip", &SquashOnTouchTap::clip, "the tap's sound; none plays the scene's tap sound");
    s.Field("tapParticles", &SquashOnTouchTap::tapParticles, "bursts tap particles where the finger was");
}

bool SquashOnTouchTap::OnTouchTap(platform::PointerEventData* eventData) {
    platform::Node* node = target.Get();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (node == nullptr) {
        platform::Log::WarningOnce("SquashOnTouchTap.target", "Touch reaction doesn't have a Target reference", &Object());
        return false;
    }
    if (tweens != nullptr) {
        // The scale it rests at is the one it had before the first of a run of taps.
        if (!tween_.IsActive()) restScale_ = node->LocalScale();
        // The old spring must end first, or two tweens would write the same scale.
        tween_.Kill();
        // With the default squash, a target at scale 2 jumps to (2.24, 1.72, 2.24) and springs
        // back to 2. A second tap midway starts from the same values.
        node->SetLocalScale(restScale_ * squash);
        tween_ = tweens->Scale(*node, restScale_, {.duration = duration, .ease = platform::Ease::OutElastic});
    }
    if (clip) {
        PlayEffectsClip(clip);
    } else if (const platform::Ref<SceneSound> sounds = SceneSound::instance()) {
        // With neither a clip nor a SceneSound instance, the tap is silent.
        PlayEffectsClip(sounds->OnTapSound);
    }
    if (tapParticles && eventData != nullptr) {
        if (const platform::Ref<EffectsController> effects = EffectsController::instance()) {
            effects->ShowTapParticles(platform::Vec3(eventData->position, 0.0f));
        }
    }
    return false;
}

}  // namespace Kestrova::Quennet
