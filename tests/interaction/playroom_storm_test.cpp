// A storm of touches over the shipped play room: several fingers pressing, dragging, flinging,
// tapping and letting go at random, with the back key and trips to the title in between. Whatever
// happens, no toy is lost: afterwards every interactable still exists, is inside its room and is at
// rest. The length is simulated seconds from DOVREL_STORM_SECONDS (scripts/soak runs an hour) and
// the script is seeded from DOVREL_STORM_SEED, so a failure replays exactly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "characters/character_property.h"
#include "dock/character_selection_button.h"
#include "interaction/shipped_play_scene.h"
#include "platform/animation/animator.h"
#include "platform/math/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "ui/game_ui_manager.h"

namespace Kestrova::Quennet::testing {
namespace {

double EnvNumber(const char* name, double fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    return end != text && value > 0.0 ? value : fallback;
}

/// The fingers of the storm, fed straight into the event system so that several act in one frame.
class Storm {
public:
    Storm(ShippedPlayScene& game, std::uint64_t seed) : game_(game), random_(seed) {
        interactables_ = game.All<Interactable>();
    }

    /// One frame of random touches, then the frame itself.
    void Frame() {
        platform::EventSystem& events = platform::EventSystem::Of(game_.world.GetWorld());
        const platform::WorldSettings& screen = game_.world->Settings();
        for (int finger = 0; finger < kFingers; ++finger) {
            Finger& f = fingers_[finger];
            const float roll = random_.Value();
            if (!f.down) {
                if (roll < 0.06f) {
                    f.at = random_.Value() < 0.7f
                               ? SomeToy()
                               : platform::Vec2(random_.Range(0.0f, float(screen.screenWidth)),
                                                random_.Range(0.0f, float(screen.screenHeight)));
                    events.Press(finger, f.at);
                    f.down = true;
                }
                continue;
            }
            if (roll < 0.04f) {
                events.Release(
                    finger);  // a tap when it never moved, a put-down or a throw otherwise
                f.down = false;
            } else if (roll < 0.08f) {
                f.at += platform::Vec2(random_.Range(-400.0f, 400.0f),
                                       random_.Range(-250.0f, 250.0f));  // a fling
                events.Move(finger, f.at);
            } else if (roll < 0.7f) {
                f.at += platform::Vec2(random_.Range(-25.0f, 25.0f), random_.Range(-15.0f, 15.0f));
                events.Move(finger, f.at);
            }
        }
        const float roll = random_.Value();
        if (roll < 0.002f) {
            events.PressBack();
        } else if (roll < 0.003f) {
            GameUIManager::instance()->OnTapOnHomeButton();
        }
        if (GameManager::instance()->gameState() == GameState::GameTitle &&
            random_.Value() < 0.02f) {
            game_.play->FindByPath("Interface/Title/PlayButton")
                ->GetComponent<platform::Button>()
                ->Click();
        }
        game_.world.Step(1);
    }

    /// Lifts every finger and goes back to play.
    void Calm() {
        platform::EventSystem& events = platform::EventSystem::Of(game_.world.GetWorld());
        for (int finger = 0; finger < kFingers; ++finger) {
            if (fingers_[finger].down) events.Release(finger);
            fingers_[finger].down = false;
        }
        game_.world.Step(1);
        if (GameManager::instance()->gameState() != GameState::Playing) {
            game_.play->FindByPath("Interface/Title/PlayButton")
                ->GetComponent<platform::Button>()
                ->Click();
        }
    }

    const std::vector<platform::Ref<Interactable>>& Interactables() const { return interactables_; }

private:
    static constexpr int kFingers = 3;
    struct Finger {
        bool down = false;
        platform::Vec2 at{0.0f};
    };

    platform::Vec2 SomeToy() {
        const platform::Ref<Interactable>& toy = interactables_[static_cast<std::size_t>(
            random_.RangeExclusive(0, static_cast<int>(interactables_.size())))];
        return toy ? game_.TouchPointOf(*toy) : platform::Vec2(640.0f, 360.0f);
    }

