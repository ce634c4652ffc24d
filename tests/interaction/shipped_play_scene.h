#pragma once
// The shipped start and play scenes, launched as the game launches them and played through the
// title's play button and the first-play introduction, with fingers that find what they touch by
// name and type (never by a position taken from the room's layout).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "interaction/interactable.h"
#include "interaction/receiver_storage.h"
#include "interaction/storable_property.h"
#include "navigation/navigation_context.h"
#include "platform/canvas/button.h"
#include "platform/input/event_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "support/scene_text.h"
#include "support/scripted_pointer.h"
#include "support/test_world.h"
#include "ui/kestrova_curtain.h"
#include "ui/ui_controller.h"

namespace Kestrova::Quennet::testing {

class ShippedPlayScene {
public:
    /// options give the window's shape (1280 x 720 unless said otherwise).
    explicit ShippedPlayScene(platform::testing::TestWorldOptions options = {}) : world(options) {
        platform::testing::SceneDataOf(world.GetWorld());
        const platform::Ref<platform::AsyncOperation> start =
            world->Scenes().LoadSceneAsync("Start");
        StepUntil([&] { return start->Done(); }, 1.0);
        // The title comes when the logo ends; the play scene activates in the frame after.
        StepUntil([] { return GameManager::instance()->gameState() == GameState::GameTitle; },
                  20.0);
        world.Step(1);
        for (platform::Scene* scene : world->Scenes().LoadedScenes()) {
            if (scene->Name() == "Play") play = scene;
        }
        if (play == nullptr) {
            ADD_FAILURE() << "the play scene did not load";
            return;
        }
        platform::SceneObject* button = play->FindByPath("Interface/Title/PlayButton");
        if (button == nullptr) {
            ADD_FAILURE() << "no play button";
            return;
        }
        button->GetComponent<platform::Button>()->Click();
        StepUntil([] { return GameManager::instance()->gameState() == GameState::Playing; }, 20.0);
        StepUntil(
            [] {
                return !UIController::instance()->curtain->curtainRootGroup->Object().ActiveSelf();
            },
            10.0);
        EXPECT_EQ(GameManager::instance()->gameState(), GameState::Playing);
    }

    /// Steps until done() holds, at most seconds of game time; true when it holds.
    template <class F>
    bool StepUntil(F done, double seconds) {
        for (double t = 0.0; t < seconds; t += 0.02) {
            if (done()) return true;
            world.Step(1);
        }
        return done();
    }

    /// Every T in the play scene, inactive ones too, in hierarchy order.
    template <class T>
    std::vector<platform::Ref<T>> All() const {
        std::vector<platform::Ref<T>> found;
        if (play == nullptr) return found;
        for (platform::SceneObject* root : play->Roots())
            root->GetComponentsInChildren<T>(found, true);
        return found;
    }

