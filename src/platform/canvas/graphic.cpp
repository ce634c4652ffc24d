/*
 * Turns UI elements into textured quads for a canvas layer and tests whether a screen point lies
 * on an element. Image and RawImage each work out a local rectangle, a UV rectangle and a texture,
 * then pass them to AddQuad, which moves the corners into world space. Both depend on the
 * RectTransform of the same object; without one they draw nothing and catch no touches.
 */
#include "platform/canvas/graphic.h"

#include <algorithm>

#include "platform/canvas/rect_transform.h"
#include "platform/data/registry.h"
#include "platform/data/value_math.h"
#include "platform/render/ui_draw_list.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"

namespace platform {

void Graphic::Awake() { rect_ = Object().GetComponent<RectTransform>(); }

const Ref<RectTransform>& Graphic::GetRect() const {
    // Found when created; looked up again only while missing (a rectangle added later).
    if (!rect_) rect_ = Object().GetComponent<RectTransform>();
    return rect_;
}

float Graphic::Alpha() const { return color.a; }

void Graphic::SetAlpha(float alpha) { color.a = alpha; }

bool Graphic::ContainsScreenPoint(Vec2 point) const {
    const RectTransform* rect = GetRect().Get();
    if (rect == nullptr) return false;
    // Moving the point into local space, not the rectangle into screen space, handles rotation and
    // scale exactly. At scale 2, a point 80 pixels right of the pivot is 40 units away and hits a
    // centred rectangle 100 wide.
    const Vec3 local = GetNode().InverseTransformPoint(Vec3(point, 0.0f));
    return rect->LocalRect().Contains(Vec2(local));
}

void Graphic::AddQuad(UiLayer& layer, Rect local, Rect uv, Color tint, Ref<TextureBase> texture,
                      std::int32_t clip) const {
    const Node& node = GetNode();
    // The reference stays valid because nothing else is appended to the layer before the quad is
    // filled.
    UiQuad& quad = layer.quads.emplace_back();
    // Corners run lower-left, lower-right, upper-right, upper-left, the same order as
    // RectTransform::WorldCorners; z is dropped.
    quad.corners[0] = Vec2(node.TransformPoint(Vec3(local.x, local.y, 0.0f)));
    quad.corners[1] = Vec2(node.TransformPoint(Vec3(local.x + local.width, local.y, 0.0f)));
    quad.corners[2] = Vec2(node.TransformPoint(Vec3(local.x + local.width, local.y + local.height, 0.0f)));
    quad.corners[3] = Vec2(node.TransformPoint(Vec3(local.x, local.y + local.height, 0.0f)));
    quad.uv = uv;
    quad.color = tint;
    quad.texture = texture;
    quad.clip = clip;
}

void Image::Describe(Schema<Image>& s) {
    s.Field("sprite", &Image::sprite, "the picture shown (plain colour without one)");
    s.Field("color", &Image::color, "multiplies the picture; alpha fades it");
    s.Field("raycastTarget", &Image::raycastTarget, "catches touches");
    s.Field("preserveAspect", &Image::preserveAspect, "fits the picture inside the rectangle without stretching");
}

void Image::SetNativeSize() {
    RectTransform* rect = GetRect().Get();
    if (!sprite || rect == nullptr) return;
    // SetSize compensates for stretched anchors, so the final size matches the sprite whatever the
    // anchors are.
    rect->SetSize(sprite->NativeSize());
}

void Image::Draw(UiLayer& layer, float groupAlpha, std::int32_t clip) {
    const RectTransform* rect = GetRect().Get();
    if (rect == nullptr) return;
    Rect local = rect->LocalRect();
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    Ref<TextureBase> texture;
    if (sprite) {
        uv = sprite->UvRect();
        if (const Asset<Texture>& t = sprite->GetTexture()) texture = Ref<TextureBase>(t.Get(), t->Handle());
        const Vec2 native = sprite->NativeSize();
        // The size checks prevent a division by zero and leave an empty rectangle as it is.
        if (preserveAspect && native.x > 0.0f && native.y > 0.0f && local.width > 0.0f && local.height > 0.0f) {
            // The smaller ratio makes both axes fit: a 50x50 sprite in a 200x100 rectangle gets
            // min(4, 2) = 2 and is drawn 100x100.
            const float fit = std::min(local.width / native.x, local.height / native.y);
            const Vec2 size = native * fit;
            // The pivot shares out the spare space: 0.5 centres the picture, 0 puts it at the left
            // or bottom edge. The pivot point itself does not move.
            local = {local.x + (local.width - size.x) * rect->pivot.x, local.y + (local.height - size.y) * rect->pivot.y,
                     size.x, size.y};
        }
    }
    // Group alpha goes only into the quad's tint; the element's own colour stays unchanged.
    AddQuad(layer, local, uv, color.WithAlpha(color.a * groupAlpha), texture, clip);
}

// The render texture has no field here, so it is set from code.
void RawImage::Describe(Schema<RawImage>& s) {
    s.Field("texture", &RawImage::texture, "the picture shown");
    s.Field("color", &RawImage::color, "multiplies the picture; alpha fades it");
    s.Field("raycastTarget", &RawImage::raycastTarget, "catches touches");
    s.Field("uvRect", &RawImage::uvRectData, "x, y, width, height of the texture shown, 0..1");
}

TextureBase* RawImage::GetTexture() const {
    if (texture) return texture.Get();
    return renderTexture.Get();
}

void RawImage::Draw(UiLayer& layer, float groupAlpha, std::int32_t clip) {
    const RectTransform* rect = GetRect().Get();
    if (rect == nullptr) return;
    TextureBase* shown = GetTexture();
    // With no texture the quad is still added, carrying an empty reference.
    const Ref<TextureBase> ref = shown != nullptr ? Ref<TextureBase>(shown, shown->Handle()) : Ref<TextureBase>();
    const Rect uv = {uvRectData.x, uvRectData.y, uvRectData.z, uvRectData.w};
    AddQuad(layer, rect->LocalRect(), uv, color.WithAlpha(color.a * groupAlpha), ref, clip);
}

}  // namespace platform
