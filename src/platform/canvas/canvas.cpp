/*
 * Turns the screen's pixel size into a canvas scale and places the canvas node so that world
 * coordinates of the UI are screen pixels. Enabling applies the world's current screen size and
 * then registers with the canvas service, which calls ApplyScreen again at each layout. The
 * service asks IsDrawn before both drawing and hit testing, so a canvas that is not drawn catches
 * no touches either.
 */
#include "platform/canvas/canvas.h"

#include <array>
#include <cmath>

#include "platform/canvas/canvas_service.h"
#include "platform/canvas/rect_transform.h"
#include "platform/data/registry.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {

template <>
struct EnumNames<CanvasRenderMode> {
    // The numbers equal the enumerator values; a new mode needs an entry here and a larger array
    // size.
    static constexpr std::array<std::pair<std::string_view, int>, 2> values{{{"ScreenOverlay", 0}, {"ScreenCamera", 1}}};
};
template <>
struct EnumNames<CanvasScaleMode> {
    static constexpr std::array<std::pair<std::string_view, int>, 2> values{
        {{"ConstantPixelSize", 0}, {"ScaleWithScreen", 1}}};
};

void Canvas::Describe(Schema<Canvas>& s) {
    s.Field("renderMode", &Canvas::renderMode, "ScreenOverlay, or ScreenCamera (drawn only with worldCamera)");
    s.Field("worldCamera", &Canvas::worldCamera, "the camera a ScreenCamera canvas belongs to");
    s.Field("sortingOrder", &Canvas::sortingOrder, "canvases draw and catch touches in increasing order");
    s.Field("scaleMode", &Canvas::scaleMode, "ConstantPixelSize or ScaleWithScreen");
    s.Field("referenceResolution", &Canvas::referenceResolution, "canvas units of the designed screen");
    s.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight, "0 follows the width, 1 the height");
    s.Field("scaleFactor", &Canvas::scaleFactor, "screen pixels per canvas unit with ConstantPixelSize");
}

void Canvas::OnEnable() {
    const WorldSettings& settings = GetWorld().Settings();
    ApplyScreen(settings.screenWidth, settings.screenHeight);
    if (CanvasService* service = GetWorld().Service<CanvasService>()) service->AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (CanvasService* service = GetWorld().Service<CanvasService>()) service->RemoveCanvas(*this);
}

void Canvas::ApplyScreen(int width, int height) {
    // A zero or negative size becomes 1, which keeps the logarithms and divisions below finite.
    const float w = static_cast<float>(std::max(width, 1));
    const float h = static_cast<float>(std::max(height, 1));
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
        scale_ = scaleFactor > 0.0f ? scaleFactor : 1.0f;
    } else {
        // A non-positive reference axis falls back to the screen's own size, so its ratio is 1 and
        // its logarithm 0.
        const float refW = referenceResolution.x > 0.0f ? referenceResolution.x : w;
        const float refH = referenceResolution.y > 0.0f ? referenceResolution.y : h;
        // Blending in log space keeps a 2x wider and 2x shorter screen at the same scale at 0.5.
        const float logW = std::log2(w / refW);
        const float logH = std::log2(h / refH);
        const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        // A 3840x1080 screen over 1920x1080 gives logarithms 1 and 0; at 0.5 the scale is 2^0.5,
        // about 1.41.
        scale_ = std::exp2(logW + (logH - logW) * t);
    }
    size_ = Vec2(w, h) / scale_;
    Node& node = GetNode();
    node.SetPosition(Vec3(w * 0.5f, h * 0.5f, 0.0f));
    node.SetRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    node.SetLocalScale(Vec3(scale_));
    if (RectTransform* rect = Object().GetComponent<RectTransform>().Get()) {
        // Centred on a node at mid-screen, the rectangle starts at pixel (0, 0). Anchors, pivot
        // and size from scene data are overwritten on each call.
        rect->anchorMin = rect->anchorMax = rect->pivot = Vec2(0.5f);
        rect->sizeDelta = size_;
    }
}

bool Canvas::IsDrawn() const {
    if (renderMode == CanvasRenderMode::ScreenOverlay) return true;
    const Camera* camera = worldCamera.Get();
    return camera != nullptr && camera->IsActiveAndEnabled();
}

}  // namespace platform