    platform::Camera& Camera() {
        return *Navigation::SceneNavigationController::instance()->mainCamera;
    }
    Navigation::LocationNavigationController& Location() {
        return *Navigation::SceneNavigationController::instance()->actualLocation();
    }
    platform::Vec2 ScreenOf(platform::Vec3 world) {
        const platform::Vec3 p = Camera().WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    /// Where a finger picks the object up: the middle of its touch detector.
    platform::Vec2 TouchPointOf(const Interactable& interactable) {
        return ScreenOf(interactable.touchDetector()->Bounds().Center());
    }
    /// Where a finger holds a dragged object so that it hangs over the collider (the object is held
    /// 6% of the screen height above the finger).
    platform::Vec2 HoldPointOver(const platform::Collider& collider) {
        return ScreenOf(collider.Bounds().Center()) -
               platform::Vec2(0.0f, 0.06f * world->Settings().screenHeight);
    }
    /// What a touch at screen lands on: the object hit, or nullptr.
    platform::SceneObject* TouchedAt(platform::Vec2 screen) {
        platform::RaycastResult hit;
        if (!platform::EventSystem::Of(world.GetWorld()).Raycast(screen, hit)) return nullptr;
        return hit.object.Get();
    }

    /// A screen point over the room's surfaces where a held object hangs over no receiver and a
    /// touch lands on the surface itself: of those, the one farthest from every interactable.
    platform::Vec2 FreeDropPoint() {
        if (freePoints_.empty()) FindFreePoints();
        if (freePoints_.empty()) {
            ADD_FAILURE() << "no free spot in the room";
            return {640.0f, 200.0f};
        }
        const std::vector<platform::Ref<Interactable>> interactables = All<Interactable>();
        const FreePoint* best = &freePoints_.front();
        float bestDistance = -1.0f;
        for (const FreePoint& point : freePoints_) {
            float nearest = 1e9f;
            for (const platform::Ref<Interactable>& i : interactables) {
                const platform::Vec3 d = i->GetNode().Position() - point.world;
                nearest = std::min(nearest, std::sqrt(d.x * d.x + d.z * d.z));
            }
            if (nearest > bestDistance) {
                bestDistance = nearest;
                best = &point;
            }
        }
        return best->screen;
    }

    /// Moves whatever lies in front of the interactable out of the way, so a touch reaches it.
    void Uncover(const Interactable& interactable) {
        for (int tries = 0; tries < 4; ++tries) {
            const platform::SceneObject* touched = TouchedAt(TouchPointOf(interactable));
            if (touched == nullptr || touched->GetNode().IsChildOf(interactable.GetNode())) return;
            const platform::Ref<Interactable> cover = touched->GetComponentInParent<Interactable>();
            if (!cover) return;
            Carry(TouchPointOf(*cover), FreeDropPoint());
            world.StepSeconds(1.0);
        }
    }

    /// Presses at from, carries whatever it picks up to to, lets it settle over the spot, wiggles
    /// so the receivers under it are found again, and lets go.
    void Carry(platform::Vec2 from, platform::Vec2 to) {
        finger.Press(from);
        finger.MoveTo(to, 12);
        world.Step(15);
        finger.MoveTo(to + platform::Vec2(2.0f, 0.0f), 1);
        finger.MoveTo(to, 1);
        finger.Release();
        world.Step(10);
    }

    /// The play scene's object at path (a failure, and a stand-in, when there is none).
    platform::SceneObject& Find(const std::string& path) { return world.FindIn(play, path); }
    Navigation::SceneNavigationController& Navigation() {
        return *Navigation::SceneNavigationController::instance();
    }

    /// Where on screen a touch lands on target first: of points spread over each of its colliders
    /// (its own first), the first (from the middle out) whose touch lands on what lands(hit) accepts;
    /// nullopt if none.
    template <class Lands>
    std::optional<platform::Vec2> TouchPointOn(platform::SceneObject& target, Lands lands) {
        std::vector<platform::Ref<platform::Collider>> colliders;
        target.GetComponentsInChildren<platform::Collider>(colliders);
        const platform::WorldSettings& screen = world->Settings();
        for (const platform::Ref<platform::Collider>& collider : colliders) {
            const platform::WorldBounds bounds = collider->Bounds();
            const platform::Vec3 half = 0.35f * (bounds.max - bounds.min);
            for (const float fy : {0.0f, 1.0f, -1.0f}) {
                for (const float fx : {0.0f, 1.0f, -1.0f}) {
                    for (const float fz : {0.0f, -1.0f, 1.0f}) {
                        const platform::Vec2 at = ScreenOf(bounds.Center() + half * platform::Vec3(fx, fy, fz));
                        if (at.x <= 0.0f || at.y <= 0.0f || at.x >= screen.screenWidth || at.y >= screen.screenHeight) continue;
                        const platform::SceneObject* hit = TouchedAt(at);
                        if (hit != nullptr && lands(*hit)) return at;
                    }
                }
            }
        }
        return std::nullopt;
    }
    /// Where a touch lands on the button at path or one of its parts.
    std::optional<platform::Vec2> TouchPointOf(const std::string& path) {
        platform::SceneObject& button = Find(path);
        return TouchPointOn(button, [&](const platform::SceneObject& hit) { return hit.GetNode().IsChildOf(button.GetNode()); });
    }

    /// Drags the view along (the world follows the finger) towards target until reach() gives a
    /// point where a touch lands on it; that point, or nullopt when it never shows. The drags keep
    /// the way they start in, to the end of a room or round the street's closed path.
    template <class Reach>
    std::optional<platform::Vec2> DragTowards(const platform::SceneObject& target, Reach reach) {
        std::optional<platform::Vec2> at = reach();
        const platform::WorldSettings& screen = world->Settings();
        const platform::Vec2 middle(0.5f * screen.screenWidth, 0.3f * screen.screenHeight);
        const platform::Node& rig = *Navigation().cameraTransform;
        const float side = glm::dot(target.GetNode().Position() - rig.Position(), rig.Right());
        const float way = side > 0.0f ? -1.0f : 1.0f;
        for (int drag = 0; drag < 60 && !at.has_value(); ++drag) {
            finger.Drag(middle, middle + platform::Vec2(way * 0.3f * screen.screenWidth, 0.0f), 12);
            world.StepSeconds(0.5);
            at = reach();
        }
        return at;
    }

    /// Taps the button at path as a child would, on screen where a touch reaches it (dragging the
    /// view along the street until it shows), and plays the move to its end, calling eachStep()
    /// after every frame of it.
    template <class EachStep = void (*)()>
    void Take(const std::string& path, EachStep eachStep = [] {}) {
        const std::optional<platform::Vec2> at = DragTowards(Find(path), [&] { return TouchPointOf(path); });
        if (!at.has_value()) {
            const platform::Ref<platform::Collider> collider = Find(path).GetComponent<platform::Collider>();
            const platform::SceneObject* hit = collider ? TouchedAt(ScreenOf(collider->Bounds().Center())) : nullptr;
            FAIL() << path << " cannot be touched from where the camera is; its middle is under "
                   << (hit != nullptr ? hit->Path() : std::string("nothing"));
        }
        finger.Tap(*at);
        ASSERT_TRUE(Navigation().isNavigating()) << path << " started no move";
        ASSERT_TRUE(StepUntil([&] { eachStep(); return !Navigation().isNavigating(); }, 10.0)) << path << " never arrived";
        world.StepSeconds(1.0);
    }

    platform::testing::TestWorld world;
    platform::testing::ScriptedPointer finger{world, 0};
    platform::Scene* play = nullptr;

private:
    void FindFreePoints() {
        platform::Physics* physics = world->Service<platform::Physics>();
        const platform::WorldSettings& screen = world->Settings();
        const platform::Vec3 eye =
            Navigation::SceneNavigationController::instance()->cameraTransform->Position();
        for (int row = 2; row < 12; ++row) {
            for (int column = 2; column < 31; ++column) {
                const platform::Vec2 point(screen.screenWidth * column / 32.0f,
                                           screen.screenHeight * row / 24.0f);
                platform::RaycastResult touched;
                if (!platform::EventSystem::Of(world.GetWorld()).Raycast(point, touched) ||
                    !touched.object || touched.object->Layer() != Interactable::surfaceLayer) {
                    continue;
                }
                const platform::Ray ray = Camera().ScreenPointToRay(
                    point + platform::Vec2(0.0f, 0.06f * screen.screenHeight));
                std::array<platform::RaycastHit, 4> hits{};
                const platform::PhysicsQuery query{
                    .origin = eye,
                    .direction = ray.direction,
                    .maxDistance = 30.0f,
                    .layerMask = Interactable::layerMaskForReceiversRaycast};
                if (physics->SphereCastAll(query, 0.8f, hits) == 0)
                    freePoints_.push_back({point, touched.worldPosition});
            }
        }
    }

    struct FreePoint {
        platform::Vec2 screen;
        platform::Vec3 world;  // where a touch there lands
    };
    std::vector<FreePoint> freePoints_;
};

}  // namespace Kestrova::Quennet::testing
