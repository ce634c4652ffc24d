// uiart: draws the interface art into assets/ui/atlas.png and assets/ui/sprites/NAME.json.
//   uiart ASSETS_DIR           rewrite the atlas and sprite files from assets/ui/art
//   uiart --check ASSETS_DIR   exit 1 when the committed files differ from what the art draws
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
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: uiart [--check] ASSETS_DIR\n");
        return 2;
    }
    const std::filesystem::path assets = argv[argc - 1];
    const std::filesystem::path art = assets / "ui" / "art";
    std::vector<uiart::SpriteSpec> specs;
    std::string error;
    if (!uiart::ReadManifest(ReadText(art / "atlas.txt"), specs, &error)) {
        std::fprintf(stderr, "uiart: %s: %s\n", (art / "atlas.txt").c_str(), error.c_str());
        return 1;
    }
    uiart::Atlas atlas;
    if (!uiart::BuildAtlas(art, specs, atlas, &error)) {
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
        put(assets / "ui" / "sprites" / (sprite.spec.name + ".json"), uiart::SpriteFile(sprite, atlas, "ui/atlas.png"));
    }
    if (!check) std::printf("uiart: %zu sprites in a %d x %d atlas\n", atlas.sprites.size(), atlas.width, atlas.height);
    return differences == 0 ? 0 : 1;
}
