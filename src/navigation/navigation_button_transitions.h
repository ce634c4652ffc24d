#pragma once
// The kinds of pre-transition and transition a navigation button carries: closing the washroom
// door, choosing a lift floor, sliding the camera to the door, moving or turning props, sounds, the
// curtain and showing locations.
#include <vector>

#include "navigation/navigation_button.h"
#include "navigation/target_motion.h"
#include "platform/audio/audio_clip.h"
#include "platform/data/asset.h"
#include "platform/math/types.h"
#include "platform/tween/ease.h"

namespace Kestrova::Quennet {
class TapReaction;
class FeedbackActionTogglePosition;
}  // namespace Kestrova::Quennet

namespace Kestrova::Quennet::Navigation {

class LocationNavigationController;

/// Leaving the washroom: closes its door if it is open and hides the washroom group (half a second
/// later, once the door has shut); the group comes back on every arrival in the washroom.
class NavigationButtonPreTransitionCloseWC final : public NavigationButtonPreTransition {
public:
    static void Describe(platform::Schema<NavigationButtonPreTransitionCloseWC>& s);
    /// Follows the moves, to bring the group back on arrival in the washroom.
    void Start() override;
    void BeforeTransitionStarts() override;

    platform::Ref<TapReaction> wcDoorTapReaction;
    platform::Ref<FeedbackActionTogglePosition> wcDoorMoveTransform;
    platform::Ref<platform::SceneObject> wcGroup;
    platform::Ref<LocationNavigationController> locationNavigationController;

    static constexpr float kHideDelay = 0.5f;

private:
    void HideGroup();
    void OnNavigationMovementEnded();
};

/// Choosing the floor of a building lift before the move. Buildings have no lifts in this build,
/// so no floor is set and no doors close.
class NavigationButtonPreTransitionSetElevatorFloor final : public NavigationButtonPreTransition {
public:
    static void Describe(platform::Schema<NavigationButtonPreTransitionSetElevatorFloor>& s);
};

/// Slides the rig sideways to the destination's camera position (or an override within its scroll
/// limits); a slide shorter than kMinDistance is skipped and the next transition starts at once.
class NavigationButtonTransitionHorizontalMovement final : public NavigationButtonTransition {
public:
    static void Describe(platform::Schema<NavigationButtonTransitionHorizontalMovement>& s);
    void PlayTransition() override;

    /// Seconds of a slide of distance units: 0.25 s per square-rooted unit, at most 0.5 s.
    static float SlideSeconds(float distance);

    bool overrideHorizontalCameraPosition = false;
    float overridenHorizontalCameraPosition = 0.0f;

    static constexpr float kMinDistance = 0.8f;
};

/// Sets a prop's local position to a start value and tweens it to another; the prop is put back
/// when the button is deactivated with its location.
class NavigationButtonTransitionMoveTarget final : public NavigationButtonTransition {
public:
    static void Describe(platform::Schema<NavigationButtonTransitionMoveTarget>& s);
    void Start() override;
    void OnDisable() override;
    void PlayTransition() override;

    platform::Ref<platform::Node> target;
    platform::Vec3 targetPositionOnStartTransition{0.0f};
    platform::Vec3 targetPositionOnTransition{0.0f};
    float delay = 0.0f;
    float duration = 0.0f;
    platform::Ease easingMethod = platform::Ease::Default;

private:
    TargetMotion motion_;
};

/// Sets a prop's local rotation to a start value and turns it to another the short way; the prop
/// is turned back when the button is deactivated with its location.
class NavigationButtonTransitionRotateTarget final : public NavigationButtonTransition {
public:
    static void Describe(platform::Schema<NavigationButtonTransitionRotateTarget>& s);
    void Start() override;
    void OnDisable() override;
    void PlayTransition() override;

    platform::Ref<platform::Node> target;
    platform::Vec3 targetRotationOnStartTransition{0.0f};
    platform::Vec3 targetRotationOnTransition{0.0f};
    float delay = 0.0f;
    float duration = 0.0f;
    platform::Ease easingMethod = platform::Ease::Default;

private:
    TargetMotion motion_;
};

/// Plays a clip on the effects channels.
class NavigationButtonTransitionPlayAudioClip final : public NavigationButtonTransition {
public:
    static void Describe(platform::Schema<NavigationButtonTransitionPlayAudioClip>& s);
    void PlayTransition() override;

    platform::Asset<platform::AudioClip> clip;
};

/// Plays a clip on the effects channels after delayToPlayClip seconds (unscaled).
class NavigationButtonPlayClip final : public NavigationButtonTransition {
public:
    static void Describe(platform::Schema<NavigationButtonPlayClip>& s);
    void PlayTransition() override;

    platform::Asset<platform::AudioClip> audioClip;
    float delayToPlayClip = 0.0f;

private:
    void PlayNow();
};

/// Fades the location curtain in (or out).
class NavigationButtonTransitionSetCurtainVisible final : public NavigationButtonTransition {
public:
    static void Describe(platform::Schema<NavigationButtonTransitionSetCurtainVisible>& s);
    void PlayTransition() override;

    bool isFadeIn = true;
    bool isFadeOut = false;
};

/// Shows each of locations, in order.
class NavigationButtonTransitionSetLocationVisible final : public NavigationButtonTransition {
public:
    static void Describe(platform::Schema<NavigationButtonTransitionSetLocationVisible>& s);
    void PlayTransition() override;

    std::vector<platform::Ref<LocationNavigationController>> locations;
};

/// Shows the move's destination before the camera gets there.
class NavigationButtonTransitionSetNextLocationVisible final : public NavigationButtonTransition {
public:
    static void Describe(platform::Schema<NavigationButtonTransitionSetNextLocationVisible>& s);
    void PlayTransition() override;
};

}  // namespace Kestrova::Quennet::Navigation
