/*
 * Turns a drop target into a seat for a character. CheckReactionConditions arms the captor for an
 * interactable, the drag callbacks pass the hover to the listeners, and a drop runs
 * CaptureCharacter. Capturing switches off the character's own touch areas, poses it at the seat,
 * tells the listeners and unlocks the seat's touch detector; a drag that begins on that detector
 * runs ReleaseCapturedCharacter, which lets the character go into the current location. Both paths
 * and the arming check share characterCaptured_. Awake has to collect the locker and the listeners
 * before Start locks the detector of an empty seat.
 */
#include "characters/character_captor.h"

#include <algorithm>

#include "characters/character_shadow_controller.h"
#include "core/game_manager.h"
#include "core/scene_sound.h"
#include "interaction/interactable.h"
#include "interaction/logic_locker_collider.h"
#include "interaction/touch_event.h"
#include "navigation/navigation_context.h"
#include "platform/data/registry.h"
#include "platform/math/euler.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet {

namespace {
using platform::Ref;
using platform::Vec3;

// Gives null both for a reference that resolves to nothing and for an interactable without a
// character, so callers need one test for either case.
CharacterProperty* CharacterOf(const Ref<Interactable>& interactable) {
    const Interactable* i = interactable.Get();
    return i != nullptr ? i->character().Get() : nullptr;
}
}  // namespace

void CharacterCaptor::Describe(platform::Schema<CharacterCaptor>& s) {
    s.Base<ReceiverReaction>();
    s.Field("capturedCharacterState", &CharacterCaptor::capturedCharacterState,
            "the state a captured character is put into");
    s.Field("capturedCharacterPosition", &CharacterCaptor::capturedCharacterPosition,
            "local position of the captured character under its parent");
    s.Field("capturedCharacterRotation", &CharacterCaptor::capturedCharacterRotation,
            "local rotation of the captured character", platform::FieldHint::EulerDegrees);
    s.Field("transformParentWhenCaptured", &CharacterCaptor::transformParentWhenCaptured,
            "the node the captured character is parented under");
    s.Field("allowGrabInteractables", &CharacterCaptor::allowGrabInteractables,
            "a captured character may take objects in its hands");
    s.Field("allowChangeOutfit", &CharacterCaptor::allowChangeOutfit,
            "a captured character may be dressed");
    s.Field("allowEdiblesAndDrinks", &CharacterCaptor::allowEdiblesAndDrinks,
            "a captured character may eat and drink");
    s.Field("characterAges", &CharacterCaptor::characterAges,
            "ages accepted; empty accepts every age");
    s.Field("showCharacterShadow", &CharacterCaptor::showCharacterShadow,
            "show the character's shadow while captured");
    s.Field("deltaOnReleasing", &CharacterCaptor::deltaOnReleasing,
            "world offset added to a released character's position");
    s.Method("SetCharacterCaptorState", &CharacterCaptor::SetCharacterCaptorState);
}

void CharacterCaptor::Awake() {
    // The field starts false, so CheckReactionConditions refuses every character until Awake has
    // run.
    isCharacterCaptorEnabled_ = true;
    // The listeners are gathered once, here; a reactor added to the object later would not be told
    // of captures.
    Object().GetComponents<ICharacterCaptorEvents>(listeners_);
    touchDetector_ = Object().GetComponentInChildren<CharacterCaptorTouchDetector>(true);
    if (const CharacterCaptorTouchDetector* detector = touchDetector_.Get()) {
        // The locker is optional: touchLocker_ stays empty when the detector or its locker is
        // absent, and SetTouchDetectorLocked then falls back to the collider.
        touchLocker_ = detector->Object().GetComponent<LogicLockerCollider>();
    }
    if (!touchDetector_) {
        platform::Log::Warning(
            "Character Captor doesn't have a Character Captor Touch Detector among its children",
            &Object());
    }
}

void CharacterCaptor::OnEnable() {
    NoteGameState();
}

