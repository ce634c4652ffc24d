#pragma once
// The canvas service: layout and drawing of every canvas each frame, and the canvas ray caster.
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/canvas/graphic.h"
#include "platform/input/raycasters.h"
#include "platform/math/types.h"
#include "platform/scene/world.h"

namespace platform {

class Registry;
class RenderService;
class EventSystem;

/// Frame phase (9): canvases follow the screen size, layout settles, and each canvas's quads go to
/// the render service's UI draw list. It is also the pointer system's canvas ray caster.
class CanvasService final : public WorldService, public ICanvasRaycaster {
public:
    explicit CanvasService(World& world);

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    /// Enabled canvases on active objects, in increasing sorting order (stable).
    void SortedCanvases(std::vector<Canvas*>& out) const;
    /// Lays every canvas out now (phase 9 does this each frame; tests call it after a change).
    void Layout();

    /// Every element that catches touches under point (screen pixels), bottom first, topmost last:
    /// later canvases (by sorting order) and later elements in drawing order are on top. Hidden
    /// elements, elements that do not catch touches, elements inside a UI group that does not block
    /// ray casts, elements clipped away by a scroll area, and canvases whose camera is not drawing
    /// are skipped.
    void Raycast(Vec2 point, std::vector<Ref<Graphic>>& out);
    /// The topmost catching element under point, or an empty Ref.
    Ref<Graphic> Topmost(Vec2 point);
    /// ICanvasRaycaster: the topmost element's object.
    bool RaycastCanvas(Vec2 screen, RaycastResult& hit) override;
    /// Switches the canvas ray caster (the pointer system then sees no UI).
    bool raycastEnabled = true;

    void OnLatePhase() override;
    void OnShutdown() override;

private:
    struct Visit;
    void Walk(Canvas& canvas, Visit& visit);
    void WalkNode(SceneObject& object, float alpha, bool blocks, std::int32_t clip, Visit& visit);

    World* world_;
    EventSystem* events_ = nullptr;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> sorted_;
    std::vector<Ref<Graphic>> hits_;
};

/// Registers Canvas, RectTransform, Image, RawImage, Text, Button, UIGroup, Slider, ScrollArea and
/// the animatable UI properties.
void RegisterCanvasComponents(Registry& registry);

}  // namespace platform
