/*
 * Answers a captor's captures and releases with smiling eyes, locks, clips, particles or a
 * switched collider. CharacterCaptor collects these components from its own object in Awake and
 * calls them through ICharacterCaptorEvents once the character has been placed or let go. The two
 * lock reactors share HoldOneLock, each keeping its own flag for the lock it holds, so repeated
 * events stay balanced. The clip reactor follows the game state itself and plays no clip until
 * that state has been Playing.
 */
#include "characters/character_captor_reactors.h"

#include "characters/character_state_controller.h"
#include "core/game_manager.h"
#include "interaction/interactable.h"
#include "interaction/logic_locker_collider.h"
#include "interaction/touch_event.h"
#include "platform/data/registry.h"
#include "platform/scene/log.h"

namespace Kestrova::Quennet {

namespace {
using platform::Ref;

/// Adds or removes the one lock a reactor may hold on locker; warns once without a locker.
void HoldOneLock(platform::Component& reactor, const Ref<LogicLockerCollider>& locker, bool hold,
                 bool& holds, const char* warning) {
    LogicLockerCollider* l = locker.Get();
    if (l == nullptr) {
        // The text serves as both the key and the message, so the two lock reactors, which pass
        // different texts, are reported separately.
        platform::Log::WarningOnce(warning, warning, &reactor.Object());
        // The flag is left unchanged, so if a locker is assigned later, the next event can still
        // take the lock.
        return;
    }
    // A repeated request ends here: two captures followed by one release make one AddLock and one
    // RemoveLock.
    if (hold == holds) return;
    if (hold) {
        l->AddLock();
    } else {
        l->RemoveLock();
    }
    holds = hold;
}

constexpr const char* kDisableColliderWarning =
    "Disable Collider When Character Captured doesn't have a Logic Locker Collider reference";
constexpr const char* kAddLockerWarning =
    "Add Logic Locker On Character Captor Event doesn't have a Logic Locker Collider reference";
}  // namespace

void CharacterCaptorReactor::Describe(platform::Schema<CharacterCaptorReactor>& s) {
    // Names the interface by which CharacterCaptor::Awake looks up its listeners; the concrete
    // reactors name this class as their base.
    s.Interface<ICharacterCaptorEvents>();
}

void CloseEyesOnCharacterCaptured::Describe(platform::Schema<CloseEyesOnCharacterCaptured>& s) {
    s.Base<CharacterCaptorReactor>();
}

// The captor sets capturedCharacterState before it tells the listeners, so the eyes are changed
// after the seated state and not before it.
void CloseEyesOnCharacterCaptured::OnCharacterCaptured(const Ref<Interactable>& interactable,
                                                       bool) {
    const Interactable* i = interactable.Get();
    const CharacterProperty* character = i != nullptr ? i->character().Get() : nullptr;
    if (character == nullptr) return;
    if (CharacterStateController* controller = character->stateController().Get())
        controller->ShowEyesSmile();
}

void DisableColliderWhenCharacterCaptured::Describe(
    platform::Schema<DisableColliderWhenCharacterCaptured>& s) {
    s.Base<CharacterCaptorReactor>();
    s.Field("logicLockerCollider", &DisableColliderWhenCharacterCaptured::logicLockerCollider,
            "locked while someone sits");
}

void DisableColliderWhenCharacterCaptured::HoldLock(bool hold) {
    HoldOneLock(*this, logicLockerCollider, hold, holdsLock_, kDisableColliderWarning);
}

void DisableColliderWhenCharacterCaptured::OnCharacterCaptured(const Ref<Interactable>&, bool) {
    HoldLock(true);
}
void DisableColliderWhenCharacterCaptured::OnCharacterReleased(const Ref<Interactable>&, bool) {
    HoldLock(false);
}

void AddLogicLockerOnCharacterCaptorEvent::Describe(
    platform::Schema<AddLogicLockerOnCharacterCaptorEvent>& s) {
    s.Base<CharacterCaptorReactor>();
    s.Field("logicLockerCollider", &AddLogicLockerOnCharacterCaptorEvent::logicLockerCollider,
            "the locker switched");
    s.Field("addLockOnAwake", &AddLogicLockerOnCharacterCaptorEvent::addLockOnAwake,
            "locks once when created");
    s.Field("addLockOnCapture", &AddLogicLockerOnCharacterCaptorEvent::addLockOnCapture,
            "captures lock and releases unlock; otherwise the reverse");
}

void AddLogicLockerOnCharacterCaptorEvent::HoldLock(bool hold) {
    HoldOneLock(*this, logicLockerCollider, hold, holdsLock_, kAddLockerWarning);
}

void AddLogicLockerOnCharacterCaptorEvent::Awake() {
    // Going through HoldLock records the lock in holdsLock_. With addLockOnCapture true, the first
    // capture then adds no second lock; with it false, the first capture removes this one.
    if (addLockOnAwake) HoldLock(true);
}

void AddLogicLockerOnCharacterCaptorEvent::OnCharacterCaptured(const Ref<Interactable>&, bool) {
    // With addLockOnCapture false, a capture asks for no lock and a release asks for one, so this
    // reactor's lock is off while someone sits and returns when the seat empties.
    HoldLock(addLockOnCapture);
}
void AddLogicLockerOnCharacterCaptorEvent::OnCharacterReleased(const Ref<Interactable>&, bool) {
    HoldLock(!addLockOnCapture);
}

void PlayClipOnCharacterCaptured::Describe(platform::Schema<PlayClipOnCharacterCaptured>& s) {
    s.Base<CharacterCaptorReactor>();
    s.Field("onCharacterCapturedClip", &PlayClipOnCharacterCaptured::onCharacterCapturedClip,
            "played when the player seats a character");
    s.Field("onCharacterReleasedClip", &PlayClipOnCharacterCaptured::onCharacterReleasedClip,
            "played when a character is dragged off");
    s.Field("onCharacterCapturedParticles",
            &PlayClipOnCharacterCaptured::onCharacterCapturedParticles, "played on every capture");
}

void PlayClipOnCharacterCaptured::OnEnable() {
    NoteGameState();
}

void PlayClipOnCharacterCaptured::Start() {
    if (const Ref<GameManager> manager = GameManager::instance()) {
        manager->gameStateChanged.Subscribe(*this, &PlayClipOnCharacterCaptured::NoteGameState);
    }
    // Covers a game that was already Playing before the subscription was made.
    NoteGameState();
}

void PlayClipOnCharacterCaptured::NoteGameState() {
    // A latch, like the captor's: sounds stay allowed once play has begun.
    if (soundsAllowed_) return;
    const Ref<GameManager> manager = GameManager::existingInstance();
    // Without a manager this stays false, and the next call tries again.
    soundsAllowed_ = manager && manager->gameState() == GameState::Playing;
}

void PlayClipOnCharacterCaptured::OnCharacterCaptured(const Ref<Interactable>&, bool playSound) {
    if (onCharacterCapturedClip && playSound && soundsAllowed_)
        PlayEffectsClip(onCharacterCapturedClip);
    // Particles depend on neither playSound nor the latch, so a silent capture made from code
    // still shows them.
    if (platform::ParticleSystem* particles = onCharacterCapturedParticles.Get()) particles->Play();
}

void PlayClipOnCharacterCaptured::OnCharacterReleased(const Ref<Interactable>&, bool playSound) {
    // For a release, the captor's flag says only that a finger dragged the character off, not that
    // play has begun, so the latch makes that second test here.
    if (onCharacterReleasedClip && playSound && soundsAllowed_)
        PlayEffectsClip(onCharacterReleasedClip);
}

void ToggleCollidersOnCharacterCaptorEvent::Describe(
    platform::Schema<ToggleCollidersOnCharacterCaptorEvent>& s) {
    s.Base<CharacterCaptorReactor>();
    s.Field("colliderActiveWhenCaptured",
            &ToggleCollidersOnCharacterCaptorEvent::colliderActiveWhenCaptured,
            "on only while a character is captured");
}

void ToggleCollidersOnCharacterCaptorEvent::Awake() {
    // No release has come yet to switch the collider off, so it is done here; afterwards the
    // capture and release events drive it.
    if (platform::Collider* c = colliderActiveWhenCaptured.Get()) c->SetEnabled(false);
}

void ToggleCollidersOnCharacterCaptorEvent::OnCharacterCaptured(const Ref<Interactable>&, bool) {
    if (platform::Collider* c = colliderActiveWhenCaptured.Get()) c->SetEnabled(true);
}

void ToggleCollidersOnCharacterCaptorEvent::OnCharacterReleased(const Ref<Interactable>&, bool) {
    if (platform::Collider* c = colliderActiveWhenCaptured.Get()) c->SetEnabled(false);
}

}  // namespace Kestrova::Quennet