void CharacterCaptor::Start() {
    // An empty seat must not take drags. A character captured before Start already had the
    // detector unlocked, and locking it now would keep that character from being dragged off.
    if (!characterCaptured_) SetTouchDetectorLocked(true);
    if (const Ref<GameManager> manager = GameManager::instance()) {
        manager->gameStateChanged.Subscribe(*this, &CharacterCaptor::OnGameStateChanged);
    }
    // Reads the state directly once, since the game may have reached Playing before the
    // subscription was made.
    NoteGameState();
}

void CharacterCaptor::OnGameStateChanged() {
    NoteGameState();
}

void CharacterCaptor::NoteGameState() {
    // A latch: once play has begun, captures by the player make their sounds for good, whatever the
    // state is later (paused for a photo, back on the title).
    if (gameStarted_) return;
    // Looked up quietly: a captor may be activated before the start scene's manager exists (the
    // scene checker); its Start subscribes through the singleton, which reports a missing one.
    const Ref<GameManager> manager = GameManager::existingInstance();
    // A missing manager leaves the latch unset, so a call from OnEnable may come too early without
    // harm; Start and later state changes try again.
    if (manager && manager->gameState() == GameState::Playing) gameStarted_ = true;
}

// Start locks the detector of an empty seat, a capture unlocks it and a release locks it again, so
// the seat answers drags while someone sits on it.
void CharacterCaptor::SetTouchDetectorLocked(bool locked) {
    if (LogicLockerCollider* locker = touchLocker_.Get()) {
        if (locked) {
            locker->AddLock();
        } else {
            locker->RemoveLock();
        }
        return;
    }
    platform::Log::WarningOnce("CharacterCaptor.touchLocker",
                               "Character Captor doesn't have a Logic Locker Collider on its touch "
                               "detector; its collider is switched instead",
                               &Object());
    // Without a locker the collider's enabled flag stands in for the lock: locked true disables
    // it, locked false enables it.
    if (const CharacterCaptorTouchDetector* detector = touchDetector_.Get()) {
        if (platform::Collider* collider = detector->touchCollider().Get())
            collider->SetEnabled(!locked);
    }
}

// Accepting an interactable also arms the captor: interactableToReact_ is what OnDragOver,
// OnDragExit and OnDropOver compare their argument with. A refusal leaves it untouched.
bool CharacterCaptor::CheckReactionConditions(const Ref<Interactable>& interactable) {
    const CharacterProperty* character = CharacterOf(interactable);
    if (character == nullptr || !isCharacterCaptorEnabled_ || characterCaptured_) return false;
    // The age test is skipped for an empty list. With two ages listed, a character of a third age
    // makes find return end() and is refused.
    if (!characterAges.empty() && std::find(characterAges.begin(), characterAges.end(),
                                            character->characterAge) == characterAges.end()) {
        return false;
    }
    interactableToReact_ = interactable;
    return true;
}

bool CharacterCaptor::OnDragOver(const Ref<Interactable>& interactable, bool) {
    // Emptiness is tested first because interactableToReact_ is empty while the captor is unarmed,
    // and an empty argument could otherwise count as a match.
    if (!interactable || interactable != interactableToReact_) return false;
    for (const Ref<ICharacterCaptorEvents>& listener : listeners_) {
        if (ICharacterCaptorEvents* l = listener.Get()) l->OnDragCharacterOver(interactable);
    }
    return false;
}

void CharacterCaptor::OnDragExit(const Ref<Interactable>& interactable) {
    if (!interactable || interactable != interactableToReact_) return;
    for (const Ref<ICharacterCaptorEvents>& listener : listeners_) {
        if (ICharacterCaptorEvents* l = listener.Get()) l->OnDragCharacterExit(interactable);
    }
    // Disarms the captor: a later drop of the same interactable is ignored until
    // CheckReactionConditions accepts it again.
    interactableToReact_.Reset();
}

bool CharacterCaptor::OnDropOver(const Ref<Interactable>& interactable) {
    if (!interactable || interactable != interactableToReact_) return false;
    // True only asks for sound; CaptureCharacter still mutes it until the game has been Playing.
    CaptureCharacter(interactable, true);
    interactableToReact_.Reset();
    return true;
}

