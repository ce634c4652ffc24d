#include "interaction/receiver_storage.h"

#include "core/scene_sound.h"
#include "interaction/interactable.h"
#include "interaction/storable_property.h"
#include "navigation/navigation_context.h"
#include "platform/data/registry.h"
#include "platform/input/pointer_event_data.h"
#include "platform/scene/log.h"

namespace Kestrova::Quennet {

namespace {
using platform::Ref;
}  // namespace

void ReceiverStorage::Describe(platform::Schema<ReceiverStorage>& s) {
    s.Base<ReceiverReaction>();
    s.Field("destinationBooks", &ReceiverStorage::destinationBooks, "slot group for Book-sized objects");
    s.Field("destinationSmall", &ReceiverStorage::destinationSmall, "slot group for Small objects");
    s.Field("destinationMedium", &ReceiverStorage::destinationMedium, "slot group for Medium objects");
    s.Field("destinationLarge", &ReceiverStorage::destinationLarge, "slot group for Large objects");
    s.Field("destinationExtraLarge", &ReceiverStorage::destinationExtraLarge, "slot group for ExtraLarge objects");
    s.Field("destinationCostumes", &ReceiverStorage::destinationCostumes, "slot group for Costume objects");
    s.Field("positionDeltaOnRelease", &ReceiverStorage::positionDeltaOnRelease, "world offset added to a released object");
    s.Field("onStoredInteractableClip", &ReceiverStorage::onStoredInteractableClip, "played when something is stored (not at start)");
    s.Field("onReleasedInteractableClip", &ReceiverStorage::onReleasedInteractableClip,
            "played when something is taken out through the touch area; the scene's OnDrag when empty");
    s.Field("storageType", &ReceiverStorage::storageType, "what it accepts; Generic takes every non-exclusive storable");
    s.Field("touchDetector", &ReceiverStorage::touchDetector,
            "own touch area; stored objects' touch detectors are off and objects come out through it");
    s.Field("ignoreStorableProperties", &ReceiverStorage::ignoreStorableProperties,
            "place every object at the slot's origin with a neutral pose");
    s.Field("storageGlow", &ReceiverStorage::storageGlow, "highlight shown while an acceptable object hovers");
    s.Field("onRefusedDropClip", &ReceiverStorage::onRefusedDropClip,
            "played with a short shake when a storable dropped over it is refused and nothing else takes it");
}

void ReceiverStorage::Awake() {
    Object().GetComponents<IStorageEvent>(storageEvents_);
    Object().GetComponents<IStorageDragEvent>(storageDragEvents_);
}

platform::Node* ReceiverStorage::Destination(StorableSize size) const {
    switch (size) {
        case StorableSize::Book: return destinationBooks.Get();
        case StorableSize::Small: return destinationSmall.Get();
        case StorableSize::Medium: return destinationMedium.Get();
        case StorableSize::Large: return destinationLarge.Get();
        case StorableSize::ExtraLarge: return destinationExtraLarge.Get();
        case StorableSize::Costume: return destinationCostumes.Get();
        case StorableSize::Null: break;
    }
    return nullptr;
}

int ReceiverStorage::GetFreePosition(StorableSize size, int numPosition) const {
    const platform::Node* group = Destination(size);
    if (group == nullptr) return -1;
    const int slots = static_cast<int>(group->ChildCount());
    if (numPosition == -1) {
        for (int i = 0; i < slots; ++i) {
            if (group->Child(static_cast<std::size_t>(i))->ChildCount() == 0) return i;
        }
        return -1;
    }
    // A slot index from scene data that names no slot is treated like an occupied one.
    if (numPosition < 0 || numPosition >= slots) return -1;
    return group->Child(static_cast<std::size_t>(numPosition))->ChildCount() == 0 ? numPosition : -1;
}

bool ReceiverStorage::CheckFreeSpace(const StorableProperty& storable, int numPosition) const {
    if (GetFreePosition(storable.size, numPosition) < 0) return false;
    return storedInteractableSize_ == StorableSize::Null || storable.size == storedInteractableSize_;
}

bool ReceiverStorage::CheckFreeSpace(const Ref<Interactable>& interactable, int numPosition) const {
    const Interactable* i = interactable.Get();
    const StorableProperty* storable = i != nullptr ? i->storable().Get() : nullptr;
    return storable != nullptr && CheckFreeSpace(*storable, numPosition);
}

bool ReceiverStorage::CheckReactionConditions(const Ref<Interactable>& interactable) {
    if (interactableToReact_) return false;
    const Interactable* i = interactable.Get();
    const StorableProperty* storable = i != nullptr ? i->storable().Get() : nullptr;
    if (storable == nullptr || storable->isStored()) return false;
    if (!CheckFreeSpace(*storable, -1)) return false;
    if (storageType != StorableType::Generic && storageType != storable->storableType) return false;
    if (storable->exclusive && storageType != storable->storableType) return false;
    SetInteractableToReact(interactable);
    return true;
}

void ReceiverStorage::SetGlow(bool shown) {
    if (platform::SceneObject* glow = storageGlow.Get()) glow->SetActive(shown);
}

bool ReceiverStorage::OnDragOver(const Ref<Interactable>& interactable, bool isCapturedByOtherReceiver) {
    for (const Ref<IStorageDragEvent>& listener : storageDragEvents_) {
        if (IStorageDragEvent* l = listener.Get()) l->OnInteractableDragOverStorage(interactable);
    }
    if (!interactable || interactable != interactableToReact_) return false;
    SetGlow(!isCapturedByOtherReceiver);
    return true;
}

void ReceiverStorage::OnDragExit(const Ref<Interactable>& interactable) {
    SetGlow(false);
    for (const Ref<IStorageDragEvent>& listener : storageDragEvents_) {
        if (IStorageDragEvent* l = listener.Get()) l->OnInteractableDragExitStorage(interactable);
    }
    if (interactable && interactable == interactableToReact_) SetInteractableToReact({});
}

bool ReceiverStorage::OnDropOver(const Ref<Interactable>& interactable) {
    SetGlow(false);
    Interactable* i = interactable.Get();
    if (i == nullptr || interactable != interactableToReact_) {
        NoteRefusal(interactable);
        return false;
    }
    StorableProperty* storable = i->storable().Get();
    const bool stored = storable != nullptr && StoreInteractable(*storable, false, -1);
    SetInteractableToReact({});
    if (!stored) NoteRefusal(interactable);
    return stored;
}

void ReceiverStorage::NoteRefusal(const Ref<Interactable>& interactable) {
    const Interactable* i = interactable.Get();
    const StorableProperty* storable = i != nullptr ? i->storable().Get() : nullptr;
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (storable == nullptr || storable->isStored() || tweens == nullptr) return;
    // A receiver farther away may still take it in this drop: the refusal shows once the drop is over.
    refused_ = interactable;
    refusal_.Kill();
    refusal_ = tweens->DelayedCall(*this, 0.0f, &ReceiverStorage::ShowRefusal);
}

void ReceiverStorage::ShowRefusal() {
    const Interactable* i = refused_.Get();
    refused_.Reset();
    const StorableProperty* storable = i != nullptr ? i->storable().Get() : nullptr;
    if (storable == nullptr || storable->isStored() || i->isBusy() || i->isDragging()) return;
    PlayEffectsClip(onRefusedDropClip);
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (tweens == nullptr || shake_.IsActive()) return;
    shake_ = tweens->ShakeRotation(GetNode(), {.strength = {0.0f, 0.0f, 5.0f}, .vibrato = 14},
                                   {.duration = kRefusedShakeSeconds});
}

bool ReceiverStorage::StoreInteractable(StorableProperty& storable, bool isStart, int numPosition) {
    const Ref<Interactable> interactable = storable.interactable();
    const int index = GetFreePosition(storable.size, numPosition);
    if (index < 0 || !interactable) {
        platform::Log::Warning("Can't Store : " + storable.Object().Name(), &Object());
        return false;
    }
    if (onStoredInteractableClip && !isStart) PlayEffectsClip(onStoredInteractableClip);
    storable.orderInReceiver = index;
    storable.GetNode().SetParent(Destination(storable.size)->Child(static_cast<std::size_t>(index)), true);
    storedInteractableSize_ = storable.size;
    storable.StoreInPosition(*this, isStart);
    const Ref<platform::Collider> detector = interactable->touchDetector();
    if (touchDetector && detector) detector->Object().SetActive(false);
    storedColliders_.push_back(detector);
    ++numInteractablesStored_;
    for (const Ref<IStorageEvent>& listener : storageEvents_) {
        if (IStorageEvent* l = listener.Get()) l->OnStoredInteractable(interactable, isStart);
    }
    return true;
}

void ReceiverStorage::ReleaseStoredInteractable(platform::PointerEventData& eventData) {
    if (numInteractablesStored_ <= 0) return;
    Interactable* chosen = nullptr;
    std::vector<Ref<Interactable>> found;
    for (const StorableSize size : {StorableSize::Book, StorableSize::Small, StorableSize::Medium, StorableSize::Large,
                                    StorableSize::ExtraLarge, StorableSize::Costume}) {
        const platform::Node* group = Destination(size);
        if (group == nullptr) continue;
        for (std::size_t slot = group->ChildCount(); slot-- > 0 && chosen == nullptr;) {
            found.clear();
            group->Child(slot)->Object().GetComponentsInChildren<Interactable>(found, true);
            for (const Ref<Interactable>& candidate : found) {
                if (candidate && !candidate->isBusy()) {
                    chosen = candidate.Get();
                    break;
                }
            }
        }
        if (chosen != nullptr) break;
    }
    if (chosen == nullptr) return;
    if (onReleasedInteractableClip) {
        PlayEffectsClip(onReleasedInteractableClip);
    } else if (const Ref<SceneSound> sounds = SceneSound::instance()) {
        PlayEffectsClip(sounds->OnDrag);
    }
    if (platform::Collider* detector = chosen->touchDetector().Get()) detector->Object().SetActive(true);
    Interactable::TransferTouch(eventData, chosen->Object());
}

void ReceiverStorage::OnReleasedStorable(const Ref<Interactable>& interactable) {
    Interactable* i = interactable.Get();
    if (i == nullptr) return;
    const Ref<Navigation::SceneNavigationController> navigation = Navigation::SceneNavigationController::instance();
    Navigation::LocationNavigationController* location = navigation ? navigation->actualLocation().Get() : nullptr;
    if (location != nullptr) {
        i->GetNode().SetParent(&location->GetNode(), true);
    } else {
        platform::Log::Warning("Receiver Storage has no current location to release into", &Object());
        i->GetNode().SetParent(nullptr, true);
    }
    const Ref<platform::Collider> detector = i->touchDetector();
    for (auto it = storedColliders_.begin(); it != storedColliders_.end(); ++it) {
        if (*it == detector) {
            storedColliders_.erase(it);
            break;
        }
    }
    --numInteractablesStored_;
    if (StorableProperty* storable = i->storable().Get()) storable->orderInReceiver = -1;
    if (numInteractablesStored_ <= 0) {
        numInteractablesStored_ = 0;
        storedInteractableSize_ = StorableSize::Null;
    }
    for (const Ref<IStorageEvent>& listener : storageEvents_) {
        if (IStorageEvent* l = listener.Get()) l->OnReleasedInteractable(interactable);
    }
}

void ReceiverStorage::SetStoredCollidersState(bool isEnabled) {
    for (const Ref<platform::Collider>& c : storedColliders_) {
        if (platform::Collider* collider = c.Get()) collider->Object().SetActive(isEnabled);
    }
    if (platform::Collider* own = touchDetector.Get()) own->Object().SetActive(isEnabled);
}

void StorageTouchDetector::Describe(platform::Schema<StorageTouchDetector>&) {}

void StorageTouchDetector::Awake() {
    storage_ = Object().GetComponentInParent<ReceiverStorage>();
    if (!storage_) {
        platform::Log::Warning("Storage Touch Detector doesn't have a Receiver Storage reference", &Object());
    }
}

void StorageTouchDetector::OnBeginDrag(platform::PointerEventData& eventData) {
    if (ReceiverStorage* storage = storage_.Get()) storage->ReleaseStoredInteractable(eventData);
}

}  // namespace Kestrova::Quennet
