#pragma once
// Feedback actions that switch something with each tap: which object shows, an object on and off
// (at once or after a delay), colliders, a box's size, particles, a node between two positions,
// rotations or scales, and a logic lock.
#include <cstdint>
#include <vector>

#include "places/tap_reaction.h"
#include "platform/math/types.h"
#include "platform/scene/node.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace platform {
class BoxCollider;
class ParticleSystem;
}  // namespace platform

namespace Kestrova::Quennet {

class LogicLockerCollider;

/// Shows one of targets at a time; each tap shows the next, round and round.
class FeedbackActionSwitchGameObject final : public platform::Component, public IFeedbackAction {
public:
    static void Describe(platform::Schema<FeedbackActionSwitchGameObject>& s);
    void Start() override;
    void PlayFeedbackAction(platform::PointerEventData* eventData) override;

    /// The index shown last (or, with randomGameObjectOnStart, the one the next tap follows).
    std::int32_t index() const { return index_; }

    std::vector<platform::Ref<platform::SceneObject>> targets;
    std::int32_t activeGameObjectOnStart = 0;
    /// The first tap follows a random index instead (what shows at first stays the start one).
    bool randomGameObjectOnStart = false;

private:
    void Show(std::int32_t shown);
    bool WarnWithoutTargets() const;
    std::int32_t index_ = 0;
};

/// Switches target on and off with each tap.
class FeedbackActionToggleGameObject final : public platform::Component, public IFeedbackAction {
public:
    static void Describe(platform::Schema<FeedbackActionToggleGameObject>& s);
    void Start() override;
    void PlayFeedbackAction(platform::PointerEventData* eventData) override;

    bool isGameObjectActive() const { return isGameObjectActive_; }

    platform::Ref<platform::SceneObject> target;
    bool activeOnStart = false;

private:
    void Apply();
    bool isGameObjectActive_ = false;
};

/// Switches target on and off with each tap, after delayToEnable or delayToDisable seconds; each
/// delayed switch applies the state held when it fires.
class FeedbackActionToggleGameObjectWithDelay final : public platform::Component, public IFeedbackAction {
public:
    static void Describe(platform::Schema<FeedbackActionToggleGameObjectWithDelay>& s);
    void Start() override;
    void PlayFeedbackAction(platform::PointerEventData* eventData) override;

    bool isGameObjectActive() const { return isGameObjectActive_; }

    platform::Ref<platform::SceneObject> target;
    bool activeOnStart = false;
    float delayToEnable = 0.0f;
    float delayToDisable = 0.0f;

private:
    void Toggle();
    void Apply();
    bool isGameObjectActive_ = false;
};

/// Switches every collider of target and its active children with each tap.
class FeedbackActionToggleCollider final : public platform::Component, public IFeedbackAction {
public:
    static void Describe(platform::Schema<FeedbackActionToggleCollider>& s);
    void Start() override;
    void PlayFeedbackAction(platform::PointerEventData* eventData) override;

    /// Flips the state and applies it to the colliders.
    void ToggleColliders();
    bool isColliderActive() const { return isColliderActive_; }

    platform::Ref<platform::SceneObject> target;
    bool activeOnStart = false;

private:
    bool isColliderActive_ = false;
};

/// Switches a box collider between two sizes with each tap.
class FeedbackActionColliderSize final : public platform::Component, public IFeedbackAction {
public:
    static void Describe(platform::Schema<FeedbackActionColliderSize>& s);
    void Start() override;
    void PlayFeedbackAction(platform::PointerEventData* eventData) override;

    bool isActive() const { return isActive_; }

    platform::Ref<platform::BoxCollider> target;
    platform::Vec3 sizeActive{1.0f};
    platform::Vec3 centerActive{0.0f};
    platform::Vec3 sizeInactive{1.0f};
    platform::Vec3 centerInactive{0.0f};
    bool activeOnStart = false;

private:
    void Apply();
    bool isActive_ = false;
};

/// Plays and stops a particle effect with each tap.
class FeedbackActionToggleParticles final : public platform::Component, public IFeedbackAction {
public:
    static void Describe(platform::Schema<FeedbackActionToggleParticles>& s);
    void OnEnable() override;
    void Start() override;
    void PlayFeedbackAction(platform::PointerEventData* eventData) override;

