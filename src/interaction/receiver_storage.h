#pragma once
// Storages: receivers that hold storable interactables in sized slots and give them back by touch.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "interaction/receiver_reaction.h"
#include "platform/audio/audio_clip.h"
#include "platform/data/asset.h"
#include "platform/math/types.h"
#include "platform/physics/collider.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"

namespace platform {
template <class E>
struct EnumNames;
struct PointerEventData;
}  // namespace platform

namespace Kestrova::Quennet {

class Interactable;
class StorableProperty;
class ReceiverStorage;

/// Which slot group of a storage a storable uses. Null fits nowhere.
enum class StorableSize : std::int32_t { Null = 0, Book = 1, Small = 2, Medium = 3, Large = 4, ExtraLarge = 5, Costume = 6 };

/// What a storage accepts; Generic storages take every storable that is not exclusive.
enum class StorableType : std::int32_t {
    Generic = 0,
    FireExtinguisher = 1,
    NewBorn = 2,
    MailboxLetter = 3,
    Book = 4,
    CafeDessert = 5,
    MicroscopePlate = 6,
    Console = 7,
    StoreBattery = 8,
    RestaurantDish = 9,
    RestaurantCake = 10,
    Luggage = 11,
    LobbyMagazine = 12,
    Duster = 13,
    Wheelchair = 14,
    Stretcher = 15,
    SecretKey = 16,
    MarketVegetable = 17,
    SuperheroMask = 18,
    SuperheroClothes = 19,
    SuperheroShoes = 20,
    PiggyBank = 21,
};

/// Told by the storage on its own object when something is stored or taken out.
class IStorageEvent {
public:
    virtual ~IStorageEvent() = default;
    /// isStart: the storing is part of the scene's start (no sound, no transition).
    virtual void OnStoredInteractable(const platform::Ref<Interactable>& interactable, bool isStart) = 0;
    virtual void OnReleasedInteractable(const platform::Ref<Interactable>& interactable) = 0;
};

/// Told by the storage on its own object while any object is dragged over it and when it leaves.
class IStorageDragEvent {
public:
    virtual ~IStorageDragEvent() = default;
    virtual void OnInteractableDragOverStorage(const platform::Ref<Interactable>& interactable) = 0;
    virtual void OnInteractableDragExitStorage(const platform::Ref<Interactable>& interactable) = 0;
};

/// Told by a storable on its own object when it is stored or released.
class IStorableEvent {
public:
    virtual ~IStorableEvent() = default;
    virtual void OnStored(const platform::Ref<ReceiverStorage>& storage) = 0;
    virtual void OnReleased(const platform::Ref<ReceiverStorage>& storage) = 0;
};

/// A receiver with slot groups, one per size: a slot is a child node of its group, free while it has
/// no children. It holds objects of one size at a time until it is empty again.
class ReceiverStorage final : public ReceiverReaction {
public:
    static void Describe(platform::Schema<ReceiverStorage>& s);
    void Awake() override;

    bool CheckReactionConditions(const platform::Ref<Interactable>& interactable) override;
    bool OnDragOver(const platform::Ref<Interactable>& interactable, bool isCapturedByOtherReceiver) override;
    void OnDragExit(const platform::Ref<Interactable>& interactable) override;
    bool OnDropOver(const platform::Ref<Interactable>& interactable) override;

    /// True when the interactable is storable and a slot of its size is free (numPosition, or any
    /// with -1), and the storage holds nothing or objects of the same size.
    bool CheckFreeSpace(const platform::Ref<Interactable>& interactable, int numPosition = -1) const;
    /// The same test for a storable directly (it need not have found its interactable yet).
    bool CheckFreeSpace(const StorableProperty& storable, int numPosition = -1) const;
    /// Puts the storable into a free slot of its size (numPosition, or the first free one with -1).
    /// Without a free slot it logs "Can't Store : " and the object's name, changes nothing and
    /// returns false.
    bool StoreInteractable(StorableProperty& storable, bool isStart = false, int numPosition = -1);
    /// Hands the finger to the stored object of the last filled slot that is not busy (the touch
    /// area's drag begin); nothing when none is.
    void ReleaseStoredInteractable(platform::PointerEventData& eventData);
    /// Takes a released object off the storage's books and puts it into the current location.
    void OnReleasedStorable(const platform::Ref<Interactable>& interactable);
    /// Activates or deactivates the stored objects' touch detectors and the storage's own touch area.
    void SetStoredCollidersState(bool isEnabled);

