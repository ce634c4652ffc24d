#pragma once
// The canvas service: layout and drawing of every canvas each frame, and the canvas ray caster.
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/canvas/graphic.h"
#include "platform/math/types.h"
#include "platform/scene/world.h"

namespace platform {

class Registry;
class RenderService;

/// One element under a screen point, topmost first.
struct CanvasHit {
    Ref<Graphic> graphic;
    int canvasOrder = 0;  ///< the canvas's sorting order
    int depth = 0;        ///< drawing position within the canvas (higher is on top)
};

/// Finds the UI elements under a screen point for the pointer system.
class CanvasRaycaster {
public:
    explicit CanvasRaycaster(class CanvasService& service) : service_(&service) {}
    /// Every element that catches touches under point (screen pixels), topmost first: later
    /// canvases (by sorting order) and later elements in drawing order are on top. Elements that are
    /// hidden, do not catch touches, are inside a UI group that does not block ray casts, or on a
    /// canvas whose camera is not drawing are skipped. Returns the number found.
    std::size_t Raycast(Vec2 point, std::vector<CanvasHit>& out) const;
    /// The topmost catching element under point, or an empty Ref.
    Ref<Graphic> Topmost(Vec2 point) const;
    bool enabled = true;

private:
    class CanvasService* service_;
};

/// Frame phase (9): canvases follow the screen size, layout settles, and each canvas's quads go to
/// the render service's UI draw list.
class CanvasService final : public WorldService {
public:
    explicit CanvasService(World& world);
    ~CanvasService() override;

    CanvasRaycaster& Raycaster() { return raycaster_; }
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    /// Enabled canvases on active objects, in increasing sorting order (stable).
    void SortedCanvases(std::vector<Canvas*>& out) const;
    /// Lays every canvas out now (phase 9 does this each frame; tests call it after a change).
    void Layout();

    void OnLatePhase() override;

private:
    void DrawCanvas(Canvas& canvas, RenderService& render);

    World* world_;
    CanvasRaycaster raycaster_;
    std::vector<Ref<Canvas>> canvases_;
};

/// Registers Canvas, RectTransform, Image, RawImage, Text, Button, UIGroup, Slider, ScrollArea.
void RegisterCanvasComponents(Registry& registry);

}  // namespace platform
