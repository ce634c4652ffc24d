#include "interaction/respawn_fallen_interactables.h"

#include <algorithm>

#include "core/effects_controller.h"
#include "core/scene_sound.h"
#include "characters/character_property.h"
#include "interaction/interactable.h"
#include "navigation/location_navigation_controller.h"
#include "interaction/receiver_storage.h"
#include "interaction/storable_property.h"
#include "interaction/touch_event.h"
#include "platform/data/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"

namespace Kestrova::Quennet {

void RespawnFallenInteractables::Describe(platform::Schema<RespawnFallenInteractables>& s) {
    s.Field("fallDepth", &RespawnFallenInteractables::fallDepth,
            "how far below this node an object has fallen once it counts as lost, world units");
}

void RespawnFallenInteractables::Start() {
    std::vector<platform::Ref<Interactable>> found;
    Object().GetComponentsInChildren<Interactable>(found, true);
    for (const platform::Ref<Interactable>& interactable : found) Track(interactable);
}

void RespawnFallenInteractables::Track(const platform::Ref<Interactable>& interactable) {
    const Interactable* i = interactable.Get();
    if (i == nullptr) return;
    if (std::any_of(tracked_.begin(), tracked_.end(),
                    [&](const StartPose& s) { return s.interactable == interactable; })) {
        return;
    }
    StartPose start;
    start.interactable = interactable;
    start.position = i->GetNode().Position();
    start.rotation = i->GetNode().Rotation();
    if (const platform::SceneObject* view = i->view().Get()) {
        start.viewRotation = view->GetNode().LocalRotation();
    }
    // An object stored as the scene starts comes back into the same storage.
    if (const StorableProperty* storable = i->storable().Get()) {
        start.storage = storable->receiverStorage;
        start.slot =
            storable->isStored() ? storable->orderInReceiver : storable->orderInStorageOnStart;
    }
    if (const CharacterProperty* character = i->character().Get()) start.place = character->characterLocation;
    tracked_.push_back(start);
}

void RespawnFallenInteractables::FixedUpdate() {
    const float limit = GetNode().Position().y - fallDepth;
    for (const StartPose& start : tracked_) {
        const Interactable* i = start.interactable.Get();
        if (i == nullptr || i->GetNode().Position().y >= limit) continue;
        // Held, or carried off to another place: someone else looks after it.
        if (i->isDragging() || i->isBusy() || !i->Object().ActiveInHierarchy() ||
            !i->GetNode().IsChildOf(GetNode())) {
            continue;
        }
        PutBack(start);
    }
}

void RespawnFallenInteractables::PutBack(const StartPose& start) {
    Interactable& interactable = *start.interactable.Get();
    if (platform::Rigidbody* body = interactable.interactableRigidbody().Get()) {
        body->SetVelocity(platform::Vec3(0.0f));
        body->SetAngularVelocity(platform::Vec3(0.0f));
    }
    StorableProperty* storable = interactable.storable().Get();
    ReceiverStorage* storage = start.storage.Get();
    if (storable != nullptr && storage != nullptr && !storable->isStored() &&
        storage->CheckFreeSpace(*storable, -1)) {
        const int slot =
            storage->GetFreePosition(storable->size, start.slot) >= 0 ? start.slot : -1;
        storage->StoreInteractable(*storable, true, slot);
    } else if (Navigation::LocationNavigationController* now = PlaceMovedTo(start)) {
        // The middle of the room the camera looks into there, dropped onto whatever stands in it.
        const platform::Vec3 origin = now->GetNode().Position();
        const float middle = 0.5f * (now->locationMinCameraDistance + now->locationMaxCameraDistance);
        interactable.GetNode().SetPosition(platform::Vec3(middle, origin.y + kAbovePlaceFloor, origin.z));
        interactable.GetNode().SetRotation(now->GetNode().Rotation());
    } else {
        interactable.GetNode().SetPosition(start.position);
        interactable.GetNode().SetRotation(start.rotation);
        if (platform::SceneObject* view = interactable.view().Get()) {
            view->GetNode().SetLocalRotation(start.viewRotation);
        }
    }
    const platform::Vec3 at = interactable.GetNode().Position();
    if (const platform::Ref<EffectsController> effects = EffectsController::instance()) {
        effects->ShowSmokeParticles(at, true);
    }
    if (const platform::Ref<SceneSound> sounds = SceneSound::instance()) {
        PlayEffectsClip(sounds->smokeBurst);
    }
    GrowIn(interactable);
}

Navigation::LocationNavigationController* RespawnFallenInteractables::PlaceMovedTo(const StartPose& start) const {
    const Interactable* i = start.interactable.Get();
    const CharacterProperty* character = i != nullptr ? i->character().Get() : nullptr;
    if (character == nullptr) return nullptr;
    Navigation::LocationNavigationController* now = character->characterLocation.Get();
    // A place the camera follows along a path (the street) has no one room to come back to.
    return now != nullptr && now != start.place.Get() && !now->followPath ? now : nullptr;
}

void RespawnFallenInteractables::GrowIn(Interactable& interactable) {
    platform::SceneObject* view = interactable.view().Get();
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (view == nullptr || tweens == nullptr) return;
    const platform::Vec3 full = view->GetNode().LocalScale();
    view->GetNode().SetLocalScale(full * kGrowFrom);
    interactable.SetBusy(true);
    const platform::Ref<Interactable> grown(&interactable, interactable.Handle());
    tweens
        ->Scale(view->GetNode(), full,
                {.duration = kGrowSeconds, .ease = platform::Ease::OutElastic})
        .OnComplete(*this, [grown] {
            if (Interactable* i = grown.Get()) i->SetBusy(false);
        });
}

}  // namespace Kestrova::Quennet
