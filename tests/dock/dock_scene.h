#pragma once
// A small play scene for the dock tests: the managers, a camera rig carrying the dock (anchors,
// bar, row of buttons, arrows, handle, drop detector), navigation and locations with characters.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/character_room.h"
#include "core/game_manager.h"
#include "core/scene_sound.h"
#include "dock/character_selection_button.h"
#include "dock/character_selection_dock.h"
#include "dock/character_selection_dock_slider.h"
#include "navigation/navigation_context.h"
#include "navigation/navigation_scene.h"
#include "platform/audio/audio_service.h"
#include "platform/input/event_system.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "support/scene_text.h"
#include "support/scripted_pointer.h"
#include "support/test_world.h"
#include "ui/game_ui_manager.h"

namespace Kestrova::Quennet::testing {

/// A dock button for the character at characterPath: its figure node (characters shown at 0.4 of
/// their size) with a touch area above it.
inline std::string DockButtonJson(const std::string& name, const std::string& characterPath) {
    const std::string character = characterPath.empty() ? "" : R"(, "originalCharacter": ")" + characterPath + "\"";
    return R"({"name": ")" + name + R"(", "components": [{"type": "CharacterSelectionButton")" + character + R"(}],
   "children": [{"name": "View", "transform": {"scale": [0.4, 0.4, 0.4]}, "children": [
     {"name": "TouchDetector", "layer": 8, "transform": {"position": [0, 0.75, 0]},
      "components": [{"type": "BoxCollider", "size": [1.5, 1.5, 0.5], "isTrigger": true},
                     {"type": "CharacterSelectionButtonTouchDetector", "dock": "Rig/Dock/Bottom/Bar"}]}]}]})";
}