    std::int32_t numInteractablesStored() const { return numInteractablesStored_; }
    StorableSize storedInteractableSize() const { return storedInteractableSize_; }
    /// The slot group of size, or nullptr (always for Null).
    platform::Node* Destination(StorableSize size) const;
    /// The index of the free slot for size and numPosition, or -1.
    int GetFreePosition(StorableSize size, int numPosition) const;

    platform::Ref<platform::Node> destinationBooks;
    platform::Ref<platform::Node> destinationSmall;
    platform::Ref<platform::Node> destinationMedium;
    platform::Ref<platform::Node> destinationLarge;
    platform::Ref<platform::Node> destinationExtraLarge;
    platform::Ref<platform::Node> destinationCostumes;
    platform::Vec3 positionDeltaOnRelease{0.0f};
    platform::Asset<platform::AudioClip> onStoredInteractableClip;
    platform::Asset<platform::AudioClip> onReleasedInteractableClip;
    StorableType storageType = StorableType::Generic;
    platform::Ref<platform::Collider> touchDetector;
    bool ignoreStorableProperties = false;
    platform::Ref<platform::SceneObject> storageGlow;
    /// Played, with a short shake of the storage, when a storable dropped over it is refused and
    /// nothing else takes it.
    platform::Asset<platform::AudioClip> onRefusedDropClip;

    /// Seconds of the shake that shows a refused drop.
    static constexpr float kRefusedShakeSeconds = 0.35f;

private:
    void SetGlow(bool shown);
    void NoteRefusal(const platform::Ref<Interactable>& interactable);
    void ShowRefusal();

    std::int32_t numInteractablesStored_ = 0;
    std::vector<platform::Ref<platform::Collider>> storedColliders_;
    StorableSize storedInteractableSize_ = StorableSize::Null;
    std::vector<platform::Ref<IStorageEvent>> storageEvents_;
    std::vector<platform::Ref<IStorageDragEvent>> storageDragEvents_;
    platform::Ref<Interactable> refused_;  // refused at the last drop; shown once the drop is over
    platform::TweenHandle refusal_;
    platform::TweenHandle shake_;
};

/// The touch area of a storage: a drag that begins on it takes the last stored object out.
class StorageTouchDetector final : public platform::Component {
public:
    static void Describe(platform::Schema<StorageTouchDetector>& s);
    void Awake() override;
    void OnBeginDrag(platform::PointerEventData& eventData) override;

private:
    platform::Ref<ReceiverStorage> storage_;
};

}  // namespace Kestrova::Quennet

namespace platform {
template <>
struct EnumNames<Kestrova::Quennet::StorableSize> {
    static constexpr std::array<std::pair<std::string_view, int>, 7> values{{{"Null", 0},
                                                                             {"Book", 1},
                                                                             {"Small", 2},
                                                                             {"Medium", 3},
                                                                             {"Large", 4},
                                                                             {"ExtraLarge", 5},
                                                                             {"Costume", 6}}};
};
template <>
struct EnumNames<Kestrova::Quennet::StorableType> {
    static constexpr std::array<std::pair<std::string_view, int>, 22> values{{
        {"Generic", 0},         {"FireExtinguisher", 1}, {"NewBorn", 2},          {"MailboxLetter", 3},
        {"Book", 4},            {"CafeDessert", 5},      {"MicroscopePlate", 6},  {"Console", 7},
        {"StoreBattery", 8},    {"RestaurantDish", 9},   {"RestaurantCake", 10},  {"Luggage", 11},
        {"LobbyMagazine", 12},  {"Duster", 13},          {"Wheelchair", 14},      {"Stretcher", 15},
        {"SecretKey", 16},      {"MarketVegetable", 17}, {"SuperheroMask", 18},   {"SuperheroClothes", 19},
        {"SuperheroShoes", 20}, {"PiggyBank", 21},
    }};
};
}  // namespace platform
