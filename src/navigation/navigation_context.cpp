/*
 * Keeps track of which location the play scene is in and which characters belong there. A location
 * lists its characters while each character points back at its location, and the add and remove
 * calls change both sides together. The scene controller takes its starting location as the
 * current one on waking, and the camera controller remembers the interactable last reported at a
 * screen edge, with its direction.
 */
#include "navigation/navigation_context.h"

#include <algorithm>

#include "characters/character_property.h"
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

// Adding a character twice leaves one list entry, and the back reference is set either way. An
// earlier location's list isn't touched here, so the caller has to take the character off it.
void LocationNavigationController::AddCharacterToLocation(CharacterProperty& character, bool isCaptured) {
    if (!isCaptured) character.GetNode().SetParent(&GetNode(), true);
    const platform::Ref<CharacterProperty> ref(&character, character.Handle());
    if (std::find(locationCharacters_.begin(), locationCharacters_.end(), ref) == locationCharacters_.end()) {
        locationCharacters_.push_back(ref);
    }
    character.characterLocation = platform::Ref<LocationNavigationController>(this, Handle());
}

// Must run before the character is added elsewhere: it clears the back reference whichever
// location that names, so the other order would leave a listed character pointing nowhere.
void LocationNavigationController::RemoveCharacterFromLocation(CharacterProperty& character, bool) {
    std::erase(locationCharacters_, platform::Ref<CharacterProperty>(&character, character.Handle()));
    character.characterLocation.Reset();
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
