#pragma once
// Textures (RGBA8 pictures kept on the CPU and mirrored on the GPU) and render textures.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/types.h"
#include "platform/render/render_asset.h"

namespace platform {

enum class TextureFilter { Point, Bilinear };
enum class TextureWrap { Repeat, Clamp };

/// What a material's texture slot or a raw image can show: a texture or a render texture.
class TextureBase : public RenderAsset {
public:
    enum class Kind { Texture, RenderTexture };
    explicit TextureBase(Kind kind) : kind_(kind) {}

    Kind GetKind() const { return kind_; }
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    TextureFilter Filter() const { return filter_; }
    void SetFilter(TextureFilter filter) { filter_ = filter; Touch(); }
    TextureWrap Wrap() const { return wrap_; }
    void SetWrap(TextureWrap wrap) { wrap_ = wrap; Touch(); }

private:
    Kind kind_;
    TextureFilter filter_ = TextureFilter::Bilinear;
    TextureWrap wrap_ = TextureWrap::Clamp;
};

/// An RGBA picture, 8 bits per channel, rows stored bottom-up (row 0 is the bottom, like screen
/// pixels). Pixel writes change only the CPU copy; Apply() hands them to the GPU.
///
/// A picture decoded from a file keeps the file's bytes, so its decoded pixels can be let go once
/// the GPU holds a copy (ReleasePixels) and are decoded again by the next read. Writing to it makes
/// it an edited picture, which always keeps its pixels.
class Texture final : public TextureBase {
public:
    /// A width x height texture of transparent black; sizes below 1 become 1.
    Texture(int width, int height);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    /// The pixels, width x height x 4 bytes, bottom row first (decoded again when released).
    const std::vector<std::uint8_t>& Pixels() const;
    /// The pixels for writing; the picture no longer matches its file and keeps them from now on.
    std::vector<std::uint8_t>& MutablePixels();

    /// Frees the decoded pixels of an unedited picture decoded from a file (the GPU backend calls
    /// it after each upload); does nothing for any other texture.
    void ReleasePixels() const;
    /// False while a picture's pixels are released (its next read decodes them again).
    bool HoldsPixels() const { return !pixels_.empty(); }

    /// The pixel at (x, y); transparent black outside the texture.
    Color GetPixel(int x, int y) const;
    /// Writes one pixel; ignored outside the texture.
    void SetPixel(int x, int y, Color color);
    /// Fills every pixel with color.
    void Fill(Color color);
    /// Copies a width x height block of RGBA8 rows (bottom row first) to (destX, destY),
    /// clipped to the texture.
    void WriteBlock(int destX, int destY, int width, int height, const std::uint8_t* rgba);
    /// Changes the size; the pixels become transparent black.
    void Resize(int width, int height);
    /// Hands the current pixels to the GPU (the backend uploads them before the next draw).
    void Apply() { Touch(); }

    /// A new texture held by the returned handle.
    static Asset<Texture> Create(int width, int height, std::string name = {});
    /// Loads a PNG or JPEG file; returns nullptr (and sets error) when it cannot be read.
    static std::unique_ptr<Texture> LoadFile(const std::string& path, std::string* error = nullptr);
    /// The asset database's loader: a PNG or JPEG file.
    static std::unique_ptr<Texture> LoadAsset(const AssetFile& file, ReadContext& context);
    /// Decodes a PNG or JPEG image in memory; nullptr when it cannot be decoded.
    static std::unique_ptr<Texture> Decode(const std::uint8_t* bytes, std::size_t size, std::string* error = nullptr);

private:
    Texture(int width, int height, std::vector<std::uint8_t> pixels, std::vector<std::uint8_t> source);
    void Edit();

    int width_;
    int height_;
    // A cache of the decoded picture while source_ is kept: released and restored by const reads.
    mutable std::vector<std::uint8_t> pixels_;
    // The encoded file this picture was decoded from; empty once edited or for made textures.
    std::vector<std::uint8_t> source_;
};

/// Settings of a render texture.
struct RenderTextureDesc {
    int width = 256;       ///< pixels
    int height = 256;      ///< pixels
    int depthBits = 16;    ///< 0, 16 or 24
    int antiAliasing = 1;  ///< multisamples: 1, 2, 4 or 8
    std::string name{};
};

/// A texture a camera draws into; its pixels live only on the GPU (the null backend keeps none).
class RenderTexture final : public TextureBase {
public:
    explicit RenderTexture(const RenderTextureDesc& desc);
    /// A new render texture held by the returned handle; sizes below 1 become 1.
    static Asset<RenderTexture> Create(const RenderTextureDesc& desc);

    int Width() const override { return desc_.width; }
    int Height() const override { return desc_.height; }
    int DepthBits() const { return desc_.depthBits; }
    int AntiAliasing() const { return desc_.antiAliasing; }
    const RenderTextureDesc& Desc() const { return desc_; }

private:
    RenderTextureDesc desc_;
};

}  // namespace platform
