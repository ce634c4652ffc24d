#pragma once
// A small play room for the interaction tests: the managers, a camera rig with the touch ray
// caster, navigation, a floor on the surface layer, and interactables built from scene text.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/sound_kit.h"
#include "interaction/interactable.h"
#include "interaction/receiver_reaction.h"
#include "interaction/touch_event.h"
#include "platform/data/registry.h"
#include "navigation/navigation_context.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/input/event_system.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "support/scene_text.h"
#include "support/scripted_pointer.h"
#include "support/test_world.h"

namespace Kestrova::Quennet::testing {

using platform::Ref;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

inline std::string Vec3Json(Vec3 v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

/// An interactable object: a 1-unit box with the children an interactable relies on. components and
/// children are spliced in (each starting with a comma when given).
inline std::string InteractableJson(const std::string& name, Vec3 position, const std::string& components = "",
                                    const std::string& children = "", const std::string& interactableSettings = "",
                                    const std::string& bodySettings = "") {
    return R"({"name": ")" + name + R"(", "transform": {"position": )" + Vec3Json(position) + R"(},
   "components": [{"type": "Rigidbody", "constraints": 112)" + bodySettings + R"(}, {"type": "Interactable")" + interactableSettings + "}" +
           components + R"(],
   "children": [
     {"name": "View", "children": [{"name": "Body"}]},
     {"name": "SurfaceCollider", "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]},
     {"name": "BetweenInteractablesCollider", "components": [{"type": "BoxCollider", "size": [0.9, 0.9, 0.9]}]},
     {"name": "TouchDetector", "layer": 8, "components": [{"type": "BoxCollider", "size": [1.2, 1.2, 1.2], "isTrigger": true}]})" +
           children + "]}";
}

/// A receiver slab on the reaction layer: a wide, thin box facing the camera.
inline std::string ReceiverSlabJson(const std::string& name, Vec3 position, const std::string& components = "") {
    return R"({"name": ")" + name + R"(", "layer": 13, "transform": {"position": )" + Vec3Json(position) + R"(},
   "components": [{"type": "BoxCollider", "size": [8, 8, 0.2], "isTrigger": true})" + components + "]}";
}

/// The managers, the camera rig at (0, 2, -10) looking along +Z, navigation, the location "Room"
/// and a floor whose top is at y = 0. objects are spliced into the root list, roomComponents and
/// roomChildren into the location's (each starting with a comma).
inline std::string PlayRoomJson(const std::string& objects, const std::string& roomComponents = "",
                                const std::string& roomChildren = "") {
    return R"({"objects": [
  {"name": "Manager", "components": [{"type": "GameManager", "soundKit": "Kit"}]},
  {"name": "Kit", "components": [{"type": "SoundKit"}]},
  {"name": "Game", "components": [
    {"type": "GameDelegate", "touchRaycaster": "Rig", "mainCamera": "Rig"},
    {"type": "SceneSound", "OnDrag": "sounds/OnDrag.wav", "OnDrop": "sounds/OnDrop.wav"}]},
  {"name": "Rig", "transform": {"position": [0, 2, -10]},
   "components": [{"type": "Camera"}, {"type": "PhysicsRaycaster3D", "eventMask": 256}]},
  {"name": "Navigation", "components": [
    {"type": "SceneNavigationController", "cameraTransform": "Rig", "mainCamera": "Rig", "startingLocation": "Room"},
    {"type": "CameraNavigationController"}]},
  {"name": "Room", "components": [{"type": "LocationNavigationController"})" + roomComponents +
           R"(], "children": [{"name": "Interactables"})" + roomChildren + R"(]},
  {"name": "Floor", "layer": 14, "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]})" +
           objects + "\n]}";
}

/// A receiver that records every call in order, with switchable answers. Like a real receiver it
/// wants an object only while it is not armed already.
class RecordingReceiver final : public ReceiverReaction {
public:
    static void Describe(platform::Schema<RecordingReceiver>& s) {
        s.Base<ReceiverReaction>();
        s.Field("conditions", &RecordingReceiver::conditions, "answer to CheckReactionConditions");
    }
    bool CheckReactionConditions(const Ref<Interactable>&) override {
        calls.push_back("Check");
        return conditions && !interactableToReact();
    }
    void SetInteractableToReact(const Ref<Interactable>& interactable) override {
        ReceiverReaction::SetInteractableToReact(interactable);
        calls.push_back(interactable ? "Arm" : "Disarm");
    }
    bool OnDragOver(const Ref<Interactable>&, bool captured) override {
        calls.push_back(captured ? "OverCaptured" : "Over");
        return captures && static_cast<bool>(interactableToReact());
    }
    void OnDragExit(const Ref<Interactable>&) override { calls.push_back("Exit"); }
    bool OnDropOver(const Ref<Interactable>& interactable) override {
        calls.push_back("Drop");
        const bool takes = interactable == interactableToReact();
        if (takes) calls.push_back("Took");
        return takes;
    }

    /// The calls in order without the ones made on every drag event and step by design (Check,
    /// Over, OverCaptured), so a repeated or misplaced arm, exit or drop shows.
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        for (const std::string& c : calls) {
            if (c != "Check" && c != "Over" && c != "OverCaptured") events.push_back(c);
        }
        return events;
    }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    /// True when every call of kind comes after the first call of after and before the first of before.
    bool AllBetween(const std::string& kind, const std::string& after, const std::string& before) const {
        const auto first = [&](const std::string& c) { return std::find(calls.begin(), calls.end(), c) - calls.begin(); };
        const auto from = first(after);
        const auto to = first(before);
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i] == kind && (static_cast<std::ptrdiff_t>(i) < from || static_cast<std::ptrdiff_t>(i) > to)) return false;
        }
        return true;
    }

    bool conditions = true;
    bool captures = true;
    std::vector<std::string> calls;  // every call, in the order made
};

