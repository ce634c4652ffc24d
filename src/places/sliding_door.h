#pragma once
// Sliding wardrobe doors: two doors on one track, each tapped to slide to its other side; the
// shelves behind open to touch only when both doors have slid away from them. The doors' own
// motion comes from other feedback actions on the same tap reactions.
#include <cstdint>
#include <vector>

#include "places/tap_reaction.h"
#include "platform/audio/audio_clip.h"
#include "platform/data/asset.h"

namespace platform {
class Collider;
}

namespace Kestrova::Quennet {

class SlidingDoorTapReaction;

/// Keeps the two doors' tap areas and the shelves' colliders in step with the doors' sides.
class SlidingDoorController final : public platform::Component {
public:
    static void Describe(platform::Schema<SlidingDoorController>& s);
    /// Closes the shelves to touch.
    void Start() override;
    /// A door slid: updates which door can be tapped and which shelves can be reached.
    void OnDoorSlided();

    std::int32_t controllerSide = 0;
    platform::Ref<SlidingDoorTapReaction> leftDoor;
    platform::Ref<SlidingDoorTapReaction> rightDoor;
    std::vector<platform::Ref<platform::SceneObject>> leftStorages;
    std::vector<platform::Ref<platform::SceneObject>> rightStorages;
    platform::Asset<platform::AudioClip> onDoorSlidedClip;

private:
    static void SetCollidersEnabled(const std::vector<platform::Ref<platform::SceneObject>>& storages, bool enabled);
};

/// One sliding door, on the door's tap reaction object.
class SlidingDoorTapReaction final : public platform::Component, public IFeedbackAction {
public:
    static void Describe(platform::Schema<SlidingDoorTapReaction>& s);
    /// Moves the door to its other side and tells the controller.
    void PlayFeedbackAction(platform::PointerEventData* eventData) override;
    /// Switches the door's tap area.
    void SetTapDetector(bool isEnabled);

    platform::Ref<SlidingDoorController> slidingDoorController;
    platform::Ref<platform::Collider> tapDetector;
    /// 0 or 1: which end of the track the door is at.
    std::int32_t side = 0;
};

}  // namespace Kestrova::Quennet
