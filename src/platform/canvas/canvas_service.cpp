/*
 * Keeps the list of enabled canvases, lays them out and draws them in the late phase, and answers
 * which element lies under a screen point. Drawing and hit testing share one recursive walk,
 * WalkNode, so both see the same order, group state and nested-canvas rule; the Visit decides
 * which of the two happens. Layout refills the shared sorted_ list and must run before drawing,
 * which reads that list. The end of the file registers the UI components and the properties that
 * animations can drive.
 */
#include "platform/canvas/canvas_service.h"

#include <algorithm>

#include "platform/animation/animation_clip.h"
#include "platform/canvas/button.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/scroll_area.h"
#include "platform/canvas/slider.h"
#include "platform/canvas/text.h"
#include "platform/canvas/ui_group.h"
#include "platform/data/registry.h"
#include "platform/input/event_system.h"
#include "platform/render/render_service.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"

namespace platform {

/// One walk over a canvas: drawing into a layer, or collecting the elements under a point.
struct CanvasService::Visit {
    // Exactly one of layer and hits is set for a walk, and WalkNode branches on which one it is.
    UiLayer* layer = nullptr;           // drawing
    std::vector<Ref<Graphic>>* hits = nullptr;  // hit testing
    Vec2 point{0.0f};
    std::vector<Rect> clips;            // clip rectangles met so far (hit testing)
};

CanvasService::CanvasService(World& world) : world_(&world) {
    // The event system is looked up only here, so it has to exist before this service for UI hit
    // testing to be connected.
    events_ = world.Service<EventSystem>();
    if (events_ != nullptr) events_->AddCanvasRaycaster(this);
}

void CanvasService::OnShutdown() {
    if (events_ != nullptr) events_->RemoveCanvasRaycaster(this);
    // Clearing the pointer makes a second shutdown call do nothing.
    events_ = nullptr;
}

void CanvasService::AddCanvas(Canvas& canvas) {
    const Ref<Canvas> ref(&canvas, canvas.Handle());
    for (const Ref<Canvas>& c : canvases_) {
        // Registering the same canvas twice would draw it twice and report its elements twice.
        if (c == ref) return;
    }
    canvases_.push_back(ref);
}

void CanvasService::RemoveCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return c.RawPointer() == &canvas; });
}

void CanvasService::SortedCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* canvas = ref.Get();
        // Entries that no longer resolve, or whose canvas is inactive, are skipped but stay in the
        // list.
        if (canvas != nullptr && canvas->IsActiveAndEnabled()) out.push_back(canvas);
    }
    // Insertion keeps equal orders in registration order without the heap buffer of std::stable_sort.
    for (std::size_t i = 1; i < out.size(); ++i) {
        Canvas* canvas = out[i];
        std::size_t j = i;
        // The strict comparison stops at equal orders, so ties never swap: orders 2, 0, 2, 1
        // become 0, 1, 2, 2 with the first 2 still ahead of the second.
        for (; j > 0 && out[j - 1]->sortingOrder > canvas->sortingOrder; --j) out[j] = out[j - 1];
        out[j] = canvas;
    }
}

