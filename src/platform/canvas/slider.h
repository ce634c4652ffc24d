#pragma once
// Sliders: a value between a minimum and a maximum, set by dragging along the slider's rectangle.
#include "platform/canvas/rect_transform.h"
#include "platform/time/callback.h"
#include "platform/scene/component.h"

namespace platform {

template <class T>
class Schema;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A slider. Pressing or dragging inside its rectangle sets the value from the pointer; the fill
/// rectangle's anchors and the handle's anchors follow the value.
class Slider final : public Component {
public:
    static void Describe(Schema<Slider>& s);
    Slider() = default;
    /// A copy takes the settings; run-time listeners stay with the original.
    Slider(const Slider& other)
        : Component(other), minValue(other.minValue), maxValue(other.maxValue), value(other.value),
          wholeNumbers(other.wholeNumbers), interactable(other.interactable), direction(other.direction),
          fillRect(other.fillRect), handleRect(other.handleRect) {}

    void Awake() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

    float Value() const { return value; }
    /// Clamps (and rounds with wholeNumbers), moves the fill and handle, and calls the listeners
    /// when the value changed.
    void SetValue(float newValue);
    /// Sets the value without calling the listeners.
    void SetValueWithoutNotify(float newValue);
    /// The value as 0..1 of the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    CallbackList<float> onValueChanged;

    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

private:
    void Set(float newValue, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vec2 screen);
};

}  // namespace platform
