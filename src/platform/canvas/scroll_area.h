#pragma once
// Drag-to-scroll areas: content larger than its viewport, moved by dragging.
#include "platform/canvas/rect_transform.h"
#include "platform/time/callback.h"
#include "platform/scene/component.h"

namespace platform {

template <class T>
class Schema;

/// A drag-to-scroll area: dragging moves the content rectangle inside the viewport (its own
/// rectangle unless set), clamped so the content never leaves a gap, with inertia after release.
class ScrollArea final : public Component {
public:
    static void Describe(Schema<ScrollArea>& s);
    ScrollArea() = default;
    /// A copy takes the settings; run-time listeners and motion stay with the original.
    ScrollArea(const ScrollArea& other)
        : Component(other), content(other.content), viewport(other.viewport), horizontal(other.horizontal),
          vertical(other.vertical), inertia(other.inertia), decelerationRate(other.decelerationRate) {}

    void Awake() override;
    void LateUpdate() override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    /// The content's size in canvas units.
    Vec2 ContentSize() const;
    /// 0..1 along each axis: (0, 0) shows the content's lower-left corner, (1, 1) its upper-right.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    /// Canvas units per second the content is moving after a release.
    Vec2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = Vec2(0.0f); }

    CallbackList<Vec2> onValueChanged;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    /// Velocity kept after one second of coasting (0..1).
    float decelerationRate = 0.135f;

private:
    const RectTransform* Viewport() const;
    /// The range the content's anchored position may take along each axis (min, max).
    void Limits(Vec2& min, Vec2& max) const;
    void Clamp();
    bool dragging_ = false;
    Vec2 velocity_{0.0f};
};

}  // namespace platform
