/*
 * Keeps one location's state: whether it is shown, which characters it holds and how far the
 * camera may scroll in it. After the first frame each location except the starting one hides
 * itself. From then on they follow the scene navigation: the start of a move hides the back
 * button, and at its end each location compares itself with the current one and hides unless it is
 * that one or seen from it. Showing is left to callers of SetLocationVisible, which also brings
 * the characters back from the dock.
 */
#include "navigation/location_navigation_controller.h"

#include <algorithm>

#include "characters/character_property.h"
#include "navigation/location_navigation_button.h"
#include "navigation/scene_navigation_controller.h"
#include "platform/scene/log.h"
#include "platform/scene/world.h"
#include "ui/game_ui_manager.h"

namespace Kestrova::Quennet::Navigation {

void LocationNavigationController::Describe(platform::Schema<LocationNavigationController>& s) {
    s.Field("locationMinCameraDistance", &LocationNavigationController::locationMinCameraDistance,
            "left limit of the camera's scroll before the screen-shape correction");
    s.Field("locationMaxCameraDistance", &LocationNavigationController::locationMaxCameraDistance,
            "right limit of the camera's scroll before the screen-shape correction");
    s.Field("backLocationNavigationButton", &LocationNavigationController::backLocationNavigationButton,
            "the button the in-game back button replays here; none hides the back button");
    s.Field("transferCharacterBackGroup", &LocationNavigationController::transferCharacterBackGroup,
            "the group holding the back-transfer receiver, lent to the scene's anchor while current");
    s.Field("allowScroll", &LocationNavigationController::allowScroll, "a background drag scrolls the camera sideways");
    s.Field("allowRotation", &LocationNavigationController::allowRotation,
            "edge scrolling along the path happens only when this is off");
    s.Field("followPath", &LocationNavigationController::followPath, "a background drag moves along the camera path");
    s.Field("locationCameraPosition", &LocationNavigationController::locationCameraPosition,
            "x: where a horizontal-movement transition leading here takes the rig");
    s.Field("visibleLocations", &LocationNavigationController::visibleLocations,
            "the locations seen from this one, kept active while it is current");
}

void LocationNavigationController::Awake() {
    if (platform::Node* group = GetNode().FindChild(kInteractablesName)) {
        interactablesGroup_ = group->GetRef();
    } else {
        platform::Log::Warning("location has no direct child named \"Interactables\"; add one for released objects",
                               &Object());
    }
    // Fills the cached limits and the screen size they belong to; the getters compute them again
    // only when that size changes.
    UpdateScrollLimits();
}

void LocationNavigationController::Start() {
    // SetLocationInvisible returns at once while this is false, so the hiding after the first
    // frame depends on it.
    isVisible_ = true;
    if (const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance()) {
        navigation->navigationMovementStarted.Subscribe(*this, &LocationNavigationController::OnNavigationMovementStarted);
        navigation->navigationMovementEnded.Subscribe(*this, &LocationNavigationController::OnNavigationMovementEnded);
    }
    platform::StartRoutine(*this, &LocationNavigationController::HideAfterFirstFrame);
}

platform::Routine LocationNavigationController::HideAfterFirstFrame() {
    // The wait lets the first frame's Start calls run while the location is still active, such as
    // a sound component subscribing to its events.
    co_await platform::WaitEndOfFrame();
    if (IsStartingLocation()) co_return;
    // Hiding stops the characters' own first-frame calls, so they join and sit down first.
    std::vector<platform::Ref<CharacterProperty>> characters;
    Object().GetComponentsInChildren<CharacterProperty>(characters, true);
    for (const platform::Ref<CharacterProperty>& ref : characters) {
        if (CharacterProperty* character = ref.Get()) character->JoinLocation();
    }
    SetLocationInvisible();
}

bool LocationNavigationController::IsStartingLocation() const {
    const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance();
    return navigation && navigation->startingLocation.Get() == this;
}

void LocationNavigationController::UpdateScrollLimits() const {
    const platform::WorldSettings& screen = GetWorld().Settings();
    scrollScreenWidth_ = screen.screenWidth;
    scrollScreenHeight_ = screen.screenHeight;
    // No shape to correct for on a screen without height.
    const float a = screen.screenHeight > 0
                        ? (static_cast<float>(screen.screenWidth) / static_cast<float>(screen.screenHeight) -
                           kReferenceAspect) * kAspectCorrection
                        : 0.0f;
    // Both ends move by the same amount in opposite directions, so the middle stays put and the
    // width changes by 4a: -2 to 4 with a = 0.5 becomes -3 to 5.
    locationMaxScroll_ = locationMaxCameraDistance + 2.0f * a;
    locationMinScroll_ = locationMinCameraDistance - 2.0f * a;
    // A very wide window narrows the range past nothing: the camera then stays at its middle.
    if (locationMinScroll_ > locationMaxScroll_) {
        // With limits -2 and 4 and a = -2 the ends cross, the minimum at 2 and the maximum at 0,
        // and both become 1.
        const float middle = 0.5f * (locationMinScroll_ + locationMaxScroll_);
        locationMinScroll_ = middle;
        locationMaxScroll_ = middle;
    }
}

// A resized window is noticed at the next read, and either getter refreshes both limits. A change
// to the configured distances alone is not noticed here.
float LocationNavigationController::locationMaxScroll() const {
    const platform::WorldSettings& screen = GetWorld().Settings();
    if (screen.screenWidth != scrollScreenWidth_ || screen.screenHeight != scrollScreenHeight_) UpdateScrollLimits();
    return locationMaxScroll_;
}

float LocationNavigationController::locationMinScroll() const {
    const platform::WorldSettings& screen = GetWorld().Settings();
    if (screen.screenWidth != scrollScreenWidth_ || screen.screenHeight != scrollScreenHeight_) UpdateScrollLimits();
    return locationMinScroll_;
}

// A captured character keeps its present parent; any other moves under this location. Adding one
// twice leaves a single entry.
void LocationNavigationController::AddCharacterToLocation(CharacterProperty& character, bool isCaptured) {
    if (!isCaptured) character.GetNode().SetParent(&GetNode(), true);
    const platform::Ref<CharacterProperty> ref(&character, character.Handle());
    if (std::find(locationCharacters_.begin(), locationCharacters_.end(), ref) == locationCharacters_.end()) {
        locationCharacters_.push_back(ref);
    }
    character.characterLocation = platform::Ref<LocationNavigationController>(this, Handle());
}

// The parent stays as it is, and characterLocation is cleared even if the character was not listed
// here. So remove a character from its old location before adding it to a new one, or the new
// reference is lost.
void LocationNavigationController::RemoveCharacterFromLocation(CharacterProperty& character, bool) {
    std::erase(locationCharacters_, platform::Ref<CharacterProperty>(&character, character.Handle()));
    character.characterLocation.Reset();
}

// Looks one step deep: if A sees B and B sees C, a character in C is not found from A unless A
// lists C too.
bool LocationNavigationController::CheckIfCharacterIsInLocation(const platform::Ref<CharacterProperty>& character) const {
    const auto listed = [&](const LocationNavigationController& location) {
        const auto& list = location.locationCharacters_;
        return std::find(list.begin(), list.end(), character) != list.end();
    };
    if (listed(*this)) return true;
    for (const platform::Ref<LocationNavigationController>& seen : visibleLocations) {
        if (const LocationNavigationController* location = seen.Get(); location != nullptr && listed(*location)) return true;
    }
    return false;
}

void LocationNavigationController::SetLocationVisible() {
    if (isVisible_) return;
    // Set before the event, so a listener that calls this again returns at once. The event goes
    // out before the object is activated, and the characters are restored only after that.
    isVisible_ = true;
    locationBecameVisible.Invoke();
    Object().SetActive(true);
    // A copy: a character coming back from the dock may rejoin the list.
    restored_.assign(locationCharacters_.begin(), locationCharacters_.end());
    for (const platform::Ref<CharacterProperty>& ref : restored_) {
        if (CharacterProperty* character = ref.Get()) character->RestoreCharacterFromDock();
    }
    restored_.clear();
}

void LocationNavigationController::SetLocationInvisible() {
    if (!isVisible_) return;
    isVisible_ = false;
    // Listeners hear of it before the object is switched off, so those on the object can still
    // react while active.
    locationBecameInvisible.Invoke();
    Object().SetActive(false);
}

void LocationNavigationController::EnterLocation() { locationEntered.Invoke(); }

void LocationNavigationController::ExitLocation() { locationExited.Invoke(); }

void LocationNavigationController::OnNavigationMovementStarted(float) {
    if (const platform::Ref<GameUIManager> ui = GameUIManager::instance()) {
        if (platform::SceneObject* button = ui->backLocationButton.Get()) button->SetActive(false);
    }
}

void LocationNavigationController::OnNavigationMovementEnded() {
    const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance();
    const LocationNavigationController* current = navigation ? navigation->actualLocation().Get() : nullptr;
    // Only the current location switches the button on, so the order in which locations receive
    // this event does not matter. Without a back button to replay, it stays off as the move's
    // start left it.
    if (current == this) {
        if (backLocationNavigationButton) {
            if (const platform::Ref<GameUIManager> ui = GameUIManager::instance()) {
                if (platform::SceneObject* button = ui->backLocationButton.Get()) button->SetActive(true);
            }
        }
        return;
    }
    if (!isVisible_) return;
    // The current location's list decides, not this one's: if A is current and lists only B, B
    // stays and C hides. With no current location, any visible one hides.
    if (current != nullptr) {
        for (const platform::Ref<LocationNavigationController>& seen : current->visibleLocations) {
            if (seen.Get() == this) return;
        }
    }
    SetLocationInvisible();
}

}  // namespace Kestrova::Quennet::Navigation
