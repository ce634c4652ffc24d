// Textures: pixels bottom row first, clipped block writes, decoding, released and restored pixels,
// render texture settings.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <vector>

#include "platform/render/texture.h"

namespace platform {
namespace {

// A PNG file's bytes for a width x height RGBA picture given top row first.
std::vector<std::uint8_t> Png(const std::uint8_t* rgba, int width, int height) {
    std::vector<std::uint8_t> png;
    // The writer passes its context pointer back to the callback, which is how a lambda without
    // captures reaches the vector. The last argument is the length of a row in bytes, four for
    // each pixel.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            // Appends, so the result is right whether the bytes arrive in one piece or in several.
            auto* out = static_cast<std::vector<std::uint8_t>*>(context);
            out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &png, width, height, 4, rgba, width * 4);
    return png;
}

TEST(TextureTest, BlockWritesAreClippedToTheTexture) {
    Texture texture(4, 4);
    const std::vector<std::uint8_t> red(3 * 3 * 4, 255);
    // The block covers x 2 to 4 and y -1 to 1, of which only x 2 to 3 and y 0 to 1 lie in the
    // texture.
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
    const std::vector<std::uint8_t> png = Png(rgba, 1, 2);
    std::string error;
    std::unique_ptr<Texture> texture = Texture::Decode(png.data(), png.size(), &error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->GetPixel(0, 0), Color(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(texture->GetPixel(0, 1), Color(1.0f, 0.0f, 0.0f));

    const std::uint8_t junk[4] = {1, 2, 3, 4};
    // Failure is a null result with a text in the error argument, which is optional: later tests
    // decode without it.
    EXPECT_EQ(Texture::Decode(junk, sizeof(junk), &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(TextureTest, APictureFromAFileReadsTheSamePixelsAfterLettingThemGo) {
    // 2 x 2, top row red and green, bottom row blue and white.
    const std::uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const std::vector<std::uint8_t> png = Png(rgba, 2, 2);
    std::unique_ptr<Texture> texture = Texture::Decode(png.data(), png.size());
    ASSERT_NE(texture, nullptr);
    // Has to be a copy, since the texture's own storage is let go below.
    const std::vector<std::uint8_t> decoded = texture->Pixels();
    const std::uint64_t version = texture->Version();

    texture->ReleasePixels();
    EXPECT_FALSE(texture->HoldsPixels());
    EXPECT_EQ(texture->GetPixel(1, 1), Color(0.0f, 1.0f, 0.0f)) << "a read decodes the file again";
    EXPECT_TRUE(texture->HoldsPixels());
    // The read above brought the pixels back, so they are let go again to send Pixels through the
    // same decoding as GetPixel.
    texture->ReleasePixels();
    EXPECT_EQ(texture->Pixels(), decoded);
    EXPECT_EQ(texture->Version(), version) << "decoding again is not a change the GPU must upload";
}

// Once written to, a picture no longer matches its file: it keeps its pixels, the written ones and
// the ones it had, whether its pixels had been let go or not.
TEST(TextureTest, AWrittenPictureKeepsItsPixels) {
    const std::uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const std::vector<std::uint8_t> png = Png(rgba, 2, 2);
    const std::uint8_t black[4] = {0, 0, 0, 255};
    const struct {
        const char* write;
        // The lambdas capture nothing and so convert to plain function pointers. Only the
        // WriteBlock case uses the byte argument.
        void (*apply)(Texture&, const std::uint8_t*);
        // False for Fill, which overwrites every pixel and leaves none of the file's colours to
        // look for.
        bool keepsFileColours;
    } cases[] = {
        {"SetPixel", [](Texture& t, const std::uint8_t*) { t.SetPixel(0, 0, Color(0.0f, 0.0f, 0.0f)); }, true},
        {"WriteBlock", [](Texture& t, const std::uint8_t* b) { t.WriteBlock(0, 0, 1, 1, b); }, true},
        {"MutablePixels", [](Texture& t, const std::uint8_t*) { t.MutablePixels()[0] = t.MutablePixels()[1] = t.MutablePixels()[2] = 0; }, true},
        {"Fill", [](Texture& t, const std::uint8_t*) { t.Fill(Color(0.0f, 0.0f, 0.0f)); }, false},
    };
    for (const auto& c : cases) {
        // With the pixels let go first, a write to one pixel must bring back the file's others
        // before it changes anything, or the green at (1, 1) would be lost.
        for (const bool releasedFirst : {false, true}) {
            std::unique_ptr<Texture> texture = Texture::Decode(png.data(), png.size());
            ASSERT_NE(texture, nullptr);
            if (releasedFirst) texture->ReleasePixels();
            c.apply(*texture, black);
            // This release must leave the pixels in place: decoding the file again would put its
            // blue at (0, 0) where black was written.
            texture->ReleasePixels();
            EXPECT_TRUE(texture->HoldsPixels()) << c.write;
            EXPECT_EQ(texture->GetPixel(0, 0), Color(0.0f, 0.0f, 0.0f)) << c.write << ", released first: " << releasedFirst;
            if (c.keepsFileColours) {
                EXPECT_EQ(texture->GetPixel(1, 1), Color(0.0f, 1.0f, 0.0f)) << c.write << ", released first: " << releasedFirst;
            }
        }
    }
    Texture made(2, 2);
    made.ReleasePixels();
    EXPECT_TRUE(made.HoldsPixels()) << "a texture made in code has no file to read back from";
    std::unique_ptr<Texture> resized = Texture::Decode(png.data(), png.size());
    // A new size breaks the match with the file just as a write does, since a 2 x 2 picture cannot
    // give back 3 x 3 pixels.
    resized->Resize(3, 3);
    resized->ReleasePixels();
    EXPECT_TRUE(resized->HoldsPixels());
    EXPECT_EQ(resized->Pixels().size(), 3u * 3u * 4u);
}

TEST(TextureTest, RenderTexturesKeepOnlySupportedSettings) {
    // Unsupported values are replaced rather than refused: width 0 becomes 1, 13 depth bits become
    // 24, and 3 samples become 1. The second texture shows that 16 bits and 2 samples are kept.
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
