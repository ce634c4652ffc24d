#pragma once
// A UI canvas: the root of a tree of UI elements, drawn over the screen or into one camera's
// picture, scaled from a reference resolution.
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {

template <class T>
class Schema;
class Camera;
class RectTransform;

enum class CanvasRenderMode {
    ScreenOverlay,  ///< over every camera's picture
    ScreenCamera,   ///< into worldCamera's picture, drawn only when that camera draws
};

/// How a canvas's scale factor follows the screen.
enum class CanvasScaleMode {
    ConstantPixelSize,  ///< scaleFactor as set
    ScaleWithScreen,    ///< from referenceResolution, blending width and height by matchWidthOrHeight
};

/// The root of a UI tree. Its node is placed so that one canvas unit is ScaleFactor() screen pixels
/// and its rectangle covers the screen; world positions of its elements are screen pixels.
class Canvas final : public Component {
public:
    static void Describe(Schema<Canvas>& s);

    void OnEnable() override;
    void OnDisable() override;

    /// Screen pixels per canvas unit.
    float ScaleFactor() const { return scale_; }
    /// The canvas rectangle's size in canvas units (the screen size over the scale factor).
    Vec2 Size() const { return size_; }
    /// Places the canvas for a screen of width x height pixels (the canvas service calls it).
    void ApplyScreen(int width, int height);
    /// True when the camera it belongs to is drawing (always for overlay canvases).
    bool IsDrawn() const;

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenOverlay;
    Ref<Camera> worldCamera;
    /// Canvases draw, and catch touches, in increasing order; higher is on top.
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreen;
    /// Canvas units of the designed screen.
    Vec2 referenceResolution{1920.0f, 1080.0f};
    /// 0 follows the width, 1 the height, between blends logarithmically.
    float matchWidthOrHeight = 0.5f;
    /// Used by ConstantPixelSize.
    float scaleFactor = 1.0f;

private:
    float scale_ = 1.0f;
    Vec2 size_{1920.0f, 1080.0f};
};

}  // namespace platform
