#pragma once
// Navigation steps that act on the scene around the camera: the curtain, props that move or turn
// for the visit, locations shown or hidden, the back button, the sun's shadows, sounds, and the
// machines of later places.
#include <vector>

#include "navigation/navigation_step.h"
#include "navigation/target_motion.h"
#include "platform/audio/audio_clip.h"
#include "platform/data/asset.h"
#include "platform/math/types.h"
#include "platform/tween/ease.h"

namespace platform {
class Light;
}

namespace Kestrova::Quennet::Navigation {

class LocationNavigationButton;
class LocationNavigationController;

/// Fades an image's alpha (usually the location curtain) to alphaValue.
class NavigationStepFadeCurtain final : public LocationNavigationStep {
public:
    static void Describe(platform::Schema<NavigationStepFadeCurtain>& s);
    void PlayStepTransition() override;

    platform::Ref<platform::Image> target;
    float alphaValue = 1.0f;
    float delay = 0.0f;
    float duration = 0.0f;
    platform::Ease easingMethod = platform::Ease::Default;
};

/// Sets a prop's local position to a start value and tweens it to another; the prop is put back
/// where it was on the step's first frame when the step is deactivated with its location.
class NavigationStepMoveTarget final : public LocationNavigationStep {
public:
    static void Describe(platform::Schema<NavigationStepMoveTarget>& s);
    void Start() override;
    void OnDisable() override;
    void PlayStepTransition() override;

    platform::Ref<platform::Node> target;
    platform::Vec3 targetPositionOnStartTransition{0.0f};
    platform::Vec3 targetPositionOnTransition{0.0f};
    float delay = 0.0f;
    float duration = 0.0f;
    platform::Ease easingMethod = platform::Ease::Default;

private:
    TargetMotion motion_;
};

/// Sets a prop's local rotation to a start value and turns it to another, the short way; the prop
/// is turned back to its first-frame rotation when the step is deactivated with its location.
class NavigationStepRotateTarget final : public LocationNavigationStep {
public:
    static void Describe(platform::Schema<NavigationStepRotateTarget>& s);
    void Start() override;
    void OnDisable() override;
    void PlayStepTransition() override;

    platform::Ref<platform::Node> target;
    platform::Vec3 targetRotationOnStartTransition{0.0f};
    platform::Vec3 targetRotationOnTransition{0.0f};
    float delay = 0.0f;
    float duration = 0.0f;
    platform::Ease easingMethod = platform::Ease::Default;

private:
    TargetMotion motion_;
};

/// Shows (or hides) each of locations, in order.
class NavigationStepSetLocationVisible final : public LocationNavigationStep {
public:
    static void Describe(platform::Schema<NavigationStepSetLocationVisible>& s);
    void PlayStepTransition() override;

    std::vector<platform::Ref<LocationNavigationController>> locations;
    bool setVisible = true;
};

/// Gives location another button for the in-game back button.
class NavigationStepSetBackButton final : public LocationNavigationStep {
public:
    static void Describe(platform::Schema<NavigationStepSetBackButton>& s);
    void PlayStepTransition() override;

    platform::Ref<LocationNavigationController> location;
    platform::Ref<LocationNavigationButton> newBackButton;
};

/// Lets a light cast hard shadows, or none.
class NavigationStepSetLightShadows final : public LocationNavigationStep {
public:
    static void Describe(platform::Schema<NavigationStepSetLightShadows>& s);
    void PlayStepTransition() override;

    platform::Ref<platform::Light> light;
    bool allowShadows = false;
};

/// Plays a clip on the effects channels.
class NavigationStepPlayClip final : public LocationNavigationStep {
public:
    static void Describe(platform::Schema<NavigationStepPlayClip>& s);
    void PlayStepTransition() override;

    platform::Asset<platform::AudioClip> stepAudioClip;
};

/// Closes a metro lift's doors. The metro is not part of this build yet: the step warns once and
/// lets the move go on.
class NavigationStepElevator final : public LocationNavigationStep {
public:
    static void Describe(platform::Schema<NavigationStepElevator>& s);
    void PlayStepTransition() override;

    platform::Ref<platform::SceneObject> elevator;
};

/// Folds the bank's carpet off the sewer lid. The bank is not part of this build yet: the step
/// warns once and lets the move go on.
class NavigationStepOpenBankSewer final : public LocationNavigationStep {
public:
    static void Describe(platform::Schema<NavigationStepOpenBankSewer>& s);
    void PlayStepTransition() override;

    platform::Ref<platform::SceneObject> bankCarpet;
};

/// Opens the alley's sewer cover. The alley is not part of this build yet: the step warns once and
/// lets the move go on.
class NavigationStepOpenAlleySewer final : public LocationNavigationStep {
public:
    static void Describe(platform::Schema<NavigationStepOpenAlleySewer>& s);
    void PlayStepTransition() override;

    platform::Ref<platform::SceneObject> alleySewer;
};

}  // namespace Kestrova::Quennet::Navigation