namespace {
void RelayoutTree(Node& node) {
    for (Node* child : node.Children()) {
        // A skipped subtree catches up later: Relayout measures from the anchor point it last saw,
        // so the first layout after activation applies the whole missed shift.
        if (!child->Object().ActiveSelf()) continue;
        if (RectTransform* rect = child->Object().GetComponent<RectTransform>().Get()) rect->Relayout();
        RelayoutTree(*child);
    }
}

/// Screen-space bounding box of a rectangle's corners.
Rect ScreenBounds(const RectTransform& rect) {
    Vec3 corners[4];
    rect.WorldCorners(corners);
    // Starting from a real corner, not from zero, keeps the origin out of the box. A rotated
    // rectangle yields its enclosing upright box, which is larger than the rectangle itself.
    Vec2 min(corners[0]);
    Vec2 max(corners[0]);
    for (const Vec3& c : corners) {
        min = glm::min(min, Vec2(c));
        max = glm::max(max, Vec2(c));
    }
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

// True when the point is inside every clip rectangle, and so also when there are none.
bool Intersects(const std::vector<Rect>& clips, Vec2 point) {
    for (const Rect& r : clips) {
        if (!r.Contains(point)) return false;
    }
    return true;
}
}  // namespace

void CanvasService::Layout() {
    const WorldSettings& settings = world_->Settings();
    SortedCanvases(sorted_);
    for (Canvas* canvas : sorted_) {
        // The canvas size comes first because the elements below derive their anchor points from
        // its rectangle.
        canvas->ApplyScreen(settings.screenWidth, settings.screenHeight);
        RelayoutTree(canvas->GetNode());
    }
}

// Visits an object, then its children, passing group alpha, blocking and clip down by value so
// that siblings do not affect each other. A parent is emitted before its children and therefore
// lies beneath them.
void CanvasService::WalkNode(SceneObject& object, float alpha, bool blocks, std::int32_t clip, Visit& visit) {
    if (!object.ActiveSelf()) return;
    if (const UIGroup* group = object.GetComponent<UIGroup>().Get(); group != nullptr && group->Enabled()) {
        // Resetting before this group's own values are applied drops everything inherited but
        // keeps the group's own alpha and blocking.
        if (group->ignoreParentGroups) {
            alpha = 1.0f;
            blocks = true;
        }
        // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. Alpha does not affect hit testing,
        // so a fully faded group still catches touches unless blocksRaycasts is off.
        alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        blocks = blocks && group->blocksRaycasts;
    }
    // A UI object carries at most one graphic.
    if (const Ref<Graphic> ref = object.GetComponent<Graphic>()) {
        Graphic* graphic = ref.Get();
        if (graphic->Enabled() && visit.layer != nullptr) {
            graphic->Draw(*visit.layer, alpha, clip);
        } else if (graphic->Enabled() && visit.hits != nullptr && graphic->raycastTarget && blocks &&
                   Intersects(visit.clips, visit.point) && graphic->ContainsScreenPoint(visit.point)) {
            visit.hits->push_back(ref);
        }
    }
    // A scroll area clips its content to its viewport.
    std::int32_t childClip = clip;
    bool pushed = false;
    if (const ScrollArea* scroll = object.GetComponent<ScrollArea>().Get(); scroll != nullptr && scroll->Enabled()) {
        if (const RectTransform* view = scroll->viewport.Get()) {
            const Rect bounds = ScreenBounds(*view);
            if (visit.layer != nullptr) {
                visit.layer->clips.push_back(bounds);
                // Quads refer to clips by index, so entries are appended to the layer and not
                // removed during the walk, unlike the hit-testing stack.
                childClip = static_cast<std::int32_t>(visit.layer->clips.size() - 1);
            } else {
                visit.clips.push_back(bounds);
                pushed = true;
            }
        }
    }
    for (Node* child : object.GetNode().Children()) {
        SceneObject& childObject = child->Object();
        // A nested canvas draws on its own.
        if (childObject.GetComponent<Canvas>()) continue;
        WalkNode(childObject, alpha, blocks, childClip, visit);
    }
    // Popping only what this call pushed leaves the stack as the next sibling expects it.
    if (pushed) visit.clips.pop_back();
}

// Clip -1 means no clip rectangle, since real indices start at 0.
void CanvasService::Walk(Canvas& canvas, Visit& visit) { WalkNode(canvas.Object(), 1.0f, true, -1, visit); }

void CanvasService::Raycast(Vec2 point, std::vector<Ref<Graphic>>& out) {
    out.clear();
    SortedCanvases(sorted_);
    Visit visit;
    visit.hits = &out;
    visit.point = point;
    for (Canvas* canvas : sorted_) {
        // One Visit serves all the canvases because each walk leaves its clip stack empty.
        if (canvas->IsDrawn()) Walk(*canvas, visit);
    }
}

Ref<Graphic> CanvasService::Topmost(Vec2 point) {
    Raycast(point, hits_);
    // The walk appends in drawing order, so the last hit is the one on top.
    return hits_.empty() ? Ref<Graphic>() : hits_.back();
}

bool CanvasService::RaycastCanvas(Vec2 screen, RaycastResult& hit) {
    if (!raycastEnabled) return false;
    const Ref<Graphic> top = Topmost(screen);
    if (!top) return false;
    hit = RaycastResult{};
    hit.object = top->Object().GetRef();
    // World units of a canvas are screen pixels, so the screen point serves as the world position
    // with z at 0.
    hit.worldPosition = Vec3(screen, 0.0f);
    return true;
}

void CanvasService::OnLatePhase() {
    // Layout runs even without a render service, so positions and hit testing stay current when
    // nothing is drawn.
    Layout();
    RenderService* render = world_->Service<RenderService>();
    if (render == nullptr) return;
    UiDrawList& list = render->Ui();
    list.Clear();
    for (Canvas* canvas : sorted_) {
        if (!canvas->IsDrawn()) continue;
        Visit visit;
        // The layer pointer is used only until the walk below ends, before another layer is added.
        visit.layer = &list.AddLayer(canvas->renderMode == CanvasRenderMode::ScreenCamera ? canvas->worldCamera : Ref<Camera>(),
                                     canvas->sortingOrder);
        Walk(*canvas, visit);
    }
}

namespace {

// Finds the component for an animated property. The readers and writers below cast without
// checking, so each must be registered with the FindOn of the type it casts to.
template <class T>
Ref<Component> FindOn(SceneObject& object) {
    return Ref<Component>(object.GetComponent<T>());
}

void WriteAnchoredX(Component& c, float v) {
    auto& rect = static_cast<RectTransform&>(c);
    // Both axes are set together, so the other one is read back from the node; curves for x and y
    // can then run side by side.
    rect.SetAnchoredPosition({v, rect.AnchoredPosition().y});
}
void WriteAnchoredY(Component& c, float v) {
    auto& rect = static_cast<RectTransform&>(c);
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, v});
}
float ReadAnchoredX(const Component& c) { return static_cast<const RectTransform&>(c).AnchoredPosition().x; }
float ReadAnchoredY(const Component& c) { return static_cast<const RectTransform&>(c).AnchoredPosition().y; }
float ReadGraphicAlpha(const Component& c) { return static_cast<const Graphic&>(c).color.a; }
float ReadGroupAlpha(const Component& c) { return static_cast<const UIGroup&>(c).alpha; }
template <int Channel>
float ReadGraphicChannel(const Component& c) {
    // Indexes from r, so Channel must be 0 to 3 and the colour's floats must lie in the order r,
    // g, b, a.
    return (&static_cast<const Graphic&>(c).color.r)[Channel];
}
void WriteGraphicAlpha(Component& c, float v) { static_cast<Graphic&>(c).SetAlpha(v); }
void WriteGroupAlpha(Component& c, float v) { static_cast<UIGroup&>(c).SetAlpha(v); }
template <int Channel>
void WriteGraphicChannel(Component& c, float v) {
    Color& color = static_cast<Graphic&>(c).color;
    (&color.r)[Channel] = v;
}

}  // namespace

