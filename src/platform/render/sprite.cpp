/*
 * Turns an asset file into a Sprite, which is a pixel rectangle of a texture with a pivot and a
 * scale, and describes the fields of SpriteRenderer. LoadAsset picks its route by the path's
 * ending: a .json file is read into a SpriteFile record that must yield a texture, while other
 * files are decoded as a picture and used whole. Both routes end in the constructor, which cuts
 * the rectangle to the texture, and UvRect later divides that stored rectangle by the texture's
 * size.
 */
#include "platform/render/sprite.h"

#include <algorithm>
#include <array>

#include "platform/data/registry.h"
#include "platform/data/value_math.h"
#include "platform/render/render_service.h"

namespace platform {
namespace {

struct SpriteFile {
    static void Describe(Schema<SpriteFile>& s) {
        s.Field("texture", &SpriteFile::texture, "the picture the sprite is cut from");
        s.Field("rect", &SpriteFile::rect, "x, y, width, height in texture pixels; zero size means the whole picture");
        s.Field("pivot", &SpriteFile::pivot, "0..1 of the rectangle");
        s.Field("pixelsPerUnit", &SpriteFile::pixelsPerUnit, "texture pixels per world unit");
    }
    Asset<Texture> texture;
    Vec4 rect{0.0f};
    Vec2 pivot{0.5f};
    float pixelsPerUnit = 100.0f;
};

// The size test must come first: for a text shorter than the suffix the unsigned subtraction would
// wrap and substr would throw.
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

// A pixelsPerUnit that is not above zero becomes 100. Without a texture there is no size to fit
// to, so the rectangle is kept as given.
Sprite::Sprite(Asset<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit)
    : texture_(std::move(texture)), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f) {
    if (texture_) {
        const auto w = static_cast<float>(texture_->Width());
        const auto h = static_cast<float>(texture_->Height());
        const float x0 = std::clamp(rect.x, 0.0f, w);
        const float y0 = std::clamp(rect.y, 0.0f, h);
        // Using x0 as the lower bound keeps the width from going negative. On a texture 64 wide, x
        // = -10 with width 30 gives 0 to 20: the overhang is cut off, not shifted inside.
        const float x1 = std::clamp(rect.x + rect.width, x0, w);
        const float y1 = std::clamp(rect.y + rect.height, y0, h);
        rect = {x0, y0, x1 - x0, y1 - y0};
    }
    rect_ = rect;
}

Asset<Sprite> Sprite::Create(Asset<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit) {
    return Asset<Sprite>({}, std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit));
}

Rect Sprite::UvRect() const {
    // A rectangle with area has been fitted to the texture, so passing this test also means w and
    // h are above zero for the divisions.
    if (!texture_ || rect_.width <= 0.0f || rect_.height <= 0.0f) return {0.0f, 0.0f, 1.0f, 1.0f};
    const auto w = static_cast<float>(texture_->Width());
    const auto h = static_cast<float>(texture_->Height());
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

std::unique_ptr<Sprite> Sprite::LoadAsset(const AssetFile& file, ReadContext& context) {
    if (!EndsWith(file.path, ".json")) {
        std::string error;
        std::unique_ptr<Texture> picture = Texture::Decode(reinterpret_cast<const std::uint8_t*>(file.bytes.data()),
                                                           file.bytes.size(), &error);
        if (!picture) {
            context.Issue("cannot decode picture: " + error, "no sprite");
            return nullptr;
        }
        picture->SetName(file.path);
        // Measured before the next statement moves picture away.
        const Rect whole{0.0f, 0.0f, static_cast<float>(picture->Width()), static_cast<float>(picture->Height())};
        auto sprite = std::make_unique<Sprite>(Asset<Texture>(file.path, std::shared_ptr<Texture>(std::move(picture))), whole);
        sprite->SetName(file.path);
        return sprite;
    }
    const JsonDocument doc = JsonDocument::Parse(file.bytes);
    if (!doc.Ok()) {
        context.Issue("not valid JSON: " + doc.Error(), "no sprite");
        return nullptr;
    }
    context.ReportDuplicateKeys(doc);
    SpriteFile data;
    ReadRecord(doc.Root(), data, context);
    if (!data.texture) {
        context.Issue("a sprite needs a texture", "no sprite");
        return nullptr;
    }
    Rect rect{data.rect.x, data.rect.y, data.rect.z, data.rect.w};
    // One empty side is enough to take the whole picture, and x and y are then dropped too.
    if (rect.width <= 0.0f || rect.height <= 0.0f) {
        rect = {0.0f, 0.0f, static_cast<float>(data.texture->Width()), static_cast<float>(data.texture->Height())};
    }
    auto sprite = std::make_unique<Sprite>(data.texture, rect, data.pivot, data.pixelsPerUnit);
    sprite->SetName(file.path);
    return sprite;
}

// The quoted names are separate from the C++ members, so renaming a member need not change its
// field name.
void SpriteRenderer::Describe(Schema<SpriteRenderer>& s) {
    s.Base<Renderer>();
    s.Field("sprite", &SpriteRenderer::sprite, "the sprite drawn");
    s.Field("color", &SpriteRenderer::color, "multiplies the sprite's pixels");
    s.Field("flipX", &SpriteRenderer::flipX, "mirror left to right");
    s.Field("flipY", &SpriteRenderer::flipY, "mirror top to bottom");
}

}  // namespace platform
