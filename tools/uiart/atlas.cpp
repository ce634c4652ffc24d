/*
 * Turns a text list of sprites into one RGBA picture and converts pictures to and from PNG.
 * ReadManifest yields the recipes, BuildAtlas gives each one a place, and DrawSprites renders
 * their SVG layers through cairo and librsvg; DrawPicture skips the packing and puts a single
 * sprite at the origin. Both must set the Atlas size and places before drawing, because
 * DrawSprites takes its surface and boxes from them. Coordinates count from the top-left corner
 * until SpriteFile turns y round.
 */
#include "atlas.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <numeric>
#include <sstream>

namespace uiart {
namespace {

constexpr int kPadding = 4;
constexpr int kAtlasWidth = 2048;
constexpr int kMostHeight = 2048;
// The atlas is only as tall as its shelves, rounded up to whole 64-pixel rows (the software
// rasteriser's tile); GL 3.3 takes any size, and a power of two would leave rows nobody draws.
constexpr int kHeightStep = 64;

// The whole word must be a number from 1 to 2048: "64px" stops at the p, so end falls short of the
// text and the word is refused.
bool ParseInt(const std::string& text, int& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value > 0 && value <= kAtlasWidth;
}

bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

/// Draws one SVG file scaled to fill the sprite's box at (x, y) of the surface.
bool DrawLayer(cairo_t* cr, const std::string& svg, double x, double y, double w, double h, std::string* error) {
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &gerror);
    if (handle == nullptr) {
        // The message belongs to gerror, so it is copied into *error before gerror is freed.
        if (error != nullptr) *error = gerror != nullptr ? gerror->message : "not an SVG file";
        if (gerror != nullptr) g_error_free(gerror);
        return false;
    }
    const RsvgRectangle viewport{x, y, w, h};
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerror) != FALSE;
    if (!ok && error != nullptr) *error = gerror != nullptr ? gerror->message : "the SVG did not draw";
    if (gerror != nullptr) g_error_free(gerror);
    g_object_unref(handle);
    return ok;
}

// The callback for EncodePng, whose vector arrives as context. It appends, so the picture comes
// out whole however many pieces stb hands over.
void WriteToVector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

// Recipes are appended to out, which is not cleared first; those read before a malformed line stay
// there when this returns false.
bool ReadManifest(const std::string& text, std::vector<SpriteRecipe>& out, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Cutting the comment before splitting lets one follow a sprite on the same line. A line
        // that held only a comment ends up with no words and is skipped, but still counts in the
        // line number.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> parts{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
        if (parts.empty()) continue;
        SpriteRecipe recipe;
        // Four words at least means that each recipe has one layer or more.
        if (parts.size() < 4 || !ParseInt(parts[1], recipe.width) || !ParseInt(parts[2], recipe.height)) {
            if (error != nullptr) {
                *error = "line " + std::to_string(number) + ": expected \"name width height layer.svg ...\"";
            }
            return false;
        }
        recipe.name = parts[0];
        recipe.layers.assign(parts.begin() + 3, parts.end());
        out.push_back(std::move(recipe));
    }
    return true;
}

namespace {

// Draws every placed sprite's layers into out, whose size and places are set, and turns cairo's
// premultiplied words into straight RGBA.
bool DrawSprites(const std::filesystem::path& artDir, Atlas& out, std::string* error) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, out.width, out.height);
    cairo_t* cr = cairo_create(surface);
    bool ok = true;
    for (const Placed& sprite : out.sprites) {
        // Layers are painted over one another, so a later one covers those before it.
        for (const std::string& layer : sprite.recipe.layers) {
            std::string svg;
            std::string why;
            if (!ReadFile(artDir / layer, svg)) {
                why = "cannot read it";
            } else if (DrawLayer(cr, svg, sprite.x, sprite.y, sprite.recipe.width, sprite.recipe.height, &why)) {
                continue;
            }
            if (error != nullptr) *error = sprite.recipe.name + ": " + layer + ": " + why;
            ok = false;
            // This leaves only the layer loop; ok carries the failure to the sprite loop, and the
            // cairo objects are still released below.
            break;
        }
        if (!ok) break;
    }
    // Cairo has to finish any pending drawing before the pixels are read directly.
    cairo_surface_flush(surface);
    if (ok) {
        // Cairo keeps premultiplied ARGB in native-endian words; the atlas is straight RGBA.
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
        for (int row = 0; row < out.height; ++row) {
            // The stride counts bytes and may exceed width * 4, so the row is found on the byte
            // pointer before the cast to words.
            const auto* words = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
            for (int col = 0; col < out.width; ++col) {
                const std::uint32_t p = words[col];
                const std::uint32_t a = p >> 24;
                std::uint8_t* o = &out.rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(out.width) +
                                             static_cast<std::size_t>(col)) * 4];
                // The shifts are 16, 8 and 0, which take red, green and blue in turn.
                for (int c = 0; c < 3; ++c) {
                    const std::uint32_t v = (p >> (16 - 8 * c)) & 0xFF;
                    // Adding a / 2 rounds to the nearest value: v = 64 at a = 128 gives (16320 +
                    // 64) / 128 = 128. A fully transparent pixel has no colour to recover and
                    // would divide by zero.
                    o[c] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (v * 255 + a / 2) / a));
                }
                o[3] = static_cast<std::uint8_t>(a);
            }
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace

