/*
 * Keeps RGBA8 pictures in CPU memory and turns encoded images into them with stb_image. A decoded
 * picture holds both its pixels and the encoded bytes, so ReleasePixels can empty the pixel vector
 * and the next Pixels call refills it. SetPixel, Fill, WriteBlock and MutablePixels go through
 * Edit, which restores the pixels and then drops the encoded bytes, because a later decode would
 * undo the change. Resize drops both and starts again from zeros. LoadFile and LoadAsset both end
 * in Decode.
 */
#include "platform/render/texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

// Clamps before scaling so the cast cannot wrap: 2.0 gives 255 and -1.0 gives 0. Rounding is to
// nearest, so 0.5 becomes 127.5 and then 128.
std::uint8_t ToByte(float channel) {
    const float clamped = std::clamp(channel, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

// Decodes a PNG or JPEG into RGBA8 rows, bottom row first; false (with error) when it cannot.
bool DecodeRgba(const std::uint8_t* bytes, std::size_t size, int& width, int& height, std::vector<std::uint8_t>& pixels,
                std::string* error) {
    // stb_image takes the length as an int, so a larger size must be refused before the cast
    // below.
    if (bytes == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        if (error) *error = "empty or oversized image data";
        return false;
    }
    int channels = 0;
    // Images come top row first; textures keep the bottom row first like screen pixels.
    stbi_set_flip_vertically_on_load_thread(1);
    // The final 4 makes stb_image expand any source format to four channels; channels only
    // receives the file's own count.
    stbi_uc* data = stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 4);
    if (data == nullptr) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode image";
        return false;
    }
    // The result is copied because stb_image owns its buffer, which has to go back through
    // stbi_image_free.
    pixels.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    stbi_image_free(data);
    return true;
}

}  // namespace

// width_ and height_ are declared before pixels_, so the buffer is sized from the clamped values.
// source_ stays empty, which makes ReleasePixels leave this texture alone.
Texture::Texture(int width, int height)
    : TextureBase(Kind::Texture), width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u, 0) {}

// Takes the sizes unclamped; pixels must hold exactly width x height x 4 bytes.
Texture::Texture(int width, int height, std::vector<std::uint8_t> pixels, std::vector<std::uint8_t> source)
    : TextureBase(Kind::Texture), width_(width), height_(height), pixels_(std::move(pixels)), source_(std::move(source)) {}

Asset<Texture> Texture::Create(int width, int height, std::string name) {
    auto texture = std::make_shared<Texture>(width, height);
    texture->SetName(std::move(name));
    return Asset<Texture>({}, std::move(texture));
}

const std::vector<std::uint8_t>& Texture::Pixels() const {
    // Both sides are at least 1, so a held picture has at least 4 bytes and an empty vector can
    // only mean released.
    if (pixels_.empty()) {
        int w = 0;
        int h = 0;
        // The file decoded once already; should it fail now, the picture reads as transparent black.
        if (!DecodeRgba(source_.data(), source_.size(), w, h, pixels_, nullptr) || w != width_ || h != height_) {
            // A decode of another size is replaced too, since callers index the buffer by width_
            // and height_.
            pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u, 0);
        }
    }
    return pixels_;
}

std::vector<std::uint8_t>& Texture::MutablePixels() {
    Edit();
    return pixels_;
}

// The order matters: released pixels must be decoded while source_ still exists, or the picture
// would be lost.
void Texture::Edit() {
    Pixels();
    source_.clear();
    source_.shrink_to_fit();
}

void Texture::ReleasePixels() const {
    // Without encoded bytes there is nothing to decode from again, so the pixels must stay.
    if (source_.empty()) return;
    pixels_.clear();
    pixels_.shrink_to_fit();
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    // Rows are tightly packed: in a texture 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    // The cast makes the product size_t, not int.
    const std::uint8_t* p = &Pixels()[(static_cast<std::size_t>(y) * width_ + x) * 4u];
    return Color32(p[0], p[1], p[2], p[3]);
}

void Texture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Must run before the pointer below is taken, since it may refill an empty pixels_.
    Edit();
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4u];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
}

void Texture::Fill(Color color) {
    const std::uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    Edit();
    for (std::size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], rgba, 4);
}

void Texture::WriteBlock(int destX, int destY, int width, int height, const std::uint8_t* rgba) {
    if (rgba == nullptr || width <= 0 || height <= 0) return;
    // Clips columns once for all rows. With destX -2, width 5 and a texture 10 wide, x0 is 0 and
    // x1 is 3, so each row skips 2 source pixels and copies 3.
    const int x0 = std::max(destX, 0);
    const int x1 = std::min(destX + width, width_);
    // Returning before Edit keeps the picture releasable when no column lands inside.
    if (x1 <= x0) return;
    Edit();
    for (int row = 0; row < height; ++row) {
        const int y = destY + row;
        // Rows are clipped one by one; the source offset uses the unclipped row and width, so
        // skipped rows don't shift the rest.
        if (y < 0 || y >= height_) continue;
        const std::uint8_t* src = rgba + (static_cast<std::size_t>(row) * width + (x0 - destX)) * 4u;
        std::uint8_t* dst = &pixels_[(static_cast<std::size_t>(y) * width_ + x0) * 4u];
        std::memcpy(dst, src, static_cast<std::size_t>(x1 - x0) * 4u);
    }
}

void Texture::Resize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    source_.clear();
    source_.shrink_to_fit();
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u, 0);
    // Does what Apply does, so a resize needs no separate Apply, unlike the pixel writes above.
    Touch();
}

std::unique_ptr<Texture> Texture::Decode(const std::uint8_t* bytes, std::size_t size, std::string* error) {
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> pixels;
    if (!DecodeRgba(bytes, size, w, h, pixels, error)) return nullptr;
    // Plain new is used because this constructor is private and std::make_unique could not reach
    // it.
    return std::unique_ptr<Texture>(new Texture(w, h, std::move(pixels), std::vector<std::uint8_t>(bytes, bytes + size)));
}

std::unique_ptr<Texture> Texture::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return nullptr;
    }
    // An empty file gives zero bytes, which Decode rejects with an error.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = Decode(bytes.data(), bytes.size(), error);
    if (texture) texture->SetName(path);
    return texture;
}

RenderTexture::RenderTexture(const RenderTextureDesc& desc) : TextureBase(Kind::RenderTexture), desc_(desc) {
    desc_.width = std::max(desc_.width, 1);
    desc_.height = std::max(desc_.height, 1);
    // Unsupported values fall back instead of failing: a depth of 32 becomes 24, and 3 samples
    // become 1.
    if (desc_.depthBits != 0 && desc_.depthBits != 16 && desc_.depthBits != 24) desc_.depthBits = 24;
    if (desc_.antiAliasing != 1 && desc_.antiAliasing != 2 && desc_.antiAliasing != 4 && desc_.antiAliasing != 8) {
        desc_.antiAliasing = 1;
    }
    SetName(desc_.name);
}

std::unique_ptr<Texture> Texture::LoadAsset(const AssetFile& file, ReadContext& context) {
    std::string error;
    auto texture = Decode(reinterpret_cast<const std::uint8_t*>(file.bytes.data()), file.bytes.size(), &error);
    if (!texture) {
        context.Issue("cannot decode picture: " + error, "no texture");
        return nullptr;
    }
    texture->SetName(file.path);
    return texture;
}

Asset<RenderTexture> RenderTexture::Create(const RenderTextureDesc& desc) {
    return Asset<RenderTexture>({}, std::make_shared<RenderTexture>(desc));
}

}  // namespace platform
