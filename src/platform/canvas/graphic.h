#pragma once
// Drawn UI elements: the shared base, images (sprites) and raw images (any texture).
#include "platform/data/asset.h"
#include "platform/math/types.h"
#include "platform/render/rect.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/tween/tween.h"

namespace platform {

template <class T>
class Schema;
struct UiLayer;
class RectTransform;

/// A UI element that draws into its canvas and can catch touches. The component's enabled flag
/// hides it (and stops it catching touches). Colour and alpha tweens (ColorTo, Fade) write color.
class Graphic : public Component, public IColorTweenTarget, public IAlphaTweenTarget {
public:
    Color TweenColor() const override { return color; }
    void SetTweenColor(Color value) override { color = value; }
    float TweenAlpha() const override { return color.a; }
    void SetTweenAlpha(float alpha) override { color.a = alpha; }

    Graphic() = default;
    /// A copy takes the settings; it finds its own rectangle.
    Graphic(const Graphic& other) : Component(other), color(other.color), raycastTarget(other.raycastTarget) {}

    void Awake() override;

    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    /// The colour's alpha alone (0..1).
    float Alpha() const;
    void SetAlpha(float alpha);
    /// The layout rectangle on the same object (empty without one).
    const Ref<RectTransform>& GetRect() const;
    /// True when a touch at screen point (pixels) lands on this element's rectangle.
    bool ContainsScreenPoint(Vec2 point) const;
    /// Appends this element's quads to layer, tinted by groupAlpha (the product of its UI groups).
    virtual void Draw(UiLayer& layer, float groupAlpha, std::int32_t clip) = 0;

    Color color = Color(1.0f);
    /// Catches touches: the topmost catching element under a touch receives it.
    bool raycastTarget = true;

protected:
    /// Appends one quad covering rect (local units) with uv from texture (may be empty).
    void AddQuad(UiLayer& layer, Rect local, Rect uv, Color tint,
                 Ref<TextureBase> texture, std::int32_t clip) const;

private:
    mutable Ref<RectTransform> rect_;
};

/// Shows a sprite stretched over its rectangle (or fitted, with preserveAspect); plain colour
/// without a sprite.
class Image final : public Graphic {
public:
    static void Describe(Schema<Image>& s);

    const Asset<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(Asset<Sprite> value) { sprite = std::move(value); }
    /// Makes the rectangle the sprite's size in pixels (nothing without a sprite).
    void SetNativeSize();
    void Draw(UiLayer& layer, float groupAlpha, std::int32_t clip) override;

    Asset<Sprite> sprite;
    bool preserveAspect = false;
};

/// Shows a texture or a render texture through a UV rectangle.
class RawImage final : public Graphic {
public:
    static void Describe(Schema<RawImage>& s);

    void SetTexture(Asset<Texture> value) { texture = std::move(value); renderTexture = {}; }
    void SetTexture(Asset<RenderTexture> value) { renderTexture = std::move(value); texture = {}; }
    /// The texture shown, or nullptr.
    TextureBase* GetTexture() const;
    void Draw(UiLayer& layer, float groupAlpha, std::int32_t clip) override;

    Asset<Texture> texture;
    /// Shown instead of texture when set (a camera's picture, a mirror).
    Asset<RenderTexture> renderTexture;
    Rect UvRect() const { return {uvRectData.x, uvRectData.y, uvRectData.z, uvRectData.w}; }
    void SetUvRect(Rect uv) { uvRectData = Vec4(uv.x, uv.y, uv.width, uv.height); }
    /// The UV rectangle as x, y, width, height.
    Vec4 uvRectData{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace platform
