// uiart: draws the interface art into assets/ui/atlas.png and assets/ui/sprites/NAME.json, and the
// pictures that live outside the game (the application icon) at any size.
//   uiart ASSETS_DIR           rewrite the atlas and sprite files from assets/ui/art
//   uiart --check ASSETS_DIR   exit 1 when the committed files differ from what the art draws
//   uiart --icon ASSETS_DIR NAME SIZE OUT.png
//                              draw picture NAME of assets/ui/art/icons.txt at SIZE x SIZE
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "atlas.h"

// Fontconfig, Pango and GLib keep their caches for the whole process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libpango\nleak:libglib\nleak:libgobject\nleak:libharfbuzz\nleak:librsvg\n";
}

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

// Draws one picture of icons.txt into a PNG, through a temporary file so a failed run leaves no
// half-written picture behind for the build to take as done.
int DrawIcon(const std::filesystem::path& assets, const std::string& name, const std::string& sizeText,
             const std::filesystem::path& outPath) {
    const std::filesystem::path art = assets / "ui" / "art";
    std::vector<uiart::SpriteRecipe> recipes;
    std::string error;
    if (!uiart::ReadManifest(ReadText(art / "icons.txt"), recipes, &error)) {
        std::fprintf(stderr, "uiart: %s: %s\n", (art / "icons.txt").c_str(), error.c_str());
        return 1;
    }
    const auto recipe = std::find_if(recipes.begin(), recipes.end(), [&](const uiart::SpriteRecipe& s) { return s.name == name; });
    if (recipe == recipes.end()) {
        std::fprintf(stderr, "uiart: %s names no picture %s\n", (art / "icons.txt").c_str(), name.c_str());
        return 1;
    }
    int size = 0;
    const auto [end, ec] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    if (ec != std::errc() || end != sizeText.data() + sizeText.size()) size = 0;
    uiart::Atlas picture;
    if (!uiart::DrawPicture(art, *recipe, size, size, picture, &error)) {
        std::fprintf(stderr, "uiart: %s\n", error.c_str());
        return 1;
    }
    const std::vector<std::uint8_t> png = uiart::EncodePng(picture);
    std::filesystem::path temporary = outPath;
    temporary += ".part";
    std::error_code renamed;
    if (!WriteBytes(temporary, std::string(png.begin(), png.end()))) {
        std::fprintf(stderr, "uiart: cannot write %s\n", temporary.c_str());
        std::filesystem::remove(temporary, renamed);
        return 1;
    }
    std::filesystem::rename(temporary, outPath, renamed);
    if (renamed) {
        std::fprintf(stderr, "uiart: cannot write %s: %s\n", outPath.c_str(), renamed.message().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--icon") return DrawIcon(argv[2], argv[3], argv[4], argv[5]);
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: uiart [--check] ASSETS_DIR\n       uiart --icon ASSETS_DIR NAME SIZE OUT.png\n");
        return 2;
    }
    const std::filesystem::path assets = argv[argc - 1];
    const std::filesystem::path art = assets / "ui" / "art";
    std::vector<uiart::SpriteRecipe> recipes;
    std::string error;
    if (!uiart::ReadManifest(ReadText(art / "atlas.txt"), recipes, &error)) {
        std::fprintf(stderr, "uiart: %s: %s\n", (art / "atlas.txt").c_str(), error.c_str());
        return 1;
    }
    uiart::Atlas atlas;
    if (!uiart::BuildAtlas(art, recipes, atlas, &error)) {
        std::fprintf(stderr, "uiart: %s\n", error.c_str());
        return 1;
    }
    const std::vector<std::uint8_t> png = uiart::EncodePng(atlas);
    int differences = 0;
    auto put = [&](const std::filesystem::path& path, const std::string& bytes) {
        if (check) {
            if (ReadText(path) != bytes) {
                std::fprintf(stderr, "uiart: %s is not what the art draws\n", path.c_str());
                ++differences;
            }
        } else if (!WriteBytes(path, bytes)) {
            std::fprintf(stderr, "uiart: cannot write %s\n", path.c_str());
            ++differences;
        }
    };
    std::error_code ec;
    std::filesystem::create_directories(assets / "ui" / "sprites", ec);
    put(assets / "ui" / "atlas.png", std::string(png.begin(), png.end()));
    for (const uiart::Placed& sprite : atlas.sprites) {
        put(assets / "ui" / "sprites" / (sprite.recipe.name + ".json"), uiart::SpriteFile(sprite, atlas, "ui/atlas.png"));
    }
    if (!check) std::printf("uiart: %zu sprites in a %d x %d atlas\n", atlas.sprites.size(), atlas.width, atlas.height);
    return differences == 0 ? 0 : 1;
}
