#pragma once
// The pieces a location uses to let the player move: arrows in the scene that lead to an entry
// point, the in-game back button, the background that scrolls the camera when dragged, and a tap
// forwarder.
#include <cstdint>
#include <vector>

#include "navigation/navigation_step.h"
#include "platform/data/registry.h"
#include "platform/scene/component.h"
#include "platform/tween/tween.h"

namespace platform {
class RectTransform;
}

namespace Kestrova::Quennet::Navigation {

class CameraNavigationController;
class LocationEntryPoint;

/// An arrow in the scene: tapped while the camera is near enough, it plays its steps (the
/// navigation steps on its own object) and hands over to its entry point. Its arrow fades in and
/// out with the camera's distance.
class LocationNavigationButton final : public platform::Component {
public:
    static void Describe(platform::Schema<LocationNavigationButton>& s);

    /// Collects the steps on this object.
    void Awake() override;
    /// Every sixth frame, shows or hides the arrow by the camera's distance.
    void Update() override;
    /// A tap closer than maxCameraDistance to the camera rig starts the move.
    void OnTap(platform::PointerEventData& eventData) override;

    /// Starts the move (no distance test); ignored while a move runs or without a destination.
    void NavigationButtonTapped();

    const std::vector<platform::Ref<LocationNavigationStep>>& buttonNavigationSteps() const { return steps_; }
    bool isShowingButton() const { return isShowingButton_; }

    platform::Ref<LocationEntryPoint> locationEntryPoint;
    /// The arrow, faded by camera distance; none means no fading.
    platform::Ref<platform::IAlphaTweenTarget> arrowSprite;
    float maxCameraDistance = 15.0f;

    static constexpr int kFramesPerCheck = 6;
    static constexpr float kArrowFadeSeconds = 0.2f;

private:
    void ContinueSteps();
    void ShowArrow(bool show);
    float CameraDistance() const;

    std::vector<platform::Ref<LocationNavigationStep>> steps_;
    std::int32_t stepNum_ = 0;
    std::int32_t frameNum_ = 0;
    bool isShowingButton_ = false;
    platform::TweenHandle arrowTween_;
};

/// The in-game back button: replays the current location's back button, fades in when shown and
/// bobs up and down.
class BackLocationButtonTap final : public platform::Component {
public:
    static void Describe(platform::Schema<BackLocationButtonTap>& s);

    /// Fades in, then settles at half opacity.
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTap(platform::PointerEventData& eventData) override;

    platform::Ref<platform::Image> buttonImage;
    float amplitudeY = 0.02f;
    float speedY = 4.0f;

private:
    void KillFades();
    platform::Ref<platform::RectTransform> rect_;
    float initPosY_ = 0.0f;
};

/// The location's background surface: a drag on it moves the camera.
class LocationNavigationTouch final : public platform::Component {
public:
    static void Describe(platform::Schema<LocationNavigationTouch>& s);
    void Start() override;
    /// Each drag event moves the camera; drag begin and end do nothing.
    void OnDrag(platform::PointerEventData& eventData) override;

private:
    platform::Ref<CameraNavigationController> cameraNavigationController_;
};

/// Re-sends a tap on its object to transferTarget (a larger or separate collider acting as a
/// button).
class TransferTapEvent final : public platform::Component {
public:
    static void Describe(platform::Schema<TransferTapEvent>& s);
    void OnTap(platform::PointerEventData& eventData) override;

    platform::Ref<platform::SceneObject> transferTarget;
};

}  // namespace Kestrova::Quennet::Navigation