void RegisterCanvasComponents(Registry& registry) {
    registry.Add<Canvas>("Canvas");
    registry.Add<RectTransform>("RectTransform");
    registry.Add<Image>("Image");
    registry.Add<RawImage>("RawImage");
    registry.Add<Text>("Text");
    registry.Add<Button>("Button");
    registry.Add<UIGroup>("UIGroup");
    registry.Add<Slider>("Slider");
    registry.Add<ScrollArea>("ScrollArea");

    RegisterAnimatedProperty("anchoredPosition.x", {&FindOn<RectTransform>, &WriteAnchoredX, &ReadAnchoredX});
    RegisterAnimatedProperty("anchoredPosition.y", {&FindOn<RectTransform>, &WriteAnchoredY, &ReadAnchoredY});
    // The names alpha and color.a drive the same value; when one clip animates both, the later
    // write wins.
    RegisterAnimatedProperty("alpha", {&FindOn<Graphic>, &WriteGraphicAlpha, &ReadGraphicAlpha});
    RegisterAnimatedProperty("groupAlpha", {&FindOn<UIGroup>, &WriteGroupAlpha, &ReadGroupAlpha});
    RegisterAnimatedProperty("color.r", {&FindOn<Graphic>, &WriteGraphicChannel<0>, &ReadGraphicChannel<0>});
    RegisterAnimatedProperty("color.g", {&FindOn<Graphic>, &WriteGraphicChannel<1>, &ReadGraphicChannel<1>});
    RegisterAnimatedProperty("color.b", {&FindOn<Graphic>, &WriteGraphicChannel<2>, &ReadGraphicChannel<2>});
    RegisterAnimatedProperty("color.a", {&FindOn<Graphic>, &WriteGraphicChannel<3>, &ReadGraphicChannel<3>});
}

}  // namespace platform
