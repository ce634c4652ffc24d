#pragma once
// The steps between the street and the buildings: pushing in from the street through a door,
// backing out of a building, and arriving indoors or outdoors. Each ends itself when its curtain
// fade is done.
#include "navigation/camera_navigation_steps.h"
#include "platform/math/color.h"

namespace platform {
class Light;
}

namespace Kestrova::Quennet::Navigation {

class LocationNavigationController;

/// On a street button: glides along the path to the door, pushes the camera towards it and
/// closes the curtain.
class NavigationStepEnterLocationFromOutdoors final : public PathGlideNavigationStep {
public:
    static void Describe(platform::Schema<NavigationStepEnterLocationFromOutdoors>& s);
    void PlayStepTransition() override;

    static constexpr float pathTransitionTime = 0.05f;
    static constexpr float cameraForwardMovementTime = 0.3f;
    static constexpr float kPushDistance = 5.0f;
    static constexpr float kCurtainDelay = 0.1f;

protected:
    void OnGlideEnded() override;

private:
    void OnCurtainClosed() { CompleteTransition(); }
};

/// On an indoor back button: the camera backs up and rises while the curtain closes.
class NavigationStepExitToOutdoors final : public LocationNavigationStep {
public:
    static void Describe(platform::Schema<NavigationStepExitToOutdoors>& s);
    void PlayStepTransition() override;

private:
    void OnCurtainClosed() { CompleteTransition(); }
};

/// On an indoor entry point: indoor light, the location shown, the camera gliding down and in
/// while the curtain opens.
class NavigationStepEntryPointIndoors final : public LocationNavigationStep {
public:
    static void Describe(platform::Schema<NavigationStepEntryPointIndoors>& s);
    void PlayStepTransition() override;

    platform::Ref<LocationNavigationController> location;
    platform::Color lightColor{1.0f, 1.0f, 1.0f, 1.0f};
    platform::Ref<platform::Light> light;
    bool allowShadows = false;

    static constexpr float kLightIntensity = 0.2f;
    static constexpr float kPitch = 20.0f;

private:
    void OnCurtainOpened() { CompleteTransition(); }
};

/// On an outdoor entry point: the daylight back, the location shown, the camera pulling back to
/// its place on the path while the curtain opens.
class NavigationStepEntryPointOutdoors final : public LocationNavigationStep {
public:
    static void Describe(platform::Schema<NavigationStepEntryPointOutdoors>& s);
    void PlayStepTransition() override;

    platform::Ref<LocationNavigationController> location;
    float pathIndexGoal = 0.0f;
    platform::Ref<platform::Light> light;

    static constexpr float kLightIntensity = 0.5f;
    static constexpr float kPullBack = 5.0f;

private:
    void OnCurtainOpened() { CompleteTransition(); }
};

/// Where indoor arrivals and exits put the rig, relative to the step's world position: y above it
/// and a fixed z.
struct IndoorCameraPlacement {
    static constexpr float kStartHeight = 5.7f;
    static constexpr float kStartZ = -12.3f;
    static constexpr float kEndHeight = 4.9f;
    static constexpr float kEndZ = -10.0f;
    static constexpr float kGlideSeconds = 0.8f;
    static constexpr float kExitSeconds = 0.3f;
};

}  // namespace Kestrova::Quennet::Navigation
