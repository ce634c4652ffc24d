#pragma once
// The play scene's navigation: the camera rig, the current location, and every move between
// locations (input locked, the curtain, the three move events, the time spent in each place).
#include <vector>

#include "core/singleton.h"
#include "platform/data/registry.h"
#include "platform/scene/node.h"
#include "platform/time/callback.h"
#include "platform/time/routine.h"
#include "platform/tween/tween.h"

namespace platform {
class Camera;
class Image;
}  // namespace platform

namespace Kestrova::Quennet {
class CharacterSelectionDockSlider;
}

namespace Kestrova::Quennet::Navigation {

class LocationNavigationController;
class SceneCommonGroup;

/// One per play scene. Knows the current, previous and next location, starts and ends every move,
/// locks touch input while one runs and tells the scene through three events.
class SceneNavigationController final : public KestrovaKit::Singleton<SceneNavigationController> {
public:
    static void Describe(platform::Schema<SceneNavigationController>& s);

    /// The current location starts as startingLocation (a warning when the scene gives none); the
    /// time spent there counts from now.
    void Awake() override;
    /// Shows the starting location three ends of frame later, behind an open curtain.
    void Start() override;

    /// Begins a move to nextLocation: input off, the current location exited, the dock closed and
    /// the back button hidden. transitionsDuration (seconds) is handed to navigationMovementStarted.
    void NavigationMovementStart(const platform::Ref<LocationNavigationController>& nextLocation,
                                 float transitionsDuration = 0.0f);
    /// Swaps the locations and enters the new one; ActualLocationEntered follows 0.1 s later.
    void NavigationMovementEnd();
    /// Ends the move: input back on (in Playing), the time spent recorded.
    void ActualLocationEntered();
    /// Shows the current location (when no step has) and every location visible from it, then
    /// raises its locationEntered.
    void EnterInActualLocation();
    /// Makes startingLocation current and visible, then enters it.
    void ShowStartingLocation(const platform::Ref<LocationNavigationController>& location);
    /// Shows the destination of the move under way before the camera gets there.
    void SetNextLocationVisible();
    /// Tweens the curtain's alpha to 1 (hidden scene) or to 0 over kCurtainSeconds.
    void FadeInCurtain();
    void FadeOutCurtain();
    /// Takes the day/night selector away for an indoor arrival (indoors true) or gives it back for
    /// an outdoor one. The lock is held at most once, however many arrivals of a kind follow.
    void SetAmbientLightIndoors(bool indoors);

    /// The current location; replaced only at the end of a move.
    const platform::Ref<LocationNavigationController>& actualLocation() const { return actualLocation_; }
    /// The location the last completed move left; empty before the first.
    const platform::Ref<LocationNavigationController>& previousLocation() const { return previousLocation_; }
    /// The destination while a move runs; empty otherwise.
    const platform::Ref<LocationNavigationController>& nextLocation() const { return nextLocation_; }
    /// True from the start of a move until it is over.
    bool isNavigating() const { return isNavigating_; }
    /// Game time (seconds) at which the current location was entered.
    double lastPlayingTimestamp() const { return lastPlayingTimestamp_; }

    /// The camera rig, at the scene root with no offset, rotation or scale of a parent.
    platform::Ref<platform::Node> cameraTransform;
    platform::Ref<platform::Camera> mainCamera;
    platform::Ref<LocationNavigationController> startingLocation;
    platform::Ref<SceneCommonGroup> sceneCommonGroup;
    platform::Ref<platform::Image> locationCurtain;
    platform::Ref<platform::Node> backToLocationGlobalDetector;

    /// Raised at the start of every move with its transition duration in seconds.
    platform::CallbackList<float> navigationMovementStarted;
    /// Raised when the arrival steps are done, just before the new location is entered.
    platform::CallbackList<> navigationMovementCameraMoving;
    /// Raised when the move is over and input is back.
    platform::CallbackList<> navigationMovementEnded;

    /// Seconds of the curtain's fades.
    static constexpr float kCurtainSeconds = 0.3f;
    /// Unscaled seconds between the end of a move and the return of input.
    static constexpr float kArrivalDelay = 0.1f;

private:
    /// Puts the current location's back-transfer receiver under the anchor while it is current.
    void LendBackTransferReceiver();
    platform::Routine ShowStartingLocationLater();
    void SetTouchInput(bool enabled);
    void FadeCurtain(float alpha);
    void PostTimeSpent();

    platform::Ref<LocationNavigationController> actualLocation_;
    platform::Ref<LocationNavigationController> previousLocation_;
    platform::Ref<LocationNavigationController> nextLocation_;
    bool isNavigating_ = false;
    platform::Ref<platform::Node> backToLocationDetector_;
    double lastPlayingTimestamp_ = 0.0;
    platform::Ref<CharacterSelectionDockSlider> dockSlider_;
    bool ambientLightLockedIndoors_ = false;
};

}  // namespace Kestrova::Quennet::Navigation
