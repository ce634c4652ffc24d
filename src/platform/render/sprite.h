#pragma once
// Sprites (a rectangle of a texture with a pivot) and the 2D sprite renderer.
#include "platform/render/mesh_renderer.h"
#include "platform/render/rect.h"
#include "platform/render/texture.h"

namespace platform {

/// A rectangle of a texture, in texture pixels, with a pivot (0..1 of the rectangle) and a
/// pixels-per-unit density for drawing in the scene.
class Sprite final : public RenderAsset {
public:
    Sprite() = default;
    /// A sprite of rect within texture; the rectangle is clipped to the texture.
    Sprite(Asset<Texture> texture, Rect rect, Vec2 pivot = Vec2(0.5f), float pixelsPerUnit = 100.0f);
    /// A new sprite held by the returned handle.
    static Asset<Sprite> Create(Asset<Texture> texture, Rect rect, Vec2 pivot = Vec2(0.5f), float pixelsPerUnit = 100.0f);
    /// The asset database's loader: a PNG (the whole picture, pivot in the centre) or a JSON file
    /// {"texture": path, "rect": [x, y, w, h], "pivot": [x, y], "pixelsPerUnit": n}.
    static std::unique_ptr<Sprite> LoadAsset(const AssetFile& file, ReadContext& context);

    const Asset<Texture>& GetTexture() const { return texture_; }
    /// The rectangle in texture pixels.
    Rect TextureRect() const { return rect_; }
    /// The pivot, 0..1 of the rectangle ((0, 0) is its lower-left corner).
    Vec2 Pivot() const { return pivot_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    /// The rectangle's size in pixels, the size an image takes with SetNativeSize.
    Vec2 NativeSize() const { return rect_.Size(); }
    /// The rectangle as texture coordinates (0..1); the whole texture when it has none.
    Rect UvRect() const;

private:
    Asset<Texture> texture_;
    Rect rect_;
    Vec2 pivot_{0.5f};
    float pixelsPerUnit_ = 100.0f;
};

/// Draws a sprite as a flat quad in the object's XY plane, facing -Z, sized by pixels per unit.
class SpriteRenderer final : public Renderer, public IColorTweenTarget, public IAlphaTweenTarget {
public:
    Color TweenColor() const override { return color; }
    void SetTweenColor(Color value) override { color = value; }
    float TweenAlpha() const override { return color.a; }
    void SetTweenAlpha(float alpha) override { color.a = alpha; }

    static void Describe(Schema<SpriteRenderer>& s);

    /// Multiplies the sprite's pixels; tweens of the renderer's colour write this.
    Color color = Color(1.0f);
    Asset<Sprite> sprite;
    bool flipX = false;
    bool flipY = false;
};

}  // namespace platform