bool BuildAtlas(const std::filesystem::path& artDir, const std::vector<SpriteRecipe>& recipes, Atlas& out,
                std::string* error) {
    // Shelf packing, tallest first; equal heights keep the manifest's order so the layout is stable.
    std::vector<std::size_t> order(recipes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&recipes](std::size_t a, std::size_t b) { return recipes[a].height > recipes[b].height; });
    out = Atlas{};
    out.width = kAtlasWidth;
    int x = kPadding, y = kPadding, shelf = 0;
    for (const std::size_t index : order) {
        const SpriteRecipe& recipe = recipes[index];
        // Two sprites 1000 wide land at x = 4 and x = 1008; the next x is 2012, so a third opens a
        // new shelf below the tallest sprite of this one.
        if (x + recipe.width + kPadding > kAtlasWidth) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        out.sprites.push_back({recipe, x, y});
        x += recipe.width + kPadding;
        shelf = std::max(shelf, recipe.height);
    }
    const int used = y + shelf + kPadding;
    // Rounds up to a multiple of 64: 130 used rows give 192, while 128 stay 128. An empty list
    // uses 8 rows and gives 64.
    const int height = (used + kHeightStep - 1) / kHeightStep * kHeightStep;
    if (height > kMostHeight) {
        if (error != nullptr) *error = "the sprites do not fit a 2048 x 2048 atlas";
        return false;
    }
    out.height = height;
    // The places are fixed by now, so sorting by name changes only the order in which sprites are
    // drawn and callers see them.
    std::sort(out.sprites.begin(), out.sprites.end(),
              [](const Placed& a, const Placed& b) { return a.recipe.name < b.recipe.name; });

    return DrawSprites(artDir, out, error);
}

bool DrawPicture(const std::filesystem::path& artDir, const SpriteRecipe& recipe, int width, int height, Atlas& out,
                 std::string* error) {
    // Checked before out is reset, so a refused size leaves the caller's Atlas as it was.
    if (width <= 0 || height <= 0 || width > kMostHeight || height > kMostHeight) {
        if (error != nullptr) *error = recipe.name + ": a picture is 1 to 2048 pixels a side";
        return false;
    }
    out = Atlas{};
    out.width = width;
    out.height = height;
    // DrawSprites takes the box from the recipe, so a copy carries the requested size and the
    // caller's recipe stays unchanged.
    SpriteRecipe sized = recipe;
    sized.width = width;
    sized.height = height;
    out.sprites.push_back({sized, 0, 0});
    return DrawSprites(artDir, out, error);
}

std::string SpriteFile(const Placed& sprite, const Atlas& atlas, const std::string& texturePath) {
    // Counts the rows below the sprite: y = 4 and height 64 in an atlas 256 high give 256 - 4 - 64
    // = 188.
    const int fromBottom = atlas.height - sprite.y - sprite.recipe.height;
    return "{\"texture\": \"" + texturePath + "\", \"rect\": [" + std::to_string(sprite.x) + ", " +
           std::to_string(fromBottom) + ", " + std::to_string(sprite.recipe.width) + ", " +
           std::to_string(sprite.recipe.height) + "]}\n";
}

std::vector<std::uint8_t> EncodePng(const Atlas& atlas) {
    std::vector<std::uint8_t> bytes;
    stbi_write_png_to_func(&WriteToVector, &bytes, atlas.width, atlas.height, 4, atlas.rgba.data(), atlas.width * 4);
    return bytes;
}

bool DecodePng(const std::vector<std::uint8_t>& bytes, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    int channels = 0;
    // Sets the flip for this thread, overriding stb's global setting, so rows come from the top
    // whatever other code chose.
    stbi_set_flip_vertically_on_load_thread(0);
    // The final 4 asks stb for RGBA whatever the file holds; channels receives the file's own
    // count and is not used for the size.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (data == nullptr) return false;
    rgba.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace uiart
