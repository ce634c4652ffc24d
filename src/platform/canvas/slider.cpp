/*
 * Keeps a value inside a range and shows it by moving the anchors of a fill and a handle
 * rectangle. Pointer events become a 0..1 fraction in SetFromPointer and then a value through
 * SetNormalizedValue; these and calls from code all end in Set, which limits, stores, redraws and
 * then notifies. Awake sends the loaded value down the same path silently, so the visuals match it
 * from the start.
 */
#include "platform/canvas/slider.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/canvas/ui_group.h"
#include "platform/data/registry.h"
#include "platform/input/pointer_event_data.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"

namespace platform {

// The numbers must follow the order of the enumerators. The specialization stands before Describe
// because it has to be declared before anything instantiates the template for this type.
template <>
struct EnumNames<SliderDirection> {
    static constexpr std::array<std::pair<std::string_view, int>, 4> values{
        {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}}};
};

void Slider::Describe(Schema<Slider>& s) {
    s.Field("minValue", &Slider::minValue, "value at the start of the slider");
    s.Field("maxValue", &Slider::maxValue, "value at its end");
    s.Field("value", &Slider::value, "the current value");
    s.Field("wholeNumbers", &Slider::wholeNumbers, "rounds the value to whole numbers");
    s.Field("interactable", &Slider::interactable, "answers touches");
    s.Field("direction", &Slider::direction, "which way the value grows");
    s.Field("fillRect", &Slider::fillRect, "stretched from the start to the value");
    s.Field("handleRect", &Slider::handleRect, "placed at the value");
    s.Method("SetValue", &Slider::SetValue);
}

void Slider::Awake() { Set(value, false); }

float Slider::NormalizedValue() const {
    // An empty range would divide by zero. A reversed one works: from 10 to 0, the value 7.5 gives
    // -2.5 / -10 = 0.25.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValue(float newValue) { Set(newValue, true); }
void Slider::SetValueWithoutNotify(float newValue) { Set(newValue, false); }

void Slider::Set(float newValue, bool notify) {
    // std::clamp needs low <= high, and minValue may be the larger of the two.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    // NaN or infinity leaves the current value in place.
    float v = std::isfinite(newValue) ? std::clamp(newValue, low, high) : value;
    if (wholeNumbers) v = std::round(v);
    // Compared after rounding, so with whole numbers a drag from 7.6 to 8.1 stays at 8 and calls
    // nobody.
    const bool changed = v != value;
    value = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value);
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 min = fill->AnchorMin();
        Vec2 max = fill->AnchorMax();
        // At t = 0.25 the fill spans 0..0.25, or 0.75..1 when reversed. The anchors of the other
        // axis are kept.
        min[axis] = reversed ? 1.0f - t : 0.0f;
        max[axis] = reversed ? 1.0f : t;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 min = handle->AnchorMin();
        Vec2 max = handle->AnchorMax();
        min[axis] = max[axis] = reversed ? 1.0f - t : t;
        handle->SetAnchors(min, max);
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    const RectTransform* rect = Object().GetComponent<RectTransform>().Get();
    // Blocks pointer input only; SetValue still works from code.
    if (rect == nullptr || !interactable || !GroupStateOf(Object()).interactable) return;
    const Vec3 local = GetNode().InverseTransformPoint(Vec3(screen, 0.0f));
    const Rect r = rect->LocalRect();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float span = vertical ? r.height : r.width;
    if (span <= 0.0f) return;
    // With r.x = -100 and a width of 200, a pointer at local x -50 gives 50 / 200 = 0.25, which
    // becomes 0.75 when reversed. Pointers beyond the rectangle stop at its ends.
    float t = vertical ? (local.y - r.y) / span : (local.x - r.x) / span;
    t = std::clamp(t, 0.0f, 1.0f);
    if (reversed) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& data) { SetFromPointer(data.position); }
void Slider::OnDrag(PointerEventData& data) { SetFromPointer(data.position); }

}  // namespace platform
