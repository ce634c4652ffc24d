#pragma once
// Touch reactions that play sounds while an interactable is held.
#include "interaction/touch_event.h"
#include "platform/tween/tween.h"

namespace Kestrova::Quennet {

/// Plays a clip on an effects channel from drag begin, optionally looping, and stops it after the drop.
class PlaySoundOnTouchEvent final : public TouchEvent {
public:
    static void Describe(platform::Schema<PlaySoundOnTouchEvent>& s);
    bool OnTouchStarted(platform::PointerEventData* eventData) override;
    bool OnTouchEnded(platform::PointerEventData* eventData) override;
    /// The channel belongs to the sound kit, which outlives the scene: a loop stops with its object.
    void OnDestroy() override;

    platform::Asset<platform::AudioClip> clip;
    bool playInLoop = false;

private:
    void StopChannel();
    platform::Ref<platform::AudioSource> channel_;
};

/// Plays a clip at drag begin and again every delayBetweenReps seconds until the drop.
class PlaySoundWhileTouchEvent final : public TouchEvent {
public:
    static void Describe(platform::Schema<PlaySoundWhileTouchEvent>& s);
    bool OnTouchStarted(platform::PointerEventData* eventData) override;
    bool OnTouchEnded(platform::PointerEventData* eventData) override;

    platform::Asset<platform::AudioClip> clip;
    float delayBetweenReps = 0.5f;

private:
    void PlayStep();
    bool touching_ = false;
    platform::TweenHandle nextStep_;
};

}  // namespace Kestrova::Quennet