    bool isEnabled() const { return isEnabled_; }

    platform::Ref<platform::ParticleSystem> particles;
    bool isEnabledOnStart = false;

private:
    void Apply();
    bool isEnabled_ = false;
};

/// The shared settings of the toggles that tween a node between an enabled and a disabled value:
/// each toggle kills the running tween and heads for the other value from where the node is.
class FeedbackActionToggleTween : public platform::Component, public IFeedbackAction {
public:
    static void Describe(platform::Schema<FeedbackActionToggleTween>& s);
    /// Toggles so that the state ends at isEnabledOnStart (with its tween).
    void Start() override;
    void PlayFeedbackAction(platform::PointerEventData* eventData) override;

    /// Flips the state and tweens to the new state's value.
    void Toggle();
    bool isEnabled() const { return isEnabled_; }

    platform::Ref<platform::Node> target;
    platform::Ease tweenerEaseOnEnabled = platform::Ease::Default;
    float tweenerTimeOnEnabled = 0.5f;
    float tweenerDelayOnEnabled = 0.0f;
    platform::Ease tweenerEaseOnDisabled = platform::Ease::Default;
    float tweenerTimeOnDisabled = 0.5f;
    float tweenerDelayOnDisabled = 0.0f;
    bool isEnabledOnStart = false;

protected:
    /// Starts the tween of node to the value of state enabled.
    virtual platform::TweenHandle TweenTo(platform::TweenService& tweens, platform::Node& node, bool enabled,
                                          const platform::TweenDef& def) = 0;

private:
    bool isEnabled_ = false;
    platform::TweenHandle tween_;
};

/// A node between two local positions (a drawer, a sliding door).
class FeedbackActionTogglePosition final : public FeedbackActionToggleTween {
public:
    static void Describe(platform::Schema<FeedbackActionTogglePosition>& s);

    platform::Vec3 positionOnEnabled{0.0f};
    platform::Vec3 positionOnDisabled{0.0f};

protected:
    platform::TweenHandle TweenTo(platform::TweenService& tweens, platform::Node& node, bool enabled,
                                  const platform::TweenDef& def) override;
};

/// A node between two local rotations (a door, a lid, a lamp's head).
class FeedbackActionToggleRotation final : public FeedbackActionToggleTween {
public:
    static void Describe(platform::Schema<FeedbackActionToggleRotation>& s);

    platform::Vec3 rotationOnEnabled{0.0f};
    platform::Vec3 rotationOnDisabled{0.0f};
    platform::RotateMode rotateModeOnEnabled = platform::RotateMode::Shortest;
    platform::RotateMode rotateModeOnDisabled = platform::RotateMode::Shortest;
    /// Turn as a rotation (the short arc) instead of by Euler angles in the rotate mode.
    bool useQuaternion = false;

protected:
    platform::TweenHandle TweenTo(platform::TweenService& tweens, platform::Node& node, bool enabled,
                                  const platform::TweenDef& def) override;
};

/// A node between two local scales (a plant that grows, a balloon).
class FeedbackActionToggleScale final : public FeedbackActionToggleTween {
public:
    static void Describe(platform::Schema<FeedbackActionToggleScale>& s);

    platform::Vec3 scaleOnEnabled{1.0f};
    platform::Vec3 scaleOnDisabled{1.0f};

protected:
    platform::TweenHandle TweenTo(platform::TweenService& tweens, platform::Node& node, bool enabled,
                                  const platform::TweenDef& def) override;
};

/// Locks and unlocks a logic locker with each tap.
class FeedbackActionToggleLogicLocker final : public platform::Component, public IFeedbackAction {
public:
    static void Describe(platform::Schema<FeedbackActionToggleLogicLocker>& s);
    void Start() override;
    void PlayFeedbackAction(platform::PointerEventData* eventData) override;

    bool lockToggleState() const { return lockToggleState_; }

    platform::Ref<LogicLockerCollider> logicLockerCollider;
    bool lockedOnStart = false;

private:
    bool lockToggleState_ = false;
};

}  // namespace Kestrova::Quennet
