#include "characters/wearable_property.h"

#include "interaction/interactable.h"
#include "navigation/navigation_context.h"
#include "platform/data/registry.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet {

void WearableProperty::Describe(platform::Schema<WearableProperty>& s) {
    s.Base<CharacterInteraction>();
    s.Field("positionOnWearing", &WearableProperty::positionOnWearing, "local position under the body part's container");
}

void WearableProperty::OnWearing(CharacterProperty& character, platform::Node* pivot, CharacterBodyPart bodyPart) {
    characterWearingThis_ = platform::Ref<CharacterProperty>(&character, character.Handle());
    bodyPartWeared_ = bodyPart;
    Interactable* worn = interactable().Get();
    if (worn == nullptr || pivot == nullptr) return;
    if (platform::Rigidbody* body = worn->interactableRigidbody().Get()) {
        body->SetUseGravity(false);
        body->SetVelocity(platform::Vec3(0.0f));
        body->SetKinematic(true);
    }
    if (platform::Collider* surface = worn->surfaceCollider().Get()) surface->SetEnabled(false);
    if (platform::Collider* between = worn->betweenInteractablesCollider().Get()) between->SetEnabled(false);
    if (platform::Collider* detector = worn->touchDetector().Get()) detector->Object().SetActive(false);
    worn->GetNode().SetParent(pivot, false);
    worn->GetNode().SetLocalPosition(positionOnWearing);
}

void WearableProperty::ReleaseFromWearing(bool releaseWithForce) {
    const platform::Ref<CharacterProperty> wearer = characterWearingThis_;
    const CharacterBodyPart part = bodyPartWeared_;
    if (!wearer) return;
    characterWearingThis_.Reset();
    bodyPartWeared_ = CharacterBodyPart::None;
    if (Interactable* worn = interactable().Get()) {
        platform::Node* group = nullptr;
        if (const auto navigation = Navigation::SceneNavigationController::instance()) {
            if (const Navigation::LocationNavigationController* location = navigation->actualLocation().Get()) {
                group = location->interactablesGroup().Get();
            }
        }
        worn->GetNode().SetParent(group, true);
        if (platform::Collider* surface = worn->surfaceCollider().Get()) surface->SetEnabled(true);
        if (platform::Collider* between = worn->betweenInteractablesCollider().Get()) between->SetEnabled(true);
        if (platform::Collider* detector = worn->touchDetector().Get()) detector->Object().SetActive(true);
        if (platform::Rigidbody* body = worn->interactableRigidbody().Get()) {
            body->SetKinematic(false);
            body->SetUseGravity(true);
            if (releaseWithForce) {
                body->SetVelocity((worn->GetNode().Position() - wearer->GetNode().Position() + platform::Vec3(0.0f, 1.0f, 0.0f)) *
                                  kThrowSpeed);
            }
        }
    }
    if (CharacterProperty* character = wearer.Get()) character->OnReleasedWearable(part);
}

}  // namespace Kestrova::Quennet
