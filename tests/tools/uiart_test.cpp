// The interface art tool: the committed atlas is what the SVG sources draw, and bad manifests or
// missing art are reported, not drawn around.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "atlas.h"

// Fontconfig, Pango and GLib keep their caches for the whole process.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this hook up by name, hence the C linkage. Each "leak:" entry drops the
    // reports whose allocation stack matches that library.
    return "leak:libfontconfig\nleak:libpango\nleak:libglib\nleak:libgobject\nleak:libharfbuzz\nleak:librsvg\n";
}

namespace {

const std::filesystem::path kAssets = DOVREL_ASSETS_DIR;

std::string ReadText(const std::filesystem::path& path) {
    // Binary mode keeps the bytes of a PNG unchanged. A file that cannot be opened reads as an
    // empty string, so a missing file shows up as a failed decode or comparison in the test.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(UiartTest, TheCommittedAtlasAndSpriteFilesAreWhatTheArtDraws) {
    std::vector<uiart::SpriteRecipe> recipes;
    std::string error;
    ASSERT_TRUE(uiart::ReadManifest(ReadText(kAssets / "ui/art/atlas.txt"), recipes, &error)) << error;
    uiart::Atlas atlas;
    ASSERT_TRUE(uiart::BuildAtlas(kAssets / "ui/art", recipes, atlas, &error)) << error;

    // The picture is compared as decoded pixels, not as file bytes, so a PNG packed differently
    // but showing the same image still passes.
    const std::string committed = ReadText(kAssets / "ui/atlas.png");
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    ASSERT_TRUE(uiart::DecodePng({committed.begin(), committed.end()}, width, height, pixels));
    // The sizes are asserted before the pixels because the loop below walks both buffers with one
    // index.
    ASSERT_EQ(width, atlas.width);
    ASSERT_EQ(height, atlas.height);
    // Exact on the machine that drew it; a rasteriser update may move an anti-aliased edge a little.
    std::size_t differing = 0;
    int worst = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const int d = std::abs(static_cast<int>(pixels[i]) - static_cast<int>(atlas.rgba[i]));
        worst = std::max(worst, d);
        // A channel counts only when it is more than 8 levels out of 255 away, and fewer than one
        // channel in a thousand may be. An atlas of 262144 channel bytes would pass with at most
        // 261 such channels.
        if (d > 8) ++differing;
    }
    EXPECT_LT(differing, pixels.size() / 1000) << "worst channel difference " << worst
                                               << "; run build/debug/tools/uiart/uiart assets after changing the art";
    for (const uiart::Placed& sprite : atlas.sprites) {
        // The sprite files are compared as whole text, so spacing and the final newline count too.
        EXPECT_EQ(ReadText(kAssets / "ui/sprites" / (sprite.recipe.name + ".json")),
                  uiart::SpriteFile(sprite, atlas, "ui/atlas.png"))
            << sprite.recipe.name;
    }
}

TEST(UiartTest, AMalformedManifestLineIsReportedByNumber) {
    // In turn: no height or layer, a zero width on the second line, a word for the width, no layer
    // file, and a height of 4096, which is too large.
    const char* cases[] = {
        "play 192\n",
        "# comment\nplay 0 192 base.svg\n",
        "play wide 192 base.svg\n",
        "play 192 192\n",
        "play 192 4096 base.svg\n",
    };
    for (const char* text : cases) {
        std::vector<uiart::SpriteRecipe> recipes;
        std::string error;
        EXPECT_FALSE(uiart::ReadManifest(text, recipes, &error)) << text;
        EXPECT_NE(error.find("line "), std::string::npos) << text;
    }
    std::vector<uiart::SpriteRecipe> recipes;
    // Comment lines, blank lines and a comment after the layers leave exactly one recipe. A null
    // error pointer is accepted when the manifest reads well.
    ASSERT_TRUE(uiart::ReadManifest("# art\n\nplay 192 160 base.svg icon.svg  # two layers\n", recipes, nullptr));
    ASSERT_EQ(recipes.size(), 1u);
    EXPECT_EQ(recipes[0].height, 160);
    EXPECT_EQ(recipes[0].layers, (std::vector<std::string>{"base.svg", "icon.svg"}));
}

