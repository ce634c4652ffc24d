/*
 * Moves the camera rig within the current location, driven by background drags and by reports that
 * a held object sits at a screen edge. Both end in MoveCamera, which scrolls local x between the
 * location's limits, or MoveCameraInPath, which copies a pose from the camera path. Scrolling
 * raises the location's cameraMoving, which LocationCameraVerticalMovement answers by setting the
 * rig's height for its new x. The controller works on actualLocation, refreshed when a navigation
 * move ends. CameraFieldOfView stands apart and adjusts the main camera once at the start.
 */
#include "navigation/camera_navigation_controller.h"

#include <algorithm>

#include "camera/camera_path.h"
#include "interaction/interactable.h"
#include "navigation/navigation_context.h"
#include "platform/input/pointer_event_data.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet::Navigation {

namespace {
platform::Node* RigNode() {
    const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance();
    return navigation ? navigation->cameraTransform.Get() : nullptr;
}
}  // namespace

// --- CameraNavigationController ---------------------------------------------------------------

void CameraNavigationController::Describe(platform::Schema<CameraNavigationController>& s) {
    s.Field("cameraPath", &CameraNavigationController::cameraPath, "the scene's camera path");
    s.Field("actualLocation", &CameraNavigationController::actualLocation,
            "the location whose camera rules apply at the start (the starting location when unset)");
}

void CameraNavigationController::Start() {
    const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance();
    if (!navigation) return;
    if (!actualLocation) actualLocation = navigation->actualLocation();
    navigation->navigationMovementEnded.Subscribe(*this, &CameraNavigationController::OnNavigationMovementEnded);
}

void CameraNavigationController::OnNavigationMovementEnded() {
    if (const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance()) {
        actualLocation = navigation->actualLocation();
    }
}

void CameraNavigationController::MoveOnDrag(const platform::PointerEventData& eventData) {
    const LocationNavigationController* location = actualLocation.Get();
    if (location == nullptr) return;
    // A path wins over scrolling when a location allows both. A drag of 50 pixels passes 0.05 to
    // the path, or moves the rig by -0.5 in local x.
    if (location->followPath) {
        MoveCameraInPath(eventData.delta.x * kPathPerPixel);
    } else if (location->allowScroll) {
        MoveCamera(eventData.delta.x * kScrollPerPixel);
    }
}

void CameraNavigationController::MoveCamera(float movementDelta) {
    LocationNavigationController* location = actualLocation.Get();
    platform::Node* rig = RigNode();
    if (location == nullptr || rig == nullptr) return;
    platform::Vec3 position = rig->LocalPosition();
    // std::clamp needs the minimum scroll not to exceed the maximum. With limits -2 and 3, a rig
    // at 2.9 moved by 0.5 stops at 3.
    position.x = std::clamp(position.x + movementDelta, location->locationMinScroll(), location->locationMaxScroll());
    rig->SetLocalPosition(position);
    // Raised after the new position is set, because LocationCameraVerticalMovement reads x back
    // from the rig. It is raised even when the clamp left x unchanged.
    location->cameraMoving.Invoke();
}

// The path keeps the index, so it advances and listeners are told even without a rig. cameraMoving
// is not raised here, so path moves do not trigger LocationCameraVerticalMovement.
void CameraNavigationController::MoveCameraInPath(float movementDelta) {
    CP_CameraPath* path = cameraPath.Get();
    if (path == nullptr || path->points.empty()) return;
    const float index = path->UpdatePathIndex(movementDelta);
    pathWayPointUpdated.Invoke(index);
    if (platform::Node* rig = RigNode()) {
        rig->SetLocalPosition(path->GetCameraPositionInTrack());
        rig->SetLocalRotation(path->GetCameraRotationInTrack());
    }
}

// The first report only starts the wait; later ones move nothing until WaitAtEdge sets
// isInteractableOnEdge_, and from then on each report is one camera step. Changing edges without
// an exit between keeps the elapsed wait.
void CameraNavigationController::InteractableIsOnScreenEdge(const platform::Ref<Interactable>& interactable, int dir) {
    edgeDirection_ = dir;
    if (!isWaitingToEdgeScroll_) {
        isWaitingToEdgeScroll_ = true;
        edgeWait_ = platform::StartRoutine(*this, &CameraNavigationController::WaitAtEdge);
        return;
    }
    if (!isInteractableOnEdge_) return;
    const LocationNavigationController* location = actualLocation.Get();
    if (location == nullptr) return;
    // Scrolling comes first here, unlike in MoveOnDrag, and the path is used only where rotation
    // is not allowed. At the right edge (dir 1) a report scrolls by 0.1 or passes -0.01 to the
    // path.
    if (location->allowScroll) {
        MoveCamera(static_cast<float>(dir) * kEdgeScrollStep);
    } else if (!location->allowRotation && location->followPath) {
        if (Interactable* held = interactable.Get()) held->LookAtCamera();
        MoveCameraInPath(static_cast<float>(dir) * kEdgePathStep);
    }
}

