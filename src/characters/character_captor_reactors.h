#pragma once
// The generic reactors beside a captor: closed eyes, collider locks, clips and particles, a
// collider that exists only while someone sits.
#include "characters/character_captor.h"
#include "platform/audio/audio_clip.h"
#include "platform/data/asset.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"

namespace Kestrova::Quennet {

class LogicLockerCollider;

/// Shared no-op form of the captor events, so each reactor overrides only what it reacts to.
class CharacterCaptorReactor : public platform::Component, public ICharacterCaptorEvents {
public:
    static void Describe(platform::Schema<CharacterCaptorReactor>& s);
    void OnCharacterCaptured(const platform::Ref<Interactable>&, bool) override {}
    void OnCharacterReleased(const platform::Ref<Interactable>&, bool) override {}
    void OnDragCharacterOver(const platform::Ref<Interactable>&) override {}
    void OnDragCharacterExit(const platform::Ref<Interactable>&) override {}
};

/// The captured character closes its eyes (the smiling eyes).
class CloseEyesOnCharacterCaptured final : public CharacterCaptorReactor {
public:
    static void Describe(platform::Schema<CloseEyesOnCharacterCaptured>& s);
    void OnCharacterCaptured(const platform::Ref<Interactable>& interactable,
                             bool playSound) override;
};

/// Holds one lock on a logic locker while someone sits. A repeated capture (a character seated
/// again after its location was shown) adds no second lock.
class DisableColliderWhenCharacterCaptured final : public CharacterCaptorReactor {
public:
    static void Describe(platform::Schema<DisableColliderWhenCharacterCaptured>& s);
    void OnCharacterCaptured(const platform::Ref<Interactable>& interactable,
                             bool playSound) override;
    void OnCharacterReleased(const platform::Ref<Interactable>& interactable,
                             bool playSound) override;

    bool holdsLock() const { return holdsLock_; }

    platform::Ref<LogicLockerCollider> logicLockerCollider;

private:
    void HoldLock(bool hold);
    bool holdsLock_ = false;
};

/// Locks a logic locker on capture or on release (addLockOnCapture), holding at most one lock;
/// with addLockOnAwake it starts locked.
class AddLogicLockerOnCharacterCaptorEvent final : public CharacterCaptorReactor {
public:
    static void Describe(platform::Schema<AddLogicLockerOnCharacterCaptorEvent>& s);
    void Awake() override;
    void OnCharacterCaptured(const platform::Ref<Interactable>& interactable,
                             bool playSound) override;
    void OnCharacterReleased(const platform::Ref<Interactable>& interactable,
                             bool playSound) override;

    bool holdsLock() const { return holdsLock_; }

    platform::Ref<LogicLockerCollider> logicLockerCollider;
    bool addLockOnAwake = true;
    bool addLockOnCapture = false;

private:
    void HoldLock(bool hold);
    bool holdsLock_ = false;
};

/// Plays a clip when a character is captured or released by the player, and particles on capture.
class PlayClipOnCharacterCaptured final : public CharacterCaptorReactor {
public:
    static void Describe(platform::Schema<PlayClipOnCharacterCaptured>& s);
    void OnEnable() override;
    void Start() override;
    void OnCharacterCaptured(const platform::Ref<Interactable>& interactable,
                             bool playSound) override;
    void OnCharacterReleased(const platform::Ref<Interactable>& interactable,
                             bool playSound) override;

    bool soundsAllowed() const { return soundsAllowed_; }

    platform::Asset<platform::AudioClip> onCharacterCapturedClip;
    platform::Asset<platform::AudioClip> onCharacterReleasedClip;
    platform::Ref<platform::ParticleSystem> onCharacterCapturedParticles;

private:
    void NoteGameState();
    bool soundsAllowed_ = false;
};

/// A collider that is on only while a character is captured.
class ToggleCollidersOnCharacterCaptorEvent final : public CharacterCaptorReactor {
public:
    static void Describe(platform::Schema<ToggleCollidersOnCharacterCaptorEvent>& s);
    void Awake() override;
    void OnCharacterCaptured(const platform::Ref<Interactable>& interactable,
                             bool playSound) override;
    void OnCharacterReleased(const platform::Ref<Interactable>& interactable,
                             bool playSound) override;

    platform::Ref<platform::Collider> colliderActiveWhenCaptured;
};

}  // namespace Kestrova::Quennet
