#pragma once
// A small scene of tappable props for the feedback-action tests: the managers with the tap and
// drag sounds, tap stars, a camera rig with the touch ray caster, and props built from scene text.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/effects_controller.h"
#include "core/game_manager.h"
#include "places/tap_reaction.h"
#include "platform/audio/audio_service.h"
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

/// A tappable prop: a 1-unit box collider, a tap reaction with its cooldown, feedback actions
/// spliced in, and a child "Part" the actions move. Each splice starts with a comma when given.
inline std::string PropJson(const std::string& name, float x, const std::string& actions, const std::string& children = "",
                            float cooldown = 1.0f) {
    return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) + R"(, 1, 0]},
   "components": [{"type": "BoxCollider"}, {"type": "TapReaction", "cooldownTime": )" + std::to_string(cooldown) + "}" +
           actions + R"(],
   "children": [{"name": "Part"})" + children + "]}";
}

/// The managers, tap stars, the rig at (0, 1, -10) looking along +Z with navigation naming it,
/// and props spliced into the root list (each starting with a comma).
inline std::string PropsSceneJson(const std::string& props) {
    return R"({"objects": [
  {"name": "Manager", "components": [{"type": "GameManager", "soundKit": "Kit"}]},
  {"name": "Kit", "components": [{"type": "SoundKit"}]},
  {"name": "Interface", "components": [{"type": "UIController"}]},
  {"name": "Game", "components": [
    {"type": "GameDelegate", "touchRaycaster": "Rig", "mainCamera": "Rig"},
    {"type": "SceneSound", "OnTapSound": "sounds/OnTapSound.wav", "OnDrag": "sounds/OnDrag.wav",
     "backgroundMusics": ["sounds/music/Music1.wav", "sounds/music/Music2.wav"]},
    {"type": "EffectsController", "TapParticles": "Effects/Tap"}]},
  {"name": "Effects", "children": [{"name": "Tap", "children": [
    {"name": "Star1", "active": false}, {"name": "Star2", "active": false}, {"name": "Star3", "active": false},
    {"name": "Star4", "active": false}, {"name": "Star5", "active": false}, {"name": "Star6", "active": false}]}]},
  {"name": "Rig", "transform": {"position": [0, 1, -10]}, "components": [{"type": "Camera"}, {"type": "PhysicsRaycaster3D"}]},
  {"name": "Navigation", "components": [{"type": "SceneNavigationController", "cameraTransform": "Rig", "mainCamera": "Rig"}]})" +
           props + "\n]}";
}

/// A loaded props scene in state Playing, with one finger.
struct PropsScene {
    platform::testing::TestWorld world;
    platform::testing::ScriptedPointer finger{world, 0};
    platform::Scene* scene = nullptr;

    explicit PropsScene(const std::string& props) {
        scene = &world.LoadSceneText(PropsSceneJson(props));
        world.Step(1);
        Manager().SetGameState(GameState::Playing);
        world.Step(1);
    }

    SceneObject& Find(std::string_view path) { return world.FindIn(scene, path); }
    template <class T>
    T& Get(std::string_view path) {
        const Ref<T> found = Find(path).GetComponent<T>();
        if (!found) ADD_FAILURE() << "no component of that type at " << path;
        return *found;
    }
    GameManager& Manager() { return Get<GameManager>("Manager"); }
    platform::Node& Part(std::string_view prop) { return Find(std::string(prop) + "/Part").GetNode(); }
    /// Taps the prop where the camera sees it.
    void Tap(std::string_view path) {
        finger.Tap(platform::testing::ScriptedPointer::ScreenPointOf(Find(path), Get<platform::Camera>("Rig")));
    }
    /// Plays the prop's feedback actions as code does (no finger, no cooldown), times times.
    void Trigger(std::string_view prop, int times = 1) {
        for (int i = 0; i < times; ++i) Get<TapReaction>(prop).TriggerTapReaction(nullptr);
    }
    /// How many times a clip whose name contains clip was started on any channel.
    int Plays(std::string_view clip) {
        int count = 0;
        for (const auto& play : world->Service<platform::AudioService>()->Recorder()->Plays()) {
            if (play.clip.find(clip) != std::string::npos) ++count;
        }
        return count;
    }
    /// Tap stars shown so far (up to six).
    int Stars() { return Get<EffectsController>("Game").numTap(); }
};

}  // namespace Kestrova::Quennet::testing
