/*
 * Looks up the Interactable on the property's own object once, in Awake, and keeps the reference;
 * a missing one only logs a warning, so callers of interactable() must expect an empty reference.
 */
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

}  // namespace Kestrova::Quennet
