/*
 * Keeps the row of character buttons: which ones are in it, their order, how far it is scrolled,
 * and how a character leaves under a finger or returns by a drop. UpdateActiveButtons picks the
 * buttons, ReorderButtons gives them slots, and SetCharactersGroupInPosition scrolls their parent
 * node, so they run in that order. Code that adds or removes a button renumbers the others, so
 * that positionInDock matches the index in activeButtons_. A drag on a button begins as both a
 * scroll and a possible pull, and the limit it crosses first decides. The detector at the end
 * feeds dropped characters back into the row.
 */
#include "dock/character_selection_dock.h"

#include <algorithm>
#include <cmath>

#include "characters/character_property.h"
#include "characters/character_state_controller.h"
#include "core/effects_controller.h"
#include "core/game_manager.h"
#include "core/scene_sound.h"
#include "dock/character_selection_button.h"
#include "dock/character_selection_dock_slider.h"
#include "interaction/interactable.h"
#include "interaction/touch_event.h"
#include "navigation/navigation_context.h"
#include "platform/input/pointer_event_data.h"
#include "platform/math/functions.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"
#include "ui/game_ui_manager.h"

namespace Kestrova::Quennet {

using platform::Ref;
using platform::Vec2;
using platform::Vec3;

void CharacterSelectionDock::Describe(platform::Schema<CharacterSelectionDock>& s) {
    s.Field("charactersGroup", &CharacterSelectionDock::charactersGroup,
            "parent of every button; its local x is the row's scroll offset");
    s.Field("slider", &CharacterSelectionDock::slider, "the sliding bar");
    s.Field("dockButton", &CharacterSelectionDock::dockButton, "the bar's handle, placed near the bottom-right corner");
    s.Field("bottomRightAnchor", &CharacterSelectionDock::bottomRightAnchor,
            "put at the screen's bottom-right corner at the dock's depth");
    s.Field("bottomAnchor", &CharacterSelectionDock::bottomAnchor,
            "put at the screen's bottom centre at the dock's depth; the bar hangs from it");
    s.Field("backToLocationGlobalDetector", &CharacterSelectionDock::backToLocationGlobalDetector,
            "the scene's back-transfer anchor, switched off while the dock is open");
    s.Field("leftCharacterArrow", &CharacterSelectionDock::leftCharacterArrow,
            "shown while buttons are hidden off the left edge");
    s.Field("rightCharacterArrow", &CharacterSelectionDock::rightCharacterArrow,
            "shown while buttons are hidden off the right edge");
    s.Method("Show", &CharacterSelectionDock::Show);
    s.Method("Hide", &CharacterSelectionDock::Hide);
    s.Method("EnableGroup", &CharacterSelectionDock::EnableGroup);
    s.Method("DisableGroup", &CharacterSelectionDock::DisableGroup);
}

// Empty and repeated registrations are ignored, so a button is listed once. The order of
// registration becomes the order of the row each time UpdateActiveButtons rebuilds it.
void CharacterSelectionDock::RegisterButton(const Ref<CharacterSelectionButton>& button) {
    if (!button || std::find(characterSelectionButtons_.begin(), characterSelectionButtons_.end(), button) !=
                       characterSelectionButtons_.end()) {
        return;
    }
    characterSelectionButtons_.push_back(button);
}

// Switches every registered button on, then lets UpdateActiveButtons switch off those whose
// character is in the current location.
void CharacterSelectionDock::Start() {
    for (const Ref<CharacterSelectionButton>& ref : characterSelectionButtons_) {
        if (CharacterSelectionButton* button = ref.Get()) button->Object().SetActive(true);
    }
    UpdateActiveButtons();
    ReorderButtons(0.0f, true);
    PlaceAnchors();
}

// The anchors depend on the screen size, so they are placed again only when the width or height
// differs from the one last used.
void CharacterSelectionDock::Update() {
    const platform::WorldSettings& screen = GetWorld().Settings();
    if (screen.screenWidth != anchoredWidth_ || screen.screenHeight != anchoredHeight_) PlaceAnchors();
}

// Finds the dock's depth, puts the corner anchor there and derives the half width, the bottom
// anchor and the handle from it. The depth is also used by DockXOf and PullCharacterFromDock, so
// it has to be current before either runs.
void CharacterSelectionDock::PlaceAnchors() {
    const platform::WorldSettings& screen = GetWorld().Settings();
    anchoredWidth_ = screen.screenWidth;
    anchoredHeight_ = screen.screenHeight;
    const Ref<GameDelegate> game = GameDelegate::instance();
    const platform::Camera* camera = game ? game->mainCamera.Get() : nullptr;
    if (camera == nullptr) return;
    // The depth at which the screen is kScreenHeightInDockUnits high, so the bar, its slots and
    // its margins cover the same share of the screen whatever the camera's field of view.
    const float halfAngle = 0.5f * glm::radians(camera->fieldOfView);
    // Half the height divided by the tangent of half the view angle. At a field of view of 60
    // degrees, tan 30 is about 0.577, so the depth is about 0.87 times kScreenHeightInDockUnits.
    // An orthographic camera has no such depth and uses kReferenceDepth.
    dockDepth_ = !camera->orthographic && halfAngle > 0.0f
                     ? 0.5f * kScreenHeightInDockUnits / std::tan(halfAngle)
                     : kReferenceDepth;
    platform::Node* corner = bottomRightAnchor.Get();
    if (corner == nullptr) return;
    corner->SetPosition(camera->ViewportToWorldPoint({1.0f, 0.0f, dockDepth_}));
    // The corner must be placed first: its local x gives the half width, and its local y the
    // height of the bottom anchor.
    halfWidth_ = corner->LocalPosition().x;
    if (platform::Node* bottom = bottomAnchor.Get()) bottom->SetLocalPosition({0.0f, corner->LocalPosition().y, dockDepth_});
    if (platform::Node* handle = dockButton.Get()) {
        handle->SetLocalPosition({halfWidth_ - kDockButtonInset, kDockButtonHeight, 0.0f});
    }
}

// Rebuilds the row from the registered buttons and numbers it from 0. The check on each button
// also switches it on or off, so this call changes the scene as well as the list.
void CharacterSelectionDock::UpdateActiveButtons() {
    activeButtons_.clear();
    for (const Ref<CharacterSelectionButton>& ref : characterSelectionButtons_) {
        CharacterSelectionButton* button = ref.Get();
        if (button == nullptr || button->CheckIfCharacterIsInActualRoom()) continue;
        activeButtons_.push_back(ref);
    }
    for (std::size_t i = 0; i < activeButtons_.size(); ++i) {
        activeButtons_[i]->SetPositionInDock(static_cast<std::int32_t>(i));
    }
}

// Spreads the buttons around the group's origin by their positionInDock, then scrolls the group by
// delta slots. The numbers must be up to date before the call.
void CharacterSelectionDock::ReorderButtons(float delta, bool useTransition) {
    const int n = static_cast<int>(activeButtons_.size());
    // The integer division puts a button on the origin for any count. Five buttons get slots -2 to
    // 2; four get -2 to 1, and the half-slot shift in SetCharactersGroupInPosition centres a short
    // row of that kind.
    const float first = static_cast<float>(n / 2) * spaceBetweenCharacters;
    for (const Ref<CharacterSelectionButton>& ref : activeButtons_) {
        if (CharacterSelectionButton* button = ref.Get()) {
            button->MoveToSlot(static_cast<float>(button->positionInDock()) * spaceBetweenCharacters - first, useTransition);
        }
    }
    SetCharactersGroupInPosition(delta, useTransition);
}

// Limits the group's local x by the number of buttons that do not fit. Both limits are 0 when all
// fit, and they go stale when the active list changes, so they are worked out before each scroll
// or drag.
void CharacterSelectionDock::CalculateScrollBounds() {
    const int n = static_cast<int>(activeButtons_.size());
    if (n <= kButtonsInView) {
        minScrollDist_ = 0.0f;
        maxScrollDist_ = 0.0f;
        return;
    }
    // The hidden buttons are shared between the two sides. Two hidden give limits of -1 and 1
    // spacings; three give 1.5, so -1 and 2.
    const float hidden = static_cast<float>(n - kButtonsInView) * 0.5f;
    minScrollDist_ = -std::floor(hidden) * spaceBetweenCharacters;
    maxScrollDist_ = std::ceil(hidden) * spaceBetweenCharacters;
}

// Scrolls to a whole slot, delta slots from the nearest one. A row that fits is centred instead
// and delta is ignored.
void CharacterSelectionDock::SetCharactersGroupInPosition(float delta, bool useTransition) {
    scrollTween_.Kill();
    CalculateScrollBounds();
    platform::Node* group = charactersGroup.Get();
    if (group == nullptr) return;
    const int n = static_cast<int>(activeButtons_.size());
    float target = 0.0f;
    if (n > kButtonsInView) {
        // Snapping first means a row left between slots by a drag still ends on one. At 1.4
        // spacings with delta -1, the slot is 1 and the target 0. The clamp brings back a row
        // dragged past its end.
        const float slot = platform::RoundHalfEven(group->LocalPosition().x / spaceBetweenCharacters);
        target = std::clamp((slot + delta) * spaceBetweenCharacters, minScrollDist_, maxScrollDist_);
    } else if (n % 2 == 0) {
        // An even row has one more button left of the origin than right of it; half a spacing
        // evens that out, turning -2 to 1 into -1.5 to 1.5.
        target = 0.5f * spaceBetweenCharacters;
    }
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (useTransition && tweens != nullptr) {
        scrollTween_ = tweens->LocalMoveX(*group, target, {.duration = kSlideSeconds, .ease = platform::Ease::OutExpo})
                           .OnUpdate(*this, [this] {
                               // Each step of the scroll moves buttons across the margin, so their
                               // edge state is refreshed first and the arrows are then set from
                               // it.
                               UpdateButtonsInEdge();
                               SetArrows();
                           });
        return;
    }
    // The direct path leaves edge states and arrows as they are. Show brings them up to date
    // afterwards through Pop and SetArrows.
    const Vec3 p = group->LocalPosition();
    group->SetLocalPosition({target, p.y, p.z});
}

void CharacterSelectionDock::UpdateButtonsInEdge() {
    for (const Ref<CharacterSelectionButton>& ref : activeButtons_) {
        if (CharacterSelectionButton* button = ref.Get()) button->CheckEdgePosition(false);
    }
}

// An arrow is on while at least one active button has slid off on its side. It reads edgeSide, so
// the buttons' edge check must have run before.
void CharacterSelectionDock::SetArrows() {
    bool left = false;
    bool right = false;
    for (const Ref<CharacterSelectionButton>& ref : activeButtons_) {
        const CharacterSelectionButton* button = ref.Get();
        if (button == nullptr) continue;
        left = left || button->edgeSide() == -1;
        right = right || button->edgeSide() == 1;
    }
    if (platform::SceneObject* arrow = leftCharacterArrow.Get()) arrow->SetActive(left);
    if (platform::SceneObject* arrow = rightCharacterArrow.Get()) arrow->SetActive(right);
}

void CharacterSelectionDock::PopActiveButtons() {
    // A copy: making a character the figure of its button runs its own code, which may reach back.
    const std::vector<Ref<CharacterSelectionButton>> popping = activeButtons_;
    for (const Ref<CharacterSelectionButton>& ref : popping) {
        if (CharacterSelectionButton* button = ref.Get()) button->Pop(0.0f);
    }
}

// The row is placed without a transition because Pop tests each button's position at once to
// decide which figures start beyond the edge. SetArrows comes after that, since it reads the
// result.
void CharacterSelectionDock::Show() {
    if (platform::SceneObject* detector = backToLocationGlobalDetector.Get()) detector->SetActive(false);
    UpdateActiveButtons();
    ReorderButtons(0.0f, false);
    PopActiveButtons();
    SetArrows();
    if (const Ref<GameUIManager> ui = GameUIManager::instance()) ui->HideBackLocationButton();
}

// Undoes Show: the figures sink, and the back button returns only when the current location has
// one of its own.
void CharacterSelectionDock::Hide() {
    if (platform::SceneObject* detector = backToLocationGlobalDetector.Get()) detector->SetActive(true);
    HideCharacterSelectionDock();
    const Ref<Navigation::SceneNavigationController> navigation = Navigation::SceneNavigationController::instance();
    const Navigation::LocationNavigationController* current = navigation ? navigation->actualLocation().Get() : nullptr;
    if (current != nullptr && current->backLocationNavigationButton) {
        if (const Ref<GameUIManager> ui = GameUIManager::instance()) ui->ShowBackLocationButton();
    }
}

void CharacterSelectionDock::ShowCharacterSelectionDock() {
    UpdateActiveButtons();
    ReorderButtons(0.0f, true);
    PopActiveButtons();
    if (platform::Node* group = charactersGroup.Get()) {
        const Vec3 p = group->LocalPosition();
        group->SetLocalPosition({0.0f, p.y, p.z});
    }
}

void CharacterSelectionDock::HideCharacterSelectionDock() {
    for (const Ref<CharacterSelectionButton>& ref : activeButtons_) {
        if (CharacterSelectionButton* button = ref.Get()) button->GoDown();
    }
}

// Locks are counted, so with two callers each disabling the group it stays off until both have
// called EnableGroup.
void CharacterSelectionDock::DisableGroup() {
    ++numLocks_;
    Object().SetActive(false);
}

void CharacterSelectionDock::EnableGroup() {
    --numLocks_;
    if (numLocks_ > 0) return;
    // An EnableGroup without a matching lock would leave -1, and the next DisableGroup would then
    // bring the count only to 0. Resetting it keeps later pairs in step.
    numLocks_ = 0;
    Object().SetActive(true);
}

// Turns finger movement in pixels into row movement. At a screen height of 1000, a drag of 100
// pixels covers a tenth of kScreenHeightInDockUnits. A height of 0 gives 0, so drags move nothing
// instead of dividing by zero.
float CharacterSelectionDock::DockUnitsPerPixel() const {
    const int height = GetWorld().Settings().screenHeight;
    return height > 0 ? kScreenHeightInDockUnits / static_cast<float>(height) : 0.0f;
}

float CharacterSelectionDock::DockXOf(Vec3 world) const {
    // Seen through the camera, so a character far behind the dock is matched to the buttons in
    // front of it on the screen, not to where its own depth would put it.
    const Ref<GameDelegate> game = GameDelegate::instance();
    if (const platform::Camera* camera = game ? game->mainCamera.Get() : nullptr) {
        const Vec3 screen = camera->WorldToScreenPoint(world);
        // A point behind the camera has no usable screen place, so its own world position is used
        // then.
        if (screen.z > 0.0f) world = camera->ScreenToWorldPoint({screen.x, screen.y, dockDepth_});
    }
    return GetNode().InverseTransformPoint(world).x;
}

// Puts a returned character's button into the row near the place where it was dropped. The button
// is taken out, the rest are renumbered, a gap is opened at the chosen index and the row is laid
// out again. With isOnStart the location's character list is left untouched.
void CharacterSelectionDock::AddCharacterToDock(CharacterProperty& character, int direction, bool isOnStart) {
    // Read before AddCharacterToButton makes the character the button's figure, as its own
    // position no longer tells where it was dropped after that.
    const float c = DockXOf(character.GetNode().Position());
    Ref<CharacterSelectionButton> found;
    for (const Ref<CharacterSelectionButton>& ref : characterSelectionButtons_) {
        if (const CharacterSelectionButton* b = ref.Get(); b != nullptr && b->originalCharacter.Get() == &character) {
            found = ref;
            break;
        }
    }
    if (CharacterSelectionButton* button = found.Get()) {
        // A button is in the row at most once; a destroyed one not at all.
        std::erase_if(activeButtons_, [&found](const Ref<CharacterSelectionButton>& b) { return !b || b == found; });
        // The choice of index below compares positionInDock and uses it as an index, so the
        // numbers must run from 0 without gaps once the button is out.
        for (std::size_t i = 0; i < activeButtons_.size(); ++i) {
            activeButtons_[i]->SetPositionInDock(static_cast<std::int32_t>(i));
        }
        button->SetButtonEnabled(true);
        button->AddCharacterToButton();
        float shift = 0.0f;
        std::int32_t p = 0;
        if (!activeButtons_.empty()) {
            // Only buttons in view count: the row's hidden ends are not where the finger let go.
            const auto dockX = [this](const CharacterSelectionButton& b) {
                return GetNode().InverseTransformPoint(b.GetNode().Position()).x;
            };
            // Inserts before the first visible button to the right of the drop, or at the end when
            // there is none. With buttons 0, 1 and 2 at x -1, 0 and 1 and a drop at 0.4, only
            // button 2 lies to the right, so p is 2.
            if (direction == -1) {
                p = static_cast<std::int32_t>(activeButtons_.size());
                for (const Ref<CharacterSelectionButton>& ref : activeButtons_) {
                    if (ref->isVisibleOnScreen() && dockX(*ref) > c) p = std::min(p, ref->positionInDock());
                }
            } else if (direction == 1) {
                p = 1;
                // The mirror case: inserts after the last visible button to the left. With the
                // same three buttons and the drop at 0.4, button 1 is the last on the left, so p
                // is again 2.
                for (const Ref<CharacterSelectionButton>& ref : activeButtons_) {
                    if (ref->isVisibleOnScreen() && dockX(*ref) < c) p = std::max(p, ref->positionInDock() + 1);
                }
            }
            // Opens the gap: for p = 2, the old button 2 becomes 3 and the newcomer takes 2.
            for (const Ref<CharacterSelectionButton>& ref : activeButtons_) {
                if (ref->positionInDock() >= p) ref->SetPositionInDock(ref->positionInDock() + 1);
            }
            shift = static_cast<float>(-direction);
        }
        // Keeps begin() + p within the list for the insert below.
        p = std::min(p, static_cast<std::int32_t>(activeButtons_.size()));
        button->SetPositionInDock(p);
        activeButtons_.insert(activeButtons_.begin() + p, found);
        // The newcomer still counts as animating, so it jumps to its slot while the others slide
        // aside.
        ReorderButtons(shift, true);
    }
    if (isOnStart) return;
    // The character leaves the list of the location it belongs to: it may be listed in a
    // neighbour seen from the current location, not in the current one.
    if (Navigation::LocationNavigationController* location = character.characterLocation.Get()) {
        location->RemoveCharacterFromLocation(character, false);
    }
}

// Stops a running scroll so it does not fight the finger, and remembers the button, its character
// and the row's offset. OnDragOnButton measures the sideways swipe from that offset.
void CharacterSelectionDock::OnDragBeginOnButton(platform::PointerEventData&, CharacterSelectionButton& button) {
    CalculateScrollBounds();
    scrollTween_.Kill();
    actualButton_ = Ref<CharacterSelectionButton>(&button, button.Handle());
    actualCharacter_ = button.originalCharacter;
    if (const platform::Node* group = charactersGroup.Get()) startingTouchPosition_ = group->LocalPosition();
    canPullCharacter_ = true;
}

// Moves the row sideways and, while a pull is still possible, the figure up and down. Crossing
// kPullPixels upwards takes the character out; scrolling the row beyond kSwipeDistance first gives
// the pull up, and the rest of the drag only scrolls. A row that fits does not move, so it cannot
// cancel a pull this way.
void CharacterSelectionDock::OnDragOnButton(platform::PointerEventData& eventData, CharacterSelectionButton& button) {
    const float unitsPerPixel = DockUnitsPerPixel();
    deltaTouchPosition_ = Vec3(eventData.delta * unitsPerPixel, 0.0f);
    const Vec3 step = deltaTouchPosition_;
    platform::Node* group = charactersGroup.Get();
    if (group != nullptr && static_cast<int>(activeButtons_.size()) > kButtonsInView) {
        Vec3 p = group->LocalPosition();
        // Only movement further outwards is damped; the way back follows the finger in full.
        const bool pastEnd = (p.x > maxScrollDist_ && step.x > 0.0f) || (p.x < minScrollDist_ && step.x < 0.0f);
        p.x += pastEnd ? step.x * kRubberBand : step.x;
        group->SetLocalPosition(p);
    }
    if (canPullCharacter_ && actualButton_.Get() == &button) {
        if (platform::Node* view = button.view().Get()) {
            Vec3 p = view->LocalPosition();
            // A figure already below its rest height follows a downward finger by the factor
            // kFigureBelowRest, while upward steps count in full.
            p.y += p.y < button.posY && step.y < 0.0f ? step.y * kFigureBelowRest : step.y;
            view->SetLocalPosition(p);
        }
        // Measured in pixels from the press, not from the figure's height, so the damping above
        // has no effect on when the pull happens.
        if (eventData.position.y - eventData.pressPosition.y > kPullPixels) {
            PullCharacterFromDock(eventData);
        } else if (group != nullptr && std::abs(group->LocalPosition().x - startingTouchPosition_.x) > kSwipeDistance) {
            CancelCharacterPull();
        }
    }
    // The row may have moved in this step, and the arrows are set from the edge states refreshed
    // here.
    UpdateButtonsInEdge();
    SetArrows();
}

// Lets the figure settle, then brings the row to a whole slot.
void CharacterSelectionDock::OnDragEndOnButton(platform::PointerEventData& eventData, CharacterSelectionButton&) {
    CancelCharacterPull();
    const float dx = eventData.pressPosition.x - eventData.position.x;
    float delta = 0.0f;
    // A short swipe counts as a full step its own way. A finger ending left of its press has dx
    // above 0 and gives -1: a row dragged to -0.3 spacings rounds to slot 0 and goes on to -1. A
    // longer swipe, or no sideways movement, settles on the nearest slot.
    if (std::abs(dx) < kShortSwipePixels && dx > 0.0f) delta = -1.0f;
    if (std::abs(dx) < kShortSwipePixels && dx < 0.0f) delta = 1.0f;
    SetCharactersGroupInPosition(delta, true);
}

// Ends the pull phase and returns the figure to its rest height. It does nothing once the phase is
// over, so the call at the end of a drag cannot move a figure already pulled out or let go.
void CharacterSelectionDock::CancelCharacterPull() {
    if (!canPullCharacter_) return;
    canPullCharacter_ = false;
    pullTween_.Kill();
    CharacterSelectionButton* button = actualButton_.Get();
    platform::Node* view = button != nullptr ? button->view().Get() : nullptr;
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (view == nullptr || tweens == nullptr) return;
    pullTween_ = tweens->LocalMoveY(*view, button->posY, {.duration = 0.3f, .ease = platform::Ease::OutBack});
}

// Hands the character from its button to the current location in the middle of a drag, places it
// under the finger and closes the gap in the row. The touch goes on with the character's object,
// so the same finger keeps dragging it.
void CharacterSelectionDock::PullCharacterFromDock(platform::PointerEventData& eventData) {
    // Cleared first, so that a later CancelCharacterPull finds nothing to take back.
    canPullCharacter_ = false;
    pullTween_.Kill();
    CharacterSelectionButton* button = actualButton_.Get();
    CharacterProperty* character = actualCharacter_.Get();
    const Ref<Navigation::SceneNavigationController> navigation = Navigation::SceneNavigationController::instance();
    const Ref<Navigation::LocationNavigationController> location =
        navigation ? navigation->actualLocation() : Ref<Navigation::LocationNavigationController>();
    // All three are needed: the button to free, the character to move and a location to receive
    // it. Nothing has been moved to the room before this point.
    if (button == nullptr || character == nullptr || !location) return;
    // Kept for the renumbering at the end, which has to know where the gap is.
    const std::int32_t pulledPosition = button->positionInDock();
    button->SetButtonEnabled(false);

    Interactable* interactable = character->interactable().Get();
    if (interactable != nullptr) {
        if (platform::SceneObject* view = interactable->view().Get()) {
            Interactable::SetViewLayer(*view, interactable->oldLayer());
        }
    }
    character->GetNode().SetParent(&location->GetNode(), true);
    character->PullCharacterFromSelectionBar();
    Interactable::TransferTouch(eventData, character->Object());
    character->MoveToNewLocation(location);
    if (const Ref<EffectsController> effects = EffectsController::instance()) {
        effects->ShowSmokeParticles(Vec3(eventData.position, 0.0f), false);
    }

    const Ref<GameDelegate> game = GameDelegate::instance();
    const platform::Camera* camera = game ? game->mainCamera.Get() : nullptr;
    const platform::Node* rig = navigation->cameraTransform.Get();
    if (camera != nullptr && rig != nullptr) {
        // As far behind the dock as a dock at the reference depth would put it, so characters come
        // out at the same place in the room whatever the camera's field of view.
        const float behind = kPullOutBehindDock + kReferenceDepth - dockDepth_;
        // The dock's depth cancels out. A figure straight ahead of the rig at dockDepth_ gets d =
        // dockDepth_ + kPullOutBehindDock + kReferenceDepth - dockDepth_, which is
        // kPullOutBehindDock + kReferenceDepth. The character is then put that far along the ray
        // through the finger.
        const float d = glm::distance(character->GetNode().Position() + rig->Forward() * behind, rig->Position());
        const platform::Ray ray = camera->ScreenPointToRay(eventData.position);
        character->GetNode().SetPosition(ray.origin + ray.direction * d);
    }
    if (CharacterStateController* controller = character->stateController().Get()) {
        controller->SetState(CharacterState::Idle, true);
    }
    if ((interactable = character->interactable().Get()) != nullptr) {
        if (platform::Collider* between = interactable->betweenInteractablesCollider().Get()) between->SetEnabled(false);
    }

    std::erase_if(activeButtons_, [this](const Ref<CharacterSelectionButton>& b) { return !b || b == actualButton_; });
    // Closes the gap: with 0 to 3 in the row and 1 pulled, 2 becomes 1 and 3 becomes 2. Buttons
    // outside the row may be shifted as well, which does no harm because they are numbered anew
    // when they join it.
    for (const Ref<CharacterSelectionButton>& ref : characterSelectionButtons_) {
        CharacterSelectionButton* other = ref.Get();
        if (other != nullptr && other->positionInDock() > pulledPosition) {
            other->SetPositionInDock(other->positionInDock() - 1);
        }
    }
    // Lays out the shorter row and works out its scroll limits again, so an offset now beyond the
    // end is pulled back.
    ReorderButtons(0.0f, true);
}

void CharacterSelectionDetector::Describe(platform::Schema<CharacterSelectionDetector>& s) {
    s.Base<ReceiverReaction>();
    s.Field("dock", &CharacterSelectionDetector::dock, "the dock characters are put back into");
    s.Field("positionDelta", &CharacterSelectionDetector::positionDelta,
            "the side the returned button is inserted from: -1, 1, or another value for first");
}

// Accepts a dragged character only if it is outside the dock, has a button and the bar is open.
// While the detector holds one interactable, it turns others away.
bool CharacterSelectionDetector::CheckReactionConditions(const Ref<Interactable>& interactable) {
    if (interactableToReact_ && interactableToReact_ != interactable) return false;
    const Interactable* dragged = interactable.Get();
    const CharacterProperty* character = dragged != nullptr ? dragged->character().Get() : nullptr;
    if (character == nullptr || character->isCharacterInDock()) return false;
    // A character without a button has no place in the row: the drop goes elsewhere.
    if (!character->selectionButton) return false;
    const CharacterSelectionDock* d = dock.Get();
    const CharacterSelectionDockSlider* bar = d != nullptr ? d->slider.Get() : nullptr;
    return bar != nullptr && bar->dockOpened;
}

// Takes the drop only from the interactable the detector holds. False means that nothing was put
// into the dock.
bool CharacterSelectionDetector::OnDropOver(const Ref<Interactable>& interactable) {
    if (!interactableToReact_ || interactableToReact_ != interactable) return false;
    const Interactable* dropped = interactable.Get();
    CharacterProperty* character = dropped != nullptr ? dropped->character().Get() : nullptr;
    CharacterSelectionDock* d = dock.Get();
    // The hold is given up before the character moves, and also when the character or dock turns
    // out to be gone, so the detector is free for the next drag.
    interactableToReact_.Reset();
    if (character == nullptr || d == nullptr) return false;
    d->AddCharacterToDock(*character, positionDelta, false);
    if (const Ref<SceneSound> sounds = SceneSound::instance()) PlayEffectsClip(sounds->CloseWindow);
    return true;
}

// Only the held interactable can release the detector; another one leaving the area changes
// nothing.
void CharacterSelectionDetector::OnDragExit(const Ref<Interactable>& interactable) {
    if (interactableToReact_ && interactableToReact_ == interactable) interactableToReact_.Reset();
}

}  // namespace Kestrova::Quennet
