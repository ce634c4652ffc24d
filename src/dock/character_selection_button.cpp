/*
 * Runs one character's place in the dock: it raises, lowers and slides the figure node, and turns
 * finger events into calls on the dock or the button. Awake finds the nodes and links the
 * character to the button, and Start registers the button with the dock, which then tells it when
 * to pop, sink or change slot. The figure's height, its sideways slide, the button's slot and the
 * wobble each have a tween handle of their own, so one can be stopped without the others.
 */
#include "dock/character_selection_button.h"

#include <cmath>

#include "core/scene_sound.h"
#include "dock/character_selection_dock.h"
#include "interaction/touch_event.h"
#include "navigation/navigation_context.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"
#include "ui/game_ui_manager.h"

namespace Kestrova::Quennet {

void CharacterSelectionButton::Describe(platform::Schema<CharacterSelectionButton>& s) {
    s.Interface<ICharacterSelectionButton>();
    s.Field("originalCharacter", &CharacterSelectionButton::originalCharacter, "the character of this button");
    s.Field("posY", &CharacterSelectionButton::posY, "rest height (local y) of the figure node while the button is up");
}

void CharacterSelectionButton::Awake() {
    platform::Node& node = GetNode();
    if (platform::Node* v = node.FindChild("View")) view_ = v->GetRef();
    platform::Node* detector = node.FindChild("TouchDetector");
    // The detector may sit under the button or under its view; the button's own child wins when
    // both exist.
    if (detector == nullptr && view_) detector = view_->FindChild("TouchDetector");
    if (detector != nullptr) touchDetector_ = detector->Object().GetComponent<platform::Collider>();
    if (CharacterProperty* character = originalCharacter.Get()) {
        // The character gets a Ref back to this button. CharacterSelectionDetector refuses a drop
        // when that link is empty.
        character->selectionButton = platform::Ref<ICharacterSelectionButton>(this, Handle());
    }
}

void CharacterSelectionButton::Start() {
    if (const platform::Ref<GameUIManager> ui = GameUIManager::instance()) {
        if (CharacterSelectionDock* dock = ui->characterSelectionDock.Get()) {
            dock->RegisterButton(platform::Ref<CharacterSelectionButton>(this, Handle()));
        }
    }
    if (platform::Node* v = view_.Get()) {
        const platform::Vec3 p = v->LocalPosition();
        // Only the height changes here; x and z keep their scene values until Pop or
        // AddCharacterToButton sets them.
        v->SetLocalPosition({p.x, hiddenVerticalPosition, p.z});
    }
}

// More than a query: the answer is also applied to the button. The dock's UpdateActiveButtons
// relies on this to switch off the buttons it leaves out of the row. Without a navigation
// controller or a current location the button counts as available.
bool CharacterSelectionButton::CheckIfCharacterIsInActualRoom() {
    const platform::Ref<Navigation::SceneNavigationController> navigation =
        Navigation::SceneNavigationController::instance();
    const Navigation::LocationNavigationController* current =
        navigation ? navigation->actualLocation().Get() : nullptr;
    if (current != nullptr && current->CheckIfCharacterIsInLocation(originalCharacter)) {
        SetButtonEnabled(false);
        return true;
    }
    SetButtonEnabled(true);
    return false;
}

void CharacterSelectionButton::SetButtonEnabled(bool isEnabled) {
    if (platform::Node* v = view_.Get()) v->Object().SetActive(isEnabled);
    SetTouchDetectorEnabled(isEnabled);
    Object().SetActive(isEnabled);
}

void CharacterSelectionButton::SetTouchDetectorEnabled(bool enabled) {
    if (platform::Collider* collider = touchDetector_.Get()) collider->SetEnabled(enabled);
}

void CharacterSelectionButton::SetCharacterInDock() {
    if (CharacterProperty* character = originalCharacter.Get()) character->SetCharacterInSelectionBar();
}

// Starts the figure from a fixed place below the bar, so a rise cut short earlier leaves no
// offset. Only the height is animated; the sideways place is set at once by the edge check at the
// end.
void CharacterSelectionButton::Pop(float delay) {
    popTween_.Kill();
    if (originalCharacter) {
        SetCharacterInDock();
    } else {
        platform::Log::Warning("Character Button doesn't have a Character reference", &Object());
    }
    platform::Node* v = view_.Get();
    if (v == nullptr) return;
    v->SetLocalPosition({0.0f, hiddenVerticalPosition, kViewDepth});
    if (platform::TweenService* tweens = platform::Tweens(GetWorld())) {
        popTween_ = tweens->LocalMoveY(*v, posY, {.duration = 0.5f, .ease = platform::Ease::OutQuint, .delay = delay});
    }
    // Must follow the reset of x to 0 above, which would otherwise bring a figure beyond the
    // margin back into view.
    CheckEdgePosition(true);
}

void CharacterSelectionButton::AddCharacterToButton() {
    popTween_.Kill();
    SetCharacterInDock();
    // While this is set, MoveToSlot places the button at once. The dock reorders the row right
    // after this call, so the figure drops straight onto its slot instead of drifting sideways as
    // it falls.
    isAnimating_ = true;
    platform::Node* v = view_.Get();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (v == nullptr || tweens == nullptr) {
        // With nothing to animate, OnArrived would not be called, so the flag is cleared here;
        // otherwise the button would skip its slot slides from then on.
        isAnimating_ = false;
        return;
    }
    v->SetLocalPosition({0.0f, kArrivalHeight, kViewDepth});
    popTween_ = tweens->LocalMoveY(*v, posY, {.duration = 0.4f, .ease = platform::Ease::OutBack})
                    .OnComplete(*this, &CharacterSelectionButton::OnArrived);
}

void CharacterSelectionButton::GoDown() {
    popTween_.Kill();
    platform::Node* v = view_.Get();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (v == nullptr || tweens == nullptr) {
        // The end state is applied directly when no tween can run, so the button is switched off
        // in either case.
        OnDown();
        return;
    }
    popTween_ = tweens->LocalMoveY(*v, hiddenVerticalPosition, {.duration = 0.5f, .ease = platform::Ease::OutExpo})
                    .OnComplete(*this, &CharacterSelectionButton::OnDown);
}

void CharacterSelectionButton::OnDown() {
    // GoDown may have cut off an arrival before OnArrived ran, so the flag is cleared here too.
    isAnimating_ = false;
    Object().SetActive(false);
}

// Works in the space of the row's parent, so scrolling the row changes x. The figure moves only
// when its state changes: with a margin m, a visible button going from 0.9m to 1.1m slides off
// once and later calls leave it alone. At exactly m nothing changes. With isStart the state is
// applied again whatever it was.
void CharacterSelectionButton::CheckEdgePosition(bool isStart) {
    const platform::Node* group = GetNode().Parent();
    const platform::Node* dockRoot = group != nullptr ? group->Parent() : nullptr;
    if (dockRoot == nullptr) return;
    const float x = dockRoot->InverseTransformPoint(GetNode().Position()).x;
    constexpr float m = CharacterSelectionDock::visibleCharacterMargin;
    if (x > m) {
        if (isVisibleOnScreen_ || isStart) GoToEdge(1, !isStart);
    } else if (x < -m) {
        if (isVisibleOnScreen_ || isStart) GoToEdge(-1, !isStart);
    } else if (std::abs(x) < m) {
        if (isStart || !isVisibleOnScreen_) GoToCenter(!isStart);
    }
}

// The state is set before the slide ends, so the dock's arrows can read edgeSide at once. Touch
// goes off with it, as a figure beyond the edge must not take the finger.
void CharacterSelectionButton::GoToEdge(std::int32_t direction, bool useTransition) {
    edgeSide_ = direction;
    isVisibleOnScreen_ = false;
    SlideView(static_cast<float>(direction) * kEdgeOffset, useTransition);
    SetTouchDetectorEnabled(false);
}

void CharacterSelectionButton::GoToCenter(bool useTransition) {
    edgeSide_ = 0;
    isVisibleOnScreen_ = true;
    SlideView(0.0f, useTransition);
    SetTouchDetectorEnabled(true);
}

// Moves only the figure's x inside its button, so it can run alongside a rise or drop in y.
// Without a transition or a tween service the figure is placed directly, keeping its y and z.
void CharacterSelectionButton::SlideView(float x, bool useTransition) {
    edgeTween_.Kill();
    platform::Node* v = view_.Get();
    if (v == nullptr) return;
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (useTransition && tweens != nullptr) {
        edgeTween_ = tweens->LocalMoveX(*v, x, {.duration = 0.5f, .ease = platform::Ease::OutExpo});
        return;
    }
    const platform::Vec3 p = v->LocalPosition();
    v->SetLocalPosition({x, p.y, p.z});
}

// Moves the button itself, not the figure within it. Each path puts y and z at 0; the animated one
// does so before it starts, since the tween changes x alone.
void CharacterSelectionButton::MoveToSlot(float x, bool useTransition) {
    slotTween_.Kill();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (!useTransition || isAnimating_ || tweens == nullptr) {
        GetNode().SetLocalPosition({x, 0.0f, 0.0f});
        return;
    }
    const platform::Vec3 p = GetNode().LocalPosition();
    GetNode().SetLocalPosition({p.x, 0.0f, 0.0f});
    slotTween_ = tweens->LocalMoveX(GetNode(), x,
                                    {.duration = CharacterSelectionDock::kSlideSeconds, .ease = platform::Ease::OutExpo});
}

void CharacterSelectionButton::Wiggle() {
    if (const platform::Ref<SceneSound> sounds = SceneSound::instance()) PlayEffectsClip(sounds->OnTapSound);
    // A tap during a wobble still plays the sound but does not restart the shake.
    if (wiggleTween_.IsActive()) return;
    platform::Node* v = view_.Get();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (v == nullptr || tweens == nullptr) return;
    // The figure node is upright in the dock, so the wobble always ends where it began.
    v->SetLocalRotation(platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    wiggleTween_ = tweens->ShakeRotation(*v, {.strength = {0.0f, 0.0f, 14.0f}, .vibrato = 8}, {.duration = 0.4f});
}

void CharacterSelectionButtonTouchDetector::Describe(platform::Schema<CharacterSelectionButtonTouchDetector>& s) {
    s.Field("dock", &CharacterSelectionButtonTouchDetector::dock, "the dock the press and drag are passed to");
}

// The detector sits on a child of the button, so it has to search upwards. The drag handlers below
// do nothing when either the dock or the button is absent.
void CharacterSelectionButtonTouchDetector::Awake() { button_ = Object().GetComponentInParent<CharacterSelectionButton>(); }

void CharacterSelectionButtonTouchDetector::OnBeginDrag(platform::PointerEventData& eventData) {
    CharacterSelectionDock* d = dock.Get();
    CharacterSelectionButton* b = button_.Get();
    if (d != nullptr && b != nullptr) d->OnDragBeginOnButton(eventData, *b);
}

void CharacterSelectionButtonTouchDetector::OnDrag(platform::PointerEventData& eventData) {
    CharacterSelectionDock* d = dock.Get();
    CharacterSelectionButton* b = button_.Get();
    if (d != nullptr && b != nullptr) d->OnDragOnButton(eventData, *b);
}

void CharacterSelectionButtonTouchDetector::OnEndDrag(platform::PointerEventData& eventData) {
    CharacterSelectionDock* d = dock.Get();
    CharacterSelectionButton* b = button_.Get();
    if (d != nullptr && b != nullptr) d->OnDragEndOnButton(eventData, *b);
}

void CharacterSelectionButtonTouchDetector::OnTap(platform::PointerEventData&) {
    if (CharacterSelectionButton* b = button_.Get()) b->Wiggle();
}

void CharacterSelectionArrowTouchDetector::Describe(platform::Schema<CharacterSelectionArrowTouchDetector>& s) {
    s.Field("characterSelectionDock", &CharacterSelectionArrowTouchDetector::characterSelectionDock,
            "the dock whose row a tap scrolls");
    s.Field("delta", &CharacterSelectionArrowTouchDetector::delta, "slots to scroll (typically -1 or 1)");
}

// Scrolls first, then plays the sound, then squeezes. Quick taps each scroll the row, even while
// an earlier squeeze still runs.
void CharacterSelectionArrowTouchDetector::OnTap(platform::PointerEventData&) {
    if (CharacterSelectionDock* d = characterSelectionDock.Get()) d->SetCharactersGroupInPosition(delta, true);
    if (const platform::Ref<SceneSound> sounds = SceneSound::instance()) PlayEffectsClip(sounds->GenericButton);
    if (squeezeTween_.IsActive()) return;
    if (platform::TweenService* tweens = platform::Tweens(GetWorld())) {
        // Read only when no squeeze is active, so a half-squeezed scale is never taken as the rest
        // scale. From a scale of 1 the arrow goes to 0.85 wide and 1.15 high, and the Yoyo loop
        // brings it back.
        const platform::Vec3 rest = GetNode().LocalScale();
        squeezeTween_ = tweens->Scale(GetNode(), rest * platform::Vec3(0.85f, 1.15f, 1.0f),
                                      {.duration = 0.08f, .ease = platform::Ease::OutQuad, .loops = 2,
                                       .loopType = platform::LoopType::Yoyo});
    }
}

}  // namespace Kestrova::Quennet