// Checks only that the interactable has a character. The enabled flag, the accepted ages and
// whether the seat is free are tested in CheckReactionConditions, so a direct caller has to settle
// those itself.
void CharacterCaptor::CaptureCharacter(const Ref<Interactable>& interactable, bool playSound) {
    Interactable* seated = interactable.Get();
    CharacterProperty* character = CharacterOf(interactable);
    if (seated == nullptr || character == nullptr) return;
    // The touch areas and colliders switched off from here on are switched on again by
    // ReleaseCapturedCharacter; a change to one side needs the matching change on the other.
    if (platform::Collider* between = seated->betweenInteractablesCollider().Get())
        between->SetEnabled(false);
    // The body's box is the standing body's: seated it rises above the head, lying it stands up out
    // of the bed, an invisible pillar that takes the taps on what is behind and holds toys in mid-air.
    // The seat's touch area takes the taps on whoever it holds.
    if (platform::Collider* surface = seated->surfaceCollider().Get()) surface->SetEnabled(false);
    if (platform::Collider* detector = seated->touchDetector().Get())
        detector->Object().SetActive(false);
    character->SetTouchDetectorsState(false);

    // Set before the state change and the listeners, so whatever they call already sees the seat
    // as taken.
    characterCaptured_ = interactable;
    if (CharacterStateController* controller = character->stateController().Get()) {
        controller->SetState(capturedCharacterState, true);
    }
    if (platform::Rigidbody* body = seated->interactableRigidbody().Get()) {
        // Forces do not move a kinematic body, so the pose written below holds. The velocity is
        // zeroed first, which leaves no motion from the drag behind.
        body->SetUseGravity(false);
        body->SetVelocity(Vec3(0.0f));
        body->SetKinematic(true);
    }
    platform::Node& node = seated->GetNode();
    if (platform::Node* parent = transformParentWhenCaptured.Get()) {
        node.SetParent(parent, false);
    } else {
        platform::Log::WarningOnce(
            "CharacterCaptor.transformParentWhenCaptured",
            "Character Captor doesn't have a Transform Parent When Captured reference", &Object());
    }
    // Written after the reparenting because both values are local to the new parent: a position of
    // zero puts the character at that node's origin. Without a parent reference they apply under
    // whatever parent the node already has.
    node.SetLocalPosition(capturedCharacterPosition);
    node.SetLocalRotation(platform::Euler(capturedCharacterRotation));

    // Both must hold, so a drop before play has begun and a call with playSound false are equally
    // silent. The listeners get this combined value, not the raw argument.
    const bool audible = playSound && gameStarted_;
    for (const Ref<ICharacterCaptorEvents>& listener : listeners_) {
        if (ICharacterCaptorEvents* l = listener.Get())
            l->OnCharacterCaptured(interactable, audible);
    }
    // A listener may have removed the character, so the pointer taken at the top is looked up
    // again before it is used.
    if ((character = CharacterOf(interactable)) == nullptr) return;
    character->SetCaptor(Ref<CharacterCaptor>(this, Handle()));
    SetTouchDetectorLocked(false);
    if (audible) {
        if (const Ref<SceneSound> sounds = SceneSound::instance())
            PlayEffectsClip(sounds->characterCaptured);
    }
    // With the option off, the shadow is left as it is rather than hidden.
    if (showCharacterShadow) {
        if (CharacterShadowController* shadow = character->characterShadow().Get())
            shadow->SetShadow(true);
    }
}