    ShippedPlayScene& game_;
    platform::Random random_;
    Finger fingers_[kFingers];
    std::vector<platform::Ref<Interactable>> interactables_;
};

/// A room's extent: every surface (floor, table, walls) of the location.
platform::WorldBounds RoomBounds(const Navigation::LocationNavigationController& location) {
    std::vector<platform::Ref<platform::Collider>> colliders;
    location.Object().GetComponentsInChildren<platform::Collider>(colliders, /*includeInactive=*/true);
    platform::WorldBounds room{.min = platform::Vec3(1e9f), .max = platform::Vec3(-1e9f)};
    for (const platform::Ref<platform::Collider>& c : colliders) {
        if (c->Object().Layer() != Interactable::surfaceLayer) continue;
        const platform::WorldBounds b = c->Bounds();
        room.min = glm::min(room.min, b.min);
        room.max = glm::max(room.max, b.max);
    }
    return room;
}

/// True when a solid collider of something an animation moves (a seat that rocks, a character and
/// its rider) touches the interactable's own solid colliders.
bool RestsOnSomethingAnimated(ShippedPlayScene& game, const Interactable& toy) {
    platform::Physics& physics = *game.world->Service<platform::Physics>();
    std::vector<platform::Ref<platform::Collider>> own;
    toy.Object().GetComponentsInChildren<platform::Collider>(own, false);
    std::array<platform::Ref<platform::Collider>, 16> touching{};
    for (const platform::Ref<platform::Collider>& mine : own) {
        if (mine->IsTrigger()) continue;
        const platform::WorldBounds bounds = mine->Bounds();
        const platform::Vec3 half = 0.5f * (bounds.max - bounds.min) + platform::Vec3(0.02f);
        const int count = physics.OverlapBox(bounds.Center(), half, platform::Quat(1.0f, 0.0f, 0.0f, 0.0f),
                                             platform::kAllLayers, touching);
        for (int i = 0; i < count; ++i) {
            const platform::Collider* other = touching[static_cast<std::size_t>(i)].Get();
            if (other == nullptr || other->IsTrigger() || other->GetNode().IsChildOf(toy.GetNode())) continue;
            if (other->Object().GetComponentInParent<platform::Animator>()) return true;
        }
    }
    return false;
}

TEST(PlayroomStormTest, AfterAStormOfTouchesEveryToyIsStillThereInsideTheRoomAndAtRest) {
    const double seconds = EnvNumber("DOVREL_STORM_SECONDS", 180.0);
    const auto seed = static_cast<std::uint64_t>(EnvNumber("DOVREL_STORM_SEED", 20240611.0));
    ShippedPlayScene game;
    ASSERT_EQ(GameManager::instance()->gameState(), GameState::Playing);
    Storm storm(game, seed);
    ASSERT_GE(storm.Interactables().size(), 10u);
    const int frames = static_cast<int>(seconds / 0.02);
    for (int frame = 0; frame < frames; ++frame) storm.Frame();
    storm.Calm();
    game.world.StepSeconds(8.0);

    ASSERT_EQ(GameManager::instance()->gameState(), GameState::Playing);
    for (const platform::Ref<Interactable>& toy : storm.Interactables()) {
        ASSERT_TRUE(toy) << "an interactable was destroyed (seed " << seed << ")";
        const std::string name = toy->Object().Path() + " (seed " + std::to_string(seed) + ")";
        // A character shown in the open dock (one elsewhere, or one dropped onto it) waits in its button.
        if (const CharacterProperty* character = toy->character().Get(); character != nullptr && character->isCharacterInDock()) {
            const auto* button = dynamic_cast<const CharacterSelectionButton*>(character->selectionButton.Get());
            ASSERT_NE(button, nullptr) << name << " is in the dock without a button";
            EXPECT_TRUE(character->GetNode().IsChildOf(*button->view())) << name << " is in the dock but not in its button";
            continue;
        }
        // Characters wait in the other places of the scene; each toy is checked in its own.
        const platform::Ref<Navigation::LocationNavigationController> location =
            toy->Object().GetComponentInParent<Navigation::LocationNavigationController>();
        ASSERT_TRUE(location) << name << " is in no location";
        const platform::WorldBounds room = RoomBounds(*location);
        const platform::Vec3 at = toy->GetNode().Position();
        EXPECT_TRUE(at.x >= room.min.x - 0.5f && at.x <= room.max.x + 0.5f &&
                    at.z >= room.min.z - 0.5f && at.z <= room.max.z + 0.5f &&
                    at.y >= room.min.y - 0.5f && at.y <= room.max.y + 1.0f)
            << name << " is outside the room at " << at.x << ", " << at.y << ", " << at.z;
        EXPECT_FALSE(toy->isDragging()) << name;
        const platform::Rigidbody& body = *toy->interactableRigidbody();
        // A hidden place's bodies are not simulated, so only what is in view must have come to rest;
        // and what lies on something an animation moves (the rider of the rocking duck) moves with it.
        if (!body.IsKinematic() && toy->Object().ActiveInHierarchy() && !RestsOnSomethingAnimated(game, *toy)) {
            EXPECT_LT(glm::length(body.Velocity()), 0.05f) << name << " is still moving at " << at.x << ", " << at.y << ", " << at.z;
            EXPECT_LT(glm::length(body.AngularVelocity()), 0.1f) << name << " is still turning";
        }
    }
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
