#pragma once
// The scripted first-play introduction: a character walks in through a door while the camera flies
// along, then play begins.
#include "platform/audio/audio_clip.h"
#include "platform/data/asset.h"
#include "platform/data/registry.h"
#include "platform/scene/component.h"

namespace platform {
class Animator;
class World;
}  // namespace platform

namespace Kestrova::Quennet {

class CP_CameraPath;
class CharacterSelectionDockSlider;
namespace Navigation {
class LocationNavigationController;
}

/// Runs once per play-scene load, in state Intro; its end (from the camera flight) starts play.
class Introduction final : public platform::Component {
public:
    static void Describe(platform::Schema<Introduction>& s);

    /// Finds the character's animator and holds the camera flight.
    void Awake() override;
    /// Puts the path and the camera at the introduction's start and hides the dock below the
    /// screen; when the introduction ran in an earlier play, removes its objects instead and stands
    /// the character where its walk ends.
    void Start() override;

    /// Starts the flight, the letterbox bars, the door and the character's walk (its legs start
    /// with its steps, 3 s in).
    void ShowIntroduction();
    /// Hides the bars (which sets Playing), puts the dock's buttons away and slides the closed dock
    /// in, removes the introduction's objects, tells the navigation that the current place has
    /// been entered and stops the flight.
    void EndIntroduction();

    /// Where the camera waits for the introduction, and how it is turned (Euler degrees).
    static constexpr platform::Vec3 kCameraStart{-36.0f, 1.0f, -11.5f};
    static constexpr platform::Vec3 kCameraStartEuler{-4.0f, 66.0f, 0.0f};
    /// The camera path's point index the introduction starts from.
    static constexpr float kPathStart = 19.69f;

    platform::Ref<platform::Animator> cameraAnimator;
    platform::Ref<platform::Node> cameraTransform;
    platform::Ref<CP_CameraPath> cameraPath;
    platform::Ref<CharacterSelectionDockSlider> dockSlider;
    platform::Ref<platform::SceneObject> introductionGroup;
    platform::Ref<platform::Node> character;
    platform::Ref<platform::Node> locationDoor;
    platform::Asset<platform::AudioClip> closeDoorClip;
    /// The place the introduction shows when it is not the one play starts in: shown while the
    /// introduction runs; entering the starting place at the end hides it again.
    platform::Ref<Navigation::LocationNavigationController> introductionLocation;
    /// Where the character's walk ends, as its local z; it stands there in every later play too.
    float walkEndZ = 37.0f;

private:
    void PlayCloseDoor();
    void StartWalking();
    void OnCharacterArrived();

    platform::Ref<platform::Animator> characterAnimator_;
};

/// True once the introduction has run in an earlier play on this device ("IntroductionShown").
bool IntroductionAlreadyShown(platform::World& world);
/// Remembers that the introduction has run.
void RememberIntroductionShown(platform::World& world);

/// Sits on the camera's animated object and ends the introduction from the flight's last event.
class CameraIntroHelper final : public platform::Component {
public:
    static void Describe(platform::Schema<CameraIntroHelper>& s);
    /// Called by the camera flight animation at its end.
    void OnCameraIntroductionEnded();
    platform::Ref<Introduction> introduction;
};

}  // namespace Kestrova::Quennet
