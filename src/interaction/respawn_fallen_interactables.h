#pragma once
// The floor under a place: whatever falls out of it comes back where it started.
#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
template <class T>
class Schema;
}

namespace Kestrova::Quennet {

class Interactable;
class ReceiverStorage;
namespace Navigation {
class LocationNavigationController;
}

/// Put on a place's root: every interactable below it (as the place starts) that falls more than
/// fallDepth below this node is brought back with a puff of smoke and a grow-in: into the storage
/// it started in when that has room, otherwise to the pose it started with. Objects that join the
/// place later are added with Track. A character that has come here from the place it started in
/// (out of the dock, or through a door) comes back in the middle of the room it now belongs to
/// (not a street the camera follows), since its starting pose would drop it into a place that may be
/// hidden.
class RespawnFallenInteractables final : public platform::Component {
public:
    static void Describe(platform::Schema<RespawnFallenInteractables>& s);

    /// Remembers where every interactable below this node starts (inactive ones included).
    void Start() override;
    void FixedUpdate() override;

    /// Watches interactable too, remembering its pose now as where it starts; nothing when it is
    /// watched already.
    void Track(const platform::Ref<Interactable>& interactable);

    /// How far below this node an object has fallen once it counts as lost, in world units.
    float fallDepth = 5.0f;

    /// Seconds of the grow-in; the object is busy meanwhile.
    static constexpr float kGrowSeconds = 0.5f;
    /// The view's scale, relative to its own, when it reappears.
    static constexpr platform::Vec3 kGrowFrom{0.4f, 0.8f, 0.4f};
    /// How high above a place's floor a character that came from elsewhere reappears.
    static constexpr float kAbovePlaceFloor = 0.5f;

private:
    struct StartPose {
        platform::Ref<Interactable> interactable;
        platform::Vec3 position{0.0f};
        platform::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        platform::Quat viewRotation{1.0f, 0.0f, 0.0f, 0.0f};
        platform::Ref<ReceiverStorage> storage;  // the storage it started in, if any
        int slot = -1;
        // The place a character started in.
        platform::Ref<Navigation::LocationNavigationController> place;
    };
    void PutBack(const StartPose& start);
    /// The place a character belongs to now when that is not the one it started in; else null.
    Navigation::LocationNavigationController* PlaceMovedTo(const StartPose& start) const;
    void GrowIn(Interactable& interactable);

    std::vector<StartPose> tracked_;
};

}  // namespace Kestrova::Quennet
