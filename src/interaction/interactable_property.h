#pragma once
// Properties that say what an interactable is. Each is a touch event on the interactable's own
// object that keeps a reference to that interactable; the interactable finds them when created.
#include "interaction/touch_event.h"
#include "platform/scene/ref.h"

namespace Kestrova::Quennet {

class Interactable;

/// Base of every property: a touch event with the interactable on the same object.
class InteractableProperty : public TouchEvent {
public:
    static void Describe(platform::Schema<InteractableProperty>& s);
    /// Finds the interactable on the same object (warns when there is none). Overrides call this first.
    void Awake() override;
    /// The interactable on the same object; empty when the object has none.
    const platform::Ref<Interactable>& interactable() const { return interactable_; }

private:
    platform::Ref<Interactable> interactable_;
};

/// The object can be thrown away (bins, toilets).
class DisposableProperty : public InteractableProperty {
public:
    static void Describe(platform::Schema<DisposableProperty>& s);
};

}  // namespace Kestrova::Quennet
