#pragma once
// Navigation steps that move and turn the camera rig, at once or by tween, and glide it along the
// scene's camera path.
#include <utility>

#include "navigation/navigation_step.h"
#include "platform/math/types.h"
#include "platform/tween/ease.h"

namespace Kestrova::Quennet::Navigation {

/// Tweens the rig's local position to cameraTargetPosition (added to where it is when isRelative).
class NavigationStepMoveCamera final : public LocationNavigationStep {
public:
    static void Describe(platform::Schema<NavigationStepMoveCamera>& s);
    void PlayStepTransition() override;

    platform::Vec3 cameraTargetPosition{0.0f};
    bool isRelative = false;
    float delay = 0.0f;
    float duration = 0.0f;
    platform::Ease easingMethod = platform::Ease::Default;
};

/// Tweens the rig along its own forward direction by cameraForwardMovement units.
class NavigationStepMoveForwardCamera final : public LocationNavigationStep {
public:
    static void Describe(platform::Schema<NavigationStepMoveForwardCamera>& s);
    void PlayStepTransition() override;

    float cameraForwardMovement = 1.0f;
    float delay = 0.0f;
    float duration = 0.0f;
    platform::Ease easingMethod = platform::Ease::Default;
};

/// Turns the rig to cameraTargetRotation over time seconds, the short way round.
class NavigationStepRotateCamera final : public LocationNavigationStep {
public:
    static void Describe(platform::Schema<NavigationStepRotateCamera>& s);
    void PlayStepTransition() override;

    platform::Vec3 cameraTargetRotation{0.0f};
    float time = 1.0f;
    float delay = 0.0f;
    platform::Ease easingMethod = platform::Ease::Default;
};

/// Puts the rig at cameraTargetPosition at once (added to where it is when isRelative), in local
/// or world coordinates.
class NavigationStepSetCameraPosition final : public LocationNavigationStep {
public:
    static void Describe(platform::Schema<NavigationStepSetCameraPosition>& s);
    void PlayStepTransition() override;

    platform::Vec3 cameraTargetPosition{0.0f};
    bool isRelative = false;
    bool isLocalPosition = true;
};

/// Moves the rig at once along its forward direction by cameraForwardMovement units.
class NavigationStepSetCameraForwardPosition final : public LocationNavigationStep {
public:
    static void Describe(platform::Schema<NavigationStepSetCameraForwardPosition>& s);
    void PlayStepTransition() override;

    float cameraForwardMovement = 0.0f;
};

/// Turns the rig at once to cameraTargetRotation (world).
class NavigationStepSetCameraRotation final : public LocationNavigationStep {
public:
    static void Describe(platform::Schema<NavigationStepSetCameraRotation>& s);
    void PlayStepTransition() override;

    platform::Vec3 cameraTargetRotation{0.0f};
};

/// Puts the camera at a point index of the scene's camera path at once.
class NavigationStepSetCameraPositionInPath final : public LocationNavigationStep {
public:
    static void Describe(platform::Schema<NavigationStepSetCameraPositionInPath>& s);
    void PlayStepTransition() override;

    float pathIndexGoal = 0.0f;
};

/// A step that glides the camera along the scene's camera path, the short way round the closed
/// path, for a time that grows with the step's distance from the rig.
class PathGlideNavigationStep : public LocationNavigationStep {
public:
    static void Describe(platform::Schema<PathGlideNavigationStep>& s);

    /// The start and goal indices of a glide on a path of pointCount points: one of them is moved
    /// a lap on when the other way round is shorter.
    static std::pair<float, float> GlideRange(float start, float goal, int pointCount);

    float pathIndexGoal = 0.0f;

protected:
    /// Starts the glide to pathIndexGoal lasting secondsPerUnit per unit between this step and
    /// the rig; OnGlideEnded follows. False (and no glide) without a path or a rig.
    bool StartGlide(float secondsPerUnit, platform::Ease ease);
    virtual void OnGlideEnded() {}

private:
    void GlideEnded() { OnGlideEnded(); }

    float glideIndex_ = 0.0f;
    platform::Ref<CP_CameraPath> glidePath_;
};

/// Glides along the camera path to pathIndexGoal and hands over when the glide ends.
class NavigationStepCameraHorizontalPathMovement final : public PathGlideNavigationStep {
public:
    static void Describe(platform::Schema<NavigationStepCameraHorizontalPathMovement>& s);
    void PlayStepTransition() override;

    platform::Ease transitionEasing = platform::Ease::Linear;
    /// Seconds of glide per unit between the step and the rig.
    static constexpr float kSecondsPerUnit = 0.05f;

protected:
    void OnGlideEnded() override { CompleteTransition(); }
};

}  // namespace Kestrova::Quennet::Navigation
