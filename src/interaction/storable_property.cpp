/*
 * Moves an interactable between two states, free and held in a storage slot. StoreInPosition
 * enters the stored state and ReleaseFromStoring leaves it, and both change isStored_ and
 * receiverStorage along with the body, the colliders and the pose. Start stores an object that the
 * scene placed in a storage, and a drag begin releases a stored one. The interactable is marked
 * busy from the store until its pose is reached, and the storable-event listeners hear of both
 * changes.
 */
#include "interaction/storable_property.h"

#include "interaction/interactable.h"
#include "navigation/navigation_context.h"
#include "platform/data/registry.h"
#include "platform/math/euler.h"
#include "platform/math/functions.h"
#include "platform/math/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/log.h"
#include "platform/tween/tween.h"

namespace Kestrova::Quennet {

namespace {
void WarnNoInteractable(const platform::SceneObject& object) {
    platform::Log::WarningOnce("StorableProperty.interactable", "Storable Property doesn't have an Interactable reference",
                               &object);
}
}  // namespace

void StorableProperty::Describe(platform::Schema<StorableProperty>& s) {
    s.Base<InteractableProperty>();
    s.Field("positionOnStored", &StorableProperty::positionOnStored, "local position of the root within its slot");
    s.Field("rotationOnStored", &StorableProperty::rotationOnStored, "local rotation of the view when stored",
            platform::FieldHint::EulerDegrees);
    s.Field("scaleOnStored", &StorableProperty::scaleOnStored, "local scale of the view when stored");
    s.Field("randomRotation", &StorableProperty::randomRotation, "randomise the stored Y angle within [-Y, Y]");
    s.Field("size", &StorableProperty::size, "which slot group it uses");
    s.Field("storableType", &StorableProperty::storableType, "matched against the storage's type");
    s.Field("exclusive", &StorableProperty::exclusive, "fits only storages of exactly its type");
    s.Field("receiverStorage", &StorableProperty::receiverStorage, "the storage it starts in; while stored, the one holding it");
    s.Field("orderInStorageOnStart", &StorableProperty::orderInStorageOnStart, "slot taken at start; -1 the first free one");
    s.Field("hasStoredPositionOnStart", &StorableProperty::hasStoredPositionOnStart,
            "at start, keep the pose placed in the scene instead of the stored pose");
    s.Field("orderInReceiver", &StorableProperty::orderInReceiver, "index of the slot it occupies; -1 when not stored");
}

void StorableProperty::Awake() {
    InteractableProperty::Awake();
    // The list is filled once, here, so a listener added to the object later is not told of stores
    // or releases.
    Object().GetComponents<IStorableEvent>(storableEvents_);
}

void StorableProperty::Start() {
    // Already stored before its first frame (by StoreChildrenOnEnable or a pool): storing it again
    // would count it twice.
    if (isStored_) return;
    ReceiverStorage* storage = receiverStorage.Get();
    if (storage != nullptr && storage->StoreInteractable(*this, true, orderInStorageOnStart)) return;
    // Not stored after all: a later store must neither keep the scene pose nor think it is stored.
    receiverStorage.Reset();
    hasStoredPositionOnStart = false;
}

bool StorableProperty::OnTouchStarted(platform::PointerEventData*) {
    // A free object is left alone, so a drag that starts outside a storage changes nothing here.
    if (isStored_) ReleaseFromStoring();
    return false;
}

void StorableProperty::StoreInPosition(ReceiverStorage& newReceiverStorage, bool ignoreTransition) {
    Interactable* interactable = this->interactable().Get();
    if (interactable == nullptr) {
        WarnNoInteractable(Object());
        return;
    }
    // Busy is cleared on each path below: at once when the pose is set directly or kept, otherwise
    // when the root's move completes.
    interactable->SetBusy(true);
    receiverStorage = platform::Ref<ReceiverStorage>(&newReceiverStorage, newReceiverStorage.Handle());
    isStored_ = true;
    if (platform::Rigidbody* body = interactable->interactableRigidbody().Get()) {
        // Cleared so that the speed the object had on its way in is not left on the body.
        body->SetVelocity(platform::Vec3(0.0f));
        body->SetKinematic(true);
    }
    if (platform::Collider* c = interactable->betweenInteractablesCollider().Get()) c->SetEnabled(false);
    if (platform::Collider* c = interactable->surfaceCollider().Get()) c->SetEnabled(false);

    platform::Node& root = GetNode();
    // The root takes the position while the view takes scale and rotation, so an interactable
    // without a view is only moved.
    platform::Node* view = interactable->view() ? &interactable->view()->GetNode() : nullptr;
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    const auto place = [&](platform::Vec3 position, platform::Vec3 scale, platform::Vec3 euler) {
        // The root is straightened at once, even with a transition, so the view's stored rotation
        // is measured from the slot's own axes.
        root.SetLocalRotation(platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        // Without a tween service no completion would come and the object would stay busy, so the
        // pose is then set directly.
        if (ignoreTransition || tweens == nullptr) {
            root.SetLocalPosition(position);
            if (view != nullptr) {
                view->SetLocalScale(scale);
                view->SetLocalRotation(platform::Euler(euler));
            }
            interactable->SetBusy(false);
            return;
        }
        const platform::TweenDef def{.duration = kStoreSeconds};
        // Completion hangs on the move alone, since that tween runs with or without a view; all
        // three share the same duration and start together.
        tweens->LocalMove(root, position, def).OnComplete(*this, &StorableProperty::OnStoreTransitionDone);
        if (view != nullptr) {
            tweens->Scale(*view, scale, def);
            tweens->LocalRotate(*view, euler, def, platform::RotateMode::Shortest);
        }
    };

    // A storage that ignores storable properties is checked first: the object sits at the slot's
    // origin with scale 1 and no rotation, even where a scene pose was to be kept.
    if (newReceiverStorage.ignoreStorableProperties) {
        place(platform::Vec3(0.0f), platform::Vec3(1.0f), platform::Vec3(0.0f));
    } else if (hasStoredPositionOnStart) {
        interactable->SetBusy(false);
        // The scene pose is kept for one store only; with the flag cleared, the next store takes
        // the stored pose.
        hasStoredPositionOnStart = false;
    } else {
        platform::Vec3 rotation = rotationOnStored;
        // With rotationOnStored.y at 30 the angle falls between -30 and 30; at 0 it stays 0. Only
        // the local copy changes, so the range is the same at the next store.
        if (randomRotation) rotation.y = GetWorld().GetRandom().Range(-rotationOnStored.y, rotationOnStored.y);
        place(positionOnStored, scaleOnStored, rotation);
    }
    // Listeners run when isStored_ and receiverStorage are already set, but a transition may still
    // be under way.
    for (const platform::Ref<IStorableEvent>& listener : storableEvents_) {
        if (IStorableEvent* l = listener.Get()) l->OnStored(receiverStorage);
    }
}

void StorableProperty::OnStoreTransitionDone() {
    if (Interactable* interactable = this->interactable().Get()) interactable->SetBusy(false);
}

void StorableProperty::ReleaseFromStoring() {
    Interactable* interactable = this->interactable().Get();
    if (interactable == nullptr) {
        WarnNoInteractable(Object());
        return;
    }
    // Local copies, so that whatever the storage does to the members while handling the release,
    // the offset and the listeners below still get the storage being left.
    const platform::Ref<ReceiverStorage> storage = receiverStorage;
    const platform::Ref<Interactable> self = this->interactable();
    if (ReceiverStorage* s = storage.Get()) s->OnReleasedStorable(self);

    platform::Node& root = GetNode();
    const platform::Ref<Navigation::SceneNavigationController> navigation =
        Navigation::SceneNavigationController::instance();
    // Read after the storage has been told, so the lift starts from wherever that left the root.
    // With the root at the origin and the camera at (0, 0, -10) the lift gives (0, 0, -2), and the
    // storage's offset is added to that. Without a camera only the offset applies.
    platform::Vec3 position = root.Position();
    if (const platform::Node* camera = navigation ? navigation->cameraTransform.Get() : nullptr) {
        position = platform::MoveTowards(position, camera->Position(), kReleaseLift);
    }
    if (const ReceiverStorage* s = storage.Get()) position += s->positionDeltaOnRelease;
    root.SetPosition(position);

    // The body turns dynamic after the move, so physics takes over from the lifted position and
    // not from inside the slot.
    if (platform::Rigidbody* body = interactable->interactableRigidbody().Get()) body->SetKinematic(false);
    if (platform::Collider* c = interactable->surfaceCollider().Get()) c->SetEnabled(true);
    for (const platform::Ref<IStorableEvent>& listener : storableEvents_) {
        if (IStorableEvent* l = listener.Get()) l->OnReleased(storage);
    }
    // Cleared last, so the storage and the listeners still find isStored() true while they handle
    // the release.
    isStored_ = false;
    receiverStorage.Reset();
}

}  // namespace Kestrova::Quennet