platform::Routine CameraNavigationController::WaitAtEdge() {
    co_await platform::WaitSeconds(kEdgeWaitSeconds);
    isInteractableOnEdge_ = true;
}

void CameraNavigationController::InteractableExitFromScreenEdge() {
    edgeDirection_ = 0;
    // The flag stays true after the wait has run out, so it marks the whole stay at an edge.
    // Stopping the routine keeps a wait cut short from setting isInteractableOnEdge_ once the
    // object is back between the edges.
    if (isWaitingToEdgeScroll_) {
        if (platform::RoutineService* routines = platform::Routines(GetWorld())) routines->Stop(edgeWait_);
    }
    edgeWait_ = {};
    isWaitingToEdgeScroll_ = false;
    isInteractableOnEdge_ = false;
}

// --- LocationCameraVerticalMovement -----------------------------------------------------------

void LocationCameraVerticalMovement::Describe(platform::Schema<LocationCameraVerticalMovement>& s) {
    s.Field("minCameraHorizontalPosition", &LocationCameraVerticalMovement::minCameraHorizontalPosition,
            "rig local x at and below which it stands at verticalPositionOnMin");
    s.Field("verticalPositionOnMin", &LocationCameraVerticalMovement::verticalPositionOnMin, "rig local y there");
    s.Field("maxCameraHorizontalPosition", &LocationCameraVerticalMovement::maxCameraHorizontalPosition,
            "rig local x at and above which it stands at verticalPositionOnMax");
    s.Field("verticalPositionOnMax", &LocationCameraVerticalMovement::verticalPositionOnMax, "rig local y there");
    s.Method("OnLocationEntered", &LocationCameraVerticalMovement::OnLocationEntered);
}

void LocationCameraVerticalMovement::Awake() {
    location_ = Object().GetComponent<LocationNavigationController>();
    if (LocationNavigationController* location = location_.Get()) {
        location->cameraMoving.Subscribe(*this, &LocationCameraVerticalMovement::OnLocationEntered);
        location->locationEntered.Subscribe(*this, &LocationCameraVerticalMovement::OnLocationEntered);
    }
}

float LocationCameraVerticalMovement::VerticalPositionAt(float x) const {
    if (x <= minCameraHorizontalPosition) return verticalPositionOnMin;
    if (x >= maxCameraHorizontalPosition) return verticalPositionOnMax;
    const float span = maxCameraHorizontalPosition - minCameraHorizontalPosition;
    // Equal limits leave no span to interpolate over.
    if (span == 0.0f) return verticalPositionOnMin;
    // Example: heights 1 at x 0 and 3 at x 10 give, for x 4, 1 - 4 * (1 - 3) / 10 = 1.8.
    return verticalPositionOnMin - (x - minCameraHorizontalPosition) * (verticalPositionOnMin - verticalPositionOnMax) / span;
}

// Serves both events subscribed in Awake. It writes only y and raises no event itself, so
// answering cameraMoving does not start another round.
void LocationCameraVerticalMovement::OnLocationEntered() {
    platform::Node* rig = RigNode();
    if (rig == nullptr) return;
    platform::Vec3 position = rig->LocalPosition();
    position.y = VerticalPositionAt(position.x);
    rig->SetLocalPosition(position);
}

// --- CameraFieldOfView ------------------------------------------------------------------------

void CameraFieldOfView::Describe(platform::Schema<CameraFieldOfView>& s) {
    s.Field("minRatio", &CameraFieldOfView::minRatio, "width over height above which the view narrows");
    s.Field("fieldOfView", &CameraFieldOfView::fieldOfView, "vertical field of view on such screens (degrees)");
}

void CameraFieldOfView::Start() {
    const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance();
    platform::Camera* camera = navigation ? navigation->mainCamera.Get() : nullptr;
    // The comparison is strict and made once: with the default minRatio of 2.0, a 2400 x 1080
    // screen (about 2.22) gets fieldOfView, while a ratio of exactly 2.0 keeps the camera's own
    // value.
    if (camera != nullptr && camera->Aspect() > minRatio) camera->fieldOfView = static_cast<float>(fieldOfView);
}

}  // namespace Kestrova::Quennet::Navigation