/// The phases every ProbeReaction saw, as "label:Phase", in call order.
inline std::vector<std::string>& ProbeLog() {
    static std::vector<std::string> log;
    return log;
}

/// A touch reaction that logs its phases and can answer true to end a phase for the others.
class ProbeReaction final : public TouchEvent {
public:
    static void Describe(platform::Schema<ProbeReaction>& s) {
        s.Base<TouchEvent>();
        s.Field("label", &ProbeReaction::label, "name in the log");
        s.Field("answerTap", &ProbeReaction::answerTap, "ends the tap for later reactions");
    }
    bool OnTouchTap(platform::PointerEventData*) override { return Log("Tap", answerTap); }
    bool OnTouchStarted(platform::PointerEventData*) override { return Log("Started", false); }
    bool OnTouchDrag(platform::PointerEventData*) override { return Log("Drag", false); }
    bool OnTouchWillEnd(platform::PointerEventData* data) override {
        if (const Ref<platform::Rigidbody> body = Object().GetComponent<platform::Rigidbody>()) {
            gravityAtWillEnd = body->UseGravity();
            velocityAtWillEnd = body->Velocity();
        }
        dropSoundsAtWillEnd = 0;
        for (const auto& play : GetWorld().Service<platform::AudioService>()->Recorder()->Plays()) {
            if (play.clip.find("OnDrop") != std::string::npos) ++dropSoundsAtWillEnd;
        }
        return Log(data ? "WillEnd(data)" : "WillEnd", false);
    }
    bool OnTouchEnded(platform::PointerEventData* data) override {
        if (const Ref<platform::Rigidbody> body = Object().GetComponent<platform::Rigidbody>()) velocityAtEnd = body->Velocity();
        return Log(data ? "Ended(data)" : "Ended", false);
    }
    bool Log(const char* phase, bool answer) {
        std::vector<std::string>& log = ProbeLog();
        const std::string line = label + ":" + phase;
        // Drag events repeat; one line for a run of them keeps the expectations readable.
        if (log.empty() || log.back() != line || std::string(phase) != "Drag") log.push_back(line);
        return answer;
    }

    std::string label = "probe";
    bool answerTap = false;
    Vec3 velocityAtEnd{0.0f};
    bool gravityAtWillEnd = true;
    Vec3 velocityAtWillEnd{0.0f};
    int dropSoundsAtWillEnd = -1;
};

/// A loaded play room in state Playing, with one finger.
struct PlayRoom {
    platform::testing::TestWorld world;
    platform::testing::ScriptedPointer finger{world, 0};
    platform::Scene* scene = nullptr;

    /// register adds the test's own component classes before the scene is read; roomComponents and
    /// roomChildren go into the location (see PlayRoomJson); worldOptions set up the test world.
    explicit PlayRoom(const std::string& objects, void (*registerTestTypes)(platform::Registry&) = nullptr,
                      const std::string& roomComponents = "", const std::string& roomChildren = "",
                      const platform::testing::TestWorldOptions& worldOptions = {})
        : world(worldOptions) {
        platform::Registry& registry = platform::testing::SceneDataOf(world.GetWorld()).Components();
        if (registry.Find("RecordingReceiver") == nullptr) {
            registry.Add<RecordingReceiver>("RecordingReceiver");
            registry.Add<ProbeReaction>("ProbeReaction");
        }
        ProbeLog().clear();
        if (registerTestTypes != nullptr) registerTestTypes(platform::testing::SceneDataOf(world.GetWorld()).Components());
        scene = &world.LoadSceneText(PlayRoomJson(objects, roomComponents, roomChildren));
        world.Step(1);
        Manager().SetGameState(GameState::Playing);
        world.Step(1);
    }

    /// The object at path; a test failure (and a stand-in object) when there is none.
    SceneObject& Find(std::string_view path) { return world.FindIn(scene, path); }
    Interactable& InteractableOf(std::string_view path) { return *Find(path).GetComponent<Interactable>(); }
    GameManager& Manager() { return *Find("Manager").GetComponent<GameManager>(); }
    platform::Camera& Camera() { return *Find("Rig").GetComponent<platform::Camera>(); }
    Navigation::CameraNavigationController& Edges() {
        return *Find("Navigation").GetComponent<Navigation::CameraNavigationController>();
    }
    /// Where the object's node is on the screen.
    Vec2 ScreenOf(std::string_view path) {
        return platform::testing::ScriptedPointer::ScreenPointOf(Find(path), Camera());
    }
    float DragThreshold() { return platform::EventSystem::Of(world.GetWorld()).DragThreshold(); }
    /// Presses on the object and moves far enough to begin its drag: one drag event so far.
    void BeginDrag(std::string_view path) {
        const Vec2 at = ScreenOf(path);
        finger.Press(at);
        finger.MoveTo(at + Vec2(DragThreshold() * 2.0f, 0.0f), 1);
    }
    /// How many times a clip whose name contains clip was started on any channel.
    int Plays(std::string_view clip) {
        int count = 0;
        for (const auto& play : world->Service<platform::AudioService>()->Recorder()->Plays()) {
            if (play.clip.find(clip) != std::string::npos) ++count;
        }
        return count;
    }
    /// The clips the sound kit's effects channels are playing.
    std::vector<std::string> PlayingEffects() {
        std::vector<std::string> clips;
        for (const auto& channel : Manager().soundKit->sfxChannels()) {
            if (channel && channel->IsPlaying()) clips.push_back(channel->Clip().Path());
        }
        return clips;
    }
};

}  // namespace Kestrova::Quennet::testing