void CharacterCaptor::ReleaseCapturedCharacter(platform::PointerEventData* eventData) {
    // A copy, so the listeners and the second lookup below work on the same interactable even if a
    // listener changes characterCaptured_.
    const Ref<Interactable> released = characterCaptured_;
    Interactable* seated = released.Get();
    CharacterProperty* character = CharacterOf(released);
    if (seated == nullptr || character == nullptr) return;
    if (platform::Collider* between = seated->betweenInteractablesCollider().Get())
        between->SetEnabled(true);
    if (platform::Collider* surface = seated->surfaceCollider().Get()) surface->SetEnabled(true);
    if (CharacterStateController* controller = character->stateController().Get()) {
        controller->SetState(CharacterState::Idle, true);
    }
    if (platform::Rigidbody* body = seated->interactableRigidbody().Get())
        body->SetKinematic(false);

    platform::Node& node = seated->GetNode();
    // Stays null when there is no navigation controller or no current location; the node is then
    // given no parent.
    platform::Node* group = nullptr;
    if (const Ref<Navigation::SceneNavigationController> navigation =
            Navigation::SceneNavigationController::instance()) {
        if (const Navigation::LocationNavigationController* location =
                navigation->actualLocation().Get()) {
            group = location->interactablesGroup().Get();
        }
    }
    node.SetParent(group, true);
    node.SetLocalRotation(platform::Euler(Vec3(0.0f)));
    if (platform::SceneObject* v = seated->view().Get()) v->GetNode().SetLocalPosition(Vec3(0.0f));
    seated->LookAtCamera();
    // Added to the world position after the reparenting and turning: a node at (1, 2, 0) with a
    // delta of (0, 0.5, 0) ends at (1, 2.5, 0).
    node.SetPosition(node.Position() + deltaOnReleasing);

    if (platform::Collider* detector = seated->touchDetector().Get())
        detector->Object().SetActive(true);
    character->SetCaptor({});
    character->SetTouchDetectorsState(true);
    // The touch began on the seat, so it is handed to the character's object and the same drag
    // goes on without lifting the finger. A release from code has no touch to hand over.
    if (eventData != nullptr) Interactable::TransferTouch(*eventData, seated->Object());
    for (const Ref<ICharacterCaptorEvents>& listener : listeners_) {
        if (ICharacterCaptorEvents* l = listener.Get())
            l->OnCharacterReleased(released, eventData != nullptr);
    }
    // Looked up again because a listener may have removed the character. The receivers are
    // switched on here since SetCharacterCaptorState(false) may have switched them off while it
    // sat.
    if ((character = CharacterOf(released)) != nullptr)
        character->SetExtremitiesReceiversState(true);
    // Cleared after the listeners, which therefore still see the seat as taken; from here
    // CheckReactionConditions can accept the next character.
    characterCaptured_.Reset();
    SetTouchDetectorLocked(true);
}

// Switching off does not release anyone: the character stays seated, and OnBeginDrag on the touch
// detector ignores drags until the captor is on again.
void CharacterCaptor::SetCharacterCaptorState(bool isEnabled) {
    if (CharacterProperty* character = CharacterOf(characterCaptured_))
        character->SetExtremitiesReceiversState(isEnabled);
    isCharacterCaptorEnabled_ = isEnabled;
}

void CharacterCaptorTouchDetector::Describe(platform::Schema<CharacterCaptorTouchDetector>&) {}

void CharacterCaptorTouchDetector::Awake() {
    touchCollider_ = Object().GetComponent<platform::Collider>();
    // Starting at the parent leaves this object out of the search. A node without a parent keeps
    // captor_ empty, and OnBeginDrag then does nothing.
    if (const platform::Node* parent = GetNode().Parent())
        captor_ = parent->Object().GetComponentInParent<CharacterCaptor>();
    if (!captor_) {
        platform::Log::Warning(
            "Character Captor Touch Detector doesn't have a Character Captor on its parents",
            &Object());
    }
}

void CharacterCaptorTouchDetector::OnBeginDrag(platform::PointerEventData& eventData) {
    CharacterCaptor* captor = captor_.Get();
    if (captor == nullptr || !captor->isCharacterCaptorEnabled()) return;
    // A seat whose character is shown in the dock looks empty and keeps her for her return; a drag
    // on it must not pull the figure out of its button.
    const CharacterProperty* seated = CharacterOf(captor->characterCaptured());
    if (seated != nullptr && seated->isCharacterInDock()) return;
    // Passing the event makes the release hand the touch over and tell the listeners that a finger
    // did it, which their release sounds depend on.
    captor->ReleaseCapturedCharacter(&eventData);
}

void CharacterCaptorTouchDetector::OnDrag(platform::PointerEventData&) {}

}  // namespace Kestrova::Quennet
