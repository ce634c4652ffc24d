#pragma once
// Small components that react to storage and storable events, and one that stores its children.
#include "interaction/receiver_storage.h"
#include "platform/audio/audio_clip.h"
#include "platform/data/asset.h"
#include "platform/scene/component.h"

namespace Kestrova::Quennet {

class LogicLockerCollider;

/// Each time it is activated, stores its children in storage, in child order, until the first
/// one that does not fit. Children active in the data are stored on its first frame, once they exist.
class StoreChildrenOnEnable final : public platform::Component {
public:
    static void Describe(platform::Schema<StoreChildrenOnEnable>& s);
    void OnEnable() override;
    void Start() override;

    platform::Ref<ReceiverStorage> storage;

private:
    void StoreChildren();
    bool waitingForChildren_ = false;  // the first activation met children not created yet
};

/// Plays a clip when its storage stores (not at start) or releases something.
class PlaySoundOnStorageEvent final : public platform::Component, public IStorageEvent {
public:
    static void Describe(platform::Schema<PlaySoundOnStorageEvent>& s);
    void OnStoredInteractable(const platform::Ref<Interactable>& interactable, bool isStart) override;
    void OnReleasedInteractable(const platform::Ref<Interactable>& interactable) override;

    platform::Asset<platform::AudioClip> onStoredClip;
    platform::Asset<platform::AudioClip> onReleasedClip;
};

/// Locks a logic locker while its storage is empty (a touch area that opens once something is
/// inside: one lock, held from creation when addLockOnAwake, dropped at the first store and taken
/// again when the last object leaves), or, with addLockOnStored, one lock per object inside.
class AddLogicLockerOnStorageEvent final : public platform::Component, public IStorageEvent {
public:
    static void Describe(platform::Schema<AddLogicLockerOnStorageEvent>& s);
    void Awake() override;
    void OnStoredInteractable(const platform::Ref<Interactable>& interactable, bool isStart) override;
    void OnReleasedInteractable(const platform::Ref<Interactable>& interactable) override;

    platform::Ref<LogicLockerCollider> logicLockerCollider;
    bool addLockOnAwake = true;
    bool addLockOnStored = false;

private:
    void Lock(bool add);

    int stored_ = 0;               // objects in the storage, as its events told
    bool holdsEmptyLock_ = false;  // the lock held while the storage is empty
};

/// Shows one view while its storable is stored and another while it is free.
class SwitchViewOnStorableEvent final : public platform::Component, public IStorableEvent {
public:
    static void Describe(platform::Schema<SwitchViewOnStorableEvent>& s);
    void Awake() override;
    void OnStored(const platform::Ref<ReceiverStorage>& storage) override;
    void OnReleased(const platform::Ref<ReceiverStorage>& storage) override;

    platform::Ref<platform::SceneObject> viewOnStored;
    platform::Ref<platform::SceneObject> viewOnReleased;

private:
    void Show(bool stored);
};

}  // namespace Kestrova::Quennet