TEST(UiartTest, LayersDrawInOrderAndMissingArtNamesTheSpriteAndFile) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "uiart_test_art";
    std::filesystem::create_directories(dir);
    // Each temporary stream closes at the end of its statement, so the art is on disk before
    // BuildAtlas reads it.
    std::ofstream(dir / "red.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#FF0000"/></svg>)";
    std::ofstream(dir / "dot.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect x="2" y="2" width="4" height="4" fill="#0000FF"/></svg>)";
    uiart::Atlas atlas;
    std::string error;
    // The 8 by 8 drawings are scaled by two into a 16 by 16 box, so the dot covers 4 to 11 on each
    // axis: (1, 1) shows only the red layer and (8, 8) the blue one.
    ASSERT_TRUE(uiart::BuildAtlas(dir, {{"mark", 16, 16, {"red.svg", "dot.svg"}}}, atlas, &error)) << error;
    const uiart::Placed& mark = atlas.sprites.at(0);
    // Pixels lie row by row from the top with four bytes each. The coordinates count from the
    // sprite's own corner, so its place in the atlas is added first.
    auto at = [&](int x, int y) { return &atlas.rgba[(static_cast<std::size_t>(mark.y + y) * atlas.width + mark.x + x) * 4]; };
    EXPECT_EQ(at(1, 1)[0], 255) << "the first layer, scaled to the sprite's box";
    EXPECT_EQ(at(8, 8)[2], 255) << "the second layer over it";
    EXPECT_EQ(at(8, 8)[0], 0);
    // The sprite sits 4 pixels from the left and top edges. Turned to count from the bottom, its
    // lower edge is height - 4 - 16, which would be 44 in an atlas 64 high.
    EXPECT_EQ(uiart::SpriteFile(mark, atlas, "ui/atlas.png"),
              "{\"texture\": \"ui/atlas.png\", \"rect\": [4, " + std::to_string(atlas.height - 4 - 16) + ", 16, 16]}\n")
        << "the rectangle counts from the bottom, as textures are read";

    // The first layer exists, so the message has to name the second file along with its sprite.
    EXPECT_FALSE(uiart::BuildAtlas(dir, {{"mark", 16, 16, {"red.svg", "gone.svg"}}}, atlas, &error));
    EXPECT_NE(error.find("mark: gone.svg"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

TEST(UiartTest, TheApplicationIconDrawsSharpAtEveryDesktopSizeAndRefusesSizesNoDesktopUses) {
    std::vector<uiart::SpriteRecipe> recipes;
    std::string error;
    ASSERT_TRUE(uiart::ReadManifest(ReadText(kAssets / "ui/art/icons.txt"), recipes, &error)) << error;
    const auto icon = std::find_if(recipes.begin(), recipes.end(),
                                   [](const uiart::SpriteRecipe& s) { return s.name == "org.dovrel.quennet"; });
    // This has to stop the test on failure, because the loops below dereference the iterator.
    ASSERT_NE(icon, recipes.end()) << "the name the menu entry and the package install it under";
    for (const int size : {16, 48, 512}) {
        uiart::Atlas picture;
        ASSERT_TRUE(uiart::DrawPicture(kAssets / "ui/art", *icon, size, size, picture, &error)) << error;
        ASSERT_EQ(picture.width, size);
        ASSERT_EQ(picture.height, size);
        const auto alpha = [&](int x, int y) {
            return picture.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4 + 3];
        };
        EXPECT_EQ(alpha(size / 2, size / 2), 255) << "the tile fills the middle at " << size;
        EXPECT_EQ(alpha(0, 0), 0) << "and leaves the rounded corners clear at " << size;
    }
    // Zero, negative and oversized requests must fail before a picture is drawn, and the message
    // must name the recipe.
    for (const int size : {0, -16, 4096}) {
        uiart::Atlas picture;
        EXPECT_FALSE(uiart::DrawPicture(kAssets / "ui/art", *icon, size, size, picture, &error)) << size;
        EXPECT_NE(error.find("org.dovrel.quennet"), std::string::npos) << error;
    }
}

}  // namespace
