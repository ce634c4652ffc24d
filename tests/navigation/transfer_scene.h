#pragma once
// Two rooms for the carrying tests: a door between them, a transfer receiver behind the middle of
// the view in the first, a box that may be carried, and two that may not; the second room puts
// back what falls out of it.
#include <string>

#include "navigation/navigation_scene.h"
#include "navigation/transfer_character_to_location.h"

namespace Kestrova::Quennet::Navigation::testing {

/// The rooms' objects, with more in the first room (each starting with a comma).
inline std::string RoomsWithReceiver(const std::string& more) {
    return "," +
    LocationJson("RoomA", {0, 0, 0}, "", R"(,
     {"name": "Door", "transform": {"position": [6, 1, 0]}, "components": [
       {"type": "NavigationButton", "buttonDestination": "RoomB/Entry"},
       {"type": "NavigationButtonTransitionSetCurtainVisible", "delayForNextTransition": 0.3}]},
     {"name": "Receiver", "layer": 13, "transform": {"position": [0, 2, 3]}, "components": [
       {"type": "BoxCollider", "size": [4, 6, 0.2], "isTrigger": true},
       {"type": "TransferCharacterToLocation", "navigationButton": "RoomA/Door"}]},
     )" + CrateJson("Crate", {0, 0.5f, 0}, R"(, {"type": "AllowInteractableTransfer"})") + "," +
                     CrateJson("Stone", {-2, 0.5f, 0}) + ",\n" + CrateJson("Ball", {2, 0.5f, 0}) + more) +
    "," + LocationJson("RoomB", {30, 0, 0}, "", R"(,
     {"name": "Entry", "components": [{"type": "LocationEntryPoint", "location": "RoomB"}]})",
                       R"(, {"type": "RespawnFallenInteractables"})");
}

/// The loaded rooms, starting in the first.
struct TransferScene : NavigationScene {
    explicit TransferScene(const std::string& more = "", void (*registerTestTypes)(platform::Registry&) = nullptr)
        : NavigationScene("RoomA", RoomsWithReceiver(more), registerTestTypes) {}
    TransferCharacterToLocation& Receiver() { return Get<TransferCharacterToLocation>("RoomA/Receiver"); }
    /// Holds the finger over the middle of the view, nudging it each frame, for seconds.
    void HoldOverReceiver(double seconds) {
        const int frames = static_cast<int>(seconds / 0.02 + 0.5);
        for (int i = 0; i < frames; ++i) finger.MoveTo(Vec2(640.0f + static_cast<float>(i % 2), 380.0f), 1);
    }
};

}  // namespace Kestrova::Quennet::Navigation::testing
