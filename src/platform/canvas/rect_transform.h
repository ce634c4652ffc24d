#pragma once
// Rect layout of UI elements: anchors in the parent's rectangle, a pivot, an anchored position and
// a size. The node's local position is the element's pivot in its parent's space, in canvas units.
#include "platform/math/types.h"
#include "platform/render/rect.h"
#include "platform/scene/component.h"
#include "platform/tween/tween.h"

namespace platform {

template <class T>
class Schema;
class Canvas;

/// The layout rectangle of a UI element. Reads and writes of the anchored position go through the
/// node's local position, so node tweens and anchored-position tweens move the same thing.
class RectTransform final : public Component, public IAnchoredPositionTweenTarget {
public:
    Vec2 TweenAnchoredPosition() const override { return AnchoredPosition(); }
    void SetTweenAnchoredPosition(Vec2 position) override { SetAnchoredPosition(position); }

    static void Describe(Schema<RectTransform>& s);

    void Awake() override;

    /// The pivot's offset from the anchor reference point, in canvas units.
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    /// Size minus the anchored span of the parent (equals the size when both anchors are equal).
    Vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vec2 delta);
    /// The rectangle's size in canvas units.
    Vec2 Size() const;
    /// Sets the size along both axes, keeping the anchors.
    void SetSize(Vec2 size);
    Vec2 AnchorMin() const { return anchorMin; }
    Vec2 AnchorMax() const { return anchorMax; }
    /// Changes the anchors, keeping the anchored position and size delta.
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 Pivot() const { return pivot; }
    void SetPivot(Vec2 value);

    /// The rectangle relative to the pivot, in local units: x, y = -pivot * size.
    Rect LocalRect() const;
    /// The four corners in world space (screen pixels for an overlay canvas), lower-left first,
    /// then lower-right, upper-right, upper-left.
    void WorldCorners(Vec3 out[4]) const;
    /// The parent's rectangle (the canvas's own rectangle for a canvas root); nullptr at a root with
    /// no canvas above.
    const RectTransform* ParentRect() const;
    /// The nearest canvas at or above this element, or nullptr.
    Canvas* GetCanvas() const;

    /// Re-applies the anchors after the parent's size changed, so the anchored position and size
    /// delta keep their meaning. The canvas service calls it during layout.
    void Relayout();

    // Settings (scene data); write them through the setters at run time.
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    /// Initial anchored position; afterwards the node's local position carries it.
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f};

private:
    Vec2 AnchorReference() const;
    Vec2 parentSizeSeen_{-1.0f};
    Vec2 anchorRefSeen_{0.0f};
};

}  // namespace platform
