#pragma once
// Touch reactions that move a part of an interactable while it is held, or put it back after a drop.
#include "interaction/touch_event.h"
#include "platform/math/types.h"
#include "platform/scene/node.h"
#include "platform/tween/tween.h"

namespace Kestrova::Quennet {

class Interactable;

/// Squashes the target at drag begin and lets it spring back to unit scale.
class BounceOnTouchEvents final : public TouchEvent {
public:
    static void Describe(platform::Schema<BounceOnTouchEvents>& s);
    bool OnTouchStarted(platform::PointerEventData* eventData) override;

    platform::Ref<platform::Node> target;
    platform::Vec3 scaleBounce{1.2f, 0.8f, 1.2f};
    float duration = 0.5f;

private:
    platform::TweenHandle tween_;
};

/// Moves the target back and forth between two local positions while the object is held.
class MoveOnTouchEvents final : public TouchEvent {
public:
    static void Describe(platform::Schema<MoveOnTouchEvents>& s);
    bool OnTouchStarted(platform::PointerEventData* eventData) override;
    bool OnTouchWillEnd(platform::PointerEventData* eventData) override;

    platform::Ref<platform::Node> target;
    platform::Vec3 startPosition{0.0f};
    platform::Vec3 endPosition{0.0f};
    float duration = 0.4f;
    platform::Ease easeFunction = platform::Ease::InOutExpo;
    platform::LoopType loopType = platform::LoopType::Yoyo;
    platform::Asset<platform::AudioClip> stepAudioClip;

private:
    void OnStep();
    platform::TweenHandle tween_;
};

/// Swings the target between two local rotations while the object is held.
class RotateOnTouchEvents final : public TouchEvent {
public:
    static void Describe(platform::Schema<RotateOnTouchEvents>& s);
    bool OnTouchStarted(platform::PointerEventData* eventData) override;
    bool OnTouchWillEnd(platform::PointerEventData* eventData) override;

    platform::Ref<platform::Node> target;
    platform::Vec3 startRotation{0.0f};
    platform::Vec3 endRotation{0.0f};
    float duration = 0.4f;
    platform::Ease easeFunction = platform::Ease::InOutExpo;
    platform::LoopType loopType = platform::LoopType::Yoyo;
    platform::Asset<platform::AudioClip> stepAudioClip;

private:
    void OnStep();
    platform::TweenHandle tween_;
};

/// Turns the target to one local rotation when the drag begins and to another after the drop.
class SetRotationOnTouchEvents final : public TouchEvent {
public:
    static void Describe(platform::Schema<SetRotationOnTouchEvents>& s);
    bool OnTouchStarted(platform::PointerEventData* eventData) override;
    bool OnTouchEnded(platform::PointerEventData* eventData) override;

    platform::Ref<platform::Node> target;
    float duration = 0.4f;
    platform::Ease startedEase = platform::Ease::OutBack;
    platform::Vec3 startedRotation{0.0f};
    platform::Ease endedEase = platform::Ease::InBack;
    platform::Vec3 endedRotation{0.0f};

private:
    platform::TweenHandle tween_;
};

/// After every drop, hops the object back to where it started and turns its view back; the
/// interactable is busy until the turn ends. From the drop to the next drag begin its body is held
/// still (kinematic, without gravity), so nothing knocks it away from its place.
class BackToPositionAndRotationOnDropTouchEvent final : public TouchEvent {
public:
    static void Describe(platform::Schema<BackToPositionAndRotationOnDropTouchEvent>& s);
    void Start() override;
    /// Gives the body back to the drag.
    bool OnTouchStarted(platform::PointerEventData* eventData) override;
    bool OnTouchEnded(platform::PointerEventData* eventData) override;

    static constexpr float kReturnSeconds = 0.5f;

private:
    void OnReturned();
    platform::Ref<Interactable> interactable_;
    bool holding_ = false;       // the body is held still since the last drop
    bool wasKinematic_ = false;  // its flag before that, given back at the next drag begin
    platform::Vec3 startPosition_{0.0f};
    platform::Vec3 startViewRotation_{0.0f};
};

}  // namespace Kestrova::Quennet
