/*
 * Computes a UI element's rectangle from its parent's rectangle, its anchors and its size delta,
 * and keeps the node's position in step. Sizes are not cached: Size climbs the parents on each
 * call, so a change above is visible at once. Positions live in the node and need Relayout to
 * follow a moved anchor point, with anchorRefSeen_ recording the point the node was last placed
 * against.
 */
#include "platform/canvas/rect_transform.h"

#include "platform/canvas/canvas.h"
#include "platform/data/registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"

namespace platform {

void RectTransform::Describe(Schema<RectTransform>& s) {
    s.Field("anchorMin", &RectTransform::anchorMin, "lower-left anchor, 0..1 of the parent's rectangle");
    s.Field("anchorMax", &RectTransform::anchorMax, "upper-right anchor, 0..1 of the parent's rectangle");
    s.Field("pivot", &RectTransform::pivot, "the point the element is placed and turned by, 0..1 of itself");
    s.Field("anchoredPosition", &RectTransform::anchoredPosition, "the pivot's offset from the anchors, canvas units");
    s.Field("sizeDelta", &RectTransform::sizeDelta, "size beyond the anchors' span, canvas units");
}

const RectTransform* RectTransform::ParentRect() const {
    const Node* parent = GetNode().Parent();
    if (parent == nullptr) return nullptr;
    // Only the direct parent counts; a plain node in between ends the chain, and the element is
    // then laid out as if it had no parent.
    return parent->Object().GetComponent<RectTransform>().Get();
}

Canvas* RectTransform::GetCanvas() const { return Object().GetComponentInParent<Canvas>().Get(); }

Vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) return Vec2(0.0f);
    const Rect r = parent->LocalRect();
    // Stretched anchors are reduced to one point by the pivot: anchors 0 and 1 with pivot 0.5 give
    // the middle of the parent.
    const Vec2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return r.Min() + r.Size() * anchor;
}

void RectTransform::Awake() {
    // A canvas places its own node to cover the screen.
    if (Object().GetComponent<Canvas>()) return;
    const Vec3 local = GetNode().LocalPosition();
    // If the parent's size is not final yet, the recorded point lets the next Relayout correct the
    // position.
    anchorRefSeen_ = AnchorReference();
    GetNode().SetLocalPosition(Vec3(anchoredPosition + anchorRefSeen_, local.z));
    const RectTransform* parent = ParentRect();
    parentSizeSeen_ = parent != nullptr ? parent->Size() : Vec2(0.0f);
}

// Reads the node, not the anchoredPosition field, so movement by node tweens is included.
Vec2 RectTransform::AnchoredPosition() const { return Vec2(GetNode().LocalPosition()) - AnchorReference(); }

void RectTransform::SetAnchoredPosition(Vec2 position) {
    anchoredPosition = position;
    const Vec2 ref = AnchorReference();
    // Without this, the next Relayout would add a shift the new position already contains.
    anchorRefSeen_ = ref;
    GetNode().SetLocalPosition(Vec3(position + ref, GetNode().LocalPosition().z));
}

void RectTransform::SetSizeDelta(Vec2 delta) { sizeDelta = delta; }

Vec2 RectTransform::Size() const {
    const RectTransform* parent = ParentRect();
    const Vec2 parentSize = parent != nullptr ? parent->Size() : Vec2(0.0f);
    // A parent 200 wide with anchors 0 and 1 and a delta of -20 gives 180; with equal anchors the
    // delta is the size.
    return parentSize * (anchorMax - anchorMin) + sizeDelta;
}

void RectTransform::SetSize(Vec2 size) {
    const RectTransform* parent = ParentRect();
    const Vec2 parentSize = parent != nullptr ? parent->Size() : Vec2(0.0f);
    // Inverse of Size: the anchored span is subtracted so that Size then returns the requested
    // value.
    sizeDelta = size - parentSize * (anchorMax - anchorMin);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    // Must be read before the anchors change, since it is measured from them. In a centred parent
    // 200 wide, moving both anchors from 0.5 to 0 at position 10 takes the node from x 10 to -90.
    const Vec2 position = AnchoredPosition();
    anchorMin = min;
    anchorMax = max;
    SetAnchoredPosition(position);
}

void RectTransform::SetPivot(Vec2 value) {
    // With equal anchors the node stays put and the rectangle shifts around it; with stretched
    // anchors the reference point moves too.
    const Vec2 position = AnchoredPosition();
    pivot = value;
    SetAnchoredPosition(position);
}

Rect RectTransform::LocalRect() const {
    const Vec2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::WorldCorners(Vec3 out[4]) const {
    const Rect r = LocalRect();
    const Node& node = GetNode();
    out[0] = node.TransformPoint(Vec3(r.x, r.y, 0.0f));
    out[1] = node.TransformPoint(Vec3(r.x + r.width, r.y, 0.0f));
    out[2] = node.TransformPoint(Vec3(r.x + r.width, r.y + r.height, 0.0f));
    out[3] = node.TransformPoint(Vec3(r.x, r.y + r.height, 0.0f));
}

void RectTransform::Relayout() {
    // The node carries the anchored position; when the anchor point moves (the parent changed size),
    // the node moves with it so the anchored position keeps its value.
    const Vec2 ref = AnchorReference();
    if (ref == anchorRefSeen_) return;
    const Vec3 local = GetNode().LocalPosition();
    // Adding only the difference preserves offsets written straight to the node. A right-anchored
    // child of a centred parent growing from 200 to 300 wide moves by 50.
    GetNode().SetLocalPosition(Vec3(Vec2(local) + (ref - anchorRefSeen_), local.z));
    anchorRefSeen_ = ref;
}

}  // namespace platform
