/*
 * Connects storages and storables to sounds, touch locks and views, and fills a storage from the
 * children of a node. The storage listeners hear of objects entering and leaving a storage, while
 * the view switcher hears of its own storable's changes. Two components carry state between calls:
 * the child filler may put its work off from OnEnable to Start, and the locker component counts
 * stores and releases to know when the storage is empty.
 */
#include "interaction/storage_listeners.h"

#include <algorithm>

#include "interaction/interactable.h"
#include "interaction/logic_locker_collider.h"
#include "interaction/storable_property.h"
#include "platform/data/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/log.h"

namespace Kestrova::Quennet {

void StoreChildrenOnEnable::Describe(platform::Schema<StoreChildrenOnEnable>& s) {
    s.Field("storage", &StoreChildrenOnEnable::storage, "the storage the children go into");
}

void StoreChildrenOnEnable::OnEnable() { StoreChildren(); }

// Finishes an activation that met children not yet awake. After one that did not have to wait it
// does nothing, so the children are not gone through twice.
void StoreChildrenOnEnable::Start() {
    if (waitingForChildren_) StoreChildren();
}

void StoreChildrenOnEnable::StoreChildren() {
    waitingForChildren_ = false;
    ReceiverStorage* target = storage.Get();
    if (target == nullptr) {
        platform::Log::Warning("Store Children On Enable doesn't have a Storage reference", &Object());
        return;
    }
    // The count is fixed before the loop because each stored child leaves this node: with three
    // children, Child(0) is the first, then the second, then the third. A child that is not stored
    // stays at index 0 and is met again on the remaining passes, so those behind it are not
    // reached.
    const std::size_t count = GetNode().ChildCount();
    for (std::size_t i = 0; i < count; ++i) {
        platform::Node* child = GetNode().Child(0);
        if (child == nullptr) return;
        platform::SceneObject& object = child->Object();
        // The child may be inactive and not created yet, so its storable is read from the object.
        const platform::Ref<StorableProperty> storable = object.GetComponent<StorableProperty>();
        if (!storable || !target->CheckFreeSpace(*storable, -1)) continue;
        // Children active in the data wake only after this object's activation calls; they are
        // stored on this object's first frame, before any frame of theirs.
        if (object.ActiveSelf() && !storable->Awoken()) {
            waitingForChildren_ = true;
            return;
        }
        // Activated before the store, so that a child that was inactive can wake and find its
        // interactable and listeners, which StoreInPosition works with.
        object.SetActive(true);
        if (const platform::Ref<Interactable> interactable = object.GetComponent<Interactable>()) {
            // Puts the child in the free state whatever it was in before: not busy, dynamic, at
            // rest and with a solid surface. The store then starts from the same state for each
            // child.
            interactable->SetBusy(false);
            if (platform::Rigidbody* body = interactable->interactableRigidbody().Get()) {
                body->SetKinematic(false);
                body->SetVelocity(platform::Vec3(0.0f));
            }
            if (platform::Collider* surface = interactable->surfaceCollider().Get()) surface->SetTrigger(false);
        }
        if (StorableProperty* s = storable.Get()) target->StoreInteractable(*s, true, -1);
    }
}

void PlaySoundOnStorageEvent::Describe(platform::Schema<PlaySoundOnStorageEvent>& s) {
    s.Interface<IStorageEvent>();
    s.Field("onStoredClip", &PlaySoundOnStorageEvent::onStoredClip, "played when something is stored (not at start)");
    s.Field("onReleasedClip", &PlaySoundOnStorageEvent::onReleasedClip, "played when something is released");
}

void PlaySoundOnStorageEvent::OnStoredInteractable(const platform::Ref<Interactable>&, bool isStart) {
    if (!isStart) PlayEffectsClip(onStoredClip);
}

void PlaySoundOnStorageEvent::OnReleasedInteractable(const platform::Ref<Interactable>&) {
    PlayEffectsClip(onReleasedClip);
}

void AddLogicLockerOnStorageEvent::Describe(platform::Schema<AddLogicLockerOnStorageEvent>& s) {
    s.Interface<IStorageEvent>();
    s.Field("logicLockerCollider", &AddLogicLockerOnStorageEvent::logicLockerCollider, "the locker switched");
    s.Field("addLockOnAwake", &AddLogicLockerOnStorageEvent::addLockOnAwake, "locks once when created");
    s.Field("addLockOnStored", &AddLogicLockerOnStorageEvent::addLockOnStored,
            "one lock per object inside; otherwise locked while empty");
}

// One call adds or removes one lock, so the callers have to pair their calls. With no locker set,
// nothing is switched.
void AddLogicLockerOnStorageEvent::Lock(bool add) {
    LogicLockerCollider* locker = logicLockerCollider.Get();
    if (locker == nullptr) {
        platform::Log::WarningOnce("AddLogicLockerOnStorageEvent.logicLockerCollider",
                                   "Add Logic Locker On Storage Event doesn't have a Logic Locker Collider reference",
                                   &Object());
        return;
    }
    if (add) {
        locker->AddLock();
    } else {
        locker->RemoveLock();
    }
}

void AddLogicLockerOnStorageEvent::Awake() {
    if (!addLockOnAwake) return;
    Lock(true);
    // Remembered only when locking on empty, since in that mode the first store has to give this
    // lock back.
    holdsEmptyLock_ = !addLockOnStored;
}

// With the default flags, creation takes one lock. Storing A drops it and storing B changes
// nothing; releasing A leaves one object and changes nothing, and releasing B brings the count to
// 0 and takes the lock again.
void AddLogicLockerOnStorageEvent::OnStoredInteractable(const platform::Ref<Interactable>&, bool) {
    ++stored_;
    if (addLockOnStored) {
        Lock(true);
    } else if (holdsEmptyLock_) {
        // Clearing the flag makes the unlock happen once, as later stores find it false. It is
        // also false when nothing was locked at creation, so a lock never taken is not removed.
        holdsEmptyLock_ = false;
        Lock(false);
    }
}

void AddLogicLockerOnStorageEvent::OnReleasedInteractable(const platform::Ref<Interactable>&) {
    // Held at zero: a release whose store was not counted would otherwise leave -1, and after the
    // next store and release the count would miss 0 and the lock.
    stored_ = std::max(stored_ - 1, 0);
    if (addLockOnStored) {
        Lock(false);
    } else if (stored_ == 0 && !holdsEmptyLock_) {
        // Locked only once nothing is left: a lock on every release would trap what is still inside.
        holdsEmptyLock_ = true;
        Lock(true);
    }
}

void SwitchViewOnStorableEvent::Describe(platform::Schema<SwitchViewOnStorableEvent>& s) {
    s.Interface<IStorableEvent>();
    s.Field("viewOnStored", &SwitchViewOnStorableEvent::viewOnStored, "shown while stored");
    s.Field("viewOnReleased", &SwitchViewOnStorableEvent::viewOnReleased, "shown while free");
}

// Each view is checked on its own, so either may be left unset.
void SwitchViewOnStorableEvent::Show(bool stored) {
    if (platform::SceneObject* v = viewOnStored.Get()) v->SetActive(stored);
    if (platform::SceneObject* v = viewOnReleased.Get()) v->SetActive(!stored);
}

// Begins with the free look; a storable that starts in a storage then switches it through
// OnStored.
void SwitchViewOnStorableEvent::Awake() { Show(false); }
void SwitchViewOnStorableEvent::OnStored(const platform::Ref<ReceiverStorage>&) { Show(true); }
void SwitchViewOnStorableEvent::OnReleased(const platform::Ref<ReceiverStorage>&) { Show(false); }

}  // namespace Kestrova::Quennet
