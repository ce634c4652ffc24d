#pragma once
// The interface art atlas: sprites drawn from SVG layers and packed into one picture.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace uiart {

/// One sprite of the atlas: its name, its size in pixels and the SVG files drawn into it, in order.
struct SpriteRecipe {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::string> layers;
};

/// A sprite's place in the atlas, in pixels from the atlas's top-left corner.
struct Placed {
    SpriteRecipe recipe;
    int x = 0;
    int y = 0;
};

/// The packed picture, straight (not premultiplied) RGBA rows from the top.
struct Atlas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::vector<Placed> sprites;
};

/// Reads the manifest: one sprite a line, "name width height layer.svg [layer.svg ...]", with
/// '#' comments. False with error set (naming the line) on a malformed line.
bool ReadManifest(const std::string& text, std::vector<SpriteRecipe>& out, std::string* error);
/// Packs the sprites into shelves (tallest first, 4 px apart) and draws each one's layers from
/// artDir. False with error set when a layer cannot be read or drawn, or the sprites do not fit.
bool BuildAtlas(const std::filesystem::path& artDir, const std::vector<SpriteRecipe>& recipes, Atlas& out,
                std::string* error);
/// Draws one picture on its own, outside the atlas: recipe's layers scaled to width x height (its own
/// size is ignored), so a vector source gives a sharp picture at every size (the application icon).
/// False with error set when a layer cannot be read or drawn, or a side is not 1 to 2048 pixels.
bool DrawPicture(const std::filesystem::path& artDir, const SpriteRecipe& recipe, int width, int height, Atlas& out,
                 std::string* error);
/// The sprite file the engine loads for a placed sprite: texture path and a rectangle whose y
/// counts from the bottom of the picture, as textures are read.
std::string SpriteFile(const Placed& sprite, const Atlas& atlas, const std::string& texturePath);
/// Encodes the atlas as PNG bytes.
std::vector<std::uint8_t> EncodePng(const Atlas& atlas);
/// Decodes PNG bytes into width, height and RGBA rows from the top; false when they are no PNG.
bool DecodePng(const std::vector<std::uint8_t>& bytes, int& width, int& height, std::vector<std::uint8_t>& rgba);

}  // namespace uiart
