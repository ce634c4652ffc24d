// Textures: pixels bottom row first, clipped block writes, decoding, render texture settings.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <vector>

#include "platform/render/texture.h"

namespace platform {
namespace {

TEST(TextureTest, BlockWritesAreClippedToTheTexture) {
    Texture texture(4, 4);
    const std::vector<std::uint8_t> red(3 * 3 * 4, 255);
    texture.WriteBlock(2, -1, 3, 3, red.data());
    EXPECT_EQ(texture.GetPixel(2, 0), Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(texture.GetPixel(3, 1), Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(texture.GetPixel(3, 2), Color::Clear()) << "the block's top row lands at y 1";
    EXPECT_EQ(texture.GetPixel(1, 0), Color::Clear());
    EXPECT_EQ(texture.GetPixel(9, 9), Color::Clear()) << "outside reads as transparent";
    texture.SetPixel(-1, 0, Color(1.0f));  // ignored
}

TEST(TextureTest, DecodedPicturesKeepTheirBottomRowFirst) {
    // A 1 x 2 PNG: top pixel red, bottom pixel blue.
    const std::uint8_t rgba[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    std::vector<std::uint8_t> png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(context);
            out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &png, 1, 2, 4, rgba, 4);
    std::string error;
    std::unique_ptr<Texture> texture = Texture::Decode(png.data(), png.size(), &error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->GetPixel(0, 0), Color(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(texture->GetPixel(0, 1), Color(1.0f, 0.0f, 0.0f));

    const std::uint8_t junk[4] = {1, 2, 3, 4};
    EXPECT_EQ(Texture::Decode(junk, sizeof(junk), &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(TextureTest, RenderTexturesKeepOnlySupportedSettings) {
    const RenderTexture odd({.width = 0, .height = 512, .depthBits = 13, .antiAliasing = 3, .name = "__MirrorReflection1"});
    EXPECT_EQ(odd.Width(), 1);
    EXPECT_EQ(odd.DepthBits(), 24);
    EXPECT_EQ(odd.AntiAliasing(), 1);
    EXPECT_EQ(odd.Name(), "__MirrorReflection1");
    const Asset<RenderTexture> mirror = RenderTexture::Create({.width = 512, .height = 512, .depthBits = 16, .antiAliasing = 2});
    EXPECT_EQ(mirror->AntiAliasing(), 2);
    EXPECT_EQ(mirror->DepthBits(), 16);
}

}  // namespace
}  // namespace platform
