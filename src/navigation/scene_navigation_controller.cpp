/*
 * Carries a move between locations through a start, an end and a delayed finish.
 * NavigationMovementStart locks input and stores the destination, NavigationMovementEnd makes that
 * destination current and enters it, and ActualLocationEntered, called from a timer, closes the
 * move and posts the time spent. They must run in that order, because the end works from the
 * nextLocation_ that the start left. Alongside, one back-transfer receiver is lent to a scene-wide
 * anchor while its location is current and goes home when the next move starts.
 */
#include "navigation/scene_navigation_controller.h"

#include <string>

#include "camera/ambient_light.h"
#include "core/analytics_kit.h"
#include "core/game_manager.h"
#include "dock/character_selection_dock_slider.h"
#include "navigation/navigation_context.h"
#include "navigation/scene_common_group.h"
#include "navigation/transfer_character_to_location.h"
#include "platform/canvas/graphic.h"
#include "platform/input/raycasters.h"
#include "platform/render/camera.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"
#include "ui/game_ui_manager.h"

namespace Kestrova::Quennet::Navigation {

void SceneNavigationController::Describe(platform::Schema<SceneNavigationController>& s) {
    s.Field("cameraTransform", &SceneNavigationController::cameraTransform, "the camera rig, at the scene root");
    s.Field("mainCamera", &SceneNavigationController::mainCamera, "the camera of every screen and world conversion");
    s.Field("startingLocation", &SceneNavigationController::startingLocation, "the location shown when the scene starts");
    s.Field("sceneCommonGroup", &SceneNavigationController::sceneCommonGroup,
            "the group that carries held objects from one location to the next");
    s.Field("locationCurtain", &SceneNavigationController::locationCurtain,
            "full-screen image whose alpha hides the scene during moves (1 hides)");
    s.Field("backToLocationGlobalDetector", &SceneNavigationController::backToLocationGlobalDetector,
            "anchor outside the locations for the current location's back-transfer receiver");
    // The names are registered as strings beside the C++ members, so renaming a member does not
    // rename its entry.
    s.Method("FadeInCurtain", &SceneNavigationController::FadeInCurtain);
    s.Method("FadeOutCurtain", &SceneNavigationController::FadeOutCurtain);
    s.Method("SetNextLocationVisible", &SceneNavigationController::SetNextLocationVisible);
}

// Makes actualLocation_ readable during the frames before ShowStartingLocation runs, although
// nothing has been shown or entered yet.
void SceneNavigationController::Awake() {
    actualLocation_ = startingLocation;
    if (!actualLocation_) {
        platform::Log::Warning("Scene Navigation Controller doesn't have a Starting Location reference", &Object());
    }
    lastPlayingTimestamp_ = platform::Time::GameTime();
}

void SceneNavigationController::Start() {
    // Stays empty when no active dock is found; NavigationMovementStart then skips closing it.
    dockSlider_ = GetWorld().FindFirstActive<CharacterSelectionDockSlider>();
    platform::StartRoutine(*this, &SceneNavigationController::ShowStartingLocationLater);
}

platform::Routine SceneNavigationController::ShowStartingLocationLater() {
    // The locations hide themselves at the end of the first frame; this comes well after.
    co_await platform::WaitEndOfFrame();
    co_await platform::WaitEndOfFrame();
    co_await platform::WaitEndOfFrame();
    // An image at alpha 0 can still be hit by raycasts, so the full-screen curtain is also taken
    // out of them; otherwise it could catch touches meant for the scene.
    if (platform::Image* curtain = locationCurtain.Get()) {
        curtain->SetAlpha(0.0f);
        curtain->raycastTarget = false;
    }
    ShowStartingLocation(startingLocation);
}

// actualLocation_ is set first because the two calls at the end read it rather than the parameter.
// With an empty location, nothing is shown and both calls return early.
void SceneNavigationController::ShowStartingLocation(const platform::Ref<LocationNavigationController>& location) {
    actualLocation_ = location;
    if (LocationNavigationController* shown = location.Get()) {
        shown->SetLocationVisible();
        // Play that begins indoors takes the day/night selector away, as an indoor arrival does.
        SetAmbientLightIndoors(!shown->followPath);
    }
    EnterInActualLocation();
    // Where play begins, too, the receiver waits at the anchor: left in its group it would stand
    // wherever the place keeps it (the middle of the living room), carrying off every character
    // held there for a moment.
    LendBackTransferReceiver();
}

// Does nothing when there is no current location, no group, no anchor or no receiver in the group.
void SceneNavigationController::LendBackTransferReceiver() {
    LocationNavigationController* current = actualLocation_.Get();
    platform::Node* group = current != nullptr ? current->transferCharacterBackGroup.Get() : nullptr;
    platform::Node* anchor = backToLocationGlobalDetector.Get();
    if (group == nullptr || anchor == nullptr) return;
    const platform::Ref<TransferCharacterToLocation> receiver =
        group->Object().GetComponentInChildren<TransferCharacterToLocation>(true);
    if (!receiver) return;
    platform::Node& node = receiver->GetNode();
    // Kept because the receiver is about to leave the group: a later search of the group would not
    // find it, and NavigationMovementStart needs it to put it back.
    backToLocationDetector_ = node.GetRef();
    node.SetParent(anchor, false);
    node.SetLocalPosition(platform::Vec3(0.0f));
    node.SetLocalRotation(platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void SceneNavigationController::EnterInActualLocation() {
    LocationNavigationController* current = actualLocation_.Get();
    if (current == nullptr) return;
    // Normally a step has shown it already; a move whose steps do not must still end in view.
    current->SetLocationVisible();
    // A copy: showing a location runs its listeners, which may touch this list.
    for (const platform::Ref<LocationNavigationController> seen : std::vector(current->visibleLocations)) {
        if (LocationNavigationController* location = seen.Get()) location->SetLocationVisible();
    }
    // Read afresh: the listeners that just ran may have changed or destroyed the current location,
    // so the pointer taken at the top is not reused.
    if (LocationNavigationController* still = actualLocation_.Get()) still->EnterLocation();
}

// Switches both raycasters and the drag flag together. A missing raycaster is skipped without
// holding back the rest.
void SceneNavigationController::SetTouchInput(bool enabled) {
    const platform::Ref<GameDelegate> game = GameDelegate::instance();
    if (!game) return;
    if (platform::PhysicsRaycaster3D* caster = game->touchRaycaster.Get()) caster->SetEnabled(enabled);
    if (platform::PhysicsRaycaster2D* caster = game->touchRaycaster2D.Get()) caster->SetEnabled(enabled);
    game->allowDrag = enabled;
}

// ExitLocation runs while isNavigating_ is still false. Listeners of navigationMovementStarted see
// it true, with nextLocation_ set and actualLocation_ still naming the place being left.
void SceneNavigationController::NavigationMovementStart(const platform::Ref<LocationNavigationController>& nextLocation,
                                                        float transitionsDuration) {
    SetTouchInput(false);
    LocationNavigationController* current = actualLocation_.Get();
    // The receiver has to go back before actualLocation_ changes, since its home group is looked
    // up through the location being left. After the swap the same lookup would give the new
    // location's group.
    if (platform::Node* detector = backToLocationDetector_.Get(); detector != nullptr && current != nullptr) {
        if (platform::Node* group = current->transferCharacterBackGroup.Get()) {
            detector->SetParent(group, false);
            detector->SetLocalPosition(platform::Vec3(0.0f));
            detector->SetLocalRotation(platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
            // Empty means nothing is on loan, so a further start before the next arrival moves no
            // receiver.
            backToLocationDetector_.Reset();
        }
    }
    if (current != nullptr) current->ExitLocation();
    isNavigating_ = true;
    nextLocation_ = nextLocation;
    navigationMovementStarted.Invoke(transitionsDuration);
    if (CharacterSelectionDockSlider* dock = dockSlider_.Get()) dock->CloseDock(false);
    if (const platform::Ref<GameUIManager> ui = GameUIManager::instance()) ui->HideBackLocationButton();
}

// Going from A to B leaves previous A, current B and next empty. With no destination the current
// location stays, previous becomes that same location, and it is entered again.
void SceneNavigationController::NavigationMovementEnd() {
    previousLocation_ = actualLocation_;
    if (nextLocation_) actualLocation_ = nextLocation_;
    nextLocation_.Reset();
    // Listeners already see the new actualLocation_, but EnterInActualLocation has not yet shown
    // or entered it.
    navigationMovementCameraMoving.Invoke();
    EnterInActualLocation();
    LendBackTransferReceiver();
    // The delay is unscaled, so slowed or stopped game time does not hold up the return of input.
    // isNavigating_ stays true until it has passed.
    if (platform::TweenService* tweens = platform::Tweens(GetWorld())) {
        tweens->DelayedCall(*this, kArrivalDelay, &SceneNavigationController::ActualLocationEntered, {.unscaled = true});
    }
}

// Listeners of navigationMovementEnded run with isNavigating_ already false, but before this
// method turns input back on.
void SceneNavigationController::ActualLocationEntered() {
    isNavigating_ = false;
    navigationMovementEnded.Invoke();
    // Outside play (photo mode opened by another finger, the title) the game state keeps input off;
    // it turns it on again when play resumes.
    const platform::Ref<GameManager> manager = GameManager::instance();
    if (manager && manager->gameState() == GameState::Playing) {
        SetTouchInput(true);
    } else if (const platform::Ref<GameDelegate> game = GameDelegate::instance()) {
        // Only the drag flag is given back here; the raycasters stay as they are. This branch also
        // serves a scene without a GameManager.
        game->allowDrag = true;
    }
    PostTimeSpent();
}

void SceneNavigationController::PostTimeSpent() {
    const double now = platform::Time::GameTime();
    const float spent = static_cast<float>(now - lastPlayingTimestamp_);
    // Moved on before the checks below, so an interval that cannot be posted is dropped instead of
    // being added to the next one. With stamps of 10.0 and then 42.5, spent is 32.5.
    lastPlayingTimestamp_ = now;
    const LocationNavigationController* current = actualLocation_.Get();
    const platform::Ref<GameManager> manager = GameManager::instance();
    KestrovaKit::AnalyticsKit* analytics = manager ? manager->analyticsKit.Get() : nullptr;
    if (current == nullptr || analytics == nullptr) return;
    analytics->Post("TimeSpentInRoom", {{"Location", std::string(current->Object().Name())}, {"TimeSpent", spent}});
}

void SceneNavigationController::SetNextLocationVisible() {
    if (LocationNavigationController* next = nextLocation_.Get()) next->SetLocationVisible();
}

// Tweens the alpha only and leaves raycastTarget alone; blocking touches during a move is the work
// of SetTouchInput.
void SceneNavigationController::FadeCurtain(float alpha) {
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (tweens == nullptr || !locationCurtain) return;
    tweens->Fade(platform::Ref<platform::IAlphaTweenTarget>(locationCurtain), alpha, {.duration = kCurtainSeconds});
}

void SceneNavigationController::FadeInCurtain() { FadeCurtain(1.0f); }

void SceneNavigationController::FadeOutCurtain() { FadeCurtain(0.0f); }

// Acts on changes only: indoor, indoor, outdoor gives one DisableGroup and one EnableGroup. The
// flag starts false, so a first outdoor arrival does nothing.
void SceneNavigationController::SetAmbientLightIndoors(bool indoors) {
    if (indoors == ambientLightLockedIndoors_) return;
    const platform::Ref<GameUIManager> ui = GameUIManager::instance();
    AmbientLightSelectionUI* selector = ui ? ui->ambientLightSelector.Get() : nullptr;
    // Leaves before the flag is recorded, so a call made without a selector does not count and the
    // next arrival tries again.
    if (selector == nullptr) return;
    ambientLightLockedIndoors_ = indoors;
    if (indoors) {
        selector->DisableGroup();
    } else {
        selector->EnableGroup();
    }
}

}  // namespace Kestrova::Quennet::Navigation
