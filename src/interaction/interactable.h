#pragma once
// Objects the player picks up, drags in front of the camera, drops onto receivers and taps.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/data/asset.h"
#include "platform/math/types.h"
#include "platform/physics/collision.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/tween/tween.h"

namespace platform {
template <class T>
class Schema;
template <class E>
struct EnumNames;
class Collider;
class Rigidbody;
class PhysicsMaterial;
class SceneObject;
struct PointerEventData;
}  // namespace platform

namespace Kestrova::Quennet {

class TouchEvent;
class ReceiverReaction;
class WearableProperty;
class StorableProperty;
class OutfitProperty;
class CharacterInteraction;
class DisposableProperty;
class EdibleProperty;
class DrinkableProperty;
class CharacterProperty;

/// What kind of object an interactable is, for receivers that accept only some kinds.
enum class InteractableType : std::int32_t {
    Generic = 0,
    Character = 1,
    Clothes = 2,
    Paper = 3,
    WateringCan = 4,
    PaintBrush = 5,
    WoodTool = 6,
    Book = 7,
    CleaningMop = 8,
    BreadKnife = 9,
    SnowWood = 10,
    ATMMoney = 11,
    CreditCard = 12,
    CellKeycard = 13,
    RestRoomMop = 14,
    ToiletPaper = 15,
    Fruit = 16,
    ToiletPaperRoll = 17,
    Jam = 18,
    DishRefiller = 19,
    BathroomSponge = 20,
    ToyStoreGift = 21,
    CoinMoney = 22,
    RestaurantTray = 23,
    PostboxLetter = 24,
    KitchenPan = 25,
    KitchenPot = 26,
    FoodIngredient = 27,
    RefillDish = 28,
    PoliceRecordSheet = 29,
    BreadSlice = 30,
    BreadLoaf = 31,
    VendingBottle = 32,
};

/// Makes its object draggable with the finger. Children it relies on: "View" (the visual part),
/// "SurfaceCollider", "BetweenInteractablesCollider", "TouchDetector" (else
/// "View/PhysicTouchDetectors/TouchDetector") and optionally "InteractionTarget".
class Interactable final : public platform::Component {
public:
    static void Describe(platform::Schema<Interactable>& s);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTap(platform::PointerEventData& eventData) override;
    void OnBeginDrag(platform::PointerEventData& eventData) override;
    void OnDrag(platform::PointerEventData& eventData) override;
    void OnEndDrag(platform::PointerEventData& eventData) override;

    /// Marks the interactable busy: no drag begins and drag events are ignored while set. Set
    /// during a drag, it means the setter holds the object: the finger stops pulling it, and the
    /// drag end (release or CancelDrag) tells reactions and receivers but leaves the body, the drop
    /// and the pose to the setter.
    void SetBusy(bool busy) { isBusy_ = busy; }
    /// Ends the drag at once when one is in progress (eventData may be nullptr).
    void CancelDrag(platform::PointerEventData* eventData = nullptr);
    /// Turns the root to face along the camera's yaw (pitch and roll 0).
    void LookAtCamera();
    /// The world point the dragged object is pulled to; tells the camera controller about the
    /// screen edges. The root's own position when the scene has no navigation controller.
    platform::Vec3 GetDragDestination();
    /// Moves a view hierarchy to newLayer, leaving touch detectors (layer 8) and receivers (layer 13)
    /// alone; interactables held below it have their own views moved instead of their roots.
    static void SetViewLayer(platform::SceneObject& obj, int newLayer);
    /// Hands an ongoing touch to newTouchObject: the pressed object gets drag end, the new one drag
    /// begin, and the rest of the gesture follows it.
    static void TransferTouch(platform::PointerEventData& eventData, platform::SceneObject& newTouchObject);

    bool isDragging() const { return isDragging_; }
    bool isBusy() const { return isBusy_; }
    std::int32_t oldLayer() const { return oldLayer_; }
    std::int32_t onTopLayer() const { return onTopLayer_; }
    std::int32_t noShadowLayer() const { return noShadowLayer_; }
    /// Drag events received since the current drag began.
    std::int32_t frameCount() const { return frameCount_; }
    /// Velocity last given to the body while dragging.
    platform::Vec3 draggingVelocity() const { return draggingVelocity_; }
    /// Receivers under the object at the last drag event, nearest first, each once.
    const std::vector<platform::Ref<ReceiverReaction>>& receiverReactions() const { return receiverReactions_; }
    /// Touch reactions of the object and its ancestors, in the order they are asked.
    const std::vector<platform::Ref<TouchEvent>>& touchReactions() const { return touchReactions_; }

    const platform::Ref<platform::Rigidbody>& interactableRigidbody() const { return interactableRigidbody_; }
    const platform::Ref<platform::Collider>& surfaceCollider() const { return surfaceCollider_; }
    const platform::Ref<platform::Collider>& betweenInteractablesCollider() const { return betweenInteractablesCollider_; }
    const platform::Ref<platform::SceneObject>& view() const { return view_; }
    const platform::Ref<platform::Collider>& touchDetector() const { return touchDetector_; }

