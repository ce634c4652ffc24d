#pragma once
// What every part of a play scene needs from navigation before anything moves between places: the
// camera rig and the current location, each location's object group, characters and events, and
// the screen-edge calls of the drag handling.
#include <vector>

#include "core/singleton.h"
#include "platform/data/registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"
#include "platform/time/callback.h"

namespace platform {
class Camera;
}

namespace Kestrova::Quennet {
class Interactable;
class CharacterProperty;
}  // namespace Kestrova::Quennet

namespace Kestrova::Quennet::Navigation {

/// One place of a play scene, on the location's root object.
class LocationNavigationController : public platform::Component {
public:
    static void Describe(platform::Schema<LocationNavigationController>& s);

    /// Finds the "Interactables" child (a warning when there is none).
    void Awake() override;

    /// Objects released into this location are put under this node; empty without the child.
    const platform::Ref<platform::Node>& interactablesGroup() const { return interactablesGroup_; }
    /// The characters of this location in order of arrival, each once.
    const std::vector<platform::Ref<CharacterProperty>>& locationCharacters() const { return locationCharacters_; }

    /// Lists character here (once), sets its location, and, unless captured, parents it to the
    /// location's root keeping its world pose.
    void AddCharacterToLocation(CharacterProperty& character, bool isCaptured = false);
    /// Takes character off the list (if listed) and clears its location.
    void RemoveCharacterFromLocation(CharacterProperty& character, bool isCaptured = false);

    platform::CallbackList<> locationBecameVisible;
    platform::CallbackList<> locationEntered;
    platform::CallbackList<> locationBecameInvisible;
    platform::CallbackList<> locationExited;

    /// The name of the object-group child every location has.
    static constexpr const char* kInteractablesName = "Interactables";

private:
    platform::Ref<platform::Node> interactablesGroup_;
    std::vector<platform::Ref<CharacterProperty>> locationCharacters_;
};

/// The play scene's navigation: the camera rig, the main camera and the current location.
class SceneNavigationController final : public KestrovaKit::Singleton<SceneNavigationController> {
public:
    static void Describe(platform::Schema<SceneNavigationController>& s);

    /// The current location starts as startingLocation (a warning when the scene gives none).
    void Awake() override;

    /// The current location; replaced only at the end of a move.
    const platform::Ref<LocationNavigationController>& actualLocation() const { return actualLocation_; }

    /// The camera rig, at the scene root with no offset, rotation or scale of a parent.
    platform::Ref<platform::Node> cameraTransform;
    platform::Ref<platform::Camera> mainCamera;
    platform::Ref<LocationNavigationController> startingLocation;

private:
    platform::Ref<LocationNavigationController> actualLocation_;
};

/// The play scene's camera movement; this form offers the drag handling's screen-edge calls.
class CameraNavigationController final : public KestrovaKit::Singleton<CameraNavigationController> {
public:
    static void Describe(platform::Schema<CameraNavigationController>& s);

    /// The dragged object is held at the left (dir -1) or right (dir 1) edge in this physics step.
    void InteractableIsOnScreenEdge(const platform::Ref<Interactable>& interactable, int dir);
    /// The dragged object is between the edges in this physics step.
    void InteractableExitFromScreenEdge();

    /// The object held at an edge in the last physics step, or empty.
    const platform::Ref<Interactable>& edgeInteractable() const { return edgeInteractable_; }
    /// -1, 1, or 0 when nothing is held at an edge.
    int edgeDirection() const { return edgeDirection_; }

private:
    platform::Ref<Interactable> edgeInteractable_;
    int edgeDirection_ = 0;
};

}  // namespace Kestrova::Quennet::Navigation
