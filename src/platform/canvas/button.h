#pragma once
// Buttons: tap to click, with a tint of the target graphic for pressed and disabled.
#include <vector>

#include "platform/canvas/graphic.h"
#include "platform/time/callback.h"
#include "platform/data/registry.h"

namespace platform {

/// A tappable UI element. A tap calls the scene data's onClick bindings, then the listeners added at
/// run time, while the button is interactable and every UI group above it allows interaction.
class Button final : public Component {
public:
    static void Describe(Schema<Button>& s);
    Button() = default;
    /// A copy takes the settings; run-time listeners stay with the original.
    Button(const Button& other)
        : Component(other), interactable(other.interactable), onClick(other.onClick), targetGraphic(other.targetGraphic),
          normalColor(other.normalColor), pressedColor(other.pressedColor), disabledColor(other.disabledColor) {}

    void Awake() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnTap(PointerEventData& data) override;

    bool Interactable() const { return interactable; }
    /// Switches interaction; the target graphic shows disabledColor while off.
    void SetInteractable(bool value);
    /// Interactable and allowed by every UI group above.
    bool IsInteractable() const;
    /// Clicks the button as a tap would (nothing when it is not interactable).
    void Click();

    /// Listeners added at run time (owner-bound; they run after the scene data bindings).
    CallbackList<> onClickListeners;

    bool interactable = true;
    /// Calls from scene data, made before the run-time listeners.
    std::vector<MethodBinding> onClick;
    /// The graphic tinted by state; the image on the same object when empty.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color(1.0f);
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1.0f);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);

private:
    void ApplyTint();
    bool pressed_ = false;
};

}  // namespace platform
