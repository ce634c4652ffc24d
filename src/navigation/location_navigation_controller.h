#pragma once
// A place of a play scene: its object group, characters, visibility, events and camera rules.
#include <vector>

#include "platform/data/registry.h"
#include "platform/math/types.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"
#include "platform/time/callback.h"
#include "platform/time/routine.h"

namespace Kestrova::Quennet {
class Interactable;
class CharacterProperty;
}  // namespace Kestrova::Quennet

namespace Kestrova::Quennet::Navigation {

class LocationNavigationButton;

/// One place of a play scene, on the location's root object. Only the current location and those
/// visible from it are active; the character list survives deactivation.
class LocationNavigationController : public platform::Component {
public:
    static void Describe(platform::Schema<LocationNavigationController>& s);

    /// Finds the "Interactables" child (a warning when there is none) and the scroll limits.
    void Awake() override;
    /// Marks itself visible, follows the moves, and hides at the end of this frame unless it is the
    /// starting location.
    void Start() override;

    /// True when character is listed here or in a location visible from here.
    bool CheckIfCharacterIsInLocation(const platform::Ref<CharacterProperty>& character) const;
    /// Activates the location (once) and restores its characters; raises locationBecameVisible.
    void SetLocationVisible();
    /// Deactivates the location with everything in it (once); raises locationBecameInvisible.
    void SetLocationInvisible();
    /// Raise locationEntered / locationExited.
    void EnterLocation();
    void ExitLocation();

    /// Whether the location is active (false until its first frame).
    bool isVisible() const { return isVisible_; }
    /// The camera's horizontal scroll limits for the current screen shape: the settings widened
    /// on screens narrower than 2.16:1 and narrowed on wider ones.
    float locationMaxScroll() const;
    float locationMinScroll() const;

    /// Objects released into this location are put under this node; empty without the child.
    const platform::Ref<platform::Node>& interactablesGroup() const { return interactablesGroup_; }
    /// The characters of this location in order of arrival, each once.
    const std::vector<platform::Ref<CharacterProperty>>& locationCharacters() const { return locationCharacters_; }

    /// Lists character here (once), sets its location, and, unless captured, parents it to the
    /// location's root keeping its world pose.
    void AddCharacterToLocation(CharacterProperty& character, bool isCaptured = false);
    /// Takes character off the list (if listed) and clears its location.
    void RemoveCharacterFromLocation(CharacterProperty& character, bool isCaptured = false);

    float locationMinCameraDistance = -2.0f;
    float locationMaxCameraDistance = 2.0f;
    /// Replayed by the in-game back button while this location is current; none shows no button.
    platform::Ref<LocationNavigationButton> backLocationNavigationButton;
    /// Holds the location's back-transfer receiver, lent to the scene's anchor while current.
    platform::Ref<platform::Node> transferCharacterBackGroup;
    bool allowScroll = false;
    bool allowRotation = false;
    bool followPath = false;
    /// Only x is used: where a horizontal-movement transition leading here takes the rig.
    platform::Vec3 locationCameraPosition{0.0f};
    /// The locations seen from this one; they stay active while it is current.
    std::vector<platform::Ref<LocationNavigationController>> visibleLocations;

    platform::CallbackList<> locationBecameVisible;
    platform::CallbackList<> locationEntered;
    platform::CallbackList<> locationBecameInvisible;
    platform::CallbackList<> locationExited;
    /// Raised when the camera scrolls inside this location.
    platform::CallbackList<> cameraMoving;

    /// The name of the object-group child every location has.
    static constexpr const char* kInteractablesName = "Interactables";
    /// The screen shape (width over height) at which the scroll limits equal the settings.
    static constexpr float kReferenceAspect = 2.16f;
    static constexpr float kAspectCorrection = -1.2f;

private:
    platform::Routine HideAfterFirstFrame();
    void OnNavigationMovementStarted(float transitionsDuration);
    void OnNavigationMovementEnded();
    void UpdateScrollLimits() const;
    bool IsStartingLocation() const;

    platform::Ref<platform::Node> interactablesGroup_;
    std::vector<platform::Ref<CharacterProperty>> locationCharacters_;
    std::vector<platform::Ref<CharacterProperty>> restored_;  // reused by SetLocationVisible
    bool isVisible_ = false;
    // Recomputed whenever the screen changes shape.
    mutable float locationMaxScroll_ = 0.0f;
    mutable float locationMinScroll_ = 0.0f;
    mutable int scrollScreenWidth_ = -1;
    mutable int scrollScreenHeight_ = -1;
};

}  // namespace Kestrova::Quennet::Navigation
