#pragma once
// The carrier of a move: held characters and objects ride along with the camera from one location
// to the next and hop out into the destination on arrival.
#include <vector>

#include "platform/data/registry.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

namespace Kestrova::Quennet {
class CharacterProperty;
class Interactable;
}

namespace Kestrova::Quennet::Navigation {

class LocationNavigationController;

/// One per scene, on a node that moves with the camera rig; carried objects become its children.
class SceneCommonGroup final : public platform::Component {
public:
    static void Describe(platform::Schema<SceneCommonGroup>& s);

    /// Follows the moves: centres the carried objects, lowers them on arrival, releases them.
    void Start() override;

    /// Takes interactable out of the player's hand into the carrier: no drag, no collisions, no
    /// touch, no gravity, upright. isBackMovement changes the arrival motion.
    void AddInteractableToCommonGroup(const platform::Ref<Interactable>& interactable, bool isBackMovement = false);

    /// The move under way goes back to the previous place.
    bool isBackMovement() const { return isBackMovement_; }

    static constexpr float kCentreSeconds = 0.5f;
    static constexpr float kArrivalSeconds = 1.0f;
    static constexpr float kArrivalY = -1.2f;
    static constexpr float kBackArrivalZ = 10.0f;
    static constexpr float kHopUp = 2.0f;
    static constexpr float kHopSideMin = 0.1f;
    static constexpr float kHopSideMax = 1.0f;

private:
    void OnNavigationMovementStarted(float transitionsDuration);
    void OnNavigationMovementCameraMoving();
    void OnNavigationMovementEnded();
    void Release(Interactable& interactable);
    /// Takes character off its location's list and onto location's (seated ones keep their seat).
    static void MoveCharacterTo(CharacterProperty& character, LocationNavigationController* location, bool isCaptured);

    bool isBackMovement_ = false;
    std::vector<platform::Node*> released_;  // reused; filled and emptied within one release
};

}  // namespace Kestrova::Quennet::Navigation
