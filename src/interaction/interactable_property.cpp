#include "interaction/interactable_property.h"

#include "interaction/interactable.h"
#include "platform/data/registry.h"
#include "platform/scene/log.h"

namespace Kestrova::Quennet {

void InteractableProperty::Describe(platform::Schema<InteractableProperty>& s) { s.Base<TouchEvent>(); }

void InteractableProperty::Awake() {
    interactable_ = Object().GetComponent<Interactable>();
    if (!interactable_) {
        platform::Log::Warning("Interactable Property doesn't have an Interactable reference", &Object());
    }
}

void DisposableProperty::Describe(platform::Schema<DisposableProperty>& s) { s.Base<InteractableProperty>(); }
void CharacterProperty::Describe(platform::Schema<CharacterProperty>& s) { s.Base<InteractableProperty>(); }
void ConsumableProperty::Describe(platform::Schema<ConsumableProperty>& s) { s.Base<InteractableProperty>(); }
void CharacterInteraction::Describe(platform::Schema<CharacterInteraction>& s) { s.Base<InteractableProperty>(); }
void WearableProperty::Describe(platform::Schema<WearableProperty>& s) { s.Base<CharacterInteraction>(); }
void OutfitProperty::Describe(platform::Schema<OutfitProperty>& s) { s.Base<CharacterInteraction>(); }
void EdibleProperty::Describe(platform::Schema<EdibleProperty>& s) { s.Base<CharacterInteraction>(); }
void DrinkableProperty::Describe(platform::Schema<DrinkableProperty>& s) { s.Base<CharacterInteraction>(); }

}  // namespace Kestrova::Quennet
