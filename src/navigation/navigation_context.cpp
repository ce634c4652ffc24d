#include "navigation/navigation_context.h"

#include "platform/render/camera.h"
#include "platform/scene/log.h"

namespace Kestrova::Quennet::Navigation {

void LocationNavigationController::Describe(platform::Schema<LocationNavigationController>&) {}

void LocationNavigationController::Awake() {
    if (platform::Node* group = GetNode().FindChild(kInteractablesName)) {
        interactablesGroup_ = group->GetRef();
    } else {
        platform::Log::Warning("location has no direct child named \"Interactables\"; add one for released objects",
                               &Object());
    }
}

void SceneNavigationController::Describe(platform::Schema<SceneNavigationController>& s) {
    s.Field("cameraTransform", &SceneNavigationController::cameraTransform, "the camera rig, at the scene root");
    s.Field("mainCamera", &SceneNavigationController::mainCamera, "the camera of every screen and world conversion");
    s.Field("startingLocation", &SceneNavigationController::startingLocation, "the location shown when the scene starts");
}

void SceneNavigationController::Awake() {
    actualLocation_ = startingLocation;
    if (!actualLocation_) {
        platform::Log::Warning("Scene Navigation Controller doesn't have a Starting Location reference", &Object());
    }
}

void CameraNavigationController::Describe(platform::Schema<CameraNavigationController>&) {}

void CameraNavigationController::InteractableIsOnScreenEdge(const platform::Ref<Interactable>& interactable, int dir) {
    edgeInteractable_ = interactable;
    edgeDirection_ = dir;
}

void CameraNavigationController::InteractableExitFromScreenEdge() {
    edgeInteractable_.Reset();
    edgeDirection_ = 0;
}

}  // namespace Kestrova::Quennet::Navigation
