#pragma once
// What the UI canvas hands the renderer each frame: textured quads in screen pixels.
#include <cstdint>
#include <vector>

#include "platform/math/types.h"
#include "platform/render/rect.h"
#include "platform/render/texture.h"
#include "platform/scene/ref.h"

namespace platform {

class Camera;

/// One textured, tinted quad. Corners in screen pixels (origin bottom-left, y up), in the order
/// lower-left, lower-right, upper-right, upper-left, so rotated and scaled elements stay exact.
struct UiQuad {
    Vec2 corners[4]{};
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};  ///< texture coordinates of the lower-left corner and size
    Color color = Color(1.0f);        ///< multiplies the texture (alpha already includes group alphas)
    Ref<TextureBase> texture;         ///< empty draws plain colour
    std::int32_t clip = -1;           ///< index into UiLayer::clips, or -1 for none
};

/// The quads of one canvas, in drawing order (later quads cover earlier ones).
struct UiLayer {
    /// Empty: drawn over the screen after every camera. Otherwise drawn into that camera's picture
    /// right after its scene (before its post effects), and only when that camera draws.
    Ref<Camera> camera;
    /// Layers draw in increasing order; equal orders keep submission order.
    int sortingOrder = 0;
    std::vector<UiQuad> quads;
    /// Scissor rectangles in screen pixels (scroll areas clip their content).
    std::vector<Rect> clips;
};

/// Every canvas layer of the current frame. The canvas service rebuilds it in frame phase (9); the
/// renderer draws it in phase (10).
class UiDrawList {
public:
    /// Starts a new frame: every layer is dropped (their storage is kept for reuse).
    void Clear() { used_ = 0; }
    /// A fresh layer for this frame.
    UiLayer& AddLayer(Ref<Camera> camera, int sortingOrder);
    /// Layers of this frame, in submission order.
    std::size_t LayerCount() const { return used_; }
    const UiLayer& Layer(std::size_t index) const { return layers_[index]; }
    /// Indices of this frame's layers sorted by sortingOrder (stable); out's storage is reused.
    void SortedOrder(std::vector<std::size_t>& out) const;

private:
    std::vector<UiLayer> layers_;
    std::size_t used_ = 0;
};

}  // namespace platform
