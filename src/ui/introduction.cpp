/*
 * Plays the first-run scene and hands over to normal play. Start either prepares the opening pose
 * or, when the stored preference says it already ran, clears the scene's objects away.
 * ShowIntroduction then launches the camera flight, door and walk in parallel on fixed delays, and
 * nothing here waits for them as a group. The end comes from the flight itself: its last event
 * reaches CameraIntroHelper, which calls EndIntroduction. Scene references are tested before use,
 * so a missing one drops its own part of the show.
 */
#include "ui/introduction.h"

#include <array>

#include "camera/camera_path.h"
#include "core/game_manager.h"
#include "core/sound_kit.h"
#include "dock/character_selection_button.h"
#include "dock/character_selection_dock.h"
#include "dock/character_selection_dock_slider.h"
#include "navigation/location_navigation_controller.h"
#include "navigation/scene_navigation_controller.h"
#include "platform/animation/animator.h"
#include "platform/device/device_service.h"
#include "platform/math/euler.h"
#include "platform/math/random.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"
#include "ui/game_ui_manager.h"

namespace Kestrova::Quennet {

namespace {
// Holds 1 once remembered; a device that never stored it reads the default 0, which counts as not
// shown.
constexpr std::string_view kIntroductionShownKey = "IntroductionShown";
// OnCharacterArrived draws an index from this array's size, so a new entry joins the draw without
// other changes. Each name has to match a trigger of the character's animator.
constexpr std::array<const char*, 4> kPoseTriggers{"RandomPose1_Female", "RandomPose2",
                                                   "RandomPose3", "RandomPose4"};
}  // namespace

// Without a device service the answer is false, so the introduction is prepared as on a first
// play.
bool IntroductionAlreadyShown(platform::World& world) {
    auto* device = world.Service<platform::DeviceService>();
    return device != nullptr && device->Preferences().GetInt(kIntroductionShownKey, 0) != 0;
}

// Neither ShowIntroduction nor EndIntroduction calls this, so whoever runs the introduction has to
// store the flag.
void RememberIntroductionShown(platform::World& world) {
    if (auto* device = world.Service<platform::DeviceService>())
        device->Preferences().SetInt(kIntroductionShownKey, 1);
}

void Introduction::Describe(platform::Schema<Introduction>& s) {
    s.Field("cameraAnimator", &Introduction::cameraAnimator,
            "drives the camera flight; off except during the introduction");
    s.Field("cameraTransform", &Introduction::cameraTransform, "the main camera");
    s.Field("cameraPath", &Introduction::cameraPath, "the camera path of the first place");
    s.Field("dockSlider", &Introduction::dockSlider, "the character dock's bar, hidden until the end");
    s.Field("introductionGroup", &Introduction::introductionGroup,
            "everything that exists only for the introduction; destroyed at its end");
    s.Field("character", &Introduction::character, "the walking character");
    s.Field("locationDoor", &Introduction::locationDoor, "the door the character comes through");
    s.Field("closeDoorClip", &Introduction::closeDoorClip, "the door closing");
    s.Field("introductionLocation", &Introduction::introductionLocation,
            "the place the introduction shows, when play starts in another");
    s.Field("walkEndZ", &Introduction::walkEndZ,
            "where the character's walk ends (local z); it stands there in later plays");
    s.Method("ShowIntroduction", &Introduction::ShowIntroduction);
    s.Method("EndIntroduction", &Introduction::EndIntroduction);
}

void Introduction::Awake() {
    if (platform::Node* walker = character.Get())
        characterAnimator_ = walker->Object().GetComponentInChildren<platform::Animator>(true);
    // Kept off so the flight cannot begin before ShowIntroduction switches it on.
    if (platform::Animator* animator = cameraAnimator.Get()) animator->SetEnabled(false);
}

void Introduction::Start() {
    if (IntroductionAlreadyShown(GetWorld())) {
        if (platform::SceneObject* group = introductionGroup.Get()) GetWorld().Destroy(*group);
        if (platform::Node* walker = character.Get()) {
            // Only z is replaced; x and y stay as the scene placed them, which leaves the
            // character where the walk tween would have brought it.
            platform::Vec3 position = walker->LocalPosition();
            position.z = walkEndZ;
            walker->SetLocalPosition(position);
        }
        // Leaving here skips hiding the dock, which matters because only EndIntroduction would
        // bring it back.
        return;
    }
    if (CP_CameraPath* path = cameraPath.Get()) path->SetPositionInPath(kPathStart);
    if (platform::Node* camera = cameraTransform.Get()) {
        camera->SetPositionAndRotation(kCameraStart, platform::Euler(kCameraStartEuler));
    }
    if (CharacterSelectionDockSlider* dock = dockSlider.Get()) dock->HideDockForIntroduction();
}

// Timeline from this call: the door opens from 3 to 4 s and closes from 4 to 5 s with its sound at
// 4.5 s, while the character walks from 3 to 5 s. Without a tween service only the place, the bars
// and the camera flight start.
void Introduction::ShowIntroduction() {
    if (Navigation::LocationNavigationController* place = introductionLocation.Get()) place->SetLocationVisible();
    if (platform::Animator* animator = cameraAnimator.Get()) animator->SetEnabled(true);
    if (platform::Ref<GameUIManager> ui = GameUIManager::instance()) ui->ShowGameIntroBars();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (tweens != nullptr) {
        if (platform::Node* door = locationDoor.Get()) {
            tweens->LocalRotate(*door, platform::Vec3(0.0f, -90.0f, 0.0f),
                                {.duration = 1.0f, .delay = 3.0f});
            // The 4 s delay is the first turn's 3 s delay plus its 1 s duration, so the two tweens
            // follow each other instead of both turning the door. Change them together.
            tweens->LocalRotate(*door, platform::Vec3(0.0f), {.duration = 1.0f, .delay = 4.0f});
        }
        tweens->DelayedCall(*this, 4.5f, &Introduction::PlayCloseDoor, {.unscaled = true});
        if (platform::Node* walker = character.Get()) {
            // Shares the 3 s delay of the move below, so legs and body start together.
            tweens->DelayedCall(*this, 3.0f, &Introduction::StartWalking);
            tweens->LocalMoveZ(*walker, walkEndZ, {.duration = 2.0f, .delay = 3.0f})
                .OnComplete(*this, &Introduction::OnCharacterArrived);
        }
    }
    // Has to follow the enabling above, since Awake left this animator off.
    if (platform::Animator* animator = cameraAnimator.Get()) animator->Play("CameraIntroduction");
}

void Introduction::PlayCloseDoor() {
    const platform::Ref<GameManager> manager = GameManager::instance();
    if (manager && manager->soundKit) manager->soundKit->PlayClip(closeDoorClip);
}

void Introduction::StartWalking() {
    if (platform::Animator* animator = characterAnimator_.Get()) animator->SetBool("IsWalking", true);
}

// Ends the walk cycle before a pose is triggered. With four triggers the draw gives 0 to 3, so the
// index stays inside the array.
void Introduction::OnCharacterArrived() {
    platform::Animator* animator = characterAnimator_.Get();
    if (animator == nullptr) return;
    animator->SetBool("IsWalking", false);
    const int pose =
        GetWorld().GetRandom().RangeExclusive(0, static_cast<int>(kPoseTriggers.size()));
    animator->SetTrigger(kPoseTriggers[static_cast<std::size_t>(pose)]);
}

void Introduction::EndIntroduction() {
    if (platform::Ref<GameUIManager> ui = GameUIManager::instance()) {
        ui->HideGameIntroBars();
        if (CharacterSelectionDock* dock = ui->characterSelectionDock.Get()) {
            for (const platform::Ref<CharacterSelectionButton>& button : dock->characterSelectionButtons()) {
                // The buttons are switched off before the dock slides in below, so it arrives
                // without them; empty references in the list are skipped.
                if (button) button->Object().SetActive(false);
            }
        }
    }
    if (CharacterSelectionDockSlider* dock = dockSlider.Get()) dock->ShowDockAfterIntroduction();
    if (platform::SceneObject* group = introductionGroup.Get()) GetWorld().Destroy(*group);
    if (auto navigation = Navigation::SceneNavigationController::instance())
        navigation->ActualLocationEntered();
    // Puts the animator back in the state Awake gave it, now that the flight is over.
    if (platform::Animator* animator = cameraAnimator.Get()) animator->SetEnabled(false);
}

void CameraIntroHelper::Describe(platform::Schema<CameraIntroHelper>& s) {
    s.Field("introduction", &CameraIntroHelper::introduction, "the introduction to end");
    s.Method("OnCameraIntroductionEnded", &CameraIntroHelper::OnCameraIntroductionEnded);
}

void CameraIntroHelper::OnCameraIntroductionEnded() {
    if (Introduction* intro = introduction.Get()) intro->EndIntroduction();
}

}  // namespace Kestrova::Quennet
