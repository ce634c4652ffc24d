#pragma once
// Moving the camera inside a location: scrolling sideways between the location's limits or running
// along the scene's camera path, by a background drag or by an object held at a screen edge.
#include <cstdint>

#include "core/singleton.h"
#include "platform/data/registry.h"
#include "platform/scene/component.h"
#include "platform/time/callback.h"
#include "platform/time/routine.h"

namespace platform {
struct PointerEventData;
}

namespace Kestrova::Quennet {
class Interactable;
class CP_CameraPath;
}  // namespace Kestrova::Quennet

namespace Kestrova::Quennet::Navigation {

class LocationNavigationController;

/// One per play scene: the camera's movement inside the current location.
class CameraNavigationController final : public KestrovaKit::Singleton<CameraNavigationController> {
public:
    static void Describe(platform::Schema<CameraNavigationController>& s);

    /// Follows the current location from the end of every move (and takes it now when unset).
    void Start() override;

    /// One drag event on the background: along the path by delta.x x 0.001, or a scroll by
    /// delta.x x -0.01 (the scene follows the finger); nothing where neither is allowed.
    void MoveOnDrag(const platform::PointerEventData& eventData);
    /// Moves the rig's local x by movementDelta, within the current location's scroll limits.
    void MoveCamera(float movementDelta);
    /// Moves the path index by -movementDelta and puts the rig at the path's pose there.
    void MoveCameraInPath(float movementDelta);
    /// The dragged object is held at the left (dir -1) or right (dir 1) edge in this physics step;
    /// after half a second at the edge the camera moves towards it.
    void InteractableIsOnScreenEdge(const platform::Ref<Interactable>& interactable, int dir);
    /// The dragged object is between the edges: the wait starts again at the next edge.
    void InteractableExitFromScreenEdge();

    /// -1, 1, or 0 when nothing was held at an edge in the last report.
    int edgeDirection() const { return edgeDirection_; }
    bool isWaitingToEdgeScroll() const { return isWaitingToEdgeScroll_; }
    bool isInteractableOnEdge() const { return isInteractableOnEdge_; }

    platform::Ref<CP_CameraPath> cameraPath;
    /// The location whose camera rules apply; updated at the end of every move.
    platform::Ref<LocationNavigationController> actualLocation;
    /// Raised with the new path index after every path move.
    platform::CallbackList<float> pathWayPointUpdated;

    static constexpr float kPathPerPixel = 0.001f;
    static constexpr float kScrollPerPixel = -0.01f;
    static constexpr float kEdgeWaitSeconds = 0.5f;
    static constexpr float kEdgeScrollStep = 0.1f;
    static constexpr float kEdgePathStep = -0.01f;

private:
    void OnNavigationMovementEnded();
    platform::Routine WaitAtEdge();

    bool isWaitingToEdgeScroll_ = false;
    bool isInteractableOnEdge_ = false;
    int edgeDirection_ = 0;
    platform::RoutineHandle edgeWait_;
};

/// Raises or lowers the camera with its horizontal position in one location, on the location's
/// root object.
class LocationCameraVerticalMovement final : public platform::Component {
public:
    static void Describe(platform::Schema<LocationCameraVerticalMovement>& s);

    /// Finds the location on the same object and follows its entries and camera moves.
    void Awake() override;
    /// Applies the vertical position for the rig's current local x.
    void OnLocationEntered();
    /// The rig's local y for a local x (the minimum's height when the two positions are equal).
    float VerticalPositionAt(float x) const;

    float minCameraHorizontalPosition = 0.0f;
    float verticalPositionOnMin = 0.0f;
    float maxCameraHorizontalPosition = 0.0f;
    float verticalPositionOnMax = 0.0f;

private:
    platform::Ref<LocationNavigationController> location_;
};

/// Narrows the main camera's vertical field of view on very wide screens.
class CameraFieldOfView final : public platform::Component {
public:
    static void Describe(platform::Schema<CameraFieldOfView>& s);
    /// Applies fieldOfView when the main camera's aspect is above minRatio.
    void Start() override;

    float minRatio = 2.0f;
    std::int32_t fieldOfView = 35;
};

}  // namespace Kestrova::Quennet::Navigation
