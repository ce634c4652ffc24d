#pragma once
// A small play scene for the navigation tests: the managers, a camera rig with the touch ray
// caster and the carrier of moves, the navigation and camera controllers, a camera path, the
// curtain, the back button and the day/night selector, and locations built from scene text.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camera/ambient_light.h"
#include "camera/camera_path.h"
#include "core/game_manager.h"
#include "interaction/interactable.h"
#include "navigation/navigation_context.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/rect_transform.h"
#include "platform/device/device_service.h"
#include "platform/input/event_system.h"
#include "platform/input/raycasters.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "support/scene_text.h"
#include "support/scripted_pointer.h"
#include "support/test_world.h"

namespace Kestrova::Quennet::Navigation::testing {

using platform::Ref;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

/// A location object: its controller (with settings spliced in), more components and children
/// spliced in after it and after its "Interactables" group (each starting with a comma).
inline std::string LocationJson(const std::string& name, Vec3 position, const std::string& settings = "",
                                const std::string& children = "", const std::string& components = "") {
    std::ostringstream json;
    json << R"({"name": ")" << name << R"(", "transform": {"position": [)" << position.x << ", " << position.y << ", "
         << position.z << R"(]},
   "components": [{"type": "LocationNavigationController")" << settings << "}" << components << R"(],
   "children": [{"name": "Interactables"})" << children << "]}";
    return json.str();
}

/// A draggable 1-unit box with the children an interactable relies on; components spliced in.
inline std::string CrateJson(const std::string& name, Vec3 position, const std::string& components = "") {
    std::ostringstream json;
    json << R"({"name": ")" << name << R"(", "transform": {"position": [)" << position.x << ", " << position.y << ", "
         << position.z << R"(]},
   "components": [{"type": "Rigidbody", "constraints": 112}, {"type": "Interactable"})" << components << R"(],
   "children": [
     {"name": "View"},
     {"name": "SurfaceCollider", "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]},
     {"name": "BetweenInteractablesCollider", "components": [{"type": "BoxCollider", "size": [0.9, 0.9, 0.9]}]},
     {"name": "TouchDetector", "layer": 8, "components": [{"type": "BoxCollider", "size": [1.2, 1.2, 1.2], "isTrigger": true}]}]})";
    return json.str();
}

/// The managers, the rig at (0, 2, -10) looking along +Z carrying the common group 6 units ahead,
/// navigation starting in startingLocation, a four-point camera path around the rig, the curtain
/// (closed), the back button and the selector. objects are spliced into the root list (each
/// starting with a comma).
inline std::string NavigationSceneJson(const std::string& startingLocation, const std::string& objects) {
    return R"({"objects": [
  {"name": "Manager", "components": [{"type": "GameManager", "soundKit": "Kit", "analyticsKit": "Manager"},
                                     {"type": "AnalyticsKit"}]},
  {"name": "Kit", "components": [{"type": "SoundKit"}]},
  {"name": "Interface", "components": [{"type": "UIController"}]},
  {"name": "Game", "components": [
    {"type": "GameDelegate", "touchRaycaster": "Rig", "mainCamera": "Rig"},
    {"type": "SceneSound", "ChangeRoom": "sounds/ChangeRoom.wav", "OnTapSound": "sounds/OnTapSound.wav",
     "OnDrag": "sounds/OnDrag.wav", "OnDrop": "sounds/OnDrop.wav"},
    {"type": "GameUIManager", "backLocationButton": "UI/Back", "ambientLightSelector": "UI/Selector"}]},
  {"name": "Rig", "transform": {"position": [0, 2, -10]},
   "components": [{"type": "Camera"}, {"type": "PhysicsRaycaster3D", "eventMask": 257}],
   "children": [{"name": "Carrier", "transform": {"position": [0, 0, 6]}, "components": [{"type": "SceneCommonGroup"}]}]},
  {"name": "Navigation", "components": [
    {"type": "SceneNavigationController", "cameraTransform": "Rig", "mainCamera": "Rig",
     "startingLocation": ")" +
           startingLocation + R"(", "sceneCommonGroup": "Rig/Carrier", "locationCurtain": "UI/Curtain",
     "backToLocationGlobalDetector": "Anchor"},
    {"type": "CameraNavigationController", "cameraPath": "Path"}]},
  {"name": "Path", "components": [{"type": "CP_CameraPath", "points": [
    {"position": [-8, 2, -10]}, {"position": [0, 2, -10]}, {"position": [8, 2, -10]}, {"position": [0, 2, -16]}]}]},
  {"name": "Anchor", "transform": {"position": [0, 50, 0]}},
  {"name": "Light", "components": [{"type": "Light", "intensity": 1}]},
  {"name": "UI", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Curtain", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
                                       {"type": "Image", "color": "#202840"}]},
    {"name": "Back", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                     "anchoredPosition": [0, -20], "sizeDelta": [120, 120]}, {"type": "Image"},
                                    {"type": "BackLocationButtonTap", "buttonImage": "UI/Back"}]},
    {"name": "Selector", "components": [{"type": "RectTransform"}, {"type": "AmbientLightSelectionUI",
                                        "mainGroup": "UI/Selector", "ambientLight": "UI/Selector"},
                                        {"type": "AmbientLight"}]}]},
  {"name": "Floor", "layer": 14, "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]})" +
           objects + "\n]}";
}

