#pragma once
// Feedback actions that answer a tap with a motion of a node: a bounce, a jump, a swing, a random
// turn, a back-and-forth turn.
#include <cstdint>

#include "places/tap_reaction.h"
#include "platform/math/curve.h"
#include "platform/math/types.h"
#include "platform/scene/node.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace Kestrova::Quennet {

/// Squashes the target to scaleBounce and lets it spring back to unit scale.
class FeedbackActionBounce final : public platform::Component, public IFeedbackAction {
public:
    static void Describe(platform::Schema<FeedbackActionBounce>& s);
    void PlayFeedbackAction(platform::PointerEventData* eventData) override;

    platform::Ref<platform::Node> target;
    platform::Vec3 scaleBounce{1.2f, 0.8f, 1.2f};
    float duration = 0.5f;

private:
    platform::TweenHandle tween_;
};

/// Lifts the target to jumpHeight and lets it bounce back down to its rest.
class FeedbackActionJump final : public platform::Component, public IFeedbackAction {
public:
    static void Describe(platform::Schema<FeedbackActionJump>& s);
    void PlayFeedbackAction(platform::PointerEventData* eventData) override;

    platform::Ref<platform::Node> target;
    platform::Vec3 jumpHeight{0.0f, 0.2f, 0.0f};
    float duration = 0.5f;

private:
    platform::TweenHandle tween_;
};

/// Tilts the target to rotation in delay seconds, then swings it back to rest over duration,
/// shaped by easeAnim (the default ease when the curve has no keys).
class FeedbackActionSwing final : public platform::Component, public IFeedbackAction {
public:
    static void Describe(platform::Schema<FeedbackActionSwing>& s);
    void PlayFeedbackAction(platform::PointerEventData* eventData) override;

    platform::Ref<platform::Node> target;
    platform::Vec3 rotation{0.0f, 0.0f, 10.0f};
    float duration = 1.0f;
    float delay = 0.1f;
    platform::Curve easeAnim;

private:
    platform::TweenHandle tilt_;
    platform::TweenHandle back_;
};

/// The tap sound and stars, then a turn to a random angle between MinRotation and MaxRotation.
class FeedbackActionRandomRotation final : public platform::Component, public IFeedbackAction {
public:
    static void Describe(platform::Schema<FeedbackActionRandomRotation>& s);
    void PlayFeedbackAction(platform::PointerEventData* eventData) override;

    platform::Ref<platform::Node> target;
    bool playFeedbackSound = true;
    bool playFeedbackParticle = true;
    platform::Vec3 MinRotation{0.0f};
    platform::Vec3 MaxRotation{0.0f};
    float duration = 0.5f;

private:
    platform::TweenHandle tween_;
};

/// After delay, turns the target to finalRotation and back, loops times (a spinning sign, a fan).
class FeedbackActionRotateLoop final : public platform::Component, public IFeedbackAction {
public:
    static void Describe(platform::Schema<FeedbackActionRotateLoop>& s);
    void PlayFeedbackAction(platform::PointerEventData* eventData) override;

    platform::Ref<platform::Node> target;
    platform::Vec3 finalRotation{0.0f};
    float delay = 0.0f;
    float duration = 0.5f;
    std::int32_t loops = 2;
    platform::Ease easeFunction = platform::Ease::Default;

private:
    platform::TweenHandle tween_;
};

}  // namespace Kestrova::Quennet