/// The dock under the camera rig with buttons (each a DockButtonJson, joined with commas).
inline std::string DockJson(const std::string& buttons, int positionDelta = 1) {
    const std::string bar = "Rig/Dock/Bottom/Bar";
    return R"({"name": "Dock", "children": [
   {"name": "Corner"},
   {"name": "Bottom", "children": [
     {"name": "Bar", "components": [{"type": "CharacterSelectionDock", "charactersGroup": ")" + bar +
           R"(/Characters",
        "slider": ")" + bar + R"(/Grip", "dockButton": ")" + bar + R"(/Grip/Handle", "bottomRightAnchor": "Rig/Dock/Corner",
        "bottomAnchor": "Rig/Dock/Bottom", "backToLocationGlobalDetector": "Anchor",
        "leftCharacterArrow": ")" + bar + R"(/Left", "rightCharacterArrow": ")" + bar + R"(/Right"}],
      "children": [
        {"name": "Characters", "children": [)" + buttons + R"(]},
        {"name": "Grip", "components": [{"type": "CharacterSelectionDockSlider", "selectionDock": ")" + bar +
           R"(", "dockTransform": ")" + bar + R"(", "dragger": ")" + bar + R"(/Grip/Handle/Dragger"}],
         "children": [{"name": "Handle", "layer": 8, "components": [
           {"type": "BoxCollider", "size": [0.6, 0.6, 0.1], "center": [0, 0.15, 0], "isTrigger": true}],
           "children": [{"name": "Dragger"}]}]},
        {"name": "Left", "layer": 8, "transform": {"position": [-2.1, 0.3, -0.3]}, "components": [
          {"type": "BoxCollider", "size": [0.4, 0.4, 0.1], "isTrigger": true},
          {"type": "CharacterSelectionArrowTouchDetector", "characterSelectionDock": ")" + bar + R"(", "delta": 1}]},
        {"name": "Right", "layer": 8, "transform": {"position": [2.1, 0.3, -0.3]}, "components": [
          {"type": "BoxCollider", "size": [0.4, 0.4, 0.1], "isTrigger": true},
          {"type": "CharacterSelectionArrowTouchDetector", "characterSelectionDock": ")" + bar + R"(", "delta": -1}]},
        {"name": "Detector", "layer": 13, "components": [
          {"type": "BoxCollider", "size": [6, 1.8, 0.4], "center": [0, -0.1, 0], "isTrigger": true},
          {"type": "CharacterSelectionDetector", "dock": ")" + bar + R"(", "positionDelta": )" +
           std::to_string(positionDelta) + R"(}]}]}]}]})";
}

/// The managers, the rig at (0, 2, -10) looking along +Z with the dock, navigation starting in
/// startingLocation, the back button, the back-transfer anchor and a floor. objects are spliced
/// into the root list (each starting with a comma).
inline std::string DockSceneJson(const std::string& startingLocation, const std::string& buttons,
                                 const std::string& objects, int positionDelta = 1) {
    return R"({"objects": [
  {"name": "Manager", "components": [{"type": "GameManager", "soundKit": "Kit", "analyticsKit": "Manager"},
                                     {"type": "AnalyticsKit"}]},
  {"name": "Kit", "components": [{"type": "SoundKit"}]},
  {"name": "Interface", "components": [{"type": "UIController"}]},
  {"name": "Game", "components": [
    {"type": "GameDelegate", "touchRaycaster": "Rig", "mainCamera": "Rig"},
    {"type": "SceneSound", "OnDrag": "sounds/OnDrag.wav", "OnDrop": "sounds/OnDrop.wav", "OpenWindow": "sounds/OpenWindow.wav",
     "CloseWindow": "sounds/CloseWindow.wav", "ParentalGateWrongButton": "sounds/ParentalGateWrongButton.wav",
     "OnTapSound": "sounds/OnTapSound.wav", "GenericButton": "sounds/GenericButton.wav",
     "characterCaptured": "sounds/characterCaptured.wav"},
    {"type": "GameUIManager", "backLocationButton": "UI/Back", "characterSelectionDock": "Rig/Dock/Bottom/Bar"}]},
  {"name": "Rig", "transform": {"position": [0, 2, -10]},
   "components": [{"type": "Camera"}, {"type": "PhysicsRaycaster3D", "eventMask": 257}],
   "children": [)" + DockJson(buttons, positionDelta) + R"(]},
  {"name": "Navigation", "components": [
    {"type": "SceneNavigationController", "cameraTransform": "Rig", "mainCamera": "Rig", "startingLocation": ")" +
           startingLocation + R"(", "backToLocationGlobalDetector": "Anchor"},
    {"type": "CameraNavigationController"}]},
  {"name": "Anchor", "transform": {"position": [0, 50, 0]}},
  {"name": "UI", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Back", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
  {"name": "Floor", "layer": 14, "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]})" +
           objects + "\n]}";
}

/// A loaded dock scene, shown and in state Playing, with one finger.
struct DockScene {
    platform::testing::TestWorld world;
    platform::testing::ScriptedPointer finger{world, 0};
    platform::Scene* scene = nullptr;

    DockScene(const std::string& startingLocation, const std::string& buttons, const std::string& objects,
              int positionDelta = 1, platform::testing::TestWorldOptions options = {})
        : world(options), finger(world, 0) {
        platform::Registry& registry = platform::testing::SceneDataOf(world.GetWorld()).Components();
        RegisterCharacterTestTypes(registry);
        scene = &world.LoadSceneText(DockSceneJson(startingLocation, buttons, objects, positionDelta));
        // The starting location is shown at the end of the third frame.
        world.Step(3);
        Get<GameManager>("Manager").SetGameState(GameState::Playing);
        world.Step(1);
    }

    SceneObject& Find(std::string_view path) { return world.FindIn(scene, path); }
    template <class T>
    T& Get(std::string_view path) {
        const Ref<T> found = Find(path).GetComponent<T>();
        if (!found) ADD_FAILURE() << "no component of that type at " << path;
        return *found;
    }
    CharacterSelectionDock& Dock() { return Get<CharacterSelectionDock>("Rig/Dock/Bottom/Bar"); }
    CharacterSelectionDockSlider& Slider() { return Get<CharacterSelectionDockSlider>("Rig/Dock/Bottom/Bar/Grip"); }
    CharacterSelectionButton& Button(std::string_view name) {
        return Get<CharacterSelectionButton>("Rig/Dock/Bottom/Bar/Characters/" + std::string(name));
    }
    Navigation::LocationNavigationController& Location(std::string_view path) {
        return Get<Navigation::LocationNavigationController>(path);
    }
    Navigation::SceneNavigationController& Navigation() {
        return Get<Navigation::SceneNavigationController>("Navigation");
    }
    platform::Camera& Camera() { return Get<platform::Camera>("Rig"); }
    platform::Node& Group() { return Find("Rig/Dock/Bottom/Bar/Characters").GetNode(); }

    /// The character named name wherever it is now (the dock and seats re-parent characters).
    CharacterProperty& Character(std::string_view name) {
        for (platform::SceneObject* root : scene->Roots()) {
            if (platform::SceneObject* found = CharacterRoom::Named(*root, name)) {
                return *found->GetComponent<CharacterProperty>();
            }
        }
        ADD_FAILURE() << "no character " << name;
        return *world.Spawn("Missing").AddComponent<CharacterProperty>();
    }
    /// Names of the characters a location lists, in order, each followed by a space.
    std::string Listed(std::string_view location) {
        std::string names;
        for (const Ref<CharacterProperty>& c : Location(location).locationCharacters()) {
            names += c ? c->Object().Name() + " " : "(gone) ";
        }
        return names;
    }
    /// Names of the buttons in the row, in order, each followed by a space.
    std::string Row() {
        std::string names;
        for (const Ref<CharacterSelectionButton>& b : Dock().activeButtons()) names += b->Object().Name() + " ";
        return names;
    }

    /// Where a world point is on the screen.
    Vec2 ScreenOfPoint(Vec3 world) { return Vec2(Camera().WorldToScreenPoint(world)); }
    /// The screen point of a button's touch area.
    Vec2 ScreenOfButton(std::string_view name) {
        return ScreenOfPoint(Button(name).touchDetector()->GetNode().Position());
    }
    /// The screen point of the handle's touch area (its visible top part).
    Vec2 HandlePoint() {
        const platform::Node& handle = Find("Rig/Dock/Bottom/Bar/Grip/Handle").GetNode();
        return ScreenOfPoint(handle.TransformPoint({0.0f, 0.3f, 0.0f}));
    }
    /// Presses on the handle and moves 20 pixels up, past the drag threshold: the bar's drag begins
    /// there, and later moves carry it.
    void BeginBarDrag() {
        finger.Press(HandlePoint());
        finger.MoveTo(finger.Position() + Vec2(0.0f, 20.0f), 1);
    }
    /// Opens the bar and lets it settle.
    void Open() {
        Slider().OpenDock();
        world.Step(30);
    }
    /// How many times clip (a file name such as "OpenWindow.wav") started playing so far.
    int Plays(std::string_view clip) {
        int count = 0;
        for (const auto& e : world->Service<platform::AudioService>()->Recorder()->Plays()) {
            if (e.clip.find(clip) != std::string::npos) ++count;
        }
        return count;
    }
    /// Steps frames with the finger pressed and still, so a dragged body catches up with it.
    void Hold(int frames) {
        for (int i = 0; i < frames; ++i) finger.MoveTo(finger.Position(), 1);
    }
};

}  // namespace Kestrova::Quennet::testing