    const platform::Ref<WearableProperty>& wearable() const { return wearable_; }
    const platform::Ref<StorableProperty>& storable() const { return storable_; }
    const platform::Ref<OutfitProperty>& outfit() const { return outfit_; }
    const std::vector<platform::Ref<CharacterInteraction>>& characterInteractions() const { return characterInteractions_; }
    const platform::Ref<DisposableProperty>& disposable() const { return disposable_; }
    const platform::Ref<EdibleProperty>& edible() const { return edible_; }
    const platform::Ref<DrinkableProperty>& drinkable() const { return drinkable_; }
    const platform::Ref<CharacterProperty>& character() const { return character_; }

    /// The material every dragged surface collider slides on (frictionless, not bouncy); empty
    /// before the first interactable was created in this world.
    static platform::Ref<platform::PhysicsMaterial> draggingMaterial();

    InteractableType interactableType = InteractableType::Generic;
    platform::Asset<platform::AudioClip> onDragClip;
    platform::Asset<platform::AudioClip> onDropClip;
    platform::Vec3 scaleOnDrag{1.0f};
    platform::Vec3 rotationOnDrag{0.0f};
    platform::Vec3 deltaOnDrag{0.0f};
    platform::Vec3 scaleOnDrop{1.0f};
    platform::Vec3 rotationOnDrop{0.0f};
    bool randomRotation = false;
    float interactionRadius = 0.2f;

    static constexpr std::uint32_t layerMaskForReceiversRaycast = 8192;
    static constexpr float velocityStrength = 20.0f;
    static constexpr int touchLayer = 8;
    static constexpr int reactionLayer = 13;
    static constexpr int surfaceLayer = 14;
    /// Receivers are searched up to this far from the camera.
    static constexpr float kReceiverSearchDistance = 20.0f;
    static constexpr int kReceiverHitCapacity = 10;
    /// Physics steps between wake-ups of a resting body.
    static constexpr int kWakeUpSteps = 30;
    /// A release after fewer drag events than this is a put-down, not a throw.
    static constexpr int kThrowDragEvents = 5;

private:
    void EndDragNow();
    void FindReceivers();
    void OnGameStateChanged();
    bool DispatchTap(platform::PointerEventData* data);
    template <class Phase>
    void Dispatch(Phase phase, platform::PointerEventData* data);
    platform::Vec3 TargetPosition() const;
    void KillPoseTweens();

    platform::Ref<platform::Rigidbody> interactableRigidbody_;
    platform::Ref<platform::Collider> surfaceCollider_;
    platform::Ref<platform::Collider> betweenInteractablesCollider_;
    platform::Ref<platform::SceneObject> view_;
    platform::Ref<platform::Node> interactionTarget_;
    platform::Ref<platform::Collider> touchDetector_;
    platform::Ref<platform::PhysicsMaterial> surfaceMaterial_;

    platform::Ref<WearableProperty> wearable_;
    platform::Ref<StorableProperty> storable_;
    platform::Ref<OutfitProperty> outfit_;
    std::vector<platform::Ref<CharacterInteraction>> characterInteractions_;
    platform::Ref<DisposableProperty> disposable_;
    platform::Ref<EdibleProperty> edible_;
    platform::Ref<DrinkableProperty> drinkable_;
    platform::Ref<CharacterProperty> character_;

    bool isDragging_ = false;
    int dragPointerId_ = -1;  // the finger that holds the drag; the others' events are ignored
    bool isBusy_ = false;
    std::int32_t oldLayer_ = 0;
    std::int32_t onTopLayer_ = 31;
    std::int32_t noShadowLayer_ = 22;
    std::vector<platform::Ref<ReceiverReaction>> receiverReactions_;
    std::vector<platform::Ref<TouchEvent>> touchReactions_;
    platform::TweenHandle scaleTween_;
    platform::TweenHandle rotationTween_;
    platform::TweenHandle movementTween_;
    platform::Vec3 draggingVelocity_{0.0f};
    platform::Vec3 touchScreenPosition_{0.0f};
    std::array<platform::RaycastHit, kReceiverHitCapacity> receiverHits_{};
    std::array<platform::RaycastHit, kReceiverHitCapacity> emptyHits_{};
    std::int32_t rigidbodyFrameCount_ = 0;
    std::int32_t frameCount_ = 0;
};

}  // namespace Kestrova::Quennet

namespace platform {
template <>
struct EnumNames<Kestrova::Quennet::InteractableType> {
    static constexpr std::array<std::pair<std::string_view, int>, 33> values{{
        {"Generic", 0},          {"Character", 1},        {"Clothes", 2},         {"Paper", 3},
        {"WateringCan", 4},      {"PaintBrush", 5},       {"WoodTool", 6},        {"Book", 7},
        {"CleaningMop", 8},      {"BreadKnife", 9},       {"SnowWood", 10},       {"ATMMoney", 11},
        {"CreditCard", 12},      {"CellKeycard", 13},     {"RestRoomMop", 14},    {"ToiletPaper", 15},
        {"Fruit", 16},           {"ToiletPaperRoll", 17}, {"Jam", 18},            {"DishRefiller", 19},
        {"BathroomSponge", 20},  {"ToyStoreGift", 21},    {"CoinMoney", 22},      {"RestaurantTray", 23},
        {"PostboxLetter", 24},   {"KitchenPan", 25},      {"KitchenPot", 26},     {"FoodIngredient", 27},
        {"RefillDish", 28},      {"PoliceRecordSheet", 29}, {"BreadSlice", 30},   {"BreadLoaf", 31},
        {"VendingBottle", 32},
    }};
};
}  // namespace platform
