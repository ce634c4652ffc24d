/*
 * Turns pointer events into clicks and tints a graphic to show the button's state. Press and
 * release only move pressed_ and the tint; the action runs from OnTap through Click, which can
 * also be called directly. Whoever writes interactable without SetInteractable has to refresh the
 * tint with ApplyTint.
 */
#include "platform/canvas/button.h"

#include "platform/canvas/ui_group.h"
#include "platform/data/value_math.h"
#include "platform/input/pointer_event_data.h"
#include "platform/scene/scene_object.h"

namespace platform {

void Button::Describe(Schema<Button>& s) {
    s.Field("interactable", &Button::interactable, "answers taps; shows disabledColor while off");
    s.Field("onClick", &Button::onClick, "methods called on a tap, before the listeners added at run time");
    s.Field("targetGraphic", &Button::targetGraphic, "the graphic tinted by state (the image on this object when empty)");
    s.Field("normalColor", &Button::normalColor, "tint at rest");
    s.Field("pressedColor", &Button::pressedColor, "tint while pressed");
    s.Field("disabledColor", &Button::disabledColor, "tint while not interactable");
    s.Method("Click", &Button::Click);
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = Object().GetComponent<Graphic>();
    ApplyTint();
}

bool Button::IsInteractable() const { return interactable && GroupStateOf(Object()).interactable; }

void Button::SetInteractable(bool value) {
    interactable = value;
    // Forgetting the press keeps the button from coming back in its pressed tint when it is
    // enabled again.
    if (!value) pressed_ = false;
    ApplyTint();
}

void Button::ApplyTint() {
    Graphic* graphic = targetGraphic.Get();
    if (graphic == nullptr) return;
    // Disabled wins over pressed. Only the button's own flag counts here; the group's state does
    // not alter the tint.
    const Color tint = !interactable ? disabledColor : (pressed_ ? pressedColor : normalColor);
    // The tint replaces the colour channels and scales alpha, so fades of the graphic keep working.
    graphic->color = Color(tint.r, tint.g, tint.b, graphic->color.a);
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

// Not guarded by IsInteractable, so a press is cleared even if the button was disabled in the
// meantime.
void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnTap(PointerEventData&) { Click(); }

void Button::Click() {
    // Checked once per click: a binding that disables the button does not hold back the ones after
    // it.
    if (!IsInteractable()) return;
    // The bindings and listeners may destroy this button; stop when it is gone.
    const Ref<Button> self(this, Handle());
    for (std::size_t i = 0; i < onClick.size() && self; ++i) {
        // Copied because the called method may change onClick, which could destroy the element
        // while it is running.
        const MethodBinding binding = onClick[i];
        binding.Invoke();
    }
    if (self) onClickListeners.Invoke();
}

}  // namespace platform
