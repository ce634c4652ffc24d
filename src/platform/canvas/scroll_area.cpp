/*
 * Scrolls a content rectangle by changing its anchored position, from drags, from coasting after
 * release and from code through a 0..1 position. Limits works out the allowed range; Clamp and
 * both normalized-position methods read it, so they agree on which end is 0. OnDrag records a
 * velocity, and LateUpdate spends it once dragging_ is false. Listeners are called after the
 * content has been moved and limited, so they receive the position actually reached.
 */
#include "platform/canvas/scroll_area.h"

#include <algorithm>
#include <cmath>

#include "platform/data/registry.h"
#include "platform/input/pointer_event_data.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {

void ScrollArea::Describe(Schema<ScrollArea>& s) {
    s.Field("content", &ScrollArea::content, "the rectangle moved by dragging");
    s.Field("viewport", &ScrollArea::viewport, "the visible window (this object's rectangle when empty)");
    s.Field("horizontal", &ScrollArea::horizontal, "scrolls sideways");
    s.Field("vertical", &ScrollArea::vertical, "scrolls up and down");
    s.Field("inertia", &ScrollArea::inertia, "keeps moving after release");
    s.Field("decelerationRate", &ScrollArea::decelerationRate, "velocity kept after one second of coasting, 0..1");
}

void ScrollArea::Awake() {
    if (!viewport) viewport = Object().GetComponent<RectTransform>();
}

const RectTransform* ScrollArea::Viewport() const { return viewport.Get(); }

Vec2 ScrollArea::ContentSize() const {
    const RectTransform* c = content.Get();
    return c != nullptr ? c->Size() : Vec2(0.0f);
}

void ScrollArea::Limits(Vec2& min, Vec2& max) const {
    // The content's local rectangle, moved by its anchored position, must cover the viewport where
    // it is larger, and stay inside it where it is smaller.
    min = max = Vec2(0.0f);
    const RectTransform* c = content.Get();
    const RectTransform* v = Viewport();
    // Without content or viewport the range stays zero on both axes.
    if (c == nullptr || v == nullptr) return;
    const Rect view = v->LocalRect();
    const Rect own = c->LocalRect();
    // Taking the anchored position out of the local position leaves the fixed part, so the limits
    // don't depend on how far the content is scrolled now.
    const Vec2 base = Vec2(c->GetNode().LocalPosition()) - c->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float viewMin = view.Min()[axis];
        const float viewMax = view.Max()[axis];
        // Content edges at anchored position p: base + p + own.min .. base + p + own.max.
        const float lowP = viewMax - (base[axis] + own.Max()[axis]);
        const float highP = viewMin - (base[axis] + own.Min()[axis]);
        // With base 0 and a viewport of 0..100, content of 0..300 gives lowP -200 and highP 0,
        // while content of 0..50 gives 50 and 0. The order flips with the size, hence the sorting.
        min[axis] = std::min(lowP, highP);
        max[axis] = std::max(lowP, highP);
    }
}

void ScrollArea::Clamp() {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    Vec2 min, max;
    Limits(min, max);
    Vec2 p = c->AnchoredPosition();
    const Vec2 clamped = glm::clamp(p, min, max);
    if (clamped != p) {
        for (int axis = 0; axis < 2; ++axis) {
            // Only the axis that hit its limit stops; the other one keeps coasting.
            if (clamped[axis] != p[axis]) velocity_[axis] = 0.0f;
        }
        c->SetAnchoredPosition(clamped);
    }
}

Vec2 ScrollArea::NormalizedPosition() const {
    const RectTransform* c = content.Get();
    if (c == nullptr) return Vec2(0.0f);
    Vec2 min, max;
    Limits(min, max);
    const Vec2 p = c->AnchoredPosition();
    Vec2 t(0.0f);
    // Content moved to its highest position shows its lower-left corner.
    for (int axis = 0; axis < 2; ++axis) {
        // With limits -200..0, an anchored position of -50 gives 50 / 200 = 0.25. An axis without
        // room to move reports 0 instead of dividing by zero.
        t[axis] = max[axis] > min[axis] ? (max[axis] - p[axis]) / (max[axis] - min[axis]) : 0.0f;
    }
    return t;
}

void ScrollArea::SetNormalizedPosition(Vec2 position) {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    Vec2 min, max;
    Limits(min, max);
    const Vec2 t = glm::clamp(position, Vec2(0.0f), Vec2(1.0f));
    // Inverse of NormalizedPosition: 0 lands on max and 1 on min. The velocity is left alone, so a
    // coasting area goes on from the new place.
    c->SetAnchoredPosition(max - (max - min) * t);
    onValueChanged.Invoke(NormalizedPosition());
}

void ScrollArea::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    velocity_ = Vec2(0.0f);
}

void ScrollArea::OnDrag(PointerEventData& data) {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    // Pointer deltas are screen pixels; the content moves in its parent's units.
    const Node* parent = c->GetNode().Parent();
    // The delta is a direction, not a point, so the parent's own position must not shift it.
    const Vec3 local = parent != nullptr ? parent->InverseTransformDirection(Vec3(data.delta, 0.0f)) : Vec3(data.delta, 0.0f);
    Vec2 step(horizontal ? local.x : 0.0f, vertical ? local.y : 0.0f);
    c->SetAnchoredPosition(c->AnchoredPosition() + step);
    Clamp();
    const float dt = GetWorld().Time().UnscaledDeltaSeconds();
    // A step of 10 units in 0.02 s gives 500 units per second. A zero frame time would divide by
    // zero, so the earlier velocity stays.
    if (dt > 0.0f) velocity_ = step / dt;
    onValueChanged.Invoke(NormalizedPosition());
}

void ScrollArea::OnEndDrag(PointerEventData&) {
    dragging_ = false;
    if (!inertia) velocity_ = Vec2(0.0f);
}

void ScrollArea::LateUpdate() {
    RectTransform* c = content.Get();
    if (c == nullptr || dragging_ || velocity_ == Vec2(0.0f)) return;
    const float dt = GetWorld().Time().UnscaledDeltaSeconds();
    c->SetAnchoredPosition(c->AnchoredPosition() + velocity_ * dt);
    // Raising the rate to the frame time makes the decay independent of frame rate: at 0.135, a
    // velocity of 1000 falls to 135 after one second, however many frames that took.
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    // Exponential decay only approaches zero; the cut-off ends the coasting, and with it the
    // listener calls.
    if (glm::length(velocity_) < 1.0f) velocity_ = Vec2(0.0f);
    Clamp();
    onValueChanged.Invoke(NormalizedPosition());
}

}  // namespace platform
