#pragma once
// Storages and storables in scene text for the storage tests.
#include <string>

#include "interaction/play_room.h"
#include "interaction/receiver_storage.h"
#include "interaction/storable_property.h"

namespace Kestrova::Quennet::testing {

/// A shelf on the reaction layer at z = 3 with slot groups "Small" (smallSlots slots) and
/// "Medium" (one slot), a glow, and settings and extra components and children spliced in.
inline std::string ShelfJson(const std::string& name, int smallSlots, const std::string& settings = "",
                             const std::string& components = "", const std::string& children = "", float z = 3.0f) {
    std::string slots;
    for (int i = 0; i < smallSlots; ++i) {
        slots += std::string(i ? ", " : "") + R"({"name": "S)" + std::to_string(i) + R"(", "transform": {"position": [)" +
                 std::to_string(i - 1) + ", 0, 0]}}";
    }
    return R"({"name": ")" + name + R"(", "layer": 13, "transform": {"position": [0, 0.5, )" + std::to_string(z) + R"(]},
   "components": [{"type": "BoxCollider", "size": [4, 6, 1], "isTrigger": true},
     {"type": "ReceiverStorage", "destinationSmall": ")" + name + R"(/Small", "destinationMedium": ")" + name +
           R"(/Medium", "storageGlow": ")" + name + R"(/Glow")" + settings + "}" + components + R"(],
   "children": [{"name": "Small", "children": [)" + slots + R"(]}, {"name": "Medium", "children": [{"name": "M0"}]},
                {"name": "Glow", "active": false})" + children + "]}";
}

/// An interactable with a storable property (settings spliced in, each starting with a comma).
inline std::string StorableJson(const std::string& name, Vec3 position, const std::string& storableSettings,
                                const std::string& components = "") {
    return InteractableJson(name, position, R"(, {"type": "StorableProperty")" + storableSettings + "}" + components);
}

inline StorableProperty& StorableOf(PlayRoom& room, std::string_view path) {
    return *room.Find(path).GetComponent<StorableProperty>();
}
inline ReceiverStorage& StorageOf(PlayRoom& room, std::string_view path) {
    return *room.Find(path).GetComponent<ReceiverStorage>();
}

/// Picks the object up, wiggles it over whatever is behind it for a few drag events and steps, and lets go.
inline void DragOverAndDrop(PlayRoom& room, std::string_view path, int wiggles = 6) {
    room.BeginDrag(path);
    room.finger.MoveTo(room.finger.Position() + Vec2(10.0f, 5.0f), wiggles);
    room.world.Step(3);
    room.finger.Release();
}

}  // namespace Kestrova::Quennet::testing
