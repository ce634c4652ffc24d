#pragma once
// Interactables that storages hold in their slots.
#include <cstdint>
#include <vector>

#include "interaction/interactable_property.h"
#include "interaction/receiver_storage.h"
#include "platform/math/types.h"

namespace Kestrova::Quennet {

/// Makes an interactable storable: its size and type, and the pose it takes in a slot. A stored
/// object is kinematic, without its surface and between-interactables colliders, and comes out at
/// the drag begin of its next drag.
class StorableProperty final : public InteractableProperty {
public:
    static void Describe(platform::Schema<StorableProperty>& s);
    /// Finds the interactable (base step), then the storable-event listeners on its own object.
    void Awake() override;
    /// Stores the object in receiverStorage when the scene set one; when that store fails, the
    /// object starts free, with no storage and no kept scene pose.
    void Start() override;
    /// Releases a stored object as its drag begins.
    bool OnTouchStarted(platform::PointerEventData* eventData) override;

    /// Takes the stored pose in newReceiverStorage's slot (already its parent), with the 0.1-second
    /// transition unless ignoreTransition.
    void StoreInPosition(ReceiverStorage& newReceiverStorage, bool ignoreTransition = false);
    /// Leaves the storage: into the current location, 2 units toward the camera, dynamic again.
    void ReleaseFromStoring();
    bool isStored() const { return isStored_; }

    platform::Vec3 positionOnStored{0.0f};
    platform::Vec3 rotationOnStored{0.0f};
    platform::Vec3 scaleOnStored{1.0f};
    bool randomRotation = false;
    StorableSize size = StorableSize::Medium;
    StorableType storableType = StorableType::Generic;
    bool exclusive = false;
    platform::Ref<ReceiverStorage> receiverStorage;
    std::int32_t orderInStorageOnStart = -1;
    bool hasStoredPositionOnStart = false;
    std::int32_t orderInReceiver = -1;

    static constexpr float kStoreSeconds = 0.1f;
    /// How far toward the camera a released object is lifted out of its slot.
    static constexpr float kReleaseLift = 2.0f;

private:
    void OnStoreTransitionDone();

    bool isStored_ = false;
    std::vector<platform::Ref<IStorableEvent>> storableEvents_;
};

}  // namespace Kestrova::Quennet