/// A loaded navigation scene, shown and in state Playing, with one finger.
struct NavigationScene {
    platform::testing::TestWorld world;
    platform::testing::ScriptedPointer finger{world, 0};
    platform::Scene* scene = nullptr;

    /// registerTestTypes adds the test's own component classes before the scene is read.
    explicit NavigationScene(const std::string& startingLocation, const std::string& objects,
                             void (*registerTestTypes)(platform::Registry&) = nullptr,
                             platform::testing::TestWorldOptions options = {})
        : world(options), finger(world, 0) {
        platform::Registry& registry = platform::testing::SceneDataOf(world.GetWorld()).Components();
        if (registerTestTypes != nullptr) registerTestTypes(registry);
        scene = &world.LoadSceneText(NavigationSceneJson(startingLocation, objects));
        // The starting location is shown at the end of the third frame.
        world.Step(3);
        Manager().SetGameState(GameState::Playing);
        world.Step(1);
    }

    /// The object at path; a test failure (and a stand-in object) when there is none.
    SceneObject& Find(std::string_view path) { return world.FindIn(scene, path); }
    template <class T>
    T& Get(std::string_view path) {
        const Ref<T> found = Find(path).GetComponent<T>();
        if (!found) ADD_FAILURE() << "no component of that type at " << path;
        return *found;
    }
    GameManager& Manager() { return Get<GameManager>("Manager"); }
    SceneNavigationController& Navigation() { return Get<SceneNavigationController>("Navigation"); }
    CameraNavigationController& CameraNavigation() { return Get<CameraNavigationController>("Navigation"); }
    LocationNavigationController& Location(std::string_view path) { return Get<LocationNavigationController>(path); }
    platform::Node& Rig() { return Find("Rig").GetNode(); }
    platform::Camera& Camera() { return Get<platform::Camera>("Rig"); }
    platform::PhysicsRaycaster3D& Raycaster() { return Get<platform::PhysicsRaycaster3D>("Rig"); }
    platform::Image& Curtain() { return Get<platform::Image>("UI/Curtain"); }
    CP_CameraPath& Path() { return Get<CP_CameraPath>("Path"); }
    bool Active(std::string_view path) { return Find(path).ActiveInHierarchy(); }

    /// Where the object's node is on the screen.
    Vec2 ScreenOf(std::string_view path) {
        return platform::testing::ScriptedPointer::ScreenPointOf(Find(path), Camera());
    }
    void Tap(std::string_view path) { finger.Tap(ScreenOf(path)); }
    /// The screen centre of an interface element.
    Vec2 UiCentre(std::string_view path) {
        Vec3 corners[4];
        Get<platform::RectTransform>(path).WorldCorners(corners);
        return Vec2(corners[0] + corners[2]) * 0.5f;
    }
    /// Presses on the object and moves far enough to begin its drag.
    void BeginDrag(std::string_view path) {
        const Vec2 at = ScreenOf(path);
        finger.Press(at);
        finger.MoveTo(at + Vec2(platform::EventSystem::Of(world.GetWorld()).DragThreshold() * 2.0f, 0.0f), 1);
    }
    /// Steps until the move under way is over (at most frames frames); false when it is not.
    bool FinishMove(int frames = 300) {
        for (int i = 0; i < frames && Navigation().isNavigating(); ++i) world.Step(1);
        return !Navigation().isNavigating();
    }
    /// The analytics lines written so far.
    std::vector<std::string> AnalyticsLines() {
        std::ifstream in(world->Service<platform::DeviceService>()->Analytics().FilePath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

}  // namespace Kestrova::Quennet::Navigation::testing
